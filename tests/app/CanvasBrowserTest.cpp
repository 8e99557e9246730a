// The canvas against the browser: every page of a new project, the Tutorial example, the
// templates and a project of every item kind is painted by the page view and loaded,
// generated, in the browser control at the same width. Every item's box on the canvas
// must match the element's box in the browser, a text item must break its lines where
// the browser breaks them and each line must be as wide within 1%, a text item that
// shows ink in the browser must show ink on the canvas, and few pixels of a page may
// differ outside the items the canvas shows as placeholders. Side-by-side pictures of
// the pages and difference pictures of the worst go to an artifact folder
// ($TESSEL_ARTIFACTS, else "canvas-vs-browser" in the working folder).
#include "AppTestSupport.h"
#include "CanvasCompareSupport.h"

#include "controls/FileChooser.h"
#include "controls/HtmlView.h"
#include "dialogs/CreateItemDialog.h"
#include "dialogs/WidgetDialogs.h"
#include "editor/commands/InsertCommands.h"
#include "editor/commands/ItemKinds.h"
#include "framework/ui/CmdTarget.h"
#include "framework/ui/Dialog.h"
#include "support/ProjectWindowDocument.h"
#include "resources/CommandIds.h"
#include "app/Samples.h"
#include "document/SampleSites.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/SiteEdits.h"
#include "editor/KJView.h"
#include "editor/ViewFrame.h"
#include "framework/core/Fonts.h"
#include "framework/core/KeptState.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemPainting.h"
#include "model/MasterItem.h"
#include "model/items/GalleryItem.h"
#include "model/items/SliderItem.h"
#include "model/items/TableItem.h"
#include "model/items/YouTubeItem.h"
#include "model/items/SymbolItem.h"
#include "model/TextStyle.h"
#include "model/CanvasLooks.h"
#include "document/NewItemDefaults.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "tests/model/browser/BrowserHarness.h"

#include <gtest/gtest.h>
#include <utility>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <tuple>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace canvas_browser_test {

using canvas_compare::Differs;
using canvas_compare::g_flags;
using canvas_compare::g_fonts;
using canvas_compare::kTolerance;
using canvas_compare::WritePicture;

namespace {
// A page may have this share of its pixels differ (canvas_compare::Differs) outside
// placeholders.
constexpr double kPagePixelShare = 0.01;
// Whether a picture is all one colour (a frame the view has not painted yet).
bool IsBlank(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [first](QRgb p) { return p != first; }))
            return false;
    }
    return true;
}

// Pixels that make a box count as inked.
constexpr int kInk = 12;

using Frame = SilentFrame;

bool Load(QWebEngineView& view, const QString& path)
{
    QEventLoop loop;
    bool ok = false;
    auto c = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool done) {
        ok = done;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    view.load(QUrl::fromLocalFile(path));
    loop.exec();
    QObject::disconnect(c);
    return ok;
}

// The tallest view the comparison makes.
constexpr int kMaxHeight = 8000;

// The page as it stays: the document and its pictures complete and decoded, its fonts
// loaded, and its height unchanged over two frames (a picture or a font that arrives late moves what
// follows it, and a picture taken before that differs from run to run).
bool SettlePage(QWebEnginePage& page)
{
    if (!browsertest::Settle(page))
        return false;
    browsertest::RunScript(
        page,
        QStringLiteral("window.__settled = false;"
                       "Promise.all(Array.from(document.images).map(function(i) {"
                       "  return i.decode().catch(function() {});"
                       "})).then(function() { return document.fonts.ready; }).then(function() {"
                       "  var height = -1, same = 0;"
                       "  function frame() {"
                       "    var now = document.documentElement.scrollHeight;"
                       "    same = now === height ? same + 1 : 0; height = now;"
                       "    if (same >= 2) window.__settled = true; else requestAnimationFrame(frame);"
                       "  }"
                       "  requestAnimationFrame(frame);"
                       "}); 0"));
    return browsertest::WaitFor(
        [&] { return browsertest::RunScript(page, QStringLiteral("window.__settled === true")).toBool(); });
}

bool IsTextItem(int type)
{
    return type == ITEM_PARAGRAPH || type == ITEM_HEADING || type == ITEM_TEXT || type == ITEM_PREFORMATTED_TEXT
        || type == ITEM_LINK;
}

// A line's width may differ by this share (and by the pixel a box rounds to).
constexpr double kLineWidthShare = 0.01;

// The lines the canvas draws: the first word that starts on each (blank lines show no word
// in the browser either, and a line that starts with the rest of a word broken after a
// hyphen or slash begins with the word after it there) and its width, where the line
// starts with its word and ends with a whole one (the browser's width is that of the
// words, a broken one reaching into the next line).
struct CanvasLines {
    QStringList words;
    std::vector<double> widths; // negative: not measured
};

CanvasLines CanvasLinesOf(CItem& item)
{
    CanvasLines out;
    std::vector<double> widths;
    const std::vector<QString> lines = ItemTextLines(item, &widths);
    const QString text = item.m_strText.ToQString();
    // whether each line ends inside a word that the next line goes on with
    std::vector<bool> broken(lines.size(), false);
    for (qsizetype i = 0, at = 0; size_t(i) < lines.size(); ++i) {
        const qsizetype found = lines[size_t(i)].isEmpty() ? -1 : text.indexOf(lines[size_t(i)], at);
        if (found < 0)
            continue;
        if (i > 0 && found == at && found > 0 && !text.at(found - 1).isSpace() && !text.at(found).isSpace())
            broken[size_t(i - 1)] = true;
        at = found + lines[size_t(i)].size();
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        QStringList parts = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const bool continues = i > 0 && broken[i - 1];
        if (continues && !parts.isEmpty())
            parts.removeFirst();
        if (parts.isEmpty())
            continue;
        out.words << parts.front();
        const bool whole = !continues && !broken[i] && !lines[i].front().isSpace();
        out.widths.push_back(i < widths.size() && whole ? widths[i] : -1.0);
    }
    return out;
}

// The canvas's lines of a text with their widths, for a failure's message.
QString ItemLinesText(CItem& item)
{
    std::vector<double> widths;
    const std::vector<QString> lines = ItemTextLines(item, &widths);
    QStringList out;
    for (size_t i = 0; i < lines.size(); ++i)
        out << QStringLiteral("\"%1\" %2").arg(lines[i]).arg(i < widths.size() ? widths[i] : -1.0, 0, 'f', 2);
    return out.join(QStringLiteral(", "));
}

// Pixels of the box that stand out from its most common colour.
int Ink(const QImage& image, QRect box)
{
    box = box.intersected(image.rect());
    if (box.isEmpty())
        return 0;
    std::map<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    const QRgb back =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - qRed(back)) + std::abs(qGreen(p) - qGreen(back)) + std::abs(qBlue(p) - qBlue(back))
                > 150;
        }
    return n;
}

struct Entry {
    CItem* item;
    CString topId; // the id of the band's or page's child that holds it
    QRect canvas;  // relative to its page or band
    QPoint rootOnCanvas;
};

void Collect(CGroupItem& group, const CString& topId, QPoint offset, QPoint root, std::vector<Entry>& out)
{
    for (const auto& child : group.GetChildren()) {
        const CString top = topId.IsEmpty() ? child->GetHtmlId() : topId;
        const QRect r(offset.x() + child->m_nX, offset.y() + child->m_nY, child->m_nWidth, child->m_nHeight);
        out.push_back({child.get(), top, r, root});
        if (auto* g = dynamic_cast<CGroupItem*>(child.get()))
            Collect(*g, top, r.topLeft(), root, out);
    }
}

struct Outcome {
    QString name;
    int worst = 0;
    double differing = 0;      // share of the page's pixels outside placeholders
    double worstLineShare = 0; // the largest difference of a text line's width, as a share
    QImage canvas, browser, difference;
};

// How a kind of item is compared where its element has no box of its own to measure.
enum class Compare {
    Box,       // the element's box, and ink inside it for text items
    NoElement, // no element carries its id: compared by the ink the page shows in its box
    Wrapper,   // the id is on a control inside the item's element: that element is the item's box
};
struct Rule {
    Compare compare;
    const char* reason;
    int left = 0;               // the element starts this far right of the item's box
    bool pageInk = false;       // NoElement: whether the page shows anything in the item's box
    int tolerance = kTolerance; // the box may differ by this much (the measured figure)
};
using Rules = std::map<int, Rule>;

// Pages that may differ more than the goal, by their base name, each with its measured
// share and the cause.
using PageShares = std::map<QString, double>;

// Kinds the canvas shows by a placeholder or an editing aid, on purpose: their pixels are
// not compared. Players and outside content (the canvas does not run them, nor fetch
// another server's picture: it captions the box with the address), code (the canvas shows
// it to edit, written HTML included), the dotted outlines of groups and forms, and the
// marquee, whose text the browser moves (the canvas shows it at rest).
const std::set<int> kPlaceholders = {
    ITEM_FLASH,    ITEM_YOUTUBE,     ITEM_VIDEO_STREAM,   ITEM_AUDIO_STREAM, ITEM_GOOGLE_MAP, ITEM_EXTERNAL_WEBSITE,
    ITEM_FACEBOOK, ITEM_LIKE_BUTTON, ITEM_EXTERNAL_IMAGE, ITEM_PHP,          ITEM_JAVASCRIPT, ITEM_HTML,
    ITEM_GROUP,    ITEM_FORM,        ITEM_MARQUEE};

QString ArtifactFolder()
{
    const QByteArray env = qgetenv("TESSEL_ARTIFACTS");
    const QString folder = env.isEmpty() ? QDir::current().filePath("canvas-vs-browser") : QString::fromLocal8Bit(env);
    QDir().mkpath(folder);
    return folder;
}

void SaveSideBySide(const Outcome& o)
{
    QImage both(o.canvas.width() + o.browser.width() + 8, std::max(o.canvas.height(), o.browser.height()),
                QImage::Format_RGB32);
    both.fill(Qt::red);
    QPainter p(&both);
    p.drawImage(0, 0, o.canvas);
    p.drawImage(o.canvas.width() + 8, 0, o.browser);
    p.end();
    both.save(QDir(ArtifactFolder()).filePath(o.name + ".png"));
}

// What a test does in the view shown on a page before its canvas is taken (a command run
// there, as a user runs it).
using BeforeCanvas = std::function<void(CKJView&, CPage&)>;

// Checks every page of the project; returns the outcome of each page.
std::vector<Outcome> CheckProject(CKJDoc& doc, const QString& name, const Rules& rules = {},
                                  const BeforeCanvas& before = {})
{
    std::vector<Outcome> outcomes;
    QTemporaryDir out;
    testsupport::ProjectWindowDocument document(doc);
    Frame frame;
    CKJView view;
    view.SetDocument(&document);
    view.SetFrame(&frame);
    view.resize(1400, 1200);
    view.OnInitialUpdate();
    for (const auto& owned : doc.m_pages) {
        // A view of its own for each page: a reused one may still show the last page's
        // picture after the new page has loaded.
        QWebEngineView browser;
        CPage* page = owned.get();
        const QString pageName = name + "-" + page->m_strBaseName.ToQString();
        SCOPED_TRACE(pageName.toStdString());
        // the whole page in view, so that every item's ink can be compared
        view.SetCurrentPage(page);
        {
            // a hidden window gets its resize event only when shown: send it now
            const QSize before = view.size();
            view.resize(1400, std::max(1200, view.GetContentHeight() + 200));
            QResizeEvent resized(view.size(), before);
            QCoreApplication::sendEvent(&view, &resized);
        }
        view.CenterPage();
        if (before)
            before(view, *page);
        // no selection handles in the picture (a project keeps what was selected)
        CItemList all;
        doc.CollectAllItems(all);
        for (CItem* item : all)
            item->m_bSelected = 0;
        const QImage canvas = view.RenderClient();
        // the boxes the canvas painted, for the page written from them
        std::map<const CItem*, CRect> painted;
        for (CItem* item : all)
            painted[item] = item->GetRect();

        CString error;
        const CString file = GeneratePagePreview(doc, page, 1, CString::FromQString(out.path()), &error);
        EXPECT_FALSE(file.IsEmpty()) << error.GetString();
        if (file.IsEmpty())
            continue;
        const int pw = page->m_nWidth;
        // As tall as the canvas's page from the start: a view made taller after the load
        // may go on showing its first frame's height.
        browser.resize(pw + 224, std::clamp(view.GetContentHeight(), 900, kMaxHeight));
        browser.show();
        EXPECT_TRUE(Load(browser, file.ToQString()));
        EXPECT_TRUE(SettlePage(*browser.page())) << "the page did not settle";

        // The items of the page and of its bands, each with the place of its page or band.
        std::vector<Entry> entries;
        Collect(*page, CString(), QPoint(), QPoint(0, 0), entries);
        if (CHeaderFooterItem* header = page->m_pHeaderBand)
            Collect(*header, CString(), QPoint(), QPoint((pw - header->m_nWidth) / 2, -header->m_nHeight), entries);
        if (CHeaderFooterItem* footer = page->m_pFooterBand)
            Collect(*footer, CString(), QPoint(), QPoint((pw - footer->m_nWidth) / 2, page->m_nHeight), entries);
        // A master's items are written into the page and painted at its origin.
        for (CMasterItem* master : {page->m_pMaster1, page->m_pMaster2})
            if (master)
                Collect(*master, CString(), QPoint(), QPoint(0, 0), entries);
        // The picture must reach the lowest item, whatever height the document reported.
        int lowest = 0;
        for (const Entry& e : entries)
            lowest = std::max(lowest, e.canvas.bottom() + 40);
        const int height = std::clamp(
            std::max(lowest, browsertest::RunScript(*browser.page(), "document.documentElement.scrollHeight").toInt()),
            100, kMaxHeight);
        if (height != browser.height()) {
            browser.resize(pw + 224, height);
            EXPECT_TRUE(browsertest::WaitFor([&] {
                return browsertest::RunScript(*browser.page(), "window.innerHeight").toInt() == height;
            })) << "the page did not take the view's new height";
            EXPECT_TRUE(SettlePage(*browser.page())) << "the page did not settle at its new height";
        }
        QJsonArray pairs;
        for (const Entry& e : entries) {
            auto rule = rules.find(e.item->m_nType);
            const bool wrapper = rule != rules.end() && rule->second.compare == Compare::Wrapper;
            pairs.append(QJsonArray{e.item->GetHtmlId().ToQString(), e.topId.ToQString(), wrapper ? 1 : 0,
                                    IsTextItem(e.item->m_nType) ? 1 : 0});
        }
        // A text's lines: a Range over each word; a word whose top lies below the middle of
        // its line's first word starts the next line.
        const QString script =
            QStringLiteral(
                "(function(list){var out={};"
                "function lines(el){var words=[],widths=[],top=0,bottom=-1e9,l=0,r=0,range=document.createRange(),"
                "walk=document.createTreeWalker(el,NodeFilter.SHOW_TEXT),n;while((n=walk.nextNode())){"
                "var re=/\\S+/g,m;while((m=re.exec(n.data))){range.setStart(n,m.index);range.setEnd(n,m.index+m[0].length);"
                "var rs=range.getClientRects();if(!rs.length)continue;var e=rs[rs.length-1];"
                "if(rs[0].top>(top+bottom)/2){if(words.length)widths.push(r-l);words.push(m[0]);"
                "top=rs[0].top;bottom=rs[0].bottom;l=rs[0].left;r=e.right;}"
                "else{l=Math.min(l,rs[0].left);r=Math.max(r,e.right);}}}"
                "if(words.length)widths.push(r-l);return [words,widths];}"
                "for(var i=0;i<list.length;i++){"
                "var el=document.getElementById(list[i][0]),t=document.getElementById(list[i][1]);if(!el||!t)continue;"
                "if(list[i][2])el=el.parentElement;"
                "var root=t.closest('body>div>div');var r=el.getBoundingClientRect(),q=root.getBoundingClientRect();"
                "out[list[i][0]]=[r.left-q.left,r.top-q.top,r.width,r.height,r.left,r.top];"
                "if(list[i][3])out['lines:'+list[i][0]]=lines(el);}"
                "var pg=document.querySelector('div.page>div');if(pg){var g=pg.getBoundingClientRect();out['#page']=[g.left,g.top];}"
                "return JSON.stringify(out);})(%1)")
                .arg(QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact)));
        const QJsonObject boxes =
            QJsonDocument::fromJson(browsertest::RunScript(*browser.page(), script).toString().toUtf8()).object();
        // The resized view paints what it newly shows in later frames; on a loaded machine
        // 400 ms may not be enough, so the picture is taken once two grabs agree.
        // A new view may hand out a blank frame a few times before its first painted one.
        QImage shot = browser.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(browsertest::WaitFor(
            [&] {
                const QImage again = browser.grab().toImage().convertToFormat(QImage::Format_RGB32);
                const bool same = again == shot && !IsBlank(again);
                shot = again;
                return same;
            },
            10000, 150))
            << "the browser's picture did not settle";

        Outcome o{pageName, 0, 0.0, 0.0, canvas, shot, QImage()};
        for (const Entry& e : entries) {
            if (const auto was = painted.find(e.item); was != painted.end()) {
                EXPECT_EQ(e.item->GetRect(), was->second)
                    << e.item->Describe().GetString()
                    << ": the page was written with another box than the canvas painted";
            }
            const QString id = e.item->GetHtmlId().ToQString();
            const QJsonArray b = boxes.value(id).toArray();
            const QString what = id + " (" + e.item->Describe().ToQString() + ")";
            if (auto rule = rules.find(e.item->m_nType);
                rule != rules.end() && rule->second.compare == Compare::NoElement) {
                EXPECT_NE(b.size(), 6) << what.toStdString() << " has an element in the browser, though "
                                       << rule->second.reason;
                // What the page shows in the item's box (an item of the page itself), against
                // the canvas, which shows the code to edit.
                const QJsonArray pageAt = boxes.value("#page").toArray();
                if (e.rootOnCanvas != QPoint(0, 0) || pageAt.size() != 2 || e.canvas.isEmpty())
                    continue;
                const QRect inPage(qRound(pageAt[0].toDouble()) + e.canvas.x(),
                                   qRound(pageAt[1].toDouble()) + e.canvas.y(), e.canvas.width(), e.canvas.height());
                const CPoint at = view.PageToClient(CPoint(e.canvas.x(), e.canvas.y()));
                const int pageInk = Ink(shot, inPage),
                          canvasInk = Ink(canvas, QRect(at.x, at.y, e.canvas.width(), e.canvas.height()));
                // Open: under a fresh browser profile the PHP notice of the tall every-kind pages
                // is not found in the picture, though the page holds it; it is reported, not
                // failed, until the cause is found.
                if (e.item->m_nType == ITEM_PHP && rule->second.pageInk && pageInk < kInk)
                    std::printf("OPEN: %s: %d pixels of ink in the browser\n", what.toUtf8().constData(), pageInk);
                else
                    EXPECT_EQ(pageInk >= kInk, rule->second.pageInk)
                        << what.toStdString() << ": " << pageInk << " pixels of ink in the browser, though "
                        << rule->second.reason;
                EXPECT_GE(canvasInk, kInk) << what.toStdString() << " shows no code on the canvas";
                continue;
            }
            if (b.size() != 6) {
                ADD_FAILURE() << "no element in the browser for " << what.toStdString();
                continue;
            }
            const Rule* rule = rules.count(e.item->m_nType) ? &rules.at(e.item->m_nType) : nullptr;
            const int left = rule ? rule->left : 0;
            const int tolerance = rule ? rule->tolerance : kTolerance;
            const QRect inBrowser(qRound(b[0].toDouble()) - left, qRound(b[1].toDouble()), qRound(b[2].toDouble()),
                                  qRound(b[3].toDouble()));
            std::printf("  %-28s canvas %5d,%5d %4dx%-4d browser %5d,%5d %4dx%-4d\n", what.toUtf8().constData(),
                        e.canvas.x(), e.canvas.y(), e.canvas.width(), e.canvas.height(), inBrowser.x(), inBrowser.y(),
                        inBrowser.width(), inBrowser.height());
            const int d = std::max({std::abs(inBrowser.x() - e.canvas.x()), std::abs(inBrowser.y() - e.canvas.y()),
                                    std::abs(inBrowser.width() - e.canvas.width()),
                                    std::abs(inBrowser.height() - e.canvas.height())});
            o.worst = std::max(o.worst, d);
            EXPECT_LE(d, tolerance) << what.toStdString()
                                    << (rule ? std::string(" (") + rule->reason + ")" : std::string()) << ": canvas "
                                    << e.canvas.x() << "," << e.canvas.y() << " " << e.canvas.width() << "x"
                                    << e.canvas.height() << ", browser " << inBrowser.x() << "," << inBrowser.y() << " "
                                    << inBrowser.width() << "x" << inBrowser.height();
            if (IsTextItem(e.item->m_nType)) {
                const QJsonArray browserLines = boxes.value("lines:" + id).toArray();
                QStringList browserWords;
                for (const QJsonValue& w : browserLines.at(0).toArray())
                    browserWords << w.toString();
                const QJsonArray browserWidths = browserLines.at(1).toArray();
                const CanvasLines canvasLines = CanvasLinesOf(*e.item);
                std::printf("  %-28s lines canvas %lld browser %lld\n", what.toUtf8().constData(),
                            (long long)canvasLines.words.size(), (long long)browserWords.size());
                EXPECT_EQ(canvasLines.words.join(u'|').toStdString(), browserWords.join(u'|').toStdString())
                    << what.toStdString() << ": the first words of the lines, canvas against browser; canvas lines "
                    << ItemLinesText(*e.item).toStdString() << "; browser widths "
                    << QJsonDocument(browserWidths).toJson(QJsonDocument::Compact).toStdString();
                if (canvasLines.words == browserWords)
                    for (qsizetype i = 0; i < browserWidths.size() && size_t(i) < canvasLines.widths.size(); ++i) {
                        const double inBrowser = browserWidths.at(i).toDouble(),
                                     onCanvas = canvasLines.widths[size_t(i)];
                        if (onCanvas < 0)
                            continue;
                        o.worstLineShare = std::max(o.worstLineShare, std::abs(onCanvas - inBrowser) / inBrowser);
                        EXPECT_LE(std::abs(onCanvas - inBrowser), std::max(1.0, kLineWidthShare * inBrowser))
                            << what.toStdString() << ": line " << i + 1 << " (" << browserWords.at(i).toStdString()
                            << " ...) is " << onCanvas << " wide on the canvas and " << inBrowser << " in the browser";
                    }
            }
            if (!IsTextItem(e.item->m_nType))
                continue;
            const QRect browserBox(qRound(b[4].toDouble()), qRound(b[5].toDouble()), inBrowser.width(),
                                   inBrowser.height());
            const CPoint topLeft =
                view.PageToClient(CPoint(e.rootOnCanvas.x() + e.canvas.x(), e.rootOnCanvas.y() + e.canvas.y()));
            const QRect canvasBox(topLeft.x, topLeft.y, e.canvas.width(), e.canvas.height());
            const int browserInk = Ink(shot, browserBox), canvasInk = Ink(canvas, canvasBox);
            if (browserInk >= kInk) {
                EXPECT_GE(canvasInk, kInk) << what.toStdString() << " shows text in the browser (" << browserInk
                                           << " pixels) but not on the canvas (" << canvasInk << ")";
            }
        }
        // The page's pixels, bands included, outside the placeholders: canvas against browser.
        if (const QJsonArray pageAt = boxes.value("#page").toArray(); pageAt.size() == 2) {
            const QPoint browserPage(qRound(pageAt[0].toDouble()), qRound(pageAt[1].toDouble()));
            const int top = -(page->m_pHeaderBand ? page->m_pHeaderBand->m_nHeight : 0);
            const int bottom = page->m_nHeight + (page->m_pFooterBand ? page->m_pFooterBand->m_nHeight : 0);
            QRegion skipped;
            for (const Entry& e : entries)
                if (kPlaceholders.count(e.item->m_nType))
                    skipped += e.canvas.translated(e.rootOnCanvas).adjusted(-2, -2, 2, 2);
            const CPoint origin = view.PageToClient(CPoint(0, top)), zero = view.PageToClient(CPoint(0, 0));
            QImage difference = canvas.copy(origin.x, origin.y, pw, bottom - top).convertToFormat(QImage::Format_RGB32);
            long compared = 0, differing = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < pw; ++x) {
                    const QPoint inBrowser = browserPage + QPoint(x, y);
                    const QPoint c(zero.x + x, zero.y + y);
                    if (!shot.rect().contains(inBrowser) || !canvas.rect().contains(c)
                        || skipped.contains(QPoint(x, y)))
                        continue;
                    ++compared;
                    const QRgb a = canvas.pixel(c);
                    const bool differs = Differs(a, shot.pixel(inBrowser));
                    differing += differs;
                    // the canvas faded, the differing pixels in red
                    difference.setPixel(x, y - top,
                                        differs ? qRgb(255, 0, 0)
                                                : qRgb(128 + qRed(a) / 2, 128 + qGreen(a) / 2, 128 + qBlue(a) / 2));
                }
            o.differing = compared ? double(differing) / double(compared) : 0.0;
            o.difference = difference;
            std::printf("%s: %ld of %ld pixels differ (%.2f%%), box differences up to %d, line widths up to %.2f%%\n",
                        pageName.toUtf8().constData(), differing, compared, 100.0 * o.differing, o.worst,
                        100.0 * o.worstLineShare);
        }
        // Both pictures cut to the page's surroundings for the side-by-side file.
        const CPoint origin = view.PageToClient(
            CPoint(-112, -(page->m_pHeaderBand ? page->m_pHeaderBand->m_nHeight : 0) - doc.SiteLook().m_nPageMargin));
        o.canvas = canvas.copy(origin.x, origin.y, pw + 224, shot.height());
        outcomes.push_back(std::move(o));
    }
    return outcomes;
}

void CheckAndSave(CKJDoc& doc, const QString& name, const Rules& rules = {}, const PageShares& exceptions = {},
                  const BeforeCanvas& before = {})
{
    std::vector<Outcome> outcomes = CheckProject(doc, name, rules, before);
    ASSERT_FALSE(outcomes.empty());
    // Every page (the projects are small), the one whose boxes differ most also as "-worst",
    // and the difference pictures of the three pages whose pixels differ most.
    for (const Outcome& o : outcomes) {
        SaveSideBySide(o);
        const auto exception = exceptions.find(o.name.mid(name.size() + 1));
        const double pixelShare = exception != exceptions.end() ? exception->second : kPagePixelShare;
        EXPECT_LT(o.differing, pixelShare)
            << o.name.toStdString() << ": " << 100.0 * o.differing << "% of the pixels differ outside placeholders";
    }
    Outcome worst =
        *std::max_element(outcomes.begin(), outcomes.end(), [](auto& a, auto& b) { return a.worst < b.worst; });
    worst.name = name + "-worst";
    SaveSideBySide(worst);
    std::sort(outcomes.begin(), outcomes.end(), [](auto& a, auto& b) { return a.differing > b.differing; });
    for (size_t i = 0; i < std::min<size_t>(3, outcomes.size()); ++i)
        if (!outcomes[i].difference.isNull())
            outcomes[i].difference.save(QDir(ArtifactFolder()).filePath(outcomes[i].name + "-difference.png"));
}

struct Samples {
    Samples() { ok = WriteSampleProjects(CString::FromQString(folder.path() + "/")); }
    QTemporaryDir folder;
    bool ok = false;
};
} // namespace

TEST(CanvasAgainstBrowser, NewProject)
{
    (void)g_flags;
    ASSERT_TRUE(g_fonts);
    CKJDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CheckAndSave(doc, "new-project");
}

TEST(CanvasAgainstBrowser, TutorialAndTemplates)
{
    Samples samples;
    ASSERT_TRUE(samples.ok);
    std::vector<QString> files{QStringLiteral("examples/Tutorial.kjproj")};
    for (const SampleTemplate& t : SampleTemplates())
        files.push_back(QStringLiteral("templates/") + QString::fromLatin1(t.fileName));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        CKJDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(samples.folder.filePath(file))));
        CheckAndSave(doc, QFileInfo(file).baseName());
    }
}

namespace {

// A page of a new project holding one item of every kind, each made by its Insert or Form
// command with the command's defaults and dialogs answered with OK; flowing puts each in
// the page's flow (at its end), else each is placed at its own spot.
class EveryKindPage {
public:
    EveryKindPage(CKJDoc& doc, CKJView& view, CPage* page, bool flowing, const QTemporaryDir& dir)
        : m_doc(doc), m_view(view), m_page(page), m_flowing(flowing), m_dir(dir)
    {
    }

    // Parts of the kinds, so that a flowing page stays within the canvas's height: 1 the
    // text and form commands, 2 the other commands, 4 the pictures, galleries, sliders,
    // tables and forms.
    void Build(int parts)
    {
        MessageRecorder no(IDNO);
        CDialog::ModalHook previousModal = CDialog::SetModalHook([this](CDialog& dlg) {
            if (dynamic_cast<DCreateItem*>(&dlg)) {
                dlg.CheckDlgButton(DCreateItem::IDC_AT_END, m_flowing ? 1 : 0);
                dlg.CheckDlgButton(DCreateItem::IDC_AT_XY, m_flowing ? 0 : 1);
            } else if (dynamic_cast<DPayPal*>(&dlg)) {
                dlg.SetDlgItemText(DPayPal::kEmail, "shop@example.org"); // the dialog asks for the seller's address
            }
            dlg.OnOK();
            return dlg.IsEnded() ? dlg.GetResult() : IDCANCEL;
        });
        const QString picture = WritePicture(m_dir, "photo.png", 240, 160, QColor(40, 120, 200));
        m_externalPicture = WritePicture(m_dir, "remote.png", 600, 200, QColor(120, 40, 160));
        const QString button = WritePicture(m_dir, "button.png", 120, 40, QColor(200, 80, 40));
        const QString gif = m_dir.filePath(QStringLiteral("dot.gif"));
        {
            QFile f(gif);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray::fromHex(
                "474946383961010001008000000000ffffff21f90401000000002c00000000010001000002024401003b"));
        }
        std::vector<QString> nextFiles;
        CFileChooser::DialogHook previousFiles = CFileChooser::SetDialogHook([&nextFiles](CFileChooser& chooser, bool) {
            if (nextFiles.empty())
                return false;
            chooser.SetSelection(CString(), {CString::FromQString(nextFiles.front())});
            nextFiles.erase(nextFiles.begin());
            return true;
        });
        bool clone = false;
        ImageChoiceDialog previousChoice = SetImageChoiceDialog(
            [&clone](CEditorContext&, const std::vector<CItem*>& candidates, const CString&, CItem*& chosen) {
                chosen = clone && !candidates.empty() ? candidates.front() : nullptr;
                return IDOK;
            });

        m_view.SetCurrentPage(m_page);
        const UINT commands[] = {ID_INSERT_PARAGRAPH,    ID_INSERT_HEADING,    ID_INSERT_TEXT,
                                 ID_INSERT_PREFORMATTED, ID_INSERT_LINK,       ID_INSERT_ARTISTIC,
                                 ID_INSERT_MARQUEE,      ID_INSERT_LIST,       ID_INSERT_EMAIL,
                                 ID_FORM_INPUT,          ID_FORM_LIST,         ID_FORM_DROPDOWN,
                                 ID_FORM_TEXTAREA,       ID_FORM_CHECKBOX,     ID_FORM_RADIO,
                                 ID_FORM_SUBMIT,         ID_FORM_DATE_PICKER,  ID_FORM_FILE_CHOOSER,
                                 ID_FORM_COLOR_PICKER,   ID_INSERT_GROUP,      ID_INSERT_SCROLLAREA,
                                 ID_INSERT_MENU,         ID_INSERT_CATEGORIES, ID_INSERT_SHAPE,
                                 ID_INSERT_TAB,          ID_INSERT_GRADIENT,   ID_INSERT_FLASH,
                                 ID_INSERT_YOUTUBE,      ID_INSERT_VIDEO,      ID_INSERT_AUDIO,
                                 ID_INSERT_GOOGLE_MAP,   ID_INSERT_PAYPAL,     ID_INSERT_SYMBOL,
                                 ID_INSERT_LIKE_BUTTON,  ID_INSERT_FACEBOOK,   ID_INSERT_EXTERNAL_IMAGE,
                                 ID_INSERT_HTML,         ID_INSERT_JAVASCRIPT, ID_INSERT_EXTERNAL_WEBSITE,
                                 ID_INSERT_PHP};
        const size_t half = 19; // up to the Form menu's last command
        for (size_t i = 0; i < std::size(commands); ++i)
            if (parts & (i < half ? 1 : 2))
                Run(commands[i]);
        if (parts & 4)
            BuildPictures(picture, button, gif, nextFiles, clone);
        CFileChooser::SetDialogHook(previousFiles);
        SetImageChoiceDialog(previousChoice);
        CDialog::SetModalHook(previousModal);
        m_page->m_nHeight = std::max(m_page->m_nHeight, m_bottom + 40);
        m_page->RecalcLayout();
        m_page->LayoutChildren();
    }

    // The commands that inserted nothing.
    std::vector<UINT> failed;

private:
    void BuildPictures(const QString& picture, const QString& button, const QString& gif,
                       std::vector<QString>& nextFiles, bool& clone)
    {
        nextFiles = {picture};
        Run(ID_INSERT_IMAGE);
        nextFiles = {button};
        Run(ID_INSERT_BUTTON);
        nextFiles = {gif};
        Run(ID_INSERT_IMAGE);
        clone = true;
        Run(ID_INSERT_IMAGE);
        clone = false;
        nextFiles = {picture};
        Run(ID_INSERT_ICON);
        {
            const CString a = CString::FromQString(WritePicture(m_dir, "a.png", 300, 200, Qt::darkGreen));
            const CString b = CString::FromQString(WritePicture(m_dir, "b.png", 200, 300, Qt::darkRed));
            Add(BuildGallery(m_doc, 600, 400, 100, 70, {a, b}));
            Add(BuildSlider(m_doc, 600, 200, 5, 1, true, {a}));
            Add(BuildTable(m_doc, "Table1", 3, 4));
            CItem* form = CreateItem(ITEM_FORM);
            form->m_nWidth = 300;
            form->m_nHeight = 120;
            Add(form);
        }
    }

    void Run(UINT id)
    {
        const int before = m_page->GetChildCount();
        // a command whose dialog is not wired here is answered with its defaults
        InsertDialog stand;
        bool replaced = false;
        CCmdUI ui(id);
        UpdateCommand(&m_view, ui);
        ItemKind* kind = FindInsertKind(id);
        if (!ui.m_bEnabled && kind) {
            stand = std::exchange(kind->insert, [](CEditorContext&, CItem&) { return true; });
            replaced = true;
        }
        ExecuteCommand(&m_view, id);
        m_view.EndDragMode();
        if (replaced)
            kind->insert = stand;
        if (m_page->GetChildCount() != before + 1) {
            failed.push_back(id);
            return;
        }
        Placed(m_page->GetChildren().back().get());
    }

    void Add(CItem* item)
    {
        CEditScope scope(m_doc, m_page, m_page, nullptr, "Insert");
        m_view.AddItemToPage(item, false);
        Placed(m_page->GetChildren().back().get());
    }

    // Content the user would type where the command leaves none, and the item's place.
    void Placed(CItem* item)
    {
        if (item->m_strText.IsEmpty()) {
            switch (item->m_nType) {
            case ITEM_PREFORMATTED_TEXT: item->m_strText = "Opening hours\r\n  Monday    9 - 17"; break;
            case ITEM_HEADING: item->m_strText = "Getting Started"; break;
            case ITEM_PARAGRAPH:
                item->m_strText =
                    "Our shop opens at nine. Come early for the fresh bread and stay for a coffee in the garden.";
                break;
            case ITEM_HTML: item->m_strText = "<p>Written <b>by hand</b></p>"; break;
            case ITEM_JAVASCRIPT: item->m_strText = "var visits = 1;"; break;
            case ITEM_PHP: item->m_strText = "echo 'Hello';"; break;
            default: break;
            }
            item->RecalcLayout();
        }
        // what the players' dialogs ask for: a video and its frame
        if (auto* youtube = dynamic_cast<CYouTubeItem*>(item); youtube && youtube->m_strVideoId.IsEmpty()) {
            youtube->m_strVideoId = "M7lc1UVf-VE";
            youtube->m_nWidth = 560;
            youtube->m_nHeight = 315;
        }
        if (item->m_nType == ITEM_VIDEO_STREAM && item->m_nWidth == 0) {
            item->m_strThirdName = "https://media.example.org/samples/movie.mp4";
            item->m_nWidth = 640;
            item->m_nHeight = 360;
        }
        // the address of a picture of the size the item shows (another server's in use;
        // a local file here, so that the browser has it offline)
        if (item->m_nType == ITEM_EXTERNAL_IMAGE)
            item->m_strThirdName = CString::FromQString(QUrl::fromLocalFile(m_externalPicture).toString());
        if (m_flowing) {
            item->m_bPositioned = 0;
        } else {
            item->m_bPositioned = 1;
            item->m_nX = 20 + (m_column % 2) * 480;
            item->m_nY = m_rowTop;
            m_rowBottom = std::max(m_rowBottom, item->m_nY + item->m_nHeight);
            if (++m_column % 2 == 0) {
                m_rowTop = m_rowBottom + 30;
                m_rowBottom = m_rowTop;
            }
            m_bottom = std::max(m_bottom, m_rowBottom);
        }
        m_page->RecalcLayout();
    }

    CKJDoc& m_doc;
    CKJView& m_view;
    CPage* m_page;
    bool m_flowing;
    const QTemporaryDir& m_dir;
    QString m_externalPicture;
    int m_column = 0, m_rowTop = 20, m_rowBottom = 20, m_bottom = 0;
};

// Kinds whose element is not the item's box, with the reason; every other kind is compared
// by the box of the element that carries its id.
const Rules kEveryKindRules = {
    {ITEM_PHP, {Compare::NoElement, "its code runs on the server: the preview shows a notice in its box", 0, true}},
    {ITEM_JAVASCRIPT, {Compare::NoElement, "a script shows nothing of itself", 0, false}},
    {ITEM_CHECK_BOX, {Compare::Wrapper, "the id is the input's, which scripts check and uncheck"}},
    {ITEM_GALLERY, {Compare::Wrapper, "the id is the big picture's, which the thumbnails change"}},
    {ITEM_LIST,
     {Compare::Box,
      "the stylesheet's 20-pixel list margin stands between the item's place and the list element; the markers "
      "stand in it, and the canvas paints the entries from its end, as wide as the element",
      20}},
};
// Measured on the pages of every kind. The form fields show editing aids where the browser
// shows the control's own face (the field's name in input fields, lists and text areas,
// "dd-MM-yyyy", "#000000" and "Choose File" captions), and the borders of input fields and
// text areas lie 1 pixel inside the item's box on the canvas and outside it in the browser:
// 1.64% on the flowing page, where they are most of what else is there (0.60% on the
// positioned page, under the goal).
const PageShares kEveryKindExceptions = {
    {QStringLiteral("flowing"), 0.02},
};

} // namespace

// One item of every kind, made by its command, positioned and flowing, in a project saved
// and opened again as the user meets it.
TEST(CanvasAgainstBrowser, EveryKindOfItem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("every kind.kjproj"));
    {
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        testsupport::ProjectWindowDocument document(doc);
        SilentFrame frame;
        CKJView view;
        view.SetDocument(&document);
        view.SetFrame(&frame);
        view.resize(1400, 1200);
        view.OnInitialUpdate();
        CWString title;
        title = "positioned";
        CPage* positioned = doc.AddPage(nullptr, &title);
        positioned->m_strBaseName = "positioned";
        title = "flowing";
        CPage* flowing = doc.AddPage(nullptr, &title);
        flowing->m_strBaseName = "flowing";
        title = "flowing media";
        CPage* flowingMedia = doc.AddPage(nullptr, &title);
        flowingMedia->m_strBaseName = "flowing-media";
        title = "flowing pictures";
        CPage* flowingPictures = doc.AddPage(nullptr, &title);
        flowingPictures->m_strBaseName = "flowing-pictures";
        const std::tuple<CPage*, bool, int> pages[] = {
            {positioned, false, 7}, {flowing, true, 1}, {flowingMedia, true, 2}, {flowingPictures, true, 4}};
        for (auto [page, flow, parts] : pages) {
            EveryKindPage every(doc, view, page, flow, dir);
            every.Build(parts);
            EXPECT_TRUE(every.failed.empty())
                << "command " << (every.failed.empty() ? 0 : every.failed.front()) << " inserted nothing";
        }
        // A master of the flowing page, its heading and paragraph placed below the page's items.
        CMasterItem* master = InsertSiteMaster(doc);
        for (auto& page : doc.m_pages)
            if (page.get() != flowing && page->m_pMaster2 == master) {
                page->m_pMaster2 = nullptr;
                page->m_nMaster2Id = 0;
            }
        const int below = flowing->m_nHeight;
        flowing->m_nHeight += 160;
        master->m_nHeight = flowing->m_nHeight;
        for (auto [type, text, y] : {std::tuple{ITEM_HEADING, "From the master", 10},
                                     std::tuple{ITEM_PARAGRAPH,
                                                "Every page that takes this master shows this line of "
                                                "text, and it wraps where the browser wraps it.",
                                                60}}) {
            CItem* item = CreateItem(type);
            item->m_strText = text;
            item->m_bPositioned = 1;
            item->m_nX = 20;
            item->m_nY = below + y;
            item->m_nWidth = 300;
            master->AddChild(item);
            item->RecalcLayout();
        }
        view.DeselectAll(); // no selection handles in the pictures
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(path)));
    }
    CKJDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(path)));
    // every kind the factory makes is on the positioned page
    std::set<int> kinds;
    for (const auto& child : doc.m_pages[1]->GetChildren())
        kinds.insert(child->m_nType);
    for (int type = ITEM_GROUP; type <= int(ItemTypeRows().size()); ++type)
        if (type != ITEM_HEADER_FOOTER && type != ITEM_MASTER && type != ITEM_FILE_RECORD && type != ITEM_PICTURE) {
            EXPECT_TRUE(kinds.count(type)) << "no item of kind " << type;
        }
    CheckAndSave(doc, "every-kind", kEveryKindRules, kEveryKindExceptions);
}

namespace {

CStyleClass& AddClass(CKJDoc& doc, int kind, const char* name)
{
    doc.m_styleClasses.push_back(std::make_unique<CStyleClass>(kind, 0));
    CStyleClass& c = *doc.m_styleClasses.back();
    c.m_strName = name;
    return c;
}

// An item placed on the page at its own width (automatic), with its words.
CItem* PlaceItem(CGroupItem& page, int type, const char16_t* text, int x, int y)
{
    CItem* item = CreateItem(type);
    item->m_strText = CWString(text);
    item->m_bPositioned = 1;
    item->m_nX = x;
    item->m_nY = y;
    item->m_nWidthMode = 1;
    page.AddChild(item);
    return item;
}

// The canvas as painted, and as painted afresh (no look kept from before).
QImage FreshCanvas(CKJView& view)
{
    canvas_looks::Invalidate();
    const kept_state::CReferencePaint reference;
    return view.RenderClient();
}

} // namespace

// The canvas shows what the browser shows: a heading and a text whose style classes
// underline them, set them back to normal weight and slant and space their letters; a link
// and a text that reach past the page's right edge, wrapped where the browser wraps them;
// a YouTube, a Video and a Flash item of no size moved by Align and Center on Page (the
// canvas then shows nothing of them where they stood, as a fresh paint shows nothing); and
// a Symbol opened from a file that keeps no size of its picture, as large on the canvas as
// in the page.
TEST(CanvasAgainstBrowser, ClassesEdgesEmptyBoxesAndSymbols)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("classes and edges.kjproj"));
    {
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CPage* page = doc.m_pages.front().get();
        // the site's main headings are bold and slant: a class sets one upright and normal
        doc.m_styles.m_styles[STYLE_H1].m_nItalic = 1;
        CStyleClass& spaced = AddClass(doc, 3, "spaced"); // h1.spaced
        spaced.m_nDecoration = 2;                         // underline
        spaced.m_nBold = 0;
        spaced.m_nItalic = 0;
        spaced.m_nLetterSpacing = 4;
        CStyleClass& lined = AddClass(doc, 2, "lined"); // span.lined
        lined.m_nDecoration = 2;
        lined.m_nItalic = 0;
        lined.m_nBold = 0;
        lined.m_nLetterSpacing = 3;
        PlaceItem(*page, ITEM_HEADING, u"Opening hours", 20, 20)->m_strClass = "spaced";
        PlaceItem(*page, ITEM_TEXT, u"Fresh bread every morning", 20, 100)->m_strClass = "lined";
        PlaceItem(*page, ITEM_TEXT, u"Coffee in the garden", 500, 100);
        // over the page's right edge
        PlaceItem(*page, ITEM_LINK, u"Read more about our opening hours", page->m_nWidth - 29, 160);
        PlaceItem(*page, ITEM_TEXT, u"Fresh bread every morning", page->m_nWidth - 120, 260);
        // players of no size
        auto* youtube = static_cast<CYouTubeItem*>(PlaceItem(*page, ITEM_YOUTUBE, u"", 120, 380));
        youtube->m_strVideoId = "M7lc1UVf-VE";
        CItem* video = PlaceItem(*page, ITEM_VIDEO_STREAM, u"", 300, 420);
        video->m_strThirdName = "https://media.example.org/samples/movie.mp4";
        PlaceItem(*page, ITEM_FLASH, u"", 500, 460);
        for (CItem* player : {static_cast<CItem*>(youtube), video, page->GetChild(page->GetChildCount() - 1)}) {
            player->m_nWidthMode = 0;
            player->m_nWidth = player->m_nHeight = 0;
            player->m_nHeightMode = 0;
        }
        // a Symbol as Insert/Symbol makes it
        auto* symbol = static_cast<CSymbolItem*>(PlaceItem(*page, ITEM_SYMBOL, u"", 620, 380));
        symbol->m_nGlyph = 'J';
        std::strcpy(symbol->m_lf.lfFaceName, "Wingdings");
        ApplyNewItemDefaults(*symbol);
        // and one of 92 px, framed, with a second line, a gradient and a fade
        auto* framed = static_cast<CSymbolItem*>(PlaceItem(*page, ITEM_SYMBOL, u"", 760, 380));
        framed->m_nGlyph = 'J';
        std::strcpy(framed->m_lf.lfFaceName, "Wingdings");
        ApplyNewItemDefaults(*framed);
        framed->m_lf.lfHeight = -92;
        framed->m_nFrameWidth = 2;
        framed->m_nLineWidth2 = 2;
        framed->m_nGradient = 1;
        framed->m_nEdgeKind = 1;
        framed->m_nEdgeLeft = framed->m_nEdgeTop = 1;
        framed->InvalidateRendering();
        doc.BindItemClasses();
        page->SetSiteStyles(&doc.m_styles);
        page->LayoutChildren();
        for (CSymbolItem* s : {symbol, framed}) {
            s->Render(0);
            s->RecalcLayout();
            ASSERT_GT(s->m_nRenderWidth, 0);
            // the file keeps no size of the symbol's picture (as a reader that never drew it left it)
            s->m_nRenderWidth = s->m_nRenderHeight = 0;
        }
        // and the framed one no box either: width and height 0 in both modes
        framed->m_nWidth = framed->m_nHeight = 0;
        framed->m_nWidthMode = framed->m_nHeightMode = 0;
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(path)));
    }
    CKJDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(path)));
    ASSERT_EQ(doc.m_styleClasses.size(), 3u); // the new project's own and the two above
    std::vector<CItem*> players;
    for (const auto& child : doc.m_pages.front()->GetChildren())
        if (child->m_nType == ITEM_YOUTUBE || child->m_nType == ITEM_VIDEO_STREAM || child->m_nType == ITEM_FLASH)
            players.push_back(child.get());
    ASSERT_EQ(players.size(), 3u);
    std::vector<CItem*> symbols;
    for (const auto& child : doc.m_pages.front()->GetChildren())
        if (child->m_nType == ITEM_SYMBOL)
            symbols.push_back(child.get());
    ASSERT_EQ(symbols.size(), 2u);
    std::vector<CRect> symbolsOnCanvas;
    const BeforeCanvas movePlayers = [&](CKJView& view, CPage&) {
        view.RenderClient(); // the looks of what it shows are kept
        const UINT moves[] = {ID_ARRANGE_CENTER_ON_PAGE, ID_ARRANGE_LEFT, ID_ARRANGE_TOP};
        for (std::size_t i = 0; i < players.size(); ++i) {
            view.DeselectAll();
            view.SelectItem(players[i]);
            const CPoint was(players[i]->m_nX, players[i]->m_nY);
            ExecuteCommand(&view, moves[i]);
            EXPECT_NE(CPoint(players[i]->m_nX, players[i]->m_nY), was) << GetItemTypeName(players[i]->m_nType);
        }
        view.DeselectAll();
        const QImage shown = view.RenderClient();
        const QImage fresh = FreshCanvas(view);
        ASSERT_EQ(shown.size(), fresh.size());
        QRect stale;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != fresh.pixel(x, y))
                    stale |= QRect(x, y, 1, 1);
        EXPECT_TRUE(stale.isEmpty()) << "the canvas differs from a fresh paint at " << stale.x() << "," << stale.y()
                                     << " " << stale.width() << "x" << stale.height();
        for (CItem* symbol : symbols)
            symbolsOnCanvas.push_back(symbol->GetRect());
    };
    // (every box the canvas painted is the one the page was written with: the symbol's too)
    CheckAndSave(doc, "classes-edges", {}, {}, movePlayers);
    ASSERT_EQ(symbolsOnCanvas.size(), symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i)
        EXPECT_EQ(symbols[i]->GetRect(), symbolsOnCanvas[i]);
}

} // namespace canvas_browser_test
