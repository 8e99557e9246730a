#include "model/items/FormItem.h"

#include "model/MailRecipients.h"
#include "model/Escaping.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Dc.h"
#include "framework/core/Exceptions.h"
#include "model/ItemPlaceholder.h"
#include "model/ItemTypes.h"
#include "model/PageOutput.h"
#include "model/PictureFiles.h"
#include "model/PublishContext.h"
#include "model/SiteObject.h"
#include "model/Translate.h"
#include "model/items/FormFieldItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/PhpSnippets.h"

#include <QtCore/QString>
#include <QtCore/QStringDecoder>

using archive_io::Io;

namespace {

constexpr int kSendByMail = 3;

CFormFieldItem* AsValidatedField(CItem* item)
{
    return item && ItemTypeHas(item->m_nType, kTraitValidatedField) ? dynamic_cast<CFormFieldItem*>(item) : nullptr;
}

void CollectButtonNames(const CGroupItem& group, std::vector<CString>& names)
{
    for (const auto& child : group.GetChildren()) {
        if (const auto* button = dynamic_cast<const CSubmitButtonItem*>(child.get())) {
            if (button->m_nButtonKind == 0 || button->m_nButtonKind == 1)
                names.push_back(button->GetFieldName());
        } else if (const auto* inner = dynamic_cast<const CGroupItem*>(child.get())) {
            CollectButtonNames(*inner, names);
        }
    }
}

// A text right before a field in the form's order is its caption when it stands on the
// field's row to its left, or just above it (the contact form's captions and comments).
bool IsCaptionOf(const CItem& text, const CItem& field)
{
    if (text.m_nType != ITEM_TEXT || text.m_strText.IsEmpty() || text.m_link.m_nKind > 0)
        return false;
    constexpr int kSlack = 4, kAboveGap = 30;
    const int textRight = text.m_nX + text.m_nWidth, textBottom = text.m_nY + text.m_nHeight;
    const bool sameRow = text.m_nY < field.m_nY + field.m_nHeight && field.m_nY < textBottom;
    const bool leftOf = sameRow && textRight <= field.m_nX + kSlack;
    const bool above = text.m_nX < field.m_nX + field.m_nWidth && field.m_nX < textRight
        && textBottom <= field.m_nY + kSlack && field.m_nY - textBottom <= kAboveGap;
    return leftOf || above;
}

} // namespace

void CFormItem::Serialize(CArchive& ar, int version)
{
    CGroupItem::Serialize(ar, version);
    m_action2.Serialize(ar, version);
    m_action1.Serialize(ar, version);
    Io(ar, m_nMethod);
    if (ar.IsStoring() || version >= 86) {
        Io(ar, m_nEncoding);
        Io(ar, m_nOption);
    }
}

bool CFormItem::HasRequiredField()
{
    for (const auto& child : GetChildren()) {
        CFormFieldItem* field = AsValidatedField(child.get());
        if (field && field->IsRequired())
            return true;
    }
    return false;
}

bool CFormItem::SendsMail() const { return m_link.m_nKind == kSendByMail && RecipientProblem().IsEmpty(); }

CString CFormItem::RecipientProblem() const
{
    if (m_link.m_nKind != kSendByMail)
        return CString();
    return ReadMailRecipients(m_link.m_strEmail).problem;
}

CString CFormItem::GetMailerName(int mode) const
{
    CString name = CString::Formatted("form%dmailer.php", m_nSerial);
    if (mode < kPublishUpload)
        name += ".html";
    return name;
}

CString CFormItem::VisitorAddressField() const
{
    // the field typed as an address, else one the designer made hold an "@"
    const CInputFieldItem* marked = nullptr;
    for (const auto& child : GetChildren()) {
        const auto* input = dynamic_cast<const CInputFieldItem*>(child.get());
        if (!input || input->m_nType != ITEM_INPUT_FIELD)
            continue;
        if (input->m_nInputType == 3)
            return input->GetFieldName();
        if (!marked && input->m_strRequiredChars.Find(u'@') >= 0)
            marked = input;
    }
    return marked ? marked->GetFieldName() : CString();
}

std::vector<CString> CFormItem::NotVisitorInput() const
{
    std::vector<CString> names;
    for (const CWString& line : SplitFormLines(m_strText)) {
        CWString name, value;
        SplitLabelValue(line, name, value);
        names.push_back(name.GetUtf8());
    }
    CollectButtonNames(*this, names);
    return names;
}

CString CFormItem::BuildMailer(int mode, const CString& formPage, int folderDepth, const CString& language) const
{
    // Every text of the project stands in a single-quoted literal or is escaped for the
    // page; form input only ever reaches the mail body, and the Reply-To header once it
    // is one valid address on one line.
    // Every recipient gets the mail; the first is its sender.
    const std::vector<CString> recipients = ReadMailRecipients(m_link.m_strEmail).addresses;
    CString php = "<?php\r\n";
    php += "$to = " + PhpRecipientList(recipients) + ";\r\n";
    php += "$sender = " + PhpQuoted(recipients.empty() ? CString() : recipients.front()) + ";\r\n";
    php += "$subject = " + PhpQuoted(MailHeaderText(m_link.m_strSubject)) + ";\r\n";
    php += PostedFieldsPhp(NotVisitorInput());
    php += "$replyTo = '';\r\n";
    const CString address = VisitorAddressField();
    if (!address.IsEmpty()) {
        php += "$from = $_POST[" + PhpQuoted(PhpPostKey(address)) + "] ?? '';\r\n";
        php += "if (is_string($from) && strpbrk($from, \"\\r\\n\") === false"
               " && filter_var($from, FILTER_VALIDATE_EMAIL) !== false) { $replyTo = $from; }\r\n";
    }
    php += "$sent = false;\r\n";
    // Without a usable recipient nothing is mailed: the page tells the visitor so.
    if (!recipients.empty()) {
        // (a long list of recipients is folded: a line break followed by a space belongs to it)
        const bool folded = JoinMailRecipients(recipients).Find("\r\n ") >= 0;
        php += folded
            ? "if ($filled && strpbrk(str_replace(\"\\r\\n \", ' ', $to) . $sender . $subject, \"\\r\\n\") === "
              "false) {\r\n"
            : "if ($filled && strpbrk($to . $sender . $subject, \"\\r\\n\") === false) {\r\n";
        php += "    $headers = 'From: ' . $sender . \"\\r\\n\";\r\n";
        php += "    if ($replyTo !== '') { $headers .= 'Reply-To: ' . $replyTo . \"\\r\\n\"; }\r\n";
        php += CString("    $headers .= \"") + kMailBodyHeaders + "\";\r\n";
        php += "    $sent = mail($to, $subject, quoted_printable_encode($content), $headers);\r\n";
        php += "}\r\n";
    }
    // Older forms were made with a placeholder of a stranger's site as the page after
    // sending; it and no page at all lead back into this site.
    CString back = UrlEscapeUnsafe(formPage);
    if (back.IsEmpty()) {
        for (int i = 0; i < folderDepth; ++i)
            back += "../";
        if (back.IsEmpty())
            back = "./";
    }
    CString next = m_link.m_strPicture;
    next.Trim();
    if (next.IsEmpty() || next.CompareNoCase("https://www.example.com/") == 0)
        next = back;
    else
        next = UrlEscapeUnsafe(next);
    auto html = [](const CString& text) { return PhpQuoted(HtmlEscape(text.GetString(), true)); };
    php +=
        "$title = $sent ? " + html(Translate("Message sent")) + " : " + html(Translate("Message not sent")) + ";\r\n";
    // the mail went out, could not go out, or there was nothing to send
    php += "$message = $sent ? " + html(m_link.m_strBody) + " : ($filled ? "
        + html(Translate("The form could not be sent.")) + " : "
        + html(Translate("The form was empty: nothing was sent.")) + ");\r\n";
    php += "?>";
    php += "<!DOCTYPE html>\r\n<html lang=\"" + HtmlEscape(language.GetString(), true)
        + "\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<meta name=\"viewport\" content=\"width=device-width\">\r\n"
          "<title><?php echo $title; ?></title>\r\n</head>\r\n<body>\r\n";
    if (mode < kPublishUpload)
        php += "<p>" + HtmlEscape(Translate("PHP Code Works only on the Server.").GetString()) + "</p>\r\n";
    // A visitor whose mail went out goes on; one who sent nothing goes back to the form.
    const CString way = HtmlEscape(Translate("Back to the website").GetString());
    php += "<p><?php echo $message; ?></p>\r\n<?php if ($sent) { ?><p><a href=\"" + HtmlEscape(next.GetString(), true)
        + "\">" + way + "</a></p><?php } else { ?><p><a href=\"" + HtmlEscape(back.GetString(), true) + "\">" + way
        + "</a></p><?php } ?>\r\n</body>\r\n</html>\r\n";
    return php;
}

bool CFormItem::ExportFiles(CPublishContext& context)
{
    CGroupItem::ExportFiles(context);
    // A form meant to send mail that cannot (told by the run, which knows its page) still
    // posts to its mailer, which tells the visitor that nothing was sent.
    if (m_link.m_nKind != kSendByMail)
        return true;
    const CString name = GetMailerName(context.m_nMode);
    // Beside the page, where its action finds it.
    const CString local = context.m_strOutputRoot + context.m_strCurrentFolder + name;
    int depth = 0;
    for (int i = 0; i < context.m_strCurrentFolder.GetLength(); ++i)
        depth += context.m_strCurrentFolder[i] == '/' ? 1 : 0;
    const CString text = BuildMailer(context.m_nMode, context.m_strCurrentPage, depth, context.m_strLanguage);
    m_strLocalPath = local;
    return context.AddWrittenFile(WriteFileBytes(local, text.GetString(), std::size_t(text.GetLength())), local,
                                  context.m_strCurrentFolder + name, kPublishFileScript, &m_nUploadState);
}

void CFormItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    const bool validated = HasRequiredField();
    if (validated) {
        out.Append("<script type=\"text/javascript\">");
        out.AppendLine();
        CString script = "function validate" + ScriptIdentifier(GetHtmlId()) + "(form) { \r\n";
        for (const auto& child : GetChildren()) {
            CFormFieldItem* field = AsValidatedField(child.get());
            if (field && field->IsRequired())
                field->WriteValidationScript(script);
        }
        script += "\r\n return true; } ";
        out.Append(script);
        out.Append("</script>");
        out.AppendLine();
    }
    out.Append("<form");
    WriteIdClassTitle(out);
    CString style = CGroupItem::GetStyle();
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    if (m_link.m_nKind > 0) {
        // A mailer's name is known from the run alone, so the project keeps its address.
        // an address as typed, percent-encoded where it could not stand ("thanks page.php")
        const CString action = m_link.m_nKind == kSendByMail ? GetMailerName(out.m_nMode) : m_link.m_strUrl;
        // without an address the form stays on its page: an empty action is no valid address
        if (!action.IsEmpty())
            out.AppendAttribute("action", UrlEscapeUnsafe(action));
        if (m_link.m_bNewWindow)
            out.Append(" target=\"_blank\"");
    }
    if (m_nMethod == 0)
        out.Append(" method=\"post\"");
    else if (m_nMethod == 1)
        out.Append(" method=\"get\"");
    if (m_nEncoding == 1)
        out.AppendAttributeSz("enctype", "application/x-www-form-urlencoded");
    else if (m_nEncoding == 2)
        out.AppendAttributeSz("enctype", "multipart/form-data");
    if (validated)
        out.AppendAttribute("onSubmit", "return validate" + ScriptIdentifier(GetHtmlId()) + "(this);");
    out.Append(">");
    out.AppendLine();

    m_hiddenLines = SplitFormLines(m_strText);
    for (const CWString& line : m_hiddenLines) {
        CWString name, value;
        SplitLabelValue(line, name, value);
        out.Append("<input type=\"hidden\"");
        out.AppendAttributeW("name", name);
        out.AppendAttributeW("value", value);
        out.Append(">");
        out.AppendLine();
    }
    std::vector<const CItem*> paired;
    const auto& children = GetChildren();
    for (size_t i = 1; i < children.size(); ++i) {
        const CItem& text = *children[i - 1];
        const CItem& field = *children[i];
        if (ItemTypeHas(field.m_nType, kTraitLabelled) && IsCaptionOf(text, field) && !out.m_captionFor.count(&text)) {
            out.m_captionFor[&text] = field.GetHtmlId();
            out.m_captionedFields.insert(&field);
            paired.push_back(&text);
            paired.push_back(&field);
        }
    }
    for (const auto& child : children) {
        // Each writer gets the raw-text state the form started with.
        const CRawTextScope raw(out, out.m_bRawText);
        child->WriteHtml(out);
    }
    for (const CItem* item : paired) {
        out.m_captionFor.erase(item);
        out.m_captionedFields.erase(item);
    }
    out.Append("</form>");
    out.AppendLine();
}

void CFormItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CGroupItem::Draw(dc);
    if (m_nEffBorder[0] == 0 && m_nEffBorder[1] == 0 && m_nEffBorder[2] == 0 && m_nEffBorder[3] == 0) {
        CPen pen(PS_DOT, 1, 0xC0C0C0);
        CPen* oldPen = dc->SelectObject(&pen);
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Rectangle(0, 0, m_nWidth, m_nHeight);
        if (oldBrush)
            dc->SelectObject(oldBrush);
        if (oldPen)
            dc->SelectObject(oldPen);
    }
    DrawPlaceholder(*this, dc, m_strName, 0x0080FF);
}
