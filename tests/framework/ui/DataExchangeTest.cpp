/*
 * Tests the dialog data exchange and dialog behaviour. SampleDialog creates one control of each
 * kind, and its DoDataExchange pairs each control id with a member and its validators.
 * UpdateData(FALSE) loads the members into the controls, and UpdateData(TRUE) reads them back in
 * the same order. A refused value shows a message, focuses the control and stops the exchange, and
 * MessageRecorder captures that message in place of a real box. Further tests drive DoModal
 * through SetModalHook to check initialisation, focus placement and window width, and check
 * notifications, list selection and blank-as-zero fields.
 */
#include "UiTestSupport.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Dialog.h"

#include <gtest/gtest.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include <algorithm>

namespace {
// A wide string with the conversions DDX_TextW relies on.
struct WideText {
    // Holds the text in a QString. DDX_TextW only calls the two conversion methods.
    QString text;
    QString ToQString() const { return text; }
    void SetQString(const QString& s) { text = s; }
};

class SampleDialog : public CDialog {
public:
    SampleDialog()
    {
        // Controls 1010 to 1012 form one radio group because they were created consecutively, and
        // 1013 ends it. The true on 1021 makes that combo editable.
        CreateEdit(1000);          // name
        CreateEdit(1001);          // count 1..50
        CreateEdit(1002);          // factor 0.5..2
        CreateCheck(1003, "Bold"); // flag
        CreateRadio(1010, "Left", true);
        CreateRadio(1011, "Center");
        CreateRadio(1012, "Right");
        CreateCheck(1013, "After the group"); // ends the radio group
        CreateCombo(1020, {"Rectangle", "Circle", "Rounded Edges"});
        CreateCombo(1021, {"Arial", "Verdana", "Courier New"}, true);
        CreateMultiLineEdit(1030);
        CreateEdit(1031);
        CreateList(1040);
        static_cast<QListWidget*>(GetDlgItem(1040))->addItems({"one", "two", "three"});
        CreateSlider(1050)->setRange(0, 255);
        CreateStatic(1060, "");
        CreateButton(IDOK, "OK", true);
        CreateButton(IDCANCEL, "Cancel");
    }
    // The order matters: each validator checks the value just exchanged, and a refusal stops every
    // exchange after it. On load, DDV_MaxChars also limits the edit's length to 8.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1000, name);
        DDV_MaxChars(pDX, name, 8);
        DDX_Text(pDX, 1001, count);
        DDV_MinMaxInt(pDX, count, 1, 50);
        DDX_Text(pDX, 1002, factor);
        DDV_MinMaxDouble(pDX, factor, 0.5, 2.0);
        DDX_Check(pDX, 1003, bold);
        DDX_Radio(pDX, 1010, align);
        DDX_CBIndex(pDX, 1020, shape);
        DDX_CBString(pDX, 1021, face);
        DDX_TextW(pDX, 1030, wide);
        DDX_Text(pDX, 1031, unsignedValue);
        DDX_LBIndex(pDX, 1040, row);
        DDX_Slider(pDX, 1050, level);
        DDX_Text(pDX, 1060, label);
    }
    CString name = "Page";
    int count = 5;
    double factor = 1.25;
    int bold = 1;
    // The defaults are chosen to be checked on load: align 1 selects the second radio button,
    // shape 2 selects "Rounded Edges", "Verd" selects Verdana at index 1, and level 128 lies
    // within the slider's 0 to 255 range.
    int align = 1;
    int shape = 2;
    CString face = "Verd";
    WideText wide{QString::fromUtf16(u"\u00e9t\u00e9\nline")};
    unsigned unsignedValue = 7;
    int row = 2;
    int level = 128;
    CString label = "px";

    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(GetDlgItem(id)); }
};
} // namespace

TEST(DataExchange, LoadingFillsEveryControlKind)
{
    SampleDialog dlg;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.Edit(1000)->text(), "Page");
    EXPECT_EQ(dlg.Edit(1001)->text(), "5");
    EXPECT_EQ(dlg.Edit(1002)->text(), "1.25");
    EXPECT_EQ(dlg.Edit(1000)->maxLength(), 8);
    EXPECT_TRUE(static_cast<QCheckBox*>(dlg.GetDlgItem(1003))->isChecked());
    EXPECT_FALSE(static_cast<QRadioButton*>(dlg.GetDlgItem(1010))->isChecked());
    EXPECT_TRUE(static_cast<QRadioButton*>(dlg.GetDlgItem(1011))->isChecked());
    EXPECT_EQ(static_cast<QComboBox*>(dlg.GetDlgItem(1020))->currentText(), "Rounded Edges");
    // A combo box text selects the first entry it begins.
    EXPECT_EQ(static_cast<QComboBox*>(dlg.GetDlgItem(1021))->currentIndex(), 1);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(dlg.GetDlgItem(1030))->toPlainText(),
              QString::fromUtf16(u"\u00e9t\u00e9\nline"));
    EXPECT_EQ(dlg.Edit(1031)->text(), "7");
    EXPECT_EQ(static_cast<QListWidget*>(dlg.GetDlgItem(1040))->currentRow(), 2);
    EXPECT_EQ(static_cast<QSlider*>(dlg.GetDlgItem(1050))->value(), 128);
    EXPECT_EQ(static_cast<QLabel*>(dlg.GetDlgItem(1060))->text(), "px");
}

TEST(DataExchange, SavingReadsEveryControlKind)
{
    SampleDialog dlg;
    dlg.UpdateData(FALSE);
    dlg.Edit(1000)->setText("Home");
    // The surrounding spaces in " 42 " are accepted. 4000000000 fits the unsigned member but not
    // an int.
    dlg.Edit(1001)->setText(" 42 ");
    dlg.Edit(1002)->setText("0.75");
    static_cast<QCheckBox*>(dlg.GetDlgItem(1003))->setChecked(false);
    static_cast<QRadioButton*>(dlg.GetDlgItem(1012))->setChecked(true);
    static_cast<QComboBox*>(dlg.GetDlgItem(1020))->setCurrentIndex(0);
    static_cast<QComboBox*>(dlg.GetDlgItem(1021))->setEditText("Tahoma");
    static_cast<QPlainTextEdit*>(dlg.GetDlgItem(1030))->setPlainText(QString::fromUtf16(u"\u4e2d\u6587"));
    dlg.Edit(1031)->setText("4000000000");
    static_cast<QListWidget*>(dlg.GetDlgItem(1040))->setCurrentRow(0);
    static_cast<QSlider*>(dlg.GetDlgItem(1050))->setValue(255);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.name, "Home");
    EXPECT_EQ(dlg.count, 42);
    EXPECT_DOUBLE_EQ(dlg.factor, 0.75);
    EXPECT_EQ(dlg.bold, 0);
    EXPECT_EQ(dlg.align, 2);
    EXPECT_EQ(dlg.shape, 0);
    EXPECT_EQ(dlg.face, "Tahoma");
    EXPECT_EQ(dlg.wide.text, QString::fromUtf16(u"\u4e2d\u6587"));
    EXPECT_EQ(dlg.unsignedValue, 4000000000u);
    EXPECT_EQ(dlg.row, 0);
    EXPECT_EQ(dlg.level, 255);
}

TEST(DataExchange, RadioGroupOutsideItsRangeChecksNothingAndReadsMinusOne)
{
    SampleDialog dlg;
    // 7 lies outside the three buttons, so loading checks none of them. Reading an unchecked group
    // gives -1 even though the check box that follows is checked.
    dlg.align = 7;
    dlg.UpdateData(FALSE);
    for (int id : {1010, 1011, 1012})
        EXPECT_FALSE(static_cast<QRadioButton*>(dlg.GetDlgItem(id))->isChecked()) << id;
    // The check box after the group is not part of it.
    static_cast<QCheckBox*>(dlg.GetDlgItem(1013))->setChecked(true);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.align, -1);
}

TEST(DataExchange, ThirdStateOfCheckBox)
{
    SampleDialog dlg;
    // A value of 2 loads as the partly checked state and reads back as 2.
    dlg.bold = 2;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(static_cast<QCheckBox*>(dlg.GetDlgItem(1003))->checkState(), Qt::PartiallyChecked);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.bold, 2);
}

// A typed text for one edit, with the message its refusal must show.
struct Refusal {
    int control;
    const char* text;
    const char* message;
};

class DataExchangeRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DataExchangeRefusal, ShowsMessageKeepsMemberAndFocusesControl)
{
    const Refusal& c = GetParam();
    SampleDialog dlg;
    // The dialog is shown so that focusWidget can report where the refusal put the focus.
    dlg.show();
    dlg.UpdateData(FALSE);
    dlg.Edit(c.control)->setText(c.text);
    MessageRecorder recorder;
    // OnOK saves the data, and only an accepted save ends the dialog.
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsEnded()) << "a refused value keeps the dialog open";
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, c.message);
    EXPECT_EQ(recorder.messages[0].type & 0xF0, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(dlg.focusWidget(), dlg.Edit(c.control));
    // Fields exchanged after the refused one keep their old values.
    EXPECT_EQ(dlg.level, 128);
}

// "99999999999" overflows an int, so it gets the integer message and not the range message. A
// field that fails to parse never reaches its range check. For the unsigned field, "-1" asks for a
// positive integer.
INSTANTIATE_TEST_SUITE_P(Values, DataExchangeRefusal,
                         ::testing::Values(Refusal{1001, "1.5", "Please enter an integer."},
                                           Refusal{1001, "", "Please enter an integer."},
                                           Refusal{1001, "12abc", "Please enter an integer."},
                                           Refusal{1001, "99999999999", "Please enter an integer."},
                                           Refusal{1001, "0", "Please enter an integer between 1 and 50."},
                                           Refusal{1001, "51", "Please enter an integer between 1 and 50."},
                                           Refusal{1002, "1,5", "Please enter a number."},
                                           Refusal{1002, "nan", "Please enter a number."},
                                           Refusal{1002, "2.5", "Please enter a number between 0.5 and 2."},
                                           Refusal{1031, "-1", "Please enter a positive integer."}));

TEST(DataExchange, AcceptedValueEndsDialogWithOk)
{
    SampleDialog dlg;
    dlg.UpdateData(FALSE);
    // Both range bounds are inclusive: 50 and 2 are accepted.
    dlg.Edit(1001)->setText("50");
    dlg.Edit(1002)->setText("2");
    MessageRecorder recorder;
    dlg.OnOK();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(dlg.count, 50);
}

TEST(DataExchange, NumberParsingIsWholeTextInCLocale)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"3.5", true, 3.5}, {" -2e3 ", true, -2000}, {"1,5", false, 0},  {"inf", false, 0},
                 {"0x10", true, 16}, {"", false, 0},          {"1.5.2", false, 0}};
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(ParseDouble(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    int i = 0;
    EXPECT_TRUE(ParseInt("+17", i));
    EXPECT_EQ(i, 17);
    // The int range is checked exactly: the minimum parses, and one more than the maximum fails.
    EXPECT_TRUE(ParseInt("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_FALSE(ParseInt("2147483648", i));
}

TEST(Dialog, ModalHookRunsInitialisationAndButtonsEndTheDialog)
{
    SampleDialog dlg;
    // The hook replaces the modal event loop and runs after initialisation. Clicking OK runs the
    // save exchange, which stores 9 in count. The previous hook is put back afterwards so later
    // tests see the normal behaviour.
    auto previous = CDialog::SetModalHook([](CDialog& d) {
        // Initialisation has filled the controls before the hook runs.
        EXPECT_EQ(d.GetDlgItemText(1001), "5");
        d.SetDlgItemText(1001, "9");
        static_cast<QAbstractButton*>(d.GetDlgItem(IDOK))->click();
        return d.GetResult();
    });
    const int result = dlg.DoModal();
    CDialog::SetModalHook(previous);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.count, 9);
}

TEST(Dialog, NotificationsReachTheirHandlers)
{
    SampleDialog dlg;
    dlg.UpdateData(FALSE);
    std::vector<std::pair<int, UINT>> seen;
    dlg.OnNotify(1001, EN_CHANGE, [&] { seen.push_back({1001, EN_CHANGE}); });
    dlg.OnNotify(1003, BN_CLICKED, [&] { seen.push_back({1003, BN_CLICKED}); });
    dlg.OnNotify(1050, SLN_POSCHANGE, [&] { seen.push_back({1050, SLN_POSCHANGE}); });
    // Changes made in code raise the same notifications as changes made by the user.
    dlg.SetDlgItemText(1001, "3");
    static_cast<QAbstractButton*>(dlg.GetDlgItem(1003))->click();
    static_cast<QSlider*>(dlg.GetDlgItem(1050))->setValue(3);
    std::vector<std::pair<int, UINT>> expected{{1001, EN_CHANGE}, {1003, BN_CLICKED}, {1050, SLN_POSCHANGE}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1003), 0) << "the click toggled the loaded state";
}

TEST(DataExchange, TooLongTextIsRefusedAndLoadingLimitsTheEdit)
{
    SampleDialog dlg;
    // Without a prior load there is no length limit yet, so the nine characters reach DDV_MaxChars
    // and are refused. After a load, the edit itself cuts the text to 8.
    dlg.Edit(1000)->setText("ninechars"); // typed before any limit was set
    MessageRecorder recorder;
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Please enter no more than 8 characters.");
    dlg.name = "short";
    dlg.UpdateData(FALSE);
    dlg.Edit(1000)->setText("ninechars");
    EXPECT_EQ(dlg.Edit(1000)->text(), "ninechar");
}

TEST(Dialog, DestroyingAShownDialogReachesNoHandler)
{
    int calls = 0;
    auto* dlg = new SampleDialog;
    dlg->OnNotify(1001, EN_KILLFOCUS, [&] { ++calls; });
    dlg->OnNotify(1001, EN_CHANGE, [&] { ++calls; });
    dlg->show();
    QApplication::setActiveWindow(dlg);
    dlg->Edit(1001)->setFocus();
    const int before = calls;
    // Hiding during deletion would take the focus from the edit and change nothing else. The test
    // expects neither handler to run while the dialog is destroyed.
    delete dlg; // hiding takes the focus away from the edit
    EXPECT_EQ(calls, before);
}

TEST(DataExchange, BlankFieldsStandForZero)
{
    CDialog dlg;
    QLineEdit* edit = dlg.CreateEdit(1000);
    struct Case {
        int loaded;
        const char* shown;
        const char* typed;
        bool ok;
        int stored;
    } cases[] = {{0, "", "", true, 0}, {445, "445", "  ", true, 0}, {0, "", "12", true, 12}, {3, "3", "x", false, 3}};
    for (const auto& c : cases) {
        int value = c.loaded;
        CDataExchange load(&dlg, FALSE);
        DDX_TextBlankZero(&load, 1000, value);
        EXPECT_EQ(edit->text(), c.shown) << c.loaded;
        edit->setText(c.typed);
        MessageRecorder recorder;
        CDataExchange save(&dlg, TRUE);
        bool ok = true;
        // UpdateData would catch the CUserException a refusal throws, but this test calls the
        // exchange directly, so it catches the exception itself.
        try {
            DDX_TextBlankZero(&save, 1000, value);
        } catch (const CUserException&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok) << c.typed;
        EXPECT_EQ(value, c.stored) << c.typed;
        EXPECT_EQ(recorder.messages.size(), c.ok ? 0u : 1u) << c.typed;
    }
}

namespace {
// A dialog that may put the focus on a field of its own choosing while it initialises.
class FocusingDialog : public CDialog {
public:
    // placed is the id of the field OnInitDialog focuses, or 0 for none. answer is the value
    // OnInitDialog returns.
    FocusingDialog(int placed, BOOL answer) : m_placed(placed), m_answer(answer)
    {
        CreateEdit(1000);
        CreateEdit(1001);
        CreateEdit(1002);
        CreateButton(IDOK, "OK", true);
        CreateButton(IDCANCEL, "Cancel");
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (m_placed)
            GotoDlgCtrl(GetDlgItem(m_placed));
        return m_answer;
    }

private:
    int m_placed;
    BOOL m_answer;
};
} // namespace

TEST(Dialog, TheFirstFieldTakesTheFocusOnlyWhenTheDialogLeftItWhereItWas)
{
    struct Case {
        const char* name;
        int placed; // the field the dialog's own initialisation focused, 0 none
        BOOL answer;
        int focused;
    };
    const Case cases[] = {
        {"nothing placed: the first field", 0, TRUE, 1000},
        {"placed, and TRUE answered all the same", 1002, TRUE, 1002},
        {"placed, and FALSE answered", 1001, FALSE, 1001},
    };
    // The first field gets the focus only when initialisation placed it nowhere. A placement wins
    // whether TRUE or FALSE is returned.
    for (const Case& c : cases) {
        FocusingDialog dlg(c.placed, c.answer);
        QWidget* focused = nullptr;
        auto previous = CDialog::SetModalHook([&](CDialog& d) {
            focused = d.focusWidget();
            d.OnCancel();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        EXPECT_EQ(focused, dlg.GetDlgItem(c.focused)) << c.name;
    }
}

TEST(Dialog, AListChoiceIsTheSelectedRowNotTheCurrentOne)
{
    // A list makes a row current without selecting it (as it takes the focus); only the
    // selection is what the user chose.
    CDialog dlg;
    QListWidget* list = dlg.CreateList(1040);
    list->addItems({"one", "two", "three"});
    std::vector<int> chosen;
    // The callback receives the selected row, or -1 when the selection is cleared. It gets 1, then
    // -1, then 2, and never follows the current row.
    OnListSelection(list, &dlg, [&](int row) { chosen.push_back(row); });
    list->setCurrentRow(1); // current and selected
    list->clearSelection(); // still current, no longer selected
    ASSERT_EQ(list->currentRow(), 1);
    // selected without becoming current
    list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(list->currentRow(), 1);
    EXPECT_EQ(chosen, (std::vector<int>{1, -1, 2}));
}

TEST(Dialog, ALongTitleIsShownWhole)
{
    // the caption a command gives (an item's description with its size) is wider than the
    // fields: the dialog widens to show all of it beside the frame's buttons
    const QString title =
        QStringLiteral("Resize : Image Button \"Order now, while the summer stock lasts\" [ 300 x 200 ]");
    for (const bool longTitle : {false, true}) {
        SampleDialog dlg;
        dlg.setWindowTitle(longTitle ? title : QStringLiteral("Size"));
        int widest = 0;
        auto previous = CDialog::SetModalHook([&](CDialog& d) {
            // The size is measured inside the hook, while the dialog is being shown modally. Only
            // the long title raises the width beyond the title's text width plus a margin, and a
            // short title leaves minimumWidth at 0.
            widest = std::max(d.minimumWidth(), d.sizeHint().width());
            d.OnCancel();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        if (longTitle)
            EXPECT_GT(widest, dlg.fontMetrics().horizontalAdvance(title) + 60);
        else
            EXPECT_EQ(dlg.minimumWidth(), 0) << "a short title changes nothing";
    }
}
