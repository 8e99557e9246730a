#include "framework/ui/Shell.h"
#include "framework/core/MessageBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <memory>
#include <unistd.h>

namespace {
tessel::ShellHook& ShellOpenHook()
{
    static tessel::ShellHook hook;
    return hook;
}

// An opener that neither failed nor ended by then is taken to have done its work (some
// stay until the program they started closes).
constexpr int kStillWorkingMs = 2000;

bool IsAddress(const QString& s)
{
    static const char* const schemes[] = {"http:", "https:", "ftp:", "mailto:", "file:"};
    for (const char* scheme : schemes)
        if (s.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

void ReportFailure(const CString& target, const CString& command, const CString& why)
{
    AfxMessageBox(ShellFailureText(target, command, why, ShellRunsAsRoot()), MB_ICONEXCLAMATION);
}
} // namespace

tessel::ShellHook tessel::SetShellHook(ShellHook hook)
{
    ShellHook old = std::move(ShellOpenHook());
    ShellOpenHook() = std::move(hook);
    return old;
}

CString ShellOpenerProgram()
{
    const QByteArray opener = qgetenv("TESSEL_OPENER");
    if (!opener.trimmed().isEmpty())
        return CString(opener.trimmed().constData());
    return "xdg-open";
}

CString ShellFailureText(const CString& target, const CString& command, const CString& why, bool asRoot)
{
    CString text = CString::Formatted("\"%s\" could not be opened.\n\nThe command %s \"%s\" %s.", target.GetString(),
                                      command.GetString(), target.GetString(), why.GetString());
    if (asRoot)
        text += CString::Formatted("\n\nThe designer runs as root (the system's administrator), and web browsers "
                                   "refuse to run as root. Open \"%s\" yourself, or start the designer as an "
                                   "ordinary user.",
                                   target.GetString());
    else
        text += CString::Formatted("\n\nNo program of this desktop took it. Make a web browser (or a program for "
                                   "this kind of file) the desktop's default, or open \"%s\" yourself.",
                                   target.GetString());
    return text;
}

bool ShellRunsAsRoot() { return ::geteuid() == 0; }

BOOL ShellOpen(const CString& target, std::function<void(bool)> done)
{
    // The outcome is told first, the failure's message after: whoever waits for it (the
    // step aside) must not act on a moment passing while the message is open.
    auto decided = std::make_shared<bool>(false);
    auto tell = [done, decided](bool ok) {
        const bool first = !*decided;
        *decided = true;
        // a failure after a first "done" (an opener at work a while, then failing) is
        // told as well, so that what stepped aside comes back
        if (done && (first || !ok))
            done(ok);
    };
    if (ShellOpenHook()) {
        const bool ok = ShellOpenHook()(target, false);
        tell(ok);
        if (!ok)
            ReportFailure(target, ShellOpenerProgram(), "could not be started");
        return ok ? TRUE : FALSE;
    }
    const QString s = target.ToQString();
    const QString argument = IsAddress(s) ? s : QFileInfo(s).absoluteFilePath();
    const CString program = ShellOpenerProgram();
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(program.ToQString());
    opener->setArguments({argument});
    // The programs it starts may outlive it and this window: they get no pipe of ours.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [=](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        const bool ok = status == QProcess::NormalExit && code == 0;
        tell(ok);
        if (!ok)
            ReportFailure(target, program,
                          status == QProcess::NormalExit ? CString::Formatted("failed with exit status %d", code)
                                                         : CString("ended abnormally"));
    });
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        tell(false);
        ReportFailure(target, program, "could not be started");
        return FALSE;
    }
    QTimer::singleShot(kStillWorkingMs, opener, [=] {
        if (!*decided)
            tell(true);
    });
    return TRUE;
}

BOOL ShellOpenAndStepAside(const CString& target, QWidget* window)
{
    QPointer<QWidget> main = window;
    return ShellOpen(target, [main](bool opened) {
        if (!main)
            return;
        if (opened) {
            main->showMinimized();
        } else if (main->isMinimized()) {
            // it stepped aside for what then failed: back in view, with the message
            main->showNormal();
            main->activateWindow();
        }
    });
}

CString ShellOpenCommand()
{
    const QByteArray browser = qgetenv("BROWSER");
    if (!browser.trimmed().isEmpty())
        return CString(browser.trimmed().constData());
    return "xdg-open";
}

BOOL ShellStartProgram(const CString& program)
{
    const bool started =
        ShellOpenHook() ? ShellOpenHook()(program, true) : QProcess::startDetached(program.ToQString(), {});
    if (!started)
        AfxMessageBox(CString::Formatted("The program %s could not be started.", program.GetString()),
                      MB_ICONEXCLAMATION);
    return started ? TRUE : FALSE;
}
