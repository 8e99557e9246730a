// Page CSS, HTML and canvas painting, and the pieces of them the bands share; the output
// folders of the site tree.
#include "framework/core/Colors.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Dc.h"
#include "model/CanvasLooks.h"
#include "model/FillStyle.h"
#include "model/Folder.h"
#include "model/FolderOutput.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemAction.h"
#include "model/ItemPainting.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/OutputPaths.h"
#include "model/Page.h"
#include "model/PageOutput.h"
#include "model/RunningKey.h"
#include "model/PageWriting.h"
#include "model/PublishContext.h"
#include "model/TextStyle.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <algorithm>
#include <set>
#include <string_view>

namespace {

const char* const kBorderNames[BORDER_COUNT] = {"border", "border-left", "border-top", "border-right", "border-bottom"};

} // namespace

bool FullWidth(const int* flag) { return flag && *flag != 0; }

CString BorderAndFillCss(const CItem& item)
{
    CString s;
    for (int i = 0; i < BORDER_COUNT; ++i)
        s += WriteBorderStyle(item.m_borders[i], kBorderNames[i]);
    if (item.m_pFill)
        item.m_pFill->WriteCss(s);
    return s;
}

CString FullWidthWrapperStyle(const CGroupItem& item)
{
    // In a window narrower than the page the wrapper keeps the page's width, so its colour
    // stays under the whole page instead of stopping at the window's edge. The block it
    // holds is the item without its borders (they are the wrapper's).
    const int inner = item.m_nWidth - item.m_nEffBorder[SIDE_LEFT] - item.m_nEffBorder[SIDE_RIGHT];
    return CString::Formatted("width:100%%;min-width:%dpx;", std::max(0, inner)) + TextAlignCss(TextAlign::Center)
        + BorderAndFillCss(item);
}

CString BlockStyle(const CGroupItem& item, const int* fullWidth, bool band)
{
    CString s = "margin:auto;";
    const int innerHeight = item.m_nHeight - item.m_nInset[SIDE_TOP] - item.m_nInset[SIDE_BOTTOM];
    switch (item.m_nHeightMode) {
    case 0: s.AppendFormat("height:%dpx;", innerHeight); break;
    case 2: s.AppendFormat("min-height:%dpx;", innerHeight); break;
    case 3: s.AppendFormat("max-height:%dpx;", innerHeight); break;
    default: break;
    }
    s.AppendFormat("width:%dpx;", item.m_nWidth - item.m_nInset[SIDE_LEFT] - item.m_nInset[SIDE_RIGHT]);
    if (const TextAlign align = ItemTextAlign(item.m_nTextAlign);
        align == TextAlign::Right || align == TextAlign::Center)
        s += TextAlignCss(align);
    if (band) {
        static const char* const kOverflow[4] = {"overflow:hidden;", "overflow:auto;", "overflow:scroll;",
                                                 "overflow:visible;"};
        if (item.m_nOverflow >= 0 && item.m_nOverflow < 4)
            s += kOverflow[item.m_nOverflow];
    }
    if (item.m_nPadding > 0)
        s.AppendFormat("padding:%dpx;", item.m_nPadding);
    if (!FullWidth(fullWidth))
        s += BorderAndFillCss(item);
    if (item.m_pPadding)
        s += WritePaddingStyle(*item.m_pPadding);
    return s;
}

void WriteChild(CItem& child, CPageOutput& out)
{
    if (child.m_pFill)
        child.m_pFill->m_pFolder = out.m_pPageFolder;
    const CRawTextScope raw(out, out.m_bRawText); // whatever the item sets ends with it
    child.WriteHtml(out);
}

namespace {

void WriteMaster(CMasterItem* master, CPageOutput& out)
{
    if (!master)
        return;
    if (master->m_pFill)
        master->m_pFill->m_pFolder = out.m_pPageFolder;
    for (const auto& child : master->GetChildren())
        WriteChild(*child, out);
    out.AppendLine();
}

// A name that can stand as a script variable: letters, digits, "_" and "$", not
// starting with a digit, and no reserved word.
bool IsScriptIdentifier(const CString& name)
{
    static const std::set<CString> kReserved = {
        "break",   "case",       "catch",     "class",     "const",      "continue",  "debugger", "default", "delete",
        "do",      "else",       "enum",      "export",    "extends",    "false",     "finally",  "for",     "function",
        "if",      "implements", "import",    "in",        "instanceof", "interface", "let",      "new",     "null",
        "package", "private",    "protected", "public",    "return",     "static",    "super",    "switch",  "this",
        "throw",   "true",       "try",       "typeof",    "var",        "void",      "while",    "with",    "yield",
        "await",   "arguments",  "eval",      "undefined", "NaN",        "Infinity"};
    if (name.IsEmpty())
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return kReserved.count(name) == 0;
}

bool IsPhpPage(const CPage& page) { return page.m_strExtension.CompareNoCase(".php") == 0; }

} // namespace

void CanvasExtent(const CGroupItem& item, const int* fullWidth, int contentWidth, int& left, int& right)
{
    left = 0;
    right = item.m_nWidth;
    if (FullWidth(fullWidth)) {
        left = (item.m_nWidth - contentWidth) / 2;
        right = left + contentWidth;
    }
}

void PaintBackground(CGroupItem& item, CDC* dc, int left, int right)
{
    const int height = item.m_nHeight;
    if (!tessel::ColorIsUnset(item.m_crLayoutBack))
        dc->FillSolidRect(CRect(left, 0, right, height), item.m_crLayoutBack & 0xFFFFFF);
    if (item.m_pFill)
        item.m_pFill->Paint(dc, left, 0, right, height);
    // Strips are kept left, top, bottom, right; each spans the outer corners.
    const int sl = item.m_nStrip[0], st = item.m_nStrip[1], sb = item.m_nStrip[2], sr = item.m_nStrip[3];
    if (sl > 0)
        dc->FillSolidRect(CRect(left - sl, -st, left, height + sb), item.m_crStrip[0] & 0xFFFFFF);
    if (st > 0)
        dc->FillSolidRect(CRect(left - sl, -st, right + sr, 0), item.m_crStrip[1] & 0xFFFFFF);
    if (sr > 0)
        dc->FillSolidRect(CRect(right, -st, right + sr, height + sb), item.m_crStrip[3] & 0xFFFFFF);
    if (sb > 0)
        dc->FillSolidRect(CRect(left - sl, height, right + sr, height + sb), item.m_crStrip[2] & 0xFFFFFF);
}

// ---------------------------------------------------------------- page

CString CPage::GetStyle()
{
    EnsureLayout();
    return BlockStyle(*this, m_pStretch, false);
}

namespace {

// Ids are unique within a page: two items of a page, its bands and masters may carry one
// name (a band's item and a page's item, say), or an item's name may be another's anchor.
// The first keeps its id, each later one (and any that meets an anchor) gets the next free
// "_2", "_3"... for the time the page is written; the names stay.
class CPageIds {
public:
    explicit CPageIds(CPage& page)
    {
        auto collect = [this](CGroupItem* group) {
            if (group)
                group->CollectItems(m_items);
        };
        collect(page.m_pHeaderBand);
        collect(page.m_pMaster1);
        page.CollectItems(m_items);
        for (CItem* clone : page.m_clones)
            if (clone) {
                m_items.push_back(clone);
                clone->CollectItems(m_items);
            }
        collect(page.m_pMaster2);
        collect(page.m_pFooterBand);
        // Anchors are ids too (link targets, they keep their names): an item whose id is
        // another item's anchor yields, and no "_n" repeats one. An anchor that is its own
        // item's id writes no element of its own.
        std::vector<CString> ids;
        ids.reserve(m_items.size());
        bool anchors = false;
        for (CItem* item : m_items) {
            ids.push_back(item->GetHtmlId());
            anchors = anchors || !item->m_strAnchor.IsEmpty();
        }
        // The usual page: no anchors and every id once; nothing to settle.
        if (!anchors) {
            std::vector<std::string_view> sorted;
            sorted.reserve(ids.size());
            for (const CString& id : ids)
                sorted.push_back(id.View());
            std::sort(sorted.begin(), sorted.end());
            if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
                return;
        }
        std::set<CString> taken;
        std::set<CString> used;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            CItem* item = m_items[i];
            taken.insert(ids[i]);
            if (!item->m_strAnchor.IsEmpty()) {
                taken.insert(item->m_strAnchor);
                used.insert(item->m_strAnchor);
            }
        }
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            CItem* item = m_items[i];
            const CString& id = ids[i];
            if (item->m_strAnchor == id || used.insert(id).second)
                continue;
            CString unique;
            for (int n = 2;; ++n) {
                unique = CString::Formatted("%s_%d", id.GetString(), n);
                if (!taken.count(unique) && !used.count(unique))
                    break;
            }
            item->m_strPageId = unique;
            used.insert(unique);
        }
    }
    ~CPageIds()
    {
        for (CItem* item : m_items)
            item->m_strPageId.Empty();
    }
    CPageIds(const CPageIds&) = delete;
    CPageIds& operator=(const CPageIds&) = delete;

private:
    CItemList m_items;
};

} // namespace

void CPage::WriteHtml(CPageOutput& out)
{
    EnsureLayout();
    const CPageIds ids(*this);
    CString onLoad;
    m_pageAction.GetScript(onLoad);
    out.m_strOnLoad = onLoad;
    out.m_wstrHeadText = m_pageExtra;
    if (m_pFill)
        m_pFill->m_pFolder = out.m_pPageFolder;

    if (m_pHeaderBand) {
        m_pHeaderBand->m_nZIndex = m_nHeaderZIndex;
        m_pHeaderBand->WriteHtml(out);
        out.AppendLine();
    }
    const bool full = FullWidth(m_pStretch);
    if (full) {
        out.Append("<div");
        out.AppendAttribute("style", FullWidthWrapperStyle(*this));
        out.AppendAttributeSz("class", "page");
        out.Append(">");
        out.AppendLine();
    }
    out.Append("<div");
    const CString style = GetStyle();
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    if (m_pStretch && !full)
        out.AppendAttributeSz("class", "page");
    out.Append(">");

    WriteMaster(m_pMaster1, out);
    out.AppendLine();
    out.AppendUtf8(m_bodyText);
    for (const auto& child : GetChildren())
        WriteChild(*child, out);
    for (CItem* clone : m_clones)
        if (clone)
            WriteChild(*clone, out);
    WriteMaster(m_pMaster2, out);
    out.Append("</div>");
    out.AppendLine();
    if (full)
        out.Append("</div>");

    if (m_pFooterBand) {
        out.AppendLine();
        m_pFooterBand->WriteHtml(out);
    }
    out.AppendLine();

    CItemList items;
    CollectItems(items);
    CString script;
    for (CItem* item : items) {
        // Only names that are script identifiers become variables; others stay unnamed.
        if (!item->m_bInclude || !IsScriptIdentifier(item->m_strName))
            continue;
        script.AppendFormat("%s = document.getElementById('%s');\r\n", item->m_strName.GetString(),
                            EscapeJsString(item->m_strName).GetString());
    }
    if (!m_script.IsEmpty() || !script.IsEmpty()) {
        out.Append("<script type=\"text/javascript\">\r\n");
        out.Append(script);
        out.AppendUtf8(m_script);
        out.Append("\r\n</script>");
    }
    // The visitor counter runs on the server, so only published PHP pages carry it.
    if (m_bStatsEnabled && m_bVisitCounter && out.m_nMode > kPublishBrowserPreview && IsPhpPage(*this)) {
        out.Append(CString::Formatted(
            "<?php date_default_timezone_set('GMT');$dat=date(\"Y-m-d\");$dat = \"_stats_%d_\".$dat.\".txt\";"
            "$f = @fopen($dat, 'a');@fwrite($f,\" \",1);@fclose($f);?>",
            m_nSerial));
    }
}

namespace {

// A running hash of what decides a canvas's pixels.
class CCanvasKey : public CRunningKey {
public:
    void Text(const CWString& text)
    {
        Mix(std::uint64_t(text.GetLength()));
        if (!text.IsEmpty())
            Mix(qHashBits(text.GetBuffer(), sizeof(char16_t) * std::size_t(text.GetLength())));
    }
    // The fill as it paints.
    void Fill(const CFillStyle* fill)
    {
        Pointer(fill);
        if (fill)
            Mix(fill->DrawingKey());
    }
    // What a page or master draws of its own under its items: size, colour, fill and strips.
    void Ground(const CGroupItem& ground)
    {
        Pair(ground.m_nWidth, ground.m_nHeight);
        Mix(ground.m_crLayoutBack);
        Fill(ground.m_pFill.get());
        for (int side = 0; side < 4; ++side)
            Pair(ground.m_nStrip[side], int(ground.m_crStrip[side]));
    }
    // Where an item stands and how large it is (what it draws is its look's own key).
    void Stand(const CItem& item)
    {
        Pointer(&item);
        Pair(item.m_nX, item.m_nY);
        Pair(item.m_nWidth, item.m_nHeight);
    }
};

// The one description of what a page draws of its own, under and beside its items: its
// ground (size, colour, fill, strips), how far its canvas spreads, its raw text and how that
// is set, and its masters (the first drawn whole: its own ground). Both the page's look and
// the region after a change key on it.
void PageOwnDrawing(CCanvasKey& key, const CPage& page)
{
    key.Ground(page);
    key.Mix(std::uint64_t(std::uint32_t(page.m_pStretch ? *page.m_pStretch : -1)));
    key.Text(page.m_bodyText);
    key.Pointer(page.m_lfText.Get()); // (font records are interned: one address per font)
    key.Pair(int(page.m_crLayoutText), page.m_nTextAlign);
    for (int side = 0; side < 4; ++side)
        key.Mix(std::uint64_t(std::uint32_t(page.m_nInset[side])));
    key.Pointer(page.m_pMaster1);
    key.Pointer(page.m_pMaster2);
    if (page.m_pMaster1)
        key.Ground(*page.m_pMaster1);
}

// What decides a page's pixels besides what makes the looks of its items stale: what the
// page draws of its own, the width the page is spread over, where every item drawn (the
// page's, its clones and the second master's) stands, and where the first master and its
// items stand.
std::uint64_t CanvasFingerprint(const CPage& page, const std::vector<CItem*>& items, const CMasterItem* master,
                                int contentWidth)
{
    CCanvasKey key;
    PageOwnDrawing(key, page);
    key.Mix(std::uint64_t(std::uint32_t(contentWidth)));
    for (const CItem* item : items)
        key.Stand(*item);
    key.Pointer(master);
    if (master) {
        key.Stand(*master);
        for (const auto& child : master->GetChildren())
            key.Stand(*child);
    }
    return key.Value();
}

// The page's own place's key for the region after a change: what it draws of its own.
std::uint64_t OwnCanvasKey(const CPage& page)
{
    CCanvasKey key;
    PageOwnDrawing(key, page);
    return key.Value();
}

} // namespace

std::vector<CItem*> CPage::CanvasItems() const
{
    std::vector<CItem*> items;
    items.reserve(GetChildren().size() + m_clones.size());
    for (const auto& child : GetChildren())
        items.push_back(child.get());
    items.insert(items.end(), m_clones.begin(), m_clones.end());
    if (m_pMaster2)
        for (const auto& child : m_pMaster2->GetChildren())
            items.push_back(child.get());
    return items;
}

std::vector<CanvasPlace> CPage::CanvasPlaces(const std::vector<CItem*>& items, int contentWidth)
{
    // The page's own place first: its size and the content's width (a change of either
    // draws it whole).
    std::vector<CanvasPlace> places;
    places.reserve(items.size() + 2);
    places.push_back({this, CRect(contentWidth, 0, m_nWidth, m_nHeight), CRect(), true, false, OwnCanvasKey(*this)});
    for (CItem* item : items)
        places.push_back({item, item->GetRect(), std::nullopt, false, item->ShownKey()});
    // The master drawn whole: when what it shows of other items changed, where is not told.
    if (const std::uint64_t shown = m_pMaster1 ? m_pMaster1->ShownKey() : 0)
        places.push_back({m_pMaster1, m_pMaster1->GetRect(), std::nullopt, false, shown});
    return places;
}

std::optional<CRect> CPage::CanvasInk(CItem& item) const
{
    if (&item == this)
        return CRect();
    if (&item == m_pMaster1)
        return std::nullopt;
    return CanvasInkBox(item);
}

void CPage::DrawCanvas(CDC* dc, int contentWidth)
{
    if (!dc)
        return;
    EnsureLayout();
    // Everything drawn below, the items and the masters' as they stand now.
    const std::vector<CItem*> items = CanvasItems();
    DrawCanvasWithLook(
        dc, *this, [&] { return CanvasFingerprint(*this, items, m_pMaster1, contentWidth); },
        [&] { return CanvasPlaces(items, contentWidth); }, [&](CItem& item) { return CanvasInk(item); },
        [&](const std::vector<CItem*>& only) { DrawCanvasNow(dc, contentWidth, only); },
        [&] { DrawCanvasNow(dc, contentWidth, items); });
}

namespace {

// What an entered box draws of its own under its items (its size, colour, fill, a style
// class's fill, corners and borders) and the second master it shows.
std::uint64_t BoxOwnKey(const CGroupItem& box)
{
    CCanvasKey key;
    key.Pair(box.m_nWidth, box.m_nHeight);
    key.Pair(int(box.m_crLayoutBack), box.m_nBorderRadius);
    key.Fill(box.m_pFill.get());
    key.Pointer(box.m_pStyleClass);
    if (box.m_pStyleClass)
        key.Mix(box.m_pStyleClass->m_fill.DrawingKey());
    for (int side = 0; side < 4; ++side)
        key.Pair(box.m_nEffBorder[side], int(box.m_crEffBorder[side]));
    key.Pointer(box.m_pMaster2);
    return key.Value();
}

// Where each of items stands, the box's own place first.
std::vector<CanvasPlace> BoxPlaces(CGroupItem& box, const std::vector<CItem*>& items)
{
    std::vector<CanvasPlace> places;
    places.reserve(items.size() + 1);
    places.push_back({&box, CRect(0, 0, box.m_nWidth, box.m_nHeight), CRect(), true, false, BoxOwnKey(box)});
    for (CItem* item : items)
        places.push_back({item, item->GetRect(), std::nullopt, false, item->ShownKey()});
    return places;
}

std::optional<CRect> BoxInk(const CGroupItem& box, CItem& item)
{
    return &item == &box ? std::optional<CRect>(CRect()) : CanvasInkBox(item);
}

} // namespace

void DrawEnteredBox(CDC* dc, CGroupItem& box)
{
    if (!dc)
        return;
    const std::vector<CItem*> items = box.DrawnItems();
    DrawCanvasWithLook(
        dc, box,
        [&] {
            CCanvasKey key;
            key.Mix(BoxOwnKey(box));
            for (const CItem* item : items)
                key.Stand(*item);
            return key.Value();
        },
        [&] { return BoxPlaces(box, items); }, [&](CItem& item) { return BoxInk(box, item); },
        [&](const std::vector<CItem*>& only) { box.DrawChildren(dc, only); }, [&] { box.DrawChildren(dc, items); });
}

std::optional<QRegion> EnteredBoxRegionSinceWindowPaint(CGroupItem& box, const QPoint& origin, const QRect& clip,
                                                        const QSize& imageSize)
{
    const std::vector<CItem*> items = box.DrawnItems();
    return canvas_looks::WindowRegionSince(
        box, origin, clip, imageSize, [&] { return BoxPlaces(box, items); },
        [&](CItem& item) { return BoxInk(box, item); }, {});
}

std::optional<QRegion> CPage::CanvasRegionSinceWindowPaint(const QPoint& origin, const QRect& clip,
                                                           const QSize& imageSize, int contentWidth)
{
    EnsureLayout(); // (as the paint will)
    const std::vector<CItem*> items = CanvasItems();
    return canvas_looks::WindowRegionSince(
        *this, origin, clip, imageSize, [&] { return CanvasPlaces(items, contentWidth); },
        [&](CItem& item) { return CanvasInk(item); }, {m_pHeaderBand, m_pFooterBand});
}

void CPage::DrawCanvasNow(CDC* dc, int contentWidth, const std::vector<CItem*>& items)
{
    int left, right;
    CanvasExtent(*this, m_pStretch, contentWidth, left, right);
    PaintBackground(*this, dc, left, right);
    if (m_pMaster1) {
        const int saved = dc->SaveDC();
        m_pMaster1->Draw(dc);
        dc->RestoreDC(saved);
    }
    if (!m_bodyText.IsEmpty()) {
        const int saved = dc->SaveDC();
        CFont font;
        font.CreateFontIndirect(m_lfText.Get());
        dc->SelectObject(&font);
        dc->SetTextColor(m_crLayoutText & 0xFFFFFF);
        dc->SetBkMode(TRANSPARENT);
        CRect r(m_nInset[SIDE_LEFT], m_nInset[SIDE_TOP], m_nWidth - m_nInset[SIDE_RIGHT],
                m_nHeight - m_nInset[SIDE_BOTTOM]);
        UINT format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
        if (m_nTextAlign == 1)
            format |= DT_RIGHT;
        else if (m_nTextAlign == 2)
            format |= DT_CENTER;
        dc->DrawTextW(m_bodyText.GetBuffer(), -1, &r, format);
        dc->RestoreDC(saved);
    }
    // Only what reaches the clip is painted: a large page costs what is in view.
    PaintItemsAt(dc, items, CanvasClipBox(dc));
}

// ---------------------------------------------------------------- folders

int CreateFolderOutput(CFolder* folder, CPublishContext& context)
{
    if (!folder)
        return 0;
    // A damaged parent chain that loops names no folder at all.
    std::set<const CFolder*> seen;
    for (const CFolder* f = folder; f; f = f->GetParentFolder())
        if (!seen.insert(f).second)
            return 0;
    const CString relative = SafeFolderPath(folder);
    const CString path = context.m_strOutputRoot + relative;
    if (!QDir().mkpath(path.ToQString()))
        return 0;
    CString remote = relative;
    remote.TrimRight('/');
    context.AddFile(path, remote, kPublishFileFolder, &folder->m_nUploadState, 1);
    return 1;
}
