/*
 * Checks the file chooser and folder browser used by the designer: how a selection becomes paths,
 * how a filter becomes Qt's form, which folder a dialog starts in and which is stored in the
 * profile afterwards. The dialog hooks replace the modal dialog with a lambda that sets the
 * selection and returns whether the user pressed OK, so a test runs without user input. Each test
 * puts back the hook it replaced, and tests that read stored folders clear the profile first.
 */
#include "AppTestSupport.h"
#include "DesignerFixture.h"
#include "controls/FileChooser.h"
#include "framework/core/Profile.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAbstractFileIconProvider>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListView>
#include <QtWidgets/QTreeView>

TEST(FileChooser, MultiSelectionYieldsFolderPlusEachName)
{
    // Each case gives a folder and the names picked in it. A root folder joins without a doubled
    // slash ("/" and "a" give "/a"). An empty folder with one full path returns that path
    // unchanged.
    struct Case {
        const char* folder;
        std::vector<CString> names;
        std::vector<CString> paths;
    } cases[] = {
        {"/", {"a", "b", "c"}, {"/a", "/b", "/c"}},
        {"/home/user/sites",
         {"one.kjproj", "two.kjproj"},
         {"/home/user/sites/one.kjproj", "/home/user/sites/two.kjproj"}},
        {"", {"/only/one.kjproj"}, {"/only/one.kjproj"}},
    };
    for (const auto& c : cases) {
        CFileChooser chooser;
        // Only with this flag is the buffer read as a folder followed by names.
        chooser.AddFlags(OFN_ALLOWMULTISELECT);
        chooser.SetSelection(c.folder, c.names);
        EXPECT_EQ(chooser.GetPathNames(), c.paths) << c.folder;
    }
}

TEST(FileChooser, SingleSelectionIsTheWholeBufferThenNull)
{
    CFileChooser chooser;
    chooser.AddFlags(OFN_ALLOWMULTISELECT);
    chooser.SetSelection(CString(), {"/x/y.kjproj"});
    // GetNextPathName advances pos and sets it to null after the last path, so a caller's loop
    // stops after one path here.
    const char* pos = chooser.GetFileBuffer();
    EXPECT_EQ(chooser.GetNextPathName(pos), "/x/y.kjproj");
    EXPECT_EQ(pos, nullptr);
    // Without multi-selection the buffer is one path even when it holds parts.
    CFileChooser plain;
    // Without the flag, the whole buffer is one path, so only "/x" comes back and not "/x/a" or
    // "/x/b".
    plain.SetSelection("/x", {"a", "b"});
    pos = plain.GetFileBuffer();
    EXPECT_EQ(plain.GetNextPathName(pos), "/x");
    EXPECT_EQ(pos, nullptr);
}

TEST(FileChooser, FilterBecomesQtForm)
{
    CFileChooser chooser;
    // The input is pipe-separated pairs of label and pattern, ended by "||". In the Qt form,
    // semicolons inside a pattern list become spaces and the pairs are joined by ";;".
    chooser.SetFilter("Images (*.png;*.gif;*.jpg;*.bmp)|*.png;*.gif;*.jpg;*.bmp|All files|*.*||");
    // "*.*" is every file, also one without a dot
    EXPECT_EQ(chooser.QtFilter(), "Images (*.png *.gif *.jpg *.bmp);;All files (*)");
    // An empty filter gives an empty Qt filter, which lets the dialog show every file.
    chooser.SetFilter("");
    EXPECT_EQ(chooser.QtFilter(), "");
}

TEST(FileChooser, OkMakesTheChosenFolderCurrentAndSaveFolderKeepsIt)
{
    // The profile is cleared so that LoadFolder finds no stored folder and the initial folder is
    // empty.
    ClearProfile();
    QTemporaryDir dir;
    const QString file = dir.path() + "/site.kjproj";
    QFile(file).open(QIODevice::WriteOnly);
    // This stands in for pressing OK on the open dialog with the file chosen, so DoOpen returns 1.
    auto previous = CFileChooser::SetDialogHook([&](CFileChooser& c, bool save) {
        EXPECT_FALSE(save);
        c.SetSelection(CString(), {CString::FromQString(file)});
        return true;
    });
    // DoOpen changes the process's current folder, so it is saved here and restored at the end for
    // later tests.
    const QString before = QDir::currentPath();
    CFileChooser chooser;
    chooser.LoadFolder("Current", "ProjectFolder");
    EXPECT_TRUE(chooser.GetInitialFolder().IsEmpty());
    ASSERT_EQ(chooser.DoOpen(), 1);
    chooser.SaveFolder("Current", "ProjectFolder");
    // The stored folder is compared in canonical form, with symbolic links in the temporary path
    // resolved.
    EXPECT_EQ(GetProfileString("Current", "ProjectFolder"), CString::FromQString(QDir(dir.path()).canonicalPath()));
    CFileChooser next;
    next.LoadFolder("Current", "ProjectFolder");
    EXPECT_EQ(next.GetInitialFolder(), CString::FromQString(QDir(dir.path()).canonicalPath()));
    // A hook that returns false acts as Cancel, so DoSave returns 0.
    CFileChooser::SetDialogHook([](CFileChooser&, bool) { return false; });
    EXPECT_EQ(next.DoSave(), 0);
    CFileChooser::SetDialogHook(previous);
    QDir::setCurrent(before);
}

TEST(FolderBrowser, RefusesMissingFoldersAndLinks)
{
    QTemporaryDir dir;
    const QString real = dir.path() + "/real";
    QDir().mkpath(real);
    const QString link = dir.path() + "/link";
    ASSERT_TRUE(QFile::link(real, link));
    const QString file = dir.path() + "/file.txt";
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QString path;
        bool ok;
    } cases[] = {{real, true}, {link, false}, {dir.path() + "/missing", false}, {file, false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsChoosableFolder(c.path), c.ok) << c.path.toStdString();
        // The browser hook receives the start folder and reports the folder chosen.
        // BrowseForFolder must apply the same rule as IsChoosableFolder to that choice.
        auto previous = tessel::SetFolderBrowserHook([&](const CString& start, CString& chosen) {
            EXPECT_EQ(start, CString::FromQString(dir.path()));
            chosen = CString::FromQString(c.path);
            return true;
        });
        CString folder = "unchanged";
        EXPECT_EQ(BrowseForFolder(nullptr, CString::FromQString(dir.path()), folder) != 0, c.ok);
        // The "unchanged" sentinel shows that a refused choice leaves the caller's string
        // untouched.
        EXPECT_EQ(folder, c.ok ? CString::FromQString(c.path) : CString("unchanged"));
        tessel::SetFolderBrowserHook(previous);
    }
}

TEST(FileChooser, ThumbnailDialogShowsLargeIconsInEveryFolder)
{
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.path() + "/red.png"));
    DOpenDialog dialog(TRUE, "png", CString(), 0, "Images (*.png)|*.png||");
    dialog.setDirectory(dir.path());
    // The folder change is signalled by a direct call, which switches the list to 64 by 64 icons.
    dialog.OnFolderChange();
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    EXPECT_EQ(list->iconSize(), QSize(64, 64));
    // The icon provider draws the picture itself. The centre pixel of the thumbnail, made from a
    // 40 by 20 red image, must be red and not a generic file icon.
    const QIcon icon = dialog.iconProvider()->icon(QFileInfo(dir.path() + "/red.png"));
    const QImage thumb = icon.pixmap(64, 64).toImage();
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(Qt::red)) << "the picture itself";
}

TEST(FileChooser, TheListShowsWholeNames)
{
    QTemporaryDir dir;
    const QString longName = QStringLiteral("a rather long file name that a narrow column would cut short.txt");
    QFile file(dir.filePath(longName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CFileChooser chooser;
    chooser.SetFilter("All files (*.*)|*.*||");
    chooser.SetInitialFolder(CString::FromQString(dir.path()));
    int nameWidth = -1, needed = 0;
    // the real dialog, looked at once the folder is read, then cancelled
    QTimer poll;
    // DoOpen runs the real modal dialog. This timer fires every 20 ms inside the dialog's event
    // loop and does nothing until the tree view lists the folder, which is read asynchronously.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (!view || view->model()->rowCount(view->rootIndex()) == 0)
            return;
        // Pending events are processed first so the column width has settled before it is
        // measured.
        QApplication::processEvents();
        nameWidth = view->columnWidth(0);
        needed = view->fontMetrics().horizontalAdvance(longName);
        // Rejecting the dialog ends its loop, and DoOpen then returns 0.
        dialog->reject();
    });
    poll.start(20);
    EXPECT_EQ(chooser.DoOpen(), 0);
    // nameWidth stays -1 if the poll never saw a filled folder.
    ASSERT_GT(nameWidth, 0) << "the dialog showed the folder";
    EXPECT_GE(nameWidth, needed) << "the name column holds the whole name";
}

// Save As (and the first save of a new project) starts in the folder projects are kept in:
// the one a project was last opened from or saved to, else "My Websites"; never the folder
// the last picture came from. The folder chosen is kept for the next time.
TEST(SaveAs, StartsInTheProjectFolderAndKeepsTheFolderChosen)
{
    ClearProfile();
    const QString before = QDir::currentPath();
    QTemporaryDir pictures, first, second, gone;
    apptest::RunningDesigner d;
    ASSERT_NE(d.view, nullptr);
    // The designer's working folder is the fallback start folder when no usable project folder is
    // stored.
    const CString myWebsites = d.app.m_strWorkingFolder;
    ASSERT_TRUE(myWebsites.ToQString().endsWith(QStringLiteral("My Websites/")));
    // The path is kept and the directory removed, so the fourth case stores a folder that no
    // longer exists and expects the fallback.
    const QByteArray removed = gone.path().toUtf8();
    gone.remove();
    struct Case {
        const char* name;
        UINT command;
        const char* stored;   // the profile's project folder before; null: none
        CString startsIn;     // the folder the dialog starts in
        const char* fileName; // preset in the dialog
        QString chosen;       // the file chosen; empty: Cancel
    };
    const QString firstFile = first.filePath(QStringLiteral("First.kjproj"));
    const QString secondFile = second.filePath(QStringLiteral("Second.kjproj"));
    const QByteArray firstFolder = QDir(first.path()).canonicalPath().toUtf8();
    // The cases share one designer and one profile and run in order; each case that stores a
    // folder writes it explicitly. After the last case the profile holds the folder of
    // First.kjproj, which the final Open check relies on.
    const Case cases[] = {
        {"a new project's first save", ID_FILE_SAVE, nullptr, myWebsites, "Untitled1.kjproj", firstFile},
        {"Save As", ID_FILE_SAVE_AS, firstFolder.constData(), CString(firstFolder.constData()), "First.kjproj",
         secondFile},
        {"Save As, cancelled", ID_FILE_SAVE_AS, firstFolder.constData(), CString(firstFolder.constData()),
         "Second.kjproj", QString()},
        {"Save As, the kept folder removed", ID_FILE_SAVE_AS, removed.constData(), myWebsites, "Second.kjproj",
         firstFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            WriteProfileString("Current", "ProjectFolder", c.stored);
        // the last file dialog left the current folder among the pictures
        QDir::setCurrent(pictures.path());
        bool asked = false;
        const CFileChooser::DialogHook previous = CFileChooser::SetDialogHook([&](CFileChooser& chooser, bool save) {
            asked = true;
            EXPECT_TRUE(save);
            EXPECT_EQ(chooser.GetInitialFolder(), c.startsIn);
            EXPECT_EQ(chooser.GetFileName(), CString(c.fileName));
            if (c.chosen.isEmpty())
                return false;
            chooser.SetSelection(CString(), {CString::FromQString(c.chosen)});
            return true;
        });
        QAction* entry = d.MainMenuEntry(c.command);
        ASSERT_NE(entry, nullptr);
        d.app.MainFrame()->UpdateCmdUI();
        entry->trigger();
        QCoreApplication::processEvents();
        CFileChooser::SetDialogHook(previous);
        EXPECT_TRUE(asked);
        // On Cancel the stored folder stays as it was. Otherwise the canonical folder of the
        // chosen file is stored.
        const CString kept =
            c.chosen.isEmpty() ? CString(c.stored) : CString::FromQString(QFileInfo(c.chosen).dir().canonicalPath());
        EXPECT_EQ(GetProfileString("Current", "ProjectFolder"), kept) << "the folder kept for the next time";
        if (!c.chosen.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(c.chosen));
            // The document takes the saved path, so later saves go to the new file.
            EXPECT_EQ(d.view->GetDocument()->GetPathName().ToQString(), c.chosen) << "the window keeps the new file";
        }
    }
    // Open Project starts where the last save went
    bool opened = false;
    // The hook returns false, as Cancel, so nothing is opened and only the start folder is
    // checked.
    const CFileChooser::DialogHook previous = CFileChooser::SetDialogHook([&](CFileChooser& chooser, bool save) {
        opened = true;
        EXPECT_FALSE(save);
        EXPECT_EQ(chooser.GetInitialFolder(), CString(firstFolder.constData()));
        return false;
    });
    d.app.MainFrame()->UpdateCmdUI();
    d.MainMenuEntry(ID_FILE_OPEN_PROJECT)->trigger();
    CFileChooser::SetDialogHook(previous);
    EXPECT_TRUE(opened);
    QDir::setCurrent(before);
}
