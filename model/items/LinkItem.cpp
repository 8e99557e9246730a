/*
 * Stores, lays out, paints and publishes a text link with an optional icon. Its hover look goes
 * into the page CSS as a :hover rule on the anchor's id. That look covers italic, bold,
 * decoration, border and text colour, and the fill. Layout measures the wrapped text with the
 * entry font and switches a fixed width that is too narrow to automatic. It then sizes the box
 * from the text, the insets and the icon column. Draw, TextRect and the published padding use the
 * same column and insets, so the painted text matches the measured one.
 */
#include "model/items/LinkItem.h"
#include "model/SizeLimits.h"
#include "framework/core/Colors.h"
#include "model/Escaping.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/Clipboard.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "model/ItemPainting.h"
#include "model/PageOutput.h"
#include "model/SiteObject.h"
#include "model/TextRuns.h"
#include <algorithm>
#include <memory>

using archive_io::Io;

namespace {

// The width in pixels kept left of the text for the icon. Layout, TextRect, Draw and the published
// left padding all use it.
constexpr int kIconColumn = 24;

} // namespace

CString LinkIconTag(const CItem& item, const CPageOutput& out, int left, int top)
{
    CString tag;
    // The width and height attributes come from the rendered icon bitmap, and its path is escaped
    // for the attribute.
    tag.Format(
        "<img alt=\"o\" style=\"position:absolute; left:%dpx; top:%dpx;\" src=\"%s\" width=\"%d\" height=\"%d\">", left,
        top, HtmlAttributeEscape(ItemFileHref(item, out, item.m_strImageName)).GetString(), item.m_dib.GetWidth(),
        item.m_dib.GetHeight());
    return tag;
}

CString TransitionCss(double seconds)
{
    return seconds > 0.0
        ? CString::Formatted("transition: border %fs, color %fs, background %fs;", seconds, seconds, seconds)
        : CString();
}

CString HoverCss(int italic, int bold, int decoration, COLORREF border, COLORREF text, const CFillStyle& fill)
{
    const TextLook look{.color = text,
                        .style = FontStyleFromCode(italic),
                        .weight = FontWeightFromCode(bold),
                        .decoration = LinkHoverDecoration(decoration)};
    using enum TextLookPart;
    // Style, weight and decoration come first, then the border colour (only when set), then the
    // text colour, and the fill's CSS last.
    CString css = TextLookCss(look, {Style, Weight, Decoration});
    if (!tessel::ColorIsUnset(border))
        css += "border-color:" + ColorToHtml(border) + ";";
    css += TextLookCss(look, {Color});
    fill.WriteCss(css);
    return css;
}

void CLinkItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    m_hoverFill.Serialize(ar, version);
    Io(ar, m_nHoverBold);
    Io(ar, m_nHoverItalic);
    Io(ar, m_nHoverDecoration);
    Io(ar, m_crLinkHoverBorder);
    Io(ar, m_crLinkHoverText);
}

void CLinkItem::SerializeExtra(CArchive& ar, int version)
{
    CItem::SerializeExtra(ar, version);
    m_hoverFill.SerializeExtension(ar);
}

bool CLinkItem::ExportFiles(CPublishContext& context)
{
    CItem::ExportFiles(context);
    // Only a hover fill that is held is asked to name its image file for this run.
    if (CFillStyle* hover = m_hoverFill.IfHeld())
        hover->MakeImageFileName(context);
    return true;
}

CString CLinkItem::GetNormalCss()
{
    CString css = GetStyle();
    // With an icon the left padding grows by the icon column, so the published text clears the
    // icon as TextRect does: an inset of 4 gives padding-left:28px.
    if (m_nIcon >= 1)
        css.AppendFormat("padding-left:%dpx;", m_nInset[SIDE_LEFT] + kIconColumn);
    return css + TransitionCss(m_dTransition);
}

CString CLinkItem::GetHoverCss(CFolder* folder)
{
    // On every call a held hover fill is pointed at the page's folder before its CSS is written.
    if (CFillStyle* hover = m_hoverFill.IfHeld())
        hover->m_pFolder = folder;
    return HoverCss(m_nHoverItalic, m_nHoverBold, m_nHoverDecoration, m_crLinkHoverBorder, m_crLinkHoverText,
                    m_hoverFill.Get());
}

void CLinkItem::WriteHtml(CPageOutput& out)
{
    // The generated id stands in for a missing name; the project keeps its own.
    const CString id = GetHtmlId();
    CItem::WriteHtml(out);
    if (!m_bPositioned)
        out.Append("<p>");
    // The id is CSS-escaped so that both rules select this anchor. A rule with empty text is not
    // written.
    const CString selector = "#" + CssEscapeIdent(id.GetString());
    const CString normal = GetNormalCss();
    const CString hover = GetHoverCss(out.m_pPageFolder);
    if (!normal.IsEmpty())
        out.AppendCssLine((selector + " { " + normal + " }").GetString());
    if (!hover.IsEmpty())
        out.AppendCssLine((selector + ":hover { " + hover + " }").GetString());
    out.Append("<a");
    out.AppendAttribute("id", id);
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    CString href;
    // BuildHref gets the path from the page's folder to the target's folder. Its result is
    // appended as it stands, so it holds the whole attribute text or nothing.
    m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, m_link.m_pTargetFolder), out);
    // Without a target the anchor has no address: an empty one would only reload the page
    // (a page that is gone is reported by generation).
    out.Append(href);
    WriteEventAttributes(out);
    out.Append(">");
    if (m_nIcon >= 1 && m_dib.IsValid())
        out.Append(LinkIconTag(*this, out, m_nInset[SIDE_LEFT], m_nHeight * 3 / 5 - 10));
    {
        // The item's raw-text setting governs only the text written inside these braces.
        const CRawTextScope raw(out, m_bRawText);
        out.AppendText(m_strText);
    }
    out.Append("</a>");
    if (!m_bPositioned)
        out.Append("</p>");
    out.AppendLine();
}

void CLinkItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // The icon is rendered again on each layout, from its number, colour, shading and shadow.
    if (m_nIcon >= 1)
        RenderItemIcon(m_dib, m_nIcon, m_crIcon, m_nIconShading, m_bIconShadow);
    m_nLaidRoom = PlacedTextRoom(*this);
    // The room is stored even when the text cannot be laid out, and the box is then left as it is.
    if (!CanLayOutText())
        return;
    const int icon = m_nIcon >= 1 ? kIconColumn : 0;
    const int insets = m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT];
    auto measure = [this](int wrap) {
        // The wrap width is at least 1 pixel. An empty text measures as a zero-size box.
        CRect r(0, 0, std::max(wrap, 1), 0);
        CDC dc;
        CFont font;
        CreateEntryFont(font);
        dc.SelectObject(&font);
        if (!m_strText.IsEmpty())
            DrawTextWithFallback(&dc, &m_strText, &r);
        else
            r.right = r.left, r.bottom = r.top;
        return r;
    };
    // A fixed width holds the icon and the insets too: the text wraps inside them, so that
    // measuring again gives the same box. An automatic one wraps where its container's
    // edge bounds it.
    const CRect r =
        m_nWidthMode == 0 ? measure(m_nWidth - insets - icon) : AutoWidthExtent(*this, insets + icon, measure);
    const int needed = LayoutBound(0LL + r.Width() + insets + icon);
    // Take a width of 100, insets of 8 and an icon: the text wraps at 68. A word that needs 80
    // makes needed 112, which is over 100, so the mode becomes automatic and the layout runs once
    // more. The second run does not recurse, since the mode is no longer 0.
    if (m_nWidthMode == 0 && m_nWidth < needed) {
        // too narrow for a word: automatic from now on, measured as such at once
        m_nWidthMode = 1;
        RecalcLayout();
        return;
    }
    // An automatic width takes what the text needs. The height follows the text only in an
    // automatic height mode, and an icon keeps it at 16 or more.
    if (m_nWidthMode != 0)
        m_nWidth = needed;
    if (m_nHeightMode != 0)
        m_nHeight = LayoutBound(0LL + r.Height() + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
    if (icon)
        m_nHeight = std::max(m_nHeight, 16);
}

CRect CLinkItem::TextRect() const
{
    const int icon = m_nIcon >= 1 ? kIconColumn : 0;
    return CRect(m_nInset[SIDE_LEFT] + icon, m_nInset[SIDE_TOP], m_nWidth - m_nInset[SIDE_RIGHT],
                 m_nHeight - m_nInset[SIDE_BOTTOM]);
}

void CLinkItem::CreateEntryFont(CFont& font) const
{
    LOGFONT lf = m_lfLink;
    TakeOwnFontLook(lf);
    font.CreatePageTextFont(&lf, m_dTextPixels);
}

COLORREF CLinkItem::EntryColour() const
{
    // An unset text colour falls back to the site's link colour, and only the RGB bytes are kept.
    return (tessel::ColorIsUnset(m_crText) ? m_crLayoutLink : m_crText) & 0xFFFFFF;
}

UINT CLinkItem::TextFormat() const
{
    // An automatic width writes no width: the anchor is exactly as wide as its line there,
    // where the box here is rounded up to a pixel, so no alignment moves a single line. A
    // text wrapped at its container's edge fills the room left there, and its lines align.
    const int room = PlacedTextRoom(*this);
    // The text counts as wrapped when its room is bounded, that is below kNoLayoutEdge, and the
    // width reaches that room.
    const bool wrapped = room < kNoLayoutEdge && m_nWidth >= room;
    if (m_nWidthMode == 1 && !wrapped && !m_strText.ToQString().contains(u'\n'))
        return DT_WORDBREAK | DT_NOPREFIX | DT_LEFT;
    // An alignment of 1 is right, 2 is centre, and any other value is left.
    const UINT align = m_nTextAlign == 1 ? DT_RIGHT : m_nTextAlign == 2 ? DT_CENTER : DT_LEFT;
    return DT_WORDBREAK | DT_NOPREFIX | align;
}

void CLinkItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    const int icon = m_nIcon >= 1 ? kIconColumn : 0;
    // The background leaves out the icon's column.
    if (!tessel::ColorIsUnset(m_crLayoutBack))
        dc->FillSolidRect(icon, 0, m_nWidth - icon, m_nHeight, m_crLayoutBack & 0xFFFFFF);
    const int saved = dc->SaveDC();
    CFont font;
    CreateEntryFont(font);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(EntryColour());
    CRect r = TextRect();
    if (!m_strText.IsEmpty())
        dc->DrawTextW(m_strText.GetBuffer(), -1, &r, TextFormat());
    dc->RestoreDC(saved);
    // The icon is drawn after the restore, at the same place the published tag puts it.
    if (icon && m_dib.IsValid())
        m_dib.DrawTransparent(dc, m_nInset[SIDE_LEFT], m_nHeight * 3 / 5 - 10);
}

void CLinkItem::SetRect(int left, int top, int right, int bottom)
{
    // Only a positioned item moves, and a flowing one keeps its place.
    if (m_bPositioned) {
        m_nX = left;
        m_nY = top;
    }
    // A width the user changes becomes fixed.
    if (right - left != m_nWidth)
        m_nWidthMode = 0;
    m_nWidth = right - left;
    // The height change is split evenly between the top and bottom padding: a change of 10 adds 5
    // to each. With an odd change, such as 7, integer division adds 3 to each.
    const int d = (bottom - top) - m_nHeight;
    // The padding is created on demand.
    if (!m_pPadding)
        m_pPadding = std::make_unique<CBoxSpacing>();
    auto grow = [d](std::int32_t& value, std::int32_t& set) {
        value += d / 2;
        // A padding below 1 is set to 0 and marked unset, and any other value is marked set.
        if (value < 1) {
            value = 0;
            set = 0;
        } else {
            set = 1;
        }
    };
    grow(m_pPadding->m_nTop, m_pPadding->m_bTop);
    grow(m_pPadding->m_nBottom, m_pPadding->m_bBottom);
    RecalcLayout();
}
