/*
 * Exercises PNG reading and writing, and the pixel blocks that bitmaps draw from. Round trips go
 * through SavePNG and LoadPNG, or through their in-memory forms, and Python with Pillow both reads
 * our files and writes reference files of every colour type. Every comparison flattens a bitmap
 * into top-down 0xTTRRGGBB values with TopDown and checks it against a vector of the same form,
 * built either from another bitmap or from an RGBA dump by ReadRgbaDump. The last two tests cover
 * the pool of spare pixel blocks: freed blocks are kept up to a byte bound and handed out again,
 * cleared only when asked.
 */
#include "framework/core/CFile.h"
#include "framework/core/Png.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Joins a name, taken as UTF-8, onto the temporary folder and returns it as std::string so that
// its c_str() can be passed to the C-style PNG calls.
std::string Path(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

// A bitmap of pseudo-random pixels, transparency included, with a few fully
// transparent pixels whose colour must survive.
PackedBitmapPtr RandomBitmap(int w, int h, unsigned seed, bool withTransparency)
{
    // The sides used by these tests are small and positive, so Create is expected to succeed and
    // its result is used without a check.
    PackedBitmapPtr b = CPackedBitmap::Create(w, h);
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < b->PixelCount(); ++i) {
        // The random value keeps only the colour bytes, so the transparency byte starts at zero
        // and the pixel is opaque.
        std::uint32_t p = rng() & 0x00FFFFFFu;
        // Pixels 0, 7, 14 and so on get transparency 255 and are fully invisible, while the rest
        // get a random transparency. For the 17x5 case that makes 13 of the 85 pixels, whose
        // colour must still come back unchanged.
        if (withTransparency)
            p |= (i % 7 == 0 ? 255u : (rng() & 0xFFu)) << 24;
        b->Bits()[i] = p;
    }
    return b;
}

// Pixels of an RGBA dump (top-down rows) as 0xTTRRGGBB.
std::vector<std::uint32_t> ReadRgbaDump(const QString& path)
{
    QFile f(path);
    std::vector<std::uint32_t> out;
    // An unreadable dump gives an empty vector, so the comparison that follows fails instead of
    // the test crashing.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray b = f.readAll();
    // Only whole four-byte groups are read, so a trailing partial pixel is ignored.
    for (qsizetype i = 0; i + 3 < b.size(); i += 4) {
        const auto r = std::uint8_t(b[i]), g = std::uint8_t(b[i + 1]), bl = std::uint8_t(b[i + 2]),
                   a = std::uint8_t(b[i + 3]);
        // Alpha is turned into transparency as 255 - a, so an opaque alpha of 255 becomes T = 0
        // and alpha 0 becomes T = 255, the same complement that the Colors test checks.
        out.push_back((std::uint32_t(255 - a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | bl);
    }
    return out;
}

// At(x, y) counts y from the top even though the block stores its top row last, so walking y
// upward gives rows in the same order as Pillow's tobytes.
std::vector<std::uint32_t> TopDown(const CPackedBitmap& b)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            out.push_back(b.At(x, y));
    return out;
}

} // namespace

TEST(Png, RoundTripKeepsEveryPixelAndTransparency)
{
    QTemporaryDir dir;
    struct Case {
        int w, h;
        bool transparency;
    } cases[] = {{1, 1, false}, {17, 5, true}, {64, 33, false}, {3, 200, true}};
    unsigned seed = 1;
    for (const Case& c : cases) {
        PackedBitmapPtr src = RandomBitmap(c.w, c.h, seed++, c.transparency);
        const std::string path = Path(dir, "round.png");
        ASSERT_EQ(SavePNG(path.c_str(), *src), 1);
        PackedBitmapPtr back = LoadPNG(path.c_str());
        ASSERT_TRUE(back) << c.w << "x" << c.h;
        EXPECT_EQ(back->Width(), c.w);
        EXPECT_EQ(back->Height(), c.h);
        EXPECT_NE(back->Header().biClrImportant, 0u);
        // The full comparison includes fully transparent pixels, so a loader that drops or
        // premultiplies their colour fails here.
        EXPECT_EQ(TopDown(*back), TopDown(*src)) << c.w << "x" << c.h;
    }
}

TEST(Png, PillowReadsWhatWeWrite)
{
    QTemporaryDir dir;
    PackedBitmapPtr src = RandomBitmap(23, 11, 42, true);
    const std::string png = Path(dir, "ours.png"), dump = Path(dir, "ours.rgba");
    ASSERT_EQ(SavePNG(png.c_str(), *src), 1);
    // The script loads our file, writes its RGBA bytes to the dump and prints the size. trimmed()
    // below removes the newline that print adds.
    auto r = testsupport::RunPython(
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]); im.load()\n"
        "open(sys.argv[2], 'wb').write(im.convert('RGBA').tobytes())\nprint(im.size[0], im.size[1])\n",
        {QString::fromStdString(png), QString::fromStdString(dump)});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out.trimmed(), QByteArray("23 11"));
    EXPECT_EQ(ReadRgbaDump(QString::fromStdString(dump)), TopDown(*src));
}

// PNG files of every colour type and bit depth, written by Pillow where it can and by a
// minimal encoder in Python for the 16-bit colour types; each with the pixels expected.
static const char* kPngCases = R"PY(
import sys, os, random, struct, zlib
from PIL import Image
out = sys.argv[1]
random.seed(7)
W, H = 13, 7
cases = []
def dump(name, rgba):
    open(os.path.join(out, name + '.rgba'), 'wb').write(bytes(rgba))
    cases.append(name)
def pillow(name, im):
    im.save(os.path.join(out, name + '.png'))
    back = Image.open(os.path.join(out, name + '.png'))
    dump(name, back.convert('RGBA').tobytes())
rgb = Image.new('RGB', (W, H)); rgb.putdata([(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(W * H)])
rgba = Image.new('RGBA', (W, H)); rgba.putdata([(random.randrange(256), random.randrange(256), random.randrange(256), random.choice([0, 255, random.randrange(256)])) for _ in range(W * H)])
pillow('rgb8', rgb)
pillow('rgba8', rgba)
pillow('gray8', rgb.convert('L'))
pillow('gray1', rgb.convert('1'))
pillow('graya8', rgba.convert('LA'))
for bits in (1, 2, 4, 8):
    pal = rgb.quantize(colors=2 ** bits)
    pal.save(os.path.join(out, 'pal%d.png' % bits), bits=bits)
    dump('pal%d' % bits, Image.open(os.path.join(out, 'pal%d.png' % bits)).convert('RGBA').tobytes())
p = rgb.quantize(colors=16); p.info['transparency'] = 3
p.save(os.path.join(out, 'paltrns.png'), transparency=3)
dump('paltrns', Image.open(os.path.join(out, 'paltrns.png')).convert('RGBA').tobytes())
g = rgb.convert('L'); g.save(os.path.join(out, 'graytrns.png'), transparency=g.getpixel((0, 0)))
dump('graytrns', Image.open(os.path.join(out, 'graytrns.png')).convert('RGBA').tobytes())
rgb.save(os.path.join(out, 'rgbtrns.png'), transparency=rgb.getpixel((1, 1)))
dump('rgbtrns', Image.open(os.path.join(out, 'rgbtrns.png')).convert('RGBA').tobytes())
# 16-bit grey through Pillow; the expected pixels keep the high byte.
vals = [random.randrange(65536) for _ in range(W * H)]
g16 = Image.new('I;16', (W, H)); g16.putdata(vals); g16.save(os.path.join(out, 'gray16.png'))
assert list(Image.open(os.path.join(out, 'gray16.png')).getdata()) == vals
dump('gray16', [c for v in vals for c in (v >> 8, v >> 8, v >> 8, 255)])
# Low grey depths and 16-bit colour types Pillow does not write: a minimal encoder.
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
def encode(name, ctype, depth, samples, nch):
    raw = b''
    for y in range(H):
        row = samples[y * W * nch:(y + 1) * W * nch]
        if depth == 16:
            data = b''.join(struct.pack('>H', v) for v in row)
        else:
            bitsrow, acc, n = bytearray(), 0, 0
            for v in row:
                acc = (acc << depth) | v; n += depth
                if n == 8: bitsrow.append(acc); acc, n = 0, 0
            if n: bitsrow.append(acc << (8 - n))
            data = bytes(bitsrow) if depth < 8 else bytes(row)
        raw += b'\x00' + data
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, depth, ctype, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(os.path.join(out, name + '.png'), 'wb').write(png)
for depth in (2, 4):
    s = [random.randrange(2 ** depth) for _ in range(W * H)]
    encode('gray%d' % depth, 0, depth, s, 1)
    dump('gray%d' % depth, [c for v in s for c in (v * 255 // (2 ** depth - 1),) * 3 + (255,)])
for name, ctype, nch in (('rgb16', 2, 3), ('rgba16', 6, 4), ('graya16', 4, 2)):
    s = [random.randrange(65536) for _ in range(W * H * nch)]
    encode(name, ctype, 16, s, nch)
    px = []
    for i in range(W * H):
        v = [x >> 8 for x in s[i * nch:(i + 1) * nch]]
        if nch == 2: v = [v[0], v[0], v[0], v[1]]
        if nch == 3: v = v + [255]
        px += v
    dump(name, px)
open(os.path.join(out, 'cases.txt'), 'w').write('\n'.join(cases + ['gray2', 'gray4', 'rgb16', 'rgba16', 'graya16']))
)PY";

TEST(Png, ReadsEveryColourTypeAndDepth)
{
    QTemporaryDir dir;
    // The script writes one .png and one .rgba file per case, plus cases.txt naming each case on
    // its own line.
    auto r = testsupport::RunPython(kPngCases, {dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile list(dir.filePath("cases.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QList<QByteArray> names = list.readAll().split('\n');
    // The script lists 18 names: 13 written through Pillow and 5 by its own encoder.
    ASSERT_GE(names.size(), 17);
    for (const QByteArray& name : names) {
        // The .png and .rgba files share the case name as their stem.
        const std::string png = dir.filePath(QString::fromUtf8(name) + ".png").toStdString();
        PackedBitmapPtr b = LoadPNG(png.c_str());
        ASSERT_TRUE(b) << name.constData();
        EXPECT_EQ(b->Width(), 13) << name.constData();
        EXPECT_EQ(b->Height(), 7) << name.constData();
        EXPECT_EQ(TopDown(*b), ReadRgbaDump(dir.filePath(QString::fromUtf8(name) + ".rgba"))) << name.constData();
    }
}

TEST(Png, DamagedFilesGiveNoPicture)
{
    QTemporaryDir dir;
    PackedBitmapPtr src = RandomBitmap(40, 30, 3, true);
    std::vector<BYTE> good;
    // Saving to memory and loading the good bytes first makes sure that every failure below comes
    // from the damage, not from the encoder.
    ASSERT_TRUE(SavePNGData(*src, good));
    ASSERT_TRUE(LoadPNGData(good.data(), good.size()));

    // Cut at several places: inside the signature, the header, the data, before the end.
    for (std::size_t cut :
         {std::size_t(0), std::size_t(5), std::size_t(20), std::size_t(40), good.size() / 2, good.size() - 13})
        EXPECT_FALSE(LoadPNGData(good.data(), cut)) << "cut at " << cut;

    // Flipped bytes in the header and in the compressed data break their checksums.
    for (std::size_t at : {std::size_t(17), std::size_t(24), good.size() / 2}) {
        std::vector<BYTE> bad = good;
        // XOR with a nonzero mask always changes the byte.
        bad[at] ^= 0x5A;
        EXPECT_FALSE(LoadPNGData(bad.data(), bad.size())) << "flipped at " << at;
    }

    EXPECT_FALSE(LoadPNG(Path(dir, "missing.png").c_str()));
    // Both a missing file and a null path must give a null bitmap rather than fail some other way.
    EXPECT_FALSE(LoadPNG(nullptr));
}

TEST(Png, HugeDeclaredSizeIsRefused)
{
    // A valid header declaring 20000 x 10 pixels: beyond the side limit, so no picture.
    auto r = testsupport::RunPython(
        "import struct, zlib, sys\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)\n"
        "w, h = 20000, 10\n"
        "raw = b''.join(b'\\x00' + b'\\x00' * (w * 3) for _ in range(h))\n"
        "sys.stdout.buffer.write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The script writes the PNG bytes to standard output, and they are fed to the loader from
    // memory.
    EXPECT_FALSE(LoadPNGData(reinterpret_cast<const BYTE*>(r.out.constData()), std::size_t(r.out.size())));
}

TEST(Png, FailedSaveLeavesNoFileAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    PackedBitmapPtr src = RandomBitmap(5, 5, 9, false);
    // A folder that does not exist: nothing is written.
    const std::string nowhere = Path(dir, "no/such/folder/x.png");
    // SavePNG returns 1 on success and 0 on failure, as the assertions here rely on.
    EXPECT_EQ(SavePNG(nowhere.c_str(), *src), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(nowhere)));

    // A target that is a folder cannot be replaced: it stays a folder.
    const std::string folder = Path(dir, "sub");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    EXPECT_EQ(SavePNG(folder.c_str(), *src), 0);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());

    // After a good save the folder holds the picture and nothing else (no temporary left).
    const std::string target = Path(dir, "keep.png");
    ASSERT_EQ(SavePNG(target.c_str(), *src), 1);
    // Only files are listed, so the "sub" folder is left out, while a temporary file left behind
    // by either save would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.png"});
    // An empty path is refused as well.
    EXPECT_EQ(SavePNG("", *src), 0);
}

TEST(PixelBuffer, SmallAndMappedBlocksAreZeroedAndWritable)
{
    // Below and above the size from which blocks are mapped on their own.
    for (std::size_t count : {std::size_t(1), std::size_t(1000), std::size_t(1) << 20, (std::size_t(3) << 20) + 7}) {
        tessel::PixelBuffer b = tessel::AllocatePixels(count);
        ASSERT_TRUE(b) << count;
        EXPECT_EQ(b[0], 0u);
        EXPECT_EQ(b[count / 2], 0u);
        EXPECT_EQ(b[count - 1], 0u);
        b[count - 1] = 0xDEADBEEFu;
        EXPECT_EQ(b[count - 1], 0xDEADBEEFu);
    }
    // Half of the largest size_t as a pixel count cannot be expressed in bytes at 4 per pixel, so
    // the allocation must fail rather than wrap to a small block.
    EXPECT_FALSE(tessel::AllocatePixels(std::size_t(-1) / 2));
    // A bitmap of 12 megapixels, as a camera picture.
    PackedBitmapPtr big = CPackedBitmap::Create(4000, 3000);
    ASSERT_TRUE(big);
    // The top-right corner of a freshly created large bitmap reads zero.
    EXPECT_EQ(big->At(3999, 0), 0u);
    EXPECT_EQ(big->Header().biClrImportant, 0xFFFFFFFFu);
}

TEST(PixelBuffer, MappedBlocksGivenBackAreTakenAgainWarmClearedAndBounded)
{
    // Dropping every spare first starts the test from an empty pool, while other pixels may still
    // be in use, which is why inUse is measured rather than taken as zero.
    tessel::ReleaseSparePixels(true);
    ASSERT_EQ(tessel::SparePixelBytes(), 0u);
    const std::size_t inUse = tessel::PixelBytesInUse();
    constexpr std::uint32_t kMark = 0xA5C3E1F7u;
    auto marked = [&](std::size_t count) {
        // With false the block is not cleared, so it can still hold another block's old pixels.
        tessel::PixelBuffer b = tessel::AllocatePixels(count, false);
        EXPECT_TRUE(b);
        if (b)
            std::fill_n(b.get(), count, kMark);
        return b;
    };
    auto countOf = [](const tessel::PixelBuffer& b, std::size_t count, std::uint32_t value) {
        return std::size_t(std::count(b.get(), b.get() + count, value));
    };
    // A page-sized shape's working block, the same again a little smaller, and one of
    // twice the size that a block of half of it must not take.
    constexpr std::size_t kCount = std::size_t(1800) * 1400;
    for (const std::size_t again : {kCount, kCount - 4096}) {
        {
            tessel::PixelBuffer b = marked(kCount);
        }
        EXPECT_EQ(tessel::PixelBytesInUse(), inUse) << "a kept block is no pixels in use";
        EXPECT_GE(tessel::SparePixelBytes(), kCount * 4);
        {
            // not cleared: the earlier pixels are still there, the pages were kept
            tessel::PixelBuffer b = tessel::AllocatePixels(again, false);
            ASSERT_TRUE(b);
            EXPECT_EQ(countOf(b, again, kMark), again) << again;
            EXPECT_EQ(tessel::SparePixelBytes(), 0u);
            // Only the pixels asked for count as in use: for the second pass that is (kCount -
            // 4096) * 4 bytes on top of the baseline.
            EXPECT_EQ(tessel::PixelBytesInUse(), inUse + again * 4) << "the pixels asked for are in use";
        }
        {
            // asked cleared: every pixel zero
            tessel::PixelBuffer b = tessel::AllocatePixels(again);
            ASSERT_TRUE(b);
            EXPECT_EQ(countOf(b, again, 0u), again) << again;
            // Marking the cleared block again means the spare it becomes holds marked pixels once
            // more.
            std::fill_n(b.get(), again, kMark);
        }
    }
    // Emptying the pool leaves the block of four times the size, freed next, as the only spare.
    tessel::ReleaseSparePixels(true);
    {
        tessel::PixelBuffer big = marked(4 * kCount);
    }
    {
        tessel::PixelBuffer small = tessel::AllocatePixels(kCount, false);
        ASSERT_TRUE(small);
        // Finding none of the mark proves that the smaller request got a fresh block instead of
        // the big spare.
        EXPECT_EQ(countOf(small, kCount, kMark), 0u) << "a block four times the size was taken";
    }
    // Never more than the bound: blocks given back together, and one past the bound alone.
    {
        std::vector<tessel::PixelBuffer> many;
        // Eight blocks of about 10 MB each, all of different sizes, are freed together when the
        // vector goes out of scope.
        for (int i = 0; i < 8; ++i)
            many.push_back(marked(kCount + std::size_t(i) * 1024));
    }
    EXPECT_LE(tessel::SparePixelBytes(), tessel::kSparePixelBytes);
    EXPECT_GT(tessel::SparePixelBytes(), 0u);
    tessel::ReleaseSparePixels(true);
    {
        // kSparePixelBytes / 4 + 1 pixels take at least kSparePixelBytes + 1 bytes, just past the
        // bound, so the freed block must not be kept.
        tessel::PixelBuffer huge = marked(tessel::kSparePixelBytes / 4 + 1);
    }
    EXPECT_EQ(tessel::SparePixelBytes(), 0u) << "a block past the bound was kept";
    // What the idle window gives back: nothing used a moment ago; all of it when asked.
    {
        tessel::PixelBuffer b = marked(kCount);
    }
    // Without true, the block freed a moment ago survives. With true, every spare goes and pixels
    // in use return to the baseline.
    tessel::ReleaseSparePixels();
    EXPECT_GT(tessel::SparePixelBytes(), 0u);
    tessel::ReleaseSparePixels(true);
    EXPECT_EQ(tessel::SparePixelBytes(), 0u);
    EXPECT_EQ(tessel::PixelBytesInUse(), inUse);
}
