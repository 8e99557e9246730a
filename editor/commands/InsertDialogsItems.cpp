// The dialogs of the Insert commands that build from values rather than edit an item:
// galleries, sliders and tables. Each says whether the user confirmed.
#include "editor/commands/Commands.h"
#include "editor/commands/InsertCommands.h"

#include "dialogs/GalleryDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/TableDialogs.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"

void RegisterValueDialogs()
{
    SetGalleryDialog([](CEditorContext& view, GalleryValues& values) {
        DInsertGallery dlg(view.DialogParent());
        dlg.m_nWidth = values.width;
        dlg.m_nHeight = values.height;
        dlg.m_nThumbWidth = values.thumbWidth;
        dlg.m_nThumbHeight = values.thumbHeight;
        if (dlg.DoModal() != IDOK || dlg.m_files.empty())
            return false;
        values.width = dlg.m_nWidth;
        values.height = dlg.m_nHeight;
        values.thumbWidth = dlg.m_nThumbWidth;
        values.thumbHeight = dlg.m_nThumbHeight;
        values.paths = dlg.m_files;
        return true;
    });
    SetSliderDialog([](CEditorContext& view, SliderValues& values) {
        DNewSlider dlg(view.DialogParent());
        dlg.m_nWidth = values.width;
        dlg.m_nHeight = values.height;
        dlg.m_nFrameTime = values.frameTime;
        dlg.m_nDirection = values.direction;
        dlg.m_bDescriptions = values.descriptions;
        if (dlg.DoModal() != IDOK || dlg.m_paths.empty())
            return false;
        values.width = dlg.m_nWidth;
        values.height = dlg.m_nHeight;
        values.frameTime = dlg.m_nFrameTime;
        values.direction = dlg.m_nDirection;
        values.descriptions = dlg.m_bDescriptions;
        values.paths = dlg.m_paths;
        return true;
    });
    SetTableDialog([](CEditorContext& view, TableValues& values) {
        DCreateTable dlg(view.DialogParent());
        dlg.m_strName = values.name;
        dlg.m_nColumns = values.columnsChoice;
        dlg.m_nRows = values.rowsChoice;
        if (dlg.DoModal() != IDOK)
            return false;
        values.name = dlg.m_strName;
        values.columnsChoice = dlg.m_nColumns;
        values.rowsChoice = dlg.m_nRows;
        return true;
    });
}
