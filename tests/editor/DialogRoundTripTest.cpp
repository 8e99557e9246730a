// Every dialog's OK and Cancel, field by field, driven from the controls the dialog itself
// registered: for each control, a run sets it (alone) to a value other than the one it
// opened with and presses OK, and the record the dialog edits must differ from before; a
// run that sets every control and presses Cancel must leave the record byte-identical. A
// control added to a dialog is covered without a new test. Dialogs run as the designer
// opens them where a command does (the caller's copy back counts), else on their own.
#include "EditingFixture.h"

#include "controls/ColorControl.h"
#include "controls/FontChooser.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/TableDialogs.h"
#include "document/EditScope.h"
#include "framework/core/MessageBox.h"
#include "model/ItemLink.h"
#include "model/SiteObject.h"
#include "model/TextStyle.h"
#include "model/items/ImageItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/TableItem.h"
#include "editor/commands/ItemKinds.h"
#include "editor/commands/ItemProperties.h"
#include "resources/CommandIds.h"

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
#include <QtGui/QFont>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace edtest;

namespace {

// ---- the engine

// One opening of a dialog on a fresh record: open() makes the dialog run (the modal hook
// acts on it), record() gives the record's bytes as they are now.
struct Opening {
    virtual ~Opening() = default;
    virtual void Open() = 0;
    virtual std::vector<BYTE> Record() = 0;
};

struct Trip {
    const char* name;
    std::function<std::unique_ptr<Opening>()> make;
    // Controls that are no field of the record, each for a reason the table names.
    std::map<int, const char*> notFields = {};
};

// A number stays a number (an empty edit may take one), a text gets longer.
QString OtherText(const QString& text)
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
std::string Change(QWidget* w)
{
    if (!w || !w->isEnabled() || w->isHidden())
        return {};
    if (auto* color = dynamic_cast<CColorButton*>(w)) {
        const COLORREF now = color->GetColor();
        color->SetColor(now == 0x123456 ? 0x654321 : 0x123456);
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

// Runs one opening; act works on the first dialog opened (nested ones are cancelled).
void RunOpening(Opening& opening, const std::function<void(CDialog&)>& act)
{
    int depth = 0;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
        if (depth++ == 0)
            act(d);
        --depth;
        return d.IsEnded() ? d.GetResult() : IDCANCEL;
    });
    opening.Open();
    CDialog::SetModalHook(previous);
}

// The controls of the dialog as it opens that take a value, in the dialog's order.
std::vector<int> ValueControls(const Trip& trip)
{
    std::vector<int> ids;
    std::unique_ptr<Opening> opening = trip.make();
    RunOpening(*opening, [&](CDialog& d) {
        for (int id : d.ControlIds()) {
            QWidget* w = d.GetDlgItem(id);
            const bool takesValue = w && w->isEnabled() && !w->isHidden() &&
                                    (dynamic_cast<CColorButton*>(w) || !qobject_cast<QPushButton*>(w)) &&
                                    !qobject_cast<QLabel*>(w);
            if (takesValue && !trip.notFields.count(id))
                ids.push_back(id);
        }
        d.OnCancel();
    });
    return ids;
}

void CheckRoundTrip(const Trip& trip)
{
    SCOPED_TRACE(trip.name);
    const ProfileGuard profile;
    // every opening draws the same serials, so that records of different openings compare
    const int serials = GetObjectCounter();
    auto fresh = [&] {
        SetObjectCounter(serials);
        return trip.make();
    };
    const std::vector<int> ids = ValueControls(trip);
    ASSERT_FALSE(ids.empty()) << "the dialog did not open";
    // OK with nothing changed may still write (a list's choice taken over): each change
    // is measured against that record
    std::vector<BYTE> unchangedOk;
    {
        std::unique_ptr<Opening> opening = fresh();
        RunOpening(*opening, [](CDialog& d) { d.OnOK(); });
        unchangedOk = opening->Record();
    }
    int changed = 0;
    for (int id : ids) {
        std::unique_ptr<Opening> opening = fresh();
        const std::vector<BYTE>& before = unchangedOk;
        std::string what;
        bool ended = false;
        Messages messages;
        RunOpening(*opening, [&](CDialog& d) {
            what = Change(d.GetDlgItem(id));
            if (what.empty())
                return;
            d.OnOK();
            ended = d.IsEnded() && d.GetResult() == IDOK;
        });
        if (what.empty())
            continue; // a radio that is the one chosen: the other radios of its group count
        ++changed;
        EXPECT_TRUE(ended) << "OK was refused after control " << id << " (" << what << ") changed"
                           << (messages.texts.empty() ? std::string() : ": " + messages.texts.front());
        EXPECT_TRUE(opening->Record() != before) << "control " << id << " (" << what << ") changed, but OK left the record as it was";
    }
    EXPECT_GT(changed, 0);
    // Cancel after every control changed leaves the record byte for byte
    std::unique_ptr<Opening> opening = trip.make();
    const std::vector<BYTE> before = opening->Record();
    Messages messages;
    RunOpening(*opening, [&](CDialog& d) {
        for (int id : ids)
            Change(d.GetDlgItem(id));
        d.OnCancel();
    });
    const std::vector<BYTE> after = opening->Record();
    EXPECT_TRUE(after == before) << "Cancel changed the record at byte " << FirstDifference(before, after);
}

// ---- openings

std::vector<BYTE> Bytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Bytes();
}

// A command of the designer on one selected item of a page; the record is the item's.
struct CommandOnItem : Opening {
    EditCanvas canvas{700, 500};
    CItem* item;
    UINT command;
    CommandOnItem(int type, UINT id, const std::function<void(CItem&)>& prepare = {}) : command(id)
    {
        item = canvas.Add(type, 40, 60, 200, 120);
        if (prepare)
            prepare(*item);
        // Read back through an undo snapshot once, as Cancel reads it: kinds that size
        // themselves (form fields, shapes, buttons, pictures drawn from their settings)
        // take here the size a record read back lays out to, not the fixture's made-up
        // one, so that only the dialog's doing shows in the comparison.
        canvas.LayOut();
        {
            CEditScope readBack(canvas.doc, canvas.page, canvas.page, item, "read back");
            readBack.Cancel();
        }
        item->m_bSelected = 1;
    }
    void Open() override { ExecuteCommand(&canvas.view(), command); }
    std::vector<BYTE> Record() override
    {
        // Cancel reads the container back as new objects: look the item up again (an
        // emptied text deletes its item: no record is a record too)
        return canvas.page->GetChildCount() > 0 ? RecordBytes(*canvas.page->GetChild(0)) : std::vector<BYTE>{};
    }
};

// A command of the page, nothing selected; the record is the whole project (page settings
// live in the page, some in the project).
struct CommandOnPage : CommandOnItem {
    explicit CommandOnPage(UINT id) : CommandOnItem(ITEM_TEXT, id) { item->m_bSelected = 0; }
    std::vector<BYTE> Record() override { return Bytes([&](CArchive& ar) { canvas.doc.Serialize(ar); }); }
};

struct TableColumnOpening : Opening {
    CTableItem table;
    TableColumnOpening()
    {
        auto& column = table.AddColumn();
        column.m_strHeader = "Price";
        column.m_nWidth = 120;
        table.AddColumn();
    }
    void Open() override
    {
        DTableColumn dlg;
        dlg.m_pColumn = table.m_columns.front().get();
        dlg.DoModal();
    }
    std::vector<BYTE> Record() override { return RecordBytes(table); }
};

struct FontStyleOpening : Opening {
    CTextStyle style;
    void Open() override
    {
        DFontStyle dlg(&style);
        dlg.DoModal();
    }
    std::vector<BYTE> Record() override { return Bytes([&](CArchive& ar) { style.Serialize(ar, kVersionMemory); }); }
};

std::function<std::unique_ptr<Opening>()> OnItem(int type, UINT id, std::function<void(CItem&)> prepare = {})
{
    return [=] { return std::make_unique<CommandOnItem>(type, id, prepare); };
}

std::vector<Trip> Trips()
{
    return {
        {"Item Rename", [] { return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ITEM_RENAME); }},
        {"Link, a mail link",
         [] {
             return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ACTION_LINK, [](CItem& item) {
                 item.m_link.m_nKind = 4;
                 item.m_link.m_strEmail = "info@example.com";
                 item.m_link.m_strSubject = "Hello";
                 item.m_link.m_strBody = "Body";
             });
         }},
        {"Link, a web address",
         [] {
             return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ACTION_LINK, [](CItem& item) {
                 item.m_link.m_nKind = 2;
                 item.m_link.m_strUrl = "https://example.com/";
                 item.m_link.m_strArguments = "a=1";
             });
         }},
        {"Table column", [] { return std::make_unique<TableColumnOpening>(); }},
        {"Item Font", [] { return std::make_unique<CommandOnItem>(ITEM_TEXT, ID_ITEM_FONT); }},
        {"Font style", [] { return std::make_unique<FontStyleOpening>(); }},
        // the Item, Format and Align menus' dialogs on the selected item
        {"Item Padding", OnItem(ITEM_TEXT, ID_ITEM_PADDING)},
        {"Item Background", OnItem(ITEM_TEXT, ID_ITEM_BACKGROUND)},
        {"Text Align", OnItem(ITEM_TEXT, ID_TEXT_ALIGN_DIALOG)},
        {"Box Align", OnItem(ITEM_TEXT, ID_BOX_ALIGN_DIALOG)},
        {"Item Radius", OnItem(ITEM_TEXT, ID_ITEM_RADIUS)},
        {"Item Opacity", OnItem(ITEM_TEXT, ID_ITEM_OPACITY)},
        {"Item Box Shadow", OnItem(ITEM_TEXT, ID_ITEM_BOX_SHADOW)},
        {"Item Text Shadow", OnItem(ITEM_TEXT, ID_ITEM_TEXT_SHADOW)},
        {"Item Margins", OnItem(ITEM_TEXT, ID_ITEM_MARGINS, [](CItem& item) { item.m_bPositioned = 0; })},
        {"Item Columns", OnItem(ITEM_PARAGRAPH, ID_ITEM_COLUMNS)},
        {"Item Bullet", OnItem(ITEM_TEXT, ID_ITEM_BULLET)},
        {"Tab Index", OnItem(ITEM_INPUT_FIELD, ID_FORM_TAB_INDEX)},
        {"Position", OnItem(ITEM_TEXT, ID_ARRANGE_POSITION)},
        {"Overlapping", OnItem(ITEM_TEXT, ID_ARRANGE_OVERLAPPING)},
        // the Page menu's dialogs
        {"Page Title", [] { return std::make_unique<CommandOnPage>(ID_PAGE_TITLE); }},
        {"Page Setup", [] { return std::make_unique<CommandOnPage>(ID_PAGE_SETUP); }},
        {"Page Margin", [] { return std::make_unique<CommandOnPage>(ID_PAGE_MARGIN); }},
        {"Page Height", [] { return std::make_unique<CommandOnPage>(ID_PAGE_HEIGHT); }},
    };
}

// Kinds whose round trip on a new item does not hold yet, with what the run showed; each
// needs a look of its own (a real fault, or a fixture the dialog needs) before it joins.
const std::map<int, const char*> kKindsNotYetClean = {
    // it opens, but is a picture list and push buttons (add, remove, move, sub-dialogs):
    // no control here takes a value to set and read back
    {ITEM_GALLERY, "no control of the dialog takes a value"},
};

// The kinds Item/Properties knows, by type code.
const std::vector<int>& PropertyKinds()
{
    static const std::vector<int> kinds = [] {
        std::vector<int> out;
        for (int type = 0; type < 64; ++type)
            if (FindItemKind(type) && !kKindsNotYetClean.count(type))
                out.push_back(type);
        return out;
    }();
    return kinds;
}

std::string TestName(const char* text)
{
    std::string name;
    for (char c : std::string(text))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

class DialogRoundTrip : public ::testing::TestWithParam<std::size_t> {};
class ItemPropertiesRoundTrip : public ::testing::TestWithParam<std::size_t> {};

} // namespace

TEST_P(DialogRoundTrip, EveryControlReachesTheRecordOnOkAndCancelKeepsIt) { CheckRoundTrip(Trips()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogRoundTrip, ::testing::Range(std::size_t(0), Trips().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return TestName(Trips()[info.param].name); });

// Item/Properties of every kind, on a new item of the kind.
TEST_P(ItemPropertiesRoundTrip, EveryControlReachesTheItemOnOkAndCancelKeepsIt)
{
    const int type = PropertyKinds()[GetParam()];
    { EditCanvas registers; } // the first view registers the commands and the dialogs
    ASSERT_TRUE(FindItemKind(type)->properties) << "Item/Properties has no dialog for this kind";
    CheckRoundTrip({FindItemKind(type)->undo, [type] {
                        // with words of its own: an emptied text item is deleted on OK
                        return std::make_unique<CommandOnItem>(type, ID_ITEM_PROPERTIES, [](CItem& item) {
                            if (item.m_strText.IsEmpty())
                                item.m_strText = "Some words";
                            // what OK asks of the kind before it takes anything: a picture
                            // its file name, a PayPal button the address it pays to
                            if (auto* image = dynamic_cast<CImageItem*>(&item);
                                image && (item.m_nType == ITEM_IMAGE || item.m_nType == ITEM_GIF)) {
                                image->m_strBaseName = "picture";
                                // and a picture, which Export as JPEG turns into a JPEG
                                image->m_picture.Create(item.m_nWidth, item.m_nHeight);
                                image->m_nRenderWidth = item.m_nWidth;
                                image->m_nRenderHeight = item.m_nHeight;
                                image->Render(0);
                            }
                            if (auto* paypal = dynamic_cast<CPayPalItem*>(&item))
                                paypal->m_strBusiness = "shop@example.com";
                        });
                    }});
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemPropertiesRoundTrip, ::testing::Range(std::size_t(0), PropertyKinds().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(FindItemKind(PropertyKinds()[info.param])->undo) + std::to_string(PropertyKinds()[info.param]);
                         });

// The platform's font dialog has no control table of ours: what it offers is what a QFont
// carries back through the same conversion the chooser uses. Each choice alone reaches the
// item on OK; a cancelled chooser leaves the item byte for byte.
TEST(FontChooserRoundTrip, EveryChoiceReachesTheItemOnOkAndCancelKeepsIt)
{
    const struct {
        const char* what;
        std::function<void(QFont&)> change;
    } choices[] = {
        {"face", [](QFont& f) { f.setFamily(f.family() == QStringLiteral("Liberation Serif") ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Serif")); }},
        {"size", [](QFont& f) { f.setPointSize(f.pointSize() + 7); }},
        {"weight", [](QFont& f) { f.setBold(!f.bold()); }},
        {"italic", [](QFont& f) { f.setItalic(!f.italic()); }},
    };
    const ProfileGuard profile;
    const int serials = GetObjectCounter();
    auto run = [&](const std::function<bool(LOGFONT&)>& answer) {
        SetObjectCounter(serials);
        CommandOnItem opening(ITEM_ARTISTIC_TEXT, ID_ITEM_FONT);
        const std::vector<BYTE> before = opening.Record();
        const FontDialogHook previous = SetFontDialogHook(answer);
        opening.Open();
        SetFontDialogHook(previous);
        return std::make_pair(before, opening.Record());
    };
    // the description as the dialog hands it back unchanged: through the same conversion
    const std::vector<BYTE> unchangedOk = run([](LOGFONT& lf) {
                                             lf = LogFontFromQFont(QFontFromLogFont(lf));
                                             return true;
                                         }).second;
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.what);
        const std::vector<BYTE> after = run([&](LOGFONT& lf) {
                                            QFont font = QFontFromLogFont(lf);
                                            choice.change(font);
                                            lf = LogFontFromQFont(font);
                                            return true;
                                        }).second;
        EXPECT_TRUE(after != unchangedOk) << "the chooser's " << choice.what << " did not reach the item";
    }
    const auto [before, after] = run([&](LOGFONT& lf) {
        for (const auto& choice : choices) {
            QFont font = QFontFromLogFont(lf);
            choice.change(font);
            lf = LogFontFromQFont(font);
        }
        return false;
    });
    EXPECT_TRUE(after == before) << "Cancel changed the item at byte " << FirstDifference(before, after);
}
