// The canvas keeps what each item drew between repaints: the client painted from kept looks
// (and skipping what is outside the clip) equals the client painted item by item, pixel for
// pixel, after scrolls, edits through commands, undo and page switches, on the wizard's
// site and on the page of every kind; the kept looks stay within their budget.
#include "InsertTestSupport.h"

#include "framework/core/Dc.h"
#include "model/CanvasLooks.h"
#include "model/ItemPainting.h"
#include "model/Page.h"
#include "model/items/HeadingItem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace instest;

namespace {

QImage PaintReference(CKJView& view)
{
    canvas_looks::SetEnabled(false);
    canvas_culling::SetEnabled(false);
    QImage image = view.RenderClient();
    canvas_looks::SetEnabled(true);
    canvas_culling::SetEnabled(true);
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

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

// One user's session on a page: each step, then the canvas compared. Looks are taken by
// the repaint before a step, so a look the step left stale would show after it.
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
        reused += ExpectSameAsReference(view, "scrolled by " + std::to_string(by.x) + "," + std::to_string(by.y));
    }
    EXPECT_GT(reused, 0u);
    view.ScrollToPosition(start);
    ExpectSameAsReference(view, "scrolled back");

    // Edits through commands, each on every item, then undone one by one.
    const std::size_t records = doc.m_undo.GetCount();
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
        ExpectSameAsReference(view, "edit " + std::to_string(step++));
    }
    EXPECT_GE(doc.m_undo.GetCount(), records + 4);
    for (int undo = 0; doc.m_undo.GetCount() > records; ++undo) {
        ExecuteCommand(&view, ID_EDIT_UNDO);
        ExpectSameAsReference(view, "undo " + std::to_string(undo));
    }

    // Away to another page and back.
    view.SetCurrentPage(&otherPage);
    ExpectSameAsReference(view, "other page");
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
    auto* heading = new CHeadingItem;
    heading->m_strText = CWString(u"Kept looks");
    heading->m_bPositioned = 1;
    heading->m_nX = 40;
    heading->m_nY = 40;
    page->AddChild(heading);
    page->SetSiteStyles(&doc.m_styles);
    page->RecalcLayout();
    heading->m_nWidth = 200; // the layout may size it by its text; the page keeps its box
    heading->m_nHeight = 40;
    auto paint = [&](QColor under, bool looks) {
        canvas_looks::SetEnabled(looks);
        QImage image(700, 300, QImage::Format_RGB32);
        image.fill(under);
        {
            CDC canvas(&image);
            PaintItemAt(&canvas, heading, CanvasClipBox(&canvas));
        }
        canvas_looks::SetEnabled(true);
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
