// The framework's binary archive: little-endian integers, IEEE doubles, raw blocks and
// counted 8-bit strings, over any CFile. One Serialize function per class serves both
// directions. Every read that cannot be satisfied throws CArchiveException::endOfFile.
#pragma once
#include "framework/core/CFile.h"
#include <bit>
#include <cstring>
#include <functional>
#include <memory>

// For the per-field paths of the archive: a project writes and reads millions of fields,
// and the compiler would otherwise call a copy of these from the long record functions.
#define TESSEL_FIELD_INLINE inline __attribute__((always_inline))

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode, int bufferSize = 65536);
    ~CArchive(); // flushes when storing; never throws (call Close() to see errors)
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    CFile* GetFile() const { return m_file; }
    void Flush();
    void Close(); // flushes; the file stays open
    void Abort(); // drops what is buffered

    // Bytes that remain to be read (loading), used to bound counts before allocating.
    // The file's length is asked once; after that the archive counts what it reads, so
    // bounding a count costs no system call.
    std::uint64_t GetRemaining() const
    {
        if (m_storing || !m_file)
            return 0;
        if (!m_fileLeftKnown)
            LearnFileLeft();
        return m_fileLeft + std::uint64_t(m_end - m_cur);
    }

    // Reads exactly count bytes or throws endOfFile.
    void Read(void* buf, std::size_t count);
    // Reads up to count bytes, returning how many were read.
    std::size_t ReadSome(void* buf, std::size_t count);
    void Write(const void* buf, std::size_t count);

    TESSEL_FIELD_INLINE CArchive& operator<<(BYTE v) { return Put(&v, 1); }
    TESSEL_FIELD_INLINE CArchive& operator<<(char v) { return Put(&v, 1); }
    TESSEL_FIELD_INLINE CArchive& operator<<(WORD v) { return PutLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator<<(std::int16_t v) { return PutLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator<<(std::int32_t v) { return PutLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator<<(std::uint32_t v) { return PutLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator<<(std::int64_t v) { return PutLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator<<(std::uint64_t v) { return PutLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator<<(float v) { return Put(&v, 4); }
    TESSEL_FIELD_INLINE CArchive& operator<<(double v) { return Put(&v, 8); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const char* s) { return *this << CString(s); }

    TESSEL_FIELD_INLINE CArchive& operator>>(BYTE& v) { return Get(&v, 1); }
    TESSEL_FIELD_INLINE CArchive& operator>>(char& v) { return Get(&v, 1); }
    TESSEL_FIELD_INLINE CArchive& operator>>(WORD& v) { return GetLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator>>(std::int16_t& v) { return GetLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator>>(std::int32_t& v) { return GetLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator>>(std::uint32_t& v) { return GetLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator>>(std::int64_t& v) { return GetLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator>>(std::uint64_t& v) { return GetLE(v); }
    TESSEL_FIELD_INLINE CArchive& operator>>(float& v) { return Get(&v, 4); }
    TESSEL_FIELD_INLINE CArchive& operator>>(double& v) { return Get(&v, 8); }
    CArchive& operator>>(CString& s);

    // Storing: bytes stored so far through this archive.
    std::uint64_t GetStoredCount() const { return m_handedOn + std::uint64_t(m_cur - m_buf.get()); }
    // Storing: replaces count bytes stored earlier at offset (as GetStoredCount counted),
    // for a length or check that is known only after what it describes.
    void Overwrite(std::uint64_t offset, const void* buf, std::size_t count);
    // Storing: every byte stored from now on is also handed to watch, in order, until
    // EndWatch (a check computed over a section as it is written).
    void WatchStored(std::function<void(const BYTE*, std::size_t)> watch);
    void EndWatch();

    // Counted-string pieces, for callers that need the length form alone.
    void WriteStringLength(std::uint32_t length);
    // Reads a length; sets *wide when the string was stored as UTF-16.
    std::uint32_t ReadStringLength(bool* wide = nullptr);

    // Throws endOfFile when count items of itemSize bytes cannot remain in the archive.
    void CheckCount(std::int64_t count, std::uint64_t itemSize = 1) const;

    CString m_strFileName; // for messages

private:
    template <typename T> TESSEL_FIELD_INLINE CArchive& PutLE(T v)
    {
        static_assert(std::endian::native == std::endian::little);
        return Put(&v, sizeof v);
    }
    template <typename T> TESSEL_FIELD_INLINE CArchive& GetLE(T& v) { return Get(&v, sizeof v); }
    TESSEL_FIELD_INLINE CArchive& Put(const void* p, std::size_t n)
    {
        if (std::size_t(m_end - m_cur) >= n && m_storing) {
            std::memcpy(m_cur, p, n);
            m_cur += n;
            return *this;
        }
        Write(p, n);
        return *this;
    }
    TESSEL_FIELD_INLINE CArchive& Get(void* p, std::size_t n)
    {
        if (std::size_t(m_end - m_cur) >= n && !m_storing) {
            std::memcpy(p, m_cur, n);
            m_cur += n;
            return *this;
        }
        Read(p, n);
        return *this;
    }
    void Fill();
    // Loading from a file held in memory: the archive reads its bytes where they are.
    bool ViewsMemory() const { return !m_buf; }
    // Reads from the file and keeps the count of what the file still holds.
    UINT ReadFile(void* p, std::size_t n);
    void LearnFileLeft() const;
    [[noreturn]] void ThrowEof() const;

    CFile* m_file;
    bool m_storing;
    std::unique_ptr<BYTE[]> m_buf; // none while loading from memory: m_cur and m_end point into it
    std::size_t m_bufSize;
    BYTE* m_cur;
    BYTE* m_end;
    // Storing: bytes handed on to the file; the watcher and the first byte it has not seen.
    std::uint64_t m_handedOn = 0;
    std::function<void(const BYTE*, std::size_t)> m_watch;
    const BYTE* m_watchFrom = nullptr;
    // Bytes of the file past what has been read from it; valid once m_fileLeftKnown.
    mutable std::uint64_t m_fileLeft = 0;
    mutable bool m_fileLeftKnown = false;
};
