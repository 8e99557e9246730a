// Insert commands that start from files or build several objects: Image (clone or files),
// Button, Icon, Gallery, Slider, Table, Form/New Form and PDF (a file attached to the site).
#include "editor/commands/InsertCommands.h"
#include "editor/commands/ItemKinds.h"
#include "editor/commands/Commands.h"

#include "dialogs/ImageDialogs.h"
#include "dialogs/PageNameDialog.h"
#include "controls/DialogKit.h"
#include "controls/FileChooser.h"
#include "document/EditScope.h"
#include "document/ImageItemImport.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/ViewFrame.h"
#include "resources/CommandIds.h"
#include "editor/SiteTreeNodes.h"
#include "framework/core/CFile.h"
#include "framework/core/MessageBox.h"
#include "model/Translate.h"
#include "model/Clipboard.h"
#include "model/Folder.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/WString.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"
#include "model/items/SliderItem.h"
#include "model/items/TableItem.h"
#include "model/items/TextItem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstring>
#include <memory>

// Called on every run of RegisterInsertCommands, once for each view, while the value dialogs below
// are registered only once per process.
void RegisterInsertItemRows(CEditorContext& view);
// The gallery, slider and table dialogs (InsertDialogsItems.cpp).
void RegisterValueDialogs();

// Keeps the size when the picture already fits or any size is zero or negative. Otherwise the side
// that overflows more is set to the limit and the other side is scaled to match. For example, 1200
// x 600 into 600 x 400 gives 480000 > 360000, so the result is 600 x 300.
void FitPictureSize(int w, int h, int W, int H, int& outW, int& outH)
{
    outW = w;
    outH = h;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0 || (w <= W && h <= H))
        return;
    // Compares cross products instead of dividing, so 1200 x 800 into 600 x 400 (480000 on each
    // side) is exact and takes the else branch, giving 600 x 400. The 64-bit products cannot
    // overflow int.
    if (std::int64_t(w) * H > std::int64_t(h) * W) { // w / W > h / H without rounding
        outW = W;
        outH = int(std::int64_t(h) * W / w);
    } else {
        outW = int(std::int64_t(w) * H / h);
        outH = H;
    }
    // A very thin picture can round to zero: 10000 x 1 into 100 x 100 gives 100 x 0, which becomes
    // 100 x 1.
    outW = std::max(outW, 1);
    outH = std::max(outH, 1);
}

CGalleryItem* BuildGallery(CKJDoc& doc, int W, int H, int TW, int TH, const std::vector<CString>& paths)
{
    // The gallery is held by unique_ptr until the final release, so it is freed if anything in
    // between throws.
    std::unique_ptr<CGalleryItem> gallery(static_cast<CGalleryItem*>(NewInsertItem(doc, ITEM_GALLERY)));
    gallery->m_strName = doc.TakeItemName("Gallery%d");
    gallery->m_nThumbHeight = TH;
    gallery->m_nThumbWidth = TW;
    // The outer size is derived from the dialog's sizes. The width adds 16 to the large view. The
    // height stacks the large view, one thumbnail row, twice each of cell padding, thumb padding
    // and thumb border, and 41 more.
    gallery->m_nWidth = W + 16;
    gallery->m_nHeight =
        H + TH + 2 * (gallery->m_nCellPadding + gallery->m_nThumbPadding + gallery->m_nThumbBorder) + 41;
    // m_nPadding is set after the height is computed, so it does not enter that sum.
    gallery->m_nPadding = 8;
    gallery->SetSiteStyles(&doc.m_styles);
    for (const CString& path : paths) {
        // A file that cannot be decoded gives null and adds nothing. A readable picture stays
        // owned here until AddPicture takes it through release.
        std::unique_ptr<CImageItem> picture(CreateImageItemFromFile(doc, path));
        if (!picture)
            continue; // the reader has named the file
        // The caption is the file name without its last suffix: "beach.day.jpg" gives "beach.day".
        picture->m_strText = CString::FromQString(QFileInfo(path.ToQString()).completeBaseName()).GetString();
        picture->m_strSourcePath = path;
        int w = 0, h = 0;
        // Each picture is fitted into the large view W x H. It is resized only when fitting
        // changed its size; otherwise it is just rendered at its own size.
        FitPictureSize(picture->m_picture.GetWidth(), picture->m_picture.GetHeight(), W, H, w, h);
        if (w != picture->m_picture.GetWidth() || h != picture->m_picture.GetHeight())
            ResizeItemPicture(*picture, w, h);
        else
            picture->Render(0);
        // The thumbnail copy is made while the picture is still owned here, before the gallery
        // takes it.
        MakeScaledCopy(*gallery, *picture);
        gallery->AddPicture(picture.release());
    }
    // Styles are set again once all the pictures are in, before the final layout runs.
    gallery->SetSiteStyles(&doc.m_styles);
    gallery->RecalcLayout();
    return gallery.release();
}

CSliderItem* BuildSlider(CKJDoc& doc, int width, int height, int frameTime, int direction, bool descriptions,
                         const std::vector<CString>& paths)
{
    // The slider is laid out once with its size and no frames. After the loop only the styles are
    // applied again, with no further RecalcLayout.
    std::unique_ptr<CSliderItem> slider(static_cast<CSliderItem*>(NewInsertItem(doc, ITEM_SLIDER)));
    slider->m_strName = doc.TakeItemName("Slider%d");
    slider->m_nWidth = width;
    slider->m_nHeight = height;
    slider->m_nTransition = direction;
    slider->m_nInterval = frameTime;
    slider->SetSiteStyles(&doc.m_styles);
    slider->RecalcLayout();
    int number = 0;
    for (const CString& path : paths) {
        // A raw pointer this time: AddPicture receives it at once, and that call returns the frame
        // that the description text goes into.
        CImageItem* picture = CreateImageItemFromFile(doc, path);
        if (!picture)
            continue;
        CGroupItem* frame = slider->AddPicture(picture);
        // The counter counts readable pictures only. If the second of three files fails, the texts
        // read "Info 1" and "Info 2".
        ++number;
        if (!descriptions)
            continue;
        auto* text = static_cast<CTextItem*>(NewInsertItem(doc, ITEM_TEXT));
        text->SetSiteStyles(&doc.m_styles);
        text->m_strText = CString::Formatted("Info %d", number).GetString();
        text->m_crText = 0xFFFFFF;
        text->m_nX = 20;
        // For a 900 x 300 slider the text sits at (20, 260) and is 860 wide. A slider 30 wide
        // gives width 0, not a negative width.
        text->m_nY = height - 40;
        // The width given stays, laid out as the open lays it out: a slide too narrow for
        // the words gives the text its own width.
        text->m_nWidth = std::max(width - 40, 0);
        text->m_nWidthMode = 0;
        text->RecalcLayout();
        frame->AddChild(text);
    }
    slider->SetSiteStyles(&doc.m_styles);
    return slider.release();
}

CTableItem* BuildTable(CKJDoc& doc, const CString& name, int columnsChoice, int rowsChoice)
{
    std::unique_ptr<CTableItem> table(static_cast<CTableItem*>(NewInsertItem(doc, ITEM_TABLE)));
    table->SetSiteStyles(&doc.m_styles);
    // Choice 3 gives 4 columns. The column count is kept between 1 and kTableMaxCells, and the row
    // count between 0 and 1000.
    const int columns = std::clamp(columnsChoice + 1, 1, kTableMaxCells);
    const int rows = std::clamp(rowsChoice, 0, 1000);
    for (int c = 1; c <= columns; ++c)
        table->AddColumn().m_strHeader = CString::Formatted("Col %d", c).GetString();
    for (int r = 1; r <= rows; ++r) {
        CTableRow& row = table->AddRow();
        for (int c = 0; c < columns; ++c) {
            // Each cell gets its own string, named by column letter and row number: column index 1
            // in row 2 is "B2". With the preset choices 3 and 4, the cells run from A1 to D4.
            row.m_cells[c] = std::make_unique<CWString>();
            *row.m_cells[c] = CString::Formatted("%c%d", 'A' + c, r).GetString();
        }
    }
    table->m_strName = name;
    // Width and height are both 300 whatever the number of columns and rows; RecalcLayout then
    // runs with that size.
    table->m_nWidth = table->m_nHeight = 300;
    table->RecalcLayout();
    return table.release();
}

CString ProposeAttachedName(const CString& path, CString& extension)
{
    // Splits at the last dot of the file name only. "My Report.v2.PDF" gives base "My Report.v2"
    // and extension ".PDF". A name that starts with its only dot, or has none, gets no extension.
    const QString file = QFileInfo(path.ToQString()).fileName();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? file.left(dot) : file;
    extension = dot > 0 ? CString::FromQString(file.mid(dot)) : CString();
    CString name;
    CWString wide;
    // The base goes through ToAsciiName first, then blanks become "_", then it is lowered. The
    // extension keeps its case.
    wide = CString::FromQString(base).GetString();
    wide.ToAsciiName(name);
    name.Replace(" ", "_");
    name.MakeLower();
    return name;
}

CFileRecord* AttachFileToProject(CKJDoc& doc, const CString& path, const CString& name, const CString& extension,
                                 CSiteObject* folder)
{
    const QFileInfo info(path.ToQString());
    // The size is checked only for a file that exists. A missing file falls through to
    // ReadFileBytes, whose failure gives the "could not be read" message.
    if (info.exists() && info.size() > kMaxAttachedFileSize) {
        AfxMessageBox(Translate("The file is too large to be added to the project:") + "\n" + path, MB_ICONEXCLAMATION);
        return nullptr;
    }
    auto record = std::make_unique<CFileRecord>();
    if (!ReadFileBytes(*record, path)) {
        AfxMessageBox(Translate("The file could not be read:") + "\n" + path, MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The edit scope opens only after the bytes are read, so a failed read leaves the project
    // untouched.
    CEditScope scope(doc);
    scope.SetHint(HINT_FILL_TREE);
    record->m_strExtension = extension;
    MakeSafeFileName(*record, name);
    record->m_pParent = folder;
    // Parent id 0 stands for the site root when no folder is given.
    record->m_nParentId = folder ? folder->m_nSerial : 0;
    doc.m_fileRecords.push_back(std::move(record));
    // The vector holds unique_ptrs, so the returned pointer stays valid when later records make
    // the vector grow.
    return doc.m_fileRecords.back().get();
}

namespace {

// Whether an item is one an insert command offers to clone.
using CandidateTest = bool (*)(const CItem&);

std::vector<CItem*> Candidates(CKJDoc& doc, CandidateTest candidate)
{
    CItemList all;
    // Every item CollectAllItems returns is tested, in that order; the chooser's list keeps the
    // same order.
    doc.CollectAllItems(all);
    std::vector<CItem*> out;
    for (CItem* item : all)
        if (candidate(*item))
            out.push_back(item);
    return out;
}

void InsertClone(CEditorContext& view, CItem& source)
{
    CKJDoc& doc = *view.GetProject();
    // The source may lie on a page not shown since opening: a clone is measured from its
    // source, and the project's layout from then on is made in page order.
    doc.LayOutPendingPages();
    // The clone copies the source's text and size. It points at the source both by pointer and by
    // serial number. It sits 10 right of and 10 below the source.
    auto clone = std::make_unique<CImageCloneItem>();
    clone->SetSiteStyles(&doc.m_styles);
    clone->m_pSource = &source;
    clone->m_nSourceId = source.m_nSerial;
    clone->m_strText = source.m_strText;
    clone->m_nWidth = source.m_nWidth;
    clone->m_nHeight = source.m_nHeight;
    clone->m_nX = source.m_nX + 10;
    clone->m_nY = source.m_nY + 10;
    // The scope is opened after the clone is filled in, so the layout and the add both fall inside
    // it.
    CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Clone Image");
    clone->RecalcLayout();
    view.AddItemToPage(clone.release(), true);
}

// The Insert Image chooser's answer; the dialog is registered by whoever provides it.
ImageChoiceDialog& ImageChoice()
{
    // Function-local static: empty until SetImageChoiceDialog fills it, and shared by every view.
    static ImageChoiceDialog dialog;
    return dialog;
}

// Asks which existing picture to clone; false when the command ends here.
bool ChooseCandidate(CEditorContext& view, CandidateTest candidate, const char* loadLabel, bool forwardExternal,
                     CItem*& chosen)
{
    // With no candidates it returns true with chosen null, meaning load a new picture without
    // asking. When candidates exist but no dialog is set, the command ends.
    chosen = nullptr;
    std::vector<CItem*> candidates = Candidates(*view.GetProject(), candidate);
    if (candidates.empty())
        return true;
    if (!ImageChoice())
        return false;
    const int result = ImageChoice()(view, candidates, Translate(loadLabel), chosen);
    // Paste and external image post a follow-up command instead of inserting. Insert/Button passes
    // forwardExternal false, so an external-image answer just ends it.
    if (result == ID_EDIT_PASTE) {
        view.PostViewCommand(ID_EDIT_PASTE);
        return false;
    }
    if (result == ID_INSERT_EXTERNAL_IMAGE) {
        if (forwardExternal)
            view.PostViewCommand(ID_INSERT_EXTERNAL_IMAGE);
        return false;
    }
    // IDOK with chosen still null means load new; any other answer, such as IDCANCEL, ends the
    // command.
    return result == IDOK;
}

// Whether the object or anything inside it (the items CollectItems lists) is accepted;
// stops at the first one, as the menu asks this on every idle tick.
bool AnyItemInside(const CItem& object, CandidateTest accepted)
{
    if (accepted(object))
        return true;
    // Slider frames are walked as well as group children, so a picture inside a slide counts.
    if (const auto* slider = dynamic_cast<const CSliderItem*>(&object))
        for (const auto& frame : slider->m_frames)
            if (AnyItemInside(*frame, accepted))
                return true;
    if (const auto* group = dynamic_cast<const CGroupItem*>(&object))
        for (const auto& child : group->GetChildren())
            if (AnyItemInside(*child, accepted))
                return true;
    return false;
}

bool ProjectHasItem(const CKJDoc& doc, CandidateTest accepted)
{
    auto any = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& c) { return AnyItemInside(*c, accepted); });
    };
    // Pages, masters, footer bands and header bands are searched in that order, stopping at the
    // first match.
    return any(doc.m_pages) || any(doc.m_masters) || any(doc.m_footerBands) || any(doc.m_headerBands);
}

bool CandidatesAnswerable(CEditorContext& view, CandidateTest candidate)
{
    CKJDoc* doc = view.GetProject();
    // Enabled when a chooser is set or no candidate exists, which are exactly the cases where
    // ChooseCandidate does not end the command for want of a dialog.
    return doc && (ImageChoice() || !ProjectHasItem(*doc, candidate));
}

bool IsImageCandidate(const CItem& item) { return IsPictureItemType(item.m_nType); }
bool IsButtonCandidate(const CItem& item) { return item.m_nType == ITEM_IMAGE_BUTTON; }

void ImportImageFiles(CEditorContext& view)
{
    CFileChooser chooser;
    chooser.SetFilter("Images|*.jpg;*.jpe;*.jpeg;*.bmp;*.gif;*.png|Portable Network Graphics (*.png)|*.png|JPEG "
                      "(*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|Compuserve (*.gif)|*.gif");
    chooser.AddFlags(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    chooser.SetTitle(Translate("Insert Image"));
    chooser.LoadFolder("Current", "ImageFolder");
    if (!chooser.DoOpen())
        return;
    // The folder is saved only after a non-empty selection.
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    chooser.SaveFolder("Current", "ImageFolder");
    view.EndDragMode();
    CKJDoc& doc = *view.GetProject();
    // One scope holds every picture of the selection. It is cancelled at the end when none could
    // be read, and the downsize question is asked inside it.
    CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Insert Image");
    const bool downsize = AfxMessageBox(Translate("Do you want to downsize large images?"), MB_YESNO) == IDYES;
    CWaitCursor wait;
    int inserted = 0;
    for (const CString& path : paths) {
        std::unique_ptr<CImageItem> item(CreateImageItemFromFile(doc, path));
        if (!item)
            continue; // named in the reader's message; the others still come
        item->Render(0);
        item->RecalcLayout();
        CGroupItem* container = view.CurrentContainer();
        // The room inside the container is its width minus insets 0 and 3. With width 800 and
        // insets 10 and 10 it is 780, so a 1560 x 1000 picture becomes 780 x 500 and is centred.
        const int inner = container->m_nWidth - container->m_nInset[0] - container->m_nInset[3];
        const int pw = item->m_picture.GetWidth(), ph = item->m_picture.GetHeight();
        if (downsize && inner >= 1 && pw > inner) {
            ResizeItemPicture(*item, inner, std::max(1, int(std::int64_t(ph) * inner / pw)));
            view.CenterInContainer(item.get());
            item->RecalcLayout();
        }
        // The second argument is false here, while the single inserts elsewhere pass true.
        view.AddItemToPage(item.release(), false);
        ++inserted;
    }
    if (!inserted)
        scope.Cancel();
}

void OnInsertImage(CEditorContext& view)
{
    if (!view.GetProject() || !view.EnsureCurrentContainer())
        return;
    CItem* chosen = nullptr;
    // Passes true so an external-image answer is forwarded as its own command.
    if (!ChooseCandidate(view, IsImageCandidate, "Load New Image from File", true, chosen))
        return;
    if (chosen) {
        InsertClone(view, *chosen);
        return;
    }
    ImportImageFiles(view);
}

void OnInsertButton(CEditorContext& view)
{
    if (!view.GetProject() || !view.EnsureCurrentContainer())
        return;
    CItem* chosen = nullptr;
    if (!ChooseCandidate(view, IsButtonCandidate, "Create New Button", false, chosen))
        return;
    if (chosen) {
        InsertClone(view, *chosen);
        return;
    }
    CKJDoc& doc = *view.GetProject();
    // A new button is built and laid out before its scope opens; only the add falls inside the
    // scope.
    std::unique_ptr<CItem> button(NewInsertItem(doc, ITEM_IMAGE_BUTTON));
    button->SetSiteStyles(&doc.m_styles);
    button->m_strName = doc.TakeItemName("ImageButton%d");
    static_cast<CImageItemBase&>(*button).Render(0);
    button->RecalcLayout();
    CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Insert Image Button");
    view.AddItemToPage(button.release(), true);
}

void OnInsertIcon(CEditorContext& view)
{
    if (!view.GetProject() || !view.EnsureCurrentContainer())
        return;
    // No downsize question here. Each chosen file is cleared of selection and added in its own
    // edit scope, so one unreadable file does not stop the rest.
    CFileChooser chooser;
    chooser.SetFilter("Icons (*.png)|*.png");
    chooser.AddFlags(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    chooser.SetTitle(Translate("Import"));
    chooser.SetInitialFolder(CString::FromQString(QCoreApplication::applicationDirPath() + QStringLiteral("/icons")));
    if (!chooser.DoOpen())
        return;
    CKJDoc& doc = *view.GetProject();
    for (const CString& path : chooser.GetPathNames()) {
        view.InvalidateSelection();
        view.DeselectAll();
        CWaitCursor wait;
        std::unique_ptr<CImageItem> item(CreateImageItemFromFile(doc, path));
        if (!item)
            continue;
        CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Insert Icon");
        view.AddItemToPage(item.release(), true);
    }
}

GalleryDialog& GalleryChoice()
{
    static GalleryDialog dialog;
    return dialog;
}
SliderDialog& SliderChoice()
{
    static SliderDialog dialog;
    return dialog;
}
TableDialog& TableChoice()
{
    static TableDialog dialog;
    return dialog;
}
// The form kind's builder (its row in the kinds table); empty leaves the command disabled.
NewItemBuilder FormBuilder()
{
    // No form row in the kinds table yields an empty builder, which keeps Form/New Form disabled.
    const ItemKind* kind = FindItemKind(ITEM_FORM);
    return kind ? kind->build : NewItemBuilder();
}

void OnFormNewForm(CEditorContext& view)
{
    const NewItemBuilder build = FormBuilder();
    if (!view.GetProject() || !view.EnsureCurrentContainer() || !build)
        return;
    // The builder runs before any scope opens, so its Cancel, a null result, leaves nothing to
    // undo.
    std::unique_ptr<CItem> form(build(view));
    if (!form)
        return;
    CKJDoc& doc = *view.GetProject();
    CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Insert Form");
    if (view.CurrentContainer()->m_nHeight < form->m_nHeight) {
        // a low container grows to hold the form
        view.CurrentContainer()->m_nHeight = form->m_nHeight + 40;
        view.CurrentContainer()->RecalcLayout();
        view.RequestRepaint();
    }
    form->RecalcLayout();
    view.AddItemToPage(form.release(), true);
}

FileNameDialog& FileNameChoice()
{
    static FileNameDialog dialog;
    return dialog;
}

void OnInsertGallery(CEditorContext& view)
{
    if (!view.GetProject() || !view.EnsureCurrentContainer() || !GalleryChoice())
        return;
    GalleryValues values;
    // The dialog runs with the defaults from GalleryValues: 600 x 400, thumbnails 100 x 70. A
    // gallery is added even when none of the files could be read.
    if (!GalleryChoice()(view, values))
        return;
    CKJDoc& doc = *view.GetProject();
    CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Insert Gallery");
    CWaitCursor wait;
    CGalleryItem* gallery =
        BuildGallery(doc, values.width, values.height, values.thumbWidth, values.thumbHeight, values.paths);
    view.AddItemToPage(gallery, true);
}

void OnInsertSlider(CEditorContext& view)
{
    if (!view.GetProject() || !view.EnsureCurrentContainer() || !SliderChoice())
        return;
    CKJDoc& doc = *view.GetProject();
    SliderValues values;
    // A page width of 900 presets 900 x 300.
    values.width = doc.SiteLook().m_nPageWidth;
    values.height = doc.SiteLook().m_nPageWidth / 3;
    if (!SliderChoice()(view, values))
        return;
    CWaitCursor wait;
    CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Insert Slider");
    CSliderItem* slider = BuildSlider(doc, values.width, values.height, values.frameTime, values.direction,
                                      values.descriptions != 0, values.paths);
    view.CenterInContainer(slider);
    view.AddItemToPage(slider, true);
}

void OnInsertTable(CEditorContext& view)
{
    if (!view.GetProject() || !view.EnsureCurrentContainer() || !TableChoice())
        return;
    CKJDoc& doc = *view.GetProject();
    TableValues values;
    values.name = doc.TakeItemName("Table%d"); // drawn before the dialog: a Cancel keeps it used
    if (!TableChoice()(view, values))
        return;
    CEditScope scope(doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Insert Table");
    // Building inside the scope makes the new table and its centring one edit with the add.
    CTableItem* table = BuildTable(doc, values.name, values.columnsChoice, values.rowsChoice);
    view.CenterInContainer(table);
    view.AddItemToPage(table, true);
}

void OnInsertPDF(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !FileNameChoice())
        return;
    CFileChooser chooser;
    // No multi-select flag; only the first path is used anyway.
    chooser.SetFilter("Adobe PDF (*.pdf)|*.pdf|Microsoft (*.xls,*.doc)|*.xls;*.doc|Archives (*.zip)|*.zip|Executables "
                      "(*.exe)|*.exe|All files (*.*)|*.*|");
    chooser.AddFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    chooser.SetTitle(Translate("Import File"));
    if (!chooser.DoOpen())
        return;
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    FileNameValues values;
    values.name = ProposeAttachedName(paths.front(), values.extension);
    // The proposed folder is the current page's parent, or null (the site root) without a page.
    values.folder = view.CurrentPage() ? view.CurrentPage()->m_pParent : nullptr;
    if (!FileNameChoice()(view, values))
        return;
    // The extension is passed as proposed, since the file name dialog reads back only the name and
    // the folder.
    CFileRecord* record = AttachFileToProject(*doc, paths.front(), values.name, values.extension, values.folder);
    CViewFrame* frame = view.GetFrameWnd();
    QTreeWidget* tree = frame ? frame->GetSiteTree() : nullptr;
    if (!record || !tree)
        return;
    // the refilled tree shows the file in its sorted place; it becomes the selected node
    QTreeWidgetItem* node = FindNode(tree, record);
    if (!node) {
        view.FillSiteTree();
        node = FindNode(tree, record);
    }
    if (node)
        tree->setCurrentItem(node);
}

void RegisterAvailableDialogs()
{
    RegisterValueDialogs();
    // Insert/Image and Insert/Button: which picture to clone, or where a new one comes from
    SetImageChoiceDialog(
        [](CEditorContext& view, const std::vector<CItem*>& candidates, const CString& loadLabel, CItem*& chosen) {
            // The incoming chosen is handed to the dialog as its starting choice; only IDOK sends
            // the dialog's choice back.
            DInsertImage dlg(view.DialogParent());
            dlg.m_candidates = candidates;
            dlg.m_strLoadCaption = loadLabel;
            dlg.m_pChosen = chosen;
            const int result = int(dlg.DoModal());
            chosen = result == IDOK ? dlg.m_pChosen : nullptr;
            return result;
        });
    // Insert/PDF: the attached file's name and folder
    SetFileNameDialog([](CEditorContext& view, FileNameValues& values) {
        DPageName dlg(view.DialogParent());
        dlg.m_pDoc = view.GetProject();
        dlg.m_pFolder = dynamic_cast<CFolder*>(values.folder);
        dlg.m_strName = values.name;
        dlg.m_strExtension = values.extension;
        // The PHP choice is set to -1 for the attached-file step.
        dlg.m_bEnablePhp = -1;
        dlg.m_strCaption = "New File";
        dlg.m_nKind = SiteNameKind::File;
        if (dlg.DoModal() != IDOK)
            return false;
        values.name = dlg.m_strName;
        values.folder = dlg.m_pChosenFolder;
        return true;
    });
}

} // namespace

// std::exchange returns the dialog that was set before, so a caller can install its own and put
// the old one back.
ImageChoiceDialog SetImageChoiceDialog(ImageChoiceDialog dialog)
{
    return std::exchange(ImageChoice(), std::move(dialog));
}
GalleryDialog SetGalleryDialog(GalleryDialog dialog) { return std::exchange(GalleryChoice(), std::move(dialog)); }
SliderDialog SetSliderDialog(SliderDialog dialog) { return std::exchange(SliderChoice(), std::move(dialog)); }
TableDialog SetTableDialog(TableDialog dialog) { return std::exchange(TableChoice(), std::move(dialog)); }
FileNameDialog SetFileNameDialog(FileNameDialog dialog) { return std::exchange(FileNameChoice(), std::move(dialog)); }

void RegisterInsertCommands(CEditorContext& view)
{
    // The dialogs are registered once per process, on the first view; the item rows are registered
    // for every view.
    static const bool registered = (RegisterAvailableDialogs(), true);
    (void)registered;
    RegisterInsertItemRows(view);

    // A page is at hand when the project has a current container or at least one page.
    auto hasPage = [&view] {
        CKJDoc* doc = view.GetProject();
        return doc && (view.CurrentContainer() || !doc->m_pages.empty());
    };
    auto add = [&view](UINT id, void (*run)(CEditorContext&), std::function<bool()> enabled) {
        view.OnCommand(id, [&view, run] { run(view); });
        // The enable test runs on every command update, so filling or emptying a dialog changes
        // the menu at once.
        view.OnUpdateCommand(id, [enabled](CCmdUI* ui) { ui->Enable(enabled()); });
    };
    add(ID_INSERT_IMAGE, OnInsertImage,
        [&view, hasPage] { return hasPage() && CandidatesAnswerable(view, IsImageCandidate); });
    add(ID_INSERT_BUTTON, OnInsertButton,
        [&view, hasPage] { return hasPage() && CandidatesAnswerable(view, IsButtonCandidate); });
    add(ID_INSERT_ICON, OnInsertIcon, hasPage);
    add(ID_INSERT_GALLERY, OnInsertGallery, [hasPage] { return hasPage() && bool(GalleryChoice()); });
    add(ID_INSERT_SLIDER, OnInsertSlider, [hasPage] { return hasPage() && bool(SliderChoice()); });
    add(ID_INSERT_TABLE, OnInsertTable, [hasPage] { return hasPage() && bool(TableChoice()); });
    add(ID_FORM_NEW, OnFormNewForm, [hasPage] { return hasPage() && bool(FormBuilder()); });
    // Insert/PDF needs no page, only a project and the file name dialog.
    add(ID_INSERT_PDF, OnInsertPDF, [&view] { return view.GetProject() && bool(FileNameChoice()); });
}
