// Fonts, text output and measuring, and the font aliases. Glyph shapes differ between
// fonts, so these tests check geometry and coverage, not exact glyph pixels.
#include "framework/core/KeptState.h"
#include "DcTestSupport.h"

#include <QtGui/QFontInfo>
#include <cstring>
#include <QtGui/QFontMetrics>
#include <QtGui/QRawFont>
#include <cmath>
#include <vector>

using namespace dctest;

namespace {

class DcText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

CFont MakeFont(int height, const char* face = "Arial", int weight = FW_NORMAL)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    SetLogFontFace(lf, face);
    CFont font;
    font.CreateFontIndirect(&lf);
    return font;
}

} // namespace

TEST(Gdi, MulDivRoundsHalfAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {12, 4, 3, 16},
        {10, 4, 3, 13},
        {11, 4, 3, 15},
        {80, 96, 720, 11},
        {120, 96, 720, 16},
        {-10, 4, 3, -13},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {7, 0, 3, 0},
        {5, 5, 0, -1},
        {2000000000, 3, 4, 1500000000},
        // a result no int holds is -1, never a wrapped value
        {2000000000, 4, 3, -1},
        {-2000000000, 4, 3, -1},
        {2147483647, 2147483647, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Gdi, LogFontRecord)
{
    LOGFONT lf;
    SetLogFontFace(lf, "A face name that is much longer than thirty-one bytes");
    EXPECT_EQ(std::strlen(lf.lfFaceName), 31u);
    EXPECT_EQ(lf.lfFaceName[31], 0);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Verdana"));
    LOGFONT got;
    EXPECT_EQ(font.GetLogFont(&got), 60);
    EXPECT_EQ(got.lfHeight, -16);
    EXPECT_STREQ(got.lfFaceName, "Verdana");
    ASSERT_TRUE(font.CreatePointFont(80, "Arial"));
    EXPECT_EQ(font.LogFont().lfHeight, -11);
}

TEST_F(DcText, FontHeightsFollowTheirSign)
{
    // Negative: the character (em) height in pixels; positive: the whole cell.
    for (int h : {10, 16, 24, 48}) {
        const QFont negative = QFontFromLogFont(MakeFont(-h).LogFont());
        EXPECT_EQ(negative.pixelSize(), h);
        const QFont positive = QFontFromLogFont(MakeFont(h).LogFont());
        EXPECT_NEAR(QFontMetrics(positive).height(), h, 1) << h;
        EXPECT_LT(positive.pixelSize(), h);
        const QFont zoomed = QFontFromLogFont(MakeFont(-h).LogFont(), 2.0);
        EXPECT_EQ(zoomed.pixelSize(), 2 * h);
    }
    LOGFONT lf = MakeFont(-20, "Times New Roman", FW_BOLD).LogFont();
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    const QFont q = QFontFromLogFont(lf);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.strikeOut());
}

TEST_F(DcText, LogFontFromQFontRoundTrips)
{
    LOGFONT lf = MakeFont(-17, "DejaVu Serif", 600).LogFont();
    lf.lfStrikeOut = 1;
    const LOGFONT back = LogFontFromQFont(QFontFromLogFont(lf));
    EXPECT_EQ(back.lfHeight, -17);
    EXPECT_EQ(back.lfWeight, 600);
    EXPECT_EQ(back.lfItalic, 0);
    EXPECT_EQ(back.lfStrikeOut, 1);
    EXPECT_STREQ(back.lfFaceName, "DejaVu Serif");

    // a point size becomes pixels at 96 dots per inch; a long face is cut, never mid-character
    QFont points(QString::fromUtf8("\xC3\xA9"
                                   "abcdefghijklmnopqrstuvwxyz\xC3\xA9\xC3\xA9\xC3\xA9"),
                 12);
    const LOGFONT fromPoints = LogFontFromQFont(points);
    EXPECT_EQ(fromPoints.lfHeight, -16);
    const QString face = QString::fromUtf8(fromPoints.lfFaceName);
    EXPECT_FALSE(face.contains(QChar::ReplacementCharacter));
    EXPECT_LE(std::strlen(fromPoints.lfFaceName), 31u);
    EXPECT_TRUE(points.family().startsWith(face));
}

TEST_F(DcText, WidthStretchesTheFont)
{
    CDC dc;
    CFont natural = MakeFont(-40);
    dc.SelectObject(&natural);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 40);
    const int plain = dc.GetTextExtent(CString("Stretch me")).cx;
    LOGFONT lf = natural.LogFont();
    lf.lfWidth = tm.tmAveCharWidth * 2;
    CFont wide;
    wide.CreateFontIndirect(&lf);
    dc.SelectObject(&wide);
    EXPECT_NEAR(dc.GetTextExtent(CString("Stretch me")).cx, plain * 2, plain / 10);
}

TEST_F(DcText, FacesResolveThroughTheAliases)
{
    ASSERT_TRUE(tessel::InstallFontSubstitutes());
    EXPECT_FALSE(tessel::FontSubstitutesFile().isEmpty());
    struct Case {
        const char* face;
        const char* expected;
    } cases[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Verdana", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},          {"Lucida Sans Unicode", "DejaVu Sans"},
        {"Comic Sans MS", "Comic Neue"},    {"Wingdings", "OpenSymbol"},
        {"Webdings", "OpenSymbol"},         {"Symbol", "OpenSymbol"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tessel::SubstituteFace(QString::fromLatin1(c.face)), QString::fromLatin1(c.expected));
        const QFont font = QFontFromLogFont(MakeFont(-20, c.face).LogFont());
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.expected)) << c.face;
    }
    EXPECT_EQ(tessel::SubstituteFace(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(qEnvironmentVariable("FONTCONFIG_FILE").isEmpty());
}

TEST_F(DcText, CharacterExtraWidensEveryCharacter)
{
    CDC dc;
    CFont font = MakeFont(-16);
    dc.SelectObject(&font);
    const CSize base = dc.GetTextExtent(CString("abcd"));
    for (int extra : {1, 3, 10}) {
        dc.SetTextCharacterExtra(extra);
        const CSize spaced = dc.GetTextExtent(CString("abcd"));
        EXPECT_EQ(spaced.cx, base.cx + 4 * extra) << extra;
        EXPECT_EQ(spaced.cy, base.cy);
    }
    EXPECT_EQ(dc.SetTextCharacterExtra(0), 10);
    const char16_t wide[] = u"abcd";
    EXPECT_EQ(dc.GetTextExtent(wide, -1), base);
}

TEST_F(DcText, TextOutAlignsOnItsCell)
{
    struct Case {
        UINT align;
        int x, y;
    } cases[] = {
        {TA_LEFT | TA_TOP, 20, 10},    {TA_CENTER | TA_TOP, 100, 10},   {TA_RIGHT | TA_TOP, 180, 10},
        {TA_LEFT | TA_BOTTOM, 20, 70}, {TA_LEFT | TA_BASELINE, 20, 50},
    };
    CFont font = MakeFont(-30);
    for (const Case& c : cases) {
        Canvas cv(200, 80);
        cv.dc.SelectObject(&font);
        cv.dc.SetBkMode(OPAQUE);
        cv.dc.SetBkColor(kBlue);
        cv.dc.SetTextColor(kRed);
        cv.dc.SetTextAlign(c.align);
        const CSize ext = cv.dc.GetTextExtent(CString("Hxg"));
        TEXTMETRIC tm;
        cv.dc.GetTextMetrics(&tm);
        cv.dc.TextOut(c.x, c.y, CString("Hxg"));
        // The opaque background covers exactly the text's cell.
        int left = c.x, top = c.y;
        if ((c.align & TA_CENTER) == TA_CENTER)
            left -= ext.cx / 2;
        else if (c.align & TA_RIGHT)
            left -= ext.cx;
        if ((c.align & TA_BASELINE) == TA_BASELINE)
            top -= tm.tmAscent;
        else if (c.align & TA_BOTTOM)
            top -= ext.cy;
        const CRect cell(left, top, left + ext.cx, top + ext.cy);
        EXPECT_EQ(cv.Ink(), cell) << c.align;
        EXPECT_GT(cv.Count(kRed) + cv.Count(kBlue), 0);
        EXPECT_GT(cv.Count(kBlue), cell.Width() * cell.Height() / 4);
    }
    // Transparent: only glyph pixels, inside the cell.
    Canvas cv(200, 80);
    cv.dc.SelectObject(&font);
    cv.dc.SetBkMode(TRANSPARENT);
    cv.dc.TextOut(20, 10, CString("Hxg"));
    const CRect ink = cv.Ink();
    const CSize ext = cv.dc.GetTextExtent(CString("Hxg"));
    EXPECT_GE(ink.left, 19);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 20 + ext.cx + 1);
    EXPECT_LE(ink.bottom, 10 + ext.cy);
    EXPECT_GT(ink.Height(), 20); // H and g span most of the cell
}

TEST_F(DcText, DrawTextMeasures)
{
    CDC dc;
    CFont font = MakeFont(-16);
    dc.SelectObject(&font);
    const int line = dc.GetTextExtent(CString("x")).cy;
    const int wordW = dc.GetTextExtent(CString("word")).cx;
    const int longW = dc.GetTextExtent(CString("Extraordinarily")).cx;
    const int twoW = dc.GetTextExtent(CString("word word")).cx;
    struct Case {
        const char* text;
        int width;
        UINT format;
        int lines;
        int right; // -1: not checked
    } cases[] = {
        {"word", 1000, DT_SINGLELINE, 1, wordW},
        {"word word word", twoW, DT_WORDBREAK, 2, twoW},
        {"word word word", twoW - 1, DT_WORDBREAK, 3, wordW},
        {"word word word", wordW, DT_WORDBREAK, 3, wordW},
        {"word word word", 1000, DT_WORDBREAK, 1, -1},
        {"Extraordinarily long", wordW, DT_WORDBREAK, 2, longW}, // a long word overflows
        {"word\r\nword\nword", 1000, 0, 3, wordW},
        {"word\r\n", 1000, 0, 1, wordW},
        {"word\r\n\r\nword", 1000, DT_WORDBREAK, 3, wordW},
        {"word\r\nword", 1000, DT_SINGLELINE, 1, dc.GetTextExtent(CString("wordword")).cx},
        {"", 1000, DT_WORDBREAK, 0, 0},
        {"&word", 1000, 0, 1, wordW},
        {"&&", 1000, 0, 1, dc.GetTextExtent(CString("&")).cx},
        {"&word", 1000, DT_NOPREFIX, 1, dc.GetTextExtent(CString("&word")).cx},
    };
    for (const Case& c : cases) {
        CRect rc(5, 7, 5 + c.width, 7);
        const int height = dc.DrawText(CString(c.text), &rc, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * line) << c.text;
        EXPECT_EQ(rc.top, 7);
        EXPECT_EQ(rc.bottom, 7 + c.lines * line) << c.text;
        EXPECT_EQ(rc.left, 5);
        if (c.right >= 0) {
            EXPECT_EQ(rc.Width(), c.right) << c.text;
        } else if (c.format & DT_WORDBREAK) {
            EXPECT_LE(rc.Width(), c.width) << c.text;
        }
    }
    // Tabs: expanded to stops of eight average characters.
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    CRect rc(0, 0, 1000, 0);
    dc.DrawText(CString("a\tb"), &rc, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(rc.Width(), 8 * tm.tmAveCharWidth + dc.GetTextExtent(CString("b")).cx);
    // Tab stops of their own size: the second byte of the format is no flag then, and
    // such texts (code) keep their '&' and are not clipped.
    {
        Canvas cv(300, 60);
        cv.dc.SelectObject(&font);
        cv.dc.SetBkMode(OPAQUE);
        cv.dc.SetBkColor(kBlue);
        CRect box(0, 0, 5, 5);
        cv.dc.DrawText(CString("a\tb"), &box, DT_EXPANDTABS | DT_TABSTOP | (4u << 8));
        EXPECT_EQ(box, CRect(0, 0, 5, 5)); // 4 << 8 is not DT_CALCRECT here
        EXPECT_EQ(cv.Ink(), CRect(0, 0, 4 * tm.tmAveCharWidth + dc.GetTextExtent(CString("b")).cx, line));
        Canvas code(300, 60);
        code.dc.SelectObject(&font);
        code.dc.SetBkMode(OPAQUE);
        code.dc.SetBkColor(kBlue);
        CRect small(0, 0, 5, 5);
        code.dc.DrawText(CString("a&b"), &small, 0x8D0);
        EXPECT_EQ(code.Ink(), CRect(0, 0, dc.GetTextExtent(CString("a&b")).cx, line));
    }
    // Wide text, NUL-terminated.
    CRect wrc(0, 0, 1000, 0);
    EXPECT_EQ(dc.DrawText(u"word", -1, &wrc, DT_CALCRECT | DT_SINGLELINE), line);
    EXPECT_EQ(wrc.Width(), wordW);
}

TEST_F(DcText, DrawTextPlacesAndClips)
{
    CFont font = MakeFont(-20);
    struct Case {
        UINT format;
        const char* what;
    } cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, "left top"},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centred"},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "right bottom"},
    };
    const CRect box(20, 10, 220, 90);
    for (const Case& c : cases) {
        Canvas cv(240, 100);
        cv.dc.SelectObject(&font);
        cv.dc.SetBkMode(OPAQUE);
        cv.dc.SetBkColor(kBlue);
        const CSize ext = cv.dc.GetTextExtent(CString("Label"));
        CRect rc = box;
        cv.dc.DrawText(CString("Label"), &rc, c.format);
        EXPECT_EQ(rc, box); // drawing leaves the rectangle alone
        CRect expected(box.left, box.top, box.left + ext.cx, box.top + ext.cy);
        if (c.format & DT_CENTER)
            expected.OffsetRect((box.Width() - ext.cx) / 2, (box.Height() - ext.cy) / 2);
        if (c.format & DT_RIGHT)
            expected.OffsetRect(box.Width() - ext.cx, box.Height() - ext.cy);
        EXPECT_EQ(cv.Ink(), expected) << c.what;
    }
    // Without DT_NOCLIP nothing is drawn outside the rectangle; with it, the text runs on.
    for (bool noClip : {false, true}) {
        Canvas cv(240, 100);
        cv.dc.SelectObject(&font);
        cv.dc.SetBkMode(TRANSPARENT);
        CRect rc(10, 10, 40, 60);
        cv.dc.DrawText(CString("Overflowing"), &rc, DT_SINGLELINE | (noClip ? DT_NOCLIP : 0));
        if (noClip) {
            EXPECT_GT(cv.Ink().right, 60);
        } else {
            EXPECT_LE(cv.Ink().right, 40);
        }
        EXPECT_GT(cv.Ink().Width(), 20);
    }
    // Word break draws each line under the previous one.
    Canvas cv(240, 200);
    cv.dc.SelectObject(&font);
    cv.dc.SetBkMode(OPAQUE);
    cv.dc.SetBkColor(kBlue);
    const int line = cv.dc.GetTextExtent(CString("x")).cy;
    const int wordW = cv.dc.GetTextExtent(CString("word")).cx;
    CRect rc(0, 0, wordW + 5, 200);
    EXPECT_EQ(cv.dc.DrawText(CString("word word word"), &rc, DT_WORDBREAK), 3 * line);
    EXPECT_EQ(cv.Ink(), CRect(0, 0, wordW, 3 * line));
    // The end ellipsis keeps the line inside its rectangle.
    Canvas ell(240, 40);
    ell.dc.SelectObject(&font);
    ell.dc.SetBkMode(OPAQUE);
    ell.dc.SetBkColor(kBlue);
    CRect er(0, 0, 60, 30);
    ell.dc.DrawText(CString("A very long caption"), &er, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(ell.Ink().right, 60);
    EXPECT_GT(ell.Ink().right, 30);
}

TEST_F(DcText, ZoomedTextKeepsLogicalGeometry)
{
    CFont font = MakeFont(-16);
    Canvas cv(400, 200);
    cv.dc.SetMapMode(MM_ANISOTROPIC);
    cv.dc.SetViewportExt(2, 2);
    cv.dc.SelectObject(&font);
    cv.dc.SetBkMode(OPAQUE);
    cv.dc.SetBkColor(kBlue);
    const CSize ext = cv.dc.GetTextExtent(CString("Zoom"));
    cv.dc.TextOut(10, 10, CString("Zoom"));
    const CRect ink = cv.Ink();
    EXPECT_EQ(ink.TopLeft(), CPoint(20, 20));
    EXPECT_NEAR(ink.Width(), 2 * ext.cx, 2);
    EXPECT_NEAR(ink.Height(), 2 * ext.cy, 2);
}

namespace {

// A measure or a paint of one text, with the settings that decide its lines.
struct LayoutCase {
    const char* text;
    const char* face;
    int height, width, charExtra;
    UINT format;
};

const LayoutCase kLayoutCases[] = {
    {"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.", "Arial", -13, 200,
     0, DT_WORDBREAK | DT_NOPREFIX},
    {"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.", "Arial", -13, 120,
     0, DT_WORDBREAK | DT_NOPREFIX},
    {"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.", "Arial", -16, 200,
     0, DT_WORDBREAK | DT_NOPREFIX},
    {"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.", "Arial", -13, 200,
     2, DT_WORDBREAK | DT_NOPREFIX},
    {"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.", "Times New Roman",
     -13, 200, 0, DT_WORDBREAK | DT_NOPREFIX},
    {"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.", "Arial", -13, 200,
     0, DT_WORDBREAK},
    {"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.", "Arial", -13, 200,
     0, DT_SINGLELINE | DT_END_ELLIPSIS},
    {"First line\r\nsecond line that is somewhat longer\r\n\r\nfourth", "Verdana", -12, 90, 0,
     DT_WORDBREAK | DT_NOPREFIX},
    {"col\tumn\tand\ttabs", "Courier New", -13, 300, 0, DT_EXPANDTABS | DT_NOPREFIX},
    {"col\tumn\tand\ttabs", "Courier New", -13, 300, 0, DT_NOPREFIX},
};

struct LayoutResult {
    CRect measured;
    int height = 0;
    QImage painted;
    bool operator==(const LayoutResult&) const = default;
};

LayoutResult LayOut(const LayoutCase& c)
{
    LayoutResult r;
    CFont font = MakeFont(c.height, c.face);
    {
        CDC dc;
        dc.SelectObject(&font);
        dc.SetTextCharacterExtra(c.charExtra);
        r.measured = CRect(0, 0, c.width, 0);
        r.height = dc.DrawText(CString(c.text), &r.measured, c.format | DT_CALCRECT);
    }
    Canvas cv(c.width + 20, 200);
    cv.dc.SelectObject(&font);
    cv.dc.SetTextCharacterExtra(c.charExtra);
    cv.dc.SetBkMode(TRANSPARENT);
    CRect box(10, 10, 10 + c.width, 190);
    cv.dc.DrawText(CString(c.text), &box, c.format | DT_CENTER);
    r.painted = cv.Image().copy();
    return r;
}

} // namespace

TEST_F(DcText, KeptLinesEqualFreshLayout)
{
    // Reference: every text laid out anew.
    kept_state::Set(KeptState::TextLayouts, false);
    std::vector<LayoutResult> fresh;
    for (const LayoutCase& c : kLayoutCases)
        fresh.push_back(LayOut(c));
    kept_state::Set(KeptState::TextLayouts, true);
    // Twice through, forwards then backwards, so that every case meets the kept lines of
    // the others (same text in another font, width, spacing or flags) before its own.
    const int n = int(std::size(kLayoutCases));
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < n; ++k) {
            const int i = round == 0 ? k : n - 1 - k;
            SCOPED_TRACE(testing::Message() << "case " << i << " round " << round);
            const LayoutResult kept = LayOut(kLayoutCases[i]);
            EXPECT_EQ(kept.measured, fresh[size_t(i)].measured);
            EXPECT_EQ(kept.height, fresh[size_t(i)].height);
            EXPECT_TRUE(kept.painted == fresh[size_t(i)].painted);
        }
    // The cases differ from each other where their settings do: the key holds them all.
    EXPECT_NE(fresh[0].measured, fresh[1].measured);
    EXPECT_NE(fresh[0].measured, fresh[2].measured);
    EXPECT_NE(fresh[0].measured, fresh[3].measured);
    EXPECT_NE(fresh[0].height, fresh[6].height);
    EXPECT_NE(fresh[8].measured, fresh[9].measured);
}

namespace {

// The width of a text from the font file's own advances (unhinted, at the font's pixel
// size): what the browser adds up.
double FileAdvanceWidth(const QFont& font, const QString& text)
{
    QFont unhinted(font);
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(unhinted);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    double width = 0;
    for (const QPointF& a :
         raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics | QRawFont::SeparateAdvances))
        width += a.x();
    return width;
}

const char* const kFooter =
    "Copyright 2026 My Company. All rights reserved. Contact us at info@example.com for details.";
const char* const kHeader = "Welcome to our new website, we hope you like it";

} // namespace

TEST_F(DcText, TextWidthsAreTheFontFilesAdvances)
{
    // Hinted advances are rounded glyph by glyph: at 11 to 14 pixels a line comes out
    // 1 to 3% wider or narrower than in the browser, which adds up the file's advances.
    struct Case {
        const char* face;
        int height;
        const char* text;
    } cases[] = {
        {"Arial", -11, kFooter},           {"Arial", -14, kHeader},   {"Arial", -13, kFooter},
        {"Verdana", -11, kFooter},         {"Verdana", -16, kHeader}, {"Times New Roman", -13, kFooter},
        {"Times New Roman", -24, kHeader}, {"Tahoma", -12, kFooter},  {"Courier New", -13, kHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.height);
        CDC dc;
        CFont font = MakeFont(c.height, c.face);
        dc.SelectObject(&font);
        const QString text = QString::fromUtf8(c.text);
        const double reference = FileAdvanceWidth(dc.DeviceFont(), text);
        ASSERT_GT(reference, 100.0);
        EXPECT_NEAR(QFontMetricsF(dc.DeviceFont()).horizontalAdvance(text), reference, 1.0);
        EXPECT_NEAR(dc.GetTextExtent(text).cx, reference, 1.0);
        CRect r(0, 0, 10000, 0);
        dc.DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        EXPECT_NEAR(r.Width(), reference, 1.0);
    }
}

TEST_F(DcText, ParagraphBreaksWhereTheAdvancesSay)
{
    // Greedy breaking at blanks from the file's advances, as the browser breaks a
    // paragraph: the number of lines at each width must agree.
    const QString paragraph = QStringLiteral(
        "Tessel makes web pages from the items you place on them: paragraphs, pictures, links and forms. "
        "Each page is written as plain HTML with a stylesheet, so any browser shows it the same way, "
        "and the canvas shows the page as the browser will, line break by line break.");
    const QStringList words = paragraph.split(u' ');
    for (const char* face : {"Arial", "Verdana", "Times New Roman"})
        for (int height : {-11, -13, -16})
            for (int width : {150, 233, 310, 477}) {
                SCOPED_TRACE(testing::Message() << face << " " << height << " at " << width);
                CDC dc;
                CFont font = MakeFont(height, face);
                dc.SelectObject(&font);
                const QFont qfont = dc.DeviceFont();
                int expected = 1;
                QString line;
                for (const QString& word : words) {
                    const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                    if (!line.isEmpty() && std::lround(FileAdvanceWidth(qfont, candidate)) > width) {
                        ++expected;
                        line = word;
                    } else {
                        line = candidate;
                    }
                }
                CRect r(0, 0, width, 0);
                const int h = dc.DrawText(paragraph, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                const int lineHeight = QFontMetrics(qfont).height();
                ASSERT_GT(lineHeight, 0);
                EXPECT_EQ(h / lineHeight, expected);
                EXPECT_LE(r.Width(), width);
            }
}

TEST_F(DcText, DrawTextLinesAreTheLinesItPaints)
{
    const QString text = QStringLiteral(
        "The quick brown fox jumps over the lazy dog and keeps running past the gate\r\nSecond paragraph");
    CDC dc;
    CFont font = MakeFont(-15);
    dc.SelectObject(&font);
    const int lineHeight = dc.GetTextExtent(QStringLiteral("Xg")).cy;
    struct Case {
        int width;
        UINT format;
        int minLines, maxLines;
    } cases[] = {
        {10000, DT_WORDBREAK | DT_NOPREFIX, 2, 2}, // the paragraph break only
        {160, DT_WORDBREAK | DT_NOPREFIX, 4, 9},
        {60, DT_WORDBREAK | DT_NOPREFIX, 8, 20},
        {60, DT_SINGLELINE | DT_NOPREFIX, 1, 1}, // no wrapping, breaks dropped
        {60, DT_NOPREFIX, 2, 2},                 // breaks kept, no wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " format " << c.format);
        const std::vector<QString> lines = dc.DrawTextLines(text, c.width, c.format);
        EXPECT_GE(int(lines.size()), c.minLines);
        EXPECT_LE(int(lines.size()), c.maxLines);
        // as many lines as DrawText measures, each within the width unless it is one word
        CRect r(0, 0, c.width, 0);
        EXPECT_EQ(dc.DrawText(text, &r, c.format | DT_CALCRECT), int(lines.size()) * lineHeight);
        QStringList words;
        for (const QString& line : lines) {
            if ((c.format & DT_WORDBREAK) && line.trimmed().contains(u' ')) {
                EXPECT_LE(dc.GetTextExtent(line.trimmed()).cx, c.width) << line.toStdString();
            }
            words << line.split(u' ', Qt::SkipEmptyParts);
        }
        // no word is lost or cut (a single line drops the break, joining its neighbours)
        const QString joined =
            QString(text).replace(QStringLiteral("\r\n"), (c.format & DT_SINGLELINE) ? QString() : QStringLiteral(" "));
        EXPECT_EQ(words.join(u' '), joined);
    }
}

namespace {

// A font of the same face at a size the browser and Qt both set in whole pixels, kerned
// and unhinted: its advances and metrics scaled to another size are what the browser
// lays out at that size.
QFont ReferenceFont(const char* face, int pixels)
{
    CFont font = MakeFont(-pixels, face);
    QFont q = QFontFromLogFont(font.LogFont());
    q.setKerning(true);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

} // namespace

TEST_F(DcText, PageTextIsSetAtItsCssSizeAndKerned)
{
    // Sizes given in points are fractional pixel sizes in the browser (8 pt is 10.67 px,
    // not the record's 11), and the browser kerns: a page text's lines are as long as
    // there, a whole-pixel unkerned font is up to 3% longer.
    constexpr int kReferencePixels = 48;
    const QString kerned = QStringLiteral("AVATAR WAVES: Toyota, LYNX & Tivoli. We Value Your Trust");
    for (const char* face : {"Arial", "Verdana", "Times New Roman"})
        for (int points : {8, 10, 11, 14})
            for (const QString& text : {QString::fromUtf8(kFooter), kerned}) {
                SCOPED_TRACE(testing::Message() << face << " " << points << " pt: " << text.toStdString());
                const double exact = points * 4.0 / 3.0;
                const QFont reference = ReferenceFont(face, kReferencePixels);
                const double expected = QFontMetricsF(reference).horizontalAdvance(text) * exact / kReferencePixels;
                CFont record = MakeFont(-MulDiv(points, 4, 3), face);
                CFont page;
                ASSERT_TRUE(page.CreatePageTextFont(&record.LogFont(), exact));
                CDC dc;
                dc.SelectObject(&page);
                CRect r(0, 0, 10000, 0);
                const int height = dc.DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
                std::vector<double> widths;
                ASSERT_EQ(dc.DrawTextLines(text, 10000, DT_NOPREFIX | DT_SINGLELINE, &widths).size(), 1u);
                ASSERT_EQ(widths.size(), 1u);
                EXPECT_NEAR(widths[0], expected, expected * 0.002);
                // the box holds the unrounded width whole
                EXPECT_EQ(r.Width(), int(std::ceil(widths[0] - 1e-3)));
                // the browser's "normal" line: ascent, descent and gap at the exact size, each rounded
                const QFontMetricsF m(reference);
                const double k = exact / kReferencePixels;
                EXPECT_EQ(height,
                          std::lround(m.ascent() * k) + std::lround(m.descent() * k) + std::lround(m.leading() * k));
                // the record's own font, whole pixels and unkerned, is laid out apart (the kept
                // lines of one are not the other's) and is wider
                dc.SelectObject(&record);
                CRect plain(0, 0, 10000, 0);
                dc.DrawText(text, &plain, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
                if (text == kerned && MulDiv(points, 4, 3) > exact) { // the record's size rounded up
                    EXPECT_GT(plain.Width(), r.Width() + 2);
                }
                EXPECT_NE(plain.Width(), r.Width());
            }
}

TEST_F(DcText, PageTextBreaksWhereItsAdvancesSay)
{
    // A page text breaks its lines by its unrounded advances: a width a pixel narrower
    // than a line moves its last word down, the line's own width keeps it.
    const QString text = QStringLiteral("Read the tutorial to learn how every item was made and published");
    CFont record = MakeFont(-11, "Arial");
    CFont page;
    ASSERT_TRUE(page.CreatePageTextFont(&record.LogFont(), 32.0 / 3.0));
    CDC dc;
    dc.SelectObject(&page);
    std::vector<double> widths;
    dc.DrawTextLines(text, 10000, DT_NOPREFIX | DT_WORDBREAK, &widths);
    ASSERT_EQ(widths.size(), 1u);
    const int fits = int(std::ceil(widths[0]));
    EXPECT_EQ(dc.DrawTextLines(text, fits, DT_NOPREFIX | DT_WORDBREAK).size(), 1u);
    const std::vector<QString> two = dc.DrawTextLines(text, int(std::floor(widths[0])) - 1, DT_NOPREFIX | DT_WORDBREAK);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], QStringLiteral("published"));
}

// Page text is drawn at its exact size: an underline or strike-out runs under the whole line
// (from its first glyph to the end of its last advance), at a fractional size too, and a
// plain line has none.
TEST_F(DcText, PageTextDecorationsSpanTheLine)
{
    struct Case {
        double pixels;
        BYTE underline, strikeOut;
    } const cases[] = {{13.0 + 1.0 / 3.0, 1, 0}, {16.0, 1, 0}, {10.0 + 2.0 / 3.0, 0, 1}, {16.0, 0, 0}};
    const QString text = QStringLiteral("Placing Items: insert, move, resize and align items on the page.");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " px, underline " << int(c.underline) << ", strike-out "
                                        << int(c.strikeOut));
        LOGFONT lf;
        SetLogFontFace(lf, "DejaVu Sans");
        lf.lfHeight = -int(std::lround(c.pixels));
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strikeOut;
        CFont font;
        font.CreatePageTextFont(&lf, c.pixels);
        Canvas cv(700, 40);
        cv.dc.SelectObject(&font);
        cv.dc.SetBkMode(TRANSPARENT);
        cv.dc.SetTextColor(kBlack);
        std::vector<double> widths;
        ASSERT_EQ(cv.dc.DrawTextLines(text, 10000, DT_SINGLELINE | DT_NOPREFIX, &widths).size(), 1u);
        CRect rc(10, 5, 690, 40);
        cv.dc.DrawText(text, &rc, DT_SINGLELINE | DT_NOPREFIX);
        // the longest row of black pixels: a decoration, or a glyph's bar
        int longest = 0;
        for (int y = 0; y < 40; ++y) {
            int run = 0;
            for (int x = 0; x < 700; ++x) {
                run = cv.At(x, y) == kBlack ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        if (c.underline || c.strikeOut)
            EXPECT_GE(longest, int(widths[0]) - 2) << "of a line " << widths[0] << " wide";
        else
            EXPECT_LT(longest, 20) << "no decoration";
    }
}
