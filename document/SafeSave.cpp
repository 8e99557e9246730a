#include "document/SafeSave.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Paths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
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

// The longest file name the folder takes, in bytes (NAME_MAX where it cannot be asked).
long NameLimit(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

// "." + the target's name + "."; the six letters of the temporary follow. A name too long
// to leave room for them is shortened, never inside a character.
QString TemporaryStem(const QString& targetName, long nameLimit)
{
    QByteArray name = QFile::encodeName(targetName);
    const qsizetype room = qsizetype(std::max(1L, nameLimit - 8));
    if (name.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return QLatin1Char('.') + QFile::decodeName(name) + QLatin1Char('.');
}

// Our temporary name for a target: the stem + six letters or digits.
bool IsOurTemporaryName(const QString& entry, const QString& stem)
{
    if (entry.size() != stem.size() + 6 || !entry.startsWith(stem))
        return false;
    for (qsizetype i = stem.size(); i < entry.size(); ++i) {
        const QChar c = entry[i];
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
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
// under our lock, and only while the name still is the file we locked.
bool RemoveIfStale(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat held, named; // filled before they are compared
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
        && ::lstat(name.constData(), &named) == 0 && SameFile(held, named))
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

// The temporary file of a save: the disk starts writing what was handed over while the
// rest is still being formatted, so the flush before the rename waits for little more
// than the last part.
class CWriteBehindFile : public CFile {
public:
    void Write(const void* buf, UINT count) override
    {
        CFile::Write(buf, count);
        m_unstarted += count;
        if (m_unstarted >= kStep) {
            // Every dirty page of the file not yet on its way (so a rewritten header is
            // included). A hint: where the system cannot, the flush does all the work.
            ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            m_unstarted = 0;
        }
    }

private:
    static constexpr std::uint64_t kStep = 4u << 20;
    std::uint64_t m_unstarted = 0;
};

} // namespace

int RemoveLeftoverTemporaries(const CString& path)
{
    const QFileInfo info(SaveTarget(path));
    const QDir folder(info.absolutePath());
    const QString stem = TemporaryStem(info.fileName(), NameLimit(folder.path()));
    int removed = 0;
    // Plain files only: a link of that name is not ours to follow or remove.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo& e : entries)
        if (IsOurTemporaryName(e.fileName(), stem) && !e.isSymLink() && RemoveIfStale(e.filePath()))
            ++removed;
    return removed;
}

void SaveFileSafely(const CString& path, const std::function<void(CFile&)>& writer)
{
    const QString target = SaveTarget(path);
    const QString folder = QFileInfo(target).absolutePath();
    // A save killed earlier (crash, power cut) left its temporary file here; one that
    // another save is writing now stays.
    RemoveLeftoverTemporaries(path);
    const QString stem = TemporaryStem(QFileInfo(target).fileName(), NameLimit(folder));
    std::unique_ptr<QTemporaryFile> temp;
    for (int attempt = 0; attempt < 8 && !temp; ++attempt) {
        auto made = std::make_unique<QTemporaryFile>(folder + QLatin1Char('/') + stem + QStringLiteral("XXXXXX"));
        made->setAutoRemove(true); // every failure below unwinds through here and removes it
        if (!made->open()) {
            int cause = QFileInfo(folder).isDir() ? CFileException::accessDenied : CFileException::badPath;
            AfxThrowFileException(cause, 0, path);
        }
        // Held until the rename: another save's clean-up leaves a locked temporary alone.
        // One that removed ours before the lock was taken makes us start again.
        struct stat held, named; // filled before they are compared
        ::flock(made->handle(), LOCK_EX);
        if (::fstat(made->handle(), &held) == 0 && ::lstat(QFile::encodeName(made->fileName()).constData(), &named) == 0
            && SameFile(held, named))
            temp = std::move(made);
        else
            made->setAutoRemove(false); // the name is gone or another's
    }
    if (!temp)
        AfxThrowFileException(CFileException::accessDenied, 0, path);
    CString tempPath = CString::FromQString(temp->fileName());
    NamingTarget(path, [&] {
        CWriteBehindFile file;
        CFileException error;
        if (!file.Open(tempPath, CFile::modeWrite | CFile::typeBinary, &error))
            throw error;
        writer(file);
        file.Flush(); // data on disk before the rename
        file.Close();
    });
    // the new file gets the old one's permissions, or the usual ones for a new file
    QFile::Permissions perms = QFileInfo::exists(target) ? QFile::permissions(target)
                                                         : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                            | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(tempPath.ToQString(), perms);
    if (std::rename(tempPath.GetString(), QFile::encodeName(target).constData()) != 0) {
        int err = errno;
        AfxThrowFileException(CFileException::OsErrorToCause(err), err, path);
    }
    temp->setAutoRemove(false); // the name now belongs to the saved file
}

} // namespace project
