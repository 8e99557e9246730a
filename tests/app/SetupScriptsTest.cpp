// The README's set-up commands on a fresh Debian 12: tools/check-setup.sh runs
// tools/install-deps.sh on a made-up machine that has only the base system and what the
// script installs, and finds every program the set-up scripts call. Run on the scripts as
// they are, and on a copy that leaves npm out as Debian's nodejs does, which it must refuse.
#include "support/ExternalTools.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT);

testsupport::ProcessResult CheckSetup(const QStringList& args = {})
{
    return testsupport::RunProcess(QStringLiteral("bash"),
                                   QStringList{kSource + QStringLiteral("/tools/check-setup.sh")} + args, {}, 120000);
}

TEST(SetupScripts, InstallDepsLeavesEveryProgramTheScriptsCall)
{
    const auto r = CheckSetup();
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    EXPECT_TRUE(r.out.contains("installs every program")) << r.out.constData();
}

// A copy of the script with one step taken out: the check names the program left missing.
TEST(SetupScripts, ACopyThatLeavesAProgramOutIsRefusedAndNamesIt)
{
    QFile real(kSource + QStringLiteral("/tools/install-deps.sh"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray text = real.readAll();
    struct Case {
        const char* what;
        QByteArray from, to;
        const char* named;
    };
    const Case cases[] = {
        {"npm asked for only by its command", "if ! command -v npm", "if false && ! command -v npm", "npm: called by"},
        {"git left out of the list", " xvfb git\n", " xvfb\n", "git: called by tools/format.sh"},
        {"cmake left out of the list", "  cmake ninja-build", "  ninja-build", "cmake: called by tools/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(text.contains(c.from)) << "the script no longer has the step this case takes out";
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("install-deps.sh"));
        QFile out(copy);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(text).replace(c.from, c.to));
        out.close();
        const auto r = CheckSetup({copy});
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 1) << r.out.constData();
        EXPECT_TRUE(r.out.contains(c.named)) << r.out.constData();
    }
}

} // namespace
