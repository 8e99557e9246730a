// Form, Send Form, Insert Form and menu dialogs on real items: kinds and enabling, targets,
// the e-mail check, line breaks kept out of mail headers, entry levels after every list edit.
#include "DialogTestSupport.h"

#include "dialogs/Background.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/MenuDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "framework/ui/PropertySheet.h"
#include "model/FillStyle.h"
#include "model/ItemLink.h"
#include "model/Page.h"
#include "model/PageOutput.h"
#include "model/items/FormItem.h"
#include "model/items/MenuItem.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>
#include <QtGui/QClipboard>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace form_menu_dialogs_test {

using namespace dialogtest;

namespace {

// The id must name a button; click emits clicked as a user's click would, so the dialog's handlers
// run.
void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }
bool IsOn(CDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }

// A document of two pages, "index" and "about", each 900 by 600 with an .html extension; home and
// about point at pages the document owns.
struct Site {
    CKJDoc doc;
    CPage* home = nullptr;
    CPage* about = nullptr;
    Site()
    {
        for (const char* name : {"index", "about"}) {
            auto p = std::make_unique<CPage>();
            p->m_nWidth = 900;
            p->m_nHeight = 600;
            p->m_strBaseName = name;
            p->m_strExtension = ".html";
            // The title and the file name make up the page list text, for example "about
            // [about.html]".
            p->m_title = name;
            doc.m_pages.push_back(std::move(p));
        }
        home = doc.m_pages[0].get();
        about = doc.m_pages[1].get();
    }
};

// The id must name a combo box, because the cast gives null for any other widget.
QComboBox* Combo(CDialog& d, int id) { return qobject_cast<QComboBox*>(d.GetDlgItem(id)); }

} // namespace

// ------------------------------------------------------------------ Send Form

TEST(SendFormDialog, EachKindEnablesItsFields)
{
    // Each case gives the radio clicked and which controls it enables: Self enables none, Page
    // enables the page list and New Window, URL enables address, arguments and New Window, and
    // Mail enables address, subject, message and redirect along with New Window.
    const struct {
        int radio;
        bool pages, url, mail, newWindow;
    } cases[] = {{DSendForm::kSendToSelf, false, false, false, false},
                 {DSendForm::kSendToPage, true, false, false, true},
                 {DSendForm::kSendToUrl, false, true, false, true},
                 {DSendForm::kSendByEmail, false, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        Site s;
        CItemLink link;
        // Set before the run, so a URL in a disabled field can be seen to survive OK.
        link.m_strUrl = "https://example.org/receive";
        DSendForm dlg;
        dlg.m_pDoc = &s.doc;
        dlg.m_pLink = &link;
        RunDialog(dlg, [&](CDialog& d) {
            qobject_cast<QRadioButton*>(d.GetDlgItem(c.radio))->click();
            EXPECT_EQ(IsOn(d, DSendForm::kPage), c.pages);
            EXPECT_EQ(IsOn(d, DSendForm::kUrl), c.url);
            EXPECT_EQ(IsOn(d, DSendForm::kArguments), c.url);
            for (int id : {DSendForm::kEmail, DSendForm::kSubject, DSendForm::kMessage, DSendForm::kRedirect})
                EXPECT_EQ(IsOn(d, id), c.mail) << id;
            EXPECT_EQ(IsOn(d, DSendForm::kNewWindow), c.newWindow);
            // An address is typed in every case, even where the field is disabled, and is stored
            // all the same.
            d.SetDlgItemText(DSendForm::kEmail, "a@example.org");
            PressOk(d);
        });
        // The radio ids run in order from kSendToSelf, so the stored kind is 0 for Self up to 3
        // for Mail.
        EXPECT_EQ(link.m_nKind, c.radio - DSendForm::kSendToSelf);
        EXPECT_EQ(link.m_strUrl, "https://example.org/receive") << "a disabled field is stored as it stands";
        EXPECT_EQ(link.m_strEmail, "a@example.org");
    }
}

TEST(SendFormDialog, TargetsPagesAndFiles)
{
    Site s;
    auto file = std::make_unique<CFileRecord>();
    file->m_strBaseName = "price_list";
    file->m_strExtension = ".pdf";
    // The file's serial 900 is what a link stores as its target id.
    file->m_nSerial = 900;
    s.doc.m_fileRecords.push_back(std::move(file));
    s.about->m_nSerial = 77;
    // Each case gives the target id stored and the entry shown: an unknown 4242 and a 0 both show
    // the root "/", 77 shows the about page, and 900 the file.
    const struct {
        int stored;
        QString shown;
    } cases[] = {{4242, QStringLiteral("/")},
                 {0, QStringLiteral("/")},
                 {77, QStringLiteral("about [about.html]")},
                 {900, QStringLiteral("price_list.pdf")}};
    for (const auto& c : cases) {
        CItemLink link;
        link.m_nTargetId = c.stored;
        DSendForm dlg;
        dlg.m_pDoc = &s.doc;
        dlg.m_pLink = &link;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(Combo(d, DSendForm::kPage)->currentText(), c.shown) << c.stored;
            // Four entries: the root, the two pages and the one file.
            EXPECT_EQ(Combo(d, DSendForm::kPage)->count(), 4);
        });
    }
    // a page chosen, then Self: the page id stays with kind 0; "/" stores -1
    CItemLink link;
    DSendForm dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_pLink = &link;
    RunDialog(dlg, [](CDialog& d) {
        qobject_cast<QRadioButton*>(d.GetDlgItem(DSendForm::kSendToPage))->click();
        // Index 2 is the about page, whose serial 77 stays stored after Self is picked.
        Combo(d, DSendForm::kPage)->setCurrentIndex(2);
        qobject_cast<QRadioButton*>(d.GetDlgItem(DSendForm::kSendToSelf))->click();
        PressOk(d);
    });
    EXPECT_EQ(link.m_nKind, 0);
    EXPECT_EQ(link.m_nTargetId, 77);
    DSendForm root;
    root.m_pDoc = &s.doc;
    root.m_pLink = &link;
    // The same link, still holding 77, is opened again and the root entry chosen.
    RunDialog(root, [](CDialog& d) {
        Combo(d, DSendForm::kPage)->setCurrentIndex(0);
        PressOk(d);
    });
    EXPECT_EQ(link.m_nTargetId, -1);
}

TEST(SendFormDialog, MailWithoutAnAddressStaysOpenAndHeadersHoldNoLineBreak)
{
    Site s;
    CItemLink link;
    // The subject is never typed in the dialog, yet it must hold no \r or \n after OK.
    link.m_strSubject = "Loaded\r\nBcc: victim@example.org";
    MessageLog said;
    DSendForm dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_pLink = &link;
    const int result = RunDialog(dlg, [&](CDialog& d) {
        qobject_cast<QRadioButton*>(d.GetDlgItem(DSendForm::kSendByEmail))->click();
        // With no address, OK says "Please enter email.", stays open and stores nothing.
        PressOk(d);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(said.texts.size(), 1u);
        EXPECT_EQ(said.texts[0], "Please enter email.");
        EXPECT_EQ(link.m_nKind, 0) << "nothing stored";
        auto* mail = qobject_cast<QLineEdit*>(d.GetDlgItem(DSendForm::kEmail));
        mail->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("me@example.org\nBcc: other@example.org"));
        mail->paste();
        // The redirect is given a CR LF as well.
        d.SetDlgItemText(DSendForm::kRedirect, "https://example.org/thanks\r\nLocation: evil");
        // the pasted lines are told as a line break, the reason the wizard gives for them
        // (dropping the break first would tell of another address than the one pasted)
        PressOk(d);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(said.texts.size(), 2u);
        EXPECT_EQ(said.texts[1], "Enter a valid email address.\n\nIts recipient holds a line break.");
        EXPECT_EQ(link.m_nKind, 0) << "nothing stored";
        // A comma list of two addresses is accepted and stored as typed.
        d.SetDlgItemText(DSendForm::kEmail, "me@example.org, sales@example.org");
        PressOk(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(link.m_nKind, 3);
    // After the final OK, none of these fields holds \r or \n.
    for (const CString* header : {&link.m_strEmail, &link.m_strSubject, &link.m_strPicture}) {
        EXPECT_EQ(header->Find('\r'), -1) << header->GetString();
        EXPECT_EQ(header->Find('\n'), -1) << header->GetString();
    }
    EXPECT_EQ(link.m_strEmail, CString("me@example.org, sales@example.org"));
    // The form takes a copy of the link so its mail check can run on the stored recipients.
    CFormItem form;
    form.m_link = link;
    EXPECT_TRUE(form.SendsMail()) << "a list is each checked and all get the mail";
}

// The dialog's OK holds the recipient to the rule the export does, and says why it refuses.
// OK tells why a recipient cannot be used, and, for one it takes, which domain is mailed
// when that is not the one the recipient shows (full-width letters fold to ASCII under the
// domain-name table; a capital sharp s is the sharp s's capital, the domain it shows).
TEST(SendFormDialog, OkTellsWhyARecipientCannotBeUsedAndWhichDomainIsMailed)
{
    // Each row is typed as the mail recipient; a taken row must be stored exactly as typed, so a
    // separator list or a quoted name is not rewritten.
    const struct {
        const char* typed;
        const char* reason; // nullptr: taken
        const char* note;   // said as it is taken (nullptr: nothing)
    } rows[] = {
        {"info@example.com; sales@example.com", nullptr, nullptr},
        {"\"Sales @ HQ\" <sales@example.com>", nullptr, nullptr},
        {"info@b\xC3\xBC"
         "cher.example",
         nullptr, nullptr},
        {"info@STRA\xE1\xBA\x9E"
         "E.DE",
         nullptr, nullptr},
        {"info@\xEF\xBD\x85\xEF\xBD\x98\xEF\xBD\x81\xEF\xBD\x8D\xEF\xBD\x90\xEF\xBD\x8C\xEF\xBD\x85.com", nullptr,
         "Mail for \"info@\xEF\xBD\x85\xEF\xBD\x98\xEF\xBD\x81\xEF\xBD\x8D\xEF\xBD\x90\xEF\xBD\x8C\xEF\xBD\x85.com\" "
         "goes to the domain \"example.com\"."},
        {"in fo@example.com", "Its recipient holds a space.", nullptr},
        {"info@example.com sales@example.com", "Its recipient holds a second address.", nullptr},
        {"info@", "Its recipient has no domain.", nullptr},
        {"info@example.com\rsales@example.com", "Its recipient holds a line break.", nullptr},
        {"info@[300.1.1.1]", "Its recipient's address literal has a number over 255.", nullptr},
    };
    // A fresh site, link and message log per row, so messages from one row cannot reach the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        Site s;
        CItemLink link;
        MessageLog said;
        DSendForm dlg;
        dlg.m_pDoc = &s.doc;
        dlg.m_pLink = &link;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            qobject_cast<QRadioButton*>(d.GetDlgItem(DSendForm::kSendByEmail))->click();
            d.SetDlgItemText(DSendForm::kEmail, row.typed);
            PressOk(d);
            // A refused recipient keeps the dialog open with "Enter a valid email address." and
            // the reason on a second paragraph; Cancel then ends it, so the run returns IDCANCEL.
            if (row.reason) {
                EXPECT_FALSE(d.IsEnded());
                ASSERT_EQ(said.texts.size(), 1u);
                EXPECT_EQ(said.texts[0], CString("Enter a valid email address.\n\n") + row.reason);
                d.OnCancel();
            }
        });
        EXPECT_EQ(result, row.reason ? IDCANCEL : IDOK);
        if (!row.reason) {
            EXPECT_EQ(link.m_strEmail, CString(row.typed));
            // A note is said even though the recipient is taken and the run returns IDOK.
            if (row.note) {
                ASSERT_EQ(said.texts.size(), 1u);
                EXPECT_EQ(said.texts[0], CString(row.note));
            } else {
                EXPECT_TRUE(said.texts.empty());
            }
        }
    }
}

TEST(SendFormDialog, Screenshot)
{
    Site s;
    CItemLink link;
    // Kind 3 makes the dialog open on the mail choice.
    link.m_nKind = 3;
    link.m_strEmail = "forms@example.org";
    DSendForm dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_pLink = &link;
    RunDialog(dlg, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(DSendForm::kSendByEmail));
        Screenshot(d, "DSendForm");
    });
}

// ------------------------------------------------------------------ Form and Insert Form

TEST(FormDialog, MethodEncodingAndHiddenVariablesBothWays)
{
    Site s;
    CFormItem form;
    form.m_nEncoding = 0;
    form.m_strText = CString("a=1\r\nb=2").GetString();
    DForm dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_pItem = &form;
    RunDialog(dlg, [](CDialog& d) {
        // The encoding list has three entries, and index 0 shows as an empty line.
        EXPECT_EQ(Combo(d, DForm::kEncoding)->currentText(), QString()) << "entry 0 is an empty line";
        EXPECT_EQ(Combo(d, DForm::kEncoding)->count(), 3);
        Screenshot(d, "DForm");
        Combo(d, DForm::kMethod)->setCurrentIndex(1);
        Combo(d, DForm::kEncoding)->setCurrentIndex(2);
        PressOk(d);
    });
    // Method and encoding are stored as the chosen indexes, 1 and 2.
    EXPECT_EQ(form.m_nMethod, 1);
    EXPECT_EQ(form.m_nEncoding, 2);
    EXPECT_EQ(form.m_strText.ToQString(), QStringLiteral("a=1\r\nb=2")) << "lines as the item keeps them";
    // Send Form Data To edits the form's own link record
    DForm again;
    again.m_pDoc = &s.doc;
    again.m_pItem = &form;
    // The Send To button opens the Send Form dialog on the form's own link; the outer Form dialog
    // is then cancelled, yet the link keeps kind 2 and the new URL, so Send To writes at once.
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DSendForm*>(&d)) {
            qobject_cast<QRadioButton*>(d.GetDlgItem(DSendForm::kSendToUrl))->click();
            d.SetDlgItemText(DSendForm::kUrl, "https://example.org/post");
            d.OnOK();
            return d.GetResult();
        }
        Click(d, DForm::kSendTo);
        d.OnCancel();
        return d.GetResult();
    });
    again.DoModal();
    CDialog::SetModalHook(previous);
    EXPECT_EQ(form.m_link.m_nKind, 2);
    EXPECT_EQ(form.m_link.m_strUrl, "https://example.org/post");
}

TEST(InsertFormDialog, ModesAndBoxesStoredEvenWhenDisabled)
{
    DInsertForm blank;
    RunDialog(blank, [](CDialog& d) {
        // Blank Form is the starting mode, and every box of the add-fields mode is disabled and
        // unticked.
        EXPECT_TRUE(d.IsDlgButtonChecked(DInsertForm::kBlankForm));
        for (int id : {DInsertForm::kFirstName, DInsertForm::kLastName, DInsertForm::kEmail, DInsertForm::kStreet,
                       DInsertForm::kCompany, DInsertForm::kPhone, DInsertForm::kFax, DInsertForm::kCountry,
                       DInsertForm::kCity, DInsertForm::kPostalCode, DInsertForm::kDatePicker, DInsertForm::kTime,
                       DInsertForm::kComments, DInsertForm::kRadioOptions, DInsertForm::kDropDownOptions}) {
            EXPECT_FALSE(IsOn(d, id)) << id;
            EXPECT_FALSE(d.IsDlgButtonChecked(id)) << id;
        }
        // Add Fields enables the boxes; ticks made then stay when Blank Form disables them again.
        qobject_cast<QRadioButton*>(d.GetDlgItem(DInsertForm::kAddFields))->click();
        EXPECT_TRUE(IsOn(d, DInsertForm::kDropDownOptions));
        d.CheckDlgButton(DInsertForm::kFirstName, 1);       // first name
        d.CheckDlgButton(DInsertForm::kDropDownOptions, 1); // drop-down options
        qobject_cast<QRadioButton*>(d.GetDlgItem(DInsertForm::kBlankForm))->click();
        EXPECT_FALSE(IsOn(d, DInsertForm::kFirstName));
        PressOk(d);
    });
    // Sixteen values: slot 0 holds the mode, 0 for blank, and slots 1 and 15 the first-name and
    // drop-down boxes, the first and last of the listed ids.
    std::array<std::int32_t, 16> expected{};
    expected[1] = 1;
    expected[15] = 1;
    EXPECT_EQ(blank.m_options, expected) << "mode 0 with the check states still stored";
}

// ------------------------------------------------------------------ Menu

namespace {
// A menu of three top entries with subs "k.j" belonging to top entry k.
CMenuItem* MakeMenu(Site& s)
{
    // Three top entries numbered 0 to 2, each followed by two sub entries carrying the same
    // number; subs find their top through m_nNumber, not through their place in the list.
    auto* menu = new CMenuItem;
    // The site styles are set before the layout is computed.
    menu->SetSiteStyles(&s.doc.m_styles);
    for (int k = 0; k < 3; ++k) {
        auto top = std::make_unique<CMenuEntry>();
        top->m_strCaption = CString::Formatted("Top %d", k).GetString();
        top->m_nNumber = k;
        menu->m_topEntries.push_back(std::move(top));
        for (int j = 0; j < 2; ++j) {
            auto sub = std::make_unique<CMenuEntry>();
            sub->m_strCaption = CString::Formatted("%d.%d", k, j).GetString();
            sub->m_nNumber = k;
            menu->m_dropEntries.push_back(std::move(sub));
        }
    }
    // The page holds the menu; the raw pointer returned is used while the Site lives.
    s.home->AddChild(menu);
    menu->RecalcLayout();
    return menu;
}

// Each sub entry's caption with the top caption it belongs to.
std::vector<std::string> Owners(const CMenuItem& m)
{
    // Lists each sub as "caption>owner", where owner is the caption of the top with the same
    // number, or "?" when none matches; if two tops shared a number the later one would win.
    std::vector<std::string> out;
    for (const auto& sub : m.m_dropEntries) {
        std::string owner = "?";
        for (const auto& top : m.m_topEntries)
            if (top->m_nNumber == sub->m_nNumber)
                owner = top->m_strCaption.GetUtf8().GetString();
        out.push_back(std::string(sub->m_strCaption.GetUtf8().GetString()) + ">" + owner);
    }
    return out;
}

std::vector<std::string> Tops(const CMenuItem& m)
{
    std::vector<std::string> out;
    for (const auto& top : m.m_topEntries)
        out.push_back(top->m_strCaption.GetUtf8().GetString());
    return out;
}

// Wraps the home page body in a small complete HTML document so Tidy can check the menu markup on
// its own.
CString MenuPage(Site& s)
{
    CPageOutput out;
    s.home->WriteHtml(out);
    return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\r\n" + out.m_strBody
        + "</body></html>\r\n";
}
} // namespace

// Each row is a row number, a move's from and to, and where that row ends up: moving 2 to 0 sends
// row 2 to 0 and shifts rows 0 and 1 down by one, and row 3 stays put. A removal at 1 leaves row 0
// and moves row 2 to 1; an insert at 1 leaves row 1 and moves row 2 to 3.
TEST(MenuDialogs, LevelRulesTable)
{
    // level, from, to, level after
    const int moves[][4] = {{0, 2, 0, 1}, {1, 2, 0, 2}, {2, 2, 0, 0}, {3, 2, 0, 3},
                            {0, 0, 2, 2}, {1, 0, 2, 0}, {2, 0, 2, 1}, {3, 0, 2, 3}};
    for (const auto& m : moves)
        EXPECT_EQ(LevelAfterMove(m[0], m[1], m[2]), m[3]) << m[0] << " " << m[1] << "->" << m[2];
    EXPECT_EQ(LevelAfterRemove(0, 1), 0);
    EXPECT_EQ(LevelAfterRemove(2, 1), 1);
    EXPECT_EQ(LevelAfterInsert(1, 1), 1);
    EXPECT_EQ(LevelAfterInsert(2, 1), 3);
}

TEST(MenuDialogs, ListEditsKeepEverySubEntryWithItsTopEntry)
{
    // Each case selects a top row, presses one button and gives the expected top captions and
    // "sub>top" pairs; removing Top 1 drops its two subs too, and in every case each remaining sub
    // keeps its own top after the tops are renumbered.
    const struct {
        const char* what;
        int topRow;
        int button;
        std::vector<std::string> tops;
        std::vector<std::string> owners;
    } cases[] = {
        {"remove the second",
         1,
         DMenu::kTopRemove,
         {"Top 0", "Top 2"},
         {"0.0>Top 0", "0.1>Top 0", "2.0>Top 2", "2.1>Top 2"}},
        {"third made first",
         2,
         DMenu::kTopFirst,
         {"Top 2", "Top 0", "Top 1"},
         {"0.0>Top 0", "0.1>Top 0", "1.0>Top 1", "1.1>Top 1", "2.0>Top 2", "2.1>Top 2"}},
        {"first made last",
         0,
         DMenu::kTopLast,
         {"Top 1", "Top 2", "Top 0"},
         {"0.0>Top 0", "0.1>Top 0", "1.0>Top 1", "1.1>Top 1", "2.0>Top 2", "2.1>Top 2"}},
        {"added after the first",
         0,
         DMenu::kTopAdd,
         {"Top 0", "New Item", "Top 1", "Top 2"},
         {"0.0>Top 0", "0.1>Top 0", "1.0>Top 1", "1.1>Top 1", "2.0>Top 2", "2.1>Top 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Site s;
        CMenuItem* menu = MakeMenu(s);
        DMenu dlg;
        dlg.m_pItem = menu;
        dlg.m_pDoc = &s.doc;
        // The Menu Item dialog that Add opens is accepted with its defaults, which gives "New
        // Item"; every other call is the Menu dialog itself.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (dynamic_cast<DMenuItem*>(&d)) {
                d.OnOK();
                return d.GetResult();
            }
            dlg.TopList()->setCurrentRow(c.topRow);
            Click(d, c.button);
            d.OnOK();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        EXPECT_EQ(Tops(*menu), c.tops);
        EXPECT_EQ(Owners(*menu), c.owners);
        // Top numbers equal their positions, and together with the owner list this shows each
        // sub's number was changed with its top.
        for (std::size_t i = 0; i < menu->m_topEntries.size(); ++i)
            EXPECT_EQ(menu->m_topEntries[i]->m_nNumber, int(i)) << "top entries numbered by position";
        const CString html = MenuPage(s);
        // The page written with the edited menu must draw no Tidy errors.
        EXPECT_EQ(testsupport::TidyErrors(QByteArray(html.GetString())), QByteArray()) << html.GetString();
    }
}

TEST(MenuDialogs, SubListFollowsTheTopSelectionAndSubEdits)
{
    Site s;
    CMenuItem* menu = MakeMenu(s);
    DMenu dlg;
    dlg.m_pItem = menu;
    dlg.m_pDoc = &s.doc;
    // Counts the Menu Item dialogs opened, and names each edit "edited n": the sub Add gives 1,
    // the sub edit 2 and the top edit 3.
    int edits = 0;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DMenuItem*>(&d)) {
            ++edits;
            d.SetDlgItemText(DMenuItem::kText, CString::Formatted("edited %d", edits));
            d.OnOK();
            return d.GetResult();
        }
        // With no top selected, sub removal is disabled.
        EXPECT_FALSE(IsOn(d, DMenu::kSubRemove));
        dlg.TopList()->setCurrentRow(1);
        // Selecting Top 1 fills the sub list with its two subs only.
        EXPECT_EQ(dlg.SubList()->count(), 2);
        EXPECT_EQ(dlg.SubList()->item(0)->text(), QStringLiteral("1.0"));
        // With no sub selected, remove, first and last are all disabled.
        for (int id : {DMenu::kSubRemove, DMenu::kSubFirst, DMenu::kSubLast})
            EXPECT_FALSE(IsOn(d, id)) << id;
        dlg.SubList()->setCurrentRow(1);
        EXPECT_TRUE(IsOn(d, DMenu::kSubFirst));
        Click(d, DMenu::kSubFirst); // 1.1 to the head of the whole sub list
        EXPECT_EQ(dlg.SubList()->item(0)->text(), QStringLiteral("1.1"));
        dlg.SubList()->setCurrentRow(0);
        Click(d, DMenu::kSubAdd); // new sub entry after 1.1
        // The rows now read 1.1, edited 1 and 1.0, so row 2 is the old 1.0, which becomes "edited
        // 2".
        dlg.SubList()->setCurrentRow(2);
        dlg.OnEdit(false); // the double click
        EXPECT_EQ(dlg.SubList()->item(2)->text(), QStringLiteral("edited 2"));
        dlg.TopList()->setCurrentRow(0);
        dlg.OnEdit(true);
        EXPECT_EQ(dlg.TopList()->item(0)->text(), QStringLiteral("edited 3"));
        d.OnOK();
        return d.GetResult();
    });
    dlg.DoModal();
    CDialog::SetModalHook(previous);
    // 1.1 heads the whole list, the new sub sits right after it, and the renamed 1.0 stays where
    // it was, among the other tops' subs.
    EXPECT_EQ(Owners(*menu),
              (std::vector<std::string>{"1.1>Top 1", "edited 1>Top 1", "0.0>edited 3", "0.1>edited 3", "edited 2>Top 1",
                                        "2.0>Top 2", "2.1>Top 2"}));
}

TEST(MenuDialogs, WithoutTopEntriesSubPlusDoesNothingAndCancelThroughTheScopeRestores)
{
    Site s;
    auto* empty = new CMenuItem;
    s.home->AddChild(empty);
    DMenu dlg;
    dlg.m_pItem = empty;
    dlg.m_pDoc = &s.doc;
    int asked = 0;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DMenuItem*>(&d)) {
            ++asked;
            return IDOK;
        }
        // With no top entries, adding a sub opens no item dialog and adds nothing.
        dlg.OnSubAdd();
        return IDCANCEL;
    });
    dlg.DoModal();
    CDialog::SetModalHook(previous);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(empty->m_dropEntries.empty());

    Site t;
    MakeMenu(t);
    // Bytes of the whole page before the edits, compared with those after the scope is cancelled.
    CDataBlock before;
    CKJDoc::WriteSnapshot(*t.home, before);
    {
        // The scope is opened on the document, the page and the menu before the dialog runs.
        CEditScope scope(t.doc, t.home, t.home, t.home->GetChild(0), "Properties");
        DMenu edit;
        edit.m_pItem = static_cast<CMenuItem*>(t.home->GetChild(0));
        edit.m_pDoc = &t.doc;
        RunDialog(edit, [&](CDialog& d) {
            edit.TopList()->setCurrentRow(1);
            Click(d, DMenu::kTopRemove);
            // After the removal, row 1 holds the former Top 2, which is then moved to the front.
            edit.TopList()->setCurrentRow(1);
            Click(d, DMenu::kTopFirst);
            d.SetDlgItemText(DMenu::kSubWidth, "333");
            PressCancel(d);
        });
        // The page must come back byte for byte after the removal, the move and the width typed
        // inside the dialog.
        scope.Cancel();
    }
    CDataBlock after;
    CKJDoc::WriteSnapshot(*t.home, after);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.Data()), after.Size()),
              std::string(reinterpret_cast<const char*>(before.Data()), before.Size()));
}

TEST(MenuDialogs, LookFieldsBothWaysAndScreenshot)
{
    Site s;
    CMenuItem* menu = MakeMenu(s);
    menu->m_nFontSize = 0;
    menu->m_nSeparator = 4;
    DMenu dlg;
    dlg.m_pItem = menu;
    dlg.m_pDoc = &s.doc;
    RunDialog(dlg, [](CDialog& d) {
        // A stored size of 0 shows as an empty box.
        EXPECT_EQ(d.GetDlgItemText(DMenu::kSize), "") << "a size of 0 shows empty";
        EXPECT_EQ(Combo(d, DMenu::kSeparator)->currentText(), QString(QChar(0x2022))) << "the bullet separator";
        // Eleven separator choices, with stored 4 selected.
        EXPECT_EQ(Combo(d, DMenu::kSeparator)->count(), 11);
        Screenshot(d, "DMenu");
        // Widths are only laid out once the dialog is sized, shown and its events processed; it is
        // hidden again before OK.
        d.adjustSize();
        d.show();
        QApplication::processEvents();
        for (int id : {DMenu::kColor, DMenu::kOverColor, DMenu::kSeparatorColor, DMenu::kSubColor, DMenu::kSubOverColor,
                       DMenu::kSubOverBackColor})
            EXPECT_GE(d.GetDlgItem(id)->width(), 10) << id << " has its swatch";
        d.hide();
        // An empty sub size stores 0, as the main size does.
        d.SetDlgItemText(DMenu::kSubSize, "");
        d.SetDlgItemText(DMenu::kSubWidth, "240");
        Combo(d, DMenu::kAlign)->setCurrentIndex(2);
        PressOk(d);
    });
    EXPECT_EQ(menu->m_nFontSize, 0);
    EXPECT_EQ(menu->m_nDropSize, 0);
    EXPECT_EQ(menu->m_nDropWidth, 240);
    EXPECT_EQ(menu->m_nTextAlign, 2);
}

TEST(MenuItemDialog, PageListKindsAndLink)
{
    Site s;
    s.about->m_nSerial = 55;
    const struct {
        int radio;
        bool pages, url, extra;
    } cases[] = {{DMenuItem::kNoLink, false, false, false},
                 {DMenuItem::kPageLink, true, false, true},
                 {DMenuItem::kUrlLink, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        CMenuEntry entry;
        DMenuItem dlg;
        dlg.m_pDoc = &s.doc;
        dlg.m_pEntry = &entry;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(Combo(d, DMenuItem::kPage)->itemText(0), QStringLiteral("/"));
            EXPECT_EQ(Combo(d, DMenuItem::kPage)->itemText(2), QStringLiteral("about [about.html]"));
            qobject_cast<QRadioButton*>(d.GetDlgItem(c.radio))->click();
            // The kind is the radio's offset from kNoLink: 0 none, 1 page, 2 URL.
            EXPECT_EQ(entry.m_link.m_nKind, c.radio - int(DMenuItem::kNoLink)) << "a click sets the kind at once";
            // The page list is enabled only for a page link and the URL box only for a URL link,
            // while tooltip, arguments and New Window need either kind of link.
            EXPECT_EQ(IsOn(d, DMenuItem::kPage), c.pages);
            EXPECT_EQ(IsOn(d, DMenuItem::kUrl), c.url);
            for (int id : {DMenuItem::kTooltip, DMenuItem::kArguments, DMenuItem::kNewWindow})
                EXPECT_EQ(IsOn(d, id), c.extra) << id;
        });
    }
    // a page chosen: its file name in the address, an internal link on OK
    CMenuEntry entry;
    DMenuItem dlg;
    dlg.m_pDoc = &s.doc;
    dlg.m_pEntry = &entry;
    RunDialog(dlg, [](CDialog& d) {
        qobject_cast<QRadioButton*>(d.GetDlgItem(DMenuItem::kPageLink))->click();
        auto* pages = Combo(d, DMenuItem::kPage);
        pages->setCurrentIndex(2);
        // The emit is needed: the address box is filled from the page's file name only on
        // activated.
        emit pages->activated(2);
        EXPECT_EQ(d.GetDlgItemText(DMenuItem::kUrl), "about.html");
        d.SetDlgItemText(DMenuItem::kText, "About us");
        PressOk(d);
    });
    // OK stores the about page's serial 55 as the target, with kind 1.
    EXPECT_EQ(entry.m_link.m_nTargetId, 55);
    EXPECT_EQ(entry.m_link.m_nKind, 1);
    EXPECT_EQ(entry.m_strCaption, CWString(u"About us"));
}

TEST(MenuDialogs, SubBorderOnACopyAndBackgroundsRenderedAgain)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Site s;
        CMenuItem* menu = MakeMenu(s);
        menu->m_dropBorder.m_nWidth = 1;
        // A stored state of 2 shows whether the Background button resets it to 0.
        menu->m_dropFill.m_nUploadState = 2;
        DMenu dlg;
        dlg.m_pItem = menu;
        dlg.m_pDoc = &s.doc;
        std::vector<CString> tabs;
        // A property sheet with one Border page named "Sub Menu" edits the sub border; the page
        // sets width 6, and the sheet's answer decides whether it is written back; the Background
        // dialog is always cancelled.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (auto* sheet = dynamic_cast<CPropertySheet*>(&d)) {
                EXPECT_EQ(sheet->GetPageCount(), 1);
                // The sheet's only page is taken to be the Border page.
                auto* page = static_cast<DBorder*>(sheet->GetPage(0));
                tabs.push_back(page->m_strCaption);
                page->m_side.m_nWidth = 6;
                return ok ? IDOK : IDCANCEL;
            }
            if (dynamic_cast<DBackground*>(&d))
                return IDCANCEL;
            Click(d, DMenu::kSubBorder);
            Click(d, DMenu::kSubBackground);
            d.OnOK();
            return d.GetResult();
        });
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        ASSERT_EQ(tabs.size(), 1u);
        EXPECT_EQ(tabs[0], "Sub Menu");
        EXPECT_EQ(menu->m_dropBorder.m_nWidth, ok ? 6 : 1) << "written back only on OK";
        // Even after Cancel in the Background dialog, the upload state goes from 2 to 0.
        EXPECT_EQ(menu->m_dropFill.m_nUploadState, 0) << "the sub background is rendered again even after Cancel";
    }
}

// The Menu Item dialog's Bold and Italic reach the bar on the canvas: a bold entry of a
// plain bar is measured wider, an italic one keeps its room.
TEST(MenuDialogs, EntryBoldWidensItsPlaceInTheBar)
{
    // Lays out a one-entry menu with no page or site and returns the entry's measured width; the
    // menu's own weight is 0, so only the entry's flags differ between calls.
    auto width = [](int bold, int italic) {
        CMenuItem menu;
        menu.m_nBold = 0;
        // The raw pointer is taken over by the unique_ptr that emplace_back builds in the list.
        auto* e = new CMenuEntry;
        e->m_strCaption.SetText(u"Contact us");
        e->m_bBold = bold;
        e->m_bItalic = italic;
        menu.m_topEntries.emplace_back(e);
        menu.RecalcLayout();
        return menu.m_topEntries[0]->m_nWidth;
    };
    const int plain = width(0, 0);
    EXPECT_GT(plain, 20) << "the caption is measured";
    EXPECT_GT(width(1, 0), plain);
    // Italic may measure up to 2 pixels narrower than plain and still pass.
    EXPECT_GE(width(0, 1), plain - 2);
}

} // namespace form_menu_dialogs_test
