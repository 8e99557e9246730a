// Real checkers the tests hand generated output to: tidy for HTML, php -l for PHP,
// node for JavaScript, Debian's python3 (with Pillow) for pictures.
#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool started = false;
};

inline ProcessResult RunProcess(const QString& program, const QStringList& args, const QByteArray& input = QByteArray(),
                                int timeoutMs = 60000)
{
    ProcessResult r;
    QProcess p;
    // Tools such as npm fail in a working folder that an earlier test removed.
    p.setWorkingDirectory(QDir::tempPath());
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs))
        return r;
    r.started = true;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(timeoutMs);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// HTML checked by tidy; returns the errors tidy reports (empty when none). Warnings are ignored.
inline QByteArray TidyErrors(const QByteArray& html)
{
    ProcessResult r = RunProcess(
        QStringLiteral("tidy"),
        {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("--show-warnings"), QStringLiteral("no")}, html);
    if (!r.started)
        return "tidy could not be started";
    if (r.exitCode >= 2 || r.exitCode < 0)
        return r.err.isEmpty() ? QByteArray("tidy failed") : r.err;
    return QByteArray();
}

// PHP syntax checked by php -l; returns the error text (empty when valid).
inline QByteArray PhpLintErrors(const QByteArray& code)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("check.php"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(code);
    f.close();
    ProcessResult r = RunProcess(QStringLiteral("php"), {QStringLiteral("-l"), path});
    if (!r.started)
        return "php could not be started";
    return r.exitCode == 0 ? QByteArray() : r.out + r.err;
}

// A form mailer run by php-cli as if a visitor sent the form: method and $_POST (a PHP
// array literal) are set, and the mail command is a stub that records the message in
// workDir (or fails, with mailFails). Returns the recorded message, empty when none was
// sent; the page the visitor gets goes to page.
struct MailerResult {
    QByteArray mail;
    QByteArray page;
    int exitCode = -1;
    QByteArray err;
};
inline MailerResult RunMailer(const QString& mailer, const QString& workDir, const QByteArray& method,
                              const QByteArray& postArray, bool mailFails = false)
{
    const QString record = QDir(workDir).filePath(QStringLiteral("mail.txt"));
    QFile::remove(record);
    const QString stub = QDir(workDir).filePath(QStringLiteral("sendmail.sh"));
    QFile s(stub);
    s.open(QIODevice::WriteOnly);
    s.write(mailFails ? QByteArray("#!/bin/sh\ncat > /dev/null\nexit 1\n")
                      : "#!/bin/sh\ncat > '" + record.toUtf8() + "'\n");
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString runner = QDir(workDir).filePath(QStringLiteral("run.php"));
    QFile r(runner);
    r.open(QIODevice::WriteOnly);
    r.write("<?php $_SERVER['REQUEST_METHOD'] = '" + method + "'; $_POST = " + postArray + "; include '"
            + mailer.toUtf8() + "';");
    r.close();
    const ProcessResult p =
        RunProcess(QStringLiteral("php"), {QStringLiteral("-d"), QStringLiteral("sendmail_path=") + stub, runner});
    MailerResult result;
    result.exitCode = p.exitCode;
    result.err = p.out + p.err;
    result.page = p.out;
    QFile m(record);
    if (m.open(QIODevice::ReadOnly))
        result.mail = m.readAll();
    return result;
}

// A mailer or a PHP page run by php-cli as the server runs it for a form posted with the
// url-encoded body: PHP parses the body as it parses a request (names with dots or blanks,
// bracketed names as lists), every warning is shown in the page, and mail() goes to a stub
// that appends each message to mails after a line "=====MESSAGE=====".
struct PostedFormResult {
    QByteArray page;
    QByteArray mails;
    QByteArray err;
    int exitCode = -1;
    int Messages() const { return int(mails.count("=====MESSAGE=====\n")); }
};
inline PostedFormResult RunPostedForm(const QString& script, const QString& workDir, const QByteArray& body)
{
    const QDir dir(workDir);
    const QString record = dir.filePath(QStringLiteral("mails.txt"));
    QFile::remove(record);
    const QString stub = dir.filePath(QStringLiteral("sendmail-append.sh"));
    QFile s(stub);
    s.open(QIODevice::WriteOnly);
    s.write("#!/bin/sh\necho '=====MESSAGE=====' >> '" + record.toUtf8() + "'\ncat >> '" + record.toUtf8() + "'\n");
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString posted = dir.filePath(QStringLiteral("posted.txt"));
    QFile p(posted);
    p.open(QIODevice::WriteOnly);
    p.write(body);
    p.close();
    const QString runner = dir.filePath(QStringLiteral("request.php"));
    QFile r(runner);
    r.open(QIODevice::WriteOnly);
    r.write("<?php $_SERVER['REQUEST_METHOD'] = 'POST'; parse_str(file_get_contents('" + posted.toUtf8()
            + "'), $_POST); include '" + script.toUtf8() + "';");
    r.close();
    const ProcessResult run = RunProcess(QStringLiteral("php"),
                                         {QStringLiteral("-d"), QStringLiteral("sendmail_path=") + stub,
                                          QStringLiteral("-d"), QStringLiteral("display_errors=stdout"),
                                          QStringLiteral("-d"), QStringLiteral("error_reporting=-1"), runner});
    PostedFormResult result;
    result.exitCode = run.exitCode;
    result.page = run.out;
    result.err = run.err;
    QFile m(record);
    if (m.open(QIODevice::ReadOnly))
        result.mails = m.readAll();
    return result;
}

// JavaScript syntax checked by node --check; returns the error text (empty when valid).
inline QByteArray JsSyntaxErrors(const QByteArray& script)
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("check.js"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(script);
    f.close();
    ProcessResult r = RunProcess(QStringLiteral("node"), {QStringLiteral("--check"), path});
    if (!r.started)
        return "node could not be started";
    return r.exitCode == 0 ? QByteArray() : r.err;
}

// Many scripts checked by one node process (starting node per script is what costs):
// the error text of each, in order, empty for a valid one. Each is compiled as a classic
// script, as a page's script block or handler is, and never run.
inline QList<QByteArray> JsSyntaxErrorsOfEach(const QList<QByteArray>& scripts)
{
    QList<QByteArray> errors;
    if (scripts.isEmpty())
        return errors;
    QJsonArray sources;
    for (const QByteArray& s : scripts)
        sources.append(QString::fromUtf8(s));
    static const char checker[] = "const vm = require('vm');"
                                  "const sources = JSON.parse(require('fs').readFileSync(0, 'utf8'));"
                                  "process.stdout.write(JSON.stringify(sources.map((s, i) => {"
                                  "  try { new vm.Script(s, {filename: 'script' + i + '.js'}); return ''; }"
                                  "  catch (e) { return String(e && e.stack || e); }"
                                  "})));";
    ProcessResult r = RunProcess(QStringLiteral("node"), {QStringLiteral("-e"), QString::fromLatin1(checker)},
                                 QJsonDocument(sources).toJson(QJsonDocument::Compact));
    const QJsonArray answers = QJsonDocument::fromJson(r.out).array();
    for (int i = 0; i < scripts.size(); ++i) {
        if (!r.started)
            errors << "node could not be started";
        else if (r.exitCode != 0 || answers.size() != scripts.size())
            errors << "the checker failed: " + r.err;
        else
            errors << answers[i].toString().toUtf8();
    }
    return errors;
}

// The Nu HTML checker's jar as the set-up command installs it (npm's global folder), or
// where TESSEL_VNU_JAR points; empty when it is not there.
inline QString VnuJarPath()
{
    const QString own = qEnvironmentVariable("TESSEL_VNU_JAR");
    if (!own.isEmpty())
        return QFile::exists(own) ? own : QString();
    const ProcessResult root = RunProcess(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
    const QString jar = QString::fromUtf8(root.out.trimmed()) + QStringLiteral("/vnu-jar/build/dist/vnu.jar");
    return root.exitCode == 0 && QFile::exists(jar) ? jar : QString();
}

// HTML documents checked by the Nu HTML checker in one run; returns its error lines (one
// per error, naming the document by its index in the list), empty when every document is
// valid HTML5. Warnings are not errors.
// How the checker's Java runs: a short run spends most of its time compiling itself, and the
// quick compiler alone (with one collector thread) takes half the processor time. Its stack
// then needs more room than the default to read the HTML schema.
inline QStringList VnuJavaArguments(const QString& jar)
{
    return {QStringLiteral("-Xss4m"), QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-XX:+UseSerialGC"),
            QStringLiteral("-jar"), jar};
}

inline QByteArray VnuErrors(const QList<QByteArray>& documents)
{
    const QString jar = VnuJarPath();
    if (jar.isEmpty())
        return "the Nu HTML checker (vnu-jar) is not installed";
    QTemporaryDir dir;
    QStringList args = VnuJavaArguments(jar);
    args << QStringLiteral("--errors-only") << QStringLiteral("--format") << QStringLiteral("gnu");
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("%1.html").arg(i));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(documents[i]);
        f.close();
        args << path;
    }
    const ProcessResult r = RunProcess(QStringLiteral("java"), args, QByteArray(), 300000);
    if (!r.started)
        return "java could not be started";
    QByteArray errors = r.out + r.err;
    errors.replace(dir.path().toUtf8() + "/", "");
    return r.exitCode == 0 ? QByteArray() : (errors.isEmpty() ? QByteArray("the checker failed") : errors);
}

// Runs a Python script with Debian's interpreter (which has python3-pil).
inline ProcessResult RunPython(const QByteArray& script, const QStringList& args = {})
{
    QStringList a{QStringLiteral("-c"), QString::fromUtf8(script)};
    a += args;
    return RunProcess(QStringLiteral("/usr/bin/python3"), a);
}

} // namespace testsupport
