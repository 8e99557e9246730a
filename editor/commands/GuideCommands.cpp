// Guide commands of the page view: Insert/Rulers, Insert/Margins, and the "Ruler" popup's
// Move, Duplicate and Delete. Guides belong to the project, not to a page: they mark the
// project modified but no page goes back to "not uploaded", and they take no undo step.
#include "editor/commands/Commands.h"

#include "dialogs/RulerDialog.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"
#include "model/Page.h"

#include <algorithm>

namespace {
void AddGuide(CKJDoc& doc, int position, int vertical, int horizontal)
{
    auto guide = std::make_unique<CGuide>();
    guide->m_nPosition = position;
    guide->m_bVertical = vertical;
    guide->m_bHorizontal = horizontal;
    doc.m_guides.push_back(std::move(guide));
}

// The container guides are placed in: the current one, else the first page.
CGroupItem* GuideContainer(CEditorContext& view)
{
    return view.EnsureCurrentContainer() ? view.CurrentContainer() : nullptr;
}

bool HoverGuideAlive(const CEditorContext& view)
{
    const CKJDoc* doc = view.GetProject();
    return doc && view.HoverGuide() && std::any_of(doc->m_guides.begin(), doc->m_guides.end(), [&](const auto& g) {
               return g.get() == view.HoverGuide();
           });
}

// New guides are shown: the guides flag is on.
void ShowGuides(CKJDoc& doc)
{
    CViewSettings settings = doc.ViewSettings();
    settings.m_bShowGuides = 1;
    doc.SetViewSettings(settings);
}
} // namespace

// The commands of this file, defined below.
static void OnInsertRulers(CEditorContext& view);
static void OnInsertMargins(CEditorContext& view);
static void OnRulerMove(CEditorContext& view, bool duplicate);
static void OnRulerDelete(CEditorContext& view);

void RegisterGuideCommands(CEditorContext& view)
{
    view.OnCommand(ID_INSERT_RULERS, [&view] { OnInsertRulers(view); });
    view.OnCommand(ID_INSERT_MARGINS, [&view] { OnInsertMargins(view); });
    view.OnCommand(ID_GUIDE_MOVE, [&view] { OnRulerMove(view, false); });
    view.OnCommand(ID_GUIDE_DUPLICATE, [&view] { OnRulerMove(view, true); });
    view.OnCommand(ID_GUIDE_DELETE, [&view] { OnRulerDelete(view); });
    auto projectWithPage = [&view](CCmdUI* ui) {
        CKJDoc* doc = view.GetProject();
        ui->Enable(doc && (view.CurrentContainer() || !doc->m_pages.empty()));
    };
    view.OnUpdateCommand(ID_INSERT_RULERS, projectWithPage);
    view.OnUpdateCommand(ID_INSERT_MARGINS, projectWithPage);
    auto onGuide = [&view](CCmdUI* ui) { ui->Enable(HoverGuideAlive(view)); };
    view.OnUpdateCommand(ID_GUIDE_MOVE, onGuide);
    view.OnUpdateCommand(ID_GUIDE_DUPLICATE, onGuide);
    view.OnUpdateCommand(ID_GUIDE_DELETE, onGuide);
}

static void OnInsertRulers(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = GuideContainer(view);
    if (!doc || !container)
        return;
    CEditScope scope(*doc);
    AddGuide(*doc, container->m_nHeight / 2, 0, 1);
    AddGuide(*doc, container->m_nWidth / 2, 1, 0);
    ShowGuides(*doc);
    view.RequestRepaint();
}

static void OnInsertMargins(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    CGroupItem* container = GuideContainer(view);
    if (!doc || !container)
        return;
    CEditScope scope(*doc);
    const int pad = container->m_nPadding;
    AddGuide(*doc, pad, 0, 1);
    AddGuide(*doc, pad, 1, 0);
    AddGuide(*doc, container->m_nHeight - pad, 0, 1);
    AddGuide(*doc, container->m_nWidth - pad, 1, 0);
    ShowGuides(*doc);
    view.RequestRepaint();
}

static void OnRulerMove(CEditorContext& view, bool duplicate)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !HoverGuideAlive(view))
        return;
    CGuide* guide = view.HoverGuide();
    DRuler dlg(view.DialogParent());
    dlg.m_nPosition = guide->m_nPosition + (duplicate ? 10 : 0);
    dlg.m_bDuplicate = duplicate ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return;
    // the dialog ran its own loop: the guide may have gone meanwhile
    if (!HoverGuideAlive(view) || view.HoverGuide() != guide)
        return;
    CEditScope scope(*doc);
    if (dlg.m_bDuplicate)
        AddGuide(*doc, dlg.m_nPosition, guide->m_bVertical, guide->m_bHorizontal);
    else
        guide->m_nPosition = dlg.m_nPosition;
    view.RequestRepaint();
}

static void OnRulerDelete(CEditorContext& view)
{
    CKJDoc* doc = view.GetProject();
    if (!doc || !HoverGuideAlive(view))
        return;
    CGuide* guide = view.HoverGuide();
    CEditScope scope(*doc);
    // nothing else may point at the guide once it is freed
    view.ForgetGuide(guide);
    std::erase_if(doc->m_guides, [guide](const auto& g) { return g.get() == guide; });
    view.RequestRepaint();
}
