/*
 * Renders a shape item into one bitmap per state, names its published picture after its settings,
 * and persists the shape's own fields. Render draws the outline and interior into a capture whose
 * blue channel marks interior (128) and frame (192) pixels, turns those marks row by row into
 * fill, gradient, relief, frame colour and opacity, optionally averages a double-size drawing
 * down, centres the caption and applies the effects. GetFileName writes the main settings readably
 * and hashes every other look-affecting value into a fingerprint, so a changed look gets a new
 * name. Serialize clamps loaded values and drops any earlier rendering.
 */
#include "model/items/ShapeItem.h"
#include "model/BitmapEffects.h"

#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/Gdi.h"
#include "model/Dib.h"
#include "model/RenderBudget.h"
#include "model/ShapePrimitive.h"
#include "model/SiteObject.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>

namespace {

using archive_io::Io;

// The ceiling on a drawing's working pixels; with supersampling the doubled size 2W × 2H is what
// counts.
constexpr std::int64_t kMaxWorkingPixels = 64'000'000;

// Example: Channel(0x11223344, 1) is 0x33.
std::uint32_t Channel(std::uint32_t p, int i) { return (p >> (8 * i)) & 0xFFu; }

// FNV-1a over the text: a short fingerprint for the file name.
std::uint32_t Fingerprint(const CString& text)
{
    // The standard 32-bit FNV-1a offset basis and prime, applied to each byte of the text.
    std::uint32_t h = 2166136261u;
    for (int i = 0; i < text.GetLength(); ++i) {
        h ^= BYTE(text[i]);
        h *= 16777619u;
    }
    return h;
}

// The caption as a short name part: ASCII letters, digits, '-' and '_' (for blanks).
CString CaptionNamePart(const CWString& text)
{
    CString ascii;
    text.ToAsciiName(ascii);
    CString out;
    // At most 24 characters; other characters are dropped: "Buy now!" gives "Buy_now".
    for (int i = 0; i < ascii.GetLength() && out.GetLength() < 24; ++i) {
        const char c = ascii[i];
        if (c == ' ')
            out += '_';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            out += c;
    }
    return out;
}

} // namespace

CShapeItem::CShapeItem()
{
    m_nType = ITEM_SHAPE;
    m_nRenderWidth = m_nRenderHeight = 100;
    m_nWidth = m_nHeight = 100;
    m_nSupersampling = 1;
    m_nFrameShape = 0;
    m_nCornerRadius = 16;
    m_nFrameWidth = 1;
    m_crFrame = 0;
    m_crSecond = 0xFFFFFF;
    m_dRotation = 0.0;
    m_nInteriorShading = 0;
    m_nFrameShading = 0;
    m_nShadowKind = 0;
    m_nShadowOffset = 2;
    m_nShadowTransparency = 0;
    m_nShadowBlur = 4;
    m_crShadow = 0;
    std::strcpy(m_lf.lfFaceName, "Arial");
    m_lf.lfHeight = -16;
    m_crText = 204;
    m_bPositioned = 1;
}

void CShapeItem::Serialize(CArchive& ar, int version)
{
    CImageItemBase::Serialize(ar, version);
    m_caption.Serialize(ar, version);
    Io(ar, m_crGradient);
    Io(ar, m_nFill);
    Io(ar, m_nFileNameWord);
    Io(ar, m_nArchivedAfterName);
    Io(ar, m_b2Way);
    Io(ar, m_nArchivedAfterTwoWay);
    for (int& r : m_nArchivedTriple)
        Io(ar, r);
    Io(ar, m_nOpacityStep);
    Io(ar, m_bLineBehind);
    if (ar.IsLoading()) {
        // Loaded numbers are held to the ranges Render and GetFileName index and branch on.
        m_nFrameShape = std::clamp(m_nFrameShape, 0, kShapeKinds - 1);
        m_nFill = std::clamp(m_nFill, 0, 6);
        m_nOpacityStep = std::clamp(m_nOpacityStep, 0, 9);
        m_nInteriorShading = std::clamp(m_nInteriorShading, 0, 5);
        m_nFrameShading = std::clamp(m_nFrameShading, 0, 5);
        // Flags become exactly 0 or 1, so the file name writes one value for each meaning.
        m_b2Way = m_b2Way ? 1 : 0;
        m_nSupersampling = m_nSupersampling ? 1 : 0;
        // A cached look may not match the loaded settings, so it is dropped.
        InvalidateRendering();
    }
}

CString CShapeItem::Describe()
{
    CString s = CImageItemBase::Describe();
    if (!m_caption.m_strText.IsEmpty())
        s.AppendFormat(" %s %dpt", m_lf.lfFaceName, -MulDiv(m_lf.lfHeight, 72, 96));
    return s;
}

CString CShapeItem::GetFileName() const
{
    CString name;
    if (!m_caption.m_strText.IsEmpty()) {
        const CString caption = CaptionNamePart(m_caption.m_strText);
        if (!caption.IsEmpty())
            name += caption + ",";
    }
    const int kind = std::clamp(m_nFrameShape, 0, kShapeKinds - 1);
    // The kind becomes a letter, kind 2 giving 'C'; colours are written in hexadecimal.
    name.AppendFormat("%c%dx%d-%d_%x-%x-%d_%x-%x", 'A' + kind, m_nRenderWidth, m_nRenderHeight, m_nCornerRadius,
                      m_crSecond, m_crGradient, m_nFrameWidth, m_crFrame, m_nFileNameWord);
    // One bit per edge: top 8, left 4, right 16, bottom 32; top and bottom together give 40.
    const int edges = (m_nEdgeTop ? 8 : 0) + (m_nEdgeLeft ? 4 : 0) + (m_nEdgeRight ? 16 : 0) + (m_nEdgeBottom ? 32 : 0);
    // 'a' or 'b' tells whether supersampling is on.
    name.AppendFormat("_%d-%d-%c%d-%d-%d-%d", m_nEdgeSize, edges, 'a' + (m_nSupersampling ? 1 : 0), m_nFill,
                      m_nFrameShading, m_nInteriorShading, m_b2Way);
    if (m_nOpacityStep > 0)
        name.AppendFormat("T%d", m_nOpacityStep);
    if (m_nShadowKind != 0)
        name.AppendFormat("_%x-%d-%d", m_crShadow, m_nShadowOffset, m_nShadowBlur);
    if (m_dRotation != 0.0)
        name.AppendFormat(",%f", m_dRotation);

    // Everything else that changes the picture goes into a fingerprint.
    CString key;
    key.AppendFormat("%s|%ld|%ld|%d|%d|%d|%x|%d|%d|%d|%d|%x|", m_lf.lfFaceName, long(m_lf.lfHeight),
                     long(m_lf.lfWeight), m_lf.lfItalic, m_lf.lfUnderline, m_lf.lfCharSet, m_crText, m_nEdgeKind,
                     m_nShadowKind, m_nShadowTransparency, m_bLineBehind, m_crLayoutBack);
    const CArtisticTextItem& c = m_caption;
    key.AppendFormat("%x|%x|%d|%x|%d|%d|%d|%d|%d|%d|%d|%d|", c.m_crFill2, c.m_crLine2, c.m_nLineWidth2, c.m_crFrame,
                     c.m_nFrameWidth, c.m_nGradient, c.m_bGradient2Way, c.m_nStretch, c.m_nCharExtra, c.m_nLineStyle2,
                     c.m_nInteriorShading, c.m_nFrameShading);
    key += c.m_strText.GetUtf8();
    // The fingerprint ends the name as eight hexadecimal digits.
    name.AppendFormat("-%08x", Fingerprint(key));
    return name + ".png";
}

void CShapeItem::RenderOverState()
{
    EnsureRendered();
    // The over state starts as a copy of the normal look before the base adds its over-state
    // changes.
    m_state[1].Copy(m_state[0]);
    CImageItemBase::RenderOverState();
}

namespace {

// The size a shape is drawn at; false where Render draws nothing.
bool ShapeDrawSize(const CShapeItem& shape, int& W, int& H)
{
    // Each side stays below half of kMaxSide, so the doubled working size still fits.
    W = std::clamp(shape.m_nRenderWidth, 0, CDib::kMaxSide / 2 - 1);
    H = std::clamp(shape.m_nRenderHeight, 0, CDib::kMaxSide / 2 - 1);
    const int k = shape.m_nSupersampling != 0 ? 2 : 1;
    // Example: 5000 × 5000 with supersampling needs 10000 × 10000 = 100000000 working pixels,
    // above the ceiling, so nothing is drawn.
    return W >= 1 && H >= 1 && std::int64_t(k * W) * (k * H) <= kMaxWorkingPixels;
}

} // namespace

void CShapeItem::SettleStoredLook()
{
    // What a render stores besides its pixels: the outline within the table, the
    // caption in the shape's font and colour (a project saves them).
    m_nFrameShape = std::clamp(m_nFrameShape, 0, kShapeKinds - 1);
    // The caption takes the shape's font and text colour, which a project stores with the render.
    m_caption.m_lf = m_lf;
    m_caption.m_crText = m_crText;
}

std::optional<CSize> CShapeItem::MeasureNormalLook()
{
    int W = 0, H = 0;
    if (!ShapeDrawSize(*this, W, H))
        return std::nullopt;
    // the caption's render size is stored too (a project saves it)
    SettleStoredLook();
    // The caption is measured only when it has text.
    if (!m_caption.m_strText.IsEmpty())
        m_caption.MeasureNormalLook();
    // The caption is drawn inside the shape: it leaves the size as it is.
    return EffectsSize(CSize(W, H));
}

void CShapeItem::Render(int state)
{
    // Any nonzero state is the over state, 1.
    state = state ? 1 : 0;
    CDib& out = m_state[state];
    int W = 0, H = 0;
    if (!ShapeDrawSize(*this, W, H)) {
        out.Free();
        return;
    }
    // Beyond the ceiling on a look's pixels the shape is drawn reduced, its line alike.
    const CSize full(W, H);
    // A scale below 1 reduces both sides, so the drawing stays within the ceiling on a look's
    // pixels.
    const double scale = LookScaleFor(full);
    W = render_budget::ScaledSide(W, scale);
    H = render_budget::ScaledSide(H, scale);
    // Smoothing by drawing at twice the size quadruples the work: a huge shape is drawn
    // at its own size, and so is a reduced one (its look is stretched where it shows).
    const bool aa = m_nSupersampling != 0 && scale >= 1.0 && render_budget::SupersamplingFits(W, H);
    if (m_nSupersampling != 0 && !aa)
        render_budget::NoteClamped();
    const int W2 = aa ? 2 * W : W, H2 = aa ? 2 * H : H;
    SettleStoredLook();
    const int frame = std::clamp(m_nFrameWidth, 0, 1000);
    // The frame width is clamped to 0 to 1000, scaled like the sides, and doubled in a double-size
    // drawing.
    const int lw = (frame > 0 ? render_budget::ScaledSide(frame, scale) : 0) * (aa ? 2 : 1);

    // Given back before the effects, which make bitmaps of their own.
    std::optional<CAlphaCapture> capture(std::in_place, W2, H2);
    CaptureKeyedShape(*capture, lw, [&](CDC& dc) {
        // With the line behind, the outline is drawn first without a brush and the interior then
        // without a pen, so the fill is painted over the line.
        if (!m_bLineBehind) {
            DrawShapePrimitive(*this, &dc, W2, H2);
            return;
        }
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        DrawShapePrimitive(*this, &dc, W2, H2);
        dc.SelectObject(oldBrush);
        CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
        DrawShapePrimitive(*this, &dc, W2, H2);
        dc.SelectObject(oldPen);
    });

    std::uint32_t F = tessel::ColorRefToPixel(m_crSecond);
    // With no fill the colour's top byte is 0xFF, marking it clear.
    if (m_nFill == 0)
        F |= 0xFF000000u;
    const std::uint32_t L = tessel::ColorRefToPixel(m_crFrame);
    const std::uint32_t G = tessel::ColorRefToPixel(m_crGradient);
    // Uncovered pixels get M: the line's colour, or the fill's if there is no line, with a clear
    // top byte.
    const std::uint32_t M = (lw > 0 ? L : F) | 0xFF000000u;
    // Example: step 4 gives 4 × 255 / 10 = 102.
    const int o = std::clamp(m_nOpacityStep, 0, 9) * 255 / 10;
    const double cx = W2 / 2.0, cy = H2 / 2.0;
    const int halfW = W2 / 2, halfH = H2 / 2;

    // Drawn at its own size the shape goes straight into the look, not through a copy.
    CDib temp;
    // A double-size drawing goes into temp and is averaged into out below.
    CDib& target = aa ? temp : out;
    target.Create(W2, H2);
    if (!target.IsValid()) {
        out.Free();
        return;
    }
    // Row by row: the capture's colours and the target's pixels (rows bottom-up) where they
    // lie, millions of them for a shape as large as a page.
    auto* pixels = reinterpret_cast<std::uint32_t*>(target.Lock());
    for (int y = 0; y < H2; ++y) {
        const int fillD = ReliefAmount(m_nInteriorShading, y, H2);
        const int lineD = ReliefAmount(m_nFrameShading, y, H2);
        const COLORREF* keyed = capture->Row(y);
        // The target's rows run bottom-up, so top row y lies at H2 - 1 - y.
        std::uint32_t* row = pixels + std::size_t(H2 - 1 - y) * std::size_t(W2);
        for (int x = 0; x < W2; ++x) {
            // A missing capture row reads as uncovered, so that row gets the background M.
            const COLORREF p = keyed ? keyed[x] : 0xFF808081u;
            const bool covered = (p >> 24) != 0xFF;
            const int key = GetBValue(p);
            std::uint32_t v = M;
            if (covered && key == 128 && m_nFill >= 1) {
                v = F;
                if (m_nFill >= 2) {
                    double t = 0;
                    // Fills 3 and 6 run across, 2 and 5 down, and the others out from the centre;
                    // fill 1 stays solid F, as gradients need a fill of 2 or more.
                    if (m_nFill == 3 || m_nFill == 6) {
                        if (!m_b2Way)
                            t = double(x) / W2;
                        else if (halfW > 0)
                            t = x <= halfW ? double(x) / halfW : double(W2 - x) / halfW;
                    } else if (m_nFill == 2 || m_nFill == 5) {
                        if (!m_b2Way)
                            t = double(y) / H2;
                        else if (halfH > 0)
                            t = y <= halfH ? double(y) / halfH : double(H2 - y) / halfH;
                    } else {
                        // Radial t is 0 at the centre and reaches 1 at the middle of each side,
                        // clamped to 1 beyond; two-way mirrors it about half that distance.
                        const double dx = (cx - x) / cx, dy = (cy - y) / cy;
                        t = std::min(1.0, std::sqrt(dx * dx + dy * dy));
                        if (m_b2Way && t < 1.0)
                            t = 2 * std::fabs(t - 0.5);
                    }
                    // Fills 2 and 3 reverse the ramp, so they start with F at the left or top,
                    // while 5 and 6 start there with G.
                    if (m_nFill == 2 || m_nFill == 3)
                        t = 1 - t;
                    t = std::clamp(t, 0.0, 1.0);
                    std::uint32_t g = F & 0xFF000000u;
                    for (int ch = 0; ch < 3; ++ch)
                        g |= std::uint32_t(Channel(F, ch) * 256 * t / 256 + Channel(G, ch) * (256 - 256 * t) / 256)
                            << (8 * ch);
                    v = g;
                }
                // The interior's relief adds an amount that varies with the row to every channel.
                v = AddToChannels(v, fillD);
            }
            // Frame pixels replace the fill with the frame colour plus its own relief.
            if (covered && key == 192)
                v = AddToChannels(L, lineD);
            if (o > 0) {
                // The top byte counts as transparency: with o = 102 an opaque pixel (0) gets
                // opacity 153 and a top byte of 102.
                const int opacity = (255 - o) * (255 - int(v >> 24)) / 255;
                v = (v & 0x00FFFFFFu) | std::uint32_t(255 - opacity) << 24;
            }
            row[x] = v;
        }
    }

    if (aa) {
        out.Create(W, H);
        if (!out.IsValid())
            return;
        const auto* from = reinterpret_cast<const std::uint32_t*>(temp.Lock());
        auto* to = reinterpret_cast<std::uint32_t*>(out.Lock());
        for (int y = 0; y < H; ++y) {
            // rows bottom-up: the pair of working rows 2y and 2y + 1 from the top
            const std::uint32_t* upper = from + std::size_t(H2 - 1 - 2 * y) * std::size_t(W2);
            const std::uint32_t* lower = from + std::size_t(H2 - 2 - 2 * y) * std::size_t(W2);
            std::uint32_t* row = to + std::size_t(H - 1 - y) * std::size_t(W);
            for (int x = 0; x < W; ++x) {
                std::uint32_t sum[4] = {0, 0, 0, 0};
                for (const std::uint32_t p : {upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]})
                    for (int ch = 0; ch < 4; ++ch)
                        sum[ch] += Channel(p, ch);
                row[x] = sum[3] / 4 << 24 | sum[2] / 4 << 16 | sum[1] / 4 << 8 | sum[0] / 4;
            }
        }
    }
    // The capture and the working copy are released before the effects make bitmaps of their own.
    capture.reset();
    temp.Free();
    // The look is marked as not opaque.
    out.SetOpaqueFlag(0);

    // Caption, centred.
    if (!m_caption.m_strText.IsEmpty()) {
        m_caption.Render(state);
        const CDib& caption = m_caption.StateBitmap(state);
        CDib reduced;
        // A reduced shape gets its caption reduced by the same scale.
        if (caption.IsValid() && scale < 1.0) {
            reduced = caption;
            reduced.Resample(render_budget::ScaledSide(caption.GetWidth(), scale),
                             render_budget::ScaledSide(caption.GetHeight(), scale));
        }
        const CDib& text = scale < 1.0 ? reduced : caption;
        if (text.IsValid())
            text.CompositeTo(out, (out.GetWidth() - text.GetWidth()) / 2, (out.GetHeight() - text.GetHeight()) / 2);
    }
    // The effects work from the unreduced size, not the scaled drawing's.
    RenderEffects(state, full);
}
