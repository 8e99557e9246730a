/*
 * Publishes a JavaScript item as a div that holds its text inside a script element, and paints
 * that text in the editor as code clipped to the item's box.
 */
#include "model/items/JavaScriptItem.h"
#include "model/PageOutput.h"
#include "model/ItemPainting.h"

void CJavaScriptItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    out.Append("<div");
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append(">");
    out.Append("<script type=\"text/javascript\">");
    out.AppendUtf8(m_strText);
    out.Append("</script>");
    out.AppendLine();
    out.Append("</div>");
    out.AppendLine();
}

void CJavaScriptItem::Draw(CDC* dc) { DrawItemText(*this, dc, kCodePaintFlags, true, 0, kCodeClippedToBox); }

// Adds nothing to the base layout.
void CJavaScriptItem::RecalcLayout() { CItem::RecalcLayout(); }

void CJavaScriptItem::SetRect(int left, int top, int right, int bottom)
{
    // PlaceAndSize sets the position and size, and the layout then runs on the new box.
    PlaceAndSize(*this, left, top, right, bottom);
    RecalcLayout();
}
