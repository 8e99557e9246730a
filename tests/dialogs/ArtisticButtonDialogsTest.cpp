// The Artistic Text, Symbol, symbol picker and Image Button dialogs, offscreen: fields both
// ways, the show rules, refused values, the glyph grid, the live button edits, and Cancel
// after sub-dialogs leaving the project as it was.
#include "ComboTestSupport.h"
#include "DialogTestSupport.h"

#include "controls/ColorControl.h"
#include "controls/FontChooser.h"
#include "dialogs/ArtisticTextDialogs.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/ImageButtonDialog.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SymbolPicker.h"
#include "document/DocTestSupport.h"
#include "document/KJDoc.h"
#include "document/NewItemDefaults.h"
#include "framework/core/Profile.h"
#include "model/Page.h"
#include "model/PictureTestSupport.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/PayPalItem.h"
#include "model/items/SymbolItem.h"

#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace artistic_button_dialogs_test {

using namespace dialogtest;
using namespace itemdialogtest;

namespace {

// Whether a control (a colour button with its caption box) is shown.
bool Shown(CDialog& d, int id)
{
    // A colour button is judged by its parent, the box that also holds its caption. Any other
    // control is judged directly. isHidden reflects explicit hiding, so this works while the
    // dialog is not on screen.
    QWidget* w = d.GetDlgItem(id);
    if (dynamic_cast<CColorButton*>(w))
        w = w->parentWidget();
    return !w->isHidden();
}

// The caption is the first QLabel found under the colour button's parent box.
QString ColorCaption(CDialog& d, int id) { return d.GetDlgItem(id)->parentWidget()->findChild<QLabel*>()->text(); }

// The cast is not checked, so the id must name a CColorButton.
COLORREF Swatch(CDialog& d, int id) { return dynamic_cast<CColorButton*>(d.GetDlgItem(id))->GetColor(); }

// Answers the font chooser for as long as it lives.
struct FontAnswer {
    // The hook receives the LOGFONT to edit and returns whether the chooser was accepted. The
    // destructor restores the earlier hook, so each answer lasts only for its scope.
    explicit FontAnswer(std::function<bool(LOGFONT&)> answer) { previous = SetFontDialogHook(std::move(answer)); }
    ~FontAnswer() { SetFontDialogHook(previous); }
    FontDialogHook previous;
};

// With m_nGradient 0 the fill is solid. m_nFrameWidth 0 means no inner line, while m_nLineWidth2 3
// gives an outer line, which sets up the show rules tested below.
std::unique_ptr<CArtisticTextItem> MakeArtistic()
{
    auto item = std::make_unique<CArtisticTextItem>();
    item->m_strText = "Hello";
    item->m_nCharExtra = 3;
    item->m_crText = 0x102030;
    item->m_nStretch = 120;
    item->m_dRotation = 12.5;
    item->m_nGradient = 0;
    item->m_crFill2 = 0x405060;
    item->m_nInteriorShading = 2;
    item->m_nFrameWidth = 0;
    item->m_nLineWidth2 = 3;
    item->m_crLine2 = 0x0000FF;
    item->m_nLineStyle2 = 4;
    return item;
}

// Each case starts without kept looks.
struct ProfileTest : ::testing::Test {
    void SetUp() override
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Varnelo"),
                           QStringLiteral("Tessel Web Designer"));
        // Removing the four sections keeps looks saved by one case from reaching the next.
        for (const char* s : {kArtisticTextSection, kSymbolSection, kImageButtonSection, kPayButtonSection})
            settings.remove(QString::fromUtf8(s));
    }
};

using ArtisticText = ProfileTest;

TEST_F(ArtisticText, FieldsBothWays)
{
    auto item = MakeArtistic();
    DArtisticText dlg;
    dlg.m_pItem = item.get();
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            // Every control starts from the item; the inner line width combo has
                            // 11 entries.
                            EXPECT_EQ(d.GetDlgItemText(DArtisticText::kText), CString("Hello"));
                            EXPECT_EQ(d.GetDlgItemText(DArtisticText::kSpacing), CString("3"));
                            EXPECT_EQ(d.GetDlgItemText(DArtisticText::kStretch), CString("120"));
                            EXPECT_EQ(d.GetDlgItemText(DArtisticText::kAngle), CString("12.5"));
                            EXPECT_EQ(Swatch(d, DArtisticText::kColor), 0x102030u);
                            EXPECT_EQ(Selected(d, DArtisticText::kFillKind), 0);
                            EXPECT_EQ(Selected(d, DArtisticText::kFaceStyle), 2);
                            EXPECT_EQ(Selected(d, DArtisticText::kInnerLineWidth), 0);
                            EXPECT_EQ(Selected(d, DArtisticText::kOuterLineWidth), 3);
                            EXPECT_EQ(Selected(d, DArtisticText::kOuterLineStyle), 4);
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DArtisticText::kInnerLineWidth))->count(),
                                      11);
                            // These edits reach the item only through OK, checked after the dialog
                            // returns.
                            d.SetDlgItemText(DArtisticText::kText, "World");
                            d.SetDlgItemText(DArtisticText::kSpacing, "-7");
                            d.SetDlgItemText(DArtisticText::kStretch, "80");
                            d.SetDlgItemText(DArtisticText::kAngle, "-45");
                            Choose(d, DArtisticText::kFillKind, 3);
                            d.CheckDlgButton(DArtisticText::kTwoWay, 1);
                            Choose(d, DArtisticText::kInnerLineWidth, 5);
                            Choose(d, DArtisticText::kInnerLineStyle, 1);
                            Choose(d, DArtisticText::kFaceStyle, 5);
                            Screenshot(d, "DArtisticText");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item->m_strText.ToQString(), QStringLiteral("World"));
    EXPECT_EQ(item->m_nCharExtra, -7);
    EXPECT_EQ(item->m_nStretch, 80);
    EXPECT_DOUBLE_EQ(item->m_dRotation, -45.0);
    EXPECT_EQ(item->m_nGradient, 3);
    EXPECT_EQ(item->m_bGradient2Way, 1);
    EXPECT_EQ(item->m_nFrameWidth, 5);
    EXPECT_EQ(item->m_nFrameShading, 1);
    EXPECT_EQ(item->m_nInteriorShading, 5);
    // The outer line width was not touched, so it keeps its value of 3.
    EXPECT_EQ(item->m_nLineWidth2, 3);
}

TEST_F(ArtisticText, FillKindAndLineRules)
{
    auto item = MakeArtistic();
    DArtisticText dlg;
    dlg.m_pItem = item.get();
    RunDialog(dlg, [&](CDialog& d) {
        EXPECT_FALSE(Shown(d, DArtisticText::kSecondColor)) << "Solid Fill hides the second colour";
        EXPECT_FALSE(Shown(d, DArtisticText::kTwoWay));
        EXPECT_FALSE(Shown(d, DArtisticText::kInnerLineColor)) << "no internal line: no colour";
        EXPECT_FALSE(Shown(d, DArtisticText::kInnerLineStyle));
        EXPECT_TRUE(Shown(d, DArtisticText::kOuterLineColor));
        EXPECT_TRUE(Shown(d, DArtisticText::kOuterLineStyle));
        const struct {
            int kind;
            const char* caption;
        } captions[] = {
            {1, "Bottom Color"}, {2, "Right Color"}, {3, "Outer Color"}, {4, "Top Color"}, {5, "Left Color"}};
        for (const auto& c : captions) {
            Choose(d, DArtisticText::kFillKind, c.kind);
            EXPECT_TRUE(Shown(d, DArtisticText::kSecondColor)) << c.kind;
            EXPECT_TRUE(Shown(d, DArtisticText::kTwoWay)) << c.kind;
            EXPECT_EQ(ColorCaption(d, DArtisticText::kSecondColor), QString::fromUtf8(c.caption));
        }
        Choose(d, DArtisticText::kFillKind, 0);
        EXPECT_FALSE(Shown(d, DArtisticText::kSecondColor));
        // Width 0 in the outer combo hides the outer colour and style before OK, while the item
        // still keeps its old width.
        Choose(d, DArtisticText::kOuterLineWidth, 0);
        EXPECT_FALSE(Shown(d, DArtisticText::kOuterLineColor)) << "width None hides the external colour at once";
        EXPECT_FALSE(Shown(d, DArtisticText::kOuterLineStyle));
        EXPECT_EQ(item->m_nLineWidth2, 3) << "the width reaches the item only at OK";
        Choose(d, DArtisticText::kInnerLineWidth, 2);
        EXPECT_TRUE(Shown(d, DArtisticText::kInnerLineColor));
        EXPECT_TRUE(Shown(d, DArtisticText::kInnerLineStyle));
        EXPECT_EQ(item->m_nFrameWidth, 0) << "the width reaches the item only at OK";
        PressCancel(d);
    });
    EXPECT_EQ(item->m_nFrameWidth, 0) << "Cancel keeps the widths";
    EXPECT_EQ(item->m_nLineWidth2, 3);
}

TEST_F(ArtisticText, FontThroughTheChooserAndRefusedRanges)
{
    auto item = MakeArtistic();
    {
        FontAnswer answer([](LOGFONT& lf) {
            SetLogFontFace(lf, "Georgia");
            lf.lfHeight = -20;
            lf.lfWeight = 700;
            return true;
        });
        DArtisticText dlg;
        dlg.m_pItem = item.get();
        // The dialog is not closed with OK here. The font still reaches the item, because the
        // chooser writes into it directly.
        RunDialog(dlg, [](CDialog& d) { Click(d, DArtisticText::kFont); });
    }
    EXPECT_STREQ(item->m_lf.lfFaceName, "Georgia");
    EXPECT_EQ(item->m_lf.lfHeight, -20);
    EXPECT_EQ(item->m_lf.lfWeight, 700);
    {
        // A chooser that returns false leaves the item's face as it was, even though the answer
        // changed its own copy.
        FontAnswer refuse([](LOGFONT& lf) {
            SetLogFontFace(lf, "Courier New");
            return false;
        });
        DArtisticText dlg;
        dlg.m_pItem = item.get();
        RunDialog(dlg, [](CDialog& d) { Click(d, DArtisticText::kFont); });
    }
    EXPECT_STREQ(item->m_lf.lfFaceName, "Georgia") << "a cancelled chooser changes nothing";

    const struct {
        int id;
        const char* text;
        bool accepted;
    } cases[] = {
        {DArtisticText::kStretch, "9", false},     {DArtisticText::kStretch, "10", true},
        {DArtisticText::kStretch, "1000", true},   {DArtisticText::kStretch, "1001", false},
        {DArtisticText::kSpacing, "-1001", false}, {DArtisticText::kSpacing, "-1000", true},
        {DArtisticText::kSpacing, "1000", true},   {DArtisticText::kSpacing, "1001", false},
        {DArtisticText::kAngle, "-360", true},     {DArtisticText::kAngle, "360.5", false},
        {DArtisticText::kAngle, "-361", false},    {DArtisticText::kStretch, "abc", false},
    };
    for (const auto& c : cases) {
        auto fresh = MakeArtistic();
        DArtisticText dlg;
        dlg.m_pItem = fresh.get();
        // The log counts message boxes; a refused value shows exactly one, and the dialog stays
        // open, so RunDialog returns IDCANCEL.
        MessageLog log;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            // The text field is changed too, so a refused OK can show that none of the fields, not
            // only the bad one, was stored.
            d.SetDlgItemText(DArtisticText::kText, "Changed");
            d.SetDlgItemText(c.id, c.text);
            PressOk(d);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.id << " " << c.text;
        EXPECT_EQ(log.texts.size(), c.accepted ? 0u : 1u) << c.id << " " << c.text;
        if (!c.accepted) {
            EXPECT_EQ(fresh->m_strText.ToQString(), QStringLiteral("Hello")) << "a refused value stores nothing";
            EXPECT_EQ(fresh->m_nStretch, 120);
            EXPECT_EQ(fresh->m_nCharExtra, 3);
        }
    }
}

TEST_F(ArtisticText, SaveDefaultsKeepsTheLookForNewItems)
{
    auto item = MakeArtistic();
    item->m_nStretch = 77;
    SetLogFontFace(item->m_lf, "Verdana");
    DArtisticText dlg;
    dlg.m_pItem = item.get();
    RunDialog(dlg, [](CDialog& d) { PressOk(d); });
    // SaveDefaults follows the OK and writes the item's look to the profile. ApplyNewItemDefaults
    // then hands that look to a fresh item, including m_crLine2, which the dialog never touched.
    dlg.SaveDefaults();
    CArtisticTextItem fresh;
    ApplyNewItemDefaults(fresh);
    EXPECT_EQ(fresh.m_nStretch, 77);
    EXPECT_STREQ(fresh.m_lf.lfFaceName, "Verdana");
    EXPECT_EQ(fresh.m_crLine2, 0x0000FFu);
}

TEST_F(ArtisticText, SymbolBothWaysWithItsOwnControls)
{
    CSymbolItem item;
    item.m_crText = 0xABCDEF;
    item.m_nStretch = 90;
    item.m_nGradient = 1;
    item.m_nFrameWidth = 15;
    DSymbol dlg;
    dlg.m_pItem = &item;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            // DSymbol reuses DArtisticText's ids but has no text, font, spacing or
                            // fade-out controls.
                            for (int absent : {DArtisticText::kText, DArtisticText::kFont, DArtisticText::kSpacing,
                                               DArtisticText::kFadeout})
                                EXPECT_EQ(d.GetDlgItem(absent), nullptr) << absent;
                            // The symbol's inner width combo has 21 entries, so 15 and 20 are
                            // valid selections.
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DSymbol::kInnerLineWidth))->count(), 21);
                            EXPECT_EQ(Selected(d, DSymbol::kInnerLineWidth), 15);
                            EXPECT_EQ(Swatch(d, DSymbol::kColor), 0xABCDEFu);
                            EXPECT_TRUE(Shown(d, DSymbol::kSecondColor));
                            EXPECT_EQ(ColorCaption(d, DSymbol::kSecondColor), QStringLiteral("Bottom Color"));
                            d.SetDlgItemText(DSymbol::kStretch, "200");
                            Choose(d, DSymbol::kInnerLineWidth, 20);
                            Choose(d, DSymbol::kOuterLineWidth, 0);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_nStretch, 200);
    EXPECT_EQ(item.m_nFrameWidth, 20);
    EXPECT_EQ(item.m_nLineWidth2, 0);
}

// ---- The symbol picker

TEST(SymbolPicker, CellsToCodesAndTheEmptyLastCell)
{
    DSymbolPicker dlg;
    // Faces are matched in list order, so "Wingdings 2" is chosen over the later exact
    // "Wingdings".
    dlg.m_faces = {QStringLiteral("Webdings"), QStringLiteral("Wingdings 2"), QStringLiteral("Wingdings")};
    const int result = RunDialog(dlg, [](CDialog& d) {
        auto& picker = static_cast<DSymbolPicker&>(d);
        EXPECT_EQ(Selected(d, 1011), 1) << "the first face beginning with Wingdings";
        EXPECT_EQ(picker.Grid()->m_strFace, CString("Wingdings 2"));
        CSymbolGrid* grid = picker.Grid();
        // The grid has 16 columns and 14 rows, starting at code 33. For example, (25,45) is column
        // 1, row 2, so code 33 + 1 + 32 = 66. The bottom-right cell would be 256, and points
        // beyond the width give -1.
        grid->resize(320, 280); // 20 x 20 cells
        const struct {
            QPoint at;
            int code;
        } cells[] = {{{0, 0}, 33}, {{319, 0}, 48}, {{0, 20}, 49}, {{25, 45}, 66}, {{319, 279}, 256}, {{320, 10}, -1}};
        for (const auto& c : cells)
            EXPECT_EQ(grid->CodeAt(c.at), c.code) << c.at.x() << "," << c.at.y();
        // (310,270) falls in the last cell, whose code 256 has no glyph, so the press leaves the
        // dialog open and m_nChar at 0.
        QMouseEvent last(QEvent::MouseButtonPress, QPointF(310, 270), QPointF(310, 270), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid, &last);
        EXPECT_FALSE(d.IsEnded()) << "the empty last cell chooses nothing";
        EXPECT_EQ(grid->m_nChar, 0);
        Choose(d, 1011, 0);
        EXPECT_EQ(grid->m_strFace, CString("Webdings"));
        Screenshot(d, "DSymbolPicker");
        grid->resize(320, 280); // the screenshot lays the dialog out anew
        // (105,45) is column 5, row 2, so the press picks code 70 and ends the dialog with OK.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(105, 45), QPointF(105, 45), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.Grid()->m_nChar, 33 + 5 + 2 * 16);
    EXPECT_EQ(dlg.Grid()->m_strFace, CString("Webdings"));
}

TEST(SymbolPicker, WithoutWingdingsNothingIsSelectedAndClosingCancels)
{
    DSymbolPicker dlg;
    dlg.m_faces = {QStringLiteral("OpenSymbol"), QStringLiteral("Symbol")};
    const int result = RunDialog(dlg, [](CDialog& d) {
        // Without a face beginning with Wingdings, nothing is selected and the grid keeps
        // "Wingdings" as its face. Closing the window counts as Cancel.
        EXPECT_EQ(Selected(d, 1011), -1);
        EXPECT_EQ(static_cast<DSymbolPicker&>(d).Grid()->m_strFace, CString("Wingdings"));
        d.close();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(SymbolFontFaces().contains(QStringLiteral("Wingdings")));
}

TEST(SymbolPicker, OnlyGlyphsTheFaceDrawsCanBeChosen)
{
    DSymbolPicker dlg;
    dlg.m_faces = {QStringLiteral("DejaVu Sans")}; // Latin letters, no control characters
    const int result = RunDialog(dlg, [](CDialog& d) {
        Choose(d, 1011, 0);
        CSymbolGrid* grid = static_cast<DSymbolPicker&>(d).Grid();
        ASSERT_EQ(grid->m_strFace, CString("DejaVu Sans"));
        const QImage shown = grid->grab().toImage();
        // Cell size follows the 16 by 14 grid. Each cell is shrunk by a pixel on every side to
        // skip the grid lines.
        const double cw = grid->width() / 16.0, ch = grid->height() / 14.0;
        ASSERT_GT(ch, 10);
        const auto cellOf = [cw, ch](int code) {
            const int i = code - CSymbolGrid::kFirstCode;
            return QRectF(i % 16 * cw, i / 16 * ch, cw, ch).toRect().adjusted(1, 1, -1, -1);
        };
        const struct {
            int code;
            bool offered;
        } cases[] = {{'A', true}, {'z', true}, {0xE9, true}, {0x85, false}, {0x9F, false}, {0xA0, false}, {255, true}};
        for (const auto& c : cases) {
            EXPECT_EQ(grid->Offers(c.code), c.offered) << c.code;
            // A glyph drawn in black on white; a cell the face has nothing for is greyed.
            const QRect cell = cellOf(c.code);
            bool ink = false, grey = true;
            // ink means any pixel darker than mid lightness. grey means every inner pixel is
            // exactly (232,232,232).
            for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                for (int x = cell.left() + 1; x < cell.right(); ++x) {
                    const QColor px = shown.pixelColor(x, y);
                    ink = ink || px.lightness() < 128;
                    grey = grey && px == QColor(232, 232, 232);
                }
            EXPECT_EQ(ink, c.offered) << c.code;
            EXPECT_EQ(grey, !c.offered) << c.code;
        }
        // A click on a glyph the face lacks chooses nothing; one on a drawn glyph is the OK.
        for (int code : {0x85, int('A')}) {
            const QPointF at = cellOf(code).center();
            QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &press);
            EXPECT_EQ(d.IsEnded(), code == 'A') << code;
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.Grid()->m_nChar, int('A'));
}

// A key pressed on the grid, as the keyboard sends it to the focused widget.
void PressKey(QWidget* widget, int key)
{
    // Both press and release are sent, as a real keystroke would be.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Whether the code's cell shows the focus frame: a ring of the highlight colour, at least
// as many pixels as the cell is wide and high together (no glyph is drawn in that colour).
bool Framed(CSymbolGrid& grid, int code)
{
    // Pixels of exactly the highlight colour are counted over the whole cell. A one-pixel ring
    // round a 20x20 cell gives 76 of them, above the threshold of 40 that is width plus height.
    const QImage shown = grid.grab().toImage();
    const double cw = grid.width() / 16.0, ch = grid.height() / 14.0;
    const int i = code - CSymbolGrid::kFirstCode;
    const QRect cell = QRectF(i % 16 * cw, i / 16 * ch, cw, ch).toRect();
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    int framed = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            framed += shown.pixelColor(x, y) == highlight;
    return framed >= cell.width() + cell.height();
}

TEST(SymbolPicker, ArrowsMoveAFramedCellAndReturnChoosesItsGlyph)
{
    DSymbolPicker dlg;
    dlg.m_faces = {QStringLiteral("DejaVu Sans")}; // '!' is the first glyph; 0x85 has none
    const int result = RunDialog(dlg, [](CDialog& d) {
        Choose(d, 1011, 0);
        // The dialog is shown and made active so that the grid can really hold the keyboard focus.
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        CSymbolGrid* grid = static_cast<DSymbolPicker&>(d).Grid();
        ASSERT_TRUE(grid->hasFocus()) << "the keyboard starts on the glyphs";
        EXPECT_EQ(grid->FocusCode(), int('!'));
        EXPECT_TRUE(Framed(*grid, '!'));
        // the frame shows only while the grid has the focus
        grid->clearFocus();
        EXPECT_FALSE(Framed(*grid, '!'));
        grid->setFocus(Qt::TabFocusReason);
        // each row: the keys pressed from where the frame is, and where it ends
        const struct {
            std::vector<int> keys;
            int code;
        } moves[] = {
            {{Qt::Key_Left, Qt::Key_Up}, '!'}, // the grid's edges hold it
            {{Qt::Key_Right, Qt::Key_Right}, '#'},
            {{Qt::Key_Down}, '#' + 16},
            {{Qt::Key_Left}, '"' + 16},
            {std::vector<int>(20, Qt::Key_Down), '"' + 13 * 16},
            {std::vector<int>(20, Qt::Key_Right), 33 + 15 + 13 * 16},
            {std::vector<int>(20, Qt::Key_Up), 33 + 15},
        };
        for (const auto& m : moves) {
            for (int key : m.keys)
                PressKey(grid, key);
            EXPECT_EQ(grid->FocusCode(), m.code);
            EXPECT_TRUE(Framed(*grid, m.code)) << m.code;
        }
        EXPECT_FALSE(Framed(*grid, '!')) << "one cell is framed";
        // Return on a cell the face has no glyph for chooses nothing, as a click does
        const int target = 0x85 - CSymbolGrid::kFirstCode;
        for (int step = 0; step < 30 && (grid->FocusCode() - CSymbolGrid::kFirstCode) / 16 < target / 16; ++step)
            PressKey(grid, Qt::Key_Down);
        for (int step = 0; step < 30 && (grid->FocusCode() - CSymbolGrid::kFirstCode) % 16 > target % 16; ++step)
            PressKey(grid, Qt::Key_Left);
        ASSERT_EQ(grid->FocusCode(), 0x85);
        PressKey(grid, Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded());
        // on 'A' (the row of '1', first column) Return is the OK
        for (int i = 0; i < 4; ++i)
            PressKey(grid, Qt::Key_Up);
        for (int i = 0; i < 4; ++i)
            PressKey(grid, Qt::Key_Left);
        ASSERT_EQ(grid->FocusCode(), int('A'));
        Screenshot(d, "DSymbolPicker-keyboard");
        PressKey(grid, Qt::Key_Return);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.Grid()->m_nChar, int('A'));
}

// ---- The Image Button dialog

TEST(ImageButton, SizePresetsQuickStylesAndLiveEdits)
{
    CImageButtonItem item;
    DImageButton dlg;
    dlg.m_pItem = &item;
    EXPECT_EQ(RunDialog(dlg,
                        [&](CDialog& d) {
                            // A new item starts at Tahoma 9pt, 88 by 35.
                            EXPECT_EQ(d.GetDlgItemText(1006), CString("Tahoma, 9pt"));
                            EXPECT_EQ(d.GetDlgItemText(1000), CString("88"));
                            // A size preset writes width, height and font height straight into the
                            // item. It re-renders the item at once and refreshes the edits.
                            Choose(d, 1020, 4); // Medium
                            EXPECT_EQ(item.m_nRenderWidth, 92);
                            EXPECT_EQ(item.m_nRenderHeight, 46);
                            EXPECT_EQ(item.m_lf.lfHeight, -16);
                            EXPECT_EQ(d.GetDlgItemText(1000), CString("92"));
                            EXPECT_EQ(d.GetDlgItemText(1023), CString("46"));
                            EXPECT_EQ(d.GetDlgItemText(1006), CString("Tahoma, 12pt"));
                            EXPECT_EQ(item.StateBitmap(0).GetWidth(), 92);
                            // A quick style also writes to the item at once. It resets the frame
                            // and hairline and moves those controls to match.
                            Choose(d, 1036, 2); // "Red "
                            EXPECT_STREQ(item.m_lf.lfFaceName, "Arial");
                            EXPECT_EQ(item.m_crSecond, 0x0000FFu);
                            EXPECT_EQ(item.m_nFrameWidth, 0);
                            EXPECT_EQ(item.m_bHairline, 0);
                            EXPECT_EQ(Selected(d, 1097), 0) << "the controls follow the quick style";
                            EXPECT_EQ(d.IsDlgButtonChecked(1164), 0);
                            Choose(d, 1018, 4);
                            EXPECT_EQ(item.m_nFrameShape, 4) << "a combo stores at once";
                            Click(d, 1016);
                            EXPECT_EQ(item.m_bGlass, 1);
                            // The caption edit stores nothing until EN_KILLFOCUS, so the item
                            // still shows its default "OK" just after the text is set.
                            d.SetDlgItemText(1067, "Send");
                            EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("OK"))
                                << "not before the focus leaves";
                            d.SendNotify(1067, EN_KILLFOCUS);
                            EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("Send"));
                            Screenshot(d, "DImageButton");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_nRenderWidth, 92);
}

TEST(ImageButton, ApplyAndOkRefuseSizesOutsideTheRange)
{
    const struct {
        const char* width;
        const char* height;
        bool accepted;
    } cases[] = {{"0", "40", false}, {"3001", "40", false}, {"3000", "40", true},
                 {"50", "0", false}, {"1", "3000", true},   {"abc", "40", false}};
    for (const auto& c : cases) {
        CImageButtonItem item;
        DImageButton dlg;
        dlg.m_pItem = &item;
        MessageLog log;
        RunDialog(dlg, [&](CDialog& d) {
            d.SetDlgItemText(1000, c.width);
            d.SetDlgItemText(1023, c.height);
            // Button 1032 applies the sizes without closing the dialog.
            Click(d, 1032);
        });
        EXPECT_EQ(log.texts.size(), c.accepted ? 0u : 1u) << c.width << "x" << c.height;
        if (c.accepted) {
            EXPECT_EQ(item.m_nRenderWidth, atoi(c.width));
            EXPECT_EQ(item.m_nRenderHeight, atoi(c.height));
        } else {
            EXPECT_EQ(item.m_nRenderWidth, 88) << "a refused size stores nothing";
            EXPECT_EQ(item.m_nRenderHeight, 35);
        }
        // A second dialog on the same item tries OK with the same text. A refused size keeps it
        // open, so RunDialog returns IDCANCEL.
        DImageButton ok;
        ok.m_pItem = &item;
        const int result = RunDialog(ok, [&](CDialog& d) {
            d.SetDlgItemText(1000, c.width);
            d.SetDlgItemText(1023, c.height);
            PressOk(d);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.width << "x" << c.height;
    }
    DImageButton dlg;
    CImageButtonItem item;
    dlg.m_pItem = &item;
    RunDialog(dlg, [](CDialog& d) {
        // Each size edit takes at most four characters.
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.GetDlgItem(1000))->maxLength(), 4);
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.GetDlgItem(1023))->maxLength(), 4);
    });
}

TEST(ImageButton, LinkOnlyForImageButtonsAndNothingWithoutAnItem)
{
    // For a CPayPalItem the link button 1025 is disabled while the other controls stay usable.
    CPayPalItem pay;
    DImageButton payDialog;
    payDialog.m_pItem = &pay;
    RunDialog(payDialog, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(1025)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(1018)->isEnabled());
    });
    CImageButtonItem button;
    DImageButton buttonDialog;
    buttonDialog.m_pItem = &button;
    RunDialog(buttonDialog, [](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(1025)->isEnabled()); });

    DImageButton empty;
    RunDialog(empty, [](CDialog& d) {
        // With no item, every listed control is disabled; OK alone stays enabled, and the preview
        // draws plain white.
        for (int id : {1056, 1032, 1006, 1080, 1094, 1013, 1164, 1016, 1018, 1099, 1000,
                       1023, 1161, 1097, 1088, 1166, 1067, 1025, 1027, 1036, 1020})
            EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
        EXPECT_EQ(static_cast<DImageButton&>(d).Preview()->m_pItem, nullptr);
        QImage shot = static_cast<DImageButton&>(d).Preview()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::white));
        PressOk(d);
    });
}

// ---- Cancel after sub-dialogs

struct Site {
    CKJDoc doc;
    // This pointer does not own the page; doc.m_pages does, through the unique_ptr moved into it.
    CPage* page = nullptr;
    Site()
    {
        auto p = std::make_unique<CPage>();
        p->m_strBaseName = "index";
        p->m_strExtension = ".html";
        page = p.get();
        doc.m_pages.push_back(std::move(p));
    }
};

int AnswerSubDialogs(CDialog& d)
{
    // The shadow answer turns the shadow on before OK, so the item's look does change before the
    // outer Cancel.
    if (auto* shadow = dynamic_cast<DDropShadow*>(&d)) {
        shadow->CheckDlgButton(DDropShadow::kEnable, 1);
        shadow->OnOK();
        return shadow->GetResult();
    }
    if (auto* fade = dynamic_cast<DEdgeFadeout*>(&d)) {
        fade->OnOK();
        return fade->GetResult();
    }
    if (auto* link = dynamic_cast<DLink*>(&d)) {
        link->OnOK();
        return link->GetResult();
    }
    // Any other nested dialog is cancelled.
    return IDCANCEL;
}

TEST_F(ProfileTest, CancelAfterSubDialogsLeavesTheProjectAsItWas)
{
    Site site;
    auto art = MakeArtistic();
    CArtisticTextItem* artistic = art.get();
    // AddChild takes ownership from the released unique_ptr; the raw pointers stay usable while
    // the page lives.
    site.page->AddChild(art.release());
    auto sym = std::make_unique<CSymbolItem>();
    CSymbolItem* symbol = sym.get();
    site.page->AddChild(sym.release());
    auto btn = std::make_unique<CImageButtonItem>();
    CImageButtonItem* button = btn.get();
    site.page->AddChild(btn.release());
    // Items on a page have been rendered; a restored snapshot renders again.
    for (CImageItemBase* item : std::initializer_list<CImageItemBase*>{artistic, symbol, button}) {
        item->Render(0);
        item->RecalcLayout();
    }
    // The saved bytes and the undo count are the baseline. The profile value of 55 shows whether
    // Cancel saves any defaults.
    const std::vector<BYTE> before = doctest::SaveToBytes(site.doc);
    const size_t undo = site.doc.UndoRecordsForTests().GetCount();
    WriteProfileInt(kArtisticTextSection, "Stretch", 55);

    FontAnswer font([](LOGFONT& lf) {
        SetLogFontFace(lf, "Georgia");
        lf.lfHeight = -70;
        return true;
    });
    // The hook drives each dialog. Sub-dialogs opened from it go back through the same hook and
    // end in AnswerSubDialogs.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DArtisticText*>(&d)) {
            Click(d, DArtisticText::kFont);
            Click(d, DArtisticText::kShadow);
            Click(d, DArtisticText::kFadeout);
            Choose(d, DArtisticText::kInnerLineWidth, 4);
            Choose(d, DArtisticText::kOuterLineWidth, 0);
            // The chooser has already changed the item, so the Cancel that follows must undo an
            // edit made before it.
            EXPECT_STREQ(artistic->m_lf.lfFaceName, "Georgia") << "the chooser wrote into the item";
            d.OnCancel();
            return IDCANCEL;
        }
        if (dynamic_cast<DSymbol*>(&d)) {
            Click(d, DSymbol::kShadow);
            Choose(d, DSymbol::kInnerLineWidth, 7);
            d.OnCancel();
            return IDCANCEL;
        }
        if (dynamic_cast<DImageButton*>(&d)) {
            Choose(d, 1020, 6);
            Choose(d, 1036, 9);
            Click(d, 1006);
            Click(d, 1027);
            Click(d, 1025);
            d.SetDlgItemText(1000, "300");
            Click(d, 1032);
            // Returning IDCANCEL without OnCancel stands for the window being closed. The live
            // edits already stored, including the applied width of 300, must still be rolled back.
            return IDCANCEL; // the window closed without OK
        }
        return AnswerSubDialogs(d);
    });
    EXPECT_EQ(EditArtisticTextProperties(site.doc, site.page, site.page, artistic), IDCANCEL);
    EXPECT_TRUE(doctest::SaveToBytes(site.doc) == before) << "artistic text";
    EXPECT_EQ(EditSymbolProperties(site.doc, site.page, site.page, symbol), IDCANCEL);
    EXPECT_TRUE(doctest::SaveToBytes(site.doc) == before) << "symbol";
    EXPECT_EQ(EditImageButtonProperties(site.doc, site.page, site.page, button), IDCANCEL);
    CDialog::SetModalHook(previous);
    // After all three cancels the document bytes match the snapshot, and no undo record has been
    // added.
    EXPECT_EQ(doctest::SaveToBytes(site.doc), before);
    EXPECT_EQ(site.doc.UndoRecordsForTests().GetCount(), undo);
    EXPECT_EQ(GetProfileInt(kArtisticTextSection, "Stretch", 0), 55) << "no defaults saved on Cancel";
}

TEST_F(ProfileTest, OkThroughTheOpenerKeepsTheLookAsDefaults)
{
    Site site;
    auto btn = std::make_unique<CImageButtonItem>();
    CImageButtonItem* button = btn.get();
    site.page->AddChild(btn.release());
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        // Preset 5 gives 128 by 64 with font height -18.
        Choose(d, 1020, 5); // Large
        d.OnOK();
        return d.GetResult();
    });
    EXPECT_EQ(EditImageButtonProperties(site.doc, site.page, site.page, button), IDOK);
    CDialog::SetModalHook(previous);
    // One OK through the opener adds one undo record and saves the look as defaults that a fresh
    // item takes up.
    EXPECT_EQ(site.doc.UndoRecordsForTests().GetCount(), 1u);
    EXPECT_EQ(GetProfileInt(kImageButtonSection, "Width", 0), 128);
    EXPECT_EQ(GetProfileInt(kImageButtonSection, "FontHeight", 0), -18);
    CImageButtonItem fresh;
    ApplyNewItemDefaults(fresh);
    EXPECT_EQ(fresh.m_nRenderHeight, 64);
}

} // namespace

TEST(ImageButton, SizePresetsReadBackByPillow)
{
    const struct {
        int index;
        const char* text;
        int width, height, fontHeight;
    } presets[] = {{1, "XXS", 32, 16, -6},     {2, "XS", 48, 24, -10},     {3, "Small", 64, 32, -12},
                   {4, "Medium", 92, 46, -16}, {5, "Large", 128, 64, -18}, {6, "XL", 164, 82, -24},
                   {7, "XXL", 256, 128, -32}};
    // The temporary directory and its PNG files are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each preset checks its combo text and font height. The PNG of state 0 is read back by an
    // outside reader, which checks its format and size and samples one point at the centre.
    for (const auto& p : presets) {
        CImageButtonItem item;
        DImageButton dlg;
        dlg.m_pItem = &item;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(1020))->itemText(p.index), QString::fromUtf8(p.text));
            Choose(d, 1020, p.index);
            PressOk(d);
        });
        EXPECT_EQ(item.m_lf.lfHeight, p.fontHeight) << p.text;
        const std::vector<BYTE> png = picturetest::PngBytes(item.StateBitmap(0));
        const QString path = dir.filePath(QString::fromUtf8(p.text) + QStringLiteral(".png"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(png.data()), qint64(png.size()));
        f.close();
        const picturetest::PillowView view = picturetest::ReadWithPillow(path, {{p.width / 2, p.height / 2}});
        ASSERT_TRUE(view.ok) << p.text;
        EXPECT_EQ(view.format, QStringLiteral("PNG"));
        EXPECT_EQ(view.width, p.width) << p.text;
        EXPECT_EQ(view.height, p.height) << p.text;
        EXPECT_EQ(view.rgba[0] & 0xFFu, 0xFFu) << "the button's middle is opaque";
    }
}

} // namespace artistic_button_dialogs_test
