/*
 * Tests that form-field items publish the expected HTML, page CSS and validation JavaScript. Each
 * test builds an item with Field, sets a few members, writes it into a CPageOutput and compares
 * the result with literal strings, with the item's own style put in by substitution. Generated
 * scripts are also passed through JsSyntaxErrors, and one date-picker script is run under node
 * against a stub document. Table-driven cases wrap each run in SCOPED_TRACE so a failure names its
 * case.
 */
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/CheckBoxItem.h"
#include "model/items/DatePickerItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/RadioChoiceItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TextAreaItem.h"
#include "support/ExternalTools.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace form_field_html_test {

namespace {

// A positioned field at (10, 20) without fill or padding, sized by its content.
template <typename T> std::unique_ptr<T> Field(const char* name)
{
    auto f = std::make_unique<T>();
    f->m_strName = name;
    f->m_nX = 10;
    f->m_nY = 20;
    f->m_nWidthMode = 1;
    f->m_nHeightMode = 1;
    // Fill and padding are cleared so that GetStyle, which the cases read back, carries no fill or
    // padding rules.
    f->m_pFill.reset();
    f->m_pPadding.reset();
    return f;
}

// Writes the item into a fresh output in export mode and returns only the body, dropping any page
// CSS written beside it. Every caller leaves raw at 0, so text is escaped, as the expected strings
// show.
CString Body(CItem& item, int raw = 0)
{
    CPageOutput out;
    out.m_nMode = kPublishExport;
    out.m_bRawText = raw;
    item.WriteHtml(out);
    return out.m_strBody;
}

// Returns the style attribute with its leading space, or an empty string when the item has no
// style, so a "%S" in an expectation simply vanishes for an unstyled item.
CString StyleAttr(CItem& item)
{
    const CString s = item.GetStyle();
    return s.IsEmpty() ? CString() : " style=\"" + s + "\"";
}

// One markup case: what labels the trace, make builds a fresh item, and expected is the body with
// "%S" placeholders.
struct HtmlCase {
    const char* what;
    std::function<std::unique_ptr<CItem>()> make;
    // The expected body; "%S" stands for the item's style attribute.
    const char* expected;
};

TEST(FormFieldHtml, ExactMarkupPerType)
{
    const HtmlCase cases[] = {
        {"text input with value, placeholder, length, tab index and read-only",
         [] {
             // The quote and ampersand in the value come out as &quot; and &amp;, while the
             // placeholder's angle brackets are written unescaped.
             auto f = Field<CInputFieldItem>("email");
             f->m_strText.SetText(u"a\"b&c");
             f->m_wstrPlaceholder.SetText(u"Your <address>");
             f->m_nMaxLength = 40;
             f->m_nTabIndex = 3;
             f->m_bReadOnly = 1;
             return f;
         },
         "<input type=\"text\" name=\"email\" id=\"email\" aria-label=\"email\" value=\"a&quot;b&amp;c\" placeholder=\"Your <address>\" maxlength=\"40\" tabindex=\"3\" readonly=\"readonly\"%S>\r\n"},
        {"text input: each line break of a one-line value reads as a space",
         [] {
             auto f = Field<CInputFieldItem>("city");
             // Both the CR LF pair and the bare LF become a single space, giving "New York City".
             f->m_strText.SetText(u"New\r\nYork\nCity");
             return f;
         },
         "<input type=\"text\" name=\"city\" id=\"city\" aria-label=\"city\" value=\"New York City\"%S>\r\n"},
        {"password input, nothing optional",
         [] {
             auto f = Field<CInputFieldItem>("pw");
             // Input type 1 writes type="password", and with no optional members set only name, id
             // and aria-label follow.
             f->m_nInputType = 1;
             return f;
         },
         "<input type=\"password\" name=\"pw\" id=\"pw\" aria-label=\"pw\"%S>\r\n"},
        {"input of an unknown type writes no type",
         [] {
             auto f = Field<CInputFieldItem>("odd");
             // An input type outside the known ones drops the type attribute entirely rather than
             // failing.
             f->m_nInputType = 7;
             return f;
         },
         "<input name=\"odd\" id=\"odd\" aria-label=\"odd\"%S>\r\n"},
        {"text area escapes its content",
         [] {
             auto f = Field<CTextAreaItem>("msg");
             // The content is escaped and placed after a CR LF that follows the opening tag. The
             // quotes in the placeholder become &quot;.
             f->m_strText.SetText(u"<b>&");
             f->m_wstrPlaceholder.SetText(u"Say \"hi\"");
             return f;
         },
         "<textarea%S name=\"msg\" id=\"msg\" aria-label=\"msg\" placeholder=\"Say &quot;hi&quot;\">\r\n&lt;b&gt;&amp;</textarea>\r\n"},
        {"list control: two options from CR LF lines, second selected, quote in a value",
         [] {
             auto f = Field<CListControlItem>("colour");
             f->m_strText.SetText(u"Red=r\r\nGreen=g\"x");
             // The selected index is 0-based, so 1 marks the second option. Rows 0 writes no size
             // attribute.
             f->m_nSelected = 1;
             f->m_nRows = 0;
             // Layout is recalculated after text and rows are set. X and Y are then set again, so
             // the item stands at (10, 20) whatever the layout changed.
             f->RecalcLayout();
             f->m_nX = 10;
             f->m_nY = 20;
             return f;
         },
         "<select id=\"colour\" name=\"colour\" aria-label=\"colour\"%S>\r\n<option value=\"r\">Red</option>\r\n<option value=\"g&quot;x\" selected>Green</option>\r\n</select>\r\n"},
        {"list control: multiple, a line without '=' is label and value",
         [] {
             auto f = Field<CListControlItem>("pick");
             f->m_strText.SetText(u"A&B");
             // Rows 3 writes size="3" and multiple writes a bare multiple attribute. Selected
             // index 5 is past the only option, so no option is marked.
             f->m_nRows = 3;
             f->m_bMultiple = 1;
             f->m_nSelected = 5;
             f->RecalcLayout();
             return f;
         },
         "<select id=\"pick\" name=\"pick\" aria-label=\"pick\" size=\"3\" multiple%S>\r\n<option value=\"A&amp;B\">A&amp;B</option>\r\n</select>\r\n"},
        {"check box, checked, caption escaped",
         [] {
             auto f = Field<CCheckBoxItem>("agree");
             // The caption serves both as aria-label and as the visible text after &nbsp;, and it
             // is escaped in both places.
             f->m_strText.SetText(u"I agree & accept");
             f->m_bChecked = 1;
             return f;
         },
         "<span %S><input type=\"checkbox\" name=\"agree\" id=\"agree\" aria-label=\"I agree &amp; accept\" checked>&nbsp;I agree &amp; accept</span>\r\n"},
        {"radio choice: three options, default index 1 checked",
         [] {
             auto f = Field<CRadioChoiceItem>("size");
             // Options here are split on bare LF. "Large" has no '=', so its label is also its
             // value. Default 1 checks the input with id size_1.
             f->m_strText.SetText(u"Small=s\nMedium=m\nLarge");
             f->m_nDefault = 1;
             f->RecalcLayout();
             f->m_nX = 10;
             f->m_nY = 20;
             f->m_nWidthMode = 1;
             f->m_nHeightMode = 1;
             return f;
         },
         "<table id=\"size\"%S>"
         "<tr valign=\"middle\" height=\"26\"><td><input type=\"radio\"  name=\"size\" id=\"size_0\" value=\"s\"></td><td><label for=\"size_0\">Small</label></td></tr>\r\n"
         "<tr valign=\"middle\" height=\"26\"><td><input type=\"radio\"  name=\"size\" id=\"size_1\" value=\"m\" checked></td><td><label for=\"size_1\">Medium</label></td></tr>\r\n"
         "<tr valign=\"middle\" height=\"26\"><td><input type=\"radio\"  name=\"size\" id=\"size_2\" value=\"Large\"></td><td><label for=\"size_2\">Large</label></td></tr>\r\n"
         "</table>"},
        {"radio choice without default check checks none",
         [] {
             auto f = Field<CRadioChoiceItem>("r");
             f->m_strText.SetText(u"A=1\nB=2");
             f->m_nDefault = 1;
             f->m_bDefaultChecked = 0;
             // With row spacing 10, each row is written 30 high, against 26 in the case above.
             f->m_nRowSpacing = 10;
             f->RecalcLayout();
             f->m_nWidthMode = 1;
             f->m_nHeightMode = 1;
             return f;
         },
         "<table id=\"r\"%S>"
         "<tr valign=\"middle\" height=\"30\"><td><input type=\"radio\"  name=\"r\" id=\"r_0\" value=\"1\"></td><td><label for=\"r_0\">A</label></td></tr>\r\n"
         "<tr valign=\"middle\" height=\"30\"><td><input type=\"radio\"  name=\"r\" id=\"r_1\" value=\"2\"></td><td><label for=\"r_1\">B</label></td></tr>\r\n"
         "</table>"},
    };
    // Each case builds its own item. "%S" is replaced with that item's actual style, so these
    // cases check the markup around the style but not the style text.
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CItem> item = c.make();
        CString expected = c.expected;
        expected.Replace("%S", StyleAttr(*item));
        EXPECT_EQ(Body(*item), expected);
    }
}

TEST(FormFieldHtml, RawTextOfAFieldDoesNotLeak)
{
    // The text area's own raw-text flag makes its content go out unescaped. The test then checks
    // that the flag is not left set on the shared output for the next item.
    auto area = Field<CTextAreaItem>("a");
    area->m_bRawText = 1;
    area->m_strText.SetText(u"<i>x</i>");
    auto box = Field<CCheckBoxItem>("c");
    box->m_strText.SetText(u"<b>");
    CPageOutput out;
    area->WriteHtml(out);
    EXPECT_EQ(out.m_bRawText, 0);
    EXPECT_NE(out.m_strBody.Find("<i>x</i></textarea>"), -1);
    // The check box is written into the same output after the text area, so its "<b>" must still
    // come out escaped.
    box->WriteHtml(out);
    EXPECT_NE(out.m_strBody.Find("&nbsp;&lt;b&gt;</span>"), -1);
}

TEST(FormFieldHtml, FlowingFieldsAreWrappedInTheirBlock)
{
    auto list = Field<CListControlItem>("l");
    // An unpositioned field flows in the page. Text align 2 wraps it in a paragraph centred by
    // style.
    list->m_bPositioned = 0;
    list->m_nTextAlign = 2;
    list->m_strText.SetText(u"x");
    list->RecalcLayout();
    const CString html = Body(*list);
    // 38 is the length of the paragraph opening plus "<select ": 30 characters for the <p> tag and
    // 8 for "<select ".
    EXPECT_EQ(html.Left(38), CString("<p style=\"text-align:center;\"><select "));
    EXPECT_NE(html.Find("</select></p>\r\n"), -1);
}

TEST(FormFieldHtml, DatePickerScript)
{
    struct Case {
        const char* what;
        // startMode 0 starts from today and 1 from a fixed date. The offset in days is added to
        // the start, and format 0, 1 and 2 give the option value as the text, seconds or
        // milliseconds.
        int startMode, offset, count, format;
        // Weekday indices to switch off, numbered as JavaScript's getDay numbers them, with 0 for
        // Sunday.
        std::vector<int> excluded;
        std::vector<const char*> expectedParts;
        std::vector<const char*> absentParts;
    };
    const Case cases[] = {
        {"today, one week, weekend excluded",
         0,
         0,
         7,
         0,
         {0, 6},
         {"size=\"1\"",
          "var d = new Date(); d.setHours(12,0,0,0);for(var i=0;i<7;i++) { if(d.getDay()!=0 && d.getDay()!=6) { var o=",
          "o.value = o.text;", " } \r\n d.setDate(d.getDate() + 1); } })();\r\n</script>\r\n"},
         {"d.setDate(d.getDate() + 0)"}},
        {"fixed first of January 2010, seconds",
         1,
         0,
         365,
         1,
         {},
         {"var d = new Date(2010,0,1,12);for(var i=0;i<365;i++) { var o=", "o.value = d.getTime()/1000;"},
         {"if(d.getDay()", " } \r\n"}},
        {"today plus three days, milliseconds",
         0,
         3,
         10,
         2,
         {3},
         {"d.setDate(d.getDate() + 3);", "if(d.getDay()!=3) { ", "o.value = d.getTime();"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = Field<CDatePickerItem>("when");
        f->m_nStartMode = c.startMode;
        f->m_nDayOffset = c.offset;
        f->m_nDayCount = c.count;
        f->m_nValueFormat = c.format;
        // m_bWeekdays is indexed by the same day number the script tests with getDay.
        for (int k : c.excluded)
            f->m_bWeekdays[k] = 0;
        const CString html = Body(*f);
        const char* const opening = "<select id=\"when\" name=\"when\" aria-label=\"when\" size=\"1\"";
        EXPECT_EQ(html.Left(int(strlen(opening))), CString(opening));
        EXPECT_NE(
            html.Find(
                "'January','February','March','April','May','June','July','August','September','October','November','December');"),
            -1);
        EXPECT_NE(
            html.Find(
                "try { document.getElementById(\"when\").add(o,null);} catch(ex) { document.getElementById(\"when\").add(o); }"),
            -1);
        for (const char* part : c.expectedParts)
            EXPECT_NE(html.Find(part), -1) << part;
        for (const char* part : c.absentParts)
            EXPECT_EQ(html.Find(part), -1) << part;
        // 33 is the length of the script opening tag with its CR LF. If the tag were missing,
        // start would be 32; the assertion below stops the Mid call whenever end is not past
        // start.
        const int start = html.Find("<script type=\"text/javascript\">\r\n") + 33;
        const int end = html.Find("</script>");
        ASSERT_GT(end, start);
        // An empty result means the script between the tags parsed without errors.
        EXPECT_EQ(testsupport::JsSyntaxErrors(QByteArray(html.Mid(start, end - start).GetString())), QByteArray());
    }
}

// The picker's script run by node against a stub document: every date once, even
// across a daylight-saving change, and the weekday filter.
TEST(FormFieldHtml, DatePickerListsEveryDateOnceAcrossClockChanges)
{
    auto f = Field<CDatePickerItem>("when");
    f->m_nStartMode = 1;
    f->m_nYear = 2024;
    f->m_nMonth = 2; // March: clocks go forward in Europe on the 31st
    f->m_nDay = 24;  // 0-based: the 25th
    f->m_nDayCount = 14;
    // Sundays are excluded, which removes 31 March and 7 April from the 14 days.
    f->m_bWeekdays[0] = 0;
    const CString html = Body(*f);
    const int start = html.Find("<script type=\"text/javascript\">\r\n") + 33;
    const int end = html.Find("</script>");
    // The stub document gives getElementById an object whose add records each option's text in
    // opts. Node then prints them joined by '|', so duplicates, gaps and order all show in one
    // line.
    const QByteArray script =
        QByteArray("var opts=[];var document={getElementById:function(){return {add:function(o){opts.push(o.text);}};},"
                   "createElement:function(){return {};}};\n")
        + QByteArray(html.Mid(start, end - start).GetString()) + "\nconsole.log(opts.join('|'));\n";
    QTemporaryDir dir;
    QFile file(dir.filePath("run.js"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    // The picker steps one day at a time from noon, so a clock change on 31 March must neither
    // repeat nor skip a date in this zone.
    const testsupport::ScopedEnvVar berlin("TZ", "Europe/Berlin"); // node takes the dates in this zone
    const testsupport::ProcessResult r = testsupport::RunProcess("node", {dir.filePath("run.js")});
    // 14 days from 25 March reach 7 April. Dropping the two Sundays leaves these 12 dates in
    // order.
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // 14 days from 25 March 2024 without Sundays (31 March and 7 April).
    EXPECT_EQ(r.out.trimmed(),
              QByteArray("25 March 2024|26 March 2024|27 March 2024|28 March 2024|29 March 2024|30 March 2024|"
                         "1 April 2024|2 April 2024|3 April 2024|4 April 2024|5 April 2024|6 April 2024"));
}

TEST(FormFieldHtml, SubmitButtonCss)
{
    struct Case {
        const char* what;
        // set adjusts the button per case, type is the expected input type, and cssLines are the
        // rules expected in page CSS.
        std::function<void(CSubmitButtonItem&)> set;
        const char* type;
        std::vector<const char*> cssLines; // "%N" = the item's own style
    };
    const Case cases[] = {
        {"plain submit adds only its own rule", [](CSubmitButtonItem&) {}, "submit", {"#send { %N }"}},
        {"reset with transition",
         [](CSubmitButtonItem& b) {
             // Button kind 1 writes type="reset". The 0.5-second transition is printed with six
             // decimals and appended to the item's own style in the same rule.
             b.m_nButtonKind = 1;
             b.m_dHoverTransition = 0.5;
         },
         "reset",
         {"#send { %Ntransition: border 0.500000s, color 0.500000s, background 0.500000s; }"}},
        {"hover look in order",
         [](CSubmitButtonItem& b) {
             // Kind 3 writes type="color". Hover bold 0 writes font-weight:normal and decoration 3
             // writes line-through, in the order shown.
             b.m_nButtonKind = 3;
             b.m_nHoverItalic = 1;
             b.m_nHoverBold = 0;
             b.m_nHoverDecoration = 3;
             // Colours are stored with red in the low byte, so 0x0000FF is written #FF0000 and
             // 0x00FF00 stays #00FF00.
             b.m_crHoverBorder = 0x0000FF;
             b.m_crHoverText = 0x00FF00;
         },
         "color",
         {"#send { %N }",
          "#send:hover { font-style:italic;font-weight:normal;text-decoration:line-through;border-color:#FF0000;color:#00FF00; }"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = Field<CSubmitButtonItem>("send");
        b->m_strText.SetText(u"Send \"now\"");
        c.set(*b);
        CPageOutput out;
        b->WriteHtml(out);
        // The body holds only the input. The caption goes into value with its quotes escaped, and
        // the style goes to page CSS instead of an attribute.
        EXPECT_EQ(out.m_strBody,
                  CString::Formatted("<input type=\"%s\" name=\"send\" id=\"send\" value=\"Send &quot;now&quot;\">\r\n",
                                     c.type));
        CString css;
        for (const char* line : c.cssLines) {
            // Each expected rule passes through AppendCssLine of a throwaway output, so the
            // comparison holds whatever wrapping AppendCssLine adds to a line.
            CString l = line;
            l.Replace("%N", b->GetStyle());
            CPageOutput expected;
            expected.AppendCssLine(l.GetString());
            css += expected.m_strPageCss;
        }
        EXPECT_EQ(out.m_strPageCss, css);
    }
}

// ------------------------------------------------------------------ validation rules

struct RuleCase {
    const char* what;
    std::function<std::unique_ptr<CFormFieldItem>()> make;
    const char* expected;
};

TEST(FormFieldValidation, StatementsPerRule)
{
    const RuleCase cases[] = {
        {"check box default message",
         [] {
             auto f = Field<CCheckBoxItem>("ok");
             f->m_bRequired = 1;
             return f;
         },
         "if(!form.ok.checked) { alert('The checkbox must be checked.'); form.ok.focus(); return false; }"},
        {"input required with an apostrophe in the message",
         [] {
             auto f = Field<CInputFieldItem>("nm");
             f->m_bRequired = 1;
             // In the alert string an apostrophe becomes \' and a double quote becomes \x22, so
             // the message cannot end the quoted string early.
             f->m_strRequiredMessage.SetText(u"Don't leave it \"empty\"");
             return f;
         },
         "if(form.nm.value.length==0) { alert('Don\\'t leave it \\x22empty\\x22'); form.nm.focus(); return false; }"},
        {"input minimum, forbidden and allowed sets with metacharacters",
         [] {
             auto f = Field<CInputFieldItem>("c");
             f->m_nMinLength = 3;
             // The forbidden "]\" becomes the regex [\]\\] in the script text. Each metacharacter
             // is backslashed, and that backslash is itself doubled inside the JavaScript string.
             f->m_strForbiddenChars.SetText(u"]\\");
             // The allowed "a-z^" becomes [^a\-z\^], so '-' and '^' match literally instead of
             // forming a range or negation. The message shows the set exactly as typed.
             f->m_strAllowedChars.SetText(u"a-z^");
             return f;
         },
         "if(form.c.value.length<3) { alert('This field must have at least 3 characters.'); form.c.focus(); return false; }"
         "if(form.c.value.search('[\\\\]\\\\\\\\]')>=0) { alert('This field must not contain characters: ]\\\\'); form.c.focus(); return false; }"
         "if(form.c.value.search('[^a\\\\-z\\\\^]')>=0) { alert('This field must contain only characters: a-z^'); form.c.focus(); return false; }"},
        {"required characters: one statement each",
         [] {
             auto f = Field<CInputFieldItem>("p");
             // Each required character gets its own search test, so "ab" yields two statements in
             // the order the characters appear.
             f->m_strRequiredChars.SetText(u"ab");
             return f;
         },
         "if(form.p.value.search('[a]')<0) { alert('This field must contain characters: a'); form.p.focus(); return false; }"
         "if(form.p.value.search('[b]')<0) { alert('This field must contain characters: b'); form.p.focus(); return false; }"},
        {"text area all three",
         [] {
             auto f = Field<CTextAreaItem>("t");
             f->m_bRequired = 1;
             f->m_nMinLength = 2;
             f->m_nMaxLength = 9;
             // The rule message replaces the default for the minimum and maximum checks only; the
             // required check keeps its default text.
             f->m_strRuleMessage.SetText(u"Length!");
             return f;
         },
         "if(form.t.value.length==0) { alert('This field is required.'); form.t.focus(); return false; }"
         "if(form.t.value.length<2) { alert('Length!'); form.t.focus(); return false; }"
         "if(form.t.value.length>9) { alert('Length!'); form.t.focus(); return false; }"},
        {"list control two statements",
         [] {
             auto f = Field<CListControlItem>("l");
             // A required list writes two tests: one for nothing selected and one for a selected
             // option whose value is empty.
             f->m_bRequired = 1;
             return f;
         },
         "if(form.l.selectedIndex<0) { alert('The option must be selected.'); form.l.focus(); return false; }"
         "if(form.l.selectedIndex>=0) if(form.l.options[form.l.selectedIndex].value.length==0){ alert('The option must be selected.'); form.l.focus(); return false; }"},
        {"radio without default check",
         [] {
             // With nothing checked by default, a single test requires every option to be
             // unchecked before it alerts, and focus goes to the first option, r_0.
             auto f = Field<CRadioChoiceItem>("r");
             f->m_strText.SetText(u"A\nB");
             f->m_bDefaultChecked = 0;
             f->m_strRequiredMessage.SetText(u"Pick one");
             f->RecalcLayout();
             return f;
         },
         "if(form.r_0.checked==0 && form.r_1.checked==0) { alert('Pick one'); form.r_0.focus(); return false; }"},
        {"radio with default check writes nothing",
         [] {
             // Left at its default, the choice checks an option from the start, as the markup case
             // shows, so no statement is written.
             auto f = Field<CRadioChoiceItem>("r");
             f->m_strText.SetText(u"A\nB");
             f->RecalcLayout();
             return f;
         },
         ""},
        {"radio without options writes nothing",
         [] {
             // With no options there is no option id to test, so nothing is written.
             auto f = Field<CRadioChoiceItem>("r");
             f->m_bDefaultChecked = 0;
             f->RecalcLayout();
             return f;
         },
         ""},
        {"a name that is no identifier is looked up by string",
         [] {
             // A hyphen cannot appear in a dotted property name, so the field is reached as
             // form['my-box'] in both the test and the focus call.
             auto f = Field<CCheckBoxItem>("my-box");
             return f;
         },
         "if(!form['my-box'].checked) { alert('The checkbox must be checked.'); form['my-box'].focus(); return false; }"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CFormFieldItem> f = c.make();
        CString script;
        // The statements are appended to the string passed in, without separators between them.
        f->WriteValidationScript(script);
        EXPECT_EQ(script, CString(c.expected));
        // The statements are wrapped in a function that takes form, so return false parses; an
        // empty script must parse as well.
        EXPECT_EQ(
            testsupport::JsSyntaxErrors(QByteArray("function v(form) { ") + script.GetString() + " return true; }"),
            QByteArray());
    }
}

} // namespace

} // namespace form_field_html_test
