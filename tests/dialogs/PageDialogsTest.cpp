// Page setup and the small item and page dialogs both ways: values in, out on OK, kept on
// Cancel, refused values with their messages, and the buttons that end or open dialogs.
#include "DialogTestSupport.h"

#include "dialogs/PageSetup.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/KJDoc.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/items/InputFieldItem.h"
#include "model/items/ListItem.h"
#include "model/items/MarqueeItem.h"

#include <gtest/gtest.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace page_dialogs_test {

using namespace dialogtest;

namespace {

// The same helper as in the other dialog tests. It emits activated by hand because setCurrentIndex
// alone does not send it.
void Choose(CDialog& d, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Collects every entry's text in order, so a whole list can be compared in one check, order
// included.
QStringList Entries(CDialog& d, int id)
{
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }

// Builds a document with one page and two masters, Top and Side, in that order. The page's second
// master is Side, set both as a pointer and as Side's serial. The first master stays unset. The
// page and masters live in unique_ptrs, so the raw pointers kept here stay valid when the vectors
// grow, as in the Go To Page test.
struct SetupFixture {
    CKJDoc doc;
    CPage* page = nullptr;
    CMasterItem* top = nullptr;
    CMasterItem* side = nullptr;
    SetupFixture()
    {
        doc.m_pages.push_back(std::make_unique<CPage>());
        page = doc.m_pages[0].get();
        for (const char* name : {"Top", "Side"}) {
            auto master = std::make_unique<CMasterItem>();
            master->m_strName = name;
            doc.m_masters.push_back(std::move(master));
        }
        top = doc.m_masters[0].get();
        side = doc.m_masters[1].get();
        // Both the pointer and the id are set because the tests check the pair together after OK.
        page->m_pMaster2 = side;
        page->m_nMaster2Id = side->m_nSerial;
    }
    // Points the dialog at the fixture's page and document. It also gives the starting values the
    // tests read back: width 900, height 700 and the title "Home".
    void Fill(DPageSetup& d)
    {
        d.m_pPage = page;
        d.m_pDoc = &doc;
        d.m_nWidth = 900;
        d.m_nHeight = 700;
        d.m_title = "Home";
    }
};

} // namespace

TEST(PageSetup, MasterListsShowNoneAndEveryMasterAndSelectTheCurrentOnes)
{
    SetupFixture f;
    DPageSetup dlg;
    f.Fill(dlg);
    RunDialog(dlg, [](CDialog& d) {
        const QStringList expected{"<none>", "Top", "Side"};
        EXPECT_EQ(Entries(d, 1020), expected);
        EXPECT_EQ(Entries(d, 1021), expected);
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(1020))->currentIndex(), 0);
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(1021))->currentIndex(), 2);
        EXPECT_EQ(d.GetDlgItemText(1005), CString("Home"));
        EXPECT_TRUE(d.GetDlgItem(1073)->isEnabled()) << "the page's background opens in the background editor";
        Screenshot(d, "DPageSetup");
    });
}

TEST(PageSetup, OkStoresTheChosenMastersAndNoneClearsThem)
{
    const struct {
        const char* what;
        int background, overlay; // rows chosen
        bool topAsFirst;         // expected first master is Top (else none)
        bool sideAsSecond;       // expected second master is Side (else none)
    } cases[] = {
        {"background Top, overlay kept", 1, 2, true, true},
        {"none clears the overlay", 0, 0, false, false},
        {"both Top, Side swapped out", 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f;
        DPageSetup dlg;
        f.Fill(dlg);
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                Choose(d, 1020, c.background);
                                Choose(d, 1021, c.overlay);
                                PressOk(d);
                            }),
                  IDOK);
        // A cleared master must reset both the pointer and the stored id to 0, not just the
        // pointer.
        EXPECT_EQ(f.page->m_pMaster1, c.topAsFirst ? f.top : nullptr);
        EXPECT_EQ(f.page->m_nMaster1Id, c.topAsFirst ? f.top->m_nSerial : 0);
        EXPECT_EQ(f.page->m_pMaster2, c.sideAsSecond ? f.side : nullptr);
        EXPECT_EQ(f.page->m_nMaster2Id, c.sideAsSecond ? f.side->m_nSerial : 0);
    }
}

TEST(PageSetup, ValuesBothWaysAndCancelKeepsEverything)
{
    SetupFixture f;
    DPageSetup dlg;
    f.Fill(dlg);
    // m_bCenter 1 is expected to show as button 1001 checked.
    dlg.m_bCenter = 1;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(d.GetDlgItemText(1000), CString("900"));
                            EXPECT_EQ(d.IsDlgButtonChecked(1001), 1);
                            // Ids as the checks below bear out: 1018 sets m_nAlign, 1019
                            // m_nOverlap, 1000 width, 1003 height, 1002 m_bStretch, 1010 m_bPhp
                            // and 1005 the title. Height 5000 is the top of the accepted range.
                            Choose(d, 1018, 2);
                            Choose(d, 1019, 1);
                            d.SetDlgItemText(1000, "1024");
                            d.SetDlgItemText(1003, "5000");
                            d.CheckDlgButton(1002, 1);
                            d.CheckDlgButton(1010, 1);
                            d.SetDlgItemText(1005, "Start page");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(dlg.m_nAlign, 2);
    EXPECT_EQ(dlg.m_nOverlap, 1);
    EXPECT_EQ(dlg.m_nWidth, 1024);
    EXPECT_EQ(dlg.m_nHeight, 5000);
    EXPECT_EQ(dlg.m_bStretch, 1);
    EXPECT_EQ(dlg.m_bPhp, 1);
    EXPECT_EQ(dlg.m_title.ToQString(), QStringLiteral("Start page"));

    // Cancel must leave both the dialog's width (900) and the page's overlay (still Side) as they
    // were. This holds even though the overlay was set to none before cancelling.
    DPageSetup cancelled;
    f.Fill(cancelled);
    EXPECT_EQ(RunDialog(cancelled,
                        [](CDialog& d) {
                            Choose(d, 1021, 0);
                            d.SetDlgItemText(1000, "1200");
                            PressCancel(d);
                        }),
              IDCANCEL);
    EXPECT_EQ(cancelled.m_nWidth, 900);
    EXPECT_EQ(f.page->m_pMaster2, f.side);
}

// The accepted range is 1 to 5000, so 0 and 5001 are the first refused values on each side, for
// width (1000) and height (1003).
TEST(PageSetup, WidthAndHeightOutsideOneTo5000AreRefused)
{
    const struct {
        int id;
        const char* typed;
    } cases[] = {{1000, "0"}, {1000, "5001"}, {1003, "0"}, {1003, "5001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetupFixture f;
        DPageSetup dlg;
        f.Fill(dlg);
        MessageLog log;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                // The overlay is switched to none first. If the refused OK stored
                                // masters anyway, Side would be gone, so the final check would
                                // catch it.
                                Choose(d, 1021, 0);
                                d.SetDlgItemText(c.id, c.typed);
                                PressOk(d);
                            }),
                  IDCANCEL);
        EXPECT_EQ(log.texts.size(), 1u);
        // The dialog must still be open after the refusal, which is why the run's result is
        // IDCANCEL.
        EXPECT_FALSE(dlg.IsEnded()) << "the dialog stays open";
        EXPECT_EQ(f.page->m_pMaster2, f.side) << "a refused OK stores no master";
    }
}

TEST(PageSetup, HeaderFooterAndRenameMoveEndWithTheirCommands)
{
    // Each button must end the dialog with its own command number instead of IDOK. The constants
    // are pinned to fixed values below, so a change to them fails here.
    for (auto [button, result] : {std::pair{1076, kPageSetupHeaderFooter}, std::pair{1077, kPageSetupRenameMove}}) {
        SetupFixture f;
        DPageSetup dlg;
        f.Fill(dlg);
        EXPECT_EQ(RunDialog(dlg, [&](CDialog& d) { Click(d, button); }), result);
    }
    EXPECT_EQ(kPageSetupHeaderFooter, 32886);
    EXPECT_EQ(kPageSetupRenameMove, 32892);
}

TEST(PageSetup, PaddingButtonEditsThePagePadding)
{
    SetupFixture f;
    DPageSetup dlg;
    f.Fill(dlg);
    // The hook replaces each modal run. For the nested DPadding dialog it types padding 7 and left
    // 0 and confirms. For the outer page setup it clicks 1064, which opens DPadding through this
    // same hook, then presses OK. The previous hook is returned so it can be put back.
    const CDialog::ModalHook previous = CDialog::SetModalHook([](CDialog& d) {
        if (dynamic_cast<DPadding*>(&d)) {
            d.SetDlgItemText(DPadding::kPadding, "7");
            d.SetDlgItemText(DPadding::kLeft, "0");
            d.OnOK();
            return d.GetResult();
        }
        Click(d, 1064);
        d.OnOK();
        return d.GetResult();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The hook is restored before any ASSERT can return early, so it does not leak into later
    // tests.
    CDialog::SetModalHook(previous);
    // The nested dialog's values must reach the page. The page's m_pPadding must exist afterwards,
    // and a typed left of 0 counts as set (m_bLeft 1) with value 0.
    EXPECT_EQ(f.page->m_nPadding, 7);
    ASSERT_TRUE(f.page->m_pPadding);
    EXPECT_EQ(f.page->m_pPadding->m_bLeft, 1);
    EXPECT_EQ(f.page->m_pPadding->m_nLeft, 0);
}

// ---- Go To Page

TEST(SmallDialogs, GoToPageListsPagesAndSelectingChoosesOne)
{
    // Adds a second page to the fixture's first one. The dialog gets its pages as a vector of
    // pointers in this order, Home then About.
    SetupFixture f;
    f.doc.m_pages.push_back(std::make_unique<CPage>());
    f.doc.m_pages[0]->m_title = "Home";
    f.doc.m_pages[1]->m_title = "About";
    std::vector<CPage*> pages{f.doc.m_pages[0].get(), f.doc.m_pages[1].get()};
    DGoToPage dlg;
    dlg.m_pPages = &pages;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(DGoToPage::kPages));
                            ASSERT_EQ(list->count(), 2);
                            EXPECT_EQ(list->item(0)->text(), QStringLiteral("Home"));
                            EXPECT_EQ(list->item(1)->text(), QStringLiteral("About"));
                            list->setCurrentRow(1);
                            // The double click is emitted by hand. It must only select the row and
                            // not end the dialog, so OK is still needed to store About.
                            emit list->itemDoubleClicked(list->item(1));
                            EXPECT_FALSE(d.IsEnded()) << "a double click only selects";
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(dlg.m_pPage, pages[1]);

    // With no row chosen, OK still ends with IDOK but leaves m_pPage null.
    DGoToPage none;
    none.m_pPages = &pages;
    EXPECT_EQ(RunDialog(none, [](CDialog& d) { PressOk(d); }), IDOK);
    EXPECT_EQ(none.m_pPage, nullptr);
}

// ---- Heading

TEST(SmallDialogs, HeadingLevelsByRadioBothWays)
{
    // Radios are indexed by level, 0 to 5 for H1 to H6. Each run starts at level 5 - level, which
    // never equals level for whole numbers. For example, for level 2 it starts at H4 and clicks
    // H3, so every click is a real change.
    const int radios[] = {DHeading::kLevelH1, DHeading::kLevelH2, DHeading::kLevelH3,
                          DHeading::kLevelH4, DHeading::kLevelH5, DHeading::kLevelH6};
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        DHeading dlg;
        dlg.m_nLevel = 5 - level;
        dlg.m_text = "Title";
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                EXPECT_EQ(d.IsDlgButtonChecked(radios[5 - level]), 1);
                                qobject_cast<QRadioButton*>(d.GetDlgItem(radios[level]))->click();
                                d.SetDlgItemText(DHeading::kText, "Best <b>cakes</b>");
                                d.CheckDlgButton(DHeading::kAllowTags, 1);
                                PressOk(d);
                            }),
                  IDOK);
        EXPECT_EQ(dlg.m_nLevel, level);
        EXPECT_EQ(dlg.m_text.ToQString(), QStringLiteral("Best <b>cakes</b>"));
        EXPECT_EQ(dlg.m_bAllowTags, 1);
    }
    // Cancel after clicking H6 must leave the stored level at 2.
    DHeading cancelled;
    cancelled.m_nLevel = 2;
    RunDialog(cancelled, [](CDialog& d) {
        qobject_cast<QRadioButton*>(d.GetDlgItem(DHeading::kLevelH6))->click();
        PressCancel(d);
    });
    EXPECT_EQ(cancelled.m_nLevel, 2);
}

// ---- Margins

TEST(SmallDialogs, MarginsEmptyIsNotSetAndZeroIsSet)
{
    // Each side has a flag saying whether it is set. An unset side shows an empty box even when
    // its value is 0, like Top here. A set side shows its number, like Left with 12.
    CBoxSpacing margin;
    margin.m_bLeft = 1;
    margin.m_nLeft = 12;
    margin.m_bTop = 0;
    margin.m_nTop = 0;
    DMargins dlg;
    dlg.m_pMargin = &margin;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(d.GetDlgItemText(DMargins::kLeft), CString("12"));
                            EXPECT_EQ(d.GetDlgItemText(DMargins::kTop), CString(""));
                            // Emptying Left must clear its flag and value. Typing "0" in Top must
                            // set its flag with value 0, and untouched Bottom stays unset.
                            d.SetDlgItemText(DMargins::kLeft, "");
                            d.SetDlgItemText(DMargins::kTop, "0");
                            d.SetDlgItemText(DMargins::kRight, "30");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(margin.m_bLeft, 0);
    EXPECT_EQ(margin.m_nLeft, 0);
    EXPECT_EQ(margin.m_bTop, 1);
    EXPECT_EQ(margin.m_nTop, 0);
    EXPECT_EQ(margin.m_bRight, 1);
    EXPECT_EQ(margin.m_nRight, 30);
    EXPECT_EQ(margin.m_bBottom, 0);

    // A copy taken before the Cancel run, so the fields can be compared afterwards.
    CBoxSpacing kept = margin;
    DMargins cancelled;
    cancelled.m_pMargin = &margin;
    RunDialog(cancelled, [](CDialog& d) {
        d.SetDlgItemText(DMargins::kBottom, "9");
        PressCancel(d);
    });
    EXPECT_EQ(margin.m_bBottom, kept.m_bBottom);
    EXPECT_EQ(margin.m_nRight, kept.m_nRight);

    // Digits only: a minus sign cannot be typed.
    DMargins typed;
    typed.m_pMargin = &margin;
    RunDialog(typed, [](CDialog& d) {
        // The script never presses OK, so margin is not written by this run. Only the field's text
        // after typing is checked.
        Type(d.GetDlgItem(DMargins::kLeft), QStringLiteral("-5"));
        EXPECT_EQ(d.GetDlgItemText(DMargins::kLeft), CString("5"));
    });
}

// ---- Input field

TEST(SmallDialogs, InputFieldBothWaysWithEmptyLengthBoxes)
{
    // Max length 0 is expected to show as an empty box and min length 3 as "3". The type combo's
    // row is the stored input type (1).
    CKJDoc doc;
    CInputFieldItem item;
    item.m_strName = "email";
    item.m_nInputType = 1;
    item.m_nMaxLength = 0;
    item.m_nMinLength = 3;
    DInputField dlg;
    dlg.m_pItem = &item;
    dlg.m_pDoc = &doc;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(d.GetDlgItemText(DInputField::kName), CString("email"));
                            EXPECT_EQ(d.GetDlgItemText(DInputField::kMaxLength), CString(""));
                            EXPECT_EQ(d.GetDlgItemText(DInputField::kMinLength), CString("3"));
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DInputField::kType))->currentIndex(), 1);
                            Screenshot(d, "DInputField");
                            Choose(d, DInputField::kType, 2);
                            d.SetDlgItemText(DInputField::kInitialValue, "you@example.com");
                            d.SetDlgItemText(DInputField::kPlaceholder, "Your mail");
                            d.CheckDlgButton(DInputField::kReadOnly, 1);
                            d.CheckDlgButton(DInputField::kRequired, 1);
                            d.SetDlgItemText(DInputField::kReminderMessage, "Please fill in");
                            d.SetDlgItemText(DInputField::kAllowedSigns, "abc");
                            d.SetDlgItemText(DInputField::kForbiddenSigns, "<>");
                            d.SetDlgItemText(DInputField::kRequiredSigns, "@");
                            d.SetDlgItemText(DInputField::kMaxLength, "40");
                            // Emptying the minimum must store 0, so for the lengths an empty box
                            // and 0 are the same value.
                            d.SetDlgItemText(DInputField::kMinLength, "");
                            d.SetDlgItemText(DInputField::kErrorMessage, "Bad mail");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_nInputType, 2);
    EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("you@example.com"));
    EXPECT_EQ(item.m_wstrPlaceholder.ToQString(), QStringLiteral("Your mail"));
    EXPECT_EQ(item.m_bReadOnly, 1);
    EXPECT_EQ(item.m_bRequired, 1);
    EXPECT_EQ(item.m_strRequiredMessage.ToQString(), QStringLiteral("Please fill in"));
    EXPECT_EQ(item.m_strAllowedChars.ToQString(), QStringLiteral("abc"));
    EXPECT_EQ(item.m_strForbiddenChars.ToQString(), QStringLiteral("<>"));
    EXPECT_EQ(item.m_strRequiredChars.ToQString(), QStringLiteral("@"));
    EXPECT_EQ(item.m_nMaxLength, 40);
    EXPECT_EQ(item.m_nMinLength, 0);
    EXPECT_EQ(item.m_strRuleMessage.ToQString(), QStringLiteral("Bad mail"));
}

// A negative length in either box, a minimum above the maximum, and a non-number are refused. An
// equal pair (5/5) is accepted. An empty maximum with minimum 6 is also accepted, so an empty
// maximum sets no upper limit in the check.
TEST(SmallDialogs, InputFieldRefusesNegativeLengthsAndMinimumAboveMaximum)
{
    const struct {
        const char* max;
        const char* min;
        bool accepted;
    } cases[] = {
        {"-1", "", false}, {"", "-2", false}, {"5", "6", false}, {"5", "5", true}, {"", "6", true}, {"x", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.max) + " / " + c.min);
        CKJDoc doc;
        CInputFieldItem item;
        item.m_nMaxLength = 9;
        item.m_nMinLength = 1;
        // The rule message is changed in the dialog on every case. Seeing "kept" after a refusal
        // proves nothing was stored, not even the fields that were valid.
        item.m_strRuleMessage = "kept";
        DInputField dlg;
        dlg.m_pItem = &item;
        dlg.m_pDoc = &doc;
        MessageLog log;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            d.SetDlgItemText(DInputField::kMaxLength, c.max);
            d.SetDlgItemText(DInputField::kMinLength, c.min);
            d.SetDlgItemText(DInputField::kErrorMessage, "changed");
            PressOk(d);
        });
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(log.texts.empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(log.texts.size(), 1u);
            EXPECT_EQ(item.m_nMaxLength, 9);
            EXPECT_EQ(item.m_nMinLength, 1);
            EXPECT_EQ(item.m_strRuleMessage.ToQString(), QStringLiteral("kept")) << "a refusal stores nothing";
        }
    }
}

// Another input field named "city" sits on the same page, given as m_pGroup. Renaming to "city"
// must ask once, with the name in the question. IDNO keeps the dialog open and the old name
// "town". IDYES ends with IDOK and stores "city".
TEST(SmallDialogs, InputFieldNameClashAsksAndNoKeepsTheDialogOpen)
{
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        CKJDoc doc;
        doc.m_pages.push_back(std::make_unique<CPage>());
        CPage* page = doc.m_pages[0].get();
        auto* other = new CInputFieldItem;
        other->m_strName = "city";
        page->AddChild(other);
        auto* item = new CInputFieldItem;
        item->m_strName = "town";
        page->AddChild(item);
        std::vector<CString> asked;
        // Answers every question box with this loop's answer and records its text. The previous
        // handler is put back after the run.
        const auto previousBox = SetMessageBoxHandler([&](const CString& text, const CString&, unsigned) {
            asked.push_back(text);
            return answer;
        });
        DInputField dlg;
        dlg.m_pItem = item;
        dlg.m_pDoc = &doc;
        dlg.m_pGroup = page;
        const int result = RunDialog(dlg, [](CDialog& d) {
            d.SetDlgItemText(DInputField::kName, "city");
            PressOk(d);
        });
        SetMessageBoxHandler(previousBox);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].Find("city"), -1);
        EXPECT_EQ(result, answer == IDYES ? IDOK : IDCANCEL);
        EXPECT_EQ(item->m_strName, CString(answer == IDYES ? "city" : "town"));
    }
}

// ---- List, Marquee, Master, Div

TEST(SmallDialogs, ListBothWaysAndBulletDisabledUntilItsDialogExists)
{
    // Style 3 is expected to show "circle" and line spacing 6 to show "6". The Bullet button is
    // disabled.
    CListItem item;
    item.m_strText = "one\ntwo";
    item.m_nStyle = 3;
    item.m_nLineSpacing = 6;
    DList dlg;
    dlg.m_pItem = &item;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DList::kNumbering))->currentText(),
                                      QStringLiteral("circle"));
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DList::kItemSpacing))->currentText(),
                                      QStringLiteral("6"));
                            EXPECT_FALSE(d.GetDlgItem(DList::kBullet)->isEnabled());
                            d.SetDlgItemText(DList::kText, "a\nb\nc");
                            // Row 9 of the numbering list must store style 9 and row 20 of the
                            // spacing list must store 20.
                            Choose(d, DList::kNumbering, 9);
                            Choose(d, DList::kItemSpacing, 20);
                            d.CheckDlgButton(DList::kAllowTags, 1);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(item.m_nStyle, 9);
    EXPECT_EQ(item.m_nLineSpacing, 20);
    // Ticking Allow Tags must set m_bRawText.
    EXPECT_EQ(item.m_bRawText, 1);
}

TEST(SmallDialogs, MarqueeBothWaysAndRefusesAnUnreadableSpeed)
{
    // Loop 0 is expected to show "Infinite". Choosing row 10 stores a loop of 10.
    CMarqueeItem item;
    item.m_nScrollAmount = 4;
    item.m_nLoop = 0;
    item.m_nDirection = 1;
    DMarquee dlg;
    dlg.m_pItem = &item;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(d.GetDlgItemText(DMarquee::kSpeed), CString("4"));
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DMarquee::kIterations))->currentText(),
                                      QStringLiteral("Infinite"));
                            d.SetDlgItemText(DMarquee::kSpeed, "12");
                            Choose(d, DMarquee::kIterations, 10);
                            Choose(d, DMarquee::kDirection, 0);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_nScrollAmount, 12);
    EXPECT_EQ(item.m_nLoop, 10);
    EXPECT_EQ(item.m_nDirection, 0);

    // The direction is changed before the bad speed. Direction staying 0 shows that the refusal
    // stored none of the fields.
    DMarquee refused;
    refused.m_pItem = &item;
    MessageLog log;
    EXPECT_EQ(RunDialog(refused,
                        [](CDialog& d) {
                            Choose(d, DMarquee::kDirection, 1);
                            d.SetDlgItemText(DMarquee::kSpeed, "fast");
                            PressOk(d);
                        }),
              IDCANCEL);
    EXPECT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(item.m_nScrollAmount, 12);
    EXPECT_EQ(item.m_nDirection, 0) << "a refused speed stores nothing";
}

TEST(SmallDialogs, MasterNameHeightAndNoFill)
{
    CKJDoc doc;
    CMasterItem master;
    master.m_strName = "Top";
    master.m_nHeight = 100;
    master.m_nHeightMode = 1;
    DMaster dlg;
    dlg.m_pMaster = &master;
    dlg.m_pDoc = &doc;
    // DMaster's Height button opens DPageHeight through the same hook. That nested run must show
    // the master's height (100) and stores 240 and mode 2. The outer run then renames the master
    // and presses OK.
    const CDialog::ModalHook previous = CDialog::SetModalHook([](CDialog& d) {
        if (dynamic_cast<DPageHeight*>(&d)) {
            EXPECT_EQ(d.GetDlgItemText(DPageHeight::kHeight), CString("100"));
            d.SetDlgItemText(DPageHeight::kHeight, "240");
            Choose(d, DPageHeight::kHeightMode, 2);
            d.OnOK();
            return d.GetResult();
        }
        // The master has no fill record, so Background is expected to be disabled.
        EXPECT_FALSE(d.GetDlgItem(DMaster::kBackground)->isEnabled()) << "no fill record: Background does nothing";
        Click(d, DMaster::kHeight);
        d.SetDlgItemText(DMaster::kName, "Header");
        d.OnOK();
        return d.GetResult();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CDialog::SetModalHook(previous);
    EXPECT_EQ(master.m_strName, CString("Header"));
    EXPECT_EQ(master.m_nHeight, 240);
    EXPECT_EQ(master.m_nHeightMode, 2);
}

TEST(SmallDialogs, DivNameScrollbarsAndSize)
{
    CGroupItem group;
    group.m_strName = "box";
    group.m_nOverflow = 3;
    group.m_nWidth = 200;
    group.m_nHeight = 100;
    DDiv dlg;
    dlg.m_pItem = &group;
    QString resizeCaption;
    // The Size button opens DResize, which is handled by the first branch. Size is clicked before
    // the rename, so the caption must still carry the old name: "Resize : box". Overflow 3 opens
    // as scrollbar row 3, and row 1 stores 1.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
        if (dynamic_cast<DResize*>(&d)) {
            resizeCaption = d.windowTitle();
            d.SetDlgItemText(DResize::kWidth, "320");
            d.SetDlgItemText(DResize::kHeight, "90");
            d.OnOK();
            return d.GetResult();
        }
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DDiv::kScrollbars))->currentIndex(), 3);
        Click(d, DDiv::kSize);
        Choose(d, DDiv::kScrollbars, 1);
        d.SetDlgItemText(DDiv::kName, "panel");
        d.OnOK();
        return d.GetResult();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    CDialog::SetModalHook(previous);
    EXPECT_EQ(resizeCaption, QStringLiteral("Resize : box"));
    EXPECT_EQ(group.m_nWidth, 320);
    EXPECT_EQ(group.m_nHeight, 90);
    EXPECT_EQ(group.m_nOverflow, 1);
    EXPECT_EQ(group.m_strName, CString("panel"));

    // Cancel after choosing row 2 must leave the overflow at the 1 stored by the previous run.
    DDiv cancelled;
    cancelled.m_pItem = &group;
    RunDialog(cancelled, [](CDialog& d) {
        Choose(d, DDiv::kScrollbars, 2);
        PressCancel(d);
    });
    EXPECT_EQ(group.m_nOverflow, 1);
}

} // namespace page_dialogs_test
