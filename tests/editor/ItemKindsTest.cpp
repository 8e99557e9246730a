// The table of item kinds that Insert and Item/Properties both read: its shape, the
// commands that find a kind, and that a replaced step of a row is what both commands run.
#include "InsertTestSupport.h"

#include "editor/KJView.h"
#include "editor/ViewContextMenu.h"
#include "editor/commands/Commands.h"
#include "editor/commands/ItemKinds.h"
#include "model/ItemTypes.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <typeinfo>
#include <utility>

using namespace edtest;
using namespace instest;

namespace {

TEST(ItemKinds, OneRowPerTypeInTypeOrderAndEachInsertCommandNamesItsKind)
{
    std::set<int> types;
    int previous = -1;
    for (const ItemKind& kind : ItemKinds()) {
        EXPECT_GT(kind.type, previous) << "ordered by type code, each once";
        previous = kind.type;
        types.insert(kind.type);
        EXPECT_TRUE(kind.properties) << kind.type << ": every kind has its properties step";
        if (kind.commandId) {
            EXPECT_EQ(FindInsertKind(kind.commandId), &kind) << kind.type;
        }
        for (const InsertRow& row : kind.inserts)
            EXPECT_EQ(FindInsertKind(row.id), &kind) << kind.type << ": " << row.id;
        EXPECT_EQ(FindItemKind(kind.type), &kind);
    }
    EXPECT_EQ(types.size(), ItemKinds().size());
    EXPECT_EQ(FindItemKind(ITEM_PAGE), nullptr);
}

TEST(ItemKinds, VariantCommandsFindTheKindTheyMake)
{
    const struct {
        UINT id;
        int type;
    } cases[] = {
        {ID_INSERT_SHAPE, ITEM_SHAPE},
        {ID_INSERT_TAB, ITEM_SHAPE},
        {ID_INSERT_GRADIENT, ITEM_SHAPE},
        {ID_FORM_LIST, ITEM_LIST_CONTROL},
        {ID_FORM_DROPDOWN, ITEM_LIST_CONTROL},
        {ID_INSERT_GROUP, ITEM_GROUP},
        {ID_INSERT_SCROLLAREA, ITEM_GROUP},
        {ID_FORM_SUBMIT, ITEM_SUBMIT_BUTTON},
        {ID_FORM_FILE_CHOOSER, ITEM_SUBMIT_BUTTON},
        {ID_FORM_COLOR_PICKER, ITEM_SUBMIT_BUTTON},
        {ID_FORM_NEW, ITEM_FORM},
        {ID_INSERT_IMAGE, ITEM_IMAGE},
        {ID_INSERT_GALLERY, ITEM_GALLERY},
        {ID_INSERT_LINK, ITEM_LINK},
    };
    for (const auto& c : cases) {
        const ItemKind* kind = FindInsertKind(c.id);
        ASSERT_NE(kind, nullptr) << c.id;
        EXPECT_EQ(kind->type, c.type) << c.id;
    }
    EXPECT_EQ(FindInsertKind(ID_EDIT_COPY), nullptr);
}

// Each kind the editor knows is a kind of the model that its factory makes, and each insert
// command belongs to one row only.
TEST(ItemKinds, EachRowIsAModelKindWithAFactoryAndEachCommandHasOneRow)
{
    std::map<int, int> rowsOfType;
    std::map<unsigned, int> rowsOfCommand;
    for (const ItemKind& kind : ItemKinds()) {
        ++rowsOfType[kind.type];
        const ItemTypeRow* model = FindItemTypeRow(kind.type);
        ASSERT_NE(model, nullptr) << kind.type;
        EXPECT_NE(model->make, nullptr) << kind.type;
        if (kind.commandId)
            ++rowsOfCommand[kind.commandId];
        for (const InsertRow& row : kind.inserts)
            ++rowsOfCommand[row.id];
    }
    for (const auto& [type, rows] : rowsOfType)
        EXPECT_EQ(rows, 1) << "type " << type;
    for (const auto& [id, rows] : rowsOfCommand)
        EXPECT_EQ(rows, 1) << "command " << id;
}

// The other way round: every code of the model's table that makes an item for a page has
// its editor row, so a new kind cannot be forgotten here. Pages and bands are not inserted;
// site files, masters and pictures are made by no factory.
TEST(ItemKinds, EveryCodeOfTheModelThatMakesAnItemHasItsRow)
{
    const std::set<int> notItems = {ITEM_PAGE, ITEM_HEADER_FOOTER};
    int rows = 0;
    for (const ItemTypeRow& model : ItemTypeRows()) {
        const bool item = model.make && !notItems.count(model.type);
        EXPECT_EQ(FindItemKind(model.type) != nullptr, item) << "type " << model.type;
        rows += item ? 1 : 0;
    }
    EXPECT_EQ(std::size_t(rows), ItemKinds().size());
}

// A view that notes which commands are registered on it.
struct RegisteringView : CKJView {
    std::vector<UINT> ids;
    void OnCommand(UINT id, std::function<void()> handler) override
    {
        ids.push_back(id);
        CKJView::OnCommand(id, std::move(handler));
    }
};

// Every command the insert commands register reaches the row of the kind it makes (Icon
// makes images from files and PDF a site file: neither is a kind's row), every command of
// a row is registered, and running a row's command adds one item of the row's type.
TEST(ItemKinds, EveryRegisteredInsertCommandReachesTheRowOfWhatItMakes)
{
    RegisteringView registering;
    RegisterInsertCommands(registering);
    const std::set<UINT> registered(registering.ids.begin(), registering.ids.end());
    const std::set<UINT> withoutRow = {ID_INSERT_ICON, ID_INSERT_PDF};
    for (UINT id : registered)
        EXPECT_EQ(FindInsertKind(id) != nullptr, withoutRow.count(id) == 0) << id;
    std::set<UINT> ofRows;
    for (ItemKind& kind : ItemKinds()) {
        if (kind.commandId)
            ofRows.insert(kind.commandId);
        for (const InsertRow& row : kind.inserts) {
            ofRows.insert(row.id);
            SCOPED_TRACE(row.undo);
            EditCanvas c;
            c.LayOut();
            Messages yes(IDYES);
            const InsertDialog insert = std::exchange(kind.insert, [](CEditorContext&, CItem&) { return true; });
            ExecuteCommand(&c.view(), row.id);
            kind.insert = insert;
            ASSERT_EQ(c.page->GetChildCount(), 1) << row.id;
            EXPECT_EQ(c.page->GetChild(0)->m_nType, kind.type) << row.id;
            ASSERT_EQ(c.doc.UndoRecordsForTests().GetCount(), 1u);
            EXPECT_EQ(c.doc.UndoRecordsForTests().GetHead()->m_strDescription, row.undo);
        }
    }
    for (UINT id : ofRows)
        EXPECT_EQ(registered.count(id), 1u) << id << " is a row's command but not registered";
    EXPECT_EQ(registered.size(), ofRows.size() + withoutRow.size());
}

// One row, two commands: Insert runs the row's insert step on the new item, and
// Item/Properties the row's properties step on the selected one.
TEST(ItemKinds, InsertAndPropertiesReadTheSameRow)
{
    EditCanvas c;
    c.LayOut();
    ItemKind* kind = FindItemKind(ITEM_TEXT);
    ASSERT_NE(kind, nullptr);
    const InsertDialog insert = std::exchange(kind->insert, [](CEditorContext&, CItem& item) {
        item.m_strText = CWString(u"from the row");
        return true;
    });
    CItem* edited = nullptr;
    const PropertiesDialog properties = std::exchange(kind->properties, [&edited](PropertiesRun& run) {
        edited = &run.item;
        return int(IDCANCEL);
    });
    ExecuteCommand(&c.view(), ID_INSERT_TEXT);
    ASSERT_EQ(c.page->GetChildCount(), 1);
    CItem* text = c.page->GetChild(0);
    EXPECT_EQ(text->m_strText, CWString(u"from the row"));
    c.view().DeselectAll();
    c.view().SelectItem(text);
    ExecuteCommand(&c.view(), ID_ITEM_PROPERTIES);
    EXPECT_EQ(edited, text);
    kind->insert = insert;
    kind->properties = properties;
}

// The kinds whose insert edits the new item in its properties dialog open the same dialog
// class for both commands (each cancelled here).
TEST(ItemKinds, KindsThatShareTheirDialogOpenTheSameOneForInsertAndProperties)
{
    Messages yes(IDYES);
    const struct {
        int type;
        UINT insert;
    } cases[] = {
        {ITEM_PARAGRAPH, ID_INSERT_PARAGRAPH}, {ITEM_TEXT, ID_INSERT_TEXT},
        {ITEM_SHAPE, ID_INSERT_SHAPE},         {ITEM_LIST, ID_INSERT_LIST},
        {ITEM_FLASH, ID_INSERT_FLASH},         {ITEM_MARQUEE, ID_INSERT_MARQUEE},
        {ITEM_LINK, ID_INSERT_LINK},           {ITEM_ARTISTIC_TEXT, ID_INSERT_ARTISTIC},
        {ITEM_PAYPAL, ID_INSERT_PAYPAL},       {ITEM_EXTERNAL_WEBSITE, ID_INSERT_EXTERNAL_WEBSITE},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        EditCanvas c;
        c.LayOut();
        std::vector<std::string> opened;
        Modal cancel([&opened](CDialog& dlg) {
            opened.push_back(typeid(dlg).name());
            return Cancel(dlg);
        });
        CItem* item = NewInsertItem(c.doc, k.type);
        ASSERT_NE(item, nullptr);
        item->SetSiteStyles(&c.doc.m_styles);
        c.page->AddChild(item);
        c.view().SelectItem(item);
        ExecuteCommand(&c.view(), ID_ITEM_PROPERTIES);
        ExecuteCommand(&c.view(), k.insert);
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0], opened[1]);
        EXPECT_EQ(c.page->GetChildCount(), 1) << "the cancelled insert added nothing";
    }
}

// Whether a kind has a popup in the canvas's context menu is its row's to say: a kind not
// marked kKindNoItemMenu finds its popup there, so a new kind never goes without one unseen.
TEST(ItemKinds, EachKindHasTheItemMenuItsRowSays)
{
    const CMenu menu = MakeViewContextMenu();
    int withMenu = 0;
    for (const ItemKind& kind : ItemKinds()) {
        SCOPED_TRACE(GetItemTypeName(kind.type));
        const int index = kind.type + int(POPUP_ITEM_OFFSET);
        if (KindHas(kind.type, kKindNoItemMenu)) {
            EXPECT_GE(index, int(menu.items.size())) << "a popup of the menu no kind reaches";
            continue;
        }
        ASSERT_LT(index, int(menu.items.size())) << "no popup in the context menu: add one or mark the row";
        EXPECT_TRUE(menu.items[size_t(index)].isPopup);
        EXPECT_FALSE(menu.items[size_t(index)].popup.empty());
        ++withMenu;
    }
    EXPECT_GT(withMenu, 30);
}

} // namespace
