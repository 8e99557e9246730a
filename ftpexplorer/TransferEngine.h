// The work of the upload and download progress dialogs, without the dialog: a queue of
// entries, folders expanded depth first as they are met, and on each timer tick what the
// connection takes within a few milliseconds (blocks of kBlockSize, file after file). The
// dialog calls Start when it opens and Tick on every tick of its timer while
// TimerRunning(), shows the texts and ends with the result.
#pragma once
#include "framework/core/CFile.h"
#include "framework/net/CFtpConnection.h"
#include "framework/net/CInternetFile.h"
#include "framework/net/NetworkStep.h"
#include "ftpexplorer/FileEntry.h"
#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CTransferEngine {
public:
    enum Direction { upload, download };
    // finishedWithErrors: the transfer went through to its end, but something could not be
    // done (a folder whose listing the server refused); each is in the log and was shown.
    enum Result { running, finishedOk, cancelled, finishedWithErrors };
    static constexpr unsigned kBlockSize = 256 * 1024;
    // How long one tick moves data before the window gets its turn again.
    static constexpr std::chrono::milliseconds kTickBudget{8};

    CTransferEngine(Direction direction, CFtpConnection* connection);
    ~CTransferEngine();
    CTransferEngine(const CTransferEngine&) = delete;
    CTransferEngine& operator=(const CTransferEngine&) = delete;

    // Appends an entry (not owned; it must outlive the transfer).
    void AddEntry(CFileEntry* entry) { m_queue.push_back(entry); }
    // Opening: counts the queue and takes the first file.
    Result Start();
    // One tick: blocks until kTickBudget is spent (a wait for the network included), the
    // files that end meanwhile confirmed and the next ones begun. Meaningful while
    // TimerRunning().
    Result Tick();
    // The user's Cancel: the unfinished file is abandoned and removed (a download's part
    // file; what the server holds of an upload, under the temporary name where it was to
    // replace a file, which then stays as it was), neither confirmed nor logged; a server
    // file that could not be removed is named as incomplete in a message. Called while a step
    // waits for the network (from the idle handler), it cancels that step, and the step
    // returns cancelled as soon as the wait ends.
    void Cancel();

    bool TimerRunning() const { return m_timer; }
    int GetPercent() const { return m_nPercent; }
    int GetCurrent() const { return m_nCurrent; }
    int GetTotal() const { return m_nTotal; }
    const CString& GetFileName() const { return m_strFileName; }
    std::uint64_t GetFileSize() const { return m_nFileSize; }
    std::uint64_t GetBytesDone() const { return m_nBytesDone; }
    // The progress lines (static text 1008) and "File %d of %d" (static text 1012).
    const CString& GetStatusText() const { return m_strStatus; }
    const CString& GetCountText() const { return m_strCount; }

    // "500 bytes", "1.5 kB", "2 MB", ...
    static CString FormatRate(std::uint64_t bytesPerSecond);
    // Percentage of done in size, for any 64-bit sizes; 0 for an empty size, at most 100.
    static int Percent(std::uint64_t done, std::uint64_t size);

    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }
    // Zero: one block (or one wait, or one file's end) per tick, whatever the link takes.
    void SetTickBudget(std::chrono::milliseconds budget) { m_tickBudget = budget; }

    // The local name a download gives a remote name (bytes as the server sent them): the
    // name itself when it is UTF-8, else every byte outside ASCII and every '%' as "%XX".
    // Folders and the files inside them are made under this one name.
    static CString LocalNameFor(const CString& remoteName);
    // What could not be done in a transfer that went on (the remote folders not read).
    const std::vector<CString>& GetProblems() const { return m_problems; }

private:
    Result NextFile();
    Result Finish();
    Result TickStep();
    // One block, or a wait for the network until `until`, or the end of the file.
    Result MoveBlock(std::chrono::steady_clock::time_point until);
    Result EndOfFile();
    // Runs one step of the transfer, never re-entered; a Cancel that came meanwhile wins.
    Result Guarded(const std::function<Result()>& step);
    void ExpandUploadFolder(const CFileEntry& folder);
    void ExpandDownloadFolder(const CFileEntry& folder);
    CFileEntry* Adopt(std::unique_ptr<CFileEntry> entry);
    Result Fail(const CString& description);
    void Skip(const CString& name, const CString& where, const char* why);
    // Before a file replaces one of the same name at its target (a server file on upload, a
    // local file on download): Yes, No (the file is skipped), Yes to All (no more questions
    // in this transfer) or Cancel (the transfer ends).
    enum class Replace { yes, no, cancel };
    Replace AskReplace(const CString& target, bool unknown = false);
    // Whether the target folder on the server holds a file of that name: by one listing
    // per folder, or, where the server refuses to list it, by asking the file's size.
    enum class Held { no, yes, unknown };
    Held ServerHasFile(const CString& folder, const CString& name);
    // The new file's size as the server holds it is the one sent; true too where the
    // server tells neither size nor listing of the folder, having confirmed the store.
    bool ServerHoldsWhole(const CString& folder, const CString& path, std::uint64_t length);
    // A file sent under a temporary name takes its target's name (yes); or the server
    // refused, which is among the problems, the old file kept where it could be; or the
    // link broke, which ends the transfer.
    enum class Placed { yes, problem, broken };
    Placed PutInPlace();
    // Whether the server (maybe) still holds a file; false once it told it has none.
    bool ServerHolds(const CString& remotePath);
    // Ends the current file unfinished: both files closed, a download's part file removed
    // (the target stays as it was), an upload aborted and what the server holds of it
    // removed. Returns the server path of an incomplete file that could not be removed.
    CString CloseFiles();
    // CloseFiles for the user's Cancel: an incomplete server file left is told.
    void CancelFile();
    // The message for a file left on the server that could not be removed: the target
    // itself incomplete, or a partial upload under a temporary name beside it.
    CString IncompleteText(const CString& remotePath) const;
    // Removes what uploads of the current file that never ended left in its target folder,
    // as the folder's listing named them.
    void RemoveLeftTemporaries();
    void UpdateTexts();
    std::time_t Now() const { return m_clock ? m_clock() : std::time(nullptr); }

    Direction m_direction;
    CFtpConnection* m_pConnection;
    std::deque<CFileEntry*> m_queue;
    std::vector<std::unique_ptr<CFileEntry>> m_owned; // entries made while expanding folders
    CString m_strLocalPath;
    // A download is written here, beside its target, and takes the target's name only once
    // it is whole: a cut or short transfer never replaces a good local file.
    CString m_strPartPath;
    CString m_strFileName;
    CString m_strRemotePath;
    int m_nPercent = 0;
    CFile m_localFile;
    std::unique_ptr<CInternetFile> m_pRemoteFile;
    std::vector<char> m_block;
    std::uint64_t m_nFileSize = 0;
    std::uint64_t m_nListedSize = 0; // what the listing said of the file being downloaded
    std::uint64_t m_nBytesDone = 0;
    int m_nTotal = 0;
    int m_nCurrent = 0;
    std::time_t m_startTime = 0;
    bool m_timer = false;
    CString m_strStatus;
    CString m_strCount;
    std::function<std::time_t()> m_clock;
    std::chrono::milliseconds m_tickBudget = kTickBudget;
    std::vector<CString> m_problems;
    CNetworkStep m_step;
    bool m_bReplaceAll = false;
    // Where the bytes of an upload go: the target itself, or, when a file of that name
    // may be there, a temporary name beside it that replaces it only once whole.
    CString m_strUploadPath;
    // The server holds (part of) the upload at m_strUploadPath until it is confirmed whole.
    bool m_bServerPartial = false;
    // File names the server held in each target folder when the transfer first met it;
    // a folder it refused to list has none, and is in m_unlisted.
    std::map<CString, std::set<CString>> m_serverFiles;
    std::set<CString> m_unlisted;
    CString m_strTargetFolder; // of the current upload
};
