// What says that an item may differ from the bytes an undo record holds of it, so that the
// next record of its page can take those bytes again instead of writing the item anew
// (document/EditHistory.h). Each item bears a stamp, taken anew when it is made or copied,
// read from bytes, or laid out; anything else that may change items without a stamp
// (generation and upload setting upload states) moves the epoch on. A project's restore
// moves its own history's epoch only: another project's items stay as their stamps say.
#pragma once
#include <cstdint>

namespace item_changes {

// A new stamp, later than every one given before.
std::uint64_t NextStamp();
// The last stamp given.
std::uint64_t LastStamp();
// Items may have changed that no stamp names.
void Unknown();
std::uint64_t Epoch();

} // namespace item_changes

// An item's stamp: a copy of an item is a new item, so it never carries the original's.
class CChangeStamp {
public:
    CChangeStamp() : m_value(item_changes::NextStamp()) {}
    CChangeStamp(const CChangeStamp&) : m_value(item_changes::NextStamp()) {}
    CChangeStamp& operator=(const CChangeStamp&)
    {
        Renew();
        return *this;
    }
    void Renew() { m_value = item_changes::NextStamp(); }
    std::uint64_t Value() const { return m_value; }

private:
    std::uint64_t m_value;
};
