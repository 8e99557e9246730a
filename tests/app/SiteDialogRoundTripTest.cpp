// The site's own dialogs (Website Settings, Strings, Page Width, Statistics, the raw CSS,
// the browser background) and the Website Wizard's pages, field by
// field through the same engine as the designer's dialogs: each control alone reaches the
// record on OK, Cancel after every change leaves it.
#include "support/DialogRoundTrip.h"
#include "support/ProjectRecord.h"

#include "app/ProjectDocument.h"
#include "app/Wizard.h"
#include "controls/DialogKit.h"
#include "dialogs/SiteInfoDialogs.h"
#include "dialogs/StringsDialogs.h"
#include "document/KJDoc.h"
#include "framework/ui/CmdTarget.h"
#include "framework/ui/PropertySheet.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>

#include <memory>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace site_dialog_round_trip_test {

using namespace roundtrip;

namespace {

CString SourceFolder(const char* below)
{
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    const QString base = root.isEmpty() ? QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(root);
    return CString::FromQString(QDir::cleanPath(base) + QLatin1Char('/') + QString::fromLatin1(below));
}

// A command of the project window on a new site (the wizard's default one); the record is
// the whole project. A dialog reached through a button of the command's own has the button
// pressed by lead.
struct DocumentCommand : Opening {
    CProjectDocument document;
    UINT command;
    std::function<void(CDialog&)> lead;
    DocumentCommand(UINT id, const std::function<void(CKJDoc&)>& prepare, std::function<void(CDialog&)> leadOn)
        : command(id), lead(std::move(leadOn))
    {
        document.OnNewDocument();
        if (prepare)
            prepare(document.Project());
        document.Project().SetModifiedFlag(false);
    }
    void Open() override { ExecuteCommand(&document, command); }
    void Lead(CDialog& shown) override
    {
        if (lead)
            lead(shown);
        shown.OnOK();
    }
    std::vector<BYTE> Record() override { return ProjectRecord(document.Project()); }
};

std::function<std::unique_ptr<Opening>()> Command(UINT id, std::function<void(CKJDoc&)> prepare = {},
                                                  std::function<void(CDialog&)> lead = {})
{
    return [=] { return std::make_unique<DocumentCommand>(id, prepare, lead); };
}

void Press(CDialog& d, int id)
{
    QWidget* button = d.GetDlgItem(id);
    ASSERT_TRUE(button && button->isEnabled()) << "button " << id;
    qobject_cast<QAbstractButton*>(button)->click();
}

// One page of the Website Wizard over a new project: the pages before it are passed with
// Next as they stand, the page's controls are tried, and OK goes on with Next to Finish.
// The record is the project the pages build.
struct WizardPage : Opening {
    CProjectDocument document;
    int page;
    std::function<void(CDialog&)> first; // what the user does on the page before the fields
    WizardPage(int index, std::function<void(CDialog&)> firstSteps) : page(index), first(std::move(firstSteps))
    {
        document.OnNewDocument();
        document.Project().SetModifiedFlag(false);
    }
    void Open() override { RunWebsiteWizard(document, document.Project()); }
    static CPropertySheet& Sheet(CDialog& shown) { return dynamic_cast<CPropertySheet&>(shown); }
    // Moves on one page; false when the page kept the sheet where it was.
    static bool Next(CPropertySheet& sheet)
    {
        const int before = sheet.GetActiveIndex();
        sheet.Next();
        return sheet.GetActiveIndex() != before;
    }
    void Shown(CDialog& shown) override
    {
        CPropertySheet& sheet = Sheet(shown);
        // the first page's Next builds the site from the wizard's pictures in the source tree
        static_cast<CWizardPage*>(sheet.GetPage(0))->State().wizardFolder = SourceFolder("data/wizard/");
        while (sheet.GetActiveIndex() < page)
            ASSERT_TRUE(Next(sheet)) << "the wizard stayed on page " << sheet.GetActiveIndex();
        if (first)
            first(Face(shown));
    }
    void Confirm(CDialog& shown) override
    {
        CPropertySheet& sheet = Sheet(shown);
        while (sheet.GetActiveIndex() + 1 < sheet.GetPageCount())
            if (!Next(sheet))
                return; // refused: the sheet stays open
        sheet.Finish();
    }
    std::vector<BYTE> Record() override { return ProjectRecord(document.Project()); }
};

std::function<std::unique_ptr<Opening>()> Wizard(int page, std::function<void(CDialog&)> first = {})
{
    return [=] { return std::make_unique<WizardPage>(page, first); };
}

std::vector<Trip> Trips()
{
    return {
        {"Website Settings", Command(ID_WEBSITE_SETTINGS)},
        // its Settings button's dialog holds the Facebook box's settings
        {"Website Settings, Facebook",
         Command(
             ID_WEBSITE_SETTINGS,
             [](CKJDoc& doc) {
                 CSocialSettings social = doc.Social();
                 social.m_bFacebookConnect = 1;
                 doc.SetSocial(social);
             },
             [](CDialog& d) { Press(d, DWebsite::kSettings); }),
         {{1019, "the border colour is the Facebook box item's: the site's settings have none"}},
         1},
        // a string of the list, edited through the Edit button
        {"Website Strings, a string",
         Command(
             ID_WEBSITE_STRINGS,
             [](CKJDoc& doc) {
                 auto phone = std::make_unique<CNamedString>();
                 phone->m_name = CWString(u"Phone");
                 phone->m_value = CWString(u"555 0100");
                 doc.m_namedStrings.push_back(std::move(phone));
             },
             [](CDialog& d) {
                 static_cast<DStrings&>(d).List()->SelectRow(0);
                 Press(d, DStrings::kEdit);
             }),
         {},
         1},
        {"Page Width", Command(ID_PAGE_WIDTH)},
        {"Website Statistics", Command(ID_WEBSITE_STATISTICS)},
        {"Website Background", Command(ID_BACKGROUND_BROWSER)},
        {"View Raw CSS", Command(ID_VIEW_RAW_CSS), {}, 0, true},
        // the wizard's pages edit the site as each control changes
        {"Wizard Pages", Wizard(0), {}, 0, false, true},
        {"Wizard Company", Wizard(1), {}, 0, false, true},
        {"Wizard Style", Wizard(2), {}, 0, false, true},
        {"Wizard Buttons", Wizard(3), {}, 0, false, true},
        {"Wizard Slogan", Wizard(4), {}, 0, false, true},
        {"Wizard Background", Wizard(5), {}, 0, false, true},
        {"Wizard Contact",
         Wizard(6),
         {{1018,
           "the three form kinds build the same form from one options record, as the system does; the next row "
           "starts from No contact form"}},
         0,
         false,
         true},
        {"Wizard Contact, from no form",
         Wizard(6,
                [](CDialog& page) {
                    auto* kinds = qobject_cast<QComboBox*>(page.GetDlgItem(1018));
                    kinds->setCurrentIndex(0);
                    emit kinds->activated(0);
                }),
         {},
         0,
         false,
         true},
    };
}

class SiteDialogRoundTrip : public ::testing::TestWithParam<std::size_t> {};

} // namespace

TEST_P(SiteDialogRoundTrip, EveryControlReachesTheRecordOnOkAndCancelKeepsIt) { CheckRoundTrip(Trips()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(Dialogs, SiteDialogRoundTrip, ::testing::Range(std::size_t(0), Trips().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(Trips()[info.param].name);
                         });

} // namespace site_dialog_round_trip_test
