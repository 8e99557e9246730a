/*
 * These tests build CGalleryItem objects from small single-colour pictures made by MakePicture and
 * check each derived result of the gallery: the strip height, which picture m_nCurrent selects,
 * thumbnail sizes and names, layout positions, the generated HTML, exported files, archive round
 * trips and painted pixels. Layout, HTML, export and drawing all read each picture's m_pLinked
 * thumbnail, so the tests call MakeScaledCopy first. A picture that has no thumbnail gets no cell
 * in the strip.
 */
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/DcTestSupport.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/GalleryItem.h"
#include "support/ExternalTools.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An Image item with a plain picture of the given size.
CImageItem* MakePicture(const char* name, int width, int height, std::uint32_t colour = 0x3366CC)
{
    auto* image = new CImageItem;
    image->m_strName = name;
    image->m_picture.Create(width, height);
    image->m_picture.FillRect(colour);
    // The render size starts out equal to the picture size, and the thumbnail scaling reads it; a
    // test can overwrite it afterwards, as the thumbnail test does with the height.
    image->m_nRenderWidth = width;
    image->m_nRenderHeight = height;
    SaveItemPictureTemp(*image);
    image->Render(0);
    image->RecalcLayout();
    return image;
}

TEST(GalleryItem, StripHeightAndCurrentPicture)
{
    CGalleryItem g;
    // Default strip: 70 plus 25 plus twice the 13 of cell padding, border and padding (10 + 1 +
    // 2), which is 121 pixels. The HTML test's 121px strip div uses the same figure.
    EXPECT_EQ(g.GetStripHeight(), 70 + 25 + 2 * (10 + 1 + 2));
    // With no pictures there is nothing to show, so the lookup yields null.
    EXPECT_EQ(GetGalleryPicture(g), nullptr);
    g.AddPicture(MakePicture("a", 4, 4));
    g.AddPicture(MakePicture("b", 4, 4));
    g.AddPicture(MakePicture("c", 4, 4));
    // Indexes 0 and 2 select themselves. Out-of-range indexes 5, 3 and -1 fall back to the first
    // picture.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {5, 0}, {3, 0}, {-1, 0}};
    for (auto [index, shown] : cases) {
        g.m_nCurrent = index;
        EXPECT_EQ(GetGalleryPicture(g), g.m_pictures[size_t(shown)].get()) << index;
    }
}

TEST(GalleryItem, ThumbnailSizesNamesAndExtension)
{
    struct Case {
        int mode, renderW, renderH;
        bool jpeg;
        int thumbW, thumbH;
    };
    // Mode 0 scales to a height of 70 (200x100 to 140x70). Mode 2 also does: 100*70/300 truncates
    // to 23. Mode 1 scales to a width of 100 (200x100 to 100x50). Mode 3 scales to a width of 100
    // without a cap (50x200 to 100x400).
    const Case cases[] = {
        {0, 200, 100, false, 140, 70}, {2, 100, 300, true, 23, 70}, {1, 200, 100, false, 100, 50},
        {3, 50, 200, true, 100, 400},  {0, 200, 0, false, 200, 0}, // no render size: a copy without scaling, never a division by zero
    };
    for (const Case& c : cases) {
        // Mode and width are folded into one trace number, for example 2100 for mode 2 and width
        // 100.
        SCOPED_TRACE(c.mode * 1000 + c.renderW);
        CGalleryItem g;
        // The picture itself needs at least one pixel of height. The zero render height is set
        // afterwards so that it reaches MakeScaledCopy.
        std::unique_ptr<CImageItem> image(MakePicture("pic", c.renderW, std::max(c.renderH, 1)));
        image->m_nRenderHeight = c.renderH;
        image->m_bJpegSource = c.jpeg;
        g.m_nThumbMode = c.mode;
        MakeScaledCopy(g, *image);
        ASSERT_TRUE(image->m_pLinked);
        const CBitmapItem& thumb = *image->m_pLinked;
        if (c.renderH == 0) {
            EXPECT_EQ(thumb.m_bitmap.GetWidth(), c.renderW);
            continue;
        }
        EXPECT_EQ(thumb.m_bitmap.GetWidth(), c.thumbW);
        EXPECT_EQ(thumb.m_bitmap.GetHeight(), c.thumbH);
        EXPECT_EQ(thumb.m_nWidth, c.thumbW);
        EXPECT_EQ(thumb.m_nHeight, c.thumbH);
        // The thumbnail's name is the same in every case, whatever size it was scaled to.
        EXPECT_EQ(thumb.m_strName, "pic_100x70");
        EXPECT_EQ(thumb.m_strBaseName, "pic_100x70");
        if (c.jpeg) {
            EXPECT_EQ(thumb.m_strExtension, ".jpg");
        }
    }
}

TEST(GalleryItem, LayoutCentresPictureAndStrip)
{
    CGalleryItem g;
    g.m_nWidth = 600;
    g.m_nHeight = 400;
    g.AddPicture(MakePicture("a", 200, 100));
    g.AddPicture(MakePicture("b", 140, 70));
    g.AddPicture(MakePicture("nothumb", 50, 50));
    g.m_nCurrent = 1;
    // The third picture gets no thumbnail, so the strip holds only two cells.
    MakeScaledCopy(g, *g.m_pictures[0]);
    MakeScaledCopy(g, *g.m_pictures[1]);
    g.RecalcLayout();
    const int S = g.GetStripHeight();
    const CImageItem& current = *g.m_pictures[1];
    EXPECT_EQ(current.m_nX, (600 - current.m_nWidth) / 2);
    // The view is the box above the strip (400 - S), and the current picture is centred in it.
    EXPECT_EQ(current.m_nY, ((400 - S) - current.m_nHeight) / 2);
    // Two thumbnails of 140 x 70, each taking 140 + 20 + 2 + 1.
    const int run = 2 * (140 + 2 * 10 + 2 + 1);
    // The run of cells is 326, so (600 - 326) / 2 = 137 pixels of centring plus the left inset.
    const int offset = (600 - run) / 2 + g.m_nInset[SIDE_LEFT];
    const CBitmapItem& t0 = *g.m_pictures[0]->m_pLinked;
    const CBitmapItem& t1 = *g.m_pictures[1]->m_pLinked;
    // Each thumbnail sits 3 pixels (border 1 plus padding 2) into its cell, and the second cell
    // starts 163 pixels after the first.
    EXPECT_EQ(t0.m_nX, 3 + offset);
    EXPECT_EQ(t1.m_nX, 163 + 3 + offset);
    // The thumbnails start the strip's cell padding of 10 below the top of the strip.
    EXPECT_EQ(t0.m_nY, 400 - S + 10);

    // A strip wider than the gallery starts at the left inset.
    g.m_nWidth = 100;
    g.RecalcLayout();
    EXPECT_EQ(t0.m_nX, 3 + g.m_nInset[SIDE_LEFT]);
}

TEST(GalleryItem, HtmlOfViewAndStrip)
{
    CGalleryItem g;
    g.m_strName = "Holiday";
    g.m_nWidth = 500;
    g.m_nHeight = 400;
    g.AddPicture(MakePicture("a", 20, 10));
    g.AddPicture(MakePicture("b", 20, 10));
    g.AddPicture(MakePicture("c", 20, 10));
    MakeScaledCopy(g, *g.m_pictures[0]);
    // Picture b has no thumbnail and is missing from the expected cells, while a and c appear in
    // order.
    MakeScaledCopy(g, *g.m_pictures[2]);
    g.m_pictures[0]->m_strThirdName = "beach day.png";
    g.m_pictures[0]->m_pLinked->m_strThirdName = "beach thumb.jpg";
    g.m_pictures[2]->m_strThirdName = "c.png";
    g.m_pictures[2]->m_pLinked->m_strThirdName = "c_100x70.jpg";
    // The low byte becomes the red part, so 0x0000FF is written as #FF0000.
    g.m_crThumbBorder = 0x0000FF;
    CPageOutput out;
    g.WriteHtml(out);
    // Spaces in file names are percent-encoded in both the src and the url() of the click handler.
    const CString cell =
        "<td><img alt=\"[]\" src=\"%s\" width=\"140\" height=\"70\" style=\"cursor:pointer; padding:2px; background-color:#FFFFFF; "
        "border:1px solid #FF0000;\" onClick=\"document.getElementById('Holiday').style.backgroundImage='url(%s)';\"></td>";
    const CString expected = "<div style=\"" + g.GetStyle()
        + " overflow:hidden;\">"
          "<div style=\"width:100%; height:279px; overflow: hidden; background-image:url('beach%20day.png'); background-repeat:no-repeat; "
          "background-position: center center;  text-align:center;\" id=\"Holiday\"></div>"
          "<div style=\"width:100%; height:121px; overflow: auto; text-align:center;\" tabindex=\"0\"><table cellpadding=\"10\" align=\"center\"><tr valign=\"bottom\">"
        + CString::Formatted(cell.GetString(), "beach%20thumb.jpg", "beach%20day.png")
        + CString::Formatted(cell.GetString(), "c_100x70.jpg", "c.png") + "</tr></table>\r\n</div>\r\n</div>\r\n";
    EXPECT_EQ(out.m_strBody, expected);
}

// The view, the strip and the padding fill the gallery's box: the page's box is the
// canvas's.
TEST(GalleryItem, ViewLeavesRoomForStripAndPadding)
{
    struct Case {
        int height, padding, view;
    } const cases[] = {{400, 0, 279}, {400, 8, 263}, {537, 8, 400}, {100, 8, 0}};
    for (const Case& c : cases) {
        CGalleryItem g;
        g.m_nWidth = 500;
        g.m_nPadding = c.padding;
        g.RecalcLayout();
        // The height is set after RecalcLayout, and WriteHtml still uses this new value.
        g.m_nHeight = c.height;
        CPageOutput out;
        g.WriteHtml(out);
        EXPECT_NE(out.m_strBody.Find(CString::Formatted("height:%dpx; overflow: hidden; background-image", c.view)), -1)
            << c.height << " " << c.padding << ": " << out.m_strBody.GetString();
    }
}

TEST(GalleryItem, HtmlEscapesNamesAndNeedsNoPicture)
{
    CGalleryItem g;
    // A height of 50 is below the strip's 121, which gives the zero-height view checked below.
    g.m_nHeight = 50; // smaller than the strip
    CPageOutput empty;
    g.WriteHtml(empty);
    // the generated id stands in for the missing name; the item keeps its own
    EXPECT_EQ(g.m_strName, CString());
    EXPECT_NE(empty.m_strBody.Find(CString::Formatted("id=\"id%d\"", g.m_nSerial)), -1) << empty.m_strBody.GetString();
    EXPECT_NE(empty.m_strBody.Find("height:0px; overflow: hidden; background-image:url('');"), -1);
    // a strip without pictures has no row: a row without cells is invalid
    EXPECT_NE(empty.m_strBody.Find("<table cellpadding=\"10\" align=\"center\"></table>"), -1)
        << empty.m_strBody.GetString();
    EXPECT_EQ(empty.m_strBody.Find("<tr"), -1);

    // The name holds both quote kinds: the attribute gets &quot;, the script string gets \' and
    // \x22, and the file name is percent-encoded including ', ( and ).
    g.m_strName = "a'b\"c";
    g.AddPicture(MakePicture("x", 8, 8));
    MakeScaledCopy(g, *g.m_pictures[0]);
    g.m_pictures[0]->m_strThirdName = "it's (1).png";
    CPageOutput out;
    g.WriteHtml(out);
    EXPECT_NE(out.m_strBody.Find("id=\"a'b&quot;c\""), -1);
    EXPECT_NE(out.m_strBody.Find("getElementById('a\\'b\\x22c').style.backgroundImage='url(it%27s%20%281%29.png)';"),
              -1);
    // The assembled page must produce no errors from the HTML checker.
    out.AssemblePage();
    EXPECT_EQ(testsupport::TidyErrors(QByteArray(out.m_strFinalPage.GetString())), QByteArray());
}

TEST(GalleryItem, ExportWritesPicturesAndThumbnailsThatThePageNames)
{
    QTemporaryDir dir;
    CPublishContext context;
    // The output root needs a trailing separator.
    context.m_strOutputRoot = CString::FromQString(dir.path()) + "/";
    CGalleryItem g;
    g.m_strName = "G";
    g.m_nWidth = 400;
    g.m_nHeight = 300;
    g.AddPicture(MakePicture("red", 40, 20, 0xFF0000));
    g.AddPicture(MakePicture("blue", 20, 40, 0x0000FF));
    for (auto& p : g.m_pictures)
        MakeScaledCopy(g, *p);
    EXPECT_TRUE(g.ExportFiles(context));
    CPageOutput out;
    g.WriteHtml(out);
    const QByteArray html(out.m_strBody.GetString());
    // Two pictures plus their two thumbnails make four files. Each must exist on disk, and the
    // page must name each one.
    ASSERT_EQ(context.GetFileCount(), 4);
    for (const auto& f : context.GetFiles()) {
        EXPECT_TRUE(QFile::exists(f->m_strLocalPath.ToQString())) << f->m_strLocalPath.GetString();
        EXPECT_TRUE(html.contains(f->m_strRemoteName.GetString())) << f->m_strRemoteName.GetString();
    }
}

TEST(GalleryItem, RecordRoundTripKeepsPicturesAndThumbnails)
{
    CGalleryItem g;
    g.m_nThumbMode = 1;
    g.m_nThumbWidth = 50;
    g.m_nCurrent = 1;
    g.m_crThumbBack = 0x123456;
    g.AddPicture(MakePicture("a", 30, 20));
    g.AddPicture(MakePicture("b", 10, 40));
    MakeScaledCopy(g, *g.m_pictures[1]);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Loading reads Serialize then SerializeExtra in the same order. A remaining count of 0
        // shows the reader consumed exactly what was written.
        g.Serialize(ar, kVersionCurrent);
        g.SerializeExtra(ar, kVersionCurrent);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CGalleryItem back;
    back.Serialize(ar, kVersionCurrent);
    back.SerializeExtra(ar, kVersionCurrent);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    ASSERT_EQ(back.m_pictures.size(), 2u);
    EXPECT_EQ(back.m_nThumbMode, 1);
    EXPECT_EQ(back.m_nThumbWidth, 50);
    EXPECT_EQ(back.m_nCurrent, 1);
    EXPECT_EQ(back.m_crThumbBack, 0x123456u);
    // Only the second picture had a thumbnail, and it comes back at m_nThumbWidth (50) while its
    // source stays 10 wide.
    EXPECT_FALSE(back.m_pictures[0]->m_pLinked);
    ASSERT_TRUE(back.m_pictures[1]->m_pLinked);
    EXPECT_EQ(back.m_pictures[1]->m_pLinked->m_bitmap.GetWidth(), 50);
    EXPECT_EQ(back.m_pictures[1]->m_picture.GetWidth(), 10);
    EXPECT_TRUE(back.m_pictures[1]->StateBitmap(0).IsValid());
}

TEST(GalleryItem, DamagedPictureCountIsRefused)
{
    CGalleryItem g;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The item part is written as usual, then nine ones, then the value that the loader reads
        // as the picture count.
        g.CItem::Serialize(ar, kVersionCurrent);
        for (int i = 0; i < 9; ++i)
            ar << std::int32_t(1);
        ar << std::int32_t(0x7FFFFFFF);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CGalleryItem back;
    // A count of 0x7FFFFFFF with no data behind it must raise CArchiveException.
    EXPECT_THROW(back.Serialize(ar, kVersionCurrent), CArchiveException);
}

TEST(GalleryItem, PaintsPictureAndFramedThumbnails)
{
    // Drawing into the image needs the GUI application.
    dctest::EnsureGuiApplication();
    CGalleryItem g;
    g.m_nWidth = 300;
    g.m_nHeight = 250;
    g.AddPicture(MakePicture("big", 60, 40, 0x00FF00));
    MakeScaledCopy(g, *g.m_pictures[0]);
    g.RecalcLayout();
    QImage image(300, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CDC dc(&image);
        g.Draw(&dc);
    }
    // Where the page shows them: the big picture centred in the view above the strip, the
    // thumbnail in its cell at the strip's left edge (the stylesheet's tables have no
    // margin), its border and padding around it.
    const int left = g.m_nInset[SIDE_LEFT], top = g.m_nInset[SIDE_TOP];
    // The view spans the width inside the insets and the height given by ViewHeight, and the big
    // picture is centred in that box.
    const int viewWidth = 300 - left - g.m_nInset[SIDE_RIGHT], view = g.ViewHeight();
    const int bigX = left + (viewWidth - 60) / 2, bigY = top + (view - 40) / 2;
    EXPECT_EQ(image.pixel(bigX, bigY), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(bigX + 59, bigY + 39), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(bigX - 1, bigY + 20), qRgb(255, 255, 255));
    const CBitmapItem& t = *g.m_pictures[0]->m_pLinked;
    // The thumbnail's first pixel lies past the cell padding 10, border 1 and padding 2, counted
    // from the top of the strip and from its left edge.
    const int x = left + 10 + 1 + 2, y = top + view + 10 + 1 + 2; // cell padding, border, padding
    EXPECT_EQ(image.pixel(x, y), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(x + t.m_nWidth - 1, y + t.m_nHeight - 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(x - 1, y + 5), qRgb(255, 255, 255)); // thumbnail padding
    // Outward from the thumbnail: 2 pixels of white padding, then 1 of grey border, then the
    // cell's white padding.
    EXPECT_EQ(image.pixel(x - 3, y + 5), qRgb(128, 128, 128)); // thumbnail border
    EXPECT_EQ(image.pixel(x - 4, y + 5), qRgb(255, 255, 255)); // the cell's padding
}

} // namespace
