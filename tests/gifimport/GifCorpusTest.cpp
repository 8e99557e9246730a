// GIFs written by Pillow and by giflib's encoder, decoded by ours and by giflib: every
// frame's pixels, position, timing and disposal, and the screen, must agree exactly.
#include "GifTestSupport.h"
#include "gifimport/LoadGifImage.h"
#include "gifimport/pelgra/pelgra.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace giftest;

namespace {

// One corpus entry: the file's name and the loop count that GIFLoadAnimation must report for it,
// checked in MatchesGiflib; every giflib file is listed with 1.
struct CorpusFile {
    std::string name;
    std::uint32_t loop;
};

// Files written with giflib's encoder: code sizes 2 to 8 from colour maps of 2 to 256
// entries, one or two images.
void WriteGiflibFile(const std::string& path, int bits, int width, int height, int frames)
{
    // Writes the file through giflib's encoder with a single global map of 1 << bits entries; for
    // example, bits 3 gives 8 colours, and entry 5 is (65, 250, 99), with the products truncated
    // to a byte.
    int error = 0;
    GifFileType* g = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(g, nullptr);
    const int n = 1 << bits;
    std::vector<GifColorType> colours(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        colours[std::size_t(i)] = GifColorType{GifByteType(i * 13), GifByteType(255 - i), GifByteType(i * 71)};
    ColorMapObject* map = GifMakeMapObject(n, colours.data());
    // The file is written as GIF89 because each image is preceded by a graphics control extension.
    EGifSetGifVersion(g, true);
    ASSERT_EQ(EGifPutScreenDesc(g, width, height, bits, 0, map), GIF_OK);
    for (int f = 0; f < frames; ++f) {
        GraphicsControlBlock gcb{};
        // The first image gets disposal 1 and delay 10, and the second gets disposal 2, delay 20
        // and transparent index 1. Neither ever gets disposal 0 or 3.
        gcb.DisposalMode = f + 1;
        gcb.DelayTime = 10 * (f + 1);
        gcb.TransparentColor = f == 1 ? 1 : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const std::size_t len = EGifGCBToExtension(&gcb, ext);
        ASSERT_EQ(EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(len), ext), GIF_OK);
        // Image f starts at (f, f) and is smaller by f each way, so the second image of a 97 by 61
        // file is 96 by 60 at (1, 1) and still fits the screen.
        ASSERT_EQ(EGifPutImageDesc(g, f, f, width - f, height - f, false, nullptr), GIF_OK);
        std::vector<GifPixelType> line(static_cast<std::size_t>(width));
        for (int y = 0; y < height - f; ++y) {
            for (int x = 0; x < width - f; ++x)
                line[std::size_t(x)] = GifPixelType(((x / 3) * (y + 1) + f + (x * y) % 7) % n);
            ASSERT_EQ(EGifPutLine(g, line.data(), width - f), GIF_OK);
        }
    }
    ASSERT_EQ(EGifCloseFile(g, &error), GIF_OK);
    GifFreeMapObject(map);
}

// Pillow's files are made once per build (make_gif_corpus.py, into TESSEL_GIF_CORPUS);
// giflib's are written by each process that reads them, into a folder of its own.
class GifCorpus : public ::testing::TestWithParam<CorpusFile> {
public:
    // A function-local static gives each process one folder, made on first use; every giflib file
    // of that process goes there.
    static QTemporaryDir& Dir()
    {
        static QTemporaryDir dir;
        return dir;
    }
    static std::string Path(const std::string& name)
    {
        const QString file = QString::fromStdString(name);
        // giflib files are looked up in the process's own folder, and every other name in the
        // build's corpus folder.
        return (IsGiflibFile(name) ? Dir().filePath(file) : QDir(QStringLiteral(TESSEL_GIF_CORPUS)).filePath(file))
            .toStdString();
    }
    // rfind from position 0 is a starts-with test on the name.
    static bool IsGiflibFile(const std::string& name) { return name.rfind("giflib", 0) == 0; }
};

// The list is built once: 20 Pillow files, then 16 giflib ones, one for each code size 1 to 8 with
// one and with two images, such as "giflib3_2.gif".
const std::vector<CorpusFile>& CorpusList()
{
    static const std::vector<CorpusFile> list = [] {
        std::vector<CorpusFile> l = {
            {"bits1.gif", 1},        {"bits2.gif", 1},        {"bits3.gif", 1},        {"bits4.gif", 1},
            {"bits5.gif", 1},        {"bits6.gif", 1},        {"bits7.gif", 1},        {"bits8.gif", 1},
            {"interlaced16.gif", 1}, {"interlaced17.gif", 1}, {"interlaced23.gif", 1}, {"interlaced40.gif", 1},
            {"interlaced99.gif", 1}, {"transparent.gif", 1},  {"noise.gif", 1},        {"smooth.gif", 1},
            {"photo.gif", 1},        {"disposals.gif", 0},    {"local_tables.gif", 5}, {"transparent_anim.gif", 1},
        };
        for (int bits = 1; bits <= 8; ++bits)
            for (int frames : {1, 2})
                l.push_back({"giflib" + std::to_string(bits) + "_" + std::to_string(frames) + ".gif", 1});
        return l;
    }();
    return list;
}

// Checks that the build made the Pillow files listed, and writes giflib's (once per process).
void MakeCorpus()
{
    // list.txt holds one "name loop" line per Pillow file. It must match the non-giflib entries of
    // CorpusList in the same order and with the same loop counts.
    QFile list(QDir(QStringLiteral(TESSEL_GIF_CORPUS)).filePath(QStringLiteral("list.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << list.fileName().toStdString() << ": the build makes it";
    std::vector<std::string> made;
    for (const QByteArray& line : list.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            made.push_back(line.trimmed().toStdString());
    std::vector<std::string> listed;
    for (const CorpusFile& f : CorpusList())
        if (!GifCorpus::IsGiflibFile(f.name))
            listed.push_back(f.name + " " + std::to_string(f.loop));
    // An EXPECT rather than an ASSERT, so a mismatched list still lets the giflib files be written
    // below.
    EXPECT_EQ(made, listed);
    for (int bits = 1; bits <= 8; ++bits)
        for (int frames : {1, 2}) {
            // These names must be built exactly as in CorpusList, or Path would point at files
            // never written.
            const std::string name = "giflib" + std::to_string(bits) + "_" + std::to_string(frames) + ".gif";
            WriteGiflibFile(GifCorpus::Path(name), bits, 97, 61, frames);
        }
}

const std::vector<CorpusFile>& Corpus()
{
    // The comma expression runs MakeCorpus once per process, on the first call. Later calls,
    // including those after a failed MakeCorpus, only return the list.
    static const bool made = (MakeCorpus(), true);
    (void)made;
    return CorpusList();
}

TEST_P(GifCorpus, MatchesGiflib)
{
    // Called for its side effect, so the giflib files exist before Path is read. The instantiation
    // uses CorpusList, so registering the tests writes nothing.
    Corpus();
    const std::string path = Path(GetParam().name);
    const RefGif ref = GiflibDecode(path);
    ASSERT_TRUE(ref.ok) << "giflib could not read " << path;
    ASSERT_FALSE(ref.frames.empty());

    // The designer's entry: the first image.
    MessageRecorder rec;
    PackedBitmapPtr first = LoadGifImage(path.c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), ref.frames[0].width);
    EXPECT_EQ(first->Height(), ref.frames[0].height);
    EXPECT_TRUE(std::equal(first->Bits(), first->Bits() + first->PixelCount(), ref.frames[0].pixels.begin(),
                           ref.frames[0].pixels.end()));
    // No message may be recorded while the first image loads, even for an animated file.
    EXPECT_TRUE(rec.messages.empty());

    // The library: the whole animation.
    GifAnimation* a = GIFLoadAnimation(path.c_str());
    ASSERT_NE(a, nullptr);
    // The guard frees every frame's bitmap and then the animation block, even when a later ASSERT
    // returns early.
    std::unique_ptr<GifAnimation, void (*)(GifAnimation*)> guard(a, [](GifAnimation* p) {
        for (std::uint32_t i = 0; i < p->frameCount; ++i)
            GIFFree(GifAnimationFrameAt(p, i)->bitmap);
        GIFFree(p);
    });
    EXPECT_EQ(int(a->width), ref.width);
    EXPECT_EQ(int(a->height), ref.height);
    EXPECT_EQ(a->loopCount, GetParam().loop);
    EXPECT_EQ(a->background, ref.background);
    // An ASSERT, so the loop below never indexes past ref.frames.
    ASSERT_EQ(a->frameCount, ref.frames.size());
    for (std::uint32_t i = 0; i < a->frameCount; ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        const GifAnimationFrame* f = GifAnimationFrameAt(a, i);
        const RefFrame& r = ref.frames[i];
        EXPECT_EQ(int(f->left), r.left);
        EXPECT_EQ(int(f->top), r.top);
        EXPECT_EQ(int(f->delay), r.delay);
        EXPECT_EQ(int(f->disposal), r.disposal);
        ASSERT_NE(f->bitmap, nullptr);
        ASSERT_EQ(f->bitmap->width, r.width);
        ASSERT_EQ(f->bitmap->height, r.height);
        const std::uint32_t* px = GifBitmapPixels(f->bitmap);
        std::size_t differ = 0;
        // Differing pixels are counted rather than stopping at the first, so the failure shows how
        // many of the total differ.
        for (std::size_t k = 0; k < r.pixels.size(); ++k)
            differ += px[k] != r.pixels[k];
        EXPECT_EQ(differ, 0u) << "of " << r.pixels.size() << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, GifCorpus, ::testing::ValuesIn(CorpusList()),
                         [](const ::testing::TestParamInfo<CorpusFile>& i) {
                             // Drops the four characters of ".gif", so "bits1.gif" becomes the
                             // test name "bits1".
                             std::string n = i.param.name.substr(0, i.param.name.size() - 4);
                             return n;
                         });

// The corpus really has what it is meant to cover.
TEST(GifCorpusCoverage, HasInterlacedTransparentLocalTablesAndDisposals)
{
    bool interlaced = false, transparent = false, local = false;
    std::set<int> disposals;
    for (const CorpusFile& f : Corpus()) {
        const std::string path = GifCorpus::Path(f.name);
        int error = 0;
        GifFileType* g = DGifOpenFileName(path.c_str(), &error);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(DGifSlurp(g), GIF_OK);
        for (int i = 0; i < g->ImageCount; ++i) {
            interlaced |= g->SavedImages[i].ImageDesc.Interlace;
            local |= g->SavedImages[i].ImageDesc.ColorMap != nullptr;
            GraphicsControlBlock gcb;
            // Only images preceded by a graphics control extension add a transparency or a
            // disposal mode. Images without one add nothing.
            if (DGifSavedExtensionToGCB(g, i, &gcb) == GIF_OK) {
                transparent |= gcb.TransparentColor != NO_TRANSPARENT_COLOR;
                disposals.insert(gcb.DisposalMode);
            }
        }
        DGifCloseFile(g, &error);
    }
    EXPECT_TRUE(interlaced);
    EXPECT_TRUE(transparent);
    EXPECT_TRUE(local);
    // The giflib files give only disposals 1 and 2, so 0 and 3 have to come from the Pillow files.
    EXPECT_EQ(disposals, (std::set<int>{0, 1, 2, 3}));
}

} // namespace
