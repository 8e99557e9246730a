// Insert and Form menu commands: the skeleton every insert row of the kinds table
// (ItemKinds.cpp) runs, and the item a new one starts from.
#include "editor/commands/InsertCommands.h"
#include "editor/commands/ItemKinds.h"
#include "document/NewItemDefaults.h"
#include "editor/commands/Commands.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "framework/ui/CmdTarget.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/PayPalItem.h"

#include <algorithm>
#include <memory>
#include <optional>

CItem* NewInsertItem(CKJDoc& doc, int type)
{
    // Paragraphs take the document's own defaults. Per-user defaults of a kind (profile
    // sections) are applied here, once for every command that makes that kind.
    if (type == ITEM_PARAGRAPH)
        return doc.NewParagraph();
    CItem* item = CreateItem(type);
    if (!item)
        return nullptr;
    if (type == ITEM_ARTISTIC_TEXT)
        ApplyNewItemDefaults(static_cast<CArtisticTextItem&>(*item));
    else if (type == ITEM_PAYPAL)
        ApplyNewItemDefaults(static_cast<CPayPalItem&>(*item));
    else if (type == ITEM_IMAGE_BUTTON)
        ApplyNewItemDefaults(static_cast<CImageButtonItem&>(*item));
    return item;
}

namespace {

// The text style a new item takes: the site's base and link styles (as a project read
// back binds every item), or one of the element styles.
void BindStyles(CKJDoc& doc, CItem& item, int element)
{
    item.SetSiteStyles(&doc.m_styles);
    if (element >= 0 && element < STYLE_COUNT)
        item.m_pBaseStyle = &doc.m_styles.m_styles[element];
}

// Whether object is the page or lies inside it.
bool PageHoldsContainer(CPage& page, const CItem* object)
{
    if (object == &page)
        return true;
    CItemList inside;
    page.CollectItems(inside);
    return std::find(inside.begin(), inside.end(), object) != inside.end();
}

// The skeleton every row runs: make, default, name, dialog, snapshot, lay out, add.
void RunInsert(CEditorContext& view, const ItemKind& kind, const InsertRow& row)
{
    if (!view.GetProject() || !view.EnsureCurrentContainer())
        return;
    CKJDoc& doc = *view.GetProject();
    InsertDialog dialog;
    if (row.dialog) {
        if (!kind.insert)
            return; // not wired: the command is disabled
        dialog = kind.insert;
    }
    const int serials = GetObjectCounter();
    std::unique_ptr<CItem> item(NewInsertItem(doc, kind.type));
    if (!item)
        return;
    BindStyles(doc, *item, row.element);
    if (row.before)
        row.before(view, *item);
    if (row.pattern && row.nameAt == kNameBefore)
        item->m_strName = doc.TakeItemName(row.pattern);

    // The change begins before the dialog: a dialog that changes the project itself (a
    // site style, a texture made from its Background button) joins this one step, and
    // Cancel puts all of it back. A name drawn above stays used; the serials the dropped
    // item drew are given back, so the project is as it was.
    std::optional<CEditScope> change;
    CPage* page = view.CurrentPage();
    if (page && ItemTypeHas(kind.type, kTraitRunsPhp) && page->m_strExtension != ".php") {
        // The page becomes a PHP page as well: its snapshot holds the container too, unless
        // that is a band or master, which only the whole site's holds beside the page.
        if (PageHoldsContainer(*page, view.CurrentContainer()))
            change.emplace(doc, page, page, nullptr, row.undo);
        else
            change.emplace(doc, CEditScope::WholeSite{}, page, row.undo);
    } else {
        change.emplace(doc, page, view.CurrentContainer(), nullptr, row.undo);
    }
    CEditScope& scope = *change;
    if ((dialog && !dialog(view, *item)) || (row.accept && !row.accept(view, *item))) {
        scope.Cancel();
        item.reset();
        SetObjectCounter(std::max(serials, doc.HighestSerial()));
        return;
    }
    if (row.pattern && row.nameAt == kNameAfter)
        item->m_strName = doc.TakeItemName(row.pattern);
    scope.Touch(view.CurrentContainer());
    if (auto* picture = dynamic_cast<CImageItemBase*>(item.get()))
        picture->Render(0);
    item->RecalcLayout();
    if (row.after)
        row.after(view, *item);
    const bool menu = kind.type == ITEM_MENU;
    view.AddItemToPage(item.release(), row.place);
    if (menu) {
        // a drop-down in a band must open over the page
        for (const auto& page : doc.m_pages)
            if (page->m_pHeaderBand == view.CurrentContainer() || page->m_pFooterBand == view.CurrentContainer())
                page->m_nHeaderZIndex = 1;
    }
}

void EnableWhenWired(CEditorContext& view, const ItemKind& kind, const InsertRow& row, CCmdUI* ui)
{
    const bool wired = !row.dialog || kind.insert;
    CKJDoc* doc = view.GetProject();
    ui->Enable(wired && doc && (view.CurrentContainer() || !doc->m_pages.empty()));
}

} // namespace

ItemKind* FindInsertKind(unsigned id)
{
    // variants (Tab, Gradient, Drop Down, Scroll Area, ...) make the kind of their row
    for (ItemKind& kind : ItemKinds()) {
        if (kind.commandId == id)
            return &kind;
        for (const InsertRow& row : kind.inserts)
            if (row.id == id)
                return &kind;
    }
    return nullptr;
}

void RegisterInsertItemRows(CEditorContext& view)
{
    for (const ItemKind& kind : ItemKinds())
        for (const InsertRow& row : kind.inserts) {
            view.OnCommand(row.id, [&view, &kind, &row] { RunInsert(view, kind, row); });
            view.OnUpdateCommand(row.id, [&view, &kind, &row](CCmdUI* ui) { EnableWhenWired(view, kind, row, ui); });
        }
}
