// Small property dialogs: box and text alignment, the analytics tracking code, an image's
// angle, an audio item and the site layout.
#pragma once
#include "controls/DialogTemplate.h"
#include "framework/ui/Dialog.h"

class CAudioStreamItem;
class CFillStyle;
class CKJDoc;

extern const DlgTemplate kBoxAlignTemplate;
extern const DlgTemplate kTextAlignTemplate;
extern const DlgTemplate kAnalyticsTemplate;
extern const DlgTemplate kAngleTemplate;
extern const DlgTemplate kAudioStreamTemplate;
extern const DlgTemplate kLayoutTemplate;

// The analytics service's sign-in page, opened by "Login or Create Account".
inline constexpr const char* kAnalyticsSignIn = "https://analytics.google.com/";

class DBoxAlign : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kUndefined = 1043, // the first of the four alignment radios, in order
        kToLeftEdge = 1044,
        kToRightEdge = 1045,
        kCentered = 1046,
    };

    explicit DBoxAlign(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    int m_nAlign = -1; // -1 no choice; 0 undefined, 1 left, 2 right, 3 centered
};

class DTextAlign : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kUndefined = 1043, // the first of the five alignment radios, in order
        kLeft = 1044,
        kRight = 1045,
        kCenter = 1046,
        kJustified = 1047,
    };

    explicit DTextAlign(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    int m_nAlign = -1; // -1 no choice; 0 undefined, 1 left, 2 right, 3 center, 4 justified
};

class DAnalytics : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kSignIn = 3, // "Login or Create Account"
        kTrackingCode = 1000,
    };

    explicit DAnalytics(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CString m_strCode;
};

class DAngle : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kAngle = 1000,
    };

    explicit DAngle(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    double m_dAngle = 0;
};

class DAudioStream : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kFilePath = 1028,
        kAutostart = 1001,
        kViewCode = 1062,
    };

    explicit DAudioStream(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CAudioStreamItem* m_pItem = nullptr;

    // The item's HTML with the values typed so far; the item itself is left as it was.
    CString PreviewCode();

private:
    void OnViewCode();
};

class DLayout : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kGlobalWidth = 1002,
        kStretch = 1009, // "Stretch to Browser"
        kBrowserBackground = 1029,
        kMasterBackground = 1026,
        kHeaderHeight = 1000,
        kHeaderBackground = 1025,
        kPageHeight = 1001,
        kPageBackground = 1028, // "Current Page"
        kFooterHeight = 1003,
        kFooterBackground = 1027,
    };

    explicit DLayout(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nHeaderHeight = 0;
    int m_nPageHeight = 0;
    int m_nFooterHeight = 0;
    int m_nWidth = 0;
    int m_bStretch = 0;
    CFillStyle* m_pMasterFill = nullptr;
    CFillStyle* m_pPageFill = nullptr;
    CFillStyle* m_pBrowserFill = nullptr;
    CFillStyle* m_pFooterFill = nullptr;
    CFillStyle* m_pHeaderFill = nullptr;
    CKJDoc* m_pDoc = nullptr;
};
