// Writes the example and template projects and the help's command pages into the
// program folder given as argument.
#include "app/HelpPages.h"
#include "app/Samples.h"

#include "framework/core/Fonts.h"

#include <QtGui/QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // texts are measured with the fonts and aliases the designer uses, without a screen
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvane_samples <program folder> [fonts.conf]\n");
        return 2;
    }
    tessel::InstallFontSubstitutes(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    CString folder(argv[1]);
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += '/';
    const bool samples = WriteSampleProjects(folder);
    const bool help = WriteHelpPages(folder + "help/");
    if (!help)
        std::fprintf(stderr, "corvane_samples: the help's command pages could not be written\n");
    return samples && help ? 0 : 1;
}
