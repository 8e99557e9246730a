/*
 * Tests the translation hooks with a lookup backed by a map: TranslateWindow, TranslateMenu,
 * UiTranslate and UiTranslateWithName must replace each text the map knows and leave the rest
 * alone. The fixture saves the lookup in place before each test and restores it after, so a test
 * may change or clear it. Cases cover a dialog's children but not typed text, combo items with
 * their selection, menu data with ids and nested popups, a Qt menu bar, no lookup at all, and
 * where a name lands in a translated format.
 */
#include "framework/ui/Dialog.h"
#include "framework/ui/Translation.h"

#include <gtest/gtest.h>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <map>

namespace {
// The dictionary behind Lookup; SetUp refills it for every test, and a test may add entries before
// translating.
std::map<std::string, std::string> g_map;

// The callback given to SetTranslationLookup: on a hit it rewrites text in place and returns true;
// on a miss text stays as it was and it returns false.
bool Lookup(CString& text)
{
    auto it = g_map.find(text.str());
    if (it == g_map.end())
        return false;
    text = it->second;
    return true;
}

class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_map = {{"Font", "Schrift"}, {"Name:", "Name (Titel):"},
                 {"&File", "&Datei"}, {"Open Project\tCtrl+O", "Projekt öffnen\tCtrl+O"},
                 {"Circle", "Kreis"}, {"Rectangle", "Rechteck"},
                 {"&Help", "&Hilfe"}, {"About", "Über"}};
        m_previous = GetTranslationLookup();
        SetTranslationLookup(Lookup);
    }
    void TearDown() override { SetTranslationLookup(m_previous); }
    // The lookup that was in place before SetUp; TearDown puts it back.
    TranslationLookup m_previous = nullptr;
};
} // namespace

TEST_F(Translation, WindowAndChildrenButNeverEditText)
{
    CDialog dlg;
    dlg.setWindowTitle("Font");
    dlg.CreateStatic(1, "Name:");
    // What an edit holds is the user's text, so it stays "Font" although the map has an entry for
    // it.
    dlg.CreateEdit(2)->setText("Font");
    dlg.CreateButton(3, "Font");
    dlg.CreateStatic(4, "Untranslated");
    QComboBox* combo = dlg.CreateCombo(5, {"Rectangle", "Circle", "Other"});
    combo->setCurrentIndex(1);
    // The true argument gives a combo with a lineEdit(); unlike a plain edit, its shown entry is
    // translated.
    QComboBox* editable = dlg.CreateCombo(6, {"Font"}, true);
    editable->setEditText("Font");
    TranslateWindow(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Schrift");
    EXPECT_EQ(dlg.GetDlgItemText(1), "Name (Titel):");
    EXPECT_EQ(dlg.GetDlgItemText(2), "Font");
    EXPECT_EQ(dlg.GetDlgItemText(3), "Schrift");
    EXPECT_EQ(dlg.GetDlgItemText(4), "Untranslated");
    EXPECT_EQ(combo->itemText(0), "Rechteck");
    EXPECT_EQ(combo->itemText(1), "Kreis");
    EXPECT_EQ(combo->itemText(2), "Other");
    EXPECT_EQ(combo->currentIndex(), 1) << "the selection survives the translation";
    EXPECT_EQ(editable->currentText(), "Schrift") << "its entry is translated";
    EXPECT_EQ(editable->lineEdit()->text(), "Schrift");
}

TEST_F(Translation, MenuDataKeepsIdsAndPopups)
{
    CMenu menu;
    // Both "About" commands share id 57664 and both are translated, so the Find check holds
    // whichever of them it returns.
    menu.items = {CMenu::Popup("&File",
                               {CMenu::Command("Open Project\tCtrl+O", 57601), CMenu::Separator(),
                                CMenu::Popup("More", {CMenu::Command("About", 57664)})}),
                  CMenu::Popup("&Help", {CMenu::Command("About", 57664)})};
    TranslateMenu(menu);
    EXPECT_EQ(menu.items[0].text, "&Datei");
    EXPECT_EQ(menu.items[0].popup[0].text, "Projekt öffnen\tCtrl+O");
    EXPECT_EQ(menu.items[0].popup[0].id, 57601u);
    EXPECT_TRUE(menu.items[0].popup[1].separator);
    EXPECT_EQ(menu.items[0].popup[2].text, "More");
    EXPECT_EQ(menu.items[0].popup[2].popup[0].text, "Über");
    EXPECT_EQ(menu.items[1].text, "&Hilfe");
    ASSERT_NE(menu.Find(57664), nullptr);
    EXPECT_EQ(menu.Find(57664)->text, "Über");
}

TEST_F(Translation, QtMenuBarDepthFirst)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu("&File");
    file->addAction("Open Project\tCtrl+O");
    QMenu* sub = file->addMenu("More");
    sub->addAction("About");
    // The walk reaches the submenu's action; "More" itself has no entry and keeps its text.
    TranslateMenu(&bar);
    EXPECT_EQ(bar.actions()[0]->text(), "&Datei");
    EXPECT_EQ(file->actions()[0]->text(), "Projekt öffnen\tCtrl+O");
    EXPECT_EQ(sub->actions()[0]->text(), "Über");
}

TEST_F(Translation, NoLookupLeavesTextsAlone)
{
    // Clearing the lookup here is still undone by TearDown.
    SetTranslationLookup(nullptr);
    EXPECT_EQ(UiTranslate("Font"), "Font");
    QLabel label("Font");
    TranslateWindow(&label);
    EXPECT_EQ(label.text(), "Font");
}

TEST_F(Translation, NameGoesWhereTheTranslationPutsItsPlaceholder)
{
    g_map["Resize : %s"] = "%s : Größe ändern";
    g_map["Background : %s"] = "Hintergrund";  // a translation that dropped the placeholder
    g_map["Class : %s"] = "Klasse %s (%d) %s"; // only the first placeholder takes the name
    // Traced: "%s : Größe ändern" with "Box 1" gives "Box 1 : Größe ändern"; "Hintergrund" has no
    // %s, so the name follows after a blank; in "Klasse %s (%d) %s" only the first %s takes "a%sb"
    // and the name's own %s is not expanded; "Trailing blank " already ends in a blank, so "x"
    // follows directly; an empty format gives just the name.
    const struct {
        const char* format;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Resize : %s", "Box 1", "Box 1 : Größe ändern"}, {"Background : %s", "Header", "Hintergrund Header"},
        {"Class : %s", "a%sb", "Klasse a%sb (%d) %s"},    {"Untranslated : %s", "100%", "Untranslated : 100%"},
        {"Trailing blank ", "x", "Trailing blank x"},     {"", "x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiTranslateWithName(c.format, c.name), CString(c.expected)) << c.format;
    // untranslated: the text as given
    EXPECT_EQ(PutName("Class Over Background : %s", "Box"), CString("Class Over Background : Box"));
    EXPECT_EQ(PutName("Resize : %s", "Box"), CString("Resize : Box"));
}
