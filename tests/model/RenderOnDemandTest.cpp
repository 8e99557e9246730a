// Looks rendered on demand: loading only reads, the first paint after a load shows what
// the item showed before it was saved, a change renders anew; and the ceiling on the
// work of one rendering (shadow blur over a large picture).
#include "PictureTestSupport.h"
#include "RenderedReference.h"

#include "framework/core/CFile.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/MessageBox.h"
#include "framework/core/PackedBitmap.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/BitmapEffects.h"
#include "model/RenderBudget.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SymbolItem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace render_on_demand_test {

namespace {

std::vector<BYTE> StoreRecord(CItem& item) { return picturetest::StoreWithExtras(item); }

void LoadRecord(CItem& item, const std::vector<BYTE>& bytes) { EXPECT_TRUE(picturetest::LoadWithExtras(item, bytes)); }

// The item painted on white, at its own size.
QImage Paint(CItem& item)
{
    QImage image(std::max(1, item.m_nWidth), std::max(1, item.m_nHeight), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc(&image);
    item.Draw(&dc);
    return image;
}

struct ItemCase {
    const char* name;
    std::function<std::unique_ptr<CImageItemBase>()> make;
};

// Rendered and laid out as the editor shows it: a frame draws by the laid-out size, so
// the second pass is the look the item keeps.
std::unique_ptr<CImageItemBase> Ready(std::unique_ptr<CImageItemBase> item)
{
    for (int pass = 0; pass < 2; ++pass) {
        item->Render(0);
        item->RecalcLayout();
    }
    return item;
}

std::vector<ItemCase> Cases()
{
    return {
        {"image with a shadow and a frame",
         [] {
             auto i = std::make_unique<CImageItem>();
             const auto png = picturetest::PngBytes(picturetest::Gradient(40, 30));
             i->m_blob.Assign(png.data(), png.size());
             DecodeStoredImage(*i);
             i->m_nRenderWidth = 40;
             i->m_nRenderHeight = 30;
             i->m_nShadowKind = 1;
             i->m_nShadowOffset = 3;
             i->m_nShadowBlur = 6;
             i->m_nShadowTransparency = 30;
             i->m_nFrameWidth = 2;
             i->m_crFrame = RGB(200, 0, 0);
             return Ready(std::move(i));
         }},
        {"rotated image with an edge fade",
         [] {
             auto i = std::make_unique<CImageItem>();
             const auto png = picturetest::PngBytes(picturetest::Gradient(30, 20));
             i->m_blob.Assign(png.data(), png.size());
             DecodeStoredImage(*i);
             i->m_nRenderWidth = 30;
             i->m_nRenderHeight = 20;
             i->m_dRotation = 20.0;
             i->m_nEdgeKind = 1;
             i->m_nEdgeLeft = 1;
             return Ready(std::move(i));
         }},
        {"shape with a caption and a shadow",
         [] {
             auto s = std::make_unique<CShapeItem>();
             s->m_nFrameShape = 1;
             s->m_nRenderWidth = 80;
             s->m_nRenderHeight = 50;
             s->m_nShadowKind = 1;
             s->m_nShadowBlur = 3;
             s->m_caption.m_strText = "Go";
             return Ready(std::move(s));
         }},
        {"artistic text",
         [] {
             auto a = std::make_unique<CArtisticTextItem>();
             a->m_strText = "Wave";
             a->m_nFrameWidth = 1;
             a->m_nGradient = 1;
             return Ready(std::move(a));
         }},
        {"symbol",
         [] {
             auto s = std::make_unique<CSymbolItem>();
             s->m_nGlyph = 0x41;
             return Ready(std::move(s));
         }},
        {"image button with a mouse-over look",
         [] {
             auto b = std::make_unique<CImageButtonItem>();
             b->m_strText = "Buy now";
             b->m_crHoverFace = RGB(0, 200, 0);
             return Ready(std::move(b));
         }},
        {"PayPal button",
         [] {
             auto p = std::make_unique<CPayPalItem>();
             return Ready(std::move(p));
         }},
    };
}

std::unique_ptr<CImageItemBase> Blank(const CImageItemBase& like)
{
    if (dynamic_cast<const CPayPalItem*>(&like))
        return std::make_unique<CPayPalItem>();
    if (dynamic_cast<const CImageButtonItem*>(&like))
        return std::make_unique<CImageButtonItem>();
    if (dynamic_cast<const CSymbolItem*>(&like))
        return std::make_unique<CSymbolItem>();
    if (dynamic_cast<const CArtisticTextItem*>(&like))
        return std::make_unique<CArtisticTextItem>();
    if (dynamic_cast<const CShapeItem*>(&like))
        return std::make_unique<CShapeItem>();
    return std::make_unique<CImageItem>();
}

bool SamePixels(const CDib& a, const CDib& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || !a.IsValid() || !b.IsValid())
        return false;
    const std::size_t n = std::size_t(a.GetWidth()) * std::size_t(a.GetHeight()) * 4;
    return std::memcmp(a.Lock(), b.Lock(), n) == 0;
}

class RenderOnDemand : public ::testing::Test {
protected:
    void SetUp() override { renderref::EnsureFonts(); }
};

TEST_F(RenderOnDemand, FirstPaintAfterLoadEqualsPaintBeforeSave)
{
    for (const ItemCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CImageItemBase> before = c.make();
        ASSERT_TRUE(before->m_state[0].IsValid());
        const QImage painted = Paint(*before);
        const CDib look = before->m_state[0];
        const std::vector<BYTE> record = StoreRecord(*before);

        std::unique_ptr<CImageItemBase> after = Blank(*before);
        LoadRecord(*after, record);
        // Loading only read: nothing is rendered until it is asked for.
        EXPECT_TRUE(after->IsRenderPending());
        EXPECT_FALSE(after->m_state[0].IsValid());
        EXPECT_EQ(after->m_nWidth, before->m_nWidth);
        EXPECT_EQ(after->m_nHeight, before->m_nHeight);

        EXPECT_EQ(Paint(*after), painted);
        EXPECT_FALSE(after->IsRenderPending());
        EXPECT_TRUE(SamePixels(after->m_state[0], look));
        // Measuring after the paint keeps the size the item had.
        after->RecalcLayout();
        EXPECT_EQ(after->m_nWidth, before->m_nWidth);
        EXPECT_EQ(after->m_nHeight, before->m_nHeight);
        EXPECT_EQ(StoreRecord(*after), record);
    }
}

TEST_F(RenderOnDemand, MeasuringAndTheMouseOverLookRenderWhatTheyNeed)
{
    for (const ItemCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CImageItemBase> before = c.make();
        const CDib look = before->m_state[0];
        const std::vector<BYTE> record = StoreRecord(*before);

        std::unique_ptr<CImageItemBase> measured = Blank(*before);
        LoadRecord(*measured, record);
        measured->m_nWidth = measured->m_nHeight = 0;
        measured->RecalcLayout();
        EXPECT_EQ(measured->m_nWidth, before->m_nWidth);
        EXPECT_EQ(measured->m_nHeight, before->m_nHeight);

        std::unique_ptr<CImageItemBase> over = Blank(*before);
        LoadRecord(*over, record);
        over->RenderOverState();
        EXPECT_TRUE(SamePixels(over->m_state[0], look));
        EXPECT_TRUE(SamePixels(over->StateBitmap(0), look));
    }
}

TEST_F(RenderOnDemand, ChangedItemRendersAnew)
{
    for (const ItemCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CImageItemBase> before = c.make();
        const std::vector<BYTE> record = StoreRecord(*before);
        std::unique_ptr<CImageItemBase> after = Blank(*before);
        LoadRecord(*after, record);
        const QImage first = Paint(*after);
        // A resize to a larger rectangle is a change: the look follows it.
        const int w = after->m_nWidth, h = after->m_nHeight;
        after->SetRect(0, 0, 2 * w, 2 * h);
        EXPECT_GT(after->m_state[0].GetWidth(), before->m_state[0].GetWidth());
        EXPECT_NE(Paint(*after), first);
        // Saved and loaded again, the changed look is what the first paint shows.
        const QImage changed = Paint(*after);
        std::unique_ptr<CImageItemBase> again = Blank(*before);
        LoadRecord(*again, StoreRecord(*after));
        EXPECT_EQ(Paint(*again), changed);
    }
}

// ---------------------------------------------------------------- the ceiling

TEST(RenderBudget, KernelTapsAreThePointsInsideTheCircle)
{
    const struct {
        int radius;
        std::int64_t taps;
    } cases[] = {{1, 1}, {2, 9}, {3, 25}, {4, 45}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(render_budget::ShadowKernelTaps(c.radius), c.taps) << c.radius;
}

TEST(RenderBudget, WindowsAreSortedByWhatTheyCover)
{
    // 3 x 2 opacity grid, zero outside; windows of 2 x 2 ending at each place.
    const std::uint8_t grid[] = {255, 255, 255, 255, 255, 0};
    render_budget::WindowScan scan(grid, 3, 2, 2);
    ASSERT_EQ(scan.Columns(), 5);
    const char* expected[] = {"MMMMZ", "MFMMZ", "MMMZZ", "ZZZZZ"};
    const int mixedCounts[] = {4, 3, 3, 0};
    for (int y = 0; y < 4; ++y) {
        std::uint8_t kinds[5];
        EXPECT_EQ(scan.Row(y, kinds), mixedCounts[y]) << y;
        std::string got;
        for (std::uint8_t k : kinds)
            got += k == render_budget::WindowScan::kMixed ? 'M' : k == render_budget::WindowScan::kFull ? 'F' : 'Z';
        EXPECT_EQ(got, expected[y]) << y;
    }
}

std::int64_t ShadowWork(const std::vector<std::uint8_t>& grid, int w, int h, int radius)
{
    const int k = 2 * radius + 1;
    render_budget::WindowScan scan(grid.data(), w, h, k);
    std::vector<std::uint8_t> kinds(std::size_t(scan.Columns()));
    std::int64_t mixed = 0;
    for (int y = 0; y < h + k; ++y)
        mixed += scan.Row(y, kinds.data());
    return mixed * render_budget::ShadowKernelTaps(radius);
}

TEST(RenderBudget, OnlyLargeWorkIsClamped)
{
    // Ordinary pictures keep the blur asked for, whatever it is.
    for (int side : {10, 200, 1000}) {
        std::vector<std::uint8_t> opaque(std::size_t(side) * side, 255);
        if (side <= 200) {
            EXPECT_EQ(render_budget::ClampShadowRadius(opaque.data(), side, side, 32), 32) << side;
        }
        EXPECT_EQ(render_budget::ClampShadowRadius(opaque.data(), side, side, 5), 5) << side;
    }
    // A picture whose every window mixes opacities costs by its area: the largest radius
    // within the ceiling, and never less than no blur at all.
    const int side = 2000;
    std::vector<std::uint8_t> noise(std::size_t(side) * side);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::uint8_t((i * 2654435761u) >> 13);
    const int r = render_budget::ClampShadowRadius(noise.data(), side, side, 32);
    EXPECT_LT(r, 32);
    EXPECT_GE(r, 1);
    if (r > 1) {
        EXPECT_LE(ShadowWork(noise, side, side, r), render_budget::kMaxShadowTaps);
    }
    EXPECT_GT(ShadowWork(noise, side, side, r + 1), render_budget::kMaxShadowTaps);
}

TEST(RenderBudget, ShadowMatchesTheDirectSumEverywhere)
{
    // The skipped windows and the four-at-once sums give what summing every window gives.
    CDib source;
    source.Create(23, 17);
    source.BeginPixels();
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            source.SetPixel(x, y,
                            (x > 3 && x < 15 && y > 2) ? 0x00336699u
                                : (x + y) % 5 == 0     ? 0x80112233u
                                                       : 0xFF000000u);
    source.EndPixels();
    const int r = 4, offset = 2, percent = 70;
    std::unique_ptr<CDib> shadow = MakeShadowBitmap(&source, percent, offset, r, 0x00102030u, RGB(255, 255, 255));
    ASSERT_TRUE(shadow);
    ASSERT_EQ(shadow->GetWidth(), 23 + offset + 2 * r + 1);
    ASSERT_EQ(shadow->GetHeight(), 17 + offset + 2 * r + 1);
    // The reference: every kernel point of every window, in order.
    auto opacityAt = [&](int x, int y) -> double {
        if (x < 0 || y < 0 || x >= 23 || y >= 17)
            return 0;
        return 255 - int(source.GetPixel(x, y) >> 24);
    };
    source.BeginPixels();
    shadow->BeginPixels();
    int checked = 0;
    for (int y = 0; y + offset < shadow->GetHeight(); ++y)
        for (int x = 0; x + offset < shadow->GetWidth(); ++x) {
            double sum = 0, weights = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const double w = std::max(0.0, r - std::sqrt(double(dx * dx + dy * dy))) / r;
                    sum += float(opacityAt(x - r + dx, y - r + dy)) * w;
                    weights += w;
                }
            const int value = percent * std::clamp(int(sum / weights), 0, 255) / 100;
            // The source is blended over the shadow at (r, r): check where it is transparent.
            const int sx = x + offset - r, sy = y + offset - r;
            if (sx >= 0 && sy >= 0 && sx < 23 && sy < 17 && (source.GetPixel(sx, sy) >> 24) != 0xFF)
                continue;
            ASSERT_EQ(255 - int(shadow->GetPixel(x + offset, y + offset) >> 24), value) << x << "," << y;
            ++checked;
        }
    shadow->EndPixels();
    source.EndPixels();
    EXPECT_GT(checked, 300);
}

TEST_F(RenderOnDemand, CraftedProjectWithTheLargestPictureAndBlurOpensInBoundedTime)
{
    render_budget::Reset();
    std::vector<CString> told;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const CString& text, const CString&, unsigned) {
        told.push_back(text);
        return IDOK;
    });
    // A picture shown at 6000 x 6000 with the largest blur and a shadow, written to a
    // real file (a small picture scaled up: the rendering is as large as a large one's).
    const int side = 6000;
    CImageItem crafted;
    {
        const std::vector<BYTE> png = picturetest::PngBytes(picturetest::Solid(60, 60, 0x00406080u));
        crafted.m_blob.Assign(png.data(), png.size());
    }
    crafted.m_nRenderWidth = crafted.m_nRenderHeight = side;
    crafted.m_nWidth = crafted.m_nHeight = side;
    crafted.m_nShadowKind = 1;
    crafted.m_nShadowOffset = 5;
    crafted.m_nShadowBlur = 31;
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.filePath("crafted.bin"));
    std::vector<BYTE> record;
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        crafted.Serialize(ar, 92);
        crafted.SerializeExtra(ar, 92);
        ar.Close();
    }
    ASSERT_TRUE(CFile::ReadAll(path, record));

    QElapsedTimer clock;
    clock.start();
    CImageItem opened;
    {
        CFile f(path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        opened.Serialize(ar, 92);
        opened.SerializeExtra(ar, 92);
    }
    // Beyond the ceiling on a look's pixels the box is the values asked: measured without
    // drawing, the picture grown by the offset and the whole blur on each side.
    opened.RecalcLayout();
    const int box = side + 5 + 2 * 32 + 1;
    EXPECT_TRUE(opened.IsRenderPending());
    EXPECT_EQ(opened.m_nWidth, box);
    EXPECT_EQ(opened.m_nHeight, box);
    opened.StateBitmap(0); // as the first paint draws it
    const qint64 ms = clock.elapsed();
    EXPECT_LT(ms, 120000) << "generous: a sanitizer build is many times slower; unbounded took minutes even optimised";
    RecordProperty("crafted_open_ms", int(ms));
    // The look with its shadow is drawn reduced, and stands for that box.
    const CDib& look = opened.m_state[0];
    ASSERT_TRUE(look.IsValid());
    EXPECT_LE(std::int64_t(look.GetWidth()) * look.GetHeight(), render_budget::kMaxLookPixels);
    EXPECT_GT(look.GetWidth(), box / 4);
    EXPECT_EQ(opened.LookBox(), CSize(box, box));
    opened.RecalcLayout();
    EXPECT_EQ(opened.m_nWidth, box) << "drawing leaves the box as measured";
    EXPECT_TRUE(render_budget::WasClamped());
    // The file keeps what the user set.
    EXPECT_EQ(opened.m_nShadowBlur, 31);
    const std::vector<BYTE> again = StoreRecord(opened);
    CImageItem reopened;
    LoadRecord(reopened, again);
    EXPECT_EQ(reopened.m_nShadowBlur, 31);
    EXPECT_EQ(reopened.m_nShadowOffset, 5);
    EXPECT_EQ(reopened.m_nShadowKind, 1);
    // Loaded and saved without a paint: the same bytes.
    EXPECT_EQ(StoreRecord(reopened), again);
    EXPECT_TRUE(reopened.IsRenderPending());
    // Told once, however often it renders.
    opened.Render(0);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], render_budget::ClampedMessage());
    SetMessageBoxHandler(previous);
    render_budget::Reset();
}

} // namespace

namespace {

TEST_F(RenderOnDemand, CraftedShapeWithTheLargestBlurRendersInBoundedTime)
{
    render_budget::Reset();
    std::vector<CString> told;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const CString& text, const CString&, unsigned) {
        told.push_back(text);
        return IDOK;
    });
    // A large ellipse needs no picture bytes: a few bytes on the clipboard ask for it all.
    CShapeItem shape;
    shape.m_nFrameShape = 1;
    shape.m_nRenderWidth = shape.m_nRenderHeight = 3000;
    shape.m_nSupersampling = 0;
    shape.m_nShadowKind = 1;
    shape.m_nShadowBlur = 31;
    const std::vector<BYTE> record = StoreRecord(shape);
    QElapsedTimer clock;
    clock.start();
    CShapeItem opened;
    LoadRecord(opened, record);
    opened.RecalcLayout();
    opened.StateBitmap(0); // as the first paint draws it
    EXPECT_LT(clock.elapsed(), 60000);
    // the box of the values asked: the shape, the offset of 2 and the whole blur
    EXPECT_EQ(opened.m_nWidth, 3000 + 2 + 2 * 32 + 1);
    EXPECT_TRUE(render_budget::WasClamped());
    EXPECT_EQ(opened.m_nShadowBlur, 31);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told.size(), 1u);
    SetMessageBoxHandler(previous);
    render_budget::Reset();
}

} // namespace

namespace {

// A clipboard stream of one shape drawn at w x h and turned by degrees.
std::vector<BYTE> RotatedShapeStream(int w, int h, double degrees)
{
    CGroupItem source;
    auto* shape = new CShapeItem;
    shape->m_nFrameShape = 1;
    shape->m_nRenderWidth = w;
    shape->m_nRenderHeight = h;
    shape->m_nSupersampling = 0;
    shape->m_dRotation = degrees;
    shape->m_bSelected = 1;
    source.AddChild(shape);
    CMemFile out;
    CArchive store(&out, CArchive::store);
    WriteSelection(source, store, false);
    store.Close();
    return out.Detach();
}

// The look of the pasted shape, and the same shape drawn flat at the size its look is
// drawn at (reduced beyond the ceiling on a look's pixels) and turned smoothly.
struct PastedTurn {
    CGroupItem group;
    CDib reference;
    CImageItemBase* pasted = nullptr;
};

void PasteTurned(PastedTurn& out, int w, int h, double degrees)
{
    const std::vector<BYTE> stream = RotatedShapeStream(w, h, degrees);
    int counter = 1;
    ASSERT_EQ(PasteItemStream(out.group, stream.data(), stream.size(), counter, true), 1);
    out.pasted = dynamic_cast<CImageItemBase*>(out.group.GetChild(0));
    ASSERT_TRUE(out.pasted);
    out.pasted->RecalcLayout(); // as the editor does after a paste
    out.pasted->StateBitmap(0); // and as its first paint does
    const CSize box = CDib::RotatedSize(w, h, degrees, false);
    const double scale = render_budget::LookScale(box.cx, box.cy);
    CShapeItem flat;
    flat.m_nFrameShape = 1;
    flat.m_nRenderWidth = render_budget::ScaledSide(w, scale);
    flat.m_nRenderHeight = render_budget::ScaledSide(h, scale);
    flat.m_nSupersampling = 0;
    flat.Render(0);
    ASSERT_TRUE(flat.m_state[0].IsValid());
    const std::uint32_t fill = tessel::ColorRefToPixel(out.pasted->m_crLayoutBack) | 0xFF000000u;
    std::unique_ptr<CDib> turned = flat.m_state[0].Rotate(degrees, fill, true, false);
    ASSERT_TRUE(turned && turned->IsValid());
    out.reference.Copy(*turned);
}

bool SamePixels(CDib& a, CDib& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    const std::size_t n = std::size_t(a.GetWidth()) * std::size_t(a.GetHeight()) * 4;
    const bool same = std::memcmp(a.Lock(), b.Lock(), n) == 0;
    a.EndPixels();
    b.EndPixels();
    return same;
}

// The messages shown while it lives, on a ceiling that has told nothing yet.
struct ToldMessages {
    ToldMessages()
    {
        render_budget::Reset();
        previous = SetMessageBoxHandler([this](const CString& text, const CString&, unsigned) {
            told.push_back(text);
            return IDOK;
        });
    }
    ~ToldMessages()
    {
        SetMessageBoxHandler(previous);
        render_budget::Reset();
    }
    std::vector<CString> told;
    MessageBoxHandler previous;
};

} // namespace

TEST_F(RenderOnDemand, PastedHugeTurnedPictureIsDrawnReducedIntoItsBox)
{
    // A stream of a few hundred bytes asks for a 4000 x 3000 look turned by 30 degrees:
    // some 23 million pixels, each of which a smooth turn mixes from up to nine neighbours.
    std::optional<ToldMessages> messages(std::in_place);
    QElapsedTimer clock;
    clock.start();
    PastedTurn huge;
    PasteTurned(huge, 4000, 3000, 30.0);
    RecordProperty("huge_turn_paste_ms", int(clock.elapsed()));
    ASSERT_TRUE(huge.pasted);
    const CSize box = CDib::RotatedSize(4000, 3000, 30.0, false);
    ASSERT_LT(render_budget::LookScale(box.cx, box.cy), 1.0);
    // Drawn reduced and turned smoothly, pixel for pixel; the item keeps the whole box.
    CDib& look = huge.pasted->m_state[0];
    EXPECT_LE(std::int64_t(look.GetWidth()) * look.GetHeight(), render_budget::kMaxLookPixels);
    EXPECT_TRUE(SamePixels(look, huge.reference));
    EXPECT_EQ(huge.pasted->LookBox(), box);
    EXPECT_EQ(CSize(huge.pasted->m_nWidth, huge.pasted->m_nHeight), box);
    EXPECT_TRUE(render_budget::WasClamped());
    EXPECT_EQ(huge.pasted->m_dRotation, 30.0) << "the item keeps the turn the user set";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(messages->told.size(), 1u);
    messages.reset();

    // Under the ceiling the look is the turn at its own size.
    ToldMessages quiet;
    PastedTurn small;
    PasteTurned(small, 400, 300, 30.0);
    ASSERT_TRUE(small.pasted);
    EXPECT_TRUE(SamePixels(small.pasted->m_state[0], small.reference));
    EXPECT_EQ(small.pasted->LookBox(), CDib::RotatedSize(400, 300, 30.0, false));
    EXPECT_FALSE(render_budget::WasClamped());
}

namespace {

// A solid picture of side x side shown at w x h, with a shadow when blur >= 0, turned by
// degrees.
std::unique_ptr<CImageItemBase> EnlargedPicture(int w, int h, int blur, int side = 30, double degrees = 0.0)
{
    auto picture = std::make_unique<CImageItem>();
    picture->m_dRotation = degrees;
    const std::vector<BYTE> png = picturetest::PngBytes(picturetest::Solid(side, side, 0x00406080u));
    picture->m_blob.Assign(png.data(), png.size());
    picture->m_nRenderWidth = w;
    picture->m_nRenderHeight = h;
    if (blur >= 0) {
        picture->m_nShadowKind = 1;
        picture->m_nShadowOffset = 8;
        picture->m_nShadowBlur = blur;
    }
    // as a paste or an open leaves it: read, not drawn
    LoadRecord(*picture, StoreRecord(*picture));
    return picture;
}

std::unique_ptr<CImageItemBase> TurnedShape(int w, int h)
{
    auto shape = std::make_unique<CShapeItem>();
    shape->m_nFrameShape = 0;
    shape->m_nFill = 1;
    shape->m_crSecond = 0x00C08040u;
    shape->m_nRenderWidth = w;
    shape->m_nRenderHeight = h;
    shape->m_nSupersampling = 0;
    shape->m_dRotation = 90.0;
    LoadRecord(*shape, StoreRecord(*shape));
    return shape;
}

} // namespace

TEST_F(RenderOnDemand, LooksBeyondTheCeilingAreDrawnReducedAndPaintedIntoTheirWholeBox)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CImageItemBase>()> make;
        CSize box; // what the values ask for
        bool reduced;
        int margin; // from the box's edges to the first pixel the look covers
    };
    const std::vector<Case> cases = {
        {"picture at 3000 x 2800", [] { return EnlargedPicture(3000, 2800, -1); }, CSize(3000, 2800), true, 0},
        {"picture at 2000 x 1000", [] { return EnlargedPicture(2000, 1000, -1); }, CSize(2000, 1000), false, 0},
        // the shadow grows the look past the ceiling: the offset and the whole blur (radius
        // 10) count; the picture lies 10 pixels in, its shadow reaches the far corner
        {"picture with a shadow", [] { return EnlargedPicture(2800, 2800, 9); }, CSize(2829, 2829), true, 12},
        {"shape turned upright", [] { return TurnedShape(1000, 2900); }, CDib::RotatedSize(1000, 2900, 90.0, false),
         false, 2},
        // a picture's look may hold twice the picture's own pixels: a large one turned keeps its size
        {"large picture turned", [] { return EnlargedPicture(2400, 2400, -1, 2400, 90.0); },
         CDib::RotatedSize(2400, 2400, 90.0, false), false, 2},
        {"larger shape turned", [] { return TurnedShape(3000, 2900); }, CDib::RotatedSize(3000, 2900, 90.0, false),
         true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToldMessages messages;
        std::unique_ptr<CImageItemBase> item = c.make();
        item->RecalcLayout(); // measured without drawing
        EXPECT_TRUE(item->IsRenderPending());
        EXPECT_EQ(CSize(item->m_nWidth, item->m_nHeight), c.box);
        const CDib& look = item->StateBitmap(0);
        ASSERT_TRUE(look.IsValid());
        if (c.reduced)
            EXPECT_LE(std::int64_t(look.GetWidth()) * look.GetHeight(), render_budget::kMaxLookPixels);
        else
            EXPECT_EQ(CSize(look.GetWidth(), look.GetHeight()), c.box);
        EXPECT_EQ(item->LookBox(), c.box);
        EXPECT_EQ(render_budget::WasClamped(), c.reduced);
        item->RecalcLayout();
        EXPECT_EQ(CSize(item->m_nWidth, item->m_nHeight), c.box);
        // Painted, the look fills its box to the last row and column.
        const QImage painted = Paint(*item);
        const int m = c.margin;
        for (const QPoint at :
             {QPoint(m, m), QPoint(c.box.cx - 1 - m, c.box.cy - 1 - m), QPoint(c.box.cx / 2, c.box.cy / 2)})
            EXPECT_NE(painted.pixel(at) & 0xFFFFFFu, 0xFFFFFFu) << at.x() << "," << at.y();
    }
}

TEST_F(RenderOnDemand, PasteFuzzSeedsRenderUnderTheCeiling)
{
    // Every clipboard stream the paste fuzz target starts from (the turned huge look among
    // them) pastes and renders; under a sanitizer too, so the bound is generous.
    ToldMessages messages;
    const char* root = std::getenv("TESSEL_SOURCE_DIR");
    const QDir seeds(QString::fromUtf8(root ? root : ".") + QStringLiteral("/fuzz/seeds/paste"));
    const QStringList names = seeds.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << seeds.path().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QElapsedTimer clock;
        clock.start();
        CGroupItem group;
        int counter = 1;
        // A damaged stream is refused whole; the others paste and render.
        if (PasteItemStream(group, bytes.constData(), std::size_t(bytes.size()), counter, true) < 0) {
            EXPECT_EQ(group.GetChildCount(), 0);
        }
        for (int i = 0; i < group.GetChildCount(); ++i) {
            CItem* item = group.GetChild(i);
            item->RecalcLayout();
            if (auto* picture = dynamic_cast<CImageItemBase*>(item))
                picture->StateBitmap(0);
        }
        EXPECT_LT(clock.elapsed(), 60000);
    }
    EXPECT_TRUE(render_budget::WasClamped()) << "the turned huge look is among the seeds";
}

namespace {

// The clipboard streams under fuzz/seeds/paste whose names start with the prefix.
std::vector<std::pair<QString, QByteArray>> PasteSeeds(const QString& prefix)
{
    const char* root = std::getenv("TESSEL_SOURCE_DIR");
    const QDir seeds(QString::fromUtf8(root ? root : ".") + QStringLiteral("/fuzz/seeds/paste"));
    std::vector<std::pair<QString, QByteArray>> found;
    for (const QString& name : seeds.entryList(QDir::Files))
        if (name.startsWith(prefix)) {
            QFile file(seeds.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                found.emplace_back(name, file.readAll());
        }
    return found;
}

// The most pixel memory a paste of the stream and the first paint of its looks held at
// once (bitmaps and drawing surfaces), over what was held before.
std::size_t PeakPixelBytesOfPaste(const QByteArray& bytes, int& pasted)
{
    const std::size_t before = tessel::PixelBytesInUse();
    tessel::ResetPeakPixelBytes();
    CGroupItem group;
    int counter = 1;
    pasted = PasteItemStream(group, bytes.constData(), std::size_t(bytes.size()), counter, true);
    for (int i = 0; i < group.GetChildCount(); ++i) {
        CItem* item = group.GetChild(i);
        item->RecalcLayout();
        if (auto* picture = dynamic_cast<CImageItemBase*>(item))
            picture->StateBitmap(0);
    }
    return tessel::PeakPixelBytes() - before;
}

} // namespace

TEST_F(RenderOnDemand, CraftedPastesStayWithinTheirPixelBudget)
{
    // Streams of a kilobyte or two that ask for a look of hundreds of megabytes: a turn and
    // a shadow past a bitmap's side, a huge button, a text or shape smoothed on a surface
    // many times its size. Each paste and first paint holds at most a few looks' worth of
    // pixels at once (a look: render_budget::kMaxLookPixels, 16 MB), where they held 180
    // to 350 MB, most of it drawn at the size asked before the ceiling applied.
    ToldMessages messages;
    const auto seeds = PasteSeeds(QStringLiteral("crafted-"));
    ASSERT_GE(seeds.size(), 4u);
    constexpr std::size_t kBudget = std::size_t(64) << 20;
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name.toStdString());
        int pasted = 0;
        EXPECT_LE(PeakPixelBytesOfPaste(bytes, pasted), kBudget);
        EXPECT_EQ(pasted, 1);
    }
    EXPECT_TRUE(render_budget::WasClamped());
    // An ordinary paste (every kind of item) holds little, and the tally sees it.
    const auto ordinary = PasteSeeds(QStringLiteral("everykind"));
    ASSERT_EQ(ordinary.size(), 1u);
    int pasted = 0;
    const std::size_t held = PeakPixelBytesOfPaste(ordinary.front().second, pasted);
    EXPECT_GT(pasted, 10);
    EXPECT_GT(held, 0u);
    EXPECT_LE(held, std::size_t(8) << 20);
}

TEST_F(RenderOnDemand, AReducedButtonIsTheButtonAtItsReducedSize)
{
    // Beyond the ceiling a button is drawn at the reduced size with its widths and caption
    // reduced alike, not drawn whole and resampled: the look is that of the same button
    // asked at the reduced size.
    ToldMessages messages;
    auto big = std::make_unique<CImageButtonItem>();
    big->m_nRenderWidth = 4000;
    big->m_nRenderHeight = 3000;
    big->m_nFrameWidth = 40;
    big->m_lf.lfHeight = -600;
    big->m_nSupersampling = 1;
    LoadRecord(*big, StoreRecord(*big));
    const CDib look = big->StateBitmap(0);
    ASSERT_TRUE(look.IsValid());
    ASSERT_LT(look.GetWidth(), 4000);
    EXPECT_LE(std::int64_t(look.GetWidth()) * look.GetHeight(), render_budget::kMaxLookPixels);
    EXPECT_EQ(big->LookBox(), CSize(4000, 3000));
    const double scale = double(look.GetWidth()) / 4000;

    auto small = std::make_unique<CImageButtonItem>();
    small->m_nRenderWidth = look.GetWidth();
    small->m_nRenderHeight = look.GetHeight();
    small->m_nFrameWidth = int(40 * scale);
    small->m_lf.lfHeight = LONG(-600 * scale);
    small->m_nSupersampling = 1;
    LoadRecord(*small, StoreRecord(*small));
    const CDib& expected = small->StateBitmap(0);
    ASSERT_EQ(CSize(expected.GetWidth(), expected.GetHeight()), CSize(look.GetWidth(), look.GetHeight()));
    EXPECT_EQ(std::memcmp(expected.Lock(), look.Lock(), std::size_t(look.GetWidth()) * look.GetHeight() * 4), 0);
}

TEST_F(RenderOnDemand, ATextTooLargeToSmoothFourTimesKeepsItsSizeAndInk)
{
    // A text of 600 pixels would be smoothed on a surface of some 27 million pixels: it is
    // drawn at twice its size instead, into a look of the size measured as for any text,
    // which its letters fill from edge to edge as before.
    ToldMessages messages;
    auto text = std::make_unique<CArtisticTextItem>();
    text->m_strText = "Wide text";
    text->m_lf.lfHeight = -600;
    LoadRecord(*text, StoreRecord(*text));
    const std::optional<CSize> measured = text->MeasureNormalLook();
    ASSERT_TRUE(measured.has_value());
    ASSERT_GT(std::int64_t(measured->cx) * measured->cy * 16, render_budget::kMaxWorkingPixels);
    const CDib& look = text->StateBitmap(0);
    ASSERT_EQ(CSize(look.GetWidth(), look.GetHeight()), *measured);
    EXPECT_TRUE(render_budget::WasClamped());
    CDib pixels = look;
    pixels.BeginPixels();
    int first = look.GetWidth(), last = -1, lowest = -1;
    for (int x = 0; x < look.GetWidth(); ++x)
        for (int y = 0; y < look.GetHeight(); ++y)
            if ((pixels.GetPixel(x, y) >> 24) == 0) {
                first = std::min(first, x);
                last = std::max(last, x);
                lowest = std::max(lowest, y);
            }
    pixels.EndPixels();
    EXPECT_LT(first, look.GetWidth() / 20);
    EXPECT_GT(last, look.GetWidth() - look.GetWidth() / 20);
    // whole letters: none of them reaches below the baseline, into the font's descent
    EXPECT_GT(lowest, look.GetHeight() / 2);
    EXPECT_LT(lowest, look.GetHeight() - look.GetHeight() / 10);
}

TEST_F(RenderOnDemand, ATurnAndShadowPastABitmapsSideAreDrawnReduced)
{
    // A picture 14000 wide turned by 2 degrees with a shadow 1000 pixels off: its box is
    // wider than any bitmap. The turn and the shadow used to be made at full size (and the
    // shadow failed, so the look had none); now the look is drawn reduced with both and
    // stands for the whole box.
    ToldMessages messages;
    std::unique_ptr<CImageItemBase> item = EnlargedPicture(14000, 700, 31, 30, 2.0);
    item->m_nShadowOffset = 1000;
    LoadRecord(*item, StoreRecord(*item));
    const CSize turned = CDib::RotatedSize(14000, 700, 2.0, false);
    const CSize box(turned.cx + 1000 + 2 * 32 + 1, turned.cy + 1000 + 2 * 32 + 1);
    ASSERT_GE(box.cx, CDib::kMaxSide);
    item->RecalcLayout(); // measured without drawing
    EXPECT_TRUE(item->IsRenderPending());
    EXPECT_EQ(CSize(item->m_nWidth, item->m_nHeight), box);
    const CDib& look = item->StateBitmap(0);
    ASSERT_TRUE(look.IsValid());
    EXPECT_LT(look.GetWidth(), CDib::kMaxSide);
    EXPECT_LE(std::int64_t(look.GetWidth()) * look.GetHeight(), render_budget::kMaxLookPixels);
    EXPECT_EQ(item->LookBox(), box);
    EXPECT_TRUE(render_budget::WasClamped());
    // The corner the turn leaves is clear; the picture shows its colour; the columns past
    // the picture (a reduced offset of some 340 pixels) hold its shadow alone.
    CDib pixels = look;
    pixels.BeginPixels();
    const int w = look.GetWidth(), h = look.GetHeight();
    EXPECT_EQ(pixels.GetPixel(0, 0) >> 24, 0xFFu);
    int picture = 0, shadow = 0;
    for (int y = 0; y < h; ++y) {
        picture += pixels.GetPixel(w / 2, y) == 0x00406080u;
        const std::uint32_t p = pixels.GetPixel(w - 41, y);
        shadow += (p >> 24) < 0xFFu && (p & 0xFFFFFFu) == 0;
    }
    EXPECT_GT(picture, 0);
    EXPECT_GT(shadow, 0);
    pixels.EndPixels();
}

} // namespace render_on_demand_test
