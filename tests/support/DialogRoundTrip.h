// A dialog's OK and Cancel, field by field, driven from the controls the dialog itself
// registered: for each control, a run sets it (alone) to a value other than the one it
// opened with and presses OK, and the record the dialog edits must differ from before; a
// run that sets every control and presses Cancel must leave the record byte-identical. A
// control added to a dialog is covered without a new test. Each test program gives the
// openings it can make (a command of the designer, a site command, a dialog on its own).
#pragma once
#include "support/TestRecords.h"

#include "controls/ColorControl.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/PropertySheet.h"
#include "model/SiteObject.h"
#include "model/TextStyle.h"

#include <gtest/gtest.h>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace roundtrip {

using testsupport::FirstDifference;

// One opening of a dialog on a fresh record: Open() makes the dialog run (the modal hook
// acts on it), Record() gives the record's bytes as they are now.
struct Opening {
    virtual ~Opening() = default;
    virtual void Open() = 0;
    virtual std::vector<BYTE> Record() = 0;
    // What a user does first in the dialog tried, before any field: a gallery's pictures
    // are added before it takes an OK.
    virtual void Shown(CDialog&) {}
    // The dialog whose controls are tried: the one shown, or a sheet's page as it stands.
    virtual CDialog& Face(CDialog& shown)
    {
        auto* sheet = dynamic_cast<CPropertySheet*>(&shown);
        return sheet ? static_cast<CDialog&>(*sheet->GetPage(std::max(sheet->GetActiveIndex(), 0))) : shown;
    }
    // The user's OK: a wizard goes on through its pages to Finish.
    virtual void Confirm(CDialog& shown) { shown.OnOK(); }
    // After an OK, beyond that the record changed: that it holds the values the controls
    // showed when OK was pressed (after names the run).
    virtual void ExpectValues(const std::string& after) { (void)after; }
    // A dialog shown before the one tried: confirmed unchanged, or the button pressed that
    // leads to the one tried (which then opens inside it) and then confirmed.
    virtual void Lead(CDialog& shown) { shown.OnOK(); }
};

struct Trip {
    const char* name;
    std::function<std::unique_ptr<Opening>()> make;
    // Controls that are no field of the record, each for a reason the table names.
    std::map<int, const char*> notFields = {};
    // Which of the dialogs the opening shows is tried (0: the first), counting those opened
    // inside others; the others are confirmed, so that the command goes on to its end.
    int dialog = 0;
    // A dialog that only shows (a read-only view): no control takes a value, and OK too
    // leaves the record as it was.
    bool showsOnly = false;
    // Pages that edit the record live as each control changes (the wizard's, which build
    // the site the window keeps whatever the end): Cancel keeps what was done, so only the
    // field-by-field half applies.
    bool live = false;
    // What the command keeps whatever the dialog's end (a name drawn before it), when it
    // keeps anything: Cancel is then measured against Cancel with nothing changed alone.
    const char* cancelKeeps = nullptr;
};

// A number stays a number (an empty edit may take one), a text gets longer.
inline QString OtherText(const QString& text)
{
    bool whole = false, real = false;
    const int n = text.toInt(&whole);
    const double d = text.toDouble(&real);
    if (text.isEmpty())
        return QStringLiteral("3");
    // a size of 24 goes to 25, not below a range it keeps to; a full 100 (a percentage)
    // goes to 99, not past it
    if (whole)
        return QString::number(n >= 100 ? n - 1 : n > 3 ? n + 1 : n == 3 ? 4 : 3);
    if (real)
        return QString::number(d + 1.0);
    return text + QStringLiteral("Qz");
}

// Sets the control to a value other than the one it holds, as a user would (the dialog's
// notifications run). Returns what was done, or empty when the control takes no value
// here (push buttons, labels, disabled or hidden controls, the radio already chosen).
inline std::string Change(QWidget* w)
{
    if (!w || !w->isEnabled() || w->isHidden())
        return {};
    if (auto* color = dynamic_cast<CColorButton*>(w)) {
        const COLORREF now = color->GetColor();
        color->SetColor(now == 0x123456 ? 0x654321 : 0x123456);
        // the dialog hears of the choice as it hears of a click's (live pages act on it)
        for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
            if (auto* dialog = dynamic_cast<CDialog*>(up)) {
                for (int id : dialog->ControlIds())
                    if (dialog->GetDlgItem(id) == w)
                        dialog->SendNotify(id, NM_CLICK);
                break;
            }
        return "colour";
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->click();
        return "check box";
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        if (radio->isChecked())
            return {};
        radio->click();
        return "radio button";
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->isReadOnly())
            return {};
        edit->setText(OtherText(edit->text()));
        return "edit";
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) {
            combo->setEditText(OtherText(combo->currentText()));
            return "editable list";
        }
        if (combo->count() < 2)
            return {};
        int next = (combo->currentIndex() + 1) % combo->count();
        // a blank entry is "none chosen" (a preset list that shows no preset), which no
        // user picks as a value: the entry after it is the change
        const int after = (next + 1) % combo->count();
        if (combo->itemText(next).isEmpty() && after != combo->currentIndex())
            next = after;
        combo->setCurrentIndex(next);
        emit combo->activated(next);
        return "list";
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        if (plain->isReadOnly())
            return {};
        plain->setPlainText(plain->toPlainText() + QStringLiteral("Qz"));
        return "text";
    }
    if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        if (rich->isReadOnly())
            return {};
        rich->setPlainText(rich->toPlainText() + QStringLiteral("Qz"));
        return "text";
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (list->count() < 2)
            return {};
        list->setCurrentRow((list->currentRow() + 1) % list->count());
        return "list box";
    }
    if (auto* slider = qobject_cast<QSlider*>(w)) {
        slider->setValue(slider->value() == slider->minimum() ? slider->maximum() : slider->minimum());
        return "slider";
    }
    return {};
}

// Records message boxes (a refused OK says why) and answers OK.
struct Messages {
    Messages()
    {
        previous = SetMessageBoxHandler([this](const CString& text, const CString&, unsigned) {
            texts.push_back(text.GetString());
            return IDOK;
        });
    }
    ~Messages() { SetMessageBoxHandler(previous); }
    std::vector<std::string> texts;
    MessageBoxHandler previous;
};

// Runs one opening; act works on the dialog tried, the which-th shown (nested ones count:
// a dialog reached through a button of another is tried so). The dialogs shown before it
// are led on by the opening, the ones shown in turn after it confirmed unchanged, the ones
// it opens itself cancelled.
inline void RunOpening(Opening& opening, int which, const std::function<void(CDialog&)>& act)
{
    int depth = 0, shown = 0;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
        const int index = shown++;
        ++depth;
        if (index == which) {
            opening.Shown(d);
            act(d);
        } else if (index < which) {
            opening.Lead(d);
        } else if (depth == 1) {
            d.OnOK();
        }
        --depth;
        return d.IsEnded() ? d.GetResult() : IDCANCEL;
    });
    opening.Open();
    CDialog::SetModalHook(previous);
}

// The controls of the dialog as it opens that take a value, in the dialog's order.
inline std::vector<int> ValueControls(const Trip& trip, bool& opened)
{
    std::vector<int> ids;
    const testsupport::ProfileGuard kept;
    std::unique_ptr<Opening> opening = trip.make();
    opened = false;
    RunOpening(*opening, trip.dialog, [&](CDialog& d) {
        opened = true;
        CDialog& face = opening->Face(d);
        for (int id : face.ControlIds()) {
            QWidget* w = face.GetDlgItem(id);
            const bool takesValue = w && w->isEnabled() && !w->isHidden()
                && (dynamic_cast<CColorButton*>(w) || !qobject_cast<QPushButton*>(w)) && !qobject_cast<QLabel*>(w);
            if (takesValue && !trip.notFields.count(id))
                ids.push_back(id);
        }
        d.OnCancel();
    });
    return ids;
}

inline void CheckRoundTrip(const Trip& trip)
{
    SCOPED_TRACE(trip.name);
    const testsupport::ProfileGuard profile;
    // every opening draws the same serials and meets the same profile (an OK may store a
    // value there that a new record starts from), so that records of different openings
    // compare
    const int serials = GetObjectCounter();
    auto fresh = [&] {
        SetObjectCounter(serials);
        return trip.make();
    };
    bool opened = false;
    const std::vector<int> ids = ValueControls(trip, opened);
    ASSERT_TRUE(opened) << "the dialog did not open";
    // OK with nothing changed may still write (a list's choice taken over): each change
    // is measured against that record
    std::vector<BYTE> unchangedOk;
    {
        const testsupport::ProfileGuard kept;
        std::unique_ptr<Opening> opening = fresh();
        const std::vector<BYTE> before = opening->Record();
        RunOpening(*opening, trip.dialog, [&](CDialog& d) { opening->Confirm(d); });
        unchangedOk = opening->Record();
        opening->ExpectValues("OK with nothing changed");
        if (trip.showsOnly) {
            EXPECT_TRUE(unchangedOk == before)
                << "a dialog that only shows changed the record at byte " << FirstDifference(before, unchangedOk);
        }
    }
    int changed = 0;
    for (int id : ids) {
        const testsupport::ProfileGuard kept;
        std::unique_ptr<Opening> opening = fresh();
        const std::vector<BYTE>& before = unchangedOk;
        std::string what;
        bool ended = false;
        Messages messages;
        RunOpening(*opening, trip.dialog, [&](CDialog& d) {
            what = Change(opening->Face(d).GetDlgItem(id));
            if (what.empty())
                return;
            opening->Confirm(d);
            ended = d.IsEnded() && d.GetResult() != IDCANCEL;
        });
        if (what.empty())
            continue; // a radio that is the one chosen: the other radios of its group count
        ++changed;
        EXPECT_TRUE(ended) << "OK was refused after control " << id << " (" << what << ") changed"
                           << (messages.texts.empty() ? std::string() : ": " + messages.texts.front());
        EXPECT_TRUE(opening->Record() != before)
            << "control " << id << " (" << what << ") changed, but OK left the record as it was";
        if (ended)
            opening->ExpectValues("control " + std::to_string(id) + " (" + what + ") changed");
    }
    if (trip.showsOnly)
        EXPECT_EQ(changed, 0) << "a control of a dialog that only shows took a value";
    else
        EXPECT_GT(changed, 0);
    if (trip.live)
        return;
    // Cancel after every control changed leaves the record byte for byte as Cancel with
    // nothing changed leaves it; and that is the record as it was before the opening,
    // unless dialogs confirmed before the one tried changed it or the row names what the
    // command keeps whatever the end
    auto cancelled = [&](bool change, std::vector<BYTE>* before) {
        const testsupport::ProfileGuard kept;
        std::unique_ptr<Opening> opening = fresh();
        if (before)
            *before = opening->Record();
        Messages messages;
        RunOpening(*opening, trip.dialog, [&](CDialog& d) {
            if (change)
                for (int id : ids)
                    Change(opening->Face(d).GetDlgItem(id));
            d.OnCancel();
        });
        return opening->Record();
    };
    std::vector<BYTE> before;
    const std::vector<BYTE> unchangedCancel = cancelled(false, &before);
    const std::vector<BYTE> after = cancelled(true, nullptr);
    EXPECT_TRUE(after == unchangedCancel)
        << "Cancel after the changes left the record other than Cancel alone, at byte "
        << FirstDifference(unchangedCancel, after);
    if (trip.dialog == 0 && !trip.cancelKeeps) {
        EXPECT_TRUE(unchangedCancel == before)
            << "Cancel changed the record at byte " << FirstDifference(before, unchangedCancel);
    }
}

// ---- records

// A style's id is drawn at random when the style is made, as the system draws it, and is
// no field of any dialog: records that hold styles are compared with their ids pinned.
inline void PinStyleIds(CSiteStyles& styles)
{
    styles.m_base.m_nId = 1;
    int id = 2;
    for (CTextStyle& style : styles.m_styles)
        style.m_nId = id++;
}

inline std::vector<BYTE> Bytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Bytes();
}

// A test name from a row's name: its letters and digits.
inline std::string TestName(const char* text)
{
    std::string name;
    for (char c : std::string(text))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

} // namespace roundtrip
