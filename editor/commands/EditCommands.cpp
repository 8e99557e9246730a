// Edit menu commands of the page view: Undo.
#include "editor/commands/Commands.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/CmdTarget.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/Translation.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <unordered_set>

namespace {

void OnUpdateEditUndo(const CEditorContext& view, CCmdUI* ui)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.CurrentContainer()) {
        ui->Enable(FALSE);
        return;
    }
    const std::optional<CKJDoc::UndoStep> step = doc->NextUndo();
    if (!step) {
        ui->Enable(FALSE);
        ui->SetText(UiTranslate("Undo\tCtrl+Z"));
        return;
    }
    ui->Enable(TRUE);
    CString text = UiTranslate("Undo");
    text += " ";
    text += step->description;
    text += "\tCtrl+Z";
    ui->SetText(text);
}

// The newest snapshot read back; the view then edits the restored container.
void OnEditUndo(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.CurrentContainer() || !doc->CanUndo())
        return;
    // The restore recreates the recorded object and everything inside it, so entered
    // containers from that object down are gone even if a new one reuses the address:
    // the way back is cut where the chain meets the recorded object. A page, band or master
    // the view shows takes the record's state and stays the object it is: the cut is after it
    // (a group or form too, found so after the Undo).
    const CKJDoc::UndoStep step = *doc->NextUndo();
    const int recorded = step.serial;
    std::vector<CGroupItem*> chain = view.ContainerChain();
    // A record of the whole site recreates everything below the pages, bands and masters.
    auto cut = step.wholeSite ? chain.begin() : std::find_if(chain.begin(), chain.end(), [recorded](const CItem* c) {
        return c && c->m_nSerial == recorded;
    });
    const bool inChain = cut != chain.end();
    if (inChain && !step.wholeSite && cut == chain.begin())
        ++cut;
    const std::size_t cutAt = std::size_t(cut - chain.begin());
    const std::vector<CGroupItem*> entered = chain;
    std::vector<int> enteredSerials;
    enteredSerials.reserve(entered.size());
    for (const CGroupItem* c : entered)
        enteredSerials.push_back(c ? c->m_nSerial : 0);
    chain.erase(cut, chain.end());
    CGroupItem* const containerBefore = view.CurrentContainer();
    const CPage* const pageBefore = view.CurrentPage();

    // (the views are told what changed as at an edit's end: a part of the window, or all)
    const CKJDoc::UndoOutcome outcome = doc->Undo();
    if (inChain) {
        // A group or form the record was of took its state in place (a box put in place of
        // the old one is another object, made while the old one stood): the view stays in it,
        // and in the boxes inside it that are still there, compared as addresses first.
        if (!step.wholeSite && outcome.container && cutAt < entered.size() && entered[cutAt] == outcome.container) {
            chain.push_back(outcome.container);
            CItemList inside;
            outcome.container->CollectItems(inside);
            const std::unordered_set<const CItem*> live(inside.begin(), inside.end());
            for (std::size_t k = cutAt + 1;
                 k < entered.size() && live.count(entered[k]) && entered[k]->m_nSerial == enteredSerials[k]; ++k)
                chain.push_back(entered[k]);
        }
        view.SetContainerChain(std::move(chain));
    }
    if (!outcome.restored)
        view.ResetViewPointers();
    if (!outcome.error.IsEmpty())
        AfxMessageBox(outcome.error, MB_ICONEXCLAMATION);
    CGroupItem* container = view.CurrentContainer();
    CGroupItem* restored = outcome.container;
    if (restored && restored->m_nType == ITEM_PAGE && restored != container)
        view.SetCurrentPage(restored);
    else if (restored && !container) {
        // a band or master shown on its own
        std::vector<CGroupItem*> shown = view.ContainerChain();
        shown.back() = restored;
        view.SetContainerChain(std::move(shown));
        view.CenterPage();
    } else if (restored) {
        // a box of another page (a form, a group): shown on its page, so that the tree and
        // the rulers speak of the page it lies on
        if (outcome.page && outcome.page != view.CurrentPage() && restored != outcome.page)
            view.SetCurrentPage(outcome.page);
        const std::vector<CGroupItem*> shown = view.ContainerChain();
        if (std::find(shown.begin(), shown.end(), restored) == shown.end())
            view.EnterContainer(restored);
    } else if (!container)
        view.SetCurrentPage(view.CurrentPage());
    // The page's label and place in the tree come from its record; a step that changed only
    // items of its container left them, but for the kind its items give the page (a PHP page).
    if (outcome.page && !(outcome.change.container && SiteTreeShowsPage(view, outcome.page)))
        view.FillSiteTree();
    // The tree shows the page the view shows, also when a refill or a switch lost it: chosen
    // once the Undo has returned, under the event guard (the tree's selection asks Qt for
    // memory inside its own code, where a failure could not be caught and told here).
    if (outcome.page || view.CurrentPage() != pageBefore) {
        CEditorContext* shown = &view;
        tessel::GuardedLater(view.CanvasWidget(), [shown] { SelectTreeNode(*shown, shown->CurrentPage()); });
    }
    // Still showing what it showed, the window paints what the Undo's end asked for (only
    // where the items put back, taken away or brought back stand, when it named them); else
    // whole, once, when it next paints.
    if (!(outcome.change.NamedItemsOf() && outcome.error.IsEmpty() && view.CurrentContainer() == containerBefore
          && view.CurrentPage() == pageBefore))
        view.RequestRepaint();
}

} // namespace

void RegisterEditCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    view.OnCommand(ID_EDIT_UNDO, [v] { OnEditUndo(*v); });
    view.OnUpdateCommand(ID_EDIT_UNDO, [v](CCmdUI* ui) { OnUpdateEditUndo(*v, ui); });
}

void MarkPageChanged(CEditorContext& view)
{
    // A change already made in the current container: one edit without a snapshot, so
    // the project is marked once and the pages that show the container are sent again.
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    CEditScope scope(*doc);
    CGroupItem* container = view.CurrentContainer();
    scope.Touch(container ? container : view.CurrentPage());
}
