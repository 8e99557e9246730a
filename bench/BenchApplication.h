// The application a benchmark runs under. The designer is a GUI application: with one,
// opening a project lays out the text of every item. "--headless" (taken out of the
// arguments) runs under a core application instead, where no text is measured, for a
// figure beside the designer's.
#pragma once
#include "framework/core/Fonts.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

#include <cstring>
#include <memory>

namespace benchapp {

inline bool TakeHeadlessFlag(int& argc, char** argv)
{
    bool headless = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return headless;
}

// The designer's application (offscreen unless a platform is chosen) with its font
// aliases, or a core application when headless.
inline std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, bool headless)
{
    if (headless)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    tessel::InstallFontSubstitutes();
    return app;
}

inline const char* Mode(bool headless)
{
    return headless ? "headless (core application, no text measured)" : "designer (GUI application, text measured)";
}

} // namespace benchapp
