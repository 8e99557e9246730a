/*
 * Tests the byte layout of the picture and folder records. Store writes an object into a memory
 * file through a storing archive, and Load reads bytes back through a loading archive at a given
 * version. IntAt reads the 4-byte integers at fixed offsets, so the tests can check where each
 * field lands, that a reload stores the same bytes again, that damaged or cut records throw
 * CArchiveException, and how a picture takes its format and file name from the extension of a
 * loaded file. The folder test shows that a parent is kept as an id and that the loaded folder
 * gets no parent pointer.
 */
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Png.h"
#include "model/Folder.h"
#include "model/Picture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace object_records_test {

namespace {

// Serializes with version argument 0 into a fresh memory file. The archive is closed inside its
// own scope before the buffer is taken, so the returned bytes are what the archive has written
// out.
std::vector<BYTE> Store(CSiteObject& o)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        o.Serialize(ar, 0);
        ar.Close();
    }
    return f.Bytes();
}

// The archive is never closed. Any CArchiveException thrown by Serialize on short or damaged bytes
// passes straight to the caller, which is what the refusal tests rely on.
void Load(CSiteObject& o, const std::vector<BYTE>& bytes, int version = 92)
{
    CMemFile f(bytes.data(), bytes.size());
    CArchive ar(&f, CArchive::load);
    o.Serialize(ar, version);
}

// Copies 4 bytes at offset into an int32 in host byte order; memcpy avoids an unaligned read.
// There is no bounds check, so offset + 4 must not exceed b.size().
std::int32_t IntAt(const std::vector<BYTE>& b, std::size_t offset)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

// Every field gets a distinct value, so a swapped pair of fields changes an integer at a checked
// offset.
TEST(PictureRecord, FieldOrderAndRoundTrip)
{
    CPicture p;
    p.m_nPictureId = 4711;
    p.m_nWidth = 640;
    p.m_nHeight = 480;
    p.m_strName = "sky";
    p.m_nFormat = CPicture::FormatJpeg;
    p.m_nUploadState = 2;
    p.m_nStoredWord = 9;
    p.m_nSupersampling = 3;
    p.m_bInvert = 1;
    p.m_nChannelSwap = 4;
    p.m_crFrame = 0x123456;
    p.m_nFrameShading = 2;
    p.m_nFrameWidth = 5;
    p.m_nCornerRadius = 11;
    p.m_nShape = 8;
    p.m_nFadeKind = 2;
    p.m_nFadeLeft = 1;
    p.m_nFadeRight = 0;
    p.m_nFadeTop = 1;
    p.m_nFadeBottom = 0;
    p.m_nFadeWidth = 45;
    p.m_crShadow = 0x654321;
    p.m_nShadowOffset = 7;
    p.m_nShadowSoftness = 6;
    p.m_bShadow = 1;
    const BYTE source[] = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2};
    p.m_blob.Assign(source, sizeof source);
    // Expected size here: 12 (three ints) + 4 (length byte 3 plus "sky") + 84 (21 ints) + 4 (blob
    // size) + 6 (blob bytes) = 110.
    std::vector<BYTE> b = Store(p);
    // id, width, height, name (1-byte length + 3), then 21 ints, the size and the bytes
    ASSERT_EQ(b.size(), 12u + 4u + 21u * 4u + 4u + sizeof source);
    EXPECT_EQ(IntAt(b, 0), 4711);
    EXPECT_EQ(IntAt(b, 4), 640);
    EXPECT_EQ(IntAt(b, 8), 480);
    EXPECT_EQ(b[12], 3);
    // Stored order follows the assignments above from m_nFormat to m_bShadow; the first entry is
    // the format, so this table holds only while FormatJpeg is stored as 2.
    const std::int32_t expected[21] = {2, 2, 9, 3, 1, 4, 0x123456, 2, 5, 11, 8, 2, 1, 0, 1, 0, 45, 0x654321, 7, 6, 1};
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(IntAt(b, 16 + 4 * std::size_t(i)), expected[i]) << "field " << i + 5;
    // The ints start at 16 and take 84 bytes, so the blob size sits at offset 100.
    EXPECT_EQ(IntAt(b, 16 + 84), std::int32_t(sizeof source));

    CPicture q;
    Load(q, b);
    // A byte-equal second store shows that Load reads every field that Store writes, in the same
    // order.
    EXPECT_EQ(Store(q), b);
    EXPECT_EQ(q.GetFileName(), "sky.jpg");
}

TEST(PictureRecord, DamagedSizesAreRefused)
{
    CPicture p;
    p.m_strName = "x";
    const BYTE source[] = {1, 2, 3, 4};
    p.m_blob.Assign(source, sizeof source);
    std::vector<BYTE> b = Store(p);
    // The size int sits just before the blob bytes: with a 4-byte blob that is size - 8.
    std::size_t sizeAt = b.size() - sizeof source - 4;
    // -1 is negative, 5 is one more than the 4 bytes that follow, and 0x7FFFFFFF is far beyond the
    // record; each must throw rather than read on.
    for (std::int32_t bad : {-1, 5, 0x7FFFFFFF}) {
        std::vector<BYTE> d = b;
        std::memcpy(d.data() + sizeAt, &bad, 4);
        CPicture q;
        EXPECT_THROW(Load(q, d), CArchiveException) << bad;
    }
    // Every proper prefix of the record, from empty up to one byte short, must throw.
    for (std::size_t n = 0; n < b.size(); ++n) {
        std::vector<BYTE> cut(b.begin(), b.begin() + n);
        CPicture q;
        EXPECT_THROW(Load(q, cut), CArchiveException) << n;
    }
}

// Each file holds just "data", so it never decodes. The format still comes from the extension,
// matched regardless of case, with .jpeg and .jpe mapped to jpg, and an unknown extension gives a
// name without one.
TEST(PictureRecord, FileNamesAndFormats)
{
    struct Case {
        const char* file;
        int format;
        const char* fileName;
    } cases[] = {
        {"a/Photo.JPG", CPicture::FormatJpeg, "Photo.jpg"},
        {"b.jpeg", CPicture::FormatJpeg, "b.jpg"},
        {"c.jpe", CPicture::FormatJpeg, "c.jpg"},
        {"d.Png", CPicture::FormatPng, "d.png"},
        {"e.gif", CPicture::FormatGif, "e.gif"},
        {"f.bmp", CPicture::FormatBmp, "f.bmp"},
        {"g.tiff", CPicture::FormatUnknown, "g"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // section('/', -1) keeps only the last path segment, so "a/Photo.JPG" is written as
        // dir/Photo.JPG.
        QString path = dir.filePath(QString::fromUtf8(c.file).section('/', -1));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        f.close();
        CPicture p;
        EXPECT_EQ(p.LoadFile(CString::FromQString(path)), 0) << c.file; // not a picture
        EXPECT_EQ(p.m_nFormat, c.format) << c.file;
        EXPECT_EQ(p.GetFileName(), c.fileName) << c.file;
        // Even when decoding fails, the 4 raw bytes are kept in the blob.
        EXPECT_EQ(p.m_blob.Size(), 4u);
    }
    // a real PNG decodes and gives the natural size
    CDib dib;
    dib.Create(2, 3);
    std::vector<BYTE> png;
    // A 2 x 3 DIB encoded in memory gives a real PNG to load.
    ASSERT_TRUE(SavePNGData(*dib.CopyToGlobal(), png));
    QString pngPath = dir.filePath("real.png");
    QFile pf(pngPath);
    ASSERT_TRUE(pf.open(QIODevice::WriteOnly));
    pf.write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
    pf.close();
    CPicture real;
    // A decodable file returns 1 and takes its width and height from the decoded picture.
    EXPECT_EQ(real.LoadFile(CString::FromQString(pngPath)), 1);
    EXPECT_EQ(real.m_nWidth, 2);
    EXPECT_EQ(real.m_nHeight, 3);
    EXPECT_EQ(real.m_picture.GetWidth(), 2);
    // the record of a decodable picture restores the decoded picture on load
    CPicture again;
    Load(again, Store(real));
    EXPECT_EQ(again.m_picture.GetHeight(), 3);
    CPicture missing;
    // A file that does not exist returns 0.
    EXPECT_EQ(missing.LoadFile(CString::FromQString(dir.filePath("none.png"))), 0);
}

// Right after construction the picture id is one more than the serial and equals the global object
// counter, and the type is 47.
TEST(PictureRecord, PictureIdFollowsTheSerial)
{
    CPicture p;
    EXPECT_EQ(p.m_nPictureId, p.m_nSerial + 1);
    EXPECT_EQ(GetObjectCounter(), p.m_nPictureId);
    EXPECT_EQ(p.m_nType, 47);
}

// A child folder's record ends with its parent's serial. Loading restores the serial and
// m_nParentId but no parent pointer, and a folder without a parent writes 0 there.
TEST(FolderRecord, RootRecordThenParentId)
{
    CFolder parent;
    CFolder child;
    child.m_strBaseName = "docs";
    child.SetParentFolder(&parent);
    std::vector<BYTE> b = Store(child);
    EXPECT_EQ(IntAt(b, b.size() - 4), parent.m_nSerial);
    CFolder back;
    Load(back, b);
    EXPECT_EQ(back.m_nSerial, child.m_nSerial);
    EXPECT_EQ(back.m_nParentId, parent.m_nSerial);
    EXPECT_EQ(back.GetParentFolder(), nullptr); // the document resolves it
    EXPECT_EQ(back.GetFileName(), "docs");
    EXPECT_EQ(Store(back), b);
    CFolder top;
    // Store(top) is called twice; both calls must agree on size for the offset to point at the
    // last int.
    EXPECT_EQ(IntAt(Store(top), Store(top).size() - 4), 0);
}

} // namespace

} // namespace object_records_test
