// The dialog kit: every dialog table against the dialog built from it, translation once at
// opening, the exchanges' errors and number forms, image strips and the report list.
#include "DialogTestSupport.h"

#include "controls/ColorControl.h"
#include "controls/DialogKit.h"
#include "dialogs/CodeView.h"
#include "dialogs/DialogTables.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/GridDialog.h"
#include "dialogs/InsertCharacter.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/TitleDialog.h"
#include "framework/core/TranslationMap.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/Item.h"
#include "model/TextStyle.h"

#include <gtest/gtest.h>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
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

#include <clocale>
#include <map>
#include <memory>
#include <set>
#include <string>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace dialog_kit_test {

using namespace dialogtest;

namespace {

// Every text the translation was asked for, in order.
std::vector<std::string> g_asked;
// Translations that RecordingLookup answers from. A text with no entry here is left unchanged and
// reported as untranslated. Each LookupScope replaces the whole map, so entries never carry over
// from one test to the next.
std::map<std::string, std::string> g_translations;

// Records every text before looking it up, so a test can compare what was asked even when nothing
// gets translated. On a hit it overwrites the caller's text in place and returns true; on a miss
// the text stays as it was and the result is false.
bool RecordingLookup(CString& text)
{
    g_asked.emplace_back(text.GetString());
    auto it = g_translations.find(text.GetString());
    if (it == g_translations.end())
        return false;
    text = it->second.c_str();
    return true;
}

// Installs RecordingLookup for the life of a block and puts the earlier lookup back in the
// destructor, so the global hook is restored even when an ASSERT leaves the test early. g_asked is
// cleared on construction, so only texts asked after the scope opens are counted.
struct LookupScope {
    explicit LookupScope(std::map<std::string, std::string> translations = {})
    {
        g_asked.clear();
        g_translations = std::move(translations);
        // The lookup in place before this scope is saved before the swap; the destructor
        // reinstalls exactly this value.
        m_previous = GetTranslationLookup();
        SetTranslationLookup(RecordingLookup);
    }
    ~LookupScope() { SetTranslationLookup(m_previous); }
    TranslationLookup m_previous;
};

// Maps each table kind to the widget class the builder must produce. Static and Group both come
// out as QLabel, and Combo differs from EditCombo only by isEditable(). Custom accepts any
// non-null widget, because its class comes from the factory handed to BuildDialog. A null widget
// fails every kind.
bool IsKind(QWidget* w, DlgKind kind)
{
    switch (kind) {
    case DlgKind::Static:
    case DlgKind::Group: return qobject_cast<QLabel*>(w) != nullptr;
    case DlgKind::Edit: return qobject_cast<QLineEdit*>(w) != nullptr;
    case DlgKind::MultiEdit: return qobject_cast<QPlainTextEdit*>(w) != nullptr;
    case DlgKind::Button: return qobject_cast<QPushButton*>(w) != nullptr;
    case DlgKind::Check: return qobject_cast<QCheckBox*>(w) != nullptr;
    case DlgKind::Radio: return qobject_cast<QRadioButton*>(w) != nullptr;
    case DlgKind::Combo: return qobject_cast<QComboBox*>(w) && !qobject_cast<QComboBox*>(w)->isEditable();
    case DlgKind::EditCombo: return qobject_cast<QComboBox*>(w) && qobject_cast<QComboBox*>(w)->isEditable();
    case DlgKind::List: return qobject_cast<QListWidget*>(w) != nullptr;
    case DlgKind::Color: return dynamic_cast<CColorButton*>(w) != nullptr;
    case DlgKind::Custom: return w != nullptr;
    }
    return false;
}

// A dialog table paired with a factory for the dialog built from it; name is used only to label
// failures through SCOPED_TRACE.
struct TableCase {
    const char* name;
    const DlgTemplate* table;
    std::function<std::unique_ptr<CDialog>()> make;
};

// These live at namespace scope so the pointers DFontStyle and DLink keep to them stay valid for
// the life of every dialog AllTables makes.
CTextStyle g_style;
CItemLink g_link;

// One entry per dialog table. Both table tests below walk this list, so a table with no entry here
// is checked by neither. Most factories only construct the dialog; DLink and DCrop are given the
// fields shown before they are opened.
std::vector<TableCase> AllTables()
{
    // Wraps each lambda in the same std::function type, so closures of different types fit into
    // one brace list of TableCase.
    auto make = [](auto factory) { return std::function<std::unique_ptr<CDialog>()>(factory); };
    return {
        {"DGrid", &kGridTemplate, make([] { return std::make_unique<DGrid>(); })},
        {"DFont", &kFontTemplate, make([] { return std::make_unique<DFont>(); })},
        {"DFontStyle", &kFontStyleTemplate, make([] { return std::make_unique<DFontStyle>(&g_style); })},
        {"DInsertCharacter", &kInsertCharacterTemplate, make([] { return std::make_unique<DInsertCharacter>(); })},
        {"DCodeView", &kCodeViewTemplate, make([] { return std::make_unique<DCodeView>(); })},
        {"DCss", &kCssTemplate, make([] { return std::make_unique<DCss>(); })},
        {"DLink", &kLinkTemplate, make([] {
             auto d = std::make_unique<DLink>();
             // The link pointer is set after construction and before the dialog is opened by any
             // test.
             d->m_pLink = &g_link;
             return d;
         })},
        {"DPosition", &kPositionTemplate, make([] { return std::make_unique<DPosition>(); })},
        {"DResize", &kResizeTemplate, make([] { return std::make_unique<DResize>(); })},
        {"DBoxResize", &kBoxResizeTemplate, make([] { return std::make_unique<DBoxResize>(); })},
        {"DMetafileRaster", &kMetafileRasterTemplate, make([] { return std::make_unique<DMetafileRaster>(); })},
        {"DPageWidth", &kPageWidthTemplate, make([] { return std::make_unique<DPageWidth>(); })},
        {"DPageHeight", &kPageHeightTemplate, make([] { return std::make_unique<DPageHeight>(); })},
        {"DOpacity", &kOpacityTemplate, make([] { return std::make_unique<DOpacity>(); })},
        {"DOverlapping", &kOverlappingTemplate, make([] { return std::make_unique<DOverlapping>(); })},
        {"DTabIndex", &kTabIndexTemplate, make([] { return std::make_unique<DTabIndex>(); })},
        {"DPadding", &kPaddingTemplate, make([] { return std::make_unique<DPadding>(); })},
        {"DBodyMargin", &kBodyMarginTemplate, make([] { return std::make_unique<DBodyMargin>(); })},
        {"DBorder", &kBorderTemplate, make([] { return std::make_unique<DBorder>(); })},
        {"DBorderRadius", &kBorderRadiusTemplate, make([] { return std::make_unique<DBorderRadius>(); })},
        {"DBoxShadow", &kBoxShadowTemplate, make([] { return std::make_unique<DBoxShadow>(); })},
        {"DColumns", &kColumnsTemplate, make([] { return std::make_unique<DColumns>(); })},
        {"DCrop", &kCropTemplate, make([] {
             auto d = std::make_unique<DCrop>();
             // Both limits are set to 10 in one chained assignment.
             d->m_nMaxWidth = d->m_nMaxHeight = 10;
             return d;
         })},
        {"DDropShadow", &kDropShadowTemplate, make([] { return std::make_unique<DDropShadow>(); })},
        {"DDuplicate", &kDuplicateTemplate, make([] { return std::make_unique<DDuplicate>(); })},
        {"DEdgeFadeout", &kEdgeFadeoutTemplate, make([] { return std::make_unique<DEdgeFadeout>(); })},
        {"DFileNode", &kFileNodeTemplate, make([] { return std::make_unique<DFileNode>(); })},
    };
}

// A small dialog on a table of the test's own.
const DlgControl kTinyControls[] = {
    {IDC_STATIC, DlgKind::Static, "A", nullptr, 0},      {1000, DlgKind::Edit, nullptr, nullptr, 0},
    {1001, DlgKind::Combo, nullptr, "one|two", 0},       {1002, DlgKind::Custom, nullptr, nullptr, 0},
    {1003, DlgKind::Check, "Check", nullptr, 0},         {1004, DlgKind::EditCombo, nullptr, "7|8", 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
};
// The tests read the second field as the caption and the third as the translate flag, so opening
// DTiny asks for "A". The TranslationRunsOnceAtOpening test depends on this.
const DlgTemplate kTinyTemplate{1, "A", true, kTinyControls};

// A test dialog built from kTinyTemplate. Each test assigns `exchange` to choose what UpdateData
// moves; with it left empty, DoDataExchange does nothing and UpdateData has no fields to exchange.
struct DTiny : CDialog {
    std::function<void(CDataExchange*)> exchange;
    DTiny()
    {
        // The factory is called for the Custom row, 1002, and answers with a QSlider parented to
        // the dialog. Id 1002 is therefore neither a text, a list nor a check, which the
        // exchange-error cases rely on.
        BuildDialog(*this, kTinyTemplate, [](CDialog& d, const DlgControl&) { return new QSlider(&d); });
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (exchange)
            exchange(pDX);
    }
};

} // namespace

// For every table, each non-static id appears once and exists in the built dialog with the kind
// its row names. ControlIds must also equal the table's ids in table order, so the dialog can hold
// no control that the table lacks. The window title must equal the caption.
TEST(DialogTables, EveryTableIsTheDialogsControlsInOrder)
{
    for (const TableCase& c : AllTables()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDialog> dlg = c.make();
        std::vector<int> tableIds;
        std::set<int> seen;
        for (const DlgControl& row : c.table->controls) {
            // IDC_STATIC rows may repeat and own no control to look up, so they are left out of
            // the duplicate check and of the expected id order.
            if (row.id == IDC_STATIC)
                continue;
            // set::insert reports false in .second for an id already seen, which flags a duplicate
            // id.
            EXPECT_TRUE(seen.insert(row.id).second) << "id " << row.id << " twice";
            tableIds.push_back(row.id);
            QWidget* w = dlg->GetDlgItem(row.id);
            // In a TEST body ASSERT returns from the whole function, so one missing control ends
            // the loop over all tables, not just this case.
            ASSERT_NE(w, nullptr) << row.id;
            EXPECT_TRUE(IsKind(w, row.kind)) << "id " << row.id << " is not of its kind";
        }
        EXPECT_EQ(dlg->ControlIds(), tableIds);
        EXPECT_EQ(dlg->windowTitle().toStdString(), c.table->caption);
    }
}

// Opening a dialog asks for its caption and each non-empty control text, counted as a multiset, so
// a text used twice in a table must be asked twice. A table whose translate flag is off must ask
// nothing. The Borders table is left to the next test.
TEST(DialogTables, OpeningAsksExactlyTheTablesTexts)
{
    for (const TableCase& c : AllTables()) {
        if (c.table == &kBorderTemplate)
            continue; // a page: its sheet translates it (below)
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDialog> dlg = c.make();
        // The scope starts after construction and clears g_asked, so only what opening the dialog
        // asks is counted.
        LookupScope lookup;
        // The body does nothing, so the only texts recorded come from opening.
        RunDialog(*dlg, [](CDialog&) {});
        std::multiset<std::string> expected;
        // With the flag off, expected stays empty, and any text asked fails the comparison.
        if (c.table->translate) {
            expected.insert(c.table->caption);
            for (const DlgControl& row : c.table->controls)
                if (row.text && *row.text)
                    expected.insert(row.text);
        }
        EXPECT_EQ(std::multiset<std::string>(g_asked.begin(), g_asked.end()), expected);
    }
}

// EditBorders opens a property sheet. The hook activates each page in turn and cancels. Each of
// the five pages must ask for its labels once, and the sheet's caption must be asked only once, so
// a page is never translated twice.
TEST(DialogTables, TheBordersSheetTranslatesItsPagesOnce)
{
    // Storage that EditBorders edits; the test never reads it back.
    CBorderSide sides[BORDER_COUNT];
    LookupScope lookup(std::map<std::string, std::string>{{"Border Size", "Breite"}});
    // SetModalHook returns the hook it replaces; that hook is reinstalled after the call, so later
    // tests run dialogs normally. The hook's return value becomes the dialog's result, IDCANCEL
    // here.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(&d);
        // Every page index is activated in turn, so all five pages are shown before the counts
        // below.
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            sheet->SetActivePage(i);
        Screenshot(d, "Borders");
        return IDCANCEL;
    });
    // After the sheet is cancelled, EditBorders returns 0.
    EXPECT_EQ(EditBorders(sides), 0);
    CDialog::SetModalHook(previous);
    // Five pages, each label asked once.
    EXPECT_EQ(std::count(g_asked.begin(), g_asked.end(), "Border Size:"), 5);
    EXPECT_EQ(std::count(g_asked.begin(), g_asked.end(), "Border Color"), 5);
    EXPECT_EQ(std::count(g_asked.begin(), g_asked.end(), "Borders"), 1);
}

// The map sends A to B and B to C. Both the caption and the static label read "B", so each text is
// looked up once and a translated text is not fed to the lookup again. The dialog is built before
// the scope is installed, so getting "B" at all shows the lookup runs when the dialog is opened.
TEST(DialogKit, TranslationRunsOnceAtOpening)
{
    DTiny dlg;
    LookupScope lookup(std::map<std::string, std::string>{{"A", "B"}, {"B", "C"}});
    RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("B"));
        EXPECT_EQ(d.findChildren<QLabel*>().front()->text(), QStringLiteral("B"));
    });
    // Entries of a table's list are its own data, never asked.
    EXPECT_EQ(std::count(g_asked.begin(), g_asked.end(), "one"), 0);
}

// Neither DBoxShadow nor DFileNode asks for any text, even though the map holds entries for the
// box shadow caption and for "Delete". The file name, data put in by the caller, is shown exactly
// as given.
TEST(DialogKit, ExemptDialogsAskNothing)
{
    LookupScope lookup(std::map<std::string, std::string>{{"Box Shadow", "X"}, {"Delete", "Y"}});
    DBoxShadow shadow;
    RunDialog(shadow, [](CDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("Box Shadow")); });
    DFileNode file;
    file.m_strName = "Delete";
    RunDialog(file, [](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(DFileNode::kName), CString("Delete")); });
    EXPECT_TRUE(g_asked.empty());
}

// Loads a translation map from key=value lines ending in CRLF and uses its Lookup directly. The
// caption comes out as the translated title, " : ", then m_strCaption. Labels read as their
// translation followed by a colon, although the entries have none. The OK button is translated
// too. The combo's entries keep their own text.
TEST(DialogKit, LangIniTranslatesTheFontDialog)
{
    // Static, so the lambda below can use it without a capture.
    static CTranslationMap map;
    map.LoadText("Font=Schrift\r\nFace Name=Schriftart\r\nBold=Fett\r\nOK=Gut\r\n");
    const TranslationLookup previous = GetTranslationLookup();
    SetTranslationLookup([](CString& text) { return map.Lookup(text); });
    DFont dlg;
    dlg.m_strCaption = "body";
    RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Schrift : body"));
        std::set<QString> labels;
        for (QLabel* l : d.findChildren<QLabel*>())
            labels.insert(l->text());
        EXPECT_TRUE(labels.count(QStringLiteral("Schriftart:")));
        EXPECT_TRUE(labels.count(QStringLiteral("Fett:")));
        EXPECT_EQ(d.GetDlgItemText(IDOK), CString("Gut"));
        // the list entries stay as they are
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(1020))->itemText(1), QStringLiteral("bold"));
    });
    // The lookup saved at the start is reinstalled. This test uses only EXPECTs, so this line is
    // always reached.
    SetTranslationLookup(previous);
}

namespace {
// A dialog whose first registered controls cannot take the focus.
class FirstControlsOff : public CDialog {
public:
    // The static label comes first, then edit 11 (disabled) and edit 12 (hidden), so the first
    // control that can take the focus is edit 13 with the text "third".
    FirstControlsOff()
    {
        CreateStatic(10, "Name:");
        CreateEdit(11)->setEnabled(false);
        CreateEdit(12)->hide();
        CreateEdit(13)->setText(QStringLiteral("third"));
        CreateButton(IDOK, "OK", true);
    }
};
// One that puts the focus where it wants it and says so.
class OwnFocus : public CDialog {
public:
    // At opening the focus would normally go to edit 20, the first tab stop. OnInitDialog moves it
    // to 21 and returns FALSE to say the focus has already been placed, and the kit must leave it
    // there.
    OwnFocus()
    {
        CreateEdit(20)->setText(QStringLiteral("first"));
        CreateEdit(21)->setText(QStringLiteral("second"));
    }
    BOOL OnInitDialog() override
    {
        // The base runs first, and only then is the focus moved, so this choice is the last one
        // made.
        CDialog::OnInitDialog();
        GotoDlgCtrl(GetDlgItem(21));
        return FALSE;
    }
};
} // namespace

// Each case opens a dialog and checks which control holds the focus and that its whole text is
// selected. The second part shows the dialog on screen and sends real key presses, proving that
// typing replaces the proposed text instead of adding to it.
TEST(DialogKit, OpeningFocusesTheFirstTabStopWithItsTextSelected)
{
    const struct {
        const char* what;
        std::function<std::unique_ptr<CDialog>()> make;
        int focused;
        const char* selected;
    } cases[] = {
        {"Insert/Heading",
         [] {
             auto d = std::make_unique<DHeading>();
             d->m_text = "New Title";
             return std::unique_ptr<CDialog>(std::move(d));
         },
         1000, "New Title"},
        {"Page Title",
         [] {
             auto d = std::make_unique<DTitle>();
             d->m_title.FromUtf8("Home");
             return std::unique_ptr<CDialog>(std::move(d));
         },
         1000, "Home"},
        {"disabled and hidden skipped", [] { return std::unique_ptr<CDialog>(new FirstControlsOff); }, 13, "third"},
        {"the dialog's own choice", [] { return std::unique_ptr<CDialog>(new OwnFocus); }, 21, "second"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CDialog> dlg = c.make();
        // The lambda captures c by reference, so failures name the case through c.what.
        RunDialog(*dlg, [&c](CDialog& d) {
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(c.focused)) << c.what;
            auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(c.focused));
            ASSERT_NE(edit, nullptr) << c.what;
            EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.selected)) << c.what;
        });
    }
    // On screen, typing replaces the proposed heading at once.
    DHeading heading;
    heading.m_text = "New Title";
    const int result = RunDialog(heading, [](CDialog& d) {
        // The dialog must be shown and made the active window, with events processed, before
        // QApplication::focusWidget reports its real focus.
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, d.GetDlgItem(1000));
        for (QChar ch : QStringLiteral("Intro")) {
            // Key code 0 with the character as the event's text, so only the text matters to the
            // edit.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focused, &key);
        }
        // PressOk makes the dialog exchange its data back, so m_text gets what was typed.
        PressOk(d);
        d.hide();
    });
    EXPECT_EQ(result, IDOK);
    // "Intro" and not "New TitleIntro": the first key press replaced the selected text.
    EXPECT_EQ(heading.m_text.GetUtf8(), CString("Intro"));
}

// Each case pairs a DDX call with a control of the wrong kind, or with an id the dialog lacks.
// UpdateData must fail in both directions, and each failure must post exactly one message, the
// first of which must mention "control".
TEST(DialogKit, ExchangeWithAControlOfAnotherKindIsAnError)
{
    struct Case {
        const char* what;
        std::function<void(CDataExchange*)> exchange;
    };
    int i = 0;
    CString s;
    const Case cases[] = {
        {"check on an edit", [&](CDataExchange* p) { DDX_Check(p, 1000, i); }},
        {"combo index on a check", [&](CDataExchange* p) { DDX_CBIndex(p, 1003, i); }},
        {"list index on a combo", [&](CDataExchange* p) { DDX_LBIndex(p, 1001, i); }},
        {"slider on an edit", [&](CDataExchange* p) { DDX_Slider(p, 1000, i); }},
        {"text of a custom control", [&](CDataExchange* p) { DDX_Text(p, 1002, s); }},
        {"number of a custom control", [&](CDataExchange* p) { DDX_Text(p, 1002, i); }},
        {"missing id", [&](CDataExchange* p) { DDX_Text(p, 4242, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DTiny dlg;
        dlg.exchange = c.exchange;
        MessageLog log;
        // One failure for the write to the controls and one for the read back gives the two
        // messages counted below.
        EXPECT_FALSE(dlg.UpdateData(FALSE));
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(log.texts.size(), 2u);
        // Only the first message is checked for the word.
        EXPECT_NE(log.texts[0].Find("control"), -1) << log.texts[0].GetString();
    }
    // The custom control's window title is never its text.
    DTiny dlg;
    // A custom control's window title is set, yet GetDlgItemText returns an empty string, so a
    // custom control's text is never read from its title.
    dlg.GetDlgItem(1002)->setWindowTitle(QStringLiteral("title"));
    EXPECT_EQ(dlg.GetDlgItemText(1002), CString(""));
}

// DDX_TextBlankZero shows 0 as an empty field and reads an empty field as 0; other values
// round-trip, and spaces around a number are ignored. For example, -2.25 is shown as "-2.25", then
// the field is cleared and d reads back 0. DDX_Text on the editable combo 1004 reads a signed
// value, -15.
TEST(DialogKit, BlankForZeroDoublesAndSignedComboNumbers)
{
    double d = 0;
    int n = 0;
    DTiny dlg;
    dlg.exchange = [&](CDataExchange* p) {
        DDX_TextBlankZero(p, 1000, d);
        DDX_Text(p, 1004, n);
    };
    struct Case {
        double in;
        const char* shown;
        const char* typed;
        double out;
    } const cases[] = {
        {0, "", "", 0},
        {0.5, "0.5", "0.5", 0.5},
        {12, "12", " 12 ", 12},
        {-2.25, "-2.25", "", 0},
    };
    for (const Case& c : cases) {
        d = c.in;
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        EXPECT_EQ(dlg.GetDlgItemText(1000), CString(c.shown)) << c.in;
        dlg.SetDlgItemText(1000, c.typed);
        // The combo's edit text is set on every round, so n is checked afresh each time.
        dlg.SetDlgItemText(1004, "-15");
        ASSERT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(d, c.out) << c.typed;
        EXPECT_EQ(n, -15);
    }
    MessageLog log;
    // Text that is not a number makes the read fail with a single message. The combo still holds
    // "-15", so the failure comes from 1000.
    dlg.SetDlgItemText(1000, "abc");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(log.texts.size(), 1u);
}

TEST(DialogKit, DecimalPointUnderACommaLocale)
{
    // The name is copied into a std::string because setlocale may overwrite the buffer it returns
    // on a later call.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // A German locale, compiled for the test when the system has none.
    QTemporaryDir locales;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // When the system lacks a German locale, localedef compiles one into the temporary
        // directory, and LOCPATH points the C library at it. The result of localedef is not
        // checked; if it failed, the second setlocale fails and the test is skipped.
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           locales.filePath(QStringLiteral("de_DE.UTF-8"))});
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            GTEST_SKIP() << "no comma locale available";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 0.5);
    // This confirms that the C library really writes a decimal comma here, so the dialog's "0.5"
    // below proves a point is used regardless of locale.
    ASSERT_STREQ(probe, "0,5") << "the locale writes a decimal comma";
    double d = 0.5;
    DTiny dlg;
    dlg.exchange = [&](CDataExchange* p) { DDX_TextBlankZero(p, 1000, d); };
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    // Under this locale printf would write "0,5", but the field shows a point.
    EXPECT_EQ(dlg.GetDlgItemText(1000), CString("0.5"));
    dlg.SetDlgItemText(1000, "0.75");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(d, 0.75);
    // The original numeric locale and environment are restored for later tests.
    std::setlocale(LC_NUMERIC, old.c_str());
    qunsetenv("LOCPATH");
}

// With placement 0 the in-flow radio is checked and X and Y are disabled; with placement 1 the
// moveable radio is checked and they are enabled. Clicking the other radio flips the enabled state
// at once. On OK the new placement is stored, and the coordinates are kept as 10 and 20 either
// way.
TEST(DialogKit, PositionRadiosBothWays)
{
    const struct {
        int placement;
        bool enabled;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        DPosition dlg;
        dlg.m_nPlacement = c.placement;
        dlg.m_nX = 10;
        dlg.m_nY = 20;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(DPosition::kInFlow), c.placement == 0);
            EXPECT_EQ(d.IsDlgButtonChecked(DPosition::kMoveable), c.placement == 1);
            EXPECT_EQ(d.GetDlgItem(DPosition::kX)->isEnabled(), c.enabled);
            EXPECT_EQ(d.GetDlgItem(DPosition::kY)->isEnabled(), c.enabled);
            // the other radio
            qobject_cast<QRadioButton*>(d.GetDlgItem(c.placement ? DPosition::kInFlow : DPosition::kMoveable))->click();
            EXPECT_EQ(d.GetDlgItem(DPosition::kX)->isEnabled(), !c.enabled);
            PressOk(d);
        });
        // Placement flips: 0 becomes 1 and 1 becomes 0.
        EXPECT_EQ(dlg.m_nPlacement, 1 - c.placement);
        EXPECT_EQ(dlg.m_nX, 10);
        EXPECT_EQ(dlg.m_nY, 20);
    }
}

// A 32×16 strip split into 16-pixel frames gives two images. Only pixels of exactly (255,0,255)
// become transparent. A near-magenta pixel and a black pixel stay opaque, and an opaque pixel
// keeps its colour.
TEST(DialogKit, MagentaStripIsTransparentExactlyThere)
{
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    strip.setPixel(3, 4, qRgb(10, 20, 30));
    // Strip column 21 is column 5 of the second frame, which is where the loop below expects it.
    strip.setPixel(16 + 5, 6, qRgb(254, 0, 255)); // near magenta stays
    strip.setPixel(16 + 7, 7, qRgb(0, 0, 0));
    CImageList list;
    ASSERT_TRUE(list.CreateFromStrip(strip, 16));
    ASSERT_EQ(list.GetImageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QImage img = list.GetImage(i);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool opaque =
                    (i == 0 && x == 3 && y == 4) || (i == 1 && ((x == 5 && y == 6) || (x == 7 && y == 7)));
                EXPECT_EQ(qAlpha(img.pixel(x, y)), opaque ? 255 : 0) << i << " " << x << "," << y;
            }
    }
    EXPECT_EQ(list.GetImage(0).pixel(3, 4), qRgb(10, 20, 30));
    // An index past the last frame gives a null image.
    EXPECT_TRUE(list.GetImage(2).isNull());
}

// Rows 3, 0 and 4 are selected one at a time with multi-select on. The data and row numbers come
// back in row order, not click order. Each selection sends one LVN_ITEMCHANGED notification under
// the list's id, 2000.
TEST(DialogKit, ReportListGivesSelectedRowsDataInOrder)
{
    DTiny dlg;
    auto* list = new CReportList(&dlg, 2000);
    list->InsertColumn(0, "Page", 300);
    list->InsertColumn(1, "File", 500);
    list->SetMultiSelect(true);
    for (int i = 0; i < 5; ++i) {
        // InsertItem takes the text, the image index and the row's data: row i gets image i % 2
        // and data 100 + i. Row 3 therefore has image 1, and rows 0, 3 and 4 carry 100, 103 and
        // 104.
        const int row = list->InsertItem(CString::Formatted("row %d", i), i % 2, 100 + i);
        list->SetItemText(row, 1, CString::Formatted("file%d.html", i));
    }
    int changes = 0;
    dlg.OnNotify(2000, LVN_ITEMCHANGED, [&] { ++changes; });
    list->SelectRow(3);
    list->SelectRow(0);
    list->SelectRow(4);
    EXPECT_EQ(list->GetSelectedData(), (std::vector<std::intptr_t>{100, 103, 104}));
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list->GetItemText(2, 1), CString("file2.html"));
    EXPECT_EQ(list->GetItemImage(3), 1);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("File"));
}

// Tree items keep their data and image index. A page's image is drawn from the image list, so its
// icon is not null. TVN_SELCHANGED is sent after the selection changes, since the handler reads
// GetSelectedItem and sees 42 and then 43. FindData returns null for data no item carries. The
// tree is registered under id 3000.
TEST(DialogKit, TreeNodesCarryDataAndImagesAndReportSelection)
{
    DTiny dlg;
    auto* tree = new CTreeCtrl(&dlg, 3000);
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    CImageList images;
    // The strip is all white with no magenta, so both frames are fully opaque and image 1 gives a
    // real icon.
    images.CreateFromStrip(strip, 16);
    tree->SetImageList(&images);
    // InsertItem takes the text, the image index, the data and an optional parent item; "site" is
    // a top-level item with image 0 and data 1.
    QTreeWidgetItem* site = tree->InsertItem("site", 0, 1);
    QTreeWidgetItem* page = tree->InsertItem("page", 1, 42, site);
    tree->InsertItem("other", 1, 43, site);
    std::vector<std::intptr_t> seen;
    dlg.OnNotify(3000, TVN_SELCHANGED, [&] { seen.push_back(CTreeCtrl::GetItemData(tree->GetSelectedItem())); });
    tree->SelectItem(page);
    tree->SelectItem(tree->FindData(43));
    EXPECT_EQ(seen, (std::vector<std::intptr_t>{42, 43}));
    EXPECT_EQ(CTreeCtrl::GetItemImage(page), 1);
    EXPECT_FALSE(page->icon(0).isNull());
    EXPECT_EQ(tree->FindData(7), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(3000), tree);
}

// A QTextEdit added through AddControl reports EN_CHANGE for setPlainText and again for text
// inserted through a cursor, which gives the count of 2. CreateViewCodeButton registers a button
// with an icon under id 1062. The lookup is installed after the button is made, so the translated
// tooltip shows tooltips are translated when the dialog is opened.
TEST(DialogKit, RichTextEditAndViewCodeButton)
{
    DTiny dlg;
    auto* rich = dlg.AddControl(3001, new QTextEdit(&dlg));
    QPushButton* code = CreateViewCodeButton(&dlg);
    int changes = 0;
    dlg.OnNotify(3001, EN_CHANGE, [&] { ++changes; });
    rich->setPlainText(QStringLiteral("abc"));
    rich->textCursor().insertText(QStringLiteral("d"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(dlg.GetDlgItem(1062), code);
    EXPECT_FALSE(code->icon().isNull());
    LookupScope lookup(std::map<std::string, std::string>{{"View Code", "Code anzeigen"}});
    RunDialog(dlg, [](CDialog&) {});
    EXPECT_EQ(code->toolTip(), QStringLiteral("Code anzeigen"));
}

} // namespace dialog_kit_test
