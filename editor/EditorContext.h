// What a command may do to the editor: the project, the current page and container, the
// selection, repainting and the info text, and registering its handlers. Command files
// (editor/commands/) act through this and nothing else of the view, so that a command can
// be read, changed and tested without knowing how the canvas paints or takes the mouse.
#pragma once
#include "framework/core/Geometry.h"
#include "framework/core/Types.h"

#include <functional>
#include <vector>

class CCmdUI;
class CGroupItem;
class CGuide;
class CItem;
class CKJDoc;
class CPage;
class CPicture;
class CString;
class CViewFrame;
class QWidget;

class CEditorContext {
public:
    // The grid's steps as painted and snapped to: the stored values kept within these.
    static constexpr int kMinGridStep = 5;
    static constexpr int kMaxGridStep = 100;

    // ---- the project and the frame around the view (ruler strip and site tree)
    virtual CKJDoc* GetProject() const = 0;
    virtual CViewFrame* GetFrameWnd() const = 0;
    // The window dialogs open over.
    virtual QWidget* DialogParent() = 0;

    // ---- the current page and container (the page itself, or an entered box)
    virtual CPage* CurrentPage() const = 0;
    virtual CGroupItem* CurrentContainer() const = 0;
    // The site picture shown instead of a page (Image commands then act on it), or null.
    virtual CPicture* ShownPicture() const = 0;
    virtual void SetCurrentPage(CItem* page) = 0;
    // A site picture shown alone (no page or container current while it is).
    virtual void ShowPicture(CPicture* picture) = 0;
    // A box (or master) entered: it becomes the current container, the way back kept.
    virtual void EnterContainer(CGroupItem* container) = 0;
    // The entered containers from the page down, the current container last (null when
    // none is), and the same chain put back: its last one becomes current, the rest the way
    // back. The current page is left as it is.
    virtual std::vector<CGroupItem*> ContainerChain() const = 0;
    virtual void SetContainerChain(std::vector<CGroupItem*> chain) = 0;
    // The way back forgotten and page shown (nothing when null), after the current page
    // or master left the project.
    virtual void ShowPageAfresh(CItem* page) = 0;
    // The first page made current when nothing is; false when there is none.
    virtual bool EnsureCurrentContainer() = 0;
    // A new item into the current container (see CKJView::AddItemToPage); the caller's edit
    // scope holds the change.
    virtual void AddItemToPage(CItem* item, bool place) = 0;
    virtual void CenterInContainer(CItem* item) = 0;
    // The grid's steps (see kMinGridStep).
    virtual int GetGridStepX() const = 0;
    virtual int GetGridStepY() const = 0;

    // ---- the selection (children of the current container)
    virtual CItem* GetSelectedItem() const = 0;
    virtual std::vector<CItem*> GetSelectedItems() const = 0;
    virtual int CountSelected() const = 0;
    virtual void SelectItem(CItem* item) = 0;
    virtual void DeselectAll() = 0;
    // Moves the selected children by (dx, dy), taking flowing ones out of the flow.
    virtual void MoveSelection(int dx, int dy) = 0;
    // Copies the selection into the container, the copies selected and moved by (dx, dy);
    // with asClones picture items are copied as Image Clones. The caller's scope holds it.
    virtual void CopySelection(int dx, int dy, bool asClones) = 0;
    // Takes the selected children out of the container and deletes them; 1 when the flow
    // or a reference changed (the caller lays out), else 0. The caller's scope holds it.
    virtual int DeleteSelectedItems() = 0;
    // The view forgets an item that is about to be deleted.
    virtual void ForgetItem(const CItem* item) = 0;

    // ---- guides: the one under the mouse (the ruler popup's), and one about to be deleted
    // forgotten (a drag of it ended)
    virtual CGuide* HoverGuide() const = 0;
    virtual void ForgetGuide(const CGuide* guide) = 0;

    // ---- the clipboard: whether the items it holds still have namesakes in the project
    // (copied, or pasted once), so that a paste of them takes new names.
    virtual bool ClipboardItemsInProject() const = 0;
    virtual void SetClipboardItemsInProject(bool inProject) = 0;

    // ---- input: Shift taken as up (a dialog opened from a Shift shortcut swallows its
    // release), and the canvas widget, which takes files dropped on it.
    virtual void ForgetShiftDown() = 0;
    virtual QWidget* CanvasWidget() = 0;

    // ---- repainting and scrolling
    // A command within an edit needs none of these: the edit's end asks for where it changed
    // the window (each changed item's place of before and after, the handles' boxes) or for
    // all of it where that is not known, and within an edit they ask for nothing (counted).
    // They are for what changes outside edits (the selection, a hover).
    // The container centred in the window, the ruler following, painted at once.
    virtual void CenterPage() = 0;
    virtual void InvalidateItem(CItem* item, int extra = 0) = 0;
    virtual void InvalidateHandles(CItem* item) = 0;
    // The selection's handles; whether a selected item flows (then the whole view).
    virtual int InvalidateSelection() = 0;
    // The whole view painted whole, once, when it next paints (counted: tests check what
    // redrew).
    virtual void RedrawNow() = 0;
    // The whole view painted at the next chance.
    virtual void RequestRepaint() = 0;
    // After a change that may have deleted or recreated items: the view forgets what it
    // pointed at besides page and container.
    virtual void ResetViewPointers() = 0;
    // Hover, drag and drop zones forgotten, a drag ended.
    virtual void ClearInteraction() = 0;
    // Only the mouse's mode back to idle (an item following the mouse is let go).
    virtual void EndDragMode() = 0;
    virtual void FillSiteTree() = 0;
    // The ruler strip follows the page's size and scroll position.
    virtual void SyncFrameRuler() = 0;
    virtual void RefreshTextureEntries() = 0;

    // ---- the info text of the status bar
    virtual void SetInfoText(const CString& text) = 0;

    // ---- commands: handlers registered by id; a command run once the current event has
    // been handled.
    virtual void OnCommand(UINT id, std::function<void()> handler) = 0;
    virtual void OnUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler) = 0;
    virtual void PostViewCommand(UINT id) = 0;
    // A command of the editor run now, as its menu entry would, and the state its menu
    // entry would show.
    virtual void RunCommand(UINT id) = 0;
    virtual void UpdateCommandState(CCmdUI& ui) = 0;

protected:
    ~CEditorContext() = default;
};
