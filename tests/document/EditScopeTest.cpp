// One user change through the edit scope: snapshot, modified flag, upload states, hint;
// Cancel and Edit/Undo giving the bytes back.
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/FillStyle.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "framework/core/Dc.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace edit_scope_test {

using namespace doctest;

namespace {

// Four pages: a header band on pages 1 to 3, a master on pages 0 and 2; a group with a
// child on page 0, in the band and in the master.
struct Site {
    CKJDoc doc;
    CHeaderFooterItem* band = nullptr;
    CMasterItem* master = nullptr;
    CGroupItem* pageGroup = nullptr;
    CGroupItem* bandGroup = nullptr;
    CGroupItem* masterGroup = nullptr;
    int hints = 0;
    std::vector<long> hintValues;

    Site()
    {
        for (int i = 0; i < 4; ++i) {
            CPage* page = doc.AddPage(nullptr, nullptr);
            page->m_strBaseName = CString::Formatted("p%d", i);
            page->m_strExtension = ".html";
        }
        auto b = std::make_unique<CHeaderFooterItem>();
        band = b.get();
        doc.m_headerBands.push_back(std::move(b));
        auto m = std::make_unique<CMasterItem>();
        master = m.get();
        doc.m_masters.push_back(std::move(m));
        for (int i = 1; i <= 3; ++i) {
            doc.m_pages[size_t(i)]->m_pHeaderBand = band;
            doc.m_pages[size_t(i)]->m_nHeaderBandId = band->m_nSerial;
        }
        for (int i : {0, 2}) {
            doc.m_pages[size_t(i)]->m_pMaster1 = master;
            doc.m_pages[size_t(i)]->m_nMaster1Id = master->m_nSerial;
        }
        pageGroup = AddGroup(*doc.m_pages[0]);
        bandGroup = AddGroup(*band);
        masterGroup = AddGroup(*master);
        doc.m_onEdited = [this](long hint) {
            ++hints;
            hintValues.push_back(hint);
        };
        Settle();
    }

    static CGroupItem* AddGroup(CGroupItem& parent)
    {
        auto* group = new CGroupItem;
        group->m_nX = 10;
        group->m_nY = 20;
        group->m_nWidth = 100;
        group->m_nHeight = 50;
        group->AddChild(CreateItem(ITEM_GROUP));
        parent.AddChild(group);
        return group;
    }

    // Everything uploaded, nothing modified, no undo, no hint.
    void Settle()
    {
        for (auto& p : doc.m_pages)
            p->m_nUploadState = 2;
        doc.PublishState().m_nCssUploadState = 2;
        doc.SetModifiedFlag(false);
        doc.ClearUndo();
        hints = 0;
        hintValues.clear();
    }

    std::vector<int> States() const
    {
        std::vector<int> s;
        for (auto& p : doc.m_pages)
            s.push_back(p->m_nUploadState);
        return s;
    }
};

std::vector<BYTE> Bytes(CItem& object)
{
    CDataBlock block;
    CKJDoc::WriteSnapshot(object, block);
    return std::vector<BYTE>(block.Data(), block.Data() + block.Size());
}

} // namespace

TEST(EditScope, ResetsThePagesThatPublishTheChange)
{
    struct Case {
        const char* name;
        int where; // 0 page, 1 band, 2 master, 3 site-wide, 4 a group in a band and one in a master named
        std::vector<int> states;
        int css;
        bool snapshot;
    } cases[] = {
        {"item on a page", 0, {0, 2, 2, 2}, 2, true},
        {"item in a band on three pages", 1, {2, 0, 0, 0}, 2, true},
        {"item in a master", 2, {0, 2, 0, 2}, 2, true},
        {"site-wide style", 3, {0, 0, 0, 0}, 0, false},
        {"items of a band and of a master named in one edit", 4, {0, 0, 0, 0}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s;
        CGroupItem* containers[] = {s.doc.m_pages[0].get(), s.band, s.master};
        CGroupItem* groups[] = {s.pageGroup, s.bandGroup, s.masterGroup};
        if (c.where < 3) {
            CEditScope scope(s.doc, s.doc.m_pages[0].get(), containers[c.where], nullptr, "Move");
            EXPECT_TRUE(scope.Recorded());
            groups[c.where]->m_nX += 5;
        } else if (c.where == 4) {
            CEditScope scope(s.doc);
            for (CGroupItem* group : {s.bandGroup, s.masterGroup}) {
                scope.Touch(group);
                group->m_nX += 5;
            }
        } else {
            CEditScope scope(s.doc);
            EXPECT_FALSE(scope.Recorded());
            scope.TouchSite();
            s.doc.m_styles.m_base.m_nSize += 1;
        }
        EXPECT_EQ(s.States(), c.states);
        EXPECT_EQ(s.doc.PublishState().m_nCssUploadState, c.css);
        EXPECT_TRUE(s.doc.IsModified());
        EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), c.snapshot ? 1u : 0u);
        EXPECT_EQ(s.hints, 1);
    }
}

TEST(EditScope, NestedScopesMakeOneChange)
{
    Site s;
    CPage* page = s.doc.m_pages[0].get();
    {
        CEditScope outer(s.doc, page, page, nullptr, "Properties");
        EXPECT_TRUE(outer.Recorded());
        {
            CEditScope inner(s.doc, page, s.band, nullptr, "Font");
            EXPECT_FALSE(inner.Recorded());
            s.bandGroup->m_nY = 99;
            inner.SetHint(3);
        }
        EXPECT_EQ(s.hints, 0); // nothing is sent before the outer change ends
        s.pageGroup->m_nY = 77;
    }
    EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_EQ(s.hints, 1);
    EXPECT_EQ(s.hintValues, std::vector<long>{3});
    EXPECT_EQ(s.States(), (std::vector<int>{0, 0, 0, 0}));
}

TEST(EditScope, CancelLeavesTheProjectByteIdentical)
{
    Site s;
    const std::vector<BYTE> before = SaveToBytes(s.doc);
    s.doc.SetModifiedFlag(false);
    CPage* page = s.doc.m_pages[0].get();
    {
        CEditScope scope(s.doc, page, page, nullptr, "Insert Group");
        // a new item with a fresh serial and a name drawn from the counter, then a move
        page->AddChild(CreateItem(ITEM_GROUP));
        s.doc.SetItemCounter(s.doc.ItemCounter() + 1);
        s.pageGroup->m_nX = 300;
        scope.Cancel();
    }
    EXPECT_EQ(SaveToBytes(s.doc), before);
    EXPECT_TRUE(s.doc.UndoRecordsForTests().IsEmpty());
    EXPECT_FALSE(s.doc.IsModified());
    EXPECT_EQ(s.States(), (std::vector<int>(4, 2)));
    EXPECT_EQ(s.hints, 0);

    // An item-only snapshot comes back too.
    {
        CEditScope scope(s.doc, page, page, s.bandGroup, "Resize");
        s.bandGroup->m_nWidth = 1;
        scope.Cancel();
    }
    EXPECT_EQ(SaveToBytes(s.doc), before);
}

// A failure on its way out of an edit (memory ran out halfway) never leaves the change half
// made: a scope with a snapshot puts it back as Cancel does and tells the listeners (whose
// pointers may name items read anew). A change no snapshot holds stands, marked; one whose
// failure was handled inside the scope is an edit like any other.
TEST(EditScope, AFailureHalfwayPutsTheEditBack)
{
    enum Ends { PutBack, Stands };
    const struct {
        const char* what;
        std::function<void(Site&)> edit;
        Ends ends;
    } cases[] = {
        {"a snapshotted edit",
         [](Site& s) {
             CPage* page = s.doc.m_pages[0].get();
             CEditScope scope(s.doc, page, page, nullptr, "Insert Group");
             page->AddChild(CreateItem(ITEM_GROUP));
             s.pageGroup->m_nX = 300;
             AfxThrowMemoryException();
         },
         PutBack},
        {"a scope within it",
         [](Site& s) {
             CPage* page = s.doc.m_pages[0].get();
             CEditScope outer(s.doc, page, page, nullptr, "Properties");
             s.pageGroup->m_nY = 77;
             CEditScope inner(s.doc, page, page, s.pageGroup, "Font");
             s.pageGroup->m_nWidth = 5;
             throw std::bad_alloc();
         },
         PutBack},
        {"a change no snapshot holds",
         [](Site& s) {
             CEditScope scope(s.doc);
             scope.TouchSite();
             s.doc.m_styles.m_base.m_nSize += 1;
             AfxThrowMemoryException();
         },
         Stands},
        {"a failure handled within",
         [](Site& s) {
             CPage* page = s.doc.m_pages[0].get();
             CEditScope scope(s.doc, page, page, nullptr, "Move");
             s.pageGroup->m_nX = 300;
             try {
                 AfxThrowMemoryException();
             } catch (const CMemoryException&) {
             }
         },
         Stands},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Site s;
        const std::vector<BYTE> before = SaveToBytes(s.doc);
        s.doc.SetModifiedFlag(false);
        try {
            c.edit(s);
        } catch (const std::exception&) {
        }
        EXPECT_EQ(s.hints, 1);
        if (c.ends == PutBack) {
            EXPECT_EQ(SaveToBytes(s.doc), before);
            EXPECT_TRUE(s.doc.UndoRecordsForTests().IsEmpty());
            EXPECT_FALSE(s.doc.IsModified());
            EXPECT_EQ(s.States(), (std::vector<int>(4, 2)));
            EXPECT_EQ(s.hintValues, std::vector<long>{HINT_REPAINT});
        } else {
            EXPECT_NE(SaveToBytes(s.doc), before);
            EXPECT_TRUE(s.doc.IsModified());
        }
        // the next edit begins afresh (on the page's group as it stands now: a put-back
        // reads the page back as new objects)
        CPage* page = s.doc.m_pages[0].get();
        ASSERT_FALSE(page->GetChildren().empty());
        auto* group = dynamic_cast<CGroupItem*>(page->GetChildren().front().get());
        ASSERT_NE(group, nullptr);
        {
            CEditScope scope(s.doc, page, page, nullptr, "Move");
            group->m_nY = 5;
        }
        EXPECT_EQ(s.hints, 2);
        EXPECT_TRUE(s.doc.IsModified());
    }
}

TEST(EditScope, UndoGivesTheContainerBytesBack)
{
    struct Case {
        const char* name;
        int where; // 0 page, 1 band, 2 master
        bool itemOnly;
    } cases[] = {
        {"page", 0, false},
        {"band", 1, false},
        {"master", 2, false},
        {"one item in a band", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s;
        CGroupItem* containers[] = {s.doc.m_pages[0].get(), s.band, s.master};
        CGroupItem* groups[] = {s.pageGroup, s.bandGroup, s.masterGroup};
        CGroupItem* container = containers[c.where];
        const std::vector<BYTE> before = Bytes(*container);
        {
            CEditScope scope(s.doc, s.doc.m_pages[0].get(), container, c.itemOnly ? groups[c.where] : nullptr, "Move");
            groups[c.where]->m_nX = 400;
            if (!c.itemOnly)
                container->AddChild(CreateItem(ITEM_GROUP)); // an insert as well
        }
        ASSERT_NE(Bytes(*container), before);
        const CKJDoc::UndoOutcome outcome = s.doc.Undo();
        EXPECT_TRUE(outcome.consumed);
        EXPECT_TRUE(outcome.error.IsEmpty());
        EXPECT_EQ(Bytes(*container), before);
        EXPECT_EQ(outcome.container, c.itemOnly ? nullptr : static_cast<CItem*>(container));
        EXPECT_TRUE(s.doc.UndoRecordsForTests().IsEmpty());
    }
}

// The Undo of a step that changed only an item of a band reads that item back alone: its fill
// shows the project's texture again (only the page's own items are fixed up with the page).
TEST(EditScope, AnItemReadBackByTheUndoOfABandsStepShowsItsTextureAgain)
{
    Site s;
    auto texture = std::make_unique<CPicture>();
    texture->m_strName = "Stripes";
    CPicture* stripes = texture.get();
    s.doc.m_textures.push_back(std::move(texture));
    ASSERT_NE(stripes->m_nPictureId, 0);
    s.bandGroup->m_pFill = std::make_unique<CFillStyle>();
    s.bandGroup->m_pFill->m_nKind = CFillStyle::KindPicture;
    s.bandGroup->m_pFill->m_nPictureId = stripes->m_nPictureId;
    s.bandGroup->m_pFill->m_pPicture = stripes;
    s.Settle();
    const int serial = s.bandGroup->m_nSerial;
    for (int step = 0; step < 2; ++step) {
        CEditScope scope(s.doc, s.doc.m_pages[1].get(), s.band, nullptr, "Move");
        scope.Touch(s.bandGroup);
        s.bandGroup->m_nX += 7;
    }
    for (int undo = 0; undo < 2; ++undo) {
        SCOPED_TRACE(undo == 0 ? "the first Undo" : "the second");
        ASSERT_TRUE(s.doc.Undo().consumed);
        CItem* back = s.doc.FindItemById(serial);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->m_pFill, nullptr);
        EXPECT_EQ(back->m_pFill->m_pPicture, stripes) << "the fill read back shows no texture";
        s.bandGroup = static_cast<CGroupItem*>(back);
    }
    EXPECT_EQ(s.bandGroup->m_nX, 10);
}

TEST(EditScope, UndoOfAGoneObjectIsConsumedWithoutEffect)
{
    Site s;
    CPage* page = s.doc.m_pages[0].get();
    {
        CEditScope scope(s.doc, page, page, s.pageGroup, "Move");
        s.pageGroup->m_nX += 1;
    }
    ASSERT_EQ(s.doc.UndoRecordsForTests().GetCount(), 1u);
    // the item is deleted afterwards (its container is rewritten without it)
    while (page->GetChildCount() > 0)
        delete page->DetachChild(page->GetChild(0));
    const std::vector<BYTE> before = SaveToBytes(s.doc);
    const CKJDoc::UndoOutcome outcome = s.doc.Undo();
    EXPECT_TRUE(outcome.consumed);
    EXPECT_EQ(outcome.item, nullptr);
    // the record named the item: its container is not touched
    EXPECT_EQ(outcome.container, nullptr);
    EXPECT_EQ(SaveToBytes(s.doc), before);
    EXPECT_TRUE(s.doc.UndoRecordsForTests().IsEmpty());
}

TEST(EditScope, DamagedSnapshotChangesNothingAndSaysSo)
{
    // a page's record, and the whole site's (a style command's), cut short at several points:
    // the site's record was read straight over the live pages and left them half read
    for (const bool site : {false, true}) {
        for (const int eighths : {1, 4, 7}) {
            SCOPED_TRACE(std::string(site ? "the whole site" : "a page") + ", cut at " + std::to_string(eighths)
                         + "/8");
            Site s;
            CPage* page = s.doc.m_pages[0].get();
            {
                std::optional<CEditScope> scope;
                if (site)
                    scope.emplace(s.doc, CEditScope::WholeSite{}, page, "Default Font");
                else
                    scope.emplace(s.doc, page, page, nullptr, "Move");
                s.pageGroup->m_nX = 123;
                s.bandGroup->m_nY += 9;
                if (site)
                    s.doc.m_styles.m_base.m_nSize = 19;
                // an item gone as well (another than the group, which is named below)
                page->AddChild(CreateItem(ITEM_TEXT));
                scope->Touch(s.pageGroup);
                CItem* gone = page->GetChild(page->GetChildCount() - 1);
                ASSERT_NE(gone, s.pageGroup);
                scope->Gone(gone);
                delete page->DetachChild(gone);
            }
            CUndoRecord* head = s.doc.UndoRecordsForTests().GetHead();
            ASSERT_NE(head, nullptr);
            ASSERT_EQ(head->m_bSite, site);
            std::vector<BYTE> bytes(head->m_state.Data(), head->m_state.Data() + head->m_state.Size() * eighths / 8);
            head->m_state.Assign(bytes.data(), bytes.size());
            const std::vector<BYTE> before = SaveToBytes(s.doc);
            const CKJDoc::UndoOutcome outcome = s.doc.Undo();
            EXPECT_FALSE(outcome.consumed);
            EXPECT_EQ(outcome.error,
                      CString("The change could not be undone: its record is damaged. Nothing was changed."));
            EXPECT_EQ(outcome.container, nullptr);
            EXPECT_EQ(SaveToBytes(s.doc), before);
            EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), 1u) << "the step stays";
            EXPECT_TRUE(s.doc.IsModified());
        }
    }
}

// What the Undo command reads of the newest step: its text, the object it reads back and
// whether it holds the site; after an Undo the step before is the newest again.
TEST(EditScope, NextUndoNamesTheNewestStep)
{
    Site s;
    CPage* page = s.doc.m_pages[0].get();
    EXPECT_FALSE(s.doc.CanUndo());
    EXPECT_FALSE(s.doc.NextUndo().has_value());
    const struct {
        const char* undo;
        CItem* container;
        CItem* item;
        bool whole, widen;
        int serial;
    } cases[] = {
        {"Move", page, s.pageGroup, false, false, s.pageGroup->m_nSerial},
        {"Font", s.band, nullptr, false, false, s.band->m_nSerial},
        {"Page Width", nullptr, nullptr, true, false, page->m_nSerial},
        {"Rename", page, nullptr, false, true, page->m_nSerial},
    };
    std::vector<const void*> ids;
    for (const auto& c : cases) {
        {
            std::optional<CEditScope> scope;
            if (c.whole)
                scope.emplace(s.doc, CEditScope::WholeSite{}, page, c.undo);
            else
                scope.emplace(s.doc, page, c.container, c.item, c.undo);
            if (c.widen)
                scope->WidenToSite();
            s.pageGroup->m_nY += 5;
            s.bandGroup->m_nY += 5;
        }
        const std::optional<CKJDoc::UndoStep> step = s.doc.NextUndo();
        ASSERT_TRUE(step.has_value()) << c.undo;
        EXPECT_TRUE(s.doc.CanUndo());
        EXPECT_EQ(step->description, CString(c.undo));
        EXPECT_EQ(step->serial, c.serial) << c.undo;
        EXPECT_EQ(step->wholeSite, c.whole || c.widen) << c.undo;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), step->id), 0) << c.undo;
        ids.push_back(step->id);
    }
    for (std::size_t i = ids.size(); i-- > 0;) {
        ASSERT_TRUE(s.doc.NextUndo().has_value());
        EXPECT_EQ(s.doc.NextUndo()->id, ids[i]) << cases[i].undo;
        EXPECT_TRUE(s.doc.Undo().restored) << cases[i].undo;
    }
    EXPECT_FALSE(s.doc.NextUndo().has_value());
    EXPECT_FALSE(s.doc.CanUndo());
}

// A Cancel puts its page back byte for byte also when the undo records pass their bound: the
// scope's push then trims the oldest, and the list holds as many records as before it.
TEST(EditScope, CancelPutsBackItsChangeWhenTheRecordsPassTheirBound)
{
    for (const bool wholeSite : {false, true}) {
        SCOPED_TRACE(wholeSite ? "a snapshot of the whole site" : "a snapshot of the page");
        Site s;
        CPage* page = s.doc.m_pages[0].get();
        // a picture's bytes of 3 MB: each snapshot holding the page is over 3 MB
        CItem* big = CreateItem(ITEM_IMAGE);
        std::vector<BYTE> bytes(3000000, 0x5A);
        big->m_blob.Assign(bytes.data(), bytes.size());
        page->AddChild(big);
        s.Settle();
        const auto take = [&](const char* description) {
            return wholeSite ? std::make_unique<CEditScope>(s.doc, CEditScope::WholeSite{}, page, description)
                             : std::make_unique<CEditScope>(s.doc, page, page, nullptr, description);
        };
        for (int i = 0; i < 5; ++i) {
            auto scope = take("Earlier");
            page->m_keywords.FromUtf8(CString::Formatted("earlier %d", i).GetString());
        }
        const std::size_t count = s.doc.UndoRecordsForTests().GetCount();
        ASSERT_GE(s.doc.UndoRecordsForTests().GetTotalSize(), CUndoStack::kSizeLimit - 3000000);
        const std::vector<BYTE> before = Bytes(*page);
        const std::vector<BYTE> project = SaveToBytes(s.doc);
        {
            auto scope = take("Cancelled");
            // the push trimmed the oldest record: the list is no longer than before
            ASSERT_EQ(s.doc.UndoRecordsForTests().GetCount(), count);
            ASSERT_EQ(s.doc.NextUndo()->description, CString("Cancelled"));
            page->m_keywords.FromUtf8("changed, then cancelled");
            page->GetChild(0)->m_nX = 77;
            scope->Touch(page->GetChild(0));
            scope->Cancel();
        }
        page = s.doc.m_pages[0].get();
        EXPECT_EQ(Bytes(*page), before) << "the page keeps the cancelled change";
        EXPECT_EQ(SaveToBytes(s.doc), project);
        ASSERT_TRUE(s.doc.NextUndo().has_value());
        EXPECT_EQ(s.doc.NextUndo()->description, CString("Earlier")) << "the cancelled step is still to undo";
        EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), count - 1);
    }
}

// Undo of a record of one item (Crop, Replace Image, a link on one item) marks every page
// showing the item for upload again, wherever the item lies: the server holds the change.
TEST(EditScope, UndoingAnItemsRecordMarksThePagesShowingItForUpload)
{
    struct Case {
        const char* name;
        int where; // 0 page, 1 band, 2 master
        std::vector<int> states;
    } cases[] = {
        {"an item on a page", 0, {0, 2, 2, 2}},
        {"an item in a header band", 1, {2, 0, 0, 0}},
        {"an item in a master", 2, {0, 2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s;
        CGroupItem* container = c.where == 0 ? static_cast<CGroupItem*>(s.doc.m_pages[0].get())
            : c.where == 1                   ? static_cast<CGroupItem*>(s.band)
                                             : static_cast<CGroupItem*>(s.master);
        CGroupItem* item = c.where == 0 ? s.pageGroup : c.where == 1 ? s.bandGroup : s.masterGroup;
        const int serial = item->m_nSerial;
        {
            CEditScope scope(s.doc, s.doc.m_pages[0].get(), container, item, "Crop");
            item->m_nX += 5;
        }
        ASSERT_EQ(s.doc.UndoRecordsForTests().GetCount(), 1u);
        ASSERT_EQ(s.doc.UndoRecordsForTests().GetHead()->m_nItemId, serial);
        for (auto& p : s.doc.m_pages)
            p->m_nUploadState = 2; // the change went to the server
        const CKJDoc::UndoOutcome outcome = s.doc.Undo();
        ASSERT_TRUE(outcome.restored);
        EXPECT_EQ(outcome.item, s.doc.FindItemById(serial));
        EXPECT_EQ(s.States(), c.states);
    }
}

// The check that tells an edit changed nothing looks at everything the edit touched: an
// item outside the snapshot that changed makes the edit a change; the container holding the
// snapshotted item, touched for its layout, does not when nothing changed.
TEST(EditScope, AnEditIsAChangeWhenWhatItTouchedOutsideItsSnapshotChanged)
{
    struct Case {
        const char* name;
        bool touchOther, changeOther, touchContainer, changeItem;
        bool change;
    } cases[] = {
        {"another item changed and touched", true, true, false, false, true},
        {"the container touched, nothing changed", false, false, true, false, false},
        {"the container touched, the item changed", false, false, true, true, true},
        {"only the item touched, nothing changed", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s;
        CPage* page = s.doc.m_pages[0].get();
        const std::vector<BYTE> master = Bytes(*s.master);
        {
            CEditScope scope(s.doc, page, page, s.pageGroup, "Resize");
            if (c.touchContainer)
                scope.Touch(page);
            if (c.changeItem)
                s.pageGroup->m_nWidth += 10;
            if (c.changeOther)
                s.masterGroup->m_nY += 10;
            if (c.touchOther)
                scope.Touch(s.masterGroup);
        }
        EXPECT_EQ(s.doc.IsModified(), c.change);
        EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), c.change ? 1u : 0u);
        EXPECT_EQ(s.hints, c.change ? 1 : 0);
        if (c.changeOther)
            EXPECT_EQ(s.States(), (std::vector<int>{0, 2, 0, 2})) << "the master's pages publish the change";
        else
            EXPECT_EQ(Bytes(*s.master), master);
    }
}

// An edit whose record holds the whole site (a scope of the whole site, or one widened to it)
// is a change only when the site's bytes changed: one that left them as they were records no
// step, marks nothing and sends no hint; one that changed an item of a band or of another
// page, which the site's own settings do not show, is a step.
TEST(EditScope, ASiteRecordTellsWhetherTheEditChangedAnything)
{
    enum Change { Nothing, SetBack, BandItem, OtherPageItem, MasterItem };
    struct Case {
        const char* name;
        bool widened; // a page's scope widened, else a scope of the whole site
        Change change;
        bool changed;
    } cases[] = {
        {"the whole site, nothing changed", false, Nothing, false},
        {"the whole site, a value changed and set back", false, SetBack, false},
        {"the whole site, an item of a band moved", false, BandItem, true},
        {"the whole site, an item of a master moved", false, MasterItem, true},
        {"widened, nothing changed", true, Nothing, false},
        {"widened, a value changed and set back", true, SetBack, false},
        {"widened, an item of another page moved", true, OtherPageItem, true},
        {"widened, an item of a band moved", true, BandItem, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s;
        CPage* page = s.doc.m_pages[0].get();
        CPage* other = s.doc.m_pages[3].get();
        CGroupItem* otherGroup = Site::AddGroup(*other);
        s.Settle();
        const std::vector<BYTE> band = Bytes(*s.band);
        {
            std::optional<CEditScope> scope;
            if (c.widened) {
                scope.emplace(s.doc, page, page, nullptr, "Borders");
                scope->WidenToSite();
            } else {
                scope.emplace(s.doc, CEditScope::WholeSite{}, page, "Layout");
            }
            ASSERT_TRUE(scope->Recorded());
            switch (c.change) {
            case Nothing: break;
            case SetBack:
                s.bandGroup->m_nY += 7;
                otherGroup->m_nX += 3;
                s.bandGroup->m_nY -= 7;
                otherGroup->m_nX -= 3;
                break;
            case BandItem: s.bandGroup->m_nY += 7; break;
            case OtherPageItem: otherGroup->m_nX += 3; break;
            case MasterItem: s.masterGroup->m_nWidth += 4; break;
            }
        }
        EXPECT_EQ(s.doc.IsModified(), c.changed);
        EXPECT_EQ(s.doc.UndoRecordsForTests().GetCount(), c.changed ? 1u : 0u);
        EXPECT_EQ(s.hints, c.changed ? 1 : 0);
        if (!c.changed)
            continue;
        // the one step takes the site back whole
        ASSERT_TRUE(s.doc.NextUndo().has_value());
        EXPECT_TRUE(s.doc.NextUndo()->wholeSite);
        s.doc.Undo();
        EXPECT_FALSE(s.doc.IsModified());
        CHeaderFooterItem* bandNow = s.doc.m_headerBands.front().get();
        EXPECT_EQ(Bytes(*bandNow), band);
    }
}

// A picture changed through its group (the edit touched the group only) brings its clones on
// other pages along: the project then is what opening its save gives.
TEST(EditScope, APictureChangedThroughItsGroupKeepsItsClonesInStep)
{
    CKJDoc doc;
    doc.ResetToNewSite();
    CPage* home = doc.m_pages.front().get();
    CWString title;
    title = "Other";
    CPage* other = doc.AddPage(home, &title);
    auto* group = static_cast<CGroupItem*>(CreateItem(ITEM_GROUP));
    group->m_bPositioned = 1;
    group->SetRect(40, 40, 340, 240);
    home->AddChild(group);
    auto* image = static_cast<CImageItem*>(CreateItem(ITEM_IMAGE));
    CDib dib;
    dib.Create(30, 20);
    std::vector<BYTE> png;
    SavePNGData(*dib.CopyToGlobal(), png);
    image->m_blob.Assign(png.data(), png.size());
    DecodeStoredImage(*image);
    image->m_bPositioned = 1;
    image->SetRect(10, 10, 40, 30);
    group->AddChild(image);
    auto* clone = static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE));
    clone->m_nSourceId = image->m_nSerial;
    clone->m_bPositioned = 1;
    clone->m_nX = clone->m_nY = 30;
    other->AddChild(clone);
    doc.UpdateItemLinks();
    doc.ApplyPageWidth();
    const int counter = GetObjectCounter();
    const int cloneId = clone->m_nSerial;
    ASSERT_EQ(clone->m_nWidth, 30);
    {
        CEditScope scope(doc, home, home, group, "Resize");
        image->SetRect(10, 10, 90, 70);
    }
    const std::vector<BYTE> saved = SaveAtCounter(doc, counter);
    CKJDoc reopened;
    ASSERT_TRUE(OpenBytes(reopened, saved));
    const CItem* read = reopened.FindItemById(cloneId);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->m_nWidth, 80) << "the reopened clone shows the new picture";
    EXPECT_EQ(doc.FindItemById(cloneId)->m_nWidth, read->m_nWidth);
    EXPECT_EQ(doc.FindItemById(cloneId)->m_nHeight, read->m_nHeight);
    EXPECT_EQ(SaveAtCounter(reopened, counter), saved);
}

} // namespace edit_scope_test
