#include "framework/core/KeptState.h"
#include "framework/core/DcTestSupport.h"
#include "model/Dib.h"
#include "model/ImageAdjust.h"

#include <gtest/gtest.h>
#include <QtGui/QPainter>

#include <cstdlib>
#include <sstream>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace dib_draw_test {

namespace {

// COLORREF of a pixel 0xTTRRGGBB, transparency dropped.
COLORREF Ref(std::uint32_t p) { return tessel::PixelToColorRef(p) & 0xFFFFFFu; }

CDib Make(int w, int h, std::initializer_list<std::uint32_t> px)
{
    CDib d;
    d.Create(w, h);
    d.BeginPixels();
    auto it = px.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.SetPixel(x, y, *it++);
    d.EndPixels();
    return d;
}

class DibDraw : public ::testing::Test {
protected:
    void SetUp() override { dctest::EnsureGuiApplication(); }
};

} // namespace

TEST_F(DibDraw, DrawCopiesPixelsIgnoringTransparency)
{
    dctest::Canvas c(10, 10);
    CDib d = Make(2, 2, {0x00FF0000u, 0xFF00FF00u, 0x800000FFu, 0x00123456u});
    d.Draw(&c.dc, 3, 4);
    EXPECT_EQ(c.At(3, 4), RGB(255, 0, 0));
    EXPECT_EQ(c.At(4, 4), RGB(0, 255, 0));
    EXPECT_EQ(c.At(3, 5), RGB(0, 0, 255));
    EXPECT_EQ(c.At(4, 5), Ref(0x00123456u));
    EXPECT_EQ(c.At(2, 4), RGB(255, 255, 255));
    EXPECT_EQ(c.At(5, 5), RGB(255, 255, 255));
}

TEST_F(DibDraw, DrawTransparentBlendsOverTheDevice)
{
    struct Case {
        std::uint32_t pixel;
        COLORREF background, expect;
    } cases[] = {
        {0x00FF0000u, RGB(255, 255, 255), RGB(255, 0, 0)},
        {0xFF00FF00u, RGB(10, 20, 30), RGB(10, 20, 30)},
        {0x80000000u, RGB(255, 255, 255), RGB(128 * 255 / 255, 128 * 255 / 255, 128 * 255 / 255)},
        {0x40C86432u, RGB(0, 100, 250),
         RGB((191 * 200 + 64 * 0) / 255, (191 * 100 + 64 * 100) / 255, (191 * 50 + 64 * 250) / 255)},
    };
    for (const Case& k : cases) {
        dctest::Canvas c(6, 6);
        c.dc.FillSolidRect(CRect(0, 0, 6, 6), k.background);
        CDib d = Make(1, 1, {k.pixel});
        d.DrawTransparent(&c.dc, 2, 3);
        EXPECT_EQ(c.At(2, 3), k.expect) << std::hex << k.pixel;
        EXPECT_EQ(c.At(3, 3), k.background);
        EXPECT_EQ(d.GetOpaqueFlag(), (k.pixel >> 24) == 0 ? 1 : 0);
    }
}

TEST_F(DibDraw, OpaqueFlagTakesThePlainPath)
{
    dctest::Canvas c(4, 4);
    CDib d = Make(1, 1, {0xFF0000FFu});
    d.SetOpaqueFlag(1); // says "no transparency": drawn as it stands
    d.DrawTransparent(&c.dc, 0, 0);
    EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
}

TEST_F(DibDraw, DrawTransparentStretchedTakesNearestPixels)
{
    dctest::Canvas c(8, 8);
    CDib d = Make(2, 1, {0x00FF0000u, 0xFF000000u});
    d.DrawTransparentStretched(&c.dc, 1, 1, 4, 2);
    for (int y = 1; y < 3; ++y) {
        EXPECT_EQ(c.At(1, y), RGB(255, 0, 0));
        EXPECT_EQ(c.At(2, y), RGB(255, 0, 0));
        EXPECT_EQ(c.At(3, y), RGB(255, 255, 255)); // transparent half
        EXPECT_EQ(c.At(4, y), RGB(255, 255, 255));
    }
    EXPECT_EQ(c.At(1, 3), RGB(255, 255, 255));
}

TEST_F(DibDraw, CreateFromBitmapIsOpaque)
{
    dctest::Canvas c(5, 3);
    c.dc.FillSolidRect(CRect(1, 1, 3, 2), RGB(10, 20, 30));
    CDib d;
    d.SetOpaqueFlag(1);
    ASSERT_TRUE(d.CreateFromBitmap(c.bitmap));
    EXPECT_EQ(d.GetWidth(), 5);
    EXPECT_EQ(d.GetHeight(), 3);
    EXPECT_EQ(d.GetOpaqueFlag(), 0);
    EXPECT_EQ(d.GetPixelChecked(1, 1), 0x000A141Eu);
    EXPECT_EQ(d.GetPixelChecked(0, 0), 0x00FFFFFFu);
}

TEST_F(DibDraw, AlphaCaptureFindsWhatWasPainted)
{
    CAlphaCapture cap(6, 4);
    for (int n = 0; n < 2; ++n) {
        cap.FillBackground(n);
        cap.GetDC().FillSolidRect(CRect(2, 1, 4, 3), RGB(200, 100, 50));
        cap.Capture(n);
    }
    EXPECT_EQ(cap.GetPixel(2, 1), RGB(200, 100, 50));
    EXPECT_EQ(cap.GetPixel(3, 2), RGB(200, 100, 50));
    EXPECT_EQ(cap.GetPixel(0, 0), 0xFF000000u); // background: black in rendering 0, differs
    EXPECT_EQ(cap.GetPixel(5, 3), 0xFF000000u);
    EXPECT_EQ(cap.GetPixel(6, 0), 0xFF808081u);
    EXPECT_EQ(cap.GetPixel(-1, 2), 0xFF808081u);
}

// A capture used again (the artistic text draws band after band on one surface) keeps
// nothing of its last renderings: its buffer is reused, not cleared.
TEST_F(DibDraw, AlphaCaptureUsedAgainShowsOnlyTheNewRenderings)
{
    CAlphaCapture cap(6, 4);
    const auto render = [&](const CRect& r, COLORREF c) {
        for (int n = 0; n < 2; ++n) {
            cap.FillBackground(n);
            cap.GetDC().FillSolidRect(r, c);
            cap.Capture(n);
        }
    };
    render(CRect(0, 0, 6, 4), RGB(10, 20, 30));
    render(CRect(4, 2, 6, 4), RGB(200, 100, 50));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(cap.GetPixel(x, y), x >= 4 && y >= 2 ? RGB(200, 100, 50) : 0xFF000000u) << x << "," << y;
    EXPECT_EQ(cap.Row(3)[5], RGB(200, 100, 50));
}

// A picture drawn one device pixel a unit onto an image writes the image's rows directly;
// through the painter (direct writing turned off) it must leave the same pixels, every byte of them: at its own size, blended and stretched, in
// view or partly off the image, under no clip or a rectangle, and again once its first
// blend has found it opaque.
TEST_F(DibDraw, PicturesDrawnDirectlyLeaveThePaintersPixels)
{
    // Every kind of pixel: opaque, clear, half, nearly opaque and nearly clear, in a 7 x 5
    // picture.
    const auto picture = [](bool opaque) {
        constexpr std::uint32_t kTransparencies[] = {0, 255, 128, 1, 254, 37};
        CDib d;
        d.Create(7, 5);
        d.BeginPixels();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const std::uint32_t t = opaque ? 0u : kTransparencies[(x + 2 * y) % 6];
                d.SetPixel(x, y, t << 24 | std::uint32_t(x * 36) << 16 | std::uint32_t(y * 60) << 8 | 0x5Au);
            }
        d.EndPixels();
        return d;
    };
    enum Kind { Plain, Blended, Opaque, Stretched, Shrunk };
    struct Place {
        int x, y;
    };
    const Place places[] = {{3, 2}, {-3, -2}, {16, 11}, {0, 0}};
    struct Clip {
        bool on;
        CRect rect;
    };
    const Clip clips[] = {{false, {}}, {true, CRect(2, 1, 15, 12)}, {true, CRect(5, 3, 7, 4)}};
    const auto draw = [&](Kind kind, const Place& at, const Clip& clip, bool direct, CDib& d) {
        dctest::Canvas c(20, 14);
        // a background that differs from pixel to pixel
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 20; ++x)
                c.dc.FillSolidRect(CRect(x, y, x + 1, y + 1), RGB(x * 12, y * 18, (x * y) % 256));
        if (clip.on)
            c.dc.IntersectClipRect(clip.rect);
        kept_state::Set(KeptState::DirectPixels, direct);
        for (int round = 0; round < 2; ++round) { // the second after what the first learnt
            switch (kind) {
            case Plain: d.Draw(&c.dc, at.x + round, at.y); break;
            case Blended:
            case Opaque: d.DrawTransparent(&c.dc, at.x + round, at.y); break;
            case Stretched: d.DrawTransparentStretched(&c.dc, at.x + round, at.y, 17, 9); break;
            case Shrunk: d.DrawTransparentStretched(&c.dc, at.x + round, at.y, 4, 3); break;
            }
        }
        kept_state::Set(KeptState::DirectPixels, true);
        return c.Image().copy();
    };
    for (Kind kind : {Plain, Blended, Opaque, Stretched, Shrunk})
        for (const Place& at : places)
            for (const Clip& clip : clips) {
                CDib direct = picture(kind == Opaque), painted = picture(kind == Opaque);
                const QImage a = draw(kind, at, clip, true, direct), b = draw(kind, at, clip, false, painted);
                ASSERT_EQ(a.format(), QImage::Format_RGB32);
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x)
                        ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(a.constScanLine(y))[x],
                                  reinterpret_cast<const std::uint32_t*>(b.constScanLine(y))[x])
                            << "kind " << kind << " at " << at.x << "," << at.y << " clip " << clip.on << " pixel " << x
                            << "," << y;
                EXPECT_EQ(direct.GetOpaqueFlag(), painted.GetOpaqueFlag()) << kind;
            }
}

// Every way a picture is drawn, held against Qt's own painter (QPainter::drawImage) given
// the same pixels: copied as they stand, blended at its size, stretched and shrunk, mirrored,
// tiled, placed off each edge of the device and clipped at each edge, by direct writing and
// through the painter. Where nothing blends the pixels are the painter's exactly; where a
// pixel is partly transparent each channel is within 2 of them (the painter rounds its
// blend, the picture truncates its own).
TEST_F(DibDraw, EveryDrawingPathLeavesWhatQtsPainterDrawsOfTheSamePixels)
{
    constexpr int kW = 7, kH = 5, kCanvasW = 20, kCanvasH = 14;
    // Neighbouring columns and rows differ by far more than the tolerance in every opaque
    // pixel, so that a picture read from the wrong column or row shows.
    const auto pixel = [](int x, int y, bool opaque) {
        constexpr std::uint32_t kTransparencies[] = {0, 255, 128, 1, 254, 37};
        const std::uint32_t t = opaque ? 0u : kTransparencies[(x + 2 * y) % 6];
        return t << 24 | std::uint32_t(x * 36) << 16 | std::uint32_t(y * 60) << 8
            | std::uint32_t((x * 53 + y * 97) % 256);
    };
    const auto makeDib = [&](bool opaque) {
        CDib d;
        d.Create(kW, kH);
        d.BeginPixels();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                d.SetPixel(x, y, pixel(x, y, opaque));
        d.EndPixels();
        return d;
    };
    // The same pixels as Qt takes them: alpha is 255 minus the transparency; a copy that
    // ignores transparency is an image without alpha.
    const auto makeImage = [&](bool opaque, bool ignoreTransparency) {
        QImage image(kW, kH, ignoreTransparency ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t p = pixel(x, y, opaque);
                image.setPixel(x, y, ignoreTransparency ? (0xFF000000u | (p & 0xFFFFFFu)) : tessel::PixelToQRgb(p));
            }
        return image;
    };
    const auto background = [] {
        QImage image(kCanvasW, kCanvasH, QImage::Format_RGB32);
        for (int y = 0; y < kCanvasH; ++y)
            for (int x = 0; x < kCanvasW; ++x)
                image.setPixel(x, y, qRgb(x * 12, y * 18, (x * y) % 256));
        return image;
    };

    enum Kind { Copy, Blended, Opaque, Stretched, Shrunk, MirroredAcross, MirroredDown, Tiled, TiledOpaque };
    const char* const kKindNames[] = {"copy",         "blended",         "opaque",        "stretched 17 x 9",
                                      "shrunk 4 x 3", "mirrored across", "mirrored down", "tiled",
                                      "tiled opaque"};
    struct Place {
        int x, y;
    };
    // inside, at the origin, and off each edge and corner of the device
    const Place places[] = {{3, 2}, {0, 0}, {-3, 4}, {16, 5}, {6, -2}, {8, 11}, {-3, -2}, {16, 11}};
    struct Clip {
        const char* name;
        bool on;
        CRect rect;
    };
    // each edge of what is drawn cut off by the clip, and a clip of one pixel
    const Clip clips[] = {{"none", false, {}},
                          {"left cut", true, CRect(5, 0, kCanvasW, kCanvasH)},
                          {"right cut", true, CRect(0, 0, 7, kCanvasH)},
                          {"top cut", true, CRect(0, 4, kCanvasW, kCanvasH)},
                          {"bottom cut", true, CRect(0, 0, kCanvasW, 5)},
                          {"inside", true, CRect(4, 3, 15, 12)},
                          {"one pixel", true, CRect(5, 3, 6, 4)}};
    const CRect within(1, 1, 18, 12); // the tiles' area

    // The picture's drawing on the device.
    const auto drawn = [&](Kind kind, const Place& at, const Clip& clip, bool direct) {
        const bool opaque = kind == Opaque || kind == TiledOpaque;
        CDib d = makeDib(opaque);
        if (kind == MirroredAcross)
            TurnPicture(d, PictureTurn::FlipHorizontal);
        if (kind == MirroredDown)
            TurnPicture(d, PictureTurn::FlipVertical);
        dctest::Canvas c(kCanvasW, kCanvasH);
        const QImage bg = background();
        c.dc.DrawImage(0, 0, bg);
        if (clip.on)
            c.dc.IntersectClipRect(clip.rect);
        kept_state::Set(KeptState::DirectPixels, direct);
        // an opaque picture twice: the second draw takes what the first learnt
        for (int round = 0; round < (opaque ? 2 : 1); ++round)
            switch (kind) {
            case Copy: d.Draw(&c.dc, at.x, at.y); break;
            case Blended:
            case Opaque:
            case MirroredAcross:
            case MirroredDown: d.DrawTransparent(&c.dc, at.x, at.y); break;
            case Stretched: d.DrawTransparentStretched(&c.dc, at.x, at.y, 17, 9); break;
            case Shrunk: d.DrawTransparentStretched(&c.dc, at.x, at.y, 4, 3); break;
            case Tiled:
            case TiledOpaque: d.DrawTiled(&c.dc, at.x, at.y, true, true, within); break;
            }
        kept_state::Set(KeptState::DirectPixels, true);
        return c.Image().convertToFormat(QImage::Format_RGB32);
    };
    // Qt's painter on the same background with the same clip.
    const auto painted = [&](Kind kind, const Place& at, const Clip& clip) {
        QImage out = background();
        QPainter painter(&out);
        if (clip.on)
            painter.setClipRect(QRect(clip.rect.left, clip.rect.top, clip.rect.Width(), clip.rect.Height()));
        const bool opaque = kind == Opaque || kind == TiledOpaque;
        QImage image = makeImage(opaque, kind == Copy);
        if (kind == MirroredAcross)
            image = image.mirrored(true, false);
        if (kind == MirroredDown)
            image = image.mirrored(false, true);
        // Stretched: every pixel of the picture covers the device's columns and rows whose
        // nearest picture column and row it is (column c: from c x width / w rounded up to
        // (c + 1) x width / w rounded up).
        const auto stretched = [&](int width, int height) {
            const auto from = [](int i, int to, int n) { return (i * to + n - 1) / n; };
            for (int r = 0; r < kH; ++r)
                for (int col = 0; col < kW; ++col) {
                    const int x0 = from(col, width, kW), x1 = from(col + 1, width, kW);
                    const int y0 = from(r, height, kH), y1 = from(r + 1, height, kH);
                    if (x1 > x0 && y1 > y0)
                        painter.drawImage(QRect(at.x + x0, at.y + y0, x1 - x0, y1 - y0), image.copy(col, r, 1, 1));
                }
        };
        for (int round = 0; round < (opaque ? 2 : 1); ++round)
            switch (kind) {
            case Stretched: stretched(17, 9); break;
            case Shrunk: stretched(4, 3); break;
            case Tiled:
            case TiledOpaque: {
                painter.save();
                painter.setClipRect(QRect(within.left, within.top, within.Width(), within.Height()),
                                    clip.on ? Qt::IntersectClip : Qt::ReplaceClip);
                // copies every picture's width and height from at, over all of the area
                int left = at.x, top = at.y;
                while (left > within.left)
                    left -= kW;
                while (top > within.top)
                    top -= kH;
                for (int ty = top; ty < within.bottom; ty += kH)
                    for (int tx = left; tx < within.right; tx += kW)
                        painter.drawImage(QPoint(tx, ty), image);
                painter.restore();
                break;
            }
            default: painter.drawImage(QPoint(at.x, at.y), image); break;
            }
        painter.end();
        return out;
    };
    int compared = 0;
    for (Kind kind : {Copy, Blended, Opaque, Stretched, Shrunk, MirroredAcross, MirroredDown, Tiled, TiledOpaque})
        for (const Place& at : places)
            for (const Clip& clip : clips) {
                const QImage expected = painted(kind, at, clip);
                const bool blends = kind != Copy && kind != Opaque && kind != TiledOpaque;
                const int tolerance = blends ? 2 : 0;
                for (bool direct : {true, false}) {
                    const QImage got = drawn(kind, at, clip, direct);
                    ASSERT_EQ(got.size(), expected.size());
                    std::ostringstream where;
                    for (int y = 0; y < got.height() && where.tellp() == 0; ++y)
                        for (int x = 0; x < got.width(); ++x) {
                            const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                            if (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
                                || std::abs(qBlue(a) - qBlue(b)) > tolerance) {
                                where << "pixel " << x << "," << y << ": " << std::hex << (a & 0xFFFFFFu)
                                      << " where Qt's painter gives " << (b & 0xFFFFFFu);
                                break;
                            }
                        }
                    EXPECT_EQ(where.str(), "")
                        << kKindNames[kind] << " at " << at.x << "," << at.y << ", clip " << clip.name
                        << (direct ? ", written directly" : ", through the painter");
                    ++compared;
                }
            }
    EXPECT_EQ(compared, 9 * 8 * 7 * 2);
}

} // namespace dib_draw_test
