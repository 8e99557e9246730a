// The explorer's dialogs that edit a record, field by field through the same engine as the
// designer's dialogs: each control alone reaches the record on OK, Cancel after every
// change leaves it.
#include "support/DialogRoundTrip.h"

#include "ftpexplorer/FtpDialogs.h"
#include "ftpexplorer/VFDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace roundtrip;

namespace {

// Connection Properties; the record is what the ".ftp" file saves, the password plain (the
// file scrambles it with fillers that differ from save to save).
struct FtpConnection : Opening {
    CVFDoc document;
    FtpConnection()
    {
        document.m_strHost = "ftp.example.com";
        document.m_strUser = "anna";
        document.m_strPassword = "secret";
        document.m_strRemoteFolder = "/www/";
        document.m_nPort = 21;
        document.m_bPassive = 1;
    }
    void Open() override { document.OnConnectionProperties(); }
    std::vector<BYTE> Record() override
    {
        return Bytes([&](CArchive& ar) {
            ar << document.m_strHost << std::int32_t(document.m_bPassive) << document.m_strPassword
               << std::int32_t(document.m_nPort) << document.m_strRemoteFolder << document.m_strLocalFolder
               << document.m_strUser;
        });
    }
};

// A dialog that asks for a name for its caller (the panes rename or create with it): the
// record is what it hands back.
template <class Dialog> struct NameDialog : Opening {
    CString name = "index.html";
    void Open() override
    {
        Dialog dlg;
        dlg.m_strName = name;
        if (dlg.DoModal() == IDOK)
            name = dlg.m_strName;
    }
    std::vector<BYTE> Record() override
    {
        return Bytes([&](CArchive& ar) { ar << name; });
    }
};

template <class T> std::function<std::unique_ptr<Opening>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

std::vector<Trip> Trips()
{
    return {
        {"Connection Properties", Make<FtpConnection>()},
        {"Rename", Make<NameDialog<CRenameDlg>>()},
        {"Create Folder", Make<NameDialog<CCreateFolderDlg>>()},
    };
}

class FtpDialogRoundTrip : public ::testing::TestWithParam<std::size_t> {};

} // namespace

TEST_P(FtpDialogRoundTrip, EveryControlReachesTheRecordOnOkAndCancelKeepsIt) { CheckRoundTrip(Trips()[GetParam()]); }

INSTANTIATE_TEST_SUITE_P(Dialogs, FtpDialogRoundTrip, ::testing::Range(std::size_t(0), Trips().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return TestName(Trips()[info.param].name);
                         });
