// Every command that changes the saved project, reached as the user reaches it, on the
// shipped tutorial and a template: on an item at page level, inside a form, inside a group
// and on a page whose items are cloned onto another page. A command that records its step
// is taken back whole by one Edit/Undo (the file's bytes are those of before, the counters
// that only grow aside); a command that records none leaves the undo list alone, so that
// Undo does not take back an earlier, unrelated change in its place. What each leaves
// behind also saves, reopens and saves again to the same bytes. The window is painted four
// times before each command (as idle repaints do); after it, and after its Undo, the canvas
// as painted is the reference paint with every kept state off.
#include "DesignerFixture.h"

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "app/ProjectDocument.h"
#include "app/Samples.h"
#include "controls/ColorControl.h"
#include "dialogs/ActionDialogs.h"
#include "dialogs/Background.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/EditText.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/GridDialog.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/OverColorDialogs.h"
#include "dialogs/PageNameDialog.h"
#include "dialogs/PageSetup.h"
#include "dialogs/PhpDialogs.h"
#include "dialogs/SiteInfoDialogs.h"
#include "dialogs/SiteListDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "dialogs/TitleDialog.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/ProjectFormat.h"
#include "document/SnapshotWriting.h"
#include "editor/KJView.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/KeptState.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/PropertySheet.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItemBase.h"
#include "model/items/SliderItem.h"
#include "model/SiteObject.h"
#include "support/TestRecords.h"

#include <gtest/gtest.h>
#include <QtGui/QKeyEvent>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QListWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace undo_step_walk_test {

namespace {

// What a command does to the undo list.
enum class Undo {
    Step,  // one step, which one Edit/Undo takes back whole
    None,  // no step: the program's rules give this command none (the row says why)
    Clears // the command empties the list (what it removes can not come back)
};

// Where a command acts: on the selected item of the container, or on the container.
// PageOnly and PageItem: only where the page itself is the container; NotInForm: the
// container, but the form has no setup of its own yet (the command is greyed there).
enum class Needs { Item, TwoItems, PageItem, Container, NotInForm, PageOnly };

using Answer = std::function<void(CDialog&)>;

struct Row {
    UINT id;
    const char* name;
    Needs needs;
    Undo undo;
    const char* why; // for rows without a step: the rule that gives it none
    Answer answer;   // sets what the row's dialogs are given; OK follows
    int message = IDNO;
    bool changes = true; // false: the dialog's answer here keeps what was there (no step then)
    UINT first = 0;      // a command run before, outside the row's change (Copy for Paste)
};

template <class D> Answer Set(UINT control, const char* text)
{
    return [control, text](CDialog& dlg) {
        if (dynamic_cast<D*>(&dlg))
            dlg.SetDlgItemText(control, text);
    };
}

// Turns a check box over.
template <class D> Answer Toggle(UINT control)
{
    return [control](CDialog& dlg) {
        if (dynamic_cast<D*>(&dlg))
            dlg.CheckDlgButton(control, dlg.IsDlgButtonChecked(control) ? 0 : 1);
    };
}

template <class D> Answer Check(UINT control)
{
    return [control](CDialog& dlg) {
        if (dynamic_cast<D*>(&dlg))
            dlg.CheckDlgButton(control, 1);
    };
}

Answer Both(Answer a, Answer b)
{
    return [a, b](CDialog& dlg) {
        a(dlg);
        b(dlg);
    };
}

Answer PickColor(COLORREF colour)
{
    return [colour](CDialog& dlg) {
        if (auto* picker = dynamic_cast<DChooseColor*>(&dlg))
            picker->SetColor(colour);
    };
}

// The all-sides border of the border sheet.
Answer BorderWidth(const char* width)
{
    return [width](CDialog& dlg) {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(&dlg); sheet && sheet->GetPageCount() > 0) {
            sheet->GetPage(0)->SetDlgItemText(DBorder::kWidth, width);
            sheet->GetPage(0)->SetDlgItemText(DBorder::kStyle, "solid");
        }
    };
}

const Row kRows[] = {
    // ---- one or more selected items
    {ID_EDIT_DELETE, "Edit/Delete", Needs::Item, Undo::Step, nullptr, {}},
    {ID_EDIT_CUT, "Edit/Cut", Needs::Item, Undo::Step, nullptr, {}},
    {ID_EDIT_PASTE, "Edit/Paste", Needs::Item, Undo::Step, nullptr, {}, IDNO, true, ID_EDIT_COPY},
    {ID_EDIT_DUPLICATE, "Edit/Duplicate", Needs::Item, Undo::Step, nullptr, Set<DDuplicate>(DDuplicate::kCount, "2")},
    {ID_EDIT_GROUP, "Edit/Group", Needs::TwoItems, Undo::Step, nullptr, {}},
    {ID_BOLD, "Bold", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ITALIC, "Italic", Needs::Item, Undo::Step, nullptr, {}},
    {ID_UNDERLINE, "Underline", Needs::Item, Undo::Step, nullptr, {}},
    {ID_LARGER_FONT, "Larger Font", Needs::Item, Undo::Step, nullptr, {}},
    {ID_SMALLER_FONT, "Smaller Font", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ALIGN_CENTER, "Align Center", Needs::Item, Undo::Step, nullptr, {}},
    {ID_TEXT_ALIGN_DIALOG, "Text Align", Needs::Item, Undo::Step, nullptr, Check<DTextAlign>(DTextAlign::kRight)},
    {ID_ITEM_TEXT_COLOR, "Item/Text Color", Needs::Item, Undo::Step, nullptr, PickColor(0x3366CC)},
    {ID_ITEM_FONT, "Item/Font", Needs::Item, Undo::Step, nullptr, Set<DFont>(DFont::kSize, "17")},
    {ID_ITEM_PADDING, "Item/Padding", Needs::Item, Undo::Step, nullptr, Set<DPadding>(DPadding::kPadding, "13")},
    {ID_ITEM_BORDERS, "Item/Borders", Needs::Item, Undo::Step, nullptr, BorderWidth("3")},
    {ID_ITEM_BACKGROUND, "Item/Background", Needs::Item, Undo::Step, nullptr,
     Check<DBackground>(DBackground::kGradient)},
    {ID_ITEM_FILL_COLOR, "Item/Fill Color", Needs::Item, Undo::Step, nullptr, PickColor(0x22AA44)},
    {ID_ITEM_RADIUS, "Item/Radius", Needs::Item, Undo::Step, nullptr, Set<DBorderRadius>(DBorderRadius::kRadius, "8")},
    {ID_ITEM_COLUMNS, "Item/Columns", Needs::Item, Undo::Step, nullptr, Set<DColumns>(DColumns::kGap, "12")},
    {ID_ITEM_BOX_SHADOW, "Item/Box Shadow", Needs::Item, Undo::Step, nullptr,
     Set<DBoxShadow>(DBoxShadow::kDeltaX, "4")},
    {ID_ITEM_TEXT_SHADOW, "Item/Text Shadow", Needs::Item, Undo::Step, nullptr,
     Set<DTextShadow>(DTextShadow::kDeltaX, "2")},
    {ID_ITEM_LINE_WIDTH_NONE + 3, "Item/Line Width/3px", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ITEM_RESIZE, "Item/Resize", Needs::Item, Undo::Step, nullptr, Set<DBoxResize>(DBoxResize::kWidth, "211")},
    {ID_ITEM_OPACITY, "Item/Opacity", Needs::Item, Undo::Step, nullptr, Set<DOpacity>(DOpacity::kOpacity, "40")},
    {ID_ITEM_RENAME, "Item/Rename", Needs::Item, Undo::Step, nullptr, Set<DRename>(DRename::kName, "renamed")},
    {ID_ITEM_PROPERTIES, "Item/Properties", Needs::Item, Undo::Step, nullptr,
     Set<DEditText>(DEditText::kText, "Other words")},
    {ID_ARRANGE_POSITION, "Align/Position", Needs::Item, Undo::Step, nullptr,
     [](CDialog& dlg) {
         if (dynamic_cast<DPosition*>(&dlg)) {
             dlg.CheckDlgButton(DPosition::kMoveable, 1);
             dlg.SetDlgItemText(DPosition::kX, "33");
             dlg.SetDlgItemText(DPosition::kY, "44");
         }
     }},
    {ID_ARRANGE_SEND_TO_BACK, "Send to Back", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ARRANGE_BRING_TO_FRONT, "Bring to Front", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ARRANGE_CENTER_ON_PAGE, "Center on Page", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ARRANGE_FIT_TO_PAGE, "Fit to Page", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ARRANGE_FLOW_FIRST, "Flow as First", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ARRANGE_LEFT, "Align/Left", Needs::TwoItems, Undo::Step, nullptr, {}},
    {ID_EDIT_GROUP_AS_FORM, "Edit/Group as Form", Needs::TwoItems, Undo::Step, nullptr, {}},
    {ID_ACTION_LINK, "Action/Link", Needs::Item, Undo::Step, nullptr, {}},
    {ID_ACTION_ONCLICK, "Action/On Click", Needs::Item, Undo::Step, nullptr,
     Set<DAction>(DAction::kScript, "alert(1)")},
    {ID_INSERT_PARAGRAPH, "Insert/Paragraph", Needs::Container, Undo::Step, nullptr, {}},
    {ID_INSERT_HEADING, "Insert/Heading", Needs::Container, Undo::Step, nullptr, {}},
    {ID_INSERT_TABLE, "Insert/Table", Needs::Container, Undo::Step, nullptr, {}},
    {ID_FORM_INPUT, "Form/Input", Needs::Container, Undo::Step, nullptr, {}},
    // the page becomes a PHP page as well: Undo gives back its kind with the container
    {ID_INSERT_PHP, "Insert/PHP", Needs::Container, Undo::Step, nullptr, {}},
    // ---- the container being edited
    {ID_PAGE_SETUP, "Page/Setup", Needs::NotInForm, Undo::Step, nullptr,
     Both(Set<DPageSetup>(DPageSetup::kHeight, "1234"),
          Both(Set<DDiv>(DDiv::kName, "setup_div"), Set<DForm>(DForm::kHiddenVariables, "a=1")))},
    {ID_PAGE_PADDING, "Page/Padding", Needs::Container, Undo::Step, nullptr, Set<DPadding>(DPadding::kPadding, "21")},
    {ID_PAGE_BORDERS, "Page/Borders", Needs::Container, Undo::Step, nullptr, BorderWidth("2")},
    // answered Yes: every page takes them, one step of the whole site
    {ID_PAGE_PADDING, "Page/Padding for all pages", Needs::PageOnly, Undo::Step, nullptr,
     Set<DPadding>(DPadding::kPadding, "23"), IDYES},
    {ID_PAGE_BORDERS, "Page/Borders for all pages", Needs::PageOnly, Undo::Step, nullptr, BorderWidth("4"), IDYES},
    {ID_BACKGROUND_PAGE, "Insert/Background/Page Background", Needs::Container, Undo::Step, nullptr,
     Check<DBackground>(DBackground::kGradient)},
    {ID_PAGE_HEIGHT, "Page/Height", Needs::Container, Undo::Step, nullptr,
     Set<DPageHeight>(DPageHeight::kHeight, "777")},
    {ID_PAGE_TITLE, "Page/Search Optimization", Needs::PageOnly, Undo::Step, nullptr,
     Set<DTitle>(DTitle::kKeywords, "undo, steps")},
    {ID_PAGE_JAVASCRIPT, "Page/JavaScript", Needs::PageOnly, Undo::Step, nullptr,
     Set<DJavaScript>(DJavaScript::kCode, "var undone = 1;")},
    {ID_PAGE_RAW_HTML, "Page/Raw HTML", Needs::PageOnly, Undo::Step, nullptr, Set<DHtml>(DHtml::kCode, "<b>raw</b>")},
    {ID_PAGE_RAW_HEAD, "Page/Raw HEAD", Needs::PageOnly, Undo::Step, nullptr,
     Set<DHeadCode>(DHeadCode::kCode, "<meta name=\"x\">")},
    {ID_BACKGROUND_MASTER, "Insert/Background/Master Background", Needs::PageOnly, Undo::Step, nullptr,
     Check<DBackground>(DBackground::kGradient)},
    {ID_ACTION_ON_LOAD, "Action/On Load", Needs::PageOnly, Undo::Step, nullptr,
     Set<DAction>(DAction::kScript, "alert(2)")},
    {ID_PAGE_HEADER_FOOTER, "Page/Header/Footer", Needs::PageOnly, Undo::Step, nullptr, {}, IDNO, false},
    {ID_PAGE_RENAME_MOVE, "Page/Rename/Move", Needs::PageOnly, Undo::Step, nullptr,
     Set<DPageName>(DPageName::kName, "moved_here")},
    {ID_WEBSITE_LAYOUT, "Website/Layout", Needs::PageOnly, Undo::Step, nullptr,
     Both(Set<DLayout>(DLayout::kPageHeight, "1500"), Set<DLayout>(DLayout::kGlobalWidth, "990"))},
    // ---- the site's styles: one step of the whole site each
    {ID_STYLE_DEFAULT_FONT, "Style/Default Font", Needs::Container, Undo::Step, nullptr,
     Set<DFontStyle>(DFontStyle::kSize, "19")},
    {ID_STYLE_NORMAL, "Style/Normal Text", Needs::Container, Undo::Step, nullptr,
     Set<DFontStyle>(DFontStyle::kSize, "17")},
    {ID_STYLE_HEADING2, "Style/Heading 2", Needs::Container, Undo::Step, nullptr,
     Set<DFontStyle>(DFontStyle::kSize, "23")},
    {ID_STYLE_PREFORMATTED, "Style/Preformatted", Needs::Container, Undo::Step, nullptr,
     Set<DFontStyle>(DFontStyle::kSize, "21")},
    {ID_STYLE_DEFAULT_LINK, "Style/Default Link", Needs::Container, Undo::Step, nullptr,
     Set<DDefaultLinkStyle>(DDefaultLinkStyle::kUnderline, "strike-through")},
    {ID_STYLE_BUTTON, "Style/Button", Needs::Item, Undo::Step, nullptr, Set<DFontStyle>(DFontStyle::kSize, "15")},
    // ---- the site as a whole: the program's rules give these no undo step
    {ID_PAGE_INSERT, "Page/Insert", Needs::Container, Undo::None, "Page/Insert takes no undo snapshot", {}},
    {ID_FOLDER_INSERT,
     "Website/New Folder",
     Needs::Container,
     Undo::None,
     "Website/New Folder takes no undo snapshot",
     {}},
    {ID_PAGE_INSERT_MASTER, "Page/Insert Master", Needs::Container, Undo::None, "Insert Master records no undo", {}},
    {ID_PAGE_WIDTH, "Page/Width", Needs::Container, Undo::None,
     "document commands neither record an undo snapshot nor set the modified flag themselves",
     Set<DPageWidth>(DPageWidth::kWidth, "1010")},
    {ID_PAGE_MARGIN, "Page/Margin", Needs::Container, Undo::None, "Page/Margin takes no undo snapshot",
     Set<DBodyMargin>(DBodyMargin::kMargin, "7")},
    {ID_BACKGROUND_BROWSER, "Insert/Background/Browser Background", Needs::Container, Undo::None,
     "document commands record no undo", Check<DBackground>(DBackground::kGradient)},

    {ID_WEBSITE_SETTINGS, "Website/Settings", Needs::Container, Undo::None, "document commands record no undo",
     Set<DWebsite>(DWebsite::kGlobalTitle, " | Undone")},
    {ID_WEBSITE_STATISTICS, "Website/Statistics", Needs::Container, Undo::None,
     "a document command: document commands record no undo",
     Set<DAnalytics>(DAnalytics::kTrackingCode, "<!-- counted -->")},
    {ID_PAGE_RAW_PHP, "Page/Raw PHP", Needs::PageOnly, Undo::None, "Raw PHP records no undo: it cannot be undone",
     Set<DRawPhp>(DRawPhp::kCode, "<?php echo 1; ?>")},
    {ID_VIEW_GRID, "View/Grid", Needs::Container, Undo::None, "the grid command records no undo",
     Set<DGrid>(DGrid::kStepX, "17")},
    {ID_INSERT_RULERS, "Insert/Rulers", Needs::Container, Undo::None, "the guide commands record no undo", {}},
    {ID_INSERT_MARGINS, "Insert/Margins", Needs::Container, Undo::None, "the guide commands record no undo", {}},
    {ID_VIEW_BROWSER_FRAME,
     "View/Browser Frame",
     Needs::Container,
     Undo::None,
     "the view commands change the frame, grid and guide settings without undo",
     {}},
    {ID_EDIT_CLONE_TO_PAGE, "Edit/Clone to Page", Needs::PageItem, Undo::Step, nullptr,
     [](CDialog& dlg) {
         if (auto* clone = dynamic_cast<DCloneToPage*>(&dlg))
             clone->ToggleRow(1); // the second page (the first is the one cloned from)
     }},
    {ID_PAGE_DELETE,
     "Page/Delete",
     Needs::PageOnly,
     Undo::Clears,
     "deleting a page records no undo and leaves the undo list empty",
     {},
     IDYES},
};

// The project as its file holds it, without the counters that only ever grow: the object
// counter always left out, the naming counters after it unless they are asked for.
std::vector<BYTE> FileBytes(CKJDoc& doc, bool namingCounters = false)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes = file.Bytes();
    constexpr std::size_t kCounters = project::kMagicLength + project::kVersionTextLength;
    if (bytes.size() >= kCounters + 16)
        std::fill(bytes.begin() + kCounters, bytes.begin() + kCounters + (namingCounters ? 4 : 16), BYTE(0));
    return bytes;
}

using apptest::ExpectCanvasAsReference;
using testsupport::FirstDifference;

// Saved, opened in a document of its own and saved again: the same bytes.
::testing::AssertionResult SavesAndReopensAlike(CKJDoc& doc, const QTemporaryDir& dir)
{
    const std::vector<BYTE> saved = FileBytes(doc, true);
    const QString path = dir.filePath(QStringLiteral("again.kjproj"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        f.write(reinterpret_cast<const char*>(saved.data()), qint64(saved.size()));
    }
    const int counter = GetObjectCounter(); // the reopened project sets the one counter
    std::vector<BYTE> again;
    {
        CKJDoc reopened;
        if (!reopened.OnOpenDocument(CString::FromQString(path))) {
            SetObjectCounter(counter);
            return ::testing::AssertionFailure() << "the saved project does not open again";
        }
        again = FileBytes(reopened, true);
    }
    SetObjectCounter(counter);
    const long at = FirstDifference(saved, again);
    if (at < 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saved again it differs at byte " << at << " of " << saved.size();
}

// Where the commands run.
enum class Place { Page, Form, Group, ClonedPage, SelfClonedPage };
const char* PlaceName(Place p)
{
    switch (p) {
    case Place::Page: return "item at page level";
    case Place::Form: return "item inside a form";
    case Place::Group: return "item inside a group";
    case Place::ClonedPage: return "item on a page cloned onto another";
    case Place::SelfClonedPage: return "item on a page holding its own clone";
    }
    return "";
}

struct Walk : apptest::RunningDesigner {
    QTemporaryDir work;
    CString file;
    Place place = Place::Page;
    CKJDoc* doc = nullptr;
    // Serials of what a row works on: they outlive an undo that reads objects anew.
    int pageId = 0, containerId = 0, targetId = 0, siblingId = 0, otherPageId = 0, cloneId = 0, sourceId = 0;
    int earlier = 0;

    CItem* AddParagraph(CGroupItem& into, int x, int y, const char* text)
    {
        CItem* item = CreateItem(ITEM_PARAGRAPH);
        item->m_bPositioned = 1;
        item->m_nX = x;
        item->m_nY = y;
        item->m_nWidth = 160;
        item->m_nHeight = 40;
        item->m_strText.FromUtf8(text);
        into.AddChild(item);
        return item;
    }

    // Opens the project afresh and builds the place in it, with an empty undo list.
    bool Open()
    {
        apptest::CloseEveryProject(app);
        view = apptest::OpenedView(app, file);
        if (!view || !view->GetProject() || view->GetProject()->m_pages.size() < 2)
            return false;
        doc = view->GetProject();
        CPage* page = doc->m_pages.front().get();
        CPage* other = doc->m_pages[1].get();
        CGroupItem* container = page;
        CItem* box = nullptr;
        if (place == Place::Form || place == Place::Group) {
            box = CreateItem(place == Place::Form ? ITEM_FORM : ITEM_GROUP);
            box->m_bPositioned = 1;
            box->m_nX = 30;
            box->m_nY = 60;
            box->m_nWidth = 420;
            box->m_nHeight = 260;
            page->AddChild(box);
            container = static_cast<CGroupItem*>(box);
        }
        CItem* sibling = AddParagraph(*container, 60, 120, "Sibling words");
        CItem* target = AddParagraph(*container, 10, 10, "Target words");
        AddParagraph(*container, 10, 200, "Last words"); // the target is neither first nor last
        if (place == Place::ClonedPage) {
            PageAddClone(other, target);
            PageAddClone(other, sibling);
        }
        if (place == Place::SelfClonedPage) {
            // the page's clone list names one of its own items, and an Image Clone beside
            // its source shows it; the other page shows the same item
            PageAddClone(page, target);
            PageAddClone(other, target);
            CItem* source = CreateItem(ITEM_ARTISTIC_TEXT);
            source->m_strText.FromUtf8("Cloned words");
            source->m_nX = 500;
            source->m_nY = 40;
            static_cast<CImageItemBase*>(source)->Render(0); // drawn as Insert/Artistic Text draws it
            page->AddChild(source);
            auto* clone = static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE));
            clone->m_nSourceId = source->m_nSerial;
            clone->m_nX = 500;
            clone->m_nY = 160;
            page->AddChild(clone);
            cloneId = clone->m_nSerial;
            sourceId = source->m_nSerial;
        }
        // a page written as HTML: Insert/PHP makes it a PHP page
        page->m_strExtension = ".html";
        page->SetSiteStyles(&doc->m_styles);
        doc->UpdateItemLinks(); // clones measured from their sources
        page->RecalcLayout();
        page->LayoutChildren();
        doc->ClearUndo();
        pageId = page->m_nSerial;
        containerId = container->m_nSerial;
        targetId = target->m_nSerial;
        siblingId = sibling->m_nSerial;
        otherPageId = other->m_nSerial;
        return true;
    }

    // Every page's clone list names live items of the project; on the page holding its own
    // clone, the list still names its item and the Image Clone shows the live source.
    ::testing::AssertionResult ClonesAreLive()
    {
        CItemList all;
        doc->CollectAllItems(all);
        for (const auto& p : doc->m_pages)
            for (const CItem* shown : p->m_clones)
                if (std::find(all.begin(), all.end(), shown) == all.end())
                    return ::testing::AssertionFailure() << "a clone list of a page names an item it no longer has";
        if (place == Place::SelfClonedPage) {
            auto* page = dynamic_cast<CPage*>(doc->FindObjectById(pageId));
            if (!page || !PageHasClone(page, doc->FindItemById(targetId)))
                return ::testing::AssertionFailure() << "the page no longer holds its own clone";
            auto* clone = dynamic_cast<CImageCloneItem*>(doc->FindItemById(cloneId));
            if (clone && (!clone->m_pSource || doc->FindItemById(clone->m_nSourceId) != clone->m_pSource))
                return ::testing::AssertionFailure() << "the Image Clone shows an item the project no longer has";
        }
        return ::testing::AssertionSuccess();
    }

    // The view on the place with the row's selection; false when the place is gone.
    bool Enter(Needs needs)
    {
        auto* page = dynamic_cast<CPage*>(doc->FindObjectById(pageId));
        auto* container = dynamic_cast<CGroupItem*>(doc->FindObjectById(containerId));
        if (!container)
            container = dynamic_cast<CGroupItem*>(doc->FindItemById(containerId));
        CItem* target = doc->FindItemById(targetId);
        CItem* sibling = doc->FindItemById(siblingId);
        if (!page || !container || !target || !sibling)
            return false;
        view->SetCurrentPage(page);
        if (container != page)
            view->EnterContainer(container);
        if (view->CurrentContainer() != container)
            return false;
        for (const auto& child : container->GetChildren())
            child->m_bSelected = 0;
        if (needs == Needs::Item || needs == Needs::TwoItems || needs == Needs::PageItem)
            target->m_bSelected = 1;
        if (needs == Needs::TwoItems)
            sibling->m_bSelected = 1;
        return true;
    }

    // One recorded change on the other page, older than the row's: what a row without a
    // step must not let Undo take back in its place.
    void EarlierChange()
    {
        auto* other = dynamic_cast<CPage*>(doc->FindObjectById(otherPageId));
        ASSERT_NE(other, nullptr);
        CEditScope scope(*doc, other, other, nullptr, "Earlier");
        other->m_keywords.FromUtf8(CString::Formatted("earlier, unrelated %d", ++earlier).GetString());
        scope.Touch(other);
    }

    // One recorded change of an item of the row's page, newest before the row's: the row's
    // record of the page is then made from this one's where its items did not change.
    void ItemChangeOnThePage()
    {
        auto* page = dynamic_cast<CPage*>(doc->FindObjectById(pageId));
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->GetChildCount(), 0);
        CItem* item = page->GetChild(0);
        CEditScope scope(*doc, page, page, nullptr, "Tab order");
        scope.Touch(item);
        item->m_nTabIndex = item->m_nTabIndex == 7 ? 8 : 7;
    }

    // Runs the command as the menu (or, off the menu, the toolbar or key) runs it.
    void Run(UINT id)
    {
        CMainFrame* main = app.MainFrame();
        main->UpdateCmdUI();
        if (QAction* entry = MainMenuEntry(id)) {
            ASSERT_TRUE(entry->isEnabled()) << "disabled";
            entry->trigger();
        } else {
            ASSERT_TRUE(main->SendCommand(id)) << "not handled";
        }
        QCoreApplication::processEvents();
        view->EndDragMode(); // an inserted item stays where it was put
    }
};

void WalkProject(const CString& file, Place place)
{
    Walk w;
    ASSERT_NE(w.view, nullptr);
    w.file = file;
    w.place = place;
    ASSERT_TRUE(w.Open()) << file.GetString();
    bool drifted = false; // the row before kept its change
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.name) + " on " + PlaceName(place));
        const bool onPage = place == Place::Page || place == Place::ClonedPage;
        if ((row.needs == Needs::PageOnly || row.needs == Needs::PageItem) && !onPage)
            continue; // the page's own commands wait for the page itself to be the container
        if (row.needs == Needs::NotInForm && place == Place::Form)
            continue;
        if (!w.Enter(row.needs)) {
            // a row without a step may take the place away (Page/Delete); after one Undo
            // took back, it is there
            EXPECT_TRUE(drifted) << "the place is gone after the row before";
            ASSERT_TRUE(w.Open());
            ASSERT_TRUE(w.Enter(row.needs));
        }
        drifted = false;
        if (row.first)
            w.Run(row.first);
        w.EarlierChange();
        w.ItemChangeOnThePage();
        // The window painted as idle repaints do: looks of the page as it stands are kept.
        for (int paint = 0; paint < 4; ++paint)
            w.view->RenderClient();
        CKJDoc& doc = *w.doc;
        const std::vector<BYTE> before = FileBytes(doc);
        const std::size_t steps = doc.UndoRecordsForTests().GetCount();

        MessageBoxHandler previousBox =
            SetMessageBoxHandler([&row](const CString&, const CString&, unsigned) { return row.message; });
        CDialog::ModalHook previousHook = CDialog::SetModalHook([&row](CDialog& dlg) {
            if (row.answer)
                row.answer(dlg);
            dlg.OnOK();
            return dlg.IsEnded() ? dlg.GetResult() : IDCANCEL;
        });
        w.Run(row.id);
        CDialog::SetModalHook(previousHook);
        SetMessageBoxHandler(previousBox);
        ExpectCanvasAsReference(*w.view, "after the command");

        CKJDoc& now = *w.view->GetProject();
        ASSERT_EQ(&now, &doc);
        const bool changed = FirstDifference(FileBytes(doc), before) != -1;
        if (row.changes) {
            EXPECT_TRUE(changed) << "the command changed nothing";
        }
        EXPECT_TRUE(SavesAndReopensAlike(doc, w.work));
        if (!changed) {
            // what changes nothing is no step (Undo would take back the earlier change)
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps) << "a step for a change of nothing";
            drifted = true;
            continue;
        }
        switch (row.undo) {
        case Undo::Step: {
            if (doc.UndoRecordsForTests().GetCount() != steps + 1) {
                ADD_FAILURE() << "not one undo step but " << long(doc.UndoRecordsForTests().GetCount()) - long(steps);
                ASSERT_TRUE(w.Open()); // Undo would take back what this row did not record
                break;
            }
            w.Run(ID_EDIT_UNDO);
            ExpectCanvasAsReference(*w.view, "after Undo");
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps) << "the earlier change is still to undo";
            EXPECT_TRUE(doc.IsModified()) << "the earlier change is not saved: the project stays marked";
            EXPECT_TRUE(w.ClonesAreLive());
            const long at = FirstDifference(FileBytes(doc), before);
            EXPECT_EQ(at, -1) << "after Undo the project differs at byte " << at;
            if (at != -1) {
                EXPECT_TRUE(SavesAndReopensAlike(doc, w.work));
                ASSERT_TRUE(w.Open()); // the next row starts from the file
            }
            break;
        }
        case Undo::None:
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), steps) << row.why << ": the list stays as it was";
            drifted = true;
            break;
        case Undo::Clears:
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 0u) << row.why;
            drifted = true;
            break;
        }
    }
}

// The walk on the installed tutorial.
struct TutorialWalk : Walk {
    QTemporaryDir installed;
    bool ready = false;
    TutorialWalk()
    {
        const CString folder = CString::FromQString(installed.path()) + "/";
        ready = view != nullptr && WriteSampleProjects(folder);
        file = folder + "examples/Tutorial.kjproj";
    }
};

// Runs a command as the menu runs it, with every dialog answered by `answer` and then OK.
void RunAnswered(Walk& w, UINT id, const Answer& answer = {}, int message = IDNO)
{
    MessageBoxHandler previousBox =
        SetMessageBoxHandler([message](const CString&, const CString&, unsigned) { return message; });
    CDialog::ModalHook previousHook = CDialog::SetModalHook([&answer](CDialog& dlg) {
        if (answer)
            answer(dlg);
        dlg.OnOK();
        return dlg.IsEnded() ? dlg.GetResult() : IDCANCEL;
    });
    w.Run(id);
    CDialog::SetModalHook(previousHook);
    SetMessageBoxHandler(previousBox);
}

// Selects only the container's first or last child.
void SelectEnd(Walk& w, bool last)
{
    CGroupItem* container = w.view->CurrentContainer();
    ASSERT_NE(container, nullptr);
    ASSERT_FALSE(container->GetChildren().empty());
    for (const auto& child : container->GetChildren())
        child->m_bSelected = 0;
    (last ? container->GetChildren().back() : container->GetChildren().front())->m_bSelected = 1;
}

void SetLineColour(Walk& w, COLORREF colour)
{
    CItem* target = w.doc->FindItemById(w.targetId);
    ASSERT_NE(target, nullptr);
    for (CBorderSide& side : target->m_borders)
        side.m_color = colour;
    target->RecalcLayout(); // as the project read back has it
}

// An edit that leaves the project's bytes as they were records no step and leaves the
// project unmarked, whichever command it was: as the file was opened, nothing is to save.
struct NothingRow {
    UINT id;
    const char* name;
    Needs needs;
    std::function<void(Walk&)> before; // the state the command then keeps (the file as opened)
    Answer answer;
};

const NothingRow kNothingRows[] = {
    {ID_ITEM_LINE_COLOR, "Item/Line Color with the colour it has", Needs::Item,
     [](Walk& w) { SetLineColour(w, 0x336699); }, PickColor(0x336699)},
    {ID_ITEM_TEXT_COLOR, "Item/Text Color with the colour it has", Needs::Item,
     [](Walk& w) {
         CItem* target = w.doc->FindItemById(w.targetId);
         target->m_crText = 0x224466;
         target->RecalcLayout(); // as the project read back has it
     },
     PickColor(0x224466)},
    {ID_ARRANGE_BRING_TO_FRONT,
     "Bring to Front on the front item",
     Needs::Item,
     [](Walk& w) { SelectEnd(w, true); },
     {}},
    {ID_ARRANGE_SEND_TO_BACK, "Send to Back on the back item", Needs::Item, [](Walk& w) { SelectEnd(w, false); }, {}},
    {ID_EDIT_CLONE_TO_PAGE, "Edit/Clone to Page with no page ticked", Needs::PageItem, {}, {}},
    {ID_ITEM_PADDING, "Item/Padding as it is", Needs::Item, {}, {}},
    {ID_ARRANGE_POSITION, "Align/Position as it is", Needs::Item, {}, {}},
    {ID_VIEW_GRID, "View/Grid as it is", Needs::Container, {}, {}},
};

TEST(UndoStepEdges, AnEditThatChangesNothingRecordsNoStepAndMarksNothing)
{
    TutorialWalk w;
    ASSERT_TRUE(w.ready);
    for (Place place : {Place::Page, Place::Group}) {
        w.place = place;
        for (const NothingRow& row : kNothingRows) {
            SCOPED_TRACE(std::string(row.name) + " on " + PlaceName(place));
            if (row.needs == Needs::PageItem && place != Place::Page)
                continue;
            ASSERT_TRUE(w.Open());
            ASSERT_TRUE(w.Enter(row.needs));
            if (row.before)
                row.before(w);
            ASSERT_FALSE(w.doc->IsModified());
            CKJDoc& doc = *w.doc;
            const std::vector<BYTE> before = FileBytes(doc);
            RunAnswered(w, row.id, row.answer);
            const long at = FirstDifference(FileBytes(doc), before);
            ASSERT_EQ(at, -1) << "the command changed the project at byte " << at;
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 0u) << "a step that changes nothing";
            EXPECT_FALSE(doc.IsModified()) << "marked changed";
        }
    }
    // a real change is still one: marked, and one step that Undo takes back to the saved state
    w.place = Place::Page;
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Enter(Needs::Item));
    SetLineColour(w, 0x336699);
    RunAnswered(w, ID_ITEM_LINE_COLOR, PickColor(0x112233));
    EXPECT_TRUE(w.doc->IsModified());
    ASSERT_EQ(w.doc->UndoRecordsForTests().GetCount(), 1u);
    w.Run(ID_EDIT_UNDO);
    EXPECT_FALSE(w.doc->IsModified());
}

// A step widened to the whole site (Edit/Delete of an item another page shows, Page/Borders
// and Page/Padding answered Yes for all pages), undone after an earlier unsaved change: the
// project is as that change left it, so the window keeps its "*" and Close asks.
TEST(UndoStepEdges, AWidenedStepUndoneKeepsAnEarlierChangeMarkedAndCloseAsks)
{
    TutorialWalk w;
    ASSERT_TRUE(w.ready);
    const struct {
        UINT id;
        const char* name;
        Place place;
        Needs needs;
        Answer answer;
    } rows[] = {
        {ID_EDIT_DELETE, "Edit/Delete of an item another page shows", Place::ClonedPage, Needs::Item, {}},
        {ID_PAGE_BORDERS, "Page/Borders for all pages", Place::Page, Needs::PageOnly, BorderWidth("3")},
        {ID_PAGE_PADDING, "Page/Padding for all pages", Place::Page, Needs::PageOnly,
         Set<DPadding>(DPadding::kPadding, "17")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        w.place = row.place;
        ASSERT_TRUE(w.Open());
        ASSERT_TRUE(w.Enter(row.needs));
        w.EarlierChange();
        ASSERT_TRUE(w.doc->IsModified());
        RunAnswered(w, row.id, row.answer, IDYES);
        const std::optional<CKJDoc::UndoStep> step = w.doc->NextUndo();
        ASSERT_TRUE(step.has_value());
        EXPECT_TRUE(step->wholeSite) << "the command's step holds the site";
        w.Run(ID_EDIT_UNDO);
        EXPECT_TRUE(w.doc->IsModified());
        CMDIChildWnd* child = w.app.MainFrame()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->windowTitle().endsWith(QLatin1Char('*'))) << child->windowTitle().toStdString();
        // Close asks; Cancel keeps the window
        int asked = 0;
        MessageBoxHandler previous = SetMessageBoxHandler([&asked](const CString&, const CString&, unsigned) {
            ++asked;
            return IDCANCEL;
        });
        const bool handled = w.app.MainFrame()->SendCommand(ID_FILE_CLOSE);
        QCoreApplication::processEvents();
        SetMessageBoxHandler(previous);
        EXPECT_TRUE(handled);
        EXPECT_EQ(asked, 1) << "Close asked nothing";
        EXPECT_EQ(w.app.GetOpenDocuments().size(), 1u);
    }
}

// From the saved state, three arrow presses sent to the canvas and Undo: the project is the
// saved one again, unmarked, and Close asks nothing.
TEST(UndoStepEdges, ThreeArrowPressesUndoneFromTheSavedStateLeaveNothingToAskOnClose)
{
    TutorialWalk w;
    ASSERT_TRUE(w.ready);
    w.place = Place::Page;
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Enter(Needs::Item));
    ASSERT_FALSE(w.doc->IsModified());
    const std::vector<BYTE> saved = FileBytes(*w.doc);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(w.view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(w.view, &release);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(w.doc->IsModified()) << "the presses moved nothing";
    EXPECT_EQ(w.doc->UndoRecordsForTests().GetCount(), 1u) << "the run is not one step";
    w.Run(ID_EDIT_UNDO);
    EXPECT_FALSE(w.doc->IsModified());
    const long at = FirstDifference(FileBytes(*w.doc), saved);
    EXPECT_EQ(at, -1) << "after Undo the project differs at byte " << at;
    CMDIChildWnd* child = w.app.MainFrame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->windowTitle().endsWith(QLatin1Char('*'))) << child->windowTitle().toStdString();
    int asked = 0;
    MessageBoxHandler previous = SetMessageBoxHandler([&asked](const CString&, const CString&, unsigned) {
        ++asked;
        return IDCANCEL;
    });
    w.app.MainFrame()->SendCommand(ID_FILE_CLOSE);
    QCoreApplication::processEvents();
    SetMessageBoxHandler(previous);
    EXPECT_EQ(asked, 0) << "Close asked";
    EXPECT_TRUE(w.app.GetOpenDocuments().empty()) << "the window stayed";
}

// Item/Resize to the size an item has, inside a form: the edit touches the form (laid out
// again) beside the item's own record, and still records no step and marks nothing, for
// every kind an item inside a form can be (the check boxes, radio choices and pictures
// among them).
TEST(UndoStepEdges, ResizeToTheSameSizeInsideAFormRecordsNoStep)
{
    TutorialWalk w;
    ASSERT_TRUE(w.ready);
    w.place = Place::Form;
    int tried = 0;
    for (const ItemTypeRow& row : ItemTypeRows()) {
        // the kinds an item in a form can be: no page, band, master, box of its own, site
        // file, texture or clone (which shows another item)
        if (!row.make || ItemTypeHas(row.type, kTraitContainer) || row.type == ITEM_HEADER_FOOTER
            || row.type == ITEM_FILE_RECORD || row.type == ITEM_PICTURE || row.type == ITEM_IMAGE_CLONE)
            continue;
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(w.Open());
        ASSERT_TRUE(w.Enter(Needs::Container));
        CGroupItem* form = w.view->CurrentContainer();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->m_nType, ITEM_FORM);
        CItem* item = CreateItem(row.type);
        ASSERT_NE(item, nullptr);
        item->m_bPositioned = 1;
        item->m_strText.FromUtf8("Sized words");
        item->SetRect(20, 30, 140, 70);
        form->AddChild(item);
        item->SetSiteStyles(&w.doc->m_styles);
        if (auto* picture = dynamic_cast<CImageItemBase*>(item))
            picture->Render(0); // drawn as its insert draws it
        w.doc->m_pages.front()->LayoutChildren();
        for (const auto& child : form->GetChildren())
            child->m_bSelected = child.get() == item ? 1 : 0;
        w.doc->ClearUndo();
        w.doc->SetModifiedFlag(false);
        CKJDoc& doc = *w.doc;
        const std::vector<BYTE> before = FileBytes(doc);
        RunAnswered(w, ID_ITEM_RESIZE); // the dialog shows the size the item has
        const long at = FirstDifference(FileBytes(doc), before);
        const bool named =
            row.type == ITEM_CHECK_BOX || row.type == ITEM_RADIO_CHOICE || row.type == ITEM_ARTISTIC_TEXT;
        if (named) {
            ASSERT_EQ(at, -1) << "Resize to its own size changed the project at byte " << at;
        }
        if (at == -1) {
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 0u) << "a step that changes nothing";
            EXPECT_FALSE(doc.IsModified()) << "marked changed";
        } else {
            // a kind whose box the resize settles: a change, and one step
            EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 1u);
            EXPECT_TRUE(doc.IsModified());
        }
        ++tried;
    }
    EXPECT_GT(tried, 30);
}

// Insert/PHP makes the page a PHP page beside the item it adds (in a form, a group or a
// band): one Undo gives back both, so the project is as saved and no longer marked.
TEST(UndoStepEdges, InsertPhpThenUndoGivesBackThePageKindAndTheSavedState)
{
    TutorialWalk w;
    ASSERT_TRUE(w.ready);
    for (const char* where : {"page", "form", "group", "header band"}) {
        SCOPED_TRACE(where);
        w.place = std::string(where) == "form" ? Place::Form
            : std::string(where) == "group"    ? Place::Group
                                               : Place::Page;
        ASSERT_TRUE(w.Open());
        ASSERT_TRUE(w.Enter(Needs::Container));
        auto* page = dynamic_cast<CPage*>(w.doc->FindObjectById(w.pageId));
        ASSERT_NE(page, nullptr);
        if (std::string(where) == "header band") {
            ASSERT_NE(page->m_pHeaderBand, nullptr);
            w.view->EnterContainer(page->m_pHeaderBand);
            ASSERT_EQ(w.view->CurrentContainer(), page->m_pHeaderBand);
        }
        ASSERT_EQ(page->m_strExtension, ".html");
        const std::vector<BYTE> before = FileBytes(*w.doc);
        ASSERT_FALSE(w.doc->IsModified());

        RunAnswered(w, ID_INSERT_PHP);
        page = dynamic_cast<CPage*>(w.doc->FindObjectById(w.pageId));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_strExtension, ".php");
        EXPECT_TRUE(w.doc->IsModified());
        ASSERT_EQ(w.doc->UndoRecordsForTests().GetCount(), 1u);

        w.Run(ID_EDIT_UNDO);
        page = dynamic_cast<CPage*>(w.doc->FindObjectById(w.pageId));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_strExtension, ".html");
        EXPECT_FALSE(w.doc->IsModified()) << "unmarked while it differs from its file, or the reverse";
        const long at = FirstDifference(FileBytes(*w.doc), before);
        EXPECT_EQ(at, -1) << "after Undo the project differs at byte " << at;
    }
}

// What a reopen gives is what the canvas shows: an Image Clone measured from its source
// after the source's picture changed size (on the source's page and on another one).
TEST(UndoStepEdges, AResizedOrFittedPictureSavesAsItsClonesShowIt)
{
    TutorialWalk w;
    ASSERT_TRUE(w.ready);
    w.place = Place::SelfClonedPage; // an Artistic Text with an Image Clone beside it
    struct Case {
        UINT id;
        const char* name;
        Answer answer;
    };
    const Case cases[] = {
        {ID_ITEM_RESIZE, "Item/Resize", Set<DResize>(DResize::kWidth, "420")},
        {ID_ARRANGE_FIT_TO_PAGE, "Fit to Page", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(w.Open());
        // a second clone, on the other page
        auto* other = dynamic_cast<CPage*>(w.doc->FindObjectById(w.otherPageId));
        ASSERT_NE(other, nullptr);
        auto* far = static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE));
        far->m_nSourceId = w.sourceId;
        far->m_nX = far->m_nY = 30;
        other->AddChild(far);
        far->SetSiteStyles(&w.doc->m_styles);
        w.doc->UpdateItemLinks();
        other->LayoutChildren();
        const int farId = far->m_nSerial;
        ASSERT_TRUE(w.Enter(Needs::Container));
        for (const auto& child : w.view->CurrentContainer()->GetChildren())
            child->m_bSelected = child->m_nSerial == w.sourceId ? 1 : 0;
        auto* source = dynamic_cast<CImageItemBase*>(w.doc->FindItemById(w.sourceId));
        ASSERT_NE(source, nullptr);
        const int widthBefore = source->m_nWidth;

        RunAnswered(w, k.id, k.answer);
        source = dynamic_cast<CImageItemBase*>(w.doc->FindItemById(w.sourceId));
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->m_nWidth, widthBefore) << "the picture kept its size";
        for (int id : {w.cloneId, farId}) {
            const CItem* clone = w.doc->FindItemById(id);
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ(clone->m_nWidth, source->StateBitmap(0).GetWidth()) << "clone " << id;
            EXPECT_EQ(clone->m_nHeight, source->StateBitmap(0).GetHeight()) << "clone " << id;
        }
        EXPECT_TRUE(SavesAndReopensAlike(*w.doc, w.work));
    }
}

// A duplicated slider's slides name the copy, as the copy's own record read back names it.
TEST(UndoStepEdges, ADuplicatedSliderSavesWithItsSlidesNamingTheCopy)
{
    TutorialWalk w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.Open());
    auto* page = dynamic_cast<CPage*>(w.doc->FindObjectById(w.pageId));
    ASSERT_NE(page, nullptr);
    auto* slider = static_cast<CSliderItem*>(CreateItem(ITEM_SLIDER));
    slider->m_strName = "Show";
    slider->m_bPositioned = 1;
    slider->m_nX = 40;
    slider->m_nY = 300;
    slider->SetRect(40, 300, 340, 500);
    for (const char* words : {"First slide", "Second slide"}) {
        CGroupItem* slide = slider->AddFrame();
        w.AddParagraph(*slide, 10, 10, words);
    }
    page->AddChild(slider);
    slider->SetSiteStyles(&w.doc->m_styles);
    page->LayoutChildren();
    const int original = slider->m_nSerial;
    ASSERT_TRUE(SavesAndReopensAlike(*w.doc, w.work));
    ASSERT_TRUE(w.Enter(Needs::Container));
    for (const auto& child : page->GetChildren())
        child->m_bSelected = child.get() == slider ? 1 : 0;
    const std::vector<BYTE> before = FileBytes(*w.doc);

    RunAnswered(w, ID_EDIT_DUPLICATE, Set<DDuplicate>(DDuplicate::kCount, "1"));
    page = dynamic_cast<CPage*>(w.doc->FindObjectById(w.pageId));
    ASSERT_NE(page, nullptr);
    std::vector<CSliderItem*> sliders;
    for (const auto& child : page->GetChildren())
        if (auto* s = dynamic_cast<CSliderItem*>(child.get()))
            sliders.push_back(s);
    ASSERT_EQ(sliders.size(), 2u);
    for (CSliderItem* s : sliders) {
        SCOPED_TRACE(s->m_nSerial == original ? "the original" : "the copy");
        ASSERT_EQ(s->m_frames.size(), 2u);
        for (const auto& slide : s->m_frames)
            EXPECT_EQ(slide->m_nMaster1Id, s->m_nSerial) << "a slide names another slider";
    }
    EXPECT_TRUE(SavesAndReopensAlike(*w.doc, w.work));
    w.Run(ID_EDIT_UNDO);
    EXPECT_EQ(FirstDifference(FileBytes(*w.doc), before), -1);
}

struct Sample {
    const char* file;
    Place place;
};

// (the sample, and whether a page's record is made from the record before it)
using WalkParam = std::tuple<Sample, bool>;

std::string SampleName(const ::testing::TestParamInfo<WalkParam>& info)
{
    const Sample& sample = std::get<0>(info.param);
    std::string name = sample.file;
    name = name.substr(name.find('/') + 1);
    name = name.substr(0, name.find('.'));
    switch (sample.place) {
    case Place::Page: name += "_Page"; break;
    case Place::Form: name += "_Form"; break;
    case Place::Group: name += "_Group"; break;
    case Place::ClonedPage: name += "_ClonedPage"; break;
    case Place::SelfClonedPage: name += "_SelfClonedPage"; break;
    }
    return name + (std::get<1>(info.param) ? "_SharedRecords" : "_WholeRecords");
}

class UndoStepWalk : public ::testing::TestWithParam<WalkParam> {
protected:
    void TearDown() override { shared_snapshots::SetEnabled(true); }
};

TEST_P(UndoStepWalk, EveryChangeIsOneUndoStepOrNamedAsNone)
{
    const auto& [sample, shared] = GetParam();
    shared_snapshots::SetEnabled(shared);
    shared_snapshots::ResetCounts();
    QTemporaryDir installed;
    const CString folder = CString::FromQString(installed.path()) + "/";
    ASSERT_TRUE(WriteSampleProjects(folder));
    WalkProject(folder + sample.file, sample.place);
    const shared_snapshots::Totals counts = shared_snapshots::Counts();
    if (!shared) {
        EXPECT_EQ(counts.records, 0u);
    } else if (sample.place == Place::Page) {
        // the rows' records of the page were made from the ones before
        EXPECT_GT(counts.records, 10u);
        EXPECT_GT(counts.taken, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, UndoStepWalk,
                         ::testing::Combine(::testing::Values(Sample{"examples/Tutorial.kjproj", Place::Page},
                                                              Sample{"examples/Tutorial.kjproj", Place::Form},
                                                              Sample{"examples/Tutorial.kjproj", Place::Group},
                                                              Sample{"examples/Tutorial.kjproj", Place::ClonedPage},
                                                              Sample{"examples/Tutorial.kjproj", Place::SelfClonedPage},
                                                              Sample{"templates/Business.kjproj", Place::Page},
                                                              Sample{"templates/Business.kjproj", Place::Group}),
                                            ::testing::Bool()),
                         SampleName);

} // namespace

} // namespace undo_step_walk_test
