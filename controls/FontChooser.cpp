/*
 * Lets the user pick a font for a LOGFONT, through a hook when one is set, or else through Qt's
 * non-native font dialog listing scalable and non-scalable fonts. On OK, TakeChoice copies only
 * height, weight, italic and face name back, so every other field keeps its value.
 */
#include "controls/FontChooser.h"

#include "framework/ui/Translation.h"

#include <QtWidgets/QFontDialog>
#include <utility>

namespace {
FontDialogHook& FontHook()
{
    static FontDialogHook hook;
    return hook;
}

// What the dialog may change; everything else of the description stays as it was.
void TakeChoice(LOGFONT& lf, const LOGFONT& chosen)
{
    lf.lfHeight = chosen.lfHeight;
    lf.lfWeight = chosen.lfWeight;
    lf.lfItalic = chosen.lfItalic;
    std::copy(std::begin(chosen.lfFaceName), std::end(chosen.lfFaceName), std::begin(lf.lfFaceName));
}
} // namespace

// Returns the previous hook; an empty hook brings back the dialog.
FontDialogHook SetFontDialogHook(FontDialogHook hook) { return std::exchange(FontHook(), std::move(hook)); }

int ChooseFontDlg(LOGFONT& lf, QWidget* parent)
{
    // The hook and the dialog work on a copy, so a cancel returns 0 with lf untouched.
    LOGFONT chosen = lf;
    if (FontHook()) {
        if (!FontHook()(chosen))
            return 0;
    } else {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, QFontFromLogFont(lf), parent, UiTranslate("Font").ToQString(),
                                                QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts
                                                    | QFontDialog::NonScalableFonts);
        if (!ok)
            return 0;
        chosen = LogFontFromQFont(font);
    }
    TakeChoice(lf, chosen);
    return 1;
}
