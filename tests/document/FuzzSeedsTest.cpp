// The fuzz targets' seeds are real projects that open: the wizard's site, a project of every
// item kind, the sample site, a new site and the installed template and example, saved by
// this test and committed under
// fuzz/seeds/. A seed that stops opening (a format change, a damaged commit) leaves the
// deep targets fuzzing only the reader's early failures, so every project seed must open.
// With TESSEL_WRITE_FUZZ_SEEDS=1 the test also writes the seeds into the source tree.
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"

#include "app/Samples.h"

#include "document/KJDoc.h"
#include "document/WizardState.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "model/Clipboard.h"
#include "model/Page.h"
#include "model/RenderBudget.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ShapeItem.h"
#include "framework/core/Png.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <cstring>
#include <functional>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace fuzz_seeds_test {

using namespace doctest;
using gentest::BuildSampleSite;

namespace {

QString SourceDir()
{
    // CTest names the source folder; __FILE__ may be relative to the build folder.
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    return root.isEmpty()
        ? QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../.."))
        : QString::fromLocal8Bit(root);
}

QDir SeedFolder(const char* target)
{
    return QDir(SourceDir() + QStringLiteral("/fuzz/seeds/") + QLatin1String(target));
}

struct ProjectSeed {
    const char* file;
    std::function<void(CKJDoc&)> build;
    // also a seed of fuzz_generate: not the sample site nor the wizard's, whose dozens of
    // drawn buttons and pictures made each unit there take seconds (every kind is in the
    // every-kind project)
    bool generate = true;
    bool streams = true; // its fullest page also seeds the clipboard and item readers
    // Kept under fuzz/seeds/crafted, which no target reads: each opens in seconds in the
    // fuzzing build and would take a target's whole slot. The tests here still open them.
    bool crafted = false;
};

const char* ProjectFolder(const ProjectSeed& seed) { return seed.crafted ? "crafted" : "project"; }

void BuildWizardSite(CKJDoc& doc)
{
    CWizardState state; // the wizard's own defaults
    state.wizardFolder = CString::FromQString(SourceDir() + QStringLiteral("/data/wizard/"));
    doc.ResetToNewSite();
    doc.FreeDocumentContent();
    doc.BuildThemeWebsite(state);
}

// A new site whose home page holds one item: the few bytes that ask for the largest looks.
void BuildCraftedSite(CKJDoc& doc, CImageItemBase* item)
{
    doc.OnNewDocument();
    item->m_bPositioned = 1;
    doc.m_pages.front()->AddChild(item);
}

// An image item showing a picture of one colour, side x side.
CImageItem* SolidPicture(int side)
{
    auto* picture = new CImageItem;
    CDib solid;
    solid.Create(side, side);
    solid.FillRect(0x00406080u);
    std::vector<BYTE> png;
    SavePNGData(*solid.CopyToGlobal(), png);
    picture->m_blob.Assign(png.data(), png.size());
    return picture;
}

// A small picture shown at 6000 x 6000 with the largest blur of a shadow.
void BuildCraftedShadow(CKJDoc& doc)
{
    CImageItem* picture = SolidPicture(60);
    picture->m_nRenderWidth = picture->m_nRenderHeight = picture->m_nWidth = picture->m_nHeight = 6000;
    picture->m_nShadowKind = 1;
    picture->m_nShadowOffset = 5;
    picture->m_nShadowBlur = 31;
    BuildCraftedSite(doc, picture);
}

// A smoothed 4000 x 3000 ellipse with every effect at once: faded edges, a turn and the
// largest shadow.
void BuildCraftedShape(CKJDoc& doc)
{
    auto* shape = new CShapeItem;
    shape->m_nFrameShape = 1;
    shape->m_nRenderWidth = shape->m_nWidth = 4000;
    shape->m_nRenderHeight = shape->m_nHeight = 3000;
    shape->m_nSupersampling = 1;
    shape->m_nEdgeKind = 2;
    shape->m_nEdgeLeft = shape->m_nEdgeRight = shape->m_nEdgeTop = shape->m_nEdgeBottom = 1;
    shape->m_nEdgeSize = 40;
    shape->m_dRotation = 10.0;
    shape->m_nShadowKind = 1;
    shape->m_nShadowOffset = 20;
    shape->m_nShadowBlur = 31;
    BuildCraftedSite(doc, shape);
}

// One item as Edit/Copy writes it: a clipboard stream of a kilobyte or two.
std::vector<BYTE> StreamOf(CItem* item)
{
    CGroupItem group;
    item->m_bSelected = 1;
    group.AddChild(item);
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    WriteSelection(group, ar, false);
    ar.Close();
    return f.Bytes();
}

struct StreamSeed {
    const char* file;
    int type;
    std::function<CItem*()> make;
};

// Clipboard streams that ask for far more pixels than a look may hold, each drawn at its
// whole size before (a second or more and hundreds of megabytes for a paste and its first
// paint): kept among the paste seeds (fuzz/seeds/paste/crafted-*), where the fuzz target,
// bench_seeds and RenderOnDemand.CraftedPastesStayWithinTheirPixelBudget read them.
const std::vector<StreamSeed>& CraftedStreams()
{
    static const std::vector<StreamSeed> seeds = {
        // a small picture shown at 14000 x 2857, turned 2 degrees, with the largest
        // shadow: its box is wider than a bitmap may be, so the turn and the shadow were
        // made at full size (and the shadow failed)
        {"crafted-turned-shadowed-picture", ITEM_IMAGE,
         [] {
             CImageItem* picture = SolidPicture(30);
             picture->m_nRenderWidth = 14000;
             picture->m_nRenderHeight = 2857;
             picture->m_dRotation = 2.0;
             picture->m_nShadowKind = 1;
             picture->m_nShadowOffset = 1000;
             picture->m_nShadowBlur = 31;
             return picture;
         }},
        // a button of 14999 x 1066 with a shadow: drawn whole, then its shadow
        {"crafted-wide-shadowed-button", ITEM_IMAGE_BUTTON,
         [] {
             auto* button = new CImageButtonItem;
             button->m_nRenderWidth = 14999;
             button->m_nRenderHeight = 1066;
             button->m_nShadowKind = 1;
             button->m_nShadowOffset = 100;
             return button;
         }},
        // an artistic text of 600 pixels: smoothed on a surface of four times its size
        {"crafted-large-artistic-text", ITEM_ARTISTIC_TEXT,
         [] {
             auto* text = new CArtisticTextItem;
             text->m_strText = CWString(u"Wide text");
             text->m_lf.lfHeight = -600;
             return text;
         }},
        // a smoothed ellipse of 2000 x 2000: drawn at twice its size
        {"crafted-smoothed-shape", ITEM_SHAPE,
         [] {
             auto* shape = new CShapeItem;
             shape->m_nFrameShape = 1;
             shape->m_nRenderWidth = shape->m_nWidth = 2000;
             shape->m_nRenderHeight = shape->m_nHeight = 2000;
             shape->m_nSupersampling = 1;
             return shape;
         }},
    };
    return seeds;
}

std::vector<BYTE> FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return std::vector<BYTE>(all.begin(), all.end());
}

// The template or example installed beside the program, opened as File/Templates opens it.
std::function<void(CKJDoc&)> Installed(const char* file)
{
    return [file](CKJDoc& doc) {
        QTemporaryDir dir;
        ASSERT_TRUE(WriteSampleProjects(CString::FromQString(dir.path() + QLatin1Char('/'))));
        ASSERT_TRUE(OpenBytes(doc, FileBytes(dir.filePath(QLatin1String(file)))));
    };
}

const std::vector<ProjectSeed>& ProjectSeeds()
{
    static const std::vector<ProjectSeed> seeds = {
        {"newsite.kjproj", [](CKJDoc& doc) { doc.OnNewDocument(); }},
        {"wizard.kjproj", BuildWizardSite, false},
        {"everykind.kjproj", BuildRichProject},
        {"sample.kjproj", [](CKJDoc& doc) { BuildSampleSite(doc); }, false},
        {"template.kjproj", Installed("templates/Business.kjproj")},
        {"example.kjproj", Installed("examples/Tutorial.kjproj")},
        // The crafted ones are no seeds of fuzz_generate: each unit there would publish
        // pictures of tens of megapixels.
        {"crafted-shadow.kjproj", BuildCraftedShadow, false, false, true},
        {"crafted-shape.kjproj", BuildCraftedShape, false, false, true},
    };
    return seeds;
}

void WriteSeed(const QDir& folder, const QString& name, const std::vector<BYTE>& bytes)
{
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}

bool WriteToSource() { return qgetenv("TESSEL_WRITE_FUZZ_SEEDS") == "1"; }

// The items of every page selected and written as Edit/Copy writes them.
std::vector<BYTE> ClipboardStream(CPage& page)
{
    for (int i = 0; i < page.GetChildCount(); ++i)
        page.GetChild(i)->m_bSelected = 1;
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    WriteSelection(page, ar, true);
    ar.Close();
    return f.Bytes();
}

// A group record at the 9.2 layout, after the byte with which fuzz_items picks its version.
std::vector<BYTE> GroupRecord(CPage& page)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    page.Serialize(ar, 92);
    page.SerializeExtra(ar, 92);
    ar.Close();
    std::vector<BYTE> bytes = f.Bytes();
    bytes.insert(bytes.begin(), BYTE(9)); // index of 92 in the target's version table
    return bytes;
}

} // namespace

TEST(FuzzSeeds, EveryProjectSeedOpensAndSavesAgain)
{
    int checked = 0;
    for (const char* target : {"project", "generate", "crafted"}) {
        const QDir folder = SeedFolder(target);
        const QStringList files = folder.entryList(QDir::Files);
        EXPECT_FALSE(files.isEmpty()) << target;
        for (const QString& name : files) {
            SCOPED_TRACE((QLatin1String(target) + QLatin1Char('/') + name).toStdString());
            const std::vector<BYTE> bytes = FileBytes(folder.filePath(name));
            ASSERT_FALSE(bytes.empty());
            CKJDoc doc;
            MessageRecorder messages;
            ASSERT_TRUE(OpenBytes(doc, bytes));
            EXPECT_TRUE(messages.texts.empty()) << messages.texts.front().GetString();
            EXPECT_GT(doc.m_pages.size(), 0u);
            // the reader used the whole file: what it read writes back to the same length
            EXPECT_EQ(SaveToBytes(doc).size(), bytes.size());
            ++checked;
        }
    }
    // the fixtures' seeds are all there, in both folders
    int expected = 0;
    for (const ProjectSeed& seed : ProjectSeeds()) {
        EXPECT_TRUE(SeedFolder(ProjectFolder(seed)).exists(QLatin1String(seed.file))) << seed.file;
        EXPECT_EQ(SeedFolder("generate").exists(QLatin1String(seed.file)), seed.generate) << seed.file;
        expected += seed.generate ? 2 : 1;
    }
    EXPECT_GE(checked, expected);
}

// Every look drawn as the first paint draws it.
void DrawLooks(const CItemList& items)
{
    for (CItem* item : items)
        if (auto* picture = dynamic_cast<CImageItemBase*>(item))
            picture->StateBitmap(0);
}

// The bound is generous: a sanitizer build is many times slower than the moment an
// optimised one takes (bench_seeds measures that); a look outside the rendering ceiling
// took minutes.
constexpr qint64 kGenerousMs = 60000;

TEST(FuzzSeeds, EveryStreamAndProjectSeedOpensWithItsLooksInBoundedTime)
{
    render_budget::Reset();
    MessageRecorder messages;
    int projects = 0, streams = 0;
    for (const char* target : {"project", "crafted", "paste"}) {
        const QDir folder = SeedFolder(target);
        for (const QString& name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE((QLatin1String(target) + QLatin1Char('/') + name).toStdString());
            const std::vector<BYTE> bytes = FileBytes(folder.filePath(name));
            QElapsedTimer clock;
            clock.start();
            CItemList items;
            CKJDoc doc;
            CGroupItem group;
            if (std::strcmp(target, "paste") != 0) {
                ASSERT_TRUE(OpenBytes(doc, bytes));
                doc.CollectAllItems(items);
                ++projects;
            } else {
                int counter = 1;
                if (PasteItemStream(group, bytes.data(), bytes.size(), counter, true) >= 0)
                    ++streams;
                for (int i = 0; i < group.GetChildCount(); ++i) {
                    group.GetChild(i)->RecalcLayout();
                    items.push_back(group.GetChild(i));
                }
            }
            DrawLooks(items);
            EXPECT_LT(clock.elapsed(), kGenerousMs);
        }
    }
    EXPECT_GE(projects, int(ProjectSeeds().size()));
    EXPECT_GE(streams, int(ProjectSeeds().size()));
    EXPECT_TRUE(render_budget::WasClamped()) << "the crafted seeds ask for more than the ceiling";
    render_budget::Reset();
}

// Inputs the fuzz targets found slow, each opened whole (damaged ones are refused or
// repaired with a message) within the same bound: a header paragraph of a 1,000 pt font
// whose set line height made the text layout's places overflow took minutes.
TEST(FuzzSeeds, InputsOnceFoundSlowOpenInBoundedTime)
{
    const QDir folder = SeedFolder("slow");
    const QStringList files = folder.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        MessageRecorder messages;
        QElapsedTimer clock;
        clock.start();
        CKJDoc doc;
        OpenBytes(doc, FileBytes(folder.filePath(name)));
        CItemList items;
        doc.CollectAllItems(items);
        DrawLooks(items);
        EXPECT_LT(clock.elapsed(), kGenerousMs);
    }
    render_budget::Reset();
}

TEST(FuzzSeeds, CraftedProjectsKeepWhatTheUserSet)
{
    // Drawn with less than asked, the items still save the values they were opened with.
    for (const char* file : {"crafted-shadow.kjproj", "crafted-shape.kjproj"}) {
        SCOPED_TRACE(file);
        render_budget::Reset();
        MessageRecorder messages;
        const std::vector<BYTE> bytes = FileBytes(SeedFolder("crafted").filePath(QLatin1String(file)));
        CKJDoc doc;
        ASSERT_TRUE(OpenBytes(doc, bytes));
        const int counter = 1000000; // one object counter for both saves
        const std::vector<BYTE> opened = SaveAtCounter(doc, counter);
        CItemList items;
        doc.CollectAllItems(items);
        DrawLooks(items);
        EXPECT_TRUE(render_budget::WasClamped());
        EXPECT_EQ(SaveAtCounter(doc, counter), opened);
        EXPECT_EQ(opened.size(), bytes.size());
    }
    render_budget::Reset();
}

TEST(FuzzSeeds, FixturesMakeSeedsThatOpen)
{
    for (const ProjectSeed& seed : ProjectSeeds()) {
        SCOPED_TRACE(seed.file);
        CKJDoc doc;
        seed.build(doc);
        const std::vector<BYTE> bytes = SaveToBytes(doc);
        CKJDoc back;
        MessageRecorder messages;
        ASSERT_TRUE(OpenBytes(back, bytes));
        EXPECT_TRUE(messages.texts.empty());
        CItemList a, b;
        doc.CollectAllItems(a);
        back.CollectAllItems(b);
        EXPECT_EQ(a.size(), b.size());
        ASSERT_FALSE(back.m_pages.empty());
        if (!WriteToSource())
            continue;
        WriteSeed(SeedFolder(ProjectFolder(seed)), QLatin1String(seed.file), bytes);
        if (seed.generate)
            WriteSeed(SeedFolder("generate"), QLatin1String(seed.file), bytes);
        if (!seed.streams)
            continue;
        // the fullest page's items as the clipboard and item readers meet them
        CPage* fullest = back.m_pages.front().get();
        for (const auto& p : back.m_pages)
            if (p->GetChildCount() > fullest->GetChildCount())
                fullest = p.get();
        CPage& page = *fullest;
        const QString base = QFileInfo(QLatin1String(seed.file)).completeBaseName();
        WriteSeed(SeedFolder("paste"), base, ClipboardStream(page));
        WriteSeed(SeedFolder("items"), base, GroupRecord(page));
    }
}

TEST(FuzzSeeds, CraftedStreamsAreAmongThePasteSeeds)
{
    // Each committed stream pastes as its one item, with the values that ask for so much.
    for (const StreamSeed& seed : CraftedStreams()) {
        SCOPED_TRACE(seed.file);
        const std::vector<BYTE> made = StreamOf(seed.make());
        if (WriteToSource())
            WriteSeed(SeedFolder("paste"), QLatin1String(seed.file), made);
        const std::vector<BYTE> bytes = FileBytes(SeedFolder("paste").filePath(QLatin1String(seed.file)));
        EXPECT_EQ(bytes.size(), made.size());
        CGroupItem group;
        int counter = 1;
        ASSERT_EQ(PasteItemStream(group, bytes.data(), bytes.size(), counter, true), 1);
        ASSERT_EQ(group.GetChildCount(), 1);
        auto* item = dynamic_cast<CImageItemBase*>(group.GetChild(0));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nType, seed.type);
        std::unique_ptr<CItem> fresh(seed.make());
        const auto& asked = dynamic_cast<const CImageItemBase&>(*fresh);
        EXPECT_EQ(item->m_nRenderWidth, asked.m_nRenderWidth);
        EXPECT_EQ(item->m_nRenderHeight, asked.m_nRenderHeight);
        EXPECT_EQ(item->m_dRotation, asked.m_dRotation);
        EXPECT_EQ(item->m_nShadowOffset, asked.m_nShadowOffset);
        EXPECT_EQ(item->m_lf.lfHeight, asked.m_lf.lfHeight);
    }
}

// Counted strings and integers as the archive writes them: short, long (a length beyond a
// byte and beyond a word), empty, and UTF-16 marked.
TEST(FuzzSeedsArchive, ArchiveSeedsReadBack)
{
    struct Seed {
        const char* file;
        std::vector<CString> strings;
    };
    const std::vector<Seed> seeds = {
        {"short", {"index.html", "", "Home Page"}},
        {"long",
         {CString(QString(300, QLatin1Char('a')).toUtf8().constData()),
          CString(QString(70000, QLatin1Char('b')).toUtf8().constData())}},
        {"utf8", {CString("Caf\xC3\xA9 \xE2\x82\xAC"), CString("\xF0\x9F\x98\x80")}},
    };
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.file);
        CMemFile f;
        {
            CArchive ar(&f, CArchive::store);
            std::int32_t n = 1;
            for (const CString& s : seed.strings)
                ar << s << n++;
            ar.Close();
        }
        const std::vector<BYTE> bytes = f.Bytes();
        CMemFile in(bytes.data(), bytes.size());
        CArchive ar(&in, CArchive::load);
        std::int32_t expected = 1;
        for (const CString& s : seed.strings) {
            CString read;
            std::int32_t i = 0;
            ar >> read >> i;
            EXPECT_EQ(read, s);
            EXPECT_EQ(i, expected++);
        }
        if (WriteToSource())
            WriteSeed(SeedFolder("archive"), QLatin1String(seed.file), bytes);
        else
            EXPECT_TRUE(SeedFolder("archive").exists(QLatin1String(seed.file)));
    }
}

} // namespace fuzz_seeds_test
