// The commands the tutorial and the help tell a reader to choose exist: every quoted menu
// path ("Align/Position" in the tutorial's pages, "Item &gt; Properties" in the designer's
// help, "File / Save" in the FTP explorer's) is found in the menus the programs show.
#include "ItemTexts.h"

#include "app/AppResources.h"
#include "app/HelpPages.h"
#include "app/Samples.h"
#include "document/KJDoc.h"
#include "ftpexplorer/FtpShell.h"
#include "model/GroupItem.h"
#include "model/HeaderFooterItem.h"
#include "model/Page.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace menu_paths_test {

const QString kSource = QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT);

// The tutorial is laid out when it is built: its texts are measured, as the build does it.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "test_help";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Every path of the menus, by top menu: "Position", "Line Width", "Line Width<sep>2px".
using MenuPaths = std::map<QString, QStringList>;

void AddPaths(const std::vector<CMenu::Item>& items, const QString& prefix, const QString& sep, QStringList& out)
{
    for (const CMenu::Item& item : items) {
        if (item.separator)
            continue;
        const QString path = prefix + MenuEntryText(item.text).ToQString();
        out << path;
        if (item.isPopup || !item.popup.empty())
            AddPaths(item.popup, path + sep, sep, out);
    }
}

MenuPaths PathsOf(std::initializer_list<CMenu> menus, const QString& sep)
{
    MenuPaths paths;
    for (const CMenu& menu : menus)
        for (const CMenu::Item& top : menu.items)
            AddPaths(top.popup, QString(), sep, paths[MenuEntryText(top.text).ToQString()]);
    return paths;
}

struct Found {
    int quoted = 0;     // paths the text quotes
    QStringList absent; // those no menu has, with what follows them
};

// Finds every "Top<sep>..." of text whose top is a menu, and the longest path of that menu
// the text goes on with, ending where a word ends. Text is one line of plain words.
Found QuotedPaths(const QString& text, const MenuPaths& menus, const QString& sep)
{
    Found found;
    QStringList tops;
    for (const auto& [top, entries] : menus)
        tops << QRegularExpression::escape(top);
    const QRegularExpression quote(
        QStringLiteral("(?<![A-Za-z])(%1)%2").arg(tops.join(QLatin1Char('|')), QRegularExpression::escape(sep)));
    for (auto it = quote.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString rest = text.mid(m.capturedEnd());
        bool known = false;
        for (const QString& entry : menus.at(m.captured(1)))
            known = known
                || (rest.startsWith(entry)
                    && (rest.size() == entry.size() || !rest.at(entry.size()).isLetterOrNumber()));
        ++found.quoted;
        if (!known)
            found.absent << m.captured(0) + rest.left(24);
    }
    return found;
}

// The page's words as a reader sees them: no tags, entities read, lines joined.
QString PlainText(const QByteArray& html)
{
    QString text = QString::fromUtf8(html);
    text.remove(
        QRegularExpression(QStringLiteral("<style[^>]*>.*?</style>"), QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of every item of the tutorial as the build installs it.
QStringList TutorialTexts()
{
    QTemporaryDir folder;
    EXPECT_TRUE(WriteSampleProjects(CString::FromQString(folder.path() + QStringLiteral("/"))));
    CKJDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(CString::FromQString(folder.filePath(QStringLiteral("examples/Tutorial.kjproj")))));
    QStringList texts;
    for (const auto& page : doc.m_pages)
        CollectItemTexts(*page, texts);
    for (const auto* bands : {&doc.m_headerBands, &doc.m_footerBands})
        for (const auto& band : *bands)
            CollectItemTexts(*band, texts);
    return texts;
}

MenuPaths DesignerMenus(const QString& sep) { return PathsOf({MakeMainMenu(), MakeProjectMenu()}, sep); }

TEST(MenuPaths, TheFinderKnowsARealPathFromAWrongOne)
{
    const MenuPaths menus = DesignerMenus(QStringLiteral("/"));
    struct Case {
        const char* text;
        int quoted;
        const char* absent;
    };
    const Case cases[] = {
        {"Choose Align/Position to type the place.", 1, ""},
        {"Choose Item/Position to type the place.", 1, "Item/Position to type the pla"},
        {"Page/Rename/Move and Item/Line Width/None, then File/Launch FTP.", 3, ""},
        {"The FTP explorer (File/FTP Explorer) and Item/Renamed.", 2, "File/FTP Explorer) and Item/R\nItem/Renamed."},
        {"Insert one from the Insert menu; a Help/ text.", 1, "Help/ text."},
    };
    for (const Case& c : cases) {
        const Found found = QuotedPaths(QString::fromUtf8(c.text), menus, QStringLiteral("/"));
        EXPECT_EQ(found.quoted, c.quoted) << c.text;
        EXPECT_EQ(found.absent.join(QLatin1Char('\n')).toStdString(), c.absent) << c.text;
    }
}

TEST(MenuPaths, EveryPathTheTutorialQuotesIsAMenuEntry)
{
    LoadAppResources();
    const MenuPaths menus = DesignerMenus(QStringLiteral("/"));
    const QStringList texts = TutorialTexts();
    ASSERT_GT(texts.size(), 30);
    int quoted = 0;
    QStringList absent;
    for (const QString& text : texts) {
        const Found found = QuotedPaths(text, menus, QStringLiteral("/"));
        quoted += found.quoted;
        absent << found.absent;
    }
    EXPECT_GE(quoted, 40) << "the tutorial's texts were not read";
    EXPECT_EQ(absent.join(QLatin1Char('\n')).toStdString(), "");
}

TEST(MenuPaths, EveryPathTheDesignersHelpQuotesIsAMenuEntry)
{
    LoadAppResources();
    QTemporaryDir folder;
    for (const QFileInfo& f : QDir(kSource + QStringLiteral("/data/help")).entryInfoList(QDir::Files))
        QFile::copy(f.absoluteFilePath(), folder.filePath(f.fileName()));
    ASSERT_TRUE(WriteHelpPages(CString::FromQString(folder.path() + QStringLiteral("/"))))
        << "commands without help text: " << CommandsWithoutHelpText().size();
    // the pages write "Menu > Entry"; the command pages' prose writes "Menu/Entry"
    const MenuPaths arrows = DesignerMenus(QStringLiteral(" > "));
    const MenuPaths slashes = DesignerMenus(QStringLiteral("/"));
    int quoted = 0;
    QStringList absent;
    const QStringList pages = QDir(folder.path()).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 19);
    for (const QString& page : pages) {
        const QString text = PlainText(ReadFile(folder.filePath(page)));
        for (const Found& found :
             {QuotedPaths(text, arrows, QStringLiteral(" > ")), QuotedPaths(text, slashes, QStringLiteral("/"))}) {
            quoted += found.quoted;
            for (const QString& a : found.absent)
                absent << page + QStringLiteral(": ") + a;
        }
    }
    EXPECT_GE(quoted, 30) << "the help's pages were not read";
    EXPECT_EQ(absent.join(QLatin1Char('\n')).toStdString(), "");
}

TEST(MenuPaths, EveryPathTheFtpExplorersHelpQuotesIsAMenuEntry)
{
    const MenuPaths menus = PathsOf({FtpMainMenu(), FtpConnectionMenu()}, QStringLiteral(" / "));
    const Found found =
        QuotedPaths(PlainText(ReadFile(kSource + QStringLiteral("/data/ftp/help.htm"))), menus, QStringLiteral(" / "));
    EXPECT_GE(found.quoted, 2);
    EXPECT_EQ(found.absent.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace menu_paths_test
