// Event actions given through the Action commands run in the browser control: the page
// the designer writes fires them on the user's events, with no console error.
#include "AppTestSupport.h"

#include "controls/HtmlView.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "editor/ViewFrame.h"
#include "editor/commands/FormatCommands.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "support/ProjectWindowDocument.h"
#include "tests/model/browser/BrowserHarness.h"

#include <gtest/gtest.h>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>
#include <cstdlib>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace action_browser_test {

namespace {

// Calls setenv during static initialization, before any browser starts. The last argument 0 keeps
// a value already in the environment, and the comma expression leaves g_flags at 0.
const int g_flags = (setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0), 0);

using Frame = SilentFrame;

// Places a positioned 200 by 30 item at x 20 and the given y. The script below looks each item up
// by this name as its element id. The text holds a quote, an ampersand and angle brackets, which
// the page must escape.
CItem* AddItem(CPage& page, int type, int y, const char* name)
{
    CItem* item = CreateItem(type);
    item->m_bPositioned = 1;
    item->m_nX = 20;
    item->m_nY = y;
    item->m_nWidth = 200;
    item->m_nHeight = 30;
    item->m_strName = name;
    item->m_strText.FromUtf8("Item \"text\" & <more>");
    page.AddChild(item);
    return item;
}

TEST(ActionsInTheBrowser, EventAttributesRunWithoutConsoleErrors)
{
    (void)g_flags;
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPage* page = doc.m_pages.front().get();
    CItem* text = AddItem(*page, ITEM_TEXT, 20, "t1");
    CItem* input = AddItem(*page, ITEM_INPUT_FIELD, 80, "i1");
    CItem* button = AddItem(*page, ITEM_SUBMIT_BUTTON, 140, "b1");
    testsupport::ProjectWindowDocument document(doc);
    Frame frame;
    CKJView view;
    view.SetDocument(&document);
    view.SetFrame(&frame);
    view.resize(1000, 800);
    view.OnInitialUpdate();
    view.SetCurrentPage(page);
    page->SetSiteStyles(&doc.m_styles);
    page->LayoutChildren();

    // the action dialog as the user fills it: each event counts itself under a name
    const CommandDialogs saved = GetCommandDialogs();
    // Points at the script of the current give call. The replaced action dialog copies it into the
    // action and answers IDOK.
    const char16_t* script = nullptr;
    GetCommandDialogs().action = [&script](CItemAction& action, CPage*, const CString&, QWidget*) {
        action.m_wstrScript = CWString(script);
        return IDOK;
    };
    // Clears the selection and selects only the listed items, so the command acts on exactly
    // those.
    auto give = [&](std::initializer_list<CItem*> items, UINT id, const char16_t* text) {
        view.DeselectAll();
        for (CItem* item : items)
            item->m_bSelected = 1;
        script = text;
        ASSERT_TRUE(ExecuteCommand(&view, id));
    };
    // The quote, ampersand and angle bracket in this script must survive attribute escaping to
    // reach the hit string unchanged.
    give({text, input, button}, ID_ACTION_ONCLICK, u"window.hits = (window.hits || '') + 'c\"&<';");
    give({text}, ID_ACTION_ON_OVER, u"window.hits = (window.hits || '') + 'o';");
    give({input}, ID_ACTION_ON_FOCUS, u"window.hits = (window.hits || '') + 'f';");
    give({input}, ID_ACTION_ON_CHANGE, u"window.hits = (window.hits || '') + 'h';");
    GetCommandDialogs() = saved;
    // One undo record per command: the first command changes three items yet adds one record, so
    // four commands give 4.
    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), 4u);

    QTemporaryDir out;
    CString error;
    const CString file = GeneratePagePreview(doc, page, 1, CString::FromQString(out.path()), &error);
    ASSERT_FALSE(file.IsEmpty()) << error.GetString();
    browsertest::Browser browser;
    ASSERT_TRUE(browsertest::LoadFile(browser.page, file.ToQString()));
    ASSERT_TRUE(browsertest::Settle(browser.page));
    // Fires click and mouseover on t1, then click, focus and change on i1, then a non-bubbling
    // click on b1. It returns the collected hits. A missing element throws, so a missing id fails
    // the script.
    const QString fire =
        QStringLiteral("(function(){"
                       "function at(id){var e=document.getElementById(id);if(!e)throw new Error('no '+id);return e;}"
                       "at('t1').dispatchEvent(new MouseEvent('click',{bubbles:true}));"
                       "at('t1').dispatchEvent(new MouseEvent('mouseover',{bubbles:true}));"
                       "at('i1').dispatchEvent(new MouseEvent('click',{bubbles:true}));"
                       "at('i1').dispatchEvent(new FocusEvent('focus'));"
                       "at('i1').dispatchEvent(new Event('change',{bubbles:true}));"
                       "at('b1').dispatchEvent(new MouseEvent('click',{bubbles:false,cancelable:true}));"
                       "return window.hits || '';})()");
    // Traced: t1 click adds c"&<, mouseover adds o, i1 click adds c"&< again, focus adds f, change
    // adds h, and the b1 click adds c"&< a third time.
    EXPECT_EQ(browsertest::RunScript(browser.page, fire).toString(), QStringLiteral("c\"&<oc\"&<fhc\"&<"));
    // Any console error fails the test and prints every message, one per line.
    EXPECT_TRUE(browser.page.errors.isEmpty()) << browser.page.errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace

} // namespace action_browser_test
