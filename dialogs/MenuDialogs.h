// Menu dialogs: the entry lists and both levels' look of a drop-down menu (DMenu) and one
// entry (DMenuItem). List changes take effect at once (the opener's edit scope puts them
// back on Cancel); the look fields at OK.
#pragma once
#include "controls/DialogTemplate.h"
#include "framework/ui/Dialog.h"

#include <memory>
#include <vector>

class CKJDoc;
class CMenuEntry;
class CMenuItem;
class QListWidget;

extern const DlgTemplate kMenuTemplate;
extern const DlgTemplate kMenuItemTemplate;

// The level changes of the top list, computed from each sub entry's old level: moving the
// top entry at from to to (Make First: to 0, Make Last: to count - 1), removing the one at
// at (its own sub entries are removed by the caller), inserting one after at.
int LevelAfterMove(int level, int from, int to);
int LevelAfterRemove(int level, int at);
int LevelAfterInsert(int level, int after);

class DMenuItem : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kText = 1000,
        kTooltip = 1001,
        kNoLink = 1043, // the three link kinds: consecutive, in kind order
        kPageLink = 1044,
        kUrlLink = 1045,
        kPage = 1018,
        kUrl = 1011,
        kArguments = 1014,
        kNewWindow = 1002,
        kColor = 1050,
        kBold = 1003,
        kItalic = 1004,
    };

    explicit DMenuItem(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CKJDoc* m_pDoc = nullptr;
    CMenuEntry* m_pEntry = nullptr;

private:
    void UpdateControls();
    void OnPageChosen();
};

class DMenu : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kTopList = 1078,
        kSubList = 1079,
        kTopAdd = 1025,
        kTopRemove = 1026,
        kTopFirst = 1027,
        kTopLast = 1028,
        kSubAdd = 1035,
        kSubRemove = 1036,
        kSubFirst = 1037,
        kSubLast = 1038,
        // the top menu's look
        kFace = 1040,
        kSize = 1041,
        kBold = 1042,
        kItalic = 1043,
        kDecoration = 1044,
        kColor = 1050,
        kOverColor = 1051,
        kOverBold = 1045,
        kOverItalic = 1046,
        kOverDecoration = 1047,
        kAlign = 1048,
        kSeparator = 1049,
        kSeparatorColor = 1052,
        kBackground = 1030,
        kBorder = 1031,
        // the sub menu's look
        kSubFace = 1060,
        kSubSize = 1061,
        kSubBold = 1062,
        kSubItalic = 1063,
        kSubDecoration = 1064,
        kSubColor = 1053,
        kSubOverColor = 1054,
        kSubOverBackColor = 1055,
        kSubWidth = 1065,
        kSubOverBold = 1066,
        kSubOverItalic = 1067,
        kSubOverDecoration = 1068,
        kSubBackground = 1032,
        kSubBorder = 1033,
    };

    explicit DMenu(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CMenuItem* m_pItem = nullptr;
    CKJDoc* m_pDoc = nullptr;

    // The list buttons and double clicks.
    void OnTopAdd();
    void OnTopRemove();
    void OnTopMove(bool first);
    void OnSubAdd();
    void OnSubRemove();
    void OnSubMove(bool first);
    void OnEdit(bool top);
    QListWidget* TopList() const;
    QListWidget* SubList() const;

private:
    void FillSubs();
    void UpdateButtons();
    CMenuEntry* EntryOf(QListWidget* list, int row) const;
    bool RunEntry(CMenuEntry& entry);
    void OnBackground(bool sub);
    void OnSubBorder();
};
