/*
 * Embeds another web page in an inline frame. WriteHtml wraps the frame in a div when the item has
 * a style, and Draw previews the address as black text on white inside a dotted frame.
 */
#include "model/items/ExternalWebsiteItem.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/ItemPainting.h"
#include "framework/core/Dc.h"

void CExternalWebsiteItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    CString style = GetStyle();
    WriteTextBoxStyle(out);
    // The div is written only when the item has a style; its closing tag below depends on the same
    // flag.
    const bool block = !style.IsEmpty();
    if (block) {
        out.Append("<div");
        if (!m_bPositioned) {
            // For a flowing block, alignment 0 pushes it left, 1 right and 2 centres it by auto
            // margins; other values add nothing.
            if (m_nBlockAlign == 0)
                style += "margin-right:auto;";
            else if (m_nBlockAlign == 1)
                style += "margin-left:auto;";
            else if (m_nBlockAlign == 2)
                style += "margin-right:auto;margin-left:auto;";
        }
        out.AppendAttribute("style", style);
        out.Append(">");
    }
    CString address;
    m_strText.ToUtf8(address);
    // Double quotes in the address become two apostrophes.
    address.Replace("\"", "''");
    out.Append("<iframe frameborder=\"0\"");
    out.AppendAttribute("id", GetHtmlId());
    out.AppendAttribute("title", FrameTitle(*this, "Embedded page"));
    if (!address.IsEmpty()) // an empty address is no valid source: the frame stays empty
        out.AppendAttribute("src", address);
    // The frame takes its size from the item's width and height.
    out.AppendAttributeInt("width", m_nWidth);
    out.AppendAttributeInt("height", m_nHeight);
    out.Append("></iframe>");
    out.AppendLine();
    if (block) {
        out.Append("</div>");
        out.AppendLine();
    }
    WriteParagraphEnd(out);
}

void CExternalWebsiteItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    // The dashed frame covers the whole item before the base item paints over it.
    dc->DrawFocusRect(CRect(0, 0, m_nWidth, m_nHeight));
    CItem::Draw(dc);
    const int saved = dc->SaveDC();
    CFont font;
    font.CreateFontIndirect(m_lfText.Get());
    dc->SelectObject(&font);
    // Opaque mode paints the text on white, so it stays readable over any fill.
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(0xFFFFFF);
    dc->SetTextColor(0);
    CRect r = ContentRect(*this);
    if (!m_strText.IsEmpty())
        dc->DrawTextW(m_strText.GetBuffer(), -1, &r, kTextPaintFlags | DT_LEFT);
    dc->SetBkMode(TRANSPARENT);
    dc->RestoreDC(saved);
}

void CExternalWebsiteItem::RecalcLayout() { CItem::RecalcLayout(); }
