// Opening and saving is a fixed point: what a save of an opened project writes, opened and
// saved again, gives the same bytes (the object counter aside, which every object made in
// the process moves on).
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"

#include "app/Samples.h"
#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "model/Border.h"
#include "model/Page.h"
#include "model/SiteObject.h"
#include "model/items/MenuItem.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace save_fixed_point_test {

using namespace doctest;

namespace {

// Text is measured as in the designer: with fonts.
void NeedFonts()
{
    static int argc = 1;
    static char name[] = "test_document_fixed_point";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv); // lives as long as the test program
}

constexpr std::size_t kCounterAt = 20; // the object counter follows the 20-byte header

// The bytes of a save of a project just opened from bytes.
std::vector<BYTE> OpenAndSave(const std::vector<BYTE>& bytes, std::vector<CString>& messages)
{
    MessageRecorder recorder;
    CKJDoc doc;
    EXPECT_TRUE(OpenBytes(doc, bytes));
    std::vector<BYTE> out = SaveToBytes(doc);
    messages.insert(messages.end(), recorder.texts.begin(), recorder.texts.end());
    if (out.size() >= kCounterAt + 4)
        std::memset(&out[kCounterAt], 0, 4);
    return out;
}

// Where two saves differ first, for the failure's text.
std::string Difference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    std::size_t i = 0, count = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    for (std::size_t j = 0; j < std::min(a.size(), b.size()); ++j)
        count += a[j] != b[j];
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at "
        + std::to_string(i) + ", " + std::to_string(count) + " bytes differ";
}

struct Fixture {
    std::string name;
    std::function<std::vector<BYTE>()> bytes;
};

std::vector<BYTE> Built(void (*build)(CKJDoc&))
{
    CKJDoc doc;
    build(doc);
    return SaveToBytes(doc);
}

std::vector<Fixture> Fixtures(const QString& installed)
{
    auto file = [installed](const QString& name) {
        return [installed, name] {
            const QByteArray b = ReadFileBytes(installed + name);
            return std::vector<BYTE>(b.begin(), b.end());
        };
    };
    std::vector<Fixture> all{
        {"the tutorial", file(QStringLiteral("examples/Tutorial.kjproj"))},
        {"the wizard's site", [] { return Built(gentest::BuildDefaultWizardSite); }},
        {"every item kind", [] { return Built(BuildRichProject); }},
        {"the sample site", [] { return Built([](CKJDoc& d) { gentest::BuildSampleSite(d); }); }},
        {"a new site", [] { return Built([](CKJDoc& d) { d.OnNewDocument(); }); }},
    };
    for (const SampleTemplate& t : SampleTemplates())
        all.push_back({std::string("template ") + t.fileName,
                       file(QStringLiteral("templates/") + QString::fromLatin1(t.fileName))});
    return all;
}

} // namespace

TEST(SaveFixedPoint, OpenedAndSavedTwiceGivesTheSameBytes)
{
    NeedFonts();
    QTemporaryDir dir;
    const QString installed = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(WriteSampleProjects(CString::FromQString(installed)));
    const std::vector<Fixture> fixtures = Fixtures(installed);
    ASSERT_GE(fixtures.size(), 6u);
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const std::vector<BYTE> x = f.bytes();
        ASSERT_GT(x.size(), 100u);
        std::vector<CString> messages;
        const std::vector<BYTE> once = OpenAndSave(x, messages);
        const std::vector<BYTE> twice = OpenAndSave(once, messages);
        const std::vector<BYTE> thrice = OpenAndSave(twice, messages);
        EXPECT_TRUE(messages.empty()) << messages.front().GetString();
        EXPECT_TRUE(once == twice) << Difference(once, twice);
        EXPECT_TRUE(twice == thrice) << Difference(twice, thrice);
    }
}

// Sizes at and past what a project holds, set on every item of the project of every kind
// (as a dialog, a paste or a damaged file could leave them): what the layout makes of them
// is saved into a file that opens without a message, and a save of that is the same bytes.
// A heading of letter spacing 20000 px, for one, lays out wider than the open takes.
TEST(SaveFixedPoint, SizesAtTheirLimitsSaveIntoProjectsThatOpen)
{
    NeedFonts();
    const struct {
        const char* field;
        std::function<void(CItem&, int)> set;
        std::vector<int> values;
    } fields[] = {
        {"letter spacing", [](CItem& i, int v) { i.m_nLetterSpacing = v; }, {20000, 100000, -100000}},
        {"font size", [](CItem& i, int v) { i.m_nFontSize = v; }, {1000, 999}},
        {"padding", [](CItem& i, int v) { i.m_nPadding = v; }, {100000, -100000}},
        {"padding record",
         [](CItem& i, int v) {
             if (!i.m_pPadding)
                 return;
             i.m_pPadding->m_bLeft = i.m_pPadding->m_bRight = i.m_pPadding->m_bTop = i.m_pPadding->m_bBottom = 1;
             i.m_pPadding->m_nLeft = i.m_pPadding->m_nRight = i.m_pPadding->m_nTop = i.m_pPadding->m_nBottom = v;
         },
         {100000}},
        {"borders",
         [](CItem& i, int v) {
             i.m_borders[BORDER_ALL].m_nStyle = kBorderSolid;
             i.m_borders[BORDER_ALL].m_nWidth = v;
         },
         {100000}},
        {"margins",
         [](CItem& i, int v) {
             i.m_margin.m_bTop = i.m_margin.m_bBottom = 1;
             i.m_margin.m_nTop = i.m_margin.m_nBottom = v;
         },
         {100000}},
        {"width", [](CItem& i, int v) { i.m_nWidth = v; }, {100000, -100000}},
        {"height", [](CItem& i, int v) { i.m_nHeight = v; }, {100000}},
    };
    for (const auto& f : fields) {
        for (int value : f.values) {
            SCOPED_TRACE(::testing::Message() << f.field << " " << value);
            CKJDoc doc;
            BuildRichProject(doc);
            CItemList all;
            doc.CollectAllItems(all);
            for (CItem* item : all)
                f.set(*item, value);
            for (auto& p : doc.m_pages)
                p->LayoutChildren();
            std::vector<CString> messages;
            const std::vector<BYTE> once = OpenAndSave(SaveToBytes(doc), messages);
            EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front().GetString());
            const std::vector<BYTE> twice = OpenAndSave(once, messages);
            EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front().GetString());
            EXPECT_TRUE(once == twice) << Difference(once, twice);
        }
    }
}

// A menu bar whose entries need more than its stored width: the width the layout derives
// from the entries is the one a save keeps, and opening it again derives the same.
TEST(SaveFixedPoint, AMenuWidthIsDerivedOnceFromItsEntries)
{
    NeedFonts();
    struct Case {
        const char* what;
        int width;
        std::vector<const char*> entries;
    } cases[] = {
        {"five long entries in 600",
         600,
         {"Our whole story", "Everything we sell", "Places to find us", "Opening hours and more", "Write to us"}},
        {"a wide bar keeps its width", 1200, {"Home", "Shop"}},
        {"one entry wider than the bar", 100, {"A caption far wider than the bar it sits in"}},
        {"separators between many entries", 300, {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKJDoc doc;
        doc.OnNewDocument();
        auto* menu = new CMenuItem;
        menu->m_nWidth = c.width;
        menu->m_nSeparator = std::strstr(c.what, "separators") ? 1 : 0;
        for (const char* text : c.entries) {
            auto entry = std::make_unique<CMenuEntry>();
            entry->m_strCaption.FromUtf8(text);
            menu->m_topEntries.push_back(std::move(entry));
        }
        menu->m_bPositioned = 1;
        doc.m_pages.front()->AddChild(menu);
        menu->SetSiteStyles(&doc.m_styles);
        menu->RecalcLayout();
        const int laidOut = menu->m_nWidth;
        EXPECT_GE(laidOut, c.width);
        menu->RecalcLayout();
        EXPECT_EQ(menu->m_nWidth, laidOut) << "a second layout of the same entries";
        std::vector<CString> messages;
        const std::vector<BYTE> once = OpenAndSave(SaveToBytes(doc), messages);
        const std::vector<BYTE> twice = OpenAndSave(once, messages);
        EXPECT_TRUE(once == twice) << Difference(once, twice);
        CKJDoc again;
        ASSERT_TRUE(OpenBytes(again, twice));
        auto* read =
            dynamic_cast<CMenuItem*>(again.m_pages.front()->GetChild(again.m_pages.front()->GetChildCount() - 1));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->m_nWidth, laidOut);
    }
}

} // namespace save_fixed_point_test
