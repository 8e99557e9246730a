/*
 * Tests how the website generator turns a project into files on disk, checked by comparing its
 * output and its file list with the project it read. A temporary folder gets a project built in
 * memory, either a sample site or a small hand-made one. GenerateWebsite then fills the
 * CPublishContext's list of files, and the tests check that list against what was written, in each
 * of the four publishing modes. Other tests compare exact texts of the stylesheet and page
 * assembly, show how upload states decide what is listed, cover names that would leave the output
 * folder, and check the checkers the tests rely on.
 */
#include "DocTestSupport.h"
#include "model/Escaping.h"
#include "GenerateTestSupport.h"
#include "support/ExternalTools.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "document/SiteCss.h"
#include "framework/core/Paths.h"
#include "model/Folder.h"
#include "model/Page.h"
#include "model/PageOutput.h"
#include "model/Picture.h"
#include "model/PublishContext.h"
#include "model/TextStyle.h"
#include "model/GroupItem.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace generate_test {

using namespace gentest;

namespace {

// Reads a whole file, giving an empty array when it cannot be opened, so a missing file fails a
// later contains() or equality check rather than the test stopping here.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks up a generated file by its name on the server, the form with '/' separators relative to
// the site root, such as "shop/offers". Returns nullptr when the run did not list that name. The
// pointer stays owned by the context.
const CPublishFile* FindListed(const CPublishContext& context, const char* remote)
{
    for (const auto& f : context.GetFiles())
        if (f->m_strRemoteName == remote)
            return f.get();
    return nullptr;
}

// ---------------------------------------------------------------- the whole sample site

class GenerateModes : public ::testing::TestWithParam<int> {};

// Runs once for each publishing mode. Every mode must write every page and list it under its
// remote name, keep everything inside "site", and produce CSS, HTML, PHP and script files that the
// outside checkers accept.
TEST_P(GenerateModes, SampleSiteIsCompleteValidAndStaysInItsFolder)
{
    const int mode = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    CKJDoc doc;
    BuildSampleSite(doc);
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(tmp.filePath("site"));
    context.m_nMode = mode;
    // Only an export lists every file whatever its upload state; the other modes go by the states
    // the sample project holds.
    context.m_bUploadAll = mode == kPublishExport;
    CString error;
    ASSERT_EQ(GenerateWebsite(doc, context, &error), 1) << error.GetString();
    const QString root = tmp.filePath("site");
    // The negative lookahead keeps only paths that neither are "site" nor start with "site/". An
    // empty result means nothing was written beside the output folder.
    EXPECT_EQ(FilesUnder(tmp.path()).filter(QRegularExpression("^(?!site(/|$))")), QStringList());

    // Both preview modes sort below kPublishUpload, and in them a page whose name does not end in
    // ".html" is written with ".html" added, so that a browser shows it.
    const bool preview = mode < kPublishUpload;
    // every page at its place, under its name on the server
    struct Expected {
        const char* remote;
        int kind;
    };
    const Expected pages[] = {
        {"index.php", kPublishFileTopIndex},
        {"shop/index.html", kPublishFileFolderIndex},
        {"shop/offers/summer.php", kPublishFilePage},
        {"contact us.html", kPublishFilePage},
    };
    for (const Expected& e : pages) {
        const CPublishFile* file = FindListed(context, e.remote);
        ASSERT_NE(file, nullptr) << e.remote;
        EXPECT_EQ(file->m_nKind, e.kind) << e.remote;
        CString local = CString::FromQString(root) + "/" + e.remote;
        // For example "index.php" is written as "site/index.php.html" in a preview, while
        // "shop/index.html" keeps its name in every mode.
        if (preview && !QString(e.remote).endsWith(".html"))
            local += ".html";
        EXPECT_EQ(file->m_strLocalPath, local);
        EXPECT_TRUE(QFileInfo::exists(local.ToQString())) << local.GetString();
    }
    const CPublishFile* shop = FindListed(context, "shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->m_bDirectory, 1);
    EXPECT_EQ(shop->m_nKind, kPublishFileFolder);
    ASSERT_NE(FindListed(context, "shop/offers"), nullptr);
    ASSERT_NE(FindListed(context, "price.pdf"), nullptr);
    EXPECT_EQ(FindListed(context, "price.pdf")->m_nKind, kPublishFileScript);
    // The sample's stored file must be copied byte for byte, with nothing added around its
    // content.
    EXPECT_EQ(Read(root + "/price.pdf"), QByteArray("%PDF-1.4"));
    ASSERT_NE(FindListed(context, "styles.css"), nullptr);

    // every listed file exists inside the folder with the size recorded
    for (const auto& f : context.GetFiles()) {
        // A backslash in a remote name would be a path separator on some servers, so every listed
        // name must use '/' only.
        EXPECT_FALSE(f->m_strRemoteName.Find('\\') >= 0) << f->m_strRemoteName.GetString();
        const QFileInfo info(f->m_strLocalPath.ToQString());
        ASSERT_TRUE(info.exists()) << f->m_strLocalPath.GetString();
        EXPECT_TRUE(info.absoluteFilePath().startsWith(root + "/")) << f->m_strLocalPath.GetString();
        // Folders are listed too. Only plain files carry a size worth comparing, and it must match
        // the bytes on disk.
        if (!f->m_bDirectory) {
            EXPECT_EQ(qint64(f->m_nSize), info.size()) << f->m_strLocalPath.GetString();
        }
    }

    const QByteArray css = Read(root + "/styles.css");
    EXPECT_EQ(CssSyntaxErrors(css), QStringList());
    for (const QString& ref : LocalReferences(css, true))
        EXPECT_TRUE(QFileInfo::exists(root + "/" + ref)) << "styles.css refers to " << ref.toStdString();

    int pagesChecked = 0;
    QList<QByteArray> documents;
    QStringList documentNames;
    for (const auto& page : doc.m_pages) {
        // m_strLocalPath is filled in by the run, so reading it here also checks that each page of
        // the project got a file.
        const QString local = page->m_strLocalPath.ToQString();
        const QByteArray text = Read(local);
        ASSERT_FALSE(text.isEmpty()) << local.toStdString();
        // PHP blocks run on the server; the checker reads the HTML around them
        documents << QString::fromUtf8(text)
                         .remove(QRegularExpression("<\\?php.*?\\?>", QRegularExpression::DotMatchesEverythingOption))
                         .toUtf8();
        // Each document's number and its file are kept side by side, so a failing validator
        // report, which names the documents in order, can be traced to the right page.
        documentNames << QStringLiteral("%1.html = %2").arg(documentNames.size()).arg(local);
        // Tidy is given the page without its PHP block, and the PHP linter sees the whole file,
        // but only for pages written with a ".php" name.
        EXPECT_EQ(testsupport::TidyErrors(WithoutPhpBlock(text)), QByteArray()) << local.toStdString();
        if (local.endsWith(".php")) {
            EXPECT_EQ(testsupport::PhpLintErrors(text), QByteArray()) << local.toStdString();
        }
        // Named strings left unreplaced would show their raw markers to visitors.
        EXPECT_FALSE(text.contains("###phone###") || text.contains("###company###")) << local.toStdString();
        const QString folder = QFileInfo(local).absolutePath();
        for (const QString& ref : LocalReferences(text, false)) {
            const QString target = QDir::cleanPath(folder + "/" + ref);
            // cleanPath resolves the "../" steps of a relative reference, so a reference that
            // climbs above the site root would no longer start with root.
            EXPECT_TRUE(target == root || target.startsWith(root + "/"))
                << local.toStdString() << " leaves the site: " << ref.toStdString();
            EXPECT_TRUE(QFileInfo::exists(target))
                << local.toStdString() << " refers to missing " << ref.toStdString() << " in\n"
                << text.mid(std::max<qsizetype>(0, text.indexOf(ref.toUtf8()) - 160), 200).toStdString();
        }
        ++pagesChecked;
    }
    // All of the project's pages were read, so none was skipped by an early continue.
    EXPECT_EQ(pagesChecked, int(doc.m_pages.size()));
    // every anchor and map area leads to a file of the site or outside: menus, categories,
    // picture links and map areas included (an empty address is valid HTML, so the
    // checkers below would not notice one)
    EXPECT_EQ(DeadAnchorsOfSite(root).join('\n').toStdString(), "");
    // every font list falls back to a family of its kind
    documents << css;
    for (const QByteArray& d : documents)
        for (const QString& family : FontFamilies(d))
            EXPECT_TRUE(EndsWithGenericFamily(family)) << family.toStdString();
    // The stylesheet was appended only for the font check. It is taken off again because the HTML
    // validator below must see HTML documents only.
    documents.removeLast();
    // the PHP items of the bands are left out of the .html pages they are shown on, and the
    // run says so; nothing else is left out
    for (const CString& warning : context.m_warnings)
        EXPECT_NE(warning.Find("The PHP item"), -1) << warning.GetString();
    // Previews write no such warning; upload and export write at least one, because the sample
    // site holds PHP items in bands shown on .html pages.
    EXPECT_EQ(!context.m_warnings.empty(), mode >= kPublishUpload);
    // every page is valid HTML5 for the Nu HTML checker, with no exceptions
    QStringList vnuErrors;
    for (const QString& line : QString::fromUtf8(testsupport::VnuErrors(documents)).split('\n', Qt::SkipEmptyParts))
        vnuErrors << line;
    EXPECT_EQ(vnuErrors.join('\n').toStdString(), "") << documentNames.join('\n').toStdString();
    // scripts the site carries refer to nothing missing either
    for (const QString& f : FilesUnder(root))
        if (f.endsWith(".js") && f != "jquery.min.js") {
            for (const QString& ref : LocalReferences(Read(root + "/" + f), true))
                EXPECT_TRUE(QFileInfo::exists(root + "/" + ref))
                    << f.toStdString() << " refers to " << ref.toStdString();
        }
    for (const QString& f : FilesUnder(root))
        if (f.endsWith(".php") && !f.endsWith(".php.html")) {
            EXPECT_EQ(testsupport::PhpLintErrors(Read(root + "/" + f)), QByteArray()) << f.toStdString();
        }
}

// Modes 0 to 3 cover, in order, the editor preview, the browser preview, the upload and the
// export.
INSTANTIATE_TEST_SUITE_P(AllModes, GenerateModes, ::testing::Values(0, 1, 2, 3));

// ---------------------------------------------------------------- exact texts

TEST(GenerateText, StylesheetOfTheDefaultSite)
{
    // A new document holds the default styles, so the stylesheet text is known in full and can be
    // compared exactly, "\r\n" line ends included.
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CString css;
    BuildSiteCss(doc, css);
    // the base rules, the site's text styles, then its one style class ("redlink")
    const CString expected =
        "body { width:100%; margin:0px; padding:0px; background-color:#E0E0E0; }\r\n"
        "div.page {  }\r\n"
        "p,pre,div,form,table,span,img,marquee { position:relative; padding:0px; margin:0px; text-align:left;}\r\n"
        "table { border-spacing:0px; border-collapse:collapse; }\r\n"
        "tr { vertical-align:top; }\r\n"
        "ol,ul { margin:0 0 0 20px; padding: 0px;}\r\n"
        "img { border:none; }\r\n"
        "li { background-repeat:no-repeat;  }\r\n"
        "body { font-family:Verdana, Geneva, DejaVu Sans, sans-serif;font-size:12pt;}\r\n"
        "p,span {\r\n"
        "font-family:Verdana, Geneva, DejaVu Sans, sans-serif;\r\n"
        "font-size:12pt;\r\n"
        "color:#000000;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "h1 {\r\n"
        "font-family:Trebuchet MS, Helvetica, DejaVu Sans, sans-serif;\r\n"
        "font-size:28pt;\r\n"
        "color:#696969;\r\n"
        "font-style:normal;\r\n"
        "font-weight:bold;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "h2 {\r\n"
        "font-family:Verdana, Geneva, DejaVu Sans, sans-serif;\r\n"
        "font-size:22pt;\r\n"
        "color:#949494;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "h3 {\r\n"
        "font-family:Times New Roman, Times, Liberation Serif, serif;\r\n"
        "font-size:20pt;\r\n"
        "color:#000000;\r\n"
        "font-style:normal;\r\n"
        "font-weight:bold;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "h4 {\r\n"
        "font-family:Arial, Helvetica, Liberation Sans, sans-serif;\r\n"
        "font-size:16pt;\r\n"
        "color:#808080;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "h5 {\r\n"
        "font-family:Courier, Courier New, Liberation Mono, monospace;\r\n"
        "font-size:14pt;\r\n"
        "color:#008000;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "h6 {\r\n"
        "font-family:Verdana, Geneva, DejaVu Sans, sans-serif;\r\n"
        "font-size:12pt;\r\n"
        "color:#000000;\r\n"
        "font-style:normal;\r\n"
        "font-weight:bold;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "pre {\r\n"
        "font-family:Courier, Courier New, Liberation Mono, monospace;\r\n"
        "font-size:9pt;\r\n"
        "color:#000000;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "input[type=text],input[type=email] {\r\n"
        "font-family:Arial, Helvetica, Liberation Sans, sans-serif;\r\n"
        "font-size:10pt;\r\n"
        "background-color:#FFFFFF;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "padding:2px;\r\n"
        "border:1px solid #7F9DB9;margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "input[type=submit] {\r\n"
        "font-family:Arial, Helvetica, Liberation Sans, sans-serif;\r\n"
        "font-size:10pt;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "textarea {\r\n"
        "font-family:Courier, Courier New, Liberation Mono, monospace;\r\n"
        "font-size:9pt;\r\n"
        "background-color:#FFFFFF;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "padding:2px;\r\n"
        "border:1px solid #7F9DB9;margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "select {\r\n"
        "font-family:Arial, Helvetica, Liberation Sans, sans-serif;\r\n"
        "font-size:10pt;\r\n"
        "background-color:#FFFFFF;\r\n"
        "font-style:normal;\r\n"
        "font-weight:normal;\r\n"
        "border:1px solid #7F9DB9;margin-top:0px; margin-bottom:12px;\r\n"
        "\r\n"
        "}\r\n"
        "a {\r\n"
        "color:#000000;\r\n"
        "text-decoration:none;\r\n"
        "}\r\n"
        "a:hover {\r\n"
        "text-decoration:none; color:inherit;}\r\n"
        "\r\n"
        "\r\n"
        "a.redlink:link,a.redlink:visited {\r\n"
        "font-family:Verdana, Geneva, DejaVu Sans, sans-serif;\r\n"
        "color:#FF0000;\r\n"
        "font-weight:bold;\r\n"
        "text-decoration:inherit;\r\n"
        "margin-right:auto;\r\n"
        "}\r\n"
        ".redlink:hover {\r\n"
        "text-decoration:inherit;\r\n"
        "\r\n"
        "}\r\n";
    // The exact comparison also fixes the order of rules: base rules, then the text styles, then
    // the style classes.
    EXPECT_EQ(css, expected);
    EXPECT_EQ(CssSyntaxErrors(QByteArray(css.GetString())), QStringList());
}

TEST(GenerateText, WebFontImportsComeFirstInStyleOrder)
{
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // Both the base style and H1 use "Open Sans". The expected text keeps both imports, so imports
    // are not merged by font name.
    doc.m_styles.m_base.m_strWebFont = "Open Sans";
    doc.m_styles.m_styles[STYLE_TEXTAREA].m_strWebFont = "Lobster";    // style 9
    doc.m_styles.m_styles[STYLE_INPUT_SUBMIT].m_strWebFont = "Oswald"; // style 10, written before 9
    doc.m_styles.m_styles[STYLE_H1].m_strWebFont = "Open Sans";
    CSiteLook look = doc.SiteLook();
    look.m_nPageMargin = 12;
    doc.SetSiteLook(look);
    CString css;
    BuildSiteCss(doc, css);
    // The expected order is base, H1, the submit button, then the textarea. This is the order in
    // which the styles are written, not their index order.
    const CString imports = WriteWebFontImports("Open Sans") + WriteWebFontImports("Open Sans")
        + WriteWebFontImports("Oswald") + WriteWebFontImports("Lobster");
    EXPECT_EQ(css.Left(imports.GetLength()), imports);
    // 44 is the length of the compared prefix of the body rule. The margin of 12px there comes
    // from the page margin set above.
    EXPECT_EQ(css.Mid(imports.GetLength()).Left(44), "body { width:100%; margin:12px; padding:0px;");
    EXPECT_EQ(CssSyntaxErrors(QByteArray(css.GetString())), QStringList());
}

TEST(GenerateText, SmallPageInAFolderIsAssembledExactly)
{
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CFolder* a = AddFolder(doc, "a", nullptr);
    CFolder* shop = AddFolder(doc, "shop", a);
    CPage* page = AddNamedPage(doc, "deals", ".html", shop);
    // The title holds an ampersand and a named-string marker; the expected "Deals &amp; 555 My
    // Site" shows the replacement, the escaping and the appended site-wide title.
    page->m_title = CWString(u"Deals & ###phone###");
    page->m_description = CWString(u"Cheap \"things\"");
    CPublishSettings publish = doc.Publishing();
    publish.m_globalTitle = CWString(u"My Site");
    publish.m_strAnalytics = "<script>var tracked = 1;</script>";
    doc.SetPublishing(publish);
    auto named = std::make_unique<CNamedString>();
    named->m_name = CWString(u"phone");
    named->m_value = CWString(u"555");
    doc.m_namedStrings.push_back(std::move(named));

    // The page output is built for an export, with the site's page width as the layout width.
    CPageOutput out(kPublishExport, doc.SiteLook().m_nPageWidth);
    BuildPageHtml(doc, page, out);
    // the page's own part, written alone into a fresh record
    CPageOutput alone(kPublishExport, doc.SiteLook().m_nPageWidth);
    // The folder the page sits in is set here by hand; BuildPageHtml sets it itself. It decides
    // the relative paths that the body writes.
    alone.m_pPageFolder = shop;
    page->WriteHtml(alone);
    // The page sits two folders deep ("a/shop"), hence the stylesheet href "../../styles.css".
    const CString expected = "<!DOCTYPE HTML>\r\n<html lang=\"en\">\r\n<head>\r\n"
                             "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\r\n"
                             "<title>Deals &amp; 555 My Site</title>\r\n"
                             "<meta name=\"description\" content=\"Cheap &quot;things&quot;\">\r\n"
                             "\r\n<meta name=\"generator\" content=\"Varnelo Tessel Web Designer 8\">\r\n"
                             "<link rel=stylesheet type='text/css' href='../../styles.css'>\r\n"
                             "<style type=\"text/css\">\r\n"
        + alone.m_strPageCss
        + "</style>\r\n"
          "<script>var tracked = 1;</script>\r\n</head>\r\n\r\n"
          "<body"
        + (alone.m_strOnLoad.IsEmpty() ? CString() : " onLoad=\"" + HtmlAttributeEscape(alone.m_strOnLoad) + "\"") + ">"
        + alone.m_strBody + "</body>\r\n</html>\r\n";
    EXPECT_EQ(out.m_strFinalPage, expected);
    // The assembled page must also be well formed for Tidy, apart from the exact comparison.
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(out.m_strFinalPage.GetString())), QByteArray());
}

TEST(GenerateText, StylesheetHrefCountsFolderLevels)
{
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CFolder* a = AddFolder(doc, "a", nullptr);
    CFolder* b = AddFolder(doc, "b", a);
    CFolder* c = AddFolder(doc, "c", b);
    const struct {
        CFolder* folder;
        const char* css;
        const char* href;
    } cases[] = {
        {nullptr, "styles.css", "styles.css"},    {a, "styles.css", "../styles.css"},
        {b, "styles.css", "../../styles.css"},    {c, "site.css", "../../../site.css"},
        {a, "../../evil.css", "../....evil.css"},
    };
    for (const auto& k : cases) {
        // The settings are copied, changed and set back, rather than changed in place through the
        // getter.
        CPublishSettings publish = doc.Publishing();
        publish.m_strCssFile = k.css;
        doc.SetPublishing(publish);
        CPage* page = AddNamedPage(doc, "p", ".html", k.folder);
        EXPECT_EQ(GetStylesheetHref(doc, page), k.href) << k.css;
    }
}

TEST(GenerateText, NamedStringsAreReplacedEverywhereInOrder)
{
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPage* page = doc.m_pages.front().get();
    page->m_title = CWString(u"Call ###phone###");
    page->m_phpCode = CWString(u"$n = '###phone###';");
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = "<script>var p = '###phone###'; var q = '###first###';</script>";
    doc.SetPublishing(publish);
    const struct {
        const char16_t* name;
        const char16_t* value;
    } pairs[] = {
        {u"first", u"###phone###"}, // a later pair replaces what an earlier one put in
        {u"phone", u"555"},
        {u"nowhere", u"x"},
        {u"tag", u"<b>&"},
    };
    for (const auto& p : pairs) {
        auto n = std::make_unique<CNamedString>();
        n->m_name = CWString(p.name);
        n->m_value = CWString(p.value);
        doc.m_namedStrings.push_back(std::move(n));
    }
    // The keywords take a value holding markup. The expected meta content shows it escaped after
    // the replacement.
    page->m_keywords = CWString(u"###tag###");
    // Upload mode keeps the PHP code in the page text, so the replaced "$n = '555';" can be found.
    CPageOutput out(kPublishUpload, 900);
    BuildPageHtml(doc, page, out);
    const CString& text = out.m_strFinalPage;
    EXPECT_GE(text.Find("<title>Call 555</title>"), 0);
    EXPECT_GE(text.Find("$n = '555';"), 0);
    EXPECT_GE(text.Find("var p = '555'; var q = '555';"), 0);
    EXPECT_GE(text.Find("content=\"&lt;b&gt;&amp;\""), 0);
    // No marker of any kind may survive in the final page, PHP code and analytics script included.
    EXPECT_LT(text.Find("###"), 0);
}

TEST(GenerateText, SocialTab)
{
    const struct {
        int style, faces, stream;
        const char* channel;
        const char* query;
    } cases[] = {
        {0, 0, 0, "Varnelo",
         "href=https%3A%2F%2Fwww.facebook.com%2FVarnelo&amp;width=302&amp;height=380&amp;colorscheme=light&amp;show_faces=false&amp;border_color=%23ffffff&amp;stream=false&amp;header=true\""},
        {1, 1, 1, "Varnelo", "colorscheme=dark&amp;show_faces=true&amp;border_color=%23ffffff&amp;stream=true&amp;"},
        {0, 1, 0, "a b\"/&x", "%2Fa%2520b%2522%252F%2526x&amp;width=302"},
    };
    for (const auto& k : cases) {
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CSocialSettings social = doc.Social();
        social.m_bFacebookConnect = 1;
        social.m_nFacebookStyle = k.style;
        social.m_bFacebookFaces = k.faces;
        social.m_bFacebookStream = k.stream;
        social.m_strFacebookChannel = k.channel;
        doc.SetSocial(social);
        CPageOutput out(kPublishExport, 900);
        BuildPageHtml(doc, doc.m_pages.front().get(), out);
        const CString& text = out.m_strFinalPage;
        EXPECT_GE(text.Find(k.query), 0) << k.channel << "\n" << text.GetString();
        // The social tab needs jQuery, so the output must record that it used jQuery and must load
        // the library.
        EXPECT_EQ(out.m_bJqueryUsed, 1);
        EXPECT_GE(text.Find("jquery.min.js"), 0);
        EXPECT_GE(text.Find("<div id=\"facebooktab\"><iframe src=\"https://www.facebook.com/plugins/likebox.php?"), 0);
        EXPECT_GE(text.Find("$(\"#facebooktab\").css(\"left\",\"-352px\");"), 0);
        // The tab picture is addressed from the page's own folder; the top page needs no prefix.
        EXPECT_GE(out.m_strPageCss.Find("#facebooktab{ background: url('facebooktab.png') no-repeat "), 0)
            << out.m_strPageCss.GetString();
        EXPECT_EQ(testsupport::TidyErrors(QByteArray(text.GetString())), QByteArray()) << k.channel;
        // 31 is the length of the opening tag `<script type="text/javascript">`. The text between
        // it and the next "</script>" is passed alone to the JavaScript syntax checker.
        CString script = text.Mid(text.Find("<script type=\"text/javascript\">$(function"));
        script = script.Mid(31, script.Find("</script>") - 31);
        EXPECT_EQ(testsupport::JsSyntaxErrors(QByteArray(script.GetString())), QByteArray());
    }
}

// ---------------------------------------------------------------- modes, kinds, states

TEST(Generate, PageNamesAndKindsByMode)
{
    // In every mode the page keeps the remote name "a/shop/index.php"; only its local file
    // differs, because previews add ".html".
    const struct {
        int mode;
        const char* local;
    } cases[] = {
        {kPublishEditorPreview, "a/shop/index.php.html"},
        {kPublishBrowserPreview, "a/shop/index.php.html"},
        {kPublishUpload, "a/shop/index.php"},
        {kPublishExport, "a/shop/index.php"},
    };
    for (const auto& k : cases) {
        QTemporaryDir tmp;
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CFolder* a = AddFolder(doc, "a", nullptr);
        CFolder* shop = AddFolder(doc, "shop", a);
        CPage* page = AddNamedPage(doc, "index", ".php", shop);
        CPublishContext context;
        // A trailing '/' on the output folder must not double the separator in the local paths, as
        // the exact comparison below shows.
        context.m_strOutputFolder = CString::FromQString(tmp.path()) + "/";
        context.m_nMode = k.mode;
        ASSERT_EQ(GenerateWebsite(doc, context), 1);
        const CPublishFile* file = FindListed(context, "a/shop/index.php");
        ASSERT_NE(file, nullptr) << k.mode;
        // A page named "index" inside a folder is listed as that folder's index, while the
        // document's own top page "index.php" is listed as the top index.
        EXPECT_EQ(file->m_nKind, kPublishFileFolderIndex);
        EXPECT_EQ(file->m_strLocalPath, CString::FromQString(tmp.path()) + "/" + k.local);
        // The page records the same local path as the listed file, so later code can read the page
        // back through it.
        EXPECT_EQ(page->m_strLocalPath, file->m_strLocalPath);
        EXPECT_EQ(FindListed(context, "index.php")->m_nKind, kPublishFileTopIndex);
        EXPECT_EQ(FindListed(context, "a")->m_bDirectory, 1);
        EXPECT_EQ(FindListed(context, "a/shop")->m_bDirectory, 1);
    }
}

TEST(Generate, HomeLinkByModeLeadsToTheTopOfTheSite)
{
    // A link to the home page climbs two folders from "a/shop". Previews with a top page named
    // "index" address its file "index.php.html" directly. Otherwise they use the folder address
    // "../.././", which a server answers with its index page.
    const struct {
        int mode;
        bool index;
        const char* href;
    } cases[] = {
        {kPublishEditorPreview, true, "../../index.php.html"},
        {kPublishBrowserPreview, true, "../../index.php.html"},
        {kPublishBrowserPreview, false, "../.././"},
        {kPublishUpload, true, "../.././"},
        {kPublishExport, true, "../.././"},
        {kPublishExport, false, "../.././"},
    };
    for (const auto& k : cases) {
        QTemporaryDir tmp;
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        // Renaming the top page to "start" leaves no index file, so the case shows that the folder
        // form is used even in a browser preview.
        if (!k.index)
            doc.m_pages.front()->m_strBaseName = "start";
        CFolder* a = AddFolder(doc, "a", nullptr);
        CPage* page = AddNamedPage(doc, "deep", ".html", AddFolder(doc, "shop", a));
        auto* home = new CGroupItem();
        // Page link -1 is the link to the site's home page.
        home->m_link.SetPageLink(-1);
        page->AddChild(home);
        CPublishContext context;
        context.m_strOutputFolder = CString::FromQString(tmp.path());
        context.m_nMode = k.mode;
        ASSERT_EQ(GenerateWebsite(doc, context), 1);
        const QByteArray text = Read(tmp.filePath("a/shop/deep.html"));
        // (the link around a placed block carries the block's place after its address)
        EXPECT_TRUE(text.contains(QByteArray("<a href=\"") + k.href + "\"")) << k.mode << " " << k.href;
        // The target must exist on disk: the preview file itself, or the top folder.
        const QString target = QDir::cleanPath(tmp.filePath("a/shop/") + k.href);
        EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
    }
}

TEST(Generate, UploadStatesDecideWhatIsListed)
{
    const struct {
        int state;
        int uploadAll;
        bool listed;
        int after;
    } cases[] = {
        {kUploadChanged, 0, true, kUploadListed},
        {kUploadListed, 0, true, kUploadListed},
        {kUploadDone, 0, false, kUploadDone},
        {kUploadDone, 1, true, kUploadDone},
    };
    for (const auto& k : cases) {
        QTemporaryDir tmp;
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CPage* page = doc.m_pages.front().get();
        page->m_nUploadState = k.state;
        doc.PublishState().m_nCssUploadState = k.state;
        CPublishContext context;
        context.m_strOutputFolder = CString::FromQString(tmp.path());
        context.m_nMode = kPublishUpload;
        context.m_bUploadAll = k.uploadAll;
        ASSERT_EQ(GenerateWebsite(doc, context), 1);
        // Upload states decide only what is listed; every file is still written to the output
        // folder.
        EXPECT_TRUE(QFileInfo::exists(tmp.filePath("index.php"))); // written in every case
        EXPECT_EQ(FindListed(context, "index.php") != nullptr, k.listed) << k.state << k.uploadAll;
        EXPECT_EQ(FindListed(context, "styles.css") != nullptr, k.listed);
        EXPECT_EQ(page->m_nUploadState, k.after);
        EXPECT_EQ(doc.PublishState().m_nCssUploadState, k.after);
    }
}

TEST(Generate, ChangedOutputResetsTheUploadState)
{
    QTemporaryDir tmp;
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPage* home = doc.m_pages.front().get();
    CPage* other = AddNamedPage(doc, "other", ".html", nullptr);
    // Each run gets a fresh context and returns how many files it listed, so 0 means the run found
    // nothing to send.
    auto run = [&](int mode) {
        CPublishContext context;
        context.m_strOutputFolder = CString::FromQString(tmp.path());
        context.m_nMode = mode;
        EXPECT_EQ(GenerateWebsite(doc, context), 1);
        return context.GetFileCount();
    };
    // Marks both pages and the stylesheet as uploaded, as a finished upload would.
    auto uploaded = [&] {
        home->m_nUploadState = other->m_nUploadState = doc.PublishState().m_nCssUploadState = kUploadDone;
    };
    run(kPublishUpload);
    uploaded();
    EXPECT_EQ(run(kPublishUpload), 0);        // nothing changed: nothing listed
    // A preview writes different text, such as ".html" links, into the same folder; the upload run
    // after it must still see the pages as unchanged.
    EXPECT_EQ(run(kPublishEditorPreview), 0); // a preview writes other text, which is no change
    EXPECT_EQ(run(kPublishUpload), 0);

    CPublishSettings publish = doc.Publishing();
    publish.m_globalTitle = CWString(u"New title"); // a site-wide setting changes every page
    doc.SetPublishing(publish);
    run(kPublishUpload);
    EXPECT_EQ(home->m_nUploadState, kUploadListed);
    EXPECT_EQ(other->m_nUploadState, kUploadListed);
    // A new site-wide title changes the HTML of every page but not the stylesheet, which stays
    // done.
    EXPECT_EQ(doc.PublishState().m_nCssUploadState, kUploadDone);

    uploaded();
    CSiteLook look = doc.SiteLook();
    look.m_nPageMargin = 30; // only the stylesheet changes
    doc.SetSiteLook(look);
    run(kPublishUpload);
    // The page margin appears only in the stylesheet, so only the stylesheet is listed again.
    EXPECT_EQ(doc.PublishState().m_nCssUploadState, kUploadListed);
    EXPECT_EQ(home->m_nUploadState, kUploadDone);

    auto record = std::make_unique<CFileRecord>();
    record->m_strBaseName = "terms";
    record->m_strExtension = ".txt";
    record->m_blob.Assign("v1", 2);
    CFileRecord* terms = record.get();
    doc.m_fileRecords.push_back(std::move(record));
    run(kPublishUpload);
    // The first run after adding the record lists it. Marking it done afterwards sets up the check
    // that unchanged stored bytes list nothing.
    uploaded();
    terms->m_nUploadState = kUploadDone;
    EXPECT_EQ(run(kPublishUpload), 0);
    // Same name and size, new content. The record is listed again, so the change is found by its
    // content, not only by its size.
    terms->m_blob.Assign("v2", 2); // the stored file was replaced
    run(kPublishUpload);
    EXPECT_EQ(terms->m_nUploadState, kUploadListed);
    terms->m_nUploadState = kUploadDone;

    uploaded();
    // The page text does not change, but its remote name does, so the renamed page must be sent
    // again while the others stay done.
    other->m_strBaseName = "renamed"; // same text under a new name: a new file to send
    run(kPublishUpload);
    EXPECT_EQ(other->m_nUploadState, kUploadListed);
    EXPECT_EQ(home->m_nUploadState, kUploadDone);
    EXPECT_EQ(doc.PublishState().m_nCssUploadState, kUploadDone);

    uploaded();
    // Once the home page links to "other", renaming "other" changes the href on the home page, so
    // both pages are listed.
    auto* link = new CGroupItem(); // a link to the renamed page changes the linking page
    link->m_link.SetPageLink(other->m_nSerial);
    home->AddChild(link);
    run(kPublishUpload);
    uploaded();
    other->m_strBaseName = "again";
    run(kPublishUpload);
    EXPECT_EQ(other->m_nUploadState, kUploadListed);
    EXPECT_TRUE(Read(home->m_strLocalPath.ToQString()).contains("href=\"again.html\""));
    EXPECT_EQ(home->m_nUploadState, kUploadListed);
}

// ---------------------------------------------------------------- failures

TEST(Generate, UnwritableFileStopsTheRunAndNamesIt)
{
    // A folder is created where one file should go, so that the write fails. The listed flags show
    // the order of writing: the stylesheet first, then the pages, then stored files. Nothing after
    // a failure is listed.
    const struct {
        const char* blocker;
        bool cssListed;
        bool pageListed;
    } cases[] = {
        {"styles.css", false, false},
        {"index.php", true, false},
        {"price.pdf", true, true},
    };
    for (const auto& k : cases) {
        QTemporaryDir tmp;
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        auto file = std::make_unique<CFileRecord>();
        file->m_strBaseName = "price";
        file->m_strExtension = ".pdf";
        file->m_blob.Assign("%PDF", 4);
        doc.m_fileRecords.push_back(std::move(file));
        // a directory where the file should go
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QString("site/") + k.blocker));
        CPublishContext context;
        context.m_strOutputFolder = CString::FromQString(tmp.filePath("site"));
        context.m_nMode = kPublishExport;
        CString error;
        EXPECT_EQ(GenerateWebsite(doc, context, &error), 0) << k.blocker;
        // The error names the full local path of the file that could not be written.
        EXPECT_GE(error.Find(CString::FromQString(tmp.filePath("site/")) + k.blocker), 0) << error.GetString();
        // A file that could not be written is never listed.
        EXPECT_EQ(FindListed(context, k.blocker), nullptr);
        EXPECT_EQ(FindListed(context, "styles.css") != nullptr, k.cssListed) << k.blocker;
        EXPECT_EQ(FindListed(context, "index.php") != nullptr, k.pageListed) << k.blocker;
    }
}

TEST(Generate, ExportToFolderUsesTheProjectNameAndReportsFailure)
{
    QTemporaryDir tmp;
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // A title holding "../" loses its slash in the folder name, so the export cannot climb out of
    // the chosen folder.
    doc.SetTitle("Untitled ../site");
    EXPECT_EQ(GetExportProjectName(doc), "Untitled ..site");
    CString where;
    ASSERT_EQ(ExportWebsiteToFolder(doc, CString::FromQString(tmp.path()) + "/", &where), 1);
    EXPECT_EQ(where, CString::FromQString(tmp.path()) + "/Untitled ..site");
    // The export remembers the chosen parent folder, not the project's subfolder.
    EXPECT_EQ(doc.Export().m_strExportFolder, CString::FromQString(tmp.path()) + "/");
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("Untitled ..site/index.php")));
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("Untitled ..site/styles.css")));

    doc.SetPathName(CString::FromQString(tmp.filePath("Shop.kjproj")));
    EXPECT_EQ(GetExportProjectName(doc), "Shop");
    // A folder named "index.php" inside "Shop" blocks the page, and the user is shown one message
    // that names the blocked file.
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Shop/index.php"));
    doctest::MessageRecorder messages;
    EXPECT_EQ(ExportWebsiteToFolder(doc, CString::FromQString(tmp.path())), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_GE(messages.texts[0].Find("Shop/index.php"), 0) << messages.texts[0].GetString();
}

// Two projects without a file share their title ("Untitled Template"): exported into one
// folder, each site gets a folder of its own, and a second export of either goes where its
// first went. A saved project's site still takes the file's name.
TEST(Generate, UntitledExportsIntoOneFolderDoNotMix)
{
    QTemporaryDir tmp;
    const CString chosen = CString::FromQString(tmp.path());
    // Both projects share the same title and have no file; only their first pages are named
    // differently, so each folder can be told apart by the one page it holds.
    CKJDoc first, second;
    for (CKJDoc* doc : {&first, &second}) {
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetTitle("Untitled Template");
    }
    first.m_pages.front()->m_strBaseName = "first";
    second.m_pages.front()->m_strBaseName = "second";
    auto pagesIn = [](const CString& folder) {
        return QDir(folder.ToQString()).entryList({QStringLiteral("*.html"), QStringLiteral("*.php")}, QDir::Files);
    };
    doctest::MessageRecorder messages;
    CString a, b, again;
    ASSERT_EQ(ExportWebsiteToFolder(first, chosen, &a), 1);
    ASSERT_EQ(ExportWebsiteToFolder(second, chosen, &b), 1);
    EXPECT_EQ(a, chosen + "/Untitled Template");
    EXPECT_NE(a, b);
    // The second site still goes inside the chosen folder, under a name other than the first's.
    EXPECT_EQ(tessel::FolderOf(b), chosen + "/");
    EXPECT_EQ(pagesIn(a), QStringList{first.m_pages.front()->GetFileName().ToQString()});
    EXPECT_EQ(pagesIn(b), QStringList{second.m_pages.front()->GetFileName().ToQString()});
    ASSERT_EQ(ExportWebsiteToFolder(first, chosen, &again), 1);
    EXPECT_EQ(again, a) << "the first project's later export";
    // The repeated export of the first project still leaves one page in its folder, so it did not
    // mix with the second site.
    EXPECT_EQ(pagesIn(a).size(), 1);
    // an empty folder of that name is free to take; a copy of an installed project is
    // titled by its file's name, which the folder takes without the extension
    CKJDoc third;
    ASSERT_TRUE(third.OnNewDocument());
    third.SetTitle("Empty.kjproj");
    // The empty folder "Empty" already exists, yet the export takes it rather than picking another
    // name.
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Empty"));
    CString c;
    ASSERT_EQ(ExportWebsiteToFolder(third, chosen, &c), 1);
    EXPECT_EQ(c, chosen + "/Empty");
    // saved, a project's export takes its file's name
    first.SetPathName(CString::FromQString(tmp.filePath("Shop.kjproj")));
    ASSERT_EQ(ExportWebsiteToFolder(first, chosen, &again), 1);
    EXPECT_EQ(again, chosen + "/Shop");
    // None of these exports showed the user a message.
    EXPECT_TRUE(messages.texts.empty());
}

TEST(Generate, ExportToAFolderThatDoesNotExistYetCreatesIt)
{
    QTemporaryDir tmp;
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetPathName(CString::FromQString(tmp.filePath("Shop.kjproj")));
    // Neither "new" nor "deeper" exists yet; the export must create the whole chain before writing
    // the site.
    const CString chosen = CString::FromQString(tmp.filePath("new/deeper"));
    CString where;
    doctest::MessageRecorder messages;
    ASSERT_EQ(ExportWebsiteToFolder(doc, chosen, &where), 1);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(where, chosen + "/Shop");
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("new/deeper/Shop/index.php")));
    EXPECT_EQ(doc.Export().m_strExportFolder, chosen + "/");
}

TEST(Generate, TemporaryOutputThatIsALinkIsNotUsed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("elsewhere"));
    // "Title" is a symbolic link to another folder. A preview or an upload run must refuse it and
    // write nothing through it.
    ASSERT_TRUE(QFile::link(tmp.filePath("elsewhere"), tmp.filePath("Title")));
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    for (int mode : {kPublishEditorPreview, kPublishBrowserPreview, kPublishUpload}) {
        CPublishContext context;
        context.m_strOutputFolder = CString::FromQString(tmp.filePath("Title"));
        context.m_nMode = mode;
        CString error;
        EXPECT_EQ(GenerateWebsite(doc, context, &error), 0) << mode;
        // The refusal names the folder that was refused.
        EXPECT_GE(error.Find("Title"), 0);
        EXPECT_EQ(FilesUnder(tmp.filePath("elsewhere")), QStringList()) << mode;
    }
    // a folder the user chose for an export is the user's business
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(tmp.filePath("Title"));
    // An export goes to a folder the user chose, so it follows the link and writes into its
    // target.
    context.m_nMode = kPublishExport;
    EXPECT_EQ(GenerateWebsite(doc, context), 1);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("elsewhere/styles.css")));
}

// ---------------------------------------------------------------- hostile names

TEST(Generate, HostileNamesStayInsideTheFolder)
{
    // Each name is used for a folder, a page, a page extension, a stored file and a texture. Each
    // folder nests inside the previous one, so the hostile names also pile up into one deep path.
    const char* const names[] = {"../x",        "a/b",        "C:\\x",       "..",      ".",
                                 "ctl\x01\x1f", "q\"uo'te<>", "/etc/passwd", "../../.."};
    QTemporaryDir tmp;
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPublishSettings publish = doc.Publishing();
    publish.m_strCssFile = "../evil.css";
    doc.SetPublishing(publish);
    CPage* home = doc.m_pages.front().get();
    CFolder* parent = nullptr;
    for (const char* name : names) {
        CFolder* folder = AddFolder(doc, name, parent);
        CPage* page = AddNamedPage(doc, name, "", folder);
        page->m_strExtension = name;   // extensions come from the project too
        auto* link = new CGroupItem(); // a block linking each page
        link->m_link.SetPageLink(page->m_nSerial);
        home->AddChild(link);
        auto record = std::make_unique<CFileRecord>();
        record->m_strBaseName = name;
        // The "r" appended to the record's extension keeps a stored file from taking the same name
        // as a folder made from the same text.
        record->m_strExtension = CString(name) + "r"; // no file may meet a folder's name
        record->m_blob.Assign("x", 1);
        doc.m_fileRecords.push_back(std::move(record));
        auto texture = std::make_unique<CPicture>();
        texture->m_strName = CString(name) + "t";
        texture->m_blob.Assign("y", 1);
        doc.m_textures.push_back(std::move(texture));
        parent = folder;
    }
    // The fix-up that runs after a project is loaded is applied as if the names had come from a
    // saved file.
    for (auto& page : doc.m_pages)
        doc.FixupPageAfterLoad(page.get());
    // The output lies two folders deep, so an escape by "../" would land in "deep" or "deep/er",
    // which the check below would notice.
    const QString out = tmp.filePath("deep/er/site");
    for (int mode = 0; mode <= 3; ++mode) {
        CPublishContext context;
        context.m_strOutputFolder = CString::FromQString(out);
        context.m_nMode = mode;
        context.m_bUploadAll = 1;
        CString error;
        ASSERT_EQ(GenerateWebsite(doc, context, &error), 1) << error.GetString();
        // Only the output folder and the two folders above it may appear under the temporary
        // folder.
        for (const QString& f : FilesUnder(tmp.path()))
            EXPECT_TRUE(f.startsWith("deep/er/site/") || f == "deep" || f == "deep/er" || f == "deep/er/site")
                << f.toStdString();
        for (const auto& f : context.GetFiles()) {
            EXPECT_TRUE(QFileInfo(f->m_strLocalPath.ToQString()).absoluteFilePath().startsWith(out + "/"))
                << f->m_strLocalPath.GetString();
            // Each part of a remote name must be a real name: no "..", no "." and no empty part
            // from a doubled or leading '/'.
            for (const QString& part : f->m_strRemoteName.ToQString().split('/'))
                EXPECT_TRUE(part != ".." && part != "." && !part.isEmpty()) << f->m_strRemoteName.GetString();
            // Remote names must hold no control characters, no DEL and no backslash, byte by byte.
            for (unsigned char c : f->m_strRemoteName.str())
                EXPECT_TRUE(c >= 0x20 && c != 0x7F && c != '\\') << f->m_strRemoteName.GetString();
        }
        // the links name the files that were written
        for (auto& page : doc.m_pages) {
            const QString local = page->m_strLocalPath.ToQString();
            ASSERT_TRUE(QFileInfo::exists(local)) << local.toStdString();
            EXPECT_EQ(testsupport::TidyErrors(Read(local)), QByteArray()) << local.toStdString();
        }
        const QByteArray homeText = Read(home->m_strLocalPath.ToQString());
        for (const QString& ref : LocalReferences(homeText, false))
            EXPECT_TRUE(QFileInfo::exists(QDir::cleanPath(out + "/" + ref))) << ref.toStdString();
        // The configured "../evil.css" is written as "..evil.css" at the site root; its contents
        // must still be valid CSS.
        EXPECT_EQ(CssSyntaxErrors(Read(out + "/..evil.css")), QStringList());
    }
}

// ---------------------------------------------------------------- the checkers themselves

TEST(GenerateSupport, CssCheckerFindsBrokenStylesheets)
{
    // Known good and known broken stylesheets check that the CSS checker used above reports errors
    // exactly when it should, such as a doubled percent sign, a five-digit colour, a missing
    // value, colon or brace, an open string or comment, or an empty selector.
    const struct {
        const char* css;
        bool ok;
    } cases[] = {
        {"@import url(https://x/css?family=A+B);\r\nbody { margin:0px; }\r\na:hover { color:#FF0000; }", true},
        {"@media screen { p { color:red; } }", true},
        {"p { background:url('a b.png') no-repeat; }", true},
        {"body { width:100%%; }", false},
        {"p { color:#12345; }", false},
        {"p { color: ; }", false},
        {"p { color red; }", false},
        {"p { color:red; ", false},
        {"p color:red; }", false},
        {"} p { }", false},
        {"p { content:\"open; }", false},
        {"p { background:url(a.png; }", false},
        {"p,,q { color:red; }", false},
        {"/* open", false},
    };
    // On an unexpected result, the stylesheet and the checker's full error list are printed
    // together.
    for (const auto& k : cases)
        EXPECT_EQ(CssSyntaxErrors(k.css).isEmpty(), k.ok) << k.css << "\n"
                                                          << CssSyntaxErrors(k.css).join("\n").toStdString();
}

TEST(GenerateSupport, LocalReferencesSkipOutsideAddresses)
{
    // Besides the pages' own references, the sample holds an outside address, a fragment, the root
    // "/" and a mailto link, none of which may be reported as local files.
    const QByteArray html =
        "<a href=\"shop/a%20b.html?x=1\">x</a><img src='p.png'><a href=\"https://e.com/\">"
        "<a href=\"#top\"><a href=\"/\"><a href=\"mailto:a@b\"><div style=\"background:url(&quot;t.png&quot;)\">"
        "<form action=\"send.php\">";
    // The expected list shows that references are percent-decoded and lose their query, as in
    // "shop/a b.html". The URL inside the style attribute, with its "&quot;" quotes, comes first
    // in the list.
    EXPECT_EQ(LocalReferences(html, false), (QStringList{"t.png", "shop/a b.html", "p.png", "send.php"}));
    // With the CSS flag set, a relative url() is kept as written, while a protocol-relative
    // "//cdn/..." address is skipped as outside the site.
    EXPECT_EQ(LocalReferences("p { background:url(\"../t.png\"); } q { background:url(//cdn/x.png); }", true),
              QStringList{"../t.png"});
}

} // namespace

} // namespace generate_test
