/*
 * Supplies the explorer's icons: the file list and history lists pick a standard style icon by a
 * small index, and the program icon is painted in code. An index outside a table gives a null
 * QIcon instead of reading past the array.
 */
#include "ftpexplorer/FtpIcons.h"
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

QIcon FileListIcon(int index)
{
    static const QStyle::StandardPixmap kinds[] = {QStyle::SP_DirIcon, QStyle::SP_FileIcon,
                                                   QStyle::SP_FileDialogToParent};
    // Three kinds, indexes 0 to 2: 1 gives the file icon, while 3 or -1 give a null icon.
    if (index < 0 || index > 2)
        return QIcon();
    return QApplication::style()->standardIcon(kinds[index]);
}

QIcon HistoryIcon(int index)
{
    static const QStyle::StandardPixmap kinds[] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_ArrowUp,     QStyle::SP_ArrowDown, QStyle::SP_MessageBoxCritical,
        QStyle::SP_DriveNetIcon,        QStyle::SP_BrowserStop, QStyle::SP_TrashIcon};
    // Seven kinds, indexes 0 to 6.
    if (index < 0 || index > 6)
        return QIcon();
    return QApplication::style()->standardIcon(kinds[index]);
}

QIcon ExplorerIcon()
{
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The shapes are laid out for 64 pixels and scaled down; at size 16 the scale is 0.25, so
        // the 60x52 background becomes 15x13.
        p.scale(size / 64.0, size / 64.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2F, 0x6D, 0xB5));
        p.drawRoundedRect(QRectF(2, 6, 60, 52), 8, 8);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(7, 13, 22, 40), 3, 3);  // local pane
        p.drawRoundedRect(QRectF(35, 13, 22, 40), 3, 3); // server pane
        p.setBrush(QColor(0xF2, 0xA5, 0x1A));
        QPainterPath arrow; // from one pane to the other
        arrow.moveTo(14, 27);
        arrow.lineTo(40, 27);
        arrow.lineTo(40, 19);
        arrow.lineTo(54, 33);
        arrow.lineTo(40, 47);
        arrow.lineTo(40, 39);
        arrow.lineTo(14, 39);
        arrow.closeSubpath();
        p.drawPath(arrow);
        p.end();
        // Pixmaps at 16, 32 and 64 let the icon choose the nearest size rather than scaling one
        // image.
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}
