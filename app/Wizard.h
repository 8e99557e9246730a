// The Website Wizard: eight pages in a wizard sheet over a new project window. The first
// page's Next builds the sample site; every later page edits it live, each change as one
// edit of the project.
#pragma once
#include "document/WizardState.h"
#include "framework/ui/PropertySheet.h"

#include <functional>

class CDocument;
class CKJDoc;
class CProjectHolder;

// Installed scalable font families that are not symbol fonts, sorted.
std::vector<CString> WizardFontFamilies();

// What every page but the last works on.
struct CWizardTarget {
    CKJDoc* doc = nullptr;
    CWizardState* state = nullptr;
    // The window document whose views show the project (hint, hint object).
    std::function<void(long hint, void* object)> update;
};

class CWizardPage : public CPropertyPage {
public:
    explicit CWizardPage(const CWizardTarget& target) : m_target(target) {}
    BOOL OnInitDialog() override;

    // The project and the record the page works on.
    CKJDoc& Doc() const { return *m_target.doc; }
    CWizardState& State() const { return *m_target.state; }

protected:
    // One live change of the site: one edit, the project marked, one repaint.
    void Edit(const std::function<void()>& change);
    void SetButtons(UINT flags);
    void FillFontList(int id, const CString& selected);

    CWizardTarget m_target;
};

class DWizardPages : public CWizardPage {
public:
    // The page's controls.
    enum : UINT {
        kMenuWord1 = 2000, // the six top menu pages: consecutive
        kMenuWord2 = 2001,
        kMenuWord3 = 2002,
        kMenuWord4 = 2003,
        kMenuWord5 = 2004,
        kMenuWord6 = 2005,
        kDiscounts = 1001,
        kVideos = 1202,
        kGallery = 1403,
        kPrices = 1304,
        kDirections = 1205,
        kDropDownMenu = 1009,
    };

    explicit DWizardPages(const CWizardTarget& target);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnWizardNext() override;
};

class DWizardCompany : public CWizardPage {
public:
    // The page's controls.
    enum : UINT {
        kCompany = 1303,
        kSlogan = 1204,
        kMainButton = 1010,
    };

    explicit DWizardCompany(const CWizardTarget& target);
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
};

class DWizard1A : public CWizardPage {
public:
    // The page's controls.
    enum : UINT {
        kGeneralStyle = 1018,
        kDefaultFont = 1019,
        kHeaders = 1020,
        kHeaderColors = 1021,
        kChangeImage = 1025,
        kBrowsePictures = 1026,
        kCreateSlideshow = 1027,
        kBuyPhotos = 1028,
    };

    explicit DWizard1A(const CWizardTarget& target);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "Change Image" and "Browse My Pictures": a picture from folder.
    void ChooseMainImage(const CString& folder);
    // "Create Slideshow": the New Slider dialog, then the slider in the main image's place.
    void CreateSlideshow();
};

class DWizardButtons : public CWizardPage {
public:
    // The page's controls.
    enum : UINT {
        kMenuStyle = 1039,
        kFaceRelief = 1040,
        kBorderWidth = 1041,
        kBorderRelief = 1042,
        kLineColor = 1045,
        kFillColor = 1019,
        kTextColor = 1026,
        kOverColor = 1028,
        kHairline = 1001,
        kGlass = 1009,
        kFont = 1018,
    };

    explicit DWizardButtons(const CWizardTarget& target);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void LookChanged();
};

class DWizardSlogan : public CWizardPage {
public:
    // The page's controls.
    enum : UINT {
        kFont = 1018,
        kColor = 1019,
        kShadow = 1001,
        kBold = 1202,
        kItalic = 1403,
    };

    explicit DWizardSlogan(const CWizardTarget& target);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SloganChanged(const std::function<void(CArtisticTextItem&)>& change, bool anchor = true);
};

class DWizardBackground : public CWizardPage {
public:
    // The page's controls.
    enum : UINT {
        kTheme = 1018,
        kTopColor = 1019,
        kBottomColor = 1026,
        kNegative = 1001,
        kColorize = 1020,
        kStretch = 1002, // "Stretch to Browser"
    };

    explicit DWizardBackground(const CWizardTarget& target);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowThemeControls();
};

class DWizardContact : public CWizardPage {
public:
    // The page's controls.
    enum : UINT {
        kFormKind = 1018,
        kEmail = 1000,
        kCustomize = 1025,
    };

    explicit DWizardContact(const CWizardTarget& target);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A refused address keeps the page.
    int OnWizardNext() override;

    int m_nFormKind = 1;
    CString m_strEmail;
    CContactFormOptions m_options = DefaultContactFormOptions();

private:
    void KindChanged();
    // "Customize Form": the Insert Form dialog on a copy of the options.
    void CustomizeForm();
};

class DWizardFinish : public CPropertyPage {
public:
    DWizardFinish();
    BOOL OnSetActive() override;
};

// The placeholder address the contact page offers when none was stored.
inline constexpr const char* kWizardPlaceholderEmail = "you@example.com";
// Where "Buy Photos" leads.
inline constexpr const char* kWizardPhotoShop = "https://www.shutterstock.com/";

// Runs the wizard over doc (the project of window document frameDoc); the result of the
// sheet (ID_WIZFINISH when it was finished). Finish marks the project changed; any other
// end leaves what the pages built unmarked.
int RunWebsiteWizard(CDocument& frameDoc, CKJDoc& doc);
