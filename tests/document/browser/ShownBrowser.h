// A browser page in a shown view of a window's size: the page is laid out as a visitor
// sees it at that width (bands as wide as the window), keys reach it and the focus ring
// is drawn.
#pragma once
#include "support/BrowserHarness.h"

#include <QtGui/QKeyEvent>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QApplication>

namespace browsertest {

struct ShownBrowser {
    Browser browser;
    QWebEngineView view;
    explicit ShownBrowser(int width = 1100, int height = 800)
    {
        view.setPage(&browser.page);
        view.resize(width, height);
        view.show();
    }
    ~ShownBrowser() { view.setPage(nullptr); }
    ShownBrowser(const ShownBrowser&) = delete;
    ShownBrowser& operator=(const ShownBrowser&) = delete;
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

} // namespace browsertest
