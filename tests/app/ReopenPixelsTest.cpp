// The window shows the same pixels for the same saved bytes: in the first open of a run and
// in every later one, and after an Undo, whatever the program drew in between.
#include "DesignerFixture.h"

#include "dialogs/FontDialogs.h"
#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "framework/core/Gdi.h"
#include "model/items/ImageItemBase.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace reopen_pixels_test {

namespace {

// What the window shows of the page, its paints done.
QImage Shown(CKJView& view)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    view.repaint();
    QCoreApplication::processEvents();
    QImage whole;
    {
        const kept_state::CReferencePaint off;
        whole = view.RenderClient().convertToFormat(QImage::Format_RGB32);
    }
    return apptest::ShownClient(view, whole);
}

// Text in the faces the project's pictures of text use, drawn as the window's own widgets
// draw theirs: a plain font, at a place between pixels.
void DrawTextElsewhere(CKJDoc& doc, double x)
{
    CItemList all;
    doc.CollectAllItems(all);
    QImage scratch(400, 60, QImage::Format_RGB32);
    QPainter painter(&scratch);
    for (CItem* item : all)
        if (const auto* text = dynamic_cast<const CImageItemBase*>(item)) {
            QFont font = QFontFromLogFont(text->m_lf);
            font.setPixelSize(13);
            painter.setFont(font);
            painter.drawText(QPointF(x, 40), QStringLiteral("Home | About us | Contact"));
        }
}

int FontSize21(CDialog& d)
{
    d.SetDlgItemText(DFontStyle::kSize, "21");
    d.OnOK();
    return d.GetResult();
}

} // namespace

TEST(ReopenPixels, TheSameSavedBytesShowTheSamePixelsInEveryOpenAndAfterAnUndo)
{
    apptest::RunningDesigner d;
    d.app.MainFrame()->showMaximized();
    QCoreApplication::processEvents();
    apptest::CloseEveryProject(d.app);
    QTemporaryDir dir;
    std::vector<std::pair<std::string, void (*)(CKJDoc&)>> sites = {{"Tutorial", BuildTutorialSite}};
    for (const SampleTemplate& t : SampleTemplates())
        sites.emplace_back(t.fileName, t.build);
    for (const auto& [name, build] : sites) {
        SCOPED_TRACE(name);
        const CString file = CString::FromQString(dir.filePath(QString::fromStdString(name) + ".kjproj"));
        {
            CKJDoc made;
            build(made);
            ASSERT_TRUE(made.OnSaveDocument(file));
        }
        CKJView* view = apptest::OpenedView(d.app, file);
        ASSERT_NE(view, nullptr);
        const QImage first = Shown(*view);
        ASSERT_FALSE(first.isNull());
        DrawTextElsewhere(*view->GetProject(), 0.3);
        apptest::CloseEveryProject(d.app);
        view = apptest::OpenedView(d.app, file);
        ASSERT_NE(view, nullptr);
        const QImage second = Shown(*view);
        EXPECT_EQ(testsupport::DifferingPixelsSaid(second, first), "0") << "the second open against the first";
        // Style/Default Font and its Undo: every picture of text is read and rendered anew
        const CDialog::ModalHook previous = CDialog::SetModalHook(FontSize21);
        d.app.MainFrame()->SendCommand(ID_STYLE_DEFAULT_FONT);
        CDialog::SetModalHook(previous);
        ASSERT_TRUE(view->GetProject()->CanUndo());
        Shown(*view);
        DrawTextElsewhere(*view->GetProject(), 0.7);
        d.app.MainFrame()->SendCommand(ID_EDIT_UNDO);
        EXPECT_EQ(testsupport::DifferingPixelsSaid(Shown(*view), first), "0") << "after the Undo against the open";
        apptest::CloseEveryProject(d.app);
    }
}

} // namespace reopen_pixels_test
