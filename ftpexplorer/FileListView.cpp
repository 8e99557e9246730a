/*
 * Shows the two file panes of a transfer window: a local pane that lists a folder on this
 * computer, and a server pane that lists a folder through the document's FTP connection. Each pane
 * owns its CFileEntry objects and stores their addresses in the rows, so selections, sorting,
 * menus and drops work on those entries until the next listing clears them. Upload, download,
 * delete and rename commands are routed by id to the pane. The pane copies its selection into the
 * document's m_selection and asks the document to do the work. A drag between panes carries only
 * the source pane's address, which is checked against the set of live panes before it is used.
 */
#include "ftpexplorer/FileListView.h"
#include "framework/core/MessageBox.h"
#include "framework/net/CFtpFileFind.h"
#include "framework/net/CInternetException.h"
#include "framework/net/FtpListing.h"
#include "framework/ui/Frames.h"
#include "framework/ui/Resources.h"
#include "framework/ui/Shell.h"
#include "framework/ui/WinApp.h"
#include "ftpexplorer/FtpDialogs.h"
#include "ftpexplorer/FtpIcons.h"
#include "ftpexplorer/FtpShell.h"
#include "ftpexplorer/FtpTranslate.h"
#include "ftpexplorer/FtpUiTranslate.h"
#include "ftpexplorer/History.h"
#include "ftpexplorer/VFDoc.h"
#include "framework/ui/EventGuard.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMimeData>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace {

// Each pane adds itself in its constructor and removes itself in its destructor. PaneFromAddress
// uses this set to tell whether an address read from drag data still names a live pane.
std::set<CFileListView*>& LivePanes()
{
    static std::set<CFileListView*> panes;
    return panes;
}

// When set by SetFolderPickerHook, FtpBrowseForFolder returns the hook's answer instead of showing
// a dialog.
FolderPickerHook g_folderPicker = nullptr;

// Each row keeps a raw pointer to its entry in column 0's user data, and the entry itself is owned
// by the pane's m_entries. A null item, or a row without that data, gives null.
CFileEntry* EntryOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<CFileEntry*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// A time of 0 shows as an empty cell. Other times use the current locale's short date and time
// format.
CString DateText(std::time_t t)
{
    if (t == 0)
        return CString();
    return CString::FromQString(QLocale().toString(QDateTime::fromSecsSinceEpoch(t), QLocale::ShortFormat));
}

// Adds a '/' unless the path already ends with one, so an empty path becomes "/".
CString WithSlash(CString path)
{
    if (path.IsEmpty() || path[path.GetLength() - 1] != '/')
        path += '/';
    return path;
}

} // namespace

// The list control of a pane: keys, context menu, focus and drag and drop go to its pane.
class CFileList : public QTreeWidget {
public:
    // Qt's own sorting stays off because SortItems orders the rows on header clicks. Drops are
    // enabled here, but each one is judged in Consider and dropEvent.
    CFileList(CFileListView* view) : QTreeWidget(view), m_pView(view)
    {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(false);
        setDragDropMode(QAbstractItemView::DragDrop);
        setSortingEnabled(false);
    }

protected:
    // Return and Enter open the selection and stop there. Backspace goes up a folder and is still
    // passed on to the list's normal handling.
    void keyPressEvent(QKeyEvent* event) override
    {
        tessel::GuardEvent([&] {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                m_pView->ActivateSelection();
                return;
            }
            if (event->key() == Qt::Key_Backspace)
                m_pView->GoUp();
            QTreeWidget::keyPressEvent(event);
        });
    }
    // A list that gains focus tells its child frame that this pane is the active one.
    void focusInEvent(QFocusEvent* event) override
    {
        tessel::GuardEvent([&] {
            if (auto* frame = dynamic_cast<dravix::CChildFrame*>(CMDIChildWnd::FrameOf(m_pView)))
                frame->SetActivePane(m_pView);
            QTreeWidget::focusInEvent(event);
        });
    }
    // The active pane is set before the menu is built, because each action's enabled state is read
    // from this pane's handlers.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        tessel::GuardEvent([&] {
            if (auto* frame = dynamic_cast<dravix::CChildFrame*>(CMDIChildWnd::FrameOf(m_pView)))
                frame->SetActivePane(m_pView);
            std::unique_ptr<QMenu> menu = m_pView->BuildContextMenu();
            menu->exec(event->globalPos());
        });
    }
    // The drag data holds only this pane's address, and the receiving pane reads this pane's
    // selection when it handles the drop. Nothing is dragged while no row is selected.
    void startDrag(Qt::DropActions) override
    {
        if (m_pView->SelectedEntries().empty())
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(m_pView->MakeDragData().release());
        drag->setPixmap(FileListIcon(1).pixmap(16, 16));
        drag->setHotSpot(QPoint(8, 8));
        drag->exec(Qt::CopyAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        tessel::GuardEvent([&] { Consider(event); });
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        tessel::GuardEvent([&] { Consider(event); });
    }
    void dropEvent(QDropEvent* event) override
    {
        tessel::GuardEvent([&] {
            if (!m_pView->CanAcceptDrop(event->mimeData())) {
                event->ignore();
                return;
            }
            event->setDropAction(Qt::CopyAction);
            event->accept();
            // The transfer runs its own modal loop: start it once the drop has returned.
            auto data = std::make_shared<QMimeData>();
            for (const QString& f : event->mimeData()->formats())
                data->setData(f, event->mimeData()->data(f));
            if (event->mimeData()->hasUrls())
                data->setUrls(event->mimeData()->urls());
            // The pane may close before the delayed call runs. The QPointer is then null and
            // nothing happens.
            QPointer<CFileListView> view(m_pView);
            tessel::GuardedLater(m_pView, [view, data] {
                if (view)
                    view->HandleDrop(data.get());
            });
        });
    }

private:
    // Used for both enter and move: the copy action is offered only while CanAcceptDrop agrees.
    void Consider(QDragMoveEvent* event)
    {
        if (m_pView->CanAcceptDrop(event->mimeData())) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    CFileListView* m_pView;
};

// ---- CFileListView

CFileListView::CFileListView(bool remote, QWidget* parent) : CView(parent), m_bRemote(remote)
{
    // The pane is registered before anything else, so a drag can find it for its whole lifetime.
    LivePanes().insert(this);
    m_pList = new CFileList(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    // Focus given to the pane passes on to its list.
    setFocusProxy(m_pList);
    // what a screen reader says for the pane: no label stands above it
    m_pList->setAccessibleName(remote ? QStringLiteral("Files on the server")
                                      : QStringLiteral("Files on this computer"));
    m_pList->setColumnCount(3);
    // A header click sorts by that column. Each column has one fixed direction and clicking again
    // does not reverse it.
    tessel::GuardedConnect(m_pList->header(), &QHeaderView::sectionClicked, this,
                           [this](int column) { SortItems(column); });
    // Activation lists the folder again, which deletes the rows: done once the view's own
    // handling of the double click has returned.
    tessel::GuardedConnect(m_pList, &QTreeWidget::itemActivated, this,
                           [this] { tessel::GuardedLater(this, [this] { ActivateSelection(); }); });
}

// The rows are cleared before m_entries is destroyed, so no row is left pointing at a freed entry.
CFileListView::~CFileListView()
{
    LivePanes().erase(this);
    m_pList->clear();
}

// The path fields are placed again only for the active child frame, and not while the main window
// is disabled or this window is minimized.
void CFileListView::resizeEvent(QResizeEvent* event)
{
    tessel::GuardEvent([&] {
        CView::resizeEvent(event);
        dravix::CMainFrame* main = FtpMainFrame();
        if (!main || !main->isEnabled() || window()->isMinimized())
            return;
        if (auto* frame = dynamic_cast<dravix::CChildFrame*>(CMDIChildWnd::FrameOf(this));
            frame && main->MDIGetActive() == frame)
            main->PlacePathFields(frame->LocalView(), frame->RemoteView());
    });
}

CVFDoc* CFileListView::GetDocument() const { return dynamic_cast<CVFDoc*>(CView::GetDocument()); }

QTreeWidget* CFileListView::List() const { return m_pList; }

// Runs from OnInitialUpdate before any rows exist. It sets the translated header texts and the
// column widths, and right-aligns the size and date columns.
void CFileListView::Setup()
{
    m_pList->setHeaderLabels(
        {TranslateText("File").ToQString(), TranslateText("Size").ToQString(), TranslateText("Date").ToQString()});
    m_pList->setColumnWidth(colName, 200);
    m_pList->setColumnWidth(colSize, 60);
    // 120 pixels, or what a date needs in this font and locale.
    const int dateWidth = m_pList->fontMetrics().horizontalAdvance(DateText(std::time(nullptr)).ToQString()) + 16;
    // A date text 110 pixels wide gives 126, which is used. One 90 pixels wide gives 106, so 120
    // stays.
    m_pList->setColumnWidth(colDate, std::max(120, dateWidth));
    m_pList->headerItem()->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    m_pList->headerItem()->setTextAlignment(colDate, Qt::AlignRight | Qt::AlignVCenter);
    m_pList->header()->setSectionsClickable(true);
    m_pList->header()->setStretchLastSection(false);
}

// Only live panes are compared, so an address from a closed pane or from another program gives
// null instead of a freed pane.
CFileListView* CFileListView::PaneFromAddress(quintptr address)
{
    for (CFileListView* pane : LivePanes())
        if (reinterpret_cast<quintptr>(pane) == address)
            return pane;
    return nullptr;
}

// Returns -1, 0 or 1, and the entry whose path is ".." comes first in every column. By name,
// folders and the parent kind come before files, and names then compare in lower case. Size and
// date put the largest or newest first: 300 bytes against 20 gives -1, so the 300-byte entry goes
// first.
int CFileListView::CompareEntries(const CFileEntry* a, const CFileEntry* b, int column)
{
    const bool aUp = a->m_strPath == "..", bUp = b->m_strPath == "..";
    if (aUp != bUp)
        return aUp ? -1 : 1;
    if (aUp)
        return 0;
    switch (column) {
    case colName: {
        const bool aFolder = a->m_nKind != CFileEntry::file, bFolder = b->m_nKind != CFileEntry::file;
        if (aFolder != bFolder)
            return aFolder ? -1 : 1;
        CString x = a->m_strName, y = b->m_strName;
        x.MakeLower();
        y.MakeLower();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case colSize: return a->m_nSize > b->m_nSize ? -1 : (a->m_nSize < b->m_nSize ? 1 : 0);
    case colDate: return a->m_time > b->m_time ? -1 : (a->m_time < b->m_time ? 1 : 0);
    default: return 0;
    }
}

void CFileListView::SortItems(int column)
{
    m_nSortColumn = column;
    // The rows are taken out, sorted and put back, so the items and their entry pointers stay the
    // same. stable_sort keeps the listing order among equal keys.
    std::vector<QTreeWidgetItem*> items;
    while (m_pList->topLevelItemCount() > 0)
        items.push_back(m_pList->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const CFileEntry* x = EntryOf(a);
        const CFileEntry* y = EntryOf(b);
        // A row with an entry goes before one without, and two rows without an entry compare
        // equal.
        if (!x || !y)
            return x != nullptr && y == nullptr;
        return CompareEntries(x, y, column) < 0;
    });
    for (QTreeWidgetItem* item : items)
        m_pList->addTopLevelItem(item);
}

// Entries are returned in display order. A row without an entry gives a null element.
std::vector<CFileEntry*> CFileListView::ShownEntries() const
{
    std::vector<CFileEntry*> shown;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        shown.push_back(EntryOf(m_pList->topLevelItem(i)));
    return shown;
}

// The result can hold null for a row without an entry, so callers check each element.
std::vector<CFileEntry*> CFileListView::SelectedEntries() const
{
    std::vector<CFileEntry*> selected;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            selected.push_back(EntryOf(m_pList->topLevelItem(i)));
    return selected;
}

// Selects every row whose name is in names and makes the first of them current without changing
// the selection again. A name that is not in the list is simply not matched.
void CFileListView::SelectNames(const QStringList& names)
{
    m_pList->clearSelection();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        const CFileEntry* e = EntryOf(item);
        if (e && names.contains(e->m_strName.ToQString())) {
            item->setSelected(true);
            if (!first)
                first = item;
        }
    }
    if (first)
        m_pList->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
}

// Replaces the document's m_selection with this pane's selected entries. It returns false with the
// document's selection empty when there is no document, nothing is selected, or any selected row
// lacks an entry.
bool CFileListView::CollectSelection()
{
    CVFDoc* doc = GetDocument();
    std::vector<CFileEntry*> selected = SelectedEntries();
    if (!doc || selected.empty())
        return false;
    doc->ClearSelection();
    for (CFileEntry* e : selected) {
        if (!e) {
            doc->ClearSelection();
            return false;
        }
        doc->m_selection.push_back(e);
    }
    return true;
}

// Counts the selected entries other than the parent row, and rows without an entry count too.
// parentSelected, when given, tells whether the parent row was selected.
int CFileListView::CountSelected(bool* parentSelected) const
{
    int n = 0;
    bool parent = false;
    for (const CFileEntry* e : SelectedEntries()) {
        if (e && e->m_nKind == CFileEntry::parent)
            parent = true;
        else
            ++n;
    }
    if (parentSelected)
        *parentSelected = parent;
    return n;
}

// Only the first selected row in list order is opened.
void CFileListView::ActivateSelection()
{
    std::vector<CFileEntry*> selected = SelectedEntries();
    if (selected.empty() || !selected.front())
        return;
    Activate(selected.front());
}

// The rows go first, then the entries they point to.
void CFileListView::ClearEntries()
{
    m_pList->clear();
    m_entries.clear();
}

// The pane takes the entry, stores its address in the row and keeps it in m_entries until
// ClearEntries. Icon 2 is used for the parent row, 0 for folders and 1 for files. The size cell is
// blank for the parent row, for a size of 0 and for server folders, and the parent row has no
// date. atTop puts the row first.
QTreeWidgetItem* CFileListView::AddEntry(std::unique_ptr<CFileEntry> entry, bool atTop)
{
    auto* item = new QTreeWidgetItem;
    const int icon = entry->m_nKind == CFileEntry::parent ? 2 : (entry->m_nKind == CFileEntry::folder ? 0 : 1);
    item->setIcon(colName, FileListIcon(icon));
    item->setText(colName, entry->m_strName.ToQString());
    const bool showSize = entry->m_nKind != CFileEntry::parent && entry->m_nSize > 0
        && !(m_bRemote && entry->m_nKind == CFileEntry::folder);
    if (showSize)
        item->setText(colSize, QString::number(entry->m_nSize));
    if (entry->m_nKind != CFileEntry::parent)
        item->setText(colDate, DateText(entry->m_time).ToQString());
    item->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(colDate, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry.get())));
    if (atTop)
        m_pList->insertTopLevelItem(0, item);
    else
        m_pList->addTopLevelItem(item);
    m_entries.push_back(std::move(entry));
    return item;
}

// The ".." path is what CompareEntries looks for, so this row stays first after any sort.
void CFileListView::AddParentEntry()
{
    auto e = std::make_unique<CFileEntry>();
    e->m_nKind = CFileEntry::parent;
    e->m_strName = "..";
    e->m_strPath = "..";
    AddEntry(std::move(e), true);
}

// Changes the text of the matching row, then the entry itself through CVFDoc::SetEntryName.
void CFileListView::Renamed(CFileEntry* entry, const CString& name)
{
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (EntryOf(m_pList->topLevelItem(i)) == entry)
            m_pList->topLevelItem(i)->setText(colName, name.ToQString());
    CVFDoc::SetEntryName(*entry, name);
}

// Fills the rename error text with the old and new paths and appends ServerAnswered for the reply.
void CFileListView::RenameFailed(const CString& oldPath, const CString& newPath, const CString& reply)
{
    CString format;
    AfxLoadString(IDS_FTP_CANT_RENAME, format);
    AfxMessageBox(FtpFormatRaw(format, {oldPath.GetString(), newPath.GetString()}) + ServerAnswered(reply),
                  MB_OK | MB_ICONERROR);
}

bool CFileListView::HasConnection() const
{
    CVFDoc* doc = GetDocument();
    return doc && doc->m_pConnection;
}

// Registers an update handler for id. The command is enabled when a connection exists (if one is
// needed), the parent row is not selected, and the count fits: exactly one for exactlyOne, at
// least one otherwise. Two selected files enable delete but not rename.
void CFileListView::EnableForSelection(UINT id, bool needsConnection, bool exactlyOne)
{
    OnUpdateCommand(id, [this, needsConnection, exactlyOne](CCmdUI* ui) {
        bool parent = false;
        const int n = CountSelected(&parent);
        ui->Enable((!needsConnection || HasConnection()) && !parent && (exactlyOne ? n == 1 : n > 0));
    });
}

// The base is 0 for no selection, 2 for one entry and 4 for more, plus 1 in the server pane. Two
// rows selected in the server pane give 5.
int CFileListView::ContextMenuIndex() const
{
    const int n = CountSelected();
    const int base = n == 0 ? 0 : (n == 1 ? 2 : 4);
    return base + (m_bRemote ? 1 : 0);
}

std::unique_ptr<QMenu> CFileListView::BuildContextMenu()
{
    using I = CMenu::Item;
    // The tail ends the menu in every case, and the items for the selection go before it.
    const std::vector<I> tail = m_bRemote
        ? std::vector<I>{CMenu::Command("Create Folder", ID_FTP_CREATE_FOLDER),
                         CMenu::Command("&Refresh", ID_FTP_REFRESH),
                         CMenu::Command("&Disconnect...", ID_FTP_DISCONNECT),
                         CMenu::Command("&Connection Properties...", ID_FTP_PROPERTIES)}
        : std::vector<I>{CMenu::Command("&Change Folder", ID_FTP_SELECT_FOLDER),
                         CMenu::Command("Create Folder", ID_FTP_CREATE_FOLDER),
                         CMenu::Command("&Refresh", ID_FTP_REFRESH)};
    // Indexes 0 and 1 add nothing before the tail. The parent row is not counted, so selecting
    // only that row gives the same menu as selecting nothing.
    std::vector<I> items;
    switch (ContextMenuIndex()) {
    case 2:
        items = {CMenu::Command("&Upload", ID_FTP_UPLOAD), CMenu::Command("Rename\tF2", ID_FTP_RENAME),
                 CMenu::Command("Delete\tDel", ID_FTP_DELETE), CMenu::Command("Edit", ID_FTP_EDIT), CMenu::Separator()};
        break;
    case 3:
        items = {CMenu::Command("Download", ID_FTP_DOWNLOAD), CMenu::Command("Rename\tF2", ID_FTP_RENAME),
                 CMenu::Command("Delete\tDel", ID_FTP_DELETE), CMenu::Separator()};
        break;
    case 4:
        items = {CMenu::Command("Upload", ID_FTP_UPLOAD), CMenu::Command("Delete\tDel", ID_FTP_DELETE),
                 CMenu::Separator()};
        break;
    case 5:
        items = {CMenu::Command("Download", ID_FTP_DOWNLOAD), CMenu::Command("Delete\tDel", ID_FTP_DELETE),
                 CMenu::Separator()};
        break;
    default: break;
    }
    items.insert(items.end(), tail.begin(), tail.end());
    CMenu menu;
    menu.items = items;
    FtpTranslateMenu(menu);
    auto qmenu = std::make_unique<QMenu>(this);
    QPointer<CFileListView> self(this);
    for (const I& item : menu.items) {
        if (item.separator) {
            qmenu->addSeparator();
            continue;
        }
        QString text = item.text.ToQString();
        QString shortcut;
        // The text after a tab is shown as the action's shortcut instead of in its label.
        if (int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
            shortcut = text.mid(tab + 1);
            text = text.left(tab);
        }
        QAction* action = qmenu->addAction(text);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        action->setData(item.id);
        // Each action's enabled state is read once, when the menu is built, from the pane's update
        // handlers.
        CCmdUI ui(item.id);
        UpdateCommand(this, ui);
        action->setEnabled(ui.m_bEnabled);
        const UINT id = item.id;
        // The QPointer keeps the action from running a command on a pane that is gone.
        tessel::GuardedConnect(action, &QAction::triggered, this, [self, id] {
            if (self)
                ExecuteCommand(self.data(), id);
        });
    }
    return qmenu;
}

// Only this pane's address is written, as decimal text, and PaneFromAddress maps it back.
std::unique_ptr<QMimeData> CFileListView::MakeDragData() const
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kPaneDragFormat), QByteArray::number(reinterpret_cast<quintptr>(this)));
    return data;
}

// A pane drag is accepted only from a live pane of the other kind: local to server or server to
// local, never within one side.
bool CFileListView::CanAcceptDrop(const QMimeData* data) const
{
    if (!data)
        return false;
    if (data->hasFormat(QString::fromLatin1(kPaneDragFormat))) {
        CFileListView* source = PaneFromAddress(data->data(QString::fromLatin1(kPaneDragFormat)).toULongLong());
        return source && source->IsRemote() != IsRemote();
    }
    // Files from other programs go to the server pane only.
    return m_bRemote && data->hasUrls();
}

// The check runs again at drop time because the call is delayed and the source pane may have
// closed. Pane drags go to DropFromPane. Otherwise only URLs of local files are passed to
// DropFiles.
bool CFileListView::HandleDrop(const QMimeData* data)
{
    if (!CanAcceptDrop(data))
        return false;
    if (data->hasFormat(QString::fromLatin1(kPaneDragFormat)))
        return DropFromPane(PaneFromAddress(data->data(QString::fromLatin1(kPaneDragFormat)).toULongLong()));
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return DropFiles(paths);
}

// ---- CLocalView

CLocalView::CLocalView(QWidget* parent) : CFileListView(false, parent)
{
    // The pane starts at the root until OnInitialUpdate takes the document's folder.
    m_strPath = "/";
    OnCommand(ID_FTP_UPLOAD, [this] { OnUpload(); });
    OnCommand(ID_FTP_DELETE, [this] { OnDelete(); });
    OnCommand(ID_FTP_RENAME, [this] { OnRename(); });
    OnCommand(ID_FTP_CREATE_FOLDER, [this] { OnCreateFolder(); });
    OnCommand(ID_FTP_SELECT_FOLDER, [this] { OnSelectFolder(); });
    OnCommand(ID_FTP_EDIT, [this] { OnEdit(); });
    // Upload needs a connection. Delete and rename work without one, and rename needs exactly one
    // entry.
    EnableForSelection(ID_FTP_UPLOAD, true, false);
    EnableForSelection(ID_FTP_DELETE, false, false);
    EnableForSelection(ID_FTP_RENAME, false, true);
}

// The document's pointer is cleared only while it still names this pane.
CLocalView::~CLocalView()
{
    if (CVFDoc* doc = GetDocument(); doc && doc->m_pLocalView == this)
        doc->m_pLocalView = nullptr;
}

void CLocalView::OnInitialUpdate()
{
    Setup();
    QPalette p = m_pList->palette();
    p.setColor(QPalette::Base, Qt::white);
    m_pList->setPalette(p);
    CVFDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->m_pLocalView = this;
    setEnabled(true);
    m_strPath = doc->m_strLocalFolder;
    RefreshLocalList();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        if (auto* main = dynamic_cast<dravix::CMainFrame*>(app->m_pMainWnd))
            main->TranslateShownMenu();
}

// HINT_TAKE_CURRENT_FOLDER copies the process's current directory into m_strPath without listing
// it again.
void CLocalView::OnUpdate(CView*, long hint, void* hintObject)
{
    switch (hint) {
    case HINT_LIST_LOCAL: RefreshLocalList(); break;
    case HINT_TAKE_CURRENT_FOLDER: m_strPath = CString::FromQString(QDir::currentPath()); break;
    case HINT_LOCAL_FOLDER:
        // The hint object is read as the CString of the new folder, and a null object is ignored.
        if (hintObject) {
            m_strPath = *static_cast<const CString*>(hintObject);
            RefreshLocalList();
        }
        break;
    default: break;
    }
}

// Normalizes m_strPath, stores it as the document's folder and the process's current directory,
// then lists it. "home//me" becomes "home/me/", and being relative it is resolved against the
// current directory and gets a trailing '/' again.
void CLocalView::RefreshLocalList()
{
    m_strPath = WithSlash(m_strPath);
    // The loop repeats because one pass over "///" leaves "//".
    while (m_strPath.Replace("//", "/") > 0) {}
    if (m_strPath[0] != '/')
        m_strPath = CString::FromQString(QDir(m_strPath.ToQString()).absolutePath()) + "/";
    CVFDoc* doc = GetDocument();
    if (doc)
        doc->m_strLocalFolder = m_strPath;
    // Changing the current directory here affects every relative path the process uses afterwards.
    QDir::setCurrent(m_strPath.ToQString());
    ClearEntries();
    QDir dir(m_strPath.ToQString());
    if (!dir.exists() || !dir.isReadable())
        return; // an unreadable folder lists nothing, not even ".."
    // Hidden and system entries are listed too. "." and ".." are left out because the pane adds
    // its own parent row.
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : items) {
        auto e = std::make_unique<CFileEntry>();
        e->m_strName = CString::FromQString(info.fileName());
        e->m_nKind = info.isDir() ? CFileEntry::folder : CFileEntry::file;
        e->m_time = info.lastModified().toSecsSinceEpoch();
        e->m_strPath = m_strPath + e->m_strName;
        // A negative size reported by Qt is stored as 0.
        e->m_nSize = info.isDir() ? 0 : std::uint64_t(std::max<qint64>(0, info.size()));
        AddEntry(std::move(e));
    }
    // The rows are sorted by name before the parent row is put on top. The root "/" gets no parent
    // row.
    SortItems(colName);
    if (m_strPath.GetLength() > 1)
        AddParentEntry();
}

// Drops the trailing '/' and cuts after the previous one: "/home/me/" becomes "/home/", and
// "/home/" becomes "/". At "/" nothing happens.
void CLocalView::GoUpLocal()
{
    CString folder = m_strPath;
    if (folder.GetLength() <= 1)
        return;
    folder = folder.Left(folder.GetLength() - 1);
    const int slash = folder.ReverseFind('/');
    m_strPath = slash <= 0 ? CString("/") : folder.Left(slash + 1);
    RefreshLocalList();
}

// The parent row goes up a folder, a folder is entered, and a file is handed to ShellOpen.
void CLocalView::Activate(CFileEntry* entry)
{
    if (!entry)
        return;
    if (entry->m_nKind == CFileEntry::parent) {
        GoUpLocal();
    } else if (entry->m_nKind == CFileEntry::folder) {
        m_strPath = m_strPath + entry->m_strName + "/";
        RefreshLocalList();
    } else {
        ShellOpen(entry->m_strPath);
    }
}

void CLocalView::OnUpload()
{
    if (CollectSelection())
        GetDocument()->StartUpload();
}

void CLocalView::OnDelete()
{
    if (CollectSelection())
        GetDocument()->DeleteLocalItems();
}

void CLocalView::OnRename()
{
    std::vector<CFileEntry*> selected = SelectedEntries();
    if (selected.empty() || !selected.front())
        return;
    CFileEntry* entry = selected.front();
    if (entry->m_nKind == CFileEntry::parent)
        return;
    CRenameDlg dlg(this);
    dlg.m_strName = entry->m_strName;
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty() || dlg.m_strName == entry->m_strName)
        return;
    // Both paths are built from the pane's folder and the names, not from the entry's stored path.
    const CString oldPath = m_strPath + entry->m_strName;
    const CString newPath = m_strPath + dlg.m_strName;
    CString format;
    if (entry->m_nKind == CFileEntry::file) {
        // A file that cannot be written to cannot be renamed safely either.
        int fd = ::open(oldPath, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            AfxLoadString(IDS_FTP_CANT_ACCESS, format);
            AfxMessageBox(FtpFormatRaw(format, {oldPath.GetString()}), MB_OK | MB_ICONERROR);
            return;
        }
        ::close(fd);
    }
    // Never replaces an existing file or folder of the new name.
    if (QFileInfo::exists(newPath.ToQString()) || !QDir().rename(oldPath.ToQString(), newPath.ToQString())) {
        RenameFailed(oldPath, newPath);
        return;
    }
    Renamed(entry, dlg.m_strName);
}

// The new folder is made inside the current one. An empty name and a failing mkdir show the same
// error.
void CLocalView::OnCreateFolder()
{
    CCreateFolderDlg dlg(this);
    dlg.m_strLocation = m_strPath;
    if (dlg.DoModal() != IDOK)
        return;
    if (!dlg.m_strName.IsEmpty() && QDir().mkdir((m_strPath + dlg.m_strName).ToQString()))
        RefreshLocalList();
    else
        AfxMessageBox(TranslateText("Create directory failed."), MB_OK | MB_ICONERROR);
}

void CLocalView::OnSelectFolder()
{
    // An empty answer means no folder was chosen, and the pane stays where it is.
    CString chosen = FtpBrowseForFolder(this, m_strPath);
    if (chosen.IsEmpty())
        return;
    m_strPath = WithSlash(chosen);
    RefreshLocalList();
}

// Only a file is opened. Folders and the parent row are ignored.
void CLocalView::OnEdit()
{
    std::vector<CFileEntry*> selected = SelectedEntries();
    if (!selected.empty() && selected.front() && selected.front()->m_nKind == CFileEntry::file)
        ShellOpen(selected.front()->m_strPath);
}

bool CLocalView::DropFromPane(CFileListView* source)
{
    // Server entries dropped here are downloaded through the connection they came from,
    // into this pane's folder.
    auto* remote = dynamic_cast<CFtpView*>(source);
    CVFDoc* from = remote ? remote->GetDocument() : nullptr;
    if (!from || !from->m_pConnection)
        return false;
    from->ClearSelection();
    for (CFileEntry* e : remote->SelectedEntries())
        if (e && e->m_nKind != CFileEntry::parent)
            from->m_selection.push_back(e);
    if (from->m_selection.empty())
        return false;
    // The target is this pane's folder, even when the source pane belongs to another window.
    const CString target = m_strPath;
    from->StartDownload(target);
    // The list is refreshed here only when the source belongs to another document.
    if (GetDocument() != from)
        RefreshLocalList();
    return true;
}

// ---- CFtpView

CFtpView::CFtpView(QWidget* parent) : CFileListView(true, parent)
{
    OnCommand(ID_FTP_DOWNLOAD, [this] { OnDownload(); });
    OnCommand(ID_FTP_DELETE, [this] { OnDelete(); });
    OnCommand(ID_FTP_RENAME, [this] { OnRename(); });
    OnCommand(ID_FTP_CREATE_FOLDER, [this] { OnCreateFolder(); });
    EnableForSelection(ID_FTP_DOWNLOAD, true, false);
    EnableForSelection(ID_FTP_DELETE, true, false);
    EnableForSelection(ID_FTP_RENAME, true, true);
    // Create Folder needs a connection but no selection.
    OnUpdateCommand(ID_FTP_CREATE_FOLDER, [this](CCmdUI* ui) { ui->Enable(Connected()); });
}

CFtpView::~CFtpView()
{
    if (CVFDoc* doc = GetDocument(); doc && doc->m_pRemoteView == this)
        doc->m_pRemoteView = nullptr;
}

bool CFtpView::Connected() const { return HasConnection(); }

void CFtpView::OnInitialUpdate()
{
    WithWaitCursor([this] {
        Setup();
        QPalette p = m_pList->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
        m_pList->setPalette(p);
        CVFDoc* doc = GetDocument();
        if (!doc)
            return;
        doc->m_pRemoteView = this;
        // The pane stays disabled until a listing succeeds.
        setEnabled(false);
        m_strPath = doc->m_strRemoteFolder;
        // The new window connects by itself once it is shown.
        QPointer<CFtpView> self(this);
        tessel::GuardedLater(this, [self] {
            if (!self)
                return;
            CCmdUI ui(ID_FTP_CONNECT);
            // The connect command runs only if its update handler enables it.
            UpdateCommand(self.data(), ui);
            if (ui.m_bEnabled)
                ExecuteCommand(self.data(), ID_FTP_CONNECT);
        });
    });
}

void CFtpView::OnUpdate(CView*, long hint, void*)
{
    switch (hint) {
    case HINT_LIST_REMOTE: RefreshRemoteList(); break;
    // A closed connection empties the list and disables the pane. HINT_TAKE_REMOTE_FOLDER takes
    // the document's folder without listing it.
    case HINT_CONNECTION_CLOSED:
        ClearEntries();
        setEnabled(false);
        break;
    case HINT_TAKE_REMOTE_FOLDER:
        if (CVFDoc* doc = GetDocument())
            m_strPath = doc->m_strRemoteFolder;
        break;
    default: break;
    }
}

void CFtpView::RefreshRemoteList()
{
    CVFDoc* doc = GetDocument();
    if (!doc)
        return;
    WithWaitCursor([this, doc] {
        doc->m_strRemoteFolder = m_strPath;
        ClearEntries();
        // The listing itself tells that the link lives (it answered, with names or a
        // refusal, or the user cancelled it); only when it did not is the link asked, and
        // made and the folder listed again when it is gone.
        std::unique_ptr<CFtpFileFind> find;
        BOOL more = FALSE;
        bool answered = false;
        if (doc->m_pConnection) {
            find = std::make_unique<CFtpFileFind>(doc->m_pConnection.get());
            more = find->FindFile(m_strPath + "*");
            const DWORD error = find->GetLastError();
            // These errors count as an answer from the server: no more files, an extended error
            // reply, or a cancelled operation.
            answered = more || error == ERROR_NO_MORE_FILES || error == ERROR_INTERNET_EXTENDED_ERROR
                || error == ERROR_INTERNET_OPERATION_CANCELLED;
        }
        // A dead link is closed, dropped and made again, and the folder is then listed a second
        // time. If reconnecting fails, the pane stays disabled and empty.
        if (!answered && !doc->IsConnectionAlive()) {
            setEnabled(false);
            if (doc->m_pConnection) {
                doc->m_pConnection->Close();
                doc->m_pConnection.reset();
            }
            if (!doc->Connect() || !doc->IsConnectionAlive())
                return;
            find = std::make_unique<CFtpFileFind>(doc->m_pConnection.get());
            more = find->FindFile(m_strPath + "*");
        }
        setEnabled(true);
        // Any folder other than the root or the login folder gets a parent row.
        if (m_strPath.GetLength() > 1)
            AddParentEntry();
        // FindNextFile runs before each entry is read, and its result decides whether the loop
        // goes round again.
        while (more) {
            more = find->FindNextFile();
            // Dot entries are skipped because the pane's own parent row stands for them.
            if (find->IsDots())
                continue;
            const CString name = find->GetFileName();
            // A listed name that holds a separator or climbs up is never used as a path.
            if (!IsSafeFtpName(name)) {
                LogUnsafeName(name, m_strPath);
                continue;
            }
            auto e = std::make_unique<CFileEntry>();
            e->m_strName = name;
            e->m_strPath = find->GetFilePath();
            e->m_nKind = find->IsDirectory() ? CFileEntry::folder : CFileEntry::file;
            e->m_nSize = find->IsDirectory() ? 0 : find->GetLength();
            e->m_time = find->GetLastWriteTime();
            AddEntry(std::move(e));
        }
        SortItems(colName);
    });
}

// "pub/docs/" becomes "pub/", "pub/" becomes empty (the login folder), and "/pub/" becomes "/". A
// path of one character or less stays as it is.
void CFtpView::GoUpRemote()
{
    if (m_strPath.GetLength() <= 1)
        return;
    CString folder = m_strPath.Left(m_strPath.GetLength() - 1);
    const int slash = folder.ReverseFind('/');
    if (slash < 0)
        m_strPath = CString(); // the login folder
    else if (slash == 0)
        m_strPath = "/"; // an absolute path stays absolute
    else
        m_strPath = folder.Left(slash + 1);
    RefreshRemoteList();
}

void CFtpView::Activate(CFileEntry* entry)
{
    // Nothing happens without a connection, and activating a server file does nothing either.
    if (!entry || !Connected())
        return;
    if (entry->m_nKind == CFileEntry::parent) {
        GoUpRemote();
    } else if (entry->m_nKind == CFileEntry::folder) {
        m_strPath = m_strPath + entry->m_strName + "/";
        RefreshRemoteList();
    }
}

void CFtpView::OnDownload()
{
    if (CollectSelection())
        GetDocument()->StartDownload();
}

// Builds the document's selection from files and folders only, leaving out the parent row, and
// asks the server whether each folder is empty. A non-empty folder gets the warning, a single
// entry is named, and several are counted. In each case Cancel is the default button, and
// cancelling clears the selection.
void CFtpView::OnDelete()
{
    CVFDoc* doc = GetDocument();
    if (!doc || SelectedEntries().empty())
        return;
    doc->ClearSelection();
    bool someFull = false;
    for (CFileEntry* e : SelectedEntries()) {
        if (!e) {
            doc->ClearSelection();
            return;
        }
        if (e->m_nKind == CFileEntry::file) {
            doc->m_selection.push_back(e);
        } else if (e->m_nKind == CFileEntry::folder) {
            doc->m_selection.push_back(e);
            if (!doc->IsRemoteFolderEmpty(e->m_strPath))
                someFull = true;
        }
    }
    if (doc->m_selection.empty())
        return;
    int answer;
    if (someFull)
        answer = AfxMessageBox(TranslateText("Folder(s) contain files. This action can not be undone. Do you want "
                                             "to delete selected folder(s)?"),
                               MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    else if (doc->m_selection.size() == 1)
        answer = AfxMessageBox(FtpFormat("Delete %s?", {doc->m_selection.front()->m_strName.GetString()}),
                               MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    else
        answer = AfxMessageBox(FtpFormat("Delete %d item(s)?", {std::int64_t(doc->m_selection.size())}),
                               MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer != IDOK) {
        doc->ClearSelection();
        return;
    }
    doc->DeleteRemoteItems();
}

void CFtpView::OnRename()
{
    CVFDoc* doc = GetDocument();
    std::vector<CFileEntry*> selected = SelectedEntries();
    // Only the first selected entry is renamed, and only while a connection exists.
    if (!Connected() || selected.empty() || !selected.front())
        return;
    CFileEntry* entry = selected.front();
    if (entry->m_nKind == CFileEntry::parent)
        return;
    CRenameDlg dlg(this);
    dlg.m_strName = entry->m_strName;
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty() || dlg.m_strName == entry->m_strName || !doc->m_pConnection)
        return;
    const CString oldPath = m_strPath + entry->m_strName;
    const CString newPath = m_strPath + dlg.m_strName;
    // The rename runs on the connection with paths made from the pane's folder. A refusal shows
    // the server's reply.
    if (!doc->m_pConnection->Rename(oldPath, newPath)) {
        RenameFailed(oldPath, newPath, doc->m_pConnection->GetRefusal());
        return;
    }
    Renamed(entry, dlg.m_strName);
}

void CFtpView::OnCreateFolder()
{
    CVFDoc* doc = GetDocument();
    if (!Connected())
        return;
    // base gains a '/' only when it is not empty, so in the login folder the new name stays
    // relative to that folder.
    CString base = m_strPath;
    if (!base.IsEmpty())
        base = WithSlash(base);
    CCreateFolderDlg dlg(this);
    dlg.m_strLocation = doc->m_strHost + m_strPath;
    if (dlg.DoModal() != IDOK)
        return;
    // The server's refusal is shown only when the request was actually sent.
    const bool asked = doc->m_pConnection && !dlg.m_strName.IsEmpty();
    if (asked && doc->m_pConnection->CreateDirectory(base + dlg.m_strName))
        RefreshRemoteList();
    else
        AfxMessageBox(TranslateText("Create directory failed.")
                          + ServerAnswered(asked ? doc->m_pConnection->GetRefusal() : CString()),
                      MB_OK | MB_ICONERROR);
}

bool CFtpView::DropFromPane(CFileListView* source)
{
    // Local entries dropped here go up through this window's connection, into this pane's
    // folder, whichever window they were dragged from.
    auto* local = dynamic_cast<CLocalView*>(source);
    CVFDoc* doc = GetDocument();
    if (!local || !doc)
        return false;
    std::vector<CFileEntry*> entries;
    for (CFileEntry* e : local->SelectedEntries())
        if (e && e->m_nKind != CFileEntry::parent)
            entries.push_back(e);
    if (entries.empty())
        return false;
    // This path does not reconnect: without a live connection nothing is uploaded.
    if (!doc->IsConnectionAlive()) {
        AfxMessageBox(TranslateText("You have to connect to the server to upload files."), MB_OK);
        return false;
    }
    doc->ClearSelection();
    // The entries still belong to the source pane, and the upload works on them directly.
    doc->m_selection = entries;
    doc->StartUpload();
    return true;
}

bool CFtpView::DropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    OnDropFiles(paths);
    return true;
}

void CFtpView::OnDropFiles(const QStringList& paths)
{
    CVFDoc* doc = GetDocument();
    if (!doc || paths.isEmpty())
        return;
    doc->ClearSelection();
    BeginWaitCursor();
    // For files from other programs a dead link is dropped through the disconnect command, if a
    // connection object remains, and made again through the connect command.
    if (!doc->IsConnectionAlive()) {
        setEnabled(false);
        if (doc->m_pConnection)
            ExecuteCommand(this, ID_FTP_DISCONNECT);
        ExecuteCommand(this, ID_FTP_CONNECT);
        if (!doc->IsConnectionAlive()) {
            AfxMessageBox(TranslateText("You have to connect to the server to upload files."), MB_OK);
            EndWaitCursor();
            return;
        }
    }
    // The entries for the dropped paths are owned by made and freed when this method returns.
    // StartUpload works on them before that, and the selection is cleared afterwards so nothing
    // points at them.
    std::vector<std::unique_ptr<CFileEntry>> made;
    for (const QString& path : paths) {
        QFileInfo info(path);
        auto e = std::make_unique<CFileEntry>();
        e->m_strPath = CString::FromQString(info.absoluteFilePath());
        e->m_strName = CString::FromQString(info.fileName());
        // A dropped folder is sent with its contents; a link to one is not followed.
        e->m_nKind = info.isDir() && !info.isSymLink() ? CFileEntry::folder : CFileEntry::file;
        doc->m_selection.push_back(e.get());
        made.push_back(std::move(e));
    }
    doc->StartUpload();
    doc->ClearSelection();
    EndWaitCursor();
}

// ---- Folder picker

void SetFolderPickerHook(FolderPickerHook hook) { g_folderPicker = hook; }

// An empty start means the process's current directory. The hook, when set, answers instead of the
// dialog. A cancelled dialog, or a choice that is not a folder, gives an empty string.
CString FtpBrowseForFolder(QWidget* owner, const CString& start)
{
    CString from = start.IsEmpty() ? CString::FromQString(QDir::currentPath()) : start;
    if (g_folderPicker)
        return g_folderPicker(from);
    QString chosen = QFileDialog::getExistingDirectory(owner, QString(), from.ToQString(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return CString();
    return CString::FromQString(chosen);
}
