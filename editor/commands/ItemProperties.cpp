// Item/Properties: one edit scope around the kind's dialog. Cancel gives the project back
// as it was (whatever the dialog wrote into the item through its sub-dialogs); OK brings
// the item, the canvas and the page's upload state up to date in one undo step.
#include "editor/commands/ItemProperties.h"
#include "editor/commands/ItemKinds.h"

#include "dialogs/ImageDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/NewItemDefaults.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEdit.h"
#include "editor/commands/Commands.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Profile.h"
#include "framework/ui/Translation.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/TextStyle.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/LinkItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/SymbolItem.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <optional>

namespace {

void RenderAgain(CItem& item)
{
    item.m_nUploadState = 0;
    if (auto* rendered = dynamic_cast<CImageItemBase*>(&item))
        rendered->Render(0);
}

// Runs change on the other selected items of the edited item's kind in the container,
// each marked changed in scope.
template <class Change>
void ChangeOthersOfKind(CEditScope& scope, CEditorContext& view, const CItem& edited, Change change)
{
    ChangeEachSelected(scope, view, [&](CItem& other) {
        if (&other == &edited || other.m_nType != edited.m_nType)
            return false;
        change(other);
        return true;
    });
}

// A Link's look, field by field: its text, destination, Allow Tags flag and transition
// time stay its own.
void CopyLinkLook(const CLinkItem& from, CLinkItem& to)
{
    to.m_nIcon = from.m_nIcon;
    to.m_crIcon = from.m_crIcon;
    to.m_nIconShading = from.m_nIconShading;
    if (from.m_pFill) {
        if (!to.m_pFill)
            to.m_pFill = std::make_unique<CFillStyle>();
        to.m_pFill->CopySettings(*from.m_pFill);
        to.m_pFill->Render(true);
    }
    if (from.m_hoverFill.IsHeld() || to.m_hoverFill.IsHeld()) {
        CFillStyle& hover = to.m_hoverFill.Edit();
        hover.CopySettings(from.m_hoverFill.Get());
        hover.Render(true);
    }
    to.m_borders[0] = from.m_borders[0];
    to.m_nPadding = from.m_nPadding;
    if (from.m_pPadding)
        to.m_pPadding = std::make_unique<CBoxSpacing>(*from.m_pPadding);
    else
        to.m_pPadding.reset();
    to.m_crText = from.m_crText;
    to.m_strFontFace = from.m_strFontFace;
    to.m_nBold = from.m_nBold;
    to.m_nItalic = from.m_nItalic;
    to.m_nDecoration = from.m_nDecoration;
    to.m_nHoverBold = from.m_nHoverBold;
    to.m_nHoverItalic = from.m_nHoverItalic;
    to.m_nHoverDecoration = from.m_nHoverDecoration;
    to.m_nFontSize = from.m_nFontSize;
    to.m_crLinkHoverText = from.m_crLinkHoverText;
    to.m_crLinkHoverBorder = from.m_crLinkHoverBorder;
}

// An Image Button's look but its background choice.
void CopyButtonLook(const CImageButtonItem& from, CImageButtonItem& to)
{
    to.m_lf = from.m_lf;
    to.m_crSecond = from.m_crSecond;
    to.m_crFrame = from.m_crFrame;
    to.m_nFrameWidth = from.m_nFrameWidth;
    to.m_crText = from.m_crText;
    to.m_nFrameShape = from.m_nFrameShape;
    to.m_nFrameShading = from.m_nFrameShading;
    to.m_nCaptionStyle = from.m_nCaptionStyle;
    to.m_bInnerShadow = from.m_bInnerShadow;
    to.m_bGlass = from.m_bGlass;
    to.m_crHairline = from.m_crHairline;
    to.m_bHairline = from.m_bHairline;
    to.m_nInteriorShading = from.m_nInteriorShading;
    // the size the picture is drawn at, which the box follows
    to.m_nRenderWidth = from.m_nRenderWidth;
    to.m_nRenderHeight = from.m_nRenderHeight;
    to.m_nWidth = from.m_nWidth;
    to.m_nHeight = from.m_nHeight;
}

// The kind's own steps after OK: defaults for new items, the look given to the other
// selected items of the kind, the heading's style, the PayPal id.
void OwnSteps(CEditorContext& view, CKJDoc& doc, CItem& item, const PropertiesRun& run, CEditScope& scope)
{
    switch (item.m_nType) {
    case ITEM_LINK: {
        ChangeOthersOfKind(scope, view, item, [&](CItem& other) {
            CopyLinkLook(static_cast<CLinkItem&>(item), static_cast<CLinkItem&>(other));
            other.RecalcLayout();
        });
        if (run.defaultLinkStyleChanged && view.CurrentPage())
            view.CurrentPage()->LayoutChildren();
        break;
    }
    case ITEM_ARTISTIC_TEXT:
    case ITEM_SYMBOL: {
        if (item.m_nType == ITEM_ARTISTIC_TEXT)
            SaveNewItemDefaults(static_cast<const CArtisticTextItem&>(item));
        else
            SaveNewItemDefaults(static_cast<const CSymbolItem&>(item));
        const LOGFONT font = static_cast<CImageItemBase&>(item).m_lf;
        ChangeOthersOfKind(scope, view, item, [&](CItem& other) {
            view.InvalidateItem(&other);
            static_cast<CImageItemBase&>(other).m_lf = font;
            RenderAgain(other);
            other.RecalcLayout();
        });
        break;
    }
    case ITEM_IMAGE_BUTTON: {
        auto& button = static_cast<CImageButtonItem&>(item);
        SaveNewItemDefaults(button);
        ChangeOthersOfKind(scope, view, item, [&](CItem& other) {
            view.InvalidateItem(&other);
            view.InvalidateHandles(&other);
            CopyButtonLook(button, static_cast<CImageButtonItem&>(other));
            RenderAgain(other);
            other.RecalcLayout();
            view.InvalidateItem(&other);
            view.InvalidateHandles(&other);
        });
        break;
    }
    case ITEM_PAYPAL: WriteProfileString("Current", "PayPalID", static_cast<CPayPalItem&>(item).m_strBusiness); break;
    case ITEM_HEADING: {
        const int level = std::clamp(static_cast<CHeadingItem&>(item).m_nLevel, 0, 5);
        item.m_pBaseStyle = &doc.m_styles.m_styles[level];
        break;
    }
    default: break;
    }
}

} // namespace

void RunItemProperties(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* item = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    if (!doc || !item)
        return;
    const ItemKind* row = FindItemKind(item->m_nType);
    if (!row || !row->properties)
        return;
    const PropertiesDialog dialog = row->properties; // the step may replace the row's
    view.ClearInteraction();

    const bool several = view.CountSelected() > 1;
    // A look copied to other selected items changes them too: the container's snapshot
    // brings all of them back with one Undo.
    CItem* snapshotOf = (row->steps & kStepCopyLook) && several ? nullptr : item;
    const std::size_t textures = doc->m_textures.size();
    std::optional<CEditScope> scope;
    auto begin = [&] {
        if (!scope)
            scope.emplace(*doc, view.CurrentPage(), view.CurrentContainer(), snapshotOf, row->undo);
    };
    PropertiesRun run{view, *item, begin};
    run.severalSelected = several;
    if (!(row->steps & kStepLateSnapshot))
        begin();

    const int result = dialog(run);
    const bool handOver = (result == DImage::kChangeImageResult || result == DImage::kPasteIntoResult)
        && (item->m_nType == ITEM_IMAGE || item->m_nType == ITEM_GIF);
    if (result != IDOK && !handOver) {
        if (scope) {
            // textures made in a sub-dialog belong to no snapshot
            if (doc->m_textures.size() > textures)
                doc->m_textures.resize(textures);
            scope->Cancel();
            view.ResetViewPointers();
        }
        return;
    }
    begin(); // a late step that changed nothing still ends in its scope

    view.InvalidateSelection();
    if (item->m_nType == ITEM_IMAGE || item->m_nType == ITEM_GIF) {
        auto& image = static_cast<CImageItem&>(*item);
        if (run.exportJpeg && !image.m_bJpegSource && !SaveItemPictureTempJpeg(image))
            AfxMessageBox(UiTranslate("Error writing JPEG file"), MB_ICONSTOP);
    }
    if ((row->steps & kStepEmptyDeletes) && item->m_strText.IsEmpty()) {
        // the properties step stays below the deletion's own
        scope->Touch(item);
        scope.reset();
        view.RunCommand(ID_EDIT_DELETE);
        return;
    }
    if (row->steps & kStepNameCleaned) {
        const CString name = item->m_strName;
        SetSafeItemName(*item, name);
    }
    if (row->steps & kStepPicture)
        RenderAgain(*item);
    item->RecalcLayout();
    view.InvalidateSelection();
    scope->Touch(item);
    OwnSteps(view, *doc, *item, run, *scope);
    if ((row->steps & kStepFlow) && !item->m_bPositioned) {
        if (CGroupItem* group = view.CurrentContainer())
            group->LayoutChildren();
        view.RedrawNow();
    } else if (row->steps & kStepCopyLook && several) {
        view.RedrawNow();
    }
    view.RequestRepaint();
    scope.reset();
    if (handOver)
        view.PostViewCommand(result == DImage::kChangeImageResult ? ID_IMAGE_CHANGE : ID_EDIT_PASTE_INTO);
}
