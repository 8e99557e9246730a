#include "framework/core/OwnNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace own_names_test {

// A fresh name is the stem and twelve lowercase letters or digits; every one is told as
// ours for its stem, and fresh names differ.
TEST(OwnNames, FreshNamesAreOursForTheirStemOnly)
{
    for (const char* stem : {".site.kjproj.tessel-save-", ".big.bin.tessel-upload-", "", ".caf\xc3\xa9.html.x-"}) {
        SCOPED_TRACE(stem);
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) {
            const CString name = tessel::MakeOwnName(stem);
            ASSERT_EQ(name.GetLength(), CString(stem).GetLength() + tessel::kOwnNameTail);
            EXPECT_EQ(name.Left(CString(stem).GetLength()), CString(stem));
            for (int k = CString(stem).GetLength(); k < name.GetLength(); ++k)
                EXPECT_TRUE((name[k] >= 'a' && name[k] <= 'z') || (name[k] >= '0' && name[k] <= '9'))
                    << name.GetString();
            EXPECT_TRUE(tessel::IsOwnName(name, stem)) << name.GetString();
            EXPECT_FALSE(tessel::IsOwnName(name, CString(stem) + "x"));
            EXPECT_FALSE(tessel::IsOwnName(name, ".other.kjproj.tessel-save-"));
            seen.insert(name.str());
        }
        EXPECT_GT(seen.size(), 195u) << "fresh names repeat";
    }
}

// Names a user gives are not ours, also with our stem: any other tail, a changed character
// of a tail of ours, a tail of ours one longer or shorter, or in capitals.
TEST(OwnNames, NamesAUserGivesAreNotOurs)
{
    const CString stem = ".big.bin.tessel-upload-";
    const CString ours = tessel::MakeOwnName(stem);
    const CString tail = ours.Mid(stem.GetLength());
    std::vector<CString> others = {
        stem + "20240101abcd",
        stem + "000000000000",
        stem + "aaaaaaaaaaaa",
        stem + "zzzzzzzzzzzz",
        stem + tail.Left(11),
        stem + tail + "a",
        stem,
        ours.Left(ours.GetLength() - 1),
        ".big.bin.part-20240101",
    };
    std::string upper = tail.str();
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper != tail.str())
        others.push_back(stem + CString(upper));
    for (int k = 0; k < tail.GetLength(); ++k) {
        // each character changed to each other one
        for (const char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789-A")) {
            if (c == tail[k])
                continue;
            std::string changed = tail.str();
            changed[std::size_t(k)] = c;
            others.push_back(stem + CString(changed));
        }
    }
    int wronglyOurs = 0;
    for (const CString& name : others)
        wronglyOurs += tessel::IsOwnName(name, stem) ? 1 : 0;
    EXPECT_EQ(wronglyOurs, 0);
}

} // namespace own_names_test
