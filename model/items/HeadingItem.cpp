/*
 * Stores, styles and publishes a heading. Its level follows the text item's record, picks one of
 * six site heading styles, and sets the h1 to h6 tag that is written.
 */
#include "model/items/HeadingItem.h"
#include "model/Border.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/TextRuns.h"
#include "model/TextStyle.h"

void CHeadingItem::Serialize(CArchive& ar, int version)
{
    using archive_io::Io;
    CTextItem::Serialize(ar, version);
    Io(ar, m_nLevel);
    // Records before version 88 lack the spare field.
    if (ar.IsStoring() || version >= 88)
        Io(ar, m_nSpare);
}

void CHeadingItem::SetSiteStyles(CSiteStyles* styles)
{
    CTextItem::SetSiteStyles(styles);
    if (styles)
        m_pBaseStyle = &styles->m_styles[m_nLevel >= 0 && m_nLevel <= 5 ? STYLE_H1 + m_nLevel : STYLE_H1];
}

void CHeadingItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    // The level is clamped, then made 1-based: a stored level of 7 writes h6, and -1 writes h1.
    const int level = GetHtmlLevel() + 1;
    out.Append(CString::Formatted("<h%d", level));
    WriteIdClassTitle(out);
    CString style = GetStyle();
    // Margins are written only for an item placed in the flow, not for a positioned one.
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    out.Append(">");
    // The link opens inside the heading tag, and its closing markup follows the text.
    const CString closeLink = OpenItemLink(*this, out);
    const CRawTextScope raw(out, m_bRawText);
    out.AppendText(m_strText);
    out.Append(closeLink);
    out.Append(CString::Formatted("</h%d>", level));
    out.AppendLine();
}
