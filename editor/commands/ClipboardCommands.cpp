// Edit menu commands on the selection of the current container: the clipboard (the private
// item stream and plain text), Delete, Duplicate, Group, Ungroup, Group as Form and Select
// All; and local files dropped on the canvas. Every change is one edit scope, so one undo
// step, one modified mark and one upload-state reset.
#include "editor/commands/Commands.h"
#include "editor/commands/FormatCommands.h"
#include "editor/commands/ClipboardPicture.h"

#include "dialogs/EffectDialogs.h"
#include "dialogs/PasteImage.h"
#include "dialogs/SiteListDialogs.h"
#include "document/EditLayout.h"
#include "document/EditScope.h"
#include "document/ImageItemImport.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/Translation.h"
#include "model/Clipboard.h"
#include "model/Dib.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/SiteObject.h"
#include "model/items/FlashItem.h"
#include "model/items/FormItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/TableItem.h"
#include "model/items/TextItem.h"
#include "resources/CommandIds.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>

#include <memory>
#include <optional>
#include <unordered_set>

namespace {

// What the clipboard offers to Edit/Paste. A picture alone offers nothing until the
// picture paste has its dialog.
bool ClipboardHasItems(const QMimeData* mime)
{
    return mime && mime->hasFormat(QString::fromLatin1(kItemStreamMimeType));
}
bool ClipboardOffersPaste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime
        && (ClipboardHasItems(mime) || mime->hasImage() || mime->hasText()
            || mime->hasFormat(QString::fromLatin1(kDrawingMimeType)));
}

// The item a clipboard text becomes (with CR LF line ends): a table when it holds TABs and
// line ends, a paragraph when only line ends, a text when neither; none for TABs alone.
std::unique_ptr<CItem> MakeItemFromText(CKJDoc& doc, const QString& text)
{
    const bool tab = text.contains(QChar(9));
    const bool lf = text.contains(QChar(10));
    if (tab && !lf)
        return nullptr;
    if (lf && !tab) {
        std::unique_ptr<CItem> paragraph(doc.NewParagraph());
        paragraph->m_strText.SetQString(text);
        paragraph->RecalcLayout();
        return paragraph;
    }
    if (!tab) {
        auto item = std::make_unique<CTextItem>();
        item->m_pBaseStyle = &doc.m_styles.m_base;
        item->m_strText.SetQString(text);
        item->RecalcLayout();
        return item;
    }
    auto table = std::make_unique<CTableItem>();
    table->m_pBaseStyle = &doc.m_styles.m_base;
    table->m_strName.Format("Table%d", doc.TakeItemNumber());
    bool header = true;
    CTableColumn* openHeader = nullptr;
    CTableRow* openRow = nullptr;
    CWString* openCell = nullptr;
    int column = 0;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // A row holds kTableMaxCells cells: further fields of a line have nowhere to go.
        const bool room = column < kTableMaxCells;
        if (header) {
            if (!openHeader && room)
                openHeader = &table->AddColumn();
        } else {
            if (!openRow) {
                openRow = &table->AddRow();
                column = 0;
            }
            if (!openCell && column < kTableMaxCells) {
                openRow->m_cells[column] = std::make_unique<CWString>();
                openCell = openRow->m_cells[column].get();
            }
        }
        if (c == 9) {
            openHeader = nullptr;
            openCell = nullptr;
            ++column;
        } else if (c == 13) {
            header = false;
            openHeader = nullptr;
            openRow = nullptr;
            openCell = nullptr;
            column = 0;
        } else if (c >= 32) {
            if (header && openHeader)
                openHeader->m_strHeader.AppendChar(c);
            else if (!header && openCell)
                openCell->AppendChar(c);
        }
    }
    table->RecalcLayout();
    return table;
}

enum class DropKind { None, Sound, Video, Picture, Text, Data, Flash };

DropKind KindOfDroppedFile(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    auto any = [&ext](std::initializer_list<const char*> list) {
        for (const char* e : list)
            if (ext == QLatin1String(e))
                return true;
        return false;
    };
    if (any({"wav", "mp3", "wma"}))
        return DropKind::Sound;
    if (any({"avi", "mov", "wmv", "mpg"}))
        return DropKind::Video;
    if (any({"bmp", "gif", "jpg", "jpeg", "jpe", "png"}))
        return DropKind::Picture;
    if (ext == QLatin1String("txt"))
        return DropKind::Text;
    if (ext == QLatin1String("csv"))
        return DropKind::Data;
    if (ext == QLatin1String("swf"))
        return DropKind::Flash;
    return DropKind::None;
}

// The local files of a drop that the canvas takes; a drop of none of them (a project file)
// is left to the main window, which opens it.
QStringList CanvasFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && KindOfDroppedFile(url.toLocalFile()) != DropKind::None)
            paths << url.toLocalFile();
    return paths;
}

void OnDropFiles(CEditorContext& view, const QStringList& paths);

class CanvasDropFilter : public QObject {
public:
    explicit CanvasDropFilter(CEditorContext& view) : QObject(view.CanvasWidget()), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view.CanvasWidget())
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        // A filter runs ahead of the canvas's own guarded events: the whole of it under the
        // guard (reading the names can fail as well as the drop). A drag passing over is told
        // from the event loop, not in the middle of the drag; what failed is not taken.
        const auto when = type == QEvent::Drop ? tessel::FailureNotice::Now : tessel::FailureNotice::Later;
        if (!tessel::GuardEvent([&] { Handle(type, *drop); }, when))
            drop->ignore();
        return true;
    }

    void Handle(QEvent::Type type, QDropEvent& drop)
    {
        const QStringList paths = CanvasFiles(drop.mimeData());
        if (paths.isEmpty() || !m_view.CurrentContainer()) {
            drop.ignore(); // goes on to the main window
            return;
        }
        drop.acceptProposedAction();
        if (type == QEvent::Drop)
            OnDropFiles(m_view, paths);
    }

private:
    CEditorContext& m_view;
};

// Edit/Clone to Page: the selected items of this page are shown on the pages ticked in
// the list (and no longer on the others), as one change.
void OnEditCloneToPage(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    if (!doc || !page)
        return;
    if (view.CurrentContainer() != page) {
        AfxMessageBox(UiTranslate("You can clone page objects only."), MB_ICONSTOP);
        return;
    }
    const std::vector<CItem*> selected = view.GetSelectedItems();
    if (selected.empty())
        return;
    DCloneToPage dlg(view.DialogParent());
    dlg.m_pDoc = doc;
    dlg.m_pPage = page;
    dlg.m_pItem = selected.front();
    if (dlg.DoModal() != IDOK)
        return;
    // The other pages' clone lists change: one undo step of the whole site.
    CEditScope scope(*doc, CEditScope::WholeSite{}, page, "Clone to Page");
    for (CItem* item : selected)
        for (const auto& other : doc->m_pages) {
            CPage* target = other.get();
            if (target == page)
                continue;
            const bool chosen = std::find(dlg.m_result.begin(), dlg.m_result.end(), target) != dlg.m_result.end();
            if (chosen == (PageHasClone(target, item) != 0))
                continue;
            if (chosen)
                PageAddClone(target, item);
            else
                PageRemoveClone(target, item);
            scope.Touch(target);
        }
}

// ---------------------------------------------------------------- the clipboard

// The selection's item stream on the system clipboard; false when it did not get there.
bool CopySelectionToClipboard(CEditorContext& view)
{
    auto* group = view.CurrentContainer();
    if (!group)
        return false;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteSelection(*group, ar, false);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Bytes();
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const QString type = QString::fromLatin1(kItemStreamMimeType);
    auto* mime = new QMimeData;
    mime->setData(type, data);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(mime);
    const QMimeData* now = clipboard->mimeData();
    if (!now || now->data(type) != data) {
        AfxMessageBox(UiTranslate("The clipboard did not take the items."), MB_ICONEXCLAMATION);
        return false;
    }
    view.SetClipboardItemsInProject(true);
    return true;
}

void OnEditCopy(CEditorContext& view)
{
    // nothing selected: the clipboard keeps what it holds
    if (view.CurrentContainer() && view.CountSelected() > 0)
        CopySelectionToClipboard(view);
}

void OnEditDelete(CEditorContext& view);

void OnEditCut(CEditorContext& view)
{
    if (!view.CurrentContainer() || view.CountSelected() == 0)
        return;
    // Nothing is deleted that did not reach the clipboard.
    if (!CopySelectionToClipboard(view))
        return;
    OnEditDelete(view);
    view.SetClipboardItemsInProject(false);
}

// The serials and name numbers drawn for what an edit reads ahead of its scope: given back
// when the edit is refused (its record could not be had), as a Cancel gives back those
// drawn within it.
class CDrawnAhead {
public:
    explicit CDrawnAhead(CKJDoc& doc)
        : m_doc(doc), m_nSerials(GetObjectCounter()), m_nItems(doc.ItemCounter()), m_nImages(doc.ImageCounter())
    {
    }
    void GiveBack()
    {
        SetObjectCounter(m_nSerials);
        m_doc.SetItemCounter(m_nItems);
        m_doc.SetImageCounter(m_nImages);
    }

private:
    CKJDoc& m_doc;
    int m_nSerials, m_nItems, m_nImages;
};

// Edit/Paste of a picture: the Paste Image dialog (name, size, format, placement), then
// the picture placed as chosen.
void PasteImageWithDialog(CEditorContext& view, const QImage& image)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    DPasteImage dlg(view.DialogParent());
    dlg.m_picture = DibFromQImage(image);
    if (!dlg.m_picture.IsValid()) {
        AfxMessageBox(UiTranslate("The picture could not be pasted."), MB_ICONEXCLAMATION);
        return;
    }
    // The proposed name takes the next picture number; only a paste that happens uses it.
    dlg.m_name.SetQString(QStringLiteral("image%1").arg(doc->ImageCounter()));
    dlg.m_nWidth = dlg.m_picture.GetWidth();
    dlg.m_nHeight = dlg.m_picture.GetHeight();
    if (dlg.DoModal() != IDOK)
        return;
    PastePicture(view, dlg.m_picture, dlg.m_name, dlg.m_nFormat == 1, dlg.m_nPlacement);
}

// One item from a clipboard text: a table (TAB and line ends), a paragraph (line ends)
// or a text; nothing for TABs without line ends.
CItem* PasteTextAsTable(CEditorContext& view, const QString& clipboardText)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return nullptr;
    // Line ends as the table rules expect them: CR LF, whatever the clipboard used.
    QString text = clipboardText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar(13), QChar(10));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    CDrawnAhead drawn(*doc);
    std::unique_ptr<CItem> item = MakeItemFromText(*doc, text);
    if (!item)
        return nullptr; // TABs without line ends: nothing is made, nothing changes
    view.ClearInteraction();
    std::optional<CEditScope> scope;
    try {
        scope.emplace(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Paste Text");
    } catch (...) {
        item.reset();
        drawn.GiveBack(); // refused: the item's numbers go back with it
        throw;
    }
    CItem* raw = item.get();
    group->AddChild(item.release());
    raw->SetSiteStyles(&doc->m_styles);
    view.CenterInContainer(raw);
    view.DeselectAll();
    view.SelectItem(raw);
    if (view.InvalidateSelection())
        view.RedrawNow();
    else
        view.RequestRepaint();
    return raw;
}

void OnEditPaste(CEditorContext& view)
{
    view.ForgetShiftDown();
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.CurrentContainer())
        return;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    if (ClipboardHasItems(mime)) {
        PasteItemBytes(view, mime->data(QString::fromLatin1(kItemStreamMimeType)), view.ClipboardItemsInProject());
        return;
    }
    // a picture, asked about in its dialog first; text, then a drawing
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull()) {
            PasteImageWithDialog(view, image);
            return;
        }
    }
    if (mime->hasText())
        PasteTextAsTable(view, mime->text());
    else if (mime->hasFormat(QString::fromLatin1(kDrawingMimeType)))
        PasteMetafile(view, mime->data(QString::fromLatin1(kDrawingMimeType)));
}

// ---------------------------------------------------------------- delete and duplicate

// Whether deleting the items also changes what the container's snapshot does not hold:
// another page's list of items cloned onto it, or an Image Clone of them on another page.
bool DeletionReachesOutside(const CKJDoc& doc, const CItem* container, const std::vector<CItem*>& items)
{
    std::unordered_set<const CItem*> gone;
    for (CItem* item : items) {
        gone.insert(item);
        CItemList inside;
        item->CollectItems(inside);
        gone.insert(inside.begin(), inside.end());
    }
    for (const auto& page : doc.m_pages) {
        if (page.get() == container)
            continue;
        for (const CItem* cloned : page->m_clones)
            if (gone.count(cloned))
                return true;
        for (const auto& child : page->GetChildren()) {
            const auto* clone = dynamic_cast<const CImageCloneItem*>(child.get());
            if (clone && !gone.count(clone) && gone.count(clone->m_pSource))
                return true;
        }
    }
    return false;
}

void OnEditDelete(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    // nothing selected: no empty undo step
    if (!doc || !container || view.CountSelected() == 0)
        return;
    view.ClearInteraction();
    // (what is asked before the edit: a failure between its start and the change would leave
    // a step that changes nothing)
    const std::vector<CItem*> selected = view.GetSelectedItems();
    // the handles go with the items; the edit's end repaints where the items stood and what
    // flowed after them
    for (CItem* item : selected)
        view.InvalidateHandles(item);
    const bool reachesOutside = DeletionReachesOutside(*doc, container, selected);
    CEditScope scope(*doc, view.CurrentPage(), container, nullptr, "Delete");
    // the references the deletion drops elsewhere come back with the same Undo
    if (reachesOutside)
        scope.WidenToSite();
    for (const CItem* item : selected)
        scope.Gone(item);
    // (the edit's end repaints where the items stood, and what flowed after them)
    if (view.DeleteSelectedItems())
        container->RecalcLayout();
    view.RequestRepaint();
}

void OnEditDuplicate(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    if (!doc || !container)
        return;
    const std::vector<CItem*> selected = view.GetSelectedItems();
    if (selected.empty())
        return;
    DDuplicate dlg(view.DialogParent());
    dlg.m_nStepX = doc->ViewSettings().m_nDuplicateDX;
    dlg.m_nStepY = doc->ViewSettings().m_nDuplicateDY;
    dlg.m_nCount = 1;
    dlg.m_bCloneImage = 0;
    dlg.m_bCloneAllowed =
        std::any_of(selected.begin(), selected.end(), [](const CItem* i) { return IsPictureItemType(i->m_nType); }) ? 1
                                                                                                                    : 0;
    if (dlg.DoModal() != IDOK)
        return;
    view.ClearInteraction();
    CEditScope scope(*doc, view.CurrentPage(), container, nullptr, "Duplicate");
    CViewSettings settings = doc->ViewSettings();
    settings.m_nDuplicateDX = dlg.m_nStepX;
    settings.m_nDuplicateDY = dlg.m_nStepY;
    doc->SetViewSettings(settings);
    const bool clones = dlg.m_bCloneImage && dlg.m_bCloneAllowed;
    // each pass copies the copies of the pass before
    for (int i = 0; i < dlg.m_nCount; ++i)
        view.CopySelection(dlg.m_nStepX, dlg.m_nStepY, clones);
    if (clones) {
        container->RecalcLayout();
        view.RedrawNow();
    }
    view.RequestRepaint();
}

// ---------------------------------------------------------------- grouping

// Wraps the selection in the new group: its box is the selection's grown by grow on every
// side, its name the pattern's next free one; the children move in (keeping their order
// and flags, their places made relative to the box) and the group, laid out and
// selected, goes to the tail of the container. One undo step; false when nothing is
// selected.
bool WrapSelection(CEditorContext& view, std::unique_ptr<CGroupItem> wrapper, int grow, const char* pattern,
                   const char* undo)
{
    CKJDoc* doc = view.GetProject();
    auto* container = view.CurrentContainer();
    if (!doc || !container || view.CountSelected() < 1)
        return false;
    view.ClearInteraction();
    view.InvalidateSelection();
    CRect rect = GetBoundingRect(*container);
    rect.InflateRect(grow, grow);
    wrapper->m_bPositioned = 1;
    wrapper->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, undo);
    wrapper->m_strName = doc->TakeItemName(pattern);
    for (CItem* item : view.GetSelectedItems()) {
        CItem* child = container->DetachChild(item);
        child->m_nX -= rect.left;
        child->m_nY -= rect.top;
        wrapper->AddChild(child);
    }
    CGroupItem* raw = wrapper.get();
    container->AddChild(wrapper.release());
    // the box and what it holds laid out as opening the saved project lays them out (a
    // heading that flowed in the page flows in the box now, at its width)
    LayOutAdded(*doc, *container, {raw});
    raw->m_bSelected = 1;
    return true;
}

void OnEditGroup(CEditorContext& view)
{
    if (WrapSelection(view, std::make_unique<CGroupItem>(), 0, "Group%d", "Group"))
        view.RedrawNow();
}

void OnEditGroupAsForm(CEditorContext& view)
{
    if (WrapSelection(view, std::make_unique<CFormItem>(), 10, "Form%d", "Group as Form"))
        view.RedrawNow();
}

void OnEditUngroup(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    CGroupItem* group = container;
    CItem* selected = view.GetSelectedItem();
    if (!doc || !group || !selected || selected->m_nType != ITEM_GROUP)
        return;
    auto* inner = static_cast<CGroupItem*>(selected);
    view.ClearInteraction();
    CEditScope scope(*doc, view.CurrentPage(), container, nullptr, "Ungroup");
    while (inner->GetChildCount() > 0) {
        CItem* child = inner->DetachChild(inner->GetChild(0));
        child->m_nX += inner->m_nX;
        child->m_nY += inner->m_nY;
        child->m_bPositioned = 1;
        child->m_bSelected = 1;
        group->AddChild(child);
    }
    std::unique_ptr<CItem> gone(group->DetachChild(inner));
    doc->RemoveItemReferences(gone.get());
    gone.reset();
    doc->UpdateItemLinks();
    container->RecalcLayout();
    view.RedrawNow();
}

void OnEditSelectAll(CEditorContext& view)
{
    auto* group = view.CurrentContainer();
    if (!group)
        return;
    for (const auto& child : group->GetChildren()) {
        child->m_bSelected = 1;
        view.InvalidateHandles(child.get());
    }
    view.RequestRepaint();
}

// ---------------------------------------------------------------- dropped files

// Local files dropped on the canvas, in the order given.
void OnDropFiles(CEditorContext& view, const QStringList& paths)
{
    CKJDoc* doc = view.GetProject();
    auto* group = view.CurrentContainer();
    if (!doc || !group)
        return;
    view.ClearInteraction();
    // The scope starts with the first change: a drop of sounds alone changes nothing.
    std::optional<CEditScope> scope;
    CDrawnAhead drawn(*doc);
    auto begin = [&] {
        if (scope)
            return;
        try {
            scope.emplace(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Drop Files");
        } catch (...) {
            drawn.GiveBack(); // the drop is refused whole
            throw;
        }
    };
    for (const QString& path : paths) {
        switch (KindOfDroppedFile(path)) {
        case DropKind::Sound: AfxMessageBox(UiTranslate("Sound"), MB_OK); break;
        case DropKind::Video: AfxMessageBox(UiTranslate("Video"), MB_OK); break;
        case DropKind::Text: AfxMessageBox(UiTranslate("Text"), MB_OK); break;
        case DropKind::Data: AfxMessageBox(UiTranslate("Data"), MB_OK); break;
        case DropKind::Picture: {
            // read first: a picture that cannot be read leaves no step and no mark
            std::unique_ptr<CImageItem> item(CreateImageItemFromFile(*doc, CString::FromQString(path)));
            if (!item)
                break; // the reader has said why
            begin();
            item->RecalcLayout();
            view.CenterInContainer(item.get());
            item->m_bSelected = 1;
            group->AddChild(item.release());
            break;
        }
        case DropKind::Flash: {
            auto flash = std::make_unique<CFlashItem>();
            if (!flash->LoadBlobFromFile(CString::FromQString(path))) {
                AfxMessageBox(UiTranslate("The file cannot be read."), MB_ICONEXCLAMATION);
                break;
            }
            begin();
            flash->RecalcLayout();
            view.AddItemToPage(flash.release(), true);
            break;
        }
        case DropKind::None: break;
        }
    }
    if (scope)
        view.RedrawNow();
}

} // namespace

bool PasteItemBytes(CEditorContext& view, const QByteArray& bytes, bool rename)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = view.CurrentContainer();
    CGroupItem* group = container;
    if (!doc || !group)
        return false;
    // Read whole into a group of its own first: a damaged stream changes nothing, not
    // even the serial the holding group drew.
    const int serials = GetObjectCounter();
    CDrawnAhead drawn(*doc);
    CGroupItem scratch;
    int counter = doc->ItemCounter();
    int pasted = -1;
    try {
        pasted = PasteItemStream(scratch, bytes.constData(), std::size_t(bytes.size()), counter, rename);
    } catch (...) {
        drawn.GiveBack(); // (memory ran short while reading: the serials drawn go back)
        throw;
    }
    doc->SetItemCounter(counter);
    if (pasted < 0) {
        SetObjectCounter(serials);
        AfxMessageBox(UiTranslate("The items on the clipboard are damaged and cannot be pasted."), MB_ICONEXCLAMATION);
        return false;
    }
    view.ClearInteraction();
    // Everything that asks for memory before the first change is done before the edit
    // begins: a paste refused for want of it leaves no step (room for the items in the
    // container and in the list of those that came, the old selection's repaint).
    std::vector<CItem*> came;
    std::optional<CEditScope> scope;
    try {
        came.reserve(std::size_t(scratch.GetChildCount()));
        group->ReserveChildren(std::size_t(group->GetChildCount() + scratch.GetChildCount()));
        view.InvalidateSelection();
        scope.emplace(*doc, view.CurrentPage(), container, nullptr, "Paste Item");
    } catch (...) {
        drawn.GiveBack(); // refused: what the stream drew goes back with it
        throw;
    }
    // the first change: the old selection goes (its handles were repainted above)
    for (const auto& child : group->GetChildren())
        child->m_bSelected = 0;
    while (scratch.GetChildCount() > 0) {
        CItem* item = scratch.DetachChild(scratch.GetChild(0));
        group->AddChild(item);
        came.push_back(item);
    }
    doc->UpdateItemLinksOf(came);
    view.SetClipboardItemsInProject(true);
    LayOutAdded(*doc, *group, came); // (not the rest of the container)
    for (CItem* item : came)
        scope->Touch(item);
    view.InvalidateSelection();
    view.RequestRepaint();
    // A block pasted wholly outside the container comes back to its middle on that axis.
    const CRect b = GetBoundingRect(*group);
    const int w = container->m_nWidth, h = container->m_nHeight;
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    const int dx = (b.right < 0 || b.left > w) ? w / 2 - cx : 0;
    const int dy = (b.bottom < 0 || b.top > h) ? h / 2 - cy : 0;
    if (dx || dy) {
        view.MoveSelection(dx, dy);
        view.SyncFrameRuler();
        view.RedrawNow();
    }
    return true;
}

void RegisterClipboardCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    auto hasContainer = [v] { return v->CurrentContainer() && v->CurrentContainer(); };
    auto cmd = [v](UINT id, void (*handler)(CEditorContext&)) { v->OnCommand(id, [v, handler] { handler(*v); }); };
    cmd(ID_EDIT_COPY, &OnEditCopy);
    cmd(ID_EDIT_CUT, &OnEditCut);
    cmd(ID_EDIT_PASTE, &OnEditPaste);
    cmd(ID_EDIT_DELETE, &OnEditDelete);
    cmd(ID_EDIT_DUPLICATE, &OnEditDuplicate);
    cmd(ID_EDIT_GROUP, &OnEditGroup);
    cmd(ID_EDIT_UNGROUP, &OnEditUngroup);
    cmd(ID_EDIT_GROUP_AS_FORM, &OnEditGroupAsForm);
    cmd(ID_EDIT_SELECT_ALL, &OnEditSelectAll);

    // Copy, Cut, Delete and Duplicate act on the selection: with none they are off
    for (UINT id : {UINT(ID_EDIT_COPY), UINT(ID_EDIT_CUT), UINT(ID_EDIT_DELETE), UINT(ID_EDIT_DUPLICATE)})
        view.OnUpdateCommand(id, [v](CCmdUI* ui) { OnUpdateItemCommand(*v, ui); });
    view.OnUpdateCommand(ID_EDIT_PASTE,
                         [hasContainer](CCmdUI* ui) { ui->Enable(hasContainer() && ClipboardOffersPaste()); });
    auto several = [v, hasContainer](CCmdUI* ui) { ui->Enable(hasContainer() && v->CountSelected() > 1); };
    view.OnUpdateCommand(ID_EDIT_GROUP, several);
    view.OnUpdateCommand(ID_EDIT_GROUP_AS_FORM, several);
    view.OnUpdateCommand(ID_EDIT_UNGROUP, [v, hasContainer](CCmdUI* ui) {
        const CItem* first = v->GetSelectedItem();
        ui->Enable(hasContainer() && first && first->m_nType == ITEM_GROUP && v->CountSelected() == 1);
    });
    view.OnCommand(ID_EDIT_CLONE_TO_PAGE, [v] { OnEditCloneToPage(*v); });
    view.OnUpdateCommand(ID_EDIT_CLONE_TO_PAGE, [v](CCmdUI* ui) {
        CKJDoc* doc = v->GetProject();
        ui->Enable(doc && v->CurrentContainer() && v->CurrentContainer() == v->CurrentPage() && v->GetSelectedItem()
                   && doc->m_pages.size() >= 2);
    });

    view.CanvasWidget()->setAcceptDrops(true);
    view.CanvasWidget()->installEventFilter(new CanvasDropFilter(view));
}
