// The designer running offscreen with a new project window, for tests that reach commands
// as the user does (menus, popups, toolbar); the dialogs the commands open are recorded
// by class and cancelled.
#pragma once
#include "AppTestSupport.h"

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "app/ProjectDocument.h"
#include "editor/KJView.h"
#include "framework/core/KeptState.h"
#include "framework/ui/Dialog.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtCore/QTemporaryDir>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QBackingStore>
#include <QtGui/QImage>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace apptest {

// What the window shows of the view's client: its pending paint done, the pixels its
// backing store holds (not a paint made for the test), those the window hides (the view
// reaching past the window's edge) taken from `hidden`. Null when the window shows nothing.
inline QImage ShownClient(CKJView& view, const QImage& hidden)
{
    QCoreApplication::processEvents();
    QBackingStore* store = view.isVisible() ? view.backingStore() : nullptr;
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QImage();
    const CSize client = view.GetClientSize();
    const QRect area(view.mapTo(view.window(), QPoint(0, 0)), QSize(client.cx, client.cy));
    QImage shown = static_cast<QImage*>(device)->copy(area).convertToFormat(QImage::Format_RGB32);
    const QRegion visible = view.visibleRegion();
    if (hidden.size() == shown.size() && !visible.contains(QRect(QPoint(0, 0), shown.size())))
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!visible.contains(QPoint(x, y)))
                    shown.setPixel(x, y, hidden.pixel(x, y));
    return shown;
}

// Closes every open project without asking (their changes dropped).
inline void CloseEveryProject(CDesignerApp& app)
{
    for (CDocument* open : app.GetOpenDocuments())
        open->SetModifiedFlag(FALSE);
    app.CloseAllDocuments(FALSE);
    QCoreApplication::processEvents();
}

// Opens the project file as File/Open does: the view of its window, or null.
inline CKJView* OpenedView(CDesignerApp& app, const CString& file)
{
    if (!app.OpenDocumentFile(file))
        return nullptr;
    QCoreApplication::processEvents();
    CMDIChildWnd* child = app.MainFrame()->MDIGetActive();
    return child ? dynamic_cast<CKJView*>(child->GetActiveView()) : nullptr;
}

// The canvas against the reference paint (every kept state off): as the window shows it
// (painted on what the command asked for: after an edit perhaps only the part it changed),
// then painted from what is kept, now and after three more paints.
inline void ExpectCanvasAsReference(CKJView& view, const std::string& when)
{
    // The window's paint, before a paint for the test holds its image (a window laid out
    // again paints after its layout's own events).
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QImage reference;
    {
        const kept_state::CReferencePaint off;
        reference = view.RenderClient().convertToFormat(QImage::Format_RGB32);
    }
    const QImage shown = ShownClient(view, reference);
    if (shown != reference)
        ADD_FAILURE() << when << ": the window shows " << testsupport::DifferingPixelsSaid(shown, reference)
                      << " pixels other than the reference paint";
    for (int paint = 0; paint < 4; ++paint) {
        const QImage painted = view.RenderClient();
        if (painted == reference)
            continue;
        ADD_FAILURE() << when << ", paint " << paint + 1 << ": " << testsupport::DifferingPixelsSaid(painted, reference)
                      << " pixels differ from the reference paint";
        return;
    }
}

// Calls visit for every command entry of a menu and its submenus, in order.
inline void WalkMenuEntries(QMenu* menu, const std::function<void(QAction*)>& visit)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            WalkMenuEntries(a->menu(), visit);
        else
            visit(a);
    }
}

// The entry of a command in a menu or its submenus, or null.
inline QAction* FindMenuCommand(QMenu* menu, UINT id)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* inner = FindMenuCommand(a->menu(), id))
                return inner;
        } else if (!a->isSeparator() && (a->property("tesselCommandId").toUInt() == id || a->data().toUInt() == id)) {
            return a;
        }
    }
    return nullptr;
}

// Attached to the running designer as a model tester is to a model: after every edit's end
// of its project, once the event loop has delivered the window's own paint, what the window
// shows is the reference paint, so every test that drives the designer holds it without
// asking. A test that changes the project behind the edits' back, or means the window to show
// something else for a while, turns it off (`enabled`).
class EditPaintChecker : public QObject {
public:
    bool enabled = true;
    std::size_t checks = 0; // edits' ends checked

    std::size_t paintsInEdits = 0; // the window's paints while an edit was open
    std::size_t repaintedEnds = 0; // edits' ends after which the window painted more than once

    void Attach(CKJView* shown)
    {
        m_view = shown;
        CKJDoc* doc = shown ? shown->GetProject() : nullptr;
        if (!doc)
            return;
        m_doc = doc;
        shown->installEventFilter(this);
        if (QWidget* window = shown->window(); window && window != shown)
            window->installEventFilter(this); // (its updates: one each time the window paints)
        doc->m_onEdited = [this, told = doc->m_onEdited](long hint) {
            if (told)
                told(hint);
            m_paintsSinceEnd = 0;
            if (enabled && !m_pending && m_view) {
                // Posted below the window's paint requests: it comes after the paint the edit
                // asked for, in the same pass of the loop.
                m_pending = true;
                QCoreApplication::postEvent(this, new QEvent(kCheck), Qt::LowEventPriority - 1);
            }
        };
    }

protected:
    // An edit paints once, at its end: a paint while it is open is a command's own, drawn
    // without the looks and then again. (While a dialog of the command is up, the window
    // shows what the dialog changes as it goes.)
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The window's paints are its updates that painted the canvas (within one, Qt may
        // hand the canvas more than one paint event).
        if (e->type() == QEvent::UpdateRequest && m_view && watched == m_view->window())
            ++m_updates;
        if (e->type() == QEvent::Paint && watched == m_view && m_countedUpdate != m_updates) {
            m_countedUpdate = m_updates;
            ++m_paintsSinceEnd;
        }
        if (e->type() == QEvent::Paint && watched == m_view && m_doc && m_doc->IsEditing() && !DialogUp()) {
            ++paintsInEdits;
            if (enabled)
                ADD_FAILURE() << "the window painted while an edit was open";
        }
        return QObject::eventFilter(watched, e);
    }
    static bool DialogUp()
    {
        const QWidgetList tops = QApplication::topLevelWidgets();
        return QApplication::activeModalWidget() || std::any_of(tops.begin(), tops.end(), [](const QWidget* w) {
                   return w->isVisible() && qobject_cast<const QDialog*>(w);
               });
    }
    bool event(QEvent* e) override
    {
        if (e->type() != kCheck)
            return QObject::event(e);
        m_pending = false;
        Check();
        return true;
    }

private:
    static constexpr QEvent::Type kCheck = QEvent::Type(QEvent::User + 77);
    void Check()
    {
        CKJView* view = m_view;
        if (!enabled || !view || !view->isVisible() || view->GetDragMode() != DragMode::Idle)
            return;
        QImage reference;
        {
            const kept_state::CReferencePaint off;
            reference = view->RenderClient().convertToFormat(QImage::Format_RGB32);
        }
        // An edit's end (an Undo's too) paints once: the paint it asked for, nothing more.
        if (m_paintsSinceEnd > 1) {
            ++repaintedEnds;
            ADD_FAILURE() << "the window painted " << m_paintsSinceEnd << " times after one edit's end";
        }
        const QImage shown = ShownClient(*view, reference);
        if (shown.isNull())
            return;
        ++checks;
        if (shown != reference)
            ADD_FAILURE() << "after an edit's end the window shows "
                          << testsupport::DifferingPixelsSaid(shown, reference)
                          << " pixels other than the reference paint";
    }
    QPointer<CKJView> m_view;
    CKJDoc* m_doc = nullptr;
    bool m_pending = false;
    std::size_t m_paintsSinceEnd = 0; // the window's paints since the last edit's end
    std::uint64_t m_updates = 0, m_countedUpdate = ~std::uint64_t(0);
};

struct RunningDesigner {
    QTemporaryDir programFolder;
    CDesignerApp app;
    CDialog::ModalHook previous;
    CKJView* view = nullptr;
    std::vector<std::string> opened; // the dialogs the commands opened, in order
    EditPaintChecker checker;
    RunningDesigner()
    {
        RegisterProjectDocumentType();
        previous = CDialog::SetModalHook([this](CDialog& d) {
            opened.push_back(typeid(d).name());
            return IDCANCEL;
        });
        app.m_strProgramFolder = CString::FromQString(programFolder.path()) + "/";
        app.m_arguments = QStringList{QStringLiteral("new")};
        EXPECT_TRUE(app.InitInstance());
        app.OnFileNew();
        QCoreApplication::processEvents();
        if (CMDIChildWnd* child = app.MainFrame()->MDIGetActive())
            view = dynamic_cast<CKJView*>(child->GetActiveView());
        checker.Attach(view);
    }
    ~RunningDesigner()
    {
        checker.enabled = false;
        app.CloseAllDocuments(TRUE);
        app.ExitInstance();
        CDialog::SetModalHook(previous);
        CDesignerApp::SetDocumentType(nullptr, nullptr, nullptr);
        QCoreApplication::processEvents();
    }
    RunningDesigner(const RunningDesigner&) = delete;
    RunningDesigner& operator=(const RunningDesigner&) = delete;
    // The entry of a command in the main menu bar, or null.
    QAction* MainMenuEntry(UINT id)
    {
        for (QAction* top : app.MainFrame()->menuBar()->actions())
            if (top->menu())
                if (QAction* a = FindMenuCommand(top->menu(), id))
                    return a;
        return nullptr;
    }
};

} // namespace apptest
