/*
 * Checks how link and action records become HTML attribute text and JavaScript, how they are
 * stored to and loaded from archives at several versions, and how they copy. Small helpers store
 * through a CArchive into a memory file and return the bytes; tests then feed those bytes back
 * through a load archive to check exact layout, version gates, round trips and rejection of
 * damaged input. Link output is compared with tables and run through a Tidy check. Action scripts
 * are compared with tables, syntax-checked, and run in node against a stub document to prove typed
 * text arrives unchanged. These tests need the external tools reached through testsupport.
 */
#include "model/ItemAction.h"
#include "model/ItemLink.h"
#include "model/PageOutput.h"
#include "model/items/ShapeItem.h"
#include "framework/core/CArchive.h"
#include "framework/core/Exceptions.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TextSearch.h"

#include <gtest/gtest.h>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <functional>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace link_action_test {

namespace {

// The archive sits in an inner scope and is closed before Bytes is taken, so everything written
// through it has reached the memory file first.
std::vector<BYTE> StoreWith(const std::function<void(CArchive&)>& write)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    return f.Bytes();
}

// Builds a wide string from UTF-16 text; used as the expected value wherever a title or script is
// compared.
CWString Wide(const char16_t* text)
{
    CWString s;
    s.SetText(text);
    return s;
}

// Replaces numeric character references by the characters they name.
CString ResolveCharRefs(const CString& text)
{
    // Matches decimal references and hexadecimal ones written with x and uppercase digits; a
    // lowercase hex digit fails the match and the reference stays in the text.
    static const QRegularExpression ref(QStringLiteral("&#(x[0-9A-F]+|[0-9]+);"));
    QString s = text.ToQString();
    QString out;
    qsizetype pos = 0;
    for (auto it = ref.globalMatch(s); it.hasNext();) {
        auto m = it.next();
        // Copies the text between the end of the previous reference and the start of this one
        // unchanged.
        out += s.mid(pos, m.capturedStart() - pos);
        QString n = m.captured(1);
        // A capture starting with x is read as hexadecimal after the x is dropped, otherwise as
        // decimal; for example "&#64;" gives 64, the '@' character.
        char32_t c = n.startsWith('x') ? char32_t(n.mid(1).toUInt(nullptr, 16)) : char32_t(n.toUInt());
        out += QString::fromUcs4(&c, 1);
        pos = m.capturedEnd();
    }
    // Appends the text after the last reference, or the whole string when nothing matched.
    out += s.mid(pos);
    return CString::FromQString(out);
}

// The value of a double-quoted attribute as a browser reads it.
CString AttributeValue(const CString& escaped)
{
    // &quot; is undone before &amp;, so "&amp;quot;" ends as the literal "&quot;" rather than a
    // quote, which is how a browser would read it.
    CString s = escaped;
    s.Replace("&quot;", "\"");
    s.Replace("&amp;", "&");
    return s;
}

// Only kind, href and target are set; every other field keeps the value a default CItemLink has.
CItemLink MakeLink(int kind, const char* href, int target = 0)
{
    CItemLink link;
    link.m_nKind = kind;
    link.m_strHref = href;
    link.m_nTargetId = target;
    return link;
}

} // namespace

TEST(ItemLink, BuildHrefTable)
{
    struct Case {
        std::function<CItemLink()> make;
        const char* relative;
        const char* attrs;
    };
    // In these cases kind 1 prepends the relative prefix only when the target id is nonzero, and a
    // null prefix adds nothing. Kind 2 appends its arguments and turns the new-window flag into
    // target="_blank". Kind 3 ignores href and uses m_strPicture. An empty address, or kind 0,
    // writes no href.
    const Case cases[] = {
        {[] { return MakeLink(1, "a.html", 0); }, "../", " href=\"a.html\""},
        {[] { return MakeLink(1, "a.html", 5); }, "../", " href=\"../a.html\""},
        {[] { return MakeLink(1, "index.html", -1); }, "../../", " href=\"../../index.html\""},
        {[] { return MakeLink(1, "a.html", 5); }, nullptr, " href=\"a.html\""},
        {[] {
             auto l = MakeLink(2, "http://x.org/p");
             l.m_strArguments = "a=1";
             l.m_bNewWindow = 1;
             return l;
         },
         "../", " href=\"http://x.org/p?a=1\" target=\"_blank\""},
        {[] {
             // The space and the double quotes are percent-encoded, and the & in the arguments
             // becomes &amp;, so nothing in the value can end the attribute.
             auto l = MakeLink(2, "http://x.org/a b?q=\"1\"");
             l.m_strArguments = "r=2&s=3";
             return l;
         },
         nullptr, " href=\"http://x.org/a%20b?q=%221%22?r=2&amp;s=3\""},
        {[] { return MakeLink(1, "", 5); }, "../", ""},
        {[] { return MakeLink(2, ""); }, "../", ""},
        {[] { return MakeLink(0, "a.html"); }, "../", ""},
        // a picture shown in the overlay: the picture's own address for a browser without script
        {[] { return MakeLink(3, "pic.jpg"); }, "../", ""},
        {[] {
             auto l = MakeLink(3, "");
             l.m_strPicture = "big pic.jpg";
             return l;
         },
         "../", " href=\"big%20pic.jpg\""},
        {[] {
             // A picture name containing a quote and an event handler is percent-encoded, so it
             // stays a single href value.
             auto l = MakeLink(3, "");
             l.m_strPicture = "x.png\" onclick=\"a";
             return l;
         },
         nullptr, " href=\"x.png%22%20onclick=%22a\""},
        {[] {
             // A title is written even when no href is, with its quotes and ampersand turned into
             // entities.
             auto l = MakeLink(0, "");
             l.m_wstrTitle.SetText(u"Say \"hi\" & bye");
             return l;
         },
         nullptr, " title=\"Say &quot;hi&quot; &amp; bye\""},
        {[] {
             // A non-ASCII title is written as UTF-8 bytes, not as character references.
             auto l = MakeLink(2, "http://x.org/");
             l.m_wstrTitle.SetText(u"\u00C9t\u00E9");
             return l;
         },
         nullptr, " href=\"http://x.org/\" title=\"\xC3\x89t\xC3\xA9\""},
    };
    // Output starts as "<a" and BuildHref appends to it, so the check also shows it keeps text
    // already in the string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        CString out("<a");
        c.make().BuildHref(out, c.relative);
        EXPECT_EQ(out, CString("<a") + c.attrs);
    }
}

TEST(ItemLink, MailLinksAreEncoded)
{
    struct Case {
        const char* email;
        const char* subject;
        const char* body;
        const char* decoded;
    };
    // decoded is the expected href after character references are resolved. Subject and body are
    // percent-encoded and joined with &amp;, CRLF becomes %0D%0A, a percent sign becomes %25, and
    // UTF-8 bytes stay as percent codes. Reserved characters in the local part are encoded.
    // Display names and angle brackets are stripped, and several addresses are joined with commas.
    const Case cases[] = {
        {"me@x.org", "", "", " href=\"mailto:me@x.org\""},
        {"me@x.org", "Hi there", "", " href=\"mailto:me@x.org?subject=Hi%20there\""},
        {"me@x.org", "", "Body", " href=\"mailto:me@x.org?body=Body\""},
        {"me@x.org", "A&B", "Line1\r\nLine2 100% \xC3\xBC",
         " href=\"mailto:me@x.org?subject=A%26B&amp;body=Line1%0D%0ALine2%20100%25%20%C3%BC\""},
        {"me@x.org", "\"#$'*+\\:?", "", " href=\"mailto:me@x.org?subject=%22%23%24%27%2A%2B%5C%3A%3F\""},
        {"a?b&c\"@x.org", "", "", " href=\"mailto:a%3Fb%26c%22@x.org\""},
        {"Me <me@x.org>; \"You, too\" <you@x.org>", "", "", " href=\"mailto:me@x.org,you@x.org\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoded);
        CItemLink link;
        link.m_nKind = kLinkMail;
        link.m_strEmail = c.email;
        link.m_strSubject = c.subject;
        link.m_strBody = c.body;
        CString out;
        // A prefix is passed, but none of the expected mail hrefs carries it.
        link.BuildHref(out, "../");
        // The address itself is hidden behind character references.
        EXPECT_EQ(out.Find("@x.org"), -1) << out.GetString();
        EXPECT_EQ(ResolveCharRefs(out), CString(c.decoded));
    }
}

TEST(ItemLink, AnchorsPassTidy)
{
    // Three links with hostile text are each wrapped in a paragraph: an address with quotes and
    // angle brackets plus a markup title, a link with a quote in its address and CRLF in its body,
    // and a picture link. The assembled page must then pass Tidy with no errors.
    CPageOutput page;
    page.m_strStylesheetHref = "style.css";
    const CItemLink links[] = {
        [] {
            auto l = MakeLink(2, "http://x.org/a b?q=\"1\"&r=<2>");
            l.m_wstrTitle.SetText(u"\"><b>");
            return l;
        }(),
        [] {
            auto l = MakeLink(4, "");
            l.m_strEmail = "a\"b@x.org";
            l.m_strSubject = "\"><";
            l.m_strBody = "x\r\ny";
            return l;
        }(),
        MakeLink(3, "p.png"),
    };
    for (const CItemLink& link : links) {
        CString attrs;
        link.BuildHref(attrs, nullptr);
        page.Append("<p><a").Append(attrs).Append(">link</a></p>").AppendLine();
    }
    page.AssemblePage();
    const QByteArray html(page.m_strFinalPage.GetString(), page.m_strFinalPage.GetLength());
    EXPECT_EQ(testsupport::TidyErrors(html), QByteArray()) << html.constData();
    // The hostile title stays inside its attribute.
    EXPECT_NE(page.m_strFinalPage.Find(" title=\"&quot;><b>\">link</a>"), -1);
}

namespace {

// The stored form written field by field, for the loads at each version gate.
std::vector<BYTE> LinkBytes(int version)
{
    return StoreWith([version](CArchive& ar) {
        // Fields are written in the order the loader reads them: kind 2, new-window 1, target -1,
        // URL and arguments. From version 85 four mail and picture strings follow, from 87 one
        // extra string, and the title always comes last.
        ar << std::int32_t(2) << std::int32_t(1) << std::int32_t(-1) << CString("http://u") << CString("a=1");
        if (version >= 85)
            ar << CString("pic.png") << CString("me@x.org") << CString("Subj") << CString("Body");
        if (version >= 87)
            ar << CString("extra");
        CWString title = Wide(u"T\u00EFtle");
        title.Serialize(ar);
    });
}

} // namespace

TEST(ItemLink, ArchiveGates)
{
    struct Case {
        int version;
        bool mail;
        bool extra;
    };
    // Versions just below and at each gate, 84/85 and 86/87, plus the newest, 92, pin down where
    // each group of fields starts being read.
    const Case cases[] = {{84, false, false}, {85, true, false}, {86, true, false}, {87, true, true}, {92, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<BYTE> bytes = LinkBytes(c.version);
        CMemFile f(bytes.data(), bytes.size());
        CArchive ar(&f, CArchive::load);
        // what the owner's constructor gave: kept where the version stores nothing
        CItemLink link;
        // Presetting to "default" makes a field that the version does not store visibly untouched
        // by loading.
        link.m_strPicture = link.m_strEmail = link.m_strSubject = link.m_strBody = link.m_strExtra = "default";
        link.Serialize(ar, c.version);
        // No bytes left over shows the loader read exactly what that version wrote, no more and no
        // less.
        EXPECT_EQ(ar.GetRemaining(), 0u);
        EXPECT_EQ(link.m_nKind, 2);
        EXPECT_EQ(link.m_bNewWindow, 1);
        EXPECT_EQ(link.m_nTargetId, -1);
        EXPECT_EQ(link.m_strUrl, CString("http://u"));
        EXPECT_EQ(link.m_strArguments, CString("a=1"));
        EXPECT_EQ(link.m_strPicture, CString(c.mail ? "pic.png" : "default"));
        EXPECT_EQ(link.m_strEmail, CString(c.mail ? "me@x.org" : "default"));
        EXPECT_EQ(link.m_strSubject, CString(c.mail ? "Subj" : "default"));
        EXPECT_EQ(link.m_strBody, CString(c.mail ? "Body" : "default"));
        EXPECT_EQ(link.m_strExtra, CString(c.extra ? "extra" : "default"));
        EXPECT_EQ(link.m_wstrTitle, Wide(u"T\u00EFtle"));

        // Storing always writes the newest form, whatever version is passed.
        std::vector<BYTE> stored = StoreWith([&](CArchive& out) { link.Serialize(out, c.version); });
        CMemFile fs(stored.data(), stored.size());
        CArchive ars(&fs, CArchive::load);
        CItemLink again;
        again.Serialize(ars, 92);
        EXPECT_EQ(ars.GetRemaining(), 0u);
        EXPECT_EQ(again.m_strExtra, link.m_strExtra);
        EXPECT_EQ(again.m_strBody, link.m_strBody);
        EXPECT_EQ(again.m_wstrTitle, link.m_wstrTitle);
    }
    // A full record written now reads back whole.
    std::vector<BYTE> now = LinkBytes(92);
    CMemFile f(now.data(), now.size());
    CArchive ar(&f, CArchive::load);
    CItemLink link;
    link.Serialize(ar, 92);
    // Loading and then storing at 92 must reproduce the original bytes exactly.
    EXPECT_EQ(StoreWith([&](CArchive& out) { link.Serialize(out, 92); }), now);

    // Dropping the last three bytes cuts the title short; the load must throw rather than return a
    // partly read link.
    std::vector<BYTE> cut(now.begin(), now.end() - 3);
    CMemFile fc(cut.data(), cut.size());
    CArchive arc(&fc, CArchive::load);
    EXPECT_THROW(link.Serialize(arc, 92), CArchiveException);
}

TEST(ItemLink, CopyFromSharesTheDialogFields)
{
    // The source fills every dialog field and the target fills the others, so a field that
    // CopyFrom takes and one it leaves alone can be told apart.
    CItemLink source = MakeLink(2, "src.html", 7);
    source.m_bNewWindow = 1;
    source.m_strUrl = "http://src";
    source.m_strArguments = "q=1";
    source.m_strPicture = "src.png";
    source.m_strEmail = "src@x.org";
    source.m_wstrTitle.SetText(u"Source");

    CItemLink target = MakeLink(4, "dst.html", 3);
    target.m_strPicture = "dst.png";
    target.m_strEmail = "dst@x.org";
    target.m_strSubject = "S";
    target.m_strExtra = "E";
    target.m_wstrTitle.SetText(u"Old");
    target.CopyFrom(source);
    EXPECT_EQ(target.m_nKind, 2);
    EXPECT_EQ(target.m_nTargetId, 7);
    EXPECT_EQ(target.m_bNewWindow, 1);
    EXPECT_EQ(target.m_strUrl, CString("http://src"));
    EXPECT_EQ(target.m_strArguments, CString("q=1"));
    EXPECT_EQ(target.m_wstrTitle, Wide(u"Source"));
    // Href, picture, email, subject and extra stay the target's own; only kind, target id, window
    // flag, URL, arguments and title are taken.
    EXPECT_EQ(target.m_strHref, CString("dst.html"));
    EXPECT_EQ(target.m_strPicture, CString("dst.png"));
    EXPECT_EQ(target.m_strEmail, CString("dst@x.org"));
    EXPECT_EQ(target.m_strSubject, CString("S"));
    EXPECT_EQ(target.m_strExtra, CString("E"));

    // A source without a title keeps the target's title.
    CItemLink untitled = MakeLink(1, "", 2);
    // The kind still follows the source even when its title is not copied.
    target.CopyFrom(untitled);
    EXPECT_EQ(target.m_wstrTitle, Wide(u"Source"));
    EXPECT_EQ(target.m_nKind, 1);

    CItemLink page;
    // SetPageLink sets both the page kind and the target id in one call.
    page.SetPageLink(12);
    EXPECT_EQ(page.m_nKind, kLinkPage);
    EXPECT_EQ(page.m_nTargetId, 12);
}

namespace {

CActionStep Step(int kind, int value = 0, int value2 = 0)
{
    // Every step targets the element "t", so expected scripts can write "$" for its lookup; value2
    // goes to m_nYOrHeight.
    CActionStep s;
    s.m_nKind = kind;
    s.m_strTarget = "t";
    s.m_nValue = value;
    s.m_nYOrHeight = value2;
    return s;
}

CString ScriptOf(const CActionStep& step)
{
    CString out;
    step.GetScript(out);
    return out;
}

const char kEl[] = "document.getElementById('t')";

// Puts the lookup of 't' in place of each "$" and adds the CRLF that ends every step, even an
// empty one. For example "$.submit();" becomes "document.getElementById('t').submit();\r\n", and
// "" becomes just "\r\n".
CString El(const char* rest)
{
    CString s(rest);
    s.Replace("$", kEl);
    return s + "\r\n";
}

} // namespace

TEST(ItemAction, StepScriptTable)
{
    struct Case {
        CActionStep step;
        const char* script;
    };
    auto named = [](int kind, const char* name) {
        CActionStep s = Step(kind);
        s.m_strName = name;
        return s;
    };
    auto texted = [](int kind, const char16_t* text) {
        CActionStep s = Step(kind);
        s.m_wstrText.SetText(text);
        return s;
    };
    // Colours are read with red in the low byte: 0x0080FF gives #FF8000, and 0x000000FF gives
    // #FF0000. A known font face gets its fallback list. An unknown one is quoted as a CSS string,
    // with quotes and backslashes escaped for CSS and again for JavaScript, then gets sans-serif.
    // Values 0, 1 and 2 toggle, set and clear, and values outside a kind's range write nothing.
    // Kind 11 writes the negated absolute value, so 5 and -5 both give '-5'. Text steps escape ',
    // ", < and & for JavaScript and keep é as UTF-8.
    const Case cases[] = {
        {Step(0), "$.style.visibility = 'visible';"},
        {Step(1), "$.style.visibility = 'hidden';"},
        {Step(2, 0x0080FF), "$.style.color = '#FF8000';"},
        {named(3, "Times New Roman"), "$.style.fontFamily = 'Times New Roman, Times, Liberation Serif, serif';"},
        {named(3, "O'Neil\\"), "$.style.fontFamily = '\\'O\\\\\\'Neil\\\\\\\\\\', sans-serif';"},
        {Step(4, 12), "$.style.fontSize = '12pt';"},
        {Step(5, 0),
         "if($.style.fontWeight != 'bold') $.style.fontWeight = 'bold'; else $.style.fontWeight = 'normal';"},
        {Step(5, 1), "$.style.fontWeight = 'bold';"},
        {Step(5, 2), "$.style.fontWeight = 'normal';"},
        {Step(5, 3), ""},
        {Step(6, 0),
         "if($.style.fontStyle != 'italic') $.style.fontStyle = 'italic'; else $.style.fontStyle = 'normal';"},
        {Step(6, 1), "$.style.fontStyle = 'italic';"},
        {Step(6, 2), "$.style.fontStyle = 'normal';"},
        {Step(7, 3), "$.style.letterSpacing = '3px';"},
        {Step(8, 0), "$.style.textAlign = 'left';"},
        {Step(8, 3), "$.style.textAlign = 'justify';"},
        {Step(8, 4), ""},
        {Step(9, 2), "$.style.textDecoration = 'line-through';"},
        {Step(9, 3), "$.style.textDecoration = 'overline';"},
        {Step(9, -1), ""},
        {Step(10, 7), "$.style.zIndex = '7';"},
        {Step(11, 5), "$.style.zIndex = '-5';"},
        {Step(11, -5), "$.style.zIndex = '-5';"},
        {Step(11, 0), "$.style.zIndex = '0';"},
        {Step(12, 3), "$.style.cursor = 'pointer';"},
        {Step(12, 6), "$.style.cursor = 'help';"},
        {Step(12, 7), ""},
        {Step(13, 0x000000FF), "$.style.backgroundColor = '#FF0000';"},
        {Step(14, 0x00FF0000), "$.style.borderColor = '#0000FF';"},
        {Step(15, 2), "$.style.borderWidth = '2px';"},
        {texted(16, u"It's \"new\"\r\n<b>\u00E9 &amp;"),
         "$.innerHTML = 'It\\'s \\x22new\\x22\\r\\n\\x3Cb>\xC3\xA9 \\x26amp;';"},
        {texted(17, u"a\\b"), "$.value = 'a\\\\b';"},
        {texted(17, nullptr), "$.value = '';"},
        {Step(18, 10, -20), "$.style.left = '10px';$.style.top = '-20px';"},
        {Step(19, 30, 40), "$.style.width = '30px';$.style.height = '40px';"},
        {Step(20, 0), "if($.checked) $.checked = false; else $.checked = true; "},
        {Step(20, 1), "$.checked = true;"},
        {Step(20, 2), "$.checked = false;"},
        {Step(21), "$.submit();"},
        {named(22, "page.html?a='1'"), "window.location.replace('page.html?a=\\'1\\'');"},
        {Step(23), "$.click();"},
        {Step(24), "$.focus();"},
        {Step(25), "$.blur();"},
        {Step(26), "$.disabled = false;"},
        {Step(27), "$.disabled = true;"},
        {Step(28), "$.select();"},
        {Step(29), ""},
        {Step(-1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(ScriptOf(c.step), El(c.script));
    }

    // The quote in the target is backslash-escaped, so it cannot close the getElementById argument
    // and start a new statement.
    CActionStep hostile = Step(0);
    hostile.m_strTarget = "x');alert('1";
    EXPECT_EQ(ScriptOf(hostile),
              CString("document.getElementById('x\\');alert(\\'1').style.visibility = 'visible';\r\n"));

    // A condition wraps the step in if(...) { ... } and is inserted as written.
    CActionStep conditional = Step(0);
    conditional.m_strCondition = "x>1";
    EXPECT_EQ(ScriptOf(conditional), CString("if(x>1) { ") + kEl + ".style.visibility = 'visible'; }\r\n");
}

// A step names its target item by name; the page writes the item's element with the id
// made from that name, and the step must look for that id.
TEST(ItemAction, StepsFindTheirItemByTheIdItsElementCarries)
{
    const std::pair<const char*, const char*> cases[] = {
        {"My Box", "My_Box"}, {"tab\there", "tab_here"}, {"line\r\nend", "line__end"}, {"plain", "plain"}};
    for (const auto& [name, id] : cases) {
        SCOPED_TRACE(name);
        CShapeItem item;
        item.m_strName = name;
        EXPECT_EQ(item.GetHtmlId(), CString(id));
        CActionStep step = Step(0);
        step.m_strTarget = name;
        EXPECT_EQ(ScriptOf(step), "document.getElementById('" + CString(id) + "').style.visibility = 'visible';\r\n");
    }
}

TEST(ItemAction, ActionScriptJoinsStepsAndKeepsUserQuotes)
{
    CItemAction action;
    CString empty;
    // An action with no steps and no script produces an empty string, not even a CRLF.
    action.GetScript(empty);
    EXPECT_TRUE(empty.IsEmpty());

    action.AddStep() = Step(1);
    action.AddStep() = Step(5, 1);
    action.m_wstrScript.SetText(u"alert(\"h\u00E9\");");
    CString script;
    // Step scripts come first, in order and each ending in CRLF, followed by the user script with
    // its double quotes and UTF-8 kept.
    action.GetScript(script);
    EXPECT_EQ(script,
              El("$.style.visibility = 'hidden';") + El("$.style.fontWeight = 'bold';") + "alert(\"h\xC3\xA9\");");

    // Written as an attribute, the quotes become references and read back unchanged.
    CPageOutput out;
    out.AppendAttribute("onclick", script);
    EXPECT_NE(out.m_strBody.Find("alert(&quot;h\xC3\xA9&quot;);\""), -1);
    // Mid(10, length - 11) drops the leading ` onclick="`, which is ten characters, and the
    // closing quote, leaving only the attribute value.
    EXPECT_EQ(AttributeValue(out.m_strBody.Mid(10, out.m_strBody.GetLength() - 11)), script);
}

TEST(ItemAction, ScriptsRunInJavaScript)
{
    // Every kind with hostile texts, run against a stand-in document: the values that
    // arrive must be the texts as typed.
    const char16_t* text = u"It's \"quoted\" \\ </script> &amp; \r\n\t\u00E9\u2028end";
    CItemAction action;
    // One step is added per kind, so each step's index equals its kind. The checkbox step gets
    // value 1 (set checked), all others 2 and 9; the change-text step targets a name holding both
    // quote kinds, the others "e".
    for (int kind = 0; kind < kStepKindCount; ++kind) {
        CActionStep& step = action.AddStep();
        step = Step(kind, kind == kStepCheckBox ? 1 : 2, 9);
        step.m_strTarget = kind == kStepChangeText ? "a'b\"c" : "e";
        step.m_strName = kind == kStepOpenAddress ? "x.html?q='1'&r=\"2\"" : "Font 'X'";
        step.m_wstrText.SetText(text);
    }
    // The show step runs, the hide step's condition does not hold.
    action.GetStep(kStepShow).m_strCondition = "1 > 0";
    action.GetStep(kStepHide).m_strCondition = "0 > 1";
    // The steps alone hold nothing an HTML attribute would change.
    CString steps;
    action.GetScript(steps);
    // The step scripts hold no double quote, ampersand or <, so placing them in an attribute does
    // not alter them; only the user script added next has quotes.
    EXPECT_EQ(FindOneOf(steps, "\"&<"), -1) << steps.GetString();

    action.m_wstrScript.SetText(u"window.user = \"done\";");
    CString script;
    action.GetScript(script);
    // The syntax check runs first, so a parse failure is reported on its own before node is
    // started.
    ASSERT_EQ(testsupport::JsSyntaxErrors(QByteArray(script.GetString())), QByteArray());

    // The stub document creates one plain object per id on first lookup and keeps it in els, so
    // later steps on the same id act on the same object. location.replace records its argument,
    // and the script runs as a function body before the final values are printed as JSON.
    const QByteArray program =
        "const els = {};\n"
        "const document = { getElementById(id) { return els[id] || (els[id] = { style: {}, submit(){}, click(){},"
        " focus(){}, blur(){}, select(){} }); } };\n"
        "const window = { location: { replace(u) { window.replaced = u; } } };\n"
        "(function() {\n"
        + QByteArray(script.GetString())
        + "\n})();\n"
          "console.log(JSON.stringify({ html: els[\"a'b\\\"c\"].innerHTML, value: els.e.value, font: els.e.style.fontFamily,"
          " replaced: window.replaced, user: window.user, visible: els.e.style.visibility }));\n";
    testsupport::ProcessResult r =
        testsupport::RunProcess(QStringLiteral("node"), {QStringLiteral("-e"), QString::fromUtf8(program)});
    ASSERT_TRUE(r.started);
    // A nonzero exit means the script threw in node; its stderr is shown.
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject result = QJsonDocument::fromJson(r.out).object();
    const QString typed = QString::fromUtf16(text);
    // Text set through innerHTML and value must arrive exactly as typed, including the quote,
    // backslash, </script>, CRLF, tab, é and U+2028.
    EXPECT_EQ(result.value("html").toString(), typed);
    EXPECT_EQ(result.value("value").toString(), typed);
    // the face as a CSS string, then its fallback family
    EXPECT_EQ(result.value("font").toString(), QStringLiteral("'Font \\'X\\'', sans-serif"));
    EXPECT_EQ(result.value("replaced").toString(), QStringLiteral("x.html?q='1'&r=\"2\""));
    EXPECT_EQ(result.value("user").toString(), QStringLiteral("done"));
    // Visibility is visible because the show step's condition holds and the hide step's does not.
    EXPECT_EQ(result.value("visible").toString(), QStringLiteral("visible"));

    // The same handler inside an attribute of a page is valid HTML.
    CPageOutput page;
    page.m_strStylesheetHref = "s.css";
    // The same handler with its user script is placed in an onclick attribute of a complete page,
    // which Tidy must accept.
    page.Append("<a href=\"#\"").AppendAttribute("onclick", script).Append(">x</a>");
    page.AssemblePage();
    const QByteArray html(page.m_strFinalPage.GetString(), page.m_strFinalPage.GetLength());
    EXPECT_EQ(testsupport::TidyErrors(html), QByteArray()) << html.constData();
}

namespace {

CItemAction SampleAction()
{
    // The first step fills every field, including all six values and a condition; the second sets
    // only kind and target. That covers both a full and a nearly empty step record.
    CItemAction action;
    action.m_wstrScript.SetText(u"go();");
    CActionStep& a = action.AddStep();
    a.m_nKind = kStepChangeText;
    a.m_strTarget = "id1";
    a.m_nValue = 1, a.m_nYOrHeight = 2, a.m_nArchivedValue3 = 3, a.m_nArchivedValue4 = 4, a.m_nArchivedValue5 = 5,
    a.m_nArchivedValue6 = 6;
    a.m_strName = "name";
    a.m_wstrText.SetText(u"T");
    a.m_strCondition = "x > 1";
    CActionStep& b = action.AddStep();
    b.m_nKind = kStepHide;
    b.m_strTarget = "id2";
    return action;
}

// Conditions are compared only on request, because Serialize alone does not carry them.
void ExpectSameSteps(const CItemAction& a, const CItemAction& b, bool conditions)
{
    ASSERT_EQ(a.GetStepCount(), b.GetStepCount());
    EXPECT_EQ(a.m_wstrScript, b.m_wstrScript);
    for (int i = 0; i < a.GetStepCount(); ++i) {
        const CActionStep& x = a.GetStep(i);
        const CActionStep& y = b.GetStep(i);
        EXPECT_EQ(x.m_nKind, y.m_nKind);
        EXPECT_EQ(x.m_strTarget, y.m_strTarget);
        EXPECT_EQ(x.m_nValue, y.m_nValue);
        EXPECT_EQ(x.m_nYOrHeight, y.m_nYOrHeight);
        EXPECT_EQ(x.m_nArchivedValue3, y.m_nArchivedValue3);
        EXPECT_EQ(x.m_nArchivedValue4, y.m_nArchivedValue4);
        EXPECT_EQ(x.m_nArchivedValue5, y.m_nArchivedValue5);
        EXPECT_EQ(x.m_nArchivedValue6, y.m_nArchivedValue6);
        EXPECT_EQ(x.m_strName, y.m_strName);
        EXPECT_EQ(x.m_wstrText, y.m_wstrText);
        if (conditions) {
            EXPECT_EQ(x.m_strCondition, y.m_strCondition);
        }
    }
}

} // namespace

TEST(ItemAction, ArchiveLayoutAndRoundTrip)
{
    CItemAction action = SampleAction();
    std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) { action.Serialize(ar, 92); });
    // The script is a 32-bit length followed by UTF-16LE units, then the 32-bit step count. Each
    // step is its wide text, then the kind and values 1 to 4 as 32-bit little-endian, then name
    // and target, each with a one-byte length at these sizes, then value 6 before value 5. Kind
    // 16, for example, is the bytes 16,0,0,0.
    const std::vector<BYTE> expect = {
        5,   0,   0,   0,   'g', 0,   'o', 0,   '(', 0, ')', 0, ';', 0, // script
        2,   0,   0,   0,                                               // step count
        1,   0,   0,   0,   'T', 0,                                     // text
        16,  0,   0,   0,   1,   0,   0,   0,   2,   0, 0,   0, 3,   0, 0, 0, 4, 0, 0, 0, 4,
        'n', 'a', 'm', 'e', 3,   'i', 'd', '1', 6,   0, 0,   0, 5,   0, 0, 0, 0, 0, 0, 0, // empty text
        1,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0,   0, 0,   0, 0, 0, 0, 0, 0, 0, 0,
        3,   'i', 'd', '2', 0,   0,   0,   0,   0,   0, 0,   0,
    };
    EXPECT_EQ(bytes, expect);

    // Loading replaces whatever steps the record held.
    CItemAction loaded;
    // Three steps already present show that loading replaces steps rather than appending to them.
    loaded.AddStep() = Step(3);
    loaded.AddStep() = Step(4);
    loaded.AddStep() = Step(5);
    CMemFile f(bytes.data(), bytes.size());
    CArchive ar(&f, CArchive::load);
    loaded.Serialize(ar, 92);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    ExpectSameSteps(loaded, action, false);
    // Without the extension section the condition is empty.
    EXPECT_TRUE(loaded.GetStep(0).m_strCondition.IsEmpty());
}

TEST(ItemAction, ConditionsTravelInTheExtraValues)
{
    CItemAction action = SampleAction();
    std::vector<BYTE> body = StoreWith([&](CArchive& ar) { action.Serialize(ar, 92); });
    std::vector<BYTE> extra = StoreWith([&](CArchive& ar) { action.SerializeExtra(ar); });
    // Extras are a 32-bit step count followed by one condition per step: "x > 1" with length 5,
    // then the second step's empty condition as a single 0 byte.
    EXPECT_EQ(extra, (std::vector<BYTE>{2, 0, 0, 0, 5, 'x', ' ', '>', ' ', '1', 0}));

    std::vector<BYTE> all = body;
    // The extras follow the main record in the stream and must be read after Serialize, in that
    // order.
    all.insert(all.end(), extra.begin(), extra.end());
    CMemFile f(all.data(), all.size());
    CArchive ar(&f, CArchive::load);
    CItemAction loaded;
    loaded.Serialize(ar, 92);
    loaded.SerializeExtra(ar);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    ExpectSameSteps(loaded, action, true);

    // More extras than steps are read and dropped; fewer leave the rest empty.
    CItemAction one;
    one.AddStep();
    std::vector<BYTE> more = extra;
    CMemFile fm(more.data(), more.size());
    CArchive arm(&fm, CArchive::load);
    // The one-step action takes the first condition, reads the second and drops it, and leaves no
    // bytes unread.
    one.SerializeExtra(arm);
    EXPECT_EQ(arm.GetRemaining(), 0u);
    EXPECT_EQ(one.GetStep(0).m_strCondition, CString("x > 1"));
}

TEST(ItemAction, DamagedCountsThrow)
{
    // Each damaged record starts with a zero script length, so the step count that follows, or the
    // step after it, is the damaged part.
    const std::vector<std::vector<BYTE>> damaged = {
        {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},              // negative step count
        {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},              // two billion steps announced
        {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0}, // a step cut short
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.size());
        CMemFile f(d.data(), d.size());
        CArchive ar(&f, CArchive::load);
        CItemAction action;
        EXPECT_THROW(action.Serialize(ar, 92), CArchiveException);
    }
    // An extras count of 0x7FFFFFFF followed by one empty string must throw instead of being read.
    const std::vector<BYTE> extra = {0xFF, 0xFF, 0xFF, 0x7F, 0};
    CMemFile f(extra.data(), extra.size());
    CArchive ar(&f, CArchive::load);
    CItemAction action = SampleAction();
    EXPECT_THROW(action.SerializeExtra(ar), CArchiveException);
}

TEST(ItemAction, CopyIsDeep)
{
    const CItemAction source = SampleAction();
    CItemAction copy;
    copy.AddStep() = Step(9);
    // Assignment replaces the step already in copy; changing copy's target afterwards leaves the
    // source unchanged, so steps are not shared.
    copy = source;
    ExpectSameSteps(copy, source, true);
    copy.GetStep(0).m_strTarget = "changed";
    EXPECT_EQ(source.GetStep(0).m_strTarget, CString("id1"));

    const CItemAction& itself = copy; // assigning an action to itself keeps its steps
    copy = itself;
    EXPECT_EQ(copy.GetStepCount(), 2);

    // An action without script copied over one with a script clears it.
    CItemAction blank;
    copy = blank;
    EXPECT_EQ(copy.GetStepCount(), 0);
    EXPECT_EQ(copy.m_wstrScript.GetLength(), 0);

    CItemAction removed = SampleAction();
    // Unlike assigning a blank action, RemoveAllSteps clears only the steps and keeps the script.
    removed.RemoveAllSteps();
    EXPECT_EQ(removed.GetStepCount(), 0);
    EXPECT_EQ(removed.m_wstrScript, Wide(u"go();"));
}

} // namespace link_action_test
