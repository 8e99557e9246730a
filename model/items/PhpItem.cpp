#include "model/items/PhpItem.h"
#include "model/Escaping.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/Translate.h"
#include "model/ItemPainting.h"

void CPhpItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    out.Append("<div");
    if (!m_strName.IsEmpty())
        out.AppendAttribute("id", GetHtmlId());
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append(">");
    if (out.m_nMode < kPublishUpload || !out.m_bRunsPhp) {
        // Previews, and pages whose extension the server does not run through PHP, would
        // show the code (passwords too) to every visitor: a notice stands in its place, a
        // paragraph in the site's text style.
        out.Append("<p>" + HtmlEscape(Translate("PHP Code Works only on the Server.")) + "</p>");
        if (out.m_nMode >= kPublishUpload)
            out.m_warnings.push_back("The PHP item \"" + m_strName
                                     + "\" is not published: the page's extension does not run PHP.");
    } else {
        out.AppendLine();
        out.Append("<?php ");
        out.AppendUtf8(m_strText);
        out.Append(" ?>");
        out.AppendLine();
    }
    out.Append("</div>");
    out.AppendLine();
}

void CPhpItem::Draw(CDC* dc) { DrawItemText(*this, dc, kCodePaintFlags, true, 0, kCodeClippedToBox); }

void CPhpItem::RecalcLayout() { CItem::RecalcLayout(); }

void CPhpItem::SetRect(int left, int top, int right, int bottom)
{
    PlaceAndSize(*this, left, top, right, bottom);
    RecalcLayout();
}
