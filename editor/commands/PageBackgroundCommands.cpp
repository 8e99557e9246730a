// Insert/Background (page and all-pages backgrounds) and the page's own code: Page/JavaScript,
// Raw HTML, Raw PHP and Raw HEAD.
#include "editor/commands/Commands.h"

#include "dialogs/Background.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/PhpDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"
#include "model/FillStyle.h"
#include "model/Page.h"
#include "model/Translate.h"

namespace {

// The page title is converted to UTF-8 for dialog captions.
CString PageTitle(const CPage& page)
{
    CString title;
    page.m_title.ToUtf8(title);
    return title;
}

// The current page when it is also the container being edited, else none.
CPage* PageBeingEdited(CEditorContext& view)
{
    // Null while a div, band or master inside the page is entered. For example, inside a div on
    // the home page this returns null.
    return view.CurrentPage() && view.CurrentContainer() == view.CurrentPage() ? view.CurrentPage() : nullptr;
}

// Only a container that has its own fill gets the dialog. Without one, the command just repaints
// the selection.
void OnPageBackground(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    if (!doc || !container)
        return;
    if (container->m_pFill) {
        // The snapshot is of the container, so Cancel gives back whatever EditFill wrote into the
        // fill.
        CEditScope scope(*doc, view.CurrentPage(), container, nullptr, "Background");
        const bool isPage = container == view.CurrentPage();
        const CString caption =
            Translate("Background : ") + (isPage ? PageTitle(*view.CurrentPage()) : container->GetHtmlId());
        int applyToAll = 0;
        CFillStyle& fill = *container->m_pFill;
        // The "apply to all" choice is offered only when the container is the page itself; a div
        // gets null.
        if (EditFill(doc, &fill, caption.GetString(), view.DialogParent(), FillTarget::Item(*container),
                     container->m_nWidth, container->m_nHeight, isPage ? &applyToAll : nullptr)
            != IDOK) {
            scope.Cancel();
            return;
        }
        // Only pages that already own a fill receive the copy. Each is touched so that the one
        // undo step brings it back too.
        if (applyToAll)
            for (const auto& page : doc->m_pages)
                if (page.get() != container && page->m_pFill) {
                    page->m_pFill->CopySettings(fill);
                    page->m_pFill->Render(true);
                    scope.Touch(page.get());
                }
        // Texture entries are refreshed because the fill may have brought in a new texture.
        view.RefreshTextureEntries();
    }
    view.InvalidateSelection();
    view.RequestRepaint();
}

void OnMasterBackground(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = PageBeingEdited(view);
    if (!doc || !page)
        return;
    // The shared background and every page's own fill change together: one Undo gives all
    // of them back.
    CEditScope scope(*doc, CEditScope::WholeSite{}, page, "Background");
    // The dialog edits the shared background in place, and the WholeSite scope lets Cancel undo
    // it.
    if (EditFill(doc, &doc->m_allPagesBackground, Translate("All Pages Background").GetString(), view.DialogParent(),
                 FillTarget::Site(), page->m_nWidth, page->m_nHeight)
        != IDOK) {
        scope.Cancel();
        return;
    }
    // every page's own fill steps aside, so the background shared by all pages shows
    for (const auto& each : doc->m_pages)
        if (each->m_pFill) {
            each->m_pFill->m_nKind = CFillStyle::KindColor; // kind 0 with no colour: nothing drawn
            each->m_pFill->m_crColor = 0xFFFFFFFFu;
            each->m_pFill->Render(true);
        }
    // The texture entries are refreshed after the whole loop, so they see every page's new fill.
    view.RefreshTextureEntries();
    view.RequestRepaint();
}

// Runs a code dialog on a copy of one of the page's texts; OK stores it as one change.
template <class Dialog>
void EditPageCode(CEditorContext& view, CWString CPage::*text, const char* title, const char* undo)
{
    // The pointer to member chooses which of the page's texts is edited.
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page)
        return;
    Dialog dlg(view.DialogParent());
    dlg.m_strCode = page->*text;
    dlg.m_strCaption = Translate(title) + " : " + PageTitle(*page);
    // The scope is opened only after OK, so a cancelled dialog leaves no undo step at all.
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*doc, page, view.CurrentContainer(), nullptr, undo);
    page->*text = dlg.m_strCode;
    scope.Touch(page);
    view.RequestRepaint();
}

void OnPageRawPhp(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page)
        return;
    DRawPhp dlg(view.DialogParent());
    dlg.m_strCode = page->m_phpCode;
    dlg.m_strCaption = Translate("Raw PHP") + " : " + PageTitle(*page);
    if (dlg.DoModal() != IDOK)
        return;
    // This scope takes only the document and no undo text, and no repaint follows, because the PHP
    // code draws nothing on the canvas.
    CEditScope scope(*doc);
    page->m_phpCode = dlg.m_strCode;
    scope.Touch(page);
}

} // namespace

void RegisterPageBackgroundCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    view.OnCommand(ID_BACKGROUND_PAGE, [v] { OnPageBackground(*v); });
    // A background can be set on any entered container. The all-pages background needs the page
    // itself to be the container.
    view.OnUpdateCommand(ID_BACKGROUND_PAGE, [v](CCmdUI* ui) { ui->Enable(v->GetProject() && v->CurrentContainer()); });
    view.OnCommand(ID_BACKGROUND_MASTER, [v] { OnMasterBackground(*v); });
    view.OnUpdateCommand(ID_BACKGROUND_MASTER, [v](CCmdUI* ui) { ui->Enable(v->GetProject() && PageBeingEdited(*v)); });

    // Each call passes its own caption title and its own undo text, for example "Raw HTML" as the
    // title and "Page HTML" as the undo text.
    view.OnCommand(ID_PAGE_JAVASCRIPT,
                   [v] { EditPageCode<DJavaScript>(*v, &CPage::m_script, "JavaScript", "JavaScript"); });
    view.OnCommand(ID_PAGE_RAW_HTML, [v] { EditPageCode<DHtml>(*v, &CPage::m_bodyText, "Raw HTML", "Page HTML"); });
    view.OnCommand(ID_PAGE_RAW_HEAD, [v] { EditPageCode<DHeadCode>(*v, &CPage::m_pageExtra, "Raw HEAD", "HEAD"); });
    view.OnCommand(ID_PAGE_RAW_PHP, [v] { OnPageRawPhp(*v); });
    // The same enabling rule holds for all four code commands: there must be a project and the
    // page itself must be the container.
    for (UINT id : {ID_PAGE_JAVASCRIPT, ID_PAGE_RAW_HTML, ID_PAGE_RAW_HEAD, ID_PAGE_RAW_PHP})
        view.OnUpdateCommand(id, [v](CCmdUI* ui) { ui->Enable(v->GetProject() && PageBeingEdited(*v)); });
}
