// The HTML, HEAD, JavaScript and PHP code dialogs, offscreen: the tag toolbar wrapping the
// selection, the link and picture dialogs, the colour command, Tab and Enter as text, the
// snippet chooser.
#include "ComboTestSupport.h"
#include "DialogTestSupport.h"

#include "controls/ColorControl.h"
#include "controls/DialogToolBar.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/PhpDialogs.h"
#include "framework/core/Profile.h"
#include "framework/ui/CmdTarget.h"
#include "support/ExternalTools.h"

#include <QtGui/QAction>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace code_text_dialogs_test {

using namespace dialogtest;

namespace {

// Sets the anchor at start first, because setPosition without KeepAnchor moves the anchor too. It
// then moves only the position to end, so the selection runs from start to end. With start equal
// to end, only the caret moves.
void Select(QPlainTextEdit* edit, int start, int end)
{
    QTextCursor c = edit->textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

// Runs the HTML dialog on text with a selection, lets act run commands, and returns the
// text and the selection after it.
struct Wrapped {
    // The editor's plain text once act has run, read inside the modal hook while the dialog is
    // still open.
    QString text;
    // Selection bounds from the editor's cursor after act, as character offsets into text.
    int start = 0, end = 0;
};

// The answer the toolbar's sub-dialogs get (null: Cancel).
std::function<int(CDialog&)>& SubAnswer()
{
    // One function-local answer shared by every WrapIn call in this file. An empty function makes
    // WrapIn cancel each sub-dialog.
    static std::function<int(CDialog&)> answer;
    return answer;
}

// The modal hook sees every dialog shown modally while dlg runs: dlg itself, then any sub-dialog a
// toolbar command opens. Only dlg gets the selection and act; the others get SubAnswer.
Wrapped WrapIn(const char* text, int start, int end, const std::function<void(DHtml&)>& act)
{
    DHtml dlg;
    dlg.m_strCode = text;
    Wrapped out;
    // The hook in force before is kept and put back after DoModal, so a hook installed around this
    // call is not lost.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (&d != &dlg)
            return SubAnswer() ? SubAnswer()(d) : IDCANCEL;
        // The selection is made inside the hook, once DoModal has started dlg with m_strCode in
        // its editor.
        Select(dlg.Editor(), start, end);
        act(dlg);
        out.text = dlg.Editor()->toPlainText();
        out.start = dlg.Editor()->textCursor().selectionStart();
        out.end = dlg.Editor()->textCursor().selectionEnd();
        // Cancelling ends dlg. WrapIn returns what was read above, not m_strCode.
        return IDCANCEL;
    });
    dlg.DoModal();
    CDialog::SetModalHook(previous);
    return out;
}

// Answers the sub-dialogs of the toolbar for as long as it lives.
struct SubDialogs {
    // Installs answer for every sub-dialog shown while this object lives. The destructor clears
    // it, so later WrapIn calls cancel sub-dialogs again.
    explicit SubDialogs(std::function<int(CDialog&)> answer) { SubAnswer() = std::move(answer); }
    ~SubDialogs() { SubAnswer() = nullptr; }
};

TEST(HtmlDialog, TagCommandsWrapTheSelection)
{
    const struct {
        UINT id;
        const char* expected;
    } tags[] = {
        {ID_TEXT_BOLD, "say <b>hello</b> now"},
        {ID_TEXT_ITALIC, "say <i>hello</i> now"},
        {ID_TEXT_UNDERLINE, "say <u>hello</u> now"},
        {ID_TEXT_STRIKEOUT, "say <s>hello</s> now"},
        {ID_TEXT_TELETYPE, "say <tt>hello</tt> now"},
        {ID_HTML_H1, "say <h1>hello</h1> now"},
        {ID_HTML_H4, "say <h4>hello</h4> now"},
        {ID_HTML_H6, "say <h6>hello</h6> now"},
        {ID_TEXT_SIZE_7, "say <font size=1>hello</font> now"},
        {ID_TEXT_SIZE_9, "say <font size=2>hello</font> now"},
        {ID_TEXT_SIZE_12, "say <font size=3>hello</font> now"},
        {ID_TEXT_SIZE_13, "say <font size=4>hello</font> now"},
        {ID_TEXT_SIZE_18, "say <font size=5>hello</font> now"},
        {ID_TEXT_SIZE_24, "say <font size=6>hello</font> now"},
        {ID_TEXT_SIZE_36, "say <font size=7>hello</font> now"},
        {ID_TEXT_SPECIAL_CHAR, "say hello now"},
        {ID_TEXT_BULLET, "say hello now"},
    };
    // Offsets 4..9 select "hello" in "say hello now". The expected selection is found in the
    // expected text: in "say <b>hello</b> now" the word starts at 7, so the selection must be
    // 7..12. The special-character and bullet rows expect the text unchanged.
    for (const auto& t : tags) {
        const Wrapped w = WrapIn("say hello now", 4, 9, [&](DHtml& d) { ExecuteCommand(&d, t.id); });
        EXPECT_EQ(w.text, QString::fromUtf8(t.expected)) << t.id;
        const int open = int(QString::fromUtf8(t.expected).indexOf(QStringLiteral("hello")));
        EXPECT_EQ(w.start, open) << "the word stays selected";
        EXPECT_EQ(w.end, open + 5);
    }
    // The selection still covers the word after bold, so italic wraps it inside the b tags.
    const Wrapped nested = WrapIn("say hello now", 4, 9, [](DHtml& d) {
        ExecuteCommand(&d, ID_TEXT_BOLD);
        ExecuteCommand(&d, ID_TEXT_ITALIC);
    });
    EXPECT_EQ(nested.text, QStringLiteral("say <b><i>hello</i></b> now"));
    // An empty selection at offset 1 inserts the empty pair, and the caret lands after "<b>", at 1
    // + 3 = 4.
    const Wrapped empty = WrapIn("ab", 1, 1, [](DHtml& d) { ExecuteCommand(&d, ID_TEXT_BOLD); });
    EXPECT_EQ(empty.text, QStringLiteral("a<b></b>b"));
    EXPECT_EQ(empty.start, 4) << "the caret between the tags";
    EXPECT_EQ(empty.end, 4);
}

TEST(HtmlDialog, LinkPictureAndColour)
{
    {
        // Control 1000 takes the address and 1001 the new-window box. When 1001 is checked, the
        // link gets target="_blank"; '&' in the address becomes &amp;.
        SubDialogs answer([](CDialog& d) {
            d.SetDlgItemText(1000, "page.html?a=1&b=\"2\"");
            d.CheckDlgButton(1001, 1);
            d.OnOK();
            return d.GetResult();
        });
        const Wrapped w = WrapIn("go", 0, 2, [](DHtml& d) { ExecuteCommand(&d, ID_TEXT_LINK); });
        // the quotes can never stand in an address: percent-encoded, as the other address writers do
        EXPECT_EQ(w.text, QStringLiteral("<a href=\"page.html?a=1&amp;b=%222%22\" target=\"_blank\">go</a>"));
    }
    {
        // blanks and '<' in a typed address, for the link and for the picture's source
        SubDialogs answer([](CDialog& d) {
            // A space becomes %20, and '<' and '>' become %3C and %3E. This holds for the link
            // address and, in the picture dialog only, for the source typed into 1002.
            d.SetDlgItemText(1000, "my page.html?q=<b>");
            if (dynamic_cast<DHtmlImage*>(&d))
                d.SetDlgItemText(1002, "my pics/a<1>.png");
            d.OnOK();
            return d.GetResult();
        });
        EXPECT_EQ(WrapIn("go", 0, 2, [](DHtml& d) { ExecuteCommand(&d, ID_TEXT_LINK); }).text,
                  QStringLiteral("<a href=\"my%20page.html?q=%3Cb%3E\">go</a>"));
        // With an address, the picture goes into a link, with the selected "y" after the img tag.
        // 1001 stays unchecked, so there is no target.
        EXPECT_EQ(WrapIn("xyz", 1, 2, [](DHtml& d) { ExecuteCommand(&d, ID_HTML_IMAGE); }).text,
                  QStringLiteral("x<a href=\"my%20page.html?q=%3Cb%3E\"><img src=\"my%20pics/a%3C1%3E.png\">y</a>z"));
    }
    // In the picture table, an empty address gives a bare img before the selection and no link. A
    // newWindow of 0 drops the target attribute.
    const struct {
        const char* address;
        int newWindow;
        const char* expected;
    } pictures[] = {
        {"https://example.com/", 1, "x<a href=\"https://example.com/\" target=\"_blank\"><img src=\"pic.png\">y</a>z"},
        {"next.html", 0, "x<a href=\"next.html\"><img src=\"pic.png\">y</a>z"},
        {"", 1, "x<img src=\"pic.png\">yz"},
    };
    for (const auto& p : pictures) {
        SubDialogs answer([&](CDialog& d) {
            d.SetDlgItemText(1002, "pic.png");
            d.SetDlgItemText(1000, p.address);
            d.CheckDlgButton(1001, p.newWindow);
            d.OnOK();
            return d.GetResult();
        });
        EXPECT_EQ(WrapIn("xyz", 1, 2, [](DHtml& d) { ExecuteCommand(&d, ID_HTML_IMAGE); }).text,
                  QString::fromUtf8(p.expected));
    }
    {
        // A cancelled link or colour dialog leaves the text as it was.
        SubDialogs cancel([](CDialog&) { return IDCANCEL; });
        EXPECT_EQ(WrapIn("xyz", 1, 2, [](DHtml& d) { ExecuteCommand(&d, ID_TEXT_LINK); }).text, QStringLiteral("xyz"));
        EXPECT_EQ(WrapIn("xyz", 1, 2, [](DHtml& d) { ExecuteCommand(&d, ID_TEXT_COLOR); }).text, QStringLiteral("xyz"));
    }
    {
        SubDialogs red([](CDialog& d) {
            // COLORREF keeps red in its low byte, so 0x0000FF is red and is written as #FF0000.
            // m_crText keeps the raw COLORREF value.
            static_cast<DChooseColor&>(d).SetColor(0x0000FF);
            d.OnOK();
            return d.GetResult();
        });
        COLORREF kept = 0;
        const Wrapped w = WrapIn("xyz", 1, 2, [&](DHtml& d) {
            ExecuteCommand(&d, ID_TEXT_COLOR);
            // Read inside the hook, while dlg is still open.
            kept = d.m_crText;
        });
        EXPECT_EQ(w.text, QStringLiteral("x<font color=#FF0000>y</font>z"));
        EXPECT_EQ(kept, 0x0000FFu);
    }
    {
        SubDialogs none([](CDialog& d) {
            // Clicking No Color may end the chooser by itself, so OK is pressed only if it did
            // not.
            d.CheckDlgButton(1013, 1); // "No Color"
            d.SendNotify(1013, BN_CLICKED);
            if (!d.IsEnded())
                d.OnOK();
            return d.GetResult();
        });
        EXPECT_EQ(WrapIn("xyz", 1, 2, [](DHtml& d) { ExecuteCommand(&d, ID_TEXT_COLOR); }).text, QStringLiteral("xyz"))
            << "No Color inserts nothing";
    }
}

TEST(HtmlDialog, ButtonsWithoutACommandAreDisabled)
{
    DHtml dlg;
    // The ASSERT stops the test before Action is called on a null toolbar.
    ASSERT_NE(dlg.ToolBar(), nullptr);
    // These two buttons must be disabled, which matches the wrap test's rows that expect them to
    // leave the text unchanged.
    for (UINT id : {ID_TEXT_SPECIAL_CHAR, ID_TEXT_BULLET}) {
        ASSERT_NE(dlg.ToolBar()->Action(id), nullptr) << id;
        EXPECT_FALSE(dlg.ToolBar()->Action(id)->isEnabled()) << id;
    }
    for (UINT id : std::initializer_list<UINT>{ID_EDIT_CUT_TEXT, ID_TEXT_BOLD, ID_TEXT_SIZE_36, ID_TEXT_COLOR,
                                               ID_TEXT_LINK, ID_HTML_IMAGE, ID_HTML_H6}) {
        ASSERT_NE(dlg.ToolBar()->Action(id), nullptr) << id;
        EXPECT_TRUE(dlg.ToolBar()->Action(id)->isEnabled()) << id;
    }
}

TEST(HtmlDialog, ToolbarOutputMakesAValidPage)
{
    QString body;
    {
        // One answer serves three dialogs: the colour chooser gets green, the others get the
        // address a.html, and the picture dialog also gets p.png.
        SubDialogs answer([](CDialog& d) {
            if (dynamic_cast<DChooseColor*>(&d))
                static_cast<DChooseColor&>(d).SetColor(0x00FF00);
            else
                d.SetDlgItemText(1000, "a.html");
            if (dynamic_cast<DHtmlImage*>(&d))
                d.SetDlgItemText(1002, "p.png");
            d.OnOK();
            return d.GetResult();
        });
        const UINT commands[] = {ID_TEXT_BOLD,  ID_TEXT_ITALIC,  ID_TEXT_UNDERLINE, ID_TEXT_STRIKEOUT,
                                 ID_TEXT_COLOR, ID_TEXT_SIZE_12, ID_TEXT_LINK};
        // Offsets 3..7 select "text" inside the paragraph. The word stays selected, so each
        // command wraps the result of the one before, giving seven nested wrappers.
        body = WrapIn("<p>text</p>", 3, 7, [&](DHtml& d) {
                   for (UINT id : commands)
                       ExecuteCommand(&d, id);
               }).text;
        body += WrapIn("<p>pic</p>", 3, 6, [](DHtml& d) { ExecuteCommand(&d, ID_HTML_IMAGE); }).text;
        body += WrapIn("title", 0, 5, [](DHtml& d) { ExecuteCommand(&d, ID_HTML_H2); }).text;
    }
    // The three results are joined into an HTML5 document. TidyErrors must return nothing for it,
    // and the page is printed on failure.
    const QByteArray page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title></head><body>\n"
        + body.toUtf8() + "\n</body></html>\n";
    EXPECT_EQ(testsupport::TidyErrors(page), QByteArray()) << page.constData();
}

// The tags around the code (Page/Raw HEAD, Page/JavaScript and Insert/JavaScript, the PHP
// boxes) are shown as text: a lone tag taken for markup would show nothing.
TEST(CodeDialogs, TagLabelsShowAsText)
{
    const struct {
        // Each case builds one code dialog on the heap and lists the tag labels it must show
        // verbatim.
        std::function<DCodeTextBase*()> make;
        std::vector<QString> tags;
    } cases[] = {
        {[] { return new DHeadCode; }, {QStringLiteral("<head>"), QStringLiteral("</head>")}},
        {[] { return new DJavaScript; },
         {QStringLiteral("<script type=\"text/javascript\">"), QStringLiteral("</script>")}},
        {[] { return new DRawPhp; }, {QStringLiteral("<?php"), QStringLiteral("?>")}},
    };
    for (const auto& c : cases) {
        // The unique_ptr takes ownership of the dialog that make returns, so it is deleted after
        // each case.
        std::unique_ptr<DCodeTextBase> dlg(c.make());
        SCOPED_TRACE(c.tags.front().toStdString());
        RunDialog(*dlg, [&c](CDialog& d) {
            std::vector<QString> shown;
            // Only labels holding '<' or '>' can be mistaken for markup; the others are skipped.
            for (QLabel* label : d.findChildren<QLabel*>()) {
                if (!label->text().contains(u'<') && !label->text().contains(u'>'))
                    continue;
                // A label counts as showing text verbatim if it is PlainText, or if it is AutoText
                // that Qt::mightBeRichText does not take for rich text.
                const bool asText = label->textFormat() == Qt::PlainText
                    || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
                EXPECT_TRUE(asText) << label->text().toStdString() << " is taken for markup";
                if (asText)
                    shown.push_back(label->text());
            }
            // Each expected tag must be the whole text of one such label.
            for (const QString& tag : c.tags)
                EXPECT_NE(std::find(shown.begin(), shown.end(), tag), shown.end()) << tag.toStdString();
            PressCancel(d);
        });
    }
}

TEST(CodeDialogs, TabAndEnterAreTextInEachBox)
{
    // All five code dialogs share DCodeTextBase, so one loop checks the caption, Tab and Enter for
    // each.
    const std::function<DCodeTextBase*()> makers[] = {
        [] { return new DHtml; },    [] { return new DHeadCode; }, [] { return new DJavaScript; },
        [] { return new DPhpCode; }, [] { return new DRawPhp; },
    };
    for (const auto& make : makers) {
        std::unique_ptr<DCodeTextBase> dlg(make());
        dlg->m_strCaption = "Page : index";
        const int result = RunDialog(*dlg, [](CDialog& d) {
            auto& code = static_cast<DCodeTextBase&>(d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Page : index"));
            QPlainTextEdit* edit = code.Editor();
            edit->setFocus();
            // Return carries "\r" as its text, and the editor must turn it into a newline. Tab
            // must insert a tab rather than move focus.
            for (auto [key, text] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_Tab, "\t"},
                                     std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_B, "b"}}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
                QApplication::sendEvent(edit, &press);
            }
            EXPECT_FALSE(d.IsEnded()) << "Enter does not close the dialog";
            EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\t\nb"));
            PressOk(d);
        });
        // OK still closes the dialog normally after the key presses.
        EXPECT_EQ(result, IDOK);
    }
    // Without m_strCaption, the JavaScript dialog shows its own title. Text edited in the box
    // reaches m_strCode on OK, newline included.
    DJavaScript js;
    js.m_strCode = "var a = 1;";
    EXPECT_EQ(RunDialog(js,
                        [](CDialog& d) {
                            EXPECT_EQ(d.windowTitle(), QStringLiteral("JavaScript"));
                            static_cast<DJavaScript&>(d).Editor()->setPlainText(QStringLiteral("var b = 2;\nb++;"));
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(js.m_strCode.ToQString(), QStringLiteral("var b = 2;\nb++;"));
    DHtml html;
    html.m_strCode = "<p>x</p>";
    // Takes a screenshot of the HTML dialog with a short page in its editor.
    RunDialog(html, [](CDialog& d) { Screenshot(d, "DHtml"); });
}

TEST(PhpDialogs, SnippetChooserUsesTheProfileAddress)
{
    const struct {
        int row;
        const char* expected; // a part of the code; null: empty code
    } rows[] = {{0, nullptr}, {3, "echo date('Y-m-d');"}, {5, "$youremail = 'orders@example.com';"}};
    // Written before the loop, so the snippet at row 5 picks up this address from the profile.
    WriteProfileString("Current", "Email", "orders@example.com");
    for (const auto& r : rows) {
        DInsertPhp dlg;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                // List 1078 offers ten snippets, with the first one current. Row 0
                                // gives empty code, row 3 a date echo and row 5 the profile
                                // address.
                                auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(1078));
                                EXPECT_EQ(list->count(), 10);
                                EXPECT_EQ(list->currentRow(), 0);
                                list->setCurrentRow(r.row);
                                PressOk(d);
                            }),
                  IDOK);
        // A null expected means the chosen row gives empty code. Otherwise the snippet must
        // contain the expected text somewhere.
        if (!r.expected)
            EXPECT_TRUE(dlg.m_strCode.IsEmpty());
        else
            EXPECT_GE(dlg.m_strCode.Find(r.expected), 0) << dlg.m_strCode.GetString();
    }
    // The raw PHP dialog shows m_strCode in control 1000 and leaves it unchanged when OK is
    // pressed without edits.
    DRawPhp raw;
    raw.m_strCode = "$a = 1;";
    EXPECT_EQ(RunDialog(raw,
                        [](CDialog& d) {
                            EXPECT_EQ(d.windowTitle(), QStringLiteral("Raw PHP"));
                            EXPECT_EQ(d.GetDlgItemText(1000), CString("$a = 1;"));
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(raw.m_strCode.GetUtf8(), CString("$a = 1;"));
}

} // namespace

} // namespace code_text_dialogs_test
