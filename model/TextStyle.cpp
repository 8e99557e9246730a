/*
 * Stores the site's text styles in the project and writes them out as CSS. Each style class
 * serializes its fields one by one in a fixed order, gating newer fields on the file version. Each
 * style turns its codes into a TextLook, and that look is rendered through TextLookCss.
 * CSiteStyles fills its eleven element styles from a table of defaults. It writes the stylesheet
 * as a body rule, then the base rule, the element rules and finally the link rule. The
 * SerializeExtra methods carry hover bold and italic, and the fills' extension values, in a
 * separate pass.
 */
#include "model/TextStyle.h"
#include "model/SizeLimits.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/Picture.h"
#include "framework/core/Colors.h"
#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using archive_io::Io;
using archive_io::IoSize;

// A colour counts as set unless the colour helper calls it unset; the WriteCss methods use this to
// decide when to write "color:inherit".
bool IsSet(COLORREF c) { return !tessel::ColorIsUnset(c); }

// The line end WriteCss uses when it writes a full rule under a selector.
const char* kCrLf = "\r\n";

} // namespace

// ---------------------------------------------------------------- CTextStyle

CTextStyle::CTextStyle()
    // Unsigned arithmetic: the shifted value does not fit an int.
    : m_nId(int((unsigned(std::rand()) << 16) + unsigned(std::time(nullptr))))
{
}

// Loading and storing run through the same calls, so the order of these calls is the file layout.
// Storing always writes every field, while loading skips the fields newer than the file's version,
// which then keep their constructor defaults.
void CTextStyle::Serialize(CArchive& ar, int version)
{
    const bool store = ar.IsStoring();
    // sizes as the open takes them (SizeLimits.h)
    constexpr int kLimit = kMaxLayoutDistance;
    // On load, this replaces the random id the constructor drew.
    Io(ar, m_nId);
    Io(ar, m_strFamily);
    IoSize(ar, m_nSize, kLimit);
    IoSize(ar, m_nBorderWidth, kLimit);
    IoSize(ar, m_nPadding, kLimit);
    Io(ar, m_nBold);
    Io(ar, m_nItalic);
    Io(ar, m_crText);
    Io(ar, m_crBack);
    Io(ar, m_crBorder);
    Io(ar, m_strScreenFace);
    IoSize(ar, m_nScreenHeight, kLimit);
    if (store || version >= 88)
        IoSize(ar, m_nLineHeight, kLimit);
    // A file from version 90 on overwrites here the padding and border width read a few lines
    // above, so those earlier slots decide the values only in older files.
    if (store || version >= 90) {
        // Second copies; they are what a reader keeps.
        IoSize(ar, m_nPadding, kLimit);
        IoSize(ar, m_nBorderWidth, kLimit);
    }
    // Margins are stored bottom before top. A file older than 92 keeps margin-top 0, margin-bottom
    // 12 and an empty web font.
    if (store || version >= 92) {
        IoSize(ar, m_nMarginBottom, kLimit);
        IoSize(ar, m_nMarginTop, kLimit);
        Io(ar, m_strWebFont);
    }
}

// The web font comes first in the face list, with the family as its fallback. A negative size is
// clamped to 0, which means not set.
TextLook CTextStyle::Look() const
{
    return {.faces = {m_strWebFont.GetString(), m_strFamily.GetString()},
            .sizePt = std::max(0, m_nSize),
            .color = m_crText,
            .background = m_crBack,
            .style = FontStyleFromCode(m_nItalic),
            .weight = FontWeightFromCode(m_nBold)};
}

// With a selector, each declaration ends with CR LF inside a braced rule. With a null selector,
// eol is empty and the declarations run together on one line.
CString CTextStyle::WriteCss(const char* selector) const
{
    const char* eol = selector ? kCrLf : "";
    CString s;
    if (selector)
        s.Format("%s {\r\n", selector);
    using enum TextLookPart;
    s += TextLookCss(Look(), {Face, Size, Color, Background, Style, Weight}, eol);
    if (m_nPadding > 0)
        s.AppendFormat("padding:%dpx;%s", m_nPadding, eol);
    if (m_nBorderWidth > 0)
        s.AppendFormat("border:%dpx solid %s;", m_nBorderWidth, ColorToHtml(m_crBorder).GetString());
    // For example, m_nLineHeight 3 gives "line-height:130%;".
    if (m_nLineHeight > 0)
        s.AppendFormat("line-height:%d%%;%s", m_nLineHeight * 10 + 100, eol);
    // Margins are written even when zero; the defaults give "margin-top:0px; margin-bottom:12px;".
    s.AppendFormat("margin-top:%dpx; margin-bottom:%dpx;%s", m_nMarginTop, m_nMarginBottom, eol);
    if (selector)
        s += "\r\n}\r\n";
    return s;
}

// ---------------------------------------------------------------- CLinkStyle

void CLinkStyle::Serialize(CArchive& ar, int /*version*/)
{
    // The version is ignored. Hover italic and bold are not in this layout; SerializeExtra carries
    // them.
    Io(ar, m_nDecoration);
    Io(ar, m_nHoverDecoration);
    Io(ar, m_nItalic);
    Io(ar, m_nBold);
    Io(ar, m_crHoverColor);
    Io(ar, m_crColor);
    Io(ar, m_crBack);
    Io(ar, m_crHoverBack);
}

void CLinkStyle::SerializeExtra(CArchive& ar, int /*version*/)
{
    Io(ar, m_nHoverItalic);
    Io(ar, m_nHoverBold);
}

TextLook CLinkStyle::Look() const
{
    return {.color = m_crColor,
            .background = m_crBack,
            .style = FontStyleFromCode(m_nItalic),
            .weight = FontWeightFromCode(m_nBold),
            .decoration = LinkStyleDecoration(m_nDecoration)};
}

TextLook CLinkStyle::HoverLook() const
{
    return {.color = m_crHoverColor,
            .background = m_crHoverBack,
            .style = FontStyleFromCode(m_nHoverItalic),
            .weight = FontWeightFromCode(m_nHoverBold),
            .decoration = LinkStyleDecoration(m_nHoverDecoration)};
}

// Writes the normal rule always, then a ":hover" rule only when some hover field differs from its
// normal counterpart, then two blank lines.
CString CLinkStyle::WriteCss(const char* selector) const
{
    CString s;
    s.Format("%s {\r\n", selector);
    // An unset link colour is written explicitly as "color:inherit;".
    if (!IsSet(m_crColor))
        s += "color:inherit;\r\n";
    using enum TextLookPart;
    s += TextLookCss(Look(), {Color, Background, Style, Weight, Decoration}, "\r\n");
    s += "}\r\n";
    if (m_nHoverItalic != m_nItalic || m_nHoverBold != m_nBold || m_nHoverDecoration != m_nDecoration
        || m_crHoverColor != m_crColor || m_crHoverBack != m_crBack) {
        s.AppendFormat("%s:hover {\r\n", selector);
        const TextLook hover = HoverLook();
        // The hover declarations are joined by single spaces on one line; only the background that
        // follows ends with CR LF.
        s += TextLookCss(hover, {Decoration, Style, Weight, Color}, " ");
        if (!IsSet(m_crHoverColor))
            s += "color:inherit;";
        s += TextLookCss(hover, {Background}, "\r\n");
        s += "}\r\n";
    }
    s += "\r\n\r\n";
    return s;
}

// ---------------------------------------------------------------- CSiteStyles

namespace {

// One row of the defaults for each element style. A bold of -1 keeps the constructor's 0, and a
// null screen face keeps "Times New Roman" and -16.
struct ElementDefaults {
    const char* family;
    int size;
    int bold; // -1: the style's default
    COLORREF color;
    int border;
    int padding;
    COLORREF back;
    COLORREF borderColor;
    const char* screenFace; // null: the style's default
    int screenHeight;
};

// Rows follow the ElementStyle order: H1 to H6, PRE, INPUT_TEXT, TEXTAREA, INPUT_SUBMIT, SELECT.
// 0xFF000000 is the same value the CTextStyle colour members default to.
const ElementDefaults kElementDefaults[STYLE_COUNT] = {
    {"Trebuchet MS", 28, 1, 0x696969, 0, 0, 0xFF000000, 0xFF000000, nullptr, -16},
    {"Verdana", 22, -1, 0x949494, 0, 0, 0xFF000000, 0xFF000000, nullptr, -16},
    {"Times New Roman", 20, 1, 0x000000, 0, 0, 0xFF000000, 0xFF000000, nullptr, -16},
    {"Arial", 16, 0, 0x808080, 0, 0, 0xFF000000, 0xFF000000, nullptr, -16},
    {"Courier", 14, 0, 0x008000, 0, 0, 0xFF000000, 0xFF000000, nullptr, -16},
    {"Verdana", 12, 1, 0x000000, 0, 0, 0xFF000000, 0xFF000000, nullptr, -16},
    {"Courier", 9, -1, 0x000000, 0, 0, 0xFF000000, 0xFF000000, "Courier", -12},
    {"Arial", 10, -1, 0xFF000000, 1, 2, 0xFFFFFF, 0xB99D7F, "Arial", -13},
    {"Courier", 9, -1, 0xFF000000, 1, 2, 0xFFFFFF, 0xB99D7F, "Courier", -12},
    {"Arial", 10, -1, 0xFF000000, 0, 0, 0xFFFFFFFF, 0xFF000000, "Arial", -13},
    {"Arial", 10, -1, 0xFF000000, 1, 0, 0xFFFFFF, 0xB99D7F, "Arial", -13},
};

// Indexed by ElementStyle like the defaults. The INPUT_TEXT selector covers both text and email
// inputs.
const char* const kElementSelectors[STYLE_COUNT] = {
    "h1",       "h2",
    "h3",       "h4",
    "h5",       "h6",
    "pre",      "input[type=text],input[type=email]",
    "textarea", "input[type=submit]",
    "select",
};

} // namespace

// Each of the twelve CTextStyle members has already drawn its own random id in its constructor;
// the loop here sets only the look.
CSiteStyles::CSiteStyles()
{
    m_base.m_strFamily = "Verdana";
    m_base.m_nSize = 12;
    m_base.m_crText = 0x000000;
    for (int i = 0; i < STYLE_COUNT; ++i) {
        const ElementDefaults& d = kElementDefaults[i];
        CTextStyle& st = m_styles[i];
        st.m_strFamily = d.family;
        st.m_nSize = d.size;
        // A row with bold -1 leaves m_nBold at its default of 0.
        if (d.bold >= 0)
            st.m_nBold = d.bold;
        st.m_crText = d.color;
        st.m_nBorderWidth = d.border;
        st.m_nPadding = d.padding;
        st.m_crBack = d.back;
        st.m_crBorder = d.borderColor;
        if (d.screenFace) {
            st.m_strScreenFace = d.screenFace;
            st.m_nScreenHeight = d.screenHeight;
        }
    }
}

// The layout is the base style, then the link style, then the eleven element styles in index
// order.
void CSiteStyles::Serialize(CArchive& ar, int version)
{
    m_base.Serialize(ar, version);
    m_link.Serialize(ar, version);
    for (CTextStyle& st : m_styles)
        st.Serialize(ar, version);
}

void CSiteStyles::SerializeExtra(CArchive& ar, int version) { m_link.SerializeExtra(ar, version); }

// The body rule lists the base web font before the base family and gives the base size in points.
// The base rule is written under "p,span", and the link rule comes last.
CString CSiteStyles::WriteCss() const
{
    const CString families = CssFontList({m_base.m_strWebFont.GetString(), m_base.m_strFamily.GetString()});
    CString s;
    s.Format("body { font-family:%s;font-size:%dpt;}\r\n", families.GetString(), m_base.m_nSize);
    s += m_base.WriteCss("p,span");
    // The output order is set by this table rather than by the indexes: INPUT_SUBMIT is written
    // before TEXTAREA, although its index is higher.
    static const int kOrder[STYLE_COUNT] = {STYLE_H1,           STYLE_H2,       STYLE_H3,    STYLE_H4,
                                            STYLE_H5,           STYLE_H6,       STYLE_PRE,   STYLE_INPUT_TEXT,
                                            STYLE_INPUT_SUBMIT, STYLE_TEXTAREA, STYLE_SELECT};
    for (int i : kOrder)
        s += m_styles[i].WriteCss(kElementSelectors[i]);
    s += m_link.WriteCss("a");
    return s;
}

// ---------------------------------------------------------------- CStyleClass

namespace {

// Indexed by StyleClassKind. Kind 0 has no element, and input kinds carry their type as a class,
// so a selector reads like "input.text.Name".
const char* const kClassElements[CLASS_KIND_COUNT] = {
    "",
    "p",
    "span",
    "h1",
    "h2",
    "h3",
    "h4",
    "h5",
    "h6",
    "pre",
    "form",
    "img",
    "a",
    "div",
    "input.text",
    "input.password",
    "input.submit",
    "input.reset",
    "input.radio",
    "input.checkbox",
    "input.color",
    "input.date",
    "input.file",
    "textarea",
    "select",
};

// Name patterns for kinds up to CLASS_DIV, indexed by kind.
const char* const kClassNames[CLASS_DIV + 1] = {
    "Class%d",         "ParaClass%d",     "SpanClass%d",     "Heading1Class%d", "Heading2Class%d",
    "Heading3Class%d", "Heading4Class%d", "Heading5Class%d", "Heading6Class%d", "PreClass%d",
    "FormClass%d",     "ImgClass%d",      "AClass%d",        "DivClass%d",
};

// A class's look, normal or hovered, from its stored codes.
TextLook ClassLook(COLORREF color, int italic, int bold, int decoration)
{
    // Face and size are left out here; Look adds them for the normal state.
    return {.color = color,
            .style = FontStyleFromCode(italic),
            .weight = FontWeightFromCode(bold),
            .decoration = ClassDecoration(decoration)};
}

} // namespace

// An out-of-range kind gives "", the same as kind 0.
const char* CStyleClass::GetElement(int kind)
{
    return kind >= 0 && kind < CLASS_KIND_COUNT ? kClassElements[kind] : "";
}

// Kind 3 with number 2 gives "Heading1Class2". Any other kind is named "Class<n>" only when number
// is above 0; otherwise the name stays empty and WriteCss writes nothing.
CStyleClass::CStyleClass(int kind, int number) : m_nKind(kind)
{
    if (kind >= 1 && kind <= CLASS_DIV)
        m_strName.Format(kClassNames[kind], number);
    else if (number > 0)
        m_strName.Format("Class%d", number);
}

// m_nKind is not read here, so the kind shifted below on an old load is the one passed to the
// constructor.
void CStyleClass::Serialize(CArchive& ar, int version)
{
    m_fill.Serialize(ar, version);
    m_hoverFill.Serialize(ar, version);
    m_padding.Serialize(ar, version);
    m_margin.Serialize(ar, version);
    for (CBorderSide& side : m_borders)
        side.Serialize(ar, version);
    Io(ar, m_strName);
    Io(ar, m_nBold);
    Io(ar, m_nItalic);
    Io(ar, m_nDecoration);
    Io(ar, m_strFace);
    IoSize(ar, m_nSize, kMaxLayoutDistance);
    Io(ar, m_crColor);
    IoSize(ar, m_nLetterSpacing, kMaxLayoutDistance);
    IoSize(ar, m_nPadding, kMaxLayoutDistance);
    Io(ar, m_nHoverBold);
    Io(ar, m_nHoverItalic);
    Io(ar, m_nHoverDecoration);
    Io(ar, m_crSpare);
    Io(ar, m_crHoverColor);
    // Files before version 88 have no spare string or flag; these keep their defaults.
    if (ar.IsStoring() || version >= 88) {
        Io(ar, m_strSpare);
        Io(ar, m_nSpareFlag);
    }
    // Older files had no kind 0: their kinds count from 1 below ours.
    if (ar.IsLoading() && version < 88)
        ++m_nKind;
}

// The version is ignored; only the two fills' extension values travel here.
void CStyleClass::SerializeExtra(CArchive& ar, int /*version*/)
{
    m_fill.SerializeExtension(ar);
    m_hoverFill.SerializeExtension(ar);
}

// Only picture fills (kind 2) with a nonzero id are looked up. A null find function is accepted
// and changes nothing.
void CStyleClass::ConnectPictures(const std::function<CPicture*(int id)>& find)
{
    for (CFillStyle* fill : {&m_fill, &m_hoverFill}) {
        if (fill->m_nKind != 2 || fill->m_nPictureId == 0)
            continue;
        CPicture* picture = find ? find(fill->m_nPictureId) : nullptr;
        if (picture)
            fill->m_pPicture = picture;
    }
}

// Only the first face slot is filled, and a negative size is clamped to 0.
TextLook CStyleClass::Look() const
{
    TextLook look = ClassLook(m_crColor, m_nItalic, m_nBold, m_nDecoration);
    look.faces[0] = m_strFace.GetString();
    look.sizePt = std::max(0, m_nSize);
    return look;
}

// For example, CLASS_P with the name "ParaClass3" opens "p.ParaClass3 {". Kind 0 opens ".Name {",
// and CLASS_A covers both :link and :visited.
CString CStyleClass::WriteCss() const
{
    // A nameless class has no selector to write.
    if (m_strName.IsEmpty())
        return CString();
    const CString name = CssEscapeIdent(m_strName);
    const CString element = GetElement(m_nKind);
    CString s;
    if (m_nKind == CLASS_A)
        s = "a." + name + ":link,a." + name + ":visited";
    else
        s = element + "." + name;
    s += " {\r\n";
    const TextLook look = Look();
    using enum TextLookPart;
    s += TextLookCss(look, {Face, Size, Color}, "\r\n");
    // Only link classes write an unset colour as inherit.
    if (!IsSet(m_crColor) && m_nKind == CLASS_A)
        s += "color:inherit;";
    s += TextLookCss(look, {Style, Weight, Decoration}, "\r\n");
    if (m_nPadding > 0)
        s.AppendFormat("padding:%dpx;\r\n", m_nPadding);
    // The shorthand comes first, so the per-side rules written after it override it.
    static const char* const kBorderNames[5] = {"border", "border-left", "border-top", "border-right", "border-bottom"};
    for (int i = 0; i < 5; ++i)
        s += WriteBorderStyle(m_borders[i], kBorderNames[i]);
    s += WriteMarginStyle(m_margin, 0);
    m_fill.WriteCss(s);
    s += LetterSpacingCss(m_nLetterSpacing);
    s += "\r\n}\r\n";
    // Only link classes get a hover rule, and its selector carries no "a" element.
    if (m_nKind == CLASS_A) {
        s += "." + name + ":hover {\r\n";
        m_hoverFill.WriteCss(s);
        s += TextLookCss(ClassLook(m_crHoverColor, m_nHoverItalic, m_nHoverBold, m_nHoverDecoration),
                         {Color, Style, Weight, Decoration}, "\r\n");
        s += "\r\n}\r\n";
    }
    return s;
}

// ---------------------------------------------------------------- stylesheet

CString WriteWebFontImports(const CString& family)
{
    // An empty family writes no import. Otherwise the family is URL-encoded as a form value after
    // the configured fonts host.
    if (family.IsEmpty())
        return CString();
    return "@import url(" + CPageOutput::Servers().fontsHost + "/css?family=" + UrlEncodeFormValue(family) + ");\r\n";
}
