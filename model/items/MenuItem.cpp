/*
 * Describes a menu bar item: a row of top entries, each of which can own a drop-down list of
 * entries. A drop entry belongs to the top entry whose m_nNumber equals its own. RecalcLayout sets
 * those numbers from the top entries' positions and measures each caption into an entry width, an
 * x position and the bar's height. BarCells turns those widths into the cells of the table that
 * WriteHtml publishes, and Draw paints captions and separators into those cells. WriteHtml writes
 * per-menu CSS classes, show and hide scripts, the bar table, and one hidden, positioned table per
 * drop-down. Widths and numbers come from the last RecalcLayout, so it must run before drawing or
 * publishing.
 */
#include "model/items/MenuItem.h"
#include "model/SizeLimits.h"
#include "framework/core/Colors.h"
#include "model/Escaping.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/HtmlWriting.h"
#include "model/ItemAction.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/SiteObject.h"
#include "model/TextLookFont.h"
#include "model/TextRuns.h"
#include "model/items/FormFieldItem.h"
#include <algorithm>
#include <climits>
#include <cstdio>

using archive_io::Io;

namespace {

// Smallest entry record: link words and counted strings.
constexpr std::uint64_t kMinEntryRecord = 20;

// What an entry sets of its own: colour when set, bold and italic when ticked.
TextLook EntryLook(const CMenuEntry& e)
{
    // The colour is passed through as it is, and Draw and the CSS check whether it is unset. Bold
    // and italic count only when the flag is exactly 1.
    return {.color = e.m_crColor,
            .style = FontStyleFromFlag(e.m_bItalic == 1),
            .weight = FontWeightFromFlag(e.m_bBold == 1)};
}

CString EntryLookCss(const CMenuEntry& e)
{
    using enum TextLookPart;
    // Only colour, weight and style are written, joined by spaces. An empty result means the entry
    // has nothing of its own, and entryLook skips it.
    return TextLookCss(EntryLook(e), {Color, Weight, Style}, " ");
}

// A level's italic, bold and decoration codes (decoration: 0 none, 1 underline, 2 line-through).
TextLook LevelLook(int italic, int bold, int decoration)
{
    return {.style = FontStyleFromCode(italic),
            .weight = FontWeightFromCode(bold),
            .decoration = LinkStyleDecoration(decoration)};
}

// Hover texts that differ from the normal look.
CString HoverDiff(int italic, int bold, int decoration, int baseItalic, int baseBold, int baseDecoration)
{
    // Each part that equals the normal look is set back to NotSet. Example: a hover that only
    // turns on bold, with italic and decoration the same as normal, writes just the weight.
    TextLook look = LevelLook(italic, bold, decoration);
    if (italic == baseItalic)
        look.style = FontStyle::NotSet;
    if (bold == baseBold)
        look.weight = FontWeight::NotSet;
    if (decoration == baseDecoration)
        look.decoration = TextDecoration::NotSet;
    using enum TextLookPart;
    return TextLookCss(look, {Style, Weight, Decoration});
}

const char* SeparatorHtml(int kind)
{
    // This table and the one in SeparatorText hold the same ten separators, as HTML and as text,
    // at the same indexes. They must change together so the editor paints what the page shows.
    static const char* const kTexts[11] = {"",         "|",        ":",       "::",   "&bull;", "&raquo;",
                                           "&curren;", "&middot;", "&laquo;", "&gt;", "&lt;"};
    return kind >= 1 && kind <= 10 ? kTexts[kind] : "";
}

const char16_t* SeparatorText(int kind)
{
    static const char16_t* const kTexts[11] = {u"",       u"|",      u":",      u"::", u"\u2022", u"\u00BB",
                                               u"\u00A4", u"\u00B7", u"\u00AB", u">",  u"<"};
    return kind >= 1 && kind <= 10 ? kTexts[kind] : u"";
}

void SerializeEntries(CArchive& ar, int version, std::vector<std::unique_ptr<CMenuEntry>>& list)
{
    if (ar.IsStoring()) {
        // The count is stored as a 32-bit value and followed by the entries, each with its own
        // m_nNumber, so the link between drop entries and top entries survives saving.
        ar << std::int32_t(list.size());
        for (const auto& e : list)
            e->SerializeMenuEntry(ar, version);
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    // The count is checked before any entry is allocated, and the old list is dropped only after
    // that check.
    ar.CheckCount(count, kMinEntryRecord);
    list.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        list.push_back(std::make_unique<CMenuEntry>());
        list.back()->SerializeMenuEntry(ar, version);
    }
}

} // namespace

// A new entry links to "/" until it is given a target.
CMenuEntry::CMenuEntry() { m_link.m_strUrl = CString("/"); }

void CMenuEntry::SerializeMenuEntry(CArchive& ar, int version)
{
    // The entry record is the link, then the caption, colour, bold, italic and number. This order
    // must match between saving and loading.
    m_link.Serialize(ar, version);
    m_strCaption.Serialize(ar);
    Io(ar, m_crColor);
    Io(ar, m_bBold);
    Io(ar, m_bItalic);
    Io(ar, m_nNumber);
}

// The field order here is the file format: the drop-down look, then the hover codes, then the top
// list before the drop list.
void CMenuItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    m_dropFill.Serialize(ar, version);
    m_dropBorder.Serialize(ar, version);
    Io(ar, m_nDropWidth);
    Io(ar, m_crBarHover);
    Io(ar, m_crDropText);
    Io(ar, m_crDropHighlight);
    Io(ar, m_crDropHover);
    Io(ar, m_crSeparator);
    Io(ar, m_strDropFace);
    Io(ar, m_nSeparator);
    Io(ar, m_nDropSize);
    Io(ar, m_nDropBold);
    Io(ar, m_nDropItalic);
    Io(ar, m_nDropDecoration);
    Io(ar, m_nBarHoverItalic);
    Io(ar, m_nBarHoverBold);
    Io(ar, m_nBarHoverDecoration);
    Io(ar, m_nDropHoverItalic);
    Io(ar, m_nDropHoverBold);
    Io(ar, m_nDropHoverDecoration);
    SerializeEntries(ar, version, m_topEntries);
    SerializeEntries(ar, version, m_dropEntries);
    if (ar.IsLoading()) {
        // held to what a page can use, as the common fields are
        m_nDropWidth = std::clamp(m_nDropWidth, -1000000, 1000000);
        m_nDropSize = std::clamp(m_nDropSize, -kMaxFontSize, kMaxFontSize);
    }
}

void CMenuItem::SerializeExtra(CArchive& ar, int version)
{
    CItem::SerializeExtra(ar, version);
    // The drop-down fill has its own extension data, written after the base item's.
    m_dropFill.SerializeExtension(ar);
}

bool CMenuItem::ExportFiles(CPublishContext& context)
{
    CItem::ExportFiles(context);
    // Gives the drop-down fill its image file name for publishing, along with the base item's
    // files.
    m_dropFill.MakeImageFileName(context);
    return true;
}

// Every class, function and element id that this menu writes starts with this name, so two menus
// on one page do not clash.
CString CMenuItem::GetScriptName() const { return ScriptIdentifier(GetHtmlId()); }

bool CMenuItem::HasOwnFont(const CMenuEntry& e)
{
    const TextLook look = EntryLook(e);
    // A colour alone does not need a font of its own. Only bold or italic make layout and drawing
    // create a separate font for the entry.
    return look.weight == FontWeight::Bold || look.style == FontStyle::Italic;
}

LOGFONT CMenuItem::EntryFont(const CMenuEntry& e) const
{
    // The entry's look is applied over the bar's link font, so face and size come from the bar.
    LOGFONT lf = m_lfLink;
    SetTextLook(lf, EntryLook(e));
    return lf;
}

int CMenuItem::CountSameLevelChildren(const CMenuEntry& entry) const
{
    // Counts the drop entries that belong to this entry. WriteHtml and WriteSubmenuHtml call this
    // on every top entry to decide whether a drop-down, its script and its focus rule are written.
    return int(std::count_if(m_dropEntries.begin(), m_dropEntries.end(),
                             [&](const auto& e) { return e->m_nNumber == entry.m_nNumber; }));
}

void CMenuItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // Underline and strike-out are cleared in the stored text font too, so separators and
    // measurements never draw a line. The bar's decoration comes back only through the link font's
    // look.
    LOGFONT text = m_lfText;
    text.lfUnderline = 0;
    text.lfStrikeOut = 0;
    m_lfText = text;
    LOGFONT link = text;
    if (!m_strFontFace.IsEmpty())
        std::snprintf(link.lfFaceName, sizeof(link.lfFaceName), "%s", m_strFontFace.GetString());
    if (m_nFontSize > 0)
        link.lfHeight = -(m_nFontSize * 4 + 1) / 3;
    // the bar's look over a font without a line: a code of no line draws none
    SetTextLook(link, LevelLook(m_nItalic, m_nBold, m_nDecoration));
    m_lfLink = link;
    // Entries are painted in the item's text colour, or in the layout's link colour when that
    // colour is unset.
    m_crPaint = !tessel::ColorIsUnset(m_crText) ? m_crText : m_crLayoutLink;
    const bool measure = CanLayOutText();
    CDC dc;
    CFont font;
    if (measure) {
        font.CreateFontIndirect(m_lfLink.Get());
        dc.SelectObject(&font);
    }
    // Example: with a padding of 3, separators, and captions 40 and 50 wide, entry 0 stands at 2
    // with width 46, and x moves to 2+4+46+6+14 = 72. Entry 1 stands at 72 with width 56, and x
    // ends at 138. The bar widens to 138 if it was narrower.
    int x = 2;
    for (size_t i = 0; i < m_topEntries.size(); ++i) {
        CMenuEntry& e = *m_topEntries[i];
        // Top entries are numbered by their position on every layout. Drop entries keep their
        // stored numbers, so moving a top entry changes which drop-down it owns.
        e.m_nNumber = int(i);
        // This is a one-pixel starting box for DT_CALCRECT. An empty caption or an unmeasured one
        // gives a zero box instead, so the entry is 6 wide.
        CRect r(0, 0, 1, 0);
        if (measure && !e.m_strCaption.IsEmpty()) {
            CFont own;
            if (HasOwnFont(e)) {
                const LOGFONT lf = EntryFont(e);
                own.CreateFontIndirect(&lf);
                dc.SelectObject(&own);
            }
            // On one line, as the bar shows it: measured in a box as wide as the bar, a
            // caption wider than the bar broke there and grew the bar, and the next layout,
            // in the grown box, gave other widths (every open and save widened the menu).
            dc.DrawTextW(e.m_strCaption.GetBuffer(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
            dc.SelectObject(&font);
        } else
            r = CRect(0, 0, 0, 0);
        e.m_nWidth = r.Width() + 6;
        e.m_nHeight = r.Height() + 2 * m_nPadding;
        // The bar's height only grows here, to the tallest entry. It never shrinks below its
        // current value.
        m_nHeight = std::max(m_nHeight, e.m_nHeight);
        e.m_nX = x;
        e.m_nY = 0;
        x += 4 + e.m_nWidth + 2 * m_nPadding;
        if (m_nSeparator > 0 && i + 1 < m_topEntries.size())
            x += 14;
    }
    if (m_nWidth < x)
        m_nWidth = LayoutBound(x);
    // Alignment 2 moves every entry right by the free width, and alignment 1 moves them by half of
    // it. This matches the filler cells that WriteHtml writes.
    const int shift = m_nTextAlign == 2 ? m_nWidth - x : m_nTextAlign == 1 ? (m_nWidth - x) / 2 : 0;
    for (auto& e : m_topEntries)
        e->m_nX += shift;
}

std::vector<CRect> CMenuItem::BarCells() const
{
    // The page writes the bar as a table as wide as the item's content: entry cells as wide
    // as the layout says, separator cells 10 pixels, each with the browser's 1-pixel cell
    // padding and no spacing (the site stylesheet collapses tables), and filler cells that
    // take what is left: after the entries (alignment 0), on both sides (1) or before (2).
    constexpr int kCellPadding = 1, kSeparator = 10;
    const int left = m_nInset[SIDE_LEFT], top = m_nInset[SIDE_TOP];
    const int width = m_nWidth - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT];
    const int height = m_nHeight - m_nInset[SIDE_TOP] - m_nInset[SIDE_BOTTOM];
    const bool separators = HasSeparators();
    // Sums are kept in 64 bits and clamped to INT_MAX, so huge widths or paddings cannot wrap the
    // cell coordinates.
    long long fixed = 0;
    for (size_t i = 0; i < m_topEntries.size(); ++i) {
        fixed += m_topEntries[i]->m_nWidth + 2 * m_nPadding + 2 * kCellPadding;
        if (separators && i + 1 < m_topEntries.size())
            fixed += kSeparator + 2 * kCellPadding;
    }
    // Example: inner width 200, padding 3, entry widths 46 and 56, with separators. The cells are
    // 54, 12 and 64 wide, so fixed is 130 and extra is 70. Alignment 1 starts the first cell 35
    // pixels from the left inset.
    const long long extra = std::max<long long>(0, width - fixed);
    long long x = left + (m_nTextAlign == 2 ? extra : m_nTextAlign == 1 ? extra / 2 : 0);
    // The cells are returned in drawing order: each entry, then its separator if it is not the
    // last. The filler cells are not in the list, only their effect on the starting x.
    std::vector<CRect> cells;
    for (size_t i = 0; i < m_topEntries.size(); ++i) {
        const long long w = m_topEntries[i]->m_nWidth + 2 * m_nPadding + 2 * kCellPadding;
        cells.emplace_back(int(x), top, int(std::min<long long>(x + w, INT_MAX)), top + height);
        x += w;
        if (separators && i + 1 < m_topEntries.size()) {
            cells.emplace_back(int(x), top, int(std::min<long long>(x + kSeparator + 2 * kCellPadding, INT_MAX)),
                               top + height);
            x += kSeparator + 2 * kCellPadding;
        }
    }
    return cells;
}

void CMenuItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    const int saved = dc->SaveDC();
    // the sizes the page's CSS gives the entries and the separators
    const double entryPixels = m_nFontSize > 0 ? m_nFontSize * 4.0 / 3.0 : m_dTextPixels;
    CFont font, base;
    font.CreatePageTextFont(m_lfLink.Get(), entryPixels);
    base.CreatePageTextFont(m_lfText.Get(), m_dTextPixels);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crPaint & 0xFFFFFF);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const std::vector<CRect> cells = BarCells();
    const bool separators = HasSeparators();
    size_t cell = 0;
    // The cells are taken in the order BarCells made them, entry then separator. The cell index
    // stops the loop if the layout and the list no longer agree.
    for (size_t i = 0; i < m_topEntries.size() && cell < cells.size(); ++i) {
        const CMenuEntry& e = *m_topEntries[i];
        CRect r = cells[cell++];
        if (!e.m_strCaption.IsEmpty()) {
            CFont own;
            if (HasOwnFont(e)) {
                const LOGFONT lf = EntryFont(e);
                own.CreatePageTextFont(&lf, entryPixels);
                dc->SelectObject(&own);
            }
            // The entry's own colour wins when it is set. The bar colour and font are put back
            // after each caption, so entries do not pass their look on to each other.
            dc->SetTextColor((!tessel::ColorIsUnset(e.m_crColor) ? e.m_crColor : m_crPaint) & 0xFFFFFF);
            dc->DrawTextW(e.m_strCaption.GetBuffer(), -1, &r, format);
            dc->SelectObject(&font);
            dc->SetTextColor(m_crPaint & 0xFFFFFF);
        }
        if (separators && i + 1 < m_topEntries.size() && cell < cells.size()) {
            CRect sr = cells[cell++];
            dc->SelectObject(&base);
            dc->SetTextColor(m_crSeparator & 0xFFFFFF);
            dc->DrawTextW(SeparatorText(m_nSeparator), -1, &sr, format);
            dc->SelectObject(&font);
            dc->SetTextColor(m_crPaint & 0xFFFFFF);
        }
    }
    dc->RestoreDC(saved);
}

void CMenuItem::CollectLinks(std::vector<CItemLink*>& out)
{
    CItem::CollectLinks(out);
    // The pointers lead into the entries' link members. They stay valid until the entries are
    // destroyed, for example when loading clears and refills the lists.
    for (const auto* entries : {&m_topEntries, &m_dropEntries})
        for (auto& e : *entries)
            out.push_back(&e->m_link);
}

void CMenuItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    const CString n = GetScriptName();
    const char* N = n.GetString();
    const CString text = ColorToHtml(m_crText);
    const CString drop = ColorToHtml(m_crDropText);
    auto css = [&out](const CString& line) { out.AppendCssLine(line.GetString()); };
    using enum TextLookPart;
    const TextLook bar = LevelLook(m_nItalic, m_nBold, m_nDecoration);
    // The TC classes style bar links and the SC classes style drop-down links. Both set :link and
    // :visited to the same colour, so visited entries look the same, and both write only the
    // changes on hover.
    css(CString::Formatted("a.%sTC { padding:%dpx; %s color:%s; %s}", N, m_nPadding,
                           TextLookCss(bar, {Style, Weight}).GetString(), text.GetString(),
                           TextLookCss(bar, {Decoration}).GetString()));
    css(CString::Formatted("a.%sTC:link { color:%s; }", N, text.GetString()));
    css(CString::Formatted("a.%sTC:visited { color:%s; }", N, text.GetString()));
    css(CString::Formatted(
        "a.%sTC:hover { color:%s; %s}", N, ColorToHtml(m_crBarHover).GetString(),
        HoverDiff(m_nBarHoverItalic, m_nBarHoverBold, m_nBarHoverDecoration, m_nItalic, m_nBold, m_nDecoration)
            .GetString()));
    // The drop-down's face, size, italic and bold are given only to its links. A drop size of 0 or
    // less is written as 0.
    const CString dropLook = TextLookCss({.faces = {m_strDropFace.GetString()},
                                          .sizePt = std::max(0, m_nDropSize),
                                          .style = FontStyleFromCode(m_nDropItalic),
                                          .weight = FontWeightFromCode(m_nDropBold)},
                                         {Size, Style, Weight, Face});
    css(CString::Formatted(
        "a.%sSC { padding:%dpx;  color:%s; %s %s }", N, m_nPadding, drop.GetString(),
        TextLookCss({.decoration = LinkStyleDecoration(m_nDropDecoration)}, {Decoration}).GetString(),
        dropLook.GetString()));
    css(CString::Formatted("a.%sSC:link { color:%s; }", N, drop.GetString()));
    css(CString::Formatted("a.%sSC:visited { color:%s; }", N, drop.GetString()));
    css(CString::Formatted("a.%sSC:hover { color:%s; %s}", N, ColorToHtml(m_crDropHover).GetString(),
                           HoverDiff(m_nDropHoverItalic, m_nDropHoverBold, m_nDropHoverDecoration, m_nDropItalic,
                                     m_nDropBold, m_nDropDecoration)
                               .GetString()));
    css(CString::Formatted("td.%sSP { color:%s;}", N, ColorToHtml(m_crSeparator).GetString()));
    // An entry's own colour, bold and italic (the Menu Item dialog) over its level's look,
    // by the id of its cell; hovering keeps the level's hover colour.
    auto entryLook = [&](const CMenuEntry& e, const CString& cell, const char* kind, COLORREF hover) {
        const CString look = EntryLookCss(e);
        if (look.IsEmpty())
            return;
        const CString a = "#" + cell + " a." + n + kind;
        css(a + ", " + a + ":link, " + a + ":visited { " + look + "}");
        if (!tessel::ColorIsUnset(e.m_crColor))
            css(a + ":hover { color:" + ColorToHtml(hover) + "; }");
    };
    for (const auto& e : m_topEntries)
        entryLook(*e, CString::Formatted("%sTI%d", N, e->m_nNumber), "TC", m_crBarHover);
    // A drop-down is open while the keyboard's focus is on its entry or inside it, so Tab
    // walks from an entry through its drop-down's entries.
    for (const auto& e : m_topEntries)
        if (CountSameLevelChildren(*e) > 0)
            css(CString::Formatted("#%sTI%d:focus-within > #%sSM%d { visibility:visible !important; }", N, e->m_nNumber,
                                   N, e->m_nNumber));
    for (const auto& top : m_topEntries) {
        // Drop cells are numbered 0, 1 and so on within each drop-down, in list order.
        // WriteSubmenuHtml counts the same way, so the ids match.
        int k = 0; // as the drop-down's cells are numbered
        for (const auto& e : m_dropEntries)
            if (e->m_nNumber == top->m_nNumber)
                entryLook(*e, CString::Formatted("%sSI%dx%d", N, top->m_nNumber, k++), "SC", m_crDropHover);
    }

    out.Append("<script type=\"text/javascript\">\r\n");
    // Leaving an entry or a drop cell starts a one-second timer that hides every drop-down.
    // Showing one cancels the timer and hides the others.
    out.Append(CString::Formatted(
        "var %sHideTimer = null;function %sTimerMenu(){if(%sHideTimer) clearTimeout(%sHideTimer);%sHideTimer = setTimeout(\"%sHideAll();\",1000);}\r\n",
        N, N, N, N, N, N));
    out.Append(CString::Formatted(
        "function %sHideMenu(menuname){document.getElementById(menuname).style.visibility = 'hidden';}\r\n", N));
    out.Append(CString::Formatted("function %sShowMenu(menuname){\r\n", N));
    out.Append(CString::Formatted("if(%sHideTimer) clearTimeout(%sHideTimer);\r\n", N, N));
    out.Append("document.getElementById(menuname).style.visibility = 'visible';\r\n");
    // Collects one hide call for each top entry that has a drop-down. This becomes the body of
    // HideAll.
    CString hideAll;
    for (const auto& e : m_topEntries) {
        if (CountSameLevelChildren(*e) > 0) {
            out.Append(CString::Formatted("if(menuname!='%sSM%d') %sHideMenu('%sSM%d');", N, e->m_nNumber, N, N,
                                          e->m_nNumber));
            hideAll.AppendFormat("%sHideMenu('%sSM%d');", N, N, e->m_nNumber);
        }
        out.Append("\r\n");
    }
    out.Append("}\r\n");
    out.Append(CString::Formatted("function %sHideAll(){", N) + hideAll + "}\r\n");
    // Without a mouse nothing hovers: a first touch on an entry with a drop-down opens it,
    // the next one (the drop-down then showing) follows the entry's link.
    out.Append(CString::Formatted(
        "function %sTouchMenu(cell,menuname){var a=document.getElementById(cell).getElementsByTagName('a')[0];"
        "if(!a) return;var follow=true;"
        "a.addEventListener('pointerdown',function(e){follow=e.pointerType!=='touch'||"
        "getComputedStyle(document.getElementById(menuname)).visibility==='visible';});"
        "a.addEventListener('click',function(e){if(!follow){e.preventDefault();%sShowMenu(menuname);}follow=true;});}\r\n",
        N, N));
    out.Append("</script>\r\n");

    WriteTextBoxStyle(out);
    CString style = GetStyle();
    // A bar in the flow is aligned by its margins for block alignments 0 to 2. It is made relative
    // so the drop-downs' absolute left and top are measured from the bar.
    if (!m_bPositioned) {
        static const char* const kMargins[3] = {"margin-right:auto;", "margin-left:auto;",
                                                "margin-right:auto;margin-left:auto;"};
        if (m_nBlockAlign >= 0 && m_nBlockAlign < 3)
            style += kMargins[m_nBlockAlign];
        // The drop-downs are placed from the bar's own box.
        style += "position:relative;";
    }
    out.Append("<div");
    out.AppendAttribute("id", GetHtmlId());
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append("><table style=\"width:100%;height:100%\">\r\n<tr style=\"vertical-align:middle;\">\r\n");
    // Filler cells go before the entries for alignments 1 and 2 and after them for 0 and 1. This
    // is the same free space that BarCells and RecalcLayout shift by.
    if (m_nTextAlign == 1 || m_nTextAlign == 2)
        out.Append("<td> &nbsp; </td>\r\n");
    for (size_t i = 0; i < m_topEntries.size(); ++i) {
        const CMenuEntry& e = *m_topEntries[i];
        const int k = e.m_nNumber;
        out.Append("<td");
        out.AppendAttribute("id", CString::Formatted("%sTI%d", N, k));
        out.AppendAttribute(
            "style", TextAlignCss(TextAlign::Center) + CString::Formatted("width:%dpx", e.m_nWidth + 2 * m_nPadding));
        if (CountSameLevelChildren(e) > 0) {
            out.AppendAttribute("onMouseOver", CString::Formatted("%sShowMenu('%sSM%d')", N, N, k));
            out.AppendAttribute("onMouseOut", CString::Formatted("%sTimerMenu('')", N));
        } else {
            // Moving onto an entry without a drop-down closes any drop-down that is open at once.
            out.AppendAttribute("onMouseOver", CString::Formatted("%sHideAll()", N));
        }
        out.Append("><a");
        out.AppendAttribute("class", n + "TC");
        CString href;
        e.m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, e.m_link.m_pTargetFolder), out);
        out.Append(href);
        out.Append(">");
        out.AppendText(e.m_strCaption);
        out.Append("</a>");
        // Inside its entry's cell, so the tab order goes from the entry into it; it is
        // placed from the bar's box all the same (the cell is not positioned).
        if (CountSameLevelChildren(e) > 0)
            WriteSubmenuHtml(e, out);
        out.Append("</td>\r\n");
        if (HasSeparators() && i + 1 < m_topEntries.size())
            out.Append(CString::Formatted("<td class=\"%sSP\" style=\"width:10px\">%s</td>\r\n", N,
                                          SeparatorHtml(m_nSeparator)));
    }
    if (m_nTextAlign == 0 || m_nTextAlign == 1)
        out.Append("<td> &nbsp; </td>\r\n");
    out.Append("</tr>\r\n</table>");
    out.Append("</div>");
    CString touch;
    // The touch handlers are set up after the table is written, because TouchMenu looks up each
    // cell by its id when the script runs.
    for (const auto& e : m_topEntries)
        if (CountSameLevelChildren(*e) > 0)
            touch.AppendFormat("%sTouchMenu('%sTI%d','%sSM%d');", N, N, e->m_nNumber, N, e->m_nNumber);
    if (!touch.IsEmpty())
        out.Append("<script type=\"text/javascript\">" + touch + "</script>");
    WriteParagraphEnd(out);
    out.AppendLine();
}

void CMenuItem::WriteSubmenuHtml(const CMenuEntry& entry, CPageOutput& out)
{
    const CString n = GetScriptName();
    const char* N = n.GetString();
    const int i = entry.m_nNumber;
    // The fill writes its CSS for the folder of the page being published.
    m_dropFill.m_pFolder = out.m_pPageFolder;
    CString fill;
    m_dropFill.WriteCss(fill);
    // Inside the bar's box, so entry positions are the bar's own.
    out.Append("<table");
    out.AppendAttribute("id", CString::Formatted("%sSM%d", N, i));
    // Each drop-down hangs just below its entry: its left is the entry's x and its top is the
    // bar's height. It sits one level above the item's z-index and starts hidden.
    out.AppendAttribute(
        "style",
        CString::Formatted("position: absolute; left:%dpx; top:%dpx; width:%dpx; %s z-index:%d; visibility:hidden; %s",
                           entry.m_nX, entry.m_nY + m_nHeight, m_nDropWidth, fill.GetString(), m_nZIndex + 1,
                           WriteBorderStyle(m_dropBorder, "border").GetString()));
    out.Append(">\r\n");
    int k = 0;
    const CString highlight = ColorToHtml(m_crDropHighlight);
    for (const auto& e : m_dropEntries) {
        if (e->m_nNumber != i)
            continue;
        out.Append("<tr><td");
        out.AppendAttribute("id", CString::Formatted("%sSI%dx%d", N, i, k));
        out.AppendAttribute("style", CString::Formatted("padding:%dpx;", m_nPadding));
        // Hovering a drop cell also calls ShowMenu for its own drop-down. This cancels the hide
        // timer started when the pointer left the bar entry. The cell is then highlighted, and
        // leaving it clears the highlight and starts the timer again.
        out.AppendAttribute(
            "onMouseOver",
            CString::Formatted(
                "%sShowMenu('%sSM%d'); document.getElementById('%sSI%dx%d').style.backgroundColor = '%s';", N, N, i, N,
                i, k, highlight.GetString()));
        out.AppendAttribute(
            "onMouseOut",
            CString::Formatted("%sTimerMenu(''); document.getElementById('%sSI%dx%d').style.background = 'none';", N, N,
                               i, k));
        out.Append("><a");
        out.AppendAttribute("class", n + "SC");
        CString href;
        e->m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, e->m_link.m_pTargetFolder), out);
        out.Append(href);
        out.Append(">");
        out.AppendText(e->m_strCaption);
        out.Append("</a></td></tr>\r\n");
        ++k;
    }
    out.Append("</table>");
}
