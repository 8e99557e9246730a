/*
 * Builds, saves and reopens projects in memory for the document tests, and swaps process-wide
 * settings for the time a test needs them. Every save goes through SaveToBytes, and SaveAtCounter
 * wraps it to pin the object counter. Loading goes either straight through Serialize or through a
 * temporary file and the document's open command. MessageRecorder and DataHomeRedirect put back
 * the earlier handler or variable value when destroyed, so nested instances have to end in the
 * reverse order of their creation.
 */
#include "DocTestSupport.h"

#include "framework/core/CFile.h"
#include "model/Folder.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/SiteObject.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace doctest {

MessageRecorder::MessageRecorder(int answer)
{
    // The handler captures this, so the recorder has to stay at its address while installed; each
    // call appends text and type together, so texts[i] and types[i] belong to the same message.
    previous = SetMessageBoxHandler([this, answer](const CString& text, const CString&, unsigned type) {
        texts.push_back(text);
        types.push_back(type);
        return answer;
    });
}

MessageRecorder::~MessageRecorder() { SetMessageBoxHandler(previous); }

void DataHomeRedirect::Redirect(const QString& folder)
{
    // Only the first Redirect keeps the old value, so after several calls the destructor still
    // restores the variable as it was before the first one.
    if (!active)
        old = qgetenv("XDG_DATA_HOME");
    active = true;
    qputenv("XDG_DATA_HOME", folder.toUtf8());
}

DataHomeRedirect::~DataHomeRedirect()
{
    // Nothing was changed if Redirect never ran.
    if (!active)
        return;
    // A null value from qgetenv is taken as the variable having been unset, so it is removed
    // rather than set to an empty string.
    if (old.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}

void FailingItem::Serialize(CArchive& ar, int version)
{
    // Only storing fails, with a disk-full file exception carrying the archive's file name;
    // loading reads the item as a plain group.
    if (ar.IsStoring())
        AfxThrowFileException(CFileException::diskFull, 0, ar.m_strFileName);
    CGroupItem::Serialize(ar, version);
}

std::vector<BYTE> SaveToBytes(CKJDoc& doc)
{
    CMemFile f;
    {
        // The archive is closed inside this scope so all it wrote is in the memory file before the
        // bytes are taken.
        CArchive ar(&f, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    return f.Bytes();
}

std::vector<BYTE> SaveAtCounter(CKJDoc& doc, int counter)
{
    // Written serials depend on the process-wide counter; rewinding it to the counter of the first
    // save lets saves made later compare byte for byte, and afterwards it is set to the larger
    // value so it never goes back below where it stood.
    const int now = GetObjectCounter();
    SetObjectCounter(counter);
    std::vector<BYTE> bytes = SaveToBytes(doc);
    SetObjectCounter(std::max(now, counter));
    return bytes;
}

void LoadFromBytes(CKJDoc& doc, const std::vector<BYTE>& bytes)
{
    CMemFile f(bytes.data(), bytes.size());
    CArchive ar(&f, CArchive::load);
    doc.Serialize(ar);
}

bool OpenBytes(CKJDoc& doc, const std::vector<BYTE>& bytes)
{
    QTemporaryDir dir;
    // OnOpenDocument takes a path, so the bytes go to a file in a temporary folder that is removed
    // when dir leaves scope, after the open has finished.
    QString path = dir.filePath("p.kjproj");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    f.close();
    return doc.OnOpenDocument(CString::FromQString(path));
}

bool ReplaceInt32Run(std::vector<BYTE>& bytes, const std::vector<std::int32_t>& from,
                     const std::vector<std::int32_t>& to)
{
    // The replacement has to overwrite exactly the bytes it matched, so empty or mismatched runs
    // are refused before anything is searched.
    if (from.empty() || from.size() != to.size())
        return false;
    std::vector<BYTE> run(from.size() * 4), with(to.size() * 4);
    std::memcpy(run.data(), from.data(), run.size());
    std::memcpy(with.data(), to.data(), with.size());
    const auto at = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
    // A second match starting anywhere after the first, overlapping or not, makes the call refuse
    // and leave the bytes unchanged.
    if (at == bytes.end() || std::search(at + 1, bytes.end(), run.begin(), run.end()) != bytes.end())
        return false;
    std::copy(with.begin(), with.end(), at);
    return true;
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    // A missing file reads as a fixed text rather than as empty, so it never compares equal to a
    // real empty file.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void BuildRichProject(CKJDoc& doc)
{
    doc.OnNewDocument();
    CFtpSettings ftp = doc.Ftp();
    ftp.m_strPassword = CString("s\xE9kret!", 7);
    ftp.m_strServer = "ftp.example.com";
    doc.SetFtp(ftp);
    auto folder = std::make_unique<CFolder>();
    folder->m_strBaseName = "docs";
    auto sub = std::make_unique<CFolder>();
    sub->m_strBaseName = "more";
    sub->SetParentFolder(folder.get());
    // The raw pointer is kept before ownership moves into the document, for placing the second
    // page in this folder below.
    CFolder* docs = folder.get();
    doc.m_folders.push_back(std::move(folder));
    doc.m_folders.push_back(std::move(sub));
    auto tex = std::make_unique<CPicture>();
    tex->m_strName = "stone";
    tex->m_nFormat = CPicture::FormatPng;
    const BYTE bytes[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    tex->m_blob.Assign(bytes, sizeof bytes);
    doc.m_textures.push_back(std::move(tex));
    auto guide = std::make_unique<CGuide>();
    guide->m_bVertical = 1;
    guide->m_nPosition = 120;
    doc.m_guides.push_back(std::move(guide));
    auto named = std::make_unique<CNamedString>();
    named->m_name = "phone";
    named->m_value = "555";
    doc.m_namedStrings.push_back(std::move(named));
    auto master = std::make_unique<CMasterItem>();
    master->m_strName = "Master 1";
    CPage* home = doc.m_pages.front().get();
    // The master's serial is read before ownership moves to the document, and the page keeps only
    // the id.
    home->m_nMaster1Id = master->m_nSerial;
    doc.m_masters.push_back(std::move(master));
    CWString title(u"About us");
    CPage* about = doc.AddPage(home, &title);
    // Both the pointer and the id are set, so the page's folder holds in memory and after a save
    // and load.
    about->m_pParent = docs;
    about->m_nParentId = docs->m_nSerial;
    // every item type the factory knows, on the second page
    for (int type = 1; type <= int(ItemTypeRows().size()); ++type) {
        // Page, band and master types are skipped, and any type the factory returns null for is
        // left out.
        if (type == ITEM_PAGE || type == ITEM_HEADER_FOOTER || type == ITEM_MASTER)
            continue;
        std::unique_ptr<CItem> item(CreateItem(type));
        if (item)
            about->AddChild(item.release());
    }
    // The second page shows an item of the home page, which makes it depend on that page.
    PageAddClone(about, home->GetChild(0));
    auto file = std::make_unique<CFileRecord>();
    file->m_strBaseName = "price";
    file->m_strExtension = ".pdf";
    file->m_blob.Assign("%PDF-1.4", 8);
    doc.m_fileRecords.push_back(std::move(file));
    // Links and page width are applied before the layout is settled, so items are measured at
    // their final widths.
    doc.UpdateItemLinks();
    doc.ApplyPageWidth();
    SettleLayout(doc);
}

void SettleLayout(CKJDoc& doc)
{
    CItemList all;
    doc.CollectAllItems(all);
    // Every item is bound to the site styles in one pass, and only then is any layout
    // recalculated.
    for (CItem* i : all)
        i->SetSiteStyles(&doc.m_styles);
    for (CItem* i : all)
        i->RecalcLayout();
}

std::size_t OffsetOfTextureCount(CKJDoc& doc)
{
    // the fixed fields before the two fills and the styles, then their records
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        // Zeros stand in for fixed integer fields, and the strings, fills and styles are written
        // as they are; the offset is the length of this replica plus 20.
        ar << std::int32_t(0) << std::int32_t(0) << std::int32_t(0) << std::int32_t(0);
        ar << doc.Publishing().m_strCssFile << doc.Export().m_strExportFolder;
        ar << std::int32_t(0) << std::int32_t(0) << std::int32_t(0);
        ar << doc.Publishing().m_strRootUrl << doc.Ftp().m_strServer << std::int32_t(0) << doc.Ftp().m_strUser
           << doc.Ftp().m_strFolder << std::int32_t(0);
        ar << std::int32_t(0); // empty password
        doc.m_allPagesBackground.Serialize(ar, 0);
        doc.m_websiteBackground.Serialize(ar, 0);
        doc.m_styles.Serialize(ar, 0);
        ar.Close();
    }
    return 20 + std::size_t(f.GetLength());
}

std::map<int, ItemBox> ItemBoxes(CKJDoc& doc)
{
    CItemList all;
    doc.CollectAllItems(all);
    std::map<int, ItemBox> boxes;
    for (CItem* item : all)
        boxes[item->m_nSerial] = ItemBox(item->m_nX, item->m_nY, item->m_nWidth, item->m_nHeight);
    return boxes;
}

} // namespace doctest
