// The Website, Title and Word Count dialogs both ways.
#include "DialogTestSupport.h"

#include "dialogs/SiteInfoDialogs.h"
#include "dialogs/TitleDialog.h"
#include "dialogs/WidgetDialogs.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace site_info_dialogs_test {

using namespace dialogtest;

// The modal hook plays the user for both the DWebsite dialog and the DFacebook dialog it opens,
// telling them apart with dynamic_cast; the loop runs the same edits to the outer dialog twice,
// once with the nested dialog cancelled and once with it confirmed.
TEST(WebsiteDialog, ShowsAndReadsBackItsValuesAndSettingsEditACopy)
{
    for (bool settingsOk : {false, true}) {
        DWebsite dlg;
        dlg.m_strRootUrl = "https://example.com/";
        dlg.m_strGlobalTitle.FromUtf8("Caf\xC3\xA9 & Co");
        dlg.m_bFacebook = 0;
        dlg.m_strFacebookChannel = "Varnelo";
        dlg.m_nFacebookStyle = 0;
        // The hook that SetModalHook returns is kept so it can be put back after DoModal, leaving
        // later tests with the hook they expect.
        const CDialog::ModalHook previous = CDialog::SetModalHook([settingsOk](CDialog& d) -> int {
            if (auto* facebook = dynamic_cast<DFacebook*>(&d)) {
                EXPECT_EQ(facebook->m_strChannel, CString("Varnelo"));
                facebook->m_strChannel = "Other";
                facebook->m_nStyle = 1;
                facebook->m_bFaces = 0;
                return settingsOk ? IDOK : IDCANCEL;
            }
            // Outer dialog: the members set before DoModal must appear in the controls; new values
            // are then typed and the box checked before OK.
            EXPECT_EQ(d.GetDlgItemText(1000), CString("https://example.com/"));
            EXPECT_EQ(d.GetDlgItemText(1001), CString("Caf\xC3\xA9 & Co"));
            // This click opens the nested settings dialog, which comes back into this same hook
            // through its dynamic_cast branch before the next line runs.
            d.SendNotify(1003, BN_CLICKED);
            d.SetDlgItemText(1000, "https://example.org/site/");
            d.SetDlgItemText(1001, "Shop");
            d.CheckDlgButton(1009, 1);
            PressOk(d);
            // PressOk ends the dialog, and the result it leaves is what DoModal returns.
            return d.GetResult();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        CDialog::SetModalHook(previous);
        EXPECT_EQ(dlg.m_strRootUrl, CString("https://example.org/site/"));
        EXPECT_EQ(dlg.m_strGlobalTitle.GetUtf8(), CString("Shop"));
        EXPECT_EQ(dlg.m_bFacebook, 1);
        // The nested dialog works on a copy: channel, style and faces reach DWebsite only when it
        // ends with IDOK, so after Cancel the channel stays as preset, style stays 0 and faces
        // keeps 1, the value it has without being set here.
        EXPECT_EQ(dlg.m_strFacebookChannel, CString(settingsOk ? "Other" : "Varnelo"));
        EXPECT_EQ(dlg.m_nFacebookStyle, settingsOk ? 1 : 0);
        EXPECT_EQ(dlg.m_nFacebookFaces, settingsOk ? 0 : 1);
    }
}

// Text typed into the first field is dropped on Cancel, because only OK copies the controls back
// into the members.
TEST(WebsiteDialog, CancelKeepsTheMembers)
{
    DWebsite dlg;
    dlg.m_strRootUrl = "https://example.com/";
    const int result = RunDialog(dlg, [](CDialog& d) {
        d.SetDlgItemText(1000, "changed");
        PressCancel(d);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.m_strRootUrl, CString("https://example.com/"));
}

TEST(WordCountDialog, ShowsItsTextsAndEndsWithTheButtonsCodes)
{
    // Each button must end the dialog with its own code; the two extra buttons return 3001 and
    // 3002 rather than IDOK or IDCANCEL.
    const struct {
        int button;
        int result;
    } cases[] = {{1002, 3001}, {1003, 3002}, {IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
    for (const auto& k : cases) {
        DWordCount dlg;
        dlg.m_strFirst = "Words: 120";
        dlg.m_strSecond = "Pages: 3";
        const int button = k.button;
        const int result = RunDialog(dlg, [button](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(1000), CString("Words: 120"));
            EXPECT_EQ(d.GetDlgItemText(1001), CString("Pages: 3"));
            PressButton(d, button);
        });
        // The button id is streamed into the failure so that a mismatch names its case.
        EXPECT_EQ(result, k.result) << k.button;
    }
}

// Seven labels and seven values, one per line, are laid out for real; the value block must start
// right of the label block and overlap it vertically, which fails if it is placed beneath.
TEST(WordCountDialog, ValuesStandBesideTheirLabels)
{
    DWordCount dlg;
    dlg.m_strFirst = "Pages:\r\nCharacters:\r\nWords:\r\nImages:\r\nFiles:\r\nBytes:\r\nWeight:";
    dlg.m_strSecond = "3\r\n1200\r\n240\r\n4\r\n9\r\n51200\r\n50 KB";
    RunDialog(dlg, [](CDialog& d) {
        // Showing the dialog and processing events runs the layout, so the geometries compared are
        // the ones actually displayed.
        d.show();
        QApplication::processEvents();
        const QRect labels = d.GetDlgItem(DWordCount::kFirstLine)->geometry();
        const QRect values = d.GetDlgItem(DWordCount::kSecondLine)->geometry();
        EXPECT_GE(values.left(), labels.right()) << "the values to the right of the labels";
        EXPECT_LT(values.top(), labels.bottom()) << "on the labels' lines, not under them";
        EXPECT_GT(values.bottom(), labels.top());
        d.hide();
    });
}

// Runs without and with a caption: an empty caption leaves the window title "Title" and a given
// one replaces it, while description and keywords typed into their fields come back through UTF-8.
TEST(TitleDialog, CaptionOnlyWhenGivenAndValuesBothWays)
{
    for (const char* caption : {"", "New Page"}) {
        DTitle dlg;
        dlg.m_strCaption = caption;
        dlg.m_title.FromUtf8("Home");
        const int result = RunDialog(dlg, [](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(1000), CString("Home"));
            d.SetDlgItemText(1001, "About us");
            d.SetDlgItemText(1002, "shop, tea");
            PressOk(d);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(CString::FromQString(dlg.windowTitle()), CString(*caption ? caption : "Title"));
        EXPECT_EQ(dlg.m_description.GetUtf8(), CString("About us"));
        EXPECT_EQ(dlg.m_keywords.GetUtf8(), CString("shop, tea"));
    }
}

} // namespace site_info_dialogs_test
