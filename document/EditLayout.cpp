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

// Where the items of the project lie: the container of each (a slide's for the items of a
// slider's slides), and the image clones.
struct ProjectTree {
    std::unordered_map<const CItem*, CGroupItem*> parentOf;
    std::vector<CImageCloneItem*> clones;

    explicit ProjectTree(CKJDoc& doc)
    {
        for (auto& p : doc.m_pages)
            Walk(*p);
        for (auto& b : doc.m_headerBands)
            Walk(*b);
        for (auto& b : doc.m_footerBands)
            Walk(*b);
        for (auto& m : doc.m_masters)
            Walk(*m);
    }
    void Walk(CGroupItem& group)
    {
        for (const auto& child : group.GetChildren()) {
            parentOf.emplace(child.get(), &group);
            if (auto* clone = dynamic_cast<CImageCloneItem*>(child.get()))
                clones.push_back(clone);
            if (auto* inner = dynamic_cast<CGroupItem*>(child.get()))
                Walk(*inner);
            if (auto* slider = dynamic_cast<CSliderItem*>(child.get()))
                for (auto& slide : slider->m_frames) {
                    parentOf.emplace(slide.get(), slider);
                    Walk(*slide);
                }
        }
    }
    CGroupItem* ParentOf(const CItem* item) const
    {
        const auto found = parentOf.find(item);
        return found == parentOf.end() ? nullptr : found->second;
    }
};

// Lays the item out as its container lays out each child, then stacks again every
// container it flows in, outwards while they flow too.
void LayOutInPlace(const ProjectTree& tree, CItem& item)
{
    CGroupItem* parent = tree.ParentOf(&item);
    if (!parent)
        return;
    parent->LayoutChild(item);
    const CItem* flowing = &item;
    while (parent && !flowing->m_bPositioned) {
        parent->RecalcLayout();
        flowing = parent;
        parent = tree.ParentOf(parent);
    }
}

// Lays out the given items found in the project (not the pages, bands and masters) and the
// image clones that show one of them, an item inside them or inside a given page, band or
// master.
void LayOutItems(CKJDoc& doc, const std::vector<CItem*>& wanted)
{
    const ProjectTree tree(doc);
    std::unordered_set<const CItem*> roots;
    for (auto& p : doc.m_pages)
        roots.insert(p.get());
    for (auto& b : doc.m_headerBands)
        roots.insert(b.get());
    for (auto& b : doc.m_footerBands)
        roots.insert(b.get());
    for (auto& m : doc.m_masters)
        roots.insert(m.get());
    // What is laid out here is named by the change it belongs to; a restore has made every
    // look stale already.
    canvas_looks::BeginChange();
    std::unordered_set<const CItem*> reached, laidOut;
    for (CItem* candidate : wanted) {
        const bool root = roots.count(candidate) > 0;
        if ((!root && !tree.ParentOf(candidate)) || laidOut.count(candidate) > 0)
            continue; // gone, or inside one laid out already
        CItem& item = *candidate;
        CItemList inside{&item};
        item.CollectItems(inside);
        reached.insert(inside.begin(), inside.end());
        if (!root) {
            LayOutInPlace(tree, item);
            laidOut.insert(inside.begin(), inside.end());
        }
    }
    // A clone is measured from its source's look: after the source, also when it lies in a
    // page, band or master touched whole (whose items are not laid out here) or was laid
    // out itself before its source.
    for (CImageCloneItem* clone : tree.clones)
        if (clone->m_pSource && reached.count(clone->m_pSource) > 0)
            LayOutInPlace(tree, *clone);
    canvas_looks::EndChange();
}

} // namespace

void LayOutRestored(CKJDoc& doc, CItem& restored)
{
    restored.SetSiteStyles(&doc.m_styles);
    CItemList inside{&restored};
    restored.CollectItems(inside);
    for (CItem* item : inside)
        doc.BindItemClass(*item);
    // A page, band or master read back is laid out whole by the restore.
    LayOutItems(doc, {&restored});
}

void LayOutEdited(CKJDoc& doc, const std::vector<CItem*>& touched)
{
    if (!touched.empty())
        LayOutItems(doc, touched);
}
