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

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <functional>

using namespace doctest;
using gentest::BuildSampleSite;

namespace {

QString SourceDir()
{
    // CTest names the source folder; __FILE__ may be relative to the build folder.
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    return root.isEmpty() ? QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../.."))
                          : QString::fromLocal8Bit(root);
}

QDir SeedFolder(const char* target) { return QDir(SourceDir() + QStringLiteral("/fuzz/seeds/") + QLatin1String(target)); }

struct ProjectSeed {
    const char* file;
    std::function<void(CKJDoc&)> build;
    // also a seed of fuzz_generate: not the sample site nor the wizard's, whose dozens of
    // drawn buttons and pictures made each unit there take seconds (every kind is in the
    // every-kind project)
    bool generate = true;
};

void BuildWizardSite(CKJDoc& doc)
{
    CWizardState state; // the wizard's own defaults
    state.wizardFolder = CString::FromQString(SourceDir() + QStringLiteral("/data/wizard/"));
    doc.ResetToNewSite();
    doc.FreeDocumentContent();
    doc.BuildThemeWebsite(state);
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
    for (const char* target : {"project", "generate"}) {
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
        EXPECT_TRUE(SeedFolder("project").exists(QLatin1String(seed.file))) << seed.file;
        EXPECT_EQ(SeedFolder("generate").exists(QLatin1String(seed.file)), seed.generate) << seed.file;
        expected += seed.generate ? 2 : 1;
    }
    EXPECT_GE(checked, expected);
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
        WriteSeed(SeedFolder("project"), QLatin1String(seed.file), bytes);
        if (seed.generate)
            WriteSeed(SeedFolder("generate"), QLatin1String(seed.file), bytes);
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
        {"long", {CString(QString(300, QLatin1Char('a')).toUtf8().constData()),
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
