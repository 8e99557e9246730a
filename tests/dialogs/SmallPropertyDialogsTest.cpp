// Alignment, analytics, angle, audio and layout dialogs both ways, with their refusals.
#include "DialogTestSupport.h"

#include "dialogs/CodeView.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "framework/ui/Shell.h"
#include "model/FillStyle.h"
#include "model/items/AudioStreamItem.h"

#include <gtest/gtest.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QRadioButton>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace small_property_dialogs_test {

using namespace dialogtest;

namespace {
// Clicks the control with this id as a button; qobject_cast gives null for a control that is not a
// QAbstractButton, so it is used only with button ids.
void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }
} // namespace

// Each case writes preset to m_nAlign, clicks radio when it is nonzero and expects m_nAlign after
// OK; without a click the preset comes back unchanged, so -1 stays -1 and 2 stays 2.
TEST(SmallPropertyDialogs, AlignmentRadiosBothWaysAndMinusOneWithoutChoice)
{
    const struct {
        const char* what;
        bool text;
        int preset;
        int radio; // 0 = none clicked
        int expected;
    } cases[] = {
        {"box, no choice", false, -1, 0, -1},
        {"box, centered", false, -1, DBoxAlign::kCentered, 3},
        {"box, kept", false, 2, 0, 2},
        {"text, no choice", true, -1, 0, -1},
        {"text, justified", true, 1, DTextAlign::kJustified, 4},
        {"text, undefined", true, 4, DTextAlign::kUndefined, 0},
    };
    // Each case builds the matching dialog on the heap; value points into it so a single check
    // reads m_nAlign whichever type was made, and the unique_ptr owns it for the iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CDialog> dlg;
        int* value;
        if (c.text) {
            auto* t = new DTextAlign;
            t->m_nAlign = c.preset;
            value = &t->m_nAlign;
            dlg.reset(t);
        } else {
            auto* b = new DBoxAlign;
            b->m_nAlign = c.preset;
            value = &b->m_nAlign;
            dlg.reset(b);
        }
        EXPECT_EQ(RunDialog(*dlg,
                            [&](CDialog& d) {
                                // With no preset none of the first four radios may start checked,
                                // so OK without a click can only leave -1.
                                if (c.preset < 0) {
                                    // the first four radios, numbered alike in both dialogs
                                    for (int id : {DBoxAlign::kUndefined, DBoxAlign::kToLeftEdge,
                                                   DBoxAlign::kToRightEdge, DBoxAlign::kCentered})
                                        EXPECT_EQ(d.IsDlgButtonChecked(id), 0);
                                }
                                // A clicked radio overrides the preset: justified over 1 gives 4,
                                // undefined over 4 gives 0, centered over -1 gives 3.
                                if (c.radio)
                                    qobject_cast<QRadioButton*>(d.GetDlgItem(c.radio))->click();
                                PressOk(d);
                            }),
                  IDOK);
        EXPECT_EQ(*value, c.expected);
    }
    // A click followed by Cancel must not touch m_nAlign.
    DTextAlign cancelled;
    cancelled.m_nAlign = -1;
    RunDialog(cancelled, [](CDialog& d) {
        qobject_cast<QRadioButton*>(d.GetDlgItem(DTextAlign::kLeft))->click();
        PressCancel(d);
    });
    EXPECT_EQ(cancelled.m_nAlign, -1);
}

// The sign-in button hands one address to the shell and leaves the dialog open; only OK writes the
// edited tracking code back.
TEST(SmallPropertyDialogs, AnalyticsCodeAndSignInKeepsTheDialogOpen)
{
    std::vector<CString> opened;
    // The shell hook records each target instead of opening it and reports success.
    const auto previous = tessel::SetShellHook([&](const CString& target, bool) {
        opened.push_back(target);
        return true;
    });
    DAnalytics dlg;
    dlg.m_strCode = "<script>a()</script>";
    const int result = RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(DAnalytics::kTrackingCode), CString("<script>a()</script>"));
        Click(d, DAnalytics::kSignIn);
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(DAnalytics::kTrackingCode, "<script>b()</script>");
        PressOk(d);
    });
    // The shell hook is restored before the ASSERT below, so a failing assertion cannot leave it
    // installed for later tests.
    tessel::SetShellHook(previous);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CString("https://analytics.google.com/"));
    EXPECT_EQ(dlg.m_strCode, CString("<script>b()</script>"));
}

// The angle field accepts signed decimals; non-numeric or empty input is refused with one message,
// the run ends IDCANCEL and m_dAngle is not read. The template's translate flag must be false.
TEST(SmallPropertyDialogs, AngleTakesDecimalsRefusesTextAndIsNotTranslated)
{
    EXPECT_FALSE(kAngleTemplate.translate);
    const struct {
        const char* typed;
        bool accepted;
        double expected;
    } cases[] = {{"12.5", true, 12.5}, {"-90", true, -90}, {"abc", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DAngle dlg;
        MessageLog log;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            d.SetDlgItemText(DAngle::kAngle, c.typed);
            PressOk(d);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        // log must hold exactly one message for each refusal and none for accepted input.
        EXPECT_EQ(log.texts.size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(dlg.m_dAngle, c.expected);
        }
    }
}

// View Code must show the values typed in the dialog, not those stored in the item, and Cancel
// must leave the item as it was; a second run with OK writes the typed path and autostart into the
// item.
TEST(SmallPropertyDialogs, AudioViewCodeShowsTypedValuesAndCancelKeepsTheItem)
{
    CAudioStreamItem item;
    item.m_strThirdName = "old.mp3";
    item.m_bAutoStart = 0;
    DAudioStream dlg;
    dlg.m_pItem = &item;
    CString shown;
    // One hook serves both dialogs: the DCodeView branch captures the generated text and closes
    // with IDOK, the other branch drives DAudioStream.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
        if (auto* view = dynamic_cast<DCodeView*>(&d)) {
            shown = view->m_strText;
            return int(IDOK);
        }
        EXPECT_EQ(d.GetDlgItemText(DAudioStream::kFilePath), CString("old.mp3"));
        d.SetDlgItemText(DAudioStream::kFilePath, "song.mp3");
        d.CheckDlgButton(DAudioStream::kAutostart, 1);
        // View Code opens DCodeView through the hook while the audio dialog stays open.
        Click(d, DAudioStream::kViewCode);
        EXPECT_FALSE(d.IsEnded()) << "the audio dialog stays open";
        d.OnCancel();
        return d.GetResult();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CDialog::SetModalHook(previous);
    // The shown code holds the typed file and the autoplay attribute from the checked box and
    // nothing of the old file, so the preview is built from the dialog's controls.
    EXPECT_NE(shown.Find("song.mp3"), -1) << shown.GetString();
    EXPECT_EQ(shown.Find("old.mp3"), -1);
    EXPECT_NE(shown.Find(" autoplay"), -1); // the typed Auto Start
    EXPECT_EQ(item.m_strThirdName, CString("old.mp3"));
    EXPECT_EQ(item.m_bAutoStart, 0);

    DAudioStream ok;
    ok.m_pItem = &item;
    EXPECT_EQ(RunDialog(ok,
                        [](CDialog& d) {
                            d.SetDlgItemText(DAudioStream::kFilePath, "new.wav");
                            d.CheckDlgButton(DAudioStream::kAutostart, 1);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_strThirdName, CString("new.wav"));
    EXPECT_EQ(item.m_bAutoStart, 1);
}

// Width 0 and 5001 are refused and 5000 accepted, page height 0 is refused, and a header of 5001
// or a non-numeric footer is refused; each refusal shows one message and the run ends IDCANCEL.
TEST(SmallPropertyDialogs, LayoutBothWaysWithRangesOnThePresentBands)
{
    CFillStyle header, footer;
    const struct {
        const char* what;
        bool bands;
        int id;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"width 0", true, DLayout::kGlobalWidth, "0", false},
        {"width 5001", true, DLayout::kGlobalWidth, "5001", false},
        {"width 5000", true, DLayout::kGlobalWidth, "5000", true},
        {"page height 0", true, DLayout::kPageHeight, "0", false},
        {"header 5001", true, DLayout::kHeaderHeight, "5001", false},
        {"footer text", true, DLayout::kFooterHeight, "x", false},
        {"no bands: header not checked", false, DLayout::kPageHeight, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DLayout dlg;
        // With bands the heights are 80 and 60 and both fills are given; without, heights are 0
        // and fills null, which must disable the header height field.
        dlg.m_nHeaderHeight = c.bands ? 80 : 0;
        dlg.m_nFooterHeight = c.bands ? 60 : 0;
        dlg.m_nPageHeight = 700;
        dlg.m_nWidth = 900;
        dlg.m_pHeaderFill = c.bands ? &header : nullptr;
        dlg.m_pFooterFill = c.bands ? &footer : nullptr;
        MessageLog log;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(DLayout::kHeaderHeight)->isEnabled(), c.bands);
            EXPECT_FALSE(d.GetDlgItem(DLayout::kMasterBackground)->isEnabled()) << "no master fill";
            // Only the case's field is changed; the other fields keep their preset values, which
            // lie within range.
            d.SetDlgItemText(c.id, c.typed);
            d.CheckDlgButton(DLayout::kStretch, 1);
            Screenshot(d, "DLayout");
            PressOk(d);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(log.texts.size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_EQ(dlg.m_bStretch, 1);
            // The header height must come back unchanged: 80 with bands, 0 without.
            EXPECT_EQ(dlg.m_nHeaderHeight, c.bands ? 80 : 0);
        }
    }
    // Cancel must drop the typed width and keep 900.
    DLayout cancelled;
    cancelled.m_nWidth = 900;
    cancelled.m_nPageHeight = 700;
    RunDialog(cancelled, [](CDialog& d) {
        d.SetDlgItemText(DLayout::kGlobalWidth, "1000");
        PressCancel(d);
    });
    EXPECT_EQ(cancelled.m_nWidth, 900);
}

} // namespace small_property_dialogs_test
