/*
 * Builds the raw-code dialogs from control tables and gives the HTML one its toolbar.
 * DCodeTextBase creates the code box for the table's Custom entry and moves its text to and from
 * m_strCode. DHtml connects each toolbar command to a small lambda, and every lambda ends in
 * WrapSelection, which puts markup around the box's selection. The colour, link and image commands
 * first ask for their values in a colour chooser or in DHtmlLink or DHtmlImage. Addresses pass
 * through AddressAttr before they are written into the text.
 */
#include "dialogs/CodeTextDialogs.h"

#include "controls/ColorControl.h"
#include "controls/DialogToolBar.h"
#include "dialogs/TextToolPictures.h"
#include "framework/core/Colors.h"
#include "framework/ui/DataExchange.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"

#include <QtGui/QTextCursor>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPlainTextEdit>

#include <climits>

namespace {

// The Custom entry is the code box; the factory that the DCodeTextBase constructor passes to
// BuildDialog creates it.
const DlgControl kHtmlControls[] = {
    {DCodeTextBase::kCode, DlgKind::Custom, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// The tag lines above and below the box are only labels: the data exchange moves only the box's
// text, so m_strCode never holds them.
const DlgControl kHeadCodeControls[] = {
    {IDC_STATIC, DlgKind::Static, "<head>", nullptr, 0},
    {DCodeTextBase::kCode, DlgKind::Custom, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "</head>", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kJavaScriptControls[] = {
    {IDC_STATIC, DlgKind::Static, "<script type=\"text/javascript\">", nullptr, 0},
    {DCodeTextBase::kCode, DlgKind::Custom, nullptr, nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "</script>", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kHtmlLinkControls[] = {
    {IDC_STATIC, DlgKind::Static, "URL:", nullptr, 0},
    {DHtmlLink::kAddress, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {DHtmlLink::kNewWindow, DlgKind::Check, "Open in new window", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
const DlgControl kHtmlImageControls[] = {
    {IDC_STATIC, DlgKind::Static, "Src:", nullptr, 0},
    {DHtmlImage::kSource, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {IDC_STATIC, DlgKind::Static, "URL:", nullptr, 0},
    {DHtmlImage::kAddress, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {DHtmlImage::kNewWindow, DlgKind::Check, "Open in new window", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Buttons appear in this order, so the size buttons run from 7 down to 1; each id is connected to
// its action in the DHtml constructor.
const DlgToolButton kHtmlButtons[] = {
    {ID_EDIT_CUT_TEXT, "Cut", "\xE2\x9C\x82"},
    {ID_EDIT_COPY_TEXT, "Copy", "Cp"},
    {ID_EDIT_PASTE_PLAIN, "Paste", "P"},
    {ID_EDIT_UNDO_TEXT, "Undo", "\xE2\x86\xB6"},
    {0, nullptr, nullptr},
    {ID_TEXT_BOLD, "Bold", "B"},
    {ID_TEXT_ITALIC, "Italic", "I"},
    {ID_TEXT_UNDERLINE, "Underline", "U"},
    {ID_TEXT_STRIKEOUT, "Strike-through", "S"},
    {ID_TEXT_TELETYPE, "Teletype", "tt"},
    {ID_TEXT_COLOR, "Text Color", "A"},
    {0, nullptr, nullptr},
    {ID_TEXT_SIZE_36, "Font Size 7", "7"},
    {ID_TEXT_SIZE_24, "Font Size 6", "6"},
    {ID_TEXT_SIZE_18, "Font Size 5", "5"},
    {ID_TEXT_SIZE_13, "Font Size 4", "4"},
    {ID_TEXT_SIZE_12, "Font Size 3", "3"},
    {ID_TEXT_SIZE_9, "Font Size 2", "2"},
    {ID_TEXT_SIZE_7, "Font Size 1", "1"},
    {0, nullptr, nullptr},
    {ID_TEXT_LINK, "Link", "a"},
    {ID_TEXT_SPECIAL_CHAR, "Special Character", "\xCE\xA9"},
    {ID_HTML_IMAGE, "Image", "img"},
    {ID_TEXT_BULLET, "Bullet", "\xE2\x80\xA2"},
    {0, nullptr, nullptr},
    {ID_HTML_H1, "Heading 1", "H1"},
    {ID_HTML_H2, "Heading 2", "H2"},
    {ID_HTML_H3, "Heading 3", "H3"},
    {ID_HTML_H4, "Heading 4", "H4"},
    {ID_HTML_H5, "Heading 5", "H5"},
    {ID_HTML_H6, "Heading 6", "H6"},
};

// One toolbar command whose action wraps the selection in a tag of this name, with no attributes.
struct TagCommand {
    UINT id;
    const char* tag;
};
// For example ID_HTML_H2 with "Hi" selected gives "<h2>Hi</h2>".
const TagCommand kTagCommands[] = {
    {ID_TEXT_BOLD, "b"},      {ID_TEXT_ITALIC, "i"}, {ID_TEXT_UNDERLINE, "u"}, {ID_TEXT_STRIKEOUT, "s"},
    {ID_TEXT_TELETYPE, "tt"}, {ID_HTML_H1, "h1"},    {ID_HTML_H2, "h2"},       {ID_HTML_H3, "h3"},
    {ID_HTML_H4, "h4"},       {ID_HTML_H5, "h5"},    {ID_HTML_H6, "h6"},
};
// The size each size command stands for, as in the rich-text editor.
const struct {
    // The value written into the font tag: ID_TEXT_SIZE_18 maps to 5, so its button writes "<font
    // size=5>" before the selection and "</font>" after it.
    UINT id;
    int size;
} kSizeCommands[] = {{ID_TEXT_SIZE_7, 1},  {ID_TEXT_SIZE_9, 2},  {ID_TEXT_SIZE_12, 3}, {ID_TEXT_SIZE_13, 4},
                     {ID_TEXT_SIZE_18, 5}, {ID_TEXT_SIZE_24, 6}, {ID_TEXT_SIZE_36, 7}};

// A typed address as every other address writer stores it: what can never stand in an
// address percent-encoded, then escaped for the attribute.
QString AddressAttr(const CString& address)
{
    // The escaped CString becomes a QString so it can be joined into the QString markup the
    // dialogs build.
    return HtmlAttributeEscape(UrlEscapeUnsafe(address.GetString()).GetString()).ToQString();
}

} // namespace

const DlgTemplate kHtmlTemplate = {331, "HTML", true, kHtmlControls};
const DlgTemplate kHeadCodeTemplate = {377, "HEAD", false, kHeadCodeControls};
const DlgTemplate kJavaScriptTemplate = {160, "JavaScript", false, kJavaScriptControls};
const DlgTemplate kHtmlLinkTemplate = {373, "Link", true, kHtmlLinkControls};
const DlgTemplate kHtmlImageTemplate = {374, "Img", true, kHtmlImageControls};

// For example "page.html" with newWindow set gives <a href="page.html" target="_blank">; without
// it, the target attribute is left out.
QString HtmlLinkOpening(const CString& address, bool newWindow)
{
    QString open = QStringLiteral("<a href=\"") + AddressAttr(address) + QLatin1Char('"');
    if (newWindow)
        open += QStringLiteral(" target=\"_blank\"");
    return open + QLatin1Char('>');
}

// ---- DCodeTextBase

DCodeTextBase::DCodeTextBase(QWidget* parent, const DlgTemplate& table) : CDialog(parent)
{
    // The factory runs while BuildDialog is working, so m_pEdit is set only after the call
    // returns; KeepTabInText needs it and must come after. NoWrap keeps each code line on one
    // screen line and scrolls sideways instead.
    BuildDialog(*this, table, [this](CDialog&, const DlgControl&) -> QWidget* {
        m_pEdit = new QPlainTextEdit(this);
        m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_pEdit->setMinimumSize(560, 320);
        return m_pEdit;
    });
    // Tab and Enter are text here, not focus moves or the default button.
    KeepTabInText(m_pEdit);
}

// An empty m_strCaption keeps the caption the dialog was built with.
BOOL DCodeTextBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        setWindowTitle(m_strCaption.ToQString());
    return TRUE;
}

// The wide variant of the exchange, since m_strCode is a CWString, not a CString.
void DCodeTextBase::DoDataExchange(CDataExchange* pDX) { DDX_TextW(pDX, kCode, m_strCode); }

// ---- DHtml

DHtml::DHtml(QWidget* parent) : DCodeTextBase(parent, kHtmlTemplate)
{
    // setMenuBar puts the toolbar at the top of the dialog's layout, above the code box.
    m_pToolBar = new CDialogToolBar(this, kHtmlButtons, TextToolPicture);
    layout()->setMenuBar(m_pToolBar);
    m_pEdit->setMinimumWidth(760); // room for the whole toolbar
    OnCommand(ID_EDIT_CUT_TEXT, [this] { m_pEdit->cut(); });
    OnCommand(ID_EDIT_COPY_TEXT, [this] { m_pEdit->copy(); });
    OnCommand(ID_EDIT_PASTE_PLAIN, [this] { m_pEdit->paste(); });
    OnCommand(ID_EDIT_UNDO_TEXT, [this] { m_pEdit->undo(); });
    // The tag is copied into each lambda because c lives only during the loop.
    for (const TagCommand& c : kTagCommands) {
        const QString tag = QString::fromLatin1(c.tag);
        OnCommand(c.id, [this, tag] {
            WrapSelection(QLatin1Char('<') + tag + QLatin1Char('>'), QStringLiteral("</") + tag + QLatin1Char('>'));
        });
    }
    // The size is captured by value for the same reason: s does not outlive the loop.
    for (const auto& s : kSizeCommands) {
        const int size = s.size;
        OnCommand(s.id, [this, size] {
            WrapSelection(QStringLiteral("<font size=%1>").arg(size), QStringLiteral("</font>"));
        });
    }
    OnCommand(ID_TEXT_COLOR, [this] { OnColor(); });
    OnCommand(ID_TEXT_LINK, [this] { OnLink(); });
    OnCommand(ID_HTML_IMAGE, [this] { OnImage(); });
    // Special Character and Bullet have no command here: their buttons stay disabled.
    m_pToolBar->UpdateStates();
}

// The close text is inserted first, at end, so that start still points at the same place when the
// open text goes in. In the other order, end would be off by open.size(). Both inserts sit in one
// edit block, so a single undo removes them.
void DHtml::WrapSelection(const QString& open, const QString& close)
{
    QTextCursor cursor = m_pEdit->textCursor();
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    if (start < 0 || end < 0)
        return;
    cursor.beginEditBlock();
    // Example: text "abc" with "b" selected (1 to 2), "<b>" and "</b>": the close text gives
    // "ab</b>c", the open text gives "a<b>b</b>c", and then 4 to 5 is selected, which is "b"
    // again.
    cursor.setPosition(end);
    cursor.insertText(close);
    cursor.setPosition(start);
    cursor.insertText(open);
    cursor.endEditBlock();
    // Both ends move right by the length of the open text. With an empty selection the caret ends
    // up between the two tags.
    cursor.setPosition(start + int(open.size()));
    cursor.setPosition(end + int(open.size()), QTextCursor::KeepAnchor);
    m_pEdit->setTextCursor(cursor);
}

// The chooser starts from the previous choice, and m_crText keeps the new choice even when it
// writes nothing.
void DHtml::OnColor()
{
    COLORREF color = m_crText;
    if (!ChooseColorDlg(color, "Text Color", TRUE))
        return;
    m_crText = color;
    // "No Color" has nothing to write.
    if (tessel::ColorIsUnset(color))
        return;
    WrapSelection(QStringLiteral("<font color=") + ColorToHtml(color).ToQString() + QLatin1Char('>'),
                  QStringLiteral("</font>"));
}

// The selection becomes the link text; the check box's int is turned into the bool HtmlLinkOpening
// takes.
void DHtml::OnLink()
{
    DHtmlLink dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    WrapSelection(HtmlLinkOpening(dlg.m_strAddress, dlg.m_bNewWindow != 0), QStringLiteral("</a>"));
}

// The source is written even when it is empty, which gives src="".
void DHtml::OnImage()
{
    DHtmlImage dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    const QString img = QStringLiteral("<img src=\"") + AddressAttr(dlg.m_strSource) + QStringLiteral("\">");
    // Without a URL the close text is empty, so the image goes just before the selection and the
    // selection stays selected after it. With a URL the link opens before the image and closes
    // after the selection, so image and selection form one link.
    if (dlg.m_strAddress.IsEmpty())
        WrapSelection(img, QString());
    else
        WrapSelection(HtmlLinkOpening(dlg.m_strAddress, dlg.m_bNewWindow != 0) + img, QStringLiteral("</a>"));
}

// ---- DHeadCode, DJavaScript

DHeadCode::DHeadCode(QWidget* parent) : DCodeTextBase(parent, kHeadCodeTemplate) {}

DJavaScript::DJavaScript(QWidget* parent) : DCodeTextBase(parent, kJavaScriptTemplate) {}

// ---- DHtmlLink, DHtmlImage

DHtmlLink::DHtmlLink(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kHtmlLinkTemplate); }

// The check box fills the int flag; the URL box fills m_strAddress.
void DHtmlLink::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kNewWindow, m_bNewWindow);
    DDX_Text(pDX, kAddress, m_strAddress);
}

DHtmlImage::DHtmlImage(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kHtmlImageTemplate); }

// kSource is the "Src:" box and kAddress the "URL:" box, in the same order as the template.
void DHtmlImage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kNewWindow, m_bNewWindow);
    DDX_Text(pDX, kAddress, m_strAddress);
    DDX_Text(pDX, kSource, m_strSource);
}
