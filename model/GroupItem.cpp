#include "model/GroupItem.h"
#include "framework/core/Dc.h"
#include "framework/core/Exceptions.h"
#include "model/Escaping.h"
#include "model/Folder.h"
#include "model/ItemFactory.h"
#include "model/ItemHtml.h"
#include "model/ItemTypes.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/TextStyle.h"
#include "model/items/HeadingItem.h"
#include <algorithm>

namespace {

// Nesting of the group records being read on this thread.
thread_local int t_loadDepth = 0;

struct DepthGuard {
    DepthGuard() { ++t_loadDepth; }
    ~DepthGuard() { --t_loadDepth; }
};

// The group whose children's bytes are being marked on this thread, if any.
thread_local CChildByteMarks* t_childMarks = nullptr;

} // namespace

CGroupItem::CGroupItem()
{
    m_nType = ITEM_GROUP;
    m_bPositioned = 1;
    m_nHeightMode = 0;
    m_nZIndex = 0;
    MakeFillAndPadding();
}

CGroupItem::~CGroupItem() { DeleteAllChildren(); }

void CGroupItem::AddChild(CItem* child)
{
    if (child)
        m_children.emplace_back(child);
}

void CGroupItem::InsertChild(int index, CItem* child)
{
    if (!child)
        return;
    index = std::clamp(index, 0, GetChildCount());
    m_children.emplace(m_children.begin() + index, child);
}

CItem* CGroupItem::DetachChild(CItem* child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& p) { return p.get() == child; });
    if (it == m_children.end())
        return nullptr;
    CItem* released = it->release();
    m_children.erase(it);
    return released;
}

void CGroupItem::DeleteAllChildren()
{
    // Head to tail, as the children were made.
    for (auto& child : m_children)
        child.reset();
    m_children.clear();
}

void CGroupItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << std::int32_t(m_children.size());
        // A large project's items are far apart in memory: the next ones are asked for
        // while this one is written.
        constexpr std::size_t kAhead = 2;
        const std::size_t n = m_children.size();
        CChildByteMarks* marks = t_childMarks && &t_childMarks->m_group == this ? t_childMarks : nullptr;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                const char* later = reinterpret_cast<const char*>(m_children[i + kAhead].get());
                for (std::size_t line = 0; line < sizeof(CItem); line += 64)
                    __builtin_prefetch(later + line);
            }
            CItem& child = *m_children[i];
            ar << std::int32_t(child.m_nType);
            const std::uint64_t begin = marks ? ar.GetStoredCount() : 0;
            child.Serialize(ar, version);
            if (marks)
                marks->m_records.emplace_back(begin, ar.GetStoredCount());
        }
        ar << std::int32_t(m_nOverflow) << std::int32_t(m_nZIndex) << std::int32_t(m_nMaster2Id)
           << std::int32_t(m_nMaster1Id);
        return;
    }
    DepthGuard depth;
    if (t_loadDepth > kMaxGroupDepth)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    DeleteAllChildren();
    std::int32_t count;
    ar >> count;
    // Every child takes at least its type code.
    ar.CheckCount(count, 4);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t type;
        ar >> type;
        std::unique_ptr<CItem> child(CreateItem(type));
        // The record length of a child is not stored: an unknown one cannot be skipped.
        if (!child)
            throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
        child->Serialize(ar, version);
        m_children.push_back(std::move(child));
    }
    std::int32_t v;
    ar >> v;
    m_nOverflow = v;
    if (version >= 84) {
        ar >> v;
        m_nZIndex = v;
        ar >> v;
        m_nMaster2Id = v;
    }
    if (version >= 87) {
        ar >> v;
        m_nMaster1Id = v;
    }
}

void CGroupItem::SerializeExtra(CArchive& ar, int version)
{
    CItem::SerializeExtra(ar, version);
    // The extras of a large project come after all of it, when its items have left every
    // cache: each child and its fill are asked for a few turns ahead, not waited for.
    constexpr std::size_t kAhead = 4;
    const std::size_t n = m_children.size();
    CChildByteMarks* marks = t_childMarks && &t_childMarks->m_group == this ? t_childMarks : nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) {
            const CItem* later = m_children[i + 2 * kAhead].get();
            __builtin_prefetch(later);
            __builtin_prefetch(&later->m_actions);
            __builtin_prefetch(&later->m_pFill);
        }
        if (i + kAhead < n)
            __builtin_prefetch(m_children[i + kAhead]->m_pFill.get());
        const std::uint64_t begin = marks ? ar.GetStoredCount() : 0;
        m_children[i]->SerializeExtra(ar, version);
        if (marks)
            marks->m_extras.emplace_back(begin, ar.GetStoredCount());
    }
}

CChildByteMarks::CChildByteMarks(const CGroupItem& group) : m_group(group) { t_childMarks = this; }

CChildByteMarks::~CChildByteMarks() { t_childMarks = nullptr; }

void CGroupItem::CollectItems(CItemList& list)
{
    for (const auto& child : m_children) {
        list.push_back(child.get());
        child->CollectItems(list);
    }
}

void CGroupItem::SetSiteStyles(CSiteStyles* styles)
{
    CItem::SetSiteStyles(styles);
    for (const auto& child : m_children)
        child->SetSiteStyles(styles);
}

CString CGroupItem::Describe()
{
    CString s = CItem::Describe();
    s.AppendFormat(" %d item(s)", GetChildCount());
    return s;
}

CString CGroupItem::GetStyle()
{
    static const char* const kOverflow[4] = {"overflow:hidden;", "overflow:auto;", "overflow:scroll;",
                                             "overflow:visible;"};
    CString s = CItem::GetStyle();
    if (m_nOverflow >= 0 && m_nOverflow < 4)
        s += kOverflow[m_nOverflow];
    return s;
}

bool FillsInnerWidth(const CItem& item)
{
    return item.m_nWidthMode == 1 && ItemTypeHas(item.m_nType, kTraitFillsWidth)
        && (item.m_nType != ITEM_HEADING || !item.m_bPositioned);
}

void CGroupItem::LayoutChildren()
{
    // The group's own insets first: the children's widths depend on them.
    CItem::RecalcLayout();
    for (const auto& child : m_children)
        LayoutChild(*child);
    RecalcLayout();
}

void CGroupItem::LayoutChild(CItem& child)
{
    const int inner = m_nWidth - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT];
    // A positioned automatic child reaches from its x to the inner right edge.
    auto flowWidth = [&] { return child.m_bPositioned ? std::max(0, inner - child.m_nX) : std::max(0, inner); };
    if (FillsInnerWidth(child))
        child.m_nWidth = flowWidth();
    if (ItemTypeHas(child.m_nType, kTraitHoldsChildren))
        if (auto* group = dynamic_cast<CGroupItem*>(&child)) {
            group->LayoutChildren();
            return;
        }
    child.RecalcLayout();
    // A fixed width too narrow for the text becomes automatic while measuring: a
    // block then takes the inner width like its peers.
    if (FillsInnerWidth(child) && child.m_nWidth != flowWidth()) {
        child.m_nWidth = flowWidth();
        child.RecalcLayout();
    }
}

void CGroupItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    CString href;
    m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, m_link.m_pTargetFolder));
    const bool linked = !href.IsEmpty();
    if (linked) {
        // an empty block has nothing inside to name the link by: it takes the item's name
        const CString name = GetChildren().empty() ? AccessibleName(*this) : CString();
        out.Append("<a" + href + (name.IsEmpty() ? CString() : " aria-label=\"" + HtmlEscape(name, true) + "\"") + ">");
    }
    out.Append("<div");
    CString style = GetStyle();
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteIdClassTitle(out);
    out.Append(">");
    out.AppendLine();
    for (const auto& child : m_children) {
        if (child->m_pFill)
            child->m_pFill->m_pFolder = out.m_pPageFolder;
        const CRawTextScope raw(out, out.m_bRawText); // whatever the child sets ends with it
        child->WriteHtml(out);
    }
    out.Append("</div>");
    if (linked)
        out.Append("</a>");
    out.AppendLine();
}

bool CGroupItem::ExportFiles(CPublishContext& context)
{
    CItem::ExportFiles(context);
    for (const auto& child : m_children) {
        child->m_pParent = m_pParent;
        child->ExportFiles(context);
    }
    return true;
}

int CGroupItem::CountFlaggedChildren() const
{
    return int(std::count_if(m_children.begin(), m_children.end(), [](const auto& c) { return c->m_bSelected != 0; }));
}

CRect GetBoundingRect(const CGroupItem& group)
{
    CRect r;
    bool any = false;
    for (const auto& child : group.GetChildren()) {
        if (!child->m_bSelected)
            continue;
        const CRect c = child->GetRect();
        if (!any) {
            r = c;
            any = true;
        } else {
            r = CRect(std::min(r.left, c.left), std::min(r.top, c.top), std::max(r.right, c.right),
                      std::max(r.bottom, c.bottom));
        }
    }
    return r;
}

void CGroupItem::DrawDragOutline(CDC* dc, int dx, int dy)
{
    if (!dc)
        return;
    CRect r = GetBoundingRect(*this);
    r.OffsetRect(dx, dy);
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top);
}
