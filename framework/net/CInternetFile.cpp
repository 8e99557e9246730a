/*
 * Wraps one transfer on a link shared with its connection. Read, Write and Pump forward to the
 * link. Any exception from the link marks the file closed before it passes on, so later calls
 * throw ERROR_INTERNET_INTERNAL_ERROR instead of touching a broken transfer. Close completes an
 * upload or abandons an unfinished download, while the destructor only abandons.
 */
#include "framework/net/CInternetFile.h"
#include "framework/net/CInternetException.h"
#include "framework/net/FtpLink.h"

CInternetFile::CInternetFile(std::shared_ptr<FtpLink> link, const CString& path, bool writing)
    : m_link(std::move(link)), m_path(path), m_writing(writing)
{
}

CInternetFile::~CInternetFile() { Abort(); }

UINT CInternetFile::Read(void* buffer, UINT count)
{
    if (!m_open || m_writing)
        AfxThrowInternetException(1, ERROR_INTERNET_INTERNAL_ERROR);
    // Once the end is seen, further reads return 0 without asking the link again.
    if (m_eof || count == 0)
        return 0;
    std::size_t n;
    try {
        n = m_link->Read(buffer, count);
    } catch (...) {
        m_open = false;
        throw;
    }
    if (n == 0) {
        m_eof = true; // the transfer ended with the server's confirmation
    }
    return UINT(n);
}

void CInternetFile::Write(const void* buffer, UINT count)
{
    if (!m_open || !m_writing)
        AfxThrowInternetException(1, ERROR_INTERNET_INTERNAL_ERROR);
    if (count == 0)
        return;
    try {
        m_link->Write(buffer, count);
    } catch (...) {
        m_open = false;
        throw;
    }
}

std::size_t CInternetFile::WriteRoom() const { return m_open && m_writing ? m_link->UploadRoom() : 0; }

// Also true when the file is closed, writing or at its end, so a polling caller goes on to Read,
// which then returns 0 or throws at once instead of waiting.
bool CInternetFile::ReadReady() const { return !m_open || m_writing || m_eof || m_link->DownloadReady(); }

void CInternetFile::Pump(int waitMs)
{
    if (!m_open)
        AfxThrowInternetException(1, ERROR_INTERNET_INTERNAL_ERROR);
    try {
        m_link->Pump(waitMs);
    } catch (...) {
        m_open = false;
        throw;
    }
}

void CInternetFile::Close()
{
    if (!m_open)
        return;
    // The flag drops before the link is called, so if FinishUpload throws, the file is still
    // closed and the destructor's Abort does nothing.
    m_open = false;
    if (m_writing)
        m_link->FinishUpload();
    else if (!m_eof)
        m_link->AbortTransfer();
}

void CInternetFile::Abort()
{
    if (!m_open)
        return;
    m_open = false;
    m_link->AbortTransfer();
}
