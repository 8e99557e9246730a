// Commands act on the editor through CEditorContext (editor/EditorContext.h), and mouse
// tools through it and CToolCanvas (editor/tools/ToolCanvas.h), never through the view
// class: a command or tool that reaches into the view's painting, scrolling or hover
// fields ties the two together again. This check reads the command and tool files and
// fails on one that includes the view's header, by whatever path, or names its class.
#include "support/SourceRules.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace {

// "line: text" of every place in source that reaches for the view class.
QStringList ViewReferences(const QString& source)
{
    static const QRegularExpression kInclude(QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]*/)?KJView\.h[">])"));
    static const QRegularExpression kClass(QStringLiteral(R"(\bCKJView\b)"));
    return source_rules::MatchingLines(source, {kInclude, kClass});
}

TEST(CommandIncludes, TheCheckFindsTheView)
{
    const struct {
        const char* line;
        bool view;
    } cases[] = {
        {"#include \"editor/KJView.h\"", true},
        {"#  include <editor/KJView.h>", true},
        {"#include \"KJView.h\"", true},
        {"#include \"../KJView.h\"", true},
        {"#include \"editor/tools/ViewTool.h\"", false},
        {"void RegisterPageCommands(CKJView& view)", true},
        {"    auto* v = static_cast<CKJView*>(&view);", true},
        {"#include \"editor/EditorContext.h\"", false},
        {"#include \"editor/KJViewHelpers.h\"", false},
        {"void RegisterPageCommands(CEditorContext& view)", false},
        {"    CKJViewer* other = nullptr;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!ViewReferences(QString::fromUtf8(c.line)).isEmpty(), c.view) << c.line;
}

TEST(CommandIncludes, CommandsActThroughTheEditorInterface)
{
    source_rules::ExpectFolderKeepsRule(QStringLiteral("editor/commands"),
                                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, 15, {}, ViewReferences,
                                        "commands act through CEditorContext, not the view");
}

TEST(CommandIncludes, ToolsActThroughTheCanvasInterface)
{
    source_rules::ExpectFolderKeepsRule(QStringLiteral("editor/tools"),
                                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, 10, {}, ViewReferences,
                                        "tools act through CToolCanvas and CEditorContext, not the view");
}

} // namespace
