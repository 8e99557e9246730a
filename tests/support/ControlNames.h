// The controls of a window a user reaches with Tab for which a screen reader, through Qt's
// accessibility, finds no name: "class id" each (the parts of a combo box or a spin box
// are named by it). Shared by the designer's and the explorer's window tests.
#pragma once
#include "framework/ui/AccessibleNames.h"
#include "framework/ui/Dialog.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <QtCore/QRegularExpression>
#include <QtGui/QTextDocument>

#include <algorithm>

#include <string>
#include <vector>

// The controls of window a user reaches with Tab (the parts of a combo box or a spin box are
// named by it).
inline std::vector<QWidget*> ReachableControls(QWidget& window)
{
    std::vector<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&window) || qobject_cast<QLabel*>(w)
            || w->focusProxy())
            continue;
        QWidget* parent = w->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
            continue;
        out.push_back(w);
    }
    return out;
}

// A control as the failures name it: its class, and its id in a dialog.
inline std::string ControlOf(QWidget& window, QWidget& w)
{
    std::string id;
    if (auto* dialog = dynamic_cast<CDialog*>(&window))
        for (const int c : dialog->ControlIds())
            if (dialog->GetDlgItem(c) == &w)
                id = " " + std::to_string(c);
    return w.metaObject()->className() + id;
}

inline std::vector<std::string> UnnamedControls(QWidget& window)
{
    std::vector<std::string> out;
    for (QWidget* w : ReachableControls(window))
        if (!tessel::HasOwnName(*w))
            out.push_back(ControlOf(window, *w));
    return out;
}

// What a screen reader says as the name of w: Qt's accessible name, but for a combo box the
// label tied to it (on Linux Qt gives a combo's current entry as its name, and the reader
// finds its label by the relation).
inline QString NameAScreenReaderSays(QWidget& w)
{
    if (qobject_cast<QComboBox*>(&w)) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&w);
        if (!face)
            return QString();
        for (const auto& [label, relation] : face->relations(QAccessible::Label))
            if (label)
                return label->text(QAccessible::Name).trimmed();
        return QString();
    }
    return tessel::AccessibleNameOf(w);
}

// A unit, a sign or a number written beside a field ("px", "x", ".php", "0"): never its name.
inline bool IsUnitOrNumber(const QString& text)
{
    static const QRegularExpression unit(QStringLiteral(
        "^(px|pt|em|%|x|\u00d7|\u00b0|ms|s|sec|seconds|pixels|points|\\.[A-Za-z0-9]+|[-+]?[0-9]+([.,][0-9]+)?( ?(px|pt|%))?)$"));
    return unit.match(text).hasMatch();
}

// Where w stands in window, as drawn: a label by where its text is (a label may be laid out
// across a whole row and show a word at its left).
inline QRect PlaceIn(QWidget& window, QWidget& w)
{
    QRect place(w.mapTo(&window, QPoint(0, 0)), w.size());
    if (auto* label = qobject_cast<QLabel*>(&w); label && (label->alignment() & Qt::AlignLeft) && !label->wordWrap()) {
        QTextDocument text;
        text.setHtml(label->text());
        const int width = label->fontMetrics().horizontalAdvance(Qt::mightBeRichText(label->text()) ? text.toPlainText()
                                                                                                    : label->text())
            + 2 * label->margin() + label->contentsMargins().left() + label->contentsMargins().right() + 4;
        place.setWidth(std::min(place.width(), width));
    }
    return place;
}

// Whether w is a field that shows what the user typed or chose (not a caption of its own).
inline bool ShowsAValue(QWidget& w)
{
    return qobject_cast<QLineEdit*>(&w) || qobject_cast<QAbstractSpinBox*>(&w) || qobject_cast<QComboBox*>(&w)
        || qobject_cast<QTextEdit*>(&w) || qobject_cast<QPlainTextEdit*>(&w) || qobject_cast<QAbstractSlider*>(&w)
        || qobject_cast<QAbstractItemView*>(&w);
}

// The label a sighted user reads for control w, found by where things are drawn (not by the
// layouts, which the namer reads): the nearest label or choice to its left in its row; for
// a control that shows no value of its own (a swatch), a caption just after it; else a label
// just above it with nothing between; else the title of the frame around it; else none.
inline QString LabelASightedUserReads(QWidget& window, QWidget& w)
{
    const QRect r = PlaceIn(window, w);
    struct Text {
        QRect place;
        QString text;
    };
    std::vector<Text> texts;
    std::vector<QRect> controls;
    std::vector<QRect> swatches; // what shows no value and no caption of its own
    for (QWidget* c : window.findChildren<QWidget*>())
        if (c != &w && c->isVisibleTo(&window) && (c->focusPolicy() & Qt::TabFocus) && !ShowsAValue(*c)
            && !qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLabel*>(c))
            swatches.push_back(PlaceIn(window, *c));
    for (QWidget* c : window.findChildren<QWidget*>()) {
        if (c == &w || !c->isVisibleTo(&window))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(c)) {
            // a swatch's caption, just after it in its row, names the swatch alone
            const QRect place = PlaceIn(window, *c);
            bool caption = false;
            for (const QRect& s : swatches)
                caption = caption
                    || (place.left() >= s.right() - 2 && place.left() - s.right() <= 12 && place.center().y() >= s.top()
                        && place.center().y() <= s.bottom());
            if (!caption)
                text = tessel::NameFromLabel(label->text());
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            text = tessel::NameFromLabel(static_cast<QAbstractButton*>(c)->text());
        }
        // (a sign alone, a toolbar's "⇤", names nothing)
        if (!text.isEmpty() && !IsUnitOrNumber(text) && text.contains(QRegularExpression(QStringLiteral("\\w"))))
            texts.push_back({PlaceIn(window, *c), text});
        if ((c->focusPolicy() & Qt::TabFocus) && !qobject_cast<QLabel*>(c) && !c->focusProxy())
            controls.push_back(PlaceIn(window, *c));
    }
    auto sameRow = [&](const QRect& t) { return t.center().y() >= r.top() && t.center().y() <= r.bottom(); };
    const Text* best = nullptr;
    for (const Text& t : texts)
        if (sameRow(t.place) && t.place.right() < r.left() + 2 && (!best || t.place.right() > best->place.right()))
            best = &t;
    if (!ShowsAValue(w) && !qobject_cast<QAbstractButton*>(&w)) {
        for (QWidget* c : window.findChildren<QLabel*>()) {
            const QRect place = PlaceIn(window, *c);
            if (c->isVisibleTo(&window) && sameRow(place) && place.left() >= r.right() - 2
                && place.left() - r.right() <= 12)
                return tessel::NameFromLabel(static_cast<QLabel*>(c)->text());
        }
    }
    if (best)
        return best->text;
    for (const Text& t : texts) {
        if (t.place.bottom() > r.top() + 2 || r.top() - t.place.bottom() > 2 * t.place.height() + 8)
            continue;
        if (t.place.right() < r.left() || t.place.left() > r.right())
            continue;
        // a label with a control after it in its own row is that row's label, not a caption above
        bool rowLabel = false;
        for (const QRect& c : controls)
            rowLabel = rowLabel
                || (c.left() >= t.place.right() - 2 && t.place.center().y() >= c.top()
                    && t.place.center().y() <= c.bottom());
        if (rowLabel)
            continue;
        bool between = false;
        for (const QRect& c : controls)
            between = between
                || (c.top() >= t.place.bottom() - 1 && c.bottom() <= r.top() + 1 && c.right() >= r.left()
                    && c.left() <= r.right());
        if (!between && (!best || t.place.bottom() > best->place.bottom()))
            best = &t;
    }
    if (best)
        return best->text;
    for (QWidget* up = w.parentWidget(); up && up != &window; up = up->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(up); group && !group->title().isEmpty())
            return tessel::NameFromLabel(group->title());
    return QString();
}

// The controls of window a user reaches with Tab whose name is not what a sighted user
// reads for them: not the label before or above (by where it is drawn), or a unit, a number
// or the window's title. One line each: "class id: said \"px\", the label reads \"Width\"".
inline std::vector<std::string> MisnamedControls(QWidget& window)
{
    std::vector<std::string> out;
    for (QWidget* w : ReachableControls(window)) {
        // a button or a choice with a caption is named by it; a picture alone by its tooltip
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            if (!button->text().isEmpty() || button->isCheckable() || !button->icon().isNull())
                continue;
        const QString said = tessel::NameFromLabel(NameAScreenReaderSays(*w)),
                      read = LabelASightedUserReads(window, *w);
        QString why;
        if (said.isEmpty())
            why = QStringLiteral("no name");
        else if (IsUnitOrNumber(said))
            why = QStringLiteral("a unit or a number");
        // (the label, or the label and what tells one of its fields from the others: "Top Menu Pages 2")
        else if (!read.isEmpty() && said != read && !said.startsWith(read + QLatin1Char(' ')))
            why = QStringLiteral("not the label");
        else if (read.isEmpty() && said == tessel::NameFromLabel(window.windowTitle()))
            why = QStringLiteral("the window's title");
        if (why.isEmpty())
            continue;
        out.push_back(ControlOf(window, *w) + ": " + why.toStdString() + ", said \"" + said.toStdString()
                      + "\", the label reads \"" + read.toStdString() + "\"");
    }
    return out;
}
