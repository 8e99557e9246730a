// Form field dialogs and the small item dialogs both ways: stored values, enabling, name
// checks, refusals that store nothing, the video id of a link.
#include "DialogTestSupport.h"

#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/TextMediaDialogs.h"
#include "document/KJDoc.h"
#include "framework/ui/Shell.h"
#include "model/Page.h"
#include "model/items/CheckBoxItem.h"
#include "model/items/DatePickerItem.h"
#include "model/items/EmailItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/RadioChoiceItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TextAreaItem.h"
#include "model/items/TextItem.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace field_shape_dialogs_test {

using namespace dialogtest;

namespace {

// Checks only whether the control is enabled; a hidden control can still be enabled, so the shape
// test measures visibility with isVisibleTo instead.
bool IsOn(CDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
// The id must name a combo box, because qobject_cast gives null for any other widget and every
// caller dereferences the result at once.
QComboBox* Combo(CDialog& d, int id) { return qobject_cast<QComboBox*>(d.GetDlgItem(id)); }
// Selects an entry the way a user would: setCurrentIndex alone does not emit activated, so without
// the explicit emit, handlers connected to activated (enabling rules, reloads) would not run.
void Choose(CDialog& d, int id, int index)
{
    Combo(d, id)->setCurrentIndex(index);
    emit Combo(d, id)->activated(index);
}

// Answers every question with answer and counts them.
struct Questions {
    // Counts how many message boxes were shown while this object lived, so a test can tell whether
    // OK asked a question at all.
    int asked = 0;
    // The handler in force before construction, put back by the destructor so later tests see the
    // usual behaviour.
    MessageBoxHandler previous;
    // Every message box shown while this object lives returns answer, for example IDNO to refuse a
    // duplicate name.
    explicit Questions(int answer)
    {
        // The lambda captures this, so the object must stay where it was built, and it must
        // outlive any dialog that can still ask a question.
        previous = SetMessageBoxHandler([this, answer](const CString&, const CString&, unsigned) {
            ++asked;
            return answer;
        });
    }
    // Restores the earlier handler; nested Questions objects restore in reverse order of
    // construction.
    ~Questions() { SetMessageBoxHandler(previous); }
};

} // namespace

// ------------------------------------------------------------------ date picker

TEST(FieldDialogs, DatePickerKeepsAYearOutsideTheListAndStoresDisabledValues)
{
    // Each case gives the start mode, the year typed into the editable year box, and the year
    // expected on the item after OK; mode 0 leaves the date controls disabled, yet the typed year
    // is still stored.
    const struct {
        int mode;
        const char* year;
        int stored;
    } cases[] = {{0, "1850", 1850}, {1, "2150", 2150}, {1, "2024", 2024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // The item starts with year 1777, which is not among the list's entries, and with day 14
        // and month 6.
        CDatePickerItem item;
        item.m_nStartMode = c.mode;
        item.m_nYear = 1777;
        item.m_nDay = 14;
        item.m_nMonth = 6;
        DDatePicker dlg;
        dlg.m_pItem = &item;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                // The combo is editable, so the stored 1777 shows as text even
                                // though the list itself holds no such entry.
                                EXPECT_EQ(d.GetDlgItemText(DDatePicker::kYear), "1777")
                                    << "the stored year stays after the list";
                                // The year list has 200 entries, and entry 199, the last, is 2099.
                                EXPECT_EQ(Combo(d, DDatePicker::kYear)->count(), 200);
                                EXPECT_EQ(Combo(d, DDatePicker::kYear)->itemText(199), QStringLiteral("2099"));
                                // Mode 1 enables year, month and day; mode 0 disables all three.
                                for (int id : {DDatePicker::kYear, DDatePicker::kMonth, DDatePicker::kDay})
                                    EXPECT_EQ(IsOn(d, id), c.mode == 1) << id;
                                // 1 - c.mode flips between 0 and 1, so the enabling is seen to
                                // change with the list and not only once at start-up.
                                Choose(d, DDatePicker::kStartMode, 1 - c.mode);
                                EXPECT_EQ(IsOn(d, DDatePicker::kYear), c.mode == 0)
                                    << "enabling follows the start mode";
                                // Switches back so the start mode stored on OK is the case's own.
                                Choose(d, DDatePicker::kStartMode, c.mode);
                                // Types a year such as 2150 that the list lacks; it is stored as
                                // typed.
                                Combo(d, DDatePicker::kYear)->setEditText(QString::fromLatin1(c.year));
                                // Month index 11 is stored as 11, so the month is kept as the list
                                // index, with no offset added.
                                Combo(d, DDatePicker::kMonth)->setCurrentIndex(11);
                                // Clearing Saturday sets weekday slot 6 to 0, while slot 0, left
                                // alone, still reads 1.
                                d.CheckDlgButton(DDatePicker::kSaturday, 0);
                                // The value format is stored as the index chosen, here 2.
                                Choose(d, DDatePicker::kValueFormat, 2);
                                PressOk(d);
                            }),
                  IDOK);
        EXPECT_EQ(item.m_nYear, c.stored);
        EXPECT_EQ(item.m_nMonth, 11);
        // No day control is touched, so the day stays 14.
        EXPECT_EQ(item.m_nDay, 14);
        EXPECT_EQ(item.m_nStartMode, c.mode);
        EXPECT_EQ(item.m_bWeekdays[6], 0);
        EXPECT_EQ(item.m_bWeekdays[0], 1);
        EXPECT_EQ(item.m_nValueFormat, 2);
    }
}

// Start mode 1, so the screenshot shows the date controls enabled.
TEST(FieldDialogs, DatePickerScreenshot)
{
    CDatePickerItem item;
    item.m_nStartMode = 1;
    DDatePicker dlg;
    dlg.m_pItem = &item;
    RunDialog(dlg, [](CDialog& d) {
        // The entry text is compared exactly as the dialog shows it.
        EXPECT_EQ(Combo(d, DDatePicker::kValueFormat)->itemText(2),
                  QStringLiteral("JavaScript time (miliseconds since 1970)"));
        Screenshot(d, "DDatePicker");
    });
}

// ------------------------------------------------------------------ list field

TEST(FieldDialogs, ListRowsAreAnIndexAndTheSelectionALabel)
{
    // Each case gives the rows stored before, the index chosen in the rows list, and the rows
    // expected after OK: {4,0,1}, {1,39,40} and {0,2,3} store the index plus one, while a stored 0
    // left at index 0 stays 0.
    const struct {
        int rows;     // stored
        int index;    // chosen
        int expected; // stored after OK
    } cases[] = {{4, 0, 1}, {1, 39, 40}, {0, 0, 0}, {0, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " " << c.index);
        CListControlItem item;
        item.m_nRows = c.rows;
        // Each line is label=value, and the selection is the line index, so m_nSelected 1 shows as
        // "Green".
        item.m_strText = CString("Red=r\r\nGreen=g\r\nBlue=b").GetString();
        item.m_nSelected = 1;
        DListField dlg;
        dlg.m_pItem = &item;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(DListField::kSelected), "Green");
            EXPECT_EQ(Combo(d, DListField::kRows)->itemText(0), QStringLiteral("1"));
            // Picks the index directly, without emitting activated.
            Combo(d, DListField::kRows)->setCurrentIndex(c.index);
            // Typing the label "Blue" stores index 2, the line that label names.
            d.SetDlgItemText(DListField::kSelected, "Blue");
            PressOk(d);
        });
        EXPECT_EQ(item.m_nRows, c.expected);
        EXPECT_EQ(item.m_nSelected, 2);
        // The lines and their \r\n separators come back as the item held them.
        EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("Red=r\r\nGreen=g\r\nBlue=b"));
    }
}

// ------------------------------------------------------------------ names

TEST(FieldDialogs, NamesAreCheckedAgainstTheSiteAndNoKeepsTheDialogOpen)
{
    // A page with a field named "taken" and the item under test.
    const struct {
        // The name typed into the dialog; an empty name and "free" match no field on the page.
        const char* name;
        // What the duplicate-name question is answered with.
        int answer;
        // How many questions are expected; only "taken" clashes, so only those cases ask.
        int questions;
        // Whether OK closes the dialog; answering IDNO to the question keeps it open.
        bool closes;
    } cases[] = {{"", IDYES, 0, true}, {"free", IDYES, 0, true}, {"taken", IDNO, 1, false}, {"taken", IDYES, 1, true}};
    // Kinds 0 to 4 select the check box, list, radio choice, text area and form button dialogs;
    // the default branch covers kind 4.
    for (int kind = 0; kind < 5; ++kind) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " name '" << c.name << "' answer " << c.answer);
            // A fresh document per case holds one page with a check box already named "taken", the
            // clash each dialog should find.
            CKJDoc doc;
            auto page = std::make_unique<CPage>();
            CItem* other = new CCheckBoxItem;
            other->m_strName = "taken";
            page->AddChild(other);
            // The raw pointer is taken before the unique_ptr is moved into the document; the page
            // object itself stays put, so p stays usable.
            CPage* p = page.get();
            doc.m_pages.push_back(std::move(page));
            std::unique_ptr<CDialog> dlg;
            CItem* item = nullptr;
            // Puts the field under test on the same page as "taken", gives it the name "before",
            // wires the dialog to item, document and page, and hands the dialog to dlg, which
            // deletes it at the end of the case.
            auto place = [&](auto* field, auto* dialog) {
                field->m_strName = "before";
                p->AddChild(field);
                dialog->m_pItem = field;
                dialog->m_pDoc = &doc;
                dialog->m_pContainer = p;
                item = field;
                dlg.reset(dialog);
            };
            switch (kind) {
            case 0: place(new CCheckBoxItem, new DCheckBox); break;
            case 1: place(new CListControlItem, new DListField); break;
            case 2: place(new CRadioChoiceItem, new DRadioChoice); break;
            case 3: place(new CTextAreaItem, new DTextAreaField); break;
            default: place(new CSubmitButtonItem, new DFormButton); break;
            }
            // Installed before the dialog runs, so every question during OK gets c.answer and is
            // counted.
            Questions asked(c.answer);
            const int result = RunDialog(*dlg, [&](CDialog& d) {
                // The name box is reached through DFormButton::kItemName in all five dialogs, so
                // the id is the same in each of them.
                d.SetDlgItemText(DFormButton::kItemName, c.name);
                PressOk(d);
            });
            EXPECT_EQ(asked.asked, c.questions);
            // When OK is refused the dialog does not end, and the test expects IDCANCEL.
            EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL);
            // The typed name is stored only when the dialog closes; otherwise "before" stays.
            EXPECT_EQ(item->m_strName, c.closes ? CString(c.name) : CString("before"));
        }
    }
}

TEST(FieldDialogs, CheckBoxRadioTextAreaAndButtonFieldsBothWays)
{
    // A stored m_bChecked of 1 shows the box ticked.
    CCheckBoxItem box;
    box.m_bChecked = 1;
    DCheckBox check;
    check.m_pItem = &box;
    RunDialog(check, [](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(DCheckBox::kChecked), 1);
        d.CheckDlgButton(DCheckBox::kMustBeChecked, 1);
        d.SetDlgItemText(DCheckBox::kReminder, "Please agree");
        d.SetDlgItemText(DCheckBox::kLabel, "I agree");
        PressOk(d);
    });
    // The must-be-checked box, reminder and label land in m_bRequired, m_strRequiredMessage and
    // m_strText.
    EXPECT_EQ(box.m_bRequired, 1);
    EXPECT_EQ(box.m_strRequiredMessage, CWString(u"Please agree"));
    EXPECT_EQ(box.m_strText, CWString(u"I agree"));

    CRadioChoiceItem radio;
    DRadioChoice choice;
    choice.m_pItem = &radio;
    RunDialog(choice, [](CDialog& d) {
        // Spacing 12, preselected 2 and allow tags land in m_nRowSpacing, m_nDefault and
        // m_bRawText.
        d.SetDlgItemText(DRadioChoice::kSpace, "12");
        d.SetDlgItemText(DRadioChoice::kPreselected, "2");
        d.CheckDlgButton(DRadioChoice::kAllowTags, 1);
        PressOk(d);
    });
    EXPECT_EQ(radio.m_nRowSpacing, 12);
    EXPECT_EQ(radio.m_nDefault, 2);
    EXPECT_EQ(radio.m_bRawText, 1);

    CTextAreaItem area;
    DTextAreaField text;
    text.m_pItem = &area;
    RunDialog(text, [](CDialog& d) {
        // Placeholder, maximum 500, minimum 5 and the error text are each stored in their own
        // field.
        d.SetDlgItemText(DTextAreaField::kPlaceholder, "Your message");
        d.SetDlgItemText(DTextAreaField::kMaxLength, "500");
        d.SetDlgItemText(DTextAreaField::kMinLength, "5");
        d.SetDlgItemText(DTextAreaField::kErrorMessage, "Too short");
        PressOk(d);
    });
    EXPECT_EQ(area.m_wstrPlaceholder, CWString(u"Your message"));
    EXPECT_EQ(area.m_nMaxLength, 500);
    EXPECT_EQ(area.m_nMinLength, 5);
    EXPECT_EQ(area.m_strRuleMessage, CWString(u"Too short"));

    CSubmitButtonItem button;
    DFormButton form;
    form.m_pItem = &button;
    RunDialog(form, [](CDialog& d) {
        // Type index 3 is stored as button kind 3, the index itself.
        Combo(d, DFormButton::kType)->setCurrentIndex(3);
        PressOk(d);
    });
    EXPECT_EQ(button.m_nButtonKind, 3);
}

// ------------------------------------------------------------------ text, video, shape

TEST(SmallItemDialogs, TextSizeEmptyStoresZeroAndShowsEmpty)
{
    // Each case gives the size stored, the text shown, the text typed and the size stored after
    // OK; sizes 0 and -4 both show empty, and an empty box stores 0.
    const struct {
        int stored;
        const char* shown;
        const char* typed;
        int expected;
    } cases[] = {{12, "12", "", 0}, {0, "", "36", 36}, {-4, "", "", 0}, {0, "", "7", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CTextItem item;
        item.m_nFontSize = c.stored;
        DText dlg;
        dlg.m_pItem = &item;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(DText::kSize), c.shown);
            d.SetDlgItemText(DText::kSize, c.typed);
            Combo(d, DText::kBold)->setCurrentIndex(2); // the blank: inherit
            PressOk(d);
        });
        // For example, the case with 12 stored shows "12", the box is cleared, and 0 is stored.
        EXPECT_EQ(item.m_nFontSize, c.expected);
        // Bold index 2 is stored as 2, so the blank entry keeps its place in the list.
        EXPECT_EQ(item.m_nBold, 2);
    }
}

// The id is taken from a v= parameter wherever it stands, from the path after youtu.be, /embed/ or
// /v/ (a trailing slash dropped), or is the whole text when no link is recognised; a query or
// fragment after the id is cut off.
TEST(SmallItemDialogs, VideoIdOfALink)
{
    const struct {
        const char* link;
        const char* id;
    } cases[] = {
        {"https://www.youtube.com/watch?v=abc&t=10", "abc"},
        {"https://youtu.be/abc?t=5", "abc"},
        {"https://www.youtube.com/watch?feature=share&v=xyz_1", "xyz_1"},
        {"https://www.youtube.com/embed/abc", "abc"},
        {"https://www.youtube.com/v/abc/", "abc"},
        {"abc", "abc"},
        {"", ""},
        {"https://youtu.be/abc#t=3", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractVideoId(c.link), c.id) << c.link;
    // With empty arguments no "?" is added; a leading "?" is kept once, and bare arguments get one
    // put in front.
    EXPECT_EQ(YouTubeSource("abc", ""), "https://www.youtube.com/v/abc");
    EXPECT_EQ(YouTubeSource("abc", "?a=1"), "https://www.youtube.com/v/abc?a=1");
    EXPECT_EQ(YouTubeSource("abc", "a=1&b=2"), "https://www.youtube.com/v/abc?a=1&b=2");

    // The dialog starts with "old" and, on OK, stores the extracted id "abc", not the link typed.
    DYouTube dlg;
    dlg.m_strLink = "old";
    RunDialog(dlg, [](CDialog& d) {
        d.SetDlgItemText(DYouTube::kLink, "https://www.youtube.com/watch?v=abc&t=10");
        d.SetDlgItemText(DYouTube::kArguments, "a=1&b=2");
        EXPECT_EQ(d.GetDlgItemText(DYouTube::kSource), "https://www.youtube.com/v/abc?a=1&&b=2")
            << "ampersands doubled for the static";
        PressOk(d);
    });
    EXPECT_EQ(dlg.m_strLink, "abc");
    // The stored arguments keep their single ampersand.
    EXPECT_EQ(dlg.m_strArguments, "a=1&b=2");

    // The shell hook records each target instead of opening it and reports success; the earlier
    // hook is put back after the run.
    std::vector<CString> opened;
    const auto previous = tessel::SetShellHook([&](const CString& target, bool) {
        opened.push_back(target);
        return true;
    });
    DYouTube browse;
    RunDialog(browse,
              [](CDialog& d) { qobject_cast<QAbstractButton*>(d.GetDlgItem(DYouTube::kBrowseVideos))->click(); });
    tessel::SetShellHook(previous);
    EXPECT_EQ(opened, (std::vector<CString>{"https://www.youtube.com"}));
}

TEST(SmallItemDialogs, YouTubeAndVideoSizesOutsideTheRangeStoreNothing)
{
    // "0" and "3001" lie outside the size range the dialog accepts, and "abc" is no number; each
    // refusal must leave the dialog open.
    for (const char* size : {"0", "3001", "abc"}) {
        SCOPED_TRACE(size);
        // Collects the messages shown during the run; one is expected for each refused size.
        MessageLog said;
        DYouTube dlg;
        dlg.m_strLink = "keep";
        RunDialog(dlg, [&](CDialog& d) {
            d.SetDlgItemText(DYouTube::kLink, "https://youtu.be/new");
            d.SetDlgItemText(DYouTube::kHeight, size);
            PressOk(d);
            // The dialog stays open after the refused OK.
            EXPECT_FALSE(d.IsEnded());
        });
        EXPECT_EQ(said.texts.size(), 1u);
        // Nothing is stored from a refused OK: the link keeps "keep", and the height keeps the
        // dialog's initial 364.
        EXPECT_EQ(dlg.m_strLink, "keep") << "a refused height stores no link either";
        EXPECT_EQ(dlg.m_nHeight, 364);
    }
}

TEST(SmallItemDialogs, ShapeVisibilityFollowsFillLineAndShape)
{
    // Each case gives shape, fill and line width, and which fill, gradient and line controls show
    // and whether the radius is enabled; fills 2, 6 and 7 show the gradient, fill 1 shows the fill
    // colour alone, and shapes 2, 6 and 7 enable the radius while shapes 0 and 8 do not.
    const struct {
        int shape, fill, line;
        bool fillColor, gradient, lineColor, radius;
    } cases[] = {
        {0, 0, 0, false, false, false, false}, {2, 1, 3, true, false, true, true},   {6, 2, 0, true, true, false, true},
        {7, 6, 1, true, true, true, true},     {8, 1, 0, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " " << c.fill << " " << c.line);
        CShapeItem shape;
        shape.m_nFrameShape = c.shape;
        shape.m_nFill = c.fill;
        shape.m_nFrameWidth = c.line;
        DShape dlg;
        dlg.m_pItem = &shape;
        RunDialog(dlg, [&](CDialog& d) {
            // The colour controls are tested through their parent container, and isVisibleTo(&d)
            // answers for a dialog that has not been shown, telling whether the widget would show
            // with it.
            auto shown = [&](int id) { return d.GetDlgItem(id)->parentWidget()->isVisibleTo(&d); };
            // Only the fill-6 case is photographed, so the screenshot shows the gradient controls.
            if (c.fill == 6)
                Screenshot(d, "DShape");
            EXPECT_EQ(shown(DShape::kFillColor), c.fillColor);
            // The relief and two-way controls are tested on themselves rather than on a parent,
            // and follow the fill colour.
            EXPECT_EQ(d.GetDlgItem(DShape::kFillRelief)->isVisibleTo(&d), c.fillColor);
            EXPECT_EQ(d.GetDlgItem(DShape::kTwoWay)->isVisibleTo(&d), c.fillColor);
            EXPECT_EQ(shown(DShape::kGradientColor), c.gradient);
            EXPECT_EQ(shown(DShape::kLineColor), c.lineColor);
            EXPECT_EQ(d.GetDlgItem(DShape::kLineRelief)->isVisibleTo(&d), c.lineColor);
            EXPECT_EQ(IsOn(d, DShape::kRadius), c.radius);
            // the rules run again when a list changes
            Choose(d, DShape::kFill, 0);
            Choose(d, DShape::kLineWidth, 0);
            // Fill 0 and line width 0 hide both colours, whatever the case started with.
            EXPECT_FALSE(shown(DShape::kFillColor));
            EXPECT_FALSE(shown(DShape::kLineColor));
            // Shape 2 enables the radius, even in the cases that began with shape 0 or 8.
            Choose(d, DShape::kShape, 2);
            EXPECT_TRUE(IsOn(d, DShape::kRadius));
        });
    }
}

TEST(SmallItemDialogs, ShapeRefusalsStoreNothing)
{
    // Each case gives a field, the text typed and whether OK accepts it: widths 0 and 3001 and
    // radius 1001 are refused, while height 3000 and radius 1000 are taken, so the limits count as
    // inside; an angle must be a number, and 45.5 is taken.
    const struct {
        int id;
        const char* typed;
        bool accepted;
    } cases[] = {{DShape::kWidth, "0", false},     {DShape::kWidth, "3001", false}, {DShape::kHeight, "3000", true},
                 {DShape::kRadius, "1001", false}, {DShape::kRadius, "1000", true}, {DShape::kAngle, "x", false},
                 {DShape::kAngle, "45.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.typed);
        CShapeItem shape;
        // Starts from shape 2, so a stored 1 proves the dialog's change landed.
        shape.m_nFrameShape = 2;
        // A byte snapshot of the whole item before the dialog runs, compared after a refusal to
        // show that no field changed.
        const CDataBlock before = [&] {
            CDataBlock b;
            CKJDoc::WriteSnapshot(shape, b);
            return b;
        }();
        MessageLog said;
        DShape dlg;
        dlg.m_pItem = &shape;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            Choose(d, DShape::kShape, 1); // a change that must not land when another value is refused
            d.SetDlgItemText(c.id, c.typed);
            PressOk(d);
        });
        // A refusal shows one message and gives IDCANCEL; an accepted value gives IDOK and no
        // message.
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(said.texts.size(), c.accepted ? 0u : 1u);
        CDataBlock after;
        CKJDoc::WriteSnapshot(shape, after);
        if (!c.accepted) {
            // The byte images are compared, not single fields, so any stored change would show.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.Data()), after.Size()),
                      std::string(reinterpret_cast<const char*>(before.Data()), before.Size()));
            EXPECT_EQ(shape.m_nFrameShape, 2);
        } else
            EXPECT_EQ(shape.m_nFrameShape, 1);
    }
}

TEST(SmallItemDialogs, EmailKeepsAnInheritedWeightAndLimitsItsTexts)
{
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        CEmailItem item;
        // Bold 2 shows as an unticked box, while italic 1 shows ticked.
        item.m_nBold = 2;
        item.m_nItalic = 1;
        DEmail dlg;
        dlg.m_pItem = &item;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(DEmail::kBold), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(DEmail::kItalic), 1);
            // Each of the five text boxes is limited to 200 characters.
            for (int id : {DEmail::kText, DEmail::kAddress, DEmail::kSubject, DEmail::kCc, DEmail::kInitialContent})
                EXPECT_EQ(qobject_cast<QLineEdit*>(d.GetDlgItem(id))->maxLength(), 200) << id;
            if (tick)
                d.CheckDlgButton(DEmail::kBold, 1);
            d.SetDlgItemText(DEmail::kCc, "copy@example.org");
            PressOk(d);
        });
        // An untouched Bold box keeps the stored 2; ticking it stores 1.
        EXPECT_EQ(item.m_nBold, tick ? 1 : 2);
        EXPECT_EQ(item.m_nItalic, 1);
        EXPECT_EQ(item.m_strCc, "copy@example.org");
    }
}

TEST(SmallItemDialogs, ShapeTextAndTextBulletOpenTheirDialogsOnTheItem)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CShapeItem shape;
        // The shape's own text colour before the nested dialog edits its caption.
        shape.m_crText = 0x0000FF;
        DShape dlg;
        dlg.m_pItem = &shape;
        // The hook serves both dialogs: the text dialog is told apart by dynamic_cast, and every
        // other call is the shape dialog, which clicks Text and then cancels.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (auto* text = dynamic_cast<DArtisticText*>(&d)) {
                // The text dialog edits the caption inside the shape, not a separate item.
                EXPECT_EQ(text->m_pItem, &shape.m_caption);
                text->m_pItem->m_crText = 0x00FF00;
                // "Georgia" fits within the face-name array.
                std::strcpy(text->m_pItem->m_lf.lfFaceName, "Georgia");
                return ok ? IDOK : IDCANCEL;
            }
            qobject_cast<QAbstractButton*>(d.GetDlgItem(DShape::kText))->click();
            d.OnCancel();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        // OK in the text dialog changes the shape's colour and face even though the outer shape
        // dialog is then cancelled; after Cancel the face stays "Arial", the shape's own.
        EXPECT_EQ(shape.m_crText, ok ? 0x00FF00u : 0x0000FFu);
        EXPECT_EQ(std::string(shape.m_lf.lfFaceName), ok ? "Georgia" : "Arial");
    }
    CTextItem item;
    DText text;
    text.m_pItem = &item;
    CItem* bulleted = nullptr;
    // The text dialog's Bullet button opens the bullet dialog on the text item itself; both
    // dialogs are cancelled, so only the item pointer is checked.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (auto* bullet = dynamic_cast<DBullet*>(&d)) {
            bulleted = bullet->m_pItem;
            return IDCANCEL;
        }
        qobject_cast<QAbstractButton*>(d.GetDlgItem(DText::kBullet))->click();
        return IDCANCEL;
    });
    text.DoModal();
    CDialog::SetModalHook(previous);
    EXPECT_EQ(bulleted, &item);
}

} // namespace field_shape_dialogs_test
