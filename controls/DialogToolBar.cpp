/*
 * Builds a dialog's toolbar from a button table. An id of 0 becomes a separator, and every other
 * id becomes an action whose trigger runs ExecuteCommand on the dialog with that id. A button with
 * no picture gets one drawn from its label. m_actions keeps the id and action pairs in table
 * order: Action looks them up, SetToolTip rewrites one tooltip and its accessible name, and
 * UpdateStates asks UpdateCommand for each id so the dialog's handlers decide enabled and checked
 * states.
 */
#include "controls/DialogToolBar.h"
#include "framework/ui/AccessibleNames.h"

#include "framework/ui/CmdTarget.h"
#include "framework/ui/Translation.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {
constexpr int kPictureSize = 16;

// A button without a picture shows its label, fitted into the button.
QPixmap LabelPicture(const QString& label)
{
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont font = QApplication::font();
    // Starts at 13 pixels and shrinks one pixel at a time while the label is wider than the
    // 16-pixel picture. It stops at 6 pixels even if the label still does not fit.
    int size = 13;
    font.setPixelSize(size);
    while (size > 6 && QFontMetrics(font).horizontalAdvance(label) > kPictureSize)
        font.setPixelSize(--size);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(pixmap.rect(), Qt::AlignCenter, label);
    return pixmap;
}
} // namespace

CDialogToolBar::CDialogToolBar(CDialog* dialog, std::span<const DlgToolButton> buttons, const DlgToolPicture& pictures)
    : QToolBar(dialog), m_pDialog(dialog)
{
    setIconSize(QSize(kPictureSize, kPictureSize));
    setStyleSheet(QStringLiteral("QToolButton { padding: 1px; }"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const DlgToolButton& b : buttons) {
        if (b.id == 0) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(QString::fromUtf8(b.label));
        // pictures is optional: with no function, or a null icon for this id, the picture drawn
        // from the label is used.
        const QIcon picture = pictures ? pictures(b.id) : QIcon();
        action->setIcon(picture.isNull() ? QIcon(LabelPicture(QString::fromUtf8(b.label))) : picture);
        action->setToolTip(UiTranslate(b.tooltip).ToQString());
        // the caption drawn is a glyph ("Cp", "P+"): a screen reader says the tooltip's words
        if (QWidget* button = widgetForAction(action))
            button->setAccessibleName(tessel::NameFromLabel(action->toolTip()));
        // The id is copied into the lambda, so each button's connection carries its own command
        // id.
        const UINT id = b.id;
        tessel::GuardedConnect(action, &QAction::triggered, dialog, [dialog, id] { ExecuteCommand(dialog, id); });
        m_actions.emplace_back(id, action);
    }
}

// Linear search in table order that returns the first match. Separators are never stored, so id 0
// or an id not in the table gives null.
QAction* CDialogToolBar::Action(UINT id) const
{
    for (const auto& [actionId, action] : m_actions)
        if (actionId == id)
            return action;
    return nullptr;
}

void CDialogToolBar::SetToolTip(UINT id, const CString& text)
{
    // An id with no action is ignored. The accessible name is rebuilt from the new tooltip, so a
    // screen reader follows the change.
    if (QAction* a = Action(id)) {
        a->setToolTip(text.ToQString());
        if (QWidget* button = widgetForAction(a))
            button->setAccessibleName(tessel::NameFromLabel(a->toolTip()));
    }
}

void CDialogToolBar::UpdateStates()
{
    for (const auto& [id, action] : m_actions) {
        // A fresh CCmdUI per button is passed to the dialog's handlers, which fill m_bEnabled and
        // m_nCheck.
        CCmdUI ui(id);
        UpdateCommand(m_pDialog, ui);
        action->setEnabled(ui.m_bEnabled);
        // A negative check value marks a button that is not a toggle. Zero unchecks it and any
        // other value checks it.
        action->setCheckable(ui.m_nCheck >= 0);
        if (ui.m_nCheck >= 0)
            action->setChecked(ui.m_nCheck != 0);
    }
}
