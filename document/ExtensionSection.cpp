#include "document/ExtensionSection.h"

#include "framework/core/CFile.h"
#include "framework/core/Exceptions.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace project {

namespace {

std::uint32_t Crc(const BYTE* data, std::size_t size, uLong crc = crc32(0L, Z_NULL, 0))
{
    // zlib takes 32-bit lengths: feed it in pieces
    while (size > 0) {
        const uInt piece = uInt(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, data, piece);
        data += piece;
        size -= piece;
    }
    return std::uint32_t(crc);
}

std::vector<BYTE> Record(const ExtrasIo& writeExtras)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    writeExtras(ar);
    ar.Close();
    return mem.Bytes();
}

// Reads extras from bytes; false when they do not parse.
bool ReadFrom(const BYTE* bytes, std::size_t size, const ExtrasIo& readExtras)
{
    CMemFile mem(bytes, size);
    CArchive ar(&mem, CArchive::load);
    try {
        readExtras(ar);
    } catch (const CArchiveException&) {
        return false;
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

} // namespace

void WriteExtensionSection(CArchive& ar, const ExtrasIo& writeExtras)
{
    // Written in place, its length and check filled in after it: the section of a large
    // project is megabytes, which a copy in memory first had to grow into.
    ar.Write(kExtraMarkerV2, sizeof kExtraMarkerV2);
    const std::uint64_t head = ar.GetStoredCount();
    ar << std::uint32_t(0) << std::uint32_t(0);
    uLong crc = crc32(0L, Z_NULL, 0);
    ar.WatchStored([&crc](const BYTE* data, std::size_t size) { crc = Crc(data, size, crc); });
    writeExtras(ar);
    ar.EndWatch();
    const std::uint32_t fields[2] = {std::uint32_t(ar.GetStoredCount() - head - sizeof fields), std::uint32_t(crc)};
    ar.Overwrite(head, fields, sizeof fields);
}

namespace {

// The layout was read wrong (a damaged count or length early on took the rest of the file
// for something else): what follows it is no section of ours. Reading on would give an
// empty project behind a message about extra settings.
[[noreturn]] void ThrowNoSection(const CArchive& ar, std::uint64_t remaining)
{
    throw CNoSectionException(ar.m_strFileName, remaining);
}

// Today's section whose marker alone is damaged: its length ends the file and its check
// holds, so the layout before it was read right.
bool IsSectionBehindDamagedMarker(CArchive& ar)
{
    if (ar.GetRemaining() < 8)
        return false;
    std::uint32_t length = 0, crc = 0;
    ar >> length >> crc;
    // today's body is never empty
    if (length == 0 || length > kMaxExtraLength || length != ar.GetRemaining())
        return false;
    const std::unique_ptr<BYTE[]> body(new BYTE[length]);
    ar.Read(body.get(), length);
    return Crc(body.get(), length) == crc;
}

// The section at the archive's position; reset() is what a damaged one gives. Bytes that
// are no section at all are a damaged project (ThrowNoSection).
template <typename Reset> ExtensionStatus ReadSection(CArchive& ar, const ExtrasIo& readExtras, Reset&& reset)
{
    const std::uint64_t left = ar.GetRemaining();
    if (left < sizeof kExtraMarkerV2) {
        // a file cut inside the marker still shows its beginning
        char start[sizeof kExtraMarkerV2];
        ar.Read(start, std::size_t(left));
        if (std::memcmp(start, kExtraMarkerV2, std::size_t(left)) != 0
            && std::memcmp(start, kExtraMarkerV1, std::size_t(left)) != 0)
            ThrowNoSection(ar, left);
        return reset();
    }
    char marker[sizeof kExtraMarkerV2];
    ar.Read(marker, sizeof marker);
    if (std::memcmp(marker, kExtraMarkerV2, sizeof marker) == 0) {
        if (ar.GetRemaining() < 8)
            return reset();
        std::uint32_t length = 0, crc = 0;
        ar >> length >> crc;
        if (length > kMaxExtraLength || length > ar.GetRemaining())
            return reset();
        // read as it is, without clearing first: the section of a large project is megabytes
        const std::unique_ptr<BYTE[]> body(new BYTE[length]);
        ar.Read(body.get(), length);
        if (Crc(body.get(), length) != crc || !ReadFrom(body.get(), length, readExtras))
            return reset();
        return ExtensionStatus::Read;
    }
    if (std::memcmp(marker, kExtraMarkerV1, sizeof marker) == 0) {
        // The older section has no length: read in place; a cut shows as a short read.
        try {
            readExtras(ar);
        } catch (const CArchiveException&) {
            return reset();
        } catch (const CFileException&) {
            return reset();
        }
        return ExtensionStatus::Read;
    }
    if (!IsSectionBehindDamagedMarker(ar))
        ThrowNoSection(ar, left);
    return reset();
}

} // namespace

ExtensionStatus ReadExtensionSection(CArchive& ar, const ExtrasIo& readExtras, const ExtrasIo& writeExtras)
{
    if (ar.GetRemaining() == 0)
        return ExtensionStatus::Absent; // a file of the plain 9.2 layout
    const std::vector<BYTE> defaults = Record(writeExtras);
    return ReadSection(ar, readExtras, [&] {
        ReadFrom(defaults.data(), defaults.size(), readExtras);
        return ExtensionStatus::Reset;
    });
}

ExtensionStatus ReadExtensionSectionOnce(CArchive& ar, const ExtrasIo& readExtras)
{
    if (ar.GetRemaining() == 0)
        return ExtensionStatus::Absent;
    return ReadSection(ar, readExtras, []() -> ExtensionStatus { throw CExtensionDamaged(); });
}

CString ExtensionResetMessage(const CString& fileName)
{
    return CString::Formatted(
        "The extra settings at the end of %s are damaged. These were reset to their defaults: the transparency of "
        "the site backgrounds and of item fills, picture shadow transparency, and the extra settings of text styles, "
        "style classes, header and footer bands, pages, masters and item actions. Saving the project writes them "
        "whole again.",
        fileName.IsEmpty() ? "the project" : fileName.GetString());
}

} // namespace project
