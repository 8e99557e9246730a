/*
 * Edits a CFillStyle (a colour, gradient, texture picture or external address) through the
 * Background dialog, and edits a texture's outline through the Shape dialog. EditFill opens an
 * edit scope, hands the fill and the document to DBackground, and cancels the scope unless the
 * result is OK. On OK it renders the fill and marks the owner, the site or the stylesheet as
 * changed. Inside the dialog, UpdateControls enables controls from the chosen kind, the selected
 * texture and the combos, and DoDataExchange skips disabled fields so their stored values stay.
 * Texture buttons add pictures to the document's list, or change the selected one after
 * TextureToChange has kept it for Cancel.
 */
#include "dialogs/Background.h"

#include "controls/ColorControl.h"
#include "controls/DialogKit.h"
#include "controls/FileChooser.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/ImageCrop.h"
#include "dialogs/PasteImage.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/Texture.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/SiteEdits.h"
#include "framework/core/Colors.h"
#include "framework/core/Paths.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/Clipboard.h"
#include "model/FillStyle.h"
#include "model/HtmlWriting.h"
#include "model/Item.h"
#include "model/Picture.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtCore/QMimeData>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {
// Load accepts four image formats, while the external address chooser in kExternalFilter accepts
// only two.
const char* const kImageFilter = "Images (*.png;*.gif;*.jpg;*.bmp)|*.png;*.gif;*.jpg;*.bmp||";
const char* const kExternalFilter = "Images (*.jpg,*.png)|*.jpg;*.png";

// The order of the four radios is the kind index: GetKind and DDX_Radio give 0 for "No image" up
// to 3 for "External Image". UpdateControls compares that index with CFillStyle's kind constants,
// so the order must follow those constants.
const DlgControl kBackgroundControls[] = {
    {DBackground::kNoImage, DlgKind::Radio, "No image", nullptr, kDlgGroup},
    {DBackground::kGradient, DlgKind::Radio, "Gradient", nullptr, kDlgBeside},
    {DBackground::kPicture, DlgKind::Radio, "Picture/Texture", nullptr, kDlgBeside},
    {DBackground::kExternalImage, DlgKind::Radio, "External Image", nullptr, kDlgBeside},
    {DBackground::kColor, DlgKind::Color, "Background Color", nullptr, kDlgNoColor},
    {IDC_STATIC, DlgKind::Static, "Background Opacity:", nullptr, kDlgBeside},
    {DBackground::kOpacity, DlgKind::Combo, nullptr, "100%|90%|80%|70%|60%|50%|40%|30%|20%|10%", kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Gradient", nullptr, 0},
    {DBackground::kStartColorLabel, DlgKind::Static, "Top Color", nullptr, 0},
    {DBackground::kStartColor, DlgKind::Color, "", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Direction:", nullptr, kDlgBeside},
    {DBackground::kDirection, DlgKind::Combo, nullptr,
     "from Top edge|from Left edge|from Bottom edge|from Right edge|from Top-Left corner|from Top-Right corner|"
     "from Bottom-Left corner|from Bottom-Right corner|from Center",
     kDlgBeside},
    {DBackground::kEndMode, DlgKind::Combo, nullptr, "to background color|to custom color|to transparency", 0},
    {DBackground::kCustomColor, DlgKind::Color, "Custom Color", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Length:", nullptr, kDlgBeside},
    {DBackground::kLength, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "pixels", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Picture/Texture", nullptr, 0},
    {DBackground::kTextures, DlgKind::Combo, nullptr, nullptr, 0},
    {DBackground::kLoad, DlgKind::Button, "Load", nullptr, kDlgBeside},
    {DBackground::kCreate, DlgKind::Button, "Create", nullptr, kDlgBeside},
    {DBackground::kPaste, DlgKind::Button, "Paste", nullptr, kDlgBeside},
    {DBackground::kDelete, DlgKind::Button, "Delete", nullptr, kDlgBeside},
    {DBackground::kResize, DlgKind::Button, "Resize", nullptr, 0},
    {DBackground::kCrop, DlgKind::Button, "Crop", nullptr, kDlgBeside},
    {DBackground::kShape, DlgKind::Button, "Shape", nullptr, kDlgBeside},
    {DBackground::kShadow, DlgKind::Button, "Shadow", nullptr, kDlgBeside},
    {DBackground::kEdgeFadeout, DlgKind::Button, "Edge Fadeout", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "External Image", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "URL:", nullptr, 0},
    {DBackground::kAddress, DlgKind::Edit, nullptr, nullptr, kDlgBeside | kDlgAddress},
    {DBackground::kChooseFile, DlgKind::Button, "...", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Group, "Position", nullptr, 0},
    {IDC_STATIC, DlgKind::Static, "Align:", nullptr, 0},
    {DBackground::kAlign, DlgKind::Combo, nullptr,
     "from Top edge|from Left edge|from Bottom edge|from Right edge|from Top-Left corner|from Top-Right corner|"
     "from Bottom-Left corner|from Bottom-Right corner|Center|Custom",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "X:", nullptr, kDlgBeside},
    {DBackground::kX, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Y:", nullptr, kDlgBeside},
    {DBackground::kY, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Repeat:", nullptr, 0},
    {DBackground::kRepeat, DlgKind::Combo, nullptr,
     "Display Once|Repeat Vertical|Repeat Horizontal|Repeat Vertical and Horizontal", kDlgBeside},
    {DBackground::kApplyToAll, DlgKind::Check, "Apply to all pages", nullptr, 0},
    {DBackground::kRemoveBackground, DlgKind::Button, "Remove Background", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault | kDlgBeside},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// The shape index runs from 0 to 15, the same range that From clamps to. Only Rounded Rectangle
// (2), Top Tab (6) and Bottom Tab (7) enable the rounding.
const DlgControl kBackgroundShapeControls[] = {
    {IDC_STATIC, DlgKind::Static, "Shape:", nullptr, 0},
    {DBackgroundShape::kShape, DlgKind::Combo, nullptr,
     "Rectangle|Ellipse|Rounded Rectangle|Rounded 1/4|Rounded 1/2|Full Rounded|Top Tab|Bottom Tab|Star|"
     "Star 10 Rays|Star 20 Rays|Star 50 Rays|Triangle Up|Triangle Down|Triangle Left|Triangle Right",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Rounding:", nullptr, 0},
    {DBackgroundShape::kRounding, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "px", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Angle:", nullptr, 0},
    {DBackgroundShape::kAngle, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "\u00b0", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Line Width:", nullptr, 0},
    {DBackgroundShape::kLineWidth, DlgKind::Combo, nullptr, "<none>|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20",
     kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Line Style:", nullptr, 0},
    {DBackgroundShape::kLineStyle, DlgKind::Combo, nullptr, "Flat|Outset|Inset|Bar|Metal|Glass", kDlgBeside},
    {DBackgroundShape::kLineColor, DlgKind::Color, "Line Color", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};

// One caption for each direction index, 0 to 8.
const char* const kStartColorLabels[] = {"Top Color",         "Left Color",         "Bottom Color",
                                         "Right Color",       "Top Left Color",     "Top Right Color",
                                         "Bottom Left Color", "Bottom Right Color", "Center Color"};

// Returns null for a control that is not a combo. Callers here dereference the result directly, so
// the ids they pass must name combos.
QComboBox* Combo(const CDialog& d, int id) { return qobject_cast<QComboBox*>(d.GetDlgItem(id)); }
// The cast is unchecked, so the id must name a CColorButton.
CColorButton* ColorButton(const CDialog& d, int id) { return static_cast<CColorButton*>(d.GetDlgItem(id)); }

// A colour button and the caption beside it, shown or hidden together.
void ShowColorButton(CDialog& d, int id, bool show)
{
    QWidget* button = d.GetDlgItem(id);
    button->setVisible(show);
    // When the button sits in its own box rather than directly on the dialog, the box and its
    // caption are shown or hidden with it.
    if (button->parentWidget() != &d)
        button->parentWidget()->setVisible(show);
}

bool ClipboardHasPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Checked on every UpdateControls call, so Paste is enabled only while the clipboard holds an
    // image.
    return data && data->hasImage();
}
} // namespace

const DlgTemplate kBackgroundTemplate{177, "Background", true, kBackgroundControls};
const DlgTemplate kBackgroundShapeTemplate{230, "Shape", true, kBackgroundShapeControls};

// ---- DBackgroundShape

DBackgroundShape::DBackgroundShape(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kBackgroundShapeTemplate);
    // Changing the shape or the line width re-runs UpdateControls.
    OnNotify(kShape, CBN_SELCHANGE, [this] { UpdateControls(); });
    OnNotify(kLineWidth, CBN_SELCHANGE, [this] { UpdateControls(); });
}

BOOL DBackgroundShape::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateControls();
    return TRUE;
}

void DBackgroundShape::UpdateControls()
{
    const int shape = Combo(*this, kShape)->currentIndex();
    // only these shapes have a rounding of their own
    EnableDlgItem(kRounding, shape == 2 || shape == 6 || shape == 7);
    const bool line = Combo(*this, kLineWidth)->currentIndex() > 0;
    GetDlgItem(kLineStyle)->setVisible(line);
    ShowColorButton(*this, kLineColor, line);
}

void DBackgroundShape::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kAngle, m_nAngle);
    DDX_CBIndex(pDX, kLineWidth, m_nLineWidth);
    DDX_CBIndex(pDX, kLineStyle, m_nLineStyle);
    DDX_CBIndex(pDX, kShape, m_nShape);
    // a rounding the shape does not use is neither read nor checked
    if (!pDX->m_bSaveAndValidate || GetDlgItem(kRounding)->isEnabled()) {
        // Accepts 0 to 1000. When the field is skipped, m_nRounding keeps the value that From
        // gave.
        DDX_Text(pDX, kRounding, m_nRounding);
        DDV_MinMaxInt(pDX, m_nRounding, 0, 1000);
    }
    DdxUserData(pDX, kLineColor, m_crLine);
}

void DBackgroundShape::From(const CPicture& picture)
{
    // the record's word after the upload state holds the frame angle
    m_nAngle = picture.m_nStoredWord;
    // Clamping keeps stored values on a row that exists in the combo. For example, a frame width
    // of 35 shows as 20 and is written back as 20 by To after OK.
    m_nLineWidth = std::clamp(picture.m_nFrameWidth, 0, 20);
    m_nLineStyle = std::clamp(picture.m_nFrameShading, 0, 5);
    m_nShape = std::clamp(picture.m_nShape, 0, 15);
    m_nRounding = picture.m_nCornerRadius;
    m_crLine = picture.m_crFrame;
}

void DBackgroundShape::To(CPicture& picture) const
{
    // Writes every field back without checks; the ranges come from the combos and from
    // DoDataExchange.
    picture.m_nStoredWord = m_nAngle;
    picture.m_nFrameWidth = m_nLineWidth;
    picture.m_nFrameShading = m_nLineStyle;
    picture.m_nShape = m_nShape;
    picture.m_nCornerRadius = m_nRounding;
    picture.m_crFrame = m_crLine;
}

// ---- DBackground

DBackground::DBackground(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kBackgroundTemplate);
    // no label stands by how the gradient ends: named for a screen reader under its heading
    GetDlgItem(kEndMode)->setAccessibleName(UiTranslate("Gradient end").ToQString());
    // Any kind radio re-runs UpdateControls, which switches the controls for that kind.
    for (int id : {kNoImage, kGradient, kPicture, kExternalImage})
        OnNotify(id, BN_CLICKED, [this] { UpdateControls(); });
    OnNotify(kDirection, CBN_SELCHANGE, [this] { SetStartColorLabel(); });
    OnNotify(kEndMode, CBN_SELCHANGE, [this] {
        const int end = Combo(*this, kEndMode)->currentIndex();
        // The custom colour is shown only for "to custom color". "to transparency" sets the
        // background colour to the same value that Shape and Remove Background use, and then
        // refreshes opacity.
        ShowColorButton(*this, kCustomColor, end == 1);
        if (end == 2)
            ColorButton(*this, kColor)->SetColor(0xFFFFFFFFu);
        UpdateControls();
    });
    OnNotify(kAlign, CBN_SELCHANGE, [this] { UpdateControls(); });
    OnNotify(kTextures, CBN_SELCHANGE, [this] { UpdateControls(); });
    // Opacity depends on whether a colour is set, so a colour change re-evaluates it.
    OnNotify(kColor, NM_CLICK, [this] { UpdateControls(); });
    OnNotify(kLoad, BN_CLICKED, [this] { OnLoad(); });
    OnNotify(kCreate, BN_CLICKED, [this] { OnCreate(); });
    OnNotify(kPaste, BN_CLICKED, [this] { OnPaste(); });
    OnNotify(kDelete, BN_CLICKED, [this] { OnDelete(); });
    OnNotify(kResize, BN_CLICKED, [this] { OnResize(); });
    OnNotify(kCrop, BN_CLICKED, [this] { OnCrop(); });
    OnNotify(kShape, BN_CLICKED, [this] { OnShape(); });
    OnNotify(kShadow, BN_CLICKED, [this] { OnShadow(); });
    OnNotify(kEdgeFadeout, BN_CLICKED, [this] { OnEdgeFadeout(); });
    OnNotify(kChooseFile, BN_CLICKED, [this] { OnChooseFile(); });
    OnNotify(kRemoveBackground, BN_CLICKED, [this] { OnRemoveBackground(); });
}

BOOL DBackground::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Uses the caption set by EditFill; without one, m_strCaption keeps its initial value.
    setWindowTitle(UiTranslate(m_strCaption).ToQString());
    QComboBox* list = Combo(*this, kTextures);
    // The list is rebuilt from the document's textures. Each row carries its CPicture pointer as
    // data, which GetSelectedTexture and SelectTexture use; without a document the list stays
    // empty.
    list->clear();
    if (m_pDoc)
        for (const auto& texture : m_pDoc->m_textures)
            list->addItem(GetPictureCaption(*texture).ToQString(), QVariant::fromValue<void*>(texture.get()));
    if (m_pFill)
        SelectTexture(m_pFill->m_pPicture);
    SetStartColorLabel();
    // Repeats the end-mode rule from the constructor, because the initial state raises no change
    // notice.
    ShowColorButton(*this, kCustomColor, Combo(*this, kEndMode)->currentIndex() == 1);
    UpdateControls();
    // The check is shown only when EditFill received an applyToAll pointer.
    GetDlgItem(kApplyToAll)->setVisible(m_bShowApplyToAll != 0);
    return TRUE;
}

int DBackground::GetKind() const
{
    const int ids[] = {kNoImage, kGradient, kPicture, kExternalImage};
    // Returns the index of the first checked radio, or -1 when none is checked, a case OnOK
    // handles.
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(ids[i]))
            return i;
    return -1;
}

CPicture* DBackground::GetSelectedTexture() const
{
    QComboBox* list = Combo(*this, kTextures);
    // The row only points at the picture, which the document keeps in its texture list.
    return list->currentIndex() < 0 ? nullptr : static_cast<CPicture*>(list->currentData().value<void*>());
}

void DBackground::SelectTexture(CPicture* picture)
{
    QComboBox* list = Combo(*this, kTextures);
    list->setCurrentIndex(picture ? list->findData(QVariant::fromValue<void*>(picture)) : -1);
}

void DBackground::SetStartColorLabel()
{
    const int direction = Combo(*this, kDirection)->currentIndex();
    // Guards against -1 (no row) and indexes beyond the nine captions.
    if (direction >= 0 && direction < 9)
        SetDlgItemText(kStartColorLabel, UiTranslate(kStartColorLabels[direction]));
}

void DBackground::UpdateControls()
{
    const int kind = GetKind();
    const bool gradient = kind == CFillStyle::KindGradient;
    const bool texture = kind == CFillStyle::KindPicture;
    const bool external = kind == CFillStyle::KindAddress;
    const bool selected = GetSelectedTexture() != nullptr;
    for (int id : {kDirection, kEndMode, kLength})
        EnableDlgItem(id, gradient);
    ShowColorButton(*this, kStartColor, gradient);
    GetDlgItem(kStartColorLabel)->setVisible(gradient);
    // a fade to transparency has no opacity of its own to choose
    const bool toTransparency = gradient && Combo(*this, kEndMode)->currentIndex() == CFillStyle::EndTransparent;
    // The colour comes straight from the button, so a change made by Load, Shape or the end mode
    // counts here.
    const bool hasColor = !tessel::ColorIsUnset(ColorButton(*this, kColor)->GetColor());
    // For example, a gradient to a custom colour with a colour set and m_bAllowOpacity enables
    // opacity, but a texture kind never does.
    EnableDlgItem(kOpacity,
                  m_bAllowOpacity && hasColor && (kind == CFillStyle::KindColor || gradient) && !toTransparency);
    EnableDlgItem(kAddress, external);
    EnableDlgItem(kChooseFile, external);
    EnableDlgItem(kTextures, texture);
    EnableDlgItem(kAlign, texture || external);
    EnableDlgItem(kRepeat, texture || external);
    // These buttons change the selected texture, so they need both the picture kind and a selected
    // row.
    for (int id : {kShape, kResize, kDelete, kShadow, kEdgeFadeout, kCrop})
        EnableDlgItem(id, texture && selected);
    const bool custom = Combo(*this, kAlign)->currentIndex() == 9;
    const bool positioned = (texture && selected) || external;
    // X and Y need the Custom alignment and something positioned: a selected texture or an
    // external address.
    EnableDlgItem(kX, positioned && custom);
    EnableDlgItem(kY, positioned && custom);
    // new textures need a project to keep them
    EnableDlgItem(kLoad, m_pDoc != nullptr);
    EnableDlgItem(kCreate, m_pDoc != nullptr);
    EnableDlgItem(kPaste, m_pDoc != nullptr && ClipboardHasPicture());
}

void DBackground::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pFill)
        return;
    CFillStyle& f = *m_pFill;
    const bool saving = pDX->m_bSaveAndValidate;
    // a field the dialog disabled is neither read nor checked: its value stays
    auto active = [&](int id) { return !saving || GetDlgItem(id)->isEnabled(); };
    // Writes -1 when no radio is checked; OnOK then puts back the earlier kind.
    DDX_Radio(pDX, kNoImage, f.m_nKind);
    DdxUserData(pDX, kColor, f.m_crColor);
    DdxUserData(pDX, kStartColor, f.m_crStart);
    DdxUserData(pDX, kCustomColor, f.m_crSecond);
    if (active(kLength)) {
        DDX_Text(pDX, kLength, f.m_nLength);
        // The gradient length accepts 1 to 3000 pixels.
        DDV_MinMaxInt(pDX, f.m_nLength, 1, 3000);
    }
    DDX_CBIndex(pDX, kDirection, f.m_nDirection);
    DDX_CBIndex(pDX, kEndMode, f.m_nEndMode);
    DDX_CBIndex(pDX, kAlign, f.m_nPosition);
    DDX_CBIndex(pDX, kRepeat, f.m_nRepeat);
    if (active(kOpacity)) {
        // Goes through a local, so a combo with no row (-1) leaves the stored opacity as it was.
        int opacity = f.m_nTransparency;
        DDX_CBIndex(pDX, kOpacity, opacity);
        if (opacity >= 0)
            f.m_nTransparency = opacity;
    }
    if (active(kX)) {
        DDX_Text(pDX, kX, f.m_nX);
        // X and Y each accept -3000 to 3000.
        DDV_MinMaxInt(pDX, f.m_nX, -3000, 3000);
    }
    if (active(kY)) {
        DDX_Text(pDX, kY, f.m_nY);
        DDV_MinMaxInt(pDX, f.m_nY, -3000, 3000);
    }
    DDX_Text(pDX, kAddress, f.m_strAddress);
    // The check is exchanged only when it is visible, so m_bApplyToAll otherwise keeps the value
    // EditFill gave it.
    if (m_bShowApplyToAll)
        DDX_Check(pDX, kApplyToAll, m_bApplyToAll);
}

void DBackground::OnOK()
{
    // Without a fill there is nothing to save, but the result is still IDOK.
    if (!m_pFill) {
        EndDialog(IDOK);
        return;
    }
    // a local path becomes a file address (drive paths of old projects, absolute paths)
    const CString address = GetDlgItemText(kAddress);
    const CString url = LocalPathToFileAddress(address);
    if (url != address)
        SetDlgItemText(kAddress, url);
    // the radio group may be empty: the kind then stays
    const int kindBefore = m_pFill->m_nKind;
    // A failed check can stop the exchange after earlier fields were already written into the
    // fill; restoring the whole copy undoes them, and the dialog stays open.
    CFillStyle before = *m_pFill;
    if (!UpdateData(TRUE)) {
        *m_pFill = before;
        return;
    }
    if (m_pFill->m_nKind < 0)
        m_pFill->m_nKind = kindBefore;
    CPicture* texture = GetSelectedTexture();
    // The selected texture is stored whatever kind was chosen; with no selection the picture id
    // becomes 0.
    m_pFill->m_pPicture = texture;
    m_pFill->m_nPictureId = texture ? texture->m_nPictureId : 0;
    EndDialog(IDOK);
}

// Guesses the repeat row from the picture's edges. Equal top and bottom rows give "Repeat
// Vertical" (1), equal left and right columns give 2, both give 3, and anything else gives 0. A
// one-pixel-high picture, for example, always has equal top and bottom rows.
int DBackground::GuessRepeat(const CPicture& picture)
{
    // Uses the loaded picture when it is valid and falls back to the rendering otherwise.
    const CDib& dib = picture.m_picture.IsValid() ? picture.m_picture : picture.m_rendering;
    const int w = dib.GetWidth(), h = dib.GetHeight();
    if (!dib.IsValid() || w < 1 || h < 1)
        return 0;
    // BeginPixels and EndPixels are not const, hence the cast. They bracket every GetPixel call.
    CDib& pixels = const_cast<CDib&>(dib);
    pixels.BeginPixels();
    bool vertical = true, horizontal = true;
    // Each loop stops at the first mismatch.
    for (int x = 0; x < w && vertical; ++x)
        vertical = pixels.GetPixel(x, 0) == pixels.GetPixel(x, h - 1);
    for (int y = 0; y < h && horizontal; ++y)
        horizontal = pixels.GetPixel(0, y) == pixels.GetPixel(w - 1, y);
    pixels.EndPixels();
    return vertical && horizontal ? 3 : vertical ? 1 : horizontal ? 2 : 0;
}

CPicture* DBackground::AddNewTexture(std::unique_ptr<CPicture> texture)
{
    // The pointer is taken before the move. Without a document, the unique_ptr still owns the
    // picture and frees it on return.
    CPicture* added = texture.get();
    if (!m_pDoc || !added)
        return nullptr; // no project to keep it in
    m_pDoc->AddTexture(std::move(texture));
    // Switches the kind to Picture, then appends the new texture as the selected row, so
    // UpdateControls enables the texture buttons.
    CheckDlgButton(kNoImage, 0);
    CheckDlgButton(kGradient, 0);
    CheckDlgButton(kExternalImage, 0);
    CheckDlgButton(kPicture, 1);
    QComboBox* list = Combo(*this, kTextures);
    list->addItem(GetPictureCaption(*added).ToQString(), QVariant::fromValue<void*>(added));
    list->setCurrentIndex(list->count() - 1);
    UpdateControls();
    return added;
}

void DBackground::OnLoad()
{
    if (!m_pDoc)
        return;
    CFileChooser chooser;
    chooser.SetFilter(kImageFilter);
    chooser.SetTitle(UiTranslate("Import"));
    chooser.AddFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    // Uses the folder saved in the settings, or the textures folder under the program folder when
    // none was saved.
    chooser.LoadFolder("Current", "TextureFolder");
    if (chooser.GetInitialFolder().IsEmpty())
        chooser.SetInitialFolder(tessel::ProgramFolder() + "/textures/");
    if (!chooser.DoOpen())
        return;
    chooser.SaveFolder("Current", "TextureFolder");
    // Only the first chosen file is loaded.
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    auto picture = std::make_unique<CPicture>();
    // A failed load reports the path and adds nothing.
    if (!picture->LoadFile(paths[0])) {
        CString text;
        text.Format("Error loading image %s.", (const char*)paths[0]);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    picture->Render();
    CPicture* added = AddNewTexture(std::move(picture));
    if (!added)
        return;
    // the colour behind the picture from its bottom-left pixel, when that pixel shows one
    CDib& dib = added->m_picture;
    if (dib.IsValid()) {
        dib.BeginPixels();
        const std::uint32_t pixel = dib.GetPixel(0, dib.GetHeight() - 1);
        dib.EndPixels();
        // The colour is set only when the pixel's top byte is zero, and it keeps the lower 24 bits
        // of PixelToColorRef's result.
        if ((pixel >> 24) == 0)
            ColorButton(*this, kColor)->SetColor(tessel::PixelToColorRef(pixel) & 0xFFFFFF);
    }
    // The repeat is guessed from the edges of the added picture.
    Combo(*this, kRepeat)->setCurrentIndex(GuessRepeat(*added));
    UpdateControls();
}

void DBackground::OnCreate()
{
    if (!m_pDoc)
        return;
    DTexture dlg(this);
    // The pattern size comes from EditFill, which uses 100 for any size of zero or less.
    dlg.m_nWidth = m_nPatternWidth;
    dlg.m_nHeight = m_nPatternHeight;
    if (dlg.DoModal() != IDOK)
        return;
    auto picture = std::make_unique<CPicture>();
    dlg.ApplyTo(*picture);
    if (!MakePatternTexture(*picture)) {
        AfxMessageBox(UiTranslate("The texture could not be made."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    picture->Render();
    AddNewTexture(std::move(picture));
    // Created patterns are preset to repeat both ways (index 3), after AddNewTexture has already
    // refreshed the controls.
    Combo(*this, kRepeat)->setCurrentIndex(3);
}

void DBackground::OnPaste()
{
    if (!m_pDoc)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return;
    DPasteImage dlg(this);
    dlg.m_picture = DibFromQImage(qvariant_cast<QImage>(data->imageData()));
    // A clipboard image that does not convert to a valid picture ends the paste quietly.
    if (!dlg.m_picture.IsValid())
        return;
    dlg.m_name = m_pDoc->TakeTextureName();
    // The placement follows EditFill's browserBackground choice.
    dlg.m_nPlacement = m_bBrowserBackground ? 2 : 1;
    dlg.m_bLock = 1;
    if (dlg.DoModal() != IDOK)
        return;
    // whatever format was picked, a texture is kept as PNG, encoded in memory
    auto picture = std::make_unique<CPicture>();
    CString ascii;
    dlg.m_name.ToAsciiName(ascii);
    // An empty ASCII name falls back to "Texture".
    picture->m_strName = ascii.IsEmpty() ? CString("Texture") : ascii;
    picture->m_nFormat = CPicture::FormatPng;
    picture->m_picture = dlg.m_picture;
    picture->m_rendering = dlg.m_picture;
    picture->m_nWidth = dlg.m_picture.GetWidth();
    picture->m_nHeight = dlg.m_picture.GetHeight();
    // StorePictureBytes must succeed before the texture is added, otherwise it is dropped with a
    // message.
    if (!StorePictureBytes(*picture)) {
        AfxMessageBox(UiTranslate("The texture could not be made."), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    picture->Render();
    AddNewTexture(std::move(picture));
}

void DBackground::OnDelete()
{
    QComboBox* list = Combo(*this, kTextures);
    const int row = list->currentIndex();
    if (row < 0)
        return;
    CPicture* picture = GetSelectedTexture();
    if (picture && m_pDoc) {
        // Counts the uses other than this fill. Only when that count is above 0 is the user asked,
        // for example "used by 2 other backgrounds".
        const int others = m_pDoc->CountTextureUses(picture, m_pFill);
        if (others > 0) {
            CString text;
            text.Format(
                UiTranslate("This texture is used by %d other backgrounds, which will lose it. Delete it anyway?"),
                others);
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
        }
    }
    // The row goes before the texture is deleted, and nothing stays selected, so the fill cannot
    // keep the deleted picture at OK.
    list->removeItem(row);
    list->setCurrentIndex(-1);
    if (picture && m_pDoc) {
        // joins the dialog's own change, so that Cancel brings the texture back
        CEditScope scope(*m_pDoc);
        DeleteSiteTexture(scope, *m_pDoc, picture);
    }
    UpdateControls();
}

// Must run after a sub-dialog's OK and before the picture changes, so that the document holds the
// old picture for Cancel. It also sets m_bTextureChanged, which makes EditFill touch the whole
// site.
CPicture* DBackground::TextureToChange()
{
    CPicture* picture = GetSelectedTexture();
    if (picture && m_pDoc)
        m_pDoc->KeepTextureForCancel(*picture);
    m_bTextureChanged = m_bTextureChanged || picture != nullptr;
    return picture;
}

void DBackground::RefreshSelectedCaption()
{
    // After a resize or crop, the row's text is rebuilt from GetPictureCaption.
    QComboBox* list = Combo(*this, kTextures);
    CPicture* picture = GetSelectedTexture();
    if (picture)
        list->setItemText(list->currentIndex(), GetPictureCaption(*picture).ToQString());
}

void DBackground::OnResize()
{
    CPicture* picture = GetSelectedTexture();
    if (!picture)
        return;
    DResize dlg(this);
    dlg.m_nWidth = picture->m_nWidth;
    dlg.m_nHeight = picture->m_nHeight;
    // Keep Proportions starts checked.
    dlg.m_bKeepProportions = 1;
    dlg.m_strCaption = UiTranslateWithName("Resize Texture: %s", picture->m_strName);
    if (dlg.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    TextureToChange();
    // Renders only when the resize succeeds; the caption is refreshed either way.
    if (ResizePicture(*picture, dlg.m_nWidth, dlg.m_nHeight))
        picture->Render();
    RefreshSelectedCaption();
}

void DBackground::OnCrop()
{
    CPicture* picture = GetSelectedTexture();
    if (!picture)
        return;
    DImageCrop dlg(this);
    dlg.m_pPicture = &picture->m_picture;
    // Cancel, or OK without a selection, changes nothing and does not mark the texture as changed.
    if (dlg.DoModal() != IDOK || !dlg.m_pCanvas->GetSelection())
        return;
    const CRect selection = *dlg.m_pCanvas->GetSelection();
    CWaitCursor wait;
    TextureToChange();
    if (CropPictureHolder(*picture, selection))
        picture->Render();
    RefreshSelectedCaption();
}

void DBackground::OnShape()
{
    CPicture* picture = GetSelectedTexture();
    if (!picture)
        return;
    DBackgroundShape dlg(this);
    dlg.From(*picture);
    if (dlg.DoModal() != IDOK)
        return;
    TextureToChange();
    // The picture is kept for Cancel before To overwrites its outline fields.
    dlg.To(*picture);
    picture->Render();
    // a shaped picture shows what lies behind it
    ColorButton(*this, kColor)->SetColor(0xFFFFFFFFu);
    UpdateControls();
}

void DBackground::OnShadow()
{
    CPicture* picture = GetSelectedTexture();
    if (!picture)
        return;
    DDropShadow dlg(this);
    // The dialog and the picture name the shadow fields differently; Distance maps to offset and
    // Radius maps to softness.
    dlg.m_bEnable = picture->m_bShadow;
    dlg.m_nDistance = picture->m_nShadowOffset;
    dlg.m_nRadius = picture->m_nShadowSoftness;
    dlg.m_crColor = picture->m_crShadow;
    if (dlg.DoModal() != IDOK)
        return;
    TextureToChange();
    picture->m_bShadow = dlg.m_bEnable;
    picture->m_nShadowOffset = dlg.m_nDistance;
    picture->m_nShadowSoftness = dlg.m_nRadius;
    picture->m_crShadow = dlg.m_crColor;
    picture->Render();
}

void DBackground::OnEdgeFadeout()
{
    CPicture* picture = GetSelectedTexture();
    if (!picture)
        return;
    DEdgeFadeout dlg(this);
    // The six fade-out values are copied in, and they are copied back only after OK.
    dlg.m_bLeft = picture->m_nFadeLeft;
    dlg.m_bRight = picture->m_nFadeRight;
    dlg.m_bTop = picture->m_nFadeTop;
    dlg.m_bBottom = picture->m_nFadeBottom;
    dlg.m_nDistance = picture->m_nFadeWidth;
    dlg.m_nKind = picture->m_nFadeKind;
    if (dlg.DoModal() != IDOK)
        return;
    TextureToChange();
    picture->m_nFadeLeft = dlg.m_bLeft;
    picture->m_nFadeRight = dlg.m_bRight;
    picture->m_nFadeTop = dlg.m_bTop;
    picture->m_nFadeBottom = dlg.m_bBottom;
    picture->m_nFadeWidth = dlg.m_nDistance;
    picture->m_nFadeKind = dlg.m_nKind;
    picture->Render();
}

void DBackground::OnChooseFile()
{
    CFileChooser chooser;
    chooser.SetFilter(kExternalFilter);
    chooser.AddFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    if (!chooser.DoOpen())
        return;
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    // Converted to a file address here, just as OnOK converts typed paths.
    SetDlgItemText(kAddress, LocalPathToFileAddress(paths[0]));
}

void DBackground::OnRemoveBackground()
{
    // only this fill loses its picture: the texture stays for the others
    if (m_pFill) {
        m_pFill->m_nKind = CFillStyle::KindColor;
        m_pFill->m_pPicture = nullptr;
        m_pFill->m_nPictureId = 0;
        m_pFill->m_crColor = 0xFFFFFFFFu;
    }
    // Ends with IDOK, so EditFill renders the fill and marks its owner as changed.
    EndDialog(IDOK);
}

FillTarget FillTargetOf(const CKJDoc* doc, CItem& owner)
{
    // Without a document no item can be checked, so the opener handles the fill.
    if (!doc)
        return FillTarget::Opener();
    CItemList all;
    doc->CollectAllItems(all);
    // The owner counts as an item only when it is found among all the document's items; otherwise
    // the opener handles it.
    return std::find(all.begin(), all.end(), &owner) != all.end() ? FillTarget::Item(owner) : FillTarget::Opener();
}

CFillStyle& FillOf(CItem& item)
{
    // Creates the fill when the item has none, so callers always get one to edit.
    if (!item.m_pFill)
        item.m_pFill = std::make_unique<CFillStyle>();
    return *item.m_pFill;
}

int EditFill(CKJDoc* doc, CFillStyle* fill, const char* caption, QWidget* parent, FillTarget target, int patternWidth,
             int patternHeight, int* applyToAll, bool browserBackground)
{
    // A null fill returns IDCANCEL without opening a scope or a dialog.
    if (!fill)
        return IDCANCEL;
    CItem* owner = target.kind == FillTarget::Kind::Item ? target.item : nullptr;
    std::unique_ptr<CEditScope> scope;
    if (doc) {
        // An item owner gets a scope that names it and carries the caption; any other target gets
        // a plain scope.
        scope = owner ? std::make_unique<CEditScope>(*doc, nullptr, owner, nullptr, caption)
                      : std::make_unique<CEditScope>(*doc);
        // the fill may be the document's own, which no snapshot holds
        doc->KeepFillForCancel(*fill);
    }
    DBackground dlg(parent);
    dlg.m_pFill = fill;
    dlg.m_pDoc = doc;
    if (caption)
        dlg.m_strCaption = caption;
    // A size of zero or less falls back to 100, for example 0 by 50 becomes 100 by 50.
    dlg.m_nPatternWidth = patternWidth > 0 ? patternWidth : 100;
    dlg.m_nPatternHeight = patternHeight > 0 ? patternHeight : 100;
    dlg.m_bShowApplyToAll = applyToAll != nullptr;
    dlg.m_bBrowserBackground = browserBackground;
    if (applyToAll)
        dlg.m_bApplyToAll = *applyToAll;
    const int result = dlg.DoModal();
    if (result != IDOK) {
        // Cancelling the scope rolls back everything the dialog changed in the document, including
        // texture deletions and changes.
        if (scope)
            scope->Cancel();
        return result;
    }
    fill->Render(true);
    // After the fill is rendered, its upload state is set back to 0.
    fill->m_nUploadState = 0;
    if (applyToAll)
        *applyToAll = dlg.m_bApplyToAll;
    if (scope) {
        // Marks as changed the part that owns the fill; the opener tracks its own fills.
        switch (target.kind) {
        case FillTarget::Kind::Item: scope->Touch(owner); break;
        case FillTarget::Kind::Site: scope->TouchSite(); break;
        case FillTarget::Kind::Stylesheet: scope->TouchStylesheet(); break;
        case FillTarget::Kind::Opener: break;
        }
        // a texture is the site's: every fill that shows it changed with it
        if (dlg.m_bTextureChanged)
            scope->TouchSite();
    }
    return IDOK;
}
