// Artistic Text and Symbol items: working size, coverage, gradients, reliefs, resizing,
// records, descriptions and rendered pictures against references.
#include "model/items/ArtisticTextItem.h"
#include "model/items/SymbolItem.h"
#include "PictureTestSupport.h"
#include "RenderedReference.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace artistic_text_item_test {

namespace {

class ArtisticText : public ::testing::Test {
protected:
    // Each test needs the reference fonts installed before it renders.
    void SetUp() override { renderref::EnsureFonts(); }
};

// Reads one pixel of the first state bitmap, with pixel access opened around the read.
std::uint32_t At(CImageItemBase& item, int x, int y)
{
    CDib& d = item.StateBitmap(0);
    d.BeginPixels();
    const std::uint32_t p = d.GetPixel(x, y);
    d.EndPixels();
    return p;
}

// Each row pairs a style, row and height with the expected amount. Rows include both ends of a
// 100-row item, a 4-row item and a zero height, which gives 0.
TEST(ReliefAmount, RowsOfEveryStyle)
{
    const struct {
        int style, y, height, expected;
    } cases[] = {
        {0, 0, 100, 0},    {1, 0, 100, 50},   {1, 99, 100, -49}, {2, 0, 100, -50}, {2, 99, 100, 49},
        {3, 10, 100, -40}, {3, 90, 100, -40}, {4, 0, 100, 40},   {4, 99, 100, 19}, {5, 0, 100, 100},
        {5, 6, 100, 50},   {5, 50, 100, 0},   {5, 0, 4, -50},    {1, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReliefAmount(c.style, c.y, c.height), c.expected) << c.style << " " << c.y << " " << c.height;
}

TEST_F(ArtisticText, OutlineWidthsWidenTheWorkingSize)
{
    // Each outline pixel adds 8 working pixels to both sides, 2 output pixels.
    auto sizeWith = [](int inner, int outer) {
        CArtisticTextItem a;
        a.m_strText = "Wave";
        a.m_nFrameWidth = inner;
        a.m_nLineWidth2 = outer;
        a.Render(0);
        return std::pair{a.StateBitmap(0).GetWidth(), a.StateBitmap(0).GetHeight()};
    };
    // The reference size without any outline; every other case is compared with it.
    const auto none = sizeWith(0, 0);
    ASSERT_GT(none.first, 10);
    const struct {
        int inner, outer;
    } cases[] = {{1, 0}, {0, 1}, {2, 2}, {3, 1}};
    for (const auto& c : cases) {
        const auto s = sizeWith(c.inner, c.outer);
        EXPECT_EQ(s.first, none.first + 2 * (c.inner + c.outer)) << c.inner << " " << c.outer;
        EXPECT_EQ(s.second, none.second + 2 * (c.inner + c.outer));
    }
    // Stretch widens the glyphs; the margins stay.
    auto widthAt = [](int stretch) {
        CArtisticTextItem a;
        a.m_strText = "Wave";
        a.m_nStretch = stretch;
        a.Render(0);
        return a.StateBitmap(0).GetWidth();
    };
    // The stretch-independent part of a default item's width is 10 pixels. It is removed so that
    // only the glyph width is compared, within a fifth of it.
    const int margin = 2 + 2 * (2 + 2);
    const int base = widthAt(100) - margin;
    EXPECT_NEAR(widthAt(200) - margin, 2 * base, base / 5);
    EXPECT_NEAR(widthAt(50) - margin, base / 2, base / 5);

    CArtisticTextItem a;
    a.m_strText = "Wave";
    a.Render(0);
    // m_nRenderWidth and m_nRenderHeight track the size of the bitmap rendered.
    EXPECT_EQ(a.m_nRenderWidth, a.StateBitmap(0).GetWidth());
    EXPECT_EQ(a.m_nRenderHeight, a.StateBitmap(0).GetHeight());
}

TEST_F(ArtisticText, CoverageBecomesTransparency)
{
    CArtisticTextItem a;
    // U+2588 fills its whole cell, so the middle row crosses solid coverage and both edges.
    a.m_strText = QString(QChar(0x2588)).toUtf8().constData(); // a full block
    a.m_nFrameWidth = 0;
    a.m_nLineWidth2 = 0;
    a.m_nGradient = 0;
    a.Render(0);
    const int w = a.StateBitmap(0).GetWidth(), h = a.StateBitmap(0).GetHeight();
    ASSERT_GT(w, 4);
    // A top byte of 0xFF is fully transparent; 0 in the top byte with 0xCC red is the opaque face.
    EXPECT_EQ(At(a, w - 1, h / 2), 0xFF000000u);     // right margin: nothing drawn
    EXPECT_EQ(At(a, w / 2 - 1, h / 2), 0x00CC0000u); // inside the block: the face colour, opaque
    // Transparency counts sixteenths of coverage: 255 - n x 255 / 16.
    for (int x = 0; x < w; ++x) {
        // Each value must be one of the 17 levels; for example, n 8 gives 255 - 2040 / 16 = 128.
        const int t = int(At(a, x, h / 2) >> 24);
        bool sixteenth = false;
        for (int n = 0; n <= 16; ++n)
            sixteenth |= t == 255 - n * 255 / 16;
        EXPECT_TRUE(sixteenth) << x << ": " << t;
    }
}

// Text of the same face drawn elsewhere first (the window's menus, tree and fields draw in
// it all the time, at places between pixels) leaves what an artistic text renders as it was:
// the same item gives the same picture whatever the program drew before it.
TEST_F(ArtisticText, TheSameItemRendersTheSamePictureWhateverWasDrawnBeforeInItsFace)
{
    const struct {
        int height, stretch;
    } items[] = {{-30, 100}, {-30, 140}, {-45, 100}, {-12, 100}};
    for (const auto& c : items) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height << ", stretch " << c.stretch);
        const auto render = [&] {
            CArtisticTextItem a;
            a.m_strText = "Getting Started & Olive";
            SetLogFontFace(a.m_lf, "DejaVu Sans");
            a.m_lf.lfHeight = c.height;
            a.m_nStretch = c.stretch;
            a.m_nFrameWidth = 0;
            a.m_nLineWidth2 = 0;
            a.m_nGradient = 0;
            a.Render(0);
            const CDib& d = a.StateBitmap(0);
            const BYTE* p = d.Lock();
            // Compares the raw bytes, four per pixel, of the whole bitmap.
            return std::vector<BYTE>(p, p + std::size_t(d.GetWidth()) * std::size_t(d.GetHeight()) * 4);
        };
        // (what Qt's own widgets do: a plain font of the face, placed where the layout puts it)
        const auto drawElsewhere = [](int pixels, double x) {
            QImage scratch(400, 80, QImage::Format_RGB32);
            QPainter painter(&scratch);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(pixels);
            painter.setFont(font);
            painter.drawText(QPointF(x, 60), QStringLiteral("Getting Started & Olive"));
        };
        // Text is drawn once before the first render too, so every render follows some drawing in
        // the face.
        drawElsewhere(13, 0.0);
        const std::vector<BYTE> first = render();
        ASSERT_FALSE(first.empty());
        const struct {
            int pixels;
            double x;
        } before[] = {{13, 0.3}, {48, 0.55}, {30, 0.8}, {120, 0.25}};
        for (const auto& b : before) {
            drawElsewhere(b.pixels, b.x);
            const std::vector<BYTE> again = render();
            ASSERT_EQ(again.size(), first.size());
            int differing = 0;
            // Any single differing byte fails the item.
            for (std::size_t i = 0; i < first.size(); ++i)
                differing += first[i] != again[i];
            EXPECT_EQ(differing, 0) << "after text of " << b.pixels << " px drawn at x " << b.x;
        }
    }
}

TEST_F(ArtisticText, GradientsRunInTheirDirection)
{
    // Face 0xCC red, second colour yellow: green grows towards the second colour.
    const struct {
        int gradient;
        bool vertical;
        bool secondAtStart;
    } cases[] = {{1, true, false}, {4, true, true}, {2, false, false}, {5, false, true}};
    for (const auto& c : cases) {
        CArtisticTextItem a;
        a.m_strText = QString(QChar(0x2588)).toUtf8().constData();
        a.m_nFrameWidth = 0;
        a.m_nLineWidth2 = 0;
        a.m_nGradient = c.gradient;
        a.Render(0);
        CDib& d = a.StateBitmap(0);
        const int w = d.GetWidth(), h = d.GetHeight();
        // The first and last fully covered pixel along the gradient's axis.
        int first = -1, last = -1;
        const int n = c.vertical ? h : w;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = c.vertical ? At(a, w / 3, i) : At(a, i, h / 2);
            // A top byte of 0 marks a fully covered, opaque pixel.
            if ((p >> 24) == 0) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        ASSERT_GE(first, 0) << c.gradient;
        // The covered span must be longer than 4 pixels for the two ends to differ.
        ASSERT_GT(last, first + 4) << c.gradient;
        // Green sits in bits 8 to 15, and the two ends must differ by more than 20.
        const auto green = [&](int i) { return int(((c.vertical ? At(a, w / 3, i) : At(a, i, h / 2)) >> 8) & 0xFF); };
        // With the second colour at the start, green falls along the axis; otherwise it rises.
        if (c.secondAtStart)
            EXPECT_GT(green(first), green(last) + 20) << c.gradient;
        else
            EXPECT_LT(green(first) + 20, green(last)) << c.gradient;
    }
}

TEST_F(ArtisticText, EmptyTextKeepsThePreviousPicture)
{
    CArtisticTextItem a;
    a.m_strText = "Keep";
    a.Render(0);
    const int w = a.StateBitmap(0).GetWidth();
    ASSERT_GT(w, 0);
    a.m_strText = "";
    // Rendering an empty string leaves both the bitmap and m_nRenderWidth as they were.
    a.Render(0);
    EXPECT_EQ(a.StateBitmap(0).GetWidth(), w);
    EXPECT_EQ(a.m_nRenderWidth, w);
}

TEST_F(ArtisticText, ResizingScalesTheFont)
{
    const struct {
        int oldWidth, newWidth;
        LONG height, expected;
    } cases[] = {{200, 100, -48, -24}, {100, 300, -20, -60}, {0, 100, -48, -48}, {500, 1, -48, -1}};
    for (const auto& c : cases) {
        CArtisticTextItem a;
        a.m_nWidth = c.oldWidth;
        a.m_lf.lfHeight = c.height;
        a.SetRect(10, 20, 10 + c.newWidth, 60);
        EXPECT_EQ(a.m_lf.lfHeight, c.expected) << c.oldWidth << " -> " << c.newWidth;
        // SetRect also takes the left edge and resets m_nUploadState to 0.
        EXPECT_EQ(a.m_nX, 10);
        EXPECT_EQ(a.m_nUploadState, 0);
    }
}

TEST_F(ArtisticText, RecordsAndDescriptions)
{
    CArtisticTextItem a;
    a.m_strText = "Rec";
    a.m_crFill2 = 0x010203;
    a.m_nCharExtra = 3;
    a.m_nLineStyle2 = 4;
    a.Render(0);
    const std::vector<BYTE> bytes = picturetest::Store(a);
    CArtisticTextItem b;
    picturetest::Load(b, bytes);
    // A stored record loaded into a fresh item must store back to the same bytes.
    EXPECT_EQ(picturetest::Store(b), bytes);
    EXPECT_EQ(b.m_nCharExtra, 3);
    EXPECT_EQ(b.m_nLineStyle2, 4);

    CSymbolItem s;
    s.m_nGlyph = 'A';
    s.m_lf.lfHeight = -16;
    s.m_nLineStyle2 = 2;
    const CString d = s.Describe();
    // With no face set, a -16 height is described as 12pt in Wingdings, which matches 16 x 72 /
    // 96.
    EXPECT_EQ(d.Right(18), CString("(A) Wingdings 12pt")) << d.GetString();
    s.Render(0);
    const std::vector<BYTE> sb = picturetest::Store(s);
    // The glyph byte comes first after the base record, then seven int32.
    ASSERT_GE(sb.size(), 29u);
    // One glyph byte plus seven 4-byte values is 29 bytes from the end.
    EXPECT_EQ(sb[sb.size() - 29], 'A');
    CSymbolItem t;
    picturetest::Load(t, sb);
    EXPECT_EQ(t.m_nGlyph, 'A');
    EXPECT_EQ(t.m_nLineStyle2, 2);
    EXPECT_EQ(picturetest::Store(t), sb);
}

TEST_F(ArtisticText, SymbolFacesDrawTheirCharacters)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Symbol");
    // The Symbol and Wingdings faces map character codes to Unicode characters; other faces keep
    // the character as it is.
    EXPECT_EQ(SymbolGlyphText(lf, 'a'), QString(QChar(0x03B1)));
    EXPECT_EQ(SymbolGlyphText(lf, 'W'), QString(QChar(0x03A9)));
    std::strcpy(lf.lfFaceName, "Wingdings");
    EXPECT_EQ(SymbolGlyphText(lf, 'J'), QString(QChar(0x263A)));
    EXPECT_EQ(SymbolGlyphText(lf, 0xFC), QString(QChar(0x2714)));
    // The window buttons the browser frame of the canvas draws.
    EXPECT_EQ(SymbolGlyphText(lf, 'x'), QString(QChar(0x2327)));
    EXPECT_EQ(SymbolGlyphText(lf, 'y'), QString(QChar(0x2353)));
    std::strcpy(lf.lfFaceName, "Arial");
    EXPECT_EQ(SymbolGlyphText(lf, 'J'), QString("J"));
}

TEST_F(ArtisticText, RenderedTextsAndSymbolsMatchReferences)
{
    const struct {
        const char* name;
        const char* text;
        // faceRelief goes into m_nInteriorShading, and italic into lfItalic.
        int gradient, twoWay, faceRelief, stretch, italic;
    } texts[] = {
        {"arttext_default", "Tessel", 1, 0, 0, 100, 0},
        {"arttext_circular_metal", "Ag", 3, 1, 4, 100, 1},
        {"arttext_solid_glass_wide", "Hi", 0, 0, 5, 150, 0},
    };
    for (const auto& c : texts) {
        CArtisticTextItem a;
        a.m_strText = c.text;
        a.m_lf.lfHeight = -32;
        a.m_nGradient = c.gradient;
        a.m_bGradient2Way = c.twoWay;
        a.m_nInteriorShading = c.faceRelief;
        a.m_nStretch = c.stretch;
        a.m_lf.lfItalic = BYTE(c.italic);
        a.Render(0);
        // 8 per byte; glyph edges of another font version may differ on up to 6% of pixels.
        renderref::ExpectMatchesReference(a.StateBitmap(0), c.name, 8, 0.06);
    }
    const struct {
        const char* name;
        const char* face;
        BYTE glyph;
    } symbols[] = {{"symbol_wingdings_smiley", "Wingdings", 'J'}, {"symbol_greek_omega", "Symbol", 'W'}};
    for (const auto& c : symbols) {
        CSymbolItem s;
        std::strcpy(s.m_lf.lfFaceName, c.face);
        s.m_lf.lfHeight = -40;
        s.m_nGlyph = c.glyph;
        s.Render(0);
        renderref::ExpectMatchesReference(s.StateBitmap(0), c.name, 8, 0.06);
    }
}

} // namespace

} // namespace artistic_text_item_test
