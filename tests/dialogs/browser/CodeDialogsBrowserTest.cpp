// A page holding an HTML item whose code was made with every command of the HTML dialog's
// toolbar: tidy finds no error and the browser control loads it without console errors.
#include "../DialogTestSupport.h"
#include "model/browser/BrowserHarness.h"

#include "controls/ColorControl.h"
#include "dialogs/CodeTextDialogs.h"
#include "framework/ui/CmdTarget.h"
#include "model/PageOutput.h"
#include "model/items/HtmlItem.h"
#include "support/ExternalTools.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

TEST(CodeDialogsBrowser, ToolbarOutputLoadsWithoutErrors)
{
    // Every wrapping command, each on its own line of the code.
    const UINT commands[] = {ID_TEXT_BOLD,    ID_TEXT_ITALIC,  ID_TEXT_UNDERLINE, ID_TEXT_STRIKEOUT, ID_TEXT_TELETYPE,
                             ID_TEXT_COLOR,   ID_TEXT_SIZE_7,  ID_TEXT_SIZE_9,    ID_TEXT_SIZE_12,   ID_TEXT_SIZE_13,
                             ID_TEXT_SIZE_18, ID_TEXT_SIZE_24, ID_TEXT_SIZE_36,   ID_TEXT_LINK,      ID_HTML_IMAGE,
                             ID_HTML_H1,      ID_HTML_H2,      ID_HTML_H3,        ID_HTML_H4,        ID_HTML_H5,
                             ID_HTML_H6};
    DHtml dlg;
    // The hook stands in for the modal loop of every dialog opened until it is restored: the HTML
    // dialog itself runs the toolbar commands, and any dialog a command opens is filled in and
    // accepted by the branches below.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (&d == &dlg) {
            QPlainTextEdit* edit = dlg.Editor();
            for (UINT id : commands) {
                // Each pass appends a fresh div and selects its word, so every command wraps a
                // different line. After the insert the cursor sits past "word</div>"; 10
                // characters back is the start of "word", and 4 more with the anchor kept select
                // it.
                QTextCursor c = edit->textCursor();
                c.movePosition(QTextCursor::End);
                c.insertText(QStringLiteral("\n<div>word</div>"));
                c.setPosition(c.position() - 10);
                c.setPosition(c.position() + 4, QTextCursor::KeepAnchor);
                edit->setTextCursor(c);
                ExecuteCommand(&dlg, id);
            }
            // Accepting here lets DoModal return the OK result that the assertion after it
            // requires.
            d.OnOK();
            return d.GetResult();
        }
        if (auto* color = dynamic_cast<DChooseColor*>(&d))
            color->SetColor(0x3366CC);
        if (dynamic_cast<DHtmlImage*>(&d))
            d.SetDlgItemText(1002, "pic \"1\".png");
        // Link and image get the same address, full of characters that need escaping, and box 1001
        // checked. The script check later expects exactly two target=_blank anchors.
        if (dynamic_cast<DHtmlLink*>(&d) || dynamic_cast<DHtmlImage*>(&d)) {
            d.SetDlgItemText(1000, "next.html?a=1&b=<2>");
            d.CheckDlgButton(1001, 1);
        }
        d.OnOK();
        return d.GetResult();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Restored so that later dialogs are not answered by this hook.
    CDialog::SetModalHook(previous);

    CHtmlItem item;
    item.m_strText = dlg.m_strCode;
    CPageOutput out;
    item.WriteHtml(out);
    out.AssemblePage();
    const QByteArray page(out.m_strFinalPage.GetString());
    // Tidy's error text must be empty; on failure the whole page is printed.
    EXPECT_EQ(testsupport::TidyErrors(page), QByteArray()) << page.constData();
    EXPECT_TRUE(page.contains("<font color=#CC6633>word</font>")) << page.constData();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page);
    file.close();
    browsertest::Browser browser;
    ASSERT_TRUE(browsertest::LoadFile(browser.page, path));
    // A short wait lets console messages from the loaded page reach the error list before it is
    // read.
    browsertest::Wait(200);
    EXPECT_TRUE(browser.page.errors.isEmpty()) << browser.page.errors.join(QLatin1Char('\n')).toStdString();
    const QVariant links =
        browsertest::RunScript(browser.page, QStringLiteral("document.querySelectorAll('a[target=_blank]').length"));
    EXPECT_EQ(links.toInt(), 2);
    const QVariant headings =
        browsertest::RunScript(browser.page, QStringLiteral("document.querySelectorAll('h1,h2,h3,h4,h5,h6').length"));
    // One heading for each of the H1 to H6 commands.
    EXPECT_EQ(headings.toInt(), 6);
}

int main(int argc, char** argv)
{
    browsertest::PrepareEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
