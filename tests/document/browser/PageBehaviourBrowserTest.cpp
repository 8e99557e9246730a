// Generated pages used without a mouse, in a shown browser control: the picture pop-up
// opens in sight of a scrolled page and closes on Escape, the Tab key walks through a
// drop-down menu's entries, and a touch opens a drop-down before it follows the link.
#include "../DocTestSupport.h"
#include "support/BrowserHarness.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "model/ItemLink.h"
#include "model/Page.h"
#include "model/PublishContext.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "support/MenuEntries.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using namespace browsertest;

// One page, 2400 pixels tall, written as an .html page into folder.
struct OnePageSite {
    QTemporaryDir tmp;
    CKJDoc doc;
    CPage* page = nullptr;

    OnePageSite()
    {
        EXPECT_TRUE(doc.OnNewDocument());
        page = doc.m_pages.front().get();
        page->m_strExtension = ".html";
        page->m_nHeight = 2400;
    }
    QString Generate()
    {
        CPublishContext context;
        context.m_strOutputFolder = CString::FromQString(tmp.filePath("site"));
        context.m_nMode = kPublishBrowserPreview;
        CString error;
        EXPECT_EQ(GenerateWebsite(doc, context, &error), 1) << error.GetString();
        return page->m_strLocalPath.ToQString();
    }
};

// A browser page in a shown view of a fixed size, so keys reach it and the window has a
// size to be in.
struct ShownBrowser {
    Browser browser;
    QWebEngineView view;
    ShownBrowser()
    {
        view.setPage(&browser.page);
        view.resize(900, 600);
        view.show();
    }
    ~ShownBrowser() { view.setPage(nullptr); }
    bool Load(const QString& path) { return LoadFile(browser.page, path) && Settle(browser.page); }
    QVariant Run(const QString& script) { return RunScript(browser.page, script); }
    // A real key press and release, as the keyboard sends it.
    void Key(int key)
    {
        view.activateWindow();
        view.setFocus();
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        Wait(50);
    }
};

TEST(PicturePopUp, OpensInsideTheWindowOfAScrolledPageAndClosesOnEscapeAndClick)
{
    OnePageSite site;
    CParagraphItem* link = site.doc.NewParagraph();
    link->m_strText = CWString(u"Show the big picture");
    link->m_strName = "far";
    link->m_bPositioned = 1;
    link->m_nX = 40;
    link->m_nY = 1700;
    link->m_link.m_nKind = kLinkPicture;
    link->m_link.m_strPicture = "big.png";
    site.page->AddChild(link);
    const QString path = site.Generate();
    // a picture larger than the window, beside the page
    QImage big(1400, 1000, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    ASSERT_TRUE(big.save(site.tmp.filePath("site/big.png")));

    ShownBrowser b;
    ASSERT_TRUE(b.Load(path));
    b.Run("window.scrollTo(0, 1500); 0");
    ASSERT_GE(b.Run("window.scrollY").toInt(), 1000);
    b.Run("document.getElementById('far').click(); 0");
    ASSERT_TRUE(WaitFor([&] {
        return b
            .Run("(() => { const i = document.getElementById('dimimg'); return i.complete && /big\\.png$/.test(i.src)"
                 " && i.naturalWidth > 0; })()")
            .toBool();
    }));
    EXPECT_EQ(b.Run("getComputedStyle(document.getElementById('dimout')).visibility").toString(), "visible");
    // the enlarged picture lies wholly inside the window, and nothing covers it
    const QString inside = b.Run("(() => { const r = document.getElementById('dimimg').getBoundingClientRect();"
                                 " return [r.left, r.top, r.right, r.bottom, innerWidth, innerHeight].map(Math.round)"
                                 ".join(' '); })()")
                               .toString();
    const QStringList n = inside.split(' ');
    ASSERT_EQ(n.size(), 6) << inside.toStdString();
    EXPECT_GE(n[0].toInt(), 0) << inside.toStdString();
    EXPECT_GE(n[1].toInt(), 0) << inside.toStdString();
    EXPECT_LE(n[2].toInt(), n[4].toInt()) << inside.toStdString();
    EXPECT_LE(n[3].toInt(), n[5].toInt()) << inside.toStdString();
    EXPECT_GT(n[2].toInt() - n[0].toInt(), 100) << inside.toStdString();
    EXPECT_TRUE(b.Run("(() => { const r = document.getElementById('dimimg').getBoundingClientRect();"
                      " return document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)"
                      " === document.getElementById('dimimg'); })()")
                    .toBool());

    b.Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] {
        return b.Run("getComputedStyle(document.getElementById('dimout')).visibility").toString() == "hidden";
    })) << "Escape closes the pop-up";
    // opened again, a click on it closes it too
    b.Run("document.getElementById('far').click(); 0");
    EXPECT_EQ(b.Run("getComputedStyle(document.getElementById('dimout')).visibility").toString(), "visible");
    b.Run("document.getElementById('dimimg').click(); 0");
    EXPECT_EQ(b.Run("getComputedStyle(document.getElementById('dimout')).visibility").toString(), "hidden");
    EXPECT_TRUE(b.browser.page.errors.isEmpty()) << b.browser.page.errors.join('\n').toStdString();
}

using testsupport::NewMenuEntry;

// Home, Shop with Books and Music below it, Contact.
QString MenuPage(OnePageSite& site)
{
    auto* menu = new CMenuItem;
    menu->m_strName = "nav";
    menu->m_bPositioned = 1;
    menu->m_nX = 20;
    menu->m_nY = 20;
    menu->m_topEntries.emplace_back(NewMenuEntry(u"Home", 0, "index.html"));
    menu->m_topEntries.emplace_back(NewMenuEntry(u"Shop", 0, "shop.html"));
    menu->m_topEntries.emplace_back(NewMenuEntry(u"Contact", 0, "contact.html"));
    menu->m_dropEntries.emplace_back(NewMenuEntry(u"Books", 1, "books.html"));
    menu->m_dropEntries.emplace_back(NewMenuEntry(u"Music", 1, "music.html"));
    menu->RecalcLayout();
    site.page->AddChild(menu);
    return site.Generate();
}

const char kShopMenuShown[] = "getComputedStyle(document.getElementById('navSM1')).visibility === 'visible'";

TEST(DropDownMenu, TabWalksFromAnEntryThroughItsDropDown)
{
    OnePageSite site;
    const QString path = MenuPage(site);
    ShownBrowser b;
    ASSERT_TRUE(b.Load(path));
    ASSERT_FALSE(b.Run(kShopMenuShown).toBool());
    QStringList walked;
    QStringList shownAt;
    for (int i = 0; i < 6; ++i) {
        b.Key(Qt::Key_Tab);
        const QString text = b.Run("document.activeElement ? document.activeElement.textContent : ''").toString();
        walked << text;
        if (b.Run(kShopMenuShown).toBool())
            shownAt << text;
        if (text == "Contact")
            break;
    }
    EXPECT_EQ(walked.join(", ").toStdString(), "Home, Shop, Books, Music, Contact");
    // open while the focus is on Shop or inside its drop-down, and only then
    EXPECT_EQ(shownAt.join(", ").toStdString(), "Shop, Books, Music");
}

TEST(DropDownMenu, AFirstTouchOpensTheDropDownTheSecondFollowsTheLink)
{
    OnePageSite site;
    const QString path = MenuPage(site);
    ShownBrowser b;
    ASSERT_TRUE(b.Load(path));
    // each click's outcome, seen after the entry's own handlers
    b.Run("window.followed = []; document.addEventListener('click', e => { window.followed.push(!e.defaultPrevented);"
          " e.preventDefault(); }); 0");
    const QString tap = "(() => { const a = document.querySelector('#navTI1 a');"
                        " a.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, pointerType: '%1'}));"
                        " a.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));"
                        " a.click(); return 0; })()";
    b.Run(tap.arg("touch"));
    EXPECT_TRUE(b.Run(kShopMenuShown).toBool()) << "the first touch opens the drop-down";
    b.Run(tap.arg("touch"));
    EXPECT_EQ(b.Run("window.followed.join(' ')").toString().toStdString(), "false true")
        << "the first touch stays, the second follows the link";
    // a mouse click follows the link at once, the drop-down shown or not
    b.Run("navHideAll(); 0");
    b.Run(tap.arg("mouse"));
    EXPECT_EQ(b.Run("window.followed.join(' ')").toString().toStdString(), "false true true");
    // the keyboard's Enter (a click without a pointer) follows it as well
    b.Run("navHideAll(); document.querySelector('#navTI1 a').click(); 0");
    EXPECT_EQ(b.Run("window.followed.join(' ')").toString().toStdString(), "false true true true");
    EXPECT_TRUE(b.browser.page.errors.isEmpty()) << b.browser.page.errors.join('\n').toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    PrepareEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
