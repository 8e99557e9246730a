// The edit history (document/EditHistory.h: the undo records, the saved state, the edit
// under way) is the document's own. Everything outside document/ reaches it through the
// document's functions (Undo, NextUndo, CanUndo, IsModified, ClearUndo) and the edit scope:
// a command that names a record, the history or the scope's door to the document ties
// itself to how undo is kept. This check reads every source outside document/ (the
// document's own tests aside) and fails on one that does.
#include "support/SourceRules.h"

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

// "line: text" of every place in source that reaches into the edit history.
QStringList HistoryReferences(const QString& source)
{
    static const QRegularExpression kInclude(
        QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]*/)?(EditHistory|UndoRecord)\.h[">])"));
    static const QRegularExpression kClass(QStringLiteral(R"(\b(CEditHistory|CUndoRecord|CUndoStack)\b)"));
    // The functions only the edit scope calls.
    static const QRegularExpression kDoor(QStringLiteral(
        R"(\b(EnterEdit|LeaveEdit|CancelEdit|WidenEditSnapshot|NoteEdit(Snapshot|Unrecorded|Unnamed|Touched|Site|Stylesheet|Hint))\s*\()"));
    return source_rules::MatchingLines(source, {kInclude, kClass, kDoor});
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
        {"    const CUndoRecord* head = doc->m_undo.GetHead();", true},
        {"    CUndoStack& records = doc.Records();", true},
        {"    CEditHistory::CEdit& edit = h.Edit();", true},
        {"    m_doc.NoteEditTouched(object);", true},
        {"    doc->CancelEdit(entry, true);", true},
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

TEST(EditHistoryRule, NoFileOutsideTheDocumentNamesTheHistory)
{
    const QString root = source_rules::SourceFolder();
    const QString self = QStringLiteral("tests/editor/EditHistoryRuleTest.cpp");
    int read = 0;
    for (const char* folder : {"app", "bench", "controls", "dialogs", "editor", "framework", "ftpexplorer", "fuzz",
                               "gifimport", "model", "tests", "tools"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            // the document's own tests read its records
            if (relative == self || relative.startsWith(QStringLiteral("tests/document/")))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            ++read;
            const QStringList found = HistoryReferences(QString::fromUtf8(file.readAll()));
            EXPECT_TRUE(found.isEmpty()) << relative.toStdString()
                                         << " reaches into the edit history (undo goes through the "
                                            "document's functions and the edit scope):\n"
                                         << found.join(QLatin1Char('\n')).toStdString();
        }
    }
    EXPECT_GT(read, 500) << "the sources are not at " << root.toStdString();
}

} // namespace
