/*
 * Holds a picture as three layers: the file's original bytes (m_blob), the bitmap decoded from
 * them (m_picture), and a rendered copy (m_rendering) with frame, shape, colour, shadow and fade
 * applied. LoadFile and Serialize fill the bytes, then DecodeSource decodes them, then Render
 * rebuilds the rendering from the decoded bitmap; that order matters because Render gives up when
 * m_picture is invalid. The format found in the leading bytes wins over a file extension or a
 * stored format everywhere. Export either copies the original bytes or writes the rendering as PNG
 * or JPEG, and records the name it chose.
 */
#include "model/Picture.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Paths.h"
#include "framework/core/Png.h"
#include "framework/core/CFile.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/MessageBox.h"
#include "gifimport/GifDecoder.h"
#include "model/BitmapEffects.h"
#include "model/ItemTypes.h"
#include "model/OutputPaths.h"
#include "model/PictureFiles.h"
#include "model/PublishContext.h"
#include "model/ShapePrimitive.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <limits>

CPicture::CPicture()
{
    m_nType = ITEM_PICTURE;
    // the picture id is the counter's next value after the root's serial
    SetObjectCounter(GetObjectCounter() + 1);
    m_nPictureId = GetObjectCounter();
}

// The name set by Export comes first, then m_strThirdName, then m_strName plus the format's
// extension; for example "logo" with FormatPng gives "logo.png", and an unknown format gives the
// bare name.
CString CPicture::GetFileName() const
{
    if (!m_strOutputName.IsEmpty())
        return m_strOutputName;
    if (!m_strThirdName.IsEmpty())
        return m_strThirdName;
    switch (m_nFormat) {
    case FormatPng: return m_strName + ".png";
    case FormatJpeg: return m_strName + ".jpg";
    case FormatGif: return m_strName + ".gif";
    case FormatBmp: return m_strName + ".bmp";
    default: return m_strName;
    }
}

// Only the text after the last dot of the file name counts, compared case-insensitively:
// "a.tar.GIF" gives FormatGif and ".jpe" gives FormatJpeg, while a name with no dot, or any other
// extension, gives FormatUnknown.
int CPicture::FormatFromExtension(const CString& path)
{
    CString name = tessel::FileNameOf(path);
    int dot = name.ReverseFind('.');
    CString ext = dot < 0 ? CString() : name.Mid(dot);
    if (ext.CompareNoCase(".gif") == 0)
        return FormatGif;
    if (ext.CompareNoCase(".png") == 0)
        return FormatPng;
    if (ext.CompareNoCase(".bmp") == 0)
        return FormatBmp;
    if (ext.CompareNoCase(".jpg") == 0 || ext.CompareNoCase(".jpeg") == 0 || ext.CompareNoCase(".jpe") == 0)
        return FormatJpeg;
    return FormatUnknown;
}

int CPicture::LoadFile(const CString& path)
{
    // Read into a block of our own first: a file that cannot be read leaves the picture
    // as it was.
    CPicture probe;
    // The probe is a full CPicture, so building it also advances the object counter. A failed read
    // returns 0 here with every field of this picture untouched.
    if (!probe.LoadBlobFromFile(path))
        return 0;
    m_blob.Swap(probe.m_blob);
    // A newly loaded file clears the alternative name and zeroes the upload state, so the old
    // values do not carry over to the new bytes.
    m_strThirdName.Empty();
    m_nUploadState = 0;
    CString name = tessel::FileNameOf(path);
    int dot = name.ReverseFind('.');
    m_strName = dot < 0 ? name : name.Left(dot);
    const int sniffed = SniffPictureFormat(m_blob.Data(), m_blob.Size());
    // The sniffed format overrides the extension, so PNG bytes in a file named "x.jpg" are kept as
    // FormatPng.
    m_nFormat = sniffed != FormatUnknown ? sniffed : FormatFromExtension(path);
    const bool decoded = DecodeSource();
    // Render runs even when decoding failed; with no valid m_picture it only frees the old
    // rendering.
    Render();
    return decoded ? 1 : 0; // the bytes stay even when they do not decode
}

bool CPicture::DecodeSource()
{
    // The old bitmap is freed and the size zeroed first, so any failure leaves width and height at
    // 0 for the caller to handle.
    m_picture.Free();
    m_nWidth = m_nHeight = 0;
    if (m_blob.IsEmpty())
        return false;
    PackedBitmapPtr packed = DecodePictureData(m_blob.Data(), m_blob.Size(), m_nFormat);
    if (!packed || !m_picture.CreateFromGlobal(*packed))
        return false;
    m_nWidth = m_picture.GetWidth();
    m_nHeight = m_picture.GetHeight();
    return true;
}

void CPicture::SerializeExtra(CArchive& ar, int /*version*/)
{
    archive_io::Io(ar, m_nShadowTransparency);
    if (ar.IsLoading()) {
        // A loaded value outside 0 to 100 is clamped, and the picture is rendered again because
        // this value changes the shadow.
        m_nShadowTransparency = std::clamp(m_nShadowTransparency, 0, 100);
        Render();
    }
}

void CPicture::Serialize(CArchive& ar, int /*version*/)
{
    if (ar.IsStoring()) {
        // The storing order must match the loading branch: id, width, height, then the name, then
        // the 21 int32 values that loading reads into v[3] to v[23], then the byte count and the
        // bytes.
        ar << std::int32_t(m_nPictureId) << std::int32_t(m_nWidth) << std::int32_t(m_nHeight);
        ar << m_strName;
        ar << std::int32_t(m_nFormat) << std::int32_t(m_nUploadState) << std::int32_t(m_nStoredWord);
        ar << std::int32_t(m_nSupersampling) << std::int32_t(m_bInvert) << std::int32_t(m_nChannelSwap);
        ar << std::uint32_t(m_crFrame) << std::int32_t(m_nFrameShading) << std::int32_t(m_nFrameWidth);
        ar << std::int32_t(m_nCornerRadius) << std::int32_t(m_nShape) << std::int32_t(m_nFadeKind);
        ar << std::int32_t(m_nFadeLeft) << std::int32_t(m_nFadeRight) << std::int32_t(m_nFadeTop)
           << std::int32_t(m_nFadeBottom);
        ar << std::int32_t(m_nFadeWidth) << std::uint32_t(m_crShadow) << std::int32_t(m_nShadowOffset);
        ar << std::int32_t(m_nShadowSoftness) << std::int32_t(m_bShadow);
        // The length is written as an int32, so a block larger than that cannot be written and
        // raises an archive exception.
        if (m_blob.Size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        ar << std::int32_t(m_blob.Size());
        if (m_blob.Size())
            ar.Write(m_blob.Data(), m_blob.Size());
        return;
    }
    std::int32_t v[25];
    ar >> v[0] >> v[1] >> v[2];
    ar >> m_strName;
    for (int i = 3; i < 24; ++i)
        ar >> v[i];
    m_nPictureId = v[0];
    m_nWidth = v[1];
    m_nHeight = v[2];
    m_nFormat = v[3];
    m_nUploadState = v[4];
    m_nStoredWord = v[5];
    m_nSupersampling = v[6];
    m_bInvert = v[7];
    m_nChannelSwap = v[8];
    m_crFrame = COLORREF(v[9]);
    m_nFrameShading = v[10];
    m_nFrameWidth = v[11];
    m_nCornerRadius = v[12];
    m_nShape = v[13];
    m_nFadeKind = v[14];
    m_nFadeLeft = v[15];
    m_nFadeRight = v[16];
    m_nFadeTop = v[17];
    m_nFadeBottom = v[18];
    m_nFadeWidth = v[19];
    m_crShadow = COLORREF(v[20]);
    m_nShadowOffset = v[21];
    m_nShadowSoftness = v[22];
    m_bShadow = v[23];
    std::int32_t size = 0;
    ar >> size;
    // A negative length is rejected, and CheckCount runs on the archive before any memory is
    // allocated for the block.
    if (size < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    if (size > 0) {
        ar.CheckCount(size);
        CDataBlock block;
        if (!block.Allocate(std::size_t(size)))
            AfxThrowMemoryException();
        ar.Read(block.Data(), block.Size());
        m_blob.Swap(block);
        // These are the dimensions read from the archive; DecodeSource zeroes them on failure, so
        // they are put back.
        int width = m_nWidth, height = m_nHeight;
        if (!DecodeSource()) {
            // keep the stored size of a picture we cannot decode
            m_nWidth = width;
            m_nHeight = height;
        }
    }
    m_strThirdName.Empty();
    Render();
}

// ---------------------------------------------------------------- formats and decoding

int SniffPictureFormat(const BYTE* data, std::size_t size)
{
    // Identifies a format by its leading bytes: the eight-byte PNG signature, FF D8 FF for JPEG,
    // "GIF87a" or "GIF89a", and "BM" only when at least 14 bytes are present. Null data or
    // anything else gives FormatUnknown.
    if (!data)
        return CPicture::FormatUnknown;
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0)
        return CPicture::FormatPng;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return CPicture::FormatJpeg;
    if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0 && (data[4] == '7' || data[4] == '9') && data[5] == 'a')
        return CPicture::FormatGif;
    if (size >= 14 && data[0] == 'B' && data[1] == 'M')
        return CPicture::FormatBmp;
    return CPicture::FormatUnknown;
}

const char* PictureFormatExtension(int format)
{
    switch (format) {
    case CPicture::FormatPng: return ".png";
    case CPicture::FormatJpeg: return ".jpg";
    case CPicture::FormatGif: return ".gif";
    case CPicture::FormatBmp: return ".bmp";
    // An unknown format gives an empty extension, so a copied picture of unknown kind is exported
    // with no extension.
    default: return "";
    }
}

namespace {

PackedBitmapPtr DecodeGifData(const BYTE* data, std::size_t size)
{
    // Only the first frame is kept. Parse problems may show a message box through the callback,
    // and running out of memory returns null instead of throwing.
    try {
        CGifDecoder decoder;
        if (!decoder.Parse(data, size, [](const CString& text, const CString& caption, unsigned type) {
                return ShowMessageBox(text, caption, type);
            }))
            return nullptr;
        if (decoder.FrameCount() == 0)
            return nullptr;
        return decoder.GetFrameDib(0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PackedBitmapPtr PackedFromDib(const CDib& dib) { return dib.IsValid() ? dib.CopyToGlobal() : nullptr; }

} // namespace

PackedBitmapPtr DecodePictureData(const BYTE* data, std::size_t size, int format)
{
    // Sniffed bytes override the format argument; format 0 goes to the PNG reader along with
    // FormatPng. BMP data passes through a CDib before it is handed back as a packed bitmap.
    if (!data || !size)
        return nullptr;
    const int sniffed = SniffPictureFormat(data, size);
    if (sniffed != CPicture::FormatUnknown)
        format = sniffed;
    switch (format) {
    case 0:
    case CPicture::FormatPng: return LoadPNGData(data, size);
    case CPicture::FormatJpeg: return ReadJpegData(data, size);
    case CPicture::FormatGif: return DecodeGifData(data, size);
    case CPicture::FormatBmp: {
        CDataBlock packed = LoadBmpData(data, size);
        CDib dib;
        if (packed.IsEmpty() || !dib.CreateFromGlobal(packed))
            return nullptr;
        return PackedFromDib(dib);
    }
    default: return nullptr;
    }
}

bool EncodeJpegData(const CPackedBitmap& bitmap, int qualityStep, CDataBlock& out)
{
    // The JPEG writer works on files; a private temporary folder holds the one file.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const CString path = CString::FromQString(dir.filePath(QStringLiteral("encode.jpg")));
    if (!WriteJpegFile(path, bitmap, qualityStep))
        return false;
    QFile f(path.ToQString());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    return !bytes.isEmpty() && out.Assign(bytes.constData(), std::size_t(bytes.size()));
}

bool EncodePictureData(const CPackedBitmap& bitmap, bool jpeg, CDataBlock& out)
{
    // Quality step 8 is the same one Export uses for JPEG output.
    if (jpeg)
        return EncodeJpegData(bitmap, 8, out);
    std::vector<BYTE> png;
    return SavePNGData(bitmap, png) && out.Assign(png.data(), png.size());
}

bool HasTransparency(const CDib& dib)
{
    // Treats the pixels as packed 32-bit values, width times height of them; a nonzero top byte
    // counts as transparency, the same meaning DrawFrameMask gives it.
    const BYTE* bits = dib.Lock();
    if (!bits)
        return false;
    const std::size_t n = std::size_t(dib.GetWidth()) * std::size_t(dib.GetHeight());
    const auto* p = reinterpret_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] >> 24)
            return true;
    return false;
}

// ---------------------------------------------------------------- rendering

void DrawFrameMask(CPicture& picture)
{
    // Draws the shape and frame at f times the size, then averages back down. Where the capture's
    // top byte is not FF, blue 128 keeps the source pixel and blue 192 paints the frame colour
    // with a top byte of 0. Every other pixel gets the source with its top byte set to FF, which
    // marks it transparent.
    const int w = picture.m_picture.GetWidth(), h = picture.m_picture.GetHeight();
    picture.m_rendering.Free();
    if (w < 1 || h < 1)
        return;
    // The factor comes from the file: keep the drawing surface within what a bitmap holds.
    int f = std::clamp(picture.m_nSupersampling, 1, 4);
    // For example, f starts at the stored factor clamped to 1 to 4 and drops by one until both
    // scaled sides are under CDib::kMaxSide.
    while (f > 1 && (std::int64_t(w) * f > CDib::kMaxSide - 1 || std::int64_t(h) * f > CDib::kMaxSide - 1))
        --f;
    const int W = w * f, H = h * f;
    const int frame = std::max(0, picture.m_nFrameWidth);

    CAlphaCapture capture(W, H);
    CaptureKeyedShape(capture, frame * f, [&](CDC& dc) {
        DrawShapeFigure(&dc, picture.m_nShape, W, H, frame * f, std::max(0, picture.m_nCornerRadius) * f, true);
    });

    CDib work;
    work.Create(W, H);
    if (!work.IsValid())
        return;
    const std::uint32_t frameColour = tessel::ColorRefToPixel(picture.m_crFrame) & 0x00FFFFFFu;
    work.BeginPixels();
    picture.m_picture.BeginPixels();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::uint32_t source = picture.m_picture.GetPixel(x / f, y / f);
            std::uint32_t v = source | 0xFF000000u;
            const COLORREF p = capture.GetPixel(x, y);
            if ((p >> 24) != 0xFF) {
                const int blue = int(GetBValue(p));
                if (blue == 128) {
                    v = source;
                } else if (blue == 192) {
                    int a = 0;
                    switch (picture.m_nFrameShading) {
                    // Shading 1 with H=100 gives a=50 at y=0, 0 at y=50 and -49 at y=99; shading 2
                    // is its negative. Shading 3 gives -50 at the top, 0 in the middle and -49 at
                    // the bottom. Shading 4 gives +40 down to +10 in the top half, then -10 at
                    // y=51 rising to +19 at y=99.
                    case 1: a = ((H - 2 * y) * 50) / H; break;
                    case 2: a = ((H - 2 * y) * -50) / H; break;
                    case 3: a = y <= H / 2 ? ((H - 2 * y) * -50) / H : ((H - 2 * y) * 50) / H; break;
                    case 4:
                        a = ((H - 2 * y) * 30) / H;
                        a = y <= H / 2 ? a + 10 : -a - 10;
                        break;
                    default: break;
                    }
                    v = AddToChannels(frameColour, a);
                }
            }
            work.SetPixel(x, y, v);
        }
    }
    picture.m_picture.EndPixels();
    work.EndPixels();

    CDib& out = picture.m_rendering;
    // Without supersampling the work bitmap is the result, with its opaque flag cleared.
    if (f < 2) {
        out = work;
        out.SetOpaqueFlag(0);
        return;
    }
    out.Create(w, h);
    if (!out.IsValid())
        return;
    bool transparent = false;
    const int n = f * f;
    out.BeginPixels();
    work.BeginPixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each output pixel averages its f×f block channel by channel, the top byte too. With
            // f=2, two FF and two 00 top bytes give 510/4=127. Any nonzero top-byte sum marks the
            // whole result as not opaque.
            unsigned sum[4] = {};
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx) {
                    const std::uint32_t p = work.GetPixel(x * f + dx, y * f + dy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (8 * c)) & 0xFF;
                }
            if (sum[3])
                transparent = true;
            out.SetPixel(x, y, (sum[0] / n) | (sum[1] / n) << 8 | (sum[2] / n) << 16 | (sum[3] / n) << 24);
        }
    }
    work.EndPixels();
    out.EndPixels();
    out.SetOpaqueFlag(transparent ? 0 : 1);
}

namespace {

std::uint32_t SwapChannels(std::uint32_t p, int swap)
{
    // Keeps the top byte. Swap 1 exchanges red and green, 2 exchanges red and blue, 3 exchanges
    // green and blue, and 4 and 5 rotate the three channels; any other value leaves the pixel
    // unchanged.
    const std::uint32_t t = p & 0xFF000000u;
    const std::uint32_t R = (p >> 16) & 0xFF, G = (p >> 8) & 0xFF, B = p & 0xFF;
    std::uint32_t r = R, g = G, b = B;
    switch (swap) {
    case 1:
        r = G;
        g = R;
        b = B;
        break;
    case 2:
        r = B;
        g = G;
        b = R;
        break;
    case 3:
        r = R;
        g = B;
        b = G;
        break;
    case 4:
        r = B;
        g = R;
        b = G;
        break;
    case 5:
        r = G;
        g = B;
        b = R;
        break;
    default: break;
    }
    return t | r << 16 | g << 8 | b;
}

bool AnyFadeFlag(const CPicture& p) { return p.m_nFadeLeft || p.m_nFadeRight || p.m_nFadeTop || p.m_nFadeBottom; }

} // namespace

void CPicture::Render()
{
    // Effects apply in a fixed order: frame and shape, then invert and channel swap, then shadow,
    // then edge fade. A picture with no frame and no shape starts from a plain copy of the decoded
    // bitmap.
    m_rendering.Free();
    if (m_blob.IsEmpty() || !m_picture.IsValid())
        return;
    if (m_nFrameWidth < 1 && m_nShape < 1)
        m_rendering = m_picture;
    else
        DrawFrameMask(*this);
    if (!m_rendering.IsValid())
        return;
    if (m_bInvert || (m_nChannelSwap >= 1 && m_nChannelSwap <= 5)) {
        std::uint32_t* p = reinterpret_cast<std::uint32_t*>(m_rendering.Lock());
        const std::size_t n = std::size_t(m_rendering.GetWidth()) * std::size_t(m_rendering.GetHeight());
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t v = p[i];
            if (m_bInvert)
                v ^= 0x00FFFFFFu;
            p[i] = SwapChannels(v, m_nChannelSwap);
        }
    }
    if (m_bShadow) {
        const std::uint32_t colour = tessel::ColorRefToPixel(m_crShadow) & 0x00FFFFFFu;
        // Opacity is 100 minus the clamped transparency, so 30 gives 70; softness is at least 0
        // and is passed plus one, so the value passed is never below 1.
        std::unique_ptr<CDib> shadow =
            MakeShadowBitmap(&m_rendering, 100 - std::clamp(m_nShadowTransparency, 0, 100), m_nShadowOffset,
                             std::max(0, m_nShadowSoftness) + 1, colour, m_crFrame);
        if (shadow)
            m_rendering = *shadow;
    }
    // Fade kind 2 is elliptical and ignores m_nFadeWidth, kind 1 is linear and uses it, and any
    // other kind leaves the edges alone.
    if (m_nFadeKind == 2)
        ApplyEllipticalEdgeFade(m_rendering, m_nFadeLeft, m_nFadeRight, m_nFadeTop, m_nFadeBottom, 1.0);
    else if (m_nFadeKind == 1)
        ApplyLinearEdgeFade(m_rendering, m_nFadeLeft, m_nFadeRight, m_nFadeTop, m_nFadeBottom, m_nFadeWidth);
}

bool CPicture::HasShapeEffects() const
{
    // A fade counts only when its kind is nonzero and at least one edge flag is set. Invert and
    // channel swap are left out here; Export checks them separately.
    return m_nShape != 0 || m_nFrameWidth > 0 || (m_nFadeKind != 0 && AnyFadeFlag(*this)) || m_bShadow;
}

// ---------------------------------------------------------------- export

namespace {

bool IsListed(const CPublishContext& context, const CString& localPath)
{
    // Compares exact path strings against every file the context already lists.
    for (const auto& f : context.GetFiles())
        if (f->m_strLocalPath == localPath)
            return true;
    return false;
}

} // namespace

void CPicture::Export(CPublishContext& context)
{
    // What is written decides the extension; the name is settled before any file is named.
    enum { Copy, Png, Jpeg } road = Copy;
    const bool rendered = m_rendering.IsValid();
    if (rendered && HasShapeEffects())
        road = Png;
    else if (rendered && (m_bInvert || (m_nChannelSwap >= 1 && m_nChannelSwap <= 5)))
        road = HasTransparency(m_rendering) ? Png : Jpeg;

    CString extension;
    if (road == Png)
        extension = ".png";
    else if (road == Jpeg)
        extension = ".jpg";
    else {
        const int sniffed = SniffPictureFormat(m_blob.Data(), m_blob.Size());
        extension = PictureFormatExtension(sniffed != FormatUnknown ? sniffed : m_nFormat);
    }
    CString base = SafeFileNameText(m_strName);
    // A name that comes out empty after SafeFileNameText becomes "picture" plus the id.
    if (base.IsEmpty())
        base.Format("picture%d", m_nPictureId);
    CString name = base + extension;
    // A clash is numbered from 2: if "logo.png" is already listed, the next tries are
    // "logo_2.png", then "logo_3.png".
    for (int n = 2; IsListed(context, context.m_strOutputRoot + name); ++n)
        name = CString::Formatted("%s_%d%s", base.GetString(), n, extension.GetString());
    const CString path = context.m_strOutputRoot + name;

    bool written = false;
    if (road == Copy) {
        written = WriteFileBytes(path, m_blob.Data(), m_blob.Size());
    } else if (PackedBitmapPtr packed = m_rendering.CopyToGlobal()) {
        written = road == Png ? SavePNG(path, *packed) != 0 : WriteJpegFile(path, *packed, 8) != 0;
    }
    // The name is kept even when writing failed, so GetFileName returns it from then on, and the
    // context gets the outcome together with the upload state to update.
    m_strOutputName = name;
    context.AddWrittenFile(written, path, name, kPublishFilePicture, &m_nUploadState);
}
