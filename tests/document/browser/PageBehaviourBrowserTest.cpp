// Generated pages used without a mouse, in a shown browser control: the picture pop-up
// opens in sight of a scrolled page, from its link by Enter, Space and touch, holds the
// focus while open and gives it back on Escape; the Tab key walks through a drop-down
// menu's entries, and a touch opens a drop-down before it follows the link.
#include "../DocTestSupport.h"
#include "../GenerateTestSupport.h"
#include "support/Artifacts.h"
#include "support/BrowserHarness.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "model/ItemLink.h"
#include "model/Page.h"
#include "model/PublishContext.h"
#include "model/items/ImageItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "support/MenuEntries.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>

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
    QWidget* Target() { return view.focusProxy() ? view.focusProxy() : &view; }
    // A real key press and release, as the keyboard sends it.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        view.activateWindow();
        view.setFocus();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(Target(), &press);
        QApplication::sendEvent(Target(), &release);
        Wait(50);
    }
    // A finger put down on the page at point (in page pixels) and lifted, as a
    // touchscreen sends it: the browser sees touch, not a mouse.
    void Tap(const QPoint& point)
    {
        static QPointingDevice* screen = QTest::createTouchDevice();
        view.activateWindow();
        // The page counts the finger's events, so each step waits for the browser to see it.
        // The browser control hands a finger to a page reliably only when the page listens
        // for touches in a way that may keep them (a phone's browser always does); the
        // touchstart listener that says so does nothing, so the page behaves as it would.
        Run("if (!window.__fingers) { window.__fingers = {down: 0, up: 0, clicks: 0};"
            " addEventListener('touchstart', () => {}, {passive: false});"
            " addEventListener('pointerdown', e => { if (e.pointerType === 'touch') ++__fingers.down; }, true);"
            " addEventListener('pointerup', e => { if (e.pointerType === 'touch') ++__fingers.up; }, true);"
            " addEventListener('click', () => ++__fingers.clicks, true); } 0");
        // the browser sends a finger only where the page listens, as the last frame drawn
        // tells it: two frames after the listeners, the page's regions are known
        Run("window.__framed = false; requestAnimationFrame(() => requestAnimationFrame(() => { __framed = true; })); 0");
        EXPECT_TRUE(WaitFor([&] { return Run("__framed").toBool(); })) << "the page draws no frame";
        const int clicks = Run("__fingers.clicks").toInt();
        const int down = Run("__fingers.down").toInt();
        const int up = Run("__fingers.up").toInt();
        QWindow* window = view.window()->windowHandle();
        const QPoint at = view.mapTo(view.window(), point);
        static int finger = 0; // a new finger each time: no tap continues an earlier one
        // Under a loaded machine the browser control now and then drops a synthetic touch
        // before the page (it never reaches the page's listeners, which then wait in vain):
        // a finger not seen within five seconds is lifted and put down again, a new one.
        bool seen = false;
        for (int attempt = 0; attempt < 3 && !seen; ++attempt) {
            if (attempt > 0)
                QTest::touchEvent(window, screen).release(finger, at, window);
            ++finger;
            QTest::touchEvent(window, screen).press(finger, at, window);
            seen = WaitFor([&] { return Run("__fingers.down").toInt() > down; }, 5000);
        }
        EXPECT_TRUE(seen) << "the finger is not seen";
        QTest::touchEvent(window, screen).release(finger, at, window);
        EXPECT_TRUE(WaitFor([&] { return Run("__fingers.up").toInt() > up; })) << "the finger is not lifted";
        // a tap is a click too, once the browser has told it from a swipe
        WaitFor([&] { return Run("__fingers.clicks").toInt() > clicks; }, 2000);
        Wait(50);
    }
    // The centre of the element the selector finds, in page pixels.
    QPoint CentreOf(const QString& selector)
    {
        const QStringList xy =
            Run(QStringLiteral(
                    "(() => { const r = document.querySelector('%1').getBoundingClientRect();"
                    " return Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2); })()")
                    .arg(selector))
                .toString()
                .split(' ');
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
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
    b.Run("document.querySelector('#far a').click(); 0");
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
    b.Run("document.querySelector('#far a').click(); 0");
    EXPECT_EQ(b.Run("getComputedStyle(document.getElementById('dimout')).visibility").toString(), "visible");
    b.Run("document.getElementById('dimimg').click(); 0");
    EXPECT_EQ(b.Run("getComputedStyle(document.getElementById('dimout')).visibility").toString(), "hidden");
    EXPECT_TRUE(b.browser.page.errors.isEmpty()) << b.browser.page.errors.join('\n').toStdString();
}

TEST(PicturePopUp, OpensFromItsLinkByKeyboardAndTouchAndKeepsTheFocusUntilEscape)
{
    OnePageSite site;
    // a picture that opens a bigger one in the pop-up, the page's first Tab stop
    CImageItem* picture = gentest::NewSmallPicture("thumb", 0x3060C0);
    picture->m_strText = CWString(u"The harbour at dawn");
    picture->m_bPositioned = 1;
    picture->m_nX = 60;
    picture->m_nY = 80;
    picture->m_link.m_nKind = kLinkPicture;
    picture->m_link.m_strPicture = "big.png";
    site.page->AddChild(picture);
    const QString path = site.Generate();
    QImage big(700, 500, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    ASSERT_TRUE(big.save(site.tmp.filePath("site/big.png")));

    ShownBrowser b;
    ASSERT_TRUE(b.Load(path));
    const QString page = b.Run("location.href").toString();
    const char shown[] = "getComputedStyle(document.getElementById('dimout')).visibility";
    const char focused[] = "(() => { const e = document.activeElement; return e.tagName + ' ' + (e.id || '') + ' '"
                           " + (e.id === 'dimclose' ? e.querySelector('img').alt : e.getAttribute('href')); })()";
    b.Key(Qt::Key_Tab);
    ASSERT_EQ(b.Run(focused).toString().toStdString(), "A  big.png") << "the picture's link is the first Tab stop";
    // the link has the picture's box, so its focus ring is drawn round the picture
    const QString boxes = b.Run("(() => { const a = document.activeElement.getBoundingClientRect(),"
                                " i = document.getElementById('thumb').getBoundingClientRect();"
                                " return [a.left, a.top, a.width, a.height].join(' ') + ' / '"
                                " + [i.left, i.top, i.width, i.height].join(' '); })()")
                              .toString();
    const QStringList halves = boxes.split(QStringLiteral(" / "));
    ASSERT_EQ(halves.size(), 2);
    EXPECT_EQ(halves[0], halves[1]) << "link / picture: " << boxes.toStdString();
    EXPECT_TRUE(halves[0].endsWith(QStringLiteral(" 60 40"))) << boxes.toStdString();

    struct Opening {
        const char* how;
        std::function<void()> open;
    };
    const Opening openings[] = {
        {"Enter", [&] { b.Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }},
        {"Space", [&] { b.Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")); }},
        {"a touch", [&] { b.Tap(b.CentreOf(QStringLiteral("#thumb"))); }},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.how);
        o.open();
        ASSERT_TRUE(WaitFor([&] { return b.Run(shown).toString() == "visible"; })) << "the pop-up opens";
        EXPECT_EQ(b.Run("location.href").toString(), page) << "the link does not lead to the bare picture";
        // the focus is on the named close button, and the big picture says what it shows
        EXPECT_EQ(b.Run(focused).toString().toStdString(), "BUTTON dimclose Close");
        EXPECT_TRUE(WaitFor([&] {
            return b
                .Run(
                    "(() => { const i = document.getElementById('dimimg'); return i.complete && /big\\.png$/.test(i.src);"
                    " })()")
                .toBool();
        }));
        EXPECT_EQ(b.Run("document.getElementById('dimimg').alt").toString().toStdString(), "The harbour at dawn");
        // Tab and Shift+Tab stay inside the pop-up
        b.Key(Qt::Key_Tab);
        EXPECT_EQ(b.Run(focused).toString().toStdString(), "BUTTON dimclose Close");
        b.Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(b.Run(focused).toString().toStdString(), "BUTTON dimclose Close");
        if (QByteArray(o.how) == "Enter") {
            const QImage shot = b.view.grab().toImage();
            EXPECT_TRUE(shot.save(testsupport::ArtifactPath(QStringLiteral("screenshots/picture-pop-up-open.png"))));
        }
        // Escape closes it and the focus is back on the link
        b.Key(Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return b.Run(shown).toString() == "hidden"; })) << "Escape closes the pop-up";
        EXPECT_EQ(b.Run(focused).toString().toStdString(), "A  big.png");
    }
    // the close button does so as well
    b.Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_TRUE(WaitFor([&] { return b.Run(shown).toString() == "visible"; }));
    b.Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(WaitFor([&] { return b.Run(shown).toString() == "hidden"; })) << "Enter on the close button";
    EXPECT_EQ(b.Run(focused).toString().toStdString(), "A  big.png");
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

TEST(DropDownMenu, OnATouchscreenTheFirstTapOpensTheDropDownTheSecondFollowsTheLink)
{
    OnePageSite site;
    const QString path = MenuPage(site);
    ShownBrowser b;
    ASSERT_TRUE(b.Load(path));
    // each click's outcome, seen after the entry's own handlers; the link is not left
    b.Run("window.followed = []; window.kinds = []; document.addEventListener('pointerdown', e => "
          "window.kinds.push(e.pointerType)); document.addEventListener('click', e => {"
          " window.followed.push(!e.defaultPrevented); e.preventDefault(); }); 0");
    const QPoint shop = b.CentreOf(QStringLiteral("#navTI1 a"));
    b.Tap(shop);
    EXPECT_EQ(b.Run("window.kinds.join(' ')").toString().toStdString(), "touch") << "a finger, not a mouse";
    EXPECT_TRUE(b.Run(kShopMenuShown).toBool()) << "the first tap opens the drop-down";
    EXPECT_EQ(b.Run("window.followed.join(' ')").toString().toStdString(), "false");
    b.Tap(shop);
    EXPECT_EQ(b.Run("window.followed.join(' ')").toString().toStdString(), "false true")
        << "the second tap follows the link";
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
