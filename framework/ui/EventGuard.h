// Qt cannot carry an exception through its event loop: one that leaves an event handler ends
// the program. Every place where Qt calls into the program (a command, a dialog's
// notification or OK, a view's event, a timer's tick) runs the program's code through
// GuardEvent: a failure nothing nearer handled (no memory, a file, an archive) is told in a
// message box and the program goes back to its event loop. Putting back what the failed
// step changed is the step's own business (an edit's scope reads its snapshot back).
#pragma once
#include "framework/core/CString.h"

#include <exception>

namespace tessel {

enum class FailureNotice {
    Now,   // the message box opens before GuardEvent returns
    Later, // from the event loop (a paint must not open a window)
};

// Tells the user of a failure caught by GuardEvent. While one such message is open, the
// failures of what runs under it are not told again.
void TellUnhandledFailure(std::exception_ptr failure, FailureNotice when = FailureNotice::Now) noexcept;
// The message for a failure (its own text and what became of the action).
CString UnhandledFailureText(std::exception_ptr failure);

// Runs work; false when it failed (the failure was told, or it was a validation that had
// told its own).
template <class Work> bool GuardEvent(Work&& work, FailureNotice when = FailureNotice::Now)
{
    try {
        work();
        return true;
    } catch (...) {
        TellUnhandledFailure(std::current_exception(), when);
        return false;
    }
}

} // namespace tessel
