// The edit history (document/EditHistory.h: the undo records, the saved state, the edit
// under way, reading a record back) is the document's own. Everything outside document/
// reaches it through the document's functions (Undo, NextUndo, CanUndo, IsModified,
// ClearUndo) and the edit scope: a command that names a record, the history, its door into
// the project or the scope's door to the document ties itself to how undo is kept. This
// check reads every source outside document/ (the document's own tests aside) and fails on
// one that does. The records' read-only view is the tests' alone.
// Within the whole tree, an undo step is made only by the edit's owner: the history writes,
// pushes, widens and drops the edit's record, the scope asks for it through the document's
// door, and nothing else (a command, the document's other files, a test) makes or drops a
// step without a scope. The history keeps what it gathers private, and the document names
// none of its types but the public face of Undo.
#include "support/SourceRules.h"

#include <QtCore/QDirIterator>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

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
    // The history's inner types under the document's name, which an alias would give.
    static const QRegularExpression kAliased(
        QStringLiteral(R"(\bCKJDoc::(EditEntry|Entry|CItemBytes|CEdit|Ended|Undone|CDocumentSide)\b)"));
    return source_rules::MatchingLines(source, {kInclude, kClass, kDoor, kAliased});
}

// "line: text" of every place in source that makes or drops an undo step itself: the
// document's old ways (RecordUndo and its kin), the history's own and the door the scope
// uses, and the stack's pushes and pops.
QStringList StepMakingReferences(const QString& source)
{
    static const QRegularExpression kStep(QStringLiteral(
        R"(\b(RecordUndo|RecordSiteUndo|WidenUndoToSite|TrimUndo|DiscardLastUndo|TakeSnapshot|TakeSiteSnapshot|WidenRecordToSite|TakeEditSnapshot|TakeSiteEditSnapshot|WidenEditSnapshot)\s*\()"));
    static const QRegularExpression kStack(QStringLiteral(R"((\.|->)\s*(Push|PopHead|DiscardHead)\s*\()"));
    return source_rules::MatchingLines(source, {kStep, kStack});
}

// The files of the edit's owner and the stack's own test, where step-making calls belong.
bool IsTheEditsOwner(const QString& relative)
{
    static const QStringList kOwner = {
        QStringLiteral("document/EditHistory.h"), QStringLiteral("document/EditHistory.cpp"),
        QStringLiteral("document/EditUnderWay.cpp"), QStringLiteral("document/UndoRecord.h"),
        QStringLiteral("document/UndoRecord.cpp"), QStringLiteral("document/EditScope.cpp"),
        // the scope's door: one forward each
        QStringLiteral("document/KJDoc.h"), QStringLiteral("document/KJDocUndo.cpp"),
        // the stack's own bound and order
        QStringLiteral("tests/document/UndoStackTest.cpp"), QStringLiteral("tests/editor/EditHistoryRuleTest.cpp")};
    return kOwner.contains(relative);
}

// The history's types the document may name for its callers: Undo's outcome and the newest
// step. Any other alias of a history type in the document's header hands out the history.
const QStringList kPublicFace = {QStringLiteral("UndoOutcome"), QStringLiteral("UndoStep")};

// The history types a header aliases ("using X = CEditHistory::Y;"), as "X = Y".
QStringList HistoryAliases(const QString& header)
{
    static const QRegularExpression kAlias(QStringLiteral(R"(\busing\s+(\w+)\s*=\s*(::)?CEditHistory::(\w+))"));
    QStringList aliases;
    for (const QString& line : header.split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = kAlias.match(line); m.hasMatch())
            aliases << m.captured(1) + QStringLiteral(" = ") + m.captured(3);
    return aliases;
}

// The aliases that hand out more than the public face.
QStringList HiddenAliases(const QString& header)
{
    QStringList hidden;
    for (const QString& alias : HistoryAliases(header)) {
        const QStringList sides = alias.split(QStringLiteral(" = "));
        if (sides.size() != 2 || !kPublicFace.contains(sides[1]))
            hidden << alias;
    }
    return hidden;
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
        // the history's types reached through the document's names
        {"    CKJDoc::EditEntry entry;", true},
        {"    const CKJDoc::CItemBytes& mark = marks[0];", true},
        {"    CKJDoc::CEditHistory::CEdit edit;", true},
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

TEST(EditHistoryRule, TheCheckFindsStepsMadeWithoutAScope)
{
    const struct {
        const char* line;
        bool step;
    } cases[] = {
        {"    doc.RecordUndo(page, page, nullptr, \"Move\");", true},
        {"    s.doc.RecordSiteUndo(home, \"x\");", true},
        {"    m_doc->WidenUndoToSite(record);", true},
        {"    doc.TrimUndo();", true},
        {"    p.doc.DiscardLastUndo ();", true},
        {"    const std::uint64_t serial = m_history.TakeSnapshot(page, container, item, \"x\", false);", true},
        {"    m_history.TakeSiteSnapshot(door, page, description);", true},
        {"    m_history.WidenRecordToSite(door, own);", true},
        {"    const std::uint64_t own = doc.TakeEditSnapshot(page, page, nullptr, \"Move\", false);", true},
        {"    doc.TakeSiteEditSnapshot(page, \"Insert Page\");", true},
        {"    doc.WidenEditSnapshot(own);", true},
        {"    records.Push(std::move(record));", true},
        {"    stack->PopHead();", true},
        {"    m_records.DiscardHead();", true},
        {"    CEditScope scope(doc, page, page, nullptr, \"Move\");", false},
        {"    CEditScope scope(*doc, CEditScope::WholeSite{}, page, \"Width\");", false},
        {"    scope.WidenToSite();", false},
        {"    doc.ClearUndo();", false},
        {"    text.Trim();", false},
        {"    m_undoStack.push_back(entry);", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!StepMakingReferences(QString::fromUtf8(c.line)).isEmpty(), c.step) << c.line;
}

TEST(EditHistoryRule, OnlyTheEditsOwnerMakesAStep)
{
    ExpectNoSourceBreaks(
        {"app", "bench", "controls", "dialogs", "document", "editor", "framework", "ftpexplorer", "fuzz", "gifimport",
         "model", "tests", "tools"},
        IsTheEditsOwner, StepMakingReferences,
        " makes or drops an undo step without a scope (take a CEditScope; the history keeps the edit's record)");
}

TEST(EditHistoryRule, TheDocumentAliasesOnlyThePublicFaceOfTheHistory)
{
    EXPECT_EQ(HiddenAliases(QStringLiteral("    using UndoStep = CEditHistory::UndoStep;\n"
                                           "    using UndoOutcome = CEditHistory::UndoOutcome;")),
              QStringList{});
    EXPECT_EQ(HiddenAliases(QStringLiteral("    using EditEntry = CEditHistory::Entry;")),
              QStringList{QStringLiteral("EditEntry = Entry")});
    EXPECT_EQ(HiddenAliases(QStringLiteral("    using CItemBytes = ::CEditHistory::CItemBytes;")),
              QStringList{QStringLiteral("CItemBytes = CItemBytes")});
    EXPECT_EQ(HiddenAliases(QStringLiteral("    using Step = CEditHistory::UndoStep; // renamed")), QStringList{});
    const QString header = source_rules::ReadSource(QStringLiteral("document/KJDoc.h"));
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(HistoryAliases(header).size(), kPublicFace.size()) << "the check no longer finds the aliases";
    EXPECT_EQ(HiddenAliases(header), QStringList{}) << "document/KJDoc.h hands out the history's inner types";
}

TEST(EditHistoryRule, TheHistoryKeepsWhatItGathersPrivate)
{
    // Any name: a public field without the usual prefix is one too.
    const struct {
        const char* line;
        const char* field; // empty: none
    } cases[] = {
        {"    CEdit m_edit;", "m_edit"},
        {"    CEdit edit;", "edit"},
        {"    std::vector<CItem*> touched;", "touched"},
        {"    CUndoStack records; // newest first", "records"},
        {"    std::uint64_t ownRecord = 0;", "ownRecord"},
        {"    std::vector<std::function<void()>> rollback{};", "rollback"},
        {"    bool IsEditing() const { return m_nDepth > 0; }", ""},
        {"    Undone Undo(CDocumentSide& doc);", ""},
        {"    static constexpr std::uint64_t kUnreachable = ~std::uint64_t(0);", ""},
        {"    void NoteTouched(CItem* object) { m_edit.m_touched.push_back(object); }", ""},
        {"        std::vector<CItem*> m_touched;", ""},
    };
    for (const auto& c : cases) {
        const std::set<std::string> found =
            source_rules::PublicFields(QStringList{QString::fromUtf8(c.line)}, /*startsPublic=*/true);
        EXPECT_EQ(found, *c.field ? std::set<std::string>{c.field} : std::set<std::string>{}) << c.line;
    }
    const QStringList body = source_rules::ClassBody(source_rules::ReadSource(QStringLiteral("document/EditHistory.h")),
                                                     QStringLiteral("class CEditHistory {"));
    ASSERT_GT(body.size(), 50) << "the history's class is not where the check looks";
    const std::set<std::string> open = source_rules::PublicFields(body);
    EXPECT_TRUE(open.empty()) << "the history has public data: " << *open.begin();
    // and its private part does hold the edit (the check reads the class it means)
    QStringList members = body;
    members.removeIf([](const QString& line) {
        return line.startsWith(QStringLiteral("private:")) || line.startsWith(QStringLiteral("protected:"));
    });
    const std::set<std::string> all = source_rules::PublicFields(members, true);
    EXPECT_TRUE(all.count("m_edit")) << "the check no longer reads the history's members";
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
