// The payment, Facebook, Like, map, external picture and external website dialogs,
// offscreen: fields both ways, refused values storing nothing, the button style defaults.
#include "ComboTestSupport.h"
#include "DialogTestSupport.h"

#include "controls/FileChooser.h"
#include "dialogs/CodeView.h"
#include "dialogs/ImageButtonDialog.h"
#include "dialogs/WidgetDialogs.h"
#include "document/NewItemDefaults.h"
#include "framework/core/Profile.h"
#include "model/HtmlWriting.h"
#include "model/items/ExternalImageItem.h"
#include "model/items/FlashItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/PayPalItem.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtCore/QSettings>
#include <QtCore/QUrl>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace widget_dialogs_test {

using namespace dialogtest;
using namespace itemdialogtest;

namespace {

// A comma decimal separator for the process and Qt while it lives.
struct CommaLocale {
    // Saves the current Qt default and the C numeric locale before switching both to German. The C
    // name is copied into a std::string because later setlocale calls may overwrite the buffer it
    // points to.
    CommaLocale()
    {
        previousQt = QLocale();
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        previousC = old ? old : "C";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // active is false when the process has no de_DE.UTF-8 locale; Qt still switches in that
        // case.
        active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // Restores the C locale and then the Qt default, both as they were before construction.
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, previousC.c_str());
        QLocale::setDefault(previousQt);
    }
    QLocale previousQt;
    std::string previousC;
    bool active = false;
};

// Fixture that clears stored pay-button defaults so that each test starts from an empty section.
struct WidgetDialogs : ::testing::Test {
    void SetUp() override
    {
        // Removes the whole section from the user-scope INI settings.
        // PayPalButtonStyleWritesDefaultsOnlyAfterOk depends on this to read -1 for Width after a
        // cancelled run.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Varnelo"),
                  QStringLiteral("Tessel Web Designer"))
            .remove(QString::fromUtf8(kPayButtonSection));
    }
};

// Runs the PayPal dialog under a comma locale. Shown amounts use a dot, a zero amount shows as
// empty, and typed text is parsed the same way.
TEST_F(WidgetDialogs, PayPalAmountsBlankForZeroAndReadInTheCLocale)
{
    CPayPalItem item;
    item.m_strBusiness = "shop@example.com";
    item.m_dAmount = 0.0;
    item.m_dShipping = 2.5;
    item.m_dShipping2 = 0.0;
    item.m_bFixedQuantity = 0;
    item.m_nQuantity = 3;
    // Declared before dlg so that it outlives the dialog; dlg is destroyed first, and only then is
    // the locale restored.
    CommaLocale comma;
    DPayPal dlg;
    dlg.m_pItem = &item;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(d.GetDlgItemText(DPayPal::kPrice), CString("")) << "0 shows empty";
                            EXPECT_EQ(d.GetDlgItemText(DPayPal::kShipping), CString("2.5"));
                            EXPECT_FALSE(d.GetDlgItem(DPayPal::kQuantity)->isEnabled()) << "no quantity without Qty";
                            // Checking the box alone does not update the dialog; the BN_CLICKED
                            // notification is what enables the quantity edit.
                            d.CheckDlgButton(DPayPal::kFixedQuantity, 1);
                            d.SendNotify(DPayPal::kFixedQuantity, BN_CLICKED);
                            EXPECT_TRUE(d.GetDlgItem(DPayPal::kQuantity)->isEnabled());
                            d.SetDlgItemText(DPayPal::kPrice, "0.5");
                            d.SetDlgItemText(DPayPal::kShipping, "");
                            d.SetDlgItemText(DPayPal::kShippingExtra, "1.25");
                            // Index 6 is stored as m_nCurrency without change. Language index 5 is
                            // checked below to store "DE".
                            Choose(d, DPayPal::kCurrency, 6);
                            Choose(d, DPayPal::kLanguage, 5);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_DOUBLE_EQ(item.m_dAmount, 0.5);
    EXPECT_DOUBLE_EQ(item.m_dShipping, 0.0) << "an emptied field stores 0";
    EXPECT_DOUBLE_EQ(item.m_dShipping2, 1.25) << "each extra item from its own field";
    EXPECT_EQ(item.m_bFixedQuantity, 1);
    EXPECT_EQ(item.m_nCurrency, 6);
    EXPECT_EQ(item.m_strLanguage, CString("DE"));
}

// The email address has no '@', so OK is refused. One message appears, the run ends with IDCANCEL,
// and the product name typed in the same pass is not stored.
TEST_F(WidgetDialogs, PayPalRefusesAnAddressWithoutAtAndLongTexts)
{
    CPayPalItem item;
    item.m_strBusiness = "shop@example.com";
    DPayPal dlg;
    dlg.m_pItem = &item;
    MessageLog log;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            // Both product fields cap input at 127 characters.
                            EXPECT_EQ(qobject_cast<QLineEdit*>(d.GetDlgItem(DPayPal::kProductName))->maxLength(), 127);
                            EXPECT_EQ(qobject_cast<QLineEdit*>(d.GetDlgItem(DPayPal::kProductId))->maxLength(), 127);
                            d.SetDlgItemText(DPayPal::kEmail, "shop.example.com");
                            d.SetDlgItemText(DPayPal::kProductName, "Changed");
                            PressOk(d);
                        }),
              IDCANCEL);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], CString("Enter your email addres registered with PayPal service."));
    EXPECT_EQ(item.m_strBusiness, CString("shop@example.com"));
    EXPECT_EQ(item.m_strArticleName, CString("Widget")) << "nothing stored";
}

// Runs twice. Each time the button-style dialog is cancelled or confirmed, and only the confirmed
// run writes the button defaults to the profile.
TEST_F(WidgetDialogs, PayPalButtonStyleWritesDefaultsOnlyAfterOk)
{
    CPayPalItem item;
    item.m_strBusiness = "a@b.c";
    for (bool confirm : {false, true}) {
        // Every DoModal call goes through this hook. The outer DPayPal call lands in the second
        // branch, and clicking Button style there opens DImageButton as a nested modal call, which
        // the first branch handles.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (dynamic_cast<DImageButton*>(&d)) {
                Choose(d, 1020, 3); // Small: 64 x 32
                if (!confirm)
                    return IDCANCEL;
                // Only the confirming run calls OnOK, which is what stores the choice. Returning
                // IDCANCEL before that stores nothing.
                d.OnOK();
                return d.GetResult();
            }
            d.SendNotify(DPayPal::kButtonStyle, BN_CLICKED);
            // Closing the nested dialog must leave the PayPal dialog open.
            EXPECT_FALSE(d.IsEnded());
            return IDCANCEL;
        });
        DPayPal dlg;
        dlg.m_pItem = &item;
        dlg.DoModal();
        // Puts back the hook that was active before this run so that the next iteration and later
        // tests are unaffected.
        CDialog::SetModalHook(previous);
        EXPECT_EQ(GetProfileInt(kPayButtonSection, "Width", -1), confirm ? 64 : -1) << confirm;
    }
    // Read after both runs. Text holds "Buy" because the confirming run wrote it along with Width.
    EXPECT_EQ(GetProfileString(kPayButtonSection, "Text", "?"), CString("Buy"));
}

// Loads the Facebook and Like dialogs from their members, edits them, and checks that OK writes
// the edits back.
TEST_F(WidgetDialogs, FacebookAndLikeBothWays)
{
    DFacebook facebook;
    facebook.m_strChannel = "shop";
    EXPECT_EQ(RunDialog(facebook,
                        [](CDialog& d) {
                            // The fixed address prefix is shown ahead of the channel name, and
                            // faces is checked by default.
                            EXPECT_EQ(d.GetDlgItemText(DFacebook::kAddress), CString("https://www.facebook.com/"));
                            EXPECT_EQ(d.GetDlgItemText(DFacebook::kChannel), CString("shop"));
                            EXPECT_EQ(d.IsDlgButtonChecked(DFacebook::kFaces), 1);
                            d.SetDlgItemText(DFacebook::kChannel, "club");
                            d.CheckDlgButton(DFacebook::kStream, 0);
                            Choose(d, DFacebook::kStyle, 1);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(facebook.m_strChannel, CString("club"));
    EXPECT_EQ(facebook.m_bStream, 0);
    EXPECT_EQ(facebook.m_bFaces, 1);
    EXPECT_EQ(facebook.m_nStyle, 1);
    // The border colour was not touched in the dialog, so it keeps 0xA0A0A0.
    EXPECT_EQ(facebook.m_crBorder, 0xA0A0A0u);

    DLikeButton like;
    like.m_nLayout = 2;
    EXPECT_EQ(RunDialog(like,
                        [](CDialog& d) {
                            // Layout 2 appears in the combo as "box". Choosing index 1 then stores
                            // 1.
                            EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DLikeButton::kLayout))->currentText(),
                                      QStringLiteral("box"));
                            d.SetDlgItemText(DLikeButton::kPage, "https://example.com/");
                            Choose(d, DLikeButton::kLayout, 1);
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(like.m_strPage, CString("https://example.com/"));
    EXPECT_EQ(like.m_nLayout, 1);
}

// Each case enters a latitude and longitude. Accepted cases store every field. Refused cases log
// one message and leave latitude, zoom and info text unchanged, even though zoom and text were
// valid.
TEST_F(WidgetDialogs, MapValuesInRangeOrNothingStored)
{
    const struct {
        const char* latitude;
        const char* longitude;
        bool accepted;
    } cases[] = {
        {"90", "-180", true}, {"90.5", "10", false}, {"10", "181", false}, {"abc", "10", false}, {"-90", "180", true}};
    for (const auto& c : cases) {
        CGoogleMapItem item;
        item.m_dLatitude = 1.5;
        item.m_dLongitude = 2.5;
        item.m_nZoom = 3;
        DGoogleMap dlg;
        dlg.m_pItem = &item;
        MessageLog log;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            // 1.5 shows as "1.5" because no CommaLocale is active in this test.
            EXPECT_EQ(d.GetDlgItemText(DGoogleMap::kLatitude), CString("1.5"));
            Choose(d, DGoogleMap::kZoom, 12);
            d.SetDlgItemText(DGoogleMap::kInfo, "Our <b>shop</b>");
            d.SetDlgItemText(DGoogleMap::kLatitude, c.latitude);
            d.SetDlgItemText(DGoogleMap::kLongitude, c.longitude);
            Screenshot(d, "DGoogleMap");
            PressOk(d);
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.latitude << " " << c.longitude;
        EXPECT_EQ(log.texts.size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            // std::stod reads in the process C locale, which this test leaves unchanged.
            EXPECT_DOUBLE_EQ(item.m_dLatitude, std::stod(c.latitude));
            EXPECT_EQ(item.m_nZoom, 12);
            EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("Our <b>shop</b>"));
        } else {
            EXPECT_DOUBLE_EQ(item.m_dLatitude, 1.5) << "a refused value stores nothing";
            EXPECT_EQ(item.m_nZoom, 3);
            EXPECT_TRUE(item.m_strText.IsEmpty());
        }
    }
}

// A local path typed as the source is stored as a file URL that QUrl reads back as the same local
// file. Web addresses and relative paths are stored as typed.
TEST_F(WidgetDialogs, LocalPicturePathsBecomeFileAddresses)
{
    const struct {
        const char* source;
        const char* path; // what QUrl reads back as the local file; null: unchanged
    } cases[] = {
        {"C:\\My Pictures\\a b.jpg", "/C:/My Pictures/a b.jpg"},
        {"/home/u/pics/#1 100%.png", "/home/u/pics/#1 100%.png"},
        {"/home/u/Bilder/\xC3\xBC"
         "ber.jpg",
         "/home/u/Bilder/\xC3\xBC"
         "ber.jpg"},
        {"https://example.com/a.png", nullptr},
        {"pics/a.png", nullptr},
    };
    for (const auto& c : cases) {
        CExternalImageItem item;
        DExternalImage dlg;
        dlg.m_pItem = &item;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                d.SetDlgItemText(DExternalImage::kSource, c.source);
                                PressOk(d);
                            }),
                  IDOK);
        if (!c.path) {
            EXPECT_EQ(item.m_strThirdName, CString(c.source));
            continue;
        }
        const QUrl url(item.m_strThirdName.ToQString());
        EXPECT_TRUE(url.isLocalFile()) << item.m_strThirdName.GetString();
        EXPECT_EQ(url.toLocalFile(), QString::fromUtf8(c.path)) << item.m_strThirdName.GetString();
        // Spaces are always encoded, so the stored address never contains a literal space.
        EXPECT_FALSE(item.m_strThirdName.ToQString().contains(QLatin1Char(' ')));
    }
    EXPECT_EQ(LocalPathToFileAddress("C:\\My Pictures\\a b.jpg"), CString("file:///C:/My%20Pictures/a%20b.jpg"));
}

// Width mode 0 disables the width edit but still shows the stored 321. Height mode 2 leaves the
// height edit enabled. Switching width mode to 1 enables the edit, and the typed 400 is stored.
TEST_F(WidgetDialogs, ExternalImageSizeEditsFollowTheirModes)
{
    CExternalImageItem item;
    item.m_nWidthStyle = 0;
    item.m_nHeightStyle = 2;
    item.m_nInnerWidth = 321;
    DExternalImage dlg;
    dlg.m_pItem = &item;
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_FALSE(d.GetDlgItem(DExternalImage::kWidth)->isEnabled());
                            EXPECT_EQ(d.GetDlgItemText(DExternalImage::kWidth), CString("321"));
                            EXPECT_TRUE(d.GetDlgItem(DExternalImage::kHeight)->isEnabled());
                            Choose(d, DExternalImage::kWidthMode, 1);
                            EXPECT_TRUE(d.GetDlgItem(DExternalImage::kWidth)->isEnabled());
                            d.SetDlgItemText(DExternalImage::kWidth, "400");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_nWidthStyle, 1);
    EXPECT_EQ(item.m_nInnerWidth, 400);

    DExternalWebsite site;
    site.m_strSource = "https://example.com/";
    EXPECT_EQ(
        RunDialog(site,
                  [](CDialog& d) {
                      EXPECT_EQ(d.GetDlgItemText(DExternalWebsite::kSource), CString("https://example.com/"));
                      // Gathers the text of every label so that the expected explanation can be
                      // found wherever the layout places it.
                      QStringList notes;
                      for (const QLabel* label : d.findChildren<QLabel*>())
                          notes << label->text();
                      EXPECT_TRUE(notes.contains(QStringLiteral("Load and display HTML code from another website.")))
                          << notes.join(QLatin1Char('|')).toStdString();
                      d.SetDlgItemText(DExternalWebsite::kSource, "https://example.org/");
                      PressOk(d);
                  }),
        IDOK);
    EXPECT_EQ(site.m_strSource.ToQString(), QStringLiteral("https://example.org/"));
}

} // namespace

// ---- Flash

namespace {

// An uncompressed movie header: signature, version, length, a frame rectangle in twips,
// frame rate and count.
QByteArray MovieBytes(int widthPx, int heightPx)
{
    // Builds the rectangle one bit per byte, most significant bit first, then packs groups of
    // eight into real bytes.
    QByteArray bits;
    auto put = [&bits](std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.append(char((value >> i) & 1));
    };
    // A 5-bit field records that each of the four following values uses 15 bits. Width and height
    // are multiplied by 20 to turn pixels into twips.
    put(15, 5);
    put(0, 15);
    put(std::uint32_t(widthPx * 20), 15);
    put(0, 15);
    put(std::uint32_t(heightPx * 20), 15);
    // 5 + 4·15 = 65 bits, padded to 72, so the rectangle is 9 bytes.
    while (bits.size() % 8)
        bits.append(char(0));
    QByteArray rect;
    for (int i = 0; i < bits.size(); i += 8) {
        int byte = 0;
        for (int k = 0; k < 8; ++k)
            byte = byte * 2 + bits[i + k];
        rect.append(char(byte));
    }
    QByteArray movie = "FWS";
    movie.append(char(6));
    // The total length is the 8-byte header, plus 9 rectangle bytes, plus 4 trailing bytes, which
    // comes to 21. It is written little-endian, low byte first.
    const int length = 8 + int(rect.size()) + 4;
    for (int k = 0; k < 4; ++k)
        movie.append(char((length >> (8 * k)) & 0xFF));
    movie += rect;
    movie += QByteArray("\x00\x0C\x01\x00", 4); // 12 frames a second, one frame
    return movie;
}

// Writes the bytes under the temporary directory and returns the full path. A failed open is
// reported as a test failure, and the path is still returned.
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

// The hook edits the Flash dialog and presses View Code. It also catches the nested code view and
// keeps its text, which shows the edited width, window mode and parameters.
TEST_F(WidgetDialogs, FlashFieldsBothWaysAndViewCode)
{
    CFlashItem item;
    item.m_strName = "Flash1";
    item.m_strThirdName = "https://example.com/movie.swf";
    item.m_nWidth = 500;
    item.m_nHeight = 300;
    CString shown;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        // The code-view dialog is modal inside the Flash dialog's hook call, so this branch runs
        // before the outer branch returns.
        if (auto* view = dynamic_cast<DCodeView*>(&d)) {
            shown = view->m_strText;
            return IDOK;
        }
        EXPECT_EQ(d.GetDlgItemText(DFlash::kSource), CString("https://example.com/movie.swf"));
        EXPECT_EQ(d.GetDlgItemText(DFlash::kWidth), CString("500"));
        Choose(d, DFlash::kWindowMode, 2);
        d.SetDlgItemText(DFlash::kWidth, "640");
        d.SetDlgItemText(DFlash::kParameters, "a=1&b=2");
        d.SendNotify(DFlash::kViewCode, BN_CLICKED);
        return IDCANCEL;
    });
    DFlash dlg;
    dlg.m_pItem = &item;
    dlg.DoModal();
    CDialog::SetModalHook(previous);
    EXPECT_GE(shown.Find("width=\"640\""), 0) << shown.GetString();
    EXPECT_GE(shown.Find("wmode=\"transparent\""), 0) << shown.GetString();
    // The '&' in the parameters is escaped as &amp; inside the attribute.
    EXPECT_GE(shown.Find("flashvars=\"a=1&amp;b=2\""), 0) << shown.GetString();
    EXPECT_EQ(item.m_nWidth, 640) << "View Code stored the fields (the opener's scope undoes them on Cancel)";
}

// Feeds three files to Import through the file-chooser hook: a valid movie, one cut to 6 bytes,
// and one a byte over the size limit.
TEST_F(WidgetDialogs, FlashImportTakesAMovieAndRefusesBadOnes)
{
    QTemporaryDir dir;
    const QString good = WriteFile(dir, "intro.swf", MovieBytes(200, 100));
    // Six bytes hold only the signature, version and part of the length. The import is still
    // taken, the source edit is disabled, and the size stays at 500 × 300.
    const QString truncated = WriteFile(dir, "cut.swf", MovieBytes(200, 100).left(6));
    const QString huge = dir.filePath(QStringLiteral("huge.swf"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxFlashImportBytes + 1)); // sparse: no disk taken
    }
    const struct {
        QString path;
        bool imported;
        int width, height;
    } cases[] = {{good, true, 200, 100}, {truncated, true, 500, 300}, {huge, false, 500, 300}};
    for (const auto& c : cases) {
        CFlashItem item;
        item.m_nWidth = 500;
        item.m_nHeight = 300;
        MessageLog log;
        // Answers the open-file dialog with c.path instead of showing one. The previous hook is
        // kept so that it can be restored after the run.
        const CFileChooser::DialogHook hook = CFileChooser::SetDialogHook([&](CFileChooser& chooser, bool) {
            chooser.SetSelection(CString(), {CString::FromQString(c.path)});
            return true;
        });
        DFlash dlg;
        dlg.m_pItem = &item;
        RunDialog(dlg, [&](CDialog& d) {
            d.SendNotify(DFlash::kImport, BN_CLICKED);
            EXPECT_EQ(d.GetDlgItem(DFlash::kSource)->isEnabled(), !c.imported) << c.path.toStdString();
            EXPECT_EQ(d.GetDlgItemText(DFlash::kWidth), CString::Formatted("%d", c.width));
            EXPECT_EQ(d.GetDlgItemText(DFlash::kHeight), CString::Formatted("%d", c.height));
            PressOk(d);
        });
        CFileChooser::SetDialogHook(hook);
        EXPECT_EQ(log.texts.size(), c.imported ? 0u : 1u) << (log.texts.empty() ? "" : log.texts[0].GetString());
        EXPECT_EQ(item.m_blob.IsEmpty(), !c.imported);
        EXPECT_EQ(item.m_nWidth, c.width);
        EXPECT_EQ(item.m_nHeight, c.height);
    }
    // A successful import remembers its folder under Current/FlashFolder in the profile.
    EXPECT_FALSE(GetProfileString("Current", "FlashFolder", "").IsEmpty()) << "the folder is kept";
}

} // namespace widget_dialogs_test
