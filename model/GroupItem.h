// The container of the page model: an item that owns an ordered list of child items.
// Pages, master groups, bands, forms and sliders are groups too. Children's x and y are
// relative to the group; list order is paint and HTML order.
#pragma once
#include "model/Item.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

class CMasterItem;

// Whether an item that is not positioned takes the whole inner width of its group when
// its width is automatic, as a block element does in the browser (paragraphs, headings,
// groups and forms).
bool FillsInnerWidth(const CItem& item);

// Deepest group nesting a record may hold; deeper records are refused as damaged.
constexpr int kMaxGroupDepth = 64;

class CGroupItem : public CItem {
public:
    CGroupItem();
    ~CGroupItem() override;
    // Takes the whole state of fresh, an object of the same kind read whole from a record,
    // by moves only, so it cannot fail halfway; what stood is dropped (its items too). The
    // object's place in the project stays its own: what generation last wrote for it and
    // the site settings it is bound to. False (nothing changed) for another kind, or a kind
    // that cannot take a state so (an item: it is put in place of the old one instead).
    virtual bool TakeStateOf(CGroupItem& fresh) noexcept;
    // Whether TakeStateOf takes fresh's state (of its own kind, a kind that can).
    bool TakesStateOf(const CGroupItem& fresh) const noexcept;

protected:
    CGroupItem& operator=(CGroupItem&&) = default;
    // Whether the kind takes a state in place (TakeStateOf): pages, bands, masters, groups
    // and forms; a slider's frames are bound to it and are not moved so.
    virtual bool TakesStateInPlace() const noexcept;
    // The body of a kind's TakeStateOf: when fresh is of self's own kind, move (a lambda of
    // the kind's, which alone may call its move assignment) hands fresh's whole state over;
    // self's place in generation and upload, and its bindings to the site's look where the
    // kind has them, are kept (no record holds them).
    template <class T, class Move> static bool TakeStateOfKind(T& self, CGroupItem& fresh, Move move) noexcept
    {
        if (typeid(fresh) != typeid(T))
            return false; // (a kind of its own would carry state this move does not know)
        CPlace place = self.TakePlace();
        if constexpr (requires { self.m_pStretch, self.m_pCenter; }) {
            int* const stretch = self.m_pStretch;
            int* const center = self.m_pCenter;
            move(self, static_cast<T&>(fresh));
            self.m_pStretch = stretch;
            self.m_pCenter = center;
        } else {
            move(self, static_cast<T&>(fresh));
        }
        self.PutPlace(std::move(place));
        return true;
    }

public:
    const CGroupItem* AsGroup() const override { return this; }

    // The item record, then: child count, each child's type code and record, overflow
    // mode, z-index (again), second master id, first master id.
    void Serialize(CArchive& ar, int version) override;
    void SerializeExtra(CArchive& ar, int version) override;
    void CollectItems(CItemList& list) override;
    // What the items it holds show of other items (a clone inside it): its look, which holds
    // their pixels, stands while that does.
    std::uint64_t ShownKey() const override;
    void SetSiteStyles(CSiteStyles* styles) override;
    CString Describe() override;
    void WriteHtml(CPageOutput& out) override;
    bool ExportFiles(CPublishContext& context) override;
    CString GetStyle() override;
    // Stacks the children that are not positioned from the top inset down; the group
    // grows to hold them but never shrinks here.
    void RecalcLayout() override;
    // Background, children clipped to the box (unless visible), the linked master's
    // children, scroll-bar previews and a focus frame when borderless.
    void Draw(CDC* dc) override;
    // Background, borders and children without clip, scroll bars or focus frame.
    void DrawChildren(CDC* dc) { DrawChildren(dc, DrawnItems()); }
    // The same with only items of those it draws (the others known not to reach the clip).
    void DrawChildren(CDC* dc, const std::vector<CItem*>& items);
    // What the box draws over its background: its children, then the second master's.
    std::vector<CItem*> DrawnItems() const;
    // Flows the children into the inner width and lays out every child (text measured,
    // pictures made), then stacks them.
    virtual void LayoutChildren();
    // Lays out one child as LayoutChildren does, within the insets worked out last; the
    // children are not stacked again.
    void LayoutChild(CItem& child);
    // Lays out the children given (read anew) as LayoutChildren does, the others standing as
    // the last layout within this group left them, then stacks them all.
    void LayoutChildrenRead(const std::vector<CItem*>& read);

    void DrawDragOutline(CDC* dc, int dx, int dy);
    int CountFlaggedChildren() const;

    // Children (owned).
    int GetChildCount() const { return int(m_children.size()); }
    CItem* GetChild(int index) const { return m_children[size_t(index)].get(); }
    const std::vector<std::unique_ptr<CItem>>& GetChildren() const { return m_children; }
    // Takes ownership; appended at the tail (or inserted before index).
    void AddChild(CItem* child);
    // Room for count children in all, asked before an edit begins: the adds inside it then
    // ask for no memory.
    void ReserveChildren(std::size_t count) { m_children.reserve(count); }
    void InsertChild(int index, CItem* child);
    // Gives up ownership of child and returns it; null when it is no child of this group.
    // Puts fresh where old stands and hands old back, by moves only; when old is no child,
    // fresh comes back and nothing changed.
    std::unique_ptr<CItem> ReplaceChild(const CItem* old, std::unique_ptr<CItem> fresh) noexcept;
    // Exchanges the child at index (within the count) with other, by a move only.
    void SwapChild(std::size_t index, std::unique_ptr<CItem>& other) noexcept { m_children[index].swap(other); }
    // Exchanges the whole list of children with other, by a move only.
    void SwapChildren(std::vector<std::unique_ptr<CItem>>& other) noexcept { m_children.swap(other); }
    CItem* DetachChild(CItem* child);
    void DeleteAllChildren();

    int m_nOverflow = 0; // 0 hidden, 1 auto, 2 scroll, 3 visible
    int m_nMaster1Id = 0;
    CMasterItem* m_pMaster1 = nullptr;
    int m_nMaster2Id = 0;
    CMasterItem* m_pMaster2 = nullptr;

private:
    std::vector<std::unique_ptr<CItem>> m_children;
};

// While alive, storing the group (Serialize, SerializeExtra) notes where in the archive each
// child's record and each child's extra values begin and end, so that one pass over a page
// gives the bytes of each of its items. One at a time per thread; groups inside the group
// are not marked.
class CChildByteMarks {
public:
    explicit CChildByteMarks(const CGroupItem& group);
    ~CChildByteMarks();
    CChildByteMarks(const CChildByteMarks&) = delete;
    CChildByteMarks& operator=(const CChildByteMarks&) = delete;

    const CGroupItem& m_group;
    // [begin, end) of each child's record (after its type code) and of its extra values.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_records, m_extras;

    // Bytes written before for a child, to be written again as they are.
    struct CKnownBytes {
        const BYTE* record = nullptr;
        std::size_t recordSize = 0;
        const BYTE* extras = nullptr;
        std::size_t extrasSize = 0;
    };
    // When set, asked for each child just before it is written: its bytes when they are
    // known to be what writing it would give, else nothing (the child is written).
    std::function<std::optional<CKnownBytes>(const CItem& child)> m_known;
    // Which children were written from known bytes, and those bytes.
    std::vector<std::optional<CKnownBytes>> m_taken;
};

// Union of the rectangles of the group's selected children; all zero when none.
CRect GetBoundingRect(const CGroupItem& group);

// A move of box (in the group's units) by shift, made smaller where it would set the box
// down where the group does not show it: a form that hides what overflows it keeps its
// fields inside its box (one larger than the form keeps its left and top edges inside).
// Any other group takes the shift as it is.
CPoint ShiftShownInside(const CGroupItem& group, const CRect& box, CPoint shift);
