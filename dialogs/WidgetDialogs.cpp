/*
 * Builds and runs the dialogs that edit embedded web widgets: a payment button, a social page box
 * and its Like button, a map, an external image, an external website and a Flash movie. Each
 * dialog's controls come from a constant table wrapped in a template, which BuildDialog lays out
 * in the constructor; the constructor also wires any button or combo notifications to handlers.
 * The PayPal, map, image and Flash dialogs exchange values with the item the opener puts in
 * m_pItem before showing them, and their exchanges do nothing while it is null. The Facebook, Like
 * and website dialogs exchange plain members instead. Link buttons open addresses kept as per-user
 * settings with a built-in default.
 */
#include "dialogs/WidgetDialogs.h"
#include "model/HtmlWriting.h"

#include "controls/ColorControl.h"
#include "controls/FileChooser.h"
#include "controls/DialogKit.h"
#include "dialogs/CodeView.h"
#include "dialogs/ImageButtonDialog.h"
#include "document/NewItemDefaults.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Profile.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Shell.h"
#include "framework/ui/Translation.h"
#include "model/SocialHosts.h"
#include "model/PageOutput.h"
#include "model/items/ExternalImageItem.h"
#include "model/items/FlashItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/PayPalItem.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtWidgets/QPushButton>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// Longest product name or product ID accepted. It is enforced twice: as the edits' typing limit
// and again by the save-time check in DoDataExchange.
constexpr int kMaxPayPalText = 127;

// Combo lists are '|' separated. The currency is stored in the item as its index in this list, so
// reordering the entries changes what stored values mean. The language, by contrast, is exchanged
// as a string.
const DlgControl kPayPalControls[] = {
    {IDC_STATIC, DlgKind::Static, "PayPal Email:", nullptr, 0},
    {DPayPal::kEmail, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DPayPal::kCreateAccount, DlgKind::Button, "Create Account", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Product Name:", nullptr, 0},
    {DPayPal::kProductName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Product ID:", nullptr, 0},
    {DPayPal::kProductId, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DPayPal::kFixedQuantity, DlgKind::Check, "Qty:", nullptr, 0},
    {DPayPal::kQuantity, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Price:", nullptr, 0},
    {DPayPal::kPrice, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DPayPal::kCurrency, DlgKind::Combo, nullptr, "USD|AUD|CAD|CZK|CHF|DKK|EUR|GBP|HUF|JPY|NOK|NZD|PLN|SGD|SEK",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Tax:", nullptr, 0},
    {DPayPal::kTax, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "or", nullptr, kDlgBeside},
    {DPayPal::kTaxRate, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "%", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Handling:", nullptr, 0},
    {DPayPal::kHandling, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Shipping:", nullptr, 0},
    {DPayPal::kShipping, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "+", nullptr, kDlgBeside},
    {DPayPal::kShippingExtra, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "for each extra item", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Rebate:", nullptr, 0},
    {DPayPal::kRebate, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "+", nullptr, kDlgBeside},
    {DPayPal::kRebateExtra, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "for each extra item", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Discount:", nullptr, 0},
    {DPayPal::kDiscount, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "%", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "for first item", nullptr, kDlgBeside},
    {DPayPal::kDiscountNext, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "%", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "for next items", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Login Language:", nullptr, 0},
    {DPayPal::kLanguage, DlgKind::Combo, nullptr, "US|AU|BR|CA|CZ|DE|ES|FR|GB|GR|IL|NL|PL|RU|", kDlgBeside},
    {DPayPal::kButtonStyle, DlgKind::Button, "Button Style", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The kAddress static starts empty; the constructor fills it at run time with the network's
// address. Style is stored as an index into "light|dark".
const DlgControl kFacebookControls[] = {
    {IDC_STATIC, DlgKind::Static, "Channel Name:", nullptr, 0},
    {DFacebook::kAddress, DlgKind::Static, "", nullptr, kDlgBeside},
    {DFacebook::kChannel, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DFacebook::kFaces, DlgKind::Check, "Faces", nullptr, 0},
    {DFacebook::kStream, DlgKind::Check, "Stream", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Style:", nullptr, 0},
    {DFacebook::kStyle, DlgKind::Combo, nullptr, "light|dark", kDlgBeside},
    {DFacebook::kBorderColor, DlgKind::Color, "Border Color", nullptr, 0},
    {DFacebook::kCreatePage, DlgKind::Button, "Create", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Style and layout are stored as indexes into their lists, so the lists' order is part of the
// saved data.
const DlgControl kLikeButtonControls[] = {
    {IDC_STATIC, DlgKind::Static, "Page ID to like:", nullptr, 0},
    {DLikeButton::kPage, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Usually your home page or your facebook fan page.", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Style:", nullptr, 0},
    {DLikeButton::kStyle, DlgKind::Combo, nullptr, "light|dark", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Layout:", nullptr, 0},
    {DLikeButton::kLayout, DlgKind::Combo, nullptr, "long|short|box", kDlgBeside},
    {DLikeButton::kCreatePage, DlgKind::Button, "Create Fan Page", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Zoom entries start at "0", so the stored index equals the zoom shown: index 5 is "5". The API
// version is stored as an index as well, so 0 means "2" and 1 means "3".
const DlgControl kGoogleMapControls[] = {
    {IDC_STATIC, DlgKind::Static, "Zoom:", nullptr, 0},
    {DGoogleMap::kZoom, DlgKind::Combo, nullptr, "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Latitude:", nullptr, 0},
    {DGoogleMap::kLatitude, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Longitude:", nullptr, 0},
    {DGoogleMap::kLongitude, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DGoogleMap::kFind, DlgKind::Button, "Find", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Info:", nullptr, 0},
    {DGoogleMap::kInfo, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DGoogleMap::kShowMarker, DlgKind::Check, "Show Marker", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "API Key:", nullptr, 0},
    {DGoogleMap::kApiKey, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {DGoogleMap::kGetKey, DlgKind::Button, "Get Key", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "API Version:", nullptr, 0},
    {DGoogleMap::kApiVersion, DlgKind::Combo, nullptr, "2|3 (API Key not Required)", kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The width and height modes share one list. UpdateSizeEdits relies on its order: index 0 leaves
// the size edit disabled, while 1 and 2 enable it.
const DlgControl kExternalImageControls[] = {
    {IDC_STATIC, DlgKind::Static, "Source:", nullptr, 0},
    {DExternalImage::kSource, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {DExternalImage::kBrowse, DlgKind::Button, "...", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Width:", nullptr, 0},
    {DExternalImage::kWidthMode, DlgKind::Combo, nullptr, "Automatic Size|Maximum Size|Fixed Size", kDlgBeside},
    {DExternalImage::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Height:", nullptr, 0},
    {DExternalImage::kHeightMode, DlgKind::Combo, nullptr, "Automatic Size|Maximum Size|Fixed Size", kDlgBeside},
    {DExternalImage::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Single multi-line source field. Its text is exchanged as a wide string with
// DExternalWebsite::m_strSource.
const DlgControl kExternalWebsiteControls[] = {
    {IDC_STATIC, DlgKind::Static, "Load and display HTML code from another website.", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Source:", nullptr, 0},
    {DExternalWebsite::kSource, DlgKind::MultiEdit, nullptr, nullptr, kDlgCode},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// kViewCode is this table's only Custom entry. BuildDialog has no built-in kind for it, so the
// DFlash constructor supplies a factory that creates it.
const DlgControl kFlashControls[] = {
    {IDC_STATIC, DlgKind::Static, "Item name:", nullptr, 0},
    {DFlash::kName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Source:", nullptr, 0},
    {DFlash::kSource, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {DFlash::kImport, DlgKind::Button, "Import File", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Parameters:", nullptr, 0},
    {DFlash::kParameters, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Size:", nullptr, 0},
    {DFlash::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DFlash::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Window Mode:", nullptr, 0},
    {DFlash::kWindowMode, DlgKind::Combo, nullptr, "undefined|opaque|transparent", kDlgBeside},
    {DFlash::kBackColor, DlgKind::Color, "Background Color", nullptr, kDlgNoColor},
    {DFlash::kViewCode, DlgKind::Custom, nullptr, nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// Looks up the address under key in the per-user "Web" settings, falling back to the given
// default, and hands it to ShellOpenOrReport.
void OpenSetting(const char* key, const char* fallback) { ShellOpenOrReport(WebAddressSetting(key, fallback)); }

} // namespace

// Each template pairs a number, a title and a flag with one of the control tables above.
// BuildDialog takes these to build the dialog.
const DlgTemplate kPayPalTemplate = {324, "PayPal", true, kPayPalControls};
const DlgTemplate kFacebookTemplate = {362, "Facebook", true, kFacebookControls};
const DlgTemplate kLikeButtonTemplate = {361, "Like Button", true, kLikeButtonControls};
const DlgTemplate kGoogleMapTemplate = {227, "Google Map", true, kGoogleMapControls};
const DlgTemplate kExternalImageTemplate = {366, "External Image", true, kExternalImageControls};
const DlgTemplate kExternalWebsiteTemplate = {336, "External Website", true, kExternalWebsiteControls};
const DlgTemplate kFlashTemplate = {212, "Flash", true, kFlashControls};

CString WebAddressSetting(const char* key, const char* fallback) { return GetProfileString("Web", key, fallback); }

// ---- DPayPal

DPayPal::DPayPal(QWidget* parent) : CDialog(parent)
{
    // Builds the controls first, because the notifications below are attached to them. Ticking
    // "Qty:" re-evaluates whether the quantity edit is enabled.
    BuildDialog(*this, kPayPalTemplate);
    OnNotify(kFixedQuantity, BN_CLICKED, [this] { UpdateQuantity(); });
    OnNotify(kButtonStyle, BN_CLICKED, [this] { OnButtonStyle(); });
    OnNotify(kCreateAccount, BN_CLICKED, [] { OpenSetting("PayPalSignUp", "https://www.paypal.com/signup"); });
}

// Sets the typing limit before the base init fills the edits. UpdateQuantity runs afterwards, so
// the quantity edit's enabled state matches the check box as loaded.
BOOL DPayPal::OnInitDialog()
{
    for (int id : {kProductName, kProductId})
        qobject_cast<QLineEdit*>(GetDlgItem(id))->setMaxLength(kMaxPayPalText);
    CDialog::OnInitDialog();
    UpdateQuantity();
    return TRUE;
}

// The quantity edit is enabled only while the fixed-quantity box is checked. Unchecked, it stays
// disabled but keeps its value.
void DPayPal::UpdateQuantity() { EnableDlgItem(kQuantity, IsDlgButtonChecked(kFixedQuantity) != 0); }

// With no item bound, nothing is shown or stored.
void DPayPal::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    CPayPalItem& i = *m_pItem;
    // Every field is read into a local copy first. The item is written only after all controls
    // have been exchanged and checked in the save direction.
    CString business = i.m_strBusiness, name = i.m_strArticleName, number = i.m_strArticleNumber,
            language = i.m_strLanguage;
    int fixed = i.m_bFixedQuantity, quantity = i.m_nQuantity, currency = i.m_nCurrency;
    double amount = i.m_dAmount, tax = i.m_dTax, taxRate = i.m_dTaxRate, handling = i.m_dHandling;
    double shipping = i.m_dShipping, shipping2 = i.m_dShipping2, rebate = i.m_dDiscountAmount,
           rebate2 = i.m_dDiscountAmount2;
    double discount = i.m_dDiscountRate, discount2 = i.m_dDiscountRate2;
    DDX_Text(pDX, kEmail, business);
    DDX_Text(pDX, kProductName, name);
    DDV_MaxChars(pDX, name, kMaxPayPalText);
    DDX_Text(pDX, kProductId, number);
    DDV_MaxChars(pDX, number, kMaxPayPalText);
    DDX_Check(pDX, kFixedQuantity, fixed);
    DDX_Text(pDX, kQuantity, quantity);
    DDX_TextBlankZero(pDX, kPrice, amount);
    DDX_CBIndex(pDX, kCurrency, currency);
    DDX_TextBlankZero(pDX, kTax, tax);
    DDX_TextBlankZero(pDX, kTaxRate, taxRate);
    DDX_TextBlankZero(pDX, kHandling, handling);
    DDX_TextBlankZero(pDX, kShipping, shipping);
    DDX_TextBlankZero(pDX, kShippingExtra, shipping2);
    DDX_TextBlankZero(pDX, kRebate, rebate);
    DDX_TextBlankZero(pDX, kRebateExtra, rebate2);
    DDX_TextBlankZero(pDX, kDiscount, discount);
    DDX_TextBlankZero(pDX, kDiscountNext, discount2);
    DDX_CBString(pDX, kLanguage, language);
    // In the load direction, the copies have already been pushed into the controls, so there is
    // nothing left to do.
    if (!pDX->m_bSaveAndValidate)
        return;
    i.m_strBusiness = business;
    i.m_strArticleName = name;
    i.m_strArticleNumber = number;
    i.m_bFixedQuantity = fixed;
    i.m_nQuantity = quantity;
    i.m_dAmount = amount;
    // Clamps a negative currency index to the first entry, so -1 is stored as 0.
    i.m_nCurrency = std::max(0, currency);
    i.m_dTax = tax;
    i.m_dTaxRate = taxRate;
    i.m_dHandling = handling;
    i.m_dShipping = shipping;
    i.m_dShipping2 = shipping2;
    i.m_dDiscountAmount = rebate;
    i.m_dDiscountAmount2 = rebate2;
    i.m_dDiscountRate = discount;
    i.m_dDiscountRate2 = discount2;
    i.m_strLanguage = language;
}

// Checks the raw email text before the base OnOK runs the save exchange. Text without an '@' is
// refused, focus goes back to the email edit, and the dialog stays open.
void DPayPal::OnOK()
{
    if (GetDlgItemText(kEmail).Find('@') < 0) {
        AfxMessageBox(UiTranslate("Enter your email addres registered with PayPal service."), MB_ICONSTOP);
        GotoDlgCtrl(GetDlgItem(kEmail));
        return;
    }
    CDialog::OnOK();
}

// Opens the image-button dialog on the same item and document. Only when it closes with OK is the
// item passed to SaveNewItemDefaults.
void DPayPal::OnButtonStyle()
{
    if (!m_pItem)
        return;
    DImageButton dlg(this);
    dlg.m_pItem = m_pItem;
    dlg.m_pDoc = m_pDoc;
    if (dlg.DoModal() == IDOK)
        SaveNewItemDefaults(*m_pItem);
}

// ---- DFacebook

DFacebook::DFacebook(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kFacebookTemplate);
    // Shows the network's address followed by a slash in front of the channel edit, so the user
    // types only the channel name.
    SetDlgItemText(kAddress, SocialNetworkAddress() + "/");
    OnNotify(kCreatePage, BN_CLICKED,
             [] { OpenSetting("FacebookCreatePage", "https://www.facebook.com/pages/create"); });
}

// Exchanges the members directly, with no item and no copies. The border colour goes through the
// colour control's user data.
void DFacebook::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kChannel, m_strChannel);
    DDX_Check(pDX, kFaces, m_bFaces);
    DDX_Check(pDX, kStream, m_bStream);
    DDX_CBIndex(pDX, kStyle, m_nStyle);
    DdxUserData(pDX, kBorderColor, m_crBorder);
}

// ---- DLikeButton

DLikeButton::DLikeButton(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kLikeButtonTemplate);
    OnNotify(kCreatePage, BN_CLICKED,
             [] { OpenSetting("FacebookCreatePage", "https://www.facebook.com/pages/create"); });
}

// Style and layout move as combo indexes, so the members hold positions in "light|dark" and
// "long|short|box".
void DLikeButton::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPage, m_strPage);
    DDX_CBIndex(pDX, kStyle, m_nStyle);
    DDX_CBIndex(pDX, kLayout, m_nLayout);
}

// ---- DGoogleMap

DGoogleMap::DGoogleMap(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kGoogleMapTemplate);
    // Both link buttons open configurable addresses; neither changes any field in the dialog.
    OnNotify(kFind, BN_CLICKED, [] { OpenSetting("MapFind", "https://www.latlong.net/"); });
    OnNotify(kGetKey, BN_CLICKED, [] {
        OpenSetting("MapApiKey", "https://developers.google.com/maps/documentation/javascript/get-api-key");
    });
}

void DGoogleMap::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    // Through copies: a value refused halfway stores nothing.
    CGoogleMapItem& i = *m_pItem;
    int zoom = i.m_nZoom, version = i.m_nApiVersion, marker = i.m_bMarker;
    double latitude = i.m_dLatitude, longitude = i.m_dLongitude;
    CWString info = i.m_strText;
    CString key = i.m_strApiKey;
    DDX_CBIndex(pDX, kZoom, zoom);
    DDX_CBIndex(pDX, kApiVersion, version);
    DDX_Text(pDX, kLatitude, latitude);
    DDV_MinMaxDouble(pDX, latitude, -90.0, 90.0);
    DDX_TextW(pDX, kInfo, info);
    DDX_Text(pDX, kLongitude, longitude);
    DDX_Check(pDX, kShowMarker, marker);
    DDV_MinMaxDouble(pDX, longitude, -180.0, 180.0);
    DDX_Text(pDX, kApiKey, key);
    if (!pDX->m_bSaveAndValidate)
        return;
    // A negative combo index is clamped to 0, so no selection stores zoom 0 and the first API
    // version.
    i.m_nZoom = std::max(0, zoom);
    i.m_nApiVersion = std::max(0, version);
    i.m_dLatitude = latitude;
    i.m_strText = info;
    i.m_dLongitude = longitude;
    i.m_bMarker = marker;
    i.m_strApiKey = key;
}

// ---- DExternalImage

DExternalImage::DExternalImage(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kExternalImageTemplate);
    OnNotify(kWidthMode, CBN_SELCHANGE, [this] { UpdateSizeEdits(); });
    OnNotify(kHeightMode, CBN_SELCHANGE, [this] { UpdateSizeEdits(); });
    OnNotify(kBrowse, BN_CLICKED, [this] { OnBrowse(); });
    // Width and height accept only digits. The pattern also accepts an empty field. Each validator
    // is parented to its own edit, so Qt deletes it together with the edit.
    for (int id : {kWidth, kHeight})
        qobject_cast<QLineEdit*>(GetDlgItem(id))
            ->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), GetDlgItem(id)));
}

// Runs after the base init has loaded the mode combos, so the size edits start enabled or disabled
// to match.
BOOL DExternalImage::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateSizeEdits();
    return TRUE;
}

// A size edit is enabled for "Maximum Size" (1) or "Fixed Size" (2). "Automatic Size" (0), or no
// selection (-1), disables it.
void DExternalImage::UpdateSizeEdits()
{
    auto mode = [this](int id) { return qobject_cast<QComboBox*>(GetDlgItem(id))->currentIndex(); };
    EnableDlgItem(kWidth, mode(kWidthMode) == 1 || mode(kWidthMode) == 2);
    EnableDlgItem(kHeight, mode(kHeightMode) == 1 || mode(kHeightMode) == 2);
}

// On cancel, or when the chooser returns no path, the source is left as it was. Otherwise only the
// first chosen path is used.
void DExternalImage::OnBrowse()
{
    CFileChooser chooser;
    chooser.SetFilter("Images (*.jpg,*.png)|*.jpg;*.png");
    if (!chooser.DoOpen())
        return;
    const std::vector<CString> paths = chooser.GetPathNames();
    if (!paths.empty())
        SetDlgItemText(kSource, paths.front());
}

void DExternalImage::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    CExternalImageItem& i = *m_pItem;
    // Works on copies, as in the other item dialogs, and writes the item only in the save
    // direction.
    CString source = i.m_strThirdName;
    int widthMode = i.m_nWidthStyle, heightMode = i.m_nHeightStyle, width = i.m_nInnerWidth, height = i.m_nInnerHeight;
    DDX_Text(pDX, kSource, source);
    DDX_CBIndex(pDX, kWidthMode, widthMode);
    DDX_Text(pDX, kWidth, width);
    DDX_CBIndex(pDX, kHeightMode, heightMode);
    DDX_Text(pDX, kHeight, height);
    if (!pDX->m_bSaveAndValidate)
        return;
    i.m_strThirdName = source;
    // Negative mode indexes are clamped to 0, which is "Automatic Size".
    i.m_nWidthStyle = std::max(0, widthMode);
    i.m_nHeightStyle = std::max(0, heightMode);
    i.m_nInnerWidth = width;
    i.m_nInnerHeight = height;
}

// Rewrites the source text through LocalPathToFileAddress before the base OnOK saves. The save
// exchange therefore stores the rewritten text, not what the user typed.
void DExternalImage::OnOK()
{
    SetDlgItemText(kSource, LocalPathToFileAddress(GetDlgItemText(kSource)));
    CDialog::OnOK();
}

// ---- DExternalWebsite

DExternalWebsite::DExternalWebsite(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kExternalWebsiteTemplate); }

void DExternalWebsite::DoDataExchange(CDataExchange* pDX) { DDX_TextW(pDX, kSource, m_strSource); }

// ---- DFlash

DFlash::DFlash(QWidget* parent) : CDialog(parent)
{
    // The factory ignores the table entry it is given and always creates the view-code button
    // under kViewCode. This works because kViewCode is the table's only Custom entry.
    BuildDialog(*this, kFlashTemplate,
                [](CDialog& dlg, const DlgControl&) -> QWidget* { return CreateViewCodeButton(&dlg, kViewCode); });
    OnNotify(kImport, BN_CLICKED, [this] { OnImport(); });
    OnNotify(kViewCode, BN_CLICKED, [this] { OnViewCode(); });
}

// Same copy-then-store pattern as the other item dialogs. The background colour travels as the
// colour control's user data.
void DFlash::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pItem)
        return;
    CFlashItem& i = *m_pItem;
    CString name = i.m_strName, source = i.m_strThirdName, parameters = i.m_strFlashVars;
    int width = i.m_nWidth, height = i.m_nHeight, mode = i.m_nWindowMode;
    COLORREF back = i.m_crBackground;
    DDX_Text(pDX, kName, name);
    DdxUserData(pDX, kBackColor, back);
    DDX_CBIndex(pDX, kWindowMode, mode);
    DDX_Text(pDX, kSource, source);
    DDX_Text(pDX, kParameters, parameters);
    DDX_Text(pDX, kWidth, width);
    DDX_Text(pDX, kHeight, height);
    if (!pDX->m_bSaveAndValidate)
        return;
    i.m_strName = name;
    i.m_crBackground = back;
    // A negative window-mode index is stored as 0, which is "undefined".
    i.m_nWindowMode = std::max(0, mode);
    i.m_strThirdName = source;
    i.m_strFlashVars = parameters;
    i.m_nWidth = width;
    i.m_nHeight = height;
}

// Refuses files over kMaxFlashImportBytes (67,108,864 bytes), so a file of 67,108,865 bytes is
// rejected before anything is read. Only the size is checked up front; a file that cannot be
// loaded is reported after LoadBlobFromFile fails.
bool DFlash::ImportFile(const CString& path)
{
    if (!m_pItem)
        return false;
    const QFileInfo info(path.ToQString());
    if (info.size() > kMaxFlashImportBytes) {
        AfxMessageBox(UiTranslate("The movie is too large to import (more than 64 MB)."), MB_ICONSTOP);
        return false;
    }
    CWaitCursor wait;
    if (!m_pItem->LoadBlobFromFile(path)) {
        // Restores the normal cursor before the message box, so the box is not shown under the
        // wait cursor.
        wait.Restore();
        AfxMessageBox(UiTranslate("The file cannot be read."), MB_ICONSTOP);
        return false;
    }
    // These calls update only the controls. The item's source name is stored later by the save
    // exchange. Width and height are shown as the item holds them after the load.
    SetDlgItemText(kSource, path);
    SetDlgItemInt(kWidth, m_pItem->m_nWidth);
    SetDlgItemInt(kHeight, m_pItem->m_nHeight);
    // The movie is part of the project now.
    EnableDlgItem(kSource, FALSE);
    return true;
}

void DFlash::OnImport()
{
    CFileChooser chooser;
    chooser.SetFilter("Flash (*.swf)|*.swf||");
    chooser.SetTitle(UiTranslate("Import Flash"));
    // Starts in the folder remembered under "FlashFolder". The folder is saved again only after
    // the user confirms a file, so a cancelled chooser leaves it unchanged.
    chooser.LoadFolder("Current", "FlashFolder");
    if (!chooser.DoOpen())
        return;
    chooser.SaveFolder("Current", "FlashFolder");
    const std::vector<CString> paths = chooser.GetPathNames();
    if (!paths.empty())
        ImportFile(paths.front());
}

// UpdateData(TRUE) first writes the current control values into the item, so the code shown
// matches the edits. That write stays in the item even if the dialog is later cancelled. If
// validation fails, no code is shown.
void DFlash::OnViewCode()
{
    if (!m_pItem || !UpdateData(TRUE))
        return;
    CPageOutput out;
    // Renders the item into a fresh page output; only its body text is shown in the code view.
    m_pItem->WriteHtml(out);
    DCodeView view(this);
    view.m_strText = out.m_strBody;
    view.DoModal();
}
