// The files of document/ include each other without a circle: a header and its source are
// one room, and a room that includes another's header depends on it. A circle (the document
// includes the site edits, which include the generation, which includes the document) ties
// every room on it to every other, so that none can be read, built or changed alone. This
// check reads the #include lines of document/ and fails on any circle, naming its rooms.
#include "support/SourceRules.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace document_includes_test {

namespace {

// A file's room: its name without the extension (KJDoc.h and KJDoc.cpp are one room).
QString RoomOf(const QString& fileName) { return QFileInfo(fileName).completeBaseName(); }

// Which rooms each room includes, from the files' texts (file name -> text), for the files
// of one folder named `folder`: "folder/X.h" and a bare "X.h" both name room X; headers of
// other folders and a room's own header are no arrow.
QMap<QString, QSet<QString>> IncludeArrows(const QMap<QString, QString>& files, const QString& folder)
{
    static const QRegularExpression kInclude(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\.h")"));
    QSet<QString> rooms;
    for (auto it = files.begin(); it != files.end(); ++it)
        rooms.insert(RoomOf(it.key()));
    QMap<QString, QSet<QString>> arrows;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString from = RoomOf(it.key());
        arrows[from]; // a room without arrows is a room too
        for (const QString& line : it.value().split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = kInclude.match(line);
            if (!m.hasMatch())
                continue;
            QString target = m.captured(1);
            if (target.startsWith(folder + QLatin1Char('/')))
                target = target.mid(folder.size() + 1);
            if (target.contains(QLatin1Char('/')) || !rooms.contains(target) || target == from)
                continue;
            arrows[from].insert(target);
        }
    }
    return arrows;
}

// The circles: each group of two or more rooms that reach one another through the arrows,
// its rooms sorted, the groups sorted by their first room.
QList<QStringList> Circles(const QMap<QString, QSet<QString>>& arrows)
{
    // What each room reaches, then rooms that reach each other grouped.
    QMap<QString, QSet<QString>> reach;
    for (auto it = arrows.begin(); it != arrows.end(); ++it) {
        QSet<QString>& seen = reach[it.key()];
        QStringList todo(it.value().begin(), it.value().end());
        while (!todo.isEmpty()) {
            const QString room = todo.takeLast();
            if (seen.contains(room))
                continue;
            seen.insert(room);
            for (const QString& next : arrows.value(room))
                todo << next;
        }
    }
    QList<QStringList> circles;
    QSet<QString> placed;
    for (auto it = arrows.begin(); it != arrows.end(); ++it) {
        const QString& room = it.key();
        if (placed.contains(room) || !reach[room].contains(room))
            continue;
        QStringList circle;
        for (const QString& other : reach[room])
            if (reach[other].contains(room))
                circle << other;
        circle.sort();
        for (const QString& r : circle)
            placed.insert(r);
        circles << circle;
    }
    std::sort(circles.begin(), circles.end(),
              [](const QStringList& a, const QStringList& b) { return a.first() < b.first(); });
    return circles;
}

QString Describe(const QList<QStringList>& circles)
{
    QStringList parts;
    for (const QStringList& c : circles)
        parts << c.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; "));
}

TEST(DocumentIncludes, TheCheckFindsACircleAndNothingElse)
{
    const QString kDoc = QStringLiteral("#include \"document/Doc.h\"\n");
    const struct Case {
        const char* name;
        QMap<QString, QString> files;
        const char* circles; // as Describe gives them
    } cases[] = {
        {"a header and its source are one room, not a circle", {{"Doc.h", ""}, {"Doc.cpp", kDoc}}, ""},
        {"a chain down is no circle",
         {{"Doc.h", ""},
          {"Doc.cpp", kDoc + "#include \"document/Edits.h\"\n"},
          {"Edits.h", ""},
          {"Edits.cpp", "#include \"document/Scope.h\"\n"},
          {"Scope.h", ""}},
         ""},
        {"a source including a header that leads back",
         {{"Doc.h", ""},
          {"Doc.cpp", kDoc + "#include \"document/Edits.h\"\n"},
          {"Edits.h", ""},
          {"Edits.cpp", "#include \"document/Edits.h\"\n#include \"document/Generate.h\"\n"},
          {"Generate.h", ""},
          {"Generate.cpp", "# include \"Doc.h\"\n"},
          {"Other.cpp", kDoc}},
         "Doc, Edits, Generate"},
        {"two circles apart, through headers alone",
         {{"A.h", "#include \"document/B.h\""},
          {"B.h", "#include \"document/A.h\""},
          {"C.h", "#include \"document/D.h\""},
          {"D.cpp", "#include \"document/C.h\""}},
         "A, B; C, D"},
        {"headers of other folders and system headers are no arrows",
         {{"Doc.h", "#include \"model/Edits.h\"\n#include <Edits.h>"}, {"Edits.cpp", kDoc}},
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Circles(IncludeArrows(c.files, QStringLiteral("document")))).toStdString(),
                  std::string(c.circles))
            << c.name;
}

TEST(DocumentIncludes, TheDocumentsFilesIncludeEachOtherWithoutACircle)
{
    const QString root = source_rules::SourceFolder();
    QMap<QString, QString> files;
    QDirIterator it(root + QStringLiteral("/document"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        files.insert(QFileInfo(path).fileName(), source_rules::ReadSource(relative));
        ASSERT_FALSE(files.last().isEmpty()) << relative.toStdString();
    }
    ASSERT_GT(files.size(), 30) << "document/ is not at " << root.toStdString();
    const QMap<QString, QSet<QString>> arrows = IncludeArrows(files, QStringLiteral("document"));
    // the check reads the arrows it means: the document's source includes its settings
    EXPECT_TRUE(arrows.value(QStringLiteral("KJDoc")).contains(QStringLiteral("SiteSettings")));
    EXPECT_EQ(Describe(Circles(arrows)).toStdString(), "")
        << "rooms of document/ that include each other in a circle (move what one needs of another beside "
           "what it is about)";
}

} // namespace

} // namespace document_includes_test
