// The dialog step of each item kind whose dialog the designer has: the dialog is lent the
// item (the edit scope restores it on Cancel) or filled with copies that go back on OK.
#include "editor/commands/ItemProperties.h"
#include "editor/commands/InsertCommands.h"

#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/EditText.h"
#include "dialogs/ImageButtonDialog.h"
#include "dialogs/ImageDialogs.h"
#include "dialogs/ItemDialogRunner.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/PhpDialogs.h"
#include "dialogs/SiteListDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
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

namespace {

// The cast checks nothing, so each registration below must pair a type code with the class its
// items really have.
template <class T> T& As(CItem& item) { return static_cast<T&>(item); }

// A dialog lent the item (and the document when it takes one).
template <class D, class T> void Lend(int type)
{
    // Each instantiation records its own captureless step for one type code. The dialog writes
    // straight into the item and Lend never calls BeginEdit, so only an edit scope begun before
    // the dialog covers its changes.
    SetPropertiesDialog(type, [](PropertiesRun& run) {
        D dlg(run.view.DialogParent());
        dlg.m_pItem = &As<T>(run.item);
        // A C++20 requires-expression tested at compile time: dialogs without an m_pDoc member
        // drop this assignment, so one template serves both shapes.
        if constexpr (requires { dlg.m_pDoc; })
            dlg.m_pDoc = run.view.GetProject();
        // The dialog's result goes back unchanged. RunItemProperties treats anything but IDOK, and
        // the image hand-over results, as Cancel.
        return int(dlg.DoModal());
    });
}

// A code dialog on a copy of the item's text.
template <class D> void CodeCopy(int type)
{
    // The dialog edits a copy, and the item's text is written only on IDOK. A cancelled code
    // dialog therefore changes nothing even before any scope is open.
    SetPropertiesDialog(type, [](PropertiesRun& run) {
        D dlg(run.view.DialogParent());
        dlg.m_strCode = run.item.m_strText;
        const int result = int(dlg.DoModal());
        if (result == IDOK)
            run.item.m_strText = dlg.m_strCode;
        return result;
    });
}

} // namespace

// The scope takes only the document and lasts until the function returns, so ApplyPageWidth runs
// inside it. Touching the site and the stylesheet makes every page and the CSS count as changed.
void ApplyLinkStyleChange(CKJDoc& doc)
{
    CEditScope site(doc);
    site.TouchSite();
    site.TouchStylesheet();
    doc.ApplyPageWidth();
}

// Each call hands one kind's row its properties step. A type code named here with no registered
// step keeps the command disabled for that kind.
void RegisterItemPropertiesDialogs()
{
    Lend<DDiv, CGroupItem>(ITEM_GROUP);
    Lend<DEditText, CParagraphItem>(ITEM_PARAGRAPH);
    // Lend cannot be used here, because it sets no m_pGroup. The input field also needs the page
    // to check its name against.
    SetPropertiesDialog(ITEM_INPUT_FIELD, [](PropertiesRun& run) {
        DInputField dlg(run.view.DialogParent());
        dlg.m_pItem = &As<CInputFieldItem>(run.item);
        dlg.m_pDoc = run.view.GetProject();
        dlg.m_pGroup = run.view.CurrentPage();
        return int(dlg.DoModal());
    });
    // With several links selected the text is locked. On OK the look is copied to the other links
    // while each keeps its own text. For example, two selected links keep their two texts.
    SetPropertiesDialog(ITEM_LINK, [](PropertiesRun& run) {
        DLinkItem dlg(run.view.DialogParent());
        dlg.m_pItem = &As<CLinkItem>(run.item);
        CKJDoc* doc = run.view.GetProject();
        dlg.m_pDoc = doc;
        dlg.m_bTextLocked = run.severalSelected ? 1 : 0;
        const int result = int(dlg.DoModal());
        // The site's link style is applied only after OK, and only with a project. The flag then
        // makes OwnSteps lay the current page out again.
        if (result == IDOK && dlg.m_bDefaultStyleChanged && doc) {
            run.defaultLinkStyleChanged = true;
            ApplyLinkStyleChange(*doc);
        }
        return result;
    });
    SetPropertiesDialog(ITEM_ARTISTIC_TEXT, [](PropertiesRun& run) {
        DArtisticText dlg(run.view.DialogParent());
        dlg.m_pItem = &As<CArtisticTextItem>(run.item);
        const int result = int(dlg.DoModal());
        // Defaults are stored only on OK, so a cancelled dialog leaves the next new item's
        // defaults as they were.
        if (result == IDOK)
            dlg.SaveDefaults();
        return result;
    });
    SetPropertiesDialog(ITEM_SYMBOL, [](PropertiesRun& run) {
        DSymbol dlg(run.view.DialogParent());
        dlg.m_pItem = &As<CSymbolItem>(run.item);
        const int result = int(dlg.DoModal());
        if (result == IDOK)
            dlg.SaveDefaults();
        return result;
    });
    // Image and GIF items share one step. "Export as JPEG" starts ticked when the picture already
    // came from a JPEG.
    for (int type : {ITEM_IMAGE, ITEM_GIF})
        SetPropertiesDialog(type, [](PropertiesRun& run) {
            auto& image = As<CImageItem>(run.item);
            DImage dlg(run.view.DialogParent());
            dlg.m_pItem = &image;
            dlg.m_pDoc = run.view.GetProject();
            dlg.m_bExportJpeg = image.m_bJpegSource;
            const int result = int(dlg.DoModal());
            // The flag is set whatever the result. RunItemProperties reads it only on OK or on a
            // Change Image or Paste Into hand-over.
            run.exportJpeg = dlg.m_bExportJpeg != 0;
            return result;
        });
    Lend<DImageClone, CImageCloneItem>(ITEM_IMAGE_CLONE);
    SetPropertiesDialog(ITEM_HEADING, [](PropertiesRun& run) {
        auto& heading = As<CHeadingItem>(run.item);
        DHeading dlg(run.view.DialogParent());
        dlg.m_text = heading.m_strText;
        dlg.m_bAllowTags = heading.m_bRawText;
        // The stored level is clamped into 0..5 before the dialog sees it. For example, a stored 7
        // shows as 5 and a stored -1 as 0.
        dlg.m_nLevel = std::clamp(heading.m_nLevel, 0, 5);
        const int result = int(dlg.DoModal());
        if (result != IDOK)
            return result;
        run.BeginEdit(); // a cancelled heading leaves no undo step at all
        heading.m_strText = dlg.m_text;
        heading.m_bRawText = dlg.m_bAllowTags;
        // The level is clamped again on the way back, because OwnSteps uses it to pick one of the
        // document's six heading styles.
        heading.m_nLevel = std::clamp(dlg.m_nLevel, 0, 5);
        return result;
    });
    Lend<DImageButton, CImageButtonItem>(ITEM_IMAGE_BUTTON);
    Lend<DGoogleMap, CGoogleMapItem>(ITEM_GOOGLE_MAP);
    Lend<DFlash, CFlashItem>(ITEM_FLASH);
    Lend<DMarquee, CMarqueeItem>(ITEM_MARQUEE);
    CodeCopy<DPhpCode>(ITEM_PHP);
    Lend<DAudioStream, CAudioStreamItem>(ITEM_AUDIO_STREAM);
    Lend<DPayPal, CPayPalItem>(ITEM_PAYPAL);
    Lend<DList, CListItem>(ITEM_LIST);
    SetPropertiesDialog(ITEM_HTML, [](PropertiesRun& run) {
        CKJDoc* doc = run.view.GetProject();
        DHtml dlg(run.view.DialogParent());
        dlg.m_strCode = run.item.m_strText;
        // The last colour chosen in any HTML dialog is kept on the document and offered next time.
        // The document is not null-checked, because RunItemProperties returns early when there is
        // no project.
        dlg.m_crText = doc->m_crLastHtmlText;
        const int result = int(dlg.DoModal());
        if (result == IDOK) {
            doc->m_crLastHtmlText = dlg.m_crText;
            run.item.m_strText = dlg.m_strCode;
        }
        return result;
    });
    SetPropertiesDialog(ITEM_EXTERNAL_WEBSITE, [](PropertiesRun& run) {
        DExternalWebsite dlg(run.view.DialogParent());
        // The external site's address is kept in the item's text field.
        dlg.m_strSource = run.item.m_strText;
        const int result = int(dlg.DoModal());
        if (result == IDOK)
            run.item.m_strText = dlg.m_strSource;
        return result;
    });
    CodeCopy<DJavaScript>(ITEM_JAVASCRIPT);
    SetPropertiesDialog(ITEM_LIKE_BUTTON, [](PropertiesRun& run) {
        auto& like = As<CLikeButtonItem>(run.item);
        DLikeButton dlg(run.view.DialogParent());
        dlg.m_strPage = like.m_strPage;
        // The dialog's style is the item's colour scheme. Nothing is written back unless the
        // result is OK.
        dlg.m_nStyle = like.m_nColorScheme;
        dlg.m_nLayout = like.m_nLayout;
        const int result = int(dlg.DoModal());
        if (result == IDOK) {
            like.m_strPage = dlg.m_strPage;
            like.m_nColorScheme = dlg.m_nStyle;
            like.m_nLayout = dlg.m_nLayout;
        }
        return result;
    });
    SetPropertiesDialog(ITEM_FACEBOOK, [](PropertiesRun& run) {
        auto& box = As<CFacebookItem>(run.item);
        DFacebook dlg(run.view.DialogParent());
        // The dialog's channel is the item's page. The stream and faces flags are copied both ways
        // as they stand.
        dlg.m_strChannel = box.m_strPage;
        dlg.m_bStream = box.m_nStream;
        dlg.m_bFaces = box.m_nShowFaces;
        dlg.m_nStyle = box.m_nColorScheme;
        dlg.m_crBorder = box.m_crBorder;
        const int result = int(dlg.DoModal());
        if (result == IDOK) {
            box.m_strPage = dlg.m_strChannel;
            box.m_nStream = dlg.m_bStream;
            box.m_nShowFaces = dlg.m_bFaces;
            box.m_nColorScheme = dlg.m_nStyle;
            box.m_crBorder = dlg.m_crBorder;
        }
        return result;
    });
    Lend<DExternalImage, CExternalImageItem>(ITEM_EXTERNAL_IMAGE);
    Lend<DCategories, CCategoriesItem>(ITEM_CATEGORIES);
    // Galleries, tables, sliders, menus, forms, form fields and the small items: one runner
    // knows their dialogs; names must be unique within the page shown.
    for (int type = 0; type < 64; ++type)
        if (HasItemPropertiesDialog(type) && FindPropertiesRow(type))
            SetPropertiesDialog(type, [](PropertiesRun& run) {
                // The loop gives this step only to type codes 0 to 63 that have both a runner
                // dialog and a properties row. A code outside that range never gets it here.
                return RunItemPropertiesDialog(run.item, run.view.GetProject(), run.view.CurrentPage(), run.view.DialogParent());
            });

    // Insert/Image and Insert/Button: which picture to clone, or where a new one comes from
    SetImageChoiceDialog([](CEditorContext& view, const std::vector<CItem*>& candidates, const CString& loadLabel,
                            CItem*& chosen) {
        // The caller's current choice is pre-selected.
        DInsertImage dlg(view.DialogParent());
        dlg.m_candidates = candidates;
        dlg.m_strLoadCaption = loadLabel;
        dlg.m_pChosen = chosen;
        const int result = int(dlg.DoModal());
        // Anything but OK leaves chosen null, even when the caller passed a picture in.
        chosen = result == IDOK ? dlg.m_pChosen : nullptr;
        return result;
    });
}
