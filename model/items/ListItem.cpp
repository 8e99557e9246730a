/*
 * Describes a list item whose text holds one entry per line. The item is read and written through
 * Serialize, laid out for the editor, painted, and published as an HTML list. RecalcLayout splits
 * the text with ReadListLines, builds one Label per line with ListLabel, and stacks the lines to
 * set the item's height. Draw uses those labels and TextColumn to paint markers and text where the
 * published page would put them. WriteHtml writes the same lines as li elements inside one div.
 * Draw and WriteHtml re-split m_strText on each call, and Draw only uses labels up to the current
 * line count, so RecalcLayout must run after the text changes.
 */
#include "model/items/ListItem.h"
#include "model/SizeLimits.h"
#include "model/Escaping.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/SiteObject.h"
#include "model/TextRuns.h"
#include <algorithm>
#include <cstdlib>

using archive_io::Io;

namespace {

// Pairs each style number with its list element kind, ordered for ol and unordered for ul, and
// with the inline CSS for its marker.
struct ListStyle {
    bool ordered;
    const char* css;
};

// Indexed by m_nStyle. Style 0 is the icon list, which has no browser marker.
const ListStyle kStyles[10] = {
    {false, "list-style:none;margin-left:0px;"},
    {true, "list-style-type:decimal;"},
    {false, "list-style-type:disc;"},
    {false, "list-style-type:circle;"},
    {false, "list-style-type:square;"},
    {true, "list-style-type:lower-greek;"},
    {true, "list-style-type:upper-greek;"},
    {true, "list-style-type:lower-alpha;"},
    {true, "list-style-type:upper-alpha;"},
    {true, "list-style-type:upper-roman;"},
};

// The site stylesheet gives lists a left margin of this much and no padding: the entries'
// text starts there and the markers stand in the margin, their right edge a space before
// the text. A list without markers (style 0) has the margin taken away and pads its
// entries by the label column instead.
constexpr int kListMargin = 20;

// Converts UTF-8 text from the formatting helpers into the wide strings that labels use.
CWString Wide(const CString& utf8)
{
    CWString w;
    w.FromUtf8(utf8.GetString());
    return w;
}

} // namespace

std::vector<CWString> ReadListLines(const CWString& text)
{
    std::vector<CWString> lines;
    const int n = text.GetLength();
    if (n == 0)
        return lines;
    // The result always starts with one empty line, and each line feed opens another. So "a\nb"
    // gives two lines and "\n" gives two empty lines. A carriage return is below 32 and is
    // dropped, so CR LF ends a line once.
    const char16_t* p = text.GetBuffer();
    lines.emplace_back();
    lines.back().SetText(u"");
    for (int i = 0; i < n; ++i) {
        if (p[i] == u'\n') {
            lines.emplace_back();
            lines.back().SetText(u"");
        } else if (p[i] >= 32) {
            lines.back().AppendChar(p[i]);
        }
    }
    return lines;
}

CWString ListLabel(int style, int n)
{
    CWString label;
    label.SetText(u"");
    switch (style) {
    // Numbers are written in full, so entry 12 gives "12.".
    case 1: return Wide(CString::Formatted("%d.", n));
    case 2: label.AppendChar(u'\u25CF'); break;
    case 3: label.AppendChar(u'\u25CB'); break;
    case 4: label.AppendChar(u'\u25A0'); break;
    case 5:
        // Entry n gives code 0x03B0 + n % 25. This starts at 0x03B1 for entry 1 and wraps after 24
        // entries, because 25 gives 0x03B0.
        label.AppendChar(char16_t(0x03B0 + n % 25));
        label.AppendChar(u'.');
        break;
    case 6:
        label.AppendChar(char16_t(0x0390 + n % 25));
        label.AppendChar(u'.');
        break;
    case 7:
        // Entry 1 gives "a." and entry 26 gives "a." again, because the letter index is taken
        // modulo 25.
        label.AppendChar(char16_t(u'a' + (n - 1) % 25));
        label.AppendChar(u'.');
        break;
    case 8:
        label.AppendChar(char16_t(u'A' + (n - 1) % 25));
        label.AppendChar(u'.');
        break;
    case 9: {
        static const char* const kTens[10] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
        static const char* const kUnits[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
        // Only the last two digits count: entry 14 gives "X" + "IV" + ".", which is "XIV.", and so
        // does entry 114.
        const int m = n % 100;
        return Wide(CString(kTens[m / 10]) + kUnits[m % 10] + ".");
    }
    default: break;
    }
    return label;
}

CRect CListItem::TextColumn() const
{
    // The list element's box stands the margin right of the item's place and keeps the
    // item's width; an icon list's entries are padded by the label column inside it.
    if (m_nStyle == 0)
        return CRect(m_nInset[SIDE_LEFT] + m_nLabelWidth, 0, m_nWidth - m_nInset[SIDE_RIGHT], 0);
    // Example: with a left inset of 4, a right inset of 4 and a width of 200, the column runs from
    // 24 to 216. It has moved 20 to the right with the list's margin, and the item's width is
    // kept.
    return CRect(m_nInset[SIDE_LEFT] + kListMargin, 0, kListMargin + m_nWidth - m_nInset[SIDE_RIGHT], 0);
}

void CListItem::Serialize(CArchive& ar, int version)
{
    // The base fields come first, then line spacing, then style. Reading and writing share this
    // order, so a new field must be added at the same place in both directions.
    CItem::Serialize(ar, version);
    Io(ar, m_nLineSpacing);
    Io(ar, m_nStyle);
}

void CListItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    // One block around the list, flowing or not, so the list never stands in a paragraph.
    out.Append("<div");
    // A placed list is placed from the group, not from this block (which the stylesheet
    // makes a positioned box of its own where it stands in the flow).
    if (m_bPositioned)
        out.AppendAttributeSz("style", "position:static;");
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    out.Append(">\r\n");
    // A style outside 0 to 9 falls back to style 1 and publishes as a decimal ol.
    const ListStyle& style = kStyles[m_nStyle >= 0 && m_nStyle < 10 ? m_nStyle : 1];
    const char* element = style.ordered ? "ol" : "ul";
    // the list element carries the item's box (its place and width), and so its id
    out.Append(CString::Formatted("<%s id=\"%s\" style=\"", element, HtmlAttributeEscape(GetHtmlId()).GetString()));
    out.Append(style.css);
    out.Append(HtmlAttributeEscape(GetStyle()));
    out.Append("\"");
    WriteEventAttributes(out);
    out.Append(">");
    const std::vector<CWString> lines = ReadListLines(m_strText);
    const bool icon = m_nStyle == 0 && m_nIcon >= 1 && !m_strImageName.IsEmpty();
    // The output's raw-text flag is switched to the item's own flag only while the entries are
    // written, then put back. Later items are not affected.
    const int raw = out.m_bRawText;
    out.m_bRawText = m_bRawText;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The last entry gets a 2-pixel bottom margin and the others get the line spacing.
        // RecalcLayout adds the same amounts, so the editor's height matches the page.
        const int margin = i + 1 == lines.size() ? 2 : m_nLineSpacing;
        CString css = CString::Formatted("margin-bottom:%dpx;", margin);
        if (icon) {
            const int labelHeight = m_labels.empty() ? 16 : m_labels[0].rect.Height();
            css += "background-image:url('" + ItemFileHref(*this, out, m_strImageName)
                + "'); background-repeat:no-repeat;";
            // The icon's vertical offset uses the same formula as Draw. With a label height of 16
            // it gives 16*3/5 - 9 = 0, or -1 when the icon has a shadow. The entry is padded by
            // the label column, which is where its text starts.
            css.AppendFormat(" background-position:0px %dpx; padding-left:%dpx;",
                             labelHeight * 3 / 5 - 9 - (m_bIconShadow ? 1 : 0), m_nLabelWidth);
        }
        // An empty line hides its marker and gets a br, so the page keeps the line's height
        // without painting a bullet or number.
        if (lines[i].IsEmpty())
            css += "list-style:none;";
        out.Append("<li");
        out.AppendAttribute("style", css);
        out.Append(">");
        if (lines[i].IsEmpty())
            out.Append("<br>");
        else
            out.AppendText(lines[i]);
        out.Append("</li>\r\n");
    }
    out.m_bRawText = raw;
    out.Append(CString::Formatted("</%s></div>\r\n", element));
}

void CListItem::RecalcLayout()
{
    CItem::RecalcLayout();
    const std::vector<CWString> lines = ReadListLines(m_strText);
    // Any old labels are replaced, one per line, in line order.
    m_labels.assign(lines.size(), Label());
    m_nLabelWidth = 20;
    const bool measure = CanLayOutText();
    CDC dc;
    CFont font;
    if (measure) {
        font.CreateFontIndirect(m_lfText.Get());
        dc.SelectObject(&font);
    }
    // This is the line height used when no device can measure: the font's height in absolute
    // value, at least 1. When measuring, it is replaced by the height of the last label measured.
    int textHeight = std::max(1, std::abs(int(m_lfText->lfHeight)));
    for (size_t i = 0; i < lines.size(); ++i) {
        Label& label = m_labels[i];
        label.text = ListLabel(m_nStyle, int(i) + 1);
        int width = 16;
        if (measure) {
            // Style 0 and empty labels measure a sample text only to get a line height, and their
            // width stays 16. The other styles take the measured width of their label.
            const CSize size = m_nStyle == 0 || label.text.IsEmpty()
                ? dc.GetTextExtent(CString("xy"))
                : dc.GetTextExtent(label.text.GetBuffer(), label.text.GetLength());
            if (m_nStyle != 0)
                width = size.cx;
            textHeight = size.cy;
        }
        label.rect = CRect(0, 0, width, 0);
        m_nLabelWidth = std::max(m_nLabelWidth, width);
    }
    // Labels are right-aligned at the widest width, which is never less than 20. Example: "9." at
    // 12 and "10." at 18 give a column of 20, so "9." runs from 8 to 20. Icon lists always keep a
    // column of 20.
    if (m_nStyle == 0)
        m_nLabelWidth = 20;
    else
        for (Label& label : m_labels)
            label.rect.OffsetRect(m_nLabelWidth - label.rect.Width(), 0);
    m_nLabelGap = 12;
    int y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        m_labels[i].rect.top = y;
        m_labels[i].rect.bottom = y + textHeight;
        int advance = textHeight;
        if (!lines[i].IsEmpty() && measure) {
            CRect r = TextColumn();
            // The column's bottom is set far down so DT_CALCRECT can grow the box to the wrapped
            // height of the line. A wrapped line moves the next label down by its full height.
            r.bottom = 10000;
            dc.DrawTextW(lines[i].GetBuffer(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            advance = r.Height();
        }
        y += advance + (i + 1 == lines.size() ? 2 : m_nLineSpacing);
    }
    // The sum is done in 64 bits so that very tall lists or insets cannot overflow int before
    // LayoutBound limits the value.
    m_nHeight = LayoutBound(0LL + y + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
    // The icon bitmap is rendered only for positive icon numbers, and Draw paints it only when
    // m_dib is valid.
    if (m_nIcon >= 1)
        RenderItemIcon(m_dib, m_nIcon, m_crIcon, m_nIconShading, m_bIconShadow);
}

void CListItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    // SaveDC and RestoreDC put back the fonts and colours selected below. The CFont objects are
    // destroyed at the end of the method, while they may still be selected in the context.
    const int saved = dc->SaveDC();
    CFont font;
    font.CreateFontIndirect(m_lfText.Get());
    LOGFONT arial = m_lfText;
    // The bullet styles 2 to 4 use the text font with its face set to Arial, keeping its size and
    // weight.
    std::snprintf(arial.lfFaceName, sizeof(arial.lfFaceName), "%s", "Arial");
    CFont bulletFont;
    bulletFont.CreateFontIndirect(&arial);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crLayoutText & 0xFFFFFF);
    const std::vector<CWString> lines = ReadListLines(m_strText);
    const int left = m_nInset[SIDE_LEFT], top = m_nInset[SIDE_TOP];
    const CRect column = TextColumn();
    // The loop is bounded by both vectors, so a text edited since the last layout draws only the
    // lines that have labels.
    for (size_t i = 0; i < lines.size() && i < m_labels.size(); ++i) {
        const Label& label = m_labels[i];
        if (m_nStyle == 0) {
            if (m_nIcon >= 1 && m_dib.IsValid())
                m_dib.DrawTransparent(dc, label.rect.left + left,
                                      top + label.rect.top - 9 + label.rect.Height() * 3 / 5 - (m_bIconShadow ? 1 : 0));
        } else {
            // as the browser places an outside marker: its right edge a space before the text
            dc->SelectObject(&font);
            // The space is measured in the text font even for bullets, because the browser's gap
            // belongs to the text.
            const int space = dc->GetTextExtent(CString(" ")).cx;
            dc->SelectObject(m_nStyle >= 2 && m_nStyle <= 4 ? &bulletFont : &font);
            dc->TextOutW(column.left - space - label.rect.Width(), label.rect.top + top, label.text.GetBuffer(),
                         label.text.GetLength());
        }
        if (!lines[i].IsEmpty()) {
            dc->SelectObject(&font);
            // The bottom is at least the line's top, so the rectangle is never inverted when a
            // label lies below the item's height.
            CRect r(column.left, label.rect.top + top, column.right, std::max(m_nHeight, label.rect.top + top));
            dc->DrawTextW(lines[i].GetBuffer(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    dc->RestoreDC(saved);
}
