#include "framework/core/KeptState.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/DcTestSupport.h"
#include "model/TextRuns.h"
#include "TextRunTestSupport.h"
#include "support/Artifacts.h"
#include "model/TextStyle.h"
#include "model/items/MarqueeItem.h"
#include "model/items/ParagraphItem.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

#include "support/Sanitizers.h"
#if defined(TESSEL_ADDRESS_SANITIZER)
// fontconfig (behind the text the items lay out and paint) keeps blocks for the life of
// the process that the leak checker cannot reach; they are the library's. One definition
// serves the whole model test program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

using runtest::MakeRun;
using runtest::SetRuns;

std::vector<CTextRun> Runs(const CItem& item)
{
    std::vector<CTextRun> runs;
    for (int i = 0; i < GetTextRunCount(item.m_blob); ++i)
        runs.push_back(GetTextRun(item.m_blob, i));
    return runs;
}

// The format of the character at a document position.
QTextCharFormat FormatAt(QTextDocument& doc, int pos)
{
    QTextCursor c(&doc);
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

class RichEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        dctest::EnsureGuiApplication();
        item.m_strFontFace = "Arial";
        item.RecalcLayout();
    }
    CParagraphItem item;
};

TEST_F(RichEdit, LoadThenReadGivesTheSameRuns)
{
    item.m_strText.SetText(u"ab\r\ncd\r\n\r\nef");
    const std::uint32_t inherit = kRunColorInherit;
    // One record per unit; the line feeds take none, so the last three stay zero.
    const std::vector<CTextRun> runs = {MakeRun(0x0000FF, 1, 0, 0, 0, 0, 0),
                                        MakeRun(inherit, 0, 1, 1, 0, 2, 0),
                                        MakeRun(inherit, 0, 0, 2, 1, 0, 0),
                                        MakeRun(0x00FF00, 0, 0, 0, 0, 7, 7),
                                        MakeRun(inherit, 1, 1, 0, 0, 0, 1),
                                        MakeRun(inherit, 0, 0, 0, 0, 0, 3),
                                        MakeRun(inherit, 0, 0, 1, 0, 0, 0),
                                        MakeRun(0x123456, 1, 0, 0, 1, 0, 4),
                                        MakeRun(inherit, 0, 0, 0, 0, 0, 0),
                                        CTextRun(),
                                        CTextRun(),
                                        CTextRun()};
    SetRuns(item, runs);
    QTextDocument doc;
    SetRichEditFont(item, &doc);
    LoadRichEdit(item, &doc, false);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab\ncd\n\nef"));

    item.m_strText.SetText(u"");
    item.m_blob.Free();
    ReadRichEdit(item, &doc);
    EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("ab\r\ncd\r\n\r\nef"));
    const std::vector<CTextRun> back = Runs(item);
    ASSERT_EQ(back.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i], runs[i]);
    }
}

TEST_F(RichEdit, DecorationShownAsTheRecordSays)
{
    struct Case {
        int itemDecoration;
        int record;
        bool underline, strikeout;
    } cases[] = {
        {0, 1, true, false}, {0, 2, false, true}, {3, 0, false, false}, {1, 0, false, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.itemDecoration << "/" << c.record);
        item.m_nDecoration = c.itemDecoration;
        item.RecalcLayout();
        item.m_strText.SetText(u"x");
        SetRuns(item, {MakeRun(kRunColorInherit, 0, 0, c.record, 0, 0, 0)});
        QTextDocument doc;
        SetRichEditFont(item, &doc);
        LoadRichEdit(item, &doc, false);
        const QTextCharFormat f = FormatAt(doc, 0);
        EXPECT_EQ(f.fontUnderline(), c.underline);
        EXPECT_EQ(f.fontStrikeOut(), c.strikeout);
    }
}

TEST_F(RichEdit, LinksTakeTheLinkStyleWhenAsked)
{
    CLinkStyle style;
    style.m_crColor = 0x00FF00;
    style.m_crBack = 0x0000FF;
    style.m_nBold = 1;
    item.m_pLinkStyle = &style;
    item.m_strText.SetText(u"ab");
    SetRuns(item, {MakeRun(kRunColorInherit, 0, 0, 0, 0, 4, 0), MakeRun(kRunColorInherit, 0, 0, 0, 0, 0, 0)});
    QTextDocument doc;
    SetRichEditFont(item, &doc);
    LoadRichEdit(item, &doc, true);
    EXPECT_EQ(FormatAt(doc, 0).foreground().color(), QColor(0, 255, 0));
    EXPECT_EQ(FormatAt(doc, 0).background().color(), QColor(255, 0, 0));
    EXPECT_GE(FormatAt(doc, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(doc, 1).foreground().color(), QColor(0, 0, 0));
    EXPECT_LT(FormatAt(doc, 1).fontWeight(), QFont::Bold);

    QTextDocument plain;
    SetRichEditFont(item, &plain);
    LoadRichEdit(item, &plain, false);
    EXPECT_EQ(FormatAt(plain, 0).foreground().color(), QColor(0, 0, 0));
}

TEST_F(RichEdit, UniformColourAndSizeMoveToTheItem)
{
    item.m_strText.SetText(u"abc");
    SetRuns(item, std::vector<CTextRun>(3, MakeRun(0x3366CC, 0, 0, 0, 0, 0, 7)));
    QTextDocument doc;
    SetRichEditFont(item, &doc);
    LoadRichEdit(item, &doc, false);
    ReadRichEdit(item, &doc);
    EXPECT_EQ(item.m_crText, 0x3366CCu);
    EXPECT_EQ(item.m_nFontSize, 36);
    for (const CTextRun& r : Runs(item)) {
        EXPECT_EQ(r.color, kRunColorInherit);
        EXPECT_EQ(r.size, 0);
    }
}

TEST_F(RichEdit, MixedColoursStayInTheRuns)
{
    item.m_strText.SetText(u"ab");
    SetRuns(item, {MakeRun(0x3366CC, 0, 0, 0, 0, 0, 2), MakeRun(0x0000FF, 0, 0, 0, 0, 0, 3)});
    QTextDocument doc;
    SetRichEditFont(item, &doc);
    LoadRichEdit(item, &doc, false);
    ReadRichEdit(item, &doc);
    EXPECT_EQ(item.m_crText, 0xFFFFFFFFu);
    EXPECT_EQ(item.m_nFontSize, 0);
    EXPECT_EQ(GetTextRun(item.m_blob, 0).color, 0x3366CCu);
    EXPECT_EQ(GetTextRun(item.m_blob, 1).size, 3);
}

TEST_F(RichEdit, EditorBackgroundContrastsWithTheText)
{
    struct Case {
        std::vector<CTextRun> runs;
        COLORREF back;
    } cases[] = {
        // Without runs: the complement of the layout colour (black text here).
        {{}, RGB(255, 255, 255)},
        // Red text: brightness sqrt(0.241) * 255 = 125, 254 - 6 * 125 / 7 = 147.
        {std::vector<CTextRun>(2, MakeRun(0x0000FF, 0, 0, 0, 0, 0, 0)), RGB(147, 147, 147)},
        // Half the text red, half black: the mean red is 127, brightness 62, 254 - 53.
        {{MakeRun(0x0000FF, 0, 0, 0, 0, 0, 0), MakeRun(0x000000, 0, 0, 0, 0, 0, 0)}, RGB(201, 201, 201)},
        // Black text: brightness 0.
        {std::vector<CTextRun>(2, MakeRun(0x000000, 0, 0, 0, 0, 0, 0)), RGB(254, 254, 254)},
    };
    for (const Case& c : cases) {
        item.m_strText.SetText(u"ab");
        SetRuns(item, c.runs);
        QTextDocument doc;
        SetRichEditFont(item, &doc);
        LoadRichEdit(item, &doc, false);
        EXPECT_EQ(item.m_crEditorBack, c.back);
    }
}

TEST_F(RichEdit, ReadingCutsVeryLongTexts)
{
    QTextDocument doc;
    doc.setPlainText(QString(70000, QChar(u'x')));
    ReadRichEdit(item, &doc);
    EXPECT_EQ(item.m_strText.GetLength(), kMaxRichTextUnits);
    EXPECT_EQ(GetTextRunCount(item.m_blob), kMaxRichTextUnits);
}

// ---------------------------------------------------------------- measuring

struct MeasureCase {
    const char* name;
    const char16_t* text;
    int width;
    int minHeight, maxHeight; // the fonts here are not the original machine's
};

TEST_F(RichEdit, MeasuredHeightFollowsTheLines)
{
    // Arial at 13 pixels: one line is about 15 pixels high.
    const MeasureCase cases[] = {
        {"one line", u"Hello world", 300, 13, 19},
        {"two lines", u"Hello\r\nworld", 300, 27, 38},
        {"wrapped at a narrow width", u"one two three four five six seven eight", 60, 50, 130},
        {"empty text keeps one line", u"", 100, 13, 19},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        item.m_strText.SetText(c.text);
        MeasureRichText(item, c.width);
        EXPECT_EQ(item.m_dib2.GetWidth(), c.width);
        EXPECT_EQ(item.m_nTextWidth, c.width);
        EXPECT_EQ(item.m_dib2.GetHeight(), item.m_nTextHeight);
        EXPECT_GE(item.m_nTextHeight, c.minHeight);
        EXPECT_LE(item.m_nTextHeight, c.maxHeight);
    }
}

TEST_F(RichEdit, ALineIsAsHighAsItsLargestFontWhereverItStands)
{
    // One line of two sizes: the browser makes it as high as the larger font, whether the
    // larger comes first, last or in the middle of the line.
    const std::u16string text = u"Big and small";
    auto height = [&](const std::vector<int>& steps) {
        item.m_strText.SetText(text.c_str());
        std::vector<CTextRun> runs;
        for (int step : steps)
            runs.push_back(MakeRun(kRunColorInherit, 0, 0, 0, 0, 0, step));
        SetRuns(item, runs);
        MeasureRichText(item, 600);
        return item.m_nTextHeight;
    };
    auto sizes = [&](int first, int middle, int last) {
        std::vector<int> steps(text.size(), middle);
        for (int i = 0; i < 3; ++i)
            steps[size_t(i)] = first;
        for (size_t i = text.size() - 5; i < text.size(); ++i)
            steps[i] = last;
        return steps;
    };
    const int large = height(std::vector<int>(text.size(), 7));
    const int small = height(std::vector<int>(text.size(), 1));
    ASSERT_GT(large, 2 * small) << "the two sizes are too alike to tell apart";
    struct Case {
        const char* name;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"larger first", sizes(7, 1, 1)},
        {"larger last", sizes(1, 1, 7)},
        {"larger in the middle", sizes(1, 7, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(height(c.steps), large) << c.name << " (one small line is " << small << ")";
}

TEST_F(RichEdit, TextBitmapIsInkOnTransparency)
{
    item.m_strText.SetText(u"MMMM");
    SetRuns(item, std::vector<CTextRun>(4, MakeRun(0x0000FF, 1, 0, 0, 0, 0, 0)));
    MeasureRichText(item, 120);
    CDib& dib = item.m_dib2;
    ASSERT_TRUE(dib.IsValid());
    dib.BeginPixels();
    int ink = 0, clear = 0, red = 0, edge = 0;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) {
            const std::uint32_t p = dib.GetPixel(x, y);
            if ((p >> 24) == 0xFF) {
                ++clear;
                continue;
            }
            ++ink;
            red += (p >> 24) == 0 && (p & 0xFFFFFF) == 0xFF0000;
            if ((p >> 24) != 0) {
                // An antialiased edge: the text's own colour, partly transparent.
                ++edge;
                EXPECT_GE((p >> 16) & 0xFF, 0xF0u) << std::hex << p;
                EXPECT_LE(p & 0xFFFF, 0x0F0Fu) << std::hex << p;
            }
        }
    dib.EndPixels();
    EXPECT_GT(ink, 40);
    EXPECT_GT(red, 10);
    EXPECT_GT(edge, 0);
    EXPECT_GT(clear, ink);
    // Everything right of the text is background.
    dib.BeginPixels();
    EXPECT_EQ(dib.GetPixel(119, 0) >> 24, 0xFFu);
    dib.EndPixels();
    EXPECT_EQ(dib.GetOpaqueFlag(), 0);
}

TEST_F(RichEdit, TextOverAFillHasNoHalo)
{
    // Every pixel of text painted over a fill lies between the text colour and the fill,
    // channel by channel: an edge that blended with some other colour shows as a light
    // or dark rim around the glyphs.
    struct Case {
        const char* name;
        COLORREF text, fill;
    } cases[] = {
        {"black on dark grey", 0x000000, 0x404040},   {"white on dark grey", 0xFFFFFF, 0x404040},
        {"white on light grey", 0xFFFFFF, 0xC0C0C0},  {"black on blue", 0x000000, 0xA05020},
        {"yellow on dark green", 0x00FFFF, 0x104010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item.m_crText = c.text;
        item.m_strText.SetText(u"Wavy grey footer text, 2026");
        item.RecalcLayout();
        MeasureRichText(item, 220);
        ASSERT_TRUE(item.m_dib2.IsValid());
        const QColor fill = tessel::ColorRefToQColor(c.fill), text = tessel::ColorRefToQColor(c.text);
        QImage canvas(220, item.m_dib2.GetHeight(), QImage::Format_RGB32);
        canvas.fill(fill);
        {
            CDC dc(&canvas);
            item.m_dib2.DrawTransparent(&dc, 0, 0);
        }
        int outside = 0, inked = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const QColor p = canvas.pixelColor(x, y);
                inked += p != fill;
                const int got[3] = {p.red(), p.green(), p.blue()};
                const int a[3] = {text.red(), text.green(), text.blue()};
                const int b[3] = {fill.red(), fill.green(), fill.blue()};
                for (int k = 0; k < 3; ++k)
                    outside += got[k] < std::min(a[k], b[k]) - 2 || got[k] > std::max(a[k], b[k]) + 2;
            }
        EXPECT_GT(inked, 100);
        EXPECT_EQ(outside, 0);
        // Enlarged, for a person to look at the edges.
        canvas.scaled(canvas.size() * 4)
            .save(testsupport::ArtifactPath(QStringLiteral("text-over-fill/%1.png").arg(int(&c - cases))));
    }
}

TEST_F(RichEdit, TextPictureWaitsForThePaintAndMatchesTheLayout)
{
    // Laying out (as opening a project does for every page) measures only; the first
    // paint draws the picture, the same pixels and size as drawing it at once.
    item.m_nWidth = 180;
    item.m_nHeightMode = 1;
    item.m_strText.SetText(u"A paragraph long enough to wrap onto a few lines of the box\r\nand a second one.");
    SetRuns(item, std::vector<CTextRun>(10, MakeRun(0x2020C0, 1, 0, 1)));
    item.RecalcLayout();
    EXPECT_FALSE(item.m_dib2.IsValid());
    const int measuredWidth = item.m_nTextWidth, measuredHeight = item.m_nTextHeight, boxHeight = item.m_nHeight;
    ASSERT_EQ(measuredWidth, 180);
    EXPECT_GE(measuredHeight, 3 * 13);

    auto paint = [&] {
        QImage canvas(200, boxHeight + 10, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        CDC dc(&canvas);
        item.Draw(&dc);
        return canvas;
    };
    const QImage lazy = paint();
    ASSERT_TRUE(item.m_dib2.IsValid());
    EXPECT_EQ(item.m_dib2.GetWidth(), measuredWidth);
    EXPECT_EQ(item.m_nTextHeight, measuredHeight);

    MeasureRichText(item, measuredWidth);
    EXPECT_EQ(item.m_nTextHeight, measuredHeight);
    const QImage eager = paint();
    EXPECT_TRUE(lazy == eager);
    int ink = 0;
    for (int y = 0; y < lazy.height(); ++y)
        for (int x = 0; x < lazy.width(); ++x)
            ink += (lazy.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    EXPECT_GT(ink, 200);
}

TEST_F(RichEdit, KeptLayoutsEqualFreshOnes)
{
    // Paragraphs that differ in one thing each from the first: a kept layout must never
    // stand in for another's (each is measured after all the others were kept).
    const char16_t* text =
        u"Some words of text on this page, & a few more of them to make a paragraph of ordinary length.";
    CLinkStyle boldLinks;
    boldLinks.m_nBold = 1;
    boldLinks.m_crColor = 0x0000FF;
    std::vector<std::unique_ptr<CParagraphItem>> items;
    auto add = [&](auto change) {
        auto p = std::make_unique<CParagraphItem>();
        p->m_strFontFace = "Arial";
        p->m_strText.SetText(text);
        p->m_nWidth = 160;
        change(*p);
        p->CItem::RecalcLayout();
        items.push_back(std::move(p));
    };
    add([](CParagraphItem&) {});
    add([](CParagraphItem& p) { p.m_nWidth = 120; });
    add([](CParagraphItem& p) { p.m_nFontSize = 14; });
    add([](CParagraphItem& p) { p.m_strFontFace = "Verdana"; });
    add([](CParagraphItem& p) { p.m_nBold = 1; });
    add([](CParagraphItem& p) { p.m_nLineHeight = 10; });
    add([](CParagraphItem& p) { p.m_nTextAlign = 3; });
    add([](CParagraphItem& p) {
        p.m_strText.SetText(
            u"Some words of text on this page, & a few more of them to make a paragraph of ordinary length!");
    });
    add([](CParagraphItem& p) { SetRuns(p, std::vector<CTextRun>(40, MakeRun(kRunColorInherit, 0, 0, 0, 0, 0, 6))); });
    add([](CParagraphItem& p) { SetRuns(p, std::vector<CTextRun>(40, MakeRun(0x00A000, 1))); });
    add([&](CParagraphItem& p) {
        SetRuns(p, std::vector<CTextRun>(40, MakeRun(kRunColorInherit, 0, 0, 0, 0, 1)));
        p.m_pLinkStyle = &boldLinks;
    });
    add([](CParagraphItem& p) { SetRuns(p, std::vector<CTextRun>(40, MakeRun(kRunColorInherit, 0, 0, 0, 1))); });

    struct Measured {
        int width, height;
        COLORREF editorBack;
        bool operator==(const Measured&) const = default;
    };
    auto measure = [](CParagraphItem& p) {
        MeasureRichTextSize(p, p.m_nWidth);
        return Measured{p.m_nTextWidth, p.m_nTextHeight, p.m_crEditorBack};
    };
    kept_state::Set(KeptState::RichLayouts, false);
    std::vector<Measured> fresh;
    for (auto& p : items)
        fresh.push_back(measure(*p));
    kept_state::Set(KeptState::RichLayouts, true);
    for (int round = 0; round < 2; ++round)
        for (size_t k = 0; k < items.size(); ++k) {
            const size_t i = round == 0 ? k : items.size() - 1 - k;
            SCOPED_TRACE(testing::Message() << "paragraph " << i << " round " << round);
            const Measured m = measure(*items[i]);
            EXPECT_EQ(m.width, fresh[i].width);
            EXPECT_EQ(m.height, fresh[i].height);
            EXPECT_EQ(m.editorBack, fresh[i].editorBack);
        }
    // The table covers what decides a layout: sizes and editor colours differ across it.
    EXPECT_NE(fresh[0].height, fresh[1].height);
    EXPECT_NE(fresh[0].height, fresh[2].height);
    EXPECT_NE(fresh[0].height, fresh[5].height);
    EXPECT_NE(fresh[0].height, fresh[8].height);
    EXPECT_NE(fresh[0].editorBack, fresh[9].editorBack);
}

TEST_F(RichEdit, LinesAsWideAsTheBrowsers)
{
    // The browser sizes text in points at 96 dpi, unrounded (8 pt is 10.67 pixels) and
    // adds up the font file's advances: a line on the canvas must be as wide within 1%.
    struct Case {
        const char* face;
        const char* file; // the face it stands for here
        int points;
        const char16_t* text;
    } cases[] = {
        {"Arial", "Liberation Sans", 8,
         u"Copyright 2026 My Company. All rights reserved. Contact us at info@example.com."},
        {"Arial", "Liberation Sans", 10, u"Welcome to our new website, we hope you like it here"},
        {"Arial", "Liberation Sans", 11, u"Welcome to our new website, we hope you like it here"},
        {"Verdana", "DejaVu Sans", 8, u"Copyright 2026 My Company. All rights reserved."},
        {"Times New Roman", "Liberation Serif", 14, u"A heading in a serif face, fourteen points high"},
        {"Arial", "Liberation Sans", 12, u"Twelve points are sixteen pixels, a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.points << " pt");
        CParagraphItem p;
        p.m_strFontFace = c.face;
        p.m_nFontSize = c.points;
        p.m_strText.SetText(c.text);
        p.CItem::RecalcLayout();
        QTextDocument doc;
        doc.setDocumentMargin(0);
        SetRichEditFont(p, &doc);
        LoadRichEdit(p, &doc, true);
        doc.setTextWidth(100000);
        doc.documentLayout()->documentSize();
        const QTextLayout* layout = doc.begin().layout();
        ASSERT_TRUE(layout && layout->lineCount() == 1);
        const double canvas = layout->lineAt(0).naturalTextWidth();

        QFont file{QString::fromUtf8(c.file)};
        file.setPixelSize(20);
        QRawFont raw = QRawFont::fromFont(file);
        ASSERT_TRUE(raw.isValid());
        raw.setPixelSize(c.points * 4.0 / 3.0);
        const QString text = QString::fromUtf16(c.text);
        double browser = 0;
        for (const QPointF& a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text),
                                                            QRawFont::UseDesignMetrics | QRawFont::SeparateAdvances))
            browser += a.x();
        ASSERT_GT(browser, 100.0);
        EXPECT_NEAR(canvas, browser, browser * 0.01);
    }
}

// The width the browser gives a text: the font file's advances at the size in points,
// unrounded, summed.
double BrowserWidth(const char* file, int points, const QString& text)
{
    QFont font{QString::fromUtf8(file)};
    font.setPixelSize(20);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return 0;
    raw.setPixelSize(points * 4.0 / 3.0);
    double width = 0;
    for (const QPointF& a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text),
                                                        QRawFont::UseDesignMetrics | QRawFont::SeparateAdvances))
        width += a.x();
    return width;
}

TEST_F(RichEdit, MeasuredLinesBreakByTheBrowsersAdvances)
{
    // The paragraph the canvas measures and draws is set at the page's exact size: each
    // line as wide as the browser's, a box a pixel narrower than a line moves its last word
    // down, and a set line height is a share of the exact size (14 pt at 150% is 28 pixels
    // a line, 84 for three).
    struct Case {
        const char* face;
        const char* file; // the face it stands for here
        int points;
    } cases[] = {{"Arial", "Liberation Sans", 8},
                 {"Arial", "Liberation Sans", 11},
                 {"Verdana", "DejaVu Sans", 8},
                 {"Times New Roman", "Liberation Serif", 14}};
    const QString text = QStringLiteral("Read the tutorial to learn how every item was made and published");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.points << " pt");
        CParagraphItem p;
        p.m_strFontFace = c.face;
        p.m_nFontSize = c.points;
        p.m_strText.SetText(reinterpret_cast<const char16_t*>(text.utf16()));
        p.CItem::RecalcLayout();
        const double browser = BrowserWidth(c.file, c.points, text);
        ASSERT_GT(browser, 100.0);

        MeasureRichText(p, 2000);
        std::vector<double> widths;
        ASSERT_EQ(RichTextLines(p, &widths).size(), 1u);
        ASSERT_EQ(widths.size(), 1u);
        EXPECT_NEAR(widths[0], browser, browser * 0.002);

        MeasureRichText(p, int(std::ceil(widths[0])));
        EXPECT_EQ(RichTextLines(p).size(), 1u) << "the line's own width holds it: " << widths[0];
        MeasureRichText(p, int(std::floor(widths[0])) - 1);
        const std::vector<QString> two = RichTextLines(p);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[1], QStringLiteral("published"));
    }

    // a last line break opens no line, and the last line keeps all of its set height
    for (const char16_t* lines : {u"one\r\ntwo\r\nthree", u"one\r\ntwo\r\nthree\r\n"}) {
        CParagraphItem header;
        header.m_strFontFace = "Arial";
        header.m_nFontSize = 14;
        header.m_nLineHeight = 5; // 150%
        header.m_strText.SetText(lines);
        header.CItem::RecalcLayout();
        MeasureRichText(header, 300);
        EXPECT_EQ(header.m_nTextHeight, 84);
    }
}

TEST_F(RichEdit, MeasuredLinesBreakWhereTheBrowserBreaksWords)
{
    // Where a box ends inside a word, the browser breaks after its hyphen but not after
    // its slash or bar: the whole word goes down.
    struct Case {
        const char16_t* fits; // the line's text up to the break the layout might take
        const char16_t* rest;
        const char16_t* nextWord; // the word the second line starts with
    } cases[] = {{u"Read the Insert/", u"Heading lesson", u"Insert/Heading"},
                 {u"Go to Home|", u"About us", u"Home|About"},
                 {u"Give each page one first-", u"level heading", u"level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.fits).toStdString());
        CParagraphItem p;
        p.m_strFontFace = "Arial";
        p.m_nFontSize = 10;
        p.m_strText.SetText(c.fits);
        p.CItem::RecalcLayout();
        MeasureRichText(p, 2000);
        std::vector<double> widths;
        ASSERT_EQ(RichTextLines(p, &widths).size(), 1u);
        p.m_strText.SetText((QString::fromUtf16(c.fits) + QString::fromUtf16(c.rest)).toStdU16String().c_str());
        MeasureRichText(p, int(std::ceil(widths[0])) + 1);
        const std::vector<QString> lines = RichTextLines(p);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1].section(u' ', 0, 0).toStdString(), QString::fromUtf16(c.nextWord).toStdString());
    }
}

TEST_F(RichEdit, BaselinesWhereTheBrowserDrawsThem)
{
    // The browser's baseline: half the line's extra room (its height less the ascent and
    // descent, each rounded), rounded down, below the line's top, then the ascent; the next
    // lines the line height further, on the nearest pixel. Lowercase x stands on it: its
    // last strongly inked row is the one above.
    struct Case {
        const char* face;
        int points, lineHeight; // lineHeight: the item's setting, 0 the browser's normal line
    } cases[] = {{"Verdana", 11, 5}, {"Arial", 14, 5}, {"Arial", 10, 0}, {"Times New Roman", 12, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.points << " pt, line height " << c.lineHeight);
        CParagraphItem p;
        p.m_strFontFace = c.face;
        p.m_nFontSize = c.points;
        p.m_nLineHeight = c.lineHeight;
        p.m_strText.SetText(u"xxxx xxxx\r\nxxxx");
        p.CItem::RecalcLayout();
        MeasureRichText(p, 400);
        ASSERT_TRUE(p.m_dib2.IsValid());

        const double exact = c.points * 4.0 / 3.0;
        QFont font{QString::fromUtf8(c.face)};
        font.setPixelSize(c.points * 4 * 30); // 90 times the exact size: the metrics unfitted
        const QFontMetricsF m(font);
        const double ascent = double(std::lround(m.ascent() / 90)), descent = double(std::lround(m.descent() / 90)),
                     gap = double(std::lround(m.leading() / 90));
        const double line = c.lineHeight > 0 ? exact * (100 + 10 * c.lineHeight) / 100.0 : ascent + descent + gap;
        const double baseline = std::floor((line - ascent - descent) / 2) + ascent;

        std::vector<int> inkRows; // the last strongly inked row of each run of them
        p.m_dib2.BeginPixels();
        bool previous = false;
        for (int y = 0; y < p.m_dib2.GetHeight(); ++y) {
            bool inked = false;
            for (int x = 0; x < p.m_dib2.GetWidth() && !inked; ++x)
                inked = 255 - int(p.m_dib2.GetPixel(x, y) >> 24) >= 128;
            if (previous && !inked)
                inkRows.push_back(y - 1);
            previous = inked;
        }
        p.m_dib2.EndPixels();
        ASSERT_EQ(inkRows.size(), 2u);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(inkRows[size_t(i)], int(baseline) + int(std::lround(i * line)) - 1) << "line " << i + 1;
    }
}

TEST_F(RichEdit, ParagraphSizesItselfToItsText)
{
    item.m_nX = 10;
    item.m_nWidth = 210;
    item.m_nHeight = 5;
    item.m_nHeightMode = 0;
    item.m_nPadding = 5;
    item.m_strText.SetText(u"one\r\ntwo\r\nthree");
    item.RecalcLayout();
    EXPECT_EQ(item.m_nTextWidth, 200);
    EXPECT_EQ(item.m_nWidth, 210);
    // Too low for its text: it switches to automatic height.
    EXPECT_EQ(item.m_nHeightMode, 1);
    EXPECT_EQ(item.m_nHeight, item.m_nTextHeight + 10);
    EXPECT_GE(item.m_nTextHeight, 3 * 13);

    // No room for text: no bitmap, only the background is painted.
    item.m_nWidth = 10;
    item.RecalcLayout();
    EXPECT_FALSE(item.m_dib2.IsValid());
}

TEST_F(RichEdit, MarqueeCutsItsLineToTheBox)
{
    CMarqueeItem marquee;
    marquee.m_strFontFace = "Arial";
    marquee.m_strText.SetText(u"A long scrolling line of text");
    marquee.m_nWidth = 80;
    marquee.m_nHeight = 12;
    marquee.RecalcLayout();
    EXPECT_EQ(marquee.m_dib2.GetWidth(), 80);
    EXPECT_EQ(marquee.m_dib2.GetHeight(), 12);
    EXPECT_EQ(marquee.m_nWidth, 80);
    EXPECT_EQ(marquee.m_nHeight, 12);
}

} // namespace
