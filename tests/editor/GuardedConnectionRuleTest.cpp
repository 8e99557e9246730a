// Qt calls a connected slot from its event loop, where an exception ends the program: every
// connection the program's own code makes goes through tessel::GuardedConnect, and all work
// put off to the event loop through tessel::GuardedLater, which run it under the event
// guard. This check reads every product source and fails on a connection made any other way
// (QObject::connect, connect inside a Qt class, a single shot, a queued call).
#include "support/SourceRules.h"

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace guarded_connection_rule_test {

// "line: text" of every connection in source made past the guard, and of every piece of
// work put off to the event loop past it.
QStringList UnguardedConnections(const QString& source)
{
    // connect( not preceded by a name's letters (GuardedConnect, disconnect and reconnect are
    // not Qt's own connect), in any spelling: plain, QObject::, through a pointer or an
    // object; a single shot, a queued call or a timer's callOnTimeout runs from the event
    // loop as well
    static const QRegularExpression kConnect(
        QStringLiteral(R"((^|\W)(QObject::)?connect\s*\(|\bsingleShot\s*\(|\binvokeMethod\s*\(|\bcallOnTimeout\s*\()"));
    static const QRegularExpression kComment(QStringLiteral(R"(^\s*//)"));
    // a call whose "(" stands on the next line is read as one line
    static const QRegularExpression kSplitCall(
        QStringLiteral(R"(\b(connect|singleShot|invokeMethod|callOnTimeout)[ \t]*\n[ \t]*\()"));
    QString joined = source;
    joined.replace(kSplitCall, QStringLiteral("\\1(\n"));
    QStringList found;
    for (const QString& line : source_rules::MatchingLines(joined, {kConnect})) {
        const QString text = line.section(QStringLiteral(": "), 1);
        if (!kComment.match(text).hasMatch())
            found << line;
    }
    return found;
}

// The folders of the program's own code.
const QStringList kProductFolders = {
    QStringLiteral("app"),         QStringLiteral("controls"),  QStringLiteral("dialogs"),
    QStringLiteral("document"),    QStringLiteral("editor"),    QStringLiteral("framework"),
    QStringLiteral("ftpexplorer"), QStringLiteral("gifimport"), QStringLiteral("model")};

TEST(GuardedConnectionRule, EveryConnectionOfTheProgramRunsItsSlotUnderTheGuard)
{
    // the rule sees what it must: a plain connection, in either spelling, but not the guard's
    EXPECT_EQ(UnguardedConnections(QStringLiteral("    connect(a, &A::b, this, [] {});")).size(), 1);
    EXPECT_EQ(UnguardedConnections(QStringLiteral("x = QObject::connect(a, &A::b, c, f);")).size(), 1);
    EXPECT_EQ(UnguardedConnections(QStringLiteral("    QTimer::singleShot(0, this, [] {});")).size(), 1);
    EXPECT_EQ(
        UnguardedConnections(QStringLiteral("    QMetaObject::invokeMethod(this, f, Qt::QueuedConnection);")).size(),
        1);
    for (const char* spelling : {"    p->connect(a, &A::b, f);", "    x.connect(a, &A::b, f);",
                                 "    this->connect(a, &A::b, this, f);", "    timer->callOnTimeout(this, f);",
                                 "    QObject::connect\n        (a, &A::b, c, f);", "    connect\n(a, &A::b, c, f);"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(UnguardedConnections(QString::fromUtf8(spelling)).size(), 1);
    }
    EXPECT_EQ(UnguardedConnections(QStringLiteral("    tessel::GuardedConnect(a, &A::b, this, f);\n"
                                                  "    m_pMdi->disconnect(this);\n    reconnect(*page);\n"
                                                  "    // connect(a, b) in a comment"))
                  .size(),
              0);
    int read = 0;
    QStringList breaking;
    for (const QString& folder : kProductFolders) {
        QDirIterator it(source_rules::SourceFolder() + QLatin1Char('/') + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(source_rules::SourceFolder()).relativeFilePath(path);
            // the guard's own connection and message; a note of the model layer, below the
            // guard, that catches everything itself
            if (relative == QLatin1String("framework/ui/EventGuard.h")
                || relative == QLatin1String("framework/ui/EventGuard.cpp")
                || relative == QLatin1String("model/RenderBudget.cpp"))
                continue;
            ++read;
            for (const QString& line : UnguardedConnections(source_rules::ReadSource(relative)))
                breaking << relative + QLatin1Char(':') + line;
        }
    }
    EXPECT_GT(read, 300) << "the product's sources were read";
    EXPECT_EQ(breaking.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace guarded_connection_rule_test
