// Hand-built project files of the older layouts: each gate reads exactly its fields and
// leaves the others at their defaults.
#include "DocTestSupport.h"

#include "document/KJDoc.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace doctest;

namespace {

// Builds project files of the older layouts byte by byte in a memory archive, opens them, and
// checks that each version gate in the reader takes exactly the fields written for that version.
// OldProject writes the 20-byte header and the fields every version has. It calls OldFill twice
// and OldTextStyle twelve times, each adding its own gated tail, and then writes the blocks that
// start at 84, 86, 87 and 88. v only decides which fields are written, while the reader learns the
// layout from the header text, so the two must name the same version. OldFill writes fourteen
// values with the colour fifth, plus one string from 87 and a value with eight three-value entries
// from 88.
void OldFill(CArchive& ar, int v, std::uint32_t colour)
{
    ar << std::int32_t(0) << std::int32_t(0) << std::int32_t(0) << std::int32_t(100) << colour << std::int32_t(0)
       << std::int32_t(0) << std::uint32_t(0xC0C0C0) << std::uint32_t(0xC0C0C0) << CString("") << std::int32_t(0)
       << std::int32_t(0) << std::int32_t(0) << std::int32_t(0);
    // The gated tails are all zeros; no test reads them back, but the reader has to consume them
    // to stay aligned.
    if (v >= 87)
        ar << CString("");
    if (v >= 88) {
        ar << std::int32_t(0);
        for (int i = 0; i < 8; ++i)
            ar << std::uint32_t(0) << std::int32_t(0) << std::int32_t(0);
    }
}

// Writes one text style record with the given size; the test reads the sizes back to see that
// every record before them was read to its end.
void OldTextStyle(CArchive& ar, int v, int size)
{
    ar << std::int32_t(1) << CString("Arial") << std::int32_t(size) << std::int32_t(0) << std::int32_t(0)
       << std::int32_t(0) << std::int32_t(0) << std::uint32_t(0) << std::uint32_t(0xFF000000)
       << std::uint32_t(0xFF000000) << CString("Arial") << std::int32_t(-16);
    // The tails added at 88, 90 and 92; at 92 the record ends with 12, 0 and an empty string.
    if (v >= 88)
        ar << std::int32_t(0);
    if (v >= 90)
        ar << std::int32_t(0) << std::int32_t(0);
    if (v >= 92)
        ar << std::int32_t(12) << std::int32_t(0) << CString("");
}

std::vector<BYTE> OldProject(int v, const char* versionText)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        // The header is 20 bytes: the 15-byte signature, the version text right after it, then
        // zeros; " 8.0" or "10.0" fills it to 19.
        char header[20] = {};
        std::memcpy(header, "VARNELO@WEBPROJ", 15);
        std::memcpy(header + 15, versionText, std::strlen(versionText));
        ar.Write(header, 20);
        // 5000 reaches the object counter, which is checked with >=, 7 the page counter and 9 the
        // image counter; 8 is not checked.
        ar << std::int32_t(5000) << std::int32_t(7) << std::int32_t(8) << std::int32_t(9);
        // Publishing values; of the three numbers, 77 lands in KeptFileValues().m_nReserved.
        ar << CString("old.css") << CString("/exports") << std::int32_t(3) << std::int32_t(77) << std::int32_t(1);
        ar << CString("http://old.example/") << CString("ftp.old") << std::int32_t(2121) << CString("user")
           << CString("/www/") << std::int32_t(0);
        // A count of two, then two encoded characters that the reader must turn back into the
        // password "pw".
        ar << std::int32_t(2) << std::int32_t('p' + 0x5C1) << std::int32_t('w' + 0x5C1 + 0x6B);
        // The all-pages background first, then the website background, told apart by their
        // colours.
        OldFill(ar, v, 0x112233);
        OldFill(ar, v, 0x445566);
        OldTextStyle(ar, v, 10); // base
        // Eight zero values for the link style sit between the base style and the eleven other
        // styles.
        for (int i = 0; i < 8; ++i)
            ar << std::int32_t(0); // link style
        // Sizes 20 to 30, so m_styles[10] reads 30 only if every earlier record was read to its
        // end.
        for (int i = 0; i < 11; ++i)
            OldTextStyle(ar, v, 20 + i);
        ar << std::int32_t(0);                                                           // textures
        // Guide fields: vertical 1, a 0, and position 33.
        ar << std::int32_t(1) << std::int32_t(1) << std::int32_t(0) << std::int32_t(33); // one guide
        for (int i = 0; i < 7; ++i)
            ar << std::int32_t(0); // strings, classes, footers, headers, folders, pages, files
        // From 84: analytics id, preview frame 2, page width 760, a one-character global title
        // written as a length and one 16-bit unit, an empty master list, and six legacy settings 1
        // to 6.
        if (v >= 84) {
            ar << CString("UA-1") << std::int32_t(2) << std::int32_t(760);
            ar << std::int32_t(1) << std::int16_t('T');
            ar << std::int32_t(0); // masters
            for (int i = 1; i <= 6; ++i)
                ar << std::int32_t(i);
        }
        // From 86: the channel name and four values, of which the test checks 1, 0 and 3 in the
        // connect, faces and style fields.
        if (v >= 86)
            ar << CString("chan") << std::int32_t(1) << std::int32_t(0) << std::int32_t(1) << std::int32_t(3);
        if (v >= 87)
            ar << CString("legacy");
        // From 88: grid X 11, duplicate steps 13 and 14, grid on 1 and guides shown 0; 12 is not
        // checked.
        if (v >= 88)
            ar << std::int32_t(11) << std::int32_t(12) << std::int32_t(13) << std::int32_t(14) << std::int32_t(1)
               << std::int32_t(0);
        // Closed before Bytes is taken, so every archive write is in the memory file.
        ar.Close();
    }
    return f.Bytes();
}

TEST(VersionGates, EachGateReadsItsFieldsOnly)
{
    struct Case {
        int v;
        const char* text;
    } cases[] = {{80, " 8.0"}, {83, " 8.3"}, {84, " 8.4"}, {85, " 8.5"}, {86, " 8.6"},
                 {87, " 8.7"}, {88, " 8.8"}, {90, " 9.0"}, {92, " 9.2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A document that is never opened gives the defaults that a skipped gate must leave in
        // place.
        CKJDoc fresh; // defaults to compare with
        CKJDoc doc;
        // Collects the messages shown during the open; an accepted old file must show none.
        MessageRecorder messages;
        ASSERT_TRUE(OpenBytes(doc, OldProject(c.v, c.text)));
        EXPECT_TRUE(messages.texts.empty());
        // always present
        EXPECT_EQ(doc.PageCounter(), 7);
        EXPECT_EQ(doc.ImageCounter(), 9);
        EXPECT_EQ(doc.Publishing().m_strCssFile, "old.css");
        EXPECT_EQ(doc.KeptFileValues().m_nReserved, 77);
        EXPECT_EQ(doc.Ftp().m_nPort, 2121);
        EXPECT_EQ(doc.Ftp().m_bPassive, 0);
        EXPECT_EQ(doc.Ftp().m_strPassword, "pw");
        EXPECT_EQ(doc.m_allPagesBackground.m_crColor, 0x112233u);
        EXPECT_EQ(doc.m_websiteBackground.m_crColor, 0x445566u);
        EXPECT_EQ(doc.m_styles.m_base.m_nSize, 10);
        EXPECT_EQ(doc.m_styles.m_styles[10].m_nSize, 30);
        ASSERT_EQ(doc.m_guides.size(), 1u);
        EXPECT_EQ(doc.m_guides[0]->m_bVertical, 1);
        EXPECT_EQ(doc.m_guides[0]->m_nPosition, 33);
        EXPECT_GE(GetObjectCounter(), 5000);
        // fields 32 to 37
        EXPECT_EQ(doc.Publishing().m_strAnalytics, c.v >= 84 ? "UA-1" : "");
        // Below 84 these fields keep the fresh document's values or fixed defaults, such as legacy
        // settings 6 and 0x808080.
        EXPECT_EQ(doc.ViewSettings().m_nPreviewFrame, c.v >= 84 ? 2 : fresh.ViewSettings().m_nPreviewFrame);
        EXPECT_EQ(doc.SiteLook().m_nPageWidth,
                  c.v >= 84 ? 760 : fresh.SiteLook().m_nPageWidth); // no page to take it from
        EXPECT_EQ(doc.Publishing().m_globalTitle.GetUtf8(), c.v >= 84 ? "T" : "");
        EXPECT_EQ(doc.KeptFileValues().m_legacySettings[0], c.v >= 84 ? 1 : 6);
        EXPECT_EQ(doc.KeptFileValues().m_legacySettings[2], c.v >= 84 ? 3 : 0x808080);
        // fields 38 to 42
        EXPECT_EQ(doc.Social().m_strFacebookChannel, c.v >= 86 ? "chan" : "Varnelo");
        EXPECT_EQ(doc.Social().m_bFacebookConnect, c.v >= 86 ? 1 : 0);
        EXPECT_EQ(doc.Social().m_bFacebookFaces, c.v >= 86 ? 0 : 1);
        EXPECT_EQ(doc.Social().m_nFacebookStyle, c.v >= 86 ? 3 : 0);
        // field 43
        EXPECT_EQ(doc.KeptFileValues().m_strLegacyText, c.v >= 87 ? "legacy" : "");
        // fields 44 to 49
        EXPECT_EQ(doc.ViewSettings().m_nGridX, c.v >= 88 ? 11 : fresh.ViewSettings().m_nGridX);
        // Below 88 the duplicate Y step keeps the default 10.
        EXPECT_EQ(doc.ViewSettings().m_nDuplicateDY, c.v >= 88 ? 14 : 10);
        EXPECT_EQ(doc.ViewSettings().m_bGridOn, c.v >= 88 ? 1 : fresh.ViewSettings().m_bGridOn);
        EXPECT_EQ(doc.ViewSettings().m_bShowGuides, c.v >= 88 ? 0 : fresh.ViewSettings().m_bShowGuides);
    }
}

TEST(VersionGates, NewerThanCurrentIsRefusedAndOlderAccepted)
{
    struct Case {
        int v;
        const char* text;
        bool accepted;
    } cases[] = {{93, " 9.3", false}, {100, "10.0", false}, {92, " 9.2", true}, {91, " 9.1", true}, {92, "9.2", true}};
    for (const Case& c : cases) {
        MessageRecorder messages;
        CKJDoc doc;
        // Past the header, the bytes have the same layout as an accepted 9.2 file, since every
        // gate is open, so only the header text can cause a refusal.
        bool ok = OpenBytes(doc, OldProject(c.v, c.text));
        EXPECT_EQ(ok, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(messages.texts.empty());
            // 13 is the duplicate X step from the 88 block, so an accepted file was read to its
            // end.
            EXPECT_EQ(doc.ViewSettings().m_nDuplicateDX, 13);
        } else {
            ASSERT_EQ(messages.texts.size(), 1u);
            // The message ends with the header's version text exactly as written, leading space
            // included.
            EXPECT_EQ(messages.texts[0], CString("The file was created in newer version: ") + c.text);
        }
    }
}

} // namespace
