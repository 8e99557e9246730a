#include "model/ItemPainting.h"
#include "framework/core/KeptState.h"
#include "model/CanvasLooks.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/Item.h"
#include "model/ItemTypes.h"
#include "model/SizeLimits.h"
#include "model/TextRuns.h"
#include "model/TextStyle.h"
#include "model/items/LinkItem.h"
#include "model/items/ParagraphItem.h"
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <atomic>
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

CRect ContentRect(const CItem& item)
{
    return CRect(item.m_nInset[SIDE_LEFT], item.m_nInset[SIDE_TOP], item.m_nWidth - item.m_nInset[SIDE_RIGHT],
                 item.m_nHeight - item.m_nInset[SIDE_BOTTOM]);
}

namespace {

UINT AlignFlags(int textAlign) { return textAlign == 1 ? DT_RIGHT : (textAlign == 2 ? DT_CENTER : DT_LEFT); }

// A measuring dc with the item's layout font (kept in font) and letter spacing selected.
void SelectTextFont(CDC& dc, CFont& font, const CItem& item, bool letterSpacing)
{
    item.CreateTextFont(font);
    dc.SelectObject(&font);
    if (letterSpacing)
        dc.SetTextCharacterExtra(item.m_nEffLetterSpacing);
}

} // namespace

int PlacedTextRoom(const CItem& item)
{
    if (!item.m_bPositioned || !ItemTypeHas(item.m_nType, kTraitWrapsAtEdge) || item.m_nLayoutRight >= kNoLayoutEdge)
        return kNoLayoutEdge;
    return LayoutBound(0LL + item.m_nLayoutRight - item.m_nX);
}

int AutoWidthWrap(const CItem& item, int beside)
{
    const int room = PlacedTextRoom(item);
    if (room >= kNoLayoutEdge)
        return 10000;
    return int(std::clamp(0LL + room - beside, 1LL, 10000LL));
}

CRect AutoWidthExtent(const CItem& item, int beside, const std::function<CRect(int)>& measure)
{
    const int wrap = AutoWidthWrap(item, beside);
    CRect r = measure(10000);
    if (r.Width() <= wrap)
        return r;
    r = measure(wrap);
    r.right = r.left + std::max(int(r.Width()), wrap);
    return r;
}

CRect MeasureItemText(const CItem& item, int wrap, bool letterSpacing)
{
    CDC dc;
    CFont font;
    SelectTextFont(dc, font, item, letterSpacing);
    CRect r(0, 0, wrap, 0);
    DrawTextWithFallback(&dc, &item.m_strText, &r);
    return r;
}

void DrawItemText(CItem& item, CDC* dc, UINT flags, bool letterSpacing, int leftShift, bool clipToBox)
{
    if (!dc)
        return;
    item.CItem::Draw(dc);
    if (item.m_strText.IsEmpty())
        return;
    const int saved = dc->SaveDC();
    if (clipToBox)
        ClipToBox(dc, item.m_nWidth, item.m_nHeight);
    CFont font;
    item.CreateTextFont(font);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(item.m_crLayoutText & 0xFFFFFF);
    if (letterSpacing)
        dc->SetTextCharacterExtra(item.m_nEffLetterSpacing);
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
    bool clipped = false; // the text is cut at the box
};

TextPainter TextPainterOf(const CItem& item)
{
    switch (item.m_nType) {
    case ITEM_TEXT:
    case ITEM_HEADING: return {kTextPaintFlags, true, item.m_nIcon > 0 ? 24 : 0};
    case ITEM_PREFORMATTED_TEXT: return {kTextPaintFlags, false, 0};
    case ITEM_HTML: return {kTextPaintFlags, true, 0};
    case ITEM_PHP:
    case ITEM_JAVASCRIPT: return {kCodePaintFlags, true, 0, kCodeClippedToBox};
    default: return {};
    }
}

} // namespace

CRect ItemPaintedBox(CItem& item)
{
    CRect box(0, 0, item.m_nWidth, item.m_nHeight);
    const TextPainter painter = TextPainterOf(item);
    if (painter.flags != 0 && !painter.clipped && !item.m_strText.IsEmpty() && CanLayOutText()) {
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

// ---------------------------------------------------------------- resizing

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

// ---------------------------------------------------------------- culling

namespace {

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
    case ITEM_TEXT_AREA: break;     // its text and bar are cut at the box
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

// The kinds whose drawing is measured by drawing them (kTraitInkByDrawing) are drawn once
// where nothing is drawn. (Pages, masters, forms, sliders, headers and footers hold other
// items, which keep their own looks; groups and the kinds of InkBox and TextPainterOf are
// measured there. A gallery is clipped to a path whose pixels depend on where the page
// lies: it is always drawn.)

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
    if (ItemTypeHas(item.m_nType, kTraitInkByDrawing))
        return canvas_looks::InkBoxOf(item, [&item] { return DrawnInkBox(item); });
    return canvas_looks::InkBoxOf(item, [&item] { return TextInkBox(item); });
}

// Whether the item's drawing, reaching ink (nullopt: anywhere), meets the clip.
bool InkReachesClip(const CItem& item, const std::optional<CRect>& ink, const RECT& clip)
{
    if (!ink)
        return true;
    const std::int64_t l = std::int64_t(item.m_nX) + ink->left, t = std::int64_t(item.m_nY) + ink->top;
    const std::int64_t r = std::int64_t(item.m_nX) + ink->right, b = std::int64_t(item.m_nY) + ink->bottom;
    return l < clip.right && r > clip.left && t < clip.bottom && b > clip.top;
}

bool ReachesClip(CItem& item, const RECT& clip)
{
    return !kept_state::On(KeptState::ClipCulling) || InkReachesClip(item, PaintedInkBox(item), clip);
}

void PaintReaching(CDC* dc, CItem* item)
{
    g_painted.fetch_add(1, std::memory_order_relaxed);
    const int saved = dc->SaveDC();
    const CPoint origin = dc->GetViewportOrg();
    dc->SetViewportOrg(origin.x + item->m_nX, origin.y + item->m_nY);
    DrawItemWithLook(dc, *item, [item] { return PaintedInkBox(*item); });
    dc->RestoreDC(saved);
}

} // namespace

namespace canvas_culling {
bool Enabled() { return kept_state::On(KeptState::ClipCulling); }
std::uint64_t PaintedItems() { return g_painted.load(); }
} // namespace canvas_culling

std::optional<CRect> CanvasInkBox(CItem& item) { return PaintedInkBox(item); }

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
    PaintReaching(dc, item);
}

void PaintItemsAt(CDC* dc, const std::vector<CItem*>& items, const RECT& clipBox)
{
    if (!dc)
        return;
    if (!kept_state::On(KeptState::ClipCulling)) {
        for (CItem* item : items)
            if (item)
                PaintReaching(dc, item);
        return;
    }
    // Where each item's drawing reaches: the kinds measured once per state have it kept,
    // read for all of them in one pass (a page of thousands asked for each under a lock of
    // its own); the others know it from their box.
    std::vector<std::optional<CRect>> ink(items.size());
    std::vector<CItem*> asked;
    std::vector<std::size_t> askedAt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        ink[i] = InkBox(*items[i]);
        if (!ink[i]) {
            asked.push_back(items[i]);
            askedAt.push_back(i);
        }
    }
    const std::vector<std::optional<std::optional<CRect>>> kept = canvas_looks::KeptInkBoxes(asked);
    std::vector<bool> known(items.size(), true);
    for (std::size_t k = 0; k < asked.size(); ++k) {
        known[askedAt[k]] = kept[k].has_value();
        if (kept[k])
            ink[askedAt[k]] = *kept[k];
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        CItem* item = items[i];
        if (!item)
            continue;
        if (!known[i])
            ink[i] = PaintedInkBox(*item);
        if (InkReachesClip(*item, ink[i], clipBox))
            PaintReaching(dc, item);
    }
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
