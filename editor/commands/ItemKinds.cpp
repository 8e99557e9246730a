// The table of item kinds with each kind's dialog steps: Item/Properties lends a dialog the
// item (the edit scope restores it on Cancel) or fills it with copies that go back on OK;
// most inserts run the same step on the new item, a few have a dialog of their own. Each
// row also holds its kind's insert commands with their presets (sizes, texts, centring).
#include "editor/commands/ItemKinds.h"
#include "editor/commands/DialogFields.h"

#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/EditText.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/ImageButtonDialog.h"
#include "dialogs/ImageDialogs.h"
#include "dialogs/ItemDialogRunner.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/PhpDialogs.h"
#include "dialogs/SiteListDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "dialogs/SymbolPicker.h"
#include "dialogs/WidgetDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/NewItemDefaults.h"
#include "editor/EditorContext.h"
#include "editor/SiteTreeNodes.h"
#include "editor/ViewFrame.h"
#include "framework/core/Profile.h"
#include "resources/CommandIds.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/Translate.h"
#include "model/items/AudioStreamItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/EmailItem.h"
#include "model/items/CategoriesItem.h"
#include "model/items/ExternalImageItem.h"
#include "model/items/FacebookItem.h"
#include "model/items/FlashItem.h"
#include "model/items/FormItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/LikeButtonItem.h"
#include "model/items/LinkItem.h"
#include "model/items/ListItem.h"
#include "model/items/MarqueeItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/SymbolItem.h"

#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A static_cast with no type check: each caller picks T from the row whose type the item has.
template <class T> T& As(CItem& item) { return static_cast<T&>(item); }

// ---------------------------------------------------------------- properties steps

// A dialog lent the item (and the document when it takes one).
template <class D, class T> int Lend(PropertiesRun& run)
{
    // The dialog gets the item itself, so it changes while open, and the caller's edit scope
    // covers Cancel.
    D dlg(run.view.DialogParent());
    dlg.m_pItem = &As<T>(run.item);
    // The requires-expression sets m_pDoc only for dialog types that declare it, so one template
    // serves both kinds of dialog.
    if constexpr (requires { dlg.m_pDoc; })
        dlg.m_pDoc = run.view.GetProject();
    // Returns the raw DoModal result, which callers compare with IDOK.
    return int(dlg.DoModal());
}

// A code dialog on a copy of the item's text, under its own caption unless one is given.
template <class D> int EditCode(CEditorContext& view, CItem& item, const char* caption = "")
{
    D dlg(view.DialogParent());
    dlg.m_strCaption = caption;
    // The item's text goes to m_strCode and comes back only when RunOnFields sees OK, so Cancel
    // needs no restore.
    return RunOnFields(dlg, item, Field(&D::m_strCode, &CItem::m_strText));
}

template <class D> int CodeCopy(PropertiesRun& run) { return EditCode<D>(run.view, run.item); }

// Galleries, tables, sliders, menus, forms, form fields and the small items: the row names
// its dialog's run (dialogs/ItemDialogRunner.h); names must be unique within the page shown.
template <ItemDialogRun dialog> int Runner(PropertiesRun& run)
{
    // The run function is a template argument, so each row names its own instantiation. It
    // receives the item, the project, the current page and the dialog parent.
    return dialog(run.item, run.view.GetProject(), run.view.CurrentPage(), run.view.DialogParent());
}

int InputFieldProperties(PropertiesRun& run)
{
    DInputField dlg(run.view.DialogParent());
    dlg.m_pItem = &As<CInputFieldItem>(run.item);
    dlg.m_pDoc = run.view.GetProject();
    // The current page is handed over as the dialog's group.
    dlg.m_pGroup = run.view.CurrentPage();
    return int(dlg.DoModal());
}

// The Link dialog on the item. OK with the site's link style changed shows that style on
// every page and in the stylesheet; with keepForCancel the running change puts the old
// style back (and the pages laid out with it) should it be cancelled after all.
int RunLinkDialog(CEditorContext& view, CLinkItem& item, bool textLocked, bool keepForCancel, bool& styleChanged)
{
    DLinkItem dlg(view.DialogParent());
    dlg.m_pItem = &item;
    CKJDoc* doc = view.GetProject();
    dlg.m_pDoc = doc;
    dlg.m_bTextLocked = textLocked ? 1 : 0;
    // laidOut is shared between this call and the cancel handler, which can run later. The handler
    // lays the pages out again only if an OK here changed the style and ApplyLinkStyleChange ran.
    auto laidOut = std::make_shared<bool>(false);
    if (keepForCancel && doc)
        doc->OnEditCancel([doc, laidOut, saved = doc->m_styles.m_link] {
            doc->m_styles.m_link = saved;
            if (*laidOut)
                doc->ApplyPageWidth();
        });
    const int result = int(dlg.DoModal());
    // styleChanged is false on Cancel, when the default style was left alone, or when there is no
    // project.
    styleChanged = result == IDOK && dlg.m_bDefaultStyleChanged && doc;
    if (styleChanged) {
        *laidOut = true;
        // laidOut is set before the site is laid out, so a cancel that follows lays it out again
        // with the restored style.
        ApplyLinkStyleChange(*doc);
    }
    return result;
}

// Several links selected: the text stays each one's own, the look goes to all.
int LinkProperties(PropertiesRun& run)
{
    // keepForCancel is false here, so unlike InsertLink no cancel handler is registered. The flag
    // is reported through run.defaultLinkStyleChanged.
    return RunLinkDialog(run.view, As<CLinkItem>(run.item), run.severalSelected, false, run.defaultLinkStyleChanged);
}

// Artistic texts and symbols: OK keeps the look as the next new one's.
template <class D, class T> int WithDefaults(PropertiesRun& run)
{
    D dlg(run.view.DialogParent());
    dlg.m_pItem = &As<T>(run.item);
    const int result = int(dlg.DoModal());
    // SaveDefaults runs only on OK, so a cancelled dialog leaves the next item's look as it was.
    if (result == IDOK)
        dlg.SaveDefaults();
    return result;
}

int ImageProperties(PropertiesRun& run)
{
    auto& image = As<CImageItem>(run.item);
    DImage dlg(run.view.DialogParent());
    dlg.m_pItem = &image;
    dlg.m_pDoc = run.view.GetProject();
    dlg.m_bExportJpeg = image.m_bJpegSource;
    const int result = int(dlg.DoModal());
    // The export flag is reported after both OK and Cancel. The dialog starts from the item's
    // m_bJpegSource.
    run.exportJpeg = dlg.m_bExportJpeg != 0;
    return result;
}

int HeadingProperties(PropertiesRun& run)
{
    auto& heading = As<CHeadingItem>(run.item);
    DHeading dlg(run.view.DialogParent());
    // The dialog gets copies of the text, the raw flag and the clamped level. The item is written
    // only after OK, once BeginEdit has run.
    dlg.m_text = heading.m_strText;
    dlg.m_bAllowTags = heading.m_bRawText;
    dlg.m_nLevel = std::clamp(heading.m_nLevel, 0, 5);
    const int result = int(dlg.DoModal());
    if (result != IDOK)
        return result;
    run.BeginEdit(); // a cancelled heading leaves no undo step at all
    heading.m_strText = dlg.m_text;
    heading.m_bRawText = dlg.m_bAllowTags;
    // The level is clamped on the way back as well, so 7 becomes 5.
    heading.m_nLevel = std::clamp(dlg.m_nLevel, 0, 5);
    if (CKJDoc* doc = run.view.GetProject())
        heading.SetSiteStyles(&doc->m_styles); // measured with its new level's style
    return result;
}

// The HTML box's code and the text colour its editor showed last (kept for the next).
int EditHtml(CEditorContext& view, CItem& item, const char* caption = "")
{
    CKJDoc* doc = view.GetProject();
    DHtml dlg(view.DialogParent());
    dlg.m_strCaption = caption;
    dlg.m_strCode = item.m_strText;
    // The editor's last text colour comes from the project's memory.
    dlg.m_crText = doc->HtmlEditorMemory().m_crLastHtmlText;
    const int result = int(dlg.DoModal());
    if (result == IDOK) {
        // On OK the whole memory is copied, its colour replaced, and the copy stored back.
        CHtmlEditorMemory memory = doc->HtmlEditorMemory();
        memory.m_crLastHtmlText = dlg.m_crText;
        doc->SetHtmlEditorMemory(memory);
        // The code reaches the item only on OK.
        item.m_strText = dlg.m_strCode;
    }
    return result;
}

int HtmlProperties(PropertiesRun& run) { return EditHtml(run.view, run.item); }

int ExternalWebsiteProperties(PropertiesRun& run)
{
    DExternalWebsite dlg(run.view.DialogParent());
    return RunOnFields(dlg, run.item, Field(&DExternalWebsite::m_strSource, &CItem::m_strText));
}

int LikeButtonProperties(PropertiesRun& run)
{
    DLikeButton dlg(run.view.DialogParent());
    return RunOnFields(dlg, As<CLikeButtonItem>(run.item), Field(&DLikeButton::m_strPage, &CLikeButtonItem::m_strPage),
                       Field(&DLikeButton::m_nStyle, &CLikeButtonItem::m_nColorScheme),
                       Field(&DLikeButton::m_nLayout, &CLikeButtonItem::m_nLayout));
}

int FacebookProperties(PropertiesRun& run)
{
    DFacebook dlg(run.view.DialogParent());
    return RunOnFields(dlg, As<CFacebookItem>(run.item), Field(&DFacebook::m_strChannel, &CFacebookItem::m_strPage),
                       Field(&DFacebook::m_bStream, &CFacebookItem::m_nStream),
                       Field(&DFacebook::m_bFaces, &CFacebookItem::m_nShowFaces),
                       Field(&DFacebook::m_nStyle, &CFacebookItem::m_nColorScheme),
                       Field(&DFacebook::m_crBorder, &CFacebookItem::m_crBorder));
}

// ---------------------------------------------------------------- insert steps

// The new item edited in its kind's properties step, as Item/Properties edits it.
template <int (*Properties)(PropertiesRun&)> bool InsertThrough(CEditorContext& view, CItem& item)
{
    // The run is built for the new item with an empty callable as its third member. Only an IDOK
    // result counts as inserted.
    PropertiesRun run{view, item, [] {}};
    return Properties(run) == IDOK;
}

bool InsertLink(CEditorContext& view, CItem& item)
{
    bool styleChanged = false;
    // The text stays unlocked, and keepForCancel is true, so cancelling the insert afterwards also
    // restores the site's link style.
    if (RunLinkDialog(view, As<CLinkItem>(item), false, true, styleChanged) != IDOK)
        return false;
    // A changed link style can alter every link shown, so a repaint is requested.
    if (styleChanged)
        view.RequestRepaint();
    return true;
}

// The inserts below preset the new item and then run the kind's properties step on it (a
// cancelled insert drops the item, presets and all).

// A new heading: an h1 titled "New Title", its text no markup.
bool InsertHeading(CEditorContext& view, CItem& item)
{
    auto& heading = As<CHeadingItem>(item);
    heading.m_strText = "New Title";
    // Level 0 is the first heading level, which ClassKindOf maps to CLASS_H1.
    heading.m_nLevel = 0;
    heading.m_bRawText = 0;
    return InsertThrough<HeadingProperties>(view, item);
}

bool InsertLikeButton(CEditorContext& view, CItem& item)
{
    auto& like = As<CLikeButtonItem>(item);
    // These presets are the dialog's starting values, since LikeButtonProperties copies them in.
    like.m_nLayout = 1;
    like.m_nColorScheme = 0;
    return InsertThrough<LikeButtonProperties>(view, item);
}

bool InsertFacebook(CEditorContext& view, CItem& item)
{
    As<CFacebookItem>(item).m_strPage = "Varnelo";
    return InsertThrough<FacebookProperties>(view, item);
}

// A new symbol is a glyph picked from a font's table.
bool InsertSymbol(CEditorContext& view, CItem& item)
{
    // The picker runs first, and Cancel returns false before the item is touched.
    DSymbolPicker dlg(view.DialogParent());
    if (dlg.DoModal() != IDOK)
        return false;
    auto& symbol = As<CSymbolItem>(item);
    symbol.m_nGlyph = dlg.Grid()->m_nChar;
    // The face array is zeroed, then filled with at most one fewer characters than it holds, so
    // its last element stays zero. With room for 8, a 10-character face keeps its first 7.
    std::memset(symbol.m_lf.lfFaceName, 0, sizeof symbol.m_lf.lfFaceName);
    std::memcpy(
        symbol.m_lf.lfFaceName, dlg.Grid()->m_strFace.GetString(),
        std::min<std::size_t>(sizeof symbol.m_lf.lfFaceName - 1, std::size_t(dlg.Grid()->m_strFace.GetLength())));
    return true;
}

bool InsertHtml(CEditorContext& view, CItem& item) { return EditHtml(view, item, "Insert HTML") == IDOK; }

bool InsertJavaScript(CEditorContext& view, CItem& item)
{
    return EditCode<DJavaScript>(view, item, "Insert JavaScript") == IDOK;
}

// A new PHP box starts from one of the snippets offered, then edited.
bool InsertPhp(CEditorContext& view, CItem& item)
{
    DInsertPhp choice(view.DialogParent());
    if (choice.DoModal() != IDOK)
        return false;
    // The chosen snippet becomes the item's text through FromUtf8, and the code dialog then edits
    // it. Cancelling that second dialog also cancels the insert.
    item.m_strText.FromUtf8(choice.m_strCode);
    return EditCode<DPhpCode>(view, item) == IDOK;
}

// Form/New Form: the Insert Form dialog's answers build the form; null on Cancel.
CItem* BuildNewForm(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    DInsertForm dlg(view.DialogParent());
    // Without a project the dialog is never shown, because the check short-circuits.
    if (!doc || dlg.DoModal() != IDOK)
        return nullptr;
    std::array<std::int32_t, 16> options{};
    if (dlg.m_options[0] == 1)
        options = dlg.m_options; // a blank form takes none of the (still stored) boxes
    // The project builds the form from the sixteen option values.
    return doc->BuildContactForm(options);
}

// ---------------------------------------------------------------- insert presets

CItem* FirstPage(CKJDoc& doc) { return doc.m_pages.empty() ? nullptr : doc.m_pages.front().get(); }

void Centre(CEditorContext& view, CItem& item) { view.CenterInContainer(&item); }

void Size(CItem& item, int w, int h)
{
    item.m_nWidth = w;
    item.m_nHeight = h;
}

// A code box of its own size: the width is written as the page's too, as a resize by
// hand writes it (an automatic width would shrink a placed box to its code in the browser).
void CodeBox(CItem& item)
{
    // Width mode 0 marks the width as set, as the comment above describes.
    Size(item, 300, 300);
    item.m_nWidthMode = 0;
}

// Text wider than the cap becomes the cap, fixed, and is laid out again.
void CapWidth(CItem& item, int cap)
{
    // A width of 1200 with a cap of 1000 becomes 1000, with width mode 0, and is measured again. A
    // width of 800 is left alone, mode included.
    if (item.m_nWidth > cap) {
        item.m_nWidth = cap;
        item.m_nWidthMode = 0;
        item.RecalcLayout();
    }
}

void SetPageLinks(CKJDoc& doc, CItemLink& link)
{
    // With no pages the link is left as it was.
    if (CItem* page = FirstPage(doc))
        link.SetPageLink(page->m_nSerial);
}

void MenuDefaults(CEditorContext& view, CItem& item)
{
    auto& menu = As<CMenuItem>(item);
    if (menu.m_pFill)
        menu.m_pFill->m_crColor = 0xC0C0C0;
    menu.m_borders[0].m_color = 0xCCCCCC;
    menu.m_borders[0].m_nWidth = 2;
    CKJDoc& doc = *view.GetProject();
    auto add = [&](auto& list, const char* caption, int number) {
        auto entry = std::make_unique<CMenuEntry>();
        // Captions are translated before being stored.
        entry->m_strCaption = Translate(caption).GetString();
        entry->m_nNumber = number;
        SetPageLinks(doc, entry->m_link);
        list.push_back(std::move(entry));
    };
    // The two top entries are numbered 0 and 1. The three drop entries below all take 1, the same
    // number as the second top entry, and every entry links to the first page.
    add(menu.m_topEntries, "Home", 0);
    add(menu.m_topEntries, "Submenu 1", 1);
    for (const char* caption : {"More Items Here", "Another Subitem", "Double click to edit"})
        add(menu.m_dropEntries, caption, 1);
}

void CategoriesDefaults(CEditorContext& view, CItem& item)
{
    auto& categories = As<CCategoriesItem>(item);
    // Five entries titled "Item 0" to "Item 4", each set as a page link after SetPageLinks has
    // pointed it at the first page.
    for (int i = 0; i < 5; ++i) {
        CItemLink* link = categories.AddEntry();
        SetPageLinks(*view.GetProject(), *link);
        link->m_nKind = kLinkPage;
        link->m_wstrTitle = CString::Formatted("Item %d", i).GetString();
    }
}

void ShapeTab(CEditorContext&, CItem& item)
{
    auto& shape = As<CShapeItem>(item);
    shape.m_nFrameShape = 6;
    // The render size and the item size are set together, to 300 by 80.
    shape.m_nRenderWidth = shape.m_nWidth = 300;
    shape.m_nRenderHeight = shape.m_nHeight = 80;
    shape.m_crFrame = 0xDEDEDE;
    shape.m_nFrameWidth = 4;
    shape.m_crSecond = 0xC0C0C0;
    shape.m_nFill = 1;
    shape.m_caption.m_strText = "Text";
}

void ShapeGradient(CEditorContext&, CItem& item)
{
    auto& shape = As<CShapeItem>(item);
    shape.m_crGradient = 0;
    shape.m_nFill = 3;
}

// The address and account id the user typed last are the next insert's presets.
constexpr const char* kDefaultEmail = "name@example.org";

void EmailBefore(CEditorContext&, CItem& item)
{
    item.m_strText = Translate("Contact me by email").GetString();
    // The address EmailAfter last wrote becomes this insert's preset, with kDefaultEmail when none
    // is stored.
    As<CEmailItem>(item).m_strAddress = GetProfileString("Current", "Email", kDefaultEmail);
}

void EmailAfter(CEditorContext& view, CItem& item)
{
    Centre(view, item);
    // Written after the insert step, so the address the user left in the dialog is remembered for
    // the next insert.
    WriteProfileString("Current", "Email", As<CEmailItem>(item).m_strAddress);
}

void PayPalBefore(CEditorContext&, CItem& item)
{
    // An empty account id is the preset when none has been stored.
    As<CPayPalItem>(item).m_strBusiness = GetProfileString("Current", "PayPalID", "");
}

void PayPalAfter(CEditorContext& view, CItem& item)
{
    // Mirrors EmailAfter: the account id left in the dialog is stored for the next insert.
    WriteProfileString("Current", "PayPalID", As<CPayPalItem>(item).m_strBusiness);
    Centre(view, item);
}

// The symbol's font and look: the face the picker chose, then the user's defaults for new
// symbols.
void SymbolFont(CEditorContext&, CItem& item)
{
    auto& symbol = As<CSymbolItem>(item);
    // Defaults first, then Render, then RecalcLayout, the same draw-then-measure order that
    // RenderImageDrawn keeps.
    ApplyNewItemDefaults(symbol);
    symbol.Render(0);
    symbol.RecalcLayout();
}

// The page now runs PHP: its file becomes ".php", and every link to it changes.
void PhpAfter(CEditorContext& view, CItem& item)
{
    Centre(view, item);
    CPage* page = view.CurrentPage();
    // A page already ending in ".php" returns here, so no second scope opens and the tree is left
    // alone.
    if (!page || page->m_strExtension == ".php")
        return;
    page->m_strExtension = ".php";
    CEditScope scope(*view.GetProject()); // joins the insert's change
    // The page is marked, and so is the whole site, because links to this page elsewhere change
    // with its extension.
    scope.Touch(page);
    scope.TouchSite();
    // The tree label is refreshed only when a frame, its site tree and a node for this page all
    // exist.
    if (CViewFrame* frame = view.GetFrameWnd(); frame && frame->GetSiteTree())
        if (QTreeWidgetItem* node = FindNode(frame->GetSiteTree(), page))
            node->setText(0, GetPageTreeLabel(page).ToQString());
}

constexpr unsigned kFlow = kStepFlow;
// kNamed is kFlow plus name cleaning, for the form fields.
constexpr unsigned kNamed = kStepFlow | kStepNameCleaned;
// kText is kFlow plus deletion when the text is left empty.
constexpr unsigned kText = kStepEmptyDeletes | kStepFlow;

std::vector<ItemKind> MakeItemKinds()
{
    // A step used for both inserting and editing is named once, so the same function runs in both
    // places.
    constexpr auto paragraph = &Lend<DEditText, CParagraphItem>;
    constexpr auto artistic = &WithDefaults<DArtisticText, CArtisticTextItem>;
    constexpr auto map = &Lend<DGoogleMap, CGoogleMapItem>;
    constexpr auto flash = &Lend<DFlash, CFlashItem>;
    constexpr auto marquee = &Lend<DMarquee, CMarqueeItem>;
    constexpr auto audio = &Lend<DAudioStream, CAudioStreamItem>;
    constexpr auto paypal = &Lend<DPayPal, CPayPalItem>;
    constexpr auto list = &Lend<DList, CListItem>;
    constexpr auto externalImage = &Lend<DExternalImage, CExternalImageItem>;
    // insert rows: command, name pattern, naming, element style, undo text, place, needs the
    // insert step, before, after, accept
    return {
        {.type = ITEM_GROUP,
         .undo = "Group Properties",
         .properties = Lend<DDiv, CGroupItem>,
         .inserts = {{.id = ID_INSERT_GROUP,
                      .pattern = "Div%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Div",
                      .dialog = false,
                      .before = [](CEditorContext&, CItem& i) { Size(i, 200, 200); }},
                     {.id = ID_INSERT_SCROLLAREA,
                      .pattern = "Scroll%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Scroll",
                      .dialog = false,
                      .before =
                          [](CEditorContext&, CItem& i) {
                              Size(i, 200, 200);
                              // The scroll area is the div preset plus an m_nOverflow of 2.
                              As<CGroupItem>(i).m_nOverflow = 2;
                          }}}},
        {.type = ITEM_PARAGRAPH,
         .undo = "Paragraph Properties",
         .steps = kText,
         .traits = kKindTextStyle | kKindTextAlign,
         .insert = InsertThrough<paragraph>,
         .properties = paragraph,
         .inserts = {{.id = ID_INSERT_PARAGRAPH,
                      .undo = "Insert Text Paragraph",
                      .before = [](CEditorContext&, CItem& i) { i.RecalcLayout(); },
                      .after =
                          [](CEditorContext& v, CItem&) {
                              // After a paragraph insert the selection's area is invalidated and
                              // then cleared.
                              v.InvalidateSelection();
                              v.DeselectAll();
                          }}}},
        {.type = ITEM_INPUT_FIELD,
         .undo = "Input Properties",
         .steps = kNamed,
         .traits = kKindTextStyle | kKindTextAlign,
         .properties = InputFieldProperties,
         .inserts = {{.id = ID_FORM_INPUT,
                      .pattern = "Input%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_INPUT_TEXT,
                      .undo = "Insert Input",
                      .dialog = false,
                      .before = [](CEditorContext&, CItem& i) { i.m_nWidth = 145; }}}},
        {.type = ITEM_LIST_CONTROL,
         .undo = "Combo Properties",
         .steps = kNamed,
         .traits = kKindTextStyle,
         .properties = Runner<item_dialogs::ListField>,
         .inserts = {{.id = ID_FORM_LIST,
                      .pattern = "List%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_SELECT,
                      .undo = "Insert Combo",
                      .dialog = false,
                      .before =
                          [](CEditorContext&, CItem& i) {
                              i.m_nWidth = 160;
                              // The combo takes 4 rows and three lines of text. The dropdown below
                              // sets no row count and keeps whatever the new item holds.
                              As<CListControlItem>(i).m_nRows = 4;
                              i.m_strText = "Item 1\r\nItem 2\r\nItem 3";
                          }},
                     {.id = ID_FORM_DROPDOWN,
                      .pattern = "List%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_SELECT,
                      .undo = "Insert Combo",
                      .dialog = false,
                      .before =
                          [](CEditorContext&, CItem& i) {
                              i.m_nWidth = 200;
                              // Each dropdown line holds a text, "=", and a value.
                              i.m_strText = "Item 1=1\r\nItem 2=2\r\nItem 3=3";
                          }}}},
        {.type = ITEM_SUBMIT_BUTTON,
         .undo = "Button Properties",
         .steps = kNamed,
         .traits = kKindTextStyle | kKindTextAlign,
         .properties = Runner<item_dialogs::FormButton>,
         .inserts = {{.id = ID_FORM_SUBMIT,
                      .pattern = "Button%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_INPUT_SUBMIT,
                      .undo = "Insert Button",
                      .dialog = false,
                      .before =
                          [](CEditorContext&, CItem& i) {
                              // The submit button's size and caption are set before it is placed,
                              // and the after step centres it.
                              Size(i, 100, 30);
                              i.m_strText = "OK";
                          },
                      .after = Centre},
                     {.id = ID_FORM_FILE_CHOOSER,
                      .pattern = "FileChooser%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_INPUT_SUBMIT,
                      .undo = "Insert File Chooser",
                      .dialog = false,
                      .before =
                          [](CEditorContext&, CItem& i) {
                              // Kinds 2 here and 3 below are the indexes that ClassKindOf maps to
                              // CLASS_INPUT_FILE and CLASS_INPUT_COLOR.
                              As<CSubmitButtonItem>(i).m_nButtonKind = 2;
                              Size(i, 160, 30);
                          },
                      .after = Centre},
                     {.id = ID_FORM_COLOR_PICKER,
                      .pattern = "Color%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_INPUT_SUBMIT,
                      .undo = "Insert Color Picker",
                      .dialog = false,
                      .before =
                          [](CEditorContext&, CItem& i) {
                              As<CSubmitButtonItem>(i).m_nButtonKind = 3;
                              Size(i, 60, 30);
                          },
                      .after = Centre}}},
        {.type = ITEM_TEXT_AREA,
         .undo = "Text Area Properties",
         .steps = kNamed,
         .traits = kKindTextStyle | kKindTextAlign,
         .properties = Runner<item_dialogs::TextAreaField>,
         .inserts = {{.id = ID_FORM_TEXTAREA,
                      .pattern = "TextArea%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_TEXTAREA,
                      .undo = "Insert Text Area",
                      .dialog = false}}},
        {.type = ITEM_CHECK_BOX,
         .undo = "Checkbox Properties",
         .steps = kNamed,
         .traits = kKindTextStyle,
         .properties = Runner<item_dialogs::CheckBox>,
         .inserts = {{.id = ID_FORM_CHECKBOX,
                      .pattern = "Check%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Checkbox",
                      .dialog = false}}},
        {.type = ITEM_RADIO_CHOICE,
         .undo = "Radio Button Properties",
         .steps = kNamed,
         .traits = kKindTextStyle,
         .properties = Runner<item_dialogs::RadioChoice>,
         .inserts = {{.id = ID_FORM_RADIO,
                      .pattern = "Radio%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Radio Button",
                      .dialog = false,
                      .before = [](CEditorContext&,
                                   CItem& i) { i.m_strText = "Item1=val1\r\nItem2=val2\r\nItem3=val3"; }}}},
        {.type = ITEM_LINK,
         .undo = "Link Properties",
         .steps = kText | kStepCopyLook,
         .traits = kKindTextStyle | kKindTextAlign | kKindBullet | kKindOverColor | kKindLinkStyled,
         .insert = InsertLink,
         .properties = LinkProperties,
         .inserts = {{.id = ID_INSERT_LINK,
                      .undo = "Insert Text Link",
                      .before = [](CEditorContext&,
                                   CItem& i) { i.m_strText = Translate("Put your link here").GetString(); },
                      .accept = [](CEditorContext&, CItem& i) { return !i.m_strText.IsEmpty(); }}}},
        {.type = ITEM_ARTISTIC_TEXT,
         .undo = "Artistic Text Properties",
         .steps = kText | kStepPicture | kStepCopyLook,
         .traits = kKindTextStyle | kKindFontPicture | kKindColorPicture | kKindFramePicture | kKindEffects
             | kKindPictureBox | kKindConvertible | kKindMergeable | kKindOverColor | kKindOverShift
             | kKindKeepsProportions,
         .insert = InsertThrough<artistic>,
         .properties = artistic,
         .inserts = {{.id = ID_INSERT_ARTISTIC,
                      .pattern = "Artistic%d",
                      .nameAt = kNameAfter,
                      .undo = "Insert Artistic Text",
                      .before = [](CEditorContext&, CItem& i) { i.m_strText = "Artistic Text"; }}}},
        {.type = ITEM_PREFORMATTED_TEXT,
         .undo = "Preformatted Text Properties",
         .steps = kText,
         .traits = kKindTextStyle | kKindTextAlign,
         .insert = InsertThrough<Runner<item_dialogs::PreformattedText>>,
         .properties = Runner<item_dialogs::PreformattedText>,
         .inserts = {{.id = ID_INSERT_PREFORMATTED, .element = STYLE_PRE, .undo = "Insert Preformatted Text"}}},
        {.type = ITEM_IMAGE,
         .undo = "Image Properties",
         .steps = kStepPicture,
         .traits = kKindEffects | kKindPictureBox | kKindMergeable | kKindOverColor | kKindKeepsProportions | kKindPhoto
             | kKindPictureEntries,
         .commandId = ID_INSERT_IMAGE,
         .properties = ImageProperties},
        {.type = ITEM_TEXT,
         .undo = "Text Properties",
         .steps = kText,
         .traits = kKindTextStyle | kKindTextAlign | kKindBullet,
         .insert = InsertThrough<Runner<item_dialogs::Text>>,
         .properties = Runner<item_dialogs::Text>,
         .inserts = {{.id = ID_INSERT_TEXT,
                      .pattern = "Text%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Span",
                      .before = [](CEditorContext&, CItem& i) { i.m_strText = "Text"; },
                      .after =
                          [](CEditorContext& v, CItem& i) {
                              // A new span wider than 1000 is capped, then centred, after its
                              // insert step.
                              CapWidth(i, 1000);
                              Centre(v, i);
                          }}}},
        {.type = ITEM_HEADING,
         .undo = "Heading Properties",
         .steps = kText | kStepLateSnapshot,
         .traits = kKindTextStyle | kKindTextAlign,
         .insert = InsertHeading,
         .properties = HeadingProperties,
         .inserts = {{.id = ID_INSERT_HEADING,
                      .undo = "Insert Heading",
                      .after =
                          [](CEditorContext& v, CItem& i) {
                              auto& heading = As<CHeadingItem>(i);
                              // The heading takes the site style for its HTML level and is
                              // measured again before the cap. The cap is half the container's
                              // width, so a 960-wide container gives 480.
                              heading.m_pBaseStyle =
                                  &v.GetProject()->m_styles.m_styles[STYLE_H1 + heading.GetHtmlLevel()];
                              heading.RecalcLayout();
                              CapWidth(i, v.CurrentContainer()->m_nWidth / 2);
                              Centre(v, i);
                          }}}},
        {.type = ITEM_IMAGE_BUTTON,
         .undo = "Image Button Properties",
         .steps = kStepPicture | kFlow | kStepCopyLook,
         .traits = kKindTextStyle | kKindFontPicture | kKindColorPicture | kKindFramePicture | kKindEffects
             | kKindPictureBox | kKindConvertible | kKindMergeable | kKindOverColor,
         .commandId = ID_INSERT_BUTTON,
         .properties = Lend<DImageButton, CImageButtonItem>},
        {.type = ITEM_FORM,
         .undo = "Form Properties",
         .steps = kFlow,
         .commandId = ID_FORM_NEW,
         .build = BuildNewForm,
         .properties = Runner<item_dialogs::Form>},
        {.type = ITEM_YOUTUBE,
         .undo = "YouTube Properties",
         .steps = kFlow,
         .insert = InsertThrough<Runner<item_dialogs::YouTube>>,
         .properties = Runner<item_dialogs::YouTube>,
         .inserts =
             {{.id = ID_INSERT_YOUTUBE, .pattern = "YouTube%d", .nameAt = kNameAfter, .undo = "Insert YouTube"}}},
        {.type = ITEM_GOOGLE_MAP,
         .undo = "Google Map Properties",
         .steps = kFlow,
         .insert = InsertThrough<map>,
         .properties = map,
         .inserts = {{.id = ID_INSERT_GOOGLE_MAP,
                      .pattern = "Map%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Map",
                      .before = [](CEditorContext&, CItem& i) { As<CGoogleMapItem>(i).SetDefaultCentre(); }}}},
        {.type = ITEM_VIDEO_STREAM,
         .undo = "Video Properties",
         .steps = kFlow,
         .insert = InsertThrough<Runner<item_dialogs::VideoStream>>,
         .properties = Runner<item_dialogs::VideoStream>,
         .inserts = {{.id = ID_INSERT_VIDEO, .pattern = "Video%d", .nameAt = kNameAfter, .undo = "Insert Video"}}},
        {.type = ITEM_SHAPE,
         .undo = "Shape Properties",
         .steps = kStepPicture | kFlow,
         .traits = kKindTextStyle | kKindFontPicture | kKindColorPicture | kKindFramePicture | kKindEffects
             | kKindPictureBox | kKindConvertible | kKindMergeable | kKindOverColor | kKindOverShift,
         .insert = InsertThrough<Runner<item_dialogs::Shape>>,
         .properties = Runner<item_dialogs::Shape>,
         .inserts = {{.id = ID_INSERT_SHAPE, .undo = "Insert Shape"},
                     {.id = ID_INSERT_TAB, .undo = "Insert Shape", .before = ShapeTab},
                     {.id = ID_INSERT_GRADIENT, .undo = "Insert Shape", .before = ShapeGradient}}},
        {.type = ITEM_FLASH,
         .undo = "Flash Properties",
         .steps = kFlow,
         .insert = InsertThrough<flash>,
         .properties = flash,
         .inserts = {{.id = ID_INSERT_FLASH,
                      .pattern = "Flash%d",
                      .nameAt = kNameAfter,
                      .undo = "Insert Flash",
                      .before =
                          [](CEditorContext&, CItem& i) {
                              // The Flash box starts at 500 by 300 with a sample movie as its
                              // source.
                              Size(i, 500, 300);
                              // The sample source is only a preset; the Flash dialog opens on it.
                              i.m_strThirdName = "https://media.example.org/samples/movie.swf";
                          }}}},
        {.type = ITEM_MARQUEE,
         .undo = "Marquee Properties",
         .steps = kFlow,
         .traits = kKindTextStyle | kKindTextAlign,
         .insert = InsertThrough<marquee>,
         .properties = marquee,
         .inserts = {{.id = ID_INSERT_MARQUEE,
                      .undo = "Insert Marquee",
                      .before = [](CEditorContext&, CItem& i) { i.m_strText = "Insert Marquee Text Here"; },
                      .after = Centre}}},
        {.type = ITEM_PHP,
         .undo = "PHP Properties",
         .steps = kFlow,
         .traits = kKindTextStyle,
         .insert = InsertPhp,
         .properties = CodeCopy<DPhpCode>,
         .inserts = {{.id = ID_INSERT_PHP,
                      .undo = "Insert PHP",
                      .before = [](CEditorContext&, CItem& i) { CodeBox(i); },
                      .after = PhpAfter}}},
        {.type = ITEM_GALLERY,
         .undo = "Gallery Properties",
         .commandId = ID_INSERT_GALLERY,
         .properties = Runner<item_dialogs::Gallery>},
        {.type = ITEM_IMAGE_CLONE,
         .undo = "Clone Properties",
         .traits = kKindPictureEntries,
         .properties = Lend<DImageClone, CImageCloneItem>},
        {.type = ITEM_AUDIO_STREAM,
         .undo = "Audio Properties",
         .insert = InsertThrough<audio>,
         .properties = audio,
         .inserts = {{.id = ID_INSERT_AUDIO,
                      .pattern = "Audio%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Audio",
                      .before = [](CEditorContext&,
                                   CItem& i) { i.m_strThirdName = "https://media.example.org/samples/sound.mp3"; }}}},
        {.type = ITEM_GIF,
         .undo = "Image Properties",
         .steps = kStepPicture,
         .traits = kKindPictureBox | kKindKeepsProportions | kKindPhoto | kKindPictureEntries,
         .properties = ImageProperties},
        {.type = ITEM_MENU,
         .undo = "Menu Properties",
         .steps = kFlow,
         .traits = kKindLinkStyled,
         .properties = Runner<item_dialogs::Menu>,
         .inserts = {{.id = ID_INSERT_MENU,
                      .pattern = "Menu%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Menu",
                      .dialog = false,
                      .before = MenuDefaults,
                      .after = Centre}}},
        {.type = ITEM_EMAIL,
         .undo = "Email Properties",
         .steps = kFlow,
         .traits = kKindTextStyle,
         .insert = InsertThrough<Runner<item_dialogs::Email>>,
         .properties = Runner<item_dialogs::Email>,
         .inserts = {{.id = ID_INSERT_EMAIL, .undo = "Insert Email", .before = EmailBefore, .after = EmailAfter}}},
        // the button picture is drawn from the dialog's values: sent again like the others
        {.type = ITEM_PAYPAL,
         .undo = "PayPal Properties",
         .steps = kStepPicture | kFlow,
         .insert = InsertThrough<paypal>,
         .properties = paypal,
         .inserts = {{.id = ID_INSERT_PAYPAL, .undo = "Insert PayPal", .before = PayPalBefore, .after = PayPalAfter}}},
        {.type = ITEM_DATE_PICKER,
         .undo = "Date Picker Properties",
         .steps = kNamed,
         .properties = Runner<item_dialogs::DatePicker>,
         .inserts = {{.id = ID_FORM_DATE_PICKER,
                      .pattern = "Date%d",
                      .nameAt = kNameBefore,
                      .element = STYLE_SELECT,
                      .undo = "Insert Date Picker",
                      .dialog = false,
                      .before =
                          [](CEditorContext&, CItem& i) {
                              // A date picker is preset through the list-control type with 0 rows
                              // and a width of 160.
                              i.m_nWidth = 160;
                              As<CListControlItem>(i).m_nRows = 0;
                          }}}},
        {.type = ITEM_LIST,
         .undo = "List Properties",
         .steps = kFlow,
         .traits = kKindTextStyle | kKindBullet,
         .insert = InsertThrough<list>,
         .properties = list,
         .inserts = {{.id = ID_INSERT_LIST,
                      .undo = "Insert List",
                      .before =
                          [](CEditorContext&, CItem& i) {
                              // The list is preset as positioned at 100,100 and measured before
                              // its dialog. The after step then centres it.
                              i.m_strText = "Item 1\r\nItem 2\r\nItem 3\r\nItem 4\r\nItem 5";
                              i.m_nWidth = 500;
                              i.m_nX = i.m_nY = 100;
                              i.m_bPositioned = 1;
                              i.RecalcLayout();
                          },
                      .after = Centre}}},
        {.type = ITEM_TABLE,
         .undo = "Table Properties",
         .steps = kFlow,
         .traits = kKindTextStyle,
         .commandId = ID_INSERT_TABLE,
         .properties = Runner<item_dialogs::Table>},
        {.type = ITEM_HTML,
         .undo = "HTML Properties",
         .steps = kFlow,
         .insert = InsertHtml,
         .properties = HtmlProperties,
         .inserts = {{.id = ID_INSERT_HTML,
                      .undo = "Insert HTML",
                      .before = [](CEditorContext&, CItem& i) { CodeBox(i); },
                      .after = Centre}}},
        {.type = ITEM_EXTERNAL_WEBSITE,
         .undo = "External Website Properties",
         .steps = kFlow,
         .insert = InsertThrough<ExternalWebsiteProperties>,
         .properties = ExternalWebsiteProperties,
         .inserts = {{.id = ID_INSERT_EXTERNAL_WEBSITE,
                      .undo = "Insert External Website",
                      .before =
                          [](CEditorContext&, CItem& i) {
                              // The external site box starts at 800 by 500 with a sample address,
                              // then is centred.
                              Size(i, 800, 500);
                              i.m_strText = "https://www.example.org/";
                          },
                      .after = Centre}}},
        {.type = ITEM_SYMBOL,
         .undo = "Symbol Properties",
         .steps = kStepPicture | kFlow | kStepCopyLook,
         .traits =
             kKindColorPicture | kKindEffects | kKindPictureBox | kKindConvertible | kKindOverColor | kKindOverShift,
         .insert = InsertSymbol,
         .properties = WithDefaults<DSymbol, CSymbolItem>,
         .inserts = {{.id = ID_INSERT_SYMBOL, .undo = "Insert Symbol", .place = false, .after = SymbolFont}}},
        {.type = ITEM_JAVASCRIPT,
         .undo = "JavaScript Properties",
         .steps = kFlow,
         .insert = InsertJavaScript,
         .properties = CodeCopy<DJavaScript>,
         .inserts = {{.id = ID_INSERT_JAVASCRIPT,
                      .undo = "Insert JavaScript",
                      .before = [](CEditorContext&, CItem& i) { CodeBox(i); },
                      .after = Centre}}},
        {.type = ITEM_SLIDER,
         .undo = "Slider Properties",
         .commandId = ID_INSERT_SLIDER,
         .properties = Runner<item_dialogs::Slider>},
        {.type = ITEM_LIKE_BUTTON,
         .undo = "Like Properties",
         .traits = kKindNoItemMenu,
         .insert = InsertLikeButton,
         .properties = LikeButtonProperties,
         .inserts =
             {{.id = ID_INSERT_LIKE_BUTTON, .pattern = "Like%d", .nameAt = kNameAfter, .undo = "Insert Like Button"}}},
        {.type = ITEM_FACEBOOK,
         .undo = "Facebook Properties",
         .traits = kKindNoItemMenu,
         .insert = InsertFacebook,
         .properties = FacebookProperties,
         .inserts =
             {{.id = ID_INSERT_FACEBOOK, .pattern = "Facebook%d", .nameAt = kNameAfter, .undo = "Insert Facebook"}}},
        {.type = ITEM_EXTERNAL_IMAGE,
         .undo = "External Image Properties",
         .traits = kKindNoItemMenu,
         .insert = InsertThrough<externalImage>,
         .properties = externalImage,
         .inserts = {{.id = ID_INSERT_EXTERNAL_IMAGE,
                      .pattern = "Img%d",
                      .nameAt = kNameAfter,
                      .undo = "Insert External Image"}}},
        {.type = ITEM_CATEGORIES,
         .undo = "Categories Properties",
         .traits = kKindTextStyle | kKindBullet | kKindNoItemMenu,
         .properties = Lend<DCategories, CCategoriesItem>,
         .inserts = {{.id = ID_INSERT_CATEGORIES,
                      .pattern = "Categories%d",
                      .nameAt = kNameBefore,
                      .undo = "Insert Categories",
                      .dialog = false,
                      .before = CategoriesDefaults}}},
    };
}

} // namespace

void ApplyLinkStyleChange(CKJDoc& doc)
{
    // A scope on the whole document marks the site and the stylesheet. ApplyPageWidth then lays
    // every page out with the new style.
    CEditScope site(doc);
    site.TouchSite();
    site.TouchStylesheet();
    doc.ApplyPageWidth();
}

std::vector<ItemKind>& ItemKinds()
{
    // Built on the first call only. Every caller gets the same vector, so a replaced row step is
    // seen by all later callers.
    static std::vector<ItemKind> kinds = MakeItemKinds();
    return kinds;
}

bool KindHas(int type, unsigned traits)
{
    // Asked per selected item by the update handlers: one lookup table, made once (the rows'
    // traits never change; tests replace only their dialog steps).
    static const std::array<unsigned, 64> table = [] {
        // Rows with a type outside 1..63 are left out, and a type with no row keeps traits 0.
        std::array<unsigned, 64> t{};
        for (const ItemKind& kind : ItemKinds())
            if (kind.type > 0 && kind.type < int(t.size()))
                t[std::size_t(kind.type)] = kind.traits;
        return t;
    }();
    // Every requested bit must be present. For a paragraph, kKindTextStyle | kKindTextAlign is
    // true, while kKindTextStyle | kKindBullet is false. Type 0 or 64 and above is always false,
    // and traits 0 is true for any type from 1 to 63.
    return type > 0 && type < int(table.size()) && (table[std::size_t(type)] & traits) == traits;
}

ItemKind* FindItemKind(int type)
{
    // A linear scan that returns the first row with that type, as a pointer into the shared
    // vector, or null when no row has it.
    for (ItemKind& kind : ItemKinds())
        if (kind.type == type)
            return &kind;
    return nullptr;
}
