// The settings a project keeps beside its pages, each group a value record: the document
// hands out copies and takes a whole record back, so a dialog edits a copy and Cancel
// changes nothing. A change a user makes is set inside the edit scope that records it.
#pragma once
#include "framework/core/CString.h"

// The six connection settings of the site's FTP upload.
struct CFtpSettings {
    CString m_strServer;
    CString m_strUser;
    CString m_strPassword;
    CString m_strFolder;
    int m_nPort = 21;
    int m_bPassive = 1;

    bool operator==(const CFtpSettings&) const = default;
};

// The Facebook settings of Website/Settings: the channel, the social tab and its options.
struct CSocialSettings {
    CString m_strFacebookChannel = "Varnelo";
    int m_bFacebookConnect = 0; // the social tab shown on every page
    int m_bFacebookFaces = 1;
    int m_bFacebookStream = 0;
    int m_nFacebookStyle = 0; // index of the style list: 0 light, else dark

    bool operator==(const CSocialSettings&) const = default;
};

// How the editor shows and snaps the project: the frame drawn around the page (0 none,
// 1 browser, 2 mobile device), the grid and the guides, and the last offsets of
// Edit/Duplicate. Kept in the project file.
struct CViewSettings {
    int m_nPreviewFrame = 0;
    int m_nGridX = 20, m_nGridY = 20;
    int m_nDuplicateDX = 10, m_nDuplicateDY = 10;
    int m_bGridOn = 0;
    int m_bShowGuides = 1;

    bool operator==(const CViewSettings&) const = default;
};

// The site's layout in the browser: the page width and the body margin in pixels, the pages
// stretched to the browser's width, centred in it.
struct CSiteLook {
    int m_nPageWidth = 900;
    int m_nPageMargin = 0;
    int m_bStretchToBrowser = 0;
    int m_bCenterInBrowser = 1;

    bool operator==(const CSiteLook&) const = default;
};
