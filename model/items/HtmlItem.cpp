/*
 * Publishes the user's own markup unchanged inside a div that carries the item's id, class, title
 * and style, and shows it as text in the editor.
 */
#include "model/items/HtmlItem.h"
#include "model/PageOutput.h"
#include "model/ItemPainting.h"

void CHtmlItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    out.Append("<div");
    WriteIdClassTitle(out);
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append(">");
    // The user's own markup, as typed.
    out.AppendUtf8(m_strText);
    out.Append("</div>");
    out.AppendLine();
}

void CHtmlItem::Draw(CDC* dc) { DrawItemText(*this, dc, kTextPaintFlags, true); }

void CHtmlItem::RecalcLayout() { CItem::RecalcLayout(); }

void CHtmlItem::SetRect(int left, int top, int right, int bottom)
{
    // A side that the user resized loses its sizing mode (set to 0) before the layout is
    // recalculated.
    const auto [widthChanged, heightChanged] = PlaceAndSize(*this, left, top, right, bottom);
    if (widthChanged)
        m_nWidthMode = 0;
    if (heightChanged)
        m_nHeightMode = 0;
    RecalcLayout();
}
