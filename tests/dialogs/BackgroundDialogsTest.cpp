// The background editor, its texture operations and the dialogs it opens (pattern
// texture, paste, crop), both ways, with the project compared byte for byte after Cancel.
#include "DialogTestSupport.h"
#include "document/DocTestSupport.h"
#include "document/GenerateTestSupport.h"
#include "support/ExternalTools.h"

#include "controls/ColorControl.h"
#include "controls/FileChooser.h"
#include "dialogs/Background.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/ImageCrop.h"
#include "dialogs/PageSetup.h"
#include "dialogs/PasteImage.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/SmallItemDialogs.h"
#include "dialogs/SmallPropertyDialogs.h"
#include "dialogs/Texture.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "framework/core/Colors.h"
#include "model/Clipboard.h"
#include "model/FillStyle.h"
#include "model/GroupItem.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"

#include <gtest/gtest.h>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <array>
#include <functional>
#include <memory>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace background_dialogs_test {

using namespace dialogtest;
using doctest::SaveToBytes;

namespace {

// Selects an entry the way a user would: setCurrentIndex alone does not emit activated in Qt, so
// the signal is emitted by hand and the dialog's handlers for that combo box run as if the entry
// had been picked from the list.
void Choose(CDialog& d, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(id));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}
// Reads the current entry of a combo box control, so a test can check which choice the dialog
// shows after loading the fill or after another control changed it.
int Index(CDialog& d, int id) { return qobject_cast<QComboBox*>(d.GetDlgItem(id))->currentIndex(); }
// click() presses the button and emits its clicked signal; for a radio button it also checks it,
// which is how the tests switch the fill kind.
void Click(CDialog& d, int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }
bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
// The control is cast without a check, so the id must name a colour button; the COLORREF it
// returns is what the tests compare against the fill's colour.
COLORREF ButtonColor(CDialog& d, int id) { return static_cast<CColorButton*>(d.GetDlgItem(id))->GetColor(); }

// A picture of w x h whose pixels come from colour(x, y) (0xTTRRGGBB).
std::unique_ptr<CPicture> MakeTexture(const char* name, int w, int h,
                                      const std::function<std::uint32_t(int, int)>& colour)
{
    // Builds a CPicture the way a loaded texture would look: pixels are written between
    // BeginPixels and EndPixels, the rendering copies the finished picture, and the PNG bytes are
    // stored before Render, so saving the project and drawing the texture both have data.
    auto p = std::make_unique<CPicture>();
    p->m_strName = name;
    p->m_picture.Create(w, h);
    p->m_picture.BeginPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->m_picture.SetPixel(x, y, colour(x, y));
    p->m_picture.EndPixels();
    p->m_rendering = p->m_picture;
    p->m_nWidth = w;
    p->m_nHeight = h;
    p->m_nFormat = CPicture::FormatPng;
    StorePictureBytes(*p);
    p->Render();
    return p;
}

// A pattern of 4 x 4 squares: (0, 0) gives 0 + 0, even, so 0x000000FF; (5, 1) gives 1 + 0, odd, so
// 0x00FF0000. A 16 x 12 picture of it has unequal edges, so nothing about it looks uniform.
std::uint32_t Checker(int x, int y) { return ((x / 4 + y / 4) % 2) ? 0x00FF0000u : 0x000000FFu; }

// A saved project with two textures; the first is shown by an item's fill and by the
// default page background, the item being the edited one's neighbour.
struct Project {
    // Each test builds its own project, so texture lists, upload states and the modified flag
    // never carry over from one test to the next.
    CKJDoc doc;
    CPage* page = nullptr;
    CGroupItem* box = nullptr;
    // Points into doc.m_textures; the box's fill shows this texture, so deleting it asks first and
    // clears that fill too.
    CPicture* shared = nullptr;
    // Also owned by doc.m_textures, but no fill in the project shows it, so deleting it needs no
    // question.
    CPicture* lone = nullptr;
    // Kept outside the document, so the dialog's effect on it can be checked field by field
    // without other fills getting in the way.
    CFillStyle fill; // the fill being edited (an item's, say)
    Project()
    {
        // OnNewDocument must come first: it creates the first page that page points at and the
        // texture list the two textures are added to.
        doc.OnNewDocument();
        page = doc.m_pages.front().get();
        doc.m_textures.push_back(MakeTexture("Shared", 16, 12, Checker));
        doc.m_textures.push_back(MakeTexture("Lone", 8, 8, [](int, int) { return 0x0000FF00u; }));
        shared = doc.m_textures[0].get();
        lone = doc.m_textures[1].get();
        box = new CGroupItem();
        box->m_nType = 2;
        box->m_pFill = std::make_unique<CFillStyle>();
        box->m_pFill->m_nKind = CFillStyle::KindPicture;
        // Both the pointer and the picture id are set, as the dialog's results are checked on
        // both.
        box->m_pFill->m_pPicture = shared;
        box->m_pFill->m_nPictureId = shared->m_nPictureId;
        page->AddChild(box);
        // A colour no default would give, so the Load tests can tell when the dialog kept the
        // fill's colour instead of taking one from the picture.
        fill.m_crColor = 0x00336699;
    }
    // Must be called before RunDialog: the dialog reads the fill and the document from these two
    // pointers when it starts and writes the fill back on OK.
    void Open(DBackground& d)
    {
        d.m_pFill = &fill;
        d.m_pDoc = &doc;
    }
};

// A picture file chosen in the file dialog.
struct ChosenFile {
    // The hook that was in place before, put back by the destructor so a chosen path lasts only as
    // long as this object.
    CFileChooser::DialogHook previous;
    explicit ChosenFile(const QString& path)
    {
        // The path is captured by value, so the hook stays valid after the caller's QString goes;
        // every file dialog opened meanwhile ends at once with this one file selected.
        previous = CFileChooser::SetDialogHook([path](CFileChooser& c, bool) {
            c.SetSelection(CString(), {CString::FromQString(path)});
            return true;
        });
    }
    // Restoring the hook here means a test that fails part way through still leaves no chosen file
    // behind for the tests after it.
    ~ChosenFile() { CFileChooser::SetDialogHook(previous); }
};

// Writes a real PNG through QImage, so the dialog's Load path has to decode a file from disk
// rather than being handed a CPicture.
QString WritePng(const QTemporaryDir& dir, const char* name, int w, int h, const std::function<QRgb(int, int)>& colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colour(x, y));
    const QString path = dir.filePath(QString::fromUtf8(name));
    image.save(path, "PNG");
    return path;
}

} // namespace

// ---------------------------------------------------------------- both ways per kind

TEST(Background, EachKindComesInAndGoesBackAtOk)
{
    // Radio ids in the order of the m_nKind values 0 to 3, so radios[kind] is the button that
    // should be checked for a fill of that kind.
    const int radios[] = {DBackground::kNoImage, DBackground::kGradient, DBackground::kPicture,
                          DBackground::kExternalImage};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        Project p;
        p.fill.m_nKind = kind;
        // Every field is given a value that differs from its default, so each control shown can be
        // traced to the fill and not to a default.
        p.fill.m_nDirection = 4;
        p.fill.m_nEndMode = 1;
        p.fill.m_nLength = 250;
        p.fill.m_nPosition = 9;
        p.fill.m_nRepeat = 2;
        p.fill.m_nX = 12;
        p.fill.m_nY = -7;
        p.fill.m_nTransparency = 3;
        p.fill.m_strAddress = "http://example.com/a.png";
        p.fill.m_pPicture = p.lone;
        p.fill.m_nPictureId = p.lone->m_nPictureId;
        DBackground dlg;
        p.Open(dlg);
        // The same values must appear whichever kind is chosen: the dialog shows the fields of the
        // other kinds too, not only the ones the kind uses.
        const int result = RunDialog(dlg, [&](CDialog& d) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(d.IsDlgButtonChecked(radios[k]), k == kind ? 1 : 0);
            EXPECT_EQ(Index(d, DBackground::kDirection), 4);
            EXPECT_EQ(Index(d, DBackground::kEndMode), 1);
            EXPECT_EQ(d.GetDlgItemText(DBackground::kLength), CString("250"));
            EXPECT_EQ(Index(d, DBackground::kAlign), 9);
            EXPECT_EQ(Index(d, DBackground::kRepeat), 2);
            EXPECT_EQ(d.GetDlgItemText(DBackground::kX), CString("12"));
            EXPECT_EQ(d.GetDlgItemText(DBackground::kY), CString("-7"));
            EXPECT_EQ(Index(d, DBackground::kOpacity), 3);
            EXPECT_EQ(d.GetDlgItemText(DBackground::kAddress), CString("http://example.com/a.png"));
            EXPECT_EQ(static_cast<DBackground&>(d).GetSelectedTexture(), p.lone);
            // the next kind, with new values where it has fields
            const int next = (kind + 1) % 4;
            qobject_cast<QAbstractButton*>(d.GetDlgItem(radios[next]))->click();
            // A new length is typed only when the gradient becomes the kind, because that field is
            // enabled only then.
            if (next == 1)
                Type(d.GetDlgItem(DBackground::kLength), "40");
            if (next == 3)
                Type(d.GetDlgItem(DBackground::kAddress), "http://example.com/b.png");
            // The repeat is changed in every case, whichever kind is chosen, and must be written
            // back each time.
            Choose(d, DBackground::kRepeat, 3);
            PressOk(d);
        });
        ASSERT_EQ(result, IDOK);
        const int next = (kind + 1) % 4;
        // After OK the fill takes the new kind and the typed values; fields that were not edited
        // keep their old values, e.g. the length stays 250 unless the new kind is the gradient.
        EXPECT_EQ(p.fill.m_nKind, next);
        EXPECT_EQ(p.fill.m_nLength, next == 1 ? 40 : 250);
        EXPECT_EQ(p.fill.m_strAddress, CString(next == 3 ? "http://example.com/b.png" : "http://example.com/a.png"));
        EXPECT_EQ(p.fill.m_nRepeat, 3);
        // The texture choice survives a change of kind: a fill that is no longer a texture fill
        // still remembers the picture and its id.
        EXPECT_EQ(p.fill.m_pPicture, p.lone);
        EXPECT_EQ(p.fill.m_nPictureId, p.lone->m_nPictureId);
    }
}

TEST(Background, CancelLeavesTheFillAsItWas)
{
    Project p;
    p.fill.m_nKind = 1;
    p.fill.m_nLength = 77;
    DBackground dlg;
    p.Open(dlg);
    // The kind and the address are both changed before Cancel, so this checks that the dialog
    // writes nothing back until OK.
    const int result = RunDialog(dlg, [](CDialog& d) {
        Click(d, DBackground::kExternalImage);
        Type(d.GetDlgItem(DBackground::kAddress), "http://example.com/x.png");
        PressCancel(d);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(p.fill.m_nKind, 1);
    EXPECT_EQ(p.fill.m_nLength, 77);
    // The address started empty in a new CFillStyle, so an empty one shows that the typed text was
    // dropped.
    EXPECT_TRUE(p.fill.m_strAddress.IsEmpty());
}

TEST(Background, EnabledControlsFollowTheKind)
{
    // One row per kind; each flag says whether that group of controls should be enabled (or, for
    // the start colour, visible) for the kind.
    struct Case {
        int kind;
        bool gradient, opacity, external, list, position, textureButtons;
    };
    const Case cases[] = {
        {0, false, true, false, false, false, false},
        {1, true, true, false, false, false, false},
        {2, false, false, false, true, true, true},
        {3, false, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Project p;
        p.fill.m_nKind = c.kind;
        // A selected texture is given in every row, so the texture buttons are enabled or disabled
        // because of the kind alone, never because the selection is empty.
        p.fill.m_pPicture = p.lone;
        DBackground dlg;
        p.Open(dlg);
        RunDialog(dlg, [&](CDialog& d) {
            for (int id : {DBackground::kDirection, DBackground::kEndMode, DBackground::kLength})
                EXPECT_EQ(Enabled(d, id), c.gradient) << id;
            // The start colour is hidden rather than disabled outside the gradient kind, so its
            // visibility is checked instead.
            EXPECT_EQ(d.GetDlgItem(DBackground::kStartColor)->isVisibleTo(&d), c.gradient);
            EXPECT_EQ(Enabled(d, DBackground::kOpacity), c.opacity);
            EXPECT_EQ(Enabled(d, DBackground::kAddress), c.external);
            EXPECT_EQ(Enabled(d, DBackground::kChooseFile), c.external);
            EXPECT_EQ(Enabled(d, DBackground::kTextures), c.list);
            EXPECT_EQ(Enabled(d, DBackground::kAlign), c.position);
            EXPECT_EQ(Enabled(d, DBackground::kRepeat), c.position);
            // Shape, resize, delete, shadow, edge fade-out and crop all act on the selected
            // texture and are enabled only for the texture kind.
            for (int id : {DBackground::kShape, DBackground::kResize, DBackground::kDelete, DBackground::kShadow,
                           DBackground::kEdgeFadeout, DBackground::kCrop})
                EXPECT_EQ(Enabled(d, id), c.textureButtons) << id;
            // align is not "Custom": no offsets
            EXPECT_FALSE(Enabled(d, DBackground::kX));
            EXPECT_FALSE(Enabled(d, DBackground::kY));
            // The dialog is opened directly here with no place for an "apply to all" answer, so
            // that button stays hidden in every row.
            EXPECT_FALSE(d.GetDlgItem(DBackground::kApplyToAll)->isVisibleTo(&d));
        });
    }
}

TEST(Background, ToTransparencyClearsTheColourAndTakesTheOpacityAway)
{
    Project p;
    p.fill.m_nKind = 1;
    DBackground dlg;
    p.Open(dlg);
    // Each end mode is picked in turn: mode 1 shows the custom colour, mode 2 sets the colour to
    // the all-ones value, hides the custom colour and disables the opacity.
    RunDialog(dlg, [](CDialog& d) {
        EXPECT_TRUE(Enabled(d, DBackground::kOpacity));
        EXPECT_FALSE(d.GetDlgItem(DBackground::kCustomColor)->isVisibleTo(&d));
        Choose(d, DBackground::kEndMode, 1);
        EXPECT_TRUE(d.GetDlgItem(DBackground::kCustomColor)->isVisibleTo(&d));
        Choose(d, DBackground::kEndMode, 2);
        EXPECT_EQ(ButtonColor(d, DBackground::kColor), 0xFFFFFFFFu);
        EXPECT_FALSE(Enabled(d, DBackground::kOpacity));
        EXPECT_FALSE(d.GetDlgItem(DBackground::kCustomColor)->isVisibleTo(&d));
    });
}

TEST(Background, OffsetsOnlyForCustomAlignment)
{
    struct Case {
        int kind;
        bool texture;
        int align;
        bool offsets;
    };
    // Offsets are enabled only when the alignment is 9 and the fill places a picture: a texture
    // fill with a texture selected, or an external image fill; a texture fill without one, a
    // gradient, and alignments 8 or 0 leave them off.
    const Case cases[] = {{2, true, 8, false}, {2, true, 9, true},   {2, false, 9, false},
                          {3, false, 9, true}, {3, false, 0, false}, {1, true, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.align);
        Project p;
        p.fill.m_nKind = c.kind;
        // With no texture selected, a texture fill has nothing to place, so even alignment 9 must
        // keep the offsets disabled.
        p.fill.m_pPicture = c.texture ? p.lone : nullptr;
        DBackground dlg;
        p.Open(dlg);
        RunDialog(dlg, [&](CDialog& d) {
            Choose(d, DBackground::kAlign, c.align);
            EXPECT_EQ(Enabled(d, DBackground::kX), c.offsets);
            EXPECT_EQ(Enabled(d, DBackground::kY), c.offsets);
        });
    }
}

TEST(Background, RangesAreCheckedOnlyOnEnabledFields)
{
    // a colour fill with out-of-range gradient and offset values that were never shown
    Project p;
    // Kind 0 hides the length and the offsets, so the out-of-range values set next are never
    // checked and must pass through OK unchanged.
    p.fill.m_nKind = 0;
    p.fill.m_nLength = 0;
    p.fill.m_nX = 5000;
    {
        // The message log is created inside the block so that only the boxes shown by this run are
        // counted.
        MessageLog log;
        DBackground dlg;
        p.Open(dlg);
        EXPECT_EQ(RunDialog(dlg, PressOk), IDOK);
        EXPECT_TRUE(log.texts.empty());
        EXPECT_EQ(p.fill.m_nLength, 0);
        EXPECT_EQ(p.fill.m_nX, 5000);
    }
    struct Case {
        int kind, align, id;
        const char* text;
    };
    // Values just outside the accepted ranges; each is typed into a field the kind and alignment
    // have enabled, so the check must refuse it.
    const Case refused[] = {{1, 0, DBackground::kLength, "0"},
                            {1, 0, DBackground::kLength, "3001"},
                            {3, 9, DBackground::kX, "-3001"},
                            {3, 9, DBackground::kY, "3001"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        Project q;
        q.fill.m_nKind = c.kind;
        // Alignment 9 makes the X and Y offsets enabled for the external image rows, so their
        // ranges are checked.
        q.fill.m_nPosition = c.align;
        MessageLog log;
        DBackground dlg;
        q.Open(dlg);
        const int result = RunDialog(dlg, [&](CDialog& d) {
            Type(d.GetDlgItem(c.id), c.text);
            PressOk(d);
        });
        // A refused OK leaves the dialog open until the script returns, which RunDialog reports as
        // IDCANCEL.
        EXPECT_EQ(result, IDCANCEL); // still open
        // Exactly one message box per refused value, and the kind is still the one the test set,
        // so nothing was written back.
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(q.fill.m_nKind, c.kind);
    }
}

TEST(Background, StartColourLabelFollowsTheDirection)
{
    // Labels in the order of the direction index, so labels[i] is the text expected after
    // direction i is chosen.
    const char* labels[] = {"Top Color",         "Left Color",         "Bottom Color",
                            "Right Color",       "Top Left Color",     "Top Right Color",
                            "Bottom Left Color", "Bottom Right Color", "Center Color"};
    Project p;
    p.fill.m_nKind = 1;
    p.fill.m_nDirection = 6;
    DBackground dlg;
    p.Open(dlg);
    RunDialog(dlg, [&](CDialog& d) {
        // Direction 6 is the value set on the fill, and labels[6] is "Bottom Left Color", so the
        // label is set when the dialog opens and not only when the direction changes.
        EXPECT_EQ(d.GetDlgItemText(DBackground::kStartColorLabel), CString("Bottom Left Color"));
        // The loop counts down from 8, so each label is reached from a different earlier one than
        // at the start.
        for (int i = 8; i >= 0; --i) {
            Choose(d, DBackground::kDirection, i);
            EXPECT_EQ(d.GetDlgItemText(DBackground::kStartColorLabel), CString(labels[i])) << i;
        }
    });
}

// ---------------------------------------------------------------- Load

TEST(Background, LoadGuessesTheRepeatAndTakesTheCornerColour)
{
    // Each picture comes with the repeat the dialog should guess from its edges: 1 when the top
    // and bottom rows match, 2 when the left and right columns match, 3 when both do and 0 when
    // neither does.
    struct Case {
        const char* name;
        std::function<QRgb(int, int)> colour;
        int repeat;
    };
    // 6 x 5 pictures; the bottom-left pixel is opaque 0x123456
    const auto corner = [](int x, int y, QRgb other) { return (x == 0 && y == 4) ? qRgb(0x12, 0x34, 0x56) : other; };
    const Case cases[] = {
        {"rows.png",
         [&](int x, int y) {
             // Rows 0 and 4 (the top and bottom of a 5-pixel-high picture) are one colour, the
             // inner rows vary with x and y, so only the rows match.
             return corner(x, y, (y == 0 || y == 4) ? qRgb(0x12, 0x34, 0x56) : qRgb(x * 40, y * 40, 0));
         },
         1},
        {"columns.png",
         [&](int x, int y) {
             return corner(x, y, (x == 0 || x == 5) ? qRgb(0x12, 0x34, 0x56) : qRgb(x * 40, y * 40, 0));
         },
         2},
        {"both.png",
         [&](int x, int y) {
             return corner(x, y, (x == 0 || x == 5 || y == 0 || y == 4) ? qRgb(0x12, 0x34, 0x56) : qRgb(9, 9, 9));
         },
         3},
        {"neither.png", [&](int x, int y) { return corner(x, y, qRgb(x * 40, y * 40, 7)); }, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        // Each case gets its own file name in the one temporary directory, so no two cases read
        // the same picture.
        const QString path = WritePng(dir, c.name, 6, 5, c.colour);
        ChosenFile chosen(path);
        DBackground dlg;
        p.Open(dlg);
        const int result = RunDialog(dlg, [&](CDialog& d) {
            // Load reads the chosen file, adds it as a texture and switches the dialog to the
            // texture kind.
            Click(d, DBackground::kLoad);
            EXPECT_EQ(d.IsDlgButtonChecked(DBackground::kPicture), 1);
            EXPECT_EQ(Index(d, DBackground::kRepeat), c.repeat);
            // The corner's red 0x12, green 0x34, blue 0x56 read back as 0x563412, because a
            // COLORREF keeps red in its lowest byte.
            EXPECT_EQ(ButtonColor(d, DBackground::kColor), 0x563412u);
            EXPECT_TRUE(Enabled(d, DBackground::kResize));
            PressOk(d);
        });
        ASSERT_EQ(result, IDOK);
        // The new texture is added after the project's two, so it is at index 2.
        ASSERT_EQ(p.doc.m_textures.size(), 3u);
        CPicture* loaded = p.doc.m_textures[2].get();
        EXPECT_EQ(loaded->m_nWidth, 6);
        // The fill takes the loaded texture, its id, the guessed repeat and the corner colour
        // together at OK.
        EXPECT_EQ(p.fill.m_nKind, 2);
        EXPECT_EQ(p.fill.m_pPicture, loaded);
        EXPECT_EQ(p.fill.m_nPictureId, loaded->m_nPictureId);
        EXPECT_EQ(p.fill.m_nRepeat, c.repeat);
        EXPECT_EQ(p.fill.m_crColor, 0x563412u);
    }
}

TEST(Background, LoadTakesNoColourFromATransparentCorner)
{
    QTemporaryDir dir;
    const QString path = WritePng(dir, "clear.png", 4, 4, [](int x, int y) {
        // Only the bottom-left pixel of the 4 x 4 picture is fully transparent; the rest are
        // opaque.
        return (x == 0 && y == 3) ? qRgba(0, 0, 0, 0) : qRgb(200, 10, 10);
    });
    Project p;
    ChosenFile chosen(path);
    DBackground dlg;
    p.Open(dlg);
    RunDialog(dlg, [](CDialog& d) {
        Click(d, DBackground::kLoad);
        // A fully transparent corner gives no colour, so the button keeps the 0x00336699 the
        // Project gave the fill.
        EXPECT_EQ(ButtonColor(d, DBackground::kColor), 0x00336699u);
    });
}

TEST(Background, LoadFailureSaysSoUntranslatedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.png"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Text bytes under a .png name, so the file is found but cannot be decoded.
    f.write("not a picture at all");
    f.close();
    Project p;
    ChosenFile chosen(path);
    MessageLog log;
    DBackground dlg;
    p.Open(dlg);
    RunDialog(dlg, [](CDialog& d) {
        Click(d, DBackground::kLoad);
        // The list still shows the two project textures: a failed load adds nothing to it.
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DBackground::kTextures))->count(), 2);
    });
    ASSERT_EQ(log.texts.size(), 1u);
    // The message is in English, and holds the full path and a closing full stop.
    EXPECT_EQ(log.texts[0], CString("Error loading image ") + CString::FromQString(path) + ".");
    EXPECT_EQ(p.doc.m_textures.size(), 2u);
}

TEST(Background, RepeatGuessOnFixtures)
{
    struct Case {
        const char* name;
        std::function<std::uint32_t(int, int)> colour;
        int repeat;
    };
    // Fixtures for GuessRepeat called directly, with no dialog; x * 7 + y * 300 gives each pixel
    // of a 10 x 10 picture its own value, so only the edges set equal can match.
    const Case cases[] = {
        {"rows equal", [](int x, int y) { return (y == 0 || y == 9) ? 0x00AA0000u : std::uint32_t(x * 7 + y * 300); },
         1},
        {"columns equal",
         [](int x, int y) { return (x == 0 || x == 9) ? 0x0000AA00u : std::uint32_t(x * 7 + y * 300); }, 2},
        {"both", [](int, int) { return 0x00ABCDEFu; }, 3},
        {"neither", [](int x, int y) { return std::uint32_t(x * 7 + y * 300); }, 0},
    };
    for (const Case& c : cases) {
        auto picture = MakeTexture("t", 10, 10, c.colour);
        EXPECT_EQ(DBackground::GuessRepeat(*picture), c.repeat) << c.name;
    }
}

// ---------------------------------------------------------------- Create, Paste

TEST(Background, TwoCreatesBothStartFromTheHundredSquare)
{
    Project p;
    std::vector<std::pair<int, int>> offered;
    DBackground dlg;
    p.Open(dlg);
    const int result = RunDialog(dlg, [&](CDialog& d) {
        // The same script runs for each dialog the test opens, so it branches on the type; the
        // texture dialog opened by Create is answered here.
        if (auto* t = dynamic_cast<DTexture*>(&d)) {
            offered.emplace_back(t->m_nWidth, t->m_nHeight);
            // Id 1000 is the width field and 1001 the height field; each opening must start from
            // 100, not from the 40 typed the time before.
            EXPECT_EQ(d.GetDlgItemText(1000), CString("100"));
            Type(d.GetDlgItem(1000), "40");
            Type(d.GetDlgItem(1001), "30");
            // The same combo box id as in the texture dialog tests, where index 0 is its default.
            Choose(d, 1018, 1);
            PressOk(d);
            return;
        }
        // Two Creates in a row, each answered by the DTexture branch above, so two textures are
        // made.
        Click(d, DBackground::kCreate);
        Click(d, DBackground::kCreate);
        // A made texture sets the repeat to 3, both ways.
        EXPECT_EQ(Index(d, DBackground::kRepeat), 3);
        PressOk(d);
    });
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(offered.size(), 2u);
    // Both offers are 100 x 100, so the size typed at the first Create is not kept for the second.
    EXPECT_EQ(offered[0], std::make_pair(100, 100));
    EXPECT_EQ(offered[1], std::make_pair(100, 100));
    ASSERT_EQ(p.doc.m_textures.size(), 4u);
    for (int i : {2, 3}) {
        EXPECT_EQ(p.doc.m_textures[i]->m_nWidth, 40);
        EXPECT_EQ(p.doc.m_textures[i]->m_nHeight, 30);
        // The name is the width, an x, the height, a dash and a number, which here is 0xFFFFFF in
        // decimal, the first colour the texture dialog shows by default.
        EXPECT_EQ(p.doc.m_textures[i]->m_strName, CString("40x30-16777215"));
    }
    // The fill ends on the texture made last, at index 3.
    EXPECT_EQ(p.fill.m_pPicture, p.doc.m_textures[3].get());
}

TEST(Background, PasteMakesAPngTextureThatPillowDecodes)
{
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    // The clipboard is set before the dialog opens, so the Paste button can be enabled from the
    // start.
    QGuiApplication::clipboard()->setImage(image);
    Project p;
    bool locked = false;
    DBackground dlg;
    p.Open(dlg);
    const int result = RunDialog(dlg, [&](CDialog& d) {
        // The paste dialog opened by the Paste button is answered in this branch; the rest of the
        // script drives the background dialog.
        if (auto* paste = dynamic_cast<DPasteImage*>(&d)) {
            EXPECT_EQ(paste->m_nPlacement, 1);
            // The three controls are checked as a group; placement 1 must leave all of them
            // disabled when pasting a texture.
            locked = !Enabled(d, 1010) && !Enabled(d, 1011) && !Enabled(d, 1012);
            EXPECT_TRUE(CString(paste->m_name.GetUtf8()).Find("Texture") == 0);
            // Whatever format is picked in the paste dialog, the texture must still be stored as
            // PNG.
            Choose(d, 1018, 1); // JPEG picked: the texture is a PNG all the same
            PressOk(d);
            return;
        }
        ASSERT_TRUE(Enabled(d, DBackground::kPaste));
        Click(d, DBackground::kPaste);
        PressOk(d);
    });
    // Cleared before any assertion can return, so the image does not reach the tests that follow.
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(locked);
    ASSERT_EQ(p.doc.m_textures.size(), 3u);
    CPicture* pasted = p.doc.m_textures[2].get();
    EXPECT_EQ(p.fill.m_pPicture, pasted);
    // The stored format is checked here, and the stored bytes are then decoded by an outside
    // reader below.
    EXPECT_EQ(pasted->m_nFormat, int(CPicture::FormatPng));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pasted.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The texture's stored bytes are written out as they are, so the outside reader sees exactly
    // what the project would save.
    f.write(reinterpret_cast<const char*>(pasted->m_blob.Data()), qint64(pasted->m_blob.Size()));
    f.close();
    // Pillow opens the file, reports the format, the size and the pixel at (5, 5); the expected
    // text needs a PNG of 30 x 20 in the pasted colour.
    const auto r = testsupport::RunPython(
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
        "print(im.format if hasattr(im,'format') else '', Image.open(sys.argv[1]).format, im.size[0], im.size[1], im.getpixel((5,5)))",
        {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("PNG 30 20 (10, 200, 30)")) << r.out.constData();
}

TEST(Background, PasteIsDisabledWithoutAPictureOnTheClipboard)
{
    // Text alone on the clipboard must leave Paste disabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("text only"));
    Project p;
    DBackground dlg;
    p.Open(dlg);
    RunDialog(dlg, [](CDialog& d) { EXPECT_FALSE(Enabled(d, DBackground::kPaste)); });
}

// ---------------------------------------------------------------- Delete, Remove

TEST(Background, RemoveBackgroundClearsThisFillAndKeepsTheTexture)
{
    Project p;
    p.fill.m_nKind = 2;
    p.fill.m_pPicture = p.shared;
    p.fill.m_nPictureId = p.shared->m_nPictureId;
    DBackground dlg;
    p.Open(dlg);
    // Remove Background ends the dialog by itself with IDOK, so the script does not press OK.
    EXPECT_EQ(RunDialog(dlg, [](CDialog& d) { Click(d, DBackground::kRemoveBackground); }), IDOK);
    EXPECT_EQ(p.fill.m_nKind, 0);
    EXPECT_EQ(p.fill.m_pPicture, nullptr);
    EXPECT_EQ(p.fill.m_nPictureId, 0);
    // The removed fill becomes kind 0 with no picture and the all-ones colour.
    EXPECT_EQ(p.fill.m_crColor, 0xFFFFFFFFu);
    ASSERT_EQ(p.doc.m_textures.size(), 2u);
    // The texture stays in the project and the neighbour box still shows it: only this fill was
    // cleared.
    EXPECT_EQ(p.box->m_pFill->m_pPicture, p.shared);
}

TEST(Background, DeleteAsksWhenOtherFillsUseTheTexture)
{
    struct Case {
        bool sharedTexture;
        int answer;
        bool asked, deleted;
    };
    // The shared texture is asked about and kept on No or deleted on Yes; the lone one is deleted
    // without a question.
    const Case cases[] = {{true, IDNO, true, false}, {true, IDYES, true, true}, {false, IDNO, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sharedTexture << " " << c.answer);
        Project p;
        p.fill.m_nKind = 2;
        CPicture* target = c.sharedTexture ? p.shared : p.lone;
        p.fill.m_pPicture = target;
        std::vector<CString> asked;
        // Every question asked is recorded and answered with the case's answer; the previous
        // handler is put back after the dialog.
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const CString& text, const CString&, unsigned) {
            asked.push_back(text);
            return c.answer;
        });
        DBackground dlg;
        p.Open(dlg);
        RunDialog(dlg, [](CDialog& d) {
            Click(d, DBackground::kDelete);
            PressOk(d);
        });
        SetMessageBoxHandler(previous);
        EXPECT_EQ(!asked.empty(), c.asked);
        // Looks for the target by pointer, so gone means no entry of the list is that texture any
        // more.
        const bool gone = std::none_of(p.doc.m_textures.begin(), p.doc.m_textures.end(),
                                       [&](const auto& t) { return t.get() == target; });
        EXPECT_EQ(gone, c.deleted);
        // Deleting a texture another fill shows also clears that fill to kind 0, so no fill is
        // left pointing at a deleted picture.
        if (c.sharedTexture && c.deleted) {
            EXPECT_EQ(p.box->m_pFill->m_pPicture, nullptr);
            EXPECT_EQ(p.box->m_pFill->m_nKind, 0);
        }
        if (c.deleted) {
            EXPECT_EQ(p.fill.m_pPicture, nullptr);
        }
    }
}

// ---------------------------------------------------------------- Cancel is byte-exact

TEST(Background, CancelAfterATextureOperationLeavesTheProjectByteIdentical)
{
    QTemporaryDir dir;
    // A file for the Load operation, chosen through ChosenFile below.
    const QString png = WritePng(dir, "load.png", 8, 6, [](int x, int y) { return qRgb(x * 30, y * 40, 90); });
    QImage clip(12, 9, QImage::Format_ARGB32);
    clip.fill(qRgb(1, 2, 3));
    struct Op {
        const char* name;
        std::function<void(CDialog&)> act;
    };
    // Each operation changes the project while the background dialog is open; Cancel must then put
    // every byte back.
    const Op ops[] = {
        {"Load", [](CDialog& d) { Click(d, DBackground::kLoad); }},
        {"Create", [](CDialog& d) { Click(d, DBackground::kCreate); }},
        {"Paste", [](CDialog& d) { Click(d, DBackground::kPaste); }},
        {"Delete", [](CDialog& d) { Click(d, DBackground::kDelete); }},
        {"Resize", [](CDialog& d) { Click(d, DBackground::kResize); }},
        {"Shape", [](CDialog& d) { Click(d, DBackground::kShape); }},
        {"Shadow", [](CDialog& d) { Click(d, DBackground::kShadow); }},
        {"Edge Fadeout", [](CDialog& d) { Click(d, DBackground::kEdgeFadeout); }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        // The clipboard is set again each round, so Paste always finds an image whatever the
        // previous round did.
        QGuiApplication::clipboard()->setImage(clip);
        Project p;
        // the page's own fill, on the shared texture
        p.page->m_pFill = std::make_unique<CFillStyle>();
        p.page->m_pFill->m_nKind = 2;
        p.page->m_pFill->m_pPicture = p.shared;
        p.page->m_pFill->m_nPictureId = p.shared->m_nPictureId;
        // The project as saved before the dialog opens; the bytes after Cancel must equal these
        // exactly.
        const std::vector<BYTE> before = SaveToBytes(p.doc);
        ChosenFile chosen(png);
        // Every question is answered Yes, so Delete really removes the texture.
        const MessageBoxHandler previous =
            SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return IDYES; });
        bool changed = false;
        // The hook answers every modal dialog EditFill opens, in place of a user, telling them
        // apart by type.
        const CDialog::ModalHook hook = CDialog::SetModalHook([&](CDialog& d) {
            // The shape dialog gets a new shape and line width, so the texture changes.
            if (auto* shape = dynamic_cast<DBackgroundShape*>(&d)) {
                Choose(d, DBackgroundShape::kShape, 1);
                Choose(d, DBackgroundShape::kLineWidth, 3);
                shape->OnOK();
            } else if (auto* shadow = dynamic_cast<DDropShadow*>(&d)) {
                // OnOK ends the dialog first; the drop shadow values are then set on the dialog
                // object before control returns to the background dialog.
                d.OnOK();
                shadow->m_bEnable = 1;
                shadow->m_nDistance = 5;
            } else if (auto* fade = dynamic_cast<DEdgeFadeout*>(&d)) {
                d.OnOK();
                fade->m_bLeft = 1;
                fade->m_nKind = 1;
                fade->m_nDistance = 20;
            } else if (dynamic_cast<DBackground*>(&d)) {
                op.act(d);
                changed = SaveToBytes(p.doc) != before;
                PressCancel(d);
            } else if (auto* resize = dynamic_cast<DResize*>(&d)) {
                d.OnOK();
                resize->m_nWidth = 4;
                resize->m_nHeight = 3;
            } else {
                d.OnOK();
            }
            // Returns the dialog's own result when it ended, or IDCANCEL when the script left it
            // open.
            return d.IsEnded() ? d.GetResult() : IDCANCEL;
        });
        const int result =
            EditFill(&p.doc, p.page->m_pFill.get(), "This Page Background", nullptr, FillTarget::Item(*p.page));
        CDialog::SetModalHook(hook);
        SetMessageBoxHandler(previous);
        EXPECT_EQ(result, IDCANCEL);
        // A Cancel that left the project unchanged would pass the byte check without proving
        // anything, so the operation must have changed the bytes first.
        EXPECT_TRUE(changed); // the operation did change the project while the dialog was open
        const std::vector<BYTE> after = SaveToBytes(p.doc);
        EXPECT_TRUE(before == after);
        EXPECT_EQ(p.doc.m_textures.size(), 2u);
        EXPECT_FALSE(p.doc.IsModified());
        // The page fill is compared with the first entry of the list as it is now, not with the
        // pointer held before the dialog.
        EXPECT_EQ(p.page->m_pFill->m_pPicture, p.doc.m_textures[0].get());
    }
    QGuiApplication::clipboard()->clear();
}

TEST(Background, OkAfterDeleteKeepsTheDeletionAndMarksThePages)
{
    Project p;
    p.fill.m_nKind = 2;
    p.fill.m_pPicture = p.shared;
    // A state other than 0, so the test can see OK set the page back to 0.
    p.page->m_nUploadState = 2;
    const MessageBoxHandler previous =
        SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return IDYES; });
    // Only the background dialog opens here; the delete question goes to the message box handler
    // and is answered Yes.
    const CDialog::ModalHook hook = CDialog::SetModalHook([&](CDialog& d) {
        Click(d, DBackground::kDelete);
        PressOk(d);
        return d.GetResult();
    });
    const int result = EditFill(&p.doc, &p.fill, "Background", nullptr, FillTarget::Opener());
    CDialog::SetModalHook(hook);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(result, IDOK);
    // The shared texture is gone, the box fill that showed it is cleared, and the page and the
    // document are both marked as changed.
    EXPECT_EQ(p.doc.m_textures.size(), 1u);
    EXPECT_EQ(p.box->m_pFill->m_pPicture, nullptr);
    EXPECT_EQ(p.page->m_nUploadState, 0);
    EXPECT_TRUE(p.doc.IsModified());
}

TEST(Background, OkMarksForUploadWhatTheTargetNames)
{
    // Whose fill is edited: an item on the first page, the site, the stylesheet, or a fill not yet
    // placed.
    enum Target { ItemOnHome, Site, Stylesheet, Opener };
    const struct {
        const char* name;
        Target target;
        bool resizeTexture;    // a texture other fills may show changes in the dialog
        // In these rows 0 means marked for upload and 2 means left as it was.
        int home, second, css; // upload states after OK (2: left alone)
    } cases[] = {
        {"item", ItemOnHome, false, 0, 2, 2},
        {"site", Site, false, 0, 0, 0},
        {"class fill", Stylesheet, false, 2, 2, 0},
        {"item not placed yet", Opener, false, 2, 2, 2},
        {"class fill, texture resized", Stylesheet, true, 0, 0, 0},
        {"item, texture resized", ItemOnHome, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        CWString title;
        title = "Second";
        // A second page, so a change to one page can be told apart from a change to all of them.
        CPage* second = p.doc.AddPage(p.page, &title);
        ASSERT_NE(second, nullptr);
        for (auto& page : p.doc.m_pages)
            page->m_nUploadState = 2;
        // Every state starts at 2 and the modified flag is cleared, so any mark made at OK can be
        // seen.
        p.doc.PublishState().m_nCssUploadState = 2;
        p.doc.SetModifiedFlag(false);
        // For the item row the box's own fill is edited; the other rows edit the Project's free
        // fill.
        CFillStyle& fill = c.target == ItemOnHome ? *p.box->m_pFill : p.fill;
        fill.m_nKind = CFillStyle::KindPicture;
        fill.m_pPicture = p.shared;
        fill.m_nPictureId = p.shared->m_nPictureId;
        // The target tells EditFill what the fill belongs to, and so what to mark for upload at
        // OK.
        const FillTarget target = c.target == ItemOnHome ? FillTarget::Item(*p.box)
            : c.target == Site                           ? FillTarget::Site()
            : c.target == Stylesheet                     ? FillTarget::Stylesheet()
                                                         : FillTarget::Opener();
        const CDialog::ModalHook hook = CDialog::SetModalHook([&](CDialog& d) {
            // The only nested dialog here is the resize dialog: it is ended with OK and given a
            // size of 8 x 6.
            if (auto* resize = dynamic_cast<DResize*>(&d)) {
                d.OnOK();
                resize->m_nWidth = 8;
                resize->m_nHeight = 6;
                return d.GetResult();
            }
            // In the resize rows the shared texture, shown by the box and by this fill, is resized
            // while the dialog is open.
            if (c.resizeTexture) {
                EXPECT_EQ(static_cast<DBackground&>(d).GetSelectedTexture(), p.shared);
                Click(d, DBackground::kResize);
            }
            PressOk(d);
            return d.GetResult();
        });
        EXPECT_EQ(EditFill(&p.doc, &fill, "Background", nullptr, target), IDOK);
        CDialog::SetModalHook(hook);
        if (c.resizeTexture) {
            EXPECT_EQ(p.shared->m_nWidth, 8);
        }
        // The first page, the second page and the stylesheet must each have the state the row
        // gives, and the project is marked as changed in every row.
        EXPECT_EQ(p.page->m_nUploadState, c.home);
        EXPECT_EQ(second->m_nUploadState, c.second);
        EXPECT_EQ(p.doc.PublishState().m_nCssUploadState, c.css);
        EXPECT_TRUE(p.doc.IsModified());
    }
}

// ---------------------------------------------------------------- addresses

TEST(Background, ALocalAddressBecomesAFileAddressAtOk)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"C:\\My Pictures\\sky #1.png", "file:///C:/My%20Pictures/sky%20%231.png"},
        {"d:/web/50%.jpg", "file:///d:/web/50%25.jpg"},
        {"/home/u/a.jpg", "file:///home/u/a.jpg"},
        {"/home/u/My Pictures/b #2.png", "file:///home/u/My%20Pictures/b%20%232.png"},
        {"http://example.com/a b.png", "http://example.com/a b.png"},
        {"images/a.png", "images/a.png"},
    };
    for (const Case& c : cases) {
        Project p;
        p.fill.m_nKind = 3;
        DBackground dlg;
        p.Open(dlg);
        RunDialog(dlg, [&](CDialog& d) {
            // Typed as UTF-8, so the backslashes and percent signs reach the field as they are.
            Type(d.GetDlgItem(DBackground::kAddress), QString::fromUtf8(c.typed));
            PressOk(d);
        });
        EXPECT_EQ(p.fill.m_strAddress, CString(c.stored)) << c.typed;
    }
}

TEST(Background, ChosenLocalPictureIsAFileAddressAUrlParserReadsBack)
{
    QTemporaryDir dir;
    // Names with a space, a #, a % and non-ASCII letters, each of which must be percent-encoded in
    // a file address.
    const char* names[] = {"a b.jpg", "n#1.png", "100%.jpg", "caf\xc3\xa9 \xe6\x97\xa5.png"};
    for (const char* name : names) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An empty file is enough: only its path is chosen, the picture is never read.
        f.close();
        Project p;
        p.fill.m_nKind = 3;
        ChosenFile chosen(path);
        DBackground dlg;
        p.Open(dlg);
        RunDialog(dlg, [](CDialog& d) {
            Click(d, DBackground::kChooseFile);
            PressOk(d);
        });
        // StrictMode refuses any character that should have been encoded, so a valid URL here
        // means the address is fully encoded.
        const QUrl url = QUrl::fromEncoded(QByteArray(p.fill.m_strAddress.GetString()), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << p.fill.m_strAddress.GetString();
        EXPECT_EQ(url.scheme(), QStringLiteral("file"));
        // Converting back must give the exact path chosen, so the address names the same file.
        EXPECT_EQ(url.toLocalFile(), path) << name;
        EXPECT_FALSE(CString(p.fill.m_strAddress).Find(" ") >= 0);
    }
}

// ---------------------------------------------------------------- shape dialog

TEST(BackgroundShape, RoundingAndLineControlsFollowTheChoices)
{
    struct Case {
        int shape, width;
        bool rounding, line;
    };
    // In these cases rounding is enabled for shapes 2, 6 and 7, and the line style and colour are
    // shown for the cases with a line width above 0.
    const Case cases[] = {
        {0, 0, false, false}, {2, 0, true, false}, {6, 3, true, true}, {7, 1, true, true}, {8, 2, false, true}};
    for (const Case& c : cases) {
        DBackgroundShape dlg;
        dlg.m_nShape = c.shape;
        dlg.m_nLineWidth = c.width;
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(Enabled(d, DBackgroundShape::kRounding), c.rounding) << c.shape;
            EXPECT_EQ(d.GetDlgItem(DBackgroundShape::kLineStyle)->isVisibleTo(&d), c.line);
            EXPECT_EQ(d.GetDlgItem(DBackgroundShape::kLineColor)->isVisibleTo(&d), c.line);
        });
    }
}

TEST(BackgroundShape, BothWaysWithTheRoundingRange)
{
    CPicture picture;
    picture.m_nShape = 2;
    picture.m_nFrameWidth = 4;
    picture.m_nFrameShading = 5;
    picture.m_nCornerRadius = 12;
    picture.m_crFrame = 0x00112233;
    DBackgroundShape dlg;
    // From copies the picture's shape, frame and rounding values into the dialog before it runs.
    dlg.From(picture);
    MessageLog log;
    const int result = RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(DBackgroundShape::kRounding), CString("12"));
        // The line style entry shows the frame shading, 5.
        EXPECT_EQ(Index(d, DBackgroundShape::kLineStyle), 5);
        // A rounding of 1001 is refused: the dialog stays open and one message box is shown.
        Type(d.GetDlgItem(DBackgroundShape::kRounding), "1001");
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        Type(d.GetDlgItem(DBackgroundShape::kRounding), "30");
        // Line width entry 7 becomes a frame width of 7, as the check after To shows.
        Choose(d, DBackgroundShape::kLineWidth, 7);
        d.OnOK();
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(log.texts.size(), 1u);
    // To writes the dialog's values back; the shape and the frame colour were not touched and come
    // back as they were.
    dlg.To(picture);
    EXPECT_EQ(picture.m_nCornerRadius, 30);
    EXPECT_EQ(picture.m_nFrameWidth, 7);
    EXPECT_EQ(picture.m_nShape, 2);
    EXPECT_EQ(picture.m_crFrame, 0x00112233u);
}

// ---------------------------------------------------------------- texture dialog

TEST(Texture, DefaultsAndValuesBothWays)
{
    DTexture dlg;
    dlg.m_nWidth = 64;
    dlg.m_nHeight = 32;
    const int result = RunDialog(dlg, [](CDialog& d) {
        // Defaults of the three combo boxes and the two colour buttons; the width and height come
        // from the fields set before the dialog opens.
        EXPECT_EQ(Index(d, 1018), 0);
        EXPECT_EQ(Index(d, 1019), 0);
        EXPECT_EQ(Index(d, 1020), 2);
        EXPECT_EQ(ButtonColor(d, 1026), 0xFFFFFFu);
        EXPECT_EQ(ButtonColor(d, 1045), 0xDDDDDDu);
        // The first combo box sets the pattern orientation (3 here), as the check after
        // MakePatternTexture shows.
        Choose(d, 1018, 3);
        Choose(d, 1019, 1);
        Choose(d, 1020, 4);
        PressOk(d);
    });
    ASSERT_EQ(result, IDOK);
    CPicture picture;
    // ApplyTo copies the dialog's choices into the picture, and MakePatternTexture then draws the
    // pattern from them.
    dlg.ApplyTo(picture);
    ASSERT_TRUE(MakePatternTexture(picture));
    EXPECT_EQ(picture.m_nWidth, 64);
    EXPECT_EQ(picture.m_nPatternOrientation, 3);
    // 2-pixel lines with 5 pixels between them along the first row of a diagonal pattern
    picture.m_rendering.BeginPixels();
    // Starting at -32 and stepping by 7 gives -32, -25, -18, -11, -4, 3, 10, 17; the lines that
    // start at 3 and 10 are 2 pixels wide, so columns 3, 4, 10 and 11 within the first 14.
    std::vector<int> lineColumns;
    for (int x = 0; x < 14; ++x)
        if ((picture.m_rendering.GetPixel(x, 0) & 0xFFFFFF) == 0xDDDDDD)
            lineColumns.push_back(x);
    picture.m_rendering.EndPixels();
    // lines start every 7 pixels from -32 (the height above the top-left corner)
    EXPECT_EQ(lineColumns, (std::vector<int>{3, 4, 10, 11}));
}

// ---------------------------------------------------------------- crop editor

namespace {
void Mouse(QWidget* w, QEvent::Type type, QPoint p)
{
    // A move carries no button of its own; press and release are left-button events.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Left is held during the press and the move, and no button is held after the release.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The global position is mapped from the widget, so a handler that reads either position sees
    // the same point.
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    // sendEvent delivers the event at once, so each mouse step has taken effect before the next
    // line runs.
    QApplication::sendEvent(w, &e);
}
// A 100 x 80 picture of one colour: only its size matters to the crop canvas.
CDib CropPicture()
{
    CDib dib;
    dib.Create(100, 80);
    dib.FillRect(0x00808080u);
    return dib;
}
} // namespace

TEST(ImageCrop, DragsInEveryDirectionGiveANormalisedClampedSelection)
{
    struct Case {
        QPoint press, release;
        CRect expected;
        const char* caption; // while dragging to the release point
    };
    // The caption shows the press and current points as they are, with signed sizes; the selection
    // after the release is normalised so left is below right and top below bottom, and clamped to
    // the picture.
    const Case cases[] = {
        {{10, 10}, {60, 40}, {10, 10, 60, 40}, "Selected Area        L:10 T:10 R:60 B:40 [ 50 x 30 ]"},
        {{60, 40}, {10, 10}, {10, 10, 60, 40}, "Selected Area        L:60 T:40 R:10 B:10 [ -50 x -30 ]"},
        {{60, 10}, {10, 40}, {10, 10, 60, 40}, "Selected Area        L:60 T:10 R:10 B:40 [ -50 x 30 ]"},
        {{10, 40}, {60, 10}, {10, 10, 60, 40}, "Selected Area        L:10 T:40 R:60 B:10 [ 50 x -30 ]"},
        {{50, 50}, {500, -90}, {50, 0, 100, 50}, "Selected Area        L:50 T:50 R:100 B:0 [ 50 x -50 ]"},
        {{-30, 200}, {20, 30}, {0, 30, 20, 80}, "Selected Area        L:0 T:80 R:20 B:30 [ 20 x -50 ]"},
    };
    for (const Case& c : cases) {
        const CDib picture = CropPicture();
        DImageCrop dlg;
        dlg.m_pPicture = &picture;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            auto* canvas = static_cast<DImageCrop&>(d).m_pCanvas;
            ASSERT_EQ(canvas, d.GetDlgItem(3000));
            // The 100 x 80 picture is centred on a 300 x 200 canvas, so its origin is at ((300 -
            // 100) / 2, (200 - 80) / 2) = (100, 60).
            canvas->resize(300, 200); // the picture's origin is (100, 60)
            EXPECT_EQ(canvas->ToClient(QPoint(0, 0)), QPoint(100, 60));
            // ToClient turns picture points into canvas points, so the cases can be given in
            // picture pixels.
            Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient(c.press));
            // The caption is checked during the move, before the release ends the drag.
            Mouse(canvas, QEvent::MouseMove, canvas->ToClient(c.release));
            EXPECT_EQ(CString::FromQString(d.windowTitle()), CString(c.caption));
            Mouse(canvas, QEvent::MouseButtonRelease, canvas->ToClient(c.release));
            ASSERT_NE(canvas->GetSelection(), nullptr);
            const CRect s = *canvas->GetSelection();
            EXPECT_EQ(s.left, c.expected.left);
            EXPECT_EQ(s.top, c.expected.top);
            EXPECT_EQ(s.right, c.expected.right);
            EXPECT_EQ(s.bottom, c.expected.bottom);
            // A drag alone never ends the dialog, so the script returns with it open and RunDialog
            // reports IDCANCEL.
            EXPECT_FALSE(d.IsEnded());
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST(ImageCrop, AClickInsideTheSelectionIsOkAndOutsideStartsANewOne)
{
    const CDib picture = CropPicture();
    DImageCrop dlg;
    dlg.m_pPicture = &picture;
    CRect kept;
    const int result = RunDialog(dlg, [&](CDialog& d) {
        auto* canvas = static_cast<DImageCrop&>(d).m_pCanvas;
        canvas->resize(300, 200);
        // The first selection runs from 20, 20 to 50, 50.
        Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({20, 20}));
        Mouse(canvas, QEvent::MouseButtonRelease, canvas->ToClient({50, 50}));
        // outside: a selection of zero size at the click
        Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({70, 70}));
        Mouse(canvas, QEvent::MouseButtonRelease, canvas->ToClient({70, 70}));
        ASSERT_NE(canvas->GetSelection(), nullptr);
        EXPECT_EQ(canvas->GetSelection()->Width(), 0);
        Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({5, 5}));
        Mouse(canvas, QEvent::MouseButtonRelease, canvas->ToClient({40, 30}));
        // Moving inside the current selection shows the pointing hand and puts the point in the
        // caption instead of a size.
        Mouse(canvas, QEvent::MouseMove, canvas->ToClient({12, 12}));
        EXPECT_EQ(canvas->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(CString::FromQString(d.windowTitle()), CString("Crop Image        X:12 Y:12"));
        // Kept before the final click, which ends the dialog.
        kept = *canvas->GetSelection();
        Screenshot(d, "image-crop");
        // A press inside the selection ends the dialog with OK, keeping the selection from 5, 5 to
        // 40, 30.
        Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({12, 12}));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(kept.left, 5);
    EXPECT_EQ(kept.bottom, 30);
}

TEST(ImageCrop, EnterWithoutASelectionIsCancel)
{
    const CDib picture = CropPicture();
    DImageCrop dlg;
    dlg.m_pPicture = &picture;
    // With nothing selected, Enter ends the dialog as a cancel.
    EXPECT_EQ(RunDialog(dlg, PressOk), IDCANCEL);
    DImageCrop withSelection;
    withSelection.m_pPicture = &picture;
    // With a selection from 1, 1 to 9, 9, the same key gives IDOK.
    EXPECT_EQ(RunDialog(withSelection,
                        [](CDialog& d) {
                            auto* canvas = static_cast<DImageCrop&>(d).m_pCanvas;
                            canvas->resize(300, 200);
                            Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({1, 1}));
                            Mouse(canvas, QEvent::MouseButtonRelease, canvas->ToClient({9, 9}));
                            PressOk(d);
                        }),
              IDOK);
}

TEST(Background, CropCutsTheTextureToTheSelection)
{
    Project p;
    p.fill.m_nKind = 2;
    p.fill.m_pPicture = p.shared;
    DBackground dlg;
    p.Open(dlg);
    RunDialog(dlg, [&](CDialog& d) {
        if (auto* crop = dynamic_cast<DImageCrop*>(&d)) {
            // The 16 x 12 texture is centred on a 100 x 100 canvas; ToClient takes care of where.
            crop->m_pCanvas->resize(100, 100);
            auto* canvas = crop->m_pCanvas;
            Mouse(canvas, QEvent::MouseButtonPress, canvas->ToClient({2, 3}));
            // A selection from 2, 3 to 12, 9 is 10 x 6.
            Mouse(canvas, QEvent::MouseButtonRelease, canvas->ToClient({12, 9}));
            PressOk(d);
            return;
        }
        Click(d, DBackground::kCrop);
        // The texture list shows each texture's size at the end of its entry, so the first entry
        // now ends with the cropped size.
        EXPECT_TRUE(qobject_cast<QComboBox*>(d.GetDlgItem(DBackground::kTextures))
                        ->itemText(0)
                        .endsWith(QStringLiteral(" [ 10 x 6 ]")));
    });
    // The crop changes the shared texture itself; no new texture is added.
    EXPECT_EQ(p.shared->m_nWidth, 10);
    EXPECT_EQ(p.shared->m_nHeight, 6);
}

// ---------------------------------------------------------------- paste dialog

TEST(PasteImage, ZoomStepsAndTheOutputSize)
{
    DPasteImage dlg;
    dlg.m_picture.Create(200, 100);
    const int result = RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(Index(d, 1018), 0);
        // Labels 1005 and 1006 show the zoom and the size it gives.
        EXPECT_EQ(d.GetDlgItemText(1005), CString("Zoom: 100%"));
        EXPECT_EQ(d.GetDlgItemText(1006), CString("Image Size: 200 x 100"));
        // 1001 zooms in and 1002 zooms out; zooming in stops at 100 %.
        Click(d, 1001); // "+" at 100 % does nothing
        EXPECT_EQ(d.GetDlgItemText(1005), CString("Zoom: 100%"));
        for (int i = 0; i < 3; ++i)
            Click(d, 1002);
        // Three steps down give 85 %, so each step is 5 %: 200 x 100 at 85 % is 170 x 85.
        EXPECT_EQ(d.GetDlgItemText(1005), CString("Zoom: 85%"));
        EXPECT_EQ(d.GetDlgItemText(1006), CString("Image Size: 170 x 85"));
        PressOk(d);
    });
    ASSERT_EQ(result, IDOK);
    // OK resizes the picture itself to the size shown.
    EXPECT_EQ(dlg.m_picture.GetWidth(), 170);
    EXPECT_EQ(dlg.m_picture.GetHeight(), 85);
}

TEST(PasteImage, ZoomStaysAtFivePercentOrMore)
{
    DPasteImage dlg;
    dlg.m_picture.Create(40, 20);
    RunDialog(dlg, [](CDialog& d) {
        // Thirty steps would go far below zero; the zoom stops at 5 %.
        for (int i = 0; i < 30; ++i)
            Click(d, 1002);
        EXPECT_EQ(d.GetDlgItemText(1005), CString("Zoom: 5%"));
        // 40 x 20 at 5 % is 2 x 1.
        EXPECT_EQ(d.GetDlgItemText(1006), CString("Image Size: 2 x 1"));
    });
}

TEST(PasteImage, TheSizeDialogSetsTheZoom)
{
    DPasteImage dlg;
    dlg.m_picture.Create(300, 100);
    const int result = RunDialog(dlg, [](CDialog& d) {
        if (auto* resize = dynamic_cast<DResize*>(&d)) {
            // The size dialog opened by 1003 starts from the full size with proportions kept.
            EXPECT_EQ(resize->m_bKeepProportions, 1);
            EXPECT_EQ(resize->m_nWidth, 300);
            // The new size is set on the dialog after OnOK has ended it.
            d.OnOK();
            resize->m_nWidth = 150;
            resize->m_nHeight = 50;
            return;
        }
        Click(d, 1003);
        // A width of 150 out of 300 sets the zoom to 50 %, and the size label follows.
        EXPECT_EQ(d.GetDlgItemText(1005), CString("Zoom: 50%"));
        EXPECT_EQ(d.GetDlgItemText(1006), CString("Image Size: 150 x 50"));
        PressOk(d);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_picture.GetWidth(), 150);
}

TEST(PasteImage, PreviewPagePassesTidyWithAHostileName)
{
    // The static flag is turned off for this test and turned back on after it.
    DPasteImage::s_bShowPreview = false;
    DPasteImage dlg;
    dlg.m_picture.Create(40, 20);
    // Quotes, a # and angle brackets, all of which HTML has rules for.
    dlg.m_name = "my \"best\" #1 <pic>";
    CString page;
    RunDialog(dlg, [&](CDialog& d) {
        // WritePreview returns the path of the page it wrote; the picture itself must not be
        // resized by it.
        page = static_cast<DPasteImage&>(d).WritePreview();
        EXPECT_EQ(static_cast<DPasteImage&>(d).m_picture.GetWidth(), 40);
    });
    DPasteImage::s_bShowPreview = true;
    ASSERT_FALSE(page.IsEmpty());
    EXPECT_EQ(page.Find(".htm") > 0, true);
    // The name's # does not appear in the page's path, so the file name is not taken from the name
    // the user typed.
    EXPECT_LT(page.Find("#"), 0); // the user's name names no file
    QFile f(page.ToQString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray html = f.readAll();
    // The brackets must be escaped; quotes may be either escaped or left as they are, both being
    // valid in HTML text.
    EXPECT_TRUE(html.contains("my &quot;best&quot; #1 &lt;pic&gt; [ 40 x 20 ]")
                || html.contains("my \"best\" #1 &lt;pic&gt; [ 40 x 20 ]"))
        << html.constData();
    // Tidy must find no errors in the page.
    EXPECT_EQ(testsupport::TidyErrors(html), QByteArray());
    const QString picture = QFileInfo(page.ToQString()).dir().filePath(QStringLiteral("preview1.png"));
    // The preview picture is written next to the page, as preview1.png.
    EXPECT_TRUE(QFileInfo::exists(picture));
}

// ---------------------------------------------------------------- openers

TEST(BackgroundOpeners, PageSetupDefaultBackgroundIsKeptOnOkAndGoneOnCancel)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        Project p;
        const std::vector<BYTE> before = SaveToBytes(p.doc);
        // The edit scope records the project before the dialog, so it can be rolled back if the
        // dialog is cancelled.
        CEditScope scope(p.doc, p.page, p.page, nullptr, "Page Setup");
        DPageSetup dlg;
        dlg.m_pPage = p.page;
        dlg.m_pDoc = &p.doc;
        dlg.m_nWidth = 900;
        dlg.m_nHeight = 700;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            if (dynamic_cast<DBackground*>(&d)) {
                EXPECT_EQ(CString::FromQString(d.windowTitle()), CString("All Pages Background"));
                // Create switches the fill to the texture kind; Gradient then chooses kind 1,
                // while the new texture stays in the project.
                Click(d, DBackground::kCreate); // a new texture (which chooses the texture kind)
                Click(d, DBackground::kGradient);
                PressOk(d);
                return;
            }
            if (dynamic_cast<DTexture*>(&d)) {
                PressOk(d);
                return;
            }
            // The three background buttons of the page setup dialog are all enabled; 1074 opens
            // the all-pages background.
            EXPECT_TRUE(Enabled(d, 1073));
            EXPECT_TRUE(Enabled(d, 1074));
            EXPECT_TRUE(Enabled(d, 1075));
            Click(d, 1074);
            if (ok)
                PressOk(d);
            else
                PressCancel(d);
        });
        // The page setup dialog does not undo by itself: its opener rolls the project back when
        // the result is not OK.
        if (result != IDOK)
            scope.Cancel();
        if (ok) {
            // On OK the gradient kind is kept, and the texture made along the way makes three.
            EXPECT_EQ(p.doc.m_allPagesBackground.m_nKind, 1);
            EXPECT_EQ(p.doc.m_textures.size(), 3u);
        } else {
            EXPECT_EQ(p.doc.m_allPagesBackground.m_nKind, 0);
            // On Cancel the rollback takes even the new texture away, so the saved bytes match
            // those before.
            EXPECT_TRUE(SaveToBytes(p.doc) == before);
        }
    }
}

TEST(BackgroundOpeners, LayoutButtonsOnlyForTheFillsGiven)
{
    Project p;
    DLayout dlg;
    dlg.m_pDoc = &p.doc;
    // Only a page fill and a browser fill are given; the master, header and footer have none.
    dlg.m_pPageFill = &p.fill;
    dlg.m_pBrowserFill = &p.doc.m_websiteBackground;
    dlg.m_nPageHeight = 500;
    dlg.m_nWidth = 900;
    RunDialog(dlg, [&](CDialog& d) {
        if (auto* bg = dynamic_cast<DBackground*>(&d)) {
            // Opened for the page fill, so it is not the browser background and carries the page
            // title.
            EXPECT_EQ(bg->m_bBrowserBackground, 0);
            EXPECT_EQ(CString::FromQString(d.windowTitle()), CString("Page Background"));
            Click(d, DBackground::kExternalImage);
            PressOk(d);
            return;
        }
        // The buttons of fills not given are disabled; the browser fill was given, so its button
        // is enabled.
        EXPECT_FALSE(Enabled(d, DLayout::kMasterBackground)); // no master
        EXPECT_FALSE(Enabled(d, DLayout::kHeaderBackground));
        EXPECT_FALSE(Enabled(d, DLayout::kFooterBackground));
        EXPECT_TRUE(Enabled(d, DLayout::kBrowserBackground));
        Click(d, DLayout::kPageBackground);
        // Cancelling the layout dialog does not undo the background dialog's OK: the fill keeps
        // kind 3.
        PressCancel(d);
    });
    EXPECT_EQ(p.fill.m_nKind, 3);
}

TEST(BackgroundOpeners, MasterWithoutAFillAndDivOnItsOwnFill)
{
    Project p;
    CMasterItem master;
    DMaster m;
    m.m_pMaster = &master;
    m.m_pDoc = &p.doc;
    // A master with no fill leaves its background button disabled.
    RunDialog(m, [](CDialog& d) { EXPECT_FALSE(Enabled(d, DMaster::kBackground)); });

    DDiv div;
    div.m_pItem = p.box;
    div.m_pDoc = &p.doc;
    RunDialog(div, [&](CDialog& d) {
        if (dynamic_cast<DBackground*>(&d)) {
            // The div dialog opens on the box's own fill, which shows the shared texture.
            EXPECT_EQ(static_cast<DBackground&>(d).GetSelectedTexture(), p.shared);
            Click(d, DBackground::kNoImage);
            PressOk(d);
            return;
        }
        ASSERT_TRUE(Enabled(d, DDiv::kBackground));
        Click(d, DDiv::kBackground);
        PressOk(d);
    });
    EXPECT_EQ(p.box->m_pFill->m_nKind, 0);
    // OK keeps the list's choice; the kind decides that it is not shown
    EXPECT_EQ(p.box->m_pFill->m_pPicture, p.shared);
}

// ---------------------------------------------------------------- pictures

TEST(Background, ScreenshotsOfEachKind)
{
    const char* names[] = {"background-none", "background-gradient", "background-texture", "background-external"};
    for (int kind = 0; kind < 4; ++kind) {
        Project p;
        p.fill.m_nKind = kind;
        // Every kind gets the shared texture, so the texture screenshot has a picture to show.
        p.fill.m_pPicture = p.shared;
        DBackground dlg;
        p.Open(dlg);
        RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(
                d.IsDlgButtonChecked(std::array<int, 4>{DBackground::kNoImage, DBackground::kGradient,
                                                        DBackground::kPicture, DBackground::kExternalImage}[kind]),
                1);
            // Named after the kind, so each screenshot can be told apart.
            Screenshot(d, names[kind]);
        });
    }
}

// ---------------------------------------------------------------- CSS of the fills made here

TEST(Background, CssOfTextureAndExternalImageFillsParses)
{
    QTemporaryDir dir;
    // A name with parentheses, single quotes, a # and a %, each of which must be escaped inside a
    // CSS url().
    const QString local = dir.filePath(QStringLiteral("sky (1) 'a' #2 100%.png"));
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        int kind;
        bool chooseFile;
        const char* typed;
    };
    // A texture fill; a chosen local file; a typed Windows path; and a web address whose query
    // holds a quote, a parenthesis, a semicolon, a brace and an angle bracket.
    const Case cases[] = {
        {2, false, nullptr},
        {3, true, nullptr},
        {3, false, "C:\\My Pictures\\a (b) 'c'.png"},
        {3, false, "http://example.com/x.png?a=\"b\");}<"},
    };
    for (const Case& c : cases) {
        Project p;
        p.fill.m_nKind = c.kind;
        p.fill.m_pPicture = p.shared;
        // Alignment 9 enables the offsets, so the -12 typed into X is written to the fill.
        p.fill.m_nPosition = 9;
        p.fill.m_nRepeat = 3;
        // Set for every case; only the case that clicks the choose-file button uses it.
        ChosenFile chosen(local);
        DBackground dlg;
        p.Open(dlg);
        ASSERT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                if (c.chooseFile)
                                    Click(d, DBackground::kChooseFile);
                                if (c.typed)
                                    Type(d.GetDlgItem(DBackground::kAddress), QString::fromUtf8(c.typed));
                                Type(d.GetDlgItem(DBackground::kX), "-12");
                                PressOk(d);
                            }),
                  IDOK);
        // Rendered before the CSS is written.
        p.fill.Render(true);
        CString css = ".box {";
        p.fill.WriteCss(css);
        css += "}\r\n";
        SCOPED_TRACE(css.GetString());
        // The rule is wrapped in a selector and braces, so the checker reads it as a whole
        // stylesheet.
        EXPECT_EQ(gentest::CssSyntaxErrors(QByteArray(css.GetString())), QStringList());
        EXPECT_GE(css.Find("background-image:url("), 0);
        if (c.chooseFile) {
            EXPECT_GE(css.Find("file:///"), 0);
        }
    }
}

TEST(Background, ApplyToAllPagesOnlyWhenAskedAndReturned)
{
    for (bool asked : {false, true}) {
        Project p;
        int applyToAll = 0;
        bool shown = false;
        // The button is clicked only when it is shown; the answer comes back through the pointer
        // given to EditFill.
        const CDialog::ModalHook hook = CDialog::SetModalHook([&](CDialog& d) {
            shown = d.GetDlgItem(DBackground::kApplyToAll)->isVisibleTo(&d);
            if (shown)
                Click(d, DBackground::kApplyToAll);
            PressOk(d);
            return d.GetResult();
        });
        // The pointer is given only in the asked round; without it the button stays hidden.
        EXPECT_EQ(EditFill(&p.doc, &p.fill, "Page Background", nullptr, FillTarget::Opener(), 100, 100,
                           asked ? &applyToAll : nullptr),
                  IDOK);
        CDialog::SetModalHook(hook);
        EXPECT_EQ(shown, asked);
        // Clicked in the asked round, so the answer is 1; it stays 0 when nothing was asked.
        EXPECT_EQ(applyToAll, asked ? 1 : 0);
    }
}

TEST(Background, WithoutAProjectNoTextureCanBeMade)
{
    CFillStyle fill;
    fill.m_nKind = 2;
    // No document is given to the dialog, so there is no project to add a texture to.
    DBackground dlg;
    dlg.m_pFill = &fill;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // An image on the clipboard would enable Paste if there were a project.
    QGuiApplication::clipboard()->setImage(image);
    const int result = RunDialog(dlg, [](CDialog& d) {
        for (int id : {DBackground::kLoad, DBackground::kCreate, DBackground::kPaste})
            EXPECT_FALSE(Enabled(d, id)) << id;
        // The handlers are called directly as well, past the disabled buttons: they must still add
        // nothing to the list.
        static_cast<DBackground&>(d).OnCreate();
        static_cast<DBackground&>(d).OnPaste();
        EXPECT_EQ(qobject_cast<QComboBox*>(d.GetDlgItem(DBackground::kTextures))->count(), 0);
        PressOk(d);
    });
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(fill.m_pPicture, nullptr);
}

TEST(Texture, SizesOutsideOneToThreeThousandAreRefused)
{
    struct Case {
        int id;
        const char* text;
        bool accepted;
    };
    // Width is 1000 and height 1001; 0, 3001, empty and non-numeric text are refused, while 1 and
    // 3000 are accepted.
    const Case cases[] = {{1000, "0", false},   {1000, "3001", false}, {1001, "", false},
                          {1001, "abc", false}, {1000, "1", true},     {1001, "3000", true}};
    for (const Case& c : cases) {
        DTexture dlg;
        dlg.m_nWidth = 100;
        dlg.m_nHeight = 100;
        MessageLog log;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            Type(d.GetDlgItem(c.id), c.text);
            PressOk(d);
        });
        EXPECT_EQ(result == IDOK, c.accepted) << c.id << " " << c.text;
        // Each refusal shows exactly one message box; an accepted size shows none.
        EXPECT_EQ(log.texts.size(), c.accepted ? 0u : 1u) << c.text;
    }
}

} // namespace background_dialogs_test
