// The document's side of undo: the bytes of an object or of the whole site as a snapshot
// holds them and reading them back, the project's answers to the edit history
// (CHistoryDoor), the upload states an edit's end and Edit/Undo reset, and the edit scope's
// door, which hands what a scope tells on to the history.
#include "document/KJDoc.h"

#include "document/EditLayout.h"
#include "document/ProjectFormat.h"
#include "document/SnapshotWriting.h"
#include "framework/core/CFile.h"
#include "framework/core/Exceptions.h"
#include "model/Folder.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/Item.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/Translate.h"
#include "model/items/ImageCloneItem.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

void CKJDoc::WriteSnapshot(CItem& object, CDataBlock& out)
{
    CSnapshotBuffer buffer;
    WriteObjectRecord(object, buffer.File());
    buffer.CopyTo(out);
}

void CKJDoc::ReadSnapshot(CItem& object, const CDataBlock& bytes)
{
    CMemFile file(bytes.Data(), bytes.Size());
    CArchive ar(&file, CArchive::load, 4096);
    object.Serialize(ar, project::kMemoryVersion);
    object.SerializeExtra(ar, project::kMemoryVersion);
}

void CKJDoc::WriteSiteSnapshot(CDataBlock& out, const CItem* replaced, const CDataBlock* replacedBytes)
{
    LayOutPendingPages(); // the record holds what a save would write
    CSnapshotBuffer buffer;
    {
        CArchive ar(&buffer.File(), CArchive::store, 4096);
        ar << std::int32_t(m_look.m_nPageWidth) << std::int32_t(m_look.m_nPageMargin)
           << std::int32_t(m_look.m_bStretchToBrowser) << std::int32_t(m_look.m_bCenterInBrowser);
        for (CFillStyle* fill : {&m_websiteBackground, &m_allPagesBackground}) {
            fill->Serialize(ar, project::kMemoryVersion);
            fill->SerializeExtension(ar);
        }
        auto writeList = [&](const auto& list) {
            ar << std::int32_t(int(list.size()));
            for (const auto& object : list) {
                ar << std::int32_t(object->m_nSerial);
                if (object.get() == replaced && replacedBytes) {
                    ar.Write(replacedBytes->Data(), replacedBytes->Size());
                    continue;
                }
                object->Serialize(ar, project::kMemoryVersion);
                object->SerializeExtra(ar, project::kMemoryVersion);
            }
        };
        writeList(m_pages);
        writeList(m_headerBands);
        writeList(m_footerBands);
        writeList(m_masters);
        // the site's text styles: a style command's record holds what it changes
        m_styles.Serialize(ar, project::kMemoryVersion);
        m_styles.SerializeExtra(ar, project::kMemoryVersion);
        ar.Close();
    }
    buffer.CopyTo(out);
}

namespace {
// What a site record holds, read whole before it is put in place.
struct SiteHeld {
    std::int32_t width = 0, margin = 0, stretch = 0, center = 0;
    CFillStyle fills[2];
    std::vector<std::pair<CGroupItem*, std::unique_ptr<CGroupItem>>> objects; // live, read
    CSiteStyles styles;
};
static_assert(std::is_nothrow_move_assignable_v<CFillStyle>, "a fill is put in place by a move");
static_assert(std::is_nothrow_move_assignable_v<CSiteStyles>, "the styles are put in place by a move");
} // namespace

CEditHistory::CDocumentSide::SiteRead CKJDoc::ReadSiteSnapshot(const CDataBlock& bytes)
{
    auto held = std::make_shared<SiteHeld>();
    CMemFile file(bytes.Data(), bytes.Size());
    CArchive ar(&file, CArchive::load, 4096);
    ar >> held->width >> held->margin >> held->stretch >> held->center;
    for (CFillStyle& fill : held->fills) {
        fill.Serialize(ar, project::kMemoryVersion);
        fill.SerializeExtension(ar);
    }
    auto readList = [&](auto& list, const std::function<std::unique_ptr<CGroupItem>()>& make) {
        std::int32_t n = 0;
        ar >> n;
        ar.CheckCount(n, 8);
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t serial;
            ar >> serial;
            CGroupItem* live = nullptr;
            for (const auto& object : list)
                if (!live && object->m_nSerial == serial)
                    live = object.get();
            // an object the site no longer has is read past
            std::unique_ptr<CGroupItem> fresh = make();
            fresh->Serialize(ar, project::kMemoryVersion);
            fresh->SerializeExtra(ar, project::kMemoryVersion);
            if (live)
                held->objects.emplace_back(live, std::move(fresh));
        }
    };
    readList(m_pages, [] { return std::make_unique<CPage>(); });
    readList(m_headerBands, [] { return std::make_unique<CHeaderFooterItem>(); });
    readList(m_footerBands, [] { return std::make_unique<CHeaderFooterItem>(); });
    readList(m_masters, [] { return std::make_unique<CMasterItem>(); });
    held->styles.Serialize(ar, project::kMemoryVersion);
    held->styles.SerializeExtra(ar, project::kMemoryVersion);
    for (CFillStyle& fill : held->fills)
        fill.Render(false);
    // (bound to the site's styles and classes once in place, when the styles are the record's)
    CEditHistory::CDocumentSide::SiteRead read;
    for (auto& [live, fresh] : held->objects)
        read.objects.push_back(live);
    read.putInPlace = [this, held]() noexcept {
        CFillStyle* const fills[2] = {&m_websiteBackground, &m_allPagesBackground};
        for (int i = 0; i < 2; ++i) {
            // the fill's place in generation and upload is its own, as a load keeps it
            CFillStyle& fill = *fills[i];
            const int uploadState = fill.m_nUploadState;
            CString outputName = std::move(fill.m_strOutputName);
            CFolder* const folder = fill.m_pFolder;
            fill = std::move(held->fills[i]);
            fill.m_nUploadState = uploadState;
            fill.m_strOutputName = std::move(outputName);
            fill.m_pFolder = folder;
        }
        m_look.m_nPageWidth = held->width;
        m_look.m_nPageMargin = held->margin;
        m_look.m_bStretchToBrowser = held->stretch;
        m_look.m_bCenterInBrowser = held->center;
        m_styles = std::move(held->styles);
        for (auto& [live, fresh] : held->objects)
            live->TakeStateOf(*fresh); // the same kind, read whole: it takes the state
        // the clone lists point at items gone now: their ids (kept) are looked up again
        for (auto& page : m_pages)
            page->m_clones.clear();
    };
    return read;
}

void CKJDoc::BindRestored(CItem& object)
{
    // The objects read are new: their styles and classes are measured by, as after a load.
    object.SetSiteStyles(&m_styles);
    BindItemClass(object);
    CItemList inside;
    object.CollectItems(inside);
    for (CItem* i : inside)
        BindItemClass(*i);
}

void CKJDoc::KeepCloneIds()
{
    for (auto& p : m_pages) {
        p->m_cloneIds.clear();
        for (const CItem* c : p->m_clones)
            p->m_cloneIds.push_back(c->m_nSerial);
    }
}

std::function<void()> CKJDoc::RepointerOf(const CItem& old, CItem& fresh, bool inPlace)
{
    // What points into old from outside it: other pages' clone lists and image clones
    // showing one of its items. Their new targets (the objects of fresh with the same
    // serials) are found now (this may fail); the function returned only moves pointers.
    CItemList inside;
    const_cast<CItem&>(old).CollectItems(inside);
    std::unordered_set<const CItem*> gone(inside.begin(), inside.end());
    gone.insert(&old);
    CItemList anew;
    fresh.CollectItems(anew);
    anew.push_back(&fresh);
    std::unordered_map<int, CItem*> bySerial;
    for (CItem* i : anew)
        bySerial.emplace(i->m_nSerial, i);
    if (inPlace) // old takes fresh's state: it stays the object of its serial
        bySerial[fresh.m_nSerial] = const_cast<CItem*>(&old);
    const auto successor = [&](const CItem* c) -> CItem* {
        const auto found = bySerial.find(c->m_nSerial);
        return found == bySerial.end() ? nullptr : found->second;
    };
    return PointersOffOf(gone, successor);
}

std::function<void()> CKJDoc::PointersOffOf(const std::unordered_set<const CItem*>& gone,
                                            const std::function<CItem*(const CItem*)>& successor)
{
    std::vector<std::pair<CPage*, std::vector<CItem*>>> lists;
    for (auto& p : m_pages) {
        if (std::none_of(p->m_clones.begin(), p->m_clones.end(), [&](const CItem* c) { return gone.count(c) != 0; }))
            continue;
        std::vector<CItem*> list;
        for (CItem* c : p->m_clones) {
            CItem* now = gone.count(c) ? successor(c) : c;
            if (now)
                list.push_back(now);
        }
        lists.emplace_back(p.get(), std::move(list));
    }
    std::vector<std::pair<CImageCloneItem*, CItem*>> sources;
    // (the clones alive are known: no walk through every item; one no project holds points
    // at none of its items)
    if (CImageCloneItem::Alive() != 0)
        for (CImageCloneItem* clone : CImageCloneItem::AllAlive())
            if (clone->m_pSource && !gone.count(clone) && gone.count(clone->m_pSource))
                sources.emplace_back(clone, successor(clone->m_pSource));
    return [lists = std::move(lists), sources = std::move(sources)]() mutable noexcept {
        for (auto& [page, list] : lists)
            page->m_clones.swap(list);
        for (const auto& [clone, source] : sources)
            clone->m_pSource = source;
    };
}

std::function<void()> CKJDoc::UnhookerOf(const std::vector<const CItem*>& items)
{
    // what goes has no successor: the lists lose it, the clones their source
    std::unordered_set<const CItem*> gone(items.begin(), items.end());
    CItemList inside;
    for (const CItem* item : items)
        const_cast<CItem*>(item)->CollectItems(inside);
    gone.insert(inside.begin(), inside.end());
    return PointersOffOf(gone, [](const CItem*) -> CItem* { return nullptr; });
}

void CKJDoc::RelinkPageClones()
{
    // (no page lists a clone: nothing to look up, an Undo's walk of the project spared)
    if (std::all_of(m_pages.begin(), m_pages.end(), [](const auto& p) { return p->m_cloneIds.empty(); })) {
        for (auto& p : m_pages)
            p->m_clones.clear();
        return;
    }
    CItemList all;
    CollectAllItems(all);
    std::unordered_map<int, CItem*> bySerial;
    for (CItem* i : all)
        bySerial.emplace(i->m_nSerial, i); // the first of a serial, as FindItemById
    // Every page's lists are made first and put in place by moves only: a failure on the
    // way leaves each page's ids as they were, to be resolved again.
    std::vector<std::pair<std::vector<CItem*>, std::vector<int>>> relinked;
    relinked.reserve(m_pages.size());
    for (auto& p : m_pages) {
        std::vector<CItem*> clones;
        std::vector<int> ids;
        for (int id : p->m_cloneIds)
            if (const auto found = bySerial.find(id); id != 0 && found != bySerial.end()
                && std::find(clones.begin(), clones.end(), found->second) == clones.end()) {
                clones.push_back(found->second);
                ids.push_back(id);
            }
        relinked.emplace_back(std::move(clones), std::move(ids));
    }
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        CPage& p = *m_pages[i];
        p.m_clones.swap(relinked[i].first);
        p.m_cloneIds.swap(relinked[i].second);
    }
}

void CKJDoc::SetModifiedFlag(bool modified)
{
    if (modified)
        NewState(false);
    else
        SetState(m_history.State(), m_history.State());
}

void CKJDoc::NewState(bool recorded)
{
    if (m_history.NewState(recorded) && m_onModifiedChanged)
        m_onModifiedChanged();
}

void CKJDoc::SetState(std::uint64_t state, std::uint64_t saved)
{
    if (m_history.SetState(state, saved) && m_onModifiedChanged)
        m_onModifiedChanged();
}

int CKJDoc::HighestSerial() const
{
    int top = 0;
    CItemList all;
    CollectAllItems(all);
    for (CItem* i : all)
        top = std::max(top, i->m_nSerial);
    auto scan = [&top](const auto& list) {
        for (const auto& o : list)
            top = std::max(top, o->m_nSerial);
    };
    scan(m_pages);
    scan(m_masters);
    scan(m_headerBands);
    scan(m_footerBands);
    scan(m_folders);
    scan(m_fileRecords);
    scan(m_textures);
    return top;
}

std::vector<std::vector<CPage*>> CKJDoc::PagesPublishing(const std::vector<CItem*>& objects) const
{
    // The top object that holds a changed one decides which pages publish it: the first of
    // the pages, header bands, footer bands and masters, in that order, that is it or holds
    // it. One walk for all of them (a move of thousands of items asks for each).
    std::unordered_map<const CItem*, std::size_t> wanted;
    wanted.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        wanted.emplace(objects[i], i);
    std::vector<const CItem*> topOf(objects.size(), nullptr);
    std::size_t found = 0;
    CItemList inside;
    const auto look = [&](CItem* root) {
        if (found == wanted.size())
            return;
        inside.clear();
        inside.push_back(root);
        root->CollectItems(inside);
        for (const CItem* item : inside)
            if (const auto at = wanted.find(item); at != wanted.end() && !topOf[at->second]) {
                // (an object listed twice is found at its first place; the others copy it)
                topOf[at->second] = root;
                ++found;
            }
    };
    for (auto& p : m_pages)
        look(p.get());
    for (auto& b : m_headerBands)
        look(b.get());
    for (auto& b : m_footerBands)
        look(b.get());
    for (auto& m : m_masters)
        look(m.get());
    std::vector<std::vector<CPage*>> pages(objects.size());
    std::unordered_map<const CItem*, std::size_t> firstOfTop;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const CItem* top = topOf[wanted.at(objects[i])];
        if (!top)
            continue;
        if (const auto same = firstOfTop.find(top); same != firstOfTop.end()) {
            pages[i] = pages[same->second];
            continue;
        }
        firstOfTop.emplace(top, i);
        for (auto& p : m_pages)
            if (p.get() == top || p->m_pHeaderBand == top || p->m_pFooterBand == top || p->m_pMaster1 == top
                || p->m_pMaster2 == top)
                pages[i].push_back(p.get());
    }
    return pages;
}

std::vector<CPage*> CKJDoc::PagesPublishing(CItem* object) const
{
    return PagesPublishing(std::vector{object}).front();
}

void CKJDoc::WriteState(CArchive& ar, bool whole) { WriteContents(ar, whole ? Contents::Whole : Contents::Outline); }

void CKJDoc::MarkForUpload(const std::vector<CItem*>& touched, bool site, bool stylesheet)
{
    // An object no page, band or master holds any more changes no page.
    const std::vector<std::vector<CPage*>> publishing = PagesPublishing(touched);
    for (std::size_t i = 0; i < touched.size(); ++i) {
        if (publishing[i].empty())
            continue;
        touched[i]->m_nUploadState = 0;
        for (CPage* p : publishing[i])
            p->m_nUploadState = 0;
    }
    if (site)
        for (auto& p : m_pages)
            p->m_nUploadState = 0;
    if (site || stylesheet)
        m_publishState.m_nCssUploadState = 0;
}

// The history reaches the project through these functions of the document, and no other.
class CKJDoc::CHistoryDoor final : public CEditHistory::CDocumentSide {
public:
    explicit CHistoryDoor(CKJDoc& doc) : m_doc(doc) {}
    CItem* FindItemById(int id) const override { return m_doc.FindItemById(id); }
    CItem* FindObjectById(int id) const override { return m_doc.FindObjectById(id); }
    int HighestSerial() const override { return m_doc.HighestSerial(); }
    void KeepCloneIds() override { m_doc.KeepCloneIds(); }
    void ReadSnapshot(CItem& object, const CDataBlock& bytes) override { CKJDoc::ReadSnapshot(object, bytes); }
    SiteRead ReadSiteSnapshot(const CDataBlock& bytes) override { return m_doc.ReadSiteSnapshot(bytes); }
    void FixupPageAfterLoad(CPage* page, bool itemsConnected) override
    {
        m_doc.FixupPageAfterLoad(page, itemsConnected);
    }
    void BindRestored(CItem& object) override { m_doc.BindRestored(object); }
    void RelinkPageClones() override { m_doc.RelinkPageClones(); }
    void ReconnectPictures() override { m_doc.ReconnectPictures(); }
    void ReconnectPicturesOf(CItem* holder, const std::vector<CItem*>& objects) override
    {
        m_doc.ReconnectPicturesOf(holder, objects);
    }
    void UpdateItemLinks() override { m_doc.UpdateItemLinks(); }
    void UpdateItemLinksOf(const std::vector<CItem*>& read) override { m_doc.UpdateItemLinksOf(read); }
    void LayOutRestored(CItem& restored) override { ::LayOutRestored(m_doc, restored); }
    void LayOutClonesOf(const std::vector<CItem*>& items, CItem* holder) override
    {
        ::LayOutClonesOf(m_doc, items, holder);
    }
    void CollectRoots(std::vector<CItem*>& roots, std::vector<CItem*>& masters) const override
    {
        for (CGroupItem* root : ProjectRoots(m_doc))
            (root->m_nType == ITEM_MASTER ? masters : roots).push_back(root);
    }
    void WriteSiteSnapshot(CDataBlock& out, const CItem* replaced, const CDataBlock* replacedBytes) override
    {
        m_doc.WriteSiteSnapshot(out, replaced, replacedBytes);
    }
    void WriteState(CArchive& ar, bool whole) override { m_doc.WriteState(ar, whole); }
    void LayOutEdited(const std::vector<CItem*>& touched, bool tookItemsAway, const CItem* holder) override
    {
        ::LayOutEdited(m_doc, touched, tookItemsAway, holder);
    }
    void MarkForUpload(const std::vector<CItem*>& touched, bool site, bool stylesheet) override
    {
        m_doc.MarkForUpload(touched, site, stylesheet);
    }
    std::vector<CItem*> ContainersOf(const CItem& object) const override { return ::ContainersOf(m_doc, object); }
    std::function<void()> RepointerOf(const CItem& old, CItem& fresh, bool inPlace) override
    {
        return m_doc.RepointerOf(old, fresh, inPlace);
    }
    std::function<void()> UnhookerOf(const std::vector<const CItem*>& gone) override { return m_doc.UnhookerOf(gone); }

private:
    CKJDoc& m_doc;
};

CKJDoc::UndoOutcome CKJDoc::Undo()
{
    if (!CanUndo())
        return UndoOutcome{};
    RenewAfterUndo();
    // A page uploaded since the change holds the changed state on the server: the state
    // read back must go again. One not uploaded since keeps the state the record holds.
    std::unordered_map<const CPage*, int> uploadedSince;
    for (auto& p : m_pages)
        uploadedSince.emplace(p.get(), p->m_nUploadState);
    const int cssState = m_publishState.m_nCssUploadState;
    CFillStyle* const siteFills[] = {&m_websiteBackground, &m_allPagesBackground};
    const int fillStates[] = {m_websiteBackground.m_nUploadState, m_allPagesBackground.m_nUploadState};
    CHistoryDoor door(*this);
    const CEditHistory::Undone undone = m_history.Undo(door);
    const UndoOutcome& outcome = undone.outcome;
    if (outcome.restored) {
        tessel::NoteChangeMade(tessel::ChangeKind::Undo);
        try {
            std::vector<CPage*> publishing;
            if (undone.wholeSite) {
                for (auto& p : m_pages)
                    publishing.push_back(p.get());
                if (cssState != 0)
                    m_publishState.m_nCssUploadState = 0;
                for (int i = 0; i < 2; ++i)
                    if (fillStates[i] != 0)
                        siteFills[i]->m_nUploadState = 0;
            } else if (CItem* restored = outcome.item ? outcome.item : outcome.container) {
                publishing = PagesPublishing(restored);
            }
            for (CPage* p : publishing) {
                const auto before = uploadedSince.find(p);
                if (before != uploadedSince.end() && before->second != 0)
                    p->m_nUploadState = 0;
            }
        } catch (const std::bad_alloc&) {
            // which pages show what came back is not known: every page uploaded since goes
            // again, so that nothing stale stays on the server
            for (auto& p : m_pages)
                if (const auto before = uploadedSince.find(p.get()); before != uploadedSince.end() && before->second)
                    p->m_nUploadState = 0;
        }
    }
    if (undone.modifiedChanged && m_onModifiedChanged)
        m_onModifiedChanged();
    // An Undo ends as an edit does: the views are told what it changed (only named items of
    // the container read back, when it kept the others and named what it put back).
    if (outcome.restored)
        TellEdited(outcome.change);
    if (outcome.notRenewed == 0)
        return outcome;
    // (made once all else stands: a failure here goes on to the command's guard)
    UndoOutcome told = outcome;
    std::vector<CString> parts;
    if (outcome.notRenewed & CEditHistory::kRenewPictures)
        parts.push_back(Translate("the pictures"));
    if (outcome.notRenewed & CEditHistory::kRenewClones)
        parts.push_back(Translate("the clones"));
    if (outcome.notRenewed & CEditHistory::kRenewLayout)
        parts.push_back(Translate("the layout"));
    CString list;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            list += i + 1 == parts.size() ? Translate(" and ") : CString(", ");
        list += parts[i];
    }
    told.error = CString::Formatted(Translate("The change was undone, but there was not enough memory to redraw "
                                              "all of it: %s will be brought up to date with your next action.")
                                        .GetString(),
                                    list.GetString());
    return told;
}

void CKJDoc::RenewAfterUndo()
{
    if (!m_history.RenewalPending())
        return;
    CHistoryDoor door(*this);
    if (!m_history.Renew(door))
        return;
    EditChange change;
    change.changed = true;
    TellEdited(change);
}

bool CKJDoc::EnterEdit(bool unsnapshotted, std::size_t& rollback)
{
    if (!IsEditing())
        RenewAfterUndo(); // (the edit's record is of the project as opening it shows it)
    CHistoryDoor door(*this);
    const CEditHistory::Entry entry = m_history.Enter(door, unsnapshotted);
    rollback = entry.rollback;
    return entry.outermost;
}

void CKJDoc::LeaveEdit()
{
    CHistoryDoor door(*this);
    const std::optional<CEditHistory::Ended> ended = m_history.Leave(door);
    if (!ended)
        return;
    // the change stands from here: a listener that fails below does not undo it
    const EditChange& change = ended->change;
    if (change.changed)
        tessel::NoteChangeMade();
    if (change.modifiedChanged && m_onModifiedChanged)
        m_onModifiedChanged();
    if (change.changed)
        TellEdited(change);
    if (ended->failure)
        std::rethrow_exception(ended->failure);
}

void CKJDoc::TellEdited(const EditChange& change)
{
    if (!m_onEdited)
        return;
    struct Sending {
        const EditChange*& told;
        ~Sending() { told = nullptr; }
    } sending{m_pToldChange = &change};
    m_onEdited(change.hint);
}

std::uint64_t CKJDoc::TakeEditSnapshot(CItem* page, CItem* container, CItem* item, const char* description,
                                       bool markItems)
{
    return m_history.TakeSnapshot(page, container, item, description, markItems);
}

std::uint64_t CKJDoc::TakeSiteEditSnapshot(CItem* page, const char* description)
{
    CHistoryDoor door(*this);
    return m_history.TakeSiteSnapshot(door, page, description);
}

void CKJDoc::NoteEditUnrecorded() { m_history.NoteUnrecorded(); }

void CKJDoc::NoteEditUnnamed() { m_history.NoteUnnamed(); }

void CKJDoc::NoteEditTouched(CItem* object, bool byScope) { m_history.NoteTouched(object, byScope); }

void CKJDoc::NoteEditGone(const CItem* item) { m_history.NoteGone(item); }

void CKJDoc::NoteEditSite() { m_history.NoteSite(); }

void CKJDoc::NoteEditStylesheet() { m_history.NoteStylesheet(); }

void CKJDoc::NoteEditHint(long hint) { m_history.NoteHint(hint); }

std::uint64_t CKJDoc::WidenEditSnapshot(std::uint64_t own)
{
    CHistoryDoor door(*this);
    return m_history.WidenRecordToSite(door, own);
}

void CKJDoc::CancelEdit(bool outermost, std::size_t rollback, bool unchanged)
{
    CHistoryDoor door(*this);
    CEditHistory::Entry entry;
    entry.outermost = outermost;
    entry.rollback = rollback;
    bool modifiedChanged = false;
    try {
        modifiedChanged = m_history.Cancel(door, entry, unchanged);
    } catch (const CEditHistory::CancelFailed& failed) {
        // The change stands, with its step: told as a change made, the failure goes on.
        tessel::NoteChangeMade();
        try {
            if (failed.modifiedChanged && m_onModifiedChanged)
                m_onModifiedChanged();
            if (m_onEdited)
                m_onEdited(HINT_REPAINT); // what the views point at may have been read anew
        } catch (...) {
            // (the failure told is the put-back's)
        }
        std::rethrow_exception(failed.failure);
    }
    if (modifiedChanged && m_onModifiedChanged)
        m_onModifiedChanged();
}

std::uint64_t CKJDoc::ContinueEditStep(const void* step, const CItem* container)
{
    return m_history.ContinueRecord(step, container);
}
