// Dialogs of the embedded widgets: the payment button, the Facebook page box and Like
// button, the map, the external picture and the external website. Item-bound dialogs
// write straight into the item (the opener's edit scope is the way back); the Facebook,
// Like and External Website dialogs hold plain members the opener copies.
#pragma once
#include "controls/DialogTemplate.h"
#include "framework/ui/Dialog.h"
#include "model/WString.h"

class CExternalImageItem;
class CFlashItem;
class CGoogleMapItem;
class CKJDoc;
class CPayPalItem;

extern const DlgTemplate kPayPalTemplate;
extern const DlgTemplate kFacebookTemplate;
extern const DlgTemplate kLikeButtonTemplate;
extern const DlgTemplate kGoogleMapTemplate;
extern const DlgTemplate kExternalImageTemplate;
extern const DlgTemplate kExternalWebsiteTemplate;
extern const DlgTemplate kFlashTemplate;

// The largest movie Import File takes into a project (the project keeps the bytes).
inline constexpr long long kMaxFlashImportBytes = 64LL * 1024 * 1024;

// The web pages the dialogs' buttons open: a per-user setting (section "Web") with the
// program's own address as its default.
CString WebAddressSetting(const char* key, const char* fallback);

class DPayPal : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kEmail = 1027,
        kCreateAccount = 1037, // opens PayPal's sign-up page
        kProductName = 1000,
        kProductId = 1003,
        kFixedQuantity = 1001, // "Qty:"
        kQuantity = 1030,
        kPrice = 1011,
        kCurrency = 1018,
        kTax = 1033,
        kTaxRate = 1034,
        kHandling = 1017,
        kShipping = 1014,
        kShippingExtra = 1032, // for each extra item
        kRebate = 1029,
        kRebateExtra = 1051,  // for each extra item
        kDiscount = 1031,     // for the first item
        kDiscountNext = 1068, // for the next items
        kLanguage = 1036,
        kButtonStyle = 1025,
    };

    explicit DPayPal(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CPayPalItem* m_pItem = nullptr;
    CKJDoc* m_pDoc = nullptr;

private:
    void OnButtonStyle();
    void UpdateQuantity();
};

class DFacebook : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kAddress = 1099, // the network's address before the channel name
        kChannel = 1000,
        kFaces = 1001,
        kStream = 1002,
        kStyle = 1018,
        kBorderColor = 1019,
        kCreatePage = 1025,
    };

    explicit DFacebook(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strChannel;
    int m_bFaces = 1;
    int m_bStream = 1;
    int m_nStyle = 0;
    COLORREF m_crBorder = 0xA0A0A0;
};

class DLikeButton : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kPage = 1000,
        kStyle = 1018,
        kLayout = 1019,
        kCreatePage = 1025, // "Create Fan Page"
    };

    explicit DLikeButton(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strPage;
    int m_nStyle = 0;
    int m_nLayout = 0;
};

class DGoogleMap : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kZoom = 1018,
        kLatitude = 1000,
        kLongitude = 1002,
        kFind = 3, // opens a page that finds coordinates
        kInfo = 1003,
        kShowMarker = 1009,
        kApiKey = 1011,
        kGetKey = 4,
        kApiVersion = 1019,
    };

    explicit DGoogleMap(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CGoogleMapItem* m_pItem = nullptr;
};

class DExternalImage : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kSource = 1021,
        kBrowse = 1037, // "..."
        kWidthMode = 1018,
        kWidth = 1014,
        kHeightMode = 1019,
        kHeight = 1025,
    };

    explicit DExternalImage(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CExternalImageItem* m_pItem = nullptr;

private:
    void UpdateSizeEdits();
    void OnBrowse();
};

class DExternalWebsite : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kSource = 1000,
    };

    explicit DExternalWebsite(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CWString m_strSource;
};

class DFlash : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kName = 1017,
        kSource = 1021,
        kImport = 3, // "Import File"
        kParameters = 1024,
        kWidth = 1014,
        kHeight = 1025,
        kWindowMode = 1018,
        kBackColor = 1019,
        kViewCode = 1062,
    };

    explicit DFlash(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    // Reads a movie file into the item; false (and a message) when it is refused.
    bool ImportFile(const CString& path);

    CFlashItem* m_pItem = nullptr;

private:
    void OnImport();
    void OnViewCode();
};
