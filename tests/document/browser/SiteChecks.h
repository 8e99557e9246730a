// Checks of a published page loaded in the browser control: axe-core's accessibility
// rules and texts that overlap as laid out.
#pragma once
#include "support/BrowserHarness.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

namespace browsertest {

// axe-core's script from the global npm folder; empty when it is not installed.
inline QString AxeScript()
{
    QProcess npm;
    npm.start(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
    if (!npm.waitForFinished(60000))
        return QString();
    QFile f(QString::fromUtf8(npm.readAllStandardOutput().trimmed()) + QStringLiteral("/axe-core/axe.min.js"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The violations of impact serious or critical axe-core finds on the loaded page, one
// line each (rule, impact, the first elements). Colour contrast is left to the theme's
// own colours, which the user chooses.
// Runs axe-core's run call (a promise of an array of lines) on the loaded page and gives
// its lines, or the reason there are none.
inline QStringList AxeLines(QWebEnginePage& page, const QString& axe, const QString& run)
{
    RunScript(page, axe + QStringLiteral(";0"));
    RunScript(page,
              QStringLiteral("window.axeDone = null; ") + run
                  + QStringLiteral(".then(r => { window.axeDone = JSON.stringify(r); },"
                                   " e => { window.axeDone = JSON.stringify(['axe failed: ' + e]); }); 0"));
    QString result;
    WaitFor(
        [&] {
            result = RunScript(page, QStringLiteral("window.axeDone")).toString();
            return !result.isEmpty();
        },
        60000);
    if (result.isEmpty())
        return {QStringLiteral("axe gave no answer")};
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(result.toUtf8()).array())
        out << v.toString();
    return out;
}

inline QStringList SeriousViolations(QWebEnginePage& page, const QString& axe)
{
    return AxeLines(
        page, axe,
        QStringLiteral("axe.run(document, {resultTypes: ['violations'], rules: {'color-contrast': {enabled: "
                       "false}}}).then(r => r.violations.filter(v => v.impact === 'serious' || v.impact === "
                       "'critical').map(v => v.id + ' (' + v.impact + '): ' + v.nodes.slice(0, 3).map(n => "
                       "n.html).join(' | ')))"));
}

// The pairs of the loaded page's paragraphs, headings and links whose texts overlap as
// laid out, one line each; empty when none do.
inline QString OverlappingTexts(QWebEnginePage& page)
{
    return RunScript(
               page,
               QStringLiteral(
                   "(() => { const boxes = Array.from(document.querySelectorAll('h1,h2,h3,h4,h5,h6,p,a'))"
                   ".filter(e => e.textContent.trim() !== '' && getComputedStyle(e).visibility !== 'hidden' && e.offsetParent !== null)"
                   ".map(e => { const r = document.createRange(); r.selectNodeContents(e); return {e, r: r.getBoundingClientRect()}; })"
                   ".filter(b => b.r.width > 0 && b.r.height > 0);"
                   " const out = [];"
                   " for (let i = 0; i < boxes.length; ++i) for (let j = i + 1; j < boxes.length; ++j) {"
                   "  const a = boxes[i], b = boxes[j];"
                   "  if (a.e.contains(b.e) || b.e.contains(a.e)) continue;"
                   "  const x = Math.min(a.r.right, b.r.right) - Math.max(a.r.left, b.r.left);"
                   "  const y = Math.min(a.r.bottom, b.r.bottom) - Math.max(a.r.top, b.r.top);"
                   "  if (x > 2 && y > 2) out.push(a.e.textContent.trim().slice(0, 30) + ' / ' + b.e.textContent.trim().slice(0, 30)); }"
                   " return out.join('\\n'); })()"))
        .toString();
}

} // namespace browsertest
