/*
 * Drives each item kind's properties dialog. Every runner first compares the item's m_nType with
 * its own kind and answers kNoItemDialog on a mismatch. The two templates cover dialogs that are
 * handed the item itself through m_pItem. The last three functions instead copy plain members into
 * a dialog and write them back only when DoModal returns IDOK, so Cancel leaves those items
 * untouched.
 */
#include "dialogs/ItemDialogRunner.h"

#include "dialogs/FieldDialogs.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/GalleryDialogs.h"
#include "dialogs/MenuDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/TableDialogs.h"
#include "dialogs/TextMediaDialogs.h"
#include "model/ItemTypes.h"
#include "model/items/CheckBoxItem.h"
#include "model/items/DatePickerItem.h"
#include "model/items/EmailItem.h"
#include "model/items/FormItem.h"
#include "model/items/GalleryItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/MenuItem.h"
#include "model/items/RadioChoiceItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SliderItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TableItem.h"
#include "model/items/TextAreaItem.h"
#include "model/items/TextItem.h"
#include "model/items/VideoStreamItem.h"
#include "model/items/YouTubeItem.h"

namespace {

// A dialog bound to the item through m_pItem, with the document where it has one.
template <class Dialog, class Item, int type> int RunOnItem(CItem& item, CKJDoc* doc, QWidget* parent)
{
    // The static_cast below relies on this check, so a runner called with the wrong kind never
    // reaches its dialog.
    if (item.m_nType != type)
        return kNoItemDialog;
    Dialog dlg(parent);
    dlg.m_pItem = static_cast<Item*>(&item);
    // Only dialog classes that declare m_pDoc get the document; for the others this assignment is
    // not compiled and doc is ignored.
    if constexpr (requires { dlg.m_pDoc; })
        dlg.m_pDoc = doc;
    // The result of DoModal is returned as it is, and the item is not copied here, so putting back
    // a cancelled edit is left to the caller.
    return dlg.DoModal();
}

// A form field dialog that checks the name against the page.
template <class Dialog, class Item, int type> int RunOnField(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent)
{
    if (item.m_nType != type)
        return kNoItemDialog;
    Dialog dlg(parent);
    dlg.m_pItem = static_cast<Item*>(&item);
    dlg.m_pDoc = doc;
    // Unlike RunOnItem, every field dialog is given the document and the page unconditionally;
    // page may be null.
    dlg.m_pContainer = page;
    return dlg.DoModal();
}

} // namespace

namespace item_dialogs {

// Each entry point only chooses the dialog class, the item class and the kind constant. The form
// field entries pass page on, and the others drop it.
int ListField(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent)
{
    return RunOnField<DListField, CListControlItem, ITEM_LIST_CONTROL>(item, doc, page, parent);
}

int FormButton(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent)
{
    return RunOnField<DFormButton, CSubmitButtonItem, ITEM_SUBMIT_BUTTON>(item, doc, page, parent);
}

int TextAreaField(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent)
{
    return RunOnField<DTextAreaField, CTextAreaItem, ITEM_TEXT_AREA>(item, doc, page, parent);
}

int CheckBox(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent)
{
    return RunOnField<DCheckBox, CCheckBoxItem, ITEM_CHECK_BOX>(item, doc, page, parent);
}

int RadioChoice(CItem& item, CKJDoc* doc, CPage* page, QWidget* parent)
{
    return RunOnField<DRadioChoice, CRadioChoiceItem, ITEM_RADIO_CHOICE>(item, doc, page, parent);
}

int DatePicker(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DDatePicker, CDatePickerItem, ITEM_DATE_PICKER>(item, doc, parent);
}

int Text(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DText, CTextItem, ITEM_TEXT>(item, doc, parent);
}

int Email(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DEmail, CEmailItem, ITEM_EMAIL>(item, doc, parent);
}

int Shape(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DShape, CShapeItem, ITEM_SHAPE>(item, doc, parent);
}

int Form(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DForm, CFormItem, ITEM_FORM>(item, doc, parent);
}

int Gallery(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DGallery, CGalleryItem, ITEM_GALLERY>(item, doc, parent);
}

int Table(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DTable, CTableItem, ITEM_TABLE>(item, doc, parent);
}

int Slider(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DSlider, CSliderItem, ITEM_SLIDER>(item, doc, parent);
}

int Menu(CItem& item, CKJDoc* doc, CPage*, QWidget* parent)
{
    return RunOnItem<DMenu, CMenuItem, ITEM_MENU>(item, doc, parent);
}

int PreformattedText(CItem& item, CKJDoc*, CPage*, QWidget* parent)
{
    if (item.m_nType != ITEM_PREFORMATTED_TEXT)
        return kNoItemDialog;
    DPreformattedText dlg(parent);
    // m_bRawText goes to the dialog's m_bAllowTags check and comes back from it.
    dlg.m_strText = item.m_strText;
    dlg.m_bAllowTags = item.m_bRawText;
    const int result = dlg.DoModal();
    // Both members are written back together, and only on OK.
    if (result == IDOK) {
        item.m_strText = dlg.m_strText;
        item.m_bRawText = dlg.m_bAllowTags;
    }
    return result;
}

int YouTube(CItem& item, CKJDoc*, CPage*, QWidget* parent)
{
    if (item.m_nType != ITEM_YOUTUBE)
        return kNoItemDialog;
    auto& video = static_cast<CYouTubeItem&>(item);
    DYouTube dlg(parent);
    dlg.m_strLink = video.m_strVideoId;
    dlg.m_strArguments = video.m_strParameters;
    // A stored size is shown only when both sides are positive; otherwise the dialog keeps its own
    // width and height. After OK those values are written to the item anyway, so an item with no
    // size takes the dialog's values.
    if (item.m_nWidth > 0 && item.m_nHeight > 0) {
        dlg.m_nWidth = item.m_nWidth;
        dlg.m_nHeight = item.m_nHeight;
    }
    const int result = dlg.DoModal();
    if (result == IDOK) {
        video.m_strVideoId = dlg.m_strLink;
        video.m_strParameters = dlg.m_strArguments;
        video.m_nWidth = dlg.m_nWidth;
        video.m_nHeight = dlg.m_nHeight;
    }
    return result;
}

int VideoStream(CItem& item, CKJDoc*, CPage*, QWidget* parent)
{
    if (item.m_nType != ITEM_VIDEO_STREAM)
        return kNoItemDialog;
    auto& video = static_cast<CVideoStreamItem&>(item);
    DVideoStream dlg(parent);
    // An empty stored path leaves the dialog's own m_strPath, which OK then writes to
    // m_strThirdName.
    if (!video.m_strThirdName.IsEmpty())
        dlg.m_strPath = video.m_strThirdName;
    if (item.m_nWidth > 0 && item.m_nHeight > 0) {
        dlg.m_nWidth = item.m_nWidth;
        dlg.m_nHeight = item.m_nHeight;
    }
    dlg.m_bAutostart = video.m_bAutoStart;
    dlg.m_bNavigation = video.m_bShowController;
    const int result = dlg.DoModal();
    // On OK all five members are copied back, including a size and flags the user did not touch.
    if (result == IDOK) {
        video.m_strThirdName = dlg.m_strPath;
        video.m_nWidth = dlg.m_nWidth;
        video.m_nHeight = dlg.m_nHeight;
        video.m_bAutoStart = dlg.m_bAutostart;
        video.m_bShowController = dlg.m_bNavigation;
    }
    return result;
}

} // namespace item_dialogs
