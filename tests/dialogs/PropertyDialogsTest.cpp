// The property dialogs both ways: values in, values out on OK, unchanged on Cancel, the
// refused values with their messages, and each dialog's own behaviour.
#include "DialogTestSupport.h"

#include "controls/ColorControl.h"
#include "dialogs/CodeView.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/InsertCharacter.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SizeDialogs.h"
#include "document/KJDoc.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "model/Item.h"
#include "model/Page.h"
#include "model/TextStyle.h"

#include <gtest/gtest.h>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace property_dialogs_test {

using namespace dialogtest;

namespace {

// Chooses a list entry as the user does.
void Choose(CDialog& d, int id, int index)
{
    // Setting the index alone does not emit QComboBox::activated, which Qt sends only for a user's
    // choice, so the signal is emitted by hand to run the dialog's handlers connected to it.
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// One row of the range table: a factory for a fresh dialog, the control to type into, the text
// typed, whether OK takes it, and how to read the stored member back. For refused rows, expected
// is 0 and never checked.
struct RangeCase {
    const char* what;
    std::function<std::unique_ptr<CDialog>()> make;
    int id;
    const char* typed;
    bool accepted;
    std::function<int(CDialog&)> value; // the member the field stores into
    int expected;                       // after OK when accepted
};

// Turns a pointer to a member of dialog type D into a reader on plain CDialog, so rows for
// different dialog classes fit one table. The reference dynamic_cast throws std::bad_cast if the
// row's factory makes another type.
template <class D> std::function<int(CDialog&)> Member(int D::*member)
{
    return [member](CDialog& d) { return dynamic_cast<D&>(d).*member; };
}

// Returns a factory, not a dialog, so each call builds a new D with init applied again. The Cancel
// run and the OK run of one row therefore start from the same values. An empty init is skipped.
template <class D> std::function<std::unique_ptr<CDialog>()> Make(std::function<void(D&)> init = {})
{
    return [init] {
        auto d = std::make_unique<D>();
        if (init)
            init(*d);
        // Hands the dialog back as its CDialog base so every row's factory has the same type.
        return std::unique_ptr<CDialog>(std::move(d));
    };
}

} // namespace

TEST(PropertyDialogs, RangesAreCheckedAtOkAndCancelKeepsTheValues)
{
    // A 300 by 200 picture cropped to its full size: 300 and 200 are the largest crop accepted, so
    // 301 wide or 201 high is refused.
    auto crop = [](DCrop& d) {
        d.m_nMaxWidth = 300;
        d.m_nMaxHeight = 200;
        d.m_nWidth = 300;
        d.m_nHeight = 200;
    };
    // Kind 1 checks the fade distance against 1 to 100. Kind 0, below, has no fade, and the rows
    // show it storing 0 and 101 unchecked.
    auto linear = [](DEdgeFadeout& d) {
        d.m_nKind = 1;
        d.m_nDistance = 20;
    };
    auto none = [](DEdgeFadeout& d) {
        d.m_nKind = 0;
        d.m_nDistance = 20;
    };
    auto duplicate = [](DDuplicate& d) {
        d.m_nCount = 2;
        d.m_nStepX = 10;
    };
    auto resize = [](DResize& d) {
        d.m_nWidth = 200;
        d.m_nHeight = 100;
    };
    auto raster = [](DMetafileRaster& d) {
        d.m_nWidth = 200;
        d.m_nHeight = 100;
    };
    // Most limits are tried from both sides: the value just outside is refused, and the bound
    // itself is stored, e.g. margin 1201 refused and 1200 stored. The "margin 0" row starts at 5
    // so that storing 0 is seen as a change.
    const RangeCase cases[] = {
        {"margin 1201", Make<DBodyMargin>(), DBodyMargin::kMargin, "1201", false, Member(&DBodyMargin::m_nMargin), 0},
        {"margin 1200", Make<DBodyMargin>(), DBodyMargin::kMargin, "1200", true, Member(&DBodyMargin::m_nMargin), 1200},
        {"margin 0", Make<DBodyMargin>([](DBodyMargin& d) { d.m_nMargin = 5; }), DBodyMargin::kMargin, "0", true,
         Member(&DBodyMargin::m_nMargin), 0},
        {"crop width 0", Make<DCrop>(crop), DCrop::kWidth, "0", false, Member(&DCrop::m_nWidth), 0},
        {"crop width above the picture", Make<DCrop>(crop), DCrop::kWidth, "301", false, Member(&DCrop::m_nWidth), 0},
        {"crop width at the picture", Make<DCrop>(crop), DCrop::kWidth, "120", true, Member(&DCrop::m_nWidth), 120},
        {"crop height above the picture", Make<DCrop>(crop), DCrop::kHeight, "201", false, Member(&DCrop::m_nHeight),
         0},
        {"linear fade 0", Make<DEdgeFadeout>(linear), DEdgeFadeout::kDistance, "0", false,
         Member(&DEdgeFadeout::m_nDistance), 0},
        {"linear fade 101", Make<DEdgeFadeout>(linear), DEdgeFadeout::kDistance, "101", false,
         Member(&DEdgeFadeout::m_nDistance), 0},
        {"linear fade 100", Make<DEdgeFadeout>(linear), DEdgeFadeout::kDistance, "100", true,
         Member(&DEdgeFadeout::m_nDistance), 100},
        {"no fade takes 0", Make<DEdgeFadeout>(none), DEdgeFadeout::kDistance, "0", true,
         Member(&DEdgeFadeout::m_nDistance), 0},
        {"no fade takes 101", Make<DEdgeFadeout>(none), DEdgeFadeout::kDistance, "101", true,
         Member(&DEdgeFadeout::m_nDistance), 101},
        {"duplicate 0 times", Make<DDuplicate>(duplicate), DDuplicate::kCount, "0", false,
         Member(&DDuplicate::m_nCount), 0},
        {"duplicate 1001 times", Make<DDuplicate>(duplicate), DDuplicate::kCount, "1001", false,
         Member(&DDuplicate::m_nCount), 0},
        {"duplicate 1000 times", Make<DDuplicate>(duplicate), DDuplicate::kCount, "1000", true,
         Member(&DDuplicate::m_nCount), 1000},
        {"duplicate step -5001", Make<DDuplicate>(duplicate), DDuplicate::kStepX, "-5001", false,
         Member(&DDuplicate::m_nStepX), 0},
        {"duplicate step -5000", Make<DDuplicate>(duplicate), DDuplicate::kStepX, "-5000", true,
         Member(&DDuplicate::m_nStepX), -5000},
        {"opacity 101", Make<DOpacity>(), DOpacity::kOpacity, "101", false, Member(&DOpacity::m_nOpacity), 0},
        {"opacity -1", Make<DOpacity>(), DOpacity::kOpacity, "-1", false, Member(&DOpacity::m_nOpacity), 0},
        {"opacity 100", Make<DOpacity>(), DOpacity::kOpacity, "100", true, Member(&DOpacity::m_nOpacity), 100},
        {"resize 0", Make<DResize>(resize), DResize::kWidth, "0", false, Member(&DResize::m_nWidth), 0},
        {"resize 3001", Make<DResize>(resize), DResize::kHeight, "3001", false, Member(&DResize::m_nHeight), 0},
        {"resize 3000", Make<DResize>(resize), DResize::kWidth, "3000", true, Member(&DResize::m_nWidth), 3000},
        {"raster 2001", Make<DMetafileRaster>(raster), DMetafileRaster::kWidth, "2001", false,
         Member(&DMetafileRaster::m_nWidth), 0},
        {"padding not a number", Make<DPadding>(), DPadding::kLeft, "x", false, Member(&DPadding::m_nPadding), 0},
        {"z-index", Make<DOverlapping>(), DOverlapping::kZIndex, "-7", true, Member(&DOverlapping::m_nZIndex), -7},
        {"tab index", Make<DTabIndex>(), DTabIndex::kTabIndex, "3", true, Member(&DTabIndex::m_nTabIndex), 3},
        {"page width", Make<DPageWidth>(), DPageWidth::kWidth, "960", true, Member(&DPageWidth::m_nWidth), 960},
        {"page height", Make<DPageHeight>(), DPageHeight::kHeight, "1200", true, Member(&DPageHeight::m_nHeight), 1200},
        {"border radius", Make<DBorderRadius>(), DBorderRadius::kRadius, "8", true, Member(&DBorderRadius::m_nRadius),
         8},
        {"column gap", Make<DColumns>(), DColumns::kGap, "12", true, Member(&DColumns::m_nGap), 12},
    };
    // Each row runs twice on separate dialogs: once typing then Cancel, once typing then OK.
    for (const RangeCase& c : cases) {
        // Failures inside the loop carry the row's name.
        SCOPED_TRACE(c.what);
        // Cancel after typing keeps the value the opener gave.
        std::unique_ptr<CDialog> cancelled = c.make();
        // Read from the new dialog before it runs, i.e. the value the opener set.
        const int before = c.value(*cancelled);
        EXPECT_EQ(RunDialog(*cancelled,
                            [&](CDialog& d) {
                                d.SetDlgItemText(c.id, c.typed);
                                PressCancel(d);
                            }),
                  IDCANCEL);
        // Cancel must not store the typed text, whether or not the text would have been accepted.
        EXPECT_EQ(c.value(*cancelled), before);

        // A second instance, so the OK run does not start from anything the Cancel run left
        // behind.
        std::unique_ptr<CDialog> dlg = c.make();
        // Created before the run, so the messages the dialog shows while it runs land in
        // log.texts.
        MessageLog log;
        const int result = RunDialog(*dlg, [&](CDialog& d) {
            d.SetDlgItemText(c.id, c.typed);
            PressOk(d);
        });
        // An accepted value ends the dialog with IDOK, shows no message and is stored as the row
        // expects.
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(log.texts.empty());
            EXPECT_EQ(c.value(*dlg), c.expected);
        } else {
            EXPECT_EQ(result, IDCANCEL) << "the dialog stays open";
            // A refused value shows exactly one message. It is either the range message
            // ("between") or the not-a-number one ("integer"); the padding row typing "x" takes
            // the second.
            ASSERT_EQ(log.texts.size(), 1u);
            EXPECT_TRUE(log.texts[0].Find("between") >= 0 || log.texts[0].Find("integer") >= 0)
                << log.texts[0].GetString();
        }
    }
}

// The range message names both ends of the margin's range, 0 and 1200, in full.
TEST(PropertyDialogs, RangeMessageNamesTheLimits)
{
    DBodyMargin dlg;
    MessageLog log;
    RunDialog(dlg, [](CDialog& d) {
        d.SetDlgItemText(DBodyMargin::kMargin, "1201");
        PressOk(d);
    });
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], CString("Please enter an integer between 0 and 1200."));
}

TEST(PropertyDialogs, FontBothWays)
{
    // A size of 0 is shown as an empty size edit, and the caption is added to the title after
    // "Font : ".
    DFont dlg;
    dlg.m_strFace = "Georgia";
    dlg.m_strWebFont = "Lobster";
    dlg.m_nSize = 0;
    dlg.m_nBold = 2;
    dlg.m_nItalic = 1;
    dlg.m_nUnderline = 2;
    dlg.m_crColor = 0x123456;
    dlg.m_strCaption = "menu";
    const int result = RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Font : menu"));
        // Size 0 shows as an empty edit (1066), the face as typed text (1018), and bold 2 as the
        // third entry of 1020.
        EXPECT_EQ(d.GetDlgItemText(1066), CString(""));
        EXPECT_EQ(d.GetDlgItemText(1018), CString("Georgia"));
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(1020))->currentIndex(), 2);
        // The face list 1022 is filled with more than 500 entries, and the size list 1066 starts
        // at "7".
        EXPECT_GT(qobject_cast<QComboBox*>(d.GetDlgItem(1022))->count(), 500);
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(1066))->itemText(0), QStringLiteral("7"));
        Screenshot(d, "DFont");
        // Only size and face are changed. Bold, italic, underline, web font and colour must come
        // back as they went in.
        d.SetDlgItemText(1066, "14");
        d.SetDlgItemText(1018, "My Face");
        PressOk(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_nSize, 14);
    EXPECT_EQ(dlg.m_nBold, 2) << "the empty entry stays distinct from normal";
    EXPECT_EQ(dlg.m_nItalic, 1);
    EXPECT_EQ(dlg.m_nUnderline, 2);
    EXPECT_EQ(dlg.m_strFace, CString("My Face"));
    EXPECT_EQ(dlg.m_strWebFont, CString("Lobster"));
    EXPECT_EQ(dlg.m_crColor, COLORREF(0x123456));

    // A nonzero size opens as its number, with no caption the title is just "Font", and clearing
    // the edit stores 0.
    DFont sized;
    sized.m_nSize = 12;
    RunDialog(sized, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1066), CString("12"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Font"));
        d.SetDlgItemText(1066, "");
        PressOk(d);
    });
    EXPECT_EQ(sized.m_nSize, 0);
}

TEST(PropertyDialogs, FontStyleEditsTheStyleOnlyAtOk)
{
    // Size 0 and border width 0 open as empty edits, margin top 4 as "4", bold 1 as a checked
    // 1001, and line height 3 as "130%" in list 1023.
    CTextStyle style;
    style.m_strFamily = "Verdana";
    style.m_nSize = 0;
    style.m_nBold = 1;
    style.m_nBorderWidth = 0;
    style.m_nMarginTop = 4;
    style.m_nLineHeight = 3;
    const CTextStyle original = style;
    // Static so the captureless translation lambda can refer to it.
    static const char* kCaption = "Heading 1";
    // The lookup in force is kept and put back afterwards, so the German title does not leak into
    // later tests.
    const TranslationLookup previous = GetTranslationLookup();
    SetTranslationLookup([](CString& t) {
        if (t == CString(kCaption)) {
            t = "Titel 1";
            return true;
        }
        return false;
    });
    {
        DFontStyle dlg(&style);
        dlg.m_strCaption = kCaption;
        MessageLog log;
        RunDialog(dlg, [](CDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Titel 1"));
            EXPECT_EQ(d.GetDlgItemText(1000), CString(""));
            EXPECT_EQ(d.GetDlgItemText(1003), CString(""));
            EXPECT_EQ(d.GetDlgItemText(1002), CString("4"));
            EXPECT_EQ(d.IsDlgButtonChecked(1001), 1);
            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(1023))->currentText(), QStringLiteral("130%"));
            Screenshot(d, "DFontStyle");
            d.SetDlgItemText(1000, "18");
            // Text in 1203 that is not a number makes OK show one message and keep the dialog
            // open, which is why Cancel follows.
            d.SetDlgItemText(1203, "abc"); // refused: nothing is stored
            PressOk(d);
            PressCancel(d);
        });
        EXPECT_EQ(log.texts.size(), 1u);
    }
    // The size typed before the refused OK was not stored, so OK stores nothing unless every field
    // passes.
    EXPECT_EQ(style.m_nSize, original.m_nSize);
    EXPECT_EQ(style.m_nMarginBottom, original.m_nMarginBottom);
    SetTranslationLookup(previous);

    // Runs on the same style after the translation is restored. An accepted OK writes size, italic
    // (1009), border width (1003) and line height straight into the style; list entry 0 of 1023
    // stores line height 0.
    DFontStyle dlg(&style);
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            d.SetDlgItemText(1000, "18");
                            d.CheckDlgButton(1009, 1);
                            d.SetDlgItemText(1003, "2");
                            Choose(d, 1023, 0);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(style.m_nSize, 18);
    EXPECT_EQ(style.m_nItalic, 1);
    EXPECT_EQ(style.m_nBorderWidth, 2);
    EXPECT_EQ(style.m_nLineHeight, 0);
    // The family was not touched in the dialog and stays as it was.
    EXPECT_EQ(style.m_strFamily, CString("Verdana"));
}

TEST(PropertyDialogs, WebFontButtonOpensTheCatalogue)
{
    std::vector<CString> opened;
    // The shell hook records the target instead of opening it, and returns true as if the open
    // succeeded.
    const auto previous = tessel::SetShellHook([&](const CString& target, bool) {
        opened.push_back(target);
        return true;
    });
    DFont dlg;
    // Only the button is clicked; no OK or Cancel is pressed.
    RunDialog(dlg, [](CDialog& d) { qobject_cast<QAbstractButton*>(d.GetDlgItem(1025))->click(); });
    tessel::SetShellHook(previous);
    ASSERT_EQ(opened.size(), 1u);
    // Exactly one open, of the web font catalogue, and the dialog is not ended by it.
    EXPECT_EQ(opened[0], CString(kWebFontCatalogue));
    EXPECT_FALSE(dlg.IsEnded()) << "the dialog stays open";
}

TEST(PropertyDialogs, BorderStyleEnablesSizeAndColour)
{
    // The page is used without a modal run: OnInitDialog fills its controls directly.
    DBorder page;
    page.m_side.m_nStyle = kBorderNone;
    page.m_side.m_nWidth = 0;
    page.OnInitDialog();
    // With no border style, the width edit is disabled and the colour control hidden.
    EXPECT_FALSE(page.GetDlgItem(DBorder::kWidth)->isEnabled());
    EXPECT_TRUE(page.GetDlgItem(DBorder::kColor)->isHidden());
    // Picking a solid line enables the width, shows the colour, and puts "1" into the width, since
    // the side had width 0.
    Choose(page, DBorder::kStyle, kBorderSolid);
    EXPECT_TRUE(page.GetDlgItem(DBorder::kWidth)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(DBorder::kColor)->isHidden());
    EXPECT_EQ(page.GetDlgItemText(DBorder::kWidth), CString("1"));
    // UpdateData(TRUE) moves the controls into m_side, showing that the filled-in width is stored,
    // not only shown.
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(page.m_side.m_nStyle, kBorderSolid);
    EXPECT_EQ(page.m_side.m_nWidth, 1);
}

TEST(PropertyDialogs, BordersSheetWritesBackOnlyAtOk)
{
    // Only the top side is set, dashed of width 3; the rest stay default and serve as the
    // untouched check.
    CBorderSide sides[BORDER_COUNT];
    sides[BORDER_TOP].m_nStyle = kBorderDashed;
    sides[BORDER_TOP].m_nWidth = 3;
    const struct {
        bool ok;
        int result;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        // Each case edits its own copy, so the second case starts from the same sides as the
        // first.
        CBorderSide copy[BORDER_COUNT];
        std::copy(sides, sides + BORDER_COUNT, copy);
        // The hook stands in for the modal loop: it gets the sheet, acts as the user, and returns
        // the sheet's result. A sheet not ended by OK counts as IDCANCEL, like closing it.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&d);
            EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Borders"));
            // Five pages, from "All Border" first to "Bottom Border" last; page 2 opens with the
            // top side's width 3.
            EXPECT_EQ(sheet->GetPageCount(), 5);
            EXPECT_EQ(sheet->GetPage(0)->m_strCaption, CString("All Border"));
            EXPECT_EQ(sheet->GetPage(4)->m_strCaption, CString("Bottom Border"));
            sheet->SetActivePage(2);
            CPropertyPage* top = sheet->GetPage(2);
            EXPECT_EQ(top->GetDlgItemText(DBorder::kWidth), CString("3"));
            top->SetDlgItemText(DBorder::kWidth, "7");
            if (c.ok)
                sheet->OnOK();
            return sheet->IsEnded() ? sheet->GetResult() : IDCANCEL;
        });
        EXPECT_EQ(EditBorders(copy), c.result);
        // The previous hook is restored before the checks so later tests run the normal modal
        // path.
        CDialog::SetModalHook(previous);
        // Width 7 reaches the copy only through OK. The top's style and the untouched left side
        // stay as they were either way.
        EXPECT_EQ(copy[BORDER_TOP].m_nWidth, c.ok ? 7 : 3);
        EXPECT_EQ(copy[BORDER_TOP].m_nStyle, kBorderDashed);
        EXPECT_EQ(copy[BORDER_LEFT], sides[BORDER_LEFT]);
    }
}

TEST(PropertyDialogs, BorderPagesOpenOnWhatTheSideShowsAndLeftSoSetNothing)
{
    // All sides: a red solid line of 2; the left side sets nothing (it shows the line of
    // all sides), the top a dashed one of its own. A border that sets nothing at all shows
    // none.
    CBorderSide sides[BORDER_COUNT];
    // Builds a side with colour, width and style set and the rest default.
    auto side = [](COLORREF colour, int width, int style) {
        CBorderSide s;
        s.m_color = colour;
        s.m_nWidth = width;
        s.m_nStyle = style;
        return s;
    };
    sides[BORDER_ALL] = side(RGB(200, 0, 0), 2, kBorderSolid);
    sides[BORDER_TOP] = side(RGB(0, 0, 200), 3, kBorderDashed);
    // Sides left default throughout: every page should open on no border.
    CBorderSide bare[BORDER_COUNT];
    // What one page showed on opening: the style list's index and the width edit's text.
    struct Shown {
        int style;
        CString width;
    };
    // Each set of sides is opened twice: once only looked at, once with the left style changed to
    // dotted, both closed with OK.
    for (const bool change : {false, true}) {
        for (CBorderSide* set : {sides, bare}) {
            CBorderSide copy[BORDER_COUNT];
            std::copy(set, set + BORDER_COUNT, copy);
            std::vector<Shown> shown;
            const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
                auto* sheet = dynamic_cast<CPropertySheet*>(&d);
                // Every page is made active in turn and read, so all five report what they opened
                // on.
                for (int i = 0; i < BORDER_COUNT; ++i) {
                    sheet->SetActivePage(i);
                    CPropertyPage* page = sheet->GetPage(i);
                    shown.push_back({qobject_cast<QComboBox*>(page->GetDlgItem(DBorder::kStyle))->currentIndex(),
                                     page->GetDlgItemText(DBorder::kWidth)});
                }
                if (change)
                    Choose(*sheet->GetPage(BORDER_LEFT), DBorder::kStyle, kBorderDotted);
                sheet->OnOK();
                return sheet->GetResult();
            });
            EXPECT_EQ(EditBorders(copy), 1);
            CDialog::SetModalHook(previous);
            ASSERT_EQ(shown.size(), size_t(BORDER_COUNT));
            // True for the set with lines, false for the bare one.
            const bool lined = set == sides;
            EXPECT_EQ(shown[BORDER_ALL].style, lined ? kBorderSolid : kBorderNone);
            // The left side sets nothing, yet its page opens on the all-sides line, solid of width
            // 2. The top page opens on its own dashed 3.
            EXPECT_EQ(shown[BORDER_LEFT].style, lined ? kBorderSolid : kBorderNone) << "left shows all sides' line";
            if (lined) {
                EXPECT_EQ(shown[BORDER_LEFT].width, CString("2"));
                EXPECT_EQ(shown[BORDER_TOP].style, kBorderDashed);
                EXPECT_EQ(shown[BORDER_TOP].width, CString("3"));
            }
            // After OK every side equals what it opened with, so showing the all-sides line on the
            // left page does not write it into the left side. Only a real change, here dotted, is
            // stored.
            for (int i = 0; i < BORDER_COUNT; ++i) {
                if (change && i == BORDER_LEFT)
                    EXPECT_EQ(copy[i].m_nStyle, kBorderDotted);
                else
                    EXPECT_EQ(copy[i], set[i]) << "side " << i << " left as it opened";
            }
        }
    }
}

TEST(PropertyDialogs, BoxShadowPresetsAndDelete)
{
    // Per preset, the colour, x and y offsets, blur and intensity stored after OK. Preset 0 keeps
    // the 9s typed first and the starting colour 0x000011.
    const struct {
        int preset;
        COLORREF color;
        int dx, dy, blur, intensity;
    } cases[] = {
        {0, 0x000011, 9, 9, 9, 9}, // "No Shadow" changes nothing
        {1, 0x808080, 5, 5, 5, 0}, {2, 0x000000, 5, 5, 5, 2}, {3, 0x000000, 0, 0, 5, 2}, {4, 0xFFFFFF, 0, 0, 5, 2},
        {5, 0x0000FF, 0, 0, 5, 2}, {6, 0x00FF00, 0, 0, 5, 2}, {7, 0xFF0000, 0, 0, 5, 2},
    };
    for (const auto& c : cases) {
        DBoxShadow dlg;
        dlg.m_crColor = 0x000011;
        EXPECT_EQ(
            RunDialog(
                dlg,
                [&](CDialog& d) {
                    // All four numbers are set to 9 before the preset is chosen, so a preset's row
                    // shows it replacing whatever was typed.
                    for (int id : {DBoxShadow::kDeltaX, DBoxShadow::kDeltaY, DBoxShadow::kBlur, DBoxShadow::kIntensity})
                        d.SetDlgItemText(id, "9");
                    Choose(d, DBoxShadow::kPreset, c.preset);
                    PressOk(d);
                }),
            IDOK);
        EXPECT_EQ(dlg.m_nPreset, c.preset);
        EXPECT_EQ(dlg.m_crColor, c.color) << c.preset;
        EXPECT_EQ(dlg.m_nDeltaX, c.dx);
        EXPECT_EQ(dlg.m_nDeltaY, c.dy);
        EXPECT_EQ(dlg.m_nBlur, c.blur);
        EXPECT_EQ(dlg.m_nIntensity, c.intensity);
    }
    // The delete button ends the dialog with IDOK and sets offsets, blur and intensity to 0;
    // starting them at 4 makes the zero sum a change.
    DBoxShadow dlg;
    dlg.m_nDeltaX = dlg.m_nDeltaY = dlg.m_nBlur = dlg.m_nIntensity = 4;
    EXPECT_EQ(
        RunDialog(dlg, [](CDialog& d) { qobject_cast<QAbstractButton*>(d.GetDlgItem(DBoxShadow::kDelete))->click(); }),
        IDOK);
    EXPECT_EQ(dlg.m_nDeltaX + dlg.m_nDeltaY + dlg.m_nBlur + dlg.m_nIntensity, 0);
}

TEST(PropertyDialogs, ButtonsWithTheirOwnResults)
{
    // Buttons that close their dialog with their own code instead of IDOK: select area in crop
    // gives 3000; delete and reload in the file node give 3 and 4.
    const struct {
        const char* what;
        std::function<std::unique_ptr<CDialog>()> make;
        int button;
        int result;
    } cases[] = {
        {"crop select area", Make<DCrop>(), DCrop::kSelectArea, 3000},
        {"file delete", Make<DFileNode>(), DFileNode::kDelete, 3},
        {"file reload", Make<DFileNode>(), DFileNode::kReload, 4},
        {"file ok", Make<DFileNode>(), IDOK, IDOK},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CDialog> dlg = c.make();
        // The click alone ends the run; nothing else is pressed.
        EXPECT_EQ(RunDialog(*dlg, [&](CDialog& d) { qobject_cast<QAbstractButton*>(d.GetDlgItem(c.button))->click(); }),
                  c.result)
            << c.what;
    }
}

TEST(PropertyDialogs, EnablingRules)
{
    // Kind 0 disables the four edge checks and the distance; kinds 1 and 2 enable them.
    for (int kind : {0, 1, 2}) {
        DEdgeFadeout dlg;
        dlg.m_nKind = kind;
        dlg.m_nDistance = 10;
        RunDialog(dlg, [&](CDialog& d) {
            for (int id : {DEdgeFadeout::kLeftEdge, DEdgeFadeout::kRightEdge, DEdgeFadeout::kTopEdge,
                           DEdgeFadeout::kBottomEdge, DEdgeFadeout::kDistance})
                EXPECT_EQ(d.GetDlgItem(id)->isEnabled(), kind != 0) << kind << " " << id;
            // Switching kind updates the distance at once: from 0 to 2 it becomes enabled, from 1
            // or 2 to 0 disabled.
            Choose(d, DEdgeFadeout::kKind, kind == 0 ? 2 : 0);
            EXPECT_EQ(d.GetDlgItem(DEdgeFadeout::kDistance)->isEnabled(), kind == 0);
        });
    }
    // The clone image control is enabled only when m_bCloneAllowed is nonzero.
    for (int allowed : {0, 1}) {
        DDuplicate dlg;
        dlg.m_bCloneAllowed = allowed;
        RunDialog(dlg,
                  [&](CDialog& d) { EXPECT_EQ(d.GetDlgItem(DDuplicate::kCloneImage)->isEnabled(), allowed != 0); });
    }
}

TEST(PropertyDialogs, InsertCharacterPicksByCell)
{
    // A dialog never run: nothing is picked (-1) and the grid is only asked for cell size, cell
    // lookups and its table.
    DInsertCharacter fresh;
    EXPECT_EQ(fresh.m_pGrid->m_nChar, -1);
    const int size = fresh.m_pGrid->CellSize();
    ASSERT_GT(size, 0);
    // The grid is 24 cells wide and 16 high, numbered by row: cell = row * 24 + column. The centre
    // of column 23, row 15 is cell 15 * 24 + 23 = 383, the last one; (13 * size + 2, 2) is cell
    // 13.
    const struct {
        QPoint point;
        int picked;
    } cases[] = {
        {{1, 1}, 0x25CF},
        {{23 * size + size / 2, 15 * size + size / 2}, 0x044E},
        {{13 * size + 2, 2}, 0x007E},
        {{5 * size + 1, 3 * size + 1}, 0x0396}, // cell 77: the sixth capital Greek letter
        {{24 * size + 1, 5}, -1},               // right of the grid
        {{5, 16 * size + 1}, -1},               // below it
    };
    for (const auto& c : cases) {
        DInsertCharacter dlg;
        // A left press on a cell picks its character and ends the dialog with IDOK. A press
        // outside the grid picks nothing and leaves the dialog open, so the run returns IDCANCEL.
        const int result = RunDialog(dlg, [&](CDialog&) {
            // Only the first case, pressing at (1, 1), takes the screenshot.
            if (c.point.x() == 1 && c.point.y() == 1)
                Screenshot(dlg, "DInsertCharacter");
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(c.point), QPointF(c.point), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dlg.m_pGrid, &press);
        });
        EXPECT_EQ(dlg.m_pGrid->m_nChar, c.picked) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(result, c.picked == -1 ? IDCANCEL : IDOK);
    }
    // The first x past the grid, 24 * size, and the first y past it, 16 * size, map to no cell.
    EXPECT_EQ(fresh.m_pGrid->CellAt({24 * size, 0}), -1);
    EXPECT_EQ(fresh.m_pGrid->CellAt({0, 16 * size}), -1);
    EXPECT_EQ(fresh.m_pGrid->m_chars[383], u'\u044E');
    EXPECT_EQ(fresh.m_pGrid->m_chars[126], u'\u00C0');
    EXPECT_EQ(fresh.m_pGrid->m_chars[315], u'\u017F');
    // Entry 384 lies past the 384 cells (0 to 383) and holds a space.
    EXPECT_EQ(fresh.m_pGrid->m_chars[384], u' ');
}

TEST(PropertyDialogs, CodeViewShowsUtf8Text)
{
    DCodeView dlg;
    // The text is held as UTF-8 bytes; the edit must show it decoded, as the expected string gives
    // it.
    dlg.m_strText = "<p>Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC</p>";
    dlg.m_strCaption = "Text1";
    RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(d.GetDlgItem(1000))->toPlainText(), QString::fromUtf8("<p>Grüß €</p>"));
        // The code view cannot be edited, and the caption is added to the title after "Code View :
        // ".
        EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(d.GetDlgItem(1000))->isReadOnly());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Code View : Text1"));
    });
    DCodeView plain;
    RunDialog(plain, [](CDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("Code View")); });

    // The CSS view takes its title from the file name and shows the CSS text unchanged.
    DCss css;
    css.m_strFileName = "styles.css";
    css.m_strCss = "body{margin:0}";
    RunDialog(css, [](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("styles.css"));
        EXPECT_EQ(d.GetDlgItemText(1000), CString("body{margin:0}"));
    });
}

namespace {
// A document with two pages, "index" and "about", both ".html". home and about point at the pages
// the document owns through unique_ptr, so they stay valid while doc lives.
struct LinkFixture {
    CKJDoc doc;
    CPage* home;
    CPage* about;
    LinkFixture()
    {
        for (const char* name : {"index", "about"}) {
            auto page = std::make_unique<CPage>();
            page->m_strBaseName = name;
            page->m_strExtension = ".html";
            page->m_title = name;
            doc.m_pages.push_back(std::move(page));
        }
        home = doc.m_pages[0].get();
        about = doc.m_pages[1].get();
    }
};

// The index chosen in the link's target page list, 1018.
int TargetIndex(CDialog& d) { return qobject_cast<QComboBox*>(d.GetDlgItem(1018))->currentIndex(); }
} // namespace

TEST(PropertyDialogs, LinkTargetsAndKinds)
{
    LinkFixture f;
    const struct {
        const char* what;
        int target;
        int shownIndex;
    } targets[] = {{"root", -1, 0}, {"vanished", 987654, 0}, {"about", f.about->m_nSerial, 2}};
    for (const auto& t : targets) {
        CItemLink link;
        link.m_nKind = kLinkPage;
        link.m_nTargetId = t.target;
        DLink dlg;
        dlg.m_pDoc = &f.doc;
        dlg.m_pLink = &link;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(TargetIndex(d), t.shownIndex) << t.what;
            auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(1018));
            EXPECT_EQ(combo->itemText(0), QStringLiteral("/"));
            EXPECT_EQ(combo->itemText(2), QStringLiteral("about [about.html]"));
            PressOk(d);
        });
        // OK on entry 0 stores -1, so an unknown target is replaced by the root; a found page
        // keeps its serial.
        EXPECT_EQ(link.m_nTargetId, t.shownIndex == 0 ? -1 : t.target) << t.what;
    }

    // Choosing a page fills the address; OK stores both.
    CItemLink link;
    link.m_wstrTitle = "tip";
    DLink dlg;
    dlg.m_pDoc = &f.doc;
    dlg.m_pLink = &link;
    EXPECT_EQ(RunDialog(dlg,
                        [&](CDialog& d) {
                            // A new link has no kind, so every kind-specific field is disabled.
                            for (int id : {1018, 1000, 1011, 1014, 1001, 1012, 1013, 1002, 1003})
                                EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << "no link: " << id;
                            // The page radio enables the page list 1018 and 1014 but leaves 1011
                            // disabled.
                            qobject_cast<QRadioButton*>(d.GetDlgItem(1044))->click();
                            EXPECT_TRUE(d.GetDlgItem(1018)->isEnabled());
                            EXPECT_TRUE(d.GetDlgItem(1014)->isEnabled());
                            EXPECT_FALSE(d.GetDlgItem(1011)->isEnabled());
                            Choose(d, 1018, 2);
                            // Choosing the about page fills 1011 with that page's file name.
                            EXPECT_EQ(d.GetDlgItemText(1011), CString("about.html"));
                            Screenshot(d, "DLink");
                            PressOk(d);
                        }),
              IDOK);
    // OK stores the kind, the chosen page's serial and the filled-in address together.
    EXPECT_EQ(link.m_nKind, kLinkPage);
    EXPECT_EQ(link.m_nTargetId, f.about->m_nSerial);
    EXPECT_EQ(link.m_strUrl, CString("about.html"));
}

TEST(PropertyDialogs, LinkKindsEnableTheirFields)
{
    LinkFixture f;
    const struct {
        int radio;
        // The fields each kind's radio must enable; every other field of the list below must be
        // disabled.
        std::vector<int> enabled;
    } cases[] = {
        {1045, {1000, 1011, 1014, 1001}},
        {1046, {1000, 1012}},
        {1047, {1000, 1013, 1002, 1003}},
    };
    const std::vector<int> all = {1018, 1000, 1011, 1014, 1001, 1012, 1013, 1002, 1003};
    for (const auto& c : cases) {
        CItemLink link;
        DLink dlg;
        dlg.m_pDoc = &f.doc;
        dlg.m_pLink = &link;
        RunDialog(dlg, [&](CDialog& d) {
            qobject_cast<QRadioButton*>(d.GetDlgItem(c.radio))->click();
            for (int id : all)
                EXPECT_EQ(d.GetDlgItem(id)->isEnabled(), std::count(c.enabled.begin(), c.enabled.end(), id) == 1)
                    << c.radio << " " << id;
            PressOk(d);
        });
        // The stored kind is the radio's id minus 1043: 1045 gives 2, 1046 gives 3, 1047 gives 4.
        EXPECT_EQ(link.m_nKind, c.radio - 1043);
        if (c.radio == 1046) {
            // Picking the kind of radio 1046 on a link without a picture fills in the example
            // picture.
            EXPECT_EQ(link.m_strPicture, CString(kLinkExamplePicture));
        }
    }
}

TEST(PropertyDialogs, LinkDeleteAndCancel)
{
    LinkFixture f;
    CItemLink link;
    // Every field is set so the delete case can show which ones it clears.
    link.m_nKind = 4;
    link.m_nTargetId = f.about->m_nSerial;
    link.m_strUrl = "x.html";
    link.m_wstrTitle = "tip";
    link.m_strEmail = "a@b.c";
    link.m_strPicture = "p.png";
    {
        DLink dlg;
        dlg.m_pDoc = &f.doc;
        dlg.m_pLink = &link;
        RunDialog(dlg, [](CDialog& d) {
            qobject_cast<QRadioButton*>(d.GetDlgItem(1045))->click();
            d.SetDlgItemText(1011, "changed");
            d.SetDlgItemText(1013, "changed");
            PressCancel(d);
        });
        EXPECT_EQ(link.m_nKind, 4);
        EXPECT_EQ(link.m_strUrl, CString("x.html"));
        EXPECT_EQ(link.m_strEmail, CString("a@b.c"));
    }
    DLink dlg;
    dlg.m_pDoc = &f.doc;
    dlg.m_pLink = &link;
    // Button 3 ends the dialog with IDOK. It clears kind, target and address but keeps email,
    // picture and title.
    EXPECT_EQ(RunDialog(dlg, [](CDialog& d) { qobject_cast<QAbstractButton*>(d.GetDlgItem(3))->click(); }), IDOK);
    EXPECT_EQ(link.m_nKind, 0);
    EXPECT_EQ(link.m_nTargetId, 0);
    EXPECT_TRUE(link.m_strUrl.IsEmpty());
    EXPECT_EQ(link.m_strEmail, CString("a@b.c"));
    EXPECT_EQ(link.m_strPicture, CString("p.png"));
    EXPECT_EQ(link.m_wstrTitle.ToQString(), QStringLiteral("tip"));
}

TEST(PropertyDialogs, ResizeKeepsProportionsWhileTyping)
{
    // Each case types into one side and checks what the other side then shows. From 200 by 100
    // with proportions kept, width 301 gives 301 * 100 / 200 = 150.5, shown as "150", and height
    // 51 gives 102. With a side of 0, or proportions off, the other side stays as it was.
    const struct {
        const char* what;
        int width, height, keep;
        int typedId;
        const char* typed;
        const char* otherShown;
    } cases[] = {
        {"width keeps", 200, 100, 1, DResize::kWidth, "301", "150"},
        {"height keeps", 200, 100, 1, DResize::kHeight, "51", "102"},
        {"independent", 200, 100, 0, DResize::kWidth, "301", "100"},
        {"a side of 0", 200, 0, 1, DResize::kWidth, "301", "0"},
        {"width of 0", 0, 100, 1, DResize::kHeight, "50", "0"},
    };
    for (const auto& c : cases) {
        DResize dlg;
        dlg.m_nWidth = c.width;
        dlg.m_nHeight = c.height;
        dlg.m_bKeepProportions = c.keep;
        dlg.m_strCaption = "Resize Picture";
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Resize Picture"));
            Type(d.GetDlgItem(c.typedId), QString::fromUtf8(c.typed));
            const int other = c.typedId == DResize::kWidth ? DResize::kHeight : DResize::kWidth;
            EXPECT_EQ(d.GetDlgItemText(other), CString(c.otherShown)) << c.what;
            // The typed side keeps exactly what was typed; only the other side is rewritten.
            EXPECT_EQ(d.GetDlgItemText(c.typedId), CString(c.typed)) << c.what;
            if (std::string(c.what) == "width keeps")
                Screenshot(d, "DResize");
        });
    }
    // Turning the check box on links the edits at once.
    DResize dlg;
    dlg.m_nWidth = 200;
    dlg.m_nHeight = 100;
    RunDialog(dlg, [](CDialog& d) {
        qobject_cast<QAbstractButton*>(d.GetDlgItem(DResize::kKeepProportions))->click();
        Type(d.GetDlgItem(DResize::kWidth), QStringLiteral("100"));
        EXPECT_EQ(d.GetDlgItemText(DResize::kHeight), CString("50"));
        PressOk(d);
    });
    // OK stores the check box and both linked sizes.
    EXPECT_EQ(dlg.m_bKeepProportions, 1);
    EXPECT_EQ(dlg.m_nWidth, 100);
    EXPECT_EQ(dlg.m_nHeight, 50);

    // A metafile of width 0 keeps the other edit as it is.
    DMetafileRaster flat;
    flat.m_nWidth = 0;
    flat.m_nHeight = 200;
    RunDialog(flat, [](CDialog& d) {
        Type(d.GetDlgItem(DMetafileRaster::kHeight), QStringLiteral("30"));
        EXPECT_EQ(d.GetDlgItemText(DMetafileRaster::kWidth), CString("0"));
        Type(d.GetDlgItem(DMetafileRaster::kWidth), QStringLiteral("10"));
        EXPECT_EQ(d.GetDlgItemText(DMetafileRaster::kHeight), CString("30"));
    });

    // The box resize keeps proportions too and returns its two modes.
    DBoxResize box;
    box.m_nWidth = 300;
    box.m_nHeight = 100;
    box.m_bKeepProportions = 1;
    box.m_nWidthMode = 2;
    box.m_nHeightMode = 1;
    EXPECT_EQ(RunDialog(box,
                        [](CDialog& d) {
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DBoxResize::kWidthMode))->currentText(),
                                      QStringLiteral("minimum width"));
                            Type(d.GetDlgItem(DBoxResize::kHeight), QStringLiteral("50"));
                            EXPECT_EQ(d.GetDlgItemText(DBoxResize::kWidth), CString("150"));
                            Choose(d, DBoxResize::kHeightMode, 3);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(box.m_nWidth, 150);
    EXPECT_EQ(box.m_nHeight, 50);
    // The width mode comes back unchanged and the height mode as the chosen index 3.
    EXPECT_EQ(box.m_nWidthMode, 2);
    EXPECT_EQ(box.m_nHeightMode, 3);

    // Proportions are not set here, yet the raster dialog links its sides: from 400 by 200, width
    // 100 gives height 50 and height 30 gives width 60. Antialiasing opens checked.
    DMetafileRaster raster;
    raster.m_nWidth = 400;
    raster.m_nHeight = 200;
    RunDialog(raster, [](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(DMetafileRaster::kAntialiased), 1);
        Type(d.GetDlgItem(DMetafileRaster::kWidth), QStringLiteral("100"));
        EXPECT_EQ(d.GetDlgItemText(DMetafileRaster::kHeight), CString("50"));
        Type(d.GetDlgItem(DMetafileRaster::kHeight), QStringLiteral("30"));
        EXPECT_EQ(d.GetDlgItemText(DMetafileRaster::kWidth), CString("60"));
    });
}

TEST(PropertyDialogs, PaddingEmptyVersusZero)
{
    // Each side has a flag and a value. Left is set to 6 and opens as "6"; top has a value but no
    // flag and opens empty, as does the overall padding of 0.
    DPadding dlg;
    dlg.m_nPadding = 0;
    dlg.m_padding.m_bLeft = 1;
    dlg.m_padding.m_nLeft = 6;
    dlg.m_padding.m_bTop = 0;
    dlg.m_padding.m_nTop = 9;
    dlg.m_strName = "Text1";
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(d.windowTitle(), QStringLiteral("Padding : Text1"));
                            EXPECT_EQ(d.GetDlgItemText(DPadding::kPadding), CString(""));
                            EXPECT_EQ(d.GetDlgItemText(DPadding::kLeft), CString("6"));
                            EXPECT_EQ(d.GetDlgItemText(DPadding::kTop), CString(""));
                            // An empty left clears its flag, and "0" on top sets the flag with
                            // value 0, so empty and zero are kept apart. A negative bottom of -3
                            // is accepted.
                            d.SetDlgItemText(DPadding::kLeft, "");
                            d.SetDlgItemText(DPadding::kTop, "0");
                            d.SetDlgItemText(DPadding::kBottom, "-3");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(dlg.m_padding.m_bLeft, 0);
    EXPECT_EQ(dlg.m_padding.m_bTop, 1);
    EXPECT_EQ(dlg.m_padding.m_nTop, 0);
    // Right was not touched and stays unset; the overall padding stays 0.
    EXPECT_EQ(dlg.m_padding.m_bRight, 0);
    EXPECT_EQ(dlg.m_padding.m_bBottom, 1);
    EXPECT_EQ(dlg.m_padding.m_nBottom, -3);
    EXPECT_EQ(dlg.m_nPadding, 0);
}

TEST(PropertyDialogs, DropShadowAndColumnsLists)
{
    DDropShadow shadow;
    shadow.m_bEnable = 1;
    shadow.m_nDistance = 20;
    shadow.m_nRadius = 3;
    shadow.m_crColor = 0x00FF00;
    EXPECT_EQ(RunDialog(shadow,
                        [](CDialog& d) {
                            // A distance of 20 opens as the list text "20". Choosing entry 7 of
                            // the radius list stores 7, so the index is the radius.
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DDropShadow::kDistance))->currentText(),
                                      QStringLiteral("20"));
                            Choose(d, DDropShadow::kRadius, 7);
                            PressOk(d);
                        }),
              IDOK);
    // Distance and colour, not touched, come back unchanged.
    EXPECT_EQ(shadow.m_nDistance, 20);
    EXPECT_EQ(shadow.m_nRadius, 7);
    EXPECT_EQ(shadow.m_crColor, COLORREF(0x00FF00));

    DColumns columns;
    RunDialog(columns, [](CDialog& d) {
        // With no column count set, the list opens with nothing chosen (-1); choosing entry 2
        // stores 2.
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DColumns::kColumns))->currentIndex(), -1);
        Choose(d, DColumns::kColumns, 2);
        PressOk(d);
    });
    EXPECT_EQ(columns.m_nColumns, 2);
}

} // namespace property_dialogs_test
