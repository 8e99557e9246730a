// Lists of site objects edited in one dialog: DCloneToPage (the pages an item appears
// on) and DCategories (the entries and styles of a Categories item).
#pragma once
#include "controls/DialogKit.h"
#include "controls/DialogTemplate.h"
#include "framework/ui/Dialog.h"

#include <memory>
#include <vector>

class CCategoriesItem;
class CItem;
class CItemLink;
class CKJDoc;
class CPage;

extern const DlgTemplate kCloneToPageTemplate;
extern const DlgTemplate kCategoriesTemplate;

class DCloneToPage : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kPages = 1167,
    };

    explicit DCloneToPage(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CKJDoc* m_pDoc = nullptr;
    CPage* m_pPage = nullptr; // the item's own page
    CItem* m_pItem = nullptr;
    std::vector<CPage*> m_result;
    CReportList* List() const;
    // Toggles a row as a click does (the own page's row never changes).
    void ToggleRow(int row);
};

class DCategories : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kText = 1028,
        kCategories = 1078,
        kAdd = 1025,
        kEdit = 1027,
        kDelete = 1026,
        kBringToFront = 1029,
        kSendToBack = 1030,
        kHeaderFace = 1018,
        kHeaderSize = 1000,
        kHeaderBold = 1001,
        kHeaderItalic = 1009,
        kHeaderUnderline = 1036,
        kHeaderColor = 1019,
        kHeaderSpace = 1011,
        kItemFace = 1020,
        kItemSize = 1002,
        kItemBold = 1003,
        kItemItalic = 1010,
        kItemColor = 1021,
        kItemSpace = 1012,
        kBullet = 1060,
        kPadding = 1047,
        kBorder = 1063,
    };

    explicit DCategories(QWidget* parent = nullptr);
    ~DCategories() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    CCategoriesItem* m_pItem = nullptr;
    CKJDoc* m_pDoc = nullptr;
    CReportList* List() const;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnMove(bool toTop);

private:
    std::vector<std::unique_ptr<CItemLink>> m_added; // made by Add, owned until OK
};
