#include "document/SafeSave.h"

#include "framework/core/Exceptions.h"
#include "framework/core/OwnNames.h"
#include "framework/core/Paths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace project {

CString BackupFolder() { return tessel::AppDataFolder() + "TesselBackups/"; }

CString MakeBackupCopy(const CString& path)
{
    QFileInfo info(path.ToQString());
    if (path.IsEmpty() || !info.isFile())
        return CString();
    CString folder = BackupFolder();
    if (!QDir().mkpath(folder.ToQString()))
        return CString();
    CString target = folder
        + CString::Formatted("%s-%lld.kjproj", CString::FromQString(info.completeBaseName()).GetString(),
                             (long long)std::time(nullptr));
    // QFile::copy refuses an existing target, as the backup must
    if (!QFile::copy(info.filePath(), target.ToQString()))
        return CString();
    return target;
}

namespace {

// What marks a save's temporary file, so that one a killed save left is told from a user's
// own file of any name or content: its name is one of our own (tessel::MakeOwnName, a stem
// holding kNameMark), which it has from the moment it is made to the moment it takes the
// target's name. A named temporary also begins with kContentMark in place of its first bytes
// until the save has written all of it (which no finished file keeps), so a file that is not
// whole never looks like a project. Saves before the names of our own named their temporaries
// stem + six letters and marked them by content or by kAttributeMark only: such a name counts
// as ours when the file carries one of those marks. No save may hold a file that is removed.
constexpr std::string_view kNameMark = ".tessel-save-";
constexpr std::string_view kContentMark{"\x89Tessel unfinished save\r\n\x1A\n\0\0\0\0", 32};
static_assert(kContentMark.size() == 32);
constexpr const char* kAttributeMark = "user.tessel.unfinished-save";
constexpr int kEarlierTail = 6; // the six letters of an earlier save's temporary

// The longest file name the folder takes, in bytes (NAME_MAX where it cannot be asked).
long NameLimit(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

// "." + the target's name + kNameMark; tail characters follow. A name too long to leave
// room for them is shortened, never inside a character.
QString TemporaryStem(const QString& targetName, long nameLimit, int tail)
{
    QByteArray name = QFile::encodeName(targetName);
    const qsizetype room = qsizetype(std::max(1L, nameLimit - long(1 + kNameMark.size() + tail)));
    if (name.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return QLatin1Char('.') + QFile::decodeName(name) + QLatin1String(kNameMark.data(), kNameMark.size());
}

// A name as the system takes it, for the names of our own.
CString NameBytes(const QString& name) { return CString(QFile::encodeName(name).toStdString()); }

// The stem of the temporaries a save of the target makes now.
QString OwnStem(const QFileInfo& target)
{
    return TemporaryStem(target.fileName(), NameLimit(target.absolutePath()), tessel::kOwnNameTail);
}

// A fresh temporary file name beside the target, as the system takes it.
QByteArray FreshTemporary(const QFileInfo& target)
{
    const CString name = tessel::MakeOwnName(NameBytes(OwnStem(target)));
    return QFile::encodeName(target.absolutePath() + QLatin1Char('/')) + QByteArray(name.GetString(), name.GetLength());
}

// An earlier save's temporary name for a target: the stem + six letters or digits.
bool IsEarlierTemporaryName(const QString& entry, const QString& stem)
{
    if (entry.size() != stem.size() + kEarlierTail || !entry.startsWith(stem))
        return false;
    for (qsizetype i = stem.size(); i < entry.size(); ++i) {
        const QChar c = entry[i];
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

// Whether the open file carries a mark of an unfinished save: it begins with it, or holds
// it as an attribute.
bool CarriesMark(int fd)
{
    char head[kContentMark.size()];
    if (::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head)
        && std::memcmp(head, kContentMark.data(), sizeof head) == 0)
        return true;
    return ::fgetxattr(fd, kAttributeMark, nullptr, 0) >= 0;
}

// The file a save of path writes: where a symbolic link points (followed to its end), so
// that the link stays and its target receives the save.
QString SaveTarget(const CString& path)
{
    QString p = QFileInfo(path.ToQString()).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) { // the system's own limit on a chain of links
        const QFileInfo info(p);
        if (!info.isSymLink())
            break;
        p = info.symLinkTarget();
    }
    return p;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A temporary file nobody writes any more: a save holds a lock on its temporary until it
// is renamed or removed, so one we can lock was left by a save that was killed. Removed
// under our lock, only while the name still is the file we locked, and, for a name that is
// not one of our own, only when it still carries a mark that only an unfinished save writes.
bool RemoveIfStale(const QString& file, bool ownName)
{
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat held, named; // filled before they are compared
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
        && (ownName || CarriesMark(fd)) && ::lstat(name.constData(), &named) == 0 && SameFile(held, named))
        removed = ::unlink(name.constData()) == 0;
    ::close(fd); // releases the lock
    return removed;
}

// Whatever went wrong with the temporary file is the user's file that was not saved.
template <typename Fn> void NamingTarget(const CString& path, Fn&& fn)
{
    try {
        fn();
    } catch (CFileException& e) {
        e.m_strFileName = path;
        throw;
    } catch (CArchiveException& e) {
        e.m_strFileName = path;
        throw;
    }
}

// The temporary file of a save. Until Finish a named one begins with kContentMark: the
// writer's first bytes are held here and written in its place only once all the rest is, so
// a file that is not whole never begins as a project does. The disk starts writing what
// was handed over while the rest is still being formatted, so the flush before the rename
// waits for little more than the last part.
class CWriteBehindFile : public CFile {
public:
    // A file opened elsewhere: written here, closed with this object.
    void Adopt(int fd, const CString& path)
    {
        m_fd = fd;
        m_path = path;
    }
    // Right after Adopt, for a file with a name: the mark takes the place of the bytes to come.
    void Begin()
    {
        PutAt(kContentMark.data(), kContentMark.size(), 0);
        m_marked = true;
        m_end = 0;
    }
    void Write(const void* buf, UINT count) override
    {
        std::uint64_t at = GetPosition();
        const char* bytes = static_cast<const char*>(buf);
        UINT rest = count;
        if (m_marked && at < kContentMark.size()) {
            // Held back: the mark stays in their place, never overwritten until Finish.
            const UINT held = UINT(std::min<std::uint64_t>(rest, kContentMark.size() - at));
            std::memcpy(m_head + at, bytes, held);
            bytes += held;
            rest -= held;
            at += held;
            Seek(std::int64_t(at), begin);
        }
        if (rest > 0)
            CFile::Write(bytes, rest);
        m_end = std::max(m_end, at + rest);
        m_unstarted += count;
        if (m_unstarted >= kStep) {
            // Every dirty page of the file not yet on its way (so a rewritten header is
            // included). A hint: where the system cannot, the flush does all the work.
            ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            m_unstarted = 0;
        }
    }
    std::uint64_t GetLength() const override { return m_end; }
    void SetLength(std::uint64_t length) override
    {
        CFile::SetLength(m_marked ? std::max<std::uint64_t>(length, kContentMark.size()) : length);
        m_end = length;
    }
    // Everything is written and reaches the disk; a marked file's first bytes then take the
    // mark's place and it gets its length, on the disk too before it may take the target's
    // name. The file stays open.
    void Finish()
    {
        Flush();
        if (!m_marked)
            return;
        PutAt(m_head, std::size_t(std::min<std::uint64_t>(m_end, kContentMark.size())), 0);
        if (m_end < kContentMark.size())
            CFile::SetLength(m_end);
        Flush();
        m_marked = false;
    }
    int Handle() const { return m_fd; }

private:
    void PutAt(const void* data, std::size_t count, std::uint64_t offset)
    {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t r = ::pwrite(m_fd, static_cast<const char*>(data) + done, count - done, off_t(offset + done));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                ThrowOsError(errno);
            }
            done += std::size_t(r);
        }
    }

    static constexpr std::uint64_t kStep = 4u << 20;
    std::uint64_t m_unstarted = 0;
    std::uint64_t m_end = 0; // the length the writer gave the file
    bool m_marked = false;
    char m_head[kContentMark.size()] = {};
};

// The permissions the saved file gets: the old file's, or the usual ones for a new file.
mode_t SavedFileMode(const QString& target)
{
    struct stat st;
    return ::stat(QFile::encodeName(target).constData(), &st) == 0 ? mode_t(st.st_mode & 0777) : mode_t(0644);
}

// A save replaces a regular file only: the rename would put a project file in the place
// of a pipe, a socket, a device (for root, the system's own) or a folder, and nothing could
// give it back. A project file the user may not write is kept, as a read-only folder keeps
// it. Both are refused before anything is written. The system lets root write any file, so
// a file nobody may write (its mode says so) counts as read-only for root as well.
void RefuseTargetNotToReplace(const CString& path, const QString& target)
{
    const QByteArray name = QFile::encodeName(target);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return; // a new file
    if (S_ISDIR(st.st_mode))
        AfxThrowFileException(CFileException::isFolder, EISDIR, path);
    if (!S_ISREG(st.st_mode))
        AfxThrowFileException(CFileException::notAFileToReplace, EINVAL, path);
    if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        AfxThrowFileException(CFileException::accessDenied, EACCES, path);
}

// Whether tests asked for named temporary files only.
std::atomic<bool> g_namedOnly{false};

// Saves through a file that has no name until all of it is on the disk (where the file
// system makes such files): a save killed meanwhile leaves nothing behind. The finished
// file is given a name of our own beside the target for the moment before it takes the
// target's place. False, having written nothing, where no such file can be made here.
bool SaveThroughUnnamedFile(const CString& path, const QString& target, const std::function<void(CFile&)>& writer)
{
    if (g_namedOnly.load())
        return false;
    const QFileInfo info(target);
    const int fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const CString proc = CString::Formatted("/proc/self/fd/%d", fd);
    if (::access(proc.GetString(), F_OK) != 0) {
        ::close(fd); // it could not be given a name
        return false;
    }
    // Held until it has the target's name, as a named temporary is.
    ::flock(fd, LOCK_EX);
    CWriteBehindFile file;
    file.Adopt(fd, path);
    NamingTarget(path, [&] {
        writer(file);
        file.Finish(); // data on disk before it has a name
        if (::fchmod(fd, SavedFileMode(target)) != 0)
            AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, path);
    });
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray named = FreshTemporary(info);
        if (::linkat(AT_FDCWD, proc.GetString(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, path);
        }
        if (std::rename(named.constData(), QFile::encodeName(target).constData()) != 0) {
            const int err = errno;
            ::unlink(named.constData());
            AfxThrowFileException(CFileException::OsErrorToCause(err), err, path);
        }
        file.Close();
        return true;
    }
    AfxThrowFileException(CFileException::accessDenied, 0, path);
}

// A named temporary file beside the target, made and locked by this save until it takes
// the target's name (Keep) or is removed with this object.
class CNamedTemporary {
public:
    CNamedTemporary(const CString& path, const QFileInfo& target)
    {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const QByteArray name = FreshTemporary(target);
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                const int err = errno;
                int cause = CFileException::OsErrorToCause(err);
                if (!QFileInfo(target.absolutePath()).isDir())
                    cause = CFileException::folderGone; // removed or renamed since it was chosen
                else if (cause == CFileException::genericException)
                    cause = CFileException::accessDenied; // the folder takes no new file
                AfxThrowFileException(cause, err, path);
            }
            // Held until the rename: another save's clean-up leaves a locked temporary alone.
            // One that removed ours before the lock was taken makes us start again.
            ::flock(fd, LOCK_EX);
            if (IsNamed(fd, name)) {
                m_fd = fd;
                m_name = name;
            } else {
                ::close(fd); // the name is gone or another's
            }
        }
        if (m_fd < 0)
            AfxThrowFileException(CFileException::accessDenied, 0, path);
    }
    ~CNamedTemporary()
    {
        if (m_fd < 0)
            return;
        if (IsNamed(m_fd, m_name)) // removed while still ours: the lock is held until close
            ::unlink(m_name.constData());
        ::close(m_fd);
    }
    CNamedTemporary(const CNamedTemporary&) = delete;
    CNamedTemporary& operator=(const CNamedTemporary&) = delete;

    // A descriptor of its own for the writer, so that the lock stays with this object.
    int Reopen() const
    {
        const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            AfxThrowFileException(CFileException::OsErrorToCause(errno), errno);
        return fd;
    }
    const QByteArray& Name() const { return m_name; }
    // It took the target's name: nothing to remove, and the lock goes.
    void Keep()
    {
        ::close(m_fd);
        m_fd = -1;
    }

private:
    static bool IsNamed(int fd, const QByteArray& name)
    {
        struct stat held, named; // filled before they are compared
        return ::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 && SameFile(held, named);
    }

    int m_fd = -1;
    QByteArray m_name;
};

} // namespace

int RemoveLeftoverTemporaries(const CString& path)
{
    const QFileInfo info(SaveTarget(path));
    const QDir folder(info.absolutePath());
    const CString own = NameBytes(OwnStem(info));
    const QString earlier = TemporaryStem(info.fileName(), NameLimit(folder.path()), kEarlierTail);
    int removed = 0;
    // Plain files only: a link of that name is not ours to follow or remove.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink())
            continue;
        const bool ownName = tessel::IsOwnName(NameBytes(e.fileName()), own);
        if ((ownName || IsEarlierTemporaryName(e.fileName(), earlier)) && RemoveIfStale(e.filePath(), ownName))
            ++removed;
    }
    return removed;
}

void SaveFileSafely(const CString& path, const std::function<void(CFile&)>& writer)
{
    const QString target = SaveTarget(path);
    RefuseTargetNotToReplace(path, target);
    // A save killed earlier (crash, power cut) left its temporary file here; one that
    // another save is writing now stays.
    RemoveLeftoverTemporaries(path);
    if (SaveThroughUnnamedFile(path, target, writer))
        return;
    // A named temporary file, locked until it takes the target's place, and marked by its
    // name all along; by its first bytes too until it is whole.
    CNamedTemporary temp(path, QFileInfo(target));
    NamingTarget(path, [&] {
        CWriteBehindFile file;
        file.Adopt(temp.Reopen(), path);
        file.Begin();
        writer(file);
        file.Finish(); // data on disk before the rename
        ::fchmod(file.Handle(), SavedFileMode(target));
        file.Close();
    });
    if (std::rename(temp.Name().constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        AfxThrowFileException(err == ENOENT && !QFileInfo(QFileInfo(target).absolutePath()).isDir()
                                  ? int(CFileException::folderGone)
                                  : CFileException::OsErrorToCause(err),
                              err, path);
    }
    temp.Keep(); // the name now belongs to the saved file
}

void UseNamedTemporariesOnly(bool namedOnly) { g_namedOnly.store(namedOnly); }

} // namespace project
