/*
 * Keeps a group of radio buttons sharing one field name, writes it as a table with one row per
 * option line, adds a required-choice check to the form script, and measures and paints it in the
 * editor. Serialize clamps the row spacing and label gap to the limits in the class. RecalcLayout
 * rebuilds the option lines before sizing, so WriteHtml and Draw see the same lines. All of
 * layout, page and painting use rows of m_nRowSpacing + 20 pixels, and the button ids name_0,
 * name_1, … link the labels and the script to the buttons.
 */
#include "model/items/RadioChoiceItem.h"
#include "model/SizeLimits.h"
#include "model/Escaping.h"
#include "model/SiteObject.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/PageOutput.h"
#include "model/TextRuns.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using archive_io::Io;

void CRadioChoiceItem::Serialize(CArchive& ar, int version)
{
    CFormFieldItem::Serialize(ar, version);
    Io(ar, m_nRowSpacing);
    Io(ar, m_nDefault);
    Io(ar, m_bDefaultChecked);
    // Files older than version 88 keep the default gap of 10.
    if (ar.IsStoring() || version >= 88)
        Io(ar, m_nLabelGap);
    if (ar.IsLoading()) {
        // from a damaged file or paste these may be anything: rows and gaps of a page
        m_nRowSpacing = std::clamp(m_nRowSpacing, kMinRowSpacing, kMaxRowSpacing);
        m_nLabelGap = std::clamp(m_nLabelGap, 0, kMaxLabelGap);
    }
}

void CRadioChoiceItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    out.Append("<table");
    WriteIdClassTitle(out);
    CString style = GetStyle();
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append(">");
    const CString name = GetFieldName();
    // The output's raw-text flag is saved and restored around the rows, so the item's own setting
    // applies only to its labels.
    const int raw = out.m_bRawText;
    out.m_bRawText = m_bRawText;
    for (size_t i = 0; i < m_optionLines.size(); ++i) {
        CWString label, value;
        SplitLabelValue(m_optionLines[i], label, value);
        out.Append("<tr");
        out.AppendAttributeSz("valign", "middle");
        // Example: the default spacing 6 gives rows 26 high.
        out.AppendAttributeInt("height", m_nRowSpacing + 20);
        out.Append("><td><input type=\"radio\" ");
        out.AppendAttribute("name", name);
        if (!m_strClass.IsEmpty())
            out.AppendAttribute("class", m_strClass);
        if (m_nTabIndex > 0)
            out.AppendAttributeInt("tabindex", m_nTabIndex);
        // Example: field "size", option 2 gives id "size_2", which the label's for and the script
        // both use.
        const CString id = name + CString::Formatted("_%d", int(i));
        out.AppendAttribute("id", id);
        out.AppendAttributeW("value", value);
        // A default index outside the options checks no button.
        if (int(i) == m_nDefault && m_bDefaultChecked)
            out.Append(" checked");
        WriteEventAttributes(out);
        out.Append("></td><td><label");
        out.AppendAttribute("for", id);
        out.Append(">");
        out.AppendEscaped(label);
        out.Append("</label></td></tr>");
        out.AppendLine();
    }
    out.m_bRawText = raw;
    out.Append("</table>");
}

void CRadioChoiceItem::WriteValidationScript(CString& script)
{
    // With a default checked, a choice is already made, so no check is added; with no options
    // there is nothing to check.
    if (m_bDefaultChecked != 0 || m_optionLines.empty())
        return;
    const CString name = GetFieldName();
    CString test;
    for (size_t i = 0; i < m_optionLines.size(); ++i) {
        if (i > 0)
            test += " && ";
        // The test holds only when every button is unchecked: three options give three conditions
        // joined by &&.
        test += "form" + FormElementRef(name + CString::Formatted("_%d", int(i))) + ".checked==0";
    }
    // Statement gets the test, the required message escaped for a script string, and the first
    // button's reference.
    script += Statement(test, EscapeJsString(m_strRequiredMessage.GetUtf8().GetString()), FormElementRef(name + "_0"));
}

void CRadioChoiceItem::RecalcLayout()
{
    CItem::RecalcLayout();
    RebuildOptionLines();
    int height = 0, widest = 0;
    const bool measure = CanLayOutText();
    // When text cannot be laid out the labels are not measured, so widest stays 0.
    CDC dc;
    CFont font;
    if (measure) {
        font.CreateFontIndirect(m_lfText.Get());
        dc.SelectObject(&font);
    }
    long long rows = 0;
    for (const CWString& line : m_optionLines) {
        // Every line adds a row, even one with an empty label.
        rows += m_nRowSpacing + 20;
        CWString label, value;
        SplitLabelValue(line, label, value);
        if (measure && !label.IsEmpty())
            widest = std::max(widest, int(dc.GetTextExtent(label.GetBuffer(), label.GetLength()).cx));
    }
    // insets of a damaged file may be huge too: the sums are bounded, never overflow
    auto bounded = [](long long v) { return int(std::clamp<long long>(v, 0, kMaxLayoutDistance)); };
    // A group with no options is still 20 pixels high.
    height = bounded(std::max(rows, 20LL));
    // The width is a fixed 24 pixels plus the label gap, the widest label and the side insets.
    m_nWidth = bounded(24LL + m_nLabelGap + widest + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT]);
    m_nHeight = bounded(0LL + height + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
}

void CRadioChoiceItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CFont font;
    // BeginFieldPaint returns the saved DC state that RestoreDC puts back at the end.
    const int saved = BeginFieldPaint(dc, font);
    // The labels at the size the page's CSS gives them.
    CFont page;
    // The labels use the page text's pixel size, not the editor font selected for the field.
    page.CreatePageTextFont(m_lfText.Get(), m_dTextPixels);
    dc->SelectObject(&page);
    std::vector<std::pair<CWString, double>> labels;
    double widest = 0;
    for (const CWString& line : m_optionLines) {
        CWString label, value;
        SplitLabelValue(line, label, value);
        std::vector<double> widths;
        if (!label.IsEmpty())
            dc->DrawTextLines(label.ToQString(), 1000000, DT_SINGLELINE | DT_NOPREFIX, &widths);
        const double w = widths.empty() ? 0.0 : widths.front();
        widest = std::max(widest, w);
        labels.emplace_back(label, w);
    }
    // The page's table: rows aligned to their top (the stylesheet's rule over the rows'
    // valign), cells with the browser's 1-pixel padding; the button's cell holds it with its
    // 5-pixel left and 3-pixel right and top margins, and the table's width beyond both
    // columns' content goes to them in the share of their content.
    constexpr double kCellPadding = 1, kButton = 13, kButtonLeft = 5, kButtonRight = 3, kButtonTop = 3;
    const double buttonColumn = 2 * kCellPadding + kButtonLeft + kButton + kButtonRight;
    const double labelColumn = widest + 2 * kCellPadding;
    const double content = m_nWidth - m_nEffPadding[SIDE_LEFT] - m_nEffPadding[SIDE_RIGHT] - m_nEffBorder[SIDE_LEFT]
        - m_nEffBorder[SIDE_RIGHT];
    // Example: the button column is 2 + 5 + 13 + 3 = 23; a widest label of 50 makes the label
    // column 52; with content 175, extra is 100.
    const double extra = std::max(0.0, content - buttonColumn - labelColumn);
    // Continuing: labelX = 23 + 100 × 23 / 75 + 1 ≈ 54.7, drawn at 55 past the left inset.
    const double labelX = buttonColumn + extra * buttonColumn / (buttonColumn + labelColumn) + kCellPadding;
    const int x = m_nInset[SIDE_LEFT], y = m_nInset[SIDE_TOP];
    // Example: the button's top-left lies 6 pixels right of and 4 pixels below the inset corner.
    const int buttonX = x + int(kCellPadding + kButtonLeft), buttonY = y + int(kCellPadding + kButtonTop);
    CPen black(PS_SOLID, 1, 0);
    CBrush white(0xFFFFFF);
    CBrush green(0x35B938);
    for (size_t i = 0; i < labels.size(); ++i) {
        // rows as the layout counts them and the page writes them (row spacing + 20 high)
        const int offset = int(i) * (m_nRowSpacing + 20);
        const CWString& label = labels[i].first;
        if (!label.IsEmpty())
            dc->TextOutW(x + int(std::lround(labelX)), y + offset + int(kCellPadding), label.GetBuffer(),
                         label.GetLength());
        dc->SelectObject(&black);
        dc->SelectObject(&white);
        dc->Ellipse(buttonX, buttonY + offset, buttonX + int(kButton), buttonY + offset + int(kButton));
        // The checked dot is inset 4 pixels on each side, leaving 5 of the button's 13.
        if (int(i) == m_nDefault && m_bDefaultChecked) {
            dc->SelectObject(&green);
            dc->Ellipse(buttonX + 4, buttonY + offset + 4, buttonX + int(kButton) - 4,
                        buttonY + offset + int(kButton) - 4);
        }
    }
    dc->RestoreDC(saved);
}
