/*
 * Builds the texture dialog from a fixed control table, moves its values between the controls and
 * the public members through data exchange, and copies those members into a picture with ApplyTo.
 * The opener sets the members before DoModal and reads them afterwards. ApplyTo reads only the
 * members, so it shows whatever the last exchange stored. The combo indexes are kept as they are,
 * and ApplyTo does not convert them to pixels.
 */
#include "dialogs/Texture.h"

#include "controls/ColorControl.h"
#include "framework/ui/DataExchange.h"
#include "model/Picture.h"

namespace {
// The combo item lists are indexed from zero, so the stored index is the pattern code, or the
// pixel count minus one: "3px" is index 2.
const DlgControl kTextureControls[] = {
    {IDC_STATIC, DlgKind::Static, "Size:", nullptr, 0},
    {DTexture::kWidth, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "x", nullptr, kDlgBeside},
    {DTexture::kHeight, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pixels", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Pattern:", nullptr, 0},
    {DTexture::kPattern, DlgKind::Combo, nullptr,
     "None|Horizontal Lines|Vertical Lines|Diagonal Lines Down|Diagonal Lines Up", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Line Size:", nullptr, 0},
    {DTexture::kLineSize, DlgKind::Combo, nullptr, "1px|2px|3px|4px|5px|6px|7px|8px|9px|10px", kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Space:", nullptr, 0},
    {DTexture::kSpace, DlgKind::Combo, nullptr, "1px|2px|3px|4px|5px|6px|7px|8px|9px|10px", kDlgBeside},
    {DTexture::kFillColor, DlgKind::Color, "Fill Color", nullptr, 0},
    {DTexture::kPatternColor, DlgKind::Color, "Pattern Color", nullptr, kDlgBeside},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
} // namespace

const DlgTemplate kTextureTemplate{342, "Texture", true, kTextureControls};

DTexture::DTexture(QWidget* parent) : CDialog(parent) { BuildDialog(*this, kTextureTemplate); }

void DTexture::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kWidth, m_nWidth);
    // Width and height are each held to 1..3000 when leaving the dialog, so a width of 0 or 4000
    // fails the exchange.
    DDV_MinMaxInt(pDX, m_nWidth, 1, 3000);
    DDX_Text(pDX, kHeight, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, 1, 3000);
    DDX_CBIndex(pDX, kPattern, m_nPattern);
    DDX_CBIndex(pDX, kLineSize, m_nLineSize);
    DDX_CBIndex(pDX, kSpace, m_nSpace);
    DdxUserData(pDX, kFillColor, m_crFill);
    DdxUserData(pDX, kPatternColor, m_crPattern);
}

void DTexture::ApplyTo(CPicture& picture) const
{
    picture.m_nWidth = m_nWidth;
    picture.m_nHeight = m_nHeight;
    // The combo index is the orientation code as it stands, from 0 for none to 4 for diagonal up.
    picture.m_nPatternOrientation = m_nPattern;
    // the pattern draws thickness + 1 pixels per line and leaves gap + 1 pixels between
    picture.m_nPatternThickness = m_nLineSize;
    picture.m_nPatternGap = m_nSpace;
    // The mask keeps only the low 24 bits, which are the three colour bytes, and drops the top
    // byte: 0x01DDDDDD becomes 0xDDDDDD.
    picture.m_crPatternBack = m_crFill & 0xFFFFFF;
    picture.m_crPatternLine = m_crPattern & 0xFFFFFF;
}
