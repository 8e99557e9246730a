// The rich-text editor: formats through the toolbar into the item's runs, the size steps,
// the buttons the item's own settings grey, link numbers, alignment, the text limit, and
// Cancel after side dialogs taking everything back.
#include "EditTextTestSupport.h"

#include "controls/DialogToolBar.h"
#include "dialogs/EditText.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SizeDialogs.h"
#include "document/DocTestSupport.h"
#include "document/KJDoc.h"
#include "framework/ui/CmdTarget.h"
#include "model/Page.h"
#include "model/TextStyle.h"
#include "model/items/ParagraphItem.h"

#include <gtest/gtest.h>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>

using namespace dialogtest;
using namespace edittexttest;

// The cases trace the size steps 150, 180, 240, 270, 360, 480 and 720 twips. Larger from 720 gives
// 180, and smaller from 150 gives 180. With 0, meaning no size of its own, the results 270 and 180
// match those of 240, the start given by the item's height of -16.
TEST(EditText, SizeSteps)
{
    const struct {
        int twips;
        bool larger;
        int expected;
    } cases[] = {
        {360, true, 480}, {720, true, 180}, {180, false, 150}, {150, false, 180}, {0, true, 270},
        {0, false, 180},  {240, true, 270}, {270, true, 360},  {480, false, 360},
    };
    for (const auto& c : cases) {
        // -16 is passed as the item's font height, the same value MakeParagraph gives the item
        // below.
        const int got = c.larger ? LargerFontTwips(c.twips, -16) : SmallerFontTwips(c.twips, -16);
        EXPECT_EQ(got, c.expected) << c.twips << (c.larger ? " larger" : " smaller");
    }
}

// Each toolbar command is applied to one character, so the eight characters end as eight runs.
// Strikeout after underline replaces it: decoration goes from 1 to 2. Sizes 36 and 7 are stored as
// the run size steps of 720 and 150 twips. Reopening and pressing OK gives the same runs; a change
// followed by Cancel leaves them untouched.
TEST(EditText, EveryFormatReachesTheRunsAndComesBack)
{
    auto item = MakeParagraph(u"abcdefgh");
    // The item's font height, which the size expectations depend on.
    ASSERT_EQ(item->m_lfText->lfHeight, -16);
    DEditText dlg;
    dlg.m_pItem = item.get();
    EXPECT_EQ(RunEditor(dlg,
                        [](DEditText& d) {
                            Select(d, 0, 1);
                            Command(d, ID_TEXT_BOLD);
                            Select(d, 1, 2);
                            Command(d, ID_TEXT_ITALIC);
                            Select(d, 2, 3);
                            Command(d, ID_TEXT_UNDERLINE);
                            Select(d, 3, 4);
                            Command(d, ID_TEXT_UNDERLINE);
                            Command(d, ID_TEXT_STRIKEOUT); // excludes the underline
                            Select(d, 4, 5);
                            Command(d, ID_TEXT_TELETYPE);
                            Select(d, 5, 6);
                            Command(d, ID_TEXT_SIZE_36);
                            Select(d, 6, 7);
                            Command(d, ID_TEXT_SIZE_7);
                            Screenshot(d, "DEditText");
                            PressOk(d);
                        }),
              IDOK);
    // Runs reads the item's runs back, one entry per character.
    std::vector<CTextRun> runs = Runs(*item);
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[0].bold, 1);
    EXPECT_EQ(runs[1].italic, 1);
    EXPECT_EQ(runs[2].decoration, 1);
    EXPECT_EQ(runs[3].decoration, 2);
    EXPECT_EQ(runs[4].monospace, 1);
    EXPECT_EQ(runs[5].size, RunSizeStepOfTwips(720));
    EXPECT_EQ(runs[6].size, RunSizeStepOfTwips(150));
    // The untouched eighth character has the inherited colour and zero for every format.
    EXPECT_EQ(runs[7], (CTextRun{kRunColorInherit, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(item->m_strText.ToQString(), QStringLiteral("abcdefgh"));

    // Opened again and closed with OK, the runs are the same; with Cancel, untouched.
    for (bool ok : {true, false}) {
        DEditText again;
        again.m_pItem = item.get();
        RunEditor(again, [ok](DEditText& d) {
            // The character format at the cursor is valid as soon as the editor opens, so the runs
            // were loaded into the editor.
            EXPECT_TRUE(d.Editor()->textCursor().charFormat().isValid());
            Select(d, 0, 8);
            if (ok)
                PressOk(d);
            else {
                // A size change is made and then cancelled, which must not reach the item.
                Command(d, ID_TEXT_SIZE_24);
                PressCancel(d);
            }
        });
        EXPECT_EQ(Runs(*item), runs) << ok;
    }
}

// Larger and Smaller step from the selection's current size. For example, 18 pt (360 twips) made
// larger gives 480. A selection half 9 pt and half 36 pt reports 0 from SelectionTwips and then
// steps as from the item's own size, giving 270 or 180 as in SizeSteps.
TEST(EditText, LargerAndSmallerFromTheSelection)
{
    const struct {
        UINT start; // 0: half 9 pt, half 36 pt
        UINT command;
        int twips;
    } cases[] = {
        {ID_TEXT_SIZE_18, ID_TEXT_LARGER, 480},
        {ID_TEXT_SIZE_36, ID_TEXT_LARGER, 180},
        {ID_TEXT_SIZE_9, ID_TEXT_SMALLER, 150},
        {ID_TEXT_SIZE_7, ID_TEXT_SMALLER, 180},
        {0, ID_TEXT_LARGER, 270},
        {0, ID_TEXT_SMALLER, 180},
    };
    for (const auto& c : cases) {
        auto item = MakeParagraph(u"abcd");
        DEditText dlg;
        dlg.m_pItem = item.get();
        RunEditor(dlg, [&](DEditText& d) {
            if (c.start) {
                Select(d, 0, 4);
                Command(d, c.start);
            } else {
                Select(d, 0, 2);
                Command(d, ID_TEXT_SIZE_9);
                Select(d, 2, 4);
                Command(d, ID_TEXT_SIZE_36);
                // A selection spanning both sizes has no single size, hence 0.
                Select(d, 0, 4);
                EXPECT_EQ(d.SelectionTwips(), 0);
            }
            Command(d, c.command);
            EXPECT_EQ(d.SelectionTwips(), c.twips) << c.start << " " << c.command;
        });
    }
}

// An item setting of 2 leaves the bold or italic button enabled, while 0 or 1 greys it. Any
// non-zero decoration (1, 2 or 3) greys both underline and strikeout together.
TEST(EditText, TheItemsOwnSettingsGreyTheirButtons)
{
    const struct {
        int bold, italic, decoration;
        bool b, i, u;
    } cases[] = {
        {2, 2, 0, true, true, true},  {1, 2, 0, false, true, true}, {0, 2, 0, false, true, true},
        {2, 1, 0, true, false, true}, {2, 2, 1, true, true, false}, {2, 2, 2, true, true, false},
        {2, 2, 3, true, true, false},
    };
    for (const auto& c : cases) {
        auto item = MakeParagraph(u"text");
        item->m_nBold = c.bold;
        item->m_nItalic = c.italic;
        item->m_nDecoration = c.decoration;
        DEditText dlg;
        dlg.m_pItem = item.get();
        RunEditor(dlg, [&](DEditText& d) {
            EXPECT_EQ(d.ToolBar()->Action(ID_TEXT_BOLD)->isEnabled(), c.b);
            EXPECT_EQ(d.ToolBar()->Action(ID_TEXT_ITALIC)->isEnabled(), c.i);
            EXPECT_EQ(d.ToolBar()->Action(ID_TEXT_UNDERLINE)->isEnabled(), c.u);
            EXPECT_EQ(d.ToolBar()->Action(ID_TEXT_STRIKEOUT)->isEnabled(), c.u);
        });
    }
}

// A new link takes the smallest positive number not already in m_links: none gives 1, {1,3} gives
// 2, {1,2} gives 3 and {2} gives 1. AnswerLink fills the Link dialog with the example URL. The
// selection covers characters 2 to 5, so run 6 keeps link 0.
TEST(EditText, NewLinksTakeTheSmallestFreeNumber)
{
    const struct {
        std::vector<int> present;
        int expected;
    } cases[] = {{{}, 1}, {{1, 3}, 2}, {{1, 2}, 3}, {{2}, 1}};
    for (const auto& c : cases) {
        auto item = MakeParagraph(u"a link here");
        for (int n : c.present)
            item->m_links[WORD(n)] = std::make_unique<CItemLink>();
        DEditText dlg;
        dlg.m_pItem = item.get();
        RunEditor(
            dlg,
            [](DEditText& d) {
                Select(d, 2, 6);
                Command(d, ID_TEXT_LINK);
                PressOk(d);
            },
            AnswerLink);
        ASSERT_NE(item->FindRunLink(c.expected), nullptr) << c.expected;
        EXPECT_EQ(item->FindRunLink(c.expected)->m_strUrl, CString("https://example.com/"));
        const std::vector<CTextRun> runs = Runs(*item);
        EXPECT_EQ(runs[2].link, c.expected);
        EXPECT_EQ(runs[5].link, c.expected);
        EXPECT_EQ(runs[6].link, 0);
    }
    // A cancelled Link dialog adds nothing.
    auto item = MakeParagraph(u"abc");
    DEditText dlg;
    dlg.m_pItem = item.get();
    RunEditor(dlg, [](DEditText& d) {
        Select(d, 0, 2);
        Command(d, ID_TEXT_LINK);
        // No answer is passed to RunEditor here.
        PressOk(d);
    });
    EXPECT_TRUE(item->m_links.empty());
    EXPECT_EQ(Runs(*item)[0].link, 0);
}

// Plain formatting clears the link number and bold from every run, but link 1's record stays in
// m_links.
TEST(EditText, RemoveAllFormattingDropsTheLinkNumberButKeepsTheRecord)
{
    auto item = MakeParagraph(u"abcdef");
    DEditText dlg;
    dlg.m_pItem = item.get();
    RunEditor(
        dlg,
        [](DEditText& d) {
            Select(d, 0, 4);
            Command(d, ID_TEXT_LINK);
            Command(d, ID_TEXT_BOLD);
            Select(d, 0, 6);
            Command(d, ID_TEXT_PLAIN);
            PressOk(d);
        },
        AnswerLink);
    ASSERT_NE(item->FindRunLink(1), nullptr);
    for (const CTextRun& run : Runs(*item)) {
        EXPECT_EQ(run.link, 0);
        EXPECT_EQ(run.bold, 0);
    }
}

// An alignment command closes the editor with OK, storing both the edited text and the alignment:
// left is 0, centre 2, right 1 and justify 3. Only justify also shows one message. Alignment
// starts at 4, so every case shows a change.
TEST(EditText, AlignmentClosesAsOkWithTheText)
{
    const struct {
        UINT command;
        int alignment;
        size_t messages;
    } cases[] = {{ID_TEXT_ALIGN_LEFT, 0, 0},
                 {ID_TEXT_ALIGN_CENTER, 2, 0},
                 {ID_TEXT_ALIGN_RIGHT, 1, 0},
                 {ID_TEXT_ALIGN_JUSTIFY, 3, 1}};
    for (const auto& c : cases) {
        auto item = MakeParagraph(u"old");
        item->m_nTextAlign = 4;
        DEditText dlg;
        dlg.m_pItem = item.get();
        MessageLog log;
        EXPECT_EQ(RunEditor(dlg,
                            [&](DEditText& d) {
                                d.Editor()->setPlainText(QStringLiteral("new text"));
                                Command(d, c.command);
                            }),
                  IDOK);
        EXPECT_EQ(item->m_nTextAlign, c.alignment);
        EXPECT_EQ(item->m_strText.ToQString(), QStringLiteral("new text"));
        ASSERT_EQ(log.texts.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(log.texts[0], CString("This options is visible in browser only."));
        }
    }
}

TEST(EditText, TextPastTheLimitIsRefused)
{
    auto item = MakeParagraph(u"");
    DEditText dlg;
    dlg.m_pItem = item.get();
    RunEditor(dlg, [](DEditText& d) {
        // The editor is filled to two characters below the limit.
        d.Editor()->insertPlainText(QString(kEditTextLimit - 2, QLatin1Char('a')));
        // Only "bc" of "bcde" fits, so the text ends "abc" at exactly the limit.
        d.Editor()->insertPlainText(QStringLiteral("bcde"));
        // characterCount counts the document's closing paragraph separator as well, hence the
        // minus one.
        EXPECT_EQ(d.Editor()->document()->characterCount() - 1, kEditTextLimit);
        EXPECT_TRUE(d.Editor()->toPlainText().endsWith(QStringLiteral("abc")));
        // Once the editor is full, a further character is refused whole.
        d.Editor()->insertPlainText(QStringLiteral("x"));
        EXPECT_EQ(d.Editor()->document()->characterCount() - 1, kEditTextLimit);
    });
}

// A paragraph is prose: Tab moves on to the dialog's controls as Ctrl+Tab does, and types nothing.
TEST(EditText, TabAndCtrlTabMoveOnToTheOtherControls)
{
    auto item = MakeParagraph(u"ab");
    DEditText dlg;
    dlg.m_pItem = item.get();
    RunEditor(dlg, [](DEditText& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), d.Editor()) << "the text takes the focus at opening";
        // Each key press goes to whichever widget holds the focus at that moment, and events are
        // processed so the focus change takes effect before the next check.
        auto press = [](Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = QString()) {
            QKeyEvent event(QEvent::KeyPress, key, mods, text);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
            QApplication::processEvents();
        };
        // The cursor is put at the end, so a typed tab would show as a change to "ab".
        d.Editor()->moveCursor(QTextCursor::End);
        press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        EXPECT_EQ(d.Editor()->toPlainText(), QStringLiteral("ab")) << "Tab types nothing into prose";
        EXPECT_NE(QApplication::focusWidget(), d.Editor()) << "Tab leaves the text";
        d.Editor()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab, Qt::ControlModifier);
        QWidget* next = QApplication::focusWidget();
        EXPECT_NE(next, d.Editor()) << "Ctrl+Tab leaves the text for the dialog's controls";
        EXPECT_NE(next, nullptr);
        EXPECT_EQ(d.Editor()->toPlainText(), QStringLiteral("ab")) << "and types nothing";
        // Tab goes on among the controls; Ctrl+Shift+Tab from the text goes back.
        d.Editor()->setFocus(Qt::TabFocusReason);
        // Ctrl+Shift+Tab from the text must land on a control other than the one Ctrl+Tab reached.
        press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), d.Editor());
        EXPECT_NE(QApplication::focusWidget(), next);
        d.hide();
    });
}

// Teletype sets the selection's family to Courier New and checks the action. A second teletype
// command returns the family to the item's own face.
TEST(EditText, TeletypeTogglesTheFace)
{
    auto item = MakeParagraph(u"code");
    DEditText dlg;
    dlg.m_pItem = item.get();
    RunEditor(dlg, [&](DEditText& d) {
        Select(d, 0, 4);
        Command(d, ID_TEXT_TELETYPE);
        EXPECT_EQ(d.Editor()->textCursor().charFormat().fontFamilies().toStringList(),
                  QStringList{QStringLiteral("Courier New")});
        EXPECT_TRUE(d.ToolBar()->Action(ID_TEXT_TELETYPE)->isChecked());
        Command(d, ID_TEXT_TELETYPE);
        EXPECT_EQ(d.Editor()->textCursor().charFormat().fontFamilies().toStringList(),
                  QStringList{item->m_charFormat.face.ToQString()});
    });
}

// EditParagraphText runs under a modal hook. Inside the editor the hook adds a link, sends clicks
// to 1025 and 1064, makes text bold and cancels. The font and padding branches answer side dialogs
// with new values and OK. Although the link is written into the item at once, the saved document
// bytes and the undo record count afterwards must equal those taken before.
TEST(EditText, CancelAfterSideDialogsLeavesTheProjectAsItWas)
{
    CKJDoc doc;
    auto page = std::make_unique<CPage>();
    page->m_strBaseName = "index";
    page->m_strExtension = ".html";
    CPage* p = page.get();
    doc.m_pages.push_back(std::move(page));
    auto item = MakeParagraph(u"some text");
    CParagraphItem* paragraph = item.get();
    p->AddChild(item.release());
    // The document is saved as bytes and its undo count taken before editing, for the comparison
    // after Cancel.
    const std::vector<BYTE> before = doctest::SaveToBytes(doc);
    const size_t undo = doc.UndoRecordsForTests().GetCount();

    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (auto* editor = dynamic_cast<DEditText*>(&d)) {
            Select(*editor, 0, 4);
            Command(*editor, ID_TEXT_LINK);
            editor->SendNotify(1025, BN_CLICKED);
            editor->SendNotify(1064, BN_CLICKED);
            Command(*editor, ID_TEXT_BOLD);
            EXPECT_FALSE(paragraph->m_links.empty()) << "the new link went into the item at once";
            editor->OnCancel();
            return IDCANCEL;
        }
        if (auto* font = dynamic_cast<DFont*>(&d)) {
            font->SetDlgItemText(1066, "30");
            font->OnOK();
            return font->GetResult();
        }
        if (auto* padding = dynamic_cast<DPadding*>(&d)) {
            padding->SetDlgItemText(DPadding::kPadding, "17");
            padding->SetDlgItemText(DPadding::kLeft, "3");
            padding->OnOK();
            return padding->GetResult();
        }
        // Any other dialog, such as the Link dialog opened by ID_TEXT_LINK, gets AnswerLink's
        // reply.
        return AnswerLink(d);
    });
    EXPECT_EQ(EditParagraphText(doc, p, p, paragraph, "Text Properties"), IDCANCEL);
    CDialog::SetModalHook(previous);
    EXPECT_EQ(doctest::SaveToBytes(doc), before);
    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), undo);
}

#include "document/GenerateTestSupport.h"
#include "model/PageOutput.h"
#include "support/ExternalTools.h"

// A paragraph formatted in the editor (every format, a link inside a bold run, a bullet)
// gives a page tidy accepts; a web font typed with quote, bracket and semicolon leaves a
// stylesheet without syntax errors.
TEST(EditText, FormattedParagraphMakesAValidPage)
{
    auto item = MakeFormattedParagraph();
    // MakeFormattedParagraph puts link 1 on run 6, inside a bold run.
    ASSERT_EQ(Runs(*item)[6].link, 1);
    EXPECT_EQ(Runs(*item)[6].bold, 1);
    EXPECT_TRUE(item->m_strText.ToQString().endsWith(QChar(u'\u25CF')));
    CPageOutput out;
    item->WriteHtml(out);
    // AssemblePage builds m_strFinalPage from what WriteHtml put into the output.
    out.AssemblePage();
    const QByteArray page(out.m_strFinalPage.GetString());
    // TidyErrors returns empty bytes when tidy accepts the page; otherwise the page is printed
    // with the failure.
    EXPECT_EQ(testsupport::TidyErrors(page), QByteArray()) << page.constData();
    EXPECT_NE(page.indexOf("https://example.com/"), -1);
    EXPECT_NE(page.indexOf("\xE2\x97\x8F"), -1);
}

// A web font typed with a quote, a bracket, semicolons and a brace is stored exactly as typed. The
// stylesheet WriteCss produces from it must still parse with no syntax errors.
TEST(EditText, HostileWebFontLeavesAValidStylesheet)
{
    CSiteStyles styles;
    DFontStyle dlg(&styles.m_base);
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            d.SetDlgItemText(1022, "Open' Sans); color:red; }");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(styles.m_base.m_strWebFont, CString("Open' Sans); color:red; }"));
    const CString css = styles.WriteCss();
    EXPECT_EQ(gentest::CssSyntaxErrors(QByteArray(css.GetString())), QStringList()) << css.GetString();
}
