/*
 * Tests the translation map, which loads key=value lines from a language file, and the global
 * helpers built on it. A fixture file located by FixturePath is loaded under both designer and
 * explorer rules. CheckLookups runs each key through Lookup, which rewrites its argument in place,
 * and through Translate, which returns the result. Other tests load raw text to cover encodings,
 * line ends and escapes, and check the placeholder comparison. The fixture class installs a
 * recording message box handler so LoadTranslations can be checked for what it shows, and it
 * restores global state afterwards.
 */
#include "model/Translate.h"

#include "framework/core/MessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <QtCore/QTemporaryDir>

namespace {

CString FixturePath()
{
    // The source folder CTest names; __FILE__ is relative in a build through a compiler
    // cache with a base folder.
    const char* root = std::getenv("TESSEL_SOURCE_DIR");
    // An unset or empty variable falls back to the folder of this source file.
    const std::filesystem::path here =
        root && *root ? std::filesystem::path(root) / "tests" / "model" : std::filesystem::path(__FILE__).parent_path();
    return CString((here / "data" / "lang.ini").string());
}

struct LookupCase {
    const char* text;
    bool found;
    const char* result;
};

// On a miss, Lookup leaves the string as the key, which is why result equals text in those cases.
void CheckLookups(const CTranslationMap& map, std::initializer_list<LookupCase> cases)
{
    for (const LookupCase& c : cases) {
        CString s(c.text);
        EXPECT_EQ(map.Lookup(s), c.found) << "[" << c.text << "]";
        EXPECT_STREQ(s, c.result) << "[" << c.text << "]";
        EXPECT_STREQ(map.Translate(c.text), c.result) << "[" << c.text << "]";
    }
}

// The designer's global map is shared by the whole test program: leave it empty.
class TranslationMapGlobal : public ::testing::Test {
protected:
    // Runs even when a test fails, so no later test sees the loaded global map or the recording
    // handler.
    void TearDown() override
    {
        TheTranslationMap().Clear();
        SetMessageBoxHandler(m_previous);
    }
    void Record()
    {
        // Keeps the previous handler for TearDown. The recorder returns IDOK as if the user had
        // confirmed, so no dialog blocks the test.
        m_previous = SetMessageBoxHandler([this](const CString& text, const CString& caption, unsigned type) {
            m_shown.push_back({text, caption, type});
            return IDOK;
        });
    }
    struct Shown {
        CString text, caption;
        unsigned type;
    };
    std::vector<Shown> m_shown;
    MessageBoxHandler m_previous;
};

} // namespace

TEST(TranslationMap, DesignerRules)
{
    CTranslationMap map;
    ASSERT_TRUE(map.LoadFile(FixturePath()));
    // Under designer rules, a key ending in one colon with no entry of its own is looked up
    // without the colon, and the colon is kept on the result: "Width:" gives "Breite:", but
    // "Width::" misses.
    CheckLookups(map,
                 {
                     {"Cancel", true, "Abbrechen"},    // CR of the CRLF line end is not in the value
                     {" Cancel", true, "Leerzeichen"}, // blanks belong to the key
                     {"Cancel ", false, "Cancel "},
                     {"Name", true, "Name (de)"},
                     {"Name:", true, "Bezeichnung:"}, // its own entry comes first
                     {"Width:", true, "Breite:"},     // trailing colon kept
                     {"Width::", false, "Width::"},
                     {"Save as", true, "Speichern=unter"}, // the key ends at the first "="
                     {"", false, ""},
                     {"no equals sign here", false, "no equals sign here"},
                     {"Empty", false, "Empty"}, // empty value: stays English
                     {"File %d of %d", true, "Datei %d von %d"},
                     {"Copied %s", false, "Copied %s"}, // placeholders differ: refused
                     {"Percent", false, "Percent"},
                     {"Line one\nLine two", true, "Zeile eins\nZeile zwei"},
                     {"Tab\there", true, "Tab\thier"},
                     {"Twice", true, "Second"}, // the last non-empty value wins
                     {"Thrice", true, "three"},
                     {"Umlaut", true,
                      "Gr\xC3\xB6\xC3\x9F"
                      "e"},
                     {"Last", true, "Letzte"},    // no line end after the last line
                     {"cancel", false, "cancel"}, // keys are case-sensitive
                 });
    // The report lists keys, each followed by CRLF.
    EXPECT_STREQ(map.DuplicateReport(), "Twice\r\nTwice\r\nThrice\r\nThrice\r\n");
    EXPECT_EQ(map.RejectedCount(), 2);
    EXPECT_EQ(map.GetCount(), 13);
}

TEST(TranslationMap, ExplorerRules)
{
    // Explorer rules drop the colon fallback, let an empty value replace its key, and let the last
    // line win even when it is empty. Placeholders are still compared.
    CTranslationMap map(CTranslationMap::kExplorerRules);
    ASSERT_TRUE(map.LoadFile(FixturePath()));
    CheckLookups(map,
                 {
                     {"Cancel", true, "Abbrechen"},
                     {"Width:", false, "Width:"}, // exact match only
                     {"Name:", true, "Bezeichnung:"},
                     {"Empty", true, ""}, // an empty translation replaces its key
                     {"Twice", true, ""}, // the last line wins, empty or not
                     {"File %d of %d", true, "Datei %d von %d"},
                     {"Copied %s", false, "Copied %s"},
                 });
}

TEST(TranslationMap, EncodingsAndLineEnds)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* key;
        const char* value;
    } cases[] = {
        {"LF only", "A=1\nB=2\n", "B", "2"},
        {"CRLF", "A=1\r\nB=2\r\n", "A", "1"},
        {"CR inside a value stays", "A=x\ry\r\n", "A", "x\ry"},
        {"escaped CR", "A=x\\ry\n", "A", "x\ry"},
        {"no backslash escape", "A=x\\\\ny\n", "A", "x\\\ny"},
        {"UTF-8 with byte order mark",
         "\xEF\xBB\xBF"
         "A=\xC3\xA9\n",
         "A", "\xC3\xA9"},
        {"Windows-1252",
         "Size=Gr\xF6\xDF"
         "e\r\n",
         "Size",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"escaped key", "Two\\nlines=Zwei\n", "Two\nlines", "Zwei"},
    };
    for (const Case& c : cases) {
        CTranslationMap map;
        // Each case builds a fresh map from raw bytes, without a file.
        map.LoadText(c.bytes);
        CString s(c.key);
        EXPECT_TRUE(map.Lookup(s)) << c.what;
        EXPECT_STREQ(s, c.value) << c.what;
    }
}

TEST(TranslationMap, LoadingReplacesAndMissingFileLeavesItEmpty)
{
    CTranslationMap map;
    // Both lines share key A, so one entry is kept and a duplicate is reported.
    map.LoadText("A=1\nA=2\n");
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_FALSE(map.DuplicateReport().IsEmpty());
    // A second load clears the old entries and the old report before reading.
    map.LoadText("B=2\n");
    EXPECT_STREQ(map.Translate("A"), "A");
    EXPECT_TRUE(map.DuplicateReport().IsEmpty());
    // A missing file makes LoadFile return false, and the map is still left cleared.
    EXPECT_FALSE(map.LoadFile("/nonexistent/folder/lang.ini"));
    EXPECT_TRUE(map.IsEmpty());
}

TEST(TranslationMap, PlaceholdersMustAgree)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"%d of %d", "%d von %d", true},
        {"%d", "%i", true},
        {"%x", "%u", true},
        {"%5.2f", "%g", true},
        {"100%%", "100 %%", true},
        {"50%", "50 %", true},
        {"no format", "kein Format", true},
        {"%s", "%d", false},
        {"%d %s", "%s %d", false},
        {"%ld", "%d", false},
        {"%*d", "%d", false},
        {"%d", "%d %d", false},
        {"%s", "%n", false},
        {"%1$s", "%1$s", false},
        {"Cancel", "%s", false},
    };
    // Placeholders agree when their conversions match in kind and order. Here d agrees with i, x
    // with u, and f with g, and width and precision are ignored. %% and a lone % before a blank
    // are not placeholders. A length modifier, *, %n or a positional $ makes the two disagree,
    // even against identical text.
    for (const Case& c : cases)
        EXPECT_EQ(SamePlaceholders(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(TranslationMapGlobal, LoadTranslationsReportsDuplicatesOnce)
{
    Record();
    // The fixture has duplicate keys, so exactly one message box appears. It holds the duplicate
    // report, two blank lines and a request to edit lang.ini.
    LoadTranslations(FixturePath());
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_STREQ(m_shown[0].text,
                 "Twice\r\nTwice\r\nThrice\r\nThrice\r\n\r\n\r\nDouble keys found. Edit lang.ini to fix it.");
    EXPECT_STREQ(m_shown[0].caption, "Translation Map");
    EXPECT_EQ(m_shown[0].type, unsigned(MB_ICONEXCLAMATION));
    // The global Translate and LookupTranslation read the map just loaded, including the colon
    // rule.
    EXPECT_STREQ(Translate("Cancel"), "Abbrechen");
    CString s("Width:");
    EXPECT_TRUE(LookupTranslation(s));
    EXPECT_STREQ(s, "Breite:");
}

TEST_F(TranslationMapGlobal, NoMessageWithoutDuplicatesOrFile)
{
    Record();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("lang.ini").toStdString();
    std::ofstream(path, std::ios::binary) << "OK=Gut\r\n";
    LoadTranslations(CString(path));
    EXPECT_TRUE(m_shown.empty());
    EXPECT_STREQ(Translate("OK"), "Gut");
    // Loading a missing file shows nothing but clears the earlier entries, so "OK" is no longer
    // translated.
    LoadTranslations(CString(dir.filePath("missing.ini").toStdString()));
    EXPECT_TRUE(m_shown.empty());
    EXPECT_STREQ(Translate("OK"), "OK");
}
