// The table of type codes: one row per code, its name and factory as the item they make
// says, and the traits code elsewhere asks of a kind.
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/items/ImageCloneItem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// ITEM_PAGE through ITEM_PICTURE are treated as one unbroken run of codes. Every loop below walks
// each integer between these bounds, so a row whose code falls outside them is caught only by the
// size check and the neighbour checks.
constexpr int kFirstTypeCode = ITEM_PAGE;
constexpr int kLastTypeCode = ITEM_PICTURE;

TEST(ItemTypeTable, EveryCodeHasExactlyOneRow)
{
    // Counting rows per code, instead of only looking each code up, also catches a code that has
    // two rows, which a single lookup would not show.
    std::map<int, int> rowsOfCode;
    for (const ItemTypeRow& row : ItemTypeRows())
        ++rowsOfCode[row.type];
    for (int code = kFirstTypeCode; code <= kLastTypeCode; ++code) {
        // operator[] inserts a zero for a code that has no row, so a missing row fails here with a
        // count of 0.
        EXPECT_EQ(rowsOfCode[code], 1) << code;
        // Each code in range must resolve to a row that carries that same code.
        const ItemTypeRow* row = FindItemTypeRow(code);
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->type, code);
    }
    // By now every in-range code is a key, because operator[] above inserted the missing ones. A
    // map larger than the span can therefore only come from a row whose code lies outside the
    // range.
    EXPECT_EQ(rowsOfCode.size(), std::size_t(kLastTypeCode - kFirstTypeCode + 1)) << "a row outside the codes";
    // Codes below, just past and far past the range must give no row, an empty name, no item and a
    // false trait answer.
    for (int code : {-1, 0, kLastTypeCode + 1, 1000}) {
        EXPECT_EQ(FindItemTypeRow(code), nullptr) << code;
        EXPECT_STREQ(GetItemTypeName(code), "") << code;
        EXPECT_EQ(std::unique_ptr<CItem>(CreateItem(code)), nullptr) << code;
        EXPECT_FALSE(ItemTypeHas(code, 0)) << code;
    }
}

// The factory makes an item of the row's own code (a GIF record is read into an Image
// item, whose code the record then sets), and the name is what that item describes itself
// with.
TEST(ItemTypeTable, FactoriesMakeTheirCodeAndNamesAgree)
{
    // Kinds without a factory make no item. Every kind here is also in the nameless set, which
    // adds the page and header/footer kinds.
    const std::set<int> withoutFactory = {ITEM_FILE_RECORD, ITEM_MASTER, ITEM_PICTURE};
    const std::set<int> withoutName = {ITEM_PAGE, ITEM_HEADER_FOOTER, ITEM_FILE_RECORD, ITEM_MASTER, ITEM_PICTURE};
    for (const ItemTypeRow& row : ItemTypeRows()) {
        SCOPED_TRACE(row.type);
        EXPECT_STREQ(GetItemTypeName(row.type), row.name);
        // A row's name is empty exactly for the kinds in withoutName, and non-empty for every
        // other row.
        EXPECT_EQ(std::string(row.name).empty(), withoutName.count(row.type) == 1);
        std::unique_ptr<CItem> item(CreateItem(row.type));
        EXPECT_EQ(row.make == nullptr, withoutFactory.count(row.type) == 1);
        if (!row.make) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        // Every kind apart from ITEM_GIF must come out of its factory with its own code unchanged.
        EXPECT_EQ(item->m_nType, row.type == ITEM_GIF ? int(ITEM_IMAGE) : row.type);
        if (*row.name && row.type != ITEM_GIF) {
            // Only the first name-length characters of Describe are compared, so a description may
            // go on past the name.
            EXPECT_EQ(item->Describe().Left(int(std::string(row.name).size())), CString(row.name));
        }
    }
}

// Each trait names today's kinds; the functions that ask a trait agree with the rows.
TEST(ItemTypeTable, TraitsNameTheirKinds)
{
    // Each case pairs one trait bit with the complete set of kinds expected to carry it; every
    // kind not listed must lack it.
    const struct {
        unsigned trait;
        std::set<int> kinds;
    } cases[] = {
        {kTraitContainer, {ITEM_PAGE, ITEM_GROUP, ITEM_FORM, ITEM_SLIDER, ITEM_MASTER, ITEM_HEADER_FOOTER}},
        {kTraitHoldsChildren, {ITEM_GROUP, ITEM_FORM, ITEM_SLIDER}},
        {kTraitStyleMargins,
         {ITEM_PAGE,          ITEM_GROUP,       ITEM_PARAGRAPH,  ITEM_INPUT_FIELD,  ITEM_LIST_CONTROL,
          ITEM_SUBMIT_BUTTON, ITEM_TEXT_AREA,   ITEM_CHECK_BOX,  ITEM_LINK,         ITEM_PREFORMATTED_TEXT,
          ITEM_HEADING,       ITEM_FORM,        ITEM_GOOGLE_MAP, ITEM_AUDIO_STREAM, ITEM_DATE_PICKER,
          ITEM_HEADER_FOOTER, ITEM_FILE_RECORD, ITEM_SLIDER,     ITEM_MASTER,       ITEM_PICTURE}},
        {kTraitFillsWidth, {ITEM_PARAGRAPH, ITEM_GROUP, ITEM_FORM, ITEM_HEADING}},
        {kTraitPicture, {ITEM_IMAGE, ITEM_GIF, ITEM_IMAGE_BUTTON, ITEM_SHAPE, ITEM_ARTISTIC_TEXT}},
        {kTraitCloneSource, {ITEM_IMAGE, ITEM_IMAGE_BUTTON, ITEM_ARTISTIC_TEXT, ITEM_SHAPE, ITEM_SYMBOL}},
        {kTraitShowsOthers, {ITEM_IMAGE_CLONE}},
        {kTraitLinkable,
         {ITEM_GROUP, ITEM_PARAGRAPH, ITEM_LINK, ITEM_ARTISTIC_TEXT, ITEM_IMAGE, ITEM_TEXT, ITEM_HEADING,
          ITEM_IMAGE_BUTTON, ITEM_FORM, ITEM_SHAPE, ITEM_IMAGE_CLONE, ITEM_GIF, ITEM_SYMBOL, ITEM_EXTERNAL_IMAGE}},
        {kTraitTabIndex,
         {ITEM_LINK, ITEM_SUBMIT_BUTTON, ITEM_CHECK_BOX, ITEM_FLASH, ITEM_INPUT_FIELD, ITEM_LIST_CONTROL,
          ITEM_TEXT_AREA, ITEM_RADIO_CHOICE, ITEM_DATE_PICKER}},
        {kTraitOnTextLine,
         {ITEM_IMAGE, ITEM_IMAGE_BUTTON, ITEM_GIF, ITEM_IMAGE_CLONE, ITEM_ARTISTIC_TEXT, ITEM_SYMBOL, ITEM_SHAPE,
          ITEM_FLASH, ITEM_AUDIO_STREAM, ITEM_VIDEO_STREAM, ITEM_EXTERNAL_IMAGE, ITEM_EXTERNAL_WEBSITE,
          ITEM_TEXT_AREA}},
        {kTraitInTextBox,
         {ITEM_CHECK_BOX, ITEM_DATE_PICKER, ITEM_EMAIL, ITEM_EXTERNAL_IMAGE, ITEM_EXTERNAL_WEBSITE, ITEM_FLASH,
          ITEM_IMAGE, ITEM_IMAGE_BUTTON, ITEM_GIF, ITEM_IMAGE_CLONE, ITEM_ARTISTIC_TEXT, ITEM_SYMBOL, ITEM_SHAPE,
          ITEM_INPUT_FIELD, ITEM_SUBMIT_BUTTON, ITEM_TEXT_AREA, ITEM_TEXT}},
        {kTraitBoxHoldsBorder, {ITEM_INPUT_FIELD, ITEM_LIST_CONTROL, ITEM_DATE_PICKER}},
        {kTraitWrapsAtEdge, {ITEM_TEXT, ITEM_HEADING, ITEM_LINK, ITEM_EMAIL}},
    };
    // Every trait is asked of every code plus one code below and one above the range, so a trait
    // set on a code outside the table also fails.
    for (const auto& c : cases)
        for (int code = kFirstTypeCode - 1; code <= kLastTypeCode + 1; ++code)
            EXPECT_EQ(ItemTypeHas(code, c.trait), c.kinds.count(code) == 1) << "trait " << c.trait << ", code " << code;
    for (int code = kFirstTypeCode - 1; code <= kLastTypeCode + 1; ++code) {
        SCOPED_TRACE(code);
        // The standalone predicates must agree with the table's traits for every code, including
        // the two out-of-range neighbours.
        EXPECT_EQ(IsPictureItemType(code), ItemTypeHas(code, kTraitPicture));
        EXPECT_EQ(CImageCloneItem::IsCloneableType(code), ItemTypeHas(code, kTraitCloneSource));
        std::unique_ptr<CItem> item(CreateItem(code));
        if (!item)
            continue;
        // Without this line FillsInnerWidth would judge a GIF item as ITEM_IMAGE, the code its
        // factory gave it.
        item->m_nType = code; // the GIF case
        // With width mode 1 and the item not positioned, filling the inner width follows the trait
        // alone.
        item->m_nWidthMode = 1;
        item->m_bPositioned = 0;
        EXPECT_EQ(FillsInnerWidth(*item), ItemTypeHas(code, kTraitFillsWidth));
        // Once positioned, a heading stops filling even though it keeps the trait; the other kinds
        // are unaffected.
        item->m_bPositioned = 1;
        EXPECT_EQ(FillsInnerWidth(*item), ItemTypeHas(code, kTraitFillsWidth) && code != ITEM_HEADING);
        // Width mode 0 must never fill, whatever the kind or trait.
        item->m_nWidthMode = 0;
        EXPECT_FALSE(FillsInnerWidth(*item));
    }
}

} // namespace
