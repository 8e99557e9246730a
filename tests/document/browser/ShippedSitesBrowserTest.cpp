// The sites the program ships (the tutorial and the templates as installed, the Website
// Wizard's site with its contact form) read by a visitor in the browser control: the
// captions of form fields take the site's text colour, no text falls short of axe-core's
// colour contrast, and the first Tab stop of every page shows where the focus is, round
// the picture it links.
#include "../DocTestSupport.h"
#include "../GenerateTestSupport.h"
#include "ShownBrowser.h"
#include "SiteChecks.h"
#include "support/Artifacts.h"
#include "support/BrowserHarness.h"

#include "app/Samples.h"
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "document/WizardState.h"
#include "framework/core/Colors.h"
#include "model/Page.h"
#include "model/PublishContext.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace browsertest;

// Every shipped site: the installed projects by their path under the program folder, and
// the wizard's.
std::vector<std::string> ShippedSites()
{
    std::vector<std::string> sites{"examples/Tutorial.kjproj"};
    for (const SampleTemplate& t : SampleTemplates())
        sites.push_back(std::string("templates/") + t.fileName);
    sites.push_back("wizard");
    return sites;
}

// The name of a site's screenshots: "wizard", or the project file's name in lower case.
QString ShotName(const std::string& site)
{
    return site == "wizard" ? QStringLiteral("wizard") : QFileInfo(QString::fromStdString(site)).baseName().toLower();
}

// The site opened as a user opens it, generated for the browser preview into folder.
struct GeneratedSite {
    QTemporaryDir tmp;
    CKJDoc doc;
    std::vector<QString> pages;

    // change, when given, is a user's last change before the preview.
    explicit GeneratedSite(const std::string& site, const std::function<void(CKJDoc&)>& change = {})
    {
        if (site == "wizard") {
            gentest::BuildDefaultWizardSite(doc);
        } else {
            EXPECT_TRUE(WriteSampleProjects(CString::FromQString(tmp.filePath("program")) + "/"));
            doctest::MessageRecorder messages;
            EXPECT_TRUE(doc.OnOpenDocument(
                CString::FromQString(tmp.filePath(QStringLiteral("program/") + QString::fromStdString(site)))));
        }
        if (change)
            change(doc);
        pages = GenerateSitePages(doc, tmp.filePath("preview"), kPublishBrowserPreview);
    }
    // The site's text colour as the browser gives it ("rgb(r, g, b)"): black when unset.
    QString TextColour() const { return CssRgb(doc.m_styles.m_base.m_crText); }
};

// axe-core's colour-contrast rule alone: the nodes it finds, one line each.
QStringList ContrastViolations(QWebEnginePage& page, const QString& axe)
{
    return AxeLines(
        page, axe,
        QStringLiteral("axe.run(document, {runOnly: {type: 'rule', values: ['color-contrast']}, resultTypes: "
                       "['violations']}).then(r => r.violations.flatMap(v => v.nodes.map(n => v.impact + ': ' "
                       "+ n.html + ' ' + n.failureSummary)))"));
}

class ShippedSite : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedSite, CaptionsTakeTheSiteTextColourAndEveryTextHasContrast)
{
    const QString axe = AxeScript();
    ASSERT_FALSE(axe.isEmpty()) << "axe-core is not installed (npm i -g axe-core)";
    GeneratedSite site(GetParam());
    const QString colour = site.TextColour();
    int captions = 0;
    for (const QString& path : site.pages) {
        SCOPED_TRACE(path.toStdString());
        ShownBrowser b;
        QWebEnginePage& page = b.browser.page;
        ASSERT_TRUE(LoadFile(page, path));
        ASSERT_TRUE(Settle(page));
        // each caption's text, in the colour it is drawn in
        const QString found =
            RunScript(page,
                      QStringLiteral("Array.from(document.querySelectorAll('label')).map(l => {"
                                     " const w = document.createTreeWalker(l, NodeFilter.SHOW_TEXT); const out = [];"
                                     " for (let t = w.nextNode(); t; t = w.nextNode()) if (t.data.trim() !== '')"
                                     "  out.push(t.data.trim() + '=' + getComputedStyle(t.parentElement).color);"
                                     " return out.join('|'); }).join('\\n')"))
                .toString();
        for (const QString& caption : found.split('\n', Qt::SkipEmptyParts)) {
            for (const QString& text : caption.split('|')) {
                EXPECT_TRUE(text.endsWith(QStringLiteral("=") + colour))
                    << text.toStdString() << " (the site's text colour is " << colour.toStdString() << ")";
                ++captions;
            }
        }
        if (!found.isEmpty()) {
            // the form as a visitor sees it, for a person to look at
            RunScript(page, QStringLiteral("document.querySelector('label').scrollIntoView({block: 'center'}); 0"));
            Wait(300);
            const QString name = ShotName(GetParam());
            EXPECT_TRUE(b.view.grab().toImage().save(
                testsupport::ArtifactPath(QStringLiteral("screenshots/captions-%1.png").arg(name))));
        }
        EXPECT_EQ(ContrastViolations(page, axe).join('\n').toStdString(), "");
        EXPECT_TRUE(b.browser.page.errors.isEmpty()) << b.browser.page.errors.join('\n').toStdString();
    }
    EXPECT_GE(captions, 3) << "the contact form's captions";
}

// The pixels of image a along the outside of rect (a band width px wide) that differ in b.
int ChangedAround(const QImage& a, const QImage& b, const QRect& rect, int width)
{
    int changed = 0;
    const QRect outer = rect.adjusted(-width, -width, width, width).intersected(a.rect());
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!rect.adjusted(1, 1, -1, -1).contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++changed;
    return changed;
}

TEST_P(ShippedSite, TheFirstTabStopOfEveryPageShowsAFocusRingRoundWhatItLinks)
{
    GeneratedSite site(GetParam());
    int pictures = 0;
    for (const QString& path : site.pages) {
        SCOPED_TRACE(path.toStdString());
        ShownBrowser b;
        ASSERT_TRUE(LoadFile(b.browser.page, path));
        ASSERT_TRUE(Settle(b.browser.page));
        Wait(300);
        const QImage before = b.view.grab().toImage();
        b.Key(Qt::Key_Tab);
        EXPECT_TRUE(WaitFor([&] {
            return RunScript(b.browser.page, QStringLiteral("document.activeElement !== document.body")).toBool();
        })) << "Tab reaches nothing";
        // the focused element's box, and the box of the picture inside it if any
        const QString boxes =
            RunScript(b.browser.page,
                      QStringLiteral(
                          "(() => { const e = document.activeElement; if (!e || e === document.body) return 'none';"
                          " const r = e.getBoundingClientRect(); const i = e.querySelector('img');"
                          " const p = i ? i.getBoundingClientRect() : r;"
                          " return [r.left, r.top, r.width, r.height, p.left, p.top, p.width, p.height, i ? 1 : 0]"
                          ".map(Math.round).join(' '); })()"))
                .toString();
        const QStringList n = boxes.split(' ');
        ASSERT_EQ(n.size(), 9) << boxes.toStdString();
        const QRect focused(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        const QRect picture(n[4].toInt(), n[5].toInt(), n[6].toInt(), n[7].toInt());
        EXPECT_GT(focused.width(), 0) << boxes.toStdString();
        EXPECT_GT(focused.height(), 0) << boxes.toStdString();
        if (n[8] == "1") {
            ++pictures;
            // the link's box is the picture's (a pixel of rounding either way)
            EXPECT_LE(std::abs(focused.left() - picture.left()), 1) << boxes.toStdString();
            EXPECT_LE(std::abs(focused.top() - picture.top()), 1) << boxes.toStdString();
            EXPECT_LE(std::abs(focused.right() - picture.right()), 1) << boxes.toStdString();
            EXPECT_LE(std::abs(focused.bottom() - picture.bottom()), 1) << boxes.toStdString();
        }
        // the ring is drawn along the box (once the next frame is shown)
        QImage after;
        EXPECT_TRUE(WaitFor(
            [&] {
                after = b.view.grab().toImage();
                return ChangedAround(before, after, focused, 3) > focused.width() + focused.height();
            },
            5000))
            << "no focus ring round " << boxes.toStdString();
        if (path == site.pages.front()) {
            const QString name = ShotName(GetParam());
            EXPECT_TRUE(
                after.save(testsupport::ArtifactPath(QStringLiteral("screenshots/first-tab-stop-%1.png").arg(name))));
        }
        EXPECT_TRUE(b.browser.page.errors.isEmpty()) << b.browser.page.errors.join('\n').toStdString();
    }
    EXPECT_GE(pictures, 1) << "the logo links the home page";
}

// In a phone's window, narrower than the page, the coloured block round each page and band
// is as wide as the page: its colour stays under the whole content, and no text reaches
// the site's background beside it. The wizard's site with "Stretch to Browser" chosen, as
// the other sites are.
TEST_P(ShippedSite, InAPhonesWindowThePageColourStaysUnderTheWholePage)
{
    const QString axe = AxeScript();
    ASSERT_FALSE(axe.isEmpty()) << "axe-core is not installed (npm i -g axe-core)";
    GeneratedSite site(GetParam(), [](CKJDoc& doc) { CWizardState().ApplyStretchToBrowser(doc, true); });
    int wrappers = 0;
    for (const QString& path : site.pages) {
        SCOPED_TRACE(path.toStdString());
        ShownBrowser b(390, 800);
        ASSERT_TRUE(LoadFile(b.browser.page, path));
        ASSERT_TRUE(Settle(b.browser.page));
        int count = 0;
        EXPECT_EQ(ContentPastItsWrapper(b.browser.page, count).toStdString(), "");
        wrappers += count;
        EXPECT_EQ(UnreadableTexts(b.browser.page, axe).join('\n').toStdString(), "");
        if (path == site.pages.front()) {
            // scrolled to the page's right edge, where the window ended the colour before
            RunScript(b.browser.page, QStringLiteral("window.scrollTo(document.body.scrollWidth, 0); 0"));
            Wait(300);
            const QString name = ShotName(GetParam());
            EXPECT_TRUE(b.view.grab().toImage().save(
                testsupport::ArtifactPath(QStringLiteral("screenshots/narrow-window-%1.png").arg(name))));
        }
    }
    EXPECT_GE(wrappers, int(site.pages.size())) << "every page is in its coloured block";
}

INSTANTIATE_TEST_SUITE_P(Installed, ShippedSite, ::testing::ValuesIn(ShippedSites()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param == "wizard"
                                 ? std::string("Wizard")
                                 : QFileInfo(QString::fromStdString(info.param)).baseName().toStdString();
                         });

} // namespace

int main(int argc, char** argv)
{
    PrepareEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
