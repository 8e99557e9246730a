#include "model/ItemPainting.h"
#include "model/CanvasLooks.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/Item.h"
#include "model/MasterItem.h"
#include "model/TextRuns.h"
#include "model/TextStyle.h"
#include "model/items/CategoriesItem.h"
#include "model/items/ExternalWebsiteItem.h"
#include "model/items/FacebookItem.h"
#include "model/items/HtmlItem.h"
#include "model/items/JavaScriptItem.h"
#include "model/items/LikeButtonItem.h"
#include "model/items/LinkItem.h"
#include "model/items/MarqueeItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/PhpItem.h"
#include "model/items/PreformattedTextItem.h"
#include "model/items/TextItem.h"
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>

// ---------------------------------------------------------------- item base

void CItem::DrawFill(CDC* dc)
{
    if (!dc)
        return;
    const CRect r(0, 0, m_nWidth, m_nHeight);
    if (!tessel::ColorIsUnset(m_crLayoutBack)) {
        const COLORREF colour = m_crLayoutBack & 0xFFFFFF;
        if (m_nBorderRadius == 0) {
            dc->FillSolidRect(r, colour);
        } else {
            CBrush brush(colour);
            CBrush* oldBrush = dc->SelectObject(&brush);
            CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
            dc->RoundRect(r.left, r.top, r.right, r.bottom, 2 * m_nBorderRadius, 2 * m_nBorderRadius);
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        }
    }
    if (m_pFill)
        m_pFill->Paint(dc, r.left, r.top, r.right, r.bottom, m_nBorderRadius);
    if (m_pStyleClass)
        m_pStyleClass->m_fill.Paint(dc, r.left, r.top, r.right, r.bottom, m_nBorderRadius);
}

void CItem::DrawBorders(CDC* dc)
{
    if (!dc)
        return;
    const int* w = m_nEffBorder;
    const COLORREF* c = m_crEffBorder;
    const int width = m_nWidth, height = m_nHeight;
    if (w[SIDE_LEFT] > 0 && w[0] == w[1] && w[0] == w[2] && w[0] == w[3] && c[0] == c[1] && c[0] == c[2]
        && c[0] == c[3]) {
        CPen pen(PS_SOLID, w[SIDE_LEFT], c[SIDE_LEFT] & 0xFFFFFF);
        CPen* oldPen = dc->SelectObject(&pen);
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        if (m_nBorderRadius != 0)
            dc->RoundRect(0, 0, width, height, 2 * m_nBorderRadius, 2 * m_nBorderRadius);
        else
            dc->Rectangle(0, 0, width, height);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        return;
    }
    const int left = w[SIDE_LEFT], top = w[SIDE_TOP], bottom = w[SIDE_BOTTOM], right = w[SIDE_RIGHT];
    if (left > 0)
        dc->FillSolidRect(CRect(-left, -top, 0, height + bottom), c[SIDE_LEFT] & 0xFFFFFF);
    if (top > 0)
        dc->FillSolidRect(CRect(-left, -top, width + right, 0), c[SIDE_TOP] & 0xFFFFFF);
    if (right > 0)
        dc->FillSolidRect(CRect(width, -top, width + right, height + bottom), c[SIDE_RIGHT] & 0xFFFFFF);
    if (bottom > 0)
        dc->FillSolidRect(CRect(-left, height, width + right, height + bottom), c[SIDE_BOTTOM] & 0xFFFFFF);
}

// ---------------------------------------------------------------- text painters

namespace {

CRect ContentRect(const CItem& item)
{
    return CRect(item.m_nInset[SIDE_LEFT], item.m_nInset[SIDE_TOP], item.m_nWidth - item.m_nInset[SIDE_RIGHT],
                 item.m_nHeight - item.m_nInset[SIDE_BOTTOM]);
}

UINT AlignFlags(int textAlign) { return textAlign == 1 ? DT_RIGHT : (textAlign == 2 ? DT_CENTER : DT_LEFT); }

// A measuring dc with the item's layout font (kept in font) and letter spacing selected.
void SelectTextFont(CDC& dc, CFont& font, const CItem& item, bool letterSpacing)
{
    item.CreateTextFont(font);
    dc.SelectObject(&font);
    if (letterSpacing)
        dc.SetTextCharacterExtra(item.m_nLetterSpacing);
}

// The measured extent of the item's text at a wrap width, in its layout font.
CRect MeasureItemText(const CItem& item, int wrap, bool letterSpacing)
{
    CDC dc;
    CFont font;
    SelectTextFont(dc, font, item, letterSpacing);
    CRect r(0, 0, wrap, 0);
    DrawTextWithFallback(&dc, &item.m_strText, &r);
    return r;
}

} // namespace

void DrawItemText(CItem& item, CDC* dc, UINT flags, bool letterSpacing, int leftShift)
{
    if (!dc)
        return;
    item.CItem::Draw(dc);
    if (item.m_strText.IsEmpty())
        return;
    const int saved = dc->SaveDC();
    CFont font;
    item.CreateTextFont(font);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(item.m_crLayoutText & 0xFFFFFF);
    if (letterSpacing)
        dc->SetTextCharacterExtra(item.m_nLetterSpacing);
    CRect r = ContentRect(item);
    r.left += leftShift;
    dc->DrawTextW(item.m_strText.GetBuffer(), -1, &r, flags | AlignFlags(item.m_nTextAlign));
    dc->RestoreDC(saved);
}

namespace {

// How a kind's Draw lays its text out: DrawText flags (0: not with DrawText), whether the
// letter spacing applies, and how far the icon moves the text right.
struct TextPainter {
    UINT flags = 0;
    bool spacing = true;
    int shift = 0;
};

TextPainter TextPainterOf(const CItem& item)
{
    switch (item.m_nType) {
    case ITEM_TEXT:
    case ITEM_HEADING: return {kTextPaintFlags, true, item.m_nIcon > 0 ? 24 : 0};
    case ITEM_PREFORMATTED_TEXT: return {kTextPaintFlags, false, 0};
    case ITEM_HTML: return {kTextPaintFlags, true, 0};
    case ITEM_PHP:
    case ITEM_JAVASCRIPT: return {kCodePaintFlags, true, 0};
    default: return {};
    }
}

} // namespace

CRect ItemPaintedBox(CItem& item)
{
    CRect box(0, 0, item.m_nWidth, item.m_nHeight);
    const TextPainter painter = TextPainterOf(item);
    if (painter.flags != 0 && !item.m_strText.IsEmpty() && CanLayOutText()) {
        CDC dc;
        CFont font;
        SelectTextFont(dc, font, item, painter.spacing);
        CRect r = ContentRect(item);
        r.left += painter.shift;
        CRect text = r;
        // The painters' second byte is their tab size (eight, the default), which takes the
        // place of the measuring flag: measured with the same wrapping and tabs without it.
        const UINT measure = (painter.flags & DT_WORDBREAK) | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT;
        dc.DrawTextW(item.m_strText.GetBuffer(), -1, &text, measure | AlignFlags(item.m_nTextAlign));
        // A line wider than the box is placed by the alignment: it may reach out either way.
        const int over = std::max(0, text.Width() - r.Width());
        // Ink reaches past the advances: glyphs with a negative bearing (a heading's "T" or
        // "W" starts left of the box) and the antialiased pixel of a stem between pixels.
        const QFontMetrics metrics(dc.DeviceFont());
        const int inkLeft = 1 + std::max(0, -metrics.minLeftBearing());
        const int inkRight = 1 + std::max(0, -metrics.minRightBearing());
        box.UnionRect(box, CRect(r.left - over - inkLeft, r.top, r.right + over + inkRight, r.top + text.Height()));
    }
    box.OffsetRect(item.m_nX, item.m_nY);
    return box;
}

std::vector<QString> ItemTextLines(CItem& item, std::vector<double>* widths)
{
    if (widths)
        widths->clear();
    if (auto* paragraph = dynamic_cast<CParagraphItem*>(&item))
        return RichTextLines(*paragraph, widths);
    if (auto* link = dynamic_cast<CLinkItem*>(&item)) {
        if (link->m_strText.IsEmpty() || !CanLayOutText())
            return {};
        CDC dc;
        CFont font;
        link->CreateEntryFont(font);
        dc.SelectObject(&font);
        return dc.DrawTextLines(link->m_strText.ToQString(), link->TextRect().Width(), link->TextFormat(), widths);
    }
    const TextPainter painter = TextPainterOf(item);
    if (painter.flags == 0 || item.m_strText.IsEmpty() || !CanLayOutText())
        return {};
    CDC dc;
    CFont font;
    SelectTextFont(dc, font, item, painter.spacing);
    const CRect r = ContentRect(item);
    return dc.DrawTextLines(item.m_strText.ToQString(), r.Width() - painter.shift, painter.flags, widths);
}

void CPreformattedTextItem::Draw(CDC* dc) { DrawItemText(*this, dc, kTextPaintFlags, false); }

void CHtmlItem::Draw(CDC* dc) { DrawItemText(*this, dc, kTextPaintFlags, true); }

void CPhpItem::Draw(CDC* dc) { DrawItemText(*this, dc, kCodePaintFlags, true); }

void CJavaScriptItem::Draw(CDC* dc) { DrawItemText(*this, dc, kCodePaintFlags, true); }

void CTextItem::Draw(CDC* dc)
{
    const bool icon = m_nIcon > 0;
    DrawItemText(*this, dc, kTextPaintFlags, true, icon ? 24 : 0);
    if (dc && icon && m_dib.IsValid())
        m_dib.DrawTransparent(dc, m_nInset[SIDE_LEFT], m_nHeight * 3 / 5 - 10);
}

void CExternalWebsiteItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    dc->DrawFocusRect(CRect(0, 0, m_nWidth, m_nHeight));
    CItem::Draw(dc);
    const int saved = dc->SaveDC();
    CFont font;
    font.CreateFontIndirect(m_lfText.Get());
    dc->SelectObject(&font);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(0xFFFFFF);
    dc->SetTextColor(0);
    CRect r = ContentRect(*this);
    if (!m_strText.IsEmpty())
        dc->DrawTextW(m_strText.GetBuffer(), -1, &r, kTextPaintFlags | DT_LEFT);
    dc->SetBkMode(TRANSPARENT);
    dc->RestoreDC(saved);
}

void CParagraphItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    EnsureRichTextBitmap(*this);
    if (m_dib2.IsValid())
        m_dib2.DrawTransparent(dc, m_nInset[SIDE_LEFT], m_nInset[SIDE_TOP]);
}

// ---------------------------------------------------------------- social previews

namespace {

void ThumbPath(CDC* dc, int dx, int dy)
{
    static const POINT kThumb[] = {{10, 10}, {12, 10}, {15, 5},  {16, 5},  {16, 9},  {18, 9},
                                   {19, 10}, {19, 15}, {18, 16}, {13, 16}, {12, 15}, {10, 15}};
    dc->BeginPath();
    dc->MoveTo(kThumb[0].x + dx, kThumb[0].y + dy);
    for (size_t i = 1; i < std::size(kThumb); ++i)
        dc->LineTo(kThumb[i].x + dx, kThumb[i].y + dy);
    dc->CloseFigure();
    dc->EndPath();
    dc->StrokeAndFillPath();
}

} // namespace

void DrawLikeButtonPreview(CDC* dc, int dx, int dy)
{
    if (!dc)
        return;
    {
        CPen pen(PS_SOLID, 1, 0xE7D4CA);
        CBrush brush(0xF5EEEC);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->RoundRect(dx, dy, dx + 64, dy + 24, 4, 4);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    dc->SelectStockObject(BLACK_PEN);
    dc->SelectStockObject(WHITE_BRUSH);
    dc->SelectStockObject(ANSI_VAR_FONT);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x98593B);
    dc->TextOut(dx + 24, dy + 5, CString("Like!"));
    CPen thumbPen(PS_SOLID, 1, 0x995836);
    CBrush thumbBrush(0xB68A73);
    CPen* oldPen = dc->SelectObject(&thumbPen);
    CBrush* oldBrush = dc->SelectObject(&thumbBrush);
    dc->Rectangle(dx + 7, dy + 10, dx + 10, dy + 16);
    dc->SelectStockObject(WHITE_BRUSH);
    ThumbPath(dc, dx, dy);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CLikeButtonItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    DrawLikeButtonPreview(dc, 0, 0);
    dc->SetTextColor(0);
    dc->TextOut(70, 5, m_strPage);
    dc->RestoreDC(saved);
}

void CFacebookItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    dc->SelectStockObject(HOLLOW_BRUSH);
    CPen frame(PS_SOLID, 1, m_crBorder & 0xFFFFFF);
    dc->SelectObject(&frame);
    dc->Rectangle(0, 0, m_nWidth, m_nHeight);
    dc->SelectStockObject(BLACK_PEN);
    CFont font;
    font.CreatePointFont(120, "Verdana");
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x98593B);
    dc->TextOut(10, 10, CString::Formatted("%s on Facebook", m_strPage.GetString()));
    DrawLikeButtonPreview(dc, 10, 30);
    dc->SetTextColor(0);
    dc->RestoreDC(saved);
}

// ---------------------------------------------------------------- measuring

void CTextItem::RecalcLayout()
{
    CItem::RecalcLayout();
    if (m_nIcon > 0)
        RenderItemIcon(m_dib, m_nIcon, m_crIcon, m_nIconShading, m_bIconShadow);
    // Without fonts (no GUI application) the size stays as it is.
    if (!CanLayOutText())
        return;
    // The icon's room is part of what the text needs, so a fixed width that already
    // holds text and icon stays as it is.
    const int iconRoom = m_nIcon != 0 ? 24 : 0;
    const int insets = m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT] + iconRoom;
    // Text wraps inside the content box, where it is painted.
    auto measure = [&](int wrap) { return MeasureItemText(*this, std::max(wrap, 1), true); };
    CRect r;
    if (m_nWidthMode == 0) {
        r = measure(m_nWidth - insets);
        // Too narrow for its longest word: the width becomes automatic, as the page
        // then writes no width and the browser lays the text out unwrapped.
        if (m_nWidth < r.Width() + insets)
            m_nWidthMode = 1;
    }
    if (m_nWidthMode != 0) {
        if (FillsInnerWidth(*this) && m_nWidth > insets) {
            // A heading in the flow is a block as wide as its group's inside.
            r = measure(m_nWidth - insets);
        } else {
            r = measure(10000);
            m_nWidth = r.Width() + insets;
        }
    }
    if (m_nHeightMode != 0)
        m_nHeight = r.Height() + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM];
    if (m_nIcon != 0)
        m_nHeight = std::max(m_nHeight, 16);
}

void CPreformattedTextItem::RecalcLayout()
{
    CItem::RecalcLayout();
    if (!CanLayOutText())
        return;
    const CRect r = MeasureItemText(*this, 10000, false);
    m_nWidth = std::max(m_nWidth, r.Width() + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT]);
    m_nHeight = r.Height() + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM];
}

void CPhpItem::RecalcLayout() { CItem::RecalcLayout(); }

void CHtmlItem::RecalcLayout() { CItem::RecalcLayout(); }

void CJavaScriptItem::RecalcLayout() { CItem::RecalcLayout(); }

void CExternalWebsiteItem::RecalcLayout() { CItem::RecalcLayout(); }

void CParagraphItem::RecalcLayout()
{
    CItem::RecalcLayout();
    SetRichEditFont(*this, nullptr);
    m_dib2.Free();
    const CRect r = GetRect();
    const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    const int content = (right - m_nInset[SIDE_RIGHT]) - (left + m_nInset[SIDE_LEFT]);
    if (content < 1)
        return;
    // The text's picture waits for the first paint.
    MeasureRichTextSize(*this, content);
    if (m_nTextWidth < 1)
        return;
    m_nWidth = m_nTextWidth + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT];
    const int needed = m_nTextHeight + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM];
    if (m_nHeight < needed)
        m_nHeightMode = 1;
    if (m_nHeightMode != 0)
        m_nHeight = needed;
}

void CMarqueeItem::RecalcLayout()
{
    CItem::RecalcLayout();
    SetRichEditFont(*this, nullptr);
    const int width = std::abs(m_nWidth) - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT];
    const int height = std::abs(m_nHeight) - m_nInset[SIDE_TOP] - m_nInset[SIDE_BOTTOM];
    MeasureRichText(*this, 10000);
    if (width < 1 || height < 1) {
        m_dib2.Free();
        return;
    }
    if (m_dib2.IsValid() && (width < m_nTextWidth || height < m_nTextHeight)) {
        CDib cut;
        cut.Create(width, height);
        cut.FillRect(0xFFFFFFFFu);
        m_dib2.CopyTo(cut, 0, 0);
        cut.SetOpaqueFlag(0);
        m_dib2 = std::move(cut);
    }
}

// ---------------------------------------------------------------- resizing

namespace {

// Moves a positioned item and sizes it; returns whether width and height changed.
std::pair<bool, bool> PlaceAndSize(CItem& item, int left, int top, int right, int bottom)
{
    if (item.m_bPositioned) {
        item.m_nX = left;
        item.m_nY = top;
    }
    const bool widthChanged = right - left != item.m_nWidth;
    const bool heightChanged = bottom - top != item.m_nHeight;
    item.m_nWidth = right - left;
    item.m_nHeight = bottom - top;
    return {widthChanged, heightChanged};
}

} // namespace

void CPhpItem::SetRect(int left, int top, int right, int bottom)
{
    PlaceAndSize(*this, left, top, right, bottom);
    RecalcLayout();
}

void CJavaScriptItem::SetRect(int left, int top, int right, int bottom)
{
    PlaceAndSize(*this, left, top, right, bottom);
    RecalcLayout();
}

void CHtmlItem::SetRect(int left, int top, int right, int bottom)
{
    const auto [widthChanged, heightChanged] = PlaceAndSize(*this, left, top, right, bottom);
    if (widthChanged)
        m_nWidthMode = 0;
    if (heightChanged)
        m_nHeightMode = 0;
    RecalcLayout();
}

void CTextItem::SetRect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (m_bPositioned) {
        m_nX = left;
        m_nY = top;
    }
    const int newWidth = right - left, newHeight = bottom - top;
    const bool widthChanged = newWidth != m_nWidth;
    const bool heightChanged = newHeight != m_nHeight;
    if (widthChanged && heightChanged) {
        // A corner drag scales the font with the width; a zero old width keeps it.
        if (m_nWidth != 0) {
            const int size = m_nFontSize == 0 ? 9 : m_nFontSize;
            m_nFontSize = std::max(4, int(static_cast<long long>(size) * newWidth / m_nWidth));
        }
    } else if (widthChanged) {
        m_nWidthMode = 0;
        m_nWidth = newWidth;
    }
    if (m_nHeightMode == 0)
        m_nHeight = newHeight;
    RecalcLayout();
}

void CLinkItem::SetRect(int left, int top, int right, int bottom)
{
    if (m_bPositioned) {
        m_nX = left;
        m_nY = top;
    }
    if (right - left != m_nWidth)
        m_nWidthMode = 0;
    m_nWidth = right - left;
    const int d = (bottom - top) - m_nHeight;
    if (!m_pPadding)
        m_pPadding = std::make_unique<CBoxSpacing>();
    auto grow = [d](std::int32_t& value, std::int32_t& set) {
        value += d / 2;
        if (value < 1) {
            value = 0;
            set = 0;
        } else {
            set = 1;
        }
    };
    grow(m_pPadding->m_nTop, m_pPadding->m_bTop);
    grow(m_pPadding->m_nBottom, m_pPadding->m_bBottom);
    RecalcLayout();
}

// ---------------------------------------------------------------- groups

namespace {

std::atomic<bool> g_culling{true};
std::atomic<std::uint64_t> g_painted{0};

// A box grown to cover a picture drawn at (x, y) of the item.
void Cover(CRect& box, const CDib& picture, int x, int y)
{
    if (picture.IsValid())
        box.UnionRect(box, CRect(x, y, x + picture.GetWidth(), y + picture.GetHeight()));
}

// The box grown by what the borders and the pens reach: borders lie outside the box, a
// pen's width is centred on its edge, and smoothed edges take a pixel more.
CRect WithBorders(CItem& item, CRect box)
{
    int border = 0;
    for (int w : item.m_nEffBorder)
        border = std::max(border, std::clamp(w, 0, 1000000));
    box.UnionRect(box, CRect(0, 0, item.m_nWidth, item.m_nHeight));
    box.InflateRect(border + 2, border + 2);
    return box;
}

// Where the item can put ink, in its own coordinates, for the kinds whose painting is known
// to stay near their box; nullopt for the others (the text painters do not clip: a text
// taller than its box runs on below it, see TextInkBox).
std::optional<CRect> InkBox(CItem& item)
{
    CRect box(0, 0, item.m_nWidth, item.m_nHeight);
    switch (item.m_nType) {
    case ITEM_IMAGE:
    case ITEM_IMAGE_BUTTON:
    case ITEM_SHAPE:
    case ITEM_SYMBOL:
    case ITEM_ARTISTIC_TEXT: break; // the look is drawn into the content box, stretched if it differs
    case ITEM_PARAGRAPH:
        Cover(box, static_cast<CParagraphItem&>(item).m_dib2, item.m_nInset[SIDE_LEFT], item.m_nInset[SIDE_TOP]);
        break;
    case ITEM_GROUP:
        // Children are clipped to the box unless the overflow is visible.
        if (static_cast<CGroupItem&>(item).m_nOverflow == 3)
            return std::nullopt;
        break;
    default: return std::nullopt;
    }
    return WithBorders(item, box);
}

// A device that draws nothing and notes where every drawing call would put ink, pens,
// glyph outlines and smoothing included.
class CInkEngine final : public QPaintEngine {
public:
    CInkEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            m_reach = state.pen().style() == Qt::NoPen ? 1.0 : std::max(1.0, state.pen().widthF()) + 1.0;
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(rects[i]), m_reach);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(rects[i], m_reach);
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(lines[i].p1(), lines[i].p2()).normalized(), m_reach);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(lines[i].p1(), lines[i].p2()).normalized(), m_reach);
    }
    void drawEllipse(const QRectF& r) override { Add(r.normalized(), m_reach); }
    void drawEllipse(const QRect& r) override { Add(QRectF(r).normalized(), m_reach); }
    // (smoothed edges reach a pixel past the outline)
    void drawPath(const QPainterPath& path) override { Add(path.boundingRect(), std::max(m_reach, 2.0)); }
    void drawPoints(const QPointF* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(points[i], QSizeF(1, 1)), m_reach);
    }
    void drawPoints(const QPoint* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(points[i], QSizeF(1, 1)), m_reach);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(points[i], QSizeF(1, 1)), m_reach);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override
    {
        for (int i = 0; i < count; ++i)
            Add(QRectF(points[i], QSizeF(1, 1)), m_reach);
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Add(r.normalized(), 1); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { Add(r.normalized(), 1); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        Add(r.normalized(), 1);
    }
    // The glyphs' outlines, filled through the painter (drawPath), wherever the painter
    // placed them (a glyph run hands its positions with the glyphs, not in p).
    void drawTextItem(const QPointF& p, const QTextItem& text) override { QPaintEngine::drawTextItem(p, text); }

    QRectF ink;

private:
    // (a rectangle given right to left or bottom to top fills the same pixels)
    void Add(const QRectF& r, double reach)
    {
        ink |= m_transform.mapRect(r.normalized().adjusted(-reach, -reach, reach, reach));
    }

    QTransform m_transform;
    double m_reach = 2;
};

class CInkDevice final : public QPaintDevice {
public:
    // Room on every side of the item's origin, placed at (kOrigin, kOrigin).
    static constexpr int kOrigin = 1 << 22;
    QPaintEngine* paintEngine() const override { return &m_engine; }
    CInkEngine& Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmWidth || m == PdmHeight)
            return 2 * kOrigin;
        if (m == PdmWidthMM || m == PdmHeightMM)
            return 2 * kOrigin / 4;
        // fonts are sized as on the canvas's images
        return m_like.metric(m);
    }

private:
    // (a subclass only to reach the image's metrics)
    struct CImageMetrics : QImage {
        CImageMetrics() : QImage(1, 1, QImage::Format_RGB32) {}
        using QImage::metric;
    };
    CImageMetrics m_like;
    mutable CInkEngine m_engine;
};

// Kinds whose drawing is measured by drawing them once where nothing is drawn: their
// texts, marks and pictures are placed by each kind's own rules and may run past the box.
// (Pages, masters, forms, sliders, headers and footers hold other items, which keep their
// own looks; groups and the kinds of InkBox and TextPainterOf are measured there. A gallery
// is clipped to a path whose pixels depend on where the page lies, and a text area one pixel
// high put ink past the box measured here (a window beside it was painted differently when
// it was skipped): both are always drawn.)
bool MeasuredByDrawing(int type)
{
    switch (type) {
    case ITEM_LINK:
    case ITEM_EMAIL:
    case ITEM_SUBMIT_BUTTON:
    case ITEM_PAYPAL:
    case ITEM_INPUT_FIELD:
    case ITEM_CHECK_BOX:
    case ITEM_RADIO_CHOICE:
    case ITEM_LIST_CONTROL:
    case ITEM_DATE_PICKER:
    case ITEM_LIST:
    case ITEM_MENU:
    case ITEM_CATEGORIES:
    case ITEM_TABLE:
    case ITEM_MARQUEE:
    case ITEM_GIF:
    case ITEM_IMAGE_CLONE:
    case ITEM_YOUTUBE:
    case ITEM_GOOGLE_MAP:
    case ITEM_VIDEO_STREAM:
    case ITEM_AUDIO_STREAM:
    case ITEM_FLASH:
    case ITEM_EXTERNAL_IMAGE:
    case ITEM_EXTERNAL_WEBSITE:
    case ITEM_LIKE_BUTTON:
    case ITEM_FACEBOOK: return true;
    default: return false;
    }
}

// Where the item's drawing puts ink, in its own coordinates, found by drawing it on the
// measuring device; nullopt when the device cannot be painted on.
std::optional<CRect> DrawnInkBox(CItem& item)
{
    CInkDevice device;
    {
        CDC dc(static_cast<QPaintDevice*>(&device));
        if (dc.GetClipBox(nullptr) == NULLREGION)
            return std::nullopt;
        dc.SetViewportOrg(CInkDevice::kOrigin, CInkDevice::kOrigin);
        item.Draw(&dc);
    }
    CRect box(0, 0, item.m_nWidth, item.m_nHeight);
    const QRectF& ink = device.Engine().ink;
    if (!ink.isEmpty()) {
        const QRect drawn = ink.toAlignedRect().translated(-CInkDevice::kOrigin, -CInkDevice::kOrigin);
        box.UnionRect(box, CRect(drawn));
    }
    return box;
}

// Where a text painter can put ink, in the item's own coordinates: its box, the text as
// laid out (which may run past the box) and the icon; nullopt for the other kinds.
std::optional<CRect> TextInkBox(CItem& item)
{
    const TextPainter painter = TextPainterOf(item);
    if (painter.flags == 0 || !CanLayOutText())
        return std::nullopt;
    CRect box = ItemPaintedBox(item);
    box.OffsetRect(-item.m_nX, -item.m_nY);
    if (item.m_nIcon > 0 && item.m_dib.IsValid())
        Cover(box, item.m_dib, item.m_nInset[SIDE_LEFT], item.m_nHeight * 3 / 5 - 10);
    return WithBorders(item, box);
}

// Where the item's drawing can reach, for the kinds where that is known; a text is
// measured once for each state of the item.
std::optional<CRect> PaintedInkBox(CItem& item)
{
    if (std::optional<CRect> ink = InkBox(item))
        return ink;
    if (MeasuredByDrawing(item.m_nType))
        return canvas_looks::InkBoxOf(item, [&item] { return DrawnInkBox(item); });
    return canvas_looks::InkBoxOf(item, [&item] { return TextInkBox(item); });
}

bool ReachesClip(CItem& item, const RECT& clip)
{
    if (!g_culling.load(std::memory_order_relaxed))
        return true;
    const std::optional<CRect> ink = PaintedInkBox(item);
    if (!ink)
        return true;
    const std::int64_t l = std::int64_t(item.m_nX) + ink->left, t = std::int64_t(item.m_nY) + ink->top;
    const std::int64_t r = std::int64_t(item.m_nX) + ink->right, b = std::int64_t(item.m_nY) + ink->bottom;
    return l < clip.right && r > clip.left && t < clip.bottom && b > clip.top;
}

} // namespace

namespace canvas_culling {
void SetEnabled(bool enabled) { g_culling = enabled; }
bool Enabled() { return g_culling.load(); }
std::uint64_t PaintedItems() { return g_painted.load(); }
} // namespace canvas_culling

RECT CanvasClipBox(CDC* dc)
{
    CRect clip;
    dc->GetClipBox(&clip);
    return clip;
}

void PaintItemAt(CDC* dc, CItem* item, const RECT& clipBox)
{
    if (!dc || !item || !ReachesClip(*item, clipBox))
        return;
    g_painted.fetch_add(1, std::memory_order_relaxed);
    const int saved = dc->SaveDC();
    const CPoint origin = dc->GetViewportOrg();
    dc->SetViewportOrg(origin.x + item->m_nX, origin.y + item->m_nY);
    DrawItemWithLook(dc, *item, [item] { return PaintedInkBox(*item); });
    dc->RestoreDC(saved);
}

namespace {

// Paints the children, and those of the master drawn over them, that reach the clip.
void DrawChildrenAt(CDC* dc, CGroupItem& group)
{
    const RECT clip = CanvasClipBox(dc);
    for (const auto& child : group.GetChildren())
        PaintItemAt(dc, child.get(), clip);
    if (group.m_pMaster2)
        for (const auto& child : group.m_pMaster2->GetChildren())
            PaintItemAt(dc, child.get(), clip);
}

constexpr int kScrollBar = 17;

void DrawScrollBars(CDC* dc, int width, int height)
{
    // Track and end buttons of both bars, then the corner square.
    const COLORREF track = 0xEAEEEF, button = 0xE0D0D0;
    const int barHeight = height - kScrollBar, barWidth = width - kScrollBar;
    dc->FillSolidRect(CRect(width - kScrollBar, 0, width, barHeight), track);
    dc->FillSolidRect(CRect(width - kScrollBar, 0, width, kScrollBar), button);
    dc->FillSolidRect(CRect(width - kScrollBar, barHeight - kScrollBar, width, barHeight), button);
    dc->FillSolidRect(CRect(0, height - kScrollBar, barWidth, height), track);
    dc->FillSolidRect(CRect(0, height - kScrollBar, kScrollBar, height), button);
    dc->FillSolidRect(CRect(barWidth - kScrollBar, height - kScrollBar, barWidth, height), button);
    dc->FillSolidRect(CRect(width - kScrollBar, height - kScrollBar, width, height), 0xE0E0E0);
}

} // namespace

void CGroupItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    const int saved = dc->SaveDC();
    if (m_nOverflow != 3) {
        ClipToBox(dc, m_nWidth, m_nHeight);
    }
    DrawChildrenAt(dc, *this);
    if (m_nOverflow == 2)
        DrawScrollBars(dc, m_nWidth, m_nHeight);
    if (m_nEffBorder[0] == 0 && m_nEffBorder[1] == 0 && m_nEffBorder[2] == 0 && m_nEffBorder[3] == 0)
        dc->DrawFocusRect(CRect(0, 0, m_nWidth, m_nHeight));
    dc->RestoreDC(saved);
}

void CGroupItem::DrawChildren(CDC* dc)
{
    if (!dc)
        return;
    DrawFill(dc);
    DrawBorders(dc);
    DrawChildrenAt(dc, *this);
}

namespace {

// Kinds that stand in the page's flow as a picture or player on a line of text (an inline
// element in a block): the browser sets it on the text's baseline, so its line is at least
// a text line high and keeps the text's descent under the picture.
bool FlowsOnTextLine(int type)
{
    switch (type) {
    case ITEM_IMAGE:
    case ITEM_IMAGE_BUTTON:
    case ITEM_GIF:
    case ITEM_IMAGE_CLONE:
    case ITEM_ARTISTIC_TEXT:
    case ITEM_SYMBOL:
    case ITEM_SHAPE:
    case ITEM_FLASH:
    case ITEM_AUDIO_STREAM:
    case ITEM_VIDEO_STREAM:
    case ITEM_EXTERNAL_IMAGE:
    case ITEM_EXTERNAL_WEBSITE:
    case ITEM_TEXT_AREA: return true;
    default: return false;
    }
}

// Kinds whose flowing element is inline in a block of its own (CItem::WriteTextBoxStyle):
// the block spans the line, so the item is placed across as the block's text, by its text
// alignment or else by its box alignment.
bool FlowsInTextBox(int type)
{
    switch (type) {
    case ITEM_CHECK_BOX:
    case ITEM_DATE_PICKER:
    case ITEM_EMAIL:
    case ITEM_EXTERNAL_IMAGE:
    case ITEM_EXTERNAL_WEBSITE:
    case ITEM_FLASH:
    case ITEM_IMAGE:
    case ITEM_IMAGE_BUTTON:
    case ITEM_GIF:
    case ITEM_IMAGE_CLONE:
    case ITEM_ARTISTIC_TEXT:
    case ITEM_SYMBOL:
    case ITEM_SHAPE:
    case ITEM_INPUT_FIELD:
    case ITEM_SUBMIT_BUTTON:
    case ITEM_TEXT_AREA:
    case ITEM_TEXT: return true;
    default: return false;
    }
}

// Form controls measure their box with their border, as the browser's control box holds it.
bool BoxHoldsBorder(int type)
{
    return type == ITEM_INPUT_FIELD || type == ITEM_LIST_CONTROL || type == ITEM_DATE_PICKER;
}

} // namespace

void CGroupItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // Pages and bands show their borders on the canvas as the strips around them.
    for (int i = 0; i < 4; ++i) {
        m_nStrip[i] = m_nEffBorder[i];
        m_crStrip[i] = m_crEffBorder[i];
    }
    int y = m_nInset[SIDE_TOP];
    // The text line of the group's font, measured when a child stands on one.
    int lineAscent = -1, lineDescent = 0;
    auto measureLine = [&] {
        if (lineAscent >= 0)
            return;
        lineAscent = 0;
        if (!CanLayOutText())
            return;
        CDC dc;
        CFont font;
        font.CreateFontIndirect(m_lfText.Get());
        dc.SelectObject(&font);
        TEXTMETRIC tm{};
        if (dc.GetTextMetrics(&tm)) {
            lineAscent = std::max(0, int(tm.tmAscent));
            lineDescent = std::max(0, int(tm.tmDescent));
        }
    };
    for (const auto& p : m_children) {
        CItem& child = *p;
        if (child.m_bPositioned)
            continue;
        // Margins are kept top, left, bottom, right.
        const int marginTop = child.m_nEffMargin[0], marginLeft = child.m_nEffMargin[1];
        const int marginBottom = child.m_nEffMargin[2], marginRight = child.m_nEffMargin[3];
        if (marginTop > 0)
            y += marginTop;
        const bool outerBorder = !BoxHoldsBorder(child.m_nType);
        if (outerBorder && child.m_nEffBorder[SIDE_TOP] > 0)
            y += child.m_nEffBorder[SIDE_TOP];
        child.m_nY = y;
        y += child.m_nHeight;
        if (FlowsOnTextLine(child.m_nType)) {
            // a picture lower than the text's ascent sits on the baseline, below the line's top
            measureLine();
            const int above = std::max(0, lineAscent - child.m_nHeight);
            child.m_nY += above;
            y += above + lineDescent;
        }
        if (marginBottom > 0)
            y += marginBottom;
        if (outerBorder && child.m_nEffBorder[SIDE_BOTTOM] > 0)
            y += child.m_nEffBorder[SIDE_BOTTOM];
        int align = child.m_nBlockAlign >= 0 ? child.m_nBlockAlign : m_nTextAlign;
        if (FlowsInTextBox(child.m_nType)) {
            if (child.m_nTextAlign == 1 || child.m_nTextAlign == 2)
                align = child.m_nTextAlign;
            else
                align = child.m_nBlockAlign == 1 || child.m_nBlockAlign == 2 ? child.m_nBlockAlign : 0;
        }
        // Undefined (3) writes no automatic margin: the browser puts the child at the left.
        if (align == 0 || align == 3)
            child.m_nX = m_nInset[SIDE_LEFT] + marginLeft;
        else if (align == 1)
            child.m_nX = m_nWidth - child.m_nWidth - marginRight - m_nInset[SIDE_RIGHT];
        else if (align == 2)
            child.m_nX = (m_nWidth - child.m_nWidth) / 2;
    }
    const int needed = y + m_nInset[SIDE_BOTTOM];
    if (m_nHeight < needed)
        m_nHeight = needed;
}

void ClipToBox(CDC* dc, int width, int height)
{
    // Through a path, as the system does, so a rotated or scaled context clips alike.
    dc->BeginPath();
    dc->MoveTo(0, 0);
    dc->LineTo(width, 0);
    dc->LineTo(width, height);
    dc->LineTo(0, height);
    dc->LineTo(0, 0);
    dc->CloseFigure();
    dc->EndPath();
    dc->SelectClipPath(RGN_AND);
}
