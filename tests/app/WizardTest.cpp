// The Website Wizard driven through its pages as a user does (controls set by id, buttons
// clicked), over a new project window; the generated site checked by tidy and in the
// browser control; and the Word Count and Statistics commands.
#include "AppTestSupport.h"
#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "app/ProjectDocument.h"
#include "app/Wizard.h"
#include "app/WordCountCommand.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "app/AppResources.h"
#include "controls/ColorControl.h"
#include "controls/FileChooser.h"
#include "document/Generate.h"
#include "document/WordCount.h"
#include "model/Page.h"
#include "model/items/FormItem.h"
#include "model/items/FormFieldItem.h"
#include "document/KJDoc.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/SliderItem.h"
#include "support/Artifacts.h"
#include "support/ExternalTools.h"
#include "framework/core/Profile.h"
#include "framework/ui/Shell.h"
#include "tests/model/browser/BrowserHarness.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtCore/QTimer>
#include <QtCore/QEventLoop>
#include <QtTest/QTest>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace wizard_test {

namespace {
// Builds the wizard's picture folder from TESSEL_SOURCE_DIR, falling back to the compile-time
// default when the variable is unset or empty. The result always ends with one slash, so callers
// can append "theme/" and compare it with the folder a chooser was opened on.
CString SourceWizardFolder()
{
    // qgetenv gives an empty array both when the variable is missing and when it is set to
    // nothing, and both cases take the default.
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    const QString base = root.isEmpty() ? QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(root);
    // cleanPath removes doubled or trailing separators from the joined path before the single
    // slash is added, so a base of "/src/" gives "/src/data/wizard/".
    return CString::FromQString(QDir::cleanPath(base + QStringLiteral("/data/wizard"))) + "/";
}

// Selects a combo entry as a user would. setCurrentIndex alone does not emit activated, which is
// the user-choice signal, so it is emitted by hand for the page's handlers to react. A failed
// ASSERT returns from this helper only; the calling test goes on, with the failure recorded.
void Pick(CDialog& page, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(page.GetDlgItem(id));
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}
// Refuses to click a disabled button, so a test cannot drive a control a user could not reach.
// QAbstractButton covers push buttons and check boxes alike, so check boxes are toggled through
// here too.
void Click(CDialog& dlg, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}
// Sets the text directly, without key events. setText emits textChanged but not textEdited, so
// only handlers tied to the former see the change at once.
void Type(CDialog& page, int id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(page.GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}
// The colour is set on the button before NM_CLICK is sent under the control's id, so the page's
// handler runs as if the user had picked a colour and reads the new one.
void SetColour(CDialog& page, int id, COLORREF colour)
{
    auto* button = dynamic_cast<CColorButton*>(page.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->SetColor(colour);
    page.SendNotify(id, NM_CLICK);
}
// A control that does not exist counts as disabled, so the check never dereferences a null item.
bool Enabled(const CDialog& dlg, int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->isEnabled(); }

// What the wizard's hook does with the sheet.
using Script = std::function<int(CPropertySheet& sheet)>;

// Starts a designer app in an empty temporary program folder and replaces three global hooks:
// modal dialogs, file choosers and shell opens. Because of these hooks, no real window waits for
// input. Each test fills script, otherDialogs or chooserAnswer before sending a command.
// Afterwards it reads sheets, chooserFolders and opened to see what was shown.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile is emptied first so that values stored by an earlier case, such as the
        // contact address, cannot leak into this one. NoContactFormMakesNoPageAndStoresNoAddress
        // relies on this when it reads the default back.
        ClearProfile();
        // The document type must be registered before InitInstance runs, and TearDown clears it
        // again.
        RegisterProjectDocumentType();
        // Every modal dialog passes through this hook. Property sheets are counted in sheets and
        // handed to script, and any other dialog goes to otherDialogs. With neither set, the
        // answer is IDCANCEL, so an unscripted dialog never blocks. The previous hook is kept for
        // TearDown.
        m_previousModal = CDialog::SetModalHook([this](CDialog& dlg) -> int {
            if (auto* sheet = dynamic_cast<CPropertySheet*>(&dlg)) {
                ++sheets;
                return script ? script(*sheet) : IDCANCEL;
            }
            return otherDialogs ? otherDialogs(dlg) : IDCANCEL;
        });
        // Records the folder each chooser would open on, then answers with chooserAnswer as the
        // single selected file. An empty chooserAnswer reports the chooser as cancelled.
        m_previousChooser = CFileChooser::SetDialogHook([this](CFileChooser& chooser, bool) {
            chooserFolders.push_back(chooser.GetInitialFolder());
            if (chooserAnswer.isEmpty())
                return false;
            chooser.SetSelection(CString(), {CString::FromQString(chooserAnswer)});
            return true;
        });
        // Each shell open is recorded in opened and reported as done, so no outside program or
        // page is launched.
        m_previousShell = tessel::SetShellHook([this](const CString& target, bool) {
            opened.push_back(target);
            return true;
        });
        // The hooks are installed before the app exists, so anything InitInstance shows already
        // goes through them.
        app = std::make_unique<CDesignerApp>();
        // The program folder is the temporary directory with a trailing slash. Program-relative
        // lookups therefore land in an empty folder that is removed with the fixture.
        app->m_strProgramFolder = CString::FromQString(m_program.path()) + "/";
        app->m_arguments = {QStringLiteral("new")};
        ASSERT_TRUE(app->InitInstance());
        // A fixed frame size keeps the screenshots the same size from run to run.
        app->MainFrame()->resize(1280, 860);
    }
    void TearDown() override
    {
        // The app is destroyed first, while the hook lambdas that capture this still point at live
        // members; the previous hooks are restored only after it is gone.
        app.reset();
        CDialog::SetModalHook(m_previousModal);
        CFileChooser::SetDialogHook(m_previousChooser);
        tessel::SetShellHook(m_previousShell);
        CDesignerApp::SetDocumentType(nullptr, nullptr, nullptr); // later cases choose their own
        // Lets events queued by the closed windows run before the next case starts.
        QApplication::processEvents();
    }
    // Returns null unless exactly one document is open and it is a project. Tests use it both to
    // find the project and to check that no extra window appeared.
    CProjectDocument* OnlyProject()
    {
        const auto docs = app->GetOpenDocuments();
        return docs.size() == 1 ? dynamic_cast<CProjectDocument*>(docs[0]) : nullptr;
    }
    // Step 1 with its Next; the wizard's pictures come from the source tree.
    static void LeaveFirstPage(CPropertySheet& sheet)
    {
        // The first page is kept only for the failure message: its title shows where the wizard
        // stopped if Next did not move on.
        CPropertyPage* first = sheet.GetPage(0);
        Click(sheet, ID_WIZNEXT);
        // This ASSERT returns from the static helper only. The script goes on, but the failure is
        // recorded.
        ASSERT_EQ(sheet.GetActiveIndex(), 1) << first->windowTitle().toStdString();
    }
    // The sheet over the main window with the live canvas behind it.
    void Screenshot(CPropertySheet& sheet, const char* name)
    {
        // Composes two grabs: the main frame, and the sheet painted at its centre. The frame is
        // shown so it renders, and adjustSize gives the sheet its layout size before it is
        // grabbed.
        CMainFrame* frame = app->MainFrame();
        frame->show();
        sheet.adjustSize();
        QApplication::processEvents();
        QImage shot = frame->grab().toImage();
        const QImage wizard = sheet.grab().toImage();
        QPainter painter(&shot);
        // Integer centring: a 1280x860 frame with a 600x400 sheet draws the sheet at (340, 230).
        painter.drawImage((shot.width() - wizard.width()) / 2, (shot.height() - wizard.height()) / 2, wizard);
        painter.end();
        // A name such as "1-pages" is saved as screenshots/wizard-1-pages.png under the artifact
        // folder.
        EXPECT_TRUE(shot.save(
            testsupport::ArtifactPath(QStringLiteral("screenshots/wizard-%1.png").arg(QString::fromLatin1(name)))));
    }

    // Held in a unique_ptr so that TearDown can destroy the app before the hooks are restored.
    std::unique_ptr<CDesignerApp> app;
    // Set per test. While it is empty, every wizard sheet is cancelled at once.
    Script script;
    // Counts the property sheets the modal hook has received across the whole test.
    int sheets = 0;
    // The answers of the dialogs the wizard's pages open.
    std::function<int(CDialog&)> otherDialogs;
    // chooserFolders holds the initial folder of each chooser in call order, and opened holds each
    // shell target.
    std::vector<CString> chooserFolders, opened;
    // The full path of a file to hand to every chooser; an empty value means the chooser was
    // cancelled.
    QString chooserAnswer;
    // Removed when the fixture object is destroyed, which is after TearDown has run.
    QTemporaryDir m_program;

private:
    // Restored in TearDown so that later test suites get the hooks they had before.
    CDialog::ModalHook m_previousModal;
    CFileChooser::DialogHook m_previousChooser;
    tessel::ShellHook m_previousShell;
};

// Points the wizard's record at the source pictures: the first page's Next reads them.
void UseSourcePictures(CPropertySheet& sheet)
{
    // The pages share one record; the first page reaches it.
    static_cast<DWizardPages*>(sheet.GetPage(0))->State().wizardFolder = SourceWizardFolder();
}
} // namespace

// The Website Wizard command shows an eight-page wizard on step 1 with only Next enabled, over a
// freshly created project. Cancelling leaves that project with its single default page and
// unmodified. Welcome choice 1 then opens a second wizard over a second project.
TEST_F(Wizard, FileCommandAndWelcomeChoiceOpenTheWizardOverANewProject)
{
    script = [this](CPropertySheet& sheet) {
        EXPECT_TRUE(sheet.IsWizard());
        EXPECT_EQ(sheet.GetPageCount(), 8);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.GetWizardButtons(), UINT(PSWIZB_NEXT));
        // A new project window exists behind the wizard.
        EXPECT_EQ(app->GetOpenDocuments().size(), size_t(sheets));
        EXPECT_NE(dynamic_cast<CProjectDocument*>(app->GetOpenDocuments().back()), nullptr);
        return IDCANCEL;
    };
    // The modal hook answers in place of a modal loop, so SendCommand returns after the script has
    // run and the sheet has closed.
    ASSERT_TRUE(app->MainFrame()->SendCommand(ID_WEBSITE_WIZARD));
    EXPECT_EQ(sheets, 1);
    ASSERT_NE(OnlyProject(), nullptr);
    // Cancelled on step 1: the new project's own site, unmarked.
    EXPECT_EQ(OnlyProject()->Project().m_pages.size(), 1u);
    EXPECT_FALSE(OnlyProject()->IsModified());

    // Answering the welcome screen with choice 1 and an empty path goes the same way as the menu
    // command, so a second sheet is counted.
    app->ActOnWelcomeChoice(1, CString());
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(app->GetOpenDocuments().size(), 2u);
}

TEST_F(Wizard, CancelAfterStepOneKeepsTheBuiltSiteUnmarked)
{
    // Cancelled on step 2, and on step 4 after the pages changed the site live.
    for (int step : {1, 3}) {
        // Step 1 makes the script leave page 0 and cancel on index 1. Step 3 clicks Next twice
        // more and cancels on index 3, after the style pages have already edited the site.
        SCOPED_TRACE(step);
        script = [step](CPropertySheet& sheet) {
            UseSourcePictures(sheet);
            LeaveFirstPage(sheet);
            EXPECT_EQ(sheet.GetWizardButtons(), UINT(PSWIZB_NEXT)) << "no way back to step 1";
            for (int i = 1; i < step; ++i)
                Click(sheet, ID_WIZNEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), step);
            return IDCANCEL;
        };
        ASSERT_TRUE(app->MainFrame()->SendCommand(ID_WEBSITE_WIZARD));
        CProjectDocument* doc = OnlyProject();
        ASSERT_NE(doc, nullptr);
        // The fourteen pages that the first page's Next built stay in the window after Cancel, yet
        // neither the document nor the project counts as modified.
        EXPECT_EQ(doc->Project().m_pages.size(), 14u) << "the built site stays in its window";
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(doc->Project().IsModified());
        // Close asks nothing.
        MessageRecorder messages(IDCANCEL);
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_TRUE(messages.messages.empty());
        // Closing leaves no document open, so on the next pass OnlyProject sees only the new
        // wizard's project.
        doc->OnCloseDocument();
        ASSERT_TRUE(app->GetOpenDocuments().empty());
    }
}

TEST_F(Wizard, EveryPageEditsTheSiteLiveAndFinishAddsTheContactForm)
{
    // A second project is opened first, so the final checks can show that the wizard edited only
    // its own project.
    app->OnFileNew();
    ASSERT_EQ(app->GetOpenDocuments().size(), 1u);
    CDocument* other = app->GetOpenDocuments()[0];
    auto* otherProject = dynamic_cast<CProjectDocument*>(other);
    const size_t otherPages = otherProject->Project().m_pages.size();

    QTemporaryDir pictures;
    // The 1800x300 picture is the chooser's answer for both the slideshow frames and Change Image.
    // As the main image it becomes 900x150: the page width of 900 at the same 6:1 ratio.
    QImage wide(1800, 300, QImage::Format_RGB32);
    wide.fill(QColor(20, 120, 200));
    ASSERT_TRUE(wide.save(pictures.filePath(QStringLiteral("wide.png"))));
    chooserAnswer = pictures.filePath(QStringLiteral("wide.png"));

    CWizardState* state = nullptr;
    script = [&](CPropertySheet& sheet) {
        UseSourcePictures(sheet);
        CPropertyPage& pages = *sheet.GetPage(0);
        // The typed menu word becomes the title of the project page at index 7, which is also the
        // page that later holds the contact form.
        Type(pages, DWizardPages::kMenuWord6, QStringLiteral("Write us"));
        Click(pages, DWizardPages::kDirections); // no "Driving Directions"
        Screenshot(sheet, "1-pages");
        LeaveFirstPage(sheet);
        // The record is taken only after the first page's Next has built the site and set
        // companyItem, sloganItem and the buttons the later checks read.
        state = &static_cast<DWizardPages&>(pages).State();

        CPropertyPage& company = *sheet.GetPage(1);
        Type(company, DWizardCompany::kCompany, QStringLiteral("Tessel & Co"));
        Type(company, DWizardCompany::kSlogan, QStringLiteral("Pages that <build> themselves"));
        Click(sheet, ID_WIZNEXT);
        // Leaving the company page has already put the typed name into the company item and placed
        // the slogan so that its right edge, m_nX plus m_nWidth, is at 870.
        EXPECT_EQ(state->companyItem->m_strText.ToQString(), QStringLiteral("Tessel & Co"));
        EXPECT_EQ(state->sloganItem->m_nX + state->sloganItem->m_nWidth, 870);

        CPropertyPage& style = *sheet.GetPage(2);
        // From index 2 on, Back is offered as well as Next.
        EXPECT_EQ(sheet.GetWizardButtons(), UINT(PSWIZB_BACK | PSWIZB_NEXT));
        // "Create Slideshow": the New Slider dialog with the page width, then the slider
        // heads the home page; Cancel changes nothing
        CString sliderWidth;
        // The New Slider dialog is answered by writing into its fields: two frames made from the
        // same picture, with a frame time of 2. The size the dialog opened with is recorded to
        // check it was 900 x 300.
        otherDialogs = [&](CDialog& d) -> int {
            auto* slider = dynamic_cast<DNewSlider*>(&d);
            if (!slider)
                return IDCANCEL;
            sliderWidth.Format("%d x %d", slider->m_nWidth, slider->m_nHeight);
            slider->m_paths = {CString::FromQString(chooserAnswer), CString::FromQString(chooserAnswer)};
            slider->m_nFrameTime = 2;
            return IDOK;
        };
        Click(style, DWizard1A::kCreateSlideshow);
        EXPECT_EQ(sliderWidth, CString("900 x 300"));
        auto* show = dynamic_cast<CSliderItem*>(state->slideshow);
        EXPECT_NE(show, nullptr);
        EXPECT_EQ(show ? show->m_frames.size() : 0u, 2u);
        EXPECT_EQ(show ? show->m_nInterval : 0, 2);
        // The new slider is the first child of the home page, and no main image is left beside it.
        EXPECT_EQ(static_cast<CWizardPage&>(style).Doc().m_pages.front()->GetChildren().front().get(),
                  state->slideshow);
        EXPECT_EQ(state->mainImage, nullptr);
        // A second slideshow attempt is cancelled; the slider from the first one must stay.
        otherDialogs = [](CDialog&) { return int(IDCANCEL); };
        Click(style, DWizard1A::kCreateSlideshow);
        EXPECT_EQ(state->slideshow, show) << "a cancelled slideshow leaves the one there";
        otherDialogs = nullptr;
        // another "Headers" face keeps the headings a style made readable; a "Colors" pick
        // is the user's
        const CSiteStyles& styles = static_cast<CWizardPage&>(style).Doc().m_styles;
        Pick(style, DWizard1A::kGeneralStyle, 6); // "Sepia": Gray's Heading 2 is too pale on it
        EXPECT_EQ(styles.m_styles[STYLE_H2].m_crText, COLORREF(0x000000));
        // After Sepia set Heading 2 to black, another Headers face keeps that colour and sets the
        // size to 14.
        Pick(style, DWizard1A::kHeaders, 2);
        EXPECT_EQ(styles.m_styles[STYLE_H2].m_crText, COLORREF(0x000000)) << "a new face";
        EXPECT_EQ(styles.m_styles[STYLE_H2].m_nSize, 14);
        Pick(style, DWizard1A::kGeneralStyle, 2); // "Green"
        // The Green general style colours the second colour of the menu buttons.
        EXPECT_EQ(state->menuButtons[0]->m_crSecond, COLORREF(0x00CC9C));
        Pick(style, DWizard1A::kHeaders, 1);
        // Header colour entry 3 sets Heading 2 to row 3 of kWizardHeadingColourTable, overriding
        // the colour the general style gave it.
        Pick(style, DWizard1A::kHeaderColors, 3);
        EXPECT_EQ(styles.m_styles[STYLE_H2].m_crText, kWizardHeadingColourTable[3][STYLE_H2]) << "the user's pick";
        // Change Image opens the chooser in the wizard folder's theme subfolder. Its answer then
        // replaces the slideshow with a main image.
        Click(style, DWizard1A::kChangeImage); // "Change Image"
        EXPECT_EQ(state->slideshow, nullptr) << "the main image takes the slideshow's place";
        EXPECT_EQ(chooserFolders.back(), SourceWizardFolder() + "theme/");
        EXPECT_EQ(state->mainImage->m_picture.GetWidth(), 900);
        EXPECT_EQ(state->mainImage->m_picture.GetHeight(), 150);
        // Buy Photos goes out through the shell hook, so opened records the target instead of a
        // launched browser.
        Click(style, DWizard1A::kBuyPhotos);
        EXPECT_EQ(opened.back(), CString(kWizardPhotoShop));
        Screenshot(sheet, "3-style");
        Click(sheet, ID_WIZNEXT);

        CPropertyPage& buttons = *sheet.GetPage(3);
        // The Square menu style moves the first menu button to x 285 and gives it a render height
        // of 80.
        Pick(buttons, DWizardButtons::kMenuStyle, 1); // "Square"
        EXPECT_EQ(state->menuButtons[0]->m_nX, 285);
        EXPECT_EQ(state->menuButtons[0]->m_nRenderHeight, 80);
        // A fill colour picked on this page reaches both the fourth menu button and the main
        // button.
        SetColour(buttons, DWizardButtons::kFillColor, 0x3366CC);
        EXPECT_EQ(state->menuButtons[3]->m_crSecond, COLORREF(0x3366CC));
        EXPECT_EQ(state->mainButton->m_crSecond, COLORREF(0x3366CC));
        // Toggling the glass box turns glass off on the menu buttons, which the Green style had
        // switched on.
        Click(buttons, DWizardButtons::kGlass);
        EXPECT_EQ(state->menuButtons[2]->m_bGlass, 0) << "Green had glass on; the box turns it off";
        Screenshot(sheet, "4-buttons");
        Click(sheet, ID_WIZNEXT);

        CPropertyPage& slogan = *sheet.GetPage(4);
        // Bold sets the slogan's font weight to 700, the usual bold weight in a LOGFONT.
        Click(slogan, DWizardSlogan::kBold);
        EXPECT_EQ(state->sloganItem->m_lf.lfWeight, 700);
        Click(sheet, ID_WIZNEXT);

        CPropertyPage& background = *sheet.GetPage(5);
        // The Solid theme with a bottom colour becomes a plain colour fill of the website
        // background, checked after Finish.
        Pick(background, DWizardBackground::kTheme, 0); // "Solid"
        SetColour(background, DWizardBackground::kBottomColor, 0x224466);
        Click(sheet, ID_WIZNEXT);

        CPropertyPage& contact = *sheet.GetPage(6);
        // "Customize Form" edits a copy of the options: OK keeps the dialog's, Cancel not
        auto& contactPage = static_cast<DWizardContact&>(contact);
        // A copy taken before the customize dialog runs, so the effect of OK and of Cancel can be
        // compared against it.
        const CContactFormOptions before = contactPage.m_options;
        // Kind 0 means no form, which disables Customize; kind 1 turns it back on for the loop.
        Pick(contact, DWizardContact::kFormKind, 0);
        EXPECT_FALSE(Enabled(contact, DWizardContact::kCustomize)) << "no form, nothing to customize";
        Pick(contact, DWizardContact::kFormKind, 1);
        // The dialog opens on a copy equal to the page's options, and the hook sets entry 0 and
        // flips entry 6. On Cancel, entry 6 still equals before[6]. The OK pass runs second, while
        // the page still holds the original values, so entry 6 ends as !before[6].
        for (const bool ok : {false, true}) {
            otherDialogs = [&](CDialog& d) -> int {
                auto* form = dynamic_cast<DInsertForm*>(&d);
                if (!form)
                    return IDCANCEL;
                EXPECT_EQ(form->m_options, contactPage.m_options);
                form->m_options[0] = 1;
                form->m_options[6] = !form->m_options[6];
                return ok ? IDOK : IDCANCEL;
            };
            Click(contact, DWizardContact::kCustomize);
            EXPECT_EQ(contactPage.m_options[6], ok ? !before[6] : before[6]) << ok;
        }
        otherDialogs = nullptr;
        // the recipient rule of every door, with its reason
        for (const char* typed : {"owner@example.com\nBcc: x@y.z", "own er@example.com", "owner@"}) {
            Type(contact, DWizardContact::kEmail, QString::fromUtf8(typed));
            MessageRecorder refused;
            Click(sheet, ID_WIZNEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 6) << "a refused address keeps the page: " << typed;
            EXPECT_EQ(refused.messages.size(), 1u) << typed;
            if (!refused.messages.empty()) {
                EXPECT_GE(refused.messages[0].text.Find("\n\nIts recipient "), 0)
                    << refused.messages[0].text.GetString();
            }
        }
        // Two accepted forms: a list separated by a semicolon, and a quoted display name that
        // itself holds an @. Each reaches index 7 without a message, and Back returns to the
        // contact page for the next one.
        for (const char* typed : {"owner@example.com; sales@example.com", "\"Owner @ Home\" <owner@example.com>"}) {
            Type(contact, DWizardContact::kEmail, QString::fromUtf8(typed));
            MessageRecorder taken;
            Click(sheet, ID_WIZNEXT);
            EXPECT_TRUE(taken.messages.empty()) << typed;
            EXPECT_EQ(sheet.GetActiveIndex(), 7) << "taken: " << typed;
            Click(sheet, ID_WIZBACK);
        }
        Type(contact, DWizardContact::kEmail, QStringLiteral("owner@example.com"));
        Click(sheet, ID_WIZNEXT);
        EXPECT_EQ(sheet.GetWizardButtons(), UINT(PSWIZB_BACK | PSWIZB_FINISH));
        Click(sheet, ID_WIZFINISH);
        // The sheet's own result after Finish becomes the modal answer that the command sees.
        return sheet.GetResult();
    };
    ASSERT_TRUE(app->MainFrame()->SendCommand(ID_WEBSITE_WIZARD));
    auto* doc = dynamic_cast<CProjectDocument*>(app->GetOpenDocuments().back());
    ASSERT_NE(doc, nullptr);
    CKJDoc& project = doc->Project();
    ASSERT_EQ(project.m_pages.size(), 14u) << "thirteen pages and the thank-you page";
    EXPECT_EQ(project.m_pages[7]->m_title.ToQString(), QStringLiteral("Write us"));
    EXPECT_EQ(project.m_pages.back()->m_strExtension, CString(".php"));
    // The Solid background theme is stored as a colour fill carrying the bottom colour chosen on
    // the background page.
    EXPECT_EQ(project.m_websiteBackground.m_nKind, int(CFillStyle::KindColor));
    EXPECT_EQ(project.m_websiteBackground.m_crColor, COLORREF(0x224466));
    // Style 0 ends with these family and colour values after the picks made on the style page.
    EXPECT_EQ(project.m_styles.m_styles[0].m_strFamily, CString("Georgia"));
    EXPECT_EQ(project.m_styles.m_styles[0].m_crText, COLORREF(0xFF0000));
    EXPECT_TRUE(doc->IsModified());
    // Finishing with a form stores the accepted address in the profile under Current/Email.
    EXPECT_EQ(GetProfileString("Current", "Email", ""), CString("owner@example.com"));
    EXPECT_EQ(otherProject->Project().m_pages.size(), otherPages) << "the other project is untouched";
    EXPECT_FALSE(otherProject->IsModified());

    // The whole site, exported: every page passes tidy and loads without a console error.
    QTemporaryDir out;
    // ExportWebsiteToFolder reports through written the folder it wrote into, and the site is read
    // from there rather than from out itself.
    CString written;
    project.SetTitle("Wizard Site");
    ASSERT_TRUE(ExportWebsiteToFolder(project, CString::FromQString(out.path()), &written));
    QDir site(written.ToQString());
    // Pages are PHP pages unless the user says otherwise; the browser reads them as HTML.
    QStringList pages = site.entryList({QStringLiteral("*.php"), QStringLiteral("*.html")}, QDir::Files);
    // The thank-you page is itself send_form.php, so the fourteen files are exactly the fourteen
    // project pages.
    EXPECT_EQ(pages.size(), 14) << pages.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(site.exists(QStringLiteral("send_form.php")));
    browsertest::Browser browser;
    // Each page must pass tidy. It is then copied to check-<base>.html, for example index.php to
    // check-index.html, so the browser loads it as HTML. Errors are cleared before each load so
    // that a failure names its own page.
    for (const QString& name : pages) {
        QFile f(site.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        if (name == QStringLiteral("send_form.php"))
            continue; // the mail script: php -l below
        EXPECT_EQ(testsupport::TidyErrors(bytes), QByteArray()) << name.toStdString();
        const QString twin =
            site.filePath(QStringLiteral("check-") + QFileInfo(name).completeBaseName() + QStringLiteral(".html"));
        QFile t(twin);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(bytes);
        t.close();
        browser.page.errors.clear();
        ASSERT_TRUE(browsertest::LoadFile(browser.page, twin)) << name.toStdString();
        browsertest::Settle(browser.page);
        EXPECT_TRUE(browser.page.errors.isEmpty())
            << name.toStdString() << ": " << browser.page.errors.join(QLatin1Char('\n')).toStdString();
    }
    // The mail script of the thank-you page is valid PHP.
    QFile php(site.filePath(QStringLiteral("send_form.php")));
    ASSERT_TRUE(php.open(QIODevice::ReadOnly));
    const QByteArray phpPage = php.readAll();
    // The mail script carries the address accepted on the contact page as $youremail.
    EXPECT_TRUE(phpPage.contains("$youremail = 'owner@example.com';"));
    EXPECT_EQ(testsupport::PhpLintErrors(phpPage), QByteArray());

    // The contact page's form: its validation in the browser.
    const QString contactFile = site.filePath(QStringLiteral("check-") + project.m_pages[7]->m_strBaseName.ToQString()
                                              + QStringLiteral(".html"));
    {
        // The original exported file, not its check copy, is read here to see where the form
        // posts.
        QFile c(site.filePath(project.m_pages[7]->GetFileName().ToQString()));
        ASSERT_TRUE(c.open(QIODevice::ReadOnly));
        EXPECT_TRUE(c.readAll().contains("action=\"send_form.php\"")) << "the form posts to the script";
    }
    ASSERT_TRUE(browsertest::LoadFile(browser.page, contactFile));
    browsertest::Settle(browser.page);
    EXPECT_TRUE(browser.page.errors.isEmpty()) << browser.page.errors.join(QLatin1Char('\n')).toStdString();

    // The home page in the browser control, as a picture.
    QWebEngineView view;
    // loadFinished quits the loop, and a 20-second timer quits it as well, so a load that never
    // finishes cannot hang the test. The 800 ms wait lets the page paint before it is grabbed.
    view.resize(1100, 900);
    view.show();
    {
        QEventLoop loop;
        QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        view.load(QUrl::fromLocalFile(site.filePath(QStringLiteral("check-index.html"))));
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    browsertest::Wait(800);
    EXPECT_TRUE(view.grab().save(testsupport::ArtifactPath(QStringLiteral("screenshots/wizard-home-browser.png"))));
}

// Every page of the wizard read as a screen reader reads it: each control a user reaches
// with Tab has a name.
TEST_F(Wizard, EveryPageNamesEveryControlForAScreenReader)
{
    // Counts the pages visited, so the final check shows all eight were read. The sheet is shown
    // so that each page is laid out and visible while its controls are checked.
    int pages = 0;
    script = [&](CPropertySheet& sheet) {
        sheet.show();
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            SCOPED_TRACE(i);
            sheet.SetActivePage(i);
            QApplication::processEvents();
            ++pages;
            for (const std::string& unnamed : UnnamedControls(*sheet.GetPage(i)))
                ADD_FAILURE() << "page " << i << ": no name for a screen reader: " << unnamed;
            for (const std::string& wrong : MisnamedControls(*sheet.GetPage(i)))
                ADD_FAILURE() << "page " << i << ": " << wrong;
        }
        // The sheet's own controls, such as its wizard buttons, are checked once after all the
        // pages.
        for (const std::string& unnamed : UnnamedControls(sheet))
            ADD_FAILURE() << "the sheet: no name for a screen reader: " << unnamed;
        sheet.hide();
        return IDCANCEL;
    };
    ASSERT_TRUE(app->MainFrame()->SendCommand(ID_WEBSITE_WIZARD));
    EXPECT_EQ(pages, 8);
}

// Enter in a field of a page is the wizard's Next; Escape there cancels the wizard as a
// whole (it used to close the page alone and leave an empty wizard with its buttons).
TEST_F(Wizard, EnterInAFieldGoesOnAndEscapeCancelsTheWholeWizard)
{
    // Records that the script ran at all, since every check inside it is an EXPECT.
    bool ran = false;
    script = [&](CPropertySheet& sheet) {
        ran = true;
        sheet.show();
        // The sheet is made the active window so that key clicks reach the focused field as they
        // would for a user.
        QApplication::setActiveWindow(&sheet);
        QApplication::processEvents();
        QWidget* first = sheet.GetPage(0)->GetDlgItem(DWizardPages::kMenuWord1);
        EXPECT_NE(first, nullptr);
        if (!first)
            return int(IDCANCEL);
        first->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "Enter is Next";
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_FALSE(sheet.GetPage(0)->IsEnded()) << "the page did not end by itself";
        // Takes the first line edit on page 1 that is enabled and visible within the sheet,
        // skipping hidden fields.
        QLineEdit* field = nullptr;
        for (QLineEdit* e : sheet.GetPage(1)->findChildren<QLineEdit*>())
            if (e->isVisibleTo(&sheet) && e->isEnabled() && !field)
                field = e;
        EXPECT_NE(field, nullptr);
        if (!field)
            return int(IDCANCEL);
        field->setFocus(Qt::OtherFocusReason);
        // Escape must end the sheet with IDCANCEL while page 1 stays open and shown inside it.
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_TRUE(sheet.IsEnded()) << "Escape cancels the wizard";
        EXPECT_EQ(sheet.GetResult(), int(IDCANCEL));
        EXPECT_FALSE(sheet.GetPage(1)->IsEnded()) << "not the page alone";
        EXPECT_FALSE(sheet.GetPage(1)->isHidden()) << "the page is not closed inside the wizard";
        sheet.hide();
        return sheet.GetResult();
    };
    ASSERT_TRUE(app->MainFrame()->SendCommand(ID_WEBSITE_WIZARD));
    EXPECT_TRUE(ran);
}

TEST_F(Wizard, NoContactFormMakesNoPageAndStoresNoAddress)
{
    // After leaving page 0, five more Nexts reach the contact page at index 6. Choosing no form
    // there disables the address field, so the invalid text typed into it is neither checked nor
    // stored, and Next and Finish both pass.
    script = [](CPropertySheet& sheet) {
        UseSourcePictures(sheet);
        LeaveFirstPage(sheet);
        for (int step = 1; step < 6; ++step)
            Click(sheet, ID_WIZNEXT);
        CPropertyPage& contact = *sheet.GetPage(6);
        EXPECT_EQ(sheet.GetActiveIndex(), 6);
        EXPECT_TRUE(Enabled(contact, DWizardContact::kEmail));
        Pick(contact, DWizardContact::kFormKind, 0);
        EXPECT_FALSE(Enabled(contact, DWizardContact::kEmail)) << "no address without a form";
        Type(contact, DWizardContact::kEmail, QStringLiteral("not an address"));
        Click(sheet, ID_WIZNEXT);
        Click(sheet, ID_WIZFINISH);
        return sheet.GetResult();
    };
    ASSERT_TRUE(app->MainFrame()->SendCommand(ID_WEBSITE_WIZARD));
    CProjectDocument* doc = OnlyProject();
    ASSERT_NE(doc, nullptr);
    // The count equals the full run's fourteen for another reason. There, Directions was unchecked
    // and the thank-you page was added; here, every subpage stays and nothing is added.
    EXPECT_EQ(doc->Project().m_pages.size(), 14u) << "every subpage, no thank-you page";
    for (const auto& page : doc->Project().m_pages)
        EXPECT_NE(page->m_strBaseName, CString("send_form"));
    // The "none" default comes back because the profile was emptied in SetUp and no address was
    // written.
    EXPECT_EQ(GetProfileString("Current", "Email", "none"), CString("none"));
    EXPECT_TRUE(doc->IsModified());
}

TEST(ContactFormInBrowser, RequiredCountryAsksUntilOneIsChosen)
{
    // Builds a contact form with every option on and its Country field required, then exports it.
    // In the browser, submitting with the first option selected must stop with the alert; choosing
    // option 43 must pass.
    CKJDoc doc;
    doc.ResetToNewSite();
    doc.SetTitle("Form Site");
    CContactFormOptions all{};
    // fill(1) switches on every option of the form.
    all.fill(1);
    CFormItem* form = doc.BuildContactForm(all);
    // The country field is found by its name, which is the form's name followed by "Country".
    for (const auto& child : form->GetChildren())
        if (child->m_strName == form->m_strName + "Country")
            static_cast<CFormFieldItem*>(child.get())->m_bRequired = 1;
    form->m_nX = 20;
    form->m_nY = 20;
    doc.m_pages[0]->AddChild(form);
    doc.m_pages[0]->m_nHeight = 1000;
    // The .html extension makes the export write index.html, which the browser loads directly
    // without a check copy.
    doc.m_pages[0]->m_strExtension = ".html";
    QTemporaryDir out;
    CString written;
    ASSERT_TRUE(ExportWebsiteToFolder(doc, CString::FromQString(out.path()), &written));
    const QString page = QDir(written.ToQString()).filePath(QStringLiteral("index.html"));
    ASSERT_TRUE(QFile::exists(page)) << page.toStdString() << " "
                                     << QDir(written.ToQString()).entryList().join(QLatin1Char(' ')).toStdString();
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(testsupport::TidyErrors(f.readAll()), QByteArray());
    browsertest::Browser browser;
    ASSERT_TRUE(browsertest::LoadFile(browser.page, page));
    browsertest::Settle(browser.page);
    // The script replaces window.alert so the message is captured rather than shown. It then sets
    // the country list to index %2 and calls onsubmit directly. It returns the outcome, the alert
    // text and the option count joined by bars, so index 0 gives "stop|Choose your country.|201".
    const QString check = QStringLiteral(
        "(function() { window.__said = ''; window.alert = function(m) { window.__said = m; };"
        " const f = document.forms[0]; const s = f.elements['%1'];"
        " s.selectedIndex = %2; const ok = f.onsubmit(); return (ok ? 'pass' : 'stop') + '|' + __said + '|' + s.options.length; })()");
    const QString country = (form->m_strName + "Country").ToQString();
    EXPECT_EQ(browsertest::RunScript(browser.page, check.arg(country).arg(0)).toString(),
              QStringLiteral("stop|Choose your country.|201"));
    EXPECT_EQ(browsertest::RunScript(browser.page, check.arg(country).arg(43)).toString(), QStringLiteral("pass||201"));
    EXPECT_EQ(browsertest::RunScript(browser.page,
                                     QStringLiteral("document.forms[0].elements['%1'].options[43].text").arg(country))
                  .toString(),
              QStringLiteral("Cote d'Ivoire"));
    EXPECT_TRUE(browser.page.errors.isEmpty()) << browser.page.errors.join(QLatin1Char('\n')).toStdString();
}

namespace {
// Saves the project to a new temporary file and returns its bytes. Two equal results show that
// nothing saved with the project changed. The counter gives each call a different file name.
QByteArray ProjectBytes(CKJDoc& doc)
{
    static int n = 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p%1.kjproj").arg(++n));
    EXPECT_TRUE(doc.OnSaveDocument(CString::FromQString(path)));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

// Runs every cancel path: closing the count dialog, Export with the chooser cancelled, Import
// answered No, Import answered Yes with the chooser cancelled, and the statistics dialog returning
// false. The saved bytes must stay the same and the modified flag clear throughout.
TEST(WordCountCommand, EveryCancelLeavesTheProjectAsItWas)
{
    CKJDoc doc;
    doc.ResetToNewSite();
    doc.SetTitle("Counted");
    CParagraphItem* p = doc.NewParagraph();
    // "Hello  big\tworld" is 5 + 2 + 3 + 1 + 5 = 16 characters and three words.
    p->m_strText = "Hello  big\tworld";
    doc.m_pages[0]->AddChild(p);
    const QByteArray before = ProjectBytes(doc);
    CString labels, values;
    // answer(result) makes a callback that records the labels and values it is shown and returns
    // result as the dialog's answer.
    auto answer = [&](int result) {
        return [&, result](const CString& l, const CString& v) {
            labels = l;
            values = v;
            return result;
        };
    };
    // Every chooser in this test reports cancelled.
    const auto previousChooser = CFileChooser::SetDialogHook([](CFileChooser&, bool) { return false; });
    RunWordCount(doc, answer(IDCANCEL));
    EXPECT_EQ(labels, CString("Pages:\r\nCharacters:\r\nWords:\r\nImages:\r\nFiles:\r\nBytes:\r\nWeight:"));
    // Left(16) covers page, character, word, image and file counts, "1\r\n16\r\n3\r\n0\r\n1\r\n",
    // and leaves out bytes and weight.
    EXPECT_EQ(values.Left(16), CString("1\r\n16\r\n3\r\n0\r\n1\r\n"));
    EXPECT_EQ(ProjectBytes(doc), before);
    RunWordCount(doc, answer(kWordCountExport)); // the file dialog cancelled
    EXPECT_EQ(ProjectBytes(doc), before);
    {
        // No answers the import question, which is the one message shown; the project stays as it
        // was.
        MessageRecorder no(IDNO);
        RunWordCount(doc, answer(kWordCountImport));
        EXPECT_EQ(no.messages.size(), 1u);
    }
    EXPECT_EQ(ProjectBytes(doc), before);
    {
        MessageRecorder yes(IDYES);
        RunWordCount(doc, answer(kWordCountImport)); // yes, then the file dialog cancelled
    }
    EXPECT_EQ(ProjectBytes(doc), before);
    RunWebsiteStatistics(doc, [](CString& code) {
        code = "<script>counted()</script>";
        return false;
    });
    EXPECT_EQ(ProjectBytes(doc), before);
    EXPECT_FALSE(doc.IsModified());
    CFileChooser::SetDialogHook(previousChooser);
}

TEST(WordCountCommand, ExportThenImportThroughTheDialogs)
{
    // Exports the texts through the dialog to a file and replaces the paragraph's text in that
    // file with non-ASCII UTF-8. Importing it back with Yes puts the new text in the paragraph and
    // marks the project modified.
    CKJDoc doc;
    doc.ResetToNewSite();
    CParagraphItem* p = doc.NewParagraph();
    p->m_strText = "Original text";
    doc.m_pages[0]->AddChild(p);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texts.txt"));
    const auto previousChooser = CFileChooser::SetDialogHook([&](CFileChooser& chooser, bool) {
        chooser.SetSelection(CString(), {CString::FromQString(file)});
        return true;
    });
    RunWordCount(doc, [](const CString&, const CString&) { return int(kWordCountExport); });
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Each exported text sits on a line of the form [key]=text ending in CRLF.
    EXPECT_TRUE(bytes.contains("]=Original text\r\n"));
    bytes.replace("Original text", "Übersetzter Text");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    {
        MessageRecorder yes(IDYES);
        RunWordCount(doc, [](const CString&, const CString&) { return int(kWordCountImport); });
    }
    EXPECT_EQ(p->m_strText.ToQString(), QStringLiteral("Übersetzter Text"));
    EXPECT_TRUE(doc.IsModified());
    // A file without the signature is refused with the message.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A file without the signature gets two messages: first the import question, then the refusal.
    f.write("[1]=x\r\n");
    f.close();
    {
        MessageRecorder yes(IDYES);
        RunWordCount(doc, [](const CString&, const CString&) { return int(kWordCountImport); });
        ASSERT_EQ(yes.messages.size(), 2u);
        EXPECT_EQ(yes.messages[1].text, CString("The file must be in UTF-8 format."));
    }
    CFileChooser::SetDialogHook(previousChooser);

    // The modified flag is cleared and the page's upload state set to 2, so accepting the
    // statistics code can be seen to mark the project modified and reset that state to 0.
    doc.SetModifiedFlag(false);
    doc.m_pages[0]->m_nUploadState = 2;
    RunWebsiteStatistics(doc, [](CString& code) {
        code = "<script>counted()</script>";
        return true;
    });
    EXPECT_EQ(doc.Publishing().m_strAnalytics, CString("<script>counted()</script>"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_pages[0]->m_nUploadState, 0);
}

TEST_F(Wizard, WebsiteStatisticsCommandEditsTheCodeInItsDialog)
{
    // Opens the real statistics dialog over a new project. The hook reads the code it opens on,
    // replaces it, and then presses OK or Cancel. Cancel keeps the old code and leaves the project
    // unmodified; OK stores the new code and marks the project modified.
    ASSERT_TRUE(app->MainFrame()->SendCommand(ID_FILE_NEW));
    CProjectDocument* project = OnlyProject();
    ASSERT_NE(project, nullptr);
    CKJDoc& doc = project->Project();
    // Publishing is returned as a copy, edited, and set back; the flag is then cleared so that
    // only the command's effect is measured.
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = "<script>old()</script>";
    doc.SetPublishing(publish);
    doc.SetModifiedFlag(false);
    struct Case {
        bool ok;
        const char* expected;
        bool modified;
    };
    for (const Case c :
         {Case{false, "<script>old()</script>", false}, Case{true, "<script>counted()</script>", true}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        CString shown;
        // The hook is swapped for each case and the fixture's hook is restored right after the
        // command.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& dlg) -> int {
            if (!dynamic_cast<DAnalytics*>(&dlg))
                return IDCANCEL;
            shown = dlg.GetDlgItemText(DAnalytics::kTrackingCode);
            dlg.SetDlgItemText(DAnalytics::kTrackingCode, "<script>counted()</script>");
            if (c.ok)
                dlg.OnOK();
            else
                dlg.OnCancel();
            return dlg.GetResult();
        });
        EXPECT_TRUE(app->MainFrame()->SendCommand(ID_WEBSITE_STATISTICS));
        CDialog::SetModalHook(previous);
        EXPECT_EQ(shown, CString("<script>old()</script>")) << "the dialog opens on the project's code";
        EXPECT_EQ(doc.Publishing().m_strAnalytics, CString(c.expected));
        EXPECT_EQ(doc.IsModified(), c.modified);
    }
}

TEST_F(Wizard, BrowserBackgroundAndClassesOpenTheirDialogsFromTheProject)
{
    ASSERT_TRUE(app->MainFrame()->SendCommand(ID_FILE_NEW));
    CProjectDocument* project = OnlyProject();
    ASSERT_NE(project, nullptr);
    CKJDoc& doc = project->Project();
    doc.SetModifiedFlag(false);
    std::vector<std::string> shown;
    bool ok = false;
    // Records the dynamic type name of every dialog shown and answers Cancel until ok is set, then
    // OK. The background command runs once cancelled and once accepted, and the classes command
    // runs once, giving three dialogs.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& dlg) -> int {
        shown.push_back(typeid(dlg).name());
        if (!ok)
            return IDCANCEL;
        dlg.OnOK();
        return dlg.GetResult();
    });
    EXPECT_TRUE(app->MainFrame()->SendCommand(ID_BACKGROUND_BROWSER));
    EXPECT_FALSE(doc.IsModified()) << "Cancel changes nothing";
    ok = true;
    EXPECT_TRUE(app->MainFrame()->SendCommand(ID_BACKGROUND_BROWSER));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(app->MainFrame()->SendCommand(ID_STYLE_CLASSES));
    CDialog::SetModalHook(previous);
    ASSERT_EQ(shown.size(), 3u);
    // typeid names depend on the compiler's name mangling, so only a substring of the class name
    // is looked for.
    EXPECT_NE(shown[0].find("DBackground"), std::string::npos) << shown[0];
    EXPECT_NE(shown[2].find("DClassList"), std::string::npos) << shown[2];
}

} // namespace wizard_test
