// The table of type codes: each code's name, the class its records are read into and the
// yes/no traits that code elsewhere asks of a kind. A new kind is one row here.
#include "model/ItemTypes.h"
#include "framework/core/CArchive.h"
#include "framework/core/Exceptions.h"
#include "model/ItemFactory.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/Page.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/AudioStreamItem.h"
#include "model/items/CategoriesItem.h"
#include "model/items/CheckBoxItem.h"
#include "model/items/DatePickerItem.h"
#include "model/items/EmailItem.h"
#include "model/items/ExternalImageItem.h"
#include "model/items/ExternalWebsiteItem.h"
#include "model/items/FacebookItem.h"
#include "model/items/FlashItem.h"
#include "model/items/FormItem.h"
#include "model/items/GalleryItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/HtmlItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/JavaScriptItem.h"
#include "model/items/LikeButtonItem.h"
#include "model/items/LinkItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/ListItem.h"
#include "model/items/MarqueeItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/PhpItem.h"
#include "model/items/PreformattedTextItem.h"
#include "model/items/RadioChoiceItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SliderItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/SymbolItem.h"
#include "model/items/TableItem.h"
#include "model/items/TextAreaItem.h"
#include "model/items/TextItem.h"
#include "model/items/VideoStreamItem.h"
#include "model/items/YouTubeItem.h"

#include <algorithm>
#include <array>

namespace {

// Each row's factory: it builds a default object of the row's class and returns it raw, so the
// caller takes ownership (CreateItem passes it on, and ReadTypedItem wraps it in a unique_ptr).
template <class T> CItem* Make() { return new T; }

// Short names for the trait masks so each row fits on a line or two. A row ORs several of them
// together, and ItemTypeHas tests a combination of them in one call.
constexpr unsigned kContainer = kTraitContainer;
constexpr unsigned kHolds = kTraitHoldsChildren;
constexpr unsigned kMargins = kTraitStyleMargins;
constexpr unsigned kFills = kTraitFillsWidth;
constexpr unsigned kPicture = kTraitPicture;
constexpr unsigned kClonable = kTraitCloneSource;
constexpr unsigned kShowsOthers = kTraitShowsOthers;
constexpr unsigned kLinkable = kTraitLinkable;
constexpr unsigned kTab = kTraitTabIndex;
constexpr unsigned kOnLine = kTraitOnTextLine;
constexpr unsigned kInBox = kTraitInTextBox;
constexpr unsigned kHoldsBorder = kTraitBoxHoldsBorder;
constexpr unsigned kPhp = kTraitRunsPhp;
constexpr unsigned kDrawn = kTraitInkByDrawing;
constexpr unsigned kValidated = kTraitValidatedField;
constexpr unsigned kLabelled = kTraitLabelled;
constexpr unsigned kFocus = kTraitFocusEvents;
constexpr unsigned kChange = kTraitChangeEvent;
constexpr unsigned kPlayer = kTraitPlayer;
constexpr unsigned kWraps = kTraitWrapsAtEdge;

// type, name, factory, traits
constexpr std::array kRows = {
    ItemTypeRow{ITEM_PAGE, "", Make<CPage>, kContainer | kMargins},
    ItemTypeRow{ITEM_GROUP, "Group", Make<CGroupItem>, kContainer | kHolds | kMargins | kFills | kLinkable},
    ItemTypeRow{ITEM_PARAGRAPH, "Paragraph", Make<CParagraphItem>, kMargins | kFills | kLinkable},
    ItemTypeRow{ITEM_INPUT_FIELD, "Input Field", Make<CInputFieldItem>,
                kMargins | kTab | kInBox | kHoldsBorder | kDrawn | kValidated | kLabelled | kFocus | kChange},
    ItemTypeRow{ITEM_LIST_CONTROL, "List Control", Make<CListControlItem>,
                kMargins | kTab | kHoldsBorder | kDrawn | kValidated | kLabelled | kFocus | kChange},
    // the stylesheet styles submit buttons only: FlowBlockTakesStyleMargins asks the button kind
    ItemTypeRow{ITEM_SUBMIT_BUTTON, "Submit Button", Make<CSubmitButtonItem>,
                kMargins | kTab | kInBox | kDrawn | kChange},
    ItemTypeRow{ITEM_TEXT_AREA, "Text Area Field", Make<CTextAreaItem>,
                kMargins | kTab | kOnLine | kInBox | kValidated | kLabelled | kFocus | kChange},
    ItemTypeRow{ITEM_CHECK_BOX, "Check Box", Make<CCheckBoxItem>,
                kMargins | kTab | kInBox | kDrawn | kValidated | kFocus},
    ItemTypeRow{ITEM_RADIO_CHOICE, "Radio Choice", Make<CRadioChoiceItem>, kTab | kDrawn | kValidated | kFocus},
    ItemTypeRow{ITEM_LINK, "Link", Make<CLinkItem>, kMargins | kLinkable | kTab | kDrawn | kWraps},
    ItemTypeRow{ITEM_ARTISTIC_TEXT, "Artistic Text", Make<CArtisticTextItem>,
                kPicture | kClonable | kLinkable | kOnLine | kInBox},
    ItemTypeRow{ITEM_PREFORMATTED_TEXT, "Preformatted Text", Make<CPreformattedTextItem>, kMargins},
    ItemTypeRow{ITEM_IMAGE, "Image", Make<CImageItem>, kPicture | kClonable | kLinkable | kOnLine | kInBox},
    ItemTypeRow{ITEM_TEXT, "Text", Make<CTextItem>, kLinkable | kInBox | kWraps},
    // a heading fills the width only in the flow: FillsInnerWidth asks
    ItemTypeRow{ITEM_HEADING, "Heading", Make<CHeadingItem>, kMargins | kFills | kLinkable | kWraps},
    ItemTypeRow{ITEM_IMAGE_BUTTON, "Image Button", Make<CImageButtonItem>,
                kPicture | kClonable | kLinkable | kOnLine | kInBox},
    ItemTypeRow{ITEM_FORM, "Form", Make<CFormItem>, kContainer | kHolds | kMargins | kFills | kLinkable | kDrawn},
    ItemTypeRow{ITEM_YOUTUBE, "YouTube", Make<CYouTubeItem>, kDrawn | kPlayer},
    ItemTypeRow{ITEM_GOOGLE_MAP, "Google Map", Make<CGoogleMapItem>, kMargins | kDrawn | kPlayer},
    ItemTypeRow{ITEM_VIDEO_STREAM, "Video Stream", Make<CVideoStreamItem>, kOnLine | kDrawn | kPlayer},
    ItemTypeRow{ITEM_SHAPE, "Shape", Make<CShapeItem>, kPicture | kClonable | kLinkable | kOnLine | kInBox},
    ItemTypeRow{ITEM_FLASH, "Flash", Make<CFlashItem>, kTab | kOnLine | kInBox | kDrawn | kPlayer},
    ItemTypeRow{ITEM_MARQUEE, "Marquee", Make<CMarqueeItem>, kDrawn},
    ItemTypeRow{ITEM_PHP, "PHP", Make<CPhpItem>, kPhp},
    // (its reach measured by drawing it: a page of them drew each in every part repainted)
    ItemTypeRow{ITEM_GALLERY, "Gallery", Make<CGalleryItem>, kDrawn},
    ItemTypeRow{ITEM_IMAGE_CLONE, "Image Clone", Make<CImageCloneItem>,
                kShowsOthers | kLinkable | kOnLine | kInBox | kDrawn},
    ItemTypeRow{ITEM_AUDIO_STREAM, "Audio Stream", Make<CAudioStreamItem>, kMargins | kOnLine | kDrawn | kPlayer},
    // an Image item; its record's code 28 then stands in it
    ItemTypeRow{ITEM_GIF, "GIF", Make<CImageItem>, kPicture | kLinkable | kOnLine | kInBox | kDrawn},
    ItemTypeRow{ITEM_MENU, "Menu", Make<CMenuItem>, kDrawn},
    ItemTypeRow{ITEM_EMAIL, "Email", Make<CEmailItem>, kInBox | kDrawn | kWraps},
    ItemTypeRow{ITEM_PAYPAL, "PayPal", Make<CPayPalItem>, kDrawn},
    ItemTypeRow{ITEM_DATE_PICKER, "Date Picker", Make<CDatePickerItem>,
                kMargins | kTab | kInBox | kHoldsBorder | kDrawn | kValidated | kLabelled},
    ItemTypeRow{ITEM_LIST, "List", Make<CListItem>, kDrawn},
    ItemTypeRow{ITEM_TABLE, "Table", Make<CTableItem>, kDrawn},
    ItemTypeRow{ITEM_HTML, "HTML", Make<CHtmlItem>, 0},
    ItemTypeRow{ITEM_EXTERNAL_WEBSITE, "External Website", Make<CExternalWebsiteItem>, kOnLine | kInBox | kDrawn},
    ItemTypeRow{ITEM_SYMBOL, "Symbol", Make<CSymbolItem>, kClonable | kLinkable | kOnLine | kInBox},
    ItemTypeRow{ITEM_HEADER_FOOTER, "", Make<CHeaderFooterItem>, kContainer | kMargins},
    // site files, masters and pictures are site objects, not items made from an item stream
    ItemTypeRow{ITEM_FILE_RECORD, "", nullptr, kMargins},
    ItemTypeRow{ITEM_JAVASCRIPT, "JavaScript", Make<CJavaScriptItem>, 0},
    ItemTypeRow{ITEM_SLIDER, "Slider", Make<CSliderItem>, kContainer | kHolds | kMargins | kDrawn},
    ItemTypeRow{ITEM_MASTER, "", nullptr, kContainer | kMargins},
    ItemTypeRow{ITEM_LIKE_BUTTON, "Like Button", Make<CLikeButtonItem>, kDrawn},
    ItemTypeRow{ITEM_FACEBOOK, "Facebook", Make<CFacebookItem>, kDrawn},
    ItemTypeRow{ITEM_EXTERNAL_IMAGE, "External Image", Make<CExternalImageItem>, kLinkable | kOnLine | kInBox | kDrawn},
    ItemTypeRow{ITEM_CATEGORIES, "Categories", Make<CCategoriesItem>, kDrawn},
    ItemTypeRow{ITEM_PICTURE, "", nullptr, kMargins},
};

} // namespace

// The whole table, in code order. It includes the rows with an empty name or a null factory, so a
// caller walking it must check make before calling it.
std::span<const ItemTypeRow> ItemTypeRows() { return kRows; }

// Row i is code i + 1, so a lookup (asked per item while laying a page out) is an index.
constexpr bool RowsInCodeOrder()
{
    // Compares each row's type with its position. Because static_assert evaluates this at compile
    // time, a row inserted out of place, a missing code or a duplicate makes the build fail
    // instead of giving wrong lookups. For example, row 0 must hold code 1 (ITEM_PAGE) and row 1
    // must hold code 2 (ITEM_GROUP).
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].type != int(i) + 1)
            return false;
    return true;
}
// This guarantee is what lets FindItemTypeRow index the table directly, with no search and no
// check of the row's type.
static_assert(RowsInCodeOrder(), "one row per type code, in code order");

const ItemTypeRow* FindItemTypeRow(int type)
{
    // Codes below 1 or above the row count give nullptr, so zero, negative and unknown codes are
    // all handled here. For example, type 3 reads kRows[2], the Paragraph row, and a type one past
    // the last row gives nullptr.
    return type >= 1 && type <= int(kRows.size()) ? &kRows[size_t(type - 1)] : nullptr;
}

bool ItemTypeHas(int type, unsigned traits)
{
    // Unknown codes have no row, so they have no traits.
    const ItemTypeRow* row = FindItemTypeRow(type);
    // Every requested bit must be set, not just any one of them. ITEM_TEXT asked for
    // kTraitLinkable | kTraitWrapsAtEdge gives true; adding kTraitPicture to the mask gives false.
    // A mask of 0 is true for any known code and false for an unknown one.
    return row && (row->traits & traits) == traits;
}

const char* GetItemTypeName(int type)
{
    // An unknown code gives "". So do the page, header/footer, file record, master and picture
    // rows, so an empty name does not show whether a code is known.
    const ItemTypeRow* row = FindItemTypeRow(type);
    return row ? row->name : "";
}

CItem* CreateItem(int type)
{
    // Null both for an unknown code and for the rows without a factory (file record, master,
    // picture). Callers cannot tell these two cases apart from the result.
    const ItemTypeRow* row = FindItemTypeRow(type);
    return row && row->make ? row->make() : nullptr;
}

std::unique_ptr<CItem> ReadTypedItem(CArchive& ar, int version)
{
    // The type code is read as a 32-bit value ahead of the item's own record. It starts at 0 so
    // that it maps to no row if nothing is stored into it.
    std::int32_t type = 0;
    ar >> type;
    // The unique_ptr owns the new item from here on, so both throws below delete it rather than
    // leaking it.
    std::unique_ptr<CItem> item(CreateItem(type));
    // The record length of an item is not stored: an unknown one cannot be skipped.
    if (!item)
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
    // The file version is passed on unchanged; each class's Serialize decides for itself which
    // fields that version carries.
    item->Serialize(ar, version);
    // After its record is read, the item's own type must still equal the code it was made for. If
    // it does not, the stream and the class disagree about the record's layout, and the read stops
    // with badSchema instead of returning an item of the wrong kind.
    if (item->m_nType != type)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    // Ownership of the fully read item passes to the caller.
    return item;
}
