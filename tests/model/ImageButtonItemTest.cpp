// Image buttons: colours, the outside matte, mouse-over looks, the record, the numbered
// looks and rendered pictures against references.
#include "model/items/ImageButtonItem.h"
#include "PictureTestSupport.h"
#include "RenderedReference.h"

#include <gtest/gtest.h>
#include <functional>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace image_button_item_test {

namespace {

// Calls renderref::EnsureFonts before each test, since these buttons render captions.
class ImageButton : public ::testing::Test {
protected:
    void SetUp() override { renderref::EnsureFonts(); }
};

// Brackets GetPixel with BeginPixels and EndPixels on the bitmap of the given state, 0 for the
// normal look and 1 for the mouse-over look made by RenderOverState; pixels read as 0xTTRRGGBB.
std::uint32_t At(CImageButtonItem& b, int state, int x, int y)
{
    CDib& d = b.StateBitmap(state);
    d.BeginPixels();
    const std::uint32_t p = d.GetPixel(x, y);
    d.EndPixels();
    return p;
}

TEST_F(ImageButton, NewButtonHasItsBorderFaceAndMatte)
{
    CImageButtonItem b;
    b.Render(0);
    ASSERT_EQ(b.StateBitmap(0).GetWidth(), 88);
    ASSERT_EQ(b.StateBitmap(0).GetHeight(), 35);
    EXPECT_EQ(At(b, 0, 0, 0), 0xFFFFFF00u);  // outside the rounded corner: yellow, transparent
    EXPECT_EQ(At(b, 0, 44, 0), 0x00C0C0C0u); // outer hairline
    EXPECT_EQ(At(b, 0, 44, 2), 0x00FFFF00u); // yellow border
    // Silver face shaded "3D": rows 68-71 of the working surface, 192 less 44 or 47.
    const std::uint32_t face = At(b, 0, 20, 17);
    EXPECT_EQ(face >> 24, 0u);
    EXPECT_NEAR(int(face & 0xFF), 146, 1);
    EXPECT_EQ((face >> 16) & 0xFF, face & 0xFF);
}

TEST_F(ImageButton, MatteFollowsBorderHairlineAndBackground)
{
    // In each case the corner is fully transparent and takes the colour of the outermost ring
    // drawn: the yellow border when there is one, else the hairline, else the background.
    // RGB(0x10, 0x20, 0x30) shows up as 0x102030 in the pixel.
    const struct {
        int border, hairline;
        std::uint32_t corner;
    } cases[] = {{4, 1, 0xFFFFFF00u}, {0, 1, 0xFF102030u}, {0, 0, 0xFF405060u}};
    for (const auto& c : cases) {
        CImageButtonItem b;
        b.m_nFrameWidth = c.border;
        b.m_bHairline = c.hairline;
        b.m_crHairline = RGB(0x10, 0x20, 0x30);
        b.m_crBackground = RGB(0x40, 0x50, 0x60);
        b.Render(0);
        EXPECT_EQ(At(b, 0, 0, 0), c.corner) << c.border << " " << c.hairline;
    }
}

TEST_F(ImageButton, MouseOverLookComesOnlyFromHoverFields)
{
    // HasRollover is true only when a hover field is set: a colour shift alone gives none, any
    // Plus1 field set to 1 already counts, and an item of type ITEM_GIF has none even with a hover
    // face.
    const struct {
        std::function<void(CImageButtonItem&)> set;
        bool rollover;
    } cases[] = {
        {[](CImageButtonItem&) {}, false},
        {[](CImageButtonItem& b) { b.m_crOverShift = 0x00A0A0A0; }, false},
        {[](CImageButtonItem& b) { b.m_crHoverCaption = 0x0000FF; }, true},
        {[](CImageButtonItem& b) { b.m_crHoverFace = 0x00FF00; }, true},
        {[](CImageButtonItem& b) { b.m_crHoverBorder = 0x000000; }, true},
        {[](CImageButtonItem& b) { b.m_nHoverShadingPlus1 = 1; }, true},
        {[](CImageButtonItem& b) { b.m_nHoverBorderWidthPlus1 = 1; }, true},
        {[](CImageButtonItem& b) {
             b.m_crHoverFace = 0x00FF00;
             b.m_nType = ITEM_GIF;
         },
         false},
    };
    // i numbers the case in a failure message.
    int i = 0;
    for (const auto& c : cases) {
        CImageButtonItem b;
        c.set(b);
        EXPECT_EQ(b.HasRollover(), c.rollover) << i++;
    }
}

TEST_F(ImageButton, OverStateUsesHoverValues)
{
    CImageButtonItem caption;
    // With only a hover caption colour set, the border, face and corner pixels match between the
    // two states, so only the caption may differ.
    caption.m_crHoverCaption = 0x0000FF;
    caption.Render(0);
    caption.RenderOverState();
    for (auto p : {std::pair{44, 2}, std::pair{20, 17}, std::pair{0, 0}})
        EXPECT_EQ(At(caption, 0, p.first, p.second), At(caption, 1, p.first, p.second));

    CImageButtonItem width; // hover width 1 means no border
    width.m_nHoverBorderWidthPlus1 = 1;
    width.Render(0);
    width.RenderOverState();
    EXPECT_LT(At(width, 0, 44, 2) & 0xFF, 20u);  // yellow border: no blue
    EXPECT_GT(At(width, 1, 44, 2) & 0xFF, 100u); // silver face instead
}

TEST_F(ImageButton, RecordKeepsHoverFieldsAndGatesTheHairlineColour)
{
    CImageButtonItem a;
    a.m_crHoverBorder = 0x010203;
    a.m_crHoverFace = 0x040506;
    a.m_crHoverCaption = 0x070809;
    a.m_nHoverShadingPlus1 = 3;
    a.m_nHoverBorderWidthPlus1 = 2;
    a.m_bGlass = 1;
    a.m_bHairline = 0;
    a.m_nCaptionStyle = 2;
    a.m_crBackground = 0x0A0B0C;
    a.m_bInnerShadow = 1;
    a.m_crHairline = 0x123456;
    // Storing, loading and storing again must give the same bytes; the hairline colour and the
    // caption style survive.
    const std::vector<BYTE> bytes = picturetest::Store(a);
    CImageButtonItem b;
    picturetest::Load(b, bytes);
    EXPECT_EQ(picturetest::Store(b), bytes);
    EXPECT_EQ(b.m_crHairline, 0x123456u);
    EXPECT_EQ(b.m_nCaptionStyle, 2);
    EXPECT_TRUE(b.StateBitmap(0).IsValid()); // the load renders

    // Before version 88 the button reads its ten other fields and not the hairline colour.
    auto remainingAfter = [&](CImageItemBase& item) {
        CMemFile f(bytes.data(), bytes.size());
        CArchive ar(&f, CArchive::load);
        item.Serialize(ar, 87);
        return ar.GetRemaining();
    };
    // remainingAfter reads the stored bytes from the start at version 87 and returns what is left;
    // the button leaves 40 fewer than the base item, four bytes for each of its fields, and its
    // hairline colour stays at 0xC0C0C0.
    CImageItemBase base;
    CImageButtonItem old;
    old.m_nRenderWidth = 0; // whatever the misaligned read gives, keep the rendering small
    const auto baseRest = remainingAfter(base);
    EXPECT_EQ(remainingAfter(old) + 40, baseRest);
    EXPECT_EQ(old.m_crHairline, 0xC0C0C0u);
}

TEST_F(ImageButton, PresetsSetTheLookAndIgnoreUnknownNumbers)
{
    CImageButtonItem b;
    b.m_lf.lfCharSet = SYMBOL_CHARSET;
    b.m_crHoverFace = 0x123456;
    b.m_nCaptionStyle = 3;
    // Preset 9 replaces font, frame, colours, glass and caption style, and sets the hover face to
    // 0xFFFFFFFF, which HasRollover does not count, so the earlier hover face no longer gives a
    // mouse-over look.
    ApplyButtonPreset(b, 9);
    EXPECT_STREQ(b.m_lf.lfFaceName, "Verdana");
    EXPECT_EQ(b.m_lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(b.m_lf.lfWeight, 700);
    EXPECT_EQ(b.m_nFrameShape, 3);
    EXPECT_EQ(b.m_nFrameWidth, 6);
    EXPECT_EQ(b.m_nFrameShading, 2);
    EXPECT_EQ(b.m_crText, 0xFFFFFFu);
    EXPECT_EQ(b.m_crSecond, 0x0000FFu);
    EXPECT_EQ(b.m_crFrame, 0x00D0FFu);
    EXPECT_EQ(b.m_nInteriorShading, 2);
    EXPECT_EQ(b.m_crHairline, 0x5C98FFu);
    EXPECT_EQ(b.m_bGlass, 1);
    EXPECT_EQ(b.m_crHoverFace, 0xFFFFFFFFu);
    EXPECT_EQ(b.m_nCaptionStyle, 0);
    EXPECT_FALSE(b.HasRollover());
    ApplyButtonPreset(b, 8);
    EXPECT_EQ(b.m_lf.lfItalic, 1);
    EXPECT_STREQ(b.m_lf.lfFaceName, "Times New Roman");

    const std::vector<BYTE> before = picturetest::Store(b);
    // Preset numbers it does not know change nothing that is stored.
    for (int n : {14, -1, 1000}) {
        ApplyButtonPreset(b, n);
        EXPECT_EQ(picturetest::Store(b), before) << n;
    }
}

TEST_F(ImageButton, RenderedButtonsMatchReferences)
{
    const struct {
        const char* name;
        int preset; // -1: the new button
        int captionStyle;
        int state;
    } cases[] = {
        {"button_default", -1, 0, 0},        {"button_preset3_glass", 3, 1, 0},
        {"button_preset9_inset", 9, 2, 0},   {"button_preset13_outset_over", 13, 3, 1},
        {"button_preset1_ellipse", 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a new button. The hover face is set so the over look differs, and
        // RenderOverState always runs, so state only picks which bitmap is compared; preset 1 gets
        // frame shape 1, and only preset 9 gets an inner shadow.
        CImageButtonItem b;
        if (c.preset >= 0)
            ApplyButtonPreset(b, c.preset);
        if (c.preset == 1)
            b.m_nFrameShape = 1;
        b.m_nCaptionStyle = c.captionStyle;
        b.m_bInnerShadow = c.preset == 9;
        b.m_crHoverFace = 0x208020;
        b.Render(0);
        b.RenderOverState();
        // 8 per byte; up to 4% of the pixels (caption glyph edges) may differ more.
        renderref::ExpectMatchesReference(b.StateBitmap(c.state), c.name, 8, 0.04);
    }
}

} // namespace

} // namespace image_button_item_test
