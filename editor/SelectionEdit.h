// Changing every selected item as one user change: the one way the editor's commands apply
// a setting to the selection, so that each changed item is marked in the edit scope (undo
// step, modified flag, upload state) and none is forgotten.
#pragma once
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "model/Item.h"
#include "model/Page.h"

#include <type_traits>

// Runs change on every selected item of view, in selection order, and marks each one changed
// in scope. change may return bool: false means it left that item alone (not marked).
template <class Change> void ChangeEachSelected(CEditScope& scope, const CEditorContext& view, Change&& change)
{
    for (CItem* item : view.GetSelectedItems()) {
        if constexpr (std::is_same_v<std::invoke_result_t<Change&, CItem&>, bool>) {
            if (!change(*item))
                continue;
        } else {
            change(*item);
        }
        scope.Touch(item);
    }
}

// What a scope over the selected items that pass test snapshots: the item itself when it is
// the only one, else null (the container, so that one Undo restores all of them).
template <class Test> CItem* SnapshotForSelected(const CEditorContext& view, Test&& test)
{
    CItem* only = nullptr;
    for (CItem* item : view.GetSelectedItems()) {
        if (!test(*item))
            continue;
        if (only)
            return nullptr;
        only = item;
    }
    return only;
}

// Opens one edit scope named undo over the view's current container (its snapshot is the
// undo step), marks the selection's old place for repainting, applies change as above and
// then runs finish (relayout, repaint) while the scope is still open. view is the editor as
// commands see it (CEditorContext) or the view itself.
// False, and nothing done, without a project, a container or a selection.
template <class View, class Change, class Finish = void (*)(View&)>
bool ChangeSelection(
    View& view, const char* undo, Change&& change, Finish&& finish = [](View&) {})
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.CurrentContainer() || !view.GetSelectedItem())
        return false;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, undo);
    view.InvalidateSelection();
    ChangeEachSelected(scope, view, change);
    finish(view);
    return true;
}

// ChangeSelection for a change of look: each changed item is measured again at once.
template <class View, class Change, class Finish>
bool ChangeSelectionLook(View& view, const char* undo, Change&& change, Finish&& finish)
{
    return ChangeSelection(
        view, undo,
        [&change](CItem& item) {
            change(item);
            item.RecalcLayout();
        },
        finish);
}
