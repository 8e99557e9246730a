/*
 * Turns model look values into CSS text and file addresses. Colours become #RRGGBB, and font
 * style, weight, decoration and alignment become single declarations. Record codes map to enum
 * values through small tables, one per context, where any code out of range gives NotSet. NotSet
 * and zero values give empty text, so TextLookCss writes only what is set, in the order its caller
 * names.
 */
#include "model/HtmlWriting.h"

#include "model/Escaping.h"

CString ColorToHtml(COLORREF color)
{
    // The buffer holds seven characters and a terminator. For example, red 255, green 128, blue 0
    // gives nibbles F,F 8,0 0,0, which is "#FF8000".
    char buf[8];
    const BYTE channels[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    buf[0] = '#';
    for (int i = 0; i < 3; ++i) {
        buf[1 + 2 * i] = HexDigit(channels[i] >> 4);
        buf[2 + 2 * i] = HexDigit(channels[i] & 0x0F);
    }
    buf[7] = 0;
    return CString(buf);
}

char HexDigit(int n)
{
    if (n >= 0 && n <= 9)
        return char('0' + n);
    if (n >= 10 && n <= 15)
        return char('A' + n - 10);
    // A value outside 0..15 gives a space. ColorToHtml passes only 4-bit nibbles, so it never gets
    // one.
    return ' ';
}

CString LocalPathToFileUrl(const char* path)
{
    if (!path)
        return {};
    CString text(path);
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // A drive path needs a letter, a colon and a slash, so "C:" alone (length 2) is not one.
    const bool drive =
        text.GetLength() > 2 && isLetter(text[0]) && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
    // A relative path, or an empty one, has no file address and gives empty text.
    if (!drive && (text.IsEmpty() || text[0] != '/'))
        return {};
    text.Replace('\\', '/');
    if (drive)
        return CString("file:///") + text.Left(2) + UrlEncodePath(text.Mid(2));
    // "//host/share" and "/path" alike: the path part of a file address on this machine
    while (text.GetLength() > 1 && text[0] == '/' && text[1] == '/')
        text = text.Mid(1);
    return CString("file://") + UrlEncodePath(text);
}

CString LocalPathToFileAddress(const CString& source)
{
    // A source that starts with "//" is returned unchanged rather than folded. A source with no
    // file address (a relative one) also comes back as given.
    if (source.GetLength() > 1 && source[0] == '/' && source[1] == '/')
        return source;
    const CString url = LocalPathToFileUrl(source.GetString());
    return url.IsEmpty() ? source : url;
}

const char* FontStyleCss(FontStyle style)
{
    switch (style) {
    case FontStyle::Normal: return "font-style:normal;";
    case FontStyle::Italic: return "font-style:italic;";
    case FontStyle::NotSet: break;
    }
    return "";
}

const char* FontWeightCss(FontWeight weight)
{
    switch (weight) {
    case FontWeight::Normal: return "font-weight:normal;";
    case FontWeight::Bold: return "font-weight:bold;";
    case FontWeight::NotSet: break;
    }
    return "";
}

const char* TextDecorationCss(TextDecoration decoration)
{
    switch (decoration) {
    case TextDecoration::Inherit: return "text-decoration:inherit;";
    case TextDecoration::None: return "text-decoration:none;";
    case TextDecoration::Underline: return "text-decoration:underline;";
    case TextDecoration::LineThrough: return "text-decoration:line-through;";
    case TextDecoration::NotSet: break;
    }
    return "";
}

CString TextLookCss(const TextLook& look, std::initializer_list<TextLookPart> order, const char* separator)
{
    CString s;
    // Each non-empty declaration is followed by the separator, so the result ends with one. Empty
    // parts add nothing.
    auto add = [&](const CString& declaration) {
        if (!declaration.IsEmpty())
            s += declaration + separator;
    };
    for (const TextLookPart part : order) {
        switch (part) {
        case TextLookPart::Face: {
            const auto given = [](const char* face) { return face && *face; };
            // A family is written when at least one of the two faces is a non-null, non-empty
            // string.
            if (given(look.faces[0]) || given(look.faces[1]))
                add("font-family:" + CssFontList({look.faces[0], look.faces[1]}) + ";");
            break;
        }
        case TextLookPart::Size:
            // A size of zero means unset.
            if (look.sizePt != 0)
                add(CString::Formatted("font-size:%dpt;", look.sizePt));
            break;
        case TextLookPart::Color:
            if (!tessel::ColorIsUnset(look.color))
                add("color:" + ColorToHtml(look.color) + ";");
            break;
        case TextLookPart::Background:
            if (!tessel::ColorIsUnset(look.background))
                add("background-color:" + ColorToHtml(look.background) + ";");
            break;
        case TextLookPart::Style: add(FontStyleCss(look.style)); break;
        case TextLookPart::Weight: add(FontWeightCss(look.weight)); break;
        case TextLookPart::Decoration: add(TextDecorationCss(look.decoration)); break;
        }
    }
    return s;
}

FontStyle FontStyleFromCode(int code)
{
    // Code 1 is italic and 0 is normal; any other code is not set.
    return code == 1 ? FontStyle::Italic : code == 0 ? FontStyle::Normal : FontStyle::NotSet;
}

FontWeight FontWeightFromCode(int code)
{
    return code == 1 ? FontWeight::Bold : code == 0 ? FontWeight::Normal : FontWeight::NotSet;
}

// A false flag gives NotSet rather than Normal, so no declaration is written for it.
FontStyle FontStyleFromFlag(bool italic) { return italic ? FontStyle::Italic : FontStyle::NotSet; }

FontWeight FontWeightFromFlag(bool bold) { return bold ? FontWeight::Bold : FontWeight::NotSet; }

namespace {

// Values (decorations, alignments) in the order of a record's codes, from its first code
// on; any other code is not set.
template <class Value> Value FromCodeTable(int code, int first, std::initializer_list<Value> byCode)
{
    // For example, ItemDecoration(2) gives index 1, which is LineThrough. Code 0 gives index -1,
    // and code 4 gives index 3, which is past the three values; both are NotSet.
    const int index = code - first;
    return index >= 0 && index < int(byCode.size()) ? byCode.begin()[index] : Value::NotSet;
}

} // namespace

TextDecoration ItemDecoration(int code)
{
    using enum TextDecoration;
    return FromCodeTable(code, 1, {Underline, LineThrough, None});
}

TextDecoration LinkStyleDecoration(int code)
{
    using enum TextDecoration;
    return FromCodeTable(code, 0, {None, Underline, LineThrough});
}

TextDecoration ClassDecoration(int code)
{
    using enum TextDecoration;
    return FromCodeTable(code, 0, {Inherit, None, Underline, LineThrough});
}

TextDecoration LinkHoverDecoration(int code)
{
    using enum TextDecoration;
    return FromCodeTable(code, 1, {None, Underline, LineThrough});
}

TextDecoration TableHeaderDecoration(int code)
{
    using enum TextDecoration;
    return FromCodeTable(code, 1, {Underline, LineThrough});
}

CString TextAlignCss(TextAlign align, const char* property)
{
    const char* value = nullptr;
    switch (align) {
    case TextAlign::Left: value = "left"; break;
    case TextAlign::Right: value = "right"; break;
    case TextAlign::Center: value = "center"; break;
    case TextAlign::Justify: value = "justify"; break;
    // NotSet writes nothing. Otherwise TextAlignCss(Center, "text-align") gives
    // "text-align:center;".
    case TextAlign::NotSet: return {};
    }
    return CString::Formatted("%s:%s;", property, value);
}

CString LetterSpacingCss(int pixels)
{
    // A spacing of zero writes no declaration.
    return pixels != 0 ? CString::Formatted("letter-spacing:%dpx;", pixels) : CString();
}

TextAlign ItemTextAlign(int code)
{
    using enum TextAlign;
    // Codes 1 to 4 here; code 0 is not set.
    return FromCodeTable(code, 1, {Right, Center, Justify, Left});
}

TextAlign BlockTextAlign(int code)
{
    using enum TextAlign;
    return FromCodeTable(code, 0, {Left, Right, Center});
}

TextAlign TableCellAlign(int code)
{
    using enum TextAlign;
    return FromCodeTable(code, 1, {Left, Center, Right});
}
