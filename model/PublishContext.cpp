/*
 * Collects every file a generation run writes, indexed by local path and server name, and decides
 * which of them the upload lists. AddFile takes the producing object's upload state word into
 * account, along with optional server digests. FindFile answers name-clash questions from
 * m_writtenBy and the listed indexes. PublishedFileDigest hashes a file's bytes together with its
 * size.
 */
#include "model/PublishContext.h"
#include "model/ItemChanges.h"
#include "framework/core/Paths.h"
#include <QtCore/QFile>
#include <limits>
#include <string_view>

CPublishContext::CPublishContext(const char* name)
{
    if (name)
        m_strOutputFolder = tessel::TempFolder() + name;
}

CPublishContext::~CPublishContext() = default;

namespace {
CString WithSlashes(const char* text)
{
    CString s(text ? text : "");
    // Server names are compared with forward slashes, so "img\\a.png" and "img/a.png" are the same
    // entry.
    s.Replace('\\', '/');
    return s;
}
} // namespace

std::uint64_t PublishedFileDigest(const CString& path)
{
    QFile f(path.ToQString());
    if (!f.open(QIODevice::ReadOnly))
        return ~std::uint64_t(0);
    const QByteArray bytes = f.readAll();
    const std::uint64_t hash =
        std::hash<std::string_view>()(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return hash ^ (std::uint64_t(bytes.size()) * 0x9E3779B97F4A7C15ull);
}

bool CPublishContext::FindFile(const char* name, const int* owner) const
{
    const CString local = m_strOutputRoot + m_strCurrentFolder + (name ? name : "");
    // m_writtenBy is checked first, so a file written in this run counts whether or not it was
    // listed; with an owner, only a file first written by that owner does not count.
    const auto written = m_writtenBy.find(local.str());
    if (written != m_writtenBy.end())
        return !owner || written->second != owner;
    const CString remote = WithSlashes(m_strCurrentFolder + (name ? name : ""));
    return m_localPaths.count(local.str()) != 0 || m_remoteNames.count(remote.str()) != 0;
}

void CPublishContext::AddFile(const char* localPath, const char* remoteName, int kind, int* uploadState, int directory)
{
    if (uploadState)
        item_changes::Unknown(); // upload states are part of the objects' bytes
    const CString local(localPath ? localPath : "");
    // emplace keeps the first writer of a path; later writers do not replace it.
    m_writtenBy.emplace(local.str(), uploadState);
    const CString remote = WithSlashes(remoteName);
    // The set drops duplicate names, while the vector keeps first-seen order.
    if (m_generatedSet.insert(remote.str()).second)
        m_generatedNames.push_back(remote);
    if (m_localPaths.count(local.str())) {
        // Another object wrote the same file: a changed one goes up with that entry.
        CPublishFile& file = *m_files[m_localPaths[local.str()]];
        // Only a changed object from a different owner rides along; it is marked listed so it is
        // not queued twice.
        if (uploadState && *uploadState == kUploadChanged && file.m_pUploadState != uploadState) {
            *uploadState = kUploadListed;
            file.m_sharedStates.push_back(uploadState);
        }
        return;
    }
    // A file without a state word is treated as changed.
    const int state = uploadState ? *uploadState : kUploadChanged;
    if (state == kUploadDone && !m_bUploadAll)
        return;
    if (m_pServerDigests && !directory && !m_bUploadAll) {
        // The object changed, but not this file of it: the server holds these very bytes.
        const auto held = m_pServerDigests->find(remote.str());
        // The digest is computed only when the server holds the name, so unmatched files cost no
        // read.
        if (held != m_pServerDigests->end() && held->second == PublishedFileDigest(local))
            return;
    }
    // A changed object is marked listed only after every skip above has been passed.
    if (uploadState && state == kUploadChanged)
        *uploadState = kUploadListed;

    auto file = std::make_unique<CPublishFile>();
    file->m_strLocalPath = local;
    file->m_strRemoteName = WithSlashes(remoteName);
    QFile f(local.ToQString());
    if (f.open(QIODevice::ReadOnly)) {
        const qint64 size = f.size();
        // Sizes are capped at the uint32 maximum; a file that cannot be opened keeps 0.
        file->m_nSize = std::uint32_t(std::min<qint64>(size, std::numeric_limits<std::uint32_t>::max()));
    }
    file->m_bDirectory = directory;
    file->m_nKind = kind;
    file->m_pUploadState = uploadState;
    file->m_pServerDigests = directory ? nullptr : m_pServerDigests;
    // The index is taken before push_back, so it equals the new entry's position.
    m_localPaths.emplace(file->m_strLocalPath.str(), m_files.size());
    m_remoteNames.insert(file->m_strRemoteName.str());
    m_files.push_back(std::move(file));
}

bool CPublishContext::AddWrittenFile(bool written, const char* localPath, const char* remoteName, int kind,
                                     int* uploadState)
{
    if (written)
        AddFile(localPath, remoteName, kind, uploadState);
    else if (m_strFailedPath.IsEmpty())
        m_strFailedPath = localPath ? localPath : "";
    return written;
}
