#include "framework/core/Gdi.h"
#include "framework/core/PerThread.h"

#include "framework/core/Dc.h"
#include "framework/core/KeptState.h"
#include "framework/core/PackedBitmap.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QRawFont>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygon>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = (long long)a * b;
    long long q = p / c;
    const long long rem = p % c;
    // Round half away from zero.
    if (2 * std::llabs(rem) >= std::llabs((long long)c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    // a result no int holds is -1, as the platform's own MulDiv answers
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return int(q);
}

void SetLogFontFace(LOGFONT& lf, const char* face)
{
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    if (face)
        std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
}

BOOL CGdiObject::DeleteObject()
{
    const bool was = m_created;
    m_created = false;
    return was;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    m_style = style;
    m_width = std::max(0, width);
    m_color = color;
    m_created = true;
    return TRUE;
}

BOOL CPen::DeleteObject()
{
    m_style = PS_SOLID;
    m_width = 1;
    m_color = 0;
    return CGdiObject::DeleteObject();
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_hollow = false;
    m_color = color;
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateHollowBrush()
{
    m_hollow = true;
    m_created = true;
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    m_hollow = false;
    m_color = 0xFFFFFF;
    return CGdiObject::DeleteObject();
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return FALSE;
    m_lf = *lf;
    m_lf.lfFaceName[sizeof m_lf.lfFaceName - 1] = 0;
    m_pageText = false;
    m_emPixels = 0;
    m_created = true;
    return TRUE;
}

BOOL CFont::CreatePageTextFont(const LOGFONT* lf, double emPixels)
{
    if (!CreateFontIndirect(lf))
        return FALSE;
    m_pageText = true;
    m_emPixels = std::isfinite(emPixels) && emPixels > 0 ? emPixels : 0;
    return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC*)
{
    LOGFONT lf;
    lf.lfHeight = -std::abs(MulDiv(pointSize, 96, 720));
    lf.lfCharSet = DEFAULT_CHARSET;
    SetLogFontFace(lf, faceName);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* lf) const
{
    if (!lf)
        return 0;
    *lf = m_lf;
    return int(sizeof(LOGFONT));
}

BOOL CFont::DeleteObject()
{
    m_lf = LOGFONT();
    m_pageText = false;
    m_emPixels = 0;
    return CGdiObject::DeleteObject();
}

LOGFONT LogFontFromQFont(const QFont& font)
{
    LOGFONT lf;
    int pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = int(std::lround(font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : 13.0));
    lf.lfHeight = -std::max(1, pixels);
    lf.lfWeight = std::clamp(int(font.weight()), 1, 1000);
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    if (font.styleStrategy() & QFont::NoAntialias)
        lf.lfQuality = NONANTIALIASED_QUALITY;
    // the face is cut on a character boundary so the name stays valid UTF-8
    const QByteArray face = font.family().toUtf8();
    int n = std::min<int>(face.size(), int(sizeof lf.lfFaceName) - 1);
    while (n > 0 && n < face.size() && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(lf.lfFaceName, face.constData(), std::size_t(n));
    return lf;
}

QFont QFontFromLogFont(const LOGFONT& lf, double scale)
{
    QFont font;
    const QString face = QString::fromUtf8(lf.lfFaceName, int(strnlen(lf.lfFaceName, sizeof lf.lfFaceName)));
    font.setFamily(face.isEmpty() ? QStringLiteral("Arial") : face);
    font.setKerning(false);
    // Glyph advances unrounded, as the browser lays text out: full hinting (a desktop's
    // fontconfig may ask for it) rounds every advance to a pixel and makes small text
    // runs a few percent wider or narrower. Light, vertical-only hinting keeps the
    // advances fractional and the outlines as crisp as before.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setWeight(QFont::Weight(std::clamp(lf.lfWeight == 0 ? FW_NORMAL : int(lf.lfWeight), 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    scale = std::abs(scale) > 0 ? std::abs(scale) : 1.0;

    const double height = (lf.lfHeight == 0 ? -13.0 : double(lf.lfHeight)) * scale;
    int pixels = std::max(1, int(std::lround(std::abs(height))));
    font.setPixelSize(pixels);
    if (height > 0) {
        // A positive height is the whole cell (ascent + descent), not the em size.
        const double cell = QFontMetricsF(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(pixels * pixels / cell))));
    }
    if (lf.lfWidth != 0) {
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) {
            const int stretch = int(std::lround(std::abs(lf.lfWidth) * scale * 100.0 / natural));
            font.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    return font;
}

QFont PageTextQFont(const LOGFONT& lf, double emPixels, double scale, double* exactPixels)
{
    QFont font = QFontFromLogFont(lf, scale);
    // The browser kerns by default.
    font.setKerning(true);
    scale = std::abs(scale) > 0 ? std::abs(scale) : 1.0;
    const bool exactSize = emPixels > 0 && lf.lfHeight <= 0;
    const double exact = exactSize ? emPixels * scale : double(font.pixelSize());
    if (exactPixels)
        *exactPixels = exact;
    if (!exactSize)
        return font;
    const int pixels = std::max(1, int(std::lround(exact)));
    font.setPixelSize(pixels);
    // The glyphs are stretched by a whole percentage (a record width already stretches the
    // font: the two multiply); the spacing takes the advances the rest of the way.
    const double base = font.stretch() > 0 ? font.stretch() : 100.0;
    const int stretch = std::clamp(int(std::lround(base * exact / pixels)), 1, 4000);
    if (stretch != int(std::lround(base)))
        font.setStretch(stretch);
    const double rest = 100.0 * (exact / pixels) * (base / stretch);
    if (std::abs(rest - 100.0) > 1e-6)
        font.setLetterSpacing(QFont::PercentageSpacing, rest);
    return font;
}

namespace {

// `large` at `pixels`. A raw font set to a size is a font engine of its own whose glyph
// cache starts empty: made at every draw, every glyph of every text was rasterized again
// on every paint. The fonts made are kept (holding `large` keeps its engine, so equality,
// which compares engines, cannot meet another font at the same address), the last used
// first, a few per thread.
struct KeptRawFont {
    QRawFont large;
    double pixels;
    QRawFont sized;
};
std::vector<KeptRawFont>& KeptRawFonts()
{
    return tessel::PerThread([] { return new std::vector<KeptRawFont>; });
}

// The application's thread gives its fonts back as the application ends, while the font
// database they came from still stands.
void ForgetRawFontsAtSize() { std::vector<KeptRawFont>().swap(KeptRawFonts()); }

QRawFont RawFontAtSize(const QRawFont& large, double pixels)
{
    if (!kept_state::On(KeptState::RawFonts)) {
        QRawFont sized = large;
        sized.setPixelSize(pixels);
        return sized;
    }
    constexpr std::size_t kKept = 48;
    std::vector<KeptRawFont>& kept = KeptRawFonts();
    if (kept.empty()) {
        static QCoreApplication* forgottenWith = nullptr;
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread() && app != forgottenWith) {
            qAddPostRoutine(ForgetRawFontsAtSize);
            forgottenWith = app;
        }
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].pixels == pixels && kept[i].large == large) {
            std::rotate(kept.begin(), kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(i) + 1);
            return kept.front().sized;
        }
    QRawFont sized = large;
    sized.setPixelSize(pixels);
    if (kept.size() == kKept)
        kept.pop_back();
    kept.insert(kept.begin(), KeptRawFont{large, pixels, sized});
    return sized;
}

// The size from which Qt's raster engine draws glyphs from their outlines rather than from
// its glyph cache (64 pixels), with a margin.
constexpr double kOutlineDrawnPixels = 56.0;

} // namespace

void SetSharedFaceToSize(const QRawFont& raw, quint32 glyph, double deviceScale)
{
    if (!raw.isValid() || raw.pixelSize() * std::abs(deviceScale) < kOutlineDrawnPixels)
        return;
    // A glyph rendered through an engine of its own (a copy at another size holds no glyph
    // yet) sets the shared face anew; one of the font's own engine may come from its cache
    // and touch nothing. At one pixel it costs microseconds.
    QRawFont fresh = raw;
    fresh.setPixelSize(1.0);
    (void)fresh.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
}

void SetSharedFaceToSize(const QFont& font, const QString& text, double deviceScale)
{
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    if (pixels * std::abs(deviceScale) < kOutlineDrawnPixels)
        return;
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs =
        raw.glyphIndexesForString(text.left(!text.isEmpty() && text.front().isHighSurrogate() ? 2 : 1));
    SetSharedFaceToSize(raw, glyphs.isEmpty() || !glyphs.constData() ? 0u : glyphs.front(), deviceScale);
}

void DrawGlyphRunAtSize(QPainter& painter, QGlyphRun run, double scale, const std::function<QPointF(QPointF)>& place)
{
    // What Qt hands back is checked before it is read: with memory short a list can come back
    // empty or without its data, and the run is then left undrawn (the next paint draws it).
    const QList<QPointF> given = run.positions();
    const QList<quint32> glyphs = run.glyphIndexes();
    if (given.isEmpty() || glyphs.isEmpty() || given.size() != glyphs.size() || !given.constData()
        || !glyphs.constData())
        return;
    const QRawFont large = run.rawFont();
    const QList<QPointF> advance = large.advancesForGlyphIndexes(QList<quint32>{glyphs.back()});
    const double end = given.back().x() + (advance.isEmpty() || !advance.constData() ? 0.0 : advance.front().x());
    const QPointF from = place(given.front()), to = place(QPointF(end, given.front().y()));
    QList<QPointF> positions;
    positions.reserve(given.size());
    for (const QPointF& at : given)
        positions.push_back(place(at));
    if (positions.size() != given.size() || !positions.constData())
        return;
    const QRawFont raw = RawFontAtSize(large, large.pixelSize() * scale);
    const bool underline = run.underline(), strikeOut = run.strikeOut();
    run.setUnderline(false);
    run.setStrikeOut(false);
    run.setOverline(false);
    run.setRawFont(raw);
    run.setPositions(positions);
    SetSharedFaceToSize(raw, glyphs.front(), std::sqrt(std::abs(painter.worldTransform().determinant())));
    painter.drawGlyphRun(QPointF(0, 0), run);
    // The decorations as lines of the font's thickness, across the run's advances: the
    // underline a whole number of pixels below the baseline (the browser rounds the font's
    // underline position up), the strike-out at half the x-height.
    const double thickness = std::max(1.0, std::round(raw.lineThickness()));
    const QColor colour = painter.pen().color();
    if (underline)
        painter.fillRect(QRectF(from.x(), from.y() + std::ceil(raw.underlinePosition()), to.x() - from.x(), thickness),
                         colour);
    if (strikeOut)
        painter.fillRect(QRectF(from.x(), std::round(from.y() - raw.xHeight() / 2), to.x() - from.x(), thickness),
                         colour);
}

// Regions.

BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b)
{
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    m_region = rc.IsRectEmpty() ? QRegion() : QRegion(rc.ToQRect(), QRegion::Ellipse);
    m_created = true;
    return TRUE;
}

BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int ew, int eh)
{
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    QPainterPath path;
    path.addRoundedRect(QRectF(rc.ToQRect()), std::abs(ew) / 2.0, std::abs(eh) / 2.0);
    m_region = QRegion(path.toFillPolygon().toPolygon());
    m_created = true;
    return TRUE;
}

BOOL CRgn::DeleteObject()
{
    m_region = QRegion();
    return CGdiObject::DeleteObject();
}

// Bitmaps.

CBitmap::~CBitmap()
{
    // A bitmap destroyed while selected must not leave the context painting into freed memory.
    if (m_selectedIn)
        m_selectedIn->ReleaseBitmap(this);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (m_selectedIn || width < 1 || height < 1 || width > 32767 || height > 32767)
        return FALSE;
    // Pixel memory of its own (a surface of megabytes in huge pages: the first touch of
    // fresh 4 kB pages dominated drawing a large look), tallied with every picture's, and
    // given back when the last image over it goes.
    tessel::PixelBuffer pixels = tessel::AllocatePixels(std::size_t(width) * std::size_t(height), false);
    if (!pixels)
        return FALSE;
    auto* owner = new tessel::PixelBuffer(std::move(pixels));
    QImage image(
        reinterpret_cast<uchar*>(owner->get()), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void* info) { delete static_cast<tessel::PixelBuffer*>(info); }, owner);
    if (image.isNull()) {
        delete owner;
        return FALSE;
    }
    image.fill(0xFF000000u);
    m_image = std::move(image);
    m_created = true;
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if (m_selectedIn)
        return FALSE;
    m_image = QImage();
    return CGdiObject::DeleteObject();
}

// Stock objects.

namespace {
struct StockObjects {
    CBrush brushes[6];
    CPen pens[3];
    CFont ansiFixed, ansiVar, system, gui;
    StockObjects()
    {
        const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                   RGB(0, 0, 0)};
        for (int i = 0; i < 5; ++i)
            brushes[i].CreateSolidBrush(greys[i]);
        brushes[5].CreateHollowBrush();
        pens[0].CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
        pens[1].CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        pens[2].CreatePen(PS_NULL, 0, 0);
        LOGFONT lf;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfHeight = -13;
        SetLogFontFace(lf, "Courier New");
        ansiFixed.CreateFontIndirect(&lf);
        lf.lfHeight = -11;
        SetLogFontFace(lf, "Arial");
        ansiVar.CreateFontIndirect(&lf);
        SetLogFontFace(lf, "Tahoma");
        gui.CreateFontIndirect(&lf);
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        SetLogFontFace(lf, "Arial");
        system.CreateFontIndirect(&lf);
    }
};
StockObjects& Stock()
{
    static StockObjects stock;
    return stock;
}
} // namespace

CGdiObject* GetStockObject(int index)
{
    StockObjects& s = Stock();
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: return &s.brushes[index];
    case WHITE_PEN: return &s.pens[0];
    case BLACK_PEN: return &s.pens[1];
    case NULL_PEN: return &s.pens[2];
    case ANSI_FIXED_FONT: return &s.ansiFixed;
    case ANSI_VAR_FONT: return &s.ansiVar;
    case SYSTEM_FONT: return &s.system;
    case DEFAULT_GUI_FONT: return &s.gui;
    default: return nullptr;
    }
}
