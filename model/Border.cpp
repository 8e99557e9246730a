/*
 * Reads and writes border sides and box spacing to an archive and turns them into inline CSS
 * declarations for HTML output. Loading reads fields in the same order storing writes them and
 * remaps border styles from files older than version 88. The three writers each return a CSS
 * fragment for the caller to join into a style attribute.
 */
#include "model/Border.h"
#include "framework/core/CArchive.h"
#include "model/HtmlWriting.h"
#include <algorithm>
#include "model/SizeLimits.h"

// Field order on load must match the order on store. Widths pass through LayoutBound only when
// stored.
void CBorderSide::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        // a width as the open takes it (SizeLimits.h)
        ar << std::uint32_t(m_color) << LayoutBound(m_nWidth) << m_nStyle;
        return;
    }
    std::uint32_t color = 0;
    ar >> color >> m_nWidth >> m_nStyle;
    m_color = color;
    // Older files had no "none": their 1 meant solid. Values no old file held stay as
    // they are (and cannot overflow).
    if (version < 88 && m_nStyle > 0 && m_nStyle < kBorderOutset)
        ++m_nStyle;
}

// Four side flags, then four widths, in the same order both ways. No version-dependent change.
void CBoxSpacing::Serialize(CArchive& ar, int /*version*/)
{
    if (ar.IsStoring())
        ar << m_bLeft << m_bTop << m_bRight << m_bBottom << LayoutBound(m_nLeft) << LayoutBound(m_nTop)
           << LayoutBound(m_nRight) << LayoutBound(m_nBottom);
    else
        ar >> m_bLeft >> m_bTop >> m_bRight >> m_bBottom >> m_nLeft >> m_nTop >> m_nRight >> m_nBottom;
}

// Styles outside none..outset give an empty string, so no declaration is written. For example,
// kBorderSolid with width 3 and name "border" gives "border:3px solid <colour>; ".
CString WriteBorderStyle(const CBorderSide& side, const char* name)
{
    static const char* const words[] = {"solid", "dashed", "dotted", "double", "inset", "outset"};
    CString css;
    if (side.m_nStyle == kBorderNone) {
        css.Format("%s:none;", name);
    } else if (side.m_nStyle >= kBorderSolid && side.m_nStyle <= kBorderOutset) {
        // A negative width (from a damaged file) is not valid CSS.
        css.Format("%s:%dpx %s %s; ", name, std::max(side.m_nWidth, 0), words[side.m_nStyle - kBorderSolid],
                   ColorToHtml(side.m_color).GetString());
    }
    return css;
}

CString WritePaddingStyle(const CBoxSpacing& box)
{
    CString css;
    // Padding cannot be negative in CSS.
    if (box.m_bLeft)
        css.AppendFormat("padding-left:%dpx;", std::max(box.m_nLeft, 0));
    if (box.m_bTop)
        css.AppendFormat("padding-top:%dpx;", std::max(box.m_nTop, 0));
    if (box.m_bRight)
        css.AppendFormat("padding-right:%dpx;", std::max(box.m_nRight, 0));
    if (box.m_bBottom)
        css.AppendFormat("padding-bottom:%dpx;", std::max(box.m_nBottom, 0));
    return css;
}

// Alignment replaces side margins with auto. Left alignment sets the right margin to auto, right
// alignment sets the left one, and centre sets both. So centre with a left margin of 5 still
// writes margin-left:auto. Unlike padding, negative margins pass through unchanged.
CString WriteMarginStyle(const CBoxSpacing& box, int alignment)
{
    CString left, top, right, bottom;
    if (box.m_bLeft)
        left.Format("margin-left:%dpx;", box.m_nLeft);
    if (box.m_bTop)
        top.Format("margin-top:%dpx;", box.m_nTop);
    if (box.m_bRight)
        right.Format("margin-right:%dpx;", box.m_nRight);
    if (box.m_bBottom)
        bottom.Format("margin-bottom:%dpx;", box.m_nBottom);
    if (alignment == kBlockLeft || alignment == kBlockCentre)
        right = "margin-right:auto;";
    if (alignment == kBlockRight || alignment == kBlockCentre)
        left = "margin-left:auto;";
    return left + top + right + bottom;
}
