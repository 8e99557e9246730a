// Checks of a rule over the tree's own sources: every file of a folder is read and the lines
// that break the rule are reported. A list of files not yet brought under the rule only
// shrinks: a file on it that keeps the rule now fails too, so that it is taken off.
#pragma once
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

namespace source_rules {

// The source tree: TESSEL_SOURCE_DIR, else the one the test program was built from.
inline QString SourceFolder()
{
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    return root.isEmpty() ? QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(root);
}

// The text of a file of the source tree (path relative to it); empty when it cannot be read.
inline QString ReadSource(const QString& relative)
{
    QFile file(SourceFolder() + QLatin1Char('/') + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "line: text" of every line of source that one of the patterns matches.
inline QStringList MatchingLines(const QString& source, std::initializer_list<QRegularExpression> patterns)
{
    QStringList found;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        for (const QRegularExpression& pattern : patterns)
            if (pattern.match(lines[i]).hasMatch()) {
                found << QStringLiteral("%1: %2").arg(i + 1).arg(lines[i].trimmed());
                break;
            }
    return found;
}

// The names of the public data members the lines of a class body declare at its own level,
// whatever they are called (nested records and function bodies, indented further, are not
// the class's members; a declaration whose type, past its template arguments, holds a
// parenthesis is a function's).
inline std::set<std::string> PublicFields(const QStringList& body, bool startsPublic = false)
{
    static const QRegularExpression kAccess(QStringLiteral(R"(^(public|private|protected):)"));
    static const QRegularExpression kField(QStringLiteral(
        R"(^    (?!\s|using\b|static\b|friend\b|enum\b|struct\b|class\b|virtual\b|typedef\b|explicit\b|template\b|inline\b|constexpr\b|return\b)([\w:<>,*&() ]+?)[\s*&]+(\w+)(\[\d+\])?\s*(=[^;]*|\{[^;]*\})?;\s*(//.*)?$)"));
    static const QRegularExpression kTemplateArguments(QStringLiteral(R"(<[^<>]*>)"));
    static const std::set<QString> kNotNames = {QStringLiteral("const"), QStringLiteral("override"),
                                                QStringLiteral("final"), QStringLiteral("noexcept"),
                                                QStringLiteral("operator")};
    std::set<std::string> fields;
    bool isPublic = startsPublic;
    for (const QString& line : body) {
        const QRegularExpressionMatch access = kAccess.match(line);
        if (access.hasMatch()) {
            isPublic = access.captured(1) == QStringLiteral("public");
            continue;
        }
        const QRegularExpressionMatch field = kField.match(line);
        if (!isPublic || !field.hasMatch() || kNotNames.count(field.captured(2)))
            continue;
        QString type = field.captured(1);
        for (QString before; before != type;) {
            before = type;
            type.replace(kTemplateArguments, QString());
        }
        if (!type.contains(QLatin1Char('(')))
            fields.insert(field.captured(2).toStdString());
    }
    return fields;
}

// The lines between classLine (a line of header, as "class CKJDoc {") and the "};" that
// closes it; empty when the class is not there.
inline QStringList ClassBody(const QString& header, const QString& classLine)
{
    const QStringList lines = header.split(QLatin1Char('\n'));
    const qsizetype begin = lines.indexOf(classLine);
    if (begin < 0)
        return {};
    const qsizetype end = lines.indexOf(QStringLiteral("};"), begin);
    return end > begin ? lines.mid(begin + 1, end - begin - 1) : QStringList{};
}

// Runs breaks (source -> offending lines) over the files of folder (relative to the source
// tree) that match nameFilters, at least minFiles of them. pending lists the files not yet
// under the rule: each must still break it; every other file must keep it.
template <class Breaks>
void ExpectFolderKeepsRule(const QString& folder, const QStringList& nameFilters, int minFiles,
                           const std::set<std::string>& pending, Breaks&& breaks, const char* rule)
{
    const QDir dir(SourceFolder() + QLatin1Char('/') + folder);
    const QStringList files = dir.entryList(nameFilters, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), minFiles) << "the sources are not at " << dir.path().toStdString();
    std::set<std::string> seen;
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QStringList found = breaks(QString::fromUtf8(file.readAll()));
        const std::string key = name.toStdString();
        seen.insert(key);
        if (pending.count(key))
            EXPECT_FALSE(found.isEmpty()) << key << " keeps the rule now (" << rule << "): take it off the list";
        else
            EXPECT_TRUE(found.isEmpty()) << key << " breaks the rule (" << rule << "):\n"
                                         << found.join(QLatin1Char('\n')).toStdString();
    }
    for (const std::string& name : pending)
        EXPECT_TRUE(seen.count(name)) << name << " is on the list but is no longer a source of "
                                      << folder.toStdString();
}

} // namespace source_rules
