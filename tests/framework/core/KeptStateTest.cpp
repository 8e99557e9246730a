// The list of kept states and its switches; the kept raw fonts found by everything that
// decides their glyphs (face, style and size), not by their size alone.
#include "DcTestSupport.h"

#include "framework/core/KeptState.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QGlyphRun>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <cstring>
#include <set>
#include <string>

using namespace dctest;

// This file's own names, apart from those of the files it shares a unity batch with.
namespace kept_state_test {

TEST(KeptStates, EachHasOneRowWithItsBoundAndWhatMakesItStale)
{
    std::set<std::string> names;
    for (std::size_t i = 0; i < kKeptStates.size(); ++i) {
        const KeptStateRow& row = kKeptStates[i];
        EXPECT_EQ(std::size_t(row.state), i);
        EXPECT_EQ(&kept_state::Row(row.state), &row);
        EXPECT_GT(std::strlen(row.name), 3u);
        EXPECT_GT(std::strlen(row.bound), 3u) << row.name;
        EXPECT_GT(std::strlen(row.staleBy), 10u) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    }
    EXPECT_EQ(names.size(), std::size_t(KeptState::Count));
}

TEST(KeptStates, OneSwitchTurnsEveryShortcutOffAndEachKeepsItsOwn)
{
    ASSERT_FALSE(kept_state::AllOff());
    for (const KeptStateRow& row : kKeptStates)
        EXPECT_TRUE(kept_state::On(row.state)) << row.name;
    kept_state::Set(KeptState::RawFonts, false);
    {
        const kept_state::CReferencePaint reference;
        EXPECT_TRUE(kept_state::AllOff());
        for (const KeptStateRow& row : kKeptStates)
            EXPECT_FALSE(kept_state::On(row.state)) << row.name;
        {
            const kept_state::CReferencePaint nested;
        }
        EXPECT_TRUE(kept_state::AllOff()) << "a nested reference paint turned the switch back";
    }
    EXPECT_FALSE(kept_state::AllOff());
    for (const KeptStateRow& row : kKeptStates)
        EXPECT_EQ(kept_state::On(row.state), row.state != KeptState::RawFonts) << row.name;
    kept_state::Set(KeptState::RawFonts, true);
    EXPECT_TRUE(kept_state::On(KeptState::RawFonts));
}

// The running designer is started with every shortcut off by TESSEL_NO_KEPT_STATE=1: this
// program run again with it set (and with other values) answers as the switch says.
TEST(KeptStates, TheEnvironmentSetsTheOneSwitchFromTheStart)
{
    const QByteArray asked = qgetenv("KEPT_STATE_TEST_EXPECTS_ALL_OFF");
    if (!asked.isEmpty()) {
        EXPECT_EQ(kept_state::AllOff(), asked == "1");
        for (const KeptStateRow& row : kKeptStates)
            EXPECT_EQ(kept_state::On(row.state), asked != "1") << row.name;
        return;
    }
    const struct {
        const char* value;
        const char* allOff;
    } cases[] = {{"1", "1"}, {"0", "0"}, {"yes", "0"}, {"", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("TESSEL_NO_KEPT_STATE=") + c.value);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSEL_NO_KEPT_STATE"), QString::fromLatin1(c.value));
        env.insert(QStringLiteral("KEPT_STATE_TEST_EXPECTS_ALL_OFF"), QString::fromLatin1(c.allOff));
        child.setProcessEnvironment(env);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                    {QStringLiteral("--gtest_filter=KeptStates.TheEnvironmentSetsTheOneSwitchFromTheStart")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }
}

namespace {

// The text laid out in font at 48 px, drawn at half that size glyph run by glyph run, as a
// page text's lines are drawn.
QImage DrawnAtHalfSize(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    QImage image(360, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (const QGlyphRun& run : layout.glyphRuns())
        DrawGlyphRunAtSize(painter, run, 0.5, [](QPointF at) { return QPointF(4 + at.x() * 0.5, at.y() * 0.5); });
    return image;
}

QFont FontOf(const char* family, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(48);
    font.setBold(bold);
    return font;
}

} // namespace

// Two faces and two styles of one face at one size, drawn one after the other: each as it
// is drawn with no raw font kept.
TEST(KeptStates, AKeptRawFontIsFoundByFaceStyleAndSize)
{
    EnsureGuiApplication();
    const QString text = QStringLiteral("Kept glyphs Wag");
    const QFont fonts[] = {FontOf("DejaVu Sans", false), FontOf("DejaVu Serif", false), FontOf("DejaVu Sans", true),
                           FontOf("DejaVu Sans Mono", false)};
    std::vector<QImage> reference;
    {
        const kept_state::CReferencePaint off;
        for (const QFont& font : fonts)
            reference.push_back(DrawnAtHalfSize(font, text));
    }
    ASSERT_FALSE(reference[0] == reference[1]) << "the two faces draw alike";
    ASSERT_FALSE(reference[0] == reference[2]) << "bold draws as regular";
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(fonts); ++i)
            EXPECT_TRUE(DrawnAtHalfSize(fonts[i], text) == reference[i])
                << fonts[i].family().toStdString() << (fonts[i].bold() ? " bold" : "") << ", round " << round + 1;
}

} // namespace kept_state_test
