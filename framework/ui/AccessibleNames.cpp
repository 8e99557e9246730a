#include "framework/ui/AccessibleNames.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

namespace tessel {

namespace {

// The widgets a user moves to with Tab, whatever they show.
bool IsFocusable(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) != 0 && !qobject_cast<const QLabel*>(&w); }

// The text that names what follows it: a label's, or a radio or check box's whose field
// stands beside it.
QString NamingText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return NameFromLabel(label->text());
    if (auto* choice = qobject_cast<QAbstractButton*>(w); choice && choice->isCheckable())
        return NameFromLabel(choice->text());
    return QString();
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
            if (QLayoutItem* item = grid->itemAtPosition(row - 1, column);
                item && qobject_cast<QLabel*>(item->widget()) && names(item->widget()))
                return item->widget();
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
        // a swatch and its caption, a pair of their own: the caption after it
        if (target == &w && chain.front().first->count() == 2 && chain.front().second == 0)
            if (auto* caption = qobject_cast<QLabel*>(chain.front().first->itemAt(1)->widget()))
                if (!NamingText(caption).isEmpty())
                    return caption;
        for (const auto& [layout, index] : chain)
            if (QWidget* namer = NamerBefore(layout, index))
                return namer;
    }
    return nullptr;
}

} // namespace

bool HasOwnName(QWidget& widget)
{
    if (!widget.accessibleName().isEmpty())
        return true;
    // (a combo box's name is its current entry when no label is tied to it: not its own)
    if (qobject_cast<QComboBox*>(&widget)) {
        if (widget.parentWidget())
            for (QLabel* label : widget.parentWidget()->findChildren<QLabel*>())
                if (label->buddy() == &widget)
                    return true;
        return false;
    }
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

void NameControlsByTheirLabels(QWidget& window)
{
    bool unlabelledNamed = false;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!IsFocusable(*w) || w->isHidden() || HasOwnName(*w))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // a picture alone: its tooltip says what it does
            if (!button->toolTip().isEmpty())
                button->setAccessibleName(NameFromLabel(button->toolTip()));
            continue;
        }
        QWidget* namer = NamerOf(*w);
        if (!namer) {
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
        auto* label = qobject_cast<QLabel*>(namer);
        if (label && !label->buddy() && label->parentWidget() == w->parentWidget() && !label->text().contains(u'&'))
            label->setBuddy(w);
        w->setAccessibleName(NamingText(namer));
    }
}

} // namespace tessel
