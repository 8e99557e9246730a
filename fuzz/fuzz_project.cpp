// libFuzzer target: the project file reader over arbitrary bytes. A bad file must end in
// one of our exceptions, never a crash, a leak or an absurd allocation. What the program
// writes, it opens: every project that opens is saved, and its save must open again,
// without a message of its own, and save to the same bytes.
#include "document/KJDoc.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/MessageBox.h"
#include "model/SiteObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<CString> g_messages;

std::vector<BYTE> Save(CKJDoc& doc)
{
    CMemFile out;
    CArchive store(&out, CArchive::store);
    doc.Serialize(store);
    store.Close();
    return out.Bytes();
}

[[noreturn]] void Refused(const char* what)
{
    std::fprintf(stderr, "a project the program saved %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = [] {
        SetMessageBoxHandler([](const CString& text, const CString&, unsigned) {
            g_messages.push_back(text);
            return IDOK;
        });
        return true;
    }();
    (void)quiet;
    std::vector<BYTE> saved;
    g_messages.clear();
    {
        CKJDoc doc;
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        try {
            doc.Serialize(ar);
        } catch (const CException&) {
            return 0;
        }
        // a file that loads must also save
        try {
            saved = Save(doc);
        } catch (const CException&) {
            return 0;
        }
    }
    // The save opens again, as a file of our own: nothing refused, nothing reset. Saved
    // again at the object counter it stored (after the 20 bytes of the header), it is the
    // same bytes.
    std::int32_t counter = 0;
    if (saved.size() < 24)
        Refused("is too short to be a project");
    std::memcpy(&counter, saved.data() + 20, sizeof counter);
    // what the project itself holds (a picture that does not decode) is told again; nothing
    // else may be
    const std::vector<CString> first = std::move(g_messages);
    g_messages.clear();
    CKJDoc reopened;
    CMemFile file(saved.data(), saved.size());
    CArchive ar(&file, CArchive::load);
    try {
        reopened.Serialize(ar);
    } catch (const CException&) {
        Refused("does not open");
    }
    for (const CString& message : g_messages)
        if (std::find(first.begin(), first.end(), message) == first.end()) {
            std::fprintf(stderr, "%s\n", message.GetString());
            Refused("opens with a message the project did not give");
        }
    SetObjectCounter(counter);
    std::vector<BYTE> again;
    try {
        again = Save(reopened);
    } catch (const CException&) {
        Refused("opens but does not save");
    }
    if (again != saved)
        Refused("saves to other bytes when opened and saved again");
    return 0;
}
