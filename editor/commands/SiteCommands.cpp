// The site tree's side of the page view: choosing and double-clicking nodes, and the
// tree's own commands (folder or file Rename, file Delete, texture Delete).
#include "editor/commands/Commands.h"

#include "controls/FileChooser.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/PageNameDialog.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/SiteEdits.h"
#include "editor/EditorContext.h"
#include "editor/SiteTreeNodes.h"
#include "editor/ViewFrame.h"
#include "framework/core/MessageBox.h"
#include "framework/core/NumberFormat.h"
#include "framework/ui/CmdTarget.h"
#include "framework/ui/Translation.h"
#include "model/Folder.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/items/ImageItem.h"
#include "resources/CommandIds.h"

#include <QtWidgets/QTreeWidget>

namespace {
// Returns null when the view has no frame, and every caller checks for that, so without a frame
// the tree commands and lookups below do nothing.
QTreeWidget* TreeOf(const CEditorContext& view)
{
    CViewFrame* frame = view.GetFrameWnd();
    return frame ? frame->GetSiteTree() : nullptr;
}

// The site tree's caret node's object.
CSiteObject* SelectedTreeObject(const CEditorContext& view)
{
    QTreeWidget* tree = TreeOf(view);
    return tree ? NodeObject(tree->currentItem()) : nullptr;
}

// The tree's caret object when it is of the type.
template <typename T> T* SelectedAs(const CEditorContext& view, int type)
{
    CSiteObject* object = SelectedTreeObject(view);
    // Both the type tag and the dynamic_cast must agree, so an object whose m_nType differs yields
    // null even if the cast alone would succeed.
    return object && object->m_nType == type ? dynamic_cast<T*>(object) : nullptr;
}

// Unlike SelectedAs, this does not check m_nType and relies on the dynamic_cast alone.
CFolder* SelectedFolder(const CEditorContext& view)
{
    // folders are the objects of type 0 that are folders
    return dynamic_cast<CFolder*>(SelectedTreeObject(view));
}

void OnFolderRename(CEditorContext& view);
void OnFileDelete(CEditorContext& view);
void OnTextureDelete(CEditorContext& view);
} // namespace

// The handlers capture the view's address, so the view must outlive the commands registered on it.
void RegisterSiteCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    v->OnCommand(ID_FOLDER_RENAME, [v] { OnFolderRename(*v); });
    v->OnCommand(ID_FILE_DELETE_RECORD, [v] { OnFileDelete(*v); });
    v->OnCommand(ID_TEXTURE_DELETE, [v] { OnTextureDelete(*v); });
    // Each acts on the node under the mouse, which the tree's menu makes the caret node.
    v->OnUpdateCommand(ID_FOLDER_RENAME, [v](CCmdUI* ui) {
        // Rename is enabled only for a folder or a file record, so pages, masters and pictures
        // leave it disabled.
        ui->Enable(SelectedFolder(*v) || SelectedAs<CFileRecord>(*v, ITEM_FILE_RECORD));
    });
    v->OnUpdateCommand(ID_FILE_DELETE_RECORD,
                       [v](CCmdUI* ui) { ui->Enable(SelectedAs<CFileRecord>(*v, ITEM_FILE_RECORD) != nullptr); });
    v->OnUpdateCommand(ID_TEXTURE_DELETE,
                       [v](CCmdUI* ui) { ui->Enable(SelectedAs<CPicture>(*v, ITEM_PICTURE) != nullptr); });
}

// Every ancestor is expanded so the found node is visible. If the object has no node, the tree is
// left unchanged.
void SelectTreeNode(CEditorContext& view, const CSiteObject* object)
{
    QTreeWidget* tree = TreeOf(view);
    if (!tree || !object)
        return;
    if (QTreeWidgetItem* node = FindNode(tree, object)) {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        const QSignalBlocker block(tree); // the view already shows what was chosen
        tree->setCurrentItem(node);
    }
}

// True only when the page's node exists and both its label and its image match what the page would
// get now. A false result therefore means the node is missing or out of date.
bool SiteTreeShowsPage(const CEditorContext& view, const CPage* page)
{
    const QTreeWidget* tree = TreeOf(view);
    const QTreeWidgetItem* node = tree && page ? FindNode(tree, page) : nullptr;
    return node && node->text(0) == GetPageTreeLabel(page).ToQString() && NodeImage(node) == GetPageFileKind(page);
}

void OnSiteTreeSelChanged(CEditorContext& view, CSiteObject* object)
{
    if (!object)
        return;
    // Only pages, masters and pictures react; folders, file records and other types are ignored.
    switch (object->m_nType) {
    case ITEM_PAGE:
        // Choosing the page or master that is already the current container does nothing, so
        // reselecting the same node does not reset the view.
        if (object != view.CurrentContainer())
            view.SetCurrentPage(static_cast<CItem*>(object));
        break;
    case ITEM_MASTER:
        if (object != view.CurrentContainer()) {
            // a master is edited on its own, from the first page's place
            CKJDoc* doc = view.GetProject();
            // The first page is made current only when no page is current yet. With an empty
            // project, the master is entered without any page.
            if (!view.CurrentPage() && doc && !doc->m_pages.empty())
                view.SetCurrentPage(doc->m_pages.front().get());
            view.EnterContainer(static_cast<CMasterItem*>(object));
        }
        break;
    case ITEM_PICTURE:
        if (auto* picture = dynamic_cast<CPicture*>(object))
            view.ShowPicture(picture);
        break;
    default: break;
    }
}

void OnSiteTreeDblClk(CEditorContext& view, CSiteObject* object)
{
    CKJDoc* doc = view.GetProject();
    if (!object || !doc)
        return;
    // A page is first selected as if clicked, so that page setup opens for that page.
    if (object->m_nType == ITEM_PAGE) {
        OnSiteTreeSelChanged(view, object);
        view.RunCommand(ID_PAGE_SETUP);
        return;
    }
    auto* file = object->m_nType == ITEM_FILE_RECORD ? dynamic_cast<CFileRecord*>(object) : nullptr;
    if (!file)
        return;
    DFileNode dlg(view.DialogParent());
    // The dialog shows the file name followed by its formatted byte size in brackets.
    dlg.m_strName = file->GetFileName() + " [ " + FormatFileSize(double(file->m_blob.Size())) + " ]";
    const int result = dlg.DoModal();
    if (result == IDR_FILE_RELOAD) {
        CFileChooser chooser;
        chooser.SetTitle(UiTranslate("Reload"));
        chooser.SetFilter("Adobe PDF (*.pdf)|*.pdf|Microsoft (*.xls,*.doc)|*.xls;*.doc|Archives (*.zip)|*.zip|"
                          "Executables (*.exe)|*.exe|All files (*.*)|*.*||");
        if (!chooser.DoOpen())
            return;
        const std::vector<CString> paths = chooser.GetPathNames();
        // A cancelled chooser or an empty selection leaves the file and its upload state
        // untouched.
        if (paths.empty())
            return;
        CEditScope scope(*doc);
        // A failed read cancels the edit scope, and the upload state keeps its old value.
        if (!ReadFileBytes(*file, paths.front().GetString())) {
            scope.Cancel();
            return;
        }
        file->m_nUploadState = 0; // the server's copy is old now
    } else if (result == IDR_FILE_DELETE) {
        // OnFileDelete acts on the tree's caret node rather than on a passed object, so the file's
        // node is made current first. Signals are blocked so the selection handlers are not
        // triggered.
        if (QTreeWidget* tree = TreeOf(view)) {
            const QSignalBlocker block(tree);
            tree->setCurrentItem(FindNode(tree, file));
        }
        OnFileDelete(view);
    }
}

namespace {

// Folders and file records share one dialog. The chosen name and folder are applied inside a
// single edit scope.
void OnFolderRename(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    CSiteObject* object = SelectedTreeObject(view);
    CFolder* folder = SelectedFolder(view);
    auto* file = SelectedAs<CFileRecord>(view, ITEM_FILE_RECORD);
    if (!object || (!folder && !file))
        return;
    DPageName dlg(view.DialogParent());
    dlg.m_strCaption = UiTranslate("Rename/Move");
    dlg.m_pDoc = doc;
    dlg.m_pObject = object;
    dlg.m_nKind = folder ? SiteNameKind::Folder : SiteNameKind::File;
    dlg.m_pFolder = static_cast<CFolder*>(object->m_pParent);
    dlg.m_strName = object->m_strBaseName;
    // A folder is given no extension. A file keeps its own, and only the base name is offered for
    // editing.
    dlg.m_strExtension = folder ? CString() : object->m_strExtension;
    dlg.m_bEnablePhp = -1;
    if (dlg.DoModal() != IDOK)
        return;
    CFolder* parent = dlg.m_pChosenFolder;
    // This is computed before the rename, which may change object->m_pParent.
    const bool moved = parent != object->m_pParent;
    {
        CEditScope scope(*doc);
        // Moving a folder into itself or into one of its own subfolders is refused: the scope is
        // cancelled and the user is told.
        if (folder && !RenameSiteFolder(*doc, *folder, dlg.m_strName, parent)) {
            scope.Cancel();
            AfxMessageBox(UiTranslate("A folder can not be moved into itself or into one of its folders."),
                          MB_ICONSTOP);
            return;
        }
        if (file) {
            RenameSiteFile(*doc, *file, dlg.m_strName, parent);
            file->m_nUploadState = 0;
        }
        // every page in or below the folder, and every page linking there, has a new address
        scope.TouchSite();
    }
    QTreeWidget* tree = TreeOf(view);
    if (!tree)
        return;
    QTreeWidgetItem* node = FindNode(tree, object);
    // Only a folder renamed in place is relabelled directly. Any move, and every file rename,
    // rebuilds the whole tree and reselects the object.
    if (!moved && node && folder) {
        node->setText(0, folder->GetFileName().ToQString());
    } else {
        view.FillSiteTree();
        SelectTreeNode(view, object);
    }
}

void OnFileDelete(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    auto* file = SelectedAs<CFileRecord>(view, ITEM_FILE_RECORD);
    // With no file record at the caret, this only marks the page as changed.
    if (!file) {
        MarkPageChanged(view);
        return;
    }
    {
        CEditScope scope(*doc);
        if (QTreeWidget* tree = TreeOf(view)) {
            const QSignalBlocker block(tree);
            // The node is removed while the file is still in the document, so FindNode can match
            // it. Signals are blocked so the removal does not report a new selection.
            delete FindNode(tree, file);
        }
        DeleteSiteFile(*doc, file);
        scope.TouchSite(); // links to the file change on the pages that had them
    }
    // Refreshing the view's pointers and redrawing happen after the scope closes, so they see the
    // finished edit.
    view.ResetViewPointers();
    view.RedrawNow();
}

// Works in a fixed order: first the tree node is removed, then the view moves off the picture, and
// only then is the texture deleted. Unlike file deletion, it does not touch the site.
void OnTextureDelete(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    auto* texture = SelectedAs<CPicture>(view, ITEM_PICTURE);
    if (!texture)
        return;
    if (QTreeWidget* tree = TreeOf(view)) {
        const QSignalBlocker block(tree);
        delete FindNode(tree, texture);
    }
    // the view must not go on showing the picture it is about to lose
    if (view.ShownPicture() == texture || !view.CurrentContainer())
        view.SetCurrentPage(doc->m_pages.empty() ? nullptr : doc->m_pages.front().get());
    {
        CEditScope scope(*doc);
        DeleteSiteTexture(scope, *doc, texture);
    }
    view.ResetViewPointers();
    view.RedrawNow();
}

} // namespace
