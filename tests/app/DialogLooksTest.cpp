// The dialogs as a user sees them: every dialog opened from its menu entry or its item, its
// texts whole inside their controls, address fields wide enough to read an address, lists
// that show a row as chosen only when it is, and the text editors' toolbars with pictures
// and tooltips. OK and Cancel close each dialog. Each dialog is left as a screenshot
// (dialogs/<name>.png among the test's artifacts).
#include "DesignerFixture.h"
#include "support/Artifacts.h"

#include "controls/ColorControl.h"
#include "controls/DialogToolBar.h"
#include "dialogs/CodeTextDialogs.h"
#include "dialogs/EditText.h"
#include "framework/ui/AccessibleNames.h"
#include "document/KJDoc.h"
#include "editor/commands/ItemKinds.h"
#include "framework/core/MessageBox.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/TextStyle.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace dialog_looks_test {

namespace {

// The text as drawn: a single '&' marks a mnemonic and takes no room.
QString Drawn(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int TextWidth(const QWidget& w, const QString& text)
{
    int widest = 0;
    for (const QString& line : Drawn(text).split(QLatin1Char('\n')))
        widest = std::max(widest, w.fontMetrics().horizontalAdvance(line));
    return widest;
}

// Every label, button, check box, radio button and colour button of the dialog whose text
// is wider than the room its control gives it, described for the failure message.
std::vector<std::string> ClippedTexts(QWidget& dialog)
{
    std::vector<std::string> clipped;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog))
            continue;
        QStyle* style = w->style();
        QString text;
        int need = 0, room = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            if (label->wordWrap()) {
                // a wrapped label needs the height of its lines at its width
                need = label->heightForWidth(label->width());
                room = label->height();
            } else {
                need = TextWidth(*label, text) + 2 * label->margin() + std::max(label->indent(), 0);
                room = label->contentsRect().width();
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            text = check->text();
            need = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check)
                + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) + TextWidth(*check, text);
            room = check->contentsRect().width();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            text = radio->text();
            need = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio)
                + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) + TextWidth(*radio, text);
            room = radio->contentsRect().width();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            if (text.isEmpty())
                continue;
            need = TextWidth(*button, text) + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button)
                + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            room = button->contentsRect().width();
        } else if (auto* color = dynamic_cast<CColorButton*>(w)) {
            text = color->Caption();
            need = 24 + TextWidth(*color, text); // the swatch, then the caption
            room = color->contentsRect().width();
        } else {
            continue;
        }
        if (!text.isEmpty() && need > room)
            clipped.push_back(std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\" needs "
                              + std::to_string(need) + " px, has " + std::to_string(room));
    }
    return clipped;
}

// A typical web address, which an address field shows whole.
int AddressWidth(const QWidget& field)
{
    return field.fontMetrics().horizontalAdvance(QStringLiteral("https://www.example.com/media/movie.mp4"));
}

// Pixels of the selection colour in the list's rows.
int HighlightPixels(QTreeWidget& list)
{
    const QImage rows = list.viewport()->grab().toImage();
    const QRgb highlight = list.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < rows.height(); ++y)
        for (int x = 0; x < rows.width(); ++x)
            count += (rows.pixel(x, y) | 0xFF000000u) == (highlight | 0xFF000000u) ? 1 : 0;
    return count;
}

size_t PictureHash(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    return qHash(QByteArray(reinterpret_cast<const char*>(argb.constBits()), int(argb.sizeInBytes())));
}

struct Opening {
    std::string name;
    std::function<void()> open;
    int addressField = 0; // a control that holds an address or a path; 0 when none
};

// The designer with a page holding an item of a kind, selected, whose properties a
// dialog shows; the dialog's first opening is looked at, nested ones are cancelled.
struct Walk : apptest::RunningDesigner {
    CKJDoc& Doc() { return *view->GetProject(); }
    CPage* Page() { return view->CurrentPage(); }

    CItem* AddSelected(int type)
    {
        Page()->DeleteAllChildren();
        CItem* item = CreateItem(type);
        item->m_bPositioned = 1;
        item->m_nX = 40;
        item->m_nY = 40;
        item->m_nWidth = 240;
        item->m_nHeight = 120;
        if (item->m_strText.IsEmpty())
            item->m_strText.FromUtf8("Some words");
        Page()->AddChild(item);
        item->SetSiteStyles(&Doc().m_styles);
        item->RecalcLayout();
        item->m_bSelected = 1;
        return item;
    }
    void Menu(UINT id)
    {
        app.MainFrame()->UpdateCmdUI();
        QAction* entry = MainMenuEntry(id);
        ASSERT_NE(entry, nullptr) << "command " << id << " is not on the main menu";
        ASSERT_TRUE(entry->isEnabled()) << "command " << id << " is disabled";
        entry->trigger();
        QCoreApplication::processEvents();
    }
    void OnItem(int type, UINT id)
    {
        AddSelected(type);
        ExecuteCommand(view, id);
        QCoreApplication::processEvents();
    }
};

std::vector<Opening> Openings(Walk& w)
{
    std::vector<Opening> out = {
        {"Website Settings", [&w] { w.Menu(ID_WEBSITE_SETTINGS); }, 1000},
        {"Website Layout", [&w] { w.Menu(ID_WEBSITE_LAYOUT); }},
        {"Style Classes",
         [&w] {
             w.Doc().m_styleClasses.clear();
             w.Doc().m_styleClasses.push_back(std::make_unique<CStyleClass>(1, 1));
             w.Doc().m_styleClasses.push_back(std::make_unique<CStyleClass>(2, 2));
             w.Menu(ID_STYLE_CLASSES);
         }},
        {"Default Link Style", [&w] { w.Menu(ID_STYLE_DEFAULT_LINK); }},
        {"Default Font", [&w] { w.Menu(ID_STYLE_DEFAULT_FONT); }},
        {"Insert PHP", [&w] { w.Menu(ID_INSERT_PHP); }},
        {"Page Title", [&w] { w.Menu(ID_PAGE_TITLE); }},
        {"Page Setup", [&w] { w.Menu(ID_PAGE_SETUP); }},
        {"Item Background", [&w] { w.OnItem(ITEM_SHAPE, ID_ITEM_BACKGROUND); }},
        {"Item Padding", [&w] { w.OnItem(ITEM_TEXT, ID_ITEM_PADDING); }},
        {"Link", [&w] { w.OnItem(ITEM_TEXT, ID_ACTION_LINK); }},
        {"On Click", [&w] { w.OnItem(ITEM_TEXT, ID_ACTION_ONCLICK); }},
    };
    // the address each kind's dialog holds
    const std::map<int, int> addressFields = {
        {ITEM_EXTERNAL_IMAGE, 1021}, {ITEM_FLASH, 1021}, {ITEM_VIDEO_STREAM, 1000}, {ITEM_AUDIO_STREAM, 1028}};
    for (int type = 0; type < 64; ++type) {
        const ItemKind* row = FindItemKind(type);
        if (!row || !row->properties)
            continue;
        const auto field = addressFields.find(type);
        out.push_back({std::string("Properties ") + row->undo + " " + std::to_string(type),
                       [&w, type] { w.OnItem(type, ID_ITEM_PROPERTIES); },
                       field == addressFields.end() ? 0 : field->second});
    }
    return out;
}

std::string FileName(const std::string& name)
{
    std::string out;
    for (char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// Looks at the dialog as it stands open: texts, address field, lists, every control's name
// for a screen reader; then the picture.
void LookAt(CDialog& d, const Opening& opening)
{
    SCOPED_TRACE(opening.name);
    d.show();
    QApplication::setActiveWindow(&d);
    QCoreApplication::processEvents();
    for (const std::string& unnamed : UnnamedControls(d))
        ADD_FAILURE() << opening.name << ": no name for a screen reader: " << unnamed;
    for (const std::string& wrong : MisnamedControls(d))
        ADD_FAILURE() << opening.name << ": " << wrong;
    for (const std::string& text : ClippedTexts(d))
        ADD_FAILURE() << opening.name << ": " << text;
    if (opening.addressField) {
        QWidget* field = d.GetDlgItem(opening.addressField);
        EXPECT_TRUE(qobject_cast<QLineEdit*>(field)) << "control " << opening.addressField << " is no edit";
        if (field) {
            EXPECT_GE(field->width(), AddressWidth(*field)) << "the address field is too narrow for an address";
        }
    }
    // every entry of a list shows whole (Insert PHP's longest was cut)
    for (QListWidget* list : d.findChildren<QListWidget*>()) {
        if (!list->isVisibleTo(&d))
            continue;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* entry = list->item(row);
            const int need = list->fontMetrics().horizontalAdvance(entry->text())
                + (entry->icon().isNull() ? 0 : list->iconSize().width());
            EXPECT_LE(need, list->viewport()->width())
                << "the list entry \"" << entry->text().toStdString() << "\" is cut";
        }
    }
    // with the focus in a list and no row selected, no row looks selected
    for (QTreeWidget* list : d.findChildren<QTreeWidget*>()) {
        if (!list->isVisibleTo(&d) || list->topLevelItemCount() == 0 || !list->selectedItems().isEmpty())
            continue;
        list->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!list->currentItem() || list->currentItem()->isSelected())
            << "the current row is not a selected one";
        EXPECT_EQ(HighlightPixels(*list), 0) << "a row is drawn as selected while none is";
    }
    QImage picture = d.grab().toImage();
    picture.save(testsupport::ArtifactPath(
        QStringLiteral("dialogs/%1.png").arg(QString::fromStdString(FileName(opening.name)))));
    // what each choice shows is named as it appears (the fields of another kind of fill)
    for (QRadioButton* choice : d.findChildren<QRadioButton*>()) {
        if (!choice->isVisibleTo(&d) || !choice->isEnabled() || choice->isChecked())
            continue;
        choice->click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (const std::string& unnamed : UnnamedControls(d))
            ADD_FAILURE() << opening.name << ", " << choice->text().toStdString()
                          << " chosen: no name for a screen reader: " << unnamed;
        for (const std::string& wrong : MisnamedControls(d))
            ADD_FAILURE() << opening.name << ", " << choice->text().toStdString() << " chosen: " << wrong;
    }
}

} // namespace

TEST(DialogLooks, EveryDialogShowsItsTextsWholeAndClosesWithOkAndCancel)
{
    Walk w;
    ASSERT_NE(w.view, nullptr);
    const std::vector<Opening> openings = Openings(w);
    ASSERT_GT(openings.size(), 40u);
    for (const bool ok : {false, true}) {
        for (const Opening& opening : openings) {
            SCOPED_TRACE(opening.name + (ok ? ", OK" : ", Cancel"));
            MessageRecorder messages; // an OK the dialog refuses says why
            int depth = 0, seen = 0;
            bool ended = false;
            int result = 0;
            const CDialog::ModalHook before = CDialog::SetModalHook([&](CDialog& d) {
                if (depth++ == 0 && seen++ == 0) {
                    if (!ok) // the pictures once, with the dialog as it opened
                        LookAt(d, opening);
                    if (ok)
                        d.OnOK();
                    else
                        d.OnCancel();
                    ended = d.IsEnded();
                    result = d.GetResult();
                    d.hide();
                }
                --depth;
                return d.IsEnded() ? d.GetResult() : IDCANCEL;
            });
            opening.open();
            CDialog::SetModalHook(before);
            ASSERT_GE(seen, 1) << "no dialog opened"; // an OK may go on to the next step's dialog
            if (ok) {
                // an OK the dialog refuses says why
                EXPECT_TRUE((ended && result == IDOK) || !messages.messages.empty())
                    << "OK neither closed the dialog nor said why";
            } else {
                EXPECT_TRUE(ended && result == IDCANCEL) << "Cancel did not close the dialog";
            }
        }
    }
}

// The rich-text editor's toolbar: each button with its picture and its tooltip.
TEST(DialogLooks, RichTextToolbarHasPicturesAndTooltips)
{
    const struct {
        UINT id;
        const char* tooltip;
    } buttons[] = {
        {32831, "Cut"},
        {32832, "Copy"},
        {32833, "Paste Unformatted"},
        {32842, "Paste Formatted"},
        {32834, "Undo"},
        {32988, "Align Left"},
        {32989, "Align Center"},
        {32990, "Align Right"},
        {33068, "Align Justify"},
        {32835, "Bold"},
        {32836, "Italic"},
        {32837, "Underline"},
        {32850, "Strikeout"},
        {32961, "Teletype"},
        {32838, "Text Color"},
        {32851, "Remove All Formatting"},
        {32862, "Smaller Font"},
        {32863, "Larger Font"},
        {32843, "Font Size 7.5pt"},
        {32845, "Font Size 9pt"},
        {32846, "Font Size 12pt"},
        {32847, "Font Size 13.5pt"},
        {32848, "Font Size 18pt"},
        {32849, "Font Size 24pt"},
        {32844, "Font Size 36pt"},
        {32852, "Link"},
        {32860, "Special Character"},
        {32923, "Bullet"},
    };
    DEditText dlg;
    auto* bar = dlg.findChild<CDialogToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::set<size_t> pictures;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        QAction* action = bar->Action(b.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip().toStdString(), b.tooltip);
        // a screen reader says the words, not the glyph drawn as a caption ("Cp", "P+")
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(tessel::AccessibleNameOf(*button).toStdString(), b.tooltip);
        // a picture of the program's, drawn for both resolutions, not a label in a box
        EXPECT_TRUE(action->icon().availableSizes().contains(QSize(32, 32)));
        const QImage picture = action->icon().pixmap(QSize(16, 16)).toImage();
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, 8) << "the picture is empty";
        pictures.insert(PictureHash(picture));
    }
    EXPECT_EQ(pictures.size(), std::size(buttons)) << "two commands share one picture";
}

// The HTML dialog's toolbar: each button with a picture of its own and a tooltip naming it.
TEST(DialogLooks, HtmlToolbarHasPicturesAndTooltips)
{
    DHtml dlg;
    auto* bar = dlg.findChild<CDialogToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::set<QString> tooltips;
    std::set<size_t> pictures;
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_FALSE(action->toolTip().isEmpty());
        tooltips.insert(action->toolTip());
        EXPECT_EQ(tessel::AccessibleNameOf(*bar->widgetForAction(action)), action->toolTip());
        EXPECT_TRUE(action->icon().availableSizes().contains(QSize(32, 32))) << "no picture of the program's";
        const QImage picture = action->icon().pixmap(QSize(16, 16)).toImage();
        pictures.insert(PictureHash(picture));
    }
    EXPECT_EQ(buttons, 27);
    EXPECT_EQ(int(tooltips.size()), buttons) << "two buttons share a tooltip";
    EXPECT_EQ(int(pictures.size()), buttons) << "two buttons share a picture";
}

// The colour dialog's web colour list names the colour a finished hex entry gave, not the
// one before it (while the number is typed it is left alone).
TEST(DialogLooks, WebColorListFollowsAFinishedHexEntry)
{
    struct Case {
        COLORREF start;
        const char* typed;
        const char* listed; // empty: no web colour
    } cases[] = {{RGB(255, 0, 0), "0000FF", "blue"}, {RGB(255, 0, 0), "010203", ""}, {RGB(1, 2, 3), "FFFFFF", "white"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DChooseColor dlg;
        dlg.m_initialColor = dlg.m_currentColor = c.start;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        dlg.OnInitDialog();
        auto* hex = static_cast<QLineEdit*>(dlg.GetDlgItem(1016));
        hex->setFocus();
        hex->setText(QString::fromLatin1(c.typed));
        dlg.GetDlgItem(1001)->setFocus(); // the entry is done
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.m_pWebList->currentText().toStdString(), c.listed);
        EXPECT_EQ(dlg.GetDlgItemText(1016), c.typed);
    }
}

} // namespace dialog_looks_test
