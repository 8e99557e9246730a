// The dialogs of the Insert commands that build from values rather than edit an item:
// galleries, sliders and tables. Each says whether the user confirmed.
#include "editor/commands/Commands.h"
#include "editor/commands/InsertCommands.h"
#include "editor/commands/DialogFields.h"

#include "dialogs/GalleryDialogs.h"
#include "dialogs/SliderDialogs.h"
#include "dialogs/TableDialogs.h"
#include "editor/EditorContext.h"
#include "resources/CommandIds.h"

namespace {

// A dialog that chooses pictures besides its values: OK with none chosen counts as Cancel.
template <class Dialog, class Values, class... Fields>
bool RunOnPictures(Dialog& dlg, Values& values, const std::vector<CString>& chosen, Fields... fields)
{
    // The field pairs are copied from values into the dialog before it opens, so it starts from
    // the caller's values. They are copied back only on the confirmed path below, so a cancelled
    // dialog leaves values as it found them.
    const auto set = FieldSet(fields...);
    set.In(dlg, values);
    // chosen refers to the dialog's own list, so it is read here after the dialog has closed. An
    // OK with an empty list returns false before any field is copied out.
    if (dlg.DoModal() != IDOK || chosen.empty())
        return false;
    set.Out(dlg, values);
    // The chosen paths replace values.paths as a whole rather than being added to it.
    values.paths = chosen;
    return true;
}

} // namespace

void RegisterValueDialogs()
{
    // Each registered lambda builds its dialog on the editor's dialog parent and returns true only
    // for a confirmed result.
    SetGalleryDialog([](CEditorContext& view, GalleryValues& values) {
        DInsertGallery dlg(view.DialogParent());
        return RunOnPictures(dlg, values, dlg.m_files, Field(&DInsertGallery::m_nWidth, &GalleryValues::width),
                             Field(&DInsertGallery::m_nHeight, &GalleryValues::height),
                             Field(&DInsertGallery::m_nThumbWidth, &GalleryValues::thumbWidth),
                             Field(&DInsertGallery::m_nThumbHeight, &GalleryValues::thumbHeight));
    });
    SetSliderDialog([](CEditorContext& view, SliderValues& values) {
        DNewSlider dlg(view.DialogParent());
        return RunOnPictures(dlg, values, dlg.m_paths, Field(&DNewSlider::m_nWidth, &SliderValues::width),
                             Field(&DNewSlider::m_nHeight, &SliderValues::height),
                             Field(&DNewSlider::m_nFrameTime, &SliderValues::frameTime),
                             Field(&DNewSlider::m_nDirection, &SliderValues::direction),
                             Field(&DNewSlider::m_bDescriptions, &SliderValues::descriptions));
    });
    SetTableDialog([](CEditorContext& view, TableValues& values) {
        DCreateTable dlg(view.DialogParent());
        // A table has no picture list, so RunOnFields is used instead of RunOnPictures, and only
        // an IDOK result counts as confirmed.
        return RunOnFields(dlg, values, Field(&DCreateTable::m_strName, &TableValues::name),
                           Field(&DCreateTable::m_nColumns, &TableValues::columnsChoice),
                           Field(&DCreateTable::m_nRows, &TableValues::rowsChoice))
            == IDOK;
    });
}
