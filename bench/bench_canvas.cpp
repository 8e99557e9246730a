// The canvas as the designer paints it (an offscreen GUI application, text laid out), into
// a 1586 x 986 client:
//  - BM_CanvasRepaint: a full repaint of a page; range(0) is the page: of boxes,
//    paragraphs and headings in 50 columns, 0 = 2,000 items of which about 450 are in view,
//    1 = 2,000 items all in view, 2 = 10,000 items with each repaint at the next of 12 views
//    spread over the page; of every kind in a real page's proportions (kMixedKinds) in 40
//    columns, 3 = 2,000 items of which 1,640 are in view, 4 = 10,000 items in 12 views as
//    2, 5 = page 3 over a background of a 2 x 2 picture repeated (page 3's is a colour: its
//    peer), 6 = page 1 with longer headings in the size their layout gives them (wider and
//    taller than their cells, as a saved page of headings in small cells reopens), each over
//    many others. range(1) is how: 0 = every item drawn, 1 = items outside the
//    clip skipped, 2 = skipped and the rest copied from their kept looks, 3 = the same
//    right after an edit of one box in view (its colour, through an edit scope over the
//    page as the selection's commands take it; the edit itself is not timed), 4 = the same right after a change that names no items (every
//    kept look stale, as after a change of the site's text styles), 5 = skipped only, right
//    after the same edit as 3 (its peer: the edit leaves the caches cold for both).
//  - BM_CanvasDragStep: one mouse move of a drag over the page of 2,000 items in view, in
//    the page view, with the view's repaint.
//  - BM_ViewEditAndRepaint: an edit of one box in view (its colour, through an edit scope
//    over the page as the selection's commands take it) and the page view's repaint that
//    follows it, as the user waits for both: the edit's hint reaches the view, which
//    repaints when the window next paints (events processed). range(0) is the page's items
//    of every kind (kMixedKinds, 40 columns); range(1) 0 = the edit and its repaint, 1 =
//    the view repainted unchanged (its peer: what is left of the wait without the edit).
//  - BM_ViewDenseRepaint: a full repaint of the page view (the window's paint) of a dense
//    page: 2,000 items of ten kinds overlapping on 900 x 779, the headings grown over
//    others. range(0): 0 = every item drawn, 1 = skipped outside the clip, 2 = kept looks.
//  - As the designer has it: a project made as File/New makes one (its home page 900 x 700
//    with a header and a footer), items put on its home page, saved and opened again, shown
//    by a page view of the 1586 x 986 client; each row times its sides in turn in one process
//    (RunSides: "<side>_first_ms" the first step, "<side>_ms" the median of the later ones,
//    "<side>_cpu_ms" its CPU time, "x_<side>" its median over the first side's).
//    BM_FitToPage: Fit to Page on one item of a drawn kind (range(0): the row of kFitKinds)
//    from the command to the window painted after it, then Edit/Undo, beside the same on a
//    plain box. BM_ViewOpenedEditAndRepaint: the edit and repaint of BM_ViewEditAndRepaint on
//    the opened project holding range(0) items of every kind, beside the same on the bench's
//    in-memory page, each also repainted unchanged. BM_ViewOpenedDenseRepaint: the dense page
//    (below) opened so, beside the in-memory one and beside itself repainted from its
//    items' looks alone (the page's look off: "opened_items_only"). BM_ViewOpenedDragStep: the drag step on the
//    opened project of 10,000 items of every kind beside 2,000. BM_ViewOpenedFirstEdits: the
//    first, second and tenth edit after opening the project of range(0) items, in each round.
//    BM_ViewOpenedEditCost: the edit on the opened project of range(0) items in small cells,
//    its record made from the one before beside written whole, the scope and the paint after
//    it apart, beside the paint unchanged.
// Counters: "painted" = items painted per repaint, "reused" = of those, copied from a kept
// look; "slowest_ms" = the slowest single repaint; "edit_ms" = the edit itself (mode 3: the
// scope's undo snapshot, marking and what it makes stale), untimed in the repaint;
// "edit_and_repaint_ms" = the edit and the repaint after it together, as a user waits for them;
// "paints" = the view's paints per edit (one: the edit's own, coalesced with the view's);
// "cpu_ms" = the process's CPU time per round (the machine is shared: wall times follow its
// load, CPU times much less).
#include "Alternate.h"
#include "BenchApplication.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "document/SnapshotWriting.h"
#include "editor/KJView.h"
#include "editor/ViewFrame.h"
#include "framework/core/Dc.h"
#include "framework/core/KeptState.h"
#include "model/CanvasLooks.h"
#include "model/FillStyle.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemPainting.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/GroupItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ParagraphItem.h"
#include "resources/CommandIds.h"
#include "tests/support/ProjectWindowDocument.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kClientW = 1586, kClientH = 986;

// The kinds of a page as a real one holds them, in their proportions: of every 24 items,
// 4 texts, 3 paragraphs, 3 links, 2 headings, 2 boxes, 2 images, a shape, an artistic text,
// a submit button, an input field, a check box, a radio choice, a text area and a list.
constexpr int kMixedKinds[] = {
    ITEM_TEXT,         ITEM_PARAGRAPH,     ITEM_LINK,          ITEM_GROUP,     ITEM_HEADING, ITEM_TEXT,
    ITEM_IMAGE,        ITEM_SUBMIT_BUTTON, ITEM_LINK,          ITEM_PARAGRAPH, ITEM_SHAPE,   ITEM_INPUT_FIELD,
    ITEM_TEXT,         ITEM_CHECK_BOX,     ITEM_ARTISTIC_TEXT, ITEM_LINK,      ITEM_GROUP,   ITEM_PARAGRAPH,
    ITEM_RADIO_CHOICE, ITEM_HEADING,       ITEM_TEXT_AREA,     ITEM_TEXT,      ITEM_IMAGE,   ITEM_LIST};

// The ten kinds of the dense page, the headings of a longer text grown over the others.
constexpr int kDenseKinds[] = {ITEM_TEXT,  ITEM_PARAGRAPH,     ITEM_LINK,  ITEM_GROUP,       -ITEM_HEADING,
                               ITEM_IMAGE, ITEM_SUBMIT_BUTTON, ITEM_SHAPE, ITEM_INPUT_FIELD, ITEM_CHECK_BOX};

struct Layout {
    int items, cellW, cellH, columns;
    bool mixed;         // every kind, as above; else boxes, paragraphs and headings in turn
    bool tiled;         // the page's background a 2 x 2 picture repeated both ways
    bool grown = false; // headings keep the box their layout gives them (as a reopened page)
    bool dense = false; // the ten kinds above on a page of 900 x 779, cells overlapping
    bool every = false; // every kind the designer makes in turn (EveryKind)
};
constexpr int kColumns = 50, kMixedColumns = 40;
constexpr Layout kLayouts[] = {
    {2000, kClientW / kColumns + 60, 40, kColumns, false, false}, // larger than the client
    {2000, kClientW / kColumns, 19, kColumns, false, false},      // all in view
    {10000, kClientW / kColumns + 60, 40, kColumns, false, false},
    {2000, kClientW / kMixedColumns, 24, kMixedColumns, true, false}, // every kind, the view full of them
    {10000, kClientW / kMixedColumns + 40, 40, kMixedColumns, true, false},
    {2000, kClientW / kMixedColumns, 24, kMixedColumns, true, true}, // 3 over a tiled background
    {2000, kClientW / kColumns, 19, kColumns, false, false, true},   // 1 with the headings grown
};
// The pages of the view's benchmarks: every kind at the sizes an edit is timed at, and the
// dense page.
constexpr int kEditSizes[] = {2000, 10000, 36000, 40000};
constexpr Layout kDenseLayout = {2000, 22, 15, 40, false, false, true, true};
Layout EditLayout(int items) { return {items, kClientW / kMixedColumns + 40, 40, kMixedColumns, true, false}; }
// The pages whose repaints go through 12 views spread over them.
bool Scrolled(const Layout& layout) { return layout.items > 2000; }

// The 2 x 2 picture a tiled background repeats.
CPicture& TilePicture()
{
    static CPicture* picture = [] {
        auto* p = new CPicture;
        p->m_picture.Create(2, 2);
        p->m_picture.BeginPixels();
        for (int i = 0; i < 4; ++i)
            p->m_picture.SetPixel(i % 2, i / 2, i % 3 == 0 ? 0xF0F0F0u : 0xE4E8F0u);
        p->m_picture.EndPixels();
        return p;
    }();
    return *picture;
}

CItem* MakeItem(int kind, int i)
{
    if (kind == ITEM_GROUP) {
        auto* box = new CGroupItem;
        box->m_pFill = std::make_unique<CFillStyle>();
        box->m_pFill->m_crColor = RGB(40 + i % 200, 90, 160);
        box->m_borders[BORDER_ALL].m_nStyle = kBorderSolid;
        box->m_borders[BORDER_ALL].m_nWidth = 1;
        return box;
    }
    CItem* item = CreateItem(std::abs(kind));
    switch (kind) {
    case ITEM_PARAGRAPH: item->m_strText = CWString(u"Text of a cell"); break;
    case ITEM_HEADING: item->m_strText = CWString(u"Heading"); break;
    case -ITEM_HEADING: // a heading of a longer text
        item->m_strText = CWString(u"A heading placed in a small cell");
        break;
    case ITEM_LINK: item->m_strText = CWString(u"A link"); break;
    case ITEM_SUBMIT_BUTTON: item->m_strText = CWString(u"Send"); break;
    case ITEM_CHECK_BOX: item->m_strText = CWString(u"Yes"); break;
    case ITEM_ARTISTIC_TEXT: item->m_strText = CWString(u"Art"); break;
    case ITEM_LIST: item->m_strText = CWString(u"One\r\nTwo"); break;
    default: item->m_strText = CWString(u"Some text"); break;
    }
    return item;
}

// Every kind the designer's factory makes, as a page holds them, in the table's order.
const std::vector<int>& EveryKind()
{
    static const std::vector<int> kinds = [] {
        std::vector<int> all;
        for (const ItemTypeRow& row : ItemTypeRows())
            if (row.make && row.type != ITEM_PAGE && row.type != ITEM_HEADER_FOOTER)
                all.push_back(row.type);
        return all;
    }();
    return kinds;
}

// An item of a kind of EveryKind filled as users fill it: a form holds a field and its
// button, a menu and a category list their entries, a picture's clone shows the last picture
// made before it (source).
CItem* MakeEveryKindItem(int kind, int i, const CItem* source)
{
    CItem* item = MakeItem(kind, i);
    if (kind == ITEM_FORM) {
        auto* form = static_cast<CGroupItem*>(item);
        CItem* field = CreateItem(ITEM_INPUT_FIELD);
        CItem* send = CreateItem(ITEM_SUBMIT_BUTTON);
        send->m_strText = CWString(u"Send");
        int x = 0;
        for (CItem* child : {field, send}) {
            child->m_bPositioned = 1;
            child->m_nX = x;
            child->m_nY = 0;
            child->m_nWidth = 16;
            child->m_nHeight = 10;
            x += 18;
            form->AddChild(child);
        }
    }
    if (auto* clone = dynamic_cast<CImageCloneItem*>(item); clone && source)
        clone->m_nSourceId = source->m_nSerial;
    return item;
}

// A page of items in columns, each cell cellW x cellH.
std::unique_ptr<CPage> MakePage(const Layout& layout)
{
    auto page = std::make_unique<CPage>();
    page->m_nWidth = layout.columns * layout.cellW;
    page->m_nHeight = (layout.items / layout.columns) * layout.cellH;
    page->m_strBaseName = "page";
    page->m_strExtension = ".html";
    page->m_pFill = std::make_unique<CFillStyle>();
    page->m_pFill->m_crColor = RGB(240, 240, 240);
    if (layout.tiled) {
        page->m_pFill->m_nKind = CFillStyle::KindPicture;
        page->m_pFill->m_pPicture = &TilePicture();
        page->m_pFill->m_nPosition = 4;
        page->m_pFill->m_nRepeat = 3;
    }
    auto place = [&](CItem* item, int i) {
        item->m_nX = (i % layout.columns) * layout.cellW;
        item->m_nY = (i / layout.columns) * layout.cellH;
        item->m_nWidth = layout.cellW - 2;
        item->m_nHeight = layout.cellH - 2;
    };
    const CItem* picture = nullptr; // (the last a clone can show)
    for (int i = 0; i < layout.items; ++i) {
        if (layout.every) {
            const int kind = EveryKind()[std::size_t(i) % EveryKind().size()];
            CItem* item = MakeEveryKindItem(kind, i, picture);
            if (CImageCloneItem::IsCloneableType(kind))
                picture = item;
            item->m_bPositioned = 1;
            place(item, i);
            item->m_nWidthMode = item->m_nHeightMode = 0;
            page->AddChild(item);
            continue;
        }
        const int kind = layout.dense ? kDenseKinds[i % std::size(kDenseKinds)]
            : layout.mixed            ? kMixedKinds[i % std::size(kMixedKinds)]
                                      : (i % 3 == 0         ? ITEM_GROUP
                                             : i % 3 == 1   ? ITEM_PARAGRAPH
                                             : layout.grown ? -ITEM_HEADING
                                                            : ITEM_HEADING);
        CItem* item = MakeItem(kind, i);
        item->m_bPositioned = 1;
        place(item, i);
        item->m_nWidthMode = item->m_nHeightMode = 0;
        page->AddChild(item);
    }
    if (layout.dense) {
        page->m_nWidth = 900;
        page->m_nHeight = 779;
    }
    page->RecalcLayout();
    // Layout may size the text items by their text; the grid keeps its cells.
    for (int i = 0; i < layout.items; ++i)
        if (!layout.grown || page->GetChild(i)->m_nType != ITEM_HEADING)
            place(page->GetChild(i), i);
    return page;
}

// The project the pages are in (never destroyed: the application's statics go first).
CKJDoc& Project()
{
    static CKJDoc* doc = new CKJDoc;
    return *doc;
}

CPage& PageOf(int layout)
{
    static CPage* pages[std::size(kLayouts)] = {};
    if (!pages[layout]) {
        Project().m_pages.push_back(MakePage(kLayouts[layout]));
        pages[layout] = Project().m_pages.back().get();
    }
    return *pages[layout];
}

// A box near the middle of the view whose page origin is at -at: its colour changed as one
// edit, as the designer's colour command does.
void EditBoxInView(CPage& page, const Layout& layout, QPoint at, int n)
{
    const int column = std::min(layout.columns - 1, (-at.x() + kClientW / 2) / layout.cellW);
    const int row = (-at.y() + kClientH / 2) / layout.cellH;
    int i = std::min(layout.items - 1, row * layout.columns + column);
    while (i > 0 && page.GetChild(i)->m_nType != ITEM_GROUP)
        --i; // a box
    CItem* box = page.GetChild(i);
    // As the selection commands take it: the page's snapshot, the item marked.
    CEditScope scope(Project(), &page, &page, nullptr, "Colour");
    scope.Touch(box);
    box->m_pFill->m_crColor = n % 2 ? RGB(200, 40, 40) : RGB(40, 200, 40);
}

void SetMode(int mode)
{
    kept_state::Set(KeptState::ClipCulling, mode >= 1);
    kept_state::Set(KeptState::ItemLooks, mode >= 2 && mode <= 4);
}

void BM_CanvasRepaint(benchmark::State& state)
{
    const int layout = int(state.range(0));
    const int mode = int(state.range(1));
    CPage& page = PageOf(layout);
    SetMode(mode);
    // The views of the large page: 3 x 4 spread over it.
    constexpr int kViews = 12;
    auto viewOrigin = [&](int n) {
        if (!Scrolled(kLayouts[layout]))
            return QPoint(0, 0);
        const int x = (n % 3) * (page.m_nWidth - kClientW) / 2;
        const int y = (n / 3) * (page.m_nHeight - kClientH) / 3;
        return QPoint(-x, -y);
    };
    QImage image(kClientW, kClientH, QImage::Format_RGB32);
    std::uint64_t painted = 0, reused = 0;
    double slowest = 0;
    int n = 0;
    std::chrono::steady_clock::duration editing{}, repainting{};
    int edits = 0;
    for (auto _ : state) {
        const QPoint at = viewOrigin(n % kViews);
        if (mode == 3 || mode == 5) {
            state.PauseTiming();
            const auto editStart = std::chrono::steady_clock::now();
            EditBoxInView(page, kLayouts[layout], at, n);
            editing += std::chrono::steady_clock::now() - editStart;
            ++edits;
            state.ResumeTiming();
        }
        if (mode == 4)
            canvas_looks::Invalidate();
        const std::uint64_t paintedBefore = canvas_culling::PaintedItems();
        const std::uint64_t reusedBefore = canvas_looks::Counters().reused;
        const auto start = std::chrono::steady_clock::now();
        image.fill(Qt::white);
        {
            CDC dc(&image);
            ++n;
            dc.SetViewportOrg(at.x(), at.y());
            page.DrawCanvas(&dc, kClientW);
        }
        const auto took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(took).count());
        repainting += took;
        painted = canvas_culling::PaintedItems() - paintedBefore;
        reused = canvas_looks::Counters().reused - reusedBefore;
        benchmark::DoNotOptimize(image.constBits());
    }
    SetMode(2);
    state.counters["painted"] = double(painted);
    state.counters["reused"] = double(reused);
    state.counters["slowest_ms"] = slowest;
    if (edits > 0) {
        state.counters["edit_ms"] = std::chrono::duration<double, std::milli>(editing).count() / edits;
        state.counters["edit_and_repaint_ms"] =
            std::chrono::duration<double, std::milli>(editing + repainting).count() / edits;
    }
}

// The project window around the view, as far as the view asks for it.
class BenchFrame : public CViewFrame {
public:
    void SetRulerOffset(int) override {}
    BOOL SetRulerText(const CString&) override { return TRUE; }
    void RepaintRulerStrip(int, int, int, int) override {}
    QTreeWidget* GetSiteTree() const override { return tree.get(); }
    int GetTreeWidth() const override { return 140; }
    std::unique_ptr<QTreeWidget> tree = std::make_unique<QTreeWidget>();
};

// range(0): the mode as above (1 or 2).
void BM_CanvasDragStep(benchmark::State& state)
{
    SetMode(int(state.range(0)));
    CKJDoc doc;
    CViewSettings viewSettings = doc.ViewSettings();
    viewSettings.m_bGridOn = 0;
    viewSettings.m_bShowGuides = 0;
    doc.SetViewSettings(viewSettings);
    doc.m_pages.push_back(MakePage(kLayouts[1]));
    CPage* page = doc.m_pages.back().get();
    testsupport::ProjectWindowDocument document(doc); // the edits' hints reach the view
    BenchFrame frame;
    CKJView view;
    view.SetDocument(&document);
    view.SetFrame(&frame);
    view.resize(kClientW + 20, kClientH + 20);
    view.show();
    view.OnInitialUpdate();
    QCoreApplication::processEvents();
    view.SetCurrentPage(page);
    auto send = [&](QEvent::Type type, CPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const CPoint c = view.PageToClient(p);
        QMouseEvent e(type, QPointF(c.x, c.y), QPointF(c.x, c.y), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    // A box in the middle of the page, pressed and dragged in small steps to and fro.
    const CItem* item = page->GetChild(kColumns * 20 + 24);
    const CPoint grip(item->m_nX + 5, item->m_nY + 5);
    send(QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int d = 3 + (step++ % 40);
        send(QEvent::MouseMove, CPoint(grip.x + d, grip.y + d / 2), Qt::NoButton, Qt::LeftButton);
        view.repaint();
    }
    view.ClearInteraction();
    SetMode(2);
}

// A page view of its own project showing one page, as the designer's window has it.
struct ViewOfPage {
    explicit ViewOfPage(std::unique_ptr<CPage> made)
        : ViewOfPage([&made](CKJDoc& doc) {
              doc.m_pages.push_back(std::move(made));
              return doc.m_pages.back().get();
          })
    {
    }
    // fill: makes the project and gives the page shown.
    explicit ViewOfPage(const std::function<CPage*(CKJDoc&)>& fill)
    {
        page = fill(doc);
        CViewSettings settings = doc.ViewSettings();
        settings.m_bGridOn = 0;
        settings.m_bShowGuides = 0;
        doc.SetViewSettings(settings);
        view.SetDocument(&document);
        view.SetFrame(&frame);
        view.resize(kClientW + 20, kClientH + 20);
        view.show();
        view.OnInitialUpdate();
        QCoreApplication::processEvents();
        view.SetCurrentPage(page);
        view.installEventFilter(&paints);
        QCoreApplication::processEvents();
    }
    // Counts the view's paints.
    struct PaintCounter : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Paint;
            return false;
        }
        int count = 0;
    };
    CKJDoc doc;
    CPage* page = nullptr;
    testsupport::ProjectWindowDocument document{doc};
    BenchFrame frame;
    CKJView view;
    PaintCounter paints;
};

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// range(0): items; range(1): 0 = edit and repaint, 1 = repaint alone (the peer).
void BM_ViewEditAndRepaint(benchmark::State& state)
{
    SetMode(2);
    const int items = int(state.range(0));
    const bool edit = state.range(1) == 0;
    const Layout layout = EditLayout(items);
    ViewOfPage v(MakePage(layout));
    CKJView& view = v.view;
    // The box nearest the middle of the view.
    const CPoint middle = view.ClientToPage(CPoint(kClientW / 2, kClientH / 2));
    const int column = std::clamp(middle.x / layout.cellW, 0, layout.columns - 1);
    const int row = std::max(0, middle.y / layout.cellH);
    int i = std::min(items - 1, row * layout.columns + column);
    while (i > 0 && v.page->GetChild(i)->m_nType != ITEM_GROUP)
        --i;
    CItem* box = v.page->GetChild(i);
    for (int warm = 0; warm < 3; ++warm)
        view.repaint(); // every look taken
    int n = 0;
    // (counted apart from the rounds: every edit, the first timed one too, changes the colour)
    int flips = 0;
    auto change = [&] {
        CEditScope scope(v.doc, v.page, v.page, nullptr, "Colour");
        scope.Touch(box);
        box->m_pFill->m_crColor = ++flips % 2 ? RGB(200, 40, 40) : RGB(40, 200, 40);
    };
    if (edit)
        for (int warm = 0; warm < 3; ++warm) { // the records' memory had once, as in a session
            change();
            QCoreApplication::processEvents();
        }
    n = 0;
    const int paintsBefore = v.paints.count;
    std::chrono::steady_clock::duration editing{};
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ++n;
        if (edit)
            change();
        else
            view.update();
        editing += std::chrono::steady_clock::now() - start;
        QCoreApplication::processEvents(); // the window's paint
    }
    state.counters["paints"] = double(v.paints.count - paintsBefore) / std::max(1, n);
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / std::max(1, n);
    state.counters["edit_ms"] = std::chrono::duration<double, std::milli>(editing).count() / std::max(1, n);
    state.counters["undo_mb"] = double(v.doc.UndoRecordsForTests().GetTotalSize()) / 1e6;
}

// range(0): the mode (0 every item drawn, 1 skipped outside the clip, 2 kept looks).
void BM_ViewDenseRepaint(benchmark::State& state)
{
    SetMode(int(state.range(0)));
    ViewOfPage v(MakePage(kDenseLayout));
    for (int warm = 0; warm < 3; ++warm)
        v.view.repaint();
    const std::uint64_t paintedBefore = canvas_culling::PaintedItems();
    const std::uint64_t reusedBefore = canvas_looks::Counters().reused;
    int n = 0;
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        v.view.repaint();
        ++n;
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / std::max(1, n);
    state.counters["painted"] = double(canvas_culling::PaintedItems() - paintedBefore) / std::max(1, n);
    state.counters["reused"] = double(canvas_looks::Counters().reused - reusedBefore) / std::max(1, n);
    SetMode(2);
}

// ---------------------------------------------------------------- as the designer has it

// The project as the designer has it: made as File/New makes one (its home page 900 pixels
// wide, a header and a footer), add putting items on the home page, then saved and opened
// again as the designer opens a project. Gives the home page of the opened project.
CPage* OpenedAsDesigner(CKJDoc& into, const std::function<void(CKJDoc&, CPage&)>& add)
{
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.filePath(QStringLiteral("site.kjproj")));
    {
        CKJDoc built;
        built.OnNewDocument();
        add(built, *built.m_pages.front());
        if (!built.OnSaveDocument(path))
            return nullptr;
    }
    if (!into.OnOpenDocument(path) || into.m_pages.empty())
        return nullptr;
    return into.m_pages.front().get();
}

// The items of a page of the layout made in memory (MakePage), in their order and places,
// put on the home page (or into a box) after its own, it as tall as they need.
void AddLayoutItems(CGroupItem& home, const Layout& layout)
{
    std::unique_ptr<CPage> made = MakePage(layout);
    home.m_nHeight = std::max(home.m_nHeight, made->m_nHeight);
    std::vector<CItem*> items;
    while (made->GetChildCount() > 0)
        items.push_back(made->DetachChild(made->GetChild(made->GetChildCount() - 1)));
    for (auto at = items.rbegin(); at != items.rend(); ++at)
        home.AddChild(*at);
}

// One side of a row: a step of the user's work, timed from the command to the window
// painted after it, what makes the next step possible (untimed; may be empty), and what
// leads up to the step (untimed, just before it; may be empty).
struct Side {
    std::string name;
    std::function<void()> step;
    std::function<void()> after;
    std::function<void()> before = nullptr;
};

// The sides in turn, round after round, which goes first rotating, in one process: every
// side's first step (nothing of it done before in the process but what building its view
// did) and the median of the later steps, wall and CPU:
// "<name>_first_ms", "<name>_ms", "<name>_cpu_ms"; and "x_<name>" of each later side: its
// median over the first side's (above 1, the first side is faster). The row's own time is
// the first side's median.
void RunSides(benchmark::State& state, const std::vector<Side>& sides, int rounds)
{
    const std::size_t n = sides.size();
    std::vector<std::vector<double>> wall(n), cpu(n);
    std::vector<double> firstWall(n), firstCpu(n);
    auto run = [&](std::size_t i, bool first) {
        if (sides[i].before)
            sides[i].before();
        const double w = benchpair::WallSeconds(), c = benchpair::ThreadSeconds();
        sides[i].step();
        const double tw = benchpair::WallSeconds() - w, tc = benchpair::ThreadSeconds() - c;
        if (first) {
            firstWall[i] = tw;
            firstCpu[i] = tc;
        } else {
            wall[i].push_back(tw);
            cpu[i].push_back(tc);
        }
        if (sides[i].after)
            sides[i].after();
    };
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i)
            run(i, true);
        for (int round = 0; round < rounds; ++round)
            for (std::size_t k = 0; k < n; ++k)
                run((std::size_t(round) + k) % n, false);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = sides[i].name;
        state.counters[name + "_first_ms"] = firstWall[i] * 1e3;
        state.counters[name + "_first_cpu_ms"] = firstCpu[i] * 1e3;
        state.counters[name + "_ms"] = benchpair::Median(wall[i]) * 1e3;
        state.counters[name + "_cpu_ms"] = benchpair::Median(cpu[i]) * 1e3;
        if (i > 0 && benchpair::Median(wall[0]) > 0)
            state.counters["x_" + name] = benchpair::Median(wall[i]) / benchpair::Median(wall[0]);
    }
    state.SetIterationTime(benchpair::Median(wall[0]));
}

constexpr int kSideRounds = 15;

// The drawn kinds Fit to Page is timed on, each beside the plain box.
constexpr int kFitKinds[] = {ITEM_SHAPE, ITEM_SYMBOL, ITEM_ARTISTIC_TEXT, ITEM_IMAGE_BUTTON, ITEM_PAYPAL};

// A view of the designer's project holding one item of the kind at (40, 40) on its home
// page, selected; Fit to Page on it from the command to the painted window, then Edit/Undo.
struct FitOnPage {
    explicit FitOnPage(int kind)
        : v([kind](CKJDoc& doc) {
              return OpenedAsDesigner(doc, [kind](CKJDoc&, CPage& home) {
                  CItem* item = kind == ITEM_GROUP ? MakeItem(ITEM_GROUP, 0) : CreateItem(kind);
                  if (kind == ITEM_ARTISTIC_TEXT)
                      item->m_strText = CWString(u"Art");
                  item->m_bPositioned = 1;
                  item->m_nX = item->m_nY = 40;
                  if (kind == ITEM_GROUP) {
                      item->m_nWidth = 120;
                      item->m_nHeight = 60;
                  }
                  home.AddChild(item);
              });
          })
    {
        index = v.page->GetChildCount() - 1;
        for (int warm = 0; warm < 2; ++warm)
            v.view.repaint(); // as shown before the command
    }
    void Fit()
    {
        for (int i = 0; i < v.page->GetChildCount(); ++i)
            v.page->GetChild(i)->m_bSelected = i == index ? 1 : 0;
        ExecuteCommand(&v.view, ID_ARRANGE_FIT_TO_PAGE);
        QCoreApplication::processEvents(); // the window's paint
    }
    void Back()
    {
        ExecuteCommand(&v.view, ID_EDIT_UNDO);
        QCoreApplication::processEvents();
    }
    ViewOfPage v;
    int index = 0;
};

// range(0): the kind's row of kFitKinds; its peer the plain box (a coloured group with a
// border) in the same run.
void BM_FitToPage(benchmark::State& state)
{
    SetMode(2);
    FitOnPage drawn(kFitKinds[state.range(0)]), box(ITEM_GROUP);
    state.SetLabel(GetItemTypeName(kFitKinds[state.range(0)]));
    RunSides(state,
             {{"fit", [&] { drawn.Fit(); }, [&] { drawn.Back(); }}, {"box", [&] { box.Fit(); }, [&] { box.Back(); }}},
             kSideRounds);
}

// A box near the middle of the view, its colour changed in one edit as the colour command
// does; then the window's paint.
struct EditInView {
    explicit EditInView(ViewOfPage& v) : v(v)
    {
        const CPoint middle = v.view.ClientToPage(CPoint(kClientW / 2, kClientH / 2));
        int best = -1;
        long long nearest = 0;
        for (int i = 0; i < v.page->GetChildCount(); ++i) {
            const CItem* item = v.page->GetChild(i);
            if (item->m_nType != ITEM_GROUP)
                continue;
            const long long dx = item->m_nX - middle.x, dy = item->m_nY - middle.y;
            if (best < 0 || dx * dx + dy * dy < nearest) {
                best = i;
                nearest = dx * dx + dy * dy;
            }
        }
        index = best;
        for (int warm = 0; warm < 3; ++warm)
            v.view.repaint(); // every look taken
    }
    void Edit()
    {
        EditOnly();
        QCoreApplication::processEvents(); // the window's paint
    }
    // The edit alone, its paint still to come.
    void EditOnly()
    {
        CItem* box = v.page->GetChild(index);
        CEditScope scope(v.doc, v.page, v.page, nullptr, "Colour");
        scope.Touch(box);
        box->m_pFill->m_crColor = ++flips % 2 ? RGB(200, 40, 40) : RGB(40, 200, 40);
    }
    void Repaint()
    {
        v.view.update();
        QCoreApplication::processEvents();
    }
    ViewOfPage& v;
    int index = 0;
    int flips = 0;
};

// range(0): items of every kind (kMixedKinds, 40 columns as the in-memory page). An edit
// and its repaint on the designer's project holding them (saved and opened again: its home
// page 900 pixels wide) beside the same on the bench's in-memory page; each also repainted
// unchanged. The first steps are the first edit after opening and its repaint.
void BM_ViewOpenedEditAndRepaint(benchmark::State& state)
{
    SetMode(2);
    const Layout layout = EditLayout(int(state.range(0)));
    ViewOfPage opened([&](CKJDoc& doc) {
        return OpenedAsDesigner(doc, [&](CKJDoc&, CPage& home) { AddLayoutItems(home, layout); });
    });
    ViewOfPage memory(MakePage(layout));
    EditInView o(opened), m(memory);
    // (items painted a view: with the page's look off, which would stand in for them all)
    kept_state::Set(KeptState::PageLooks, false);
    const std::uint64_t paintedBefore = canvas_culling::PaintedItems();
    o.Repaint();
    state.counters["opened_painted"] = double(canvas_culling::PaintedItems() - paintedBefore);
    kept_state::Set(KeptState::PageLooks, true);
    RunSides(state,
             {{"opened", [&] { o.Edit(); }, nullptr},
              {"memory", [&] { m.Edit(); }, nullptr},
              {"opened_repaint", [&] { o.Repaint(); }, nullptr},
              {"memory_repaint", [&] { m.Repaint(); }, nullptr}},
             kSideRounds);
}

// The dense page (2,000 items of ten kinds overlapping) on the designer's project, saved and
// opened again, repainted whole with kept looks, beside the bench's in-memory dense page.
void BM_ViewOpenedDenseRepaint(benchmark::State& state)
{
    SetMode(2);
    ViewOfPage opened([&](CKJDoc& doc) {
        return OpenedAsDesigner(doc, [&](CKJDoc&, CPage& home) { AddLayoutItems(home, kDenseLayout); });
    });
    ViewOfPage memory(MakePage(kDenseLayout));
    for (int warm = 0; warm < 3; ++warm) {
        opened.view.repaint();
        memory.view.repaint();
    }
    state.counters["opened_items"] = double(opened.page->GetChildCount());
    // Items painted, their looks and the page's look reused per repaint, of each side; the
    // opened page also repainted from its items' looks alone (the page's look off).
    constexpr int kSides = 3;
    std::uint64_t painted[kSides] = {}, reused[kSides] = {}, pages[kSides] = {}, steps[kSides] = {};
    auto repaint = [&](ViewOfPage& v, int side, bool pageLook) {
        return [&v, side, pageLook, &painted, &reused, &pages, &steps] {
            kept_state::Set(KeptState::PageLooks, pageLook);
            const canvas_looks::Statistics before = canvas_looks::Counters();
            const std::uint64_t p = canvas_culling::PaintedItems();
            v.view.repaint();
            const canvas_looks::Statistics after = canvas_looks::Counters();
            painted[side] += canvas_culling::PaintedItems() - p;
            reused[side] += after.reused - before.reused;
            pages[side] += after.pagesReused - before.pagesReused;
            ++steps[side];
            kept_state::Set(KeptState::PageLooks, true);
        };
    };
    RunSides(state,
             {{"opened", repaint(opened, 0, true), nullptr},
              {"memory", repaint(memory, 1, true), nullptr},
              {"opened_items_only", repaint(opened, 2, false), nullptr}},
             kSideRounds);
    for (int side = 0; side < kSides; ++side) {
        const std::string name = side == 0 ? "opened" : side == 1 ? "memory" : "opened_items_only";
        const double n = double(std::max<std::uint64_t>(1, steps[side]));
        state.counters[name + "_painted"] = double(painted[side]) / n;
        state.counters[name + "_reused"] = double(reused[side]) / n;
        state.counters[name + "_pages_reused"] = double(pages[side]) / n;
    }
}

// A drag over the designer's project (saved and opened again) holding range(0) items of every
// kind: a box near the middle of the view pressed, then one mouse move and the window's
// paint per step, to and fro.
struct DragInView {
    explicit DragInView(ViewOfPage& v) : v(v), edit(v)
    {
        const CItem* item = v.page->GetChild(edit.index);
        grip = CPoint(item->m_nX + 5, item->m_nY + 5);
        Send(QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    }
    ~DragInView() { v.view.ClearInteraction(); }
    void Step()
    {
        const int d = 3 + (step++ % 40);
        Send(QEvent::MouseMove, CPoint(grip.x + d, grip.y + d / 2), Qt::NoButton, Qt::LeftButton);
        v.view.repaint();
    }
    void Send(QEvent::Type type, CPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const CPoint c = v.view.PageToClient(p);
        QMouseEvent e(type, QPointF(c.x, c.y), QPointF(c.x, c.y), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&v.view, &e);
    }
    ViewOfPage& v;
    EditInView edit; // (finds the box)
    CPoint grip;
    int step = 0;
};

// The project of the layout's items saved once, as the designer saves it; each round opens it
// anew, as a user does.
class SavedProject {
public:
    explicit SavedProject(const Layout& layout)
    {
        path = CString::FromQString(dir.filePath(QStringLiteral("site.kjproj")));
        CKJDoc built;
        built.OnNewDocument();
        AddLayoutItems(*built.m_pages.front(), layout);
        saved = built.OnSaveDocument(path);
    }
    // Opens it into doc; gives its home page.
    CPage* Open(CKJDoc& doc) const
    {
        if (!saved || !doc.OnOpenDocument(path) || doc.m_pages.empty())
            return nullptr;
        return doc.m_pages.front().get();
    }

private:
    QTemporaryDir dir;
    CString path;
    bool saved = false;
};

// range(0): items of every kind on the designer's project. Each round opens the saved
// project (the document and view of the round before closed) and makes ten edits, each the
// colour of the box nearest the middle of the view and the window's paint after it, as a
// user waits for them: the first, the second and the tenth edit after the open timed in the
// same round, the tenth the peer of the others ("x_first" = first over tenth: at most 2 is
// the goal), medians over the rounds; "<n>_edit_ms" the edit alone, "<n>_faults" its minor
// page faults and the paint's; "open_ms" the open and the view's first paint.
// "first_round_*" is the process's first open, nothing of it done before.
void BM_ViewOpenedFirstEdits(benchmark::State& state)
{
    SetMode(2);
    const SavedProject saved(EditLayout(int(state.range(0))));
    constexpr int kRounds = 5, kEdits = 10;
    constexpr int kTimed[] = {1, 2, 10};
    const char* const names[] = {"first", "second", "tenth"};
    std::vector<double> wall[3], cpu[3], scope[3], opens;
    double firstRound[3] = {}, firstRoundEdit[3] = {};
    long faults[3] = {}, firstRoundFaults[3] = {};
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const double openStart = benchpair::WallSeconds();
            ViewOfPage v([&](CKJDoc& doc) { return saved.Open(doc); });
            opens.push_back(benchpair::WallSeconds() - openStart);
            EditInView e(v);
            for (int n = 1; n <= kEdits; ++n) {
                const double w = benchpair::WallSeconds(), c = benchpair::ThreadSeconds();
                const long f0 = MinorFaults();
                e.EditOnly();
                const double s = benchpair::WallSeconds() - w;
                QCoreApplication::processEvents(); // the window's paint
                const double tw = benchpair::WallSeconds() - w, tc = benchpair::ThreadSeconds() - c;
                const long tf = MinorFaults() - f0;
                const auto at = std::find(std::begin(kTimed), std::end(kTimed), n);
                if (at == std::end(kTimed))
                    continue;
                const std::size_t k = std::size_t(at - std::begin(kTimed));
                if (round == 0) {
                    firstRound[k] = tw;
                    firstRoundEdit[k] = s;
                    firstRoundFaults[k] = tf;
                }
                wall[k].push_back(tw);
                cpu[k].push_back(tc);
                scope[k].push_back(s);
                faults[k] += tf;
            }
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string name = names[k];
        state.counters[name + "_ms"] = benchpair::Median(wall[k]) * 1e3;
        state.counters[name + "_cpu_ms"] = benchpair::Median(cpu[k]) * 1e3;
        state.counters[name + "_edit_ms"] = benchpair::Median(scope[k]) * 1e3;
        state.counters[name + "_faults"] = double(faults[k]) / double(std::max<std::size_t>(1, wall[k].size()));
        state.counters["first_round_" + name + "_ms"] = firstRound[k] * 1e3;
        state.counters["first_round_" + name + "_edit_ms"] = firstRoundEdit[k] * 1e3;
        state.counters["first_round_" + name + "_faults"] = double(firstRoundFaults[k]);
    }
    state.counters["open_ms"] = benchpair::Median(opens) * 1e3;
    const double tenth = benchpair::Median(wall[2]);
    if (tenth > 0 && firstRound[2] > 0) {
        state.counters["x_first"] = benchpair::Median(wall[0]) / tenth;
        state.counters["x_second"] = benchpair::Median(wall[1]) / tenth;
        state.counters["first_round_x_first"] = firstRound[0] / firstRound[2];
        state.counters["first_round_x_second"] = firstRound[1] / firstRound[2];
    }
    state.SetIterationTime(benchpair::Median(wall[0]));
}

// The dense edit page: every kind in 39 x 24 cells, 40 columns (1,640 items in view).
Layout EditCostLayout(int items, bool every = false)
{
    Layout layout{items, 39, 24, kMixedColumns, true, false};
    layout.every = every;
    return layout;
}

// The designer's project holding items of the common kinds (or of every kind) in small cells
// (EditCostLayout) on its home page, saved and opened again: what ViewOfPage opens.
std::function<CPage*(CKJDoc&)> OpenedEditCostPage(int items, bool every = false)
{
    return [items, every](CKJDoc& doc) {
        return OpenedAsDesigner(
            doc, [items, every](CKJDoc&, CPage& home) { AddLayoutItems(home, EditCostLayout(items, every)); });
    };
}

// range(0): items of every kind in small cells (EditCostLayout) on the designer's project,
// saved and opened again. Two views of it, each its own opened project: "shared" edits with
// a page's record made from the record before it and paints again only where the edit
// changed the page, "whole" writes every record whole and paints the page whole (the edit as
// it was); "repaint" repaints "shared"'s view unchanged (after three untimed repaints, as a
// page shown a while without a change). "regions" counts the paints drawn in part. Each edit is the colour
// of the box nearest the middle, then the window's paint on the edit's hint. Sides in turn,
// which goes first rotating; per side the first step after the open ("_first_") and the
// median of the later ones: "<side>_ms" edit and paint, "<side>_scope_ms" the edit alone,
// "<side>_paint_ms" the paint after it.
void BM_ViewOpenedEditCost(benchmark::State& state)
{
    SetMode(2);
    const auto open = OpenedEditCostPage(int(state.range(0)));
    ViewOfPage sharedView(open), wholeView(open);
    EditInView sharedEdit(sharedView), wholeEdit(wholeView);
    struct Timed {
        Timed(std::string n, std::function<void()> s) : name(std::move(n)), scope(std::move(s)) {}
        std::string name;
        std::function<void()> scope; // (the edit, or nothing)
        std::vector<double> total, scopeOnly, paint;
        double first = 0, firstScope = 0, firstPaint = 0;
    };
    std::vector<Timed> sides;
    sides.emplace_back("shared", [&] {
        shared_snapshots::SetEnabled(true);
        sharedEdit.EditOnly();
    });
    sides.emplace_back("whole", [&] {
        shared_snapshots::SetEnabled(false);
        kept_state::Set(KeptState::PageRegions, false); // (until its paint is done)
        wholeEdit.EditOnly();
    });
    sides.emplace_back("repaint", [&] { sharedView.view.update(); });
    auto run = [&](Timed& side, bool first) {
        if (side.name == "repaint")
            for (int i = 0; i < 3; ++i) // (untimed: by the third paint with one key the page's look is had)
                sharedView.view.repaint();
        const double start = benchpair::WallSeconds();
        side.scope();
        const double edited = benchpair::WallSeconds();
        QCoreApplication::processEvents(); // the window's paint on the edit's hint
        const double end = benchpair::WallSeconds();
        shared_snapshots::SetEnabled(true);
        kept_state::Set(KeptState::PageRegions, true);
        if (first) {
            side.first = end - start;
            side.firstScope = edited - start;
            side.firstPaint = end - edited;
        } else {
            side.total.push_back(end - start);
            side.scopeOnly.push_back(edited - start);
            side.paint.push_back(end - edited);
        }
    };
    const shared_snapshots::Totals countsBefore = shared_snapshots::Counts();
    const std::uint64_t regionsBefore = canvas_looks::ChangedRegionRedraws();
    const std::uint64_t windowRegionsBefore = canvas_looks::WindowRegionPaints();
    for (auto _ : state) {
        for (Timed& side : sides)
            run(side, true);
        for (int round = 0; round < kSideRounds * 2; ++round)
            for (std::size_t k = 0; k < sides.size(); ++k)
                run(sides[(std::size_t(round) + k) % sides.size()], false);
    }
    for (const Timed& side : sides) {
        state.counters[side.name + "_first_ms"] = side.first * 1e3;
        state.counters[side.name + "_first_scope_ms"] = side.firstScope * 1e3;
        state.counters[side.name + "_first_paint_ms"] = side.firstPaint * 1e3;
        state.counters[side.name + "_ms"] = benchpair::Median(side.total) * 1e3;
        state.counters[side.name + "_scope_ms"] = benchpair::Median(side.scopeOnly) * 1e3;
        state.counters[side.name + "_paint_ms"] = benchpair::Median(side.paint) * 1e3;
    }
    const shared_snapshots::Totals counts = shared_snapshots::Counts();
    const double records = double(std::max<std::uint64_t>(1, counts.records - countsBefore.records));
    state.counters["shared_taken"] = double(counts.taken - countsBefore.taken) / records;
    state.counters["shared_written"] = double(counts.written - countsBefore.written) / records;
    state.counters["regions"] = double(canvas_looks::ChangedRegionRedraws() - regionsBefore);
    state.counters["window_regions"] = double(canvas_looks::WindowRegionPaints() - windowRegionsBefore);
    state.SetIterationTime(benchpair::Median(sides.front().total));
}

// The drag step at 10,000 items beside 2,000, both on the designer's project as opened.
void BM_ViewOpenedDragStep(benchmark::State& state)
{
    SetMode(2);
    auto opened = [](int items) {
        return [items](CKJDoc& doc) {
            return OpenedAsDesigner(doc, [items](CKJDoc&, CPage& home) { AddLayoutItems(home, EditLayout(items)); });
        };
    };
    ViewOfPage large(opened(10000)), small(opened(2000));
    DragInView l(large), s(small);
    RunSides(state, {{"items_10000", [&] { l.Step(); }, nullptr}, {"items_2000", [&] { s.Step(); }, nullptr}},
             kSideRounds * 4);
}

// A mouse event at a point of the page, sent to the view as the user's.
void SendMouse(ViewOfPage& v, QEvent::Type type, CPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const CPoint c = v.view.PageToClient(p);
    QMouseEvent e(type, QPointF(c.x, c.y), QPointF(c.x, c.y), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&v.view, &e);
}

// The item pressed near its corner and dragged d pixels across in two moves, the window
// painted with its outline; gives where its release goes.
CPoint DragAcross(ViewOfPage& v, const CItem& item, int d)
{
    const CPoint grip(item.m_nX + 3, item.m_nY + 3);
    SendMouse(v, QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    SendMouse(v, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    SendMouse(v, QEvent::MouseMove, CPoint(grip.x + d / 2, grip.y), Qt::NoButton, Qt::LeftButton);
    SendMouse(v, QEvent::MouseMove, CPoint(grip.x + d, grip.y), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    return CPoint(grip.x + d, grip.y);
}

// The gestures users make most on the dense edit page (EditCostLayout), each sent to the view
// as the user's keys and mouse, timed from the gesture to the window painted after it.
struct GestureInView {
    explicit GestureInView(ViewOfPage& v) : v(v), edit(v) {}
    CItem* Target() { return v.page->GetChild(edit.index); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&v.view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(&v.view, &release);
        QCoreApplication::processEvents(); // the window's paint
    }
    void Mouse(QEvent::Type type, CPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        SendMouse(v, type, p, button, buttons);
    }
    // A click on the item the gestures work on: it alone selected (untimed).
    void Select(CItem* item)
    {
        const CPoint at(item->m_nX + 3, item->m_nY + 3);
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    void Arrow() { Key(++presses % 2 ? Qt::Key_Right : Qt::Key_Left); }
    // An arrow press that is a step of its own (not joined to a run of presses before it).
    void OwnArrow()
    {
        v.view.EndArrowRun();
        Arrow();
    }
    // Edit/Undo, as its menu entry and Ctrl+Z run it, and the window's paint after it.
    void Undo()
    {
        ExecuteCommand(&v.view, ID_EDIT_UNDO);
        QCoreApplication::processEvents();
    }
    // The item pressed and dragged 12 pixels (back again on the next drag), the window
    // painted with its outline.
    void Drag() { dropAt = DragAcross(v, *Target(), ++drops % 2 ? 12 : -12); }
    // Its release: the drop.
    void Drop()
    {
        Mouse(QEvent::MouseButtonRelease, dropAt, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    CPoint dropAt;
    ViewOfPage& v;
    EditInView edit; // (finds the box)
    int presses = 0, drops = 0;
};

// range(0): items in small cells (EditCostLayout) on the designer's project, saved and
// opened again; range(1): 0 the common kinds in their proportions, 1 every kind the designer
// makes in turn (a menu, a form with a field and its button, a gallery, a slider, a picture's
// clone, a category list among them). The gestures a user makes most, sent to the view as keys and mouse
// events, each beside the named edit of EditInView in the same run: "named" the colour of the
// box nearest the middle in a scope naming it; "arrow" Right or Left on it; "drop" the
// release of a drag of it by 12 pixels (the press and the moves untimed); on a second view of the project, "delete" the Delete key,
// "cut" Ctrl+X and "paste" Ctrl+V of a box (each followed untimed by Ctrl+V, which leaves a
// pasted box selected; the paste by Delete first); and Edit/Undo of each of them
// ("undo_arrow", "undo_drop", "undo_delete", "undo_paste"), the gesture it takes back made
// untimed before it; "undo_second" the second of two Undos (two arrow presses, each a step,
// and the first Undo untimed before it). Each from the gesture to the window painted after
// it; "regions" counts the window's paints drawn in part.
void BM_ViewOpenedGestures(benchmark::State& state)
{
    SetMode(2);
    const auto open = OpenedEditCostPage(int(state.range(0)), state.range(1) != 0);
    ViewOfPage moving(open), clipboard(open);
    GestureInView m(moving), c(clipboard);
    m.Select(m.Target());
    c.Select(c.Target());
    c.Key(Qt::Key_C, Qt::ControlModifier);
    const std::uint64_t windowRegionsBefore = canvas_looks::WindowRegionPaints();
    RunSides(state,
             {{"named", [&] { m.edit.Edit(); }, nullptr},
              {"arrow", [&] { m.Arrow(); }, nullptr},
              {"drop", [&] { m.Drop(); }, nullptr, [&] { m.Drag(); }},
              {"delete", [&] { c.Key(Qt::Key_Delete); }, [&] { c.Key(Qt::Key_V, Qt::ControlModifier); }},
              {"cut", [&] { c.Key(Qt::Key_X, Qt::ControlModifier); }, [&] { c.Key(Qt::Key_V, Qt::ControlModifier); }},
              {"paste", [&] { c.Key(Qt::Key_V, Qt::ControlModifier); },
               [&] {
                   c.Key(Qt::Key_Delete);
                   c.Key(Qt::Key_V, Qt::ControlModifier); // (a pasted item selected, as after the others)
               }},
              {"undo_arrow", [&] { m.Undo(); }, nullptr, [&] { m.Arrow(); }},
              {"undo_second", [&] { m.Undo(); }, nullptr,
               [&] {
                   m.OwnArrow();
                   m.OwnArrow();
                   m.Undo();
               }},
              {"undo_drop", [&] { m.Undo(); }, nullptr,
               [&] {
                   m.Drag();
                   m.Drop();
               }},
              {"undo_delete", [&] { c.Undo(); },
               [&] {
                   c.Key(Qt::Key_Delete);
                   c.Key(Qt::Key_V, Qt::ControlModifier);
               },
               [&] { c.Key(Qt::Key_Delete); }},
              {"undo_paste", [&] { c.Undo(); }, [&] { c.Key(Qt::Key_V, Qt::ControlModifier); },
               [&] { c.Key(Qt::Key_V, Qt::ControlModifier); }}},
             kSideRounds);
    state.counters["regions"] = double(canvas_looks::WindowRegionPaints() - windowRegionsBefore);
}

// A menu command on the view, with the window's paint after it.
void CommandAndPaint(ViewOfPage& v, UINT id)
{
    ExecuteCommand(&v.view, id);
    QCoreApplication::processEvents();
}

// range(0): items of every kind in small cells (EditCostLayout, every kind) on the designer's
// project, saved and opened again, all of them selected (Edit/Select All) and copied.
// "paste_all" Edit/Paste of them all (the copy put beside them, and its Undo untimed after
// it), "undo_paste_all" Edit/Undo of such a paste (the paste untimed before it), each with
// the window's paint. The goal: the Undo within twice the paste ("x_undo_paste_all", the
// Undo's median over the paste's, at 2 or less).
void BM_ViewPasteAllAndUndo(benchmark::State& state)
{
    SetMode(2);
    ViewOfPage v(OpenedEditCostPage(int(state.range(0)), true));
    const auto command = [&](UINT id) { CommandAndPaint(v, id); };
    command(ID_EDIT_SELECT_ALL);
    command(ID_EDIT_COPY);
    RunSides(state,
             {{"paste_all", [&] { command(ID_EDIT_PASTE); }, [&] { command(ID_EDIT_UNDO); }},
              {"undo_paste_all", [&] { command(ID_EDIT_UNDO); }, nullptr, [&] { command(ID_EDIT_PASTE); }}},
             kSideRounds);
    state.counters["items"] = double(v.page->GetChildCount());
}

// Edit/Select All on the page of range(0) items of every kind, then a drag of the whole
// selection by one of its items (press, two moves with the outline painted, release) with
// the window's paint, beside an arrow press of the same selection; and the Undo of each.
// The drag shows one outline of the selection's box, whatever it holds.
void BM_ViewDragAllAndUndo(benchmark::State& state)
{
    SetMode(2);
    ViewOfPage v(OpenedEditCostPage(int(state.range(0)), true));
    const auto command = [&](UINT id) { CommandAndPaint(v, id); };
    command(ID_EDIT_SELECT_ALL);
    // (an item the mouse finds at the corner it takes it by: none lies over it there)
    CItem* grip = nullptr;
    for (const auto& child : v.page->GetChildren()) {
        if (!child->m_bPositioned)
            continue;
        SendMouse(v, QEvent::MouseMove, CPoint(child->m_nX + 3, child->m_nY + 3), Qt::NoButton, Qt::NoButton);
        if (v.view.HoverItem() == child.get()) {
            grip = child.get();
            break;
        }
    }
    if (!grip) {
        state.SkipWithError("no item to take the selection by");
        return;
    }
    // (by its serial: an Undo may read it anew)
    const int gripSerial = grip->m_nSerial;
    const auto drag = [&] {
        const CItem* item = v.doc.FindItemById(gripSerial);
        if (!item)
            return;
        const CPoint drop = DragAcross(v, *item, 24);
        SendMouse(v, QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    };
    const auto arrow = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&v.view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&v.view, &release);
        QCoreApplication::processEvents();
    };
    const auto undo = [&] { command(ID_EDIT_UNDO); };
    std::size_t selected = 0;
    // (the whole page selected again before each gesture, untimed: an Undo selects what its
    // step left selected)
    const auto selectAll = [&] {
        command(ID_EDIT_SELECT_ALL);
        selected = std::max(selected, std::size_t(v.view.CountSelected()));
    };
    RunSides(state,
             {{"drag_all", drag, undo, selectAll},
              {"undo_drag_all", undo, nullptr, [&] { selectAll(), drag(); }},
              {"arrow_all", arrow, undo, selectAll},
              {"undo_arrow_all", undo, nullptr, [&] { selectAll(), arrow(); }}},
             kSideRounds);
    state.counters["selected"] = double(selected);
}

// range(0) items of the common kinds (EditLayout; range(2) 1: of every kind) inside a box, the window showing the box
// entered, one of them selected (a copy of it on the clipboard): in the box an arrow press on
// it ("arrow_in_box"), the release of a 12-pixel drag of it ("drop_in_box", the press and
// moves untimed), the Delete key ("delete_in_box", Ctrl+V after it) and Ctrl+V
// ("paste_in_box"), and Edit/Undo of each ("undo_..._in_box", the gesture untimed before), and
// the second of two Undos ("undo_second_in_box", two arrow presses and the first Undo untimed);
// each with the window's paint; beside an arrow press and its Undo on the same items straight
// on the page ("arrow_on_page", "undo_arrow_on_page"). range(1), the box: 0 a group in the
// home page's flow, 1 a form there, 2 the page's header band, 3 a master; range(2): 1 every
// kind the designer makes in turn instead of the common kinds.
void BM_ViewGroupArrowAndUndo(benchmark::State& state)
{
    SetMode(2);
    Layout layout = EditLayout(int(state.range(0)));
    layout.every = state.range(2) != 0;
    const int kind = int(state.range(1));
    CGroupItem* group = nullptr;
    ViewOfPage boxed([&](CKJDoc& doc) {
        CPage* home = OpenedAsDesigner(doc, [&](CKJDoc& built, CPage& page) {
            CGroupItem* box = nullptr;
            if (kind == 2) {
                box = page.m_pHeaderBand;
            } else if (kind == 3) {
                auto master = std::make_unique<CMasterItem>();
                master->m_nWidth = page.m_nWidth;
                master->m_strName = "Master 1";
                box = master.get();
                built.m_masters.push_back(std::move(master));
            } else {
                box = static_cast<CGroupItem*>(CreateItem(kind == 1 ? ITEM_FORM : ITEM_GROUP));
                box->m_nWidth = page.m_nWidth;
                page.AddChild(box);
            }
            if (!box)
                return;
            AddLayoutItems(*box, layout);
            page.m_nHeight = std::max(page.m_nHeight, box->m_nHeight);
        });
        if (home && kind == 2)
            group = home->m_pHeaderBand;
        else if (home && kind == 3 && !doc.m_masters.empty())
            group = doc.m_masters.front().get();
        else if (home)
            for (const auto& child : home->GetChildren())
                if (child->m_nType == (kind == 1 ? ITEM_FORM : ITEM_GROUP))
                    group = static_cast<CGroupItem*>(child.get());
        return home;
    });
    ViewOfPage flat([&](CKJDoc& doc) {
        return OpenedAsDesigner(doc, [&](CKJDoc&, CPage& page) { AddLayoutItems(page, layout); });
    });
    if (!group || !flat.page) {
        state.SkipWithError("the projects did not open");
        return;
    }
    boxed.view.EnterContainer(group);
    QCoreApplication::processEvents();
    // (the items by serial: an Undo may read them anew)
    // (one in the middle of the window: what it changes is seen)
    const auto selectOne = [](ViewOfPage& v, CGroupItem& in) {
        CItem* nearest = nullptr;
        long long best = 0;
        for (const auto& child : in.GetChildren()) {
            const CPoint c = v.view.PageToClient(CPoint(child->m_nX, child->m_nY));
            const long long dx = c.x - kClientW / 2, dy = c.y - kClientH / 2;
            if (!nearest || dx * dx + dy * dy < best) {
                nearest = child.get();
                best = dx * dx + dy * dy;
            }
        }
        v.view.DeselectAll();
        v.view.SelectItem(nearest);
        QCoreApplication::processEvents();
    };
    selectOne(boxed, *group);
    selectOne(flat, *flat.page);
    int presses = 0, drops = 0;
    const auto key = [](ViewOfPage& v, int k, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(&v.view, &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(&v.view, &release);
        QCoreApplication::processEvents();
    };
    const auto arrow = [&](ViewOfPage& v) {
        v.view.EndArrowRun(); // (each press a step of its own)
        key(v, ++presses % 2 ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    };
    const auto undo = [](ViewOfPage& v) { CommandAndPaint(v, ID_EDIT_UNDO); };
    // The item selected in the box (an Undo may read it anew, a paste selects the copy).
    const auto selected = [&]() -> CItem* {
        for (const auto& child : group->GetChildren())
            if (child->m_bSelected)
                return child.get();
        return nullptr;
    };
    CPoint dropAt;
    const auto drag = [&] {
        if (CItem* item = selected())
            dropAt = DragAcross(boxed, *item, ++drops % 2 ? 12 : -12);
    };
    const auto drop = [&] {
        SendMouse(boxed, QEvent::MouseButtonRelease, dropAt, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    };
    const auto ctrl = [&](int k) { key(boxed, k, Qt::ControlModifier); };
    key(boxed, Qt::Key_C, Qt::ControlModifier); // (what each paste puts in the box)
    const std::uint64_t windowRegionsBefore = canvas_looks::WindowRegionPaints();
    RunSides(state,
             {{"arrow_in_box", [&] { arrow(boxed); }, nullptr},
              {"undo_arrow_in_box", [&] { undo(boxed); }, nullptr, [&] { arrow(boxed); }},
              {"drop_in_box", drop, nullptr, drag},
              {"undo_drop_in_box", [&] { undo(boxed); }, nullptr, [&] { drag(), drop(); }},
              {"delete_in_box", [&] { key(boxed, Qt::Key_Delete, Qt::NoModifier); }, [&] { ctrl(Qt::Key_V); }},
              {"undo_delete_in_box", [&] { undo(boxed); },
               [&] { key(boxed, Qt::Key_Delete, Qt::NoModifier), ctrl(Qt::Key_V); },
               [&] { key(boxed, Qt::Key_Delete, Qt::NoModifier); }},
              {"paste_in_box", [&] { ctrl(Qt::Key_V); },
               [&] { key(boxed, Qt::Key_Delete, Qt::NoModifier), ctrl(Qt::Key_V); }},
              {"undo_paste_in_box", [&] { undo(boxed); }, [&] { ctrl(Qt::Key_V); }, [&] { ctrl(Qt::Key_V); }},
              {"undo_second_in_box", [&] { undo(boxed); }, nullptr,
               [&] {
                   arrow(boxed);
                   arrow(boxed);
                   undo(boxed);
               }},
              {"arrow_on_page", [&] { arrow(flat); }, nullptr},
              {"undo_arrow_on_page", [&] { undo(flat); }, nullptr, [&] { arrow(flat); }}},
             kSideRounds);
    state.counters["regions"] = double(canvas_looks::WindowRegionPaints() - windowRegionsBefore);
    state.counters["entered"] = double(boxed.view.CurrentContainer() == group);
}

// range(0): a shipped project (0 the tutorial, then each template in its folder's order),
// saved and opened again, its home page in the designer's window. The positioned item
// nearest the window's middle is clicked; "arrow" is an arrow press on it, "undo_arrow"
// Edit/Undo of one (the press made untimed before), "drop" the release of a 12-pixel drag
// of it, "undo_drop" the Undo of one; each with the window's paint. The goal: each Undo
// within twice the gesture it undoes ("x_undo_arrow" against the arrow's median, the
// drop's Undo read against "drop_ms").
void BM_ShippedProjectUndo(benchmark::State& state)
{
    SetMode(2);
    const int which = int(state.range(0));
    const auto build = [which](CKJDoc& doc) {
        if (which == 0)
            BuildTutorialSite(doc);
        else
            SampleTemplates()[std::size_t(which - 1)].build(doc);
    };
    ViewOfPage v([&](CKJDoc& into) -> CPage* {
        QTemporaryDir dir;
        const CString path = CString::FromQString(dir.filePath(QStringLiteral("site.kjproj")));
        {
            CKJDoc built;
            built.OnNewDocument();
            build(built);
            if (!built.OnSaveDocument(path))
                return nullptr;
        }
        if (!into.OnOpenDocument(path) || into.m_pages.empty())
            return nullptr;
        return into.m_pages.front().get();
    });
    if (!v.page) {
        state.SkipWithError("the project did not open");
        return;
    }
    const CPoint middle = v.view.ClientToPage(CPoint(kClientW / 2, kClientH / 2));
    CItem* target = nullptr;
    long long nearest = 0;
    for (const auto& child : v.page->GetChildren()) {
        if (!child->m_bPositioned)
            continue;
        const long long dx = child->m_nX - middle.x, dy = child->m_nY - middle.y;
        if (!target || dx * dx + dy * dy < nearest) {
            target = child.get();
            nearest = dx * dx + dy * dy;
        }
    }
    if (!target) {
        state.SkipWithError("no positioned item on the home page");
        return;
    }
    const int serial = target->m_nSerial;
    const auto item = [&] { return v.doc.FindItemById(serial); };
    const auto mouse = [&](QEvent::Type type, CPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        SendMouse(v, type, p, button, buttons);
    };
    const auto key = [&](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&v.view, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QApplication::sendEvent(&v.view, &release);
        QCoreApplication::processEvents();
    };
    {
        const CPoint at(target->m_nX + 3, target->m_nY + 3);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    int presses = 0, drags = 0;
    CPoint dropAt;
    const auto arrow = [&] { key(++presses % 2 ? Qt::Key_Right : Qt::Key_Left); };
    const auto undo = [&] {
        ExecuteCommand(&v.view, ID_EDIT_UNDO);
        QCoreApplication::processEvents();
    };
    const auto drag = [&] { dropAt = DragAcross(v, *item(), ++drags % 2 ? 12 : -12); };
    const auto drop = [&] {
        mouse(QEvent::MouseButtonRelease, dropAt, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    };
    // (the press the Undo takes back is a step of its own: pressed on after the timed side's
    // press, the other way, the run would come back to where it began and leave no step)
    const auto ownArrow = [&] {
        v.view.EndArrowRun();
        arrow();
    };
    RunSides(state,
             {{"arrow", arrow, nullptr},
              {"undo_arrow", undo, nullptr, ownArrow},
              {"drop", drop, nullptr, drag},
              {"undo_drop", undo, nullptr,
               [&] {
                   drag();
                   drop();
               }}},
             kSideRounds);
}

} // namespace

BENCHMARK(BM_FitToPage)
    ->DenseRange(0, int(std::size(kFitKinds)) - 1)
    ->ArgName("kind")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOpenedEditAndRepaint)
    ->Arg(2000)
    ->Arg(10000)
    ->ArgName("items")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOpenedFirstEdits)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(40000)
    ->ArgName("items")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The page sizes the edit's cost is timed at: 1,000, 10,000 and 40,000 items.
void AtEditCostSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(40000)->ArgName("items")->Iterations(1)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}
BENCHMARK(BM_ViewOpenedEditCost)->Apply(AtEditCostSizes);
// Those of the common kinds (every: 0), and 1,000 and 10,000 of every kind (1).
void AtGestureSizes(benchmark::internal::Benchmark* b)
{
    b->Args({1000, 0})->Args({10000, 0})->Args({40000, 0})->Args({1000, 1})->Args({10000, 1});
    b->ArgNames({"items", "every"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ViewOpenedGestures)->Apply(AtGestureSizes);
BENCHMARK(BM_ViewPasteAllAndUndo)
    ->Arg(1000)
    ->ArgName("items")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewGroupArrowAndUndo)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"items", "box", "every"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewDragAllAndUndo)
    ->Arg(10000)
    ->ArgName("items")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedProjectUndo)
    ->DenseRange(0, int(SampleTemplates().size()))
    ->ArgName("project")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOpenedDenseRepaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOpenedDragStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewEditAndRepaint)
    ->ArgsProduct({{kEditSizes[0], kEditSizes[1], kEditSizes[2], kEditSizes[3]}, {0, 1}})
    ->ArgNames({"items", "repaint_only"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewDenseRepaint)->ArgsProduct({{0, 1, 2}})->ArgNames({"mode"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasRepaint)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}})
    ->ArgNames({"page", "mode"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasDragStep)->ArgsProduct({{1, 2}})->ArgNames({"mode"})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The page view is a widget: the designer's application with widgets, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tessel::InstallFontSubstitutes();
    benchmark::AddCustomContext("application", benchapp::Mode(false));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
