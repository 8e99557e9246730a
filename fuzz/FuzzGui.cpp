// Compiled into the targets whose code lays out text (tables, text boxes, buttons): Qt
// measures fonts only under a QGuiApplication, so these targets run under an offscreen
// one, as the designer and the tests do. Without it the first input holding a table ends
// the run.
#include "framework/core/Fonts.h"

#include <QtGui/QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <vector>

// fontconfig, behind the GUI application, keeps blocks for the life of the process that the
// leak checker cannot reach; they are the library's, not ours (fuzz builds use AddressSanitizer).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {
// Qt keeps a font engine and its glyphs for every font an input names, so under a GUI
// application nearly every unit ends holding more blocks than it began with, and libFuzzer
// runs each such unit a second time under the leak checker: two thirds of the run went
// there. The per-unit check is off unless the caller asks for it; LeakSanitizer still
// reports a leak when the run ends.
void NoPerUnitLeakCheck(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-detect_leaks=", 14) == 0)
            return;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    static char flag[] = "-detect_leaks=0";
    args.push_back(flag);
    args.push_back(nullptr);
    *argv = args.data();
    ++*argc;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (QCoreApplication::instance())
        return 0;
    if (argc && argv)
        NoPerUnitLeakCheck(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // a platform the caller chose is kept
    tessel::InstallFontSubstitutes();
    // Qt gets the program name only: libFuzzer's own arguments stay as they are.
    static int qtArgc = 1;
    static char fallback[] = "fuzz";
    static char* qtArgv[] = {argc && *argc > 0 ? (*argv)[0] : fallback, nullptr};
    new QGuiApplication(qtArgc, qtArgv); // lives as long as the process
    return 0;
}
