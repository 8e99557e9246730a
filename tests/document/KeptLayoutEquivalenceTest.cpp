// Opening a project with the text layouts kept (per font, width and text, and per rich
// paragraph) gives the layout, the saved bytes and the generated site of laying every
// text out anew: for the sample project and site, the wizard's site, the tutorial and
// every template.
#include "framework/core/KeptState.h"
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"

#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "framework/core/Dc.h"
#include "framework/core/DcTestSupport.h"
#include "model/SiteObject.h"
#include "model/TextRuns.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct Opened {
    std::map<int, doctest::ItemBox> layout;
    std::vector<BYTE> saved;
    std::map<QString, QByteArray> site;
};

Opened OpenAndPublish(const std::vector<BYTE>& bytes, int counter, const QString& folder, bool keep)
{
    kept_state::Set(KeptState::TextLayouts, keep);
    kept_state::Set(KeptState::RichLayouts, keep);
    Opened o;
    CKJDoc doc;
    EXPECT_TRUE(doctest::OpenBytes(doc, bytes));
    doctest::SettleLayout(doc);
    o.layout = doctest::ItemBoxes(doc);
    o.saved = doctest::SaveAtCounter(doc, counter);
    o.site = gentest::GenerateSiteFiles(doc, folder);
    kept_state::Set(KeptState::TextLayouts, true);
    kept_state::Set(KeptState::RichLayouts, true);
    return o;
}

} // namespace

TEST(KeptLayouts, OpeningGivesWhatLayingEveryTextOutGives)
{
    dctest::EnsureGuiApplication();
    ASSERT_TRUE(CanLayOutText());
    std::vector<std::pair<std::string, std::function<void(CKJDoc&)>>> cases = {
        {"sample project", doctest::BuildRichProject},
        {"sample site", [](CKJDoc& doc) { gentest::BuildSampleSite(doc); }},
        {"wizard's site", gentest::BuildDefaultWizardSite},
        {"tutorial", BuildTutorialSite},
    };
    for (const SampleTemplate& t : SampleTemplates())
        cases.emplace_back(std::string("template ") + t.fileName, t.build);
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        std::vector<BYTE> bytes;
        int counter = 0;
        {
            CKJDoc original;
            build(original);
            gentest::GivePicturesToImages(original);
            counter = GetObjectCounter();
            bytes = doctest::SaveToBytes(original);
        }
        doctest::MessageRecorder messages;
        const Opened fresh = OpenAndPublish(bytes, counter, dir.filePath("fresh"), false);
        // Twice with kept layouts: the second open meets the layouts the first one kept.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const Opened kept = OpenAndPublish(bytes, counter, dir.filePath(QStringLiteral("kept%1").arg(round)), true);
            EXPECT_TRUE(kept.layout == fresh.layout);
            EXPECT_TRUE(kept.saved == fresh.saved);
            gentest::ExpectSameSite(fresh.site, kept.site);
        }
        EXPECT_GT(fresh.layout.size(), 20u);
        EXPECT_GT(fresh.site.size(), 5u);
    }
}
