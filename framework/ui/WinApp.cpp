/*
 * Runs the application object and its document template. The template makes documents, views and
 * child frames from factories, opens or creates documents, gives each one a child frame with a
 * view inside the main window, and owns every document it made. The application owns the templates
 * and answers the New, Open, Exit and recent-file commands. It keeps the recent-file list in the
 * profile and turns command-line arguments into one shell command. Opening by path goes through
 * the application first: it reuses an open document with the same canonical path before it asks
 * the first template for a new one.
 */
#include "framework/ui/WinApp.h"

#include "framework/core/MessageBox.h"
#include "framework/core/Profile.h"
#include "framework/ui/DocView.h"
#include "framework/ui/Frames.h"
#include "framework/ui/Translation.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace {
// Set by the CWinApp constructor and returned by AfxGetApp. The destructor clears it only while it
// still points to that object.
CWinApp* g_app = nullptr;

const char* const kNoDocumentType = "This program has no project type to create or open projects with.";

// Returns the index-th newline-separated field of s, counting from 0. For "A\nB\nC" and index 1,
// the loop finds '\n' at 1 and sets start to 2, then end is 3 and "B" is returned. Index 5 runs
// out of newlines and gives an empty string. The last field has no newline after it, so Mid(start)
// takes the rest.
CString Field(const CString& s, int index)
{
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int nl = s.Find('\n', start);
        if (nl < 0)
            return CString();
        start = nl + 1;
    }
    int end = s.Find('\n', start);
    return end < 0 ? s.Mid(start) : s.Mid(start, end - start);
}

// Paths are compared in their absolute, '/'-separated form.
CString Canonical(const CString& path)
{
    QFileInfo info(path.ToQString());
    // canonicalFilePath resolves links but is empty for a path that does not exist. The cleaned
    // absolute path is used then, so a file not yet on disk still compares in the same form.
    QString c = info.canonicalFilePath();
    return CString::FromQString(c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c);
}
} // namespace

CWinApp* AfxGetApp() { return g_app; }

// ---- CMultiDocTemplate

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, DocFactory makeDocument, FrameFactory makeFrame,
                                     ViewFactory makeView)
    : m_nIDResource(resourceId), m_makeDocument(std::move(makeDocument)), m_makeFrame(std::move(makeFrame)),
      m_makeView(std::move(makeView))
{
}

// Each document's view list is copied before the loop, so the loop is not disturbed if SetDocument
// changes that list. The documents themselves are destroyed with m_documents after this body.
CMultiDocTemplate::~CMultiDocTemplate()
{
    // Views may outlive their documents briefly (deleted later by Qt); detach them first.
    for (auto& doc : m_documents)
        for (CView* view : std::vector<CView*>(doc->GetViews()))
            view->SetDocument(nullptr);
}

// Loads the resource string on every call and returns the field whose position is the enum value
// of index. A missing field gives an empty string.
CString CMultiDocTemplate::GetDocString(DocStringIndex index) const
{
    CString s;
    AfxLoadString(m_nIDResource, s);
    return Field(s, int(index));
}

// The document is owned by m_documents from the moment it is made, so every failure below can drop
// it with RemoveDocument. A null or empty path makes a new untitled document, and any other path
// is read from disk. The document is returned only when it also got a frame.
CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL addToMRU)
{
    CDocument* raw = m_makeDocument ? m_makeDocument() : nullptr;
    if (!raw) {
        AfxMessageBox(kNoDocumentType, MB_ICONEXCLAMATION);
        return nullptr;
    }
    m_documents.emplace_back(raw);
    raw->SetDocTemplate(this);
    const bool isNew = !path || !*path;
    BOOL ok;
    if (isNew) {
        CString name = GetDocString(docName);
        if (name.IsEmpty())
            name = "Untitled";
        // The counter rises before OnNewDocument is tried, so a failed attempt still uses up a
        // number. With a docName of "Project", the first new document is titled "Project1" and the
        // next "Project2".
        ++m_nUntitledCount;
        ok = raw->OnNewDocument();
        if (ok)
            raw->SetTitle(name + CString::Formatted("%d", m_nUntitledCount));
    } else {
        ok = raw->OnOpenDocument(path);
        if (ok) {
            // The canonical path is stored so that FindDocument matches it later. The modified
            // flag is cleared after loading.
            raw->SetPathName(Canonical(path), addToMRU);
            raw->SetModifiedFlag(FALSE);
        }
    }
    if (!ok) {
        RemoveDocument(raw);
        return nullptr;
    }
    if (!CreateNewFrame(raw)) {
        RemoveDocument(raw);
        return nullptr;
    }
    return raw;
}

// Creates nothing without a main window or a view factory. A missing frame factory falls back to a
// plain CMDIChildWnd. The view gets its document before OnCreateClient, and OnInitialUpdate runs
// only after the frame has joined the main window.
CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* document)
{
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* main = app ? app->m_pMainWnd : nullptr;
    if (!main || !m_makeView)
        return nullptr;
    CMDIChildWnd* frame = m_makeFrame ? m_makeFrame() : new CMDIChildWnd;
    frame->m_pTemplate = this;
    CView* view = m_makeView();
    view->SetDocument(document);
    if (!frame->OnCreateClient(view)) {
        delete frame;
        return nullptr;
    }
    frame->OnUpdateFrameTitle();
    main->AddChild(frame);
    view->OnInitialUpdate();
    view->setFocus();
    return frame;
}

// The owner is moved out before erase, so the document is destroyed only when doomed goes out of
// scope on return. A pointer the template does not own is ignored.
void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it)
        if (it->get() == document) {
            std::unique_ptr<CDocument> doomed = std::move(*it);
            m_documents.erase(it);
            return;
        }
}

std::vector<CDocument*> CMultiDocTemplate::GetDocuments() const
{
    std::vector<CDocument*> docs;
    for (const auto& d : m_documents)
        docs.push_back(d.get());
    return docs;
}

// Both sides are made canonical, so a relative path, a path with ".." or a path through a link
// finds the document stored under the resolved path. A document without a path never matches.
CDocument* CMultiDocTemplate::FindDocument(const CString& path) const
{
    if (path.IsEmpty())
        return nullptr;
    const CString wanted = Canonical(path);
    for (const auto& d : m_documents)
        if (!d->GetPathName().IsEmpty() && Canonical(d->GetPathName()) == wanted)
            return d.get();
    return nullptr;
}

// ---- CWinApp

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName)
{
    g_app = this;
    // Every message box of the program is titled with its name.
    tessel::SetMessageBoxCaption(m_pszAppName);
    // Registering here means every application answers New, Open, Exit and the recent-file ids
    // without further set-up.
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_APP_EXIT, [this] {
        if (m_pMainWnd)
            m_pMainWnd->close();
    });
    // Ids map to list positions: ID_FILE_MRU_FILE1 opens m_recent[0], the next id m_recent[1], and
    // an id past the end of the list does nothing. The path is copied so it stays valid even if
    // m_recent changes while the file opens.
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](UINT id) {
        const size_t index = id - ID_FILE_MRU_FILE1;
        if (index < m_recent.size()) {
            const CString path = m_recent[index];
            OpenDocumentFile(path);
        }
    });
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

// Reads File1 to FileN from the "Recent File List" section and skips empty keys. The list
// therefore keeps the stored paths in key order and can be shorter than maxRecent.
void CWinApp::LoadStdProfileSettings(int maxRecent)
{
    m_nMaxRecent = maxRecent;
    m_recent.clear();
    for (int i = 1; i <= maxRecent; ++i) {
        CString path = GetProfileString("Recent File List", CString::Formatted("File%d", i));
        if (!path.IsEmpty())
            m_recent.push_back(path);
    }
}

// Earlier copies are removed before the path is put in front, so no path appears twice, and the
// list is cut to the maximum. With a maximum of 3, adding b to [a, b, c] gives [b, a, c], and then
// adding d gives [d, b, a]. Every key up to the maximum is rewritten, empty ones included, so a
// shorter list leaves no stale keys.
void CWinApp::AddToRecentFileList(const CString& path)
{
    if (m_nMaxRecent <= 0 || path.IsEmpty())
        return;
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (int(m_recent.size()) > m_nMaxRecent)
        m_recent.resize(size_t(m_nMaxRecent));
    for (int i = 0; i < m_nMaxRecent; ++i)
        WriteProfileString("Recent File List", CString::Formatted("File%d", i + 1),
                           size_t(i) < m_recent.size() ? m_recent[size_t(i)].GetString() : "");
    if (m_pMainWnd)
        m_pMainWnd->RecalcMenu(true); // the File menu lists the recent files
}

// The application takes ownership of the template.
void CWinApp::AddDocTemplate(CMultiDocTemplate* docTemplate) { m_templates.emplace_back(docTemplate); }

CMultiDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

std::vector<CDocument*> CWinApp::GetOpenDocuments() const
{
    std::vector<CDocument*> docs;
    for (const auto& t : m_templates)
        for (CDocument* d : t->GetDocuments())
            docs.push_back(d);
    return docs;
}

// A document that is already open is returned without being read again, and the frame of its first
// view is activated. Only the first template is asked to open files.
CDocument* CWinApp::OpenDocumentFile(const char* path, BOOL addToMRU)
{
    CMultiDocTemplate* t = GetFirstDocTemplate();
    if (!t) {
        AfxMessageBox(kNoDocumentType, MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (!path || !*path) {
        AfxMessageBox(UiTranslate("No project file was named."), MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (CDocument* open = t->FindDocument(path)) {
        if (!open->GetViews().empty())
            if (CMDIChildWnd* frame = CMDIChildWnd::FrameOf(open->GetViews().front()); frame && m_pMainWnd)
                m_pMainWnd->ActivateChild(frame);
        return open;
    }
    return t->OpenDocumentFile(path, addToMRU);
}

void CWinApp::OnFileNew()
{
    CMultiDocTemplate* t = GetFirstDocTemplate();
    if (!t) {
        AfxMessageBox(kNoDocumentType, MB_ICONEXCLAMATION);
        return;
    }
    t->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, UiTranslate("Open"), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(name);
}

// Without a template argument, the first template's filter is used, and only when its extension
// field is not empty. Qt is told to skip the overwrite question unless OFN_OVERWRITEPROMPT is set.
// For a save dialog, the extension field is appended to a name that has no suffix: with ".prj" in
// that field, "plan" becomes "plan.prj" and "plan.txt" stays as it is.
BOOL CWinApp::DoPromptFileName(CString& fileName, const CString& title, UINT flags, BOOL open,
                               CMultiDocTemplate* docTemplate)
{
    CMultiDocTemplate* t = docTemplate ? docTemplate : GetFirstDocTemplate();
    QString filter;
    if (t && !t->GetDocString(CMultiDocTemplate::filterExt).IsEmpty())
        filter = t->GetDocString(CMultiDocTemplate::filterName).ToQString();
    QFileDialog::Options options;
    if (!(flags & OFN_OVERWRITEPROMPT))
        options |= QFileDialog::DontConfirmOverwrite;
    QString chosen = open
        ? QFileDialog::getOpenFileName(m_pMainWnd, title.ToQString(), fileName.ToQString(), filter, nullptr, options)
        : QFileDialog::getSaveFileName(m_pMainWnd, title.ToQString(), fileName.ToQString(), filter, nullptr, options);
    if (chosen.isEmpty())
        return FALSE;
    if (!open && t) {
        const QString ext = t->GetDocString(CMultiDocTemplate::filterExt).ToQString();
        if (!ext.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += ext;
    }
    fileName = CString::FromQString(chosen);
    return TRUE;
}

// Resets info, then reads the arguments in order. "new" asks for a new document and forgets any
// file named before it. The first other non-empty argument becomes the file to open, and later
// ones are ignored while a file is set. For ["a", "new", "b"], "a" is taken, "new" clears it, and
// "b" is opened.
void CWinApp::ParseCommandLine(CCommandLineInfo& info, const QStringList& arguments) const
{
    info = CCommandLineInfo();
    for (const QString& arg : arguments) {
        if (arg.isEmpty())
            continue;
        if (arg == QLatin1String("new")) {
            info.m_nShellCommand = CCommandLineInfo::FileNew;
            info.m_strFileName.Empty();
            continue;
        }
        if (info.m_strFileName.IsEmpty()) {
            info.m_strFileName = CString::FromQString(arg);
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
        }
    }
}

// Returns TRUE in every case, so startup goes on whatever the command's outcome.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: OnFileNew(); return TRUE;
    case CCommandLineInfo::FileOpen:
        // A file that cannot be opened was reported; the program still starts.
        OpenDocumentFile(info.m_strFileName);
        return TRUE;
    case CCommandLineInfo::FileNothing: return TRUE;
    }
    return TRUE;
}

// Open documents of every template are asked in turn. The first refusal stops the loop, and later
// documents are not asked.
BOOL CWinApp::SaveAllModified()
{
    for (CDocument* doc : GetOpenDocuments())
        if (!doc->SaveModified())
            return FALSE;
    return TRUE;
}

// The argument is unused. The documents are collected into a vector before the loop, so closing
// one does not disturb the walk.
void CWinApp::CloseAllDocuments(BOOL)
{
    for (CDocument* doc : GetOpenDocuments())
        doc->OnCloseDocument();
}
