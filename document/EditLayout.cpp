#include "document/EditLayout.h"

#include "document/KJDoc.h"
#include "model/CanvasLooks.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/items/ImageCloneItem.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The trees opening a project lays out: pages, bands and masters.
std::vector<CGroupItem*> Roots(CKJDoc& doc)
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

// Lays out the chosen roots, then every other root with an image clone whose source lies in
// one of them (a clone takes its box from its source, as loading measures it).
void LayOut(std::vector<CGroupItem*>& roots, std::vector<bool>& chosen, std::vector<CItemList>& items)
{
    // What is laid out here is named by the change it belongs to; a restore has made every
    // look stale already.
    canvas_looks::BeginChange();
    std::unordered_set<const CItem*> laidOut;
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (chosen[i]) {
            roots[i]->LayoutChildren();
            laidOut.insert(items[i].begin(), items[i].end());
        }
    if (!laidOut.empty())
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (chosen[i])
                continue;
            const bool cloneOfLaidOut = std::any_of(items[i].begin(), items[i].end(), [&](const CItem* item) {
                const auto* clone = dynamic_cast<const CImageCloneItem*>(item);
                return clone && clone->m_pSource && laidOut.count(clone->m_pSource) > 0;
            });
            if (cloneOfLaidOut)
                roots[i]->LayoutChildren();
        }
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
    std::vector<CGroupItem*> roots = Roots(doc);
    std::vector<bool> chosen(roots.size());
    std::vector<CItemList> items(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        roots[i]->CollectItems(items[i]);
        chosen[i] = roots[i] == &restored
            || std::find(items[i].begin(), items[i].end(), &restored) != items[i].end();
    }
    LayOut(roots, chosen, items);
}

void LayOutEdited(CKJDoc& doc, const std::vector<CItem*>& touched, bool wholeSite)
{
    if (touched.empty() && !wholeSite)
        return;
    const std::unordered_set<const CItem*> wanted(touched.begin(), touched.end());
    std::vector<CGroupItem*> roots = Roots(doc);
    std::vector<bool> chosen(roots.size());
    std::vector<CItemList> items(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        roots[i]->CollectItems(items[i]);
        chosen[i] = wholeSite || wanted.count(roots[i]) > 0
            || std::any_of(items[i].begin(), items[i].end(), [&](const CItem* item) { return wanted.count(item) > 0; });
    }
    LayOut(roots, chosen, items);
}
