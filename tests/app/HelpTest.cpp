// The help as installed: every command of the designer's menus and of the FTP explorer's
// has its entry, every link of the help leads to a page and a place that exist, nothing
// is fetched from outside, and every page is valid HTML5.
#include "app/AppResources.h"
#include "app/ChildFrame.h"
#include "app/HelpPages.h"
#include "app/MainFrame.h"
#include "ftpexplorer/FtpShell.h"
#include "model/Escaping.h"
#include "support/ExternalTools.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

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
        for (const CString& entry : CommandsWithoutHelpText())
            why += std::string("\n  ") + entry.GetString();
        if (!why.empty())
            why = "no text says what these commands do: give each a status prompt (LoadAppResources in "
                  "app/AppResources.cpp) or a row of kProse (app/HelpPages.cpp)"
                + why;
    }
    QTemporaryDir folder;
    bool written = false;
    std::string why; // what kept the pages from being written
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
    ASSERT_TRUE(help.written) << help.why;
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

// The section of a command on its menu's page: "<h2>" up to its end.
QByteArray SectionOf(const QByteArray& page, const QByteArray& heading)
{
    const qsizetype at = page.indexOf("<h2>" + heading + "</h2>");
    if (at < 0)
        return QByteArray();
    const qsizetype end = page.indexOf("</section>", at);
    return page.mid(at, end < 0 ? -1 : end - at);
}

TEST(DesignerHelp, EachEntrySaysItsOwnTextAndEachKeyOnce)
{
    LoadAppResources();
    DesignerHelp help;
    ASSERT_TRUE(help.written) << help.why;
    const QByteArray item = Read(help.folder.filePath(QStringLiteral("menu-item.htm")));
    const QByteArray action = Read(help.folder.filePath(QStringLiteral("menu-action.htm")));
    // the entry that removes the line is no width: it has its own text, the widths theirs
    const QByteArray none = SectionOf(item, "Line Width: None");
    const QByteArray two = SectionOf(item, "Line Width: 2px");
    EXPECT_TRUE(none.contains("<p>Sets the width of the outline of the selected shapes; None removes it.</p>"))
        << none.constData();
    EXPECT_TRUE(two.contains("<p>Sets the outline of the selected shapes to that width.</p>")) << two.constData();
    // a key both in the entry's text and in the accelerators is one key
    struct Case {
        const QByteArray* page;
        const char* heading;
        const char* keys;
    };
    const Case cases[] = {
        {&action, "On Click", "<b>Keys:</b> <kbd>F5</kbd></p>"},
        {&action, "Link", "<b>Keys:</b> <kbd>F4</kbd></p>"},
        {&item, "Rename", "<b>Keys:</b> <kbd>F2</kbd></p>"},
        {&action, "On Over", "<b>Keys:</b> None.</p>"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SectionOf(*c.page, c.heading).contains(c.keys)) << SectionOf(*c.page, c.heading).constData();
    // and no section of any page names a key twice
    static const QRegularExpression keys(QStringLiteral("<b>Keys:</b> (.*)</p>"));
    for (const QString& name : HtmlPages(help.folder.path())) {
        const QString page = QString::fromUtf8(Read(help.folder.filePath(name)));
        for (auto m = keys.globalMatch(page); m.hasNext();) {
            const QStringList listed = m.next().captured(1).split(QStringLiteral(", "));
            EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size())
                << name.toStdString() << ": " << listed.join(QStringLiteral(", ")).toStdString();
        }
    }
}

TEST(DesignerHelp, EveryPageIsReachedEveryLinkResolvesAndNothingIsFetchedFromOutside)
{
    DesignerHelp help;
    ASSERT_TRUE(help.written) << help.why;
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
    ASSERT_TRUE(help.written) << help.why;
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

// The symbols the archive defines for the linker: name, and whether the definition is strong
// (a second one in the program is a clash, or silently not taken), as nm tells them.
QMap<QString, bool> DefinedSymbols(const QString& archive)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-g"), QStringLiteral("--defined-only"), QStringLiteral("-P"), archive});
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
        return {};
    QMap<QString, bool> symbols;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || fields[1].size() != 1)
            continue; // a member's name
        const char type = fields[1][0];
        symbols[QString::fromLatin1(fields[0])] |= type != 'W' && type != 'V' && type != 'u';
    }
    return symbols;
}

// The help test links the designer's shell and the FTP explorer's: each class of theirs
// must be one class in the program. A class of one name in both (a main frame, a child
// frame) shows as a constructor or function defined twice, or as one vtable and typeinfo
// standing for two classes; the program would silently take one for the other.
TEST(TwoShells, NoClassOrFunctionIsDefinedByBoth)
{
    const QMap<QString, bool> designer = DefinedSymbols(QStringLiteral(TESSEL_APP_LIBRARY));
    QMap<QString, bool> explorer = DefinedSymbols(QStringLiteral(TESSEL_FTP_LIBRARY));
    const QMap<QString, bool> explorerCore = DefinedSymbols(QStringLiteral(TESSEL_FTP_CORE_LIBRARY));
    ASSERT_GT(designer.size(), 100) << "nm read nothing";
    ASSERT_GT(explorer.size(), 100) << "nm read nothing";
    ASSERT_GT(explorerCore.size(), 10) << "nm read nothing";
    for (auto at = explorerCore.begin(); at != explorerCore.end(); ++at)
        explorer[at.key()] |= at.value();
    static const QRegularExpression ownClass(QStringLiteral("^_ZT[VIS]\\d+C[A-Z]"));
    QStringList both;
    for (auto at = designer.begin(); at != designer.end(); ++at) {
        const auto other = explorer.find(at.key());
        if (other != explorer.end() && (at.value() || other.value() || ownClass.match(at.key()).hasMatch()))
            both << at.key();
    }
    EXPECT_EQ(both.join('\n').toStdString(), "");
    // Asked for by name in this program, each frame is its own class.
    EXPECT_NE(typeid(dravix::CMainFrame), typeid(CMainFrame));
    EXPECT_NE(typeid(dravix::CChildFrame), typeid(CChildFrame));
}

} // namespace
