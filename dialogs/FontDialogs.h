// The font dialogs: DFont edits a font given as plain values, DFontStyle one of the site's
// text styles in place. Both offer the faces, sizes and web fonts of the font lists.
#pragma once
#include "framework/core/Types.h"
#include "framework/ui/Dialog.h"
#include "model/TextStyle.h"

#include <vector>

// The lists the font dialogs offer, read once from the dialogs' data.
struct FontLists {
    std::vector<CString> faces;
    std::vector<CString> sizes;
    std::vector<CString> webFonts;
};
const FontLists& GetFontLists();

// The web font catalogue's page, opened by "...".
extern const char* const kWebFontCatalogue;

class DFont : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kFace = 1018,
        kWebFont = 1022,
        kBrowseWebFonts = 1025, // "...": the web font catalogue
        kSize = 1066,
        kBold = 1020,
        kItalic = 1021,
        kUnderline = 1036,
        kColor = 1019,
    };

    explicit DFont(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strFace;
    CString m_strWebFont;
    int m_nSize = 0;      // points; 0 = not set
    int m_nBold = 0;      // 0 normal, 1 bold, 2 the empty entry
    int m_nItalic = 0;    // 0 normal, 1 italic, 2 the empty entry
    int m_nUnderline = 0; // 0 none, 1 underlined, 2 strike-through
    COLORREF m_crColor = 0;
    CString m_strCaption;        // shown after "Font : " when not empty
    bool m_bPictureText = false; // the item draws its text into a picture: no web font
};

class DFontStyle : public CDialog {
public:
    // The dialog's controls; the face and web font lists and "..." are DFont's.
    enum : UINT {
        kFace = DFont::kFace,
        kWebFont = DFont::kWebFont,
        kBrowseWebFonts = DFont::kBrowseWebFonts,
        kSize = 1000,
        kBold = 1001,
        kItalic = 1009,
        kTextColor = 1019,
        kBackColor = 1020,
        kLineColor = 1021,
        kLineWidth = 1003,
        kSpaceBefore = 1002,
        kSpaceAfter = 1203,
        kLineHeight = 1023,
    };

    explicit DFontStyle(CTextStyle* style, QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CTextStyle* m_pStyle;
    CString m_strCaption;

private:
    CTextStyle m_edit; // the values being edited, written to the style at OK
};
