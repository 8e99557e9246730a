/*
 * Implements a table of header columns and rows of text cells. Columns carry width, alignment and
 * look, and a row holds up to kTableMaxCells optional cells, its own look and a link. RecalcLayout
 * measures header and cell text with the fonts MakeFonts builds. From this it sets the header
 * height, each row's top and height, and the item's size. Draw reads those row tops and heights,
 * so layout has to run after content changes. SetRect rescales the column widths and then lays the
 * table out again.
 */
#include "model/items/TableItem.h"
#include "model/SizeLimits.h"
#include "model/Escaping.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/Exceptions.h"
#include "model/Border.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/TextLookFont.h"
#include <algorithm>
#include <cstring>

using archive_io::Io;

namespace {

// Cell text formats of the painting and the measuring.
constexpr UINT kCellPaint = DT_WORDBREAK | DT_EXPANDTABS | DT_TABSTOP | DT_NOPREFIX;
// DT_CALCRECT makes DrawTextW measure without painting and return the wrapped height for the given
// width.
constexpr UINT kCellMeasure = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX;

int MeasureHeight(CDC& dc, const CWString& text, int width)
{
    CRect r(0, 0, width, 0);
    // The rectangle fixes only the width, and the text wraps within it.
    return dc.DrawTextW(text.IsEmpty() ? u"" : text.GetBuffer(), -1, &r, kCellMeasure);
}

// Row font index: bit 0 bold, bit 1 italic.
int FontIndex(bool bold, bool italic) { return (bold ? 1 : 0) | (italic ? 2 : 0); }

} // namespace

void CTableColumn::Serialize(CArchive& ar, int version)
{
    m_strHeader.Serialize(ar);
    Io(ar, m_bBold);
    Io(ar, m_bItalic);
    Io(ar, m_crText);
    Io(ar, m_crBack);
    Io(ar, m_nWidth);
    // Alignment is read only from version 90 archives; older loads keep the default.
    if (ar.IsStoring() || version >= 90)
        Io(ar, m_nAlign);
}

void CTableRow::Serialize(CArchive& ar, int version)
{
    Io(ar, m_bBold);
    Io(ar, m_bItalic);
    Io(ar, m_crText);
    Io(ar, m_crBack);
    // A save always writes kTableMaxCells slots, set or not.
    int count = kTableMaxCells;
    Io(ar, count);
    if (ar.IsLoading()) {
        // On load the count must lie between 0 and kTableMaxCells, since it indexes the fixed cell
        // array.
        if (count < 0 || count > kTableMaxCells)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar.CheckCount(count, 4);
    }
    for (int i = 0; i < count; ++i) {
        // Each slot is a length followed by its text. A length of -1 marks an empty slot: it is
        // written for a missing cell and read back as a reset slot with no text following.
        int length = m_cells[i] ? m_cells[i]->GetLength() : -1;
        Io(ar, length);
        if (ar.IsLoading()) {
            if (length < 0) {
                m_cells[i].reset();
                continue;
            }
            m_cells[i] = std::make_unique<CWString>();
        } else if (length < 0) {
            continue;
        }
        m_cells[i]->Serialize(ar);
    }
    // Slots past the loaded count are emptied, so no cell survives from before the load.
    if (ar.IsLoading())
        for (int i = count; i < kTableMaxCells; ++i)
            m_cells[i].reset();
    if (ar.IsStoring() || version >= 90)
        m_link.Serialize(ar, version);
}

CTableColumn& CTableItem::AddColumn()
{
    m_columns.push_back(std::make_unique<CTableColumn>());
    return *m_columns.back();
}

CTableRow& CTableItem::AddRow()
{
    m_rows.push_back(std::make_unique<CTableRow>());
    return *m_rows.back();
}

void CTableItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    int columns = int(m_columns.size());
    Io(ar, columns);
    if (ar.IsLoading()) {
        if (columns < 0)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar.CheckCount(columns, 28);
        m_columns.clear();
        for (int i = 0; i < columns; ++i)
            AddColumn().Serialize(ar, version);
        // a row holds kTableMaxCells cells: columns beyond them are read and dropped
        if (m_columns.size() > std::size_t(kTableMaxCells))
            m_columns.resize(std::size_t(kTableMaxCells));
    } else {
        for (auto& c : m_columns)
            c->Serialize(ar, version);
    }
    int rows = int(m_rows.size());
    Io(ar, rows);
    if (ar.IsLoading()) {
        if (rows < 0)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar.CheckCount(rows, 20);
        m_rows.clear();
        for (int i = 0; i < rows; ++i)
            AddRow().Serialize(ar, version);
    } else {
        for (auto& r : m_rows)
            r->Serialize(ar, version);
    }
    // Header settings follow the rows in a fixed order. The last three appear only in version 90
    // archives.
    Io(ar, m_bHeaderShown);
    Io(ar, m_nSpacing);
    Io(ar, m_nHeaderAlign);
    Io(ar, m_bHeaderBold);
    Io(ar, m_bHeaderItalic);
    Io(ar, m_nHeaderDecoration);
    Io(ar, m_crHeaderBack);
    Io(ar, m_crHeaderText);
    Io(ar, m_strHeaderFace);
    Io(ar, m_nHeaderSize);
    if (ar.IsStoring() || version >= 90) {
        Io(ar, m_crRowBack);
        Io(ar, m_nCellPadding);
        // m_nHeaderHeight is stored even though RecalcLayout recomputes it.
        Io(ar, m_nHeaderHeight);
    }
}

void CTableItem::SerializeExtra(CArchive& ar, int version)
{
    CItem::SerializeExtra(ar, version);
    Io(ar, m_strHeaderWebFont);
}

void CTableItem::MakeFonts(LOGFONT& header, LOGFONT rows[4]) const
{
    // The header font starts from the text font with the header's bold and italic flags.
    header = m_lfText;
    SetTextLook(header, {.style = FontStyleFromFlag(m_bHeaderItalic), .weight = FontWeightFromFlag(m_bHeaderBold)});
    if (!m_strHeaderFace.IsEmpty()) {
        // Copying at most one byte less than the buffer into a zeroed buffer keeps the face name
        // terminated, truncating a longer one.
        std::memset(header.lfFaceName, 0, sizeof header.lfFaceName);
        std::strncpy(header.lfFaceName, m_strHeaderFace.GetString(), sizeof header.lfFaceName - 1);
    }
    if (m_nHeaderSize > 0)
        header.lfHeight = -MulDiv(m_nHeaderSize, 4, 3);
    // Builds four row fonts indexed as FontIndex builds them: 0 plain, 1 bold at weight 700, 2
    // italic, 3 both.
    for (int i = 0; i < 4; ++i) {
        rows[i] = m_lfText;
        if (i & 1)
            rows[i].lfWeight = 700;
        if (i & 2)
            rows[i].lfItalic = 1;
    }
}

void CTableItem::RecalcLayout()
{
    CItem::RecalcLayout();
    LOGFONT lfHeader, lfRows[4];
    MakeFonts(lfHeader, lfRows);
    CDC dc;
    // Uses the same letter spacing as Draw, so measured heights match the painted text.
    dc.SetTextCharacterExtra(m_nLetterSpacing);
    CFont headerFont;
    headerFont.CreateFontIndirect(&lfHeader);
    CFont rowFonts[4];
    for (int i = 0; i < 4; ++i)
        rowFonts[i].CreateFontIndirect(&lfRows[i]);

    m_nHeaderHeight = 0;
    // 64-bit sums keep large widths from overflowing before LayoutBound takes them.
    long long width = 0LL + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT] + m_nSpacing;
    dc.SelectObject(&headerFont);
    for (auto& c : m_columns) {
        // Columns narrower than 10 are widened to 10, and the stored width changes with them.
        if (c->m_nWidth < 10)
            c->m_nWidth = 10;
        // The width is the two insets plus one spacing, then each column's padding, width, padding
        // and spacing. Example: insets 5 and 5, spacing 2, padding 3, columns 100 and 50 give 12 +
        // 108 + 58 = 178.
        width += 0LL + m_nCellPadding + c->m_nWidth + m_nCellPadding + m_nSpacing;
        const int h = MeasureHeight(dc, c->m_strHeader, c->m_nWidth);
        // The header height is the tallest wrapped header plus top and bottom padding, measured
        // whether or not the header is shown.
        m_nHeaderHeight = std::max(m_nHeaderHeight, h + 2 * m_nCellPadding);
    }
    m_nWidth = LayoutBound(width);

    int y = m_nInset[SIDE_TOP];
    // Rows start below the header only when it is shown.
    if (m_bHeaderShown)
        y += m_nHeaderHeight + m_nSpacing;
    for (auto& r : m_rows) {
        // A row is measured with its own bold and italic flags only.
        dc.SelectObject(&rowFonts[FontIndex(r->m_bBold, r->m_bItalic)]);
        r->m_nTop = y;
        int height = 0;
        // Only cells that have a column and fit the cell array are measured. A row with no cells
        // gets height 0.
        const int n = std::min<int>(int(m_columns.size()), kTableMaxCells);
        for (int i = 0; i < n; ++i)
            if (r->m_cells[i])
                height = std::max(
                    height, MeasureHeight(dc, *r->m_cells[i], m_columns[size_t(i)]->m_nWidth) + 2 * m_nCellPadding);
        r->m_nHeight = height;
        y += height + m_nSpacing;
    }
    // The total height is at least 10.
    m_nHeight = LayoutBound(std::max(0LL + y + m_nInset[SIDE_BOTTOM], 10LL));
}

void CTableItem::SetRect(int left, int top, int right, int bottom)
{
    (void)bottom;
    const int gaps = (int(m_columns.size()) + 1) * m_nSpacing;
    // bottom is ignored, because the height comes from the layout. Both widths exclude the gaps
    // around and between columns and are floored at 100, so every column scales by new over old.
    // Example: two columns with spacing 2 give gaps of 6, so a 206-wide table set to 406 scales by
    // 400 / 200, doubling each column.
    const int oldWidth = std::max(m_nWidth - gaps, 100);
    const int newWidth = std::max((right - left) - gaps, 100);
    for (auto& c : m_columns)
        c->m_nWidth = int(std::int64_t(c->m_nWidth) * newWidth / oldWidth);
    m_nX = left;
    m_nY = top;
    RecalcLayout();
}

void CTableItem::CollectLinks(std::vector<CItemLink*>& out)
{
    CItem::CollectLinks(out);
    // Each row's link is added after the item's own links.
    for (auto& row : m_rows)
        out.push_back(&row->m_link);
}

void CTableItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    LOGFONT lfHeader, lfRows[4];
    MakeFonts(lfHeader, lfRows);
    CFont headerFont;
    headerFont.CreateFontIndirect(&lfHeader);
    CFont rowFonts[4];
    for (int i = 0; i < 4; ++i)
        rowFonts[i].CreateFontIndirect(&lfRows[i]);
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextCharacterExtra(m_nLetterSpacing);
    const int p = m_nCellPadding;
    auto drawCell = [&](const CWString& text, int x, int y, int width, int align) {
        if (text.IsEmpty())
            return;
        // The cell rectangle starts inside the padding and is a fixed 1000 pixels tall,
        // independent of the row height.
        CRect r(x + p, y + p, x + p + width, y + p + 1000);
        UINT format = kCellPaint;
        // Alignment 2 centres and 3 right-aligns; anything else stays left.
        if (align == 2)
            format |= DT_CENTER;
        else if (align == 3)
            format |= DT_RIGHT;
        dc->DrawTextW(text.GetBuffer(), -1, &r, format);
    };
    // Later overrides win: starting from base, each set colour in the list replaces the one before
    // it.
    auto pick = [](COLORREF base, std::initializer_list<COLORREF> overrides) {
        for (COLORREF c : overrides)
            if (!tessel::ColorIsUnset(c))
                base = c;
        return base;
    };

    if (m_bHeaderShown) {
        int x = m_nInset[SIDE_LEFT] + m_nSpacing;
        const int y = m_nInset[SIDE_TOP] + m_nSpacing;
        dc->SelectObject(&headerFont);
        for (auto& c : m_columns) {
            // Header alignment is the column's, or else the table's alignment plus one. A nonzero
            // header alignment overrides both.
            int align = c->m_nAlign ? c->m_nAlign : m_nTextAlign + 1;
            if (m_nHeaderAlign)
                align = m_nHeaderAlign;
            // Header colours go table, then column, then header, so the header's colour wins when
            // set.
            const COLORREF back = pick(m_crLayoutBack, {c->m_crBack, m_crHeaderBack});
            const COLORREF text = pick(m_crLayoutText, {c->m_crText, m_crHeaderText});
            if (!tessel::ColorIsUnset(back))
                dc->FillSolidRect(x, y, c->m_nWidth + 2 * p, m_nHeaderHeight, back & 0xFFFFFF);
            dc->SetTextColor(text & 0xFFFFFF);
            drawCell(c->m_strHeader, x, y, c->m_nWidth, align);
            x += p + c->m_nWidth + p + m_nSpacing;
        }
    }
    for (auto& r : m_rows) {
        int x = m_nInset[SIDE_LEFT] + m_nSpacing;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const CTableColumn& c = *m_columns[i];
            // Body cells combine the row's and the column's bold and italic flags.
            dc->SelectObject(&rowFonts[FontIndex(r->m_bBold || c.m_bBold, r->m_bItalic || c.m_bItalic)]);
            const int align = c.m_nAlign ? c.m_nAlign : m_nTextAlign + 1;
            // A cell's background goes table, then row background, then column, and the row's own
            // colour wins when set.
            const COLORREF back = pick(m_crLayoutBack, {m_crRowBack, c.m_crBack, r->m_crBack});
            const COLORREF text = pick(m_crLayoutText, {c.m_crText, r->m_crText});
            if (!tessel::ColorIsUnset(back))
                dc->FillSolidRect(x, r->m_nTop, c.m_nWidth + 2 * p, r->m_nHeight, back & 0xFFFFFF);
            dc->SetTextColor(text & 0xFFFFFF);
            // Columns past the cell array draw only their background.
            if (i < size_t(kTableMaxCells) && r->m_cells[i])
                drawCell(*r->m_cells[i], x, r->m_nTop, c.m_nWidth, align);
            x += p + c.m_nWidth + p + m_nSpacing;
        }
    }
    dc->RestoreDC(saved);
}

void CTableItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    if (!m_strHeaderWebFont.IsEmpty())
        out.m_webFonts.insert(m_strHeaderWebFont);
    // The spacing rules come first and the item's own style follows them.
    CString style = CString::Formatted("border-spacing:%dpx;border-collapse:separate;", m_nSpacing);
    style += GetStyle();
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    out.Append("<table");
    WriteIdClassTitle(out);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    out.Append(">");
    const int savedRaw = out.m_bRawText;
    // The table's raw-text flag applies to its cells and is restored after the table.
    out.m_bRawText = m_bRawText;

    auto openFlags = [&](const CTableColumn& c) {
        if (c.m_bBold)
            out.Append("<b>");
        if (c.m_bItalic)
            out.Append("<i>");
    };
    // Tags close in reverse order so they nest.
    auto closeFlags = [&](const CTableColumn& c) {
        if (c.m_bItalic)
            out.Append("</i>");
        if (c.m_bBold)
            out.Append("</b>");
    };

    // A row needs a cell: a table without columns writes no rows at all.
    const bool hasColumns = !m_columns.empty();
    // The header row is written only when it is shown and there are columns.
    if (m_bHeaderShown && hasColumns) {
        using enum TextLookPart;
        const CString css = TextLookCss({.faces = {m_strHeaderFace.GetString()},
                                         .sizePt = m_nHeaderSize,
                                         .color = m_crHeaderText,
                                         .background = m_crHeaderBack,
                                         .style = FontStyleFromFlag(m_bHeaderItalic),
                                         .weight = FontWeightFromFlag(m_bHeaderBold),
                                         .decoration = TableHeaderDecoration(m_nHeaderDecoration)},
                                        {Weight, Style, Size, Face, Color, Background, Decoration});
        out.Append("<tr");
        if (!css.IsEmpty())
            out.AppendAttribute("style", css);
        out.Append(">");
        for (auto& c : m_columns) {
            out.Append(CString::Formatted("<td style=\"width:%dpx;padding:%dpx;", c->m_nWidth, m_nCellPadding));
            out.Append(TextAlignCss(TableCellAlign(c->m_nAlign)));
            out.Append("\">");
            openFlags(*c);
            out.AppendText(c->m_strHeader);
            closeFlags(*c);
            out.Append("</td>");
        }
        out.Append("</tr>");
    }
    for (auto& r : m_rows) {
        if (!hasColumns)
            break;
        using enum TextLookPart;
        // An unset row background falls back to the table's row background.
        const CString css = TextLookCss({.color = r->m_crText,
                                         .background = tessel::ColorIsUnset(r->m_crBack) ? m_crRowBack : r->m_crBack,
                                         .style = FontStyleFromFlag(r->m_bItalic),
                                         .weight = FontWeightFromFlag(r->m_bBold)},
                                        {Weight, Style, Color, Background});
        out.Append("<tr");
        if (!css.IsEmpty())
            out.AppendAttribute("style", css);
        out.Append(">");
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const CTableColumn& c = *m_columns[i];
            out.Append("<td");
            out.AppendAttribute("style",
                                CString::Formatted("padding:%dpx;", m_nCellPadding)
                                    + TextAlignCss(TableCellAlign(c.m_nAlign)));
            out.Append(">");
            openFlags(c);
            // Columns past the cell array give empty cells.
            if (i < size_t(kTableMaxCells) && r->m_cells[i])
                out.AppendText(*r->m_cells[i]);
            closeFlags(c);
            out.Append("</td>");
        }
        out.Append("</tr>");
    }
    out.m_bRawText = savedRaw;
    out.Append("</table>");
}
