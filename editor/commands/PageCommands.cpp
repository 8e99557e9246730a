// Page and Website menu commands of the page view: pages, folders and masters are made,
// set up, renamed, moved and deleted; the page's source and the stylesheet are shown;
// the site is previewed from the server. Every change runs in one edit scope; a
// cancelled dialog leaves the project as it was.
#include "editor/commands/Commands.h"
#include "editor/commands/DialogFields.h"

#include "dialogs/CodeView.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/HeaderFooterDialogs.h"
#include "dialogs/PageNameDialog.h"
#include "dialogs/PageSetup.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "dialogs/TitleDialog.h"
#include "dialogs/Upload.h"
#include "document/EditScope.h"
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "document/SiteCss.h"
#include "document/SiteEdits.h"
#include "document/Upload.h"
#include "editor/EditorContext.h"
#include "editor/ViewFrame.h"
#include "resources/CommandIds.h"
#include "editor/SiteTreeNodes.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/CmdTarget.h"
#include "framework/ui/Frames.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "framework/ui/WinApp.h"
#include "model/Clipboard.h"
#include "model/Folder.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <array>

namespace {
// Returns an empty string for a null page.
CString TitleUtf8(const CPage* page) { return page ? page->m_title.GetUtf8() : CString(); }

// Text of a translated pattern with one "%s" or "%d" filled in; the translation is
// never used as a format of its own.
CString FillPattern(const char* pattern, const CString& value)
{
    // The value is spliced in by position, so a translation with stray % marks can never read
    // arguments that are not there. Only the first "%s" is filled, or failing that the first "%d".
    // For example, "Home Page for Folder %s" with "photos" gives "Home Page for Folder photos". A
    // translation with neither mark gets the value appended after a space.
    CString text = UiTranslate(pattern);
    for (const char* mark : {"%s", "%d"}) {
        const int at = text.Find(mark);
        if (at >= 0)
            return text.Left(at) + value + text.Mid(at + 2);
    }
    return text + " " + value;
}

// A depth-first search by pointer through nested groups. It is true when the item sits at any
// depth below the group.
bool Holds(const CGroupItem& group, const CItem* item)
{
    for (const auto& child : group.GetChildren()) {
        if (child.get() == item)
            return true;
        if (const auto* inner = dynamic_cast<const CGroupItem*>(child.get()); inner && Holds(*inner, item))
            return true;
    }
    return false;
}

// A master (or a box inside one) is shown: it belongs to every page and has no title, and
// the current page is only the one shown before it.
bool EditingMaster(CEditorContext& view)
{
    // True when the container is a master itself or sits at any depth inside one.
    const CKJDoc* doc = view.GetProject();
    const CGroupItem* container = view.CurrentContainer();
    if (!doc || !container)
        return false;
    for (const auto& master : doc->m_masters)
        if (master.get() == container || Holds(*master, container))
            return true;
    return false;
}

} // namespace

// The commands of this file, defined below.
static void OnUpdatePageCommand(CEditorContext& view, CCmdUI* ui);
static void OnUpdatePageCommand2(CEditorContext& view, CCmdUI* ui);
static void OnUpdatePageDelete(CEditorContext& view, CCmdUI* ui);
static void OnPageSearchOptimization(CEditorContext& view);
static void OnGoToPage(CEditorContext& view);
static void OnPageInsert(CEditorContext& view);
static void OnWebsiteNewFolder(CEditorContext& view);
static void OnPageRenameMove(CEditorContext& view);
static void OnPageSetup(CEditorContext& view);
static void OnPageBorders(CEditorContext& view);
static void OnPagePadding(CEditorContext& view);
static void OnPageMargin(CEditorContext& view);
static void OnPageHeaderFooter(CEditorContext& view);
static void OnPageHeight(CEditorContext& view);
static void OnPageDelete(CEditorContext& view);
static void OnPageInsertMaster(CEditorContext& view);
static void OnWebsiteLayout(CEditorContext& view);
static void OnViewSource(CEditorContext& view);
static void OnViewStyles(CEditorContext& view);
static void OnPreviewOnline(CEditorContext& view);

// cmd and upd wrap plain handler functions in lambdas that hold the view's address, so every
// handler is called with this view.
void RegisterPageCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    auto cmd = [v](UINT id, void (*handler)(CEditorContext&)) { v->OnCommand(id, [v, handler] { handler(*v); }); };
    auto upd = [v](UINT id, void (*handler)(CEditorContext&, CCmdUI*)) {
        v->OnUpdateCommand(id, [v, handler](CCmdUI* ui) { handler(*v, ui); });
    };
    cmd(ID_PAGE_TITLE, OnPageSearchOptimization);
    cmd(ID_PAGE_GO_TO, OnGoToPage);
    cmd(ID_PAGE_INSERT, OnPageInsert);
    cmd(ID_PAGE_SETUP, OnPageSetup);
    cmd(ID_PAGE_BORDERS, OnPageBorders);
    cmd(ID_PAGE_PADDING, OnPagePadding);
    cmd(ID_PAGE_MARGIN, OnPageMargin);
    cmd(ID_PAGE_HEADER_FOOTER, OnPageHeaderFooter);
    cmd(ID_PAGE_HEIGHT, OnPageHeight);
    cmd(ID_PAGE_RENAME_MOVE, OnPageRenameMove);
    cmd(ID_PAGE_DELETE, OnPageDelete);
    cmd(ID_PAGE_INSERT_MASTER, OnPageInsertMaster);
    cmd(ID_FOLDER_INSERT, OnWebsiteNewFolder);
    cmd(ID_WEBSITE_LAYOUT, OnWebsiteLayout);
    cmd(ID_VIEW_SOURCE, OnViewSource);
    cmd(ID_VIEW_STYLES, OnViewStyles);
    cmd(ID_PREVIEW_ONLINE, OnPreviewOnline);

    for (UINT id : {ID_PAGE_HEADER_FOOTER, ID_PAGE_RENAME_MOVE, ID_WEBSITE_LAYOUT})
        upd(id, OnUpdatePageCommand);
    for (UINT id : {ID_PAGE_HEIGHT, ID_PAGE_INSERT_MASTER, ID_PAGE_BORDERS, ID_PAGE_PADDING})
        upd(id, OnUpdatePageCommand2);
    // Masters have no title, so Search Optimization is off while one is shown.
    v->OnUpdateCommand(ID_PAGE_TITLE, [v](CCmdUI* ui) { ui->Enable(v->CurrentPage() && !EditingMaster(*v)); });
    // The slider and form dialogs are wired when they are built: until then Setup is
    // greyed for those containers rather than doing nothing.
    v->OnUpdateCommand(ID_PAGE_SETUP, [v](CCmdUI* ui) {
        const int type = v->CurrentContainer() ? v->CurrentContainer()->m_nType : 0;
        ui->Enable(v->CurrentContainer() && type != ITEM_SLIDER && type != ITEM_FORM);
    });
    upd(ID_PAGE_DELETE, OnUpdatePageDelete);
    // Preview follows the same rule as the other page commands: the page itself must be the
    // container.
    upd(ID_PREVIEW_ONLINE, OnUpdatePageCommand);
    // Always available while a project is open.
    for (UINT id : {ID_PAGE_INSERT, ID_FOLDER_INSERT, ID_PAGE_GO_TO, ID_PAGE_MARGIN, ID_VIEW_SOURCE, ID_VIEW_STYLES})
        v->OnUpdateCommand(id, [v](CCmdUI* ui) { ui->Enable(v->GetProject() != nullptr); });
}

// ---------------------------------------------------------------- update handlers

static void OnUpdatePageCommand(CEditorContext& view, CCmdUI* ui)
{
    // Enabled only when the page itself is entered. For example, inside a div on that page it is
    // greyed.
    ui->Enable(view.CurrentPage() && view.CurrentContainer() == view.CurrentPage());
}

// Any entered container counts, including masters and bands.
static void OnUpdatePageCommand2(CEditorContext& view, CCmdUI* ui) { ui->Enable(view.CurrentContainer() != nullptr); }

static void OnUpdatePageDelete(CEditorContext& view, CCmdUI* ui)
{
    CKJDoc* doc = view.GetProject();
    if (!view.CurrentContainer() || !doc) {
        ui->Enable(FALSE);
        return;
    }
    // A master can always be deleted. A page can be deleted only while at least two exist, so the
    // last page stays; OnPageDelete repeats this check.
    if (view.CurrentContainer()->m_nType == ITEM_MASTER)
        ui->Enable(TRUE);
    else
        ui->Enable(view.CurrentContainer()->m_nType == ITEM_PAGE && doc->m_pages.size() > 1);
}

// ---------------------------------------------------------------- pages

static void OnPageSearchOptimization(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page || EditingMaster(view))
        return;
    DTitle dlg(view.DialogParent());
    // Three dialog fields are paired with page fields. In fills the dialog and Out writes back,
    // and Out runs only after OK.
    const auto fields =
        FieldSet(Field(&DTitle::m_title, &CPage::m_title), Field(&DTitle::m_description, &CPage::m_description),
                 Field(&DTitle::m_keywords, &CPage::m_keywords));
    fields.In(dlg, *page);
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*doc, page, page, nullptr, "Search Optimization");
    fields.Out(dlg, *page);
    scope.Touch(page);
    // The site tree's label is built from the title, so it is set again to show the new one.
    if (CViewFrame* frame = view.GetFrameWnd(); frame && frame->GetSiteTree())
        if (QTreeWidgetItem* node = FindNode(frame->GetSiteTree(), page))
            node->setText(0, GetPageTreeLabel(page).ToQString());
    view.RedrawNow();
}

static void OnGoToPage(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    // Raw pointers to the pages. They stay valid while the dialog runs, because nothing changes
    // the page list meanwhile.
    std::vector<CPage*> pages;
    for (const auto& p : doc->m_pages)
        pages.push_back(p.get());
    DGoToPage dlg(view.DialogParent());
    dlg.m_pPages = &pages;
    // OK without a chosen page does nothing.
    if (dlg.DoModal() == IDOK && dlg.m_pPage) {
        view.SetCurrentPage(dlg.m_pPage);
        SelectTreeNode(view, dlg.m_pPage);
    }
}

static void OnPageInsert(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    DTitle title(view.DialogParent());
    title.m_strCaption = UiTranslate("Insert Page");
    // The proposed title is "New Page" with the counter's number. TakePageNumber is called only
    // inside the scope, after both dialogs returned OK.
    title.m_title = CString::Formatted("%s %d", UiTranslate("New Page").GetString(), doc->PageCounter()).GetString();
    if (title.DoModal() != IDOK)
        return;
    DPageName name(view.DialogParent());
    name.m_strCaption = UiTranslate("File Name");
    name.m_pDoc = doc;
    name.m_pFolder = view.CurrentPage() ? view.CurrentPage()->GetFolder() : nullptr;
    name.m_strExtension = ".html";
    name.m_bEnablePhp = 1;
    CString proposed;
    // The proposed file name is the title in ASCII, in lower case, with spaces made underscores.
    // For example, "New Page 3" becomes "new_page_3".
    title.m_title.ToAsciiName(proposed);
    proposed.MakeLower();
    proposed.Replace(' ', '_');
    name.m_strName = proposed;
    if (name.DoModal() != IDOK)
        return;

    CPage* page = nullptr;
    {
        CEditScope scope(*doc);
        doc->TakePageNumber();
        // The new page goes into the folder the name dialog settled on, placed relative to the
        // current page.
        page = InsertSitePage(*doc, view.CurrentPage(), title.m_title, name.m_pChosenFolder, name.m_strName);
        page->m_description = title.m_description;
        page->m_keywords = title.m_keywords;
        // A positive PHP choice gives ".php". Zero or less gives ".html".
        page->m_strExtension = name.m_bEnablePhp > 0 ? ".php" : ".html";
        scope.Touch(page);
        scope.TouchSite(); // menus and links of other pages list the new page
    }
    // The tree is rebuilt after the scope has closed, so it lists the page already in the
    // document.
    view.FillSiteTree();
    view.SetCurrentPage(page);
    SelectTreeNode(view, page);
}

static void OnWebsiteNewFolder(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    DPageName name(view.DialogParent());
    name.m_strCaption = "New Folder";
    name.m_pDoc = doc;
    name.m_nKind = SiteNameKind::Folder;
    name.m_pFolder = view.CurrentPage() ? view.CurrentPage()->GetFolder() : nullptr;
    name.m_strName = CString::Formatted("folder%d", NextFolderNumber(*doc));
    name.m_bEnablePhp = -1;
    if (name.DoModal() != IDOK)
        return;
    CFolder* folder = nullptr;
    {
        CEditScope scope(*doc);
        folder = InsertSiteFolder(*doc, name.m_pChosenFolder, name.m_strName);
        // The folder is committed in its own scope before the title dialog opens. The folder and
        // its home page are two separate changes.
        scope.SetHint(HINT_REPAINT);
    }
    view.FillSiteTree();
    SelectTreeNode(view, folder);

    DTitle title(view.DialogParent());
    title.m_strCaption = UiTranslate("Insert Page");
    title.m_title = FillPattern("Home Page for Folder %s", folder->GetFileName()).GetString();
    if (title.DoModal() != IDOK)
        return; // the folder stays, without a page
    CPage* page = nullptr;
    {
        CEditScope scope(*doc);
        // The folder's home page always gets the base name "index".
        page = InsertSitePage(*doc, view.CurrentPage(), title.m_title, folder, "index");
        page->m_description = title.m_description;
        page->m_keywords = title.m_keywords;
        scope.Touch(page);
        scope.TouchSite();
    }
    view.FillSiteTree();
    view.SetCurrentPage(page);
    SelectTreeNode(view, page);
}

static void OnPageRenameMove(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page)
        return;
    DPageName dlg(view.DialogParent());
    dlg.m_strCaption = UiTranslate("Rename/Move");
    dlg.m_pDoc = doc;
    dlg.m_pObject = page;
    dlg.m_pFolder = page->GetFolder();
    dlg.m_strName = page->m_strBaseName;
    // A page with no extension is offered as ".html", and the PHP box is ticked only for ".php",
    // compared without case.
    dlg.m_strExtension = page->m_strExtension.IsEmpty() ? CString(".html") : page->m_strExtension;
    dlg.m_bEnablePhp = page->m_strExtension.CompareNoCase(".php") == 0 ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    {
        CEditScope scope(*doc, page, page, nullptr, "Rename/Move");
        RenameSitePage(*doc, *page, dlg.m_strName, dlg.m_pChosenFolder, dlg.m_bEnablePhp > 0);
        scope.Touch(page);
        scope.TouchSite(); // every page that links here writes the new address
    }
    view.FillSiteTree();
    SelectTreeNode(view, page);
    // The parent node is expanded so that a page moved into a folder stays visible in the tree.
    if (CViewFrame* frame = view.GetFrameWnd(); frame && frame->GetSiteTree())
        if (QTreeWidgetItem* node = FindNode(frame->GetSiteTree(), page); node && node->parent())
            node->parent()->setExpanded(true);
}

static void OnPageSetup(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    // Setup works on whatever container EnsureCurrentContainer leaves current.
    if (!doc || !view.EnsureCurrentContainer())
        return;
    CGroupItem* container = view.CurrentContainer();
    CPage* page = view.CurrentPage();
    QWidget* parent = view.DialogParent();

    if (container == page) {
        // The scope is opened before the dialog, which is lent the page, so Cancel restores
        // whatever the dialog wrote through it.
        CEditScope scope(*doc, page, page, nullptr, "Page Setup");
        DPageSetup dlg(parent);
        dlg.m_pPage = page;
        dlg.m_pDoc = doc;
        dlg.m_nWidth = doc->SiteLook().m_nPageWidth;
        dlg.m_nHeight = page->m_nHeight;
        dlg.m_nAlign = page->m_nBlockAlign;
        dlg.m_bCenter = doc->SiteLook().m_bCenterInBrowser;
        dlg.m_bStretch = doc->SiteLook().m_bStretchToBrowser;
        dlg.m_bPhp = page->m_strExtension.CompareNoCase(".php") == 0 ? 1 : 0;
        dlg.m_title = page->m_title;
        dlg.m_nOverlap = page->m_nHeaderZIndex;
        const int result = dlg.DoModal();
        if (result == kPageSetupRenameMove || result == kPageSetupHeaderFooter) {
            // The snapshot stays: the follow-up belongs to the same change.
            scope.Touch(page);
            // The dialog's result is itself the follow-up command's id. It is posted so that it
            // runs after this command has returned.
            view.PostViewCommand(UINT(result));
            return;
        }
        if (result != IDOK) {
            scope.Cancel();
            return;
        }
        const CString extension = dlg.m_bPhp ? ".php" : ".html";
        // Only a real change of extension touches the site, because other pages' links to this
        // page change with it.
        if (page->m_strExtension != extension) {
            page->m_strExtension = extension;
            scope.TouchSite(); // every page that links here writes the new address
        }
        page->m_nHeight = dlg.m_nHeight;
        page->m_nBlockAlign = dlg.m_nAlign;
        page->m_title = dlg.m_title;
        page->m_nHeaderZIndex = dlg.m_nOverlap;
        CSiteLook look = doc->SiteLook();
        look.m_bCenterInBrowser = dlg.m_bCenter;
        look.m_bStretchToBrowser = dlg.m_bStretch;
        // The site look is set and the site touched only when centring or stretching actually
        // differ.
        if (!(look == doc->SiteLook())) {
            doc->SetSiteLook(look);
            scope.TouchSite();
        }
        // The site is touched only when SetSitePageWidth reports true.
        if (SetSitePageWidth(*doc, dlg.m_nWidth))
            scope.TouchSite();
        page->RecalcLayout();
        page->LayoutChildren();
        scope.Touch(page); // the title, height, alignment and overlap are the page's own
        // The label and icon are refreshed, because the title and the PHP choice show in the tree.
        if (CViewFrame* frame = view.GetFrameWnd(); frame && frame->GetSiteTree())
            if (QTreeWidgetItem* node = FindNode(frame->GetSiteTree(), page)) {
                node->setText(0, GetPageTreeLabel(page).ToQString());
                SetNodeImage(node, GetPageFileKind(page));
            }
        view.RedrawNow();
        view.SyncFrameRuler();
        return;
    }

    const int type = container->m_nType;
    // The undo text follows the container's type. Any type not listed is set up as a div.
    const char* undo = type == ITEM_SLIDER ? "Slider Setup"
        : type == ITEM_FORM                ? "Form Setup"
        : type == ITEM_MASTER              ? "Master Setup"
        : type == ITEM_HEADER_FOOTER       ? "Header/Footer Setup"
                                           : "Div Setup";
    CEditScope scope(*doc, page, container, nullptr, undo);
    int result = IDCANCEL;
    if (type == ITEM_MASTER) {
        DMaster dlg(parent);
        dlg.m_pMaster = static_cast<CMasterItem*>(container);
        dlg.m_pDoc = doc;
        // The master dialog edits the all-pages background in place, and the container scope's
        // Cancel covers it too.
        dlg.m_pFill = &doc->m_allPagesBackground;
        result = dlg.DoModal();
    } else if (type == ITEM_HEADER_FOOTER) {
        DHeaderFooter dlg(parent);
        dlg.m_pBand = static_cast<CHeaderFooterItem*>(container);
        dlg.m_pDoc = doc;
        result = dlg.DoModal();
    } else if (type == ITEM_SLIDER || type == ITEM_FORM) {
        // DSlider and DForm are wired here when they are built (Setup is greyed meanwhile).
        scope.Cancel();
        return;
    } else {
        DDiv dlg(parent);
        dlg.m_pItem = container;
        dlg.m_pDoc = doc;
        result = dlg.DoModal();
    }
    if (result != IDOK) {
        // a cancelled dialog leaves the container as it was, sub-dialogs included
        scope.Cancel();
    } else {
        container->RecalcLayout();
        container->LayoutChildren();
        scope.Touch(container);
        // The dialog may rename a master, and its tree node shows the name.
        if (type == ITEM_MASTER)
            if (CViewFrame* frame = view.GetFrameWnd(); frame && frame->GetSiteTree())
                if (QTreeWidgetItem* node = FindNode(frame->GetSiteTree(), container))
                    node->setText(0, container->m_strName.ToQString());
    }
    view.RedrawNow();
    view.SyncFrameRuler();
}

static void OnPageBorders(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    if (!doc || !container)
        return;
    CEditScope scope(*doc, view.CurrentPage(), container, nullptr, "Borders");
    // std::to_array copies the C array by value, so the borders before the dialog can be compared
    // with == afterwards.
    const auto before = std::to_array(container->m_borders);
    if (!::EditItemBorders(container) || std::to_array(container->m_borders) == before) {
        scope.Cancel(); // OK with the borders as they were changes nothing and asks nothing
        return;
    }
    // The question is asked only when the page itself is the container. Each other page gets all
    // BORDER_COUNT borders and is laid out again.
    if (container == view.CurrentPage()
        && AfxMessageBox(UiTranslate("Apply new borders to all pages?"), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        scope.WidenToSite(); // one Undo gives every page its borders back
        for (auto& p : doc->m_pages) {
            if (p.get() == container)
                continue;
            for (int i = 0; i < BORDER_COUNT; ++i)
                p->m_borders[i] = container->m_borders[i];
            p->RecalcLayout();
            p->LayoutChildren();
        }
    }
    container->LayoutChildren();
    scope.Touch(container);
    view.RedrawNow();
}

static void OnPagePadding(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    if (!doc || !container)
        return;
    CEditScope scope(*doc, view.CurrentPage(), container, nullptr, "Page Padding");
    DPadding dlg(view.DialogParent());
    // The dialog works on copies. A container without detailed padding shows the dialog's own
    // default spacing.
    dlg.m_nPadding = container->m_nPadding;
    if (container->m_pPadding)
        dlg.m_padding = *container->m_pPadding;
    dlg.m_strName = container->m_strName;
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        return;
    }
    // apply always leaves the target with a padding object, creating one when it had none. A
    // group's children are laid out again.
    auto apply = [&](CItem& target) {
        target.m_nPadding = dlg.m_nPadding;
        if (!target.m_pPadding)
            target.m_pPadding = std::make_unique<CBoxSpacing>();
        *target.m_pPadding = dlg.m_padding;
        target.RecalcLayout();
        if (auto* group = dynamic_cast<CGroupItem*>(&target))
            group->LayoutChildren();
    };
    if (container == view.CurrentPage()
        && AfxMessageBox(UiTranslate("Apply new padding to all pages?"), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        scope.WidenToSite(); // one Undo gives every page its padding back
        // The loop runs over every page, the current one included, before the container itself is
        // applied.
        for (auto& p : doc->m_pages)
            apply(*p);
    }
    apply(*container);
    scope.Touch(container);
    view.RedrawNow();
}

static void OnPageMargin(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    DBodyMargin dlg(view.DialogParent());
    dlg.m_nMargin = doc->SiteLook().m_nPageMargin;
    // An unchanged margin, or Cancel, opens no scope and leaves no undo step.
    if (dlg.DoModal() != IDOK || dlg.m_nMargin == doc->SiteLook().m_nPageMargin)
        return;
    CEditScope scope(*doc);
    CSiteLook look = doc->SiteLook();
    look.m_nPageMargin = dlg.m_nMargin;
    doc->SetSiteLook(look);
    scope.TouchSite();
    view.RedrawNow();
}

static void OnPageHeaderFooter(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page)
        return;
    // The dialog works on the page's band pointers and hands back the ones the page should use.
    DHeadersFooters dlg(view.DialogParent());
    dlg.m_pDoc = doc;
    dlg.m_pHeader = page->m_pHeaderBand;
    dlg.m_pFooter = page->m_pFooterBand;
    dlg.m_strCaption = TitleUtf8(page);
    {
        // Bands made or deleted in the dialog reach the document only at its OK.
        CEditScope scope(*doc, page, page, nullptr, "Header/Footer");
        if (dlg.DoModal() != IDOK) {
            scope.Cancel();
            return;
        }
        if (dlg.m_nDeleted) {
            // The snapshot went with the undo list: the band deletion can not be undone.
            scope.TouchSite();
        }
        page->m_pHeaderBand = dlg.m_pHeader;
        // Each band is kept both as a pointer and by its serial. Zero stands for no band.
        page->m_nHeaderBandId = dlg.m_pHeader ? dlg.m_pHeader->m_nSerial : 0;
        page->m_pFooterBand = dlg.m_pFooter;
        page->m_nFooterBandId = dlg.m_pFooter ? dlg.m_pFooter->m_nSerial : 0;
        page->RecalcLayout();
        page->LayoutChildren();
        scope.Touch(page);
    }
    // a deleted band may have been the container or on the way back to the page
    view.ResetViewPointers();
    // When the container was lost, the view falls back to the page itself.
    if (!view.CurrentContainer())
        view.SetCurrentPage(page);
    view.RedrawNow();
}

static void OnPageHeight(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    if (!doc || !container)
        return;
    DPageHeight dlg(view.DialogParent());
    // Height and height mode go both ways through the field set. The scope is opened only after
    // OK.
    const auto fields = FieldSet(Field(&DPageHeight::m_nHeight, &CItem::m_nHeight),
                                 Field(&DPageHeight::m_nHeightMode, &CItem::m_nHeightMode));
    fields.In(dlg, *container);
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*doc, view.CurrentPage(), container, nullptr, "Height");
    fields.Out(dlg, *container);
    container->LayoutChildren();
    scope.Touch(container);
    view.RedrawNow();
}

static void OnPageDelete(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    if (!doc || !container)
        return;
    const bool isMaster = container->m_nType == ITEM_MASTER;
    // This repeats the update handler's rule, so a posted command cannot delete the last page or
    // anything that is not a page or a master.
    if (!isMaster && (container->m_nType != ITEM_PAGE || doc->m_pages.size() < 2))
        return;
    const char* question =
        isMaster ? "Do you want to delete the current master?" : "Do you want to delete the current page?";
    if (AfxMessageBox(UiTranslate(question), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The object leaves the document first; the view moves to the first page before the
    // object is destroyed, so that nothing points at it any more.
    std::unique_ptr<CItem> doomed;
    {
        CEditScope scope(*doc);
        // The detach call hands ownership back. doomed keeps the object alive after the scope has
        // closed.
        doomed = isMaster ? DetachSiteMaster(*doc, static_cast<CMasterItem*>(container))
                          : DetachSitePage(*doc, static_cast<CPage*>(container));
        scope.TouchSite();
        scope.SetHint(HINT_REPAINT);
    }
    // The view moves to the first remaining page, or to none when no page is left.
    view.ShowPageAfresh(doc->m_pages.empty() ? nullptr : doc->m_pages.front().get());
    view.FillSiteTree();
    SelectTreeNode(view, view.CurrentPage());
    // The object is destroyed only after the view and tree have moved off it.
    doomed.reset();
    view.ResetViewPointers();
    view.RedrawNow();
}

static void OnPageInsertMaster(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    CMasterItem* master = nullptr;
    {
        CEditScope scope(*doc);
        // A master is made at once, with no dialog, and the view then enters it for editing.
        master = InsertSiteMaster(*doc);
        scope.TouchSite();
    }
    view.FillSiteTree();
    SelectTreeNode(view, master);
    view.EnterContainer(master);
    view.RedrawNow();
}

static void OnWebsiteLayout(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page)
        return;
    // The width reaches every page, band and master: the whole site is the one undo step.
    CEditScope scope(*doc, CEditScope::WholeSite{}, page, "Layout");
    DLayout dlg(view.DialogParent());
    dlg.m_pDoc = doc;
    dlg.m_pBrowserFill = &doc->m_websiteBackground;
    // The page's fill and the band fills may be null. The dialog gets a band's fill and height
    // only when the page has that band.
    dlg.m_pPageFill = page->m_pFill.get();
    dlg.m_pMasterFill = &doc->m_allPagesBackground;
    dlg.m_nPageHeight = page->m_nHeight;
    if (page->m_pFooterBand) {
        dlg.m_pFooterFill = page->m_pFooterBand->m_pFill.get();
        dlg.m_nFooterHeight = page->m_pFooterBand->m_nHeight;
    }
    if (page->m_pHeaderBand) {
        dlg.m_pHeaderFill = page->m_pHeaderBand->m_pFill.get();
        dlg.m_nHeaderHeight = page->m_pHeaderBand->m_nHeight;
    }
    dlg.m_nWidth = doc->SiteLook().m_nPageWidth;
    dlg.m_bStretch = doc->SiteLook().m_bStretchToBrowser;
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        return;
    }
    // Heights, the stretch flag and the width are written only after OK. The WholeSite scope
    // already covers every page, band and master.
    page->m_nHeight = dlg.m_nPageHeight;
    if (page->m_pFooterBand)
        page->m_pFooterBand->m_nHeight = dlg.m_nFooterHeight;
    if (page->m_pHeaderBand)
        page->m_pHeaderBand->m_nHeight = dlg.m_nHeaderHeight;
    CSiteLook look = doc->SiteLook();
    look.m_bStretchToBrowser = dlg.m_bStretch;
    doc->SetSiteLook(look);
    SetSitePageWidth(*doc, dlg.m_nWidth);
    page->RecalcLayout();
    page->LayoutChildren();
    view.RedrawNow();
}

// ---------------------------------------------------------------- source and preview

static void OnViewSource(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.EnsureCurrentContainer() || !view.CurrentPage())
        return;
    DCodeView dlg(view.DialogParent());
    // The source is built for the current page from the document as it is now.
    dlg.m_strText = BuildPageSource(*doc, view.CurrentPage());
    dlg.m_strCaption = view.CurrentPage()->GetFileName();
    dlg.DoModal();
}

static void OnViewStyles(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    DCodeView dlg(view.DialogParent());
    BuildSiteCss(*doc, dlg.m_strText);
    // The caption is the stylesheet's file name from the publishing settings.
    dlg.m_strCaption = doc->Publishing().m_strCssFile;
    dlg.DoModal();
}

static void OnPreviewOnline(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page)
        return;
    CString address;
    // A first call with no page name checks that the site's root address can be used before
    // anything is generated.
    if (!MakePreviewOnlineAddress(doc->Publishing().m_strRootUrl, CString(), address)) {
        AfxMessageBox(
            UiTranslate("Enter the address of the website (starting with http:// or https://) in Website/Settings."),
            MB_ICONEXCLAMATION);
        return;
    }
    // QTemporaryDir removes its folder when it goes out of scope, so the generated files last only
    // for this command.
    QTemporaryDir folder;
    CPublishContext context;
    if (!GenerateForUpload(*doc, context, false, folder))
        return;
    if (!UploadFiles(*doc, context, TRUE, view.DialogParent()))
        return;
    // The address is built again for this page's remote name, so the browser opens the page being
    // edited.
    if (!MakePreviewOnlineAddress(doc->Publishing().m_strRootUrl, page->m_strRemoteName, address))
        return;
    CWinApp* app = AfxGetApp();
    // With no application or main window, the parent passed is null.
    ShellOpenAndStepAside(address, app ? static_cast<QWidget*>(app->m_pMainWnd) : nullptr);
}
