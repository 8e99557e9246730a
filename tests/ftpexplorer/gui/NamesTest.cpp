// What a screen reader finds in the explorer: every control a user reaches with Tab in the
// main window with a connection open, in each dialog, and every toolbar button, has a name.
#include "ExplorerFixture.h"
#include "support/ControlNames.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

using namespace ftpxtest;

namespace {

class Names : public ExplorerTest {};

// The toolbar buttons a user can reach or click, unnamed: their tooltips or commands.
std::vector<std::string> UnnamedButtons(QWidget& window)
{
    std::vector<std::string> out;
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (action->isSeparator() || !qobject_cast<QToolButton*>(button))
                continue;
            if (tessel::AccessibleNameOf(*button).trimmed().isEmpty())
                out.push_back("button " + action->toolTip().toStdString() + " " + action->text().toStdString());
        }
    return out;
}

} // namespace

TEST_F(Names, EveryControlOfTheWindowAndOfEachDialogHasAName)
{
    auto& server = StartServer();
    const QString disk = m_work.path() + QStringLiteral("/disk");
    ASSERT_TRUE(WriteFile(disk + QStringLiteral("/index.html"), "<p>hi</p>"));
    ASSERT_TRUE(WriteFile(server.Root() + QStringLiteral("/on-the-server.txt"), "x"));
    CVFDoc* doc = OpenWindow(&server, disk, "/");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->m_pConnection, nullptr);
    Pump(100);

    QWidget& window = *m_app->m_pMainWnd;
    // each file pane is named by what it lists: the disk's files, or the server's
    int panes = 0;
    for (QAbstractItemView* pane : window.findChildren<QAbstractItemView*>()) {
        if (!pane->isVisibleTo(&window) || !pane->model() || qobject_cast<QHeaderView*>(pane))
            continue;
        QStringList shown;
        for (int row = 0; row < pane->model()->rowCount(pane->rootIndex()); ++row)
            shown << pane->model()->index(row, 0, pane->rootIndex()).data().toString();
        const QString name = tessel::AccessibleNameOf(*pane);
        if (shown.contains(QStringLiteral("index.html"))) {
            EXPECT_EQ(name.toStdString(), "Files on this computer") << shown.join(", ").toStdString();
            ++panes;
        } else if (shown.contains(QStringLiteral("on-the-server.txt"))) {
            EXPECT_EQ(name.toStdString(), "Files on the server") << shown.join(", ").toStdString();
            ++panes;
        }
    }
    EXPECT_EQ(panes, 2) << "the two file panes were not found by what they list";
    for (const std::string& unnamed : UnnamedControls(window))
        ADD_FAILURE() << "main window: no name for a screen reader: " << unnamed;
    for (const std::string& wrong : MisnamedControls(window))
        ADD_FAILURE() << "main window: " << wrong;
    const std::vector<std::string> buttons = UnnamedButtons(window);
    for (const std::string& unnamed : buttons)
        ADD_FAILURE() << "main window: no name for a screen reader: " << unnamed;
    EXPECT_GE(window.findChildren<QToolButton*>().size(), 14) << "the toolbar is not there";

    // Each dialog as its command opens it; the fixture answers Rename and Create Folder by
    // itself, so those are looked at where the hook sees them first.
    std::vector<CString> seen;
    const auto previous = CDialog::SetModalHook([&](CDialog& dlg) {
        dlg.show();
        Pump(20);
        seen.push_back(CString::FromQString(dlg.windowTitle()));
        for (const std::string& unnamed : UnnamedControls(dlg))
            ADD_FAILURE() << dlg.windowTitle().toStdString() << ": no name for a screen reader: " << unnamed;
        for (const std::string& wrong : MisnamedControls(dlg))
            ADD_FAILURE() << dlg.windowTitle().toStdString() << ": " << wrong;
        return IDCANCEL;
    });
    Command(doc->m_pLocalView, ID_FTP_PROPERTIES);
    Command(doc->m_pLocalView, ID_FTP_PROFILES);
    Command(doc->m_pLocalView, ID_FTP_HISTORY);
    Command(doc->m_pLocalView, ID_APP_ABOUT);
    doc->m_pLocalView->SelectNames({QStringLiteral("index.html")});
    Command(doc->m_pLocalView, ID_FTP_RENAME);
    Command(doc->m_pLocalView, ID_FTP_CREATE_FOLDER);
    Command(doc->m_pLocalView, ID_FTP_UPLOAD);
    CDialog::SetModalHook(previous);
    EXPECT_GE(seen.size(), 7u) << "a dialog did not open";
}
