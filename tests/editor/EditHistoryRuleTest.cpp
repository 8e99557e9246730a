// The edit history (document/EditHistory.h: the undo records, the saved state, the edit
// under way, reading a record back) is the document's own. Everything outside document/
// reaches it through the document's functions (Undo, NextUndo, CanUndo, IsModified,
// ClearUndo) and the edit scope: a command that names a record, the history, its door into
// the project or the scope's door to the document ties itself to how undo is kept. This
// check reads every source outside document/ (the document's own tests aside) and fails on
// one that does. The records' read-only view is the tests' alone.
#include "support/SourceRules.h"

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// "line: text" of every place in source that reaches into the edit history.
QStringList HistoryReferences(const QString& source)
{
    static const QRegularExpression kInclude(
        QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]*/)?(EditHistory|UndoRecord)\.h[">])"));
    static const QRegularExpression kClass(
        QStringLiteral(R"(\b(CEditHistory|CUndoRecord|CUndoStack|CDocumentSide|CHistoryDoor)\b)"));
    // The functions only the edit scope calls.
    static const QRegularExpression kDoor(QStringLiteral(
        R"(\b(EnterEdit|LeaveEdit|CancelEdit|WidenEditSnapshot|RestoreRecord|NoteEdit(Snapshot|Unrecorded|Unnamed|Touched|Site|Stylesheet|Hint))\s*\()"));
    return source_rules::MatchingLines(source, {kInclude, kClass, kDoor});
}

// "line: text" of every place in source that reads the undo records' view kept for tests.
QStringList TestViewReferences(const QString& source)
{
    static const QRegularExpression kView(QStringLiteral(R"(\bUndoRecordsForTests\s*\()"));
    return source_rules::MatchingLines(source, {kView});
}

// Every .cpp and .h under the folders, as paths relative to the source tree.
QStringList SourcesUnder(std::initializer_list<const char*> folders)
{
    const QString root = source_rules::SourceFolder();
    QStringList sources;
    for (const char* folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            sources << it.next().mid(root.size() + 1);
    }
    return sources;
}

TEST(EditHistoryRule, TheCheckFindsTheHistory)
{
    const struct {
        const char* line;
        bool history;
    } cases[] = {
        {"#include \"document/EditHistory.h\"", true},
        {"# include <document/UndoRecord.h>", true},
        {"#include \"UndoRecord.h\"", true},
        {"    const CUndoRecord* head = doc->UndoRecordsForTests().GetHead();", true},
        {"    CUndoStack& records = doc.Records();", true},
        {"    CEditHistory::CEdit& edit = h.Edit();", true},
        {"    m_doc.NoteEditTouched(object);", true},
        {"    doc->CancelEdit(entry, true);", true},
        {"    m_history.RestoreRecord(door, *record, outcome);", true},
        {"    CEditHistory::CDocumentSide& side = door;", true},
        {"class CKJDoc::CHistoryDoor final {", true},
        {"    const auto entry = doc.EnterEdit (false);", true},
        {"#include \"document/EditScope.h\"", false},
        {"#include \"document/KJDoc.h\"", false},
        {"    const std::optional<CKJDoc::UndoStep> step = doc->NextUndo();", false},
        {"    if (!doc->CanUndo())", false},
        {"    CEditScope scope(*doc, page, container, nullptr, \"Move\");", false},
        {"    CUndoRecorder recorder;", false},
        {"    bool m_bCancelEditing = false;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!HistoryReferences(QString::fromUtf8(c.line)).isEmpty(), c.history) << c.line;
}

// Reads every source under folders but those skip names and expects find to report no line
// of any; at least 500 are read.
void ExpectNoSourceBreaks(std::initializer_list<const char*> folders, const std::function<bool(const QString&)>& skip,
                          QStringList (*find)(const QString&), const char* rule)
{
    int read = 0;
    for (const QString& relative : SourcesUnder(folders)) {
        if (skip(relative))
            continue;
        const QString source = source_rules::ReadSource(relative);
        ASSERT_FALSE(source.isEmpty()) << relative.toStdString();
        ++read;
        const QStringList found = find(source);
        EXPECT_TRUE(found.isEmpty()) << relative.toStdString() << rule << ":\n"
                                     << found.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(read, 500) << "the sources are not at " << source_rules::SourceFolder().toStdString();
}

TEST(EditHistoryRule, NoFileOutsideTheDocumentNamesTheHistory)
{
    const QString self = QStringLiteral("tests/editor/EditHistoryRuleTest.cpp");
    ExpectNoSourceBreaks(
        {"app", "bench", "controls", "dialogs", "editor", "framework", "ftpexplorer", "fuzz", "gifimport", "model",
         "tests", "tools"},
        // the document's own tests read its records
        [&](const QString& relative) {
            return relative == self || relative.startsWith(QStringLiteral("tests/document/"));
        },
        HistoryReferences,
        " reaches into the edit history (undo goes through the document's functions and the edit scope)");
}

TEST(EditHistoryRule, OnlyTestsReadTheRecordsView)
{
    EXPECT_FALSE(
        TestViewReferences(QStringLiteral("    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 1u);")).isEmpty());
    EXPECT_TRUE(TestViewReferences(QStringLiteral("    if (doc.NextUndo())")).isEmpty());
    // The program's own files, the document's included (its header declares the view).
    const QString declared = QStringLiteral("document/KJDoc.h");
    ExpectNoSourceBreaks(
        {"app", "controls", "dialogs", "document", "editor", "framework", "ftpexplorer", "fuzz", "gifimport", "model",
         "tools"},
        [&](const QString& relative) { return relative == declared; }, TestViewReferences,
        " reads the undo records kept for tests (read the newest step through NextUndo)");
    EXPECT_FALSE(TestViewReferences(source_rules::ReadSource(declared)).isEmpty())
        << "the view is declared in " << declared.toStdString();
}

} // namespace
