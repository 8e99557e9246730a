#include "model/ItemHtml.h"
#include "model/Escaping.h"
#include "framework/core/Colors.h"
#include "model/Folder.h"
#include "model/HtmlWriting.h"
#include "model/Item.h"
#include "model/OutputPaths.h"
#include "model/ItemAction.h"
#include "model/PageOutput.h"
#include "model/SiteFiles.h"
#include <algorithm>

namespace {

// Folder chains are short; the bound only keeps a damaged (cyclic) chain finite.
constexpr int kMaxFolderDepth = 256;

} // namespace

CString GetRelativePath(const CFolder* from, const CFolder* to)
{
    if (from == to)
        return CString();
    CString prefix;
    int depth = 0;
    for (const CFolder* f = from; f && depth < kMaxFolderDepth; f = f->GetParentFolder(), ++depth)
        prefix += "../";
    CString path;
    depth = 0;
    for (const CFolder* f = to; f && depth < kMaxFolderDepth; f = f->GetParentFolder(), ++depth)
        path = SafeOutputName(f->GetFileName(), "folder") + "/" + path; // as the folder is written
    return prefix + path;
}

CString OutputFileHref(const CFolder* pageFolder, const CFolder* fileFolder, const char* fileName)
{
    return UrlEncodePath(GetRelativePath(pageFolder, fileFolder) + (fileName ? fileName : ""));
}

CString ItemFileHref(const CItem& item, const CPageOutput& out, const char* fileName)
{
    return OutputFileHref(out.m_pPageFolder, dynamic_cast<const CFolder*>(item.m_pParent), fileName);
}

CString CItem::GetHtmlId() const
{
    if (!m_strPageId.IsEmpty())
        return m_strPageId;
    if (m_strName.IsEmpty())
        return CString::Formatted("id%d", m_nSerial);
    // the name stays as typed; action steps find the element by the same mapping
    return HtmlIdOfName(m_strName);
}

void CItem::WriteHtml(CPageOutput& out)
{
    // The anchor is an id (the name attribute of <a> is obsolete); an anchor the item's own
    // id already is needs no second element, which would repeat the id.
    if (!m_strAnchor.IsEmpty() && m_strAnchor != GetHtmlId()) {
        out.Append("<a");
        out.AppendAttribute("id", m_strAnchor);
        out.Append("></a>");
    }
    if (!m_strWebFont.IsEmpty())
        out.m_webFonts.insert(m_strWebFont);
}

CString CItem::GetStyle()
{
    CString s;
    if (m_bPositioned)
        s.AppendFormat("position:absolute;left:%dpx;top:%dpx;", m_nX - m_nEffBorder[SIDE_LEFT],
                       m_nY - m_nEffBorder[SIDE_TOP]);
    if (m_bHidden)
        s += "visibility:hidden;";
    static const char* const kHeight[4] = {"height", nullptr, "min-height", "max-height"};
    static const char* const kWidth[4] = {"width", nullptr, "min-width", "max-width"};
    // a box smaller than its padding and border has no room left, never a negative size
    if (m_nHeightMode >= 0 && m_nHeightMode < 4 && kHeight[m_nHeightMode])
        s.AppendFormat("%s:%dpx;", kHeight[m_nHeightMode],
                       std::max(0, m_nHeight - m_nEffPadding[SIDE_TOP] - m_nEffPadding[SIDE_BOTTOM]));
    if (m_nWidthMode >= 0 && m_nWidthMode < 4 && kWidth[m_nWidthMode])
        s.AppendFormat("%s:%dpx;", kWidth[m_nWidthMode],
                       std::max(0, m_nWidth - m_nEffPadding[SIDE_LEFT] - m_nEffPadding[SIDE_RIGHT]));
    static const char* const kCursors[8] = {nullptr, "default", "crosshair", "pointer", "move", "text", "wait", "help"};
    if (m_nCursor >= 1 && m_nCursor <= 7)
        s.AppendFormat("cursor:%s;", kCursors[m_nCursor]);
    if (m_nZIndex != 0)
        s.AppendFormat("z-index:%d;", m_nZIndex);
    const TextLook look = ItemTextLook(*this);
    using enum TextLookPart;
    s += TextLookCss(look, {Face, Size});
    s += LetterSpacingCss(m_nLetterSpacing);
    s += TextLookCss(look, {Color, Style, Weight, Decoration});
    if (m_nPadding > 0)
        s.AppendFormat("padding:%dpx;", m_nPadding);
    if (m_bDisplayNone == 1)
        s += "display:none;";
    if (m_nBorderRadius > 0)
        s.AppendFormat("border-radius:%dpx;", m_nBorderRadius);
    static const char* const kBorderNames[BORDER_COUNT] = {"border", "border-left", "border-top", "border-right",
                                                           "border-bottom"};
    for (int i = 0; i < BORDER_COUNT; ++i)
        s += WriteBorderStyle(m_borders[i], kBorderNames[i]);
    if (m_pPadding)
        s += WritePaddingStyle(*m_pPadding);
    if (m_pFill)
        m_pFill->WriteCss(s);
    if (m_nOpacity != 100)
        s.AppendFormat("opacity:%f;filter:alpha(opacity=%d);", m_nOpacity / 100.0, m_nOpacity);
    s += m_strExtraCss;
    s += TextAlignCss(ItemTextAlign(m_nTextAlign));
    if (m_bBoxShadow)
        s.AppendFormat("box-shadow: %dpx %dpx %dpx %dpx %s;", m_nBoxShadowX, m_nBoxShadowY, m_nBoxShadowBlur,
                       m_nBoxShadowSpread, ColorToHtml(m_crBoxShadow).GetString());
    if (m_bTextShadow)
        s.AppendFormat("text-shadow: %dpx %dpx %dpx %s;", m_nTextShadowX, m_nTextShadowY, m_nTextShadowBlur,
                       ColorToHtml(m_crTextShadow).GetString());
    return s;
}

CString MovePlacementToLink(CString& style)
{
    // every positioned item's style starts with its place, "position:absolute;left:..;top:..;"
    static const char kPlaced[] = "position:absolute;";
    if (style.Find(kPlaced) != 0)
        return CString();
    const int top = style.Find(";top:");
    const int end = top < 0 ? -1 : style.Find(';', top + 1);
    if (end < 0)
        return CString();
    CString link = style.Left(end + 1);
    CString rest = style.Mid(end + 1);
    // a hidden item leaves no link to reach either
    static const char kHidden[] = "visibility:hidden;";
    if (rest.Find(kHidden) == 0) {
        link += kHidden;
        rest = rest.Mid(int(sizeof kHidden) - 1);
    }
    style = "display:block;" + rest;
    return link;
}

CString AccessibleName(const CItem& item)
{
    for (const CWString* text : {&item.m_strText, &item.m_strTitle, &item.m_link.m_wstrTitle}) {
        CString name = text->GetUtf8();
        // one line: a name is read out, not laid out
        name.Replace("\r\n", " ");
        name.Replace("\r", " ");
        name.Replace("\n", " ");
        name.Trim();
        if (!name.IsEmpty())
            return name;
    }
    return item.m_strName;
}

CString PictureName(const CItem& item)
{
    CString name = AccessibleName(item);
    if (name.IsEmpty())
        name.Format("i%d", item.m_nSerial % 1000);
    return name;
}

CString FrameTitle(const CItem& item, const char* kind)
{
    CString title = item.m_strTitle.GetUtf8();
    title.Trim();
    if (title.IsEmpty())
        title = item.m_strName;
    return title.IsEmpty() ? CString(kind) : title;
}

void CItem::WriteIdClassTitle(CPageOutput& out)
{
    out.AppendAttribute("id", GetHtmlId());
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    if (m_strTitle.GetLength() > 0) {
        // The system's convention: a double quote of a title shows as two apostrophes.
        CString title;
        m_strTitle.ToUtf8(title);
        title.Replace("\"", "''");
        out.AppendAttribute("title", title);
    }
}

void CItem::WriteEventAttributes(CPageOutput& out)
{
    // A picture link's pop-up is opened by the link itself (CItemLink::BuildHref marks
    // it), so that the keyboard opens it as the mouse does.
    CString click;
    std::as_const(m_actions)[EVENT_CLICK].GetScript(click);
    if (!click.IsEmpty())
        out.AppendAttribute("onClick", click);
    static const char* const kNames[EVENT_COUNT] = {nullptr,  "onMouseOver", "onMouseOut", "onMouseUp",
                                                    "onBlur", "onFocus",     "onChange"};
    for (int i = EVENT_MOUSE_OVER; i < EVENT_COUNT; ++i) {
        CString script;
        std::as_const(m_actions)[i].GetScript(script);
        if (!script.IsEmpty())
            out.AppendAttribute(kNames[i], script);
    }
}

void CItem::WriteTextBoxStyle(CPageOutput& out)
{
    if (m_bPositioned)
        return;
    // A block, not a paragraph, so that block content of the item nests validly.
    CString style = WriteMarginStyle(m_margin, m_nBlockAlign);
    // The block spans the line, so its automatic margins move nothing: the item inside is
    // inline and is placed as the block's text (the block alignment codes are the items').
    if (const TextAlign align = ItemTextAlign(m_nTextAlign); align == TextAlign::Right || align == TextAlign::Center)
        style += TextAlignCss(align, "Text-align");
    else if (const TextAlign block = ItemTextAlign(m_nBlockAlign);
             block == TextAlign::Right || block == TextAlign::Center)
        style += TextAlignCss(block);
    out.Append("<div");
    out.AppendAttribute("style", style);
    out.Append(">");
}

void CItem::WriteParagraphEnd(CPageOutput& out)
{
    if (!m_bPositioned)
        out.Append("</div>");
}

CString FlowingFrameStyle(const CItem& item)
{
    return CString::Formatted("display:block;border:none;width:%dpx;height:%dpx;overflow:hidden;", item.m_nWidth,
                              item.m_nHeight)
        + WriteMarginStyle(item.m_margin, item.m_nBlockAlign);
}

TextLook ItemTextLook(const CItem& item)
{
    return {.faces = {item.m_strFontFace.GetString(), item.m_strWebFont.GetString()},
            .sizePt = std::max(0, item.m_nFontSize),
            .color = item.m_crText,
            .style = FontStyleFromCode(item.m_nItalic),
            .weight = FontWeightFromCode(item.m_nBold),
            .decoration = ItemDecoration(item.m_nDecoration)};
}

void WriteStreamMedia(CItem& item, CPageOutput& out, const char* element, const CString& address, bool autoplay,
                      bool controls)
{
    out.Append("<");
    out.Append(element);
    CString style = item.GetStyle();
    // The box the item was given, unless GetStyle already set that side (mode 0 writes
    // "width"/"height"; a minimum or maximum leaves the side itself open).
    if (item.m_nWidthMode != 0)
        style.AppendFormat("width:%dpx;", item.m_nWidth);
    if (item.m_nHeightMode != 0)
        style.AppendFormat("height:%dpx;", item.m_nHeight);
    out.AppendAttribute("id", item.GetHtmlId());
    out.AppendAttribute("style", style);
    if (!item.m_strClass.IsEmpty())
        out.AppendAttribute("class", item.m_strClass);
    if (!address.IsEmpty())
        out.Append(" src=\"" + HtmlAttributeEscape(UrlEscapeUnsafe(address)) + "\"");
    if (controls)
        out.Append(" controls");
    if (autoplay)
        out.Append(" autoplay");
    // Browsers start no sound by themselves: without controls nobody could start it
    // either, so such a medium plays muted.
    if (autoplay && !controls)
        out.Append(" muted");
    out.Append("></");
    out.Append(element);
    out.Append(">");
}
