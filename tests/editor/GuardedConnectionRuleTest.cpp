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

#include <functional>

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

// Calls visit with the path (relative to the source tree) and text of every .cpp and .h file
// of the program's own folders.
void ForEachProductSource(const std::function<void(const QString& relative, const QString& source)>& visit)
{
    for (const QString& folder : kProductFolders) {
        QDirIterator it(source_rules::SourceFolder() + QLatin1Char('/') + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(source_rules::SourceFolder()).relativeFilePath(it.next());
            visit(relative, source_rules::ReadSource(relative));
        }
    }
}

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
    ForEachProductSource([&](const QString& relative, const QString& source) {
        // the guard's own connection and message; a note of the model layer, below the
        // guard, that catches everything itself
        if (relative == QLatin1String("framework/ui/EventGuard.h")
            || relative == QLatin1String("framework/ui/EventGuard.cpp")
            || relative == QLatin1String("model/RenderBudget.cpp"))
            return;
        ++read;
        for (const QString& line : UnguardedConnections(source))
            breaking << relative + QLatin1Char(':') + line;
    });
    EXPECT_GT(read, 300) << "the product's sources were read";
    EXPECT_EQ(breaking.join(QLatin1Char('\n')).toStdString(), "");
}

// "line: name" of every event handler that source defines (a widget's paintEvent,
// mousePressEvent, ..., event, viewportEvent, an eventFilter) whose body neither runs under
// the guard nor is empty; guardedClasses run every handler through an event() of theirs or
// of a base that holds the guard.
QStringList UnguardedHandlers(const QString& source, const QStringList& guardedClasses = {})
{
    static const QRegularExpression kHandler(QStringLiteral(
        R"((^|\n)[ \t]*(?:[\w:<>*&]+[ \t]+)+(?:(\w+)::)?([a-z]\w*Event|event|viewportEvent|eventFilter)\s*\([^;{)]*\)\s*(?:const\s*)?(?:override\s*)?(?:final\s*)?\{)"));
    QStringList found;
    QRegularExpressionMatchIterator it = kHandler.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        qsizetype end = m.capturedEnd(0) - 1;
        for (int depth = 0; end < source.size(); ++end) {
            depth += source[end] == u'{' ? 1 : source[end] == u'}' ? -1 : 0;
            if (depth == 0)
                break;
        }
        const QString body = source.mid(m.capturedEnd(0), end - m.capturedEnd(0)).trimmed();
        if (body.isEmpty() || body.contains(QStringLiteral("GuardEvent(")) || body.contains(QStringLiteral("Guarded("))
            || guardedClasses.contains(m.captured(2)))
            continue;
        const qsizetype line = source.left(m.capturedStart(3)).count(u'\n') + 1;
        found << QStringLiteral("%1: %2").arg(line).arg(m.captured(2).isEmpty() ? m.captured(3)
                                                                                : m.captured(2) + "::" + m.captured(3));
    }
    return found;
}

// Qt calls a widget's event handlers from its event loop too: a failure there (no memory
// while a colour button is clicked) ended the program. Every handler of the program's own
// widgets runs under the guard.
TEST(GuardedHandlerRule, EveryEventHandlerOfTheProgramsWidgetsRunsUnderTheGuard)
{
    // the rule sees what it must
    EXPECT_EQ(UnguardedHandlers(QStringLiteral("void CColorButton::mouseReleaseEvent(QMouseEvent* e)\n{\n"
                                               "    Release();\n}\n"))
                  .size(),
              1);
    EXPECT_EQ(UnguardedHandlers(QStringLiteral("    void paintEvent(QPaintEvent*) override { Paint(); }\n")).size(), 1);
    EXPECT_EQ(UnguardedHandlers(QStringLiteral("bool X::eventFilter(QObject* o,\n    QEvent* e) override\n{\n"
                                               "    return f();\n}\n"))
                  .size(),
              1);
    EXPECT_EQ(UnguardedHandlers(QStringLiteral("void X::keyPressEvent(QKeyEvent* e)\n{\n"
                                               "    tessel::GuardEvent([&] { Key(e); });\n}\n"
                                               "void X::mousePressEvent(QMouseEvent*) {}\n"
                                               "    QCoreApplication::sendEvent(w, &e);\n"
                                               "void CKJView::wheelEvent(QWheelEvent* e)\n{\n    Scroll(e);\n}\n"),
                                {QStringLiteral("CKJView")})
                  .size(),
              0);
    // The view's handlers all run through CView::event, the site tree's through its event()
    // and viewportEvent(): those must hold the guard.
    const QString view = source_rules::ReadSource(QStringLiteral("framework/ui/DocView.cpp"));
    const qsizetype viewEvent = view.indexOf(QStringLiteral("bool CView::event("));
    ASSERT_GE(viewEvent, 0);
    EXPECT_TRUE(view.mid(viewEvent, 400).contains(QStringLiteral("tessel::GuardEvent(")));
    const QString tree = source_rules::ReadSource(QStringLiteral("app/SiteTreeCtrl.cpp"));
    for (const char* name : {"bool CSiteTreeCtrl::event(", "bool CSiteTreeCtrl::viewportEvent("}) {
        const qsizetype at = tree.indexOf(QString::fromLatin1(name));
        ASSERT_GE(at, 0) << name;
        EXPECT_TRUE(tree.mid(at, 160).contains(QStringLiteral("Guarded("))) << name;
    }
    const QStringList guardedClasses = {QStringLiteral("CKJView"), QStringLiteral("CSiteTreeCtrl")};
    int handlers = 0;
    QStringList breaking;
    ForEachProductSource([&](const QString& relative, const QString& source) {
        handlers += int(UnguardedHandlers(source).size());
        for (const QString& line : UnguardedHandlers(source, guardedClasses))
            breaking << relative + QLatin1Char(':') + line;
    });
    EXPECT_GT(handlers, 10) << "the view's and the site tree's handlers were read";
    EXPECT_EQ(breaking.join(QLatin1Char('\n')).toStdString(), "");
}

// "line: text" of every thread_local of source whose type has a destructor: the C library
// registers that destructor at the thread's first use, and ends the process when the
// registration finds no memory. Plain values and pointers only (tessel::PerThread for more).
QStringList ThreadLocalsWithDestructors(const QString& source)
{
    static const QRegularExpression kThreadLocal(QStringLiteral(R"(\bthread_local\b)"));
    static const QRegularExpression kPlain(QStringLiteral(
        R"(\bthread_local\s+(const\s+)?([\w:]+(<[^;=]*>)?\s*\*|bool|int|unsigned|double|std::u?int\d+_t|std::size_t|std::minstd_rand|std::mt19937)\s*\w+\s*(=|\{|;))"));
    static const QRegularExpression kComment(QStringLiteral(R"(^\s*//)"));
    QStringList found;
    for (const QString& line : source_rules::MatchingLines(source, {kThreadLocal})) {
        const QString text = line.section(QStringLiteral(": "), 1);
        if (!kComment.match(text).hasMatch() && !kPlain.match(text).hasMatch())
            found << line;
    }
    return found;
}

TEST(PerThreadRule, NoThreadLocalOfTheProgramCanEndItAtItsFirstUse)
{
    EXPECT_EQ(ThreadLocalsWithDestructors(QStringLiteral("    static thread_local CFillStyle blank;")).size(), 1);
    EXPECT_EQ(ThreadLocalsWithDestructors(QStringLiteral("thread_local std::vector<int> row;")).size(), 1);
    EXPECT_EQ(ThreadLocalsWithDestructors(QStringLiteral("thread_local CMemFile* t_buffer = nullptr;\n"
                                                         "thread_local bool t_busy = false;\n"
                                                         "    thread_local std::mt19937 random{1};\n"
                                                         "    thread_local const LOGFONT* last = nullptr;"))
                  .size(),
              0);
    QStringList breaking;
    ForEachProductSource([&](const QString& relative, const QString& source) {
        for (const QString& line : ThreadLocalsWithDestructors(source))
            breaking << relative + QLatin1Char(':') + line;
    });
    EXPECT_EQ(breaking.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace guarded_connection_rule_test
