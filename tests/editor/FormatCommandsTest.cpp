// The formatting and style commands driven through the command route, with their dialogs
// answered by the modal hook: what each sets on every selected item, one undo step and one
// update hint per change, and a project left byte for byte as it was after Cancel.
#include "FormatTestSupport.h"

#include "controls/ColorControl.h"
#include "controls/FontChooser.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "document/EditScope.h"
#include "document/SiteCss.h"
#include "editor/commands/FormatCommands.h"
#include "framework/ui/PropertySheet.h"
#include "dialogs/EffectDialogs.h"
#include "model/items/ImageItemBase.h"

#include <gtest/gtest.h>
#include <optional>
#include <QtWidgets/QLineEdit>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace format_commands_test {

using namespace edtest;

namespace {

TEST(FormatCommands, BoldFromInheritGivesOnThenOffOnEverySelectedItem)
{
    // Two items start with different bold values (2 and 0), and each run must leave both with the
    // same value: 1 after the first run and 0 after the second. So one command sets every selected
    // item alike, whatever each item held before.
    FormatCanvas c;
    CItem* a = c.Add(ITEM_TEXT, 10, 10);
    CItem* b = c.Add(ITEM_PARAGRAPH, 10, 100);
    a->m_nBold = 2;
    b->m_nBold = 0;
    c.Select({a, b});
    // Each entry is one more run of the same command on the same canvas, so the second run starts
    // from the 1 that the first run left.
    const struct {
        int expected;
    } steps[] = {{1}, {0}};
    for (const auto& step : steps) {
        // Counts are taken again before every run, so ExpectOneUndoStep checks that each run on
        // its own adds one undo record named "Bold" and one hint, and leaves the document
        // modified.
        const FormatCanvas::Counts before = c.Count();
        c.Run(ID_BOLD);
        EXPECT_EQ(a->m_nBold, step.expected);
        EXPECT_EQ(b->m_nBold, step.expected);
        c.ExpectOneUndoStep(before, "Bold");
    }
}

TEST(FormatCommands, ItalicAndUnderlineToggleFromTheFirstItem)
{
    // In every row the result follows only the first item's value. Italic gives 0 from 1 and 1
    // from 2. Underline gives 1 only when the first item holds 0; from 2, 3 or 1 it gives 0,
    // whatever the other item holds.
    const struct {
        UINT id;
        int first, other, expected;
        // A pointer to member lets one table drive both m_nItalic and m_nDecoration, read and
        // written through a->*k.field.
        int CItem::*field;
    } cases[] = {
        {ID_ITALIC, 1, 2, 0, &CItem::m_nItalic},        {ID_ITALIC, 2, 1, 1, &CItem::m_nItalic},
        {ID_UNDERLINE, 0, 3, 1, &CItem::m_nDecoration}, {ID_UNDERLINE, 2, 0, 0, &CItem::m_nDecoration},
        {ID_UNDERLINE, 3, 1, 0, &CItem::m_nDecoration}, {ID_UNDERLINE, 1, 0, 0, &CItem::m_nDecoration},
    };
    for (const auto& k : cases) {
        // A fresh canvas for each row means the undo list holds only this run's record, so exactly
        // 1 is expected.
        FormatCanvas c;
        CItem* a = c.Add(ITEM_TEXT, 10, 10);
        CItem* b = c.Add(ITEM_TEXT, 10, 100);
        a->*k.field = k.first;
        b->*k.field = k.other;
        c.Select({a, b});
        c.Run(k.id);
        EXPECT_EQ(a->*k.field, k.expected) << k.id << " from " << k.first;
        EXPECT_EQ(b->*k.field, k.expected) << k.id << " from " << k.first;
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
    }
}

TEST(FormatCommands, FontSizeSteps)
{
    // Steps of one: 7 goes down to 6, but 6 stays at 6. A size of 0 steps from the base style's
    // size, so with 12 it gives 11 smaller or 13 larger.
    const struct {
        int size, styleSize;
        UINT id;
        int expected;
    } cases[] = {
        {7, 12, ID_SMALLER_FONT, 6}, {6, 12, ID_SMALLER_FONT, 6}, {0, 12, ID_SMALLER_FONT, 11},
        {0, 12, ID_LARGER_FONT, 13}, {9, 12, ID_LARGER_FONT, 10},
    };
    for (const auto& k : cases) {
        FormatCanvas c;
        // The base style's size is set before the item exists, so the 0-sized cases step from 12
        // and not from a default.
        c.doc.m_styles.m_base.m_nSize = k.styleSize;
        CItem* text = c.Add(ITEM_TEXT, 10, 10);
        text->m_nFontSize = k.size;
        c.LayOut();
        c.Select({text});
        c.Run(k.id);
        EXPECT_EQ(text->m_nFontSize, k.expected) << k.size << " with " << k.id;
    }
    // the rendered kinds scale their font height, truncating toward zero
    const struct {
        UINT id;
        int expected;
    } rendered[] = {{ID_LARGER_FONT, -52}, {ID_SMALLER_FONT, -43}};
    for (const auto& k : rendered) {
        FormatCanvas c;
        // The artistic text is used through CImageItemBase because its font is held in the LOGFONT
        // m_lf. A negative lfHeight of -48 becomes -52 after Larger and -43 after Smaller.
        auto* art = static_cast<CImageItemBase*>(c.Add(ITEM_ARTISTIC_TEXT, 10, 10));
        art->m_lf.lfHeight = -48;
        c.LayOut();
        c.Select({art});
        const FormatCanvas::Counts before = c.Count();
        c.Run(k.id);
        EXPECT_EQ(art->m_lf.lfHeight, k.expected);
        // The undo step's name depends on the direction: "Font Larger" or "Font Smaller".
        c.ExpectOneUndoStep(before, k.id == ID_LARGER_FONT ? "Font Larger" : "Font Smaller");
    }
}

TEST(FormatCommands, AlignCenterSetsBothAlignmentsAndRedrawsTheWholeViewOnlyForAFlowingItem)
{
    // The sixth argument of Add is passed as !flowing, so false there gives the flowing item, as
    // in the box-align test below.
    for (const bool flowing : {true, false}) {
        FormatCanvas c;
        CItem* para = c.Add(ITEM_PARAGRAPH, 10, 10, 200, 40, !flowing);
        c.LayOut();
        c.Select({para});
        // Redraws are counted relative to this point: one whole-view redraw is expected for the
        // flowing paragraph, none for the other one.
        const int redraws = c.view().RedrawCount();
        const FormatCanvas::Counts before = c.Count();
        c.Run(ID_ALIGN_CENTER);
        // Center stores 2 in both the text and the block alignment. One step, "Text Align", covers
        // both fields.
        EXPECT_EQ(para->m_nTextAlign, 2);
        EXPECT_EQ(para->m_nBlockAlign, 2);
        EXPECT_EQ(c.view().RedrawCount() - redraws, flowing ? 1 : 0) << "flowing " << flowing;
        c.ExpectOneUndoStep(before, "Text Align");
    }
    // Right and Left are checked the same way on a plain text item: codes 1 and 0, written into
    // both fields.
    FormatCanvas c;
    CItem* text = c.Add(ITEM_TEXT, 10, 10);
    c.Select({text});
    c.Run(ID_ALIGN_RIGHT);
    EXPECT_EQ(text->m_nTextAlign, 1);
    EXPECT_EQ(text->m_nBlockAlign, 1);
    c.Run(ID_ALIGN_LEFT);
    EXPECT_EQ(text->m_nTextAlign, 0);
    EXPECT_EQ(text->m_nBlockAlign, 0);
}

TEST(FormatCommands, TextAlignDialogOpensOnTheItemsChoiceAndStoresItsCode)
{
    // item code -> the choice shown (Undefined, Left, Right, Center, Justified)
    const int opensOn[][2] = {{0, 0}, {4, 1}, {1, 2}, {2, 3}, {3, 4}};
    // Code 0 opens on Undefined and code 4 opens on Left. So the stored code and the dialog's
    // index differ for every code except 0.
    for (const auto& k : opensOn) {
        FormatCanvas c;
        CItem* text = c.Add(ITEM_TEXT, 10, 10);
        text->m_nTextAlign = k[0];
        c.Select({text});
        // -2 is not a valid choice, so it stays only if the dialog was never shown; the hook then
        // cancels, and nothing is stored.
        int shown = -2;
        c.Answer<DTextAlign>([&](DTextAlign& d) { shown = d.m_nAlign; }, false);
        c.Run(ID_TEXT_ALIGN_DIALOG);
        EXPECT_EQ(shown, k[1]) << "code " << k[0];
    }
    // the choice -> the code stored
    const int stores[][2] = {{0, 0}, {1, 4}, {2, 1}, {3, 2}, {4, 3}};
    // This is the inverse of the table above. Item a starts at code 4 and b at its default; every
    // choice is written to both items.
    for (const auto& k : stores) {
        FormatCanvas c;
        CItem* a = c.Add(ITEM_TEXT, 10, 10);
        CItem* b = c.Add(ITEM_TEXT, 10, 100);
        a->m_nTextAlign = 4;
        c.Select({a, b});
        const FormatCanvas::Counts before = c.Count();
        // The comma operator sets the choice and then shows it in the dialog's controls with
        // UpdateData(FALSE), before the hook presses OK.
        c.Answer<DTextAlign>([&](DTextAlign& d) { d.m_nAlign = k[0], d.UpdateData(FALSE); }, true);
        c.Run(ID_TEXT_ALIGN_DIALOG);
        EXPECT_EQ(a->m_nTextAlign, k[1]) << "choice " << k[0];
        EXPECT_EQ(b->m_nTextAlign, k[1]) << "choice " << k[0];
        c.ExpectOneUndoStep(before, "Text Align");
    }
}

TEST(FormatCommands, TextAlignOkOnWhatEveryItemShowsChangesNothing)
{
    // OK on the alignment every selected item already has is no change: no undo step, the
    // project as it was (the items' codes included: none and left are both shown as left)
    for (const int code : {0, 2, 4}) {
        // Codes 0 and 4 both open on Left and code 2 opens on Center. So pressing OK unchanged
        // must not turn a 0 into a 4.
        FormatCanvas c;
        CItem* a = c.Add(ITEM_TEXT, 10, 10);
        CItem* b = c.Add(ITEM_TEXT, 10, 100);
        a->m_nTextAlign = code;
        b->m_nTextAlign = code;
        c.LayOut();
        c.Select({a, b});
        // SetUploaded marks every state as 2 and clears the modified flag. The snapshot therefore
        // includes those states, and ExpectUnchanged can require that the document is not
        // modified.
        c.SetUploaded();
        const std::vector<BYTE> bytes = c.Bytes();
        // The empty action presses OK on exactly what the dialog opened with.
        c.Answer<DTextAlign>([](DTextAlign&) {}, true);
        c.Run(ID_TEXT_ALIGN_DIALOG);
        c.ExpectUnchanged(bytes);
    }
}

TEST(FormatCommands, BoxAlignStoresItsFourChoicesAndTheirMargins)
{
    // Choice and code differ for each row: choices 0 to 3 store codes 3, 0, 1 and 2. The flags
    // give the margins expected to be automatic.
    const struct {
        int choice, code;
        bool leftAuto, rightAuto;
    } cases[] = {
        {0, 3, false, false}, // Undefined: no automatic margin
        {1, 0, false, true},  // To Left Edge
        {2, 1, true, false},  // To Right Edge
        {3, 2, true, true},   // Centered
    };
    for (const auto& k : cases) {
        FormatCanvas c;
        // The item starts at code 1, which the dialog shows as choice 2, To Right Edge. Picking
        // choice 2 again stores the same code.
        CItem* text = c.Add(ITEM_TEXT, 10, 10, 200, 40, false);
        text->m_nBlockAlign = 1;
        c.LayOut();
        c.Select({text});
        int shown = -2;
        const FormatCanvas::Counts before = c.Count();
        c.Answer<DBoxAlign>([&](DBoxAlign& d) { shown = d.m_nAlign, d.m_nAlign = k.choice, d.UpdateData(FALSE); },
                            true);
        c.Run(ID_BOX_ALIGN_DIALOG);
        EXPECT_EQ(shown, 2) << "opens on the item's own value (To Right Edge)";
        EXPECT_EQ(text->m_nBlockAlign, k.code);
        // Only the row that stores 1, its starting value, adds no undo record; every other row
        // adds one "Box Align" step.
        if (k.code == 1) // the value it had: no change, no step
            EXPECT_EQ(c.Count().undo, before.undo);
        else
            c.ExpectOneUndoStep(before, "Box Align");
        // on the canvas too: only right and centred move the flowing item off the left
        const int left = c.page->m_nInset[SIDE_LEFT];
        EXPECT_EQ(text->m_nX == left, !k.leftAuto) << "choice " << k.choice << " x " << text->m_nX;
        // The written margin style must contain "margin-left:auto;" and "margin-right:auto;"
        // exactly as the flags say. For example, Centered has both, and To Left Edge has only the
        // right one.
        const CString margins = WriteMarginStyle(text->m_margin, text->m_nBlockAlign);
        EXPECT_EQ(margins.Find("margin-left:auto;") >= 0, k.leftAuto) << margins.GetString();
        EXPECT_EQ(margins.Find("margin-right:auto;") >= 0, k.rightAuto) << margins.GetString();
    }
}

TEST(FormatCommands, HeadingStyleChangesTheStylesheetAndSendsEverythingAgain)
{
    FormatCanvas c;
    // A second page shows that the style change marks every page to be sent again, not just the
    // page being edited.
    CPage* second = AddPage(c.doc, 600, 400, 0xFFFFFF, "second");
    CItem* heading = c.Add(ITEM_HEADING, 10, 10, 200, 40, false);
    heading->m_nFontSize = 0;
    c.LayOut();
    c.SetUploaded();
    second->m_nUploadState = 2;
    const FormatCanvas::Counts before = c.Count();
    CString css;
    // Before the command the stylesheet has no 37pt rule, so the later search proves the command
    // added it.
    BuildSiteCss(c.doc, css);
    EXPECT_EQ(css.Find("font-size:37pt;"), -1);
    // Control 1000 of the style dialog receives the size as text. For Heading 3 the size lands in
    // m_styles[2].
    c.Answer<DFontStyle>([](DFontStyle& d) { d.SetDlgItemText(1000, "37"); }, true);
    c.Run(ID_STYLE_HEADING3);
    EXPECT_EQ(c.doc.m_styles.m_styles[2].m_nSize, 37);
    BuildSiteCss(c.doc, css);
    // The size is searched for only after the first "h3". A 37pt rule elsewhere in the stylesheet
    // therefore does not satisfy the check.
    const int h3 = css.Find("h3");
    ASSERT_GE(h3, 0) << css.GetString();
    EXPECT_GT(css.Find("font-size:37pt;", h3), h3) << css.GetString();
    // The stylesheet and both pages are reset from 2 to 0, so all of them are sent again.
    EXPECT_EQ(c.doc.PublishState().m_nCssUploadState, 0);
    EXPECT_EQ(c.page->m_nUploadState, 0);
    EXPECT_EQ(second->m_nUploadState, 0);
    EXPECT_TRUE(c.doc.IsModified());
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), before.undo + 1) << "a style edit is one undo step";
    EXPECT_EQ(c.hints.size(), before.hints + 1);
}

// Each style command is one change of the whole site (the stylesheet and every page are
// sent again) and one undo step named after it, so that Edit/Undo takes back just the style
// and nothing before it: the project's bytes come back, the saved state with them.
TEST(FormatCommands, StyleCommandsAreOneChangeOfTheWholeSiteAndOneUndoStep)
{
    const struct {
        UINT id;
        // Each row has a function that finds the style the command edits. The default link has
        // none, since it is checked through its colour.
        CTextStyle* (*style)(CKJDoc&);
        const char* step;
    } cases[] = {
        {ID_STYLE_DEFAULT_FONT, [](CKJDoc& d) { return &d.m_styles.m_base; }, "Default Font"},
        {ID_STYLE_NORMAL, [](CKJDoc& d) { return &d.m_styles.m_base; }, "Normal Text"},
        {ID_STYLE_HEADING1, [](CKJDoc& d) { return &d.m_styles.m_styles[0]; }, "Heading 1 <h1>"},
        {ID_STYLE_HEADING6, [](CKJDoc& d) { return &d.m_styles.m_styles[5]; }, "Heading 6 <h6>"},
        {ID_STYLE_PREFORMATTED, [](CKJDoc& d) { return &d.m_styles.m_styles[6]; }, "Preformatted <pre>"},
        {ID_STYLE_DEFAULT_LINK, nullptr, "Default Link"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.step);
        FormatCanvas c;
        CPage* second = AddPage(c.doc, 600, 400, 0xFFFFFF, "second");
        c.Add(ITEM_TEXT, 10, 10);
        c.LayOut();
        c.SetUploaded();
        second->m_nUploadState = 2;
        c.doc.SetModifiedFlag(false);
        const std::vector<BYTE> saved = c.Bytes();
        // Restores the plugged dialog functions when each iteration ends, so the link plug below
        // does not leak into the next row or test.
        PluggedDialogs plug;
        // The default link style is edited through a plugged function instead of a modal dialog.
        // It sets the colour and reports OK.
        GetCommandDialogs().defaultLinkStyle = [](CLinkStyle& style, QWidget*) {
            style.m_crColor = RGB(0, 99, 0);
            return IDOK;
        };
        // The size answer serves the five font-style rows. In the link row no modal dialog is
        // expected at all.
        c.Answer<DFontStyle>([](DFontStyle& d) { d.SetDlgItemText(1000, "23"); }, true);
        ASSERT_TRUE(c.Enabled(k.id)) << k.id;
        c.Run(k.id);
        if (k.style)
            EXPECT_EQ(k.style(c.doc)->m_nSize, 23) << k.id;
        else
            EXPECT_EQ(c.doc.m_styles.m_link.m_crColor, RGB(0, 99, 0));
        ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u) << k.id;
        // NextUndo exposes the step's name and whether it covers the whole site. Both must match
        // the command just run.
        const std::optional<CKJDoc::UndoStep> step = c.doc.NextUndo();
        ASSERT_TRUE(step);
        EXPECT_EQ(step->description, CString(k.step));
        EXPECT_TRUE(step->wholeSite);
        EXPECT_EQ(c.hints.size(), 1u) << k.id;
        EXPECT_TRUE(c.doc.IsModified()) << k.id;
        EXPECT_EQ(c.doc.PublishState().m_nCssUploadState, 0) << k.id;
        EXPECT_EQ(c.page->m_nUploadState, 0) << k.id;
        EXPECT_EQ(second->m_nUploadState, 0) << k.id;
        // Undo runs through the same command route. Afterwards it must leave no records, a
        // document that is not modified, and bytes equal to the saved snapshot, upload states
        // included.
        c.Run(ID_EDIT_UNDO);
        EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 0u);
        EXPECT_FALSE(c.doc.IsModified()) << "Undo of the one change since the save";
        EXPECT_EQ(c.Bytes(), saved) << "Undo gives back the project as it was";
    }
}

// The user's own text typed before a style command stays when Undo takes the style back:
// Undo reaches no further than the style.
TEST(FormatCommands, UndoAfterAStyleCommandTakesBackTheStyleOnly)
{
    FormatCanvas c;
    CItem* text = c.Add(ITEM_TEXT, 10, 10);
    c.LayOut();
    {
        // The scope records an "Edit Text" step around the text change; it closes at the brace.
        // The style command then becomes the second of two records.
        CEditScope scope(c.doc, c.page, c.page, text, "Edit Text");
        text->m_strText = CWString(u"Texts Mine.");
    }
    // This snapshot already holds the typed text. After Undo the bytes must match it, not the
    // project from before the typing.
    const std::vector<BYTE> typed = c.Bytes();
    const int size = c.doc.m_styles.m_base.m_nSize;
    c.Answer<DFontStyle>([](DFontStyle& d) { d.SetDlgItemText(1000, "14"); }, true);
    c.Run(ID_STYLE_DEFAULT_FONT);
    ASSERT_EQ(c.doc.m_styles.m_base.m_nSize, 14);
    ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 2u);
    c.Run(ID_EDIT_UNDO);
    EXPECT_EQ(c.doc.m_styles.m_base.m_nSize, size) << "the style is taken back";
    // The item is read again from the page instead of through the old pointer, so the check holds
    // whether or not Undo rebuilt the children.
    CItem* now = c.page->GetChild(0);
    EXPECT_TRUE(now->m_strText == CWString(u"Texts Mine.")) << "the typed text stays";
    EXPECT_EQ(c.Bytes(), typed);
    EXPECT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
}

TEST(FormatCommands, CancelledHeadingStyleLaysOutAgainButMarksNothing)
{
    FormatCanvas c;
    c.Add(ITEM_HEADING, 10, 10, 200, 40, false);
    c.LayOut();
    c.SetUploaded();
    const std::vector<BYTE> bytes = c.Bytes();
    const int redraws = c.view().RedrawCount();
    // The size is typed and then cancelled. The view must still be redrawn, while the bytes, the
    // stylesheet state and the page state stay as they were.
    c.Answer<DFontStyle>([](DFontStyle& d) { d.SetDlgItemText(1000, "37"); }, false);
    c.Run(ID_STYLE_HEADING3);
    EXPECT_GT(c.view().RedrawCount(), redraws);
    c.ExpectUnchanged(bytes);
    EXPECT_EQ(c.doc.PublishState().m_nCssUploadState, 2);
    EXPECT_EQ(c.page->m_nUploadState, 2);
}

TEST(FormatCommands, BordersGoToEverySelectedItemAndOneUndoRestoresThem)
{
    FormatCanvas c;
    // A group sits among the text items, so the borders must reach an item kind that has no text
    // of its own.
    CItem* items[] = {c.Add(ITEM_TEXT, 10, 10), c.Add(ITEM_GROUP, 10, 100), c.Add(ITEM_PARAGRAPH, 200, 10)};
    items[0]->m_strText.FromUtf8("Text");
    items[2]->m_strText.FromUtf8("Paragraph words");
    c.LayOut();
    c.Select({items[0], items[1], items[2]});
    c.SetUploaded();
    const std::vector<BYTE> bytes = c.Bytes();
    const FormatCanvas::Counts before = c.Count();
    CBorderSide wanted;
    wanted.m_color = RGB(200, 10, 10);
    wanted.m_nWidth = 4;
    wanted.m_nStyle = kBorderSolid;
    // The Borders command opens a property sheet whose page 0 is the DBorder for all sides.
    // ASSERT_NE inside the lambda leaves only the lambda.
    c.Answer<CPropertySheet>(
        [&](CPropertySheet& sheet) {
            auto* all = dynamic_cast<DBorder*>(sheet.GetPage(0));
            ASSERT_NE(all, nullptr);
            all->m_side = wanted;
            all->UpdateData(FALSE);
        },
        true);
    c.Run(ID_ITEM_BORDERS);
    // The selection is read after the command, and every selected item must hold the wanted
    // all-sides border.
    for (CItem* item : c.SelectedNow())
        EXPECT_EQ(item->m_borders[BORDER_ALL], wanted);
    c.ExpectOneUndoStep(before, "Borders");
    c.ExpectAllUploadStatesReset();
    SaveScreenshot(c.view().RenderClient(), "format-borders");
    // A single Undo must restore all three items. SetUploaded then puts the upload states back to
    // 2, because Undo resets them as any change does.
    c.Undo();
    c.SetUploaded(); // an undo sends the page again, as any change does
    EXPECT_EQ(FirstDifference(c.Bytes(), bytes), -1) << "one Edit/Undo restores every item";
}

TEST(FormatCommands, FontOnArtisticTextCopiesItsDescriptionToTheShapes)
{
    FormatCanvas c;
    auto* art = static_cast<CImageItemBase*>(c.Add(ITEM_ARTISTIC_TEXT, 10, 10));
    auto* shape1 = static_cast<CImageItemBase*>(c.Add(ITEM_SHAPE, 10, 150, 120, 80));
    auto* shape2 = static_cast<CImageItemBase*>(c.Add(ITEM_SHAPE, 200, 150, 120, 80));
    art->m_crText = RGB(0, 128, 0);
    art->m_strText.FromUtf8("Artistic");
    shape1->m_strText.FromUtf8("One");
    shape2->m_strText.FromUtf8("Two");
    // Settle renders each image-based item between two layouts. The font change then starts from
    // drawn looks, as in a shown project.
    c.Settle();
    c.Select({art, shape1, shape2});
    c.SetUploaded();
    const FormatCanvas::Counts before = c.Count();
    // the program's font dialog, as for every text, on the artistic text's font; no web
    // font for a text drawn into a picture
    const LOGFONT opened = art->m_lf;
    bool webFontOff = false;
    QString shownFace;
    c.Answer<DFont>(
        [&](DFont& d) {
            // The web-font control must be disabled when the dialog is opened for a text drawn
            // into a picture.
            webFontOff = !d.GetDlgItem(DFont::kWebFont)->isEnabled();
            shownFace = d.GetDlgItemText(DFont::kFace).ToQString();
            d.m_strFace = "Liberation Serif";
            d.m_nSize = 30; // points: 40 pixels
            d.m_nBold = 1;
            d.m_crColor = RGB(0, 0, 160);
            d.UpdateData(FALSE);
        },
        true);
    c.Run(ID_ITEM_FONT);
    EXPECT_TRUE(webFontOff);
    EXPECT_EQ(shownFace, QString::fromLatin1(opened.lfFaceName));
    EXPECT_STREQ(art->m_lf.lfFaceName, "Liberation Serif");
    EXPECT_EQ(art->m_lf.lfHeight, -40);
    EXPECT_EQ(art->m_lf.lfWeight, FW_BOLD);
    EXPECT_EQ(art->m_lf.lfItalic, opened.lfItalic) << "what was left as shown stays";
    // Both selected shapes receive the artistic text's whole LOGFONT and the new colour, so all
    // three items end with one identical description.
    for (CImageItemBase* shape : {shape1, shape2}) {
        EXPECT_EQ(shape->m_lf, art->m_lf);
        EXPECT_EQ(shape->m_crText, RGB(0, 0, 160)) << "the fill colour goes with the font";
    }
    c.ExpectOneUndoStep(before, "Font");
    c.ExpectAllUploadStatesReset();
    SaveScreenshot(c.view().RenderClient(), "format-font-rendered");
}

TEST(FormatCommands, FontDialogGivesTheSevenValuesToEverySelectedItem)
{
    FormatCanvas c;
    CItem* para = c.Add(ITEM_PARAGRAPH, 10, 10, 200, 60);
    CItem* text = c.Add(ITEM_TEXT, 10, 100, 200, 40);
    // The paragraph holds markup, and the plain text starts with decoration 3; both must end with
    // the dialog's values.
    para->m_strText.FromUtf8("Paragraph <b>&amp;</b> text");
    text->m_strText.FromUtf8("Text item");
    text->m_nDecoration = 3;
    c.LayOut();
    c.Select({para, text});
    const FormatCanvas::Counts before = c.Count();
    CString caption;
    c.Answer<DFont>(
        [&](DFont& d) {
            // The window title is captured to check that it contains "Font : ".
            caption = CString::FromQString(d.windowTitle());
            d.m_nSize = 18;
            d.m_strFace = "Arial";
            d.m_nBold = 1;
            d.m_nItalic = 0;
            d.m_nUnderline = 2;
            d.m_crColor = RGB(10, 20, 200);
            d.UpdateData(FALSE);
        },
        true);
    c.Run(ID_ITEM_FONT);
    EXPECT_GE(caption.Find("Font : "), 0) << caption.GetString();
    for (CItem* item : {para, text}) {
        EXPECT_EQ(item->m_nFontSize, 18);
        EXPECT_EQ(item->m_strFontFace, CString("Arial"));
        EXPECT_EQ(item->m_nBold, 1);
        EXPECT_EQ(item->m_nItalic, 0);
        // Underline 2 from the dialog replaces the text's decoration 3 and the paragraph's value
        // alike.
        EXPECT_EQ(item->m_nDecoration, 2);
        EXPECT_EQ(item->m_crText, RGB(10, 20, 200));
    }
    c.ExpectOneUndoStep(before, "Font");
    SaveScreenshot(c.view().RenderClient(), "format-font-dialog");
}

TEST(FormatCommands, TextColorRendersAnImageButtonAgainAndOnlyRecalculatesAParagraph)
{
    FormatCanvas c;
    auto* button = static_cast<CImageItemBase*>(c.Add(ITEM_IMAGE_BUTTON, 10, 10, 160, 40));
    CItem* para = c.Add(ITEM_PARAGRAPH, 10, 100, 200, 60);
    button->m_strText.FromUtf8("Press");
    para->m_strText.FromUtf8("Some words");
    c.LayOut();
    c.Select({button, para});
    c.SetUploaded();
    // The button's first state bitmap is flattened row by row into pixels. Comparing afterwards
    // proves the caption was drawn again in the new colour.
    const std::vector<std::uint32_t> looks = Pixels(button->StateBitmap(0));
    const FormatCanvas::Counts before = c.Count();
    c.Answer<DChooseColor>([](DChooseColor& d) { d.SetColor(RGB(255, 0, 0)); }, true);
    c.Run(ID_ITEM_TEXT_COLOR);
    EXPECT_EQ(button->m_crText, RGB(255, 0, 0));
    EXPECT_EQ(para->m_crText, RGB(255, 0, 0));
    EXPECT_NE(Pixels(button->StateBitmap(0)), looks) << "the button's caption is drawn in the new colour";
    c.ExpectOneUndoStep(before, "Text Color");
    c.ExpectAllUploadStatesReset();
    SaveScreenshot(c.view().RenderClient(), "format-text-color");
}

TEST(FormatCommands, PaddingGoesToEveryItemAndAbsentRecordsStayAbsent)
{
    FormatCanvas c;
    CItem* with = c.Add(ITEM_TEXT, 10, 10);
    CItem* without = c.Add(ITEM_TEXT, 10, 100);
    // One item is given a per-side padding record and the other has none. This shows that the
    // command fills an existing record but never creates one.
    if (!with->m_pPadding)
        with->m_pPadding = std::make_unique<CBoxSpacing>();
    without->m_pPadding.reset();
    c.Select({with, without});
    const FormatCanvas::Counts before = c.Count();
    c.Answer<DPadding>(
        [](DPadding& d) {
            d.m_nPadding = 9;
            d.m_padding.m_bLeft = 1;
            d.m_padding.m_nLeft = 5;
            d.UpdateData(FALSE);
        },
        true);
    c.Run(ID_ITEM_PADDING);
    // The overall padding 9 goes to both items, while the left value 5 lands only in the record
    // that already existed.
    EXPECT_EQ(with->m_nPadding, 9);
    EXPECT_EQ(without->m_nPadding, 9);
    ASSERT_TRUE(with->m_pPadding);
    EXPECT_EQ(with->m_pPadding->m_nLeft, 5);
    EXPECT_FALSE(without->m_pPadding);
    c.ExpectOneUndoStep(before, "Padding");
}

TEST(FormatCommands, BackgroundWithNothingSelectedEditsTheContainerAndListsNewTextures)
{
    FormatCanvas c;
    c.Add(ITEM_TEXT, 10, 10);
    ASSERT_TRUE(c.page->m_pFill);
    PluggedDialogs plug;
    // With nothing selected the background dialog edits the page's own fill. The plugged function
    // also adds a texture to the document, which must then appear in the site tree.
    GetCommandDialogs().background = [&c](CFillStyle& fill, CKJDoc& doc, const CString& caption, QWidget*) {
        EXPECT_GE(caption.Find(" : "), 0);
        fill.m_nKind = 0;
        fill.m_crSecond = RGB(1, 2, 3);
        auto texture = std::make_unique<CPicture>();
        texture->m_strThirdName = "tex1.png";
        doc.m_textures.push_back(std::move(texture));
        return IDOK;
    };
    c.SetUploaded();
    const FormatCanvas::Counts before = c.Count();
    c.Run(ID_ITEM_BACKGROUND);
    EXPECT_EQ(c.page->m_pFill->m_crSecond, RGB(1, 2, 3));
    c.ExpectOneUndoStep(before, "Background");
    EXPECT_EQ(c.page->m_nUploadState, 0);
    bool listed = false;
    // The scan looks at the first column of every top-level entry of the frame's tree for the
    // texture's name.
    for (int i = 0; i < c.f->frame.tree->topLevelItemCount(); ++i)
        listed = listed || c.f->frame.tree->topLevelItem(i)->text(0).contains(QStringLiteral("tex1"));
    EXPECT_TRUE(listed) << "the new texture has its site-tree entry";
}

TEST(FormatCommands, CommandsWhoseDialogIsMissingAreDisabled)
{
    PluggedDialogs plugged;
    // With both dialog functions cleared, their commands must report disabled. Running them anyway
    // must change no byte, record or hint.
    GetCommandDialogs().background = nullptr;
    GetCommandDialogs().defaultLinkStyle = nullptr;
    FormatCanvas c;
    CItem* text = c.Add(ITEM_TEXT, 10, 10);
    c.Select({text});
    for (UINT id : {ID_ITEM_BACKGROUND, ID_STYLE_DEFAULT_LINK}) {
        EXPECT_FALSE(c.Enabled(id)) << id;
        const std::vector<BYTE> bytes = c.Bytes();
        c.Run(id);
        c.ExpectUnchanged(bytes);
    }
}

TEST(FormatCommands, UpdateHandlersFollowTheSelection)
{
    const UINT textStyle[] = {ID_ITEM_TEXT_COLOR, ID_ITEM_FONT, ID_LARGER_FONT, ID_SMALLER_FONT, ID_BOLD,
                              ID_ITALIC,          ID_UNDERLINE};
    // The text-style commands are enabled whenever any selected item carries text: a group alone
    // does not, but a group with a shape does. Padding, borders and both align dialogs need only a
    // non-empty selection.
    const struct {
        std::vector<int> types;
        bool text;
    } cases[] = {
        {{ITEM_PARAGRAPH}, true},
        {{ITEM_ARTISTIC_TEXT}, true},
        {{ITEM_TABLE}, true},
        {{ITEM_IMAGE}, false},
        {{ITEM_GROUP}, false},
        {{ITEM_GROUP, ITEM_SHAPE}, true},
        {{ITEM_YOUTUBE, ITEM_HTML}, false},
        {{}, false},
    };
    for (const auto& k : cases) {
        FormatCanvas c;
        std::vector<CItem*> items;
        int y = 10;
        for (int type : k.types)
            items.push_back(c.Add(type, 10, (y += 60)));
        c.Select(items);
        for (UINT id : textStyle)
            EXPECT_EQ(c.Enabled(id), k.text) << id << " with " << k.types.size() << " items";
        for (UINT id : {ID_ITEM_PADDING, ID_ITEM_BORDERS, ID_TEXT_ALIGN_DIALOG, ID_BOX_ALIGN_DIALOG})
            EXPECT_EQ(c.Enabled(id), !items.empty()) << id;
    }
    // without a container everything is off
    FormatCanvas c;
    CItem* text = c.Add(ITEM_TEXT, 10, 10);
    c.Select({text});
    // Clearing the container chain turns every listed command off, even with a text item selected.
    c.view().SetContainerChain({});
    for (UINT id : {ID_ITEM_FONT, ID_BOLD, ID_ITEM_PADDING, ID_ITEM_BORDERS, ID_TEXT_ALIGN_DIALOG, ID_BOX_ALIGN_DIALOG})
        EXPECT_FALSE(c.Enabled(id)) << id;
}

// Every command of the dialogs here: Cancel leaves the project archive and the undo list
// as they were, and sends no hint.
TEST(FormatCommands, CancelLeavesTheProjectByteIdentical)
{
    const UINT ids[] = {ID_ITEM_PADDING,      ID_ITEM_BORDERS,       ID_ITEM_TEXT_COLOR,    ID_ITEM_FONT,
                        ID_TEXT_ALIGN_DIALOG, ID_BOX_ALIGN_DIALOG,   ID_STYLE_DEFAULT_FONT, ID_STYLE_HEADING1,
                        ID_STYLE_HEADING6,    ID_STYLE_PREFORMATTED, ID_STYLE_NORMAL,       ID_ITEM_BACKGROUND,
                        ID_STYLE_DEFAULT_LINK};
    const int firstTypes[] = {ITEM_TEXT, ITEM_ARTISTIC_TEXT};
    // Every command is run once with plain text first and once with artistic text first. This
    // covers both the item-based and the image-based path of each dialog.
    for (int firstType : firstTypes)
        for (UINT id : ids) {
            FormatCanvas c;
            CItem* a = c.Add(firstType, 10, 10);
            CItem* b = c.Add(ITEM_PARAGRAPH, 10, 100, 200, 40, false);
            b->m_strText.FromUtf8("words");
            c.LayOut();
            c.Select({a, b});
            c.SetUploaded();
            PluggedDialogs plug;
            // plugged dialogs that edit in place and then cancel
            GetCommandDialogs().background = [](CFillStyle& fill, CKJDoc& doc, const CString&, QWidget*) {
                fill.m_crSecond = RGB(9, 9, 9);
                doc.m_textures.push_back(std::make_unique<CPicture>());
                return IDCANCEL;
            };
            GetCommandDialogs().defaultLinkStyle = [](CLinkStyle& style, QWidget*) {
                style.m_crColor = RGB(9, 9, 9);
                return IDCANCEL;
            };
            const std::vector<BYTE> bytes = c.Bytes();
            // every dialog gets something typed into it before Cancel
            c.Answer<CDialog>(
                [](CDialog& d) {
                    if (auto* font = dynamic_cast<DFontStyle*>(&d))
                        font->SetDlgItemText(1000, "41");
                    if (auto* colour = dynamic_cast<DChooseColor*>(&d))
                        colour->SetColor(RGB(1, 1, 1));
                },
                false);
            // The font dialog hook grows the LOGFONT and returns false. It is put back right after
            // the run, so later iterations start from the previous hook.
            const FontDialogHook previous = SetFontDialogHook([](LOGFONT& lf) {
                lf.lfHeight = -70;
                return false;
            });
            c.Run(id);
            SetFontDialogHook(previous);
            // The byte check includes the upload states of 2, and the CSS and page states are
            // checked once more, so a cancelled command marks nothing to be sent again.
            c.ExpectUnchanged(bytes);
            EXPECT_EQ(c.doc.PublishState().m_nCssUploadState, 2) << id;
            EXPECT_EQ(c.page->m_nUploadState, 2) << id;
        }
}

} // namespace

} // namespace format_commands_test
