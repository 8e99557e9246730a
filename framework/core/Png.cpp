#include "framework/core/Png.h"

#include "framework/core/CFile.h"

#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QTemporaryFile>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace {

constexpr int kMaxSide = 15000;

struct MemoryReader {
    const BYTE* data;
    std::size_t size;
    std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > r->size - r->pos)
        png_error(png, "read past the end of the data");
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t count)
{
    auto* v = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    try {
        v->insert(v->end(), data, data + count);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

// Warnings of damaged ancillary chunks are not worth a message; errors end the decode
// quietly, since the caller's result says there is no picture.
void IgnoreWarning(png_structp, png_const_charp) {}
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything that libpng may jump out of lives in the caller's frame (result, rows), so
// no object with a destructor is skipped by the long jump.
bool Decode(png_structp png, png_infop info, MemoryReader* reader, PackedBitmapPtr* result,
            std::vector<png_bytep>* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    if (width < 1 || height < 1 || width > png_uint_32(kMaxSide) || height > png_uint_32(kMaxSide))
        return false;

    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png); // palette to RGB, small greys to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (hasAlpha)
        png_set_invert_alpha(png); // alpha becomes transparency
    else
        png_set_filler(png, 0, PNG_FILLER_AFTER); // opaque
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4)
        return false;

    *result = CPackedBitmap::Create(int(width), int(height), kMaxSide);
    if (!*result)
        return false;
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) // rows bottom-up
        (*rows)[y] = reinterpret_cast<png_bytep>(&(*result)->At(0, int(y)));
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

bool Encode(png_structp png, png_infop info, const CPackedBitmap* bitmap, std::vector<BYTE>* out,
            std::vector<png_bytep>* rows, bool alpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, WriteToVector, FlushNothing);
    const int w = bitmap->Width(), h = bitmap->Height();
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Sub and Up filters and compression level 3: within a few percent of the size of
    // the default settings at a third of their time on photographs.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_set_bgr(png);
    if (alpha)
        png_set_invert_alpha(png);
    else
        png_set_filler(png, 0, PNG_FILLER_AFTER); // drop the transparency byte
    rows->resize(std::size_t(h));
    for (int y = 0; y < h; ++y)
        (*rows)[std::size_t(y)] = const_cast<png_bytep>(
            reinterpret_cast<png_const_bytep>(bitmap->Bits() + std::size_t(h - 1 - y) * std::size_t(w)));
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

PackedBitmapPtr LoadPNGData(const BYTE* data, std::size_t size)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    MemoryReader reader{data, size, 0};
    PackedBitmapPtr result;
    std::vector<png_bytep> rows;
    const bool ok = Decode(png, info, &reader, &result, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        result.reset();
    return result;
}

PackedBitmapPtr LoadPNG(const char* path)
{
    std::vector<BYTE> bytes;
    if (!path || !CFile::ReadAll(path, bytes))
        return nullptr;
    return LoadPNGData(bytes.data(), bytes.size());
}

bool SavePNGData(const CPackedBitmap& bitmap, std::vector<BYTE>& out)
{
    out.clear();
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w < 1 || h < 1 || bitmap.PixelCount() != std::size_t(w) * std::size_t(h))
        return false;
    // Opaque pictures are stored without the alpha channel.
    bool alpha = false;
    if (bitmap.Header().biClrImportant) {
        const std::uint32_t* p = bitmap.Bits();
        for (std::size_t i = 0, n = bitmap.PixelCount(); i < n && !alpha; ++i)
            alpha = (p[i] >> 24) != 0;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows;
    const bool ok = Encode(png, info, &bitmap, &out, &rows, alpha);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        out.clear();
    return ok;
}

int SavePNG(const char* path, const CPackedBitmap& bitmap)
{
    if (!path || !*path)
        return 0;
    std::vector<BYTE> bytes;
    if (!SavePNGData(bitmap, bytes))
        return 0;
    return tessel::WriteFileReplacing(path, bytes.data(), bytes.size()) ? 1 : 0;
}

bool tessel::WriteFileReplacing(const char* path, const void* data, std::size_t size)
{
    if (!path || !*path)
        return false;
    const QString target = QString::fromUtf8(path);
    const QFileInfo info(target);
    if (info.isDir())
        return false;
    // Not fsynced as a project file is: a picture half-written by a crash is written
    // again by the next generation run, while a rename never shows a partial file.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.tessel-XXXXXX"));
    if (!temp.open())
        return false;
    if (size && temp.write(static_cast<const char*>(data), qint64(size)) != qint64(size))
        return false;
    if (!temp.flush())
        return false;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    const QByteArray from = QFile::encodeName(temp.fileName());
    temp.close();
    if (std::rename(from.constData(), path) != 0)
        return false; // the temporary file is removed with temp
    temp.setAutoRemove(false);
    return true;
}
