// Commands of the Item, Style, Action and Form menus that change one property of the
// selection through a small dialog or the colour picker. Every change is one edit scope:
// one snapshot of the container before the first change, one modified mark, the upload
// state of what shows it reset, one repaint hint; Cancel leaves the project as it was.
#include "editor/commands/ItemCommands.h"
#include "editor/commands/Commands.h"
#include "editor/commands/DialogFields.h"
#include "editor/commands/FormatCommands.h"
#include "editor/commands/ItemKinds.h"
#include "editor/commands/ItemProperties.h"

#include "controls/ColorControl.h"
#include "dialogs/ActionDialogs.h"
#include "dialogs/ClassDialogs.h"
#include "dialogs/CodeView.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/OverColorDialogs.h"
#include "dialogs/PageNameDialog.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEdit.h"
#include "framework/ui/Translation.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/TextStyle.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageItemBase.h"
#include "model/items/InputFieldItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/SubmitButtonItem.h"
#include "resources/CommandIds.h"

#include <algorithm>

// A heading's class kind is CLASS_H1 plus its level clamped to 0..5. Level 2 gives CLASS_H1 + 2,
// and an out-of-range level 9 gives CLASS_H1 + 5.
int ClassKindOf(const CItem& item)
{
    switch (item.m_nType) {
    case ITEM_PARAGRAPH: return CLASS_P;
    case ITEM_TEXT: return CLASS_SPAN;
    case ITEM_HEADING: return CLASS_H1 + std::clamp(static_cast<const CHeadingItem&>(item).m_nLevel, 0, 5);
    case ITEM_PREFORMATTED_TEXT: return CLASS_PRE;
    case ITEM_FORM: return CLASS_FORM;
    case ITEM_IMAGE:
    case ITEM_GIF:
    case ITEM_IMAGE_BUTTON:
    case ITEM_IMAGE_CLONE:
    case ITEM_SHAPE: return CLASS_IMG;
    case ITEM_LINK:
    case ITEM_CATEGORIES: return CLASS_A;
    case ITEM_GROUP: return CLASS_DIV;
    case ITEM_INPUT_FIELD: {
        // Indexed by the input field's type: 0, 1 and 2 pick text, password and date. Any other
        // value gives -1, so Item/Class does nothing for it.
        static constexpr StyleClassKind kByInput[] = {CLASS_INPUT_TEXT, CLASS_INPUT_PASSWORD, CLASS_INPUT_DATE};
        const int input = static_cast<const CInputFieldItem&>(item).m_nInputType;
        return input >= 0 && input < 3 ? kByInput[input] : -1;
    }
    case ITEM_SUBMIT_BUTTON: {
        // Indexed by button kind 0..3. The file chooser and colour picker inserts preset kinds 2
        // and 3, which land on CLASS_INPUT_FILE and CLASS_INPUT_COLOR here.
        static constexpr StyleClassKind kByButton[] = {CLASS_INPUT_SUBMIT, CLASS_INPUT_RESET, CLASS_INPUT_FILE,
                                                       CLASS_INPUT_COLOR};
        const int button = static_cast<const CSubmitButtonItem&>(item).m_nButtonKind;
        return button >= 0 && button < 4 ? kByButton[button] : -1;
    }
    case ITEM_RADIO_CHOICE: return CLASS_INPUT_RADIO;
    case ITEM_CHECK_BOX: return CLASS_INPUT_CHECKBOX;
    case ITEM_TEXT_AREA: return CLASS_TEXTAREA;
    default: return -1;
    }
}

void ApplyLineWidth(CItem& item, int width)
{
    // Frame-picture kinds keep the width on the picture item and leave their border entries
    // untouched.
    if (KindHas(item.m_nType, kKindFramePicture)) {
        static_cast<CImageItemBase&>(item).m_nFrameWidth = width;
        return;
    }
    for (CBorderSide& side : item.m_borders)
        side.m_nWidth = width;
    // a width needs a drawn style, no width no style
    CBorderSide& all = item.m_borders[0];
    // Only the all-sides entry, index 0, has its style adjusted. Width 3 on style 0 sets style 2,
    // and width 0 on style 3 sets style 0. Width 5 on style 4 keeps 4, since that style is already
    // drawn.
    if (width > 0 && all.m_nStyle < 2)
        all.m_nStyle = 2;
    else if (width == 0 && all.m_nStyle >= 2)
        all.m_nStyle = 0;
}

namespace {

// The image-drawn kinds draw a new picture after a change of their own fields.
void RenderImageDrawn(CItem& item)
{
    auto& rendered = static_cast<CImageItemBase&>(item);
    // The picture is drawn again from the changed fields, the upload state is set to 0, and the
    // item is measured, in that order. Every drawn-kind change in this file goes through here.
    rendered.Render(0);
    rendered.m_nUploadState = 0;
    rendered.RecalcLayout();
}

// What a command works on; false when there is no container or nothing selected.
struct Target {
    CKJDoc* doc = nullptr;
    CItem* first = nullptr;
};
bool Selected(CEditorContext& view, Target& t)
{
    t.doc = view.GetProject();
    // The selected item is only asked for when a container is current, so without one first stays
    // null and the command stops.
    t.first = view.CurrentContainer() ? view.GetSelectedItem() : nullptr;
    return t.doc && t.first;
}

// Box Shadow, Text Shadow and the Style menu make the first page current when nothing is.
bool EnsureProjectContainer(CEditorContext& view) { return view.GetProject() && view.EnsureCurrentContainer(); }

// One change applied to every selected item, each measured again, then the selection
// repainted where it is now.
template <class Change> void ForSelection(CEditorContext& view, const char* undo, Change change)
{
    // Passes the undo text and the per-item change on, with a finishing step that invalidates the
    // selection and asks for a repaint.
    ChangeSelectionLook(view, undo, change, [](CEditorContext& v) {
        v.InvalidateSelection();
        v.RequestRepaint();
    });
}

void OnItemMargins(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    // The snapshot is opened before the dialog. The Cancel path ends it with scope.Cancel and then
    // resets the view's pointers.
    CEditScope scope(*t.doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Margins");
    DMargins dlg(view.DialogParent());
    // The dialog edits this local copy through m_pMargin, never the item, so the first item's
    // margin is only the starting value.
    CBoxSpacing margin = t.first->m_margin;
    dlg.m_pMargin = &margin;
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        view.ResetViewPointers();
        return;
    }
    // Every selected item, not only the first, gets the same margin and is measured again. The
    // container then lays its children out once, and the redraw happens at once rather than on
    // request.
    ChangeEachSelected(scope, view, [&margin](CItem& item) {
        item.m_margin = margin;
        item.RecalcLayout();
    });
    if (CGroupItem* group = view.CurrentContainer())
        group->LayoutChildren();
    view.RedrawNow();
}

void OnItemRename(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    CItem* item = t.first;
    DRename dlg(view.DialogParent());
    dlg.m_pDoc = t.doc;
    dlg.m_pItem = item;
    dlg.m_pPage = view.CurrentPage();
    // the name goes back made safe, not as typed
    const auto fields =
        FieldSet(Field(&DRename::m_bHidden, &CItem::m_bHidden), Field(&DRename::m_nCursor, &CItem::m_nCursor),
                 Field(&DRename::m_nDisplay, &CItem::m_bDisplayNone), Field(&DRename::m_strAnchor, &CItem::m_strAnchor),
                 Field(&DRename::m_bDeclareVariable, &CItem::m_bInclude));
    // The listed fields go from the item into the dialog and come back through Out only on OK. The
    // name travels separately because it returns through SetSafeItemName.
    fields.In(dlg, *item);
    dlg.m_strName = item->m_strName;
    // the dialog writes the item's title itself: the snapshot comes first
    CEditScope scope(*t.doc, view.CurrentPage(), view.CurrentContainer(), item, "Rename");
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        view.ResetViewPointers();
        return;
    }
    fields.Out(dlg, *item);
    SetSafeItemName(*item, dlg.m_strName);
    // Only the first selected item is renamed, and Touch records it in this scope.
    scope.Touch(item);
    view.InvalidateSelection();
    view.RequestRepaint();
}

void OnItemClass(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    const int kind = ClassKindOf(*t.first);
    // An item whose type has no class kind ends the command before any dialog is shown.
    if (kind < 0)
        return;
    DSelectClass dlg(view.DialogParent());
    dlg.m_nKind = kind;
    dlg.m_strName = t.first->m_strClass;
    dlg.m_pDoc = t.doc;
    const int result = int(dlg.DoModal());
    // The dialog closes with IDOK for an existing class or kNewClassResult to make one. Any other
    // result ends the command with nothing changed.
    if (result != IDOK && result != DSelectClass::kNewClassResult)
        return;
    CString name;
    CStyleClass* chosen = nullptr;
    if (result == DSelectClass::kNewClassResult) {
        // the class is the site's: its own change, confirmed before the items take it
        chosen = CreateClassWithDialog(*t.doc, kind, view.DialogParent());
        // A cancelled class dialog returns null and ends the command before the items' scope is
        // opened.
        if (!chosen)
            return;
        name = chosen->m_strName;
    }
    // The scope opens only after every dialog has answered, so no path here needs scope.Cancel.
    CEditScope scope(*t.doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Class");
    if (result == DSelectClass::kNewClassResult) {
        // A new class changed the site's stylesheet, so this scope marks the stylesheet as well.
        scope.TouchStylesheet();
    } else {
        name = dlg.m_strName;
        // When no class has that name, chosen stays null while the items still take the name.
        for (const auto& styleClass : t.doc->m_styleClasses)
            if (styleClass->m_strName == name)
                chosen = styleClass.get(); // the last of that name wins
    }
    bool flows = false;
    // flows becomes true if any selected item is not positioned. Only then is the container laid
    // out again.
    ChangeEachSelected(scope, view, [&](CItem& item) {
        item.m_strClass = name;
        item.m_pStyleClass = chosen;
        item.RecalcLayout();
        flows = flows || !item.m_bPositioned;
    });
    if (flows)
        if (CGroupItem* group = view.CurrentContainer())
            group->LayoutChildren();
    view.RedrawNow();
}

void OnItemBullet(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    CItem* item = t.first;
    // The snapshot comes before the dialog because DBullet is given the item itself and changes it
    // while open.
    CEditScope scope(*t.doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Bullet");
    // The item's area and handles are invalidated before and after the dialog, so the extent of
    // both the old and the new bullet is repainted.
    view.InvalidateItem(item);
    view.InvalidateHandles(item);
    DBullet dlg(view.DialogParent());
    dlg.m_pItem = item;
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        view.ResetViewPointers();
        return;
    }
    item->RecalcLayout();
    bool flows = !item->m_bPositioned;
    // The first item already holds the dialog's values. The others copy its icon, icon colour and
    // shading, and the first is skipped by address.
    ChangeEachSelected(scope, view, [&](CItem& other) {
        if (&other != item) {
            other.m_nIcon = item->m_nIcon;
            other.m_crIcon = item->m_crIcon;
            other.m_nIconShading = item->m_nIconShading;
            other.RecalcLayout();
            flows = flows || !other.m_bPositioned;
        }
    });
    view.InvalidateItem(item);
    view.InvalidateHandles(item);
    // A flowing item can move its neighbours, so the container is laid out and redrawn at once.
    // When every changed item is positioned, a repaint is only requested.
    if (flows) {
        if (CGroupItem* group = view.CurrentContainer())
            group->LayoutChildren();
        view.RedrawNow();
    } else {
        view.RequestRepaint();
    }
}

void OnItemFillColor(CEditorContext& view)
{
    Target t;
    // The first item must have a fill, even though frame-picture kinds read m_crSecond instead.
    if (!Selected(view, t) || !t.first->m_pFill)
        return;
    const bool drawn = KindHas(t.first->m_nType, kKindFramePicture);
    // The first item's colour is the picker's starting value.
    COLORREF colour = drawn ? static_cast<CImageItemBase*>(t.first)->m_crSecond : t.first->m_pFill->m_crColor;
    // The picker changes colour in place. A false result ends the command before any change is
    // recorded.
    if (!ChooseColorDlg(colour, UiTranslate("Fill Color"), TRUE))
        return;
    ForSelection(view, "Fill Color", [colour](CItem& item) {
        if (KindHas(item.m_nType, kKindFramePicture)) {
            static_cast<CImageItemBase&>(item).m_crSecond = colour;
            RenderImageDrawn(item);
        } else if (item.m_pFill) {
            item.m_pFill->m_crColor = colour;
            item.m_pFill->Render(true);
        }
    });
}

void OnItemLineColor(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    // Drawn kinds start from their frame colour, others from the all-sides border entry.
    COLORREF colour = KindHas(t.first->m_nType, kKindFramePicture) ? static_cast<CImageItemBase*>(t.first)->m_crFrame
                                                                   : t.first->m_borders[0].m_color;
    if (!ChooseColorDlg(colour, UiTranslate("Line Color"), FALSE))
        return;
    ForSelection(view, "Line Color", [colour](CItem& item) {
        if (KindHas(item.m_nType, kKindFramePicture)) {
            static_cast<CImageItemBase&>(item).m_crFrame = colour;
            RenderImageDrawn(item);
        } else {
            // Every border side takes the colour, not only the all-sides entry.
            for (CBorderSide& side : item.m_borders)
                side.m_color = colour;
        }
    });
}

void OnItemLineWidth(CEditorContext& view, int width)
{
    Target t;
    if (!Selected(view, t))
        return;
    // The width comes from the command id. Drawn kinds are rendered again after ApplyLineWidth has
    // set their frame width.
    ForSelection(view, "Line Width", [width](CItem& item) {
        ApplyLineWidth(item, width);
        if (KindHas(item.m_nType, kKindFramePicture))
            RenderImageDrawn(item);
    });
}

void OnItemRadius(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    DBorderRadius dlg(view.DialogParent());
    dlg.m_nRadius = t.first->m_nBorderRadius;
    // Cancel returns before ForSelection, so no change is recorded.
    if (dlg.DoModal() != IDOK)
        return;
    const int radius = dlg.m_nRadius;
    ForSelection(view, "Radius", [radius](CItem& item) {
        item.m_nBorderRadius = radius;
        // Plain images are cast to CImageItemBase as well and get the corner radius besides the
        // general border radius.
        if (KindHas(item.m_nType, kKindFramePicture) || item.m_nType == ITEM_IMAGE) {
            static_cast<CImageItemBase&>(item).m_nCornerRadius = radius;
            RenderImageDrawn(item);
        }
    });
}

void OnItemOpacity(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    DOpacity dlg(view.DialogParent());
    dlg.m_nOpacity = t.first->m_nOpacity;
    if (dlg.DoModal() != IDOK)
        return;
    // Out-of-range values are pulled in: 140 becomes 100 and -5 becomes 0.
    const int opacity = std::clamp(dlg.m_nOpacity, 0, 100);
    ForSelection(view, "Opacity", [opacity](CItem& item) { item.m_nOpacity = opacity; });
}

void OnItemColumns(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    const std::vector<CItem*> selected = view.GetSelectedItems();
    // The dialog starts from the first paragraph in the selection, which need not be the first
    // selected item. Without a paragraph the command ends.
    auto paragraph =
        std::find_if(selected.begin(), selected.end(), [](CItem* i) { return i->m_nType == ITEM_PARAGRAPH; });
    if (paragraph == selected.end())
        return;
    auto* first = static_cast<CParagraphItem*>(*paragraph);
    DColumns dlg(view.DialogParent());
    dlg.m_nColumns = first->m_nExtraColumns;
    dlg.m_nGap = first->m_nColumnGap;
    if (dlg.DoModal() != IDOK)
        return;
    // Columns are clamped to 0..99, so 120 becomes 99. The gap is taken as entered.
    const int columns = std::clamp(dlg.m_nColumns, 0, 99), gap = dlg.m_nGap;
    ForSelection(view, "Columns", [columns, gap](CItem& item) {
        // Non-paragraph items in a mixed selection are skipped.
        if (item.m_nType != ITEM_PARAGRAPH)
            return;
        auto& p = static_cast<CParagraphItem&>(item);
        p.m_nExtraColumns = columns;
        p.m_nColumnGap = gap;
    });
}

void OnItemBoxShadow(CEditorContext& view)
{
    Target t;
    // EnsureProjectContainer can make the first page current, so that Selected then finds a
    // container.
    if (!EnsureProjectContainer(view) || !Selected(view, t))
        return;
    CItem* item = t.first;
    DBoxShadow dlg(view.DialogParent());
    const auto fields = FieldSet(Field(&DBoxShadow::m_nDeltaX, &CItem::m_nBoxShadowX),
                                 Field(&DBoxShadow::m_nDeltaY, &CItem::m_nBoxShadowY),
                                 Field(&DBoxShadow::m_nBlur, &CItem::m_nBoxShadowBlur),
                                 Field(&DBoxShadow::m_nIntensity, &CItem::m_nBoxShadowSpread),
                                 Field(&DBoxShadow::m_crColor, &CItem::m_crBoxShadow));
    fields.In(dlg, *item);
    dlg.m_nPreset = item->m_bBoxShadow ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    // The scope opens only after OK, so a cancelled dialog leaves no undo step. Only the first
    // selected item changes.
    CEditScope scope(*t.doc, view.CurrentPage(), view.CurrentContainer(), item, "Box Shadow");
    // "Delete" ends with every value 0: no shadow
    const bool any = dlg.m_nDeltaX || dlg.m_nDeltaY || dlg.m_nBlur || dlg.m_nIntensity;
    // Preset 1 with every value 0 stores no shadow, and so does preset 0 with any values. The
    // values are written back either way.
    item->m_bBoxShadow = dlg.m_nPreset != 0 && any ? 1 : 0;
    fields.Out(dlg, *item);
    scope.Touch(item);
}

void OnItemTextShadow(CEditorContext& view)
{
    Target t;
    if (!EnsureProjectContainer(view) || !Selected(view, t))
        return;
    CItem* item = t.first;
    DTextShadow dlg(view.DialogParent());
    // the blur goes back kept within 0..1000
    const auto fields = FieldSet(Field(&DTextShadow::m_nDeltaX, &CItem::m_nTextShadowX),
                                 Field(&DTextShadow::m_nDeltaY, &CItem::m_nTextShadowY),
                                 Field(&DTextShadow::m_crColor, &CItem::m_crTextShadow));
    fields.In(dlg, *item);
    // The blur is set apart from the field set because it is clamped on the way back.
    dlg.m_nPreset = item->m_bTextShadow ? SHADOW_CUSTOM : SHADOW_NONE;
    dlg.m_nBlur = item->m_nTextShadowBlur;
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*t.doc, view.CurrentPage(), view.CurrentContainer(), item, "Text Shadow");
    const bool any = dlg.m_nDeltaX || dlg.m_nDeltaY || dlg.m_nBlur;
    item->m_bTextShadow = dlg.m_nPreset != SHADOW_NONE && any ? 1 : 0;
    fields.Out(dlg, *item);
    // A blur of 1500 is stored as 1000, and -3 as 0.
    item->m_nTextShadowBlur = std::clamp(dlg.m_nBlur, 0, 1000);
    scope.Touch(item);
}

void OnFormTabIndex(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    DTabIndex dlg(view.DialogParent());
    dlg.m_nTabIndex = t.first->m_nTabIndex;
    if (dlg.DoModal() != IDOK)
        return;
    // Only the first selected item changes. The update handler enables the command only for a
    // single selection.
    CEditScope scope(*t.doc, view.CurrentPage(), view.CurrentContainer(), t.first, "Tab Index");
    t.first->m_nTabIndex = dlg.m_nTabIndex;
    scope.Touch(t.first);
}

void OnItemViewSource(CEditorContext& view)
{
    Target t;
    if (!Selected(view, t))
        return;
    // The project's links are resolved in upload mode, then the first item is written in that mode
    // at the site's page width. Only the body text is shown, and no edit scope is opened.
    CPublishContext context;
    context.m_nMode = kPublishUpload;
    t.doc->ResolveLinks(context);
    CPageOutput out(kPublishUpload, t.doc->SiteLook().m_nPageWidth);
    t.first->WriteHtml(out);
    DCodeView dlg(view.DialogParent());
    dlg.m_strText = out.m_strBody;
    dlg.m_strCaption = t.first->m_strName;
    dlg.DoModal();
}

void OnActionOnLoad(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CPage* page = view.CurrentPage();
    const auto& edit = GetCommandDialogs().action;
    // A page, a current container and a registered action dialog are all required. Otherwise
    // nothing happens.
    if (!doc || !page || !view.CurrentContainer() || !edit)
        return;
    // the dialog edits the action in place: the snapshot comes first, Cancel restores it
    CEditScope scope(*doc, page, page, nullptr, "On Load");
    const CString title = page->m_title.GetUtf8() + UiTranslate(" : On Load");
    if (edit(page->m_pageAction, page, title, view.DialogParent()) != IDOK) {
        scope.Cancel();
        view.ResetViewPointers();
        return;
    }
    scope.Touch(page);
}

void OnStyleSiteText(CEditorContext& view, ElementStyle entry, const char* caption)
{
    CKJDoc* doc = view.GetProject();
    // doc is read before the check, but EnsureProjectContainer fails without a project, so doc is
    // non-null past this point.
    if (!EnsureProjectContainer(view))
        return;
    // a site style: no container snapshot restores it, so EditTextStyle marks the whole
    // site and the stylesheet
    EditTextStyle(view, &doc->m_styles.m_styles[entry], caption);
    // After the style edit, the current container is laid out again and redrawn at once.
    if (CGroupItem* group = view.CurrentContainer())
        group->LayoutChildren();
    view.RedrawNow();
}

} // namespace

void RegisterItemCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    // Registers the command together with the shared item update handler. v points at view, so
    // every handler relies on view outliving it.
    auto item = [v](UINT id, void (*run)(CEditorContext&)) {
        v->OnCommand(id, [v, run] { run(*v); });
        v->OnUpdateCommand(id, [v](CCmdUI* ui) { OnUpdateItemCommand(*v, ui); });
    };
    view.OnCommand(ID_ITEM_PROPERTIES, [v] { RunItemProperties(*v); });
    view.OnUpdateCommand(ID_ITEM_PROPERTIES, [v](CCmdUI* ui) {
        CItem* selected = v->CurrentContainer() ? v->GetSelectedItem() : nullptr;
        const ItemKind* kind = selected ? FindItemKind(selected->m_nType) : nullptr;
        // Properties is enabled only when the selected item's kind has a properties step.
        ui->Enable(kind && kind->properties);
    });
    item(ID_ITEM_RENAME, OnItemRename);
    item(ID_ITEM_CLASS, OnItemClass);
    item(ID_ITEM_FILL_COLOR, OnItemFillColor);
    item(ID_ITEM_LINE_COLOR, OnItemLineColor);
    item(ID_ITEM_RADIUS, OnItemRadius);
    item(ID_ITEM_OPACITY, OnItemOpacity);
    item(ID_ITEM_BOX_SHADOW, OnItemBoxShadow);
    item(ID_ITEM_TEXT_SHADOW, OnItemTextShadow);
    item(ID_ITEM_VIEW_SOURCE, OnItemViewSource);
    // The line-width ids are taken as consecutive: the first gives width 0, the next width 1, and
    // so on up to the last. Each handler captures its own width.
    for (UINT id = ID_ITEM_LINE_WIDTH_NONE; id <= ID_ITEM_LINE_WIDTH_LAST; ++id) {
        const int width = int(id - ID_ITEM_LINE_WIDTH_NONE);
        view.OnCommand(id, [v, width] { OnItemLineWidth(*v, width); });
        view.OnUpdateCommand(id, [v](CCmdUI* ui) { OnUpdateItemCommand(*v, ui); });
    }

    view.OnCommand(ID_ITEM_MARGINS, [v] { OnItemMargins(*v); });
    view.OnUpdateCommand(ID_ITEM_MARGINS, [v](CCmdUI* ui) {
        const auto selected = v->CurrentContainer() ? v->GetSelectedItems() : std::vector<CItem*>{};
        // Margins is enabled when at least one selected item is not positioned, matching the items
        // OnItemMargins lays out.
        ui->Enable(std::any_of(selected.begin(), selected.end(), [](CItem* i) { return !i->m_bPositioned; }));
    });
    view.OnCommand(ID_ITEM_COLUMNS, [v] { OnItemColumns(*v); });
    view.OnUpdateCommand(ID_ITEM_COLUMNS, [v](CCmdUI* ui) {
        const auto selected = v->CurrentContainer() ? v->GetSelectedItems() : std::vector<CItem*>{};
        ui->Enable(
            std::any_of(selected.begin(), selected.end(), [](CItem* i) { return i->m_nType == ITEM_PARAGRAPH; }));
    });
    view.OnCommand(ID_ITEM_BULLET, [v] { OnItemBullet(*v); });
    view.OnUpdateCommand(ID_ITEM_BULLET, [v](CCmdUI* ui) {
        CItem* selected = v->CurrentContainer() ? v->GetSelectedItem() : nullptr;
        const int type = selected ? selected->m_nType : 0;
        ui->Enable(KindHas(type, kKindBullet));
    });
    view.OnCommand(ID_FORM_TAB_INDEX, [v] { OnFormTabIndex(*v); });
    view.OnUpdateCommand(ID_FORM_TAB_INDEX, [v](CCmdUI* ui) {
        CItem* selected = v->CurrentContainer() ? v->GetSelectedItem() : nullptr;
        // Tab Index needs exactly one selected item whose type has the tab-index trait.
        ui->Enable(selected && v->CountSelected() == 1 && ItemTypeHas(selected->m_nType, kTraitTabIndex));
    });
    // the toolbar's text alignment: for what flows or holds text
    for (UINT id : {ID_ALIGN_LEFT, ID_ALIGN_CENTER, ID_ALIGN_RIGHT})
        view.OnUpdateCommand(id, [v](CCmdUI* ui) {
            const auto selected = v->CurrentContainer() ? v->GetSelectedItems() : std::vector<CItem*>{};
            ui->Enable(std::any_of(selected.begin(), selected.end(),
                                   [](CItem* i) { return !i->m_bPositioned || KindHas(i->m_nType, kKindTextAlign); }));
        });
    view.OnCommand(ID_ACTION_ON_LOAD, [v] { OnActionOnLoad(*v); });
    view.OnUpdateCommand(ID_ACTION_ON_LOAD, [v](CCmdUI* ui) {
        // On Load is offered only when the current container is the page itself, not a group
        // inside it.
        ui->Enable(v->CurrentPage() && v->CurrentContainer() == v->CurrentPage() && GetCommandDialogs().action);
    });
    view.OnCommand(ID_EDIT_ACTIONS, [v] {
        DActions dlg(v->DialogParent());
        dlg.DoModal(); // shown for reference; nothing is taken from it
    });
    view.OnCommand(ID_STYLE_BUTTON, [v] { OnStyleSiteText(*v, STYLE_INPUT_SUBMIT, "Button Style"); });
    view.OnCommand(ID_STYLE_COMBO, [v] { OnStyleSiteText(*v, STYLE_SELECT, "Combo Style"); });
    view.OnCommand(ID_HEADING_STYLE, [v] {
        CItem* selected = v->CurrentContainer() ? v->GetSelectedItem() : nullptr;
        // The style number is the clamped level plus one, so level 0 opens style 1 and level 8
        // opens style 6.
        if (selected && selected->m_nType == ITEM_HEADING)
            OnStyleHeading(*v, 1 + std::clamp(static_cast<CHeadingItem*>(selected)->m_nLevel, 0, 5));
    });
    view.OnUpdateCommand(ID_HEADING_STYLE, [v](CCmdUI* ui) {
        CItem* selected = v->CurrentContainer() ? v->GetSelectedItem() : nullptr;
        ui->Enable(selected && selected->m_nType == ITEM_HEADING);
    });
}
