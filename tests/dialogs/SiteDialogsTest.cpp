// Dialogs of the site's structure and of item actions: bands, named strings, Clone to
// Page, Categories, the item tree and the action editor with its value dialogs. Nested
// dialogs are answered in order by a script.
#include "DialogTestSupport.h"

#include "../support/ExternalTools.h"
#include "dialogs/ActionDialogs.h"
#include "dialogs/HeaderFooterDialogs.h"
#include "document/EditScope.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/PageNameDialog.h"
#include "dialogs/SiteListDialogs.h"
#include "dialogs/StringsDialogs.h"
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemAction.h"
#include "model/ItemFactory.h"
#include "model/ItemLink.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/CategoriesItem.h"
#include "controls/ColorControl.h"
#include "dialogs/LinkItemDialogs.h"

#include <gtest/gtest.h>
#include <QtGui/QClipboard>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <deque>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace site_dialogs_test {

using namespace dialogtest;

namespace {

// Answers every dialog opened while it lives, in order; records the message boxes.
struct Script {
    using Step = std::function<int(CDialog&)>;
    explicit Script(std::initializer_list<Step> list, int boxAnswer = IDYES) : steps(list)
    {
        // The hook takes the place of the dialog's modal run. Each DoModal hands the dialog to the
        // next step and returns that step's int as its result. The earlier hook is kept so the
        // destructor can put it back. If a dialog opens with no step left, the test fails and the
        // dialog gets IDCANCEL, so the code under test still sees an ordinary close.
        previous = CDialog::SetModalHook([this](CDialog& d) {
            if (steps.empty()) {
                ADD_FAILURE() << "unexpected dialog " << typeid(d).name();
                return int(IDCANCEL);
            }
            // The step is copied and popped before it runs. A step may click a button that opens
            // another dialog, which re-enters this hook, and that nested dialog must find its own
            // step at the front, not the step still running.
            Step step = steps.front();
            steps.pop_front();
            return step(d);
        });
        // Only the box text is kept; the caption and flags are dropped. Every box gets the same
        // boxAnswer, so one script cannot answer one box Yes and a later one No.
        previousBox = SetMessageBoxHandler([this, boxAnswer](const CString& text, const CString&, unsigned) {
            boxes.push_back(text);
            return boxAnswer;
        });
    }
    // Both earlier handlers are restored when the script leaves scope. Any step still queued then
    // means a dialog the test expected never opened.
    ~Script()
    {
        CDialog::SetModalHook(previous);
        SetMessageBoxHandler(previousBox);
        EXPECT_TRUE(steps.empty()) << steps.size() << " dialogs did not open";
    }
    std::deque<Step> steps;
    std::vector<CString> boxes;
    CDialog::ModalHook previous;
    MessageBoxHandler previousBox;
};

// OnOK need not end the dialog. When it leaves the dialog open, the step reports IDCANCEL, so the
// caller sees a dialog the user backed out of.
int Ok(CDialog& d)
{
    d.OnOK();
    return d.IsEnded() ? d.GetResult() : int(IDCANCEL);
}
// Closes a dialog without touching its fields or running its OK handling.
int Cancel(CDialog&) { return IDCANCEL; }

// The band is owned by the document's header or footer list. The returned raw pointer stays valid
// only while that list keeps the element. Only name, width and height are set.
CHeaderFooterItem* AddBand(CKJDoc& doc, bool header, const char* name, int w, int h)
{
    auto band = std::make_unique<CHeaderFooterItem>();
    band->m_strName = name;
    band->m_nWidth = w;
    band->m_nHeight = h;
    auto& list = header ? doc.m_headerBands : doc.m_footerBands;
    list.push_back(std::move(band));
    return list.back().get();
}

// Texts of every row from top to bottom, so a whole list can be checked with one expectation.
QStringList Rows(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The same for a report list, reading one column; column 0 is the first.
QStringList Rows(CReportList* list, int column = 0)
{
    QStringList out;
    for (int i = 0; i < list->GetItemCount(); ++i)
        out << list->GetItemText(i, column).ToQString();
    return out;
}

} // namespace

// ---------------------------------------------------------------- bands

TEST(HeadersFooters, ListsPlusSizesAndCancel)
{
    CKJDoc doc;
    doc.ResetToNewSite();
    // ResetToNewSite gives the site default bands; both lists are emptied so that only the two
    // bands added here exist.
    doc.m_headerBands.clear();
    doc.m_footerBands.clear();
    CHeaderFooterItem* first = AddBand(doc, true, "Top", 800, 120);
    AddBand(doc, true, "Other", 500, 60);
    DHeadersFooters dlg;
    dlg.m_pDoc = &doc;
    dlg.m_pHeader = first;
    dlg.m_strCaption = "Home Page";
    CHeaderFooterItem* made = nullptr;
    // The first step answers the list dialog. The second and third answer the band dialogs opened
    // inside it by header "+" and footer "+", in that order.
    Script script{[&](CDialog& d) {
                      auto& h = static_cast<DHeadersFooters&>(d);
                      auto* headers = qobject_cast<QListWidget*>(h.GetDlgItem(1078));
                      auto* footers = qobject_cast<QListWidget*>(h.GetDlgItem(1167));
                      EXPECT_EQ(Rows(headers), QStringList({"<none>", "Top", "Other"}));
                      EXPECT_EQ(Rows(footers), QStringList({"<none>"}));
                      EXPECT_EQ(headers->currentRow(), 1);
                      EXPECT_EQ(h.windowTitle(), "Headers/Footers : Home Page");
                      EXPECT_TRUE(h.GetDlgItem(1047)->isEnabled());
                      EXPECT_FALSE(h.GetDlgItem(1073)->isEnabled()) << "no footer chosen";
                      Screenshot(h, "headers-footers");
                      h.SendNotify(1037, BN_CLICKED); // header "+": answered below
                      h.SendNotify(1064, BN_CLICKED); // footer "+": cancelled below
                      EXPECT_EQ(Rows(footers), QStringList({"<none>"}));
                      footers->setCurrentRow(0);
                      h.SendNotify(1073, BN_CLICKED); // "-" on "<none>" does nothing
                      // After the accepted header "+", the dialog's current header is the new
                      // band; the checks after DoModal show it never reaches the document.
                      made = h.m_pHeader;
                      return int(IDCANCEL);
                  },
                  [&](CDialog& d) {
                      // The new header copies Top's 800 by 120, the first header, rather than
                      // Other's 500 by 60.
                      auto& band = static_cast<DHeaderFooter&>(d);
                      // a new header takes the first header's size, not the last one's
                      EXPECT_EQ(band.m_pBand->m_nWidth, 800);
                      EXPECT_EQ(band.m_pBand->m_nHeight, 120);
                      EXPECT_EQ(band.GetDlgItemText(1017), "New Header");
                      EXPECT_TRUE(band.GetDlgItem(1073)->isEnabled()) << "its background";
                      return Ok(d);
                  },
                  [&](CDialog& d) {
                      auto& band = static_cast<DHeaderFooter&>(d);
                      // There is no footer to copy, so the new footer gets height 30.
                      EXPECT_EQ(band.m_pBand->m_nHeight, 30) << "footer default";
                      EXPECT_EQ(band.GetDlgItemText(1017), "New Footer");
                      return int(IDCANCEL);
                  }};
    // Cancel on the outer dialog drops the header accepted inside it: two bands before, two after,
    // and no message box asked.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(doc.m_headerBands.size(), 2u) << "a band made in a cancelled dialog never reaches the document";
    EXPECT_TRUE(doc.m_footerBands.empty());
    EXPECT_TRUE(script.boxes.empty());
}

TEST(HeadersFooters, DeletingABandAsksClearsReferencesAndUndoAndPagesStayValid)
{
    CKJDoc doc;
    doc.ResetToNewSite();
    ASSERT_FALSE(doc.m_headerBands.empty());
    CHeaderFooterItem* header = doc.m_headerBands.front().get();
    CPage* home = doc.m_pages.front().get();
    CWString title;
    title = "Second";
    // Made with home as its model, the new page shows home's header band, as the assertion checks.
    CPage* second = doc.AddPage(home, &title);
    ASSERT_EQ(second->m_pHeaderBand, header);
    {
        // The keyword change inside the scope leaves exactly one undo record. An empty history
        // after OK then shows that the deletion cleared it.
        CEditScope scope(doc, home, home, nullptr, "x"); // a step the band's deletion must drop
        home->m_keywords.FromUtf8("home");
    }
    ASSERT_EQ(doc.UndoRecordsForTests().GetCount(), 1u);
    // Every page is set to 2, so any change the deletion makes to upload states would show.
    for (auto& p : doc.m_pages)
        p->m_nUploadState = 2;

    DHeadersFooters dlg;
    dlg.m_pDoc = &doc;
    dlg.m_pHeader = header;
    dlg.m_pFooter = home->m_pFooterBand;
    Script script{[&](CDialog& d) {
        // Header "-", answered by the default IDYES: the dialog drops its chosen header at once,
        // but the document keeps the band until OK.
        d.SendNotify(1047, BN_CLICKED);
        EXPECT_EQ(static_cast<DHeadersFooters&>(d).m_pHeader, nullptr);
        EXPECT_EQ(doc.m_headerBands.size(), 1u) << "nothing changes before OK";
        return Ok(d);
    }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // m_nDeleted counts the bands removed on OK. The single recorded box is the question asked
    // before deleting.
    EXPECT_EQ(dlg.m_nDeleted, 1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(doc.m_headerBands.empty());
    EXPECT_TRUE(doc.UndoRecordsForTests().IsEmpty());
    for (auto& p : doc.m_pages) {
        EXPECT_EQ(p->m_pHeaderBand, nullptr);
        EXPECT_EQ(p->m_nHeaderBandId, 0);
        // the opener's edit scope marks the pages (it counts a deletion as the site's change)
        EXPECT_EQ(p->m_nUploadState, 2);
        // Each page is rendered for upload at the site's page width and the HTML is checked with
        // tidy. No errors shows each page still builds with its band reference cleared.
        CPageOutput out(kPublishUpload, doc.SiteLook().m_nPageWidth);
        BuildPageHtml(doc, p.get(), out);
        EXPECT_EQ(testsupport::TidyErrors(QByteArray(out.m_strFinalPage.GetString())), QByteArray());
    }
}

TEST(HeaderFooter, BackgroundWorksWithoutAFillRecordAndMarksThePagesShowingTheBand)
{
    CKJDoc doc;
    doc.ResetToNewSite();
    ASSERT_FALSE(doc.m_headerBands.empty());
    CHeaderFooterItem* header = doc.m_headerBands.front().get();
    CPage* home = doc.m_pages.front().get();
    ASSERT_EQ(home->m_pHeaderBand, header);
    CWString title;
    title = "Second";
    CPage* second = doc.AddPage(home, &title);
    // The second page is detached from the band, so it is the page that must stay unmarked.
    second->m_pHeaderBand = nullptr;
    second->m_nHeaderBandId = 0;
    // With no fill record, opening the background must still work and must create one.
    header->m_pFill.reset(); // as read from a file that had none
    for (auto& p : doc.m_pages)
        p->m_nUploadState = 2;
    // The CSS state is set to 2 to show that a band's background change leaves it alone.
    doc.PublishState().m_nCssUploadState = 2;
    DHeaderFooter dlg;
    dlg.m_pDoc = &doc;
    dlg.m_pBand = header;
    // The first step answers the band dialog; its 1073 button opens the background dialog, which
    // the second step answers.
    Script script{[&](CDialog& d) {
                      EXPECT_TRUE(d.GetDlgItem(1073)->isEnabled());
                      d.SendNotify(1073, BN_CLICKED);
                      return Ok(d);
                  },
                  [&](CDialog& d) {
                      // Clicking 1069 picks a gradient. OK here and then OK on the band dialog
                      // store it in the band's new fill record.
                      qobject_cast<QAbstractButton*>(d.GetDlgItem(1069))->click(); // gradient
                      return Ok(d);
                  }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(header->m_pFill);
    EXPECT_EQ(header->m_pFill->m_nKind, CFillStyle::KindGradient);
    // Only pages whose header band is this band move from 2 to 0; the detached page and the CSS
    // state keep 2.
    EXPECT_EQ(home->m_nUploadState, 0) << "the page showing the band";
    EXPECT_EQ(second->m_nUploadState, 2) << "a page without the band";
    EXPECT_EQ(doc.PublishState().m_nCssUploadState, 2);
}

TEST(HeadersFooters, DeletingAnsweredNoKeepsTheBand)
{
    CKJDoc doc;
    // A bare document with no ResetToNewSite, so the footer list holds only Bottom.
    CHeaderFooterItem* band = AddBand(doc, false, "Bottom", 900, 30);
    DHeadersFooters dlg;
    dlg.m_pDoc = &doc;
    dlg.m_pFooter = band;
    // The braces wrap the step list because IDNO follows as the answer for every message box.
    Script script({[&](CDialog& d) {
                      // Footer "-" answered No: the footer stays chosen, and after OK the document
                      // still has it.
                      d.SendNotify(1073, BN_CLICKED);
                      EXPECT_EQ(static_cast<DHeadersFooters&>(d).m_pFooter, band);
                      return Ok(d);
                  }},
                  IDNO);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(doc.m_footerBands.size(), 1u);
    EXPECT_EQ(dlg.m_pFooter, band);
}

// ---------------------------------------------------------------- strings

TEST(Strings, AddEditDeleteAndCopy)
{
    CKJDoc doc;
    DStrings dlg;
    dlg.m_pDoc = &doc;
    // Each define step fills the key field 1000 and the value field 1003 of the string dialog
    // opened by the list's button 3, then presses OK.
    auto define = [](const char* key, const char* value) {
        return Script::Step([key, value](CDialog& d) {
            d.SetDlgItemText(1000, key);
            d.SetDlgItemText(1003, value);
            return Ok(d);
        });
    };
    Script script{[&](CDialog& d) {
                      auto& s = static_cast<DStrings&>(d);
                      // Buttons 4, 5 and 6 act on a selected row and start disabled on the empty
                      // list.
                      for (int id : {4, 5, 6})
                          EXPECT_FALSE(s.GetDlgItem(id)->isEnabled());
                      // Four presses of button 3 open four string dialogs, taken by the next four
                      // steps: phone/555, phone/777, an empty key with x, and a Cancel.
                      s.SendNotify(3, BN_CLICKED); // "phone"
                      s.SendNotify(3, BN_CLICKED); // the same key again
                      s.SendNotify(3, BN_CLICKED); // an empty key
                      s.SendNotify(3, BN_CLICKED); // cancelled
                      // Keys are shown wrapped in ### on both sides. A repeated key and an empty
                      // key each become a row; the cancelled dialog adds none.
                      EXPECT_EQ(Rows(s.List()), QStringList({"###phone###", "###phone###", "######"}));
                      EXPECT_EQ(Rows(s.List(), 1), QStringList({"555", "777", "x"}));
                      s.List()->clearSelection();
                      s.List()->SelectRow(1);
                      EXPECT_TRUE(s.GetDlgItem(6)->isEnabled());
                      // Button 6 on the second row opens a string dialog, which the last step
                      // answers, rewriting that row to fax/123.
                      s.SendNotify(6, BN_CLICKED);
                      EXPECT_EQ(Rows(s.List()), QStringList({"###phone###", "###fax###", "######"}));
                      // Button 5 copies the selected row's wrapped key to the system clipboard.
                      s.SendNotify(5, BN_CLICKED);
                      EXPECT_EQ(QGuiApplication::clipboard()->text(), "###fax###");
                      s.List()->clearSelection();
                      s.List()->SelectRow(0);
                      // Button 4 deletes the first row, phone/555, leaving fax and the empty key
                      // in that order.
                      s.SendNotify(4, BN_CLICKED);
                      Screenshot(s, "strings");
                      return Ok(d);
                  },
                  define("phone", "555"),
                  define("phone", "777"),
                  define("", "x"),
                  Script::Step(Cancel),
                  define("fax", "123")};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The document gets the list's rows, in list order, only after OK.
    ASSERT_EQ(doc.m_namedStrings.size(), 2u);
    EXPECT_EQ(doc.m_namedStrings[0]->m_name.GetUtf8(), "fax");
    EXPECT_EQ(doc.m_namedStrings[0]->m_value.GetUtf8(), "123");
    EXPECT_EQ(doc.m_namedStrings[1]->m_name.GetUtf8(), "");
}

// ---------------------------------------------------------------- clone to page

TEST(CloneToPage, StatesAndResult)
{
    CKJDoc doc;
    CWString t;
    t = "A";
    CPage* a = doc.AddPage(nullptr, &t);
    t = "B";
    CPage* b = doc.AddPage(nullptr, &t);
    t = "C";
    CPage* c = doc.AddPage(nullptr, &t);
    // a->GetChild(0) is used as the item, so a page made by AddPage without a model already has a
    // child.
    CItem* item = a->GetChild(0);
    // B already holds a clone of the item, so the three rows show three different states.
    PageAddClone(b, item);
    DCloneToPage dlg;
    dlg.m_pDoc = &doc;
    dlg.m_pPage = a;
    dlg.m_pItem = item;
    Script script{[&](CDialog& d) {
        auto& cl = static_cast<DCloneToPage&>(d);
        EXPECT_EQ(Rows(cl.List()), QStringList({"A", "B", "C"}));
        EXPECT_EQ(cl.List()->GetItemText(2, 1), c->GetFileName());
        // Image 2 marks the item's own page, 1 a page that already has a clone, and 0 a page
        // without one.
        EXPECT_EQ(cl.List()->GetItemImage(0), 2);
        EXPECT_EQ(cl.List()->GetItemImage(1), 1);
        EXPECT_EQ(cl.List()->GetItemImage(2), 0);
        // Toggling row 0 leaves its image at 2. Rows 1 and 2 flip, and the result then lists c
        // only: the page switched on from state 0.
        cl.ToggleRow(0); // the own page never changes
        cl.ToggleRow(1);
        cl.ToggleRow(2);
        EXPECT_EQ(cl.List()->GetItemImage(0), 2);
        return Ok(d);
    }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_result, std::vector<CPage*>({c}));
}

// ---------------------------------------------------------------- categories

TEST(Categories, AddEditOrderDeleteAndCancel)
{
    CKJDoc doc;
    CCategoriesItem item;
    item.AddEntry()->m_wstrTitle = "one";
    item.AddEntry()->m_wstrTitle = "two";
    // Kept to show that later moves reorder the same entry object rather than a copy of it.
    CItemLink* two = item.m_entries[1].get();
    // Answers the link dialog opened by Add: it sets the title on the dialog's link and ends with
    // IDOK without running OnOK.
    auto linkText = [](const char* text) {
        return Script::Step([text](CDialog& d) {
            static_cast<DLink&>(d).m_pLink->m_wstrTitle = text;
            d.EndDialog(IDOK);
            return int(IDOK);
        });
    };
    {
        DCategories dlg;
        dlg.m_pDoc = &doc;
        dlg.m_pItem = &item;
        Script script{[&](CDialog& d) {
                          auto& c = static_cast<DCategories&>(d);
                          EXPECT_EQ(Rows(c.List()), QStringList({"one", "two"}));
                          // The first Add gets an empty title and the second is cancelled, so one
                          // row is added, shown as "new item".
                          c.OnAdd();
                          c.OnAdd();
                          c.List()->clearSelection();
                          c.List()->SelectRow(0);
                          // Deleting row 0 removes "one". Returning IDCANCEL afterwards throws
                          // away every change made in this dialog.
                          c.OnDelete();
                          EXPECT_EQ(Rows(c.List()), QStringList({"two", "new item"}));
                          return int(IDCANCEL);
                      },
                      linkText(""), Script::Step(Cancel)};
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    ASSERT_EQ(item.m_entries.size(), 2u) << "Cancel leaves the entries";
    EXPECT_EQ(item.m_entries[0]->m_wstrTitle.GetUtf8(), "one");
    {
        DCategories dlg;
        dlg.m_pDoc = &doc;
        dlg.m_pItem = &item;
        Script script{[&](CDialog& d) {
                          auto& c = static_cast<DCategories&>(d);
                          // Add appends "three", giving rows one, two, three.
                          c.OnAdd();
                          c.List()->clearSelection();
                          c.List()->SelectRow(1);
                          // After row 1 moves up the rows read two, one, three, so row 1 is now
                          // "one" and is deleted next.
                          c.OnMove(true); // "two" to the top
                          c.List()->clearSelection();
                          c.List()->SelectRow(1);
                          c.OnDelete(); // "one"
                          Screenshot(c, "categories");
                          return Ok(d);
                      },
                      linkText("three")};
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    ASSERT_EQ(item.m_entries.size(), 2u);
    // The first entry is the very object that started second.
    EXPECT_EQ(item.m_entries[0].get(), two);
    EXPECT_EQ(item.m_entries[1]->m_wstrTitle.GetUtf8(), "three");
}

// Each list of the dialog stands on a line of its own label: the two font faces had none.
TEST(Categories, EveryListHasItsLabelBesideIt)
{
    CKJDoc doc;
    CCategoriesItem item;
    DCategories dlg;
    dlg.m_pDoc = &doc;
    dlg.m_pItem = &item;
    // The dialog is shown and events are processed, so the widgets have laid-out geometry before
    // it is read.
    RunDialog(dlg, [](CDialog& d) {
        d.show();
        QApplication::processEvents();
        const struct {
            UINT id;
            const char* label;
        } lists[] = {{DCategories::kHeaderFace, "Font:"},
                     {DCategories::kHeaderUnderline, "Underline:"},
                     {DCategories::kItemFace, "Font:"}};
        for (const auto& l : lists) {
            const QRect list = d.GetDlgItem(l.id)->geometry();
            // the nearest label to the list's left on its line
            const QLabel* nearest = nullptr;
            for (const QLabel* label : d.findChildren<QLabel*>()) {
                const QRect r = label->geometry();
                // A label counts if it is visible, ends left of the list's left edge and overlaps
                // the list vertically. Among such labels, the one with the greatest right edge is
                // nearest.
                if (label->isVisible() && r.right() < list.left() && r.top() < list.bottom() && r.bottom() > list.top()
                    && (!nearest || r.right() > nearest->geometry().right()))
                    nearest = label;
            }
            ASSERT_NE(nearest, nullptr) << l.label;
            EXPECT_EQ(nearest->text().toStdString(), l.label);
        }
        d.hide();
    });
}

TEST(Categories, HeadingAndEntryColoursBothWays)
{
    CKJDoc doc;
    CCategoriesItem item;
    item.m_crHeading = 0x102030;
    item.m_crText = 0x405060;
    DCategories dlg;
    dlg.m_pDoc = &doc;
    dlg.m_pItem = &item;
    Script script{[&](CDialog& d) {
                      // dynamic_cast gives null if the control with that id is not a colour
                      // button. The test then fails and cancels instead of dereferencing it.
                      auto* heading = dynamic_cast<CColorButton*>(d.GetDlgItem(DCategories::kHeaderColor));
                      auto* entries = dynamic_cast<CColorButton*>(d.GetDlgItem(DCategories::kItemColor));
                      EXPECT_TRUE(heading && entries);
                      if (!heading || !entries)
                          return int(IDCANCEL);
                      EXPECT_EQ(heading->GetColor(), 0x102030u);
                      EXPECT_EQ(entries->GetColor(), 0x405060u);
                      // Colours set on the buttons reach the item only on OK.
                      heading->SetColor(0x0000FF);
                      entries->SetColor(0x00FF00);
                      EXPECT_TRUE(d.GetDlgItem(DCategories::kBullet)->isEnabled()) << "the bullet";
                      // The bullet button opens a nested dialog. Cancelling it does not stop the
                      // outer OK from storing both colours.
                      d.SendNotify(DCategories::kBullet, BN_CLICKED);
                      return Ok(d);
                  },
                  [&](CDialog& d) {
                      EXPECT_NE(dynamic_cast<DBullet*>(&d), nullptr) << "Bullet opens the bullet dialog";
                      return int(IDCANCEL);
                  }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(item.m_crHeading, 0x0000FFu);
    EXPECT_EQ(item.m_crText, 0x00FF00u);
}

TEST(Categories, BoldAndItalicChangeOnlyWhenTheBoxesDo)
{
    // 0 is "normal", 2 "as the page": both show unticked, and neither turns into the other
    // by opening the dialog, nor by OK with the boxes left alone.
    const struct {
        int bold, italic;
        bool tickBold, untickItalic; // what the user does
        int boldAfter, italicAfter;
    } cases[] = {
        {0, 0, false, false, 0, 0}, {2, 2, false, false, 2, 2}, {0, 1, false, false, 0, 1},
        {0, 1, true, true, 1, 2},   {2, 1, true, true, 1, 2},
    };
    // Each row is traced, e.g. {0, 1, tick, untick, 1, 2}: bold 0 ticked becomes 1, and italic 1
    // unticked becomes 2, not 0.
    for (const auto& c : cases) {
        // Each case runs twice, once closed with Cancel and once with OK.
        for (bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.bold << c.italic << c.tickBold << c.untickItalic << ok);
            CKJDoc doc;
            CCategoriesItem item;
            item.m_nBold = c.bold;
            item.m_nItalic = c.italic;
            DCategories dlg;
            dlg.m_pDoc = &doc;
            dlg.m_pItem = &item;
            Script script{[&](CDialog& d) {
                // A box shows ticked only for value 1; both 0 and 2 show unticked.
                EXPECT_EQ(d.IsDlgButtonChecked(DCategories::kItemBold), c.bold == 1 ? 1 : 0);
                EXPECT_EQ(d.IsDlgButtonChecked(DCategories::kItemItalic), c.italic == 1 ? 1 : 0);
                EXPECT_EQ(item.m_nBold, c.bold) << "opening changes nothing";
                EXPECT_EQ(item.m_nItalic, c.italic);
                if (c.tickBold)
                    d.CheckDlgButton(DCategories::kItemBold, 1);
                if (c.untickItalic)
                    d.CheckDlgButton(DCategories::kItemItalic, 0);
                // On Cancel the item keeps its values, whatever the boxes were set to.
                if (!ok)
                    return int(IDCANCEL);
                return Ok(d);
            }};
            EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
            EXPECT_EQ(item.m_nBold, ok ? c.boldAfter : c.bold);
            EXPECT_EQ(item.m_nItalic, ok ? c.italicAfter : c.italic);
        }
    }
}

// ---------------------------------------------------------------- item tree and actions

namespace {
// A page with a paragraph, a group (not listed for set B) holding an input, and a form
// holding a check box.
struct ActionPage {
    CPage page;
    // Pointers to the items built below, kept so tests can compare tree rows, ids and names
    // against them.
    CItem *paragraph, *group, *input, *form, *check;
    ActionPage()
    {
        paragraph = CreateItem(ITEM_PARAGRAPH);
        paragraph->m_strName = "intro";
        page.AddChild(paragraph);
        group = CreateItem(ITEM_GROUP);
        page.AddChild(group);
        input = CreateItem(ITEM_INPUT_FIELD);
        input->m_strName = "email";
        // The input sits inside the group and the check box inside the form, one level below the
        // page.
        static_cast<CGroupItem*>(group)->AddChild(input);
        form = CreateItem(ITEM_FORM);
        form->m_strName = "form1";
        page.AddChild(form);
        check = CreateItem(ITEM_CHECK_BOX);
        check->m_strName = "agree";
        static_cast<CGroupItem*>(form)->AddChild(check);
    }
};

// A depth-first walk: each node's item first, then its children, with top-level nodes in order.
// Each node's item data is read back as the CItem pointer it holds.
std::vector<CItem*> TreeItems(DItemTree& t)
{
    std::vector<CItem*> out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        out.push_back(reinterpret_cast<CItem*>(CTreeCtrl::GetItemData(n)));
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i));
    };
    for (int i = 0; i < t.Tree()->topLevelItemCount(); ++i)
        walk(t.Tree()->topLevelItem(i));
    return out;
}
} // namespace

TEST(ItemTree, UnlistedGroupsPassTheirChildrenUp)
{
    ActionPage p;
    DItemTree dlg;
    dlg.m_pRoot = &p.page;
    // AllowedTargetTypes fills the dialog's flags with the item types a text colour step may
    // target.
    AllowedTargetTypes(kStepTextColor, dlg.m_flags);
    Script script{[&](CDialog& d) {
        auto& t = static_cast<DItemTree&>(d);
        // The group, form and check box are not listed. The input inside the unlisted group moves
        // up to the top level beside the paragraph.
        EXPECT_EQ(TreeItems(t), std::vector<CItem*>({p.paragraph, p.input})) << "no group, form or check box";
        EXPECT_EQ(t.Tree()->topLevelItemCount(), 2) << "the input stands at the group's level";
        EXPECT_FALSE(t.GetDlgItem(IDOK)->isEnabled());
        // With nothing selected, OK is disabled and OnOK leaves the dialog open.
        t.OnOK();
        EXPECT_FALSE(t.IsEnded()) << "nothing picked";
        t.Tree()->SelectItem(t.Tree()->topLevelItem(1));
        EXPECT_TRUE(t.GetDlgItem(IDOK)->isEnabled());
        return Ok(d);
    }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_pChosen, p.input);

    // a type code outside the flags is ignored, and a form lists its check box for Check Checkbox
    p.paragraph->m_nType = 77;
    DItemTree second;
    second.m_pRoot = &p.page;
    // With the paragraph's type set to 77 and the check box flags, the tree holds only the check
    // box inside form1.
    AllowedTargetTypes(kStepCheckBox, second.m_flags);
    Script again{[&](CDialog& d) {
        EXPECT_EQ(TreeItems(static_cast<DItemTree&>(d)), std::vector<CItem*>({p.check}));
        return int(IDCANCEL);
    }};
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(second.m_pChosen, nullptr);
    // The paragraph gets its real type back.
    p.paragraph->m_nType = ITEM_PARAGRAPH;
}

TEST(Action, SentencesByKindAndIndex)
{
    struct Case {
        int kind;
        int value;
        const char* expected;
    } cases[] = {
        {kStepShow, 0, "Show x"},
        {kStepBold, 0, "Toggle bold of x"},
        {kStepBold, 1, "Apply bold to x"},
        {kStepBold, 2, "Remove bold from x"},
        {kStepItalic, 1, "Apply italic to x"},
        {kStepCheckBox, 0, "Toggle x"},
        {kStepCheckBox, 1, "Check x"},
        {kStepCheckBox, 2, "Uncheck x"},
        {kStepToBack, 3, "Send x behind to level -3"},
        {kStepFontSize, 12, "Set font size of x to 12pt"},
        {kStepBlur, 0, "Remove focus from x"},
        {kStepSelect, 0, "Select text in x"},
    };
    for (const Case& c : cases) {
        CActionStep s;
        s.m_nKind = c.kind;
        s.m_nValue = c.value;
        s.m_strTarget = "x";
        // Kinds use the value differently. Bold, italic and check box read it as a choice: 0
        // toggle, 1 apply or check, 2 remove or uncheck. To back shows it as a negative level, and
        // font size as points.
        EXPECT_EQ(DescribeAction(s), c.expected) << c.kind << "/" << c.value;
    }
    CActionStep move;
    move.m_nKind = kStepMove;
    move.m_strTarget = "x";
    move.m_nValue = 10;
    move.m_nYOrHeight = -4;
    // For a move, m_nValue is x and m_nYOrHeight is y, joined by a comma; y may be negative.
    EXPECT_EQ(DescribeAction(move), "Move item x to 10,-4");
    EXPECT_EQ(BuildActionTypeList().size(), 29u);
    EXPECT_STREQ(BuildActionTypeList()[22], "Open URL");
}

TEST(Action, AddingStepsAskingForTheirValues)
{
    ActionPage p;
    // The paragraph's name is emptied, so the first step that targets it must give it a generated
    // id.
    p.paragraph->m_strName.Empty();
    CItemAction action;
    DAction dlg;
    dlg.m_pAction = &action;
    dlg.m_pContainer = &p.page;
    dlg.m_strCaption = "Paragraph : On Click";
    // Selects list row 'type' for kind 'type', so the test relies on the list's rows standing in
    // kind order.
    auto pickType = [](int type) {
        return Script::Step([type](CDialog& d) {
            auto& a = static_cast<DAddAction&>(d);
            EXPECT_EQ(a.List()->GetItemCount(), 29);
            a.List()->SelectRow(type);
            return Ok(d);
        });
    };
    auto pickTarget = [](int index) {
        return Script::Step([index](CDialog& d) {
            auto& t = static_cast<DItemTree&>(d);
            t.Tree()->SelectItem(t.Tree()->topLevelItem(index));
            return Ok(d);
        });
    };
    // Types one number into the value field and presses OK, once for each value an added step asks
    // for.
    auto number = [](int value) {
        return Script::Step([value](CDialog& d) {
            d.SetDlgItemText(DNumber::kValue, CString::Formatted("%d", value));
            return Ok(d);
        });
    };
    // Each OnAdd below opens a chain of dialogs. The later steps answer them in order: the type
    // first, then a target and values as that type needs.
    Script script{[&](CDialog& d) {
                      auto& a = static_cast<DAction&>(d);
                      EXPECT_EQ(a.windowTitle(), "Paragraph : On Click");
                      EXPECT_EQ(a.GetDlgItemText(DAction::kAdd), "Add");
                      EXPECT_EQ(a.GetDlgItemText(DAction::kDelete), "Delete");
                      EXPECT_FALSE(a.GetDlgItem(DAction::kDelete)->isEnabled()) << "Delete with no step to delete";
                      a.OnDelete(); // nothing selected: nothing happens
                      // Open URL asks for one text value and no target.
                      a.OnAdd();    // Open URL
                      // Move: target 0, the paragraph, then x 5 and y 7.
                      a.OnAdd();    // Move Item To
                      // Move again, cancelled at y: no step is added, though x was entered.
                      a.OnAdd();    // Move Item To, second value cancelled
                      // Bold: the target, then the choice dialog closed by plain OK, which gives
                      // value 0.
                      a.OnAdd();    // Bold, first choice by plain OK
                      a.OnAdd();    // cancelled at the type
                      a.OnAdd();    // Font Size cancelled at the target
                      // Three steps are listed. The Move and Bold rows both show the id the
                      // paragraph got when first picked.
                      EXPECT_EQ(Rows(a.List()),
                                QStringList({"Open URL http://example.com",
                                             QString("Move item %1 to 5,7").arg(p.paragraph->m_strName.ToQString()),
                                             QString("Toggle bold of %1").arg(p.paragraph->m_strName.ToQString())}));
                      a.SetDlgItemText(DAction::kScript, "alert(1);");
                      Screenshot(a, "action");
                      a.List()->clearSelection();
                      EXPECT_FALSE(a.GetDlgItem(DAction::kDelete)->isEnabled()) << "Delete with no step chosen";
                      a.List()->SelectRow(1);
                      EXPECT_TRUE(a.GetDlgItem(DAction::kDelete)->isEnabled());
                      // Deletes the Move row, leaving Open URL and Bold as the action's two steps.
                      a.OnDelete();
                      return Ok(d);
                  },
                  pickType(kStepOpenAddress),
                  [](CDialog& d) {
                      EXPECT_EQ(d.GetDlgItemText(DInput::kValue), "http://");
                      // an address is read whole: the field as wide as one
                      QWidget* address = d.GetDlgItem(DInput::kValue);
                      EXPECT_GE(address->minimumWidth(), AddressFieldWidth(*address));
                      EXPECT_EQ(d.GetDlgItemText(DInput::kPrompt), "Enter the link to open in the browser:");
                      d.SetDlgItemText(DInput::kValue, "http://example.com");
                      return Ok(d);
                  },
                  pickType(kStepMove),
                  pickTarget(0),
                  number(5),
                  number(7),
                  pickType(kStepMove),
                  pickTarget(0),
                  number(1),
                  Script::Step(Cancel),
                  pickType(kStepBold),
                  pickTarget(0),
                  Script::Step(Ok),
                  Script::Step(Cancel),
                  pickType(kStepFontSize),
                  Script::Step(Cancel)};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(action.GetStepCount(), 2);
    EXPECT_EQ(action.GetStep(0).m_nKind, kStepOpenAddress);
    EXPECT_EQ(action.GetStep(0).m_strTarget, "");
    EXPECT_EQ(action.GetStep(1).m_nKind, kStepBold);
    EXPECT_EQ(action.GetStep(1).m_nValue, 0);
    EXPECT_EQ(action.m_wstrScript.GetUtf8(), "alert(1);");
    // the unnamed target got an id no other item bears
    const CString id = p.paragraph->m_strName;
    EXPECT_EQ(id.Left(2), "id");
    EXPECT_EQ(action.GetStep(1).m_strTarget, id);
    for (CItem* other : {p.input, p.form, p.check})
        EXPECT_NE(other->m_strName, id);
}

TEST(Action, GeneratedIdsAvoidTakenNames)
{
    CPage page;
    // The names id0, id2, ..., id32766 take all 16384 even numbers below 32768.
    for (int i = 0; i < 32768; i += 2) {
        CItem* item = CreateItem(ITEM_GROUP);
        item->m_strName.Format("id%d", i);
        page.AddChild(item);
    }
    for (int k = 0; k < 20; ++k) {
        // Generated ids are not added to the page, so each of the 20 calls searches the same taken
        // set and must land on an odd number.
        const CString id = MakeUniqueActionId(nullptr, &page);
        const int n = atoi(id.Mid(2).GetString());
        EXPECT_EQ(n % 2, 1) << id.GetString();
    }
}

// Without a project the ids are the first free numbers, in a bounded search; an unnamed
// item's "id<serial>" counts as taken. With one, the number comes from the project's
// item counter and skips what any item of any page bears.
TEST(Action, GeneratedIdsWithAndWithoutAProject)
{
    CPage page;
    CItem* unnamed = CreateItem(ITEM_GROUP);
    page.AddChild(unnamed);
    const struct {
        int serial;
        const char* id;
    } first[] = {{1, "id2"}, {2, "id1"}, {7, "id1"}};
    // With serial 1, the unnamed item's "id1" counts as taken, so id2 comes back. With serial 2 or
    // 7, id1 is free.
    for (const auto& k : first) {
        unnamed->m_nSerial = k.serial;
        EXPECT_EQ(MakeUniqueActionId(nullptr, &page), CString(k.id)) << k.serial;
    }

    CKJDoc doc;
    doc.ResetToNewSite();
    ASSERT_FALSE(doc.m_pages.empty());
    CPage* home = doc.m_pages.front().get();
    CItem* target = CreateItem(ITEM_TEXT);
    home->AddChild(target);
    CItem* other = CreateItem(ITEM_TEXT);
    // other bears the number just after target's serial S, i.e. id(S+1).
    other->m_strName.Format("id%d", target->m_nSerial + 1);
    // in a band, not in the page: ids are checked across the project
    ASSERT_NE(home->m_pHeaderBand, nullptr);
    home->m_pHeaderBand->AddChild(other);
    // With the counter at S, id(S+1) is taken in the band, so id(S+2) is returned and the counter
    // reads S+3. The next call, with nothing else taken, returns id(S+3).
    doc.SetItemCounter(target->m_nSerial);
    EXPECT_EQ(MakeUniqueActionId(&doc, home), CString::Formatted("id%d", target->m_nSerial + 2));
    EXPECT_EQ(doc.ItemCounter(), target->m_nSerial + 3) << "the counter moves past the numbers tried";
    EXPECT_EQ(MakeUniqueActionId(&doc, home), CString::Formatted("id%d", target->m_nSerial + 3));
}

TEST(PageNameDialogShot, Screenshot)
{
    CKJDoc doc;
    doc.ResetToNewSite();
    DPageName dlg;
    dlg.m_pDoc = &doc;
    dlg.m_strCaption = "File Name";
    dlg.m_strName = "new_page_7";
    dlg.m_strExtension = ".html";
    // PHP starts off, so the box's click has to turn it on.
    dlg.m_bEnablePhp = 0;
    Script script{[&](CDialog& d) {
        Screenshot(d, "page-name");
        // The box is ticked before its click is sent, so the handler sees it ticked. Field 1096
        // then shows .php, and OK stores both flag and extension.
        d.CheckDlgButton(1001, 1);
        d.SendNotify(1001, BN_CLICKED);
        EXPECT_EQ(d.GetDlgItemText(1096), ".php");
        return Ok(d);
    }};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bEnablePhp, 1);
    EXPECT_EQ(dlg.m_strExtension, ".php");
}

} // namespace site_dialogs_test
