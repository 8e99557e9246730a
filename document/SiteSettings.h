// The values a project keeps beside its pages, each group a value record: the document
// hands out copies and takes a whole record back, so a dialog edits a copy and Cancel
// changes nothing. A change a user makes is set inside the edit scope that records it.
// CPublishState alone is handed out itself: a generation run writes its states as it goes.
#pragma once
#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include "model/PublishContext.h"
#include "model/WString.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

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

// The counters of default names, each the next number to give. The page, item and
// picture counters are kept in the project file and an edit scope's Cancel puts them back;
// the class and texture counters are not stored (names already in use are skipped, so a
// reopened project never repeats one).
struct CNameCounters {
    int m_nPageCounter = 1;
    int m_nItemCounter = 1;
    int m_nImageCounter = 1;
    int m_nClassCounter = 1;
    int m_nTextureCounter = 1;

    bool operator==(const CNameCounters&) const = default;
};

// What the published site says of itself: its root address on the web, the global title
// appended to every page's title, the language of its pages (a language tag), the
// analytics code placed into every page and the stylesheet's file name. Kept in the
// project file.
struct CPublishSettings {
    CString m_strRootUrl;
    CWString m_globalTitle;
    CString m_strLanguage = "en";
    CString m_strAnalytics;
    CString m_strCssFile = "styles.css";

    bool operator==(const CPublishSettings&) const = default;
};

// Where Website/Export to Folder writes: the folder last chosen (kept in the project file)
// and, while the project has no file, the folder this session's last export went to (not
// stored), so that later exports into the same place go there again.
struct CExportSettings {
    CString m_strExportFolder;
    CString m_strExportedTo;

    bool operator==(const CExportSettings&) const = default;
};

// What the HTML item commands remember between their dialogs for this session (not
// stored): the option they read before the dialog and store back after it, and the text
// colour last chosen in an HTML code editor.
struct CHtmlEditorMemory {
    int m_nHtmlOption = 0;
    COLORREF m_crLastHtmlText = 0;

    bool operator==(const CHtmlEditorMemory&) const = default;
};

// Values the project file holds that this program has no use for: read, kept and written
// back unchanged, in file order where they are one block.
struct CKeptFileValues {
    int m_nReserved = 0;
    CString m_strLegacyText;
    int m_legacySettings[6] = {6, 2, 0x808080, 0xFFFFFF, 0, 0};

    bool operator==(const CKeptFileValues&) const = default;
};

// What generation and upload keep of their runs: the upload state of the stylesheet and of
// the site's shared files (jQuery, the overlay pictures; 0 new or changed, 1 listed, 2
// uploaded; not stored), the files our last complete upload left on the server and where
// (kept in the project file: what the site no longer makes is removed from there by the
// next upload to the same place), and the digest of the text each object had in the last
// generation of each mode (not stored: a text that differs has changed since, whatever
// changed it). A run holds pointers to these states and writes them as files are listed
// and sent, as it does the items' own states.
struct CPublishState {
    int m_nCssUploadState = 0;
    int m_nSiteFilesUploadState = 0;
    CPublishedFiles m_published;
    std::unordered_map<std::uint64_t, std::size_t> m_outputDigests;
};
