#include "ftpexplorer/TransferEngine.h"
#include "framework/core/MessageBox.h"
#include "framework/net/CFtpFileFind.h"
#include "framework/net/CInternetException.h"
#include "framework/net/FtpListing.h"
#include "ftpexplorer/FtpTranslate.h"
#include "ftpexplorer/History.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

namespace {
// A new empty file under a fresh hidden name in the target's folder (so the last rename
// stays on one disk), with the rights a plainly created file gets: the kernel applies the
// process's mask, which reading would mean changing for every thread for a moment. Empty
// when no such file could be made.
CString MakePartFile(const CString& target)
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, int(sizeof kChars) - 2);
    const int slash = target.ReverseFind('/');
    const CString stem = target.Left(slash + 1) + "." + target.Mid(slash + 1) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        CString name = stem;
        for (int i = 0; i < 6; ++i)
            name += kChars[pick(random)];
        const int fd = ::open(name.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return CString();
}
} // namespace

namespace {

CString NameOfPath(const CString& path) { return path.Mid(path.ReverseFind('/') + 1); }

// The text of a failed transfer with the server's own reply after it, when the server gave
// one (a refused store, a disk that filled, a refusal at the file's end).
CString WithServerReply(const CString& text, const CException& e)
{
    const auto* net = dynamic_cast<const CInternetException*>(&e);
    return net ? text + ServerAnswered(net->m_strReply) : text;
}

bool IsUtf8(const CString& s)
{
    const QByteArray bytes(s.GetString(), s.GetLength());
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

CTransferEngine::CTransferEngine(Direction direction, CFtpConnection* connection)
    : m_direction(direction), m_pConnection(connection)
{
}

CTransferEngine::~CTransferEngine()
{
    m_timer = false;
    CloseFiles();
}

CString CTransferEngine::FormatRate(std::uint64_t v)
{
    const double value = double(v);
    const char* unit = " bytes";
    double divisor = 1;
    const double kB = 1024.0, MB = kB * 1024, GB = MB * 1024, TB = GB * 1024;
    if (value > TB) {
        unit = " TB";
        divisor = TB;
    } else if (value > GB) {
        unit = " GB";
        divisor = GB;
    } else if (value > MB) {
        unit = " MB";
        divisor = MB;
    } else if (value > kB) {
        unit = " kB";
        divisor = kB;
    }
    double q = value / divisor;
    CString s;
    if (q >= 1000)
        s.Format("%lld", static_cast<long long>(q));
    else
        s.Format("%.3g", q);
    return s + unit;
}

int CTransferEngine::Percent(std::uint64_t done, std::uint64_t size)
{
    if (size == 0)
        return 0;
    unsigned __int128 p = static_cast<unsigned __int128>(done) * 100 / size;
    return p > 100 ? 100 : int(p);
}

CString CTransferEngine::LocalNameFor(const CString& remoteName)
{
    if (IsUtf8(remoteName))
        return remoteName;
    static const char hex[] = "0123456789ABCDEF";
    CString out;
    for (int i = 0; i < remoteName.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(remoteName[i]);
        if (c >= 0x80 || c == '%') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

CFileEntry* CTransferEngine::Adopt(std::unique_ptr<CFileEntry> entry)
{
    m_owned.push_back(std::move(entry));
    return m_owned.back().get();
}

void CTransferEngine::Skip(const CString& name, const CString& where, const char* why)
{
    AddHistoryEvent(FtpFormat("Failed:%s", {name.GetString()}), FtpFormat(why, {where.GetString()}), HISTORY_ERROR);
}

CString CTransferEngine::CloseFiles()
{
    m_localFile.Abort();
    if (!m_strPartPath.IsEmpty()) {
        // A cut download never takes the target's name: the target stays as it was.
        ::unlink(m_strPartPath.GetString());
        m_strPartPath.Empty();
    }
    if (m_pRemoteFile) {
        // Ends the data connection without completing the store.
        m_pRemoteFile->Abort();
        m_pRemoteFile.reset();
    }
    if (!m_bServerPartial)
        return CString();
    m_bServerPartial = false;
    // A server keeps what arrived before the connection closed, where it looks whole: it
    // goes. Only what this upload sent: a file it was to replace stays as it was.
    if (m_pConnection && (m_pConnection->Remove(m_strUploadPath) || !ServerHolds(m_strUploadPath)))
        return CString();
    AddHistoryEvent(FtpFormat("Failed:%s", {m_strFileName.GetString()}), IncompleteText(m_strUploadPath),
                    HISTORY_ERROR);
    return m_strUploadPath;
}

bool CTransferEngine::ServerHolds(const CString& remotePath)
{
    std::uint64_t size = 0;
    if (m_pConnection->GetRemoteFileSize(remotePath, size))
        return true;
    // Gone only when the server said so (a refusal, or a listing without it); a link that
    // broke tells nothing.
    return m_pConnection->GetLastError() != ERROR_INTERNET_EXTENDED_ERROR;
}

CString CTransferEngine::IncompleteText(const CString& remotePath) const
{
    // Under a temporary name beside its target lies the new file, maybe whole: a partial
    // upload, while the target itself was left as it was.
    if (remotePath != m_strRemotePath)
        return FtpFormat("The partial upload %s of %s on the server could not be removed.",
                         {remotePath.GetString(), m_strRemotePath.GetString()});
    return FtpFormat("The file %s on the server is incomplete and could not be removed.", {remotePath.GetString()});
}

void CTransferEngine::RemoveLeftTemporaries()
{
    const auto listed = m_serverFiles.find(m_strTargetFolder);
    if (listed == m_serverFiles.end() || !m_pConnection)
        return;
    // What an upload of this file that never ended (a crash, a cut link) left beside it.
    for (auto it = listed->second.begin(); it != listed->second.end();) {
        if (CFtpConnection::IsTemporaryNameOf(*it, m_strFileName)) {
            m_pConnection->Remove(m_strTargetFolder + *it);
            it = listed->second.erase(it);
        } else {
            ++it;
        }
    }
}

void CTransferEngine::CancelFile()
{
    const CString left = CloseFiles();
    if (!left.IsEmpty())
        AfxMessageBox(IncompleteText(left), MB_OK | MB_ICONEXCLAMATION);
}

CTransferEngine::Replace CTransferEngine::AskReplace(const CString& target, bool unknown)
{
    if (m_bReplaceAll)
        return Replace::yes;
    const CString question = unknown
        ? FtpFormat("The server does not tell whether the file %s already exists. Do you want to upload it "
                    "anyway, replacing any file of that name?",
                    {target.GetString()})
        : FtpFormat("The file %s already exists. Do you want to replace it?", {target.GetString()});
    switch (AfxMessageBox(question, MB_YESNOALLCANCEL | MB_ICONQUESTION)) {
    case IDNO: return Replace::no;
    case IDCANCEL: return Replace::cancel;
    case IDYESTOALL: m_bReplaceAll = true; return Replace::yes;
    default: return Replace::yes;
    }
}

CTransferEngine::Held CTransferEngine::ServerHasFile(const CString& folder, const CString& name)
{
    if (!m_pConnection)
        return Held::no; // nothing is sent without one
    auto known = m_serverFiles.find(folder);
    if (known == m_serverFiles.end()) {
        // One listing per folder: the files of a folder are asked about together.
        CString listed = folder;
        if (listed.GetLength() > 1 && listed[listed.GetLength() - 1] == '/')
            listed = listed.Left(listed.GetLength() - 1);
        std::vector<CFtpListEntry> entries;
        std::set<CString> names;
        if (m_pConnection->ListFolder(listed, entries) == 0) {
            for (const CFtpListEntry& e : entries)
                if (!e.directory)
                    names.insert(e.name);
        } else {
            // An upload-only folder: a refused listing says nothing of what it holds.
            m_unlisted.insert(folder);
        }
        known = m_serverFiles.emplace(folder, std::move(names)).first;
    }
    if (known->second.count(name))
        return Held::yes;
    if (!m_unlisted.count(folder))
        return Held::no;
    std::uint64_t size = 0;
    if (m_pConnection->GetRemoteFileSize(folder + name, size))
        return Held::yes;
    // A refusal of SIZE there may mean no such file, or only that it may not be looked at.
    return Held::unknown;
}

bool CTransferEngine::ServerHoldsWhole(const CString& folder, const CString& path, std::uint64_t length)
{
    std::uint64_t held = 0;
    if (m_pConnection->GetRemoteFileSize(path, held))
        return held == length;
    // Where the server tells neither, its confirmation of the store is all there is.
    return m_unlisted.count(folder) && m_pConnection->GetLastError() == ERROR_INTERNET_EXTENDED_ERROR;
}

CTransferEngine::Placed CTransferEngine::PutInPlace()
{
    CString lies = m_strUploadPath;
    const CFtpConnection::Replaced replaced = m_pConnection->ReplaceWith(lies, m_strRemotePath);
    m_strUploadPath = lies;
    if (replaced == CFtpConnection::Replaced::yes)
        return Placed::yes;
    CString why;
    // the server's own reason, read before anything else is asked of it
    const CString answered = ServerAnswered(m_pConnection->GetRefusal());
    if (replaced == CFtpConnection::Replaced::refused) {
        // The old file stays; the new one under its temporary name goes.
        m_bServerPartial = true;
        const CString left = CloseFiles();
        why = FtpFormat("The server refused to rename %s to %s. The file on the server was kept as it was.",
                        {m_strUploadPath.GetString(), m_strRemotePath.GetString()})
            + answered;
        if (!left.IsEmpty())
            why += "\r\n" + IncompleteText(left);
    } else if (replaced == CFtpConnection::Replaced::oldRemoved) {
        why = FtpFormat("The server removed %s but refused to give the new file its name: it is kept as %s.",
                        {m_strRemotePath.GetString(), m_strUploadPath.GetString()})
            + answered;
    } else {
        m_bServerPartial = true;
        return Placed::broken;
    }
    AddHistoryEvent(FtpFormat("Failed:%s", {m_strFileName.GetString()}), why, HISTORY_ERROR);
    m_problems.push_back(why);
    return Placed::problem;
}

CTransferEngine::Result CTransferEngine::Fail(const CString& description)
{
    if (m_step.CancelPending()) {
        // The failure is the cancelled wait: the user's Cancel, not an error.
        m_timer = false;
        CancelFile();
        return cancelled;
    }
    AddHistoryEvent(FtpFormat("Failed:%s", {m_strFileName.GetString()}), description, HISTORY_ERROR);
    // A failed upload is abandoned, never completed: the server must not confirm a short file.
    m_timer = false;
    const CString left = CloseFiles();
    AfxMessageBox(left.IsEmpty() ? description : description + "\r\n" + IncompleteText(left), MB_OK | MB_ICONERROR);
    return cancelled;
}

CTransferEngine::Result CTransferEngine::Guarded(const std::function<Result()>& step)
{
    return m_step.Run(running, cancelled, step, [this] {
        m_timer = false;
        CancelFile();
    });
}

CTransferEngine::Result CTransferEngine::Start()
{
    m_nTotal = int(m_queue.size());
    m_startTime = Now();
    return Guarded([this] { return NextFile(); });
}

void CTransferEngine::ExpandUploadFolder(const CFileEntry& folder)
{
    QDir dir(folder.m_strPath.ToQString());
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    CString target = folder.m_strTarget + folder.m_strName + "/";
    for (const QFileInfo& info : items) {
        CString name = CString::FromQString(info.fileName());
        CString path = folder.m_strPath;
        if (path.IsEmpty() || path[path.GetLength() - 1] != '/')
            path += '/';
        path += name;
        // Links are never followed (a link to a parent folder would never end), and only
        // plain files and folders are sent.
        if (info.isSymLink()) {
            Skip(name, path, "Symbolic link skipped: %s");
            continue;
        }
        if (!info.isDir() && !info.isFile()) {
            Skip(name, path, "Not a regular file, skipped: %s");
            continue;
        }
        auto e = std::make_unique<CFileEntry>();
        e->m_strName = name;
        e->m_nKind = info.isDir() ? CFileEntry::folder : CFileEntry::file;
        e->m_time = info.lastModified().toSecsSinceEpoch();
        e->m_strPath = path;
        e->m_nSize = info.isDir() ? 0 : std::uint64_t(info.size());
        e->m_strTarget = target;
        m_queue.push_front(Adopt(std::move(e)));
        ++m_nTotal;
    }
}

void CTransferEngine::ExpandDownloadFolder(const CFileEntry& folder)
{
    CFtpFileFind find(m_pConnection);
    CString target = folder.m_strTarget + LocalNameFor(folder.m_strName) + "/";
    BOOL more = find.FindFile(folder.m_strPath + "/*");
    if (!more && find.GetLastError() != ERROR_NO_MORE_FILES && !m_step.CancelPending()) {
        // A refused listing is not an empty folder: logged, and the rest goes on.
        const CString why = FtpFormat("Error reading remote folder %s", {folder.m_strPath.GetString()});
        AddHistoryEvent(FtpFormat("Failed:%s", {folder.m_strName.GetString()}), why, HISTORY_ERROR);
        m_problems.push_back(why);
        return;
    }
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        CString name = find.GetFileName();
        // A server's name must never climb out of the target folder or name a sub-path.
        if (!IsSafeFtpName(name)) {
            LogUnsafeName(name, folder.m_strPath);
            continue;
        }
        auto e = std::make_unique<CFileEntry>();
        e->m_strName = name;
        e->m_strPath = find.GetFilePath();
        e->m_nKind = find.IsDirectory() ? CFileEntry::folder : CFileEntry::file;
        e->m_nSize = find.GetLength();
        e->m_time = find.GetLastWriteTime();
        e->m_strTarget = target;
        m_queue.push_front(Adopt(std::move(e)));
        ++m_nTotal;
    }
}

CTransferEngine::Result CTransferEngine::NextFile()
{
    for (;;) {
        if (m_step.CancelPending())
            return cancelled;
        if (m_queue.empty())
            return Finish();
        CFileEntry* entry = m_queue.front();
        m_queue.pop_front();
        ++m_nCurrent;
        if (!entry)
            return cancelled;
        if (!IsSafeFtpName(entry->m_strName)) {
            LogUnsafeName(entry->m_strName, entry->m_strPath);
            continue;
        }
        if (entry->m_nKind != CFileEntry::file) {
            if (!m_pConnection)
                return cancelled;
            if (m_direction == upload) {
                CString remoteFolder = entry->m_strTarget + entry->m_strName;
                m_pConnection->CreateDirectory(remoteFolder); // an existing folder is fine
                AddHistoryEvent(TranslateText("Creating Remote Folder"), remoteFolder, HISTORY_FOLDER);
                ExpandUploadFolder(*entry);
            } else {
                CString localFolder = entry->m_strTarget + LocalNameFor(entry->m_strName);
                // Made under the bytes of the name that the files inside are opened under.
                if (::mkdir(localFolder.GetString(), 0777) != 0 && errno != EEXIST)
                    return Fail(FtpFormat("Error writing local file %s", {localFolder.GetString()}));
                AddHistoryEvent(TranslateText("Creating Local Folder"), localFolder, HISTORY_FOLDER);
                ExpandDownloadFolder(*entry);
            }
            continue;
        }

        m_nBytesDone = 0;
        m_nPercent = 0;
        if (m_direction == upload) {
            m_strLocalPath = entry->m_strPath;
            m_strFileName = NameOfPath(m_strLocalPath);
            m_strRemotePath = entry->m_strTarget + m_strFileName;
            m_strTargetFolder = entry->m_strTarget;
            m_strUploadPath = m_strRemotePath;
            if (const Held held = ServerHasFile(entry->m_strTarget, m_strFileName); held != Held::no) {
                const Replace answer = AskReplace(m_strRemotePath, held == Held::unknown);
                if (answer == Replace::cancel)
                    return cancelled;
                if (answer == Replace::no)
                    continue;
                // The old file stays whole until the new one is: a cancel or a broken link
                // then loses neither.
                m_strUploadPath = CFtpConnection::TemporaryNameBeside(m_strRemotePath);
            }
            if (m_step.CancelPending())
                return cancelled;
            // Opening a pipe or a device would hang or never end: only plain files are read.
            struct stat st {};
            CFileException error;
            if (stat(m_strLocalPath, &st) != 0 || !S_ISREG(st.st_mode)
                || !m_localFile.Open(m_strLocalPath, CFile::modeRead | CFile::typeBinary, &error))
                return Fail(FtpFormat("Error reading local file %s", {m_strLocalPath.GetString()}));
            m_nFileSize = m_localFile.GetLength();
        } else {
            m_strRemotePath = entry->m_strPath;
            m_strFileName = NameOfPath(m_strRemotePath);
            if (!IsSafeFtpName(m_strFileName)) {
                LogUnsafeName(m_strFileName, m_strRemotePath);
                continue;
            }
            m_strLocalPath = entry->m_strTarget + LocalNameFor(m_strFileName);
            if (const QFileInfo existing(m_strLocalPath.ToQString()); existing.exists() && !existing.isDir()) {
                const Replace answer = AskReplace(m_strLocalPath);
                if (answer == Replace::cancel)
                    return cancelled;
                if (answer == Replace::no)
                    continue;
            }
            m_strPartPath = MakePartFile(m_strLocalPath);
            if (m_strPartPath.IsEmpty())
                return Fail(FtpFormat("Error writing local file %s", {m_strLocalPath.GetString()}));
            CFileException error;
            if (!m_localFile.Open(m_strPartPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error))
                return Fail(FtpFormat("Error writing local file %s", {m_strLocalPath.GetString()}));
        }
        if (!m_pConnection) {
            CloseFiles();
            return cancelled;
        }
        try {
            m_pRemoteFile.reset(m_pConnection->OpenFile(m_direction == upload ? m_strUploadPath : m_strRemotePath,
                                                        m_direction == upload ? GENERIC_WRITE : GENERIC_READ,
                                                        FTP_TRANSFER_TYPE_BINARY, 1));
            m_bServerPartial = m_direction == upload;
        } catch (const CInternetException& e) {
            return Fail(WithServerReply(m_direction == upload
                                            ? FtpFormat("Error writing remote file %s", {m_strRemotePath.GetString()})
                                            : FtpFormat("Error reading remote file %s", {m_strRemotePath.GetString()}),
                                        e));
        }
        if (m_direction == download) {
            m_nFileSize = entry->m_nSize;
            m_nListedSize = entry->m_nSize;
        }
        m_timer = true;
        return running;
    }
}

CTransferEngine::Result CTransferEngine::Finish()
{
    m_timer = false;
    if (m_problems.empty())
        return finishedOk;
    CString text = TranslateText("The transfer ended, but these could not be done:");
    for (const CString& p : m_problems)
        text += "\r\n" + p;
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    return finishedWithErrors;
}

CTransferEngine::Result CTransferEngine::Tick()
{
    return Guarded([this] { return TickStep(); });
}

CTransferEngine::Result CTransferEngine::TickStep()
{
    if (!m_pConnection) {
        m_timer = false;
        CancelFile();
        return cancelled;
    }
    if (!m_timer)
        return cancelled;
    const auto until = std::chrono::steady_clock::now() + m_tickBudget;
    Result r = running;
    do
        r = MoveBlock(until);
    while (r == running && m_timer && !m_step.CancelPending() && std::chrono::steady_clock::now() < until);
    if (r == running && m_timer)
        UpdateTexts();
    return r;
}

CTransferEngine::Result CTransferEngine::MoveBlock(std::chrono::steady_clock::time_point until)
{
    if (m_block.size() != kBlockSize)
        m_block.resize(kBlockSize);
    const bool up = m_direction == upload;
    // Waits only when the link cannot take or give anything now, and not beyond the tick.
    // An upload whose bytes are all handed over reads its end at once.
    const bool ready =
        up ? m_nBytesDone >= m_nFileSize || m_pRemoteFile->WriteRoom() >= kBlockSize : m_pRemoteFile->ReadReady();
    if (!ready) {
        try {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            m_pRemoteFile->Pump(int(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        } catch (const CException& e) {
            return Fail(WithServerReply(up ? FtpFormat("Error writing remote file %s", {m_strRemotePath.GetString()})
                                           : FtpFormat("Error reading remote file %s", {m_strRemotePath.GetString()}),
                                        e));
        }
        return running;
    }
    UINT got = 0;
    try {
        got = up ? m_localFile.Read(m_block.data(), kBlockSize) : m_pRemoteFile->Read(m_block.data(), kBlockSize);
    } catch (const CException& e) {
        return Fail(up ? FtpFormat("Error reading local file %s", {m_strLocalPath.GetString()})
                       : WithServerReply(FtpFormat("Error reading remote file %s", {m_strRemotePath.GetString()}), e));
    }
    if (got == 0)
        return EndOfFile();
    try {
        if (up)
            m_pRemoteFile->Write(m_block.data(), got);
        else
            m_localFile.Write(m_block.data(), got);
    } catch (const CException& e) {
        return Fail(up ? WithServerReply(FtpFormat("Error writing remote file %s", {m_strRemotePath.GetString()}), e)
                       : FtpFormat("Error writing local file %s", {m_strLocalPath.GetString()}));
    }
    m_nBytesDone += got;
    m_nPercent = Percent(m_nBytesDone, m_nFileSize);
    return running;
}

CTransferEngine::Result CTransferEngine::EndOfFile()
{
    // Done only once the other side confirmed: the server's final reply for an upload,
    // a clean close of the local file for a download.
    std::uint64_t length = m_direction == upload ? m_localFile.GetLength() : m_nBytesDone;
    try {
        if (m_direction == upload) {
            m_localFile.Close();
            m_pRemoteFile->Close();
        } else {
            m_pRemoteFile->Close();
            m_localFile.Close();
        }
    } catch (const CException& e) {
        return Fail(m_direction == upload
                        ? WithServerReply(FtpFormat("Error writing remote file %s", {m_strRemotePath.GetString()}), e)
                        : FtpFormat("Error writing local file %s", {m_strLocalPath.GetString()}));
    }
    m_pRemoteFile.reset();
    // The server's "226" is not proof: it must hold the whole file.
    std::uint64_t held = 0;
    if (m_direction == upload && !ServerHoldsWhole(m_strTargetFolder, m_strUploadPath, length))
        return Fail(FtpFormat("Error writing remote file %s", {m_strRemotePath.GetString()}));
    if (m_direction == upload && m_strUploadPath != m_strRemotePath) {
        m_bServerPartial = false;
        switch (PutInPlace()) {
        case Placed::yes: break;
        case Placed::problem: m_timer = false; return NextFile(); // told at the end
        case Placed::broken: return Fail(FtpFormat("Error writing remote file %s", {m_strRemotePath.GetString()}));
        }
    }
    m_bServerPartial = false;
    if (m_direction == upload)
        RemoveLeftTemporaries();
    if (m_direction == download) {
        // Nor is a closed data connection: the bytes must be as many as the server holds
        // (SIZE), or as it listed when it does not answer SIZE.
        const std::uint64_t expected = m_pConnection->GetRemoteFileSize(m_strRemotePath, held) ? held : m_nListedSize;
        if (length != expected)
            return Fail(FtpFormat("Error reading remote file %s", {m_strRemotePath.GetString()}));
        if (::rename(m_strPartPath.GetString(), m_strLocalPath.GetString()) != 0)
            return Fail(FtpFormat("Error writing local file %s", {m_strLocalPath.GetString()}));
        m_strPartPath.Empty();
    }
    if (m_direction == upload)
        AddHistoryEvent(FtpFormat("Uploaded: %s", {m_strFileName.GetString()}),
                        FtpFormat("%d bytes sent OK   From: %s   To: %s",
                                  {length, m_strLocalPath.GetString(), m_strRemotePath.GetString()}),
                        HISTORY_UPLOADED);
    else
        AddHistoryEvent(FtpFormat("Downloaded: %s", {m_strFileName.GetString()}),
                        FtpFormat("%d bytes received OK   From: %s   To: %s",
                                  {length, m_strRemotePath.GetString(), m_strLocalPath.GetString()}),
                        HISTORY_DOWNLOADED);
    m_timer = false;
    return NextFile();
}

void CTransferEngine::UpdateTexts()
{
    m_strStatus = FtpFormat(m_direction == upload ? "File name: %s\r\nFile size: %d\r\nBytes sent: %d"
                                                  : "File name: %s\r\nFile size: %d\r\nBytes received: %d",
                            {m_strFileName.GetString(), m_nFileSize, m_nBytesDone});
    std::time_t now = Now();
    if (now != m_startTime) {
        std::uint64_t seconds = now > m_startTime ? std::uint64_t(now - m_startTime) : 1;
        m_strStatus += "\r\n";
        m_strStatus += FtpFormat("Transfer Rate: %s/sec", {FormatRate(m_nBytesDone / seconds).GetString()});
    }
    m_strCount = FtpFormat("File %d of %d", {std::int64_t(m_nCurrent), std::int64_t(m_nTotal)});
}

void CTransferEngine::Cancel()
{
    m_timer = false;
    // A step on the stack still uses the files: it ends them when its wait is over.
    if (!m_step.DeferCancel(m_pConnection))
        CancelFile();
}
