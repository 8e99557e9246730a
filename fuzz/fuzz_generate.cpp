// libFuzzer target: a project loaded from arbitrary bytes and then generated, so that the
// writers meet every value a damaged file can give. A bad file must end in one of our
// exceptions or a message, never a crash or an overflow. Each input is generated in one
// mode (previews, upload, export), picked by its length: a whole site in every mode made
// each unit take seconds, and the mutations of one seed reach all four modes anyway.
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/MessageBox.h"
#include "model/PublishContext.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = [] {
        SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return IDOK; });
        return true;
    }();
    (void)quiet;
    static QTemporaryDir out;
    if (!out.isValid())
        return 0;
    CKJDoc doc;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    doc.SetTitle("fuzz");
    static constexpr int kModes[] = {kPublishEditorPreview, kPublishBrowserPreview, kPublishUpload, kPublishExport};
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(out.filePath(QStringLiteral("site")));
    context.m_nMode = kModes[size % std::size(kModes)];
    context.m_bUploadAll = 1;
    try {
        CString error;
        GenerateWebsite(doc, context, &error);
    } catch (const CException&) {
    }
    QDir(out.filePath(QStringLiteral("site"))).removeRecursively();
    return 0;
}
