/*
 * Draws numbered shape figures into a device context. Rectangles, ellipses and rounded rectangles
 * go through the context's own calls; every other figure is built as a path, point by point, with
 * Figure, and then stroked with the selected pen and filled with the selected brush.
 * DrawShapeFigure takes the shape code, the size W x H, the margin m and a corner radius.
 * DrawShapePrimitive feeds it from an item and DrawShapePath from a picture; the picture variant
 * scales corner radii differently, builds ray stars with integer radii and draws nothing for codes
 * above 11. CaptureKeyedShape selects a grey pen and brush and runs one drawing once per capture
 * background.
 */
#include "model/ShapePrimitive.h"

#include "framework/core/Dc.h"
#include "model/Dib.h"
#include "model/Picture.h"
#include "model/items/ImageItemBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTwoPi = 6.28318530716;
constexpr double kPi = 3.14159265358;

// The first point of a path moves the pen and each later point draws a line to it. Begin resets
// started, so a new path never opens with a line from the end of the previous figure.
struct Figure {
    CDC* dc;
    bool started = false;
    void To(int x, int y)
    {
        if (!started) {
            dc->MoveTo(x, y);
            started = true;
        } else {
            dc->LineTo(x, y);
        }
    }
    // A line to the arc's start, then the arc, counter-clockwise on the screen for a
    // positive sweep (y grows downwards), in steps small enough to look round.
    void AngleArc(int cx, int cy, int radius, double startDeg, double sweepDeg)
    {
        // For example, radius 20 gives 14 steps, which is 15 points; the count is held to 4..90
        // steps. Point 0 joins the current path with a line.
        const int steps = std::max(4, std::min(90, radius / 2 + 4));
        for (int i = 0; i <= steps; ++i) {
            const double a = (startDeg + sweepDeg * i / steps) * kPi / 180.0;
            // The sine is subtracted because screen y grows downwards, so positive angles turn
            // upwards.
            To(int(std::lround(cx + radius * std::cos(a))), int(std::lround(cy - radius * std::sin(a))));
        }
    }
    void Begin()
    {
        dc->BeginPath();
        started = false;
    }
    // Closing the path before stroking it means the outline and the fill cover the same figure.
    void End()
    {
        dc->EndPath();
        dc->StrokeAndFillPath();
    }
};

void Poly(Figure& f, std::initializer_list<std::pair<int, int>> points)
{
    f.Begin();
    for (const auto& p : points)
        f.To(p.first, p.second);
    f.End();
}

// Outer points at angle a alternate with inner points half a ray later, at a + pi/n. The inner
// ellipse is smaller by d = (w*3/2)/n; for example w = 100 and n = 10 give d = 15. Because x uses
// the sine and y the cosine, ray 0 points straight down to m + h.
void RayStar(Figure& f, int n, int W, int H, int m, bool pictureVariant)
{
    const int w = W - 2 * m, h = H - 2 * m;
    const int d = (w * 3 / 2) / n;
    f.Begin();
    if (!pictureVariant)
        f.To(w / 2, h);
    for (int i = 0; i < n; ++i) {
        const double a = i * kTwoPi / n;
        const double b = a + kPi / n;
        if (pictureVariant) {
            const int rx = w / 2, ry = h / 2;
            f.To(int(m + rx * std::sin(a) + rx), int(m + ry * std::cos(a) + ry));
            f.To(int(m + (rx - d) * std::sin(b) + rx), int(m + (ry - d) * std::cos(b) + ry));
        } else {
            f.To(int(m + (w / 2.0) * std::sin(a) + w / 2.0), int(m + (h / 2.0) * std::cos(a) + h / 2.0));
            f.To(int(m + (w / 2 - d) * std::sin(b) + w / 2), int(m + (h / 2 - d) * std::cos(b) + h / 2));
        }
    }
    f.End();
}

} // namespace

// Draws nothing without a context or with an empty size.
void DrawShapeFigure(CDC* dc, int kind, int W, int H, int m, int r, bool pictureVariant)
{
    if (!dc || W < 1 || H < 1)
        return;
    Figure f{dc};
    // Codes 3, 4 and 5 round their corners with ellipses of a quarter, a half and the whole of the
    // shorter side q; q gives fully round ends.
    const int q = std::min(W, H);
    switch (kind) {
    case 0: dc->Rectangle(0, 0, W, H); break;
    case 1: dc->Ellipse(0, 0, W, H); break;
    case 2:
        if (pictureVariant)
            dc->RoundRect(0, 0, W, H, r, r);
        else
            dc->RoundRect(0, 0, W, H, 2 * r, 2 * r);
        break;
    case 3: dc->RoundRect(0, 0, W, H, q / 4, q / 4); break;
    case 4: dc->RoundRect(0, 0, W, H, q / 2, q / 2); break;
    case 5: dc->RoundRect(0, 0, W, H, q, q); break;
    case 6: {
        const int t = pictureVariant ? 2 * r : r;
        // Only the top two corners are round. The path runs up the right side, arcs over the top
        // right corner, crosses the top, arcs over the top left corner, then comes down and back
        // along the bottom.
        f.Begin();
        f.To(W - m, H - m);
        f.To(W - m, t + m);
        f.AngleArc(W - t - m, t + m, t, 0, 90);
        f.To(m + t, m);
        f.AngleArc(t + m, t + m, t, 90, 90);
        f.To(m, H - m);
        f.To(W - m, H - m);
        f.End();
        break;
    }
    case 7: {
        const int t = pictureVariant ? 2 * r : r;
        // This is the mirror of code 6: only the bottom two corners are round.
        f.Begin();
        f.To(W - m, m);
        f.To(m, m);
        f.To(m, H - t - m);
        f.AngleArc(t + m, H - t - m, t, 180, 90);
        f.To(W - m - t, H - m);
        f.AngleArc(W - t - m, H - t - m, t, 270, 90);
        f.To(W - m, m);
        f.End();
        break;
    }
    case 8:
        Poly(f,
             {{W / 2, m},
              {W * 61 / 100, H * 35 / 100},
              {W - m, H * 35 / 100},
              {W * 68 / 100, H * 58 / 100},
              {W * 80 / 100, H * 94 / 100 - m},
              {W * 50 / 100, H * 72 / 100},
              {W * 20 / 100, H * 94 / 100 - m},
              {W * 32 / 100, H * 58 / 100},
              {m, H * 35 / 100},
              {W * 39 / 100, H * 35 / 100}});
        break;
    case 9: RayStar(f, 10, W, H, m, pictureVariant); break;
    case 10: RayStar(f, 20, W, H, m, pictureVariant); break;
    case 11: RayStar(f, 50, W, H, m, pictureVariant); break;
    // The picture variant has no figures past 11, so those codes draw nothing for it.
    default:
        if (pictureVariant)
            break;
        switch (kind) {
        // Codes 12 to 15 are triangles pointing up, down, left and right.
        case 12: Poly(f, {{W / 2, m}, {m, H - m}, {W - m, H - m}}); break;
        case 13: Poly(f, {{W / 2, H - m}, {m, m}, {W - m, m}}); break;
        case 14: Poly(f, {{m, H / 2}, {W - m, m}, {W - m, H - m}}); break;
        case 15: Poly(f, {{W - m, H / 2}, {m, m}, {m, H - m}}); break;
        case 16: Poly(f, {{W / 2, m}, {m, H / 4}, {m, H - m}, {W - m, H - m}, {W - m, H / 4}}); break;
        case 17: Poly(f, {{W / 2, H - m}, {m, H - H / 4}, {m, m}, {W - m, m}, {W - m, H - H / 4}}); break;
        case 18: Poly(f, {{m, H / 2}, {W / 4, m}, {W - m, m}, {W - m, H - m}, {W / 4, H - m}}); break;
        case 19: Poly(f, {{W - m, H / 2}, {W - W / 4, m}, {m, m}, {m, H - m}, {W - W / 4, H - m}}); break;
        // Codes 20 to 23 are arrows with a head spanning the full side and a shaft inset by a
        // quarter.
        case 20:
            Poly(f,
                 {{W / 2, m},
                  {m, H / 2},
                  {W / 4, H / 2},
                  {W / 4, H - m},
                  {W - W / 4, H - m},
                  {W - W / 4, H / 2},
                  {W - m, H / 2}});
            break;
        case 21:
            Poly(f,
                 {{W / 2, H - m},
                  {m, H / 2},
                  {W / 4, H / 2},
                  {W / 4, m},
                  {W - W / 4, m},
                  {W - W / 4, H / 2},
                  {W - m, H / 2}});
            break;
        case 22:
            Poly(f,
                 {{m, H / 2},
                  {W / 2, m},
                  {W / 2, H / 4},
                  {W - m, H / 4},
                  {W - m, H - H / 4},
                  {W / 2, H - H / 4},
                  {W / 2, H - m}});
            break;
        case 23:
            Poly(f,
                 {{W - m, H / 2},
                  {W / 2, m},
                  {W / 2, H / 4},
                  {m, H / 4},
                  {m, H - H / 4},
                  {W / 2, H - H / 4},
                  {W / 2, H - m}});
            break;
        default: break;
        }
    }
}

void DrawShapePrimitive(const CImageItemBase& item, CDC* dc, int W, int H)
{
    if (item.m_nWidth < 1 || item.m_nHeight < 1)
        return;
    // Supersampling is a flag for the callers of this function.
    const int aa = item.m_nSupersampling ? 1 : 0;
    // Without a frame, a supersampled shape is drawn one pixel larger on each axis; with a frame,
    // the size stays as given.
    if (item.m_nFrameWidth == 0) {
        W += aa;
        H += aa;
    }
    // For example, radius 5 with supersampling gives r = 10, and code 2 doubles it again into a
    // 20-pixel corner ellipse.
    const int r = aa ? 2 * item.m_nCornerRadius : item.m_nCornerRadius;
    DrawShapeFigure(dc, item.m_nFrameShape, W, H, item.m_nFrameWidth, r, false);
}

void DrawShapePath(const CPicture& picture, CDC* dc, int W, int H)
{
    DrawShapeFigure(dc, picture.m_nShape, W, H, picture.m_nFrameWidth, picture.m_nCornerRadius, true);
}

void CaptureKeyedShape(CAlphaCapture& capture, int penWidth, const std::function<void(CDC&)>& draw)
{
    CDC& dc = capture.GetDC();
    // PS_INSIDEFRAME keeps the stroke inside the figure's bounds. A width of 0 selects no pen, so
    // only the fill is drawn.
    CPen pen(penWidth > 0 ? PS_INSIDEFRAME : PS_NULL, penWidth, 0xC0C0C0);
    CBrush brush(0x808080);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // The same drawing is captured over background 0 and then background 1.
    for (int n = 0; n < 2; ++n) {
        capture.FillBackground(n);
        draw(dc);
        capture.Capture(n);
    }
    // The old pen and brush are selected back before the local pen and brush are destroyed at the
    // end of scope.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
