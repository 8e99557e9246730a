// The Website Wizard's site in each of its General Styles, with the Colors left as they
// are, read by a visitor in a desktop's and in a phone's window: every text (headings,
// links, menus, the contact form and its answer) differs from what lies behind it; and
// with the palest Colors row picked after the style, no heading the page colour hides.
#include "../DocTestSupport.h"
#include "../GenerateTestSupport.h"
#include "ShownBrowser.h"
#include "SiteChecks.h"
#include "support/Artifacts.h"
#include "support/ExternalTools.h"

#include "document/KJDoc.h"
#include "document/WizardState.h"
#include "model/Page.h"
#include "model/PublishContext.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

namespace wizard_styles_browser_test {

using namespace browsertest;

// A desktop's window and a phone's, narrower than the wizard's 900 px page.
constexpr int kWindowWidths[] = {1280, 390};

class WizardStyle : public ::testing::TestWithParam<int> {};

TEST_P(WizardStyle, EveryTextStandsOutFromWhatLiesBehindIt)
{
    const QString axe = AxeScript();
    ASSERT_FALSE(axe.isEmpty()) << "axe-core is not installed (npm i -g axe-core)";
    const CWizardColourPreset& style = kWizardColourPresets[GetParam()];
    QTemporaryDir tmp;
    CKJDoc doc;
    gentest::BuildWizardSiteInStyle(doc, GetParam());
    // one site for both windows
    const std::vector<QString> pages = GenerateSitePages(doc, tmp.filePath("preview"), kPublishBrowserPreview);
    ASSERT_GE(pages.size(), 10u);
    for (const int width : kWindowWidths) {
        ShownBrowser b(width, 800);
        for (const QString& path : pages) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 px").arg(path).arg(width).toStdString());
            b.browser.page.errors.clear();
            ASSERT_TRUE(LoadFile(b.browser.page, path));
            ASSERT_TRUE(Settle(b.browser.page));
            EXPECT_EQ(UnreadableTexts(b.browser.page, axe).join('\n').toStdString(), "");
            if (path == pages.front()) {
                Wait(200);
                EXPECT_TRUE(b.view.grab().toImage().save(testsupport::ArtifactPath(
                    QStringLiteral("screenshots/wizard-%1-%2.png").arg(QString(style.name).toLower()).arg(width))));
            }
            EXPECT_TRUE(b.browser.page.errors.isEmpty()) << b.browser.page.errors.join('\n').toStdString();
        }
    }
}

// A "Colors" scheme chosen after the General Style: every heading of the home page stands
// out from the page (1.5:1 at least; a paler scheme is the user's choice).
TEST_P(WizardStyle, AColorsSchemeChosenAfterTheStyleHidesNoText)
{
    const QString axe = AxeScript();
    ASSERT_FALSE(axe.isEmpty()) << "axe-core is not installed (npm i -g axe-core)";
    constexpr int kLightGray = 1; // the palest row: white and near-white headings
    QTemporaryDir tmp;
    CKJDoc doc;
    gentest::BuildWizardSiteInStyle(doc, GetParam(), kLightGray);
    const std::vector<QString> pages = GenerateSitePages(doc, tmp.filePath("preview"), kPublishBrowserPreview);
    ASSERT_FALSE(pages.empty());
    ShownBrowser b(1280, 800);
    ASSERT_TRUE(LoadFile(b.browser.page, pages.front()));
    ASSERT_TRUE(Settle(b.browser.page));
    const QString headings = RunScript(b.browser.page,
                                       QStringLiteral("document.querySelectorAll('h1,h2,h3,h4')"
                                                      ".length + ''"))
                                 .toString();
    EXPECT_GE(headings.toInt(), 6) << "the home page's headings are there to be measured";
    EXPECT_EQ(TextsHardlySeen(b.browser.page, axe, 1.5).join('\n').toStdString(), "");
}

// The contact form's answer (send_form.php run by php-cli as the server runs it) in the
// site's text style: the colour, face and size of the site's paragraphs, on its page.
TEST_P(WizardStyle, TheContactFormsAnswerTakesTheSiteTextStyle)
{
    const QString axe = AxeScript();
    ASSERT_FALSE(axe.isEmpty()) << "axe-core is not installed (npm i -g axe-core)";
    QTemporaryDir tmp;
    CKJDoc doc;
    gentest::BuildWizardSiteInStyle(doc, GetParam());
    QString script;
    for (const QString& page : GenerateSitePages(doc, tmp.filePath("site"), kPublishExport))
        if (page.endsWith(QStringLiteral("/send_form.php")))
            script = page;
    ASSERT_FALSE(script.isEmpty());
    const struct {
        const char* what;
        QByteArray posted;
        QString shown; // a text of the answer
    } answers[] = {
        {"a message", "Comments=" + QUrl::toPercentEncoding(QStringLiteral("Readable answer")),
         QStringLiteral("Readable answer")},
        {"an empty form", "Comments=+", QStringLiteral("nothing was sent")},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        QTemporaryDir work;
        const testsupport::PostedFormResult r = testsupport::RunPostedForm(script, work.path(), a.posted);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        ASSERT_TRUE(r.page.contains(a.shown.toUtf8())) << r.page.constData();
        // beside the script, so that the page finds the stylesheet and pictures
        const QString answer = QFileInfo(script).dir().filePath(QStringLiteral("answer.html"));
        QFile file(answer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(r.page);
        file.close();
        for (const int width : kWindowWidths) {
            SCOPED_TRACE(width);
            ShownBrowser b(width, 800);
            ASSERT_TRUE(LoadFile(b.browser.page, answer));
            ASSERT_TRUE(Settle(b.browser.page));
            // the answer's look beside that of a paragraph of the site put where it stands
            const QString look =
                RunScript(b.browser.page,
                          QStringLiteral("(() => { const w = document.createTreeWalker(document.body, "
                                         "NodeFilter.SHOW_TEXT); let t = w.nextNode();"
                                         " while (t && !t.data.includes('%1')) t = w.nextNode();"
                                         " if (!t) return 'no answer';"
                                         " const e = t.parentElement; const p = document.createElement('p');"
                                         " p.textContent = 'x'; e.parentElement.appendChild(p);"
                                         " const style = x => { const s = getComputedStyle(x);"
                                         "  return [s.color, s.fontFamily, s.fontSize].join(' / '); };"
                                         " const out = style(e) + ' | ' + style(p); p.remove(); return out; })()")
                              .arg(a.shown))
                    .toString();
            const QStringList looks = look.split(QStringLiteral(" | "));
            ASSERT_EQ(looks.size(), 2) << look.toStdString();
            EXPECT_EQ(looks[0].toStdString(), looks[1].toStdString()) << "the answer, then a paragraph of the site";
            EXPECT_TRUE(looks[0].startsWith(CssRgb(doc.m_styles.m_base.m_crText) + " / ")) << look.toStdString();
            EXPECT_EQ(UnreadableTexts(b.browser.page, axe).join('\n').toStdString(), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GeneralStyles, WizardStyle, ::testing::Range(0, kWizardPresetCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kWizardColourPresets[info.param].name);
                         });

} // namespace wizard_styles_browser_test

int main(int argc, char** argv)
{
    browsertest::PrepareEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
