#include "framework/ui/Dialog.h"
#include "framework/ui/AccessibleNames.h"

#include "framework/ui/DataExchange.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/Translation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTextEdit>

#include <algorithm>

namespace {
CDialog::ModalHook& ModalDialogHook()
{
    static CDialog::ModalHook hook;
    return hook;
}

// Reports focus loss of edit controls as EN_KILLFOCUS.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* parent, std::function<void()> onFocusOut) : QObject(parent), m_fn(std::move(onFocusOut)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // the dialog's handler, from Qt's event loop
        if (event->type() == QEvent::FocusOut)
            tessel::GuardEvent([&] { m_fn(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fn;
};

// Tab moves on from a multi-line edit of prose and is typed into one of code;
// Ctrl+Tab (Ctrl+Shift+Tab back) moves on from either to the dialog's other controls, so
// that the keyboard still reaches them from code. The filter watches the
// whole application: filters installed earlier there (the MDI area's, which takes Ctrl+Tab
// to switch windows) and window shortcuts would otherwise have the key first.
class TabOutFilter : public QObject {
public:
    TabOutFilter(CDialog* dialog, QWidget* edit) : QObject(edit), m_dialog(dialog), m_edit(edit)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (!key || (watched != m_edit && !m_edit->isAncestorOf(qobject_cast<QWidget*>(watched))))
            return QObject::eventFilter(watched, event);
        auto* press = static_cast<QKeyEvent*>(event);
        const bool tab = press->key() == Qt::Key_Tab || press->key() == Qt::Key_Backtab;
        if (!tab || !(press->modifiers() & Qt::ControlModifier))
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // the key comes to the edit, not to a shortcut
            return true;
        }
        tessel::GuardEvent([&] {
            if (press->key() == Qt::Key_Backtab || (press->modifiers() & Qt::ShiftModifier))
                m_dialog->PrevDlgCtrl();
            else
                m_dialog->NextDlgCtrl();
        });
        return true;
    }

private:
    CDialog* m_dialog;
    QWidget* m_edit;
};

// A list is at least as wide as its longest entry, so that no entry is cut: lists are
// mostly filled after the layout is built, so this runs when the dialog opens.
void FitListsToEntries(QWidget& dialog)
{
    for (QListWidget* list : dialog.findChildren<QListWidget*>()) {
        const int entries = list->sizeHintForColumn(0);
        if (entries <= 0)
            continue;
        const int width = entries + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
        list->setMinimumWidth(std::max(list->minimumWidth(), width));
    }
}
} // namespace

bool HasWindowText(const QWidget* w)
{
    return w
        && (w->isWindow() || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
            || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QLabel*>(w)
            || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)
            || qobject_cast<const QComboBox*>(w));
}

CString GetWindowText(const QWidget* w)
{
    if (!HasWindowText(w))
        return CString();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return CString::FromQString(e->text());
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return CString::FromQString(e->toPlainText());
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return CString::FromQString(e->toPlainText());
    if (auto* l = qobject_cast<const QLabel*>(w))
        return CString::FromQString(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return CString::FromQString(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return CString::FromQString(g->title());
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return CString::FromQString(c->currentText());
    return CString::FromQString(w->windowTitle());
}

void SetLineEditText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // A text longer than the field shows from its start, unless the user is typing in it.
    if (!edit->hasFocus())
        edit->setCursorPosition(0);
}

void SetWindowText(QWidget* w, const CString& text)
{
    if (!HasWindowText(w))
        return;
    const QString q = text.ToQString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        SetLineEditText(e, q);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(q);
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        e->setPlainText(q);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(q);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(q);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(q);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(q);
        else
            c->setCurrentIndex(c->findText(q));
    } else
        w->setWindowTitle(q);
}

void FitWidthToTitle(QWidget& dialog)
{
    // The frame cuts a title longer than the window short ("Resize : Im..."): a title is
    // set wider than the text for the frame's bold face, with room for its buttons.
    const QString title = dialog.windowTitle();
    if (title.isEmpty())
        return;
    const int needed = dialog.fontMetrics().horizontalAdvance(title) * 6 / 5 + 120;
    if (needed > std::max(dialog.width(), dialog.sizeHint().width()))
        dialog.setMinimumWidth(needed);
}

void OnListSelection(QListWidget* list, QObject* context, std::function<void(int row)> chosen)
{
    tessel::GuardedConnect(list, &QListWidget::itemSelectionChanged, context, [list, chosen = std::move(chosen)] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        chosen(selected.isEmpty() ? -1 : list->row(selected.front()));
    });
}

CDialog::CDialog(QWidget* parent) : QDialog(parent), m_timers([this](UINT id) { OnTimer(id); })
{
    OnCommand(IDOK, [this] { OnOK(); });
    OnCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::~CDialog()
{
    // Qt destroys the window after this object's members are gone: nothing may reach
    // them from the hiding and focus changes that destruction causes.
    *m_alive = false;
    m_notify.clear();
    for (auto& [id, control] : m_controls)
        control->blockSignals(true);
}

CDialog::ModalHook CDialog::SetModalHook(ModalHook hook)
{
    ModalHook old = std::move(ModalDialogHook());
    ModalDialogHook() = std::move(hook);
    return old;
}

int CDialog::DoModal()
{
    m_bEnded = false;
    m_nResult = IDCANCEL;
    // TRUE asks for the focus on the first tab stop, unless the dialog put it elsewhere
    // itself; FALSE means it did.
    QWidget* const focusBefore = focusWidget();
    const BOOL focusFirst = OnInitDialog();
    FitListsToEntries(*this);
    FitWidthToTitle(*this);
    // every control named for a screen reader, by the label that says what it is
    tessel::NameControlsByTheirLabels(*this);
    if (focusFirst && !m_bEnded && focusWidget() == focusBefore)
        GotoDlgCtrl(FirstTabStop());
    if (ModalDialogHook()) {
        int r = ModalDialogHook()(*this);
        if (!m_bEnded)
            m_nResult = r;
        return r;
    }
    if (m_bEnded) // ended from its own initialisation
        return m_nResult;
    m_bInLoop = true;
    exec();
    m_bInLoop = false;
    return m_nResult;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    if (m_bTranslateOnInit)
        TranslateWindow(this);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    m_nResult = result;
    m_bEnded = true;
    QDialog::done(result);
}

// (Enter and Escape reach these from Qt's key handling, past the command routing)
void CDialog::accept()
{
    tessel::GuardEvent([this] { OnOK(); });
}
void CDialog::reject()
{
    tessel::GuardEvent([this] { OnCancel(); });
}

void CDialog::OnTimer(UINT) {}

void CDialog::RegisterControl(int id, QWidget* control, bool groupStart)
{
    if (!control)
        return;
    if (m_controls.count(id) == 0)
        m_order.push_back(id);
    m_controls[id] = control;
    m_groupStart[id] = groupStart;
    // Signals that arrive while the dialog is being destroyed are dropped.
    auto notify = [this, alive = m_alive, id](UINT code) {
        if (*alive)
            Notify(id, code);
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        tessel::GuardedConnect(button, &QAbstractButton::clicked, this, [this, alive = m_alive, id] {
            if (*alive)
                ButtonClicked(id);
        });
    else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        tessel::GuardedConnect(edit, &QLineEdit::textChanged, this, [notify] { notify(EN_CHANGE); });
        edit->installEventFilter(new FocusWatcher(edit, [notify] { notify(EN_KILLFOCUS); }));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        tessel::GuardedConnect(text, &QPlainTextEdit::textChanged, this, [notify] { notify(EN_CHANGE); });
        text->installEventFilter(new FocusWatcher(text, [notify] { notify(EN_KILLFOCUS); }));
        text->setTabChangesFocus(true); // prose: Tab moves on (code keeps it: KeepTabInText)
        new TabOutFilter(this, text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        tessel::GuardedConnect(rich, &QTextEdit::textChanged, this, [notify] { notify(EN_CHANGE); });
        tessel::GuardedConnect(rich, &QTextEdit::selectionChanged, this, [notify] { notify(EN_SELCHANGE); });
        rich->installEventFilter(new FocusWatcher(rich, [notify] { notify(EN_KILLFOCUS); }));
        rich->setTabChangesFocus(true);
        new TabOutFilter(this, rich);
    } else if (auto* combo = qobject_cast<QComboBox*>(control))
        tessel::GuardedConnect(combo, &QComboBox::activated, this, [notify] { notify(CBN_SELCHANGE); });
    else if (auto* list = qobject_cast<QListWidget*>(control)) {
        tessel::GuardedConnect(list, &QListWidget::currentRowChanged, this, [notify] { notify(LBN_SELCHANGE); });
        tessel::GuardedConnect(list, &QListWidget::itemDoubleClicked, this, [notify] { notify(LBN_DBLCLK); });
    } else if (auto* slider = qobject_cast<QSlider*>(control))
        tessel::GuardedConnect(slider, &QSlider::valueChanged, this, [notify] { notify(SLN_POSCHANGE); });
}

QWidget* CDialog::GetDlgItem(int id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

bool CDialog::StartsGroup(int id) const
{
    auto it = m_groupStart.find(id);
    return it != m_groupStart.end() && it->second;
}

QLabel* CDialog::CreateStatic(int id, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setTextFormat(Qt::PlainText); // a text with a "<" is shown, not taken for markup
    return AddControl(id, label);
}
QLineEdit* CDialog::CreateEdit(int id) { return AddControl(id, new QLineEdit(this)); }
QPlainTextEdit* CDialog::CreateMultiLineEdit(int id) { return AddControl(id, new QPlainTextEdit(this)); }

QPushButton* CDialog::CreateButton(int id, const char* text, bool isDefault)
{
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setAutoDefault(false);
    b->setDefault(isDefault);
    return AddControl(id, b);
}

QCheckBox* CDialog::CreateCheck(int id, const char* text)
{
    return AddControl(id, new QCheckBox(QString::fromUtf8(text), this));
}

QRadioButton* CDialog::CreateRadio(int id, const char* text, bool groupStart)
{
    return AddControl(id, new QRadioButton(QString::fromUtf8(text), this), groupStart);
}

QComboBox* CDialog::CreateCombo(int id, std::initializer_list<const char*> items, bool editable)
{
    auto* c = new QComboBox(this);
    c->setEditable(editable);
    for (const char* item : items)
        c->addItem(QString::fromUtf8(item));
    c->setCurrentIndex(-1);
    return AddControl(id, c);
}

QListWidget* CDialog::CreateList(int id) { return AddControl(id, new QListWidget(this)); }

QSlider* CDialog::CreateSlider(int id) { return AddControl(id, new QSlider(Qt::Horizontal, this)); }

void CDialog::SetDlgItemText(int id, const CString& text) { SetWindowText(GetDlgItem(id), text); }
CString CDialog::GetDlgItemText(int id) const { return GetWindowText(GetDlgItem(id)); }
void CDialog::SetDlgItemInt(int id, int value) { SetDlgItemText(id, CString::Formatted("%d", value)); }

int CDialog::GetDlgItemInt(int id, BOOL* ok) const
{
    int value = 0;
    const bool parsed = ParseInt(GetDlgItemText(id), value);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0;
}

void CDialog::CheckDlgButton(int id, int check)
{
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (!b)
        return;
    if (auto* c = qobject_cast<QCheckBox*>(b); c && check == 2) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
        return;
    }
    b->setChecked(check != 0);
}

int CDialog::IsDlgButtonChecked(int id) const
{
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (!b)
        return 0;
    if (auto* c = qobject_cast<QCheckBox*>(b); c && c->checkState() == Qt::PartiallyChecked)
        return 2;
    return b->isChecked() ? 1 : 0;
}

void CDialog::EnableDlgItem(int id, BOOL enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable != 0);
}

void CDialog::GotoDlgCtrl(QWidget* control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    // An edit taken to is selected whole, so that typing replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
}

void CDialog::NextDlgCtrl() { focusNextPrevChild(true); }
void CDialog::PrevDlgCtrl() { focusNextPrevChild(false); }

QWidget* CDialog::FirstTabStop() const
{
    for (int id : m_order) {
        QWidget* w = GetDlgItem(id);
        if (w && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

void CDialog::OnNotify(int id, UINT code, std::function<void()> handler) { m_notify[{id, code}] = std::move(handler); }

void CDialog::Notify(int id, UINT code)
{
    auto it = m_notify.find({id, code});
    if (it == m_notify.end())
        return;
    auto handler = it->second;
    tessel::GuardEvent(handler); // a control's signal, straight from Qt's event loop
}

void CDialog::ButtonClicked(int id)
{
    if (m_notify.count({id, BN_CLICKED})) {
        Notify(id, BN_CLICKED);
        return;
    }
    ExecuteCommand(this, UINT(id));
}

void KeepTabInText(QWidget* edit)
{
    const QString how = UiTranslate("Tab types a tab here; Ctrl+Tab moves on to the next control.").ToQString();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->setTabChangesFocus(false);
    else if (auto* rich = qobject_cast<QTextEdit*>(edit))
        rich->setTabChangesFocus(false);
    else
        return;
    edit->setAccessibleDescription(how);
    edit->setToolTip(how);
}
