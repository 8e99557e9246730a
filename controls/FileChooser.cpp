/*
 * Wraps Qt's file dialog in a chooser that keeps its selection the way the system's open and save
 * dialogs do: either one full path, or a folder followed by names, each ended by a zero byte and
 * the whole ended by two. Run either calls the hook set with SetDialogHook or shows a non-native
 * QFileDialog, then stores the answer through SetSelection; GetNextPathName and GetPathNames read
 * it back. The filter of '|'-separated description and pattern pairs is converted by QtFilter and
 * tested by FilterMatches. DOpenDialog shows picture thumbnails, and BrowseForFolder asks for a
 * folder, also answerable by a hook.
 */
#include "controls/FileChooser.h"

#include "framework/core/Profile.h"
#include "framework/ui/Frames.h"
#include "framework/ui/EventGuard.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QScreen>
#include <QtGui/QAbstractFileIconProvider>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>

namespace {

// The detailed list shows whole names: each time a folder's entries are read, the name,
// size and date columns take the width of what they hold.
void SizeColumnsToContents(QFileDialog& dialog)
{
    // The detail view is set first so the tree view is the one shown.
    dialog.setViewMode(QFileDialog::Detail);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    // The view and model are found by object name and type inside the non-native dialog; if either
    // is absent the columns keep their default widths.
    if (!view || !model)
        return;
    // The connection fires on every directoryLoaded, so each folder entered gets its columns
    // resized once its entries are read, not only the first folder.
    tessel::GuardedConnect(model, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 0; column < 3; ++column)
            view->resizeColumnToContents(column);
    });
}
// Function-local statics hold one hook for the whole program, created on first use and shared by
// every chooser.
CFileChooser::DialogHook& FileDialogHook()
{
    static CFileChooser::DialogHook hook;
    return hook;
}
tessel::FolderHook& FolderHookRef()
{
    static tessel::FolderHook hook;
    return hook;
}

void CentreOnScreen(QWidget* dialog)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Centres on the primary screen's full geometry, measured from 0,0: a 760×500 dialog on a
    // 1920×1080 screen goes to 580,290.
    dialog->move(area.width() / 2 - dialog->width() / 2, area.height() / 2 - dialog->height() / 2);
}

QStringList Split(const CString& filter)
{
    QStringList parts = filter.ToQString().split(QLatin1Char('|'));
    // Trailing empty parts are dropped so the closing "||" adds no pair: "A|*.a||" splits to "A",
    // "*.a", "", "" and keeps "A", "*.a".
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}
} // namespace

CFileChooser::DialogHook CFileChooser::SetDialogHook(DialogHook hook)
{
    // The previous hook is returned so a caller can put it back; setting an empty hook brings back
    // the real dialog.
    DialogHook old = std::move(FileDialogHook());
    FileDialogHook() = std::move(hook);
    return old;
}

// m_file starts as two zero bytes, the form of an empty selection: GetNextPathName then yields one
// empty path, which GetPathNames drops.
CFileChooser::CFileChooser() : m_flags(OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING), m_file(2, '\0') {}
CFileChooser::~CFileChooser() = default;

void CFileChooser::SetFilter(const char* filter) { m_strFilter = filter ? filter : ""; }

void CFileChooser::LoadFolder(const char* section, const char* key)
{
    m_strInitialFolder = GetProfileString(section, key);
}

QString CFileChooser::QtFilter() const
{
    const QStringList parts = Split(m_strFilter);
    QStringList filters;
    // Walks the parts two at a time; a last description with no pattern after it is skipped.
    // "Images (*.png;*.jpg)|*.png;*.jpg" becomes "Images (*.png *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // The description often repeats its patterns: Qt wants them once, blank-separated.
        const int paren = name.indexOf(QLatin1Char('('));
        // A '(' at the very start is not cut, since that would leave an empty name.
        if (paren > 0)
            name = name.left(paren).trimmed();
        filters << name + QStringLiteral(" (") + FilterPatterns(parts[i + 1]).join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QStringList CFileChooser::FilterPatterns(const QString& patterns)
{
    QStringList out;
    // Empty parts from doubled or trailing ';' are skipped, and blanks around each pattern are
    // trimmed.
    for (QString pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        // "*.*" means every file, also one whose name has no dot
        out << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    return out;
}

bool CFileChooser::FilterMatches(int index, const CString& fileName) const
{
    const QStringList parts = Split(m_strFilter);
    // index counts pairs, so its patterns are part 2*index+1: with two pairs, index 1 reads part
    // 3, and index 2 or a negative index matches nothing.
    if (index < 0 || 2 * index + 1 >= parts.size())
        return false;
    const QString name = fileName.ToQString();
    for (const QString& pattern : FilterPatterns(parts[2 * index + 1])) {
        // extensions match in either case, as the file dialog's own filter does
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

void CFileChooser::SetSelection(const CString& folder, const std::vector<CString>& names)
{
    // The buffer is rebuilt each time. A lone name with no folder is stored as it is; otherwise
    // the folder comes first, then a zero byte and a name for each entry. Folder "/d" with "a" and
    // "b" gives "/d\0a\0b" plus the two closing zeros.
    m_file.clear();
    if (names.size() == 1 && folder.IsEmpty())
        m_file = names[0].str();
    else {
        m_file = folder.str();
        for (const CString& name : names) {
            m_file.push_back('\0');
            m_file += name.str();
        }
    }
    m_file.append(2, '\0');
}

CString CFileChooser::GetNextPathName(const char*& position) const
{
    if (!position)
        return CString();
    // The constructor sets OFN_EXPLORER, so names are separated by zero bytes unless a caller's
    // flags clear it, which is not possible through AddFlags.
    const char separator = (m_flags & OFN_EXPLORER) ? '\0' : ' ';
    const char* start = m_file.c_str();
    const char* end = start + m_file.size();
    // Without multi-selection, or with one full path, the whole buffer is the path.
    const char* firstEnd = static_cast<const char*>(std::memchr(start, separator, size_t(end - start)));
    // One path when multi-selection is off, there is no separator, or the first separator is
    // followed by the closing zero: "/d/a.txt\0\0" is single, while "/d\0a\0b\0\0" is not.
    const bool single = !(m_flags & OFN_ALLOWMULTISELECT) || !firstEnd || firstEnd + 1 >= end || firstEnd[1] == '\0';
    if (single) {
        position = nullptr;
        return CString(start);
    }
    CString folder(start, int(firstEnd - start));
    // The first call passes the buffer start and is moved past the folder to the first name; later
    // calls pass the position the previous call left.
    if (position == start)
        position = firstEnd + 1;
    const char* nameEnd = static_cast<const char*>(std::memchr(position, separator, size_t(end - position)));
    if (!nameEnd)
        nameEnd = end;
    CString name(position, int(nameEnd - position));
    // Moves to the next name, or to null after the last one. "/d\0a\0b\0\0" gives "/d/a" with the
    // position on "b", then "/d/b" with null.
    position = (nameEnd + 1 < end && nameEnd[1] != '\0') ? nameEnd + 1 : nullptr;
    // A '/' is added only when the folder does not already end in '/' or '\\'.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
        folder += '/';
    return folder + name;
}

std::vector<CString> CFileChooser::GetPathNames() const
{
    std::vector<CString> paths;
    const char* pos = GetFileBuffer();
    while (pos) {
        CString p = GetNextPathName(pos);
        // Empty paths, such as from an empty selection, are left out.
        if (!p.IsEmpty())
            paths.push_back(p);
    }
    return paths;
}

int CFileChooser::DoOpen() { return Run(false); }
int CFileChooser::DoSave() { return Run(true); }

int CFileChooser::Run(bool save)
{
    bool ok;
    // A set hook replaces the dialog entirely and must fill the selection itself through
    // SetSelection.
    if (FileDialogHook())
        ok = FileDialogHook()(*this, save);
    else {
        CWinApp* app = AfxGetApp();
        // Parented to the main window when the application has one, otherwise shown without a
        // parent.
        QFileDialog dialog(app && app->m_pMainWnd ? static_cast<QWidget*>(app->m_pMainWnd) : nullptr);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setWindowTitle(m_strTitle.IsEmpty() ? (save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                                                   : m_strTitle.ToQString());
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (save)
            dialog.setFileMode(QFileDialog::AnyFile);
        else
            dialog.setFileMode((m_flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                : QFileDialog::ExistingFile);
        if (!(m_flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilter(QtFilter());
        dialog.setDirectory(m_strInitialFolder.IsEmpty() ? QDir::currentPath() : m_strInitialFolder.ToQString());
        // A name holding '*' is a pattern rather than a file to preselect, so it is not selected.
        if (!m_strFileName.IsEmpty() && m_strFileName.Find('*') < 0)
            dialog.selectFile(m_strFileName.ToQString());
        dialog.resize(760, 500);
        SizeColumnsToContents(dialog);
        CentreOnScreen(&dialog);
        ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        if (ok) {
            const QStringList files = dialog.selectedFiles();
            // One file keeps its full path. Several are stored as the first file's folder plus
            // bare names, the form GetNextPathName reads back.
            if (files.size() == 1)
                SetSelection(CString(), {CString::FromQString(files[0])});
            else {
                std::vector<CString> names;
                for (const QString& f : files)
                    names.push_back(CString::FromQString(QFileInfo(f).fileName()));
                SetSelection(CString::FromQString(QFileInfo(files[0]).absolutePath()), names);
            }
        }
    }
    if (!ok)
        return 0;
    // As with the system's dialogs, the chosen folder becomes the current one.
    if (!(m_flags & OFN_NOCHANGEDIR)) {
        const auto paths = GetPathNames();
        if (!paths.empty())
            QDir::setCurrent(QFileInfo(paths.front().ToQString()).absolutePath());
    }
    return 1;
}

void CFileChooser::SaveFolder(const char* section, const char* key)
{
    // Reads the current folder, which after an OK from DoOpen or DoSave is the chosen file's
    // folder.
    m_strInitialFolder = CString::FromQString(QDir::currentPath());
    WriteProfileString(section, key, m_strInitialFolder);
}

// ---- DOpenDialog

namespace {
class ThumbnailIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        static const QStringList pictures{"png", "jpg", "jpeg", "gif", "bmp"};
        // Only these suffixes, compared in lower case, and files under 20 MiB are decoded;
        // anything else gets the provider's default icon.
        if (info.isFile() && pictures.contains(info.suffix().toLower()) && info.size() < 20 * 1024 * 1024) {
            QImageReader reader(info.absoluteFilePath());
            const QSize size = reader.size();
            // An image whose size cannot be read also falls back to the default icon.
            if (size.isValid()) {
                // The reader decodes straight to the scaled size, keeping the aspect: 640×480
                // becomes 64×48.
                reader.setScaledSize(size.scaled(64, 64, Qt::KeepAspectRatio));
                const QImage img = reader.read();
                if (!img.isNull())
                    return QIcon(QPixmap::fromImage(img));
            }
        }
        return QAbstractFileIconProvider::icon(info);
    }
};
} // namespace

DOpenDialog::DOpenDialog(BOOL open, const CString& defaultExt, const CString& fileName, UINT flags,
                         const CString& filter, QWidget* parent)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? AcceptOpen : AcceptSave);
    setFileMode(open ? ((flags & OFN_ALLOWMULTISELECT) ? ExistingFiles : ExistingFile) : AnyFile);
    setDefaultSuffix(defaultExt.ToQString());
    // A temporary chooser is used only to turn the '|' filter into Qt's form.
    CFileChooser chooser;
    chooser.SetFilter(filter);
    setNameFilter(chooser.QtFilter());
    if (!fileName.IsEmpty())
        selectFile(fileName.ToQString());
    // The dialog does not own its icon provider; one serves every dialog.
    static ThumbnailIcons thumbnails;
    setIconProvider(&thumbnails);
    // Connected for every folder the user enters, and also called once here so the starting folder
    // is shown the same way.
    tessel::GuardedConnect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
    OnFolderChange();
}

void DOpenDialog::OnFolderChange()
{
    // The folder list as large icons, so the thumbnails show.
    setViewMode(QFileDialog::List);
    // The list view is found by object name inside the non-native dialog; if it is absent only the
    // List mode applies.
    if (auto* list = findChild<QListView*>(QStringLiteral("listView"))) {
        list->setViewMode(QListView::IconMode);
        list->setIconSize(QSize(64, 64));
        list->setGridSize(QSize(96, 96));
        list->setWordWrap(true);
    }
}

// ---- BrowseForFolder

tessel::FolderHook tessel::SetFolderBrowserHook(FolderHook hook)
{
    FolderHook old = std::move(FolderHookRef());
    FolderHookRef() = std::move(hook);
    return old;
}

bool IsChoosableFolder(const QString& path)
{
    // An empty path is refused. A link is refused even when it points to a folder.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir() && !info.isSymLink();
}

BOOL BrowseForFolder(QWidget* owner, const CString& initialFolder, CString& folder)
{
    const CString start = initialFolder.IsEmpty() ? CString::FromQString(QDir::currentPath()) : initialFolder;
    CString chosen;
    bool ok;
    // A hook answers in place of the dialog, and its answer still has to pass IsChoosableFolder
    // below.
    if (FolderHookRef())
        ok = FolderHookRef()(start, chosen);
    else {
        QFileDialog dialog(owner);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // Links are kept as links so the checks can see and refuse them.
        dialog.setOption(QFileDialog::DontResolveSymlinks);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setDirectory(start.ToQString());
        dialog.resize(dialog.sizeHint() + QSize(40, 30));
        // OK stays off for a selection that is missing or a link.
        auto refresh = [&dialog](const QString& path) {
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                if (QPushButton* okButton = box->button(QDialogButtonBox::Open))
                    okButton->setEnabled(IsChoosableFolder(path));
        };
        tessel::GuardedConnect(&dialog, &QFileDialog::currentChanged, &dialog, refresh);
        ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        if (ok)
            chosen = CString::FromQString(dialog.selectedFiles().front());
    }
    // Checked again after the dialog, so a typed path or a hook's answer that is missing or a link
    // is refused; folder is written only on success.
    if (!ok || !IsChoosableFolder(chosen.ToQString()))
        return FALSE;
    folder = chosen;
    return TRUE;
}
