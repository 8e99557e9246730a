// The small pictures of form controls on the canvas: arrow glyphs and scroll bars, a tall
// bar's picture kept for its height and pen.
#include "model/ControlGlyphs.h"
#include "framework/core/PerThread.h"

#include "framework/core/Dc.h"
#include "framework/core/KeptState.h"
#include "model/Item.h"

#include <QtGui/QImage>

#include <cstring>
#include <map>
#include <tuple>

namespace {

void OutlineGlyph(CDC* dc, int x, int y, std::initializer_list<std::pair<int, int>> points)
{
    if (!dc)
        return;
    dc->MoveTo(x, y);
    for (const auto& p : points)
        dc->LineTo(x + p.first, y + p.second);
    dc->LineTo(x, y);
}

constexpr COLORREF kScrollTrack = RGB(0xEF, 0xEE, 0xEA);
constexpr COLORREF kScrollButton = RGB(0xD0, 0xD0, 0xE0);
constexpr int kScrollBarWidth = 17;

} // namespace

void DrawArrowGlyph(CDC* dc, int x, int y) { OutlineGlyph(dc, x, y, {{-3, -3}, {-4, -2}, {0, 2}, {4, -2}, {3, -3}}); }

void DrawRightArrowGlyph(CDC* dc, int x, int y)
{
    OutlineGlyph(dc, x, y, {{-3, -3}, {-2, -4}, {2, 0}, {-2, 4}, {-3, 3}});
}

void DrawUpArrowGlyph(CDC* dc, int x, int y) { OutlineGlyph(dc, x, y, {{3, 3}, {4, 2}, {0, -2}, {-4, 2}, {-3, 3}}); }

void DrawLeftArrowGlyph(CDC* dc, int x, int y) { OutlineGlyph(dc, x, y, {{3, 3}, {2, 4}, {-2, 0}, {2, -4}, {3, -3}}); }

namespace {

// The vertical bar of height h with its left edge at x, drawn with the dc's pen.
void DrawVertBarAt(CDC* dc, int x, int h)
{
    dc->FillSolidRect(CRect(x, 0, x + kScrollBarWidth, h), kScrollTrack);
    dc->FillSolidRect(CRect(x, 0, x + kScrollBarWidth, kScrollBarWidth), kScrollButton);
    dc->FillSolidRect(CRect(x, h - kScrollBarWidth, x + kScrollBarWidth, h), kScrollButton);
    DrawUpArrowGlyph(dc, x + kScrollBarWidth / 2, 7);
    DrawArrowGlyph(dc, x + kScrollBarWidth / 2, h - 8);
}

// What decides a bar's pixels: its height and the pen its arrows are drawn with.
struct BarKey {
    int height, penStyle;
    COLORREF penColour;
    bool operator<(const BarKey& o) const
    {
        return std::tie(height, penStyle, penColour) < std::tie(o.height, o.penStyle, o.penColour);
    }
};

// Draws the bar from its picture, made once for its height and pen (a page of form fields
// has hundreds of text areas, their arrows drawn line by line at every paint); false where
// it must be drawn call by call: the pixels are copied as they are only one device pixel a
// unit onto an image, with a plain one-pixel pen, and while kept looks are on (with them
// off the canvas is painted call by call as the reference).
bool DrawKeptVertBar(CDC* dc, int x, int h)
{
    constexpr int kMaxHeight = 4096;
    const CPen& pen = dc->GetCurrentPen();
    QRect area;
    if (h < 1 || h > kMaxHeight || !kept_state::On(KeptState::ScrollBarPictures) || dc->GetROP2() != R2_COPYPEN
        || pen.Width() > 1 || pen.Style() == PS_NULL)
        return false;
    QImage* image = dc->DirectPixels(CRect(x, 0, x + kScrollBarWidth, h), area);
    if (!image)
        return false;
    // One picture per height and pen, a few dozen at most (a page shows few heights).
    constexpr std::size_t kMaxPictures = 64;
    std::map<BarKey, QImage>& pictures = tessel::PerThread([] { return new std::map<BarKey, QImage>; });
    const BarKey key{h, pen.Style(), pen.Color()};
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        if (pictures.size() >= kMaxPictures)
            pictures.clear();
        QImage picture(kScrollBarWidth, h, QImage::Format_RGB32);
        if (picture.isNull())
            return false;
        {
            CDC painter(&picture);
            painter.SelectObject(&pen);
            DrawVertBarAt(&painter, 0, h);
        }
        found = pictures.emplace(key, std::move(picture)).first;
    }
    const CPoint origin = dc->GetViewportOrg();
    const int fromX = area.left() - origin.x - x, fromY = area.top() - origin.y;
    for (int row = area.top(); row <= area.bottom(); ++row)
        std::memcpy(reinterpret_cast<std::uint32_t*>(image->scanLine(row)) + area.left(),
                    reinterpret_cast<const std::uint32_t*>(found->second.constScanLine(fromY + row - area.top()))
                        + fromX,
                    std::size_t(area.width()) * 4);
    // where the last arrow's outline leaves the pen
    dc->MoveTo(x + kScrollBarWidth / 2, h - 8);
    return true;
}

} // namespace

void DrawVertScrollBar(const CItem& item, CDC* dc, int height)
{
    if (!dc)
        return;
    const int h = height > 0 ? height : item.m_nHeight;
    const int left = item.m_nWidth - kScrollBarWidth;
    if (!DrawKeptVertBar(dc, left, h))
        DrawVertBarAt(dc, left, h);
}

void DrawHorzScrollBar(const CItem& item, CDC* dc, int width)
{
    if (!dc)
        return;
    const int w = width > 0 ? width : item.m_nWidth;
    const int top = item.m_nHeight - kScrollBarWidth;
    dc->FillSolidRect(CRect(0, top, w, item.m_nHeight), kScrollTrack);
    dc->FillSolidRect(CRect(0, top, kScrollBarWidth, item.m_nHeight), kScrollButton);
    dc->FillSolidRect(CRect(w - kScrollBarWidth, top, w, item.m_nHeight), kScrollButton);
    DrawLeftArrowGlyph(dc, 7, top + kScrollBarWidth / 2);
    DrawRightArrowGlyph(dc, w - 8, top + kScrollBarWidth / 2);
}
