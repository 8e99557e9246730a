/*
 * Reads and writes the fixed parts of a project file: a 20-byte header made of magic bytes and a
 * padded version text, which is checked and turned into ten times the version number; the messages
 * for a newer or damaged file; and the password, stored as one shifted int32 per character.
 * ReadHeader depends on ParseVersionText, and ReadPassword undoes exactly the arithmetic that
 * WritePassword applies.
 */
#include "document/ProjectFormat.h"

#include <cstring>

namespace project {

namespace {
constexpr std::int32_t kPasswordOffset = 0x5C1;
constexpr std::int32_t kPasswordStep = 0x6B;
} // namespace

int ParseVersionText(const CString& text)
{
    const char* p = text.GetString();
    while (*p == ' ')
        ++p;
    if (*p < '0' || *p > '9')
        return -1;
    int whole = 0;
    while (*p >= '0' && *p <= '9') {
        whole = whole * 10 + (*p - '0');
        ++p;
        // Stopping past 100000 keeps whole * 10 + tenth far inside the int range, so a long run of
        // digits gives -1 rather than overflowing.
        if (whole > 100000)
            return -1;
    }
    int tenth = 0;
    // A dot with no digit after it leaves tenth at 0, so "9." gives 90, and " 9.25 " gives 92.
    if (*p == '.') {
        ++p;
        if (*p >= '0' && *p <= '9') {
            tenth = *p - '0';
            ++p;
        }
        while (*p >= '0' && *p <= '9')
            ++p; // further digits do not change trunc(value x 10)
    }
    while (*p == ' ')
        ++p;
    if (*p != '\0')
        return -1;
    return whole * 10 + tenth;
}

int ReadHeader(CArchive& ar, CString* text)
{
    char magic[kMagicLength];
    ar.Read(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, kMagicLength) != 0)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    // The buffer is one byte longer than what is read and starts zeroed, so the text always ends
    // in a NUL, even when all five bytes are digits.
    char version[kVersionTextLength + 1] = {};
    ar.Read(version, kVersionTextLength);
    CString t(version); // up to the first NUL
    // The text is handed back before it is parsed, so the caller gets it even when the throw below
    // follows.
    if (text)
        *text = t;
    int v = ParseVersionText(t);
    if (v < 0)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    return v;
}

void WriteHeader(CArchive& ar)
{
    char header[kMagicLength + kVersionTextLength] = {};
    std::memcpy(header, kMagic, kMagicLength);
    std::memcpy(header + kMagicLength, kVersionText, sizeof kVersionText - 1);
    ar.Write(header, sizeof header);
}

CString NewerVersionMessage(const CString& versionText)
{
    return CString("The file was created in newer version: ") + versionText;
}

CString DamagedProjectMessage(const CString& reason, std::uint64_t stoppedAt, std::uint64_t fileSize,
                              const CString& backupFolder)
{
    return reason
        + CString::Formatted("\n\nThe project is damaged: its reading stopped at byte %llu of %llu. It was not "
                             "opened, and the file was left as it is. The folder %s holds copies of the project "
                             "from earlier saves.",
                             (unsigned long long)stoppedAt, (unsigned long long)fileSize, backupFolder.GetString());
}

void WritePassword(CArchive& ar, const CString& password)
{
    std::int32_t n = password.GetLength();
    ar << n;
    for (std::int32_t i = 0; i < n; ++i) {
        // Going through signed char makes a byte of 0x80 or more negative: 0xE9 becomes -23, and
        // at index 1 it is stored as -23 + 1473 + 107 = 1557; reading takes 1557 - 1473 - 107 and
        // keeps the low byte, 0xE9.
        std::int32_t c = static_cast<signed char>(password[i]);
        ar << std::int32_t(c + kPasswordOffset + i * kPasswordStep);
    }
}

CString ReadPassword(CArchive& ar)
{
    std::int32_t n = 0;
    ar >> n;
    CString out;
    if (n <= 0)
        return out;
    ar.CheckCount(n, 4);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t v = 0;
        ar >> v;
        // unsigned arithmetic: hostile values must not overflow
        std::uint32_t c =
            std::uint32_t(v) - std::uint32_t(kPasswordOffset) - std::uint32_t(i) * std::uint32_t(kPasswordStep);
        out += char(c & 0xFF);
    }
    return out;
}

} // namespace project
