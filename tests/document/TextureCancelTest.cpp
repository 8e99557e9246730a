// Texture list changes inside an edit scope: what Cancel puts back (list order, pixels,
// fills the deletion cleared, the document's own fills), and what a finished change keeps.
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "document/SiteEdits.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/Page.h"
#include "model/Picture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace doctest;

namespace {

// Builds a square texture filled with one colour whose picture, rendering, size and format agree,
// with its bytes stored and rendered, so that a save round-trip compares like for like.
std::unique_ptr<CPicture> Texture(const char* name, int side, std::uint32_t colour)
{
    auto p = std::make_unique<CPicture>();
    p->m_strName = name;
    p->m_picture.Create(side, side);
    p->m_picture.FillRect(colour);
    p->m_rendering = p->m_picture;
    p->m_nWidth = p->m_nHeight = side;
    p->m_nFormat = CPicture::FormatPng;
    StorePictureBytes(*p);
    p->Render();
    return p;
}

// Two textures, where A is named by a box fill through its id only and by the all-pages background
// through both pointer and id, while B is named by no fill.
struct Project {
    CKJDoc doc;
    CPicture* a = nullptr;
    CPicture* b = nullptr;
    CGroupItem* box = nullptr;
    Project()
    {
        doc.OnNewDocument();
        doc.m_textures.push_back(Texture("A", 8, 0x00FF0000u));
        doc.m_textures.push_back(Texture("B", 6, 0x0000FF00u));
        // These pointers stay valid only while the list holds the objects, so the tests compare
        // them by identity after Cancel.
        a = doc.m_textures[0].get();
        b = doc.m_textures[1].get();
        box = new CGroupItem();
        box->m_nType = 2;
        box->m_pFill = std::make_unique<CFillStyle>();
        box->m_pFill->m_nKind = CFillStyle::KindPicture;
        // named by id only, as a fill read from a file before it is reconnected
        box->m_pFill->m_nPictureId = a->m_nPictureId;
        doc.m_pages.front()->AddChild(box);
        doc.m_allPagesBackground.m_nKind = CFillStyle::KindPicture;
        doc.m_allPagesBackground.m_pPicture = a;
        doc.m_allPagesBackground.m_nPictureId = a->m_nPictureId;
    }
};

} // namespace

TEST(TextureCancel, DeleteClearsFillsNamingTheTextureByIdAndCountsUses)
{
    Project p;
    // A counts twice (box fill by id, background by pointer); passing the background as the second
    // argument leaves 1, and B, unnamed, gives 0.
    EXPECT_EQ(p.doc.CountTextureUses(p.a), 2);
    EXPECT_EQ(p.doc.CountTextureUses(p.a, &p.doc.m_allPagesBackground), 1);
    EXPECT_EQ(p.doc.CountTextureUses(p.b), 0);
    {
        CEditScope scope(p.doc);
        EXPECT_TRUE(DeleteSiteTexture(scope, p.doc, p.a));
    }
    ASSERT_EQ(p.doc.m_textures.size(), 1u);
    // Deleting A clears both kinds of reference: the id-only fill drops to id 0 and kind 0, and
    // the background loses its pointer.
    EXPECT_EQ(p.box->m_pFill->m_nPictureId, 0);
    EXPECT_EQ(p.box->m_pFill->m_nKind, 0);
    EXPECT_EQ(p.doc.m_allPagesBackground.m_pPicture, nullptr);
    EXPECT_TRUE(p.doc.IsModified());
}

TEST(TextureCancel, CancelPutsTheListPixelsAndFillsBackByteForByte)
{
    Project p;
    // Saved first so that the final comparison covers list order, pixels, fills and the document's
    // own backgrounds together.
    const std::vector<BYTE> before = SaveToBytes(p.doc);
    {
        CEditScope scope(p.doc);
        // Registration has to come before each change it guards; the same ordering holds for B
        // before its resize.
        p.doc.KeepFillForCancel(p.doc.m_websiteBackground);
        p.doc.m_websiteBackground.m_nKind = CFillStyle::KindGradient;
        p.doc.KeepTextureForCancel(*p.b);
        ASSERT_TRUE(ResizePicture(*p.b, 3, 2));
        p.doc.AddTexture(Texture("C", 4, 0x000000FFu));
        DeleteSiteTexture(scope, p.doc, p.a);
        // After A's deletion and C's addition, the list is B then C, which is two entries with B
        // first.
        ASSERT_EQ(p.doc.m_textures.size(), 2u);
        EXPECT_EQ(p.doc.m_textures[0].get(), p.b);
        scope.Cancel();
    }
    ASSERT_EQ(p.doc.m_textures.size(), 2u);
    // Cancel puts the original A object back at index 0, and C, added inside the scope, is gone.
    EXPECT_EQ(p.doc.m_textures[0].get(), p.a); // the same object, in its place
    EXPECT_EQ(p.doc.m_textures[1].get(), p.b);
    EXPECT_EQ(p.b->m_nWidth, 6);
    EXPECT_EQ(p.doc.m_allPagesBackground.m_pPicture, p.a);
    EXPECT_EQ(p.box->m_pFill->m_nPictureId, p.a->m_nPictureId);
    EXPECT_EQ(p.doc.m_websiteBackground.m_nKind, 0);
    EXPECT_TRUE(SaveToBytes(p.doc) == before);
    // The modified flag also returns to the state it had before the scope.
    EXPECT_FALSE(p.doc.IsModified());
}

TEST(TextureCancel, AnInnerCancelPutsBackOnlyItsOwnChanges)
{
    Project p;
    {
        CEditScope outer(p.doc);
        p.doc.AddTexture(Texture("Kept", 2, 0));
        {
            CEditScope inner(p.doc);
            DeleteSiteTexture(inner, p.doc, p.b);
            p.doc.AddTexture(Texture("Dropped", 2, 0));
            inner.Cancel();
        }
        // A, B and Kept: the inner Cancel undid only B's deletion and the addition of Dropped.
        ASSERT_EQ(p.doc.m_textures.size(), 3u);
        EXPECT_EQ(p.doc.m_textures[1].get(), p.b);
        EXPECT_EQ(p.doc.m_textures[2]->m_strName, CString("Kept"));
    }
    // the outer change stands; a later scope's Cancel does not take it away
    {
        CEditScope later(p.doc);
        // An empty scope cancelled: it has nothing of its own to put back, so Kept stays.
        later.Cancel();
    }
    EXPECT_EQ(p.doc.m_textures.size(), 3u);
    EXPECT_TRUE(p.doc.IsModified());
}

TEST(TextureCancel, AFinishedChangeKeepsTheDeletionAndOutsideAScopeNothingIsKept)
{
    Project p;
    {
        CEditScope scope(p.doc);
        DeleteSiteTexture(scope, p.doc, p.b);
    }
    EXPECT_EQ(p.doc.m_textures.size(), 1u);
    // outside a scope the registrations are ignored: nothing to put back later
    p.doc.KeepTextureForCancel(*p.a);
    p.doc.KeepFillForCancel(p.doc.m_websiteBackground);
    p.doc.AddTexture(Texture("Free", 2, 0));
    // A fresh scope opened after the free changes, so its Cancel finds no registrations.
    CEditScope scope(p.doc);
    scope.Cancel();
    // A plus Free, since the addition made outside any scope is not taken back.
    EXPECT_EQ(p.doc.m_textures.size(), 2u);
}
