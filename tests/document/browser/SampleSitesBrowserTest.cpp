// The tutorial and the templates as installed beside the program: each opens, generates
// without a warning and passes the checks of a published site (every anchor leads to a
// file, every page is valid HTML5, no serious accessibility fault, no texts that overlap
// in the browser). The home page of each is left as a screenshot.
#include "../DocTestSupport.h"
#include "../GenerateTestSupport.h"
#include "SiteChecks.h"
#include "support/Artifacts.h"
#include "support/BrowserHarness.h"
#include "support/ExternalTools.h"

#include "app/Samples.h"
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "model/Page.h"
#include "model/PublishContext.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using namespace browsertest;

// Every project the program folder receives, as its path under the folder.
std::vector<std::string> SampleFiles()
{
    std::vector<std::string> files{"examples/Tutorial.kjproj"};
    for (const SampleTemplate& t : SampleTemplates())
        files.push_back(std::string("templates/") + t.fileName);
    return files;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The site of the project generated into folder in the given mode; the run's warnings
// are returned through warnings.
bool Generate(CKJDoc& doc, const QString& folder, int mode, std::vector<CString>& warnings)
{
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(folder);
    context.m_nMode = mode;
    context.m_bUploadAll = 1;
    CString error;
    const bool ok = GenerateWebsite(doc, context, &error) == 1;
    warnings = context.m_warnings;
    if (!error.IsEmpty())
        warnings.push_back(error);
    return ok;
}

class SampleSites : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleSites, OpenGenerateAndPassThePublishedSiteChecks)
{
    const QString axe = AxeScript();
    ASSERT_FALSE(axe.isEmpty()) << "axe-core is not installed (npm i -g axe-core)";
    QTemporaryDir tmp;
    ASSERT_TRUE(WriteSampleProjects(CString::FromQString(tmp.filePath("program")) + "/"));
    const QString project = tmp.filePath(QStringLiteral("program/") + QString::fromStdString(GetParam()));

    CKJDoc doc;
    doctest::MessageRecorder messages;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(project)));
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front().GetString();
    EXPECT_GE(doc.m_pages.size(), 4u);

    // the published site: nothing to warn about, every anchor leads somewhere, valid HTML5
    const QString root = tmp.filePath(QStringLiteral("export"));
    std::vector<CString> warnings;
    ASSERT_TRUE(Generate(doc, root, kPublishExport, warnings));
    for (const CString& w : warnings)
        ADD_FAILURE() << w.GetString();
    EXPECT_EQ(gentest::DeadAnchorsOfSite(root).join('\n').toStdString(), "");
    QList<QByteArray> documents;
    int mailers = 0;
    for (const QString& f : gentest::FilesUnder(root)) {
        if (f.endsWith(QStringLiteral("mailer.php")))
            ++mailers;
        else if (f.endsWith(QStringLiteral(".html")) || f.endsWith(QStringLiteral(".php")))
            documents << QString::fromUtf8(Read(root + "/" + f))
                             .remove(QRegularExpression(QStringLiteral("<\\?php.*?\\?>"),
                                                        QRegularExpression::DotMatchesEverythingOption))
                             .toUtf8();
    }
    EXPECT_EQ(int(documents.size()), int(doc.m_pages.size()));
    EXPECT_EQ(mailers, 1) << "the contact form sends by mail";
    EXPECT_EQ(QString::fromUtf8(testsupport::VnuErrors(documents)).toStdString(), "");

    // in the browser: no serious fault, no texts over one another
    const QString preview = tmp.filePath(QStringLiteral("preview"));
    ASSERT_TRUE(Generate(doc, preview, kPublishBrowserPreview, warnings));
    for (const auto& p : doc.m_pages) {
        const QString path = p->m_strLocalPath.ToQString();
        SCOPED_TRACE(path.toStdString());
        Browser browser;
        ASSERT_TRUE(LoadFile(browser.page, path));
        ASSERT_TRUE(Settle(browser.page));
        EXPECT_EQ(SeriousViolations(browser.page, axe).join('\n').toStdString(), "");
        EXPECT_EQ(OverlappingTexts(browser.page).toStdString(), "");
        EXPECT_TRUE(browser.page.errors.isEmpty()) << browser.page.errors.join('\n').toStdString();
    }

    // the home page as a visitor sees it, for a person to look at
    Browser browser;
    QWebEngineView view;
    view.setPage(&browser.page);
    view.resize(1100, 900);
    view.show();
    ASSERT_TRUE(LoadFile(browser.page, doc.m_pages.front()->m_strLocalPath.ToQString()));
    ASSERT_TRUE(Settle(browser.page));
    Wait(500);
    const QImage shot = view.grab().toImage();
    view.setPage(nullptr);
    const QString name = QFileInfo(project).baseName().toLower();
    EXPECT_TRUE(shot.save(testsupport::ArtifactPath(QStringLiteral("screenshots/sample-%1.png").arg(name))));
}

// The contact form of each sample: every field named by its caption, a name and a valid
// address asked for by the browser itself, and once filled in, a mail with the visitor's
// address to answer to and a valid page for the visitor.
TEST_P(SampleSites, ContactFormAsksForANameAndAnAddressAndSends)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(WriteSampleProjects(CString::FromQString(tmp.filePath("program")) + "/"));
    CKJDoc doc;
    doctest::MessageRecorder messages;
    ASSERT_TRUE(doc.OnOpenDocument(
        CString::FromQString(tmp.filePath(QStringLiteral("program/") + QString::fromStdString(GetParam())))));
    std::vector<CString> warnings;
    ASSERT_TRUE(Generate(doc, tmp.filePath(QStringLiteral("preview")), kPublishBrowserPreview, warnings));
    QString formPage;
    for (const auto& p : doc.m_pages)
        if (Read(p->m_strLocalPath.ToQString()).contains("<form"))
            formPage = p->m_strLocalPath.ToQString();
    ASSERT_FALSE(formPage.isEmpty());

    Browser browser;
    ASSERT_TRUE(LoadFile(browser.page, formPage));
    ASSERT_TRUE(Settle(browser.page));
    auto run = [&](const QString& script) { return RunScript(browser.page, script); };
    // each control's name is its visible caption, given by a label element
    EXPECT_EQ(run("Array.from(document.querySelectorAll('form input:not([type=hidden]):not([type=submit]), form select,"
                  " form textarea')).filter(c => c.labels.length !== 1 || c.hasAttribute('aria-label')"
                  " || c.labels[0].textContent.trim() === '').map(c => c.name).join(' ')")
                  .toString()
                  .toStdString(),
              "");
    EXPECT_EQ(run("(() => { const c = document.querySelector('form input[type=email]');"
                  " return c ? c.labels[0].textContent.trim() : 'no e-mail field'; })()")
                  .toString()
                  .toStdString(),
              "Email:");
    // a submission the page lets through is counted, and kept from leaving the page; the
    // form's script says what is missing
    run("window.alerts = []; window.alert = m => { window.alerts.push(String(m)); };"
        " window.posts = 0; window.addEventListener('submit', e => {"
        " if (!e.defaultPrevented) ++window.posts; e.preventDefault(); }); 0");
    const QString attempt = "(() => { const f = document.querySelector('form'); window.alerts = [];"
                            " f.querySelector('input[name$=First_Name]').value = '%1';"
                            " f.querySelector('input[type=email]').value = '%2';"
                            " f.querySelector('input[type=submit]').click();"
                            " return window.posts + ' ' + window.alerts.join(' | '); })()";
    struct Attempt {
        const char* what;
        const char* name;
        const char* address;
        const char* outcome; // submissions let through so far, and what the visitor was told
    };
    const Attempt attempts[] = {
        {"empty", "", "", "0 Enter your first name."},
        {"without a name", "", "ada@example.org", "0 Enter your first name."},
        {"without an address", "Ada", "", "0 Enter your email."},
        // the browser itself refuses it: an e-mail field
        {"an address that is none", "Ada", "ada at example", "0 "},
        {"a name and an address", "Ada", "ada@example.org", "1 "},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.what);
        EXPECT_EQ(run(attempt.arg(a.name, a.address)).toString().toStdString(), a.outcome);
    }
    // what the filled form posts, as PHP would receive it
    const QByteArray posted =
        run("JSON.stringify(Object.fromEntries(new FormData(document.querySelector('form'))))").toString().toUtf8();
    ASSERT_TRUE(posted.contains("ada@example.org")) << posted.constData();

    // the published mailer, run as the server would
    const QString root = tmp.filePath(QStringLiteral("export"));
    ASSERT_TRUE(Generate(doc, root, kPublishExport, warnings));
    QString mailer;
    for (const QString& f : gentest::FilesUnder(root))
        if (f.endsWith(QStringLiteral("mailer.php")))
            mailer = root + "/" + f;
    ASSERT_FALSE(mailer.isEmpty());
    const QByteArray filled = "json_decode(base64_decode('" + posted.toBase64() + "'), true)";
    const testsupport::MailerResult sent = testsupport::RunMailer(mailer, tmp.path(), "POST", filled);
    ASSERT_EQ(sent.exitCode, 0) << sent.err.constData();
    EXPECT_TRUE(sent.mail.contains("Ada")) << sent.mail.constData();
    EXPECT_TRUE(sent.mail.contains("Reply-To: ada@example.org")) << sent.mail.constData();
    EXPECT_TRUE(sent.page.contains("Thank you, your message has been sent.")) << sent.page.constData();
    // sent past the browser's checks, an empty form mails nothing and says so
    const QJsonObject fields = QJsonDocument::fromJson(posted).object();
    QJsonObject blank;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        blank.insert(it.key(), QString());
    const QByteArray emptied = QJsonDocument(blank).toJson(QJsonDocument::Compact);
    const testsupport::MailerResult refused = testsupport::RunMailer(
        mailer, tmp.path(), "POST", "json_decode(base64_decode('" + emptied.toBase64() + "'), true)");
    EXPECT_EQ(refused.mail, QByteArray());
    EXPECT_TRUE(refused.page.contains("The form was empty: nothing was sent.")) << refused.page.constData();
    EXPECT_EQ(QString::fromUtf8(testsupport::VnuErrors({sent.page, refused.page})).toStdString(), "");
    EXPECT_TRUE(browser.page.errors.isEmpty()) << browser.page.errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Installed, SampleSites, ::testing::ValuesIn(SampleFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return QFileInfo(QString::fromStdString(info.param)).baseName().toStdString();
                         });

} // namespace

int main(int argc, char** argv)
{
    PrepareEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
