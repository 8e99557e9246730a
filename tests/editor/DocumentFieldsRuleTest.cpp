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

using source_rules::PublicFields;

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
        // a field is one whatever its name
        {"    CChangeLog history;", "history"},
        {"    std::vector<CItem*> touched;", "touched"},
        {"    std::vector<std::function<void()>> rollback; // journal", "rollback"},
        {"    CKJDoc(const CKJDoc&) = delete;", ""},
        {"    CKJDoc& operator=(const CKJDoc&) = delete;", ""},
        {"    virtual bool IsModified() const { return m_history.IsModified(); }", ""},
        {"    std::optional<UndoStep> NextUndo() const { return m_history.NextUndo(); }", ""},
        {"    bool BeginChange(bool whole, std::size_t& count);", ""},
        {"    void DeleteTexture(CPicture* texture) override;", ""},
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
    const QStringList body = source_rules::ClassBody(header, QStringLiteral("class CKJDoc {"));
    ASSERT_FALSE(body.isEmpty()) << "the document's class is not where the check looks";
    const std::set<std::string> found = PublicFields(body);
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
