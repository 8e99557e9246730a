/*
 * Maps text-editor command ids to icons drawn from SVG resources. TextToolPicture looks the id up
 * in kPictures and loads that file from the dialogtools resource folder. It renders the file at 16
 * and 32 pixels into one QIcon. An unknown id or an unreadable picture gives an empty icon.
 */
#include "dialogs/TextToolPictures.h"

#include "dialogs/CodeTextDialogs.h"
#include "dialogs/EditText.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

namespace {
// Commands the main toolbar also has keep its pictures (toolbar/); the rest are the
// editors' own (texttools/).
const struct {
    // The lookup takes the first entry whose id matches.
    UINT id;
    // Path inside the resource folder, without the ".svg" that TextToolPicture appends.
    const char* file;
} kPictures[] = {
    {ID_EDIT_CUT_TEXT, "toolbar/edit_cut"},
    {ID_EDIT_COPY_TEXT, "toolbar/edit_copy"},
    {ID_EDIT_PASTE_PLAIN, "toolbar/edit_paste"},
    {ID_EDIT_PASTE_RICH, "texttools/paste_formatted"},
    {ID_EDIT_UNDO_TEXT, "toolbar/edit_undo"},
    {ID_TEXT_ALIGN_LEFT, "toolbar/align_left"},
    {ID_TEXT_ALIGN_CENTER, "toolbar/align_center"},
    {ID_TEXT_ALIGN_RIGHT, "toolbar/align_right"},
    {ID_TEXT_ALIGN_JUSTIFY, "texttools/align_justify"},
    {ID_TEXT_BOLD, "toolbar/bold"},
    {ID_TEXT_ITALIC, "toolbar/italic"},
    {ID_TEXT_UNDERLINE, "toolbar/underline"},
    {ID_TEXT_STRIKEOUT, "texttools/strikeout"},
    {ID_TEXT_TELETYPE, "texttools/teletype"},
    {ID_TEXT_COLOR, "toolbar/item_text_color"},
    {ID_TEXT_PLAIN, "texttools/remove_formatting"},
    {ID_TEXT_SMALLER, "toolbar/smaller_font"},
    {ID_TEXT_LARGER, "toolbar/larger_font"},
    // the sizes in their HTML steps 1 to 7 (7.5 pt to 36 pt)
    {ID_TEXT_SIZE_7, "texttools/size_1"},
    {ID_TEXT_SIZE_9, "texttools/size_2"},
    {ID_TEXT_SIZE_12, "texttools/size_3"},
    {ID_TEXT_SIZE_13, "texttools/size_4"},
    {ID_TEXT_SIZE_18, "texttools/size_5"},
    {ID_TEXT_SIZE_24, "texttools/size_6"},
    {ID_TEXT_SIZE_36, "texttools/size_7"},
    {ID_TEXT_LINK, "toolbar/insert_link"},
    {ID_TEXT_SPECIAL_CHAR, "texttools/insert_character"},
    {ID_TEXT_BULLET, "texttools/bullet"},
    {ID_HTML_IMAGE, "toolbar/insert_image"},
    {ID_HTML_H1, "texttools/heading_1"},
    {ID_HTML_H1 + 1, "texttools/heading_2"},
    {ID_HTML_H1 + 2, "texttools/heading_3"},
    {ID_HTML_H1 + 3, "texttools/heading_4"},
    {ID_HTML_H1 + 4, "texttools/heading_5"},
    {ID_HTML_H6, "texttools/heading_6"},
};

QPixmap Render(QSvgRenderer& svg, int size)
{
    QPixmap pixmap(size, size);
    // The transparent fill comes first, so areas the picture leaves empty stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    svg.render(&p, QRectF(0, 0, size, size));
    return pixmap;
}
} // namespace

QIcon TextToolPicture(UINT id)
{
    for (const auto& picture : kPictures) {
        if (picture.id != id)
            continue;
        QSvgRenderer svg(QStringLiteral(":/dialogtools/%1.svg").arg(QLatin1String(picture.file)));
        // A missing or broken file ends the lookup with an empty icon, and later entries are not
        // tried.
        if (!svg.isValid())
            return QIcon();
        QIcon icon;
        // Two sizes let the icon pick a sharp pixmap for both small and large uses.
        icon.addPixmap(Render(svg, 16));
        icon.addPixmap(Render(svg, 32));
        return icon;
    }
    return QIcon();
}
