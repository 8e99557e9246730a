#include "model/TextRuns.h"
#include "framework/core/PerThread.h"
#include "framework/core/Colors.h"
#include "framework/core/Gdi.h"
#include "framework/core/KeptState.h"
#include "model/Folder.h"
#include "model/HtmlWriting.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/TextStyle.h"
#include "model/items/ParagraphItem.h"

#include <QtCore/QCache>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QGlyphRun>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------- run block

int GetTextRunCount(const CDataBlock& block)
{
    return int(std::min<std::size_t>(block.Size() / kTextRunBytes, std::size_t(0x7FFFFFFF)));
}

CTextRun GetTextRun(const CDataBlock& block, int index)
{
    CTextRun run;
    if (index < 0 || index >= GetTextRunCount(block)) {
        // A record the block does not hold: no formatting, the item's colour.
        run.color = kRunColorInherit;
        return run;
    }
    std::uint32_t words[7];
    std::memcpy(words, block.Data() + std::size_t(index) * kTextRunBytes, sizeof words);
    run.color = words[0];
    run.bold = std::int32_t(words[1]);
    run.italic = std::int32_t(words[2]);
    run.decoration = std::int32_t(words[3]);
    run.monospace = std::int32_t(words[4]);
    run.link = std::int32_t(words[5]);
    run.size = std::int32_t(words[6]);
    return run;
}

void SetTextRun(CDataBlock& block, int index, const CTextRun& run)
{
    if (index < 0 || index >= GetTextRunCount(block))
        return;
    const std::uint32_t words[7] = {run.color,
                                    std::uint32_t(run.bold),
                                    std::uint32_t(run.italic),
                                    std::uint32_t(run.decoration),
                                    std::uint32_t(run.monospace),
                                    std::uint32_t(run.link),
                                    std::uint32_t(run.size)};
    std::memcpy(block.Data() + std::size_t(index) * kTextRunBytes, words, sizeof words);
}

void AllocateTextRuns(CDataBlock& block, int count)
{
    block.Free();
    if (count <= 0)
        return;
    if (block.Allocate(std::size_t(count) * kTextRunBytes))
        std::memset(block.Data(), 0, block.Size());
}

namespace {

constexpr int kStepTwips[8] = {0, 150, 180, 240, 270, 360, 480, 640};
constexpr int kStepPoints[8] = {0, 8, 9, 12, 13, 18, 24, 36};

} // namespace

int RunSizeTwips(int step) { return step >= 1 && step <= 7 ? kStepTwips[step] : 0; }

int RunSizePoints(int step) { return step >= 1 && step <= 7 ? kStepPoints[step] : 0; }

int RunSizeStepOfTwips(int twips)
{
    for (int step = 1; step <= 6; ++step)
        if (twips <= kStepTwips[step])
            return step;
    return 7;
}

// ---------------------------------------------------------------- HTML

namespace {

// The tags of a run, outermost first. Tags nest strictly: a change at one level closes
// that level and every level inside it, then reopens what the new record needs.
enum RunTag { TAG_LINK, TAG_TT, TAG_FONT, TAG_S, TAG_U, TAG_B, TAG_I, TAG_COUNT };

const char* const kCloseTags[TAG_COUNT] = {"</a>", "</tt>", "</font>", "</s>", "</u>", "</b>", "</i>"};

std::uint32_t NormalColor(std::uint32_t c) { return !tessel::ColorIsUnset(c) ? c : kRunColorInherit; }

bool StyleDiffers(const CTextRun& a, const CTextRun& b)
{
    return a.italic != b.italic || a.bold != b.bold || a.decoration != b.decoration
        || NormalColor(a.color) != NormalColor(b.color) || a.monospace != b.monospace || a.size != b.size;
}

class RunTagStack {
public:
    explicit RunTagStack(CPageOutput& out) : m_out(out) {}

    bool IsOpen(RunTag tag) const { return std::find(m_open.begin(), m_open.end(), tag) != m_open.end(); }
    void Open(RunTag tag, const CString& text)
    {
        m_out.Append(text);
        m_open.push_back(tag);
    }
    // Closes every tag down to the first one at level `from` or deeper.
    void CloseFrom(RunTag from)
    {
        while (!m_open.empty() && m_open.back() >= from) {
            m_out.Append(kCloseTags[m_open.back()]);
            m_open.pop_back();
        }
    }
    void CloseAll()
    {
        while (!m_open.empty()) {
            m_out.Append(kCloseTags[m_open.back()]);
            m_open.pop_back();
        }
    }

private:
    CPageOutput& m_out;
    std::vector<RunTag> m_open;
};

} // namespace

namespace {

// True when a run of the item's text carries a link that is written.
bool HasRunLinks(const CItem& item)
{
    const auto* paragraph = dynamic_cast<const CParagraphItem*>(&item);
    if (!paragraph)
        return false;
    const int count = GetTextRunCount(item.m_blob);
    for (int i = 0; i < count; ++i) {
        const int id = GetTextRun(item.m_blob, i).link & 0xFFFF;
        if (id != 0 && paragraph->FindRunLink(id))
            return true;
    }
    return false;
}

} // namespace

CString OpenItemLink(const CItem& item, CPageOutput& out)
{
    const CString relative = GetRelativePath(out.m_pPageFolder, item.m_link.m_pTargetFolder);
    // A link that is not written gives the page no picture pop-up to carry.
    const bool ownLinks = item.m_link.m_nKind != kLinkNone && HasRunLinks(item);
    CString attributes;
    if (ownLinks)
        item.m_link.BuildHref(attributes, relative);
    else
        item.m_link.BuildHref(attributes, relative, out);
    if (attributes.IsEmpty())
        return CString();
    const bool address = attributes.Find(" href=") >= 0;
    if (address && !ownLinks) {
        out.Append("<a" + attributes + ">");
        return "</a>";
    }
    if (address && item.m_link.m_nKind == kLinkPicture)
        out.m_warnings.push_back("The picture link of the paragraph \"" + item.GetHtmlId()
                                 + "\" is not written: its text holds links of its own.");
    CItemLink titleOnly;
    titleOnly.m_wstrTitle.Copy(item.m_link.m_wstrTitle);
    CString title;
    titleOnly.BuildHref(title, nullptr);
    if (title.IsEmpty())
        return CString();
    out.Append("<span" + title + ">");
    return "</span>";
}

void WriteRichText(CItem& item, CPageOutput& out)
{
    const CRawTextScope raw(out, item.m_bRawText);
    const CDataBlock& block = item.m_blob;
    if (GetTextRunCount(block) == 0) {
        out.AppendText(item.m_strText);
        return;
    }
    auto* paragraph = dynamic_cast<CParagraphItem*>(&item);
    const char16_t* text = item.m_strText.GetBuffer();
    const int length = item.m_strText.GetLength();

    RunTagStack tags(out);
    CTextRun previous;
    int index = 0;
    char16_t prevUnit = 0;
    for (int i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        const CTextRun run = GetTextRun(block, index);
        // The second half of a surrogate pair follows its first half directly.
        const bool lowHalf = unit >= 0xDC00 && unit <= 0xDFFF && prevUnit >= 0xD800 && prevUnit <= 0xDBFF;
        if (!lowHalf) {
            const bool styleChanged = StyleDiffers(run, previous);
            const bool linkChanged = (run.link & 0xFFFF) != (previous.link & 0xFFFF);
            if (linkChanged)
                tags.CloseFrom(TAG_LINK);
            else if (styleChanged)
                tags.CloseFrom(TAG_TT);
            if (linkChanged && (run.link & 0xFFFF) != 0 && paragraph) {
                if (const CItemLink* link = paragraph->FindRunLink(run.link & 0xFFFF)) {
                    CString attributes;
                    link->BuildHref(attributes, GetRelativePath(out.m_pPageFolder, link->m_pTargetFolder), out);
                    tags.Open(TAG_LINK, "<a" + attributes + ">");
                }
            }
            if (run.monospace && !tags.IsOpen(TAG_TT))
                tags.Open(TAG_TT, "<tt>");
            if (!tags.IsOpen(TAG_FONT)) {
                CString size, colour;
                if (run.size != 0)
                    size.Format("size=\"%d\"", run.size);
                if (!tessel::ColorIsUnset(run.color))
                    colour = "color=\"" + ColorToHtml(run.color) + "\"";
                if (!size.IsEmpty() || !colour.IsEmpty())
                    tags.Open(TAG_FONT,
                              "<font " + size + (!size.IsEmpty() && !colour.IsEmpty() ? " " : "") + colour + ">");
            }
            if (run.decoration == 2 && !tags.IsOpen(TAG_S))
                tags.Open(TAG_S, "<s>");
            if (run.decoration == 1 && !tags.IsOpen(TAG_U))
                tags.Open(TAG_U, "<u>");
            if (run.bold && !tags.IsOpen(TAG_B))
                tags.Open(TAG_B, "<b>");
            if (run.italic && !tags.IsOpen(TAG_I))
                tags.Open(TAG_I, "<i>");
            previous = run;
        }
        EscapeHtmlChar(out, unit);
        prevUnit = unit;
        if (unit != u'\n')
            ++index;
    }
    tags.CloseAll();
}

// ---------------------------------------------------------------- editing bridge

namespace {

static_assert(kLinkProperty == QTextFormat::UserProperty + 1);

int HeightTwips(const LOGFONT& lf)
{
    const int pixels = lf.lfHeight == 0 ? 13 : std::abs(int(lf.lfHeight));
    return pixels * 15;
}

int TwipsToPixels(int twips) { return std::max(1, int(std::lround(twips / 15.0))); }

CString FaceOf(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? CString() : CString::FromQString(families.front());
}

// Text sizes come from points (pages write them in pt) and the layout font holds the
// rounded pixel height: 8 pt is 11 pixels there and 10.67 in the browser, a line 3%
// wider than the browser's. The size the browser uses for a height in whole pixels.
double BrowserPixels(int pixels)
{
    const int points = MulDiv(pixels, 3, 4);
    if (points < 1 || MulDiv(points, 4, 3) != pixels)
        return pixels;
    return points * 4.0 / 3.0;
}

QTextCharFormat ToQt(const CRichCharFormat& cf)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{cf.face.ToQString()});
    const int pixels = TwipsToPixels(cf.heightTwips);
    f.setProperty(QTextFormat::FontPixelSize, pixels);
    // Qt sizes fonts in whole pixels: the glyphs are stretched across by a whole
    // percentage, and the spacing takes the advances the rest of the way (as
    // PageTextQFont does for the other page texts).
    const double ratio = BrowserPixels(pixels) / pixels;
    const int stretch = int(std::lround(100.0 * ratio));
    if (stretch != 100)
        f.setFontStretch(stretch);
    if (const double rest = 100.0 * ratio * 100.0 / stretch; std::abs(rest - 100.0) > 1e-6) {
        f.setFontLetterSpacingType(QFont::PercentageSpacing);
        f.setFontLetterSpacing(rest);
    }
    f.setFontKerning(true); // as the browser
    // Fractional advances, as the canvas's other text and the browser (see QFontFromLogFont).
    f.setFontHintingPreference(QFont::PreferVerticalHinting);
    f.setForeground(tessel::ColorRefToQColor(cf.color));
    f.setFontWeight(cf.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(cf.italic != 0);
    f.setFontUnderline(cf.underline != 0);
    f.setFontStrikeOut(cf.strikeout != 0);
    f.setProperty(kLinkProperty, 0);
    return f;
}

// The document text of the item: every CR LF, lone CR or lone LF a paragraph break.
// Records are consumed by every unit but a line feed, so positions and records match.
struct DocText {
    QString text;
    std::vector<int> record; // record index of each document position
};

DocText MakeDocText(const CWString& source)
{
    DocText d;
    const char16_t* p = source.GetBuffer();
    const int n = source.GetLength();
    int index = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\n') {
            if (i > 0 && p[i - 1] == u'\r')
                continue;
            d.text += QChar(u'\n');
            d.record.push_back(index);
            continue;
        }
        d.text += c == u'\r' ? QChar(u'\n') : QChar(c);
        d.record.push_back(index++);
    }
    return d;
}

Qt::Alignment AlignmentOf(int textAlign)
{
    switch (textAlign) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

void ApplyBlockFormat(QTextDocument* doc, Qt::Alignment alignment, double lineHeight)
{
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(alignment);
    bf.setTopMargin(0);
    bf.setBottomMargin(0);
    if (lineHeight > 0)
        bf.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
    c.mergeBlockFormat(bf);
}

// Format of every document position; a paragraph break carries the format the next
// block starts with.
std::vector<QTextCharFormat> PositionFormats(const QTextDocument* doc)
{
    std::vector<QTextCharFormat> formats(size_t(std::max(0, doc->characterCount())));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            for (int k = 0; k < frag.length(); ++k) {
                const size_t pos = size_t(frag.position() + k);
                if (pos < formats.size())
                    formats[pos] = frag.charFormat();
            }
        }
        const QTextBlock next = b.next();
        const size_t sep = size_t(b.position() + b.length() - 1);
        if (next.isValid() && sep < formats.size())
            formats[sep] = next.charFormat();
    }
    return formats;
}

} // namespace

QTextCharFormat RichCharFormatToText(const CRichCharFormat& cf) { return ToQt(cf); }

void SetRichEditFont(CParagraphItem& item, QTextDocument* doc)
{
    CRichCharFormat cf;
    cf.face =
        CString(item.m_lfText->lfFaceName, int(strnlen(item.m_lfText->lfFaceName, sizeof item.m_lfText->lfFaceName)));
    cf.heightTwips = HeightTwips(item.m_lfText);
    cf.color = item.m_crLayoutText & 0xFFFFFF;
    cf.bold = item.m_lfText->lfWeight == FW_BOLD;
    cf.italic = item.m_lfText->lfItalic != 0;
    cf.underline = item.m_lfText->lfUnderline != 0;
    cf.strikeout = item.m_lfText->lfStrikeOut != 0;
    if (!(cf == item.m_charFormat))
        item.OnResized();
    item.m_charFormat = cf;
    if (!doc)
        return;
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    c.setCharFormat(ToQt(cf));
    ApplyBlockFormat(doc, AlignmentOf(item.m_nTextAlign), 0);
}

void LoadRichEdit(CParagraphItem& item, QTextDocument* doc, bool linkStyle)
{
    const COLORREF text = item.m_crLayoutText;
    item.m_crEditorBack = RGB(255 - GetRValue(text), 255 - GetGValue(text), 255 - GetBValue(text));
    if (!doc)
        return;

    const DocText dt = MakeDocText(item.m_strText);
    doc->setPlainText(dt.text);
    const CRichCharFormat& base = item.m_charFormat;

    int lineHeight = item.m_nLineHeight > 0 ? item.m_nLineHeight : 0;
    if (lineHeight <= 0 && item.m_pBaseStyle && item.m_pBaseStyle->m_nLineHeight > 0)
        lineHeight = item.m_pBaseStyle->m_nLineHeight;
    const double lineTwips = lineHeight > 0 ? (10.0 * lineHeight + 100.0) * base.heightTwips / 100.0 : 0.0;
    ApplyBlockFormat(doc, AlignmentOf(item.m_nTextAlign), lineTwips / 15.0);

    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.setCharFormat(ToQt(base));
    const int count = GetTextRunCount(item.m_blob);
    if (count == 0)
        return;

    struct RunFormat {
        CRichCharFormat cf;
        bool hasBack = false;
        COLORREF back = 0;
    };
    auto formatOf = [&](const CTextRun& run) {
        RunFormat rf;
        CRichCharFormat& cf = rf.cf;
        cf = base;
        TextLook look = ItemTextLook(item);
        if (run.monospace)
            cf.face = "Courier New";
        if (run.size >= 1 && run.size <= 7)
            cf.heightTwips = RunSizeTwips(run.size);
        const bool styledLink = (run.link & 0xFFFF) != 0 && linkStyle && item.m_pLinkStyle;
        if (styledLink) {
            const CLinkStyle& ls = *item.m_pLinkStyle;
            if (!tessel::ColorIsUnset(ls.m_crColor))
                cf.color = ls.m_crColor & 0xFFFFFF;
            if (!tessel::ColorIsUnset(ls.m_crBack)) {
                rf.hasBack = true;
                rf.back = ls.m_crBack & 0xFFFFFF;
            }
            look = ls.Look();
        }
        if (!tessel::ColorIsUnset(run.color))
            cf.color = run.color & 0xFFFFFF;
        // A record's 0 leaves the starting value: the item's, or the link style's.
        if (run.bold == 1)
            look.weight = FontWeight::Bold;
        if (run.italic == 1)
            look.style = FontStyle::Italic;
        if (run.decoration > 0)
            look.decoration = LinkStyleDecoration(run.decoration);
        else if (!styledLink)
            look.decoration = TextDecoration::None;
        cf.bold = look.weight == FontWeight::Bold;
        cf.italic = look.style == FontStyle::Italic;
        cf.underline = look.decoration == TextDecoration::Underline;
        cf.strikeout = look.decoration == TextDecoration::LineThrough;
        return rf;
    };

    // Neighbours with equal records take their format in one step.
    for (size_t pos = 0; pos < dt.record.size();) {
        const CTextRun run = GetTextRun(item.m_blob, dt.record[pos]);
        size_t end = pos + 1;
        while (end < dt.record.size() && GetTextRun(item.m_blob, dt.record[end]) == run)
            ++end;
        const RunFormat rf = formatOf(run);
        QTextCharFormat f = ToQt(rf.cf);
        f.setProperty(kLinkProperty, run.link & 0xFFFF);
        if (rf.hasBack)
            f.setBackground(tessel::ColorRefToQColor(rf.back));
        QTextCursor c(doc);
        c.setPosition(int(pos));
        c.setPosition(int(end), QTextCursor::KeepAnchor);
        c.setCharFormat(f);
        pos = end;
    }

    // The editor background contrasts with the mean colour of the text.
    long long sum[3] = {};
    for (int i = 0; i < count; ++i) {
        const COLORREF colour = formatOf(GetTextRun(item.m_blob, i)).cf.color;
        sum[0] += GetRValue(colour);
        sum[1] += GetGValue(colour);
        sum[2] += GetBValue(colour);
    }
    const int length = item.m_strText.GetLength();
    if (length > 0) {
        const double r = double(sum[0] / length), g = double(sum[1] / length), b = double(sum[2] / length);
        const int brightness = std::min(255, int(std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b)));
        const int v = 254 - (6 * brightness) / 7;
        item.m_crEditorBack = RGB(v, v, v);
    }
}

void ReadRichEdit(CParagraphItem& item, const QTextDocument* doc)
{
    if (!doc)
        return;
    QString plain = doc->toPlainText();
    // One position per unit, the paragraph breaks included.
    plain.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    const std::vector<QTextCharFormat> formats = PositionFormats(doc);
    int positions = std::min<int>(int(plain.size()), kMaxRichTextUnits);

    std::u16string text;
    text.reserve(size_t(positions) + 16);
    for (int i = 0; i < positions; ++i) {
        const char16_t c = plain.at(i).unicode();
        if (c == u'\n')
            text += u"\r\n";
        else
            text += c;
    }
    if (int(text.size()) > kMaxRichTextUnits) {
        // The cut never leaves half a line break.
        text.resize(size_t(kMaxRichTextUnits));
        if (!text.empty() && text.back() == u'\r')
            text.pop_back();
    }
    item.m_strText.SetText(text.c_str());
    const int length = int(text.size());
    AllocateTextRuns(item.m_blob, length);

    const CRichCharFormat& stored = item.m_charFormat;
    const TextLook own = ItemTextLook(item);
    std::vector<CTextRun> runs;
    int pos = 0;
    for (int u = 0; u < length; ++u) {
        if (text[size_t(u)] == u'\n')
            continue;
        const QTextCharFormat f = size_t(pos) < formats.size() ? formats[size_t(pos)] : QTextCharFormat();
        ++pos;
        CTextRun run;
        const int link = f.intProperty(kLinkProperty);
        run.link = link > 0 && link <= 0xFFFF ? link : 0;
        const COLORREF colour =
            f.foreground().style() == Qt::NoBrush ? stored.color : tessel::QColorToColorRef(f.foreground().color());
        run.color = colour != stored.color ? colour : kRunColorInherit;
        const int px = f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize)
                                                                 : TwipsToPixels(stored.heightTwips);
        const int twips = px * 15;
        run.size = twips == stored.heightTwips ? 0 : RunSizeStepOfTwips(twips);
        // what the item's own look already gives is not the run's
        run.bold = f.fontWeight() >= QFont::Bold && own.weight != FontWeight::Bold ? 1 : 0;
        run.italic = f.fontItalic() && own.style != FontStyle::Italic ? 1 : 0;
        if (f.fontUnderline() && own.decoration != TextDecoration::Underline)
            run.decoration = 1;
        else if (f.fontStrikeOut() && own.decoration != TextDecoration::LineThrough)
            run.decoration = 2;
        run.monospace = FaceOf(f).Left(7) == "Courier" ? 1 : 0;
        runs.push_back(run);
    }
    for (size_t i = 0; i < runs.size(); ++i)
        SetTextRun(item.m_blob, int(i), runs[i]);

    if (!runs.empty()) {
        const std::uint32_t first = runs.front().color;
        if (first != kRunColorInherit
            && std::all_of(runs.begin(), runs.end(), [first](const CTextRun& r) { return r.color == first; })) {
            item.m_crText = first;
            for (size_t i = 0; i < runs.size(); ++i) {
                runs[i].color = kRunColorInherit;
                SetTextRun(item.m_blob, int(i), runs[i]);
            }
        }
        const int step = runs.front().size;
        if (step >= 1 && step <= 7
            && std::all_of(runs.begin(), runs.end(), [step](const CTextRun& r) { return r.size == step; })) {
            item.m_nFontSize = RunSizePoints(step);
            for (size_t i = 0; i < runs.size(); ++i) {
                runs[i].size = 0;
                SetTextRun(item.m_blob, int(i), runs[i]);
            }
        }
    }
    item.OnResized();
}

// ---------------------------------------------------------------- layout

bool CanLayOutText() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

namespace {

// The item's text laid out at width in a document, and the heights that layout gives:
// where the text ends (the box) and where its picture ends (the descenders of the last
// line included).
struct RichLayout {
    int textBottom = 0, height = 0;
};

// The text is laid out this many times larger: a size in points is a whole number of
// pixels there (8 pt is 32 pixels, 10.67 at the page's scale), so its advances are the
// browser's unrounded ones and lines break where the browser breaks them. Qt sets fonts
// in whole pixels only.
constexpr int kLayoutScale = 3;

// The size the page's CSS gives a font that the document holds in whole pixels: the
// item's own size where the pixels are its, else the size in points they round from.
double ExactPixels(const CParagraphItem& item, int pixels)
{
    if (item.m_dTextPixels > 0 && std::lround(item.m_dTextPixels) == pixels)
        return item.m_dTextPixels;
    return BrowserPixels(pixels);
}

// A font's ascent, descent and line gap at the page's scale, each rounded to a pixel, as
// the browser takes them, for a font set kLayoutScale times larger. They are read from the
// font far larger still: the font engine fits them to whole pixels at the size it is
// given, which at the layout's size can move them by a third of a pixel.
struct BrowserFontHeights {
    double ascent, descent, gap;
};

BrowserFontHeights BrowserHeightsOf(QFont font)
{
    constexpr int kLarger = 16;
    const int pixels = font.pixelSize();
    if (pixels > 0)
        font.setPixelSize(pixels * kLarger);
    const QFontMetricsF m(font);
    const double k = 1.0 / (kLayoutScale * (pixels > 0 ? kLarger : 1));
    return {double(std::lround(m.ascent() * k)), double(std::lround(m.descent() * k)),
            double(std::lround(m.leading() * k))};
}

// The browser's "normal" line height of a font set kLayoutScale times larger: its rounded
// ascent, descent and line gap (the text layout's own lines round their sum up, which
// adds up over a long paragraph); in layout units.
double BrowserLineHeight(const QFont& font)
{
    const BrowserFontHeights h = BrowserHeightsOf(font);
    return kLayoutScale * (h.ascent + h.descent + h.gap);
}

// Every block without a set line height gets the browser's: that of its largest font.
void ApplyBrowserLineHeights(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().lineHeightType() != QTextBlockFormat::SingleHeight)
            continue;
        double height = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            height = std::max(height, BrowserLineHeight(it.fragment().charFormat().font()));
        if (height == 0) // an empty line: the height of its break
            height = BrowserLineHeight(block.charFormat().font());
        QTextBlockFormat format;
        format.setLineHeight(height, QTextBlockFormat::FixedHeight);
        QTextCursor(block).mergeBlockFormat(format);
    }
}

// A character format of the loaded document (whole pixels, stretched to the page's size)
// as it is set kLayoutScale times larger, at the page's exact size and unstretched.
QTextCharFormat ScaledFormat(const CParagraphItem& item, QTextCharFormat f)
{
    // a format without a size (an empty text's line) is in the item's
    const int pixels = f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize)
                                                                 : TwipsToPixels(item.m_charFormat.heightTwips);
    const double exact = ExactPixels(item, pixels);
    f.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::lround(exact * kLayoutScale))));
    f.clearProperty(QTextFormat::FontStretch);
    f.clearProperty(QTextFormat::FontLetterSpacing);
    f.clearProperty(QTextFormat::FontLetterSpacingType);
    return f;
}

// Sets the loaded document kLayoutScale times larger: its fonts and set line heights
// (a set height is a share of the item's font size, which the page gives exactly).
void ScaleDocument(const CParagraphItem& item, QTextDocument& doc)
{
    const int basePixels = TwipsToPixels(item.m_charFormat.heightTwips);
    const double lineScale = kLayoutScale * ExactPixels(item, basePixels) / basePixels;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat bf = block.blockFormat();
        if (bf.lineHeightType() == QTextBlockFormat::FixedHeight)
            bf.setLineHeight(bf.lineHeight() * lineScale, QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(bf);
        cursor.setBlockCharFormat(ScaledFormat(item, block.charFormat()));
        // the fragments first, then their new formats: a format set can merge fragments
        std::vector<std::pair<QTextFragment, QTextCharFormat>> fragments;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fragments.emplace_back(it.fragment(), ScaledFormat(item, it.fragment().charFormat()));
        for (const auto& [fragment, format] : fragments) {
            QTextCursor c(&doc);
            c.setPosition(fragment.position());
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(format);
        }
    }
}

// Between two ASCII characters the browser breaks a line after a hyphen or a question
// mark and before an opening bracket, never after a slash or a bar, where the text layout
// would ("Insert/Heading"): a word joiner after those keeps the word whole. It takes no
// room and RichTextLines leaves it out.
constexpr char16_t kWordJoiner = 0x2060;

void JoinWordsAsTheBrowser(QTextDocument& doc)
{
    const QString text = doc.toPlainText();
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        const char16_t c = text.at(i).unicode(), next = text.at(i + 1).unicode();
        if ((c == u'/' || c == u'|') && next > 0x20 && next < 0x7F) {
            QTextCursor cursor(&doc);
            cursor.setPosition(int(i + 1));
            cursor.insertText(QString(QChar(kWordJoiner)));
        }
    }
}

// The text layout keeps its places in 26.6 fixed point: past about 33 million units it
// overflows and loops for minutes. Every line is at most one character, so set line heights
// bounded by the budget over the characters keep the whole text inside it. Only a text far
// taller than any box can be (CDib::kMaxSide) ever meets the bound.
void BoundLineHeights(QTextDocument& doc)
{
    constexpr double kBudget = 16'000'000;
    const double most = kBudget / std::max(1, doc.characterCount() + doc.blockCount());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        if (bf.lineHeightType() == QTextBlockFormat::FixedHeight && bf.lineHeight() > most) {
            bf.setLineHeight(most, QTextBlockFormat::FixedHeight);
            QTextCursor(block).setBlockFormat(bf);
        }
    }
}

// The layout's heights in page pixels: ceiled, though not for the error of the division.
int PagePixels(double layoutUnits) { return int(std::ceil(layoutUnits / kLayoutScale - 1e-3)); }

RichLayout LayOutRichText(CParagraphItem& item, int width, QTextDocument& doc)
{
    doc.setDocumentMargin(0);
    doc.setTextWidth(double(width) * kLayoutScale);
    SetRichEditFont(item, &doc);
    LoadRichEdit(item, &doc, true);
    ScaleDocument(item, doc);
    JoinWordsAsTheBrowser(doc);
    ApplyBrowserLineHeights(doc);
    BoundLineHeights(doc);

    // A line break at the very end opens no empty line in the browser (a last <br>
    // ends its line only), so the empty block after it takes no room here either: the
    // text ends where that block starts (the bottom of the block before it leaves out
    // the part of a set line height below its last line).
    double textHeight = doc.documentLayout()->documentSize().height();
    const QTextBlock last = doc.lastBlock();
    if (last.isValid() && last.text().isEmpty() && last.previous().isValid())
        textHeight = doc.documentLayout()->blockBoundingRect(last).top();
    RichLayout r;
    r.textBottom = std::clamp(PagePixels(textHeight), 1, CDib::kMaxSide - 1);
    // The picture keeps the descenders of the last line even where the box ends.
    r.height = std::clamp(PagePixels(doc.documentLayout()->documentSize().height()), r.textBottom, CDib::kMaxSide - 1);
    return r;
}

// Draws the document's glyphs, laid out kLayoutScale times larger, at the page's size:
// each outlined at its exact size at its unrounded place, as the browser draws them (a
// scaled painter would fill the large outlines instead), moved down by shift layout units.
void DrawGlyphsAtPageSize(QPainter& painter, const QTextDocument& doc, double shift)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = layout->position() + QPointF(0, shift);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            painter.setPen(fragment.charFormat().foreground().color());
            for (const QGlyphRun& run : fragment.glyphRuns())
                DrawGlyphRunAtSize(painter, run, 1.0 / kLayoutScale,
                                   [&](QPointF at) { return (at + origin) / kLayoutScale; });
        }
    }
}

// Draws the laid-out document into the item's text bitmap, width x height.
void PaintRichText(CParagraphItem& item, QTextDocument& doc, int width, int height)
{
    // Drawn with its coverage onto a transparent image: the edge pixels of the glyphs keep
    // their partial alpha and blend with whatever fill the item is painted over.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // The browser puts a line's baseline half its extra room (the line height less the
        // rounded ascent and descent), rounded down to a pixel, below its top, then the
        // rounded ascent; the text layout puts the extra room above. The first line's
        // baseline is moved there, the others follow at their set heights.
        double shift = 0;
        const QTextBlock block = doc.begin();
        const QTextLayout* layout = block.layout();
        if (block.blockFormat().lineHeightType() == QTextBlockFormat::FixedHeight && layout
            && layout->lineCount() > 0) {
            const QTextBlock::iterator first = block.begin();
            const BrowserFontHeights h =
                BrowserHeightsOf(first.atEnd() ? block.charFormat().font() : first.fragment().charFormat().font());
            const double extra = block.blockFormat().lineHeight() / kLayoutScale - h.ascent - h.descent;
            const double browser = std::floor(extra / 2 + 1e-6) + h.ascent;
            const QTextLine line = layout->lineAt(0);
            const double drawn = layout->position().y() + line.y() + line.ascent();
            shift = browser * kLayoutScale - drawn;
        }
        DrawGlyphsAtPageSize(painter, doc, shift);
    }
    // The bitmap holds straight colours with their transparency.
    image.convertTo(QImage::Format_ARGB32);

    CDib& dib = item.m_dib2;
    dib.Create(width, height);
    if (!dib.IsValid())
        return;
    dib.SetOpaqueFlag(0);
    dib.BeginPixels();
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            dib.SetPixel(x, y, tessel::QRgbToPixel(line[x]));
    }
    dib.EndPixels();
}

// What a layout leaves in the item besides its size: the editor background that
// contrasts with the text (it is saved with the item).
struct KeptRichLayout {
    int textBottom = 0;
    COLORREF editorBack = 0;
};

// Everything the layout reads from the item (after SetRichEditFont): the width, the
// item-wide format, alignment, line heights, the item's and the link style's character
// settings, the page's exact font size, the text and its run records.
QByteArray RichLayoutKey(const CParagraphItem& item, int width)
{
    QByteArray key;
    auto add = [&key](const void* data, std::size_t size) {
        key.append(static_cast<const char*>(data), qsizetype(size));
    };
    auto addInt = [&add](std::int64_t v) { add(&v, sizeof v); };
    const CRichCharFormat& cf = item.m_charFormat;
    for (std::int64_t v :
         {std::int64_t(width), std::int64_t(cf.heightTwips), std::int64_t(cf.color), std::int64_t(cf.bold),
          std::int64_t(cf.italic), std::int64_t(cf.underline), std::int64_t(cf.strikeout),
          std::int64_t(item.m_nTextAlign), std::int64_t(item.m_nLineHeight),
          std::int64_t(item.m_pBaseStyle ? item.m_pBaseStyle->m_nLineHeight : 0), std::int64_t(item.m_nBold),
          std::int64_t(item.m_nItalic), std::int64_t(item.m_nDecoration)})
        addInt(v);
    add(&item.m_dTextPixels, sizeof item.m_dTextPixels);
    if (const CLinkStyle* ls = item.m_pLinkStyle) {
        for (std::int64_t v : {std::int64_t(ls->m_crColor), std::int64_t(ls->m_crBack), std::int64_t(ls->m_nBold),
                               std::int64_t(ls->m_nItalic), std::int64_t(ls->m_nDecoration)})
            addInt(v);
    } else {
        addInt(-1);
    }
    addInt(cf.face.GetLength());
    add(cf.face.GetString(), std::size_t(cf.face.GetLength()));
    addInt(item.m_strText.GetLength());
    add(item.m_strText.GetBuffer(), std::size_t(item.m_strText.GetLength()) * sizeof(char16_t));
    addInt(std::int64_t(item.m_blob.Size()));
    if (item.m_blob.Size() > 0)
        add(item.m_blob.Data(), item.m_blob.Size());
    return key;
}

} // namespace

void MeasureRichTextSize(CParagraphItem& item, int width)
{
    item.m_dib2.Free();
    item.m_nTextWidth = 0;
    item.m_nTextHeight = 0;
    // Fonts need the GUI application; without one (command-line tools) nothing is laid out.
    if (width < 1 || !CanLayOutText())
        return;
    width = std::min(width, CDib::kMaxSide - 1);
    // Opening a project lays out every paragraph, and sites repeat their paragraphs (the
    // same text in the same style at the same width): a layout is kept by what decides
    // it, up to a bound on the bytes of the keys.
    constexpr qsizetype kMaxKeptBytes = qsizetype(8) << 20;
    QCache<QByteArray, KeptRichLayout>& kept =
        tessel::PerThread([] { return new QCache<QByteArray, KeptRichLayout>(kMaxKeptBytes); });
    QByteArray key;
    const bool keep = kept_state::On(KeptState::RichLayouts);
    if (keep) {
        SetRichEditFont(item, nullptr); // the item-wide format the key reads
        key = RichLayoutKey(item, width);
        if (const KeptRichLayout* hit = kept.object(key)) {
            item.m_crEditorBack = hit->editorBack;
            item.m_nTextWidth = width;
            item.m_nTextHeight = hit->textBottom;
            return;
        }
    }
    QTextDocument doc;
    const RichLayout layout = LayOutRichText(item, width, doc);
    item.m_nTextWidth = width;
    item.m_nTextHeight = layout.textBottom;
    if (keep && key.size() < kMaxKeptBytes) {
        const qsizetype cost = key.size() + qsizetype(sizeof(KeptRichLayout));
        kept.insert(key, new KeptRichLayout{layout.textBottom, item.m_crEditorBack}, cost);
    }
}

void MeasureRichText(CParagraphItem& item, int width)
{
    MeasureRichTextSize(item, width);
    EnsureRichTextBitmap(item);
}

void EnsureRichTextBitmap(CParagraphItem& item)
{
    if (item.m_dib2.IsValid() || item.m_nTextWidth < 1 || !CanLayOutText())
        return;
    QTextDocument doc;
    const RichLayout layout = LayOutRichText(item, item.m_nTextWidth, doc);
    PaintRichText(item, doc, item.m_nTextWidth, layout.height);
}

std::vector<QString> RichTextLines(CParagraphItem& item, std::vector<double>* widths)
{
    std::vector<QString> lines;
    if (item.m_nTextWidth < 1 || !CanLayOutText())
        return lines;
    QTextDocument doc;
    LayOutRichText(item, item.m_nTextWidth, doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.push_back(block.text().mid(line.textStart(), line.textLength()).remove(QChar(kWordJoiner)));
            if (widths)
                widths->push_back(line.naturalTextWidth() / kLayoutScale);
        }
    }
    return lines;
}
