// Page, folder, master and site commands of the page view, driven through the command
// routing with their dialogs answered by hooks: numbering, setup by container kind,
// cancel leaving the project as it was, deletion, the site tree's contents and commands.
#include "EditingFixture.h"

#include "../support/ExternalTools.h"
#include "dialogs/EffectDialogs.h"
#include "document/EditScope.h"
#include "dialogs/HeaderFooterDialogs.h"
#include "dialogs/PageNameDialog.h"
#include "dialogs/PageSetup.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "dialogs/TitleDialog.h"
#include "dialogs/CodeView.h"
#include "document/Generate.h"
#include "document/SiteEdits.h"
#include "editor/SiteTreeNodes.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/CmdTarget.h"
#include "model/Folder.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/Picture.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <deque>
#include <functional>
#include <string>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace page_commands_test {

using namespace edtest;

namespace {

std::vector<BYTE> ProjectBytes(CKJDoc& doc)
{
    // Comparing these bytes before and after a command shows whether anything in the project
    // changed.
    CMemFile file;
    {
        // The archive lives in its own scope and is closed before the bytes are read, so
        // everything it wrote is in the file.
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    return file.Bytes();
}

// Answers the dialogs a command opens, in order; a dialog with no answer left fails the
// test and is cancelled. Message boxes are recorded and answered with answerBoxes.
struct Script {
    using Step = std::function<int(CDialog&)>;
    Script() : Script({}, IDYES) {}
    // Steps are taken in order, one per modal dialog; every message box gets the same answer.
    explicit Script(std::initializer_list<Step> steps, int answerBoxes = IDYES) : steps(steps)
    {
        previousHook = CDialog::SetModalHook([this](CDialog& dlg) {
            // Each dialog is recorded with its type and caption, even one with no step left.
            opened.push_back(&typeid(dlg));
            captions.push_back(CString::FromQString(dlg.windowTitle()));
            // A dialog beyond the script fails the test and is cancelled, so the command carries
            // on as it would on Cancel.
            if (this->steps.empty()) {
                ADD_FAILURE() << "unexpected dialog " << typeid(dlg).name();
                return int(IDCANCEL);
            }
            Step step = this->steps.front();
            this->steps.pop_front();
            return step(dlg);
        });
        // Every message box text is recorded and answered with answerBoxes, without a box being
        // shown.
        previousBox = SetMessageBoxHandler([this, answerBoxes](const CString& text, const CString&, unsigned) {
            boxes.push_back(text);
            return answerBoxes;
        });
    }
    ~Script()
    {
        CDialog::SetModalHook(previousHook);
        SetMessageBoxHandler(previousBox);
        // Both hooks are put back so later tests do not see this script; a step left over means a
        // dialog the test awaited never opened.
        EXPECT_TRUE(steps.empty()) << steps.size() << " dialogs did not open";
    }
    std::deque<Step> steps;
    std::vector<const std::type_info*> opened;
    std::vector<CString> captions;
    std::vector<CString> boxes;
    CDialog::ModalHook previousHook;
    MessageBoxHandler previousBox;
};

int Ok(CDialog& d)
{
    d.OnOK();
    // OnOK may refuse the input and leave the dialog open, as the name dialog does for a bad name;
    // the step then reports IDCANCEL.
    return d.IsEnded() ? d.GetResult() : int(IDCANCEL);
}
int Cancel(CDialog&) { return IDCANCEL; }
template <class D> Script::Step As(std::function<int(D&)> f)
{
    return [f](CDialog& d) {
        // A dialog of another type fails the test and is cancelled rather than cast wrongly.
        auto* typed = dynamic_cast<D*>(&d);
        if (!typed) {
            ADD_FAILURE() << "expected " << typeid(D).name() << ", got " << typeid(d).name();
            return int(IDCANCEL);
        }
        return f(*typed);
    };
}

// A site: home page, "about", folder "shop" holding "index", a master, a band.
struct Site {
    CKJDoc doc;
    CPage* home;
    CPage* about;
    CFolder* shop;
    CPage* shopIndex;
    std::unique_ptr<ViewFixture> f;
    CKJView& view() { return f->view; }
    QTreeWidget& tree() { return *f->frame.tree; }

    Site()
    {
        // The home page and the shop's page are both named "index", in different folders; the name
        // rules test relies on that.
        home = AddPage(doc, 600, 400, 0xFFFFFF, "index");
        home->m_title = "Home Page";
        about = AddPage(doc, 600, 400, 0xFFFFFF, "about");
        about->m_title = "About";
        shop = AddFolder(doc, "shop", nullptr);
        // Serial 500 keeps the folder away from the low numbers the numbering test expects for new
        // folders; raising the object counter to at least 501 keeps any new object from taking
        // 500.
        shop->m_nSerial = 500; // out of the way of the folder numbers the tests expect
        SetObjectCounter(std::max(GetObjectCounter(), 501));
        shopIndex = AddPage(doc, 600, 400, 0xFFFFFF, "index");
        shopIndex->m_title = "Shop";
        // The page is put in the folder both by pointer and by id.
        shopIndex->m_pParent = shop;
        shopIndex->m_nParentId = shop->m_nSerial;
        // Each page gets the site's styles and a layout before the view is built over them.
        for (auto& p : doc.m_pages) {
            p->SetSiteStyles(&doc.m_styles);
            p->RecalcLayout();
        }
        f = std::make_unique<ViewFixture>(doc);
        view().SetCurrentPage(home);
        // The tree is filled with the home page current, so each test starts with every node
        // built.
        view().FillSiteTree();
    }
    void Run(UINT id) { ExecuteCommand(&view(), id); }
    // Runs the command's update handler as a menu would and reports whether it enabled the
    // command.
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        UpdateCommand(&view(), ui);
        return ui.m_bEnabled;
    }
};

// The tree as text: each node "text(image)" with its children in brackets.
std::string TreeText(const QTreeWidget& tree)
{
    // Each node prints as its text, its image number in parentheses, then its children separated
    // by spaces inside brackets; top-level nodes are joined by spaces.
    std::function<std::string(QTreeWidgetItem*)> node = [&](QTreeWidgetItem* n) {
        std::string s = n->text(0).toStdString() + "(" + std::to_string(NodeImage(n)) + ")";
        if (n->childCount()) {
            s += "[";
            for (int i = 0; i < n->childCount(); ++i)
                s += (i ? " " : "") + node(n->child(i));
            s += "]";
        }
        return s;
    };
    std::string out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        out += (i ? " " : "") + node(tree.topLevelItem(i));
    return out;
}

} // namespace

// ---------------------------------------------------------------- the tree

TEST(SiteTree, ContentsOrderNestingAndImages)
{
    CKJDoc doc;
    for (const char* name : {"contact", "about", "index"}) {
        CPage* p = AddPage(doc, 600, 400, 0xFFFFFF, name);
        p->m_title = name[0] == 'c' ? "Contact" : name[0] == 'a' ? "About" : "Home Page";
    }
    CFolder* docs = AddFolder(doc, "docs", nullptr);
    CPage* inner = AddPage(doc, 600, 400, 0xFFFFFF, "index");
    inner->m_title = "Docs";
    inner->m_pParent = docs;
    AddMaster(doc, 600, 400);
    QTreeWidget tree;
    FillSiteTree(tree, doc);
    // Top-level nodes are expected in case-insensitive order of their text with the folder among
    // the pages, About, Contact, docs, Home Page, Master 1; the page inside the folder has an
    // image number of its own.
    EXPECT_EQ(TreeText(tree),
              "About [about.html](0) Contact [contact.html](0) docs(1)[Docs [index.html](6)] "
              "Home Page [index.html](2) Master 1(10)");
}

// Undo shows the page its record was taken on and the tree shows that page too: the refill
// that gives the page its old label keeps a page chosen.
TEST(SiteTree, UndoLeavesThePageItShowsChosenInTheTree)
{
    const struct {
        const char* what;
        CPage* Site::*changed;
        CPage* Site::*shownAtUndo;
    } cases[] = {
        {"another page", &Site::about, &Site::home},
        {"a page in a folder", &Site::shopIndex, &Site::about},
        {"the page shown", &Site::home, &Site::home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Site s;
        CPage* changed = s.*c.changed;
        s.view().SetCurrentPage(changed);
        {
            CEditScope scope(s.doc, changed, changed, nullptr, "Search Optimization");
            changed->m_title = "Renamed";
        }
        CPage* shown = s.*c.shownAtUndo;
        s.view().SetCurrentPage(shown);
        s.tree().setCurrentItem(FindNode(&s.tree(), shown));
        s.Run(ID_EDIT_UNDO);
        QCoreApplication::processEvents(); // (the tree chooses once the Undo has returned)
        EXPECT_EQ(s.view().CurrentPage(), changed);
        ASSERT_NE(s.tree().currentItem(), nullptr);
        EXPECT_EQ(NodeObject(s.tree().currentItem()), changed);
        EXPECT_TRUE(s.tree().currentItem()->text(0).startsWith(changed->m_title.ToQString()))
            << "its old label, refilled";
    }
}

TEST(SiteTree, AnyOrderOfTheFolderListGivesTheSameTree)
{
    CKJDoc doc;
    AddPage(doc, 600, 400, 0xFFFFFF, "index");
    CFolder* a = AddFolder(doc, "a", nullptr);
    CFolder* b = AddFolder(doc, "b", a);
    CFolder* c = AddFolder(doc, "c", b);
    CPage* deep = AddPage(doc, 600, 400, 0xFFFFFF, "deep");
    deep->m_pParent = c;
    QTreeWidget tree;
    FillSiteTree(tree, doc);
    const std::string expected = TreeText(tree);
    EXPECT_EQ(expected, "a(1)[b(1)[c(1)[deep [deep.html](0)]]] index [index.html](2)");
    // every order of the three folders
    std::vector<std::unique_ptr<CFolder>> owned;
    for (auto& f : doc.m_folders)
        owned.push_back(std::move(f));
    doc.m_folders.clear();
    std::vector<int> order{0, 1, 2};
    // next_permutation from 0 1 2 runs all six orders, so b and c are sometimes listed before
    // their parents.
    do {
        doc.m_folders.clear();
        for (int i : order)
            doc.m_folders.push_back(std::unique_ptr<CFolder>(owned[size_t(i)].get()));
        FillSiteTree(tree, doc);
        EXPECT_EQ(TreeText(tree), expected) << order[0] << order[1] << order[2];
        for (auto& f : doc.m_folders)
            (void)f.release();
    } while (std::next_permutation(order.begin(), order.end()));
    // Ownership goes back to the document, which deletes the folders itself.
    doc.m_folders.clear();
    for (auto& f : owned)
        doc.m_folders.push_back(std::move(f));
}

TEST(SiteTree, FolderRenameChangesOneTextAMoveRefillsAMoveIntoADescendantIsRefused)
{
    Site s;
    CFolder* inner = AddFolder(s.doc, "inner", s.shop);
    s.view().FillSiteTree();
    // The nodes are kept to tell whether a command rebuilt the tree or only changed one text.
    QTreeWidgetItem* shopNode = FindNode(&s.tree(), s.shop);
    QTreeWidgetItem* homeNode = FindNode(&s.tree(), s.home);
    s.tree().setCurrentItem(shopNode);
    {
        Script script{As<DPageName>([](DPageName& d) {
            d.SetDlgItemText(1000, "store");
            return Ok(d);
        })};
        s.Run(ID_FOLDER_RENAME);
    }
    EXPECT_EQ(s.shop->m_strBaseName, "store");
    EXPECT_EQ(FindNode(&s.tree(), s.shop), shopNode) << "renaming keeps the nodes";
    EXPECT_EQ(FindNode(&s.tree(), s.home), homeNode);
    EXPECT_EQ(shopNode->text(0), "store");

    // moving "store" into its own child is refused and changes nothing
    const std::vector<BYTE> before = ProjectBytes(s.doc);
    s.tree().setCurrentItem(FindNode(&s.tree(), s.shop));
    {
        Script script{As<DPageName>([&](DPageName& d) {
            // The combo's items carry the folders as data; choosing inner, a child of the folder
            // being moved, must be refused with one message.
            auto* list = qobject_cast<QComboBox*>(d.GetDlgItem(1018));
            list->setCurrentIndex(list->findData(QVariant::fromValue<void*>(inner)));
            d.OnOK();
            // The refusal keeps the dialog open, so the step cancels it itself.
            EXPECT_FALSE(d.IsEnded());
            return int(IDCANCEL);
        })};
        s.Run(ID_FOLDER_RENAME);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0], "A folder can not be moved into itself or into one of its folders.");
    }
    EXPECT_EQ(ProjectBytes(s.doc), before);

    // moving "inner" to the root rebuilds the tree with it there
    s.tree().setCurrentItem(FindNode(&s.tree(), inner));
    {
        Script script{As<DPageName>([](DPageName& d) {
            // Item 0 of the folder list is the root.
            qobject_cast<QComboBox*>(d.GetDlgItem(1018))->setCurrentIndex(0);
            return Ok(d);
        })};
        s.Run(ID_FOLDER_RENAME);
    }
    EXPECT_EQ(inner->GetParentFolder(), nullptr);
    EXPECT_EQ(FindNode(&s.tree(), inner)->parent(), nullptr);
    // A move rebuilds the tree, so the home page's node is a new item.
    EXPECT_NE(FindNode(&s.tree(), s.home), homeNode) << "a move refills";
}

// ---------------------------------------------------------------- numbering

TEST(PageCommands, InsertAndNewFolderNumbering)
{
    Site s;
    // Counter 7 gives title "New Page 7" and file name "new_page_7"; afterwards the counter stands
    // at 8.
    s.doc.SetPageCounter(7);
    {
        Script script{As<DTitle>([](DTitle& d) {
                          EXPECT_EQ(d.m_title.GetUtf8(), "New Page 7");
                          return Ok(d);
                      }),
                      As<DPageName>([](DPageName& d) {
                          EXPECT_EQ(d.GetDlgItemText(1000), "new_page_7");
                          return Ok(d);
                      })};
        s.Run(ID_PAGE_INSERT);
    }
    EXPECT_EQ(s.doc.PageCounter(), 8);
    ASSERT_EQ(s.doc.m_pages.size(), 4u);
    // The home page is current, so the new page is inserted at index 1, just after it.
    CPage* added = s.doc.m_pages[1].get();
    EXPECT_EQ(added->m_strBaseName, "new_page_7") << "after the current page";
    EXPECT_EQ(added->m_title.GetUtf8(), "New Page 7");
    EXPECT_EQ(s.view().CurrentPage(), added);
    EXPECT_EQ(NodeObject(s.tree().currentItem()), added);
    EXPECT_TRUE(s.doc.IsModified());

    {
        // The new folder takes the counter's 8 for its name and serial, and its home page's title
        // is built from that name.
        Script script{As<DPageName>([](DPageName& d) {
                          EXPECT_EQ(d.GetDlgItemText(1000), "folder8");
                          EXPECT_FALSE(d.GetDlgItem(1001)->isEnabled());
                          return Ok(d);
                      }),
                      As<DTitle>([](DTitle& d) {
                          EXPECT_EQ(d.m_title.GetUtf8(), "Home Page for Folder folder8");
                          return Ok(d);
                      })};
        s.Run(ID_FOLDER_INSERT);
    }
    CFolder* folder = s.doc.m_folders.back().get();
    EXPECT_EQ(folder->m_strBaseName, "folder8");
    EXPECT_EQ(folder->m_nSerial, 8);
    // The counter goes from 8 to 10 across the folder and its home page.
    EXPECT_EQ(s.doc.PageCounter(), 10);
    CPage* home = s.view().CurrentPage();
    EXPECT_EQ(home->GetFolder(), folder);
    EXPECT_EQ(home->m_strBaseName, "index");
    EXPECT_EQ(NodeImage(FindNode(&s.tree(), home)), int(IMAGE_FOLDER_HOME));

    // a folder id another folder bears is skipped
    s.doc.SetPageCounter(8);
    {
        // The folder name is accepted and its home page's title is cancelled.
        Script script{As<DPageName>(Ok), Script::Step(Cancel)};
        s.Run(ID_FOLDER_INSERT);
    }
    EXPECT_EQ(s.doc.m_folders.back()->m_nSerial, 9);
    EXPECT_EQ(s.doc.m_folders.back()->m_strBaseName, "folder9");
    // Five pages: the four from before plus folder8's home page; folder9 got none.
    EXPECT_EQ(s.doc.m_pages.size(), 5u) << "a cancelled home page leaves the folder without one";
}

// The File Name step of Page/Insert and Page/Rename/Move shows beside the name the
// extension the page is written with: ".php" while Enable PHP is ticked, ".html" when not.
TEST(PageCommands, FileNameStepShowsTheExtensionThePageGets)
{
    struct Case {
        UINT command;
        const char* extensionBefore; // the current page's, for Rename/Move
        bool click;                  // Enable PHP clicked once in the dialog
        const char* opens;           // shown when the dialog opens
        const char* shown;           // shown at OK, and what the page gets
    };
    // Page/Insert opens with Enable PHP ticked, so a click turns it to .html; Rename/Move opens
    // with the page's own extension, and a click turns that to the other one.
    const Case cases[] = {
        {ID_PAGE_INSERT, ".html", false, ".php", ".php"}, // Enable PHP starts ticked
        {ID_PAGE_INSERT, ".html", true, ".php", ".html"},      {ID_PAGE_RENAME_MOVE, ".html", false, ".html", ".html"},
        {ID_PAGE_RENAME_MOVE, ".html", true, ".html", ".php"}, {ID_PAGE_RENAME_MOVE, ".php", false, ".php", ".php"},
        {ID_PAGE_RENAME_MOVE, ".php", true, ".php", ".html"},
    };
    for (const Case& c : cases) {
        Site s;
        s.about->m_strExtension = c.extensionBefore;
        s.view().SetCurrentPage(s.about);
        const std::string name = std::string(c.command == ID_PAGE_INSERT ? "Page/Insert" : "Page/Rename/Move")
            + " on a " + c.extensionBefore + " page" + (c.click ? ", Enable PHP clicked" : "");
        // What the extension box shows just before OK, to compare with what the page gets.
        CString shown;
        auto fileName = As<DPageName>([&](DPageName& d) {
            EXPECT_EQ(d.GetDlgItemText(DPageName::kExtension), c.opens) << name;
            EXPECT_EQ(d.IsDlgButtonChecked(DPageName::kEnablePhp) != 0, CString(c.opens) == ".php") << name;
            if (c.click)
                qobject_cast<QAbstractButton*>(d.GetDlgItem(DPageName::kEnablePhp))->click();
            shown = d.GetDlgItemText(DPageName::kExtension);
            d.SetDlgItemText(DPageName::kName, "named");
            return Ok(d);
        });
        {
            // Page/Insert opens the title dialog before the file name one; Rename/Move opens only
            // the latter.
            Script script;
            if (c.command == ID_PAGE_INSERT)
                script.steps.push_back(As<DTitle>(Ok));
            script.steps.push_back(fileName);
            s.Run(c.command);
        }
        EXPECT_EQ(shown, c.shown) << name;
        CPage* page = s.view().CurrentPage();
        ASSERT_NE(page, nullptr) << name;
        EXPECT_EQ(page->m_strBaseName, "named") << name;
        EXPECT_EQ(page->m_strExtension, c.shown) << name;
    }
}

TEST(PageCommands, CancelInEveryStepLeavesTheProjectAsItWas)
{
    Site s;
    // Undo and the modified flag are cleared, so the checks see only what the commands below do.
    s.doc.ClearUndo();
    s.doc.SetModifiedFlag(false);
    const std::vector<BYTE> before = ProjectBytes(s.doc);
    // Each cancelled command must leave the bytes, the empty undo list and the cleared modified
    // flag as they were.
    auto check = [&](const char* what) {
        EXPECT_EQ(ProjectBytes(s.doc), before) << what;
        EXPECT_TRUE(s.doc.UndoRecordsForTests().IsEmpty()) << what;
        EXPECT_FALSE(s.doc.IsModified()) << what;
    };
    {
        Script script{Script::Step(Cancel)};
        s.Run(ID_PAGE_INSERT);
    }
    check("insert: title");
    {
        Script script{As<DTitle>(Ok), Script::Step(Cancel)};
        s.Run(ID_PAGE_INSERT);
    }
    check("insert: name");
    {
        Script script{Script::Step(Cancel)};
        s.Run(ID_FOLDER_INSERT);
    }
    check("new folder");
    {
        Script script{As<DPageName>([](DPageName& d) {
            d.SetDlgItemText(1000, "renamed");
            return int(IDCANCEL);
        })};
        s.Run(ID_PAGE_RENAME_MOVE);
    }
    check("rename/move");
    {
        // padding changed from inside Page Setup, then Cancel
        Script script{As<DPageSetup>([](DPageSetup& d) {
                          // The notification from 1064 opens the padding dialog from within Page
                          // Setup; its OK sets padding 40, and cancelling Page Setup afterwards
                          // must drop that as well.
                          d.SetDlgItemText(1000, "1234");
                          d.SendNotify(1064, BN_CLICKED);
                          return int(IDCANCEL);
                      }),
                      As<DPadding>([](DPadding& d) {
                          d.m_nPadding = 40;
                          d.EndDialog(IDOK);
                          return int(IDOK);
                      })};
        s.Run(ID_PAGE_SETUP);
    }
    check("page setup");
    {
        Script script{As<DPadding>(Cancel)};
        s.Run(ID_PAGE_PADDING);
    }
    check("padding");
    {
        Script script{As<DPageHeight>(Cancel)};
        s.Run(ID_PAGE_HEIGHT);
    }
    check("height");
    {
        Script script{As<DBodyMargin>(Cancel)};
        s.Run(ID_PAGE_MARGIN);
    }
    check("margin");
    {
        // a band made and another chosen inside, then Cancel
        Script script{As<DHeadersFooters>([](DHeadersFooters& d) {
                          // The notification from 1037 opens a band dialog inside Header/Footer,
                          // answered OK, before the outer dialog is cancelled.
                          d.SendNotify(1037, BN_CLICKED);
                          return int(IDCANCEL);
                      }),
                      As<DHeaderFooter>(Ok)};
        s.Run(ID_PAGE_HEADER_FOOTER);
    }
    check("header/footer");
    {
        Script script{Script::Step(Cancel)};
        s.Run(ID_PAGE_BORDERS);
    }
    check("borders");
    {
        Script script{As<DLayout>(Cancel)};
        s.Run(ID_WEBSITE_LAYOUT);
    }
    check("layout");
    {
        // No dialog is expected; the delete question is answered No.
        Script script(std::initializer_list<Script::Step>{}, IDNO);
        s.Run(ID_PAGE_DELETE);
        EXPECT_EQ(script.boxes.size(), 1u);
    }
    check("delete answered No");
}

// ---------------------------------------------------------------- setup

TEST(PageCommands, SetupByContainerKind)
{
    Site s;
    CHeaderFooterItem* band = AddBand(s.doc, true, 600, 80, 0xCCCCCC);
    band->m_strName = "Top";
    CMasterItem* master = AddMaster(s.doc, 600, 300);
    auto* group = new CGroupItem;
    group->m_nWidth = 100;
    group->m_nHeight = 50;
    group->m_strName = "box";
    s.home->AddChild(group);

    struct Case {
        CGroupItem* container;
        const std::type_info* dialog;
        const char* undo;
        int nameField; // renamed: an OK that changes nothing is no step
    } cases[] = {{band, &typeid(DHeaderFooter), "Header/Footer Setup", DHeaderFooter::kName},
                 {master, &typeid(DMaster), "Master Setup", DMaster::kName},
                 {group, &typeid(DDiv), "Div Setup", DDiv::kName}};
    for (const Case& c : cases) {
        s.view().SetCurrentPage(s.home);
        // Setup opens a dialog chosen by the kind of container entered: band, master or group.
        s.view().EnterContainer(c.container);
        s.doc.ClearUndo();
        {
            Script script{[&c](CDialog& d) {
                // Renaming through the name field makes OK a real change, so it records one step
                // named after the dialog.
                d.SetDlgItemText(c.nameField, "renamed");
                return Ok(d);
            }};
            s.Run(ID_PAGE_SETUP);
            ASSERT_EQ(script.opened.size(), 1u);
            EXPECT_EQ(*script.opened[0], *c.dialog) << c.undo;
        }
        ASSERT_FALSE(s.doc.UndoRecordsForTests().IsEmpty()) << c.undo;
        EXPECT_EQ(s.doc.UndoRecordsForTests().GetHead()->m_strDescription, c.undo);
        // Cancel drops the snapshot
        {
            // Cancel leaves the count at the one step from OK.
            Script script{Script::Step(Cancel)};
            s.Run(ID_PAGE_SETUP);
        }
        EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), 1u) << c.undo;
    }
    // a slider's dialog is not wired yet: Setup is greyed, never inert
    auto* slider = static_cast<CGroupItem*>(CreateItem(ITEM_SLIDER));
    s.home->AddChild(slider);
    s.view().SetCurrentPage(s.home);
    // On the page Setup is enabled; once the slider is entered it is greyed.
    EXPECT_TRUE(s.Enabled(ID_PAGE_SETUP));
    s.view().EnterContainer(slider);
    EXPECT_FALSE(s.Enabled(ID_PAGE_SETUP));
}

TEST(PageCommands, SearchOptimizationIsThePagesAndNeverAMasters)
{
    Site s;
    CMasterItem* master = AddMaster(s.doc, 600, 300);
    auto* inMaster = new CGroupItem;
    inMaster->m_nWidth = 100;
    inMaster->m_nHeight = 50;
    master->AddChild(inMaster);
    auto* onPage = new CGroupItem;
    onPage->m_nWidth = 100;
    onPage->m_nHeight = 50;
    s.about->AddChild(onPage);
    const struct {
        const char* what;
        std::vector<CGroupItem*> entered;
        bool offered;
    } cases[] = {{"the page", {}, true},
                 {"a box on the page", {onPage}, true},
                 {"a master", {master}, false},
                 {"a box in a master", {master, inMaster}, false}};
    for (const auto& c : cases) {
        s.view().SetCurrentPage(s.about);
        // Containers are entered in order, a master and then the box in it for the last case.
        for (CGroupItem* container : c.entered)
            s.view().EnterContainer(container);
        EXPECT_EQ(s.Enabled(ID_PAGE_TITLE), c.offered) << c.what;
        CString shown;
        {
            // When the command is not offered the script expects no dialog, so a DTitle opening
            // would fail the test.
            Script script = c.offered ? Script{As<DTitle>([&shown](DTitle& d) {
                shown = d.m_title.GetUtf8();
                return int(IDCANCEL);
            })}
                                      : Script{};
            s.Run(ID_PAGE_TITLE);
        }
        // Even from inside a box the dialog shows the page's title, "About".
        EXPECT_EQ(shown, c.offered ? CString("About") : CString()) << c.what;
    }
}

TEST(PageCommands, SetupFollowUpsKeepTheSnapshotAndTheExtensionChangesOnlyOnOk)
{
    Site s;
    s.view().SetCurrentPage(s.about);
    s.doc.ClearUndo();
    {
        // PHP ticked, then Rename/Move: the follow-up runs with the snapshot kept
        Script script{As<DPageSetup>([](DPageSetup& d) {
                          // 1010 is the PHP box; ending Page Setup with kPageSetupRenameMove opens
                          // the name dialog next.
                          d.CheckDlgButton(1010, 1);
                          d.EndDialog(kPageSetupRenameMove);
                          return kPageSetupRenameMove;
                      }),
                      As<DPageName>([](DPageName& d) {
                          d.SetDlgItemText(1000, "about_us");
                          return Ok(d);
                      })};
        s.Run(ID_PAGE_SETUP);
        // Events are processed so that anything the command queued runs before the checks.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(s.about->m_strBaseName, "about_us");
    // The PHP tick belonged to a dialog that was not confirmed, so the extension stays .html while
    // the rename applies.
    EXPECT_EQ(s.about->m_strExtension, ".html") << "the box of a dialog that was not confirmed";
    // the rename stands as a step; the setup that was not confirmed changed nothing, so it
    // is none
    ASSERT_GE(s.doc.UndoRecordsForTests().GetCount(), 1u);
    bool setupKept = false;
    // No record in the list may be a Page Setup step.
    for (std::size_t i = 0; i < s.doc.UndoRecordsForTests().GetCount(); ++i)
        setupKept = setupKept || s.doc.UndoRecordsForTests().GetAt(i)->m_strDescription == "Page Setup";
    EXPECT_FALSE(setupKept);

    {
        Script script{As<DPageSetup>([](DPageSetup& d) {
            d.CheckDlgButton(1010, 1);
            return Ok(d);
        })};
        s.Run(ID_PAGE_SETUP);
    }
    EXPECT_EQ(s.about->m_strExtension, ".php");
    // The tree label shows the title and the file name with the new extension.
    EXPECT_EQ(FindNode(&s.tree(), s.about)->text(0), "About [about_us.php]");
}

TEST(PageCommands, BordersAskOnlyWhenOkChangedThemAndApplyToAllOnYes)
{
    // the all-sides border set in the sheet, or the sheet left as it opened
    const auto setBorder = [](const char* width) {
        // A null width leaves the sheet as it opened; otherwise its first page gets that width and
        // a solid style before OK.
        return [width](CDialog& d) {
            auto& sheet = dynamic_cast<CPropertySheet&>(d);
            if (width) {
                sheet.GetPage(0)->SetDlgItemText(DBorder::kWidth, width);
                sheet.GetPage(0)->SetDlgItemText(DBorder::kStyle, "solid");
            }
            return Ok(d);
        };
    };
    struct Case {
        const char* name;
        Script::Step sheet;
        int answer;
        int questions;
        int homeWidth, aboutWidth; // the all-sides border width afterwards
    };
    // Cancel and an unchanged OK ask nothing and change nothing; a changed OK asks once, and only
    // Yes spreads width 3 from the home page to the other pages.
    const Case cases[] = {
        {"Cancel", Cancel, IDYES, 0, 0, 0},
        {"OK with nothing changed", setBorder(nullptr), IDYES, 0, 0, 0},
        {"OK with a border, No", setBorder("3"), IDNO, 1, 3, 0},
        {"OK with a border, Yes", setBorder("3"), IDYES, 1, 3, 3},
    };
    for (const Case& c : cases) {
        Site s;
        const std::vector<BYTE> before = ProjectBytes(s.doc);
        {
            Script script({c.sheet}, c.answer);
            s.Run(ID_PAGE_BORDERS);
            ASSERT_EQ(int(script.boxes.size()), c.questions) << c.name;
            if (c.questions) {
                EXPECT_EQ(script.boxes[0], "Apply new borders to all pages?") << c.name;
            }
        }
        EXPECT_EQ(s.home->m_borders[BORDER_ALL].m_nWidth, c.homeWidth) << c.name;
        EXPECT_EQ(s.about->m_borders[BORDER_ALL].m_nWidth, c.aboutWidth) << c.name;
        EXPECT_EQ(s.shopIndex->m_borders[BORDER_ALL].m_nWidth, c.aboutWidth) << c.name;
        if (!c.questions) {
            EXPECT_EQ(ProjectBytes(s.doc), before) << c.name;
            EXPECT_FALSE(s.doc.CanUndo()) << c.name << ": no undo step";
            EXPECT_FALSE(s.doc.IsModified()) << c.name;
        } else {
            EXPECT_TRUE(s.doc.CanUndo()) << c.name;
        }
    }
}

// ---------------------------------------------------------------- delete and masters

TEST(PageCommands, DeletingAPageOrMasterEmptiesUndoAndShowsTheFirstPage)
{
    Site s;
    s.view().SetCurrentPage(s.about);
    EXPECT_TRUE(s.Enabled(ID_PAGE_DELETE));
    {
        // A step made before the deletion, which must be gone afterwards.
        CEditScope scope(s.doc, s.about, s.about, nullptr, "x"); // a step Page/Delete must drop
        s.about->m_keywords.FromUtf8("about us");
    }
    ASSERT_EQ(s.doc.UndoRecordsForTests().GetCount(), 1u);
    {
        Script script(std::initializer_list<Script::Step>{}, IDYES);
        s.Run(ID_PAGE_DELETE);
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0], "Do you want to delete the current page?");
    }
    EXPECT_EQ(s.doc.m_pages.size(), 2u);
    EXPECT_TRUE(s.doc.UndoRecordsForTests().IsEmpty());
    EXPECT_EQ(s.view().CurrentPage(), s.home);
    EXPECT_EQ(s.view().CurrentContainer(), s.home);
    EXPECT_EQ(NodeObject(s.tree().currentItem()), s.home);
    // Every remaining page is reset to upload state 0.
    for (const auto& p : s.doc.m_pages)
        EXPECT_EQ(p->m_nUploadState, 0) << "links to the page changed";

    // masters: two inserts number 1 and 2; every page without a second master gets one
    {
        // No steps: inserting masters opens no dialog.
        Script script;
        s.Run(ID_PAGE_INSERT_MASTER);
        // The page is chosen again between inserts, so the second insert also starts from a page.
        s.view().SetCurrentPage(s.home);
        s.Run(ID_PAGE_INSERT_MASTER);
    }
    ASSERT_EQ(s.doc.m_masters.size(), 2u);
    CMasterItem* first = s.doc.m_masters[0].get();
    EXPECT_EQ(s.doc.m_masters[1]->m_strName, "Master 2");
    EXPECT_EQ(s.view().CurrentContainer(), s.doc.m_masters[1].get());
    // Each page's second master is the first master inserted, not the new one.
    for (const auto& p : s.doc.m_pages)
        EXPECT_EQ(p->m_pMaster2, first);
    s.view().EnterContainer(first);
    EXPECT_TRUE(s.Enabled(ID_PAGE_DELETE));
    {
        Script script(std::initializer_list<Script::Step>{}, IDYES);
        s.Run(ID_PAGE_DELETE);
        EXPECT_EQ(script.boxes.at(0), "Do you want to delete the current master?");
    }
    EXPECT_EQ(s.doc.m_masters.size(), 1u);
    for (const auto& p : s.doc.m_pages) {
        // Deleting that master clears both the pointer and the id on every page.
        EXPECT_EQ(p->m_pMaster2, nullptr);
        EXPECT_EQ(p->m_nMaster2Id, 0);
    }
    EXPECT_EQ(s.view().CurrentContainer(), s.home);

    // one page left: disabled, and the handler does nothing
    s.view().SetCurrentPage(s.shopIndex);
    {
        Script script(std::initializer_list<Script::Step>{}, IDYES);
        s.Run(ID_PAGE_DELETE);
    }
    ASSERT_EQ(s.doc.m_pages.size(), 1u);
    EXPECT_FALSE(s.Enabled(ID_PAGE_DELETE));
    {
        Script script(std::initializer_list<Script::Step>{}, IDYES);
        s.Run(ID_PAGE_DELETE);
        EXPECT_TRUE(script.boxes.empty());
    }
}

// ---------------------------------------------------------------- site-wide

TEST(PageCommands, PageWidthReachesEveryPageBandAndMaster)
{
    CKJDoc doc;
    AddPage(doc, 600, 400, 0xFFFFFF, "a");
    AddPage(doc, 700, 400, 0xFFFFFF, "b");
    AddBand(doc, true, 600, 80, 0);
    AddBand(doc, false, 600, 30, 0);
    AddMaster(doc, 500, 300);
    // Setting the width the site already has returns false; a new width returns true and must
    // reach every page, band and master.
    EXPECT_FALSE(SetSitePageWidth(doc, doc.SiteLook().m_nPageWidth));
    EXPECT_TRUE(SetSitePageWidth(doc, 1111));
    CItemList all;
    for (auto& p : doc.m_pages)
        EXPECT_EQ(p->m_nWidth, 1111);
    EXPECT_EQ(doc.m_headerBands[0]->m_nWidth, 1111);
    EXPECT_EQ(doc.m_footerBands[0]->m_nWidth, 1111);
    EXPECT_EQ(doc.m_masters[0]->m_nWidth, 1111);
}

TEST(PageCommands, ViewSourceIsTheUploadedPageAndValid)
{
    Site s;
    s.view().SetCurrentPage(s.about);
    CString shown;
    {
        Script script{As<DCodeView>([&](DCodeView& d) {
            shown = d.m_strText;
            // The caption is the page's file name.
            EXPECT_EQ(d.m_strCaption, "about.html");
            return int(IDOK);
        })};
        s.Run(ID_VIEW_SOURCE);
    }
    ASSERT_FALSE(shown.IsEmpty());
    // The same HTML is built here as for upload at the site's page width; the dialog's text must
    // equal it and Tidy must report no errors for it.
    CPageOutput out(kPublishUpload, s.doc.SiteLook().m_nPageWidth);
    BuildPageHtml(s.doc, s.about, out);
    EXPECT_EQ(shown, out.m_strFinalPage);
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(shown.GetString())), QByteArray());
}

TEST(PageCommands, DeletingATextureLeavesNoReference)
{
    Site s;
    auto texture = std::make_unique<CPicture>();
    texture->m_strBaseName = "stone";
    texture->m_strExtension = ".png";
    CPicture* t = texture.get();
    s.doc.m_textures.push_back(std::move(texture));
    // Points a fill at the texture by pointer, id and kind.
    auto use = [t](CFillStyle& fill) {
        fill.m_pPicture = t;
        fill.m_nPictureId = t->m_nSerial;
        fill.m_nKind = CFillStyle::KindPicture;
    };
    CGroupItem* box = AddBox(*s.about, 0, 0, 50, 50, 0xFF);
    use(*box->m_pFill);
    use(*s.home->m_pFill);
    use(s.doc.m_websiteBackground);
    auto cls = std::make_unique<CStyleClass>(0, 1);
    cls->m_strName = "hot";
    use(cls->m_hoverFill);
    s.doc.m_styleClasses.push_back(std::move(cls));
    s.view().FillSiteTree();
    // Choosing the texture's node is what Texture Delete acts on.
    s.tree().setCurrentItem(FindNode(&s.tree(), t));
    EXPECT_TRUE(s.Enabled(ID_TEXTURE_DELETE));
    s.Run(ID_TEXTURE_DELETE);
    EXPECT_TRUE(s.doc.m_textures.empty());
    EXPECT_EQ(FindNode(&s.tree(), t), nullptr);
    for (CFillStyle* fill : {box->m_pFill.get(), s.home->m_pFill.get(), &s.doc.m_websiteBackground,
                             &s.doc.m_styleClasses.back()->m_hoverFill}) {
        // Every fill that used the texture loses both pointer and id; the kind is not checked.
        EXPECT_EQ(fill->m_pPicture, nullptr);
        EXPECT_EQ(fill->m_nPictureId, 0);
    }
    // the project saves and reads back
    const std::vector<BYTE> bytes = ProjectBytes(s.doc);
    CMemFile file;
    file.Write(bytes.data(), bytes.size());
    file.SeekToBegin();
    CKJDoc again;
    CArchive ar(&file, CArchive::load);
    EXPECT_NO_THROW(again.Serialize(ar));
    EXPECT_EQ(again.m_pages.size(), 3u);
}

TEST(PageCommands, FileRecordsRenameAndDelete)
{
    Site s;
    auto record = std::make_unique<CFileRecord>();
    record->m_strBaseName = "manual";
    record->m_strExtension = ".pdf";
    CFileRecord* file = record.get();
    s.doc.m_fileRecords.push_back(std::move(record));
    s.view().FillSiteTree();
    s.tree().setCurrentItem(FindNode(&s.tree(), file));
    EXPECT_TRUE(s.Enabled(ID_FOLDER_RENAME));
    EXPECT_TRUE(s.Enabled(ID_FILE_DELETE_RECORD));
    // A file record allows rename and record delete, but not texture delete.
    EXPECT_FALSE(s.Enabled(ID_TEXTURE_DELETE));
    {
        Script script{As<DPageName>([&](DPageName& d) {
            EXPECT_FALSE(d.GetDlgItem(1001)->isEnabled()) << "no PHP box";
            d.SetDlgItemText(1000, "guide");
            auto* list = qobject_cast<QComboBox*>(d.GetDlgItem(1018));
            // The same dialog also moves the record into the shop folder, and the tree then puts
            // its node under the shop's node.
            list->setCurrentIndex(list->findData(QVariant::fromValue<void*>(s.shop)));
            return Ok(d);
        })};
        s.Run(ID_FOLDER_RENAME);
    }
    EXPECT_EQ(file->GetFileName(), "guide.pdf");
    EXPECT_EQ(file->m_pParent, s.shop);
    EXPECT_EQ(FindNode(&s.tree(), file)->parent(), FindNode(&s.tree(), s.shop));

    {
        CEditScope scope(s.doc, s.home, s.home, nullptr, "x"); // a step the deletion must drop
        s.home->m_keywords.FromUtf8("home");
    }
    ASSERT_FALSE(s.doc.UndoRecordsForTests().IsEmpty());
    s.tree().setCurrentItem(FindNode(&s.tree(), file));
    // Deleting the record also empties undo, as deleting a page does.
    s.Run(ID_FILE_DELETE_RECORD);
    EXPECT_TRUE(s.doc.m_fileRecords.empty());
    EXPECT_TRUE(s.doc.UndoRecordsForTests().IsEmpty());
    EXPECT_EQ(FindNode(&s.tree(), file), nullptr);
}

// ---------------------------------------------------------------- the name dialog

TEST(PageNameDialog, RulesAndMessages)
{
    Site s;
    // Every one of these characters gives this same message.
    const CString forbidden = "The name can not contain the following characters / \\ : < > | ? * \" & % |";
    struct Case {
        const char* name;
        CFolder* folder;
        const char* message; // empty: accepted
    } cases[] = {
        {"", nullptr, "Enter the name of the file."},
        {"a/b", nullptr, forbidden},
        {"a\\b", nullptr, forbidden},
        {"a:b", nullptr, forbidden},
        {"a<b", nullptr, forbidden},
        {"a>b", nullptr, forbidden},
        {"a|b", nullptr, forbidden},
        {"a?b", nullptr, forbidden},
        {"a*b", nullptr, forbidden},
        {"a\"b", nullptr, forbidden},
        {"a&b", nullptr, forbidden},
        {"a%b", nullptr, forbidden},
        {"caf\xC3\xA9", nullptr, "The name can not contain diacritics."},
        {"a#b", nullptr, "The name can not contain the following characters #"},
        {"..", nullptr, "The name can not start with a dot."},
        {".x", nullptr, "The name can not start with a dot."},
        {"Index", nullptr, "The file name Index already existis in folder."},
        {"index", nullptr, "The file name index already existis in folder."},
        {"about", nullptr, ""}, // its own name
        {"index", s.shop, "The file name index already existis in folder."},
        {"about", s.shop, ""},
        {"two words", nullptr, ""},
    };
    // "Index" and "index" both clash with the home page at the root, so names compare regardless
    // of case; "about" is the edited page's own name and is accepted; in shop, "index" clashes
    // with the shop's page while "about" is free.
    for (const Case& c : cases) {
        DPageName dlg;
        dlg.m_pDoc = &s.doc;
        dlg.m_pObject = s.about;
        dlg.m_pFolder = c.folder;
        dlg.m_strName = c.name;
        // OnOK either accepts and ends the dialog, or shows one box and stays open; the step maps
        // staying open to IDCANCEL.
        Script script{[&](CDialog& d) {
            auto& pn = static_cast<DPageName&>(d);
            pn.OnOK();
            return pn.IsEnded() ? pn.GetResult() : int(IDCANCEL);
        }};
        const int result = dlg.DoModal();
        // A case with a message must cancel with exactly that one box; an accepted one ends with
        // OK, no box, and the folder chosen as given.
        if (*c.message) {
            EXPECT_EQ(result, IDCANCEL) << c.name;
            ASSERT_EQ(script.boxes.size(), 1u) << c.name;
            EXPECT_EQ(script.boxes[0], c.message) << c.name;
        } else {
            EXPECT_EQ(result, IDOK) << c.name;
            EXPECT_TRUE(script.boxes.empty()) << c.name;
            EXPECT_EQ(dlg.m_pChosenFolder, c.folder) << c.name;
        }
    }
    // blanks become underscores before the other rules
    DPageName dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_strName = "two words";
    Script script{[](CDialog& d) { return Ok(d); }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "two_words");
}

namespace {

// Page Setup sends the other pages back to "not uploaded" only when what they show of
// this page changes (its address); a change of its own touches this page alone.
TEST(PageCommands, PageSetupTouchesTheSiteOnlyWhenTheAddressChanges)
{
    Site s;
    s.view().SetCurrentPage(s.about);
    struct Round {
        int php;
        int others; // the upload state the other pages have after OK
        int height; // a change of its own in every round (an OK that changes nothing touches nothing)
    };
    // Each round ticks PHP or not and sets a new height: rounds 2 and 4 change the extension, so
    // the other pages drop from 2 to 0; rounds 1 and 3 keep it, .html then .php, so they stay at
    // 2.
    const Round rounds[] = {{0, 2, 777}, {1, 0, 778}, {1, 2, 779}, {0, 0, 780}};
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.php);
        // Every page is marked 2 before the round, so a reset shows.
        for (auto& p : s.doc.m_pages)
            p->m_nUploadState = 2;
        {
            Script script{As<DPageSetup>([&r](DPageSetup& d) {
                d.SetDlgItemText(1003, std::to_string(r.height).c_str()); // the page's height and title: its own
                d.SetDlgItemText(1005, "About us");
                d.CheckDlgButton(1010, r.php);
                return Ok(d);
            })};
            s.Run(ID_PAGE_SETUP);
        }
        EXPECT_EQ(s.about->m_strExtension, r.php ? ".php" : ".html");
        EXPECT_EQ(s.about->m_nHeight, r.height);
        // The page itself goes to 0 every round, since its height changed each time.
        EXPECT_EQ(s.about->m_nUploadState, 0);
        EXPECT_EQ(s.home->m_nUploadState, r.others);
        EXPECT_EQ(s.shopIndex->m_nUploadState, r.others);
    }
}

} // namespace

} // namespace page_commands_test
