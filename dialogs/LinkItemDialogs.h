// The Link item dialog, the bullet dialog and the default link style dialog. DLinkItem and
// DBullet bind into the item (the opener's edit scope is the way back); the link style
// is edited on a copy that reaches the record only on OK, since no item snapshot holds it.
#pragma once
#include "controls/DialogTemplate.h"
#include "framework/ui/Dialog.h"
#include "model/TextStyle.h"

#include <optional>

class CItem;
class CKJDoc;
class CLinkItem;

extern const DlgTemplate kLinkItemTemplate;
extern const DlgTemplate kBulletTemplate;
extern const DlgTemplate kDefaultLinkStyleTemplate;

class DDefaultLinkStyle : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kColor = 1019,
        kBackColor = 1042,
        kOverColor = 1026,
        kOverBackColor = 1029,
        kBold = 1020,
        kOverBold = 1022,
        kItalic = 1021,
        kOverItalic = 1023,
        kUnderline = 1036,
        kOverUnderline = 1038,
        kViewCode = 1062,
    };

    explicit DDefaultLinkStyle(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CLinkStyle* m_pStyle = nullptr; // written at OK

private:
    void OnViewCode();
    CLinkStyle m_edit;
};

class DBullet : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kBullets = 1078,
        kColor = 1019,
        kShading = 1018,
        kShadow = 1016,
    };

    explicit DBullet(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CItem* m_pItem = nullptr;
};

class DLinkItem : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kText = 1028,
        kAllowTags = 1002,
        kDestination = 1065, // "Destination Address"
        kStyle = 1037,       // the site's default link style
        kColor = 1019,
        kFace = 1018,
        kSize = 1066,
        kBold = 1020,
        kItalic = 1023,
        kUnderline = 1036,
        kBackground = 1058,
        kPadding = 1047,
        kBorder = 1063,
        kBullet = 1060,
        kOverColor = 1021,
        kOverBorderColor = 1022,
        kOverBold = 1024,
        kOverItalic = 1025,
        kOverUnderline = 1038,
        kOverBackground = 1055,
        kTransitionTime = 1026,
    };

    explicit DLinkItem(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CLinkItem* m_pItem = nullptr;
    CKJDoc* m_pDoc = nullptr;
    int m_bTextLocked = 0;
    // Set when the default link style was changed from here (written to the site at OK).
    int m_bDefaultStyleChanged = 0;

private:
    void OnStyle();
    std::optional<CLinkStyle> m_pendingStyle;
};
