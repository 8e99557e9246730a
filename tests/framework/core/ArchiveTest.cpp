/*
 * Tests a binary archive that stores little-endian integers, doubles, counted strings and raw
 * blocks into a memory file or a disk file, and loads them back. Store runs a writer against a
 * memory file and returns the bytes it produced. LoadString reads one string back and requires
 * that nothing is left over. The tests check the string length prefixes, reading over text a
 * string already holds, lengths that are refused against the bytes that remain, and buffered
 * against direct reads. Further tests count the length, position and read calls the archive makes,
 * and patch a head after the section it describes has been written.
 */
#include "framework/core/CArchive.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <QtCore/QTemporaryDir>
#include <unistd.h>

namespace {

// Close runs inside the inner scope, so the archive's buffer is written to f before Bytes is
// taken.
std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    return f.Bytes();
}

// Reads exactly one string; the remaining-count check fails the test when the bytes hold more than
// that string.
CString LoadString(const std::vector<BYTE>& bytes)
{
    CMemFile f(bytes.data(), bytes.size());
    CArchive ar(&f, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(ar.GetRemaining(), 0u);
    return s;
}

} // namespace

TEST(Archive, IntegersAreLittleEndian)
{
    auto bytes = Store(
        [](CArchive& ar) { ar << BYTE(0xAB) << WORD(0x1234) << std::int32_t(-2) << std::uint32_t(0x01020304) << 1.5; });
    // Expected bytes, low byte first: 0xAB; 0x1234 as 34 12; -2 as FE FF FF FF; 0x01020304 as 04
    // 03 02 01; 1.5 as the IEEE double 0x3FF8000000000000, which is six zero bytes then F8 3F.
    // That makes 1+2+4+4+8 = 19 bytes.
    std::vector<BYTE> expect = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02,
                                0x01, 0,    0,    0,    0,    0,    0,    0xF8, 0x3F};
    EXPECT_EQ(bytes, expect);

    CMemFile f(bytes.data(), bytes.size());
    CArchive ar(&f, CArchive::load);
    BYTE b;
    WORD w;
    std::int32_t i;
    std::uint32_t u;
    double d;
    ar >> b >> w >> i >> u >> d;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(d, 1.5);
    // All 19 bytes have been consumed, so one more byte is a read past the end.
    EXPECT_THROW(ar >> b, CArchiveException);
}

// Counted strings: below 255 one length byte; below 0xFFFE 0xFF and a 16-bit length;
// otherwise 0xFF, 0xFFFF and a 32-bit length.
TEST(Archive, CountedStringLengthBoundaries)
{
    struct Case {
        int length;
        std::vector<BYTE> prefix;
    };
    // Worked prefixes: 255 is the 0xFF marker then 16-bit 0x00FF (FF 00); 256 is FF then 00 01.
    // 65534 needs FF, the 0xFFFF marker, then 32-bit FE FF 00 00. 70000 is 0x11170, stored as 70
    // 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The text cycles through a to z, so a byte that is shifted or lost changes the text that
        // is read back.
        std::string text(size_t(c.length), 'x');
        for (int i = 0; i < c.length; ++i)
            text[size_t(i)] = char('a' + i % 26);
        auto bytes = Store([&](CArchive& ar) { ar << CString(text); });
        // The whole store is the prefix plus one byte per character, with nothing after the text.
        ASSERT_EQ(bytes.size(), c.prefix.size() + size_t(c.length));
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        EXPECT_EQ(LoadString(bytes).str(), text);
    }
}

TEST(Archive, StringReadOverAnotherTakesExactlyTheStoredText)
{
    // A string read into one that already holds text (an object read again, an undo
    // snapshot over the live item) keeps none of what it held.
    const std::string longText(400, 'L');
    auto bytes =
        Store([&](CArchive& ar) { ar << CString("short") << CString(longText.c_str()) << CString() << CString("x"); });
    CMemFile f(bytes.data(), bytes.size());
    CArchive ar(&f, CArchive::load);
    struct Case {
        const char* before;
        std::string after;
    };
    const Case cases[] = {
        {"a text longer than the stored one", "short"}, {"tiny", longText}, {"not empty", ""}, {"", "x"}};
    for (const Case& c : cases) {
        CString s(c.before);
        ar >> s;
        EXPECT_EQ(s.str(), c.after) << c.before;
        EXPECT_EQ(s.GetLength(), int(c.after.size()));
        // strlen stops at the first zero, so this finds a terminator right after the stored text
        // and none of the old characters beyond it.
        EXPECT_EQ(std::strlen(s.GetString()), c.after.size()) << "terminated after the stored text";
    }
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(Archive, UnicodeMarkedStringIsRead)
{
    // 0xFF 0xFFFE marks UTF-16 text; then the length in the usual form.
    std::vector<BYTE> bytes = {0xFF, 0xFE, 0xFF, 0x02, 0xE9, 0x00, 0x41, 0x00};
    EXPECT_EQ(LoadString(bytes),
              CString("\xC3\xA9"
                      "A"));
}

TEST(Archive, TruncatedStringThrowsBeforeAllocating)
{
    // The damaged inputs are: nothing; a length of 5 with only 2 bytes; 0xFF with half a 16-bit
    // length; a 32-bit length of 0x7FFFFFFF with no text; and an all-ones 32-bit length, which
    // asks for the 64-bit form whose bytes are absent.
    const std::vector<std::vector<BYTE>> damaged = {
        {},
        {0x05, 'a', 'b'},
        {0xFF, 0x10},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, // 2 GB announced, nothing there
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // 64-bit length form
    };
    for (const auto& d : damaged) {
        CMemFile f(d.data(), d.size());
        CArchive ar(&f, CArchive::load);
        CString s;
        EXPECT_THROW(ar >> s, CArchiveException);
    }
}

TEST(Archive, LargeRawBlocksAndFiles)
{
    QTemporaryDir dir;
    CString path = CString::FromQString(dir.filePath("a.bin"));
    // 300000 bytes of i*7 cut to a byte, far larger than the 4096-byte buffer, so the block passes
    // the buffer on both store and load.
    std::vector<BYTE> block(300000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = BYTE(i * 7);
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store, 4096);
        ar << std::int32_t(block.size());
        ar.Write(block.data(), block.size());
        ar << CString("end");
        ar.Close();
        f.Close();
    }
    CFile f(path, CFile::modeRead);
    CArchive ar(&f, CArchive::load, 4096);
    std::int32_t n;
    ar >> n;
    // After the four-byte count, what remains is the block plus 4 bytes for "end" (one length byte
    // and three characters).
    EXPECT_EQ(ar.GetRemaining(), block.size() + 4);
    std::vector<BYTE> back(static_cast<size_t>(n));
    ar.Read(back.data(), back.size());
    EXPECT_EQ(back, block);
    CString s;
    ar >> s;
    EXPECT_EQ(s, "end");
    // At the end, a count of 1 is more than remains, and a negative count is refused as well.
    EXPECT_THROW(ar.CheckCount(1), CArchiveException);
    EXPECT_THROW(ar.CheckCount(-1), CArchiveException);
}

TEST(Archive, WritingWhileLoadingIsRefused)
{
    std::vector<BYTE> none;
    CMemFile f(none.data(), 0);
    CArchive ar(&f, CArchive::load);
    EXPECT_THROW(ar << std::int32_t(1), CArchiveException);
}

namespace {

// A file that counts the reads an archive makes through it.
template <typename File> class CountingReads : public File {
public:
    using File::File;
    // Counts the call, then forwards it unchanged, so the archive behaves as it would with the
    // plain file.
    UINT Read(void* buf, UINT count) override
    {
        ++reads;
        return File::Read(buf, count);
    }
    int reads = 0;
};

// A file on disk that counts what the archive asks of it.
class CountingFile : public CountingReads<CFile> {
public:
    using CountingReads<CFile>::CountingReads;
    std::uint64_t GetLength() const override
    {
        ++lengths;
        return CFile::GetLength();
    }
    std::uint64_t GetPosition() const override
    {
        ++positions;
        return CFile::GetPosition();
    }
    // mutable because the overriding getters are const.
    mutable int lengths = 0, positions = 0;
};

} // namespace

TEST(Archive, ReadingAFileAsksItsLengthOnceAndReadsInBlocks)
{
    QTemporaryDir dir;
    CString path = CString::FromQString(dir.filePath("strings.bin"));
    const int count = 20000;
    std::uint64_t total = 0;
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        for (int i = 0; i < count; ++i)
            ar << CString::Formatted("field %d", i) << std::int32_t(i);
        ar.Close();
        // The length is taken after Close, once every buffered byte is on disk.
        total = f.GetLength();
    }
    CountingFile f(path, CFile::modeRead);
    CArchive ar(&f, CArchive::load, 4096);
    EXPECT_EQ(ar.GetRemaining(), total);
    for (int i = 0; i < count; ++i) {
        CString s;
        std::int32_t n = -1;
        ar >> s >> n; // every string bounds its length by what remains
        ASSERT_EQ(s, CString::Formatted("field %d", i));
        ASSERT_EQ(n, i);
    }
    EXPECT_EQ(ar.GetRemaining(), 0u);
    EXPECT_THROW(ar.CheckCount(1), CArchiveException);
    // One length query and one position query for the whole load: the archive learns the remaining
    // count once and then keeps track of it itself.
    EXPECT_EQ(f.lengths, 1);
    EXPECT_EQ(f.positions, 1);
    // One read per buffer of 4096 bytes, and the one that finds the end.
    EXPECT_LE(f.reads, int(total / 4096) + 2);
}

// Four bytes are written outside the archive first, so the archive's remaining count has to start
// from the file's position, not from zero.
TEST(Archive, RemainingStaysTrueAcrossBufferedAndDirectReads)
{
    QTemporaryDir dir;
    CString path = CString::FromQString(dir.filePath("mixed.bin"));
    std::vector<BYTE> block(10000, 0x5A);
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("head", 4); // the archive starts after bytes someone else read
        CArchive ar(&f, CArchive::store, 1024);
        ar << std::int32_t(7);
        ar.Write(block.data(), block.size()); // larger than the buffer: straight to the file
        ar << CString("tail");
        ar.Close();
    }
    CFile f(path, CFile::modeRead);
    char head[4];
    ASSERT_EQ(f.Read(head, 4), 4u);
    CArchive ar(&f, CArchive::load, 1024);
    // That is 4 for the integer, 10000 for the block, and 5 for "tail" (one length byte and four
    // characters).
    EXPECT_EQ(ar.GetRemaining(), 4u + 10000u + 5u);
    std::int32_t seven = 0;
    ar >> seven;
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(ar.GetRemaining(), 10000u + 5u);
    std::vector<BYTE> back(block.size());
    ar.Read(back.data(), back.size());
    EXPECT_EQ(back, block);
    EXPECT_EQ(ar.GetRemaining(), 5u);
    // A string longer than what remains is refused before anything is read.
    EXPECT_THROW(ar.CheckCount(6), CArchiveException);
    CString tail;
    ar >> tail;
    EXPECT_EQ(tail, "tail");
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

// 303 is a three-byte prefix (0xFF then a 16-bit 300) plus 300 characters.
TEST(Archive, FileThatShrinksAfterItsLengthWasLearntStillThrows)
{
    // The length is learnt once; a file cut short afterwards still ends in endOfFile.
    QTemporaryDir dir;
    CString path = CString::FromQString(dir.filePath("short.bin"));
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString(std::string(300, 'x'));
        ar.Close();
    }
    CFile f(path, CFile::modeRead);
    CArchive ar(&f, CArchive::load, 1024);
    EXPECT_EQ(ar.GetRemaining(), 303u);
    // The file is cut to 100 bytes after the archive has learnt 303, so only the actual read can
    // find the shortage.
    ASSERT_EQ(::truncate(path.GetString(), 100), 0);
    CString s;
    try {
        ar >> s;
        FAIL() << "a string past the end was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The three prefix bytes were read from the 100 that still exist: 100 - 3 = 97.
    EXPECT_EQ(ar.GetRemaining(), 97u); // what the file still had, less the length read
}

TEST(Archive, MemoryIsReadWhereItLies)
{
    // Texts with zero bytes inside, one longer than a buffer, then a number.
    const std::string withZeros("a\0b\0\0c", 6);
    const std::string longText(70000, 'x');
    auto bytes = Store([&](CArchive& ar) { ar << CString(withZeros) << CString(longText) << std::int32_t(7); });
    CountingReads<CMemFile> f(bytes.data(), bytes.size());
    CArchive ar(&f, CArchive::load, 4096);
    EXPECT_EQ(ar.GetRemaining(), bytes.size());
    CString a("held before"), b;
    std::int32_t n = 0;
    ar >> a >> b >> n;
    EXPECT_EQ(a.str(), withZeros);
    EXPECT_EQ(b.str(), longText);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    // No Read call reached the memory file: the archive read the bytes straight from its memory.
    EXPECT_EQ(f.reads, 0);
    EXPECT_THROW(ar >> n, CArchiveException);
    // A string cut short is found so before anything is read into the string.
    const std::vector<BYTE> cut = {0x05, 'a', 'b'};
    CMemFile g(cut.data(), cut.size());
    CArchive br(&g, CArchive::load);
    CString s("kept");
    EXPECT_THROW(br >> s, CArchiveException);
    EXPECT_EQ(s, "kept");
}

TEST(Archive, AStoredHeadIsFilledInAfterWhatItDescribes)
{
    // A length and check before a section, known only once the section is written: the
    // head still in the buffer, or already in the file (a disk file and a memory file).
    QTemporaryDir dir;
    // A 10-byte section stays in the buffer, while 50000 bytes force flushes before the head is
    // patched. Both sizes are run against a disk file and a memory file.
    for (const std::size_t sectionSize : {std::size_t(10), std::size_t(3000), std::size_t(50000)}) {
        for (const bool onDisk : {false, true}) {
            SCOPED_TRACE(testing::Message() << sectionSize << (onDisk ? " on disk" : " in memory"));
            std::vector<BYTE> section(sectionSize);
            for (std::size_t i = 0; i < section.size(); ++i)
                section[i] = BYTE(i * 13 + 1);
            std::vector<BYTE> seen, written;
            const auto write = [&](CArchive& ar) {
                ar << std::int32_t(-1);
                // head is the stored offset of the four-byte placeholder that is written next.
                const std::uint64_t head = ar.GetStoredCount();
                ar << std::uint32_t(0);
                ar.WatchStored([&](const BYTE* p, std::size_t n) { seen.insert(seen.end(), p, p + n); });
                // i steps by 7, but even steps write up to 5000 bytes, so the writes mix small
                // buffered pieces with large direct ones. The pieces overlap, and written records
                // exactly what was sent.
                for (std::size_t i = 0; i < section.size(); i += 7) { // small and large writes
                    const std::size_t n = std::min<std::size_t>(i % 2 ? 7 : 5000, section.size() - i);
                    ar.Write(section.data() + i, n);
                    written.insert(written.end(), section.data() + i, section.data() + i + n);
                }
                ar.EndWatch();
                // The section length counts the bytes stored after the placeholder, minus the 4
                // bytes of the placeholder itself.
                const std::uint32_t length = std::uint32_t(ar.GetStoredCount() - head - 4);
                // Overwrite has to patch the placeholder whether it is still in the buffer or
                // already in the file.
                ar.Overwrite(head, &length, sizeof length);
                ar << std::int32_t(9);
            };
            std::vector<BYTE> bytes;
            if (onDisk) {
                const CString path = CString::FromQString(dir.filePath("head.bin"));
                {
                    CFile f(path, CFile::modeCreate | CFile::modeWrite);
                    CArchive ar(&f, CArchive::store, 4096);
                    write(ar);
                    ar.Close();
                }
                ASSERT_TRUE(CFile::ReadAll(path, bytes));
            } else {
                CMemFile f;
                CArchive ar(&f, CArchive::store, 4096);
                write(ar);
                ar.Close();
                bytes = f.Bytes();
            }
            CMemFile f(bytes.data(), bytes.size());
            CArchive ar(&f, CArchive::load);
            std::int32_t first = 0, last = 0;
            std::uint32_t length = 0;
            ar >> first >> length;
            EXPECT_EQ(first, -1);
            // The watcher saw every section byte, and only those: nothing from before WatchStored
            // or after EndWatch.
            EXPECT_TRUE(seen == written);
            ASSERT_EQ(length, written.size());
            std::vector<BYTE> back(length);
            ar.Read(back.data(), back.size());
            EXPECT_TRUE(back == written);
            ar >> last;
            EXPECT_EQ(last, 9);
            EXPECT_EQ(ar.GetRemaining(), 0u);
        }
    }
}
