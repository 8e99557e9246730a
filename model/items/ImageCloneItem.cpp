#include "model/items/ImageCloneItem.h"
#include "model/SizeLimits.h"
#include "model/ItemTypes.h"
#include "model/Escaping.h"

#include "framework/core/Dc.h"
#include "model/Folder.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/items/ImageItemBase.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<std::size_t> g_aliveClones{0};
// The clones alive, for their sources (read without walking a project); it outlives every
// item, those static objects hold among them.
struct LiveClones {
    std::mutex mutex;
    std::unordered_set<const CImageCloneItem*> clones;
};
LiveClones& Live()
{
    static auto* live = new LiveClones;
    return *live;
}

const CImageItemBase* SourceOf(const CImageCloneItem& clone)
{
    return dynamic_cast<const CImageItemBase*>(clone.m_pSource);
}

} // namespace

CImageCloneItem::CImageCloneItem()
{
    m_nType = ITEM_IMAGE_CLONE;
    m_bPositioned = 1;
    m_nWidthMode = 1;
    MakeFillAndPadding();
    {
        std::lock_guard lock(Live().mutex);
        Live().clones.insert(this);
    }
    g_aliveClones.fetch_add(1, std::memory_order_relaxed);
}

CImageCloneItem::~CImageCloneItem()
{
    g_aliveClones.fetch_sub(1, std::memory_order_relaxed);
    std::lock_guard lock(Live().mutex);
    Live().clones.erase(this);
}

std::size_t CImageCloneItem::Alive() { return g_aliveClones.load(std::memory_order_relaxed); }

void CImageCloneItem::AddLiveSources(std::unordered_set<const CItem*>& sources)
{
    std::lock_guard lock(Live().mutex);
    for (const CImageCloneItem* clone : Live().clones)
        if (clone->m_pSource)
            sources.insert(clone->m_pSource);
}

std::vector<CImageCloneItem*> CImageCloneItem::AllAlive()
{
    std::lock_guard lock(Live().mutex);
    std::vector<CImageCloneItem*> clones;
    clones.reserve(Live().clones.size());
    for (const CImageCloneItem* clone : Live().clones)
        clones.push_back(const_cast<CImageCloneItem*>(clone));
    return clones;
}

bool CImageCloneItem::IsCloneableType(int type) { return ItemTypeHas(type, kTraitCloneSource); }

void CImageCloneItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    archive_io::Io(ar, m_nSourceId);
}

void CImageCloneItem::RecalcLayout()
{
    CItem::RecalcLayout();
    if (const CImageItemBase* source = SourceOf(*this)) {
        // Measured as the source measures itself: a pending look is not drawn for it.
        // A source with no look keeps its box, and so does the copy.
        CSize look;
        if (!const_cast<CImageItemBase*>(source)->NormalLookSize(look))
            return;
        m_nWidth = LayoutBound(0LL + m_nInset[SIDE_LEFT] + m_nInset[SIDE_RIGHT] + look.cx);
        m_nHeight = LayoutBound(0LL + m_nInset[SIDE_TOP] + m_nInset[SIDE_BOTTOM] + look.cy);
    }
}

bool CImageCloneItem::ExportFiles(CPublishContext& /*context*/) { return m_pSource != nullptr; }

std::uint64_t CImageCloneItem::ShownKey() const
{
    // The stamp alone: no two items ever bore the same one, and the source's changes renew it.
    return m_pSource ? m_pSource->m_changeStamp.Value() : 0;
}

void CImageCloneItem::Draw(CDC* dc)
{
    CItem::Draw(dc);
    const CImageItemBase* source = SourceOf(*this);
    if (!dc || !source)
        return;
    CDib& dib = const_cast<CDib&>(source->StateBitmap(0));
    const int l = m_nInset[SIDE_LEFT], t = m_nInset[SIDE_TOP];
    if (dib.IsValid()) {
        if (dib.GetWidth() == m_nWidth && dib.GetHeight() == m_nHeight)
            dib.DrawTransparent(dc, l, t);
        else
            dib.DrawTransparentStretched(dc, l, t, m_nWidth - l - m_nInset[SIDE_RIGHT],
                                         m_nHeight - t - m_nInset[SIDE_BOTTOM]);
    }
    CRect rc(l + 2, t + 2, m_nWidth - m_nInset[SIDE_RIGHT] - 2, m_nHeight - m_nInset[SIDE_BOTTOM] - 2);
    const COLORREF old = dc->SetTextColor(RGB(0xFF, 0x00, 0xFF));
    const int mode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(source->m_strName, &rc, DT_WORDBREAK | DT_NOPREFIX);
    dc->SetBkMode(mode);
    dc->SetTextColor(old);
}

void CImageCloneItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    if (!m_pSource)
        return;
    WriteTextBoxStyle(out);
    CString href;
    m_link.BuildHref(href, GetRelativePath(out.m_pPageFolder, m_link.m_pTargetFolder), out);
    CString style = GetStyle();
    if (!href.IsEmpty()) {
        out.Append("<a").Append(href);
        const CString place = MovePlacementToLink(style);
        if (!place.IsEmpty())
            out.AppendAttribute("style", place);
        out.Append(">");
    }
    out.Append("<img");
    WriteIdClassTitle(out);
    // alt is required; an empty one marks a picture without text, but a linked picture
    // is all its link shows and names it.
    CString alt = m_strText.GetUtf8();
    if (href.Find(" href=") >= 0) {
        alt = AccessibleName(*this);
        if (alt.IsEmpty())
            alt = PictureName(*m_pSource); // a copy shows what its source shows
    }
    out.AppendAttribute("alt", alt);
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    WriteEventAttributes(out);
    const CString file = m_pSource->GetPublishedName();
    out.AppendAttribute("src", ItemFileHref(*m_pSource, out, file));
    out.Append(">\r\n");
    if (!href.IsEmpty())
        out.Append("</a>");
    WriteParagraphEnd(out);
}
