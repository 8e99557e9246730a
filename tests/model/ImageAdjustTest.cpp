// The Image menu's pixel operations on small pictures, without a window.
#include "PictureTestSupport.h"

#include "model/ImageAdjust.h"
#include "model/ItemFactory.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SymbolItem.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <array>
#include <memory>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace image_adjust_test {

namespace {

using Pixels = std::vector<std::uint32_t>;

// Rows from the top, each pixel 0xTTRRGGBB.
CDib Make(int w, int h, const Pixels& rows)
{
    // SetPixel is called only between BeginPixels and EndPixels; rows is read at y * w + x, so it
    // must hold at least w * h values, and in Six index 4 is the pixel at x 1, y 1 (M).
    CDib d;
    d.Create(w, h);
    d.BeginPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.SetPixel(x, y, rows[std::size_t(y * w + x)]);
    d.EndPixels();
    return d;
}

// Reads in the same row-major order that Make writes, so Read(Make(w, h, rows)) equals rows and an
// expected table can be written in Make's layout.
Pixels Read(const CDib& d)
{
    Pixels out;
    for (int y = 0; y < d.GetHeight(); ++y)
        for (int x = 0; x < d.GetWidth(); ++x)
            out.push_back(d.GetPixelChecked(x, y));
    return out;
}

// A 3 x 2 picture of six colours; B is half transparent.
constexpr std::uint32_t R = 0x00FF0000, G = 0x0000FF00, B = 0x800000FF, C = 0x0000FFFF, M = 0x00FF00FF, Y = 0x00FFFF00;
// The six colours all differ, so any pixel moved to the wrong place shows, and B's transparency
// byte 0x80 checks that transparency travels with its pixel.
CDib Six() { return Make(3, 2, {R, G, B, C, M, Y}); }

// One pixel of the byte values at offsets 0, 1, 2 (blue, green, red) and transparency t.
std::uint32_t Bytes(int b0, int b1, int b2, int t = 0)
{
    // For example, Bytes(10, 100, 200, 7) gives 0x07C8640A: offset 2 lands in the 0xRR position
    // and t in the top byte, the same layout as the constants above.
    return std::uint32_t(t) << 24 | std::uint32_t(b2) << 16 | std::uint32_t(b1) << 8 | std::uint32_t(b0);
}

// width and height are the size after the turn, and expected lists the new pixels in Read's order.
struct TurnCase {
    PictureTurn turn;
    int width, height;
    Pixels expected;
};

TEST(ImageAdjust, EachTurnMovesWholePixels)
{
    // For Rotate90CW the new first row is the old left column read bottom to top, C then R; the
    // flips keep the 3 x 2 size and only reverse rows or columns.
    const TurnCase cases[] = {
        // old rows: R G B / C M Y
        {PictureTurn::Rotate90CW, 2, 3, {C, R, M, G, Y, B}},   {PictureTurn::Rotate90CCW, 2, 3, {B, Y, G, M, R, C}},
        {PictureTurn::Rotate180, 3, 2, {Y, M, C, B, G, R}},    {PictureTurn::FlipHorizontal, 3, 2, {B, G, R, Y, M, C}},
        {PictureTurn::FlipVertical, 3, 2, {C, M, Y, R, G, B}},
    };
    // Each case turns a fresh picture, because TurnPicture changes d in place; the turn's number
    // labels any failure.
    for (const TurnCase& c : cases) {
        CDib d = Six();
        TurnPicture(d, c.turn);
        EXPECT_EQ(d.GetWidth(), c.width) << int(c.turn);
        EXPECT_EQ(d.GetHeight(), c.height) << int(c.turn);
        EXPECT_EQ(Read(d), c.expected) << int(c.turn);
    }
}

TEST(ImageAdjust, TurnsUndoEachOther)
{
    const Pixels original = Read(Six());
    CDib four = Six();
    for (int i = 0; i < 4; ++i)
        TurnPicture(four, PictureTurn::Rotate90CW);
    EXPECT_EQ(Read(four), original);

    CDib back = Six();
    TurnPicture(back, PictureTurn::Rotate90CW);
    // Makes sure one turn really changes the pixels, so the turn back is not passing on an
    // untouched picture.
    ASSERT_NE(Read(back), original);
    TurnPicture(back, PictureTurn::Rotate90CCW);
    EXPECT_EQ(Read(back), original);

    // Both flips and the half turn are their own inverses.
    for (PictureTurn mirror : {PictureTurn::FlipHorizontal, PictureTurn::FlipVertical, PictureTurn::Rotate180}) {
        CDib twice = Six();
        TurnPicture(twice, mirror);
        TurnPicture(twice, mirror);
        EXPECT_EQ(Read(twice), original) << int(mirror);
    }
}

TEST(ImageAdjust, InvertKeepsTransparencyAsPngAlpha)
{
    // Inverting makes each colour byte 255 minus itself and keeps the transparency byte: 0x10,
    // 0x20, 0x30 become 0xEF, 0xDF, 0xCF, and 0x80 stays.
    CDib d = Make(2, 1, {0x80FF0000, 0x00102030});
    InvertPixels(d);
    EXPECT_EQ(Read(d), (Pixels{0x8000FFFF, 0x00EFDFCF}));

    QTemporaryDir dir;
    const QString path = dir.filePath("inverted.png");
    // The picture is packed and saved as PNG, then read back by Pillow as 0xRRGGBBAA, where
    // transparency 0 becomes alpha 0xFF.
    PackedBitmapPtr packed = d.CopyToGlobal();
    ASSERT_TRUE(packed);
    ASSERT_TRUE(SavePNG(path.toUtf8().constData(), *packed));
    const picturetest::PillowView v = picturetest::ReadWithPillow(path, {{0, 0}, {1, 0}});
    ASSERT_TRUE(v.ok);
    ASSERT_EQ(v.rgba.size(), 2u);
    EXPECT_EQ(v.rgba[0], 0x00FFFF7Fu); // cyan, alpha 255 - 0x80
    EXPECT_EQ(v.rgba[1], 0xEFDFCFFFu);

    InvertPixels(d);
    EXPECT_EQ(Read(d), (Pixels{0x80FF0000, 0x00102030}));
}

struct ToneCase {
    int brightness, contrast, midtones;
    std::array<int, 5> in, out;
};

TEST(ImageAdjust, ToneTable)
{
    // Contrast turns about the middle: at 100 it sends 64 to 0 and 192 to 255 but keeps 128, and
    // at -50 it draws 0 and 255 in to 64 and 192. Brightness shifts and clamps: at 100 both 155
    // and 156 reach 255, and at -100 the value 100 falls to 0.
    const ToneCase cases[] = {
        {0, 0, 0, {0, 64, 100, 192, 255}, {0, 64, 100, 192, 255}},
        {0, 100, 0, {64, 100, 192, 128, 0}, {0, 72, 255, 128, 0}},
        {100, 0, 0, {0, 64, 155, 156, 255}, {100, 164, 255, 255, 255}},
        {-100, 0, 0, {0, 64, 100, 192, 255}, {0, 0, 0, 92, 155}},
        {0, -50, 0, {0, 64, 127, 200, 255}, {64, 96, 127, 164, 192}},
        {0, 0, 100, {64, 0, 255, 16, 128}, {127, 0, 255, 63, 180}},
        {0, 0, -100, {64, 0, 254, 255, 200}, {0, 0, 0, 255, 0}},
    };
    for (const ToneCase& c : cases) {
        // each value once in every colour byte, with a transparency byte that must stay
        Pixels in;
        // Each level goes into all three colour bytes with transparency 0x40, which must come out
        // unchanged.
        for (int v : c.in)
            in.push_back(Bytes(v, v, v, 0x40));
        CDib d = Make(5, 1, in);
        const int values[3] = {c.brightness, c.contrast, c.midtones};
        ApplyBrightnessContrast(d, values);
        Pixels expected;
        for (int v : c.out)
            expected.push_back(Bytes(v, v, v, 0x40));
        EXPECT_EQ(Read(d), expected) << c.brightness << " " << c.contrast << " " << c.midtones;
    }
}

TEST(ImageAdjust, GammaOfTwoIsTheSquareRoot)
{
    CDib d = Make(3, 1, {Bytes(64, 1, 255), Bytes(100, 200, 0), Bytes(4, 9, 16)});
    // For example, 4 gives sqrt(4 * 255) = 31.9, kept as 31; 0 and 255 stay where they are.
    ApplyGamma(d, 2.0);
    // trunc(sqrt(v / 255) * 255)
    EXPECT_EQ(Read(d), (Pixels{Bytes(127, 15, 255), Bytes(159, 225, 0), Bytes(31, 47, 63)}));
}

TEST(ImageAdjust, SaturationTable)
{
    struct Case {
        int s;
        std::uint32_t in, out;
    } cases[] = {
        {0, Bytes(10, 100, 200, 7), Bytes(10, 100, 200, 7)},
        // grey (10 + 100 + 200) / 3 = 103.33, truncated
        {-100, Bytes(10, 100, 200, 7), Bytes(103, 103, 103, 7)},
        // 10 - 46.7 -> 0; 100 - 1.7 = 98.3; 200 + 48.3 = 248.3
        {50, Bytes(10, 100, 200), Bytes(0, 98, 248)},
        {100, Bytes(10, 100, 200), Bytes(0, 96, 255)},
        {-50, Bytes(10, 100, 200), Bytes(56, 101, 151)},
    };
    // The s = 100 row shows both ends clamped, to 0 below and to 255 above; the transparency 7
    // survives at 0 and at -100.
    for (const Case& c : cases) {
        CDib d = Make(1, 1, {c.in});
        ApplySaturation(d, c.s);
        EXPECT_EQ(Read(d)[0], c.out) << c.s;
    }
}

TEST(ImageAdjust, HueTable)
{
    struct Case {
        int shift;
        std::uint32_t in, out;
    } cases[] = {
        // offset 0 largest, offset 2 smallest: h = g' = 20; value 78 %, saturation 75 %
        {0, Bytes(200, 100, 50, 0x33), Bytes(198, 99, 49, 0x33)},
        {120, Bytes(200, 100, 50), Bytes(49, 198, 99)},
        {-30, Bytes(200, 100, 50), Bytes(198, 49, 74)},
        // grey stays grey at whole-percent value: 128 -> 50 % -> 127
        {0, Bytes(128, 128, 128), Bytes(127, 127, 127)},
        {90, Bytes(128, 128, 128), Bytes(127, 127, 127)},
        {0, Bytes(0, 0, 0), Bytes(0, 0, 0)},
        {0, Bytes(255, 255, 255), Bytes(255, 255, 255)},
    };
    // A shift of 0 is not the identity, since 200, 100, 50 come back one lower each; 120 moves the
    // largest value from offset 0 to offset 1, and -30 raises offset 2 from 49 to 74.
    for (const Case& c : cases) {
        CDib d = Make(1, 1, {c.in});
        ApplyHue(d, c.shift);
        EXPECT_EQ(Read(d)[0], c.out) << std::hex << c.in << " by " << std::dec << c.shift;
    }
}

// The key is a COLORREF with red in its low byte, while pixels keep red in bits 16 to 23, so key
// 0x0000FF matches the pixel 0x00FF0000. Threshold 0 takes only exact matches, 1 also takes
// 0xFEFFFF, and 15 also takes 0xF0F0F0; matched pixels get transparency 0xFF and keep their
// colour.
TEST(ImageAdjust, MakeTransparentTable)
{
    // 0x00BBGGRR: white, and a reddish key
    struct Case {
        COLORREF colour;
        int threshold;
        Pixels out;
    } cases[] = {
        {0xFFFFFF, 0, {0xFFFFFFFF, 0x00FEFFFF, 0x00FF0000, 0xFF123456, 0x00F0F0F0}},
        {0xFFFFFF, 1, {0xFFFFFFFF, 0xFFFEFFFF, 0x00FF0000, 0xFF123456, 0x00F0F0F0}},
        {0xFFFFFF, 15, {0xFFFFFFFF, 0xFFFEFFFF, 0x00FF0000, 0xFF123456, 0xFFF0F0F0}},
        {0x0000FF, 0, {0x00FFFFFF, 0x00FEFFFF, 0xFFFF0000, 0xFF123456, 0x00F0F0F0}},
    };
    for (const Case& c : cases) {
        // Every case starts from the same five pixels, because the call changes d in place.
        CDib d = Make(5, 1, {0x00FFFFFF, 0x00FEFFFF, 0x00FF0000, 0xFF123456, 0x00F0F0F0});
        ApplyMakeTransparent(d, c.colour, c.threshold);
        EXPECT_EQ(Read(d), c.out) << std::hex << c.colour << " " << c.threshold;
    }
}

TEST(ImageAdjust, InvalidPictureIsLeftAlone)
{
    // A default CDib is not valid; every operation must return without creating it or failing.
    CDib empty;
    const int values[3] = {50, 50, 50};
    ApplyBrightnessContrast(empty, values);
    ApplyGamma(empty, 2.0);
    ApplySaturation(empty, 50);
    ApplyHue(empty, 30);
    ApplyMakeTransparent(empty, 0xFFFFFF, 10);
    TurnPicture(empty, PictureTurn::Rotate90CW);
    InvertPixels(empty);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetWidth(), 0);
}

TEST(ImageAdjust, InvertItemColorsKeepsTheUnsetMark)
{
    // Each colour field becomes 255 minus each of its low three bytes while its top byte is kept,
    // so the 0xFF on m_crOverShift and the 0x01 on the caption's value survive; m_nFileNameWord is
    // inverted the same way.
    std::unique_ptr<CItem> made(CreateItem(ITEM_SHAPE));
    auto* shape = dynamic_cast<CShapeItem*>(made.get());
    ASSERT_TRUE(shape);
    shape->m_crText = 0x0000FF;
    shape->m_crFrame = 0x102030;
    shape->m_crSecond = 0xFFFFFF;
    shape->m_crOverShift = 0xFF808080; // unset
    shape->m_crGradient = 0x00FF00;
    shape->m_nFileNameWord = 0x00ABCDEF;
    shape->m_caption.m_crFill2 = 0x000000;
    shape->m_caption.m_crOverShift = 0x01020304;
    ASSERT_TRUE(InvertItemColors(*shape));
    EXPECT_EQ(shape->m_crText, 0xFFFF00u);
    EXPECT_EQ(shape->m_crFrame, 0xEFDFCFu);
    EXPECT_EQ(shape->m_crSecond, 0x000000u);
    EXPECT_EQ(shape->m_crOverShift, 0xFF7F7F7Fu);
    EXPECT_EQ(shape->m_crGradient, 0xFF00FFu);
    EXPECT_EQ(shape->m_nFileNameWord, 0x00543210);
    EXPECT_EQ(shape->m_caption.m_crFill2, 0xFFFFFFu);
    EXPECT_EQ(shape->m_caption.m_crOverShift, 0x01FDFCFBu);

    // On an image button the background and the hairline colour are inverted, white to 0 and
    // 0xC0C0C0 to 0x3F3F3F.
    std::unique_ptr<CItem> button(CreateItem(ITEM_IMAGE_BUTTON));
    auto* b = dynamic_cast<CImageButtonItem*>(button.get());
    ASSERT_TRUE(b);
    b->m_crBackground = 0x00FFFFFF;
    b->m_crHairline = 0x00C0C0C0;
    ASSERT_TRUE(InvertItemColors(*b));
    EXPECT_EQ(b->m_crBackground, 0u);
    EXPECT_EQ(b->m_crHairline, 0x3F3F3Fu);

    std::unique_ptr<CItem> symbol(CreateItem(ITEM_SYMBOL));
    auto* s = dynamic_cast<CSymbolItem*>(symbol.get());
    ASSERT_TRUE(s);
    s->m_crFill2 = 0x00FFFF;
    s->m_crLine2 = 0x808080;
    ASSERT_TRUE(InvertItemColors(*s));
    EXPECT_EQ(s->m_crFill2, 0xFF0000u);
    EXPECT_EQ(s->m_crLine2, 0x7F7F7Fu);
    // Inverting a second time restores the first colour.
    ASSERT_TRUE(InvertItemColors(*s));
    EXPECT_EQ(s->m_crFill2, 0x00FFFFu);

    std::unique_ptr<CItem> image(CreateItem(ITEM_IMAGE));
    EXPECT_FALSE(InvertItemColors(*dynamic_cast<CImageItemBase*>(image.get())));
}

} // namespace

} // namespace image_adjust_test
