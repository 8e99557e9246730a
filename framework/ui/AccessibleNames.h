// Names a screen reader says for the controls of a window. A field's name is the label that
// says what it is, read from the layouts (its form row's label, the one before it in its row, a radio or check box
// before it, else the one just above it; a swatch's caption after it): the label is tied to
// it as its buddy where that changes nothing shown, and the label's text without a
// mnemonic's "&" and the closing ":" becomes the field's name. Nothing is laid out or moved. A button that shows only a
// picture is named by its tooltip.
#pragma once
#include <QtCore/QString>

class QWidget;

namespace tessel {

// Names every focusable control of window that has no name yet.
void NameControlsByTheirLabels(QWidget& window);

// What a screen reader says for widget ("" for none): Qt's accessible name.
QString AccessibleNameOf(QWidget& widget);

// Whether widget has a name of its own for a screen reader (a combo box's current entry,
// which Qt gives as its name on Linux where no label is tied to it, is none).
bool HasOwnName(QWidget& widget);

// A label's text as a name: "&Email:" -> "Email".
QString NameFromLabel(QString text);

} // namespace tessel
