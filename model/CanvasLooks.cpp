#include "model/CanvasLooks.h"
#include "framework/core/PerThread.h"

#include "framework/core/Dc.h"
#include "framework/core/KeptState.h"
#include "model/GroupItem.h"
#include "model/Item.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"

#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct CKeptLook {
    // What decides the pixels besides the background: the project's state (generation),
    // the item's size, and the parity of its device position (focus rectangles dot every
    // other device pixel).
    std::uint64_t generation = 0;
    int width = 0, height = 0, parity = 0;
    // The item drew outside the box it claims, or drawing it costs less than using its
    // look: drawn every time until something changes.
    bool refused = false;
    // Refused as costing more to use than drawing: stays so across changes of the project
    // (what it is weighed by is the item's kind and size) until the item itself changes.
    bool cheaper = false;
    // How long drawing the item took when the look was taken; whether a use of the look
    // has been timed against that yet.
    std::chrono::steady_clock::duration drawing{};
    bool weighed = false;
    // The pixels taken, relative to the item's device origin, and their rows.
    // When everything under the item was one colour (a page's fill), only that is kept.
    QRect box;
    bool uniform = false;
    std::uint32_t under = 0;
    std::vector<std::uint32_t> before, after;
    // Where the item's drawing can reach, as worked out for the state of generation
    // inkGeneration and the size inkWidth x inkHeight (0: not worked out).
    std::uint64_t inkGeneration = 0;
    int inkWidth = 0, inkHeight = 0;
    std::optional<CRect> ink;
    // Its place in the budget's order, newest first; valid while it holds pixels. painted
    // is the count of paintings (g_tick) when it was last taken or used.
    std::list<CKeptLook*>::iterator place;
    bool listed = false;
    std::uint64_t painted = 0;
    // What the item showed of another item when its pixels were taken (CItem::ShownKey): the
    // look stands only while that is the same.
    std::uint64_t shown = 0;

    std::size_t Bytes() const { return (before.size() + after.size()) * sizeof(std::uint32_t); }
};

std::atomic<bool> g_weighing{true};
std::atomic<std::uint64_t> g_generation{1};
// Counts every change that made any look stale (Invalidate, InvalidateItems, Forget): a
// page's look stands for all the looks of its items at once.
std::atomic<std::uint64_t> g_stamp{1};
// The stamp the last change that named nothing left (Invalidate, Forget), and under g_mutex
// the items the changes since named (InvalidateItems), each with the stamp it left: a page's
// look is drawn again only where those are, and were, when it was taken after the former.
std::atomic<std::uint64_t> g_unnamedStamp{1};
std::vector<std::pair<std::uint64_t, const CItem*>> g_namedSince;
constexpr std::size_t kNamedAtMost = 4096;
// (set while a window repaints a region of itself: DrawCanvasWithLook leaves the look alone)
thread_local bool t_windowRegion = false;
std::atomic<std::uint64_t> g_windowRegions{0};
std::atomic<std::uint64_t> g_regionRedraws{0};
std::atomic<int> g_changes{0};
std::atomic<std::uint64_t> g_reused{0}, g_taken{0}, g_declined{0}, g_cheaper{0};
// Paintings through DrawItemWithLook so far: the clock the budget's order is read by.
std::atomic<std::uint64_t> g_tick{0};

// The looks of the items painted, the looks holding pixels, painted most recently first,
// and what they hold together.
std::mutex g_mutex;
std::atomic<std::size_t> g_lookCount{0};
// Never destroyed: items may still go away while the program's statics are torn down.
auto& g_looks = *new std::unordered_map<const CItem*, std::unique_ptr<CKeptLook>>;
auto& g_order = *new std::list<CKeptLook*>;
std::size_t g_bytes = 0;
std::size_t g_budget = canvas_looks::kDefaultBudget;

// The memory of a dropped look's pixels is kept for the next look taken of about its size:
// a look as large as a page is megabytes, and fresh memory is faulted in page by page each
// time an item is drawn anew at that size (resized, its edit undone). Bounded: two blocks
// (a look's pixels under it and its own), each of at most an eighth of the budget (a
// look's two boxes are at most a quarter), not counted in what the looks hold.
std::vector<std::uint32_t> g_spares[2];
constexpr std::size_t kSpareFrom = std::size_t(1) << 20;

// Gives back the memory of `pixels`, keeping it in place of the older spare when large
// (the caller holds the mutex).
void GiveBack(std::vector<std::uint32_t>& pixels)
{
    const std::size_t bytes = pixels.capacity() * sizeof(std::uint32_t);
    if (bytes >= kSpareFrom && bytes <= g_budget / 8 && kept_state::On(KeptState::LookSpares)) {
        pixels.clear();
        g_spares[1].swap(g_spares[0]);
        g_spares[0].swap(pixels);
    }
    std::vector<std::uint32_t>().swap(pixels);
}

// Memory for `count` pixels, empty: a spare's when it holds them without wasting half of
// itself (the caller holds the mutex).
std::vector<std::uint32_t> TakeSpare(std::size_t count)
{
    std::vector<std::uint32_t> pixels;
    if (!kept_state::On(KeptState::LookSpares))
        return pixels;
    for (std::vector<std::uint32_t>& spare : g_spares)
        if (spare.capacity() >= count && spare.capacity() / 2 <= count) {
            pixels.swap(spare);
            break;
        }
    return pixels;
}

// Gives back the look's pixels (the caller holds the mutex).
void DropPixels(CKeptLook& look)
{
    if (look.listed) {
        g_order.erase(look.place);
        look.listed = false;
        g_bytes -= look.Bytes();
    }
    GiveBack(look.before);
    GiveBack(look.after);
    look.box = QRect();
    look.uniform = false;
}

// Makes room for `bytes` more within the budget, the looks painted longest ago first.
void MakeRoom(std::size_t bytes)
{
    while (!g_order.empty() && g_bytes + bytes > g_budget)
        DropPixels(*g_order.back());
}

// Whether `bytes` more fit in the budget when only looks not painted lately give theirs
// back; with evict, those are given back. A look counts as painted lately while fewer
// paintings than eight times the looks held have passed since: repaints that cycle through
// more items than the budget holds would otherwise give back each look just before it is
// used again, and take every look anew (twice the looks held was about one cycle of twelve
// views of a page of 10,000 items: every look was taken and given back on each view). Those
// keep what they hold and draw the rest; a region no longer painted ages out and frees its
// share. (The caller holds the mutex.)
bool RoomFor(std::size_t bytes, std::uint64_t tick, bool evict)
{
    constexpr std::uint64_t kLately = 1024;
    const std::uint64_t lately = kLately + 8 * std::uint64_t(g_order.size());
    std::size_t held = g_bytes;
    for (auto at = g_order.rbegin(); at != g_order.rend() && held + bytes > g_budget; ++at) {
        if ((*at)->painted + lately > tick)
            return false;
        held -= (*at)->Bytes();
    }
    if (held + bytes > g_budget)
        return false;
    if (evict)
        MakeRoom(bytes);
    return true;
}

void MarkPainted(CKeptLook& look, std::uint64_t tick)
{
    std::lock_guard lock(g_mutex);
    look.painted = tick;
    if (look.listed)
        g_order.splice(g_order.begin(), g_order, look.place);
}

// Drops the item's look and what was worked out for it; whether it had one (the caller
// holds the mutex).
bool DropLook(const CItem* item)
{
    const auto found = g_looks.find(item);
    if (found == g_looks.end())
        return false;
    DropPixels(*found->second);
    g_looks.erase(found);
    return true;
}

// Drops the looks of the changed items under item, of everything inside them and of the
// groups holding them; notes in `found` the changed items met. Whether the tree holds a
// changed item. (The caller holds the mutex.)
bool DropChanged(const CItem& item, const std::unordered_set<const CItem*>& changed, bool inside,
                 std::unordered_set<const CItem*>& found)
{
    bool hit = inside;
    if (changed.count(&item) != 0) {
        found.insert(&item);
        hit = true;
    }
    bool below = false;
    if (const auto* group = dynamic_cast<const CGroupItem*>(&item))
        for (const auto& child : group->GetChildren())
            below = DropChanged(*child, changed, hit, found) || below;
    if (hit || below)
        DropLook(&item);
    return hit || below;
}

// Drops the looks of everything inside item and its own.
void DropAll(const CItem& item)
{
    if (const auto* group = dynamic_cast<const CGroupItem*>(&item))
        for (const auto& child : group->GetChildren())
            DropAll(*child);
    DropLook(&item);
}

// What DropChanged does over every tree, for a few changed items that are all children of
// the roots themselves (an edit of items on a page): found without looking up every item
// of every page. false, having dropped nothing, when they are not.
bool DropChangedChildren(const std::vector<CItem*>& changed, const std::vector<CItem*>& roots,
                         std::unordered_set<const CItem*>& found)
{
    constexpr std::size_t kFew = 16;
    if (changed.size() > kFew)
        return false;
    std::vector<const CItem*> holders(changed.size(), nullptr);
    for (std::size_t i = 0; i < changed.size(); ++i) {
        for (const CItem* root : roots) {
            const auto* group = dynamic_cast<const CGroupItem*>(root);
            if (!group)
                return false;
            const auto& children = group->GetChildren();
            const auto at = std::find_if(children.begin(), children.end(),
                                         [&](const auto& child) { return child.get() == changed[i]; });
            if (at != children.end()) {
                holders[i] = root;
                break;
            }
        }
        if (!holders[i])
            return false;
    }
    for (std::size_t i = 0; i < changed.size(); ++i) {
        found.insert(changed[i]);
        DropAll(*changed[i]);
        DropLook(holders[i]);
    }
    return true;
}

bool Holds(const CItem& item, const std::unordered_set<const CItem*>& changed)
{
    if (changed.count(&item) != 0)
        return true;
    if (const auto* group = dynamic_cast<const CGroupItem*>(&item))
        for (const auto& child : group->GetChildren())
            if (Holds(*child, changed))
                return true;
    return false;
}

// Device pixel p of the image, as 32 bits.
inline const std::uint32_t* Row(const QImage& image, int y, int x)
{
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)) + x;
}

// Whether the pixels of `area` (device) equal the kept rows of `box` (device) in `kept`,
// which begin at `from`.
bool SameAs(const QImage& image, const QRect& area, const std::vector<std::uint32_t>& kept, const QRect& box,
            std::size_t from = 0)
{
    const std::size_t bytes = std::size_t(area.width()) * sizeof(std::uint32_t);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint32_t* k =
            kept.data() + from + std::size_t(y - box.top()) * std::size_t(box.width()) + (area.left() - box.left());
        if (std::memcmp(Row(image, y, area.left()), k, bytes) != 0)
            return false;
    }
    return true;
}

// Whether the pixels of `area` (device) are what lay under the look when it was taken,
// the look's box placed at `box`.
bool UnderAsKept(const QImage& image, const QRect& area, const CKeptLook& look, const QRect& box)
{
    if (!look.uniform)
        return SameAs(image, area, look.before, box);
    // One row of the colour, compared with each row in view (memcmp's wide compares).
    std::vector<std::uint32_t>& row = tessel::PerThread([] { return new std::vector<std::uint32_t>; });
    row.assign(std::size_t(area.width()), look.under);
    const std::size_t bytes = row.size() * sizeof(std::uint32_t);
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (std::memcmp(Row(image, y, area.left()), row.data(), bytes) != 0)
            return false;
    return true;
}

void CopyIn(QImage& image, const QRect& area, const std::vector<std::uint32_t>& kept, const QRect& box)
{
    const std::size_t bytes = std::size_t(area.width()) * sizeof(std::uint32_t);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint32_t* k =
            kept.data() + std::size_t(y - box.top()) * std::size_t(box.width()) + (area.left() - box.left());
        std::memcpy(reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + area.left(), k, bytes);
    }
}

// Whether every pixel of `area` (device) is `colour`.
bool AllOf(const QImage& image, const QRect& area, std::uint32_t colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint32_t* row = Row(image, y, area.left());
        for (int x = 0; x < area.width(); ++x)
            if (row[x] != colour)
                return false;
    }
    return true;
}

// The pixels of `area` into `pixels` (empty; its memory used when it has room).
std::vector<std::uint32_t> CopyOut(const QImage& image, const QRect& area, std::vector<std::uint32_t> pixels)
{
    // Filled row by row as it grows: no pass clearing it first (a look as large as a page
    // is megabytes).
    pixels.reserve(std::size_t(area.width()) * std::size_t(area.height()));
    for (int y = area.top(); y <= area.bottom(); ++y)
        pixels.insert(pixels.end(), Row(image, y, area.left()), Row(image, y, area.left()) + area.width());
    return pixels;
}

// ---------------------------------------------------------------- pages' looks

// What a page's canvas drew (its fill, masters and items) over the clip, kept while nothing
// changes: a repaint with nothing changed copies the canvas at once rather than item by item
// (a dense page overlaps its items, whose looks then cost more than the page's area).
struct CPageLook {
    const CItem* page = nullptr;
    // What the pixels hang on besides what lies under them: the changes made so far, where
    // the page's items stand (the caller's fingerprint), the device origin, the clip and the
    // image's size.
    std::uint64_t stamp = 0, fingerprint = 0;
    QPoint origin;
    QRect clip;
    QSize imageSize;
    // Paints with this key so far: the third takes the look (a page repainted once after
    // each change never pays for taking one).
    int paints = 0;
    // Using the look cost more than drawing the page did: drawn until the key changes.
    bool cheaper = false;
    bool weighed = false;
    std::chrono::steady_clock::duration drawing{}, using_{};
    // The pixels before and after; their memory is kept for the next look of the page when
    // the key changes (a fresh block of megabytes is mostly page faults to fill).
    std::vector<std::uint32_t> before, after;
    bool holds = false;
    // Where the items stood when the pixels were taken (DrawCanvasWithLook with places);
    // never changed once made, so that a region is told from them without a copy.
    std::shared_ptr<const std::vector<CanvasPlace>> places;
    bool placesKnown = false;
};
// At most two pages (two windows side by side), each at most a quarter of the budget;
// not counted in the items' budget, whose looks serve the paint after a change.
constexpr std::size_t kPageLooks = 2;
// (Never destroyed, as g_looks.) The last used first, under g_mutex.
auto& g_pageLooks = *new std::vector<std::unique_ptr<CPageLook>>;
std::atomic<std::size_t> g_pageLookCount{0};
std::atomic<std::uint64_t> g_pagesReused{0};

// Drops the page's look; whether it had one (the caller holds the mutex).
bool ForgetPage(const CItem* page)
{
    const std::size_t erased = std::erase_if(g_pageLooks, [page](const auto& look) { return look->page == page; });
    g_pageLookCount = g_pageLooks.size();
    return erased != 0;
}

// Where looks can stand for drawing on dc: only plain pixel copies can, so a 32-bit image
// (not shared: writing into it would copy it away from the painter) at one device pixel a
// unit, clipped to one rectangle, with no change under way. The image, the device origin and
// the clip in device pixels; false where looks cannot be used.
bool PlainPixels(CDC* dc, QImage*& image, CPoint& origin, QRect& clip)
{
    image = dc ? dc->Image() : nullptr;
    SIZE unit{1024, 1024};
    if (image)
        dc->DPtoLP(&unit);
    RECT clipBox{};
    if (!image || image->depth() != 32 || !image->isDetached() || g_changes.load(std::memory_order_relaxed) != 0
        || unit.cx != 1024 || unit.cy != 1024 || dc->GetClipBox(&clipBox) != SIMPLEREGION)
        return false;
    origin = dc->GetViewportOrg();
    clip = QRect(QPoint(clipBox.left + origin.x, clipBox.top + origin.y),
                 QPoint(clipBox.right + origin.x - 1, clipBox.bottom + origin.y - 1))
               .intersected(image->rect());
    return true;
}

// Around the box the item claims, a ring this wide is watched: ink found there means the
// claim is wrong, and the item is not kept.
constexpr int kWatchedRing = 8;

} // namespace

namespace canvas_looks {

void SetWeighing(bool weighing) { g_weighing = weighing; }
bool Enabled() { return kept_state::On(KeptState::ItemLooks); }
void Invalidate()
{
    g_generation.fetch_add(1, std::memory_order_relaxed);
    g_unnamedStamp.store(g_stamp.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

std::uint64_t ChangedRegionRedraws() { return g_regionRedraws.load(); }

void BeginChange() { g_changes.fetch_add(1, std::memory_order_relaxed); }
void EndChange() { g_changes.fetch_sub(1, std::memory_order_relaxed); }
bool ChangeOpen() { return g_changes.load(std::memory_order_relaxed) != 0; }

void LaidOut()
{
    if (!ChangeOpen())
        Invalidate();
}

void InvalidateItems(const std::vector<CItem*>& changed, const std::vector<CItem*>& roots,
                     const std::vector<CItem*>& masters)
{
    const std::unordered_set<const CItem*> wanted(changed.begin(), changed.end());
    bool plain = true;
    for (const CItem* root : roots)
        plain = plain && root && wanted.count(root) == 0;
    // A master edited (shown alone, entered): its items' looks are named as a page's; the
    // pages showing it show it whole under their items, so their looks go (those of pages
    // that do not, another project's among them, stay).
    std::vector<CItem*> walked = roots;
    for (CItem* master : masters) {
        plain = plain && master;
        if (master && Holds(*master, wanted))
            walked.push_back(master);
    }
    const auto edited = [&](const CItem* master) {
        return master && std::find(walked.begin() + std::ptrdiff_t(roots.size()), walked.end(), master) != walked.end();
    };
    std::unordered_set<const CItem*> showing;
    if (walked.size() > roots.size())
        for (const CItem* root : roots)
            if (const CGroupItem* group = root ? root->AsGroup() : nullptr;
                group && (edited(group->m_pMaster1) || edited(group->m_pMaster2)))
                showing.insert(root);
    if (!plain) {
        Invalidate();
        return;
    }
    const std::uint64_t stamp = g_stamp.fetch_add(1, std::memory_order_relaxed) + 1;
    std::lock_guard lock(g_mutex);
    if (g_namedSince.size() + changed.size() > kNamedAtMost) {
        g_namedSince.clear();
        g_unnamedStamp.store(stamp, std::memory_order_relaxed); // (too many to tell)
    } else {
        for (const CItem* item : changed)
            g_namedSince.emplace_back(stamp, item);
    }
    std::unordered_set<const CItem*> found;
    if (!DropChangedChildren(changed, walked, found))
        for (const CItem* root : walked)
            DropChanged(*root, wanted, false, found);
    if (!showing.empty()) {
        std::erase_if(g_pageLooks, [&](const auto& look) { return showing.count(look->page) != 0; });
        g_pageLookCount = g_pageLooks.size();
    }
    g_lookCount = g_looks.size();
    if (found.size() != wanted.size())
        Invalidate(); // an item that is no plain item of a page (or is gone): not known
}

void SetBudget(std::size_t bytes)
{
    std::lock_guard lock(g_mutex);
    g_budget = bytes;
    MakeRoom(0);
    g_pageLooks.clear();
    g_pageLookCount = 0;
    for (std::vector<std::uint32_t>& spare : g_spares)
        if (spare.capacity() * sizeof(std::uint32_t) > g_budget / 8)
            std::vector<std::uint32_t>().swap(spare);
}

std::size_t Budget()
{
    std::lock_guard lock(g_mutex);
    return g_budget;
}

namespace {

bool HoldsAnyLocked(const CItem& item)
{
    if (g_looks.count(&item) != 0)
        return true;
    if (const auto* group = dynamic_cast<const CGroupItem*>(&item))
        for (const auto& child : group->GetChildren())
            if (HoldsAnyLocked(*child))
                return true;
    return false;
}

} // namespace

bool HoldsAny(const CItem& item)
{
    if (g_lookCount.load(std::memory_order_relaxed) == 0)
        return false;
    std::lock_guard lock(g_mutex);
    return HoldsAnyLocked(item);
}

std::vector<bool> HoldingAny(const std::vector<CItem*>& items)
{
    std::vector<bool> holding(items.size());
    if (g_lookCount.load(std::memory_order_relaxed) == 0)
        return holding;
    std::lock_guard lock(g_mutex);
    for (std::size_t i = 0; i < items.size(); ++i)
        holding[i] = HoldsAnyLocked(*items[i]);
    return holding;
}

void Forget(const CItem* item)
{
    // An item that held nothing (one made for a moment, never drawn) leaves the pages'
    // looks standing; one drawn on a page leaves its page's list (its fingerprint) or held
    // a look.
    if (g_lookCount.load(std::memory_order_relaxed) == 0 && g_pageLookCount.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard lock(g_mutex);
    const bool page = ForgetPage(item);
    const bool look = DropLook(item);
    g_lookCount = g_looks.size();
    if (!page && !look && !ChangeOpen())
        return;
    const std::uint64_t stamp = g_stamp.fetch_add(1, std::memory_order_relaxed) + 1;
    if (!page && ChangeOpen() && g_namedSince.size() < kNamedAtMost) {
        // An item an edit takes away is named: a page's look is drawn again where it stood,
        // and an item made later at its address counts as changed, not as the one kept.
        // (Called from a destructor: with no memory for the name, nothing is told as kept.)
        try {
            g_namedSince.emplace_back(stamp, item);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    g_unnamedStamp.store(stamp, std::memory_order_relaxed);
}

std::optional<CRect> InkBoxOf(CItem& item, const std::function<std::optional<CRect>()>& compute)
{
    if (g_changes.load(std::memory_order_relaxed) != 0 || !kept_state::On(KeptState::InkBoxes))
        return compute();
    const std::uint64_t generation = g_generation.load(std::memory_order_relaxed);
    {
        std::lock_guard lock(g_mutex);
        const auto found = g_looks.find(&item);
        if (found != g_looks.end()) {
            const CKeptLook& look = *found->second;
            if (look.inkGeneration == generation && look.inkWidth == item.m_nWidth && look.inkHeight == item.m_nHeight)
                return look.ink;
        }
    }
    std::optional<CRect> ink = compute();
    std::lock_guard lock(g_mutex);
    std::unique_ptr<CKeptLook>& look = g_looks[&item];
    if (!look) {
        look = std::make_unique<CKeptLook>();
        g_lookCount = g_looks.size();
    }
    look->inkGeneration = generation;
    look->inkWidth = item.m_nWidth;
    look->inkHeight = item.m_nHeight;
    look->ink = ink;
    return ink;
}

std::vector<std::optional<std::optional<CRect>>> KeptInkBoxes(const std::vector<CItem*>& items)
{
    std::vector<std::optional<std::optional<CRect>>> kept(items.size());
    if (items.empty() || g_changes.load(std::memory_order_relaxed) != 0 || !kept_state::On(KeptState::InkBoxes)
        || g_lookCount.load(std::memory_order_relaxed) == 0)
        return kept;
    const std::uint64_t generation = g_generation.load(std::memory_order_relaxed);
    std::lock_guard lock(g_mutex);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto found = g_looks.find(items[i]);
        if (found == g_looks.end())
            continue;
        const CKeptLook& look = *found->second;
        if (look.inkGeneration == generation && look.inkWidth == items[i]->m_nWidth
            && look.inkHeight == items[i]->m_nHeight)
            kept[i] = look.ink;
    }
    return kept;
}

Statistics Counters()
{
    std::lock_guard lock(g_mutex);
    return Statistics{g_reused.load(),  g_taken.load(),      g_bytes, g_order.size(), g_declined.load(),
                      g_cheaper.load(), g_pagesReused.load()};
}

} // namespace canvas_looks

void DrawItemWithLook(CDC* dc, CItem& item, const std::function<std::optional<CRect>()>& inkBox)
{
    QImage* image = nullptr;
    CPoint origin;
    QRect clip;
    if (!kept_state::On(KeptState::ItemLooks) || !item.KeepsLook() || !PlainPixels(dc, image, origin, clip)) {
        item.Draw(dc);
        return;
    }
    const std::uint64_t generation = g_generation.load(std::memory_order_relaxed);
    const std::uint64_t tick = g_tick.fetch_add(1, std::memory_order_relaxed) + 1;
    const int parity = (origin.x + origin.y) & 1;
    CKeptLook* look = nullptr;
    {
        std::lock_guard lock(g_mutex);
        const auto found = g_looks.find(&item);
        if (found != g_looks.end())
            look = found->second.get();
    }
    const std::uint64_t shown = item.ShownKey();
    const bool current = look && look->generation == generation && look->width == item.m_nWidth
        && look->height == item.m_nHeight && look->shown == shown;
    using Clock = std::chrono::steady_clock;
    if ((current && look->refused)
        || (look && look->cheaper && look->width == item.m_nWidth && look->height == item.m_nHeight)) {
        item.Draw(dc);
        return;
    }
    if (current && look->parity == parity && !look->box.isEmpty()) {
        const QRect box = look->box.translated(origin.x, origin.y);
        const QRect area = box.intersected(clip);
        if (area.isEmpty())
            return; // nothing the item draws is in view
        // The first use of a look is timed: a look that costs more to check and copy than
        // the item took to draw is given back, and the item drawn from then on.
        const bool weigh = !look->weighed && g_weighing.load(std::memory_order_relaxed);
        const Clock::time_point start = weigh ? Clock::now() : Clock::time_point();
        if (UnderAsKept(*image, area, *look, box)) {
            CopyIn(*image, area, look->after, box);
            g_reused.fetch_add(1, std::memory_order_relaxed);
            if (weigh && Clock::now() - start > look->drawing) {
                std::lock_guard lock(g_mutex);
                DropPixels(*look);
                look->refused = true;
                look->cheaper = true;
                g_cheaper.fetch_add(1, std::memory_order_relaxed);
                return;
            }
            look->weighed = look->weighed || weigh;
            MarkPainted(*look, tick);
            return;
        }
    }

    // Drawn anew; its look is taken when all it can reach, and the ring around that, is
    // within the clip and the image (what is cut off could not be checked).
    const std::optional<CRect> ink = inkBox();
    QRect box, watched;
    if (ink && !ink->IsRectEmpty()) {
        box = QRect(QPoint(ink->left + origin.x, ink->top + origin.y),
                    QPoint(ink->right + origin.x - 1, ink->bottom + origin.y - 1));
        watched = box.adjusted(-kWatchedRing, -kWatchedRing, kWatchedRing, kWatchedRing);
    }
    const std::size_t bytes = std::size_t(box.width()) * std::size_t(box.height()) * 8;
    if (box.isEmpty() || !clip.contains(watched) || bytes > canvas_looks::Budget() / 4) {
        item.Draw(dc);
        return;
    }
    const std::size_t count = std::size_t(box.width()) * std::size_t(box.height());
    std::vector<std::uint32_t> spare;
    bool room = false;
    {
        std::lock_guard lock(g_mutex);
        room = RoomFor(bytes, tick, false);
        if (room)
            spare = TakeSpare(count);
    }
    if (!room) {
        // (drawn without the lock: a box draws its items, and their looks take it)
        g_declined.fetch_add(1, std::memory_order_relaxed);
        item.Draw(dc);
        return;
    }
    // The ring around the box must be as it was after drawing (ink there means the item
    // reaches past its claim): its pixels are kept before drawing. Those under the box
    // are kept only when they are not all one colour (mostly they are the page's fill).
    const QRect ringRows[] = {QRect(watched.left(), watched.top(), watched.width(), kWatchedRing),
                              QRect(watched.left(), box.bottom() + 1, watched.width(), kWatchedRing),
                              QRect(watched.left(), box.top(), kWatchedRing, box.height()),
                              QRect(box.right() + 1, box.top(), kWatchedRing, box.height())};
    std::vector<std::uint32_t> ringBefore;
    ringBefore.reserve(std::size_t(watched.width()) * std::size_t(watched.height())
                       - std::size_t(box.width()) * std::size_t(box.height()));
    for (const QRect& ring : ringRows)
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            ringBefore.insert(ringBefore.end(), Row(*image, y, ring.left()),
                              Row(*image, y, ring.left()) + ring.width());
    const std::uint32_t first = *Row(*image, box.top(), box.left());
    const bool plain = AllOf(*image, box, first);
    std::vector<std::uint32_t> boxBefore =
        plain ? std::vector<std::uint32_t>() : CopyOut(*image, box, std::move(spare));
    const Clock::time_point start = Clock::now();
    item.Draw(dc);
    const Clock::duration drawing = Clock::now() - start;
    std::lock_guard lock(g_mutex);
    std::unique_ptr<CKeptLook>& kept = g_looks[&item];
    if (!kept) {
        kept = std::make_unique<CKeptLook>();
        g_lookCount = g_looks.size();
    }
    look = kept.get();
    DropPixels(*look);
    look->generation = generation;
    look->width = item.m_nWidth;
    look->height = item.m_nHeight;
    look->shown = shown;
    look->parity = parity;
    look->drawing = drawing;
    look->weighed = false;
    look->refused = false;
    look->cheaper = false;
    std::size_t at = 0;
    for (const QRect& ring : ringRows) {
        if (!SameAs(*image, ring, ringBefore, ring, at))
            look->refused = true;
        at += std::size_t(ring.width()) * std::size_t(ring.height());
    }
    if (look->refused) {
        GiveBack(spare);
        return;
    }
    look->box = box.translated(-origin.x, -origin.y);
    look->under = first;
    look->uniform = plain;
    if (!plain)
        look->before = std::move(boxBefore);
    if (spare.capacity() == 0) // (moved into the box's pixels before)
        spare = TakeSpare(count);
    look->after = CopyOut(*image, box, std::move(spare));
    if (!RoomFor(look->Bytes(), tick, true)) {
        // (the looks drawn inside the item, its children, took the room meanwhile)
        DropPixels(*look);
        g_declined.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    look->painted = tick;
    g_order.push_front(look);
    look->place = g_order.begin();
    look->listed = true;
    g_bytes += look->Bytes();
    g_taken.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// The places, each with where its drawing reaches.
std::vector<CanvasPlace> PlacesWithInk(std::vector<CanvasPlace> places,
                                       const std::function<std::optional<CRect>(CItem&)>& ink)
{
    for (CanvasPlace& place : places) {
        place.ink = ink(*place.item);
        place.inkKnown = true;
    }
    return places;
}

// Where a place's drawing reaches on the device (empty: nowhere); false when anywhere.
bool DeviceReach(const CanvasPlace& place, const QPoint& origin, QRect& reach)
{
    if (!place.inkKnown || !place.ink)
        return false;
    reach = QRect();
    if (place.ink->IsRectEmpty())
        return true;
    const std::int64_t l = std::int64_t(place.box.left) + place.ink->left + origin.x();
    const std::int64_t t = std::int64_t(place.box.top) + place.ink->top + origin.y();
    const std::int64_t r = std::int64_t(place.box.left) + place.ink->right + origin.x();
    const std::int64_t b = std::int64_t(place.box.top) + place.ink->bottom + origin.y();
    constexpr std::int64_t kFar = std::int64_t(1) << 29;
    if (l < -kFar || t < -kFar || r > kFar || b > kFar)
        return false;
    reach = QRect(QPoint(int(l), int(t)), QPoint(int(r) - 1, int(b) - 1));
    return true;
}

CPageLook* PageLookOf(const CItem& page)
{
    const auto found =
        std::find_if(g_pageLooks.begin(), g_pageLooks.end(), [&](const auto& look) { return look->page == &page; });
    return found == g_pageLooks.end() ? nullptr : found->get();
}

// The look of the page is current for a paint at origin and clip over an image of imageSize
// after changes that named only items (and some change since it was taken).
bool LookCurrentAfterNamedChanges(const CPageLook& look, const QPoint& origin, const QRect& clip,
                                  const QSize& imageSize, std::uint64_t stamp)
{
    return look.holds && look.placesKnown && look.stamp != stamp && look.origin == origin && look.clip == clip
        && look.imageSize == imageSize && look.stamp >= g_unnamedStamp.load(std::memory_order_relaxed);
}

// The rectangles as a region: each (cut at the clip) on its own while they are few, else
// their bounding box.
QRegion RegionOf(const std::vector<QRect>& rects, const QRect& clip)
{
    QRegion region;
    // (a rectangle is often there twice, where an item stood and stands; past many, their
    // union costs more than drawing their box)
    if (rects.size() > std::size_t(16 * canvas_looks::kDamageRects)) {
        QRect box;
        for (const QRect& rect : rects)
            box |= rect;
        return QRegion(box.intersected(clip));
    }
    for (const QRect& rect : rects)
        region |= rect.intersected(clip);
    if (region.rectCount() > canvas_looks::kDamageRects)
        return QRegion(region.boundingRect());
    return region;
}

// The pixels a region covers (its rectangles do not overlap).
std::int64_t AreaOf(const QRegion& region)
{
    std::int64_t area = 0;
    for (const QRect& rect : region)
        area += std::int64_t(rect.width()) * rect.height();
    return area;
}

} // namespace

namespace canvas_looks {

QRegion DamageRegion(const std::vector<QRect>& rects, const QRect& clip) { return RegionOf(rects, clip); }

} // namespace canvas_looks

namespace {

// Where the page as it stands now differs from its look: the region (device pixels, within
// the clip; a rectangle for each item's old and new reach) where the items named since the
// look, those that moved or grew and those showing a changed item stood and stand (the first
// place is the page's own: a change of it is not told); now gets the places with their ink.
// Nullopt when it cannot be told, or when the region covers over half the clip (drawn whole
// for less).
std::optional<QRegion> RegionSinceLook(const CItem& page, const QPoint& origin, const QRect& clip,
                                       const QSize& imageSize, std::uint64_t stamp,
                                       const std::function<std::vector<CanvasPlace>()>& places,
                                       const std::function<std::optional<CRect>(CItem&)>& ink,
                                       const std::vector<CItem*>& shownBeside, std::vector<CanvasPlace>& now)
{
    std::shared_ptr<const std::vector<CanvasPlace>> wasHeld;
    std::unordered_set<const CItem*> named;
    {
        std::lock_guard lock(g_mutex);
        const CPageLook* look = PageLookOf(page);
        if (!look || !look->places || !LookCurrentAfterNamedChanges(*look, origin, clip, imageSize, stamp))
            return std::nullopt;
        for (const auto& [at, item] : g_namedSince)
            if (at > look->stamp)
                named.insert(item);
        wasHeld = look->places;
    }
    const std::vector<CanvasPlace>& was = *wasHeld;
    now = places();
    if (now.empty() || was.empty() || now.front().item != &page || was.front().item != &page
        || now.front().box != was.front().box || now.front().key != was.front().key)
        return std::nullopt;
    now.front().ink = was.front().ink;
    now.front().inkKnown = true;
    std::unordered_map<const CItem*, std::size_t> wasAt; // (made when the order differs)
    std::vector<char> seen(was.size(), 0);
    seen[0] = 1;
    std::unordered_set<const CItem*> namedHere;
    std::vector<QRect> rects;
    bool known = true;
    // (each reach cut at the clip: an item out of view adds nothing)
    const auto add = [&](const CanvasPlace& place) {
        QRect reach;
        if (!DeviceReach(place, origin, reach))
            known = false;
        else if (reach.intersects(clip))
            rects.push_back(reach.intersected(clip));
    };
    // Both lists walked in step: an item stands where the one after the last found stood, or
    // a few places on (those between went: a Delete, a Cut); it is new when the item standing
    // there comes a few places later here (a Paste, an insert) or when the items after both
    // meet again (it replaces that one: an item an Undo read anew). Only else is it looked up.
    // (An item taken for new whose old place goes unseen adds both reaches: never less.)
    constexpr std::size_t kStep = 8;
    std::size_t next = 1; // in was
    const auto stepTo = [&](std::size_t i) -> std::size_t {
        const CItem* item = now[i].item;
        if (next >= was.size())
            return was.size();
        if (was[next].item == item)
            return next;
        for (std::size_t k = next + 1; k < was.size() && k <= next + kStep; ++k)
            if (was[k].item == item && !seen[k])
                return k;
        for (std::size_t d = 1; d <= kStep && i + d < now.size(); ++d) {
            if (now[i + d].item == was[next].item)
                return was.size();
            if (next + d < was.size() && now[i + d].item == was[next + d].item) {
                ++next; // (the one it replaces)
                return was.size();
            }
        }
        if (wasAt.empty())
            for (std::size_t k = 1; k < was.size(); ++k)
                wasAt.emplace(was[k].item, k);
        const auto found = wasAt.find(item);
        return found == wasAt.end() ? was.size() : found->second;
    };
    for (std::size_t i = 1; i < now.size() && known; ++i) {
        CanvasPlace& place = now[i];
        const std::size_t at = stepTo(i);
        if (at < was.size() && at >= next)
            next = at + 1;
        const bool isNamed = named.count(place.item) != 0;
        if (isNamed)
            namedHere.insert(place.item);
        if (at == was.size() || seen[at]) { // new here
            place.ink = ink(*place.item);
            place.inkKnown = true;
            add(place);
            continue;
        }
        seen[at] = 1;
        const CanvasPlace& old = was[at];
        if (!isNamed && place.shown == old.shown && old.box == place.box) {
            place.ink = old.ink;
            place.inkKnown = old.inkKnown;
            continue;
        }
        place.ink = ink(*place.item);
        place.inkKnown = true;
        add(old);
        add(place);
    }
    for (std::size_t k = 1; k < was.size() && known; ++k)
        if (!seen[k])
            add(was[k]); // gone
    if (!known)
        return std::nullopt;
    if (namedHere.size() != named.size()) {
        // A named item not drawn here lies elsewhere (another page or band: nothing of this
        // canvas, where it is not cloned or shown by a kind showing others) or inside an item
        // drawn here: then where it shows is not told.
        CItemList inside;
        for (std::size_t i = 1; i < now.size(); ++i)
            if (const CGroupItem* group = now[i].item->AsGroup(); group && !group->GetChildren().empty())
                now[i].item->CollectItems(inside);
        for (const CItem* item : inside)
            if (named.count(item) && !namedHere.count(item))
                return std::nullopt;
        // Nor is where an item shows that is drawn beside the page (its bands).
        CItemList beside;
        for (CItem* root : shownBeside)
            if (root) {
                beside.push_back(root);
                root->CollectItems(beside);
            }
        for (const CItem* item : beside)
            if (named.count(item))
                return std::nullopt;
    }
    QRegion region = RegionOf(rects, clip);
    if (AreaOf(region) > std::int64_t(clip.width()) * clip.height() / 2)
        return std::nullopt; // (drawn whole for less)
    return region;
}

// The page's look taken before changes that named only items: its pixels copied, and the
// page drawn again where they changed (RegionSinceLook). False, having drawn nothing, when
// that cannot be done.
bool RedrawChangedRegion(CDC* dc, QImage& image, const CItem& page, const QPoint& origin, const QRect& clip,
                         std::uint64_t stamp, const std::function<std::uint64_t()>& fingerprint,
                         const std::function<std::vector<CanvasPlace>()>& places,
                         const std::function<std::optional<CRect>(CItem&)>& ink,
                         const std::function<void(const std::vector<CItem*>&)>& drawOnly,
                         const std::function<void()>& draw)
{
    if (!kept_state::On(KeptState::PageRegions))
        return false;
    std::vector<CanvasPlace> now;
    const std::optional<QRegion> changed =
        RegionSinceLook(page, origin, clip, image.size(), stamp, places, ink, {}, now);
    if (!changed)
        return false;
    const QRegion& region = *changed;
    const auto current = [&](const CPageLook& look) {
        return LookCurrentAfterNamedChanges(look, origin, clip, image.size(), stamp);
    };
    {
        std::lock_guard lock(g_mutex);
        CPageLook* look = PageLookOf(page);
        if (!look || !current(*look) || !SameAs(image, clip, look->before, clip))
            return false;
        // The page's pixels of before, but where it is drawn again, what lies under it (the
        // page draws over it, not over what it drew before).
        std::vector<std::vector<std::uint32_t>> under;
        for (const QRect& rect : region)
            under.push_back(CopyOut(image, rect, std::vector<std::uint32_t>()));
        CopyIn(image, clip, look->after, clip);
        std::size_t at = 0;
        for (const QRect& rect : region)
            CopyIn(image, rect, under[at++], rect);
    }
    for (const QRect& rect : region) {
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(rect.left() - origin.x(), rect.top() - origin.y(), rect.right() + 1 - origin.x(),
                              rect.bottom() + 1 - origin.y());
        // Only the items whose drawing reaches the rectangle (all the others' reach is known).
        std::vector<CItem*> reaching;
        for (std::size_t i = 1; i < now.size(); ++i) {
            QRect reach;
            if (!DeviceReach(now[i], origin, reach) || reach.intersects(rect))
                reaching.push_back(now[i].item);
        }
        if (drawOnly)
            drawOnly(reaching);
        else
            draw();
        dc->RestoreDC(saved);
    }
    const bool unchanged = g_stamp.load(std::memory_order_relaxed) == stamp;
    const std::uint64_t drawnFingerprint = unchanged ? fingerprint() : 0;
    std::lock_guard lock(g_mutex);
    CPageLook* look = PageLookOf(page);
    if (!look)
        return true;
    if (!unchanged || look->after.size() != std::size_t(clip.width()) * std::size_t(clip.height())) {
        look->holds = false; // (changed while drawn: not kept)
        return true;
    }
    for (const QRect& rect : region)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memcpy(&look->after[std::size_t(y - clip.top()) * std::size_t(clip.width())
                                     + std::size_t(rect.left() - clip.left())],
                        Row(image, y, rect.left()), std::size_t(rect.width()) * sizeof(std::uint32_t));
    look->stamp = stamp;
    look->fingerprint = drawnFingerprint;
    look->places = std::make_shared<const std::vector<CanvasPlace>>(std::move(now));
    g_regionRedraws.fetch_add(1, std::memory_order_relaxed);
    return true;
}

} // namespace

namespace canvas_looks {

std::optional<QRegion> WindowRegionSince(const CItem& page, const QPoint& origin, const QRect& clip,
                                         const QSize& imageSize,
                                         const std::function<std::vector<CanvasPlace>()>& places,
                                         const std::function<std::optional<CRect>(CItem&)>& ink,
                                         const std::vector<CItem*>& shownBeside)
{
    if (!kept_state::On(KeptState::PageRegions) || !kept_state::On(KeptState::ItemLooks)
        || !kept_state::On(KeptState::PageLooks) || !kept_state::On(KeptState::WindowRegions))
        return std::nullopt;
    std::vector<CanvasPlace> now;
    return RegionSinceLook(page, origin, clip, imageSize, g_stamp.load(std::memory_order_relaxed), places, ink,
                           shownBeside, now);
}

CWindowRegionPaint::CWindowRegionPaint() : m_was(t_windowRegion)
{
    t_windowRegion = true;
    g_windowRegions.fetch_add(1, std::memory_order_relaxed);
}

CWindowRegionPaint::~CWindowRegionPaint() { t_windowRegion = m_was; }

std::uint64_t WindowRegionPaints() { return g_windowRegions.load(std::memory_order_relaxed); }

} // namespace canvas_looks

void DrawCanvasWithLook(CDC* dc, const CItem& page, const std::function<std::uint64_t()>& fingerprint,
                        const std::function<void()>& draw)
{
    DrawCanvasWithLook(dc, page, fingerprint, nullptr, nullptr, nullptr, draw);
}

void DrawCanvasWithLook(CDC* dc, const CItem& page, const std::function<std::uint64_t()>& fingerprint,
                        const std::function<std::vector<CanvasPlace>()>& places,
                        const std::function<std::optional<CRect>(CItem&)>& ink,
                        const std::function<void(const std::vector<CItem*>&)>& drawOnly,
                        const std::function<void()>& draw)
{
    QImage* image = nullptr;
    CPoint at;
    QRect clip;
    // (a window's repaint of a region draws it from scratch and leaves the page's look as
    // it is: the look stays the base of the next region)
    if (!kept_state::On(KeptState::ItemLooks) || !kept_state::On(KeptState::PageLooks) || t_windowRegion
        || !PlainPixels(dc, image, at, clip)) {
        draw();
        return;
    }
    const QPoint origin(at.x, at.y);
    const std::uint64_t stamp = g_stamp.load(std::memory_order_relaxed);
    const std::size_t count = std::size_t(std::max(0, clip.width())) * std::size_t(std::max(0, clip.height()));
    if (clip.isEmpty() || count * 8 > canvas_looks::Budget() / 4) {
        draw();
        return;
    }
    if (places && ink
        && RedrawChangedRegion(dc, *image, page, origin, clip, stamp, fingerprint, places, ink, drawOnly, draw))
        return;
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(g_mutex);
    auto found =
        std::find_if(g_pageLooks.begin(), g_pageLooks.end(), [&](const auto& look) { return look->page == &page; });
    if (found == g_pageLooks.end()) {
        if (g_pageLooks.size() == kPageLooks)
            g_pageLooks.pop_back();
        g_pageLooks.insert(g_pageLooks.begin(), std::make_unique<CPageLook>());
        g_pageLooks.front()->page = &page;
    } else {
        std::rotate(g_pageLooks.begin(), found, found + 1);
    }
    g_pageLookCount = g_pageLooks.size();
    CPageLook& look = *g_pageLooks.front();
    // The fingerprint (a walk over every item of the page) is worked out only where a look
    // is used or taken: a page repainted once after each edit never pays for it.
    const bool same =
        look.stamp == stamp && look.origin == origin && look.clip == clip && look.imageSize == image->size();
    if (!same) {
        // Paints in the same place after changes that named what they changed count on: a
        // page edited after a scroll has its look again by the third paint there, and the
        // edits after it paint only what they change.
        const bool placed = look.origin == origin && look.clip == clip && look.imageSize == image->size()
            && look.stamp >= g_unnamedStamp.load(std::memory_order_relaxed);
        // (what a use cost stays, to weigh the next look; the memory stays for its pixels)
        look.stamp = stamp;
        look.origin = origin;
        look.clip = clip;
        look.imageSize = image->size();
        if (!placed)
            look.paints = 0;
        look.cheaper = look.weighed = look.holds = false;
        look.placesKnown = false;
        look.drawing = {};
    } else if (look.holds) {
        const Clock::time_point start = Clock::now();
        if (fingerprint() == look.fingerprint && SameAs(*image, clip, look.before, clip)) {
            CopyIn(*image, clip, look.after, clip);
            g_pagesReused.fetch_add(1, std::memory_order_relaxed);
            if (!look.weighed && g_weighing.load(std::memory_order_relaxed)) {
                look.weighed = true;
                look.using_ = Clock::now() - start;
                if (look.using_ > look.drawing) {
                    look.cheaper = true;
                    look.holds = false;
                }
            }
            return;
        }
        // items moved, or other pixels under the page, than when it was taken: taken anew
        look.holds = false;
        look.paints = 0;
    }
    // Not taken when drawing took less than a use of the look did before.
    const bool take =
        ++look.paints >= 3 && !look.cheaper && !(look.using_ > Clock::duration::zero() && look.drawing <= look.using_);
    std::vector<std::uint32_t> before, after;
    if (take) {
        before.swap(look.before);
        after.swap(look.after);
        before.clear();
        after.clear();
    }
    lock.unlock();
    const std::uint64_t drawnFingerprint = take ? fingerprint() : 0;
    std::vector<CanvasPlace> drawnPlaces;
    if (take && places && ink)
        drawnPlaces = PlacesWithInk(places(), ink);
    if (take)
        before = CopyOut(*image, clip, std::move(before));
    const Clock::time_point start = Clock::now();
    draw();
    const Clock::duration drawing = Clock::now() - start;
    // (what was drawn is kept only when nothing changed while drawing)
    const bool keep = take && g_stamp.load(std::memory_order_relaxed) == stamp;
    if (keep)
        after = CopyOut(*image, clip, std::move(after));
    lock.lock();
    found = std::find_if(g_pageLooks.begin(), g_pageLooks.end(), [&](const auto& look) { return look->page == &page; });
    if (found == g_pageLooks.end())
        return; // forgotten meanwhile
    CPageLook& now = **found;
    if (take && !now.holds) {
        now.before.swap(before);
        now.after.swap(after);
    }
    if (now.stamp != stamp || now.origin != origin || now.clip != clip || now.holds)
        return; // another paint took its place meanwhile
    now.drawing = drawing;
    if (keep) {
        now.fingerprint = drawnFingerprint;
        now.holds = true;
        now.weighed = false;
        now.places = std::make_shared<const std::vector<CanvasPlace>>(std::move(drawnPlaces));
        now.placesKnown = places && ink;
    }
}
