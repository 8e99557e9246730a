#include "model/items/ImageButtonItem.h"
#include "framework/core/ColorConversions.h"
#include "model/TextRuns.h"

#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/Gdi.h"
#include "model/RenderBudget.h"
#include "model/SiteObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using archive_io::Io;

// A button of more pixels than this is not drawn.
constexpr std::int64_t kMaxButtonPixels = 16'000'000;
constexpr int kMaxFontHeight = 2000;

// An outline in working pixels: rectangle, ellipse or rounded rectangle (corner ellipse
// ew x eh); a pixel belongs to it when its centre does.
struct Outline {
    int kind = 0; // 0 rectangle, 1 ellipse, 2 rounded rectangle
    double l = 0, t = 0, r = 0, b = 0, ew = 0, eh = 0;

    bool Contains(double x, double y) const
    {
        const double px = x + 0.5, py = y + 0.5;
        if (px < l || px >= r || py < t || py >= b)
            return false;
        if (kind == 1) {
            const double rx = (r - l) / 2, ry = (b - t) / 2;
            if (rx <= 0 || ry <= 0)
                return false;
            const double dx = (px - (l + rx)) / rx, dy = (py - (t + ry)) / ry;
            return dx * dx + dy * dy <= 1.0;
        }
        if (kind == 2 && ew > 0 && eh > 0) {
            const double rx = std::min(ew, r - l) / 2, ry = std::min(eh, b - t) / 2;
            const double cx = px < l + rx ? l + rx : (px > r - rx ? r - rx : px);
            const double cy = py < t + ry ? t + ry : (py > b - ry ? b - ry : py);
            if (cx != px && cy != py) {
                const double dx = (px - cx) / rx, dy = (py - cy) / ry;
                return dx * dx + dy * dy <= 1.0;
            }
        }
        return true;
    }
};

int ShapeKindOf(int kind) { return kind <= 0 ? 0 : (kind == 1 ? 1 : 2); }

// The pixels x0 <= x <= x1 of row y whose centres the outline holds, moved by dx, dy:
// every outline is convex, so they are one run, found from both ends (x0 > x1: none).
// Between the ends every pixel is held, so the rows' inner pixels need no test each.
void HeldRun(const Outline& o, int y, int width, int dx, int dy, int& x0, int& x1)
{
    x0 = 0;
    while (x0 < width && !o.Contains(x0 - dx, y - dy))
        ++x0;
    x1 = width - 1;
    while (x1 > x0 && !o.Contains(x1 - dx, y - dy))
        --x1;
}

struct Geometry {
    int w, h, k, W, H, kind;
    int r; // corner ellipse size at inset 0 for kinds 2-4

    Outline At(int s) const
    {
        Outline o;
        o.kind = ShapeKindOf(kind);
        o.l = o.t = double(s) * k;
        o.r = double(w - s) * k;
        o.b = double(h - s) * k;
        o.ew = o.eh = r - 2 * s * k;
        return o;
    }
};

int Clamp255(int v) { return std::clamp(v, 0, 255); }

std::uint32_t Pixel(int r, int g, int b, int t)
{
    return std::uint32_t(Clamp255(t)) << 24 | std::uint32_t(Clamp255(r)) << 16 | std::uint32_t(Clamp255(g)) << 8
        | std::uint32_t(Clamp255(b));
}

} // namespace

CImageButtonItem::CImageButtonItem()
{
    m_nType = ITEM_IMAGE_BUTTON;
    m_nRenderWidth = 88;
    m_nRenderHeight = 88 * 2 / 5;
    m_nWidth = m_nRenderWidth;
    m_nHeight = m_nRenderHeight;
    m_nSupersampling = 4;
    m_nFrameShape = 2;
    m_nFrameWidth = 4;
    m_crFrame = 0x00FFFF;
    m_crSecond = 0xC0C0C0;
    m_nInteriorShading = 1;
    m_nFrameShading = 0;
    std::strcpy(m_lf.lfFaceName, "Tahoma");
    m_lf.lfHeight = -12;
    m_lf.lfWeight = FW_BOLD;
    m_lf.lfCharSet = DEFAULT_CHARSET;
    m_strText = "OK";
    m_crText = 0xFFFFFF;
    m_bPositioned = 1;
}

void CImageButtonItem::Serialize(CArchive& ar, int version)
{
    CImageItemBase::Serialize(ar, version);
    Io(ar, m_crHoverBorder);
    Io(ar, m_crHoverFace);
    Io(ar, m_crHoverCaption);
    Io(ar, m_nHoverShadingPlus1);
    Io(ar, m_nHoverBorderWidthPlus1);
    Io(ar, m_bGlass);
    Io(ar, m_bHairline);
    Io(ar, m_nCaptionStyle);
    Io(ar, m_crBackground);
    Io(ar, m_bInnerShadow);
    if (ar.IsStoring() || version >= 88)
        Io(ar, m_crHairline);
    if (ar.IsLoading()) {
        m_nHoverBorderWidthPlus1 = std::clamp(m_nHoverBorderWidthPlus1, 0, 1001);
        InvalidateRendering();
    }
}

CString CImageButtonItem::Describe()
{
    CString s = CImageItemBase::Describe();
    s.AppendFormat(" %s %dpt", m_lf.lfFaceName, -MulDiv(m_lf.lfHeight, 72, 96));
    return s;
}

bool CImageButtonItem::HasRollover() const
{
    if (m_nType == ITEM_GIF)
        return false;
    return !tessel::ColorIsUnset(m_crHoverCaption) || !tessel::ColorIsUnset(m_crHoverFace)
        || !tessel::ColorIsUnset(m_crHoverBorder) || m_nHoverShadingPlus1 > 0 || m_nHoverBorderWidthPlus1 >= 1;
}

void CImageButtonItem::RenderOverState()
{
    Render(1);
    CImageItemBase::RenderOverState();
}

void CImageButtonItem::Render(int state)
{
    RenderButton(state);
    // the effects of the size asked, which a look drawn reduced stands for
    const CSize full(std::clamp(m_nRenderWidth, 0, CDib::kMaxSide - 1),
                     std::clamp(m_nRenderHeight, 0, CDib::kMaxSide - 1));
    RenderEffects(state ? 1 : 0, full);
}

std::optional<CSize> CImageButtonItem::MeasureNormalLook()
{
    // The limits of RenderButton: beyond them it draws nothing.
    const int w = std::clamp(m_nRenderWidth, 0, CDib::kMaxSide - 1);
    const int h = std::clamp(m_nRenderHeight, 0, CDib::kMaxSide - 1);
    if (w < 1 || h < 1 || std::int64_t(w) * h > kMaxButtonPixels)
        return std::nullopt;
    return EffectsSize(CSize(w, h));
}

namespace {

// The supersampling factor: the item's, lowered until the working surface fits.
int WorkingScale(int w, int h, int requested)
{
    int k = std::clamp(requested, 1, 8);
    while (k > 1
           && (std::int64_t(w) * k * std::int64_t(h) * k > render_budget::kMaxWorkingPixels || w * k >= CDib::kMaxSide
               || h * k >= CDib::kMaxSide))
        --k;
    return k;
}

Geometry MakeGeometry(int w, int h, int k, int frameShape)
{
    Geometry g;
    g.w = w, g.h = h, g.k = k, g.W = w * k, g.H = h * k, g.kind = frameShape;
    const int q = (w < h ? w : h) * k;
    g.r = frameShape == 2 ? q / 4 : (frameShape == 3 ? q / 2 : q);
    return g;
}

// What one state draws with: the mouse-over state takes each hover value that is set.
struct ButtonLook {
    COLORREF face, border, caption;
    int shading;
    int borderWidth; // 0 to 1000
};

ButtonLook LookOfState(const CImageButtonItem& item, int state)
{
    ButtonLook look{item.m_crSecond, item.m_crFrame, item.m_crText, item.m_nInteriorShading, item.m_nFrameWidth};
    if (state == 1) {
        if (!tessel::ColorIsUnset(item.m_crHoverFace))
            look.face = item.m_crHoverFace;
        if (!tessel::ColorIsUnset(item.m_crHoverBorder))
            look.border = item.m_crHoverBorder;
        if (!tessel::ColorIsUnset(item.m_crHoverCaption))
            look.caption = item.m_crHoverCaption;
        if (item.m_nHoverShadingPlus1 > 0)
            look.shading = item.m_nHoverShadingPlus1 - 1;
        if (item.m_nHoverBorderWidthPlus1 > 0)
            look.borderWidth = item.m_nHoverBorderWidthPlus1 - 1;
    }
    look.borderWidth = std::clamp(look.borderWidth, 0, 1000);
    return look;
}

// The face: the outline filled with the face colour, shaded from top to bottom, and with
// glass a highlight over its upper part inside the border (the item's own border width,
// whatever the state).
void PaintFace(CDib& work, const Geometry& g, const ButtonLook& look, int frameWidth, bool glass)
{
    const int w = g.w, h = g.h, k = g.k, W = g.W, H = g.H;
    const COLORREF face = look.face;
    const int c = k * (std::clamp(frameWidth, 0, 1000) + 2);
    const int e = c + W / 128;
    const Outline O = g.At(0);
    Outline I;
    I.kind = ShapeKindOf(g.kind);
    I.l = e, I.t = c, I.r = W - e, I.b = H - c, I.ew = g.r - e, I.eh = g.r - c;
    Outline L;
    L.kind = ShapeKindOf(g.kind);
    L.l = 0, L.t = g.kind <= 0 ? H / 3 : H / 4, L.r = W, L.b = H, L.ew = g.r - e, L.eh = g.r - c;
    const int T = int(face >> 24);
    for (int y = 0; y < H; ++y) {
        const int py = 2 * y / k;
        int dr = 0;
        if (look.shading == 1)
            dr = -((py - h / 2) * 92 / h);
        else if (look.shading == 2)
            dr = (py - h / 2) * 32 / h;
        int from = 0, to = -1;
        HeldRun(O, y, W, 0, 0, from, to);
        for (int x = from; x <= to; ++x) {
            int ch[3] = {Clamp255(GetRValue(face) + dr), Clamp255(GetGValue(face) + dr),
                         Clamp255(GetBValue(face) + dr)};
            if (glass && I.Contains(x, y) && !L.Contains(x, y)) {
                const int px = 2 * x / k;
                double v;
                if (g.kind == 2)
                    v = std::sqrt(double(w - px) * (w - px) + double(h - py) * (h - py)) / std::max(w, h) * (h - py)
                        / h;
                else
                    v = double(h - (3 * py) / 2) / h;
                v = std::max(v, 0.0);
                for (int& cc : ch)
                    cc = std::min(255, cc + int((255 - cc) * v));
            }
            work.SetPixel(x, y, Pixel(ch[0], ch[1], ch[2], T));
        }
    }
}

// The band between the outlines at insets from and to, moved by dx, dy, blended in with
// transparency t and shaded as the border shading says.
void PaintRing(CDib& work, const Geometry& g, int borderShading, COLORREF colour, int from, int to, int dx, int dy,
               int t)
{
    const int h = g.h, k = g.k, W = g.W, H = g.H;
    const Outline A = g.At(from), B = g.At(to);
    for (int y = 0; y < H; ++y) {
        const int s1 = (2 * y / k - h / 2) * 92 / h, s2 = (2 * y / k - h / 2) * 32 / h;
        // Only the pixels of A's run outside B's are painted.
        int a0 = 0, a1 = -1, b0 = 0, b1 = -1;
        HeldRun(A, y, W, dx, dy, a0, a1);
        if (a0 > a1)
            continue;
        HeldRun(B, y, W, dx, dy, b0, b1);
        for (int x = a0; x <= a1; ++x) {
            if (x >= b0 && x <= b1) {
                x = b1;
                continue;
            }
            int ch[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
            for (int& cc : ch) {
                if (borderShading == 1)
                    cc = Clamp255(cc - s1 * cc / 255);
                else if (borderShading == 2)
                    cc = Clamp255(cc + s2 * cc / 255);
            }
            work.BlendPixel(x, y, Pixel(ch[0], ch[1], ch[2], t));
        }
    }
}

// The inner shadow, the border ring and the hairlines, in that order.
void PaintBorder(CDib& work, const Geometry& g, const CImageButtonItem& item, const ButtonLook& look)
{
    const int b = look.borderWidth, shading = item.m_nFrameShading;
    if (item.m_bInnerShadow)
        PaintRing(work, g, shading, 0, b - b / 2, b, b / 2, b / 2, 120);
    PaintRing(work, g, shading, look.border, 0, b, 0, 0, 0);
    if (item.m_bHairline) {
        if (!item.m_bInnerShadow)
            PaintRing(work, g, shading, item.m_crHairline, b, b + 1, 0, 0, 0);
        PaintRing(work, g, shading, item.m_crHairline, 0, 1, 0, 0, 0);
    }
}

// One layer of the caption: the text in colour c moved by dx, dy; every pixel it covers
// takes the colour.
void PaintCaptionLayer(CDib& work, const Geometry& g, CFont& font, const QString& text, COLORREF c, int dx, int dy)
{
    const int W = g.W, H = g.H;
    CAlphaCapture capture(W, H);
    CDC& dc = capture.GetDC();
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(c & 0xFFFFFF);
    for (int n = 0; n < 2; ++n) {
        capture.FillBackground(n);
        CRect rc(dx, dy - g.k, W, H);
        dc.DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        capture.Capture(n);
    }
    // An unset caption colour shows as the colour itself.
    const std::uint32_t T = tessel::ColorIsUnset(c) ? 0u : (c >> 24);
    const std::uint32_t value = (tessel::ColorRefToPixel(c) & 0x00FFFFFFu) | T << 24;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((capture.GetPixel(x, y) >> 24) != 0xFF)
                work.SetPixel(x, y, value);
}

// A font size of the item's at the scale a reduced button is drawn at (never 0 where it
// was not: 0 is the default size).
LONG ScaledFontSize(LONG size, double scale)
{
    size = std::clamp<LONG>(size, -kMaxFontHeight, kMaxFontHeight);
    if (scale >= 1.0 || size == 0)
        return size;
    const LONG scaled = LONG(size * scale);
    return scaled != 0 ? scaled : (size < 0 ? -1 : 1);
}

// The caption over the layers its style puts under it: 1 a drop shadow, 2 inset, 3 outset.
// Fonts need the GUI application: without it the button has no caption. scale: that of a
// button drawn reduced.
void PaintCaption(CDib& work, const Geometry& g, const CImageButtonItem& item, COLORREF caption, double scale)
{
    if (item.m_strText.IsEmpty() || !CanLayOutText())
        return;
    const int k = g.k;
    LOGFONT lf = item.m_lf;
    lf.lfHeight = ScaledFontSize(lf.lfHeight, scale) * k;
    lf.lfWidth = ScaledFontSize(lf.lfWidth, scale) * k;
    CFont font;
    font.CreateFontIndirect(&lf);
    const QString text = item.m_strText.ToQString();
    const COLORREF dark = tessel::DarkenColor(caption), light = tessel::LightenColor(caption);
    switch (item.m_nCaptionStyle) {
    case 1: {
        // Half the item's own font height, in working pixels.
        const int d = int(std::abs(ScaledFontSize(item.m_lf.lfHeight, scale)) / 2);
        PaintCaptionLayer(work, g, font, text, dark, d, d);
        break;
    }
    case 2:
        PaintCaptionLayer(work, g, font, text, dark, -2 * k, -2 * k);
        PaintCaptionLayer(work, g, font, text, light, 2 * k, 2 * k);
        break;
    case 3:
        PaintCaptionLayer(work, g, font, text, dark, 2 * k, 2 * k);
        PaintCaptionLayer(work, g, font, text, light, -2 * k, -2 * k);
        break;
    default: break;
    }
    PaintCaptionLayer(work, g, font, text, caption, 0, 0);
}

// Makes out w x h, each pixel the average of a k x k block of the surface, transparency
// included.
void AverageDown(const CDib& work, int k, CDib& out, int w, int h)
{
    out.Create(w, h);
    out.BeginPixels();
    const int kk = k * k;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const std::uint32_t p = work.GetPixel(x * k + i, y * k + j);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += int((p >> (8 * c)) & 0xFF);
                }
            out.SetPixel(x, y,
                         std::uint32_t(sum[3] / kk) << 24 | std::uint32_t(sum[2] / kk) << 16
                             | std::uint32_t(sum[1] / kk) << 8 | std::uint32_t(sum[0] / kk));
        }
    }
    out.EndPixels();
    out.SetOpaqueFlag(0);
}

} // namespace

void CImageButtonItem::RenderButton(int state)
{
    state = state ? 1 : 0;
    CDib& out = m_state[state];
    int w = std::clamp(m_nRenderWidth, 0, CDib::kMaxSide - 1);
    int h = std::clamp(m_nRenderHeight, 0, CDib::kMaxSide - 1);
    if (w < 1 || h < 1 || std::int64_t(w) * h > kMaxButtonPixels) {
        out.Free();
        return;
    }
    // Beyond the ceiling on a look's pixels the button is drawn reduced, its widths and
    // caption alike, never at its whole size first.
    const double scale = LookScaleFor(CSize(w, h));
    w = render_budget::ScaledSide(w, scale);
    h = render_budget::ScaledSide(h, scale);
    const Geometry g = MakeGeometry(w, h, WorkingScale(w, h, m_nSupersampling), m_nFrameShape);
    ButtonLook look = LookOfState(*this, state);
    const int frameWidth = scale < 1.0 ? int(std::clamp(m_nFrameWidth, 0, 1000) * scale) : m_nFrameWidth;
    if (scale < 1.0)
        look.borderWidth = int(look.borderWidth * scale);

    // Outside the outline the surface shows the border colour, else the hairline or the
    // background.
    const COLORREF matte = look.borderWidth > 0 ? look.border : (m_bHairline ? m_crHairline : m_crBackground);
    CDib work;
    work.Create(g.W, g.H);
    if (!work.IsValid()) {
        out.Free();
        return;
    }
    work.FillRect(tessel::ColorRefToPixel(matte) | 0xFF000000u);
    work.BeginPixels();
    PaintFace(work, g, look, frameWidth, m_bGlass != 0);
    PaintBorder(work, g, *this, look);
    PaintCaption(work, g, *this, look.caption, scale);
    AverageDown(work, g.k, out, w, h);
    work.EndPixels();
}

namespace {

struct ButtonPreset {
    int italic;
    const char* face;
    int outline, border, borderShading;
    COLORREF caption, faceColour, borderColour;
    int faceShading, hairline;
    COLORREF hairlineColour;
    int glass;
};

// Look 6 ("Orange") names Arial: a face name the system cannot find would fall back to
// whatever font happens to be first.
constexpr ButtonPreset kPresets[14] = {
    {0, "Tahoma", 2, 4, 0, 0xFFFFFF, 0x303030, 0x000000, 2, 1, 0x404040, 0},
    {0, "Tahoma", 2, 4, 0, 0x000000, 0xFFFFFF, 0xE0E0E0, 1, 1, 0xC0C0C0, 0},
    {0, "Arial", 2, 0, 0, 0xFFFFFF, 0x0000FF, 0xE0E0E0, 1, 0, 0xC0C0C0, 0},
    {0, "Arial", 2, 0, 0, 0xFFFFFF, 0x800000, 0xE0E0E0, 1, 1, 0xC08000, 1},
    {0, "Arial", 2, 0, 0, 0xFFFFFF, 0x008000, 0xE0E0E0, 1, 0, 0xC0C0C0, 0},
    {0, "Arial", 3, 4, 0, 0x000000, 0x00FFFF, 0x80E0E0, 0, 1, 0x00C0C0, 0},
    {0, "Arial", 2, 0, 0, 0x00FFFF, 0x0080FF, 0xE0E0E0, 1, 0, 0xC0C0C0, 0},
    {0, "Verdana", 2, 4, 0, 0xFFFFFF, 0x800000, 0xE0A430, 0, 1, 0xC0C0C0, 0},
    {1, "Times New Roman", 4, 0, 0, 0xFFFFFF, 0xBC00FF, 0xE00080, 0, 0, 0xC0C0C0, 0},
    {0, "Verdana", 3, 6, 2, 0xFFFFFF, 0x0000FF, 0x00D0FF, 2, 1, 0x5C98FF, 1},
    {0, "Trebuchet MS", 4, 6, 2, 0x328032, 0x00FF73, 0x00FFBB, 2, 1, 0x6EFF8C, 1},
    {1, "Garamond", 3, 4, 2, 0x5A465A, 0xFFD2FF, 0xFFC8FF, 2, 1, 0xFFB4E6, 0},
    {0, "Verdana", 0, 4, 2, 0xFFFFFF, 0x807475, 0xC0C0C0, 1, 1, 0xBEB4BE, 0},
    {0, "Verdana", 4, 4, 1, 0xFFFFFF, 0x808080, 0x0000FF, 1, 1, 0xFFFFFF, 0},
};

} // namespace

void ApplyButtonPreset(CImageButtonItem& item, int preset)
{
    if (preset < 0 || preset >= 14)
        return;
    const ButtonPreset& p = kPresets[preset];
    item.m_lf.lfWeight = FW_BOLD;
    item.m_lf.lfItalic = BYTE(p.italic);
    std::memset(item.m_lf.lfFaceName, 0, sizeof item.m_lf.lfFaceName);
    std::strncpy(item.m_lf.lfFaceName, p.face, sizeof item.m_lf.lfFaceName - 1);
    // A character set left from a symbol face would keep the caption in symbols.
    item.m_lf.lfCharSet = DEFAULT_CHARSET;
    item.m_nCaptionStyle = 0;
    item.m_bInnerShadow = 0;
    item.m_crBackground = 0xFFFFFF;
    item.m_crHoverBorder = item.m_crHoverFace = item.m_crHoverCaption = 0xFFFFFFFFu;
    item.m_nHoverShadingPlus1 = 0;
    item.m_nHoverBorderWidthPlus1 = 0;
    item.m_nFrameShape = p.outline;
    item.m_nFrameWidth = p.border;
    item.m_nFrameShading = p.borderShading;
    item.m_crText = p.caption;
    item.m_crSecond = p.faceColour;
    item.m_crFrame = p.borderColour;
    item.m_nInteriorShading = p.faceShading;
    item.m_bHairline = p.hairline;
    item.m_crHairline = p.hairlineColour;
    item.m_bGlass = p.glass;
}
