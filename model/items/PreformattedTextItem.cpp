/*
 * Writes the item's text unchanged in a <pre> element, paints it as code-free text, and grows the
 * item to the text's measured size plus insets.
 */
#include "model/items/PreformattedTextItem.h"
#include "model/SizeLimits.h"
#include "model/PageOutput.h"
#include "model/ItemPainting.h"
#include "model/TextRuns.h"
#include <algorithm>

void CPreformattedTextItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    out.Append("<pre");
    WriteIdClassTitle(out);
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append(">");
    const CRawTextScope raw(out, m_bRawText);
    out.AppendEscaped(m_strText);
    out.Append("</pre>");
    out.AppendLine();
}

void CPreformattedTextItem::Draw(CDC* dc) { DrawItemText(*this, dc, kTextPaintFlags, false); }

void CPreformattedTextItem::RecalcLayout()
{
    CItem::RecalcLayout();
    if (!CanLayOutText())
        return;
    // Measured against a 10000-pixel width; the item's width only ever grows to fit, while its
    // height always follows the text.
    const CRect r = MeasureItemText(*this, 10000, false);
    m_nWidth = std::max(m_nWidth, LayoutBound(0LL + r.Width() + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT]));
    m_nHeight = LayoutBound(0LL + r.Height() + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
}
