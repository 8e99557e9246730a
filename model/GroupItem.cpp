#include "model/GroupItem.h"
#include "model/SizeLimits.h"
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
#include "model/items/ImageCloneItem.h"
#include "model/ItemPainting.h"
#include "model/MasterItem.h"
#include "model/TextRuns.h"
#include <algorithm>
#include <cstring>

namespace {

// Nesting of the group records being read on this thread.
thread_local int t_loadDepth = 0;

struct DepthGuard {
    DepthGuard() { ++t_loadDepth; }
    ~DepthGuard() { --t_loadDepth; }
};

// The group whose children's bytes are being marked on this thread, if any.
thread_local CChildByteMarks* t_childMarks = nullptr;

// Bytes known from an earlier record, gathered while they lie one after another there and
// written to the archive as one block.
class CKnownRun {
public:
    explicit CKnownRun(CArchive& ar) : m_ar(ar) {}
    // Whether bytes at from continue the run (after the 4 bytes of code, when given, which
    // the run's source must hold between).
    bool Continues(const BYTE* from, const BYTE* code) const
    {
        if (m_begin == m_end)
            return false;
        if (!code)
            return from == m_end;
        return from == m_end + 4 && std::memcmp(m_end, code, 4) == 0;
    }
    void Start(const BYTE* begin, const BYTE* end)
    {
        m_begin = begin;
        m_end = end;
    }
    void Extend(const BYTE* end) { m_end = end; }
    // Where the archive stands once the run is written.
    std::uint64_t At() const { return m_ar.GetStoredCount() + std::uint64_t(m_end - m_begin); }
    void Flush()
    {
        if (m_begin != m_end)
            m_ar.Write(m_begin, std::size_t(m_end - m_begin));
        m_begin = m_end = nullptr;
    }

private:
    CArchive& m_ar;
    const BYTE* m_begin = nullptr;
    const BYTE* m_end = nullptr;
};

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

std::unique_ptr<CItem> CGroupItem::ReplaceChild(const CItem* old, std::unique_ptr<CItem> fresh) noexcept
{
    for (auto& child : m_children)
        if (child.get() == old) {
            child.swap(fresh);
            return fresh; // now the old one
        }
    return fresh; // not a child: fresh comes back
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
        // Known bytes of children one after another in the record they come from (each with
        // its type code before it) are written as one run: one copy, not one per child.
        CKnownRun run(ar);
        // (with bytes known of before, mostly taken: only what the check of them reads)
        const bool mostlyKnown = marks && marks->m_known;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n && mostlyKnown) {
                const CItem* later = m_children[i + kAhead].get();
                __builtin_prefetch(later);
                __builtin_prefetch(&later->m_nUploadState);
                __builtin_prefetch(&later->m_bSelected);
                __builtin_prefetch(&later->m_changeStamp);
            } else if (i + kAhead < n) {
                const char* later = reinterpret_cast<const char*>(m_children[i + kAhead].get());
                for (std::size_t line = 0; line < sizeof(CItem); line += 64)
                    __builtin_prefetch(later + line);
            }
            CItem& child = *m_children[i];
            std::optional<CChildByteMarks::CKnownBytes> known;
            if (marks && marks->m_known)
                known = marks->m_known(child);
            const std::int32_t type = child.m_nType;
            const BYTE code[4] = {BYTE(type), BYTE(type >> 8), BYTE(type >> 16), BYTE(type >> 24)};
            std::uint64_t begin = 0;
            if (known && run.Continues(known->record, code)) {
                begin = run.At() + sizeof(code);
                run.Extend(known->record + known->recordSize);
            } else {
                run.Flush();
                ar << type;
                begin = ar.GetStoredCount();
                if (known)
                    run.Start(known->record, known->record + known->recordSize);
                else
                    child.Serialize(ar, version);
            }
            if (marks) {
                marks->m_records.emplace_back(begin, run.At());
                if (marks->m_known)
                    marks->m_taken.push_back(known);
            }
        }
        run.Flush();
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
    for (std::int32_t i = 0; i < count; ++i)
        m_children.push_back(ReadTypedItem(ar, version));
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
    CKnownRun run(ar);
    // (a child whose bytes were taken is not read at all)
    const auto taken = [&](std::size_t i) { return marks && i < marks->m_taken.size() && marks->m_taken[i]; };
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n && !taken(i + 2 * kAhead)) {
            const CItem* later = m_children[i + 2 * kAhead].get();
            __builtin_prefetch(later);
            __builtin_prefetch(&later->m_actions);
            __builtin_prefetch(&later->m_pFill);
        }
        if (i + kAhead < n && !taken(i + kAhead))
            __builtin_prefetch(m_children[i + kAhead]->m_pFill.get());
        // (known bytes stand for the record and the extra values together)
        const CChildByteMarks::CKnownBytes* known = taken(i) ? &*marks->m_taken[i] : nullptr;
        std::uint64_t begin = 0;
        if (known && run.Continues(known->extras, nullptr)) {
            begin = run.At();
            run.Extend(known->extras + known->extrasSize);
        } else {
            run.Flush();
            begin = ar.GetStoredCount();
            if (known)
                run.Start(known->extras, known->extras + known->extrasSize);
            else
                m_children[i]->SerializeExtra(ar, version);
        }
        if (marks)
            marks->m_extras.emplace_back(begin, run.At());
    }
    run.Flush();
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

void CGroupItem::LayoutChildrenRead(const std::vector<CItem*>& read)
{
    CItem::RecalcLayout();
    for (CItem* child : read)
        LayoutChild(*child);
    RecalcLayout();
}

void CGroupItem::LayoutChild(CItem& child)
{
    const int inner = LayoutBound(0LL + m_nWidth - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT]);
    // A positioned automatic child reaches from its x to the inner right edge.
    auto flowWidth = [&] {
        return child.m_bPositioned ? std::max(0, LayoutBound(0LL + inner - child.m_nX)) : std::max(0, inner);
    };
    if (FillsInnerWidth(child))
        child.m_nWidth = flowWidth();
    if (ItemTypeHas(child.m_nType, kTraitWrapsAtEdge))
        child.m_nLayoutRight = m_nWidth;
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
    m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, m_link.m_pTargetFolder), out);
    const bool linked = !href.IsEmpty();
    CString style = GetStyle();
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    if (linked) {
        // an empty block has nothing inside to name the link by: it takes the item's name
        const CString name = GetChildren().empty() ? AccessibleName(*this) : CString();
        out.Append("<a" + href + (name.IsEmpty() ? CString() : " aria-label=\"" + HtmlEscape(name, true) + "\""));
        const CString place = MovePlacementToLink(style);
        if (!place.IsEmpty())
            out.AppendAttribute("style", place);
        out.Append(">");
    }
    out.Append("<div");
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

CPoint ShiftShownInside(const CGroupItem& group, const CRect& box, CPoint shift)
{
    if (group.m_nType != ITEM_FORM || group.m_nOverflow == 3)
        return shift;
    // [low, high) moved by d stays within [0, size), or starts at 0 where it cannot
    auto hold = [](int low, int high, int size, int d) {
        const std::int64_t least = -std::int64_t(low);
        const std::int64_t most = std::max(least, std::int64_t(size) - high);
        return int(std::clamp<std::int64_t>(d, least, most));
    };
    return CPoint(hold(box.left, box.right, group.m_nWidth, shift.x),
                  hold(box.top, box.bottom, group.m_nHeight, shift.y));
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

namespace {

// Paints the children, and those of the master drawn over them, that reach the clip.
void DrawChildrenAt(CDC* dc, CGroupItem& group) { PaintItemsAt(dc, group.DrawnItems(), CanvasClipBox(dc)); }

constexpr int kScrollBar = 17;

void DrawScrollBars(CDC* dc, int width, int height)
{
    // Track and end buttons of both bars, then the corner square.
    const COLORREF track = 0xEAEEEF, button = 0xE0D0D0;
    const int barHeight = height - kScrollBar, barWidth = width - kScrollBar;
    dc->FillSolidRect(CRect(width - kScrollBar, 0, width, barHeight), track);
    dc->FillSolidRect(CRect(width - kScrollBar, 0, width, kScrollBar), button);
    dc->FillSolidRect(CRect(width - kScrollBar, barHeight - kScrollBar, width, barHeight), button);
    dc->FillSolidRect(CRect(0, height - kScrollBar, barWidth, height), track);
    dc->FillSolidRect(CRect(0, height - kScrollBar, kScrollBar, height), button);
    dc->FillSolidRect(CRect(barWidth - kScrollBar, height - kScrollBar, barWidth, height), button);
    dc->FillSolidRect(CRect(width - kScrollBar, height - kScrollBar, width, height), 0xE0E0E0);
}

} // namespace

void CGroupItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    const int saved = dc->SaveDC();
    if (m_nOverflow != 3) {
        ClipToBox(dc, m_nWidth, m_nHeight);
    }
    DrawChildrenAt(dc, *this);
    if (m_nOverflow == 2)
        DrawScrollBars(dc, m_nWidth, m_nHeight);
    if (m_nEffBorder[0] == 0 && m_nEffBorder[1] == 0 && m_nEffBorder[2] == 0 && m_nEffBorder[3] == 0)
        dc->DrawFocusRect(CRect(0, 0, m_nWidth, m_nHeight));
    dc->RestoreDC(saved);
}

std::uint64_t CGroupItem::ShownKey() const
{
    // (no clone anywhere: nothing inside shows another item, and nothing is walked)
    if (CImageCloneItem::Alive() == 0)
        return 0;
    std::uint64_t shown = 0;
    for (const auto& child : m_children)
        if (const std::uint64_t key = child->ShownKey())
            shown = shown * 0x9E3779B97F4A7C15u + key;
    return shown;
}

std::vector<CItem*> CGroupItem::DrawnItems() const
{
    std::vector<CItem*> items;
    items.reserve(GetChildren().size());
    for (const auto& child : GetChildren())
        items.push_back(child.get());
    if (m_pMaster2)
        for (const auto& child : m_pMaster2->GetChildren())
            items.push_back(child.get());
    return items;
}

void CGroupItem::DrawChildren(CDC* dc, const std::vector<CItem*>& items)
{
    if (!dc)
        return;
    DrawFill(dc);
    DrawBorders(dc);
    PaintItemsAt(dc, items, CanvasClipBox(dc));
}

void CGroupItem::RecalcLayout()
{
    CItem::RecalcLayout();
    // Pages and bands show their borders on the canvas as the strips around them.
    for (int i = 0; i < 4; ++i) {
        m_nStrip[i] = m_nEffBorder[i];
        m_crStrip[i] = m_crEffBorder[i];
    }
    // A placed text of automatic width that moved, or whose container changed width, wraps
    // anew where what is left of the container ends (its children's boxes are placed in
    // the container's box, inside its borders).
    for (const auto& p : m_children) {
        CItem& child = *p;
        if (!ItemTypeHas(child.m_nType, kTraitWrapsAtEdge))
            continue;
        child.m_nLayoutRight = m_nWidth;
        if (child.m_nWidthMode != 0 && PlacedTextRoom(child) != child.m_nLaidRoom)
            child.RecalcLayout();
    }
    // (a sum that may go past what a project holds: positions are held to it)
    long long y = m_nInset[SIDE_TOP];
    // The text line of the group's font, measured when a child stands on one.
    int lineAscent = -1, lineDescent = 0;
    auto measureLine = [&] {
        if (lineAscent >= 0)
            return;
        lineAscent = 0;
        if (!CanLayOutText())
            return;
        CDC dc;
        CFont font;
        font.CreateFontIndirect(m_lfText.Get());
        dc.SelectObject(&font);
        TEXTMETRIC tm{};
        if (dc.GetTextMetrics(&tm)) {
            lineAscent = std::max(0, int(tm.tmAscent));
            lineDescent = std::max(0, int(tm.tmDescent));
        }
    };
    for (const auto& p : m_children) {
        CItem& child = *p;
        if (child.m_bPositioned)
            continue;
        // (a flowing child placed elsewhere is changed for the undo records: ItemChanges.h)
        struct Placed {
            CItem& item;
            const int x, y;
            ~Placed()
            {
                if (item.m_nX != x || item.m_nY != y)
                    item.m_changeStamp.Renew();
            }
        } placed{child, child.m_nX, child.m_nY};
        // Margins are kept top, left, bottom, right.
        const int marginTop = child.m_nEffMargin[0], marginLeft = child.m_nEffMargin[1];
        const int marginBottom = child.m_nEffMargin[2], marginRight = child.m_nEffMargin[3];
        if (marginTop > 0)
            y += marginTop;
        const bool outerBorder = !ItemTypeHas(child.m_nType, kTraitBoxHoldsBorder);
        if (outerBorder && child.m_nEffBorder[SIDE_TOP] > 0)
            y += child.m_nEffBorder[SIDE_TOP];
        child.m_nY = LayoutBound(y);
        y += child.m_nHeight;
        if (ItemTypeHas(child.m_nType, kTraitOnTextLine)) {
            // a picture lower than the text's ascent sits on the baseline, below the line's top
            measureLine();
            const int above = std::max(0, lineAscent - child.m_nHeight);
            child.m_nY = LayoutBound(0LL + child.m_nY + above);
            y += above + lineDescent;
        }
        if (marginBottom > 0)
            y += marginBottom;
        if (outerBorder && child.m_nEffBorder[SIDE_BOTTOM] > 0)
            y += child.m_nEffBorder[SIDE_BOTTOM];
        int align = child.m_nBlockAlign >= 0 ? child.m_nBlockAlign : m_nTextAlign;
        if (ItemTypeHas(child.m_nType, kTraitInTextBox)) {
            if (child.m_nTextAlign == 1 || child.m_nTextAlign == 2)
                align = child.m_nTextAlign;
            else
                align = child.m_nBlockAlign == 1 || child.m_nBlockAlign == 2 ? child.m_nBlockAlign : 0;
        }
        // Undefined (3) writes no automatic margin: the browser puts the child at the left.
        if (align == 0 || align == 3)
            child.m_nX = LayoutBound(0LL + m_nInset[SIDE_LEFT] + marginLeft);
        else if (align == 1)
            child.m_nX = LayoutBound(0LL + m_nWidth - child.m_nWidth - marginRight - m_nInset[SIDE_RIGHT]);
        else if (align == 2)
            child.m_nX = LayoutBound((0LL + m_nWidth - child.m_nWidth) / 2);
    }
    const int needed = LayoutBound(y + m_nInset[SIDE_BOTTOM]);
    if (m_nHeight < needed)
        m_nHeight = needed;
}

bool CGroupItem::TakeStateOf(CGroupItem& fresh) noexcept
{
    // A plain group only: a kind of its own carries state this move does not know.
    if (typeid(*this) != typeid(CGroupItem))
        return false;
    return TakeStateOfKind(*this, fresh, [](CGroupItem& self, CGroupItem& from) { self = std::move(from); });
}

bool CGroupItem::TakesStateOf(const CGroupItem& fresh) const noexcept
{
    return TakesStateInPlace() && typeid(fresh) == typeid(*this);
}

bool CGroupItem::TakesStateInPlace() const noexcept { return typeid(*this) == typeid(CGroupItem); }
