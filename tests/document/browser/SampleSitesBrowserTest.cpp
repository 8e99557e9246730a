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
