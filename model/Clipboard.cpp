/*
 * Moves selections of canvas items through a binary item stream and holds small item-model
 * helpers. WriteSelection writes a count, then each selected child's type code and record, then
 * the extras of every written item in the same order. PasteItems reads that layout into scratch
 * items and only then gives them to the group, drawing fresh serials from the shared object
 * counter and pointing clone and slider references at the new numbers. PasteItemStream runs the
 * read over raw bytes and rolls back the counters when the stream is damaged. The picture helpers
 * re-encode a picture's pixels into its stored bytes after a resize, crop or pattern fill.
 */
#include "model/Clipboard.h"
#include "model/OutputPaths.h"

#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Png.h"
#include "framework/core/KeptState.h"
#include "model/GroupItem.h"
#include "model/ItemFactory.h"
#include "model/SizeLimits.h"
#include "model/ItemTypes.h"
#include "model/Picture.h"
#include "model/PublishContext.h"
#include "model/WString.h"
#include "model/items/ImageCloneItem.h"

#include <QtGui/QImage>

#include <algorithm>

#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

// Answers from the type's trait table, so the clone substitution in WriteSelection follows
// whatever types carry the picture trait.
bool IsPictureItemType(int type) { return ItemTypeHas(type, kTraitPicture); }

namespace {

// Takes the next serial from the global object counter and stores it back: with the counter at 40,
// calls give 41, then 42. PasteItemStream resets the counter to undo the draws of a failed paste.
int NextSerial()
{
    const int serial = GetObjectCounter() + 1;
    SetObjectCounter(serial);
    return serial;
}

} // namespace

// The layout must match PasteItems: all records first, then all extras, in the same order, because
// the reader builds every item before it reads any extras. Writing the extras inside the first
// loop would put them where the reader expects the next type code.
void WriteSelection(const CGroupItem& group, CArchive& ar, bool clonePictures)
{
    ar << std::int32_t(group.CountFlaggedChildren());
    // The clones stand in for their pictures until the extras are written too.
    std::vector<std::unique_ptr<CItem>> standIns;
    // Holds the object actually written for each selected child (the clone where one stood in), so
    // the extras loop writes the extras of the same objects whose records went out.
    std::vector<CItem*> written;
    for (const auto& child : group.GetChildren()) {
        if (!child->m_bSelected)
            continue;
        CItem* item = child.get();
        // The clone is built only from the source's serial, text, size and position. On paste,
        // PasteItems points m_nSourceId at the copy's new serial when the source came along in the
        // same stream; otherwise it keeps naming the original.
        if (clonePictures && IsPictureItemType(item->m_nType)) {
            auto clone = std::make_unique<CImageCloneItem>();
            clone->m_nSourceId = item->m_nSerial;
            clone->m_strText = item->m_strText;
            clone->m_bSelected = 1;
            clone->m_nWidth = item->m_nWidth;
            clone->m_nHeight = item->m_nHeight;
            clone->m_nX = item->m_nX;
            clone->m_nY = item->m_nY;
            clone->m_bPositioned = 1;
            item = clone.get();
            standIns.push_back(std::move(clone));
        }
        ar << std::int32_t(item->m_nType);
        item->Serialize(ar, kVersionMemory);
        written.push_back(item);
    }
    for (CItem* item : written)
        item->SerializeExtra(ar, kVersionMemory);
}

// Types that are not in the switch, such as 1, 3 and 15, return null and keep their names on
// paste. Type 11 gives a bare number, such as "7".
const char* GetPasteNamePattern(int type)
{
    switch (type) {
    case 2: return "Div%d";
    case 4: return "Input%d";
    case 5: return "Combo%d";
    case 6: return "Button%d";
    case 7: return "TextArea%d";
    case 8: return "Check%d";
    case 9: return "Radio%d";
    case 10: return "Link%d";
    case 11: return "%d";
    case 12: return "Pre%d";
    case 13: return "Image%d";
    case 14: return "Text%d";
    case 16: return "ImageButton%d";
    case 17: return "Form%d";
    case 18: return "YouTube%d";
    case 19: return "Map%d";
    case 20: return "Video%d";
    case 21: return "Shape%d";
    case 22: return "Flash%d";
    case 23: return "Marquee%d";
    case 24: return "PHP%d";
    case 25: return "Gallery%d";
    case 26: return "Clone%d";
    case 27: return "Audio%d";
    case 28: return "GIF%d";
    case 29: return "Menu%d";
    case 30: return "Email%d";
    case 31: return "PayPal%d";
    case 32: return "Date%d";
    case 33: return "List%d";
    case 34: return "Table%d";
    case 37: return "Symbol%d";
    case 41: return "Slider%d";
    default: return nullptr;
    }
}

// Any exception from the read stages leaves the items only in scratch, where the unique_ptrs free
// them, so the group is untouched.
int PasteItems(CGroupItem& group, CArchive& ar, int& counter, bool rename)
{
    std::int32_t count = 0;
    ar >> count;
    // Every item takes at least its type code: a count the bytes cannot hold is damage.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ar.CheckCount(count, 4);
    // The whole stream is read before the group sees any of it, so that damage anywhere
    // (a short record, an unknown type code) leaves the group as it was.
    std::vector<std::unique_ptr<CItem>> scratch;
    // The reserve comes after CheckCount has tied the count to the stream's bytes, so a damaged
    // count cannot request a giant allocation.
    scratch.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        scratch.push_back(ReadTypedItem(ar, kVersionMemory));
        // Sizes the open would refuse would make a save of the project that does not open:
        // they are held to what a project holds.
        CItemList inside{scratch.back().get()};
        scratch.back()->CollectItems(inside);
        for (CItem* item : inside)
            HoldToLayoutLimits(*item);
    }
    // Extras are read only after every record, matching WriteSelection's order. A failure here
    // still leaves the group as it was, because nothing has been added yet.
    for (auto& item : scratch)
        item->SerializeExtra(ar, kVersionMemory);
    std::vector<CItem*> pasted;
    for (auto& item : scratch) {
        pasted.push_back(item.get());
        // Ownership passes to the group here. The pasted list keeps raw pointers to the top-level
        // items for renaming and for the count that is returned.
        group.AddChild(item.release());
    }

    // Fresh serials at every depth, so that no reference by serial becomes ambiguous;
    // clones whose source was pasted with them follow it.
    CItemList all;
    // Each top-level item is followed by everything CollectItems gathers inside it, so children of
    // pasted groups get fresh serials too.
    for (CItem* item : pasted) {
        all.push_back(item);
        item->CollectItems(all);
    }
    // Maps each old serial to its fresh one. When two items share an old serial, emplace keeps the
    // first mapping, so references resolve to the first of them.
    std::map<int, int> renumbered;
    for (CItem* item : all) {
        const int fresh = NextSerial();
        renumbered.emplace(item->m_nSerial, fresh);
        item->m_nSerial = fresh;
    }
    // An id of 0 is left alone. An id that is not in the map keeps naming an object outside the
    // paste. For example, a clone with source 12, where 12 was pasted and became 57, now names 57.
    const auto follow = [&renumbered](int& id) {
        const auto it = id != 0 ? renumbered.find(id) : renumbered.end();
        if (it != renumbered.end())
            id = it->second;
    };
    for (CItem* item : all) {
        if (auto* clone = dynamic_cast<CImageCloneItem*>(item))
            follow(clone->m_nSourceId);
        // a slider's slides name their slider by serial: the copy's name the copy
        if (auto* group = dynamic_cast<CGroupItem*>(item))
            follow(group->m_nMaster1Id);
    }

    if (rename) {
        // Pasted objects are new on the server, at every depth.
        for (CItem* item : all)
            item->m_nUploadState = 0;
        // Only top-level items are renamed; children inside pasted groups keep their names. The
        // counter advances only for types with a pattern. With the counter at 5, a Text item that
        // has a base name gets base "File5" and name "Text5", and leaves the counter at 6. An item
        // of type 3 would take base "File5" and leave the counter at 5.
        for (CItem* item : pasted) {
            if (!item->m_strBaseName.IsEmpty())
                item->m_strBaseName.Format("File%d", counter);
            if (const char* pattern = GetPasteNamePattern(item->m_nType)) {
                item->m_strName = CString::Formatted(pattern, counter);
                ++counter;
            }
        }
    }
    // Counts top-level items only, not the nested ones that also received serials.
    return int(pasted.size());
}

int PasteItemStream(CGroupItem& group, const void* data, std::size_t size, int& counter, bool rename)
{
    // Both counters are captured before any read, so a failure can give back the serials
    // NextSerial drew and the names renaming used.
    const int serials = GetObjectCounter();
    const int names = counter;
    try {
        CMemFile file(static_cast<const BYTE*>(data), size);
        CArchive ar(&file, CArchive::load);
        return PasteItems(group, ar, counter, rename);
    } catch (const CArchiveException&) {
    } catch (const CMemoryException&) {
    }
    // Reached only after one of the two caught exceptions; any other exception propagates without
    // this rollback.
    SetObjectCounter(serials);
    counter = names;
    return -1;
}

int ExportFileRecord(CSiteObject& record, CPublishContext& context)
{
    CString name = record.GetFileName();
    // The name comes from a project file: it may not lead outside the output folder.
    if (name.Find('/') >= 0 || name.Find('\\') >= 0 || name.IsEmpty() || name[0] == '.')
        name = SafeFileNameText(name);
    // Falls back to the record's serial, such as "42", when sanitizing leaves nothing.
    if (name.IsEmpty())
        name.Format("%d", record.m_nSerial);
    // The name is joined by plain concatenation, so the file lands inside the root folder only
    // when m_strOutputRoot ends with a separator.
    const CString path = context.m_strOutputRoot + name;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    // An empty blob still creates the file, with zero bytes.
    if (record.m_blob.Size())
        file.Write(record.m_blob.Data(), UINT(record.m_blob.Size()));
    file.Close();
    context.AddFile(path, name, kPublishFileScript, &record.m_nUploadState);
    return 1;
}

CString GetFolderPath(const CSiteObject* page)
{
    CString path;
    int depth = 0;
    // Starts at the page's parent, so the page's own name is left out. Each step prepends, so a
    // page under "mid" under "top" gives "top/mid/". The depth cap of 256 ends the walk even if
    // the parent links form a loop.
    for (const CSiteObject* f = page ? page->m_pParent : nullptr; f && depth < 256; f = f->m_pParent, ++depth)
        path = f->GetFileName() + "/" + path;
    return path;
}

void MakeSafeFileName(CSiteObject& object, const char* text)
{
    // When SafeFileNameText returns nothing, the serial written as a number, such as "42", becomes
    // the base name.
    object.m_strBaseName = SafeFileNameText(text);
    if (object.m_strBaseName.IsEmpty())
        object.m_strBaseName.Format("%d", object.m_nSerial);
}

void SetNameFromText(CItem& item, const char* text)
{
    if (!text)
        return;
    // An empty text clears the name, unlike a null one, which changes nothing.
    if (!*text) {
        item.m_strName.Empty();
        return;
    }
    CString kept;
    // Bytes outside ASCII letters, digits and '_' are dropped one by one, so a multibyte character
    // vanishes whole. "3d view" gives "3dview" and then "id3dview". "!!" keeps nothing and becomes
    // just "id".
    for (const char* p = text; *p; ++p) {
        const unsigned char c = (unsigned char)*p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            kept += char(c);
    }
    const unsigned char first = kept.IsEmpty() ? 0 : (unsigned char)kept[0];
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))
        item.m_strName = kept;
    else
        item.m_strName = "id" + kept;
}

int DrawTextWithFallback(CDC* dc, const CWString* text, RECT* rect)
{
    if (!dc || !rect)
        return 0;
    // A single space stands in for a missing or empty text, so the measured rectangle still has
    // one line's height.
    const QString s = (text && !text->IsEmpty()) ? text->ToQString() : QStringLiteral(" ");
    return dc->DrawText(s, rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
}

CString GetPictureCaption(const CPicture& picture)
{
    return CString::Formatted("%s [ %d x %d ]", picture.GetFileName().GetString(), picture.m_nWidth, picture.m_nHeight);
}

bool StorePictureBytes(CPicture& picture)
{
    // The rendering, when valid, is what gets encoded, rather than the unprocessed m_picture.
    const CDib& source = picture.m_rendering.IsValid() ? picture.m_rendering : picture.m_picture;
    PackedBitmapPtr packed = source.CopyToGlobal();
    if (!packed)
        return false;
    CDataBlock bytes;
    const bool jpeg = picture.m_nFormat == CPicture::FormatJpeg;
    // On failure nothing has changed: the bytes, format and upload state are swapped or set only
    // below.
    if (!EncodePictureData(*packed, jpeg, bytes))
        return false;
    // Every other format is stored as PNG from here on.
    if (!jpeg)
        picture.m_nFormat = CPicture::FormatPng;
    picture.m_blob.Swap(bytes);
    // The re-encoded picture gets upload state 0, as pasted objects do.
    picture.m_nUploadState = 0;
    return true;
}

bool ResizePicture(CPicture& picture, int width, int height)
{
    // Both sides must be from 1 to kMaxSide; a rejected size leaves the picture unchanged.
    if (width < 1 || height < 1 || width > CDib::kMaxSide || height > CDib::kMaxSide)
        return false;
    // Works on a copy of the rendering (or of m_picture when there is none), so the picture stays
    // as it was until every step below has succeeded.
    CDib scaled = picture.m_rendering.IsValid() ? picture.m_rendering : picture.m_picture;
    if (!scaled.IsValid())
        return false;
    scaled.Resample(width, height);
    PackedBitmapPtr packed = scaled.CopyToGlobal();
    std::vector<BYTE> png;
    CDataBlock bytes;
    // A failure in packing, PNG encoding or copying into the block returns before the picture is
    // touched.
    if (!packed || !SavePNGData(*packed, png) || !bytes.Assign(png.data(), png.size()))
        return false;
    picture.m_blob.Swap(bytes);
    picture.m_nFormat = CPicture::FormatPng;
    // The scaled pixels replace m_picture and the size fields before Render is called, so a later
    // resize starts from this size.
    picture.m_picture = scaled;
    picture.m_nWidth = width;
    picture.m_nHeight = height;
    picture.m_nUploadState = 0;
    picture.Render();
    return true;
}

bool CropPictureHolder(CPicture& picture, CRect rect)
{
    // Normalizing first lets a rectangle given corner-reversed, such as (30,40)-(10,20), clip as
    // (10,20)-(30,40).
    rect.NormalizeRect();
    // Only what lies on the picture can be kept.
    rect.IntersectRect(rect, CRect(0, 0, picture.m_picture.GetWidth(), picture.m_picture.GetHeight()));
    if (rect.Width() < 1 || rect.Height() < 1 || !picture.m_picture.IsValid())
        return false;
    CDib cut;
    cut.Create(rect.Width(), rect.Height());
    // The negative offset puts the rectangle's corner at (0,0) of cut. For left 10 and top 20, the
    // picture is copied at (-10,-20), and CopyTo clips the rest.
    picture.m_picture.CopyTo(cut, -rect.left, -rect.top);
    picture.m_picture = cut;
    // Both the source and the rendering become the cut pixels, so any earlier rendering of the
    // whole picture is dropped before the bytes are stored.
    picture.m_rendering = cut;
    picture.m_nWidth = rect.Width();
    picture.m_nHeight = rect.Height();
    return StorePictureBytes(picture);
}

bool MakePatternTexture(CPicture& picture)
{
    const int w = picture.m_nWidth, h = picture.m_nHeight;
    if (w < 1 || h < 1 || w >= CDib::kMaxSide || h >= CDib::kMaxSide)
        return false;
    // Transparency is given in tenths: 5 becomes 5*255/10 = 127 in the top byte. A top byte of 0
    // is opaque, which is why only tenths 0 sets the opaque flag below.
    const int tenths = std::clamp(picture.m_nPatternTransparency, 0, 10);
    const std::uint32_t t = std::uint32_t(tenths * 255 / 10) << 24;
    const std::uint32_t back = (tessel::ColorRefToPixel(picture.m_crPatternBack) & 0x00FFFFFFu) | t;
    const std::uint32_t line = (tessel::ColorRefToPixel(picture.m_crPatternLine) & 0x00FFFFFFu) | t;
    const int thickness = std::clamp(picture.m_nPatternThickness, 0, 1000);
    // Stripes are thickness+1 pixels wide, because i runs from 0 to thickness. They start every
    // gap+thickness+2 pixels. Thickness 1 and gap 3 give 2-pixel stripes at 0, 6, 12 and so on.
    const int period = std::clamp(picture.m_nPatternGap, 0, 1000) + thickness + 2;
    CDib& r = picture.m_rendering;
    r.Create(w, h);
    if (!r.IsValid())
        return false;
    r.FillRect(back);
    r.BeginPixels();
    // Orientation 1 draws horizontal stripes, 2 vertical ones, 3 diagonals at x = s0+i+y, and 4
    // diagonals at x = s0+i-y; any other value leaves only the background. Case 3 starts at -h and
    // case 4 runs to w+h, so that stripes entering from outside still cross the picture.
    switch (picture.m_nPatternOrientation) {
    case 1:
        for (int y0 = 0; y0 < h; y0 += period)
            for (int i = 0; i <= thickness; ++i)
                for (int x = 0; x < w; ++x)
                    r.SetPixel(x, y0 + i, line);
        break;
    case 2:
        for (int x0 = 0; x0 < w; x0 += period)
            for (int i = 0; i <= thickness; ++i)
                for (int y = 0; y < h; ++y)
                    r.SetPixel(x0 + i, y, line);
        break;
    case 3:
        for (int s0 = -h; s0 < w; s0 += period)
            for (int i = 0; i <= thickness; ++i)
                for (int y = 0; y < h; ++y)
                    r.SetPixel(s0 + i + y, y, line);
        break;
    case 4:
        for (int s0 = 0; s0 < w + h; s0 += period)
            for (int i = 0; i <= thickness; ++i)
                for (int y = 0; y < h; ++y)
                    r.SetPixel(s0 + i - y, y, line);
        break;
    default: break;
    }
    r.EndPixels();
    r.SetOpaqueFlag(tenths == 0 ? 1 : 0);
    // The name holds the size and the background colour's numeric value: a 200 by 100 texture on
    // colour value 255 is named "200x100-255".
    picture.m_strName.Format("%dx%d-%d", w, h, int(picture.m_crPatternBack));
    picture.m_picture = r;
    picture.m_nFormat = CPicture::FormatPng;
    picture.m_strThirdName.Empty();
    return StorePictureBytes(picture);
}

namespace {

// Draws a closed outline: after the listed offsets the pen returns to the starting point (x, y).
void Outline(CDC* dc, int x, int y, std::initializer_list<std::pair<int, int>> points)
{
    if (!dc)
        return;
    dc->MoveTo(x, y);
    for (const auto& p : points)
        dc->LineTo(x + p.first, y + p.second);
    dc->LineTo(x, y);
}

constexpr COLORREF kTrack = RGB(0xEF, 0xEE, 0xEA);
constexpr COLORREF kButton = RGB(0xD0, 0xD0, 0xE0);
// The bar's thickness in pixels; the button squares at each end are kBar by kBar.
constexpr int kBar = 17;

} // namespace

// A down-pointing chevron whose tip lies 2 pixels below (x, y). The other three glyphs turn the
// same shape so that their tips point right, up and left.
void DrawArrowGlyph(CDC* dc, int x, int y) { Outline(dc, x, y, {{-3, -3}, {-4, -2}, {0, 2}, {4, -2}, {3, -3}}); }

void DrawRightArrowGlyph(CDC* dc, int x, int y) { Outline(dc, x, y, {{-3, -3}, {-2, -4}, {2, 0}, {-2, 4}, {-3, 3}}); }

void DrawUpArrowGlyph(CDC* dc, int x, int y) { Outline(dc, x, y, {{3, 3}, {4, 2}, {0, -2}, {-4, 2}, {-3, 3}}); }

void DrawLeftArrowGlyph(CDC* dc, int x, int y) { Outline(dc, x, y, {{3, 3}, {2, 4}, {-2, 0}, {2, -4}, {3, -3}}); }

namespace {

// The vertical bar of height h with its left edge at x, drawn with the dc's pen.
void DrawVertBarAt(CDC* dc, int x, int h)
{
    // The track is filled first, then the two button squares over its ends, then arrows centred at
    // x+8 using whatever pen the dc holds.
    dc->FillSolidRect(CRect(x, 0, x + kBar, h), kTrack);
    dc->FillSolidRect(CRect(x, 0, x + kBar, kBar), kButton);
    dc->FillSolidRect(CRect(x, h - kBar, x + kBar, h), kButton);
    DrawUpArrowGlyph(dc, x + kBar / 2, 7);
    DrawArrowGlyph(dc, x + kBar / 2, h - 8);
}

// What decides a bar's pixels: its height and the pen its arrows are drawn with.
struct BarKey {
    // The pen style and colour are part of the key because the cached pixels include the arrows
    // drawn with that pen.
    int height, penStyle;
    COLORREF penColour;
    bool operator<(const BarKey& o) const
    {
        return std::tie(height, penStyle, penColour) < std::tie(o.height, o.penStyle, o.penColour);
    }
};

// Draws the bar from its picture, made once for its height and pen (a page of form fields
// has hundreds of text areas, their arrows drawn line by line at every paint); false where
// it must be drawn call by call: the pixels are copied as they are only one device pixel a
// unit onto an image, with a plain one-pixel pen, and while kept looks are on (with them
// off the canvas is painted call by call as the reference).
bool DrawKeptVertBar(CDC* dc, int x, int h)
{
    constexpr int kMaxHeight = 4096;
    const CPen& pen = dc->GetCurrentPen();
    QRect area;
    if (h < 1 || h > kMaxHeight || !kept_state::On(KeptState::ScrollBarPictures) || dc->GetROP2() != R2_COPYPEN
        || pen.Width() > 1 || pen.Style() == PS_NULL)
        return false;
    QImage* image = dc->DirectPixels(CRect(x, 0, x + kBar, h), area);
    if (!image)
        return false;
    // One picture per height and pen, a few dozen at most (a page shows few heights).
    constexpr std::size_t kMaxPictures = 64;
    // thread_local gives each painting thread its own cache, so no lock is taken. Once the map
    // holds 64 pictures it is emptied entirely rather than evicting a single entry.
    thread_local std::map<BarKey, QImage> pictures;
    const BarKey key{h, pen.Style(), pen.Color()};
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        if (pictures.size() >= kMaxPictures)
            pictures.clear();
        QImage picture(kBar, h, QImage::Format_RGB32);
        if (picture.isNull())
            return false;
        {
            CDC painter(&picture);
            painter.SelectObject(&pen);
            DrawVertBarAt(&painter, 0, h);
        }
        found = pictures.emplace(key, std::move(picture)).first;
    }
    const CPoint origin = dc->GetViewportOrg();
    // Turns the device rectangle back into picture coordinates by removing the viewport origin and
    // the bar's left edge x.
    const int fromX = area.left() - origin.x - x, fromY = area.top() - origin.y;
    // QRect::bottom() is the last row itself, hence the inclusive bound.
    for (int row = area.top(); row <= area.bottom(); ++row)
        std::memcpy(reinterpret_cast<std::uint32_t*>(image->scanLine(row)) + area.left(),
                    reinterpret_cast<const std::uint32_t*>(found->second.constScanLine(fromY + row - area.top()))
                        + fromX,
                    std::size_t(area.width()) * 4);
    // where the last arrow's outline leaves the pen
    dc->MoveTo(x + kBar / 2, h - 8);
    return true;
}

} // namespace

void DrawVertScrollBar(const CItem& item, CDC* dc, int height)
{
    if (!dc)
        return;
    // A height of 0 or less falls back to the item's own height.
    const int h = height > 0 ? height : item.m_nHeight;
    // The bar hugs the item's right edge: for an item 200 wide, its left edge is at 183.
    const int left = item.m_nWidth - kBar;
    if (!DrawKeptVertBar(dc, left, h))
        DrawVertBarAt(dc, left, h);
}

void DrawHorzScrollBar(const CItem& item, CDC* dc, int width)
{
    if (!dc)
        return;
    const int w = width > 0 ? width : item.m_nWidth;
    // The bar lies along the bottom edge, with arrows at 7 and w-8, mirroring the vertical bar's 7
    // and h-8.
    const int top = item.m_nHeight - kBar;
    dc->FillSolidRect(CRect(0, top, w, item.m_nHeight), kTrack);
    dc->FillSolidRect(CRect(0, top, kBar, item.m_nHeight), kButton);
    dc->FillSolidRect(CRect(w - kBar, top, w, item.m_nHeight), kButton);
    DrawLeftArrowGlyph(dc, 7, top + kBar / 2);
    DrawRightArrowGlyph(dc, w - 8, top + kBar / 2);
}
