/*
 * Tests the media item kinds: Flash, YouTube, video, audio and map items. Flash movies are built
 * in memory: BitWriter packs the bit fields, HeaderBody lays out rectangle, rate and frame count,
 * and Movie adds the signature prefix and deflates the body for 'C' movies. The tests drive
 * ReadSwfHeader and the SWF reader on these bytes. They also compare each kind's WriteHtml output
 * with exact texts, and check map scripts, default map centres, archive round trips and file
 * export. A final test checks that a whole page validates and reads the same under a German
 * locale. Message boxes are captured by swapping the handler around each call.
 */
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/MessageBox.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/AudioStreamItem.h"
#include "model/items/FlashItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/VideoStreamItem.h"
#include "model/items/YouTubeItem.h"
#include "support/ExternalTools.h"
#include "support/ScopedEnvironment.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace media_item_test {

namespace {

using Bytes = std::vector<unsigned char>;

// Writes SWF bit fields, most significant bit first.
struct BitWriter {
    // Bytes written so far; the last byte may be only partly filled, with its unused low bits left
    // zero.
    Bytes bytes;
    // Next free bit in the last byte, 0 to 7 counted from the most significant end; 0 means a new
    // byte is needed.
    int bit = 0;
    void Put(std::uint32_t value, int n)
    {
        // Walks the n low bits from the top down, so Put(5, 3) leaves byte 0xA0 and bit 3.
        for (int i = n - 1; i >= 0; --i) {
            if (bit == 0)
                bytes.push_back(0);
            if ((value >> i) & 1)
                bytes.back() |= std::uint8_t(0x80 >> bit);
            bit = (bit + 1) % 8;
        }
    }
};

// The header body after the eight-byte prefix: frame rectangle, rate, count, and a few
// bytes of tags.
Bytes HeaderBody(int nbits, int xmin, int xmax, int ymin, int ymax, int rate256, int frames)
{
    BitWriter w;
    w.Put(std::uint32_t(nbits), 5);
    for (int v : {xmin, xmax, ymin, ymax})
        w.Put(std::uint32_t(v) & (nbits == 32 ? 0xFFFFFFFFu : ((1u << nbits) - 1)), nbits);
    // The last bit byte is zero-padded, so the rate that follows starts on a byte boundary.
    Bytes b = w.bytes;
    // The rate is 8.8 fixed point, stored low byte first: 24 * 256 + 128 is 24.5, and the expected
    // rate of 24 shows the fraction is dropped.
    b.push_back(std::uint8_t(rate256 & 0xFF));
    b.push_back(std::uint8_t(rate256 >> 8));
    b.push_back(std::uint8_t(frames & 0xFF));
    b.push_back(std::uint8_t(frames >> 8));
    // Filler after the frame count, so reads past the header find bytes rather than the end of the
    // data.
    for (int i = 0; i < 40; ++i)
        b.push_back(std::uint8_t(i * 7));
    return b;
}

// Signature letter, "WS", version byte and a four-byte little-endian stated length, then the body:
// deflated for 'C', raw otherwise. The stated length need not match the data.
Bytes Movie(char signature, int version, std::uint32_t statedLength, const Bytes& body)
{
    Bytes m = {std::uint8_t(signature), 'W', 'S', std::uint8_t(version)};
    for (int i = 0; i < 4; ++i)
        m.push_back(std::uint8_t(statedLength >> (8 * i)));
    if (signature == 'C') {
        // compressBound gives zlib's worst-case output size; after compress, size holds the real
        // length and the buffer is trimmed to it.
        uLongf size = compressBound(uLong(body.size()));
        Bytes packed(size);
        compress(packed.data(), &size, body.data(), uLong(body.size()));
        packed.resize(size);
        m.insert(m.end(), packed.begin(), packed.end());
    } else {
        m.insert(m.end(), body.begin(), body.end());
    }
    return m;
}

// One header case: the expected return value, the expected fields when it succeeds, and whether
// exactly one error message is expected.
struct SwfCase {
    const char* name;
    Bytes data;
    int result;
    int width, height, version, rate, frames;
    bool message;
};

TEST(FlashHeader, ReadsPlainAndCompressedHeadersAndRefusesDamagedOnes)
{
    // The expected sizes are the rectangle spans divided by twenty: 11000 gives 550 and 8000 gives
    // 400.
    const Bytes body = HeaderBody(15, 0, 11000, 0, 8000, 24 * 256 + 128, 300);
    Bytes compressed = Movie('C', 10, 100000, body);
    Bytes corrupt = compressed;
    // Byte 9 is the second byte of the zlib stream, since the stream starts after the eight-byte
    // prefix. The one message the last case expects carries Z_DATA_ERROR.
    corrupt[9] ^= 0x55; // the deflate header's check fails
    // Keeps the prefix and only two stream bytes, so the stream ends before the rectangle; this
    // failure expects no message, unlike the damaged stream.
    Bytes cutCompressed(compressed.begin(), compressed.begin() + 10);
    // A 31-bit field holds plus or minus one billion: a span of 2000000000 / 20 gives width
    // 100000000, and 40 / 20 gives height 2.
    const Bytes wide = HeaderBody(31, -1000000000, 1000000000, -20, 20, 12 * 256, 65535);
    const Bytes plain = Movie('F', 6, 1234, body);
    // Cases that expect 0 also expect the width and height preset below to stay unchanged. In
    // "rectangle not from zero", (2200 - 200) / 20 = 100 and (1040 - 40) / 20 = 50.
    const SwfCase cases[] = {
        {"plain", plain, 1, 550, 400, 6, 24, 300, false},
        {"compressed, stated length far beyond the data", compressed, 1, 550, 400, 10, 24, 300, false},
        {"compressed, stated length below the data", Movie('C', 9, 4, body), 1, 550, 400, 9, 24, 300, false},
        {"widest rectangle, negative corner", Movie('C', 8, 0xFFFFFFFF, wide), 1, 100000000, 2, 8, 12, 65535, false},
        {"rectangle not from zero", Movie('F', 7, 50, HeaderBody(16, 200, 2200, 40, 1040, 256, 1)), 1, 100, 50, 7, 1, 1,
         false},
        {"empty rectangle", Movie('F', 5, 50, HeaderBody(0, 0, 0, 0, 0, 256 * 30, 2)), 1, 0, 0, 5, 30, 2, false},
        {"wrong first letter", Movie('X', 6, 50, body), 0, 0, 0, 0, 0, 0, false},
        {"wrong second letter", Bytes{'F', 'X', 'S', 6, 0, 0, 0, 0, 0x78}, 0, 0, 0, 0, 0, 0, false},
        {"nothing", Bytes{}, 0, 0, 0, 0, 0, 0, false},
        {"signature only", Bytes{'F', 'W', 'S'}, 0, 0, 0, 0, 0, 0, false},
        {"prefix only", Bytes{'C', 'W', 'S', 6, 0xFF, 0xFF, 0xFF, 0x7F}, 0, 0, 0, 0, 0, 0, false},
        {"plain, rectangle cut short", Bytes(plain.begin(), plain.begin() + 12), 0, 0, 0, 0, 0, 0, false},
        {"compressed, stream cut short", cutCompressed, 0, 0, 0, 0, 0, 0, false},
        {"compressed, damaged stream", corrupt, 0, 0, 0, 0, 0, 0, true},
    };
    for (const SwfCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CString> messages;
        // The handler only records "caption: text" and answers IDOK, so no dialog waits for input.
        // The previous handler is restored right after the read.
        MessageBoxHandler old = SetMessageBoxHandler([&](const CString& text, const CString& caption, unsigned) {
            messages.push_back(caption + ": " + text);
            return IDOK;
        });
        CFlashItem item;
        // Odd preset values make it visible whether a failed read left the size alone.
        item.m_nWidth = 7;
        item.m_nHeight = 9;
        // For empty data the blob is left unassigned rather than given an empty vector's data
        // pointer.
        if (!c.data.empty())
            item.m_blob.Assign(c.data.data(), c.data.size());
        EXPECT_EQ(item.ReadSwfHeader(), c.result);
        SetMessageBoxHandler(old);
        if (c.result) {
            EXPECT_EQ(item.m_nWidth, c.width);
            EXPECT_EQ(item.m_nHeight, c.height);
            EXPECT_EQ(item.m_nMovieVersion, c.version);
            EXPECT_EQ(item.m_nFrameRate, c.rate);
            EXPECT_EQ(item.m_nFrameCount, c.frames);
        } else {
            EXPECT_EQ(item.m_nWidth, 7);
            EXPECT_EQ(item.m_nHeight, 9);
        }
        // ASSERT rather than EXPECT, so messages[0] is never read when nothing was captured.
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages[0], CString::Formatted("SWF Import: Error uncompressing SWF file: %d", Z_DATA_ERROR));
        }
    }
}

// Loading from a file parses the header as well: 6400 / 20 = 320 and 4800 / 20 = 240. The name
// comes from the file name without ".swf".
TEST(FlashHeader, LoadingAMovieFileSizesTheItem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("intro.swf"));
    const Bytes movie = Movie('C', 9, 5000, HeaderBody(15, 0, 6400, 0, 4800, 256 * 25, 10));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(movie.data()), qint64(movie.size()));
    f.close();
    CFlashItem item;
    ASSERT_TRUE(item.LoadBlobFromFile(CString::FromQString(path)));
    EXPECT_EQ(item.m_nWidth, 320);
    EXPECT_EQ(item.m_nHeight, 240);
    EXPECT_EQ(item.m_nFrameRate, 25);
    EXPECT_EQ(item.m_strName, "intro");
}

TEST(FlashHeader, ReaderStepsOverBitsAndWords)
{
    CFlashItem item;
    // 0xB5 is 10110101. Three bits give 101 = 5. The next seven take the remaining 10101 plus the
    // top 00 of 0x0F, giving 1010100 = 0x54 and ending at byte 1, bit 2.
    const unsigned char bytes[] = {0xB5, 0x0F, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
    std::copy(std::begin(bytes), std::end(bytes), item.m_reader.begin());
    EXPECT_EQ(item.SwfReadBits(3), 5u);    // 101
    EXPECT_EQ(item.SwfReadBits(7), 0x54u); // 1010100
    EXPECT_EQ(item.m_nReaderPos, 1);
    EXPECT_EQ(item.m_nReaderBit, 2);
    EXPECT_EQ(item.SwfReadU8(), 0x0Fu); // a whole read drops the bit position
    EXPECT_EQ(item.m_nReaderBit, 0);
    // Multi-byte values are little-endian: 0x34, 0x12 read as 0x1234.
    EXPECT_EQ(item.SwfReadU16(), 0x1234u);
    EXPECT_EQ(item.SwfReadU32(), 0x12345678u);
    // Past the buffer everything reads as zero instead of beyond it.
    item.m_nReaderPos = int(item.m_reader.size()) - 1;
    EXPECT_EQ(item.SwfReadU32(), 0u);
    EXPECT_EQ(item.SwfReadBits(32), 0u);
}

// The expected text is computed from the built item, because its style and HTML id come from the
// item and are not fixed strings.
struct HtmlCase {
    const char* name;
    std::function<std::unique_ptr<CItem>()> make;
    std::function<CString(CItem&)> expected;
};

// Each call writes into a fresh output. keep receives a copy of the whole output so a caller can
// check flags such as m_bMapsUsed; only the body text is returned.
CString Body(CItem& item, CPageOutput* keep = nullptr)
{
    CPageOutput out;
    item.WriteHtml(out);
    if (keep)
        *keep = out;
    return out.m_strBody;
}

TEST(MediaHtml, ExactTextsPerType)
{
    const HtmlCase cases[] = {
        {"flash file, colour, variables, mode 3",
         [] {
             auto f = std::make_unique<CFlashItem>();
             f->m_strName = "Movie";
             f->m_nX = 5, f->m_nY = 6, f->m_nWidth = 550, f->m_nHeight = 400;
             f->m_strBaseName = "intro film";
             const unsigned char b[] = {'F', 'W', 'S'};
             f->m_blob.Assign(b, 3);
             // The colour's low byte is printed first, so 0x102030 appears as #302010.
             f->m_crBackground = 0x102030;
             f->m_strFlashVars = "a=1&b=\"2\"";
             // With window mode 3 no wmode attribute is written, while the defaults in the next
             // case write wmode="opaque".
             f->m_nWindowMode = 3;
             f->m_nTabIndex = 2;
             return f;
         },
         [](CItem& i) {
             return "<embed id=\"Movie\" style=\"" + i.GetStyle()
                 + "\" tabindex=\"2\" src=\"intro%20film.swf\" type=\"application/x-shockwave-flash\" width=\"550\" height=\"400\""
                   " bgcolor=\"#302010\" flashvars=\"a=1&amp;b=&quot;2&quot;\" play=\"true\" loop=\"true\" allowfullscreen=\"true\" quality=\"high\">\r\n";
         }},
        {"flash address, defaults",
         [] {
             auto f = std::make_unique<CFlashItem>();
             f->m_strName = "M";
             // In an address, spaces and quotes become %20 and %22 while & becomes &amp;. In
             // FlashVars above, quotes became &quot; instead.
             f->m_strThirdName = "http://example.com/a b.swf?x=1&y=\"2\"";
             return f;
         },
         [](CItem& i) {
             return "<embed id=\"M\" style=\"" + i.GetStyle()
                 + "\" src=\"http://example.com/a%20b.swf?x=1&amp;y=%222%22\" type=\"application/x-shockwave-flash\" width=\"0\" height=\"0\""
                   " wmode=\"opaque\" play=\"true\" loop=\"true\" allowfullscreen=\"true\" quality=\"high\">\r\n";
         }},
        {"youtube",
         [] {
             auto y = std::make_unique<CYouTubeItem>();
             y->m_strName = "Clip";
             y->m_nWidth = 425, y->m_nHeight = 344;
             y->m_strVideoId = "dQw4w9WgXcQ";
             // Parameters follow the video id after "?", with & written as &amp;.
             y->m_strParameters = "rel=0&hd=1";
             return y;
         },
         [](CItem& i) {
             return "<div id=\"Clip\" style=\"" + i.GetStyle()
                 + "\"><iframe src=\"https://www.youtube.com/embed/dQw4w9WgXcQ?rel=0&amp;hd=1\""
                   " width=\"425\" height=\"344\" style=\"border:0;display:block;\" title=\"YouTube\" allowfullscreen></iframe></div>\r\n";
         }},
        {"video",
         [] {
             auto v = std::make_unique<CVideoStreamItem>();
             v->m_nWidth = 320, v->m_nHeight = 240;
             v->m_strThirdName = "films/my film.wmv";
             v->m_strClass = "media";
             // With autostart off only "controls" is written; the video text ends without a line
             // break, unlike the flowing audio items.
             v->m_bAutoStart = 0;
             return v;
         },
         [](CItem& i) {
             return "<video id=\"" + i.GetHtmlId()
                 + "\" style=\"position:absolute;left:0px;top:0px;width:320px;height:240px;\" class=\"media\" src=\"films/my%20film.wmv\" controls></video>";
         }},
        {"audio flowing, centred",
         [] {
             auto a = std::make_unique<CAudioStreamItem>();
             a->m_strThirdName = "song.mp3";
             // Alignment 2 centres both the wrapping paragraph and the player; alignment 3 in the
             // next case gives justify on the player and a plain <p>.
             a->m_nTextAlign = 2;
             a->m_bAutoStart = 1;
             return a;
         },
         [](CItem& i) {
             return "<p style=\"text-align:center;\"><audio id=\"" + i.GetHtmlId()
                 + "\" style=\"width:300px;text-align:center;height:26px;\" src=\"song.mp3\" controls autoplay></audio></p>\r\n";
         }},
        {"audio, alignment 3",
         [] {
             auto a = std::make_unique<CAudioStreamItem>();
             a->m_strThirdName = "s.mp3";
             a->m_nTextAlign = 3;
             return a;
         },
         [](CItem& i) {
             return "<p><audio id=\"" + i.GetHtmlId()
                 + "\" style=\"width:300px;text-align:justify;height:26px;\" src=\"s.mp3\" controls></audio></p>\r\n";
         }},
        // A minimum or maximum leaves the side itself to set; CSS that merely names a side
        // (min-width, line-height, border-width) sets none.
        {"video, minimum width, extra CSS, autoplay without controls",
         [] {
             auto v = std::make_unique<CVideoStreamItem>();
             v->m_nWidth = 320, v->m_nHeight = 240;
             // Width mode 2 writes min-width before the extra CSS and the plain width after it;
             // height mode 0 writes the height directly.
             v->m_nWidthMode = 2, v->m_nHeightMode = 0;
             v->m_strExtraCss = "line-height:3px;";
             v->m_strThirdName = "v.mp4";
             v->m_bAutoStart = 1;
             // Autoplay without the controller writes "autoplay muted" and no "controls".
             v->m_bShowController = 0;
             return v;
         },
         [](CItem& i) {
             return "<video id=\"" + i.GetHtmlId()
                 + "\" style=\"position:absolute;left:0px;top:0px;height:240px;min-width:320px;line-height:3px;width:320px;\" src=\"v.mp4\" autoplay muted></video>";
         }},
        {"audio, maximum height, border width",
         [] {
             auto a = std::make_unique<CAudioStreamItem>();
             a->m_strThirdName = "s.mp3";
             a->m_nTextAlign = 3;
             // Height mode 3 puts max-height:26px first and still ends with height:26px.
             a->m_nHeightMode = 3;
             a->m_strExtraCss = "border-width:1px;";
             a->m_bAutoStart = 1;
             return a;
         },
         [](CItem& i) {
             return "<p><audio id=\"" + i.GetHtmlId()
                 + "\" style=\"max-height:26px;width:300px;border-width:1px;text-align:justify;height:26px;\" src=\"s.mp3\" controls autoplay></audio></p>\r\n";
         }},
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = c.make();
        EXPECT_EQ(Body(*item), c.expected(*item));
    }
}

TEST(MediaHtml, YouTubeSuffix)
{
    // The suffix is empty for empty parameters, and "?" is added only when the parameters do not
    // already start with it.
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"rel=0", "?rel=0"}, {"?rel=0", "?rel=0"}};
    for (const auto& [params, suffix] : cases) {
        CYouTubeItem y;
        y.m_strParameters = params;
        EXPECT_EQ(y.GetParameterSuffix(), suffix) << params;
    }
}

// Converts UTF-8 text to the wide string the map item keeps its text in.
CWString W(const char* utf8)
{
    CWString w;
    w.FromUtf8(utf8);
    return w;
}

TEST(MediaHtml, MapScriptsOfBothVersions)
{
    CGoogleMapItem map;
    map.m_strName = "Where";
    // Coordinates are written with at most eight decimals and no trailing zeros: 51.4766320414543
    // becomes 51.47663204 and -0.0014 stays -0.0014.
    map.m_dLatitude = 51.4766320414543;
    map.m_dLongitude = -0.0014;
    map.m_nZoom = 12;
    // The text packs in quotes, a CRLF, a closing script tag, U+2028 and a backslash, each of
    // which must be escaped inside a JavaScript string.
    map.m_strText = W("Line 'one'\r\n\"two\" </script>\xE2\x80\xA8\\");
    // The serial suffixes every script variable, as the expected texts below show.
    const int k = map.m_nSerial;
    const CString p = "<p id=\"Where\" style=\"" + map.GetStyle() + " overflow:hidden;\"></p>\r\n";
    const CString info = "Line \\'one\\'\\x3Cbr>\\x22two\\x22 \\x3C/script>\\u2028\\\\";
    CPageOutput out3;
    const CString v3 = Body(map, &out3);
    // The default API version sets m_bMapsUsed on the output; version 0 leaves it 0 and instead
    // loads its own script with the key.
    EXPECT_EQ(out3.m_bMapsUsed, 1);
    EXPECT_EQ(
        v3,
        p + "<script type=\"text/javascript\">\r\nif (window.google && google.maps) {\r\n"
            + CString::Formatted("var myLatlng%d = new google.maps.LatLng(51.47663204,-0.0014);\r\n", k)
            + CString::Formatted(
                "var myOptions%d = { zoom: 12, center: myLatlng%d, mapTypeId: google.maps.MapTypeId.ROADMAP }\r\n", k,
                k)
            + CString::Formatted(
                "var map%d = new google.maps.Map(document.getElementById(\"Where\"), myOptions%d);\r\n", k, k)
            + CString::Formatted("var marker%d = new google.maps.Marker({ position: myLatlng%d, map: map%d });   \r\n",
                                 k, k, k)
            + CString::Formatted("var infowindow%d = new google.maps.InfoWindow({     content: '<div>", k) + info
            + CString::Formatted("</div>' }); infowindow%d.open(map%d,marker%d);\r\n", k, k, k) + "}\r\n</script>\r\n");

    // Version 0 writes the GMap2 script. With the marker off, the info window opens at the map
    // centre instead of on a marker.
    map.m_nApiVersion = 0;
    map.m_bMarker = 0;
    // In the key, & becomes %26 and " becomes %22, while - and _ are kept.
    map.m_strApiKey = "AB-c_d&\"x";
    CPageOutput out2;
    const CString v2 = Body(map, &out2);
    EXPECT_EQ(out2.m_bMapsUsed, 0);
    EXPECT_EQ(v2,
              p + "<script type=\"text/javascript\" src=\"" + CPageOutput::Servers().mapsHost
                  + "/maps?file=api&amp;v=2&amp;key=AB-c_d%26%22x\"></script>\r\n"
                  + "<script type=\"text/javascript\">\r\n"
                  + CString::Formatted("var map%d = new GMap2(document.getElementById('Where'));\r\n", k)
                  + CString::Formatted("map%d.setCenter(new GLatLng(51.47663204,-0.0014), 12);\r\n", k)
                  + CString::Formatted("map%d.setUIToDefault(); \r\n", k)
                  + CString::Formatted("map%d.openInfoWindowHtml(map%d.getCenter(),'<p>", k, k) + info
                  + "</p>');\r\n</script>\r\n");

    // Every script the map writes is valid JavaScript.
    for (const CString& html : {v3, v2}) {
        const QByteArray page(html.GetString());
        int at = 0;
        // The search text ends right after the type attribute, so only inline scripts match; a
        // script tag with a src attribute is skipped.
        while ((at = page.indexOf("<script type=\"text/javascript\">", at)) >= 0) {
            const int start = page.indexOf('>', at) + 1;
            const int end = page.indexOf("</script>", start);
            EXPECT_EQ(testsupport::JsSyntaxErrors(page.mid(start, end - start)), QByteArray());
            // Continues from the end of this script, so every inline script on the page is checked
            // once.
            at = end;
        }
    }
}

TEST(MediaItems, DefaultCentreFromTheLanguage)
{
    const struct {
        int id;
        double lat, lng;
    } cases[] = {{1031, 50.113533, 8.668213},   {2055, 47.376035, 8.522644},
                 {4108, 47.376035, 8.522644},   {1045, 52.22982673134171, 21.011744141578674},
                 {3084, 45.425142, -75.700092}, {1050, 45.767523, 15.952148},
                 {1033, 34.062615, -118.24894}, {9999, 34.062615, -118.24894},
                 {0, 34.062615, -118.24894}};
    for (const auto& c : cases) {
        CGoogleMapItem map;
        map.SetDefaultCentre(c.id);
        // Doubles are compared exactly. Ids 9999 and 0 expect the same centre as 1033, so ids not
        // in the table share that centre.
        EXPECT_EQ(map.m_dLatitude, c.lat) << c.id;
        EXPECT_EQ(map.m_dLongitude, c.lng) << c.id;
    }
}

template <typename T> void RoundTrip(T& from, T& to, int version)
{
    CMemFile file;
    {
        // The storing archive lives in its own scope and is gone before the file is rewound and
        // read back.
        CArchive ar(&file, CArchive::store);
        from.Serialize(ar, version);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    to.Serialize(ar, version);
    // Nothing left unread means load consumes exactly what store wrote for this version.
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(MediaItems, RecordsRoundTrip)
{
    CFlashItem f;
    f.m_nWindowMode = 2;
    f.m_strFlashVars = "v=1";
    f.m_crBackground = 0x123456;
    CFlashItem f2;
    RoundTrip(f, f2, kVersionCurrent);
    EXPECT_EQ(f2.m_nWindowMode, 2);
    EXPECT_EQ(f2.m_strFlashVars, "v=1");
    EXPECT_EQ(f2.m_crBackground, 0x123456u);

    CYouTubeItem y, y2;
    y.m_strVideoId = "id";
    y.m_strParameters = "rel=0";
    RoundTrip(y, y2, kVersionCurrent);
    EXPECT_EQ(y2.m_strVideoId, "id");
    EXPECT_EQ(y2.m_strParameters, "rel=0");

    CVideoStreamItem v, v2;
    v.m_bAutoStart = 0;
    v.m_bShowController = 0;
    RoundTrip(v, v2, kVersionCurrent);
    EXPECT_EQ(v2.m_bAutoStart, 0);
    EXPECT_EQ(v2.m_bShowController, 0);

    CAudioStreamItem a, a2;
    a.m_bAutoStart = 1;
    RoundTrip(a, a2, kVersionCurrent);
    EXPECT_EQ(a2.m_bAutoStart, 1);

    CGoogleMapItem m, m2;
    m.m_strApiKey = "key";
    m.m_dLongitude = 1.25;
    m.m_dLatitude = -3.5;
    m.m_bMarker = 0;
    m.m_nZoom = 3;
    m.m_nApiVersion = 0;
    RoundTrip(m, m2, kVersionCurrent);
    EXPECT_EQ(m2.m_strApiKey, "key");
    EXPECT_EQ(m2.m_dLongitude, 1.25);
    EXPECT_EQ(m2.m_dLatitude, -3.5);
    EXPECT_EQ(m2.m_bMarker, 0);
    EXPECT_EQ(m2.m_nZoom, 3);
    EXPECT_EQ(m2.m_nApiVersion, 0);
}

TEST(MediaItems, FlashExportWritesTheMovieOnlyWithBytes)
{
    QTemporaryDir dir;
    CPublishContext context;
    context.m_strOutputRoot = CString::FromQString(dir.path()) + "/";
    CFlashItem linked;
    linked.m_strThirdName = "http://x/y.swf";
    // An item that only links to an address exports nothing and registers no file.
    EXPECT_FALSE(linked.ExportFiles(context));
    EXPECT_EQ(context.GetFileCount(), 0);

    CFlashItem stored;
    stored.m_strBaseName = "film";
    const Bytes movie = Movie('F', 6, 30, HeaderBody(15, 0, 2000, 0, 1000, 256, 1));
    stored.m_blob.Assign(movie.data(), movie.size());
    EXPECT_TRUE(stored.ExportFiles(context));
    ASSERT_EQ(context.GetFileCount(), 1);
    // The stored movie is registered under its base name plus ".swf" and written unchanged, byte
    // for byte.
    EXPECT_EQ(context.GetFile(0).m_strRemoteName, "film.swf");
    EXPECT_EQ(context.GetFile(0).m_nKind, kPublishFileFlash);
    QFile written(dir.filePath("film.swf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(reinterpret_cast<const char*>(movie.data()), int(movie.size())));
}

// The whole page of media items passes tidy, and a German locale gives the same bytes.
TEST(MediaHtml, PageIsValidAndLocaleIndependent)
{
    // Builds fresh items on each call, so both pages start from the same state.
    auto build = [] {
        CPageOutput out;
        CFlashItem f;
        f.m_strThirdName = "a.swf";
        f.m_crBackground = 0;
        f.WriteHtml(out);
        CYouTubeItem y;
        y.m_strVideoId = "abc";
        y.WriteHtml(out);
        CVideoStreamItem v;
        v.m_strThirdName = "v.wmv";
        v.WriteHtml(out);
        CAudioStreamItem a;
        a.m_strThirdName = "a.mp3";
        a.WriteHtml(out);
        CGoogleMapItem m;
        m.m_strName = "map";
        m.m_dLongitude = 8.668213;
        m.m_dLatitude = 50.113533;
        m.m_strText = W("Frankfurt am Main");
        m.WriteHtml(out);
        out.AssemblePage();
        return out.m_strFinalPage;
    };
    // Both builds start from the same object counter, so any ids taken from it match between the
    // two pages.
    SetObjectCounter(1000);
    const CString c = build();
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(c.GetString())), QByteArray());
    EXPECT_NE(c.Find("LatLng(50.113533,8.668213)"), -1);
    QTemporaryDir locales;
    // Both are put back however the case ends.
    testsupport::ScopedEnvVar locpath("LOCPATH", nullptr);
    testsupport::ScopedCLocale locale;
    if (!locale.Set("de_DE.UTF-8")) {
        // Without an installed German locale, compile one for this run.
        testsupport::RunProcess(QStringLiteral("localedef"),
                                {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                 QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("de_DE.UTF-8"))});
        // LOCPATH makes the C library look for locales in the folder localedef just wrote.
        setenv("LOCPATH", locales.path().toLocal8Bit().constData(), 1);
        if (!locale.Set("de_DE.UTF-8"))
            GTEST_SKIP() << "no German locale available";
    }
    // std::to_string follows the C locale's decimal point, so "0,500000" shows the German numeric
    // format is in force.
    ASSERT_EQ(CString::Formatted("%s", std::to_string(0.5).c_str()), "0,500000"); // the locale is in force
    SetObjectCounter(1000);
    const CString german = build();
    // The page built under the German locale must equal the first one byte for byte, for example
    // keeping "LatLng(50.113533,8.668213)" with decimal points.
    EXPECT_EQ(german, c);
}

} // namespace

} // namespace media_item_test
