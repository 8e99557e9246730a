/*
 * Runs the rich-text editor of a paragraph item: a QTextEdit built into the dialog's control
 * table, with a command toolbar set as the layout's menu bar. OnInitDialog loads the item's font
 * and text into the editor's document. Toolbar commands change the character formats through
 * MergeFormat and the block formats through mergeBlockFormat, and OnOK writes the document back
 * with ReadRichEdit. The side buttons and new links write into the item at once, so
 * EditParagraphText wraps the whole dialog in an edit scope and cancels it unless the result is
 * IDOK. Sizes move between twips, tenths of a point and pixels at 15 twips a pixel.
 */
#include "dialogs/EditText.h"

#include "controls/ColorControl.h"
#include "controls/DialogToolBar.h"
#include "dialogs/DialogTables.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/InsertCharacter.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/TextToolPictures.h"
#include "document/EditScope.h"
#include "framework/core/Colors.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/FillStyle.h"
#include "model/items/ParagraphItem.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QClipboard>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QTextEdit>

namespace {
// One row per control: id, kind, caption, list entries and layout flags. The Line Height list's
// index is what m_nLineHeight keeps: 0 is the default, and index n stands for 100 + 10n percent,
// so index 2 is 120%.
const DlgControl kEditTextControls[] = {
    {DEditText::kText, DlgKind::Custom, nullptr, nullptr, 0},
    {DEditText::kFont, DlgKind::Button, "Font", nullptr, 0},
    {DEditText::kBackground, DlgKind::Button, "Background", nullptr, kDlgBeside},
    {DEditText::kBorders, DlgKind::Button, "Borders", nullptr, kDlgBeside},
    {DEditText::kPadding, DlgKind::Button, "Padding", nullptr, kDlgBeside},
    {DEditText::kMargins, DlgKind::Button, "Margins", nullptr, kDlgBeside},
    {DEditText::kAllowTags, DlgKind::Check, "Allow Tags < >", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Line Height:", nullptr, 0},
    {DEditText::kLineHeight, DlgKind::Combo, nullptr,
     "<default>|110%|120%|130%|140%|150%|160%|170%|180%|190%|200%|210%|220%|230%|240%|250%|260%|270%|280%|290%|300%",
     kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Toolbar buttons in display order, each with its command id, tooltip and label; the rows of id 0
// carry no command. SetUpCommands gives each id its handlers.
const DlgToolButton kEditTextButtons[] = {
    {ID_EDIT_CUT_TEXT, "Cut", "\xE2\x9C\x82"},
    {ID_EDIT_COPY_TEXT, "Copy", "Cp"},
    {ID_EDIT_PASTE_PLAIN, "Paste Unformatted", "P"},
    {ID_EDIT_PASTE_RICH, "Paste Formatted", "P+"},
    {ID_EDIT_UNDO_TEXT, "Undo", "\xE2\x86\xB6"},
    {0, nullptr, nullptr},
    {ID_TEXT_ALIGN_LEFT, "Align Left", "\xE2\x87\xA4"},
    {ID_TEXT_ALIGN_CENTER, "Align Center", "\xE2\x86\x94"},
    {ID_TEXT_ALIGN_RIGHT, "Align Right", "\xE2\x87\xA5"},
    {ID_TEXT_ALIGN_JUSTIFY, "Align Justify", "\xE2\x98\xB0"},
    {0, nullptr, nullptr},
    {ID_TEXT_BOLD, "Bold", "B"},
    {ID_TEXT_ITALIC, "Italic", "I"},
    {ID_TEXT_UNDERLINE, "Underline", "U"},
    {ID_TEXT_STRIKEOUT, "Strikeout", "S"},
    {ID_TEXT_TELETYPE, "Teletype", "TT"},
    {ID_TEXT_COLOR, "Text Color", "\xE2\x96\x89"},
    {0, nullptr, nullptr},
    {ID_TEXT_PLAIN, "Remove All Formatting", "\xE2\x8C\xAB"},
    {0, nullptr, nullptr},
    {ID_TEXT_SMALLER, "Smaller Font", "A-"},
    {ID_TEXT_LARGER, "Larger Font", "A+"},
    {0, nullptr, nullptr},
    {ID_TEXT_SIZE_7, "Font Size", "7.5"},
    {ID_TEXT_SIZE_9, "Font Size", "9"},
    {ID_TEXT_SIZE_12, "Font Size", "12"},
    {ID_TEXT_SIZE_13, "Font Size", "13.5"},
    {ID_TEXT_SIZE_18, "Font Size", "18"},
    {ID_TEXT_SIZE_24, "Font Size", "24"},
    {ID_TEXT_SIZE_36, "Font Size", "36"},
    {0, nullptr, nullptr},
    {ID_TEXT_LINK, "Link", "@"},
    {ID_TEXT_SPECIAL_CHAR, "Special Character", "\xCE\xA9"},
    {ID_TEXT_BULLET, "Bullet", "\xE2\x97\x8F"},
};

// A fixed-size toolbar command, its height in twips (20 to a point, so 150 is 7.5pt) and the
// tooltip suffix added after the translated "Font Size".
struct FixedSize {
    UINT id;
    int twips;
    const char* text;
};
constexpr FixedSize kFixedSizes[] = {
    {ID_TEXT_SIZE_7, 150, " 7.5pt"},   {ID_TEXT_SIZE_9, 180, " 9pt"},   {ID_TEXT_SIZE_12, 240, " 12pt"},
    {ID_TEXT_SIZE_13, 270, " 13.5pt"}, {ID_TEXT_SIZE_18, 360, " 18pt"}, {ID_TEXT_SIZE_24, 480, " 24pt"},
    {ID_TEXT_SIZE_36, 720, " 36pt"},
};

// Twips to the pixel size the text bridge keeps (15 twips a pixel).
int PixelsOfTwips(int twips) { return std::max(1, (twips + 7) / 15); }

// Computes a*b/c in 64 bits and rounds half away from zero: MulDiv(16, 30, 4) is (480 + 2) / 4 =
// 120, and MulDiv(-16, 30, 4) is (-480 - 2) / 4 = -120. c must not be 0.
int MulDiv(int a, int b, int c)
{
    const long long p = (long long)a * b;
    return int(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// Tenths of a point of a selection (twips / 2), or of the item's font when mixed.
int Tenths(int twips, int fontHeight) { return twips != 0 ? twips / 2 : MulDiv(-fontHeight, 30, 4); }

// Returns the format's first family, or an empty string when it names none; Teletype compares the
// first seven characters of this with "Courier".
CString FaceOf(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? CString() : CString::FromQString(families.front());
}
} // namespace

const DlgTemplate kEditTextTemplate{132, "Edit Text", true, kEditTextControls};

// Steps up to the first listed size, in tenths of a point, that is above the current one and
// returns twice that in twips. Twips 240 is 120 tenths, so the result is 2 * 135 = 270. Twips 0
// with fontHeight -16 gives MulDiv(16, 30, 4) = 120 tenths and the same result. From 360 tenths
// upward the loop finds no step and 180 is returned.
int LargerFontTwips(int twips, int fontHeight)
{
    const int c = Tenths(twips, fontHeight);
    for (int step : {90, 120, 135, 180, 240, 360})
        if (step > c)
            return 2 * step;
    return 2 * 90;
}

// Steps down to the first size below the current one, searching from 240 tenths downwards: twips
// 240 (120 tenths) gives 2 * 90 = 180, and twips 600 (300 tenths) gives 2 * 240 = 480.
int SmallerFontTwips(int twips, int fontHeight)
{
    const int c = Tenths(twips, fontHeight);
    for (int step : {240, 180, 135, 120, 90, 75})
        if (step < c)
            return 2 * step;
    return 2 * 90;
}

DEditText::DEditText(QWidget* parent) : CDialog(parent)
{
    // BuildDialog calls this lambda for the custom kText row, and the lambda creates m_pEdit.
    // Everything after this call dereferences m_pEdit, so the editor must exist once BuildDialog
    // returns.
    BuildDialog(*this, kEditTextTemplate, [this](CDialog&, const DlgControl&) {
        m_pEdit = new QTextEdit(this);
        m_pEdit->setAcceptRichText(true);
        m_pEdit->setMinimumSize(800, 260); // room for the whole toolbar
        return m_pEdit;
    });
    m_pToolBar = new CDialogToolBar(this, kEditTextButtons, TextToolPicture);
    // The seven fixed sizes share the tooltip "Font Size", so each gets its size appended to tell
    // them apart.
    for (const FixedSize& s : kFixedSizes)
        m_pToolBar->SetToolTip(s.id, UiTranslate("Font Size") + s.text);
    layout()->setMenuBar(m_pToolBar);
    SetUpCommands();
    // Button states follow the editor as it changes, not a timer.
    auto update = [this] { m_pToolBar->UpdateStates(); };
    tessel::GuardedConnect(m_pEdit, &QTextEdit::cursorPositionChanged, this, update);
    tessel::GuardedConnect(m_pEdit, &QTextEdit::selectionChanged, this, update);
    tessel::GuardedConnect(m_pEdit, &QTextEdit::currentCharFormatChanged, this, update);
    tessel::GuardedConnect(m_pEdit, &QTextEdit::undoAvailable, this, update);
    // Each content change passes the insertion position and count to LimitText, which cuts away
    // text past kEditTextLimit.
    tessel::GuardedConnect(m_pEdit->document(), &QTextDocument::contentsChange, this,
                           [this](int position, int, int added) { LimitText(position, added); });
    OnNotify(kLineHeight, CBN_SELCHANGE, [this] { OnLineHeight(); });
    OnNotify(kFont, BN_CLICKED, [this] { OnFont(); });
    // Background edits the colour of the item's fill in place; an item without a fill ignores the
    // click.
    OnNotify(kBackground, BN_CLICKED, [this] {
        if (m_pItem && m_pItem->m_pFill)
            ChooseColorDlg(m_pItem->m_pFill->m_crColor, "Background Color", TRUE);
    });
    OnNotify(kBorders, BN_CLICKED, [this] { EditItemBorders(m_pItem); });
    OnNotify(kPadding, BN_CLICKED, [this] { OnPadding(); });
    OnNotify(kMargins, BN_CLICKED, [] {}); // "Margins" has no action
}

BOOL DEditText::OnInitDialog()
{
    // The base call comes first. The item's font is set on the document before the text is loaded,
    // and the undo stacks are cleared so that Undo cannot take back the loading. With no item the
    // editor opens empty.
    CDialog::OnInitDialog();
    if (m_pItem) {
        QTextDocument* doc = m_pEdit->document();
        SetRichEditFont(*m_pItem, doc);
        LoadRichEdit(*m_pItem, doc, false);
        QPalette p = m_pEdit->palette();
        p.setColor(QPalette::Base, tessel::ColorRefToQColor(m_pItem->m_crEditorBack));
        m_pEdit->setPalette(p);
        m_pEdit->document()->clearUndoRedoStacks();
    }
    m_pToolBar->UpdateStates();
    return TRUE;
}

void DEditText::DoDataExchange(CDataExchange* pDX)
{
    // Without an item neither control is exchanged. The line height stores the combo index, not a
    // percentage.
    if (!m_pItem)
        return;
    DDX_Check(pDX, kAllowTags, m_pItem->m_bRawText);
    DDX_CBIndex(pDX, kLineHeight, m_pItem->m_nLineHeight);
}

void DEditText::OnOK()
{
    // The document is read into the item before the base OnOK. Align also calls this, so an
    // alignment button closes the dialog with OK.
    if (m_pItem)
        ReadRichEdit(*m_pItem, m_pEdit->document());
    CDialog::OnOK();
}

void DEditText::SetUpCommands()
{
    // Wires each toolbar id to its command and, for some, to an update handler through which the
    // toolbar's UpdateStates sets the enabled and checked states.
    OnCommand(ID_EDIT_CUT_TEXT, [this] { m_pEdit->cut(); });
    OnCommand(ID_EDIT_COPY_TEXT, [this] { m_pEdit->copy(); });
    // Paste Unformatted inserts only the clipboard's text. Paste Formatted uses the editor's own
    // paste, which takes rich text because setAcceptRichText is on.
    OnCommand(ID_EDIT_PASTE_PLAIN, [this] { m_pEdit->insertPlainText(QApplication::clipboard()->text()); });
    OnCommand(ID_EDIT_PASTE_RICH, [this] { m_pEdit->paste(); });
    OnCommand(ID_EDIT_UNDO_TEXT, [this] { m_pEdit->undo(); });
    auto hasSelection = [this](CCmdUI* ui) { ui->Enable(m_pEdit->textCursor().hasSelection()); };
    OnUpdateCommand(ID_EDIT_CUT_TEXT, hasSelection);
    OnUpdateCommand(ID_EDIT_COPY_TEXT, hasSelection);
    auto canPaste = [this](CCmdUI* ui) { ui->Enable(m_pEdit->canPaste()); };
    OnUpdateCommand(ID_EDIT_PASTE_PLAIN, canPaste);
    OnUpdateCommand(ID_EDIT_PASTE_RICH, canPaste);
    OnUpdateCommand(ID_EDIT_UNDO_TEXT, [this](CCmdUI* ui) { ui->Enable(m_pEdit->document()->isUndoAvailable()); });

    // The alignment codes kept in m_nTextAlign are not in button order: left 0, right 1, center 2,
    // justify 3. The check state comes from the item, not from the editor.
    const std::pair<UINT, int> aligns[] = {
        {ID_TEXT_ALIGN_LEFT, 0}, {ID_TEXT_ALIGN_CENTER, 2}, {ID_TEXT_ALIGN_RIGHT, 1}, {ID_TEXT_ALIGN_JUSTIFY, 3}};
    for (const auto& [id, value] : aligns) {
        const int alignment = value;
        OnUpdateCommand(id,
                        [this, alignment](CCmdUI* ui) { ui->SetCheck(m_pItem && m_pItem->m_nTextAlign == alignment); });
        // Justify gets its own handler below, which shows a notice before aligning.
        if (id != ID_TEXT_ALIGN_JUSTIFY)
            OnCommand(id, [this, alignment] { Align(alignment); });
    }
    OnCommand(ID_TEXT_ALIGN_JUSTIFY, [this] {
        ShowMessageBox("This options is visible in browser only.", "", MB_OK);
        Align(3);
    });

    OnCommand(ID_TEXT_BOLD, [this] {
        // The toggle reads the format at the cursor: a cursor on bold text makes the selection
        // normal weight, and any lighter weight makes it bold.
        const bool bold = m_pEdit->textCursor().charFormat().fontWeight() >= QFont::Bold;
        MergeFormat([bold](QTextCharFormat& f) { f.setFontWeight(bold ? QFont::Normal : QFont::Bold); });
    });
    OnCommand(ID_TEXT_ITALIC, [this] {
        const bool italic = m_pEdit->textCursor().charFormat().fontItalic();
        MergeFormat([italic](QTextCharFormat& f) { f.setFontItalic(!italic); });
    });
    OnCommand(ID_TEXT_UNDERLINE, [this] {
        const bool on = m_pEdit->textCursor().charFormat().fontUnderline();
        // Underline and strikeout exclude each other, so toggling either one also clears the
        // other.
        MergeFormat([on](QTextCharFormat& f) {
            f.setFontUnderline(!on);
            f.setFontStrikeOut(false);
        });
    });
    OnCommand(ID_TEXT_STRIKEOUT, [this] {
        const bool on = m_pEdit->textCursor().charFormat().fontStrikeOut();
        MergeFormat([on](QTextCharFormat& f) {
            f.setFontStrikeOut(!on);
            f.setFontUnderline(false);
        });
    });
    // The item's own setting (bold, italic, decoration) leaves nothing to toggle.
    OnUpdateCommand(ID_TEXT_BOLD, [this](CCmdUI* ui) {
        ui->Enable(!m_pItem || m_pItem->m_nBold == 2);
        ui->SetCheck(m_pEdit->textCursor().charFormat().fontWeight() >= QFont::Bold);
    });
    OnUpdateCommand(ID_TEXT_ITALIC, [this](CCmdUI* ui) {
        ui->Enable(!m_pItem || m_pItem->m_nItalic == 2);
        ui->SetCheck(m_pEdit->textCursor().charFormat().fontItalic());
    });
    OnUpdateCommand(ID_TEXT_UNDERLINE, [this](CCmdUI* ui) {
        ui->Enable(!m_pItem || m_pItem->m_nDecoration == 0);
        ui->SetCheck(m_pEdit->textCursor().charFormat().fontUnderline());
    });
    OnUpdateCommand(ID_TEXT_STRIKEOUT, [this](CCmdUI* ui) {
        ui->Enable(!m_pItem || m_pItem->m_nDecoration == 0);
        ui->SetCheck(m_pEdit->textCursor().charFormat().fontStrikeOut());
    });
    OnCommand(ID_TEXT_TELETYPE, [this] {
        // On a face starting with "Courier" this goes back to the item's own face; otherwise, and
        // whenever there is no item, it sets Courier New.
        const bool mono = FaceOf(m_pEdit->textCursor().charFormat()).Left(7) == "Courier";
        const QString face = mono && m_pItem ? m_pItem->m_charFormat.face.ToQString() : QStringLiteral("Courier New");
        MergeFormat([face](QTextCharFormat& f) { f.setFontFamilies(QStringList{face}); });
    });
    OnUpdateCommand(ID_TEXT_TELETYPE, [this](CCmdUI* ui) {
        ui->SetCheck(FaceOf(m_pEdit->textCursor().charFormat()).Left(7) == "Courier");
    });
    OnCommand(ID_TEXT_COLOR, [this] {
        // The colour dialog opens on the colour at the cursor, and only a confirmed choice is
        // merged.
        COLORREF color = tessel::QColorToColorRef(m_pEdit->textCursor().charFormat().foreground().color());
        if (ChooseColorDlg(color, "Text Color", FALSE))
            MergeFormat([color](QTextCharFormat& f) { f.setForeground(tessel::ColorRefToQColor(color)); });
    });
    OnCommand(ID_TEXT_PLAIN, [this] {
        if (!m_pItem)
            return;
        // The item's own format, which drops any link number too.
        const QTextCharFormat f = RichCharFormatToText(m_pItem->m_charFormat);
        // setCharFormat replaces the whole format of the selection instead of merging into it, so
        // every property the toolbar set on those runs is dropped.
        QTextCursor c = m_pEdit->textCursor();
        c.setCharFormat(f);
        m_pEdit->setTextCursor(c);
    });
    OnCommand(ID_TEXT_LARGER, [this] {
        // With no item the font height falls back to -16, which Tenths turns into 120 tenths
        // (12pt) when the selection's sizes differ.
        SetSizeTwips(LargerFontTwips(SelectionTwips(), m_pItem ? int(m_pItem->m_lfText->lfHeight) : -16));
    });
    OnCommand(ID_TEXT_SMALLER, [this] {
        SetSizeTwips(SmallerFontTwips(SelectionTwips(), m_pItem ? int(m_pItem->m_lfText->lfHeight) : -16));
    });
    // Each fixed size is copied into its own lambda. SetSizeTwips then converts it, so 270 twips
    // becomes (270 + 7) / 15 = 18 pixels.
    for (const FixedSize& s : kFixedSizes) {
        const int twips = s.twips;
        OnCommand(s.id, [this, twips] { SetSizeTwips(twips); });
    }
    OnCommand(ID_TEXT_LINK, [this] { OnLink(); });
    OnCommand(ID_TEXT_SPECIAL_CHAR, [this] {
        DInsertCharacter dlg(this);
        // A character code of 0 or less inserts nothing, even after OK.
        if (dlg.DoModal() == IDOK && dlg.m_pGrid->m_nChar > 0)
            m_pEdit->textCursor().insertText(QString(QChar(char16_t(dlg.m_pGrid->m_nChar))));
    });
    OnCommand(ID_TEXT_BULLET, [this] { m_pEdit->textCursor().insertText(QString(QChar(u'\u25CF'))); });
}

// The new format starts empty and holds only what change sets, so merging it leaves every other
// property of the selection alone. It is merged into the selection and into the editor's current
// format, so text typed next carries it too. The toolbar is then refreshed at once.
void DEditText::MergeFormat(const std::function<void(QTextCharFormat&)>& change)
{
    QTextCharFormat f;
    change(f);
    QTextCursor c = m_pEdit->textCursor();
    c.mergeCharFormat(f);
    m_pEdit->mergeCurrentCharFormat(f);
    m_pToolBar->UpdateStates();
}

void DEditText::SetSizeTwips(int twips)
{
    // The document keeps sizes as pixel sizes. PixelsOfTwips rounds to the nearest pixel with a
    // floor of 1, so 150 twips is 157 / 15 = 10 pixels.
    const int pixels = PixelsOfTwips(twips);
    MergeFormat([pixels](QTextCharFormat& f) { f.setProperty(QTextFormat::FontPixelSize, pixels); });
}

int DEditText::SelectionTwips() const
{
    // A format without a pixel size counts as 0. For a selection, each character except paragraph
    // separators is checked, with the cursor placed one past it because a cursor's format is that
    // of the character before it. The first size that differs returns 0, and a selection of
    // separators alone also gives 0.
    const QTextCursor cursor = m_pEdit->textCursor();
    auto twipsOf = [](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize) * 15 : 0;
    };
    if (!cursor.hasSelection())
        return twipsOf(cursor.charFormat());
    const QTextDocument* doc = m_pEdit->document();
    int found = -1;
    for (int pos = cursor.selectionStart(); pos < cursor.selectionEnd(); ++pos) {
        if (doc->characterAt(pos) == QChar::ParagraphSeparator)
            continue;
        QTextCursor at(const_cast<QTextDocument*>(doc));
        at.setPosition(pos + 1);
        const int twips = twipsOf(at.charFormat());
        if (found >= 0 && twips != found)
            return 0;
        found = twips;
    }
    return std::max(found, 0);
}

void DEditText::Align(int alignment)
{
    // Stores the alignment on the item, then closes the dialog through OnOK, which also saves the
    // text.
    if (m_pItem)
        m_pItem->m_nTextAlign = alignment;
    OnOK();
}

void DEditText::OnLink()
{
    // A character already carrying a link number edits that link's record. Otherwise a new record
    // is filled in through DLink. On OK it is stored under the lowest number from 1 that
    // FindRunLink does not find, and that number is set on the selection. When every number up to
    // 0xFFFF is taken, the record is dropped.
    if (!m_pItem)
        return;
    const int number = m_pEdit->textCursor().charFormat().intProperty(kLinkProperty);
    if (number >= 1) {
        EditLink(number);
        return;
    }
    // The record is owned here until it is moved into m_links; any earlier return destroys it.
    auto link = std::make_unique<CItemLink>();
    DLink dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_pLink = link.get();
    if (dlg.DoModal() != IDOK)
        return; // the new record goes again
    int free = 1;
    while (free <= 0xFFFF && m_pItem->FindRunLink(free))
        ++free;
    if (free > 0xFFFF)
        return;
    m_pItem->m_links[WORD(free)] = std::move(link);
    MergeFormat([free](QTextCharFormat& f) { f.setProperty(kLinkProperty, free); });
}

void DEditText::EditLink(int number)
{
    // Clearing the target in DLink removes the link number from the selection's format; this code
    // does not remove the record from m_links.
    CItemLink* record = m_pItem->FindRunLink(number);
    if (!record)
        return; // a number without a record is ignored
    DLink dlg(this);
    dlg.m_pDoc = m_pDoc;
    dlg.m_pLink = record;
    if (dlg.DoModal() == IDOK && record->m_nTargetId == 0)
        MergeFormat([](QTextCharFormat& f) { f.setProperty(kLinkProperty, 0); });
}

void DEditText::OnFont()
{
    // Copies the item's default font into DFont and back on OK. It then recomputes the item's
    // layout and reapplies the font to the document, so the editor shows the new default.
    if (!m_pItem)
        return;
    CItem& item = *m_pItem;
    DFont dlg(this);
    dlg.m_strCaption = UiTranslate("Default Paragraph Font");
    dlg.m_strFace = item.m_strFontFace;
    dlg.m_strWebFont = item.m_strWebFont;
    dlg.m_nSize = item.m_nFontSize;
    dlg.m_nBold = item.m_nBold;
    dlg.m_nItalic = item.m_nItalic;
    dlg.m_nUnderline = item.m_nDecoration;
    dlg.m_crColor = item.m_crText;
    if (dlg.DoModal() != IDOK)
        return;
    item.m_strFontFace = dlg.m_strFace;
    item.m_strWebFont = dlg.m_strWebFont;
    item.m_nFontSize = dlg.m_nSize;
    item.m_nBold = dlg.m_nBold;
    item.m_nItalic = dlg.m_nItalic;
    item.m_nDecoration = dlg.m_nUnderline;
    item.m_crText = dlg.m_crColor;
    item.RecalcLayout();
    SetRichEditFont(*m_pItem, m_pEdit->document());
    m_pToolBar->UpdateStates();
}

void DEditText::OnPadding()
{
    // Padding needs an item that has a padding record. The count and the record are copied into
    // the dialog and written back only on OK.
    if (!m_pItem || !m_pItem->m_pPadding)
        return;
    DPadding dlg(this);
    dlg.m_nPadding = m_pItem->m_nPadding;
    dlg.m_padding = *m_pItem->m_pPadding;
    if (dlg.DoModal() != IDOK)
        return;
    m_pItem->m_nPadding = dlg.m_nPadding;
    *m_pItem->m_pPadding = dlg.m_padding;
}

void DEditText::OnLineHeight()
{
    // Applies the chosen line height to the blocks under the cursor; the item gets the index only
    // through DoDataExchange at OK.
    const int entry = qobject_cast<QComboBox*>(GetDlgItem(kLineHeight))->currentIndex();
    const int fontHeight = m_pItem ? int(m_pItem->m_lfText->lfHeight) : -16;
    QTextBlockFormat bf;
    if (entry <= 0)
        bf.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    else {
        // Entry n gives (100 + 10n)% of the font height in twips: for entry 2 with fontHeight -16
        // this is (120 * 960) / 400 = 288 twips, or 288 / 15 = 19.2 pixels.
        const int twips = ((entry * 10 + 100) * (-fontHeight * 60)) / 400;
        bf.setLineHeight(twips / 15.0, QTextBlockFormat::FixedHeight);
    }
    bf.setBottomMargin(0);
    m_pEdit->textCursor().mergeBlockFormat(bf);
}

void DEditText::LimitText(int position, int added)
{
    // Deletions are ignored, and so are this method's own removals, which are flagged by
    // m_bLimiting. characterCount includes the document's closing paragraph separator, hence the
    // minus one.
    if (m_bLimiting || added <= 0)
        return;
    const int length = m_pEdit->document()->characterCount() - 1;
    const int excess = length - kEditTextLimit;
    if (excess <= 0)
        return;
    // What went past the limit is refused: the end of what was just added goes again.
    m_bLimiting = true;
    // Removes the last excess characters of the inserted range without reaching before it. With
    // 65498 characters and 5 pasted at position 10, excess is 3 and characters 12 to 15 are
    // removed.
    QTextCursor c(m_pEdit->document());
    const int end = position + added;
    c.setPosition(std::max(position, end - excess));
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_bLimiting = false;
}

int EditParagraphText(CKJDoc& doc, CItem* page, CItem* container, CParagraphItem* item, const char* description)
{
    // The scope opens before the dialog, so every write of the editor and its side dialogs falls
    // inside it. Any result but IDOK cancels the scope. On OK the item's layout is recomputed and
    // the item is touched in the scope.
    CEditScope scope(doc, page, container, item, description);
    DEditText dlg;
    dlg.m_pItem = item;
    dlg.m_pDoc = &doc;
    const int result = dlg.DoModal();
    if (result != IDOK) {
        scope.Cancel();
        return result;
    }
    item->RecalcLayout();
    scope.Touch(item);
    return result;
}
