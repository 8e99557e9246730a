/*
 * Holds 32-bit pixel pictures whose top byte is transparency (0 opaque, 255 fully transparent),
 * and moves them to and from packed bitmap blocks, QImages and device contexts. CDib owns a pixel
 * block sized by Create. BeginPixels caches a raw pointer for per-pixel calls and EndPixels drops
 * it; Create, Free and Resample drop it when they replace the block, and a move leaves the
 * moved-from object without it. The m_opaque flag records that no pixel is transparent, letting
 * the draw calls take a plain copy, and compositing sets or clears it as it sees the pixels.
 * CAlphaCapture compares two renderings of a surface and marks the pixels that differ.
 */
#include "model/Dib.h"
#include "model/RenderBudget.h"

#include "framework/core/Dc.h"
#include "framework/core/Colors.h"
#include "framework/core/Gdi.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Compression codes from the BMP header: 0 means plain pixels and 3 means pixels described by bit
// masks.
constexpr DWORD kBiRgb = 0;
constexpr DWORD kBiBitfields = 3;

// Reads four bytes as little-endian whatever their alignment: bytes 01 02 03 04 give 0x04030201.
DWORD ReadDword(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }

// Rows are padded to whole 32-bit words. Three pixels at 24 bits take (72+31)/32*4 = 12 bytes, and
// five pixels at 1 bit take 4. The arithmetic is 64-bit, so width times bits cannot overflow.
std::uint64_t Stride(std::uint64_t width, unsigned bits) { return ((width * bits + 31) / 32) * 4; }

// One channel of a bit-field pixel scaled to 0..255; a zero mask gives 0.
struct MaskChannel {
    DWORD mask = 0;
    int shift = 0;
    DWORD max = 0;
    // shift counts the mask's trailing zero bits, and max is the mask moved down. Mask 0x03E0
    // gives shift 5 and max 31, so a field of 31 reads as 255 and a field of 16 as 131.
    explicit MaskChannel(DWORD m) : mask(m)
    {
        if (m) {
            while (!((m >> shift) & 1u))
                ++shift;
            max = m >> shift;
        }
    }
    DWORD Get(DWORD pixel) const { return max ? ((pixel & mask) >> shift) * 255u / max : 0u; }
};

} // namespace

// A single empty picture built on first use, shared by every caller that holds no picture.
const CDib& COptionalDib::Empty()
{
    static const CDib empty;
    return empty;
}

CDib::CDib() { ResetSize(); }

CDib::~CDib() = default;

// Delegates to the default constructor so the size is zero before CopyPixels decides whether to
// allocate. The opaque flag travels with the pixels.
CDib::CDib(const CDib& other) : CDib()
{
    CopyPixels(other);
    m_opaque = other.m_opaque;
}

CDib& CDib::operator=(const CDib& other)
{
    if (this != &other) {
        CopyPixels(other);
        m_opaque = other.m_opaque;
    }
    return *this;
}

// The block moves without copying. The other picture is left empty and without a raw-pixel
// pointer, so its stale pointer cannot write into the moved block.
CDib::CDib(CDib&& other) noexcept
    : m_block(std::move(other.m_block)), m_width(other.m_width), m_height(other.m_height), m_opaque(other.m_opaque)
{
    other.m_pixels = nullptr;
    other.ResetSize();
}

CDib& CDib::operator=(CDib&& other) noexcept
{
    if (this != &other) {
        // This side's raw-pixel pointer is cleared too, because it pointed into the block being
        // replaced.
        m_pixels = nullptr;
        m_block = std::move(other.m_block);
        m_width = other.m_width;
        m_height = other.m_height;
        m_opaque = other.m_opaque;
        other.m_pixels = nullptr;
        other.ResetSize();
    }
    return *this;
}

void CDib::ResetSize() { m_width = m_height = 0; }

// biSizeImage is the block's byte count, or 0 with no block. biClrImportant set to all ones is the
// same marker CopyToGlobal writes and the packed-bitmap CreateFromGlobal tests to keep the top
// byte.
BITMAPINFOHEADER CDib::GetHeader() const
{
    BITMAPINFOHEADER header;
    header.biWidth = m_width;
    header.biHeight = m_height;
    header.biSizeImage = m_block ? DWORD(ByteCount()) : 0;
    header.biClrImportant = 0xFFFFFFFFu;
    return header;
}

// The same size returns at once and keeps the current pixels, so callers wanting a cleared picture
// fill it afterwards. Negative sides become huge as unsigned and, like sides beyond kMaxSide,
// leave the picture empty. A zero side stores the size with no block, which IsValid rejects.
void CDib::Create(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    EndPixels();
    m_block.reset();
    ResetSize();
    if (unsigned(width) > unsigned(kMaxSide) || unsigned(height) > unsigned(kMaxSide))
        return;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count) {
        m_block = tessel::AllocatePixels(count);
        if (!m_block)
            return; // out of memory: stays empty, so a later Create at this size retries
    }
    m_width = width;
    m_height = height;
}

void CDib::CreateWhite(int width, int height)
{
    Create(width, height);
    // Writes every byte, the top one included, so each pixel reads 0xFFFFFFFF. Because Create
    // keeps old pixels at an unchanged size, this fill is what replaces them.
    FillBytes(0xFF);
}

void CDib::Free()
{
    EndPixels();
    m_block.reset();
    ResetSize();
}

bool CDib::IsValid() const
{
    // Requires a block, a height from 1 to kMaxSide, a width from 1 to below kMaxSide, and a byte
    // count within kMaxImageBytes. Otherwise Lock, and with it FillRect and BeginPixels, get null.
    return m_block && m_height >= 1 && m_height <= kMaxSide && m_width >= 1 && m_width < kMaxSide
        && ByteCount() <= kMaxImageBytes;
}

BYTE* CDib::Lock() { return IsValid() ? reinterpret_cast<BYTE*>(m_block.get()) : nullptr; }

const BYTE* CDib::Lock() const { return IsValid() ? reinterpret_cast<const BYTE*>(m_block.get()) : nullptr; }

// The cached pointer stays null for an invalid picture, so BlendPixel then writes nothing.
void CDib::BeginPixels() { m_pixels = reinterpret_cast<std::uint32_t*>(Lock()); }

void CDib::EndPixels() { m_pixels = nullptr; }

std::uint32_t CDib::GetPixelChecked(int x, int y) const
{
    // Coordinates off the picture, or an invalid picture, read as 0xFFFFFF: white with a zero top
    // byte.
    if (!IsValid() || unsigned(x) >= unsigned(m_width) || unsigned(y) >= unsigned(m_height))
        return 0xFFFFFFu;
    return m_block[Index(x, y)];
}

void CDib::BlendPixel(int x, int y, std::uint32_t value)
{
    // The flag is cleared before the bounds check, so even a missed pixel marks the picture as not
    // opaque.
    m_opaque = 0;
    if (!m_pixels || unsigned(x) >= unsigned(m_width) || unsigned(y) >= unsigned(m_height))
        return;
    std::uint32_t& p = m_pixels[Index(x, y)];
    const std::uint32_t tc = value >> 24, tp = p >> 24;
    if (tc == 0) {
        p = value; // an opaque pixel covers what lies under it: the mix below gives the same
        return;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t pc = (p >> shift) & 0xFFu, cc = (value >> shift) & 0xFFu;
        // The under pixel's colour is weighted by its opacity (255-tp) and then by tc, and the new
        // colour by 255-tc. Over a fully transparent pixel (tp 255) the first term is 0, so tc 128
        // leaves 127/255 of the new colour's channel.
        const std::uint32_t ch = (((255u - tp) * pc / 255u) * tc + (255u - tc) * cc) / 255u;
        out |= (ch & 0xFFu) << shift;
    }
    // An opaque pixel underneath (tp 0) stays opaque. A fully transparent one (tp 255) under tc
    // 128 gets 255 - 255*127/255 = 128.
    const std::uint32_t t = tp - tp * (255u - tc) / 255u;
    p = out | (t << 24);
}

void CDib::FillBytes(BYTE value)
{
    // Does nothing when there is no block.
    if (m_block)
        std::memset(m_block.get(), value, ByteCount());
}

void CDib::FillRect(std::uint32_t value, const CRect* rect)
{
    std::uint32_t* px = reinterpret_cast<std::uint32_t*>(Lock());
    if (!px)
        return;
    const int w = m_width, h = m_height;
    CRect r(0, 0, w, h);
    // A null rect fills the whole picture. A rect that misses the picture fills nothing. The
    // opaque flag is not changed.
    if (rect && !r.IntersectRect(r, *rect))
        return;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = px + Index(0, y);
        std::fill(row + r.left, row + r.right, value);
    }
}

// Unlike copy assignment, this clears the opaque flag, so the copy is composed rather than copied
// until a draw sees that all its pixels are opaque.
void CDib::Copy(const CDib& source)
{
    CopyPixels(source);
    m_opaque = 0;
}

void CDib::CopyPixels(const CDib& source)
{
    if (this == &source)
        return;
    // A source without a block empties this picture. Otherwise Create reuses a block of the same
    // size or allocates one, and a failed allocation leaves this picture empty with nothing
    // copied.
    if (!source.m_block) {
        Free();
        return;
    }
    Create(source.m_width, source.m_height);
    if (m_block)
        std::memcpy(m_block.get(), source.m_block.get(), ByteCount());
}

namespace {

// The part of source (w x h at x, y) that lands on a target of tw x th.
bool ClipPlacement(int w, int h, int tw, int th, int x, int y, CRect& dst)
{
    // False when the placed source lies wholly off the target; otherwise dst is the overlap in
    // target coordinates.
    return dst.IntersectRect(CRect(x, y, x + w, y + h), CRect(0, 0, tw, th));
}

} // namespace

bool CDib::PlaceOn(const CDib& target, int x, int y, CRect& area) const
{
    // Copying a picture onto itself is refused, since its rows would overlap.
    return IsValid() && target.IsValid() && this != &target
        && ClipPlacement(GetWidth(), GetHeight(), target.GetWidth(), target.GetHeight(), x, y, area);
}

// Rows are copied with their top bytes, so transparency is carried over and the target pixels
// underneath are replaced, not blended.
void CDib::CopyTo(CDib& target, int x, int y) const
{
    CRect r;
    if (!PlaceOn(target, x, y, r))
        return;
    for (int ty = r.top; ty < r.bottom; ++ty)
        std::memcpy(target.m_block.get() + target.Index(r.left, ty), m_block.get() + Index(r.left - x, ty - y),
                    std::size_t(r.Width()) * 4);
}

void CDib::CompositeTo(CDib& target, int x, int y) const
{
    CRect r;
    if (!PlaceOn(target, x, y, r))
        return;
    for (int ty = r.top; ty < r.bottom; ++ty) {
        const std::uint32_t* s = m_block.get() + Index(r.left - x, ty - y);
        std::uint32_t* d = target.m_block.get() + target.Index(r.left, ty);
        for (int i = 0; i < r.Width(); ++i) {
            const std::uint32_t sp = s[i], ts = sp >> 24, td = d[i] >> 24;
            // An opaque source pixel (ts 0), or a fully transparent target pixel (td 255), is
            // copied over. A fully transparent source pixel (ts 255) leaves the target. Between
            // those, the target weighs ts/255 and the result's top byte is 0. For ts 64, target
            // channel 200 and source 100: (64*200+191*100)/255 = 125.
            if (ts == 0 || td == 255) {
                d[i] = sp;
            } else if (ts < 255) {
                std::uint32_t out = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t a = (d[i] >> shift) & 0xFFu, b = (sp >> shift) & 0xFFu;
                    out |= ((ts * a + (255u - ts) * b) / 255u) << shift;
                }
                d[i] = out;
            }
        }
    }
}

bool CDib::CreateFromGlobal(const CPackedBitmap& packed)
{
    const BITMAPINFOHEADER& h = packed.Header();
    Create(h.biWidth, h.biHeight);
    // A pixel count that differs from width times height, or a failed allocation, empties the
    // picture and returns false.
    if (!m_block || packed.PixelCount() != std::size_t(h.biWidth) * std::size_t(h.biHeight)) {
        Free();
        return false;
    }
    std::uint32_t* dst = m_block.get();
    const std::uint32_t* src = packed.Bits();
    const std::size_t n = packed.PixelCount();
    // A nonzero biClrImportant means the top byte carries transparency and is kept. Zero clears
    // it, making every pixel opaque.
    if (h.biClrImportant) {
        std::memcpy(dst, src, n * 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = src[i] & 0x00FFFFFFu;
    }
    return true;
}

namespace {

// Where the parts of a packed block lie; every offset checked against the block's length.
struct PackedLayout {
    BITMAPINFOHEADER header;
    unsigned bits = 0;
    bool topDown = false;
    bool bitfields = false;
    int width = 0;
    int height = 0;
    DWORD masks[3] = {0, 0, 0};
    // The offsets are 64-bit so that header values near their limits cannot wrap when added.
    std::uint64_t tableOffset = 0;
    std::uint64_t tableCount = 0;
    std::uint64_t pixelOffset = 0;
    std::uint64_t stride = 0;
};

bool ParsePacked(const BYTE* data, std::size_t size, PackedLayout& l)
{
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER& h = l.header;
    // Copied out with memcpy because the block may be unaligned.
    std::memcpy(&h, data, sizeof h);
    l.bits = h.biBitCount;
    // A negative height marks a top-down block: -5 means 5 rows stored top row first.
    l.topDown = h.biHeight < 0;
    const std::int64_t width = h.biWidth;
    const std::int64_t height = l.topDown ? -std::int64_t(h.biHeight) : std::int64_t(h.biHeight);
    const unsigned bits = l.bits;
    const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    l.bitfields = h.biCompression == kBiBitfields && (bits == 16 || bits == 32);
    // Compression other than plain passes only as bit masks at 16 or 32 bits, or as any code at 32
    // bits. CreateFromGlobal turns the latter into zero pixels.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || !knownBits || width < 1 || height < 1
        || width > CDib::kMaxSide || height > CDib::kMaxSide
        || (h.biCompression != kBiRgb && !l.bitfields && bits != 32))
        return false;
    l.width = int(width);
    l.height = int(height);

    std::uint64_t offset = h.biSize;
    // The palette has 2 entries for 1 bit and biClrUsed, or 16 and 256, for 4 and 8 bits; there is
    // none at 16 bits and above. An 8-bit block with a 40-byte header and biClrUsed 0 has its
    // table at 40 and its pixels at 40+1024 = 1064.
    if (bits == 1)
        l.tableCount = 2;
    else if (bits == 4)
        l.tableCount = h.biClrUsed ? h.biClrUsed : 16;
    else if (bits == 8)
        l.tableCount = h.biClrUsed ? h.biClrUsed : 256;
    if (l.bitfields) {
        // The three masks follow a 40-byte header; longer headers hold them inside.
        if (std::uint64_t(sizeof(BITMAPINFOHEADER)) + 12 > size)
            return false;
        for (int i = 0; i < 3; ++i)
            l.masks[i] = ReadDword(data + sizeof(BITMAPINFOHEADER) + 4 * i);
        if (h.biSize == sizeof(BITMAPINFOHEADER))
            offset += 12;
    }
    l.tableOffset = offset;
    offset += l.tableCount * 4;
    l.pixelOffset = offset;
    l.stride = Stride(std::uint64_t(width), bits);
    // All rows must fit after the pixel offset: 10x10 at 24 bits has a stride of 32 and needs 320
    // bytes there.
    return offset <= size && l.stride * std::uint64_t(height) <= size - offset;
}

} // namespace

bool CDib::IsPackedBlockValid(const BYTE* data, std::size_t size)
{
    PackedLayout l;
    return ParsePacked(data, size, l);
}

bool CDib::CreateFromGlobal(const BYTE* data, std::size_t size)
{
    PackedLayout l;
    if (!ParsePacked(data, size, l)) {
        Free();
        return false;
    }
    const BITMAPINFOHEADER& h = l.header;
    const unsigned bits = l.bits;
    const bool topDown = l.topDown, bitfields = l.bitfields;
    const std::int64_t width = l.width, height = l.height;
    const std::uint64_t tableCount = l.tableCount, tableOffset = l.tableOffset, offset = l.pixelOffset,
                        stride = l.stride;
    const DWORD* masks = l.masks;

    // At the same size Create keeps the earlier pixels, but each branch below writes every pixel.
    Create(int(width), int(height));
    if (!m_block)
        return false;
    m_opaque = 0;

    std::uint32_t palette[256];
    std::uint32_t usable = 0;
    if (tableCount) {
        // Table entries beyond 256 are ignored, because an index byte cannot reach them.
        usable = std::uint32_t(std::min<std::uint64_t>(tableCount, 256));
        for (std::uint32_t i = 0; i < usable; ++i)
            palette[i] = ReadDword(data + tableOffset + 4 * i) & 0x00FFFFFFu;
        // An index beyond the table gives black.
        for (std::uint32_t i = usable; i < 256; ++i)
            palette[i] = 0;
    }

    const BYTE* pixels = data + offset;
    const int w = int(width), hgt = int(height);
    // Bottom-up blocks store the last image row first, so image row y comes from stored row
    // hgt-1-y.
    auto rowOf = [&](int y) { // source row holding the image row y (from the top)
        return pixels + std::size_t(topDown ? y : hgt - 1 - y) * std::size_t(stride);
    };
    std::uint32_t* dst = m_block.get();

    if (bits == 32 && h.biCompression != kBiRgb && !bitfields) {
        FillBytes(0); // compressed 32-bit sources are not decoded: the pixels are 0
        return true;
    }

    // Plain 32-bit pixels, or bit masks equal to red 0xFF0000, green 0xFF00 and blue 0xFF, already
    // have this picture's layout and are copied row by row.
    const bool standard32 =
        bits == 32 && (!bitfields || (masks[0] == 0xFF0000u && masks[1] == 0xFF00u && masks[2] == 0xFFu));
    if (bits == 32 && standard32) {
        for (int y = 0; y < hgt; ++y)
            std::memcpy(dst + Index(0, y), rowOf(y), std::size_t(w) * 4);
        // The top byte is kept only when biClrImportant is set, as in the packed-bitmap overload.
        if (h.biClrImportant == 0)
            for (std::size_t i = 0, n = std::size_t(w) * std::size_t(hgt); i < n; ++i)
                dst[i] &= 0x00FFFFFFu;
        return true;
    }

    if (bits == 16 || bits == 32) {
        // Plain 16-bit pixels use 5-5-5 masks. Every 32-bit block that reaches this point has
        // masks of its own, because plain ones were copied above.
        DWORD rm = 0x7C00u, gm = 0x03E0u, bm = 0x001Fu;
        if (bitfields) {
            const DWORD keep = bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
            rm = masks[0] & keep;
            gm = masks[1] & keep;
            bm = masks[2] & keep;
        }
        const MaskChannel r(rm), g(gm), b(bm);
        for (int y = 0; y < hgt; ++y) {
            const BYTE* s = rowOf(y);
            std::uint32_t* d = dst + Index(0, y);
            for (int x = 0; x < w; ++x) {
                // 16-bit pixels are two little-endian bytes. The result always has a top byte of
                // 0, so these pixels are opaque.
                const DWORD p = bits == 16 ? DWORD(s[2 * x] | (s[2 * x + 1] << 8)) : ReadDword(s + 4 * x);
                d[x] = (r.Get(p) << 16) | (g.Get(p) << 8) | b.Get(p);
            }
        }
        return true;
    }

    for (int y = 0; y < hgt; ++y) {
        const BYTE* s = rowOf(y);
        std::uint32_t* d = dst + Index(0, y);
        switch (bits) {
        case 1:
            // Bits are packed high bit first: pixel 10 is bit 7-2 = 5 of byte 1. At 4 bits, even
            // pixels sit in the high nibble.
            for (int x = 0; x < w; ++x)
                d[x] = palette[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                d[x] = palette[(x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4)];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                d[x] = palette[s[x]];
            break;
        case 24:
            // 24-bit sources store blue, green and red in turn. They become the low three bytes,
            // with the top byte 0.
            for (int x = 0; x < w; ++x)
                d[x] =
                    std::uint32_t(s[3 * x]) | (std::uint32_t(s[3 * x + 1]) << 8) | (std::uint32_t(s[3 * x + 2]) << 16);
            break;
        }
    }
    return true;
}

PackedBitmapPtr CDib::CopyToGlobal() const
{
    if (!IsValid())
        return nullptr;
    // kMaxSide is passed as the largest side CPackedBitmap::Create may accept.
    PackedBitmapPtr p = CPackedBitmap::Create(GetWidth(), GetHeight(), kMaxSide);
    if (!p)
        return nullptr;
    // The all-ones marker makes CreateFromGlobal keep the top byte when the block is read back, so
    // transparency survives the round trip.
    p->SetClrImportant(0xFFFFFFFFu);
    std::memcpy(p->Bits(), m_block.get(), ByteCount());
    return p;
}

namespace {

// For one axis of a box resample: the source cover and weights of each target index.
struct Span {
    // first and count give the run of source pixels covering one target index. weightIndex points
    // at their overlaps in the shared weights vector.
    int first = 0;
    int count = 0;
    std::size_t weightIndex = 0;
};

void BuildSpans(int oldSide, int newSide, std::vector<Span>& spans, std::vector<double>& weights)
{
    // Box spans: shrinking 3 to 2 gives ratio 1.5. Target 0 covers source 0 and 1 with weights 1
    // and 0.5, and target 1 covers source 1 and 2 with weights 0.5 and 1.
    const double ratio = double(oldSide) / double(newSide);
    spans.resize(std::size_t(newSide));
    weights.clear();
    for (int t = 0; t < newSide; ++t) {
        const double start = t * ratio, end = (t + 1) * ratio;
        const int first = std::max(0, int(std::floor(start)));
        const int last = std::min(oldSide, int(std::ceil(end)));
        Span& s = spans[std::size_t(t)];
        s.first = first;
        s.count = std::max(0, last - first);
        s.weightIndex = weights.size();
        for (int i = first; i < last; ++i)
            weights.push_back(std::min(double(i + 1), end) - std::max(double(i), start));
    }
}

} // namespace

void CDib::Resample(int newWidth, int newHeight)
{
    // An invalid picture or a size out of range changes nothing.
    if (!IsValid() || newWidth < 1 || newHeight < 1 || newWidth > kMaxSide || newHeight > kMaxSide)
        return;
    const int ow = GetWidth(), oh = GetHeight();
    tessel::PixelBuffer out = tessel::AllocatePixels(std::size_t(newWidth) * std::size_t(newHeight));
    if (!out)
        return; // the old pixels remain
    const std::uint32_t* src = m_block.get();
    // srcRow and dstRow both count rows from the far end of their blocks, so each result row is
    // built from the matching source rows.
    auto srcRow = [&](int y) { return src + std::size_t(oh - 1 - y) * std::size_t(ow); };
    auto dstRow = [&](int y) { return out.get() + std::size_t(newHeight - 1 - y) * std::size_t(newWidth); };

    // The integer path needs exact division on both axes: 400x300 to 100x100 takes fx 4 and fy 3.
    if (ow % newWidth == 0 && oh % newHeight == 0) {
        // Whole-number ratios: every weight is 1, so the sums are exact integers and the
        // rounding (sum / n + 0.49) can be done in integers.
        const int fx = ow / newWidth, fy = oh / newHeight;
        const std::uint64_t n = std::uint64_t(fx) * std::uint64_t(fy);
        // Four channel sums per target column, cleared for each target row.
        std::vector<std::uint32_t> acc(std::size_t(newWidth) * 4);
        for (int y = 0; y < newHeight; ++y) {
            std::fill(acc.begin(), acc.end(), 0u);
            for (int j = 0; j < fy; ++j) {
                const std::uint32_t* s = srcRow(y * fy + j);
                for (int x = 0, i = 0; x < newWidth; ++x) {
                    std::uint32_t* a = &acc[std::size_t(x) * 4];
                    for (int k = 0; k < fx; ++k, ++i) {
                        const std::uint32_t p = s[i];
                        a[0] += p & 0xFFu;
                        a[1] += (p >> 8) & 0xFFu;
                        a[2] += (p >> 16) & 0xFFu;
                        a[3] += p >> 24;
                    }
                }
            }
            std::uint32_t* d = dstRow(y);
            for (int x = 0; x < newWidth; ++x) {
                const std::uint32_t* a = &acc[std::size_t(x) * 4];
                std::uint32_t v = 0;
                for (int c = 0; c < 4; ++c)
                    v |= std::uint32_t((std::uint64_t(a[c]) * 100 + 49 * n) / (100 * n)) << (8 * c);
                d[x] = v;
            }
        }
    } else {
        std::vector<Span> xs, ys;
        std::vector<double> xw, yw;
        BuildSpans(ow, newWidth, xs, xw);
        BuildSpans(oh, newHeight, ys, yw);
        for (int y = 0; y < newHeight; ++y) {
            const Span& sy = ys[std::size_t(y)];
            std::uint32_t* d = dstRow(y);
            for (int x = 0; x < newWidth; ++x) {
                const Span& sx = xs[std::size_t(x)];
                if (sx.count == 1 && sy.count == 1) {
                    // Within one source pixel (most of an enlargement): the weighted mean
                    // of one pixel is that pixel, rounding included.
                    d[x] = srcRow(sy.first)[sx.first];
                    continue;
                }
                double sum[4] = {0, 0, 0, 0}, wsum = 0;
                for (int j = 0; j < sy.count; ++j) {
                    const double wy = yw[sy.weightIndex + std::size_t(j)];
                    const std::uint32_t* s = srcRow(sy.first + j) + sx.first;
                    for (int i = 0; i < sx.count; ++i) {
                        const double wgt = xw[sx.weightIndex + std::size_t(i)] * wy;
                        const std::uint32_t p = s[i];
                        sum[0] += wgt * double(p & 0xFFu);
                        sum[1] += wgt * double((p >> 8) & 0xFFu);
                        sum[2] += wgt * double((p >> 16) & 0xFFu);
                        sum[3] += wgt * double(p >> 24);
                        wsum += wgt;
                    }
                }
                std::uint32_t v = 0;
                // A pixel whose spans carry no weight is left as 0.
                if (wsum > 0)
                    for (int c = 0; c < 4; ++c)
                        v |= (std::uint32_t(sum[c] / wsum + 0.49) & 0xFFu) << (8 * c);
                d[x] = v;
            }
        }
    }
    // The raw pointer is dropped before the block is swapped, so none is left pointing into freed
    // pixels.
    EndPixels();
    m_block = std::move(out);
    m_width = newWidth;
    m_height = newHeight;
}

CSize CDib::RotatedSize(int width, int height, double degrees, bool shrink)
{
    // Layout measures a rotated look with this before it is drawn: one formula for both.
    const double a = degrees * 3.14159265358 / 180.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // Rotating 10x10 by 45 degrees gives ceil(10*0.7071 + 10*0.7071) = 15 each way. With shrink,
    // 2*10-15 = 5.
    int nw = int(std::ceil(width * c + height * s));
    int nh = int(std::ceil(height * c + width * s));
    if (shrink) {
        // Shrink takes off as much as a plain rotation would add. A result of zero or less means
        // the picture shrank away, which Rotate returns as an empty picture.
        nw = 2 * width - nw;
        nh = 2 * height - nh;
    }
    return CSize(nw, nh);
}

std::unique_ptr<CDib> CDib::Rotate(double degrees, std::uint32_t fill, bool smooth, bool shrink) const
{
    if (!IsValid())
        return nullptr;
    const double a = degrees * 3.14159265358 / 180.0;
    const int w = GetWidth(), h = GetHeight();
    const CSize size = RotatedSize(w, h, degrees, shrink);
    const int nw = size.cx, nh = size.cy;
    auto result = std::make_unique<CDib>();
    if (nw < 1 || nh < 1)
        return result; // shrunk away: an empty image
    result->Create(nw, nh);
    if (!result->m_block)
        return result;
    // The smooth mix weighs several neighbours per pixel: a huge picture takes the
    // nearest one instead, so that no picture (from a file or a paste) holds the program.
    if (smooth && !render_budget::SmoothRotationFits(nw, nh)) {
        smooth = false;
        render_budget::NoteClamped();
    }
    // Each result pixel is mapped back into the source by rotating by -a about the two centres.
    // Positions that fall off the source read as fill.
    const double cosN = std::cos(-a), sinN = std::sin(-a);
    const int hw = w / 2, hh = h / 2, hnw = nw / 2, hnh = nh / 2;
    const std::uint32_t* src = m_block.get();
    auto sample = [&](int sx, int sy) -> std::uint32_t {
        if (unsigned(sx) >= unsigned(w) || unsigned(sy) >= unsigned(h))
            return fill;
        return src[Index(sx, sy)];
    };
    std::uint32_t* dst = result->m_block.get();
    for (int y = 0; y < nh; ++y) {
        std::uint32_t* row = dst + result->Index(0, y);
        const int dy = y - hnh;
        for (int x = 0; x < nw; ++x) {
            const int dx = x - hnw;
            const double sx = hw + dx * cosN - dy * sinN;
            const double sy = hh + dx * sinN + dy * cosN;
            const int ix = int(sx), iy = int(sy); // truncation toward zero
            if (!smooth) {
                row[x] = sample(ix, iy);
                continue;
            }
            // W sums every weight and Wo sums weights scaled by opacity. Colours are weighted by
            // opacity and divided by Wo, so transparent neighbours thin the opacity without
            // tinting the colour.
            double W = 0, Wo = 0, A = 0, R = 0, G = 0, B = 0;
            for (int j = 0; j < 3; ++j) {
                const int py = iy + j - 1;
                const double ddy = sy - py;
                if (std::fabs(ddy) >= 1.0)
                    continue; // a neighbour a whole pixel away or more weighs nothing
                for (int i = 0; i < 3; ++i) {
                    const int px = ix + i - 1;
                    const double ddx = sx - px;
                    // Neighbours surely one pixel away or more weigh nothing; the margin
                    // keeps every one hypot could weigh, so the mix stays what it was.
                    if (std::fabs(ddx) >= 1.0 || ddx * ddx + ddy * ddy > 1.0 + 1e-9)
                        continue;
                    const double dist = std::hypot(ddx, ddy);
                    const double wgt = 1.0 - dist;
                    if (wgt <= 0)
                        continue;
                    const std::uint32_t p = sample(px, py);
                    // o is the neighbour's opacity, 255 minus its transparency byte.
                    const double o = double(255u - (p >> 24));
                    W += wgt;
                    if (o > 0) {
                        Wo += wgt * o / 255.0;
                        A += o * wgt;
                        R += o * double((p >> 16) & 0xFFu) / 255.0 * wgt;
                        G += o * double((p >> 8) & 0xFFu) / 255.0 * wgt;
                        B += o * double(p & 0xFFu) / 255.0 * wgt;
                    }
                }
            }
            if (W > 0 && Wo > 0) {
                const auto clamp = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 255.0)); };
                const std::uint32_t opacity = clamp(A / W);
                // Two neighbours of equal weight, one opaque red and one fully transparent, give
                // A/W = 127.5, which becomes 127, so transparency is 128 while red stays 255.
                row[x] = ((255u - opacity) << 24) | (clamp(R / Wo) << 16) | (clamp(G / Wo) << 8) | clamp(B / Wo);
            } else {
                // Where no neighbour carries any opacity, the pixel takes the fill value.
                row[x] = fill;
            }
        }
    }
    return result;
}

bool CDib::CreateFromBitmap(const CBitmap& bitmap) { return CreateFromBitmapImage(bitmap.Image()); }

void CDib::Draw(CDC* dc, int x, int y) const
{
    // Copies the pixels as they are, top byte included, with no blending. The fallback draws 1:1
    // through StretchDIBits.
    if (!dc || !m_block || GetWidth() < 1 || GetHeight() < 1)
        return;
    // Onto an image at its own size the rows are copied where they show: no copy of the
    // whole picture turned top-down first.
    QRect device;
    if (QImage* image = dc->DirectPixels(CRect(x, y, x + GetWidth(), y + GetHeight()), device)) {
        const CPoint origin = dc->GetViewportOrg();
        const int left = device.left() - origin.x - x;
        // QRect::bottom() is the last row itself, hence the inclusive loop.
        for (int row = device.top(); row <= device.bottom(); ++row)
            std::memcpy(reinterpret_cast<std::uint32_t*>(image->scanLine(row)) + device.left(),
                        m_block.get() + Index(left, row - origin.y - y), std::size_t(device.width()) * 4);
        return;
    }
    dc->SetStretchBltMode(COLORONCOLOR);
    const BITMAPINFOHEADER header = GetHeader();
    dc->StretchDIBits(x, y, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight(), m_block.get(), &header,
                      DIB_RGB_COLORS, SRCCOPY);
}

void CDib::DrawTransparent(CDC* dc, int x, int y)
{
    // The opaque flag allows a plain copy. Otherwise the blended path runs, and it may set the
    // flag for later draws.
    if (m_opaque) {
        Draw(dc, x, y);
        return;
    }
    DrawBlended(dc, x, y, GetWidth(), GetHeight());
}

void CDib::DrawTransparentStretched(CDC* dc, int x, int y, int width, int height)
{
    if (!dc || !m_block || width < 1 || height < 1)
        return;
    if (m_opaque) {
        // COLORONCOLOR drops or repeats pixels rather than averaging them when the size differs.
        dc->SetStretchBltMode(COLORONCOLOR);
        const BITMAPINFOHEADER header = GetHeader();
        dc->StretchDIBits(x, y, width, height, 0, 0, GetWidth(), GetHeight(), m_block.get(), &header, DIB_RGB_COLORS,
                          SRCCOPY);
        return;
    }
    DrawBlended(dc, x, y, width, height);
}

void CDib::DrawBlended(CDC* dc, int x, int y, int width, int height)
{
    if (!dc || !IsValid() || width < 1 || height < 1)
        return;
    const int w = GetWidth(), h = GetHeight();
    // Only what the clip lets through is composed: a look stretched over a box of tens of
    // megapixels costs what shows of it.
    const CRect whole(x, y, x + width, y + height);
    CRect area;
    if (!ClipArea(dc, whole, area))
        return;
    const int ox = area.left - x, oy = area.top - y;
    // The picture's column and row each pixel of the area shows, worked out once per column
    // and row rather than by two divisions per pixel.
    std::vector<std::size_t> columns(std::size_t(area.Width())), rows(std::size_t(area.Height()));
    for (std::size_t tx = 0; tx < columns.size(); ++tx)
        columns[tx] = std::size_t(std::int64_t(std::int64_t(tx) + ox) * w / width);
    for (std::size_t ty = 0; ty < rows.size(); ++ty)
        rows[ty] = Index(0, int(std::int64_t(std::int64_t(ty) + oy) * h / height));
    const std::uint32_t* pixels = m_block.get();
    ComposeOnto(dc, area, area == whole,
                [&](int tx, int ty) { return pixels[rows[std::size_t(ty)] + columns[std::size_t(tx)]]; });
}

void CDib::DrawTiled(CDC* dc, int x, int y, bool across, bool down, const RECT& within)
{
    if (!dc || !IsValid())
        return;
    const int w = GetWidth(), h = GetHeight();
    // across and down widen the span to the whole of within on that axis; otherwise it is a single
    // copy at x or y.
    const CRect span(across ? within.left : x, down ? within.top : y, across ? within.right : x + w,
                     down ? within.bottom : y + h);
    CRect area;
    if (!area.IntersectRect(span, within) || !ClipArea(dc, CRect(area), area))
        return;
    const auto wrap = [](std::int64_t v, int n) {
        // Keeps the remainder non-negative: v -3 with n 4 gives 1, so a copy starting right of the
        // area's left edge still lines up.
        const std::int64_t r = v % n;
        return int(r < 0 ? r + n : r);
    };
    const int aw = area.Width(), ah = area.Height();
    const int firstColumn = wrap(std::int64_t(area.left) - x, w), firstRow = wrap(std::int64_t(area.top) - y, h);
    // The picture's rows repeated across `width` pixels from the area's first column: rows
    // of the copies come from there, a row at a time.
    const auto repeatRows = [&](int width, int rows) {
        std::vector<std::uint32_t> wide(std::size_t(width) * std::size_t(rows));
        for (int r = 0; r < rows; ++r) {
            const std::uint32_t* from = m_block.get() + Index(0, (firstRow + r) % h);
            std::uint32_t* to = wide.data() + std::size_t(r) * std::size_t(width);
            // The column wraps from w-1 to 0 without a division per pixel.
            for (int tx = 0, column = firstColumn; tx < width; ++tx, column = column + 1 == w ? 0 : column + 1)
                to[tx] = from[column];
        }
        return wide;
    };
    if (m_opaque) {
        // A block of whole copies, at least 256 pixels each way (a few pixels' picture
        // would take a draw per copy), drawn side by side over the area.
        constexpr int kBlock = 256;
        // Block sides are whole multiples of the picture, so each block starts at the pattern's
        // phase. A picture 10 wide gives (256+9)/10*10 = 260, capped at the area's width.
        const int bw = std::min(aw, (kBlock + w - 1) / w * w), bh = std::min(ah, (kBlock + h - 1) / h * h);
        // Only min(h, bh) distinct rows are needed; the block repeats them with ty % h.
        const std::vector<std::uint32_t> wide = repeatRows(bw, std::min(h, bh));
        CDib block;
        block.Create(bw, bh);
        if (!block.IsValid())
            return;
        for (int ty = 0; ty < bh; ++ty)
            std::memcpy(block.m_block.get() + block.Index(0, ty), wide.data() + std::size_t(ty % h) * std::size_t(bw),
                        std::size_t(bw) * sizeof(std::uint32_t));
        const int saved = dc->SaveDC();
        // Clipping to the area keeps the last, partial blocks from spilling past it.
        dc->IntersectClipRect(area);
        for (int by = area.top; by < area.bottom; by += bh)
            for (int bx = area.left; bx < area.right; bx += bw)
                block.Draw(dc, bx, by);
        dc->RestoreDC(saved);
        return;
    }
    const std::vector<std::uint32_t> wide = repeatRows(aw, std::min(h, ah));
    // For a picture with transparency, one strip of the area's width holds the distinct rows, and
    // ty % h picks among them.
    const auto source = [&](int tx, int ty) { return wide[std::size_t(ty % h) * std::size_t(aw) + std::size_t(tx)]; };
    // Every pixel of the picture is seen when the area holds a whole copy's width and height.
    ComposeOnto(dc, area, aw >= w && ah >= h, source);
}

bool CDib::ClipArea(CDC* dc, const CRect& whole, CRect& area)
{
    // The margin keeps edge pixels a rounding of the clip to logical units would lose.
    CRect clip;
    // An empty clip region means nothing shows, so no area is returned.
    if (dc->GetClipBox(&clip) == NULLREGION)
        return false;
    clip.InflateRect(1, 1);
    return area.IntersectRect(whole, clip) != 0;
}

// The blend of a pixel with transparency t (1 to 254) over the background bg.
static std::uint32_t BlendOver(std::uint32_t p, std::uint32_t t, std::uint32_t bg)
{
    // Channel by channel, the picture weighs 255 - t and the background t. For t 128, channel 200
    // over 0 gives 127*200/255 = 99.
    std::uint32_t v = 0;
    for (int shift = 0; shift < 24; shift += 8)
        v |= (((255u - t) * ((p >> shift) & 0xFFu) + t * ((bg >> shift) & 0xFFu)) / 255u) << shift;
    return v;
}

template <class Source> void CDib::ComposeOnto(CDC* dc, const CRect& area, bool whole, const Source& source)
{
    const int aw = area.Width(), ah = area.Height();
    QRect device;
    if (QImage* image = dc->DirectPixels(area, device)) {
        // Composed in the image's own rows where they show, as the copy drawn back below
        // would leave them: no copy of what the device shows, nor of the result.
        const CPoint origin = dc->GetViewportOrg();
        const int dx = area.left + origin.x, dy = area.top + origin.y;
        // Starts as opaque and is cleared by the first pixel that has any transparency.
        int opaque = 1;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            std::uint32_t* row = reinterpret_cast<std::uint32_t*>(image->scanLine(y));
            for (int x = device.left(); x <= device.right(); ++x) {
                const std::uint32_t p = source(x - dx, y - dy);
                const std::uint32_t t = p >> 24;
                if (t == 0) {
                    row[x] = p;
                    continue;
                }
                opaque = 0;
                const std::uint32_t bg = row[x] & 0x00FFFFFFu;
                // A fully transparent pixel (t 255) shows the background only.
                row[x] = t == 255 ? bg : BlendOver(p, t, bg);
            }
        }
        // Whether every pixel is opaque is learnt from all of the area, as below, though
        // only part of it showed.
        if (whole && opaque && device.size() != QSize(aw, ah))
            for (int ty = 0; ty < ah && opaque; ++ty)
                for (int tx = 0; tx < aw; ++tx)
                    if (source(tx, ty) >> 24 != 0) {
                        opaque = 0;
                        break;
                    }
        // The flag is stored only when the area was the whole picture or a transparent pixel was
        // found. A clipped draw of opaque pixels proves nothing about the rest.
        if (whole || !opaque)
            m_opaque = opaque;
        return;
    }
    // What the device shows there, composed with this image, drawn back as it stands.
    QImage background = dc->GrabImage(area);
    if (background.isNull() || background.width() != aw || background.height() != ah) {
        // A device without pixels to read (a window): let the painter blend.
        QImage image(aw, ah, QImage::Format_ARGB32);
        for (int ty = 0; ty < ah; ++ty) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(ty));
            for (int tx = 0; tx < aw; ++tx)
                line[tx] = tessel::PixelToQRgb(source(tx, ty));
        }
        dc->DrawImage(area.left, area.top, image);
        return;
    }
    CDib composed;
    if (!composed.CreateFromBitmapImage(background))
        return;
    // Found opaque only when every pixel was seen.
    int opaque = 1;
    std::uint32_t* out = composed.m_block.get();
    for (int ty = 0; ty < ah; ++ty) {
        std::uint32_t* row = out + composed.Index(0, ty);
        for (int tx = 0; tx < aw; ++tx) {
            const std::uint32_t p = source(tx, ty);
            const std::uint32_t t = p >> 24;
            if (t == 0) {
                row[tx] = p;
                continue;
            }
            opaque = 0;
            if (t == 255)
                continue;
            row[tx] = BlendOver(p, t, row[tx]);
        }
    }
    if (whole || !opaque)
        m_opaque = opaque;
    composed.Draw(dc, area.left, area.top);
}

bool CDib::CreateFromBitmapImage(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // The flag is cleared even though the converted pixels all get a top byte of 0.
    m_opaque = 0;
    if (image.isNull()) {
        Free();
        return false;
    }
    Create(image.width(), image.height());
    if (!m_block)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint32_t* dst = m_block.get() + Index(0, y);
        for (int x = 0; x < image.width(); ++x)
            dst[x] = src[x] & 0x00FFFFFFu;
    }
    return true;
}

namespace {
// The largest capture in pixels and the total captured pixels. They are atomics, so captures
// running on several threads can update them.
std::atomic<std::int64_t> g_largestCapture{0};
std::atomic<std::int64_t> g_capturedPixels{0};
} // namespace

CAlphaCapture::Work CAlphaCapture::TakenWork() { return {g_largestCapture.load(), g_capturedPixels.load()}; }

void CAlphaCapture::ResetWork()
{
    g_largestCapture = 0;
    g_capturedPixels = 0;
}

// Negative sizes become 0. A failed bitmap creation also sets both sides to 0, so later calls do
// nothing.
CAlphaCapture::CAlphaCapture(int width, int height)
    : m_dc(std::make_unique<CDC>()), m_bitmap(std::make_unique<CBitmap>()), m_width(std::max(0, width)),
      m_height(std::max(0, height))
{
    m_dc->CreateCompatibleDC(nullptr);
    m_dc->SetMapMode(MM_TEXT);
    if (m_width > 0 && m_height > 0 && m_bitmap->CreateCompatibleBitmap(m_dc.get(), m_width, m_height))
        m_oldBitmap = m_dc->SelectObject(m_bitmap.get());
    else
        m_width = m_height = 0;
    const std::int64_t pixels = std::int64_t(m_width) * m_height;
    // Raises the recorded largest only while this capture is bigger. A failed
    // compare_exchange_weak reloads largest and tries again.
    for (std::int64_t largest = g_largestCapture.load(); pixels > largest;)
        if (g_largestCapture.compare_exchange_weak(largest, pixels))
            break;
}

CAlphaCapture::~CAlphaCapture()
{
    // The original bitmap is selected back before the dc is deleted.
    if (m_oldBitmap)
        m_dc->SelectObject(m_oldBitmap);
    m_dc->DeleteDC();
}

void CAlphaCapture::FillBackground(int white)
{
    if (m_width < 1)
        return;
    m_dc->FillRect(CRect(0, 0, m_width, m_height),
                   static_cast<CBrush*>(GetStockObject(white ? WHITE_BRUSH : BLACK_BRUSH)));
}

void CAlphaCapture::Capture(int n)
{
    // The calls must come in the order Capture(0) then Capture(1). A 1 without a preceding 0 does
    // nothing, and a new 0 starts over.
    if (n < 0 || n > 1 || m_width < 1 || (n == 1 && m_captured != 1))
        return;
    if (n == 0)
        m_captured = 0;
    // The surface is read where it lies: the painter draws straight into its pixels.
    const QImage* surface = m_dc->Image();
    if (!surface || surface->width() != m_width || surface->height() != m_height
        || surface->format() != QImage::Format_RGB32)
        return;
    // The buffer is allocated once and reused by later capture pairs.
    if (n == 0 && !m_keyed) {
        m_keyed = tessel::AllocatePixels(std::size_t(m_width) * std::size_t(m_height), false);
        if (!m_keyed)
            return;
    }
    g_capturedPixels += std::int64_t(m_width) * m_height;
    static_assert(sizeof(QRgb) == sizeof(COLORREF));
    // The first rendering is kept as the surface holds it; the second turns both into
    // COLORREFs marked where they differ, in one pass over each row.
    for (int y = 0; y < m_height; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(surface->constScanLine(y));
        COLORREF* row = m_keyed.get() + std::size_t(y) * std::size_t(m_width);
        if (n == 0) {
            std::memcpy(row, src, std::size_t(m_width) * sizeof(QRgb));
            continue;
        }
        for (int x = 0; x < m_width; ++x) {
            const QRgb first = row[x];
            // QRgb is 0xAARRGGBB, while COLORREF keeps red lowest: 0x00112233 becomes 0x00332211.
            // The top byte becomes 0xFF where the colour changed between the two renderings, and
            // the first rendering's alpha is dropped.
            const COLORREF c =
                COLORREF((first >> 16) & 0xFFu) | COLORREF(first & 0xFF00u) | COLORREF(first & 0xFFu) << 16;
            row[x] = ((first ^ src[x]) & 0x00FFFFFFu) != 0 ? c | 0xFF000000u : c;
        }
    }
    // m_captured reads 1 after the first capture and 2 after the second.
    m_captured = n + 1;
}

CDib DibFromQImage(const QImage& image)
{
    CDib dib;
    // A null or oversize image returns an empty picture. Otherwise each pixel goes through
    // QRgbToPixel after conversion to ARGB32.
    if (image.isNull() || image.width() >= CDib::kMaxSide || image.height() > CDib::kMaxSide)
        return dib;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    dib.Create(argb.width(), argb.height());
    dib.BeginPixels();
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            dib.SetPixel(x, y, tessel::QRgbToPixel(row[x]));
    }
    dib.EndPixels();
    return dib;
}

QImage DibToQImage(const CDib& dib)
{
    const int w = dib.GetWidth(), h = dib.GetHeight();
    if (!dib.IsValid() || w < 1 || h < 1)
        return {};
    QImage image(w, h, QImage::Format_ARGB32);
    // The const_cast only borrows BeginPixels and EndPixels. A pixel pointer the caller already
    // holds is left in place.
    CDib& pixels = const_cast<CDib&>(dib);
    const bool locked = pixels.HasPixels();
    if (!locked)
        pixels.BeginPixels();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = tessel::PixelToQRgb(pixels.GetPixel(x, y));
    }
    if (!locked)
        pixels.EndPixels();
    return image;
}
