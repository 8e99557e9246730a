/*
 * Builds the two font dialogs from control tables and fills their face, web font and size lists
 * from a resource file that is read once. DFont exchanges straight into its own public members.
 * DFontStyle edits a copy of a CTextStyle and writes it back to the original only when OK's
 * exchange succeeds. Both constructors fill the lists before the dialog opens, so the exchange in
 * OnInitDialog finds the entries already in place.
 */
#include "dialogs/FontDialogs.h"
#include "dialogs/ItemExchange.h"

#include "controls/ColorControl.h"
#include "dialogs/DialogTables.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "model/TextStyle.h"

#include <QtCore/QFile>
#include <QtWidgets/QComboBox>

namespace {
// Bold and Italic each end in an empty third entry, at index 2.
const DlgControl kFontControls[] = {
    {IDC_STATIC, DlgKind::Static, "Face Name:", nullptr, 0},
    {DFont::kFace, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Google Font*:", nullptr, 0},
    {DFont::kWebFont, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},
    {DFont::kBrowseWebFonts, DlgKind::Button, "...", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Font Size:", nullptr, 0},
    {DFont::kSize, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Bold:", nullptr, 0},
    {DFont::kBold, DlgKind::Combo, nullptr, "normal|bold|", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Italic:", nullptr, 0},
    {DFont::kItalic, DlgKind::Combo, nullptr, "normal|italic|", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Underline:", nullptr, 0},
    {DFont::kUnderline, DlgKind::Combo, nullptr, "none|underlined|strike-through", kDlgBeside},
    {DFont::kColor, DlgKind::Color, "Font Color", nullptr, kDlgNoColor},
    {IDC_STATIC, DlgKind::Static, "*Google fonts visible in browser only", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Line height index 0 is "<default>". Index 1 is 110%, and each step adds 10% up to index 20,
// which is 300%.
const DlgControl kFontStyleControls[] = {
    {IDC_STATIC, DlgKind::Static, "Face Name:", nullptr, 0},
    {DFontStyle::kFace, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Google Font*:", nullptr, 0},
    {DFontStyle::kWebFont, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},
    {DFontStyle::kBrowseWebFonts, DlgKind::Button, "...", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Font Size:", nullptr, 0},
    {DFontStyle::kSize, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pt", nullptr, kDlgBeside},
    {DFontStyle::kBold, DlgKind::Check, "Bold", nullptr, 0},
    {DFontStyle::kItalic, DlgKind::Check, "Italic", nullptr, kDlgBeside},
    {DFontStyle::kTextColor, DlgKind::Color, "Font Color", nullptr, kDlgNoColor},
    {DFontStyle::kBackColor, DlgKind::Color, "Background Color", nullptr, kDlgNoColor},
    {DFontStyle::kLineColor, DlgKind::Color, "Line Color", nullptr, kDlgNoColor},
    {DFontStyle::kLineWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Space Before:", nullptr, 0},
    {DFontStyle::kSpaceBefore, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Space After:", nullptr, 0},
    {DFontStyle::kSpaceAfter, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Line Height:", nullptr, 0},
    {DFontStyle::kLineHeight, DlgKind::Combo, nullptr,
     "<default>|110%|120%|130%|140%|150%|160%|170%|180%|190%|200%|210%|220%|230%|240%|250%|260%|270%|280%|290%|300%",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "*Google fonts visible in browser only", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Does nothing when the id is not a combo. The ending index of -1 leaves no entry picked until the
// exchange sets the text.
void AddEntries(CDialog& dlg, int id, const std::vector<CString>& entries)
{
    auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(id));
    if (!combo)
        return;
    for (const CString& e : entries)
        combo->addItem(e.ToQString());
    combo->setCurrentIndex(-1);
}

// The lists and the "..." button both font dialogs share.
void SetUpFontLists(CDialog& dlg, int sizeList)
{
    // DFont's ids are used for both dialogs, so this relies on DFontStyle giving kFace, kWebFont
    // and kBrowseWebFonts the same values. A sizeList of 0 skips the size list; DFontStyle passes
    // 0 because its size is a plain edit.
    const FontLists& lists = GetFontLists();
    AddEntries(dlg, DFont::kFace, lists.faces);
    AddEntries(dlg, DFont::kWebFont, lists.webFonts);
    if (sizeList)
        AddEntries(dlg, sizeList, lists.sizes);
    // The "..." button opens kWebFontCatalogue through ShellOpen.
    dlg.OnNotify(DFont::kBrowseWebFonts, BN_CLICKED, [] { ShellOpen(kWebFontCatalogue); });
}

// A number shown only when above 0; an empty field stores 0.
void DDX_PositiveOrBlank(CDataExchange* pDX, int id, int& value)
{
    // When loading, 0 or a negative value shows as blank; for example, -3 is shown empty. When
    // saving, the exchange writes into value itself.
    int shown = value > 0 ? value : 0;
    DDX_TextBlankZero(pDX, id, pDX->m_bSaveAndValidate ? value : shown);
}
} // namespace

const DlgTemplate kFontTemplate{312, "Font", true, kFontControls};
const DlgTemplate kFontStyleTemplate{133, "Font Style", true, kFontStyleControls};
const char* const kWebFontCatalogue = "https://fonts.google.com/";

const FontLists& GetFontLists()
{
    // The function-local static is built on the first call only. If the resource cannot be opened,
    // the lists stay empty and no error is reported.
    static const FontLists lists = [] {
        FontLists l;
        QFile file(QStringLiteral(":/dialogs/fontlists.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return l;
        std::vector<CString>* section = nullptr;
        // Lines are trimmed, and blank or '#' lines are skipped. The three headers switch the
        // target list, lines before any header are dropped, and any other bracketed line is added
        // as an entry.
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            if (line == "[faces]")
                section = &l.faces;
            else if (line == "[sizes]")
                section = &l.sizes;
            else if (line == "[webfonts]")
                section = &l.webFonts;
            else if (section)
                section->push_back(CString(line.constData()));
        }
        return l;
    }();
    return lists;
}

// ---- DFont

DFont::DFont(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kFontTemplate);
    // kSize is passed, so the font sizes fill DFont's size combo.
    SetUpFontLists(*this, kSize);
}

BOOL DFont::OnInitDialog()
{
    CDialog::OnInitDialog();
    // For example, the caption "Heading" gives "Font : Heading", with "Font" translated.
    if (!m_strCaption.IsEmpty())
        setWindowTitle((UiTranslate("Font") + " : " + m_strCaption).ToQString());
    // text drawn into a picture shows no font the browser loads
    if (m_bPictureText)
        for (int id : {kWebFont, kBrowseWebFonts})
            EnableDlgItem(id, FALSE);
    return TRUE;
}

void DFont::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBStringExact(pDX, kFace, m_strFace);
    DDX_CBStringExact(pDX, kWebFont, m_strWebFont);
    DDX_PositiveOrBlank(pDX, kSize, m_nSize);
    // Validates the size right after it is read back.
    DDV_FontSize(pDX, m_nSize);
    DDX_CBIndex(pDX, kBold, m_nBold);
    DDX_CBIndex(pDX, kItalic, m_nItalic);
    DDX_CBIndex(pDX, kUnderline, m_nUnderline);
    // The color is exchanged with the color control through DdxUserData.
    DdxUserData(pDX, kColor, m_crColor);
}

// ---- DFontStyle

DFontStyle::DFontStyle(CTextStyle* style, QWidget* parent) : CDialog(parent), m_pStyle(style), m_edit(*style)
{
    BuildDialog(*this, kFontStyleTemplate);
    SetUpFontLists(*this, 0);
    // the swatch's caption before it names the swatch: the width is named here
    GetDlgItem(kLineWidth)->setAccessibleName(UiTranslate("Line Width").ToQString());
}

BOOL DFontStyle::OnInitDialog()
{
    // The opener's caption first, so that the translation finds it.
    if (!m_strCaption.IsEmpty())
        setWindowTitle(m_strCaption.ToQString());
    // The base OnInitDialog then runs the exchange and returns its result.
    return CDialog::OnInitDialog();
}

void DFontStyle::OnOK()
{
    // The style changes only when every value was accepted.
    if (!UpdateData(TRUE))
        return;
    *m_pStyle = m_edit;
    // EndDialog is called directly, because the exchange has already run.
    EndDialog(IDOK);
}

void DFontStyle::DoDataExchange(CDataExchange* pDX)
{
    // Every exchange targets m_edit, the copy made in the constructor, never *m_pStyle.
    CTextStyle& s = m_edit;
    DDX_CBStringExact(pDX, kFace, s.m_strFamily);
    DDX_CBStringExact(pDX, kWebFont, s.m_strWebFont);
    DDX_PositiveOrBlank(pDX, kSize, s.m_nSize);
    DDV_FontSize(pDX, s.m_nSize);
    // The check boxes store into the int fields m_nBold and m_nItalic.
    DDX_Check(pDX, kBold, s.m_nBold);
    DDX_Check(pDX, kItalic, s.m_nItalic);
    DdxUserData(pDX, kTextColor, s.m_crText);
    DdxUserData(pDX, kBackColor, s.m_crBack);
    DdxUserData(pDX, kLineColor, s.m_crBorder);
    // The line width shows blank when it is not above 0. The two spacings use plain DDX_Text, and
    // each value passes DDV_Distance.
    DDX_PositiveOrBlank(pDX, kLineWidth, s.m_nBorderWidth);
    DDV_Distance(pDX, s.m_nBorderWidth);
    DDX_Text(pDX, kSpaceBefore, s.m_nMarginTop);
    DDV_Distance(pDX, s.m_nMarginTop);
    DDX_Text(pDX, kSpaceAfter, s.m_nMarginBottom);
    DDV_Distance(pDX, s.m_nMarginBottom);
    // The combo index is stored as is, so index 0 means "<default>".
    DDX_CBIndex(pDX, kLineHeight, s.m_nLineHeight);
}
