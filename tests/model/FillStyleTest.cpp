/*
 * Tests CFillStyle, an item's background fill: its defaults and IsSet, CopySettings, the CSS that
 * WriteCss emits for each kind, and Render building a colour tile or gradient in m_bitmap along
 * with its file name. It also covers the archive layout and version gates of Serialize and
 * SerializeExtension, exporting through MakeImageFileName into a CPublishContext, and Paint onto a
 * device context. The tests call Render before reading m_bitmap or painting a colour or gradient,
 * and loading an archive renders again. Paint output is checked pixel by pixel against a reference
 * that draws each picture copy separately, and a counting paint device bounds how many draws a
 * tiled fill makes.
 */
#include "framework/core/CArchive.h"
#include "framework/core/DcTestSupport.h"
#include "framework/core/Png.h"
#include "model/FillStyle.h"
#include "model/Folder.h"
#include "model/Picture.h"
#include "model/PublishContext.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>

#include <cmath>
#include <functional>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace fill_style_test {

namespace {

// Stores the fill and returns the bytes.
std::vector<BYTE> Store(CFillStyle& f, bool withExtension = false)
{
    // A memory file that grows as the archive writes into it.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Always stores as version 92. Load can then read the same bytes, or a prefix of them,
        // under an older version.
        f.Serialize(ar, 92);
        if (withExtension)
            f.SerializeExtension(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.Data(), file.Data() + file.GetLength());
}

// Reads under the given version. A stream shorter than that version needs makes the archive throw
// CArchiveException, as ArchiveGates checks.
void Load(CFillStyle& f, const std::vector<BYTE>& bytes, int version, bool withExtension = false)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    f.Serialize(ar, version);
    if (withExtension)
        f.SerializeExtension(ar);
}

// Reads one pixel of the rendered bitmap as 0xTTRRGGBB.
std::uint32_t Px(const CFillStyle& f, int x, int y) { return f.m_bitmap->GetPixelChecked(x, y); }

// 0xTTRRGGBB of a COLORREF with a given transparency.
std::uint32_t Pixel(COLORREF c, unsigned t) { return (tessel::ColorRefToPixel(c) & 0xFFFFFFu) | (t << 24); }

} // namespace

TEST(FillStyle, DefaultsAndIsSet)
{
    // An all-ones m_crColor counts as unset; clearing its top byte makes the fill set. The
    // gradient kind is set whatever the colour is.
    CFillStyle f;
    EXPECT_FALSE(f.IsSet());
    EXPECT_EQ(f.m_crColor, 0xFFFFFFFFu);
    EXPECT_EQ(f.m_nLength, 100);
    EXPECT_EQ(f.m_stops.Get(7).position, 87);
    EXPECT_EQ(f.m_stops.Get(3).position, 37);
    f.m_crColor &= 0x00FFFFFFu;
    EXPECT_TRUE(f.IsSet());
    CFillStyle g;
    g.m_nKind = CFillStyle::KindGradient;
    EXPECT_TRUE(g.IsSet());
}

TEST(FillStyle, CopySettingsCopiesItsFieldsOnly)
{
    CFillStyle a;
    a.m_nKind = 1;
    a.m_crStart = 1;
    a.m_crColor = 2;
    a.m_nDirection = 3;
    a.m_nLength = 4;
    a.m_nPosition = 5;
    a.m_nRepeat = 3;
    a.m_nEndMode = 2;
    a.m_crSecond = 7;
    a.m_nTransparency = 6;
    CFillStyle b;
    // CopySettings carries kind, both colours, direction, length, position and repeat. End mode,
    // second colour and transparency keep their defaults of 0, 0xC0C0C0 and 0.
    b.CopySettings(a);
    EXPECT_EQ(b.m_nKind, 1);
    EXPECT_EQ(b.m_crStart, 1u);
    EXPECT_EQ(b.m_crColor, 2u);
    EXPECT_EQ(b.m_nDirection, 3);
    EXPECT_EQ(b.m_nLength, 4);
    EXPECT_EQ(b.m_nPosition, 5);
    EXPECT_EQ(b.m_nRepeat, 3);
    EXPECT_EQ(b.m_nEndMode, 0);
    EXPECT_EQ(b.m_crSecond, 0xC0C0C0u);
    EXPECT_EQ(b.m_nTransparency, 0);
}

TEST(FillStyle, CssPerKind)
{
    // A fill that points at this folder gets "../" in front of its file name in the url.
    CFolder docs;
    docs.m_strBaseName = "docs";
    struct Case {
        const char* name;
        std::function<void(CFillStyle&)> setup;
        const char* css;
    };
    // Colours are COLORREF values with red in the low byte, so 0x0080FF prints as #FF8000. In
    // "gradient left" and the later cases, m_crColor keeps its all-ones default, so no
    // background-color is written.
    const Case cases[] = {
        {"unset", [](CFillStyle&) {}, ""},
        {"colour", [](CFillStyle& f) { f.m_crColor = 0x0080FF; }, "background-color:#FF8000;"},
        {"colour with transparency",
         [](CFillStyle& f) {
             f.m_crColor = 0x0000FF;
             f.m_nTransparency = 5;
             // WriteCss uses the stored file name as it is; it does not render.
             f.m_strFileName = "100x100-255-5.png";
         },
         "background-image:url('100x100-255-5.png');background-repeat:repeat;"},
        {"tile from a folder",
         [&](CFillStyle& f) {
             f.m_crColor = 0;
             f.m_nTransparency = 2;
             f.m_strFileName = "t.png";
             f.m_pFolder = &docs;
         },
         "background-image:url('../t.png');background-repeat:repeat;"},
        {"gradient down",
         [](CFillStyle& f) {
             // Direction 0 tiles the strip across and anchors it at the top. Direction 1 tiles
             // down from the left, 2 anchors at the bottom and 3 at the right.
             f.m_nKind = 1;
             f.m_crColor = 0xFFFFFF;
             f.m_strFileName = "g.png";
         },
         "background-color:#FFFFFF;background-image:url('g.png');background-repeat:repeat-x;background-position:top center;"},
        {"gradient left",
         [](CFillStyle& f) {
             f.m_nKind = 1;
             f.m_nDirection = 1;
             f.m_strFileName = "g.png";
         },
         "background-image:url('g.png');background-repeat:repeat-y;background-position:center left;"},
        {"gradient up",
         [](CFillStyle& f) {
             f.m_nKind = 1;
             f.m_nDirection = 2;
             f.m_strFileName = "g.png";
         },
         "background-image:url('g.png');background-repeat:repeat-x;background-position:bottom center;"},
        {"gradient right",
         [](CFillStyle& f) {
             f.m_nKind = 1;
             f.m_nDirection = 3;
             f.m_strFileName = "g.png";
         },
         "background-image:url('g.png');background-repeat:repeat-y;background-position:center right;"},
        {"corner 7",
         [](CFillStyle& f) {
             f.m_nKind = 1;
             // A corner direction and the radial one (8) draw a single copy, at that corner or at
             // the centre.
             f.m_nDirection = 7;
             f.m_strFileName = "g.png";
         },
         "background-image:url('g.png');background-repeat:no-repeat;background-position:bottom right;"},
        {"radial",
         [](CFillStyle& f) {
             f.m_nKind = 1;
             f.m_nDirection = 8;
             f.m_strFileName = "g.png";
         },
         "background-image:url('g.png');background-repeat:no-repeat;background-position:center center;"},
        {"address",
         [](CFillStyle& f) {
             f.m_nKind = 3;
             // In an address, the space becomes %20. Position 4 writes top left and repeat 3
             // writes repeat, each with a space after the semicolon.
             f.m_strAddress = "http://x.org/a b.png";
             f.m_nPosition = 4;
             f.m_nRepeat = 3;
         },
         "background-image:url('http://x.org/a%20b.png');background-position:top left; background-repeat:repeat;"},
        {"address with quotes",
         [](CFillStyle& f) {
             f.m_nKind = 3;
             // The quote is written as the CSS escape \27 followed by a space, and the backslash
             // as %5C.
             f.m_strAddress = "http://x.org/it's\\.png";
             f.m_nPosition = 8;
         },
         "background-image:url('http://x.org/it\\27 s%5C.png');background-position:center center; background-repeat:no-repeat;"},
        {"empty address",
         [](CFillStyle& f) {
             f.m_nKind = 3;
             // With an empty address no image is written; only the fixed attachment remains.
             f.m_bFixed = 1;
         },
         "background-attachment:fixed;"},
        {"picture missing",
         [](CFillStyle& f) {
             f.m_nKind = 2;
             // A picture id without a picture pointer writes nothing.
             f.m_nPictureId = 5;
         },
         ""},
    };
    for (const Case& c : cases) {
        CFillStyle f;
        c.setup(f);
        CString css;
        f.WriteCss(css);
        EXPECT_EQ(css, c.css) << c.name;
    }
}

TEST(FillStyle, CssOfAPicture)
{
    // The name and the jpeg format give the file name my%20photo.jpg in the url.
    CPicture picture;
    picture.m_strName = "my photo";
    picture.m_nFormat = CPicture::FormatJpeg;
    struct Case {
        int position, repeat, x, y;
        const char* tail;
    } cases[] = {
        {9, 0, 10, 20, "background-position:10px 20px;background-repeat:no-repeat;"},
        {0, 2, 0, 0, "background-position:top center; background-repeat:repeat-x;"},
        {6, 1, 0, 0, "background-position:bottom left; background-repeat:repeat-y;"},
    };
    CFolder sub, top;
    // The fill's folder sits one level below another, so the url starts with "../../".
    sub.SetParentFolder(&top);
    for (const Case& c : cases) {
        CFillStyle f;
        // Position 9 writes the x and y offsets in px; the other positions use named places.
        // Repeat 0, 1 and 2 write no-repeat, repeat-y and repeat-x.
        f.m_nKind = 2;
        f.m_pPicture = &picture;
        f.m_nPosition = c.position;
        f.m_nRepeat = c.repeat;
        f.m_nX = c.x;
        f.m_nY = c.y;
        f.m_pFolder = &sub;
        CString css;
        f.WriteCss(css);
        EXPECT_EQ(css, CString("background-image:url('../../my%20photo.jpg');") + c.tail);
    }
}

TEST(FillStyle, RenderColourTile)
{
    CFillStyle f;
    // COLORREF 0x0000FF is pixel 0x00FF0000. Transparency 5 puts 5 x 255 / 10 = 127 in the top
    // byte of every pixel of the 100 x 100 tile.
    f.m_crColor = 0x0000FF; // red
    f.m_nTransparency = 5;
    // The flag is set first so the test can see Render clear it for a see-through tile.
    f.m_bitmap.Edit().SetOpaqueFlag(1);
    f.Render(false);
    ASSERT_EQ(f.m_bitmap->GetWidth(), 100);
    ASSERT_EQ(f.m_bitmap->GetHeight(), 100);
    EXPECT_EQ(Px(f, 0, 0), 0x00FF0000u | (std::uint32_t(5 * 255 / 10) << 24));
    EXPECT_EQ(Px(f, 99, 99), Px(f, 0, 0));
    EXPECT_EQ(f.m_bitmap->GetOpaqueFlag(), 0);
    EXPECT_EQ(f.GetRenderedFileName(), "100x100-255-5.png");

    f.m_nTransparency = 0; // a plain colour needs no tile
    f.Render(false);
    EXPECT_TRUE(f.m_bitmap->IsEmpty());
    // The picture kind renders nothing, so the bitmap stays empty.
    f.m_nKind = 2;
    f.Render(false);
    EXPECT_TRUE(f.m_bitmap->IsEmpty());
}

TEST(FillStyle, RenderLinearGradients)
{
    const COLORREF start = RGB(0, 0, 0), end = RGB(255, 200, 100);
    const std::uint32_t A = Pixel(start, 0), B = Pixel(end, 0);
    auto channel = [](std::uint32_t p, int s) { return int((p >> s) & 0xFF); };
    // The value at step i of n: (B x i) / n + (A x (n - i)) / n per channel.
    auto mix = [&](std::uint32_t a, std::uint32_t b, int i, int n) {
        std::uint32_t v = 0;
        for (int s = 0; s < 32; s += 8)
            v |= std::uint32_t((channel(b, s) * i) / n + (channel(a, s) * (n - i)) / n) << s;
        return v;
    };
    // Directions 0 and 2 make a 16 x 100 column and 1 and 3 a 100 x 16 row. Directions 2 and 3 run
    // from the end colour back to the start.
    struct Case {
        int direction, w, h;
        bool vertical, reversed;
    } cases[] = {
        {0, 16, 100, true, false}, {1, 100, 16, false, false}, {2, 16, 100, true, true}, {3, 100, 16, false, true}};
    for (const Case& c : cases) {
        CFillStyle f;
        f.m_nKind = 1;
        f.m_nDirection = c.direction;
        f.m_crStart = start;
        f.m_crColor = end;
        f.Render(true);
        ASSERT_EQ(f.m_bitmap->GetWidth(), c.w) << c.direction;
        ASSERT_EQ(f.m_bitmap->GetHeight(), c.h) << c.direction;
        for (int i : {0, 1, 50, 99}) {
            const std::uint32_t expect = c.reversed ? mix(B, A, i, 100) : mix(A, B, i, 100);
            // Samples column or row 7, inside the 16-pixel width of the strip.
            const int x = c.vertical ? 7 : i, y = c.vertical ? i : 7;
            EXPECT_EQ(Px(f, x, y), expect) << c.direction << " step " << i;
        }
    }
    // Start colour on top; the last row almost the end colour.
    CFillStyle v;
    v.m_nKind = 1;
    v.m_crStart = start;
    v.m_crColor = end;
    // Render(true) resets a non-zero upload state to 0 here.
    v.m_nUploadState = 2;
    v.Render(true);
    EXPECT_EQ(v.m_nUploadState, 0);
    EXPECT_EQ(Px(v, 0, 0), A);
    // Row 99 is step 99 of 100: RGB(252, 198, 99).
    EXPECT_EQ(Px(v, 0, 99), Pixel(RGB(255 * 99 / 100, 200 * 99 / 100, 100 * 99 / 100), 0));
    // The file name of this column begins with "v16x100-".
    EXPECT_EQ(v.GetRenderedFileName().Left(8), "v16x100-");
}

TEST(FillStyle, RenderEndModesAndTransparency)
{
    CFillStyle f;
    f.m_nKind = 1;
    // A length of 10 makes row 5 the midpoint of the gradient.
    f.m_nLength = 10;
    f.m_crStart = RGB(10, 20, 30);
    f.m_crColor = RGB(200, 200, 200);
    f.m_crSecond = RGB(0, 255, 0);
    f.m_nEndMode = 1; // to the second colour
    f.Render(false);
    // End mode 1 runs from the start colour to m_crSecond, and the 200 grey is not used. At 5 of
    // 10 the channels are 0 + 5, 127 + 10 and 0 + 15.
    EXPECT_EQ(Px(f, 0, 5), Pixel(RGB(0 + 10 / 2, 255 / 2 + 20 / 2, 0 + 30 / 2), 0));
    f.m_nEndMode = 2; // to full transparency
    f.Render(false);
    // End mode 2 runs to full transparency, so the top byte at the midpoint is 127.
    EXPECT_EQ(Px(f, 0, 5) >> 24, 255u / 2);
    // Transparency 5 makes the start half transparent: 255 - (255 x 5) / 10.
    f.m_nEndMode = 0;
    f.m_nTransparency = 5;
    f.Render(false);
    // With transparency 5 the start has 255 - 127 = 128 in the top byte.
    EXPECT_EQ(Px(f, 0, 0) >> 24, 255u - (255u * 5) / 10);
    EXPECT_EQ(f.m_bitmap->GetOpaqueFlag(), 0);
}

TEST(FillStyle, RenderCornersAndRadial)
{
    // Each corner bitmap is 80 wide, twice the length of 40. The start corner is top left for
    // direction 4, top right for 5, bottom left for 6 and bottom right for 7.
    const COLORREF start = RGB(255, 0, 0), end = RGB(0, 0, 255), fill = RGB(0, 255, 0);
    // Red at the start corner pixel: 255 x e / 80 with e = 80 (4), 79 (5, 6), 78 (7).
    struct Case {
        int direction;
        int startX, startY;
        int fillX, fillY;
        unsigned red;
    } cases[] = {{4, 0, 0, 79, 79, 255},
                 {5, 79, 0, 0, 79, 255 * 79 / 80},
                 {6, 0, 79, 79, 0, 255 * 79 / 80},
                 {7, 79, 79, 0, 0, 255 * 78 / 80}};
    for (const Case& c : cases) {
        CFillStyle f;
        f.m_nKind = 1;
        f.m_nDirection = c.direction;
        f.m_nLength = 40;
        f.m_crStart = start;
        f.m_crColor = fill;
        f.m_nEndMode = 1;
        f.m_crSecond = end;
        f.Render(false);
        ASSERT_EQ(f.m_bitmap->GetWidth(), 80);
        // At the start corner the start colour; the far corner keeps the fill.
        const std::uint32_t near = Px(f, c.startX, c.startY);
        EXPECT_EQ((near >> 16) & 0xFF, c.red) << c.direction;
        // A zero top byte at the start corner means fully opaque.
        EXPECT_EQ(near >> 24, 0u) << c.direction;
        EXPECT_EQ(Px(f, c.fillX, c.fillY), Pixel(fill, 0)) << c.direction;
    }
    CFillStyle r;
    r.m_nKind = 1;
    r.m_nDirection = 8;
    // A radial fill of length 80 gives an 80 x 80 bitmap with the start colour at (40, 40). Every
    // pixel 40 or more away keeps the fill, including (11, 11), which is about 41 away.
    r.m_nLength = 80;
    r.m_crStart = start;
    r.m_crColor = fill;
    r.Render(false);
    ASSERT_EQ(r.m_bitmap->GetWidth(), 80);
    EXPECT_EQ(Px(r, 40, 40), Pixel(start, 0));
    for (auto [x, y] : {std::pair{0, 40}, std::pair{40, 0}, std::pair{79, 79}, std::pair{11, 11}}) {
        const double d = std::hypot(x - 40, y - 40);
        EXPECT_GE(d, 40.0);
        EXPECT_EQ(Px(r, x, y), Pixel(fill, 0)) << x << "," << y;
    }
    // Halfway out: r = 20 of 40.
    const std::uint32_t half = Px(r, 60, 40);
    // At r = 20 of 40 red falls to 255 x 20 / 40 = 127 and green rises to 127.
    EXPECT_EQ(half, Pixel(RGB(255 * 20 / 40, 255 * 20 / 40, 0), 0) | 0u);
}

TEST(FillStyle, LengthOfZeroOrLessIsClamped)
{
    // Lengths of 0 and -5 still render a valid bitmap in all nine directions, no larger than 32
    // pixels.
    for (int length : {0, -5}) {
        for (int direction = 0; direction <= 8; ++direction) {
            CFillStyle f;
            f.m_nKind = 1;
            f.m_nDirection = direction;
            f.m_nLength = length;
            f.Render(false);
            EXPECT_TRUE(f.m_bitmap->IsValid()) << direction;
            EXPECT_LE(f.m_bitmap->GetWidth() * f.m_bitmap->GetHeight(), 16 * 2) << direction;
        }
    }
}

// A length beyond what the background dialog offers (only a damaged file holds one) is
// rendered at the longest the dialog offers; the record keeps what it read.
TEST(FillStyle, LengthBeyondTheDialogsRangeIsRenderedAtItsEnd)
{
    // At length 15000 a linear strip is 3000 long, a corner square 6000 (twice the length) and a
    // radial square 3000.
    struct Case {
        int direction, width, height;
    } cases[] = {{0, 16, 3000}, {1, 3000, 16}, {4, 6000, 6000}, {7, 6000, 6000}, {8, 3000, 3000}};
    for (const Case& c : cases) {
        CFillStyle f;
        f.m_nKind = 1;
        f.m_nDirection = c.direction;
        f.m_nLength = 15000;
        f.Render(false);
        EXPECT_EQ(f.m_bitmap->GetWidth(), c.width) << c.direction;
        EXPECT_EQ(f.m_bitmap->GetHeight(), c.height) << c.direction;
        // Only the rendering is limited; the field keeps the length that was set.
        EXPECT_EQ(f.m_nLength, 15000);
    }
}

TEST(FillStyle, ArchiveRoundTripAndLayout)
{
    CFillStyle f;
    f.m_nKind = 1;
    f.m_nDirection = 5;
    f.m_nEndMode = 2;
    f.m_nLength = 33;
    f.m_crColor = 0x00112233;
    f.m_nPosition = 9;
    f.m_nRepeat = 3;
    f.m_crStart = 0x00445566;
    f.m_crSecond = 0x00778899;
    f.m_strFileName = "a.png";
    f.m_nPictureId = 12;
    f.m_nX = -4;
    f.m_nY = 8;
    f.m_nUploadState = 2;
    f.m_strAddress = "http://e.org/p.png";
    f.m_bFixed = 1;
    f.m_stops.Set(2, {0x123456, 0, 25});
    f.m_stops.Set(3, {0xFFFFFF, 77, 37});
    f.m_stops.Set(7, {0xFFFFFF, 0, 99});
    f.m_nTransparency = 3;
    // Stores the fill together with its extension, which holds the transparency.
    const std::vector<BYTE> bytes = Store(f, true);

    // The first fields, little-endian in the stored order.
    auto word = [&](std::size_t i) {
        // Assembles the i-th 32-bit word from four little-endian bytes.
        return std::uint32_t(bytes[4 * i]) | (std::uint32_t(bytes[4 * i + 1]) << 8)
            | (std::uint32_t(bytes[4 * i + 2]) << 16) | (std::uint32_t(bytes[4 * i + 3]) << 24);
    };
    // The first nine words in stored order: kind, direction, end mode, length, colour, position,
    // repeat, start and second colour.
    const std::uint32_t head[] = {1, 5, 2, 33, 0x00112233, 9, 3, 0x00445566, 0x00778899};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(word(i), head[i]) << i;

    CFillStyle g;
    Load(g, bytes, 92, true);
    EXPECT_EQ(g.m_nKind, 1);
    EXPECT_EQ(g.m_nDirection, 5);
    EXPECT_EQ(g.m_nEndMode, 2);
    EXPECT_EQ(g.m_nLength, 33);
    EXPECT_EQ(g.m_crColor, 0x00112233u);
    EXPECT_EQ(g.m_nPosition, 9);
    EXPECT_EQ(g.m_nRepeat, 3);
    EXPECT_EQ(g.m_crStart, 0x00445566u);
    EXPECT_EQ(g.m_crSecond, 0x00778899u);
    EXPECT_EQ(g.m_strFileName, "a.png");
    EXPECT_EQ(g.m_nPictureId, 12);
    EXPECT_EQ(g.m_nX, -4);
    EXPECT_EQ(g.m_nY, 8);
    EXPECT_EQ(g.m_nUploadState, 2); // rendering on load does not reset it
    EXPECT_EQ(g.m_strAddress, "http://e.org/p.png");
    EXPECT_EQ(g.m_bFixed, 1);
    EXPECT_EQ(g.m_stops.Get(2).color, 0x123456u);
    EXPECT_EQ(g.m_stops.Get(3).alpha, 77);
    EXPECT_EQ(g.m_stops.Get(7).position, 99);
    EXPECT_EQ(g.m_nTransparency, 3);
    // Loading renders the fill. Direction 5 is a corner, so the width is 2 x 33 = 66.
    EXPECT_TRUE(g.m_bitmap->IsValid()); // rendered on load
    EXPECT_EQ(g.m_bitmap->GetWidth(), 66);
    // Storing the loaded fill again yields the same bytes.
    EXPECT_EQ(Store(g, true), bytes);
}

TEST(FillStyle, ArchiveGates)
{
    CFillStyle f;
    f.m_nKind = 3;
    f.m_strAddress = "http://e.org/p.png";
    f.m_bFixed = 1;
    f.m_stops.Set(0, {0xFFFFFF, 5, 0});
    const std::vector<BYTE> full = Store(f);
    // The layout up to the upload state: 9 words, the file name (1-byte length, empty),
    // 4 words.
    const std::size_t base = 9 * 4 + 1 + 4 * 4;
    const std::size_t withAddress = base + 1 + f.m_strAddress.GetLength();

    struct Case {
        int version;
        std::size_t bytes;
        bool address, fixed;
    } cases[] = {{86, base, false, false},
                 {87, withAddress, true, false},
                 {88, full.size(), true, true},
                 {92, full.size(), true, true}};
    for (const Case& c : cases) {
        // Each version gets exactly the bytes it should read, so reading one byte more would
        // throw.
        std::vector<BYTE> part(full.begin(), full.begin() + std::ptrdiff_t(c.bytes));
        CFillStyle g;
        Load(g, part, c.version);
        EXPECT_EQ(g.m_strAddress, c.address ? f.m_strAddress : CString()) << c.version;
        EXPECT_EQ(g.m_bFixed, c.fixed ? 1 : 0) << c.version;
        EXPECT_EQ(g.m_stops.Get(0).alpha, c.fixed ? 5 : 0) << c.version;
        EXPECT_EQ(g.m_stops.Get(1).position, 12) << c.version;
        // One byte short: the archive's end-of-file exception.
        std::vector<BYTE> cut(part.begin(), part.end() - 1);
        // One byte short must throw for every version.
        CFillStyle h;
        EXPECT_THROW(Load(h, cut, c.version), CArchiveException) << c.version;
    }
}

TEST(FillStyle, PictureIdAndExtension)
{
    CPicture picture;
    CFillStyle f;
    f.m_nKind = 2;
    f.m_pPicture = &picture;
    CFillStyle g;
    // Storing with a picture pointer writes that picture's id. Loading sets only the id and leaves
    // m_pPicture null.
    Load(g, Store(f), 92);
    EXPECT_EQ(g.m_nPictureId, picture.m_nPictureId);
    EXPECT_EQ(g.m_pPicture, nullptr);

    // A picture that was not found keeps its stored id through a save.
    CFillStyle h;
    // Without a pointer, storing writes the loaded id again.
    Load(h, Store(g), 92);
    EXPECT_EQ(h.m_nPictureId, picture.m_nPictureId);

    // The transparency travels in the extension; a value out of range is clamped.
    struct Case {
        std::int32_t stored;
        int expect;
    } cases[] = {{0, 0}, {7, 7}, {10, 10}, {99, 10}, {-3, 0}};
    for (const Case& c : cases) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // A stream holding only the int32 the extension reads.
            ar << c.stored;
            ar.Close();
        }
        CMemFile in(file.Data(), std::size_t(file.GetLength()));
        CArchive ar(&in, CArchive::load);
        CFillStyle t;
        t.m_crColor = 0x0000FF;
        t.SerializeExtension(ar);
        // The value is clamped to 0..10: 99 becomes 10 and -3 becomes 0.
        EXPECT_EQ(t.m_nTransparency, c.expect);
        // A colour with transparency above 0 renders a tile, while 0 leaves the bitmap empty, as
        // in RenderColourTile.
        EXPECT_EQ(t.m_bitmap->IsValid(), c.expect > 0); // rendered again with it
    }
}

TEST(FillStyle, ExportWritesAndRecordsFiles)
{
    QTemporaryDir dir;
    CPublishContext context;
    // Files are written under a temporary folder that is removed when dir leaves scope.
    context.m_strOutputFolder = CString::FromQString(dir.path());

    CFillStyle tile;
    tile.m_crColor = 0x0000FF;
    tile.m_nTransparency = 5;
    tile.Render(true);
    // Returns 1 after writing the PNG and recording one entry: its remote name, picture kind and a
    // pointer to the fill's upload state.
    ASSERT_EQ(tile.MakeImageFileName(context), 1);
    EXPECT_EQ(tile.m_strOutputName, "100x100-255-5.png");
    EXPECT_EQ(tile.m_strFileName, CString()); // the stored name is the project's
    ASSERT_EQ(context.GetFileCount(), 1);
    EXPECT_EQ(context.GetFile(0).m_strRemoteName, "100x100-255-5.png");
    EXPECT_EQ(context.GetFile(0).m_nKind, int(kPublishFilePicture));
    EXPECT_EQ(context.GetFile(0).m_pUploadState, &tile.m_nUploadState);
    // The written file must load back as a PNG with the same size and pixels as the bitmap.
    PackedBitmapPtr back = LoadPNG(context.GetFile(0).m_strLocalPath);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 100);
    EXPECT_EQ(back->At(50, 50), tile.m_bitmap->GetPixelChecked(50, 50));

    // Gradients that differ in anything that changes the picture get different files.
    auto gradient = [](std::function<void(CFillStyle&)> change) {
        // Each name comes from a base gradient with one setting changed, and every name must be
        // lowercase, end in .png and differ from all the others.
        CFillStyle g;
        g.m_nKind = 1;
        g.m_crColor = RGB(1, 2, 3);
        g.m_nEndMode = 1;
        change(g);
        g.Render(true);
        return g.GetRenderedFileName();
    };
    const CString names[] = {
        gradient([](CFillStyle&) {}),
        gradient([](CFillStyle& g) { g.m_crSecond = RGB(9, 9, 9); }),
        gradient([](CFillStyle& g) { g.m_nEndMode = 2; }),
        gradient([](CFillStyle& g) { g.m_nTransparency = 4; }),
        gradient([](CFillStyle& g) { g.m_nDirection = 2; }),
        gradient([](CFillStyle& g) { g.m_nLength = 50; }),
        gradient([](CFillStyle& g) { g.m_crStart = RGB(0, 0, 1); }),
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(names[i], CString(names[i]).MakeLower());
        EXPECT_TRUE(names[i].Right(4) == ".png");
        for (std::size_t j = i + 1; j < std::size(names); ++j)
            EXPECT_NE(names[i], names[j]) << i << " " << j;
    }

    CFillStyle g;
    g.m_nKind = 1;
    g.Render(true);
    // A second export adds a second entry and writes its file into the output folder.
    ASSERT_EQ(g.MakeImageFileName(context), 1);
    ASSERT_EQ(context.GetFileCount(), 2);
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(g.m_strOutputName.ToQString())));

    // A folder that cannot be written: failure, nothing recorded.
    CPublishContext bad;
    // A folder path that does not exist: 0 is returned and nothing is recorded.
    bad.m_strOutputFolder = CString::FromQString(dir.filePath("missing/deeper"));
    EXPECT_EQ(g.MakeImageFileName(bad), 0);
    EXPECT_EQ(bad.GetFileCount(), 0);

    // A plain colour has no file.
    CFillStyle plain;
    plain.m_crColor = 0;
    // A plain colour returns 1 without writing or recording a file.
    EXPECT_EQ(plain.MakeImageFileName(bad), 1);
    EXPECT_EQ(bad.GetFileCount(), 0);
}

class FillPaint : public ::testing::Test {
protected:
    // The painting tests need the GUI application that dctest sets up before a canvas is made.
    void SetUp() override { dctest::EnsureGuiApplication(); }
};

TEST_F(FillPaint, ColourSquareAndRounded)
{
    dctest::Canvas c(60, 40);
    CFillStyle f;
    f.m_crColor = RGB(0, 0, 200);
    // Arguments are left, top, right and bottom; right and bottom are exclusive, so 49, 34 is
    // painted and column 50 is not.
    f.Paint(&c.dc, 10, 5, 50, 35);
    EXPECT_EQ(c.At(10, 5), RGB(0, 0, 200));
    EXPECT_EQ(c.At(49, 34), RGB(0, 0, 200));
    EXPECT_EQ(c.At(50, 20), RGB(255, 255, 255));
    EXPECT_EQ(c.At(9, 20), RGB(255, 255, 255));

    dctest::Canvas r(60, 40);
    // A radius of 10 rounds the corners, so pixels in a corner stay white while the middles of the
    // edges are filled.
    f.Paint(&r.dc, 10, 5, 50, 35, 10);
    EXPECT_EQ(r.At(10, 5), RGB(255, 255, 255)); // the corner is cut
    EXPECT_EQ(r.At(48, 33), RGB(255, 255, 255));
    EXPECT_EQ(r.At(30, 20), RGB(0, 0, 200));
    EXPECT_EQ(r.At(30, 5), RGB(0, 0, 200)); // the straight edges stay
}

TEST_F(FillPaint, TransparentColourBlendsTiles)
{
    dctest::Canvas c(250, 30);
    CFillStyle f;
    f.m_crColor = RGB(255, 0, 0);
    f.m_nTransparency = 5;
    f.Render(false);
    // The 100-wide tile repeats across, so x = 150 lies in the second copy and 229 in the third.
    f.Paint(&c.dc, 0, 0, 230, 30);
    constexpr int t = 5 * 255 / 10;
    // ((255 - t) x tile + t x white) / 255 per channel
    auto over = [](int tile) { return ((255 - t) * tile + t * 255) / 255; };
    const COLORREF blended = RGB(over(255), over(0), over(0));
    for (int x : {0, 99, 100, 150, 229})
        EXPECT_EQ(c.At(x, 10), blended) << x;
    EXPECT_EQ(c.At(235, 10), RGB(255, 255, 255)); // clipped to the rectangle
}

TEST_F(FillPaint, GradientAlongTheTopAndInACorner)
{
    dctest::Canvas c(100, 120);
    CFillStyle f;
    f.m_nKind = 1;
    f.m_nLength = 50;
    f.m_crStart = RGB(0, 0, 0);
    f.m_crColor = RGB(250, 250, 250);
    f.Render(false);
    // Direction 0 repeats the 16-wide strip across the top. Row 25 is 25 of 50, so 125, and below
    // the length the plain colour fills.
    f.Paint(&c.dc, 0, 0, 100, 120);
    for (int x : {0, 15, 16, 40, 99})
        EXPECT_EQ(c.At(x, 0), RGB(0, 0, 0)) << x;
    EXPECT_EQ(c.At(37, 25), RGB(125, 125, 125));
    EXPECT_EQ(c.At(50, 100), RGB(250, 250, 250)); // below the gradient: the colour

    dctest::Canvas k(100, 100);
    CFillStyle corner;
    corner.m_nKind = 1;
    // Direction 7 starts at the bottom right with a 40 x 40 bitmap. (10, 10) lies outside it and
    // shows the fill, and (99, 99) has red 255 x 38 / 40 = 242.
    corner.m_nDirection = 7;
    corner.m_nLength = 20;
    corner.m_crStart = RGB(255, 0, 0);
    corner.m_crColor = RGB(0, 255, 0);
    corner.Render(false);
    corner.Paint(&k.dc, 0, 0, 100, 100);
    EXPECT_EQ(k.At(10, 10), RGB(0, 255, 0));
    EXPECT_EQ(GetRValue(k.At(99, 99)), 255 * 38 / 40 + 0); // next to the start corner
}

TEST_F(FillPaint, PicturePlacedAndRepeated)
{
    CPicture picture;
    // Position 8 centres the picture, covering 45..54 by 20..29; 4 is top left and 7 is bottom
    // right. Repeat 2 makes a row and repeat 1 a column.
    picture.m_picture.Create(10, 10);
    picture.m_picture.FillRect(0x00FF0000u); // red, opaque
    struct Case {
        int position, repeat;
        int redX, redY, whiteX, whiteY;
    } cases[] = {
        {8, 0, 45, 25, 5, 5},   // centred once
        {4, 0, 0, 0, 15, 15},   // top left once
        {7, 0, 99, 49, 85, 35}, // bottom right once
        {4, 2, 95, 5, 5, 15},   // a row along the top
        {4, 1, 5, 45, 15, 5},   // a column down the left
    };
    for (const Case& k : cases) {
        dctest::Canvas c(100, 50);
        CFillStyle f;
        f.m_nKind = 2;
        f.m_pPicture = &picture;
        f.m_nPosition = k.position;
        f.m_nRepeat = k.repeat;
        f.Paint(&c.dc, 0, 0, 100, 50);
        EXPECT_EQ(c.At(k.redX, k.redY), RGB(255, 0, 0)) << k.position << "/" << k.repeat;
        EXPECT_EQ(c.At(k.whiteX, k.whiteY), RGB(255, 255, 255)) << k.position << "/" << k.repeat;
    }
    // Repeat both ways from an anchor inside: covered everywhere.
    dctest::Canvas all(73, 41);
    CFillStyle f;
    f.m_nKind = 2;
    f.m_pPicture = &picture;
    // Position 9 anchors the picture at (33, 17) inside the rectangle; repeat 3 must then cover
    // every pixel of it.
    f.m_nPosition = 9;
    f.m_nX = 33;
    f.m_nY = 17;
    f.m_nRepeat = 3;
    f.Paint(&all.dc, 0, 0, 73, 41);
    EXPECT_TRUE(all.Ink() == CRect(0, 0, 73, 41));
    for (auto [x, y] : {std::pair{0, 0}, std::pair{72, 40}, std::pair{33, 17}, std::pair{5, 39}})
        EXPECT_EQ(all.At(x, y), RGB(255, 0, 0)) << x << "," << y;
}

namespace {

// A device that draws nothing and counts the drawing calls that reach it.
class CountingEngine final : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    // Each picture, image, path or polygon call adds one; the rectangle calls add one per
    // rectangle.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++draws; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++draws; }
    void drawRects(const QRectF*, int count) override { draws += count; }
    void drawRects(const QRect*, int count) override { draws += count; }
    void drawPath(const QPainterPath&) override { ++draws; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++draws; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++draws; }
    int draws = 0;
};

class CountingDevice final : public QPaintDevice {
public:
    CountingDevice(int w, int h) : m_w(w), m_h(h) {}
    // The engine member is mutable so that this const method can hand it out.
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable CountingEngine engine;

protected:
    // Width and height come from the constructor; every other metric is borrowed from a 1 x 1
    // image.
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmWidth)
            return m_w;
        if (m == PdmHeight)
            return m_h;
        return m_like.metric(m);
    }

private:
    // Subclassing only makes QImage's protected metric callable from the device.
    struct Like : QImage {
        Like() : QImage(1, 1, QImage::Format_RGB32) {}
        using QImage::metric;
    };
    Like m_like;
    int m_w, m_h;
};

// A picture whose pixels differ, some of them see-through (transparency in the top byte).
void MakeTile(CDib& dib, int w, int h, bool seeThrough)
{
    dib.Create(w, h);
    dib.BeginPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For a see-through picture the top byte is one of 0, 60, 120, 180 and 240. For
            // example, x = 1, y = 0 gives 97 % 5 x 60 = 120.
            const std::uint32_t t = seeThrough ? std::uint32_t((x * 97 + y * 31) % 5) * 60 : 0;
            dib.SetPixel(x, y,
                         (t << 24) | std::uint32_t((x * 40) % 256) << 16 | std::uint32_t((y * 70) % 256) << 8 | 90);
        }
    dib.EndPixels();
    // The flag is cleared so that nothing assumes the picture is opaque before the first draw.
    dib.SetOpaqueFlag(0);
}

// Stripes of colours, so that every blend shows what it was blended over.
void Stripes(CDC& dc, int w, int h)
{
    // Stripes 7 pixels wide, so a blend over them shows which stripe lay beneath.
    for (int x = 0; x < w; x += 7)
        dc.FillSolidRect(CRect(x, 0, x + 7, h), RGB((x * 13) % 256, 255 - (x * 5) % 256, (x * 29) % 256));
}

// The fill drawn copy by copy, as it was before a tiled fill drew in one go: each copy of
// the picture at its place, clipped to the fill's shape.
void PaintCopyByCopy(CDC& dc, CDib& picture, int ax, int ay, bool across, bool down, const CRect& r, int radius)
{
    // SaveDC and RestoreDC undo the clip added below, so the caller's clip is unchanged
    // afterwards.
    const int saved = dc.SaveDC();
    if (radius > 0) {
        CRgn shape;
        shape.CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, 2 * radius, 2 * radius);
        dc.SelectClipRgn(&shape, RGN_AND);
    } else {
        dc.IntersectClipRect(r.left, r.top, r.right, r.bottom);
    }
    const int pw = picture.GetWidth(), ph = picture.GetHeight();
    // Without repeat in a direction the bounds allow exactly one copy at the anchor.
    int x0 = ax, y0 = ay, x1 = ax + 1, y1 = ay + 1;
    if (across) {
        // Steps back by whole picture widths until at or left of the edge, keeping copies aligned
        // to the anchor. For example, with anchor 30, width 37 and left 10, the first copy starts
        // at -7.
        while (x0 > r.left)
            x0 -= pw;
        x1 = r.right;
    }
    if (down) {
        while (y0 > r.top)
            y0 -= ph;
        y1 = r.bottom;
    }
    for (int y = y0; y < y1; y += ph)
        for (int x = x0; x < x1; x += pw)
            picture.DrawTransparent(&dc, x, y);
    dc.RestoreDC(saved);
}

} // namespace

TEST_F(FillPaint, TiledPictureDrawsAsCopyByCopyInOneDraw)
{
    struct Case {
        int w, h;
        bool seeThrough;
        int repeat, anchorX, anchorY, radius;
        CRect clip; // the part repainted
    } cases[] = {
        {2, 2, true, 3, 0, 0, 0, CRect(0, 0, 300, 200)},        {2, 2, false, 3, 1, 1, 0, CRect(13, 9, 251, 177)},
        {3, 5, true, 3, -7, 11, 14, CRect(0, 0, 300, 200)},     {37, 23, true, 2, 20, 40, 0, CRect(5, 0, 290, 120)},
        {37, 23, true, 1, 150, -10, 0, CRect(0, 30, 300, 200)}, {41, 29, false, 0, 60, 50, 0, CRect(0, 0, 300, 200)},
        {1, 1, true, 3, 0, 0, 9, CRect(100, 60, 140, 70)},      {64, 48, true, 3, 30, 20, 0, CRect(0, 0, 300, 200)},
    };
    // The same fill rectangle for every case, inside the 300 x 200 canvas.
    const CRect fill(10, 6, 283, 191);
    for (const Case& k : cases) {
        const std::string name = std::to_string(k.w) + "x" + std::to_string(k.h) + " repeat " + std::to_string(k.repeat)
            + (k.seeThrough ? " see-through" : " opaque");
        // twice: the first draw learns whether the picture is opaque, the second uses it
        CPicture picture, reference;
        // A separate twin picture feeds the reference, so drawing the fill's picture cannot change
        // what the reference draws.
        MakeTile(picture.m_picture, k.w, k.h, k.seeThrough);
        MakeTile(reference.m_picture, k.w, k.h, k.seeThrough);
        CFillStyle f;
        f.m_nKind = CFillStyle::KindPicture;
        f.m_pPicture = &picture;
        f.m_nPosition = 9;
        f.m_nX = k.anchorX;
        f.m_nY = k.anchorY;
        f.m_nRepeat = k.repeat;
        for (int round = 0; round < 2; ++round) {
            dctest::Canvas now(300, 200), before(300, 200);
            for (dctest::Canvas* c : {&now, &before}) {
                Stripes(c->dc, 300, 200);
                // Both canvases are clipped to the same part, like a partial repaint.
                c->dc.IntersectClipRect(k.clip);
            }
            f.Paint(&now.dc, fill.left, fill.top, fill.right, fill.bottom, k.radius);
            // Repeat 2 and 3 tile across, and 1 and 3 tile down; repeat 0 draws one copy.
            PaintCopyByCopy(before.dc, reference.m_picture, fill.left + k.anchorX, fill.top + k.anchorY, k.repeat >= 2,
                            k.repeat == 1 || k.repeat == 3, fill, k.radius);
            // The two images must match pixel for pixel.
            EXPECT_TRUE(now.Image() == before.Image()) << name << ", round " << round;
        }
    }
}

TEST_F(FillPaint, SeeThroughColourAndGradientStripsDrawAsCopyByCopy)
{
    // The see-through colour's 100 x 100 tile both ways; a straight gradient's 16-pixel
    // strip along one edge.
    struct Case {
        int kind, direction;
    } cases[] = {{CFillStyle::KindColor, 0},
                 {CFillStyle::KindGradient, 0},
                 {CFillStyle::KindGradient, 1},
                 {CFillStyle::KindGradient, 2},
                 {CFillStyle::KindGradient, 3}};
    const CRect r(7, 3, 331, 245);
    for (const Case& k : cases) {
        CFillStyle f;
        f.m_nKind = k.kind;
        f.m_nDirection = k.direction;
        f.m_nLength = 90;
        f.m_crStart = RGB(10, 200, 40);
        f.m_crColor = RGB(220, 30, 90);
        f.m_nTransparency = 4;
        f.Render(false);
        // A copy of the rendered tile is drawn by the reference.
        CDib tile = *f.m_bitmap;
        ASSERT_TRUE(tile.IsValid());
        const int bw = tile.GetWidth(), bh = tile.GetHeight();
        dctest::Canvas now(340, 250), before(340, 250);
        Stripes(now.dc, 340, 250);
        Stripes(before.dc, 340, 250);
        f.Paint(&now.dc, r.left, r.top, r.right, r.bottom);
        const bool colour = k.kind == CFillStyle::KindColor;
        // Direction 3 anchors the strip at the right edge and 2 at the bottom; the rest anchor at
        // the top left.
        const int x = k.direction == 3 ? r.right - bw : r.left, y = k.direction == 2 ? r.bottom - bh : r.top;
        // A colour tile repeats both ways. Directions 0 and 2 repeat across and 1 and 3 down.
        PaintCopyByCopy(before.dc, tile, x, y, colour || k.direction % 2 == 0, colour || k.direction % 2 == 1, r, 0);
        EXPECT_TRUE(now.Image() == before.Image()) << "kind " << k.kind << ", direction " << k.direction;
    }
}

TEST_F(FillPaint, ASmallTiledPictureIsDrawnInABoundedNumberOfDraws)
{
    // A 2 x 2 picture over a browser-sized window: copy by copy, one draw per copy; now a
    // see-through picture is composed in one draw, an opaque one drawn in blocks of at least
    // 256 x 256 pixels (at most 3 x 3 of them here).
    struct Case {
        bool seeThrough;
        int most; // draws for two paints
    } cases[] = {{true, 2}, {false, 1 + 9}};
    for (const Case& k : cases) {
        CPicture picture, reference;
        MakeTile(picture.m_picture, 2, 2, k.seeThrough);
        MakeTile(reference.m_picture, 2, 2, k.seeThrough);
        CFillStyle f;
        f.m_nKind = CFillStyle::KindPicture;
        f.m_pPicture = &picture;
        f.m_nPosition = 4;
        f.m_nRepeat = 3;
        // 590 x 692 with a 2 x 2 picture means 295 x 346 = 102070 copies for the reference.
        CountingDevice device(590, 692), copies(590, 692);
        {
            // The scope ends the device contexts before the counts are read.
            CDC dc(static_cast<QPaintDevice*>(&device));
            f.Paint(&dc, 0, 0, 590, 692);
            f.Paint(&dc, 0, 0, 590, 692);
            CDC old(static_cast<QPaintDevice*>(&copies));
            PaintCopyByCopy(old, reference.m_picture, 0, 0, true, true, CRect(0, 0, 590, 692), 0);
        }
        // The reference count shows that draws reach the counting engine.
        EXPECT_GT(copies.engine.draws, 100000) << "the counting device counts no draws";
        EXPECT_GE(device.engine.draws, 2) << k.seeThrough;
        // Bounds the draws of the two Paint calls together: at most 2 when see-through, 10 when
        // opaque.
        EXPECT_LE(device.engine.draws, k.most) << k.seeThrough;
    }
}

// Gradient stops are held apart from the fill once one differs from its default: copies
// must own their values, and a stop set back to its default reads as the default.
TEST(FillStyle, StopsBelongToEachCopy)
{
    CFillStyle a;
    // A fresh fill reports each default stop.
    for (int i = 0; i < CFillStyle::kStops; ++i)
        EXPECT_EQ(a.m_stops.Get(i), CGradientStops::Default(i)) << i;
    a.m_stops.Set(4, {0x010203, 9, 55});
    // The copy constructor and the assignment below must each give b and c their own stops,
    // unaffected by later changes to the other fills.
    CFillStyle b = a;
    b.m_stops.Set(4, {0x040506, 1, 60});
    CFillStyle c;
    c = b;
    b.m_stops.Set(4, CGradientStops::Default(4));
    EXPECT_EQ(a.m_stops.Get(4), (CGradientStops::Stop{0x010203, 9, 55}));
    EXPECT_EQ(c.m_stops.Get(4), (CGradientStops::Stop{0x040506, 1, 60}));
    EXPECT_EQ(b.m_stops.Get(4), CGradientStops::Default(4));
    EXPECT_EQ(b.m_stops.Get(5), CGradientStops::Default(5));
    // Assigning a default fill brings c's changed stop back to the default.
    c = CFillStyle();
    EXPECT_EQ(c.m_stops.Get(4), CGradientStops::Default(4));
}

} // namespace fill_style_test
