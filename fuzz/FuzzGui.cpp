// Compiled into the targets whose code lays out text (tables, text boxes, buttons): Qt
// measures fonts only under a QGuiApplication, so these targets run under an offscreen
// one, as the designer and the tests do. Without it the first input holding a table ends
// the run.
#include "framework/core/Fonts.h"

#include <QtGui/QGuiApplication>

#include <cstdlib>

// fontconfig, behind the GUI application, keeps blocks for the life of the process that the
// leak checker cannot reach; they are the library's, not ours (fuzz builds use AddressSanitizer).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (QCoreApplication::instance())
        return 0;
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // a platform the caller chose is kept
    tessel::InstallFontSubstitutes();
    // Qt gets the program name only: libFuzzer's own arguments stay as they are.
    static int qtArgc = 1;
    static char fallback[] = "fuzz";
    static char* qtArgv[] = {argc && *argc > 0 ? (*argv)[0] : fallback, nullptr};
    new QGuiApplication(qtArgc, qtArgv); // lives as long as the process
    return 0;
}
