/*
 * Provides a colour button that shows a swatch and caption and, when clicked or pressed with
 * space, opens a modal chooser, writes the chosen colour back and sends NM_CLICK to its dialog.
 * The chooser keeps one current colour as red, green and blue bytes plus hue, saturation and
 * brightness. Each control (decimal edits, spin arrows, sliders, hex edit, web list, hue wheel,
 * brightness bar) writes into that state and then calls the refresh helpers that re-derive the
 * others. A colour with kNoColorBit in its top byte means no colour, and Compose re-applies that
 * bit from the check box whenever the components change. The wheel and the bar share a spectrum
 * base that holds an off-screen image, an XOR marker and a mouse drag that calls back into the
 * dialog.
 */
#include "controls/ColorControl.h"
#include "framework/ui/AccessibleNames.h"

#include "framework/core/ColorConversions.h"
#include "framework/core/Colors.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <cstdlib>

namespace {
// Set by RegisterColorButtonClass and only read back by IsColorButtonClassRegistered; nothing else
// here depends on it.
bool g_registered = false;

// The chooser ORs this onto a colour when the No Color box is checked and masks it off with
// 0x00FFFFFF before a value is drawn or compared as plain RGB.
constexpr COLORREF kNoColorBit = 0xFF000000u;

// Colour ids of the dialog.
enum : int {
    // The edit, spin and slider ids each form a consecutive run for red, green and blue, so the
    // dialog reaches a channel's control as base id plus channel index 0 to 2; a new id must not
    // break those runs.
    IDC_RED = 1001,
    IDC_GREEN = 1002,
    IDC_BLUE = 1003,
    IDC_NOCOLOR = 1013,
    IDC_HEX = 1016,
    IDC_SPIN_RED = 1021,
    IDC_SPIN_GREEN = 1022,
    IDC_SPIN_BLUE = 1023,
    IDC_SLIDER_RED = 1027,
    IDC_SLIDER_GREEN = 1028,
    IDC_SLIDER_BLUE = 1029,
    IDC_WELL = 1041,
    IDC_WEBLIST = 1056,
    IDC_WHEEL = 3000,
    IDC_BAR = 3001,
};

// An unset colour is drawn as white crossed by both diagonals, so no colour cannot be mistaken for
// white.
void PaintSwatch(QPainter& p, QRect r, COLORREF color)
{
    // A rectangle of r.width() x r.height() pixels: the outline is its outer pixels.
    if (tessel::ColorIsUnset(color)) {
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        return;
    }
    p.fillRect(r, tessel::ColorRefToQColor(color));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Up and down arrows beside an edit; up raises the value.
class CSpinButton : public QWidget {
public:
    // The up arrow passes -1 and the down arrow +1 to onDelta, and DChooseColor::Spin raises the
    // channel on a negative delta; auto-repeat makes a held arrow keep stepping.
    CSpinButton(QWidget* parent, std::function<void(int)> onDelta) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int delta : {-1, 1}) {
            auto* b = new QToolButton(this);
            b->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setAutoRepeat(true);
            b->setFixedSize(16, 11);
            tessel::GuardedConnect(b, &QToolButton::clicked, this, [onDelta, delta] { onDelta(delta); });
            layout->addWidget(b);
        }
    }
};
} // namespace

// ---- the web colour table

const std::vector<WebColor>& WebColors()
{
    // Built once on the first call as a function-local static; entries keep the list order, which
    // is also the order of the dialog's web list.
    static const std::vector<WebColor> table = [] {
        static const char* const names[] = {"black",
                                            "dimgray",
                                            "gray",
                                            "darkgray",
                                            "silver",
                                            "lightgray",
                                            "gainsboro",
                                            "white",
                                            "red",
                                            "lime",
                                            "blue",
                                            "aqua",
                                            "yellow",
                                            "fuchsia",
                                            "green",
                                            "maroon",
                                            "navy",
                                            "olive",
                                            "purple",
                                            "teal",
                                            "darkslategray",
                                            "slategray",
                                            "lightslategray",
                                            "snow",
                                            "honeydew",
                                            "mintcream",
                                            "azure",
                                            "aliceblue",
                                            "ghostwhite",
                                            "whitesmoke",
                                            "seashell",
                                            "beige",
                                            "oldlace",
                                            "floralwhite",
                                            "ivory",
                                            "antiquewhite",
                                            "linen",
                                            "lavenderblush",
                                            "mistyrose",
                                            "cornsilk",
                                            "blanchedalmond",
                                            "bisque",
                                            "navajowhite",
                                            "wheat",
                                            "burlywood",
                                            "tan",
                                            "rosybrown",
                                            "sandybrown",
                                            "goldenrod",
                                            "darkgoldenrod",
                                            "peru",
                                            "chocolate",
                                            "saddlebrown",
                                            "sienna",
                                            "brown",
                                            "indianred",
                                            "lightcoral",
                                            "salmon",
                                            "darksalmon",
                                            "lightsalmon",
                                            "crimson",
                                            "firebrick",
                                            "darkred",
                                            "coral",
                                            "tomato",
                                            "orangered",
                                            "darkorange",
                                            "orange",
                                            "gold",
                                            "lightyellow",
                                            "lemonchiffon",
                                            "papayawhip",
                                            "moccasin",
                                            "peachpuff",
                                            "palegoldenrod",
                                            "khaki",
                                            "darkkhaki",
                                            "yellowgreen",
                                            "greenyellow",
                                            "chartreuse",
                                            "lawngreen",
                                            "palegreen",
                                            "lightgreen",
                                            "mediumspringgreen",
                                            "springgreen",
                                            "limegreen",
                                            "mediumseagreen",
                                            "seagreen",
                                            "forestgreen",
                                            "darkgreen",
                                            "olivedrab",
                                            "darkolivegreen",
                                            "darkseagreen",
                                            "darkcyan",
                                            "mediumaquamarine",
                                            "lightseagreen",
                                            "darkcyan",
                                            "aquamarine",
                                            "turquoise",
                                            "lightcyan",
                                            "paleturquoise",
                                            "cadetblue",
                                            "steelblue",
                                            "lightsteelblue",
                                            "powderblue",
                                            "lightblue",
                                            "skyblue",
                                            "lightskyblue",
                                            "deepskyblue",
                                            "dodgerblue",
                                            "cornflowerblue",
                                            "mediumslateblue",
                                            "royalblue",
                                            "mediumblue",
                                            "darkblue",
                                            "midnightblue",
                                            "indigo",
                                            "slateblue",
                                            "darkslateblue",
                                            "mediumslateblue",
                                            "mediumpurple",
                                            "amethyst",
                                            "blueviolet",
                                            "darkviolet",
                                            "darkorchid",
                                            "darkmagenta",
                                            "orchid",
                                            "mediumorchid",
                                            "lavender",
                                            "thistle",
                                            "plum",
                                            "violet"};
        std::vector<WebColor> t;
        for (const char* name : names) {
            // Every name is a CSS colour name but amethyst.
            const QColor c =
                std::strcmp(name, "amethyst") == 0 ? QColor(0x99, 0x66, 0xCC) : QColor::fromString(QLatin1String(name));
            // Entries are built with RGB, red in the low byte, so no table colour carries
            // kNoColorBit. darkcyan and mediumslateblue are listed twice, giving two entries of
            // the same colour.
            t.push_back({name, RGB(c.red(), c.green(), c.blue())});
        }
        return t;
    }();
    return table;
}

// Scans from the end, so when a colour appears more than once the highest index wins, which
// matches OnInitDialog leaving the last match selected. The comparison is exact, so a colour with
// kNoColorBit set, or any RGB not in the table, yields -1, which clears the list selection.
int FindWebColor(COLORREF color)
{
    const auto& t = WebColors();
    for (int i = int(t.size()) - 1; i >= 0; --i)
        if (t[size_t(i)].color == color)
            return i;
    return -1;
}

// ---- the colour button

CColorButton::CColorButton(const QString& caption, bool noColorAllowed, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_bNoColorAllowed(noColorAllowed)
{
    // Strong focus lets Tab and clicks focus the button, which the space key in keyPressEvent and
    // the dotted focus rectangle in paintEvent depend on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    if (!caption.isEmpty())
        setAccessibleName(tessel::NameFromLabel(caption));
}

void CColorButton::SetColor(COLORREF color)
{
    // update only schedules a repaint; Click adds an immediate one.
    m_color = color;
    update();
}

void CColorButton::SetCaption(const QString& caption)
{
    m_caption = caption;
    if (!caption.isEmpty())
        setAccessibleName(tessel::NameFromLabel(caption));
    // Only an enabled button is repainted at once when its caption changes.
    if (isEnabled())
        repaint();
}

// A 20 pixel swatch and a 4 pixel gap, then the caption and 4 spare pixels; a caption 60 pixels
// wide gives 88 by 22.
QSize CColorButton::sizeHint() const { return QSize(24 + fontMetrics().horizontalAdvance(m_caption) + 4, 22); }

void CColorButton::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            QPainter p(this);
            // The swatch is always the 20 by 20 square at the top left, whatever the widget's
            // height.
            PaintSwatch(p, QRect(0, 0, 20, 20), m_color);
            // While pressed, a second outline one pixel inside the frame (pixels 1 to 18) gives a
            // sunken look; an unset colour gets no pressed look.
            if (m_bPressed && !tessel::ColorIsUnset(m_color)) {
                p.setPen(Qt::black);
                p.setBrush(tessel::ColorRefToQColor(m_color));
                p.drawRect(QRect(1, 1, 17, 17));
            }
            p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
            const QRect text(24, 4, width() - 24, fontMetrics().height());
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
            if (hasFocus()) {
                // boundingRect is measured from the baseline with a negative top, so shifting it
                // down by the ascent puts it over the text drawn at y 4; it is then widened by one
                // pixel on each side.
                QRect focus = fontMetrics().boundingRect(m_caption).translated(24, 4 + fontMetrics().ascent());
                p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
                p.drawRect(focus.adjusted(-1, -1, 1, 1));
            }
        },
        tessel::FailureNotice::Later);
}

void CColorButton::Press()
{
    m_bPressed = true;
    // Only the swatch area is repainted, and at once, since pressing changes nothing else.
    repaint(0, 0, 20, 20);
}

void CColorButton::Release()
{
    // The press look is cleared and repainted before Click, so the swatch is not left drawn
    // pressed while the modal chooser runs.
    m_bPressed = false;
    repaint(0, 0, 20, 20);
    Click();
}

void CColorButton::mousePressEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        // Only a left press that is not already in progress starts one; anything else gets
        // QWidget's default handling.
        if (event->button() == Qt::LeftButton && !m_bPressed)
            Press();
        else
            QWidget::mousePressEvent(event);
    });
}

void CColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        // Any mouse release ends a press, with no check of where the pointer is, so the chooser
        // opens even if the button is released outside the widget.
        if (m_bPressed)
            Release();
        else
            QWidget::mouseReleaseEvent(event);
    });
}

void CColorButton::keyPressEvent(QKeyEvent* event)
{
    tessel::GuardEvent([&] {
        // Auto-repeated presses are ignored, so holding space presses once.
        if (event->key() == Qt::Key_Space && !m_bPressed && !event->isAutoRepeat())
            Press();
        else
            QWidget::keyPressEvent(event);
    });
}

void CColorButton::keyReleaseEvent(QKeyEvent* event)
{
    tessel::GuardEvent([&] {
        // Any key release that is not auto-repeated ends the press, not only the space key.
        if (m_bPressed && !event->isAutoRepeat())
            Release();
        else
            QWidget::keyReleaseEvent(event);
    });
}

void CColorButton::focusInEvent(QFocusEvent* event)
{
    tessel::GuardEvent([&] {
        // Gaining or losing focus only changes the dotted focus rectangle, so a scheduled repaint
        // is enough.
        update();
        QWidget::focusInEvent(event);
    });
}

void CColorButton::focusOutEvent(QFocusEvent* event)
{
    tessel::GuardEvent([&] {
        update();
        QWidget::focusOutEvent(event);
    });
}

void CColorButton::Click()
{
    // The chooser works on a copy; on cancel ChooseColorDlg returns 0 without writing, and m_color
    // stays as it was.
    COLORREF color = m_color;
    if (!ChooseColorDlg(color, CString::FromQString(m_caption), m_bNoColorAllowed))
        return;
    SetColor(color);
    repaint();
    // Finds the nearest CDialog ancestor and, if this button is one of its registered controls,
    // sends NM_CLICK under that id. The search stops at the first dialog even if the button is not
    // found there; with no dialog ancestor nothing is sent.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* dialog = dynamic_cast<CDialog*>(w)) {
            for (int id : dialog->ControlIds())
                if (dialog->GetDlgItem(id) == this) {
                    dialog->SendNotify(id, NM_CLICK);
                    break;
                }
            break;
        }
}

void RegisterColorButtonClass() { g_registered = true; }
bool IsColorButtonClassRegistered() { return g_registered; }

CColorButton* CreateColorButton(CDialog* dialog, int id, const char* caption, bool noColorAllowed)
{
    return dialog->AddControl(id, new CColorButton(QString::fromUtf8(caption), noColorAllowed, dialog));
}

void DdxUserData(CDataExchange* pDX, int id, COLORREF& color)
{
    // If the id is not a CColorButton, nothing moves in either direction and color keeps its
    // value.
    auto* button = dynamic_cast<CColorButton*>(pDX->PrepareCtrl(id));
    if (!button)
        return;
    // Saving reads the button's colour into the variable; loading pushes the variable into the
    // button.
    if (pDX->m_bSaveAndValidate)
        color = button->GetColor();
    else
        button->SetColor(color);
}

// ---- spectrum controls

CColorSpectrum::CColorSpectrum(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void CColorSpectrum::SetSize(int width, int height)
{
    // The image is reallocated only on a size change, and a new QImage's pixels are uninitialized,
    // so a Draw must follow; a negative size gives an empty image.
    if (m_buffer.width() != width || m_buffer.height() != height)
        m_buffer = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    resize(width, height);
}

void CColorSpectrum::SetPixel(int x, int y, COLORREF color)
{
    // Points outside the image are silently dropped.
    if (x < 0 || y < 0 || x >= m_buffer.width() || y >= m_buffer.height())
        return;
    // The top byte is cleared before conversion and alpha forced opaque, so a no-colour bit never
    // reaches the image.
    m_buffer.setPixel(x, y, 0xFF000000u | tessel::ColorRefToPixel(color & 0x00FFFFFFu));
}

void CColorSpectrum::Fill(COLORREF color) { m_buffer.fill(tessel::ColorRefToQColor(color)); }

// The base keeps the point as the marker position; the wheel and the bar override this to derive
// their values, and may move the marker.
void CColorSpectrum::PointToValue(int x, int y)
{
    m_x = x;
    m_y = y;
}

void CColorSpectrum::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            QPainter p(this);
            // A disabled spectrum is flat grey with no marker.
            if (!isEnabled()) {
                p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
                return;
            }
            if (m_buffer.isNull())
                return;
            p.drawImage(0, 0, m_buffer);
            // XOR with white inverts the pixels under a 7 by 7 square centred on the marker, so it
            // stays visible over any colour.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(QRect(m_x - 3, m_y - 3, 7, 7), Qt::white);
        },
        tessel::FailureNotice::Later);
}

void CColorSpectrum::mousePressEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        if (event->button() != Qt::LeftButton)
            return;
        m_bDragging = true;
        PointToValue(int(event->position().x()), int(event->position().y()));
        update();
        // m_notify is the dialog's WheelChanged or BarChanged, set in its constructor; it reads
        // the values PointToValue has just stored.
        if (m_notify)
            m_notify();
        setFocus(Qt::MouseFocusReason);
    });
}

void CColorSpectrum::mouseMoveEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        // Qt keeps delivering moves outside the widget while the button is held, so the overrides
        // of PointToValue clamp or project such points.
        if (!m_bDragging)
            return;
        PointToValue(int(event->position().x()), int(event->position().y()));
        update();
        if (m_notify)
            m_notify();
    });
}

void CColorSpectrum::mouseReleaseEvent(QMouseEvent*)
{
    // Any button release ends the drag.
    tessel::GuardEvent([&] { m_bDragging = false; });
}

CColorWheel::CColorWheel(QWidget* parent) : CColorSpectrum(parent) {}

void CColorWheel::Draw(int brightness)
{
    m_nBrightness = brightness;
    const int w = m_buffer.width(), h = m_buffer.height();
    // The radius comes from the width alone; the dialog sizes the wheel 200 by 200.
    m_dRadius = w / 2.0;
    const double r = m_dRadius;
    // The button colour fills the corners outside the circle, which the loop skips.
    Fill(tessel::QColorToColorRef(palette().color(QPalette::Button)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // dy is flipped so that up is positive and the angle runs counter-clockwise from the
            // right.
            const double dx = x - r, dy = r - y;
            double d = std::sqrt(dx * dx + dy * dy);
            // At the centre d becomes 1 to avoid dividing by zero; dx is 0 there, so acos gets 0.
            if (d == 0)
                d = 1;
            if (d >= r)
                continue;
            // With r 100, pixel (150,100) gives hue 0 and saturation 50, (100,50) gives hue 90,
            // and (100,150) lies below the centre, so 90 becomes 270.
            int hue = int(std::acos(dx / d) * 180.0 / M_PI);
            hue = std::clamp(hue, 0, 180);
            if (dy < 0)
                hue = 360 - hue;
            // Saturation grows with distance; the innermost two pixels are drawn fully grey and
            // the outermost two fully saturated.
            double s = d * 100.0 / r;
            if (d <= 2)
                s = 0;
            if (d >= r - 2)
                s = 100;
            // A pixel just below the right-hand axis truncates to hue 0, becomes 360, and % 360
            // folds it back to 0.
            SetPixel(x, y, tessel::HueToRgb(unsigned(hue % 360), unsigned(s), unsigned(brightness)));
        }
}

void CColorWheel::SetSelectionFrom(int hue, int saturation)
{
    m_dRadius = m_buffer.width() / 2.0;
    // Inverse of the mapping in Draw: with r 100, hue 90 and saturation 50 put the marker at
    // (100,50).
    const double s = saturation * m_dRadius / 100.0;
    const double a = hue * M_PI / 180.0;
    m_x = int(m_dRadius + std::cos(a) * s);
    m_y = int(m_dRadius - std::sin(a) * s);
}

void CColorWheel::PointToValue(int x, int y)
{
    // Falls back to half the width if Draw has not yet set the radius.
    const double r = m_dRadius > 0 ? m_dRadius : m_buffer.width() / 2.0;
    const double dx = x - r, dy = r - y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    const double d = dist == 0 ? 1 : dist;
    // The centre itself is given hue 0.
    int hue = dist == 0 ? 0 : std::clamp(int(std::acos(dx / d) * 180.0 / M_PI), 0, 180);
    if (dy < 0)
        hue = 360 - hue;
    m_nHue = hue % 360;
    // Inside the circle the marker follows the pointer and saturation is truncated, distance 50 of
    // 100 giving 50; outside, say (250,100) with r 100, saturation is 100 and the marker is moved
    // onto the rim at (200,100).
    if (dist <= r) {
        m_x = x;
        m_y = y;
        m_nSaturation = int(dist * 100.0 / r);
    } else {
        m_nSaturation = 100;
        SetSelectionFrom(m_nHue, 100);
    }
}

CBrightnessBar::CBrightnessBar(QWidget* parent) : CColorSpectrum(parent) {}

void CBrightnessBar::Draw(int hue, int saturation)
{
    const int w = m_buffer.width(), h = m_buffer.height();
    // An empty image would make the per-row division divide by zero.
    if (h <= 0)
        return;
    for (int y = 0; y <= h; ++y) {
        // The top row is full brightness and rows darken downward: with h 200, row 50 is 75. Row h
        // lies past the image and SetPixel drops it.
        const COLORREF c = tessel::HueToRgb(unsigned(hue % 360), unsigned(saturation), unsigned(100 - y * 100 / h));
        for (int x = 0; x < w; ++x)
            SetPixel(x, y, c);
    }
}

void CBrightnessBar::SetSelectionFrom(int brightness)
{
    m_nBrightness = brightness;
    const int h = m_buffer.height();
    m_x = m_buffer.width() / 2;
    // Inverse of Draw: brightness 75 with h 200 puts the marker at y 50.
    m_y = std::clamp((100 - brightness) * h / 100, 0, h);
}

void CBrightnessBar::PointToValue(int x, int y)
{
    // At least 1 so the division below cannot be by zero; x is unused and the marker stays
    // centred.
    const int h = std::max(m_buffer.height(), 1);
    m_x = m_buffer.width() / 2;
    m_y = std::clamp(y, 0, h);
    (void)x;
    // With h 200, a drag to y 250 clamps to 200 and gives 0; y -10 clamps to 0 and gives 100.
    m_nBrightness = 100 - m_y * 100 / h;
}

// ---- the well

CColorWell::CColorWell(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 60); }

void CColorWell::SetNewColor(COLORREF color)
{
    m_newColor = color;
    // Repainting at once lets the well follow a drag on the wheel or bar; SetColors does not
    // repaint.
    repaint();
}

void CColorWell::SetColors(COLORREF newColor, COLORREF oldColor)
{
    m_newColor = newColor;
    m_oldColor = oldColor;
}

void CColorWell::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            QPainter p(this);
            // The top quarter shows the colour the dialog opened with and the rest the current
            // one; height 100 gives 0 to 25 and 25 to 100.
            const int quarter = height() / 4;
            PaintSwatch(p, QRect(0, 0, width(), quarter), m_oldColor);
            PaintSwatch(p, QRect(0, quarter, width(), height() - quarter), m_newColor);
        },
        tessel::FailureNotice::Later);
}

// ---- the dialog

DChooseColor::DChooseColor(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Color"));
    auto* spectrum = new QWidget(this);
    spectrum->setFixedSize(300, 250);
    m_pWheel = new CColorWheel(spectrum);
    m_pWheel->setGeometry(32, 32, 200, 200);
    // The image size must match the geometry, since the wheel's radius and the bar's brightness
    // mapping are computed from the image, not the widget.
    m_pWheel->SetSize(200, 200);
    m_pBar = new CBrightnessBar(spectrum);
    m_pBar->setGeometry(258, 32, 20, 200);
    m_pBar->SetSize(20, 200);
    AddControl(IDC_WHEEL, m_pWheel);
    AddControl(IDC_BAR, m_pBar);

    auto* grid = new QGridLayout;
    static const char* const names[] = {"Red:", "Green:", "Blue:"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(names[i]), this), i, 0);
        QLineEdit* edit = CreateEdit(IDC_RED + i);
        // Three digits hold 0 to 255.
        edit->setMaxLength(3);
        edit->setFixedWidth(48);
        grid->addWidget(edit, i, 1);
        auto* spin = new CSpinButton(this, [this, i](int delta) { Spin(i, delta); });
        AddControl(IDC_SPIN_RED + i, spin);
        grid->addWidget(spin, i, 2);
        QSlider* slider = CreateSlider(IDC_SLIDER_RED + i);
        slider->setRange(0, 255);
        grid->addWidget(slider, i, 3);
        OnNotify(IDC_RED + i, EN_CHANGE, [this, i] { ComponentEdited(i); });
        OnNotify(IDC_SLIDER_RED + i, SLN_POSCHANGE, [this, i] { SliderMoved(i); });
    }
    grid->addWidget(new QLabel(QStringLiteral("Hex:"), this), 3, 0);
    QLineEdit* hex = CreateEdit(IDC_HEX);
    // Six hex digits, RRGGBB.
    hex->setMaxLength(6);
    hex->setFixedWidth(72);
    grid->addWidget(hex, 3, 1, 1, 2);
    grid->addWidget(CreateCheck(IDC_NOCOLOR, "No Color"), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Web Colors:"), this), 4, 0, 1, 2);
    m_pWebList = CreateCombo(IDC_WEBLIST);
    m_pWebList->setMaxVisibleItems(20);
    grid->addWidget(m_pWebList, 4, 2, 1, 2);
    m_pWell = AddControl(IDC_WELL, new CColorWell(this));
    OnNotify(IDC_HEX, EN_CHANGE, [this] { HexEdited(); });
    OnNotify(IDC_HEX, EN_KILLFOCUS, [this] {
        HexText();
        // The list is left alone while a hex number is typed; once the entry is done it
        // names the colour entered (or none), never the one before.
        WebSelection();
    });
    OnNotify(IDC_WEBLIST, CBN_SELCHANGE, [this] { WebChosen(); });
    OnNotify(IDC_NOCOLOR, BN_CLICKED, [this] { NoColorClicked(); });
    // Each mouse press or drag step on the wheel or bar reaches the dialog through these
    // callbacks.
    m_pWheel->m_notify = [this] { WheelChanged(); };
    m_pBar->m_notify = [this] { BarChanged(); };

    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    right->addWidget(m_pWell, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CreateButton(IDOK, "OK", true));
    buttons->addWidget(CreateButton(IDCANCEL, "Cancel"));
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(spectrum);
    layout->addLayout(right);
}

void DChooseColor::Split()
{
    // The top byte, including any no-colour bit, is ignored.
    m_red = GetRValue(m_currentColor);
    m_green = GetGValue(m_currentColor);
    m_blue = GetBValue(m_currentColor);
}

void DChooseColor::Compose()
{
    // The no-colour bit is re-applied from the check box, not kept from the previous colour.
    // WebSelection reads m_currentColor, so each handler that changes components calls Compose
    // before it.
    m_currentColor = RGB(m_red, m_green, m_blue) | (m_bNoColor ? kNoColorBit : 0);
    m_pWell->SetNewColor(m_currentColor);
}

void DChooseColor::DecimalTexts()
{
    // ComponentEdited, HexEdited and SliderMoved act only when their control has focus, so any
    // change notices caused by these writes into other controls are ignored.
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_RED + i, CString::Formatted("%d", Component(i)));
}

void DChooseColor::SliderPositions()
{
    for (int i = 0; i < 3; ++i)
        if (auto* s = static_cast<QSlider*>(GetDlgItem(IDC_SLIDER_RED + i))) {
            s->setValue(Component(i));
            s->repaint();
        }
}

// Red first: red 255, green 128, blue 0 gives FF8000.
void DChooseColor::HexText() { SetDlgItemText(IDC_HEX, CString::Formatted("%02X%02X%02X", m_red, m_green, m_blue)); }

// The wheel and bar take hue in degrees and saturation and brightness on a 0 to 100 scale.
void DChooseColor::Hsv() { tessel::RgbToHsv(m_red, m_green, m_blue, m_nHue, m_nSaturation, m_nBrightness); }

void DChooseColor::WheelAndBar()
{
    // The bar is redrawn because its ramp depends on hue and saturation; the wheel keeps its
    // full-brightness image.
    m_pBar->Draw(m_nHue, m_nSaturation);
    m_pBar->SetSelectionFrom(m_nBrightness);
    m_pWheel->m_nHue = m_nHue;
    m_pWheel->m_nSaturation = m_nSaturation;
    m_pWheel->SetSelectionFrom(m_nHue, m_nSaturation);
    m_pWheel->setEnabled(!m_bNoColor);
    m_pBar->setEnabled(!m_bNoColor);
    m_pWheel->repaint();
    m_pBar->repaint();
}

void DChooseColor::WebSelection()
{
    // Blocking the combo's signals keeps this index change from coming back through WebChosen as a
    // user's choice.
    const QSignalBlocker block(m_pWebList);
    m_pWebList->setCurrentIndex(FindWebColor(m_currentColor));
}

void DChooseColor::SetColor(COLORREF color)
{
    // Compose runs last and rebuilds m_currentColor from the components and m_bNoColor, so the
    // argument's top byte is replaced by the check box state.
    m_currentColor = color;
    Split();
    DecimalTexts();
    HexText();
    SliderPositions();
    Hsv();
    WheelAndBar();
    Compose();
}

void DChooseColor::EnableColorControls()
{
    // In no-colour mode only the check box and the OK and Cancel buttons stay usable.
    const bool on = !m_bNoColor;
    m_pWheel->setEnabled(on);
    m_pBar->setEnabled(on);
    for (int id : {IDC_WEBLIST, IDC_SLIDER_RED, IDC_SLIDER_GREEN, IDC_SLIDER_BLUE, IDC_SPIN_RED, IDC_SPIN_GREEN,
                   IDC_SPIN_BLUE, IDC_RED, IDC_GREEN, IDC_BLUE, IDC_HEX})
        EnableDlgItem(id, on);
}

BOOL DChooseColor::OnInitDialog()
{
    // The caption is set before the base initialisation.
    setWindowTitle(m_strCaption.ToQString());
    CDialog::OnInitDialog();
    // An unset initial colour starts the dialog in no-colour mode.
    if (tessel::ColorIsUnset(m_initialColor))
        m_bNoColor = TRUE;
    m_pWell->SetColors(m_initialColor, m_initialColor);
    Split();
    Hsv();
    // Draw at full brightness once here; later refreshes reposition the wheel's marker but do not
    // redraw it.
    m_pWheel->Draw(100); // the wheel always shows full brightness
    DecimalTexts();
    SliderPositions();
    WheelAndBar();
    HexText();
    if (m_bNoColorAllowed)
        EnableDlgItem(IDC_NOCOLOR, TRUE);
    else {
        EnableDlgItem(IDC_NOCOLOR, FALSE);
        // Without the option, the current colour loses its top byte.
        m_currentColor &= 0x00FFFFFFu;
    }
    CheckDlgButton(IDC_NOCOLOR, m_bNoColor ? 1 : 0);
    EnableColorControls();

    // The web colours with their swatches; every entry equal to the initial colour is
    // selected as it is added, so the last one stays selected.
    const QSignalBlocker block(m_pWebList);
    m_pWebList->clear();
    m_pWebList->setIconSize(QSize(16, 12));
    for (const WebColor& w : WebColors()) {
        QPixmap swatch(16, 12);
        QPainter p(&swatch);
        p.fillRect(swatch.rect(), tessel::ColorRefToQColor(w.color));
        p.setPen(Qt::black);
        p.drawRect(0, 0, 15, 11);
        p.end();
        // The item data holds the colour that WebChosen reads back.
        m_pWebList->addItem(QIcon(swatch), QString::fromLatin1(w.name), QVariant::fromValue(uint(w.color)));
        if (w.color == m_initialColor)
            m_pWebList->setCurrentIndex(m_pWebList->count() - 1);
    }
    // QComboBox selects the first item added to an empty list, so without this a colour outside
    // the table would show as the first entry.
    if (FindWebColor(m_initialColor) < 0)
        m_pWebList->setCurrentIndex(-1);
    return TRUE;
}

void DChooseColor::OnOK()
{
    // Compose before closing so m_currentColor matches the components and the check box when
    // ChooseColorDlg reads it.
    Compose();
    EndDialog(IDOK);
}

void DChooseColor::ComponentEdited(int index)
{
    QWidget* edit = GetDlgItem(IDC_RED + index);
    if (!edit || !edit->hasFocus())
        return;
    // Input is cut to 32 characters before atoi; text that is not a number gives 0.
    const CString text = GetDlgItemText(IDC_RED + index).Left(32);
    const int value = std::atoi(text);
    // An unchanged value skips the whole refresh.
    if (value == Component(index))
        return;
    // Out-of-range input is clamped, so typing 300 stores 255 while the edit still shows 300.
    Component(index) = BYTE(std::clamp(value, 0, 255));
    if (auto* s = static_cast<QSlider*>(GetDlgItem(IDC_SLIDER_RED + index)))
        s->setValue(Component(index));
    Compose();
    Hsv();
    WheelAndBar();
    WebSelection();
}

void DChooseColor::HexEdited()
{
    QWidget* edit = GetDlgItem(IDC_HEX);
    if (!edit || !edit->hasFocus())
        return;
    // strtoul stops at the first non-hex character; text with no hex digits gives 0.
    const unsigned long v = std::strtoul(GetDlgItemText(IDC_HEX), nullptr, 16);
    // RRGGBB as typed, turned into red-low order.
    m_currentColor = RGB(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    Split();
    DecimalTexts();
    SliderPositions();
    Hsv();
    WheelAndBar();
    Compose();
}

void DChooseColor::Spin(int index, int delta)
{
    BYTE& c = Component(index);
    // BYTE promotes to int, so at 0 the decrement yields -1 and max keeps 0; at 255 the increment
    // yields 256 and min keeps 255.
    if (delta > 0)
        c = BYTE(std::max(0, c - 1));
    else
        c = BYTE(std::min(255, c + 1));
    SetDlgItemText(IDC_RED + index, CString::Formatted("%d", c));
    if (auto* s = static_cast<QSlider*>(GetDlgItem(IDC_SLIDER_RED + index)))
        s->setValue(c);
    Compose();
    Hsv();
    WheelAndBar();
    HexText();
    WebSelection();
}

void DChooseColor::SliderMoved(int index)
{
    auto* s = static_cast<QSlider*>(GetDlgItem(IDC_SLIDER_RED + index));
    // Only a slider the user is moving counts; positions set by SliderPositions arrive without
    // focus.
    if (!s || !s->hasFocus())
        return;
    // The slider's range is 0 to 255, so no clamp is needed.
    Component(index) = BYTE(s->value());
    DecimalTexts();
    HexText();
    Hsv();
    WheelAndBar();
    Compose();
    WebSelection();
}

void DChooseColor::WheelChanged()
{
    // Drag steps that land on the same hue and saturation change nothing.
    if (m_pWheel->m_nHue == m_nHue && m_pWheel->m_nSaturation == m_nSaturation)
        return;
    m_nHue = m_pWheel->m_nHue;
    m_nSaturation = m_pWheel->m_nSaturation;
    // Brightness 0 gives black for any hue, so a pick on the wheel lifts it to full brightness.
    if (m_nBrightness == 0)
        m_nBrightness = 100;
    // Hsv is not called, so hue and saturation stay as picked rather than being re-derived from
    // the rounded RGB bytes; Compose then re-applies the no-colour bit.
    m_currentColor = tessel::HueToRgb(unsigned(m_nHue), unsigned(m_nSaturation), unsigned(m_nBrightness)) & 0x00FFFFFFu;
    Split();
    DecimalTexts();
    HexText();
    WebSelection();
    SliderPositions();
    Compose();
    // The wheel already placed its own marker; only the bar needs its ramp for the new hue and
    // saturation.
    m_pBar->Draw(m_nHue, m_nSaturation);
    m_pBar->SetSelectionFrom(m_nBrightness);
    m_pBar->repaint();
}

void DChooseColor::BarChanged()
{
    if (m_pBar->m_nBrightness == m_nBrightness)
        return;
    m_nBrightness = m_pBar->m_nBrightness;
    // Hue and saturation are unchanged, so the bar's ramp stays as drawn.
    m_currentColor = tessel::HueToRgb(unsigned(m_nHue), unsigned(m_nSaturation), unsigned(m_nBrightness)) & 0x00FFFFFFu;
    Split();
    DecimalTexts();
    WebSelection();
    HexText();
    SliderPositions();
    Compose();
}

void DChooseColor::WebChosen()
{
    const int index = m_pWebList->currentIndex();
    // Index -1 means no entry is selected.
    if (index < 0)
        return;
    SetColor(COLORREF(m_pWebList->itemData(index).toUInt()));
}

void DChooseColor::NoColorClicked()
{
    m_bNoColor = IsDlgButtonChecked(IDC_NOCOLOR) ? TRUE : FALSE;
    // m_bNoColor is updated before SetColor, because Compose inside it rebuilds the top byte from
    // that flag.
    SetColor(m_bNoColor ? (m_currentColor | kNoColorBit) : (m_currentColor & 0x00FFFFFFu));
    EnableColorControls();
}

int ChooseColorDlg(COLORREF& color, const CString& caption, BOOL noColorAllowed)
{
    // Both the initial and the current colour start as the argument; the initial one decides
    // no-colour mode and the list selection.
    DChooseColor dlg;
    dlg.m_initialColor = color;
    dlg.m_currentColor = color;
    dlg.m_strCaption = caption;
    dlg.m_bNoColorAllowed = noColorAllowed;
    if (dlg.DoModal() != IDOK)
        return 0;
    // Written only on OK; the result carries kNoColorBit when no colour was chosen.
    color = dlg.m_currentColor;
    return 1;
}
