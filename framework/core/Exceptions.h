// The framework's exceptions: file, archive, memory and Internet failures are thrown as
// these and caught where the user's operation starts.
#pragma once
#include "framework/core/CString.h"
#include <cstdint>
#include <exception>

// Thrown to abandon what the user was doing after the user was told why (a value a
// dialog's exchange refused): nothing more is said.
class CUserException {};

class CException : public std::exception {
public:
    ~CException() override = default;
    // The text shown to the user for this failure.
    virtual CString GetErrorMessage() const = 0;
    const char* what() const noexcept override;

private:
    mutable CString m_what;
};

class CMemoryException : public CException {
public:
    CString GetErrorMessage() const override { return "Out of memory."; }
};

class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        folderGone,        // the file's folder does not exist any more (removed or renamed)
        folderMissing,     // the file's folder does not exist (and never held the file)
        isFolder,          // the name is a folder's
        notAFile,          // the name is a pipe's, a socket's or a device's
        notAFileToReplace, // a save's target is a pipe, a socket or a device
    };
    CFileException(int cause = none, int osError = 0, const CString& fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }
    CString GetErrorMessage() const override;
    static int OsErrorToCause(int err);

    int m_cause;
    int m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull,
    };
    explicit CArchiveException(int cause = none, const CString& fileName = CString())
        : m_cause(cause), m_strFileName(fileName)
    {
    }
    CString GetErrorMessage() const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = CString());
[[noreturn]] void AfxThrowFileException(int cause, int osError = 0, const CString& fileName = CString());
[[noreturn]] void AfxThrowMemoryException();

namespace tessel {
// Changes to the user's work that stood once made (an edit that ended, an Undo): the event
// guard compares the count before and after an action that failed, to tell whether its
// change was made before the failure (in a repaint, in what listens to the change).
std::uint64_t ChangesMade() noexcept;
// What the last change was: an edit, or an Undo taking a step back (whose failure's message
// must not speak of undoing it: there is no Redo).
enum class ChangeKind { Edit, Undo };
void NoteChangeMade(ChangeKind kind = ChangeKind::Edit) noexcept;
ChangeKind LastChangeKind() noexcept;
// A failure after a change stood (in what listens to it), caught where nothing may be thrown
// (the end of an edit's scope): kept for the event guard that runs the action to tell.
void NoteFailureAfterChange(std::exception_ptr failure) noexcept;
std::exception_ptr TakeFailureAfterChange() noexcept;
} // namespace tessel
