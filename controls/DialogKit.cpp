/*
 * Implements the shared dialog pieces: a right-aligned button row, a wait cursor that pushes and
 * pops the application's override cursor, image lists cut from one picture strip, and two
 * QTreeWidget-based controls. The report list and the tree keep each row's or node's data and
 * image index in item roles of column 0. Icons come from an image list set beforehand. Their Qt
 * signals become SendNotify calls on the owning dialog with the control's id, so the dialog
 * handles them as notification codes. The View Code button gets drawn pictures and is registered
 * with the dialog like the other controls.
 */
#include "controls/DialogKit.h"

#include "framework/ui/Translation.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidgetItemIterator>

QHBoxLayout* DialogButtonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch goes in before the buttons, so they are pushed to the right edge; the layout is
    // returned without a parent and is owned by whatever layout it is added to.
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

CWaitCursor::CWaitCursor() { Resume(); }
CWaitCursor::~CWaitCursor() { Restore(); }

void CWaitCursor::Resume()
{
    // m_on makes Resume and Restore idempotent: an object pushes at most one override cursor and
    // pops only the one it pushed, so the destructor after an explicit Restore pops nothing.
    if (m_on)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_on = true;
}

void CWaitCursor::Restore()
{
    if (!m_on)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_on = false;
}

// ---- CImageList

bool CImageList::CreateFromStrip(const QImage& strip, int cellWidth, unsigned key)
{
    // Cleared first, so a failed or repeated call never leaves pictures of an earlier strip
    // behind.
    m_images.clear();
    if (strip.isNull() || cellWidth <= 0)
        return false;
    // Converted to ARGB32 so each scan line can be read as QRgb values whatever format the source
    // had.
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    // The key is taken as 0xRRGGBB; qRgb gives it an alpha of 0xFF.
    const QRgb keyRgb = qRgb(int((key >> 16) & 0xFF), int((key >> 8) & 0xFF), int(key & 0xFF));
    // Only whole cells are cut: a 100-pixel strip with cellWidth 16 gives 6 pictures and its last
    // 4 columns are dropped, and a strip narrower than one cell gives none and false.
    for (int x = 0; x + cellWidth <= argb.width(); x += cellWidth) {
        QImage cell = argb.copy(x, 0, cellWidth, argb.height());
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            // The pixel's alpha is forced to 0xFF before comparing, so a key-coloured pixel
            // matches whatever its alpha; a match becomes 0, fully transparent.
            for (int i = 0; i < cell.width(); ++i)
                if ((line[i] | 0xFF000000u) == keyRgb)
                    line[i] = 0;
        }
        m_images.push_back(std::move(cell));
    }
    return !m_images.empty();
}

bool CImageList::CreateFromFile(const QString& path, int cellWidth, unsigned key)
{
    return CreateFromStrip(QImage(path), cellWidth, key);
}

QImage CImageList::GetImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return QImage();
    return m_images[size_t(index)];
}

// ---- CReportList

namespace {
// A row's data and image index live in these roles of column 0; the tree uses the same roles.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
} // namespace

CReportList::CReportList(CDialog* dialog, int id) : QTreeWidget(dialog)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // No columns until InsertColumn adds them.
    setColumnCount(0);
    header()->setStretchLastSection(true);
    dialog->AddControl(id, this);
    // Each of the three signals becomes a notification to the dialog carrying the list's id, for
    // CDialog::OnNotify.
    tessel::GuardedConnect(this, &QTreeWidget::itemSelectionChanged, dialog,
                           [dialog, id] { dialog->SendNotify(id, LVN_ITEMCHANGED); });
    tessel::GuardedConnect(this, &QTreeWidget::itemClicked, dialog,
                           [dialog, id] { dialog->SendNotify(id, LVN_CLICK); });
    tessel::GuardedConnect(this, &QTreeWidget::itemDoubleClicked, dialog,
                           [dialog, id] { dialog->SendNotify(id, LVN_DBLCLK); });
}

void CReportList::InsertColumn(int index, const char* heading, int width)
{
    QTreeWidgetItem* head = headerItem();
    const int count = columnCount();
    // The column count only grows: a heading at index 3 of a one-column list makes four columns,
    // the two between with blank headings; an existing column at index is relabelled, not shifted.
    setColumnCount(std::max(count, index + 1));
    head->setText(index, UiTranslate(heading).ToQString());
    setColumnWidth(index, width);
}

int CReportList::InsertItem(const CString& text, int image, std::intptr_t data)
{
    // With the list as parent the item is appended as the last top-level row, so its index is
    // looked up after insertion.
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, text.ToQString());
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    const int row = indexOfTopLevelItem(item);
    // The image index is stored even when it is -1 or no image list is set; the row then just has
    // no icon.
    SetItemImage(row, image);
    return row;
}

void CReportList::SetItemText(int row, int column, const CString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text.ToQString());
}

CString CReportList::GetItemText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? CString::FromQString(item->text(column)) : CString();
}

void CReportList::SetItemData(int row, std::intptr_t data)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
}

std::intptr_t CReportList::GetItemData(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? std::intptr_t(item->data(0, kDataRole).toLongLong()) : 0;
}

void CReportList::SetItemImage(int row, int image)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    // The index is kept in the role, so GetItemImage returns what was set even when the image list
    // has no such picture.
    item->setData(0, kImageRole, image);
    // The image list is read now: setting or changing it later does not update icons already
    // shown.
    const QImage picture = m_pImages ? m_pImages->GetImage(image) : QImage();
    item->setIcon(0, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

int CReportList::GetItemImage(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    // -1 for a row that does not exist.
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void CReportList::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> CReportList::GetSelectedRows() const
{
    std::vector<int> rows;
    // Every row is scanned, so the result is in list order, not the order in which rows were
    // selected.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

std::vector<std::intptr_t> CReportList::GetSelectedData() const
{
    std::vector<std::intptr_t> data;
    for (int row : GetSelectedRows())
        data.push_back(GetItemData(row));
    return data;
}

void CReportList::SelectRow(int row, bool select)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setSelected(select);
}

void CReportList::focusInEvent(QFocusEvent* event)
{
    tessel::GuardEvent([&] {
        QTreeWidget::focusInEvent(event);
        // Focus makes the first row current, which the style draws much like a selected row:
        // with nothing selected no row may look chosen while the buttons that act on the
        // selection stay disabled.
        if (selectedItems().isEmpty() && currentItem())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

// ---- View Code button

namespace {
// The button's two pictures: "</>" drawn raised (up) and sunken (down).
QPixmap CodePicture(bool down)
{
    QPixmap pixmap(24, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(down ? QColor(0, 0, 128) : QColor(0, 0, 0));
    // The pressed picture is shifted one pixel right and down and drawn in navy, which makes it
    // look sunken.
    p.drawText(pixmap.rect().translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, QStringLiteral("</>"));
    return pixmap;
}
} // namespace

QPushButton* CreateViewCodeButton(CDialog* dialog, int id)
{
    auto* button = new QPushButton(dialog);
    button->setObjectName(QStringLiteral("ID_VIEW_CODEU"));
    QIcon icon;
    icon.addPixmap(CodePicture(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(CodePicture(true), QIcon::Active, QIcon::On); // "ID_VIEW_CODED"
    button->setIcon(icon);
    button->setIconSize(QSize(24, 16));
    // Not auto-default: focusing this button does not make it the one that Enter presses.
    button->setAutoDefault(false);
    // named in words as well as by its picture, so that no button of a dialog is blank
    button->setText(QStringLiteral("View Code")); // translated with the window
    button->setToolTip(QStringLiteral("View Code"));
    return dialog->AddControl(id, button);
}

// ---- CTreeCtrl

CTreeCtrl::CTreeCtrl(CDialog* dialog, int id) : QTreeWidget(dialog)
{
    // One column and no header: a plain tree of single-text nodes.
    setHeaderHidden(true);
    setColumnCount(1);
    dialog->AddControl(id, this);
    tessel::GuardedConnect(this, &QTreeWidget::itemSelectionChanged, dialog,
                           [dialog, id] { dialog->SendNotify(id, TVN_SELCHANGED); });
    tessel::GuardedConnect(this, &QTreeWidget::itemDoubleClicked, dialog,
                           [dialog, id] { dialog->SendNotify(id, TVN_DBLCLK); });
}

QTreeWidgetItem* CTreeCtrl::InsertItem(const CString& text, int image, std::intptr_t data, QTreeWidgetItem* parent)
{
    // A null parent puts the node at the top level of this tree.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text.ToQString());
    node->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    node->setData(0, kImageRole, image);
    const QImage picture = m_pImages ? m_pImages->GetImage(image) : QImage();
    // Unlike the report list, a missing picture leaves the icon unset rather than clearing it.
    if (!picture.isNull())
        node->setIcon(0, QIcon(QPixmap::fromImage(picture)));
    return node;
}

std::intptr_t CTreeCtrl::GetItemData(const QTreeWidgetItem* node)
{
    return node ? std::intptr_t(node->data(0, kDataRole).toLongLong()) : 0;
}

int CTreeCtrl::GetItemImage(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toInt() : -1; }

QTreeWidgetItem* CTreeCtrl::GetSelectedItem() const
{
    const auto selected = selectedItems();
    // With several nodes selected, the first one in the widget's selected list.
    return selected.isEmpty() ? nullptr : selected.front();
}

void CTreeCtrl::SelectItem(QTreeWidgetItem* node)
{
    // One selection change, not a cleared selection first.
    if (node)
        setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
}

QTreeWidgetItem* CTreeCtrl::FindData(std::intptr_t data) const
{
    // The iterator needs a non-const tree, hence the const_cast; it visits each node in pre-order,
    // a parent before its children.
    for (QTreeWidgetItemIterator it(const_cast<CTreeCtrl*>(this)); *it; ++it)
        if (GetItemData(*it) == data)
            return *it;
    return nullptr;
}
