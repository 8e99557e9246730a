// Every command of the designer's own menus (the menu bar, the container's popup and the
// popup of every item kind), run as the user runs it, on the installed tutorial and on a page
// holding every item kind: with one item selected at page level, inside a form and inside a
// group. The window is painted four times before each command (as idle repaints do, so that
// every kept look is warm); after it, the canvas as painted is the reference paint with every
// kept state off, and again after three more paints. Dialogs are answered by OK (some of
// them with one value changed), questions by No or Cancel.
#include "DesignerFixture.h"

#include "app/AppResources.h"
#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "app/Samples.h"
#include "controls/ColorControl.h"
#include "controls/FileChooser.h"
#include "controls/FontChooser.h"
#include "dialogs/Background.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "document/KJDoc.h"
#include "document/ProjectFormat.h"
#include "editor/KJView.h"
#include "editor/ViewContextMenu.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/KeptState.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Shell.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/ImageItemBase.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace menu_canvas_walk_test {

namespace {

// The commands the walk leaves out: each leaves the designer's window or needs the outside
// world, where no hook of the program answers in its place.
struct Skip {
    UINT id;
    const char* why;
};
const Skip kSkips[] = {
    {ID_FILE_NEW, "opens another project window"},
    {ID_FILE_OPEN_PROJECT, "opens another project window"},
    {ID_FILE_MRU_FILE1, "opens another project window"},
    {ID_WEBSITE_WIZARD, "makes a new project in another window"},
    {ID_FILE_TEMPLATES, "opens a folder on the desktop"},
    {ID_HELP_EXAMPLES, "opens a folder on the desktop"},
    {ID_BROWSE_BACKUPS, "opens a folder on the desktop"},
    {ID_FILE_CLOSE, "closes the project window"},
    {ID_APP_EXIT, "quits the designer"},
    {ID_LAUNCH_FTP, "starts another program"},
    {ID_HELP_CONTENTS, "shows a help page in the browser"},
    {ID_GETTING_STARTED, "shows a help page in the browser"},
    {ID_PAGE_PREVIEW, "shows the page in a preview window"},
    {ID_PAGE_PREVIEW_BROWSER, "shows the page in the browser"},
    {ID_WEBSITE_UPLOAD, "uploads to the server"},
    {ID_WEBSITE_UPLOAD_ALL, "uploads to the server"},
    {ID_WEBSITE_LOGIN, "logs in to the server"},
    {ID_WEBSITE_BROWSE, "browses the server"},
};

const Skip* FindSkip(UINT id)
{
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST)
        id = ID_FILE_MRU_FILE1; // every recent file: one row
    const auto* it = std::find_if(std::begin(kSkips), std::end(kSkips), [id](const Skip& s) { return s.id == id; });
    return it == std::end(kSkips) ? nullptr : it;
}

// What a dialog is given before its OK, where what it shows would change nothing: one value
// of the looks it edits. Every other dialog's OK keeps what it shows.
void ChangeOneValue(CDialog& dlg)
{
    if (auto* picker = dynamic_cast<DChooseColor*>(&dlg))
        picker->SetColor(0x3366CC);
    else if (dynamic_cast<DBackground*>(&dlg))
        dlg.CheckDlgButton(DBackground::kGradient, 1);
    else if (dynamic_cast<DPadding*>(&dlg))
        dlg.SetDlgItemText(DPadding::kPadding, "13");
    else if (dynamic_cast<DOpacity*>(&dlg))
        dlg.SetDlgItemText(DOpacity::kOpacity, "40");
    else if (dynamic_cast<DPageHeight*>(&dlg))
        dlg.SetDlgItemText(DPageHeight::kHeight, "777");
    else if (dynamic_cast<DFont*>(&dlg))
        dlg.SetDlgItemText(DFont::kSize, "17");
    else if (dynamic_cast<DBorderRadius*>(&dlg))
        dlg.SetDlgItemText(DBorderRadius::kRadius, "8");
    else if (dynamic_cast<DBoxShadow*>(&dlg))
        dlg.SetDlgItemText(DBoxShadow::kDeltaX, "4");
    else if (dynamic_cast<DColumns*>(&dlg))
        dlg.SetDlgItemText(DColumns::kGap, "12");
}

enum class Project { Tutorial, EveryKind };
enum class Place { Page, Form, Group };

const char* PlaceName(Place p)
{
    switch (p) {
    case Place::Page: return "at page level";
    case Place::Form: return "inside a form";
    case Place::Group: return "inside a group";
    }
    return "";
}

// The project as its file holds it, without the counters that only ever grow (what an
// insert undone leaves behind).
std::vector<BYTE> ProjectBytes(CKJDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes = file.Bytes();
    constexpr std::size_t kCounters = project::kMagicLength + project::kVersionTextLength;
    if (bytes.size() >= kCounters + 16)
        std::fill(bytes.begin() + kCounters, bytes.begin() + kCounters + 16, BYTE(0));
    return bytes;
}

// The kinds an item on a page or in a box is made as by its own code (no page, band, box of
// its own, site file, texture or clone).
bool PlacedKind(const ItemTypeRow& row)
{
    return row.make && !ItemTypeHas(row.type, kTraitContainer) && row.type != ITEM_HEADER_FOOTER
        && row.type != ITEM_FILE_RECORD && row.type != ITEM_PICTURE && row.type != ITEM_IMAGE_CLONE;
}

// A command entry of a menu: its id, its path as the user reads it, and the action that runs it.
struct Entry {
    UINT id;
    std::string path;
    QAction* action;
};

void CollectEntries(QMenu* menu, const std::string& prefix, std::vector<Entry>& into)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const std::string text = a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).toStdString();
        if (a->menu()) {
            CollectEntries(a->menu(), prefix + text + "/", into);
            continue;
        }
        UINT id = a->property("tesselCommandId").toUInt();
        if (!id)
            id = a->data().toUInt();
        if (id)
            into.push_back({id, prefix + text, a});
    }
}

// While alive, the file and folder choosers, the font dialog and the desktop are answered:
// a file of the kind the chooser asks for (saved ones into the walk's folder), the walk's
// own folder, the font as it is, and nothing reaches the desktop.
class OutsideAnswered {
public:
    OutsideAnswered()
    {
        const QString folder = m_folder.path() + QStringLiteral("/");
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(QColor(0x33, 0x99, 0x66));
        for (const char* ext : {"png", "jpg", "gif", "bmp"})
            picture.save(folder + QStringLiteral("pick.") + QLatin1String(ext));
        for (const char* ext : {"mp4", "webm", "ogg", "mp3", "wav", "swf", "pdf", "txt", "html", "css", "js", "php",
                                "zip", "ico", "svg"}) {
            QFile f(folder + QStringLiteral("pick.") + QLatin1String(ext));
            if (f.open(QIODevice::WriteOnly))
                f.write("pick");
        }
        m_names = QDir(folder).entryList(QDir::Files);
        m_files = CFileChooser::SetDialogHook([this, folder](CFileChooser& chooser, bool save) {
            QStringList names = m_names;
            if (save)
                names.append(QStringLiteral("pick.kjproj"));
            for (const QString& name : names) {
                const CString asked =
                    CString::FromQString(save ? QStringLiteral("saved.") + name.section('.', 1) : name);
                if (chooser.FilterMatches(0, asked)) {
                    chooser.SetSelection(CString::FromQString(folder), {asked});
                    return true;
                }
            }
            return false;
        });
        m_folders = tessel::SetFolderBrowserHook([folder](const CString&, CString& chosen) {
            chosen = CString::FromQString(folder + QStringLiteral("export"));
            return QDir().mkpath(chosen.ToQString());
        });
        m_font = SetFontDialogHook([](LOGFONT&) { return true; });
        m_shell = tessel::SetShellHook([](const CString&, bool) { return true; });
    }
    ~OutsideAnswered()
    {
        CFileChooser::SetDialogHook(m_files);
        tessel::SetFolderBrowserHook(m_folders);
        SetFontDialogHook(m_font);
        tessel::SetShellHook(m_shell);
    }
    OutsideAnswered(const OutsideAnswered&) = delete;
    OutsideAnswered& operator=(const OutsideAnswered&) = delete;

private:
    QTemporaryDir m_folder;
    QStringList m_names;
    CFileChooser::DialogHook m_files;
    tessel::FolderHook m_folders;
    FontDialogHook m_font;
    tessel::ShellHook m_shell;
};

struct Walker : apptest::RunningDesigner {
    Project project = Project::Tutorial;
    Place place = Place::Page;
    QTemporaryDir installed;
    QByteArray pristine; // the tutorial's file as installed
    CString file;        // the copy each opening starts from (Save writes it)
    CKJDoc* doc = nullptr;
    int pageId = 0, containerId = 0, targetId = 0;
    std::vector<int> kindIds; // one item of every kind, in the container
    int walked = 0, reopened = 0;
    std::set<UINT> seen;          // every command id the walk found on a menu
    std::map<UINT, int> kindRuns; // how often each command ran on a kind's popup
    std::string situation;

    bool Install()
    {
        const CString folder = CString::FromQString(installed.path()) + "/";
        if (!view || !WriteSampleProjects(folder))
            return false;
        QFile f((folder + "examples/Tutorial.kjproj").ToQString());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        pristine = f.readAll();
        file = folder + "walked.kjproj";
        return !pristine.isEmpty();
    }

    CItem* Add(CGroupItem& into, int type, int x, int y, const char* text)
    {
        CItem* item = CreateItem(type);
        item->m_bPositioned = 1;
        item->m_nX = x;
        item->m_nY = y;
        item->m_nWidth = 140;
        item->m_nHeight = 60;
        item->m_strText.FromUtf8(text);
        into.AddChild(item);
        item->SetSiteStyles(&doc->m_styles);
        if (auto* picture = dynamic_cast<CImageItemBase*>(item))
            picture->Render(0); // drawn as its insert draws it
        return item;
    }

    // Opens the project afresh from the installed bytes and builds the situation in it.
    bool Open()
    {
        apptest::CloseEveryProject(app);
        view = nullptr;
        doc = nullptr;
        {
            QFile f(file.ToQString());
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pristine) != pristine.size())
                return false;
        }
        view = apptest::OpenedView(app, file);
        if (!view || !view->GetProject() || view->GetProject()->m_pages.empty())
            return false;
        doc = view->GetProject();
        CPage* page = doc->m_pages.front().get();
        CGroupItem* container = page;
        if (place != Place::Page) {
            CItem* box = CreateItem(place == Place::Form ? ITEM_FORM : ITEM_GROUP);
            box->m_bPositioned = 1;
            box->m_nX = 20;
            box->m_nY = 40;
            box->m_nWidth = 940;
            box->m_nHeight = project == Project::EveryKind ? 980 : 300;
            page->AddChild(box);
            container = static_cast<CGroupItem*>(box);
        }
        Add(*container, ITEM_PARAGRAPH, 60, 160, "Sibling words");
        CItem* target = Add(*container, ITEM_PARAGRAPH, 10, 10, "Target words");
        kindIds.clear();
        if (project == Project::EveryKind) {
            int i = 0;
            for (const ItemTypeRow& row : ItemTypeRows()) {
                if (!PlacedKind(row))
                    continue;
                CItem* item = Add(*container, row.type, 10 + (i % 6) * 150, 240 + (i / 6) * 90, "Kind words");
                kindIds.push_back(item->m_nSerial);
                ++i;
            }
        }
        page->SetSiteStyles(&doc->m_styles);
        doc->UpdateItemLinks();
        page->RecalcLayout();
        page->LayoutChildren();
        doc->ClearUndo();
        doc->SetModifiedFlag(FALSE);
        pageId = page->m_nSerial;
        containerId = container->m_nSerial;
        targetId = target->m_nSerial;
        return true;
    }

    // The view on the situation with only one item selected: the target paragraph (-1) or
    // the item of kindIds[selected]; false when the situation is gone.
    bool Enter(int selected)
    {
        if (selected >= int(kindIds.size()))
            return false;
        if (!doc || app.GetOpenDocuments().size() != 1 || view->GetProject() != doc)
            return false;
        auto* page = dynamic_cast<CPage*>(doc->FindObjectById(pageId));
        auto* container = dynamic_cast<CGroupItem*>(doc->FindObjectById(containerId));
        if (!container)
            container = dynamic_cast<CGroupItem*>(doc->FindItemById(containerId));
        CItem* item = doc->FindItemById(selected < 0 ? targetId : kindIds[size_t(selected)]);
        if (!page || !container || !item)
            return false;
        if (view->CurrentPage() != page)
            view->SetCurrentPage(page);
        if (view->CurrentContainer() != container)
            view->EnterContainer(container);
        if (view->CurrentContainer() != container)
            return false;
        for (const auto& child : container->GetChildren())
            child->m_bSelected = 0;
        item->m_bSelected = 1;
        view->update(); // (as the view's own selecting does)
        return true;
    }

    // Runs one entry as its menu runs it, then checks the canvas and puts the situation back.
    void RunEntry(const Entry& e, int selected, const std::function<QAction*()>& find)
    {
        SCOPED_TRACE(e.path + " " + situation);
        for (int paint = 0; paint < 4; ++paint)
            view->RenderClient();
        const std::vector<BYTE> before = ProjectBytes(*doc);
        const std::size_t steps = doc->UndoRecordsForTests().GetCount();
        MessageBoxHandler previousBox = SetMessageBoxHandler([](const CString&, const CString&, unsigned type) {
            switch (type & 0xF) {
            case MB_OK: return IDOK;
            case MB_YESNO: return IDNO;
            default: return IDCANCEL;
            }
        });
        CDialog::ModalHook previousHook = CDialog::SetModalHook([](CDialog& dlg) {
            ChangeOneValue(dlg);
            dlg.OnOK();
            return dlg.IsEnded() ? dlg.GetResult() : IDCANCEL;
        });
        QAction* action = find();
        if (action)
            action->trigger();
        QCoreApplication::processEvents();
        CDialog::SetModalHook(previousHook);
        SetMessageBoxHandler(previousBox);
        ASSERT_NE(action, nullptr) << "the entry is gone";
        ++walked;
        if (app.GetOpenDocuments().size() != 1 || !app.MainFrame()->MDIGetActive()
            || dynamic_cast<CKJView*>(app.MainFrame()->MDIGetActive()->GetActiveView()) != view) {
            ADD_FAILURE() << "the command left the project window";
            ASSERT_TRUE(Reopen());
            ASSERT_TRUE(Enter(selected));
            return;
        }
        view->EndDragMode(); // an inserted item stays where it was put
        apptest::ExpectCanvasAsReference(*view, e.path + " " + situation);

        bool same = false;
        if (doc->UndoRecordsForTests().GetCount() == steps + 1) {
            app.MainFrame()->SendCommand(ID_EDIT_UNDO);
            QCoreApplication::processEvents();
            same = ProjectBytes(*doc) == before;
        } else {
            same = doc->UndoRecordsForTests().GetCount() == steps && ProjectBytes(*doc) == before;
        }
        if (!same || !Enter(selected)) {
            ASSERT_TRUE(Reopen());
        }
        ASSERT_TRUE(Enter(selected));
    }

    bool Reopen()
    {
        ++reopened;
        return Open();
    }

    // Every enabled entry of the menu bar, with `selected` selected.
    void WalkMenuBar(int selected)
    {
        ASSERT_TRUE(Enter(selected));
        std::vector<Entry> entries;
        for (QAction* top : app.MainFrame()->menuBar()->actions())
            if (top->menu())
                CollectEntries(top->menu(), top->text().remove(QLatin1Char('&')).toStdString() + "/", entries);
        ASSERT_GT(entries.size(), 100u);
        for (const Entry& e : entries) {
            seen.insert(e.id);
            if (FindSkip(e.id))
                continue;
            app.MainFrame()->UpdateCmdUI();
            QAction* now = MainMenuEntry(e.id);
            if (!now || !now->isEnabled())
                continue;
            RunEntry(e, selected, [this, &e]() { return MainMenuEntry(e.id); });
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    // Every enabled entry of one of the canvas's popups, with `selected` selected.
    // With a cap, an entry runs only while its command ran fewer times than that on the
    // popups of the kinds before (every kind's popup in full is several hundred commands).
    void WalkPopup(int index, const std::string& name, int selected, int cap = 0)
    {
        ASSERT_TRUE(Enter(selected));
        view->SetContextMenuModal(false);
        std::vector<Entry> entries;
        {
            std::unique_ptr<QMenu> menu(view->CreateContextPopup(index, nullptr));
            if (!menu)
                return;
            CollectEntries(menu.get(), name + "/", entries);
        }
        std::unique_ptr<QMenu> menu;
        for (const Entry& e : entries) {
            seen.insert(e.id);
            if (FindSkip(e.id))
                continue;
            if (cap && kindRuns[e.id] >= cap)
                continue;
            menu.reset(view->CreateContextPopup(index, nullptr)); // built as it shows, for this state
            QAction* now = menu ? apptest::FindMenuCommand(menu.get(), e.id) : nullptr;
            if (!now || !now->isEnabled())
                continue;
            RunEntry(e, selected, [&menu, &e]() { return apptest::FindMenuCommand(menu.get(), e.id); });
            ++kindRuns[e.id];
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
};

struct Situation {
    Project project;
    Place place;
};

std::string SituationName(const ::testing::TestParamInfo<Situation>& info)
{
    std::string name = info.param.project == Project::Tutorial ? "Tutorial" : "EveryKind";
    switch (info.param.place) {
    case Place::Page: return name + "_Page";
    case Place::Form: return name + "_Form";
    case Place::Group: return name + "_Group";
    }
    return name;
}

class MenuCanvasWalk : public ::testing::TestWithParam<Situation> {};

TEST_P(MenuCanvasWalk, EveryEnabledCommandLeavesTheCanvasAsTheReferencePaint)
{
    QElapsedTimer clock;
    clock.start();
    const OutsideAnswered outside;
    Walker w;
    w.project = GetParam().project;
    w.place = GetParam().place;
    ASSERT_TRUE(w.Install());
    ASSERT_TRUE(w.Open());
    const std::string where =
        std::string(w.project == Project::Tutorial ? "on the tutorial " : "on the every-kind page ")
        + PlaceName(w.place);

    w.situation = "(" + where + ", a paragraph selected)";
    w.WalkMenuBar(-1);
    if (HasFatalFailure())
        return;
    const int menuBar = w.walked;
    const int box = w.place == Place::Page ? int(POPUP_PAGE) : int(POPUP_INSIDE_BOX);
    w.WalkPopup(box, "container popup", -1);
    if (HasFatalFailure())
        return;
    w.WalkPopup(int(ITEM_PARAGRAPH) + int(POPUP_ITEM_OFFSET), "item popup", -1);
    if (HasFatalFailure())
        return;
    // the popup of every kind, on an item of that kind
    for (int k = 0; k < int(w.kindIds.size()); ++k) {
        const CItem* item = w.doc->FindItemById(w.kindIds[size_t(k)]);
        ASSERT_NE(item, nullptr);
        const std::string kind = FindItemTypeRow(item->m_nType)->name;
        w.situation = "(" + where + ", a " + kind + " selected)";
        w.WalkPopup(item->m_nType + int(POPUP_ITEM_OFFSET), kind + " popup", k, 2);
        if (HasFatalFailure())
            return;
    }
    std::printf("[ walk     ] %s: %d commands (%d of the menu bar), %d reopenings, %lld ms\n", where.c_str(), w.walked,
                menuBar, w.reopened, static_cast<long long>(clock.elapsed()));
    EXPECT_GT(menuBar, 60) << "the walk ran few commands of the menu bar";
    // the menu bar walked is the program's own table, whole
    std::function<void(const std::vector<CMenu::Item>&)> table = [&](const std::vector<CMenu::Item>& items) {
        for (const CMenu::Item& item : items) {
            if (item.separator)
                continue;
            if (item.isPopup || !item.popup.empty())
                table(item.popup);
            else
                EXPECT_TRUE(w.seen.count(item.id)) << "the walk missed " << item.text.GetString();
        }
    };
    table(MakeProjectMenu().items);
    // every skipped command is on a menu the walk saw
    for (const Skip& s : kSkips)
        EXPECT_TRUE(w.seen.count(s.id)) << "the skip list names a command no menu has: " << s.id << " (" << s.why
                                        << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Situations, MenuCanvasWalk,
    ::testing::Values(Situation{Project::Tutorial, Place::Page}, Situation{Project::Tutorial, Place::Form},
                      Situation{Project::Tutorial, Place::Group}, Situation{Project::EveryKind, Place::Page},
                      Situation{Project::EveryKind, Place::Form}, Situation{Project::EveryKind, Place::Group}),
    SituationName);

} // namespace

} // namespace menu_canvas_walk_test
