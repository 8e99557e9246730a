/*
 * Documents keep their path, title, modified flag and the list of views showing them; a view joins
 * that list through SetDocument and leaves it when detached or destroyed. Save, Save As and Close
 * are commands of the document, which it receives when a view forwards what its own map does not
 * handle. Closing destroys every view's frame and then hands the document to its template, which
 * deletes it. Each view event runs under GuardEvent, so a failure is told in a message instead of
 * leaving Qt's event loop.
 */
#include "framework/ui/DocView.h"

#include "framework/core/MessageBox.h"
#include "framework/core/Paths.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/Frames.h"
#include "framework/ui/Translation.h"
#include "framework/ui/WinApp.h"

#include <QtCore/QEvent>
#include <algorithm>

CDocument::CDocument()
{
    // DoFileSave asks for a name only when the document has no path yet.
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    // An empty path with replace FALSE always opens the name prompt, starting from the current
    // path or, failing that, the title.
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(CString(), FALSE); });
    // The document closes only when SaveModified returns TRUE: the user did not cancel, and any
    // save the user chose succeeded.
    OnCommand(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
}

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->SetDocument(nullptr);
}

void CDocument::SetPathName(const CString& path, BOOL addToMRU)
{
    m_strPathName = path;
    // The title is the file-name part of the path, and SetTitle refreshes the captions of the
    // frames that show the document.
    SetTitle(tessel::FileNameOf(path));
    // An empty path (a new document) never goes into the recent-file list, and nothing does when
    // there is no application object.
    if (addToMRU && !path.IsEmpty() && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(path);
}

void CDocument::SetTitle(const CString& title)
{
    m_strTitle = title;
    // Each view's enclosing child frame rebuilds its caption, which also refreshes the main
    // window's bracketed title.
    for (CView* view : m_views)
        if (auto* frame = CMDIChildWnd::FrameOf(view))
            frame->OnUpdateFrameTitle();
}

BOOL CDocument::OnNewDocument()
{
    // Only the path is cleared; the title stays as it was, and the document starts out unmodified.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const CString&) { return FALSE; }
BOOL CDocument::OnSaveDocument(const CString&) { return FALSE; }

void CDocument::OnCloseDocument()
{
    // A second call made while closing returns at once, so the frames are destroyed and the
    // template is told only once.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Frames are closed first; their views drop out of the list as they go.
    std::vector<CView*> views = m_views;
    // The loop runs over a copy because DestroyFrame detaches its view, which removes that view
    // from m_views.
    for (CView* view : views)
        if (auto* frame = CMDIChildWnd::FrameOf(view))
            frame->DestroyFrame();
    m_views.clear();
    // Nothing may touch a member after this call, since RemoveDocument deletes the document.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this); // deletes this
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // A document that was never saved is named by its title in the question.
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    // A translation without the %s placeholder falls back to the English prompt, so the name is
    // always shown.
    CString prompt = UiTranslate("Save changes to %s?");
    if (prompt.Find("%s") < 0)
        prompt = "Save changes to %s?";
    CString text;
    // The prompt passes through Format only as an argument, so a percent sign in it is not read as
    // a directive; Replace then puts the name in place of %s: "Save changes to %s?" with the path
    // C:/work/a.txt gives "Save changes to C:/work/a.txt?".
    text.Format("%s", prompt.GetString());
    text.Replace("%s", name);
    // Cancel keeps the document open; Yes saves, and a failed save counts as a cancel; any other
    // answer (No) lets it close with the changes dropped.
    switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// A frame may close only after the user has answered the save question for its document.
BOOL CDocument::CanCloseFrame(CMDIChildWnd*) { return SaveModified(); }

BOOL CDocument::PromptSaveName(CString& path)
{
    CWinApp* app = AfxGetApp();
    // With no application object, no prompt can be shown and the save counts as cancelled.
    return app
        && app->DoPromptFileName(path, UiTranslate("Save As"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE,
                                 m_pDocTemplate);
}

BOOL CDocument::DoSave(const CString& path, BOOL replace)
{
    CString name = path;
    // Example: DoSave("b.txt", FALSE) ignores "b.txt" and prompts from the current path;
    // DoSave("b.txt", TRUE) saves straight to "b.txt".
    if (name.IsEmpty() || !replace) {
        name = m_strPathName;
        if (name.IsEmpty())
            name = m_strTitle;
        if (!PromptSaveName(name))
            return FALSE;
    }
    // A failed save leaves the path and the modified flag as they were.
    if (!OnSaveDocument(name))
        return FALSE;
    // The path changes only for a plain save or when the prompt produced another name; SetPathName
    // also puts that name into the recent-file list.
    if (replace || name != m_strPathName)
        SetPathName(name);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// A document without a path (new, or opened from a template) asks where to save.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName, !m_strPathName.IsEmpty()); }

void CDocument::AddView(CView* view)
{
    // Adding a view that is already listed does nothing, so each view appears once.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocument::UpdateAllViews(CView* sender, long hint, void* hintObject)
{
    // Every view except the sender hears of the change; a null sender reaches all of them.
    for (CView* view : m_views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

CView::CView(QWidget* parent) : QWidget(parent) {}

CView::~CView()
{
    // A destroyed view leaves its document's list, so the document never calls it again.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::SetDocument(CDocument* document)
{
    // Setting the same document again returns early, so the view is neither removed from the list
    // nor added a second time.
    if (m_pDocument == document)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = document;
    if (document)
        document->AddView(this);
}

BOOL CView::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* pUI)
{
    // A closed frame lingers until the event loop deletes it, and a menu update in between
    // must not reach handlers that read the deleted document's pages.
    if (const CMDIChildWnd* frame = CMDIChildWnd::FrameOf(this); frame && frame->IsDestroying())
        return FALSE;
    // Commands go to the view's own map first and reach the document only when the view has no
    // handler.
    if (DispatchOwn(id, mode, pUI))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, mode, pUI);
}

// The first update carries no sender and no hint, so a view that keeps the base OnUpdate simply
// repaints.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

bool CView::event(QEvent* event)
{
    bool handled = false;
    // A paint tells its failure from the event loop: no window may open while painting.
    const bool painting = event->type() == QEvent::Paint;
    // A paint failure is told later from the event loop; any other failure is told before
    // GuardEvent returns.
    if (tessel::GuardEvent([&] { handled = QWidget::event(event); },
                           painting ? tessel::FailureNotice::Later : tessel::FailureNotice::Now))
        return handled;
    // (a paint that failed asks for no other: painting again would fail again at once)
    if (!painting)
        tessel::GuardEvent([this] { OnEventFailed(); });
    // A failed event is reported to Qt as handled.
    return true;
}
// The base reaction to any change is a repaint, which update() schedules.
void CView::OnUpdate(CView*, long, void*) { update(); }
