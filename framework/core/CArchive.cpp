/*
 * Reads and writes a binary stream over a CFile through one buffer, or, when loading from a file
 * whose bytes are already in memory, straight from those bytes with no buffer at all. In storing
 * mode m_cur..m_end is the free room, m_handedOn counts what has already gone to the file, and an
 * optional watcher sees every stored byte once, in order. In loading mode m_cur..m_end holds the
 * unread bytes, and m_fileLeft tracks what the file still holds, so counts can be bounded without
 * a system call. Call Close to flush and see errors, because the destructor swallows them.
 */
#include "framework/core/CArchive.h"

#include <QtCore/QString>

// Any mode with the load bit set loads. Buffers smaller than 512 bytes are raised to 512.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_storing((mode & load) == 0), m_bufSize(size_t(bufferSize > 512 ? bufferSize : 512))
{
    if (file)
        m_strFileName = file->GetFilePath();
    if (!m_storing && file) {
        // Undo snapshots, the clipboard stream and the extension section are read where
        // they lie, not copied through a buffer.
        std::size_t size = 0;
        // A disk file returns null here and gets a buffer instead. A memory file hands over all
        // its bytes, so m_fileLeft stays 0 and GetRemaining is just m_end - m_cur.
        if (const BYTE* bytes = file->ReadInPlace(size)) {
            m_cur = const_cast<BYTE*>(bytes); // only read while loading
            m_end = m_cur + size;
            m_fileLeftKnown = true;
            return;
        }
    }
    m_buf.reset(new BYTE[m_bufSize]);
    m_cur = m_buf.get();
    // Storing: the free room runs to the end of the buffer. Loading: nothing read yet.
    m_end = m_storing ? m_buf.get() + m_bufSize : m_buf.get();
}

CArchive::~CArchive()
{
    if (m_storing && m_file) {
        // A destructor must not throw, so a failed final write is lost here.
        try {
            Flush();
        } catch (...) {
        }
    }
}

void CArchive::Flush()
{
    if (m_storing) {
        // The watcher sees the buffered bytes before the buffer is reused, and m_watchFrom
        // restarts at the buffer's start to match.
        std::size_t n = size_t(m_cur - m_buf.get());
        if (m_watch && m_cur > m_watchFrom)
            m_watch(m_watchFrom, std::size_t(m_cur - m_watchFrom));
        m_cur = m_buf.get();
        m_watchFrom = m_cur;
        if (n)
            m_file->Write(m_buf.get(), UINT(n));
        m_handedOn += n;
    }
}

void CArchive::WatchStored(std::function<void(const BYTE*, std::size_t)> watch)
{
    m_watch = std::move(watch);
    m_watchFrom = m_cur;
}

void CArchive::EndWatch()
{
    if (m_watch && m_cur > m_watchFrom)
        m_watch(m_watchFrom, std::size_t(m_cur - m_watchFrom));
    m_watch = nullptr;
}

void CArchive::Overwrite(std::uint64_t offset, const void* buf, std::size_t count)
{
    if (!m_storing)
        throw CArchiveException(CArchiveException::readOnly, m_strFileName);
    if (offset + count > GetStoredCount())
        throw CArchiveException(CArchiveException::badIndex, m_strFileName);
    // The bytes still lie in the buffer. Their index there is offset minus m_handedOn.
    if (offset >= m_handedOn) {
        std::memcpy(m_buf.get() + (offset - m_handedOn), buf, count);
        return;
    }
    // Already in the file: written there, and the file left where it was.
    Flush();
    // After Flush the file position sits m_handedOn bytes past the archive's start. With
    // m_handedOn = 1200, offset 990 and count 4, the code seeks back 210, writes 4 bytes, then
    // seeks forward 206 to return to the end.
    const std::int64_t back = std::int64_t(m_handedOn - offset);
    m_file->Seek(-back, CFile::current);
    m_file->Write(buf, UINT(count));
    m_file->Seek(back - std::int64_t(count), CFile::current);
}

void CArchive::Close()
{
    Flush();
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_cur = m_buf.get();
    m_end = m_storing ? m_buf.get() + m_bufSize : m_buf.get();
    m_file = nullptr;
    m_fileLeft = 0;
    // With no file left, GetRemaining gives 0.
    m_fileLeftKnown = ViewsMemory();
}

void CArchive::LearnFileLeft() const
{
    const std::uint64_t len = m_file->GetLength();
    const std::uint64_t pos = m_file->GetPosition();
    // Clamped, so a position beyond the end gives 0 rather than wrapping.
    m_fileLeft = len > pos ? len - pos : 0;
    m_fileLeftKnown = true;
}

UINT CArchive::ReadFile(void* p, std::size_t n)
{
    const UINT got = m_file->Read(p, UINT(n));
    if (m_fileLeftKnown) {
        // A short read means the file ends here, whatever its length said.
        m_fileLeft = got < n ? 0 : (m_fileLeft > got ? m_fileLeft - got : 0);
    }
    return got;
}

void CArchive::ThrowEof() const { throw CArchiveException(CArchiveException::endOfFile, m_strFileName); }

void CArchive::CheckCount(std::int64_t count, std::uint64_t itemSize) const
{
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, m_strFileName);
    // a product, not a division: this runs for every counted field of a file
    std::uint64_t bytes = 0;
    // A product that overflows counts as too large. A count of 1000 with itemSize 8 throws
    // endOfFile unless at least 8000 bytes remain.
    if (__builtin_mul_overflow(std::uint64_t(count), itemSize, &bytes) || bytes > GetRemaining())
        ThrowEof();
}

void CArchive::Fill()
{
    if (ViewsMemory())
        return; // every byte is in view already
    // The unread tail moves to the buffer's front and the rest is refilled. With 10 bytes left in
    // a 65536-byte buffer, up to 65526 more are read.
    std::size_t keep = size_t(m_end - m_cur);
    std::memmove(m_buf.get(), m_cur, keep);
    m_cur = m_buf.get();
    m_end = m_cur + keep;
    UINT got = m_file ? ReadFile(m_end, m_bufSize - keep) : 0;
    m_end += got;
}

std::size_t CArchive::ReadSome(void* buf, std::size_t count)
{
    if (m_storing)
        throw CArchiveException(CArchiveException::writeOnly, m_strFileName);
    BYTE* out = static_cast<BYTE*>(buf);
    std::size_t done = 0;
    while (done < count) {
        std::size_t avail = size_t(m_end - m_cur);
        if (avail == 0) {
            std::size_t want = count - done;
            // Only a buffer that is empty at this point can be bypassed, so no buffered bytes are
            // skipped.
            if (want >= m_bufSize && m_file && !ViewsMemory()) {
                // Large raw blocks go straight from the file, past the buffer.
                UINT got = ReadFile(out + done, std::min<std::size_t>(want, 0x40000000u));
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            Fill();
            avail = size_t(m_end - m_cur);
            // Nothing more could be read, so the loop ends early and a short count comes back.
            // Read turns that into endOfFile.
            if (avail == 0)
                break;
        }
        std::size_t n = std::min(avail, count - done);
        std::memcpy(out + done, m_cur, n);
        m_cur += n;
        done += n;
    }
    return done;
}

void CArchive::Read(void* buf, std::size_t count)
{
    if (ReadSome(buf, count) != count)
        ThrowEof();
}

void CArchive::Write(const void* buf, std::size_t count)
{
    if (!m_storing)
        throw CArchiveException(CArchiveException::readOnly, m_strFileName);
    const BYTE* in = static_cast<const BYTE*>(buf);
    std::size_t room = size_t(m_end - m_cur);
    if (count <= room) {
        std::memcpy(m_cur, in, count);
        m_cur += count;
        return;
    }
    // Flushing first keeps the file order: buffered bytes go out before the large block.
    Flush();
    if (count >= m_bufSize) {
        // The block bypasses the buffer, so the watcher is given it directly and m_handedOn counts
        // it here.
        if (m_watch)
            m_watch(in, count);
        m_handedOn += count;
        while (count) {
            // The chunks keep each count within CFile::Write's UINT.
            UINT n = UINT(std::min<std::size_t>(count, 0x40000000u));
            m_file->Write(in, n);
            in += n;
            count -= n;
        }
        return;
    }
    std::memcpy(m_cur, in, count);
    m_cur += count;
}

void CArchive::WriteStringLength(std::uint32_t length)
{
    // A length of 10 takes one byte. 300 becomes 0xFF then a WORD, three bytes in all. 70000
    // becomes 0xFF, 0xFFFF and a 32-bit value, seven bytes in all. The WORD 0xFFFE is never
    // written, because ReadStringLength takes it as the UTF-16 marker.
    if (length < 0xFF) {
        *this << BYTE(length);
    } else if (length < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(length);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << std::uint32_t(length);
    }
}

std::uint32_t CArchive::ReadStringLength(bool* wide)
{
    if (wide)
        *wide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    *this >> w;
    if (w == 0xFFFE) {
        // A UTF-16 string follows: its length comes again in the same form.
        if (wide)
            *wide = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    std::uint32_t d;
    *this >> d;
    // An all-ones 32-bit length is refused rather than returned.
    if (d == 0xFFFFFFFFu)
        throw CArchiveException(CArchiveException::badIndex, m_strFileName); // 64-bit lengths: never ours
    return d;
}

CArchive& CArchive::operator<<(const CString& s)
{
    // Only the 8-bit form is ever written, never the UTF-16 marker.
    WriteStringLength(std::uint32_t(s.GetLength()));
    Write(s.GetString(), size_t(s.GetLength()));
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    bool wide = false;
    std::uint32_t n = ReadStringLength(&wide);
    // The length is checked against the bytes that remain before anything is allocated, so a
    // corrupt length throws instead of allocating.
    CheckCount(n, wide ? 2 : 1);
    if (wide) {
        // n UTF-16 units take n * 2 bytes of the stream.
        std::u16string units(n, u'\0');
        Read(units.data(), size_t(n) * 2);
        s = CString::FromQString(QString::fromUtf16(units.data(), qsizetype(n)));
    } else if (n == 0) {
        s = CString();
    } else {
        // Read straight into the string's own storage: no text made and moved per field.
        std::string& text = s.str();
        text.resize(n);
        try {
            Read(text.data(), n);
        } catch (...) {
            // The string is emptied before the exception goes on, so it never keeps a partly read
            // value.
            s = CString();
            throw;
        }
    }
    return *this;
}
