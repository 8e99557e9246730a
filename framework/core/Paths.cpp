/*
 * Gives the platform's folders through Qt as CStrings with '/' separators and a trailing '/'. It
 * also splits a path at its last '/' into folder and file name.
 */
#include "framework/core/Paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace {
CString WithSlash(const QString& s)
{
    CString r = CString::FromQString(QDir::fromNativeSeparators(s));
    // An empty input also gets the slash and becomes "/".
    if (r.IsEmpty() || r[r.GetLength() - 1] != '/')
        r += '/';
    return r;
}
} // namespace

CString tessel::TempFolder() { return WithSlash(QDir::tempPath()); }

CString tessel::ProgramFolder()
{
    // applicationDirPath needs a QCoreApplication, so without one the working directory stands in.
    if (!QCoreApplication::instance())
        return WithSlash(QDir::currentPath());
    return WithSlash(QCoreApplication::applicationDirPath());
}

CString tessel::DocumentsFolder()
{
    QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (d.isEmpty())
        d = QDir::homePath();
    return WithSlash(d);
}

CString tessel::AppDataFolder()
{
    QString d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (d.isEmpty())
        d = QDir::homePath() + QStringLiteral("/.local/share");
    d += QStringLiteral("/Varnelo/Tessel Web Designer");
    // Runs on every call; its result is not checked.
    QDir().mkpath(d);
    return WithSlash(d);
}

CString tessel::FileNameOf(const CString& path)
{
    int i = path.ReverseFind('/');
    return i < 0 ? path : path.Mid(i + 1);
}

CString tessel::FolderOf(const CString& path)
{
    int i = path.ReverseFind('/');
    // "a/b.png" gives "a/"; "b.png" gives an empty folder.
    return i < 0 ? CString() : path.Left(i + 1);
}
