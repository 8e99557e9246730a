/*
 * Edits a page's layout, title, PHP flag, overlap order and two master items, and hands
 * background, padding and border editing to other dialogs. Button handlers either open those
 * editors at once, changing the page or document directly, or end the dialog with
 * kPageSetupHeaderFooter or kPageSetupRenameMove for the opener to act on. The master combos carry
 * their CMasterItem pointers as item data; they are filled in OnInitDialog and written back to the
 * page only from OnOK.
 */
#include "dialogs/PageSetup.h"

#include "dialogs/Background.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "model/MasterItem.h"
#include "model/Page.h"

#include <QtWidgets/QComboBox>

namespace {
const DlgControl kPageSetupControls[] = {
    {IDC_STATIC, DlgKind::Static, "Align Content:", nullptr, 0},
    {DPageSetup::kAlign, DlgKind::Combo, nullptr, "Left|Center|Right", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DPageSetup::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Height:", nullptr, 0},
    {DPageSetup::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {DPageSetup::kCenter, DlgKind::Check, "Center in Browser", nullptr, 0},
    {DPageSetup::kStretch, DlgKind::Check, "Stretch to Browser", nullptr, kDlgBeside},
    {DPageSetup::kEnablePhp, DlgKind::Check, "Enable PHP", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Title:", nullptr, 0},
    {DPageSetup::kTitle, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Overlapping:", nullptr, 0},
    {DPageSetup::kOverlapping, DlgKind::Combo, nullptr, "page overlaps header|header overlaps page", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Master Background:", nullptr, 0},
    {DPageSetup::kMasterBackground, DlgKind::Combo, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Master Overlay:", nullptr, 0},
    {DPageSetup::kMasterOverlay, DlgKind::Combo, nullptr, nullptr, kDlgBeside},
    {DPageSetup::kPageBackground, DlgKind::Button, "Page Background", nullptr, 0},
    {DPageSetup::kDefaultBackground, DlgKind::Button, "Default Background", nullptr, kDlgBeside},
    {DPageSetup::kBrowserBackground, DlgKind::Button, "Browser Background", nullptr, kDlgBeside},
    {DPageSetup::kPadding, DlgKind::Button, "Padding", nullptr, 0},
    {DPageSetup::kBorders, DlgKind::Button, "Borders", nullptr, kDlgBeside},
    {DPageSetup::kMargins, DlgKind::Button, "Margins", nullptr, kDlgBeside},
    {DPageSetup::kHeaderFooter, DlgKind::Button, "Header/Footer", nullptr, 0},
    {DPageSetup::kRenameMove, DlgKind::Button, "Rename/Move", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
} // namespace

const DlgTemplate kPageSetupTemplate{161, "Page Setup", true, kPageSetupControls};

DPageSetup::DPageSetup(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kPageSetupTemplate);
    // These end without going through OnOK, so the master choices made so far are not stored to
    // the page.
    OnNotify(kHeaderFooter, BN_CLICKED, [this] { EndDialog(kPageSetupHeaderFooter); });
    OnNotify(kRenameMove, BN_CLICKED, [this] { EndDialog(kPageSetupRenameMove); });
    // The null checks repeat the enabling done in OnInitDialog, so each handler also does nothing
    // without a page or document.
    OnNotify(kPadding, BN_CLICKED, [this] {
        if (m_pPage)
            EditItemPadding(m_pPage, this);
    });
    OnNotify(kBorders, BN_CLICKED, [this] {
        if (m_pPage)
            EditItemBorders(m_pPage);
    });
    OnNotify(kPageBackground, BN_CLICKED, [this] {
        if (!m_pPage)
            return;
        // Edits the page's own fill with the page's width and height; the two site fills below go
        // into the document's members instead.
        EditFill(m_pDoc, &FillOf(*m_pPage), "This Page Background", this, FillTarget::Item(*m_pPage), m_pPage->m_nWidth,
                 m_pPage->m_nHeight);
    });
    OnNotify(kDefaultBackground, BN_CLICKED, [this] {
        if (m_pDoc)
            EditFill(m_pDoc, &m_pDoc->m_allPagesBackground, "All Pages Background", this, FillTarget::Site());
    });
    OnNotify(kBrowserBackground, BN_CLICKED, [this] {
        if (m_pDoc)
            EditFill(m_pDoc, &m_pDoc->m_websiteBackground, "Browser Background", this, FillTarget::Site(), 100, 100,
                     nullptr, true);
    });
}

BOOL DPageSetup::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillMasters(kMasterBackground, m_pPage ? m_pPage->m_nMaster1Id : 0);
    FillMasters(kMasterOverlay, m_pPage ? m_pPage->m_nMaster2Id : 0);
    // "Margins" has no action of its own.
    EnableDlgItem(kPageBackground, m_pPage != nullptr);
    EnableDlgItem(kDefaultBackground, m_pDoc != nullptr);
    EnableDlgItem(kBrowserBackground, m_pDoc != nullptr);
    EnableDlgItem(kMargins, FALSE);
    EnableDlgItem(kPadding, m_pPage != nullptr);
    EnableDlgItem(kBorders, m_pPage != nullptr);
    return TRUE;
}

void DPageSetup::FillMasters(int id, int selectedId)
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    combo->clear();
    combo->addItem(QStringLiteral("<none>"), QVariant::fromValue<void*>(nullptr));
    combo->setCurrentIndex(0);
    if (!m_pDoc)
        return;
    for (const auto& master : m_pDoc->m_masters) {
        combo->addItem(master->m_strName.ToQString(), QVariant::fromValue<void*>(master.get()));
        if (selectedId != 0 && master->m_nSerial == selectedId)
            combo->setCurrentIndex(combo->count() - 1);
    }
}

// Needs m_pPage to be non-null; OnOK calls it only when a page is set.
void DPageSetup::StoreMaster(int id, bool first)
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    auto* master = static_cast<CMasterItem*>(combo->currentData().value<void*>());
    CMasterItem*& pointer = first ? m_pPage->m_pMaster1 : m_pPage->m_pMaster2;
    int& serial = first ? m_pPage->m_nMaster1Id : m_pPage->m_nMaster2Id;
    pointer = master;
    serial = master ? master->m_nSerial : 0;
}

void DPageSetup::DoDataExchange(CDataExchange* pDX)
{
    // m_nAlign indexes Left, Center and Right; m_nOverlap 0 means the page overlaps the header and
    // 1 the reverse.
    DDX_CBIndex(pDX, kAlign, m_nAlign);
    DDX_Text(pDX, kWidth, m_nWidth);
    // Width and height accept 1..5000 px; a value outside that range makes UpdateData(TRUE) fail
    // in OnOK, which keeps the dialog open.
    DDV_MinMaxInt(pDX, m_nWidth, 1, 5000);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, 5000);
    DDX_Check(pDX, kCenter, m_bCenter);
    DDX_Check(pDX, kStretch, m_bStretch);
    DDX_Check(pDX, kEnablePhp, m_bPhp);
    DDX_TextW(pDX, kTitle, m_title);
    DDX_CBIndex(pDX, kOverlapping, m_nOverlap);
}

void DPageSetup::OnOK()
{
    // The masters are stored only when every value was accepted.
    if (!UpdateData(TRUE))
        return;
    if (m_pPage) {
        StoreMaster(kMasterBackground, true);
        StoreMaster(kMasterOverlay, false);
    }
    // Closes with IDOK directly, since UpdateData has already stored the fields.
    EndDialog(IDOK);
}
