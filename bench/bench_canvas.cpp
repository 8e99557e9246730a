// The canvas repaint of a page of 2,000 items into a 1586 x 986 client, as the designer
// paints it (an offscreen QGuiApplication, text laid out): with about 450 of the items in
// view (range 0 = 0) and with all of them in view (range 0 = 1), each with and without
// skipping the items outside the clip (range 1). The "painted" counter is the items drawn
// per repaint.
#include "framework/core/Dc.h"
#include "model/FillStyle.h"
#include "model/ItemPainting.h"
#include "model/Page.h"
#include "model/items/HeadingItem.h"
#include "model/items/ParagraphItem.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <memory>

namespace {

constexpr int kClientW = 1586, kClientH = 986;
constexpr int kColumns = 50, kItems = 2000;

// A page of kItems items in kColumns columns, each cell cellW x cellH: boxes with a fill
// and a border, paragraphs and headings in turn.
std::unique_ptr<CPage> MakePage(int cellW, int cellH)
{
    auto page = std::make_unique<CPage>();
    page->m_nWidth = kColumns * cellW;
    page->m_nHeight = (kItems / kColumns) * cellH;
    for (int i = 0; i < kItems; ++i) {
        CItem* item = nullptr;
        switch (i % 3) {
        case 0: {
            auto* box = new CGroupItem;
            box->m_pFill = std::make_unique<CFillStyle>();
            box->m_pFill->m_crColor = RGB(40 + i % 200, 90, 160);
            box->m_borders[BORDER_ALL].m_nStyle = kBorderSolid;
            box->m_borders[BORDER_ALL].m_nWidth = 1;
            item = box;
            break;
        }
        case 1: {
            auto* p = new CParagraphItem;
            p->m_strText = CWString(u"Text of a cell");
            item = p;
            break;
        }
        default: {
            auto* h = new CHeadingItem;
            h->m_strText = CWString(u"Heading");
            item = h;
            break;
        }
        }
        item->m_bPositioned = 1;
        item->m_nX = (i % kColumns) * cellW;
        item->m_nY = (i / kColumns) * cellH;
        item->m_nWidth = cellW - 2;
        item->m_nHeight = cellH - 2;
        item->m_nWidthMode = item->m_nHeightMode = 0;
        page->AddChild(item);
    }
    page->RecalcLayout();
    // Layout may size the text items by their text; the grid keeps its cells.
    for (int i = 0; i < kItems; ++i) {
        CItem* item = page->GetChild(i);
        item->m_nX = (i % kColumns) * cellW;
        item->m_nY = (i / kColumns) * cellH;
        item->m_nWidth = cellW - 2;
        item->m_nHeight = cellH - 2;
    }
    return page;
}

// range(0): 0 for a page larger than the client, 1 for one within it; range(1): 1 to skip
// what is outside the clip, 0 to paint everything.
void BM_CanvasRepaint(benchmark::State& state)
{
    const bool allInView = state.range(0) != 0;
    const int cellW = kClientW / kColumns + (allInView ? 0 : 60);
    const int cellH = allInView ? 19 : 40;
    static std::unique_ptr<CPage> pages[2];
    std::unique_ptr<CPage>& page = pages[allInView ? 1 : 0];
    if (!page)
        page = MakePage(cellW, cellH);
    canvas_culling::SetEnabled(state.range(1) != 0);
    QImage image(kClientW, kClientH, QImage::Format_RGB32);
    std::uint64_t painted = 0;
    for (auto _ : state) {
        const std::uint64_t before = canvas_culling::PaintedItems();
        image.fill(Qt::white);
        CDC dc(&image);
        page->DrawCanvas(&dc, kClientW);
        painted = canvas_culling::PaintedItems() - before;
        benchmark::DoNotOptimize(image.constBits());
    }
    canvas_culling::SetEnabled(true);
    state.counters["painted"] = double(painted);
}

} // namespace

BENCHMARK(BM_CanvasRepaint)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);
