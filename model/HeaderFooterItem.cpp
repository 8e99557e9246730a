/*
 * Turns a header or footer band into HTML and canvas paint, and refreshes it in place from a
 * freshly read band. GetStyle and WriteHtml both follow the site's full-width flag: a full-width
 * band is wrapped in an outer div that carries the z-index, and its own div holds each child's
 * markup in list order. DrawOnCanvas paints the background across the extent worked out for the
 * content width, then each child against the canvas clip box.
 */
#include "model/HeaderFooterItem.h"
#include "framework/core/Dc.h"
#include "model/HtmlWriting.h"
#include "model/ItemPainting.h"
#include "model/ItemTypes.h"
#include "model/PageOutput.h"
#include "model/PageWriting.h"

CHeaderFooterItem::CHeaderFooterItem()
{
    m_nType = ITEM_HEADER_FOOTER;
    m_bPositioned = 0;
}

CString CHeaderFooterItem::GetStyle() { return BlockStyle(*this, m_pStretch, true); }

void CHeaderFooterItem::WriteHtml(CPageOutput& out)
{
    const bool full = FullWidth(m_pStretch);
    if (full) {
        CString outer = FullWidthWrapperStyle(*this);
        // With a full width, the z-index goes on the outer wrapper; a zero z-index is left out.
        if (m_nZIndex != 0)
            outer.AppendFormat("z-index:%d;", m_nZIndex);
        out.Append("<div");
        out.AppendAttribute("style", outer);
        out.Append(">");
        out.AppendLine();
    }
    out.AppendLine();
    out.Append("<div");
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append(">");
    out.AppendLine();
    for (const auto& child : GetChildren())
        WriteChild(*child, out);
    out.Append("</div>");
    out.AppendLine();
    if (full)
        out.Append("</div>");
}

void CHeaderFooterItem::DrawOnCanvas(CDC* dc, int contentWidth)
{
    // A null dc draws nothing.
    if (!dc)
        return;
    int left, right;
    CanvasExtent(*this, m_pStretch, contentWidth, left, right);
    PaintBackground(*this, dc, left, right);
    const RECT clip = CanvasClipBox(dc);
    for (const auto& child : GetChildren())
        PaintItemAt(dc, child.get(), clip);
}

bool CHeaderFooterItem::TakeStateOf(CGroupItem& fresh) noexcept
{
    // Because this kind has m_pStretch and m_pCenter, TakeStateOfKind keeps those two pointers
    // across the move. The lambda is what reaches the protected move assignment.
    return TakeStateOfKind(*this, fresh,
                           [](CHeaderFooterItem& self, CHeaderFooterItem& from) { self = std::move(from); });
}
