/*
 * Edits a picture pasted from the clipboard before it is placed: the caller fills m_picture,
 * m_name and the options, and reads them back after OK. The zoom buttons and the Resize dialog
 * share m_nZoom, m_nWidth and m_nHeight, always working from the picture's own size, which stays
 * untouched until OK. Preview writes an opaque, rescaled copy and a small HTML page into a
 * temporary folder and opens that page. OK resamples m_picture itself to the chosen size.
 * OnInitDialog reads the picture's size, so m_picture must be set before the dialog opens.
 */
#include "dialogs/PasteImage.h"

#include "controls/HtmlView.h"
#include "dialogs/SizeDialogs.h"
#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"
#include "model/Escaping.h"
#include "model/Picture.h"

#include <QtCore/QFile>
#include <QtWidgets/QComboBox>

#include <algorithm>

namespace {
const DlgControl kPasteImageControls[] = {
    {IDC_STATIC, DlgKind::Static, "File Name:", nullptr, 0},
    {DPasteImage::kFileName, DlgKind::Edit, nullptr, nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, ".*", nullptr, kDlgBeside},
    {DPasteImage::kZoom, DlgKind::Static, "Zoom: 100%", nullptr, 0},
    {DPasteImage::kZoomIn, DlgKind::Button, "+", nullptr, kDlgBeside},
    {DPasteImage::kZoomOut, DlgKind::Button, "-", nullptr, kDlgBeside},
    {DPasteImage::kImageSize, DlgKind::Static, "Image Size: 0 x 0", nullptr, 0},
    {DPasteImage::kResize, DlgKind::Button, "...", nullptr, kDlgBeside},
    {IDC_STATIC, DlgKind::Static, "Format:", nullptr, 0},
    {DPasteImage::kFormat, DlgKind::Combo, nullptr, "PNG|JPEG", kDlgBeside},
    {DPasteImage::kInsertMovable, DlgKind::Radio, "Insert movable image ", nullptr, kDlgGroup},
    {DPasteImage::kSetBackground, DlgKind::Radio, "Set as background", nullptr, 0},
    {DPasteImage::kSetBrowserBackground, DlgKind::Radio, "Set as browser background", nullptr, 0},
    {DPasteImage::kPreview, DlgKind::Button, "Preview", nullptr, 0},
    {IDOK, DlgKind::Button, "OK", nullptr, kDlgDefault | kDlgBeside},
    {IDCANCEL, DlgKind::Button, "Cancel", nullptr, kDlgBeside},
};
// Lowest zoom the minus button steps down to, and the floor for a zoom worked out from the Resize
// dialog.
constexpr int kMinZoom = 5;

// Clears the transparency byte of every pixel.
void MakeOpaque(CDib& dib)
{
    dib.BeginPixels();
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            dib.SetPixel(x, y, dib.GetPixel(x, y) & 0x00FFFFFFu);
    dib.EndPixels();
}
} // namespace

// Built into the dialog by the constructor; the control ids come from DPasteImage.
const DlgTemplate kPasteImageTemplate{179, "Paste Image", true, kPasteImageControls};

// When false, WritePreview writes the files and returns the page's path without opening the
// preview dialog.
bool DPasteImage::s_bShowPreview = true;

DPasteImage::DPasteImage(QWidget* parent) : CDialog(parent)
{
    BuildDialog(*this, kPasteImageTemplate);
    OnNotify(kZoomIn, BN_CLICKED, [this] { OnPlus(); });
    OnNotify(kZoomOut, BN_CLICKED, [this] { OnMinus(); });
    OnNotify(kResize, BN_CLICKED, [this] { OnSize(); });
    OnNotify(kPreview, BN_CLICKED, [this] { WritePreview(); });
}

BOOL DPasteImage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Opens the format box on its first entry, PNG, after the base initialisation has run.
    qobject_cast<QComboBox*>(GetDlgItem(kFormat))->setCurrentIndex(0);
    // The output size starts at the picture's own size.
    m_nWidth = m_picture.GetWidth();
    m_nHeight = m_picture.GetHeight();
    ShowSize();
    // With m_bLock set, the placement radios are disabled; m_nPlacement is still exchanged and
    // returned unchanged.
    for (int id : {kInsertMovable, kSetBackground, kSetBrowserBackground})
        EnableDlgItem(id, !m_bLock);
    return TRUE;
}

void DPasteImage::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextW(pDX, kFileName, m_name);
    DDX_Radio(pDX, kInsertMovable, m_nPlacement);
    DDX_CBIndex(pDX, kFormat, m_nFormat);
}

void DPasteImage::ShowSize()
{
    CString text;
    text.Format(UiTranslate("Zoom: %d%%"), m_nZoom);
    SetDlgItemText(kZoom, text);
    text.Format(UiTranslate("Image Size: %d x %d"), m_nWidth, m_nHeight);
    SetDlgItemText(kImageSize, text);
}

void DPasteImage::OnPlus()
{
    // Zoom never goes above 100%, so the output is never larger than the picture. For example, a
    // 640 x 480 picture going from 50% to 55% gives 352 x 264.
    if (m_nZoom >= 100)
        return;
    m_nZoom += 5;
    m_nWidth = m_picture.GetWidth() * m_nZoom / 100;
    m_nHeight = m_picture.GetHeight() * m_nZoom / 100;
    ShowSize();
}

void DPasteImage::OnMinus()
{
    // a picture of 0 x 0 pixels is no picture
    if (m_nZoom <= kMinZoom)
        return;
    // Sizes always come from the picture's own size, not the last output, so steps never build up
    // rounding errors.
    m_nZoom -= 5;
    m_nWidth = m_picture.GetWidth() * m_nZoom / 100;
    m_nHeight = m_picture.GetHeight() * m_nZoom / 100;
    ShowSize();
}

void DPasteImage::OnSize()
{
    DResize dlg(this);
    dlg.m_bKeepProportions = 1;
    dlg.m_nWidth = m_nWidth;
    dlg.m_nHeight = m_nHeight;
    if (dlg.DoModal() != IDOK)
        return;
    m_nWidth = dlg.m_nWidth;
    m_nHeight = dlg.m_nHeight;
    // Derives the zoom from the sum of both sides, so it can end up off the 5% grid. For example,
    // 320 x 240 from 640 x 480 gives 560 * 100 / 1120 = 50%, and 10 x 8 gives 1%, which is raised
    // to 5%. A 0 x 0 picture leaves the zoom unchanged.
    const int sum = m_picture.GetWidth() + m_picture.GetHeight();
    if (sum > 0)
        m_nZoom = std::max(kMinZoom, (m_nWidth + m_nHeight) * 100 / sum);
    ShowSize();
}

// Builds a page that refers to the picture by its bare file name, so both files must sit in the
// same folder. The name passes through HtmlEscape and is followed by the size, as in "name [ 320 x
// 240 ]".
CString DPasteImage::PreviewPage(const CString& pictureFile, const CWString& name, int width, int height)
{
    CString page;
    page.Format("<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>%s</title></head>"
                "<body style=\"font-family:Verdana;font-size:small;text-align:center\">"
                "<p><img src=\"%s\" alt=\"\"></p><p>%s [ %d x %d ]</p></body></html>\r\n",
                (const char*)HtmlEscape(UiTranslate("Preview")), (const char*)UrlEncodePath(pictureFile),
                (const char*)HtmlEscape(name.GetUtf8()), width, height);
    return page;
}

CString DPasteImage::WritePreview()
{
    if (!m_picture.IsValid())
        return {};
    // The folder is made on first use and then kept for the dialog's lifetime, so all of its
    // previews go into the same folder.
    if (!m_previewDir || !m_previewDir->isValid())
        m_previewDir = std::make_unique<QTemporaryDir>();
    if (!m_previewDir->isValid())
        return {};
    // Reads the controls so that m_name and m_nFormat match what is shown.
    UpdateData(TRUE);
    CDib copy = m_picture;
    MakeOpaque(copy);
    // The preview follows the zoom, not m_nWidth/m_nHeight, and is at least 1 x 1 pixel.
    const int w = std::max(1, m_picture.GetWidth() * m_nZoom / 100);
    const int h = std::max(1, m_picture.GetHeight() * m_nZoom / 100);
    copy.Resample(w, h);
    // the names are ours: the user's name only appears, escaped, in the page's text
    ++m_nPreviews;
    const bool png = m_nFormat == 0;
    CString pictureName, pageName;
    pictureName.Format("preview%d.%s", m_nPreviews, png ? "png" : "jpg");
    pageName.Format("preview%d.htm", m_nPreviews);
    CDataBlock bytes;
    PackedBitmapPtr packed = copy.CopyToGlobal();
    // The second argument is true when JPEG (m_nFormat 1) is chosen.
    if (!packed || !EncodePictureData(*packed, !png, bytes))
        return {};
    const QString folder = m_previewDir->path() + QLatin1Char('/');
    QFile picture(folder + pictureName.ToQString());
    QFile page(folder + pageName.ToQString());
    const CString text = PreviewPage(pictureName, m_name, w, h);
    // A failed open or a short write on either file returns an empty path.
    if (!picture.open(QIODevice::WriteOnly)
        || picture.write(reinterpret_cast<const char*>(bytes.Data()), qint64(bytes.Size())) != qint64(bytes.Size())
        || !page.open(QIODevice::WriteOnly) || page.write(text.GetString(), text.GetLength()) != text.GetLength())
        return {};
    picture.close();
    page.close();
    const CString path = CString::FromQString(page.fileName());
    if (s_bShowPreview) {
        DPreview preview(this);
        preview.m_strCaption = UiTranslate("Preview");
        preview.m_strAddress = path;
        // The preview window has a fixed content size of 1000 x 650, whatever the picture's size.
        preview.m_nContentWidth = 1000;
        preview.m_nContentHeight = 650;
        preview.DoModal();
    }
    return path;
}

void DPasteImage::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The picture is changed only for a positive size that differs from its own. It is made opaque
    // first, as the preview copy is.
    if (m_nWidth > 0 && m_nHeight > 0 && (m_nWidth != m_picture.GetWidth() || m_nHeight != m_picture.GetHeight())) {
        MakeOpaque(m_picture);
        m_picture.Resample(m_nWidth, m_nHeight);
    }
    EndDialog(IDOK);
}
