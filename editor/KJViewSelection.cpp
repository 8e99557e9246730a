// The view's selection queries, its hit geometry and the invalidation helpers that editor
// commands call after changing items. Selecting is view state: it neither records an undo
// snapshot nor marks the project modified.
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "model/ItemPainting.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"

#include <algorithm>
#include <memory>

namespace {
bool In(const CRect& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
} // namespace

CItem* CKJView::GetSelectedItem() const
{
    if (auto* group = m_pContainer)
        for (const auto& child : group->GetChildren())
            if (child->m_bSelected)
                return child.get();
    return nullptr;
}

std::vector<CItem*> CKJView::GetSelectedItems() const
{
    std::vector<CItem*> out;
    if (auto* group = m_pContainer)
        for (const auto& child : group->GetChildren())
            if (child->m_bSelected)
                out.push_back(child.get());
    return out;
}

// (counted, not listed: a gesture asks within its edit, where a failed allocation would
// leave a step that changes nothing)
int CKJView::CountSelected() const
{
    int count = 0;
    if (auto* group = m_pContainer)
        for (const auto& child : group->GetChildren())
            count += child->m_bSelected ? 1 : 0;
    return count;
}

void CKJView::SelectItem(CItem* item)
{
    auto* group = m_pContainer;
    if (!item || !group)
        return;
    // only children of the current container are ever selected
    const auto& children = group->GetChildren();
    if (std::none_of(children.begin(), children.end(), [item](const auto& c) { return c.get() == item; }))
        return;
    item->m_bSelected = 1;
    InvalidateHandles(item);
}

void CKJView::DeselectAll()
{
    if (auto* group = m_pContainer)
        for (const auto& child : group->GetChildren())
            if (child->m_bSelected) {
                InvalidateHandles(child.get());
                child->m_bSelected = 0;
            }
}

QRect CKJView::PageRectToClient(const CRect& r) const
{
    const CPoint tl = PageToClient(CPoint(r.left, r.top));
    const CPoint br = PageToClient(CPoint(r.right, r.bottom));
    return QRect(QPoint(tl.x, tl.y), QPoint(br.x - 1, br.y - 1)).normalized();
}

void CKJView::InvalidateItem(CItem* item, int extra)
{
    // Within an edit the paint waits for its end, which asks for where the edit changed the
    // window (the handles' boxes of before and after among it), or for all of it.
    if (!item || EditOpen())
        return;
    CRect r = item->GetRect();
    r.InflateRect(extra, extra);
    update(PageRectToClient(r));
}

void CKJView::InvalidateHandles(CItem* item)
{
    // the handles stand up to 8 units outside the item
    InvalidateItem(item, 9);
}

int CKJView::InvalidateSelection()
{
    int flowing = 0;
    if (auto* group = m_pContainer)
        for (const auto& child : group->GetChildren()) {
            if (!child->m_bSelected)
                continue;
            InvalidateHandles(child.get());
            if (!child->m_bPositioned)
                flowing = 1;
        }
    // a flowing item moves its neighbours: the whole view is drawn again (within an edit, its
    // end asks for where they moved)
    if (flowing && !EditOpen())
        update();
    return flowing;
}

void CKJView::InvalidateSelectionHandles()
{
    for (CItem* item : GetSelectedItems())
        InvalidateHandles(item);
}

void CKJView::HitTest(CPoint client)
{
    m_lastMouseClient = client;
    m_mousePoint = ClientToPage(client);
    const CPoint p = m_mousePoint;
    m_pHoverItem = nullptr;
    m_hoverHandle = HANDLE_NONE;
    m_hoverPageEdge = HANDLE_NONE;
    m_pHoverBand = nullptr;
    m_pHoverGuide = nullptr;
    auto* group = m_pContainer;
    if (!group)
        return;
    // the last child in list order is painted on top and wins; handles win over bodies. A
    // text that runs on past its box is found where it shows.
    for (const auto& child : group->GetChildren()) {
        const CRect r = child->GetRect();
        if (In(r, p) || (p.y >= r.top && In(ItemPaintedBox(*child), p)))
            m_pHoverItem = child.get();
    }
    for (const auto& child : group->GetChildren())
        if (child->m_bSelected)
            if (const ResizeHandle handle = child->HitTest(p); handle != HANDLE_NONE) {
                m_hoverHandle = handle;
                m_pHoverItem = child.get();
            }
    if (m_pContainer == m_pCurrentPage && m_pCurrentPage) {
        if (CHeaderFooterItem* footer = m_pCurrentPage->m_pFooterBand)
            if (In(footer->GetRect(), CPoint(p.x, p.y - m_pCurrentPage->m_nHeight)))
                m_pHoverBand = footer;
        if (CHeaderFooterItem* header = m_pCurrentPage->m_pHeaderBand)
            if (In(header->GetRect(), CPoint(p.x, p.y + header->m_nHeight)))
                m_pHoverBand = header;
    }
    if (m_hoverHandle == HANDLE_NONE && !m_pHoverItem) {
        const int w = m_pContainer->m_nWidth, h = m_pContainer->m_nHeight;
        if (p.y >= 0 && p.y < 14 && p.x >= 0 && p.x < w)
            m_hoverPageEdge = HANDLE_TOP;
        if (p.y >= h - 14 && p.y < h && p.x >= 0 && p.x < w)
            m_hoverPageEdge = HANDLE_BOTTOM;
        if (p.x >= 0 && p.x < 14 && p.y >= 0 && p.y < h)
            m_hoverPageEdge = HANDLE_LEFT;
        if (p.x >= w - 14 && p.x < w && p.y >= 0 && p.y < h)
            m_hoverPageEdge = HANDLE_RIGHT;
    }
    // A selected item's handle wins over a guide passing through it: the guide can be taken
    // beside the handle, the handle nowhere else.
    CKJDoc* doc = GetProject();
    if (doc && doc->ViewSettings().m_bShowGuides && m_hoverHandle == HANDLE_NONE)
        for (const auto& guide : doc->m_guides) {
            const int at = guide->m_nPosition;
            if ((guide->m_bVertical && p.x > at - 5 && p.x < at + 5)
                || (guide->m_bHorizontal && p.y > at - 5 && p.y < at + 5))
                m_pHoverGuide = guide.get();
        }
}

int CKJView::DeleteSelectedItems()
{
    CKJDoc* doc = GetProject();
    CGroupItem* group = m_pContainer;
    if (!group)
        return 0;
    // One item at a time, nothing listed: within the caller's edit nothing may fail for want
    // of memory before the first item leaves (a refused Delete would leave a step that
    // changes nothing).
    int result = 0;
    bool referencesDropped = false;
    for (int i = 0; i < group->GetChildCount();) {
        if (!group->GetChild(i)->m_bSelected) {
            ++i;
            continue;
        }
        const std::unique_ptr<CItem> item(group->DetachChild(group->GetChild(i)));
        if (!item->m_bPositioned)
            result = 1;
        if (doc && doc->RemoveItemReferences(item.get()))
            result = 1, referencesDropped = true;
        if (m_pHoverItem == item.get())
            m_pHoverItem = nullptr;
    }
    // (nothing pointed at what went: every other link stands)
    if (doc && referencesDropped)
        doc->UpdateItemLinks();
    return result;
}
