#include "ftpexplorer/FtpDialogs.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/DataExchange.h"
#include "ftpexplorer/FtpIcons.h"
#include "ftpexplorer/FtpTranslate.h"
#include "ftpexplorer/FtpUiTranslate.h"
#include "ftpexplorer/History.h"
#include "framework/ui/EventGuard.h"

#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <ctime>
#include <utility>

namespace {

// The text is read as UTF-8, and the parent widget owns the new label.
QLabel* Label(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// Pixel width of a sample path in the field's own font, so the field is wide enough to show a
// typical path without scrolling.
int FolderFieldWidth(const QWidget& field)
{
    return field.fontMetrics().horizontalAdvance(QStringLiteral("/home/someone/Websites/My Website/public_html/"));
}

// Buttons sit on the right after a stretch. The flag given to OK goes to Cancel when OK is left
// out, as in the transfer dialog.
QHBoxLayout* OkCancelRow(CDialog* dlg, bool withOk = true)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (withOk)
        row->addWidget(dlg->CreateButton(IDOK, "OK", true));
    row->addWidget(dlg->CreateButton(IDCANCEL, "Cancel", !withOk));
    return row;
}

} // namespace

// ---- Connection details

CConnectionDlg::CConnectionDlg(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Connection Details"));
    auto* form = new QFormLayout;
    form->addRow(Label(this, "Username:"), CreateEdit(IDC_FTP_USER));
    QLineEdit* password = CreateEdit(IDC_FTP_PASSWORD);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(Label(this, "Password:"), password);
    form->addRow(Label(this, "Host/Server:"), CreateEdit(IDC_FTP_HOST));
    QLineEdit* port = CreateEdit(IDC_FTP_PORT);
    // The validator and input mask are cleared so the textEdited filter below is the only check on
    // input. A length of 5 matches the upper bound of 65535 checked in DoDataExchange.
    port->setValidator(nullptr);
    port->setInputMask(QString());
    port->setMaxLength(5);
    form->addRow(Label(this, "Port:"), port);
    form->addRow(QString(), CreateCheck(IDC_FTP_PASSIVE, "Passive Mode"));
    auto* group = new QGroupBox(QStringLiteral("Startup Folders"), this);
    auto* folders = new QFormLayout(group);
    // a folder's path is read whole, its start included: the fields as wide as a typical one
    const std::pair<const char*, int> folderRows[] = {{"Remote:", IDC_FTP_REMOTE_FOLDER},
                                                      {"Local:", IDC_FTP_LOCAL_FOLDER}};
    for (const auto& [label, id] : folderRows) {
        QLineEdit* folder = CreateEdit(id);
        folder->setMinimumWidth(FolderFieldWidth(*folder));
        folders->addRow(Label(this, label), folder);
    }
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(group);
    top->addLayout(OkCancelRow(this));
    setMinimumWidth(380);
    // Digits only in the port field.
    tessel::GuardedConnect(port, &QLineEdit::textEdited, port, [port](const QString& text) {
        QString digits;
        for (QChar c : text)
            if (c.isDigit())
                digits += c;
        if (digits != text)
            port->setText(digits);
    });
}

BOOL CConnectionDlg::OnInitDialog()
{
    // This must be cleared before the base OnInitDialog runs, or the base would translate the
    // window as well.
    m_bTranslateOnInit = false; // the explorer translates through its own map
    CDialog::OnInitDialog();
    FtpTranslateWindow(this);
    return TRUE;
}

void CConnectionDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_FTP_PASSIVE, m_bPassive);
    DDX_Text(pDX, IDC_FTP_USER, m_strUser);
    DDX_Text(pDX, IDC_FTP_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_FTP_HOST, m_strHost);
    DDX_Text(pDX, IDC_FTP_REMOTE_FOLDER, m_strRemoteFolder);
    DDX_Text(pDX, IDC_FTP_LOCAL_FOLDER, m_strLocalFolder);
    // The port goes through DDV after it is read, so 0 or 70000 fails the exchange. The range is 1
    // to 65535.
    DDX_Text(pDX, IDC_FTP_PORT, m_nPort);
    DDV_MinMaxInt(pDX, m_nPort, 1, 65535);
}

// ---- Transfers

CTransferDlg::CTransferDlg(CTransferEngine::Direction direction, CFtpConnection* connection, QWidget* parent)
    : CDialog(parent), m_engine(direction, connection)
{
    const bool up = direction == CTransferEngine::upload;
    setWindowTitle(up ? QStringLiteral("File Upload") : QStringLiteral("File Download"));
    auto* top = new QVBoxLayout(this);
    QLabel* text = CreateStatic(IDC_FTP_PROGRESS_TEXT, up ? "Uploading..." : "Downloading...");
    // Four lines of height are reserved, so longer status text does not resize the dialog while
    // the transfer runs.
    text->setMinimumHeight(text->fontMetrics().lineSpacing() * 4);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(text);
    m_pProgress = AddControl(IDC_FTP_PROGRESS, new QProgressBar(this));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    top->addWidget(m_pProgress);
    top->addWidget(CreateStatic(IDC_FTP_COUNT_TEXT, ""));
    top->addLayout(OkCancelRow(this, false));
    setMinimumWidth(400);
}

// Stops the timer so no tick reaches the engine after the dialog is gone.
CTransferDlg::~CTransferDlg() { KillTimer(kTimerId); }

BOOL CTransferDlg::OnInitDialog()
{
    m_bTranslateOnInit = false; // the explorer translates through its own map
    CDialog::OnInitDialog();
    FtpTranslateWindow(this);
    // The result of Start also goes through Follow, so a transfer that cannot start or finishes at
    // once ends the dialog before any tick.
    Follow(m_engine.Start());
    return TRUE;
}

void CTransferDlg::Follow(CTransferEngine::Result result)
{
    ShowProgress();
    // The timer is re-armed only while the engine reports running and its own timer is running.
    // Every other case ends the dialog, and only finishedOk maps to IDOK. A running result with
    // the engine's timer stopped therefore closes with IDCANCEL.
    if (result == CTransferEngine::running && m_engine.TimerRunning()) {
        SetTimer(kTimerId, kTimerMs);
        return;
    }
    KillTimer(kTimerId);
    EndDialog(result == CTransferEngine::finishedOk ? IDOK : IDCANCEL);
}

void CTransferDlg::OnTimer(UINT id)
{
    // Ignores other timer ids and any tick that arrives after the dialog has ended.
    if (id != kTimerId || IsEnded())
        return;
    // The timer is stopped while the next file is taken, so a slow open never queues ticks.
    KillTimer(kTimerId);
    Follow(m_engine.Tick());
}

void CTransferDlg::ShowProgress()
{
    // An empty status or count text leaves the previous text on screen instead of blanking it.
    m_pProgress->setValue(m_engine.GetPercent());
    if (!m_engine.GetStatusText().IsEmpty())
        SetDlgItemText(IDC_FTP_PROGRESS_TEXT, m_engine.GetStatusText());
    if (!m_engine.GetCountText().IsEmpty())
        SetDlgItemText(IDC_FTP_COUNT_TEXT, m_engine.GetCountText());
}

void CTransferDlg::OnCancel()
{
    // The timer is stopped before the engine is cancelled, so no Tick runs on a cancelled engine.
    KillTimer(kTimerId);
    m_engine.Cancel();
    CDialog::OnCancel();
}

// ---- Rename

CRenameDlg::CRenameDlg(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Rename"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label(this, "New name:"));
    top->addWidget(CreateEdit(IDC_FTP_NEW_NAME));
    top->addLayout(OkCancelRow(this));
    setMinimumWidth(320);
}

BOOL CRenameDlg::OnInitDialog()
{
    m_bTranslateOnInit = false; // the explorer translates through its own map
    CDialog::OnInitDialog();
    FtpTranslateWindow(this);
    return TRUE;
}

void CRenameDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_FTP_NEW_NAME, m_strName); }

// Returns an empty string for an acceptable name, and otherwise the message to show. "a/b" gets
// the characters message, and "" or ".." gets the specify message. The double quote is added
// outside TranslateText.
CString CRenameDlg::CheckName(const CString& name)
{
    if (name.IsEmpty())
        return TranslateText("Please specify the new name of the file.");
    for (const char* c = "/\\:?\"<>|*"; *c; ++c)
        if (name.Find(*c) >= 0)
            return TranslateText("File names can not contain characters like / \\ : ? ") + "\""
                + TranslateText(" < > | *");
    // "." and ".." name the folder itself or its parent, never a file of it.
    if (name == "." || name == "..")
        return TranslateText("Please specify the new name of the file.");
    return CString();
}

void CRenameDlg::OnOK()
{
    // The name is read from the control and checked before CDialog::OnOK, so a rejected name shows
    // the message and leaves the dialog open.
    CString name = GetDlgItemText(IDC_FTP_NEW_NAME);
    CString why = CheckName(name);
    if (!why.IsEmpty()) {
        AfxMessageBox(why, MB_OK);
        return;
    }
    CDialog::OnOK();
}

// ---- Create folder

CCreateFolderDlg::CCreateFolderDlg(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Create Folder"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label(this, "Create new folder in:"));
    QLabel* location = CreateStatic(IDC_FTP_LOCATION, "");
    // Plain text, so a folder path containing markup characters is shown as it is.
    location->setTextFormat(Qt::PlainText);
    top->addWidget(location);
    top->addWidget(Label(this, "Folder Name:"));
    top->addWidget(CreateEdit(IDC_FTP_NEW_NAME));
    top->addLayout(OkCancelRow(this));
    setMinimumWidth(360);
}

BOOL CCreateFolderDlg::OnInitDialog()
{
    m_bTranslateOnInit = false; // the explorer translates through its own map
    CDialog::OnInitDialog();
    FtpTranslateWindow(this);
    return TRUE;
}

void CCreateFolderDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FTP_NEW_NAME, m_strName);
    // The location label is display-only: it is set on the load direction and never read back.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_FTP_LOCATION, m_strLocation);
}

// ---- FTP Connections picker

CConnectionsDlg::CConnectionsDlg(std::vector<CString> recentFiles, QWidget* parent)
    : CDialog(parent), m_recent(std::move(recentFiles))
{
    setWindowTitle(QStringLiteral("FTP Connections"));
    setStyleSheet(QStringLiteral("QDialog, QTreeWidget { background: white; }"));
    auto* top = new QVBoxLayout(this);
    auto* banner = new QLabel(this);
    banner->setPixmap(HistoryIcon(HISTORY_CONNECTED).pixmap(48, 48));
    banner->setAlignment(Qt::AlignCenter);
    top->addWidget(banner);
    m_pList = AddControl(IDC_FTP_LIST, new QTreeWidget(this));
    m_pList->setHeaderHidden(true);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    top->addWidget(m_pList);
    top->addLayout(OkCancelRow(this));
    // A double click on a row acts as OK.
    tessel::GuardedConnect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
    resize(360, 320);
}

BOOL CConnectionsDlg::OnInitDialog()
{
    m_bTranslateOnInit = false; // the explorer translates through its own map
    CDialog::OnInitDialog();
    FtpTranslateWindow(this);
    m_pList->clear();
    // The first row carries no UserRole data, so choosing it gives an empty result, meaning a new
    // connection.
    auto* first = new QTreeWidgetItem(m_pList, QStringList(TranslateText("<new connection>").ToQString()));
    first->setIcon(0, HistoryIcon(HISTORY_CONNECTED));
    for (const CString& path : m_recent) {
        // Empty paths are skipped. The row shows only completeBaseName, so "/x/site.ftp" appears
        // as "site", while the full path is kept in UserRole.
        if (path.IsEmpty())
            continue;
        auto* row = new QTreeWidgetItem(m_pList, QStringList(QFileInfo(path.ToQString()).completeBaseName()));
        row->setIcon(0, HistoryIcon(HISTORY_CONNECTED));
        row->setData(0, Qt::UserRole, path.ToQString());
    }
    m_pList->setCurrentItem(first);
    m_pList->setFocus();
    return TRUE;
}

void CConnectionsDlg::OnOK()
{
    QTreeWidgetItem* row = m_pList->currentItem();
    // The stored path of the current row. It is empty for the new-connection row or when no row is
    // current.
    m_strResult = row ? CString::FromQString(row->data(0, Qt::UserRole).toString()) : CString();
    CDialog::OnOK();
}

// ---- History

void FillHistoryList(QTreeWidget* list)
{
    list->clear();
    list->setColumnCount(3);
    list->setHeaderLabels({TranslateText("Event").ToQString(), TranslateText("Description").ToQString(),
                           TranslateText("Time").ToQString()});
    list->setColumnWidth(0, 300);
    list->setColumnWidth(1, 500);
    list->setColumnWidth(2, 70);
    list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    for (const CHistoryEvent& e : GetHistoryEvents()) {
        // The buffer stays empty if localtime_r fails, leaving the time column blank for that
        // event.
        char time[16] = "";
        std::tm local{};
        std::time_t t = e.m_time;
        if (localtime_r(&t, &local))
            std::strftime(time, sizeof time, "%H:%M:%S", &local);
        auto* row = new QTreeWidgetItem(
            QStringList{e.m_strEvent.ToQString(), e.m_strDescription.ToQString(), QString::fromLatin1(time)});
        row->setIcon(0, HistoryIcon(e.m_nIcon));
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // Each event is inserted at the top, so the rows show GetHistoryEvents' order reversed.
        list->insertTopLevelItem(0, row);
    }
}

CHistoryDlg::CHistoryDlg(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("History"));
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    m_pList = AddControl(IDC_FTP_LIST, new QTreeWidget(this));
    m_pList->setRootIsDecorated(false);
    top->addWidget(m_pList);
    // The close button stays out of sight; Escape closes.
    QPushButton* close = CreateButton(IDCANCEL, "X");
    // The button is 1 by 1 pixel and placed off the dialog, so it cannot be seen. It still carries
    // IDCANCEL, which is what lets Escape close the dialog. The accessible name gives screen
    // readers a label.
    close->setGeometry(-10, -10, 1, 1);
    close->setAccessibleName(QStringLiteral("Close"));
}

BOOL CHistoryDlg::OnInitDialog()
{
    m_bTranslateOnInit = false; // the explorer translates through its own map
    CDialog::OnInitDialog();
    FtpTranslateWindow(this);
    // The window fills the screen's available area minus margins: 50 on the left and top, 50 on
    // the right and 100 at the bottom. A 1920 by 1040 area gives 1820 by 890. The minimum size is
    // 200 by 150.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        setGeometry(area.left() + 50, area.top() + 50, std::max(200, area.width() - 100),
                    std::max(150, area.height() - 150));
    }
    FillHistoryList(m_pList);
    return TRUE;
}

// ---- About

CFtpAboutDlg::CFtpAboutDlg(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("About Varnelo FTP"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(HistoryIcon(HISTORY_CONNECTED).pixmap(32, 32));
    row->addWidget(icon);
    row->addWidget(Label(this, "Varnelo FTP Explorer Version 8.0"));
    row->addStretch(1);
    top->addLayout(row);
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(CreateButton(IDOK, "OK", true));
    top->addLayout(ok);
}

BOOL CFtpAboutDlg::OnInitDialog()
{
    m_bTranslateOnInit = false; // the explorer translates through its own map
    CDialog::OnInitDialog();
    FtpTranslateWindow(this);
    return TRUE;
}
