/*
 * Gives every app test a Qt application living in a private temporary home, plus shared helpers: a
 * message box recorder, a fake project document and page view, test file creation, and an opener
 * program that always fails. The global environment's SetUp runs before any test, and TestHome and
 * MakeFile depend on it. MessageRecorder and FailingOpener each replace a global hook when
 * constructed and put back the previous one when destroyed, so nested instances must end in
 * reverse order.
 */
#include "AppTestSupport.h"

#include "app/DesignerApp.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Shell.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <cstdlib>

namespace {
// Created in SetUp and deleted in TearDown. It is null before SetUp, so TestHome must not run
// earlier.
QTemporaryDir* g_home = nullptr;

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_home = new QTemporaryDir;
        // The folder the cases save their files to, there whichever case runs first.
        QDir(g_home->path()).mkpath(QStringLiteral("files"));
        // A private home: documents, data and settings of the tests stay in it.
        setenv("HOME", g_home->path().toUtf8().constData(), 1);
        // With these unset, the XDG locations fall back to folders under the new HOME.
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            unsetenv(v);
        // User-scope INI settings go to config inside the temporary home.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, g_home->path() + QStringLiteral("/config"));
        // Static because QApplication keeps references to argc and argv for its whole lifetime.
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        delete g_home;
    }

private:
    QApplication* m_app = nullptr;
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace

QString TestHome() { return g_home->path(); }

// Empties the user-scope settings under this organisation and application name, so a case can
// start from a blank profile.
void ClearProfile()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Varnelo"),
              QStringLiteral("Tessel Web Designer"))
        .clear();
}

MessageRecorder::MessageRecorder(int answer)
{
    // Keeps the previous handler to restore later. Each box is recorded with its text and type and
    // answered with the given answer.
    m_previous = SetMessageBoxHandler([this, answer](const CString& text, const CString&, unsigned type) {
        messages.push_back({text, type});
        return answer;
    });
}
MessageRecorder::~MessageRecorder() { SetMessageBoxHandler(std::move(m_previous)); }

// Opening succeeds exactly when the file exists; the contents are never read.
BOOL FakeProject::OnOpenDocument(const CString& path) { return QFileInfo::exists(path.ToQString()); }

BOOL FakeProject::OnSaveDocument(const CString& path)
{
    QFile f(path.ToQString());
    // Succeeds only if all 7 bytes of "project" were written.
    return f.open(QIODevice::WriteOnly) && f.write("project") == 7;
}

void FakePageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xd8, 0xdc, 0xe2));
    const QRect page(40, 30, std::min(width() - 80, 900), height() - 30);
    p.fillRect(page, Qt::white);
    p.fillRect(QRect(page.left(), page.top(), page.width(), 90), QColor(0x2f, 0x6f, 0xc8));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(28);
    p.setFont(f);
    p.drawText(page.adjusted(24, 0, 0, 0).topLeft() + QPoint(0, 58), QStringLiteral("My Website"));
}

void UseFakeProjects(bool on)
{
    if (on)
        CDesignerApp::SetDocumentType([] { return new FakeProject; }, nullptr, [] { return new FakePageView; });
    else
        CDesignerApp::SetDocumentType(nullptr, nullptr, nullptr);
}

QString MakeFile(const QString& name, const QByteArray& content)
{
    // Every file goes under files in the test home, and any folders in the name are created first.
    const QString path = TestHome() + QStringLiteral("/files/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

struct FailingOpener::State {
    QTemporaryDir dir;
    QString program;
    std::unique_ptr<testsupport::ScopedEnvVar> env;
    tessel::ShellHook previousHook;
};

FailingOpener::FailingOpener() : m_state(std::make_unique<State>())
{
    // Writes a shell script that exits with status 3 and makes it executable by its owner.
    // TESSEL_OPENER names it for as long as the opener lives.
    m_state->program = m_state->dir.filePath(QStringLiteral("failing-opener"));
    QFile script(m_state->program);
    if (script.open(QIODevice::WriteOnly)) {
        script.write("#!/bin/sh\nexit 3\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_state->env = std::make_unique<testsupport::ScopedEnvVar>("TESSEL_OPENER", m_state->program.toUtf8().constData());
    // Clears the shell hook for the opener's lifetime and keeps the previous hook for the
    // destructor.
    m_state->previousHook = tessel::SetShellHook(nullptr);
}

// The hook is restored in this body. State, with its environment variable and temporary folder, is
// destroyed afterwards.
FailingOpener::~FailingOpener() { tessel::SetShellHook(std::move(m_state->previousHook)); }

QString FailingOpener::Program() const { return m_state->program; }

bool FailingOpener::WaitForMessages(const MessageRecorder& messages, size_t count)
{
    // Pumps events for up to 10 seconds, at most 20 ms per round, until count messages have
    // arrived. It then reports whether they did.
    QDeadlineTimer until(10000);
    while (messages.messages.size() < count && !until.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return messages.messages.size() >= count;
}
