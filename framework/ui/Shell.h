// Opening files, folders and web addresses with the user's default programs.
#pragma once
#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include <functional>

class QWidget;

// Opens a local path (file or folder) or an address ("http...", "mailto:...") through the
// opener program. A failure is told to the user with the command that failed, why and what
// to do: at once when the opener cannot start, later when it ends with a failure status.
// done, when given, learns the outcome before the message opens: true once the opener
// ended well or is still at work after a moment, false after a failure (also after a true,
// when an opener still at work fails later). FALSE when the opener could not start.
BOOL ShellOpen(const CString& target, std::function<void(bool)> done = {});
// ShellOpen, and once the target opened, window (the program's main window) is minimised so
// that what opened is in view (not for a folder: the window stays); a failure leaves it where it is (or brings it back as it
// stood, maximised or not), so its message is seen. The wait cursor shows until the outcome
// is known, and the window's status line (when it has one) says what is waited for. As root a web page is not handed to the desktop's browser (it would refuse to
// run): the message says so at once and the window stays.
BOOL ShellOpenAndStepAside(const CString& target, QWidget* window);
// What the status line says while an opening is waited for.
CString ShellWaitingText(const CString& target);
// The message of a failed opening: what failed and how, then why and what to do (asRoot:
// the program runs as root, where browsers refuse to start).
CString ShellFailureText(const CString& target, const CString& command, const CString& why, bool asRoot);
// Whether the program runs as root ($TESSEL_AS_ROOT, when set, says it for a test: 1 or 0).
bool ShellRunsAsRoot();
// Whether target is a web page (an http or https address, or a page's file), which only a
// browser opens.
bool ShellIsWebPage(const CString& target);
// The message when a web page is not handed to the desktop's browser as root: it would
// refuse, after a long wait.
CString ShellRootRefusalText(const CString& target);
// The program's name in the messages ("the designer" unless told otherwise: "the FTP explorer").
void SetShellProgramName(const CString& name);
// ShellOpen with the wait shown from the first moment (the wait cursor, and in the active
// window's status line what is waited for); the window stays where it is.
BOOL ShellOpenOrReport(const CString& target);
// Whether target is a folder of this machine.
bool ShellIsFolder(const CString& target);
// Whether the desktop names an installed program for folders (its tables, as xdg-mime reads
// them); answered without starting a program.
bool ShellHasFolderProgram();
// Whether an ordinary user may read target (a local file: it and every folder above it open
// to others); addresses are.
bool ShellOthersCanRead(const CString& target);
// The program that opens files, folders and addresses: $TESSEL_OPENER when set (a program,
// without arguments), else "xdg-open".
CString ShellOpenerProgram();
// The command the desktop opens addresses with: $BROWSER when set, else "xdg-open".
CString ShellOpenCommand();
// Starts a program detached, with no arguments; a program that cannot start is told.
BOOL ShellStartProgram(const CString& program);

namespace tessel {
// Tests see every shell request instead of the desktop acting on it; null restores.
using ShellHook = std::function<bool(const CString& target, bool isProgram)>;
ShellHook SetShellHook(ShellHook hook);
} // namespace tessel
