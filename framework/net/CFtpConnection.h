// A logged-in FTP connection. Paths are sent whole; a path without a leading "/" is taken
// by the server relative to the login folder. One file may be open at a time; other
// requests meanwhile fail with ERROR_FTP_TRANSFER_IN_PROGRESS.
#pragma once
#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "framework/net/CInternetException.h"
#include <cstdint>
#include "framework/net/FtpListing.h"
#include <initializer_list>
#include <memory>
#include <vector>

class FtpLink;
class CInternetFile;
struct FtpConfig;

enum : DWORD {
    GENERIC_READ = 0x80000000u,
    GENERIC_WRITE = 0x40000000u,
    FTP_TRANSFER_TYPE_ASCII = 0x1,
    FTP_TRANSFER_TYPE_BINARY = 0x2,
    INTERNET_FLAG_RELOAD = 0x80000000u,
};

class CFtpConnection {
public:
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    void Close();
    bool IsOpen() const;

    // Asks the server for its current folder (the login folder). FALSE when the link is gone.
    BOOL GetCurrentDirectory(CString& directory);
    BOOL CreateDirectory(const char* path);
    BOOL RemoveDirectory(const char* path);
    BOOL Remove(const char* path);
    BOOL Rename(const char* existing, const char* newName);
    // Whether the server has a folder at the path, also one it refuses to list: the server
    // enters it (CWD) and returns to the login folder. FALSE with GetLastError
    // ERROR_INTERNET_EXTENDED_ERROR when it refused to enter (no such folder); another error
    // when the link failed.
    BOOL FolderExists(const CString& path);

    // A fresh name beside a remote path (same folder, hidden, one of our own:
    // ".<name>.tessel-upload-" and twelve letters or digits that follow from the rest), under
    // which a file that is to replace the one at the path is sent, so that the old one stays
    // whole until the new one is.
    static CString TemporaryNameBeside(const CString& remotePath);
    // Whether a name in a folder's listing is one TemporaryNameBeside gives a file of that
    // name in the same folder: what an upload that never ended left there. No name a user
    // gives a file is, short of copying one of ours (".<name>.part-20240101" is not).
    static bool IsTemporaryNameOf(const CString& listedName, const CString& fileName);
    // How a file sent under a temporary name took the place of the file at its target.
    enum class Replaced {
        yes,        // the target holds the new file; the temporary name is gone
        refused,    // the server refuses to rename: the target is as it was, the new file
                    // still lies under the temporary name (which may have changed)
        oldRemoved, // the server renames, but not over a file: the old one was removed
                    // and the new one then refused its name; it lies under the temporary
        broken,     // the link broke: what happened is not known
    };
    // Renames temporary over target (RNFR, RNTO). A server that refuses to rename over an
    // existing file has the new file moved to another fresh name first, to learn that it
    // renames at all, and the old one is removed only then. temporary receives where the
    // new file lies when it is not at target.
    Replaced ReplaceWith(CString& temporary, const CString& target);

    // Opens a remote file for reading (GENERIC_READ) or writing (GENERIC_WRITE). Returns once
    // the server accepted the transfer; throws CInternetException. The caller owns the file.
    CInternetFile* OpenFile(const char* path, DWORD access = GENERIC_READ, DWORD flags = FTP_TRANSFER_TYPE_BINARY,
                            std::uintptr_t context = 1);

    // After a FALSE result: the Internet error code and the server's reply (if it answered).
    DWORD GetLastError() const { return m_lastError; }
    const CString& GetLastResponse() const { return m_lastResponse; }
    // The server's reply when it refused the last request; empty when it did not refuse.
    CString GetRefusal() const { return m_lastError == ERROR_INTERNET_EXTENDED_ERROR ? m_lastResponse : CString(); }
    // The folder the server put us in at login.
    CString GetLoginDirectory() const;

    // The entries of a folder ("" = the login folder), by MLSD or else LIST; 0 or the
    // Internet error code.
    DWORD ListFolder(const CString& folder, std::vector<CFtpListEntry>& entries);

    // The size the server holds of a file: by SIZE, or from its folder's listing where the
    // server refuses SIZE. FALSE when neither told it (no such file, listing refused, a
    // listing without sizes); GetLastError then tells why.
    BOOL GetRemoteFileSize(const CString& path, std::uint64_t& size);

    // From the idle handler: the step that waits (a command, listing or transfer block)
    // ends with ERROR_INTERNET_OPERATION_CANCELLED. Nothing when no step waits.
    void CancelStep();

private:
    friend class CInternetSession;
    explicit CFtpConnection(const FtpConfig& config);
    BOOL Command(std::initializer_list<CString> commands);

    std::shared_ptr<FtpLink> m_link;
    DWORD m_lastError = 0;
    CString m_lastResponse;
    enum class Mlsd { Unknown, Yes, No } m_mlsd = Mlsd::Unknown;
};
