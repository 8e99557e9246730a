/*
 * Makes a mailto link: Serialize adds the body, copy list, subject, address and encode flag after
 * the link data, and WriteHtml turns them into an anchor whose href holds the address and a query
 * built from the non-empty parts.
 */
#include "model/items/EmailItem.h"
#include "model/Escaping.h"
#include "model/ItemHtml.h"
#include "model/ItemLink.h"
#include "model/MailRecipients.h"
#include "model/PageOutput.h"

void CEmailItem::Serialize(CArchive& ar, int version)
{
    using archive_io::Io;
    CLinkItem::Serialize(ar, version);
    Io(ar, m_strBody);
    Io(ar, m_strCc);
    Io(ar, m_strSubject);
    Io(ar, m_strAddress);
    Io(ar, m_nEncode);
}

void CEmailItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    WriteTextBoxStyle(out);
    out.Append("<a");
    WriteIdClassTitle(out);
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);

    // Encode mode 1 writes the addresses as character references instead of plain text.
    const bool encode = m_nEncode == 1;
    CString address = MailtoAddresses(m_strAddress);
    CString cc = MailtoAddresses(m_strCc);
    if (encode) {
        address = EncodeCharRefs(address);
        cc = EncodeCharRefs(cc);
    }
    CString text;
    m_strText.ToUtf8(text);
    // The text is encoded only when it has an '@' after its first character; any other text is
    // HTML-escaped as usual.
    if (encode && text.Find('@') > 0)
        text = EncodeCharRefs(text);
    else
        text = HtmlEscape(text);

    CString query;
    // Empty values are skipped, and parts are joined with "&amp;" because the query sits inside an
    // attribute: a subject and a cc give "subject=…&amp;cc=…".
    auto part = [&query](const char* key, const CString& value) {
        if (value.IsEmpty())
            return;
        if (!query.IsEmpty())
            query += "&amp;";
        query += key;
        query += value;
    };
    part("subject=", EncodeMailField(m_strSubject));
    part("body=", EncodeMailField(m_strBody));
    part("cc=", cc);
    if (text.IsEmpty()) {
        // a link with nothing to read is announced as nothing: it is named by the item
        const CString name = AccessibleName(*this);
        out.Append(" aria-label=\"" + HtmlEscape(name.IsEmpty() ? CString("E-mail") : name, true) + "\"");
    }
    // The "?" is added only when at least one part exists.
    out.Append(" href=\"mailto:" + address + (query.IsEmpty() ? CString() : "?" + query) + "\">");
    out.Append(text);
    out.Append("</a>");
    out.AppendLine();
    WriteParagraphEnd(out);
}
