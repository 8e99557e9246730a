// The small document services the editor commands and property dialogs share: names from
// the counters, texture deletion, safe item names.
#include "DocTestSupport.h"

#include "document/EditScope.h"
#include "document/SiteEdits.h"
#include "model/FillStyle.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/TextStyle.h"
#include "model/items/LinkItem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace doctest;

namespace {

// Makes an item of the given type, sets its name and adds it to the page, returning it so the test
// can still reach it there.
CItem* AddNamed(CPage& page, int type, const char* name)
{
    CItem* item = CreateItem(type);
    item->m_strName = name;
    page.AddChild(item);
    return item;
}

// TakeItemName tries the pattern from the current counter upward, skips numbers an item on a page
// already bears, returns the first free name and leaves the counter one past that number.
TEST(NameCounter, SkipsNumbersAnotherItemBears)
{
    CKJDoc doc;
    CPage* page = doc.AddPage(nullptr, nullptr);
    AddNamed(*page, ITEM_INPUT_FIELD, "Input3");
    AddNamed(*page, ITEM_INPUT_FIELD, "Input4");
    AddNamed(*page, ITEM_LINK, "Map5");
    doc.SetItemCounter(3);
    // From 3, Input3 and Input4 are taken, so 5 is used and the counter moves to 6.
    EXPECT_EQ(doc.TakeItemName("Input%d"), CString("Input5"));
    EXPECT_EQ(doc.ItemCounter(), 6);
    // "Map5" is taken but the counter has passed it already
    EXPECT_EQ(doc.TakeItemName("Map%d"), CString("Map6"));
    EXPECT_EQ(doc.ItemCounter(), 7);
    // With the counter back at 5, Map5 is taken and Map6 is free again, because handing out a name
    // does not reserve it.
    doc.SetItemCounter(5);
    EXPECT_EQ(doc.TakeItemName("Map%d"), CString("Map6"));
}

// Textures and style classes are checked against their own lists, not against the items.
TEST(NameCounter, TexturesAndClassesSkipNamesInTheirLists)
{
    CKJDoc doc;
    auto texture = std::make_unique<CPicture>();
    texture->m_strName = "Texture1";
    doc.m_textures.push_back(std::move(texture));
    // Texture1 is in the list, so the second name is used; the next call gives Texture3 although
    // nothing named Texture2 was added, since the counter has moved on.
    EXPECT_EQ(doc.TakeTextureName(), CString("Texture2"));
    EXPECT_EQ(doc.TakeTextureName(), CString("Texture3"));

    const int kind = 1;
    // A class made from a kind and a number already carries a name, so the class pushed below
    // occupies number 1 for that kind.
    const CString first = CStyleClass(kind, 1).m_strName;
    ASSERT_FALSE(first.IsEmpty());
    doc.m_styleClasses.push_back(std::make_unique<CStyleClass>(kind, 1));
    EXPECT_EQ(doc.TakeClassNumber(kind), 2);
    EXPECT_EQ(doc.ClassCounter(), 3);
}

// DeleteSiteTexture removes the picture from the texture list and resets every fill that shows it,
// on items, link hover fills, the site background and class hover fills, inside the caller's one
// edit scope.
TEST(DeleteTexture, ClearsEveryFillThatShowsItInOneChange)
{
    CKJDoc doc;
    CPage* page = doc.AddPage(nullptr, nullptr);
    auto owned = std::make_unique<CPicture>();
    CPicture* texture = owned.get();
    doc.m_textures.push_back(std::move(owned));
    auto other = std::make_unique<CPicture>();
    CPicture* kept = other.get();
    doc.m_textures.push_back(std::move(other));

    // A fill shows a picture through its kind, pointer and id together, so all three are set here
    // and all three must be cleared.
    auto show = [](CFillStyle& fill, CPicture* picture) {
        fill.m_nKind = CFillStyle::KindPicture;
        fill.m_pPicture = picture;
        fill.m_nPictureId = picture->m_nSerial;
    };
    CItem* group = CreateItem(ITEM_GROUP);
    page->AddChild(group);
    show(*group->m_pFill, texture);
    auto* link = static_cast<CLinkItem*>(CreateItem(ITEM_LINK));
    page->AddChild(link);
    show(link->m_hoverFill.Edit(), texture);
    show(*page->m_pFill, kept);
    show(doc.m_websiteBackground, texture);
    doc.m_styleClasses.push_back(std::make_unique<CStyleClass>(1, 1));
    show(doc.m_styleClasses.front()->m_hoverFill, texture);

    // Counts the edited notifications; the flag and undo list are reset so only the deletion is
    // observed.
    int hints = 0;
    doc.m_onEdited = [&](long) { ++hints; };
    doc.SetModifiedFlag(false);
    doc.ClearUndo();
    {
        CEditScope scope(doc); // as Texture/Delete and the background dialog take it
        EXPECT_TRUE(DeleteSiteTexture(scope, doc, texture));
    }

    ASSERT_EQ(doc.m_textures.size(), 1u);
    EXPECT_EQ(doc.m_textures.front().get(), kept);
    for (CFillStyle* fill : {group->m_pFill.get(), &link->m_hoverFill.Edit(), &doc.m_websiteBackground,
                             &doc.m_styleClasses.front()->m_hoverFill}) {
        EXPECT_EQ(fill->m_pPicture, nullptr);
        EXPECT_EQ(fill->m_nPictureId, 0);
        EXPECT_EQ(fill->m_nKind, CFillStyle::KindColor);
    }
    // a fill showing another texture keeps it
    EXPECT_EQ(page->m_pFill->m_pPicture, kept);
    // All four fills changed, yet the closed scope sent a single notification.
    EXPECT_EQ(hints, 1);
    EXPECT_TRUE(doc.IsModified());

    // an unknown or null texture changes nothing
    hints = 0;
    doc.SetModifiedFlag(false);
    CPicture stranger;
    // Each pass opens its own scope; a texture not in the list, or null, makes the call return
    // false, and a scope with no change neither notifies nor marks the document modified.
    for (CPicture* unknown : {&stranger, static_cast<CPicture*>(nullptr)}) {
        CEditScope scope(doc);
        EXPECT_FALSE(DeleteSiteTexture(scope, doc, unknown));
    }
    EXPECT_EQ(doc.m_textures.size(), 1u);
    EXPECT_EQ(hints, 0);
    EXPECT_FALSE(doc.IsModified());
}

// Characters other than ASCII letters, digits and underscore are dropped; if the rest starts with
// anything but a letter, "id" is put in front, and an empty input stays empty.
TEST(SafeItemName, KeepsLettersDigitsAndUnderscoreStartingWithALetter)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Contact Form", "ContactForm"},
        {"2nd-field", "id2ndfield"},
        {"_x", "id_x"},
        {"caf\xC3\xA9 <b>", "cafb"},
        {"", ""},
        {"!!!", "id"},
        {"Name_1", "Name_1"},
    };
    CItem* item = CreateItem(ITEM_INPUT_FIELD);
    for (const Case& c : cases) {
        // Reset before each case so an empty result shows the name was overwritten rather than
        // left alone.
        item->m_strName = "before";
        SetSafeItemName(*item, c.in);
        EXPECT_EQ(item->m_strName, CString(c.out)) << c.in;
    }
    delete item;
}

} // namespace
