// The mouse-over colour dialogs of pictures and shapes and the text shadow dialog: values
// both ways, the presets, and Delete.
#include "DialogTestSupport.h"

#include "controls/ColorControl.h"
#include "dialogs/OverColorDialogs.h"

#include <gtest/gtest.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QSlider>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace over_color_dialogs_test {

using namespace dialogtest;

namespace {

// Clicks the control with this id as a user would, so the dialog's own click handler runs. The id
// must name a button.
void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }

// Qt sends activated only for a user's choice, not for setCurrentIndex. Emitting it by hand after
// the index change makes the dialog react as if the entry had been picked with the mouse.
void Choose(CDialog& d, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QSlider* Slider(CDialog& d, int id) { return qobject_cast<QSlider*>(d.GetDlgItem(id)); }
// The colour swatches are reached through dynamic_cast to CColorButton. The other helpers use
// qobject_cast on the plain Qt widget.
COLORREF Swatch(CDialog& d, int id) { return dynamic_cast<CColorButton*>(d.GetDlgItem(id))->GetColor(); }
void SetSwatch(CDialog& d, int id, COLORREF c) { dynamic_cast<CColorButton*>(d.GetDlgItem(id))->SetColor(c); }

} // namespace

// The members set before the run must show in the controls when the dialog opens. After OK, the
// controls must be written back, touched or not.
TEST(ImageOverColor, SlidersHaveTheirRangesAndValuesGoBothWays)
{
    DImageOverColor dlg;
    dlg.m_nHue = -200; // outside the range: the slider keeps it inside
    dlg.m_nBrightness = 40;
    dlg.m_nSaturation = -30;
    // State 1 is expected to show as the "Apply to normal state" entry. Choosing row 0 later must
    // store 0, so the row index is the stored value.
    dlg.m_nState = 1;
    dlg.m_crColorize = 0x00FF00;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            // Ranges are checked per slider id. The id is streamed into each
                            // failure message so a broken slider can be told apart.
                            const struct {
                                int id, minimum, maximum;
                            } ranges[] = {{DImageOverColor::kHue, -180, 180},
                                          {DImageOverColor::kBrightness, -100, 100},
                                          {DImageOverColor::kSaturation, -100, 100}};
                            for (const auto& r : ranges) {
                                EXPECT_EQ(Slider(d, r.id)->minimum(), r.minimum) << r.id;
                                EXPECT_EQ(Slider(d, r.id)->maximum(), r.maximum) << r.id;
                            }
                            EXPECT_EQ(Slider(d, DImageOverColor::kHue)->value(), -180);
                            EXPECT_EQ(Slider(d, DImageOverColor::kBrightness)->value(), 40);
                            EXPECT_EQ(Slider(d, DImageOverColor::kSaturation)->value(), -30);
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DImageOverColor::kState))->currentText(),
                                      QStringLiteral("Apply to normal state"));
                            EXPECT_EQ(Swatch(d, DImageOverColor::kColorize), 0x00FF00u);
                            // Hue and saturation change while brightness is left alone. The check
                            // after OK then shows that an untouched slider still stores its shown
                            // value (40).
                            Slider(d, DImageOverColor::kHue)->setValue(90);
                            Slider(d, DImageOverColor::kSaturation)->setValue(100);
                            Choose(d, DImageOverColor::kState, 0);
                            // An all-ones value is expected to come back unchanged in
                            // m_crColorize, as 0xFFFFFFFFu.
                            SetSwatch(d, DImageOverColor::kColorize, 0xFFFFFFFF);
                            Screenshot(d, "DImageOverColor");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(dlg.m_nHue, 90);
    EXPECT_EQ(dlg.m_nBrightness, 40);
    EXPECT_EQ(dlg.m_nSaturation, 100);
    EXPECT_EQ(dlg.m_nState, 0);
    EXPECT_EQ(dlg.m_crColorize, 0xFFFFFFFFu);
}

// Two separate dialogs are used so the Cancel run cannot leak into the Delete run.
TEST(ImageOverColor, CancelKeepsAndDeleteClearsWithOk)
{
    DImageOverColor cancelled;
    cancelled.m_nHue = 10;
    RunDialog(cancelled, [](CDialog& d) {
        Slider(d, DImageOverColor::kHue)->setValue(50);
        PressCancel(d);
    });
    EXPECT_EQ(cancelled.m_nHue, 10);

    DImageOverColor deleted;
    deleted.m_nHue = 10;
    deleted.m_nBrightness = -20;
    deleted.m_nSaturation = 30;
    deleted.m_crColorize = 0x123456;
    deleted.m_nState = 1;
    // Only Delete is clicked, with no PressOk. Delete alone must end the dialog with IDOK.
    EXPECT_EQ(RunDialog(deleted, [](CDialog& d) { Click(d, DImageOverColor::kDelete); }), IDOK);
    EXPECT_EQ(deleted.m_nHue, 0);
    EXPECT_EQ(deleted.m_nBrightness, 0);
    EXPECT_EQ(deleted.m_nSaturation, 0);
    // Delete zeroes the three sliders and sets the colour to 0xFF808080. It leaves m_nState as it
    // was (1).
    EXPECT_EQ(deleted.m_crColorize, 0xFF808080u);
    EXPECT_EQ(deleted.m_nState, 1);
}

TEST(ShapeOverColor, ValuesBothWaysAndDeleteClearsThem)
{
    DShapeOverColor dlg;
    dlg.m_crLine = 0x0000FF;
    dlg.m_crFill = 0xFFFFFFFF;
    dlg.m_crText = 0x00FF00;
    // Fill 2 is expected as "3D" and border 4 as "3 px", so neither combo's text is simply the
    // stored number. The border list holds 12 entries.
    dlg.m_nFill = 2;
    dlg.m_nBorder = 4;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DShapeOverColor::kFill))->currentText(),
                                      QStringLiteral("3D"));
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DShapeOverColor::kBorder))->currentText(),
                                      QStringLiteral("3 px"));
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DShapeOverColor::kBorder))->count(), 12);
                            EXPECT_EQ(Swatch(d, DShapeOverColor::kLineColor), 0x0000FFu);
                            SetSwatch(d, DShapeOverColor::kFillColor, 0xABCDEF);
                            Choose(d, DShapeOverColor::kFill, 3);
                            Choose(d, DShapeOverColor::kBorder, 1);
                            PressOk(d);
                        }),
              IDOK);
    // The text colour was never touched in the dialog and must keep 0x00FF00.
    EXPECT_EQ(dlg.m_crFill, 0xABCDEFu);
    EXPECT_EQ(dlg.m_crText, 0x00FF00u);
    EXPECT_EQ(dlg.m_nFill, 3);
    EXPECT_EQ(dlg.m_nBorder, 1);

    // The same dlg is run a second time, so it starts from what the first OK stored. Delete must
    // then set all three colours to 0xFFFFFFFF and both combos to 0.
    EXPECT_EQ(RunDialog(dlg, [](CDialog& d) { Click(d, DShapeOverColor::kDelete); }), IDOK);
    EXPECT_EQ(dlg.m_crLine, 0xFFFFFFFFu);
    EXPECT_EQ(dlg.m_crFill, 0xFFFFFFFFu);
    EXPECT_EQ(dlg.m_crText, 0xFFFFFFFFu);
    EXPECT_EQ(dlg.m_nFill, 0);
    EXPECT_EQ(dlg.m_nBorder, 0);
}

// Each preset starts from the same non-preset values: dx -3, dy 9, blur 2, colour 0x123456.
// Choosing the preset must overwrite all of them. The swatch must change before OK, and OK must
// store the preset index with the table's values.
TEST(TextShadow, PresetsSetColourOffsetsAndBlur)
{
    const struct {
        int preset;
        COLORREF color; // COLORREF, red in the low byte
        int dx, dy, blur;
    } cases[] = {
        {1, 0x808080, 5, 5, 5}, // Custom Shadow
        {2, 0x000000, 5, 5, 5}, // Black Shadow
        {3, 0x000000, 0, 0, 5}, // Dark Glow
        {4, 0xFFFFFF, 0, 0, 5}, // White Glow
        {5, 0x0000FF, 0, 0, 5}, // Red Glow (255,0,0)
        {6, 0x00FF00, 0, 0, 5}, // Martian Glow (0,255,0)
        {7, 0xFF0000, 0, 0, 5}, // UV Glow (0,0,255)
    };
    for (const auto& c : cases) {
        // Labels any failure with the preset number, since one loop runs all seven cases.
        SCOPED_TRACE(c.preset);
        DTextShadow dlg;
        dlg.m_nDeltaX = -3;
        dlg.m_nDeltaY = 9;
        dlg.m_nBlur = 2;
        dlg.m_crColor = 0x123456;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                Choose(d, DTextShadow::kPreset, c.preset);
                                EXPECT_EQ(Swatch(d, DTextShadow::kColor), c.color) << "recoloured at once";
                                PressOk(d);
                            }),
                  IDOK);
        EXPECT_EQ(dlg.m_nPreset, c.preset);
        EXPECT_EQ(dlg.m_crColor, c.color);
        EXPECT_EQ(dlg.m_nDeltaX, c.dx);
        EXPECT_EQ(dlg.m_nDeltaY, c.dy);
        EXPECT_EQ(dlg.m_nBlur, c.blur);
    }
}

// Picking No Shadow after White Glow must leave the fields as White Glow set them: offsets 0, blur
// 5, white colour. OK then stores those values with preset 0.
TEST(TextShadow, NoShadowAfterWhiteGlowKeepsTheGlowValues)
{
    DTextShadow dlg;
    // Preset 2 must open on the "Black Shadow" entry. The 7/8/9 values only show that the later
    // choices overwrite them.
    dlg.m_nPreset = 2;
    dlg.m_nDeltaX = 7;
    dlg.m_nDeltaY = 8;
    dlg.m_nBlur = 9;
    dlg.m_crColor = 0x000000;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DTextShadow::kPreset))->currentText(),
                                      QStringLiteral("Black Shadow"));
                            Choose(d, DTextShadow::kPreset, 4); // White Glow
                            Choose(d, DTextShadow::kPreset, 0); // No Shadow
                            EXPECT_EQ(d.GetDlgItemText(DTextShadow::kDeltaX), CString("0"));
                            EXPECT_EQ(d.GetDlgItemText(DTextShadow::kBlur), CString("5"));
                            EXPECT_EQ(Swatch(d, DTextShadow::kColor), 0xFFFFFFu);
                            Screenshot(d, "DTextShadow");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(dlg.m_nPreset, 0);
    EXPECT_EQ(dlg.m_nDeltaX, 0);
    EXPECT_EQ(dlg.m_nDeltaY, 0);
    EXPECT_EQ(dlg.m_nBlur, 5);
    EXPECT_EQ(dlg.m_crColor, 0xFFFFFFu);
}

// Delete must zero both offsets and the blur. It keeps the colour (0x00FFFF) and still ends with
// IDOK.
TEST(TextShadow, DeleteZeroesTheOffsetsAndBlurAndEndsWithOk)
{
    DTextShadow dlg;
    dlg.m_nPreset = 4;
    dlg.m_nDeltaX = 3;
    dlg.m_nDeltaY = -4;
    dlg.m_nBlur = 6;
    dlg.m_crColor = 0x00FFFF;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            d.SetDlgItemText(DTextShadow::kDeltaX, "not a number"); // Delete does not read the fields
                            Click(d, DTextShadow::kDelete);
                        }),
              IDOK);
    EXPECT_EQ(dlg.m_nDeltaX, 0);
    EXPECT_EQ(dlg.m_nDeltaY, 0);
    EXPECT_EQ(dlg.m_nBlur, 0);
    EXPECT_EQ(dlg.m_crColor, 0x00FFFFu);
}

// Each case types one bad value and presses OK. Exactly one message with the given text must
// appear, and the dialog must stay open. IDCANCEL is the run's result when the script leaves the
// dialog unended.
TEST(TextShadow, RefusedValuesKeepTheDialogOpen)
{
    const struct {
        int id;
        const char* typed;
        const char* message;
    } cases[] = {
        {DTextShadow::kBlur, "-1", "Please enter an integer between 0 and 1000."}, // a negative blur is no CSS
        {DTextShadow::kBlur, "1001", "Please enter an integer between 0 and 1000."},
        {DTextShadow::kDeltaX, "abc", "Please enter an integer."},
        {DTextShadow::kDeltaY, "4.5", "Please enter an integer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh log per case, so each case counts only its own messages.
        MessageLog log;
        DTextShadow dlg;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                d.SetDlgItemText(c.id, c.typed);
                                PressOk(d);
                                EXPECT_FALSE(d.IsEnded());
                            }),
                  IDCANCEL);
        // ASSERT, not EXPECT, so that texts[0] is never read from an empty list.
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], CString(c.message));
    }
}

} // namespace over_color_dialogs_test
