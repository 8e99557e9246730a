/*
 * Stores, publishes, lays out and paints a form list. It shows as a drop-down with no rows and as
 * a list box with one or more. Each option line splits into a label and a value, and WriteHtml
 * writes them as option elements, selecting the one at m_nSelected. The validation fails when
 * nothing is selected or when the chosen option's value is empty. Layout gives each row the line
 * height and 2 pixels, and SetRect turns a new height back into a row count.
 */
#include "model/items/ListControlItem.h"
#include "model/SizeLimits.h"
#include "model/TextStyle.h"
#include <algorithm>
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "model/SiteObject.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/ControlGlyphs.h"
#include "model/PageOutput.h"

using archive_io::Io;

namespace {

// An option value inside its double-quoted attribute: with raw text only the quote is
// escaped, else & < > and the quote.
CString OptionValue(const CWString& value, bool raw)
{
    const CString utf8 = value.GetUtf8();
    return raw ? HtmlQuoteEscape(utf8) : HtmlEscape(utf8, true);
}

} // namespace

void CListControlItem::Serialize(CArchive& ar, int version)
{
    CFormFieldItem::Serialize(ar, version);
    Io(ar, m_nRows);
    Io(ar, m_bMultiple);
    Io(ar, m_nSelected);
}

void CListControlItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    if (!m_bPositioned) {
        out.Append("<p");
        // A flowing list stands in a paragraph, aligned by the item's text alignment.
        if (const CString align = TextAlignCss(BlockTextAlign(m_nTextAlign)); !align.IsEmpty())
            out.AppendAttribute("style", align);
        out.Append(">");
    }
    out.Append("<select");
    WriteIdClassTitle(out);
    out.AppendAttribute("name", GetFieldName());
    WriteFieldLabel(out);
    if (m_nRows >= 1) // a size must be positive; none shows the one-line list
        out.AppendAttributeInt("size", m_nRows);
    if (m_nTabIndex > 0)
        out.AppendAttributeInt("tabindex", m_nTabIndex);
    if (m_bMultiple)
        out.Append(" multiple");
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    out.Append(">\r\n");
    // The output's raw-text mode is switched to the item's for the options and put back
    // afterwards, so the markup that follows keeps the output's own mode.
    const int raw = out.m_bRawText;
    out.m_bRawText = m_bRawText;
    for (size_t i = 0; i < m_optionLines.size(); ++i) {
        CWString label, value;
        SplitLabelValue(m_optionLines[i], label, value);
        out.Append("<option value=\"");
        out.Append(OptionValue(value, m_bRawText != 0));
        out.Append("\"");
        // At most one option is marked selected, and a negative or out-of-range index marks none.
        if (int(i) == m_nSelected)
            out.Append(" selected");
        out.Append(">");
        out.AppendEscaped(label);
        out.Append("</option>");
        out.AppendLine();
    }
    out.m_bRawText = raw;
    out.Append("</select>");
    if (!m_bPositioned)
        out.Append("</p>");
    out.AppendLine();
}

void CListControlItem::WriteValidationScript(CString& script)
{
    const CString ref = FormElementRef(GetFieldName());
    const CString el = "form" + ref;
    const CString message = ScriptMessage(m_strRequiredMessage, "The option must be selected.");
    // The first statement catches no selection at all. The second catches a selected option whose
    // value is empty, such as a leading prompt entry.
    script += Statement(el + ".selectedIndex<0", message, ref);
    script += "if(" + el + ".selectedIndex>=0) if(" + el + ".options[" + el
        + ".selectedIndex].value.length==0){ alert('" + message + "'); " + el + ".focus(); return false; }";
}

void CListControlItem::SetSiteStyles(CSiteStyles* styles)
{
    CFormFieldItem::SetSiteStyles(styles);
    // Without styles the paragraph style is cleared, and RecalcLayout then adds no margins.
    m_pParagraphStyle = styles ? &styles->m_base : nullptr;
}

void CListControlItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // The option lines are rebuilt before each measure.
    RebuildOptionLines();
    m_nLineHeight = MeasureLineHeight();
    // As the browser draws them: a row is a text line and 2 pixels; a drop-down shows one
    // row, a list box its rows.
    m_nHeight = LayoutBound((m_nLineHeight + 2LL) * std::max(1, m_nRows) + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
    // A flowing list box stands in a paragraph, which adds the text style's margins.
    if (m_nType == ITEM_LIST_CONTROL && m_pParagraphStyle) {
        // This applies only when the type is ITEM_LIST_CONTROL. The margins are clamped to 0
        // through 100000.
        m_nEffMargin[0] += std::clamp(m_pParagraphStyle->m_nMarginTop, 0, 100000);
        m_nEffMargin[2] += std::clamp(m_pParagraphStyle->m_nMarginBottom, 0, 100000);
    }
}

void CListControlItem::SetRect(int left, int top, int right, int bottom)
{
    m_nX = left;
    m_nY = top;
    m_nWidth = right - left;
    // The rows change only when the height changed and a line height is known. A height of 76 with
    // insets of 4 and a line of 16 gives 72 / 18 = 4 rows, and a height under the insets gives 0
    // rows, a drop-down. RecalcLayout then snaps the height back to whole rows.
    if (bottom - top != m_nHeight && m_nLineHeight > 0) {
        m_nRows = std::max(0, (bottom - top - m_nInset[SIDE_TOP] - m_nInset[SIDE_BOTTOM]) / (m_nLineHeight + 2));
        m_nHeight = bottom - top;
    }
    RecalcLayout();
}

void CListControlItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CFont font;
    const int saved = BeginFieldPaint(dc, font);
    dc->TextOut(m_nInset[SIDE_LEFT], m_nInset[SIDE_TOP], m_strName);
    // A drop-down gets a 17-pixel strip with an arrow at its right. A list box gets a scroll bar,
    // drawn after the restore.
    if (m_nRows == 0) {
        const int right = m_nWidth - m_nInset[SIDE_RIGHT];
        CRect strip(right - 17, m_nInset[SIDE_TOP], right, m_nHeight - m_nInset[SIDE_BOTTOM]);
        dc->FillSolidRect(strip, 0xE0D0D0);
        DrawArrowGlyph(dc, strip.CenterPoint().x, strip.CenterPoint().y);
    }
    dc->RestoreDC(saved);
    if (m_nRows > 0)
        DrawVertScrollBar(*this, dc, m_nHeight);
}
