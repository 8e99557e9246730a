// A remote file open for reading or writing. Each Read or Write moves at most the bytes
// given and returns without waiting for the rest of the transfer; with WriteRoom, ReadReady
// and Pump a caller moves what the link takes within a time budget and never waits longer. Close of an upload waits for the server's final reply and throws
// when the server did not confirm the file.
#pragma once
#include "framework/core/CString.h"
#include "framework/core/Types.h"
#include <cstddef>
#include <cstdint>
#include <memory>

class FtpLink;

class CInternetFile {
public:
    ~CInternetFile(); // an unfinished transfer is abandoned
    CInternetFile(const CInternetFile&) = delete;
    CInternetFile& operator=(const CInternetFile&) = delete;

    // Returns 0 at the end of the file. Throws CInternetException.
    UINT Read(void* buffer, UINT count);
    // Throws CInternetException.
    void Write(const void* buffer, UINT count);
    void Flush() {}
    // Bytes Write takes now without waiting for the network (0 when not writing).
    std::size_t WriteRoom() const;
    // True when Read returns without waiting for the network.
    bool ReadReady() const;
    // Moves the transfer on for at most waitMs, returning once something moved. Throws
    // CInternetException when the link broke or the server stayed silent too long.
    void Pump(int waitMs);
    // Ends the transfer: an upload is completed and confirmed (throws on refusal); an
    // unfinished download is abandoned.
    void Close();
    // Ends the transfer without completing it; never throws.
    void Abort();

    bool IsOpen() const { return m_open; }
    const CString& GetFileName() const { return m_path; }

private:
    friend class CFtpConnection;
    CInternetFile(std::shared_ptr<FtpLink> link, const CString& path, bool writing);

    std::shared_ptr<FtpLink> m_link;
    CString m_path;
    bool m_writing;
    bool m_open = true;
    bool m_eof = false;
};
