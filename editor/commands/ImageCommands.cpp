// Image menu, first part: the update handlers, the four live adjustments with their
// previews, Shadow and Fadeout, the exact turns and mirrors, and Invert.
//
// Every command runs in one edit scope: an Image item's change is one undo step (several
// items changed at once: a snapshot of their container), Cancel gives back the bytes the
// project had, and a texture's change (it has no container to snapshot) is kept for Cancel
// by the document and still marks the project and the pages that show it.
#include "editor/commands/ImageCommands.h"
#include "editor/commands/DialogFields.h"
#include "editor/SelectionEdit.h"

#include "controls/DialogKit.h"
#include "dialogs/AdjustDialogs.h"
#include "dialogs/EffectDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"
#include "editor/commands/Commands.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Translation.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/ImageAdjust.h"
#include "editor/commands/ItemKinds.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/items/ImageItem.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtCore/QMimeData>

#include <memory>

// ---------------------------------------------------------------- shared helpers

ImageTarget FindImageTarget(CEditorContext& view)
{
    // Texture first, then a selected Image item: when both exist the item wins and texture is
    // cleared, so item and texture are never both set. With neither, t keeps its default state,
    // and callers test picture before use.
    ImageTarget t;
    if (view.ShownPicture()) {
        t.texture = view.ShownPicture();
        t.picture = &t.texture->m_picture;
    }
    CItem* selected = view.GetSelectedItem();
    // The type code picks Image items and the cast still guards. An item whose type says Image but
    // is no CImageItem leaves the texture target as it was.
    if (selected && selected->m_nType == ITEM_IMAGE) {
        if (auto* image = dynamic_cast<CImageItem*>(selected)) {
            t.item = image;
            t.texture = nullptr;
            t.picture = &image->m_picture;
        }
    }
    return t;
}

namespace {
bool ShowsTexture(const CFillStyle& fill, const CPicture& texture)
{
    // A fill shows the texture when it points at this very picture, or when both carry the same
    // id. An id of 0 never matches by id, so two pictures without ids count as different unless
    // the pointer is the same.
    return fill.m_pPicture == &texture || (texture.m_nPictureId != 0 && fill.m_nPictureId == texture.m_nPictureId);
}

// Whether the object or anything inside it has a fill that shows the texture.
bool HoldsTexture(CItem& top, const CPicture& texture)
{
    // Nested items are gathered first and the object itself is appended, so the object's own fill
    // is tested too. The loop returns at the first fill that shows the texture.
    CItemList inside;
    top.CollectItems(inside);
    inside.push_back(&top);
    for (CItem* item : inside)
        if (item->m_pFill && ShowsTexture(*item->m_pFill, texture))
            return true;
    return false;
}
} // namespace

void TextureChanged(CKJDoc& doc, CEditScope& scope, CPicture& texture)
{
    // Cleared to 0, the same value RenderChanged gives a changed item.
    texture.m_nUploadState = 0;
    // Every fill in the document that shows the texture is rendered again, wherever it sits.
    doc.ForEachFill([&](CFillStyle& fill) {
        if (ShowsTexture(fill, texture))
            fill.Render(true);
    });
    // The all-pages and website backgrounds, and each style class's normal and hover fill, concern
    // the whole site, so they touch the site rather than one page. Several matches call TouchSite
    // several times.
    if (ShowsTexture(doc.m_allPagesBackground, texture) || ShowsTexture(doc.m_websiteBackground, texture))
        scope.TouchSite();
    for (auto& c : doc.m_styleClasses)
        if (ShowsTexture(c->m_fill, texture) || ShowsTexture(c->m_hoverFill, texture))
            scope.TouchSite();
    // Pages, header bands, footer bands and masters are each touched once when any item inside
    // them shows the texture, so only those are marked as changed.
    for (auto& p : doc.m_pages)
        if (HoldsTexture(*p, texture))
            scope.Touch(p.get());
    for (auto& b : doc.m_headerBands)
        if (HoldsTexture(*b, texture))
            scope.Touch(b.get());
    for (auto& b : doc.m_footerBands)
        if (HoldsTexture(*b, texture))
            scope.Touch(b.get());
    for (auto& m : doc.m_masters)
        if (HoldsTexture(*m, texture))
            scope.Touch(m.get());
}

void RefreshOverLook(CImageItemBase& item)
{
    // Only items with a rollover have an over state to draw again.
    if (item.HasRollover())
        item.RenderOverState();
}

void ReportPictureNotStored()
{
    AfxMessageBox(UiTranslate("The changed picture could not be stored. Nothing was changed."),
                  MB_OK | MB_ICONEXCLAMATION);
}

void RedrawImageView(CEditorContext& view) { view.RedrawNow(); }

// The message comes first. Cancel then gives back what the project had, and the view's pointers
// are reset before the redraw, so the redraw starts from the restored project.
void AbandonPictureEdit(CEditorContext& view, CEditScope& scope)
{
    ReportPictureNotStored();
    scope.Cancel();
    view.ResetViewPointers();
    RedrawImageView(view);
}

void RenderChanged(CImageItemBase& item, CEditScope& scope)
{
    // The order is: looks rendered, rollover look redrawn, layout recalculated, upload state
    // cleared, and the item recorded as changed in the scope.
    item.Render(0);
    RefreshOverLook(item);
    item.RecalcLayout();
    item.m_nUploadState = 0;
    scope.Touch(&item);
}

// ---------------------------------------------------------------- update handlers

// The commands of this file, defined below.
static void OnUpdateImageCommand(CEditorContext& view, CCmdUI* ui);
static void OnUpdateImageEffect(CEditorContext& view, CCmdUI* ui);
static void OnUpdateImageCloneImage(CEditorContext& view, CCmdUI* ui);
static void OnUpdateImageInvert(CEditorContext& view, CCmdUI* ui);
static void OnUpdateImageConvertToBitmap(CEditorContext& view, CCmdUI* ui);
static void OnUpdateImageOverColor(CEditorContext& view, CCmdUI* ui);
static void OnUpdateImageMerge(CEditorContext& view, CCmdUI* ui);
static void OnUpdateEditPasteInto(CEditorContext& view, CCmdUI* ui);
static void OnImageContrastBrightness(CEditorContext& view);
static void OnImageHue(CEditorContext& view);
static void OnImageSaturation(CEditorContext& view);
static void OnImageRemoveBackground(CEditorContext& view);
static void OnImageShadow(CEditorContext& view);
static void OnImageFadeout(CEditorContext& view);
static void OnImageRotate90CW(CEditorContext& view);
static void OnImageRotate90CCW(CEditorContext& view);
static void OnImageRotate180(CEditorContext& view);
static void OnImageFlipHorizontal(CEditorContext& view);
static void OnImageFlipVertical(CEditorContext& view);
static void OnImageInvert(CEditorContext& view);

static void OnUpdateImageCommand(CEditorContext& view, CCmdUI* ui)
{
    // A shown texture enables the command whatever is selected. Otherwise exactly one flagged
    // child must exist and it must be an Image. For example, an Image plus a text item selected
    // gives 2 flagged children, so the command is disabled.
    if (view.ShownPicture()) {
        ui->Enable(TRUE);
        return;
    }
    auto* group = view.CurrentContainer();
    CItem* selected = view.GetSelectedItem();
    ui->Enable(group && group->CountFlaggedChildren() == 1 && selected && selected->m_nType == ITEM_IMAGE);
}

namespace {
bool FirstSelectedIs(CEditorContext& view, unsigned traits)
{
    // Only the first selected item is tested, and only when there is a current container.
    CItem* selected = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    return selected && KindHas(selected->m_nType, traits);
}
} // namespace

static void OnUpdateImageEffect(CEditorContext& view, CCmdUI* ui) { ui->Enable(FirstSelectedIs(view, kKindEffects)); }
static void OnUpdateImageCloneImage(CEditorContext& view, CCmdUI* ui)
{
    CItem* selected = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    // what an Image Clone can show, as the project links it again when read
    ui->Enable(selected && ItemTypeHas(selected->m_nType, kTraitCloneSource));
}
static void OnUpdateImageInvert(CEditorContext& view, CCmdUI* ui) { ui->Enable(FirstSelectedIs(view, kKindEffects)); }
static void OnUpdateImageConvertToBitmap(CEditorContext& view, CCmdUI* ui)
{
    ui->Enable(FirstSelectedIs(view, kKindConvertible));
}

static void OnUpdateImageOverColor(CEditorContext& view, CCmdUI* ui)
{
    CItem* selected = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    // For a link, the command follows whatever the Item Properties update handler decides.
    if (selected && selected->m_nType == ITEM_LINK) {
        // a link's hover colours are set in its property dialog
        CCmdUI properties(ID_ITEM_PROPERTIES);
        view.UpdateCommandState(properties);
        ui->Enable(properties.m_bEnabled);
        return;
    }
    ui->Enable(selected && KindHas(selected->m_nType, kKindOverColor));
}

static void OnUpdateImageMerge(CEditorContext& view, CCmdUI* ui)
{
    // Every selected item must be mergeable, and there must be at least two. Three mergeable items
    // enable the command; two mergeable items plus one that is not disable it at once. With no
    // container the count stays 0, so the command is disabled.
    int count = 0;
    if (view.CurrentContainer()) {
        for (CItem* item : view.GetSelectedItems()) {
            if (!KindHas(item->m_nType, kKindMergeable)) {
                ui->Enable(FALSE);
                return;
            }
            ++count;
        }
    }
    ui->Enable(count >= 2);
}

static void OnUpdateEditPasteInto(CEditorContext& view, CCmdUI* ui)
{
    auto* group = view.CurrentContainer();
    CItem* selected = view.GetSelectedItem();
    // Paste Into needs an image on the system clipboard and a single selected Image item.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ui->Enable(mime && mime->hasImage() && group && group->CountFlaggedChildren() == 1 && selected
               && selected->m_nType == ITEM_IMAGE);
}

// ---------------------------------------------------------------- live adjustments

namespace {

// The picture as it was when the running adjustment began (the previews' base); the
// adjustment dialogs are modal, so one at a time.
std::shared_ptr<CDib>& AdjustBase()
{
    // A function-local static, so the preview callback, which receives only the view, reaches the
    // copy that RunAdjustment made.
    static std::shared_ptr<CDib> base;
    return base;
}

enum class Adjustment { Tone, Hue, Saturation, RemoveBackground };

std::unique_ptr<DAdjustBase> MakeAdjustDialog(Adjustment which)
{
    // Each adjustment has its own dialog. The nullptr after the switch is reached only for a value
    // outside the enum.
    switch (which) {
    case Adjustment::Tone: return std::make_unique<DBrightnessContrast>();
    case Adjustment::Hue: return std::make_unique<DHue>();
    case Adjustment::Saturation: return std::make_unique<DSaturation>();
    case Adjustment::RemoveBackground: return std::make_unique<DMakeTransparent>();
    }
    return nullptr;
}

const char* AdjustUndoText(Adjustment which)
{
    switch (which) {
    case Adjustment::Tone: return "Contrast/Brightness";
    case Adjustment::Hue: return "Hue";
    case Adjustment::Saturation: return "Saturation";
    case Adjustment::RemoveBackground: return "Remove Background";
    }
    return "";
}

// The target shows the picture it now holds: the item's looks, or the texture's rendering.
void ShowAdjusted(CEditorContext& view, const ImageTarget& t)
{
    if (t.item) {
        t.item->Render(0);
        view.InvalidateSelection();
        view.RequestRepaint();
    } else if (t.texture) {
        t.texture->Render();
        RedrawImageView(view);
    }
}

// RunAdjustment drives one adjustment from start to end. It takes the base copy, opens the scope,
// shows previews while the modal dialog runs, then either stores the result or cancels and
// restores the base.
void RunAdjustment(CEditorContext& view, Adjustment which)
{
    CKJDoc* doc = view.GetProject();
    ImageTarget t = FindImageTarget(view);
    if (!doc || !t.picture)
        return;
    // The base is copied before the scope opens and before any preview runs, so it holds the
    // untouched picture.
    AdjustBase() = std::make_shared<CDib>(*t.picture);
    // An item gets a snapshot scope with its page, container and undo text. A texture has no
    // container, so the scope gets nulls and the document keeps the texture for Cancel.
    CEditScope scope(*doc, t.item ? view.CurrentPage() : nullptr, t.item ? view.CurrentContainer() : nullptr, t.item,
                     AdjustUndoText(which));
    if (t.texture)
        doc->KeepTextureForCancel(*t.texture);

    std::unique_ptr<DAdjustBase> dlg = MakeAdjustDialog(which);
    CEditorContext* v = &view;
    // Each preview the dialog asks for goes to OnImageAdjustPreview, which rebuilds the picture
    // from AdjustBase.
    dlg->m_preview = [v](int kind, const int* values) { OnImageAdjustPreview(*v, kind, values); };
    const int result = dlg->DoModal();
    // The dialog is destroyed before the target is looked up again, so nothing of it outlives the
    // modal loop.
    dlg.reset();

    // the dialog may have changed nothing that moves the target, but look again
    t = FindImageTarget(view);
    bool stored = false;
    // The result is stored only on OK with a target still present. An item is saved through
    // SaveItemPictureTemp; a texture's bytes are stored and every place that shows it is marked.
    if (result == IDOK && t.picture) {
        if (t.item) {
            // Clearing the flag makes the item be stored without its JPEG source.
            if (which == Adjustment::RemoveBackground)
                t.item->m_bJpegSource = 0; // transparency needs PNG
            stored = SaveItemPictureTemp(*t.item);
            if (stored) {
                t.item->m_nUploadState = 0;
                t.item->Render(0);
                RefreshOverLook(*t.item);
                scope.Touch(t.item);
            }
        } else if (t.texture) {
            // A texture gets the same treatment by switching its format to PNG.
            if (which == Adjustment::RemoveBackground)
                t.texture->m_nFormat = CPicture::FormatPng;
            stored = StorePictureBytes(*t.texture);
            if (stored)
                TextureChanged(*doc, scope, *t.texture);
        }
        if (!stored)
            ReportPictureNotStored();
    }
    // On success the scope is left to end normally with the change inside it.
    if (stored) {
        view.InvalidateSelection();
        view.RequestRepaint();
        return;
    }
    // This path is taken on Cancel, on a lost target, or on a failed store. The wait cursor stays
    // up while the scope is cancelled, the view pointers are reset and the base is copied back
    // into the picture.
    CWaitCursor wait;
    scope.Cancel();
    view.ResetViewPointers();
    // the picture exactly as it was: the previews changed it outside the record
    t = FindImageTarget(view);
    if (t.picture)
        *t.picture = *AdjustBase();
    if (t.item)
        t.item->Render(0);
    if (t.texture)
        t.texture->Render();
    RedrawImageView(view);
}

} // namespace

static void OnImageContrastBrightness(CEditorContext& view) { RunAdjustment(view, Adjustment::Tone); }
static void OnImageHue(CEditorContext& view) { RunAdjustment(view, Adjustment::Hue); }
static void OnImageSaturation(CEditorContext& view) { RunAdjustment(view, Adjustment::Saturation); }
static void OnImageRemoveBackground(CEditorContext& view) { RunAdjustment(view, Adjustment::RemoveBackground); }

void OnImageAdjustPreview(CEditorContext& view, int kind, const int* values)
{
    ImageTarget t = FindImageTarget(view);
    // Without a base there is no running adjustment, so nothing is previewed.
    if (!t.picture || !AdjustBase())
        return;
    // every preview starts again from the untouched copy, so previews never add up
    *t.picture = *AdjustBase();
    // Null values, or a kind not listed, show the base picture unchanged. Tone gets the whole
    // array; the other kinds read only the first value, and transparency also reads the second.
    if (values) {
        switch (kind) {
        case ADJUST_TONE: ApplyBrightnessContrast(*t.picture, values); break;
        case ADJUST_SATURATION: ApplySaturation(*t.picture, values[0]); break;
        case ADJUST_HUE: ApplyHue(*t.picture, values[0]); break;
        case ADJUST_TRANSPARENCY: ApplyMakeTransparent(*t.picture, COLORREF(values[0]), values[1]); break;
        default: break; // the base picture alone
        }
    }
    ShowAdjusted(view, t);
}

// ---------------------------------------------------------------- Shadow and Fadeout

static void OnImageShadow(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    // The item must be an image-based item of a kind that takes effects. Otherwise the command
    // does nothing.
    auto* item = dynamic_cast<CImageItemBase*>(view.CurrentContainer() ? view.GetSelectedItem() : nullptr);
    if (!doc || !item || !KindHas(item->m_nType, kKindEffects))
        return;
    DDropShadow dlg(view.DialogParent());
    // Each Field pairs a dialog member with an item member. In copies the item's values into the
    // dialog and Out copies them back.
    const auto fields = FieldSet(Field(&DDropShadow::m_nDistance, &CImageItemBase::m_nShadowOffset),
                                 Field(&DDropShadow::m_nRadius, &CImageItemBase::m_nShadowBlur),
                                 Field(&DDropShadow::m_crColor, &CImageItemBase::m_crShadow));
    fields.In(dlg, *item);
    // Any positive shadow kind shows as enabled. On OK it is stored back as 1 or 0, so a kind of 2
    // becomes 1.
    dlg.m_bEnable = item->m_nShadowKind > 0 ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    // The scope opens only after OK, so a cancelled dialog records nothing. The selection is
    // invalidated before and after the change, so both the old and the new area repaint.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), item, "Shadow");
    view.InvalidateSelection();
    item->m_nShadowKind = dlg.m_bEnable ? 1 : 0;
    fields.Out(dlg, *item);
    RenderChanged(*item, scope);
    view.InvalidateSelection();
    view.RequestRepaint();
}

static void OnImageFadeout(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* item = dynamic_cast<CImageItemBase*>(view.CurrentContainer() ? view.GetSelectedItem() : nullptr);
    if (!doc || !item || !KindHas(item->m_nType, kKindEffects))
        return;
    DEdgeFadeout dlg(view.DialogParent());
    const auto fields = FieldSet(Field(&DEdgeFadeout::m_bLeft, &CImageItemBase::m_nEdgeLeft),
                                 Field(&DEdgeFadeout::m_bRight, &CImageItemBase::m_nEdgeRight),
                                 Field(&DEdgeFadeout::m_bTop, &CImageItemBase::m_nEdgeTop),
                                 Field(&DEdgeFadeout::m_bBottom, &CImageItemBase::m_nEdgeBottom),
                                 Field(&DEdgeFadeout::m_nDistance, &CImageItemBase::m_nEdgeSize),
                                 Field(&DEdgeFadeout::m_nKind, &CImageItemBase::m_nEdgeKind));
    fields.In(dlg, *item);
    if (dlg.DoModal() != IDOK)
        return;
    // As for Shadow: nothing is recorded before OK, and both the old and the new area are
    // invalidated around the render.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), item, "Fadeout");
    fields.Out(dlg, *item);
    view.InvalidateSelection();
    RenderChanged(*item, scope);
    view.InvalidateSelection();
    view.RequestRepaint();
}

// ---------------------------------------------------------------- turns and mirrors

namespace {

void TurnTarget(CEditorContext& view, PictureTurn turn)
{
    CKJDoc* doc = view.GetProject();
    ImageTarget t = FindImageTarget(view);
    if (!doc || !t.picture)
        return;
    // a turn is undone by its inverse; it records no snapshot but is one change
    CEditScope scope(*doc);
    // The old area and handles are invalidated before the turn, and a copy of the picture is kept.
    // If storing fails, the copy is put back and the scope is cancelled.
    if (t.item) {
        CImageItem& item = *t.item;
        view.InvalidateItem(&item, 0);
        view.InvalidateHandles(&item);
        const CDib before = item.m_picture;
        TurnPicture(item.m_picture, turn);
        if (!SaveItemPictureTemp(item)) {
            item.m_picture = before;
            ReportPictureNotStored();
            scope.Cancel();
            return;
        }
        // Only quarter turns swap the rendered size: a 200×100 item becomes 100×200. A 180° turn
        // and the flips keep the size.
        if (turn == PictureTurn::Rotate90CW || turn == PictureTurn::Rotate90CCW)
            std::swap(item.m_nRenderWidth, item.m_nRenderHeight);
        RenderChanged(item, scope);
        view.InvalidateItem(&item, 0);
        view.InvalidateHandles(&item);
    } else {
        CPicture& texture = *t.texture;
        // The texture is kept for Cancel before it is turned. Its size is then taken from the
        // turned picture and it is rendered before its bytes are stored. On failure, Cancel gives
        // back the kept texture.
        doc->KeepTextureForCancel(texture);
        TurnPicture(texture.m_picture, turn);
        texture.m_nWidth = texture.m_picture.GetWidth();
        texture.m_nHeight = texture.m_picture.GetHeight();
        texture.Render();
        if (!StorePictureBytes(texture)) {
            ReportPictureNotStored();
            scope.Cancel();
            RedrawImageView(view);
            return;
        }
        TextureChanged(*doc, scope, texture);
    }
    RedrawImageView(view);
}

} // namespace

static void OnImageRotate90CW(CEditorContext& view) { TurnTarget(view, PictureTurn::Rotate90CW); }
static void OnImageRotate90CCW(CEditorContext& view) { TurnTarget(view, PictureTurn::Rotate90CCW); }
static void OnImageRotate180(CEditorContext& view) { TurnTarget(view, PictureTurn::Rotate180); }
static void OnImageFlipHorizontal(CEditorContext& view) { TurnTarget(view, PictureTurn::FlipHorizontal); }
static void OnImageFlipVertical(CEditorContext& view) { TurnTarget(view, PictureTurn::FlipVertical); }

// ---------------------------------------------------------------- Invert

static void OnImageInvert(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    // Only the first selected item decides whether the command runs. Each selected item is then
    // tested on its own by invertible.
    CItem* first = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    if (!doc || !first || !KindHas(first->m_nType, kKindEffects))
        return;
    auto invertible = [](CItem& item) {
        return KindHas(item.m_nType, kKindEffects) && dynamic_cast<CImageItemBase*>(&item);
    };
    // several items change: their container's snapshot, so one Undo restores them all
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), SnapshotForSelected(view, invertible),
                     "Invert");
    // Once one picture fails to store, stored stays false and the callback refuses every later
    // item.
    bool stored = true;
    ChangeEachSelected(scope, view, [&](CItem& selected) {
        if (!stored || !invertible(selected))
            return false;
        auto* item = static_cast<CImageItemBase*>(&selected);
        view.InvalidateItem(item);
        // Image items have their pixels inverted and must be stored again. Other effect items have
        // their colours inverted through InvertItemColors and need no store.
        if (auto* image = dynamic_cast<CImageItem*>(item); image && item->m_nType == ITEM_IMAGE) {
            InvertPixels(image->m_picture);
            // a picture that cannot be stored ends the change: the rest is left alone
            if (!SaveItemPictureTemp(*image)) {
                stored = false;
                return false;
            }
        } else {
            InvertItemColors(*item);
        }
        RenderChanged(*item, scope);
        view.InvalidateItem(item);
        return true;
    });
    // A failure abandons the whole scope, so items already inverted before the failing one are
    // given back too.
    if (!stored) {
        AbandonPictureEdit(view, scope);
        return;
    }
    view.RequestRepaint();
}

// ---------------------------------------------------------------- registration

void RegisterImageCommands(CEditorContext& view)
{
    // Every lambda captures this pointer, so the view must outlive the registered handlers.
    CEditorContext* v = &view;
    view.OnCommand(ID_IMAGE_CONTRAST, [v] { OnImageContrastBrightness(*v); });
    view.OnCommand(ID_IMAGE_HUE, [v] { OnImageHue(*v); });
    view.OnCommand(ID_IMAGE_SATURATION, [v] { OnImageSaturation(*v); });
    view.OnCommand(ID_IMAGE_REMOVE_BACKGROUND, [v] { OnImageRemoveBackground(*v); });
    view.OnCommand(ID_IMAGE_ROTATE_CW, [v] { OnImageRotate90CW(*v); });
    view.OnCommand(ID_IMAGE_ROTATE_CCW, [v] { OnImageRotate90CCW(*v); });
    view.OnCommand(ID_IMAGE_ROTATE_180, [v] { OnImageRotate180(*v); });
    view.OnCommand(ID_IMAGE_FLIP_HORIZONTAL, [v] { OnImageFlipHorizontal(*v); });
    view.OnCommand(ID_IMAGE_FLIP_VERTICAL, [v] { OnImageFlipVertical(*v); });
    // These commands share one update handler: enabled for a shown texture or a single selected
    // Image.
    for (UINT id : {ID_IMAGE_CROP, ID_IMAGE_ROTATE_CW, ID_IMAGE_ROTATE_CCW, ID_IMAGE_ROTATE_180,
                    ID_IMAGE_FLIP_HORIZONTAL, ID_IMAGE_FLIP_VERTICAL, ID_IMAGE_SATURATION, ID_IMAGE_CONTRAST,
                    ID_IMAGE_REMOVE_BACKGROUND, ID_IMAGE_HUE, ID_IMAGE_CHANGE})
        view.OnUpdateCommand(id, [v](CCmdUI* ui) { OnUpdateImageCommand(*v, ui); });

    view.OnCommand(ID_IMAGE_SHADOW, [v] { OnImageShadow(*v); });
    view.OnCommand(ID_IMAGE_FADEOUT, [v] { OnImageFadeout(*v); });
    // Shadow, Fadeout and Angle are enabled when the first selected item is of a kind that takes
    // effects.
    for (UINT id : {ID_IMAGE_SHADOW, ID_IMAGE_FADEOUT, ID_IMAGE_ANGLE})
        view.OnUpdateCommand(id, [v](CCmdUI* ui) { OnUpdateImageEffect(*v, ui); });

    view.OnCommand(ID_IMAGE_INVERT, [v] { OnImageInvert(*v); });
    view.OnUpdateCommand(ID_IMAGE_INVERT, [v](CCmdUI* ui) { OnUpdateImageInvert(*v, ui); });
    view.OnUpdateCommand(ID_IMAGE_CONVERT_TO_BITMAP, [v](CCmdUI* ui) { OnUpdateImageConvertToBitmap(*v, ui); });
    view.OnUpdateCommand(ID_IMAGE_MERGE, [v](CCmdUI* ui) { OnUpdateImageMerge(*v, ui); });
    view.OnUpdateCommand(ID_IMAGE_CLONE, [v](CCmdUI* ui) { OnUpdateImageCloneImage(*v, ui); });
    view.OnUpdateCommand(ID_IMAGE_OVER_COLOR, [v](CCmdUI* ui) { OnUpdateImageOverColor(*v, ui); });
    view.OnUpdateCommand(ID_EDIT_PASTE_INTO, [v](CCmdUI* ui) { OnUpdateEditPasteInto(*v, ui); });
    // The rest of the Image menu is registered by RegisterImageEditCommands.
    RegisterImageEditCommands(view);
}
