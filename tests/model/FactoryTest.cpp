/*
 * Checks the item factory, where CreateItem turns an integer type code into a new item or into
 * null. The tests compare each item's m_nType, Describe text, fill and padding records and
 * constructor size defaults against tables. The first test ties the case table to ItemTypeRows, so
 * a type code that has no case fails. The Describe tests build items directly and check how a
 * name, a child count, a font and event scripts extend the text. CreateItem returns a raw pointer,
 * and each test hands it to a unique_ptr so the item is deleted at the end of its scope.
 */
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// One expected outcome per code. madeType is the m_nType the item must report, and zero means
// CreateItem must return null. A null describe skips the text check.
struct FactoryCase {
    int code;
    int madeType; // 0: no object
    const char* describe;
};

// Covers codes below, inside and past the table. Code 28 yields an item reporting type 13, and
// codes 39, 42 and 47 make nothing even though they lie inside the range.
const FactoryCase kCases[] = {
    {-1, 0, nullptr},
    {0, 0, nullptr},
    {1, 1, nullptr}, // a page; its description belongs to the page model
    {2, 2, "Group [ 0 x 0 ] 0 item(s)"},
    {3, 3, "Paragraph [ 0 x 0 ]"},
    {4, 4, "Input Field [ 0 x 0 ]"},
    {5, 5, "List Control [ 0 x 0 ]"},
    {6, 6, "Submit Button [ 0 x 0 ]"},
    {7, 7, "Text Area Field [ 272 x 64 ]"},
    {8, 8, "Check Box [ 0 x 0 ]"},
    {9, 9, "Radio Choice [ 0 x 0 ]"},
    {10, 10, "Link [ 0 x 0 ]"},
    {11, 11, "Artistic Text [ 0 x 0 ] Arial 36pt"},
    {12, 12, "Preformatted Text [ 0 x 0 ]"},
    {13, 13, "Image [ 0 x 0 ]"},
    {14, 14, "Text [ 0 x 0 ]"},
    {15, 15, "Heading [ 0 x 0 ] H1"},
    {16, 16, "Image Button [ 88 x 35 ] Tahoma 9pt"},
    {17, 17, "Form [ 0 x 0 ] 0 item(s)"},
    {18, 18, "YouTube [ 0 x 0 ]"},
    {19, 19, "Google Map [ 600 x 400 ]"},
    {20, 20, "Video Stream [ 0 x 0 ]"},
    {21, 21, "Shape [ 100 x 100 ]"},
    {22, 22, "Flash [ 0 x 0 ]"},
    {23, 23, "Marquee [ 200 x 20 ]"},
    {24, 24, "PHP [ 100 x 30 ]"},
    {25, 25, "Gallery [ 0 x 0 ]"},
    {26, 26, "Image Clone [ 0 x 0 ]"},
    {27, 27, "Audio Stream [ 300 x 26 ]"},
    {28, 13, "Image [ 0 x 0 ]"}, // an Image item until a type-28 record is read into it
    {29, 29, "Menu [ 600 x 35 ]"},
    {30, 30, "Email [ 0 x 0 ]"},
    {31, 31, "PayPal [ 100 x 30 ] Tahoma 9pt"},
    {32, 32, "Date Picker [ 0 x 0 ]"},
    {33, 33, "List [ 0 x 0 ]"},
    {34, 34, "Table [ 0 x 0 ]"},
    {35, 35, "HTML [ 100 x 30 ]"},
    {36, 36, "External Website [ 500 x 300 ]"},
    {37, 37, "Symbol [ 0 x 0 ]( ) Wingdings 69pt"},
    {38, 38, nullptr}, // a header or footer band
    {39, 0, nullptr},
    {40, 40, "JavaScript [ 100 x 30 ]"},
    {41, 41, "Slider [ 0 x 0 ] 0 item(s)"},
    {42, 0, nullptr},
    {43, 43, "Like Button [ 450 x 30 ]"},
    {44, 44, "Facebook [ 300 x 600 ]"},
    {45, 45, "External Image [ 0 x 0 ]"},
    {46, 46, "Categories [ 300 x 0 ]"},
    {47, 0, nullptr},
    {1000, 0, nullptr},
};

TEST(Factory, MakesTheClassOfEveryCodeWithItsDescription)
{
    // every code of the table of type codes has its case here, and the code after the last
    // makes nothing
    const int codes = int(ItemTypeRows().size());
    // Cases are not indexed by code, so each code from 1 to the table size is searched for with
    // any_of.
    for (int code = 1; code <= codes; ++code) {
        EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [code](const auto& c) { return c.code == code; }))
            << "no case for code " << code;
    }
    // The code one past the table size must give null; the unique_ptr deletes the item if one is
    // returned.
    EXPECT_EQ(std::unique_ptr<CItem>(CreateItem(codes + 1)), nullptr);
    for (const FactoryCase& c : kCases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<CItem> item(CreateItem(c.code));
        // A zero madeType expects null, and continue skips the type and text checks.
        if (!c.madeType) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        // ASSERT ends the test here, so the dereferences below never touch a null item.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nType, c.madeType);
        if (c.describe) {
            EXPECT_EQ(item->Describe(), c.describe);
        }
    }
}

TEST(Factory, GroupFamilyAndFillsFollowTheirClass)
{
    // These codes must produce a CGroupItem or a class derived from it: the page, group, header or
    // footer band, form and slider of the table above.
    for (int code : {1, 2, 17, 38, 41}) {
        std::unique_ptr<CItem> item(CreateItem(code));
        ASSERT_NE(item, nullptr) << code;
        EXPECT_NE(dynamic_cast<CGroupItem*>(item.get()), nullptr) << code;
    }
    // Like Button and Facebook make neither fill nor padding record; the check box no fill.
    for (int code : {43, 44}) {
        std::unique_ptr<CItem> item(CreateItem(code));
        EXPECT_EQ(item->m_pFill, nullptr) << code;
        EXPECT_EQ(item->m_pPadding, nullptr) << code;
    }
    std::unique_ptr<CItem> check(CreateItem(ITEM_CHECK_BOX));
    EXPECT_EQ(check->m_pFill, nullptr);
    EXPECT_NE(check->m_pPadding, nullptr);
    // These kinds get both records, and their padding starts equal to a default-constructed
    // CBoxSpacing.
    for (int code : {2, 3, 14, 24, 30, 36}) {
        std::unique_ptr<CItem> item(CreateItem(code));
        EXPECT_NE(item->m_pFill, nullptr) << code;
        ASSERT_NE(item->m_pPadding, nullptr) << code;
        EXPECT_EQ(*item->m_pPadding, CBoxSpacing()) << code;
    }
}

TEST(Factory, ConstructorDefaultsOfTheTextFamily)
{
    // One row per code. positioned is compared with m_bPositioned, width and height with the
    // constructor size, and the two modes with m_nWidthMode and m_nHeightMode.
    struct Defaults {
        int code, positioned, width, height, widthMode, heightMode;
    } const table[] = {
        {2, 1, 0, 0, 0, 0},      {3, 1, 0, 0, 0, 1},     {12, 1, 0, 0, 0, 1},     {14, 1, 0, 0, 1, 1},
        {15, 1, 0, 0, 1, 1},     {24, 1, 100, 30, 1, 0}, {35, 1, 100, 30, 1, 0},  {40, 1, 100, 30, 1, 0},
        {36, 1, 500, 300, 1, 1}, {43, 1, 450, 30, 0, 1}, {44, 1, 300, 600, 0, 1},
    };
    for (const Defaults& d : table) {
        std::unique_ptr<CItem> item(CreateItem(d.code));
        SCOPED_TRACE(d.code);
        EXPECT_EQ(item->m_bPositioned, d.positioned);
        EXPECT_EQ(item->m_nWidth, d.width);
        EXPECT_EQ(item->m_nHeight, d.height);
        EXPECT_EQ(item->m_nWidthMode, d.widthMode);
        EXPECT_EQ(item->m_nHeightMode, d.heightMode);
    }
}

TEST(Describe, GroupWithNameAndChildren)
{
    // The expected text shows the name in quotes after the kind, the size in brackets and the
    // number of children added through AddChild.
    CGroupItem group;
    group.m_strName = "nav";
    group.m_nWidth = 120;
    group.m_nHeight = 40;
    for (int i = 0; i < 3; ++i)
        group.AddChild(CreateItem(ITEM_TEXT));
    EXPECT_EQ(group.Describe(), "Group \"nav\" [ 120 x 40 ] 3 item(s)");
}

TEST(Describe, FontAndEventSuffixes)
{
    // events lists indexes into m_actions that are given a script, and suffix is the text expected
    // after the font. The suffix order is fixed whatever order the events were set in. For
    // example, BLUR then FOCUS gives " onFocus onBlur", and EVENT_MOUSE_UP never adds text.
    struct Case {
        std::vector<int> events;
        const char* suffix;
    } const cases[] = {
        {{}, ""},
        {{EVENT_MOUSE_UP}, ""},
        {{EVENT_CLICK}, " onClick"},
        {{EVENT_MOUSE_OVER, EVENT_MOUSE_OUT}, " onOver onOut"},
        {{EVENT_BLUR, EVENT_FOCUS}, " onFocus onBlur"},
        {{EVENT_CHANGE, EVENT_MOUSE_UP, EVENT_CLICK}, " onClick onChange"},
        {{0, 1, 2, 3, 4, 5, 6}, " onClick onOver onOut onFocus onBlur onChange"},
    };
    for (const Case& c : cases) {
        // A fresh item for each case, so scripts set by an earlier case do not carry over.
        std::unique_ptr<CItem> item(CreateItem(ITEM_TEXT));
        item->m_nWidth = 7;
        item->m_nHeight = 9;
        item->m_strFontFace = "Arial";
        item->m_nFontSize = 14;
        // A non-empty script is what marks an event for the suffix.
        for (int e : c.events)
            item->m_actions[e].m_wstrScript = "go()";
        EXPECT_EQ(item->Describe(), CString("Text [ 7 x 9 ] Arial 14pt") + c.suffix);
    }
}

} // namespace
