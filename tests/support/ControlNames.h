// The controls of a window a user reaches with Tab for which a screen reader, through Qt's
// accessibility, finds no name: "class id" each (the parts of a combo box or a spin box
// are named by it). Shared by the designer's and the explorer's window tests.
#pragma once
#include "framework/ui/AccessibleNames.h"
#include "framework/ui/Dialog.h"

#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

inline std::vector<std::string> UnnamedControls(QWidget& window)
{
    std::vector<std::string> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&window) || qobject_cast<QLabel*>(w)
            || w->focusProxy())
            continue;
        QWidget* parent = w->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
            continue;
        if (tessel::HasOwnName(*w))
            continue;
        std::string id;
        if (auto* dialog = dynamic_cast<CDialog*>(&window))
            for (const int c : dialog->ControlIds())
                if (dialog->GetDlgItem(c) == w)
                    id = " " + std::to_string(c);
        out.push_back(w->metaObject()->className() + id);
    }
    return out;
}
