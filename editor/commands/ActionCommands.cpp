// Action menu commands: the six event actions of the selected items, their link, and the
// destination of a form. Each dialog edits a copy of its record; one edit scope records
// the snapshot and then gives the items the result, so Cancel changes nothing (the event
// dialog's scope opens before it, as it may name the item it targets).
#include "editor/commands/FormatCommands.h"

#include "dialogs/LinkDialog.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"
#include "editor/SelectionEdit.h"
#include "editor/commands/Commands.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Translation.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"

#include <algorithm>

namespace {

struct EventCommand {
    UINT id;
    int event;
    const char* undo; // also the event's name in the dialog's title
};
constexpr EventCommand kEventCommands[] = {
    {ID_ACTION_ONCLICK, EVENT_CLICK, "On Click"},  {ID_ACTION_ON_OVER, EVENT_MOUSE_OVER, "On Over"},
    {ID_ACTION_ON_OUT, EVENT_MOUSE_OUT, "On Out"}, {ID_ACTION_ON_BLUR, EVENT_BLUR, "On Blur"},
    {ID_ACTION_ON_FOCUS, EVENT_FOCUS, "On Focus"}, {ID_ACTION_ON_CHANGE, EVENT_CHANGE, "On Change"},
};

// The items inside the selected groups that carry a link of their own.
std::vector<CItem*> LinksInsideGroups(const std::vector<CItem*>& selected)
{
    std::vector<CItem*> linked;
    for (CItem* item : selected) {
        if (item->m_nType != ITEM_GROUP)
            continue;
        CItemList inside;
        item->CollectItems(inside);
        for (CItem* child : inside)
            if (child->m_link.m_nKind != kLinkNone)
                linked.push_back(child);
    }
    return linked;
}

} // namespace

// The commands of this file, defined below.
static void OnUpdateActionClickOut(CEditorContext& view, CCmdUI* ui);
static void OnUpdateActionOnOver(CEditorContext& view, CCmdUI* ui);
static void OnUpdateActionFocusBlur(CEditorContext& view, CCmdUI* ui);
static void OnUpdateActionOnChange(CEditorContext& view, CCmdUI* ui);
static void OnUpdateActionLink(CEditorContext& view, CCmdUI* ui);
static void OnItemEvent(CEditorContext& view, int event);
static void OnActionLink(CEditorContext& view);
static void OnFormSendFormDataTo(CEditorContext& view);

void RegisterActionCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    for (const EventCommand& c : kEventCommands) {
        const int event = c.event;
        view.OnCommand(c.id, [v, event] { OnItemEvent(*v, event); });
    }
    view.OnUpdateCommand(ID_ACTION_ONCLICK, [v](CCmdUI* ui) { OnUpdateActionClickOut(*v, ui); });
    view.OnUpdateCommand(ID_ACTION_ON_OUT, [v](CCmdUI* ui) { OnUpdateActionClickOut(*v, ui); });
    view.OnUpdateCommand(ID_ACTION_ON_OVER, [v](CCmdUI* ui) { OnUpdateActionOnOver(*v, ui); });
    view.OnUpdateCommand(ID_ACTION_ON_FOCUS, [v](CCmdUI* ui) { OnUpdateActionFocusBlur(*v, ui); });
    view.OnUpdateCommand(ID_ACTION_ON_BLUR, [v](CCmdUI* ui) { OnUpdateActionFocusBlur(*v, ui); });
    view.OnUpdateCommand(ID_ACTION_ON_CHANGE, [v](CCmdUI* ui) { OnUpdateActionOnChange(*v, ui); });
    view.OnCommand(ID_ACTION_LINK, [v] { OnActionLink(*v); });
    view.OnUpdateCommand(ID_ACTION_LINK, [v](CCmdUI* ui) { OnUpdateActionLink(*v, ui); });
    view.OnCommand(ID_FORM_SEND_TO, [v] { OnFormSendFormDataTo(*v); });
    view.OnUpdateCommand(ID_FORM_SEND_TO, [v](CCmdUI* ui) {
        const CItem* first = v->CurrentContainer() ? v->GetSelectedItem() : nullptr;
        ui->Enable(GetCommandDialogs().sendForm && first && first->m_nType == ITEM_FORM);
    });
}

// ---------------------------------------------------------------- update handlers

namespace {
// The first selected item when the action dialog is there to edit its events.
const CItem* EventTarget(const CEditorContext& view)
{
    if (!view.CurrentContainer() || !GetCommandDialogs().action)
        return nullptr;
    return view.GetSelectedItem();
}
} // namespace

static void OnUpdateActionClickOut(CEditorContext& view, CCmdUI* ui)
{
    const CItem* first = EventTarget(view);
    ui->Enable(first && !ItemTypeHas(first->m_nType, kTraitPlayer));
}

static void OnUpdateActionOnOver(CEditorContext& view, CCmdUI* ui) { OnUpdateActionClickOut(view, ui); }

static void OnUpdateActionFocusBlur(CEditorContext& view, CCmdUI* ui)
{
    const CItem* first = EventTarget(view);
    ui->Enable(first && ItemTypeHas(first->m_nType, kTraitFocusEvents));
}

static void OnUpdateActionOnChange(CEditorContext& view, CCmdUI* ui)
{
    const CItem* first = EventTarget(view);
    ui->Enable(first && ItemTypeHas(first->m_nType, kTraitChangeEvent));
}

static void OnUpdateActionLink(CEditorContext& view, CCmdUI* ui)
{
    const std::vector<CItem*> selected = view.CurrentContainer() ? view.GetSelectedItems() : std::vector<CItem*>{};
    ui->Enable(!selected.empty() && std::all_of(selected.begin(), selected.end(), [](CItem* i) {
        return ItemTypeHas(i->m_nType, kTraitLinkable);
    }));
}

// ---------------------------------------------------------------- commands

static void OnItemEvent(CEditorContext& view, int event)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    const auto& edit = GetCommandDialogs().action;
    if (!doc || !view.CurrentContainer() || !first || !edit || event < 0 || event >= EVENT_COUNT)
        return;
    const EventCommand* command = std::find_if(std::begin(kEventCommands), std::end(kEventCommands),
                                               [event](const EventCommand& c) { return c.event == event; });
    if (command == std::end(kEventCommands))
        return;
    // The dialog names an unnamed item it is told to target, so the change begins before
    // it opens: the container's snapshot holds the selected items and their neighbours,
    // and one Edit/Undo restores them all. Cancel gives the names back, also those of
    // items outside the container.
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, command->undo);
    if (view.CurrentPage()) {
        CItemList inside;
        view.CurrentPage()->CollectItems(inside);
        std::vector<CItem*> unnamed;
        for (CItem* item : inside)
            if (item->m_strName.IsEmpty())
                unnamed.push_back(item);
        // run before the snapshot is read back, while these are still the live items
        doc->OnEditCancel([unnamed] {
            for (CItem* item : unnamed)
                item->m_strName.Empty();
        });
    }
    // The dialog edits the record it is given: a copy, so that Cancel leaves the item
    // untouched.
    CItemAction action = first->m_actions[event];
    const CString title = first->Describe() + UiTranslate(CString(" : ") + command->undo);
    if (edit(action, view.CurrentPage(), title, view.DialogParent()) != IDOK) {
        scope.Cancel();
        return;
    }
    ChangeEachSelected(scope, view, [&](CItem& item) { item.m_actions[event] = action; });
}

static void OnActionLink(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    CItemLink link = first->m_link;
    DLink dlg(view.DialogParent());
    dlg.m_pDoc = doc;
    dlg.m_pLink = &link;
    if (dlg.DoModal() != IDOK)
        return;
    const std::vector<CItem*> selected = view.GetSelectedItems();
    // A linked group may hold no link of its own inside: a link in a link is no valid
    // page. The user decides before anything changes; No leaves the project as it was.
    const std::vector<CItem*> inner = link.m_nKind != kLinkNone ? LinksInsideGroups(selected) : std::vector<CItem*>{};
    if (!inner.empty()
        && AfxMessageBox(
               UiTranslate(
                   "Group contains links inside. They must be removed. Do you want to remove links inside group?"),
               MB_YESNO | MB_ICONQUESTION)
            != IDYES)
        return;
    const bool several = selected.size() > 1 || !inner.empty();
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), several ? nullptr : first, "Link");
    first->m_link = link;
    ChangeEachSelected(scope, view, [&](CItem& item) {
        if (&item != first)
            item.m_link.CopyFrom(link);
    });
    for (CItem* item : inner) {
        item->m_link.m_nKind = kLinkNone;
        scope.Touch(item);
    }
}

static void OnFormSendFormDataTo(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* form = view.GetSelectedItem();
    const auto& edit = GetCommandDialogs().sendForm;
    if (!doc || !view.CurrentContainer() || !form || form->m_nType != ITEM_FORM || !edit)
        return;
    // the dialog edits the link record it is given: a copy, taken over after OK
    CItemLink link = form->m_link;
    if (edit(link, *doc, view.DialogParent()) != IDOK)
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), form, "Send Form Data To");
    form->m_link = link;
    scope.Touch(form);
}
