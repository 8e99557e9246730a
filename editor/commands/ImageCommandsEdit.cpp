// Image menu, second part: Convert to Bitmap, Merge, Clone Image, Change Image, Edit/Paste
// Into, Crop, Angle and Over Color. Each runs in one edit scope whose snapshot comes before
// the first change; a picture that cannot be made or stored changes nothing and says so.
#include "editor/commands/ImageCommands.h"
#include "framework/core/Colors.h"

#include "controls/ColorControl.h"
#include "controls/DialogKit.h"
#include "controls/FileChooser.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/ImageCrop.h"
#include "dialogs/OverColorDialogs.h"
#include "editor/commands/DialogFields.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEdit.h"
#include "resources/CommandIds.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Translation.h"
#include "model/Dib.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "editor/commands/ItemKinds.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/Translate.h"
#include "model/Picture.h"
#include "model/Clipboard.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <memory>

// Gives the rectangle (left, top, right, bottom) of the w x h part kept from W x H; for example
// W=200, H=100, w=100, h=50 gives (50,25,150,75) for anchor 0, (100,25,200,75) for anchor 2 and
// (100,50,200,100) for anchor 8, and W=101, w=100 gives dx=0 for anchor 0 because the halving
// truncates.
CRect CropRectForAnchor(int W, int H, int w, int h, int anchor)
{
    // The offsets start at 0, so anchor 5 and any number outside 0..8 keep the top left corner
    // without setting anything.
    int dx = 0, dy = 0;
    switch (anchor) {
    case 0:
        dx = (W - w) / 2;
        dy = (H - h) / 2;
        break;
    case 1:
        dx = 0;
        dy = (H - h) / 2;
        break;
    case 2:
        dx = W - w;
        dy = (H - h) / 2;
        break;
    case 3:
        dx = (W - w) / 2;
        dy = 0;
        break;
    case 4:
        dx = (W - w) / 2;
        dy = H - h;
        break;
    case 5: break;
    case 6: dx = W - w; break;
    case 7: dy = H - h; break;
    case 8:
        dx = W - w;
        dy = H - h;
        break;
    default: break;
    }
    return CRect(dx, dy, dx + w, dy + h);
}

namespace {

// The factory returns a plain CItem; the unique_ptr owns it until the cast is checked, so an item
// of another class is deleted when made goes out of scope, and the caller gets null.
std::unique_ptr<CImageItem> NewImageItem()
{
    std::unique_ptr<CItem> made(CreateItem(ITEM_IMAGE));
    auto* image = dynamic_cast<CImageItem*>(made.get());
    if (!image)
        return nullptr;
    // Ownership moves only after the cast succeeded, so the object is never owned by two pointers
    // at once.
    made.release();
    return std::unique_ptr<CImageItem>(image);
}

// The box a new picture fills: the item's picture size, or its source picture's when it
// has none (as Convert to Bitmap leaves it).
void PictureBox(const CImageItem& item, int& W, int& H)
{
    // A picture size of zero or less on either side means none is set; for example render 0 x 0
    // with a 640 x 480 source gives W=640, H=480.
    W = item.m_nRenderWidth;
    H = item.m_nRenderHeight;
    if (W <= 0 || H <= 0) {
        W = item.m_picture.GetWidth();
        H = item.m_picture.GetHeight();
    }
}

// The item's looks, layout and stored bytes after its source picture changed; false when
// the bytes could not be made (the caller cancels).
bool FinishPicture(CImageItem& item)
{
    // The bytes are stored first, so a failed store leaves the looks and layout untouched and the
    // caller's scope cancel puts the rest back.
    if (!SaveItemPictureTemp(item))
        return false;
    item.Render(0);
    RefreshOverLook(item);
    item.RecalcLayout();
    // Reset only after the stored bytes, looks and layout are all up to date.
    item.m_nUploadState = 0;
    return true;
}

} // namespace

// ---------------------------------------------------------------- Convert to Bitmap

// The commands of this file, defined below.
static void OnImageConvertToBitmap(CEditorContext& view);
static void OnImageMerge(CEditorContext& view);
static void OnImageCloneImage(CEditorContext& view);
static void OnImageChangeImage(CEditorContext& view);
static void OnImageCrop(CEditorContext& view);
static void OnImageAngle(CEditorContext& view);
static void OnImageOverColor(CEditorContext& view);

// Replaces each selected convertible item by a new image item whose source picture is a copy of
// the old item's state-0 look, keeping its position, fill settings and margin; the old item is
// detached, forgotten by the view and its references removed before it is deleted at the end of
// its round.
static void OnImageConvertToBitmap(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* group = view.CurrentContainer();
    // An empty selection returns here, before any item is looked at.
    if (!doc || !group || !view.GetSelectedItem())
        return;
    std::vector<CImageItemBase*> targets;
    for (CItem* item : view.GetSelectedItems())
        if (auto* drawn = dynamic_cast<CImageItemBase*>(item); drawn && KindHas(item->m_nType, kKindConvertible))
            targets.push_back(drawn);
    // When nothing qualifies, no scope is opened, so no empty step is recorded.
    if (targets.empty())
        return;
    // The snapshot is taken before the first item is replaced, so a cancel later in the loop also
    // restores the items converted in earlier rounds.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Convert to Bitmap");
    bool flowing = false;
    int converted = 0;
    for (CImageItemBase* old : targets) {
        const CDib& look = old->StateBitmap(0);
        // An item whose look is not valid, or for which no image item could be made, is skipped
        // and stays in the container.
        std::unique_ptr<CImageItem> image = NewImageItem();
        if (!image || !look.IsValid())
            continue; // nothing drawn (an empty text): it stays as it is
        image->m_picture.Copy(look);
        // A look drawn reduced under the ceiling on a look's pixels keeps the box it stood for.
        if (const CSize box = old->LookBox(); box.cx != look.GetWidth() || box.cy != look.GetHeight()) {
            // For example a 400 x 300 look drawn for an 800 x 600 box gives render size 800 x 600
            // while the picture keeps its 400 x 300 pixels.
            image->m_nRenderWidth = box.cx;
            image->m_nRenderHeight = box.cy;
        }
        image->m_nX = old->m_nX;
        image->m_nY = old->m_nY;
        image->m_bPositioned = old->m_bPositioned;
        // Fill settings are copied only when both items have a fill object.
        if (image->m_pFill && old->m_pFill)
            image->m_pFill->CopySettings(*old->m_pFill);
        image->m_margin = old->m_margin;
        image->SetSiteStyles(&doc->m_styles);
        image->Render(0);
        // A failed store ends the whole command; AbandonPictureEdit cancels the scope, so items
        // already replaced in this loop come back too.
        if (!FinishPicture(*image)) {
            AbandonPictureEdit(view, scope);
            return;
        }
        image->m_bSelected = 1;
        // Invalidated while the old item is still in the container, so its area is redrawn.
        view.InvalidateItem(old);
        const auto& children = group->GetChildren();
        // The index is found before DetachChild removes the item, since it could not be found
        // afterwards; the new flowing item is inserted at that index.
        const int index =
            int(std::find_if(children.begin(), children.end(), [old](const auto& c) { return c.get() == old; })
                - children.begin());
        // gone owns the detached item until the end of the round, so it is still alive for
        // ForgetItem and RemoveItemReferences.
        std::unique_ptr<CItem> gone(group->DetachChild(old));
        // The view drops its pointers to the item before the item is deleted.
        view.ForgetItem(gone.get());
        // a flowing item keeps its place in the flow; a placed one goes on top
        if (!gone->m_bPositioned) {
            flowing = true;
            group->InsertChild(index, image.release());
        } else {
            group->AddChild(image.release());
        }
        // References to the old item are removed before it is deleted when gone goes out of scope.
        doc->RemoveItemReferences(gone.get());
        ++converted;
    }
    // Every target was skipped: the scope is cancelled so no step is recorded.
    if (converted == 0) {
        scope.Cancel();
        view.ResetViewPointers();
        return;
    }
    // Links are updated once, after every replacement is done.
    doc->UpdateItemLinks();
    scope.Touch(view.CurrentContainer());
    // The container is laid out again only when a flowing item was replaced.
    if (flowing)
        group->LayoutChildren();
    RedrawImageView(view);
}

// ---------------------------------------------------------------- Merge

static void OnImageMerge(CEditorContext& view)
{
    // Composites the state-0 looks of the selected mergeable items into one picture the size of
    // the container's bounding rectangle, then deletes the selection and adds the new image item
    // at that rectangle's top left.
    CKJDoc* doc = view.GetProject();
    CGroupItem* group = view.CurrentContainer();
    if (!doc || !group || view.CountSelected() < 2)
        return;
    const CRect r = GetBoundingRect(*group);
    CDib merged;
    // Each side must be over 0 and under CDib::kMaxSide; otherwise merged stays invalid and the
    // message below is shown.
    if (r.Width() > 0 && r.Height() > 0 && r.Width() < CDib::kMaxSide && r.Height() < CDib::kMaxSide) {
        merged.Create(r.Width(), r.Height());
        merged.FillBytes(0xFF); // white, fully transparent where nothing covers
    }
    if (!merged.IsValid()) {
        // refused before anything is deleted
        AfxMessageBox(UiTranslate("The merged picture could not be made."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The scope is opened only once the merged picture exists, so a refused size records nothing.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Merge");
    std::unique_ptr<CImageItem> image = NewImageItem();
    if (!image) {
        scope.Cancel();
        return;
    }
    image->m_picture = std::move(merged);
    image->m_nRenderWidth = r.Width();
    image->m_nRenderHeight = r.Height();
    // The selection is invalidated before it is deleted, so its old area is redrawn.
    view.InvalidateSelection();
    // Each look is placed at its offset from the rectangle's corner; for example r.left=100 and an
    // item at x=130 is drawn at x=30. Selected items that are not mergeable add nothing to the
    // picture but are deleted with the rest below.
    for (CItem* item : view.GetSelectedItems()) {
        auto* picture = dynamic_cast<CImageItemBase*>(item);
        if (picture && KindHas(item->m_nType, kKindMergeable))
            picture->StateBitmap(0).CompositeTo(image->m_picture, item->m_nX - r.left, item->m_nY - r.top);
    }
    // The flag is cleared because parts not covered by any look stay transparent.
    image->m_picture.SetOpaqueFlag(0);
    image->m_nX = r.left;
    image->m_nY = r.top;
    image->m_bPositioned = 1;
    image->m_bJpegSource = 0;
    image->SetSiteStyles(&doc->m_styles);
    // Storing happens before any selected item is deleted, so a failure leaves the selection as it
    // was.
    if (!FinishPicture(*image)) {
        ReportPictureNotStored();
        scope.Cancel();
        view.ResetViewPointers();
        return;
    }
    // A nonzero result from the deletion triggers the layout below.
    const bool flowRemoved = view.DeleteSelectedItems() != 0;
    image->m_bSelected = 1;
    // The merged item goes last in the container, after the deleted items are gone.
    group->AddChild(image.release());
    if (flowRemoved)
        group->LayoutChildren();
    scope.Touch(view.CurrentContainer());
    view.InvalidateSelection();
    RedrawImageView(view);
}

// ---------------------------------------------------------------- Clone Image

static void OnImageCloneImage(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* source = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    // Only an item whose type has the clone-source trait can be cloned; otherwise nothing happens.
    if (!doc || !source || !ItemTypeHas(source->m_nType, kTraitCloneSource))
        return;
    auto clone = std::make_unique<CImageCloneItem>();
    // The clone holds both the source's pointer and its serial.
    clone->m_pSource = source;
    clone->m_nSourceId = source->m_nSerial;
    clone->m_strText = source->m_strText;
    clone->m_nWidth = source->m_nWidth;
    clone->m_nHeight = source->m_nHeight;
    // The clone starts 10 pixels right of and below its source; a source at (50,80) gives (60,90).
    clone->m_nX = source->m_nX + 10;
    clone->m_nY = source->m_nY + 10;
    clone->SetSiteStyles(&doc->m_styles);
    // The scope opens after the clone is built and before it is added, so the add is part of the
    // step.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Clone Image");
    view.AddItemToPage(clone.release(), true); // follows the mouse until the next click
}

// ---------------------------------------------------------------- Change Image

static void OnImageChangeImage(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    ImageTarget t = FindImageTarget(view);
    if (!doc || !t.picture)
        return;
    // W0 and H0 stay 0 for a texture, so the fitting below never runs for one.
    int W0 = 0, H0 = 0;
    if (t.item) {
        PictureBox(*t.item, W0, H0);
        // The item is invalidated before the dialog, while its old box is still known.
        view.InvalidateItem(t.item);
    }
    CFileChooser chooser;
    chooser.SetFilter("Images (*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||");
    chooser.AddFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    chooser.SetTitle(Translate("Import Image"));
    chooser.LoadFolder("Current", "ImageFolder");
    // Cancelling the dialog returns before any scope opens, so nothing is recorded.
    if (!chooser.DoOpen())
        return;
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    // The folder is remembered only after a file was chosen.
    chooser.SaveFolder("Current", "ImageFolder");
    // Only the first chosen file is used.
    const CString& path = paths.front();

    CWaitCursor wait;
    if (t.texture) {
        CEditScope scope(*doc);
        // The texture is kept before it is loaded, so a failed load cancelled below restores it.
        doc->KeepTextureForCancel(*t.texture);
        if (!t.texture->LoadFile(path)) {
            AfxMessageBox(Translate("The picture could not be read:") + "\n" + path, MB_OK | MB_ICONERROR);
            scope.Cancel();
        } else {
            t.texture->Render();
            TextureChanged(*doc, scope, *t.texture);
        }
        RedrawImageView(view);
        return;
    }
    CImageItem& item = *t.item;
    // The snapshot of the item is taken before the import changes its picture.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), &item, "Replace Image");
    // a file that does not decode leaves the item as it was (the import says so)
    if (!ImportImageFile(item, path)) {
        scope.Cancel();
        return;
    }
    const int W1 = item.m_picture.GetWidth(), H1 = item.m_picture.GetHeight();
    // Fitting runs only when both old and new sizes are known and differ; for example old 200 x
    // 100 (a0=2) and new 300 x 300 (a1=1): h=300*200/300=200, the picture becomes 200 x 200, d=50,
    // and rows 50..150 are kept, giving 200 x 100.
    if (W0 > 0 && H0 > 0 && W1 > 0 && H1 > 0 && (W1 != W0 || H1 != H0)) {
        // scaled to cover the old box, then cut to it, centred
        const double a0 = double(W0) / H0, a1 = double(W1) / H1;
        if (a0 > a1) {
            // The product is formed in 64 bits so large sides do not overflow before the division.
            const int h = int(std::int64_t(H1) * W0 / W1);
            ResizeItemPicture(item, W0, h);
            // The max keeps the crop offset from going negative.
            const int d = std::max(0, (h - H0) / 2);
            CropImage(item, 0, d, W0, d + H0);
        } else {
            const int w = int(std::int64_t(W1) * H0 / H1);
            ResizeItemPicture(item, w, H0);
            const int d = std::max(0, (w - W0) / 2);
            CropImage(item, d, 0, d + W0, H0);
        }
    }
    // The stored bytes are made from the fitted picture.
    if (!FinishPicture(item)) {
        AbandonPictureEdit(view, scope);
        return;
    }
    scope.Touch(&item);
    view.InvalidateItem(&item);
    view.RequestRepaint();
}

// ---------------------------------------------------------------- Edit/Paste Into

void OnEditPasteInto(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* item = dynamic_cast<CImageItem*>(view.CurrentContainer() ? view.GetSelectedItem() : nullptr);
    // The type test keeps the command to items whose type is exactly ITEM_IMAGE.
    if (!doc || !item || item->m_nType != ITEM_IMAGE)
        return;
    CDib pasted = DibFromQImage(QGuiApplication::clipboard()->image());
    // A clipboard without a usable picture shows a message and changes nothing.
    if (!pasted.IsValid() || pasted.GetWidth() < 1 || pasted.GetHeight() < 1) {
        AfxMessageBox(UiTranslate("The clipboard holds no picture."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int W = 0, H = 0;
    PictureBox(*item, W, H);
    // An item with no box at all takes the pasted picture's own size.
    if (W <= 0 || H <= 0) {
        W = pasted.GetWidth();
        H = pasted.GetHeight();
    }
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), item, "Paste Into");
    // The item's picture is made anew at the box size; the paste is drawn into it below.
    item->m_picture.Create(W, H);
    // The larger scale wins, so the paste covers the box and is centred; for example box 200 x 100
    // and paste 100 x 100: sx=2, sy=1, the paste becomes 200 x 200 and is drawn at y=-50, so 50
    // rows above and below fall outside.
    const double sx = double(W) / pasted.GetWidth(), sy = double(H) / pasted.GetHeight();
    int x = 0, y = 0;
    if (sx > sy) {
        const int h = int(pasted.GetHeight() * sx);
        pasted.Resample(W, h);
        y = (H - h) / 2;
    } else {
        const int w = int(pasted.GetWidth() * sy);
        pasted.Resample(w, H);
        x = (W - w) / 2;
    }
    pasted.CompositeTo(item->m_picture, x, y);
    // The validity test catches a picture that Create could not make.
    if (!item->m_picture.IsValid() || !FinishPicture(*item)) {
        AbandonPictureEdit(view, scope);
        return;
    }
    scope.Touch(item);
    view.InvalidateItem(item);
    view.RequestRepaint();
}

// ---------------------------------------------------------------- Crop

static void OnImageCrop(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    ImageTarget t = FindImageTarget(view);
    if (!doc || !t.picture)
        return;
    // A texture is cropped on its own picture with the area dialog only, in a scope of the whole
    // document.
    if (t.texture) {
        DImageCrop dlg(view.DialogParent());
        dlg.m_pPicture = &t.texture->m_picture;
        // A dialog closed without OK or without a selection changes nothing.
        if (dlg.DoModal() != IDOK || !dlg.m_pCanvas || !dlg.m_pCanvas->GetSelection())
            return;
        const CRect rect = *dlg.m_pCanvas->GetSelection();
        if (rect.Width() < 1 || rect.Height() < 1)
            return; // a click, not an area
        CWaitCursor wait;
        CEditScope scope(*doc);
        doc->KeepTextureForCancel(*t.texture);
        // A failed crop shows the message and cancels, so the kept texture is restored.
        if (!CropPictureHolder(*t.texture, rect)) {
            ReportPictureNotStored();
            scope.Cancel();
        } else {
            t.texture->Render();
            TextureChanged(*doc, scope, *t.texture);
        }
        RedrawImageView(view);
        return;
    }
    CImageItem& item = *t.item;
    // the dialog offers the shown size; the picture is only scaled to it after OK
    int W = 0, H = 0;
    // The crop works on the size the item is shown at, not on the source picture's pixels.
    PictureBox(item, W, H);
    if (W < 1 || H < 1)
        return;
    DCrop crop(view.DialogParent());
    // The current and largest size both start at the box, so the dialog cannot offer a crop bigger
    // than the picture.
    crop.m_nWidth = crop.m_nMaxWidth = W;
    crop.m_nHeight = crop.m_nMaxHeight = H;
    // Anchor 0 is the centre.
    crop.m_nAnchor = 0;
    const int result = crop.DoModal();
    CRect rect;
    if (result == IDOK) {
        // Sizes are clamped to 1..box; for example W=300 and a width of 500 entered gives 300.
        rect =
            CropRectForAnchor(W, H, std::clamp(crop.m_nWidth, 1, W), std::clamp(crop.m_nHeight, 1, H), crop.m_nAnchor);
    } else if (result == IDR_CROP_SELECT_AREA) {
        // the area is chosen on the picture as it is shown
        CDib shown = item.m_picture;
        // The copy is resampled to the shown size so the chosen area is in the same coordinates as
        // the box.
        if (shown.GetWidth() != W || shown.GetHeight() != H)
            shown.Resample(W, H);
        DImageCrop area(view.DialogParent());
        area.m_pPicture = &shown;
        if (area.DoModal() != IDOK || !area.m_pCanvas || !area.m_pCanvas->GetSelection())
            return;
        rect = *area.m_pCanvas->GetSelection();
    } else {
        return;
    }
    // The area is cut to the box, so a selection reaching past the picture keeps only its inside
    // part.
    rect.IntersectRect(rect, CRect(0, 0, W, H));
    if (rect.Width() < 1 || rect.Height() < 1)
        return; // a click, not an area
    CWaitCursor wait;
    // The snapshot comes before the picture is resized and cropped.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), &item, "Crop");
    view.InvalidateItem(&item);
    view.InvalidateHandles(&item);
    // The source is scaled to the shown size first, so the rectangle's coordinates match its
    // pixels.
    if (item.m_picture.GetWidth() != W || item.m_picture.GetHeight() != H)
        ResizeItemPicture(item, W, H);
    // For example an item at (10,10) shown 300 x 200 and cropped to 100 x 100 by the centre gives
    // rect (100,50,200,150); the picture becomes 100 x 100 and the item moves to (110,60).
    CropImage(item, rect.left, rect.top, rect.right, rect.bottom);
    // The shown size follows the cropped picture, so the item is not stretched back to its old
    // box.
    item.m_nRenderWidth = item.m_picture.GetWidth();
    item.m_nRenderHeight = item.m_picture.GetHeight();
    if (!FinishPicture(item)) {
        AbandonPictureEdit(view, scope);
        return;
    }
    // the part kept stays where it was on the page
    item.m_nX += rect.left;
    item.m_nY += rect.top;
    scope.Touch(&item);
    view.InvalidateItem(&item);
    view.InvalidateHandles(&item);
    view.RequestRepaint();
}

// ---------------------------------------------------------------- Angle

static void OnImageAngle(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    auto* first = dynamic_cast<CImageItemBase*>(view.CurrentContainer() ? view.GetSelectedItem() : nullptr);
    if (!doc || !first || !KindHas(first->m_nType, kKindPictureBox))
        return;
    DAngle dlg(view.DialogParent());
    // The dialog starts from the first selected item's rotation.
    dlg.m_dAngle = first->m_dRotation;
    if (dlg.DoModal() != IDOK)
        return;
    auto rotatable = [](CItem& item) {
        return KindHas(item.m_nType, kKindPictureBox) && dynamic_cast<CImageItemBase*>(&item);
    };
    // several items turn: their container's snapshot, so one Undo restores them all
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), SnapshotForSelected(view, rotatable), "Angle");
    // Set when any rotated item is flowing, so the container is laid out once after the loop.
    bool flowing = false;
    // Every selected item gets the same angle; the callback returns false to pass over an item
    // that cannot be rotated.
    ChangeEachSelected(scope, view, [&](CItem& selected) {
        if (!rotatable(selected))
            return false;
        auto* item = static_cast<CImageItemBase*>(&selected);
        // The item is invalidated both before and after the change, since rotation changes the
        // area it covers.
        view.InvalidateItem(item);
        view.InvalidateHandles(item);
        item->m_dRotation = dlg.m_dAngle;
        RenderChanged(*item, scope);
        view.InvalidateItem(item);
        view.InvalidateHandles(item);
        flowing = flowing || !item->m_bPositioned;
        return true;
    });
    // Flowing items need the container's layout done again and a full redraw; placed ones only a
    // repaint.
    if (flowing) {
        view.CurrentContainer()->RecalcLayout();
        if (CGroupItem* group = view.CurrentContainer())
            group->LayoutChildren();
        RedrawImageView(view);
    } else {
        view.RequestRepaint();
    }
}

// ---------------------------------------------------------------- Over Color

static void OnImageOverColor(CEditorContext& view)
{
    // Sets the mouse-over colours of the selection; the first selected item's type decides which
    // dialog opens and which items change.
    CKJDoc* doc = view.GetProject();
    CItem* first = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    if (!doc || !first)
        return;
    const int type = first->m_nType;
    if (type == ITEM_LINK) {
        // A link item has no dialog here, so its properties dialog is opened instead.
        view.RunCommand(ID_ITEM_PROPERTIES); // its hover colours are in its dialog
        return;
    }
    auto* picture = dynamic_cast<CImageItemBase*>(first);
    // Items without the over-colour kind trait are left alone.
    if (!picture || !KindHas(type, kKindOverColor))
        return;

    // the selected items of the first one's kind, or (traits given) of the kinds with them
    auto changeEach = [&](const char* undo, unsigned traits, const std::function<void(CImageItemBase&)>& apply) {
        // With traits 0 an item must have the first item's exact type; otherwise any item whose
        // kind has those traits qualifies.
        auto target = [traits, type](CItem& item) {
            const bool kind = traits ? KindHas(item.m_nType, traits) : item.m_nType == type;
            return kind && dynamic_cast<CImageItemBase*>(&item);
        };
        // The snapshot covers the selected items target accepts, so one undo restores them all.
        CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), SnapshotForSelected(view, target), undo);
        ChangeEachSelected(scope, view, [&](CItem& selected) {
            if (!target(selected))
                return false;
            auto& item = static_cast<CImageItemBase&>(selected);
            apply(item);
            // Each changed item has its over look drawn again and its upload state reset.
            item.RenderOverState();
            item.m_nUploadState = 0;
            view.InvalidateItem(&item);
            return true;
        });
        view.RequestRepaint();
    };

    // Kinds with a single shift colour use the colour picker; the others use their own dialogs
    // below.
    if (KindHas(type, kKindOverShift)) {
        // an unset shift opens the picker on its neutral grey, ready to be changed
        COLORREF colour = picture->m_crOverShift;
        // An unset colour has its top byte masked off and the rest is used as the picker's start
        // colour.
        if (tessel::ColorIsUnset(colour))
            colour &= 0x00FFFFFF;
        // Cancelling the picker returns before any scope opens.
        if (!ChooseColorDlg(colour, UiTranslate("Over Color"), TRUE))
            return;
        // The colour is applied to every selected item whose kind has the shift trait, not only to
        // items of the first one's type.
        changeEach("Over Color", kKindOverShift, [colour](CImageItemBase& item) {
            item.m_crOverShift = colour;
            // the hover effect needs the link element the page writes for a link
            if (!tessel::ColorIsUnset(colour) && item.m_link.m_nKind == kLinkNone)
                item.m_link.m_nKind = kLinkAddress;
        });
    } else if (type == ITEM_IMAGE) {
        auto* image = dynamic_cast<CImageItem*>(first);
        if (!image)
            return;
        // each field named once, copied in and, for every selected picture, out
        const auto fields = FieldSet(Field(&DImageOverColor::m_nHue, &CImageItem::m_nHueShift),
                                     Field(&DImageOverColor::m_nBrightness, &CImageItem::m_nBrightnessShift),
                                     Field(&DImageOverColor::m_nSaturation, &CImageItem::m_nSaturationShift),
                                     Field(&DImageOverColor::m_nState, &CImageItem::m_bShowOverState),
                                     Field(&DImageOverColor::m_crColorize, &CImageItem::m_crOverShift));
        // The dialog starts from the first selected image's values.
        DImageOverColor dlg(view.DialogParent());
        fields.In(dlg, *image);
        if (dlg.DoModal() != IDOK)
            return;
        // With traits 0 only items of the first one's type, ITEM_IMAGE, reach the cast to
        // CImageItem.
        changeEach("Over Color", 0,
                   [&dlg, &fields](CImageItemBase& item) { fields.Out(dlg, static_cast<CImageItem&>(item)); });
    } else if (type == ITEM_IMAGE_BUTTON) {
        auto* button = dynamic_cast<CImageButtonItem*>(first);
        if (!button)
            return;
        const auto fields = FieldSet(Field(&DShapeOverColor::m_crFill, &CImageButtonItem::m_crHoverFace),
                                     Field(&DShapeOverColor::m_crLine, &CImageButtonItem::m_crHoverBorder),
                                     Field(&DShapeOverColor::m_crText, &CImageButtonItem::m_crHoverCaption),
                                     Field(&DShapeOverColor::m_nFill, &CImageButtonItem::m_nHoverShadingPlus1),
                                     Field(&DShapeOverColor::m_nBorder, &CImageButtonItem::m_nHoverBorderWidthPlus1));
        // The dialog starts from the first selected button's hover values.
        DShapeOverColor dlg(view.DialogParent());
        fields.In(dlg, *button);
        if (dlg.DoModal() != IDOK)
            return;
        // Only items of the button's type are changed here, each getting the dialog's values.
        changeEach("Over Color", 0,
                   [&dlg, &fields](CImageItemBase& item) { fields.Out(dlg, static_cast<CImageButtonItem&>(item)); });
    }
}

// ---------------------------------------------------------------- registration

void RegisterImageEditCommands(CEditorContext& view)
{
    // Each handler keeps a pointer to the view, so the view must outlive the handlers it holds.
    CEditorContext* v = &view;
    view.OnCommand(ID_IMAGE_CONVERT_TO_BITMAP, [v] { OnImageConvertToBitmap(*v); });
    view.OnCommand(ID_IMAGE_MERGE, [v] { OnImageMerge(*v); });
    view.OnCommand(ID_IMAGE_CLONE, [v] { OnImageCloneImage(*v); });
    view.OnCommand(ID_IMAGE_CHANGE, [v] { OnImageChangeImage(*v); });
    view.OnCommand(ID_EDIT_PASTE_INTO, [v] { OnEditPasteInto(*v); });
    view.OnCommand(ID_IMAGE_CROP, [v] { OnImageCrop(*v); });
    view.OnCommand(ID_IMAGE_ANGLE, [v] { OnImageAngle(*v); });
    view.OnCommand(ID_IMAGE_OVER_COLOR, [v] { OnImageOverColor(*v); });
}
