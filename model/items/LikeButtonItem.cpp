/*
 * Stores a social like button's layout, page and colour scheme. It publishes the button as an
 * iframe to the network's like plugin and paints a preview with the page name beside it.
 */
#include "model/items/LikeButtonItem.h"
#include "model/Escaping.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/SocialHosts.h"
#include "model/ItemPainting.h"
#include "framework/core/Dc.h"

void CLikeButtonItem::Serialize(CArchive& ar, int version)
{
    using archive_io::Io;
    // These three values are read and written in this order after the base item's data.
    CItem::Serialize(ar, version);
    Io(ar, m_nLayout);
    Io(ar, m_strPage);
    Io(ar, m_nColorScheme);
}

void CLikeButtonItem::WriteHtml(CPageOutput& out)
{
    static const char* const kLayouts[3] = {"standard", "button_count", "box_count"};
    out.Append("<iframe");
    out.AppendAttribute("id", GetHtmlId());
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    CString page = m_strPage;
    // A page without "facebook" in it is taken as a path on the network's address: "mypage"
    // becomes that address followed by "/mypage".
    if (page.Find("facebook") < 0)
        page = SocialNetworkAddress() + "/" + page;
    const CString src = SocialNetworkAddress()
        + CString::Formatted("/plugins/like.php?action=like&href=%s&colorscheme=%s&layout=%s",
                             UrlEncodePath(page).GetString(), m_nColorScheme == 1 ? "dark" : "light",
                             kLayouts[m_nLayout >= 0 && m_nLayout <= 2 ? m_nLayout : 0]);
    out.AppendAttribute("src", src);
    out.AppendAttribute("title", FrameTitle(*this, "Like button"));
    out.Append(" scrolling=\"no\" frameborder=\"0\" allowTransparency=\"true\"");
    out.AppendAttribute(
        "style",
        m_bPositioned ? CString::Formatted(
            "position:absolute;left:%dpx;top:%dpx;border:none;width:%dpx;height:%dpx;border:none;overflow:hidden;",
            m_nX, m_nY, m_nWidth, m_nHeight)
                      : FlowingFrameStyle(*this));
    out.Append("></iframe>");
}

void CLikeButtonItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    DrawLikeButtonPreview(dc, 0, 0);
    dc->SetTextColor(0);
    // The page name is drawn at x 70, to the right of the preview drawn at the origin.
    dc->TextOut(70, 5, m_strPage);
    dc->RestoreDC(saved);
}
