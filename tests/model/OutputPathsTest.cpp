/*
 * Checks the helpers that keep published names inside the output folder. SafeOutputName cleans one
 * name, SafeFolderPath joins the cleaned names of a folder chain under a depth bound,
 * IsInsideFolder compares paths lexically, and SafeObjectFileName and SafeHtmlId derive file names
 * and HTML ids.
 */
#include "model/Folder.h"
#include "model/OutputPaths.h"
#include "model/SiteObject.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputPaths, SafeOutputNameKeepsOneEntryInsideItsFolder)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"index.php", "index.php"},
        {"contact us.html", "contact us.html"},
        {"caf\xC3\xA9.html", "caf\xC3\xA9.html"}, // letters of any script stay
        {".htaccess", ".htaccess"},
        {"../x", "..x"},
        {"a/b", "ab"},
        {"C:\\x", "Cx"},
        {"..", "fallback"},
        {".", "fallback"},
        {"...", "fallback"},
        {"", "fallback"},
        {"/", "fallback"},
        {"ctl\x01\x1f\x7fok", "ctlok"},
        {"q\"uo'te<>|*?#%`", "quote"},
    };
    // Separators, drive colons, control characters and the listed punctuation are dropped while
    // letters stay; a name left empty or made only of dots takes the fallback.
    for (const auto& k : cases)
        EXPECT_EQ(SafeOutputName(k.name, "fallback"), k.safe) << k.name;
    // With no fallback given, a null name yields "file".
    EXPECT_EQ(SafeOutputName(nullptr), "file");
}

TEST(OutputPaths, FolderPathsAreSafeAndLoopsEnd)
{
    CFolder top, mid, leaf;
    top.m_strBaseName = "../up";
    mid.m_strBaseName = "..";
    leaf.m_strBaseName = "shop";
    mid.SetParentFolder(&top);
    leaf.SetParentFolder(&mid);
    EXPECT_EQ(SafeFolderPath(nullptr), "");
    // "../up" loses its slash, ".." falls back to "folder", and "shop" stays as it is.
    EXPECT_EQ(SafeFolderPath(&leaf), "..up/folder/shop/");
    top.SetParentFolder(&leaf); // a damaged chain that loops
    const CString looped = SafeFolderPath(&leaf);
    int levels = 0;
    for (char c : looped.str())
        levels += c == '/';
    // The looping chain stops after 256 levels, and the path still ends with the folder it started
    // from.
    EXPECT_EQ(levels, 256); // cut at the bound
    EXPECT_EQ(looped.Right(5), "shop/");
}

TEST(OutputPaths, InsideFolderIsLexicalAndStrict)
{
    const struct {
        const char* root;
        const char* path;
        bool inside;
    } cases[] = {
        {"/tmp/site/", "/tmp/site/a.html", true},
        {"/tmp/site", "/tmp/site/a/b.html", true},
        {"/tmp/site/", "/tmp/site/", false},
        {"/tmp/site/", "/tmp/site", false},
        {"/tmp/site/", "/tmp/site/../x", false},
        {"/tmp/site/", "/tmp/site/a/../../x", false},
        {"/tmp/site/", "/tmp/sitex/a", false},
        {"/tmp/site/", "/tmp/site/./a", true},
        {"", "/tmp/a", false},
    };
    // The root itself, an escape through "..", and a sibling that merely shares the prefix are all
    // outside; "." segments are allowed, and an empty root holds nothing.
    for (const auto& k : cases)
        EXPECT_EQ(IsInsideFolder(k.root, k.path), k.inside) << k.root << " " << k.path;
}

TEST(OutputPaths, ObjectNamesAndIds)
{
    CSiteObject o;
    o.m_strBaseName = "..";
    // ".." alone falls back to "file" followed by the object's serial; with an extension, the base
    // is kept in front of it.
    EXPECT_EQ(SafeObjectFileName(o), CString::Formatted("file%d", o.m_nSerial));
    o.m_strExtension = ".pdf";
    EXPECT_EQ(SafeObjectFileName(o), "...pdf");
    const struct {
        const char* title;
        const char* id;
    } ids[] = {
        {"logo", "logo"}, {"2 my-pic", "id2mypic"}, {"", "id"}, {"_x", "id_x"}, {"caf\xC3\xA9", "caf"},
    };
    // An id that starts with a digit or underscore, or is empty, gets an "id" prefix; spaces,
    // hyphens and non-ASCII letters are dropped.
    for (const auto& k : ids)
        EXPECT_EQ(SafeHtmlId(k.title), k.id) << k.title;
}

} // namespace
