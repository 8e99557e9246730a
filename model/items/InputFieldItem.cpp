/*
 * Handles a one-line form input field: it reads and writes the field's settings, publishes it as
 * an input tag, turns its character rules into validation script, and lays out and paints its
 * editor preview. The helpers in the anonymous namespace split a wide text into characters and
 * escape each one for a pattern's bracket expression. WriteValidationScript uses them for the
 * forbidden, allowed and required sets. Serialize reads the newer fields only from archives at or
 * above the version that added them.
 */
#include "model/items/InputFieldItem.h"
#include "model/SizeLimits.h"

#include "model/Escaping.h"
#include "model/SiteObject.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/PageOutput.h"

#include <string>

using archive_io::Io;

namespace {

// One character of a set as it stands inside a bracket expression of a pattern that is
// itself a script string: the pattern's own metacharacters are escaped first.
CString BracketChar(const CString& utf8)
{
    // A backslash, either bracket, a caret or a hyphen would otherwise end the set, negate it or
    // make a range, so each gets a backslash: "-" becomes "\-". The caller still escapes the
    // result as a script string.
    if (utf8 == "\\" || utf8 == "]" || utf8 == "[" || utf8 == "^" || utf8 == "-")
        return "\\" + utf8;
    return utf8;
}

// The characters of a wide text as UTF-8 pieces, a surrogate pair kept whole.
std::vector<CString> Characters(const CWString& text)
{
    std::vector<CString> out;
    const char16_t* p = text.GetBuffer();
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        CWString one;
        one.SetText(u"");
        one.AppendChar(p[i]);
        // A high surrogate (D800 to DBFF) followed by a low one (DC00 to DFFF) is taken as one
        // character, so a character outside the basic plane stays one piece. A lone surrogate
        // becomes a piece of its own.
        if (p[i] >= 0xD800 && p[i] < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000)
            one.AppendChar(p[++i]);
        out.push_back(one.GetUtf8());
    }
    return out;
}

// Joins the escaped characters of a whole set: the text "a-b" gives "a\-b".
CString BracketSet(const CWString& text)
{
    CString s;
    for (const CString& c : Characters(text))
        s += BracketChar(c);
    return s;
}

} // namespace

void CInputFieldItem::Serialize(CArchive& ar, int version)
{
    CFormFieldItem::Serialize(ar, version);
    // On storing every field is written. On loading, the fields after the length limits exist only
    // from version 86 on, so an older file leaves them at their defaults. The read order must
    // match the write order.
    const bool store = ar.IsStoring();
    m_strRequiredChars.Serialize(ar);
    m_strForbiddenChars.Serialize(ar);
    m_strAllowedChars.Serialize(ar);
    Io(ar, m_nMaxLength);
    Io(ar, m_nMinLength);
    if (store || version >= 86) {
        Io(ar, m_bReadOnly);
        Io(ar, m_nArchivedFlag1);
        Io(ar, m_nArchivedFlag2);
    }
    // The input type and width setting exist from version 88, and the placeholder from version 90.
    if (store || version >= 88) {
        Io(ar, m_nInputType);
        Io(ar, m_nWidthSetting);
    }
    if (store || version >= 90)
        m_wstrPlaceholder.Serialize(ar);
}

void CInputFieldItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    WriteTextBoxStyle(out);
    out.Append("<input");
    // A type outside 0 to 3 writes no type attribute, so the browser's plain text field is used.
    static const char* const kTypes[4] = {"text", "password", "date", "email"};
    if (m_nInputType >= 0 && m_nInputType < 4)
        out.AppendAttributeSz("type", kTypes[m_nInputType]);
    out.AppendAttribute("name", GetFieldName());
    WriteIdClassTitle(out);
    WriteFieldLabel(out);
    // a one-line field holds no line break: a value or placeholder that carries them is
    // invalid markup, so each becomes the space it reads as
    if (!m_strText.IsEmpty())
        out.AppendAttribute("value", OneLineText(m_strText));
    if (!m_wstrPlaceholder.IsEmpty())
        out.AppendAttribute("placeholder", OneLineText(m_wstrPlaceholder));
    if (m_nMaxLength > 0)
        out.AppendAttributeInt("maxlength", m_nMaxLength);
    if (m_nTabIndex > 0)
        out.AppendAttributeInt("tabindex", m_nTabIndex);
    if (m_bReadOnly > 0)
        out.AppendAttributeSz("readonly", "readonly");
    // read out as required; the form's script asks for it with the designer's message
    if (m_bRequired)
        out.AppendAttributeSz("aria-required", "true");
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    out.Append(">");
    WriteParagraphEnd(out);
    out.AppendLine();
}

void CInputFieldItem::WriteValidationScript(CString& script)
{
    const CString ref = FormElementRef(GetFieldName());
    const CString value = "form" + ref + ".value";
    WriteLengthRules(script, ref);
    // The forbidden rule fails as soon as any character of the set is found in the value.
    if (!m_strForbiddenChars.IsEmpty())
        script += Statement(
            value + ".search('[" + EscapeJsString(BracketSet(m_strForbiddenChars)) + "]')>=0",
            ScriptMessage(m_strRuleMessage, "This field must not contain characters: " + m_strForbiddenChars.GetUtf8()),
            ref);
    // The allowed rule searches with a negated set, so it fails on the first character that is
    // outside the set.
    if (!m_strAllowedChars.IsEmpty())
        script += Statement(
            value + ".search('[^" + EscapeJsString(BracketSet(m_strAllowedChars)) + "]')>=0",
            ScriptMessage(m_strRuleMessage, "This field must contain only characters: " + m_strAllowedChars.GetUtf8()),
            ref);
    // Each required character gets a check of its own, which fails when that character is absent:
    // required "ab" writes two statements.
    for (const CString& c : Characters(m_strRequiredChars))
        script += Statement(value + ".search('[" + EscapeJsString(BracketChar(c)) + "]')<0",
                            ScriptMessage(m_strRuleMessage, "This field must contain characters: " + c), ref);
}

void CInputFieldItem::RecalcLayout()
{
    CItem::RecalcLayout();
    m_nLineHeight = MeasureLineHeight();
    // The line height and the top and bottom insets are summed as 64-bit before LayoutBound, so
    // large insets cannot overflow an int.
    m_nHeight = LayoutBound(0LL + m_nLineHeight + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM]);
}

void CInputFieldItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CFont font;
    const int saved = BeginFieldPaint(dc, font);
    const int x = m_nInset[SIDE_LEFT], y = m_nInset[SIDE_TOP];
    // The password and date types show fixed samples in place of the stored text. Otherwise the
    // text is shown, then the placeholder in grey, then the item name when both are empty.
    if (m_nInputType == 1) {
        dc->TextOut(x, y, CString("****"));
    } else if (m_nInputType == 2) {
        dc->TextOut(x, y, CString("dd/mm/yyyy"));
    } else if (!m_strText.IsEmpty()) {
        dc->TextOutW(x, y, m_strText.GetBuffer(), m_strText.GetLength());
    } else if (!m_wstrPlaceholder.IsEmpty()) {
        dc->SetTextColor(0x808080);
        dc->TextOutW(x, y, m_wstrPlaceholder.GetBuffer(), m_wstrPlaceholder.GetLength());
    } else {
        dc->TextOut(x, y, m_strName);
    }
    // Restoring to the level BeginFieldPaint returned undoes its font and colour changes, together
    // with the grey set for the placeholder.
    dc->RestoreDC(saved);
}
