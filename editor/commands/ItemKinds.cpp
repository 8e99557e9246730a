// The table of item kinds with each kind's dialog steps: Item/Properties lends a dialog the
// item (the edit scope restores it on Cancel) or fills it with copies that go back on OK;
// most inserts run the same step on the new item, a few have a dialog of their own.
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
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/AudioStreamItem.h"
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
#include "model/items/SymbolItem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

template <class T> T& As(CItem& item) { return static_cast<T&>(item); }

// ---------------------------------------------------------------- properties steps

// A dialog lent the item (and the document when it takes one).
template <class D, class T> int Lend(PropertiesRun& run)
{
    D dlg(run.view.DialogParent());
    dlg.m_pItem = &As<T>(run.item);
    if constexpr (requires { dlg.m_pDoc; })
        dlg.m_pDoc = run.view.GetProject();
    return int(dlg.DoModal());
}

// A code dialog on a copy of the item's text, under its own caption unless one is given.
template <class D> int EditCode(CEditorContext& view, CItem& item, const char* caption = "")
{
    D dlg(view.DialogParent());
    dlg.m_strCaption = caption;
    return RunOnFields(dlg, item, Field(&D::m_strCode, &CItem::m_strText));
}

template <class D> int CodeCopy(PropertiesRun& run) { return EditCode<D>(run.view, run.item); }

// Galleries, tables, sliders, menus, forms, form fields and the small items: one runner
// knows their dialogs; names must be unique within the page shown.
int Runner(PropertiesRun& run)
{
    return RunItemPropertiesDialog(run.item, run.view.GetProject(), run.view.CurrentPage(), run.view.DialogParent());
}

int InputFieldProperties(PropertiesRun& run)
{
    DInputField dlg(run.view.DialogParent());
    dlg.m_pItem = &As<CInputFieldItem>(run.item);
    dlg.m_pDoc = run.view.GetProject();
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
    auto laidOut = std::make_shared<bool>(false);
    if (keepForCancel && doc)
        doc->OnEditCancel([doc, laidOut, saved = doc->m_styles.m_link] {
            doc->m_styles.m_link = saved;
            if (*laidOut)
                doc->ApplyPageWidth();
        });
    const int result = int(dlg.DoModal());
    styleChanged = result == IDOK && dlg.m_bDefaultStyleChanged && doc;
    if (styleChanged) {
        *laidOut = true;
        ApplyLinkStyleChange(*doc);
    }
    return result;
}

// Several links selected: the text stays each one's own, the look goes to all.
int LinkProperties(PropertiesRun& run)
{
    return RunLinkDialog(run.view, As<CLinkItem>(run.item), run.severalSelected, false, run.defaultLinkStyleChanged);
}

// Artistic texts and symbols: OK keeps the look as the next new one's.
template <class D, class T> int WithDefaults(PropertiesRun& run)
{
    D dlg(run.view.DialogParent());
    dlg.m_pItem = &As<T>(run.item);
    const int result = int(dlg.DoModal());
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
    run.exportJpeg = dlg.m_bExportJpeg != 0;
    return result;
}

int HeadingProperties(PropertiesRun& run)
{
    auto& heading = As<CHeadingItem>(run.item);
    DHeading dlg(run.view.DialogParent());
    dlg.m_text = heading.m_strText;
    dlg.m_bAllowTags = heading.m_bRawText;
    dlg.m_nLevel = std::clamp(heading.m_nLevel, 0, 5);
    const int result = int(dlg.DoModal());
    if (result != IDOK)
        return result;
    run.BeginEdit(); // a cancelled heading leaves no undo step at all
    heading.m_strText = dlg.m_text;
    heading.m_bRawText = dlg.m_bAllowTags;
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
    dlg.m_crText = doc->m_crLastHtmlText;
    const int result = int(dlg.DoModal());
    if (result == IDOK) {
        doc->m_crLastHtmlText = dlg.m_crText;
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
    PropertiesRun run{view, item, [] {}};
    return Properties(run) == IDOK;
}

bool InsertLink(CEditorContext& view, CItem& item)
{
    bool styleChanged = false;
    if (RunLinkDialog(view, As<CLinkItem>(item), false, true, styleChanged) != IDOK)
        return false;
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
    heading.m_nLevel = 0;
    heading.m_bRawText = 0;
    return InsertThrough<HeadingProperties>(view, item);
}

bool InsertLikeButton(CEditorContext& view, CItem& item)
{
    auto& like = As<CLikeButtonItem>(item);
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
    DSymbolPicker dlg(view.DialogParent());
    if (dlg.DoModal() != IDOK)
        return false;
    auto& symbol = As<CSymbolItem>(item);
    symbol.m_nGlyph = dlg.Grid()->m_nChar;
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
    item.m_strText.FromUtf8(choice.m_strCode);
    return EditCode<DPhpCode>(view, item) == IDOK;
}

// Form/New Form: the Insert Form dialog's answers build the form; null on Cancel.
CItem* BuildNewForm(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    DInsertForm dlg(view.DialogParent());
    if (!doc || dlg.DoModal() != IDOK)
        return nullptr;
    std::array<std::int32_t, 16> options{};
    if (dlg.m_options[0] == 1)
        options = dlg.m_options; // a blank form takes none of the (still stored) boxes
    return doc->BuildContactForm(options);
}

constexpr unsigned kFlow = kStepFlow;
constexpr unsigned kNamed = kStepFlow | kStepNameCleaned;
constexpr unsigned kText = kStepEmptyDeletes | kStepFlow;

std::vector<ItemKind> MakeItemKinds()
{
    constexpr auto paragraph = &Lend<DEditText, CParagraphItem>;
    constexpr auto artistic = &WithDefaults<DArtisticText, CArtisticTextItem>;
    constexpr auto map = &Lend<DGoogleMap, CGoogleMapItem>;
    constexpr auto flash = &Lend<DFlash, CFlashItem>;
    constexpr auto marquee = &Lend<DMarquee, CMarqueeItem>;
    constexpr auto audio = &Lend<DAudioStream, CAudioStreamItem>;
    constexpr auto paypal = &Lend<DPayPal, CPayPalItem>;
    constexpr auto list = &Lend<DList, CListItem>;
    constexpr auto externalImage = &Lend<DExternalImage, CExternalImageItem>;
    // type, undo text, steps after OK, insert command, insert step, builder, properties step
    return {
        {ITEM_GROUP, "Group Properties", 0, ID_INSERT_GROUP, {}, {}, Lend<DDiv, CGroupItem>},
        {ITEM_PARAGRAPH, "Paragraph Properties", kText, ID_INSERT_PARAGRAPH, InsertThrough<paragraph>, {}, paragraph},
        {ITEM_INPUT_FIELD, "Input Properties", kNamed, ID_FORM_INPUT, {}, {}, InputFieldProperties},
        {ITEM_LIST_CONTROL, "Combo Properties", kNamed, ID_FORM_LIST, {}, {}, Runner},
        {ITEM_SUBMIT_BUTTON, "Button Properties", kNamed, ID_FORM_SUBMIT, {}, {}, Runner},
        {ITEM_TEXT_AREA, "Text Area Properties", kNamed, ID_FORM_TEXTAREA, {}, {}, Runner},
        {ITEM_CHECK_BOX, "Checkbox Properties", kNamed, ID_FORM_CHECKBOX, {}, {}, Runner},
        {ITEM_RADIO_CHOICE, "Radio Button Properties", kNamed, ID_FORM_RADIO, {}, {}, Runner},
        {ITEM_LINK, "Link Properties", kText | kStepCopyLook, ID_INSERT_LINK, InsertLink, {}, LinkProperties},
        {ITEM_ARTISTIC_TEXT,
         "Artistic Text Properties",
         kText | kStepPicture | kStepCopyLook,
         ID_INSERT_ARTISTIC,
         InsertThrough<artistic>,
         {},
         artistic},
        {ITEM_PREFORMATTED_TEXT,
         "Preformatted Text Properties",
         kText,
         ID_INSERT_PREFORMATTED,
         InsertThrough<Runner>,
         {},
         Runner},
        {ITEM_IMAGE, "Image Properties", kStepPicture, ID_INSERT_IMAGE, {}, {}, ImageProperties},
        {ITEM_TEXT, "Text Properties", kText, ID_INSERT_TEXT, InsertThrough<Runner>, {}, Runner},
        {ITEM_HEADING,
         "Heading Properties",
         kText | kStepLateSnapshot,
         ID_INSERT_HEADING,
         InsertHeading,
         {},
         HeadingProperties},
        {ITEM_IMAGE_BUTTON,
         "Image Button Properties",
         kStepPicture | kFlow | kStepCopyLook,
         ID_INSERT_BUTTON,
         {},
         {},
         Lend<DImageButton, CImageButtonItem>},
        {ITEM_FORM, "Form Properties", kFlow, ID_FORM_NEW, {}, BuildNewForm, Runner},
        {ITEM_YOUTUBE, "YouTube Properties", kFlow, ID_INSERT_YOUTUBE, InsertThrough<Runner>, {}, Runner},
        {ITEM_GOOGLE_MAP, "Google Map Properties", kFlow, ID_INSERT_GOOGLE_MAP, InsertThrough<map>, {}, map},
        {ITEM_VIDEO_STREAM, "Video Properties", kFlow, ID_INSERT_VIDEO, InsertThrough<Runner>, {}, Runner},
        {ITEM_SHAPE, "Shape Properties", kStepPicture | kFlow, ID_INSERT_SHAPE, InsertThrough<Runner>, {}, Runner},
        {ITEM_FLASH, "Flash Properties", kFlow, ID_INSERT_FLASH, InsertThrough<flash>, {}, flash},
        {ITEM_MARQUEE, "Marquee Properties", kFlow, ID_INSERT_MARQUEE, InsertThrough<marquee>, {}, marquee},
        {ITEM_PHP, "PHP Properties", kFlow, ID_INSERT_PHP, InsertPhp, {}, CodeCopy<DPhpCode>},
        {ITEM_GALLERY, "Gallery Properties", 0, ID_INSERT_GALLERY, {}, {}, Runner},
        {ITEM_IMAGE_CLONE, "Clone Properties", 0, 0, {}, {}, Lend<DImageClone, CImageCloneItem>},
        {ITEM_AUDIO_STREAM, "Audio Properties", 0, ID_INSERT_AUDIO, InsertThrough<audio>, {}, audio},
        {ITEM_GIF, "Image Properties", kStepPicture, 0, {}, {}, ImageProperties},
        {ITEM_MENU, "Menu Properties", kFlow, ID_INSERT_MENU, {}, {}, Runner},
        {ITEM_EMAIL, "Email Properties", kFlow, ID_INSERT_EMAIL, InsertThrough<Runner>, {}, Runner},
        // the button picture is drawn from the dialog's values: sent again like the others
        {ITEM_PAYPAL, "PayPal Properties", kStepPicture | kFlow, ID_INSERT_PAYPAL, InsertThrough<paypal>, {}, paypal},
        {ITEM_DATE_PICKER, "Date Picker Properties", kNamed, ID_FORM_DATE_PICKER, {}, {}, Runner},
        {ITEM_LIST, "List Properties", kFlow, ID_INSERT_LIST, InsertThrough<list>, {}, list},
        {ITEM_TABLE, "Table Properties", kFlow, ID_INSERT_TABLE, {}, {}, Runner},
        {ITEM_HTML, "HTML Properties", kFlow, ID_INSERT_HTML, InsertHtml, {}, HtmlProperties},
        {ITEM_EXTERNAL_WEBSITE,
         "External Website Properties",
         kFlow,
         ID_INSERT_EXTERNAL_WEBSITE,
         InsertThrough<ExternalWebsiteProperties>,
         {},
         ExternalWebsiteProperties},
        {ITEM_SYMBOL,
         "Symbol Properties",
         kStepPicture | kFlow | kStepCopyLook,
         ID_INSERT_SYMBOL,
         InsertSymbol,
         {},
         WithDefaults<DSymbol, CSymbolItem>},
        {ITEM_JAVASCRIPT,
         "JavaScript Properties",
         kFlow,
         ID_INSERT_JAVASCRIPT,
         InsertJavaScript,
         {},
         CodeCopy<DJavaScript>},
        {ITEM_SLIDER, "Slider Properties", 0, ID_INSERT_SLIDER, {}, {}, Runner},
        {ITEM_LIKE_BUTTON, "Like Properties", 0, ID_INSERT_LIKE_BUTTON, InsertLikeButton, {}, LikeButtonProperties},
        {ITEM_FACEBOOK, "Facebook Properties", 0, ID_INSERT_FACEBOOK, InsertFacebook, {}, FacebookProperties},
        {ITEM_EXTERNAL_IMAGE,
         "External Image Properties",
         0,
         ID_INSERT_EXTERNAL_IMAGE,
         InsertThrough<externalImage>,
         {},
         externalImage},
        {ITEM_CATEGORIES, "Categories Properties", 0, ID_INSERT_CATEGORIES, {}, {}, Lend<DCategories, CCategoriesItem>},
    };
}

} // namespace

void ApplyLinkStyleChange(CKJDoc& doc)
{
    CEditScope site(doc);
    site.TouchSite();
    site.TouchStylesheet();
    doc.ApplyPageWidth();
}

std::vector<ItemKind>& ItemKinds()
{
    static std::vector<ItemKind> kinds = MakeItemKinds();
    return kinds;
}

ItemKind* FindItemKind(int type)
{
    for (ItemKind& kind : ItemKinds())
        if (kind.type == type)
            return &kind;
    return nullptr;
}
