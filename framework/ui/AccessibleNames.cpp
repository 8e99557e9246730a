#include "framework/ui/AccessibleNames.h"
#include "framework/ui/EventGuard.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

namespace tessel {

namespace {

// The widgets a user moves to with Tab, whatever they show.
bool IsFocusable(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) != 0 && !qobject_cast<const QLabel*>(&w); }

// Whether w shows a value the user typed or chose, which a caption after it only describes
// (its unit: "[12] px"); a swatch shows none, and its caption after it names it.
bool ShowsAValue(QWidget& w)
{
    return qobject_cast<QLineEdit*>(&w) || qobject_cast<QAbstractSpinBox*>(&w) || qobject_cast<QComboBox*>(&w)
        || qobject_cast<QTextEdit*>(&w) || qobject_cast<QPlainTextEdit*>(&w) || qobject_cast<QAbstractSlider*>(&w)
        || qobject_cast<QAbstractItemView*>(&w);
}

// A unit, a sign or an example written between fields ("px", "x", "+", ".php", "0"): it
// describes what stands by it and names nothing.
bool IsUnitOrSign(const QString& text)
{
    static const QStringList units = {QStringLiteral("px"), QStringLiteral("pt"), QStringLiteral("em"),
                                      QStringLiteral("x"),  QStringLiteral("ms"), QStringLiteral("s"),
                                      QStringLiteral("s."), QStringLiteral("sec")};
    // ("x" between a width and a height; "X" is the name of a coordinate)
    if (units.contains(text) || text.startsWith(QLatin1Char('.')))
        return true;
    for (const QChar c : text)
        if (c.isLetter())
            return false;
    return true; // no letter at all: a number, "%", "+", "?"
}

// The text that names what follows it: a label's, or a radio or check box's whose field
// stands beside it.
QString NamingText(QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w))
        text = NameFromLabel(label->text());
    else if (auto* choice = qobject_cast<QAbstractButton*>(w); choice && choice->isCheckable())
        text = NameFromLabel(choice->text());
    return IsUnitOrSign(text) ? QString() : text;
}

// The last widget an item of a layout shows (a nested layout's last one).
QWidget* LastWidget(QLayoutItem* item)
{
    if (!item)
        return nullptr;
    if (QWidget* w = item->widget())
        return w;
    if (QLayout* inner = item->layout())
        for (int i = inner->count() - 1; i >= 0; --i)
            if (QWidget* w = LastWidget(inner->itemAt(i)))
                return w;
    return nullptr;
}

// The one widget an item of a layout shows (in a nested layout, its only one), or null.
QWidget* SoleWidget(QLayoutItem* item)
{
    if (QWidget* w = item->widget())
        return w;
    QLayout* inner = item->layout();
    QWidget* only = nullptr;
    for (int i = 0; inner && i < inner->count(); ++i) {
        QLayoutItem* part = inner->itemAt(i);
        if (part->spacerItem())
            continue;
        QWidget* w = SoleWidget(part);
        if (!w || only)
            return nullptr;
        only = w;
    }
    return only;
}

// Where target stands: the chain of layouts from the innermost one holding it outwards, each
// with the index of the item that holds it.
bool FindInLayout(QLayout* layout, QObject* target, std::vector<std::pair<QLayout*, int>>& chain)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == target) {
            chain.emplace_back(layout, i);
            return true;
        }
        if (QLayout* inner = item->layout(); inner && FindInLayout(inner, target, chain)) {
            chain.emplace_back(layout, i);
            return true;
        }
    }
    return false;
}

// The label just after w in its own row ("[12] px"), or null.
QLabel* CaptionAfter(QWidget& w)
{
    QWidget* host = w.parentWidget();
    std::vector<std::pair<QLayout*, int>> chain;
    if (!host || !host->layout() || !FindInLayout(host->layout(), &w, chain))
        return nullptr;
    auto* row = qobject_cast<QBoxLayout*>(chain.front().first);
    if (!row || (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft)
        || chain.front().second + 1 >= row->count())
        return nullptr;
    auto* caption = qobject_cast<QLabel*>(row->itemAt(chain.front().second + 1)->widget());
    return caption && !caption->isHidden() && !NameFromLabel(caption->text()).isEmpty() ? caption : nullptr;
}

// The nearest item before index in its row that names (a row's label names every control
// after it: "Width: [mode] [value]"), else a label just above it in its column.
QWidget* NamerBefore(QLayout* layout, int index)
{
    auto names = [](QWidget* w) { return w && !w->isHidden() && !NamingText(w).isEmpty(); };
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        for (int c = column - 1; c >= 0; --c)
            if (QLayoutItem* item = grid->itemAtPosition(row, c); item && names(LastWidget(item)))
                return LastWidget(item);
        if (row > 0)
            if (QLayoutItem* item = grid->itemAtPosition(row - 1, column))
                if (QWidget* above = SoleWidget(item); qobject_cast<QLabel*>(above) && names(above))
                    return above;
        return nullptr;
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        // a field's row label, which Qt ties to it only when the layout made the label
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &row, &role);
        if (role != QFormLayout::FieldRole)
            return nullptr;
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        return item && names(item->widget()) ? item->widget() : nullptr;
    }
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (!box)
        return nullptr;
    if (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft) {
        for (int i = index - 1; i >= 0; --i)
            if (QWidget* w = LastWidget(box->itemAt(i)); names(w))
                return w;
        return nullptr;
    }
    // a column names only by a label just above
    QWidget* above = index > 0 ? LastWidget(box->itemAt(index - 1)) : nullptr;
    return qobject_cast<QLabel*>(above) && names(above) ? above : nullptr;
}

// The label (or choice) that says what w is: the one before it in its row, else just above
// it; for a control with nothing before it, a caption just after it in its row.
QWidget* NamerOf(QWidget& w)
{
    // outwards through the layouts that hold w, then those that hold the widget holding it
    for (QWidget* target = &w; target && !target->isWindow(); target = target->parentWidget()) {
        QWidget* host = target->parentWidget();
        std::vector<std::pair<QLayout*, int>> chain;
        if (!host || !host->layout() || !FindInLayout(host->layout(), target, chain))
            continue;
        // a swatch and its caption, a pair of their own: the caption after it (after a field
        // that shows a value, a caption is its unit, which describes it)
        if (target == &w && !ShowsAValue(w) && chain.front().first->count() == 2 && chain.front().second == 0)
            if (auto* caption = qobject_cast<QLabel*>(chain.front().first->itemAt(1)->widget()))
                if (!NamingText(caption).isEmpty())
                    return caption;
        for (const auto& [layout, index] : chain)
            if (QWidget* namer = NamerBefore(layout, index))
                return namer;
    }
    return nullptr;
}

// A combo box is read by the label tied to it (on Linux Qt gives its current entry as its
// name): where no label shown beside it can be (a row's label names the control before it,
// or a choice names it), one only a screen reader finds is tied to it.
void TieReaderLabel(QWidget& w, const QString& name)
{
    QWidget* parent = w.parentWidget();
    if (!qobject_cast<QComboBox*>(&w) || !parent || name.isEmpty())
        return;
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == &w)
            return;
    auto* label = new QLabel(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    label->setObjectName(QStringLiteral("tessel_reader_label"));
    label->hide();
    label->setBuddy(&w);
}

} // namespace

bool HasOwnName(QWidget& widget)
{
    // (a combo box's name is its current entry, even when one is set: on Linux a screen
    // reader finds its name only in the label tied to it)
    if (qobject_cast<QComboBox*>(&widget)) {
        if (widget.parentWidget())
            for (QLabel* label : widget.parentWidget()->findChildren<QLabel*>())
                if (label->buddy() == &widget)
                    return true;
        return false;
    }
    if (!widget.accessibleName().isEmpty())
        return true;
    // (nor is the title of the frame around it, which Qt gives to every field in it alike)
    const QString name = AccessibleNameOf(widget);
    for (QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(up); group && NameFromLabel(group->title()) == name)
            return false;
    return !name.isEmpty();
}

QString NameFromLabel(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString AccessibleNameOf(QWidget& widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

namespace {

// Names one control of window by its label (see NameControlsByTheirLabels); windowNamed says
// whether the window's one unlabelled field has its name already.
void NameControl(QWidget& window, QWidget& w, bool& windowNamed)
{
    if (HasOwnName(w))
        return;
    // a combo box named in code keeps that name, read from a label tied to it
    if (qobject_cast<QComboBox*>(&w) && !w.accessibleName().isEmpty()) {
        TieReaderLabel(w, w.accessibleName());
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
        // a picture alone: its tooltip says what it does
        if (!button->toolTip().isEmpty())
            button->setAccessibleName(NameFromLabel(button->toolTip()));
        return;
    }
    QWidget* namer = NamerOf(w);
    if (!namer) {
        // The one field no label names is what the window edits (an item's text, a dialog's
        // list): it is named after what the window edits ("Heading Properties" -> "Heading
        // text"), never the window's title alone.
        if (!windowNamed && !window.windowTitle().isEmpty()) {
            QString what = NameFromLabel(window.windowTitle());
            if (what.endsWith(QStringLiteral(" Properties")) && what.size() > 11)
                what.chop(11);
            const bool list = qobject_cast<QAbstractItemView*>(&w) != nullptr;
            const bool choice = qobject_cast<QComboBox*>(&w) != nullptr;
            const QString kind =
                list ? QStringLiteral("list") : (choice ? QStringLiteral("choice") : QStringLiteral("text"));
            if (what.section(QLatin1Char(' '), -1).compare(kind, Qt::CaseInsensitive) == 0)
                what += list ? QStringLiteral(" entries") : QStringLiteral(" content");
            else
                what += QLatin1Char(' ') + kind;
            w.setAccessibleName(what);
            TieReaderLabel(w, what);
            windowNamed = true;
        }
        return;
    }
    // (a label whose text holds an "&" shows it: as a buddy it would become a mnemonic)
    auto* label = qobject_cast<QLabel*>(namer);
    if (label && !label->buddy() && label->parentWidget() == w.parentWidget() && !label->text().contains(u'&'))
        label->setBuddy(&w);
    w.setAccessibleName(NamingText(namer));
    TieReaderLabel(w, NamingText(namer));
    // the unit after a field says what its number counts
    if (QLabel* unit = ShowsAValue(w) ? CaptionAfter(w) : nullptr; unit && w.accessibleDescription().isEmpty())
        w.setAccessibleDescription(NameFromLabel(unit->text()));
}

// A control hidden when its window was named is named when it is first shown (a dialog's
// fields for another choice), by the labels shown with it.
class CNameWhenShown : public QObject {
public:
    static constexpr const char* kName = "tessel_name_when_shown";
    explicit CNameWhenShown(QWidget& window) : QObject(&window), m_window(&window) { setObjectName(kName); }
    // the window's own, if it has one
    static CNameWhenShown* Of(QWidget& window)
    {
        return static_cast<CNameWhenShown*>(
            window.findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        GuardEvent([&] {
            if (event->type() != QEvent::Show || !watched->isWidgetType() || !m_window)
                return;
            QPointer<QWidget> w = static_cast<QWidget*>(watched);
            w->removeEventFilter(this);
            // once the labels shown with it are shown too (a dialog shows a field and its
            // label one after the other)
            GuardedLater(this, [this, w] {
                bool windowNamed = true;
                if (w && m_window && !w->isHidden())
                    NameControl(*m_window, *w, windowNamed);
            });
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void NameControlsByTheirLabels(QWidget& window)
{
    bool windowNamed = false;
    CNameWhenShown* later = CNameWhenShown::Of(window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!IsFocusable(*w))
            continue;
        if (w->isHidden()) {
            if (!later)
                later = new CNameWhenShown(window);
            w->removeEventFilter(later); // named again, watched once
            w->installEventFilter(later);
            continue;
        }
        NameControl(window, *w, windowNamed);
    }
}

} // namespace tessel
