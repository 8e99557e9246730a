// Checks of a published page loaded in the browser control: axe-core's accessibility
// rules and texts that overlap as laid out.
#pragma once
#include "support/BrowserHarness.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "framework/core/Colors.h"
#include "model/Page.h"
#include "model/PublishContext.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace browsertest {

// Generates the whole site into folder in mode (every file); the files of its pages, in
// the site's page order.
inline std::vector<QString> GenerateSitePages(CKJDoc& doc, const QString& folder, int mode)
{
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(folder);
    context.m_nMode = mode;
    context.m_bUploadAll = 1;
    CString error;
    EXPECT_EQ(GenerateWebsite(doc, context, &error), 1) << error.GetString();
    std::vector<QString> pages;
    for (const auto& p : doc.m_pages)
        pages.push_back(p->m_strLocalPath.ToQString());
    return pages;
}

// A colour as the browser gives a computed one ("rgb(r, g, b)"); black when unset.
inline QString CssRgb(COLORREF c)
{
    const COLORREF rgb = tessel::ColorIsUnset(c) ? 0 : c;
    return QStringLiteral("rgb(%1, %2, %3)").arg(GetRValue(rgb)).arg(GetGValue(rgb)).arg(GetBValue(rgb));
}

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

// What axe-core's colour rules find unreadable on the loaded page, one line each: every
// violation of the contrast of texts and of links inside a text (all serious), and the
// texts it leaves unrated because their colour is the very colour behind them.
inline QStringList UnreadableTexts(QWebEnginePage& page, const QString& axe)
{
    return AxeLines(
        page, axe,
        QStringLiteral("axe.run(document, {runOnly: {type: 'rule', values: ['color-contrast', 'link-in-text-block']},"
                       " resultTypes: ['violations', 'incomplete']}).then(r => r.violations"
                       ".filter(v => v.impact === 'serious' || v.impact === 'critical')"
                       ".flatMap(v => v.nodes.map(n => v.id + ' (' + v.impact + '): ' + n.html.slice(0, 200) + ' '"
                       " + n.failureSummary))"
                       ".concat(r.incomplete.filter(v => v.id === 'color-contrast').flatMap(v => v.nodes"
                       ".filter(n => n.any.some(c => c.data && c.data.messageKey === 'equalRatio'))"
                       ".map(n => 'the colour of its background: ' + n.html.slice(0, 200)))))"));
}

// The texts of the loaded page a visitor can hardly tell from what lies behind them (a
// contrast under floor, as axe-core measures it, or the very colour of their background),
// one line each.
inline QStringList TextsHardlySeen(QWebEnginePage& page, const QString& axe, double floor)
{
    return AxeLines(
        page, axe,
        QStringLiteral("axe.run(document, {runOnly: {type: 'rule', values: ['color-contrast']},"
                       " resultTypes: ['violations', 'incomplete']}).then(r => r.violations.concat(r.incomplete)"
                       ".flatMap(v => v.nodes).filter(n => n.any.some(c => c.data && (c.data.messageKey === "
                       "'equalRatio' || (typeof c.data.contrastRatio === 'number' && c.data.contrastRatio > 0 &&"
                       " c.data.contrastRatio < %1))))"
                       ".map(n => n.html.slice(0, 200) + ' ' + n.any.map(c => c.data && c.data.contrastRatio)"
                       ".join(' ')))")
            .arg(floor));
}

// The boxes inside a coloured full-width wrapper (the page's or a band's) that reach past
// it, one line each: there the text lies on the site's background instead of the page's.
// count receives how many wrappers there are.
inline QString ContentPastItsWrapper(QWebEnginePage& page, int& count)
{
    const QStringList answer =
        RunScript(
            page,
            QStringLiteral("(() => { const wrappers = Array.from(document.querySelectorAll('body > div'))"
                           ".filter(w => w.style.width === '100%' && w.style.visibility !== 'hidden');"
                           " const out = [];"
                           " for (const w of wrappers) { const box = w.getBoundingClientRect();"
                           "  for (const c of w.children) { const r = c.getBoundingClientRect();"
                           "   if (r.width > 0 && (r.left < box.left - 1 || r.right > box.right + 1))"
                           "    out.push(w.outerHTML.slice(0, 120) + ' is ' + [box.left, box.right].map(Math.round)"
                           "     + ', what it holds ' + [r.left, r.right].map(Math.round)); } }"
                           " return [String(wrappers.length)].concat(out).join('\\n'); })()"))
            .toString()
            .split('\n');
    count = answer.value(0).toInt();
    return answer.mid(1).join('\n');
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
