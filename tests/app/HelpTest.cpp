// The help as installed: every command of the designer's menus and of the FTP explorer's
// has its entry, every link of the help leads to a page and a place that exist, nothing
// is fetched from outside, and every page is valid HTML5.
#include "app/AppResources.h"
#include "app/HelpPages.h"
#include "ftpexplorer/FtpShell.h"
#include "model/Escaping.h"
#include "support/ExternalTools.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kSource = QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT);

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The designer's help folder as the build makes it: the hand-written pages and the
// command pages written from the menus.
struct DesignerHelp {
    DesignerHelp()
    {
        for (const QFileInfo& f : QDir(kSource + QStringLiteral("/data/help")).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), folder.filePath(f.fileName()));
        written = WriteHelpPages(CString::FromQString(folder.path() + QStringLiteral("/")));
    }
    QTemporaryDir folder;
    bool written = false;
};

// Calls visit for every command entry of the menu with the text of its top menu.
void WalkMenu(const CMenu& menu, const std::function<void(const CString& top, const CString& entry)>& visit)
{
    std::function<void(const std::vector<CMenu::Item>&, const CString&, const CString&)> walk =
        [&](const std::vector<CMenu::Item>& items, const CString& top, const CString& prefix) {
            for (const CMenu::Item& item : items) {
                if (item.separator)
                    continue;
                if (item.isPopup || !item.popup.empty())
                    walk(item.popup, top.IsEmpty() ? item.text : top,
                         top.IsEmpty() ? CString() : prefix + MenuEntryText(item.text) + ": ");
                else
                    visit(top, prefix + MenuEntryText(item.text));
            }
        };
    walk(menu.items, CString(), CString());
}

// The links (href, src) of every page under folder that lead nowhere: outside addresses
// (the help works offline), missing files, fragments that name no id of their page.
QStringList DeadLinks(const QString& folder, const QStringList& pages)
{
    QStringList dead;
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    for (const QString& page : pages) {
        const QString text = QString::fromUtf8(Read(folder + "/" + page));
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.contains(QStringLiteral("//")) || target.contains(QLatin1Char(':'))) {
                dead << page + ": outside address " + target;
                continue;
            }
            const qsizetype hash = target.indexOf(QLatin1Char('#'));
            const QString file = hash < 0 ? target : target.left(hash);
            const QString path = file.isEmpty() ? folder + "/" + page : folder + "/" + file;
            if (target.isEmpty() || !QFileInfo(path).isFile()) {
                dead << page + ": " + target;
                continue;
            }
            if (hash >= 0 && !Read(path).contains("id=\"" + target.mid(hash + 1).toUtf8() + "\""))
                dead << page + ": no place " + target;
        }
    }
    return dead;
}

QStringList HtmlPages(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

TEST(DesignerHelp, EveryMenuCommandHasItsEntryOnItsMenusPage)
{
    LoadAppResources();
    DesignerHelp help;
    ASSERT_TRUE(help.written) << "a command has no text saying what it does";
    int entries = 0;
    for (const CMenu& menu : {MakeMainMenu(), MakeProjectMenu()})
        WalkMenu(menu, [&](const CString& top, const CString& entry) {
            const QString page = help.folder.filePath(HelpPageOfMenu(top).ToQString());
            const QByteArray text = Read(page);
            EXPECT_TRUE(text.contains(">" + QByteArray(HtmlEscape(entry.GetString()).GetString()) + "</h2>"))
                << entry.GetString() << " is missing from " << page.toStdString();
            ++entries;
        });
    EXPECT_GT(entries, 150);
    // each section says what the command does, when it is disabled and its keys
    const QByteArray file = Read(help.folder.filePath(QStringLiteral("menu-file.htm")));
    EXPECT_TRUE(file.contains("<h2>Save</h2>\r\n<p>Saves the project")) << file.constData();
    EXPECT_TRUE(file.contains("<b>Keys:</b> <kbd>Ctrl+S</kbd>"));
    const QByteArray align = Read(help.folder.filePath(QStringLiteral("menu-align.htm")));
    EXPECT_TRUE(align.contains("<h2>Align Left</h2>"));
    EXPECT_TRUE(align.contains("<kbd>Ctrl+Left</kbd>"));
    EXPECT_TRUE(align.contains("When fewer than two items are selected"));
}

TEST(DesignerHelp, EveryPageIsReachedEveryLinkResolvesAndNothingIsFetchedFromOutside)
{
    DesignerHelp help;
    ASSERT_TRUE(help.written);
    const QStringList pages = HtmlPages(help.folder.path());
    EXPECT_GE(pages.size(), 19);
    EXPECT_EQ(DeadLinks(help.folder.path(), pages).join('\n').toStdString(), "");
    // the contents lead to every page
    const QByteArray index = Read(help.folder.filePath(QStringLiteral("index.htm")));
    for (const QString& page : pages) {
        if (page != QLatin1String("index.htm")) {
            EXPECT_TRUE(index.contains("href=\"" + page.toUtf8() + "\"")) << page.toStdString();
        }
    }
}

TEST(DesignerHelp, EveryPageIsValidHtml5)
{
    DesignerHelp help;
    ASSERT_TRUE(help.written);
    QList<QByteArray> documents;
    QStringList names;
    for (const QString& page : HtmlPages(help.folder.path())) {
        documents << Read(help.folder.filePath(page));
        names << QStringLiteral("%1.html = %2").arg(names.size()).arg(page);
    }
    EXPECT_EQ(testsupport::VnuErrors(documents).toStdString(), "") << names.join('\n').toStdString();
}

TEST(FtpExplorerHelp, EveryCommandHasItsEntryEveryLinkResolvesAndThePageIsValid)
{
    const QString folder = kSource + QStringLiteral("/data/ftp");
    const QByteArray help = Read(folder + QStringLiteral("/help.htm"));
    ASSERT_FALSE(help.isEmpty());
    int entries = 0;
    for (const CMenu& menu : {FtpMainMenu(), FtpConnectionMenu()})
        WalkMenu(menu, [&](const CString&, const CString& entry) {
            EXPECT_TRUE(help.contains("<h3>" + QByteArray(HtmlEscape(entry.GetString()).GetString()) + "</h3>"))
                << entry.GetString();
            ++entries;
        });
    EXPECT_GT(entries, 30);
    EXPECT_EQ(DeadLinks(folder, {QStringLiteral("help.htm")}).join('\n').toStdString(), "");
    EXPECT_EQ(testsupport::VnuErrors({help}).toStdString(), "");
}

} // namespace
