#include "document/SafeSave.h"

#include "framework/core/CArchive.h"
#include "framework/core/OwnNames.h"
#include "framework/core/Paths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "document/KJDoc.h"
#include "DocTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <thread>
#include <ctime>
#include <random>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

QByteArray BigBlock() { return QByteArray(64 * 1024, 'p'); }

void WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Saves write named temporary files only while this lives, as on a file system that makes
// no files without a name.
struct NamedTemporariesOnly {
    explicit NamedTemporariesOnly(bool named = true) { project::UseNamedTemporariesOnly(named); }
    ~NamedTemporariesOnly() { project::UseNamedTemporariesOnly(false); }
};

// Both ways a save writes: a file without a name until it is whole (where the file system
// makes one, as here), and a named temporary file.
const struct {
    const char* what;
    bool named;
} kTemporaryKinds[] = {{"unnamed until whole", false}, {"named temporary", true}};

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    }
    void TearDown() override
    {
        if (m_oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldData);
    }
    QStringList Entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir m_dir;
    QByteArray m_oldData;
};

TEST_F(SafeSave, WritesThroughATemporaryFileAndRenames)
{
    for (const auto& kind : kTemporaryKinds) {
        SCOPED_TRACE(kind.what);
        const NamedTemporariesOnly mode(kind.named);
        QString target = m_dir.filePath("site.kjproj");
        WriteAll(target, "old");
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        // longer and shorter than the mark a named temporary begins with
        for (const QByteArray& bytes : {QByteArray("new bytes"), QByteArray(100000, 'n')}) {
            project::SaveFileSafely(CString::FromQString(target),
                                    [&](CFile& f) { f.Write(bytes.constData(), UINT(bytes.size())); });
            EXPECT_EQ(ReadAll(target), bytes);
            EXPECT_EQ(Entries(m_dir.path()), QStringList{"site.kjproj"});
            EXPECT_EQ(QFile::permissions(target),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
                << "the old file's permissions";
        }
        QFile::remove(target);
        project::SaveFileSafely(CString::FromQString(target), [](CFile& f) { f.Write("fresh", 5); });
        EXPECT_EQ(ReadAll(target), "fresh");
        EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
            << "the usual permissions of a new file";
        QFile::remove(target);
    }
}

TEST_F(SafeSave, FailedWriterLeavesTheOldFileAndNoLeftovers)
{
    QString target = m_dir.filePath("site.kjproj");
    WriteAll(target, "precious");
    struct Failure {
        const char* what;
        std::function<void(CFile&)> writer;
    } failures[] = {
        {"archive error midway",
         [](CFile& f) {
             f.Write("partial", 7);
             AfxThrowArchiveException(CArchiveException::genericException);
         }},
        {"file error at once", [](CFile&) { AfxThrowFileException(CFileException::diskFull); }},
    };
    for (const auto& kind : kTemporaryKinds) {
        SCOPED_TRACE(kind.what);
        const NamedTemporariesOnly mode(kind.named);
        for (const Failure& f : failures) {
            EXPECT_ANY_THROW(project::SaveFileSafely(CString::FromQString(target), f.writer)) << f.what;
            EXPECT_EQ(ReadAll(target), "precious") << f.what;
            EXPECT_EQ(Entries(m_dir.path()), QStringList{"site.kjproj"}) << f.what;
        }
        // a new file that fails is never created
        QString fresh = m_dir.filePath("fresh.kjproj");
        EXPECT_ANY_THROW(project::SaveFileSafely(CString::FromQString(fresh), failures[0].writer));
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
}

TEST_F(SafeSave, MissingFolderReportsAFileError)
{
    QString target = m_dir.filePath("no/such/folder/site.kjproj");
    EXPECT_THROW(project::SaveFileSafely(CString::FromQString(target), [](CFile& f) { f.Write("x", 1); }),
                 CFileException);
}

TEST_F(SafeSave, BackupCopyGoesToTheBackupFolderWithNameAndTime)
{
    QString source = m_dir.filePath("My Site.kjproj");
    WriteAll(source, "version one");
    CString folder = project::BackupFolder();
    EXPECT_TRUE(folder.ToQString().startsWith(m_dir.filePath("data"))) << folder.GetString();
    EXPECT_TRUE(folder.ToQString().endsWith("/TesselBackups/"));
    long long before = std::time(nullptr);
    CString copy = project::MakeBackupCopy(CString::FromQString(source));
    long long after = std::time(nullptr);
    ASSERT_FALSE(copy.IsEmpty());
    QString name = QFileInfo(copy.ToQString()).fileName();
    ASSERT_TRUE(name.startsWith("My Site-") && name.endsWith(".kjproj")) << name.toStdString();
    long long stamp = name.mid(8, name.size() - 8 - 7).toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(QFileInfo(copy.ToQString()).absolutePath() + "/", folder.ToQString());
    EXPECT_EQ(ReadAll(copy.ToQString()), "version one");
    // an existing copy of the same second is never overwritten
    WriteAll(copy.ToQString(), "older copy");
    WriteAll(source, "version two");
    CString second = project::MakeBackupCopy(CString::FromQString(source));
    EXPECT_EQ(ReadAll(copy.ToQString()), "older copy");
    if (!second.IsEmpty()) {
        EXPECT_NE(second, copy);
        EXPECT_EQ(ReadAll(second.ToQString()), "version two");
    }
    // no file, no copy
    EXPECT_TRUE(project::MakeBackupCopy(CString::FromQString(m_dir.filePath("none.kjproj"))).IsEmpty());
    EXPECT_TRUE(project::MakeBackupCopy("").IsEmpty());
}

TEST_F(SafeSave, BackupNameKeepsEveryDotOfTheProjectName)
{
    // Only the extension goes: "a.v2.kjproj" is backed up as "a.v2-<time>.kjproj".
    struct Case {
        const char* file;
        const char* stem;
    } const cases[] = {
        {"plain.kjproj", "plain-"},
        {"a.v2.kjproj", "a.v2-"},
        {"site 1.0.3 final.kjproj", "site 1.0.3 final-"},
        {".hidden.kjproj", ".hidden-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = m_dir.filePath(c.file);
        WriteAll(source, c.file);
        const long long before = std::time(nullptr);
        const CString copy = project::MakeBackupCopy(CString::FromQString(source));
        const long long after = std::time(nullptr);
        ASSERT_FALSE(copy.IsEmpty());
        const QString name = QFileInfo(copy.ToQString()).fileName();
        const QString stem = QString::fromUtf8(c.stem);
        ASSERT_TRUE(name.startsWith(stem) && name.endsWith(".kjproj")) << name.toStdString();
        const QString stamp = name.mid(stem.size(), name.size() - stem.size() - 7);
        bool number = false;
        const long long time = stamp.toLongLong(&number);
        EXPECT_TRUE(number) << name.toStdString();
        EXPECT_GE(time, before);
        EXPECT_LE(time, after);
        EXPECT_EQ(ReadAll(copy.ToQString()), c.file);
    }
}

// A save killed at any moment (a child process saving in a loop, killed after a random
// time): the project is the old or the new version and loads; the next save leaves no
// temporary file behind.
TEST_F(SafeSave, KilledSavesLeaveOldOrNewAndTheNextSaveCleansUp)
{
    CKJDoc a;
    doctest::BuildRichProject(a);
    const std::vector<BYTE> oldBytes = doctest::SaveToBytes(a);
    CPublishSettings publish = a.Publishing();
    publish.m_strAnalytics = "<!-- the new version -->";
    a.SetPublishing(publish);
    const std::vector<BYTE> newBytes = doctest::SaveToBytes(a);
    ASSERT_NE(oldBytes, newBytes);
    const QString target = m_dir.filePath("site.kjproj");
    auto write = [](const std::vector<BYTE>& bytes) {
        return [&bytes](CFile& f) {
            // in pieces, so that a kill can land between them
            for (std::size_t at = 0; at < bytes.size(); at += 4096)
                f.Write(bytes.data() + at, UINT(std::min<std::size_t>(4096, bytes.size() - at)));
        };
    };
    WriteAll(target, QByteArray(reinterpret_cast<const char*>(oldBytes.data()), int(oldBytes.size())));
    std::mt19937 rng(25);
    int leftovers = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                try {
                    project::SaveFileSafely(CString::FromQString(target), write(newBytes));
                    project::SaveFileSafely(CString::FromQString(target), write(oldBytes));
                } catch (...) {
                    _exit(3);
                }
            }
        }
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 30000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";
        const QByteArray now = ReadAll(target);
        const std::vector<BYTE> nowBytes(now.begin(), now.end());
        ASSERT_TRUE(nowBytes == oldBytes || nowBytes == newBytes)
            << "a mixed or partial project, " << now.size() << " bytes";
        CKJDoc loaded;
        ASSERT_TRUE(doctest::OpenBytes(loaded, nowBytes));
        leftovers += Entries(m_dir.path()).size() - 1;
        if (round % 2 == 1) {
            // The next save in this process removes what the killed one left.
            project::SaveFileSafely(CString::FromQString(target), write(oldBytes));
            EXPECT_EQ(Entries(m_dir.path()), QStringList{"site.kjproj"});
        }
    }
    RecordProperty("leftovers_seen", leftovers);
}

// Saves path in a child process that is killed before its save ends; returns the name of
// the temporary file it left in folder (empty when it left none; more than one are named
// together).
QString KilledSaveLeaves(const QString& folder, const QString& path, const QByteArray& bytes)
{
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    const pid_t child = fork();
    if (child < 0)
        return QString();
    if (child == 0) {
        project::SaveFileSafely(CString::FromQString(path), [&](CFile& f) {
            f.Write(bytes.constData(), UINT(bytes.size()));
            _exit(0);
        });
        _exit(1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<the save was not killed midway>");
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : before)
        left.removeAll(name);
    return left.join(' ');
}

// A save's leftover is told by its name and by the mark it begins with until the save has
// written all of it: files of the user's beside the project stay, whatever their names
// (ours or not) and contents (a copy of a leftover, a whole project), when the project is
// opened and when it is saved. The leftover of a killed save goes at the next opening.
TEST_F(SafeSave, OnlyOurTemporaryNamesAreRemoved)
{
    const NamedTemporariesOnly named;
    CKJDoc doc;
    doctest::BuildRichProject(doc);
    const QString target = m_dir.filePath("site.kjproj");
    ASSERT_TRUE(doc.DoSave(CString::FromQString(target), true));
    const QByteArray project = ReadAll(target);
    const QString leftover = KilledSaveLeaves(m_dir.path(), target, project);
    ASSERT_FALSE(leftover.isEmpty()) << "the killed save left no temporary file";
    ASSERT_TRUE(QFileInfo::exists(m_dir.filePath(leftover))) << leftover.toStdString();
    EXPECT_TRUE(leftover.startsWith(".site.kjproj.")) << leftover.toStdString();
    const QByteArray marked = ReadAll(m_dir.filePath(leftover));
    ASSERT_EQ(marked.size(), project.size());
    EXPECT_NE(marked.left(32), project.left(32)) << "the leftover does not carry the mark of an unfinished save";
    EXPECT_EQ(marked.mid(32), project.mid(32));

    // name, content
    const QString ours = leftover.left(leftover.size() - tessel::kOwnNameTail); // our stem
    ASSERT_TRUE(ours.endsWith(".tessel-save-")) << leftover.toStdString();
    const struct {
        QString name;
        QByteArray content;
    } users[] = {
        {".site.kjproj.backup", project},               // the user's own copy: the old pattern
        {".site.kjproj.Ab12Cd", "notes"},               // the old pattern, any content
        {".site.kjproj.zzzzzz", marked},                // the old pattern, a leftover's bytes
        {ours + "Zz9876", "the user's own text"},       // our name, the user's content
        {ours + "Yy8765", project},                     // our name, a whole project
        {ours + "Xx7654", marked.left(31)},             // our name, less than the mark
        {ours + "Ab12Cd", ""},                          // our name, empty
        {".other.kjproj.tessel-save-Ab12Cd", marked},   // another project's name, the mark
        {"site.kjproj.tessel-save-Ab12Cd", marked},     // no leading dot, the mark
        {ours + "Ab12C", marked},                       // five letters
        {ours + "Ab12Cd7", marked},                     // seven letters
        {ours + "Ab-2Cd", marked},                      // not letters or digits
        {ours + "20240101abcd", "the user's own text"}, // as long as ours, not ours
        {ours + "a1b2c3d4e5f6", project},               // as long as ours, a whole project
        {ours + "zzzzzzzzzzzz", ""},                    // as long as ours, empty
    };
    for (const auto& u : users)
        WriteAll(m_dir.filePath(u.name), u.content);
    ASSERT_TRUE(QFile::link(target, m_dir.filePath(ours + "LiNk01")));
    // What an earlier save that wrote a file without a name left when killed in the moment
    // that file had a name of six letters after our stem: whole, marked by an attribute
    // (where the file system keeps them); the same attribute on a file of another name
    // marks nothing.
    const QString whole = ours + "Wh0le1", elsewhere = QStringLiteral(".site.kjproj.attribute");
    bool attributes = true;
    for (const QString& name : {whole, elsewhere}) {
        WriteAll(m_dir.filePath(name), project);
        attributes = attributes
            && ::setxattr(QFile::encodeName(m_dir.filePath(name)).constData(), "user.tessel.unfinished-save", "1", 1, 0)
                == 0;
    }
    auto expectUsersFiles = [&](const char* when) {
        for (const auto& u : users)
            EXPECT_EQ(ReadAll(m_dir.filePath(u.name)), u.content) << when << ": " << u.name.toStdString();
        EXPECT_TRUE(QFileInfo(m_dir.filePath(ours + "LiNk01")).isSymLink()) << when;
    };

    CKJDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(CString::FromQString(target)));
    expectUsersFiles("after opening");
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(leftover))) << "the killed save's temporary stays";
    EXPECT_NE(QFileInfo::exists(m_dir.filePath(whole)), attributes) << "marked by its attribute";
    EXPECT_EQ(ReadAll(m_dir.filePath(elsewhere)), project);

    const QString again = KilledSaveLeaves(m_dir.path(), target, project);
    ASSERT_TRUE(QFileInfo::exists(m_dir.filePath(again))) << again.toStdString();
    ASSERT_TRUE(opened.DoSave(CString::FromQString(target), true));
    expectUsersFiles("after saving");
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(again))) << "the killed save's temporary stays";
    EXPECT_TRUE(ReadAll(target).startsWith("VARNELO@WEBPROJ 9.2")) << "a mark is left in the saved project";
    QStringList left = Entries(m_dir.path());
    // the project, the link, the file of another name with the attribute
    EXPECT_EQ(left.size(), int(std::size(users)) + 3 + (attributes ? 0 : 1)) << left.join(' ').toStdString();
}

// Where the file system makes files without a name (as here), a save killed before the end
// leaves nothing beside the project, at any moment of its writing.
TEST_F(SafeSave, AKilledSaveLeavesNothingWhereAFileCanBeUnnamed)
{
    const QString target = m_dir.filePath("site.kjproj");
    WriteAll(target, "the old project");
    for (int size : {0, 4, 100000, 3000000}) {
        SCOPED_TRACE(size);
        const QByteArray bytes(size, 'b');
        EXPECT_EQ(KilledSaveLeaves(m_dir.path(), target, bytes), QString());
        EXPECT_EQ(Entries(m_dir.path()), QStringList{"site.kjproj"});
        EXPECT_EQ(ReadAll(target), "the old project");
    }
}

// Runs a save that runs out of room and checks what it leaves: the old file, no temporary
// file, and a message that names the project, not the temporary file.
void ExpectFullDiskSave(const QString& folder)
{
    const QString target = folder + "/site.kjproj";
    WriteAll(target, "the old project");
    const QByteArray big = BigBlock();
    bool thrown = false;
    try {
        project::SaveFileSafely(CString::FromQString(target), [&](CFile& f) {
            for (int i = 0; i < 64; ++i)
                f.Write(big.constData(), UINT(big.size()));
        });
    } catch (const CFileException& e) {
        thrown = true;
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.GetErrorMessage(),
                  CString::Formatted("There is not enough space on the disk for %s.", target.toUtf8().constData()));
        EXPECT_EQ(e.m_strFileName, CString::FromQString(target));
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(ReadAll(target), "the old project");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"site.kjproj"});
}

// A real small filesystem (tmpfs of 256 kB), where this test may mount one.
TEST_F(SafeSave, FullSmallFilesystemKeepsTheOldFileAndNamesIt)
{
    const QString mountPoint = m_dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (mount("tmpfs", mountPoint.toUtf8().constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no permission to mount a small filesystem here; the file size limit test covers this";
    ExpectFullDiskSave(mountPoint);
    umount(mountPoint.toUtf8().constData());
}

// The same with the kernel refusing writes beyond a file size limit (works without root).
TEST_F(SafeSave, WriteRefusedByTheSystemKeepsTheOldFileAndNamesIt)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (const auto& kind : kTemporaryKinds) {
        SCOPED_TRACE(kind.what);
        const NamedTemporariesOnly mode(kind.named);
        ExpectFullDiskSave(m_dir.path());
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
}

// A save through a symbolic link writes the file the link points to (through a chain of
// links, and one whose target does not exist yet); the links stay links.
TEST_F(SafeSave, SaveThroughALinkWritesItsTargetAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("real"));
    const QString real = m_dir.filePath("real/site.kjproj");
    struct Case {
        const char* what;
        QStringList links; // each links to the next; the last to real
        bool targetExists;
    } cases[] = {
        {"one link", {m_dir.filePath("link.kjproj")}, true},
        {"a link to a link", {m_dir.filePath("outer.kjproj"), m_dir.filePath("inner.kjproj")}, true},
        {"a link to a file not yet made", {m_dir.filePath("ahead.kjproj")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(real);
        if (c.targetExists)
            WriteAll(real, "old");
        for (int i = 0; i < c.links.size(); ++i)
            ASSERT_TRUE(QFile::link(i + 1 < c.links.size() ? c.links[i + 1] : real, c.links[i]));
        project::SaveFileSafely(CString::FromQString(c.links.front()), [](CFile& f) { f.Write("new bytes", 9); });
        EXPECT_EQ(ReadAll(real), "new bytes");
        for (int i = 0; i < c.links.size(); ++i) {
            EXPECT_TRUE(QFileInfo(c.links[i]).isSymLink()) << c.links[i].toStdString();
            EXPECT_EQ(QFileInfo(c.links[i]).symLinkTarget(), i + 1 < c.links.size() ? c.links[i + 1] : real);
            QFile::remove(c.links[i]);
        }
        EXPECT_EQ(Entries(m_dir.filePath("real")), QStringList{"site.kjproj"}) << "no temporary left";
    }
}

// Names up to the file system's limit (255 bytes here) save; the temporary file's name is
// shortened to fit, and what a killed save of such a name left is found and removed.
TEST_F(SafeSave, NamesUpToTheLimitSave)
{
    const NamedTemporariesOnly named; // what a killed save left is looked for by its name
    for (int length : {200, 247, 248, 251, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 7, QLatin1Char('n')) + QStringLiteral(".kjproj");
        ASSERT_EQ(name.toUtf8().size(), length);
        const QString target = m_dir.filePath(name);
        WriteAll(target, "old");
        project::SaveFileSafely(CString::FromQString(target), [](CFile& f) { f.Write("new", 3); });
        EXPECT_EQ(ReadAll(target), "new");
        EXPECT_EQ(Entries(m_dir.path()), QStringList{name});
        // a save killed midway leaves its temporary; the next removes it
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            project::SaveFileSafely(CString::FromQString(target), [](CFile& f) {
                f.Write("half", 4);
                f.Flush();
                _exit(0);
            });
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(Entries(m_dir.path()).size(), 2u) << "the killed save's temporary";
        EXPECT_EQ(project::RemoveLeftoverTemporaries(CString::FromQString(target)), 1);
        EXPECT_EQ(Entries(m_dir.path()), QStringList{name});
        QFile::remove(target);
    }
    // Characters of more than one byte are never cut in two.
    const QString wide = QString(120, QChar(0x00E9)) + QStringLiteral(".kjproj"); // 247 bytes
    project::SaveFileSafely(CString::FromQString(m_dir.filePath(wide)), [](CFile& f) { f.Write("new", 3); });
    EXPECT_EQ(ReadAll(m_dir.filePath(wide)), "new");
}

// Two saves of one project at once: the clean-up of one never removes the temporary file
// the other still writes; both finish and the file is one of them, whole.
TEST_F(SafeSave, TwoSavesAtOnceBothFinish)
{
    for (const auto& kind : kTemporaryKinds) {
        SCOPED_TRACE(kind.what);
        const NamedTemporariesOnly mode(kind.named);
        const QString target = m_dir.filePath(kind.named ? "named.kjproj" : "site.kjproj");
        WriteAll(target, "old");
        const QByteArray first(300000, 'a'), second(200000, 'b');
        std::mutex m;
        std::condition_variable cv;
        bool started = false, go = false;
        bool firstSaved = false;
        std::thread slow([&] {
            try {
                project::SaveFileSafely(CString::FromQString(target), [&](CFile& f) {
                    f.Write(first.constData(), 1000);
                    {
                        std::unique_lock<std::mutex> lock(m);
                        started = true;
                        cv.notify_all();
                        cv.wait(lock, [&] { return go; });
                    }
                    f.Write(first.constData() + 1000, UINT(first.size() - 1000));
                });
                firstSaved = true;
            } catch (...) {
            }
        });
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return started; });
        }
        EXPECT_NO_THROW(project::SaveFileSafely(CString::FromQString(target),
                                                [&](CFile& f) { f.Write(second.constData(), UINT(second.size())); }));
        EXPECT_EQ(ReadAll(target), second);
        {
            std::lock_guard<std::mutex> lock(m);
            go = true;
        }
        cv.notify_all();
        slow.join();
        EXPECT_TRUE(firstSaved) << "the first save lost its temporary file";
        EXPECT_EQ(ReadAll(target), first);
        EXPECT_EQ(Entries(m_dir.path()),
                  (kind.named ? QStringList{"named.kjproj", "site.kjproj"} : QStringList{"site.kjproj"}));

        // And many at once from two processes: every save finishes, the file is whole.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        auto saveMany = [&](const QByteArray& bytes) {
            for (int i = 0; i < 30; ++i)
                project::SaveFileSafely(CString::FromQString(target),
                                        [&](CFile& f) { f.Write(bytes.constData(), UINT(bytes.size())); });
        };
        if (child == 0) {
            try {
                saveMany(first);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        EXPECT_NO_THROW(saveMany(second));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save of the other process failed";
        const QByteArray now = ReadAll(target);
        EXPECT_TRUE(now == first || now == second) << now.size();
        EXPECT_EQ(Entries(m_dir.path()),
                  (kind.named ? QStringList{"named.kjproj", "site.kjproj"} : QStringList{"site.kjproj"}));
    }
}

// The document's own save when the system refuses the write (a file size limit): it fails,
// says so once, and the project file keeps every byte it had.
TEST_F(SafeSave, DocumentSaveRefusedByTheSystemFailsAndKeepsTheFile)
{
    CKJDoc doc;
    doctest::BuildRichProject(doc);
    const QString target = m_dir.filePath("site.kjproj");
    {
        doctest::MessageRecorder messages;
        ASSERT_TRUE(doc.DoSave(CString::FromQString(target), true));
        ASSERT_TRUE(messages.texts.empty());
    }
    const QByteArray before = ReadAll(target);
    ASSERT_GT(before.size(), 16 * 1024);
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = "<!-- changed -->";
    doc.SetPublishing(publish);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    for (rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(before.size() / 2), rlim_t(before.size() - 10)}) {
        SCOPED_TRACE(limit);
        doctest::MessageRecorder messages;
        rlimit small = old;
        small.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved = doc.DoSave(CString::FromQString(target), true);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(saved);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0],
                  CString::Formatted("There is not enough space on the disk for %s.", target.toUtf8().constData()));
        EXPECT_EQ(ReadAll(target), before);
        EXPECT_EQ(Entries(m_dir.path()), QStringList{"site.kjproj"});
    }
    signal(SIGXFSZ, previous);
    // with room again, it saves
    doctest::MessageRecorder messages;
    EXPECT_TRUE(doc.DoSave(CString::FromQString(target), true));
    EXPECT_NE(ReadAll(target), before);
}

// A project whose folder was removed or renamed since it was saved there: the save fails,
// says so once and names that folder as gone, whichever temporary file the save uses.
TEST_F(SafeSave, ASaveIntoAFolderThatVanishedNamesTheFolder)
{
    for (const bool namedOnly : {false, true}) {
        SCOPED_TRACE(namedOnly ? "named temporaries" : "unnamed temporaries");
        const NamedTemporariesOnly temporaries(namedOnly);
        CKJDoc doc;
        doctest::BuildRichProject(doc);
        const QString folder = m_dir.filePath(namedOnly ? "named/site folder" : "unnamed/site folder");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/site.kjproj";
        {
            doctest::MessageRecorder messages;
            ASSERT_TRUE(doc.DoSave(CString::FromQString(target), true));
            ASSERT_TRUE(messages.texts.empty());
        }
        ASSERT_TRUE(QDir(folder).removeRecursively());
        doctest::MessageRecorder messages;
        EXPECT_FALSE(doc.DoSave(CString::FromQString(target), true));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(
            messages.texts[0],
            CString::Formatted("The folder %s does not exist: it was removed or renamed. %s could not be written.",
                               folder.toUtf8().constData(), target.toUtf8().constData()));
        EXPECT_FALSE(QFileInfo::exists(folder)) << "a save makes no folder";
    }
}

// Save As into a folder that is not there, which the project never lay in: nothing was
// removed or renamed, and the message says only that the folder does not exist.
TEST_F(SafeSave, ASaveAsIntoAFolderThatNeverExistedSaysItDoesNotExist)
{
    for (const bool savedBefore : {false, true}) {
        SCOPED_TRACE(savedBefore ? "saved elsewhere before" : "never saved");
        CKJDoc doc;
        doctest::BuildRichProject(doc);
        if (savedBefore) {
            doctest::MessageRecorder messages;
            ASSERT_TRUE(doc.DoSave(CString::FromQString(m_dir.filePath("first.kjproj")), true));
        }
        const QString folder = m_dir.filePath("never made");
        const QString target = folder + "/site.kjproj";
        doctest::MessageRecorder messages;
        EXPECT_FALSE(doc.DoSave(CString::FromQString(target), true));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0],
                  CString::Formatted("The folder %s does not exist. %s could not be written.",
                                     folder.toUtf8().constData(), target.toUtf8().constData()));
        EXPECT_FALSE(QFileInfo::exists(folder)) << "a save makes no folder";
    }
}

// A pipe, a device or a folder named like a project is refused at once with its reason:
// the open of a pipe would wait for a writer for ever.
TEST_F(SafeSave, OpeningAPipeADeviceOrAFolderIsRefusedAtOnceAndSaysWhy)
{
    const QString pipe = m_dir.filePath("x.kjproj");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_dir.filePath("folder.kjproj");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {pipe, "%s is not a file but a pipe, a socket or a device: it cannot be opened."},
        {QStringLiteral("/dev/zero"), "%s is not a file but a pipe, a socket or a device: it cannot be opened."},
        {folder, "%s is a folder, not a file."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path.toStdString());
        CKJDoc doc;
        doctest::MessageRecorder messages;
        EXPECT_FALSE(doc.OnOpenDocument(CString::FromQString(k.path)));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], CString::Formatted(k.message, k.path.toUtf8().constData()));
    }
}

// What a killed save of a project left beside it goes when the project is next opened,
// not only at its next save.
TEST_F(SafeSave, OpeningAProjectRemovesWhatAKilledSaveLeft)
{
    const NamedTemporariesOnly named;
    CKJDoc doc;
    doc.OnNewDocument();
    const QString target = m_dir.filePath("site.kjproj");
    ASSERT_TRUE(doc.DoSave(CString::FromQString(target), true));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        project::SaveFileSafely(CString::FromQString(target), [](CFile& f) {
            f.Write("half", 4);
            _exit(0);
        });
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(Entries(m_dir.path()).size(), 2u);
    CKJDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(CString::FromQString(target)));
    EXPECT_EQ(Entries(m_dir.path()), QStringList{"site.kjproj"});
}

// ---- saves killed at every moment, on the named path and through a link

// A project of several megabytes, which the document's archive (pieces of 1 MB) writes in
// several writes: the project of every item kind with a large site file.
void BuildLargeProject(CKJDoc& doc)
{
    doctest::BuildRichProject(doc);
    auto file = std::make_unique<CFileRecord>();
    file->m_strBaseName = "brochure";
    file->m_strExtension = ".pdf";
    std::mt19937 rng(78);
    std::vector<char> bytes(std::size_t(6) << 20);
    for (char& b : bytes)
        b = char(rng());
    file->m_blob.Assign(bytes.data(), bytes.size());
    doc.m_fileRecords.push_back(std::move(file));
}

// The document's own save of doc into path, as File/Save writes it (the archive's pieces of
// 1 MB); before writes, called once the temporary file is there and marked.
void SaveProject(CKJDoc& doc, const QString& path, const std::function<void()>& beforeWrites = {})
{
    project::SaveFileSafely(CString::FromQString(path), [&](CFile& file) {
        if (beforeWrites)
            beforeWrites();
        CArchive ar(&file, CArchive::store, 1 << 20);
        ar.m_strFileName = CString::FromQString(path);
        doc.Serialize(ar);
        ar.Close();
    });
}

// Ends this process with SIGSYS the moment it makes one of the system calls, before the call
// runs: a save stopped at an exact moment, as a kill would stop it.
void DieAtSystemCalls(const std::vector<long>& calls)
{
#if defined(__x86_64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
#error "the architecture of this system"
#endif
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // no core file for the planned end
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        _exit(4);
}

const std::vector<long> kRenames = {
#ifdef SYS_rename
    SYS_rename,
#endif
    SYS_renameat, SYS_renameat2};

// Where a save is stopped: the system call it dies at, on which path, whether the stop is
// armed only once the temporary file is there (inside the writer), and what it leaves.
struct StopPoint {
    const char* what;
    bool named;
    bool inWriter;
    std::vector<long> calls;
    bool leaves;     // a temporary file stays beside the target until the next open
    bool unfinished; // what stays does not yet begin as the project does
};

const StopPoint kStopPoints[] = {
    {"made, not yet locked", true, false, {SYS_flock}, true, true},
    {"marked, nothing written", true, true, {SYS_write}, true, true},
    {"written, its head still held back", true, true, {SYS_pwrite64}, true, true},
    {"halfway", true, true, {SYS_sync_file_range}, true, true},
    {"whole, its head put back", true, true, {SYS_fchmod}, true, false},
    {"about to take the target's name", true, false, kRenames, true, false},
    {"unnamed, about to get a name", false, false, {SYS_linkat}, false, false},
    {"unnamed, named and about to take the target's name", false, false, kRenames, true, false},
};

// A save of a large project stopped at each moment that matters (a child process dies at a
// chosen system call), straight and through a symbolic link whose target lies in another
// folder: the project is still the old one and opens; what the save left lies beside the
// file the link names, never beside the link, and does not begin as a project does until
// it is whole; the next opening of the project (through the link, too) removes it.
TEST_F(SafeSave, ASaveStoppedAtAnyMomentLeavesNothingAfterTheNextOpen)
{
    CKJDoc doc;
    BuildLargeProject(doc);
    const QString folder = m_dir.filePath("projects"), links = m_dir.filePath("links");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(links));
    const QString target = folder + "/site.kjproj", link = links + "/site.kjproj";
    SaveProject(doc, target);
    const QByteArray old = ReadAll(target);
    ASSERT_GT(old.size(), 5 << 20);
    ASSERT_TRUE(QFile::link(target, link));
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = "<!-- the new version -->";
    doc.SetPublishing(publish);
    for (const bool throughLink : {false, true}) {
        for (const StopPoint& stop : kStopPoints) {
            SCOPED_TRACE(::testing::Message() << stop.what << (throughLink ? ", through a link" : ""));
            const NamedTemporariesOnly mode(stop.named);
            const QString path = throughLink ? link : target;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                try {
                    if (!stop.inWriter)
                        DieAtSystemCalls(stop.calls);
                    SaveProject(doc, path, [&] {
                        if (stop.inWriter)
                            DieAtSystemCalls(stop.calls);
                    });
                } catch (...) {
                    _exit(3);
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "the save was not stopped there";
            EXPECT_EQ(ReadAll(target), old);
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(Entries(links), QStringList{"site.kjproj"}) << "a temporary beside the link";
            QStringList left = Entries(folder);
            left.removeAll("site.kjproj");
            ASSERT_EQ(left.size(), stop.leaves ? 1 : 0) << left.join(' ').toStdString();
            if (stop.leaves) {
                EXPECT_TRUE(left[0].startsWith(".site.kjproj.tessel-save-")) << left[0].toStdString();
                EXPECT_EQ(ReadAll(folder + "/" + left[0]).startsWith("VARNELO@WEBPROJ"), !stop.unfinished)
                    << "a file not yet whole begins as the project does";
            }
            CKJDoc opened;
            ASSERT_TRUE(opened.OnOpenDocument(CString::FromQString(path)));
            EXPECT_EQ(Entries(folder), QStringList{"site.kjproj"}) << "the next opening left a temporary";
            EXPECT_EQ(Entries(links), QStringList{"site.kjproj"});
        }
    }
}

// Kills at moments spread over whole saves of a large project on the named path (a child
// saving in a loop, killed after a random time), straight and through a link: each time the
// project is the old or the new version and opens, and the opening leaves no temporary.
TEST_F(SafeSave, KilledNamedSavesOfALargeProjectLeaveNothingAfterTheNextOpen)
{
    const NamedTemporariesOnly named;
    CKJDoc doc;
    BuildLargeProject(doc);
    const QString folder = m_dir.filePath("projects"), links = m_dir.filePath("links");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(links));
    const QString target = folder + "/site.kjproj", link = links + "/site.kjproj";
    ASSERT_TRUE(QFile::link(target, link));
    const auto started = std::chrono::steady_clock::now();
    SaveProject(doc, target);
    const int saveMicros =
        int(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    const QByteArray oldBytes = ReadAll(target);
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = "<!-- the new version -->";
    doc.SetPublishing(publish);
    SaveProject(doc, target);
    const QByteArray newBytes = ReadAll(target);
    ASSERT_NE(oldBytes, newBytes);
    std::mt19937 rng(78);
    int leftovers = 0;
    for (int round = 0; round < 14; ++round) {
        const bool throughLink = round % 2 == 1;
        SCOPED_TRACE(::testing::Message() << "round " << round << (throughLink ? ", through a link" : ""));
        const QString path = throughLink ? link : target;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // the new version's bytes in the archive's pieces of 1 MB (a save of the document
            // here would write the object counter this process has reached)
            try {
                for (;;)
                    project::SaveFileSafely(CString::FromQString(path), [&](CFile& f) {
                        for (qsizetype at = 0; at < newBytes.size(); at += 1 << 20)
                            f.Write(newBytes.constData() + at,
                                    UINT(std::min<qsizetype>(1 << 20, newBytes.size() - at)));
                    });
            } catch (...) {
                _exit(3);
            }
        }
        // anywhere in the first or second save of the child
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 2 * saveMicros)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";
        const QByteArray now = ReadAll(target);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "a mixed or partial project, " << now.size() << " bytes";
        leftovers += int(Entries(folder).size()) - 1;
        EXPECT_EQ(Entries(links), QStringList{"site.kjproj"}) << "a temporary beside the link";
        CKJDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(CString::FromQString(path)));
        EXPECT_EQ(Entries(folder), QStringList{"site.kjproj"}) << "the next opening left a temporary";
        // the next round starts from the old version
        WriteAll(target, oldBytes);
    }
    RecordProperty("leftovers_seen", leftovers);
    RecordProperty("save_micros", saveMicros);
}

// A project file the user may not write (mode 444; as root too, where the system would let
// the save replace it): File/Save refuses with the message a read-only folder gives, and the
// file keeps its bytes and its mode; straight and through a link. A file that may be written
// saves.
TEST_F(SafeSave, AReadOnlyProjectFileIsNotReplaced)
{
    CKJDoc doc;
    doctest::BuildRichProject(doc);
    const QString target = m_dir.filePath("site.kjproj"), link = m_dir.filePath("link.kjproj");
    ASSERT_TRUE(doc.DoSave(CString::FromQString(target), true));
    ASSERT_TRUE(QFile::link(target, link));
    const QByteArray before = ReadAll(target);
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = "<!-- changed -->";
    doc.SetPublishing(publish);
    for (const auto& kind : kTemporaryKinds) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(::testing::Message() << kind.what << (throughLink ? ", through a link" : ""));
            const NamedTemporariesOnly mode(kind.named);
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
            const QString path = throughLink ? link : target;
            doctest::MessageRecorder messages;
            EXPECT_FALSE(doc.DoSave(CString::FromQString(path), true));
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], CString::Formatted("Access to %s was denied.", path.toUtf8().constData()));
            EXPECT_EQ(ReadAll(target), before);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0444u);
            EXPECT_EQ(Entries(m_dir.path()), (QStringList{"link.kjproj", "site.kjproj"}));
        }
    }
    // The same file with its owner's write permission back saves.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    doctest::MessageRecorder messages;
    EXPECT_TRUE(doc.DoSave(CString::FromQString(link), true));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_NE(ReadAll(target), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A save never puts a project file in the place of a pipe, a socket, a device or a folder,
// named itself or through a link: the file system still holds what was there, of its kind.
TEST_F(SafeSave, ASaveOverAPipeASocketADeviceOrAFolderIsRefusedAndReplacesNothing)
{
    CKJDoc doc;
    doctest::BuildRichProject(doc);
    const QString pipe = m_dir.filePath("pipe.kjproj"), socketPath = m_dir.filePath("socket.kjproj"),
                  device = m_dir.filePath("null.kjproj"), folder = m_dir.filePath("folder.kjproj");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    {
        // bound by its name in the test's folder (a socket's whole path may pass the
        // 108 bytes an address holds)
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketName = QFile::encodeName(QFileInfo(socketPath).fileName());
        ASSERT_LT(std::size_t(socketName.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, socketName.constData(), std::size_t(socketName.size()));
        const QString home = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        const int bound = ::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ASSERT_TRUE(QDir::setCurrent(home));
        ASSERT_EQ(bound, 0);
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Target {
        QString path;
        mode_t kind;
        const char* message;
    };
    const char* notReplaced =
        "%s is not a file but a pipe, a socket or a device: nothing was saved, and it was left as it is.";
    std::vector<Target> targets = {{pipe, S_IFIFO, notReplaced},
                                   {socketPath, S_IFSOCK, notReplaced},
                                   {folder, S_IFDIR, "%s is a folder, not a file."}};
    // A character device like the system's null device, made here (root may make one).
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, ::makedev(1, 3)) == 0)
        targets.push_back({device, S_IFCHR, notReplaced});
    else
        EXPECT_NE(::geteuid(), 0u) << "root could not make a device node";
    for (const Target& t : std::vector<Target>(targets)) {
        const QString link = t.path + QStringLiteral(".link.kjproj");
        ASSERT_TRUE(QFile::link(t.path, link));
        targets.push_back({link, t.kind, t.message});
    }
    const QStringList before = Entries(m_dir.path());
    for (const auto& kind : kTemporaryKinds) {
        for (const Target& t : targets) {
            SCOPED_TRACE(::testing::Message() << kind.what << ", " << t.path.toStdString());
            const NamedTemporariesOnly mode(kind.named);
            doctest::MessageRecorder messages;
            EXPECT_FALSE(doc.DoSave(CString::FromQString(t.path), true));
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], CString::Formatted(t.message, t.path.toUtf8().constData()));
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(t.path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, t.kind);
            if (t.kind == S_IFCHR) {
                EXPECT_EQ(st.st_rdev, ::makedev(1, 3));
            }
            EXPECT_EQ(Entries(m_dir.path()), before);
        }
    }
    ::close(sock);
}

} // namespace
