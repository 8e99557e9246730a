// What a visitor of a generated site meets: every kind of link holder leads to its page
// under a name a screen reader can announce, a site of every item kind laid out is valid
// and links only to what exists, and the corners a project can reach (zero-sized fields, half-drawn map areas, line
// breaks in one-line values, PHP on pages that do not run it, forms that cannot mail,
// links to pages deleted since) give valid pages and a word to the user, never raw code
// or a dead link.
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"
#include "support/ExternalTools.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "model/GroupItem.h"
#include "model/Page.h"
#include "model/PublishContext.h"
#include "model/SiteFiles.h"
#include "model/TextRuns.h"
#include "model/items/CategoriesItem.h"
#include "model/items/ExternalImageItem.h"
#include "model/items/FormItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageButtonItem.h"
#include "model/items/ImageItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/LinkItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/PhpItem.h"
#include "model/items/TextAreaItem.h"
#include "model/items/TextItem.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace published_site_test {

using namespace gentest;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CImageItem* NewPicture() { return NewSmallPicture("picture", 0x3060C0); }

std::unique_ptr<CMenuEntry> Entry(const char16_t* caption, int number)
{
    auto e = std::make_unique<CMenuEntry>();
    e->m_strCaption = CWString(caption);
    e->m_nNumber = number;
    e->m_nWidth = 60;
    e->m_nHeight = 20;
    return e;
}

// The anchors of a page a screen reader has nothing to announce for: no text inside, no
// picture inside with an alternative text, no aria-label or title of their own.
QStringList NamelessAnchors(const QByteArray& page)
{
    static const QRegularExpression anchor("<a\\b([^>]*)>(.*?)</a>", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression named("\\s(?:aria-label|title)=\"[^\"]*\\S[^\"]*\"");
    static const QRegularExpression altText("<img\\b[^>]*\\salt=\"[^\"]*\\S[^\"]*\"");
    static const QRegularExpression tags("<[^>]*>");
    QStringList out;
    for (auto m = anchor.globalMatch(QString::fromUtf8(page)); m.hasNext();) {
        const auto match = m.next();
        if (!match.captured(1).contains(" href="))
            continue;
        const QString inside = match.captured(2);
        const bool hasText = !QString(inside).remove(tags).remove("&nbsp;").trimmed().isEmpty();
        if (!hasText && !named.match(match.captured(1)).hasMatch() && !altText.match(inside).hasMatch())
            out << match.captured(0);
    }
    return out;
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
        return Read(source->m_strLocalPath.ToQString());
    }
    // The links of the source page that lead nowhere, one a line.
    std::string DeadLinks(const QByteArray& page) const
    {
        return DeadAnchors(page, QFileInfo(source->m_strLocalPath.ToQString()).absolutePath(), Root())
            .join('\n')
            .toStdString();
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

// An item of a kind that shows its text, linked as a whole.
template <class Item> void AddTextHolder(CPage& page, int target)
{
    auto* item = new Item();
    item->m_strText = CWString(u"Go");
    item->m_link.SetPageLink(target);
    page.AddChild(item);
}

struct Holder {
    const char* name;
    std::function<void(CPage& page, int target)> add;
};

const Holder kHolders[] = {
    {"link item", AddTextHolder<CLinkItem>},
    {"text item", AddTextHolder<CTextItem>},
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
    {"heading", AddTextHolder<CHeadingItem>},
    {"linked block",
     [](CPage& page, int target) {
         auto* block = new CGroupItem();
         block->m_strName = "Go";
         block->m_nWidth = 40;
         block->m_nHeight = 20;
         block->m_link.SetPageLink(target);
         page.AddChild(block);
     }},
    {"rollover picture",
     [](CPage& page, int target) {
         CImageItem* image = NewPicture();
         image->m_crOverShift = 0x00808080u;
         image->m_link.SetPageLink(target);
         page.AddChild(image);
     }},
    {"picture from an address",
     [](CPage& page, int target) {
         auto* image = new CExternalImageItem();
         image->m_strName = "Go";
         image->m_strThirdName = "https://example.com/go.png";
         image->m_link.SetPageLink(target);
         page.AddChild(image);
     }},
    {"picture clone",
     [](CPage& page, int target) {
         CImageItem* image = NewPicture();
         page.AddChild(image);
         auto* clone = new CImageCloneItem();
         clone->m_nSourceId = image->m_nSerial;
         clone->m_pSource = image;
         clone->m_link.SetPageLink(target);
         page.AddChild(clone);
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
            EXPECT_EQ(site.DeadLinks(page), "");
            // the link is announced by a name, whatever it shows
            EXPECT_EQ(NamelessAnchors(page).join('\n').toStdString(), "");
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

// ---------------------------------------------------------------- every item kind, laid out

TEST(LaidOutSite, EveryLinkLeadsSomewhereAndEveryPageIsValid)
{
    // every item kind placed on one page and flowing on another, menus and categories
    // leading to pages, a file and outside
    CKJDoc doc;
    BuildLaidOutSite(doc);
    QTemporaryDir dir;
    const std::map<QString, QByteArray> files = GenerateSiteFiles(doc, dir.filePath("site"));
    QList<QByteArray> documents;
    QStringList documentNames;
    for (const auto& [name, bytes] : files)
        if (name.endsWith(".css")) {
            for (const QString& family : FontFamilies(bytes))
                EXPECT_TRUE(EndsWithGenericFamily(family)) << name.toStdString() << ": " << family.toStdString();
        }
    for (const auto& p : doc.m_pages) {
        const QString name = QDir(dir.filePath("site")).relativeFilePath(p->m_strLocalPath.ToQString());
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = files.at(name);
        // PHP blocks run on the server; the checker reads the HTML around them
        documentNames << QStringLiteral("%1.html = %2").arg(documents.size()).arg(name);
        documents << QString::fromUtf8(bytes)
                         .remove(QRegularExpression("<\\?php.*?\\?>", QRegularExpression::DotMatchesEverythingOption))
                         .toUtf8();
        EXPECT_TRUE(bytes.contains("<html lang=\"en\">"));
        for (const QString& family : FontFamilies(bytes))
            EXPECT_TRUE(EndsWithGenericFamily(family)) << family.toStdString();
        EXPECT_EQ(NamelessAnchors(bytes).join('\n').toStdString(), "");
    }
    EXPECT_EQ(documents.size(), 3);
    EXPECT_EQ(DeadAnchorsOfSite(dir.filePath("site")).join('\n').toStdString(), "");
    EXPECT_EQ(testsupport::VnuErrors(documents).toStdString(), "") << documentNames.join('\n').toStdString();
    // the menus and categories lead to the page, the file and outside
    const QByteArray flowing = files.at("shop/flowing.html");
    EXPECT_TRUE(flowing.contains("href=\"../contact.html\"")) << flowing.constData();
    const QByteArray home = files.at("index.php");
    EXPECT_TRUE(home.contains("href=\"price.pdf\"")) << home.constData();
    EXPECT_TRUE(home.contains("href=\"https://example.org/drop\""));
}

// ---------------------------------------------------------------- corners

// A field made 0 pixels wide and high with a border on every side.
template <class Field> void AddNarrowField(TinySite& site, const char* name)
{
    auto* field = new Field();
    field->m_strName = name;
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
}

struct MapArea {
    int kind;
    std::vector<CPoint> points;
    bool linked;
};

void AddMap(TinySite& site, const std::vector<MapArea>& areas)
{
    CImageItem* image = NewPicture();
    image->m_strText = CWString(u"Floor plan");
    for (const MapArea& a : areas) {
        auto area = std::make_unique<CImageMapArea>();
        area->m_nKind = a.kind;
        area->m_points = a.points;
        area->m_rect = CRect(0, 0, 10, 10);
        if (a.linked)
            area->m_link.SetPageLink(site.target->m_nSerial);
        image->m_areas.push_back(std::move(area));
    }
    site.source->AddChild(image);
}

void AddPhp(TinySite& site, const char* extension)
{
    site.source->m_strExtension = extension;
    site.source->m_phpCode = CWString(u"$page_secret = 'page-password';");
    auto* php = new CPhpItem();
    php->m_strName = "Database login";
    php->m_strText = CWString(u"$db = 'secret-password';");
    site.source->AddChild(php);
}

CFormItem* AddMailForm(TinySite& site, const char* recipient, const char* afterSending)
{
    auto* form = new CFormItem();
    form->m_strName = "Contact";
    form->m_link.m_nKind = 3; // send by mail
    form->m_link.m_strEmail = recipient;
    form->m_link.m_strPicture = afterSending;
    site.source->AddChild(form);
    return form;
}

QString MailerOf(const TinySite& site)
{
    QStringList mailers = QDir(QFileInfo(site.source->m_strLocalPath.ToQString()).absolutePath())
                              .entryList({"form*mailer.php"}, QDir::Files);
    return mailers.size() == 1 ? QFileInfo(site.source->m_strLocalPath.ToQString()).absolutePath() + "/" + mailers[0]
                               : QString();
}

// One tiny project per corner a user can reach: what its page must and must not hold, and
// whether the run reports it by page and item. Every page is also checked for what holds
// on all of them: no negative size, no link that leads nowhere, valid for the Nu checker.
struct Corner {
    const char* name;
    std::function<void(TinySite&)> build;
    std::vector<const char*> has;
    std::vector<const char*> hasNot;
    const char* reportedItem;  // the item the run's message names; null when none is expected
    const char* mailerLeadsTo; // where the page's form mailer sends the visitor; null: no mailer
    std::function<void(const QByteArray&)> more;
};

const Corner kCorners[] = {
    {"zero-sized text field with a border",
     [](TinySite& site) { AddNarrowField<CInputFieldItem>(site, "narrow"); },
     {"name=\"narrow\""},
     {},
     nullptr,
     nullptr,
     nullptr},
    {"zero-sized text area with a border",
     [](TinySite& site) { AddNarrowField<CTextAreaItem>(site, "notes"); },
     {"name=\"notes\""},
     {},
     nullptr,
     nullptr,
     nullptr},
    {"map areas with too few points or no link",
     [](TinySite& site) {
         AddMap(site,
                {{CImageMapArea::Polygon, {CPoint(1, 2), CPoint(3, 4)}, true},
                 {CImageMapArea::Polygon, {CPoint(1, 2)}, true},
                 {CImageMapArea::Polygon, {}, true},
                 {CImageMapArea::Rect, {}, false},
                 {CImageMapArea::Polygon, {CPoint(0, 0), CPoint(10, 0), CPoint(0, 10)}, true},
                 {CImageMapArea::Rect, {}, true}});
     },
     {"coords=\"0,0,10,0,0,10\""},
     {"coords=\"1,2,3,4\"", "coords=\"1,2\"", "coords=\"\""},
     nullptr,
     nullptr,
     [](const QByteArray& page) {
         EXPECT_EQ(page.count("<area"), 2);
         // an area without a title of its own is named by its picture
         EXPECT_EQ(page.count("alt=\"Floor plan\""), 3);
     }},
    {"line breaks typed into a field's value and placeholder",
     [](TinySite& site) {
         auto* form = new CFormItem();
         form->m_strName = "form";
         auto* field = new CInputFieldItem();
         field->m_strName = "who";
         field->m_strText = CWString(u"first\r\nsecond");
         field->m_wstrPlaceholder = CWString(u"your\r\nname\nhere");
         form->AddChild(field);
         site.source->AddChild(form);
     },
     {"value=\"first second\"", "placeholder=\"your name here\""},
     {},
     nullptr,
     nullptr,
     nullptr},
    {"PHP item on an .html page",
     [](TinySite& site) { AddPhp(site, ".html"); },
     {},
     {"secret-password", "page-password", "<?php"},
     "Database login",
     nullptr,
     nullptr},
    {"PHP item on an .htm page",
     [](TinySite& site) { AddPhp(site, ".htm"); },
     {},
     {"secret-password", "page-password", "<?php"},
     "Database login",
     nullptr,
     nullptr},
    {"PHP item on a .php page",
     [](TinySite& site) { AddPhp(site, ".php"); },
     {"secret-password", "page-password", "<?php"},
     {},
     nullptr,
     nullptr,
     nullptr},
    {"form whose recipient holds a line break",
     [](TinySite& site) { AddMailForm(site, "team@example.org\r\nBcc: all@example.org", ""); },
     {},
     {},
     "Contact",
     "<a href=\"source.html\">",
     nullptr},
    {"form whose recipient is no address",
     [](TinySite& site) { AddMailForm(site, "nobody", ""); },
     {},
     {},
     "Contact",
     "<a href=\"source.html\">",
     nullptr},
    {"form that sends by mail to no one",
     [](TinySite& site) { AddMailForm(site, "", ""); },
     {},
     {},
     "Contact",
     "<a href=\"source.html\">",
     nullptr},
    {"mailer without a page to return to",
     [](TinySite& site) { AddMailForm(site, "team@example.org", ""); },
     {},
     {},
     nullptr,
     "<a href=\"source.html\">",
     nullptr},
    {"mailer returning to the old default's foreign site",
     [](TinySite& site) { AddMailForm(site, "team@example.org", "https://www.example.com/"); },
     {},
     {},
     nullptr,
     "<a href=\"source.html\">",
     nullptr},
    {"mailer returning to a page of the site's own choosing",
     [](TinySite& site) { AddMailForm(site, "team@example.org", "thanks.html"); },
     {},
     {},
     nullptr,
     "<a href=\"thanks.html\">",
     nullptr},
};

TEST(PublishedCorners, EveryCornerGivesAValidPageAndAWordToTheUser)
{
    QList<QByteArray> documents;
    QStringList documentNames;
    for (const Corner& c : kCorners) {
        SCOPED_TRACE(c.name);
        TinySite site;
        c.build(site);
        const QByteArray page = site.Generate();
        ASSERT_FALSE(page.isEmpty());
        for (const char* text : c.has)
            EXPECT_TRUE(page.contains(text)) << text << " missing in\n" << page.constData();
        for (const char* text : c.hasNot)
            EXPECT_FALSE(page.contains(text)) << text << " written in\n" << page.constData();
        EXPECT_FALSE(page.contains("width:-") || page.contains("height:-")) << page.constData();
        EXPECT_EQ(site.DeadLinks(page), "");
        // the message names the item and its page; nothing else is reported
        const QString warnings = site.Warnings();
        if (c.reportedItem) {
            EXPECT_TRUE(warnings.contains(QStringLiteral("\"%1\"").arg(c.reportedItem))) << warnings.toStdString();
            EXPECT_TRUE(warnings.contains(QFileInfo(site.source->m_strLocalPath.ToQString()).fileName()))
                << warnings.toStdString();
        } else {
            EXPECT_EQ(warnings.toStdString(), "");
        }
        const QString mailer = MailerOf(site);
        if (c.mailerLeadsTo) {
            const QByteArray text = Read(mailer);
            EXPECT_TRUE(text.contains(c.mailerLeadsTo)) << text.constData();
            EXPECT_FALSE(text.contains("example.com")) << text.constData();
        } else {
            EXPECT_EQ(mailer, QString());
        }
        if (c.more)
            c.more(page);
        if (!page.contains("<?php")) {
            documentNames << QStringLiteral("%1.html = %2").arg(documents.size()).arg(c.name);
            documents << page;
        }
    }
    EXPECT_EQ(testsupport::VnuErrors(documents).toStdString(), "") << documentNames.join('\n').toStdString();
    // a form made now has no stranger's address to return to
    CFormItem fresh;
    EXPECT_TRUE(fresh.m_link.m_strPicture.IsEmpty());
}

// ---------------------------------------------------------------- the picture pop-up

// A paragraph of the source page whose link as a whole shows a picture in the pop-up;
// with ownLink a word of its text links elsewhere, and links never nest.
void AddPictureParagraph(TinySite& site, bool ownLink)
{
    auto* paragraph = new CParagraphItem();
    paragraph->m_strName = "Harbour";
    paragraph->m_strText.SetText(u"The harbour");
    paragraph->m_link.m_nKind = kLinkPicture;
    paragraph->m_link.m_strPicture = "https://example.org/harbour.jpg";
    if (ownLink) {
        AllocateTextRuns(paragraph->m_blob, 2);
        for (int i = 0; i < 2; ++i) {
            CTextRun run;
            run.color = kRunColorInherit;
            run.link = i == 1 ? 3 : 0;
            SetTextRun(paragraph->m_blob, i, run);
        }
        auto link = std::make_unique<CItemLink>();
        link->m_nKind = kLinkAddress;
        link->m_strUrl = "https://example.org/boats.html";
        paragraph->m_links[3] = std::move(link);
    }
    site.source->AddChild(paragraph);
}

TEST(PicturePopup, APageShipsThePopupOnlyForAPictureLinkItWritesAndNamesOneItCannot)
{
    const struct {
        const char* name;
        bool ownLink;
        bool popup; // the link is written and the page carries the pop-up
    } cases[] = {
        {"a paragraph whose picture link opens the pop-up", false, true},
        {"a paragraph whose own links keep its picture link out", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TinySite site;
        AddPictureParagraph(site, c.ownLink);
        const QByteArray page = site.Generate();
        ASSERT_FALSE(page.isEmpty());
        EXPECT_EQ(page.contains("href=\"https://example.org/harbour.jpg\" data-popup"), c.popup) << page.constData();
        EXPECT_EQ(page.contains("href=\"https://example.org/boats.html\""), c.ownLink) << page.constData();
        // its script, its dialog and its pictures
        EXPECT_EQ(page.contains("popupLink"), c.popup) << page.constData();
        EXPECT_EQ(page.contains("id=\"dimout\""), c.popup) << page.constData();
        for (const char* file : {kOverlayCloseFileName, kOverlayLoadingFileName})
            EXPECT_EQ(QFileInfo::exists(QDir(site.Root()).filePath(file)), c.popup) << file;
        const QString warnings = site.Warnings();
        if (c.popup) {
            EXPECT_EQ(warnings.toStdString(), "");
        } else {
            // the page and the paragraph, named
            EXPECT_TRUE(warnings.contains(QStringLiteral("\"source.html\"")) && warnings.contains("\"Harbour\"")
                        && warnings.contains("picture link"))
                << warnings.toStdString();
        }
        EXPECT_EQ(site.DeadLinks(page), "");
    }
}

// ---------------------------------------------------------------- the site's language

void SetLanguage(CKJDoc& doc, const char* tag)
{
    CPublishSettings publish = doc.Publishing();
    publish.m_strLanguage = tag;
    doc.SetPublishing(publish);
}

TEST(SiteLanguage, EveryPageNamesItAndTheProjectKeepsIt)
{
    struct Row {
        const char* stored;
        const char* written;
    } rows[] = {{"de-CH", "de-CH"}, {"zh-Hant-TW", "zh-Hant-TW"}, {"", "en"}, {"en\" onload=\"x", "en"}, {"-de", "en"},
                {"de-", "en"},      {"abcdefghi", "en"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        TinySite site;
        SetLanguage(site.doc, r.stored);
        const QByteArray page = site.Generate();
        EXPECT_TRUE(page.contains(QByteArray("<html lang=\"") + r.written + "\">")) << page.left(200).constData();
        const QByteArray home = Read(site.doc.m_pages.front()->m_strLocalPath.ToQString());
        EXPECT_TRUE(home.contains(QByteArray("<html lang=\"") + r.written + "\">"));
    }
    // saved with the project, and a load takes the file's, not what the document had
    CKJDoc doc;
    doc.OnNewDocument();
    SetLanguage(doc, "fr");
    const std::vector<BYTE> bytes = doctest::SaveToBytes(doc);
    CKJDoc loaded;
    SetLanguage(loaded, "de");
    doctest::LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.Publishing().m_strLanguage, CString("fr"));
    CKJDoc english;
    english.OnNewDocument();
    CKJDoc reloaded;
    SetLanguage(reloaded, "de");
    doctest::LoadFromBytes(reloaded, doctest::SaveToBytes(english));
    EXPECT_EQ(reloaded.Publishing().m_strLanguage, CString("en"));
}

} // namespace

} // namespace published_site_test
