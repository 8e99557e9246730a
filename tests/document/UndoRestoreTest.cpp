// Edit/Undo gives back exactly what the change found, wherever it acted: inside a form or
// a group, on a page whose items other pages show as clones, and across the whole site;
// and whether the project is modified follows the state its file holds.
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "document/Generate.h"
#include "document/SampleSites.h"
#include "document/SiteEdits.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/FormItem.h"

#include <gtest/gtest.h>
#include <QtCore/QTemporaryDir>

#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace undo_restore_test {

using namespace doctest;

namespace {

// The tutorial as the editor shows it once opened, nothing modified, no undo.
void Tutorial(CKJDoc& doc)
{
    {
        CKJDoc built;
        BuildTutorialSite(built);
        LoadFromBytes(doc, SaveToBytes(built));
    }
    doc.LayOutPendingPages();
    doc.ClearUndo();
    doc.SetModifiedFlag(false);
}

// The form of the tutorial with the most fields, and its page.
CFormItem* LargestForm(CKJDoc& doc, CPage*& page)
{
    CFormItem* found = nullptr;
    for (auto& p : doc.m_pages) {
        CItemList items;
        p->CollectItems(items);
        for (CItem* i : items)
            if (auto* form = dynamic_cast<CFormItem*>(i);
                form && (!found || form->GetChildCount() > found->GetChildCount())) {
                found = form;
                page = p.get();
            }
    }
    return found;
}

// A group of three paragraphs on the page.
CGroupItem* AddGroup(CKJDoc& doc, CPage& page)
{
    auto* group = new CGroupItem;
    group->m_nX = 40;
    group->m_nY = 60;
    group->m_nWidth = 300;
    group->m_nHeight = 200;
    for (int i = 0; i < 3; ++i) {
        CItem* paragraph = doc.NewParagraph();
        paragraph->m_nY = 50 * i;
        group->AddChild(paragraph);
    }
    page.AddChild(group);
    return group;
}

// Where two saves first differ ("same" when they do not), for a readable failure.
std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return "same";
    return "differ at " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

} // namespace

TEST(UndoRestore, InsideAFormOrAGroupTheContainerComesBack)
{
    struct Case {
        const char* name;
        bool group;  // else the tutorial's contact form
        bool remove; // Edit/Delete of a child, else a change of its own
    } cases[] = {
        {"colour of a form field", false, false},
        {"deleted form field", false, true},
        {"colour of an item in a group", true, false},
        {"deleted item of a group", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKJDoc doc;
        Tutorial(doc);
        CPage* page = doc.m_pages[0].get();
        CGroupItem* container = nullptr;
        if (c.group) {
            container = AddGroup(doc, *page);
            SettleLayout(doc);
            doc.ApplyPageWidth();
            doc.SetModifiedFlag(false);
        } else {
            container = LargestForm(doc, page);
        }
        ASSERT_NE(container, nullptr);
        ASSERT_GE(container->GetChildCount(), 3);
        const int counter = GetObjectCounter();
        const std::vector<BYTE> before = SaveAtCounter(doc, counter);
        const int children = container->GetChildCount();
        const int serial = container->m_nSerial;
        {
            // as the commands record it: the view's container, no item
            CEditScope scope(doc, page, container, nullptr, c.remove ? "Delete" : "Text Color");
            ASSERT_TRUE(scope.Recorded());
            CItem* child = container->GetChild(1);
            if (c.remove) {
                doc.RemoveItemReferences(child);
                delete container->DetachChild(child);
            } else {
                child->m_crText = 0x3366CC;
                child->m_nWidth += 13;
            }
        }
        ASSERT_NE(SaveAtCounter(doc, counter), before);
        EXPECT_TRUE(doc.IsModified());
        const CKJDoc::UndoOutcome outcome = doc.Undo();
        EXPECT_TRUE(outcome.error.IsEmpty());
        // read whole into a new box, put in the old one's place
        ASSERT_NE(outcome.container, nullptr);
        EXPECT_EQ(outcome.container->m_nSerial, serial);
        EXPECT_EQ(doc.FindItemById(serial), outcome.container);
        EXPECT_EQ(outcome.container->GetChildCount(), children);
        EXPECT_EQ(FirstDifference(SaveAtCounter(doc, counter), before), "same");
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(UndoRestore, OtherPagesKeepTheirClonesOfARestoredPage)
{
    struct Case {
        const char* name;
        bool inGroup; // the picture lies in a group, which is the container recorded
        bool cancel;  // the command cancelled, else undone
    } cases[] = {
        {"page snapshot undone", false, false},
        {"page snapshot cancelled", false, true},
        {"group snapshot undone", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKJDoc doc;
        CPage* first = doc.AddPage(nullptr, nullptr);
        CPage* second = doc.AddPage(nullptr, nullptr);
        CGroupItem* container = first;
        if (c.inGroup) {
            container = AddGroup(doc, *first);
        }
        CItem* picture = CreateItem(ITEM_IMAGE);
        picture->m_nWidth = picture->m_nHeight = 80;
        container->AddChild(picture);
        // another picture: the pictures read back need not take the addresses they had
        container->AddChild(CreateItem(ITEM_IMAGE));
        container->AddChild(doc.NewParagraph());
        // Edit/Clone to Page of the picture onto the second page
        PageAddClone(second, picture);
        SettleLayout(doc);
        doc.ApplyPageWidth();
        const int serial = picture->m_nSerial;
        const int counter = GetObjectCounter();
        const std::vector<BYTE> before = SaveAtCounter(doc, counter);
        {
            // Edit/Delete of the other item
            CEditScope scope(doc, first, container, nullptr, "Delete");
            CItem* other = container->GetChild(container->GetChildCount() - 1);
            doc.RemoveItemReferences(other);
            delete container->DetachChild(other);
            doc.UpdateItemLinks();
            if (c.cancel)
                scope.Cancel();
        }
        if (!c.cancel)
            doc.Undo();
        CItem* restored = doc.FindItemById(serial);
        ASSERT_NE(restored, nullptr);
        ASSERT_EQ(second->m_clones.size(), 1u);
        EXPECT_EQ(second->m_clones[0], restored) << "the clone shows the picture the page holds now";
        EXPECT_EQ(FirstDifference(SaveAtCounter(doc, counter), before), "same");
        // and it stays: a later relink finds it again
        doc.UpdateItemLinks();
        EXPECT_EQ(second->m_clones.size(), 1u);
    }
}

TEST(UndoRestore, ASiteWideChangeIsUndoneInOneStep)
{
    enum Kind { Borders, Padding, Layout };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {
        {"Item/Borders applied to all pages", Borders},
        {"Item/Padding applied to all pages", Padding},
        {"Website/Layout with a new width", Layout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKJDoc doc;
        Tutorial(doc);
        ASSERT_GE(doc.m_pages.size(), 3u);
        ASSERT_FALSE(doc.m_headerBands.empty());
        CPage* page = doc.m_pages[1].get();
        const int counter = GetObjectCounter();
        const std::vector<BYTE> before = SaveAtCounter(doc, counter);
        const int width = doc.SiteLook().m_nPageWidth;
        CBorderSide border;
        border.m_color = 0x0000FF;
        border.m_nWidth = 3;
        border.m_nStyle = 1;
        if (c.kind == Layout) {
            // as Website/Layout: the site's width, a band's height, the stretch setting
            CEditScope scope(doc, CEditScope::WholeSite{}, page, "Layout");
            EXPECT_TRUE(scope.Recorded());
            doc.m_headerBands[0]->m_nHeight += 40;
            CSiteLook look = doc.SiteLook();
            look.m_bStretchToBrowser = !doc.SiteLook().m_bStretchToBrowser;
            doc.SetSiteLook(look);
            doc.m_websiteBackground.m_crColor = 0x123456;
            ASSERT_TRUE(SetSitePageWidth(doc, width + 200));
        } else {
            // as Item/Borders and Item/Padding: the page changes, then the answer Yes
            CEditScope scope(doc, page, page, nullptr, c.kind == Borders ? "Borders" : "Page Padding");
            if (c.kind == Borders)
                page->m_borders[BORDER_ALL] = border;
            scope.WidenToSite();
            for (auto& p : doc.m_pages) {
                if (c.kind == Borders) {
                    p->m_borders[BORDER_ALL] = border;
                } else {
                    p->m_nPadding = 25;
                    if (!p->m_pPadding)
                        p->m_pPadding = std::make_unique<CBoxSpacing>();
                    p->m_pPadding->m_bTop = 1;
                    p->m_pPadding->m_nTop = 25;
                }
                p->RecalcLayout();
                p->LayoutChildren();
            }
        }
        ASSERT_NE(SaveAtCounter(doc, counter), before);
        EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 1u) << "one step";
        const CKJDoc::UndoOutcome outcome = doc.Undo();
        EXPECT_TRUE(outcome.error.IsEmpty());
        EXPECT_EQ(outcome.container, page);
        EXPECT_TRUE(doc.UndoRecordsForTests().IsEmpty());
        EXPECT_EQ(doc.SiteLook().m_nPageWidth, width);
        for (auto& p : doc.m_pages)
            EXPECT_NE(p->m_borders[BORDER_ALL], border);
        EXPECT_EQ(FirstDifference(SaveAtCounter(doc, counter), before), "same");
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(UndoRestore, ModifiedFollowsTheSavedState)
{
    // DeleteShown, BordersAll and PaddingAll: commands whose page snapshot is widened to the
    // whole site as they reach other pages (Edit/Delete of an item another page shows,
    // Page/Borders and Page/Padding answered Yes for all pages).
    enum Step { Edit, SiteEdit, Unrecorded, Cancelled, Save, Undo, DeleteShown, BordersAll, PaddingAll };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> modified; // after each step
    } cases[] = {
        {"undo after save", {Edit, Save, Undo}, {true, false, true}},
        {"undo back to the saved state", {Edit, Edit, Undo, Undo}, {true, true, true, false}},
        {"save between two edits", {Edit, Save, Edit, Undo, Undo}, {true, false, true, false, true}},
        {"a change no record holds", {Edit, Unrecorded, Undo, Save}, {true, true, true, false}},
        {"a cancelled command", {Cancelled}, {false}},
        {"a site-wide change undone", {SiteEdit, Undo}, {true, false}},
        // Undo of a widened step gives back the state before it, not the one of the open
        {"an earlier edit, then Delete reaching another page, undone", {Edit, DeleteShown, Undo}, {true, true, true}},
        {"an earlier edit, then Borders for all pages, undone", {Edit, BordersAll, Undo}, {true, true, true}},
        {"an earlier edit, then Padding for all pages, undone", {Edit, PaddingAll, Undo}, {true, true, true}},
        {"Borders for all pages after a save, undone", {Edit, Save, BordersAll, Undo}, {true, false, true, false}},
        {"Delete reaching another page, undone twice over an edit",
         {DeleteShown, Edit, Undo, Undo},
         {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CPage* page = doc.m_pages[0].get();
        // a picture of the home page that a second page shows (Edit/Clone to Page)
        CPage* other = doc.AddPage(page, nullptr);
        CItem* picture = CreateItem(ITEM_IMAGE);
        picture->m_nWidth = picture->m_nHeight = 60;
        page->AddChild(picture);
        PageAddClone(other, picture);
        const int shownSerial = picture->m_nSerial;
        doc.UpdateItemLinks();
        doc.SetModifiedFlag(false);
        ASSERT_GT(page->GetChildCount(), 1);
        int told = 0;
        bool shown = false; // what the last call told
        doc.m_onModifiedChanged = [&] {
            ++told;
            shown = doc.IsModified();
        };
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const bool was = doc.IsModified();
            const int toldBefore = told;
            switch (c.steps[i]) {
            case Edit: {
                CEditScope scope(doc, page, page, nullptr, "Move");
                page->GetChild(0)->m_nX += 10;
                break;
            }
            case SiteEdit: {
                CEditScope scope(doc, CEditScope::WholeSite{}, page, "Layout");
                SetSitePageWidth(doc, doc.SiteLook().m_nPageWidth + 10);
                break;
            }
            case Unrecorded: {
                CEditScope scope(doc);
                CPublishSettings publish = doc.Publishing();
                publish.m_strRootUrl = "http://example.org/";
                doc.SetPublishing(publish);
                break;
            }
            case Cancelled: {
                CEditScope scope(doc, page, page, nullptr, "Move");
                page->GetChild(0)->m_nX += 10;
                scope.Cancel();
                break;
            }
            case DeleteShown: {
                // as Edit/Delete: the page's snapshot, widened as the picture goes from the
                // other page's clone list too
                CEditScope scope(doc, page, page, nullptr, "Delete");
                CItem* gone = doc.FindItemById(shownSerial);
                ASSERT_NE(gone, nullptr);
                scope.WidenToSite();
                ASSERT_TRUE(doc.RemoveItemReferences(gone));
                delete page->DetachChild(gone);
                doc.UpdateItemLinks();
                break;
            }
            case BordersAll:
            case PaddingAll: {
                // as Page/Borders and Page/Padding: the page changes, then the answer Yes
                CEditScope scope(doc, page, page, nullptr, c.steps[i] == BordersAll ? "Borders" : "Page Padding");
                const auto apply = [&](CPage& p) {
                    if (c.steps[i] == BordersAll) {
                        p.m_borders[BORDER_ALL].m_nWidth += 2;
                        p.m_borders[BORDER_ALL].m_nStyle = 1;
                    } else {
                        p.m_nPadding += 5;
                    }
                    p.RecalcLayout();
                    p.LayoutChildren();
                };
                apply(*page);
                scope.WidenToSite();
                for (auto& p : doc.m_pages)
                    if (p.get() != page)
                        apply(*p);
                break;
            }
            case Save: doc.SetModifiedFlag(false); break;
            case Undo: doc.Undo(); break;
            }
            EXPECT_EQ(doc.IsModified(), c.modified[i]);
            // the title hears of every change of the answer, and only of those
            EXPECT_EQ(told - toldBefore, was != doc.IsModified() ? 1 : 0);
            if (told != toldBefore) {
                EXPECT_EQ(shown, doc.IsModified());
            }
        }
    }
}

TEST(UndoRestore, APageUploadedSinceTheChangeIsSentAgain)
{
    struct Case {
        const char* name;
        bool site;          // a whole-site record, else the page's
        bool uploadedSince; // an upload between the change and its Undo
        int expected;
    } cases[] = {
        {"page not uploaded since: as it was", false, false, 2},
        {"page uploaded since: sent again", false, true, 0},
        {"site not uploaded since: as it was", true, false, 2},
        {"site uploaded since: sent again", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CPage* page = doc.m_pages[0].get();
        page->m_nUploadState = 2;
        if (c.site) {
            CEditScope scope(doc, CEditScope::WholeSite{}, page, "Layout");
            SetSitePageWidth(doc, doc.SiteLook().m_nPageWidth + 50);
        } else {
            CEditScope scope(doc, page, page, nullptr, "Move");
            page->GetChild(0)->m_nX += 5;
        }
        EXPECT_EQ(page->m_nUploadState, 0);
        if (c.uploadedSince)
            page->m_nUploadState = 2;
        doc.Undo();
        EXPECT_EQ(page->m_nUploadState, c.expected);
    }
}

TEST(UndoRestore, ExportToAnotherFolderIsAChange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetTitle("Site");
    doc.SetModifiedFlag(false);
    const CString folder = CString::FromQString(dir.path());
    ASSERT_TRUE(ExportWebsiteToFolder(doc, folder));
    EXPECT_EQ(doc.Export().m_strExportFolder, folder + "/");
    EXPECT_TRUE(doc.IsModified()) << "the folder is kept with the project";
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(ExportWebsiteToFolder(doc, folder));
    EXPECT_FALSE(doc.IsModified()) << "the same folder again changes nothing";
}

} // namespace undo_restore_test
