/*
 * Checks and edits the names of site objects. CheckSiteName tests a proposed file name for
 * forbidden characters, non-ASCII bytes, a "#" or a leading dot, and for a case-insensitive clash
 * with siblings of the same kind in the target folder. IsFolderWithin walks parent links to stop a
 * folder from moving into itself. DPageName lists the site's folders, keeps the extension label in
 * step with the PHP box, and at OK normalises the name, runs both checks and only then records the
 * chosen folder. DRename exchanges an item's name, anchor, tooltip and display settings and lets
 * the document reject the name.
 */
#include "dialogs/PageNameDialog.h"

#include "document/KJDoc.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/Clipboard.h"
#include "model/Folder.h"
#include "model/Item.h"
#include "model/Page.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <cstring>

namespace {
const DlgControl kPageNameControls[] = {
    {IDC_STATIC, DlgKind::Static, "Folder:", nullptr, 0},
    {DPageName::kFolder, DlgKind::Combo, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Name:", nullptr, 0},
    {DPageName::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DPageName::kExtension, DlgKind::Static, ".html", nullptr, kDlgBeside},
    {DPageName::kEnablePhp, DlgKind::Check, "Enable PHP", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "To improve search engine ranking the name should match the expected search phrase.",
     nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kRenameControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item name (ID):", nullptr, 0},
    {DRename::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Anchor (#):", nullptr, 0},
    {DRename::kAnchor, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Tooltip:", nullptr, 0},
    {DRename::kTooltip, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Cursor:", nullptr, 0},
    {DRename::kCursor, DlgKind::Combo, nullptr, "|arrow|crosshair|hand|move|text|wait|help", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Display:", nullptr, 0},
    {DRename::kDisplay, DlgKind::Combo, nullptr, "|none", kDlgBeside},
    {DRename::kHidden, DlgKind::Check, "Hidden Item", nullptr, 0},
    {DRename::kDeclareVariable, DlgKind::Check, "Declare Variable in JavaScript", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

bool SameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }
} // namespace

const DlgTemplate kPageNameTemplate{207, "Folder", true, kPageNameControls};
const DlgTemplate kRenameTemplate{244, "Rename", true, kRenameControls};

bool IsFolderWithin(const CFolder* folder, const CFolder* candidate)
{
    int depth = 0;
    // Walks from folder up through m_pParent, so a null folder (the site root) lies within
    // nothing; the walk stops after 256 steps and answers false.
    for (const CSiteObject* f = folder; f && depth < 256; f = f->m_pParent, ++depth)
        if (f == candidate)
            return true;
    return false;
}

CString CheckSiteName(const CKJDoc& doc, const CString& name, const CFolder* folder, const CSiteObject* self,
                      SiteNameKind kind)
{
    if (name.IsEmpty())
        return UiTranslate("Enter the name of the file.");
    static const char kForbidden[] = "/\\:<>|?*&%\"";
    for (int i = 0; i < name.GetLength(); ++i) {
        const char c = name[i];
        // The c test is needed because strchr also finds the terminating NUL of kForbidden, so
        // without it a zero byte would match.
        if (c && std::strchr(kForbidden, c))
            return UiTranslate("The name can not contain the following characters") + " / \\ : < > | ? * \" & % |";
    }
    for (int i = 0; i < name.GetLength(); ++i)
        if ((unsigned char)name[i] >= 128)
            return UiTranslate("The name can not contain diacritics.");
    // A "#" would cut the address short; a leading dot hides the file or walks upwards.
    if (name.Find('#') >= 0)
        return UiTranslate("The name can not contain the following characters") + " #";
    // name[0] exists here because an empty name returned earlier.
    if (name[0] == '.')
        return UiTranslate("The name can not start with a dot.");
    // A name that differs only in case is the same file on many servers.
    auto clash = [&](const CString& other) { return SameName(other, name); };
    // Only objects of the same kind in the same folder are compared, and self is skipped, so
    // renaming an object to its own name or to a case variant of it passes.
    bool taken = false;
    switch (kind) {
    case SiteNameKind::Page:
        for (const auto& p : doc.m_pages)
            taken = taken || (p.get() != self && p->GetFolder() == folder && clash(p->m_strBaseName));
        break;
    case SiteNameKind::Folder:
        for (const auto& f : doc.m_folders)
            taken = taken || (f.get() != self && f->GetParentFolder() == folder && clash(f->m_strBaseName));
        break;
    case SiteNameKind::File: {
        // A file clashes only when both base name and extension match, using self's extension;
        // with no self the extension is empty, so only files without an extension can clash.
        const CString ext = self ? self->m_strExtension : CString();
        for (const auto& f : doc.m_fileRecords)
            taken = taken
                || (f.get() != self && f->m_pParent == folder && clash(f->m_strBaseName)
                    && SameName(f->m_strExtension, ext));
        break;
    }
    }
    if (taken)
        return UiTranslateWithName("The file name %s already existis in folder.", name);
    return CString();
}

// ---- DPageName

DPageName::DPageName(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kPageNameTemplate);
    OnNotify(kEnablePhp, BN_CLICKED, [this] { OnEnablePhp(); });
}

BOOL DPageName::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        setWindowTitle(m_strCaption.ToQString());
    // A negative m_bEnablePhp greys the box out; the exchange then leaves both the flag and
    // m_strExtension as the opener set them.
    if (m_bEnablePhp < 0)
        EnableDlgItem(kEnablePhp, FALSE);
    auto* list = qobject_cast<QComboBox*>(GetDlgItem(kFolder));
    list->clear();
    // Entry 0 is the site root, carried as a null folder pointer, which is what SelectedFolder
    // returns for it.
    list->addItem(QStringLiteral("/"), QVariant::fromValue<void*>(nullptr));
    int selected = 0;
    if (m_pDoc) {
        for (const auto& folder : m_pDoc->m_folders) {
            const CString path = GetFolderPath(folder.get()) + folder->GetFileName();
            list->addItem(path.ToQString(), QVariant::fromValue<void*>(folder.get()));
            // selected stays 0, the root, when m_pFolder is null or is not among
            // m_pDoc->m_folders.
            if (folder.get() == m_pFolder)
                selected = list->count() - 1;
        }
    }
    list->setCurrentIndex(selected);
    return TRUE;
}

void DPageName::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kName, m_strName);
    // The box is exchanged through a 0/1 copy so a negative flag shows unticked and is never
    // overwritten; -1 stays -1 after OK.
    int php = m_bEnablePhp > 0 ? 1 : 0;
    DDX_Check(pDX, kEnablePhp, php);
    if (m_bEnablePhp >= 0)
        m_bEnablePhp = php;
    // a page is written as .php exactly when the box is ticked: show what it will get
    if (m_bEnablePhp >= 0)
        m_strExtension = m_bEnablePhp ? ".php" : ".html";
    SetDlgItemText(kExtension, m_strExtension);
}

void DPageName::OnEnablePhp()
{
    if (m_bEnablePhp < 0)
        return;
    // Updates the flag and label on each click, so the shown extension follows the box before OK.
    m_bEnablePhp = IsDlgButtonChecked(kEnablePhp) ? 1 : 0;
    m_strExtension = m_bEnablePhp ? ".php" : ".html";
    SetDlgItemText(kExtension, m_strExtension);
}

CFolder* DPageName::SelectedFolder() const
{
    auto* list = qobject_cast<QComboBox*>(GetDlgItem(kFolder));
    return list->currentIndex() < 0 ? nullptr : static_cast<CFolder*>(list->currentData().value<void*>());
}

void DPageName::OnOK()
{
    QWidget* edit = GetDlgItem(kName);
    CString name = GetDlgItemText(kName);
    auto refuse = [&](const CString& message) {
        AfxMessageBox(message, MB_ICONSTOP);
        GotoDlgCtrl(edit);
    };
    // Checked here as well as in CheckSiteName, which runs only when m_pDoc is set.
    if (name.IsEmpty())
        return refuse(UiTranslate("Enter the name of the file."));
    name.Replace(' ', '_');
    // The replaced name is written back so the exchange stores it: "my page" becomes "my_page" in
    // m_strName.
    SetDlgItemText(kName, name);
    CFolder* folder = SelectedFolder();
    // Only for a folder being renamed: refused when the chosen parent is that folder or lies
    // inside it, such as one of its own subfolders.
    if (m_nKind == SiteNameKind::Folder && m_pObject && IsFolderWithin(folder, static_cast<CFolder*>(m_pObject)))
        return refuse(UiTranslate("A folder can not be moved into itself or into one of its folders."));
    if (m_pDoc) {
        const CString message = CheckSiteName(*m_pDoc, name, folder, m_pObject, m_nKind);
        if (!message.IsEmpty())
            return refuse(message);
    }
    // Set only once every check has passed; a refused OK leaves it untouched and keeps the dialog
    // open with focus on the name field.
    m_pChosenFolder = folder;
    CDialog::OnOK();
}

// ---- DRename

DRename::DRename(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kRenameTemplate); }

void DRename::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kName, m_strName);
    DDX_Text(pDX, kAnchor, m_strAnchor);
    if (m_pItem)
        DDX_TextW(pDX, kTooltip, m_pItem->m_strTitle);
    DDX_CBIndex(pDX, kCursor, m_nCursor);
    DDX_CBIndex(pDX, kDisplay, m_nDisplay);
    DDX_Check(pDX, kHidden, m_bHidden);
    DDX_Check(pDX, kDeclareVariable, m_bDeclareVariable);
}

void DRename::OnOK()
{
    const CString name = GetDlgItemText(kName);
    // An empty name or a missing document skips the check; a true result from CheckItemName keeps
    // the dialog open.
    if (!name.IsEmpty() && m_pDoc && m_pDoc->CheckItemName(name, m_pItem, m_pPage))
        return;
    CDialog::OnOK();
}
