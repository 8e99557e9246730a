// The document's values beside its contents live in private value records, read and changed
// through the document's functions (document/SiteSettings.h); only the project's contents
// that many layers share stay public data. This check reads the document's class and fails
// on a public data member that is not one of those, so a new value goes into a record.
#include "support/SourceRules.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace document_fields_rule_test {

// The names of the public data members the lines of a class body declare at its own level
// (nested records and function bodies, indented further, are not the class's members).
std::set<std::string> PublicFields(const QStringList& body)
{
    static const QRegularExpression kAccess(QStringLiteral(R"(^(public|private|protected):)"));
    static const QRegularExpression kField(QStringLiteral(
        R"(^    (?!\s|using\b|static\b|friend\b|enum\b|struct\b|class\b|virtual\b|typedef\b)[\w:<>,*&() ]+?[\s*&](m_\w+)(\[\d+\])?\s*(=[^;]*|\{[^;]*\})?;\s*(//.*)?$)"));
    std::set<std::string> fields;
    bool isPublic = false;
    for (const QString& line : body) {
        const QRegularExpressionMatch access = kAccess.match(line);
        if (access.hasMatch()) {
            isPublic = access.captured(1) == QStringLiteral("public");
            continue;
        }
        const QRegularExpressionMatch field = kField.match(line);
        if (isPublic && field.hasMatch())
            fields.insert(field.captured(1).toStdString());
    }
    return fields;
}

TEST(DocumentFieldsRule, TheCheckFindsPublicFields)
{
    const struct {
        const char* line;
        const char* field; // empty: no field
    } cases[] = {
        {"    int m_nHtmlOption = 0;", "m_nHtmlOption"},
        {"    CString m_strLanguage = \"en\";", "m_strLanguage"},
        {"    int m_legacySettings[6] = {6, 2, 0x808080, 0xFFFFFF, 0, 0};", "m_legacySettings"},
        {"    std::unordered_map<std::uint64_t, std::size_t> m_outputDigests;", "m_outputDigests"},
        {"    COLORREF m_crLastHtmlText = 0; // not stored", "m_crLastHtmlText"},
        {"    const CRecordList& m_list = m_store.Items();", "m_list"},
        {"    std::function<void(long hint)> m_onEdited;", "m_onEdited"},
        {"    CPublishState* m_pState{};", "m_pState"},
        {"        CItem* item = nullptr;", ""},
        {"        bool m_bInner = false;", ""},
        {"    const CPublishSettings& Publishing() const { return m_publish; }", ""},
        {"    void SetDeferPageLayout(bool defer) { m_bDeferPageLayout = defer; }", ""},
        {"    int PageCounter() const { return m_counters.m_nPageCounter; }", ""},
        {"    static CString TakeName(const char* pattern, int& counter);", ""},
        {"    CString SiteLanguage() const;", ""},
    };
    for (const auto& c : cases) {
        const std::set<std::string> found =
            PublicFields(QStringList{QStringLiteral("public:"), QString::fromUtf8(c.line)});
        const std::set<std::string> expected = *c.field ? std::set<std::string>{c.field} : std::set<std::string>{};
        EXPECT_EQ(found, expected) << c.line;
        EXPECT_TRUE(PublicFields(QStringList{QStringLiteral("private:"), QString::fromUtf8(c.line)}).empty()) << c.line;
    }
}

TEST(DocumentFieldsRule, OnlyTheSharedContentsArePublic)
{
    const QString header = source_rules::ReadSource(QStringLiteral("document/KJDoc.h"));
    ASSERT_FALSE(header.isEmpty()) << "document/KJDoc.h not read from " << source_rules::SourceFolder().toStdString();
    const QStringList lines = header.split(QLatin1Char('\n'));
    const qsizetype begin = lines.indexOf(QStringLiteral("class CKJDoc {"));
    ASSERT_GE(begin, 0) << "the document's class is not where the check looks";
    const qsizetype end = lines.indexOf(QStringLiteral("};"), begin);
    ASSERT_GT(end, begin);
    const std::set<std::string> found = PublicFields(lines.mid(begin + 1, end - begin - 1));
    // The project's contents, the hooks the window sets, and the undo records shown read only.
    const std::set<std::string> shared = {
        "m_pages",
        "m_masters",
        "m_folders",
        "m_fileRecords",
        "m_guides",
        "m_namedStrings",
        "m_styleClasses",
        "m_styles",
        "m_footerBands",
        "m_headerBands",
        "m_textures",
        "m_websiteBackground",
        "m_allPagesBackground",
        "m_onModifiedChanged",
        "m_askSavePath",
        "m_onEdited",
    };
    ASSERT_GE(found.size(), 10U) << "the check no longer reads the document's members";
    for (const std::string& name : found)
        EXPECT_TRUE(shared.count(name)) << name
                                        << " is a public data member of CKJDoc: put it into the value record it "
                                           "belongs to (document/SiteSettings.h) behind the document's functions";
}

} // namespace document_fields_rule_test
