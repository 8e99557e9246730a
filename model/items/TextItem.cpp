#include "model/items/TextItem.h"
#include "model/SizeLimits.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/TextRuns.h"
#include "model/GroupItem.h"
#include "model/ItemPainting.h"
#include "framework/core/Dc.h"
#include <algorithm>

void CTextItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    WriteTextBoxStyle(out);
    // the caption of a form field is its label: it names the field and a click on it
    // puts the focus there. The text inside stays a span, so that it takes the site's
    // text style and its class as any other text does.
    const auto caption = out.m_captionFor.find(this);
    const bool label = caption != out.m_captionFor.end();
    if (label) {
        out.Append("<label");
        out.AppendAttribute("for", caption->second);
        out.Append(">");
    }
    out.Append("<span");
    WriteIdClassTitle(out);
    CString style = GetStyle();
    // right and centred only, again after the item's own style (a centred text writes it twice)
    if (const TextAlign align = ItemTextAlign(m_nTextAlign); align == TextAlign::Right || align == TextAlign::Center)
        style += TextAlignCss(align);
    const bool bullet = m_nIcon > 0;
    if (bullet)
        style.AppendFormat("padding-left:%dpx;", m_nEffPadding[SIDE_LEFT] + 24);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    out.Append(">");
    if (bullet) {
        out.Append("<img alt=\"o\"");
        out.AppendAttribute("style",
                            CString::Formatted("position:absolute; left:%dpx; top:%dpx;", m_nEffPadding[SIDE_LEFT],
                                               m_nHeight * 3 / 5 - 10));
        out.AppendAttribute("src", ItemFileHref(*this, out, m_strImageName));
        out.AppendAttributeInt("width", m_dib.GetWidth());
        out.AppendAttributeInt("height", m_dib.GetHeight());
        out.Append(">");
    }
    const CString closeLink = OpenItemLink(*this, out);
    const CRawTextScope raw(out, m_bRawText);
    out.AppendText(m_strText);
    out.Append(closeLink);
    out.Append(label ? "</span></label>" : "</span>");
    WriteParagraphEnd(out);
    out.AppendLine();
}

void CTextItem::Draw(CDC* dc)
{
    const bool icon = m_nIcon > 0;
    DrawItemText(*this, dc, kTextPaintFlags, true, icon ? 24 : 0);
    if (dc && icon && m_dib.IsValid())
        m_dib.DrawTransparent(dc, m_nInset[SIDE_LEFT], m_nHeight * 3 / 5 - 10);
}

void CTextItem::RecalcLayout()
{
    CItem::RecalcLayout();
    if (m_nIcon > 0)
        RenderItemIcon(m_dib, m_nIcon, m_crIcon, m_nIconShading, m_bIconShadow);
    m_nLaidRoom = PlacedTextRoom(*this);
    // Without fonts (no GUI application) the size stays as it is.
    if (!CanLayOutText())
        return;
    // The icon's room is part of what the text needs, so a fixed width that already
    // holds text and icon stays as it is.
    const int iconRoom = m_nIcon != 0 ? 24 : 0;
    const int insets = m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT] + iconRoom;
    // Text wraps inside the content box, where it is painted.
    auto measure = [&](int wrap) { return MeasureItemText(*this, std::max(wrap, 1), true); };
    CRect r;
    if (m_nWidthMode == 0) {
        r = measure(m_nWidth - insets);
        // Too narrow for its longest word: the width becomes automatic, as the page
        // then writes no width and the browser lays the text out unwrapped.
        if (m_nWidth < r.Width() + insets)
            m_nWidthMode = 1;
    }
    if (m_nWidthMode != 0) {
        if (FillsInnerWidth(*this) && m_nWidth > insets) {
            // A heading in the flow is a block as wide as its group's inside.
            r = measure(m_nWidth - insets);
        } else {
            // as wide as its text, wrapped where its container's edge bounds it
            r = AutoWidthExtent(*this, insets, measure);
            m_nWidth = LayoutBound(0LL + r.Width() + insets);
        }
    }
    if (m_nHeightMode != 0)
        m_nHeight = LayoutBound(0LL + r.Height() + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
    if (m_nIcon != 0)
        m_nHeight = std::max(m_nHeight, 16);
}

void CTextItem::SetRect(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (m_bPositioned) {
        m_nX = left;
        m_nY = top;
    }
    const int newWidth = right - left, newHeight = bottom - top;
    const bool widthChanged = newWidth != m_nWidth;
    const bool heightChanged = newHeight != m_nHeight;
    if (widthChanged && heightChanged) {
        // A corner drag scales the font with the width; a zero old width keeps it.
        if (m_nWidth != 0) {
            const int size = m_nFontSize == 0 ? 9 : m_nFontSize;
            m_nFontSize = std::max(4, int(static_cast<long long>(size) * newWidth / m_nWidth));
        }
    } else if (widthChanged) {
        m_nWidthMode = 0;
        m_nWidth = newWidth;
    }
    if (m_nHeightMode == 0)
        m_nHeight = newHeight;
    RecalcLayout();
}
