/*
 * Builds the hue, brightness/contrast/midtones, saturation and make-transparent dialogs from
 * control tables, with DAdjustBase holding the slider logic they share. Each subclass constructor
 * builds its controls and binds every slider to an int member; OnInitDialog then sets the slider
 * ranges. A slider move copies the position into its member, rewrites every value label and
 * restarts a per-dialog timer. When the timer fires, SendPreview passes the current values to the
 * preview callback through Send. OK sends any preview still waiting before closing, and Cancel
 * drops it.
 */
#include "dialogs/AdjustDialogs.h"

#include "controls/ColorControl.h"
#include "framework/ui/Translation.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QSlider>

#include <cstdint>

namespace {
const DlgControl kHueControls[] = {
    {DHue::kHue, DlgKind::Custom, nullptr, nullptr, 0},
    {DHue::kHueValue, DlgKind::Static, "0", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kBrightnessContrastControls[] = {
    {IDC_STATIC, DlgKind::Static, "Brightness", nullptr, 0},
    {DBrightnessContrast::kBrightness, DlgKind::Custom, nullptr, nullptr, kDlgBeside},
    {DBrightnessContrast::kBrightnessValue, DlgKind::Static, "0", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Contrast", nullptr, 0},
    {DBrightnessContrast::kContrast, DlgKind::Custom, nullptr, nullptr, kDlgBeside},
    {DBrightnessContrast::kContrastValue, DlgKind::Static, "0", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Midtones", nullptr, 0},
    {DBrightnessContrast::kMidtones, DlgKind::Custom, nullptr, nullptr, kDlgBeside},
    {DBrightnessContrast::kMidtonesValue, DlgKind::Static, "0", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kSaturationControls[] = {
    {DSaturation::kSaturation, DlgKind::Custom, nullptr, nullptr, 0},
    {DSaturation::kSaturationValue, DlgKind::Static, "0", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The "%d" and "0" label texts are only placeholders until WriteLabels replaces them in
// OnInitDialog.
const DlgControl kMakeTransparentControls[] = {
    {DMakeTransparent::kBackgroundColor, DlgKind::Button, "Background Color", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Threshold", nullptr, 0},
    {DMakeTransparent::kThreshold, DlgKind::Custom, nullptr, nullptr, kDlgBeside},
    {DMakeTransparent::kThresholdValue, DlgKind::Static, "%d", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Passed to BuildDialog as the maker of controls, so every Custom entry in these tables becomes a
// horizontal slider.
QWidget* MakeSlider(CDialog& dlg, const DlgControl&)
{
    auto* slider = new QSlider(Qt::Horizontal, &dlg);
    slider->setMinimumWidth(220);
    return slider;
}

// Null when the id has no control or its control is not a QSlider, so callers check the result.
QSlider* Slider(CDialog& dlg, int id) { return qobject_cast<QSlider*>(dlg.GetDlgItem(id)); }
} // namespace

const DlgTemplate kHueTemplate{220, "Hue", true, kHueControls};
const DlgTemplate kBrightnessContrastTemplate{157, "Brightness/Contrast", true, kBrightnessContrastControls};
const DlgTemplate kSaturationTemplate{170, "Saturation", true, kSaturationControls};
const DlgTemplate kMakeTransparentTemplate{221, "Make Transparent", true, kMakeTransparentControls};

// ---- DAdjustBase

DAdjustBase::DAdjustBase(QWidget* parent) : CDialog(parent) {}

UINT DAdjustBase::PreviewTimerId() const
{
    // the dialog object's identity, folded into a timer id
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    // XOR folds the high 32 bits into the low ones, and the low bit set keeps the id nonzero; e.g.
    // address 0x100000010 gives 0x10 ^ 0x1 = 0x11, which stays 0x11.
    return UINT(address ^ (address >> 32)) | 1u;
}

void DAdjustBase::Bind(const SliderBinding& binding)
{
    m_bindings.push_back(binding);
    // The handler captures a copy of the binding, so later growth of m_bindings cannot leave it
    // pointing at moved storage; the bound member must live as long as the dialog.
    OnNotify(binding.sliderId, SLN_POSCHANGE, [this, binding] { OnSliderChanged(binding); });
}

BOOL DAdjustBase::OnInitDialog()
{
    m_bInitialising = true;
    CDialog::OnInitDialog();
    for (const SliderBinding& b : m_bindings) {
        if (QSlider* slider = Slider(*this, b.sliderId)) {
            // Every range bound in this file contains 0, so each slider starts at 0; signals from
            // these calls hit the m_bInitialising guard.
            slider->setValue(0);
            slider->setRange(b.minimum, b.maximum);
        }
    }
    m_bInitialising = false;
    // at the bottom right of the desktop, where it hides the least of the page
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        const QRect desktop = screen->geometry();
        // E.g. a 1920x1080 screen and a 300x200 dialog put it at (1590, 820).
        move(desktop.width() - width() - 30, desktop.height() - height() - 60);
    }
    return TRUE;
}

void DAdjustBase::WriteLabels()
{
    // Every label is rewritten, not only the moved one; a hue of -45 shows as "-45" plus the
    // degree sign.
    for (const SliderBinding& b : m_bindings)
        SetDlgItemText(b.labelId, CString::Formatted("%d%s", *b.member, b.suffix));
}

void DAdjustBase::OnSliderChanged(const SliderBinding& binding)
{
    // positions set by the dialog itself are no change of the user's
    if (m_bInitialising)
        return;
    QSlider* slider = Slider(*this, binding.sliderId);
    // An unchanged position neither restarts the timer nor rewrites labels.
    if (!slider || slider->value() == *binding.member)
        return;
    *binding.member = slider->value();
    // Killing and restarting the timer means a continuous drag sends one preview, kPreviewDelayMs
    // after the last move.
    KillTimer(PreviewTimerId());
    WriteLabels();
    SetTimer(PreviewTimerId(), kPreviewDelayMs);
}

bool DAdjustBase::IsPreviewPending() { return Timers().IsRunning(PreviewTimerId()); }

void DAdjustBase::OnTimer(UINT id)
{
    // Other timer ids go straight on to the base handler.
    if (id == PreviewTimerId()) {
        KillTimer(id);
        SendPreview();
    }
    CDialog::OnTimer(id);
}

void DAdjustBase::OnOK()
{
    // the picture kept is the one the sliders show
    if (IsPreviewPending()) {
        // Without this, the last slider moves would never reach the picture, because the timer
        // dies with the dialog.
        KillTimer(PreviewTimerId());
        SendPreview();
    }
    CDialog::OnOK();
}

void DAdjustBase::OnCancel()
{
    // Stops a waiting preview from firing after the dialog is cancelled.
    KillTimer(PreviewTimerId());
    CDialog::OnCancel();
}

void DAdjustBase::Send(int kind, const int* values)
{
    if (m_preview)
        m_preview(kind, values);
}

// ---- the four dialogs

DHue::DHue(QWidget* parent) : DAdjustBase(parent)
{
    BuildDialog(*this, kHueTemplate, MakeSlider);
    // Binding happens in the constructor because OnInitDialog reads m_bindings to set the ranges.
    Bind({kHue, kHueValue, &m_nHue, -180, 180, "\xC2\xB0"}); // a degree sign after the number
}

BOOL DHue::OnInitDialog()
{
    // Reset before the base init so that each opening starts at 0 and the label shows it.
    m_nHue = 0;
    DAdjustBase::OnInitDialog();
    WriteLabels();
    return TRUE;
}

DBrightnessContrast::DBrightnessContrast(QWidget* parent) : DAdjustBase(parent)
{
    BuildDialog(*this, kBrightnessContrastTemplate, MakeSlider);
    Bind({kBrightness, kBrightnessValue, &m_tone.brightness, -100, 100, ""});
    Bind({kContrast, kContrastValue, &m_tone.contrast, -100, 100, ""});
    Bind({kMidtones, kMidtonesValue, &m_tone.midtones, -100, 100, ""});
}

BOOL DBrightnessContrast::OnInitDialog()
{
    m_tone.brightness = m_tone.contrast = 0; // midtones stay as constructed
    DAdjustBase::OnInitDialog();
    // m_bInitialising is already false here, so the slider's signals are blocked while it moves to
    // the caller's midtones value; otherwise the move would count as the user's and start the
    // timer.
    if (QSlider* midtones = Slider(*this, kMidtones); midtones && m_tone.midtones != 0) {
        const QSignalBlocker quiet(midtones);
        midtones->setValue(m_tone.midtones);
    }
    WriteLabels();
    return TRUE;
}

void DBrightnessContrast::SendPreview()
{
    // The receiver gets brightness, contrast, midtones in that order.
    const int values[3] = {m_tone.brightness, m_tone.contrast, m_tone.midtones};
    Send(ADJUST_TONE, values);
}

DSaturation::DSaturation(QWidget* parent) : DAdjustBase(parent)
{
    BuildDialog(*this, kSaturationTemplate, MakeSlider);
    Bind({kSaturation, kSaturationValue, &m_nSaturation, -100, 100, ""});
}

BOOL DSaturation::OnInitDialog()
{
    m_nSaturation = 0;
    DAdjustBase::OnInitDialog();
    WriteLabels();
    return TRUE;
}

DMakeTransparent::DMakeTransparent(QWidget* parent) : DAdjustBase(parent)
{
    BuildDialog(*this, kMakeTransparentTemplate, MakeSlider);
    // m_key is not reset on opening, so the caller's colour and threshold are kept.
    Bind({kThreshold, kThresholdValue, &m_key.threshold, 0, 255, ""});
    OnNotify(kBackgroundColor, BN_CLICKED, [this] { OnBackgroundColor(); });
}

BOOL DMakeTransparent::OnInitDialog()
{
    DAdjustBase::OnInitDialog();
    if (QSlider* slider = Slider(*this, kThreshold); slider && m_key.threshold != 0) {
        const QSignalBlocker quiet(slider);
        slider->setValue(m_key.threshold);
    }
    WriteLabels();
    // the picture shows the initial key as soon as the dialog is open
    SendPreview();
    return TRUE;
}

void DMakeTransparent::SendPreview()
{
    // The COLORREF travels as an int alongside the threshold.
    const int values[2] = {int(m_key.colour), m_key.threshold};
    Send(ADJUST_TRANSPARENCY, values);
}

void DMakeTransparent::OnBackgroundColor()
{
    COLORREF colour = m_key.colour;
    // A cancelled colour dialog leaves the key and the picture unchanged.
    if (!ChooseColorDlg(colour, UiTranslate("Background Color"), FALSE))
        return;
    m_key.colour = colour;
    SendPreview(); // at once, without the timer
}
