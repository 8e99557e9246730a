// The website project document: owns everything a project holds (pages with their items,
// masters, folders, header and footer bands, textures, site files, guides, CSS classes,
// named strings, site text styles, the two site backgrounds, site, Facebook and FTP
// settings, undo snapshots), reads and writes the project file and turns the ids stored
// in it back into pointers. It needs no window: the GUI's document template wraps it.
#pragma once
#include "document/EditHistory.h"
#include "document/SiteSettings.h"
#include "framework/core/CArchive.h"
#include "framework/core/CString.h"
#include "model/FillStyle.h"
#include "model/Item.h"
#include "model/ItemTypes.h"
#include "model/PublishContext.h"
#include "model/SiteObject.h"
#include "model/TextStyle.h"
#include "model/WString.h"

#include <array>
#include <functional>
#include <unordered_set>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CFolder;
class CGroupItem;
class CHeaderFooterItem;
class CImageCloneItem;
class CItem;
class CItemLink;
class CMasterItem;
class CPage;
class CParagraphItem;
class CPicture;
class CFormItem;
class CWizardState;

// A guide line of the editor: the object holds the position first, the record stores the
// vertical flag first.
class CGuide {
public:
    virtual ~CGuide() = default;
    virtual void Serialize(CArchive& ar);
    int m_nPosition = 0;
    int m_bVertical = 0;
    int m_bHorizontal = 0;
};

// A named string of the site: name, then value.
class CNamedString {
public:
    void Serialize(CArchive& ar);
    CWString m_name;
    CWString m_value;
};

// A file carried unchanged into the site; its record is the root record alone.
class CFileRecord : public CSiteObject {
public:
    CFileRecord() { m_nType = ITEM_FILE_RECORD; }
};

// Thrown after the "newer version" message was shown, so the open reports nothing more.
class CProjectVersionException : public CArchiveException {
public:
    explicit CProjectVersionException(const CString& fileName) : CArchiveException(badSchema, fileName) {}
};

template <typename T> using COwnedList = std::vector<std::unique_ptr<T>>;

// The update hints: repaint, refill the site tree, make the hint object the current
// page, centre the page, refresh the texture entries.
enum : long { HINT_REPAINT = 0, HINT_FILL_TREE = 1, HINT_SET_PAGE = 2, HINT_CENTER = 3, HINT_TEXTURES = 4 };

class CKJDoc {
public:
    CKJDoc();
    virtual ~CKJDoc();
    CKJDoc(const CKJDoc&) = delete;
    CKJDoc& operator=(const CKJDoc&) = delete;

    // --- the framework's document part ---------------------------------------------
    // Whether the project differs from its file: each change makes a new state of the
    // project, Edit/Undo goes back to the state its record was taken in, and a save or an
    // open makes the current state the saved one. A change no undo record holds makes the
    // saved state one that Undo can no longer reach.
    virtual bool IsModified() const { return m_history.IsModified(); }
    // True: a change no undo record holds; false: the project is as its file.
    virtual void SetModifiedFlag(bool modified = true);
    // Called whenever IsModified changes its answer (the window title shows it).
    std::function<void()> m_onModifiedChanged;
    const CString& GetPathName() const { return m_strPathName; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetPathName(const CString& path);
    void SetTitle(const CString& title) { m_strTitle = title; }

    // The default one-page site.
    virtual bool OnNewDocument();
    // Reads a project file into this freshly constructed document (any content is
    // dropped first); a failure is shown as the system's message, leaves the document
    // empty and returns false.
    bool OnOpenDocument(const CString& path);
    // Writes the project safely (temporary file renamed over the target).
    bool OnSaveDocument(const CString& path);
    // Save and Save As: an empty path asks through the save-path hook (Save As).
    virtual bool DoSave(const CString& pathName, bool replace = true);
    // Asks the user for a path to save to (GUI); returns empty for Cancel.
    std::function<CString(const CString& proposedName)> m_askSavePath;

    // Both directions of the project file.
    virtual void Serialize(CArchive& ar);

    // --- content ---------------------------------------------------------------
    void ResetToNewSite();
    CPage* AddPage(CPage* layoutFrom, const CWString* title);
    CParagraphItem* NewParagraph();
    void ApplyPageWidth();
    // Lays out every page whose layout still waits since the project was opened.
    void LayOutPendingPages();
    // Opening leaves the pages' layout until each is read; false lays them all out at
    // once (the two give the same project).
    void SetDeferPageLayout(bool defer) { m_bDeferPageLayout = defer; }
    void CollectAllItems(CItemList& out) const;
    // The masters and bands and their items, in the order CollectAllItems gives them.
    void CollectMasterAndBandItems(CItemList& out) const;
    CItem* FindItemById(int id) const;
    CItem* FindObjectById(int id) const;
    CPicture* FindItemByRef(int pictureId) const;
    CFolder* FindFolderById(int id) const;
    bool RemoveItemReferences(CItem* target);
    void UpdateItemLinks();
    // After items were put into the project (read anew by a restore, or pasted), every other
    // item standing with its links (what pointed at items gone was dropped): the links of
    // those put in; the whole project's when a clone came or a clone may show an item that
    // came.
    void UpdateItemLinksOf(const std::vector<CItem*>& read);
    void CollectLinkRecords(std::vector<CItemLink*>& out) const;
    void BindItemClasses();
    void BindItemClass(CItem& item) const;
    CPage* FindIndexPage() const;
    bool CheckItemName(const CString& name, const CItem* self, CPage* page) const;
    bool FindItemByName(const CString& fileName, const CItem* self, CPage* page) const;
    void FreeDocumentContent();
    // itemsConnected: the page's items' pictures are connected already (a restore connected
    // those it read; the others stayed).
    void FixupPageAfterLoad(CPage* page, bool itemsConnected = false);
    void ResolveLinks(const CPublishContext& context);
    // One line for each item holding a link to a page or stored file that no longer
    // exists, naming the item (generation reports them).
    std::vector<CString> DeadLinks() const;
    // A page base name made from text that is safe as a file name and unique in folder.
    CString MakeUniquePageName(const CString& wanted, const CFolder* folder, const CPage* self) const;

    // --- Website Wizard and contact form ------------------------------------------
    // Fills the emptied project with the wizard's sample site from the record.
    void BuildThemeWebsite(CWizardState& state);
    // A new contact form with the chosen rows (sixteen values, see CContactFormOptions),
    // named "Form%d" through the item counter; the caller owns it until it places it.
    CFormItem* BuildContactForm(std::array<std::int32_t, 16> options);

    // --- undo --------------------------------------------------------------------
    // An undo step is made only by an edit scope (document/EditScope.h), whose edit the
    // history owns; the document only drops them all.
    void ClearUndo() { m_history.ClearRecords(); }
    // The bytes of an object as an undo snapshot or clipboard record holds them, and
    // the reverse (the object reads its old state back).
    static void WriteSnapshot(CItem& object, CDataBlock& out);
    static void ReadSnapshot(CItem& object, const CDataBlock& bytes);

    // What Edit/Undo did, for the view: the restored item or container and the page the
    // record names (each null when not found), or the message of a damaged record.
    using UndoOutcome = CEditHistory::UndoOutcome;
    // Takes the newest snapshot off the list and reads it back over the object it was taken
    // from. A record whose objects are gone is consumed without effect; a damaged one
    // changes nothing and gives its message.
    UndoOutcome Undo();
    // What an Undo whose renewal ran short of memory left for the next action (its clone
    // lists, pictures, layout) renewed now, the views told; nothing when nothing waits.
    // Every command, edit, Undo and save asks for it first; throws while memory is short.
    void RenewAfterUndo();
    // The newest undo step, for the Undo command: what it is called, the serial of the object
    // it reads back (the item, or the container) and whether it holds the whole site; id
    // tells one step from another while it is kept. Empty when there is nothing to undo.
    using UndoStep = CEditHistory::UndoStep;
    std::optional<UndoStep> NextUndo() const { return m_history.NextUndo(); }
    bool CanUndo() const { return m_history.CanUndo(); }
    // The undo records, newest first, read only: for tests, which check the steps an edit
    // leaves and what they hold. The program reads the newest step through NextUndo.
    const CUndoStack& UndoRecordsForTests() const { return m_history.Records(); }
    // The largest serial any object of the project bears.
    int HighestSerial() const;

    // --- names and textures -------------------------------------------------------------
    // The next name of a pattern such as "Input%d" from the item counter; numbers another
    // item's name bears are skipped (the counter moves past them).
    CString TakeItemName(const char* pattern);
    // "Texture%d" from the texture counter, skipping names of textures in the list.
    CString TakeTextureName();
    // The number of a new class of a kind from the class counter, skipping numbers whose
    // class name is already in the list.
    int TakeClassNumber(int kind);
    // The same with the names taken given.
    CString TakeItemName(const char* pattern, const std::function<bool(const CString&)>& taken);
    // The numbers of default names: pages and folders ("New Page %d", "folder%d"), items
    // ("Form%d"), pictures ("img%d") and classes. Take gives the number and moves past it.
    int PageCounter() const { return m_counters.m_nPageCounter; }
    void SetPageCounter(int number) { m_counters.m_nPageCounter = number; }
    int TakePageNumber() { return m_counters.m_nPageCounter++; }
    int ItemCounter() const { return m_counters.m_nItemCounter; }
    void SetItemCounter(int number) { m_counters.m_nItemCounter = number; }
    int TakeItemNumber() { return m_counters.m_nItemCounter++; }
    int ImageCounter() const { return m_counters.m_nImageCounter; }
    void SetImageCounter(int number) { m_counters.m_nImageCounter = number; }
    int TakeImageNumber() { return m_counters.m_nImageCounter++; }
    int ClassCounter() const { return m_counters.m_nClassCounter; }
    void SetClassCounter(int number) { m_counters.m_nClassCounter = number; }
    // Every fill record of the project except the style classes' own.
    void ForEachFill(const std::function<void(CFillStyle&)>& visit);

    // --- edits ----------------------------------------------------------------------
    // Called once at the end of every user change with its update hint (the GUI document
    // updates its views and site tree from it).
    std::function<void(long hint)> m_onEdited;
    bool IsEditing() const { return m_history.IsEditing(); }
    // The update hint being sent is the end of an edit or an Undo, which has made stale the
    // canvas looks it changed.
    bool SendingEditHint() const { return m_pToldChange != nullptr; }
    // While the edit's or Undo's hint is sent: what it changed; else null.
    const EditChange* EditBeingTold() const { return m_pToldChange; }
    // --- background editor: changes outside a scope's snapshot -------------------------
    // Registers how to put back a change the open scope's snapshot does not hold (the
    // texture list, a texture's pixels, the document's own fills). Cancelling a scope runs
    // what was registered since it began, newest first; the end of the outermost scope
    // drops them. Outside a scope nothing is registered.
    void OnEditCancel(std::function<void()> putBack);
    // OnEditCancel with the texture's current bytes, read back over it on Cancel.
    void KeepTextureForCancel(CPicture& texture);
    // OnEditCancel with the fill's current values.
    void KeepFillForCancel(CFillStyle& fill);
    // Appends a texture to the list; Cancel takes it out again.
    void AddTexture(std::unique_ptr<CPicture> texture);
    // The number of fills (items, pages, bands, masters, classes, the document's) other
    // than except that show the texture.
    int CountTextureUses(const CPicture* texture, const CFillStyle* except = nullptr);

    // --- settings kept with the project ------------------------------------------------
    // The FTP upload's server, user, password, remote folder, port and passive flag.
    const CFtpSettings& Ftp() const { return m_ftp; }
    void SetFtp(const CFtpSettings& ftp) { m_ftp = ftp; }
    // The Facebook channel and the social tab.
    const CSocialSettings& Social() const { return m_social; }
    void SetSocial(const CSocialSettings& social) { m_social = social; }
    // The page frame, grid, guides and duplicate offsets of the editor.
    const CViewSettings& ViewSettings() const { return m_view; }
    void SetViewSettings(const CViewSettings& view) { m_view = view; }
    // The page width, body margin and the stretch and centre flags. Setting the width lays
    // nothing out: ApplyPageWidth does (SetSitePageWidth does both).
    const CSiteLook& SiteLook() const { return m_look; }
    void SetSiteLook(const CSiteLook& look);
    // Points a page's or band's stretch and centre flags at the site's: they follow each
    // change of the site's look.
    void BindSiteLook(CPage& page);
    void BindSiteLook(CHeaderFooterItem& band);
    // The root address, global title, language, analytics code and stylesheet name of the
    // published site.
    const CPublishSettings& Publishing() const { return m_publish; }
    void SetPublishing(const CPublishSettings& publish) { m_publish = publish; }
    // The language of the pages when it is a well-formed language tag, else "en".
    CString SiteLanguage() const;
    // Where Website/Export to Folder writes.
    const CExportSettings& Export() const { return m_export; }
    void SetExport(const CExportSettings& place) { m_export = place; }
    // What the HTML item commands remember between their dialogs (not stored).
    const CHtmlEditorMemory& HtmlEditorMemory() const { return m_htmlEditor; }
    void SetHtmlEditorMemory(const CHtmlEditorMemory& memory) { m_htmlEditor = memory; }
    // The values the file holds for its readers only, as the last open read them.
    const CKeptFileValues& KeptFileValues() const { return m_kept; }
    // The upload states, the files on the server and the output digests: generation, the
    // upload and the word count write them as they go (an edit's end resets the stylesheet's
    // state as it does the items').
    CPublishState& PublishState() { return m_publishState; }
    const CPublishState& PublishState() const { return m_publishState; }

    // --- the project: pages, masters, folders, files, guides, styles ----------------
    COwnedList<CPage> m_pages;
    COwnedList<CMasterItem> m_masters;
    COwnedList<CFolder> m_folders;
    COwnedList<CFileRecord> m_fileRecords;
    COwnedList<CGuide> m_guides;

    COwnedList<CNamedString> m_namedStrings;
    COwnedList<CStyleClass> m_styleClasses;
    CSiteStyles m_styles;
    COwnedList<CHeaderFooterItem> m_footerBands;
    COwnedList<CHeaderFooterItem> m_headerBands;
    COwnedList<CPicture> m_textures;
    CFillStyle m_websiteBackground;
    CFillStyle m_allPagesBackground;

    // --- the edit scope's door: only CEditScope calls these ---------------------------
    // Each tells the edit history what happened; the history keeps the edit's record. A
    // record is named by its serial (0: none).
    // Enters the edit (the outermost scope begins it) and returns whether this is the
    // outermost scope; rollback is how many rollback entries there were. A scope that is no
    // snapshot's (unsnapshotted) makes the start keep the whole project.
    bool EnterEdit(bool unsnapshotted, std::size_t& rollback);
    // Leaves it; the last scope out ends the edit (marks, upload states, the hint).
    void LeaveEdit();
    // Tells the listeners that a change ended (an edit, an Undo) with its hint; while they
    // are told, EditBeingTold says what it changed.
    void TellEdited(const EditChange& change);
    // The outermost scope's snapshot of item, or of container when item is null: the edit's
    // record. With markItems a page or band snapshotted whole notes where its items' bytes
    // lie (for the canvas's looks). Returns its serial; 0 when container is null.
    std::uint64_t TakeEditSnapshot(CItem* page, CItem* container, CItem* item, const char* description, bool markItems);
    // The outermost scope's edit goes on the newest undo step when that is step, a record of
    // container (an arrow key's run); returns its serial, 0 when it cannot.
    std::uint64_t ContinueEditStep(const void* step, const CItem* container);
    // The outermost scope's snapshot of the whole site (page: the page the view shows).
    std::uint64_t TakeSiteEditSnapshot(CItem* page, const char* description);
    // The edit's snapshot does not hold the whole change.
    void NoteEditUnrecorded();
    // A scope without a snapshot took part.
    void NoteEditUnnamed();
    void NoteEditTouched(CItem* object, bool byScope = false);
    void NoteEditGone(const CItem* item);
    void NoteEditSite();
    void NoteEditStylesheet();
    void NoteEditHint(long hint);
    // Turns the edit's own record (own; 0 when the scope has none) into one of the whole
    // site; returns the new record's serial, or 0 when that cannot be done (the edit then
    // counts as unrecorded).
    std::uint64_t WidenEditSnapshot(std::uint64_t own);
    // Cancels the scope: the rollback entries after the first rollback ones run, and the
    // outermost scope's record is read back and dropped.
    // (unchanged: nothing was changed yet, the scope's constructor failed)
    void CancelEdit(bool outermost, std::size_t rollback, bool unchanged);

private:
    CFtpSettings m_ftp; // the remote folder starts as "/public_html/"
    CSocialSettings m_social;
    CViewSettings m_view;
    // Pages and bands point at its stretch and centre flags (BindSiteLook).
    CSiteLook m_look;
    // The language is kept in the extension section, the rest in the file's body.
    CPublishSettings m_publish;
    CExportSettings m_export;
    CHtmlEditorMemory m_htmlEditor;
    // Touched only by the reader and the writer of the project file.
    CKeptFileValues m_kept;
    CPublishState m_publishState;
    // A backup copy of the project's file was made since it was opened (also when the copy
    // failed: one try a session).
    int m_bBackupDone = 0;
    bool m_bDeferPageLayout = true;
    // The bytes the first page took in the file read last, its items' extra values with
    // them: what its undo records will take (the open has their memory ready).
    std::uint64_t m_nFirstPageBytes = 0;
    // The program that opens a page in the browser.
    CString m_strBrowserCommand;
    CNameCounters m_counters;
    CEditHistory m_history;
    // The history's door into the project for reading a record back (KJDocUndo.cpp).
    class CHistoryDoor;
    // The next name of pattern from counter that taken does not refuse.
    static CString TakeName(const char* pattern, int& counter, const std::function<bool(const CString&)>& taken);
    // The pages whose output shows the object (the page, band or master holding it); of
    // each of objects alike.
    std::vector<CPage*> PagesPublishing(CItem* object) const;
    std::vector<std::vector<CPage*>> PagesPublishing(const std::vector<CItem*>& objects) const;

    const EditChange* m_pToldChange = nullptr;

    // The bytes of a site record, and the reverse: the record is read whole into new objects
    // (the site's fills and styles, and each page, band and master the site still holds by
    // its serial) before anything live changes; what is returned puts them in place by moves
    // that cannot fail, and names the objects that take their state.
    // With replaced given, that object's bytes are replacedBytes (its record as taken
    // before it changed) instead of its own.
    void WriteSiteSnapshot(CDataBlock& out, const CItem* replaced = nullptr, const CDataBlock* replacedBytes = nullptr);
    CEditHistory::CDocumentSide::SiteRead ReadSiteSnapshot(const CDataBlock& bytes);
    // Every page's clone list again from the ids its entries bear: a restore recreates the
    // items it reads, and other pages' lists must show the new ones.
    void KeepCloneIds();
    // What points into old from outside it (other pages' clone lists, image clones), with
    // the objects of fresh that take their places, found now; the function returned moves
    // those pointers over for the moment fresh replaces old (it cannot fail). inPlace: old
    // takes fresh's state and stays.
    std::function<void()> RepointerOf(const CItem& old, CItem& fresh, bool inPlace);
    // What points at the items of gone (or inside them) from outside them: other pages'
    // clone lists and image clones, found now; the function returned drops those pointers
    // (it cannot fail).
    std::function<void()> UnhookerOf(const std::vector<const CItem*>& gone);
    // The one walk of both: the clone lists and image clones pointing at an item of gone,
    // and the function that moves each to its successor (null: drops it).
    std::function<void()> PointersOffOf(const std::unordered_set<const CItem*>& gone,
                                        const std::function<CItem*(const CItem*)>& successor);
    // Binds an object read back and everything inside it to the site's styles and classes.
    void BindRestored(CItem& object);
    void RelinkPageClones();
    // A new state of the project after a change; recorded false also leaves the saved
    // state behind for good (no undo record can give it back).
    void NewState(bool recorded);
    void SetState(std::uint64_t state, std::uint64_t saved);

    void ReadProject(CArchive& ar);
    void WriteProject(CArchive& ar);
    // The file's body after its header; Whole leaves out the object counter, and Outline
    // also writes the pages, bands, masters, textures and site files by serial only.
    enum class Contents { File, Whole, Outline };
    void WriteContents(CArchive& ar, Contents what);
    void WriteExtras(CArchive& ar, bool outline = false);
    void ReadExtras(CArchive& ar, int version);
    void ValidateLoadedObjects(CArchive& ar);
    // After reading: the checks, then ids become pointers, each item visited once. The
    // pages' items were visited as each page was read (clones holds the clones found).
    void FinishLoad(CArchive& ar, std::vector<CImageCloneItem*>& clones);
    // What each item read needs on its own: its checks, its pictures, its style class;
    // the clones among them are added to clones.
    void FinishLoadedItems(CArchive& ar, const CItemList& items, std::vector<CImageCloneItem*>& clones) const;
    // The page width for every page, band and master after a load; see m_bDeferPageLayout.
    void ApplyPageWidthAfterLoad(bool sourcedClones);
    void ApplyPageWidthToBandsAndMasters();
    // How ReadProject takes the extension section: recording the defaults first (any
    // archive), reading it once and throwing on damage (a file, which can be read again),
    // or leaving it out (that second reading).
    enum class ExtrasReading { RecordDefaults, Once, LeaveOut };
    ExtrasReading m_extrasReading = ExtrasReading::RecordDefaults;
    void ReconnectPictures();
    // The same for holder's own fills and those of objects and the items inside them only
    // (the rest stands).
    void ReconnectPicturesOf(CItem* holder, const std::vector<CItem*>& objects);
    // Each page's master groups from the ids it keeps.
    void LinkPageMasters();
    // A fill's picture found again by its id.
    void ReconnectFill(CFillStyle& fill) const;
    void BindObject(CItem& object);
    // The whole project as its file's body holds it, or the outline of WriteContents (the
    // site's own settings and the lists' serials), for telling whether an edit changed
    // anything.
    void WriteState(CArchive& ar, bool whole);
    // The changed objects' pages, every page (site) and the stylesheet (site or stylesheet)
    // back to "not uploaded", at the end of an edit.
    void MarkForUpload(const std::vector<CItem*>& touched, bool site, bool stylesheet);

    CString m_strPathName;
    CString m_strTitle;
};
