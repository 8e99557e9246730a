/*
 * Implements a device-context drawing interface on top of Qt. CDC keeps a State (pen, brush, font,
 * colours, map mode, viewport origin and extents, clip), maps logical coordinates to device pixels
 * through the viewport origin and the extent ratio, and paints with a QPainter. That painter is
 * either owned (begun on a device or on a selected bitmap's image) or borrowed from the caller.
 * Drawing calls set the painter up from the state through PreparePainter, so state changes take
 * effect on the next call. Text uses per-thread caches of device fonts and laid-out lines. Paths
 * collect figures in m_path between BeginPath and EndPath, and StrokePath, StrokeAndFillPath or
 * SelectClipPath then use them up.
 */
#include "framework/core/Dc.h"
#include "framework/core/PerThread.h"

#include "framework/core/Colors.h"
#include "framework/core/KeptState.h"
#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <memory>
#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QGlyphRun>
#include <QtGui/QTextLayout>
#include <QtGui/QPainter>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QPolygon>

namespace {

QColor ToQColor(COLORREF c) { return tessel::ColorRefToQColor(c); }

// The longest one-pixel dashed line walked pixel by pixel; a longer one is left to the painter.
constexpr int kWalkedDashes = 65536;

// Region of the whole device; also the unclipped area of a context without one.
QRect DeviceBounds(const QPaintDevice* device)
{
    // Without a device the bounds are a 65536-pixel square starting at -32768 on both axes, so
    // SetClip's combining modes still have an area to start from.
    if (!device)
        return QRect(-32768, -32768, 65536, 65536);
    return QRect(0, 0, device->width(), device->height());
}

// Maps a region to the kind codes returned by the clip calls: empty gives NULLREGION, exactly one
// rectangle gives SIMPLEREGION, and more than one gives COMPLEXREGION.
int RegionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Turns each fill polygon of the path into a region, with its vertices rounded to whole pixels by
// toPolygon. Under odd-even fill, overlapping polygons cancel by XOR; under winding fill they are
// united.
QRegion RegionFromPath(const QPainterPath& path)
{
    QRegion region;
    const bool oddEven = path.fillRule() == Qt::OddEvenFill;
    for (const QPolygonF& poly : path.toFillPolygons()) {
        const QRegion part(poly.toPolygon(), path.fillRule());
        region = oddEven ? region.xored(part) : region.united(part);
    }
    return region;
}

// The on/off runs of the one-pixel dashed pens, in pixels.
std::vector<int> DashRuns(int style)
{
    // Only the four dashed styles have runs. Any other style returns none, which DashOn treats as
    // always on. For example, PS_DASH draws 18 pixels and skips 6, a period of 24.
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Reduces the phase modulo the sum of the runs, then walks the runs; even-indexed runs are on and
// odd ones off. For {9, 6, 3, 6} (period 24) and phase 40: 40 % 24 = 16, 16 - 9 = 7, 7 - 6 = 1,
// and 1 < 3 at index 2, so the pixel is drawn.
bool DashOn(const std::vector<int>& runs, int phase)
{
    if (runs.empty())
        return true;
    int period = 0;
    for (int r : runs)
        period += r;
    phase %= period;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (phase < runs[i])
            return i % 2 == 0;
        phase -= runs[i];
    }
    return true;
}

// Drops every '&' and keeps the character after it as it is. So "&File" becomes "File", "&&"
// becomes a single '&', and a lone '&' at the end vanishes.
QString StripPrefixes(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            if (i + 1 < s.size())
                out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// Measuring context for wrapping, tab expansion and ellipsis. It refers to the metrics held by a
// DeviceFontEntry, so it must not outlive that entry.
struct TextLayout {
    const QFontMetrics& fm;
    // Page text: the advances unrounded, as the browser sums them, from a font a whole
    // multiple larger (exactScale times its advances); else whole pixels.
    const QFontMetricsF* exact;
    double exactScale;
    bool expandTabs;
    int tabWidth;

    // For page text, the enlarged font's unrounded advance is multiplied back: a 3x font's 300.6
    // px times 1/3 gives 100.2. Otherwise the drawing font's whole-pixel advance is used.
    double Advance(const QString& s) const
    {
        return exact ? exact->horizontalAdvance(s) * exactScale : double(fm.horizontalAdvance(s));
    }

    // Each tab moves x to the next multiple of tabWidth strictly beyond it. With tabWidth 56, text
    // ending at 60 or exactly at 56 continues at 112 (floor(56/56) + 1 = 2). The tab characters
    // themselves are removed by the split and never measured, and a zero tabWidth makes tabs add
    // nothing.
    double Width(const QString& s) const
    {
        if (!expandTabs || !s.contains(u'\t'))
            return Advance(s);
        double x = 0;
        const QStringList parts = s.split(u'\t');
        for (int i = 0; i < parts.size(); ++i) {
            x += Advance(parts[i]);
            if (i + 1 < parts.size() && tabWidth > 0)
                x = (std::floor(x / tabWidth) + 1) * tabWidth;
        }
        return x;
    }
};

// Greedy breaking at blanks; a word wider than the line stays whole on a line of its own.
QStringList WrapParagraph(const QString& par, int maxWidth, const TextLayout& layout)
{
    QStringList lines;
    QString line;
    bool lineHasWord = false;
    int i = 0;
    const int n = int(par.size());
    // Each pass takes a run of blanks and the word after it. Until the line holds a word, both are
    // appended without measuring, so leading blanks stay and an over-wide first word is never
    // broken.
    while (i < n) {
        int spaceStart = i;
        while (i < n && par[i] == u' ')
            ++i;
        const QString spaces = par.mid(spaceStart, i - spaceStart);
        int wordStart = i;
        while (i < n && par[i] != u' ')
            ++i;
        const QString word = par.mid(wordStart, i - wordStart);
        if (!lineHasWord) {
            line += spaces + word;
            lineHasWord = !word.isEmpty();
            continue;
        }
        // Blanks at the end of a paragraph are kept on the last line without being measured, so
        // that line can measure wider than maxWidth.
        if (word.isEmpty()) { // trailing blanks of the paragraph
            line += spaces;
            continue;
        }
        const QString candidate = line + spaces + word;
        // The candidate is measured with the blanks before the word included. On a break those
        // blanks are dropped and the word starts the next line.
        if (layout.Width(candidate) <= maxWidth) {
            line = candidate;
        } else {
            lines << line;
            line = word;
        }
    }
    // The last line is always pushed, so an empty paragraph yields one empty line.
    lines << line;
    return lines;
}

// Characters are chopped from the end one at a time, with a measure per chop, until the line plus
// "..." fits. If nothing fits, the result is "..." alone, which may still be wider than maxWidth.
QString Ellipsize(QString line, int maxWidth, const TextLayout& layout)
{
    if (layout.Width(line) <= maxWidth)
        return line;
    const QString dots = QStringLiteral("...");
    while (!line.isEmpty() && layout.Width(line + dots) > maxWidth)
        line.chop(1);
    return line + dots;
}

// A device font and its metrics, made once per font description: opening a project
// measures thousands of items in a handful of fonts.
struct DeviceFontEntry {
    QFont font;
    // Metrics of the drawing font. They give the whole-pixel advances of text that is not page
    // text, and the average character width that sets the tab size.
    QFontMetrics fm;
    bool pageText; // laid out as the browser lays it out (CFont::CreatePageTextFont)
    // Page text: metrics of the font at a whole multiple of its size that is a whole
    // pixel size, and the factor back (Qt sets the drawing font in whole pixels, with
    // advances a few tenths of a percent off a fractional size).
    QFontMetricsF measure;
    QFont measureFont;
    double measureScale;
    // For page text both lineHeight and ascent come from the rounded metrics of measure; otherwise
    // they are the drawing font's height and ascent.
    int lineHeight;
    int ascent; // from a line's top to its baseline
};

// The smallest multiple that makes a fractional pixel size whole (3 for a size in points),
// else one large enough to keep the advances within a few hundredths of a percent.
int WholeSizeMultiple(double pixels)
{
    // Returns the first multiple from 1 to 8 that brings the size within 1e-6 of a whole number,
    // else 8. For example, 13.3333 px gives 3 (40 px), 12 px gives 1, and 10.1 px gives 8, since
    // none of its first eight multiples is whole.
    for (int m = 1; m <= 8; ++m)
        if (std::abs(pixels * m - std::round(pixels * m)) < 1e-6)
            return m;
    return 8;
}

// What decides a device font: the font record, its page-text size, the device scale and
// the character extra.
QByteArray DeviceFontKey(const CFont& f, double scaleY, double letterSpacing)
{
    // The key is the raw bytes of the LOGFONT, then three doubles. Fonts that are not page text
    // store -1 for the em size, so their key does not depend on EmPixels.
    const LOGFONT& lf = f.LogFont();
    QByteArray key(reinterpret_cast<const char*>(&lf), int(sizeof lf));
    const double em = f.IsPageText() ? f.EmPixels() : -1.0;
    key.append(reinterpret_cast<const char*>(&em), int(sizeof em));
    key.append(reinterpret_cast<const char*>(&scaleY), int(sizeof scaleY));
    key.append(reinterpret_cast<const char*>(&letterSpacing), int(sizeof letterSpacing));
    return key;
}

const DeviceFontEntry& CachedDeviceFont(const CFont& f, double scaleY, double letterSpacing)
{
    // Per thread: fonts may be measured off the GUI thread, and entries are never shared.
    auto& cache = tessel::PerThread([] { return new QHash<QByteArray, std::shared_ptr<const DeviceFontEntry>>; });
    // Once 256 keys are held, the whole hash is cleared before the next entry is added instead of
    // dropping one entry. A reference returned earlier stays usable only until a later call on the
    // same thread clears it.
    constexpr int kMaxFonts = 256;
    const QByteArray key = DeviceFontKey(f, scaleY, letterSpacing);
    // With the DeviceFonts kept state off, the hash is neither read nor filled, and every call
    // builds a new entry.
    const bool keep = kept_state::On(KeptState::DeviceFonts);
    if (const auto it = cache.constFind(key); keep && it != cache.cend())
        return **it;
    const LOGFONT& lf = f.LogFont();
    double exact = 0;
    // For page text, exact receives a size from PageTextQFont; the size of the measuring font is
    // derived from it below.
    QFont font = f.IsPageText() ? PageTextQFont(lf, f.EmPixels(), scaleY, &exact) : QFontFromLogFont(lf, scaleY);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    if (cache.size() >= kMaxFonts)
        cache.clear();
    const QFontMetrics fm(font);
    int lineHeight = fm.height(), ascent = fm.ascent();
    QFont measureFont = font;
    double measureScale = 1.0;
    // Page text is measured in a font m times larger, with the letter spacing also multiplied by m
    // so every advance scales evenly; measureScale = 1/m brings it back. For example, exact
    // 13.3333 gives m = 3, a 40 px measuring font and a scale of 1/3.
    if (f.IsPageText()) {
        const int m = f.EmPixels() > 0 ? WholeSizeMultiple(exact) : 1;
        if (m > 1) {
            measureFont = PageTextQFont(lf, f.EmPixels() * m, scaleY);
            if (letterSpacing != 0)
                measureFont.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * m);
            measureScale = 1.0 / m;
        }
    }
    const QFontMetricsF measure(measureFont);
    // Worked example: ascent 12.6, descent 3.4 and leading 2.4 round to 13, 3 and 2, giving
    // lineHeight 18 and ascent 13 + 1 = 14. An odd gap puts its extra pixel below the baseline,
    // because gap / 2 truncates.
    if (f.IsPageText()) {
        // The browser's "normal" line: the ascent, descent and line gap of the font at its
        // exact size, each rounded; the gap is shared above and below.
        const int above = int(std::lround(measure.ascent() * measureScale)),
                  below = int(std::lround(measure.descent() * measureScale)),
                  gap = int(std::lround(measure.leading() * measureScale));
        lineHeight = above + below + gap;
        ascent = above + gap / 2;
    }
    auto entry = std::make_shared<const DeviceFontEntry>(
        DeviceFontEntry{font, fm, f.IsPageText(), measure, measureFont, measureScale, lineHeight, ascent});
    // Without keeping, the last eight entries built on this thread stay alive, so a returned
    // reference lasts until eight more are built.
    if (!keep) {
        // Made anew on every call; the last few stay alive for the callers still reading them.
        auto& fresh = tessel::PerThread([] { return new std::deque<std::shared_ptr<const DeviceFontEntry>>; });
        if (fresh.size() == 8)
            fresh.pop_front();
        fresh.push_back(entry);
        return *entry;
    }
    // The entry is only added after the hash has possibly been cleared above, so the new entry
    // always survives this call.
    cache.insert(key, entry);
    // The hash holds the entry until it is cleared, which happens only on an insert.
    return *entry;
}

// A line of page text drawn as the browser draws it: each glyph outlined at the text's
// exact size (the drawing font is whole pixels, stretched), at its unrounded advance from
// the line's start, and set on a whole pixel, as the browser places glyphs at this scale.
void DrawPageTextLine(QPainter& painter, const DeviceFontEntry& device, const QString& text, double x, double baseline)
{
    // Lays the whole text out as one line in the measuring font. Setting the column count to the
    // text's length keeps it on a single line, and the layout cache is off because the layout is
    // used only once.
    QTextLayout layout(text, device.measureFont);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout.endLayout();
    // Glyph positions from the enlarged layout are scaled by measureScale and shifted so the
    // layout's own baseline lands on the given baseline. For example, a glyph at 30 in a 3x layout
    // is drawn at x + 10.
    const double scale = device.measureScale, lineBaseline = line.isValid() ? line.ascent() : 0.0;
    for (const QGlyphRun& run : layout.glyphRuns())
        DrawGlyphRunAtSize(painter, run, scale, [&](QPointF at) {
            return QPointF(x + at.x() * scale, baseline + (at.y() - lineBaseline) * scale);
        });
}

// The lines of a text laid out for DrawText and their widths in device pixels.
struct TextLines {
    // widths runs parallel to lines, in device pixels; maxWidth is their largest value and stays 0
    // when there are no lines.
    QStringList lines;
    std::vector<double> widths;
    double maxWidth = 0;
};

// What decides the lines: the font, the flags that shape them, the tab size, the width
// and the text.
struct TextLinesKey {
    // The bytes from DeviceFontKey, so the same font at another scale or spacing gets separate
    // lines.
    QByteArray font;
    UINT format = 0;
    int tabChars = 0;
    // Zero unless wrapping or ellipsis depend on it, so texts that differ only in box width share
    // an entry when that width does not shape them.
    int width = 0;
    QString text;
    bool operator==(const TextLinesKey&) const = default;
};

// Hashes every field that the defaulted operator== compares, so equal keys always hash alike.
size_t qHash(const TextLinesKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.font, k.format, k.tabChars, k.width, k.text);
}

TextLines LayOutLines(const QString& input, UINT format, int width, const TextLayout& layout)
{
    // Mnemonic prefixes are stripped before anything is measured, unless DT_NOPREFIX is set.
    QString text = (format & DT_NOPREFIX) ? input : StripPrefixes(input);
    QStringList paragraphs;
    // On a single line, CR and LF are deleted rather than turned into blanks, so "a\nb" reads as
    // "ab"; empty text gives no lines at all.
    if (format & DT_SINGLELINE) {
        text.remove(u'\r');
        text.remove(u'\n');
        if (!text.isEmpty())
            paragraphs << text;
    } else if (!text.isEmpty()) {
        // CRLF and lone CR become LF before splitting. "a\n\nb" gives three paragraphs with an
        // empty middle one, and "a\n" gives just one.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        paragraphs = text.split(u'\n');
        if (text.endsWith(u'\n'))
            paragraphs.removeLast(); // a final line break opens no further line
    }
    TextLines out;
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (const QString& par : paragraphs) {
        if (wrap)
            out.lines << WrapParagraph(par, width, layout);
        else
            out.lines << par;
    }
    // Ellipsis applies to each line on its own after wrapping, so every wrapped line is cut to the
    // width, not only the last.
    if (format & DT_END_ELLIPSIS) {
        for (QString& line : out.lines)
            line = Ellipsize(line, width, layout);
    }
    out.widths.reserve(size_t(out.lines.size()));
    for (const QString& line : out.lines) {
        out.widths.push_back(layout.Width(line));
        out.maxWidth = std::max(out.maxWidth, out.widths.back());
    }
    return out;
}

// Laying a paragraph out shapes it once per word; a project repeats the same texts in the
// same fonts and widths (every measure of an item, every repaint), so the lines are kept,
// up to a bound on the characters held.
const TextLines& CachedLines(const QByteArray& fontKey, const QString& input, UINT format, int tabChars, int width,
                             const TextLayout& layout)
{
    // The budget is 4 << 20 = 4194304 cost units. QCache drops its least recently used entries
    // when the total cost would go past it.
    constexpr qsizetype kMaxCachedChars = qsizetype(4) << 20;
    auto& cache = tessel::PerThread([] { return new QCache<TextLinesKey, TextLines>(kMaxCachedChars); });
    // With the TextLayouts kept state off, lines are laid out on every call into one per-thread
    // object, which the next such call on the thread overwrites.
    if (!kept_state::On(KeptState::TextLayouts)) {
        TextLines& fresh = tessel::PerThread([] { return new TextLines; });
        fresh = LayOutLines(input, format, width, layout);
        return fresh;
    }
    // Only the flags that shape lines enter the key, so alignment, clipping and measuring flags do
    // not split the cache.
    constexpr UINT kShapingFlags = DT_NOPREFIX | DT_SINGLELINE | DT_WORDBREAK | DT_END_ELLIPSIS | DT_EXPANDTABS;
    const bool wraps = (format & (DT_WORDBREAK | DT_END_ELLIPSIS)) != 0;
    TextLinesKey key{fontKey, format & kShapingFlags, (format & DT_EXPANDTABS) ? tabChars : 0, wraps ? width : 0,
                     input};
    if (const TextLines* hit = cache.object(key))
        return *hit;
    auto lines = std::make_unique<TextLines>(LayOutLines(input, format, width, layout));
    // Cost is the input's characters plus one, plus each line's characters plus 8. For example,
    // "hello world" wrapped into "hello" and "world" costs 12 + 13 + 13 = 38.
    qsizetype cost = input.size() + 1;
    for (const QString& line : lines->lines)
        cost += line.size() + 8;
    TextLines& uncached = tessel::PerThread([] { return new TextLines; });
    // An entry costing more than the whole budget would be refused by QCache. It is parked in a
    // per-thread slot instead, valid until the next such oversized text on the thread.
    if (cost > kMaxCachedChars) {
        uncached = std::move(*lines);
        return uncached;
    }
    // The pointer is taken before insert hands ownership to the cache. It stays valid only until a
    // later insert evicts the entry, which is why DrawText copies the lines.
    const TextLines* kept = lines.get();
    cache.insert(std::move(key), lines.release(), cost);
    return *kept;
}

// With DT_TABSTOP the second byte of a DrawText format is the tab size, not flags; such
// texts are code, shown as they are. Returns the format left.
UINT SplitTabStop(UINT format, int& tabChars)
{
    // For example, DT_TABSTOP with 0x0400 in the second byte gives tabChars 4. The byte is then
    // cleared, and prefixes and clipping are turned off. A zero byte keeps the caller's default
    // tab size (8 at both callers).
    if (format & DT_TABSTOP) {
        const int t = int((format >> 8) & 0xFF);
        if (t > 0)
            tabChars = t;
        format = (format & ~0xFF00u) | DT_NOPREFIX | DT_NOCLIP;
    }
    return format;
}

} // namespace

// Construction and devices.

CDC::CDC() { InitDefaults(); }

CDC::CDC(QPaintDevice* device)
{
    InitDefaults();
    Attach(device);
}

CDC::CDC(QPainter* painter)
{
    InitDefaults();
    Attach(painter);
}

// Clears the selected bitmap's back-link so that bitmap can be selected into another context after
// this one is gone.
CDC::~CDC()
{
    EndPainter();
    if (m_bitmap)
        m_bitmap->m_selectedIn = nullptr;
    m_bitmap = nullptr;
}

void CDC::InitDefaults()
{
    // Resets the whole state, then selects the stock black pen, white brush and system font.
    m_s = State();
    m_s.pen = *static_cast<CPen*>(GetStockObject(BLACK_PEN));
    m_s.brush = *static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
    m_s.font = *static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
}

void CDC::BeginPainter(QPaintDevice* device)
{
    // Any earlier painter is ended first. If begin fails, the painter is deleted and the context
    // is left without a device.
    EndPainter();
    if (!device)
        return;
    auto* painter = new QPainter;
    if (!painter->begin(device)) {
        delete painter;
        return;
    }
    m_painter = painter;
    m_ownsPainter = true;
    m_device = device;
    // m_image is set only when the device is a QImage. GetPixel, DirectPixels and GrabImage work
    // only then.
    m_image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

void CDC::EndPainter()
{
    // Only a painter this context began is ended and deleted; a borrowed one is left to its owner.
    if (m_painter && m_ownsPainter) {
        m_painter->end();
        delete m_painter;
    }
    m_painter = nullptr;
    m_ownsPainter = false;
    m_device = nullptr;
    m_image = nullptr;
}

void CDC::Attach(QPaintDevice* device)
{
    Detach();
    BeginPainter(device);
}

void CDC::Attach(QPainter* painter)
{
    Detach();
    // A null or inactive painter is ignored, leaving the context detached after the Detach above.
    if (!painter || !painter->isActive())
        return;
    m_painter = painter;
    m_ownsPainter = false;
    m_device = painter->device();
    m_image = m_device && m_device->devType() == QInternal::Image ? static_cast<QImage*>(m_device) : nullptr;
}

void CDC::Detach()
{
    EndPainter();
    // Detaching also releases the selected bitmap, so that bitmap may be selected elsewhere.
    if (m_bitmap)
        m_bitmap->m_selectedIn = nullptr;
    m_bitmap = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // The argument is not used. A 1x1 default bitmap is made and selected so the context has an
    // image to paint into, and ReleaseBitmap reselects it later.
    Detach();
    m_defaultBitmap = std::make_unique<CBitmap>();
    m_defaultBitmap->CreateCompatibleBitmap(nullptr, 1, 1);
    // After Detach no bitmap was selected, so SelectObject returns null even on success. The
    // second test checks that the default bitmap really is selected.
    return SelectObject(m_defaultBitmap.get()) != nullptr || m_bitmap == m_defaultBitmap.get();
}

BOOL CDC::DeleteDC()
{
    Detach();
    return TRUE;
}

// State.

int CDC::SaveDC()
{
    // Returns the new depth, counting from 1; RestoreDC takes this number back.
    m_saved.push_back(m_s);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    const int count = int(m_saved.size());
    // A positive value is absolute and a negative one counts back from the top. With three saved
    // states, -1 restores the third, and 2 restores the second and drops the second and third.
    // Zero or an out-of-range value fails without change.
    const int index = saved < 0 ? count + saved : saved - 1;
    if (saved == 0 || index < 0 || index >= count)
        return FALSE;
    m_s = m_saved[size_t(index)];
    m_saved.resize(size_t(index));
    return TRUE;
}

// Each setter stores the new value and returns the previous one; none of them validates its input.
COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(m_s.textColor, c); }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(m_s.bkColor, c); }
int CDC::SetBkMode(int mode) { return std::exchange(m_s.bkMode, mode); }
UINT CDC::SetTextAlign(UINT align) { return std::exchange(m_s.textAlign, align); }
int CDC::SetROP2(int mode) { return std::exchange(m_s.rop2, mode); }
int CDC::SetTextCharacterExtra(int extra) { return std::exchange(m_s.charExtra, extra); }
int CDC::SetStretchBltMode(int mode) { return std::exchange(m_s.stretchMode, mode); }

// Coordinates.

int CDC::SetMapMode(int mode)
{
    const int old = m_s.mapMode;
    m_s.mapMode = mode;
    // MM_TEXT resets both extents to 1. Other modes keep the extents they had, and ScaleX and
    // ScaleY ignore them in MM_TEXT anyway.
    if (mode == MM_TEXT) {
        m_s.vpExt = CSize(1, 1);
        m_s.winExt = CSize(1, 1);
    }
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_s.vpOrg, CPoint(x, y)); }

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    return std::exchange(m_s.vpOrg, CPoint(m_s.vpOrg.x + dx, m_s.vpOrg.y + dy));
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    const CSize old = m_s.vpExt;
    // Extents change only in the isotropic and anisotropic modes and only to non-zero sizes;
    // otherwise the call changes nothing but still returns the old extent.
    if ((m_s.mapMode == MM_ANISOTROPIC || m_s.mapMode == MM_ISOTROPIC) && cx != 0 && cy != 0)
        m_s.vpExt = CSize(cx, cy);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    const CSize old = m_s.winExt;
    if ((m_s.mapMode == MM_ANISOTROPIC || m_s.mapMode == MM_ISOTROPIC) && cx != 0 && cy != 0)
        m_s.winExt = CSize(cx, cy);
    return old;
}

double CDC::ScaleX() const
{
    // Viewport extent over window extent: a viewport of 200 over a window of 100 gives 2. A
    // negative ratio flips the axis, so callers that need a size take its absolute value.
    return m_s.mapMode == MM_TEXT || m_s.winExt.cx == 0 ? 1.0 : double(m_s.vpExt.cx) / m_s.winExt.cx;
}

double CDC::ScaleY() const
{
    return m_s.mapMode == MM_TEXT || m_s.winExt.cy == 0 ? 1.0 : double(m_s.vpExt.cy) / m_s.winExt.cy;
}

QPointF CDC::ToDeviceF(double x, double y) const
{
    // Device point = logical point times scale plus viewport origin. No window origin takes part
    // in the mapping.
    return QPointF(x * ScaleX() + m_s.vpOrg.x, y * ScaleY() + m_s.vpOrg.y);
}

QPoint CDC::ToDevice(int x, int y) const
{
    const QPointF p = ToDeviceF(x, y);
    // lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

QRect CDC::ToDeviceRect(int l, int t, int r, int b) const
{
    // Both corners are mapped, then the box is normalized, so a flipped axis still gives a box of
    // positive size.
    const QPoint a = ToDevice(l, t), c = ToDevice(r, b);
    CRect rc(a.x(), a.y(), c.x(), c.y());
    rc.NormalizeRect();
    return rc.ToQRect();
}

void CDC::DPtoLP(POINT* points, int count) const
{
    // Reverses ToDevice: subtracts the viewport origin, divides by the scale and rounds.
    for (int i = 0; points && i < count; ++i) {
        const double x = (points[i].x - m_s.vpOrg.x) / ScaleX();
        const double y = (points[i].y - m_s.vpOrg.y) / ScaleY();
        points[i] = CPoint(int(std::lround(x)), int(std::lround(y)));
    }
}

void CDC::DPtoLP(RECT* rc) const
{
    if (!rc)
        return;
    CPoint p[2] = {rc->TopLeft(), rc->BottomRight()};
    DPtoLP(p, 2);
    *rc = CRect(p[0], p[1]);
}

void CDC::DPtoLP(SIZE* size) const
{
    if (size)
        *size = CSize(int(std::lround(size->cx / ScaleX())), int(std::lround(size->cy / ScaleY())));
}

// Objects.

// Keeps the previous object where the returned pointer can reach it, then selects the new one.
template <class T> static T* SwapSelected(std::deque<T>& previous, T& current, const T* next)
{
    // A null object selects nothing and returns null. The previous object is appended to a deque,
    // whose push_back keeps the addresses of existing elements, so every pointer returned earlier
    // stays valid for the context's lifetime. The deque grows by one on each selection.
    if (!next)
        return nullptr;
    previous.push_back(current);
    current = *next;
    return &previous.back();
}

CPen* CDC::SelectObject(const CPen* pen) { return SwapSelected(m_oldPens, m_s.pen, pen); }

CBrush* CDC::SelectObject(const CBrush* brush) { return SwapSelected(m_oldBrushes, m_s.brush, brush); }

CFont* CDC::SelectObject(const CFont* font) { return SwapSelected(m_oldFonts, m_s.font, font); }

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // A null bitmap or one with an empty image is refused.
    if (!bitmap || bitmap->m_image.isNull())
        return nullptr;
    if (bitmap == m_bitmap)
        return bitmap;
    // A bitmap already selected into another context is refused and returns null.
    if (bitmap->m_selectedIn)
        return nullptr; // a bitmap paints for one context at a time
    CBitmap* old = m_bitmap;
    // The painter on the old image is ended before the marks move, then a new painter begins on
    // this bitmap's image. Drawing goes to the bitmap from here on, and the old bitmap (or null)
    // is returned.
    EndPainter();
    if (old)
        old->m_selectedIn = nullptr;
    m_bitmap = bitmap;
    bitmap->m_selectedIn = this;
    BeginPainter(&bitmap->m_image);
    return old;
}

void CDC::ReleaseBitmap(CBitmap* bitmap)
{
    // Nothing happens unless the bitmap is the one selected.
    if (!bitmap || bitmap != m_bitmap)
        return;
    EndPainter();
    bitmap->m_selectedIn = nullptr;
    m_bitmap = nullptr;
    // The default bitmap from CreateCompatibleDC is selected again so the context keeps a target;
    // releasing the default bitmap itself leaves the context with none.
    if (m_defaultBitmap && bitmap != m_defaultBitmap.get())
        SelectObject(m_defaultBitmap.get());
}

int CDC::SelectObject(const CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    // Dispatches on the object's dynamic type in the order pen, brush, font, bitmap, region. A
    // region becomes the clip and returns null, as does any other type.
    if (auto* pen = dynamic_cast<CPen*>(object))
        return SelectObject(static_cast<const CPen*>(pen));
    if (auto* brush = dynamic_cast<CBrush*>(object))
        return SelectObject(static_cast<const CBrush*>(brush));
    if (auto* font = dynamic_cast<CFont*>(object))
        return SelectObject(static_cast<const CFont*>(font));
    if (auto* bitmap = dynamic_cast<CBitmap*>(object))
        return SelectObject(bitmap);
    if (auto* region = dynamic_cast<CRgn*>(object)) {
        SelectClipRgn(region, RGN_COPY);
        return nullptr;
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(GetStockObject(index)); }

// Painting helpers.

void CDC::PreparePainter(bool forText) const
{
    QPainter* p = m_painter;
    // The painter may be borrowed or changed by earlier calls, so everything the drawing depends
    // on is reset here. The identity transform fits because points are already device pixels, and
    // drawing is aliased so edges land on whole pixels.
    p->resetTransform();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setBackgroundMode(Qt::TransparentMode);
    // An empty clip region shows nothing (a box of no size clips all its drawing away); the
    // painter takes an empty region as no clip at all, so it gets a pixel off the device.
    if (m_s.clip && m_s.clip->isEmpty())
        p->setClipRect(QRect(-2, -2, 1, 1));
    else if (m_s.clip)
        p->setClipRegion(*m_s.clip);
    else
        p->setClipping(false);
    // Raster operations come from rop2 only for shape drawing; text and fills always draw
    // source-over. R2_BLACK and R2_WHITE are handled by RopColor, and every other mode draws as a
    // plain copy.
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (!forText) {
        switch (m_s.rop2) {
        case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
        case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
        case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
        default: break;
        }
    }
    p->setCompositionMode(mode);
}

// Only R2_BLACK and R2_WHITE replace the colour; every other mode keeps it.
static COLORREF RopColor(int rop2, COLORREF c)
{
    if (rop2 == R2_BLACK)
        return 0;
    if (rop2 == R2_WHITE)
        return RGB(255, 255, 255);
    return c;
}

void CDC::FillDevicePath(const QPainterPath& path, COLORREF color) const
{
    if (!CanPaint())
        return;
    PreparePainter();
    m_painter->fillPath(path, ToQColor(RopColor(m_s.rop2, color)));
}

int CDC::DevicePenWidth() const
{
    // A null pen has width 0. Widths 0 and 1 give one device pixel at any scale. Wider pens scale
    // by |ScaleX| and are rounded, never below 1: width 3 at scale 0.5 gives lround(1.5) = 2.
    if (m_s.pen.Style() == PS_NULL)
        return 0;
    if (m_s.pen.Width() <= 1)
        return 1;
    return std::max(1, int(std::lround(m_s.pen.Width() * std::abs(ScaleX()))));
}

// Strokes a path with the current pen: one-pixel pens (dashed or not) as cosmetic lines
// on the path's coordinates, wider pens as a band centred on the pixel centres.
void CDC::StrokeDevicePath(const QPainterPath& path, bool) const
{
    const int width = DevicePenWidth();
    if (width == 0 || !CanPaint())
        return;
    const COLORREF color = RopColor(m_s.rop2, m_s.pen.Color());
    // One-pixel pens use Qt's dash pattern. Its units are pen widths, so at width 1 the runs are
    // pixels.
    if (width == 1) {
        PreparePainter();
        QPen pen(ToQColor(color));
        pen.setCosmetic(true);
        pen.setWidth(1);
        const std::vector<int> runs = DashRuns(m_s.pen.Style());
        if (!runs.empty()) {
            QList<qreal> pattern;
            for (int r : runs)
                pattern << r;
            pen.setDashPattern(pattern);
        }
        m_painter->strokePath(path, pen);
        return;
    }
    // Wider pens become a filled outline with round caps and joins. The path is shifted by half a
    // pixel so the band is centred on pixel centres, and winding fill keeps its overlapping parts
    // from cancelling.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath band = stroker.createStroke(path.translated(0.5, 0.5));
    band.setFillRule(Qt::WindingFill);
    FillDevicePath(band, color);
}

// Lines and shapes.

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_s.position;
    m_s.position = CPoint(x, y);
    // In path mode the move also starts a new subpath at the device point.
    if (m_inPath)
        m_path.moveTo(ToDevice(x, y));
    return old;
}

// A line from a to b in device pixels, b itself left out (one-pixel pens), dashes
// continuing from dashPhase.
void CDC::DeviceLine(QPoint a, QPoint b, int& dashPhase)
{
    // A new subpath starts only when the path is empty or its current point is not a, so a chain
    // of LineTo calls builds one connected figure.
    if (m_inPath) {
        if (m_path.elementCount() == 0 || m_path.currentPosition() != QPointF(a))
            m_path.moveTo(a);
        m_path.lineTo(b);
        return;
    }
    const int width = DevicePenWidth();
    if (width == 0 || !CanPaint())
        return;
    // Wide pens are stroked through the path stroker, whose round caps cover both ends.
    if (width > 1) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        StrokeDevicePath(path, false);
        return;
    }
    const std::vector<int> runs = DashRuns(m_s.pen.Style());
    // The differences are taken in 64 bits so points far off the device cannot overflow.
    if (std::abs(qint64(b.x()) - a.x()) > kWalkedDashes || std::abs(qint64(b.y()) - a.y()) > kWalkedDashes) {
        // Far beyond any device: let the painter clip it rather than walk every pixel.
        PreparePainter();
        QPen pen(ToQColor(RopColor(m_s.rop2, m_s.pen.Color())));
        pen.setCosmetic(true);
        m_painter->setPen(pen);
        m_painter->drawLine(a, b);
        return;
    }
    // Bresenham walk that stops before plotting b. The phase advances on every pixel, drawn or
    // not. For example, (0,0) to (3,1) plots (0,0), (1,0) and (2,1), and leaves (3,1) out.
    QPolygon points;
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), sx = x < b.x() ? 1 : -1;
    const int dy = -std::abs(b.y() - y), sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    while (x != b.x() || y != b.y()) {
        if (DashOn(runs, dashPhase))
            points << QPoint(x, y);
        ++dashPhase;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    // Nothing is drawn when a equals b or every pixel fell in a gap.
    if (points.isEmpty())
        return;
    PreparePainter();
    QPen pen(ToQColor(RopColor(m_s.rop2, m_s.pen.Color())));
    pen.setCosmetic(true);
    pen.setWidth(1);
    m_painter->setPen(pen);
    m_painter->drawPoints(points);
}

BOOL CDC::LineTo(int x, int y)
{
    // The phase starts at 0 on each LineTo, so the dashes restart at every vertex of a chain of
    // LineTo calls. The current position moves even when nothing is drawn.
    int phase = 0;
    DeviceLine(ToDevice(m_s.position.x, m_s.position.y), ToDevice(x, y), phase);
    m_s.position = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    // Null points or fewer than two points fail.
    if (!points || count < 2)
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << ToDevice(points[i].x, points[i].y);
    // In path mode the polygon is added as its own closed figure, and nothing is drawn.
    if (m_inPath) {
        QPainterPath figure;
        figure.addPolygon(QPolygonF(poly));
        figure.closeSubpath();
        m_path.addPath(figure);
        return TRUE;
    }
    if (!CanPaint())
        return FALSE;
    // The interior is filled odd-even before the outline, so the pen draws over the fill.
    if (!m_s.brush.IsHollow()) {
        QPainterPath area;
        area.addPolygon(QPolygonF(poly));
        area.closeSubpath();
        area.setFillRule(Qt::OddEvenFill);
        FillDevicePath(area, m_s.brush.Color());
    }
    if (DevicePenWidth() > 1) {
        QPainterPath outline;
        outline.addPolygon(QPolygonF(poly));
        outline.closeSubpath();
        StrokeDevicePath(outline, true);
    } else {
        int phase = 0;
        for (int i = 0; i < count; ++i)
            DeviceLine(poly[i], poly[(i + 1) % count], phase);
    }
    return TRUE;
}

// Code 1 gives an ellipse and code 2 a rounded box, but only when both corner sizes are positive;
// anything else gives a rectangle. The corner sizes are full ellipse diameters, capped at the box
// and halved into radii. A box without area gives an empty path.
static QPainterPath ShapePath(int shape, const QRectF& r, double cw, double ch)
{
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    if (shape == 1) {
        path.addEllipse(r);
    } else if (shape == 2 && cw > 0 && ch > 0) {
        path.addRoundedRect(r, std::min(cw, r.width()) / 2.0, std::min(ch, r.height()) / 2.0);
    } else {
        path.addRect(r);
    }
    return path;
}

void CDC::DrawShape(Shape shape, int l, int t, int r, int b, int ew, int eh)
{
    const int kind = shape == Shape::Rect ? 0 : shape == Shape::Ellipse ? 1 : 2;
    const QRect dr = ToDeviceRect(l, t, r, b);
    // Corner sizes are scaled to device pixels; the absolute values keep a flipped axis from
    // making them negative.
    const double cw = std::abs(ew * ScaleX()), ch = std::abs(eh * ScaleY());
    if (m_inPath) {
        // In a path the figure runs through the outer pixels: right and bottom are inclusive.
        const QRectF pr(dr.x(), dr.y(), dr.width() - 1, dr.height() - 1);
        QPainterPath figure = ShapePath(kind, pr, cw, ch);
        m_path.addPath(figure);
        return;
    }
    if (!CanPaint() || dr.isEmpty())
        return;
    const int pw = DevicePenWidth();
    // Wide pens, and one-pixel solid or inside-frame pens, draw a filled ring between an outer and
    // an inner shape; dashed one-pixel pens draw lines instead.
    const bool solidBand = pw > 1 || m_s.pen.Style() == PS_SOLID || m_s.pen.Style() == PS_INSIDEFRAME;
    QRectF outer(dr);
    double outerW = cw, outerH = ch;
    // Wide pens other than inside-frame are centred on the edge. A pen of 5 on a box from 0 to 10
    // grows the outer box to -2..12 and gives an inner box of 3..7, a ring 5 pixels wide.
    // Inside-frame pens keep the ring within the box.
    if (pw > 1 && m_s.pen.Style() != PS_INSIDEFRAME) {
        const int grow = pw / 2;
        outer.adjust(-grow, -grow, grow, grow);
        outerW += 2 * grow;
        outerH += 2 * grow;
    }
    // The inner corners shrink by twice the pen width, but never below zero.
    const QRectF inner = outer.adjusted(pw, pw, -pw, -pw);
    const double innerW = std::max(0.0, outerW - 2 * pw), innerH = std::max(0.0, outerH - 2 * pw);

    if (!m_s.brush.IsHollow()) {
        // When a ring is drawn the brush covers only the inside of it; otherwise it fills the
        // whole box.
        const QPainterPath area =
            pw > 0 && solidBand ? ShapePath(kind, inner, innerW, innerH) : ShapePath(kind, QRectF(dr), cw, ch);
        if (!area.isEmpty())
            FillDevicePath(area, m_s.brush.Color());
    }
    if (pw == 0)
        return;
    if (solidBand) {
        // The outer and inner shapes are combined odd-even, so the inner one becomes the hole in
        // the ring.
        QPainterPath band = ShapePath(kind, outer, outerW, outerH);
        band.addPath(ShapePath(kind, inner, innerW, innerH));
        band.setFillRule(Qt::OddEvenFill);
        FillDevicePath(band, m_s.pen.Color());
    } else if (kind == 0 && dr.width() <= kWalkedDashes && dr.height() <= kWalkedDashes) {
        // A dashed box walked pixel by pixel, as a dashed line is: the painter's own dashes
        // start again where a clip cuts an edge, so a box cut by the window's edge would show
        // other dots there than the same box drawn whole and then cut. (Past any device the
        // painter dashes it, as a line that long is left to the painter.)
        int phase = 0;
        if (dr.width() == 1 || dr.height() == 1) { // (one line, its last pixel in)
            // A box one pixel thick is one line. The end is pushed one pixel further because
            // DeviceLine leaves its last pixel out.
            DeviceLine(dr.topLeft(), dr.bottomRight() + (dr.height() == 1 ? QPoint(1, 0) : QPoint(0, 1)), phase);
            return;
        }
        // QRect's right and bottom are the last pixels, and the edges share one phase. Each edge
        // stops short of the next corner, so every corner is drawn exactly once.
        const QPoint corners[4] = {dr.topLeft(), dr.topRight(), dr.bottomRight(), dr.bottomLeft()};
        for (int i = 0; i < 4; ++i)
            DeviceLine(corners[i], corners[(i + 1) % 4], phase);
    } else {
        // Other dashed shapes, and boxes too large to walk, are stroked along the centres of their
        // outer pixels.
        const QRectF centres = QRectF(dr).adjusted(0.5, 0.5, -0.5, -0.5);
        StrokeDevicePath(ShapePath(kind, centres, cw, ch), true);
    }
}

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    DrawShape(Shape::Rect, l, t, r, b, 0, 0);
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    DrawShape(Shape::Ellipse, l, t, r, b, 0, 0);
    return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int ew, int eh)
{
    DrawShape(Shape::RoundRect, l, t, r, b, ew, eh);
    return TRUE;
}

void CDC::FillRect(const RECT& rc, const CBrush* brush)
{
    // A null or hollow brush draws nothing. The fill ignores the drawing mode, as the comment
    // below says.
    if (!brush || brush->IsHollow() || !CanPaint())
        return;
    PreparePainter(true); // fills ignore the drawing mode
    m_painter->fillRect(ToDeviceRect(rc.left, rc.top, rc.right, rc.bottom), ToQColor(brush->Color()));
}

void CDC::FillSolidRect(const RECT& rc, COLORREF color)
{
    CBrush brush(color);
    FillRect(rc, &brush);
}

void CDC::FillCheckerRect(const RECT& rc, int cell, COLORREF first, COLORREF second)
{
    // An empty box or a non-positive cell size draws nothing.
    if (!CanPaint() || cell <= 0 || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    // The cells keep the parity of their column plus row counted from the box's top-left, so the
    // first colour sits at the top-left corner.
    if (ScaleX() != 1.0 || ScaleY() != 1.0) {
        // (squares mapped one by one where the mapping scales)
        for (int y = rc.top; y < rc.bottom; y += cell)
            for (int x = rc.left; x < rc.right; x += cell)
                FillSolidRect(x, y, std::min(cell, rc.right - x), std::min(cell, rc.bottom - y),
                              (((x - rc.left) / cell + (y - rc.top) / cell) % 2) ? second : first);
        return;
    }
    // Without scaling, a tile of 2x2 cells is repeated. The brush origin is moved to the box's
    // device corner so the pattern starts with the first colour there, then it is put back for the
    // painter's other users.
    QImage tile(2 * cell, 2 * cell, QImage::Format_RGB32);
    tile.fill(ToQColor(first));
    const QColor other = ToQColor(second);
    for (int y = 0; y < 2 * cell; ++y)
        for (int x = 0; x < 2 * cell; ++x)
            if ((x / cell + y / cell) % 2)
                tile.setPixelColor(x, y, other);
    PreparePainter(true);
    const QPoint origin = m_painter->brushOrigin();
    m_painter->setBrushOrigin(ToDevice(rc.left, rc.top));
    m_painter->fillRect(ToDeviceRect(rc.left, rc.top, rc.right, rc.bottom), QBrush(tile));
    m_painter->setBrushOrigin(origin);
}

void CDC::DrawFocusRect(const RECT& rc)
{
    if (!CanPaint())
        return;
    const QRect dr = ToDeviceRect(rc.left, rc.top, rc.right, rc.bottom);
    if (dr.isEmpty())
        return;
    // r and b are the last pixels inside the box, not one past them.
    const int l = dr.left(), t = dr.top(), r = dr.left() + dr.width() - 1, b = dr.top() + dr.height() - 1;
    QPolygon points;
    // Only pixels where x + y is even are drawn, so the dots sit on a fixed device checkerboard.
    auto add = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            points << QPoint(x, y);
    };
    // The top and bottom rows are walked first, then the sides without their corners. A box one
    // pixel high or wide does not visit a pixel twice, which under NOT would cancel it out.
    for (int x = l; x <= r; ++x) {
        add(x, t);
        if (b != t)
            add(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        add(l, y);
        if (r != l)
            add(r, y);
    }
    PreparePainter(true);
    // NOT of the destination means drawing the same focus box twice restores the pixels.
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter->setPen(QPen(Qt::black, 1));
    m_painter->drawPoints(points);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    if (!CanPaint())
        return CLR_INVALID;
    // A 1x1 fill at the device point, which ignores the drawing mode and any scaling. It returns
    // the colour with its top byte cleared.
    PreparePainter(true);
    m_painter->fillRect(QRect(ToDevice(x, y), QSize(1, 1)), ToQColor(color));
    return color & 0x00FFFFFFu;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Works only on an image target. A point outside the image or outside the clip gives
    // CLR_INVALID.
    if (!m_image)
        return CLR_INVALID;
    const QPoint p = ToDevice(x, y);
    if (!m_image->rect().contains(p))
        return CLR_INVALID;
    if (m_s.clip && !m_s.clip->contains(p))
        return CLR_INVALID;
    return tessel::QColorToColorRef(QColor(m_image->pixel(p)));
}

// Paths.

BOOL CDC::BeginPath()
{
    // Any earlier path is discarded.
    m_path = QPainterPath();
    m_inPath = true;
    return TRUE;
}

BOOL CDC::EndPath()
{
    if (!m_inPath)
        return FALSE;
    // The path is kept after EndPath for the call that uses it.
    m_inPath = false;
    return TRUE;
}

BOOL CDC::CloseFigure()
{
    if (!m_inPath)
        return FALSE;
    m_path.closeSubpath();
    return TRUE;
}

BOOL CDC::DrawClosedPath(bool fill, bool stroke)
{
    // Needs a finished, non-empty path. The path is used up before drawing, so a second call
    // fails.
    if (m_inPath || m_path.isEmpty())
        return FALSE;
    QPainterPath path = m_path;
    m_path = QPainterPath();
    path.setFillRule(Qt::OddEvenFill);
    if (fill && !m_s.brush.IsHollow())
        FillDevicePath(path, m_s.brush.Color());
    if (stroke)
        StrokeDevicePath(path, false);
    return TRUE;
}

BOOL CDC::StrokePath() { return DrawClosedPath(false, true); }

BOOL CDC::StrokeAndFillPath() { return DrawClosedPath(true, true); }

BOOL CDC::SelectClipPath(int mode)
{
    // Like DrawClosedPath, this needs a finished path and uses it up, turning it into an odd-even
    // region.
    if (m_inPath || m_path.isEmpty())
        return FALSE;
    QPainterPath path = m_path;
    m_path = QPainterPath();
    path.setFillRule(Qt::OddEvenFill);
    return SetClip(RegionFromPath(path), mode) != RGN_ERROR;
}

// Clipping.

int CDC::ClipType() const { return m_s.clip ? RegionKind(*m_s.clip) : SIMPLEREGION; }

int CDC::SetClip(const std::optional<QRegion>& region, int mode)
{
    const QRegion all(DeviceBounds(m_device));
    // With no clip, the current area is the device bounds. So RGN_AND with a box yields the box
    // cut to the device, and the other modes start from the whole device.
    const QRegion current = m_s.clip ? *m_s.clip : all;
    switch (mode) {
    case RGN_COPY: m_s.clip = region; break;
    // A missing region leaves the current clip unchanged in every combining mode. With RGN_COPY it
    // removes the clip instead.
    case RGN_AND: m_s.clip = region ? current.intersected(*region) : current; break;
    case RGN_OR: m_s.clip = region ? current.united(*region) : current; break;
    case RGN_XOR: m_s.clip = region ? current.xored(*region) : current; break;
    case RGN_DIFF: m_s.clip = region ? current.subtracted(*region) : current; break;
    // An unknown mode fails and leaves the clip unchanged.
    default: return RGN_ERROR;
    }
    return ClipType();
}

int CDC::SelectClipRgn(const CRgn* region, int mode)
{
    // A null region is accepted only with RGN_COPY, where it removes the clip.
    if (!region) {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        return SetClip(std::nullopt, RGN_COPY);
    }
    return SetClip(region->Region(), mode);
}

int CDC::IntersectClipRect(int l, int t, int r, int b) { return SetClip(QRegion(ToDeviceRect(l, t, r, b)), RGN_AND); }

int CDC::GetClipBox(RECT* rc) const
{
    // Gives the clip's bounding box in logical coordinates. An empty clip gives an empty box, and
    // no clip gives the device bounds.
    const QRect box = m_s.clip ? m_s.clip->boundingRect() : DeviceBounds(m_device);
    if (rc) {
        CRect r(box);
        if (m_s.clip && m_s.clip->isEmpty())
            r = CRect();
        DPtoLP(&r);
        *rc = r;
    }
    return ClipType();
}

// Text.

QFont CDC::DeviceFont() const
{
    // The font is built at the vertical scale, and the character extra is turned into device
    // pixels by the horizontal scale.
    return CachedDeviceFont(m_s.font, ScaleY(), m_s.charExtra != 0 ? m_s.charExtra * ScaleX() : 0.0).font;
}

static QString FromUtf16(const char16_t* text, int length)
{
    if (!text)
        return QString();
    if (length < 0)
        return QString::fromUtf16(text);
    return QString::fromUtf16(text, length);
}

CSize CDC::GetTextExtent(const QString& text) const
{
    // Width and height come from the device font and are divided back by the scales. Tabs are not
    // expanded and prefixes are kept, and the height is the font's full line height.
    const QFontMetrics fm(DeviceFont());
    const int w = fm.horizontalAdvance(text);
    return CSize(int(std::lround(w / std::abs(ScaleX()))), int(std::lround(fm.height() / std::abs(ScaleY()))));
}

CSize CDC::GetTextExtent(const char16_t* text, int length) const { return GetTextExtent(FromUtf16(text, length)); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm)
        return FALSE;
    const QFont font = DeviceFont();
    const QFontMetrics fm(font);
    const double sy = std::abs(ScaleY()), sx = std::abs(ScaleX());
    const LOGFONT& lf = m_s.font.LogFont();
    *tm = TEXTMETRIC();
    tm->tmAscent = LONG(std::lround(fm.ascent() / sy));
    tm->tmDescent = LONG(std::lround(fm.descent() / sy));
    // The height is ascent plus descent, without leading.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max<LONG>(0, LONG(std::lround((fm.height() - font.pixelSize()) / sy)));
    tm->tmExternalLeading = std::max<LONG>(0, LONG(std::lround(fm.leading() / sy)));
    tm->tmAveCharWidth = LONG(std::lround(fm.averageCharWidth() / sx));
    tm->tmMaxCharWidth = LONG(std::lround(fm.maxWidth() / sx));
    // A weight of 0 in the font record is reported as FW_NORMAL.
    tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmPitchAndFamily = lf.lfPitchAndFamily;
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

BOOL CDC::TextOutDevice(QPointF p, const QString& text)
{
    const QFont font = DeviceFont();
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(text);
    double x = p.x();
    const UINT align = m_s.textAlign;
    // TA_CENTER is tested whole, before TA_RIGHT, because the centre value includes the right bit.
    // Likewise TA_BASELINE includes TA_BOTTOM. Centring a 41-pixel text moves x back by 20.
    if ((align & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (align & TA_RIGHT)
        x -= width;
    double baseline = p.y() + fm.ascent();
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = p.y();
    else if (align & TA_BOTTOM)
        baseline = p.y() - fm.descent();
    // In path mode the text outline joins the path, and nothing is drawn.
    if (m_inPath) {
        SetSharedFaceToSize(font, text, 1.0);
        m_path.addText(QPointF(x, baseline), font, text);
        return TRUE;
    }
    if (!CanPaint())
        return FALSE;
    PreparePainter(true);
    // The opaque background covers the text's advance and the font's full height.
    if (m_s.bkMode == OPAQUE)
        m_painter->fillRect(QRectF(x, baseline - fm.ascent(), width, fm.height()), ToQColor(m_s.bkColor));
    m_painter->setFont(font);
    m_painter->setPen(ToQColor(m_s.textColor));
    SetSharedFaceToSize(font, text, std::sqrt(std::abs(m_painter->worldTransform().determinant())));
    m_painter->drawText(QPointF(x, baseline), text);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const QString& text) { return TextOutDevice(ToDeviceF(x, y), text); }

BOOL CDC::TextOut(int x, int y, const char16_t* text, int length) { return TextOut(x, y, FromUtf16(text, length)); }

int CDC::DrawText(const char* text, int length, RECT* rc, UINT format)
{
    if (!text)
        return 0;
    // A negative length means the text runs to its terminator.
    const CString s = length < 0 ? CString(text) : CString(text, length);
    return DrawText(s.ToQString(), rc, format);
}

int CDC::DrawText(const char16_t* text, int length, RECT* rc, UINT format)
{
    return DrawText(FromUtf16(text, length), rc, format);
}

// Lays the text out like DrawText but neither caches nor draws. The width goes through
// ToDeviceRect, and the line widths come back divided by |ScaleX|.
std::vector<QString> CDC::DrawTextLines(const QString& text, int width, UINT format, std::vector<double>* widths) const
{
    int tabChars = 8;
    format = SplitTabStop(format, tabChars);
    const double letterSpacing = m_s.charExtra != 0 ? m_s.charExtra * ScaleX() : 0.0;
    const DeviceFontEntry& device = CachedDeviceFont(m_s.font, ScaleY(), letterSpacing);
    const TextLayout layout{device.fm, device.pageText ? &device.measure : nullptr, device.measureScale,
                            (format & DT_EXPANDTABS) != 0, tabChars * device.fm.averageCharWidth()};
    const QRect dr = ToDeviceRect(0, 0, width, 0);
    const TextLines laidOut = LayOutLines(text, format, dr.width(), layout);
    if (widths) {
        widths->clear();
        for (double w : laidOut.widths)
            widths->push_back(w / std::abs(ScaleX()));
    }
    return std::vector<QString>(laidOut.lines.begin(), laidOut.lines.end());
}

int CDC::DrawText(const QString& input, RECT* rc, UINT format)
{
    if (!rc)
        return 0;
    int tabChars = 8;
    format = SplitTabStop(format, tabChars);
    const double letterSpacing = m_s.charExtra != 0 ? m_s.charExtra * ScaleX() : 0.0;
    const DeviceFontEntry& device = CachedDeviceFont(m_s.font, ScaleY(), letterSpacing);
    const QFont& font = device.font;
    const QFontMetrics& fm = device.fm;
    int lineHeight = device.lineHeight;
    // The font's external leading is added only to text that is not page text; page text has its
    // gap built into its line height.
    if ((format & DT_EXTERNALLEADING) && !device.pageText)
        lineHeight += std::max(0, fm.leading());
    const TextLayout layout{fm, device.pageText ? &device.measure : nullptr, device.measureScale,
                            (format & DT_EXPANDTABS) != 0, tabChars * fm.averageCharWidth()};
    const QRect dr = ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom);

    // Copied out: painting below may measure other texts and replace the cached lines.
    const TextLines laidOut =
        CachedLines(DeviceFontKey(m_s.font, ScaleY(), letterSpacing), input, format, tabChars, dr.width(), layout);
    const QStringList& lines = laidOut.lines;
    const double maxWidth = laidOut.maxWidth;
    // Every line counts one full line height; the total is turned into logical units for the
    // return value.
    const int totalHeight = int(lines.size()) * lineHeight;
    const int logicalHeight = int(std::lround(totalHeight / std::abs(ScaleY())));

    if (format & DT_CALCRECT) {
        // A page text's box holds its unrounded width whole, as the browser's shrink-to-fit box.
        const double logicalWidth = maxWidth / std::abs(ScaleX());
        // Page text is rounded up with a tolerance of 1e-3, so 100.0004 gives 100 but 100.2 gives
        // 101; other text rounds to the nearest whole number.
        rc->right = rc->left + int(device.pageText ? std::ceil(logicalWidth - 1e-3) : std::lround(logicalWidth));
        rc->bottom = rc->top + logicalHeight;
        return logicalHeight;
    }
    // With no lines or no painter the height is still returned, so measuring callers get it.
    if (lines.isEmpty() || !CanPaint())
        return logicalHeight;

    int y = dr.top();
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = dr.top() + (dr.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = dr.top() + dr.height() - lineHeight;
    }
    // The clip is cut to the box only while the lines are drawn and is then restored, so the
    // caller's clip does not change.
    const std::optional<QRegion> savedClip = m_s.clip;
    if (!(format & DT_NOCLIP))
        SetClip(QRegion(dr), RGN_AND);
    PreparePainter(true);
    m_painter->setFont(font);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // Page text keeps its fractional width and place, as the browser does.
        const double w = device.pageText ? laidOut.widths[size_t(n)] : double(int(laidOut.widths[size_t(n)]));
        double x = dr.left();
        if (format & DT_CENTER)
            x = device.pageText ? dr.left() + (dr.width() - w) / 2 : double(dr.left() + (dr.width() - int(w)) / 2);
        else if (format & DT_RIGHT)
            x = dr.left() + dr.width() - w;
        // The opaque background is painted per line, across that line's width.
        if (m_s.bkMode == OPAQUE)
            m_painter->fillRect(QRectF(x, y, w, lineHeight), ToQColor(m_s.bkColor));
        m_painter->setPen(ToQColor(m_s.textColor));
        // Each segment between tabs is drawn at the running x, which then moves to the next tab
        // stop exactly as TextLayout::Width computes it, so the drawn text matches the measured
        // width.
        if (layout.expandTabs && line.contains(u'\t')) {
            const QStringList parts = line.split(u'\t');
            double cx = 0;
            for (int i = 0; i < parts.size(); ++i) {
                if (device.pageText)
                    DrawPageTextLine(*m_painter, device, parts[i], x + cx, y + device.ascent);
                else {
                    SetSharedFaceToSize(font, parts[i], std::sqrt(std::abs(m_painter->worldTransform().determinant())));
                    m_painter->drawText(QPointF(x + cx, y + device.ascent), parts[i]);
                }
                cx += layout.Advance(parts[i]);
                if (i + 1 < parts.size() && layout.tabWidth > 0)
                    cx = (std::floor(cx / layout.tabWidth) + 1) * layout.tabWidth;
            }
        } else if (device.pageText) {
            DrawPageTextLine(*m_painter, device, line, x, y + device.ascent);
        } else {
            SetSharedFaceToSize(font, line, std::sqrt(std::abs(m_painter->worldTransform().determinant())));
            m_painter->drawText(QPointF(x, y + device.ascent), line);
        }
        y += lineHeight;
    }
    m_s.clip = savedClip;
    return logicalHeight;
}

// Blits.

void CDC::BlitImage(const QRect& dest, const QImage& source, const QRect& srcRect, DWORD rop)
{
    if (!CanPaint() || dest.isEmpty() || srcRect.isEmpty())
        return;
    PreparePainter(true);
    // Other raster operations replace the destination with the source; SRCINVERT, SRCAND and
    // SRCPAINT combine them bitwise instead.
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (rop) {
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    default: break;
    }
    m_painter->setCompositionMode(mode);
    m_painter->drawImage(QRectF(dest), source, QRectF(srcRect));
}

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFOHEADER* header, UINT, DWORD rop)
{
    // Requires bits, a header, a positive width, a non-zero height and a single plane; anything
    // else returns 0.
    if (!bits || !header || header->biWidth <= 0 || header->biHeight == 0 || header->biPlanes != 1)
        return 0;
    const int bpp = header->biBitCount;
    if (!((bpp == 32 && (header->biCompression == 0 || header->biCompression == 3))
          || (bpp == 24 && header->biCompression == 0)))
        return 0;
    const int width = header->biWidth;
    const bool bottomUp = header->biHeight > 0;
    const int height = bottomUp ? header->biHeight : -header->biHeight;
    // Sizes above 65535 on either axis are refused.
    if (height <= 0 || width > 65535 || height > 65535)
        return 0;
    // 24-bit rows are padded to four bytes: a width of 10 takes 30 bytes, padded to 32.
    const qsizetype stride = bpp == 32 ? qsizetype(width) * 4 : (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    // Wraps the caller's pixels; for bottom-up rows, row 0 of this image is the bottom row.
    const QImage wrapped(static_cast<const uchar*>(bits), width, height, stride,
                         bpp == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
    // The source box is in the rows' memory order, so for bottom-up data ySrc counts from the
    // picture's bottom row. The box is cut to the image, and nothing is drawn if no part remains.
    const QRect src = QRect(xSrc, ySrc, srcWidth, srcHeight).intersected(wrapped.rect());
    if (src.isEmpty())
        return 0;
    // The copy detaches from the caller's memory before it is mirrored into top-down order.
    QImage part = wrapped.copy(src);
    if (bottomUp)
        part = part.mirrored(false, true);
    // A negative destination size mirrors the picture on that axis, and ToDeviceRect makes the box
    // positive again.
    const bool flipX = destWidth < 0, flipY = destHeight < 0;
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    const QRect dest = ToDeviceRect(xDest, yDest, xDest + destWidth, yDest + destHeight);
    // Other raster operations draw nothing and return 0. On success the number of source rows
    // copied is returned.
    if (rop == SRCCOPY || rop == SRCINVERT || rop == SRCAND || rop == SRCPAINT)
        BlitImage(dest, part, part.rect(), rop);
    else
        return 0;
    return src.height();
}

void CDC::DrawImage(int x, int y, const QImage& image, int width, int height)
{
    if (!CanPaint() || image.isNull())
        return;
    // A width or height that is not positive takes the image's own size. The image is scaled to
    // the box without smoothing, because PreparePainter turned it off.
    const int w = width > 0 ? width : image.width();
    const int h = height > 0 ? height : image.height();
    const QRect dest = ToDeviceRect(x, y, x + w, y + h);
    PreparePainter(true);
    m_painter->drawImage(QRectF(dest), image, QRectF(image.rect()));
}

QImage* CDC::DirectPixels(const RECT& rc, QRect& area) const
{
    area = QRect();
    // The image is handed out for direct pixel writes only when painting would agree with them.
    // That means the DirectPixels kept state is on, the target is an unshared RGB32 image,
    // painting is possible, no path is being built, there is no scaling, and the clip holds at
    // most one rectangle.
    if (!kept_state::On(KeptState::DirectPixels) || !m_image || !CanPaint() || m_inPath
        || m_image->format() != QImage::Format_RGB32 || !m_image->isDetached() || ScaleX() != 1.0 || ScaleY() != 1.0
        || (m_s.clip && m_s.clip->rectCount() > 1))
        return nullptr;
    // area is rc shifted by the viewport origin, with inclusive corners, cut to the image and to
    // the clip's box. An empty rc leaves area empty but still returns the image.
    if (rc.right > rc.left && rc.bottom > rc.top) {
        area = QRect(QPoint(rc.left + m_s.vpOrg.x, rc.top + m_s.vpOrg.y),
                     QPoint(rc.right - 1 + m_s.vpOrg.x, rc.bottom - 1 + m_s.vpOrg.y))
                   .intersected(m_image->rect());
        if (m_s.clip)
            area = area.intersected(m_s.clip->boundingRect());
    }
    return m_image;
}

QImage CDC::GrabImage(const RECT& rc) const
{
    if (!m_image)
        return QImage();
    // Copies the device box of the logical rectangle out of the image target; without an image the
    // result is a null image.
    return m_image->copy(ToDeviceRect(rc.left, rc.top, rc.right, rc.bottom));
}
