/*
 * Implements three modal dialogs over image items: DImage edits a picture item, DImageClone edits
 * a clone of one, and DInsertImage chooses where a new picture comes from. The first two write
 * straight into the item, through data exchange and through buttons that each open a further
 * dialog on one of the item's records. Buttons that need the view end the dialog with a special
 * result instead. DImage's OnOK checks the item name through the document and the file name
 * through CheckFileName before it accepts. DInsertImage fills its list from the caller's
 * candidates and reports the choice through m_pChosen and its result code.
 */
#include "dialogs/ImageDialogs.h"

#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/Background.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/ImageMap.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/KJDoc.h"
#include "framework/core/MessageBox.h"
#include "framework/core/NumberFormat.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/FillStyle.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "resources/CommandIds.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <cmath>

namespace {
const DlgControl kImageControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item Name:", nullptr, 0},
    {DImage::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Alternate Text:", nullptr, 0},
    {DImage::kAltText, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "File Name:", nullptr, 0},
    {DImage::kFileName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DImage::kExtension, DlgKind::Static, "", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Original:", nullptr, 0},
    {DImage::kOriginal, DlgKind::Static, "", nullptr, kDlgBeside},
    {DImage::kExportJpeg, DlgKind::Check, "Export as JPEG", nullptr, 0},
    {DImage::kLink, DlgKind::Button, "Link", nullptr, 0},
    {DImage::kBorders, DlgKind::Button, "Borders", nullptr, kDlgBeside},
    {DImage::kPadding, DlgKind::Button, "Padding", nullptr, kDlgBeside},
    {DImage::kBackground, DlgKind::Button, "Background", nullptr, kDlgBeside},
    {DImage::kShape, DlgKind::Button, "Shape", nullptr, 0},
    {DImage::kFadeout, DlgKind::Button, "Fadeout", nullptr, kDlgBeside},
    {DImage::kShadow, DlgKind::Button, "Shadow", nullptr, kDlgBeside},
    {DImage::kMap, DlgKind::Button, "Map", nullptr, kDlgBeside},
    {DImage::kChangeImage, DlgKind::Button, "Change Image", nullptr, 0},
    {DImage::kPasteInto, DlgKind::Button, "Paste Into", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

const DlgControl kImageCloneControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item Name:", nullptr, 0},
    {DImageClone::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Alternate Text:", nullptr, 0},
    {DImageClone::kAltText, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Size:", nullptr, 0},
    {DImageClone::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DImageClone::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Original:", nullptr, 0},
    {DImageClone::kOriginal, DlgKind::Static, "", nullptr, kDlgBeside},
    {DImageClone::kLink, DlgKind::Button, "Link", nullptr, 0},
    {DImageClone::kPadding, DlgKind::Button, "Padding", nullptr, kDlgBeside},
    {DImageClone::kBackground, DlgKind::Button, "Background", nullptr, kDlgBeside},
    {DImageClone::kBorders, DlgKind::Button, "Borders", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

const DlgControl kInsertImageControls[] = {
    {IDC_STATIC, DlgKind::Static, "Clone Image:", nullptr, 0},
    {DInsertImage::kClones, DlgKind::List, nullptr, nullptr, 0},
    {DInsertImage::kLoadNew, DlgKind::Button, "Load New Image", nullptr, 0},
    {DInsertImage::kFromInternet, DlgKind::Button, "Image from the Internet", nullptr, kDlgBeside},
    {DInsertImage::kPaste, DlgKind::Button, "Paste Image from Clipboard", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// True only when the clipboard offers data Qt can read as an image; a clipboard with no mime data
// counts as empty.
bool ClipboardHasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// The Link dialog on an item's link record.
void EditItemLink(CItem& item, CKJDoc* doc, QWidget* parent)
{
    // The result is not looked at; the dialog gets the item's own link record, not a copy.
    DLink dlg(parent);
    dlg.m_pLink = &item.m_link;
    dlg.m_pDoc = doc;
    dlg.DoModal();
}

// The Background dialog on the item's fill, titled with its name; true on OK.
bool EditImageBackground(CItem& item, CKJDoc* doc, QWidget* parent)
{
    const CString caption = UiTranslateWithName("Image Background : %s", item.m_strName);
    CFillStyle& fill = FillOf(item);
    // Any answer other than OK returns false without rendering the fill.
    if (EditFill(doc, &fill, caption, parent, FillTargetOf(doc, item), item.m_nWidth, item.m_nHeight) != IDOK)
        return false;
    fill.Render(true);
    return true;
}
} // namespace

const DlgTemplate kImageTemplate{203, "Image", true, kImageControls};
const DlgTemplate kImageCloneTemplate{233, "Image Clone", true, kImageCloneControls};
const DlgTemplate kInsertImageTemplate{147, "Insert Image", true, kInsertImageControls};

// ---- DImage

DImage::DImage(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kImageTemplate);
    // Every record button first checks m_pItem, so a dialog opened without an item still shows,
    // but these buttons do nothing.
    OnNotify(kLink, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemLink(*m_pItem, m_pDoc, this);
    });
    OnNotify(kBorders, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemBorders(m_pItem);
    });
    OnNotify(kPadding, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemPadding(m_pItem, this);
    });
    // For example, a padding of 0 becomes 4 after OK in the Background dialog, a padding already
    // set is kept, and Cancel changes nothing.
    OnNotify(kBackground, BN_CLICKED, [this] {
        // a background shows only around the picture: it gets a padding to show in
        if (m_pItem && EditImageBackground(*m_pItem, m_pDoc, this) && m_pItem->m_nPadding == 0)
            m_pItem->m_nPadding = 4;
    });
    OnNotify(kShape, BN_CLICKED, [this] { OnShape(); });
    OnNotify(kFadeout, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemEdgeFadeout(*m_pItem, this);
    });
    OnNotify(kShadow, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemDropShadow(*m_pItem, this);
    });
    OnNotify(kMap, BN_CLICKED, [this] {
        if (m_pItem)
            EditImageMap(*m_pItem, m_pDoc, this);
    });
    // handed to the view's commands once the dialog has closed
    OnNotify(kChangeImage, BN_CLICKED, [this] { EndDialog(kChangeImageResult); });
    // These two results end the dialog through EndDialog, so DImage::OnOK's name and file-name
    // checks never run for them.
    OnNotify(kPasteInto, BN_CLICKED, [this] { EndDialog(kPasteIntoResult); });
}

BOOL DImage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without an item only the base set-up runs, and every control keeps its template state.
    if (!m_pItem)
        return TRUE;
    SetDlgItemText(kExtension, m_pItem->m_strExtension);
    // The Original line is filled only when the item holds the picture's bytes: the pixel size,
    // then the formatted byte count.
    if (m_pItem->m_blob.Size() > 0)
        SetDlgItemText(kOriginal,
                       CString::Formatted("[ %d x %d ] %s", m_pItem->m_picture.GetWidth(),
                                          m_pItem->m_picture.GetHeight(),
                                          FormatFileSize(double(m_pItem->m_blob.Size())).GetString()));
    // a picture that is a JPEG already shows the box ticked and fixed
    CheckDlgButton(kExportJpeg, m_pItem->m_bJpegSource ? 1 : 0);
    EnableDlgItem(kExportJpeg, !m_pItem->m_bJpegSource);
    // GIF pictures get no shape, fadeout or shadow, so those three buttons are disabled.
    const bool effects = !m_pItem->IsGif();
    for (int id : {kShape, kFadeout, kShadow})
        EnableDlgItem(id, effects);
    // The clipboard is checked once, when the dialog opens; Paste Into is not re-enabled or
    // disabled later.
    EnableDlgItem(kPasteInto, ClipboardHasBitmap());
    return TRUE;
}

void DImage::DoDataExchange(CDataExchange* pDX)
{
    // The JPEG flag is exchanged even without an item, so the caller's value is written out and
    // the answer is read back into m_bExportJpeg.
    DDX_Check(pDX, kExportJpeg, m_bExportJpeg);
    if (!m_pItem)
        return;
    DDX_Text(pDX, kName, m_pItem->m_strName);
    // The alternate text uses the wide-string exchange, unlike the name and the file name.
    DDX_TextW(pDX, kAltText, m_pItem->m_strText);
    DDX_Text(pDX, kFileName, m_pItem->m_strBaseName);
}

bool DImage::CheckFileName(const CString& name)
{
    // Each refusal shows a stop box, puts the focus on the file-name edit when it is a line edit,
    // and returns false.
    auto refuse = [this](const CString& text) {
        AfxMessageBox(text, MB_ICONSTOP);
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kFileName)))
            GotoDlgCtrl(edit);
        return false;
    };
    // The checks run in order: empty name, clash with another item, forbidden characters, then
    // bytes outside ASCII.
    if (name.IsEmpty())
        return refuse(UiTranslate("File name can not be empty."));
    if (m_pDoc && m_pItem) {
        // picture files are one folder on a server that may not tell cases apart
        CItemList all;
        m_pDoc->CollectAllItems(all);
        for (CItem* other : all) {
            // A clash needs the same base name and the same extension, both compared without
            // regard to case, and the item itself is skipped; for example, base "Logo" with
            // extension "png" clashes with "logo" and "PNG" but not with "logo" and "jpg".
            if (other == m_pItem || other->m_strBaseName.CompareNoCase(name) != 0
                || other->m_strExtension.CompareNoCase(m_pItem->m_strExtension) != 0)
                continue;
            const CString question = CString::Formatted(
                UiTranslate(
                    "The name %s already exists and items will conflict with each other. Do you want to use this name anyway?"),
                name.GetString());
            // No is the default button, and only Yes lets the name through; the loop stops at the
            // first clash, so the question is asked only once.
            if (AfxMessageBox(question, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
                return false;
            break;
        }
    }
    // "#" and blanks break the picture's address in a page as surely as the others
    for (const char c : std::string_view(name.GetString(), std::size_t(name.GetLength()))) {
        // Any one of these characters, including the quote, the ampersand, the percent sign, the
        // hash and the blank, refuses the name.
        if (std::string_view("/\\:<>|?*\"&%# ").find(c) != std::string_view::npos)
            return refuse(UiTranslate("The name can not contain the following characters")
                          + " / \\ : < > | ? * \" & % |");
    }
    for (const char c : std::string_view(name.GetString(), std::size_t(name.GetLength()))) {
        // Any byte with the high bit set is refused, so every character of a multibyte encoding
        // outside ASCII fails here.
        if (static_cast<unsigned char>(c) >= 0x80)
            return refuse(UiTranslate("The name can not contain diacritics."));
    }
    return true;
}

void DImage::OnOK()
{
    const CString name = GetDlgItemText(kName);
    // CheckItemName is asked only about a non-empty name, and a true answer keeps the dialog open.
    if (m_pDoc && m_pItem && !name.IsEmpty() && m_pDoc->CheckItemName(name, m_pItem, nullptr))
        return;
    // The file name is read from the edit control, because data exchange has not run yet; it runs
    // in CDialog::OnOK, which comes only after both checks.
    if (!CheckFileName(GetDlgItemText(kFileName)))
        return;
    CDialog::OnOK();
}

void DImage::OnShape()
{
    if (!m_pItem)
        return;
    DBackgroundShape dlg(this);
    // The Shape dialog works in whole degrees: a rotation of 12.4 shows as 12, and if it is left
    // at 12 the item keeps 12.4.
    const int shownAngle = int(std::lround(m_pItem->m_dRotation));
    dlg.m_nAngle = shownAngle;
    dlg.m_nLineWidth = m_pItem->m_nFrameWidth;
    dlg.m_nLineStyle = m_pItem->m_nFrameShading;
    dlg.m_nShape = m_pItem->m_nFrameShape;
    dlg.m_nRounding = m_pItem->m_nCornerRadius;
    dlg.m_crLine = m_pItem->m_crFrame;
    // Cancel leaves the rotation and all frame fields untouched.
    if (dlg.DoModal() != IDOK)
        return;
    // an angle left as shown keeps its fraction
    if (dlg.m_nAngle != shownAngle)
        m_pItem->m_dRotation = dlg.m_nAngle;
    m_pItem->m_nFrameWidth = dlg.m_nLineWidth;
    m_pItem->m_nFrameShading = dlg.m_nLineStyle;
    m_pItem->m_nFrameShape = dlg.m_nShape;
    m_pItem->m_nCornerRadius = dlg.m_nRounding;
    m_pItem->m_crFrame = dlg.m_crLine;
}

// ---- DImageClone

DImageClone::DImageClone(QWidget* parent) : CDialog(parent)
{
    // The clone offers only link, padding, background and borders, and its Background button,
    // unlike DImage's, leaves the padding alone.
    BuildDialog(*this, kImageCloneTemplate);
    OnNotify(kLink, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemLink(*m_pItem, m_pDoc, this);
    });
    OnNotify(kPadding, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemPadding(m_pItem, this);
    });
    OnNotify(kBackground, BN_CLICKED, [this] {
        if (m_pItem)
            EditImageBackground(*m_pItem, m_pDoc, this);
    });
    OnNotify(kBorders, BN_CLICKED, [this] {
        if (m_pItem)
            EditItemBorders(m_pItem);
    });
}

BOOL DImageClone::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The line shows the source's name and size and the clone's serial, such as "Photo [640 x 480]
    // #2"; without a source it keeps its empty template text.
    if (m_pItem && m_pItem->m_pSource)
        SetDlgItemText(kOriginal,
                       CString::Formatted("%s [%d x %d] #%d", m_pItem->m_pSource->m_strName.GetString(),
                                          m_pItem->m_pSource->m_nWidth, m_pItem->m_pSource->m_nHeight,
                                          m_pItem->m_nSerial));
    return TRUE;
}

void DImageClone::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    DDX_Text(pDX, kName, m_pItem->m_strName);
    DDX_TextW(pDX, kAltText, m_pItem->m_strText);
    DDX_Text(pDX, kWidth, m_pItem->m_nWidth);
    // Width and height must each lie between 1 and 3000; the range check rejects any value outside
    // that.
    DDV_MinMaxInt(pDX, m_pItem->m_nWidth, 1, 3000);
    DDX_Text(pDX, kHeight, m_pItem->m_nHeight);
    DDV_MinMaxInt(pDX, m_pItem->m_nHeight, 1, 3000);
}

// ---- DInsertImage

DInsertImage::DInsertImage(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kInsertImageTemplate);
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kClones));
    // a double click only selects, as a single one does; OK confirms
    OnListSelection(list, this, [this, list](int row) {
        // Each row carries its CItem pointer as user-role data; row -1, meaning no selection,
        // clears the choice.
        m_pChosen = row >= 0 ? static_cast<CItem*>(list->item(row)->data(Qt::UserRole).value<void*>()) : nullptr;
    });
    // Clearing the choice before OK is how the caller tells "load a new file" apart from "clone
    // the chosen item".
    OnNotify(kLoadNew, BN_CLICKED, [this] {
        m_pChosen = nullptr;
        EndDialog(IDOK);
    });
    // Paste and Internet end with command ids as results, and the caller runs those commands
    // itself.
    OnNotify(kPaste, BN_CLICKED, [this] { EndDialog(ID_EDIT_PASTE); });
    OnNotify(kFromInternet, BN_CLICKED, [this] { EndDialog(ID_INSERT_EXTERNAL_IMAGE); });
}

BOOL DInsertImage::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kClones));
    // The preset is set aside and put back after the loop, so selection changes raised while rows
    // are added cannot replace it.
    CItem* preset = m_pChosen;
    for (CItem* item : m_candidates) {
        CString text;
        // A row shows the item's alternate text, or its file name when the text is empty, followed
        // by the size; for example, text "Logo" at 120 x 40 gives "Logo [ 120 x 40 ]".
        item->m_strText.ToAnsi(text);
        if (text.IsEmpty())
            text = item->GetFileName();
        text.AppendFormat(" [ %d x %d ]", item->m_nWidth, item->m_nHeight);
        auto* entry = new QListWidgetItem(text.ToQString(), list);
        entry->setData(Qt::UserRole, QVariant::fromValue<void*>(item));
        if (item == preset)
            list->setCurrentItem(entry);
    }
    m_pChosen = preset;
    // With no candidates the dialog ends at once with OK and no choice, which means "load a new
    // file".
    if (m_candidates.empty()) {
        // nothing to clone: a new file it is
        m_pChosen = nullptr;
        EndDialog(IDOK);
        return TRUE;
    }
    EnableDlgItem(kPaste, ClipboardHasBitmap());
    if (!m_strLoadCaption.IsEmpty())
        SetDlgItemText(kLoadNew, m_strLoadCaption);
    return TRUE;
}

// OK accepts whatever row is chosen, or none; nothing requires a selection.
void DInsertImage::OnOK() { EndDialog(IDOK); }
