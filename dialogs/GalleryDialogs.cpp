/*
 * Provides the two gallery dialogs and the helpers they share for picking image files and fitting
 * sizes into a box. DInsertGallery gathers image paths and a picture and thumbnail size for a new
 * gallery, taking the sizes from presets or a DResize prompt. DGallery edits a gallery item's
 * picture list in place: adding, deleting, reordering and cropping pictures. After each change it
 * calls RecalcLayout and then Fill, which rebuilds the report list from the item so that a list
 * row index always equals a picture index. DGallery dereferences m_pItem unchecked, and adding
 * pictures also needs m_pDoc.
 */
#include "dialogs/GalleryDialogs.h"

#include "controls/DialogKit.h"
#include "controls/FileChooser.h"
#include "dialogs/ImageCrop.h"
#include "dialogs/SizeDialogs.h"
#include "document/ImageItemImport.h"
#include "framework/core/NumberFormat.h"
#include "framework/ui/Translation.h"
#include "model/Translate.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageItem.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// The size combos' index 0 is "Other size...", and indices 1..5 match the rows of kPictureBoxes
// and kThumbBoxes.
const DlgControl kInsertGalleryControls[] = {
    {DInsertGallery::kPictures, DlgKind::List, nullptr, nullptr, 0},
    {DInsertGallery::kAddImages, DlgKind::Button, "Add Images", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Image Size:", nullptr, 0},
    {DInsertGallery::kPictureSize, DlgKind::Combo, nullptr,
     "Other size...|X Small (200 x 150)|Small (300 x 200)|Medium (600 x 400)|Large (800 x 600)|X Large (1000 x 750)",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Thumbnail Size:", nullptr, 0},
    {DInsertGallery::kThumbnailSize, DlgKind::Combo, nullptr,
     "Other size...|X Small (20 x 15)|Small (50 x 35)|Medium (100 x 70)|Large (200 x 140)|X Large (300 x 200)",
     kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The Custom list row is created by the factory passed to BuildDialog in DGallery's constructor.
const DlgControl kGalleryControls[] = {
    {DGallery::kList, DlgKind::Custom, nullptr, nullptr, 0},
    {DGallery::kAdd, DlgKind::Button, "Add", nullptr, 0},
    {DGallery::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {DGallery::kMakeFirst, DlgKind::Button, "Make First", nullptr, kDlgBeside},
    {DGallery::kMakeLast, DlgKind::Button, "Make Last", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Row 0 stands for "Other size..." and is never read by OnSize. Rows 1..5 repeat the combo texts;
// for example, index 3 is Medium at 600 x 400.
constexpr int kPictureBoxes[6][2] = {{0, 0}, {200, 150}, {300, 200}, {600, 400}, {800, 600}, {1000, 750}};
constexpr int kThumbBoxes[6][2] = {{0, 0}, {20, 15}, {50, 35}, {100, 70}, {200, 140}, {300, 200}};

// Only the last extension is dropped: "photo.large.jpg" gives "photo.large".
CString BaseNameOf(const CString& path) { return CString::FromQString(QFileInfo(path.ToQString()).completeBaseName()); }

} // namespace

const DlgTemplate kInsertGalleryTemplate{357, "Insert Gallery", true, kInsertGalleryControls};
const DlgTemplate kGalleryTemplate{329, "Gallery", true, kGalleryControls};

// Returns an empty vector when the chooser is cancelled, and the folder is remembered only when at
// least one file was chosen.
std::vector<CString> ChooseImageFiles(const char* filter)
{
    CFileChooser chooser;
    chooser.SetFilter(filter);
    chooser.AddFlags(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    chooser.SetTitle(Translate("Hold CTRL and click to select images"));
    chooser.LoadFolder("Current", "ImageFolder");
    if (!chooser.DoOpen())
        return {};
    std::vector<CString> paths = chooser.GetPathNames();
    if (!paths.empty())
        chooser.SaveFolder("Current", "ImageFolder");
    return paths;
}

// Returns false for any non-positive size and never enlarges. Otherwise it scales by the tighter
// axis, using 64-bit products so large sizes do not overflow. For example, 1000x300 into 600x400
// compares 400000 with 180000, takes the width and gives 600x180, while 1200x800 into 600x400 ties
// at 480000 and gives 600x400.
bool FitIntoBox(int w, int h, int W, int H, int& outW, int& outH)
{
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return false;
    outW = w;
    outH = h;
    if (w <= W && h <= H)
        return true;
    // w / W <= h / H, compared without rounding
    if (std::int64_t(w) * H <= std::int64_t(h) * W) {
        outH = H;
        outW = int(std::int64_t(w) * H / h);
    } else {
        outW = W;
        outH = int(std::int64_t(h) * W / w);
    }
    // Keeps a very thin image visible: 10000x1 into 100x100 would give a height of 0, which
    // becomes 1.
    outW = std::max(outW, 1);
    outH = std::max(outH, 1);
    return true;
}

// ---- DInsertGallery

DInsertGallery::DInsertGallery(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kInsertGalleryTemplate);
    OnNotify(kPictureSize, CBN_SELCHANGE, [this] { OnSize(false); });
    OnNotify(kThumbnailSize, CBN_SELCHANGE, [this] { OnSize(true); });
    OnNotify(kAddImages, BN_CLICKED, [this] { OnAddImages(); });
}

BOOL DInsertGallery::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both combos start at Medium with signals blocked, so OnSize does not run and the stored
    // sizes are left as they were.
    for (int id : {kPictureSize, kThumbnailSize}) {
        auto* box = qobject_cast<QComboBox*>(GetDlgItem(id));
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(3);
    }
    // OK stays disabled until at least one image has been added.
    EnableDlgItem(IDOK, !m_files.empty());
    return TRUE;
}

void DInsertGallery::OnSize(bool thumbnail)
{
    const int index = qobject_cast<QComboBox*>(GetDlgItem(thumbnail ? kThumbnailSize : kPictureSize))->currentIndex();
    int& width = thumbnail ? m_nThumbWidth : m_nWidth;
    int& height = thumbnail ? m_nThumbHeight : m_nHeight;
    // A preset copies its box straight into the width and height fields, and a missing selection
    // (-1) changes nothing.
    if (index >= 1 && index <= 5) {
        const auto& box = thumbnail ? kThumbBoxes[index] : kPictureBoxes[index];
        width = box[0];
        height = box[1];
        return;
    }
    if (index != 0)
        return;
    // "Other size..." opens a size prompt seeded with the current values, and cancelling it keeps
    // them.
    DResize dlg(this);
    dlg.m_strCaption = thumbnail ? "Thumbnail Size" : "Image Size";
    dlg.m_nWidth = width;
    dlg.m_nHeight = height;
    if (dlg.DoModal() != IDOK)
        return;
    width = dlg.m_nWidth;
    height = dlg.m_nHeight;
}

void DInsertGallery::OnAddImages()
{
    const std::vector<CString> paths =
        ChooseImageFiles("Images|*.jpg;*.jpe;*.jpeg;*.bmp|Windows Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg");
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kPictures));
    // Duplicates are allowed. m_files keeps the full paths and the list shows base names, in the
    // same order.
    for (const CString& path : paths) {
        m_files.push_back(path);
        list->addItem(BaseNameOf(path).ToQString());
    }
    EnableDlgItem(IDOK, !m_files.empty());
}

// ---- DGallery

DGallery::DGallery(QWidget* parent) : CDialog(parent)
{
    // The Custom list is a multi-select report list, so several pictures can be deleted or moved
    // at once.
    BuildDialog(*this, kGalleryTemplate, [](CDialog& dlg, const DlgControl& row) {
        auto* list = new CReportList(&dlg, row.id);
        list->SetMultiSelect(true);
        list->setMinimumSize(720, 260);
        return list;
    });
    OnNotify(kList, LVN_ITEMCHANGED, [this] { UpdateButtons(); });
    OnNotify(kList, LVN_DBLCLK, [this] { OnCrop(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
    OnNotify(kAdd, BN_CLICKED, [this] { OnAdd(); });
    OnNotify(kMakeFirst, BN_CLICKED, [this] { OnMakeFirst(); });
    OnNotify(kMakeLast, BN_CLICKED, [this] { OnMakeLast(); });
}

// This cast relies on the factory in the constructor having built the kList control.
CReportList* DGallery::List() const { return static_cast<CReportList*>(GetDlgItem(kList)); }

BOOL DGallery::OnInitDialog()
{
    CDialog::OnInitDialog();
    CReportList* list = List();
    list->InsertColumn(0, "File", 200);
    list->InsertColumn(1, "Dimensions", 100);
    list->InsertColumn(2, "Size", 100);
    list->InsertColumn(3, "Thumbnail", 300);
    Fill();
    return TRUE;
}

// Signals are blocked so that clearing and refilling does not fire an item change for each row,
// and UpdateButtons runs once at the end instead. Each row keeps its picture's address as item
// data.
void DGallery::Fill()
{
    CReportList* list = List();
    const QSignalBlocker quiet(list);
    list->DeleteAllItems();
    for (const auto& picture : m_pItem->m_pictures) {
        const CImageItem& p = *picture;
        const int row = list->InsertItem(p.m_strBaseName + p.m_strExtension, -1, std::intptr_t(&p));
        list->SetItemText(row, 1, CString::Formatted("%dx%d", p.m_nWidth, p.m_nHeight));
        list->SetItemText(row, 2, FormatFileSize(double(p.m_blob.Size())));
        CString thumb;
        if (p.m_pLinked)
            thumb.Format("%s%s [%dx%d]", p.m_pLinked->m_strBaseName.GetString(),
                         p.m_pLinked->m_strExtension.GetString(), p.m_pLinked->m_nWidth, p.m_pLinked->m_nHeight);
        list->SetItemText(row, 3, thumb);
    }
    UpdateButtons();
}

std::vector<int> DGallery::SelectedRows() const { return List()->GetSelectedRows(); }

void DGallery::UpdateButtons()
{
    const std::vector<int> rows = SelectedRows();
    const int count = List()->GetItemCount();
    EnableDlgItem(kDelete, !rows.empty());
    // Only the first selected row is checked. With rows {0, 3} selected, Make First is disabled
    // even though row 3 could still move.
    EnableDlgItem(kMakeFirst, !rows.empty() && rows.front() != 0 && count >= 2);
    EnableDlgItem(kMakeLast, !rows.empty() && rows.front() != count - 1 && count >= 2);
}

void DGallery::OnDelete()
{
    auto& pictures = m_pItem->m_pictures;
    std::vector<int> rows = SelectedRows();
    // Erasing from the highest row down keeps the lower indices valid, and rows outside the list
    // are skipped.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
        if (row >= 0 && std::size_t(row) < pictures.size())
            pictures.erase(pictures.begin() + row);
    // If the current picture index now points past the end, it is reset to the first picture.
    if (m_pItem->m_nCurrent >= int(pictures.size()))
        m_pItem->m_nCurrent = 0;
    m_pItem->RecalcLayout();
    Fill();
}

void DGallery::OnMakeFirst()
{
    auto& pictures = m_pItem->m_pictures;
    // each selected picture, top to bottom, goes to the head: several end up reversed
    std::vector<CImageItem*> chosen;
    // Pointers are collected first because each rotation shifts the row indices. For example, with
    // A B C D E and rows 2 and 4 selected, the result is C A B D E and then E C A B D.
    for (int row : SelectedRows())
        chosen.push_back(pictures[std::size_t(row)].get());
    for (CImageItem* p : chosen) {
        auto at = std::find_if(pictures.begin(), pictures.end(), [p](const auto& q) { return q.get() == p; });
        std::rotate(pictures.begin(), at, at + 1);
    }
    m_pItem->RecalcLayout();
    Fill();
}

void DGallery::OnMakeLast()
{
    auto& pictures = m_pItem->m_pictures;
    std::vector<CImageItem*> chosen;
    // For example, with A B C D E and rows 1 and 3 selected, the result is A C D E B and then A C
    // E B D, so the selected order is kept.
    for (int row : SelectedRows())
        chosen.push_back(pictures[std::size_t(row)].get());
    for (CImageItem* p : chosen) {
        auto at = std::find_if(pictures.begin(), pictures.end(), [p](const auto& q) { return q.get() == p; });
        std::rotate(at, at + 1, pictures.end());
    }
    m_pItem->RecalcLayout();
    Fill();
}

void DGallery::OnAdd()
{
    const std::vector<CString> paths =
        ChooseImageFiles("Images|*.jpg;*.jpe;*.jpeg;*.bmp|Portable Network Graphics (*.png)|*.png|JPEG (*.jpg)|*.jpg");
    // Nothing is added when no document is set or no files were chosen.
    if (paths.empty() || !m_pDoc)
        return;
    int boxW = 0, boxH = 0;
    // The gallery's current picture size is the largest size a new picture may have. With no
    // current picture, the size is asked for, starting at 600 x 400.
    if (const CImageItem* current = GetGalleryPicture(*m_pItem)) {
        boxW = current->m_nWidth;
        boxH = current->m_nHeight;
    }
    if (boxW <= 0 || boxH <= 0) {
        DResize dlg(this);
        dlg.m_strCaption = "Maximum Image Size";
        dlg.m_nWidth = 600;
        dlg.m_nHeight = 400;
        if (dlg.DoModal() != IDOK)
            return;
        boxW = dlg.m_nWidth;
        boxH = dlg.m_nHeight;
        if (boxW <= 0 || boxH <= 0) {
            AfxMessageBox(Translate("The maximum image size must be at least 1 x 1 pixels."), MB_ICONEXCLAMATION);
            return;
        }
    }
    CWaitCursor wait;
    for (const CString& path : paths) {
        // The unique_ptr frees a picture that is never handed over, and release passes ownership
        // to the item.
        std::unique_ptr<CImageItem> picture(CreateImageItemFromFile(*m_pDoc, path));
        if (!picture)
            continue; // the reader has named the file; the others still come
        picture->m_strText = BaseNameOf(path).GetString();
        picture->m_strSourcePath = path;
        int w = 0, h = 0;
        // Pictures are only shrunk, and only when the fitted size differs. For example, 1200x800
        // into a 600x400 box is resized to 600x400, while 500x300 is left as it is.
        if (FitIntoBox(picture->m_picture.GetWidth(), picture->m_picture.GetHeight(), boxW, boxH, w, h)
            && (w != picture->m_picture.GetWidth() || h != picture->m_picture.GetHeight()))
            ResizeItemPicture(*picture, w, h);
        MakeScaledCopy(*m_pItem, *picture);
        m_pItem->AddPicture(picture.release());
    }
    m_pItem->RecalcLayout();
    Fill();
}

void DGallery::OnCrop()
{
    const std::vector<int> rows = SelectedRows();
    // Only the first selected picture is cropped, and only when it exists.
    if (rows.empty() || std::size_t(rows.front()) >= m_pItem->m_pictures.size())
        return;
    CImageItem& picture = *m_pItem->m_pictures[std::size_t(rows.front())];
    DImageCrop dlg(this);
    dlg.m_pPicture = &picture.m_picture;
    if (dlg.DoModal() != IDOK || !dlg.m_pCanvas)
        return;
    const CRect* area = dlg.m_pCanvas->GetSelection();
    // A missing or empty selection on the crop canvas leaves the picture untouched.
    if (!area || area->IsRectEmpty())
        return;
    CropImage(picture, area->left, area->top, area->right, area->bottom);
    // The stored size is read back from the cropped picture before the scaled copy and the resize
    // use it.
    picture.m_nWidth = picture.m_picture.GetWidth();
    picture.m_nHeight = picture.m_picture.GetHeight();
    MakeScaledCopy(*m_pItem, picture);
    ResizeItemPicture(picture, picture.m_nWidth, picture.m_nHeight);
    m_pItem->RecalcLayout();
    Fill();
}
