/*
 * Produces the program's pictures with Qt. Toolbar and menu icons are loaded from SVG files in the
 * resource system; the splash picture, the welcome banner, the welcome side strip and the program
 * icon are painted in code. A command picture goes from id to file name through a lookup table,
 * then through ResourcePicture, which renders the SVG into a transparent square of the requested
 * size. The painted pictures share a few colours, a dark diagonal backdrop and a seeded tile
 * mosaic, so a given seed always yields the same pattern.
 */
#include "app/Artwork.h"

#include "app/AppResources.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

namespace {
// Tile colours shared by Mosaic and ProgramIcon.
const QColor kBlue(0x2f, 0x6f, 0xc8);
const QColor kTeal(0x1f, 0x9e, 0x9a);
const QColor kRed(0xd2, 0x3c, 0x3c);
const QColor kGreen(0x3c, 0xa0, 0x50);
const QColor kYellow(0xf2, 0xc1, 0x3d);

// The picture file of a command under resources/toolbar; "command" (a plain square) for
// ids without their own picture.
const char* CommandPictureName(UINT id)
{
    // The table is searched front to back, so the first matching id wins; ID_WEBSITE_UPLOAD_ALL
    // reuses the upload picture. A new command needs an entry here and a matching file, otherwise
    // it shows the plain square.
    static const struct {
        UINT id;
        const char* name;
    } kPictures[] = {
        {ID_FILE_NEW, "file_new"},
        {ID_FILE_OPEN_PROJECT, "file_open_project"},
        {ID_FILE_SAVE, "file_save"},
        {ID_EDIT_CUT, "edit_cut"},
        {ID_EDIT_COPY, "edit_copy"},
        {ID_EDIT_PASTE, "edit_paste"},
        {ID_EDIT_UNDO, "edit_undo"},
        {ID_ITEM_FONT, "item_font"},
        {ID_ITEM_TEXT_COLOR, "item_text_color"},
        {ID_LARGER_FONT, "larger_font"},
        {ID_SMALLER_FONT, "smaller_font"},
        {ID_BOLD, "bold"},
        {ID_ITALIC, "italic"},
        {ID_UNDERLINE, "underline"},
        {ID_ALIGN_LEFT, "align_left"},
        {ID_ALIGN_CENTER, "align_center"},
        {ID_ALIGN_RIGHT, "align_right"},
        {ID_PAGE_PREVIEW, "page_preview"},
        {ID_PAGE_PREVIEW_BROWSER, "page_preview_browser"},
        {ID_WEBSITE_UPLOAD, "website_upload"},
        {ID_WEBSITE_UPLOAD_ALL, "website_upload"},
        {ID_PREVIEW_ONLINE, "preview_online"},
        {ID_HELP_CONTENTS, "help_contents"},
        {ID_INSERT_PARAGRAPH, "insert_paragraph"},
        {ID_INSERT_TEXT, "insert_text"},
        {ID_INSERT_HEADING, "insert_heading"},
        {ID_INSERT_LINK, "insert_link"},
        {ID_INSERT_ARTISTIC, "insert_artistic"},
        {ID_INSERT_IMAGE, "insert_image"},
        {ID_INSERT_BUTTON, "insert_button"},
        {ID_INSERT_MENU, "insert_menu"},
        {ID_INSERT_SHAPE, "insert_shape"},
        {ID_INSERT_GROUP, "insert_group"},
        {ID_INSERT_SCROLLAREA, "insert_scrollarea"},
        {ID_FORM_NEW, "form_new"},
        {ID_FORM_INPUT, "form_input"},
        {ID_FORM_LIST, "form_list"},
        {ID_FORM_DROPDOWN, "form_dropdown"},
        {ID_FORM_TEXTAREA, "form_textarea"},
        {ID_FORM_CHECKBOX, "form_checkbox"},
        {ID_FORM_RADIO, "form_radio"},
        {ID_FORM_SUBMIT, "form_submit"},
        {ID_ACTION_ONCLICK, "action_onclick"},
        {ID_ACTION_LINK, "action_link"},
        {ID_INSERT_FLASH, "insert_flash"},
        {ID_INSERT_YOUTUBE, "insert_youtube"},
        {ID_INSERT_VIDEO, "insert_video"},
        {ID_INSERT_PHP, "insert_php"},
        {ID_INSERT_MARQUEE, "insert_marquee"},
        {ID_INSERT_TAB, "insert_tab"},
        {ID_INSERT_GRADIENT, "insert_gradient"},
    };
    for (const auto& picture : kPictures)
        if (picture.id == id)
            return picture.name;
    return "command";
}

// Builds the resource path from the picture name: ID_BOLD gives :/toolbar/bold.svg, which is then
// rendered at size by size pixels.
QPixmap CommandPixmap(UINT id, int size)
{
    return ResourcePicture(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(CommandPictureName(id))), size);
}

// The program's motif: a mosaic of tiles in the program's colours.
void Mosaic(QPainter& p, QRectF area, qreal tile, unsigned seed)
{
    static const QColor colors[] = {kBlue, kTeal, kYellow, kRed, kGreen, QColor(0x6a, 0x5a, 0xcd)};
    for (qreal y = area.top(); y < area.bottom(); y += tile)
        for (qreal x = area.left(); x < area.right(); x += tile) {
            // This is a linear congruential step in unsigned 32-bit arithmetic, where overflow
            // wraps by rule. Each tile advances the seed once, so the pattern depends only on the
            // seed and the number of tiles. Higher bits pick one of the six colours, and middle
            // bits give an alpha from 90 to 209.
            seed = seed * 1103515245u + 12345u;
            QColor c = colors[(seed >> 16) % 6];
            c.setAlpha(90 + int((seed >> 8) % 120));
            // The one-pixel inset on each side leaves a two-pixel gap between tiles. A tile is
            // drawn whenever its start lies inside the area, so the last one can overrun: 240
            // pixels wide with 19-pixel tiles gives 13 columns, ending 7 pixels past the area.
            p.fillRect(QRectF(x + 1, y + 1, tile - 2, tile - 2), c);
        }
}

void Backdrop(QPainter& p, QRectF r)
{
    // The gradient runs along the diagonal, from dark blue at the top left to dark teal at the
    // bottom right.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x16, 0x2a, 0x4a));
    g.setColorAt(1, QColor(0x12, 0x5e, 0x6e));
    p.fillRect(r, g);
}
} // namespace

QPixmap ResourcePicture(const QString& path, int size)
{
    // The pixmap is cleared first because a new QPixmap's contents are undefined and the SVG need
    // not cover every pixel.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QSvgRenderer picture(path);
    QPainter p(&pm);
    // The whole picture is scaled into the square, so an SVG that is not square is stretched.
    picture.render(&p, QRectF(0, 0, size, size));
    return pm;
}

QIcon CommandIcon(UINT id)
{
    QIcon icon;
    // The two sizes let QIcon pick the nearer one instead of scaling a single bitmap.
    icon.addPixmap(CommandPixmap(id, 16));
    icon.addPixmap(CommandPixmap(id, 32));
    return icon;
}

QImage SplashPicture()
{
    QImage img(400, 347, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Backdrop(p, img.rect());
    // 400 by 150 pixels with 25-pixel tiles is exactly 16 by 6 tiles. The fade then covers rows 60
    // to 150, going from clear to opaque, so the tiles dissolve before the icon and title start at
    // row 168.
    Mosaic(p, QRectF(0, 0, 400, 150), 25, 7);
    QLinearGradient fade(0, 60, 0, 150);
    fade.setColorAt(0, QColor(0x16, 0x2a, 0x4a, 0));
    fade.setColorAt(1, QColor(0x14, 0x40, 0x5a, 255));
    p.fillRect(QRectF(0, 60, 400, 90), fade);
    p.drawImage(QPointF(24, 168), ProgramIcon(72));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(110, 168, 280, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessel"));
    title.setPixelSize(22);
    title.setBold(false);
    p.setFont(title);
    p.drawText(QRectF(110, 206, 280, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Web Designer"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0xc8, 0xdc, 0xe8));
    p.drawText(QRectF(24, 270, 352, 20), Qt::AlignLeft, QStringLiteral("Build websites by placing items on pages."));
    p.drawText(QRectF(24, 316, 352, 20), Qt::AlignLeft, QStringLiteral("Varnelo"));
    return img;
}

QImage WelcomeBanner()
{
    QImage img(693, 114, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Backdrop(p, img.rect());
    // The mosaic covers only the right 240 pixels. The fade from x 380 to 560 goes from opaque to
    // clear, so it hides the mosaic's left edge between 453 and 560 and keeps the text on plain
    // backdrop.
    Mosaic(p, QRectF(453, 0, 240, 114), 19, 3);
    QLinearGradient fade(380, 0, 560, 0);
    fade.setColorAt(0, QColor(0x16, 0x2e, 0x4e, 255));
    fade.setColorAt(1, QColor(0x16, 0x2e, 0x4e, 0));
    p.fillRect(QRectF(380, 0, 180, 114), fade);
    p.drawImage(QPointF(22, 25), ProgramIcon(64));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(104, 24, 420, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tessel Web Designer"));
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0xc8, 0xdc, 0xe8));
    p.drawText(QRectF(104, 62, 420, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("How would you like to begin?"));
    return img;
}

QImage WelcomeStrip()
{
    QImage img(36, 270, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    // Pictures are placed 38.5 pixels apart starting at y 6. The seventh starts at 237 and ends at
    // 261, inside the 270-pixel strip.
    static const UINT pictures[] = {ID_FILE_NEW,  ID_INSERT_ARTISTIC, ID_INSERT_GROUP,        ID_FILE_OPEN_PROJECT,
                                    ID_EDIT_UNDO, ID_HELP_CONTENTS,   ID_PAGE_PREVIEW_BROWSER};
    // One picture beside each of the seven choices.
    for (int i = 0; i < 7; ++i)
        p.drawPixmap(QPointF(6, 6 + i * 38.5), CommandPixmap(pictures[i], 24));
    return img;
}

QImage ProgramIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // All drawing below is in a 64-unit square scaled to the requested size: a size of 32 halves
    // every coordinate, and 72 multiplies them by 1.125.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    const QColor tiles[] = {kBlue,
                            kTeal,
                            kYellow,
                            kRed,
                            kGreen,
                            kBlue.lighter(130),
                            kTeal.darker(120),
                            kYellow.darker(110),
                            kRed.lighter(120)};
    for (int i = 0; i < 9; ++i) {
        p.setBrush(tiles[i]);
        // i % 3 is the column and i / 3 the row, with a step of 16.5 units. Tiles 14 units wide
        // therefore leave 2.5-unit gaps, and the last tile spans 41 to 55.
        p.drawRoundedRect(QRectF(8 + (i % 3) * 16.5, 8 + (i / 3) * 16.5, 14, 14), 3, 3);
    }
    return img;
}
