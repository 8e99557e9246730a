// A toolbar inside a dialog: its buttons send their command ids to the dialog, and their
// enabled and checked states come from the dialog's update handlers.
#pragma once
#include "framework/ui/Dialog.h"

#include <QtGui/QIcon>
#include <QtWidgets/QToolBar>
#include <functional>
#include <span>

struct DlgToolButton {
    UINT id;             // 0: a separator
    const char* tooltip; // translated when shown
    const char* label;   // shown when there is no picture for the button
};

// The picture of a button by its command id; a null icon when there is none.
using DlgToolPicture = std::function<QIcon(UINT id)>;

class CDialogToolBar : public QToolBar {
public:
    // Buttons in order, each with the picture that pictures (optional) gives for its id.
    CDialogToolBar(CDialog* dialog, std::span<const DlgToolButton> buttons, const DlgToolPicture& pictures = {});
    QAction* Action(UINT id) const;
    // Asks the dialog's update handlers for every button's state.
    void UpdateStates();
    // Tooltip for a button built at run time (such as "Font Size" and the size).
    void SetToolTip(UINT id, const CString& text);

private:
    CDialog* m_pDialog;
    std::vector<std::pair<UINT, QAction*>> m_actions;
};
