// Qt cannot carry an exception through its event loop: one that leaves an event handler ends
// the program. Every place where Qt calls into the program (a command, a dialog's
// notification or OK, a view's event, a timer's tick) runs the program's code through
// GuardEvent: a failure nothing nearer handled (no memory, a file, an archive) is told in a
// message box and the program goes back to its event loop. Putting back what the failed
// step changed is the step's own business (an edit's scope reads its snapshot back).
#pragma once
#include "framework/core/CString.h"
#include "framework/core/Exceptions.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <cstddef>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tessel {

enum class FailureNotice {
    Now,   // the message box opens before GuardEvent returns
    Later, // from the event loop (a paint must not open a window)
};

// Tells the user of a failure caught by GuardEvent. While one such message is open, the
// failures of what runs under it are not told again. changeMade: the action's change to the
// project was made before the failure (ChangesMade moved on meanwhile).
void TellUnhandledFailure(std::exception_ptr failure, FailureNotice when = FailureNotice::Now,
                          bool changeMade = false) noexcept;
// The message for a failure (its own text and what became of the action: stopped with the
// project as it was; stopped after its change was made, which Undo takes back; stopped after
// an Undo took its step back; or, for a paint of its own, the work as the last action left it).
CString UnhandledFailureText(std::exception_ptr failure, bool changeMade = false, bool painting = false);

namespace guard_detail {
// The guards running now, one inside another (a repaint inside a command, a listener inside
// an edit's end): a failure is judged by the whole action's outcome, the changes made since
// the outermost guard began, not by the innermost guard that saw it.
class Level {
public:
    Level() noexcept;
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    bool ChangeMade() const noexcept;
};
} // namespace guard_detail

// Runs work; false when it failed (the failure was told, or it was a validation that had
// told its own).
template <class Work> bool GuardEvent(Work&& work, FailureNotice when = FailureNotice::Now)
{
    const guard_detail::Level level;
    try {
        work();
    } catch (...) {
        TellUnhandledFailure(std::current_exception(), when, level.ChangeMade());
        return false;
    }
    // a failure after a change stood, which its scope could only keep
    if (std::exception_ptr later = TakeFailureAfterChange()) {
        TellUnhandledFailure(later, when, true);
        return false;
    }
    return true;
}

namespace guard_detail {
// Whether f takes the first N of the arguments in the tuple.
template <class F, class Tuple, std::size_t... I> constexpr bool TakesFirst(std::index_sequence<I...>)
{
    return std::is_invocable_v<F&, decltype(std::get<I>(std::declval<Tuple&>()))...>;
}
// Calls f with as many of the signal's arguments as it takes, from the first (as Qt does).
template <std::size_t N, class F, class Tuple> void CallWithFirst(F& f, Tuple& args)
{
    if constexpr (TakesFirst<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { f(std::get<I>(args)...); }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot takes none of the signal's arguments");
        CallWithFirst<N - 1>(f, args);
    }
}
} // namespace guard_detail

// QObject::connect for the program's own slots: Qt calls a slot from its event loop, where
// an exception ends the program, so the slot runs under GuardEvent. Every connection of the
// program's code is made with it (a test reads the sources for any other).
template <class Sender, class Signal, class Slot>
QMetaObject::Connection GuardedConnect(const Sender* sender, Signal signal, const QObject* context, Slot&& slot,
                                       FailureNotice when = FailureNotice::Now)
{
    return QObject::connect(sender, signal, context, [slot = std::forward<Slot>(slot), when](auto&&... args) mutable {
        GuardEvent(
            [&] {
                auto taken = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
                guard_detail::CallWithFirst<sizeof...(args)>(slot, taken);
            },
            when);
    });
}

// QTimer::singleShot for the program's own work: slot runs from the event loop after ms
// milliseconds (while context lives), under the guard. Work the program puts off to the
// event loop is put off with it (a test reads the sources for any other way).
template <class Slot>
void GuardedLater(const QObject* context, Slot&& slot, int ms = 0, FailureNotice when = FailureNotice::Now)
{
    QTimer::singleShot(ms, context,
                       [slot = std::forward<Slot>(slot), when]() mutable { GuardEvent([&] { slot(); }, when); });
}

} // namespace tessel
