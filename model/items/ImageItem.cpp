/*
 * Loads picture files into an item's stored bytes, decodes them into the picture bitmap, and
 * renders the normal and mouse-over looks. It then publishes them as a file and as HTML. Data
 * flows from ImportImageFile or Serialize into m_blob, through DecodeStoredImage into m_picture,
 * and through Render into m_state. ExportFiles and WriteHtml read from there. Rendering resamples
 * to the render size under a pixel ceiling, cuts the picture into its frame shape with shading,
 * and applies the base effects; the mouse-over look also gets a hue, brightness and saturation
 * shift. ExportFiles either copies the original bytes untouched or encodes the rendered normal
 * look as JPEG or PNG.
 */
#include "model/items/ImageItem.h"
#include "model/BitmapEffects.h"
#include "framework/core/ColorConversions.h"
#include "model/Escaping.h"

#include "framework/core/CFile.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Png.h"
#include "model/Clipboard.h"
#include "model/Folder.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/Picture.h"
#include "model/PictureFiles.h"
#include "model/PublishContext.h"
#include "model/ShapePrimitive.h"
#include "model/RenderBudget.h"
#include "model/Translate.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <limits>

namespace {

using archive_io::Io;

// Ceiling on a stored render size's area: 8000 by 5000 is exactly 40,000,000 and still allowed,
// while 8000 by 5001 is refused.
constexpr std::int64_t kMaxRenderPixels = 40000000;

// Brightening of a row by a shading style (interior styles 1-5, frame styles 1-4).
int ShadeAmount(int style, int y, int H, bool interior)
{
    // Guards the divisions by H below.
    if (H <= 0)
        return 0;
    // Integer percentages truncated toward zero. With H = 100, up runs from 50 at y = 0 through 0
    // at y = 50 to -50 at y = 100, and down is its mirror. Style 3 gives -50 at both ends and 0 in
    // the middle. Style 4 gives 40 at the top falling to 10, then -10 rising to 20 at the bottom.
    // Style 5 (interior only) adds a top-eighth highlight: at H = 100 the eighth is 12 rows, y = 0
    // gives 100 and y = 6 gives 50, after which down applies.
    const int up = (H - 2 * y) * 50 / H;
    const int down = (H - 2 * y) * -50 / H;
    switch (style) {
    case 1: return up;
    case 2: return down;
    case 3: return y <= H / 2 ? down : up;
    case 4: {
        const int k = (H - 2 * y) * 30 / H;
        return y <= H / 2 ? k + 10 : -k - 10;
    }
    case 5:
        if (!interior)
            return 0;
        if (H / 8 > 0 && y < H / 8)
            return (H / 8 - y) * 100 / (H / 8);
        return down;
    default: return 0;
    }
}

// Pixels hold red in bits 16 to 23 and blue in bits 0 to 7. V and S are shifted and clamped to 0
// to 100, and the hue is shifted and wrapped: 350 + 20 becomes 10. The original high byte is kept.
std::uint32_t AdjustHsv(std::uint32_t p, int hueShift, int brightness, int saturation)
{
    int hue = 0, S = 0, V = 0;
    tessel::RgbToHsv(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), hue, S, V);
    V = std::clamp(V + brightness, 0, 100);
    S = std::clamp(S + saturation, 0, 100);
    hue += std::clamp(hueShift, -359, 359);
    if (hue < 0)
        hue += 360;
    if (hue > 359)
        hue -= 360;
    hue = std::clamp(hue, 0, 359);
    const COLORREF c = tessel::HueToRgb(unsigned(hue), unsigned(S), unsigned(V));
    return (p & 0xFF000000u) | (tessel::ColorRefToPixel(c) & 0x00FFFFFFu);
}

// Keeps only ASCII letters, digits, '_' and '-', then appends the serial. "My pic!" with serial 7
// gives "Mypic_map_7", and an empty name gives "_map_7".
CString MapName(const CImageItem& item)
{
    CString name;
    for (unsigned char c : item.m_strName.str())
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            name += char(c);
    return CString::Formatted("%s_map_%d", name.GetString(), item.m_nSerial);
}

bool ReadWholeFile(const char* path, CDataBlock& out)
{
    // Only a plain file is a picture: a pipe named "photo.png" would wait for a writer
    // for ever, a device would never end (CFile opens neither).
    CFile f;
    if (!f.Open(path ? path : "", CFile::modeRead | CFile::typeBinary))
        return false;
    try {
        const std::uint64_t size = f.GetLength();
        // Sizes beyond the largest 32-bit signed value are refused before any memory is allocated,
        // so the UINT read count below cannot be truncated.
        if (size > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            return false;
        CDataBlock block;
        if (!block.Allocate(std::size_t(size)))
            return false;
        // A short read counts as failure. A zero-length file yields an empty block and true.
        if (size && f.Read(block.Data(), UINT(size)) != UINT(size))
            return false;
        // The caller's block is replaced only on success.
        out.Swap(block);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace

// Record order: link, kind, four rectangle ints, point count, then two 32-bit ints per point.
// Loading must read the fields in exactly this order.
void CImageMapArea::Serialize(CArchive& ar, int version)
{
    m_link.Serialize(ar, version);
    Io(ar, m_nKind);
    int r[4] = {m_rect.left, m_rect.top, m_rect.right, m_rect.bottom};
    for (int& v : r)
        Io(ar, v);
    int count = int(m_points.size());
    Io(ar, count);
    if (ar.IsStoring()) {
        for (const CPoint& p : m_points)
            ar << std::int32_t(p.x) << std::int32_t(p.y);
        return;
    }
    m_rect = CRect(r[0], r[1], r[2], r[3]);
    // A negative count is rejected. The check that follows uses 8 bytes, the stored size of one
    // point.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ar.CheckCount(count, 8);
    m_points.assign(std::size_t(count), CPoint());
    for (CPoint& p : m_points) {
        std::int32_t x, y;
        ar >> x >> y;
        p = CPoint(x, y);
    }
}

// Defaults: supersampled frame drawing on, no frame width, black frame, corner radius 16, no
// rotation.
CImageItem::CImageItem()
{
    m_nType = ITEM_IMAGE;
    m_nSupersampling = 1;
    m_nFrameWidth = 0;
    m_crFrame = 0;
    m_nCornerRadius = 16;
    m_dRotation = 0.0;
}

CImageItem::~CImageItem()
{
    m_pLinked.reset();
    m_areas.clear();
}

// A GIF never gets a mouse-over look. Other pictures get one when the base asks for it or any HSV
// shift is non-zero.
bool CImageItem::HasRollover() const
{
    if (IsGif())
        return false;
    return CImageItemBase::HasRollover() || m_nHueShift != 0 || m_nBrightnessShift != 0 || m_nSaturationShift != 0;
}

// True when any pixel-changing effect is set. ExportFiles then cannot copy the original bytes.
bool CImageItem::IsModified() const
{
    return m_nEdgeKind != 0 || m_dRotation != 0.0 || m_nFrameShape != 0 || m_nFrameWidth > 0 || m_nShadowKind != 0
        || m_nInteriorShading != 0;
}

// JPEG output requires a JPEG source with no frame shape, rotation, edge, shadow or mouse-over
// look.
bool CImageItem::CanExportAsJpeg() const
{
    return m_bJpegSource && m_nFrameShape == 0 && m_dRotation == 0.0 && m_nEdgeKind == 0 && m_nShadowKind == 0
        && !HasRollover();
}

CString CImageItem::GetFileName() const
{
    if (IsGif())
        return GetSafeBaseName() + ".gif";
    return GetSafeBaseName() + (CanExportAsJpeg() ? ".jpg" : ".png");
}

void CImageItem::Serialize(CArchive& ar, int version)
{
    CImageItemBase::Serialize(ar, version);
    CString name = m_strName;
    Io(ar, name);
    // The name goes through a copy, so only loading replaces m_strName.
    if (ar.IsLoading())
        m_strName = name;
    Io(ar, m_bJpegSource);
    Io(ar, m_strSourcePath);
    int linked = m_pLinked ? 1 : 0;
    Io(ar, linked);
    if (ar.IsLoading()) {
        m_pLinked.reset();
        // Only a stored value of 1 creates the linked item; any other value leaves none.
        if (linked == 1)
            m_pLinked = std::make_unique<CBitmapItem>();
    }
    if (m_pLinked)
        m_pLinked->Serialize(ar, version);
    // Files older than version 88 lack the shifts and areas, so the defaults stay.
    if (ar.IsStoring() || version >= 88) {
        Io(ar, m_nHueShift);
        Io(ar, m_nBrightnessShift);
        Io(ar, m_nSaturationShift);
        int count = int(m_areas.size());
        Io(ar, count);
        if (ar.IsStoring()) {
            for (const auto& area : m_areas)
                area->Serialize(ar, version);
        } else {
            if (count < 0)
                throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
            // An area holds at least its kind, rectangle and point count.
            ar.CheckCount(count, 24);
            // Clearing the areas first keeps a reload from appending to the old ones.
            m_areas.clear();
            for (int i = 0; i < count; ++i) {
                auto area = std::make_unique<CImageMapArea>();
                area->Serialize(ar, version);
                m_areas.push_back(std::move(area));
            }
        }
    }
    if (ar.IsLoading()) {
        // Loading rebuilds m_picture from the stored bytes and drops the old rendering.
        DecodeStoredImage(*this);
        InvalidateRendering();
    }
}

void CImageItem::SerializeExtra(CArchive& ar, int version)
{
    CImageItemBase::SerializeExtra(ar, version);
    if (m_pLinked)
        m_pLinked->SerializeExtra(ar, version);
    if (ar.IsLoading())
        InvalidateRendering(); // the shadow transparency comes only now
}

namespace {

// Whether Render resamples the picture to the render size.
bool ResamplesTo(const CImageItem& item, int width, int height)
{
    // A render size from a file may ask for more than a picture on a page ever needs.
    const bool sane = std::int64_t(item.m_nRenderWidth) * item.m_nRenderHeight <= kMaxRenderPixels;
    // Example: an 800x600 picture with render size 400x300 resamples. A render size of 0x0, or of
    // 10000x5000 (above the ceiling), keeps the picture's own size.
    return sane && item.m_nRenderWidth > 0 && item.m_nRenderHeight > 0
        && (item.m_nRenderWidth != width || item.m_nRenderHeight != height);
}

} // namespace

void CImageItem::Render(int state)
{
    if (!m_picture.IsValid())
        return;
    CDib& B = m_state[state ? 1 : 0];
    // Each render starts from a fresh copy of the decoded picture. A GIF stays exactly that copy,
    // with no resampling, frame or effects.
    B = m_picture;
    if (IsGif())
        return;
    CSize full(B.GetWidth(), B.GetHeight());
    if (ResamplesTo(*this, full.cx, full.cy))
        full = CSize(m_nRenderWidth, m_nRenderHeight);
    // Beyond the ceiling on a look's pixels the picture goes straight to the reduced size.
    const double scale = LookScaleFor(full);
    // w and h are the full size reduced by the budget scale. The effects below still receive the
    // unreduced full size.
    const int w = render_budget::ScaledSide(full.cx, scale), h = render_budget::ScaledSide(full.cy, scale);
    if (w != B.GetWidth() || h != B.GetHeight())
        B.Resample(w, h);
    // A frame is drawn when either a width or a shape is set.
    if (m_nFrameWidth >= 1 || m_nFrameShape >= 1)
        DrawBorder(B);
    RenderEffects(state, full);
}

std::int64_t CImageItem::LookSourcePixels() const
{
    // Zero when no picture is decoded.
    return m_picture.IsValid() ? std::int64_t(m_picture.GetWidth()) * m_picture.GetHeight() : 0;
}

std::optional<CSize> CImageItem::MeasureNormalLook()
{
    // A GIF, or a picture that is not decoded, has no measured look.
    if (!m_picture.IsValid() || IsGif())
        return std::nullopt;
    CSize look(m_picture.GetWidth(), m_picture.GetHeight());
    if (ResamplesTo(*this, look.cx, look.cy))
        look = CSize(m_nRenderWidth, m_nRenderHeight);
    // The frame and shading keep the size.
    return EffectsSize(look);
}

void CImageItem::DrawBorder(CDib& state)
{
    const int w = state.GetWidth(), h = state.GetHeight();
    if (w < 1 || h < 1 || !m_picture.IsValid())
        return;
    // Smoothing the frame by drawing at twice the size is bounded as a shape's is.
    const bool twice = m_nSupersampling != 0 && 2 * w < CDib::kMaxSide && 2 * h < CDib::kMaxSide
        && render_budget::SupersamplingFits(w, h);
    if (m_nSupersampling != 0 && !twice)
        render_budget::NoteClamped();
    const int s = twice ? 2 : 1;
    const int W = w * s, H = h * s;
    // The frame width doubles along with the canvas.
    const int frame = std::max(0, m_nFrameWidth) * s;

    CAlphaCapture capture(W, H);
    CaptureKeyedShape(capture, frame, [&](CDC& dc) { DrawShapePrimitive(*this, &dc, W, H); });

    CDib work;
    work.Create(W, H);
    if (!work.IsValid())
        return;
    const int pw = m_picture.GetWidth(), ph = m_picture.GetHeight();
    const std::uint32_t frameColour = tessel::ColorRefToPixel(m_crFrame);
    std::uint32_t outside = frameColour | 0xFF000000u;
    work.BeginPixels();
    m_picture.BeginPixels();
    // In the capture, a high byte of 0xFF marks a pixel outside the shape. Red 128 marks the
    // interior and red 192 the frame. Interior pixels sample m_picture by nearest neighbour,
    // scaled from the picture's size to W by H.
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            const COLORREF p = capture.GetPixel(x, y);
            const int red = int(GetRValue(p));
            std::uint32_t v = outside;
            if ((p >> 24) != 0xFF && red == 128) {
                const std::uint32_t source =
                    m_picture.GetPixel(int(std::int64_t(x) * pw / W), int(std::int64_t(y) * ph / H));
                v = AddToChannels(source, ShadeAmount(m_nInteriorShading, y, H, true));
                // With no frame, the outside pixels take the most recent interior colour (columns
                // are walked top to bottom) in place of the frame colour. Averaging at the edge
                // then blends toward the picture's colour.
                if (m_nFrameWidth == 0)
                    outside = source | 0xFF000000u;
            } else if ((p >> 24) != 0xFF && red == 192) {
                v = AddToChannels(frameColour, ShadeAmount(m_nFrameShading, y, H, false));
            }
            work.SetPixel(x, y, v);
        }
    }
    m_picture.EndPixels();
    work.EndPixels();

    if (!twice) {
        // Without doubling, the work bitmap is the result, and its opaque flag is cleared.
        state = work;
        state.SetOpaqueFlag(0);
        return;
    }
    state.Create(w, h);
    bool transparent = false;
    state.BeginPixels();
    work.BeginPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each output pixel averages its 2x2 block channel by channel. Two outside subpixels
            // (high byte 0xFF) with two inside ones (0) give 510 / 4 = 127.
            unsigned sum[4] = {};
            for (int d = 0; d < 4; ++d) {
                const std::uint32_t q = work.GetPixel(2 * x + (d & 1), 2 * y + (d >> 1));
                for (int c = 0; c < 4; ++c)
                    sum[c] += (q >> (8 * c)) & 0xFF;
            }
            if (sum[3])
                transparent = true;
            state.SetPixel(x, y, (sum[0] / 4) | (sum[1] / 4) << 8 | (sum[2] / 4) << 16 | (sum[3] / 4) << 24);
        }
    work.EndPixels();
    state.EndPixels();
    // The result is flagged opaque only when every averaged high byte is zero.
    state.SetOpaqueFlag(transparent ? 0 : 1);
}

void CImageItem::RenderOverState()
{
    // The over look starts as a copy of the normal look, then gets the base's over effects, then
    // the HSV shift.
    EnsureRendered();
    m_state[1] = m_state[0];
    CImageItemBase::RenderOverState();
    if (m_nHueShift == 0 && m_nBrightnessShift == 0 && m_nSaturationShift == 0)
        return;
    std::uint32_t* p = reinterpret_cast<std::uint32_t*>(m_state[1].Lock());
    // If the pixels cannot be locked, the over look keeps the base's result.
    if (!p)
        return;
    const std::size_t n = std::size_t(m_state[1].GetWidth()) * std::size_t(m_state[1].GetHeight());
    for (std::size_t i = 0; i < n; ++i)
        p[i] = AdjustHsv(p[i], m_nHueShift, m_nBrightnessShift, m_nSaturationShift);
}

CString WriteImageMapAreas(const CImageMapArea& area, CPageOutput& out, const char* fallbackAlt)
{
    // a polygon needs three corners to enclose anything
    if (area.m_nKind == CImageMapArea::Polygon && area.m_points.size() < 3)
        return CString();
    // an area without an address is no link: nothing to click, nothing to announce
    CString link;
    area.m_link.BuildHref(link, GetRelativePath(out.m_pPageFolder, area.m_link.m_pTargetFolder), out);
    // An href that is missing or empty makes no area.
    if (link.Find(" href=\"") < 0 || link.Find(" href=\"\"") >= 0)
        return CString();
    CString alt = area.m_link.m_wstrTitle.GetUtf8();
    alt.Trim();
    // With no title of its own, the area is announced by the image's name.
    if (alt.IsEmpty())
        alt = fallbackAlt;
    CString s;
    // a shape dragged up or to the left is stored as dragged; the page needs it ordered
    // (a reversed circle would get a negative radius)
    const CRect& d = area.m_rect;
    const CRect r(std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
                  std::max(d.top, d.bottom));
    switch (area.m_nKind) {
    case CImageMapArea::Circle:
        // Example: rectangle (50,60)-(10,20) orders to (10,20)-(50,60), giving centre 30,40 and
        // radius 20. Polygon points are written as stored.
        s.Format("<area shape=circle coords=\"%d,%d,%d\"", (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                 (r.right - r.left) / 2);
        break;
    case CImageMapArea::Polygon:
        s = "<area shape=poly coords=\"";
        for (std::size_t i = 0; i < area.m_points.size(); ++i)
            s.AppendFormat(i ? ",%d,%d" : "%d,%d", area.m_points[i].x, area.m_points[i].y); // numbers only: no blanks
        s += "\"";
        break;
    default: s.Format("<area shape=rect coords=\"%d,%d,%d,%d\"", r.left, r.top, r.right, r.bottom); break;
    }
    s += link;
    s += " alt=\"" + HtmlAttributeEscape(alt) + "\">\r\n";
    return s;
}

void CImageItem::CollectLinks(std::vector<CItemLink*>& out)
{
    // The item's own links come first, then one per area. The pointers stay valid only while
    // m_areas is unchanged.
    CItem::CollectLinks(out);
    for (auto& area : m_areas)
        out.push_back(&area->m_link);
}

void CImageItem::WriteHtml(CPageOutput& out)
{
    // There are three paths: an empty placeholder span when nothing is decoded, the base output
    // when there are no areas, and otherwise a map followed by its image.
    if (!m_picture.IsValid()) {
        // No file was written for a picture that could not be decoded: the item keeps
        // its place on the page, empty, rather than showing a broken picture.
        CItem::WriteHtml(out);
        WriteTextBoxStyle(out);
        out.Append("<span");
        WriteIdClassTitle(out);
        out.AppendAttribute("style", GetStyle() + "display:inline-block;");
        out.Append("></span>");
        WriteParagraphEnd(out);
        out.AppendLine();
        return;
    }
    if (m_areas.empty()) {
        CImageItemBase::WriteHtml(out);
        return;
    }
    CItem::WriteHtml(out);
    const CString map = MapName(*this);
    out.Append("<map");
    out.AppendAttribute("name", map);
    out.Append(">");
    CString name = AccessibleName(*this);
    if (name.IsEmpty())
        name = GetHtmlId(); // a linked area needs a name to be announced by
    for (const auto& area : m_areas)
        out.Append(WriteImageMapAreas(*area, out, name));
    out.Append("</map>");
    WriteTextBoxStyle(out);
    // The areas carry the links: an image with a map may not stand inside a link.
    out.Append("<img");
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    if (!m_strName.IsEmpty())
        out.AppendAttribute("id", GetHtmlId());
    out.AppendAttribute("usemap", "#" + map);
    // The same name that serves as the areas' fallback becomes the image's alt.
    out.AppendAttribute("alt", name);
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    const CString file = GetPublishedName();
    out.AppendAttribute("src", ItemFileHref(*this, out, file));
    out.Append(">\r\n");
    WriteParagraphEnd(out);
}

bool CImageItem::ExportFiles(CPublishContext& context)
{
    if (!m_picture.IsValid())
        return false;
    // A render size of 0x0 counts as the picture's own size.
    const bool atOwnSize = (m_nRenderWidth == m_picture.GetWidth() && m_nRenderHeight == m_picture.GetHeight())
        || (m_nRenderWidth == 0 && m_nRenderHeight == 0);
    // The original bytes are copied for a GIF, or for an unmodified picture at its own size.
    // Anything else is rendered and encoded.
    const bool copy = !m_blob.IsEmpty() && (IsGif() || (!IsModified() && atOwnSize));
    CString extension;
    bool jpeg = false;
    if (copy) {
        // The file keeps the bytes, so it takes their extension.
        const int format = SniffPictureFormat(m_blob.Data(), m_blob.Size());
        extension = PictureFormatExtension(format);
        if (extension.IsEmpty())
            extension = IsGif() ? ".gif" : m_bJpegSource ? ".jpg" : ".png";
    } else {
        EnsureRendered();
        if (!m_state[0].IsValid())
            Render(0);
        // JPEG is used only when the rendered look also has no transparency.
        jpeg = CanExportAsJpeg() && !HasTransparency(m_state[0]);
        extension = jpeg ? ".jpg" : ".png";
    }
    // The base name is settled before the sprite and the item's own files are written, since the
    // file name below is built from it.
    SettleBaseName(context, extension);
    if (HasRollover() && !ExportRolloverSprite(context))
        return false;
    if (!CItem::ExportFiles(context))
        return false;
    const CString name = GetOutputBaseName() + extension;
    const CString local = context.m_strOutputRoot + context.m_strCurrentFolder + name;
    m_strOutputName = name;
    // With a mouse-over look the page shows the sprite; an image map, or another item
    // showing this one, needs the normal look as a file of its own.
    if (HasRollover() && m_areas.empty() && !context.m_shownElsewhere.count(this))
        return !m_pLinked || m_pLinked->ExportFiles(context);
    bool written = false;
    if (copy) {
        written = WriteFileBytes(local, m_blob.Data(), m_blob.Size());
    } else if (PackedBitmapPtr packed = m_state[0].CopyToGlobal()) {
        // JPEG files are written at quality 8.
        written = jpeg ? WriteJpegFile(local, *packed, 8) != 0 : SavePNG(local, *packed) != 0;
    }
    m_strOutputName = name;
    // A write that could not be recorded stops the export before the linked item is exported.
    if (!context.AddWrittenFile(written, local, context.m_strCurrentFolder + name, kPublishFilePicture,
                                &m_nUploadState))
        return false;
    // The linked item, when present, publishes its own files after the picture.
    return !m_pLinked || m_pLinked->ExportFiles(context);
}

void CropImage(CImageItem& item, int left, int top, int right, int bottom)
{
    if (!item.m_picture.IsValid())
        return;
    CRect rc(left, top, right, bottom);
    // The rectangle is normalized and then clipped to the picture. On a 100x100 picture,
    // (50,40,-10,10) becomes (0,10,50,40), a 50x30 cut.
    rc.NormalizeRect();
    rc.IntersectRect(rc, CRect(0, 0, item.m_picture.GetWidth(), item.m_picture.GetHeight()));
    if (rc.Width() < 1 || rc.Height() < 1)
        return;
    CDib cut;
    cut.Create(rc.Width(), rc.Height());
    item.m_picture.CopyTo(cut, -rc.left, -rc.top);
    item.m_picture = cut;
    // The render size becomes the cut size, so the next render neither stretches nor shrinks it.
    item.m_nRenderWidth = rc.Width();
    item.m_nRenderHeight = rc.Height();
    item.Render(0);
    item.m_nUploadState = 0;
    // The stored bytes are re-encoded from the cut picture, so a reload shows the crop.
    SaveItemPictureTemp(item);
}

void DecodeStoredImage(CImageItem& item)
{
    if (item.m_blob.IsEmpty())
        return;
    // The format comes from the item's flags, not from the bytes. A failed decode leaves m_picture
    // as it was.
    const int format = item.IsGif() ? CPicture::FormatGif
        : item.m_bJpegSource        ? CPicture::FormatJpeg
                                    : CPicture::FormatPng;
    PackedBitmapPtr packed = DecodePictureData(item.m_blob.Data(), item.m_blob.Size(), format);
    if (packed) {
        CDib dib;
        if (dib.CreateFromGlobal(*packed))
            item.m_picture = std::move(dib);
    }
}

int ReadFileBytes(CSiteObject& object, const char* path)
{
    CDataBlock bytes;
    // On failure the object's bytes and upload state are left untouched.
    if (!ReadWholeFile(path, bytes))
        return 0;
    object.m_blob.Swap(bytes);
    object.m_nUploadState = 0;
    return 1;
}

int ImportImageFile(CImageItem& item, const char* path)
{
    CDataBlock bytes;
    PackedBitmapPtr packed;
    int format = CPicture::FormatUnknown;
    if (ReadWholeFile(path, bytes)) {
        format = SniffPictureFormat(bytes.Data(), bytes.Size());
        if (format != CPicture::FormatUnknown)
            packed = DecodePictureData(bytes.Data(), bytes.Size(), format);
    }
    CDib picture;
    // Any failure to read, recognise or decode shows a message and returns 0, leaving the item
    // unchanged.
    if (!packed || !picture.CreateFromGlobal(*packed)) {
        AfxMessageBox(Translate("The picture could not be read:") + "\n" + CString(path ? path : ""),
                      MB_OK | MB_ICONERROR);
        return 0;
    }
    if (format == CPicture::FormatBmp) {
        // Bitmaps are stored as PNG.
        std::vector<BYTE> png;
        if (!SavePNGData(*packed, png) || !bytes.Assign(png.data(), png.size()))
            return 0;
        format = CPicture::FormatPng;
    }
    item.m_blob.Swap(bytes);
    item.m_nUploadState = 0;
    // The type and JPEG flag follow the detected format, so a GIF file turns the item into a GIF
    // item.
    item.m_nType = format == CPicture::FormatGif ? ITEM_GIF : ITEM_IMAGE;
    item.m_bJpegSource = format == CPicture::FormatJpeg ? 1 : 0;
    // The extension of the path when it names the format, else the format's own.
    const CString suffix = CString::FromQString(QFileInfo(QString::fromUtf8(path)).suffix());
    const CString ext = "." + suffix;
    // "photo.jpeg" holding JPEG keeps ".jpeg". A PNG named "photo.jpg", or a path with no suffix
    // (ext is only "."), takes the format's own extension.
    const bool agrees = CPicture::FormatFromExtension(CString("x") + ext) == format;
    item.m_strExtension = agrees ? ext : CString(PictureFormatExtension(format));
    item.m_strSourcePath = path;
    item.m_picture = std::move(picture);
    // The item's box and render size both start at the picture's own size.
    item.m_nWidth = item.m_nRenderWidth = item.m_picture.GetWidth();
    item.m_nHeight = item.m_nRenderHeight = item.m_picture.GetHeight();
    item.Render(0);
    return 1;
}

bool SaveItemPictureTemp(CImageItem& item)
{
    PackedBitmapPtr packed = item.m_picture.CopyToGlobal();
    CDataBlock bytes;
    // Re-encodes m_picture as JPEG or PNG according to the flag. On failure the stored bytes stay
    // as they were.
    if (!packed || !EncodePictureData(*packed, item.m_bJpegSource != 0, bytes))
        return false;
    item.m_blob.Swap(bytes);
    return true;
}

bool SaveItemPictureTempJpeg(CImageItem& item)
{
    PackedBitmapPtr packed = item.m_picture.CopyToGlobal();
    CDataBlock bytes;
    if (!packed || !EncodeJpegData(*packed, 8, bytes))
        return false;
    item.m_blob.Swap(bytes);
    // The picture becomes a plain JPEG image item, even if it was a GIF before.
    item.m_nType = ITEM_IMAGE;
    item.m_bJpegSource = 1;
    item.m_strExtension = ".jpg";
    item.m_nUploadState = 0;
    // Decoding the new bytes back makes m_picture show the JPEG compression before it is rendered.
    DecodeStoredImage(item);
    item.Render(0);
    return true;
}
