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
    // The history's own edit calls, on whatever hands the history out.
    static const QRegularExpression kHistoryCall(QStringLiteral(
        R"((\.|->)\s*(NoteUnrecorded|NoteUnnamed|NoteTouched|NoteSite|NoteStylesheet|NoteHint|WidenRecordToSite)\s*\()"));
    // The history's inner types under the document's name, which an alias would give.
    static const QRegularExpression kAliased(
        QStringLiteral(R"(\bCKJDoc::(EditEntry|Entry|CItemBytes|CEdit|Ended|Undone|CDocumentSide)\b)"));
    return source_rules::MatchingLines(source, {kInclude, kClass, kDoor, kHistoryCall, kAliased});
}

// "line: text" of every place in source that makes or drops an undo step itself: the
// document's old ways (RecordUndo and its kin), the history's own and the door the scope
// uses, and the stack's pushes and pops.
QStringList StepMakingReferences(const QString& source)
{
    static const QRegularExpression kStep(QStringLiteral(
        R"(\b(RecordUndo|RecordSiteUndo|WidenUndoToSite|TrimUndo|DiscardLastUndo|TakeSnapshot|TakeSiteSnapshot|WidenRecordToSite|TakeEditSnapshot|TakeSiteEditSnapshot|WidenEditSnapshot|ContinueRecord|ContinueEditStep)\s*\()"));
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
        // the history's own calls, on whatever handed it out
        {"    d.History().NoteTouched(p);", true},
        {"    doc->History()->NoteSite ();", true},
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
        {"    scope.Touch(page);", false},
        {"    void OnHistory();", false},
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

// The scope's door: the document's functions that only CEditScope calls.
const QStringList kDoorFunctions = {QStringLiteral("EnterEdit"),
                                    QStringLiteral("LeaveEdit"),
                                    QStringLiteral("CancelEdit"),
                                    QStringLiteral("TakeEditSnapshot"),
                                    QStringLiteral("TakeSiteEditSnapshot"),
                                    QStringLiteral("ContinueEditStep"),
                                    QStringLiteral("WidenEditSnapshot"),
                                    QStringLiteral("NoteEditUnrecorded"),
                                    QStringLiteral("NoteEditUnnamed"),
                                    QStringLiteral("NoteEditTouched"),
                                    QStringLiteral("NoteEditSite"),
                                    QStringLiteral("NoteEditStylesheet"),
                                    QStringLiteral("NoteEditHint")};

// The scope's own file, which alone opens the door, and the door's forwards, which only
// declare (document/KJDoc.h) and define (document/KJDocUndo.cpp) it.
const QString kScopeFile = QStringLiteral("document/EditScope.cpp");
const QString kDoorHeader = QStringLiteral("document/KJDoc.h");
const QString kDoorForwards = QStringLiteral("document/KJDocUndo.cpp");

// "line: text" of every place in the file relative that names a door function but the
// door's own declaration in its header and definition in its forwards: a call from
// anywhere else (a command, a test, another file of the document, another function of
// the forwards' file) opens or ends an edit without a scope.
QStringList DoorUses(const QString& relative, const QString& source)
{
    static const QRegularExpression kName(QStringLiteral(R"(\b(%1)\b)").arg(kDoorFunctions.join(QLatin1Char('|'))));
    // "bool EnterEdit(" in the header, "bool CKJDoc::EnterEdit(" at the start of a line in
    // the forwards; one door name on the line, no other.
    static const QRegularExpression kDeclared(
        QStringLiteral(R"(^\s*(bool|void|std::uint64_t)\s+(%1)\s*\()").arg(kDoorFunctions.join(QLatin1Char('|'))));
    static const QRegularExpression kDefined(
        QStringLiteral(R"(^(bool|void|std::uint64_t)\s+CKJDoc::(%1)\s*\()").arg(kDoorFunctions.join(QLatin1Char('|'))));
    QStringList found;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        int names = 0;
        for (auto it = kName.globalMatch(line); it.hasNext(); it.next())
            ++names;
        if (names == 0)
            continue;
        const bool own = names == 1
            && ((relative == kDoorHeader && kDeclared.match(line).hasMatch())
                || (relative == kDoorForwards && kDefined.match(line).hasMatch()));
        if (!own)
            found << QStringLiteral("%1: %2").arg(i + 1).arg(line.trimmed());
    }
    return found;
}

// "line: text" of every place in a file of the document that lets the history itself out
// of the document (anything but a member call on it: "return m_history;", "&m_history",
// a reference or pointer to its class), or calls its edit functions outside the door's
// forwards (a door function's body in document/KJDocUndo.cpp).
QStringList HistoryHandedOut(const QString& relative, const QString& source)
{
    static const QRegularExpression kEscape(QStringLiteral(R"(\bm_history\b(?!\s*\.))"));
    static const QRegularExpression kMember(QStringLiteral(R"(^\s*CEditHistory\s+m_history\s*;)"));
    static const QRegularExpression kHandle(QStringLiteral(R"(\bCEditHistory\s*(const\s*)?[&*])"));
    static const QRegularExpression kEditCall(QStringLiteral(
        R"(\bm_history\s*\.\s*(Enter|Leave|Cancel|TakeSnapshot|TakeSiteSnapshot|WidenRecordToSite|NoteUnrecorded|NoteUnnamed|NoteTouched|NoteSite|NoteStylesheet|NoteHint)\s*\()"));
    // A function's first line starts at the left edge; its name decides what its body may do.
    static const QRegularExpression kFunction(QStringLiteral(R"(^[A-Za-z].*\bCKJDoc::(\w+)\s*\()"));
    QStringList found;
    QString function;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.isEmpty() && !line.front().isSpace() && line.front() != QLatin1Char('{')
            && line.front() != QLatin1Char('}')) {
            const QRegularExpressionMatch m = kFunction.match(line);
            function = m.hasMatch() ? m.captured(1) : QString();
        }
        const bool escapes =
            (kEscape.match(line).hasMatch() && !kMember.match(line).hasMatch()) || kHandle.match(line).hasMatch();
        const bool editCall =
            kEditCall.match(line).hasMatch() && !(relative == kDoorForwards && kDoorFunctions.contains(function));
        if (escapes || editCall)
            found << QStringLiteral("%1: %2").arg(i + 1).arg(line.trimmed());
    }
    return found;
}

TEST(EditHistoryRule, TheCheckFindsTheDoorOpenedWithoutAScope)
{
    const struct {
        const char* file;
        const char* line;
        bool opened;
    } cases[] = {
        {"document/KJDoc.cpp", "    EnterEdit(false, rollback);", true},
        {"document/KJDoc.cpp", "    NoteEditTouched(page);", true},
        {"document/KJDoc.cpp", "    LeaveEdit();", true},
        {"document/SiteEdits.cpp", "    doc.CancelEdit(true, 0);", true},
        {"editor/commands/PageCommands.cpp", "    doc->NoteEditSite();", true},
        {"tests/document/EditScopeTest.cpp",
         "    const std::uint64_t own = doc.TakeEditSnapshot(p, p, nullptr, \"x\", false);", true},
        {"document/KJDoc.cpp", "    auto door = &CKJDoc::EnterEdit;", true},
        // the forwards' own lines, and a call hidden in one
        {"document/KJDoc.h", "    bool EnterEdit(bool unsnapshotted, std::size_t& rollback);", false},
        {"document/KJDoc.h", "    void NoteEditHint(long hint);", false},
        {"document/KJDocUndo.cpp", "void CKJDoc::NoteEditSite() { m_history.NoteSite(); }", false},
        {"document/KJDocUndo.cpp", "std::uint64_t CKJDoc::WidenEditSnapshot(std::uint64_t own)", false},
        {"document/KJDocUndo.cpp", "void CKJDoc::NoteEditSite() { NoteEditTouched(nullptr); }", true},
        {"document/KJDocUndo.cpp", "    LeaveEdit();", true},
        {"document/KJDoc.cpp", "bool CKJDoc::EnterEdit(bool unsnapshotted, std::size_t& rollback)", true},
        {"document/KJDoc.h", "    void LeaveEdit() { m_history.Leave(door); }", false},
        {"document/KJDoc.cpp", "    CEditScope scope(*this, page, page, nullptr, \"Move\");", false},
        {"document/KJDoc.cpp", "    const bool editing = IsEditing();", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!DoorUses(QString::fromUtf8(c.file), QString::fromUtf8(c.line)).isEmpty(), c.opened)
            << c.file << ": " << c.line;
}

TEST(EditHistoryRule, OnlyTheScopeOpensTheDoorWhereverTheCallerLives)
{
    int read = 0;
    for (const QString& relative :
         SourcesUnder({"app", "bench", "controls", "dialogs", "document", "editor", "framework", "ftpexplorer", "fuzz",
                       "gifimport", "model", "tests", "tools"})) {
        if (relative == kScopeFile || relative == QStringLiteral("tests/editor/EditHistoryRuleTest.cpp"))
            continue;
        const QString source = source_rules::ReadSource(relative);
        ASSERT_FALSE(source.isEmpty()) << relative.toStdString();
        ++read;
        const QStringList found = DoorUses(relative, source);
        EXPECT_TRUE(found.isEmpty()) << relative.toStdString()
                                     << " uses the edit scope's door (take a CEditScope instead):\n"
                                     << found.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(read, 500);
    // the scope does open it, and the forwards are where the check looks
    EXPECT_FALSE(DoorUses(kScopeFile, source_rules::ReadSource(kScopeFile)).isEmpty())
        << "the check no longer finds the scope's calls";
    const QString forwards = source_rules::ReadSource(kDoorForwards);
    for (const QString& name : kDoorFunctions)
        EXPECT_TRUE(forwards.contains(QStringLiteral("CKJDoc::") + name + QLatin1Char('(')))
            << name.toStdString() << " is not defined in " << kDoorForwards.toStdString();
}

TEST(EditHistoryRule, TheCheckFindsTheHistoryHandedOut)
{
    const struct {
        const char* file;
        const char* lines;
        bool handedOut;
    } cases[] = {
        {"document/KJDoc.h", "    CEditHistory& History() { return m_history; }", true},
        {"document/KJDoc.h", "    auto& History()\n    {\n        return m_history;\n    }", true},
        {"document/KJDoc.h", "    const CEditHistory* History() const;", true},
        {"document/KJDoc.cpp", "    CEditHistory* h = &m_history;", true},
        {"document/KJDoc.cpp", "void CKJDoc::Touch(CItem* p)\n{\n    m_history.NoteTouched(p);\n}", true},
        {"document/KJDocUndo.cpp", "void CKJDoc::Undone()\n{\n    m_history.Leave(door);\n}", true},
        {"document/KJDoc.h", "    CEditHistory m_history;", false},
        {"document/KJDoc.h", "    bool IsModified() const { return m_history.IsModified(); }", false},
        {"document/KJDoc.cpp", "    m_history.PrepareForEdits(bytes);", false},
        {"document/KJDocUndo.cpp", "void CKJDoc::NoteEditTouched(CItem* object) { m_history.NoteTouched(object); }",
         false},
        {"document/KJDocUndo.cpp",
         "void CKJDoc::LeaveEdit()\n{\n    CHistoryDoor door(*this);\n    m_history.Leave(door);\n}", false},
        {"document/KJDocUndo.cpp", "class CKJDoc::CHistoryDoor final : public CEditHistory::CDocumentSide {", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!HistoryHandedOut(QString::fromUtf8(c.file), QString::fromUtf8(c.lines)).isEmpty(), c.handedOut)
            << c.file << ": " << c.lines;
}

TEST(EditHistoryRule, NoMemberOfTheDocumentHandsOutTheHistory)
{
    // The history's own files aside, every file of the document keeps the history in.
    int read = 0;
    for (const QString& relative : SourcesUnder({"document"})) {
        if (IsTheEditsOwner(relative) && relative != kDoorHeader && relative != kDoorForwards)
            continue;
        const QString source = source_rules::ReadSource(relative);
        ASSERT_FALSE(source.isEmpty()) << relative.toStdString();
        ++read;
        const QStringList found = HistoryHandedOut(relative, source);
        EXPECT_TRUE(found.isEmpty()) << relative.toStdString()
                                     << " hands out the edit history or calls its edit functions past the "
                                        "scope's door:\n"
                                     << found.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(read, 30);
    EXPECT_TRUE(source_rules::ReadSource(kDoorHeader).contains(QStringLiteral("CEditHistory m_history;")))
        << "the check no longer finds the document's history";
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
