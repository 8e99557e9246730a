/*
 * Keeps a gallery's pictures with their linked thumbnails, lays them out as one centred big
 * picture above a strip of thumbnails, paints that arrangement on the canvas and writes it as a
 * page where clicking a thumbnail swaps the view's background image. m_nCurrent picks the big
 * picture through GetGalleryPicture, which layout, painting and page output all use. Thumbnails
 * come from MakeScaledCopy and live in each picture's m_pLinked; a picture without one is skipped
 * by layout, painting and page output alike. GetStripHeight gives the strip height that layout,
 * ViewHeight and the written page share.
 */
#include "model/items/GalleryItem.h"
#include "model/Escaping.h"
#include "framework/core/Dc.h"
#include "framework/core/Exceptions.h"
#include "model/HtmlWriting.h"
#include "model/ItemAction.h"
#include "model/ItemHtml.h"
#include "model/ItemPlaceholder.h"
#include "model/PageOutput.h"
#include "model/items/MediaFrame.h"
#include <algorithm>

using archive_io::Io;

namespace {

// The name a picture or thumbnail was written under by the last export.
CString PublishName(const CSiteObject& object) { return object.GetPublishedName(); }

} // namespace

CImageItem* GetGalleryPicture(CGalleryItem& gallery)
{
    if (gallery.m_pictures.empty())
        return nullptr;
    const int i = gallery.m_nCurrent;
    // An index below zero or past the end falls back to the first picture, so a stale m_nCurrent
    // after pictures are removed still yields one.
    return gallery.m_pictures[i >= 0 && size_t(i) < gallery.m_pictures.size() ? size_t(i) : 0].get();
}

void ResizeItemPicture(CImageItem& image, int width, int height)
{
    // Sizes are held to at least one pixel, and an unchanged size returns before resampling,
    // saving or re-rendering.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (image.m_picture.GetWidth() == width && image.m_picture.GetHeight() == height)
        return;
    image.m_picture.Resample(width, height);
    image.m_nRenderWidth = width;
    image.m_nRenderHeight = height;
    SaveItemPictureTemp(image);
    image.Render(0);
    image.RecalcLayout();
}

void MakeScaledCopy(CGalleryItem& gallery, CImageItem& image)
{
    image.m_pLinked = std::make_unique<CBitmapItem>();
    CBitmapItem& thumb = *image.m_pLinked;
    const int rw = image.m_nRenderWidth, rh = image.m_nRenderHeight;
    int w, h;
    // Modes 1 and 3 fix the thumbnail width and scale the height, the others fix the height: an
    // 800x600 render with width 100 gives 100x75. The 64-bit product keeps large renders from
    // overflowing before the division.
    if (gallery.m_nThumbMode == 1 || gallery.m_nThumbMode == 3) {
        w = gallery.m_nThumbWidth;
        h = rw > 0 ? int(std::int64_t(rh) * gallery.m_nThumbWidth / rw) : 0;
    } else {
        h = gallery.m_nThumbHeight;
        w = rh > 0 ? int(std::int64_t(rw) * gallery.m_nThumbHeight / rh) : 0;
    }
    thumb.m_bitmap.Copy(image.m_picture);
    // When the scaled size drops below one pixel, or a render size is zero, the thumbnail keeps
    // the full picture's size.
    if (w >= 1 && h >= 1)
        thumb.m_bitmap.Resample(w, h);
    thumb.m_nWidth = thumb.m_bitmap.GetWidth();
    thumb.m_nHeight = thumb.m_bitmap.GetHeight();
    if (image.m_bJpegSource)
        thumb.m_strExtension = ".jpg";
    // The name carries the configured thumbnail width and height rather than the resampled size,
    // so every thumbnail of one gallery gets the same suffix.
    thumb.m_strName.Format("%s_%dx%d", image.m_strName.GetString(), gallery.m_nThumbWidth, gallery.m_nThumbHeight);
    thumb.m_strBaseName = thumb.m_strName;
}

CString FixFileUrl(const CSiteObject& object)
{
    CString name = PublishName(object);
    // Only spaces are percent-encoded; every other character of the published name passes through
    // unchanged.
    name.Replace(" ", "%20");
    return name;
}

void CGalleryItem::AddPicture(CImageItem* picture) { m_pictures.emplace_back(picture); }

int CGalleryItem::ViewHeight() const
{
    // The box less the strip and the padding around both, so that the page's box is the
    // gallery's box on the canvas.
    return std::max(m_nHeight - GetStripHeight() - m_nEffPadding[SIDE_TOP] - m_nEffPadding[SIDE_BOTTOM], 0);
}

int CGalleryItem::GetStripHeight() const
{
    // A fixed 25 is added to the thumbnail height and twice the cell padding, border and padding:
    // height 60, cell 2, border 1, padding 3 gives 60+25+12 = 97.
    return m_nThumbHeight + 25 + 2 * (m_nCellPadding + m_nThumbBorder + m_nThumbPadding);
}

void CGalleryItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    Io(ar, m_nCellPadding);
    Io(ar, m_nThumbHeight);
    Io(ar, m_crThumbBorder);
    Io(ar, m_crThumbBack);
    Io(ar, m_nThumbBorder);
    Io(ar, m_nThumbPadding);
    Io(ar, m_nCurrent);
    Io(ar, m_nThumbWidth);
    Io(ar, m_nThumbMode);
    // On storing the count comes from the vector; on loading it is replaced by the archived value.
    int count = int(m_pictures.size());
    Io(ar, count);
    if (ar.IsLoading()) {
        // A negative count is refused before anything is allocated, and the loaded pictures
        // replace the current ones rather than adding to them.
        if (count < 0)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar.CheckCount(count, 64);
        m_pictures.clear();
        for (int i = 0; i < count; ++i) {
            auto picture = std::make_unique<CImageItem>();
            picture->Serialize(ar, version);
            m_pictures.push_back(std::move(picture));
        }
    } else {
        for (auto& p : m_pictures)
            p->Serialize(ar, version);
    }
    // Archives older than version 88 lack this field, so loading one keeps the member's current
    // value.
    if (ar.IsStoring() || version >= 88)
        Io(ar, m_nArchivedSince88);
    if (ar.IsLoading()) {
        // held to what a page can use, as the common fields are
        for (int* v : {&m_nCellPadding, &m_nThumbHeight, &m_nThumbBorder, &m_nThumbPadding, &m_nThumbWidth})
            *v = std::clamp(*v, -100000, 100000);
    }
}

void CGalleryItem::SerializeExtra(CArchive& ar, int version)
{
    CItem::SerializeExtra(ar, version);
    // Each picture's extra data follows the gallery's own, in the same picture order Serialize
    // uses.
    for (auto& p : m_pictures)
        p->SerializeExtra(ar, version);
}

void CGalleryItem::SetSiteStyles(CSiteStyles* styles)
{
    CItem::SetSiteStyles(styles);
    for (auto& p : m_pictures) {
        p->SetSiteStyles(styles);
        // Thumbnails are separate items, so they get the styles as well.
        if (p->m_pLinked)
            p->m_pLinked->SetSiteStyles(styles);
    }
}

void CGalleryItem::RecalcLayout()
{
    CItem::RecalcLayout();
    const int strip = GetStripHeight();
    if (CImageItem* current = GetGalleryPicture(*this)) {
        current->RecalcLayout();
        // The current picture is centred in the area above the strip; a picture larger than that
        // area gets a negative offset.
        current->m_nX = (m_nWidth - current->m_nWidth) / 2;
        current->m_nY = ((m_nHeight - strip) - current->m_nHeight) / 2;
    }
    int run = 0;
    for (auto& p : m_pictures) {
        CBitmapItem* thumb = p->m_pLinked.get();
        if (!thumb)
            continue;
        thumb->RecalcLayout();
        // run is the strip width laid out so far, and each thumbnail starts after it, inside its
        // own border and padding.
        thumb->m_nX = run + m_nThumbPadding + m_nThumbBorder;
        thumb->m_nY = (m_nHeight - strip) + m_nCellPadding;
        run += thumb->m_nWidth + 2 * m_nCellPadding + m_nThumbPadding + m_nThumbBorder;
    }
    // The centring offset never drops below zero, so a strip wider than the gallery starts at its
    // left edge; the left inset is added to every thumbnail after the row is measured.
    const int offset = std::max((m_nWidth - run) / 2, 0);
    for (auto& p : m_pictures)
        if (p->m_pLinked)
            p->m_pLinked->m_nX += offset + m_nInset[SIDE_LEFT];
}

void CGalleryItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    if (HasNoPaintedBorder(*this))
        DrawMediaOutline(*this, dc);
    DrawPlaceholder(*this, dc, CString::Formatted("Gallery: %d images", int(m_pictures.size())), 0xC08000);
    const int saved = dc->SaveDC();
    // The clip path is the gallery less its insets, intersected with the current clip, and
    // RestoreDC(saved) at the end lifts it.
    dc->BeginPath();
    dc->MoveTo(m_nInset[SIDE_LEFT], m_nInset[SIDE_TOP]);
    dc->LineTo(m_nWidth - m_nInset[SIDE_RIGHT], m_nInset[SIDE_TOP]);
    dc->LineTo(m_nWidth - m_nInset[SIDE_RIGHT], m_nHeight - m_nInset[SIDE_BOTTOM]);
    dc->LineTo(m_nInset[SIDE_LEFT], m_nHeight - m_nInset[SIDE_BOTTOM]);
    dc->CloseFigure();
    dc->EndPath();
    dc->SelectClipPath(RGN_AND);
    // Drawn where the page shows them, which is not where the layout keeps them: the view
    // centres the big picture in the space above the strip, and the site's stylesheet
    // (tables without margins or spacing, rows aligned at the top) puts the strip's table
    // at the left edge, each thumbnail in a cell of the cell padding.
    const int left = m_nInset[SIDE_LEFT], top = m_nInset[SIDE_TOP];
    const int viewWidth = m_nWidth - m_nInset[SIDE_LEFT] - m_nInset[SIDE_RIGHT], viewHeight = ViewHeight();
    if (CImageItem* current = GetGalleryPicture(*this)) {
        CDib& state = current->StateBitmap(0);
        if (state.IsValid()) {
            const int inView = dc->SaveDC();
            // The nested clip keeps the big picture inside the view, so a wider or taller picture
            // is cut evenly on both sides around the centre.
            dc->IntersectClipRect(left, top, left + viewWidth, top + viewHeight);
            state.DrawTransparent(dc, left + (viewWidth - state.GetWidth()) / 2,
                                  top + (viewHeight - state.GetHeight()) / 2);
            dc->RestoreDC(inView);
        }
    }
    const int b = m_nThumbBorder, p = m_nThumbPadding, cell = m_nCellPadding;
    int x = left + cell + b + p;
    const int y = top + viewHeight + cell + b + p;
    for (auto& picture : m_pictures) {
        CBitmapItem* thumb = picture->m_pLinked.get();
        if (!thumb)
            continue;
        const int w = thumb->m_nWidth, h = thumb->m_nHeight;
        // The outer fill in the border colour and then the inner fill in the background colour
        // leave a ring b pixels wide around a pad p pixels wide.
        dc->FillSolidRect(x - b - p, y - b - p, w + 2 * b + 2 * p, h + 2 * b + 2 * p, m_crThumbBorder & 0xFFFFFF);
        dc->FillSolidRect(x - p, y - p, w + 2 * p, h + 2 * p, m_crThumbBack & 0xFFFFFF);
        if (thumb->m_bitmap.IsValid())
            thumb->m_bitmap.DrawTransparent(dc, x, y);
        // Each step is the thumbnail width plus its border, padding and cell padding on both
        // sides: width 100, b 1, p 3, cell 2 moves x by 112.
        x += w + 2 * (b + p + cell);
    }
    dc->RestoreDC(saved);
}

bool CGalleryItem::ExportFiles(CPublishContext& context)
{
    bool ok = CItem::ExportFiles(context);
    // The picture's export is called before the && so that every picture is exported even after
    // one fails; the result is false if any export fails.
    for (auto& p : m_pictures)
        ok = p->ExportFiles(context) && ok;
    return ok;
}

void CGalleryItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    out.Append("<div");
    out.AppendAttribute("style", GetStyle() + " overflow:hidden;");
    out.Append(">");
    // The generated id stands in for a missing name; the project keeps its own.
    const CString htmlId = GetHtmlId();
    const int strip = GetStripHeight();
    const CString id = HtmlAttributeEscape(htmlId);
    // The id stands in a script string inside the onClick attribute, so it is escaped for the
    // script first and then for the attribute.
    const CString jsId = HtmlAttributeEscape(EscapeJsString(htmlId));
    CImageItem* current = GetGalleryPicture(*this);
    // An empty gallery shows an empty view.
    const CString large = current ? HtmlAttributeEscape(ItemFileHref(*current, out, PublishName(*current))) : CString();
    out.Append(CString::Formatted(
        "<div style=\"width:100%%; height:%dpx; overflow: hidden; background-image:url('%s'); "
        "background-repeat:no-repeat; background-position: center center;  %s\" id=\"%s\"></div>",
        ViewHeight(), large.GetString(), TextAlignCss(TextAlign::Center).GetString(), id.GetString()));
    // the strip scrolls: reachable by keyboard too
    out.Append(CString::Formatted("<div style=\"width:100%%; height:%dpx; overflow: auto; %s\" tabindex=\"0\">", strip,
                                  TextAlignCss(TextAlign::Center).GetString()));
    out.Append(CString::Formatted("<table cellpadding=\"%d\" align=\"center\">", m_nCellPadding));
    bool rowOpen = false; // a row needs a cell: an empty gallery writes none
    for (auto& p : m_pictures) {
        CBitmapItem* thumb = p->m_pLinked.get();
        if (!thumb)
            continue;
        const CString src = HtmlAttributeEscape(ItemFileHref(*thumb, out, PublishName(*thumb)));
        // swap is the full picture's href that a click on this thumbnail writes into the view's
        // background image.
        const CString swap = HtmlAttributeEscape(ItemFileHref(*p, out, PublishName(*p)));
        // The row opens at the first thumbnail actually written, so pictures without one cannot
        // leave an empty row.
        if (!rowOpen)
            out.Append("<tr valign=\"bottom\">");
        rowOpen = true;
        out.Append(CString::Formatted(
            "<td><img alt=\"[]\" src=\"%s\" width=\"%d\" height=\"%d\" style=\"cursor:pointer; padding:%dpx; "
            "background-color:%s; border:%dpx solid %s;\" onClick=\"document.getElementById('%s').style.backgroundImage='url(%s)';\"></td>",
            src.GetString(), thumb->m_nWidth, thumb->m_nHeight, m_nThumbPadding, ColorToHtml(m_crThumbBack).GetString(),
            m_nThumbBorder, ColorToHtml(m_crThumbBorder).GetString(), jsId.GetString(), swap.GetString()));
    }
    // The closing tags match what was opened: the row only when one was written, then the table
    // and the strip's div, and the next line closes the outer div.
    out.Append(rowOpen ? "</tr></table>\r\n</div>\r\n" : "</table>\r\n</div>\r\n");
    out.Append("</div>\r\n");
}
