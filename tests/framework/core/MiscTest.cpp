#include "framework/core/Colors.h"
#include "framework/core/DataBlock.h"
#include "framework/core/Geometry.h"
#include "framework/core/MessageBox.h"
#include "framework/core/PackedBitmap.h"
#include "framework/core/Paths.h"
#include "framework/core/Profile.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

TEST(Geometry, EdgeRules)
{
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_FALSE(r.PtInRect({30, 20}));
    EXPECT_FALSE(r.PtInRect({10, 40}));
    CRect i;
    EXPECT_FALSE(i.IntersectRect(r, CRect(30, 20, 50, 40)));
    EXPECT_TRUE(i.IsRectNull());
    EXPECT_TRUE(i.IntersectRect(r, CRect(25, 0, 50, 25)));
    EXPECT_EQ(i, CRect(25, 20, 30, 25));
    CRect u;
    u.UnionRect(r, CRect());
    EXPECT_EQ(u, r);
    EXPECT_EQ(CRect(r.ToQRect()), r);
}

TEST(Colors, Conventions)
{
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), 0x332211u);
    EXPECT_TRUE(tessel::ColorIsUnset(0xFF000000u));
    EXPECT_TRUE(tessel::ColorIsUnset(0xFFFFFFFFu));
    EXPECT_FALSE(tessel::ColorIsUnset(0x00FFFFFFu));
    EXPECT_EQ(tessel::ColorRefToPixel(RGB(1, 2, 3)), 0x010203u);
    EXPECT_EQ(tessel::PixelToColorRef(0x80010203u), 0x80030201u);
    // Pixel transparency T is the complement of Qt's alpha.
    EXPECT_EQ(tessel::PixelToQRgb(0x00112233u), 0xFF112233u);
    EXPECT_EQ(tessel::PixelToQRgb(0xFF112233u), 0x00112233u);
    EXPECT_EQ(tessel::QRgbToPixel(0x40112233u), 0xBF112233u);
    EXPECT_EQ(tessel::QColorToColorRef(tessel::ColorRefToQColor(RGB(9, 8, 7))), RGB(9, 8, 7));
}

TEST(DataBlock, AllocateAndCopy)
{
    CDataBlock a("abc", 3);
    CDataBlock b = a;
    EXPECT_EQ(b.Size(), 3u);
    EXPECT_EQ(std::memcmp(b.Data(), "abc", 3), 0);
    EXPECT_NE(a.Data(), b.Data());
    // An absurd size fails without touching the old contents.
    EXPECT_FALSE(b.Allocate(std::size_t(1) << 62));
    EXPECT_EQ(b.Size(), 3u);
    b.Allocate(0);
    EXPECT_TRUE(b.IsEmpty());
}

TEST(DataBlock, MappedMemoryKeepsItsBytesThroughGrowthTrimAndMoves)
{
    constexpr std::size_t kMB = std::size_t(1) << 20;
    const auto pattern = [](std::size_t i) { return BYTE((i * 131) >> 3); };
    const auto holds = [&](const CDataBlock& b, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (b.Data()[i] != pattern(i))
                return false;
        return true;
    };
    CDataBlock block;
    ASSERT_TRUE(block.Reserve(4096));
    for (std::size_t i = 0; i < 4096; ++i)
        block.Data()[i] = pattern(i);
    block.SetSize(4096);
    // Grown into a mapping: rounded up to large pages, the bytes held kept.
    ASSERT_TRUE(block.Reserve(3 * kMB, CDataBlock::Memory::Mapped));
#if defined(__linux__)
    EXPECT_TRUE(block.IsMapped());
    EXPECT_EQ(block.Capacity() % CDataBlock::kLargePage, 0u);
#endif
    EXPECT_GE(block.Capacity(), 3 * kMB);
    EXPECT_TRUE(block.Size() == 4096 && holds(block, 4096));
    for (std::size_t i = 0; i < 3 * kMB; ++i)
        block.Data()[i] = pattern(i);
    block.SetSize(3 * kMB);
    // Room enough already: nothing moves.
    const BYTE* at = block.Data();
    ASSERT_TRUE(block.Reserve(2 * kMB, CDataBlock::Memory::Mapped));
    EXPECT_EQ(block.Data(), at);
    // A larger mapping holds the same bytes; one the system refuses changes nothing.
    ASSERT_TRUE(block.Reserve(7 * kMB, CDataBlock::Memory::Mapped));
    EXPECT_GE(block.Capacity(), 7 * kMB);
    EXPECT_TRUE(holds(block, 3 * kMB));
    const std::size_t before = block.Capacity();
    EXPECT_FALSE(block.Reserve(std::size_t(1) << 62, CDataBlock::Memory::Mapped));
    EXPECT_TRUE(block.Capacity() == before && block.Size() == 3 * kMB && holds(block, 3 * kMB));
    // Trimmed to the large pages its bytes lie in: every byte of them can still be written.
    block.SetSize(kMB + 5);
    block.TrimMapping();
    EXPECT_TRUE(block.Size() == kMB + 5 && holds(block, kMB + 5));
#if defined(__linux__)
    EXPECT_EQ(block.Capacity(), 2 * kMB);
#endif
    block.Data()[block.Capacity() - 1] = 1;
    // A copy is the heap's; a move takes the mapping along and leaves nothing behind.
    const CDataBlock copy = block;
    EXPECT_FALSE(copy.IsMapped());
    EXPECT_TRUE(copy.Size() == kMB + 5 && holds(copy, kMB + 5));
    CDataBlock moved(std::move(block));
    EXPECT_FALSE(block.IsMapped());
    EXPECT_EQ(block.Capacity(), 0u);
    EXPECT_TRUE(moved.Size() == kMB + 5 && holds(moved, kMB + 5));
    // Heap memory after a mapping: a block of its own again.
    moved.Free();
    ASSERT_TRUE(moved.Reserve(100));
    EXPECT_FALSE(moved.IsMapped());
    moved.Data()[99] = 7;
    moved.SetSize(100);
    moved.TrimMapping();
    EXPECT_EQ(moved.Capacity(), 100u);
}

// A mapping the system refuses (here the address space is bounded below what a mapping of
// large pages asks) gives heap memory, the bytes held kept, rather than failing the write.
TEST(DataBlock, AMappingRefusedTakesTheHeap)
{
#if defined(__linux__) && !defined(TESSEL_ADDRESS_SANITIZER)
    constexpr std::size_t kMB = std::size_t(1) << 20;
    CDataBlock block;
    ASSERT_TRUE(block.Reserve(64));
    std::memcpy(block.Data(), "held", 4);
    block.SetSize(4);
    std::ifstream status("/proc/self/status");
    std::string line;
    long long usedKb = -1;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            usedKb = std::atoll(line.c_str() + 7);
    ASSERT_GT(usedKb, 0);
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &was), 0);
    rlimit bounded = was;
    // Room for the heap's block of 1.5 MB, none for a mapping of two large pages.
    bounded.rlim_cur = rlim_t(usedKb) * 1024 + 3 * kMB;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &bounded), 0);
    const bool reserved = block.Reserve(kMB + kMB / 2, CDataBlock::Memory::Mapped);
    setrlimit(RLIMIT_AS, &was);
    ASSERT_TRUE(reserved);
    EXPECT_FALSE(block.IsMapped());
    EXPECT_GE(block.Capacity(), kMB + kMB / 2);
    EXPECT_TRUE(block.Size() == 4 && std::memcmp(block.Data(), "held", 4) == 0);
    block.Data()[block.Capacity() - 1] = 1;
#else
    GTEST_SKIP() << "the address sanitizer maps its own memory past any bound";
#endif
}

TEST(PackedBitmap, CreateLimits)
{
    auto p = CPackedBitmap::Create(3, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Header().biSize, 40u);
    EXPECT_EQ(p->Header().biBitCount, 32);
    EXPECT_EQ(p->PixelCount(), 6u);
    p->At(0, 0) = 7; // top-left lives in the last row of the block
    EXPECT_EQ(p->Bits()[3], 7u);
    EXPECT_FALSE(CPackedBitmap::Create(0, 5));
    EXPECT_FALSE(CPackedBitmap::Create(15001, 1));
}

TEST(MessageBox, HandlerRecordsAndAnswers)
{
    CString seen;
    auto old = SetMessageBoxHandler([&](const CString& text, const CString&, unsigned type) {
        seen = text;
        return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNO), IDNO);
    EXPECT_EQ(seen, "Save changes?");
    SetMessageBoxHandler(old);
}

TEST(Profile, RoundTrip)
{
    QStandardPaths::setTestModeEnabled(true);
    // The process's profile starts empty (the harness gives it its own home), so what
    // reads back below was written here.
    EXPECT_EQ(GetProfileInt("Current", "Number", -1), -1);
    EXPECT_TRUE(WriteProfileInt("Current", "Number", 42));
    EXPECT_TRUE(WriteProfileString("Current", "Name",
                                   "Gr\xC3\xBC\xC3\x9F"
                                   "e"));
    EXPECT_EQ(GetProfileInt("Current", "Number", 0), 42);
    EXPECT_EQ(GetProfileInt("Current", "Missing", -3), -3);
    EXPECT_EQ(GetProfileString("Current", "Name"),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_EQ(GetProfileString("Current", "None", "d"), "d");
    // and it is on disk, in the user's configuration folder
    QFile ini(QSettings(QSettings::IniFormat, QSettings::UserScope, "Varnelo", "Tessel Web Designer").fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << ini.fileName().toStdString();
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("[Current]")) << text.constData();
    EXPECT_TRUE(text.contains("Number=42")) << text.constData();
}

TEST(Paths, Helpers)
{
    EXPECT_EQ(tessel::FileNameOf("a/b/c.txt"), "c.txt");
    EXPECT_EQ(tessel::FolderOf("a/b/c.txt"), "a/b/");
    EXPECT_EQ(tessel::TempFolder().Right(1), "/");
}
