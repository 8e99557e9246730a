/*
 * Implements the fill record: it is loaded and saved as a fixed record plus an extension holding
 * the transparency, rendered into a colour tile or gradient bitmap, painted into a device context,
 * described as CSS, and saved as a PNG when published. A load clears the resolved picture and
 * renders again, so m_bitmap follows the stored values; Paint and MakeImageFileName also render
 * when the bitmap is missing. COptionalFill allocates a fill only on first edit, or when a loaded
 * record differs from a new one, reading into a per-thread spare record. WriteCss relies on
 * m_pFolder being set to the page's folder and on m_strOutputName, which MakeImageFileName sets.
 */
#include "model/FillStyle.h"
#include "framework/core/PerThread.h"
#include "model/Escaping.h"

#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/Gdi.h"
#include "framework/core/Png.h"
#include "framework/core/CFile.h"
#include "model/Folder.h"
#include "model/Item.h"
#include "model/HtmlWriting.h"
#include "model/Picture.h"
#include "model/PublishContext.h"
#include "model/RunningKey.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One channel (shift 0, 8, 16, 24) of a pixel.
int Channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xFFu); }

// Per channel, transparency included: (b x i) / n + (a x (n - i)) / n, each quotient
// truncated on its own.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int i, int n)
{
    // With a channel of 200 in a and 100 in b, i = 1 and n = 4: 100 x 1 / 4 = 25 plus 200 x 3 / 4
    // = 150 gives 175. i = 0 gives a exactly, and the callers keep i below n, so the last step
    // stops one short of b.
    std::uint32_t v = 0;
    for (int s = 0; s < 32; s += 8)
        v |= std::uint32_t(((Channel(b, s) * i) / n + (Channel(a, s) * (n - i)) / n) & 0xFF) << s;
    return v;
}

// (b x d) / w + (a x e) / w per channel.
std::uint32_t Mix2(std::uint32_t a, int e, std::uint32_t b, int d, int w)
{
    // Works like Mix with the two weights given apart; Render passes s - k and k over s, or half -
    // r and r over half.
    std::uint32_t v = 0;
    for (int s = 0; s < 32; s += 8)
        v |= std::uint32_t(((Channel(b, s) * d) / w + (Channel(a, s) * e) / w) & 0xFF) << s;
    return v;
}

std::uint32_t WithTransparency(COLORREF c, int t)
{
    // Keeps the colour's three low bytes and puts t, held to 0..255, in the top byte; Render
    // passes tenths scaled so that 10 becomes 255.
    return (tessel::ColorRefToPixel(c) & 0x00FFFFFFu) | (std::uint32_t(std::clamp(t, 0, 255)) << 24);
}

// "../" for every folder from the page's folder up to the top: the way to the site root.
CString PathToRoot(const CFolder* folder)
{
    // One "../" for the given folder and one for each parent above it, so a folder whose parent
    // has no parent yields "../../", and a null folder yields an empty path; the walk ends after
    // 10000 steps even if the parent chain loops.
    CString path;
    for (int depth = 0; folder && depth < 10000; folder = folder->GetParentFolder(), ++depth)
        path += "../";
    return path;
}

// Indexed by gradient direction 0..8: the straight strips 0..3 repeat along the top, left, bottom
// or right edge, while the corner pieces 4..7 and the radial piece 8 are placed once, as Paint
// draws them.
const char* const kGradientCss[9] = {
    "background-repeat:repeat-x;background-position:top center;",
    "background-repeat:repeat-y;background-position:center left;",
    "background-repeat:repeat-x;background-position:bottom center;",
    "background-repeat:repeat-y;background-position:center right;",
    "background-repeat:no-repeat;background-position:top left;",
    "background-repeat:no-repeat;background-position:top right;",
    "background-repeat:no-repeat;background-position:bottom left;",
    "background-repeat:no-repeat;background-position:bottom right;",
    "background-repeat:no-repeat;background-position:center center;",
};

// Indexed by m_nPosition 0..8 in the same order as Paint's offsets; position 9 has no entry, and
// WriteCss writes its pixel offsets instead.
const char* const kPositionCss[9] = {
    "background-position:top center; ",   "background-position:center left; ",  "background-position:bottom center; ",
    "background-position:center right; ", "background-position:top left; ",     "background-position:top right; ",
    "background-position:bottom left; ",  "background-position:bottom right; ", "background-position:center center; ",
};

// Indexed by m_nRepeat: bit 1 repeats across and bit 0 down, the same reading Paint makes (2 or 3
// across, 1 or 3 down).
const char* const kRepeatCss[4] = {
    "background-repeat:no-repeat;",
    "background-repeat:repeat-y;",
    "background-repeat:repeat-x;",
    "background-repeat:repeat;",
};

} // namespace

CFillStyle::CFillStyle() = default;

bool CFillStyle::SameBytesAs(CFillStyle& other)
{
    // Writes each fill's record and then its extension into its own memory archive, the order a
    // load reads them in. The lengths are compared first so memcmp never reads past the shorter
    // buffer. Storing copies a resolved picture's id into m_nPictureId, which is why neither fill
    // is const.
    const auto write = [](CFillStyle& fill, CMemFile& file) {
        CArchive ar(&file, CArchive::store, 4096);
        fill.Serialize(ar, kVersionMemory);
        fill.SerializeExtension(ar);
        ar.Close();
    };
    CMemFile one, another;
    write(*this, one);
    write(other, another);
    return one.GetLength() == another.GetLength()
        && std::memcmp(one.Data(), another.Data(), std::size_t(one.GetLength())) == 0;
}

// A colour fill counts as set only when its colour is not the unset marker; every other kind
// counts as set whatever its values.
bool CFillStyle::IsSet() const { return m_nKind != KindColor || !tessel::ColorIsUnset(m_crColor); }

bool CFillStyle::ShowsTexture(const CPicture& texture) const
{
    // Matching by a nonzero id finds the texture even when a load cleared m_pPicture and it was
    // not resolved again; a texture with id 0 matches only by pointer.
    return m_pPicture == &texture || (texture.m_nPictureId != 0 && m_nPictureId == texture.m_nPictureId);
}

bool CFillStyle::IsDefaultRecord() const
{
    // Compares against one static new fill. Stops are compared through Get, so a fill holding stop
    // values equal to the defaults still counts as default. A resolved m_pPicture makes the fill
    // non-default even though the pointer is not stored.
    static const CFillStyle d;
    for (int i = 0; i < kStops; ++i)
        if (!(m_stops.Get(i) == d.m_stops.Get(i)))
            return false;
    return m_nKind == d.m_nKind && m_nDirection == d.m_nDirection && m_nEndMode == d.m_nEndMode
        && m_nLength == d.m_nLength && m_crColor == d.m_crColor && m_nPosition == d.m_nPosition
        && m_nRepeat == d.m_nRepeat && m_crStart == d.m_crStart && m_crSecond == d.m_crSecond
        && m_strFileName == d.m_strFileName && m_nPictureId == d.m_nPictureId && !m_pPicture && m_nX == d.m_nX
        && m_nY == d.m_nY && m_nUploadState == d.m_nUploadState && m_strAddress == d.m_strAddress
        && m_bFixed == d.m_bFixed && m_nTransparency == d.m_nTransparency;
}

CFillStyle& COptionalFill::Edit()
{
    // The first write allocates a new fill and later calls return the same object, so references
    // stay valid until m_p is replaced by assignment or the holder is destroyed.
    if (!m_p)
        m_p = std::make_unique<CFillStyle>();
    return *m_p;
}

const CFillStyle& COptionalFill::Get() const
{
    // All unheld fills read this one shared new record.
    static const CFillStyle kNew;
    return m_p ? *m_p : kNew;
}

namespace {

// Most optional fills are never held: a load reads each into one spare record, which a
// fill takes only when what it read differs from a new record (so the spare is always
// new), and a save writes absent ones from one blank record (writing leaves it as it is).
CFillStyle& BlankFill()
{
    return tessel::PerThread([] { return new CFillStyle; });
}

template <typename ReadInto> void ReadOptional(std::unique_ptr<CFillStyle>& held, ReadInto&& read)
{
    // The spare is kept per thread and left empty whenever a fill took it or a read failed; it is
    // made again here, so each read starts from a new record.
    std::unique_ptr<CFillStyle>& spare = tessel::PerThread([] { return new std::unique_ptr<CFillStyle>; });
    if (!spare)
        spare = std::make_unique<CFillStyle>();
    try {
        read(*spare);
    } catch (...) {
        spare.reset(); // half read: not new any more
        throw;
    }
    // Only a record that differs from a new one is kept. Otherwise held is left as it was, and the
    // spare, still equal to a new record, waits for the next read.
    if (!spare->IsDefaultRecord())
        held = std::move(spare);
}

} // namespace

void COptionalFill::Serialize(CArchive& ar, int version)
{
    // An unheld fill is written from the blank record, so the archive always holds a full record
    // and a load reads the same bytes whether or not the fill was held.
    if (ar.IsStoring()) {
        (m_p ? *m_p : BlankFill()).Serialize(ar, version);
        return;
    }
    // Any fill held before the load is dropped first; it stays null when the record read equals a
    // new one.
    m_p.reset();
    ReadOptional(m_p, [&](CFillStyle& fill) { fill.Serialize(ar, version); });
}

void COptionalFill::SerializeExtension(CArchive& ar)
{
    // A held fill reads or writes its own extension; only a load into an unheld fill goes through
    // the spare. A record of defaults with, say, transparency 3 in its extension therefore still
    // ends up held. On load Serialize must run first, since it decides whether m_p exists here.
    if (m_p || ar.IsStoring()) {
        (m_p ? *m_p : BlankFill()).SerializeExtension(ar);
        return;
    }
    ReadOptional(m_p, [&](CFillStyle& fill) { fill.SerializeExtension(ar); });
}

void CFillStyle::CopySettings(const CFillStyle& other)
{
    // Only these eight values are copied: end mode, second colour, transparency, stops, file name,
    // picture id, offsets, address and fixed flag keep their own values, and m_bitmap is not
    // rendered again.
    m_nKind = other.m_nKind;
    m_crStart = other.m_crStart;
    m_crColor = other.m_crColor;
    m_nDirection = other.m_nDirection;
    m_nLength = other.m_nLength;
    m_nPosition = other.m_nPosition;
    m_pPicture = other.m_pPicture;
    m_nRepeat = other.m_nRepeat;
}

void CFillStyle::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        // A picture that was not found keeps its stored id, so a save never drops it.
        if (m_pPicture)
            m_nPictureId = m_pPicture->m_nPictureId;
        // The layout is the fixed fields in this order, then the address and the fixed flag, then
        // three values per stop. A load reads the address only from version 87, and the fixed flag
        // and stops only from version 88.
        ar << std::int32_t(m_nKind) << std::int32_t(m_nDirection) << std::int32_t(m_nEndMode) << std::int32_t(m_nLength)
           << std::uint32_t(m_crColor) << std::int32_t(m_nPosition) << std::int32_t(m_nRepeat)
           << std::uint32_t(m_crStart) << std::uint32_t(m_crSecond) << m_strFileName << std::int32_t(m_nPictureId)
           << std::int32_t(m_nX) << std::int32_t(m_nY) << std::int32_t(m_nUploadState) << m_strAddress
           << std::int32_t(m_bFixed);
        for (int i = 0; i < kStops; ++i) {
            const CGradientStops::Stop stop = m_stops.Get(i);
            ar << std::uint32_t(stop.color) << std::int32_t(stop.alpha) << std::int32_t(stop.position);
        }
        return;
    }
    // Reads into 32-bit locals so the archive's fixed-width values convert into the members' own
    // types.
    std::int32_t kind, direction, endMode, length, position, repeat, pictureId, x, y, upload;
    std::uint32_t color, start, second;
    ar >> kind >> direction >> endMode >> length >> color >> position >> repeat >> start >> second >> m_strFileName
        >> pictureId >> x >> y >> upload;
    m_nKind = kind;
    m_nDirection = direction;
    m_nEndMode = endMode;
    m_nLength = length;
    m_crColor = color;
    m_nPosition = position;
    m_nRepeat = repeat;
    m_crStart = start;
    m_crSecond = second;
    m_nPictureId = pictureId;
    m_nX = x;
    m_nY = y;
    m_nUploadState = upload;
    // Fields an older version lacks are not touched, so they keep what this object held before the
    // read; through ReadOptional those are a new record's values.
    if (version >= 87)
        ar >> m_strAddress;
    if (version >= 88) {
        std::int32_t fixed;
        ar >> fixed;
        m_bFixed = fixed;
        for (int i = 0; i < kStops; ++i) {
            std::uint32_t c;
            std::int32_t alpha, pos;
            ar >> c >> alpha >> pos;
            m_stops.Set(i, CGradientStops::Stop{c, alpha, pos});
        }
    }
    // The picture pointer is cleared for the document to resolve again from m_nPictureId, and the
    // bitmap is rendered without zeroing the upload state just read.
    m_pPicture = nullptr;
    Render(false);
}

void CFillStyle::SerializeExtension(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(m_nTransparency);
        return;
    }
    std::int32_t t;
    ar >> t;
    // The record before it rendered the fill at the transparency it holds: only another
    // value renders again (a load reads this for every fill of the project).
    const int transparency = std::clamp(t, 0, 10);
    // A colour fill whose extension holds the value it already has skips rendering, while a
    // gradient renders again even at an equal value. Values outside 0..10 are held to it, so 15 is
    // read as 10.
    if (transparency == m_nTransparency && m_nKind == KindColor)
        return;
    m_nTransparency = transparency;
    Render(false);
}

void CFillStyle::Render(bool reset)
{
    // The old bitmap is freed first, so a fill whose kind or direction renders nothing is left
    // without one.
    m_bitmap.Free();
    if (reset)
        m_nUploadState = 0;
    // At t = 0 a colour fill has no tile, and Paint and WriteCss use the plain colour. From t = 1
    // the tile's top byte is t x 255 / 10, so t = 3 gives 76 and t = 10 gives 255.
    const int t = std::clamp(m_nTransparency, 0, 10);
    if (m_nKind == KindColor) {
        if (t >= 1) {
            CDib& tile = m_bitmap.Edit();
            tile.Create(100, 100);
            tile.FillRect(WithTransparency(m_crColor, t * 255 / 10));
            tile.SetOpaqueFlag(0);
        }
        return;
    }
    if (m_nKind != KindGradient || m_nDirection < 0 || m_nDirection > 8)
        return;

    // The start colour's own top byte moves towards 255 with the fill's transparency: a top byte
    // of 0 at t = 5 becomes 255 - (255 x 5) / 10 = 128, and t = 10 always gives 255.
    const std::uint32_t a = WithTransparency(m_crStart, 255 - ((255 - int(m_crStart >> 24)) * (10 - t)) / 10);
    const COLORREF endColor = m_nEndMode == EndSecondColor ? m_crSecond : m_crColor;
    // The end colour is the second colour only in EndSecondColor mode. Its top byte is 255 in
    // EndTransparent mode; in the other two modes it comes from m_crColor.
    const std::uint32_t b = WithTransparency(endColor, m_nEndMode == EndTransparent ? 255 : int(m_crColor >> 24));
    // A length of zero or less (a damaged file) would divide by zero; one beyond what the
    // background dialog offers (a damaged file) would render hundreds of megapixels.
    const int length = std::clamp(m_nLength, 1, kMaxGradientLength);
    const int dir = m_nDirection;
    CDib& bitmap = m_bitmap.Edit();
    // Straight strips are 16 pixels across and length long, and corner pieces are twice the length
    // on each side so their ramp reaches the diagonal. The radial piece is length square with a
    // radius of half of it. A length of 100 at direction 5 makes a 200 x 200 bitmap.
    if (dir <= 3) {
        const bool vertical = dir == 0 || dir == 2;
        bitmap.Create(vertical ? 16 : length, vertical ? length : 16);
    } else if (dir <= 7) {
        bitmap.Create(2 * length, 2 * length);
    } else {
        bitmap.Create(length, length);
    }
    if (!bitmap.IsValid())
        return;
    if (t * 255 / 10 > 0)
        bitmap.SetOpaqueFlag(0);

    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    bitmap.BeginPixels();
    if (dir <= 3) {
        const bool vertical = dir == 0 || dir == 2;
        const int n = vertical ? h : w;
        for (int i = 0; i < n; ++i) {
            // Directions 0 and 1 start with a at the top or left edge, while 2 and 3 swap the
            // ends. With n = 100, row 0 of direction 2 is exactly b and row 99 is one step short
            // of a.
            const std::uint32_t v = dir <= 1 ? Mix(a, b, i, n) : Mix(b, a, i, n);
            if (vertical)
                for (int x = 0; x < w; ++x)
                    bitmap.SetPixel(x, i, v);
            else
                for (int y = 0; y < h; ++y)
                    bitmap.SetPixel(i, y, v);
        }
    } else {
        // Pixels outside the corner triangle or the circle keep the fill colour with a top byte of
        // 0.
        bitmap.FillRect(tessel::ColorRefToPixel(m_crColor) & 0x00FFFFFFu);
        const int s = w;
        // The colour depends on one distance only: computed once per distance, not per pixel.
        // ramp[k] runs from a at 0 to b at s.
        std::vector<std::uint32_t> ramp(std::size_t(s) + 1);
        for (int k = 0; k <= s; ++k)
            ramp[std::size_t(k)] = Mix2(a, s - k, b, k, s);
        // The radial table runs from a at the centre towards b at the rim, never reaching it
        // because r stays below half. With length 100, half is 50, and the pixel at (50, 80) lies
        // at r = 30, taking 20 parts of a and 30 of b over 50.
        const int half = s / 2;
        std::vector<std::uint32_t> radial(std::size_t(half) + 1);
        for (int r = 0; r < half && dir == 8; ++r)
            radial[std::size_t(r)] = Mix2(a, half - r, b, r, half);
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                switch (dir) {
                case 4:
                    // Direction 4 fills the top left triangle where x + y < s: the corner pixel
                    // (0, 0) takes ramp[0], the start colour, and pixels by the diagonal take
                    // colours near b.
                    if (x + y < s)
                        bitmap.SetPixel(x, y, ramp[std::size_t(x + y)]);
                    break;
                // Directions 5, 6 and 7 fill the triangles above the diagonal, below it, and past
                // the other diagonal. Their top right, bottom left and bottom right corner pixels
                // take ramp[1], ramp[1] and ramp[2], near the start colour.
                case 5:
                    if (x > y)
                        bitmap.SetPixel(x, y, ramp[std::size_t(s - (x - y))]);
                    break;
                case 6:
                    if (x < y)
                        bitmap.SetPixel(x, y, ramp[std::size_t(s - (y - x))]);
                    break;
                case 7:
                    if (x + y > s)
                        bitmap.SetPixel(x, y, ramp[std::size_t(2 * s - x - y)]);
                    break;
                case 8: {
                    // The distance is truncated, so every pixel within the same whole radius takes
                    // the same table entry.
                    const int r = int(std::sqrt(double(x - half) * (x - half) + double(y - half) * (y - half)));
                    if (r < half)
                        bitmap.SetPixel(x, y, radial[std::size_t(r)]);
                    break;
                }
                }
            }
        }
    }
    bitmap.EndPixels();
}

const CDib* CFillStyle::PictureDib() const
{
    // Prefers the picture's rendering over its source bitmap, and returns null when neither is
    // valid or no picture is resolved.
    if (!m_pPicture)
        return nullptr;
    if (m_pPicture->m_rendering.IsValid())
        return &m_pPicture->m_rendering;
    return m_pPicture->m_picture.IsValid() ? &m_pPicture->m_picture : nullptr;
}

bool CFillStyle::PaintsOpaqueColor() const
{
    // Matches the first step of Paint, which fills the whole box only for a set colour at
    // transparency 0.
    return !tessel::ColorIsUnset(m_crColor) && std::clamp(m_nTransparency, 0, 10) == 0;
}

std::uint64_t CFillStyle::DrawingKey() const
{
    // Folds the settings in pairs, plus the picture's address and each stop's colour with its
    // alpha shifted above its position. A picture resolved to another object changes the key even
    // with the same id.
    CRunningKey key;
    key.Pair(m_nKind, m_nEndMode);
    key.Pair(int(m_crStart), int(m_crSecond));
    key.Pair(int(m_crColor), m_nTransparency);
    key.Pair(m_nDirection, m_nLength);
    key.Pair(m_nPosition, m_nRepeat);
    key.Pair(m_nX, m_nY);
    key.Pair(m_nPictureId, m_bFixed);
    key.Pointer(m_pPicture);
    for (int i = 0; i < kStops; ++i) {
        const CGradientStops::Stop stop = m_stops.Get(i);
        key.Pair(int(stop.color), stop.alpha << 8 | stop.position);
    }
    return key.Value();
}

void CFillStyle::Paint(CDC* dc, int left, int top, int right, int bottom, int radius)
{
    if (!dc)
        return;
    const int t = std::clamp(m_nTransparency, 0, 10);
    const bool hasColor = !tessel::ColorIsUnset(m_crColor);
    // Step one fills a set colour at transparency 0 opaque. A null pen leaves the rounded shape
    // without an outline, its corner ellipse is 2 x radius across, and only the low three bytes
    // reach the device.
    if (hasColor && t == 0) {
        if (radius > 0) {
            CBrush brush(m_crColor & 0xFFFFFFu);
            CPen* oldPen = dc->SelectObject(static_cast<CPen*>(GetStockObject(NULL_PEN)));
            CBrush* oldBrush = dc->SelectObject(&brush);
            dc->RoundRect(left, top, right, bottom, 2 * radius, 2 * radius);
            dc->SelectObject(oldBrush);
            dc->SelectObject(oldPen);
        } else {
            dc->FillSolidRect(CRect(left, top, right, bottom), m_crColor & 0xFFFFFFu);
        }
    }
    // A plain colour at transparency 0 is fully drawn by step one; with an unset colour nothing is
    // drawn at all.
    if (m_nKind == KindColor && t == 0)
        return;

    // Restoring the saved state at the end also drops the clip set here.
    const int saved = dc->SaveDC();
    const CRect within(left, top, right, bottom);
    // Clipped to the shape that step one filled, so nothing lands outside it.
    if (radius > 0) {
        CRgn shape;
        shape.CreateRoundRectRgn(left, top, right, bottom, 2 * radius, 2 * radius);
        dc->SelectClipRgn(&shape, RGN_AND);
    } else {
        dc->IntersectClipRect(left, top, right, bottom);
    }

    if (m_nKind == KindColor && hasColor && t >= 1) {
        // Renders when the bitmap is missing, then tiles the transparent tile in both directions.
        if (!m_bitmap->IsValid())
            Render(false);
        if (m_bitmap->IsValid())
            m_bitmap.Edit().DrawTiled(dc, left, top, true, true, within);
    } else if (m_nKind == KindPicture) {
        // The picture object's bitmap is drawn as it is; its opaque flag is its own.
        CDib* picture = const_cast<CDib*>(PictureDib());
        if (picture) {
            const int pw = picture->GetWidth(), ph = picture->GetHeight();
            const int W = right - left, H = bottom - top;
            // Offsets within the box: for a box 300 wide and a picture 100 wide, cx is 100 and rx
            // is 200; a picture wider than the box gives negative offsets. Position 4, and any
            // value not listed, keeps the top left.
            const int cx = (W - pw) / 2, cy = (H - ph) / 2, rx = W - pw, by = H - ph;
            int ox = 0, oy = 0;
            switch (m_nPosition) {
            case 0:
                ox = cx;
                oy = 0;
                break;
            case 1:
                ox = 0;
                oy = cy;
                break;
            case 2:
                ox = cx;
                oy = by;
                break;
            case 3:
                ox = rx;
                oy = cy;
                break;
            case 5:
                ox = rx;
                oy = 0;
                break;
            case 6:
                ox = 0;
                oy = by;
                break;
            case 7:
                ox = rx;
                oy = by;
                break;
            case 8:
                ox = cx;
                oy = cy;
                break;
            case 9:
                ox = m_nX;
                oy = m_nY;
                break;
            default: break; // 4: top left
            }
            const bool across = m_nRepeat == 2 || m_nRepeat == 3, down = m_nRepeat == 1 || m_nRepeat == 3;
            // One draw, however small the picture: a tile of a few pixels over a window
            // drawn copy by copy took a hundred thousand draws.
            picture->DrawTiled(dc, left + ox, top + oy, across, down, within);
        }
    } else if (m_nKind == KindGradient) {
        if (!m_bitmap->IsValid())
            Render(false);
        // Straight strips tile along their edge from the top, left, bottom or right. The pieces
        // 4..8 are drawn once at their corner or centred, as kGradientCss places them.
        if (m_bitmap->IsValid()) {
            CDib& tile = m_bitmap.Edit();
            const int bw = tile.GetWidth(), bh = tile.GetHeight();
            // The strip of a straight gradient is as wide as its repeat (16).
            switch (m_nDirection) {
            case 0: tile.DrawTiled(dc, left, top, true, false, within); break;
            case 1: tile.DrawTiled(dc, left, top, false, true, within); break;
            case 2: tile.DrawTiled(dc, left, bottom - bh, true, false, within); break;
            case 3: tile.DrawTiled(dc, right - bw, top, false, true, within); break;
            case 4: tile.DrawTransparent(dc, left, top); break;
            case 5: tile.DrawTransparent(dc, right - bw, top); break;
            case 6: tile.DrawTransparent(dc, left, bottom - bh); break;
            case 7: tile.DrawTransparent(dc, right - bw, bottom - bh); break;
            case 8: tile.DrawTransparent(dc, left + (right - left - bw) / 2, top + (bottom - top - bh) / 2); break;
            default: break;
            }
        }
    }
    dc->RestoreDC(saved);
}

CString CFillStyle::GetRenderedFileName() const
{
    CString name;
    const int t = std::clamp(m_nTransparency, 0, 10);
    // A colour tile's name carries the colour and the transparency, such as 100x100-255-4.png for
    // colour 255 at t = 4. Kinds other than colour and gradient get an empty name.
    if (m_nKind == KindColor) {
        name.Format("100x100-%d-%d.png", int(m_crColor), t);
    } else if (m_nKind == KindGradient) {
        // The size is read from m_bitmap, so the gradient must be rendered first, as
        // MakeImageFileName does; an unknown direction gives the letter X.
        static const char letters[9] = {'V', 'H', 'V', 'H', 'A', 'B', 'C', 'D', 'R'};
        const char letter = m_nDirection >= 0 && m_nDirection <= 8 ? letters[m_nDirection] : 'X';
        // Every value that changes the picture is in the name, so two different
        // gradients never share a file.
        name.Format("%c%dx%d-%x-%x-%x-d%d-e%d-t%d.png", letter, m_bitmap->GetWidth(), m_bitmap->GetHeight(),
                    unsigned(m_crStart), unsigned(m_crColor), unsigned(m_crSecond), m_nDirection, m_nEndMode, t);
    }
    name.MakeLower();
    return name;
}

void CFillStyle::WriteCss(CString& css) const
{
    const int t = std::clamp(m_nTransparency, 0, 10);
    // The plain colour is written only at transparency 0; from 1 on, the rendered tile is written
    // as the image instead.
    if (!tessel::ColorIsUnset(m_crColor) && t == 0)
        css.AppendFormat("background-color:%s;", ColorToHtml(m_crColor).GetString());
    // The root path comes from m_pFolder, which the caller sets to the page's folder before
    // writing; a null folder gives paths relative to the page itself.
    const CString root = PathToRoot(m_pFolder);
    // The name MakeImageFileName wrote is used when there is one; otherwise the stored file name
    // is.
    const CString& rendered = m_strOutputName.IsEmpty() ? m_strFileName : m_strOutputName;
    if (m_nKind == KindColor && t >= 1) {
        css += "background-image:" + CssUrl(root + UrlEncodePath(rendered)) + ";";
        css += "background-repeat:repeat;";
    }
    if (m_nKind == KindGradient) {
        css += "background-image:" + CssUrl(root + UrlEncodePath(rendered)) + ";";
        if (m_nDirection >= 0 && m_nDirection <= 8)
            css += kGradientCss[m_nDirection];
    }
    const bool picture = m_nKind == KindPicture && m_pPicture;
    if (picture || (m_nKind == KindAddress && !m_strAddress.IsEmpty())) {
        if (picture) {
            const CString name = m_strFileName.IsEmpty() ? m_pPicture->GetFileName() : m_strFileName;
            css += "background-image:" + CssUrl(root + UrlEncodePath(name)) + ";";
        } else {
            // A web address is written as given, after escaping, with no root path in front.
            css += "background-image:" + CssUrl(UrlEscapeUnsafe(m_strAddress)) + ";";
        }
        // Position 9 writes the pixel offsets. Values outside 0..9 write no position, and repeats
        // outside 0..3 write no repeat.
        if (m_nPosition >= 0 && m_nPosition <= 8)
            css += kPositionCss[m_nPosition];
        else if (m_nPosition == 9)
            css.AppendFormat("background-position:%dpx %dpx;", m_nX, m_nY);
        if (m_nRepeat >= 0 && m_nRepeat <= 3)
            css += kRepeatCss[m_nRepeat];
    }
    if (m_bFixed)
        css += "background-attachment:fixed;";
}

int CFillStyle::MakeImageFileName(CPublishContext& context)
{
    const int t = std::clamp(m_nTransparency, 0, 10);
    // Only fills that WriteCss points at a rendered file, a colour from transparency 1 and a
    // gradient, write one; the other kinds return 1 at once.
    if ((m_nKind == KindColor && t >= 1) || m_nKind == KindGradient) {
        if (!m_bitmap->IsValid())
            Render(false);
        m_strOutputName = GetRenderedFileName();
        // The run's output folder wins over its root. A slash is added unless the folder ends with
        // one, and an empty folder leaves the bare file name.
        CString folder = context.m_strOutputFolder.IsEmpty() ? context.m_strOutputRoot : context.m_strOutputFolder;
        if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
            folder += '/';
        const CString path = folder + m_strOutputName;
        // A missing copy or a failed save passes false to AddWrittenFile, which also gets the
        // upload state to update; when it returns false, this returns 0.
        PackedBitmapPtr packed = m_bitmap->CopyToGlobal();
        // A file that could not be written is not recorded as written.
        if (!context.AddWrittenFile(packed && SavePNG(path, *packed), path, m_strOutputName, kPublishFilePicture,
                                    &m_nUploadState))
            return 0;
    }
    return 1;
}
