// Laying out a loaded picture item before its look is drawn: the size measured from the
// settings equals the size of the rendered look, and everything the item stores (hence
// a save) is what rendering stores; where only drawing tells, the look renders.
#include "PictureTestSupport.h"
#include "RenderedReference.h"

#include "framework/core/MessageBox.h"
#include "model/RenderBudget.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SymbolItem.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace measured_look_test {

namespace {

// Stores the item's record together with its extras, as a project save does.
std::vector<BYTE> StoreRecord(CItem& item) { return picturetest::StoreWithExtras(item); }

// Loads into a fresh item of the given kind. A failed load is reported but the item is still
// returned, so the test goes on.
template <typename Item> std::unique_ptr<Item> LoadRecord(const std::vector<BYTE>& bytes)
{
    auto item = std::make_unique<Item>();
    EXPECT_TRUE(picturetest::LoadWithExtras(*item, bytes));
    return item;
}

// Builds an image item that holds a w by h gradient PNG, decodes it, and gives the render size and
// the box the picture's own size.
std::unique_ptr<CImageItem> Picture(int w, int h)
{
    auto i = std::make_unique<CImageItem>();
    const auto png = picturetest::PngBytes(picturetest::Gradient(w, h));
    i->m_blob.Assign(png.data(), png.size());
    DecodeStoredImage(*i);
    i->m_nRenderWidth = w;
    i->m_nRenderHeight = h;
    i->m_nWidth = w;
    i->m_nHeight = h;
    return i;
}

// The shared effects, set on any kind.
struct Effects {
    double rotation = 0.0;
    int shadowKind = 0, shadowOffset = 0, shadowBlur = 4;
    int edgeKind = 0, edgeSize = 30;
    int padding = 0;
};

// Copies the effects onto any item kind. Any nonzero edge kind turns on the left and top edges,
// and kind 2 also turns on the right. For example, ellipticFade fades left, top and right, while
// linearFade fades only left and top.
void Apply(CImageItemBase& item, const Effects& e)
{
    item.m_dRotation = e.rotation;
    item.m_nShadowKind = e.shadowKind;
    item.m_nShadowOffset = e.shadowOffset;
    item.m_nShadowBlur = e.shadowBlur;
    item.m_nEdgeKind = e.edgeKind;
    item.m_nEdgeSize = e.edgeSize;
    item.m_nEdgeLeft = item.m_nEdgeTop = e.edgeKind != 0;
    item.m_nEdgeRight = e.edgeKind == 2;
    item.m_nPadding = e.padding;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<CImageItemBase>()> make;
    // false: only drawing tells the size, so laying out renders the look
    bool measured = true;
};

// Default-constructs an item of any kind and applies the effects first, so the case's own settings
// override them.
template <typename Item>
std::unique_ptr<CImageItemBase> Make(const Effects& e, const std::function<void(Item&)>& set = {})
{
    auto item = std::make_unique<Item>();
    Apply(*item, e);
    if (set)
        set(*item);
    return item;
}

// Same as Make, but starts from a decoded picture of the given size.
std::unique_ptr<CImageItemBase> Image(int w, int h, const Effects& e, const std::function<void(CImageItem&)>& set = {})
{
    auto item = Picture(w, h);
    Apply(*item, e);
    if (set)
        set(*item);
    return item;
}

// Each case holds a factory rather than an item, so every test and every use gets fresh items.
std::vector<Case> Cases()
{
    // The rotations cover right angles, odd and negative angles, and one just short of a full
    // turn.
    Effects rot15, rot90, rot180, rotOdd, rotNeg, rotNear;
    rot15.rotation = 15.0;
    rot90.rotation = 90.0;
    rot180.rotation = 180.0;
    rotOdd.rotation = 33.3;
    rotNeg.rotation = -47.0;
    rotNear.rotation = 359.99;
    Effects shadowFlat, shadowSoft, shadowFar, shadowMost;
    shadowFlat.shadowKind = 1, shadowFlat.shadowOffset = 0, shadowFlat.shadowBlur = 0;
    shadowSoft.shadowKind = 1, shadowSoft.shadowOffset = 3, shadowSoft.shadowBlur = 6;
    shadowFar.shadowKind = 2, shadowFar.shadowOffset = 40, shadowFar.shadowBlur = 12;
    // The extremes: an offset of 1000 and a blur of 31.
    shadowMost.shadowKind = 1, shadowMost.shadowOffset = 1000, shadowMost.shadowBlur = 31;
    Effects linearFade, ellipticFade, padded;
    linearFade.edgeKind = 1, linearFade.edgeSize = 40;
    ellipticFade.edgeKind = 2, ellipticFade.edgeSize = 100;
    padded.padding = 5;
    Effects everything;
    everything.rotation = 21.5, everything.shadowKind = 1, everything.shadowOffset = 4, everything.shadowBlur = 9;
    everything.edgeKind = 2, everything.padding = 2;
    Effects costlyShadow; // a blur the ceiling on shadow work may reduce: its pixels decide
    costlyShadow.shadowKind = 1, costlyShadow.shadowBlur = 31;

    // Cases whose third field is false are those where only drawing tells the size: costly
    // shadows, an image without a picture, a shape of zero width and artistic text without text.
    return {
        {"image at its own size", [] { return Image(40, 30, {}); }},
        {"image resampled",
         [] { return Image(40, 30, {}, [](CImageItem& i) { i.m_nRenderWidth = 55, i.m_nRenderHeight = 17; }); }},
        {"image rotated 15", [=] { return Image(40, 30, rot15); }},
        {"image rotated 90", [=] { return Image(40, 30, rot90); }},
        {"image rotated 180", [=] { return Image(41, 29, rot180); }},
        {"image rotated 33.3", [=] { return Image(40, 30, rotOdd); }},
        {"image rotated -47", [=] { return Image(40, 30, rotNeg); }},
        {"image rotated 359.99", [=] { return Image(40, 30, rotNear); }},
        {"image with a flat shadow", [=] { return Image(40, 30, shadowFlat); }},
        {"image with a soft shadow", [=] { return Image(40, 30, shadowSoft); }},
        {"image with a far shadow", [=] { return Image(40, 30, shadowFar); }},
        {"image with the farthest, softest shadow", [=] { return Image(40, 30, shadowMost); }},
        {"image with a linear edge fade", [=] { return Image(40, 30, linearFade); }},
        {"image with an elliptical edge fade", [=] { return Image(40, 30, ellipticFade); }},
        {"image with padding", [=] { return Image(40, 30, padded); }},
        {"image framed, supersampled",
         [] {
             return Image(40, 30, {},
                          [](CImageItem& i) { i.m_nFrameWidth = 3, i.m_nFrameShape = 1, i.m_nSupersampling = 1; });
         }},
        {"image framed, not supersampled",
         [] {
             return Image(40, 30, {},
                          [](CImageItem& i) { i.m_nFrameWidth = 7, i.m_nFrameShape = 2, i.m_nSupersampling = 0; });
         }},
        {"image resampled, framed, with every effect",
         [=] {
             return Image(40, 30, everything,
                          [](CImageItem& i) { i.m_nRenderWidth = 63, i.m_nRenderHeight = 44, i.m_nFrameWidth = 2; });
         }},
        {"image with a costly shadow", [=] { return Image(250, 250, costlyShadow); }, false},
        {"image with a shadow the ceiling reduces",
         [=] { return Image(60, 60, costlyShadow, [](CImageItem& i) { i.m_nRenderWidth = i.m_nRenderHeight = 800; }); },
         false},
        {"image without a picture", [] { return std::unique_ptr<CImageItemBase>(std::make_unique<CImageItem>()); },
         false},

        {"shape", [] { return Make<CShapeItem>({}); }},
        {"shape not supersampled, wide frame",
         [] { return Make<CShapeItem>({}, [](CShapeItem& s) { s.m_nSupersampling = 0, s.m_nFrameWidth = 9; }); }},
        {"shape without a frame",
         [] { return Make<CShapeItem>({}, [](CShapeItem& s) { s.m_nFrameWidth = 0, s.m_nFrameShape = 3; }); }},
        {"shape rotated 90 with a soft shadow",
         [=] {
             Effects e = rot90;
             e.shadowKind = 2, e.shadowOffset = 5, e.shadowBlur = 3;
             return Make<CShapeItem>(e, [](CShapeItem& s) { s.m_nRenderWidth = 71, s.m_nRenderHeight = 23; });
         }},
        {"shape with every effect", [=] { return Make<CShapeItem>(everything); }},
        {"shape with a caption",
         [] { return Make<CShapeItem>({}, [](CShapeItem& s) { s.m_caption.m_strText = "Go on"; }); }},
        {"shape whose caption stores a stale size and font",
         [=] {
             // The caption's stored size, font height and colour do not match its text. After
             // laying out, the measured item must store what rendering stores.
             return Make<CShapeItem>(shadowSoft, [](CShapeItem& s) {
                 s.m_caption.m_strText = "Next";
                 s.m_caption.m_nRenderWidth = 3;
                 s.m_caption.m_nRenderHeight = 2;
                 s.m_caption.m_lf.lfHeight = -70;
                 s.m_caption.m_crText = 0x123456;
             });
         }},
        {"shape of no size", [] { return Make<CShapeItem>({}, [](CShapeItem& s) { s.m_nRenderWidth = 0; }); }, false},

        {"artistic text",
         [] { return Make<CArtisticTextItem>({}, [](CArtisticTextItem& a) { a.m_strText = "Wave"; }); }},
        {"artistic text storing a stale render size",
         [] {
             return Make<CArtisticTextItem>({}, [](CArtisticTextItem& a) {
                 a.m_strText = "Stale";
                 a.m_nRenderWidth = 1, a.m_nRenderHeight = 900;
             });
         }},
        {"artistic text italic, stretched, spaced, two outlines",
         [] {
             return Make<CArtisticTextItem>({}, [](CArtisticTextItem& a) {
                 a.m_strText = "Spaced out";
                 a.m_lf.lfItalic = 1;
                 a.m_nStretch = 150;
                 a.m_nCharExtra = 5;
                 a.m_nFrameWidth = 3;
                 a.m_nLineWidth2 = 4;
             });
         }},
        {"artistic text rotated with a shadow",
         [=] {
             Effects e = rotOdd;
             e.shadowKind = 1, e.shadowOffset = 6, e.shadowBlur = 8;
             return Make<CArtisticTextItem>(e, [](CArtisticTextItem& a) { a.m_strText = "Tilt"; });
         }},
        {"artistic text without text", [] { return Make<CArtisticTextItem>({}); }, false},

        {"symbol", [] { return Make<CSymbolItem>({}, [](CSymbolItem& s) { s.m_nGlyph = 0x41; }); }},
        {"symbol of the Symbol face, rotated, faded",
         [=] {
             Effects e = rot15;
             e.edgeKind = 1;
             return Make<CSymbolItem>(e, [](CSymbolItem& s) {
                 std::strcpy(s.m_lf.lfFaceName, "Symbol");
                 s.m_nGlyph = 0x61;
                 s.m_nRenderWidth = 2;
             });
         }},
        {"symbol of 92 px, framed, with a second line and a gradient, its picture's size kept as 0 x 0",
         [] {
             return Make<CSymbolItem>({}, [](CSymbolItem& s) {
                 std::strcpy(s.m_lf.lfFaceName, "Wingdings");
                 s.m_lf.lfHeight = -92;
                 s.m_nGlyph = 0x4A;
                 s.m_nFrameWidth = 2;
                 s.m_nLineWidth2 = 2;
                 s.m_nGradient = 1;
                 // The render size is kept at 0 by 0 while the symbol still has a font size, a
                 // frame and a second line.
                 s.m_nRenderWidth = s.m_nRenderHeight = 0;
             });
         }},

        {"image button", [] { return Make<CImageButtonItem>({}); }},
        {"image button supersampled 4, caption shadowed, with every effect",
         [=] {
             return Make<CImageButtonItem>(everything, [](CImageButtonItem& b) {
                 b.m_nSupersampling = 4;
                 b.m_nCaptionStyle = 1;
                 b.m_nFrameWidth = 3;
                 b.m_nRenderWidth = 120, b.m_nRenderHeight = 37;
             });
         }},
        {"PayPal button with a shadow", [=] { return Make<CPayPalItem>(shadowFar); }},
    };
}

// Recreates an item of the same kind as the sample from a record. The first cast that succeeds
// decides, so a kind derived from another must be tested before it. Anything that matches none of
// them loads as a CImageItem.
std::unique_ptr<CImageItemBase> LoadLike(const CImageItemBase& like, const std::vector<BYTE>& record)
{
    if (dynamic_cast<const CPayPalItem*>(&like))
        return LoadRecord<CPayPalItem>(record);
    if (dynamic_cast<const CImageButtonItem*>(&like))
        return LoadRecord<CImageButtonItem>(record);
    if (dynamic_cast<const CSymbolItem*>(&like))
        return LoadRecord<CSymbolItem>(record);
    if (dynamic_cast<const CArtisticTextItem*>(&like))
        return LoadRecord<CArtisticTextItem>(record);
    if (dynamic_cast<const CShapeItem*>(&like))
        return LoadRecord<CShapeItem>(record);
    return LoadRecord<CImageItem>(record);
}

// The fixture makes sure fonts are present, resets the render budget, and answers every message
// box with IDOK so that no notice waits for a user.
class MeasuredLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderref::EnsureFonts();
        render_budget::Reset();
        // The previous handler is kept so that TearDown can restore it.
        m_previous = SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return IDOK; });
    }
    void TearDown() override
    {
        // The notice of a reduced blur comes after the current event: deliver it here.
        QCoreApplication::sendPostedEvents();
        SetMessageBoxHandler(m_previous);
        // Resets again so that no budget spent here carries into another test.
        render_budget::Reset();
    }
    MessageBoxHandler m_previous;
};

// Loads each case twice. One copy is rendered and then laid out; the other is laid out while its
// look is pending. Box, stored record and later drawing must agree.
TEST_F(MeasuredLook, SizeMeasuredAtLoadingEqualsSizeOfTheRenderedLook)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CImageItemBase> source = c.make();
        // A stale box in the file: laying out replaces it either way.
        source->m_nWidth = 7;
        source->m_nHeight = 5;
        // The record holds the stale 7 by 5 box.
        const std::vector<BYTE> record = StoreRecord(*source);

        // As opening did: every look rendered, then laid out.
        std::unique_ptr<CImageItemBase> rendered = LoadLike(*source, record);
        // Rendering before laying out gives the reference size.
        rendered->EnsureRendered();
        rendered->RecalcLayout();

        // As opening does now: laid out while the look is pending.
        std::unique_ptr<CImageItemBase> measured = LoadLike(*source, record);
        // A freshly loaded item must not have drawn its look yet.
        ASSERT_TRUE(measured->IsRenderPending());
        measured->RecalcLayout();
        // Measured cases stay pending after laying out. The others have to render while laying
        // out.
        EXPECT_EQ(measured->IsRenderPending(), c.measured);
        EXPECT_EQ(measured->m_nWidth, rendered->m_nWidth);
        EXPECT_EQ(measured->m_nHeight, rendered->m_nHeight);
        if (c.measured) {
            // An invalid state 0 bitmap shows that laying out drew nothing.
            EXPECT_FALSE(measured->m_state[0].IsValid()) << "laying out drew the look";
            // the stale box is gone: the measure is not the stored size
            EXPECT_NE(measured->m_nWidth, 7);
        }
        // What a save writes: sizes, and what a render stores besides (a text's render
        // size, a shape caption's font and size).
        const std::vector<BYTE> measuredRecord = StoreRecord(*measured);
        // Saving the measured item must write the same bytes as saving the rendered one.
        EXPECT_EQ(measuredRecord, StoreRecord(*rendered));

        // The look drawn later has the measured size (or, drawn reduced under the ceiling on
        // a look's pixels, stands for it), and laying out again keeps it.
        const CDib& look = measured->StateBitmap(0);
        EXPECT_FALSE(measured->IsRenderPending());
        EXPECT_EQ(look.IsValid(), rendered->m_state[0].IsValid());
        if (look.IsValid()) {
            const CSize box = measured->LookBox();
            // The bitmap has the look box's size exactly when the box's pixel count is within
            // kMaxLookPixels. Above that, the bitmap is drawn reduced. The product is taken in 64
            // bits so that large boxes cannot overflow.
            EXPECT_EQ(box == CSize(look.GetWidth(), look.GetHeight()),
                      std::int64_t(box.cx) * box.cy <= render_budget::kMaxLookPixels);
            // The look box plus the left and right insets, and the top and bottom insets, must
            // make up the item's width and height.
            EXPECT_EQ(box.cx + measured->m_nInset[SIDE_LEFT] + measured->m_nInset[SIDE_RIGHT], measured->m_nWidth);
            EXPECT_EQ(box.cy + measured->m_nInset[SIDE_TOP] + measured->m_nInset[SIDE_BOTTOM], measured->m_nHeight);
        }
        // Laying out again after drawing must leave the saved record unchanged.
        measured->RecalcLayout();
        EXPECT_EQ(StoreRecord(*measured), measuredRecord);
    }
}

// A clone laid out over a source whose look is pending must get the rendered source's size without
// making the source draw.
TEST_F(MeasuredLook, CloneOfAPendingLookMeasuresWithoutDrawing)
{
    // Four cases with rotation and shadows, one each for an image, a shape, artistic text and an
    // image button.
    const char* const names[] = {"image rotated 33.3", "shape with every effect", "artistic text rotated with a shadow",
                                 "image button supersampled 4, caption shadowed, with every effect"};
    for (const Case& c : Cases()) {
        // Looks the case up by name and skips every case not in the list.
        if (std::find_if(std::begin(names), std::end(names), [&](const char* n) { return std::strcmp(n, c.name) == 0; })
            == std::end(names))
            continue;
        SCOPED_TRACE(c.name);
        std::unique_ptr<CImageItemBase> source = c.make();
        const std::vector<BYTE> record = StoreRecord(*source);
        std::unique_ptr<CImageItemBase> pending = LoadLike(*source, record);
        std::unique_ptr<CImageItemBase> rendered = LoadLike(*source, record);
        rendered->EnsureRendered();

        // The lazy clone points at the pending source and the eager one at the rendered source.
        CImageCloneItem lazy, eager;
        lazy.m_pSource = pending.get();
        eager.m_pSource = rendered.get();
        lazy.RecalcLayout();
        eager.RecalcLayout();
        // Laying out the clone must leave its source pending.
        EXPECT_TRUE(pending->IsRenderPending());
        // A width above zero keeps two empty sizes from passing the equality checks below.
        EXPECT_GT(lazy.m_nWidth, 0);
        EXPECT_EQ(lazy.m_nWidth, eager.m_nWidth);
        EXPECT_EQ(lazy.m_nHeight, eager.m_nHeight);
    }
}

} // namespace

} // namespace measured_look_test
