#include "document/KJDoc.h"
#include "model/SizeLimits.h"

#include "document/ExtensionSection.h"
#include "document/ProjectFormat.h"
#include "document/SafeSave.h"
#include "framework/core/CFile.h"
#include "framework/core/HeapGrowth.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Paths.h"
#include "framework/core/Profile.h"
#include <QtCore/QFileInfo>
#include "model/CanvasLooks.h"
#include "model/Folder.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/Item.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/OutputPaths.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/PublishContext.h"
#include "model/Translate.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItemBase.h"
#include "model/items/LinkItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/ShapeItem.h"
#include "model/items/SubmitButtonItem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

CString Tr(const char* text) { return Translate(text); }

// Reads a list count: a count of 0 or below is an empty list; more elements than the
// remaining bytes can hold (each at least minBytes) is a damaged file.
int ReadCount(CArchive& ar, std::uint64_t minBytes)
{
    std::int32_t n = 0;
    ar >> n;
    if (n <= 0)
        return 0;
    ar.CheckCount(n, minBytes);
    return n;
}

std::int32_t I32(int v) { return std::int32_t(v); }

void ReadInt(CArchive& ar, int& v)
{
    std::int32_t x;
    ar >> x;
    v = x;
}

// A name that becomes a file or folder name must stay inside the output folder.
bool IsSafeFileName(const CString& name)
{
    if (name == "." || name == "..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        char c = name[i];
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    }
    return true;
}

// Pages, bands and masters by serial: the first of a serial in the order FindObjectById
// looks, found without a walk per lookup.
class ObjectIndex {
public:
    explicit ObjectIndex(const CKJDoc& doc)
    {
        auto index = [&](auto& list) {
            for (auto& o : list)
                m_objects.try_emplace(o->m_nSerial, o.get());
        };
        index(doc.m_pages);
        index(doc.m_footerBands);
        index(doc.m_headerBands);
        index(doc.m_masters);
    }
    CItem* Find(int id) const
    {
        if (id == 0)
            return nullptr;
        auto it = m_objects.find(id);
        return it == m_objects.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<int, CItem*> m_objects;
};

// The file-name parts and the sizes of a loaded item are within bounds (sizes far beyond
// any page would overflow the layout arithmetic).
bool IsLoadedItemSound(const CItem& i)
{
    return IsSafeFileName(i.m_strBaseName) && IsSafeFileName(i.m_strExtension) && IsWithinLayoutLimits(i);
}

// Every fill an item owns: its own, and the hover, drop-down and caption fills of the
// items that have them.
template <typename Visit> void VisitItemFills(CItem& item, Visit&& visit)
{
    if (item.m_pFill)
        visit(*item.m_pFill);
    if (auto* link = dynamic_cast<CLinkItem*>(&item)) {
        // a hover fill not held has the defaults: no picture, nothing to visit
        if (CFillStyle* hover = link->m_hoverFill.IfHeld())
            visit(*hover);
    } else if (auto* button = dynamic_cast<CSubmitButtonItem*>(&item))
        visit(button->m_hoverFill);
    else if (auto* menu = dynamic_cast<CMenuItem*>(&item))
        visit(menu->m_dropFill);
    else if (auto* shape = dynamic_cast<CShapeItem*>(&item))
        if (shape->m_caption.m_pFill)
            visit(*shape->m_caption.m_pFill);
}

} // namespace

// --- small records ----------------------------------------------------------------

void CGuide::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << I32(m_bVertical) << I32(m_bHorizontal) << I32(m_nPosition);
    } else {
        ReadInt(ar, m_bVertical);
        ReadInt(ar, m_bHorizontal);
        ReadInt(ar, m_nPosition);
    }
}

void CNamedString::Serialize(CArchive& ar)
{
    m_name.Serialize(ar);
    m_value.Serialize(ar);
}

// --- construction -------------------------------------------------------------------

CKJDoc::CKJDoc()
{
    m_ftp.m_strFolder = "/public_html/";
    m_view.m_nGridX = GetProfileInt("Current", "GridX", 20);
    m_view.m_nGridY = GetProfileInt("Current", "GridY", 20);
    m_view.m_bGridOn = GetProfileInt("Current", "GridOn", 0);
    m_view.m_bShowGuides = GetProfileInt("Current", "ShowRulers", 1);
    m_publish.m_strRootUrl = GetProfileString("Server", "Root", "http://www.example.com/");
    m_websiteBackground.m_crColor = 0xE0E0E0;
    m_allPagesBackground.m_crColor = 0xFFFFFFFF;
    // The browser command: the desktop's handler for HTML (xdg-open opens the default browser).
    m_strBrowserCommand = "xdg-open";
}

CKJDoc::~CKJDoc() { FreeDocumentContent(); }

void CKJDoc::SetPathName(const CString& path)
{
    m_strPathName = path;
    m_strTitle = tessel::FileNameOf(path);
}

void CKJDoc::FreeDocumentContent()
{
    // pages first: they point at bands, masters and folders
    m_pages.clear();
    m_folders.clear();
    m_footerBands.clear();
    m_headerBands.clear();
    m_textures.clear();
    m_history.ClearRecords();
    m_namedStrings.clear();
    m_styleClasses.clear();
    m_fileRecords.clear();
    m_masters.clear();
    m_guides.clear();
}

// --- the default site -----------------------------------------------------------------

bool CKJDoc::OnNewDocument()
{
    FreeDocumentContent();
    SetModifiedFlag(false);
    ResetToNewSite();
    m_allPagesBackground.m_crColor = 0xFFFFFFFF;
    CPage* page = m_pages.front().get();
    page->m_title = Tr("Home Page");
    page->m_strBaseName = "index";
    m_look.m_bStretchToBrowser = 1;

    auto h1 = std::make_unique<CHeadingItem>();
    h1->m_pBaseStyle = &m_styles.m_styles[STYLE_H1];
    h1->m_nLevel = 0;
    h1->m_strText = Tr("Welcome to our website");
    h1->m_nTextAlign = 2;
    h1->m_nWidth = 500;
    h1->m_nX = 200;
    h1->m_nY = 100;
    h1->m_nWidthMode = 0;
    page->AddChild(h1.release());

    auto h2 = std::make_unique<CHeadingItem>();
    h2->m_pBaseStyle = &m_styles.m_styles[STYLE_H2];
    h2->m_nLevel = 1;
    h2->m_strText = Tr("Headings improve your rank in search engine listings.");
    h2->m_nTextAlign = 2;
    h2->m_nWidth = 500;
    h2->m_nX = 200;
    h2->m_nY = 200;
    h2->m_nWidthMode = 0;
    page->AddChild(h2.release());

    std::unique_ptr<CParagraphItem> p(NewParagraph());
    p->m_strText = Tr("Double click to edit text. Use \"Insert\" menu to add more page contents.");
    p->m_nX = 150;
    p->m_nY = 300;
    p->m_nTextAlign = 2;
    p->m_nWidth = 600;
    page->AddChild(p.release());

    CHeaderFooterItem* header = m_headerBands.front().get();
    std::unique_ptr<CParagraphItem> hp(NewParagraph());
    hp->m_nWidth = 600;
    hp->m_nTextAlign = 2;
    hp->m_nX = 150;
    hp->m_nFontSize = 14;
    hp->m_crText = 0xFFFFFF;
    CString headerText = CString(Tr("Double click to edit the header.")) + "\r\n"
        + Tr("The header will appear on all pages.") + "\r\n" + Tr("Insert logo and top menu here.") + "\r\n";
    hp->m_strText = headerText.GetString();
    header->AddChild(hp.release());
    if (header->m_pFill)
        header->m_pFill->m_crColor = 0x000000;

    CHeaderFooterItem* footer = m_footerBands.front().get();
    std::unique_ptr<CParagraphItem> fp(NewParagraph());
    fp->m_strText = Tr("\xC2\xA9 Copyright. Double click to edit, the footer will appear on all pages.");
    fp->m_nTextAlign = 2;
    fp->m_nX = 50;
    fp->m_nY = 8;
    fp->m_nWidth = 800;
    fp->m_nWidthMode = 0;
    fp->m_nFontSize = 8;
    footer->AddChild(fp.release());

    ApplyPageWidth();
    return true;
}

void CKJDoc::BindObject(CItem& object) { object.SetSiteStyles(&m_styles); }

void CKJDoc::ResetToNewSite()
{
    CPage* page = AddPage(nullptr, nullptr);
    if (page->m_pFill)
        page->m_pFill->m_crColor = 0xFFFFFF;
    page->m_title = "Home Page";
    page->m_strBaseName = "index";
    m_view.m_nPreviewFrame = 1;

    auto makeBand = [&](const char* name) {
        auto band = std::make_unique<CHeaderFooterItem>();
        BindSiteLook(*band);
        band->m_nWidth = m_look.m_nPageWidth;
        band->m_nHeight = 100;
        band->m_bPositioned = 0;
        band->m_nOverflow = 3;
        band->m_strName = name;
        BindObject(*band);
        band->RecalcLayout();
        return band;
    };
    auto header = makeBand("Main Header");
    page->m_pHeaderBand = header.get();
    page->m_nHeaderBandId = header->m_nSerial;
    m_headerBands.push_back(std::move(header));
    auto footer = makeBand("Main Footer");
    page->m_pFooterBand = footer.get();
    page->m_nFooterBandId = footer->m_nSerial;
    m_footerBands.push_back(std::move(footer));

    auto cls = std::make_unique<CStyleClass>(12, 0);
    cls->m_crColor = 0x0000FF;
    cls->m_strFace = "Verdana";
    cls->m_nBold = 1;
    cls->m_strName = "redlink";
    m_styleClasses.push_back(std::move(cls));
    page->RecalcLayout();
}

CString CKJDoc::MakeUniquePageName(const CString& wanted, const CFolder* folder, const CPage* self) const
{
    CString base;
    for (int i = 0; i < wanted.GetLength(); ++i) {
        char c = wanted[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            base += c;
    }
    if (base.IsEmpty())
        base = "page";
    auto taken = [&](const CString& name) {
        for (const auto& p : m_pages)
            if (p.get() != self && p->GetFolder() == folder && p->m_strBaseName.CompareNoCase(name) == 0)
                return true;
        return false;
    };
    CString name = base;
    for (int n = 2; taken(name); ++n)
        name = base + CString::Formatted("_%d", n);
    return name;
}

CParagraphItem* CKJDoc::NewParagraph()
{
    auto* p = new CParagraphItem();
    p->m_pBaseStyle = &m_styles.m_base;
    p->m_pLinkStyle = &m_styles.m_link;
    p->m_nWidth = 500;
    p->m_nLineHeight = 5;
    return p;
}

CPage* CKJDoc::AddPage(CPage* layoutFrom, const CWString* title)
{
    auto owned = std::make_unique<CPage>();
    CPage* page = owned.get();
    BindSiteLook(*page);
    page->m_nWidth = m_look.m_nPageWidth;
    BindObject(*page);
    if (layoutFrom) {
        page->m_pFooterBand = layoutFrom->m_pFooterBand;
        page->m_nFooterBandId = layoutFrom->m_nFooterBandId;
        page->m_pHeaderBand = layoutFrom->m_pHeaderBand;
        page->m_nHeaderBandId = layoutFrom->m_nHeaderBandId;
        page->m_nMaster1Id = layoutFrom->m_nMaster1Id;
        page->m_pMaster1 = layoutFrom->m_pMaster1;
        page->m_nMaster2Id = layoutFrom->m_nMaster2Id;
        page->m_pMaster2 = layoutFrom->m_pMaster2;
        if (layoutFrom->m_pFill && page->m_pFill)
            page->m_pFill->CopySettings(*layoutFrom->m_pFill);
        page->m_nPadding = layoutFrom->m_nPadding;
        for (int i = 0; i < 5; ++i)
            page->m_borders[i] = layoutFrom->m_borders[i];
        page->m_nWidth = layoutFrom->m_nWidth;
        page->m_nHeaderZIndex = layoutFrom->m_nHeaderZIndex;
    }
    m_pages.push_back(std::move(owned));
    if (title) {
        auto heading = std::make_unique<CHeadingItem>();
        heading->m_pBaseStyle = &m_styles.m_styles[STYLE_H1];
        heading->m_nLevel = 0;
        heading->m_strText = *title;
        heading->m_nX = 8;
        heading->m_nY = 8;
        heading->m_bPositioned = 0;
        heading->m_nWidthMode = 1; // a block across the page, as the browser shows it
        heading->RecalcLayout();
        page->AddChild(heading.release());
        page->m_title = *title;
        CString ascii;
        title->ToAsciiName(ascii);
        ascii.MakeLower();
        ascii.Replace(' ', '_');
        page->m_strBaseName = MakeUniquePageName(ascii, page->GetFolder(), page);
        std::unique_ptr<CParagraphItem> p(NewParagraph());
        CWString text;
        text = (CString(Tr("Double-click this text to write more about")) + " ").GetString();
        text.Append(*title);
        p->m_strText = text;
        p->m_bPositioned = 0;
        p->RecalcLayout();
        page->AddChild(p.release());
    }
    page->LayoutChildren();
    return page;
}

void CKJDoc::ApplyPageWidth()
{
    for (auto& p : m_pages) {
        p->m_nWidth = m_look.m_nPageWidth;
        p->LayoutChildren();
    }
    ApplyPageWidthToBandsAndMasters();
}

void CKJDoc::ApplyPageWidthToBandsAndMasters()
{
    auto apply = [&](CGroupItem& g) {
        g.m_nWidth = m_look.m_nPageWidth;
        g.LayoutChildren();
    };
    for (auto& b : m_headerBands)
        apply(*b);
    for (auto& b : m_footerBands)
        apply(*b);
    for (auto& m : m_masters)
        apply(*m);
}

void CKJDoc::ApplyPageWidthAfterLoad(bool sourcedClones)
{
    // An image clone is measured from its source as the source's page holds it at that
    // moment: such a project is laid out in page order now.
    if (!m_bDeferPageLayout || sourcedClones) {
        ApplyPageWidth();
        return;
    }
    // Otherwise a page's layout reads nothing of the other pages, bands or masters, so
    // waiting changes no result.
    for (auto& p : m_pages) {
        p->m_nWidth = m_look.m_nPageWidth;
        p->DeferLayout();
    }
    ApplyPageWidthToBandsAndMasters();
    // Items shown on other pages (Clone to Page) are painted and written there where
    // their own page puts them: their pages are laid out now.
    std::unordered_set<const CItem*> shownElsewhere;
    for (auto& p : m_pages)
        shownElsewhere.insert(p->m_clones.begin(), p->m_clones.end());
    if (shownElsewhere.empty())
        return;
    for (auto& p : m_pages) {
        CItemList items;
        p->CollectItems(items);
        if (std::any_of(items.begin(), items.end(), [&](const CItem* i) { return shownElsewhere.count(i) > 0; }))
            p->EnsureLayout();
    }
}

void CKJDoc::LayOutPendingPages()
{
    for (auto& p : m_pages)
        p->EnsureLayout();
}

// --- lookups --------------------------------------------------------------------------

void CKJDoc::CollectAllItems(CItemList& out) const
{
    for (auto& p : m_pages) {
        out.push_back(p.get());
        p->CollectItems(out);
    }
    CollectMasterAndBandItems(out);
}

void CKJDoc::CollectMasterAndBandItems(CItemList& out) const
{
    auto add = [&](CItem& container) {
        out.push_back(&container);
        container.CollectItems(out);
    };
    for (auto& m : m_masters)
        add(*m);
    for (auto& b : m_footerBands)
        add(*b);
    for (auto& b : m_headerBands)
        add(*b);
}

CItem* CKJDoc::FindItemById(int id) const
{
    if (id == 0)
        return nullptr;
    // In CollectAllItems' order, stopping at the first found: a box found among its page's
    // items is not walked through (an edit inside a box of thousands looks it up).
    CItemList inside;
    const auto in = [&](CGroupItem& root) -> CItem* {
        if (root.m_nSerial == id)
            return &root;
        for (const auto& child : root.GetChildren()) {
            if (child->m_nSerial == id)
                return child.get();
            inside.clear();
            child->CollectItems(inside);
            for (CItem* i : inside)
                if (i->m_nSerial == id)
                    return i;
        }
        return nullptr;
    };
    for (auto& p : m_pages)
        if (CItem* found = in(*p))
            return found;
    for (auto& m : m_masters)
        if (CItem* found = in(*m))
            return found;
    for (auto& b : m_footerBands)
        if (CItem* found = in(*b))
            return found;
    for (auto& b : m_headerBands)
        if (CItem* found = in(*b))
            return found;
    return nullptr;
}

CItem* CKJDoc::FindObjectById(int id) const
{
    if (id == 0)
        return nullptr;
    for (auto& p : m_pages)
        if (p->m_nSerial == id)
            return p.get();
    for (auto& b : m_footerBands)
        if (b->m_nSerial == id)
            return b.get();
    for (auto& b : m_headerBands)
        if (b->m_nSerial == id)
            return b.get();
    for (auto& m : m_masters)
        if (m->m_nSerial == id)
            return m.get();
    return nullptr;
}

CPicture* CKJDoc::FindItemByRef(int pictureId) const
{
    if (pictureId == 0)
        return nullptr;
    for (auto& t : m_textures)
        if (t->m_nPictureId == pictureId)
            return t.get();
    return nullptr;
}

CFolder* CKJDoc::FindFolderById(int id) const
{
    if (id == 0)
        return nullptr;
    for (auto& f : m_folders)
        if (f->m_nSerial == id)
            return f.get();
    return nullptr;
}

CPage* CKJDoc::FindIndexPage() const
{
    for (auto& p : m_pages)
        if (p->m_strBaseName == "index")
            return p.get();
    return nullptr;
}

namespace {
void CollectCandidates(const CKJDoc& doc, CPage* page, CItemList& out)
{
    if (page) {
        page->CollectBandItems(out);
        page->CollectItems(out);
    } else
        doc.CollectAllItems(out);
}
} // namespace

bool CKJDoc::CheckItemName(const CString& name, const CItem* self, CPage* page) const
{
    CItemList candidates;
    CollectCandidates(*this, page, candidates);
    bool clash =
        std::any_of(candidates.begin(), candidates.end(), [&](CItem* i) { return i != self && i->m_strName == name; });
    if (!clash)
        return false;
    CString text = CString::Formatted(
        Tr("The name %s already exists and items will conflict with each other. Do you want to use this name anyway?"),
        name.GetString());
    return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES;
}

bool CKJDoc::FindItemByName(const CString& fileName, const CItem* self, CPage* page) const
{
    CItemList candidates;
    CollectCandidates(*this, page, candidates);
    return std::any_of(candidates.begin(), candidates.end(), [&](CItem* i) {
        return i != self && i->m_strBaseName == fileName && i->m_strExtension == self->m_strExtension;
    });
}

void CKJDoc::BindItemClasses()
{
    CItemList all;
    CollectAllItems(all);
    for (CItem* i : all)
        BindItemClass(*i);
}

void CKJDoc::BindItemClass(CItem& item) const
{
    item.m_pStyleClass = nullptr;
    if (item.m_strClass.IsEmpty())
        return;
    for (auto& c : m_styleClasses)
        if (c->m_strName == item.m_strClass)
            item.m_pStyleClass = c.get();
}

// --- relinking ------------------------------------------------------------------------

void CKJDoc::FixupPageAfterLoad(CPage* page, bool itemsConnected)
{
    // a reference must name an object of the right kind, or it stays empty
    CItem* footer = FindObjectById(page->m_nFooterBandId);
    page->m_pFooterBand = dynamic_cast<CHeaderFooterItem*>(footer);
    CItem* header = FindObjectById(page->m_nHeaderBandId);
    page->m_pHeaderBand = dynamic_cast<CHeaderFooterItem*>(header);
    CItem* m1 = FindObjectById(page->m_nMaster1Id);
    page->m_pMaster1 = dynamic_cast<CMasterItem*>(m1);
    CItem* m2 = FindObjectById(page->m_nMaster2Id);
    page->m_pMaster2 = dynamic_cast<CMasterItem*>(m2);
    page->m_pParent = FindFolderById(page->m_nParentId);
    BindObject(*page);
    auto reconnect = [&](CItem& item) {
        if (item.m_pFill && item.m_pFill->m_nPictureId)
            item.m_pFill->m_pPicture = FindItemByRef(item.m_pFill->m_nPictureId);
    };
    reconnect(*page);
    if (!itemsConnected) {
        CItemList items;
        page->CollectItems(items);
        for (CItem* i : items)
            reconnect(*i);
    }
    // The lists are made first and put in place by moves: memory running short on the way
    // leaves the ids as they were, for the next fix-up to resolve.
    std::vector<CItem*> clones;
    std::vector<int> ids;
    for (int id : page->m_cloneIds)
        if (CItem* i = FindItemById(id); i && std::find(clones.begin(), clones.end(), i) == clones.end()) {
            clones.push_back(i);
            ids.push_back(id); // a second fix-up keeps what the first found
        }
    page->m_clones.swap(clones);
    page->m_cloneIds.swap(ids);
}

void CKJDoc::UpdateItemLinks()
{
    CItemList all;
    CollectAllItems(all);
    // Looked up only where there are clones, and only the serials they name (an Undo's cost
    // on a page of thousands): the first item of each as FindItemById finds it.
    std::vector<CImageCloneItem*> clones;
    std::unordered_map<int, CItem*> bySerial;
    for (CItem* i : all)
        // the class decides, not the type field a damaged record may have changed
        if (auto* clone = dynamic_cast<CImageCloneItem*>(i)) {
            clones.push_back(clone);
            if (clone->m_nSourceId != 0)
                bySerial.emplace(clone->m_nSourceId, nullptr);
        }
    if (!bySerial.empty())
        for (CItem* item : all)
            if (const auto wanted = bySerial.find(item->m_nSerial); wanted != bySerial.end() && !wanted->second)
                wanted->second = item;
    for (CImageCloneItem* clone : clones) {
        const auto found = clone->m_nSourceId != 0 ? bySerial.find(clone->m_nSourceId) : bySerial.end();
        CItem* src = found != bySerial.end() ? found->second : nullptr;
        // a clone whose source is gone or of the wrong kind keeps no pointer
        clone->m_pSource =
            src && CImageCloneItem::IsCloneableType(src->m_nType) && dynamic_cast<CImageItemBase*>(src) ? src : nullptr;
    }
    const bool anyCloneList =
        std::any_of(m_pages.begin(), m_pages.end(), [](const auto& p) { return !p->m_clones.empty(); });
    if (anyCloneList) {
        const std::unordered_set<const CItem*> present(all.begin(), all.end());
        for (auto& p : m_pages) {
            auto& clones = p->m_clones;
            clones.erase(std::remove_if(clones.begin(), clones.end(), [&](CItem* c) { return !present.count(c); }),
                         clones.end());
        }
    }
    LinkPageMasters();
}

void CKJDoc::LinkPageMasters()
{
    for (auto& p : m_pages) {
        p->m_pMaster1 = nullptr;
        p->m_pMaster2 = nullptr;
        for (auto& m : m_masters) {
            if (!p->m_pMaster1 && p->m_nMaster1Id && m->m_nSerial == p->m_nMaster1Id)
                p->m_pMaster1 = m.get();
            if (!p->m_pMaster2 && p->m_nMaster2Id && m->m_nSerial == p->m_nMaster2Id)
                p->m_pMaster2 = m.get();
        }
    }
}

void CKJDoc::UpdateItemLinksOf(const std::vector<CItem*>& read)
{
    CItemList inside;
    for (CItem* item : read) {
        inside.push_back(item);
        item->CollectItems(inside);
    }
    std::unordered_set<int> serials;
    for (const CItem* item : inside) {
        if (dynamic_cast<const CImageCloneItem*>(item)) {
            UpdateItemLinks(); // (its source may be any item of the project)
            return;
        }
        serials.insert(item->m_nSerial);
    }
    // A clone with no source naming an item read (the one it showed was replaced, or had
    // gone before): the whole project's links, as those of the project it lies in.
    if (CImageCloneItem::Alive() != 0)
        for (const CImageCloneItem* clone : CImageCloneItem::AllAlive())
            if (!clone->m_pSource && clone->m_nSourceId != 0 && serials.count(clone->m_nSourceId)) {
                UpdateItemLinks();
                return;
            }
    LinkPageMasters();
}

bool CKJDoc::RemoveItemReferences(CItem* target)
{
    if (!target)
        return false;
    // the target and everything inside it go away
    std::unordered_set<const CItem*> gone{target};
    CItemList inside;
    target->CollectItems(inside);
    gone.insert(inside.begin(), inside.end());
    // (no page lists anything and no clone alive shows what goes: nothing points at it, and
    // the project is not walked)
    const bool listed = std::any_of(m_pages.begin(), m_pages.end(), [](const auto& p) { return !p->m_clones.empty(); });
    if (!listed) {
        const std::vector<CImageCloneItem*> clones = CImageCloneItem::AllAlive();
        if (std::none_of(clones.begin(), clones.end(),
                         [&](const CImageCloneItem* c) { return c->m_pSource && gone.count(c->m_pSource); }))
            return false;
    }
    bool removed = false;
    for (auto& p : m_pages) {
        auto& clones = p->m_clones;
        auto end = std::remove_if(clones.begin(), clones.end(), [&](CItem* c) { return gone.count(c) != 0; });
        if (end != clones.end()) {
            clones.erase(end, clones.end());
            removed = true;
        }
        // Image Clones among the page's own items that show the target are deleted
        std::vector<CItem*> doomed;
        for (const auto& child : p->GetChildren()) {
            CItem* c = child.get();
            auto* clone = dynamic_cast<CImageCloneItem*>(c);
            if (c != target && clone && gone.count(clone->m_pSource))
                doomed.push_back(c);
        }
        for (CItem* c : doomed) {
            // no clone list may keep the deleted clone either
            for (auto& q : m_pages)
                PageRemoveClone(q.get(), c);
            delete p->DetachChild(c);
            removed = true;
        }
    }
    // clones anywhere else lose their source instead of keeping a dangling pointer
    CItemList all;
    CollectAllItems(all);
    for (CItem* i : all) {
        auto* clone = dynamic_cast<CImageCloneItem*>(i);
        if (clone && gone.count(clone->m_pSource) && !gone.count(i)) {
            clone->m_pSource = nullptr;
            removed = true;
        }
    }
    return removed;
}

void CKJDoc::CollectLinkRecords(std::vector<CItemLink*>& out) const
{
    CItemList all;
    CollectAllItems(all);
    // each kind names its own holders (entries, runs, map areas), so none is forgotten here
    for (CItem* i : all)
        i->CollectLinks(out);
}

void CKJDoc::ResolveLinks(const CPublishContext& context)
{
    const bool preview = context.m_nMode < 2;
    auto withHtml = [&](const CSiteObject& o) {
        CString name = SafeObjectFileName(o); // the name the file is written under
        if (preview && o.m_strExtension != ".html")
            name += ".html";
        return name;
    };
    // Every link is looked up: one index of the objects instead of a walk per link.
    const ObjectIndex objects(*this);
    auto find = [&](int id) { return objects.Find(id); };
    std::vector<CItemLink*> links;
    CollectLinkRecords(links);
    for (CItemLink* link : links) {
        if (link->m_nKind == kLinkPage && link->m_nTargetId != 0) {
            // an address from an earlier run would lead to a page deleted since
            link->m_strHref.Empty();
            if (CItem* o = find(link->m_nTargetId)) {
                link->m_strHref = withHtml(*o);
                link->m_pTargetFolder = dynamic_cast<CFolder*>(o->m_pParent);
            } else {
                link->m_pTargetFolder = nullptr;
            }
            if (link->m_nTargetId == -1) {
                // The site's top folder, relative like every page link: the writers put
                // the way up from the page's folder in front ("/" would become "../..//"
                // and miss a site that does not lie at the server's root).
                link->m_strHref = "./";
                if (preview)
                    if (CPage* index = FindIndexPage())
                        link->m_strHref = withHtml(*index);
                link->m_pTargetFolder = nullptr;
            }
            for (auto& f : m_fileRecords)
                if (f->m_nSerial == link->m_nTargetId) {
                    link->m_strHref = SafeObjectFileName(*f);
                    link->m_pTargetFolder = dynamic_cast<CFolder*>(f->m_pParent);
                }
        } else if (link->m_nKind == kLinkAddress && !link->m_strUrl.IsEmpty()) {
            link->m_strHref = link->m_strUrl;
        }
    }
}

std::vector<CString> CKJDoc::DeadLinks() const
{
    const ObjectIndex objects(*this);
    std::unordered_set<int> files;
    for (auto& f : m_fileRecords)
        files.insert(f->m_nSerial);
    std::vector<CString> out;
    CItemList all;
    CollectAllItems(all);
    for (CItem* item : all) {
        std::vector<CItemLink*> links;
        item->CollectLinks(links);
        for (const CItemLink* link : links) {
            const int id = link->m_nTargetId;
            if (link->m_nKind != kLinkPage || id == 0 || id == -1 || objects.Find(id) || files.count(id))
                continue;
            out.push_back("The item \"" + item->m_strName + "\" links to a page or file that no longer exists.");
            break;
        }
    }
    return out;
}

// --- the project file -----------------------------------------------------------------

void CKJDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WriteProject(ar);
    else
        ReadProject(ar);
}

void CKJDoc::WriteProject(CArchive& ar)
{
    LayOutPendingPages(); // before the header: the file holds what the layout gives
    project::WriteHeader(ar);
    WriteContents(ar, Contents::File);
}

void CKJDoc::WriteContents(CArchive& ar, Contents what)
{
    // Only the file holds the object counter, which only grows; in the outline the pages,
    // bands, masters, textures and files stand by their serials.
    const bool outline = what == Contents::Outline;
    const auto objects = [&ar, outline](auto& list, const auto& write) {
        ar << I32(int(list.size()));
        for (auto& object : list) {
            if (outline)
                ar << I32(object->m_nSerial);
            else
                write(*object);
        }
    };
    const auto record = [&ar](CItem& object) { object.Serialize(ar, 0); };
    ar << I32(what == Contents::File ? GetObjectCounter() : 0) << I32(m_counters.m_nPageCounter)
       << I32(m_counters.m_nItemCounter) << I32(m_counters.m_nImageCounter);
    ar << m_publish.m_strCssFile << m_export.m_strExportFolder;
    ar << I32(LayoutBound(m_look.m_nPageMargin)) << I32(m_kept.m_nReserved) << I32(m_look.m_bStretchToBrowser);
    ar << m_publish.m_strRootUrl << m_ftp.m_strServer << I32(m_ftp.m_nPort) << m_ftp.m_strUser << m_ftp.m_strFolder
       << I32(m_ftp.m_bPassive);
    project::WritePassword(ar, m_ftp.m_strPassword);
    m_allPagesBackground.Serialize(ar, 0);
    m_websiteBackground.Serialize(ar, 0);
    m_styles.Serialize(ar, 0);
    objects(m_textures, [&ar](CPicture& t) { t.Serialize(ar, 0); });
    ar << I32(int(m_guides.size()));
    for (auto& g : m_guides)
        g->Serialize(ar);
    ar << I32(int(m_namedStrings.size()));
    for (auto& s : m_namedStrings)
        s->Serialize(ar);
    ar << I32(int(m_styleClasses.size()));
    for (auto& c : m_styleClasses) {
        ar << I32(c->m_nKind);
        c->Serialize(ar, 0);
    }
    objects(m_footerBands, record);
    objects(m_headerBands, record);
    ar << I32(int(m_folders.size()));
    for (auto& f : m_folders)
        f->Serialize(ar, 0);
    objects(m_pages, record);
    objects(m_fileRecords, [&ar](CFileRecord& f) { f.Serialize(ar, 0); });
    ar << m_publish.m_strAnalytics << I32(m_view.m_nPreviewFrame) << I32(LayoutBound(m_look.m_nPageWidth));
    m_publish.m_globalTitle.Serialize(ar);
    objects(m_masters, record);
    for (int v : m_kept.m_legacySettings)
        ar << I32(v);
    ar << m_social.m_strFacebookChannel << I32(m_social.m_bFacebookConnect) << I32(m_social.m_bFacebookFaces)
       << I32(m_social.m_bFacebookStream) << I32(m_social.m_nFacebookStyle);
    ar << m_kept.m_strLegacyText;
    ar << I32(m_view.m_nGridX) << I32(m_view.m_nGridY) << I32(m_view.m_nDuplicateDX) << I32(m_view.m_nDuplicateDY)
       << I32(m_view.m_bGridOn) << I32(m_view.m_bShowGuides);
    // the extension section: the extra values of every object in body order; a 9.2 reader
    // stops before it
    if (outline)
        WriteExtras(ar, true);
    else
        project::WriteExtensionSection(ar, [this](CArchive& a) { WriteExtras(a, false); });
}

void CKJDoc::ReadProject(CArchive& ar)
{
    CString versionText;
    const int v = project::ReadHeader(ar, &versionText);
    if (v > project::kCurrentVersion) {
        AfxMessageBox(project::NewerVersionMessage(versionText), MB_OK | MB_ICONSTOP);
        throw CProjectVersionException(ar.m_strFileName);
    }
    std::int32_t storedCounter;
    ar >> storedCounter;
    ReadInt(ar, m_counters.m_nPageCounter);
    ReadInt(ar, m_counters.m_nItemCounter);
    ReadInt(ar, m_counters.m_nImageCounter);
    // serials made from here on stay above every stored one and every one in use
    SetObjectCounter(std::max(GetObjectCounter(), int(storedCounter)));

    ar >> m_publish.m_strCssFile >> m_export.m_strExportFolder;
    ReadInt(ar, m_look.m_nPageMargin);
    ReadInt(ar, m_kept.m_nReserved);
    ReadInt(ar, m_look.m_bStretchToBrowser);
    ar >> m_publish.m_strRootUrl >> m_ftp.m_strServer;
    ReadInt(ar, m_ftp.m_nPort);
    ar >> m_ftp.m_strUser >> m_ftp.m_strFolder;
    ReadInt(ar, m_ftp.m_bPassive);
    m_ftp.m_strPassword = project::ReadPassword(ar);

    m_allPagesBackground.Serialize(ar, v);
    m_websiteBackground.Serialize(ar, v);
    m_styles.Serialize(ar, v);

    for (int n = ReadCount(ar, 4); n > 0; --n) {
        auto t = std::make_unique<CPicture>();
        t->Serialize(ar, v);
        m_textures.push_back(std::move(t));
    }
    for (int n = ReadCount(ar, 12); n > 0; --n) {
        auto g = std::make_unique<CGuide>();
        g->Serialize(ar);
        m_guides.push_back(std::move(g));
    }
    for (int n = ReadCount(ar, 8); n > 0; --n) {
        auto s = std::make_unique<CNamedString>();
        s->Serialize(ar);
        m_namedStrings.push_back(std::move(s));
    }
    for (int n = ReadCount(ar, 8); n > 0; --n) {
        std::int32_t kind;
        ar >> kind;
        auto c = std::make_unique<CStyleClass>(kind, 0);
        c->Serialize(ar, v);
        m_styleClasses.push_back(std::move(c));
    }
    auto readBands = [&](COwnedList<CHeaderFooterItem>& list) {
        for (int n = ReadCount(ar, 8); n > 0; --n) {
            auto b = std::make_unique<CHeaderFooterItem>();
            BindSiteLook(*b);
            b->m_nWidth = m_look.m_nPageWidth;
            b->Serialize(ar, v);
            BindObject(*b);
            list.push_back(std::move(b));
        }
    };
    readBands(m_footerBands);
    readBands(m_headerBands);
    for (int n = ReadCount(ar, 8); n > 0; --n) {
        auto f = std::make_unique<CFolder>();
        f->Serialize(ar, v);
        m_folders.push_back(std::move(f));
    }
    for (auto& f : m_folders)
        f->m_pParent = FindFolderById(f->m_nParentId);
    // A page's items are finished while they are still in the cache, not in a walk over
    // the whole project afterwards (the pictures and classes they refer to come before).
    std::vector<CImageCloneItem*> clones;
    CItemList pageItems;
    m_nFirstPageBytes = 0;
    for (int n = ReadCount(ar, 8); n > 0; --n) {
        auto p = std::make_unique<CPage>();
        BindSiteLook(*p);
        p->m_nWidth = m_look.m_nPageWidth;
        const std::uint64_t left = ar.GetRemaining();
        p->Serialize(ar, v);
        if (m_pages.empty())
            m_nFirstPageBytes = left - ar.GetRemaining();
        BindObject(*p);
        pageItems.assign(1, p.get());
        p->CollectItems(pageItems);
        FinishLoadedItems(ar, pageItems, clones);
        m_pages.push_back(std::move(p));
    }
    for (int n = ReadCount(ar, 8); n > 0; --n) {
        auto f = std::make_unique<CFileRecord>();
        f->Serialize(ar, v);
        f->m_nType = ITEM_FILE_RECORD;
        m_fileRecords.push_back(std::move(f));
    }
    if (v < 84) {
        if (!m_pages.empty())
            m_look.m_nPageWidth = m_pages.front()->m_nWidth;
    } else {
        ar >> m_publish.m_strAnalytics;
        ReadInt(ar, m_view.m_nPreviewFrame);
        ReadInt(ar, m_look.m_nPageWidth);
        m_publish.m_globalTitle.Serialize(ar);
        for (int n = ReadCount(ar, 8); n > 0; --n) {
            auto m = std::make_unique<CMasterItem>();
            m->Serialize(ar, v);
            BindObject(*m);
            m_masters.push_back(std::move(m));
        }
        for (int& s : m_kept.m_legacySettings)
            ReadInt(ar, s);
    }
    if (v >= 86) {
        ar >> m_social.m_strFacebookChannel;
        ReadInt(ar, m_social.m_bFacebookConnect);
        ReadInt(ar, m_social.m_bFacebookFaces);
        ReadInt(ar, m_social.m_bFacebookStream);
        ReadInt(ar, m_social.m_nFacebookStyle);
    }
    if (v >= 87)
        ar >> m_kept.m_strLegacyText;
    if (v >= 88) {
        ReadInt(ar, m_view.m_nGridX);
        ReadInt(ar, m_view.m_nGridY);
        ReadInt(ar, m_view.m_nDuplicateDX);
        ReadInt(ar, m_view.m_nDuplicateDY);
        ReadInt(ar, m_view.m_bGridOn);
        ReadInt(ar, m_view.m_bShowGuides);
    }
    // the extension section, when this file has one; a damaged one is never passed over
    // in silence
    const project::ExtrasIo readExtras = [&](CArchive& a) { ReadExtras(a, v); };
    if (m_extrasReading != ExtrasReading::LeaveOut)
        m_publish.m_strLanguage = "en"; // a file without the value is in the default language
    project::ExtensionStatus extras = project::ExtensionStatus::Reset;
    if (m_extrasReading == ExtrasReading::Once)
        extras = project::ReadExtensionSectionOnce(ar, readExtras);
    else if (m_extrasReading == ExtrasReading::RecordDefaults)
        extras = project::ReadExtensionSection(ar, readExtras, [this](CArchive& a) { WriteExtras(a); });
    FinishLoad(ar, clones);
    // told once the project is known to load
    if (extras == project::ExtensionStatus::Reset)
        AfxMessageBox(project::ExtensionResetMessage(ar.m_strFileName), MB_OK | MB_ICONEXCLAMATION);
}

void CKJDoc::ValidateLoadedObjects(CArchive& ar)
{
    auto bad = [&]() { AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName); };
    // folder parents must form a tree: walking up never takes more steps than folders exist
    for (auto& f : m_folders) {
        if (!IsSafeFileName(f->GetFileName()) || f->GetFileName().IsEmpty())
            bad();
        std::size_t steps = 0;
        for (CSiteObject* p = f->m_pParent; p; p = p->m_pParent)
            if (++steps > m_folders.size())
                bad();
    }
    for (auto& p : m_pages)
        if (!IsSafeFileName(p->m_strBaseName) || !IsSafeFileName(p->m_strExtension))
            bad();
    for (auto& f : m_fileRecords)
        if (!IsSafeFileName(f->GetFileName()))
            bad();
    for (auto& t : m_textures)
        if (!IsSafeFileName(t->GetFileName()))
            bad();
    // Sizes and distances far beyond any page would overflow the layout arithmetic.
    auto in = [&](long long v) {
        if (!WithinLayoutLimit(v))
            bad();
    };
    auto box = [&](const CBoxSpacing& b) {
        in(b.m_nLeft);
        in(b.m_nTop);
        in(b.m_nRight);
        in(b.m_nBottom);
    };
    auto style = [&](const CTextStyle& s) {
        for (long long v : {s.m_nSize, s.m_nPadding, s.m_nBorderWidth, s.m_nMarginTop, s.m_nMarginBottom,
                            s.m_nScreenHeight, s.m_nLineHeight})
            in(v);
    };
    in(m_look.m_nPageWidth);
    in(m_look.m_nPageMargin);
    style(m_styles.m_base);
    for (const CTextStyle& s : m_styles.m_styles)
        style(s);
    for (auto& sc : m_styleClasses) {
        for (long long v : {sc->m_nSize, sc->m_nPadding, sc->m_nLetterSpacing})
            in(v);
        for (const CBorderSide& b : sc->m_borders)
            in(b.m_nWidth);
        box(sc->m_margin);
        box(sc->m_padding);
    }
}

void CKJDoc::FinishLoadedItems(CArchive& ar, const CItemList& items, std::vector<CImageCloneItem*>& clones) const
{
    auto picture = [this](int id) { return FindItemByRef(id); };
    for (CItem* i : items) {
        if (!IsLoadedItemSound(*i))
            AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
        // a missing picture keeps its stored id, so a save never drops a texture
        VisitItemFills(*i, [&](CFillStyle& fill) {
            if (fill.m_nPictureId)
                fill.m_pPicture = picture(fill.m_nPictureId);
        });
        BindItemClass(*i);
        // the class decides, not the type field a damaged record may have changed
        if (auto* clone = dynamic_cast<CImageCloneItem*>(i))
            clones.push_back(clone);
    }
}

void CKJDoc::FinishLoad(CArchive& ar, std::vector<CImageCloneItem*>& clones)
{
    ValidateLoadedObjects(ar);
    // the pages' items were finished as they were read; the masters' and bands' now
    CItemList others;
    CollectMasterAndBandItems(others);
    FinishLoadedItems(ar, others, clones);
    auto picture = [this](int id) { return FindItemByRef(id); };
    for (auto& fill : {&m_allPagesBackground, &m_websiteBackground})
        if (fill->m_nPictureId)
            fill->m_pPicture = picture(fill->m_nPictureId);
    for (auto& c : m_styleClasses)
        c->ConnectPictures(picture);

    // Items by serial, the first in the order of CollectAllItems as FindItemById finds
    // them; only clones look items up.
    std::unordered_map<int, CItem*> bySerial;
    bool anyCloneIds = !clones.empty();
    for (auto& p : m_pages)
        anyCloneIds = anyCloneIds || !p->m_cloneIds.empty();
    if (anyCloneIds) {
        CItemList all;
        CollectAllItems(all);
        for (CItem* i : all)
            bySerial.try_emplace(i->m_nSerial, i);
    }
    auto itemById = [&](int id) -> CItem* {
        if (id == 0)
            return nullptr;
        auto it = bySerial.find(id);
        return it == bySerial.end() ? nullptr : it->second;
    };

    // ids become pointers: a reference must name an object of the right kind, or it
    // stays empty
    const ObjectIndex objects(*this);
    auto objectById = [&](int id) { return objects.Find(id); };
    for (auto& p : m_pages) {
        CPage* page = p.get();
        page->m_pFooterBand = dynamic_cast<CHeaderFooterItem*>(objectById(page->m_nFooterBandId));
        page->m_pHeaderBand = dynamic_cast<CHeaderFooterItem*>(objectById(page->m_nHeaderBandId));
        page->m_pParent = FindFolderById(page->m_nParentId);
        std::vector<int> ids = std::move(page->m_cloneIds);
        page->m_clones.clear();
        page->m_cloneIds.clear();
        for (int id : ids)
            if (CItem* i = itemById(id)) {
                PageAddClone(page, i);
                page->m_cloneIds.push_back(id); // a second fix-up keeps what the first found
            }
        page->m_pMaster1 = nullptr;
        page->m_pMaster2 = nullptr;
        for (auto& m : m_masters) {
            if (!page->m_pMaster1 && page->m_nMaster1Id && m->m_nSerial == page->m_nMaster1Id)
                page->m_pMaster1 = m.get();
            if (!page->m_pMaster2 && page->m_nMaster2Id && m->m_nSerial == page->m_nMaster2Id)
                page->m_pMaster2 = m.get();
        }
    }
    for (CImageCloneItem* clone : clones) {
        CItem* src = itemById(clone->m_nSourceId);
        // a clone whose source is gone or of the wrong kind keeps no pointer
        clone->m_pSource =
            src && CImageCloneItem::IsCloneableType(src->m_nType) && dynamic_cast<CImageItemBase*>(src) ? src : nullptr;
    }
    const bool sourcedClones = std::any_of(clones.begin(), clones.end(), [](auto* c) { return c->m_pSource; });
    ApplyPageWidthAfterLoad(sourcedClones);
}

void CKJDoc::WriteExtras(CArchive& ar, bool outline)
{
    // the same objects in the same order as the body (the outline's stand by their serials)
    const auto extras = [&ar, outline](auto& list) {
        if (!outline)
            for (auto& object : list)
                object->SerializeExtra(ar, project::kCurrentVersion);
    };
    m_allPagesBackground.SerializeExtension(ar);
    m_websiteBackground.SerializeExtension(ar);
    m_styles.SerializeExtra(ar, project::kCurrentVersion);
    extras(m_textures);
    for (auto& c : m_styleClasses)
        c->SerializeExtra(ar, project::kCurrentVersion);
    extras(m_footerBands);
    extras(m_headerBands);
    extras(m_pages);
    extras(m_masters);
    // after every object: files written before the list was kept end here
    std::uint32_t count = std::uint32_t(m_publishState.m_published.m_names.size());
    ar << count;
    for (CString& name : m_publishState.m_published.m_names)
        archive_io::Io(ar, name);
    // where the names went; files written before end after the names
    CPublishPlace& place = m_publishState.m_published.m_place;
    archive_io::Io(ar, place.m_strHost);
    archive_io::Io(ar, place.m_strUser);
    archive_io::Io(ar, place.m_nPort);
    archive_io::Io(ar, place.m_strFolder);
    // the site's language; files written before end after the place
    archive_io::Io(ar, m_publish.m_strLanguage);
}

void CKJDoc::SetSiteLook(const CSiteLook& look)
{
    m_look = look; // in place: pages and bands point at its flags
}

void CKJDoc::BindSiteLook(CPage& page)
{
    page.m_pStretch = &m_look.m_bStretchToBrowser;
    page.m_pCenter = &m_look.m_bCenterInBrowser;
}

void CKJDoc::BindSiteLook(CHeaderFooterItem& band)
{
    band.m_pStretch = &m_look.m_bStretchToBrowser;
    band.m_pCenter = &m_look.m_bCenterInBrowser;
}

CString CKJDoc::SiteLanguage() const
{
    // letters, digits and hyphens in parts of one to eight ("en", "de-CH", "zh-Hant-TW")
    const CString& tag = m_publish.m_strLanguage;
    bool ok = !tag.IsEmpty() && tag.GetLength() <= 35;
    int part = 0;
    for (int i = 0; ok && i < tag.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(tag[i]);
        if (c == '-') {
            ok = part > 0 && i + 1 < tag.GetLength();
            part = 0;
        } else {
            ok = ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) && ++part <= 8;
        }
    }
    return ok ? tag : CString("en");
}

void CKJDoc::ReadExtras(CArchive& ar, int version)
{
    m_allPagesBackground.SerializeExtension(ar);
    m_websiteBackground.SerializeExtension(ar);
    m_styles.SerializeExtra(ar, version);
    for (auto& t : m_textures)
        t->SerializeExtra(ar, version);
    for (auto& c : m_styleClasses)
        c->SerializeExtra(ar, version);
    for (auto& b : m_footerBands)
        b->SerializeExtra(ar, version);
    for (auto& b : m_headerBands)
        b->SerializeExtra(ar, version);
    for (auto& p : m_pages) {
        const std::uint64_t left = ar.GetRemaining();
        p->SerializeExtra(ar, version);
        if (p == m_pages.front())
            m_nFirstPageBytes += left - ar.GetRemaining();
    }
    for (auto& m : m_masters)
        m->SerializeExtra(ar, version);
    m_publishState.m_published = CPublishedFiles();
    if (ar.GetRemaining() == 0)
        return; // written before the list was kept
    std::uint32_t count = 0;
    ar >> count;
    // each name takes at least its length byte: a count beyond the bytes left is damage
    ar.CheckCount(count);
    m_publishState.m_published.m_names.resize(count);
    for (CString& name : m_publishState.m_published.m_names)
        archive_io::Io(ar, name);
    if (ar.GetRemaining() == 0)
        return; // a list of a place not known: the next upload removes nothing
    CPublishPlace& place = m_publishState.m_published.m_place;
    archive_io::Io(ar, place.m_strHost);
    archive_io::Io(ar, place.m_strUser);
    archive_io::Io(ar, place.m_nPort);
    archive_io::Io(ar, place.m_strFolder);
    if (ar.GetRemaining() == 0)
        return; // written before the site had a language
    archive_io::Io(ar, m_publish.m_strLanguage);
}

void CKJDoc::ForEachFill(const std::function<void(CFillStyle&)>& visit)
{
    visit(m_allPagesBackground);
    visit(m_websiteBackground);
    CItemList all;
    CollectAllItems(all);
    for (CItem* i : all)
        VisitItemFills(*i, visit);
}

void CKJDoc::ReconnectPicturesOf(CItem* holder, const std::vector<CItem*>& objects)
{
    CItemList inside;
    if (holder)
        inside.push_back(holder);
    for (CItem* object : objects) {
        inside.push_back(object);
        object->CollectItems(inside);
    }
    for (CItem* i : inside)
        VisitItemFills(*i, [this](CFillStyle& fill) { ReconnectFill(fill); });
}

void CKJDoc::ReconnectFill(CFillStyle& fill) const
{
    // a missing picture keeps its stored id, so a save never drops a texture
    if (fill.m_nPictureId)
        fill.m_pPicture = FindItemByRef(fill.m_nPictureId);
}

void CKJDoc::ReconnectPictures()
{
    ForEachFill([this](CFillStyle& fill) { ReconnectFill(fill); });
    for (auto& c : m_styleClasses)
        c->ConnectPictures([this](int id) { return FindItemByRef(id); });
}

void CKJDoc::OnEditCancel(std::function<void()> putBack)
{
    if (IsEditing() && putBack)
        m_history.AddRollback(std::move(putBack));
}

void CKJDoc::KeepTextureForCancel(CPicture& texture)
{
    if (!IsEditing())
        return;
    auto bytes = std::make_shared<CMemFile>();
    {
        CArchive ar(bytes.get(), CArchive::store);
        texture.Serialize(ar, project::kMemoryVersion);
        texture.SerializeExtra(ar, project::kMemoryVersion);
        ar.Close();
    }
    CPicture* target = &texture;
    OnEditCancel([bytes, target] {
        bytes->SeekToBegin();
        CArchive ar(bytes.get(), CArchive::load);
        target->Serialize(ar, project::kMemoryVersion);
        target->SerializeExtra(ar, project::kMemoryVersion);
    });
}

void CKJDoc::KeepFillForCancel(CFillStyle& fill)
{
    if (!IsEditing())
        return;
    CFillStyle* target = &fill;
    OnEditCancel([target, saved = fill] { *target = saved; });
}

void CKJDoc::AddTexture(std::unique_ptr<CPicture> texture)
{
    if (!texture)
        return;
    CPicture* added = texture.get();
    m_textures.push_back(std::move(texture));
    OnEditCancel([this, added] {
        auto it = std::find_if(m_textures.begin(), m_textures.end(), [&](const auto& t) { return t.get() == added; });
        if (it != m_textures.end())
            m_textures.erase(it);
    });
}

int CKJDoc::CountTextureUses(const CPicture* texture, const CFillStyle* except)
{
    if (!texture)
        return 0;
    int uses = 0;
    auto count = [&](const CFillStyle& fill) {
        if (&fill == except)
            return;
        if (fill.ShowsTexture(*texture))
            ++uses;
    };
    ForEachFill(count);
    for (auto& c : m_styleClasses) {
        count(c->m_fill);
        count(c->m_hoverFill);
    }
    return uses;
}

CString CKJDoc::TakeName(const char* pattern, int& counter, const std::function<bool(const CString&)>& taken)
{
    // a name another object bears would make two elements share an id or a file name
    for (int tries = 0; tries < 100000; ++tries) {
        CString name;
        name.Format(pattern, counter);
        ++counter;
        if (!taken || !taken(name))
            return name;
    }
    CString name;
    name.Format(pattern, counter++);
    return name;
}

CString CKJDoc::TakeItemName(const char* pattern)
{
    CItemList all;
    CollectAllItems(all);
    return TakeItemName(pattern, [&](const CString& name) {
        return std::any_of(all.begin(), all.end(), [&](const CItem* i) { return i->m_strName == name; });
    });
}

CString CKJDoc::TakeItemName(const char* pattern, const std::function<bool(const CString&)>& taken)
{
    return TakeName(pattern, m_counters.m_nItemCounter, taken);
}

CString CKJDoc::TakeTextureName()
{
    return TakeName("Texture%d", m_counters.m_nTextureCounter, [&](const CString& name) {
        return std::any_of(m_textures.begin(), m_textures.end(), [&](const auto& t) { return t->m_strName == name; });
    });
}

int CKJDoc::TakeClassNumber(int kind)
{
    for (int tries = 0; tries < 100000; ++tries) {
        const int number = m_counters.m_nClassCounter++;
        const CString name = CStyleClass(kind, number).m_strName;
        const bool taken = std::any_of(m_styleClasses.begin(), m_styleClasses.end(),
                                       [&](const auto& c) { return !name.IsEmpty() && c->m_strName == name; });
        if (!taken)
            return number;
    }
    return m_counters.m_nClassCounter++;
}

bool CKJDoc::OnOpenDocument(const CString& path)
{
    // The objects read are new and hold no look: their layout as they are read makes no
    // look of another open project stale (each item's layout outside a change would).
    struct NewObjects {
        NewObjects() { canvas_looks::BeginChange(); }
        ~NewObjects() { canvas_looks::EndChange(); }
    } newObjects;
    // a project is read into an empty document (the framework makes a fresh one)
    FreeDocumentContent();
    // where the reading of a damaged file stopped, for the message
    std::uint64_t stoppedAt = 0, fileSize = 0;
    auto read = [&](ExtrasReading extras) {
        CFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) {
            error.m_strFileName = path;
            throw error;
        }
        fileSize = file.GetLength();
        // the objects take some one and a half times the file's bytes
        const tessel::CHeapGrowth growth(std::size_t(fileSize) * 2);
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = path;
        m_extrasReading = extras;
        try {
            Serialize(ar);
        } catch (const CArchiveException& e) {
            m_extrasReading = ExtrasReading::RecordDefaults;
            // bytes that are no section of ours: where the layout ended
            auto* noSection = dynamic_cast<const project::CNoSectionException*>(&e);
            const std::uint64_t left = noSection ? noSection->m_nRemaining : ar.GetRemaining();
            stoppedAt = fileSize - std::min(fileSize, left);
            throw;
        } catch (...) {
            m_extrasReading = ExtrasReading::RecordDefaults;
            throw;
        }
        m_extrasReading = ExtrasReading::RecordDefaults;
    };
    try {
        // A file can be read again: the defaults of the extension section are not
        // recorded beforehand (a walk over the whole project) but read anew on damage.
        // What the section holds of the document itself is kept from before, when
        // recording it costs nothing.
        CMemFile before;
        {
            CArchive ar(&before, CArchive::store);
            WriteExtras(ar);
            ar.Close();
        }
        try {
            read(ExtrasReading::Once);
        } catch (const project::CExtensionDamaged&) {
            FreeDocumentContent();
            before.SeekToBegin();
            CArchive ar(&before, CArchive::load);
            ReadExtras(ar, project::kCurrentVersion);
            read(ExtrasReading::LeaveOut);
        }
    } catch (const CProjectVersionException&) {
        FreeDocumentContent();
        return false; // its message was shown
    } catch (const CArchiveException& e) {
        // the file opened but its contents do not read: never a part of it as the project;
        // a file whose header is not ours is no project at all
        FreeDocumentContent();
        const bool pastHeader = stoppedAt > std::uint64_t(project::kMagicLength + project::kVersionTextLength);
        AfxMessageBox(pastHeader ? project::DamagedProjectMessage(e.GetErrorMessage(), stoppedAt, fileSize,
                                                                  project::BackupFolder())
                                 : e.GetErrorMessage(),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    } catch (const CException& e) {
        FreeDocumentContent();
        AfxMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    } catch (const std::bad_alloc&) {
        FreeDocumentContent();
        AfxMessageBox(CMemoryException().GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // what a save of this project left when it was killed goes now, not at its next save
    project::RemoveLeftoverTemporaries(path);
    // The first page is what the view shows first: its records' memory is had with the open.
    m_history.PrepareForEdits(std::size_t(m_nFirstPageBytes));
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CKJDoc::OnSaveDocument(const CString& path)
{
    try {
        RenewAfterUndo(); // (saved as laid out when opened)
        project::SaveFileSafely(path, [&](CFile& file) {
            // large pieces: a project of tens of megabytes in few writes
            CArchive ar(&file, CArchive::store, 1 << 20);
            ar.m_strFileName = path;
            Serialize(ar);
            ar.Close();
        });
    } catch (const CFileException& e) {
        // A folder the project was never saved in was not removed: it never was.
        CFileException told = e;
        const auto folderOf = [](const CString& file) { return QFileInfo(file.ToQString()).absolutePath(); };
        if (told.m_cause == CFileException::folderGone
            && (m_strPathName.IsEmpty() || folderOf(m_strPathName) != folderOf(path)))
            told.m_cause = CFileException::folderMissing;
        AfxMessageBox(told.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    } catch (const CException& e) {
        AfxMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    } catch (const std::bad_alloc&) {
        AfxMessageBox(CMemoryException().GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CKJDoc::DoSave(const CString& pathName, bool replace)
{
    CString newName = pathName;
    if (newName.IsEmpty()) {
        newName = m_strTitle.IsEmpty() ? CString("Untitled") : m_strTitle;
        if (newName.Find(".kjproj") < 0)
            newName += ".kjproj";
        if (!m_askSavePath)
            return false;
        newName = m_askSavePath(newName);
        if (newName.IsEmpty())
            return false;
    }
    if (!m_bBackupDone && !m_strPathName.IsEmpty() && QFileInfo::exists(m_strPathName.ToQString())) {
        project::MakeBackupCopy(m_strPathName);
        m_bBackupDone = 1; // also when the copy failed
    }
    // a failed save leaves every existing file as it was (nothing to delete afterwards)
    if (!OnSaveDocument(newName))
        return false;
    if (replace)
        SetPathName(newName);
    return true;
}
