// Opening a project leaves each page's layout until something reads the page: painting
// it, generating it, saving it. Whichever reads first, and in whatever order the pages
// are read, the layout, the saved bytes and the generated site are those of laying
// every page out while opening: for the sample project and site, the wizard's site, the
// tutorial and every template.
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"

#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "framework/core/Dc.h"
#include "framework/core/DcTestSupport.h"
#include "model/Page.h"
#include "model/SiteObject.h"
#include "model/TextRuns.h"
#include "model/items/ImageCloneItem.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

enum class FirstReader { Generation, Save, PaintingBackwards };

struct ReadAfterOpen {
    std::size_t pendingAfterOpen = 0;
    std::size_t pendingAtEnd = 0;
    std::map<int, doctest::ItemBox> layout;
    std::vector<BYTE> saved;
    std::map<QString, QByteArray> site;
};

std::size_t CountPendingPages(const CKJDoc& doc)
{
    std::size_t n = 0;
    for (const auto& p : doc.m_pages)
        n += p->IsLayoutPending() ? 1 : 0;
    return n;
}

void PaintPagesBackwards(CKJDoc& doc)
{
    QImage image(200, 150, QImage::Format_RGB32);
    for (auto p = doc.m_pages.rbegin(); p != doc.m_pages.rend(); ++p) {
        CDC dc(&image);
        (*p)->DrawCanvas(&dc, 200);
    }
}

// The layout is taken right after the first reader, before the others can lay out what
// it left.
ReadAfterOpen OpenAndRead(const std::vector<BYTE>& bytes, int counter, const QString& folder, bool defer,
                          FirstReader first)
{
    ReadAfterOpen o;
    CKJDoc doc;
    doc.SetDeferPageLayout(defer);
    EXPECT_TRUE(doctest::OpenBytes(doc, bytes));
    o.pendingAfterOpen = CountPendingPages(doc);
    switch (first) {
    case FirstReader::Generation:
        o.site = gentest::GenerateSiteFiles(doc, folder);
        o.layout = doctest::ItemBoxes(doc);
        o.saved = doctest::SaveAtCounter(doc, counter);
        break;
    case FirstReader::Save:
        o.saved = doctest::SaveAtCounter(doc, counter);
        o.layout = doctest::ItemBoxes(doc);
        o.site = gentest::GenerateSiteFiles(doc, folder);
        break;
    case FirstReader::PaintingBackwards:
        PaintPagesBackwards(doc);
        o.layout = doctest::ItemBoxes(doc);
        o.saved = doctest::SaveAtCounter(doc, counter);
        o.site = gentest::GenerateSiteFiles(doc, folder);
        break;
    }
    o.pendingAtEnd = CountPendingPages(doc);
    return o;
}

// The rich project without what shows one page's items on another.
void BuildRichProjectWithoutClones(CKJDoc& doc)
{
    doctest::BuildRichProject(doc);
    for (auto& p : doc.m_pages) {
        p->m_clones.clear();
        p->m_cloneIds.clear();
    }
}

struct LayoutCase {
    std::string name;
    std::function<void(CKJDoc&)> build;
};

std::vector<LayoutCase> LayoutCases()
{
    std::vector<LayoutCase> cases = {
        {"sample project", BuildRichProjectWithoutClones},
        {"sample project with a page's item cloned to another", doctest::BuildRichProject},
        {"sample site", [](CKJDoc& doc) { gentest::BuildSampleSite(doc); }},
        {"wizard's site", gentest::BuildDefaultWizardSite},
        {"tutorial", BuildTutorialSite},
    };
    for (const SampleTemplate& t : SampleTemplates())
        cases.push_back({std::string("template ") + t.fileName, t.build});
    return cases;
}

} // namespace

TEST(DeferredLayout, EveryReaderSeesWhatLayingOutOnOpenGives)
{
    dctest::EnsureGuiApplication();
    ASSERT_TRUE(CanLayOutText());
    std::size_t deferredSomewhere = 0;
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        std::vector<BYTE> bytes;
        int counter = 0;
        std::size_t pages = 0;
        {
            CKJDoc original;
            c.build(original);
            gentest::GivePicturesToImages(original);
            counter = GetObjectCounter();
            bytes = doctest::SaveToBytes(original);
            pages = original.m_pages.size();
        }
        doctest::MessageRecorder messages;
        int n = 0;
        for (FirstReader first : {FirstReader::Generation, FirstReader::Save, FirstReader::PaintingBackwards}) {
            SCOPED_TRACE(int(first));
            const QString tag = QString::number(n++);
            const ReadAfterOpen eager = OpenAndRead(bytes, counter, dir.filePath("eager" + tag), false, first);
            const ReadAfterOpen deferred = OpenAndRead(bytes, counter, dir.filePath("deferred" + tag), true, first);
            EXPECT_EQ(eager.pendingAfterOpen, 0u);
            EXPECT_EQ(deferred.pendingAtEnd, 0u);
            deferredSomewhere += deferred.pendingAfterOpen;
            EXPECT_TRUE(deferred.layout == eager.layout);
            EXPECT_TRUE(deferred.saved == eager.saved);
            gentest::ExpectSameSite(eager.site, deferred.site);
            EXPECT_GT(eager.layout.size(), 10u);
            EXPECT_GT(eager.site.size(), 3u);
        }
        EXPECT_GT(pages, 0u);
    }
    // the comparison means something only where pages did wait
    EXPECT_GT(deferredSomewhere, 10u);
}

TEST(DeferredLayout, WaitsOnlyWhereNoPageDependsOnAnother)
{
    dctest::EnsureGuiApplication();
    auto pendingAfterOpen = [](const std::function<void(CKJDoc&)>& build) {
        std::vector<BYTE> bytes;
        {
            CKJDoc original;
            build(original);
            bytes = doctest::SaveToBytes(original);
        }
        CKJDoc doc;
        EXPECT_TRUE(doctest::OpenBytes(doc, bytes));
        std::vector<bool> pending;
        for (const auto& p : doc.m_pages)
            pending.push_back(p->IsLayoutPending());
        return pending;
    };
    // every page of the project waits, none of the bands or masters (laid out at once)
    EXPECT_EQ(pendingAfterOpen(BuildRichProjectWithoutClones), (std::vector<bool>{true, true}));
    // the first page's heading is shown on the second page: the first is laid out now
    EXPECT_EQ(pendingAfterOpen(doctest::BuildRichProject), (std::vector<bool>{false, true}));
    // an image clone whose source is found: everything is laid out in page order
    EXPECT_EQ(pendingAfterOpen([](CKJDoc& doc) {
                  doctest::BuildRichProject(doc);
                  CPage* about = doc.m_pages.back().get();
                  CItem* source = nullptr;
                  CImageCloneItem* clone = nullptr;
                  for (const auto& child : about->GetChildren()) {
                      if (!source && child->m_nType == ITEM_IMAGE)
                          source = child.get();
                      if (!clone)
                          clone = dynamic_cast<CImageCloneItem*>(child.get());
                  }
                  ASSERT_TRUE(source && clone);
                  clone->m_nSourceId = source->m_nSerial;
                  clone->m_pSource = source;
              }),
              (std::vector<bool>{false, false}));
}

TEST(DeferredLayout, APageShownFirstIsLaidOutAsOnOpen)
{
    dctest::EnsureGuiApplication();
    std::vector<BYTE> bytes;
    {
        CKJDoc original;
        BuildRichProjectWithoutClones(original);
        // the second page's items out of their laid-out places: opening must put them back
        for (const auto& child : original.m_pages.back()->GetChildren())
            if (!child->m_bPositioned) {
                child->m_nY += 37;
                child->m_nWidth += 11;
            }
        bytes = doctest::SaveToBytes(original);
    }
    CKJDoc eager, deferred;
    eager.SetDeferPageLayout(false);
    ASSERT_TRUE(doctest::OpenBytes(eager, bytes));
    ASSERT_TRUE(doctest::OpenBytes(deferred, bytes));
    CPage* page = deferred.m_pages.back().get();
    ASSERT_TRUE(page->IsLayoutPending());
    // the boxes of that page's items (the first page still waits: its own are not read)
    auto pageBoxes = [](CKJDoc& doc) {
        CItemList items;
        doc.m_pages.back()->CollectItems(items);
        const auto all = doctest::ItemBoxes(doc);
        std::map<int, doctest::ItemBox> boxes;
        for (const CItem* i : items)
            boxes[i->m_nSerial] = all.at(i->m_nSerial);
        return boxes;
    };
    const auto stale = pageBoxes(deferred);
    page->EnsureLayout();
    EXPECT_FALSE(page->IsLayoutPending());
    EXPECT_TRUE(deferred.m_pages.front()->IsLayoutPending());
    const auto laid = pageBoxes(deferred);
    // the layout moved something, and moved it where laying out on open does
    EXPECT_GT(laid.size(), 30u);
    EXPECT_FALSE(stale == laid);
    EXPECT_TRUE(laid == pageBoxes(eager));
}
