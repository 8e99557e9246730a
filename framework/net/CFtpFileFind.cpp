/*
 * Lists one folder through the connection, keeps the entries whose names match the mask, and then
 * steps through them. Each accessor reads the entry that the last FindNextFile stepped to, so all
 * of them return empty values until the first FindNextFile. FindFile must come first: it clears
 * the previous result, lists once, filters, and records the folder that GetFilePath puts before
 * the names.
 */
#include "framework/net/CFtpFileFind.h"
#include "framework/net/CFtpConnection.h"
#include "framework/net/CInternetException.h"

CFtpFileFind::CFtpFileFind(CFtpConnection* connection, std::uintptr_t) : m_connection(connection) {}

void CFtpFileFind::Close()
{
    m_entries.clear();
    m_next = 0;
    m_current = -1;
}

BOOL CFtpFileFind::FindFile(const char* pattern, DWORD)
{
    Close();
    // A null or empty pattern becomes "*". With no slash, slash is -1, so the folder is empty and
    // the whole pattern is the mask; for example, "a*.htm" lists the login folder.
    CString p = pattern && *pattern ? CString(pattern) : CString("*");
    int slash = p.ReverseFind('/');
    CString folder = slash >= 0 ? p.Left(slash + 1) : CString();
    CString mask = p.Mid(slash + 1);
    bool everything = mask.IsEmpty() || mask == "*.*" || mask == "*";
    // The folder as listed: "/" stays "/", "a/b/" becomes "a/b".
    CString listed = folder;
    if (listed.GetLength() > 1)
        listed.TrimRight('/');
    if (!m_connection || !m_connection->IsOpen()) {
        m_lastError = ERROR_FTP_DROPPED;
        return FALSE;
    }
    std::vector<CFtpListEntry> all;
    m_lastError = m_connection->ListFolder(listed, all);
    if (m_lastError != 0)
        return FALSE;
    // Matching entries are moved out of the local listing, which is not used afterwards.
    for (CFtpListEntry& e : all)
        if (everything || FtpNameMatches(e.name.str(), mask.str()))
            m_entries.push_back(std::move(e));
    // An empty folder means the login folder, so paths are built from the directory recorded at
    // login.
    if (listed.IsEmpty()) {
        listed = m_connection->GetLoginDirectory();
    }
    m_root = listed;
    // A listing that succeeds but matches nothing still counts as a failure for the caller.
    if (m_entries.empty()) {
        m_lastError = ERROR_NO_MORE_FILES;
        return FALSE;
    }
    return TRUE;
}

BOOL CFtpFileFind::FindNextFile()
{
    // Past the end, m_current stays on the last entry, so the accessors keep returning it.
    if (m_next >= int(m_entries.size()))
        return FALSE;
    m_current = m_next++;
    // Example with three entries: the calls return TRUE, TRUE, FALSE. The call that returns FALSE
    // still selects the third entry, so a loop must also handle the entry it landed on.
    return m_next < int(m_entries.size());
}

const CFtpListEntry* CFtpFileFind::Current() const
{
    return m_current >= 0 && m_current < int(m_entries.size()) ? &m_entries[size_t(m_current)] : nullptr;
}

CString CFtpFileFind::GetFileName() const
{
    const CFtpListEntry* e = Current();
    return e ? e->name : CString();
}

CString CFtpFileFind::GetFilePath() const
{
    const CFtpListEntry* e = Current();
    if (!e)
        return CString();
    CString path = m_root;
    // A separator is added only when m_root lacks one, so "/" and "x" give "/x", not "//x". An
    // empty root yields the bare name.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/')
        path += '/';
    return path + e->name;
}

std::uint64_t CFtpFileFind::GetLength() const
{
    const CFtpListEntry* e = Current();
    return e ? e->size : 0;
}

std::time_t CFtpFileFind::GetLastWriteTime() const
{
    const CFtpListEntry* e = Current();
    return e ? e->time : 0;
}

BOOL CFtpFileFind::IsDirectory() const
{
    const CFtpListEntry* e = Current();
    return e && e->directory;
}

BOOL CFtpFileFind::IsDots() const
{
    const CFtpListEntry* e = Current();
    return e && (e->name == "." || e->name == "..");
}
