// The tutorial as a newcomer follows it in the running designer: opened from
// Help/Getting Started, every dialog field its pages name after a menu path ("Item/Properties,
// Alternate Text") is in the dialog that command opens on that page, and the steps its
// pages describe do what they say, with real keys and the menus.
#include "AppTestSupport.h"
#include "DesignerFixture.h"
#include "ItemTexts.h"

#include "app/Samples.h"
#include "controls/FileChooser.h"
#include "dialogs/EditText.h"
#include "dialogs/ImageDialogs.h"
#include "dialogs/MenuDialogs.h"
#include "dialogs/PageNameDialog.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SymbolPicker.h"
#include "dialogs/TitleDialog.h"
#include "document/KJDoc.h"
#include "editor/SiteTreeNodes.h"
#include "editor/ViewFrame.h"
#include "editor/tools/DragMode.h"
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include "model/HeaderFooterItem.h"
#include "model/Page.h"

#include <gtest/gtest.h>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>

#include <cstring>
#include <functional>
#include <map>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace tutorial_steps_test {

namespace {

QString ScreenshotFolder()
{
    const QByteArray folder = qgetenv("TESSEL_SCREENSHOT_DIR");
    return folder.isEmpty() ? QString() : QString::fromLocal8Bit(folder);
}

void SaveShot(QWidget* window, const char* name)
{
    const QString folder = ScreenshotFolder();
    if (!folder.isEmpty() && window)
        window->grab().save(folder + QStringLiteral("/tutorial-") + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// The designer with the tutorial opened as a newcomer opens it: Help/Getting Started.
struct TutorialOpen {
    apptest::RunningDesigner d;
    MessageRecorder messages{IDNO};
    CFileChooser::DialogHook previousChooser;
    CKJView* view = nullptr;
    CKJDoc* project = nullptr;
    TutorialOpen()
    {
        previousChooser = CFileChooser::SetDialogHook([](CFileChooser&, bool) { return false; });
        EXPECT_TRUE(WriteSampleProjects(CString::FromQString(d.programFolder.path() + QStringLiteral("/"))));
        d.app.MainFrame()->resize(1400, 900);
        d.app.MainFrame()->show();
        QApplication::setActiveWindow(d.app.MainFrame());
        QAction* gettingStarted = d.MainMenuEntry(ID_GETTING_STARTED);
        EXPECT_NE(gettingStarted, nullptr);
        if (gettingStarted)
            gettingStarted->trigger();
        QCoreApplication::processEvents();
        if (CMDIChildWnd* child = d.app.MainFrame()->MDIGetActive())
            view = dynamic_cast<CKJView*>(child->GetActiveView());
        project = view ? view->GetProject() : nullptr;
        EXPECT_NE(project, nullptr);
        EXPECT_NE(view, d.view) << "the tutorial has a window of its own";
    }
    ~TutorialOpen() { CFileChooser::SetDialogHook(previousChooser); }
    TutorialOpen(const TutorialOpen&) = delete;
    TutorialOpen& operator=(const TutorialOpen&) = delete;

    CPage* Page(const char* title) const
    {
        for (const auto& page : project->m_pages)
            if (page->m_title.GetUtf8() == CString(title))
                return page.get();
        ADD_FAILURE() << "no page " << title;
        return nullptr;
    }
    // The menu entry of a path as the user reads it ("Item/Properties"), or null.
    QAction* Entry(const QString& path) const
    {
        for (const auto& [name, action] : MenuPaths())
            if (name == path)
                return action;
        return nullptr;
    }
    // Every path of the menu bar, "Top/Entry" and "Top/Popup/Entry", with its action.
    std::vector<std::pair<QString, QAction*>> MenuPaths() const
    {
        std::vector<std::pair<QString, QAction*>> paths;
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& prefix) {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                const QString name = prefix + a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
                if (a->menu())
                    walk(a->menu(), name + QLatin1Char('/'));
                else
                    paths.emplace_back(name, a);
            }
        };
        for (QAction* top : d.app.MainFrame()->menuBar()->actions())
            if (top->menu())
                walk(top->menu(), top->text().remove(QLatin1Char('&')) + QLatin1Char('/'));
        return paths;
    }
    // The page chosen in the site tree, as a click on its entry chooses it.
    void Show(CPage* page)
    {
        QTreeWidget* tree = view->GetFrameWnd()->GetSiteTree();
        tree->setCurrentItem(FindNode(tree, page));
        QCoreApplication::processEvents();
        EXPECT_EQ(view->CurrentPage(), page);
    }
    void Select(CItem* item)
    {
        view->DeselectAll();
        if (item)
            item->m_bSelected = 1;
        d.app.MainFrame()->UpdateCmdUI();
    }
};

// The words a dialog shows beside its fields and on its buttons, as the user reads them.
QStringList DialogWords(QWidget& dialog)
{
    QStringList words;
    auto add = [&](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        if (!text.isEmpty())
            words << text;
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        add(label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        add(button->text());
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        add(box->title());
    return words;
}

struct NamedField {
    QString page, path, field;
};

// Each "Menu/Entry, Field" and "Menu/Entry, then Field" of a text: the longest menu path
// the text quotes, then a comma and a name in capitals that is no menu path itself.
std::vector<NamedField> FieldsNamed(const QString& page, const QString& text, const QStringList& paths)
{
    std::vector<NamedField> named;
    // a name of capitalised words, small words between them ("Load New Image from File")
    static const QRegularExpression after(
        QStringLiteral("^, (?:then )?([A-Z][A-Za-z]*(?: (?:[a-z]+ )*[A-Z][A-Za-z]*)*)(?![/A-Za-z])"));
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (at > 0 && text.at(at - 1).isLetter())
            continue;
        QString longest;
        for (const QString& path : paths)
            if (path.size() > longest.size() && text.mid(at, path.size()) == path
                && (at + path.size() == text.size() || !text.at(at + path.size()).isLetterOrNumber()))
                longest = path;
        if (longest.isEmpty())
            continue;
        const QRegularExpressionMatch m = after.match(text.mid(at + longest.size()));
        if (m.hasMatch())
            named.push_back({page, longest, m.captured(1)});
        at += longest.size() - 1;
    }
    return named;
}

TEST(Tutorial, TheFieldFinderReadsOnlyFieldsAfterAPath)
{
    const QStringList paths{QStringLiteral("Item/Properties"), QStringLiteral("Item/Fill Color"),
                            QStringLiteral("Item/Line Color"), QStringLiteral("Insert/Image")};
    const struct {
        const char* text;
        const char* found; // "path > field" joined by "; "
    } cases[] = {
        {"Give it a text: Item/Properties, Alternate Text. Screen readers", "Item/Properties > Alternate Text"},
        {"choose Item/Properties, then Send Form Data To, to set", "Item/Properties > Send Form Data To"},
        {"Item/Fill Color, Item/Line Color and Item/Line Width change them", ""},
        {"(Insert/Image, Load New Image from File) stay", "Insert/Image > Load New Image from File"},
        {"Insert/Image, Load New Image from the File menu", "Insert/Image > Load New Image from the File"},
        {"Item/Properties holds every setting, from", ""},
        {"MyItem/Properties, Alternate Text", ""},
    };
    for (const auto& c : cases) {
        QStringList found;
        for (const NamedField& f : FieldsNamed(QString(), QString::fromUtf8(c.text), paths))
            found << f.path + QStringLiteral(" > ") + f.field;
        EXPECT_EQ(found.join(QStringLiteral("; ")).toStdString(), c.found) << c.text;
    }
}

TEST(Tutorial, EveryDialogFieldAPageNamesIsInTheDialogOfItsCommandOnThatPage)
{
    TutorialOpen t;
    ASSERT_NE(t.project, nullptr);
    QStringList paths;
    for (const auto& [path, action] : t.MenuPaths())
        paths << path;
    std::vector<NamedField> named;
    for (const auto& page : t.project->m_pages) {
        QStringList texts;
        for (const auto& child : page->GetChildren())
            CollectItemTexts(*child, texts);
        for (const QString& text : texts)
            for (const NamedField& f : FieldsNamed(QString::fromUtf8(page->m_title.GetUtf8().GetString()), text, paths))
                named.push_back(f);
    }
    ASSERT_GE(named.size(), 2u) << "the tutorial's texts were not read";
    for (const NamedField& f : named) {
        SCOPED_TRACE((f.page + QStringLiteral(": ") + f.path + QStringLiteral(", ") + f.field).toStdString());
        CPage* page = t.Page(f.page.toUtf8().constData());
        ASSERT_NE(page, nullptr);
        t.Show(page);
        QAction* entry = t.Entry(f.path);
        ASSERT_NE(entry, nullptr);
        // the command with nothing selected, then on each item of the page
        std::vector<CItem*> targets{nullptr};
        for (const auto& child : page->GetChildren())
            targets.push_back(child.get());
        bool found = false;
        QStringList seen;
        for (CItem* target : targets) {
            t.Select(target);
            if (!entry->isEnabled())
                continue;
            const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& dlg) {
                const QStringList words = DialogWords(dlg);
                found = found || words.contains(f.field);
                seen << QString::fromLatin1(typeid(dlg).name()) + QStringLiteral(": ") + words.join(QLatin1Char('|'));
                return int(IDCANCEL);
            });
            entry->trigger();
            QCoreApplication::processEvents();
            CDialog::SetModalHook(previous);
            if (found)
                break;
        }
        EXPECT_TRUE(found) << "no dialog of " << f.path.toStdString() << " on the page shows " << f.field.toStdString()
                           << "; the dialogs it opened:\n"
                           << seen.join(QLatin1Char('\n')).toStdString();
    }
}

// The item of a page whose text begins with the words given, or null.
CItem* ItemSaying(CPage& page, const char* start)
{
    for (const auto& child : page.GetChildren())
        if (child->m_strText.GetUtf8().Left(int(strlen(start))) == CString(start))
            return child.get();
    return nullptr;
}

// Runs the menu entry as the user chooses it, answering its dialogs with answer.
void Choose(TutorialOpen& t, const char* path, const std::function<int(CDialog&)>& answer)
{
    QAction* entry = t.Entry(QString::fromUtf8(path));
    ASSERT_NE(entry, nullptr) << path;
    t.d.app.MainFrame()->UpdateCmdUI();
    ASSERT_TRUE(entry->isEnabled()) << path;
    const CDialog::ModalHook previous = CDialog::SetModalHook(answer);
    entry->trigger();
    QCoreApplication::processEvents();
    CDialog::SetModalHook(previous);
}

// The words of the dialogs a menu entry opens, each dialog cancelled.
QStringList WordsOf(TutorialOpen& t, const char* path)
{
    QStringList words;
    Choose(t, path, [&](CDialog& dlg) {
        words << DialogWords(dlg);
        return int(IDCANCEL);
    });
    return words;
}

TEST(Tutorial, TheStepsItsPagesDescribeDoWhatTheySay)
{
    TutorialOpen t;
    ASSERT_NE(t.project, nullptr);
    QWidget* main = t.d.app.MainFrame();
    auto key = [&](Qt::Key k) {
        t.d.app.MainFrame()->UpdateCmdUI();
        QTest::keyClick(t.view->CanvasWidget(), k);
        QCoreApplication::processEvents();
    };
    auto current = [&] { return CString(t.view->CurrentPage()->m_title.GetUtf8()); };

    // Welcome: the pages stand in the site tree by name, this one last; PgUp steps back
    // through them, PgDown has nowhere to go and is greyed
    ASSERT_EQ(current(), "Welcome");
    CPage* welcome = t.view->CurrentPage();
    ASSERT_NE(ItemSaying(*welcome, "Move between the pages"), nullptr);
    SaveShot(main, "welcome");
    key(Qt::Key_PageDown);
    EXPECT_EQ(current(), "Welcome");
    EXPECT_FALSE(t.Entry(QStringLiteral("View/Next Page"))->isEnabled());
    key(Qt::Key_PageUp);
    EXPECT_EQ(current(), "Texts");
    key(Qt::Key_PageUp);
    EXPECT_EQ(current(), "Publishing");
    key(Qt::Key_PageDown);
    EXPECT_EQ(current(), "Texts");

    // Placing: an insert follows the mouse; a symbol and a picture from a file stay in the middle
    CPage* placing = t.Page("Placing");
    ASSERT_NE(placing, nullptr);
    t.Show(placing);
    t.Select(nullptr);
    Choose(t, "Insert/Paragraph", [](CDialog& d) { return d.OnOK(), d.IsEnded() ? d.GetResult() : int(IDCANCEL); });
    EXPECT_EQ(t.view->GetDragMode(), DragMode::Placing) << "Insert/Paragraph follows the mouse";
    SaveShot(main, "placing-paragraph");
    QTest::mouseClick(t.view->CanvasWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.view->GetDragMode(), DragMode::Idle) << "the click sets it down";
    const size_t before = placing->GetChildren().size();
    Choose(t, "Insert/Symbol", [](CDialog& d) {
        auto* picker = dynamic_cast<DSymbolPicker*>(&d);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return int(IDCANCEL);
        // the keyboard: Return on the first glyph
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(picker->Grid(), &press);
        return d.IsEnded() ? d.GetResult() : int(IDCANCEL);
    });
    ASSERT_EQ(placing->GetChildren().size(), before + 1);
    const CItem& symbol = *placing->GetChildren().back();
    EXPECT_EQ(symbol.m_nType, ITEM_SYMBOL);
    EXPECT_EQ(t.view->GetDragMode(), DragMode::Idle) << "a symbol stays where it appears";
    EXPECT_NEAR(symbol.m_nX + symbol.m_nWidth / 2, placing->m_nWidth / 2, 1);
    QTemporaryDir files;
    QImage picture(160, 100, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    const QString file = files.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(file));
    const CFileChooser::DialogHook chooser = CFileChooser::SetDialogHook([&](CFileChooser& c, bool) {
        c.SetSelection(CString(), {CString::FromQString(file)});
        return true;
    });
    Choose(t, "Insert/Image", [](CDialog& d) {
        EXPECT_TRUE(DialogWords(d).contains(QStringLiteral("Load New Image from File")));
        d.SendNotify(DInsertImage::kLoadNew, BN_CLICKED);
        return d.IsEnded() ? d.GetResult() : int(IDCANCEL);
    });
    CFileChooser::SetDialogHook(chooser);
    ASSERT_EQ(placing->GetChildren().size(), before + 2);
    const CItem& image = *placing->GetChildren().back();
    EXPECT_EQ(image.m_nType, ITEM_IMAGE);
    EXPECT_EQ(t.view->GetDragMode(), DragMode::Idle) << "a picture from a file stays where it appears";
    EXPECT_NEAR(image.m_nX + image.m_nWidth / 2, placing->m_nWidth / 2, 1);
    SaveShot(main, "placing-symbol-and-picture");

    // the arrow keys move the selection by a pixel; Shift and a click add an item to it
    CItem* left = nullptr;
    CItem* right = nullptr;
    for (const auto& child : placing->GetChildren())
        if (child->m_nType == ITEM_SHAPE)
            (left ? right : left) = child.get();
    ASSERT_NE(right, nullptr);
    auto click = [&](CItem& item, Qt::KeyboardModifiers keys) {
        const CPoint at = t.view->PageToClient(CPoint(item.m_nX + 20, item.m_nY + 20));
        QTest::mouseMove(t.view, QPoint(at.x, at.y));
        QTest::mouseClick(t.view, Qt::LeftButton, keys, QPoint(at.x, at.y));
        QCoreApplication::processEvents();
    };
    click(*left, Qt::NoModifier);
    click(*right, Qt::ShiftModifier);
    EXPECT_EQ(t.view->CountSelected(), 2);
    const int leftX = left->m_nX, rightY = right->m_nY;
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(left->m_nX, leftX + 1);
    EXPECT_EQ(right->m_nY, rightY + 1);
    QTest::keyClick(t.view->CanvasWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(size_t(t.view->CountSelected()), placing->GetChildren().size()) << "Edit/Select All (Ctrl+A)";

    // Align/Position types the place, Item/Resize the size
    t.Select(placing->GetChildren().back().get());
    const QStringList position = WordsOf(t, "Align/Position");
    EXPECT_TRUE(position.contains(QStringLiteral("X")) && position.contains(QStringLiteral("Y")))
        << position.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(position.contains(QStringLiteral("Width"))) << position.join(QLatin1Char('|')).toStdString();
    const QStringList resize = WordsOf(t, "Item/Resize");
    EXPECT_TRUE(resize.contains(QStringLiteral("Width")) && resize.contains(QStringLiteral("Height")))
        << resize.join(QLatin1Char('|')).toStdString();

    // Texts: a paragraph's words are made bold and italic with the buttons above its text
    CPage* textsPage = t.Page("Texts");
    t.Show(textsPage);
    CItem* paragraph = ItemSaying(*textsPage, "A Paragraph holds");
    ASSERT_NE(paragraph, nullptr);
    ASSERT_NE(paragraph->m_strText.GetUtf8().Find("Bold or Italic button"), -1);
    t.Select(paragraph);
    bool bold = false, italic = false;
    Choose(t, "Item/Properties", [&](CDialog& d) {
        auto* editor = dynamic_cast<DEditText*>(&d);
        EXPECT_NE(editor, nullptr) << typeid(d).name();
        if (!editor)
            return int(IDCANCEL);
        QTextCursor words = editor->Editor()->textCursor();
        words.setPosition(2);
        words.setPosition(11, QTextCursor::KeepAnchor); // "Paragraph"
        editor->Editor()->setTextCursor(words);
        for (QAction* button : d.findChildren<QAction*>())
            if (button->toolTip() == QStringLiteral("Bold") || button->toolTip() == QStringLiteral("Italic"))
                button->trigger();
        bold = editor->Editor()->textCursor().charFormat().fontWeight() >= QFont::Bold;
        italic = editor->Editor()->textCursor().charFormat().fontItalic();
        return int(IDCANCEL);
    });
    EXPECT_TRUE(bold && italic);

    // Links: Page/Insert asks for the title, then the file name; later the title is Page/Search
    // Optimization's and the file name Page/Rename/Move's
    t.Show(t.Page("Links"));
    std::vector<std::string> asked;
    Choose(t, "Page/Insert", [&](CDialog& d) {
        asked.push_back(typeid(d).name());
        return int(IDCANCEL);
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], typeid(DTitle).name()) << "the title first";
    Choose(t, "Page/Insert", [&](CDialog& d) {
        asked.push_back(typeid(d).name());
        if (dynamic_cast<DTitle*>(&d)) {
            d.OnOK();
            return d.GetResult();
        }
        return int(IDCANCEL);
    });
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], typeid(DPageName).name()) << "then the file name";
    const QStringList title = WordsOf(t, "Page/Search Optimization");
    EXPECT_TRUE(title.contains(QStringLiteral("Title"))) << title.join(QLatin1Char('|')).toStdString();
    // the menu in the header band: a double click there works inside the band, one on the
    // menu opens its entries, Esc goes back to the page
    CPage* links = t.view->CurrentPage();
    CHeaderFooterItem* band = links->m_pHeaderBand;
    ASSERT_NE(band, nullptr);
    CItem* menu = nullptr;
    for (const auto& child : band->GetChildren())
        if (child->m_nType == ITEM_MENU)
            menu = child.get();
    ASSERT_NE(menu, nullptr);
    auto doubleClick = [&](CPoint page) {
        const CPoint at = t.view->PageToClient(page);
        QTest::mouseMove(t.view, QPoint(at.x, at.y));
        QTest::mouseClick(t.view, Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
        QTest::mouseDClick(t.view, Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
        QCoreApplication::processEvents();
    };
    doubleClick(CPoint(menu->m_nX + 40, -band->m_nHeight + menu->m_nY + menu->m_nHeight / 2));
    EXPECT_EQ(t.view->CurrentContainer(), static_cast<CGroupItem*>(band));
    std::vector<std::string> menuDialog;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
        menuDialog.push_back(typeid(d).name());
        const QStringList words = DialogWords(d);
        EXPECT_TRUE(words.contains(QStringLiteral("Make First")) && words.contains(QStringLiteral("+")));
        return int(IDCANCEL);
    });
    doubleClick(CPoint(menu->m_nX + 40, menu->m_nY + menu->m_nHeight / 2));
    CDialog::SetModalHook(previous);
    EXPECT_EQ(menuDialog, std::vector<std::string>{typeid(DMenu).name()});
    SaveShot(main, "links-inside-the-band");
    key(Qt::Key_Escape);
    EXPECT_EQ(t.view->CurrentContainer(), static_cast<CGroupItem*>(links));
    const QStringList renamed = WordsOf(t, "Page/Rename/Move");
    EXPECT_TRUE(renamed.contains(QStringLiteral("Name"))) << renamed.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(renamed.contains(QStringLiteral("Title"))) << renamed.join(QLatin1Char('|')).toStdString();

    // Pictures: every picture of the tutorial has the Alternate Text its page asks for
    int pictures = 0;
    for (const auto& page : t.project->m_pages)
        for (const auto& child : page->GetChildren())
            if (child->m_nType == ITEM_IMAGE && page.get() != placing) {
                ++pictures;
                EXPECT_FALSE(child->m_strText.IsEmpty())
                    << "a picture without alternate text on " << page->m_title.GetUtf8().GetString();
            }
    EXPECT_EQ(pictures, 3);
    CPage* picturesPage = t.Page("Pictures");
    t.Show(picturesPage);
    for (const auto& child : picturesPage->GetChildren())
        if (child->m_nType == ITEM_IMAGE)
            t.Select(child.get());
    CString alt;
    Choose(t, "Item/Properties", [&](CDialog& d) {
        alt = d.GetDlgItemText(DImage::kAltText);
        return int(IDCANCEL);
    });
    EXPECT_EQ(alt, "Blue and green mountain ridges under a pale sky");
    // and Action/Link makes a picture lead somewhere, as the links page says
    t.d.app.MainFrame()->UpdateCmdUI();
    EXPECT_TRUE(t.Entry(QStringLiteral("Action/Link"))->isEnabled());
    SaveShot(main, "pictures");
}

} // namespace

} // namespace tutorial_steps_test
