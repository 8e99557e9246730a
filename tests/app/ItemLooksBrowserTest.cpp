// Galleries, category lists, marquees and preformatted text on the canvas against the same
// items published and shown by the browser control: each kind on a page of its own, made by
// its Insert command as the user makes it, painted by the page view and loaded, generated,
// with the designer's font aliases. The item's box must be the element's box, and within it
// few pixels may differ. The marquee is compared at rest: its scrolling stopped with the
// text at the box's left edge, where the canvas paints it. Pictures of each kind (canvas,
// browser, the differing pixels in red) go to $TESSEL_ARTIFACTS, else "item-looks".
#include "AppTestSupport.h"
#include "CanvasCompareSupport.h"

#include "controls/HtmlView.h"
#include "dialogs/CreateItemDialog.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "editor/KJView.h"
#include "editor/ViewFrame.h"
#include "editor/commands/InsertCommands.h"
#include "framework/core/Fonts.h"
#include "framework/ui/CmdTarget.h"
#include "framework/ui/Dialog.h"
#include "model/ItemTypes.h"
#include "model/TextStyle.h"
#include "model/Page.h"
#include "model/items/GalleryItem.h"
#include "resources/CommandIds.h"
#include "support/ProjectWindowDocument.h"
#include "tests/model/browser/BrowserHarness.h"

#include <gtest/gtest.h>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineWidgets/QWebEngineView>
#include <algorithm>
#include <cstdlib>
#include <functional>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace item_looks_browser_test {

using canvas_compare::Differs;
using canvas_compare::g_flags;
using canvas_compare::g_fonts;
using canvas_compare::kTolerance;
using canvas_compare::WritePicture;

namespace {
// The picture's pixels, each the mean of the 3 x 3 around it: the canvas and the browser
// rasterise glyphs differently (a stem one dark pixel wide on the canvas is two lighter
// ones in the browser), and the mean is the ink that lies there, which both agree on.
QImage Mean3x3(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.rect().contains(x + dx, y + dy)) {
                        const QRgb p = image.pixel(x + dx, y + dy);
                        r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                    }
            out.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    return out;
}

// Whether the pixel at p of one picture has no like pixel within one pixel of p in the
// other: ink the two place a fraction of a pixel apart still meets, while a missing stroke,
// another colour or a place two pixels off do not.
bool NoneAlike(const QImage& one, const QImage& other, QPoint p)
{
    const QRgb a = one.pixel(p);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (other.rect().contains(q) && !Differs(a, other.pixel(q)))
                return false;
        }
    return true;
}

// While alive, dialogs are answered with OK, an item placed at a spot of its own.
class AnswerOk {
public:
    AnswerOk()
    {
        m_previous = CDialog::SetModalHook([](CDialog& dlg) {
            if (dynamic_cast<DCreateItem*>(&dlg)) {
                dlg.CheckDlgButton(DCreateItem::IDC_AT_END, 0);
                dlg.CheckDlgButton(DCreateItem::IDC_AT_XY, 1);
            }
            dlg.OnOK();
            return dlg.IsEnded() ? dlg.GetResult() : IDCANCEL;
        });
    }
    ~AnswerOk() { CDialog::SetModalHook(m_previous); }
    AnswerOk(const AnswerOk&) = delete;
    AnswerOk& operator=(const AnswerOk&) = delete;

private:
    MessageRecorder m_no{IDNO};
    CDialog::ModalHook m_previous;
};

// Runs an Insert command on the current page; returns the new item.
CItem* InsertByCommand(CKJView& view, CPage& page, UINT id)
{
    const int before = page.GetChildCount();
    ExecuteCommand(&view, id);
    view.EndDragMode();
    return page.GetChildCount() == before + 1 ? page.GetChildren().back().get() : nullptr;
}

struct Case {
    const char* name;
    int type;
    // Makes the item on the page (the view shows it); nullptr when that failed.
    std::function<CItem*(CKJDoc&, CKJView&, CPage&, const QTemporaryDir&)> make;
    // Whether the element carrying the id is inside the item's element (its parent is the box).
    bool wrapper = false;
    // CSS that holds the published item still for the picture.
    const char* still = "";
};

struct Looks {
    QRect canvas, browser; // the item's box, relative to its page
    long differing = 0, compared = 0;
    QImage side; // canvas, browser and differing pixels of the box, one above the other
};

// Paints the item's page on the canvas, loads it in the browser and compares the boxes.
Looks Compare(CKJDoc& doc, CKJView& view, CPage& page, CItem& item, const Case& c)
{
    Looks out;
    view.SetCurrentPage(&page);
    {
        const QSize before = view.size();
        view.resize(1400, std::max(1000, view.GetContentHeight() + 200));
        QResizeEvent resized(view.size(), before);
        QCoreApplication::sendEvent(&view, &resized);
    }
    view.CenterPage();
    view.DeselectAll(); // no selection handles in the picture
    const QImage canvas = view.RenderClient().convertToFormat(QImage::Format_RGB32);
    const CPoint at = view.PageToClient(CPoint(item.m_nX, item.m_nY));
    out.canvas = QRect(item.m_nX, item.m_nY, item.m_nWidth, item.m_nHeight);

    QTemporaryDir folder;
    CString error;
    const CString file = GeneratePagePreview(doc, &page, 1, CString::FromQString(folder.path()), &error);
    EXPECT_FALSE(file.IsEmpty()) << error.GetString();
    if (file.IsEmpty())
        return out;
    QWebEngineView browser;
    browser.resize(page.m_nWidth + 224, std::max(800, page.m_nHeight + 100));
    browser.show();
    EXPECT_TRUE(browsertest::LoadFile(*browser.page(), file.ToQString()));
    const QString script =
        QStringLiteral("(function(id,wrapper,still){var s=document.createElement('style');s.textContent=still;"
                       "document.head.appendChild(s);var el=document.getElementById(id);if(!el)return '';"
                       "if(wrapper)el=el.parentElement;var pg=document.querySelector('div.page>div');"
                       "var r=el.getBoundingClientRect(),q=pg.getBoundingClientRect();"
                       "return JSON.stringify([r.left-q.left,r.top-q.top,r.width,r.height,r.left,r.top]);})"
                       "('%1',%2,'%3')")
            .arg(item.GetHtmlId().ToQString(), c.wrapper ? QStringLiteral("1") : QStringLiteral("0"),
                 QString::fromLatin1(c.still));
    browsertest::Wait(300);
    const QJsonArray b =
        QJsonDocument::fromJson(browsertest::RunScript(*browser.page(), script).toString().toUtf8()).array();
    EXPECT_EQ(b.size(), 6) << "no element in the browser for " << item.GetHtmlId().GetString();
    if (b.size() != 6)
        return out;
    out.browser =
        QRect(qRound(b[0].toDouble()), qRound(b[1].toDouble()), qRound(b[2].toDouble()), qRound(b[3].toDouble()));
    // The picture is taken once two grabs agree (pictures decode and paint in later frames).
    QImage shot = browser.grab().toImage().convertToFormat(QImage::Format_RGB32);
    browsertest::WaitFor(
        [&] {
            browsertest::Wait(150);
            const QImage again = browser.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const bool same = again == shot;
            shot = again;
            return same;
        },
        10000, 50);
    const QPoint inBrowser(qRound(b[4].toDouble()), qRound(b[5].toDouble()));
    const int w = item.m_nWidth, h = item.m_nHeight;
    const QImage onCanvas = canvas.copy(at.x, at.y, w, h), inPage = shot.copy(inBrowser.x(), inBrowser.y(), w, h);
    const QImage canvasMean = Mean3x3(onCanvas), pageMean = Mean3x3(inPage);
    QImage difference(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QPoint p(x, y);
            ++out.compared;
            const bool differs = NoneAlike(canvasMean, pageMean, p) || NoneAlike(pageMean, canvasMean, p);
            out.differing += differs;
            const QRgb a = onCanvas.pixel(p);
            difference.setPixel(
                p, differs ? qRgb(255, 0, 0) : qRgb(128 + qRed(a) / 2, 128 + qGreen(a) / 2, 128 + qBlue(a) / 2));
        }
    // canvas, browser and the differing pixels one above the other, small items magnified
    const int zoom = std::clamp(1200 / std::max(w, 1), 1, 6);
    out.side = QImage(w * zoom, (3 * h + 8) * zoom, QImage::Format_RGB32);
    out.side.fill(Qt::red);
    {
        QPainter p(&out.side);
        p.scale(zoom, zoom);
        p.drawImage(0, 0, onCanvas);
        p.drawImage(0, h + 4, inPage);
        p.drawImage(0, 2 * h + 8, difference);
    }
    return out;
}

CItem* ByCommand(CKJView& view, CPage& page, UINT id)
{
    CItem* item = InsertByCommand(view, page, id);
    if (item) {
        item->m_bPositioned = 1;
        item->m_nX = 40;
        item->m_nY = 200;
    }
    return item;
}

// A gallery of a wide and a tall picture, its thumbnails of the thumbnail height (mode 0) or
// width (mode 1).
CItem* AddGallery(CKJDoc& doc, CKJView& view, CPage& page, const QTemporaryDir& dir, int mode)
{
    const CString a = CString::FromQString(WritePicture(dir, "a.png", 300, 200, QColor(30, 110, 60)));
    const CString b = CString::FromQString(WritePicture(dir, "b.png", 200, 300, QColor(150, 40, 40)));
    CGalleryItem* gallery = BuildGallery(doc, 600, 400, 100, 70, {a, b});
    if (!gallery)
        return nullptr;
    if (gallery->m_nThumbMode != mode) {
        gallery->m_nThumbMode = mode;
        for (auto& picture : gallery->m_pictures)
            MakeScaledCopy(*gallery, *picture);
        gallery->RecalcLayout();
    }
    CEditScope scope(doc, &page, &page, nullptr, "Insert Gallery");
    view.AddItemToPage(gallery, false);
    CItem* item = page.GetChildren().back().get();
    item->m_nX = 40;
    item->m_nY = 200;
    return item;
}

// Measured: drawn as published, 0.34% of the gallery's pixels differ (the placeholder's
// caption, which the canvas keeps), none or a few of the others'; the same pictures two
// pixels apart differ in 1.06 to 13% of the pixels, one pixel apart in up to 0.34%; a strip
// placed by the layout rather than by the page, 6.85%, entries in the text's ink instead
// of the link style, 4.82%.
constexpr double kLimit = 0.008;
const Case kCases[] = {
    {"gallery", ITEM_GALLERY,
     [](CKJDoc& doc, CKJView& view, CPage& page, const QTemporaryDir& dir) {
         return AddGallery(doc, view, page, dir, 0);
     },
     true},
    // thumbnails of one width and their own heights: each at the top of its cell
    {"gallery_widths", ITEM_GALLERY,
     [](CKJDoc& doc, CKJView& view, CPage& page, const QTemporaryDir& dir) {
         return AddGallery(doc, view, page, dir, 1);
     },
     true},
    {"categories", ITEM_CATEGORIES,
     [](CKJDoc& doc, CKJView& view, CPage& page, const QTemporaryDir&) {
         // links that look unlike the text: the entries are links
         CLinkStyle& link = doc.m_styles.m_link;
         link.m_crColor = 0xB04010;
         link.m_nDecoration = 1;
         link.m_nBold = 1;
         return ByCommand(view, page, ID_INSERT_CATEGORIES);
     }},
    {"marquee", ITEM_MARQUEE,
     [](CKJDoc&, CKJView& view, CPage& page, const QTemporaryDir&) { return ByCommand(view, page, ID_INSERT_MARQUEE); },
     false, "div>p{animation:none!important;padding-left:0!important}"},
    {"preformatted", ITEM_PREFORMATTED_TEXT,
     [](CKJDoc&, CKJView& view, CPage& page, const QTemporaryDir&) -> CItem* {
         CItem* item = ByCommand(view, page, ID_INSERT_PREFORMATTED);
         if (item) {
             item->m_strText = "Opening hours\r\n  Monday    9 - 17\r\n  Saturday  8 - 12";
             item->RecalcLayout();
         }
         return item;
     }},
};

// The page view of the project, as the designer opens it: one of its window document's views.
void ShowIn(CKJView& view, SilentFrame& frame, testsupport::ProjectWindowDocument& document)
{
    view.SetDocument(&document);
    view.SetFrame(&frame);
    view.resize(1400, 1000);
    view.OnInitialUpdate();
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

QString ArtifactFolder()
{
    const QByteArray env = qgetenv("TESSEL_ARTIFACTS");
    const QString folder = env.isEmpty() ? QDir::current().filePath("item-looks") : QString::fromLocal8Bit(env);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

class ItemLooksAgainstBrowser : public ::testing::TestWithParam<Case> {};

TEST_P(ItemLooksAgainstBrowser, DrawnAsPublished)
{
    (void)g_flags;
    ASSERT_TRUE(g_fonts);
    const Case& c = GetParam();
    QTemporaryDir dir;
    // Made, saved and opened again: the canvas shows what the project file keeps.
    const QString path = dir.filePath(QStringLiteral("looks.kjproj"));
    {
        CKJDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        testsupport::ProjectWindowDocument document(doc);
        SilentFrame frame;
        CKJView view;
        ShowIn(view, frame, document);
        CWString title;
        title = c.name;
        CPage* page = doc.AddPage(nullptr, &title);
        ASSERT_NE(page, nullptr);
        page->m_strBaseName = c.name;
        view.SetCurrentPage(page);
        CItem* item = nullptr;
        {
            AnswerOk ok;
            item = c.make(doc, view, *page, dir);
        }
        ASSERT_NE(item, nullptr) << "the command inserted nothing";
        ASSERT_EQ(item->m_nType, c.type);
        page->m_nHeight = std::max(page->m_nHeight, item->m_nY + item->m_nHeight + 40);
        page->RecalcLayout();
        page->LayoutChildren();
        view.DeselectAll();
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(path)));
    }
    CKJDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CString::FromQString(path)));
    CPage* page = doc.m_pages.back().get();
    ASSERT_TRUE(page && page->GetChildCount() > 0);
    CItem* item = page->GetChildren().back().get();
    ASSERT_EQ(item->m_nType, c.type);
    testsupport::ProjectWindowDocument document(doc);
    SilentFrame frame;
    CKJView view;
    ShowIn(view, frame, document);
    const Looks looks = Compare(doc, view, *page, *item, c);
    ASSERT_GT(looks.compared, 0);
    looks.side.save(QDir(ArtifactFolder()).filePath(QString::fromLatin1(c.name) + ".png"));
    const double share = double(looks.differing) / double(looks.compared);
    std::printf("  %-14s canvas %d,%d %dx%d browser %d,%d %dx%d: %ld of %ld pixels differ (%.2f%%)\n", c.name,
                looks.canvas.x(), looks.canvas.y(), looks.canvas.width(), looks.canvas.height(), looks.browser.x(),
                looks.browser.y(), looks.browser.width(), looks.browser.height(), looks.differing, looks.compared,
                100.0 * share);
    const int d =
        std::max({std::abs(looks.canvas.x() - looks.browser.x()), std::abs(looks.canvas.y() - looks.browser.y()),
                  std::abs(looks.canvas.width() - looks.browser.width()),
                  std::abs(looks.canvas.height() - looks.browser.height())});
    EXPECT_LE(d, kTolerance) << "the box differs by " << d << " pixels";
    EXPECT_LT(share, kLimit) << 100.0 * share << "% of the box's pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemLooksAgainstBrowser, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace item_looks_browser_test
