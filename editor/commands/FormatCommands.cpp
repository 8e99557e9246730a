// Style and Item menu commands that change how the selected items look without their full
// property dialog: text colour, font, size steps, bold, italic, underline, alignment,
// padding, background and borders; and the site's text styles.
//
// Every dialog here works on copies (or is plugged in and may edit in place, then the
// scope is taken first): a change opens one edit scope whose container snapshot comes
// before the first change, so Cancel leaves the project as it was and OK is one undo step.
#include "editor/commands/FormatCommands.h"
#include "dialogs/ActionDialogs.h"
#include "dialogs/Background.h"
#include "dialogs/LinkItemDialogs.h"

#include "controls/ColorControl.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/FormDialogs.h"
#include "dialogs/FontDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"
#include "editor/SelectionEdit.h"
#include "editor/commands/Commands.h"
#include "editor/commands/ItemKinds.h"
#include "framework/ui/Translation.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/TextStyle.h"
#include "model/items/ImageItemBase.h"

#include <algorithm>

CommandDialogs& GetCommandDialogs()
{
    // The designer's own dialogs; tests put stand-ins in their place.
    static CommandDialogs dialogs = [] {
        CommandDialogs d;
        // forms: Send Form Data To edits the form's link record
        d.sendForm = [](CItemLink& link, CKJDoc& doc, QWidget* parent) {
            DSendForm dlg(parent);
            dlg.m_pDoc = &doc;
            dlg.m_pLink = &link;
            return int(dlg.DoModal());
        };
        d.background = [](CFillStyle& fill, CKJDoc& doc, const CString& caption, QWidget* parent) {
            DBackground dlg(parent);
            dlg.m_pFill = &fill;
            dlg.m_pDoc = &doc;
            dlg.m_strCaption = UiTranslate("Background") + caption; // caption is " : " and the target
            return int(dlg.DoModal());
        };
        d.action = [](CItemAction& action, CPage* page, const CString& title, QWidget* parent) {
            DAction dlg(parent);
            dlg.m_pAction = &action;
            dlg.m_pContainer = page;
            // the view's project: a new target id is checked against every page
            if (auto* view = dynamic_cast<CEditorContext*>(parent))
                dlg.m_pDoc = view->GetProject();
            dlg.m_strCaption = title;
            return int(dlg.DoModal());
        };
        d.defaultLinkStyle = [](CLinkStyle& style, QWidget* parent) {
            DDefaultLinkStyle dlg(parent);
            dlg.m_pStyle = &style;
            return int(dlg.DoModal());
        };
        return d;
    }();
    return dialogs;
}

namespace {

// After a change of the selection: when one of the selected items flows, the container is
// laid out again (children moved) or only recalculated, and the whole view drawn at once;
// otherwise the invalidated rectangles are painted.
enum class Relayout { None, Recalc, Children };
void FlowRepaint(CEditorContext& view, Relayout relayout)
{
    if (!view.InvalidateSelection())
        return;
    if (relayout == Relayout::Children) {
        if (CGroupItem* group = view.CurrentContainer())
            group->LayoutChildren();
    } else if (relayout == Relayout::Recalc && view.CurrentContainer()) {
        view.CurrentContainer()->RecalcLayout();
    }
    view.RedrawNow();
}

// A rendered kind draws its text into its picture: a new look after a change.
void RenderTextPicture(CItem* item)
{
    if (auto* rendered = dynamic_cast<CImageItemBase*>(item))
        rendered->Render(0);
}

// Text alignment codes and the Text Align dialog's choices (Undefined, Left, Right,
// Center, Justified).
constexpr int kTextAlignOfChoice[5] = {0, 4, 1, 2, 3};
int TextAlignChoice(int code)
{
    for (int i = 0; i < 5; ++i)
        if (kTextAlignOfChoice[i] == code)
            return i;
    return 0;
}

// Box alignment codes and the Box Align dialog's choices (Undefined, To Left Edge, To
// Right Edge, Centered); "Undefined" is a code of its own that writes no automatic margin.
constexpr int kBlockUndefined = 3;
constexpr int kBoxAlignOfChoice[4] = {kBlockUndefined, kBlockLeft, kBlockRight, kBlockCentre};
int BoxAlignChoice(int code)
{
    for (int i = 0; i < 4; ++i)
        if (kBoxAlignOfChoice[i] == code)
            return i;
    return 1;
}

} // namespace

// The commands of this file, defined below.
static void OnUpdateTextStyleCommand(CEditorContext& view, CCmdUI* ui);
static void OnUpdateTextAlignDialog(CEditorContext& view, CCmdUI* ui);
static void OnUpdateBoxAlign(CEditorContext& view, CCmdUI* ui);
static void OnStyleDefaultFont(CEditorContext& view);
static void OnStylePreformatted(CEditorContext& view);
static void OnNormalText(CEditorContext& view);
static void OnStyleDefaultLink(CEditorContext& view);
static void OnItemPadding(CEditorContext& view);
static void OnItemBackground(CEditorContext& view);
static void OnItemBorders(CEditorContext& view);
static void OnItemTextColor(CEditorContext& view);
static void OnItemFont(CEditorContext& view);
static void OnLargerFont(CEditorContext& view);
static void OnSmallerFont(CEditorContext& view);
static void OnBold(CEditorContext& view);
static void OnItalic(CEditorContext& view);
static void OnUnderline(CEditorContext& view);
static void SetTextAlign(CEditorContext& view, int code);
static void OnTextAlign(CEditorContext& view);
static void OnBoxAlign(CEditorContext& view);

void RegisterFormatCommands(CEditorContext& view)
{
    CEditorContext* v = &view;
    view.OnCommand(ID_STYLE_DEFAULT_FONT, [v] { OnStyleDefaultFont(*v); });
    for (int level = 1; level <= 6; ++level)
        view.OnCommand(ID_STYLE_HEADING1 + level - 1, [v, level] { OnStyleHeading(*v, level); });
    view.OnCommand(ID_STYLE_PREFORMATTED, [v] { OnStylePreformatted(*v); });
    view.OnCommand(ID_STYLE_NORMAL, [v] { OnNormalText(*v); });
    view.OnCommand(ID_STYLE_DEFAULT_LINK, [v] { OnStyleDefaultLink(*v); });
    view.OnUpdateCommand(ID_STYLE_DEFAULT_LINK,
                         [](CCmdUI* ui) { ui->Enable(GetCommandDialogs().defaultLinkStyle != nullptr); });

    view.OnCommand(ID_ITEM_PADDING, [v] { OnItemPadding(*v); });
    view.OnCommand(ID_ITEM_BACKGROUND, [v] { OnItemBackground(*v); });
    view.OnCommand(ID_ITEM_BORDERS, [v] { OnItemBorders(*v); });
    for (UINT id : {ID_ITEM_PADDING, ID_ITEM_BORDERS})
        view.OnUpdateCommand(id, [v](CCmdUI* ui) { OnUpdateItemCommand(*v, ui); });
    view.OnUpdateCommand(ID_ITEM_BACKGROUND, [v](CCmdUI* ui) {
        OnUpdateItemCommand(*v, ui);
        if (!GetCommandDialogs().background)
            ui->Enable(FALSE);
    });

    view.OnCommand(ID_ITEM_TEXT_COLOR, [v] { OnItemTextColor(*v); });
    view.OnCommand(ID_ITEM_FONT, [v] { OnItemFont(*v); });
    view.OnCommand(ID_LARGER_FONT, [v] { OnLargerFont(*v); });
    view.OnCommand(ID_SMALLER_FONT, [v] { OnSmallerFont(*v); });
    view.OnCommand(ID_BOLD, [v] { OnBold(*v); });
    view.OnCommand(ID_ITALIC, [v] { OnItalic(*v); });
    view.OnCommand(ID_UNDERLINE, [v] { OnUnderline(*v); });
    for (UINT id :
         {ID_ITEM_TEXT_COLOR, ID_ITEM_FONT, ID_LARGER_FONT, ID_SMALLER_FONT, ID_BOLD, ID_ITALIC, ID_UNDERLINE})
        view.OnUpdateCommand(id, [v](CCmdUI* ui) { OnUpdateTextStyleCommand(*v, ui); });

    view.OnCommand(ID_ALIGN_LEFT, [v] { SetTextAlign(*v, 0); });
    view.OnCommand(ID_ALIGN_RIGHT, [v] { SetTextAlign(*v, 1); });
    view.OnCommand(ID_ALIGN_CENTER, [v] { SetTextAlign(*v, 2); });
    view.OnCommand(ID_TEXT_ALIGN_DIALOG, [v] { OnTextAlign(*v); });
    view.OnUpdateCommand(ID_TEXT_ALIGN_DIALOG, [v](CCmdUI* ui) { OnUpdateTextAlignDialog(*v, ui); });
    view.OnCommand(ID_BOX_ALIGN_DIALOG, [v] { OnBoxAlign(*v); });
    view.OnUpdateCommand(ID_BOX_ALIGN_DIALOG, [v](CCmdUI* ui) { OnUpdateBoxAlign(*v, ui); });
}

// ---------------------------------------------------------------- update handlers

void OnUpdateItemCommand(CEditorContext& view, CCmdUI* ui)
{
    ui->Enable(view.CurrentContainer() && view.CountSelected() > 0);
}

static void OnUpdateTextStyleCommand(CEditorContext& view, CCmdUI* ui)
{
    const std::vector<CItem*> selected = view.CurrentContainer() ? view.GetSelectedItems() : std::vector<CItem*>{};
    ui->Enable(
        std::any_of(selected.begin(), selected.end(), [](CItem* i) { return KindHas(i->m_nType, kKindTextStyle); }));
}

static void OnUpdateTextAlignDialog(CEditorContext& view, CCmdUI* ui)
{
    ui->Enable(view.CurrentContainer() && view.CountSelected() > 0);
}

static void OnUpdateBoxAlign(CEditorContext& view, CCmdUI* ui)
{
    ui->Enable(view.CurrentContainer() && view.CountSelected() > 0);
}

// ---------------------------------------------------------------- Style menu

bool EditTextStyle(CEditorContext& view, CTextStyle* style, const char* caption)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !style)
        return false;
    // The dialog writes the style at OK: one change of the whole site (the stylesheet and
    // every page are sent again) and one undo step named after the style, whose record holds
    // the site's styles with its pages, so that Undo takes back just this.
    CEditScope scope(*doc, CEditScope::WholeSite{}, view.CurrentPage(), caption);
    DFontStyle dlg(style, view.DialogParent());
    dlg.m_strCaption = caption;
    if (dlg.DoModal() != IDOK) {
        scope.Cancel();
        return false;
    }
    scope.TouchSite();
    scope.TouchStylesheet();
    if (view.CurrentPage())
        view.CurrentPage()->LayoutChildren();
    if (view.InvalidateSelection())
        view.RedrawNow();
    // every page, band and master, as opening the saved project lays them out
    doc->ApplyPageWidth();
    return true;
}

static void OnStyleDefaultFont(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc)
        return;
    if (!EditTextStyle(view, &doc->m_styles.m_base, "Default Font"))
        if (CGroupItem* group = view.CurrentContainer())
            group->LayoutChildren(); // a cancelled dialog changed nothing stored
    view.RedrawNow();
}

void OnStyleHeading(CEditorContext& view, int level)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || level < 1 || level > 6)
        return;
    if (!view.CurrentContainer() && !doc->m_pages.empty())
        view.SetCurrentPage(doc->m_pages.front().get());
    if (!view.CurrentContainer())
        return;
    const CString caption = CString::Formatted("Heading %d <h%d>", level, level);
    EditTextStyle(view, &doc->m_styles.m_styles[level - 1], caption);
    // whatever the answer, the container is laid out and drawn again
    if (CGroupItem* group = view.CurrentContainer())
        group->LayoutChildren();
    view.RedrawNow();
}

static void OnStylePreformatted(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (doc && view.CurrentContainer())
        EditTextStyle(view, &doc->m_styles.m_styles[STYLE_PRE], "Preformatted <pre>");
}

static void OnNormalText(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (doc && view.CurrentContainer())
        EditTextStyle(view, &doc->m_styles.m_base, "Normal Text");
}

static void OnStyleDefaultLink(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    const auto& edit = GetCommandDialogs().defaultLinkStyle;
    if (!doc || !edit)
        return;
    if (!view.CurrentContainer() && !doc->m_pages.empty())
        view.SetCurrentPage(doc->m_pages.front().get());
    if (!view.CurrentContainer())
        return;
    // The dialog edits the link style in place: a copy puts it back on Cancel. One undo
    // step of the whole site, its record holding the site's styles.
    const CLinkStyle before = doc->m_styles.m_link;
    CEditScope scope(*doc, CEditScope::WholeSite{}, view.CurrentPage(), "Default Link");
    if (edit(doc->m_styles.m_link, view.DialogParent()) != IDOK) {
        doc->m_styles.m_link = before;
        scope.Cancel();
        return;
    }
    scope.TouchSite();
    scope.TouchStylesheet();
    doc->ApplyPageWidth();
    view.RedrawNow();
}

// ---------------------------------------------------------------- Item menu

static void OnItemPadding(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    DPadding dlg(view.DialogParent());
    if (first->m_pPadding)
        dlg.m_padding = *first->m_pPadding;
    dlg.m_nPadding = first->m_nPadding;
    dlg.m_strName = first->m_strName;
    if (dlg.DoModal() != IDOK)
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Padding");
    view.InvalidateSelection();
    bool relayout = false;
    ChangeEachSelected(scope, view, [&](CItem& item) {
        item.m_nPadding = dlg.m_nPadding;
        // an item without a padding record keeps it absent
        if (item.m_pPadding) {
            *item.m_pPadding = dlg.m_padding;
            relayout = relayout || !item.m_bPositioned;
        }
        item.RecalcLayout();
    });
    if (relayout) {
        // a flowing item of another size moves the ones after it
        if (CGroupItem* group = view.CurrentContainer())
            group->LayoutChildren();
        view.RedrawNow();
    } else {
        view.InvalidateSelection();
    }
}

static void OnItemBackground(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    const auto& edit = GetCommandDialogs().background;
    if (!doc || !view.CurrentContainer() || !edit)
        return;
    // nothing selected: the page's or the entered group's own background
    CItem* target = view.GetSelectedItem();
    if (!target)
        target = view.CurrentContainer();
    if (!target->m_pFill) {
        view.InvalidateSelection();
        return;
    }
    const std::size_t textures = doc->m_textures.size();
    const CString caption = " : " + target->Describe();
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Background");
    if (edit(*target->m_pFill, *doc, caption, view.DialogParent()) != IDOK) {
        // textures made or imported in the dialog belong to no snapshot; they go before
        // the scope gives back the serials drawn
        if (doc->m_textures.size() > textures)
            doc->m_textures.resize(textures);
        scope.Cancel();
        view.ResetViewPointers();
        return;
    }
    target->m_pFill->Render(true);
    scope.Touch(target);
    ChangeEachSelected(scope, view, [target](CItem& item) {
        if (&item == target || !item.m_pFill)
            return false;
        item.m_pFill->CopySettings(*target->m_pFill);
        item.m_pFill->Render(true);
        return true;
    });
    if (doc->m_textures.size() != textures) {
        scope.SetHint(HINT_TEXTURES);
        view.RefreshTextureEntries();
    }
    if (target == view.CurrentContainer())
        view.RedrawNow();
    else
        view.InvalidateSelection();
}

static void OnItemBorders(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    CBorderSide sides[BORDER_COUNT];
    std::copy(std::begin(first->m_borders), std::end(first->m_borders), sides);
    if (!::EditBorders(sides))
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Borders");
    ChangeEachSelected(scope, view, [&](CItem& item) {
        view.InvalidateItem(&item, 50);
        std::copy(std::begin(sides), std::end(sides), item.m_borders);
        item.RecalcLayout();
    });
    FlowRepaint(view, Relayout::Children);
}

static void OnItemTextColor(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    COLORREF colour = first->m_crText;
    if (!ChooseColorDlg(colour, UiTranslate("Text Color"), TRUE))
        return;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Text Color");
    ChangeEachSelected(scope, view, [&](CItem& item) {
        item.m_crText = colour;
        if (KindHas(item.m_nType, kKindColorPicture))
            RenderTextPicture(&item);
        item.RecalcLayout();
    });
    view.InvalidateSelection();
}

static void OnItemFont(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    if (KindHas(first->m_nType, kKindFontPicture)) {
        // Drawn into a picture, yet chosen in the dialog of every other text: the faces of
        // the site's lists, not every font this machine happens to have.
        auto* edited = static_cast<CImageItemBase*>(first);
        LOGFONT lf = edited->m_lf;
        DFont dlg(view.DialogParent());
        dlg.m_bPictureText = true;
        dlg.m_strFace = lf.lfFaceName;
        const int shownSize = lf.lfHeight < 0 ? MulDiv(-lf.lfHeight, 72, 96) : 0;
        const int shownBold = lf.lfWeight >= FW_BOLD ? 1 : 0;
        const int shownItalic = lf.lfItalic ? 1 : 0;
        const int shownLine = lf.lfStrikeOut ? 2 : lf.lfUnderline ? 1 : 0;
        dlg.m_nSize = shownSize;
        dlg.m_nBold = shownBold;
        dlg.m_nItalic = shownItalic;
        dlg.m_nUnderline = shownLine;
        dlg.m_crColor = edited->m_crText;
        dlg.m_strCaption = first->Describe();
        if (dlg.DoModal() != IDOK)
            return;
        // what was left as shown keeps its exact value (a height in pixels, a weight)
        if (!dlg.m_strFace.IsEmpty())
            SetLogFontFace(lf, dlg.m_strFace.GetString());
        if (dlg.m_nSize > 0 && dlg.m_nSize != shownSize)
            lf.lfHeight = -MulDiv(dlg.m_nSize, 96, 72);
        if ((dlg.m_nBold == 0 || dlg.m_nBold == 1) && dlg.m_nBold != shownBold)
            lf.lfWeight = dlg.m_nBold ? FW_BOLD : FW_NORMAL;
        if ((dlg.m_nItalic == 0 || dlg.m_nItalic == 1) && dlg.m_nItalic != shownItalic)
            lf.lfItalic = BYTE(dlg.m_nItalic);
        if (dlg.m_nUnderline >= 0 && dlg.m_nUnderline != shownLine) {
            lf.lfUnderline = BYTE(dlg.m_nUnderline == 1);
            lf.lfStrikeOut = BYTE(dlg.m_nUnderline == 2);
        }
        const COLORREF colour = dlg.m_crColor;
        CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Font");
        view.InvalidateSelection();
        edited->m_lf = lf;
        ChangeEachSelected(scope, view, [&](CItem& item) {
            if (!KindHas(item.m_nType, kKindFontPicture))
                return false;
            auto& rendered = static_cast<CImageItemBase&>(item);
            rendered.m_crText = colour; // the fill colour goes with the font
            rendered.m_lf = lf;
            rendered.Render(0);
            rendered.RecalcLayout();
            return true;
        });
        view.InvalidateSelection();
        return;
    }
    DFont dlg(view.DialogParent());
    dlg.m_crColor = first->m_crText;
    dlg.m_nSize = first->m_nFontSize;
    dlg.m_strFace = first->m_strFontFace;
    dlg.m_strWebFont = first->m_strWebFont;
    dlg.m_nBold = first->m_nBold;
    dlg.m_nItalic = first->m_nItalic;
    // the list offers none, underlined and strike-through; an explicit "none" (3) shows as none
    const int decoration = first->m_nDecoration;
    dlg.m_nUnderline = decoration == 3 ? 0 : decoration;
    dlg.m_strCaption = first->Describe();
    if (dlg.DoModal() != IDOK)
        return;
    int chosenDecoration = dlg.m_nUnderline < 0 ? decoration : dlg.m_nUnderline;
    if (decoration == 3 && chosenDecoration == 0)
        chosenDecoration = 3;
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Font");
    view.InvalidateSelection();
    ChangeEachSelected(scope, view, [&](CItem& item) {
        item.m_crText = dlg.m_crColor;
        item.m_nFontSize = dlg.m_nSize;
        item.m_strFontFace = dlg.m_strFace;
        item.m_strWebFont = dlg.m_strWebFont;
        if (dlg.m_nBold >= 0)
            item.m_nBold = dlg.m_nBold;
        if (dlg.m_nItalic >= 0)
            item.m_nItalic = dlg.m_nItalic;
        item.m_nDecoration = chosenDecoration;
        if (KindHas(item.m_nType, kKindColorPicture))
            RenderTextPicture(&item);
        item.RecalcLayout();
    });
    view.InvalidateSelection();
}

namespace {
// Larger/Smaller Font, Bold, Italic, Underline: one change on every selected item, each
// measured again, and the flow of the container after them.
template <class Change> void ChangeTextLook(CEditorContext& view, const char* undo, Change change)
{
    ChangeSelectionLook(view, undo, change, [](CEditorContext& v) { FlowRepaint(v, Relayout::Recalc); });
}
} // namespace

static void OnLargerFont(CEditorContext& view)
{
    ChangeTextLook(view, "Font Larger", [](CItem& i) { i.TextSizeUp(); });
}
static void OnSmallerFont(CEditorContext& view)
{
    ChangeTextLook(view, "Font Smaller", [](CItem& i) { i.TextSizeDown(); });
}

static void OnBold(CEditorContext& view)
{
    if (CItem* first = view.GetSelectedItem()) {
        const int bold = first->m_nBold == 1 ? 0 : 1;
        ChangeTextLook(view, "Bold", [bold](CItem& i) { i.m_nBold = bold; });
    }
}

static void OnItalic(CEditorContext& view)
{
    if (CItem* first = view.GetSelectedItem()) {
        const int italic = first->m_nItalic == 1 ? 0 : 1;
        ChangeTextLook(view, "Italic", [italic](CItem& i) { i.m_nItalic = italic; });
    }
}

static void OnUnderline(CEditorContext& view)
{
    if (CItem* first = view.GetSelectedItem()) {
        const int decoration = first->m_nDecoration == 0 ? 1 : 0;
        ChangeTextLook(view, "Underline", [decoration](CItem& i) { i.m_nDecoration = decoration; });
    }
}

static void SetTextAlign(CEditorContext& view, int code)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !view.CurrentContainer() || !view.GetSelectedItem())
        return;
    view.InvalidateSelection();
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Text Align");
    bool redraw = false;
    ChangeEachSelected(scope, view, [&](CItem& item) {
        // the same number in both codings: 0 left, 1 right, 2 centre
        item.m_nTextAlign = code;
        item.m_nBlockAlign = code;
        item.RecalcLayout();
        redraw = redraw || !item.m_bPositioned;
    });
    view.CurrentContainer()->RecalcLayout();
    if (redraw)
        view.RedrawNow();
}

static void OnTextAlign(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    DTextAlign dlg(view.DialogParent());
    const int shown = TextAlignChoice(first->m_nTextAlign);
    dlg.m_nAlign = shown;
    if (dlg.DoModal() != IDOK || dlg.m_nAlign < 0 || dlg.m_nAlign > 4)
        return;
    // OK on the choice every selected item already shows changes nothing: no undo step
    const std::vector<CItem*> selected = view.GetSelectedItems();
    if (dlg.m_nAlign == shown && std::all_of(selected.begin(), selected.end(), [shown](const CItem* item) {
            return TextAlignChoice(item->m_nTextAlign) == shown;
        }))
        return;
    const int code = kTextAlignOfChoice[dlg.m_nAlign];
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Text Align");
    ChangeEachSelected(scope, view, [code](CItem& item) {
        item.m_nTextAlign = code;
        item.RecalcLayout(); // the canvas draws the new alignment at once
    });
    view.InvalidateSelection();
}

static void OnBoxAlign(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CItem* first = view.GetSelectedItem();
    if (!doc || !view.CurrentContainer() || !first)
        return;
    DBoxAlign dlg(view.DialogParent());
    dlg.m_nAlign = BoxAlignChoice(first->m_nBlockAlign);
    if (dlg.DoModal() != IDOK || dlg.m_nAlign < 0 || dlg.m_nAlign > 3)
        return;
    const int code = kBoxAlignOfChoice[dlg.m_nAlign];
    CEditScope scope(*doc, view.CurrentPage(), view.CurrentContainer(), nullptr, "Box Align");
    ChangeEachSelected(scope, view, [code](CItem& item) {
        item.m_nBlockAlign = code;
        item.RecalcLayout();
    });
    FlowRepaint(view, Relayout::Children);
}
