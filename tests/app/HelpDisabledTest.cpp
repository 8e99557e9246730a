// The help's "Disabled" line of every command, held to the running designer: for each
// condition the help names, the selections it names are set up in a project window and the
// menu entry must be greyed exactly where the help says. "Never." is held in every one.
#include "AppTestSupport.h"
#include "DesignerFixture.h"

#include "app/AppResources.h"
#include "app/HelpPages.h"
#include "document/KJDoc.h"
#include "framework/core/Profile.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace help_disabled_test {

// What the user has in front of them when they open a menu.
enum class Situation {
    Nothing,        // the middle one of three pages, nothing selected
    OneItem,        // one paragraph selected
    TwoItems,       // two paragraphs
    OneField,       // one input field
    TwoFields,      // two input fields
    OneLink,        // one link
    OneImage,       // one image
    TwoImages,      // two images
    OneShape,       // one shape
    OneGroup,       // one group (holding a paragraph)
    OneFlowing,     // one paragraph in the page's flow
    OnePlayer,      // one video
    InsideGroup,    // a group entered, its paragraph selected
    InsideForm,     // a form entered, its field selected
    InsideBand,     // the page's header band entered
    InsideMaster,   // a master entered
    FirstPage,      // the first page of the site tree, nothing selected
    LastPage,       // the last page of the site tree, nothing selected
    OnePage,        // a site of one page, one paragraph selected
    PictureShown,   // a picture of the site shown instead of a page
    ClipboardItems, // items copied, nothing selected
    ClipboardImage, // a picture on the clipboard, one image selected
    Edited,         // one change made, nothing selected
    RecentProject,  // a project in the recent list
    NoProject,      // the designer's window without a project
};

// Every Situation needs a row here, because NameOf uses at() and would throw for a missing one. A
// std::map iterates in key order, so the printed columns and the "Never."/"Always" sweep visit
// situations in the enum's declaration order, Nothing first and NoProject last.
const std::map<Situation, const char*> kNames = {
    {Situation::Nothing, "nothing selected"},
    {Situation::OneItem, "one item"},
    {Situation::TwoItems, "two items"},
    {Situation::OneField, "one field"},
    {Situation::TwoFields, "two fields"},
    {Situation::OneLink, "one link"},
    {Situation::OneImage, "one image"},
    {Situation::TwoImages, "two images"},
    {Situation::OneShape, "one shape"},
    {Situation::OneGroup, "one group"},
    {Situation::OneFlowing, "one flowing item"},
    {Situation::OnePlayer, "one player"},
    {Situation::InsideGroup, "inside a group"},
    {Situation::InsideForm, "inside a form"},
    {Situation::InsideBand, "inside a band"},
    {Situation::InsideMaster, "inside a master"},
    {Situation::FirstPage, "the first page"},
    {Situation::LastPage, "the last page"},
    {Situation::OnePage, "a site of one page"},
    {Situation::PictureShown, "a site picture shown"},
    {Situation::ClipboardItems, "items on the clipboard"},
    {Situation::ClipboardImage, "a picture on the clipboard"},
    {Situation::Edited, "a change made"},
    {Situation::RecentProject, "a recent project"},
    {Situation::NoProject, "no project open"},
};

// Used only to name the situation in failure messages.
const char* NameOf(Situation s) { return kNames.at(s); }

using Expected = std::vector<std::pair<Situation, bool>>;

// What each "Disabled" line of the help promises, in the situations it names. "Never." is
// held in every situation, "Always..." too.
struct Promise {
    // Must equal the help's unescaped "Disabled:" text character for character, full stop
    // included, for PromiseOf to pair it with a help line.
    const char* disabled;
    // Only the situations listed here are checked for the line. Each pair holds a situation and
    // whether the entry must be enabled there.
    Expected states;
};

// On means the entry is enabled. So a line saying "disabled when no item is selected" pairs
// Nothing with Off and OneItem with On.
constexpr bool On = true, Off = false;
using S = Situation;

// Kept as a named constant so the row in kPromises matches the help's sentence exactly.
const char* const kNotOnPage =
    "While a group, form, band or master is entered, or a site picture is shown instead of a page.";
const char* const kPictureKinds = "Unless the selected item is an image, shape, artistic text, image button or symbol.";
const char* const kMouseEvents = "When no item is selected, or the selected item is a player (YouTube, video, audio, "
                                 "map, Flash), which keeps the mouse to itself.";
const char* const kTextToStyle =
    "When no selected item has a text to style (pictures, groups, forms and players have none).";
const char* const kFocusFields =
    "Unless the selected item is an input field, text area, list choice, check box or radio choice.";

// One row per distinct "Disabled:" sentence. A help line whose sentence has no row fails, and so
// does a row that no help line uses. For example, "When fewer than two items are selected."
// expects the entry greyed with Nothing and OneItem, and enabled with TwoItems and TwoImages.
const Promise kPromises[] = {
    {"When no item is selected.", {{S::Nothing, Off}, {S::OneItem, On}, {S::TwoItems, On}, {S::OneImage, On}}},
    {"When fewer than two items are selected.",
     {{S::Nothing, Off}, {S::OneItem, Off}, {S::TwoItems, On}, {S::TwoImages, On}}},
    {"When there is nothing to undo.", {{S::Nothing, Off}, {S::Edited, On}}},
    {"When the clipboard holds nothing the page can take.",
     {{S::Nothing, Off}, {S::ClipboardItems, On}, {S::ClipboardImage, On}}},
    {"Unless exactly one image is selected and the clipboard holds a picture.",
     {{S::Nothing, Off}, {S::OneImage, Off}, {S::ClipboardItems, Off}, {S::ClipboardImage, On}}},
    {"Unless exactly one group is selected.", {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneGroup, On}}},
    {"When no item of the page is selected or the site has one page.",
     {{S::Nothing, Off}, {S::OneItem, On}, {S::InsideGroup, Off}, {S::OnePage, Off}}},
    {"When no project has been opened yet.", {{S::Nothing, Off}, {S::RecentProject, On}}},
    {"Unless exactly one item that takes the keyboard is selected: a form field, a link or a Flash movie.",
     {{S::Nothing, Off}, {S::OneField, On}, {S::OneLink, On}, {S::TwoFields, Off}, {S::OneItem, Off}}},
    {"When the site has only one page, or while a group, form or band is entered or a site picture is shown.",
     {{S::Nothing, On},
      {S::OnePage, Off},
      {S::InsideGroup, Off},
      {S::InsideForm, Off},
      {S::InsideBand, Off},
      {S::PictureShown, Off},
      {S::InsideMaster, On}}},
    {"While a form or slider is entered, or a site picture is shown instead of a page.",
     {{S::Nothing, On}, {S::InsideGroup, On}, {S::InsideMaster, On}, {S::InsideForm, Off}, {S::PictureShown, Off}}},
    {"While a master is entered, or a site picture is shown instead of a page.",
     {{S::Nothing, On}, {S::InsideGroup, On}, {S::InsideMaster, Off}, {S::PictureShown, Off}}},
    {kNotOnPage,
     {{S::Nothing, On},
      {S::OneItem, On},
      {S::InsideGroup, Off},
      {S::InsideForm, Off},
      {S::InsideBand, Off},
      {S::InsideMaster, Off},
      {S::PictureShown, Off}}},
    {"While a site picture is shown instead of a page.",
     {{S::Nothing, On}, {S::InsideGroup, On}, {S::InsideMaster, On}, {S::PictureShown, Off}}},
    {"When the current page is the last of its folder in the site tree, or a site picture is shown instead of a "
     "page.",
     {{S::Nothing, On}, {S::FirstPage, On}, {S::LastPage, Off}, {S::PictureShown, Off}}},
    {"When the current page is the first of its folder in the site tree, or a site picture is shown instead of a "
     "page.",
     {{S::Nothing, On}, {S::LastPage, On}, {S::FirstPage, Off}, {S::PictureShown, Off}}},
    {kTextToStyle,
     {{S::Nothing, Off},
      {S::OneItem, On},
      {S::OneField, On},
      {S::OneShape, On},
      {S::OneImage, Off},
      {S::OneGroup, Off},
      {S::OnePlayer, Off}}},
    {"When no item is selected, or every selected item is in the flow already.",
     {{S::Nothing, Off}, {S::OneItem, On}, {S::OneFlowing, Off}}},
    {"Unless a flowing item is selected.", {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneFlowing, On}}},
    {"Unless a text, link, list or categories item is selected.",
     {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneLink, On}}},
    {"Unless a paragraph is selected.",
     {{S::Nothing, Off}, {S::OneItem, On}, {S::OneFlowing, On}, {S::OneImage, Off}, {S::OneLink, Off}}},
    {kMouseEvents, {{S::Nothing, Off}, {S::OneItem, On}, {S::OneImage, On}, {S::OneField, On}, {S::OnePlayer, Off}}},
    {kFocusFields, {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneField, On}, {S::OneLink, Off}}},
    {"Unless the selected item is an input field, text area, list choice or submit button.",
     {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneField, On}, {S::OneLink, Off}}},
    {"When no item is selected, or a selected item cannot lead anywhere (form fields, players, embedded pages).",
     {{S::Nothing, Off}, {S::OneItem, On}, {S::OneImage, On}, {S::OneField, Off}, {S::OnePlayer, Off}}},
    {"Unless exactly one image is selected, or a site picture is shown.",
     {{S::Nothing, Off},
      {S::OneItem, Off},
      {S::OneImage, On},
      {S::TwoImages, Off},
      {S::OneShape, Off},
      {S::PictureShown, On}}},
    {kPictureKinds, {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneGroup, Off}, {S::OneImage, On}, {S::OneShape, On}}},
    {"When fewer than two items are selected, or one of them is no image, shape, artistic text or image button.",
     {{S::OneImage, Off}, {S::TwoImages, On}, {S::TwoItems, Off}}},
    {"Unless the selected item is a shape, artistic text, image button or symbol.",
     {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneImage, Off}, {S::OneShape, On}}},
    {"Unless the selected item is an image, shape, artistic text, image button, symbol or link.",
     {{S::Nothing, Off}, {S::OneItem, Off}, {S::OneImage, On}, {S::OneShape, On}, {S::OneLink, On}}},
};

// ---------------------------------------------------------------- the help's lines

struct HelpLine {
    // The number taken from the section's "cmdN" id, compared with the command ids that
    // EntryStates reads off the menus.
    UINT id;
    QString heading;
    QString disabled;
};

// Reverses the HTML escaping of the help's text so it can be compared with the plain strings of
// kPromises. "&amp;" is replaced last: "&amp;lt;" becomes "&lt;" and stays so, where replacing it
// first would turn it into "<". The text is taken by value, so the chained in-place replaces work
// on a copy.
QString Unescaped(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Every command section of the help's menu pages, as the build writes them.
std::vector<HelpLine> HelpLines()
{
    QTemporaryDir folder;
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function. If writing
    // fails, the folder holds no pages, no lines come back, and the test's size check stops it.
    EXPECT_TRUE(WriteHelpPages(CString::FromQString(folder.path() + QStringLiteral("/"))));
    // Matches only sections laid out exactly this way: CRLF breaks, a heading, one description
    // paragraph, then the Disabled paragraph. A section in any other shape is silently left out.
    // Since "." does not cross line breaks, each captured part must sit on its own line.
    static const QRegularExpression section(QStringLiteral(
        "<section id=\"cmd(\\d+)\">\\r\\n<h2>(.*?)</h2>\\r\\n<p>.*?</p>\\r\\n<p><b>Disabled:</b> (.*?)</p>"));
    std::vector<HelpLine> lines;
    // Only the menu pages are read; the hand-written pages hold no command sections.
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("menu-*.htm")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString page = QString::fromUtf8(file.readAll());
        for (auto m = section.globalMatch(page); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            // The heading and the Disabled text are unescaped so they compare with plain strings
            // and print readably.
            lines.push_back({match.captured(1).toUInt(), Unescaped(match.captured(2)), Unescaped(match.captured(3))});
        }
    }
    return lines;
}

// ---------------------------------------------------------------- the situations

// Whether each command entry of the window's menus is enabled, as the user finds them.
std::map<UINT, bool> EntryStates(CMainFrame& main)
{
    std::map<UINT, bool> states;
    // Refreshes every entry's enabled flag from the current selection first; without it, the flags
    // could still show the state before the situation was set up.
    main.UpdateCmdUI();
    for (QAction* top : main.menuBar()->actions())
        if (top->menu())
            apptest::WalkMenuEntries(top->menu(), [&](QAction* a) {
                bool known = false;
                // known stays false when the entry carries no numeric command id; such entries are
                // skipped, except the one below.
                const UINT id = a->property("tesselCommandId").toUInt(&known);
                // an empty recent list keeps one greyed entry of its own
                if (!known && a->text() == QStringLiteral("Recent File"))
                    states[ID_FILE_MRU_FILE1] = a->isEnabled();
                else if (known)
                    states[id] = a->isEnabled();
            });
    return states;
}

// Puts a new item of the given type into the container at x, with a fixed y of 40 and a size of
// 120×60. Two items at x 20 and 200 do not overlap, since 20 + 120 = 140 < 200. Passing positioned
// false makes the item flowing, as OneFlowing needs.
CItem* Add(CGroupItem& container, int type, int x, bool positioned = true)
{
    CItem* item = CreateItem(type);
    item->m_bPositioned = positioned ? 1 : 0;
    item->m_nX = x;
    item->m_nY = 40;
    item->m_nWidth = 120;
    item->m_nHeight = 60;
    container.AddChild(item);
    return item;
}

// The states of every command entry of the project window's menus in the situation.
std::map<UINT, bool> MenuStates(Situation situation)
{
    // Each situation starts from an empty profile and clipboard, so a copy or recent entry from
    // the previous situation cannot change this one's menus. The recent list is written before the
    // designer starts.
    ClearProfile();
    QGuiApplication::clipboard()->clear();
    if (situation == S::RecentProject)
        WriteProfileString("Recent File List", "File1",
                           CString::FromQString(MakeFile(QStringLiteral("Recent.kjproj"))));
    apptest::RunningDesigner d;
    // When the view is missing, the empty map makes every lookup in the test report a missing
    // entry.
    EXPECT_NE(d.view, nullptr);
    std::map<UINT, bool> states;
    if (!d.view)
        return states;
    if (situation == S::NoProject) {
        // The entries of the main frame's menu are read after every project window is closed.
        d.app.CloseAllDocuments(TRUE);
        // the closed windows go at the next turn of the event loop
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return EntryStates(*d.app.MainFrame());
    }
    CKJDoc& doc = *d.view->GetProject();
    // three pages, "Home Page", "Page B" and "Page C" in the site tree's order
    CPage* home = doc.m_pages.front().get();
    std::vector<CPage*> pages{home};
    if (situation != S::OnePage)
        for (const char* title : {"Page B", "Page C"}) {
            CWString name;
            name = title;
            pages.push_back(doc.AddPage(home, &name));
        }
    d.view->FillSiteTree();
    // With three pages, 3 / 2 = 1 picks Page B, the middle one. With OnePage there is one page, so
    // 1 / 2 = 0 picks Home Page.
    CPage* current = pages[pages.size() / 2];
    if (situation == S::FirstPage)
        current = pages.front();
    if (situation == S::LastPage)
        current = pages.back();
    d.view->SetCurrentPage(current);
    // Selection is made by setting each item's flag directly, without going through the view.
    auto select = [&](std::initializer_list<CItem*> items) {
        for (CItem* item : items)
            item->m_bSelected = 1;
    };
    // Nothing, FirstPage, LastPage and RecentProject fall to default and keep an empty selection.
    // NoProject has already returned.
    switch (situation) {
    case S::OneItem:
    // OnePage differs from OneItem only in having a single page in its site.
    case S::OnePage: select({Add(*current, ITEM_PARAGRAPH, 20)}); break;
    case S::TwoItems: select({Add(*current, ITEM_PARAGRAPH, 20), Add(*current, ITEM_PARAGRAPH, 200)}); break;
    case S::OneField: select({Add(*current, ITEM_INPUT_FIELD, 20)}); break;
    case S::TwoFields: select({Add(*current, ITEM_INPUT_FIELD, 20), Add(*current, ITEM_INPUT_FIELD, 200)}); break;
    case S::OneImage: select({Add(*current, ITEM_IMAGE, 20)}); break;
    case S::TwoImages: select({Add(*current, ITEM_IMAGE, 20), Add(*current, ITEM_IMAGE, 200)}); break;
    case S::OneShape: select({Add(*current, ITEM_SHAPE, 20)}); break;
    case S::OneLink: select({Add(*current, ITEM_LINK, 20)}); break;
    case S::InsideForm: {
        auto* form = static_cast<CGroupItem*>(Add(*current, ITEM_FORM, 20));
        // Enlarged so the 120-wide field at x 10 lies inside the form.
        form->m_nWidth = 400;
        form->m_nHeight = 200;
        CItem* field = Add(*form, ITEM_INPUT_FIELD, 10);
        // The field is added before the form is entered, and selected after.
        d.view->EnterContainer(form);
        select({field});
        break;
    }
    // Enters the current page's header band, with nothing selected.
    case S::InsideBand: d.view->EnterContainer(current->m_pHeaderBand); break;
    case S::InsideMaster: {
        // The document owns the master; the raw pointer is kept before the move so it can be
        // entered. The site tree is refilled so it shows the new master.
        auto master = std::make_unique<CMasterItem>();
        CMasterItem* entered = master.get();
        doc.m_masters.push_back(std::move(master));
        d.view->FillSiteTree();
        d.view->EnterContainer(entered);
        break;
    }
    // x 0 and not positioned: the paragraph sits in the page's flow.
    case S::OneFlowing: select({Add(*current, ITEM_PARAGRAPH, 0, false)}); break;
    case S::OnePlayer: select({Add(*current, ITEM_VIDEO_STREAM, 20)}); break;
    case S::OneGroup:
    case S::InsideGroup: {
        // OneGroup and InsideGroup build the same group around one paragraph. OneGroup selects the
        // group; InsideGroup enters it and selects the paragraph.
        auto* group = static_cast<CGroupItem*>(Add(*current, ITEM_GROUP, 20));
        group->m_nWidth = 400;
        group->m_nHeight = 200;
        CItem* inner = Add(*group, ITEM_PARAGRAPH, 10);
        if (situation == S::OneGroup) {
            select({group});
        } else {
            d.view->EnterContainer(group);
            select({inner});
        }
        break;
    }
    case S::PictureShown: {
        // The picture is added to the document's pictures and to the site tree, then shown in
        // place of the page.
        auto picture = std::make_unique<CPicture>();
        CPicture* shown = picture.get();
        doc.m_textures.push_back(std::move(picture));
        d.view->FillSiteTree();
        d.view->ShowPicture(shown);
        break;
    }
    case S::ClipboardItems: {
        // The copy goes through the view's own Copy command, then the selection is dropped, so
        // only the clipboard differs from Nothing.
        CItem* copied = Add(*current, ITEM_PARAGRAPH, 20);
        copied->m_bSelected = 1;
        d.view->RunCommand(ID_EDIT_COPY);
        d.view->DeselectAll();
        break;
    }
    case S::ClipboardImage: {
        // Any picture on the clipboard will do; the size and colour are arbitrary.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QGuiApplication::clipboard()->setImage(picture);
        select({Add(*current, ITEM_IMAGE, 20)});
        break;
    }
    case S::Edited: {
        Add(*current, ITEM_PARAGRAPH, 20)->m_bSelected = 1;
        // Arranging one selected paragraph is the change. The check below reports it if that
        // command leaves nothing to undo.
        d.view->RunCommand(ID_ARRANGE_LEFT);
        d.view->DeselectAll();
        EXPECT_TRUE(doc.CanUndo());
        break;
    }
    default: break;
    }
    // The states are read before the clipboard is cleared, and the clipboard is cleared after so
    // its contents do not reach later tests.
    states = EntryStates(*d.app.MainFrame());
    QGuiApplication::clipboard()->clear();
    return states;
}

// Linear, exact comparison: if two rows had the same text, the first would win. Returns nullptr
// when no row matches.
const Promise* PromiseOf(const QString& disabled)
{
    for (const Promise& p : kPromises)
        if (disabled == QString::fromUtf8(p.disabled))
            return &p;
    return nullptr;
}

TEST(HelpDisabledLines, EachGreysItsEntryWhereTheHelpSaysInTheRunningMenu)
{
    // Loaded before the pages are written so that the command pages written from the menus have
    // their texts.
    LoadAppResources();
    const std::vector<HelpLine> lines = HelpLines();
    // Guards against the section pattern matching nothing, which would otherwise leave the test
    // with nothing to check.
    ASSERT_GT(lines.size(), 150u);
    std::map<Situation, std::map<UINT, bool>> states;
    // Builds each situation's menu states on first use and caches them. Each build starts a
    // designer, so there are at most as many starts as situations. Returns nullopt when the entry
    // is absent from that situation's menus.
    auto enabled = [&](Situation s, UINT id) -> std::optional<bool> {
        if (!states.count(s))
            states[s] = MenuStates(s);
        const auto it = states[s].find(id);
        return it == states[s].end() ? std::nullopt : std::optional<bool>(it->second);
    };
    // With the variable set, one row is printed per help line: heading, Disabled text, then a
    // column per situation in kNames order. 1 means enabled, 0 greyed, and - absent. Printing
    // builds every situation.
    const bool print = !qEnvironmentVariableIsEmpty("TESSEL_PRINT_MENU_STATES");
    std::set<const Promise*> used;
    int checked = 0;
    for (const HelpLine& line : lines) {
        if (print) {
            QString row = line.heading + QStringLiteral(" | ") + line.disabled + QStringLiteral(" |");
            for (const auto& [s, name] : kNames) {
                const std::optional<bool> on = enabled(s, line.id);
                row +=
                    QLatin1Char(' ') + (on ? (*on ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("-"));
            }
            printf("%s\n", row.toUtf8().constData());
        }
        Expected expected;
        // "Never." expects the entry enabled in every situation where it appears; an "Always" line
        // expects it greyed in each of them.
        const bool never = line.disabled == QStringLiteral("Never.");
        if (never || line.disabled.startsWith(QStringLiteral("Always"))) {
            // every situation whose menus hold the entry (some entries are only in one window)
            int present = 0;
            for (const auto& [s, name] : kNames)
                if (enabled(s, line.id)) {
                    expected.emplace_back(s, never);
                    ++present;
                }
            // An entry found in no situation at all means the help describes a command that no
            // menu holds.
            EXPECT_GT(present, 0) << line.heading.toStdString() << " is in no menu";
        } else if (const Promise* promise = PromiseOf(line.disabled)) {
            used.insert(promise);
            expected = promise->states;
        } else {
            ADD_FAILURE() << line.heading.toStdString() << ": the help says \"" << line.disabled.toStdString()
                          << "\" and no row of kPromises names the selections that means";
            // A line without a matching row is not checked further.
            continue;
        }
        for (const auto& [situation, on] : expected) {
            const std::optional<bool> actual = enabled(situation, line.id);
            // A situation the row names but whose menus lack the entry fails instead of being
            // skipped.
            if (!actual) {
                ADD_FAILURE() << line.heading.toStdString() << " has no entry in the menus with " << NameOf(situation);
                continue;
            }
            // Only comparisons actually made are counted.
            ++checked;
            EXPECT_EQ(*actual, on) << line.heading.toStdString() << " with " << NameOf(situation)
                                   << ": the help says \"" << line.disabled.toStdString() << "\"";
        }
    }
    // More than a thousand comparisons, so most lines must have found their entries.
    EXPECT_GT(checked, 1000);
    // Every row of kPromises must be matched by some help line, so a row whose sentence the help
    // no longer uses fails here.
    for (const Promise& p : kPromises)
        EXPECT_TRUE(used.count(&p)) << "no command's help says \"" << p.disabled << "\"";
}

} // namespace help_disabled_test
