/*
 * Tests what a project keeps across a save and load and how a new document is set up: the optional
 * extra section at the end of a saved file, the texture references of fills, the default bands and
 * the order of all items, page creation, lookups by name, the size bound of the undo stack and the
 * links resolved for each publishing mode. Each test starts from OnNewDocument, changes a few
 * fields and checks them either directly or after a round trip through SaveToBytes with
 * LoadFromBytes or OpenBytes.
 */
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "model/Folder.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/PublishContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace document_content_test {

using namespace doctest;

namespace {

// Returns the offset of the marker's first occurrence, or bytes.size() when it is absent, so
// callers test it against the size.
std::size_t FindMarker(const std::vector<BYTE>& bytes)
{
    const char marker[] = "TSLXTRA2";
    // Only the eight marker characters are searched, without the string's terminating null.
    auto it = std::search(bytes.begin(), bytes.end(), marker, marker + 8);
    return it == bytes.end() ? bytes.size() : std::size_t(it - bytes.begin());
}

TEST(ExtensionSection, ExtrasFollowTheLastFieldAndAreOptional)
{
    CKJDoc doc;
    doc.OnNewDocument();
    // Each extra field is set to a non-zero value, so one dropped on load shows as the default
    // zero.
    doc.m_allPagesBackground.m_nTransparency = 4;
    doc.m_pages.front()->m_pFill->m_nTransparency = 7;
    auto tex = std::make_unique<CPicture>();
    tex->m_strName = "shade";
    tex->m_nShadowTransparency = 35;
    doc.m_textures.push_back(std::move(tex));
    std::vector<BYTE> bytes = SaveToBytes(doc);
    std::size_t marker = FindMarker(bytes);
    ASSERT_LT(marker, bytes.size());
    // our reader takes the extras back
    CKJDoc full;
    LoadFromBytes(full, bytes);
    EXPECT_EQ(full.m_allPagesBackground.m_nTransparency, 4);
    EXPECT_EQ(full.m_pages.front()->m_pFill->m_nTransparency, 7);
    EXPECT_EQ(full.m_textures.front()->m_nShadowTransparency, 35);
    // the file without them is the plain layout: it loads with the defaults
    std::vector<BYTE> plain(bytes.begin(), bytes.begin() + std::ptrdiff_t(marker));
    CKJDoc old;
    MessageRecorder messages;
    // OpenBytes goes through the open command, so any message it would show is recorded; the check
    // below needs none.
    ASSERT_TRUE(OpenBytes(old, plain));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(old.m_allPagesBackground.m_nTransparency, 0);
    EXPECT_EQ(old.m_pages.front()->m_pFill->m_nTransparency, 0);
    EXPECT_EQ(old.m_textures.front()->m_nShadowTransparency, 0);
    // Saving the old file appends the extras again, so its length matches the file that held them.
    EXPECT_EQ(SaveToBytes(old).size(), bytes.size());
}

TEST(PictureReferences, FillsFindTheirTexturesAfterLoading)
{
    CKJDoc doc;
    doc.OnNewDocument();
    auto tex = std::make_unique<CPicture>();
    tex->m_strName = "wood";
    tex->m_nFormat = CPicture::FormatPng;
    // The id is read before the texture is moved into the document.
    int id = tex->m_nPictureId;
    doc.m_textures.push_back(std::move(tex));
    CPage* page = doc.m_pages.front().get();
    // One texture is referenced from a page fill, an item fill, the site background and a style
    // class's hover fill, each re-linked to it after load.
    page->m_pFill->m_nKind = CFillStyle::KindPicture;
    page->m_pFill->m_nPictureId = id;
    CItem* item = page->GetChild(0);
    item->m_pFill->m_nKind = CFillStyle::KindPicture;
    item->m_pFill->m_nPictureId = id;
    doc.m_websiteBackground.m_nKind = CFillStyle::KindPicture;
    doc.m_websiteBackground.m_nPictureId = id;
    doc.m_styleClasses.front()->m_hoverFill.m_nKind = CFillStyle::KindPicture;
    doc.m_styleClasses.front()->m_hoverFill.m_nPictureId = id;
    CItem* lost = page->GetChild(1);
    lost->m_pFill->m_nKind = CFillStyle::KindPicture;
    lost->m_pFill->m_nPictureId = id + 1000; // no such picture
    CKJDoc back;
    LoadFromBytes(back, SaveToBytes(doc));
    ASSERT_EQ(back.m_textures.size(), 1u);
    CPicture* t = back.m_textures.front().get();
    CPage* p = back.m_pages.front().get();
    EXPECT_EQ(p->m_pFill->m_pPicture, t);
    EXPECT_EQ(p->GetChild(0)->m_pFill->m_pPicture, t);
    EXPECT_EQ(back.m_websiteBackground.m_pPicture, t);
    EXPECT_EQ(back.m_styleClasses.front()->m_hoverFill.m_pPicture, t);
    // a missing picture keeps its id, so the next save still names it
    EXPECT_EQ(p->GetChild(1)->m_pFill->m_pPicture, nullptr);
    EXPECT_EQ(p->GetChild(1)->m_pFill->m_nPictureId, id + 1000);
}

TEST(DocumentContent, NewSiteBandsAndOrderOfAllItems)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CHeaderFooterItem* header = doc.m_headerBands.front().get();
    CHeaderFooterItem* footer = doc.m_footerBands.front().get();
    ASSERT_TRUE(header->m_pFill);
    EXPECT_EQ(header->m_pFill->m_crColor, 0x000000u);
    EXPECT_EQ(header->m_nHeight, 100);
    EXPECT_EQ(header->m_nOverflow, 3);
    // the bands follow the site's stretch and centre flags
    for (const int flag : {1, 0}) {
        CSiteLook look = doc.SiteLook();
        look.m_bStretchToBrowser = flag;
        look.m_bCenterInBrowser = 1 - flag;
        doc.SetSiteLook(look);
        // Both flags are held by pointer in the bands, so they have to exist before they are read.
        ASSERT_TRUE(header->m_pStretch && footer->m_pCenter);
        EXPECT_EQ(*header->m_pStretch, flag);
        EXPECT_EQ(*footer->m_pCenter, 1 - flag);
    }
    EXPECT_EQ(footer->GetChild(0)->m_nFontSize, 8);
    EXPECT_EQ(header->GetChild(0)->m_crText, 0xFFFFFFu);
    auto master = std::make_unique<CMasterItem>();
    CMasterItem* m = master.get();
    doc.m_masters.push_back(std::move(master));
    CItemList all;
    doc.CollectAllItems(all);
    CPage* page = doc.m_pages.front().get();
    // page and its items, then the master, then the footer band, then the header band
    std::vector<CItem*> expected{
        page,   page->GetChild(0),  page->GetChild(1), page->GetChild(2), m, footer, footer->GetChild(0),
        header, header->GetChild(0)};
    EXPECT_EQ(all, expected);
    // After the site width becomes 640, ApplyPageWidth gives that width to the page, both bands
    // and the master.
    CSiteLook look = doc.SiteLook();
    look.m_nPageWidth = 640;
    doc.SetSiteLook(look);
    doc.ApplyPageWidth();
    for (CItem* o :
         {static_cast<CItem*>(page), static_cast<CItem*>(header), static_cast<CItem*>(footer), static_cast<CItem*>(m)})
        EXPECT_EQ(o->m_nWidth, 640);
}

TEST(DocumentContent, AddPageCopiesTheLayoutOnly)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* home = doc.m_pages.front().get();
    auto master = std::make_unique<CMasterItem>();
    home->m_nMaster1Id = master->m_nSerial;
    home->m_pMaster1 = master.get();
    doc.m_masters.push_back(std::move(master));
    home->m_pFill->m_crColor = 0x00AA00;
    home->m_nPadding = 7;
    home->m_nWidth = 700;
    home->m_nHeaderZIndex = 5;
    // The home page serves as the template and no title is given; the new page takes the
    // template's bands, master, fill, padding, width and header z-index but none of its items or
    // its base name.
    CPage* p = doc.AddPage(home, nullptr);
    EXPECT_EQ(p->m_pHeaderBand, home->m_pHeaderBand);
    EXPECT_EQ(p->m_nFooterBandId, home->m_nFooterBandId);
    EXPECT_EQ(p->m_pMaster1, home->m_pMaster1);
    EXPECT_EQ(p->m_pFill->m_crColor, 0x00AA00u);
    EXPECT_EQ(p->m_nPadding, 7);
    EXPECT_EQ(p->m_nWidth, 700);
    EXPECT_EQ(p->m_nHeaderZIndex, 5);
    EXPECT_TRUE(p->GetChildren().empty());
    EXPECT_TRUE(p->m_strBaseName.IsEmpty());
    EXPECT_EQ(doc.m_pages.back().get(), p);
}

TEST(DocumentLookups, FindItemByNameComparesBaseNameAndExtension)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* page = doc.m_pages.front().get();
    CWString title(u"Other");
    CPage* other = doc.AddPage(nullptr, &title);
    // Each image gets a base name and an extension; FindItemByName is given only the name, and the
    // cases show that the extension of self decides which items match.
    auto add = [](CPage* p, const char* base, const char* ext) {
        CItem* i = CreateItem(ITEM_IMAGE);
        i->m_strBaseName = base;
        i->m_strExtension = ext;
        p->AddChild(i);
        return i;
    };
    CItem* a = add(page, "photo", ".jpg");
    CItem* self = add(page, "draft", ".jpg");
    CItem* png = add(page, "draft", ".png");
    add(other, "logo", ".jpg");
    struct Case {
        const char* name;
        CItem* self;
        CPage* page;
        bool found;
    } cases[] = {
        {"photo", self, page, true},   // another item of the page, same extension
        {"photo", a, page, false},     // never itself
        {"Photo", self, page, false},  // exact comparison
        {"draft", png, page, false},   // the other "draft" has another extension
        {"logo", self, page, false},   // other page
        {"logo", self, nullptr, true}, // the whole site
    };
    for (const Case& k : cases)
        EXPECT_EQ(doc.FindItemByName(k.name, k.self, k.page), k.found) << k.name;
}

TEST(DocumentUndo, SizeBoundDropsOldestSnapshots)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* page = doc.m_pages.front().get();
    CItem* big = CreateItem(ITEM_IMAGE);
    // A 3,000,000-byte blob makes each snapshot just over 3 MB, so the size bound lets only a few
    // of them stay.
    std::vector<BYTE> bytes(3000000, 0x5A);
    big->m_blob.Assign(bytes.data(), bytes.size());
    page->AddChild(big);
    for (int i = 0; i < 5; ++i) {
        {
            // The scope records one undo snapshot for each step, holding the item and its blob.
            CEditScope scope(doc, page, page, big, CString::Formatted("step %d", i).GetString());
            big->m_nX += 1;
        }
        // before each push the older snapshots were trimmed to the bound
        EXPECT_LE(doc.UndoRecordsForTests().GetTotalSize() - doc.UndoRecordsForTests().GetHead()->GetSize(),
                  CUndoStack::kSizeLimit);
    }
    // three snapshots of just over 3 MB fit, the fourth is pushed on top of them
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 4u);
    // The head is the newest step; index 3 holds step 1, the oldest kept after step 0 was dropped.
    EXPECT_EQ(doc.UndoRecordsForTests().GetHead()->m_strDescription, "step 4");
    EXPECT_EQ(doc.UndoRecordsForTests().GetAt(3)->m_strDescription, "step 1");
    doc.ClearUndo();
    EXPECT_TRUE(doc.UndoRecordsForTests().IsEmpty());
}

TEST(DocumentLinks, ResolveLinksForEachMode)
{
    CKJDoc doc;
    doc.OnNewDocument();
    CPage* home = doc.m_pages.front().get();
    home->m_strExtension = ".php";
    auto folder = std::make_unique<CFolder>();
    folder->m_strBaseName = "shop";
    CFolder* shop = folder.get();
    doc.m_folders.push_back(std::move(folder));
    CWString title(u"Cart");
    CPage* cart = doc.AddPage(nullptr, &title);
    // The cart page sits in the shop folder; its href carries no folder part, and the folder is
    // reported in m_pTargetFolder.
    cart->m_pParent = shop;
    cart->m_strExtension = ".html";
    CItem* a = home->GetChild(0);
    CItem* b = home->GetChild(1);
    CItem* c = home->GetChild(2);
    a->m_link.SetPageLink(cart->m_nSerial);
    // A page link of -1 resolves to the home page, as the expected hrefs show, with no target
    // folder.
    b->m_link.SetPageLink(-1);
    c->m_link.m_nKind = kLinkAddress;
    c->m_link.m_strUrl = "https://example.org/";
    struct Case {
        int mode;
        const char* cartHref;
        const char* homeHref;
    } cases[] = {{0, "cart.html", "index.php.html"},
                 {1, "cart.html", "index.php.html"},
                 {2, "cart.html", "./"},
                 {3, "cart.html", "./"}};
    for (const Case& k : cases) {
        // Each mode gets a fresh context; modes 0 and 1 link home by its file name with .html
        // appended, and modes 2 and 3 link it as "./".
        CPublishContext context;
        context.m_nMode = k.mode;
        doc.ResolveLinks(context);
        EXPECT_EQ(a->m_link.m_strHref, k.cartHref) << k.mode;
        EXPECT_EQ(a->m_link.m_pTargetFolder, shop);
        EXPECT_EQ(b->m_link.m_strHref, k.homeHref) << k.mode;
        EXPECT_EQ(b->m_link.m_pTargetFolder, nullptr);
        EXPECT_EQ(c->m_link.m_strHref, "https://example.org/");
    }
}

} // namespace

} // namespace document_content_test
