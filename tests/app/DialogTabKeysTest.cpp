// In the running designer the keyboard leaves a multi-line text of a property dialog as it
// does in the dialog alone: from prose (a paragraph, a text area's text) Tab moves on; into
// code (preformatted text) Tab is typed, the field says so, and Ctrl+Tab moves on.
#include "DesignerFixture.h"

#include "dialogs/EditText.h"
#include "dialogs/FieldDialogs.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"

#include <gtest/gtest.h>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace dialog_tab_keys_test {

namespace {

// The dialog's multi-line text: the first shown plain or rich text box.
QWidget* MultiLineText(CDialog& d)
{
    for (QWidget* w : d.findChildren<QWidget*>())
        if ((qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) && w->isVisibleTo(&d) && w->isEnabled())
            return w;
    return nullptr;
}

QString TextOf(QWidget* w)
{
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    return QString();
}

struct KeysCase {
    int type;
    const char* dialog; // part of the class name of the dialog Item/Properties opens
    bool tabTyped;      // code keeps Tab; prose moves on with it
};

TEST(DialogTabKeys, CtrlTabLeavesTheTextOfTheDialogsTheDesignerOpens)
{
    const KeysCase cases[] = {{ITEM_PARAGRAPH, "DEditText", false},
                              {ITEM_TEXT_AREA, "DTextAreaField", false},
                              {ITEM_PREFORMATTED_TEXT, "DPreformattedText", true}};
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        apptest::RunningDesigner d;
        ASSERT_NE(d.view, nullptr);
        d.app.MainFrame()->show();
        CItem* item = CreateItem(c.type);
        item->m_bPositioned = 1;
        item->m_nX = item->m_nY = 20;
        item->m_nWidth = 200;
        item->m_nHeight = 60;
        item->m_strText.FromUtf8("ab");
        d.view->CurrentPage()->AddChild(item);
        item->SetSiteStyles(&d.view->GetProject()->m_styles);
        item->RecalcLayout();
        item->m_bSelected = 1;

        bool ran = false;
        const CDialog::ModalHook designers = CDialog::SetModalHook([&](CDialog& dlg) {
            ran = true;
            EXPECT_NE(std::string(typeid(dlg).name()).find(c.dialog), std::string::npos) << typeid(dlg).name();
            dlg.show();
            QApplication::setActiveWindow(&dlg);
            QApplication::processEvents();
            QWidget* text = MultiLineText(dlg);
            EXPECT_NE(text, nullptr);
            if (!text)
                return int(IDCANCEL);
            text->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), text);
            const QString before = TextOf(text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (!c.tabTyped) {
                EXPECT_NE(QApplication::focusWidget(), text) << "Tab moves on from prose";
                EXPECT_EQ(TextOf(text), before) << "and types nothing";
                EXPECT_TRUE(QApplication::focusWidget() && dlg.isAncestorOf(QApplication::focusWidget()));
                text->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
            } else {
                EXPECT_EQ(QApplication::focusWidget(), text) << "Tab stays in the code";
                EXPECT_EQ(TextOf(text).count(QLatin1Char('\t')), before.count(QLatin1Char('\t')) + 1) << "and is typed";
                // and the field says how to leave it, to a screen reader and in its tooltip
                EXPECT_NE(text->accessibleDescription().indexOf(QStringLiteral("Ctrl+Tab")), -1);
                EXPECT_NE(text->toolTip().indexOf(QStringLiteral("Ctrl+Tab")), -1);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QWidget* next = QApplication::focusWidget();
            EXPECT_NE(next, text) << "Ctrl+Tab moves on";
            EXPECT_TRUE(next && dlg.isAncestorOf(next)) << "to a control of the dialog";
            // and on from there with Tab, among the dialog's controls
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), next);
            EXPECT_TRUE(QApplication::focusWidget() && dlg.isAncestorOf(QApplication::focusWidget()));
            dlg.hide();
            return int(IDCANCEL);
        });
        d.app.MainFrame()->UpdateCmdUI();
        QAction* properties = d.MainMenuEntry(ID_ITEM_PROPERTIES);
        ASSERT_TRUE(properties && properties->isEnabled());
        properties->trigger();
        QApplication::processEvents();
        CDialog::SetModalHook(designers);
        EXPECT_TRUE(ran) << "Item/Properties opened its dialog";
    }
}

} // namespace

} // namespace dialog_tab_keys_test
