/*
 * Serializes, lays out, paints and writes HTML for a heading placed above a column of link
 * entries. Serialize reads the heading's font fields and the entry records, then the spacing
 * fields that depend on the archive version, and clamps them. RecalcLayout turns those fields into
 * the heading LOGFONT, grows the height to fit every row and measures one entry line. Draw and
 * WriteHtml then both place entry n at m_nFirstEntryY + n × m_nRowSpacing below the top inset,
 * shifted right by an icon column when icons show, so both rely on values from the latest
 * RecalcLayout.
 */
#include "model/items/CategoriesItem.h"
#include "model/SizeLimits.h"
#include "framework/core/Colors.h"
#include "model/Escaping.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/SiteObject.h"
#include "model/TextLookFont.h"
#include "model/TextRuns.h"
#include "model/items/LinkItem.h"
#include <algorithm>
#include <cstdio>

using archive_io::Io;

namespace {

// A link record is at least its counted strings and words.
constexpr std::uint64_t kMinLinkRecord = 16;
// Width kept free left of each entry's text for its icon; with no icon the text starts right at
// the left inset.
constexpr int kIconColumn = 24;

} // namespace

void CCategoriesItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    Io(ar, m_nHeadingBold);
    Io(ar, m_nHeadingItalic);
    Io(ar, m_nHeadingDecoration);
    Io(ar, m_crHeading);
    Io(ar, m_nHeadingSize);
    Io(ar, m_strHeadingFace);
    if (ar.IsStoring()) {
        // The count goes ahead of the records as a signed 32-bit number; loading reads it back
        // from the same place.
        ar << std::int32_t(m_entries.size());
        for (const auto& entry : m_entries)
            entry->Serialize(ar, version);
    } else {
        std::int32_t count = 0;
        ar >> count;
        // The count is handed to CheckCount, with kMinLinkRecord as the smallest size of one
        // record, before any entry is made; a negative count makes the loop below run zero times.
        ar.CheckCount(count, kMinLinkRecord);
        // Entries already held are dropped, so loading replaces the list instead of adding to it.
        m_entries.clear();
        for (std::int32_t i = 0; i < count; ++i) {
            m_entries.push_back(std::make_unique<CItemLink>());
            m_entries.back()->Serialize(ar, version);
        }
    }
    // Storing writes every field; loading reads each one only from the archive version that has
    // it, so older archives keep the member defaults (row spacing 30, heading spacing 0, entry
    // spacing 20, first entry 40).
    const bool store = ar.IsStoring();
    if (store || version >= 88)
        Io(ar, m_nRowSpacing);
    if (store || version >= 89) {
        Io(ar, m_nHeadingSpacing);
        Io(ar, m_nEntrySpacing);
    }
    if (store || version >= 90) {
        Io(ar, m_nFirstEntryY);
        Io(ar, m_nRowSpacing);
    }
    // Loaded values are bounded, so the sums in RecalcLayout and the offsets in Draw and WriteHtml
    // start from limited inputs.
    if (!store) {
        // held to what a page can use, as the common fields are
        m_nHeadingSize = std::clamp(m_nHeadingSize, -kMaxFontSize, kMaxFontSize);
        for (int* v : {&m_nRowSpacing, &m_nHeadingSpacing, &m_nEntrySpacing, &m_nFirstEntryY})
            *v = std::clamp(*v, -100000, 100000);
    }
}

void CCategoriesItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    // A flowing item gets an outer div that carries only the block text alignment, because the
    // inner box is inline-block and is aligned by its parent.
    if (!m_bPositioned) {
        out.Append("<div");
        if (const CString align = TextAlignCss(BlockTextAlign(m_nTextAlign)); !align.IsEmpty())
            out.AppendAttribute("style", align);
        out.Append(">");
    }
    // A flowing box is the container its absolutely placed entries are measured from.
    CString style = GetStyle() + "display:inline-block;";
    if (!m_bPositioned)
        style += "position:relative;";
    out.Append("<div");
    out.AppendAttribute("id", GetHtmlId());
    out.AppendAttribute("style", style);
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    out.Append(">");
    if (!m_strText.IsEmpty()) {
        using enum TextLookPart;
        // The heading's own underline choice, as the canvas draws it; a heading without one
        // keeps the entries' decoration.
        const CString css = TextLookCss(HeadingLook(), {Size, Face, Color, Style, Weight, Decoration});
        out.Append("<span");
        if (!css.IsEmpty())
            out.AppendAttribute("style", css);
        out.Append(">");
        out.AppendText(m_strText);
        out.Append("</span>");
    }
    // The page needs a named image file as well as a valid bitmap, while Draw checks only the
    // bitmap.
    const bool icon = m_nIcon >= 1 && m_dib.IsValid() && !m_strImageName.IsEmpty();
    const int xOffset = icon ? kIconColumn : 0;
    // Rows step by m_nRowSpacing from m_nFirstEntryY: with first entry 40 and spacing 30, the
    // entries sit at 40, 70, 100 below the top inset.
    int y = m_nFirstEntryY;
    for (const auto& entry : m_entries) {
        // The icon sits at the left inset, centred on the measured entry line: with a 20-pixel
        // line, the 16-pixel icon moves down by (20 - 16) / 2 = 2.
        if (icon)
            out.Append(
                LinkIconTag(*this, out, m_nInset[SIDE_LEFT], m_nInset[SIDE_TOP] + y + (m_nEntryLineHeight - 16) / 2));
        out.Append("<a");
        if (!m_strClass.IsEmpty())
            out.AppendAttribute("class", m_strClass);
        CString href;
        // The href is built from the path between the page's folder and the entry's target folder.
        entry->BuildHref(href, GetRelativePath(out.m_pPageFolder, entry->m_pTargetFolder), out);
        // Without a target the anchor has no address: an empty one would only reload the page.
        out.Append(href);
        // Each anchor is placed absolutely at the same offsets Draw uses: with both insets 5, the
        // icon column and first entry 40, the first anchor lands at left 29, top 45.
        CString css = CString::Formatted("position:absolute;left:%dpx;top:%dpx;", m_nInset[SIDE_LEFT] + xOffset,
                                         m_nInset[SIDE_TOP] + y);
        // Only an item text colour is written; otherwise the page's own link styling decides the
        // colour.
        if (!tessel::ColorIsUnset(m_crText))
            css += "color:" + ColorToHtml(m_crText) + ";";
        out.AppendAttribute("style", css);
        out.Append(">");
        out.AppendText(entry->m_wstrTitle);
        out.Append("</a>");
        y += m_nRowSpacing;
    }
    out.Append("</div>");
    if (!m_bPositioned)
        out.Append("</div>");
    out.AppendLine();
}

// A negative heading size gives 0 points; the decoration comes from HeadingDecoration, which falls
// back to the entries' decoration when the heading sets none.
TextLook CCategoriesItem::HeadingLook() const
{
    return {.faces = {m_strHeadingFace.GetString()},
            .sizePt = std::max(0, m_nHeadingSize),
            .color = m_crHeading,
            .style = FontStyleFromCode(m_nHeadingItalic),
            .weight = FontWeightFromCode(m_nHeadingBold),
            .decoration = LinkStyleDecoration(HeadingDecoration())};
}

void CCategoriesItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // The heading font starts as a copy of the text font, so any field not changed below matches
    // the entries.
    m_lfHeading = m_lfText;
    // snprintf cuts a long face name to the LOGFONT buffer and always ends it with a NUL.
    if (!m_strHeadingFace.IsEmpty())
        std::snprintf(m_lfHeading.lfFaceName, sizeof(m_lfHeading.lfFaceName), "%s", m_strHeadingFace.GetString());
    // Points become a negative LOGFONT height, which selects by character height: 16 pt gives -(16
    // × 4 + 1) / 3 = -21. A size of zero or below keeps the text font's height.
    if (m_nHeadingSize > 0)
        m_lfHeading.lfHeight = -(m_nHeadingSize * 4 + 1) / 3;
    // the heading starts from a plain font: a code that sets nothing draws it plain
    m_lfHeading.lfWeight = FW_NORMAL;
    m_lfHeading.lfItalic = m_lfHeading.lfUnderline = m_lfHeading.lfStrikeOut = 0;
    SetTextLook(m_lfHeading, HeadingLook());
    // The 0LL start makes the sum 64-bit. With insets 5 and 5, first entry 40 and three rows of
    // 30, the result is 5 + 40 + 90 + 5 = 140.
    const int needed = LayoutBound(0LL + m_nInset[SIDE_TOP] + m_nFirstEntryY
                                   + (long long)m_entries.size() * m_nRowSpacing + m_nInset[SIDE_BOTTOM]);
    // The height only grows to fit the rows; a taller height that was set by hand is kept.
    m_nHeight = std::max(m_nHeight, needed);
    // The icon bitmap is rebuilt on each layout from the icon number, colour, shading and shadow
    // settings.
    if (m_nIcon >= 1)
        RenderItemIcon(m_dib, m_nIcon, m_crIcon, m_nIconShading, m_bIconShadow);
    // "Xy" has both a capital and a descender, so its extent height is the full height of one
    // entry line, which both icon placements use.
    if (CanLayOutText()) {
        CDC dc;
        CFont font;
        font.CreateFontIndirect(m_lfText.Get());
        dc.SelectObject(&font);
        m_nEntryLineHeight = dc.GetTextExtent(CString("Xy")).cy;
    }
}

void CCategoriesItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    // SaveDC and RestoreDC put back the previously selected objects before the local fonts go out
    // of scope.
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    // Alignment code 1 is right, 2 is centre and any other value is left; it applies only to the
    // heading.
    const UINT align = m_nTextAlign == 1 ? DT_RIGHT : m_nTextAlign == 2 ? DT_CENTER : DT_LEFT;
    const int left = m_nInset[SIDE_LEFT], top = m_nInset[SIDE_TOP];
    CFont heading;
    heading.CreateFontIndirect(&m_lfHeading);
    dc->SelectObject(&heading);
    // The heading uses its own colour when set, else the layout's text colour; & 0xFFFFFF keeps
    // only the low 24 RGB bits.
    dc->SetTextColor(!tessel::ColorIsUnset(m_crHeading) ? m_crHeading & 0xFFFFFF : m_crLayoutText & 0xFFFFFF);
    // The heading may wrap only within the band between the top inset and the first entry row.
    CRect r(left, top, m_nWidth - m_nInset[SIDE_RIGHT], top + m_nFirstEntryY);
    if (!m_strText.IsEmpty())
        dc->DrawTextW(m_strText.GetBuffer(), -1, &r, DT_WORDBREAK | DT_NOPREFIX | align);
    // The entries are links, each placed by its left edge (the text alignment moves only the
    // heading): the page shows them in the site's link style (colour, weight, slant,
    // decoration, background) unless the item names its own text colour.
    CFont font;
    font.CreateFontIndirect(m_lfLink.Get());
    dc->SelectObject(&font);
    dc->SetTextColor((!tessel::ColorIsUnset(m_crText) ? m_crText : m_crLayoutLink) & 0xFFFFFF);
    // A link background is painted only when one is set and it differs from the page background.
    const bool linkBack = !tessel::ColorIsUnset(m_crLayoutLinkBack) && m_crLayoutLinkBack != m_crLayoutBack;
    const bool icon = m_nIcon >= 1 && m_dib.IsValid();
    const int column = icon ? kIconColumn : 0;
    constexpr UINT kEntryFormat = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT;
    int y = m_nFirstEntryY;
    for (const auto& entry : m_entries) {
        // Each entry gets a band one row tall, starting after the icon column.
        CRect er(left + column, top + y, m_nWidth - m_nInset[SIDE_RIGHT], top + y + m_nRowSpacing);
        if (!entry->m_wstrTitle.IsEmpty()) {
            if (linkBack) {
                CRect extent = er;
                // DT_CALCRECT only measures the wrapped text into extent, so the fill covers just
                // the title and not the whole row.
                dc->DrawTextW(entry->m_wstrTitle.GetBuffer(), -1, &extent, kEntryFormat | DT_CALCRECT);
                dc->FillSolidRect(extent, m_crLayoutLinkBack & 0xFFFFFF);
            }
            dc->DrawTextW(entry->m_wstrTitle.GetBuffer(), -1, &er, kEntryFormat);
        }
        // The icon is drawn for every entry, including entries with an empty title.
        if (icon)
            m_dib.DrawTransparent(dc, left, top + y + (m_nEntryLineHeight - 16) / 2);
        y += m_nRowSpacing;
    }
    dc->RestoreDC(saved);
}
