// Insert/Background for the page and for all pages, and the page's own code (JavaScript,
// Raw HTML, Raw HEAD, Raw PHP): OK is one change of the page, Cancel leaves the project as
// it was.
#include "CommandTestSupport.h"
#include "EditingFixture.h"
#include "InsertTestSupport.h"

#include "dialogs/Background.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/PhpDialogs.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "framework/ui/Frames.h"
#include "model/FillStyle.h"
#include "model/Page.h"

#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace page_background_commands_test {

using namespace edtest;
using instest::Enabled;

namespace {

// Answers the first dialog of the given kind: the code box gets text, then OK or Cancel.
struct Answer {
    // The hook in place before this one; the destructor puts it back, so hooks nest and later
    // tests get the old one.
    CDialog::ModalHook previous;
    std::vector<std::string> shown; // dialog classes, in order
    // Each dialog's title followed by '|', so a test can check what the first caption starts with.
    QString captions;
    Answer(bool ok, const QString& code = QString())
    {
        // Every modal dialog opened while this object lives goes through this lambda instead of
        // running.
        previous = CDialog::SetModalHook([this, ok, code](CDialog& d) -> int {
            shown.push_back(typeid(d).name());
            captions += d.windowTitle() + QLatin1Char('|');
            // Only a dialog derived from DCodeTextBase that has an editor gets the text; others,
            // such as the background dialog, are answered as they opened.
            if (auto* box = dynamic_cast<DCodeTextBase*>(&d); box && box->Editor())
                box->Editor()->setPlainText(code);
            // Cancel returns without calling OnOK, so the dialog stores nothing.
            if (!ok)
                return IDCANCEL;
            // OK goes through the dialog's own OnOK, so its checks and storing run as for a click,
            // and the result it set is returned.
            d.OnOK();
            return d.GetResult();
        });
    }
    ~Answer() { CDialog::SetModalHook(previous); }
};

CString Utf8(const CWString& text)
{
    CString out;
    text.ToUtf8(out);
    return out;
}

} // namespace

TEST(PageCodeCommands, EachCodeDialogEditsItsPageTextAsOneChange)
{
    struct Case {
        UINT id;
        // A member pointer to the page text the command edits, so one loop drives all four
        // commands.
        CWString CPage::*text;
        const char* dialog;
        const char* caption; // before " : " and the page title
        bool undo;           // Raw PHP is kept out of undo
    };
    const Case cases[] = {
        {ID_PAGE_JAVASCRIPT, &CPage::m_script, "DJavaScript", "JavaScript", true},
        {ID_PAGE_RAW_HTML, &CPage::m_bodyText, "DHtml", "Raw HTML", true},
        {ID_PAGE_RAW_HEAD, &CPage::m_pageExtra, "DHeadCode", "Raw HEAD", true},
        {ID_PAGE_RAW_PHP, &CPage::m_phpCode, "DRawPhp", "Raw PHP", false},
    };
    for (const Case& k : cases) {
        for (bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.dialog << (ok ? " OK" : " Cancel"));
            EditCanvas c;
            c.page->m_title.FromUtf8("Home");
            (c.page->*k.text).FromUtf8("old");
            c.doc.SetModifiedFlag(false);
            c.page->m_nUploadState = 2;
            const std::vector<BYTE> before = ProjectBytes(c.doc);
            EXPECT_TRUE(Enabled(c.view(), k.id));
            {
                // The text holds a closing script tag, and the check after OK expects it stored
                // exactly as typed.
                Answer answer(ok, QStringLiteral("new </script> text"));
                ExecuteCommand(&c.view(), k.id);
                ASSERT_EQ(answer.shown.size(), 1u);
                EXPECT_NE(answer.shown[0].find(k.dialog), std::string::npos) << answer.shown[0];
                EXPECT_TRUE(answer.captions.startsWith(QString::fromUtf8(k.caption) + QStringLiteral(" : Home")))
                    << answer.captions.toStdString();
            }
            if (!ok) {
                EXPECT_EQ(ProjectBytes(c.doc), before);
                EXPECT_FALSE(c.doc.IsModified());
                EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
                continue;
            }
            EXPECT_EQ(Utf8(c.page->*k.text), CString("new </script> text"));
            EXPECT_TRUE(c.doc.IsModified());
            // OK resets the page's upload state from 2 to 0.
            EXPECT_EQ(c.page->m_nUploadState, 0);
            // Raw PHP changes the page yet adds no undo record; the other three add exactly one.
            EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), k.undo ? 1u : 0u);
        }
    }
}

TEST(PageCodeCommands, OnlyForThePageItself)
{
    EditCanvas c;
    // Entering the group makes it, not the page, the current container, which greys the page-only
    // commands.
    auto* group = static_cast<CGroupItem*>(c.Add(ITEM_GROUP, 10, 10, 200, 200));
    c.view().EnterContainer(group);
    for (UINT id : {ID_PAGE_JAVASCRIPT, ID_PAGE_RAW_HTML, ID_PAGE_RAW_HEAD, ID_PAGE_RAW_PHP, ID_BACKGROUND_MASTER})
        EXPECT_FALSE(Enabled(c.view(), id)) << id;
    EXPECT_TRUE(Enabled(c.view(), ID_BACKGROUND_PAGE)) << "the entered box has a background of its own";
}

TEST(PageBackgroundCommands, PageBackgroundOkIsOneStepAndCancelChangesNothing)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        EditCanvas c;
        c.page->m_title.FromUtf8("Home");
        // The page has a fill from the start, which the Background dialog edits.
        ASSERT_TRUE(c.page->m_pFill);
        c.doc.SetModifiedFlag(false);
        c.page->m_nUploadState = 2;
        const std::vector<BYTE> before = ProjectBytes(c.doc);
        {
            Answer answer(ok);
            ExecuteCommand(&c.view(), ID_BACKGROUND_PAGE);
            ASSERT_EQ(answer.shown.size(), 1u);
            EXPECT_NE(answer.shown[0].find("DBackground"), std::string::npos);
            EXPECT_TRUE(answer.captions.startsWith(QStringLiteral("Background : Home")))
                << answer.captions.toStdString();
        }
        if (!ok) {
            EXPECT_EQ(ProjectBytes(c.doc), before);
            EXPECT_FALSE(c.doc.IsModified());
            EXPECT_TRUE(c.doc.UndoRecordsForTests().IsEmpty());
            continue;
        }
        EXPECT_TRUE(c.doc.IsModified());
        EXPECT_EQ(c.page->m_nUploadState, 0);
        ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
        EXPECT_STREQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription.GetString(), "Background");
    }
}

TEST(PageBackgroundCommands, AllPagesBackgroundClearsEveryPagesOwnFill)
{
    EditCanvas c;
    CPage* second = AddPage(c.doc, 600, 400, 0x00FF00);
    ASSERT_TRUE(c.page->m_pFill && second->m_pFill);
    // A colour of its own on the first page, so that Cancel can be seen keeping it.
    c.page->m_pFill->m_crColor = 0x0000FF;
    {
        Answer cancel(false);
        ExecuteCommand(&c.view(), ID_BACKGROUND_MASTER);
        ASSERT_EQ(cancel.shown.size(), 1u);
    }
    EXPECT_EQ(c.page->m_pFill->m_crColor, 0x0000FFu) << "Cancel keeps the pages' fills";
    {
        Answer ok(true);
        ExecuteCommand(&c.view(), ID_BACKGROUND_MASTER);
        ASSERT_EQ(ok.shown.size(), 1u);
        EXPECT_TRUE(ok.captions.startsWith(QStringLiteral("All Pages Background"))) << ok.captions.toStdString();
    }
    for (CPage* page : {c.page, second}) {
        EXPECT_EQ(page->m_pFill->m_nKind, int(CFillStyle::KindColor));
        // After OK each page's fill is of colour kind with 0xFFFFFFFF, the value this test reads
        // as no colour of its own.
        EXPECT_EQ(page->m_pFill->m_crColor, 0xFFFFFFFFu) << "no colour of its own: the shared background shows";
        EXPECT_EQ(page->m_nUploadState, 0);
    }
    EXPECT_TRUE(c.doc.IsModified());
}

} // namespace page_background_commands_test
