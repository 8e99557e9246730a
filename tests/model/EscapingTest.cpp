// Each escaping target with the same hostile texts, outputs written out in full.
#include "model/Escaping.h"
#include "framework/core/FontFamilies.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <map>
#include <vector>

#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace escaping_test {

namespace {

// The hostile texts every table runs; a row's outputs follow this order.
const char* const kHostile[] = {
    "He said \"hi\" & 'bye'",
    "</style><b>",
    "</script>",
    "<?php echo 1; ?>",
    "a\r\nb",
    "x\xE2\x80\xA8y", // U+2028
    "caf\xC3\xA9",
    "a\0<b", // a text ends at its NUL
};
// ExpectTable takes its expected array at this size, so a table listing more outputs than there
// are texts does not compile.
constexpr size_t kHostileCount = sizeof(kHostile) / sizeof(kHostile[0]);

using Escaper = CString (*)(const char*);

// Row i of each table answers kHostile[i], which is why every table ends in "a"; the failure
// message carries the target name, the index and the input.
void ExpectTable(const char* target, Escaper escape, const char* const (&expected)[kHostileCount])
{
    for (size_t i = 0; i < kHostileCount; ++i)
        EXPECT_EQ(escape(kHostile[i]), CString(expected[i])) << target << " of text " << i << ": " << kHostile[i];
}

struct Extra {
    const char* in;
    const char* out;
};

// N is deduced from the braced list, so extras of any length can be passed inline.
template <size_t N> void ExpectExtras(const char* target, Escaper escape, const Extra (&cases)[N])
{
    for (const Extra& c : cases)
        EXPECT_EQ(escape(c.in), CString(c.out)) << target << ": " << c.in;
}

// Escaper takes one argument, so the quote-escaping form of HtmlEscape needs this wrapper to pass
// as a function pointer.
CString HtmlEscapeQuotes(const char* text) { return HtmlEscape(text, true); }

} // namespace

TEST(Escaping, ElementText)
{
    // A captureless lambda converts to Escaper; HtmlEscape's one-argument form escapes &, < and >
    // but leaves both quotes, line ends and non-ASCII bytes.
    ExpectTable("HtmlEscape", [](const char* t) { return HtmlEscape(t); },
                {R"(He said "hi" &amp; 'bye')", "&lt;/style&gt;&lt;b&gt;", "&lt;/script&gt;", "&lt;?php echo 1; ?&gt;",
                 "a\r\nb", "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    ExpectTable("HtmlEscape quotes", HtmlEscapeQuotes,
                {R"(He said &quot;hi&quot; &amp; 'bye')", "&lt;/style&gt;&lt;b&gt;", "&lt;/script&gt;",
                 "&lt;?php echo 1; ?&gt;", "a\r\nb", "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    EXPECT_EQ(HtmlEscape(nullptr), CString(""));

    const struct {
        char c;
        const char* ref;
    } refs[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', nullptr}, {'\'', nullptr}, {'a', nullptr}, {'\n', nullptr},
    };
    // HtmlTextReference gives a reference only for &, < and >; quotes, letters and newlines give
    // null, checked by pointer since EXPECT_STREQ would compare text.
    for (const auto& r : refs) {
        const char* got = HtmlTextReference(r.c);
        if (r.ref)
            EXPECT_STREQ(got, r.ref) << r.c;
        else
            EXPECT_EQ(got, nullptr) << r.c;
    }
}

TEST(Escaping, Attribute)
{
    // Attribute escaping turns the double quote and & into references but leaves < and > alone,
    // except a < followed by ?, as in the fourth text.
    ExpectTable("HtmlAttributeEscape", HtmlAttributeEscape,
                {R"(He said &quot;hi&quot; &amp; 'bye')", "</style><b>", "</script>", "&lt;?php echo 1; ?>", "a\r\nb",
                 "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    // raw markup keeps the user's references; only the quote could end the attribute
    ExpectTable("HtmlQuoteEscape", HtmlQuoteEscape,
                {R"(He said &quot;hi&quot; & 'bye')", "</style><b>", "</script>", "<?php echo 1; ?>", "a\r\nb",
                 "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    // An existing &amp; is kept while the quote becomes &quot;, so references the user typed are
    // not escaped twice.
    ExpectExtras("HtmlQuoteEscape", HtmlQuoteEscape, {{"&amp;\"", "&amp;&quot;"}});
}

TEST(Escaping, PercentEncodeKeepsOnlyWhatItIsTold)
{
    // The second argument lists bytes kept beside letters and digits: '/' stays, while space, '~'
    // and each byte of a multibyte character become upper-case %XX.
    EXPECT_EQ(PercentEncode("a b/\xC3\xA9~", "/"), CString("a%20b/%C3%A9%7E"));
    // With the true flag, bytes above 0x7F also stay raw.
    EXPECT_EQ(PercentEncode("a b/\xC3\xA9~", {"/~", true}), CString("a%20b/\xC3\xA9~"));
    // An empty keep set still leaves letters and digits; control bytes, 0x7F and 0xFF are encoded.
    EXPECT_EQ(PercentEncode("Az09\x01\x7F\xFF", ""), CString("Az09%01%7F%FF"));
    // A null keep set keeps nothing extra, and '%' itself becomes %25.
    EXPECT_EQ(PercentEncode("a%b", PercentKeep(nullptr)), CString("a%25b"));
    EXPECT_EQ(PercentEncode(nullptr, "/"), CString(""));
}

// Path encoding keeps '/', component encoding turns it into %2F, and form values write space as
// '+' and encode '+' itself as %2B; all three encode quotes, '&', '?', ';' and line ends.
TEST(Escaping, UrlPathAndComponent)
{
    ExpectTable("UrlEncodePath", UrlEncodePath,
                {"He%20said%20%22hi%22%20%26%20%27bye%27", "%3C/style%3E%3Cb%3E", "%3C/script%3E",
                 "%3C%3Fphp%20echo%201%3B%20%3F%3E", "a%0D%0Ab", "x%E2%80%A8y", "caf%C3%A9", "a"});
    ExpectTable("UrlEncodeComponent", UrlEncodeComponent,
                {"He%20said%20%22hi%22%20%26%20%27bye%27", "%3C%2Fstyle%3E%3Cb%3E", "%3C%2Fscript%3E",
                 "%3C%3Fphp%20echo%201%3B%20%3F%3E", "a%0D%0Ab", "x%E2%80%A8y", "caf%C3%A9", "a"});
    ExpectTable("UrlEncodeFormValue", UrlEncodeFormValue,
                {"He+said+%22hi%22+%26+%27bye%27", "%3C%2Fstyle%3E%3Cb%3E", "%3C%2Fscript%3E",
                 "%3C%3Fphp+echo+1%3B+%3F%3E", "a%0D%0Ab", "x%E2%80%A8y", "caf%C3%A9", "a"});
    // '%20' becomes '%2520': text that is already encoded is encoded again.
    ExpectExtras("UrlEncodeFormValue", UrlEncodeFormValue,
                 {{"Open Sans", "Open+Sans"}, {"a+b c", "a%2Bb+c"}, {"%20", "%2520"}});
    // '-', '_', '.' and '~' stay in a component, while '?', '=' and '#' are encoded.
    ExpectExtras("UrlEncodeComponent", UrlEncodeComponent, {{"a-b_c.d~", "a-b_c.d~"}, {"x?y=1#z", "x%3Fy%3D1%23z"}});
}

TEST(Escaping, AddressAsTyped)
{
    // UrlEscapeUnsafe keeps what a typed address may carry, such as '&', ';', '?', '#', the single
    // quote and existing %XX, plus non-ASCII bytes, and encodes spaces, double quotes, angle
    // brackets and line ends.
    ExpectTable("UrlEscapeUnsafe", UrlEscapeUnsafe,
                {"He%20said%20%22hi%22%20&%20'bye'", "%3C/style%3E%3Cb%3E", "%3C/script%3E",
                 "%3C?php%20echo%201;%20?%3E", "a%0D%0Ab", "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    // Square brackets stay only around the host after '//'; in the path, query or fragment each
    // becomes %5B or %5D, as the last two extras show.
    ExpectExtras("UrlEscapeUnsafe", UrlEscapeUnsafe,
                 {{"http://h/p?q=1&r=%41#f", "http://h/p?q=1&r=%41#f"},
                  {"\\^`{|}\x7F", "%5C%5E%60%7B%7C%7D%7F"},
                  {"page.php?a[]=1&b[x]=2", "page.php?a%5B%5D=1&b%5Bx%5D=2"},
                  {"http://[::1]:8080/a[1]?q=[2]#[3]", "http://[::1]:8080/a%5B1%5D?q=%5B2%5D#%5B3%5D"},
                  {"//[fe80::1]/x[", "//[fe80::1]/x%5B"}});
    // The quoted variant also encodes the single quote and, per the extra, '(' and ')'.
    ExpectTable("UrlEscapeUnsafeQuoted", UrlEscapeUnsafeQuoted,
                {"He%20said%20%22hi%22%20&%20%27bye%27", "%3C/style%3E%3Cb%3E", "%3C/script%3E",
                 "%3C?php%20echo%201;%20?%3E", "a%0D%0Ab", "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    ExpectExtras("UrlEscapeUnsafeQuoted", UrlEscapeUnsafeQuoted, {{"a(b)'c", "a%28b%29%27c"}});
}

TEST(Escaping, MailtoParts)
{
    // Mail addresses keep '+', '@', '=' and the single quote but encode '?', so a following 'bcc='
    // stays part of the address text.
    ExpectTable("EncodeMailAddress", EncodeMailAddress,
                {"He%20said%20%22hi%22%20%26%20'bye'", "%3C/style%3E%3Cb%3E", "%3C/script%3E",
                 "%3C%3Fphp%20echo%201%3B%20%3F%3E", "a%0D%0Ab", "x%E2%80%A8y", "caf%C3%A9", "a"});
    ExpectExtras("EncodeMailAddress", EncodeMailAddress,
                 {{"me+x@site.example", "me+x@site.example"}, {"a@b.c?bcc=d@e", "a@b.c%3Fbcc=d@e"}});
    // Mail fields keep ';' where addresses encode it, and encode the single quote where addresses
    // keep it.
    ExpectTable("EncodeMailField", EncodeMailField,
                {"He%20said%20%22hi%22%20%26%20%27bye%27", "%3C/style%3E%3Cb%3E", "%3C/script%3E",
                 "%3C%3Fphp%20echo%201;%20%3F%3E", "a%0D%0Ab", "x%E2%80%A8y", "caf%C3%A9", "a"});
    // "%" first, so the "%" of "%20" is not encoded twice
    CString text = "100% #1 *+$:\\";
    PercentEncodeText(text);
    // Space, '#', '*', '+', '$', ':' and backslash are each encoded, as is '%'.
    EXPECT_EQ(text, CString("100%25%20%231%20%2A%2B%24%3A%5C"));
}

TEST(Escaping, CssIdentifierStringAndUrl)
{
    // Identifiers backslash-escape each punctuation byte and space; CR and LF become the hex
    // escapes \d and \a, each closed by a space.
    ExpectTable("CssEscapeIdent", CssEscapeIdent,
                {R"(He\ said\ \"hi\"\ \&\ \'bye\')", R"(\<\/style\>\<b\>)", R"(\<\/script\>)",
                 R"(\<\?php\ echo\ 1\;\ \?\>)", "a\\d \\a b", "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    // CssQuoted wraps the text in single quotes, escapes the single quote and backslash, and
    // writes '<' as \3c plus a space while '>' stays.
    ExpectTable("CssQuoted", CssQuoted,
                {R"('He said "hi" & \'bye\'')", R"('\3c /style>\3c b>')", R"('\3c /script>')",
                 R"('\3c ?php echo 1; ?>')", R"('a\d \a b')", "'x\xE2\x80\xA8y'", "'caf\xC3\xA9'", "'a'"});
    ExpectExtras("CssQuoted", CssQuoted, {{"a\\b", R"('a\\b')"}, {"", "''"}});
    // A name of plain words stays bare; one with a word starting with a digit, a quote, markup, or
    // the words inherit or serif is quoted the way CssQuoted writes it.
    ExpectExtras("CssFontFamily", CssFontFamily,
                 {{"Times New Roman", "Times New Roman"},
                  {"Open Sans 3", "'Open Sans 3'"},
                  {"a'b", R"('a\'b')"},
                  {"", "''"},
                  {"</style>", R"('\3c /style>')"},
                  {"inherit", "'inherit'"},
                  {"serif", "'serif'"}});
    // Inside url('...') double and single quotes, &, < and > all become hex escapes; an escape's
    // closing space followed by an original space gives the double spaces in the first row.
    ExpectTable("CssUrl", CssUrl,
                {R"(url('He said \22 hi\22  \26  \27 bye\27 '))", R"(url('\3c /style\3e \3c b\3e '))",
                 R"(url('\3c /script\3e '))", R"(url('\3c ?php echo 1; ?\3e '))", R"(url('a\d \a b'))",
                 "url('x\xE2\x80\xA8y')", "url('caf\xC3\xA9')", "url('a')"});
}

// A known face adds its fallbacks and generic family, matched without regard to case but kept as
// spelled; a second face keeps its place, empty and repeated names drop out, and an unknown face
// takes its generic from words in its name, else sans-serif.
TEST(Escaping, FontListsEndWithTheGenericFamilyOfTheirFace)
{
    struct Row {
        std::vector<const char*> faces;
        const char* list;
    } rows[] = {
        {{"Verdana"}, "Verdana, Geneva, DejaVu Sans, sans-serif"},
        {{"verdana"}, "verdana, Geneva, DejaVu Sans, sans-serif"},
        {{"Times New Roman"}, "Times New Roman, Times, Liberation Serif, serif"},
        {{"Courier New"}, "Courier New, Courier, Liberation Mono, monospace"},
        {{"Comic Sans MS"}, "Comic Sans MS, Comic Sans, Comic Neue, cursive"},
        {{"Trebuchet MS"}, "Trebuchet MS, Helvetica, DejaVu Sans, sans-serif"},
        {{"Wingdings"}, "Wingdings, OpenSymbol, fantasy"},
        // a web font keeps its place in front; the known face gives the fallbacks
        {{"Open Sans", "Arial"}, "Open Sans, Arial, Helvetica, Liberation Sans, sans-serif"},
        {{"Arial", "Lobster"}, "Arial, Lobster, Helvetica, Liberation Sans, sans-serif"},
        {{"", "Georgia"}, "Georgia, DejaVu Serif, serif"},
        // faces the table does not know: their kind is read from the name
        {{"Noto Serif Display"}, "Noto Serif Display, serif"},
        {{"Fira Mono"}, "Fira Mono, monospace"},
        {{"PT Sans Caption"}, "PT Sans Caption, sans-serif"},
        {{"Dancing Script"}, "Dancing Script, cursive"},
        {{"Lato"}, "Lato, sans-serif"},
        // quoting where a name could not stand bare, no name twice
        {{"Open Sans 3"}, "'Open Sans 3', sans-serif"},
        {{"a'b</style>"}, R"('a\'b\3c /style>', sans-serif)"},
        {{"Arial", "Helvetica"}, "Arial, Helvetica, Liberation Sans, sans-serif"},
        {{"serif"}, "serif"},
        {{"Courier", "monospace"}, "Courier, Courier New, Liberation Mono, monospace"},
        {{}, ""},
        {{"", ""}, ""},
    };
    for (const Row& r : rows) {
        CString list;
        // Passes exactly the row's faces, zero, one or two, as a braced list.
        switch (r.faces.size()) {
        case 0: list = CssFontList({}); break;
        case 1: list = CssFontList({r.faces[0]}); break;
        default: list = CssFontList({r.faces[0], r.faces[1]}); break;
        }
        EXPECT_EQ(list, r.list) << (r.faces.empty() ? "" : r.faces[0]);
    }
}

TEST(Escaping, FontTableAgreesWithTheCanvasAliases)
{
    // The canvas draws a face with the stand-in its alias names, the web falls back to the
    // same stand-in: one mapping, row for row, both ways.
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty());
    QFile conf(QString::fromLocal8Bit(root) + "/data/fonts.conf");
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(conf.readAll());
    // Captures an alias's family and the first family inside its prefer element.
    static const QRegularExpression alias(
        "<alias[^>]*>\\s*<family>([^<]*)</family>\\s*<prefer>\\s*<family>([^<]*)</family>");
    std::map<std::string, std::string> aliases; // face in lower case -> stand-in
    for (auto m = alias.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        // emplace returns false for a face seen before, so a face aliased twice fails.
        EXPECT_TRUE(aliases.emplace(match.captured(1).toLower().toStdString(), match.captured(2).toStdString()).second)
            << match.captured(1).toStdString();
    }
    // Guards against a pattern that matches nothing, where two empty maps would compare equal.
    EXPECT_GE(aliases.size(), 10u);
    std::map<std::string, std::string> standIns;
    for (const tessel::FontFamilyRow& row : tessel::FontFamilyTable()) {
        EXPECT_TRUE(tessel::IsGenericFontFamily(row.generic)) << row.face;
        if (*row.standIn)
            standIns.emplace(QString::fromUtf8(row.face).toLower().toStdString(), row.standIn);
    }
    // Map equality checks both directions at once: no alias without a row, and no row without an
    // alias.
    EXPECT_EQ(standIns, aliases);
}

TEST(Escaping, CssBlockText)
{
    // Block text hex-escapes quotes, '&', '<', '>', '/', '?' and ';', while spaces and non-ASCII
    // bytes pass.
    ExpectTable("CssBlockText", CssBlockText,
                {R"(He said \22 hi\22  \26  \27 bye\27 )", R"(\3c \2f style\3e \3c b\3e )", R"(\3c \2f script\3e )",
                 R"(\3c \3f php echo 1\3b  \3f \3e )", R"(a\d \a b)", "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    // Braces and ':' are escaped, so the text cannot close the current rule and open another.
    ExpectExtras("CssBlockText", CssBlockText, {{"} body{color:red", R"(\7d  body\7b color\3a red)"}});
}

TEST(Escaping, CssStyleElementText)
{
    // Inside a style element only '<' is escaped, as \3c plus a space; quotes, '&' and line ends
    // pass.
    ExpectTable("CssStyleElementText", CssStyleElementText,
                {"He said \"hi\" & 'bye'", R"(\3c /style>\3c b>)", R"(\3c /script>)", R"(\3c ?php echo 1; ?>)",
                 "a\r\nb", "x\xE2\x80\xA8y", "caf\xC3\xA9", "a"});
    // '<' is escaped whatever follows, so the upper-case closing tag is caught too; 0x01 and 0x7F
    // become \1 and \7f with a closing space, while the tab stays.
    ExpectExtras(
        "CssStyleElementText", CssStyleElementText,
        {{"#a { color:red;</STYLE ><script>x</script> }", R"(#a { color:red;\3c /STYLE >\3c script>x\3c /script> })"},
         {"a\x01\tb\x7F<!--", "a\\1 \tb\\7f \\3c !--"}});
}

TEST(Escaping, JavaScriptString)
{
    ExpectTable("EscapeJsString", EscapeJsString,
                {R"(He said \x22hi\x22 \x26 \'bye\')", R"(\x3C/style>\x3Cb>)", R"(\x3C/script>)",
                 R"(\x3C?php echo 1; ?>)", R"(a\r\nb)", R"(x\u2028y)", "caf\xC3\xA9", "a"});
    // Backslash doubles, tab is \t, and other control bytes and 0x7F are \xNN in upper case.
    ExpectExtras("EscapeJsString", EscapeJsString,
                 {{"\xE2\x80\xA9", R"(\u2029)"},
                  {"a\\b", R"(a\\b)"},
                  {"\t\x01\x7F", R"(\t\x01\x7F)"},
                  {"\xE2\x80\xAA", "\xE2\x80\xAA"}}); // U+202A is no line end
}

TEST(Escaping, PhpLiteralAndMailHeader)
{
    // PhpQuoted single-quotes the text and escapes only the single quote and backslash; '$' and
    // braces stay, since single-quoted strings are not interpolated.
    ExpectTable("PhpQuoted", PhpQuoted,
                {R"('He said "hi" & \'bye\'')", "'</style><b>'", "'</script>'", "'<?php echo 1; ?>'", "'a\r\nb'",
                 "'x\xE2\x80\xA8y'", "'caf\xC3\xA9'", "'a'"});
    ExpectExtras("PhpQuoted", PhpQuoted, {{"a\\b", R"('a\\b')"}, {"\\'", R"('\\\'')"}, {"$x {$y}", "'$x {$y}'"}});
    // Header text turns CR and LF each into a space, so "a\r\nb" gives two spaces.
    ExpectTable("MailHeaderText", MailHeaderText,
                {R"(He said "hi" & 'bye')", "</style><b>", "</script>", "<?php echo 1; ?>", "a  b", "x\xE2\x80\xA8y",
                 "caf\xC3\xA9", "a"});
    // An injected 'Bcc:' stays on the same header line; tab and 0x7F each become a space too.
    ExpectExtras("MailHeaderText", MailHeaderText,
                 {{"Hi\r\nBcc: x@y.example", "Hi  Bcc: x@y.example"}, {"\tx\x7F", " x "}});
}

} // namespace escaping_test
