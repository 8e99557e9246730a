/*
 * Builds an image item from a file: imports it, gives it a file name and HTML id, renames it when
 * another item already has that file name, then renders and lays it out for the caller to own.
 */
#include "document/ImageItemImport.h"
#include "document/KJDoc.h"
#include "model/Clipboard.h"
#include "model/OutputPaths.h"
#include "model/items/ImageItem.h"

#include <QtCore/QFileInfo>
#include <memory>

CImageItem* CreateImageItemFromFile(CKJDoc& doc, const CString& path)
{
    auto item = std::make_unique<CImageItem>();
    // On a failed import the unique_ptr frees the item and the caller gets nullptr.
    if (!ImportImageFile(*item, path))
        return nullptr;
    if (item->m_strBaseName.IsEmpty())
        MakeSafeFileName(*item, CString::FromQString(QFileInfo(path.ToQString()).completeBaseName()));
    item->m_strName = SafeHtmlId(item->m_strBaseName);
    // A second item with the same base name and extension would share its file, so it is renamed,
    // e.g. to "img7" when TakeImageNumber gives 7.
    if (doc.FindItemByName(item->m_strBaseName, item.get(), nullptr)) {
        const CString name = CString::Formatted("img%d", doc.TakeImageNumber());
        MakeSafeFileName(*item, name);
        item->m_strName = SafeHtmlId(item->m_strBaseName);
    }
    item->Render(0);
    item->RecalcLayout();
    return item.release();
}
