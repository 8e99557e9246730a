// The canvas keeps what each item drew between repaints: the client painted from kept looks
// (and skipping what is outside the clip) equals the client painted item by item, pixel for
// pixel, after scrolls, edits through commands, undo and page switches, on the wizard's
// site and on the page of every kind; an edit makes stale only the looks it changed; the
// kept looks stay within their budget, and repaints cycling past it keep what it holds.
#include "InsertTestSupport.h"

#include "dialogs/Background.h"
#include "dialogs/CodeTextDialogs.h"
#include "document/SnapshotWriting.h"
#include "framework/core/Dc.h"
#include "framework/core/KeptState.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/CanvasLooks.h"
#include "model/FillStyle.h"
#include "model/ItemFactory.h"
#include "model/ItemPainting.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "support/PixelCompare.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItemBase.h"
#include "model/items/ParagraphItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <QtWidgets/QPlainTextEdit>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>
#include <sys/resource.h>

using namespace instest;

namespace {

CHeadingItem* AddHeading(CGroupItem& parent, const char16_t* text, int x, int y)
{
    auto* heading = new CHeadingItem;
    heading->m_strText = CWString(text);
    heading->m_bPositioned = 1;
    heading->m_nX = x;
    heading->m_nY = y;
    parent.AddChild(heading);
    return heading;
}

// Uses of looks counted by a test must not hang on how long drawing took.
struct Unweighed {
    Unweighed() { canvas_looks::SetWeighing(false); }
    ~Unweighed() { canvas_looks::SetWeighing(true); }
};

// A test counting the items' own looks: a page's look would stand in for all of them.
struct ItemLooksOnly {
    ItemLooksOnly() { kept_state::Set(KeptState::PageLooks, false); }
    ~ItemLooksOnly() { kept_state::Set(KeptState::PageLooks, true); }
};

// The client painted with every kept state off: what the canvas must show.
QImage PaintReference(CKJView& view)
{
    const kept_state::CReferencePaint reference;
    return view.RenderClient();
}

using testsupport::DifferingPixels;

// Paints the client from kept looks, as a repaint after the step would, then item by item;
// returns how many paintings the kept looks stood in for.
std::uint64_t ExpectSameAsReference(CKJView& view, const std::string& step)
{
    const std::uint64_t before = canvas_looks::Counters().reused;
    const QImage kept = view.RenderClient();
    const std::uint64_t reused = canvas_looks::Counters().reused - before;
    const QImage reference = PaintReference(view);
    EXPECT_TRUE(kept == reference) << step << ": " << DifferingPixels(kept, reference) << " pixels differ";
    return reused;
}

// The client painted as after a step, then repainted unchanged three times, by when the
// page's look is taken and used (the third paint with one key takes it; a step that
// changed nothing, or that painted already, keeps counting): each paint equal to the
// reference.
std::uint64_t ExpectSameWhenRepainted(CKJView& view, const std::string& step)
{
    const std::uint64_t reused = ExpectSameAsReference(view, step);
    const std::uint64_t pages = canvas_looks::Counters().pagesReused;
    const Unweighed unweighed; // (a small page draws faster than its look is copied)
    for (int i = 0; i < 3; ++i)
        ExpectSameAsReference(view, step + ", repainted " + std::to_string(i + 1));
    EXPECT_GT(canvas_looks::Counters().pagesReused, pages) << step << ": the page's look was not used";
    return reused;
}

// One user's session on a page: each step, then the canvas compared. Looks are taken by
// the repaint before a step, so a look the step left stale would show after it; the
// page's own look is taken and used after every step.
void RunSession(CKJView& view, CKJDoc& doc, CPage& page, CPage& otherPage)
{
    ASSERT_GT(page.GetChildCount(), 0);
    view.SetCurrentPage(&page);
    ExpectSameAsReference(view, "first paint");
    const std::uint64_t taken = canvas_looks::Counters().taken;
    EXPECT_GT(ExpectSameAsReference(view, "repaint"), 0u) << "no kept look was used";
    EXPECT_EQ(canvas_looks::Counters().taken, taken) << "an unchanged page took looks again";

    // Scrolls, by odd and even steps (focus rectangles dot every other device pixel).
    const CPoint start = view.GetScrollPosition();
    std::uint64_t reused = 0;
    for (const CPoint by : {CPoint(37, 53), CPoint(-120, 201), CPoint(301, -77), CPoint(0, 400), CPoint(-2, -3)}) {
        view.ScrollToPosition(CPoint(start.x + by.x, start.y + by.y));
        reused += ExpectSameWhenRepainted(view, "scrolled by " + std::to_string(by.x) + "," + std::to_string(by.y));
    }
    EXPECT_GT(reused, 0u);
    view.ScrollToPosition(start);
    ExpectSameAsReference(view, "scrolled back");

    // Edits through commands, each on every item, then undone one by one.
    const std::size_t records = doc.UndoRecordsForTests().GetCount();
    const std::function<void()> edits[] = {
        [&] { ExecuteCommand(&view, ID_EDIT_SELECT_ALL); },
        [&] { view.NudgeSelection(3, 5); },
        [&] { ExecuteCommand(&view, ID_LARGER_FONT); },
        [&] { ExecuteCommand(&view, ID_BOLD); },
        [&] { ExecuteCommand(&view, ID_ALIGN_CENTER); },
        [&] {
            // one item made as wide as the page
            for (int i = 0; i < page.GetChildCount(); ++i)
                page.GetChild(i)->m_bSelected = i == 1;
            ExecuteCommand(&view, ID_ARRANGE_FIT_TO_PAGE);
        },
    };
    int step = 0;
    for (const auto& edit : edits) {
        edit();
        ExpectSameWhenRepainted(view, "edit " + std::to_string(step++));
    }
    EXPECT_GE(doc.UndoRecordsForTests().GetCount(), records + 4);
    for (int undo = 0; doc.UndoRecordsForTests().GetCount() > records; ++undo) {
        ExecuteCommand(&view, ID_EDIT_UNDO);
        ExpectSameWhenRepainted(view, "undo " + std::to_string(undo));
    }

    // Away to another page and back.
    view.SetCurrentPage(&otherPage);
    ExpectSameWhenRepainted(view, "other page");
    view.SetCurrentPage(&page);
    ExpectSameAsReference(view, "back on the page");
    EXPECT_GT(ExpectSameAsReference(view, "back on the page, again"), 0u);
}

} // namespace

TEST(CanvasLooks, WizardSiteSessionPaintsAsItemByItem)
{
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CWString title(u"Second");
    CPage* other = doc.AddPage(doc.m_pages.front().get(), &title);
    ASSERT_NE(other, nullptr);
    ViewFixture f(doc);
    RunSession(f.view, doc, *doc.m_pages.front(), *other);
}

TEST(CanvasLooks, EveryKindSessionPaintsAsItemByItem)
{
    EveryKindSite site;
    ASSERT_FALSE(site.Generate().isEmpty()) << site.error.GetString();
    CWString title(u"Second");
    CPage* other = site.doc.AddPage(site.page, &title);
    ASSERT_NE(other, nullptr);
    RunSession(site.fixture->view, site.doc, *site.page, *other);
}

TEST(CanvasLooks, AKeptLookIsNotUsedOverOtherPixels)
{
    // Antialiased text over white, then the same page over grey: what the text's edges
    // blend with differs, so the look taken over white must not stand in over grey.
    CKJDoc doc;
    CPage* page = AddPage(doc, 700, 300, RGB(255, 255, 255));
    CHeadingItem* heading = AddHeading(*page, u"Kept looks", 40, 40);
    // a box of its own: the page keeps it as it is
    heading->m_nWidthMode = heading->m_nHeightMode = 0;
    heading->m_nWidth = 200;
    heading->m_nHeight = 40;
    page->SetSiteStyles(&doc.m_styles);
    page->RecalcLayout();
    auto paint = [&](QColor under, bool looks) {
        kept_state::Set(KeptState::ItemLooks, looks);
        QImage image(700, 300, QImage::Format_RGB32);
        image.fill(under);
        {
            CDC canvas(&image);
            PaintItemAt(&canvas, heading, CanvasClipBox(&canvas));
        }
        kept_state::Set(KeptState::ItemLooks, true);
        return image;
    };
    const QImage white = paint(Qt::white, true);
    ASSERT_TRUE(white == paint(Qt::white, false));
    const std::uint64_t reused = canvas_looks::Counters().reused;
    EXPECT_TRUE(paint(Qt::white, true) == white);
    EXPECT_EQ(canvas_looks::Counters().reused, reused + 1);
    const QImage grey = paint(QColor(90, 90, 90), true);
    EXPECT_EQ(canvas_looks::Counters().reused, reused + 1) << "the look over white was used over grey";
    EXPECT_TRUE(grey == paint(QColor(90, 90, 90), false));
    QImage plain(grey.size(), QImage::Format_RGB32);
    plain.fill(QColor(90, 90, 90));
    EXPECT_FALSE(grey == plain) << "the heading painted nothing";
}

TEST(CanvasLooks, AKeptLookIsUsedOnlyAtThePixelParityItWasTakenAt)
{
    // A frame of an outside website is drawn dotted, every other device pixel: over the
    // same white, the look taken at an even place holds the wrong dots one pixel over.
    const Unweighed unweighed;
    CKJDoc doc;
    CPage* page = AddPage(doc, 400, 300, RGB(255, 255, 255));
    CItem* frame = CreateItem(ITEM_EXTERNAL_WEBSITE);
    ASSERT_NE(frame, nullptr);
    frame->m_bPositioned = 1;
    frame->m_nY = 40;
    frame->m_nWidth = 160;
    frame->m_nHeight = 90;
    page->AddChild(frame);
    page->SetSiteStyles(&doc.m_styles);
    page->RecalcLayout();
    auto paint = [&](int x, bool looks) {
        frame->m_nX = x; // where an item stands is no part of its look
        kept_state::Set(KeptState::ItemLooks, looks);
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CDC canvas(&image);
            PaintItemAt(&canvas, frame, CanvasClipBox(&canvas));
        }
        kept_state::Set(KeptState::ItemLooks, true);
        return image;
    };
    // the frame's top left corner is a dot at an even place, a gap at an odd one
    ASSERT_NE(paint(40, false).pixel(40, 40), paint(41, false).pixel(41, 40)) << "the dots do not follow the place";
    const std::uint64_t reused = canvas_looks::Counters().reused;
    EXPECT_TRUE(paint(40, true) == paint(40, false));
    EXPECT_TRUE(paint(42, true) == paint(42, false));
    EXPECT_EQ(canvas_looks::Counters().reused, reused + 1) << "the look was not used at the same parity";
    EXPECT_TRUE(paint(41, true) == paint(41, false)) << "the look taken at an even place was used at an odd one";
}

TEST(CanvasLooks, AnItemDrawingPastItsClaimIsAlwaysDrawn)
{
    // The box claims only its left half: the ring watched around the claim gets its ink,
    // so its look would leave out the right half and must never stand in for it.
    const Unweighed unweighed;
    CKJDoc doc;
    CPage* page = AddPage(doc, 400, 300, RGB(255, 255, 255));
    CGroupItem* box = AddBox(*page, 100, 100, 80, 60, RGB(200, 30, 30));
    page->SetSiteStyles(&doc.m_styles);
    const auto claim = [] { return std::optional<CRect>(CRect(0, 0, 40, 60)); };
    auto paint = [&] {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CDC canvas(&image);
            canvas.SetViewportOrg(box->m_nX, box->m_nY);
            DrawItemWithLook(&canvas, *box, claim);
        }
        return image;
    };
    const std::uint64_t reused = canvas_looks::Counters().reused;
    const QImage first = paint();
    ASSERT_NE(first.pixel(100 + 60, 100 + 30), QColor(Qt::white).rgb()) << "the box drew nothing past its claim";
    EXPECT_TRUE(paint() == first) << "a look that leaves out ink was used";
    EXPECT_EQ(canvas_looks::Counters().reused, reused);
}

TEST(CanvasLooks, ASecondPaintReusesTheLookOfEveryKindMeantToKeepOne)
{
    // One item of a kind on a small page, painted twice: the second paint copies the look
    // the first one kept, and equals painting without looks. A band is drawn every time (its
    // items keep their own looks), and so is the gallery.
    const Unweighed unweighed;
    struct Row {
        int type;
        bool keeps; // else drawn every time, for the reason in the comment
    };
    const Row rows[] = {
        {ITEM_GROUP, true},
        {ITEM_PARAGRAPH, true},
        {ITEM_INPUT_FIELD, true},
        {ITEM_LIST_CONTROL, true},
        {ITEM_SUBMIT_BUTTON, true},
        {ITEM_TEXT_AREA, true}, // its text and bar are cut at its box
        {ITEM_CHECK_BOX, true},
        {ITEM_RADIO_CHOICE, true},
        {ITEM_LINK, true},
        {ITEM_ARTISTIC_TEXT, true},
        {ITEM_PREFORMATTED_TEXT, true},
        {ITEM_IMAGE, true},
        {ITEM_TEXT, true},
        {ITEM_HEADING, true},
        {ITEM_IMAGE_BUTTON, true},
        {ITEM_FORM, true},
        {ITEM_YOUTUBE, true},
        {ITEM_GOOGLE_MAP, true},
        {ITEM_VIDEO_STREAM, true},
        {ITEM_SHAPE, true},
        {ITEM_FLASH, true},
        {ITEM_MARQUEE, true},
        {ITEM_PHP, true},
        {ITEM_GALLERY, false}, // clipped to a path whose pixels shift with the page's place
        {ITEM_IMAGE_CLONE, true},
        {ITEM_AUDIO_STREAM, true},
        {ITEM_GIF, true},
        {ITEM_MENU, true},
        {ITEM_EMAIL, true},
        {ITEM_PAYPAL, true},
        {ITEM_DATE_PICKER, true},
        {ITEM_LIST, true},
        {ITEM_TABLE, true},
        {ITEM_HTML, true},
        {ITEM_EXTERNAL_WEBSITE, true},
        {ITEM_SYMBOL, true},
        {ITEM_HEADER_FOOTER, false}, // holds the band's items
        {ITEM_JAVASCRIPT, true},
        {ITEM_SLIDER, true},
        {ITEM_LIKE_BUTTON, true},
        {ITEM_FACEBOOK, true},
        {ITEM_EXTERNAL_IMAGE, true},
        {ITEM_CATEGORIES, true},
    };
    // every kind an item can be is in the table
    for (int type = ITEM_GROUP; type <= int(ItemTypeRows().size()); ++type) {
        const std::unique_ptr<CItem> made(CreateItem(type));
        const bool listed =
            std::any_of(std::begin(rows), std::end(rows), [type](const Row& r) { return r.type == type; });
        EXPECT_EQ(made != nullptr, listed) << "kind " << type;
    }
    for (const Row& row : rows) {
        CKJDoc doc;
        CPage* page = AddPage(doc, 640, 360, RGB(250, 248, 240));
        CItem* item = CreateItem(row.type);
        ASSERT_NE(item, nullptr) << row.type;
        item->m_bPositioned = 1;
        item->m_nX = 60;
        item->m_nY = 50;
        item->m_nWidth = 240;
        item->m_nHeight = 70;
        item->m_strText = CWString(u"Kept looks of every kind");
        page->AddChild(item);
        page->SetSiteStyles(&doc.m_styles);
        page->RecalcLayout();
        auto paint = [&](bool looks) {
            kept_state::Set(KeptState::ItemLooks, looks);
            QImage image(640, 360, QImage::Format_RGB32);
            image.fill(QColor(250, 248, 240));
            {
                CDC canvas(&image);
                PaintItemAt(&canvas, item, CanvasClipBox(&canvas));
            }
            kept_state::Set(KeptState::ItemLooks, true);
            return image;
        };
        const QImage reference = paint(false);
        const std::uint64_t reused = canvas_looks::Counters().reused;
        EXPECT_TRUE(paint(true) == reference) << "kind " << row.type << ", first paint";
        EXPECT_TRUE(paint(true) == reference) << "kind " << row.type << ", second paint";
        EXPECT_EQ(canvas_looks::Counters().reused - reused, row.keeps ? 1u : 0u) << "kind " << row.type;
    }
}

TEST(CanvasLooks, KeptLooksStayWithinTheirBudgetAndDieWithTheirItems)
{
    const canvas_looks::Statistics start = canvas_looks::Counters();
    constexpr std::size_t kBudget = 4 * 1024 * 1024;
    canvas_looks::SetBudget(kBudget);
    {
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        ViewFixture f(doc);
        f.view.SetCurrentPage(doc.m_pages.front().get());
        const CPoint at = f.view.GetScrollPosition();
        for (int i = 0; i < 6; ++i) {
            f.view.ScrollToPosition(CPoint(at.x + 40 * i, at.y + 90 * i));
            ExpectSameAsReference(f.view, "scroll " + std::to_string(i));
            const canvas_looks::Statistics now = canvas_looks::Counters();
            EXPECT_LE(now.bytes, kBudget);
        }
        EXPECT_GT(canvas_looks::Counters().taken, start.taken) << "no look was kept";
        EXPECT_GT(canvas_looks::Counters().looks, 0u);
    }
    canvas_looks::SetBudget(canvas_looks::kDefaultBudget);
    // The project is gone and its looks with it.
    EXPECT_LE(canvas_looks::Counters().bytes, start.bytes);
}

namespace {

// A page of boxes in a grid below two paragraphs in the flow, a heading over a box, and a
// group holding a box; the view repaints on each edit's hint, as in the designer.
struct EditedPage {
    EditedPage()
    {
        page = AddPage(doc, 900, 700, RGB(255, 255, 255));
        for (int i = 0; i < 2; ++i) {
            auto* p = new CParagraphItem;
            p->m_strText = CWString(i == 0 ? u"A paragraph in the flow" : u"The paragraph after it");
            p->m_bPositioned = 0;
            p->m_nWidth = 300;
            page->AddChild(p);
            flow[i] = p;
        }
        alone = AddBox(*page, 500, 20, 60, 40, RGB(30, 140, 60));
        under = AddBox(*page, 100, 150, 200, 120, RGB(40, 70, 200));
        heading = AddHeading(*page, u"Over the box", 150, 190);
        group = AddBox(*page, 400, 150, 250, 200, RGB(220, 220, 220));
        inner = AddBox(*group, 20, 20, 80, 60, RGB(200, 30, 30));
        for (int i = 0; i < 40; ++i)
            AddBox(*page, 20 + (i % 10) * 85, 400 + (i / 10) * 60, 70, 45, RGB(100 + i * 3, 90, 160));
        page->SetSiteStyles(&doc.m_styles);
        page->LayoutChildren();
        heading->m_nWidth = 220;
        heading->m_nHeight = 40;
        FindItems();
        f = std::make_unique<ViewFixture>(doc, 900, 700);
        f->view.SetCurrentPage(page);
    }
    // Undoing the page's snapshot reads its items anew: the pointers are found again by
    // their place on the page.
    void FindItems()
    {
        const auto& children = page->GetChildren();
        flow[0] = children[0].get();
        flow[1] = children[1].get();
        alone = static_cast<CGroupItem*>(children[2].get());
        under = static_cast<CGroupItem*>(children[3].get());
        heading = children[4].get();
        group = static_cast<CGroupItem*>(children[5].get());
        inner = static_cast<CGroupItem*>(group->GetChildren()[0].get());
    }
    CKJDoc doc;
    CPage* page = nullptr;
    CItem* flow[2] = {};
    CGroupItem *alone = nullptr, *under = nullptr, *group = nullptr, *inner = nullptr;
    CItem* heading = nullptr;
    std::unique_ptr<ViewFixture> f;
};

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void Recolour(CItem& item, COLORREF colour)
{
    item.m_pFill->m_crColor = colour;
    item.m_pFill->Render(true);
}

} // namespace

// A test counting the items' own looks after edits: a page's look drawn again only where
// the edit changed would stand in for those it left alone.
struct WholeAfterEdits {
    WholeAfterEdits() { kept_state::Set(KeptState::PageRegions, false); }
    ~WholeAfterEdits() { kept_state::Set(KeptState::PageRegions, true); }
};

TEST(CanvasLooks, AnEditRetakesOnlyTheLooksOfWhatItChanged)
{
    const Unweighed unweighed;
    const WholeAfterEdits whole;
    EditedPage p;
    struct Case {
        const char* name;
        std::function<CItem*()> item;      // the item the edit snapshots (null: its container)
        std::function<CGroupItem*()> held; // its container
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a box on its own", [&] { return p.alone; }, [&] { return p.page; },
         [&] { Recolour(*p.alone, RGB(250, 200, 0)); }},
        {"a box under a heading", [&] { return p.under; }, [&] { return p.page; },
         [&] { Recolour(*p.under, RGB(10, 10, 10)); }},
        {"a box inside a group", [&] { return p.inner; }, [&] { return p.group; },
         [&] { Recolour(*p.inner, RGB(0, 200, 200)); }},
        // The page's snapshot and the item not marked: its bytes tell it changed.
        {"a box changed under the page's snapshot", [] { return static_cast<CItem*>(nullptr); }, [&] { return p.page; },
         [&] { Recolour(*p.alone, RGB(90, 0, 90)); }},
        // Nothing kept for the group itself any more, but for the box inside it.
        {"a box inside a group, changed under the page's snapshot", [] { return static_cast<CItem*>(nullptr); },
         [&] { return p.page; },
         [&] {
             canvas_looks::Forget(p.group);
             Recolour(*p.inner, RGB(0, 90, 200));
         }},
        {"a paragraph that grows and moves the one after it", [&] { return p.flow[0]; }, [&] { return p.page; },
         [&] {
             static_cast<CParagraphItem*>(p.flow[0])->m_strText =
                 CWString(u"A paragraph in the flow, now long enough to take more than one line of the page");
             p.flow[0]->RecalcLayout();
             p.page->LayoutChildren();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int flowY = p.flow[1]->m_nY;
        ExpectSameAsReference(p.f->view, "before the edit");
        const std::uint64_t taken = canvas_looks::Counters().taken;
        const std::uint64_t reusedBefore = canvas_looks::Counters().reused;
        {
            CEditScope scope(p.doc, p.page, c.held(), c.item(), "Edit");
            c.change();
            p.f->view.RedrawNow(); // as a command asks for it, the scope still open
        }
        const std::uint64_t reused = ExpectSameAsReference(p.f->view, "after the edit");
        EXPECT_GT(reused, 40u) << "the looks the edit left alone were not used";
        EXPECT_LE(canvas_looks::Counters().taken - taken, 4u) << "the edit made looks stale it did not change";
        EXPECT_GT(canvas_looks::Counters().reused - reusedBefore, reused - 1);
        if (c.item() == p.flow[0]) {
            EXPECT_GT(p.flow[1]->m_nY, flowY) << "the layout moved nothing";
        }
        ExecuteCommand(&p.f->view, ID_EDIT_UNDO);
        p.FindItems();
        ExpectSameAsReference(p.f->view, "undone");
        ExpectSameAsReference(p.f->view, "undone, repainted");
    }

    // Through a command, as the designer runs one: Bold on the heading alone.
    for (int i = 0; i < p.page->GetChildCount(); ++i)
        p.page->GetChild(i)->m_bSelected = p.page->GetChild(i) == p.heading;
    ExpectSameAsReference(p.f->view, "before the command");
    const std::uint64_t taken = canvas_looks::Counters().taken;
    const int bold = p.heading->m_nBold;
    ExecuteCommand(&p.f->view, ID_BOLD);
    EXPECT_NE(p.heading->m_nBold, bold) << "the command changed nothing";
    EXPECT_GT(ExpectSameAsReference(p.f->view, "after the command"), 40u);
    EXPECT_LE(canvas_looks::Counters().taken - taken, 4u) << "the command made looks stale it did not change";
}

// A box holding an item, drawn while the looks' budget is full of looks painted lately (its
// own look declined), draws its item through the item's look: the paint ends (it waited for
// itself before) and equals the reference paint.
TEST(CanvasLooks, ABoxWhoseLookIsDeclinedDrawsItsItems)
{
    const Unweighed unweighed;
    EditedPage p;
    CGroupItem* box = AddBox(*p.page, 700, 20, 60, 40, RGB(200, 200, 230));
    AddBox(*box, 10, 10, 20, 20, RGB(30, 30, 30));
    canvas_looks::Invalidate(); // (added outside an edit)
    ExpectSameAsReference(p.f->view, "first paint");
    ASSERT_TRUE(canvas_looks::HoldsAny(*box));
    // The budget as full as the looks hold it: each look taken anew is declined (a box's
    // look is far less than a quarter of it: it would be kept, given room).
    const std::size_t budget = canvas_looks::Budget();
    const std::size_t held = canvas_looks::Counters().bytes;
    ASSERT_GT(held, std::size_t(64 * 44 * 8 * 4));
    canvas_looks::SetBudget(held);
    struct Restore {
        std::size_t budget;
        ~Restore() { canvas_looks::SetBudget(budget); }
    } restore{budget};
    const std::uint64_t declined = canvas_looks::Counters().declined;
    canvas_looks::Invalidate(); // (every look drawn and taken again)
    ExpectSameAsReference(p.f->view, "the budget full");
    EXPECT_GT(canvas_looks::Counters().declined, declined) << "no look was declined: the case was not reached";
}

// An Image Clone draws its source's picture: after an edit of the source the page's paint
// (drawn again only where the edit changed) shows the clone with the new picture, also one
// inside a box (whose look holds its pixels), and an edit of another item draws neither
// the clones nor a menu again (a menu draws its own entries only). Every paint equals the
// reference paint.
TEST(CanvasLooks, AnEditDrawsAClonesAgainOnlyWhenItChangedItsSource)
{
    const Unweighed unweighed;
    EditedPage p;
    auto* source = static_cast<CImageItemBase*>(CreateItem(ITEM_ARTISTIC_TEXT));
    ASSERT_NE(source, nullptr);
    // (each with the ring around it in view: a look cut by the view's edge is not taken)
    source->m_strText.FromUtf8("Cloned");
    source->m_bPositioned = 1;
    source->m_nX = 680;
    source->m_nY = 160;
    p.page->AddChild(source);
    source->Render(0);
    auto* clone = static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE));
    clone->m_bPositioned = 1;
    clone->m_nX = 680;
    clone->m_nY = 260;
    clone->m_pSource = source;
    clone->m_nSourceId = source->m_nSerial;
    p.page->AddChild(clone);
    clone->RecalcLayout();
    // another inside a box (the box's look holds its pixels)
    CGroupItem* box = AddBox(*p.page, 770, 250, 120, 110, RGB(230, 230, 240));
    auto* boxed = static_cast<CImageCloneItem*>(CreateItem(ITEM_IMAGE_CLONE));
    boxed->m_bPositioned = 1;
    boxed->m_nX = boxed->m_nY = 5;
    boxed->m_pSource = source;
    boxed->m_nSourceId = source->m_nSerial;
    box->AddChild(boxed);
    boxed->RecalcLayout();
    CItem* menu = CreateItem(ITEM_MENU);
    ASSERT_NE(menu, nullptr);
    menu->m_bPositioned = 1;
    menu->m_nX = 620;
    menu->m_nY = 20;
    menu->m_nWidth = 200;
    menu->m_nHeight = 30;
    p.page->AddChild(menu);
    canvas_looks::Invalidate(); // (added outside an edit)
    ExpectSameAsReference(p.f->view, "first paint");
    ExpectSameAsReference(p.f->view, "repaint");
    ASSERT_TRUE(canvas_looks::HoldsAny(*clone));
    ASSERT_TRUE(canvas_looks::HoldsAny(*menu));
    const std::uint64_t taken = canvas_looks::Counters().taken;
    {
        CEditScope scope(p.doc, p.page, p.page, nullptr, "Edit");
        scope.Touch(p.alone);
        Recolour(*p.alone, RGB(250, 200, 0));
    }
    ExpectSameAsReference(p.f->view, "after an edit of another item");
    EXPECT_EQ(canvas_looks::Counters().taken - taken, 1u) << "drawn again besides the box edited";
    const QImage before = p.f->view.RenderClient().convertToFormat(QImage::Format_RGB32);
    const CPoint at = p.f->view.PageToClient(CPoint(clone->m_nX, clone->m_nY));
    const QRect shown(at.x, at.y, clone->m_nWidth, clone->m_nHeight);
    const CPoint boxedAt = p.f->view.PageToClient(CPoint(box->m_nX + boxed->m_nX, box->m_nY + boxed->m_nY));
    const QRect boxedShown(boxedAt.x, boxedAt.y, std::min(boxed->m_nWidth, box->m_nWidth - 10),
                           std::min(boxed->m_nHeight, box->m_nHeight - 10));
    ASSERT_TRUE(canvas_looks::HoldsAny(*box));
    {
        // (as a command changing an item of the page names it)
        CEditScope scope(p.doc, p.page, p.page, nullptr, "Edit");
        scope.Touch(source);
        // (its size stays: only what the clone shows changes, not where it stands)
        static_cast<CArtisticTextItem*>(source)->m_crFill2 = RGB(200, 0, 0);
        source->Render(0);
    }
    ASSERT_EQ(clone->m_nWidth, shown.width());
    const std::uint64_t regions = canvas_looks::ChangedRegionRedraws();
    ExpectSameAsReference(p.f->view, "after an edit of the source");
    EXPECT_GT(canvas_looks::ChangedRegionRedraws(), regions) << "the page was drawn whole";
    // (the clone's pixels changed: what it shows was not the look kept)
    const QImage after = p.f->view.RenderClient().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(before.copy(shown), after.copy(shown)) << "the clone shows what it showed before";
    EXPECT_NE(before.copy(boxedShown), after.copy(boxedShown)) << "the clone in the box shows what it showed before";
}

// The page's snapshot notes each item's slice of the page's bytes, and the end of the edit
// compares it with the item's bytes written alone: on the page of every kind they agree for
// every item, so an edit that changes nothing retakes no look.
TEST(CanvasLooks, APageSnapshotThatChangesNothingKeepsEveryLook)
{
    const Unweighed unweighed;
    const ItemLooksOnly itemLooks;
    EveryKindSite site;
    ASSERT_FALSE(site.Generate().isEmpty()) << site.error.GetString();
    CKJView& view = site.fixture->view;
    view.SetCurrentPage(site.page);
    ExpectSameAsReference(view, "first paint");
    ExpectSameAsReference(view, "repaint");
    const std::uint64_t taken = canvas_looks::Counters().taken;
    const std::uint64_t reused = ExpectSameAsReference(view, "looks kept");
    ASSERT_GT(reused, 5u);
    ASSERT_EQ(canvas_looks::Counters().taken, taken);
    {
        CEditScope scope(site.doc, site.page, site.page, nullptr, "Nothing");
    }
    EXPECT_EQ(ExpectSameAsReference(view, "after the edit"), reused);
    EXPECT_EQ(canvas_looks::Counters().taken, taken) << "an item's digests disagree";
}

// The bytes the end of an edit compares with are those of the page's undo record: when the
// edit itself drops the record, what changed is not known and no look is kept.
// A page repainted with nothing changed is copied whole from its look, from the fourth
// paint in one place on (the third takes it; paints after an edit that named what it
// changed count on); whatever could change its pixels keeps the look from
// standing in: an item moved without an edit, an edit, a change naming nothing, a scroll,
// other pixels under the page (the view's frame drawn around it, no change of the
// project). Every paint equals the page painted item by item.
TEST(CanvasLooks, APageRepaintedUnchangedIsCopiedWholeAndNeverOverAChange)
{
    const Unweighed unweighed;
    EditedPage p;
    CKJView& view = p.f->view;
    // Paints n times, each against the reference; how many of them the page's look made.
    auto paints = [&](int n, const std::string& step) {
        const std::uint64_t before = canvas_looks::Counters().pagesReused;
        for (int i = 0; i < n; ++i)
            ExpectSameAsReference(view, step + ", paint " + std::to_string(i + 1));
        return canvas_looks::Counters().pagesReused - before;
    };
    canvas_looks::Invalidate(); // (the fixture painted the page before)
    EXPECT_EQ(paints(3, "first paints"), 0u);
    EXPECT_EQ(paints(2, "unchanged"), 2u) << "the page's look was not used";
    struct Step {
        const char* name;
        std::function<void()> change;
        // of the three paints after the first: the look is taken again by the third paint in
        // one place; paints after an edit that named what it changed count on from before it
        std::uint64_t reusedAgain;
    };
    const Step steps[] = {
        {"an item moved without an edit", [&] { p.alone->m_nX += 7; }, 1},
        {"an item grown without an edit", [&] { p.under->m_nWidth += 3; }, 1},
        {"an edit",
         [&] {
             CEditScope scope(p.doc, p.page, p.page, nullptr, "Colour");
             scope.Touch(p.inner);
             Recolour(*p.inner, RGB(250, 200, 0));
         },
         3},
        {"a change naming nothing", [] { canvas_looks::Invalidate(); }, 1},
        {"scrolled", [&] { view.ScrollToPosition(CPoint(view.GetScrollPosition().x + 3, 5)); }, 1},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(paints(1, step.name), 0u) << step.name << ": the look of the page before was used";
        EXPECT_EQ(paints(3, std::string(step.name) + ", again"), step.reusedAgain) << step.name;
    }

    // The page's canvas drawn into a larger image: around the page the pixels under it
    // show, and over grey the look taken over white must not stand in.
    auto canvas = [&](QColor under, bool looks) {
        kept_state::Set(KeptState::ItemLooks, looks);
        QImage image(p.page->m_nWidth + 200, p.page->m_nHeight + 100, QImage::Format_RGB32);
        image.fill(under);
        {
            CDC dc(&image);
            dc.SetViewportOrg(100, 50);
            p.page->DrawCanvas(&dc, p.page->m_nWidth);
        }
        kept_state::Set(KeptState::ItemLooks, true);
        return image;
    };
    const QImage white = canvas(Qt::white, false), grey = canvas(QColor(90, 90, 90), false);
    ASSERT_FALSE(white == grey) << "nothing under the page shows";
    const std::uint64_t before = canvas_looks::Counters().pagesReused;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(canvas(Qt::white, true) == white) << "over white, paint " << i + 1;
    EXPECT_EQ(canvas_looks::Counters().pagesReused, before + 1);
    EXPECT_TRUE(canvas(QColor(90, 90, 90), true) == grey) << "the look taken over white was used over grey";
    EXPECT_EQ(canvas_looks::Counters().pagesReused, before + 1);
}

TEST(CanvasLooks, AnEditThatDropsItsSnapshotMakesEveryLookStale)
{
    const Unweighed unweighed;
    EditedPage p;
    ExpectSameAsReference(p.f->view, "first paint");
    ExpectSameAsReference(p.f->view, "repaint");
    const std::uint64_t taken = canvas_looks::Counters().taken;
    {
        CEditScope scope(p.doc, p.page, p.page, nullptr, "Edit");
        p.doc.ClearUndo();
        Recolour(*p.alone, RGB(250, 200, 0));
    }
    EXPECT_EQ(p.doc.UndoRecordsForTests().GetCount(), 0u);
    ExpectSameAsReference(p.f->view, "after the edit");
    EXPECT_GT(canvas_looks::Counters().taken - taken, 40u) << "looks were kept with no snapshot to compare";
}

TEST(CanvasLooks, AChangeThatNamesNoItemsMakesEveryLookStale)
{
    // Every look is kept until the change: none is given back as cheaper than drawing its
    // item, which the time its first use took would decide.
    const Unweighed unweighed;
    EditedPage p;
    ExpectSameAsReference(p.f->view, "first paint");
    const std::uint64_t taken = canvas_looks::Counters().taken;
    EXPECT_GT(ExpectSameAsReference(p.f->view, "repaint"), 40u) << "the looks were not kept";
    ASSERT_EQ(canvas_looks::Counters().taken, taken) << "an unchanged page took looks again";
    {
        // The text styles of the site: what every text derives its look from.
        CEditScope scope(p.doc);
        scope.TouchStylesheet();
    }
    ExpectSameAsReference(p.f->view, "after the change");
    EXPECT_GT(canvas_looks::Counters().taken - taken, 40u) << "looks were kept over a change of the site";
}

TEST(CanvasLooks, RepaintsCyclingPastTheBudgetKeepWhatItHolds)
{
    // 600 boxes in 60 columns, seen in four views of 15 columns in turn, with a budget that
    // holds the looks of about two views: with the budget's oldest looks given back for new
    // ones, each view would take all its looks anew on every turn.
    const Unweighed unweighed;
    CPage page;
    page.m_nWidth = 3000;
    page.m_nHeight = 400;
    page.m_pFill = std::make_unique<CFillStyle>();
    page.m_pFill->m_crColor = RGB(255, 255, 255);
    for (int i = 0; i < 600; ++i)
        AddBox(page, (i % 60) * 50 + 2, (i / 60) * 40 + 5, 46, 30, RGB(40 + i % 200, 90, 160));
    constexpr int kViewW = 750;
    auto paint = [&](int view, bool looks) {
        kept_state::Set(KeptState::ItemLooks, looks);
        kept_state::Set(KeptState::ClipCulling, looks);
        QImage image(kViewW, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CDC dc(&image);
            dc.SetViewportOrg(-view * kViewW, 0);
            page.DrawCanvas(&dc, kViewW);
        }
        kept_state::Set(KeptState::ItemLooks, true);
        kept_state::Set(KeptState::ClipCulling, true);
        return image;
    };
    canvas_looks::SetBudget(std::size_t(2) << 20);
    for (int turn = 0; turn < 3; ++turn) {
        const canvas_looks::Statistics before = canvas_looks::Counters();
        for (int view = 0; view < 4; ++view)
            EXPECT_TRUE(paint(view, true) == paint(view, false)) << "turn " << turn << ", view " << view;
        const canvas_looks::Statistics after = canvas_looks::Counters();
        EXPECT_LE(after.bytes, std::size_t(2) << 20);
        if (turn == 0)
            continue;
        EXPECT_EQ(after.taken, before.taken) << "turn " << turn << ": looks given back and taken again";
        EXPECT_GT(after.reused - before.reused, 200u) << "turn " << turn;
        EXPECT_GT(after.declined, before.declined) << "turn " << turn;
    }
    // One view painted on and on: the looks of the others age and give it room.
    canvas_looks::Statistics last;
    for (int repaint = 0; repaint < 40; ++repaint) {
        last = canvas_looks::Counters();
        EXPECT_TRUE(paint(3, true) == paint(3, false)) << "repaint " << repaint;
    }
    const canvas_looks::Statistics now = canvas_looks::Counters();
    EXPECT_EQ(now.taken, last.taken);
    EXPECT_EQ(now.declined, last.declined) << "the view still finds no room";
    EXPECT_GT(now.reused - last.reused, 100u);
    canvas_looks::SetBudget(canvas_looks::kDefaultBudget);
}

TEST(CanvasLooks, ALookTakenAgainAtItsSizeIsAsDrawnAndTakesNoFreshMemory)
{
    // A box as large as a page drawn anew each round (every look made stale, as an edit
    // and its undo do) over a background of many colours, so that the pixels under it are
    // kept too: each paint is the box drawn, and from the third round on the look's
    // megabytes are the memory of the look before, not fresh pages.
    Unweighed unweighed;
    mallopt(M_MMAP_THRESHOLD, 1 << 20); // blocks of megabytes mapped apart, as after a large open
    CKJDoc doc;
    CPage* page = AddPage(doc, 1000, 800, RGB(255, 255, 255));
    CGroupItem* box = AddBox(*page, 40, 30, 900, 700, RGB(30, 140, 60));
    page->SetSiteStyles(&doc.m_styles);
    page->LayoutChildren();
    QImage image(1000, 800, QImage::Format_RGB32);
    auto paint = [&](int round, bool looks) {
        kept_state::Set(KeptState::ItemLooks, looks);
        for (int y = 0; y < image.height(); ++y)
            std::fill_n(reinterpret_cast<std::uint32_t*>(image.scanLine(y)), image.width(),
                        0xFF000000u | std::uint32_t(y * 7 + round * 50) << 8 | std::uint32_t(round * 30));
        {
            CDC canvas(&image);
            PaintItemAt(&canvas, box, CanvasClipBox(&canvas));
        }
        kept_state::Set(KeptState::ItemLooks, true);
    };
    // the look's two boxes are 630,000 pixels each: 1,230 pages of 4 kB
    constexpr long kLookPages = 2 * 900 * 700 * 4 / 4096;
    for (int round = 0; round < 6; ++round) {
        Recolour(*box, RGB(30 + round * 20, 140, 60));
        canvas_looks::Invalidate();
        const long before = MinorFaults();
        paint(round, true);
        const long faults = MinorFaults() - before;
        const QImage taken = image;
        if (round >= 2) {
            EXPECT_LT(faults, kLookPages / 10) << "round " << round << ": the look's memory was fresh";
        }
        const std::uint64_t reused = canvas_looks::Counters().reused;
        paint(round, true);
        EXPECT_EQ(canvas_looks::Counters().reused, reused + 1) << "round " << round;
        EXPECT_TRUE(image == taken) << "round " << round;
        paint(round, false);
        EXPECT_TRUE(image == taken) << "round " << round << ": " << DifferingPixels(image, taken)
                                    << " pixels differ from the box drawn";
    }
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

namespace {

// Runs the command with its dialog answered by `answer`, then OK.
void RunAnswered(CKJView& view, UINT id, const std::function<void(CDialog&)>& answer)
{
    const CDialog::ModalHook previous = CDialog::SetModalHook([&answer](CDialog& dlg) {
        answer(dlg);
        dlg.OnOK();
        return dlg.IsEnded() ? dlg.GetResult() : IDCANCEL;
    });
    ExecuteCommand(&view, id);
    CDialog::SetModalHook(previous);
}

} // namespace

// A page's look stands for everything the page draws. The look is taken and used before
// each change; after it the canvas as painted equals the reference paint (every kept state
// off) at once and after three more paints. The changes come through the commands that make
// them, through edits of a master and a band, and without an edit (where only the look's
// key can tell).
TEST(CanvasLooks, APageLookIsKeyedOnEverythingThePageDraws)
{
    const Unweighed unweighed;
    EditedPage p;
    CKJView& view = p.f->view;
    CMasterItem* master = AddMaster(p.doc, 900, 300);
    CGroupItem* masterBox = AddBox(*master, 600, 30, 120, 50, RGB(200, 120, 20));
    p.page->m_pMaster1 = master;
    p.page->m_nMaster1Id = master->m_nSerial;
    CHeaderFooterItem* band = AddBand(p.doc, true, 900, 60, RGB(230, 230, 250));
    CGroupItem* bandBox = AddBox(*band, 30, 10, 100, 40, RGB(20, 160, 160));
    p.page->m_pHeaderBand = band;
    p.page->m_bodyText = CWString(u"Raw words of the page");
    master->LayoutChildren();
    band->LayoutChildren();
    p.page->LayoutChildren();
    // (scrolled up to show the band above the page)
    view.ScrollToPosition(CPoint(view.GetScrollPosition().x, view.GetScrollPosition().y - 90));
    canvas_looks::Invalidate();

    struct Row {
        const char* name;
        std::function<void()> change;
    };
    const Row rows[] = {
        {"Page Background: the page's own fill",
         [&] {
             RunAnswered(view, ID_BACKGROUND_PAGE, [](CDialog& dlg) {
                 if (dynamic_cast<DBackground*>(&dlg))
                     dlg.CheckDlgButton(DBackground::kGradient, 1);
             });
         }},
        {"Page/Raw HTML: the page's raw text",
         [&] {
             RunAnswered(view, ID_PAGE_RAW_HTML, [](CDialog& dlg) {
                 if (auto* box = dynamic_cast<DCodeTextBase*>(&dlg); box && box->Editor())
                     box->Editor()->setPlainText(QStringLiteral("Other raw words, longer than before"));
             });
         }},
        {"the page's fill, without an edit",
         [&] {
             p.page->m_pFill->m_nKind = CFillStyle::KindColor;
             p.page->m_pFill->m_crColor = RGB(250, 235, 200);
             p.page->m_pFill->Render(true);
         }},
        {"the raw text's colour and alignment, without an edit",
         [&] {
             p.page->m_crLayoutText = RGB(200, 0, 0);
             p.page->m_nTextAlign = 2;
         }},
        {"the master's item moved, without an edit", [&] { masterBox->m_nX -= 70; }},
        {"the master's item recoloured in an edit of the master",
         [&] {
             CEditScope scope(p.doc, master, master, nullptr, "Colour");
             Recolour(*masterBox, RGB(20, 20, 120));
         }},
        {"the band's item recoloured in an edit of the band",
         [&] {
             CEditScope scope(p.doc, band, band, nullptr, "Colour");
             Recolour(*bandBox, RGB(120, 20, 120));
         }},
        {"the band's item moved, without an edit", [&] { bandBox->m_nX += 50; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::uint64_t pages = canvas_looks::Counters().pagesReused;
        for (int i = 0; i < 4; ++i)
            ExpectSameAsReference(view, "before, paint " + std::to_string(i + 1));
        ASSERT_GT(canvas_looks::Counters().pagesReused, pages) << "the page's look was not used before the change";
        const QImage before = PaintReference(view);
        row.change();
        const QImage after = PaintReference(view);
        ASSERT_FALSE(after == before) << "the change shows nothing";
        for (int i = 0; i < 4; ++i) {
            const QImage painted = view.RenderClient();
            EXPECT_TRUE(painted == after)
                << "paint " << i + 1 << " after the change: " << DifferingPixels(painted, after) << " pixels differ";
        }
    }
}

// An edit of a master makes the looks of the pages showing it go, and only theirs: the page of
// another project open beside it keeps its look, used whole at its next paint, while the page
// showing the master paints it as the reference does.
TEST(CanvasLooks, AMastersEditLeavesTheLooksOfPagesThatDoNotShowIt)
{
    const Unweighed unweighed;
    EditedPage p, beside;
    CMasterItem* master = AddMaster(p.doc, 900, 300);
    CGroupItem* masterBox = AddBox(*master, 600, 30, 120, 50, RGB(200, 120, 20));
    p.page->m_pMaster1 = master;
    p.page->m_nMaster1Id = master->m_nSerial;
    master->LayoutChildren();
    canvas_looks::Invalidate();
    CKJView& view = p.f->view;
    CKJView& other = beside.f->view;
    for (int i = 0; i < 4; ++i) {
        ExpectSameAsReference(other, "the page beside, before, paint " + std::to_string(i + 1));
        ExpectSameAsReference(view, "the page showing the master, before, paint " + std::to_string(i + 1));
    }
    {
        CEditScope scope(p.doc, master, master, nullptr, "Colour");
        Recolour(*masterBox, RGB(20, 20, 120));
    }
    // (used whole, or drawn again where a change named: nothing of it here)
    const auto used = [] { return canvas_looks::Counters().pagesReused + canvas_looks::ChangedRegionRedraws(); };
    const std::uint64_t looks = used();
    ExpectSameAsReference(other, "the page beside, after");
    EXPECT_GT(used(), looks) << "the look of the page beside went";
    const QImage after = PaintReference(view);
    const QImage painted = view.RenderClient();
    EXPECT_TRUE(painted == after) << DifferingPixels(painted, after) << " pixels of the page showing the master differ";
}

// A placed text of automatic width wraps where its container's edge bounds it: moved away
// from the edge by the arrow keys, or given more room by its group growing, it wraps again
// in the same edit, as a fresh layout of it would (and as the reopened project shows it).
TEST(CanvasLooks, AMovedOrWidenedTextWrapsAgainAtOnce)
{
    CKJDoc doc;
    CPage* page = AddPage(doc, 900, 700, RGB(255, 255, 255));
    auto placedText = [](CGroupItem& into, int x) {
        CItem* text = CreateItem(ITEM_TEXT);
        text->m_strText = CWString(u"one two three four five six seven eight nine ten eleven twelve");
        text->m_bPositioned = 1;
        text->m_nX = x;
        text->m_nY = 20;
        text->m_nWidthMode = 1;
        text->m_nHeightMode = 1;
        into.AddChild(text);
        return text;
    };
    CItem* moved = placedText(*page, 760);
    CGroupItem* group = AddBox(*page, 40, 300, 200, 300, RGB(230, 230, 230));
    CItem* widened = placedText(*group, 10);
    page->SetSiteStyles(&doc.m_styles);
    page->LayoutChildren();
    ViewFixture f(doc, 900, 700);
    f.view.SetCurrentPage(page);
    f.view.RenderClient();

    struct Row {
        const char* name;
        CItem* text;
        std::function<void()> change;
    };
    const Row rows[] = {
        {"moved by the arrow keys", moved,
         [&] {
             for (const auto& child : page->GetChildren())
                 child->m_bSelected = child.get() == moved;
             f.view.NudgeSelection(-500, 0);
         }},
        {"its group widened", widened,
         [&] {
             CEditScope scope(doc, page, page, nullptr, "Resize");
             group->m_nWidth = 700;
             scope.Touch(group);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t linesBefore = ItemTextLines(*row.text).size();
        ASSERT_GT(linesBefore, 2u) << "the text does not wrap at the edge to begin with";
        row.change();
        const CSize shown(row.text->m_nWidth, row.text->m_nHeight);
        const std::vector<QString> lines = ItemTextLines(*row.text);
        EXPECT_LT(lines.size(), linesBefore) << "the text kept its line breaks";
        row.text->RecalcLayout(); // what a fresh layout of it gives
        EXPECT_EQ(shown, CSize(row.text->m_nWidth, row.text->m_nHeight));
        EXPECT_EQ(lines, ItemTextLines(*row.text));
        EXPECT_TRUE(f.view.RenderClient() == PaintReference(f.view));
    }
}

namespace {

class OneItemEdits : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { shared_snapshots::SetEnabled(GetParam()); }
    void TearDown() override { shared_snapshots::SetEnabled(true); }
};

} // namespace

// One item changed at a time, as the selection's commands change it (a scope over the page
// naming the item), one edit after another so that each page's record is made from the one
// before when that is on: after each edit and after each Undo, newest first, the canvas
// equals the reference paint (the records' bytes are the document tests'). The paint after
// each edit draws the page's look again only where the edit changed it.
TEST_P(OneItemEdits, EveryPaintAfterAnEditAndItsUndoIsTheReference)
{
    EditedPage p;
    struct Edit {
        const char* name;
        std::function<CItem*()> item;
        std::function<void(CItem&)> change;
    };
    const Edit edits[] = {
        {"colour", [&] { return p.alone; }, [](CItem& item) { Recolour(item, RGB(250, 200, 0)); }},
        {"move", [&] { return p.under; },
         [](CItem& item) {
             item.m_nX += 37;
             item.m_nY += 21;
         }},
        {"resize", [&] { return p.page->GetChild(10); },
         [](CItem& item) {
             item.m_nWidth += 30;
             item.m_nHeight += 18;
         }},
        {"text", [&] { return p.flow[1]; },
         [](CItem& item) { item.m_strText = CWString(u"The paragraph after it, with other words"); }},
        {"colour again", [&] { return p.alone; }, [](CItem& item) { Recolour(item, RGB(20, 20, 220)); }},
        {"move back", [&] { return p.under; }, [](CItem& item) { item.m_nX -= 37; }},
    };
    {
        // One edit undone first: the page is then laid out as a page read back is.
        CEditScope scope(p.doc, p.page, p.page, nullptr, "First");
        scope.Touch(p.alone);
        Recolour(*p.alone, RGB(1, 2, 3));
    }
    ExecuteCommand(&p.f->view, ID_EDIT_UNDO);
    p.FindItems();
    ExpectSameAsReference(p.f->view, "first paint");
    ExpectSameAsReference(p.f->view, "repaint");
    const shared_snapshots::Totals counts = shared_snapshots::Counts();
    const std::uint64_t regions = canvas_looks::ChangedRegionRedraws();
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        {
            CEditScope scope(p.doc, p.page, p.page, nullptr, e.name);
            CItem* item = e.item();
            scope.Touch(item);
            e.change(*item);
        }
        ExpectSameWhenRepainted(p.f->view, std::string("after the edit of ") + e.name);
    }
    EXPECT_EQ(shared_snapshots::Counts().records > counts.records, GetParam())
        << "the records were " << (GetParam() ? "not " : "") << "made from the ones before";
    EXPECT_GE(canvas_looks::ChangedRegionRedraws() - regions, std::size(edits) - 1)
        << "the paints after the edits drew the page whole";
    for (std::size_t i = std::size(edits); i-- > 0;) {
        SCOPED_TRACE(std::string("undo of ") + edits[i].name);
        ExecuteCommand(&p.f->view, ID_EDIT_UNDO);
        p.FindItems();
        ExpectSameAsReference(p.f->view, "undone");
        ExpectSameAsReference(p.f->view, "undone, repainted");
    }
}

INSTANTIATE_TEST_SUITE_P(Records, OneItemEdits, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "MadeFromTheOneBefore" : "WrittenWhole");
});
