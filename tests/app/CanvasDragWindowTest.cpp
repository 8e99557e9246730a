// A drag on the canvas inside the real project window: the outline over the kept page
// image and the drag's info text in the ruler strip above it.
#include "AppTestSupport.h"

#include "app/ChildFrame.h"
#include "app/ProjectDocument.h"
#include "editor/KJView.h"
#include "model/GroupItem.h"
#include "model/Page.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace canvas_drag_window_test {

namespace {

// Maps the page point to client coordinates and sends the event synchronously, so the view has
// handled it before this returns; the local and window positions are the same client point.
void SendMouse(CKJView& view, QEvent::Type type, CPoint page, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const CPoint c = view.PageToClient(page);
    QMouseEvent e(type, QPointF(c.x, c.y), QPointF(c.x, c.y), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
}

TEST(CanvasDragWindow, TheInfoTextReachesTheRulerStrip)
{
    CProjectDocument document;
    document.OnNewDocument();
    auto frame = std::make_unique<CChildFrame>();
    auto* view = new CKJView;
    view->SetDocument(&document);
    frame->OnCreateClient(view);
    frame->resize(1100, 700);
    frame->show();
    view->OnInitialUpdate();
    // Lets the show and resize be processed before the view's container and settings are used.
    QCoreApplication::processEvents();
    CKJDoc& project = document.Project();
    CViewSettings viewSettings = project.ViewSettings();
    viewSettings.m_bGridOn = 0;
    viewSettings.m_bShowGuides = 0;
    project.SetViewSettings(viewSettings);
    auto* box = new CGroupItem;
    box->m_bPositioned = 1;
    box->m_nX = 100;
    box->m_nY = 100;
    box->m_nWidth = 160;
    box->m_nHeight = 80;
    ASSERT_NE(view->CurrentContainer(), nullptr);
    auto* page = dynamic_cast<CGroupItem*>(view->CurrentContainer());
    ASSERT_NE(page, nullptr);
    // The box spans page x 100 to 260 and y 100 to 180, so the press at (120, 120) lands inside
    // it.
    page->AddChild(box);

    // Hover first, then press, then two moves with the left button held; the drag's offset is (200
    // - 120, 170 - 120) = (+80, +50).
    SendMouse(*view, QEvent::MouseMove, CPoint(120, 120), Qt::NoButton, Qt::NoButton);
    SendMouse(*view, QEvent::MouseButtonPress, CPoint(120, 120), Qt::LeftButton, Qt::LeftButton);
    SendMouse(*view, QEvent::MouseMove, CPoint(160, 150), Qt::NoButton, Qt::LeftButton);
    SendMouse(*view, QEvent::MouseMove, CPoint(200, 170), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(view->GetDragMode(), DragMode::Moving);
    // Moving the 160 x 80 box by (+80, +50) puts its left and top at 180 and 150, and its right
    // and bottom at 340 and 230.
    EXPECT_EQ(frame->GetRulerText(), CString("L: 180, T: 150, R: 340, B: 230  [ 160 x 80 ]  X: +80, Y: +50"));
    // A picture of the window is saved only when this variable names a folder.
    const QByteArray folder = qgetenv("TESSEL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        EXPECT_TRUE(frame->grab().toImage().save(QString::fromLocal8Bit(folder) + "/drag-in-window.png"));
    }
    // The box's new rectangle is checked only after the release ends the drag.
    SendMouse(*view, QEvent::MouseButtonRelease, CPoint(200, 170), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(box->GetRect(), CRect(180, 150, 340, 230));
    frame.reset();
}

} // namespace

} // namespace canvas_drag_window_test
