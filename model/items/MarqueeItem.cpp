#include "model/items/MarqueeItem.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "framework/core/Colors.h"
#include "model/PageOutput.h"
#include "model/TextRuns.h"
#include "framework/core/Dc.h"

#include <algorithm>
#include <cstdlib>

void CMarqueeItem::Serialize(CArchive& ar, int version)
{
    using archive_io::Io;
    CParagraphItem::Serialize(ar, version);
    Io(ar, m_nDirection);
    Io(ar, m_nLoop);
    Io(ar, m_nScrollAmount);
}

void CMarqueeItem::WriteHtml(CPageOutput& out)
{
    CItem::RecalcLayout();
    CItem::WriteHtml(out);
    // The scrolling is a CSS animation: the <marquee> element is obsolete. The text
    // starts just past the right edge (a padding of the box's width) and moves until it
    // has left the box, at the marquee's speed of scrollamount pixels per 85 ms tick.
    static const char kKeyframes[] =
        "@keyframes tessel-marquee{from{transform:translateX(0)}to{transform:translateX(-100%)}}";
    if (out.m_strPageCss.Find(kKeyframes) < 0)
        out.AppendCssLine(kKeyframes);
    out.Append("<div");
    out.AppendAttribute("id", GetHtmlId());
    out.AppendAttribute("style", GetStyle() + "overflow:hidden;white-space:nowrap;");
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    out.Append(">");
    const int speed = std::max(1, m_nScrollAmount);
    const int travel = 2 * std::max(1, m_nWidth); // the box, then about as much text
    CString animation;
    animation.AppendFormat(
        "display:inline-block;margin:0;padding-left:100%%;animation:tessel-marquee %dms linear %s%s;",
        std::max(100, travel * 85 / speed), m_nLoop > 0 ? CString::Formatted("%d", m_nLoop).GetString() : "infinite",
        m_nDirection == 1 ? " reverse" : "");

    TextLook look = ItemTextLook(*this);
    look.faces[1] = nullptr; // the marquee names its own face alone
    using enum TextLookPart;
    CString font = TextLookCss(look, {Face, Size});
    if (const TextAlign align = ItemTextAlign(m_nTextAlign); align == TextAlign::Right || align == TextAlign::Center)
        font += TextAlignCss(align);
    font += LetterSpacingCss(m_nLetterSpacing);
    font += TextLookCss(look, {Color, Style, Weight, Decoration});
    out.Append("<p");
    out.AppendAttribute("style", font + animation);
    out.Append(">");
    WriteRichText(*this, out);
    out.Append("</p></div>");
    out.AppendLine();
}

void CMarqueeItem::RecalcLayout()
{
    CItem::RecalcLayout();
    SetRichEditFont(*this, nullptr);
    const int width = std::abs(m_nWidth) - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT];
    const int height = std::abs(m_nHeight) - m_nInset[SIDE_TOP] - m_nInset[SIDE_BOTTOM];
    MeasureRichText(*this, 10000);
    if (width < 1 || height < 1) {
        m_dib2.Free();
        return;
    }
    if (m_dib2.IsValid() && (width < m_nTextWidth || height < m_nTextHeight)) {
        CDib cut;
        cut.Create(width, height);
        cut.FillRect(0xFFFFFFFFu);
        m_dib2.CopyTo(cut, 0, 0);
        cut.SetOpaqueFlag(0);
        m_dib2 = std::move(cut);
    }
}
