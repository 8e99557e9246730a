/*
 * Turns errno values into file-exception causes and builds readable messages for file and archive
 * exceptions. Also provides helpers that throw them, and keeps process-wide records of edits: a
 * count of changes, the kind of the latest one, and the first failure noted after a change.
 * NoteChangeMade updates the count and the kind. NoteFailureAfterChange fills the failure slot
 * only while it is empty, and TakeFailureAfterChange empties it again so the next failure can be
 * recorded.
 */
#include "framework/core/Exceptions.h"

#include <atomic>
#include <cerrno>

// The message is rebuilt on each call and stored in the member, so the returned pointer stays
// valid until the next what() call or until the exception is destroyed.
const char* CException::what() const noexcept
{
    m_what = GetErrorMessage();
    return m_what.GetString();
}

// Any errno not listed, including 0, becomes genericException. EISDIR maps to accessDenied, not to
// isFolder.
int CFileException::OsErrorToCause(int err)
{
    switch (err) {
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case EISDIR: return accessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case EIO: return hardIO;
    default: return genericException;
    }
}

CString CFileException::GetErrorMessage() const
{
    // An empty file name is replaced so every message still names something.
    CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    switch (m_cause) {
    case fileNotFound: return CString::Formatted("%s was not found.", name.GetString());
    case badPath: return CString::Formatted("%s contains an invalid path.", name.GetString());
    case tooManyOpenFiles:
        return CString::Formatted("%s could not be opened because there are too many open files.", name.GetString());
    case accessDenied: return CString::Formatted("Access to %s was denied.", name.GetString());
    case invalidFile: return CString::Formatted("An unsupported operation was attempted on %s.", name.GetString());
    case badSeek: return CString::Formatted("An error occurred while seeking in %s.", name.GetString());
    case hardIO: return CString::Formatted("A hardware I/O error was reported while accessing %s.", name.GetString());
    case diskFull: return CString::Formatted("There is not enough space on the disk for %s.", name.GetString());
    case endOfFile: return CString::Formatted("An attempt was made to access %s past its end.", name.GetString());
    case folderGone: {
        // The folder is everything before the last slash, for example "/data/x.txt" (slash at 5)
        // gives "/data". A slash at index 0, as in "/x.txt", gives "/". No slash, as in "x.txt" or
        // the unnamed placeholder, gives ".".
        const int slash = name.ReverseFind('/');
        const CString folder = slash > 0 ? name.Left(slash) : CString(slash == 0 ? "/" : ".");
        return CString::Formatted("The folder %s does not exist: it was removed or renamed. %s could not be written.",
                                  folder.GetString(), name.GetString());
    }
    case folderMissing: {
        const int slash = name.ReverseFind('/');
        const CString folder = slash > 0 ? name.Left(slash) : CString(slash == 0 ? "/" : ".");
        return CString::Formatted("The folder %s does not exist. %s could not be written.", folder.GetString(),
                                  name.GetString());
    }
    case isFolder: return CString::Formatted("%s is a folder, not a file.", name.GetString());
    case notAFile:
        return CString::Formatted("%s is not a file but a pipe, a socket or a device: it cannot be opened.",
                                  name.GetString());
    case notAFileToReplace:
        return CString::Formatted("%s is not a file but a pipe, a socket or a device: nothing was saved, and it was "
                                  "left as it is.",
                                  name.GetString());
    default: return CString::Formatted("An unexpected error occurred while accessing %s.", name.GetString());
    }
}

CString CArchiveException::GetErrorMessage() const
{
    CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    switch (m_cause) {
    case endOfFile: return CString::Formatted("An attempt was made to access %s past its end.", name.GetString());
    // All three format causes share one message.
    case badIndex:
    case badClass:
    case badSchema: return CString::Formatted("Unexpected file format in %s.", name.GetString());
    case readOnly: return CString::Formatted("Tried to write to %s while it was open for loading.", name.GetString());
    case writeOnly: return CString::Formatted("Tried to read from %s while it was open for storing.", name.GetString());
    default: return CString::Formatted("An unexpected error occurred while reading %s.", name.GetString());
    }
}

// These helpers always throw and never return; the file variant keeps the OS error alongside the
// cause.
void AfxThrowArchiveException(int cause, const CString& fileName) { throw CArchiveException(cause, fileName); }
void AfxThrowFileException(int cause, int osError, const CString& fileName)
{
    throw CFileException(cause, osError, fileName);
}
void AfxThrowMemoryException() { throw CMemoryException(); }

namespace {
// Relaxed atomics make the count itself consistent across threads but order nothing else relative
// to it.
std::atomic<std::uint64_t> g_changesMade{0};
// (the first failure counts: what failed after it followed from it; edits are made on the
// main thread, and a static, unlike a thread_local, needs no memory on its first use)
std::exception_ptr t_failureAfterChange;
} // namespace

std::uint64_t tessel::ChangesMade() noexcept { return g_changesMade.load(std::memory_order_relaxed); }
namespace {
std::atomic<int> g_lastChangeKind{0};
} // namespace

// The kind is overwritten on every call, so LastChangeKind reports only the most recent change,
// while the count accumulates.
void tessel::NoteChangeMade(ChangeKind kind) noexcept
{
    g_lastChangeKind.store(int(kind), std::memory_order_relaxed);
    g_changesMade.fetch_add(1, std::memory_order_relaxed);
}

tessel::ChangeKind tessel::LastChangeKind() noexcept
{
    return ChangeKind(g_lastChangeKind.load(std::memory_order_relaxed));
}

void tessel::NoteFailureAfterChange(std::exception_ptr failure) noexcept
{
    // Only the first failure is kept until it is taken; later ones are dropped.
    if (!t_failureAfterChange)
        t_failureAfterChange = failure;
}

std::exception_ptr tessel::TakeFailureAfterChange() noexcept
{
    // Swapping with a null pointer returns the stored failure (null if there was none) and leaves
    // the slot empty for the next failure.
    std::exception_ptr taken;
    taken.swap(t_failureAfterChange);
    return taken;
}
