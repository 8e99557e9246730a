// Changing every selected item as one user change: the one way the editor's commands apply
// a setting to the selection, so that each changed item is marked in the edit scope (undo
// step, modified flag, upload state) and none is forgotten.
#pragma once
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "model/Item.h"

#include <type_traits>

// Runs change on every selected item of view, in selection order, and marks each one changed
// in scope. change may return bool: false means it left that item alone (not marked).
template <class Change>
void ChangeEachSelected(CEditScope& scope, const CKJView& view, Change&& change)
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

// Opens one edit scope named undo over the view's current container (its snapshot is the
// undo step), marks the selection's old place for repainting, applies change as above and
// then runs finish (relayout, repaint) while the scope is still open.
// False, and nothing done, without a project, a container or a selection.
template <class Change, class Finish = void (*)(CKJView&)>
bool ChangeSelection(CKJView& view, const char* undo, Change&& change, Finish&& finish = [](CKJView&) {})
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.m_pContainer || !view.GetSelectedItem())
        return false;
    CEditScope scope(*doc, view.m_pCurrentPage, view.m_pContainer, nullptr, undo);
    view.InvalidateSelection();
    ChangeEachSelected(scope, view, change);
    finish(view);
    return true;
}

// ChangeSelection for a change of look: each changed item is measured again at once.
template <class Change, class Finish>
bool ChangeSelectionLook(CKJView& view, const char* undo, Change&& change, Finish&& finish)
{
    return ChangeSelection(
        view, undo,
        [&change](CItem& item) {
            change(item);
            item.RecalcLayout();
        },
        finish);
}
