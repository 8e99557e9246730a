/*
 * Makes a check box form field: it stores its checked state after the shared field data, writes an
 * input inside a span with the caption after it, adds a script check that the box is ticked, sizes
 * itself from the caption's measured extent and paints a preview. RecalcLayout sets the width and
 * height that the preview and the page style use.
 */
#include "model/items/CheckBoxItem.h"
#include "model/SizeLimits.h"
#include "model/SiteObject.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/PageOutput.h"
#include "model/TextRuns.h"
#include <algorithm>
#include <cstdlib>

using archive_io::Io;

// The checked flag follows the field data written by CFormFieldItem, so loading must read them in
// this order.
void CCheckBoxItem::Serialize(CArchive& ar, int version)
{
    CFormFieldItem::Serialize(ar, version);
    Io(ar, m_bChecked);
}

void CCheckBoxItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    WriteTextBoxStyle(out);
    out.Append("<span ");
    CString style = GetStyle();
    // A flowing caption box is inline: its width applies only as an inline block.
    if (!m_bPositioned && !style.IsEmpty())
        style += "display:inline-block;";
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    // The input's name comes from GetFieldName, the same value WriteValidationScript uses to find
    // the element.
    out.Append("><input type=\"checkbox\"");
    out.AppendAttribute("name", GetFieldName());
    WriteIdClassTitle(out);
    WriteFieldLabel(out, m_strText);
    if (m_nTabIndex > 0)
        out.AppendAttributeInt("tabindex", m_nTabIndex);
    WriteEventAttributes(out);
    if (m_bChecked)
        out.Append(" checked");
    out.Append(">");
    // A non-breaking space keeps the caption on the same line as the box.
    if (!m_strText.IsEmpty()) {
        out.Append("&nbsp;");
        out.AppendText(m_strText);
    }
    out.Append("</span>");
    WriteParagraphEnd(out);
    out.AppendLine();
}

// The condition adds a statement that reports the item's required message, or the default text
// when none is set, whenever the box is not checked.
void CCheckBoxItem::WriteValidationScript(CString& script)
{
    const CString ref = FormElementRef(GetFieldName());
    script += Statement("!form" + ref + ".checked",
                        ScriptMessage(m_strRequiredMessage, "The checkbox must be checked."), ref);
}

void CCheckBoxItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // 14 × 14 is the bare box. A caption adds its width plus a 6-pixel gap, and the height becomes
    // the taller of the two.
    int w = 14, h = 14;
    if (!m_strText.IsEmpty() && CanLayOutText()) {
        CDC dc;
        CFont font;
        font.CreateFontIndirect(m_lfText.Get());
        dc.SelectObject(&font);
        const CSize size = dc.GetTextExtent(m_strText.GetBuffer(), m_strText.GetLength());
        w += size.cx + 6;
        h = std::max(h, int(size.cy));
    }
    // 10 pixels of room are added to the width: a 60 × 16 caption gives w = 14 + 60 + 6 = 80, so
    // the width is 90 and the height 16.
    m_nWidth = LayoutBound(w + 10LL);
    m_nHeight = LayoutBound(h);
}

void CCheckBoxItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CFont font;
    const int saved = BeginFieldPaint(dc, font);
    const int x = m_nInset[SIDE_LEFT], y = m_nInset[SIDE_TOP];
    // The leading space gives a gap between the box and the caption, which starts 16 pixels to the
    // right.
    CWString caption;
    caption.SetText(u" ");
    caption.Append(m_strText);
    dc->TextOutW(x + 16, y, caption.GetBuffer(), caption.GetLength());
    // The box: 13 x 13, white with a dark frame, ticked when checked.
    const int by = y + std::max(0, std::abs(int(m_lfText->lfHeight)) - 13);
    // A grey 13-pixel square with an 11-pixel white inner square leaves a 1-pixel frame; the
    // 7-pixel dark square is the tick.
    dc->FillSolidRect(x, by, 13, 13, 0x707070);
    dc->FillSolidRect(x + 1, by + 1, 11, 11, 0xFFFFFF);
    if (m_bChecked)
        dc->FillSolidRect(x + 3, by + 3, 7, 7, 0x202020);
    dc->RestoreDC(saved);
}
