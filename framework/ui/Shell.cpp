#include "framework/ui/Shell.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Frames.h"
#include "framework/ui/EventGuard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QWidget>
#include <memory>
#include <sys/stat.h>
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

CString& ProgramName()
{
    static CString name = "the designer";
    return name;
}

// The name at the start of a sentence.
CString SentenceName()
{
    const QString name = ProgramName().ToQString();
    return CString::FromQString(name.left(1).toUpper() + name.mid(1));
}

void ReportFailure(const CString& target, const CString& command, const CString& why)
{
    AfxMessageBox(ShellFailureText(target, command, why, ShellRunsAsRoot()), MB_ICONEXCLAMATION);
}

// xdg-open's status when it found no program for the target (its "no method available").
constexpr int kNoMethod = 3;
} // namespace

void SetShellProgramName(const CString& name) { ProgramName() = name; }

bool ShellIsWebPage(const CString& target)
{
    const QString s = target.ToQString();
    for (const char* scheme : {"http:", "https:"})
        if (s.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    const QString path = s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(s).toLocalFile() : s;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("php")
        || suffix == QLatin1String("xhtml");
}

bool ShellOthersCanRead(const CString& target)
{
    const QString s = target.ToQString();
    if (IsAddress(s) && !s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return true;
    QString path = QFileInfo(s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(s).toLocalFile() : s)
                       .absoluteFilePath();
    struct stat st;
    const QByteArray file = QFile::encodeName(path);
    if (::stat(file.constData(), &st) != 0 || !(st.st_mode & S_IROTH))
        return false;
    // every folder above it must let others through
    for (QFileInfo folder(QFileInfo(path).absolutePath());; folder = QFileInfo(folder.absolutePath())) {
        const QByteArray name = QFile::encodeName(folder.absoluteFilePath());
        if (::stat(name.constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (folder.isRoot() || folder.absoluteFilePath() == folder.absolutePath())
            return true;
    }
}

CString ShellRootRefusalText(const CString& target)
{
    CString text =
        CString::Formatted("\"%s\" could not be opened.\n\n%s runs as root (the system's administrator), and web "
                           "browsers refuse to run as root.",
                           target.GetString(), SentenceName().GetString());
    // A page in a folder of root's own (the preview's temporary folder) is no use to an
    // ordinary user: they would be refused it.
    if (!ShellOthersCanRead(target))
        return text
            + CString::Formatted(
                   " \"%s\" lies in a folder that only root can read, so an ordinary user cannot open it "
                   "there either: export the website (Website/Export to Folder) into a folder an ordinary "
                   "user can read and open the page there in a browser of an ordinary user, or start %s as "
                   "an ordinary user.",
                   target.GetString(), ProgramName().GetString());
    return text
        + CString::Formatted(" Open \"%s\" yourself in a browser of an ordinary user, or start %s as an ordinary user.",
                             target.GetString(), ProgramName().GetString());
}

tessel::ShellHook tessel::SetShellHook(ShellHook hook)
{
    ShellHook old = std::move(ShellOpenHook());
    ShellOpenHook() = std::move(hook);
    return old;
}

CString ShellWaitingText(const CString& target)
{
    return CString::Formatted("Opening \"%s\"; waiting for the program that shows it...", target.GetString());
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
    const bool folder = !ShellIsWebPage(target) && ShellIsFolder(target);
    const bool noMethod = why == CString::Formatted("failed with exit status %d", kNoMethod);
    if (noMethod && folder)
        // as root or not: a browser has nothing to do with it
        text += CString::Formatted("\n\nNo program of this machine opens folders (no file manager is set up). Install "
                                   "one, or open \"%s\" yourself.",
                                   target.GetString());
    else if (asRoot && ShellIsWebPage(target))
        text += CString::Formatted("\n\n%s runs as root (the system's administrator), and web browsers refuse to run "
                                   "as root. Open \"%s\" yourself, or start %s as an ordinary user.",
                                   SentenceName().GetString(), target.GetString(), ProgramName().GetString());
    else if (noMethod)
        text += CString::Formatted("\n\nNo program of this machine opens this kind of file. Install one (a web browser "
                                   "for pages), make it the desktop's default, or open \"%s\" yourself.",
                                   target.GetString());
    else
        text += CString::Formatted("\n\nNo program of this desktop took it. Make a web browser (or a program for "
                                   "this kind of file) the desktop's default, or open \"%s\" yourself.",
                                   target.GetString());
    return text;
}

bool ShellRunsAsRoot()
{
    // (a test stands for either)
    const QByteArray told = qgetenv("TESSEL_AS_ROOT");
    if (!told.isEmpty())
        return told == "1";
    return ::geteuid() == 0;
}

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
    // The desktop's browser refuses to run as root, after a long wait: said at once instead.
    // (An opener of one's own, $TESSEL_OPENER, may well open pages as root.)
    if (ShellRunsAsRoot() && ShellIsWebPage(target) && qgetenv("TESSEL_OPENER").trimmed().isEmpty()) {
        tell(false);
        AfxMessageBox(ShellRootRefusalText(target), MB_ICONEXCLAMATION);
        return FALSE;
    }
    const QString s = target.ToQString();
    const QString argument = IsAddress(s) ? s : QFileInfo(s).absoluteFilePath();
    const CString program = ShellOpenerProgram();
    // A folder where the desktop has no program for folders: said at once, not after the
    // opener has tried every browser there is.
    if (ShellIsFolder(target) && qgetenv("TESSEL_OPENER").trimmed().isEmpty() && !ShellHasFolderProgram()) {
        tell(false);
        ReportFailure(target, program, CString::Formatted("failed with exit status %d", kNoMethod));
        return FALSE;
    }
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(program.ToQString());
    opener->setArguments({argument});
    // The programs it starts may outlive it and this window: they get no pipe of ours.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    tessel::GuardedConnect(opener, &QProcess::finished, opener, [=](int code, QProcess::ExitStatus status) {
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
    tessel::GuardedLater(
        opener,
        [=] {
            if (!*decided)
                tell(true);
        },
        kStillWorkingMs);
    return TRUE;
}

namespace {
// Opens target while the wait shows (the wait cursor, and what is waited for in window's
// status line); once it opened, window steps aside when stepAside says so.
BOOL OpenShowingTheWait(const CString& target, QWidget* window, bool stepAside);
} // namespace

BOOL ShellOpenOrReport(const CString& target)
{
    QWidget* window = QApplication::activeWindow();
    return OpenShowingTheWait(target, window ? window->window() : nullptr, false);
}

BOOL ShellOpenAndStepAside(const CString& target, QWidget* window)
{
    // a folder opens beside the window: it stays (the file manager comes up over it)
    return OpenShowingTheWait(target, window, !ShellIsFolder(target));
}

namespace {
BOOL OpenShowingTheWait(const CString& target, QWidget* window, bool stepAside)
{
    QPointer<QWidget> main = window;
    // How the window stood, to come back exactly so (maximised stays maximised).
    const bool wasMaximized = window && window->isMaximized();
    const bool wasFullScreen = window && window->isFullScreen();
    // Until the opener is known to work or to fail, the cursor says that it is waited for,
    // and the window's status line what for (a browser may take many seconds to show).
    auto waiting = std::make_shared<bool>(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<QStatusBar> status = window ? window->findChild<QStatusBar*>() : nullptr;
    const QString note = ShellWaitingText(target).ToQString();
    if (status)
        status->showMessage(note);
    const auto endWait = [waiting, status, note, main] {
        if (!*waiting)
            return;
        *waiting = false;
        QGuiApplication::restoreOverrideCursor();
        if (status && status->currentMessage() == note) {
            if (auto* frame = dynamic_cast<CMDIFrameWnd*>(main.data()))
                frame->SetMessageText(0); // the frame's idle text
            else
                status->clearMessage();
        }
    };
    const BOOL started = ShellOpen(target, [main, wasMaximized, wasFullScreen, endWait, stepAside](bool opened) {
        endWait();
        if (!main)
            return;
        if (opened) {
            if (stepAside)
                main->showMinimized();
        } else if (main->isMinimized()) {
            // it stepped aside for what then failed: back in view as it was, with the message
            if (wasFullScreen)
                main->showFullScreen();
            else if (wasMaximized)
                main->showMaximized();
            else
                main->showNormal();
            main->activateWindow();
        }
    });
    if (!started)
        endWait();
    return started;
}
} // namespace

bool ShellIsFolder(const CString& target)
{
    const QString s = target.ToQString();
    return !IsAddress(s) && QFileInfo(s).isDir();
}

namespace {
// The folders the desktop's tables of programs lie in, the user's first, as xdg-mime reads them.
QStringList XdgFolders(const char* homeVariable, const QString& homeDefault, const char* listVariable,
                       const QString& listDefault)
{
    QStringList folders;
    const QString home = qEnvironmentVariable(homeVariable);
    folders << (home.isEmpty() ? QDir::homePath() + homeDefault : home);
    const QString list = qEnvironmentVariable(listVariable);
    folders << (list.isEmpty() ? listDefault : list).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders;
}

// Whether one of a table's lines gives the kind a program that is installed: in its section
// of default programs, of programs added, or of the cache (not of programs removed).
bool TableNamesAProgram(const QString& table, const QString& kind, const QStringList& programFolders)
{
    QFile file(table);
    // a table is a few lines; anything past a megabyte is not one to read here
    if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
        return false;
    const QString key = kind + QLatin1Char('=');
    bool naming = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            naming = line == QLatin1String("[Default Applications]") || line == QLatin1String("[Added Associations]")
                || line == QLatin1String("[MIME Cache]");
            continue;
        }
        if (!naming || !line.startsWith(key))
            continue;
        for (const QString& id : line.mid(key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            for (const QString& folder : programFolders)
                if (QFileInfo(folder + QLatin1Char('/') + id.trimmed()).isFile()
                    || QFileInfo(folder + QLatin1Char('/')
                                 + QString(id.trimmed()).replace(QLatin1Char('-'), QLatin1Char('/')))
                           .isFile())
                    return true;
    }
    return false;
}

} // namespace

bool ShellHasFolderProgram()
{
    // Read here from the desktop's own tables (the lists of default and added programs, the
    // cache of what each program opens), as xdg-mime reads them, and only a program installed:
    // without an entry for folders xdg-open tries one web browser after another, which can
    // take half a minute before it fails, and asking xdg-mime itself can take seconds.
    const QString kind = QStringLiteral("inode/directory");
    QStringList programFolders;
    for (const QString& data : XdgFolders("XDG_DATA_HOME", QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                                          QStringLiteral("/usr/local/share:/usr/share")))
        programFolders << data + QStringLiteral("/applications");
    QStringList tables;
    for (const QString& config :
         XdgFolders("XDG_CONFIG_HOME", QStringLiteral("/.config"), "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        tables << config + QStringLiteral("/mimeapps.list");
    for (const QString& folder : programFolders)
        tables << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/defaults.list")
               << folder + QStringLiteral("/mimeinfo.cache");
    for (const QString& table : tables)
        if (TableNamesAProgram(table, kind, programFolders))
            return true;
    return false;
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
