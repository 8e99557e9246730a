// The CSS class dialogs: names and their rules, the kinds of new classes and their
// pictures, the live CSS text, the mouse-over block, the choice of a class, and what each
// confirmed or cancelled action leaves in the project.
#include "DialogTestSupport.h"

#include "document/DocTestSupport.h"
#include "support/ExternalTools.h"
#include "dialogs/ClassDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/OverColorDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "document/KJDoc.h"
#include "document/SiteCss.h"
#include "framework/ui/Translation.h"
#include "model/Page.h"
#include "model/items/ParagraphItem.h"

#include <gtest/gtest.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace class_dialogs_test {

using namespace dialogtest;

namespace {

// Presses the control with this id as a user would, so its clicked handler runs inside the open
// dialog. The id must name a button control.
void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }

// This is the value a modal hook hands back. It is the dialog's own result when a handler ended it
// (OK, Cancel or a button that ends it); otherwise it is IDCANCEL, as if the user had closed the
// window.
int Finish(CDialog& d) { return d.IsEnded() ? d.GetResult() : IDCANCEL; }

// Every dialog opened while it lives goes to the one handler (nested dialogs included).
struct ScopedHook {
    // Installs the handler and keeps the one set before. Nested scopes therefore restore in
    // reverse order.
    explicit ScopedHook(std::function<int(CDialog&)> hook) : previous(CDialog::SetModalHook(std::move(hook))) {}
    // Puts the previous handler back when the scope ends, also when an ASSERT leaves the test
    // early. Later tests then do not get this handler.
    ~ScopedHook() { CDialog::SetModalHook(previous); }
    CDialog::ModalHook previous;
};

// Reads each row text of the combo box with this id, in order, empty rows included. The id must
// name a QComboBox.
QStringList ComboEntries(CDialog& d, int id)
{
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// A project of two pages: the second shows a paragraph of class "Box"; the first shows
// nothing of it. Everything counts as uploaded and saved.
struct ClassFixture {
    // Owns the pages and the classes; the raw pointers below point into it and live exactly as
    // long as it does.
    CKJDoc doc;
    CPage* plain = nullptr;
    CPage* styled = nullptr;
    CParagraphItem* user = nullptr;
    // These pointers are not owners. Each points to a class held by a unique_ptr in
    // doc.m_styleClasses, so they stay valid while the fixture lives.
    CStyleClass* box = nullptr;
    CStyleClass* other = nullptr;

    ClassFixture()
    {
        for (int i = 0; i < 2; ++i) {
            // Page 0 is "index", which has no item of class "Box". Page 1 is "styled", which gets
            // the paragraph below.
            doc.m_pages.push_back(std::make_unique<CPage>());
            doc.m_pages.back()->m_strBaseName = i == 0 ? "index" : "styled";
        }
        plain = doc.m_pages[0].get();
        styled = doc.m_pages[1].get();
        user = doc.NewParagraph();
        // The paragraph names its class by text. BindItemClasses below turns that text into the
        // m_pStyleClass link that the later checks compare with box.
        user->m_strClass = "Box";
        styled->AddChild(user);
        // Of the two classes, "Box" has the kind that applies to any element, and "Other" has the
        // paragraph kind. So "Box" writes a bare ".Box" selector and "Other" writes a selector
        // with "p" in front.
        auto boxClass = std::make_unique<CStyleClass>(CLASS_ANY, 0);
        boxClass->m_strName = "Box";
        boxClass->m_nSize = 14;
        auto otherClass = std::make_unique<CStyleClass>(CLASS_P, 0);
        otherClass->m_strName = "Other";
        box = boxClass.get();
        other = otherClass.get();
        doc.m_styleClasses.push_back(std::move(boxClass));
        doc.m_styleClasses.push_back(std::move(otherClass));
        // Without this call the paragraph has no m_pStyleClass. The rename and delete checks
        // compare that pointer with box or with nullptr.
        doc.BindItemClasses();
        // Starting from "all uploaded, not modified" makes each change a dialog causes show up as
        // a 0 upload state or as IsModified().
        MarkAllUploaded();
    }
    void MarkAllUploaded()
    {
        // Upload state 2 is the value the checks read as uploaded; the dialogs drop it to 0 on the
        // pages and CSS they touch.
        for (auto& p : doc.m_pages)
            p->m_nUploadState = 2;
        doc.PublishState().m_nCssUploadState = 2;
        // Clears the flag that building the fixture set, so IsModified() reports only what the
        // dialog under check did.
        doc.SetModifiedFlag(false);
    }
};

} // namespace

TEST(ClassNames, FilterKeepsLettersAndDigitsWithNoDigitInFront)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"my-box 1", "mybox1"},       {"1abc", "abc"}, {"-1a", "a"}, {"x_1", "x1"}, {"123", ""}, {"!-- .;{}", ""},
        {"\xC3\x84pfel 2", "Apfel2"}, // accented letters become their base letters
        {"Plain", "Plain"},
    };
    // Traced: "my-box 1" loses the hyphen and the blank. "-1a" loses "-" and then "1", because the
    // digit would now be first. "123" has nothing left, so the stored name is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FilterClassName(c.typed), CString(c.stored));
    }
}

TEST(ClassDialog, OkStoresTheFilteredNameOrRefusesWithItsMessage)
{
    // The duplicate check runs on the filtered name. "Ot-her" filters to "Other", so it is refused
    // like "Other" itself. "?!-" filters to nothing and gets the empty-name message. Both refusals
    // leave "Box" in place, and OK does not end the dialog, so Finish-style handling sees
    // IDCANCEL.
    const struct {
        const char* typed;
        int result;
        const char* stored;  // the class's name afterwards
        const char* message; // the one message shown, or null
    } cases[] = {
        {"my-box 1", IDOK, "mybox1", nullptr},
        {"1abc", IDOK, "abc", nullptr},
        {"-1a", IDOK, "a", nullptr},
        {"x_1", IDOK, "x1", nullptr},
        {"?!-", IDCANCEL, "Box", "Enter class name"},
        {"Other", IDCANCEL, "Box", "A class named Other already exists."},
        {"Ot-her", IDCANCEL, "Box", "A class named Other already exists."},
        {"Box", IDOK, "Box", nullptr}, // its own name is no duplicate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh fixture per case keeps a rename stored by one case from changing the duplicates
        // seen by the next.
        ClassFixture f;
        MessageLog log;
        DClass dlg;
        dlg.m_pClass = f.box;
        dlg.m_pDoc = &f.doc;
        // RunDialog runs the dialog with the lambda acting as the user while it is open, and
        // returns the dialog's result.
        const int result = RunDialog(dlg, [&](CDialog& d) {
            Type(d.GetDlgItem(DClass::kName), QString::fromUtf8(c.typed));
            PressOk(d);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(f.box->m_strName, CString(c.stored));
        if (c.message) {
            // A refused OK shows exactly one message box, which MessageLog records instead of
            // showing.
            ASSERT_EQ(log.texts.size(), 1u);
            EXPECT_EQ(log.texts[0], CString(c.message));
        } else {
            EXPECT_TRUE(log.texts.empty());
        }
    }
}

TEST(ClassDialog, TypedNameShowsInThePreviewButReachesTheClassOnlyAtOk)
{
    ClassFixture f;
    // The saved bytes serve as a check of the whole project. If cancel left any trace in the
    // document, the later comparison would differ.
    const std::vector<BYTE> before = doctest::SaveToBytes(f.doc);
    CString preview;
    {
        // EditClassWithDialog opens DClass itself, so the hook is the only way to act inside it.
        ScopedHook hook([&](CDialog& d) {
            Type(d.GetDlgItem(DClass::kName), QStringLiteral("my box"));
            preview = d.GetDlgItemText(DClass::kCss);
            // Typing changes only the dialog's copy; the class record keeps its old name until OK.
            EXPECT_EQ(f.box->m_strName, CString("Box")) << "the record is not touched while typing";
            PressCancel(d);
            return Finish(d);
        });
        // A cancelled edit makes EditClassWithDialog return false.
        EXPECT_FALSE(EditClassWithDialog(f.doc, *f.box, nullptr));
    }
    // The preview writes the name as a CSS identifier (the blank escaped).
    EXPECT_EQ(preview.Left(12), CString(".my\\ box {\r\n"));
    EXPECT_EQ(f.box->m_strName, CString("Box"));
    EXPECT_EQ(f.user->m_strClass, CString("Box"));
    EXPECT_EQ(doctest::SaveToBytes(f.doc), before);
    EXPECT_FALSE(f.doc.IsModified());
    // Cancel must not drop the upload state of the page that uses the class.
    EXPECT_EQ(f.styled->m_nUploadState, 2);
}

TEST(ClassDialog, PreviewIsTheClassCssAfterEveryChange)
{
    ClassFixture f;
    f.other->m_strName = "ParaClass3";
    // Captured before the dialog opens. The first preview must equal the class's own CSS text,
    // unchanged.
    const CString initial = f.other->WriteCss();
    DClass dlg;
    dlg.m_pClass = f.other;
    dlg.m_pDoc = &f.doc;
    std::vector<CString> previews;
    // The font and padding sub-dialogs opened from DClass reach this same handler, so it tells
    // them apart by type and answers each one. Any other dialog is the DClass itself.
    ScopedHook hook([&](CDialog& d) {
        if (auto* font = dynamic_cast<DFont*>(&d)) {
            font->SetDlgItemText(DFont::kFace, "Arial");
            font->SetDlgItemText(DFont::kSize, "12");
            // OnOK is called directly here; it stores the fields and ends the font dialog, as the
            // OK button would.
            font->OnOK();
            return Finish(d);
        }
        if (auto* padding = dynamic_cast<DPadding*>(&d)) {
            padding->SetDlgItemText(DPadding::kPadding, "7");
            padding->OnOK();
            return Finish(d);
        }
        // Four snapshots: before any change, after the rename, after the font dialog, and after
        // the padding dialog. This shows that the preview follows each step.
        previews.push_back(d.GetDlgItemText(DClass::kCss));
        Type(d.GetDlgItem(DClass::kName), QStringLiteral("Lead"));
        previews.push_back(d.GetDlgItemText(DClass::kCss));
        // Opens DFont as a nested modal dialog. The handler above answers it before Click returns.
        Click(d, DClass::kFont); // Font
        previews.push_back(d.GetDlgItemText(DClass::kCss));
        Click(d, DClass::kPaddings); // Paddings
        previews.push_back(d.GetDlgItemText(DClass::kCss));
        Screenshot(d, "DClass");
        PressOk(d);
        return Finish(d);
    });
    // DoModal also goes through the hook, so the whole exchange happens inside this call.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(previews.size(), 4u);
    EXPECT_EQ(previews[0], initial);
    // A kind-1 class has "p" as its element, so its selector is "p." plus the name.
    EXPECT_EQ(previews[0].Left(15), CString("p.ParaClass3 {\r"));
    EXPECT_EQ(previews[1].Left(9), CString("p.Lead {\r"));
    // A face named Arial is written with a fallback list after it, not alone.
    EXPECT_NE(previews[2].Find("font-family:Arial, Helvetica, Liberation Sans, sans-serif;\r\n"), -1)
        << previews[2].GetString();
    EXPECT_NE(previews[2].Find("font-size:12pt;\r\n"), -1);
    EXPECT_NE(previews[3].Find("padding:7px;\r\n"), -1) << previews[3].GetString();
    // After OK the class is what the preview showed last.
    EXPECT_EQ(f.other->WriteCss(), previews[3]);
    EXPECT_EQ(f.other->m_strName, CString("Lead"));
    EXPECT_EQ(f.other->m_strFace, CString("Arial"));
    EXPECT_EQ(f.other->m_nPadding, 7);
}

TEST(ClassDialog, FontUnderlineEntriesAreTheClassDecorations)
{
    // Decoration 0 (inherit) has no row in the font dialog's list, so the list shows -1.
    // Decoration n shows as row n-1, and choosing row r stores r+1. Example: decoration 1 shows
    // row 0; choosing row 2 stores 3.
    const struct {
        const char* what;
        int decoration;  // the class's before
        int shownEntry;  // the underline list's row when the font dialog opens (-1 none)
        int chosenEntry; // the row chosen, -1 to leave the list alone
        int stored;      // the class's decoration after OK
    } cases[] = {
        {"inherit shows nothing and stays", 0, -1, -1, 0},
        {"none chosen on inherit", 0, -1, 0, 1},
        {"underline shown, kept", 2, 1, -1, 2},
        {"line-through chosen", 1, 0, 2, 3},
        {"underlined chosen", 3, 2, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClassFixture f;
        f.box->m_nDecoration = c.decoration;
        // -2 is not a valid row, so a case where the font dialog never opened cannot match any
        // expected row.
        int shown = -2;
        ScopedHook hook([&](CDialog& d) {
            if (dynamic_cast<DFont*>(&d)) {
                auto* list = qobject_cast<QComboBox*>(d.GetDlgItem(DFont::kUnderline));
                shown = list->currentIndex();
                if (c.chosenEntry >= 0)
                    list->setCurrentIndex(c.chosenEntry);
                PressOk(d);
                return Finish(d);
            }
            // Clicking Font in DClass opens DFont, which the branch above answers. Then DClass is
            // confirmed.
            Click(d, DClass::kFont);
            PressOk(d);
            return Finish(d);
        });
        ASSERT_TRUE(EditClassWithDialog(f.doc, *f.box, nullptr));
        EXPECT_EQ(shown, c.shownEntry);
        EXPECT_EQ(f.box->m_nDecoration, c.stored);
    }
}

TEST(ClassDialog, SubDialogChangesAreUndoneByCancel)
{
    ClassFixture f;
    const std::vector<BYTE> before = doctest::SaveToBytes(f.doc);
    ScopedHook hook([&](CDialog& d) {
        if (dynamic_cast<DPadding*>(&d)) {
            d.SetDlgItemText(DPadding::kPadding, "9");
            PressOk(d);
            return Finish(d);
        }
        if (dynamic_cast<DOverStyle*>(&d)) {
            // Row 3 of the over-style underline list. Sub-dialog OKs change only the working copy,
            // so DClass's Cancel must undo this together with the others.
            qobject_cast<QComboBox*>(d.GetDlgItem(DOverStyle::kUnderline))->setCurrentIndex(3);
            PressOk(d);
            return Finish(d);
        }
        if (dynamic_cast<DFont*>(&d)) {
            d.SetDlgItemText(DFont::kSize, "30");
            PressOk(d);
            return Finish(d);
        }
        if (dynamic_cast<DClass*>(&d)) {
            Click(d, DClass::kPaddings);
            Click(d, DClass::kOver);
            Click(d, DClass::kFont);
            // The preview already shows the padding and font size confirmed in the sub-dialogs,
            // even though the class will be cancelled.
            const CString shown = d.GetDlgItemText(DClass::kCss);
            EXPECT_NE(shown.Find("padding:9px;"), -1) << shown.GetString();
            EXPECT_NE(shown.Find("font-size:30pt;"), -1);
            PressCancel(d);
        }
        return Finish(d);
    });
    EXPECT_FALSE(EditClassWithDialog(f.doc, *f.box, nullptr));
    // These are the fixture's values (no padding, size 14, no hover decoration): none of the
    // confirmed sub-dialog values remain after Cancel.
    EXPECT_EQ(f.box->m_nPadding, 0);
    EXPECT_EQ(f.box->m_nSize, 14);
    EXPECT_EQ(f.box->m_nHoverDecoration, 0);
    EXPECT_EQ(doctest::SaveToBytes(f.doc), before);
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(ClassDialog, BackgroundButtonsWaitForTheBackgroundEditor)
{
    ClassFixture f;
    // Kept so it can be put back at the end. The setting is global and would otherwise reach later
    // tests.
    const ClassFillEditor standard = GetClassFillEditor();
    ASSERT_TRUE(standard) << "the background editor is there by default";
    {
        DClass dlg;
        dlg.m_pClass = f.box;
        // Without a document the dialog still opens. The background button's state depends only on
        // whether an editor is registered.
        RunDialog(dlg, [](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(DClass::kBackground)->isEnabled()); });
    }
    // With no editor registered, DClass disables its background button.
    SetClassFillEditor(nullptr);
    {
        DClass dlg;
        dlg.m_pClass = f.box;
        RunDialog(dlg, [](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(DClass::kBackground)->isEnabled()); });
    }
    // With an editor the class's own fill is the one edited, under its caption.
    CString caption;
    SetClassFillEditor([&](CFillStyle& fill, CKJDoc*, const CString& text, QWidget*) {
        caption = text;
        fill.m_crColor = 0x0000FF;
        return true;
    });
    ScopedHook hook([&](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(DClass::kBackground)->isEnabled());
        Click(d, DClass::kBackground);
        // Colour values are stored with the low byte as red, so 0x0000FF is written as #FF0000 in
        // the CSS.
        EXPECT_NE(d.GetDlgItemText(DClass::kCss).Find("background-color:#FF0000;"), -1)
            << d.GetDlgItemText(DClass::kCss).GetString();
        PressOk(d);
        return Finish(d);
    });
    EXPECT_TRUE(EditClassWithDialog(f.doc, *f.box, nullptr));
    SetClassFillEditor(standard);
    // The caption is "Class Background : " followed by the class name.
    EXPECT_EQ(caption, CString("Class Background : Box"));
    EXPECT_EQ(f.box->m_fill.m_crColor, 0x0000FFu);
}

TEST(OverStyle, BindsTheHoverValuesBothWaysUntranslated)
{
    // This flag keeps DOverStyle's texts out of the translation lookup; the translation check
    // further down depends on it.
    EXPECT_FALSE(kOverStyleTemplate.translate);
    EXPECT_EQ(kOverStyleTemplate.resource, 321);
    CStyleClass cls(CLASS_A, 2);
    cls.m_crHoverColor = 0x00FF00;
    cls.m_crSpare = 0xFF000000;
    cls.m_nHoverBold = 1;
    cls.m_nHoverItalic = 0;
    cls.m_nHoverDecoration = 2;
    DOverStyle dlg;
    dlg.m_pClass = &cls;
    EXPECT_EQ(
        RunDialog(dlg,
                  [](CDialog& d) {
                      // The first row is blank, so decoration n is row n here. In DFont's list the
                      // rows are shifted by one.
                      EXPECT_EQ(ComboEntries(d, DOverStyle::kUnderline),
                                (QStringList{"", "no underline", "underlined", "strike-through"}));
                      // The stored decoration 2 selects the "underlined" row.
                      EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DOverStyle::kUnderline))->currentIndex(), 2);
                      EXPECT_TRUE(qobject_cast<QCheckBox*>(d.GetDlgItem(DOverStyle::kBold))->isChecked());
                      EXPECT_FALSE(qobject_cast<QCheckBox*>(d.GetDlgItem(DOverStyle::kItalic))->isChecked());
                      EXPECT_TRUE(d.GetDlgItem(DOverStyle::kBackground)->isEnabled()); // the background editor is there
                      // Row 3 "strike-through" stores decoration 3, which the CSS writes as
                      // line-through.
                      qobject_cast<QComboBox*>(d.GetDlgItem(DOverStyle::kUnderline))->setCurrentIndex(3);
                      qobject_cast<QCheckBox*>(d.GetDlgItem(DOverStyle::kItalic))->setChecked(true);
                      PressOk(d);
                  }),
        IDOK);
    EXPECT_EQ(cls.m_nHoverDecoration, 3);
    EXPECT_EQ(cls.m_nHoverItalic, 1);
    EXPECT_EQ(cls.m_nHoverBold, 1);
    EXPECT_EQ(cls.m_crHoverColor, 0x00FF00u);
    // The hover block of a link class shows what was chosen.
    EXPECT_NE(cls.WriteCss().Find(".AClass2:hover {\r\ncolor:#00FF00;\r\nfont-style:italic;\r\nfont-weight:bold;\r\n"
                                  "text-decoration:line-through;"),
              -1)
        << cls.WriteCss().GetString();

    DOverStyle cancelled;
    cancelled.m_pClass = &cls;
    // A second dialog on the same record chooses row 1 and cancels; the value stored by the
    // earlier OK must stay.
    RunDialog(cancelled, [](CDialog& d) {
        qobject_cast<QComboBox*>(d.GetDlgItem(DOverStyle::kUnderline))->setCurrentIndex(1);
        PressCancel(d);
    });
    EXPECT_EQ(cls.m_nHoverDecoration, 3);
}

TEST(OverStyle, CancelPutsTheHoverBackgroundBack)
{
    const ClassFillEditor standard = GetClassFillEditor();
    CString caption;
    // Changes two fields, so the check can see that Cancel restores the whole hover fill and not
    // only its colour.
    SetClassFillEditor([&](CFillStyle& fill, CKJDoc*, const CString& text, QWidget*) {
        caption = text;
        fill.m_crColor = 0x0000FF;
        fill.m_nDirection = 3;
        return true;
    });
    // Cancel runs first on a fresh record each time, so the two outcomes do not affect each other.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CStyleClass cls(CLASS_A, 2);
        cls.m_strName = "Nav";
        cls.m_hoverFill.m_crColor = 0x00CC00;
        DOverStyle dlg;
        dlg.m_pClass = &cls;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                Click(d, DOverStyle::kBackground);
                                // The fill editor writes straight into the record while the dialog
                                // is open. It is Cancel that puts the old hover fill back.
                                EXPECT_EQ(cls.m_hoverFill.m_crColor, 0x0000FFu) << "edited in the record";
                                if (ok)
                                    PressOk(d);
                                else
                                    PressCancel(d);
                            }),
                  ok ? IDOK : IDCANCEL);
        EXPECT_EQ(caption, CString("Class Over Background : Nav"));
        EXPECT_EQ(cls.m_hoverFill.m_crColor, ok ? 0x0000FFu : 0x00CC00u);
        // 0 is the direction a new class starts with; Cancel restores it along with the colour.
        EXPECT_EQ(cls.m_hoverFill.m_nDirection, ok ? 3 : 0);
        // the hover block shows the background only when it was kept
        EXPECT_EQ(cls.WriteCss().Find("#FF0000") >= 0, ok) << cls.WriteCss().GetString();
    }
    SetClassFillEditor(standard);
}

TEST(SelectClass, ListsKindZeroForEveryFilterAndOnlyKindZeroForNone)
{
    ClassFixture f; // "Box" kind 0, "Other" kind 1
    // Adds classes of kinds 3, 23 and 0 after the fixture's two. The list keeps the order of
    // m_styleClasses.
    for (const auto& [kind, name] : std::vector<std::pair<int, const char*>>{{3, "Head"}, {23, "Area"}, {0, "Any2"}}) {
        auto c = std::make_unique<CStyleClass>(kind, 0);
        c->m_strName = name;
        f.doc.m_styleClasses.push_back(std::move(c));
    }
    // Kind-0 classes are listed for each filter, and a filter adds only classes of that kind.
    // Filters -1, 0 and a kind nobody uses (12) list the kind-0 classes alone.
    const struct {
        int filter;
        QStringList listed;
    } cases[] = {
        {-1, {"Box", "Any2"}},        {0, {"Box", "Any2"}},          {1, {"Box", "Other", "Any2"}},
        {3, {"Box", "Head", "Any2"}}, {23, {"Box", "Area", "Any2"}}, {12, {"Box", "Any2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        DSelectClass dlg;
        dlg.m_pDoc = &f.doc;
        dlg.m_nKind = c.filter;
        // The preset name shows in the editable field even when the filter does not list it
        // (filters -1, 0, 3, 23 and 12), and OK returns it unchanged.
        dlg.m_strName = "Other";
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                EXPECT_EQ(ComboEntries(d, DSelectClass::kClass), c.listed);
                                EXPECT_EQ(d.GetDlgItemText(DSelectClass::kClass), CString("Other"));
                                PressOk(d);
                            }),
                  IDOK);
        EXPECT_EQ(dlg.m_strName, CString("Other"));
    }
}

TEST(SelectClass, TypedNamePassesThroughAndNewClassEndsWith200)
{
    ClassFixture f;
    DSelectClass typed;
    typed.m_pDoc = &f.doc;
    EXPECT_EQ(RunDialog(typed,
                        [](CDialog& d) {
                            // A name that is not in the list is accepted as typed; the dialog does
                            // not check it against the document's classes.
                            qobject_cast<QComboBox*>(d.GetDlgItem(DSelectClass::kClass))->setEditText("NoSuchClass");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(typed.m_strName, CString("NoSuchClass"));

    DSelectClass fresh;
    fresh.m_pDoc = &f.doc;
    fresh.m_strName = "Box";
    // The New Class button ends the dialog with its own result code and leaves the preset name as
    // it was.
    EXPECT_EQ(RunDialog(fresh, [](CDialog& d) { Click(d, DSelectClass::kNewClass); }), DSelectClass::kNewClassResult);
    EXPECT_EQ(fresh.m_strName, CString("Box"));
}

TEST(ClassList, RowsShowNameAndKindPictureAndButtonsNeedASelection)
{
    ClassFixture f;
    // Kind 23 is not one of the rows below 20. Its picture must come from the row that shows it,
    // not from the kind number.
    auto area = std::make_unique<CStyleClass>(23, 4);
    area->m_strName = "Area";
    f.doc.m_styleClasses.push_back(std::move(area));
    DClassList dlg;
    dlg.m_pDoc = &f.doc;
    RunDialog(dlg, [&](CDialog& d) {
        auto* list = static_cast<DClassList&>(d).List();
        ASSERT_EQ(list, d.GetDlgItem(DClassList::kList));
        // One row per class in m_styleClasses, in that order, with the name in column 0.
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(list->GetItemText(0, 0), CString("Box"));
        EXPECT_EQ(list->GetItemImage(0), 0);
        EXPECT_EQ(list->GetItemText(1, 0), CString("Other"));
        EXPECT_EQ(list->GetItemImage(1), 1);
        EXPECT_EQ(list->GetItemImage(2), 20) << "the text area kind shows the picture of its row";
        EXPECT_FALSE(list->topLevelItem(2)->icon(0).isNull());
        // Delete and Edit follow the selection: disabled with no row selected, enabled when one
        // is.
        EXPECT_FALSE(d.GetDlgItem(DClassList::kDelete)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(DClassList::kEdit)->isEnabled());
        list->SelectRow(1);
        EXPECT_TRUE(d.GetDlgItem(DClassList::kDelete)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(DClassList::kEdit)->isEnabled());
        list->clearSelection();
        EXPECT_FALSE(d.GetDlgItem(DClassList::kDelete)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(DClassList::kEdit)->isEnabled());
        Screenshot(d, "DClassList");
    });
}

TEST(ClassList, NewClassRowsGiveTheRecordKindsAndPictures)
{
    const struct {
        // Rows 0-19 give the same kind number, and rows 20 and 21 give kinds 23 and 24. The
        // default name takes the prefix of kind 1 ("ParaClass") or kind 12 ("AClass"); the other
        // kinds listed use "Class". Each name ends with the counter, here 5.
        int row;
        int kind;
        const char* name; // with the class counter at 5
        int picture;
    } cases[] = {
        {0, 0, "Class5", 0},    {1, 1, "ParaClass5", 1}, {12, 12, "AClass5", 12},
        {19, 19, "Class5", 19}, {20, 23, "Class5", 20},  {21, 24, "Class5", 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ClassFixture f;
        f.doc.SetClassCounter(5);
        DClassList dlg;
        dlg.m_pDoc = &f.doc;
        // One hook answers all three dialogs. The list's New opens DNewClass, then DClass with the
        // proposed name, and on OK the new row is added.
        ScopedHook hook([&](CDialog& d) {
            if (dynamic_cast<DNewClass*>(&d)) {
                // The applies-to list offers exactly kNewClassRows rows.
                EXPECT_EQ(qobject_cast<QListWidget*>(d.GetDlgItem(DNewClass::kAppliesTo))->count(), kNewClassRows);
                qobject_cast<QListWidget*>(d.GetDlgItem(DNewClass::kAppliesTo))->setCurrentRow(c.row);
                PressOk(d);
            } else if (dynamic_cast<DClass*>(&d)) {
                EXPECT_EQ(d.GetDlgItemText(DClass::kName), CString(c.name));
                PressOk(d);
            } else if (auto* list = dynamic_cast<DClassList*>(&d)) {
                Click(d, DClassList::kNew);
                EXPECT_EQ(list->List()->GetItemCount(), 3);
                EXPECT_EQ(list->List()->GetItemText(2, 0), CString(c.name));
                EXPECT_EQ(list->List()->GetItemImage(2), c.picture);
            }
            return Finish(d);
        });
        dlg.DoModal();
        ASSERT_EQ(f.doc.m_styleClasses.size(), 3u);
        EXPECT_EQ(f.doc.m_styleClasses[2]->m_nKind, c.kind);
        EXPECT_EQ(f.doc.m_styleClasses[2]->m_strName, CString(c.name));
        // Each new class uses one counter number: 5 gives the name, and the counter moves on to 6.
        EXPECT_EQ(f.doc.ClassCounter(), 6);
        EXPECT_TRUE(f.doc.IsModified());
        // A new class changes the site CSS, so its upload state drops to 0.
        EXPECT_EQ(f.doc.PublishState().m_nCssUploadState, 0);
    }
}

TEST(ClassList, NewClassCancelledInTheClassDialogUsesANumberAndAddsNothing)
{
    ClassFixture f;
    f.doc.SetClassCounter(7);
    const std::vector<BYTE> before = doctest::SaveToBytes(f.doc);
    DClassList dlg;
    dlg.m_pDoc = &f.doc;
    ScopedHook hook([&](CDialog& d) {
        if (dynamic_cast<DNewClass*>(&d)) {
            // Nothing is chosen in the list, so the first row (kind 0, name "Class7") is used.
            PressOk(d); // the first row: all objects
        } else if (dynamic_cast<DClass*>(&d)) {
            EXPECT_EQ(d.GetDlgItemText(DClass::kName), CString("Class7"));
            Type(d.GetDlgItem(DClass::kName), QStringLiteral("Typed"));
            PressCancel(d);
        } else if (auto* list = dynamic_cast<DClassList*>(&d)) {
            Click(d, DClassList::kNew);
            // Cancelling DClass adds no row to the list.
            EXPECT_EQ(list->List()->GetItemCount(), 2);
        }
        return Finish(d);
    });
    dlg.DoModal();
    // The number was spent when the name was proposed, so the counter moves on even though nothing
    // was added.
    EXPECT_EQ(f.doc.ClassCounter(), 8);
    EXPECT_EQ(f.doc.m_styleClasses.size(), 2u);
    // The saved project is byte-for-byte unchanged even though the counter moved: no class, rename
    // or flag remains.
    EXPECT_EQ(doctest::SaveToBytes(f.doc), before);
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(ClassList, EditMarksThePagesUsingTheClassAndCarriesARename)
{
    ClassFixture f;
    DClassList dlg;
    dlg.m_pDoc = &f.doc;
    ScopedHook hook([&](CDialog& d) {
        if (dynamic_cast<DClass*>(&d)) {
            Type(d.GetDlgItem(DClass::kName), QStringLiteral("Frame"));
            PressOk(d);
        } else if (auto* list = dynamic_cast<DClassList*>(&d)) {
            // Row 0 is "Box", which the paragraph on the "styled" page uses.
            list->List()->SelectRow(0);
            Click(d, DClassList::kEdit);
            // The list row shows the new name as soon as the edit is confirmed.
            EXPECT_EQ(list->List()->GetItemText(0, 0), CString("Frame"));
        }
        return Finish(d);
    });
    dlg.DoModal();
    EXPECT_EQ(f.box->m_strName, CString("Frame"));
    // The rename is carried into the item's class text, and the item stays linked to the same
    // class object.
    EXPECT_EQ(f.user->m_strClass, CString("Frame"));
    EXPECT_EQ(f.user->m_pStyleClass, f.box);
    // Only pages that show an item using the class lose their upload state; "index" has none and
    // keeps 2.
    EXPECT_EQ(f.styled->m_nUploadState, 0) << "the page showing a user of the class";
    EXPECT_EQ(f.plain->m_nUploadState, 2);
    EXPECT_EQ(f.doc.PublishState().m_nCssUploadState, 0);
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(ClassList, DeleteAsksThenClearsTheClassFromItsItems)
{
    const struct {
        int answer;
        bool deleted;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ClassFixture f;
        // Answers each message box with the given button and records its text, so IDNO and IDYES
        // both go through the same question.
        doctest::MessageRecorder messages(c.answer);
        DClassList dlg;
        dlg.m_pDoc = &f.doc;
        // Only the class list opens here. Delete shows its question as a message box, not as a
        // dialog.
        ScopedHook hook([&](CDialog& d) {
            auto* list = static_cast<DClassList&>(d).List();
            list->SelectRow(0);
            Click(d, DClassList::kDelete);
            EXPECT_EQ(list->GetItemCount(), c.deleted ? 1 : 2);
            // After a deletion no row is selected, so Delete is disabled again. After "No" the
            // selection stays.
            EXPECT_EQ(d.GetDlgItem(DClassList::kDelete)->isEnabled(), !c.deleted);
            return Finish(d);
        });
        dlg.DoModal();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0],
                  CString("Do you want to delete the class Box? The items that use it will have no class."));
        EXPECT_EQ(f.doc.m_styleClasses.size(), c.deleted ? 1u : 2u);
        // Items that used the deleted class end with an empty class name and no linked class.
        EXPECT_EQ(f.user->m_strClass, CString(c.deleted ? "" : "Box"));
        EXPECT_EQ(f.user->m_pStyleClass, c.deleted ? nullptr : f.box);
        EXPECT_EQ(f.styled->m_nUploadState, c.deleted ? 0 : 2);
        EXPECT_EQ(f.plain->m_nUploadState, 2);
        // Answering No changes nothing, not even the modified flag.
        EXPECT_EQ(f.doc.IsModified(), c.deleted);
    }
}

TEST(ClassStylesheet, ProjectWithAClassOfEveryKindPassesTheCssChecker)
{
    CKJDoc doc;
    // OnNewDocument may already add classes, so the classes added below are found from index
    // "first" on.
    doc.OnNewDocument();
    const std::size_t first = doc.m_styleClasses.size();
    // One class of each kind, with values varied by kind so that bold, italic, decorations,
    // borders, margins and fills appear in many combinations in a single stylesheet.
    for (int kind = 0; kind < CLASS_KIND_COUNT; ++kind) {
        auto c = std::make_unique<CStyleClass>(kind, kind + 1);
        // A face name with both quote kinds checks that the font-family value stays valid CSS.
        c->m_strFace = kind % 2 ? "Trebuchet MS" : "Font \"with' quotes";
        c->m_nSize = 8 + kind;
        c->m_nBold = kind % 3;
        c->m_nItalic = (kind + 1) % 3;
        c->m_nDecoration = kind % 4;
        c->m_nHoverDecoration = (kind + 2) % 4;
        c->m_nPadding = kind;
        c->m_crColor = kind % 2 ? 0x336699 : 0xFFFFFFFF;
        c->m_crHoverColor = 0x0000FF;
        // Kinds 0 to 2 get negative letter spacing.
        c->m_nLetterSpacing = kind - 3;
        c->m_borders[0].m_color = 0x112233;
        c->m_borders[0].m_nWidth = 2;
        c->m_borders[0].m_nStyle = 2 + kind % 6;
        // Index 0 and one of indexes 1-4 get a border, which mixes a border for all sides with a
        // border for one side.
        c->m_borders[1 + kind % 4].m_color = 0x445566;
        c->m_borders[1 + kind % 4].m_nWidth = 1;
        c->m_borders[1 + kind % 4].m_nStyle = 3;
        c->m_margin.m_bLeft = c->m_margin.m_bBottom = 1;
        c->m_margin.m_bRight = kind % 2;
        c->m_margin.m_nLeft = 5;
        c->m_margin.m_nRight = 7;
        c->m_margin.m_nBottom = 9;
        c->m_fill.m_crColor = kind % 3 ? 0xEEEEEE : 0xFFFFFFFF;
        c->m_hoverFill.m_crColor = 0xCCCCCC;
        doc.m_styleClasses.push_back(std::move(c));
    }
    // Names as an old or hand-made project file may hold them.
    for (const char* name : {"}body{color:red", "9lives", "with space", "", "-"}) {
        // Each of these names is placed in a class as it stands, without FilterClassName, so
        // BuildSiteCss alone must keep the output valid.
        auto c = std::make_unique<CStyleClass>(CLASS_A, 0);
        c->m_strName = name;
        c->m_nSize = 10;
        doc.m_styleClasses.push_back(std::move(c));
    }
    CString css;
    BuildSiteCss(doc, css);
    // A name with "}" must not close the rule and start a new "body" rule in the stylesheet.
    EXPECT_EQ(css.Find("}body{color:red"), -1) << "a class name cannot end the rule";
    for (int kind = 0; kind < CLASS_KIND_COUNT; ++kind) {
        // Each kind's selector is its element, a dot and the class name, as written by
        // BuildSiteCss.
        const CString selector =
            CString(CStyleClass::GetElement(kind)) + "." + doc.m_styleClasses[first + std::size_t(kind)]->m_strName;
        EXPECT_NE(css.Find(selector.GetString()), -1) << selector.GetString();
    }
    const QString jar = testsupport::VnuJarPath();
    ASSERT_FALSE(jar.isEmpty()) << "the Nu HTML checker (vnu-jar) is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("styles.css"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(css.GetString(), css.GetLength());
    file.close();
    // Runs the Nu checker in CSS mode and reports only errors, so warnings do not change the exit
    // code. The last argument is the wait limit passed to RunProcess.
    const testsupport::ProcessResult r = testsupport::RunProcess(
        QStringLiteral("java"),
        testsupport::VnuJavaArguments(jar) << QStringLiteral("--css") << QStringLiteral("--errors-only")
                                           << QStringLiteral("--format") << QStringLiteral("gnu") << path,
        QByteArray(), 300000);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString() << "\n" << css.GetString();
}

namespace {
// Every text gets a mark, so that what was translated shows.
bool MarkEveryText(CString& text)
{
    // Empty texts are reported as not translated, so they stay empty.
    if (text.IsEmpty())
        return false;
    // The "T:" mark shows which texts went through the lookup.
    text = "T:" + text;
    return true;
}
struct ScopedLookup {
    // Installs the marking lookup for its lifetime and puts the previous lookup back when it ends,
    // so other tests see their usual texts.
    ScopedLookup() : previous(GetTranslationLookup()) { SetTranslationLookup(&MarkEveryText); }
    ~ScopedLookup() { SetTranslationLookup(previous); }
    TranslationLookup previous;
};
} // namespace

TEST(ClassDialogs, TablesAreTheDialogsControlsInOrder)
{
    const struct {
        const char* name;
        const DlgTemplate* table;
        int resource;
        std::function<std::unique_ptr<CDialog>()> make;
    } cases[] = {
        {"DClassList", &kClassListTemplate, 300, [] { return std::make_unique<DClassList>(); }},
        {"DNewClass", &kNewClassTemplate, 296, [] { return std::make_unique<DNewClass>(); }},
        {"DClass", &kClassTemplate, 297, [] { return std::make_unique<DClass>(); }},
        {"DOverStyle", &kOverStyleTemplate, 321, [] { return std::make_unique<DOverStyle>(); }},
        {"DSelectClass", &kSelectClassTemplate, 301, [] { return std::make_unique<DSelectClass>(); }},
        {"DImageOverColor", &kImageOverColorTemplate, 253, [] { return std::make_unique<DImageOverColor>(); }},
        {"DShapeOverColor", &kShapeOverColorTemplate, 320, [] { return std::make_unique<DShapeOverColor>(); }},
        {"DTextShadow", &kTextShadowTemplate, 386, [] { return std::make_unique<DTextShadow>(); }},
    };
    // For each dialog the table must give its resource number, its caption, and the non-static
    // control ids in the order the dialog creates them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table->resource, c.resource);
        std::unique_ptr<CDialog> dlg = c.make();
        std::vector<int> ids;
        // IDC_STATIC rows are labels that share one id and are skipped. Every other id must appear
        // once and exist as a control.
        for (const DlgControl& row : c.table->controls)
            if (row.id != IDC_STATIC) {
                EXPECT_EQ(std::count(ids.begin(), ids.end(), row.id), 0) << row.id;
                ids.push_back(row.id);
                EXPECT_NE(dlg->GetDlgItem(row.id), nullptr) << row.id;
            }
        // ControlIds lists the dialog's controls in creation order; it must match the table's
        // order exactly.
        EXPECT_EQ(dlg->ControlIds(), ids);
        // No lookup is installed here, so the caption comes out of the table unchanged.
        EXPECT_EQ(dlg->windowTitle().toStdString(), c.table->caption);
    }
}

TEST(ClassDialogs, OverStyleKeepsItsTextsWhileTheClassDialogTranslates)
{
    ClassFixture f;
    ScopedLookup marks;
    MessageLog log;
    CString overButton, overCaption, classButton, classCaption;
    ScopedHook hook([&](CDialog& d) {
        if (dynamic_cast<DOverStyle*>(&d)) {
            // DOverStyle's template has translation turned off, so its texts keep no "T:" mark
            // even while DClass's texts are marked.
            overButton = d.GetDlgItemText(DOverStyle::kBackground);
            overCaption = CString::FromQString(d.windowTitle());
            PressCancel(d);
            return Finish(d);
        }
        classButton = d.GetDlgItemText(DClass::kBorders);
        classCaption = CString::FromQString(d.windowTitle());
        // Opens the nested DOverStyle, which the branch above cancels.
        Click(d, DClass::kOver);
        // "--" filters to an empty name, so OK is refused with a message and the dialog stays
        // open; Cancel then ends it.
        Type(d.GetDlgItem(DClass::kName), QStringLiteral("--"));
        PressOk(d);
        PressCancel(d);
        return Finish(d);
    });
    EXPECT_FALSE(EditClassWithDialog(f.doc, *f.box, nullptr));
    EXPECT_EQ(overButton, CString("Background"));
    EXPECT_EQ(overCaption, CString("Over Style"));
    EXPECT_EQ(classButton, CString("T:Borders"));
    EXPECT_EQ(classCaption, CString("T:Class"));
    ASSERT_EQ(log.texts.size(), 1u);
    // The refusal message goes through the lookup as well, so it carries the mark.
    EXPECT_EQ(log.texts[0], CString("T:Enter class name"));
}

TEST(ClassKinds, RowsAndKindsMapBothWays)
{
    const struct {
        int row, kind;
    } rows[] = {{0, 0}, {1, 1}, {13, 13}, {14, 14}, {19, 19}, {20, 23}, {21, 24}, {22, -1}, {-1, -1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(ClassKindOfRow(r.row), r.kind);
        // Only kinds that a row offers are mapped back, and each one goes back to its own row.
        if (r.kind >= 0) {
            EXPECT_EQ(ClassRowOfKind(r.kind), r.row);
        }
    }
    // The colour, date and file inputs, which the list does not offer, show as input fields.
    for (int kind : {20, 21, 22})
        EXPECT_EQ(ClassRowOfKind(kind), 14) << kind;
}

} // namespace class_dialogs_test
