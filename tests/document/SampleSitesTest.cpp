// The tutorial and the templates built from code: each opens without a message, has
// every page in the menu of its header, a contact form that sends mail and pictures of
// modest size, a colour theme of its own, and texts stacked by their measured heights.
#include "DocTestSupport.h"

#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "framework/core/ColorConversions.h"
#include "framework/core/Colors.h"
#include "model/HeaderFooterItem.h"
#include "model/Page.h"
#include "model/items/FormItem.h"
#include "model/items/ImageItem.h"
#include "model/items/MenuItem.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRect>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

struct Sample {
    std::string name;
    void (*build)(CKJDoc&);
};

std::vector<Sample> Samples()
{
    std::vector<Sample> out{{"Tutorial", BuildTutorialSite}};
    for (const SampleTemplate& t : SampleTemplates())
        out.push_back({t.fileName, t.build});
    return out;
}

bool IsText(int type) { return type == ITEM_PARAGRAPH || type == ITEM_HEADING || type == ITEM_LINK; }

class SampleSites : public ::testing::TestWithParam<Sample> {};

TEST_P(SampleSites, OpensWithItsMenuFormPicturesAndTextsApart)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("site.kjproj"));
    {
        CKJDoc doc;
        GetParam().build(doc);
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(path)));
    }
    // pictures of a few tens of kB: the whole project stays small
    EXPECT_LT(QFileInfo(path).size(), 600 * 1024);
    CKJDoc doc;
    doctest::MessageRecorder messages;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(path)));
    EXPECT_TRUE(messages.texts.empty());

    ASSERT_GE(doc.m_pages.size(), 4u);
    CItemList all;
    doc.CollectAllItems(all);
    std::set<int> kinds, inMenu;
    int mailingForms = 0, pictures = 0;
    for (CItem* item : all) {
        kinds.insert(item->m_nType);
        if (auto* form = dynamic_cast<CFormItem*>(item))
            mailingForms += form->SendsMail() ? 1 : 0;
        if (auto* image = dynamic_cast<CImageItem*>(item))
            pictures += image->m_picture.IsValid() && image->m_nWidth > 100 ? 1 : 0;
        if (auto* menu = dynamic_cast<CMenuItem*>(item))
            for (const auto& e : menu->m_topEntries)
                if (e->m_link.m_nKind == kLinkPage)
                    inMenu.insert(e->m_link.m_nTargetId);
    }
    EXPECT_EQ(mailingForms, 1);
    EXPECT_GE(pictures, 1);
    for (const auto& page : doc.m_pages) {
        SCOPED_TRACE(CString(page->m_title.GetUtf8()).GetString());
        EXPECT_TRUE(inMenu.count(page->m_nSerial)) << "the menu leads to every page";
        ASSERT_NE(page->m_pHeaderBand, nullptr);
        EXPECT_EQ(page->m_pHeaderBand, doc.m_pages.front()->m_pHeaderBand) << "one header with the menu on every page";
        // no text runs into another, and everything stays on the page
        std::vector<std::pair<QRect, CString>> texts;
        bool firstLevel = false;
        for (const auto& child : page->GetChildren()) {
            const QRect box(child->m_nX, child->m_nY, child->m_nWidth, child->m_nHeight);
            EXPECT_LE(box.right(), doc.SiteLook().m_nPageWidth) << child->m_strName.GetString();
            EXPECT_LE(box.bottom(), page->m_nHeight) << child->m_strName.GetString();
            if (child->m_nType == ITEM_HEADING && child->m_pBaseStyle == &doc.m_styles.m_styles[0])
                firstLevel = true;
            if (!IsText(child->m_nType))
                continue;
            EXPECT_GT(box.height(), 0);
            for (const auto& [other, name] : texts)
                EXPECT_FALSE(box.intersects(other))
                    << CString(child->m_strText.GetUtf8()).GetString() << " / " << name.GetString();
            texts.emplace_back(box, CString(child->m_strText.GetUtf8()));
        }
        EXPECT_TRUE(firstLevel) << "each page has its first-level heading";
    }
    if (GetParam().name == "Tutorial") {
        // it teaches by example, with items of many kinds
        for (int kind : {ITEM_PARAGRAPH, ITEM_HEADING, ITEM_LINK, ITEM_IMAGE, ITEM_SHAPE, ITEM_FORM, ITEM_MENU,
                         ITEM_ARTISTIC_TEXT})
            EXPECT_TRUE(kinds.count(kind)) << kind;
        EXPECT_GE(doc.m_pages.size(), 7u);
    }
}

// Whatever text a user inserts (a paragraph, a heading of any level, a link) reads on
// every page and in every band it can be put into, as the guidelines for the web rate a
// text's contrast: in the tutorial and in every template alike.
TEST_P(SampleSites, InsertedTextsReadOnEveryPageAndBand)
{
    CKJDoc doc;
    GetParam().build(doc);
    const CSiteStyles& st = doc.m_styles;
    struct Text {
        std::string name;
        COLORREF colour;
        double needed;
    };
    std::vector<Text> texts{{"paragraph", st.m_base.m_crText, 4.5}, {"link", st.m_link.m_crColor, 4.5}};
    for (int i = STYLE_H1; i <= STYLE_H6; ++i) {
        const CTextStyle& h = st.m_styles[i];
        // browsers draw headings bold unless the style says normal
        const bool large = h.m_nSize >= 18 || (h.m_nSize >= 14 && h.m_nBold != 0);
        texts.push_back({"heading " + std::to_string(i + 1), h.m_crText, large ? 3.0 : 4.5});
    }
    auto fillColour = [](const CItem& item, COLORREF under) {
        return item.m_pFill && !tessel::ColorIsUnset(item.m_pFill->m_crColor) ? item.m_pFill->m_crColor & 0xFFFFFF
                                                                              : under;
    };
    const COLORREF column = doc.m_allPagesBackground.m_crColor & 0xFFFFFF;
    std::vector<std::pair<std::string, COLORREF>> places;
    for (const auto& page : doc.m_pages) {
        const std::string title = CString(page->m_title.GetUtf8()).GetString();
        places.emplace_back(title, fillColour(*page, column));
        if (page->m_pHeaderBand)
            places.emplace_back(title + " header band", fillColour(*page->m_pHeaderBand, column));
        if (page->m_pFooterBand)
            places.emplace_back(title + " footer band", fillColour(*page->m_pFooterBand, column));
    }
    ASSERT_GT(places.size(), doc.m_pages.size()) << "the bands are measured too";
    for (const auto& [where, behind] : places)
        for (const Text& t : texts)
            EXPECT_GE(tessel::ContrastRatio(t.colour, behind), t.needed) << t.name << " in " << where;
}

INSTANTIATE_TEST_SUITE_P(BuiltFromCode, SampleSites, ::testing::ValuesIn(Samples()),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                             return QFileInfo(QString::fromStdString(info.param.name)).baseName().toStdString();
                         });

TEST(SampleSites, EveryTemplateHasItsOwnColours)
{
    std::set<std::pair<COLORREF, COLORREF>> themes;
    for (const SampleTemplate& t : SampleTemplates()) {
        CKJDoc doc;
        t.build(doc);
        themes.insert({doc.m_allPagesBackground.m_crColor, doc.m_styles.m_styles[0].m_crText});
    }
    EXPECT_GE(SampleTemplates().size(), 4u);
    EXPECT_EQ(themes.size(), SampleTemplates().size());
}

} // namespace
