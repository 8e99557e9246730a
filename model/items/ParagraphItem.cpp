/*
 * Keeps a rich-text paragraph's numbered link records and its line-height and column settings,
 * writes it as a styled <p>, and measures and paints its text. Serialize reads the links and
 * clamps the numbers that WriteHtml turns into CSS. RecalcLayout frees the cached text picture in
 * m_dib2 and measures the text within the item's insets, setting the width and, when needed, the
 * height. Draw rebuilds that picture on demand before painting it.
 */
#include "model/items/ParagraphItem.h"
#include "model/SizeLimits.h"
#include "model/Border.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/TextRuns.h"
#include "framework/core/Dc.h"

#include <algorithm>

namespace {
constexpr int kMaxParagraphLineHeight = 1000; // 10100 percent
constexpr int kMaxParagraphExtraColumns = 99;
constexpr int kMaxParagraphColumnGap = kMaxLayoutDistance; // pixels, as every other distance
} // namespace

void CParagraphItem::Serialize(CArchive& ar, int version)
{
    using archive_io::Io;
    CItem::Serialize(ar, version);
    if (ar.IsStoring()) {
        // The count goes first, then each number with its link record; loading reads the same
        // order.
        ar << std::int32_t(m_links.size());
        for (const auto& [number, link] : m_links) {
            ar << WORD(number);
            link->Serialize(ar, version);
        }
    } else {
        // Cleared first so that loading into an existing item keeps none of its old links.
        m_links.clear();
        std::int32_t count = 0;
        ar >> count;
        // Each entry takes at least its number and a few words of link record.
        ar.CheckCount(count, 2 + 4);
        for (std::int32_t i = 0; i < count; ++i) {
            WORD number = 0;
            ar >> number;
            auto link = std::make_unique<CItemLink>();
            link->Serialize(ar, version);
            // If a file repeats a number, the later record replaces the earlier one.
            m_links[number] = std::move(link);
        }
    }
    Io(ar, m_crEditorBack);
    // Storing always writes these fields; files older than the version keep the member defaults
    // (no line height, no extra columns, a 20-pixel gap).
    if (ar.IsStoring() || version >= 86)
        Io(ar, m_nLineHeight);
    if (ar.IsStoring() || version >= 89) {
        Io(ar, m_nExtraColumns);
        Io(ar, m_nColumnGap);
    }
    if (ar.IsLoading()) {
        // Bounded where read, so the writers' arithmetic (n * 10 + 100, columns + 1) cannot
        // overflow and no negative size reaches a style: 0 is "not set" for each.
        m_nLineHeight = std::clamp(m_nLineHeight, 0, kMaxParagraphLineHeight);
        m_nExtraColumns = std::clamp(m_nExtraColumns, 0, kMaxParagraphExtraColumns);
        m_nColumnGap = std::clamp(m_nColumnGap, 0, kMaxParagraphColumnGap);
    }
}

void CParagraphItem::WriteHtml(CPageOutput& out)
{
    // Only the base layout is refreshed here, not the text measurement, so writing the page leaves
    // m_dib2 in place.
    CItem::RecalcLayout();
    CItem::WriteHtml(out);
    out.Append("<p");
    WriteIdClassTitle(out);
    CString style = GetStyle();
    if (m_nLineHeight != 0)
        style.AppendFormat("line-height:%d%%;", m_nLineHeight * 10 + 100);
    if (m_nExtraColumns > 0) {
        // Example: 2 extra columns give a column count of 3, written with the -moz- and -webkit-
        // copies for other browsers.
        const int columns = m_nExtraColumns + 1;
        style.AppendFormat("column-count:%d;-moz-column-count:%d;-webkit-column-count:%d;", columns, columns, columns);
        style.AppendFormat("column-gap:%dpx;-moz-column-gap:%dpx;-webkit-column-gap:%dpx;", m_nColumnGap, m_nColumnGap,
                           m_nColumnGap);
    }
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    out.Append(">");
    // The item's link, if any, wraps the text inside the <p>; its closing markup is returned and
    // appended after the text.
    const CString closeLink = OpenItemLink(*this, out);
    WriteRichText(*this, out);
    out.Append(closeLink);
    out.Append("</p>");
    out.AppendLine();
}

void CParagraphItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    // Builds the picture when RecalcLayout has freed it; if it still is not valid, nothing but the
    // base item is painted.
    EnsureRichTextBitmap(*this);
    if (m_dib2.IsValid())
        m_dib2.DrawTransparent(dc, m_nInset[SIDE_LEFT], m_nInset[SIDE_TOP]);
}

void CParagraphItem::RecalcLayout()
{
    CItem::RecalcLayout();
    SetRichEditFont(*this, nullptr);
    m_dib2.Free();
    const CRect r = GetRect();
    // Min and max give a positive span even if the rectangle's sides are reversed.
    const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    const int content = (right - m_nInset[SIDE_RIGHT]) - (left + m_nInset[SIDE_LEFT]);
    if (content < 1)
        return;
    // The text's picture waits for the first paint.
    MeasureRichTextSize(*this, content);
    if (m_nTextWidth < 1)
        return;
    // The sums are taken in 64 bits before LayoutBound bounds them, so huge insets cannot overflow
    // an int.
    m_nWidth = LayoutBound(0LL + m_nTextWidth + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT]);
    const int needed = LayoutBound(0LL + m_nTextHeight + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
    // Text taller than the item switches the height mode to following the text, and it stays so:
    // example, height 50 and needed 80 give mode 1 and height 80; if the text later needs only 40,
    // the height becomes 40.
    if (m_nHeight < needed)
        m_nHeightMode = 1;
    if (m_nHeightMode != 0)
        m_nHeight = needed;
}
