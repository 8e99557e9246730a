/*
 * Edits a slider's frames and settings, and gathers the inputs for a new slider. DSlider works
 * directly on m_pItem's frame vector: each button handler changes the vector, then Fill rebuilds
 * the list from it and UpdateButtons decides which buttons apply. OnInsert opens DInsertFrames,
 * whose result chooses between appending blank frames through InsertBlankFrames and importing
 * pictures. DNewSlider only collects size, timing, direction and the chosen file paths in members
 * for its opener. Both dialogs store frame time in seconds and show it through the same 1 to 10
 * list, converted by ExchangeSeconds.
 */
#include "dialogs/SliderDialogs.h"

#include "dialogs/GalleryDialogs.h"
#include "document/ImageItemImport.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/items/ImageItem.h"
#include "model/items/SliderItem.h"
#include "model/items/TextItem.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kTimes = "1|2|3|4|5|6|7|8|9|10";
// The order gives the index stored in m_nTransition and m_nDirection: "from left" is 0 and "fade"
// is 4.
constexpr const char* kDirections = "from left|from right|from top|from bottom|fade";
// Description and pattern pairs separated by '|', in the usual file dialog filter form, passed to
// ChooseImageFiles as they are.
constexpr const char* kPictureFilter =
    "Images|*.jpg;*.jpe;*.jpeg;*.bmp|Portable Network Graphics (*.png)|*.png|JPEG (*.jpg)|*.jpg";

const DlgControl kSliderControls[] = {
    {DSlider::kFrames, DlgKind::List, nullptr, nullptr, 0},
    {DSlider::kInsert, DlgKind::Button, "Insert", nullptr, 0},
    {DSlider::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {DSlider::kMakeFirst, DlgKind::Button, "Make First", nullptr, kDlgBeside},
    {DSlider::kMakeLast, DlgKind::Button, "Make Last", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Frame Time:", nullptr, 0},
    {DSlider::kFrameTime, DlgKind::Combo, nullptr, kTimes, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "s", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Direction:", nullptr, 0},
    {DSlider::kDirection, DlgKind::Combo, nullptr, kDirections, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kInsertFramesControls[] = {
    {IDC_STATIC, DlgKind::Static, "Insert:", nullptr, 0},
    {DInsertFrames::kCount, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "frames", nullptr, kDlgBeside},
    {IDR_IMPORT_IMAGE, DlgKind::Button, "Import Image", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The picture list takes the same id as DSlider's frame list, which is how ListOf reaches it here
// too.
const DlgControl kNewSliderControls[] = {
    {IDC_STATIC, DlgKind::Static, "Frame Size:", nullptr, 0},
    {DNewSlider::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DNewSlider::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Frame Time:", nullptr, 0},
    {DNewSlider::kFrameTime, DlgKind::Combo, nullptr, kTimes, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "s", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Direction:", nullptr, 0},
    {DNewSlider::kDirection, DlgKind::Combo, nullptr, kDirections, kDlgBeside},
    {DNewSlider::kDescriptions, DlgKind::Check, "Add image descriptions", nullptr, 0},
    {DNewSlider::kPictures, DlgKind::List, nullptr, nullptr, 0},
    {DNewSlider::kAdd, DlgKind::Button, "Add", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

QListWidget* ListOf(const CDialog& d) { return qobject_cast<QListWidget*>(d.GetDlgItem(DSlider::kFrames)); }

} // namespace

const DlgTemplate kSliderTemplate{350, "Slider", true, kSliderControls};
const DlgTemplate kInsertFramesTemplate{352, "Insert Frames", true, kInsertFramesControls};
const DlgTemplate kNewSliderTemplate{353, "New Slider", true, kNewSliderControls};

void InsertBlankFrames(CKJDoc& doc, CSliderItem& slider, int count)
{
    // The colour alternates with i, counted from this call, so inserting 3 frames gives 0xAFAFAF,
    // 0xC0C0C0, 0xAFAFAF whatever colour the last existing frame had.
    for (int i = 0; i < count; ++i) {
        CGroupItem* frame = slider.AddFrame();
        // A frame that already has a fill keeps its record; only the colour is overwritten.
        if (!frame->m_pFill)
            frame->m_pFill = std::make_unique<CFillStyle>();
        frame->m_pFill->m_crColor = i % 2 == 0 ? 0xAFAFAF : 0xC0C0C0; // RGB 175 and 192
        // release() hands ownership of the text item to the frame through AddChild.
        auto text = std::make_unique<CTextItem>();
        text->SetSiteStyles(&doc.m_styles);
        text->m_strText = CString::Formatted("Frame %d", int(slider.m_frames.size()) + 1).GetString();
        text->m_nX = 20;
        text->m_nY = 240;
        // Layout runs before the width is set, so the fixed 145 replaces any width RecalcLayout
        // computed.
        text->RecalcLayout();
        text->m_nWidth = 145;
        frame->AddChild(text.release());
    }
}

// ---- DSlider

DSlider::DSlider(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kSliderTemplate);
    ListOf(*this)->setMinimumSize(300, 200);
    OnNotify(kFrames, LBN_SELCHANGE, [this] { UpdateButtons(); });
    OnNotify(kInsert, BN_CLICKED, [this] { OnInsert(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
    OnNotify(kMakeFirst, BN_CLICKED, [this] { OnMakeFirst(); });
    OnNotify(kMakeLast, BN_CLICKED, [this] { OnMakeLast(); });
}

BOOL DSlider::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list opens with no row selected: Delete is off, and the move buttons are on whenever
    // there are frames.
    Fill();
    return TRUE;
}

namespace {

// The list shows "1" to "10" seconds and the slideshow waits its interval in seconds: entry
// k stands for k + 1 seconds, so that no choice makes a slideshow that never waits.
void ExchangeSeconds(CDataExchange* pDX, int id, int& seconds)
{
    // Example: 5 seconds selects index 4, and saving index 4 stores 5; a stored 0 or 15 is first
    // clamped to 1 or 10.
    int index = std::clamp(seconds, 1, 10) - 1;
    DDX_CBIndex(pDX, id, index);
    if (pDX->m_bSaveAndValidate)
        seconds = std::clamp(index, 0, 9) + 1;
}

} // namespace

void DSlider::DoDataExchange(CDataExchange* pDX)
{
    // Both settings are exchanged straight into the slider item, with no copy, so m_pItem must be
    // set before the dialog opens.
    ExchangeSeconds(pDX, kFrameTime, m_pItem->m_nInterval);
    DDX_CBIndex(pDX, kDirection, m_pItem->m_nTransition);
}

int DSlider::Selected() const { return ListOf(*this)->currentRow(); }

void DSlider::Fill(int select)
{
    QListWidget* list = ListOf(*this);
    {
        // Blocks the list's signals while it is rebuilt, so clearing and refilling don't run
        // UpdateButtons for each change; it runs once after the block.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const auto& frame : m_pItem->m_frames)
            list->addItem(frame->m_strName.ToQString());
        // An out-of-range select, such as the default -1, leaves no row current.
        if (select >= 0 && select < list->count())
            list->setCurrentRow(select);
    }
    UpdateButtons();
}

void DSlider::UpdateButtons()
{
    const int row = Selected();
    const int count = ListOf(*this)->count();
    // Example with 3 frames and row 0: Delete and Make Last are on, Make First is off. With no row
    // (-1), Delete is off but both move buttons stay on, and their handlers return early.
    EnableDlgItem(kDelete, row >= 0);
    EnableDlgItem(kMakeFirst, count > 0 && row != 0);
    EnableDlgItem(kMakeLast, count > 0 && row != count - 1);
}

void DSlider::OnDelete()
{
    const int row = Selected();
    auto& frames = m_pItem->m_frames;
    // Returns when nothing is selected or the row is beyond the vector.
    if (row < 0 || std::size_t(row) >= frames.size())
        return;
    frames.erase(frames.begin() + row);
    m_pItem->MakeFrameName();
    // Rebuilt with no selection, so Delete is off again until the user picks a row.
    Fill();
}

void DSlider::OnMakeFirst()
{
    const int row = Selected();
    auto& frames = m_pItem->m_frames;
    if (row < 0 || std::size_t(row) >= frames.size())
        return;
    // Moves the selected frame to the front and shifts the ones before it down by one: A B C D
    // with row 2 becomes C A B D, and Fill(0) keeps it selected.
    std::rotate(frames.begin(), frames.begin() + row, frames.begin() + row + 1);
    Fill(0);
}

void DSlider::OnMakeLast()
{
    const int row = Selected();
    auto& frames = m_pItem->m_frames;
    if (row < 0 || std::size_t(row) >= frames.size())
        return;
    // Moves the selected frame to the end: A B C D with row 1 becomes A C D B, then the last row
    // is selected.
    std::rotate(frames.begin() + row, frames.begin() + row + 1, frames.end());
    Fill(int(frames.size()) - 1);
}

void DSlider::OnInsert()
{
    DInsertFrames ask(this);
    const int result = ask.DoModal();
    // Import Image closes DInsertFrames with IDR_IMPORT_IMAGE, so its frame count is not used on
    // this path.
    if (result == IDR_IMPORT_IMAGE) {
        if (!m_pDoc)
            return;
        for (const CString& path : ChooseImageFiles(kPictureFilter)) {
            CImageItem* picture = CreateImageItemFromFile(*m_pDoc, path);
            // Files that CreateImageItemFromFile can't turn into an item are skipped.
            if (picture)
                m_pItem->AddPicture(picture);
        }
    } else if (result == IDOK && m_pDoc)
        InsertBlankFrames(*m_pDoc, *m_pItem, ask.m_nFrames);
    else
        return;
    // Reached only after an import or a blank insertion; Cancel, or either path without a
    // document, returns without rebuilding the list.
    Fill();
}

// ---- DInsertFrames

DInsertFrames::DInsertFrames(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kInsertFramesTemplate);
    // Ends the dialog with the import result instead of IDOK, so OnInsert can tell the two apart.
    OnNotify(IDR_IMPORT_IMAGE, BN_CLICKED, [this] { EndDialog(IDR_IMPORT_IMAGE); });
}

void DInsertFrames::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCount, m_nFrames);
    // 1 to 100 frames per insertion.
    DDV_MinMaxInt(pDX, m_nFrames, 1, 100);
}

// ---- DNewSlider

DNewSlider::DNewSlider(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kNewSliderTemplate);
    OnNotify(kAdd, BN_CLICKED, [this] { OnAdd(); });
}

BOOL DNewSlider::OnInitDialog()
{
    CDialog::OnInitDialog();
    QListWidget* list = ListOf(*this);
    // Paths the opener set beforehand are listed without folder or last extension:
    // "pics/beach.v2.jpg" shows as "beach.v2".
    for (const CString& path : m_paths)
        list->addItem(QFileInfo(path.ToQString()).completeBaseName());
    // OK needs at least one picture; OnAdd applies the same rule after each addition.
    EnableDlgItem(IDOK, !m_paths.empty());
    return TRUE;
}

void DNewSlider::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kWidth, m_nWidth);
    // The frame size is 1 to 15000 px per side.
    DDV_MinMaxInt(pDX, m_nWidth, 1, 15000);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, 15000);
    ExchangeSeconds(pDX, kFrameTime, m_nFrameTime);
    DDX_CBIndex(pDX, kDirection, m_nDirection);
    DDX_Check(pDX, kDescriptions, m_bDescriptions);
}

void DNewSlider::OnAdd()
{
    QListWidget* list = ListOf(*this);
    for (const CString& path : ChooseImageFiles(kPictureFilter)) {
        // Every chosen path is appended, including ones already in the list.
        m_paths.push_back(path);
        list->addItem(QFileInfo(path.ToQString()).completeBaseName());
    }
    EnableDlgItem(IDOK, !m_paths.empty());
}
