#include "framework/ui/AccessibleNames.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <limits>
#include <vector>

namespace tessel {

namespace {

// The widgets a user moves to with Tab, whatever they show.
bool IsFocusable(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) != 0 && !qobject_cast<const QLabel*>(&w); }

struct Placed {
    QWidget* label; // a label, or a radio or check box whose text names the field after it
    QRect box;      // in the window's coordinates
    bool besideOnly;
};

QString TextOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return QString();
}

// The nearest label left of box in its row, else the nearest just above it.
QWidget* LabelFor(const QRect& box, const std::vector<Placed>& labels)
{
    QWidget* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const Placed& p : labels) {
        const int middle = p.box.center().y();
        const bool sameRow = (middle >= box.top() && middle <= box.bottom())
            || (box.center().y() >= p.box.top() && box.center().y() <= p.box.bottom());
        const int gap = box.left() - p.box.right();
        if (sameRow && gap >= -2 && gap < bestGap) {
            best = p.label;
            bestGap = gap;
        }
    }
    if (best)
        return best;
    for (const Placed& p : labels) {
        if (p.besideOnly)
            continue;
        const int gap = box.top() - p.box.bottom();
        const bool over = p.box.left() < box.right() && p.box.right() > box.left();
        if (over && gap >= -2 && gap <= 30 && gap < bestGap) {
            best = p.label;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace

bool HasOwnName(QWidget& widget)
{
    if (!widget.accessibleName().isEmpty())
        return true;
    // (a combo box's name is its current entry when the label gives none: not its own)
    if (qobject_cast<QComboBox*>(&widget))
        for (QLabel* label : widget.parentWidget() ? widget.parentWidget()->findChildren<QLabel*>() : QList<QLabel*>())
            if (label->buddy() == &widget)
                return true;
    return !qobject_cast<QComboBox*>(&widget) && !AccessibleNameOf(widget).isEmpty();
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

void NameControlsByTheirLabels(QWidget& window)
{
    // laid out, so that rows and columns can be read from where the controls stand
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    if (window.layout())
        window.layout()->activate();
    for (QWidget* w : all)
        if (w->layout())
            w->layout()->activate();
    std::vector<Placed> labels;
    for (QWidget* w : all) {
        auto* label = qobject_cast<QLabel*>(w);
        auto* choice = qobject_cast<QAbstractButton*>(w);
        const bool isChoice = choice && choice->isCheckable();
        if ((!label && !isChoice) || (label && label->buddy()) || NameFromLabel(TextOf(w)).isEmpty()
            || !w->isVisibleTo(&window))
            continue;
        labels.push_back({w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), isChoice});
    }
    bool unlabelledNamed = false;
    for (QWidget* w : all) {
        if (!IsFocusable(*w) || !w->isVisibleTo(&window) || HasOwnName(*w))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // a picture alone: its tooltip says what it does
            if (!button->toolTip().isEmpty())
                button->setAccessibleName(NameFromLabel(button->toolTip()));
            continue;
        }
        QWidget* found = LabelFor(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), labels);
        if (!found) {
            // The one field no label names is what the window edits (an item's text, a
            // dialog's list): it is named after the window ("Text Properties" -> "Text").
            if (!unlabelledNamed && !window.windowTitle().isEmpty()) {
                QString title = NameFromLabel(window.windowTitle());
                if (title.endsWith(QStringLiteral(" Properties")) && title.size() > 11)
                    title.chop(11);
                w->setAccessibleName(title);
                unlabelledNamed = true;
            }
            continue;
        }
        // (a label whose text holds an "&" shows it: as a buddy it would become a mnemonic)
        auto* label = qobject_cast<QLabel*>(found);
        if (label && !label->buddy() && label->parentWidget() == w->parentWidget() && !label->text().contains(u'&'))
            label->setBuddy(w);
        w->setAccessibleName(NameFromLabel(TextOf(found)));
    }
}

} // namespace tessel
