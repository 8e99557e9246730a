#include "document/EditLayout.h"

#include "document/KJDoc.h"
#include "model/CanvasLooks.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/SliderItem.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The containers an item lies in, outermost first: its page, band or master, the groups
// around it, a slider and its slide for the items of a slide.
using ContainerPath = std::vector<CGroupItem*>;

// Calls visit(item, path) for each item under group, depth first, with the containers down
// to it, until visit answers true (then true).
template <class Visit> bool WalkWithPath(CGroupItem& group, ContainerPath& path, const Visit& visit)
{
    path.push_back(&group);
    for (const auto& child : group.GetChildren()) {
        if (visit(*child, path))
            return true;
        auto* inner = dynamic_cast<CGroupItem*>(child.get());
        if (!inner)
            continue;
        if (WalkWithPath(*inner, path, visit))
            return true;
        if (auto* slider = dynamic_cast<CSliderItem*>(inner)) {
            path.push_back(slider);
            for (auto& slide : slider->m_frames)
                if (visit(*slide, path) || WalkWithPath(*slide, path, visit))
                    return true;
            path.pop_back();
        }
    }
    path.pop_back();
    return false;
}

// Where the given items lie, found in the trees of roots: most edits change a few items of
// the page they snapshot, so its own children are looked through first, and the whole
// trees only for what is not found there. An item in no tree (gone) has no path.
class CItemPlaces {
public:
    CItemPlaces(const std::vector<CItem*>& items, const std::vector<CGroupItem*>& roots)
        : m_pending(items.begin(), items.end())
    {
        for (CGroupItem* root : roots) {
            for (const auto& child : root->GetChildren())
                if (m_pending.erase(child.get()) != 0)
                    m_paths.emplace(child.get(), ContainerPath{root});
            if (m_pending.empty())
                return;
        }
        ContainerPath path;
        for (CGroupItem* root : roots)
            if (WalkWithPath(*root, path, [this](CItem& item, const ContainerPath& at) {
                    if (m_pending.erase(&item) != 0)
                        m_paths.emplace(&item, at);
                    return m_pending.empty();
                }))
                return;
    }
    // Null when the item was not found.
    const ContainerPath* PathOf(const CItem* item) const
    {
        const auto found = m_paths.find(item);
        return found == m_paths.end() ? nullptr : &found->second;
    }

private:
    std::unordered_set<const CItem*> m_pending;
    std::unordered_map<const CItem*, ContainerPath> m_paths;
};

// Stacks again the containers of path that item flows in, outwards while they flow too.
void RestackOutwards(const ContainerPath& path, const CItem& item)
{
    const CItem* flowing = &item;
    for (std::size_t at = path.size(); at > 0 && !flowing->m_bPositioned;) {
        CGroupItem* parent = path[--at];
        parent->RecalcLayout();
        flowing = parent;
    }
}

// Lays the item out as its container lays out each child, then stacks again every
// container it flows in.
void LayOutInPlace(const ContainerPath& path, CItem& item)
{
    if (path.empty())
        return;
    path.back()->LayoutChild(item);
    RestackOutwards(path, item);
}

// The image clones of the project with where they lie, in the order of its trees.
struct CloneAt {
    CImageCloneItem* clone;
    ContainerPath path;
};
std::vector<CloneAt> ClonesOf(const std::vector<CGroupItem*>& roots)
{
    std::vector<CloneAt> clones;
    if (CImageCloneItem::Alive() == 0)
        return clones; // none anywhere: no walk through every item
    ContainerPath path;
    for (CGroupItem* root : roots)
        WalkWithPath(*root, path, [&clones](CItem& item, const ContainerPath& at) {
            if (auto* clone = dynamic_cast<CImageCloneItem*>(&item))
                clones.push_back({clone, at});
            return false;
        });
    return clones;
}

// Lays out the given items found in the project (not the pages, bands and masters) and the
// image clones that show one of them, an item inside them or inside a given page, band or
// master (while restoring, or when the change named no other item). clonesOnly: the items
// were laid out already, only the clones showing them are measured again.
void LayOutItems(CKJDoc& doc, const std::vector<CItem*>& wanted, bool restoring, bool tookItemsAway = false,
                 bool clonesOnly = false, const CItem* holder = nullptr)
{
    // The project's trees; its items are looked for first in those the change touched whole
    // (the page it snapshots holds them mostly).
    const std::vector<CGroupItem*> roots = ProjectRoots(doc);
    const std::unordered_set<const CItem*> rootSet(roots.begin(), roots.end());
    std::vector<CGroupItem*> touchedFirst;
    for (CItem* candidate : wanted)
        if (rootSet.count(candidate) > 0)
            touchedFirst.push_back(static_cast<CGroupItem*>(candidate));
    for (CGroupItem* root : roots)
        if (std::find(touchedFirst.begin(), touchedFirst.end(), root) == touchedFirst.end())
            touchedFirst.push_back(root);
    std::vector<CItem*> items;
    for (CItem* candidate : wanted)
        if (rootSet.count(candidate) == 0)
            items.push_back(candidate);
    // (items only measured again for their clones are where they were just laid out)
    const CItemPlaces places(clonesOnly ? std::vector<CItem*>() : items, touchedFirst);
    // (the project is walked for its clones only when what is laid out shows in one)
    std::unordered_set<const CItem*> sources, sourcesReached;
    CImageCloneItem::AddLiveSources(sources);
    // What is laid out here is named by the change it belongs to; a restore has made every
    // look stale already.
    canvas_looks::BeginChange();
    std::unordered_set<const CItem*> laidOut;
    // A change that named items besides the page, band or master it snapshots (touched or
    // taken away) changed those items alone, as the looks take it at its word: the sources in
    // the rest of that page are as they were, and their clones keep their measure (measured
    // again, each would count as changed: read anew by the Undo, drawn again).
    const bool namedItems = !items.empty() || tookItemsAway;
    // The box holding what the change named is stacked again after its items are laid out.
    CGroupItem* holderBox = nullptr;
    const ContainerPath* holderPath = nullptr;
    for (CItem* candidate : wanted) {
        const bool root = rootSet.count(candidate) > 0;
        const ContainerPath* path = root ? nullptr : places.PathOf(candidate);
        if ((!root && !path && !clonesOnly) || laidOut.count(candidate) > 0)
            continue; // gone, or inside one laid out already
        CItem& item = *candidate;
        CItemList inside{&item};
        if (root && namedItems && !restoring)
            continue;
        if (candidate == holder && path && !clonesOnly && !restoring) {
            holderBox = dynamic_cast<CGroupItem*>(candidate);
            holderPath = path;
            if (holderBox) {
                if (sources.count(candidate) > 0)
                    sourcesReached.insert(candidate);
                continue;
            }
        }
        item.CollectItems(inside);
        if (!sources.empty())
            for (const CItem* reached : inside)
                if (sources.count(reached) > 0)
                    sourcesReached.insert(reached);
        if (!root && !clonesOnly) {
            LayOutInPlace(*path, item);
            laidOut.insert(inside.begin(), inside.end());
        }
    }
    if (holderBox && laidOut.count(holderBox) == 0) {
        holderBox->RecalcLayout();
        RestackOutwards(*holderPath, *holderBox);
    }
    // A clone is measured from its source's look: after the source, also when it lies in a
    // page, band or master touched whole (whose items are not laid out here) or was laid
    // out itself before its source.
    if (!sourcesReached.empty())
        for (const CloneAt& at : ClonesOf(roots))
            if (at.clone->m_pSource && sourcesReached.count(at.clone->m_pSource) > 0)
                LayOutInPlace(at.path, *at.clone);
    canvas_looks::EndChange();
}

} // namespace

std::vector<CGroupItem*> ProjectRoots(const CKJDoc& doc)
{
    std::vector<CGroupItem*> roots;
    for (auto& p : doc.m_pages)
        roots.push_back(p.get());
    for (auto& b : doc.m_headerBands)
        roots.push_back(b.get());
    for (auto& b : doc.m_footerBands)
        roots.push_back(b.get());
    for (auto& m : doc.m_masters)
        roots.push_back(m.get());
    return roots;
}

void LayOutRestored(CKJDoc& doc, CItem& restored)
{
    restored.SetSiteStyles(&doc.m_styles);
    CItemList inside{&restored};
    restored.CollectItems(inside);
    for (CItem* item : inside)
        doc.BindItemClass(*item);
    // A page, band or master read back is laid out whole by the restore.
    LayOutItems(doc, {&restored}, true);
}

std::vector<CItem*> ContainersOf(const CKJDoc& doc, const CItem& object)
{
    std::vector<CItem*> found;
    ContainerPath path;
    for (CGroupItem* root : ProjectRoots(doc))
        if (WalkWithPath(*root, path, [&](CItem& item, const ContainerPath& at) {
                if (&item != &object)
                    return false;
                found.assign(at.begin(), at.end());
                return true;
            }))
            break;
    return found;
}

void LayOutAdded(CKJDoc& doc, CGroupItem& group, const std::vector<CItem*>& added)
{
    if (auto* page = dynamic_cast<CPage*>(&group))
        page->EnsureLayout();
    for (CItem* item : added) {
        item->SetSiteStyles(&doc.m_styles);
        group.LayoutChild(*item);
    }
    group.RecalcLayout();
}

void LayOutClonesOf(CKJDoc& doc, const std::vector<CItem*>& items, CItem* holder)
{
    if (holder) {
        const CItemPlaces places({holder}, ProjectRoots(doc));
        if (const ContainerPath* path = places.PathOf(holder)) {
            canvas_looks::BeginChange();
            RestackOutwards(*path, *holder);
            canvas_looks::EndChange();
        }
    }
    if (!items.empty())
        LayOutItems(doc, items, false, false, true);
}

void LayOutEdited(CKJDoc& doc, const std::vector<CItem*>& touched, bool tookItemsAway, const CItem* holder)
{
    if (!touched.empty())
        LayOutItems(doc, touched, false, tookItemsAway, false, holder);
}
