// The tutorial and the template sites: pages of real items stacked by their measured
// heights, a menu of every page in the header band, a footer, pictures drawn here.
#include "document/SampleSites.h"

#include "document/ImageItemImport.h"
#include "document/KJDoc.h"
#include "framework/core/Colors.h"
#include "framework/core/Gdi.h"
#include "model/HeaderFooterItem.h"
#include "model/Page.h"
#include "model/items/ArtisticTextItem.h"
#include "model/items/FormItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/ImageItem.h"
#include "model/items/LinkItem.h"
#include "model/items/MenuItem.h"
#include "model/items/ParagraphItem.h"
#include "model/items/ShapeItem.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The page width given to the site look. The columns fit inside it: wide at x 30 is 840 wide and
// ends at 870, main at 30 is 510 wide and ends at 540, side at 570 is 300 wide and ends at 870.
constexpr int kPageWidth = 900;
// The vertical space Place, Below and ContactForm leave under each item before the next place of
// its column.
constexpr int kGap = 12;
// Where the first item of every column of every page goes, and the least value EndRow and Cursor
// return.
constexpr int kTop = 30;

// The colours and fonts SiteMaker applies to the site's styles, bands, logo, footer note, shapes
// and menu. Each template builds one as an aggregate in the order the fields are declared.
struct Theme {
    COLORREF page, text, heading, band, bandText, menu, link;
    const char* family;
    const char* headingFamily;
    // Portfolio leaves this out, so its menu words take the band's text colour through the
    // ColorIsUnset test in Finish.
    COLORREF menuText = 0xFFFFFFFF; // unset: the band's text colour
};

// ---------------------------------------------------------------- pictures

enum class Scene { Skyline, Mountains, Sunset, Forest, Plate, Table, Stage, Balloons, Shapes, Desk };

// Mixes channel by channel in a straight line: t = 0 gives a, t = 1 gives b, and Mix(a, b, 0.5)
// lies halfway. Alpha is not taken from a or b, so the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A small deterministic sequence, so that each build draws the same pictures.
struct Dice {
    // The seed, which every Next call replaces; DrawScene sets it from the scene and the picture
    // size.
    unsigned state;
    // A linear congruential step that returns bits 16 and up, reduced to 0 .. range - 1. A range
    // of zero or less counts as 1, so it returns 0.
    int Next(int range)
    {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(std::max(range, 1)));
    }
};

// Fills the whole w by h area with a vertical gradient, top colour at y 0 and bottom colour at y
// h. Sunset passes a smaller h so the sea can take the rest.
void Sky(QPainter& p, int w, int h, QColor top, QColor bottom)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(0, 0, w, h, g);
}

// A closed outline from the bottom left up to base, then one tooth per step: a peak between base -
// peak/2 - (peak - 1) and base - peak/2, followed by a lower point up to peak/3 above base. It
// ends at the bottom right.
void Ridge(QPainter& p, int w, int h, int base, int peak, int teeth, QColor colour, Dice& dice)
{
    QPainterPath path;
    path.moveTo(0, h);
    path.lineTo(0, base);
    // With w 300 and teeth 4 the step is 75, so the peaks fall at x 37, 112, 187 and so on. The
    // loop runs up to w + step, which lets the last tooth reach past the right edge before the
    // outline closes at (w, h).
    const int step = w / teeth;
    for (int x = 0; x <= w + step; x += step)
        path.lineTo(x + step / 2, base - peak / 2 - dice.Next(peak)),
            path.lineTo(x + step, base - dice.Next(peak / 3 + 1));
    path.lineTo(w, h);
    path.closeSubpath();
    p.fillPath(path, colour);
}

// Paints one of the scenes at w by h with two theme colours a and b. Each case first covers the
// whole image with a sky, a fill or sky plus sea, then draws on top. Shapes are filled without a
// pen.
QImage DrawScene(Scene scene, int w, int h, QColor a, QColor b)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The same scene, width and height always give the same seed, so a picture is the same on
    // every run. For example, Mountains (index 1) at 300 by 200 gives 7919 + 500 = 8419.
    Dice dice{unsigned(int(scene) * 7919 + w + h)};
    switch (scene) {
    case Scene::Skyline: {
        Sky(p, w, h, a.lighter(160), Mix(a, QColor(255, 230, 200), 0.6));
        p.setBrush(QColor(255, 240, 210));
        p.drawEllipse(QPointF(w * 0.78, h * 0.3), h * 0.12, h * 0.12);
        // Two rows of buildings: layer 0 is a lighter mix behind, and layer 1 is darker, drawn
        // over it, h/10 shorter and with lit windows.
        for (int layer = 0; layer < 2; ++layer) {
            const QColor wall = layer ? b.darker(180) : Mix(b, a, 0.5);
            // Each building starts 30 to 69 pixels after the last one but is 24 to 59 wide, so
            // buildings often overlap. Starting at -10 puts the first one against the left edge.
            for (int x = -10; x < w; x += 30 + dice.Next(40)) {
                const int bw = 24 + dice.Next(36), bh = h / 4 + dice.Next(h / 2) - layer * h / 10;
                p.fillRect(x, h - bh, bw, bh, wall);
                if (layer)
                    for (int wy = h - bh + 8; wy < h - 10; wy += 14)
                        for (int wx = x + 5; wx < x + bw - 6; wx += 10)
                            if (dice.Next(3))
                                p.fillRect(wx, wy, 5, 7, QColor(255, 228, 150));
            }
        }
        break;
    }
    case Scene::Mountains:
        // Three ridges drawn from back to front: each sits lower, with smaller peaks, more teeth
        // and a darker colour than the one before.
        Sky(p, w, h, a.lighter(150), QColor(250, 245, 235));
        Ridge(p, w, h, h * 55 / 100, h / 3, 4, Mix(a, QColor(120, 130, 150), 0.5), dice);
        Ridge(p, w, h, h * 75 / 100, h / 4, 6, b.darker(140), dice);
        Ridge(p, w, h, h * 92 / 100, h / 8, 9, b.darker(220), dice);
        break;
    case Scene::Sunset: {
        Sky(p, w, h * 6 / 10, a, QColor(255, 190, 120));
        p.setBrush(QColor(255, 225, 150));
        // The sun is centred on the horizon at 0.6 h; the sea filled next covers its lower half.
        p.drawEllipse(QPointF(w / 2.0, h * 0.6), h * 0.18, h * 0.18);
        QLinearGradient sea(0, h * 0.6, 0, h);
        sea.setColorAt(0, b);
        sea.setColorAt(1, b.darker(200));
        p.fillRect(QRectF(0, h * 0.6, w, h * 0.4), sea);
        p.setBrush(QColor(255, 220, 160, 150));
        // Eight reflection stripes under the sun, narrowing from 80 to 38 pixels. A little dice
        // offset shifts each one sideways.
        for (int i = 0; i < 8; ++i)
            p.drawRect(QRectF(w / 2.0 - 60 + dice.Next(40), h * 0.63 + i * 9, 80 - i * 6, 2));
        break;
    }
    case Scene::Forest:
        Sky(p, w, h, QColor(220, 235, 240), a.lighter(140));
        // Rows of triangles whose base lies lower each time (70, 82 and 94 percent of h). They
        // turn darker each time as the mix goes 0, 0.4, 0.8. Later rows are drawn over earlier
        // ones.
        for (int row = 0; row < 3; ++row) {
            const QColor green = Mix(b, QColor(20, 50, 30), row / 2.5);
            for (int x = -20 + row * 13; x < w + 20; x += 26 + dice.Next(16)) {
                const int base = h * (70 + row * 12) / 100, top = base - h / 4 - dice.Next(h / 5);
                p.setBrush(green);
                p.drawPolygon(QPolygonF({QPointF(x, top), QPointF(x - 18, base), QPointF(x + 18, base)}));
            }
        }
        break;
    case Scene::Plate: {
        p.fillRect(0, 0, w, h, a.darker(130));
        for (int y = 0; y < h; y += 18)
            p.fillRect(0, y, w, 2, a.darker(150));
        const QPointF c(w / 2.0, h / 2.0);
        const double r = h * 0.42;
        p.setBrush(QColor(0, 0, 0, 60));
        // A translucent copy offset by (6, 8) is drawn before the plate, so it shows as the
        // plate's shadow.
        p.drawEllipse(c + QPointF(6, 8), r, r);
        p.setBrush(QColor(250, 250, 246));
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(236, 236, 230));
        p.drawEllipse(c, r * 0.7, r * 0.7);
        const QColor food[] = {b, QColor(90, 150, 60), QColor(230, 180, 60), QColor(200, 80, 50)};
        // Fourteen bits of food in a spiral. The distance r * 0.12 * (i % 5) puts i = 0, 5 and 10
        // at the centre, and the colour repeats every four.
        for (int i = 0; i < 14; ++i) {
            p.setBrush(food[i % 4]);
            const double angle = i * 0.9, dist = r * 0.12 * (i % 5);
            p.drawEllipse(c + QPointF(std::cos(angle) * dist, std::sin(angle) * dist), r * 0.14, r * 0.1);
        }
        break;
    }
    case Scene::Table: {
        Sky(p, w, h, a.lighter(120), a.darker(140));
        for (int i = 0; i < 6; ++i) {
            p.setBrush(QColor(255, 220, 140, 70));
            // Six dim lights spread evenly from x 40 to w - 40, with (w - 80) / 5 between
            // neighbours.
            p.drawEllipse(QPointF(40 + i * (w - 80) / 5.0, h * 0.2), 16, 16);
        }
        p.fillRect(QRectF(0, h * 0.62, w, h * 0.38), b.darker(150));
        for (int i = 0; i < 3; ++i) {
            const QPointF c(w * (0.2 + i * 0.3), h * 0.7);
            p.setBrush(QColor(245, 245, 240));
            p.drawEllipse(c, w * 0.09, h * 0.06);
            p.setBrush(QColor(160, 30, 50));
            p.drawRect(QRectF(c.x() + w * 0.1, c.y() - h * 0.2, 6, h * 0.2));
            p.drawEllipse(QPointF(c.x() + w * 0.1 + 3, c.y() - h * 0.2), 10, 8);
        }
        break;
    }
    case Scene::Stage: {
        p.fillRect(0, 0, w, h, QColor(20, 16, 40));
        // Four translucent beams of light with alternating colours, from the top down to the floor
        // line at 0.75 h.
        for (int i = 0; i < 4; ++i) {
            QColor beam = i % 2 ? a : b;
            beam.setAlpha(110);
            p.setBrush(beam);
            const double x = w * (0.15 + i * 0.23);
            p.drawPolygon(QPolygonF({QPointF(x, 0), QPointF(x - w * 0.12, h * 0.75), QPointF(x + w * 0.12, h * 0.75)}));
        }
        p.fillRect(QRectF(0, h * 0.75, w, h * 0.25), QColor(40, 30, 60));
        p.setBrush(QColor(10, 8, 20));
        // Dark ellipses along the bottom edge stand for the crowd. The dice gives them uneven
        // spacing and height.
        for (int x = 0; x < w; x += 14 + dice.Next(8))
            p.drawEllipse(QPointF(x, h * 0.95), 9, 14 + dice.Next(8));
        break;
    }
    case Scene::Balloons: {
        Sky(p, w, h, a.lighter(170), QColor(255, 255, 255));
        const QColor colours[] = {a, b, QColor(250, 200, 60), QColor(90, 180, 120)};
        for (int i = 0; i < 9; ++i) {
            const QPointF c(30 + dice.Next(w - 60), 30 + dice.Next(h / 2));
            p.setPen(QPen(QColor(120, 120, 120), 1));
            // The string is drawn with a grey pen, and the pen is cleared again before the balloon
            // so the ellipse stays unoutlined.
            p.drawLine(c + QPointF(0, 24), c + QPointF(dice.Next(20) - 10, h * 0.6));
            p.setPen(Qt::NoPen);
            p.setBrush(colours[i % 4]);
            p.drawEllipse(c, 18, 24);
        }
        break;
    }
    case Scene::Shapes: {
        // The only scene that uses no dice: every shape has a fixed place given as a fraction of w
        // and h.
        p.fillRect(0, 0, w, h, QColor(248, 248, 252));
        p.setBrush(a);
        p.drawRect(QRectF(w * 0.08, h * 0.2, w * 0.25, h * 0.5));
        p.setBrush(b);
        p.drawEllipse(QRectF(w * 0.38, h * 0.15, w * 0.25, w * 0.25));
        p.setBrush(Mix(a, b, 0.5));
        p.drawPolygon(
            QPolygonF({QPointF(w * 0.8, h * 0.15), QPointF(w * 0.68, h * 0.75), QPointF(w * 0.94, h * 0.75)}));
        break;
    }
    case Scene::Desk: {
        Sky(p, w, h, QColor(245, 240, 232), QColor(225, 215, 200));
        p.fillRect(QRectF(0, h * 0.7, w, h * 0.3), b.darker(130));
        p.setBrush(QColor(60, 60, 70));
        // A screen frame with an inner rectangle in colour a and a stand under it. A plant and its
        // pot stand on the left.
        p.drawRoundedRect(QRectF(w * 0.3, h * 0.2, w * 0.4, h * 0.42), 6, 6);
        p.setBrush(a);
        p.drawRect(QRectF(w * 0.32, h * 0.24, w * 0.36, h * 0.34));
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(QRectF(w * 0.47, h * 0.62, w * 0.06, h * 0.08));
        p.setBrush(QColor(90, 150, 70));
        p.drawEllipse(QPointF(w * 0.15, h * 0.5), w * 0.06, h * 0.18);
        p.setBrush(QColor(180, 100, 60));
        p.drawRect(QRectF(w * 0.12, h * 0.6, w * 0.06, h * 0.1));
        break;
    }
    }
    return image;
}

// ---------------------------------------------------------------- the site maker

class SiteMaker {
public:
    // Where an item goes across the page: kWide spans the whole content width, kMain is the left
    // column and kSide the right. The values also serve as the int key of m_cursor.
    enum Column { kWide, kMain, kSide };

    // Empties the document and gives it this theme: page width, backgrounds, the base text style,
    // heading fonts and colours, and the link style. Then it makes the home page and one header
    // and one footer band, both owned by the document. Pages added later share these bands.
    SiteMaker(CKJDoc& doc, const Theme& theme, const char* siteName) : m_doc(doc), m_theme(theme)
    {
        doc.ResetToNewSite();
        doc.FreeDocumentContent();
        CSiteLook look = doc.SiteLook();
        look.m_nPageWidth = kPageWidth;
        look.m_bStretchToBrowser = 1;
        doc.SetSiteLook(look);
        doc.m_websiteBackground.m_crColor = theme.page;
        doc.m_allPagesBackground.m_crColor = theme.page;
        CTextStyle& base = doc.m_styles.m_base;
        base.m_strFamily = theme.family;
        base.m_nSize = 11;
        base.m_crText = theme.text;
        // Levels 1 to 3 get the heading family and these sizes. Heading() uses m_styles[level -
        // 1], so index 0 is level 1.
        const int sizes[3] = {26, 18, 14};
        for (int i = 0; i < 3; ++i) {
            doc.m_styles.m_styles[i].m_strFamily = theme.headingFamily;
            doc.m_styles.m_styles[i].m_nSize = sizes[i];
        }
        // every level, the smaller ones too, which would stay grey or green on any theme
        for (int i = STYLE_H1; i <= STYLE_H6; ++i)
            doc.m_styles.m_styles[i].m_crText = theme.heading;
        doc.m_styles.m_link.m_crColor = theme.link;
        doc.m_styles.m_link.m_nDecoration = 1;

        // The first page added becomes m_pages.front(), which Home() returns and every later
        // AddPage takes its bands from.
        CPage* home = doc.AddPage(nullptr, nullptr);
        home->m_title = "Home";
        home->m_strBaseName = "index";
        m_pages.push_back(home);

        // 120 pixels high: the logo is centred within the top 75, and Finish puts the menu against
        // the band's bottom edge.
        auto header = MakeBand("Main Header", 120);
        auto* logo = new CArtisticTextItem();
        logo->SetSiteStyles(&doc.m_styles);
        logo->m_strName = "logo";
        logo->m_nInteriorShading = 0;
        logo->m_nGradient = 0;
        logo->m_nFrameWidth = 0;
        logo->m_crText = theme.bandText;
        logo->m_strText = siteName;
        logo->m_lf.lfHeight = -30;
        SetLogFontFace(logo->m_lf, theme.headingFamily);
        logo->m_link.SetPageLink(home->m_nSerial);
        // Render and RecalcLayout come before m_nHeight is read below, so the centring uses the
        // measured height of the text.
        logo->Render(0);
        logo->RecalcLayout();
        logo->m_nX = 30;
        // A logo 40 high gets y (75 - 40) / 2 = 17; one 70 high would get 2, which is raised to 8.
        logo->m_nY = std::max(8, (75 - logo->m_nHeight) / 2);
        header->AddChild(logo);
        // A raw pointer kept for Finish. Moving the unique_ptr into m_headerBands leaves the band
        // where it is, so the pointer stays valid while the document holds the band.
        m_header = header.get();
        home->m_pHeaderBand = header.get();
        home->m_nHeaderBandId = header->m_nSerial;
        doc.m_headerBands.push_back(std::move(header));

        auto footer = MakeBand("Main Footer", 50);
        CParagraphItem* note = doc.NewParagraph();
        note->m_strText = CString(CString("© ") + siteName + ". Made with Tessel Web Designer.").GetString();
        note->m_crText = theme.bandText;
        note->m_nX = 30;
        note->m_nY = 14;
        note->m_nWidth = kPageWidth - 60;
        note->RecalcLayout();
        footer->AddChild(note);
        // The band is 50 high unless the note needs more: a note 40 high needs 14 + 40 + 12 = 66.
        footer->m_nHeight = std::max(footer->m_nHeight, note->m_nY + note->m_nHeight + 12);
        home->m_pFooterBand = footer.get();
        home->m_nFooterBandId = footer->m_nSerial;
        doc.m_footerBands.push_back(std::move(footer));
    }

    CPage* Home() const { return m_pages.front(); }

    // A page with the home page's bands, empty: without the sample texts a titled new
    // page gets, which would stand under this page's own.
    CPage* AddPage(const char* title)
    {
        // The page title is turned into a file name by ASCII conversion, lower case and
        // underscores for spaces, so "About Us" gives "about_us". MakeUniquePageName then settles
        // any clash within the page's folder.
        CPage* page = m_doc.AddPage(Home(), nullptr);
        page->m_title = title;
        CString name;
        page->m_title.ToAsciiName(name);
        name.MakeLower();
        name.Replace(' ', '_');
        page->m_strBaseName = m_doc.MakeUniquePageName(name, page->GetFolder(), page);
        m_pages.push_back(page);
        return page;
    }

    CHeadingItem* Heading(CPage* page, int level, const char* text, Column column = kWide)
    {
        auto* h = new CHeadingItem();
        // Levels are passed from 1 here, while the item's level and the style index count from 0.
        h->m_nLevel = level - 1;
        h->SetSiteStyles(&m_doc.m_styles);
        h->m_pBaseStyle = &m_doc.m_styles.m_styles[level - 1];
        h->m_strText = text;
        h->m_nWidthMode = 0;
        Place(page, h, column);
        return h;
    }

    CParagraphItem* Paragraph(CPage* page, const char* text, Column column = kWide)
    {
        CParagraphItem* p = m_doc.NewParagraph();
        p->m_strText = text;
        Place(page, p, column);
        return p;
    }

    // alt: the picture's Alternate Text (screen readers speak it); none when null.
    CImageItem* Picture(CPage* page, Scene scene, const char* name, QColor a, QColor b, Column column, int height,
                        const char* alt = nullptr)
    {
        // The picture is drawn at the column's width, and Place is told not to change the width.
        const int width = Width(column);
        const QString path = m_pictures.filePath(QString::fromLatin1(name) + QStringLiteral(".jpg"));
        // Saved as JPEG at quality 82 in the scratch folder. If the save or the import fails,
        // nothing is placed and null is returned; every caller here ignores the result.
        if (!DrawScene(scene, width, height, a, b).save(path, "JPEG", 82))
            return nullptr;
        CImageItem* image = CreateImageItemFromFile(m_doc, CString::FromQString(path));
        if (!image)
            return nullptr;
        // the scratch folder is gone once the project is written: keep the name only
        image->m_strSourcePath = CString(name) + ".jpg";
        if (alt)
            image->m_strText = alt;
        // The image keeps the width the import gave it rather than the column's.
        Place(page, image, column, false);
        return image;
    }

    CLinkItem* Link(CPage* page, const char* text, CPage* target, Column column = kWide)
    {
        auto* link = new CLinkItem();
        link->m_pBaseStyle = &m_doc.m_styles.m_base;
        link->m_pLinkStyle = &m_doc.m_styles.m_link;
        link->m_strText = text;
        link->m_nIcon = 8;
        link->m_link.SetPageLink(target->m_nSerial);
        // Like Picture, the link keeps its own width and only gets its column's place.
        Place(page, link, column, false);
        return link;
    }

    // A shape of the given outline, filled with a gradient of two colours.
    CShapeItem* Shape(CPage* page, int outline, COLORREF fill, COLORREF second, int x, int width, int height)
    {
        // The item is placed directly at x and at the wide row's next place without Place, so no
        // cursor moves; the caller ends the row with Below. For example, the tutorial's three
        // shapes at x 60, 350 and 640, each 200 wide, end at 840.
        auto* shape = new CShapeItem();
        shape->SetSiteStyles(&m_doc.m_styles);
        shape->m_nFrameShape = outline;
        shape->m_crSecond = fill;
        shape->m_crGradient = second;
        shape->m_nFill = 2;
        shape->m_crFrame = m_theme.heading;
        shape->m_nFrameWidth = 2;
        shape->m_nRenderWidth = width;
        shape->m_nRenderHeight = height;
        shape->Render(0);
        shape->RecalcLayout();
        shape->m_nX = x;
        shape->m_nY = Cursor(page, kWide);
        page->AddChild(shape);
        return shape;
    }

    // Moves every column's next place below what was placed in any of them.
    void EndRow(CPage* page, int extra = 0)
    {
        // Cursor already counts kWide for each column, so this is the lowest of the two columns
        // and the wide row, never less than kTop. Advancing kWide then sets all three.
        // EndRow(home, 10) adds ten pixels on top.
        int bottom = kTop;
        for (int c = kMain; c <= kSide; ++c)
            bottom = std::max(bottom, Cursor(page, Column(c)));
        Advance(page, kWide, bottom + extra);
    }
    // Moves the row below items placed by hand (shapes).
    void Below(CPage* page, const CItem& item)
    {
        // The item's bottom plus kGap, but never above the current wide place. Shapes sit side by
        // side at one y, so the last one stands for the row.
        Advance(page, kWide, std::max(Cursor(page, kWide), item.m_nY + item.m_nHeight + kGap));
    }

    // The contact form that sends by mail through its mailer, back to its own page.
    CFormItem* ContactForm(CPage* page, const char* recipient, Column column = kMain)
    {
        // Sixteen row flags for BuildContactForm; six of them are switched on.
        std::array<std::int32_t, 16> rows{};
        for (int row : {0, 1, 2, 3, 6, 13})
            rows[size_t(row)] = 1;
        CFormItem* form = m_doc.BuildContactForm(rows);
        // An answer needs a name and an address to answer to; the address is one by its kind.
        for (const auto& child : form->GetChildren()) {
            auto* input = dynamic_cast<CInputFieldItem*>(child.get());
            if (!input)
                continue;
            // The fields are found by their names, which are the form's name plus a suffix.
            const bool email = input->m_strName == form->m_strName + "Email";
            if (email)
                input->m_nInputType = 3;
            if (email || input->m_strName == form->m_strName + "First_Name")
                input->m_bRequired = 1;
        }
        form->m_link.m_nKind = 3; // send by mail
        form->m_link.m_strEmail = recipient;
        form->m_link.m_strSubject = "Message from the website";
        form->m_link.m_strBody = "Thank you, your message has been sent.";
        // Placed the way Place places items, but without a width or the positioned flag, and the
        // place moves below the form's measured height.
        form->m_nX = X(column);
        form->m_nY = Cursor(page, column);
        form->RecalcLayout();
        page->AddChild(form);
        Advance(page, column, form->m_nY + form->m_nHeight + kGap);
        return form;
    }

    // Headed paragraphs one below the other.
    void Sections(CPage* page, std::initializer_list<std::pair<const char*, const char*>> sections, Column column)
    {
        // Each pair becomes a level 2 heading followed by its paragraph, one below the other in
        // the same column.
        for (const auto& [heading, text] : sections) {
            Heading(page, 2, heading, column);
            Paragraph(page, text, column);
        }
    }

    // The page's title, a few words beside the contact form, and the form.
    void ContactPage(CPage* page, const char* words, const char* recipient)
    {
        Heading(page, 1, CString(page->m_title.GetUtf8()).GetString());
        // The words go in the side column and the form in the main column under the wide title.
        // Each column only looks at its own place and the wide one, so both start at the same y.
        Paragraph(page, words, kSide);
        ContactForm(page, recipient);
    }

    // The menu of every page in the header band, and each page as tall as its content.
    void Finish()
    {
        // This must be called after the last AddPage: the menu gets one entry for each page in
        // m_pages at this moment, in the order they were added.
        auto* menu = new CMenuItem();
        menu->m_strName = m_doc.TakeItemName("Menu%d");
        // A menu may have no fill object; its fill colour is then simply not set.
        if (menu->m_pFill)
            menu->m_pFill->m_crColor = m_theme.menu;
        menu->m_crText = tessel::ColorIsUnset(m_theme.menuText) ? m_theme.bandText : m_theme.menuText;
        menu->m_borders[0].m_nWidth = 0;
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            auto e = std::make_unique<CMenuEntry>();
            e->m_strCaption = m_pages[i]->m_title;
            e->m_link.SetPageLink(m_pages[i]->m_nSerial);
            e->m_nNumber = int(i);
            menu->m_topEntries.push_back(std::move(e));
        }
        menu->m_pBaseStyle = &m_doc.m_styles.m_base;
        menu->m_pLinkStyle = &m_doc.m_styles.m_link;
        menu->m_nX = 0;
        menu->m_nWidth = kPageWidth;
        menu->RecalcLayout();
        // The menu sits on the band's bottom edge: a band 120 high and a menu 30 high give y 90,
        // below the logo's 75.
        menu->m_nY = m_header->m_nHeight - menu->m_nHeight;
        m_header->AddChild(menu);
        m_doc.ApplyPageWidth();
        for (CPage* page : m_pages) {
            // Each page is 40 pixels taller than its lowest item, and at least 400. A page whose
            // lowest item ends at 700 is 740 high; an empty page is 400.
            int bottom = 0;
            for (const auto& child : page->GetChildren())
                bottom = std::max(bottom, child->m_nY + child->m_nHeight);
            page->m_nHeight = std::max(400, bottom + 40);
        }
    }

private:
    // A band as wide as the page and of the given height. Its colour is the theme's band colour
    // when it has a fill object. The caller hands it to the document's band list.
    std::unique_ptr<CHeaderFooterItem> MakeBand(const char* name, int height)
    {
        auto band = std::make_unique<CHeaderFooterItem>();
        m_doc.BindSiteLook(*band);
        band->m_nWidth = kPageWidth;
        band->m_nHeight = height;
        band->m_bPositioned = 0;
        band->m_nOverflow = 3;
        band->m_strName = name;
        if (band->m_pFill) {
            band->m_pFill->m_crColor = m_theme.band;
            band->m_pFill->m_nKind = CFillStyle::KindColor;
        }
        band->SetSiteStyles(&m_doc.m_styles);
        return band;
    }

    // The wide and main columns both start at the left margin of 30.
    static int X(Column c) { return c == kSide ? 570 : 30; }
    static int Width(Column c) { return c == kWide ? 840 : (c == kMain ? 510 : 300); }
    // Where the next item of the column goes: a wide item below everything placed so far,
    // a column's item below what its own column holds.
    int Cursor(CPage* page, Column c)
    {
        int y = kTop;
        for (int other = kWide; other <= kSide; ++other) {
            if (c != kWide && other != c && other != kWide)
                continue;
            const auto it = m_cursor.find({page, other});
            if (it != m_cursor.end())
                y = std::max(y, it->second);
        }
        return y;
    }
    // Moves the next place of the column below bottom; below a wide item every column's.
    void Advance(CPage* page, Column c, int bottom)
    {
        // This sets the value rather than taking the larger one. Callers pass a bottom measured
        // from Cursor, which already covers every place affected, so no place moves upward.
        for (int other = kWide; other <= kSide; ++other)
            if (c == kWide || other == c)
                m_cursor[{page, other}] = bottom;
    }

    // Puts the item at the next place of its column, at the column's width when it
    // takes one, and moves the place below its measured height.
    void Place(CPage* page, CItem* item, Column column, bool columnWidth = true)
    {
        item->m_nX = X(column);
        item->m_nY = Cursor(page, column);
        // Every item placed here is marked as positioned at its x and y.
        item->m_bPositioned = 1;
        if (columnWidth)
            item->m_nWidth = Width(column);
        // Layout runs after the width is set, so the measured height used just below matches the
        // column.
        item->RecalcLayout();
        page->AddChild(item);
        Advance(page, column, item->m_nY + item->m_nHeight + kGap);
    }

    CKJDoc& m_doc;
    Theme m_theme;
    CHeaderFooterItem* m_header = nullptr;
    std::vector<CPage*> m_pages;
    // The next free y, keyed by page and column; a missing key counts as kTop.
    std::map<std::pair<CPage*, int>, int> m_cursor;
    // Scratch folder for the drawn pictures, removed when the SiteMaker is destroyed. This is why
    // Picture keeps only the file's name in the item.
    QTemporaryDir m_pictures;
};

// A short way to write the two picture colours at the call sites.
QColor Q(int r, int g, int b) { return QColor(r, g, b); }

// ---------------------------------------------------------------- tutorial

void Tutorial(CKJDoc& doc)
{
    // A light band: a text, heading or link the user inserts into a band reads there as it
    // does on the pages.
    const Theme theme{RGB(250, 250, 247), RGB(40, 40, 48),  RGB(22, 78, 130), RGB(222, 233, 245), RGB(22, 78, 130),
                      RGB(14, 54, 94),    RGB(20, 90, 170), "Verdana",        "Trebuchet MS",     RGB(255, 255, 255)};
    SiteMaker site(doc, theme, "Getting Started");
    using C = SiteMaker::Column;
    CPage* home = site.Home();
    // Renamed after the constructor but before Finish, so the menu entry reads "Welcome" while the
    // page keeps its file name.
    home->m_title = "Welcome";
    // The order here is the menu's order after the home page.
    CPage* placing = site.AddPage("Placing");
    CPage* texts = site.AddPage("Texts");
    CPage* pictures = site.AddPage("Pictures");
    CPage* links = site.AddPage("Links");
    CPage* forms = site.AddPage("Forms");
    CPage* publishing = site.AddPage("Publishing");

    site.Heading(home, 1, "Welcome to Tessel Web Designer");
    site.Paragraph(home,
                   "This project is a small website about making websites. Each page teaches one subject with real "
                   "items, and says on the page how those items were made. Change anything: the project opened as "
                   "a copy, so you can always start again from Help/Getting Started.",
                   C::kMain);
    site.Paragraph(home,
                   "Move between the pages with the menu above or the site tree on the left. View/Previous Page "
                   "(PgUp) and View/Next Page (PgDown) step through the pages in the site tree's order, by name, "
                   "where this page comes last. Press F9 (Page/Preview in Browser) to see a page as your visitors "
                   "will.",
                   C::kMain);
    site.Picture(home, Scene::Desk, "workplace", Q(70, 140, 210), Q(170, 120, 80), C::kSide, 200,
                 "A desk with a computer screen and a plant");
    // The wide heading below has to come after both columns, the text in main and the picture in
    // side.
    site.EndRow(home);
    site.Heading(home, 2, "The lessons");
    const std::pair<CPage*, const char*> lessons[] = {
        {placing, "Placing Items: insert, move, resize and align items on the page."},
        {texts, "Texts and Styles: paragraphs, headings and the styles that change them all."},
        {pictures, "Pictures and Shapes: images from files, shapes drawn by the designer."},
        {links, "Links and Pages: links, the menu, new pages and the site tree."},
        {forms, "Forms: a contact form that sends its answers to you by mail."},
        {publishing, "Publishing: preview, export to a folder and upload by FTP."},
    };
    // Each lesson link is placed in the wide row, one below the other.
    for (const auto& [page, text] : lessons)
        site.Link(home, text, page);
    site.EndRow(home, 10);
    site.Paragraph(home,
                   "This welcome text is a Paragraph (Insert/Paragraph). The heading above the lessons is a "
                   "Heading (Insert/Heading), and each lesson is a Link (Insert/Link) that leads to its page.");

    site.Heading(placing, 1, "Placing, moving and resizing items");
    site.Paragraph(placing,
                   "Every part of a page is an item. Insert one from the Insert menu or the toolbar: it appears "
                   "in the middle of the page and, but for a symbol or a picture from a file, follows the mouse "
                   "until you click. Drag an item to move it, a square at its edge to resize it. Arrow keys move "
                   "the selection a pixel.");
    site.Paragraph(placing,
                   "To select several items, hold Shift and click them, or drag a frame around them. "
                   "Edit/Select All (Ctrl+A) selects every item of the page.");
    site.Heading(placing, 2, "Aligning items");
    site.Paragraph(placing,
                   "The three shapes below were placed by hand and then lined up with Align/Align Top "
                   "(Ctrl+Up) and spread with Align/Space Evenly Across. Try it: move one of them, select all "
                   "three and align them again.");
    site.EndRow(placing);
    CItem* last = nullptr;
    // Two gradient colours for each of three shapes. The pictures page uses them again in reverse
    // order, through 2 - i.
    const std::array<std::array<COLORREF, 2>, 3> colours{{{RGB(240, 130, 60), RGB(250, 200, 120)},
                                                          {RGB(60, 150, 210), RGB(150, 210, 240)},
                                                          {RGB(90, 170, 90), RGB(180, 230, 160)}}};
    // The middle shape gets outline 1 and the outer two get outline 0. Each is 200 by 120, and
    // their left edges are 290 apart.
    for (int i = 0; i < 3; ++i)
        last =
            site.Shape(placing, i == 1 ? 1 : 0, colours[size_t(i)][0], colours[size_t(i)][1], 60 + i * 290, 200, 120);
    // All three share one y and one height, so the last shape's bottom is the row's bottom.
    site.Below(placing, *last);
    site.Paragraph(placing,
                   "Align/Position sets an item's place by numbers, Item/Resize its size. Align/Center on Page "
                   "centres the selection on the page. Items can also flow one after another like text: "
                   "Align/Add to Flow.");

    site.Heading(texts, 1, "Texts, headings and styles");
    site.Paragraph(texts,
                   "A Paragraph holds running text that wraps inside its width. Double click it to type; select "
                   "words and press the Bold or Italic button above the text.",
                   C::kMain);
    site.Paragraph(texts,
                   "A Heading is a title of a part of the page. Search engines read headings to learn what a page "
                   "is about, so give each page one first-level heading.",
                   C::kMain);
    site.Heading(texts, 2, "Styles change every text at once", C::kSide);
    site.Paragraph(texts,
                   "The Style menu sets the font, size and colour of all paragraphs (Style/Default Font), of "
                   "links (Style/Default Link) and of each heading level (Style/Heading 1 and the others). "
                   "This site uses Verdana for texts and Trebuchet MS for headings.",
                   C::kSide);
    site.EndRow(texts);
    site.Heading(texts, 2, "A second-level heading");
    site.Heading(texts, 3, "A third-level heading");
    site.Paragraph(texts,
                   "Headings of the levels one to three are shown on this page. Item/Font and Item/Text Color "
                   "change a single item instead of the style. Item/Class gives an item a style class you define "
                   "in Style/Classes, to share a look between chosen items.");

    site.Heading(pictures, 1, "Pictures and shapes");
    site.Paragraph(pictures,
                   "Insert/Image reads a picture file (JPEG, PNG, GIF and more). The picture on the right was "
                   "made that way. The Image menu turns, crops and adjusts a picture without changing your "
                   "original file.",
                   C::kMain);
    site.Paragraph(pictures,
                   "Give every picture a text that says what it shows: Item/Properties, Alternate Text. Screen "
                   "readers speak it and search engines read it.",
                   C::kMain);
    site.Picture(pictures, Scene::Mountains, "mountains", Q(90, 150, 210), Q(80, 130, 90), C::kSide, 200,
                 "Blue and green mountain ridges under a pale sky");
    site.EndRow(pictures);
    site.Heading(pictures, 2, "Shapes");
    site.Paragraph(pictures,
                   "Insert/Shape draws rectangles, rounded boxes and other outlines. Item/Fill Color, "
                   "Item/Line Color and Item/Line Width change them; Item/Properties holds every setting.");
    site.EndRow(pictures);
    CItem* shape = nullptr;
    const int outlines[3] = {3, 1, 5}; // rounded box, ellipse, round-ended box
    // Three shapes, each 180 by 100, with the same x positions as on the placing page.
    for (int i = 0; i < 3; ++i)
        shape = site.Shape(pictures, outlines[i], colours[size_t(2 - i)][0], colours[size_t(2 - i)][1], 60 + i * 290,
                           180, 100);
    site.Below(pictures, *shape);

    site.Heading(links, 1, "Links, menus and pages");
    site.Paragraph(links,
                   "A Link item is text that leads somewhere: to a page of your site, a file or another website. "
                   "Action/Link (F4) links most other items, pictures included. This link leads home:");
    site.Link(links, "Back to the welcome page", home);
    site.Heading(links, 2, "The menu");
    site.Paragraph(links,
                   "The menu at the top is a Menu item (Insert/Menu) in the header band, which every page shows. "
                   "Double click the band, then the menu, to add, rename or reorder its entries and choose their "
                   "pages.");
    site.Heading(links, 2, "New pages");
    site.Paragraph(links,
                   "Page/Insert adds a page and asks its title and file name; Page/Search Optimization "
                   "changes the title, Page/Rename/Move the file name. Drag a page in the site tree into a folder "
                   "(Website/New Folder) to move it.");

    site.Heading(forms, 1, "Forms that send mail");
    site.Paragraph(forms,
                   "The form on the left was made with Form/New Form, which offers a ready contact form. When "
                   "your site is online, the answers a visitor sends arrive in your mailbox.",
                   C::kSide);
    site.Paragraph(forms,
                   "Select the form and choose Item/Properties, then Send Form Data To, to set the address the "
                   "answers go to. The designer writes a small PHP mailer beside the page; your web host must "
                   "run PHP for it to work.",
                   C::kSide);
    site.Paragraph(forms,
                   "Single fields come from the Form menu: Input Field, Text Area Field, Check Box and others. "
                   "Form/Tab Index (Ctrl+T) sets the order the Tab key visits them.",
                   C::kSide);
    // In the main column: the form starts under the title, level with the first side paragraph.
    site.ContactForm(forms, "you@example.com");

    site.Heading(publishing, 1, "Publishing your website");
    site.Paragraph(publishing,
                   "Page/Preview shows the page inside the designer; Page/Preview in Browser (F9) opens it in "
                   "your web browser. Nothing leaves your computer until you upload.",
                   C::kMain);
    site.Paragraph(publishing,
                   "Website/Export to Folder writes every page and picture into a folder of your choice, to "
                   "copy to a server yourself.",
                   C::kMain);
    site.Picture(publishing, Scene::Skyline, "online", Q(80, 140, 200), Q(60, 70, 100), C::kSide, 170,
                 "A city skyline with lit windows");
    site.EndRow(publishing);
    site.Heading(publishing, 2, "Uploading by FTP");
    site.Paragraph(publishing,
                   "Website/Login takes your host's FTP address, your login and the folder of the site on the "
                   "server; Website/Settings the web address of the site. Website/Upload (Ctrl+U) then sends "
                   "the files that changed since the last upload; Website/Upload All sends every file again.");
    site.Paragraph(publishing,
                   "The FTP explorer (File/Launch FTP) shows the files on your server, to rename, remove "
                   "or download them. Before the first save after you open a project, the designer keeps a copy "
                   "of its file: Help/Browse Backups opens their folder.");
    // Finish comes after the last page is added and filled, so the menu lists every page and every
    // page height fits its content.
    site.Finish();
    doc.SetTitle("Getting Started");
}

// ---------------------------------------------------------------- templates

void Business(CKJDoc& doc)
{
    // the menu's white words need a dark enough orange to be read (4.5:1); the bands are
    // light, so that a text inserted into one reads there as on the pages
    const Theme theme{RGB(255, 255, 255), RGB(45, 52, 60),   RGB(20, 60, 90), RGB(222, 233, 242), RGB(20, 60, 90),
                      RGB(170, 95, 20),   RGB(20, 100, 160), "Arial",         "Tahoma",           RGB(255, 255, 255)};
    SiteMaker site(doc, theme, "Harbor Consulting");
    using C = SiteMaker::Column;
    CPage* home = site.Home();
    CPage* services = site.AddPage("Services");
    CPage* about = site.AddPage("About Us");
    CPage* contact = site.AddPage("Contact");
    // A wide picture placed first takes the top of the home page; the title follows below it.
    site.Picture(home, Scene::Skyline, "harbor_city", Q(60, 120, 180), Q(40, 60, 90), C::kWide, 230);
    site.Heading(home, 1, "Clear advice for growing businesses");
    site.Paragraph(home,
                   "We help small and medium companies plan, finance and run their next step. Tell us where you "
                   "want to be in three years, and we will work out the road with you.",
                   C::kMain);
    site.Link(home, "See what we offer", services, C::kMain);
    // The side column's heading starts level with the main paragraph, since both look only at
    // their own place and the wide one.
    site.Heading(home, 2, "Opening hours", C::kSide);
    site.Paragraph(home, "Monday to Friday, 8:30 to 17:30.\r\nSaturday by appointment.", C::kSide);
    site.Link(home, "Write to us", contact, C::kSide);

    site.Heading(services, 1, "Services");
    site.Sections(
        services,
        {{"Business plans", "A plan your bank and your team can read: market, numbers and the steps to get there."},
         {"Bookkeeping", "Monthly accounts, tax returns and payroll, delivered on time and explained plainly."},
         {"Growth workshops", "One-day sessions for owners and teams on pricing, hiring and new markets."}},
        C::kMain);
    site.Picture(services, Scene::Desk, "office_desk", Q(60, 120, 180), Q(150, 110, 70), C::kSide, 220);

    site.Heading(about, 1, "About us");
    site.Paragraph(about,
                   "Harbor Consulting was founded by two accountants who wanted to spend more time with their "
                   "clients than with their spreadsheets. Today six advisers work from our office by the old "
                   "harbour.",
                   C::kMain);
    site.Paragraph(about, "We answer every message within one working day.", C::kMain);
    site.Picture(about, Scene::Sunset, "harbour_view", Q(70, 110, 170), Q(30, 70, 110), C::kSide, 200);

    site.ContactPage(contact, "Harbor Consulting\r\n12 Quay Street\r\nPort Town\r\n\r\nPhone: 555 0100",
                     "office@example.com");
    site.Finish();
    doc.SetTitle("Harbor Consulting");
}

void Portfolio(CKJDoc& doc)
{
    // Nine values: with no menu text colour, the menu takes the band text colour.
    const Theme theme{RGB(28, 28, 30), RGB(225, 225, 220), RGB(240, 200, 120), RGB(12, 12, 14),  RGB(240, 240, 235),
                      RGB(40, 40, 44), RGB(240, 200, 120), "Verdana",          "Times New Roman"};
    SiteMaker site(doc, theme, "Lena Hart Photography");
    using C = SiteMaker::Column;
    CPage* home = site.Home();
    CPage* gallery = site.AddPage("Gallery");
    CPage* about = site.AddPage("About");
    CPage* contact = site.AddPage("Contact");
    site.Picture(home, Scene::Mountains, "alpine_morning", Q(110, 150, 200), Q(70, 110, 80), C::kWide, 300);
    site.Heading(home, 1, "Landscapes in quiet light");
    site.Paragraph(home,
                   "Mountains, coasts and forests photographed at dawn and dusk. Prints, licences and "
                   "commissions on request.",
                   C::kMain);
    site.Link(home, "Browse the gallery", gallery, C::kSide);

    site.Heading(gallery, 1, "Gallery");
    struct Shot {
        Scene scene;
        const char* name;
        QColor a, b;
    };
    const Shot shots[] = {{Scene::Sunset, "coast_at_dusk", Q(120, 90, 160), Q(40, 60, 110)},
                          {Scene::Forest, "pine_forest", Q(160, 200, 170), Q(40, 110, 60)},
                          {Scene::Mountains, "high_ridge", Q(150, 170, 220), Q(90, 90, 120)},
                          {Scene::Sunset, "harbour_evening", Q(200, 110, 90), Q(30, 80, 120)}};
    // Pictures alternate between main and side, 510 and 300 wide and 190 high. Pictures 0 and 1
    // share a row, and 2 and 3 fall below them in their own columns.
    for (int i = 0; i < 4; ++i)
        site.Picture(gallery, shots[i].scene, shots[i].name, shots[i].a, shots[i].b, i % 2 ? C::kSide : C::kMain, 190);
    // Without this, the wide paragraph would still start below both columns, because a wide place
    // looks at all three. EndRow also moves the column places to the same line.
    site.EndRow(gallery);
    site.Paragraph(gallery, "Every picture is available as a fine art print in three sizes.");

    site.Heading(about, 1, "About Lena");
    site.Paragraph(about,
                   "I have walked and photographed the hills for fifteen years. My pictures have appeared in "
                   "travel magazines and hang in hotels and homes across the country.",
                   C::kMain);
    site.Picture(about, Scene::Forest, "forest_path", Q(200, 220, 200), Q(60, 120, 70), C::kSide, 200);

    site.ContactPage(contact, "For prints, licences and commissions, send a few words about what you need.",
                     "studio@example.com");
    site.Finish();
    doc.SetTitle("Lena Hart Photography");
}

void Restaurant(CKJDoc& doc)
{
    // light bands: a text inserted into one reads there as on the pages
    const Theme theme{RGB(252, 247, 238), RGB(60, 45, 35),  RGB(120, 40, 30),  RGB(242, 228, 210), RGB(120, 40, 30),
                      RGB(60, 90, 50),    RGB(150, 60, 30), "Times New Roman", "Times New Roman",  RGB(255, 255, 255)};
    SiteMaker site(doc, theme, "Olive & Thyme");
    using C = SiteMaker::Column;
    CPage* home = site.Home();
    CPage* menu = site.AddPage("Menu");
    CPage* visit = site.AddPage("Find Us");
    CPage* book = site.AddPage("Reservations");
    site.Picture(home, Scene::Table, "dining_room", Q(200, 140, 80), Q(110, 70, 40), C::kWide, 240);
    site.Heading(home, 1, "Mediterranean kitchen, local produce");
    site.Paragraph(home,
                   "Fresh pasta every morning, vegetables from the farms around town and a wood oven that never "
                   "goes cold. Lunch and dinner, six days a week.",
                   C::kMain);
    site.Link(home, "Book a table", book, C::kMain);
    site.Heading(home, 2, "Today's special", C::kSide);
    site.Paragraph(home, "Slow-cooked lamb with rosemary potatoes and a glass of house red.", C::kSide);

    site.Heading(menu, 1, "Menu");
    site.Sections(
        menu,
        {{"Starters",
          "Bruschetta with tomato and basil 6.50\r\nGrilled halloumi with mint 7.00\r\nSoup of the day 5.50"},
         {"Mains",
          "Tagliatelle with wild mushrooms 14.00\r\nSea bass with fennel and lemon 19.50\r\nLamb with rosemary 21.00"},
         {"Desserts", "Orange and almond cake 6.00\r\nPanna cotta with berries 6.50"}},
        C::kMain);
    // The side picture starts level with the first section, just under the wide title.
    site.Picture(menu, Scene::Plate, "pasta_plate", Q(150, 110, 80), Q(230, 200, 120), C::kSide, 240);

    site.Heading(visit, 1, "Find us");
    site.Paragraph(visit,
                   "Olive & Thyme\r\n3 Market Square\r\nOld Town\r\n\r\nTuesday to Sunday, 12:00 to 15:00 and "
                   "18:00 to 23:00.",
                   C::kMain);
    site.Picture(visit, Scene::Plate, "wood_oven_pizza", Q(120, 80, 60), Q(210, 90, 50), C::kSide, 220);

    site.ContactPage(book, "Tell us the day, the time and how many you are; we confirm every booking by mail.",
                     "tables@example.com");
    site.Finish();
    doc.SetTitle("Olive & Thyme");
}

void Festival(CKJDoc& doc)
{
    // light bands: a text inserted into one reads there as on the pages
    const Theme theme{RGB(255, 251, 240), RGB(40, 30, 60),   RGB(150, 30, 110), RGB(240, 228, 245), RGB(150, 30, 110),
                      RGB(150, 30, 110),  RGB(120, 30, 140), "Trebuchet MS",    "Verdana",          RGB(255, 255, 255)};
    SiteMaker site(doc, theme, "Riverside Summer Festival");
    using C = SiteMaker::Column;
    CPage* home = site.Home();
    CPage* programme = site.AddPage("Programme");
    CPage* tickets = site.AddPage("Tickets");
    CPage* contact = site.AddPage("Contact");
    site.Picture(home, Scene::Stage, "main_stage", Q(240, 120, 200), Q(250, 210, 90), C::kWide, 240);
    site.Heading(home, 1, "Three days of music by the river");
    site.Paragraph(home,
                   "Twenty bands, two stages, food from every corner of the world and a children's field with "
                   "games all day. 14 to 16 August in Riverside Park.",
                   C::kMain);
    // Two links one below the other in the main column, under the paragraph.
    site.Link(home, "See the programme", programme, C::kMain);
    site.Link(home, "Get your tickets", tickets, C::kMain);
    // The side picture starts right under the wide heading, beside the paragraph and the links.
    site.Picture(home, Scene::Balloons, "balloons", Q(230, 90, 150), Q(90, 140, 230), C::kSide, 160);

    site.Heading(programme, 1, "Programme");
    site.Sections(
        programme,
        {{"Friday",
          "18:00 Opening with the Riverside Brass Band\r\n20:00 Folk on the river stage\r\n22:00 Night concert"},
         {"Saturday", "11:00 Children's field opens\r\n15:00 Young bands contest\r\n21:00 Headliner on the main stage"},
         {"Sunday", "10:00 Jazz breakfast\r\n14:00 Choirs of the region\r\n18:00 Closing party"}},
        C::kMain);
    site.Picture(programme, Scene::Stage, "river_stage", Q(90, 200, 240), Q(250, 150, 80), C::kSide, 220);

    site.Heading(tickets, 1, "Tickets");
    site.Paragraph(tickets, "Day ticket 25.00\r\nWeekend ticket 60.00\r\nChildren under twelve free", C::kMain);
    site.Paragraph(tickets, "Tickets are sold at the gate and reserved through our contact form.", C::kMain);
    site.Picture(tickets, Scene::Balloons, "party_balloons", Q(250, 160, 60), Q(150, 80, 200), C::kSide, 200);

    site.ContactPage(contact, "Questions about tickets, stalls or playing at the festival? Write to the team.",
                     "team@example.com");
    site.Finish();
    doc.SetTitle("Riverside Summer Festival");
}

} // namespace

// Fills doc with the tutorial site; the site's title is set last.
void BuildTutorialSite(CKJDoc& doc) { Tutorial(doc); }

const std::vector<SampleTemplate>& SampleTemplates()
{
    // A function-local static, built once on the first call. Each entry pairs a file name with the
    // function that fills a document with that template.
    static const std::vector<SampleTemplate> templates = {
        {"Business.kjproj", Business},
        {"Photography.kjproj", Portfolio},
        {"Restaurant.kjproj", Restaurant},
        {"Festival.kjproj", Festival},
    };
    return templates;
}
