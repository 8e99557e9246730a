/*
 * Writes and previews a social network page plugin frame. Serialize stores the display options and
 * the page name; WriteHtml builds the plugin address from them and the item size, and Draw paints
 * a framed title with a like-button preview.
 */
#include "model/items/FacebookItem.h"
#include "model/Escaping.h"
#include "model/ItemHtml.h"
#include "model/HtmlWriting.h"
#include "model/PageOutput.h"
#include "model/SocialHosts.h"
#include "model/ItemPainting.h"
#include "framework/core/Dc.h"

// Read and write order: faces flag, stream flag, page name, border colour, colour scheme.
void CFacebookItem::Serialize(CArchive& ar, int version)
{
    using archive_io::Io;
    CItem::Serialize(ar, version);
    Io(ar, m_nShowFaces);
    Io(ar, m_nStream);
    Io(ar, m_strPage);
    Io(ar, m_crBorder);
    Io(ar, m_nColorScheme);
}

void CFacebookItem::WriteHtml(CPageOutput& out)
{
    // Unlike the other items, nothing from CItem::WriteHtml or a text box style is written; the
    // frame carries its own placement.
    out.Append("<iframe");
    out.AppendAttribute("id", GetHtmlId());
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    CString border = ColorToHtml(m_crBorder);
    // The colour's '#' is percent-encoded because it travels inside the query string.
    border.Replace("#", "%23");
    // The page address is itself passed as the encoded href parameter of the plugin address.
    const CString href = SocialNetworkHost() + "/" + m_strPage;
    const CString src =
        SocialNetworkAddress()
        + CString::Formatted(
            "/plugins/likebox.php?href=%s&width=%d&height=%d&header=false&show_faces=%s&stream=%s&border_color=%s&colorscheme=%s",
            UrlEncodePath(href).GetString(), m_nWidth, m_nHeight, m_nShowFaces ? "true" : "false",
            m_nStream ? "true" : "false", border.GetString(), m_nColorScheme == 1 ? "dark" : "light");
    out.AppendAttribute("src", src);
    out.AppendAttribute("title", FrameTitle(*this, "Facebook page"));
    out.Append(" allowtransparency=\"true\"");
    // A positioned item is placed absolutely at its x and y; a flowing one uses FlowingFrameStyle.
    out.AppendAttribute("style",
                        m_bPositioned ? CString::Formatted(
                            "position:absolute;left:%dpx;top:%dpx;border:none;width:%dpx;height:%dpx;overflow:hidden;",
                            m_nX, m_nY, m_nWidth, m_nHeight)
                                      : FlowingFrameStyle(*this));
    out.Append("></iframe>");
}

void CFacebookItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    // A hollow brush lets Rectangle draw only the frame, in the border colour.
    dc->SelectStockObject(HOLLOW_BRUSH);
    CPen frame(PS_SOLID, 1, m_crBorder & 0xFFFFFF);
    dc->SelectObject(&frame);
    dc->Rectangle(0, 0, m_nWidth, m_nHeight);
    dc->SelectStockObject(BLACK_PEN);
    CFont font;
    font.CreatePointFont(120, "Verdana");
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x98593B);
    // The page name is shown in the preview title.
    dc->TextOut(10, 10, CString::Formatted("%s on Facebook", m_strPage.GetString()));
    DrawLikeButtonPreview(dc, 10, 30);
    dc->SetTextColor(0);
    dc->RestoreDC(saved);
}
