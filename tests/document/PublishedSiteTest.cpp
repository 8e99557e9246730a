// What a visitor of a generated site meets: every kind of link holder leads to its page,
// and the corners a project can reach (zero-sized fields, half-drawn map areas, line
// breaks in one-line values, PHP on pages that do not run it, forms that cannot mail,
// links to pages deleted since) give valid pages and a word to the user, never raw code
// or a dead link.
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"
#include "support/ExternalTools.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "model/Page.h"
#include "model/PublishContext.h"
#include "model/TextRuns.h"
#include "model/items/CategoriesItem.h"
#include "model/items/FormItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/LinkItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/PhpItem.h"
#include "model/items/TextItem.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace gentest;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CImageItem* NewPicture()
{
    return NewSmallPicture("picture", 0x3060C0);
}

std::unique_ptr<CMenuEntry> Entry(const char16_t* caption, int number)
{
    auto e = std::make_unique<CMenuEntry>();
    e->m_strCaption = CWString(caption);
    e->m_nNumber = number;
    e->m_nWidth = 60;
    e->m_nHeight = 20;
    return e;
}

// A tiny site: the new document's home page, a page "source" the case fills and a page
// "target" (in folder "shop" when asked) its links lead to, generated for export.
struct TinySite {
    CKJDoc doc;
    CPage* source = nullptr;
    CPage* target = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<CPublishContext> context; // of the last run
    explicit TinySite(bool targetInFolder = false)
    {
        doc.OnNewDocument();
        source = AddNamedPage(doc, "source", ".html", nullptr);
        target = AddNamedPage(doc, "target", ".html", targetInFolder ? AddFolder(doc, "shop", nullptr) : nullptr);
    }
    QString Root() const { return dir.filePath("site"); }
    QByteArray Generate()
    {
        context = std::make_unique<CPublishContext>();
        context->m_strOutputFolder = CString::FromQString(Root());
        context->m_nMode = kPublishExport;
        context->m_bUploadAll = 1;
        CString error;
        EXPECT_EQ(GenerateWebsite(doc, *context, &error), 1) << error.GetString();
        return Read(source->m_strExtra1.ToQString());
    }
    QString Warnings() const
    {
        QStringList lines;
        for (const CString& w : context->m_warnings)
            lines << w.ToQString();
        return lines.join('\n');
    }
};

// ---------------------------------------------------------------- every link holder

struct Holder {
    const char* name;
    std::function<void(CPage& page, int target)> add;
};

const Holder kHolders[] = {
    {"link item",
     [](CPage& page, int target) {
         auto* link = new CLinkItem();
         link->m_strText = CWString(u"Go");
         link->m_link.SetPageLink(target);
         page.AddChild(link);
     }},
    {"text item",
     [](CPage& page, int target) {
         auto* text = new CTextItem();
         text->m_strText = CWString(u"Go");
         text->m_link.SetPageLink(target);
         page.AddChild(text);
     }},
    {"picture",
     [](CPage& page, int target) {
         CImageItem* image = NewPicture();
         image->m_link.SetPageLink(target);
         page.AddChild(image);
     }},
    {"image map area",
     [](CPage& page, int target) {
         CImageItem* image = NewPicture();
         auto area = std::make_unique<CImageMapArea>();
         area->m_rect = CRect(0, 0, 20, 20);
         area->m_link.SetPageLink(target);
         image->m_areas.push_back(std::move(area));
         page.AddChild(image);
     }},
    {"menu bar entry",
     [](CPage& page, int target) {
         auto* menu = new CMenuItem();
         menu->m_strName = "menu";
         menu->m_topEntries.push_back(Entry(u"Go", 0));
         menu->m_topEntries.back()->m_link.SetPageLink(target);
         page.AddChild(menu);
     }},
    {"menu drop-down entry",
     [](CPage& page, int target) {
         auto* menu = new CMenuItem();
         menu->m_strName = "menu";
         menu->m_topEntries.push_back(Entry(u"Top", 0));
         menu->m_topEntries.back()->m_link.SetPageLink(-1);
         menu->m_dropEntries.push_back(Entry(u"Go", 0));
         menu->m_dropEntries.back()->m_link.SetPageLink(target);
         page.AddChild(menu);
     }},
    {"categories entry",
     [](CPage& page, int target) {
         auto* categories = new CCategoriesItem();
         CItemLink* entry = categories->AddEntry();
         entry->SetPageLink(target);
         entry->m_wstrTitle = CWString(u"Go");
         page.AddChild(categories);
     }},
    {"paragraph run",
     [](CPage& page, int target) {
         auto* paragraph = new CParagraphItem();
         paragraph->m_strText.SetText(u"Go");
         AllocateTextRuns(paragraph->m_blob, 2);
         for (int i = 0; i < 2; ++i) {
             CTextRun run;
             run.color = kRunColorInherit;
             run.link = 3;
             SetTextRun(paragraph->m_blob, i, run);
         }
         auto link = std::make_unique<CItemLink>();
         link->SetPageLink(target);
         paragraph->m_links[3] = std::move(link);
         page.AddChild(paragraph);
     }},
    {"image button",
     [](CPage& page, int target) {
         auto* button = new CImageButtonItem();
         button->m_strText = CWString(u"Go");
         button->m_nRenderWidth = 80;
         button->m_nRenderHeight = 24;
         button->m_link.SetPageLink(target);
         button->Render(0);
         button->RecalcLayout();
         page.AddChild(button);
     }},
};

TEST(LinkHolders, EveryHolderLeadsToItsPage)
{
    for (const Holder& holder : kHolders) {
        for (bool inFolder : {false, true}) {
            SCOPED_TRACE(std::string(holder.name) + (inFolder ? " to a page in a folder" : ""));
            TinySite site(inFolder);
            holder.add(*site.source, site.target->m_nSerial);
            const QByteArray page = site.Generate();
            ASSERT_FALSE(page.isEmpty());
            const QByteArray expected = inFolder ? "href=\"shop/target.html\"" : "href=\"target.html\"";
            EXPECT_TRUE(page.contains(expected)) << page.constData();
            EXPECT_EQ(DeadAnchors(page, QFileInfo(site.source->m_strExtra1.ToQString()).absolutePath(), site.Root()), QStringList());
            EXPECT_EQ(site.Warnings(), QString());
        }
    }
}

TEST(LinkHolders, EveryHolderIsCollected)
{
    // a holder the document does not collect keeps no address whatever its writer does
    for (const Holder& holder : kHolders) {
        SCOPED_TRACE(holder.name);
        TinySite site;
        holder.add(*site.source, site.target->m_nSerial);
        std::vector<CItemLink*> links;
        site.doc.CollectLinkRecords(links);
        const auto leads = std::count_if(links.begin(), links.end(), [&](const CItemLink* l) {
            return l->m_nKind == kLinkPage && l->m_nTargetId == site.target->m_nSerial;
        });
        EXPECT_EQ(leads, 1);
    }
}

TEST(LinkHolders, LinkToADeletedPageIsReportedAndLeadsNowhere)
{
    TinySite site;
    auto* link = new CLinkItem();
    link->m_strName = "Gone link";
    link->m_strText = CWString(u"Old page");
    link->m_link.SetPageLink(site.target->m_nSerial);
    site.source->AddChild(link);
    // a first run gives it an address; the page is deleted before the second
    site.Generate();
    const int gone = site.target->m_nSerial;
    site.doc.m_pages.erase(std::find_if(site.doc.m_pages.begin(), site.doc.m_pages.end(),
                                        [&](const auto& p) { return p->m_nSerial == gone; }));
    QDir(site.Root()).removeRecursively();
    const QByteArray page = site.Generate();
    EXPECT_FALSE(page.contains("target.html")) << page.constData();
    EXPECT_FALSE(page.contains("href=\"\""));
    EXPECT_TRUE(site.Warnings().contains("\"Gone link\"")) << site.Warnings().toStdString();
}

// ---------------------------------------------------------------- corners

TEST(PublishedCorners, ZeroWidthFieldWithBorderHasNoNegativeSize)
{
    TinySite site;
    auto* field = new CInputFieldItem();
    field->m_strName = "narrow";
    field->m_nWidth = 0;
    field->m_nWidthMode = 0;
    field->m_nHeight = 0;
    field->m_nHeightMode = 0;
    for (int side = 0; side < BORDER_COUNT; ++side) {
        field->m_borders[side].m_nWidth = 2;
        field->m_borders[side].m_nStyle = 1;
    }
    field->RecalcLayout();
    site.source->AddChild(field);
    const QByteArray page = site.Generate();
    ASSERT_TRUE(page.contains("name=\"narrow\"")) << page.constData();
    EXPECT_FALSE(page.contains("width:-") || page.contains("height:-")) << page.constData();
    EXPECT_EQ(testsupport::VnuErrors({page}).toStdString(), "");
}

TEST(PublishedCorners, MapAreasThatLeadNowhereOrEncloseNothingAreLeftOut)
{
    TinySite site;
    CImageItem* image = NewPicture();
    image->m_strText = CWString(u"Floor plan");
    struct Row {
        int kind;
        std::vector<CPoint> points;
        bool linked;
        bool written;
    } rows[] = {
        {CImageMapArea::Polygon, {CPoint(1, 2), CPoint(3, 4)}, true, false},
        {CImageMapArea::Polygon, {CPoint(1, 2)}, true, false},
        {CImageMapArea::Polygon, {}, true, false},
        {CImageMapArea::Rect, {}, false, false},
        {CImageMapArea::Polygon, {CPoint(0, 0), CPoint(10, 0), CPoint(0, 10)}, true, true},
        {CImageMapArea::Rect, {}, true, true},
    };
    for (const Row& r : rows) {
        auto area = std::make_unique<CImageMapArea>();
        area->m_nKind = r.kind;
        area->m_points = r.points;
        area->m_rect = CRect(0, 0, 10, 10);
        if (r.linked)
            area->m_link.SetPageLink(site.target->m_nSerial);
        image->m_areas.push_back(std::move(area));
    }
    site.source->AddChild(image);
    const QByteArray page = site.Generate();
    EXPECT_EQ(page.count("<area"), 2) << page.constData();
    EXPECT_FALSE(page.contains("coords=\"1,2,3,4\""));
    EXPECT_TRUE(page.contains("coords=\"0,0,10,0,0,10\"")) << page.constData();
    EXPECT_FALSE(page.contains("coords=\"\""));
    // an area without a title of its own is named by its picture
    EXPECT_EQ(page.count("alt=\"Floor plan\""), 3) << page.constData();
    EXPECT_EQ(DeadAnchors(page, QFileInfo(site.source->m_strExtra1.ToQString()).absolutePath(), site.Root()), QStringList());
    EXPECT_EQ(testsupport::VnuErrors({page}).toStdString(), "");
}

TEST(PublishedCorners, LineBreaksInOneLineValuesBecomeSpaces)
{
    TinySite site;
    auto* form = new CFormItem();
    form->m_strName = "form";
    auto* field = new CInputFieldItem();
    field->m_strName = "who";
    field->m_strText = CWString(u"first\r\nsecond");
    field->m_wstrPlaceholder = CWString(u"your\r\nname\nhere");
    form->AddChild(field);
    site.source->AddChild(form);
    const QByteArray page = site.Generate();
    EXPECT_TRUE(page.contains("value=\"first second\"")) << page.constData();
    EXPECT_TRUE(page.contains("placeholder=\"your name here\"")) << page.constData();
    EXPECT_EQ(testsupport::VnuErrors({page}).toStdString(), "");
}

TEST(PublishedCorners, PhpOnAPageThatDoesNotRunItIsNeverPublished)
{
    struct Row {
        const char* extension;
        bool published;
    } rows[] = {{".html", false}, {".htm", false}, {".php", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.extension);
        TinySite site;
        site.source->m_strExtension = r.extension;
        site.source->m_phpCode = CWString(u"$page_secret = 'page-password';");
        auto* php = new CPhpItem();
        php->m_strName = "Database login";
        php->m_strText = CWString(u"$db = 'secret-password';");
        site.source->AddChild(php);
        const QByteArray page = site.Generate();
        ASSERT_FALSE(page.isEmpty());
        EXPECT_EQ(page.contains("secret-password"), r.published) << page.constData();
        EXPECT_EQ(page.contains("page-password"), r.published) << page.constData();
        EXPECT_EQ(page.contains("<?php"), r.published);
        const QString warnings = site.Warnings();
        EXPECT_EQ(warnings.contains("\"Database login\""), !r.published) << warnings.toStdString();
        EXPECT_EQ(warnings.contains(QStringLiteral("source") + r.extension), !r.published) << warnings.toStdString();
        if (!r.published) {
            EXPECT_EQ(testsupport::VnuErrors({page}).toStdString(), "");
        }
    }
}

TEST(PublishedCorners, FormThatCannotMailIsReportedAndMailersReturnToTheSite)
{
    struct Row {
        const char* recipient;
        const char* afterSending;
        bool mails;
        const char* leadsTo;
    } rows[] = {
        {"team@example.org\r\nBcc: all@example.org", "", false, nullptr},
        {"nobody", "", false, nullptr},
        {"team@example.org", "", true, "url=source.html"},
        {"team@example.org", "https://www.example.com/", true, "url=source.html"},
        {"team@example.org", "thanks.html", true, "url=thanks.html"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.recipient);
        TinySite site;
        auto* form = new CFormItem();
        form->m_strName = "Contact";
        form->m_link.m_nKind = 3; // send by mail
        form->m_link.m_strEmail = r.recipient;
        form->m_link.m_strPicture = r.afterSending;
        site.source->AddChild(form);
        site.Generate();
        const QString warnings = site.Warnings();
        EXPECT_EQ(warnings.contains("\"Contact\""), !r.mails) << warnings.toStdString();
        EXPECT_EQ(warnings.contains("source.html"), !r.mails) << warnings.toStdString();
        const QString mailer = QFileInfo(site.source->m_strExtra1.ToQString()).absolutePath()
            + CString::Formatted("/form%dmailer.php", form->m_nSerial).ToQString();
        EXPECT_EQ(QFileInfo::exists(mailer), r.mails);
        if (r.leadsTo) {
            const QByteArray text = Read(mailer);
            EXPECT_TRUE(text.contains(r.leadsTo)) << text.constData();
            EXPECT_FALSE(text.contains("example.com")) << text.constData();
        }
    }
    // a form made now has no stranger's address to return to
    CFormItem fresh;
    EXPECT_TRUE(fresh.m_link.m_strPicture.IsEmpty());
}

// ---------------------------------------------------------------- the site's language

TEST(SiteLanguage, EveryPageNamesItAndTheProjectKeepsIt)
{
    struct Row {
        const char* stored;
        const char* written;
    } rows[] = {{"de-CH", "de-CH"}, {"zh-Hant-TW", "zh-Hant-TW"}, {"", "en"}, {"en\" onload=\"x", "en"},
                {"-de", "en"}, {"de-", "en"}, {"abcdefghi", "en"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        TinySite site;
        site.doc.m_strLanguage = r.stored;
        const QByteArray page = site.Generate();
        EXPECT_TRUE(page.contains(QByteArray("<html lang=\"") + r.written + "\">")) << page.left(200).constData();
        const QByteArray home = Read(site.doc.m_pages.front()->m_strExtra1.ToQString());
        EXPECT_TRUE(home.contains(QByteArray("<html lang=\"") + r.written + "\">"));
    }
    // saved with the project, and a load takes the file's, not what the document had
    CKJDoc doc;
    doc.OnNewDocument();
    doc.m_strLanguage = "fr";
    const std::vector<BYTE> bytes = doctest::SaveToBytes(doc);
    CKJDoc loaded;
    loaded.m_strLanguage = "de";
    doctest::LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.m_strLanguage, CString("fr"));
    CKJDoc english;
    english.OnNewDocument();
    CKJDoc reloaded;
    reloaded.m_strLanguage = "de";
    doctest::LoadFromBytes(reloaded, doctest::SaveToBytes(english));
    EXPECT_EQ(reloaded.m_strLanguage, CString("en"));
}

} // namespace
