/*
 * Makes a picture shown from an outside address: its size is kept as an inner width and height,
 * and the outer size is rebuilt as inner plus insets. SetRect and RecalcLayout keep the two in
 * step, Draw paints the address as a placeholder, and WriteHtml writes an img, wrapped in an
 * anchor when a link is set.
 */
#include "model/items/ExternalImageItem.h"
#include "model/SizeLimits.h"
#include "model/Escaping.h"

#include "framework/core/Dc.h"
#include "model/Folder.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"

#include <algorithm>

namespace {
using archive_io::Io;
}

CExternalImageItem::CExternalImageItem()
{
    m_nType = ITEM_EXTERNAL_IMAGE;
    // The item starts absolutely placed with width and height modes 1.
    m_bPositioned = 1;
    m_nHeightMode = 1;
    m_nWidthMode = 1;
    m_strThirdName = "https://www.varnelo.com/tessel/sample.jpg";
    MakeFillAndPadding();
}

void CExternalImageItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    // Storing always writes all five words; loading reads them only from the versions that have
    // them.
    if (ar.IsStoring()) {
        ar << std::int32_t(m_nWidthStyle) << std::int32_t(m_nHeightStyle) << std::int32_t(m_nArchivedWord)
           << std::int32_t(m_nInnerWidth) << std::int32_t(m_nInnerHeight);
        return;
    }
    Io(ar, m_nWidthStyle);
    Io(ar, m_nHeightStyle);
    if (version >= 88)
        Io(ar, m_nArchivedWord);
    if (version >= 90) {
        Io(ar, m_nInnerWidth);
        Io(ar, m_nInnerHeight);
        // Loaded inner sizes are held between 0 and one million, so the sums in RecalcLayout start
        // from bounded values.
        m_nInnerWidth = std::clamp(m_nInnerWidth, 0, 1000000);
        m_nInnerHeight = std::clamp(m_nInnerHeight, 0, 1000000);
    }
}

void CExternalImageItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // Starting from 0LL makes the sums 64-bit before LayoutBound.
    m_nWidth = LayoutBound(0LL + m_nInnerWidth + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT]);
    m_nHeight = LayoutBound(0LL + m_nInnerHeight + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
}

void CExternalImageItem::SetRect(int left, int top, int right, int bottom)
{
    // Only a positioned item takes the new origin; a flowing item keeps its place and takes only
    // the size.
    if (m_bPositioned) {
        m_nX = left;
        m_nY = top;
    }
    // The inner size is the rectangle less the insets, never below 0: a 200-wide rectangle with
    // insets 10 and 10 gives 180, and RecalcLayout below turns it back into 200.
    m_nInnerWidth = std::max(0, right - left - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT]);
    m_nInnerHeight = std::max(0, bottom - top - m_nInset[SIDE_TOP] - m_nInset[SIDE_BOTTOM]);
    OnResized();
    RecalcLayout();
}

void CExternalImageItem::Draw(CDC* dc)
{
    // The dashed frame marks the inner area before the base item paints.
    if (dc)
        dc->DrawFocusRect(CRect(m_nInset[SIDE_LEFT], m_nInset[SIDE_TOP], m_nWidth - m_nInset[SIDE_RIGHT],
                                m_nHeight - m_nInset[SIDE_BOTTOM]));
    CItem::Draw(dc);
    if (!dc)
        return;
    // Placeholder: the address in magenta.
    CRect rc(m_nInset[SIDE_LEFT] + 2, m_nInset[SIDE_TOP] + 2, m_nWidth - m_nInset[SIDE_RIGHT] - 2,
             m_nHeight - m_nInset[SIDE_BOTTOM] - 2);
    // The old text colour and background mode are saved and restored, since this Draw does not
    // save the whole DC.
    const COLORREF old = dc->SetTextColor(RGB(0xFF, 0x00, 0xFF));
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_strThirdName, &rc, DT_WORDBREAK | DT_NOPREFIX);
    dc->SetBkMode(mode);
    dc->SetTextColor(old);
}

void CExternalImageItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    WriteTextBoxStyle(out);
    CString href;
    // The href is built from the path between the page's folder and the link's target folder.
    m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, m_link.m_pTargetFolder), out);
    CString placed = GetStyle();
    // A link wraps the picture; the anchor gets the placement style that MovePlacementToLink
    // returns from the item's style.
    if (!href.IsEmpty()) {
        out.Append("<a").Append(href);
        const CString place = MovePlacementToLink(placed);
        if (!place.IsEmpty())
            out.AppendAttribute("style", place);
        out.Append(">");
    }
    out.Append("<img");
    if (!m_strName.IsEmpty())
        out.AppendAttribute("id", GetHtmlId());
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    // alt is required; an empty one marks a picture without text, but a linked picture
    // is all its link shows and names it.
    out.AppendAttribute("alt", href.Find(" href=") >= 0 ? PictureName(*this) : m_strText.GetUtf8());
    CString style;
    // Style 2 fixes a dimension and style 1 only caps it; any other value writes nothing for that
    // dimension.
    if (m_nWidthStyle == 2)
        style.AppendFormat("width:%dpx;", m_nWidth);
    else if (m_nWidthStyle == 1)
        style.AppendFormat("max-width:%dpx;", m_nWidth);
    if (m_nHeightStyle == 2)
        style.AppendFormat("height:%dpx;", m_nHeight);
    else if (m_nHeightStyle == 1)
        style.AppendFormat("max-height:%dpx;", m_nHeight);
    style += placed;
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    // The address is escaped with UrlEscapeUnsafe before going into src.
    out.AppendAttribute("src", UrlEscapeUnsafe(m_strThirdName));
    out.Append(">\r\n");
    if (!href.IsEmpty())
        out.Append("</a>");
    WriteParagraphEnd(out);
}
