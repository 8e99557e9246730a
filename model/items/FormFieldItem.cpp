/*
 * Helpers that turn a field item's texts into form lines, label/value pairs, one-line attribute
 * text and script names, plus the base field's archive order, accessible label, validation
 * statements and paint setup. WriteLengthRules builds each rule with Statement, whose message
 * comes already escaped from ScriptMessage and whose focus target is a suffix after "form", as
 * FormElementRef yields. WriteFieldLabel reads the page output's captioned-field set, so a field
 * already paired with a caption text gets no aria-label.
 */
#include "model/items/FormFieldItem.h"
#include "model/Escaping.h"
#include "model/SiteObject.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/ItemAction.h"
#include "model/PageOutput.h"
#include "model/TextRuns.h"
#include <cstdlib>

using archive_io::Io;

std::vector<CWString> SplitFormLines(const CWString& text)
{
    std::vector<CWString> lines;
    const int n = text.GetLength();
    if (n == 0)
        return lines;
    // The first line exists before any character is read, so a text of only control characters
    // still yields one empty line, and a trailing line feed leaves an empty last line.
    lines.emplace_back();
    lines.back().SetText(u"");
    const char16_t* p = text.GetBuffer();
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\n') {
            lines.emplace_back();
            lines.back().SetText(u"");
        } else if (c >= 32) {
            lines.back().AppendChar(c);
        }
    }
    return lines;
}

void SplitLabelValue(const CWString& line, CWString& label, CWString& value)
{
    const int n = line.GetLength();
    // Only the first "=" splits: "size=10=x" gives label "size" and value "10=x", and a leading
    // "=" leaves the label empty.
    const int eq = line.Find(u'=');
    label.SetText(u"");
    value.SetText(u"");
    if (eq < 0) {
        label = line;
        value = line;
        return;
    }
    const char16_t* p = line.GetBuffer();
    for (int i = 0; i < eq; ++i)
        label.AppendChar(p[i]);
    for (int i = eq + 1; i < n; ++i)
        value.AppendChar(p[i]);
}

namespace {

bool IsIdentChar(unsigned char c, bool first)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || (!first && c >= '0' && c <= '9');
}

} // namespace

CString ScriptIdentifier(const CString& name)
{
    CString out;
    const char* s = name.GetString();
    // An empty name becomes "_", and "1st" becomes "_1st", since an identifier cannot start with a
    // digit.
    if (!*s || (*s >= '0' && *s <= '9'))
        out += '_';
    for (const char* p = s; *p; ++p)
        out += IsIdentChar((unsigned char)*p, false) ? *p : '_';
    return out;
}

CString FormElementRef(const CString& name)
{
    const char* s = name.GetString();
    // An empty name never counts as an identifier, and a leading digit fails the first-character
    // check, so both take the bracketed, escaped form.
    bool ident = *s != 0;
    for (const char* p = s; *p && ident; ++p)
        ident = IsIdentChar((unsigned char)*p, p == s);
    if (ident)
        return "." + name;
    return "['" + EscapeJsString(s) + "']";
}

void CFormFieldItem::Serialize(CArchive& ar, int version)
{
    // The base item comes first and these three follow in this order, which is the layout loading
    // reads back.
    CItem::Serialize(ar, version);
    m_strRuleMessage.Serialize(ar);
    m_strRequiredMessage.Serialize(ar);
    Io(ar, m_bRequired);
}

void CFormFieldItem::WriteValidationScript(CString& /*script*/) {}

CString OneLineText(const CWString& text)
{
    CString s = text.GetUtf8();
    // "\r\n" is replaced before the lone "\r" and "\n", so a Windows line break becomes one space
    // rather than two.
    s.Replace("\r\n", " ");
    s.Replace("\r", " ");
    s.Replace("\n", " ");
    return s;
}

CString CFormFieldItem::FieldLabel() const
{
    CString label = OneLineText(m_strTitle);
    label.Trim();
    return label.IsEmpty() ? GetFieldName() : label;
}

void CFormFieldItem::WriteFieldLabel(CPageOutput& out, const CWString& caption) const
{
    // a label element names it; an aria-label would hide the visible caption from readers
    if (out.m_captionedFields.count(this))
        return;
    CString label = OneLineText(caption);
    label.Trim();
    // escaped as element text too: a name is text, never markup, whatever the raw-text mode
    out.Append(" aria-label=\"" + HtmlEscape(label.IsEmpty() ? FieldLabel() : label, true) + "\"");
}

CString CFormFieldItem::ScriptMessage(const CWString& message, const CString& fallback)
{
    return EscapeJsString(message.IsEmpty() ? fallback.GetString() : message.GetUtf8().GetString());
}

CString CFormFieldItem::Statement(const CString& test, const CString& message, const CString& focusRef)
{
    return "if(" + test + ") { alert('" + message + "'); form" + focusRef + ".focus(); return false; }";
}

int CFormFieldItem::MeasureLineHeight()
{
    // Without text layout the absolute font height stands in, or 16 when that height is zero.
    if (!CanLayOutText())
        return std::abs(int(m_lfText->lfHeight)) > 0 ? std::abs(int(m_lfText->lfHeight)) : 16;
    CDC dc;
    CFont font;
    font.CreateFontIndirect(m_lfText.Get());
    CFont* old = dc.SelectObject(&font);
    // "Ag" spans an ascender and a descender, so its extent covers a full line.
    const int h = dc.GetTextExtent(CString("Ag")).cy;
    if (old)
        dc.SelectObject(old);
    return h;
}

void CFormFieldItem::WriteLengthRules(CString& script, const CString& ref)
{
    const CString value = "form" + ref + ".value";
    // Both rules focus the same element; the required test comes first, so an empty required field
    // reports the required message, and a minimum of 0 writes no length rule.
    if (m_bRequired)
        script += Statement(value + ".length==0", ScriptMessage(m_strRequiredMessage, "This field is required."), ref);
    if (m_nMinLength != 0)
        script +=
            Statement(value + CString::Formatted(".length<%d", m_nMinLength),
                      ScriptMessage(m_strRuleMessage,
                                    CString::Formatted("This field must have at least %d characters.", m_nMinLength)),
                      ref);
}

int CFormFieldItem::BeginFieldPaint(CDC* dc, CFont& font)
{
    // The base draw runs before SaveDC, so the caller's RestoreDC undoes only the font, background
    // mode and colour set here.
    CItem::Draw(dc);
    const int saved = dc->SaveDC();
    font.CreateFontIndirect(m_lfText.Get());
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // Only the low 24 bits of the text colour are passed on.
    dc->SetTextColor(m_crLayoutText & 0xFFFFFF);
    return saved;
}
