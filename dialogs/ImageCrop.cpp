/*
 * Shows a picture centred on a canvas widget and lets the user drag out a crop rectangle in
 * picture pixels; DImageCrop is the dialog that hosts that canvas. The template builder creates
 * the canvas, OnInitDialog hands it the caller's picture, and the canvas converts every mouse
 * point from canvas to picture coordinates and then clamps it to the picture. A left press outside
 * the selection starts a drag, each move updates the live band and the window title, and the
 * release stores the normalised rectangle. A later press inside that rectangle ends the dialog
 * with OK, while OnOK turns Enter without a selection into Cancel.
 */
#include "dialogs/ImageCrop.h"
#include "framework/ui/EventGuard.h"

#include "framework/core/Colors.h"
#include "framework/ui/Translation.h"
#include "model/Dib.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>

#include <algorithm>

namespace {
// The single control is the custom canvas; the factory passed to BuildDialog in the constructor
// supplies its widget.
const DlgControl kImageCropControls[] = {
    {DImageCrop::kCanvas, DlgKind::Custom, nullptr, nullptr, 0},
};

// The rectangle is stroked twice, first solid black and then white in the given style, so the
// dashes or dots show white segments with black gaps.
void DrawFrame(QPainter& painter, const QRect& r, Qt::PenStyle style)
{
    // white on black, visible on any picture (the screen inversion of old)
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawRect(r);
    painter.setPen(QPen(Qt::white, 1, style));
    painter.drawRect(r);
}
} // namespace

const DlgTemplate kImageCropTemplate{311, "Image Crop", true, kImageCropControls};

CImageCropWnd::CImageCropWnd(CDialog* dialog, QWidget* parent) : QWidget(parent), m_pDialog(dialog)
{
    // Tracking lets moves without a pressed button update the cursor and the coordinate caption.
    setMouseTracking(true);
    setAutoFillBackground(false);
    setMinimumSize(200, 150);
}

void CImageCropWnd::SetPicture(const CDib* picture)
{
    m_pPicture = picture;
    // A null picture leaves an empty image, which the coordinate helpers and painting treat as
    // having no picture.
    m_image = picture ? DibToQImage(*picture) : QImage();
    // The minimum size follows the picture but is capped at 1600 x 1000, so a larger picture gets
    // a negative origin and is cut on both sides.
    if (!m_image.isNull())
        setMinimumSize(std::min(m_image.width(), 1600), std::min(m_image.height(), 1000));
    update();
}

QPoint CImageCropWnd::ToPicture(const QPoint& client) const
{
    // Without a picture, canvas and picture coordinates are the same.
    if (m_image.isNull())
        return client;
    // halved toward zero, as the origin of the centred picture
    const int ox = (width() - m_image.width()) / 2, oy = (height() - m_image.height()) / 2;
    // A 300 x 200 picture on a 401 x 250 canvas has its origin at (50, 25), so the canvas point
    // (60, 30) becomes the picture point (10, 5).
    return client - QPoint(ox, oy);
}

QPoint CImageCropWnd::ToClient(const QPoint& picture) const
{
    if (m_image.isNull())
        return picture;
    // Uses the same origin as ToPicture, so the two conversions undo each other exactly.
    const int ox = (width() - m_image.width()) / 2, oy = (height() - m_image.height()) / 2;
    return picture + QPoint(ox, oy);
}

QPoint CImageCropWnd::Clamp(const QPoint& p) const
{
    const int w = m_image.isNull() ? 0 : m_image.width(), h = m_image.isNull() ? 0 : m_image.height();
    // The limits are inclusive, so a drag can reach the right and bottom edges and a full-width
    // selection has right equal to the width.
    return {std::clamp(p.x(), 0, w), std::clamp(p.y(), 0, h)};
}

bool CImageCropWnd::InSelection(const QPoint& p) const
{
    // Left and top edges count as inside, right and bottom do not; the answer is false until a
    // selection exists.
    return m_pSelection && p.x() >= m_pSelection->left && p.x() < m_pSelection->right && p.y() >= m_pSelection->top
        && p.y() < m_pSelection->bottom;
}

void CImageCropWnd::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            if (m_image.isNull())
                return;
            // Everything after this translation is drawn in picture coordinates, so the stored
            // selection and the drag points need no conversion.
            painter.translate(ToClient(QPoint(0, 0)));
            painter.drawImage(0, 0, m_image);
            if (m_pSelection) {
                const CRect& s = *m_pSelection;
                DrawFrame(painter, QRect(QPoint(s.left, s.top), QPoint(s.right, s.bottom)), Qt::DashLine);
            }
            // The live band is normalised because the pointer may be above or to the left of the
            // press point.
            if (m_bDragging)
                DrawFrame(painter, QRect(m_press, m_current).normalized(), Qt::DotLine);
        },
        tessel::FailureNotice::Later);
}

void CImageCropWnd::mousePressEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint p = ToPicture(event->position().toPoint());
        // A press inside the selection confirms it by ending the dialog directly, without going
        // through DImageCrop::OnOK.
        if (InSelection(p)) {
            m_pDialog->EndDialog(IDOK);
            return;
        }
        // A press anywhere else, even off the picture, starts a new drag from the clamped point;
        // the old selection stays until the release replaces it.
        m_press = m_current = Clamp(p);
        m_bDragging = true;
        update();
    });
}

void CImageCropWnd::mouseMoveEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        const QPoint p = ToPicture(event->position().toPoint());
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (!m_image.isNull() && p.x() >= 0 && p.x() < m_image.width() && p.y() >= 0 && p.y() < m_image.height())
            shape = Qt::CrossCursor;
        CString caption;
        if (m_bDragging) {
            shape = Qt::CrossCursor;
            m_current = Clamp(p);
            // The sizes are signed, so a press at (50, 40) dragged to (20, 10) shows [ -30 x -30
            // ].
            caption.Format("%s        L:%d T:%d R:%d B:%d [ %d x %d ]", (const char*)UiTranslate("Selected Area"),
                           m_press.x(), m_press.y(), m_current.x(), m_current.y(), m_current.x() - m_press.x(),
                           m_current.y() - m_press.y());
            update();
        } else {
            if (InSelection(p))
                shape = Qt::PointingHandCursor;
            caption.Format("%s        X:%d Y:%d", (const char*)UiTranslate("Crop Image"), p.x(), p.y());
        }
        m_pDialog->setWindowTitle(caption.ToQString());
        setCursor(shape);
    });
}

void CImageCropWnd::mouseReleaseEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        // A release of another button, or one without a drag under way, is ignored.
        if (!m_bDragging || event->button() != Qt::LeftButton)
            return;
        m_current = Clamp(ToPicture(event->position().toPoint()));
        m_bDragging = false;
        // The rectangle is created on the first finished drag and overwritten in place afterwards;
        // a click without movement stores an empty rectangle, which InSelection never matches.
        if (!m_pSelection)
            m_pSelection = std::make_unique<CRect>();
        *m_pSelection = CRect(std::min(m_press.x(), m_current.x()), std::min(m_press.y(), m_current.y()),
                              std::max(m_press.x(), m_current.x()), std::max(m_press.y(), m_current.y()));
        update();
    });
}

DImageCrop::DImageCrop(QWidget* parent) : CDialog(parent)
{
    QGridLayout* grid = BuildDialog(*this, kImageCropTemplate, [this](CDialog&, const DlgControl&) -> QWidget* {
        // The canvas gets the dialog both as its Qt parent and as the dialog it ends.
        m_pCanvas = new CImageCropWnd(this, this);
        return m_pCanvas;
    });
    grid->setContentsMargins(0, 0, 0, 0);
    setSizeGripEnabled(true);
}

BOOL DImageCrop::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_pPicture has to be set before the dialog runs; without it the canvas stays blank and every
    // drag clamps to 0,0.
    if (m_pPicture)
        m_pCanvas->SetPicture(m_pPicture);
    return TRUE;
}

void DImageCrop::OnOK()
{
    // Enter before anything was selected keeps the picture as it is
    if (!m_pCanvas->GetSelection()) {
        OnCancel();
        return;
    }
    EndDialog(IDOK);
}
