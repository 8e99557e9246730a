/*
 * Turns the text of an FTP directory listing into CFtpListEntry records, one per line that parses,
 * and drops the rest. Both listing entry points split the text with SplitLines and pass each line
 * to a per-line parser. Machine listings go to ParseMlsdLine. LIST output goes to ParseListLine,
 * which sends lines starting with a digit to the DOS parser and all others to the Unix parser.
 * Each parser resets the entry before filling it, and all dates go through MakeUtc, which works in
 * UTC. Two further functions check a parsed name and match names against a '*'/'?' mask.
 */
#include "framework/net/FtpListing.h"
#include <cstring>

namespace {

// Returns views into text, one per '\n'-ended line with a trailing '\r' dropped. A final newline
// adds no empty line, but blank lines in the middle are kept as empty views. Example: "a\r\nb\n"
// gives "a" and "b"; empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsDigits(std::string_view s)
{
    // An empty string counts as not digits, so callers treat an empty field as unparsable.
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Decimal number that fits 64 bits; false on overflow or other characters.
bool ParseU64(std::string_view s, std::uint64_t& out)
{
    // UINT64_MAX has 20 digits, so anything longer is refused before the loop.
    if (!IsDigits(s) || s.size() > 20)
        return false;
    std::uint64_t v = 0;
    for (char c : s) {
        std::uint64_t d = std::uint64_t(c - '0');
        // v*10+d fits exactly when v <= (UINT64_MAX-d)/10 in integer division. Example: v =
        // 1844674407370955161 with d = 6 fails, since (UINT64_MAX-6)/10 is 1844674407370955160;
        // with d = 5 it passes and gives UINT64_MAX.
        if (v > (UINT64_MAX - d) / 10)
            return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

// Values are capped at 100000, so the int conversion cannot overflow. Anything not all digits,
// including a sign or an empty field, returns fallback (-1 by default), which callers catch with <
// 0 or range checks.
int ParseInt(std::string_view s, int fallback = -1)
{
    std::uint64_t v;
    if (!ParseU64(s, v) || v > 100000)
        return fallback;
    return int(v);
}

std::time_t MakeUtc(int year, int month, int day, int hour, int minute, int second)
{
    // Fields outside coarse ranges give 0 instead of being normalised by timegm. Day is not
    // checked against the month, so 31 February reaches timegm, which moves it into the next
    // month; second 60 allows a leap second.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 60)
        return 0;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

// Gives the 1-based month for an English three-letter abbreviation, compared without case by
// lowering ASCII capitals. Anything else gives 0, which callers test as false. Example: "Mar"
// gives 3.
int MonthIndex(std::string_view m)
{
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (m.size() != 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        bool same = true;
        for (int k = 0; k < 3; ++k) {
            char c = m[size_t(k)];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != names[i][k])
                same = false;
        }
        if (same)
            return i + 1;
    }
    return 0;
}

// Splits off the next whitespace-separated field; returns false at the end of the line.
bool NextField(std::string_view& rest, std::string_view& field)
{
    // Leading blanks are skipped, but rest keeps the blanks after the field, so TakeName can later
    // see exactly what separated the last field from the name.
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return false;
    size_t e = rest.find_first_of(" \t", b);
    if (e == std::string_view::npos)
        e = rest.size();
    field = rest.substr(b, e - b);
    rest = rest.substr(e);
    return true;
}

// The name after the date: exactly one separating blank is dropped, so that names that
// begin with blanks survive (servers pad only before the name with a single space).
std::string_view TakeName(std::string_view rest)
{
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    return rest;
}

// Owner and group columns vary in number, so the parser does not use fixed positions. It looks for
// three consecutive fields shaped size, month, day, then reads the time or year and the name after
// them.
bool ParseUnixLine(std::string_view line, std::time_t now, CFtpListEntry& entry)
{
    // perms links owner [group] size month day (hh:mm|year) name
    std::string_view rest = line;
    std::vector<std::string_view> fields;
    std::string_view f;
    // The permissions field needs at least 10 characters: a type letter and nine mode characters,
    // each from a permissive set.
    if (!NextField(rest, f) || f.size() < 10)
        return false;
    char type = f[0];
    if (std::strchr("-dlbcps", type) == nullptr)
        return false;
    for (size_t i = 1; i < 10; ++i)
        if (std::strchr("rwxsStTlL-+.@", f[i]) == nullptr)
            return false;
    // Collect fields until a month name followed by a day and a time/year is found.
    std::vector<std::pair<std::string_view, std::string_view>> seen; // field, rest after it
    // At most eight fields after the permissions are examined, which bounds the search on lines
    // that never show a date.
    for (int guard = 0; guard < 8 && NextField(rest, f); ++guard) {
        seen.emplace_back(f, rest);
        if (seen.size() >= 3) {
            // Each new field is tried as the day, with the two before it as size and month. On
            // "-rw-r--r-- 1 user group 42 Mar 5 2020 a.txt" the match comes when "5" is read, with
            // size 42.
            std::string_view sizeField = seen[seen.size() - 3].first;
            std::string_view monField = seen[seen.size() - 2].first;
            std::string_view dayField = f;
            int month = MonthIndex(monField);
            int day = ParseInt(dayField);
            std::uint64_t size = 0;
            if (month && day >= 1 && day <= 31 && ParseU64(sizeField, size)) {
                std::string_view afterDay = rest;
                std::string_view timeOrYear;
                // Once size, month and day match, the line is accepted or rejected from here on
                // and never searched further.
                if (!NextField(afterDay, timeOrYear))
                    return false;
                int year = 0, hour = 0, minute = 0;
                size_t colon = timeOrYear.find(':');
                bool withTime = colon != std::string_view::npos;
                if (withTime) {
                    hour = ParseInt(timeOrYear.substr(0, colon));
                    minute = ParseInt(timeOrYear.substr(colon + 1));
                    if (hour < 0 || minute < 0)
                        return false;
                    // An hh:mm form has no year, so the year of now, taken in UTC, is assumed
                    // first.
                    std::tm nowTm{};
                    gmtime_r(&now, &nowTm);
                    year = nowTm.tm_year + 1900;
                } else {
                    year = ParseInt(timeOrYear);
                    if (year < 1900)
                        return false;
                }
                std::time_t t = MakeUtc(year, month, day, hour, minute, 0);
                // A date more than a day after now is taken to be last year's. Example: with now
                // in January, "Dec 20 10:00" first lands in the coming December, lies over 86400 s
                // ahead, and is moved back a year.
                if (withTime && t > now + 86400)
                    t = MakeUtc(year - 1, month, day, hour, minute, 0);
                std::string_view name = TakeName(afterDay);
                if (name.empty())
                    return false;
                entry = CFtpListEntry{};
                entry.directory = type == 'd';
                entry.link = type == 'l';
                if (entry.link) {
                    // A link's name is cut at the first " -> ", which separates it from the link's
                    // target.
                    size_t arrow = name.find(" -> ");
                    if (arrow != std::string_view::npos)
                        name = name.substr(0, arrow);
                    if (name.empty())
                        return false;
                }
                entry.name = CString(name);
                // Directories get size 0 and sizeKnown false even though the size column held a
                // number.
                entry.size = entry.directory ? 0 : size;
                entry.sizeKnown = !entry.directory;
                entry.time = t;
                return true;
            }
        }
    }
    return false;
}

// The fields are date, time, then either <DIR> or a size. The name is the remainder with only its
// leading blanks removed, so inner and trailing spaces remain.
bool ParseDosLine(std::string_view line, CFtpListEntry& entry)
{
    // MM-DD-YY[YY]  hh:mm[AM|PM]  (<DIR>|size)  name
    std::string_view rest = line;
    std::string_view date, time, what;
    if (!NextField(rest, date) || !NextField(rest, time) || !NextField(rest, what))
        return false;
    if (date.size() != 8 && date.size() != 10)
        return false;
    if (date[2] != '-' || date[5] != '-')
        return false;
    int month = ParseInt(date.substr(0, 2));
    int day = ParseInt(date.substr(3, 2));
    int year = ParseInt(date.substr(6));
    if (month < 1 || day < 1 || year < 0)
        return false;
    // Two-digit years pivot at 70: "99" becomes 1999 and "05" becomes 2005.
    if (date.size() == 8)
        year += year < 70 ? 2000 : 1900;
    size_t colon = time.find(':');
    if (colon == std::string_view::npos)
        return false;
    int hour = ParseInt(time.substr(0, colon));
    std::string_view minPart = time.substr(colon + 1);
    bool pm = false, am = false;
    // A four-character minute part is read as two digits plus AM/PM. Other lengths are parsed as
    // plain minutes, so "10:30" is 24-hour time.
    if (minPart.size() == 4) {
        std::string_view suffix = minPart.substr(2);
        pm = suffix == "PM" || suffix == "pm";
        am = suffix == "AM" || suffix == "am";
        if (!pm && !am)
            return false;
        minPart = minPart.substr(0, 2);
    }
    int minute = ParseInt(minPart);
    if (hour < 0 || minute < 0)
        return false;
    if (am || pm) {
        if (hour < 1 || hour > 12)
            return false;
        // Converts 12-hour to 24-hour time: 12AM gives 0, 12PM gives 12 and 1PM gives 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    std::time_t t = MakeUtc(year, month, day, hour, minute, 0);
    // MakeUtc returns 0 for out-of-range fields, so such a line is dropped.
    if (t == 0)
        return false;
    entry = CFtpListEntry{};
    if (what == "<DIR>") {
        entry.directory = true;
    } else if (!ParseU64(what, entry.size)) {
        return false;
    } else {
        entry.sizeKnown = true;
    }
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return false;
    entry.name = CString(rest.substr(b));
    entry.time = t;
    return true;
}

} // namespace

// Facts and name are split at the first space only, so the name may contain spaces; a line with
// nothing after that space is rejected. Facts are ';'-separated key=value pairs with keys compared
// without case. Facts lacking '=' and unknown keys are ignored.
bool ParseMlsdLine(std::string_view line, CFtpListEntry& entry)
{
    size_t space = line.find(' ');
    if (space == std::string_view::npos || space + 1 >= line.size())
        return false;
    std::string_view facts = line.substr(0, space);
    std::string_view name = line.substr(space + 1);
    entry = CFtpListEntry{};
    bool typed = false;
    while (!facts.empty()) {
        size_t semi = facts.find(';');
        std::string_view fact = facts.substr(0, semi);
        facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
        size_t eq = fact.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string key(fact.substr(0, eq));
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        std::string_view value = fact.substr(eq + 1);
        if (key == "type") {
            std::string v(value);
            for (char& c : v)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            // cdir and pdir entries are refused here, which drops them from ParseMlsdListing's
            // result.
            if (v == "cdir" || v == "pdir")
                return false;
            typed = true;
            entry.directory = v == "dir";
            // The type value is already lowered, so these prefix tests match any capitalisation of
            // the unix link types.
            entry.link = v.rfind("os.unix=slink", 0) == 0 || v.rfind("os.unix=symlink", 0) == 0;
        } else if (key == "size" || key == "sizd") {
            std::uint64_t s;
            if (ParseU64(value, s)) {
                entry.size = s;
                entry.sizeKnown = true;
            }
        } else if (key == "modify") {
            // A fraction after '.' is ignored. The rest must be exactly 14 digits, read as
            // YYYYMMDDHHMMSS, and an out-of-range part makes MakeUtc give 0.
            std::string_view v = value.substr(0, value.find('.'));
            if (v.size() == 14 && IsDigits(v)) {
                entry.time = MakeUtc(ParseInt(v.substr(0, 4)), ParseInt(v.substr(4, 2)), ParseInt(v.substr(6, 2)),
                                     ParseInt(v.substr(8, 2)), ParseInt(v.substr(10, 2)), ParseInt(v.substr(12, 2)));
            }
        }
    }
    // A line without a type fact is not an entry; a later type fact overrides an earlier one.
    if (!typed)
        return false;
    // Size is zeroed for directories, but sizeKnown stays as a size or sizd fact set it.
    if (entry.directory)
        entry.size = 0;
    entry.name = CString(name);
    return true;
}

std::vector<CFtpListEntry> ParseMlsdListing(std::string_view text)
{
    std::vector<CFtpListEntry> out;
    // Lines that fail to parse, blank ones included, are skipped rather than ending the parse.
    for (std::string_view line : SplitLines(text)) {
        CFtpListEntry e;
        if (ParseMlsdLine(line, e))
            out.push_back(std::move(e));
    }
    return out;
}

bool ParseListLine(std::string_view line, std::time_t now, CFtpListEntry& entry)
{
    if (line.empty())
        return false;
    // A leading digit marks the DOS form, whose date comes first. Every other line goes to the
    // Unix parser, whose permissions check rejects lines such as "total 12".
    if (line[0] >= '0' && line[0] <= '9')
        return ParseDosLine(line, entry);
    return ParseUnixLine(line, now, entry);
}

std::vector<CFtpListEntry> ParseListListing(std::string_view text, std::time_t now)
{
    std::vector<CFtpListEntry> out;
    for (std::string_view line : SplitLines(text)) {
        CFtpListEntry e;
        if (ParseListLine(line, now, e))
            out.push_back(std::move(e));
    }
    return out;
}

bool IsSafeFtpName(const CString& name)
{
    // Refuses empty, "." and "..", and any name holding '/' or '\\' or a byte below 32 or equal to
    // 127. Bytes above 127 pass, so multibyte UTF-8 names are kept.
    if (name.IsEmpty() || name == "." || name == "..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\\' || c < 32 || c == 127)
            return false;
    }
    return true;
}

// On a mismatch after a '*', the star swallows one more name character and matching resumes just
// after it; only the latest star is retried. Example: name "ab.txt" against "*.txt": the star
// first absorbs nothing, fails at 'a', then grows until '.' aligns.
bool FtpNameMatches(std::string_view name, std::string_view mask)
{
    // Iterative glob with backtracking to the last '*'.
    size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty remainder, so "abc" matches "abc*".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}
