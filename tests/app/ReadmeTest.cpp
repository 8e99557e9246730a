// The README's table of where the programs land, held to the build: every path it names
// exists in this build folder, the commands it names build in the folder the paths start
// with, and each path it gives to tools/run.sh is made by a target that script builds.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kSource = QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT);
const QString kBuild = QStringLiteral(TESSEL_BUILD_DIR);

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Row {
    QString what;
    QStringList paths;   // as written, from the source folder
    QStringList builtBy; // the commands of the last column
};

// The rows of the README's table whose header is "| what | path | built by |".
std::vector<Row> TableRows(const QString& readme)
{
    std::vector<Row> rows;
    bool inTable = false;
    static const QRegularExpression code(QStringLiteral("`([^`]*)`"));
    for (const QString& line : readme.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("| what | path |"))) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (!line.startsWith(QLatin1Char('|')))
            break;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 5 || cells[1].trimmed().startsWith(QLatin1Char('-')))
            continue;
        Row row{cells[1].trimmed(), {}, {}};
        for (auto m = code.globalMatch(cells[2]); m.hasNext();)
            row.paths << m.next().captured(1);
        for (auto m = code.globalMatch(cells[3]); m.hasNext();)
            row.builtBy << m.next().captured(1);
        rows.push_back(row);
    }
    return rows;
}

// The table's "build/main/..." in this build folder. A placeholder ("<folder>") stands for
// each folder of the source tree at its place whose CMakeLists.txt declares the test
// program the path ends with ("tests/<folder>/test_<folder>": tests/app/test_app, ...).
QStringList BuiltPaths(const QString& written)
{
    const QString prefix = QStringLiteral("build/main/");
    if (!written.startsWith(prefix))
        return {};
    QString relative = written.mid(prefix.size());
    if (relative.endsWith(QLatin1Char('/')))
        relative.chop(1);
    static const QRegularExpression placeholder(QStringLiteral("<\\w+>"));
    const QRegularExpressionMatch m = placeholder.match(relative);
    if (!m.hasMatch())
        return {kBuild + QLatin1Char('/') + relative};
    const QString parent = relative.left(m.capturedStart());
    QStringList each;
    for (const QString& folder :
         QDir(kSource + QLatin1Char('/') + parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = QString(relative).replace(m.captured(0), folder);
        const QString program = path.section(QLatin1Char('/'), -1);
        const QString declared = ReadText(kSource + QLatin1Char('/') + path.section(QLatin1Char('/'), 0, -2)
                                          + QStringLiteral("/CMakeLists.txt"));
        if (declared.contains(QStringLiteral("tessel_test(") + program + QLatin1Char(' ')))
            each << kBuild + QLatin1Char('/') + path;
    }
    return each;
}

// The targets a script builds (its "--target a b c"); empty when it builds everything.
QStringList ScriptTargets(const QString& script)
{
    static const QRegularExpression targets(QStringLiteral("--target ((?:[\\w-]+ ?)+)"));
    const QRegularExpressionMatch m = targets.match(script);
    return m.hasMatch() ? m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

// What each program target makes: its file and, for the designer, what is written beside it
// after it links (the help, the examples and the templates).
std::multimap<QString, QString> TargetOutputs()
{
    std::multimap<QString, QString> outputs;
    for (const QString& entry : QStringLiteral(TESSEL_TARGET_OUTPUTS).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype at = entry.indexOf(QLatin1Char('='));
        outputs.emplace(entry.left(at), QDir::cleanPath(entry.mid(at + 1)));
    }
    return outputs;
}

bool MadeBy(const QString& path, const QStringList& targets, const std::multimap<QString, QString>& outputs)
{
    for (const auto& [target, output] : outputs)
        if (targets.contains(target) && (path == output || path.startsWith(output + QLatin1Char('/'))))
            return true;
    return false;
}

TEST(Readme, EveryPathOfTheTableIsBuiltByTheCommandsItNames)
{
    const std::vector<Row> rows = TableRows(ReadText(kSource + QStringLiteral("/README.md")));
    ASSERT_GE(rows.size(), 5u) << "the README's table was not found";
    const QString run = ReadText(kSource + QStringLiteral("/tools/run.sh"));
    const QString test = ReadText(kSource + QStringLiteral("/tools/test.sh"));
    // both build in the folder the table's paths start with
    EXPECT_TRUE(run.contains(QStringLiteral("-B build/main "))) << "tools/run.sh builds elsewhere";
    EXPECT_TRUE(test.contains(QStringLiteral("build build/main "))) << "tools/test.sh builds elsewhere";
    EXPECT_TRUE(ScriptTargets(test).isEmpty()) << "tools/test.sh builds everything";
    const QStringList runTargets = ScriptTargets(run);
    ASSERT_FALSE(runTargets.isEmpty()) << "tools/run.sh names the targets it builds";
    const std::multimap<QString, QString> outputs = TargetOutputs();
    int paths = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what.toStdString());
        EXPECT_FALSE(row.paths.isEmpty());
        EXPECT_FALSE(row.builtBy.isEmpty()) << "the row names no command";
        for (const QString& command : row.builtBy)
            EXPECT_TRUE(command == QStringLiteral("tools/run.sh") || command == QStringLiteral("tools/test.sh"))
                << command.toStdString();
        for (const QString& written : row.paths) {
            const QStringList built = BuiltPaths(written);
            EXPECT_FALSE(built.isEmpty()) << written.toStdString() << " is no path of the build folder";
            for (const QString& path : built) {
                ++paths;
                EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString() << " is not there after the build";
                if (row.builtBy.contains(QStringLiteral("tools/run.sh"))) {
                    EXPECT_TRUE(MadeBy(path, runTargets, outputs))
                        << written.toStdString() << " is made by no target tools/run.sh builds ("
                        << runTargets.join(QLatin1Char(' ')).toStdString() << ")";
                }
            }
        }
    }
    EXPECT_GE(paths, 12);
}

// The checks above see a wrong table: a path no target of the list makes, a list that
// leaves a program out, a folder placeholder without programs.
TEST(Readme, TheChecksTellAWrongTableFromARightOne)
{
    const std::multimap<QString, QString> outputs = TargetOutputs();
    const QString library = BuiltPaths(QStringLiteral("build/main/gifimport/libpelgra.so")).value(0);
    const QString help = BuiltPaths(QStringLiteral("build/main/app/help/")).value(0);
    EXPECT_TRUE(MadeBy(library, {QStringLiteral("corvane"), QStringLiteral("pelgra")}, outputs));
    EXPECT_FALSE(MadeBy(library, {QStringLiteral("corvane"), QStringLiteral("dravix")}, outputs));
    EXPECT_TRUE(MadeBy(help + QStringLiteral("/index.htm"), {QStringLiteral("corvane")}, outputs));
    EXPECT_FALSE(MadeBy(kBuild + QStringLiteral("/app/helpers"), {QStringLiteral("corvane")}, outputs));
    EXPECT_EQ(ScriptTargets(QStringLiteral("cmake --build build/main -j 4 --target corvane dravix\n")),
              QStringList({QStringLiteral("corvane"), QStringLiteral("dravix")}));
    EXPECT_TRUE(BuiltPaths(QStringLiteral("/usr/bin/corvane")).isEmpty());
    EXPECT_EQ(BuiltPaths(QStringLiteral("build/main/tests/<folder>/test_<folder>")).size(), 7u);
    EXPECT_EQ(BuiltPaths(QStringLiteral("build/main/tests/framework/<part>/test_framework_<part>")).size(), 2u);
    const std::vector<Row> rows = TableRows(
        QStringLiteral("intro\n| what | path | built by |\n|---|---|---|\n| a | `build/main/x`, `build/main/y` "
                       "| `tools/run.sh` |\n\nafter\n| b | `z` | `w` |\n"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].paths, QStringList({QStringLiteral("build/main/x"), QStringLiteral("build/main/y")}));
    EXPECT_EQ(rows[0].builtBy, QStringList({QStringLiteral("tools/run.sh")}));
}

} // namespace
