/*
 * Edits the clickable areas of an image item. A toolbar chooses rectangle, circle or polygon, and
 * a canvas shows the picture centred with each area outlined over it. Presses, moves and releases
 * on the canvas reach OnPress, OnMove and OnRelease, which work in picture coordinates. A
 * rectangle or circle is one drag, while a polygon is built point by point until the pointer snaps
 * back to its first point. Clicking an existing area opens the Link dialog on it, and clearing its
 * link removes the area. The dialog copies the areas when it opens and puts the copies back on
 * Cancel.
 */
#include "dialogs/ImageMap.h"

#include "dialogs/LinkDialog.h"
#include "framework/core/Colors.h"
#include "framework/ui/Translation.h"
#include "model/Dib.h"
#include "model/items/ImageItem.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QActionGroup>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Corners given in either order become a QRect whose right and bottom are one less than the larger
// coordinates; CRect(30, 20, 10, 5) becomes the QRect from (10, 5) to (29, 19), which is 20 x 15.
QRect Normalised(const CRect& r)
{
    return QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                 QPoint(std::max(r.left, r.right) - 1, std::max(r.top, r.bottom) - 1));
}

QPolygon Polygon(const std::vector<CPoint>& points)
{
    QPolygon polygon;
    for (const CPoint& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

// Drawn white over black so that it shows on any picture.
void Outline(QPainter& painter, Qt::PenStyle style, const std::function<void()>& draw)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The shape is drawn twice, first solid black and then white in the given style.
    draw();
    painter.setPen(QPen(Qt::white, 1, style));
    draw();
}

// Cursors 237 (drawing), 238 (over an area) and 239 (closing a polygon).
QCursor MakeCursor(int kind)
{
    // Kind 0 is a plain cross, kind 1 adds a small rectangle and kind 2 adds a circle. Each is
    // stroked as a 3-pixel white pass under a 1-pixel black one, with the hot spot at the cross
    // centre (10, 10).
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(pass == 0 ? Qt::white : Qt::black, pass == 0 ? 3 : 1));
        p.drawLine(10, 2, 10, 18);
        p.drawLine(2, 10, 18, 10);
        if (kind == 1)
            p.drawRect(16, 16, 12, 10);
        if (kind == 2)
            p.drawEllipse(QPoint(10, 10), 6, 6);
    }
    return QCursor(picture, 10, 10);
}

const QCursor& Cursor(int kind)
{
    // The cursors are built once, on first use, and shared; kind must be 0, 1 or 2.
    static const QCursor cursors[3] = {MakeCursor(0), MakeCursor(1), MakeCursor(2)};
    return cursors[kind];
}

// Mode 0 is a rectangle, 1 an ellipse and anything else a polygon, matching the order of the
// toolbar.
QIcon ShapeIcon(int mode)
{
    QPixmap picture(28, 28);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(120, 170, 230));
    if (mode == 0)
        p.drawRect(5, 7, 18, 14);
    else if (mode == 1)
        p.drawEllipse(5, 5, 18, 18);
    else
        p.drawPolygon(QPolygon({QPoint(5, 22), QPoint(9, 5), QPoint(23, 10), QPoint(18, 23)}));
    return QIcon(picture);
}

} // namespace

// ---- CImageMapWnd

CImageMapWnd::CImageMapWnd(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(200, 150);
}

void CImageMapWnd::SetItem(CImageItem* item)
{
    m_pItem = item;
    // An item with no valid picture leaves the image empty; areas can still be drawn, but they are
    // clamped to a 0 x 0 picture.
    m_image = item && item->m_picture.IsValid() ? DibToQImage(item->m_picture) : QImage();
    if (!m_image.isNull())
        setMinimumSize(std::min(m_image.width(), 1600), std::min(m_image.height(), 1000));
    update();
}

QPoint CImageMapWnd::Origin() const
{
    // halved toward zero: negative, and the picture cut on both sides, when it is larger
    return QPoint((width() - m_image.width()) / 2, (height() - m_image.height()) / 2);
}

// The result is not clamped, so it may be negative or lie past the picture.
CPoint CImageMapWnd::ToPicture(const QPoint& client) const
{
    const QPoint p = client - Origin();
    return CPoint(p.x(), p.y());
}

CImageMapArea* CImageMapWnd::HitTest(const CPoint& p) const
{
    if (!m_pItem)
        return nullptr;
    CImageMapArea* found = nullptr;
    const QPoint q(p.x, p.y);
    for (const auto& area : m_pItem->m_areas) {
        bool inside = false;
        // Rectangles use the normalised box and circles the ellipse inscribed in it; any other
        // kind uses its polygon under the odd-even rule, so a self-crossing polygon has holes.
        switch (area->m_nKind) {
        case CImageMapArea::Rect: inside = Normalised(area->m_rect).contains(q); break;
        case CImageMapArea::Circle: inside = QRegion(Normalised(area->m_rect), QRegion::Ellipse).contains(q); break;
        default: inside = QRegion(Polygon(area->m_points), Qt::OddEvenFill).contains(q); break;
        }
        if (inside)
            found = area.get(); // the last one drawn is on top
    }
    return found;
}

void CImageMapWnd::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            if (!m_pItem)
                return;
            // Areas and the drawing band are stored in picture coordinates, so painting after this
            // translation needs no conversion.
            painter.translate(Origin());
            painter.drawImage(0, 0, m_image);
            for (const auto& area : m_pItem->m_areas) {
                const QRect r = Normalised(area->m_rect);
                Outline(painter, Qt::DashLine, [&] {
                    switch (area->m_nKind) {
                    case CImageMapArea::Rect: painter.drawRect(r); break;
                    case CImageMapArea::Circle: painter.drawEllipse(r); break;
                    // Polygons are drawn as open polylines; a finished one still looks closed
                    // because its last point equals its first.
                    default: painter.drawPolyline(Polygon(area->m_points)); break;
                    }
                });
            }
            if (!m_bDrawing)
                return;
            Outline(painter, Qt::DotLine, [&] {
                // The band for a rectangle or circle spans the press point and the current point
                // in whatever order they lie.
                const QRect band = Normalised(CRect(m_press.x, m_press.y, m_current.x, m_current.y));
                if (m_nMode == 0)
                    painter.drawRect(band);
                else if (m_nMode == 1)
                    painter.drawEllipse(band);
                else
                    painter.drawPolyline(Polygon(m_points));
            });
        },
        tessel::FailureNotice::Later);
}

void CImageMapWnd::mouseMoveEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] { OnMove(event->position().toPoint()); });
}

void CImageMapWnd::mousePressEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        if (event->button() == Qt::LeftButton)
            OnPress(event->position().toPoint());
    });
}

void CImageMapWnd::mouseReleaseEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        if (event->button() == Qt::LeftButton)
            OnRelease(event->position().toPoint());
    });
}

void CImageMapWnd::OnMove(const QPoint& client)
{
    if (!m_pItem)
        return;
    CPoint p = ToPicture(client);
    const int w = m_image.width(), h = m_image.height();
    const QCursor* cursor = nullptr;
    // The cross shows over the picture; with no cursor chosen, the arrow is used.
    if (p.x >= 0 && p.x < w && p.y >= 0 && p.y < h)
        cursor = &Cursor(0);
    if (!m_bDrawing) {
        // Hover is recomputed only when not drawing, and OnPress relies on it, so a click acts on
        // the area found by the last move.
        m_pHover = HitTest(p);
        if (m_pHover)
            cursor = &Cursor(1);
    } else {
        cursor = &Cursor(0);
        // Moves clamp to 0..width and 0..height, whereas OnRelease clamps to width - 1 and height
        // - 1.
        p = CPoint(std::clamp(p.x, 0, w), std::clamp(p.y, 0, h));
        m_current = p;
        // The last polygon point is a rubber band that follows the pointer. With at least three
        // points, coming within kSnap of the first point on both axes snaps onto it and shows the
        // closing cursor; for example, a first point of (10, 10) and a pointer at (12, 9) snap
        // whenever kSnap is at least 2.
        if (m_nMode == 2 && m_points.size() >= 2) {
            m_points.back() = p;
            const CPoint first = m_points.front();
            if (m_points.size() > 2 && std::abs(p.x - first.x) <= kSnap && std::abs(p.y - first.y) <= kSnap) {
                m_points.back() = first;
                cursor = &Cursor(2);
            }
        }
        update();
    }
    if (cursor)
        setCursor(*cursor);
    else
        setCursor(Qt::ArrowCursor);
}

void CImageMapWnd::OnPress(const QPoint& client)
{
    if (!m_pItem)
        return;
    const CPoint p = ToPicture(client);
    // When not drawing, a press over an area edits that area's link instead of starting a shape.
    if (!m_bDrawing && m_pHover) {
        CImageMapArea* area = m_pHover;
        DLink dlg(this);
        dlg.m_pLink = &area->m_link;
        dlg.m_pDoc = m_pDoc;
        // the Link dialog's Delete leaves no link at all: the area goes with it
        if (dlg.DoModal() == IDOK && area->m_link.m_nKind == kLinkNone && area->m_link.m_strUrl.IsEmpty()) {
            auto& areas = m_pItem->m_areas;
            // The area is found by identity and erased, and the hover pointer is cleared because
            // it pointed at that area.
            areas.erase(std::remove_if(areas.begin(), areas.end(), [area](const auto& a) { return a.get() == area; }),
                        areas.end());
            m_pHover = nullptr;
            update();
        }
        return;
    }
    // Press and current are not clamped here. A polygon under way keeps its points; only a new
    // drawing starts with two copies of the press, a fixed first point and the rubber-band point.
    m_press = m_current = p;
    if (!m_bDrawing)
        m_points = {p, p};
    m_bDrawing = true;
    update();
}

void CImageMapWnd::Append(std::unique_ptr<CImageMapArea> area)
{
    m_pItem->m_areas.push_back(std::move(area));
    update();
}

void CImageMapWnd::OnRelease(const QPoint& client)
{
    if (!m_pItem || !m_bDrawing)
        return;
    CPoint p = ToPicture(client);
    // A release is clamped to the last pixel, such as 0..299 on a picture 300 pixels wide;
    // std::max keeps the upper bound at 0 for an empty image.
    p = CPoint(std::clamp(p.x, 0, std::max(0, m_image.width() - 1)),
               std::clamp(p.y, 0, std::max(0, m_image.height() - 1)));
    m_current = p;
    if (m_nMode != 2) {
        m_bDrawing = false;
        // a click without a drag makes no area
        if (std::abs(p.x - m_press.x) < kMinSide || std::abs(p.y - m_press.y) < kMinSide) {
            update();
            return;
        }
        auto area = std::make_unique<CImageMapArea>();
        area->m_nKind = m_nMode;
        // The rectangle keeps the points in drag order; Normalised sorts them for painting and hit
        // testing.
        area->m_rect = CRect(m_press.x, m_press.y, p.x, p.y);
        Append(std::move(area));
        return;
    }
    const std::size_t n = m_points.size();
    // The polygon is complete only once its last point has snapped onto the first and it has at
    // least three points.
    if (n >= 3 && m_points.back() == m_points.front()) {
        m_bDrawing = false;
        auto area = std::make_unique<CImageMapArea>();
        area->m_nKind = CImageMapArea::Polygon;
        area->m_points = m_points;
        m_points.clear();
        Append(std::move(area));
        return;
    }
    // Otherwise the release fixes the rubber-band point and adds a new one at the pointer. It does
    // so only while the last two points differ and there are fewer than kMaxPoints, so a release
    // on the same spot adds nothing.
    if (n >= 2 && m_points[n - 1] != m_points[n - 2] && n < std::size_t(kMaxPoints)) {
        m_points.push_back(p);
        update();
    }
}

// ---- DImageMap

DImageMap::DImageMap(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(UiTranslate("Image Map").ToQString());
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setIconSize(QSize(28, 28));
    auto* shapes = new QActionGroup(this);
    shapes->setExclusive(true);
    const struct {
        int id;
        const char* text;
    } modes[] = {{ID_MAP_RECTANGLE, "Rectangle"}, {ID_MAP_CIRCLE, "Circle"}, {ID_MAP_POLYGON, "Polygon"}};
    // The loop index is the mode, and each action's data holds its command id, which Action uses
    // to find it.
    for (int mode = 0; mode < 3; ++mode) {
        QAction* action = m_pToolBar->addAction(ShapeIcon(mode), UiTranslate(modes[mode].text).ToQString());
        action->setData(modes[mode].id);
        action->setCheckable(true);
        action->setChecked(mode == 0);
        shapes->addAction(action);
        tessel::GuardedConnect(action, &QAction::triggered, this, [this, mode] { SetMode(mode); });
    }
    m_pToolBar->addSeparator();
    QAction* ok = m_pToolBar->addAction(UiTranslate("OK").ToQString());
    ok->setData(int(ID_MAP_OK));
    // OK ends at once, because the canvas has already edited the item's areas in place.
    tessel::GuardedConnect(ok, &QAction::triggered, this, [this] { EndDialog(IDOK); });
    QAction* cancel = m_pToolBar->addAction(UiTranslate("Cancel").ToQString());
    cancel->setData(int(ID_MAP_CANCEL));
    // Cancel goes through OnCancel, which restores the areas the editor opened with.
    tessel::GuardedConnect(cancel, &QAction::triggered, this, [this] { OnCancel(); });
    layout->addWidget(m_pToolBar);
    m_pCanvas = new CImageMapWnd(this);
    layout->addWidget(m_pCanvas, 1);
    RegisterControl(3000, m_pCanvas);
}

DImageMap::~DImageMap() = default;

QAction* DImageMap::Action(int id) const
{
    for (QAction* action : m_pToolBar->actions())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

void DImageMap::SetMode(int mode)
{
    // a polygon under way stays under way
    m_pCanvas->m_nMode = mode;
    // This relies on the three mode ids being consecutive from ID_MAP_RECTANGLE, in mode order.
    if (QAction* action = Action(ID_MAP_RECTANGLE + mode))
        action->setChecked(true);
}

BOOL DImageMap::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The areas are copied by value, so OnCancel can rebuild the list after areas were added or
    // deleted.
    m_opened.clear();
    if (m_pItem)
        for (const auto& area : m_pItem->m_areas)
            m_opened.push_back(*area);
    // The document is handed over before the item, so link editing on the canvas has it.
    m_pCanvas->SetDocument(m_pDoc);
    m_pCanvas->SetItem(m_pItem);
    return TRUE;
}

void DImageMap::OnCancel()
{
    // the areas the editor opened with come back
    if (m_pItem) {
        // The list is replaced as a whole: areas added during the session are dropped, and deleted
        // ones come back.
        m_pItem->m_areas.clear();
        for (const CImageMapArea& area : m_opened)
            m_pItem->m_areas.push_back(std::make_unique<CImageMapArea>(area));
    }
    CDialog::OnCancel();
}

int EditImageMap(CImageItem& item, CKJDoc* doc, QWidget* parent)
{
    DImageMap dlg(parent);
    dlg.m_pItem = &item;
    dlg.m_pDoc = doc;
    // On OK the item already holds the edited areas; the caller only gets the dialog's result.
    return int(dlg.DoModal());
}
