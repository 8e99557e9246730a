/*
 * The shared base of picture items keeps two state bitmaps, the normal look in m_state[0] and the
 * over look in m_state[1], and stores their frame, edge, shadow and rotation settings. Render
 * hands a bitmap to RenderEffects, which fades its edges, turns it and adds a shadow, after first
 * reducing it when LookScaleFor finds the full-size result too large for the render budget. BoxOf
 * predicts the size each of those steps gives, and m_lookBox with m_reducedLook let LookBox and
 * AtLookBox stretch a reduced look back to its intended box. ExportFiles settles a free base name
 * before writing the rollover sprite and the normal PNG, and WriteHtml writes either a
 * sprite-backed anchor or span, an img or an image input.
 */
#include "model/items/ImageItemBase.h"
#include "model/SizeLimits.h"
#include "model/OutputPaths.h"
#include "model/Escaping.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/Png.h"
#include "model/Border.h"
#include "model/Clipboard.h"
#include "model/Folder.h"
#include "model/BitmapEffects.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/RenderBudget.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

using archive_io::Io;

// ---------------------------------------------------------------- the item

CImageItemBase::CImageItemBase()
{
    m_bPositioned = 1;
    m_nWidthMode = 0;
    m_nHeightMode = 0;
    // Only these fields of the font record get values here; its height and face name are not set
    // by this constructor.
    m_lf.lfCharSet = 1;
    m_lf.lfOutPrecision = 4;
    m_lf.lfClipPrecision = 0;
    m_lf.lfQuality = 1;
    m_lf.lfPitchAndFamily = 0;
    MakeFillAndPadding();
}

CImageItemBase::~CImageItemBase() = default;

// Reading and writing share one sequence of Io calls, so that sequence is the record layout: a
// field added must go at the same place for both directions.
void CImageItemBase::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    Io(ar, m_nRenderWidth);
    Io(ar, m_nRenderHeight);
    Io(ar, m_dRotation);
    Io(ar, m_nFrameShape);
    Io(ar, m_nCornerRadius);
    Io(ar, m_crSecond);
    Io(ar, m_crFrame);
    Io(ar, m_nFrameWidth);
    Io(ar, m_nSupersampling);
    Io(ar, m_nInteriorShading);
    Io(ar, m_nFrameShading);
    Io(ar, m_nEdgeKind);
    Io(ar, m_nEdgeLeft);
    Io(ar, m_nEdgeRight);
    Io(ar, m_nEdgeTop);
    Io(ar, m_nEdgeBottom);
    Io(ar, m_nEdgeSize);
    Io(ar, m_crOverShift);
    Io(ar, m_bShowOverState);
    Io(ar, m_crShadow);
    Io(ar, m_nShadowOffset);
    Io(ar, m_nShadowBlur);
    Io(ar, m_nShadowKind);
    // The font record goes to the archive as its raw bytes, so its size and layout are part of the
    // file format.
    if (ar.IsStoring())
        ar.Write(&m_lf, sizeof m_lf);
    else
        ar.Read(&m_lf, sizeof m_lf);
    // Storing always writes these two fields, while loading reads them only from records of
    // version 88 or later; older records leave both as they were before loading.
    if (ar.IsStoring() || version >= 88) {
        Io(ar, m_nArchivedSince88);
        Io(ar, m_bFormButton);
    }
    if (ar.IsLoading()) {
        // Values from a file are kept where the renderers can work with them.
        m_lf.lfFaceName[sizeof m_lf.lfFaceName - 1] = 0;
        m_nEdgeSize = std::clamp(m_nEdgeSize, 0, 100);
        m_nShadowOffset = std::max(0, m_nShadowOffset);
        m_nShadowBlur = std::clamp(m_nShadowBlur, 0, kMaxShadowRadius - 1);
        m_nFrameWidth = std::clamp(m_nFrameWidth, 0, 1000);
        m_nCornerRadius = std::clamp(m_nCornerRadius, 0, 10000);
        // Render sides stay below kMaxSide, the same bound SetRect keeps, so a bitmap of that size
        // can still be made.
        m_nRenderWidth = std::clamp(m_nRenderWidth, 0, CDib::kMaxSide - 1);
        m_nRenderHeight = std::clamp(m_nRenderHeight, 0, CDib::kMaxSide - 1);
        // A NaN or infinite rotation read from a file becomes no rotation before BoxOf or Rotate
        // can use it.
        if (!std::isfinite(m_dRotation))
            m_dRotation = 0.0;
    }
}

void CImageItemBase::SerializeExtra(CArchive& ar, int version)
{
    CItem::SerializeExtra(ar, version);
    // The value is clamped on load because RenderEffects takes 100 minus it as the shadow's
    // opacity.
    Io(ar, m_nShadowTransparency);
    if (ar.IsLoading())
        m_nShadowTransparency = std::clamp(m_nShadowTransparency, 0, 100);
}

CString CImageItemBase::Describe()
{
    CString s = CItem::Describe();
    // The rotation is appended only when it is not zero, formatted with %g, so 12.5 prints as
    // 12.5.
    if (m_dRotation != 0.0)
        s.AppendFormat(" %g\xC2\xB0", m_dRotation);
    return s;
}

void CImageItemBase::TextSizeDown()
{
    const LONG old = m_lf.lfHeight;
    // Integer arithmetic truncates toward zero: -20 becomes -18, -5 becomes -4, and 5 becomes 4.
    LONG h = old * 9 / 10;
    // Every step changes the size, down to one pixel.
    if (h == old && std::abs(old) > 1)
        h = old > 0 ? old - 1 : old + 1;
    // A height of 1 or -1 gives 0, so the old height is kept and the height never reaches 0.
    if (h == 0)
        h = old;
    m_lf.lfHeight = h;
    Render(0);
}

void CImageItemBase::TextSizeUp()
{
    const LONG old = m_lf.lfHeight;
    LONG h = old * 11 / 10;
    // For small heights the tenth rounds away: 5*11/10 is 5, so the height steps to 6 instead, and
    // a height of 0 goes to -1.
    if (h == old)
        h = old > 0 ? old + 1 : old - 1;
    m_lf.lfHeight = h;
    Render(0);
}

// An item has a rollover exactly when its over-shift colour is set.
bool CImageItemBase::HasRollover() const { return !tessel::ColorIsUnset(m_crOverShift); }

// Each channel of the shift colour, minus 128, is added to the over look's matching channel and
// clamped to 0..255: a shift of (148,128,100) turns a red of 250 into 255 and lowers blue by 28.
void CImageItemBase::RenderOverState()
{
    EnsureRendered();
    if (tessel::ColorIsUnset(m_crOverShift))
        return;
    CDib& over = m_state[1];
    std::uint32_t* p = reinterpret_cast<std::uint32_t*>(over.Lock());
    // A bitmap that cannot be locked is left unchanged.
    if (!p)
        return;
    const int dr = int(GetRValue(m_crOverShift)) - 128, dg = int(GetGValue(m_crOverShift)) - 128,
              db = int(GetBValue(m_crOverShift)) - 128;
    const std::size_t n = std::size_t(over.GetWidth()) * std::size_t(over.GetHeight());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = p[i];
        const int r = std::clamp(int((v >> 16) & 0xFF) + dr, 0, 255);
        const int g = std::clamp(int((v >> 8) & 0xFF) + dg, 0, 255);
        const int b = std::clamp(int(v & 0xFF) + db, 0, 255);
        // The top byte is kept as it was, so only the colour changes and transparency does not.
        p[i] = (v & 0xFF000000u) | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    }
}

// Two items draw the same picture when their serialized bytes match, after fresh has taken this
// item's position, selection and upload state, which the picture does not show. A pending render
// or a different dynamic type gives false at once.
bool CImageItemBase::DrawsSamePictureAs(CItem& fresh)
{
    if (IsRenderPending() || typeid(*this) != typeid(fresh))
        return false;
    // Both records compared with fresh standing where this one stands, selected and sent as
    // it is (none of which its picture shows).
    struct Kept {
        CItem& item;
        int x, y, positioned, selected, upload;
        // The destructor puts fresh's own values back on every way out of the function, an
        // exception included.
        ~Kept()
        {
            item.m_nX = x;
            item.m_nY = y;
            item.m_bPositioned = positioned;
            item.m_bSelected = selected;
            item.m_nUploadState = upload;
        }
    } kept{fresh, fresh.m_nX, fresh.m_nY, fresh.m_bPositioned, fresh.m_bSelected, fresh.m_nUploadState};
    fresh.m_nX = m_nX;
    fresh.m_nY = m_nY;
    fresh.m_bPositioned = m_bPositioned;
    fresh.m_bSelected = m_bSelected;
    fresh.m_nUploadState = m_nUploadState;
    // Both items are written the same way, with kVersionMemory, Serialize followed by
    // SerializeExtra, into memory files.
    const auto write = [](CItem& item, CMemFile& file) {
        CArchive ar(&file, CArchive::store, 4096);
        item.Serialize(ar, kVersionMemory);
        item.SerializeExtra(ar, kVersionMemory);
        ar.Close();
    };
    CMemFile was, now;
    write(*this, was);
    write(fresh, now);
    // The lengths are compared first, so memcmp never reads past the end of the shorter buffer.
    return was.GetLength() == now.GetLength() && std::memcmp(was.Data(), now.Data(), std::size_t(was.GetLength())) == 0;
}

// Items of different dynamic types keep their pictures.
void CImageItemBase::SwapPictures(CItem& other) noexcept
{
    if (typeid(*this) == typeid(other))
        SwapRendering(static_cast<CImageItemBase&>(other));
}

// The looks are exchanged together with the render size, the pending flag and the reduced-look
// record, so each item's LookBox still matches the bitmap it now holds.
void CImageItemBase::SwapRendering(CImageItemBase& other) noexcept
{
    std::swap(m_state[0], other.m_state[0]);
    std::swap(m_state[1], other.m_state[1]);
    std::swap(m_nRenderWidth, other.m_nRenderWidth);
    std::swap(m_nRenderHeight, other.m_nRenderHeight);
    std::swap(m_bRenderPending, other.m_bRenderPending);
    std::swap(m_lookBox, other.m_lookBox);
    std::swap(m_reducedLook, other.m_reducedLook);
}

void CImageItemBase::Render(int state)
{
    // The bitmap's current size is taken as the full size, and the effects are applied to that
    // bitmap in place.
    const CDib& B = m_state[state ? 1 : 0];
    RenderEffects(state, CSize(B.GetWidth(), B.GetHeight()));
}

void CImageItemBase::RenderEffects(int state, CSize full)
{
    // Only a render of the normal look clears the pending flag and the reduced-look record; the
    // over look leaves both as they are.
    if (state == 0) {
        m_bRenderPending = false;
        m_lookBox = m_reducedLook = CSize();
    }
    CDib& B = m_state[state ? 1 : 0];
    if (!B.IsValid())
        return;
    const double scale = LookScaleFor(full);
    // The box is computed at full scale with anySize before any step changes B, and step 336
    // records it as the size the reduced look stands for.
    const std::optional<CSize> box = BoxOf(full, nullptr, 1.0, true);
    // A reduced look is resampled down to at most the scaled sides and never enlarged: with scale
    // 0.5, a 10000 by 4000 bitmap shrinks to about 5000 by 2000.
    if (scale < 1.0) {
        render_budget::NoteClamped();
        const int w = render_budget::ScaledSide(full.cx, scale), h = render_budget::ScaledSide(full.cy, scale);
        if (B.GetWidth() > w || B.GetHeight() > h)
            B.Resample(std::min(w, B.GetWidth()), std::min(h, B.GetHeight()));
    }
    // Edge kind 1 fades linearly; kind 2 fades elliptically, with the size taken as a fraction, so
    // 40 becomes 0.4.
    if (m_nEdgeKind == 1)
        ApplyLinearEdgeFade(B, m_nEdgeLeft, m_nEdgeRight, m_nEdgeTop, m_nEdgeBottom, m_nEdgeSize);
    else if (m_nEdgeKind == 2)
        ApplyEllipticalEdgeFade(B, m_nEdgeLeft, m_nEdgeRight, m_nEdgeTop, m_nEdgeBottom,
                                std::clamp(m_nEdgeSize, 0, 100) / 100.0);
    if (m_dRotation != 0.0) {
        // The corners the turn uncovers are filled with the layout background, made opaque through
        // the top byte.
        const std::uint32_t fill = tessel::ColorRefToPixel(m_crLayoutBack) | 0xFF000000u;
        // When the rotation cannot be made, the unrotated bitmap stays.
        if (std::unique_ptr<CDib> rotated = B.Rotate(m_dRotation, fill, true, false)) {
            B = std::move(*rotated); // taken over, not copied: a large look is one allocation
            B.SetOpaqueFlag(0);
        }
    }
    // The shadow's opacity is 100 minus the transparency, so a transparency of 30 gives 70, and
    // only the colour bits of the shadow colour are passed.
    if (m_nShadowKind > 0) {
        int offset = 0, radius = 0;
        ShadowAtScale(scale, offset, radius);
        std::unique_ptr<CDib> shadow =
            MakeShadowBitmap(&B, 100 - std::clamp(m_nShadowTransparency, 0, 100), offset, radius,
                             tessel::ColorRefToPixel(m_crShadow) & 0x00FFFFFFu, m_crSecond);
        if (shadow) {
            B = std::move(*shadow);
            B.SetOpaqueFlag(0);
        }
    }
    // The record is kept only for a reduced normal look, so LookBox can later tell whether
    // m_state[0] is still that look.
    if (state == 0 && scale < 1.0 && B.IsValid()) {
        m_lookBox = *box;
        m_reducedLook = CSize(B.GetWidth(), B.GetHeight());
    }
}

double CImageItemBase::LookScaleFor(CSize full) const
{
    // The box asked for, also where a turn or shadow at that size could not be made: those
    // are drawn reduced too, never made at full size first to fail.
    const std::optional<CSize> box = BoxOf(full, nullptr, 1.0, true);
    // Without a box, for example a side of zero, the look is drawn at full scale.
    if (!box)
        return 1.0;
    const std::int64_t ceiling = render_budget::LookCeiling(LookSourcePixels());
    double scale = render_budget::LookScale(box->cx, box->cy, LookSourcePixels());
    const int longest = std::max(box->cx, box->cy);
    // The longest side is kept below kMaxSide: a box 3 times kMaxSide long is scaled to a little
    // under a third.
    if (longest >= CDib::kMaxSide)
        scale = std::min(scale, double(CDib::kMaxSide - 1) / longest);
    // The sides of a reduced look are rounded and its shadow's blur at least 1: a little
    // less keeps it within the ceiling and makeable (a look of a few pixels always is).
    for (std::optional<CSize> reduced; scale < 1.0 && scale > 1e-4; scale *= 0.995) {
        // Each try lowers the scale by 0.5 percent until the reduced box fits the pixel ceiling. A
        // box that BoxOf cannot make at this scale also keeps the loop going, and the loop gives
        // up below 1e-4.
        reduced = BoxOf(full, nullptr, scale);
        if (reduced && std::int64_t(reduced->cx) * reduced->cy <= ceiling)
            break;
    }
    return scale;
}

// A blur of b gives a radius of b+1. At scale 0.3, an offset of 10 and a blur of 4 give an offset
// of 3 and a radius of max(1, int(1.5)), which is 1.
void CImageItemBase::ShadowAtScale(double scale, int& offset, int& radius) const
{
    // A reduced look gets its shadow reduced alike.
    offset = scale < 1.0 ? int(m_nShadowOffset * scale) : m_nShadowOffset;
    radius = scale < 1.0 ? std::max(1, int((m_nShadowBlur + 1) * scale)) : m_nShadowBlur + 1;
}

CSize CImageItemBase::LookBox() const
{
    const CDib& look = m_state[0];
    // The recorded box counts only while the normal look still has exactly the reduced size
    // recorded; any other bitmap, after a swap for example, reports its own size.
    if (m_reducedLook.cx > 0 && look.GetWidth() == m_reducedLook.cx && look.GetHeight() == m_reducedLook.cy)
        return m_lookBox;
    return CSize(look.GetWidth(), look.GetHeight());
}

// The returned copy is stretched to LookBox, and an invalid look comes back as it is.
CDib CImageItemBase::AtLookBox(const CDib& look) const
{
    CDib copy = look;
    const CSize box = LookBox();
    if (copy.IsValid() && (copy.GetWidth() != box.cx || copy.GetHeight() != box.cy))
        copy.Resample(box.cx, box.cy);
    return copy;
}

// The base has no way to measure a look without drawing it, so NormalLookSize renders instead.
std::optional<CSize> CImageItemBase::MeasureNormalLook() { return std::nullopt; }

// The size RenderEffects would produce for a full size at a given scale. With anySize false, a
// side of kMaxSide or more, or a shadow ShadowBoxSize cannot size, gives no box; with anySize true
// only a side below 1 does. beforeShadow receives the size after rotation.
std::optional<CSize> CImageItemBase::BoxOf(CSize full, CSize* beforeShadow, double scale, bool anySize) const
{
    CSize look(render_budget::ScaledSide(full.cx, scale), render_budget::ScaledSide(full.cy, scale));
    // As RenderEffects: the edge fades keep the size, a rotation takes the bounding box,
    // a shadow grows by its offset and blur.
    auto makeable = [anySize](CSize size) {
        return size.cx >= 1 && size.cy >= 1 && (anySize || (size.cx < CDib::kMaxSide && size.cy < CDib::kMaxSide));
    };
    if (!makeable(look))
        return std::nullopt;
    if (m_dRotation != 0.0) {
        look = CDib::RotatedSize(look.cx, look.cy, m_dRotation, false);
        if (!makeable(look))
            return std::nullopt;
    }
    if (beforeShadow)
        *beforeShadow = look;
    if (m_nShadowKind > 0) {
        int offset = 0, radius = 0, w = 0, h = 0;
        ShadowAtScale(scale, offset, radius);
        // With anySize the box uses w and h even when ShadowBoxSize reports failure.
        if (!ShadowBoxSize(look.cx, look.cy, offset, radius, w, h) && !anySize)
            return std::nullopt;
        look = CSize(w, h);
    }
    return look;
}

std::optional<CSize> CImageItemBase::EffectsSize(CSize look) const
{
    CSize shadowed;
    const std::optional<CSize> box = BoxOf(look, &shadowed, 1.0, true);
    // Drawn reduced (the ceiling, or a side too long for a bitmap), it takes the box asked.
    if (!box || LookScaleFor(look) < 1.0)
        return box;
    // Drawn at its own size, a shadow whose blur its pixels may reduce is smaller.
    int w = 0, h = 0;
    // At full scale the shadow bitmap is checked with the unscaled offset and blur plus one, and a
    // size it cannot make gives no box.
    if (m_nShadowKind > 0 && !ShadowBitmapSize(shadowed.cx, shadowed.cy, m_nShadowOffset, m_nShadowBlur + 1, w, h))
        return std::nullopt;
    return box;
}

bool CImageItemBase::NormalLookSize(CSize& size)
{
    // A pending render is measured through MeasureNormalLook if the item can do so, and otherwise
    // rendered. The result is false when no normal look exists, though size is still set.
    if (m_bRenderPending) {
        if (const std::optional<CSize> measured = MeasureNormalLook()) {
            size = *measured;
            return true;
        }
        EnsureRendered();
    }
    size = LookBox();
    return m_state[0].IsValid();
}

void CImageItemBase::RecalcLayout()
{
    CItem::RecalcLayout();
    // A GIF item keeps the box SetRect gave it.
    if (m_nType == ITEM_GIF)
        return;
    // without a picture (none stored, or one that cannot be decoded) the item keeps the
    // box the file gives it, so laying out and saving never shrink it to nothing
    CSize look;
    if (!NormalLookSize(look))
        return;
    // insets of a damaged file or paste may be huge: the sum is bounded, never overflows
    auto side = [](long long picture, long long a, long long b) {
        // The sum is worked out in long long and clamped to 0..kMaxLayoutDistance: a look of 200
        // with insets 10 and 15 gives 225.
        return int(std::clamp<long long>(picture + a + b, 0, kMaxLayoutDistance));
    };
    m_nWidth = side(look.cx, m_nInset[SIDE_LEFT], m_nInset[SIDE_RIGHT]);
    m_nHeight = side(look.cy, m_nInset[SIDE_TOP], m_nInset[SIDE_BOTTOM]);
}

void CImageItemBase::SetRect(int left, int top, int right, int bottom)
{
    CRect rc(left, top, right, bottom);
    // Normalizing lets corners given in either order give the same rectangle.
    rc.NormalizeRect();
    const int W = std::min(rc.Width(), CDib::kMaxSide - 1), H = std::min(rc.Height(), CDib::kMaxSide - 1);
    // A GIF item takes the rectangle both as its box and as its render size.
    if (m_nType == ITEM_GIF) {
        m_nRenderWidth = m_nWidth = W;
        m_nRenderHeight = m_nHeight = H;
    } else {
        // An item without a size has nothing to scale: the rectangle less the insets is
        // the new render size.
        if (m_nWidth > 0)
            m_nRenderWidth = int(std::int64_t(m_nRenderWidth) * W / m_nWidth);
        else
            m_nRenderWidth = std::max(0, W - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT]);
        if (m_nHeight > 0)
            m_nRenderHeight = int(std::int64_t(m_nRenderHeight) * H / m_nHeight);
        else
            m_nRenderHeight = std::max(0, H - m_nInset[SIDE_TOP] - m_nInset[SIDE_BOTTOM]);
        m_nRenderWidth = std::clamp(m_nRenderWidth, 0, CDib::kMaxSide - 1);
        m_nRenderHeight = std::clamp(m_nRenderHeight, 0, CDib::kMaxSide - 1);
    }
    // The look is rendered before RecalcLayout, which sizes the box from the new look; the upload
    // state is reset after every change made here.
    m_nX = rc.left;
    m_nY = rc.top;
    Render(0);
    RecalcLayout();
    m_nUploadState = 0;
}

CString CImageItemBase::GetSafeBaseName() const
{
    // A stored base name is returned unfiltered, and SettleBaseName filters it.
    if (!m_strBaseName.IsEmpty())
        return m_strBaseName;
    // An unnamed item with serial 7 becomes img7; a name that filters to nothing falls back to the
    // serial's digits alone.
    CString name = m_strName.IsEmpty() ? CString::Formatted("img%d", m_nSerial) : m_strName;
    CString safe = SafeFileNameText(name);
    if (safe.IsEmpty())
        safe.Format("%d", m_nSerial);
    return safe;
}

// The name comes from the safe base name, not from the settled output base, and always ends in
// .png.
CString CImageItemBase::GetFileName() const { return GetSafeBaseName() + ".png"; }

CString GetRolloverFileName(const CImageItemBase& item) { return item.GetOutputBaseName() + "_over.png"; }

void CImageItemBase::SettleBaseName(CPublishContext& context, const char* extension)
{
    // A stored base name may come from a file: filter it as well.
    m_strOutputBase.Empty();
    CString base = SafeFileNameText(GetSafeBaseName());
    if (base.IsEmpty())
        base.Format("%d", m_nSerial);
    const bool sprite = HasRollover();
    auto taken = [&](const CString& b) {
        return context.FindFile(b + extension, &m_nUploadState)
            || (sprite && context.FindFile(b + "_over.png", &m_nUploadState));
    };
    // The first free name wins: when logo.png is taken the next tries are logo_2, logo_3 and so
    // on. For a rollover, a taken _over.png name also counts.
    CString candidate = base;
    for (int n = 2; taken(candidate); ++n)
        candidate = CString::Formatted("%s_%d", base.GetString(), n);
    m_strOutputBase = candidate;
}

int CImageItemBase::ExportRolloverSprite(CPublishContext& context)
{
    const CString name = GetRolloverFileName(*this);
    const CString local = context.m_strOutputRoot + context.m_strCurrentFolder + name;
    EnsureRendered();
    RenderOverState();
    // The sprite is the item's box wide and twice its height, each side at least 1 and below
    // kMaxSide. The shown look goes on top and the other below, matching the background positions
    // 0 and minus the height in WriteRolloverCss.
    const int w = std::max(1, m_nWidth), h = std::max(1, m_nHeight);
    CDib sprite;
    sprite.Create(std::min(w, CDib::kMaxSide - 1), std::min(2 * h, CDib::kMaxSide - 1));
    sprite.FillRect(0xFFFFFFFFu);
    // A look drawn reduced is stretched into its box here as the page stretches the picture.
    const CDib top = AtLookBox(m_bShowOverState ? m_state[1] : m_state[0]);
    const CDib below = AtLookBox(m_bShowOverState ? m_state[0] : m_state[1]);
    if (top.IsValid())
        top.CompositeTo(sprite, 0, 0);
    if (below.IsValid())
        below.CompositeTo(sprite, 0, h);
    const PackedBitmapPtr packed = sprite.CopyToGlobal();
    // A failed save is passed to AddWrittenFile as its result, and the function gives 1 only when
    // AddWrittenFile accepts the file.
    return context.AddWrittenFile(packed && SavePNG(local, *packed), local, context.m_strCurrentFolder + name,
                                  kPublishFilePicture, &m_nUploadState)
        ? 1
        : 0;
}

bool CImageItemBase::ExportFiles(CPublishContext& context)
{
    // The base name must be settled before the sprite, because the sprite's file name is built
    // from it.
    EnsureRendered();
    SettleBaseName(context, ".png");
    if (HasRollover() && !ExportRolloverSprite(context))
        return false;
    if (!CItem::ExportFiles(context))
        return false;
    const CString name = GetOutputBaseName() + ".png";
    const CString local = context.m_strOutputRoot + context.m_strCurrentFolder + name;
    // The output name is set even when no normal picture is written below.
    m_strOutputName = name;
    // The page shows the sprite: the normal look alone is a file only when another item
    // shows it.
    if (HasRollover() && !context.m_shownElsewhere.count(this))
        return true;
    // An item with nothing to show (an artistic text without text) still gets a picture of
    // its size, clear, so that its page finds one and the site is written.
    CDib clear;
    if (!m_state[0].IsValid()) {
        clear.Create(std::clamp(m_nWidth, 1, CDib::kMaxSide - 1), std::clamp(m_nHeight, 1, CDib::kMaxSide - 1));
        clear.FillRect(0xFFFFFFFFu); // the top byte is transparency: white, fully clear
    }
    const PackedBitmapPtr packed = (m_state[0].IsValid() ? m_state[0] : clear).CopyToGlobal();
    return context.AddWrittenFile(packed && SavePNG(local, *packed), local, context.m_strCurrentFolder + name,
                                  kPublishFilePicture, &m_nUploadState);
}

void CImageItemBase::Draw(CDC* dc)
{
    // The base drawing is done before the null check, so only the picture needs a device context.
    CItem::Draw(dc);
    if (!dc)
        return;
    EnsureRendered();
    // The editor shows the over look only for an item with a rollover whose m_bShowOverState is 1.
    CDib& dib = m_state[HasRollover() && m_bShowOverState == 1 ? 1 : 0];
    if (!dib.IsValid())
        return;
    const int l = m_nInset[SIDE_LEFT], t = m_nInset[SIDE_TOP];
    // A look that fills the whole box is drawn unscaled at the insets; any other look, a reduced
    // one included, is stretched into the box minus the insets.
    if (dib.GetWidth() == m_nWidth && dib.GetHeight() == m_nHeight)
        dib.DrawTransparent(dc, l, t);
    else
        dib.DrawTransparentStretched(dc, l, t, m_nWidth - l - m_nInset[SIDE_RIGHT],
                                     m_nHeight - t - m_nInset[SIDE_BOTTOM]);
}

CString CImageItemBase::GetStyle()
{
    CString s;
    if (m_bPositioned)
        s.AppendFormat("position:absolute;left:%dpx;top:%dpx;", m_nX, m_nY);
    if (m_bHidden)
        s += "visibility:hidden;";
    // Width and height are the box minus its insets and are never negative.
    s.AppendFormat("height:%dpx;", std::max(0, m_nHeight - m_nInset[SIDE_TOP] - m_nInset[SIDE_BOTTOM]));
    s.AppendFormat("width:%dpx;", std::max(0, m_nWidth - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT]));
    static const char* const kCursors[8] = {nullptr, "default", "crosshair", "pointer", "move", "text", "wait", "help"};
    // Cursor values 1 to 7 pick a CSS cursor; 0 or any other value writes none.
    if (m_nCursor >= 1 && m_nCursor <= 7)
        s.AppendFormat("cursor:%s;", kCursors[m_nCursor]);
    if (m_nPadding > 0)
        s.AppendFormat("padding:%dpx;", m_nPadding);
    if (m_pPadding)
        s += WritePaddingStyle(*m_pPadding);
    // A rollover's background is its sprite, addressed from the page (WriteRolloverCss).
    if (!HasRollover() && m_pFill)
        m_pFill->WriteCss(s);
    static const char* const kBorderNames[BORDER_COUNT] = {"border", "border-left", "border-top", "border-right",
                                                           "border-bottom"};
    for (int i = 0; i < BORDER_COUNT; ++i)
        s += WriteBorderStyle(m_borders[i], kBorderNames[i]);
    // An opacity of 50 writes opacity:0.500000 together with filter:alpha(opacity=50).
    if (m_nOpacity != 100)
        s.AppendFormat("opacity:%f;filter:alpha(opacity=%d);", m_nOpacity / 100.0, m_nOpacity);
    s += WriteMarginStyle(m_margin, m_nBlockAlign);
    s += m_strExtraCss;
    return s;
}

void CImageItemBase::WriteRolloverCss(CPageOutput& out)
{
    // The generated id stands in for a missing name; the project keeps its own.
    const CString htmlId = GetHtmlId();
    // The id is escaped only for the CSS selector; the id attribute carries it unescaped.
    const CString id = CssEscapeIdent(htmlId);
    out.AppendCssLine(CString::Formatted("#%s:link { background-position:0px 0px; }", id.GetString()));
    // On hover the background moves up by the item's height, showing the sprite's lower half.
    out.AppendCssLine(CString::Formatted("#%s:hover { background-position:0px -%dpx;  }", id.GetString(), m_nHeight));
    CString href;
    m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, m_link.m_pTargetFolder), out);
    // an anchor only where the picture leads somewhere; :hover works on any element
    const bool link = href.Find(" href=") >= 0;
    out.Append(link ? "<a" : "<span");
    out.AppendAttribute("style",
                        GetStyle() + "background-image:url(" + ItemFileHref(*this, out, GetRolloverFileName(*this))
                            + ");display:block;");
    out.AppendAttribute("id", htmlId);
    out.Append(href);
    if (!m_strTitle.IsEmpty())
        out.AppendAttribute("title", m_strTitle.GetUtf8());
    // the picture is a background: without a name the link is announced as nothing, and
    // without a link it is named as the picture it shows
    if (!link)
        out.AppendAttribute("role", CString("img"));
    out.Append(" aria-label=\"" + HtmlEscape(PictureName(*this), true) + "\"");
    WriteEventAttributes(out);
    out.Append(link ? "></a>" : "></span>");
}

void CImageItemBase::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    WriteTextBoxStyle(out);
    if (HasRollover()) {
        WriteRolloverCss(out);
    } else {
        const CString src = ItemFileHref(*this, out, GetPublishedName());
        CString style = GetStyle();
        // A form button becomes an image input without any link; any other picture becomes an img,
        // wrapped in an anchor when the link gives an href.
        if (!m_bFormButton) {
            CString href;
            m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, m_link.m_pTargetFolder), out);
            if (!href.IsEmpty()) {
                out.Append("<a").Append(href);
                // Whatever MovePlacementToLink takes out of the style goes on the anchor, and the
                // img keeps the rest.
                const CString place = MovePlacementToLink(style);
                if (!place.IsEmpty())
                    out.AppendAttribute("style", place);
                out.Append(">");
            }
            out.Append("<img");
            WriteIdClassTitle(out);
            out.AppendAttribute("alt", PictureName(*this));
            if (!style.IsEmpty())
                out.AppendAttribute("style", style);
            WriteEventAttributes(out);
            out.AppendAttribute("src", src);
            out.Append(">");
            if (!href.IsEmpty())
                out.Append("</a>");
        } else {
            out.Append("<input");
            out.AppendAttribute("type", CString("image"));
            WriteIdClassTitle(out);
            out.AppendAttribute("alt", PictureName(*this));
            if (!style.IsEmpty())
                out.AppendAttribute("style", style);
            WriteEventAttributes(out);
            out.AppendAttribute("src", src);
            out.Append(">");
        }
    }
    WriteParagraphEnd(out);
    out.AppendLine();
}
