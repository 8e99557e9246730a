#include "framework/core/OwnNames.h"

#include <cstdint>
#include <random>
#include <string_view>

namespace {

constexpr std::string_view kDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRandomPart = 6;

// The six characters that follow from a name's stem and random part. Lowercase only, so a
// disk or server that ignores case gives the name back as it must be.
std::string CheckPart(std::string_view head)
{
    // FNV-1a over a fixed word and the head, then mixed so every bit moves every digit.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::string_view part : {std::string_view("tessel own file\n"), head})
        for (const char c : part) {
            h ^= std::uint8_t(c);
            h *= 0x100000001b3ull;
        }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    std::string out;
    for (int i = 0; i < tessel::kOwnNameTail - kRandomPart; ++i) {
        out += kDigits[std::size_t(h % kDigits.size())];
        h /= kDigits.size();
    }
    return out;
}

} // namespace

CString tessel::MakeOwnName(const CString& stem)
{
    // drawn anew in every process, a forked one too
    std::random_device random;
    std::uniform_int_distribution<int> pick(0, int(kDigits.size()) - 1);
    std::string head(stem.View());
    for (int i = 0; i < kRandomPart; ++i)
        head += kDigits[std::size_t(pick(random))];
    return CString(head + CheckPart(head));
}

bool tessel::IsOwnName(const CString& name, const CString& stem)
{
    const std::string_view n = name.View(), s = stem.View();
    if (n.size() != s.size() + kOwnNameTail || n.substr(0, s.size()) != s)
        return false;
    for (std::size_t i = s.size(); i < s.size() + kRandomPart; ++i)
        if (kDigits.find(n[i]) == std::string_view::npos)
            return false;
    const std::size_t head = s.size() + kRandomPart;
    return n.substr(head) == CheckPart(n.substr(0, head));
}
