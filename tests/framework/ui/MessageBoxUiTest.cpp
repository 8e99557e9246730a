/*
 * Checks the Qt message box that InstallGuiMessageBox puts in place: each flag set shows its
 * buttons and the pressed one comes back as its ID, deleting the active owner while the box is up
 * ends it as cancel, and quoted text is shown as plain text. ShowMessageBox blocks until the box
 * closes, so each case first starts a polling timer that finds the box from inside the box's own
 * event loop and clicks a button. Each test ends by setting the handler back to nullptr.
 */
#include "framework/core/MessageBox.h"
#include "framework/ui/MessageBoxUi.h"

#include <gtest/gtest.h>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {
// Runs fn once the message box is up.
void WhenBoxIsUp(std::function<void(QMessageBox*)> fn)
{
    // The timer is made on the heap and removes itself with deleteLater once it has acted; until
    // the box is visible it fires every 10 ms.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, fn] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // Stopping before fn runs keeps a later tick from acting on the same box while
                // fn's click closes it.
                poll->stop();
                poll->deleteLater();
                fn(box);
                return;
            }
    });
    poll->start(10);
}

// One row: the flags given to ShowMessageBox, the button the timer clicks, and the ID the call
// must return.
struct Case {
    unsigned type;
    QMessageBox::StandardButton press;
    int expected;
};
} // namespace

TEST(GuiMessageBox, ButtonsMapToTheirAnswers)
{
    InstallGuiMessageBox();
    const Case cases[] = {{MB_YESNOCANCEL, QMessageBox::No, IDNO},
                          {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
                          {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
                          {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
                          {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Ok, IDOK},
                          {MB_YESNOALLCANCEL, QMessageBox::YesToAll, IDYESTOALL},
                          {MB_YESNOALLCANCEL | MB_ICONQUESTION, QMessageBox::No, IDNO},
                          {MB_YESNOALLCANCEL, QMessageBox::Cancel, IDCANCEL}};
    for (const auto& c : cases) {
        QString seenText;
        WhenBoxIsUp([&](QMessageBox* box) {
            seenText = box->text();
            box->button(c.press)->click();
        });
        EXPECT_EQ(ShowMessageBox("Save changes?", "Tessel", c.type), c.expected) << c.type;
        EXPECT_EQ(seenText, "Save changes?");
    }
    SetMessageBoxHandler(nullptr);
}

TEST(GuiMessageBox, OwnerClosingUnderTheBoxEndsItAsCancel)
{
    InstallGuiMessageBox();
    auto* owner = new QWidget;
    owner->show();
    QApplication::setActiveWindow(owner);
    // The owner is freed while the modal box is up; the call must still return, and with IDCANCEL.
    WhenBoxIsUp([owner](QMessageBox*) { delete owner; });
    EXPECT_EQ(ShowMessageBox("Busy", "Tessel", MB_OKCANCEL), IDCANCEL);
    SetMessageBoxHandler(nullptr);
}

// What a message quotes (a server's reply, a file's name) is shown as it stands, never as
// markup.
TEST(GuiMessageBox, TextIsShownAsItStands)
{
    InstallGuiMessageBox();
    // The <b> and <i> tags would turn bold and italic if read as rich text, so equal text plus
    // Qt::PlainText shows they were not.
    const char* text = "Error writing remote file /site/<b>big</b>.bin\r\nThe server answered: 552 <i>full</i>";
    Qt::TextFormat format = Qt::AutoText;
    QString seenText;
    WhenBoxIsUp([&](QMessageBox* box) {
        format = box->textFormat();
        seenText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowMessageBox(text, "Tessel", MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(seenText, QString::fromUtf8(text));
    SetMessageBoxHandler(nullptr);
}
