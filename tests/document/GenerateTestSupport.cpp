/*
 * Builds document fixtures for the generation tests and checks the files that generation writes.
 * The builders add folders, pages, links, bands and one item of each factory type to a CKJDoc.
 * SettleFixture then brings the document to the state of a loaded project (pictures, page fixups,
 * resolved links, widths, layout) so a test can generate from it. GenerateSiteFiles runs
 * GenerateWebsite into a folder and reads every file back through FilesUnder. The text checks work
 * on those bytes: CssChecker parses stylesheets by hand, LocalReferences and DeadAnchors pull
 * addresses out with regular expressions, and DeadAnchorsOfSite applies DeadAnchors to each page
 * under a root.
 */
#include "GenerateTestSupport.h"
#include "DocTestSupport.h"
#include "framework/core/DcTestSupport.h"

#include "document/Generate.h"
#include "document/WizardState.h"
#include "model/Folder.h"
#include "model/PublishContext.h"
#include "model/HeaderFooterItem.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/TextStyle.h"
#include "model/items/CategoriesItem.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageItem.h"
#include "model/items/ListItem.h"
#include "model/items/MenuItem.h"
#include "model/items/TextItem.h"
#include "model/items/ImageItemBase.h"
#include "model/items/LinkItem.h"
#include "model/items/ParagraphItem.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <algorithm>

#include <gtest/gtest.h>

#include "support/Sanitizers.h"
#if defined(TESSEL_ADDRESS_SANITIZER)
// fontconfig (behind the GUI application the items measure text with) keeps blocks for
// the life of the process that the leak checker cannot reach; they are the library's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace gentest {

namespace {
// Items measure their text with the platform's fonts, which need a GUI application
// (offscreen here).
class GuiEnvironment : public ::testing::Environment {
public:
    // Runs once before the first test; registration happens at static initialisation through the
    // initialiser of kGuiEnvironment below, and GoogleTest owns the environment object from then
    // on.
    void SetUp() override { dctest::EnsureGuiApplication(); }
};
// The constant exists only so AddGlobalTestEnvironment is called during static initialisation;
// maybe_unused keeps compilers quiet about it never being read.
[[maybe_unused]] ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace

// The document owns the folder through m_folders, so the returned pointer is valid only while the
// document keeps it; a null parent makes a top-level folder.
CFolder* AddFolder(CKJDoc& doc, const char* name, CFolder* parent)
{
    auto folder = std::make_unique<CFolder>();
    folder->m_strBaseName = name;
    folder->SetParentFolder(parent);
    // The raw pointer is taken before the move, since folder is empty afterwards.
    CFolder* f = folder.get();
    doc.m_folders.push_back(std::move(folder));
    return f;
}

// The document creates the page with baseName as its title too; m_nParentId mirrors m_pParent by
// the folder's serial, with 0 for no folder, so code reading either one finds the same place.
CPage* AddNamedPage(CKJDoc& doc, const char* baseName, const char* extension, CFolder* folder)
{
    CWString title;
    title = baseName;
    CPage* page = doc.AddPage(nullptr, &title);
    page->m_strBaseName = baseName;
    page->m_strExtension = extension;
    page->m_pParent = folder;
    page->m_nParentId = folder ? folder->m_nSerial : 0;
    return page;
}

namespace {

// Adds a link item and a group block carrying the same link, so both kinds of linked item get
// generated. With url the link is an outside address and targetId is ignored; otherwise targetId
// is a serial of a page or stored file, and callers pass -1 for the home page.
CLinkItem* AddLink(CPage* page, const char16_t* text, int targetId, const char* url = nullptr)
{
    auto* link = new CLinkItem();
    link->m_strText = CWString(text);
    // Names are made from the serial, e.g. serial 17 gives Link17 and its block Link17Block.
    link->m_strName = "Link" + CString::Formatted("%d", link->m_nSerial);
    if (url) {
        link->m_link.m_nKind = kLinkAddress;
        link->m_link.m_strUrl = url;
    } else {
        link->m_link.SetPageLink(targetId);
    }
    page->AddChild(link);
    // the same target from a linked block
    auto* block = new CGroupItem();
    block->m_strName = link->m_strName + "Block";
    // CopyFrom instead of repeating the branch above keeps the block's kind and target equal to
    // the link's.
    block->m_link.CopyFrom(link->m_link);
    page->AddChild(block);
    return link;
}

// A band as wide as the site look's page and 80 high, holding one paragraph with a ###name###
// placeholder; the document's header or footer list takes ownership.
CHeaderFooterItem* AddBand(CKJDoc& doc, bool header)
{
    auto band = std::make_unique<CHeaderFooterItem>();
    doc.BindSiteLook(*band);
    band->m_nWidth = doc.SiteLook().m_nPageWidth;
    band->m_nHeight = 80;
    auto* p = doc.NewParagraph();
    p->m_strText = CWString(header ? u"Header of ###company###" : u"Footer: call ###phone###");
    band->AddChild(p);
    CHeaderFooterItem* b = band.get();
    (header ? doc.m_headerBands : doc.m_footerBands).push_back(std::move(band));
    return b;
}

} // namespace

// Returned raw; callers here hand it straight to a gallery with AddPicture. The picture is saved
// to a temporary file before Render and RecalcLayout, so the item has a file behind it.
CImageItem* NewSmallPicture(const char* name, std::uint32_t colour)
{
    auto* image = new CImageItem;
    image->m_strName = name;
    image->m_picture.Create(60, 40);
    image->m_picture.FillRect(colour);
    // The render size equals the bitmap size, 60 x 40.
    image->m_nRenderWidth = 60;
    image->m_nRenderHeight = 40;
    SaveItemPictureTemp(*image);
    image->Render(0);
    image->RecalcLayout();
    return image;
}

// Walks type numbers 1 to N, where N is the row count of ItemTypeRows, and adds whatever the
// factory makes to container; numbers for which it makes nothing are skipped. Page, header/footer
// and master are left out because they are containers themselves. Each item is then switched to a
// file-writing variant through dynamic_cast. Where classes derive from one another, a cast can
// match several types, so the text and image branches also test the type number.
void AddEveryItemType(CKJDoc& doc, CGroupItem& container, int fileTarget)
{
    for (int type = 1; type <= int(ItemTypeRows().size()); ++type) {
        if (type == ITEM_PAGE || type == ITEM_HEADER_FOOTER || type == ITEM_MASTER)
            continue;
        // The unique_ptr holds the item only until it is handed to the container.
        std::unique_ptr<CItem> made(CreateItem(type));
        if (!made)
            continue;
        CItem* item = made.release();
        container.AddChild(item);
        // the variants that write files of their own or address them
        if (auto* text = dynamic_cast<CTextItem*>(item); text && type == ITEM_TEXT)
            text->m_nIcon = 2;
        if (auto* link = dynamic_cast<CLinkItem*>(item)) {
            link->m_nIcon = 3;
            link->m_link.m_nKind = kLinkPicture;
            link->m_link.m_strPicture = "https://example.com/big.png";
        }
        if (auto* list = dynamic_cast<CListItem*>(item)) {
            list->m_nStyle = 0;
            list->m_nIcon = 4;
            list->m_strText = CWString(u"one\r\ntwo");
        }
        // Any number passed as target is a page link, e.g. -1 for the home page, while url makes
        // an outside address; every entry is 80 x 20. Top entries are numbered 0, 1, 2 in order,
        // and drop-down entries all take 0.
        if (auto* menu = dynamic_cast<CMenuItem*>(item)) {
            // bar entries to the top page, the file target and outside, a drop-down of two
            auto entry = [&](auto& list, const char16_t* caption, int number, int target, const char* url) {
                auto e = std::make_unique<CMenuEntry>();
                e->m_strCaption = CWString(caption);
                e->m_nNumber = number;
                e->m_nWidth = 80;
                e->m_nHeight = 20;
                if (url) {
                    e->m_link.m_nKind = kLinkAddress;
                    e->m_link.m_strUrl = url;
                } else {
                    e->m_link.SetPageLink(target);
                }
                list.push_back(std::move(e));
            };
            entry(menu->m_topEntries, u"Home", 0, -1, nullptr);
            entry(menu->m_topEntries, u"Target", 1, fileTarget, nullptr);
            entry(menu->m_topEntries, u"Outside", 2, 0, "https://example.org/menu");
            entry(menu->m_dropEntries, u"Target again", 0, fileTarget, nullptr);
            entry(menu->m_dropEntries, u"Outside again", 0, 0, "https://example.org/drop");
        }
        // Two entries: the home page (-1) and fileTarget, each with a title.
        if (auto* categories = dynamic_cast<CCategoriesItem*>(item)) {
            CItemLink* home = categories->AddEntry();
            home->SetPageLink(-1);
            home->m_wstrTitle = CWString(u"Home");
            CItemLink* file = categories->AddEntry();
            file->SetPageLink(fileTarget);
            file->m_wstrTitle = CWString(u"Prices");
        }
        // A nonzero m_crOverShift gives the rollover sprite; the type check limits it to
        // ITEM_IMAGE among the image family.
        if (auto* image = dynamic_cast<CImageItemBase*>(item); image && type == ITEM_IMAGE)
            image->m_crOverShift = 0x00808080u; // a rollover sprite
        if (auto* gallery = dynamic_cast<CGalleryItem*>(item)) {
            gallery->AddPicture(NewSmallPicture("first picture", 0xFF0000));
            gallery->AddPicture(NewSmallPicture("second picture", 0x00FF00));
            // Both pictures are added first, then each gets a scaled copy, the thumbnails the
            // gallery writes.
            for (auto& p : gallery->m_pictures)
                MakeScaledCopy(*gallery, *p);
        }
    }
    (void)doc;
}

// Prefers TESSEL_SOURCE_DIR; otherwise it climbs two levels from this source file's folder.
// Example: __FILE__ /src/tests/document/X.cpp gives /src/tests/document/../.., cleaned with the
// suffix to /src/data/wizard/, whose trailing slash lets callers append file names directly.
CString WizardFolder()
{
    // CTest names the source folder; __FILE__ may be relative to the build folder.
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    const QString base = root.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..")
                                        : QString::fromLocal8Bit(root);
    return CString::FromQString(QDir::cleanPath(base + QStringLiteral("/data/wizard"))) + "/";
}

namespace {

// The wizard's steps in their order: the build on leaving the first page, the style page
// (a General Style when one is given), Finish.
void BuildWizardSite(CKJDoc& doc, const int* generalStyle, const int* headingColours = nullptr)
{
    CWizardState state;
    state.wizardFolder = WizardFolder(); // every other choice as the wizard starts
    // The steps run in the wizard's order: reset, build from state, an optional colour preset, an
    // optional heading table, then Finish. ApplyHeadingTables reads state.headerSet from the same
    // state object the build used.
    doc.ResetToNewSite();
    doc.FreeDocumentContent();
    doc.BuildThemeWebsite(state);
    // A null pointer stands for a choice not made, so this one helper serves all three public
    // entry points.
    if (generalStyle)
        state.ApplyColourPreset(doc, *generalStyle);
    if (headingColours)
        state.ApplyHeadingTables(doc, state.headerSet, *headingColours);
    BuildWizardFinish(doc, 1, "site@example.com", DefaultContactFormOptions());
    doc.SetTitle("Wizard Site");
}

} // namespace

void BuildDefaultWizardSite(CKJDoc& doc) { BuildWizardSite(doc, nullptr); }

void BuildWizardSiteInStyle(CKJDoc& doc, int generalStyle) { BuildWizardSite(doc, &generalStyle); }

void BuildWizardSiteInStyle(CKJDoc& doc, int generalStyle, int headingColours)
{
    BuildWizardSite(doc, &generalStyle, &headingColours);
}

// Checks two separate slots: CImageItem's own picture and state bitmap 0 of CImageItemBase. An
// item of both classes can get both filled. Only invalid ones are replaced, so pictures already
// made, such as those from NewSmallPicture, stay.
void GivePicturesToImages(CKJDoc& doc)
{
    CItemList all;
    doc.CollectAllItems(all);
    for (CItem* item : all) {
        if (auto* image = dynamic_cast<CImageItem*>(item))
            if (!image->m_picture.IsValid())
                image->m_picture.CreateWhite(8, 8);
        if (auto* image = dynamic_cast<CImageItemBase*>(item))
            if (!image->StateBitmap(0).IsValid())
                image->StateBitmap(0).CreateWhite(8, 8);
    }
}

namespace {

// As a loaded project stands: pictures for the image items, pages tied to their bands and
// masters, links resolved, widths applied, every text laid out.
void SettleFixture(CKJDoc& doc)
{
    // Layout comes last, so it measures items after pictures, page ties, links and widths are in
    // place.
    GivePicturesToImages(doc);
    for (auto& page : doc.m_pages)
        doc.FixupPageAfterLoad(page.get());
    doc.UpdateItemLinks();
    doc.ApplyPageWidth();
    doctest::SettleLayout(doc);
}

} // namespace

// Starts from the rich project, then adds publishing and social settings, a named string, a
// paragraph style class, shared header and footer bands, folders shop and shop/offers with pages,
// and links. The bands and master are filled only with everyItemInBands. Sample values carry &, <,
// > and quotes, so tests can check the escaping in the output.
void BuildSampleSite(CKJDoc& doc, bool everyItemInBands)
{
    doctest::BuildRichProject(doc); // every item type, folders docs/more, a master, a texture, a stored file
    // Settings are copied out, changed and written back through the setters.
    CPublishSettings publish = doc.Publishing();
    publish.m_globalTitle = CWString(u"Sample Site");
    publish.m_strAnalytics = "<!-- statistics -->";
    doc.SetPublishing(publish);
    CSocialSettings social = doc.Social();
    social.m_bFacebookConnect = 1;
    doc.SetSocial(social);
    auto company = std::make_unique<CNamedString>();
    company->m_name = CWString(u"company");
    company->m_value = CWString(u"Smith & Sons <Ltd>");
    doc.m_namedStrings.push_back(std::move(company));
    auto cls = std::make_unique<CStyleClass>(CLASS_P, 1);
    cls->m_crColor = 0x0000FF;
    doc.m_styleClasses.push_back(std::move(cls));

    CHeaderFooterItem* header = AddBand(doc, true);
    CHeaderFooterItem* footer = AddBand(doc, false);
    // The first page comes from the rich project and serves as home here.
    CPage* home = doc.m_pages.front().get();
    CFolder* shop = AddFolder(doc, "shop", nullptr);
    CFolder* offers = AddFolder(doc, "offers", shop);
    CPage* shopIndex = AddNamedPage(doc, "index", ".html", shop);
    CPage* offer = AddNamedPage(doc, "summer", ".php", offers);
    offer->m_phpCode = CWString(u"$greeting = 'Hello';");
    // A base name with a space, so the generated addresses must be escaped.
    CPage* plain = AddNamedPage(doc, "contact us", ".html", nullptr);
    // Every page, including those of the rich project, gets the same two bands; pointer and id are
    // both set so both ways of finding a band agree.
    for (auto& page : doc.m_pages) {
        page->m_pHeaderBand = header;
        page->m_nHeaderBandId = header->m_nSerial;
        page->m_pFooterBand = footer;
        page->m_nFooterBandId = footer->m_nSerial;
    }
    AddLink(home, u"Offers", offer->m_nSerial);
    AddLink(home, u"Shop", shopIndex->m_nSerial);
    // -1 leads to the home page; the Prices link targets the first stored file by serial.
    AddLink(offer, u"Home", -1);
    AddLink(offer, u"Contact", plain->m_nSerial);
    AddLink(offer, u"Prices", doc.m_fileRecords.front()->m_nSerial);
    AddLink(shopIndex, u"Back", home->m_nSerial);
    // An outside address with a space, a query and &, to be escaped when written.
    AddLink(plain, u"Elsewhere", 0, "https://example.com/a b?x=1&y=2");
    auto* text = doc.NewParagraph();
    text->m_strText = CWString(u"Phone ###phone###, 5 < 6 & \"quotes\"");
    offer->AddChild(text);
    GivePicturesToImages(doc);
    // the master of the home page shows on a page in a folder too
    offer->m_nMaster1Id = home->m_nMaster1Id;
    // Bands and the master hold every item type as well, so that their files (icons,
    // sprites, thumbnails) are addressed from pages at every folder depth.
    const int priceId = doc.m_fileRecords.front()->m_nSerial;
    if (everyItemInBands) {
        AddEveryItemType(doc, *header, priceId);
        // The first master gets items too; offer shares the home page's master id, so that
        // master's files are addressed from shop/offers.
        AddEveryItemType(doc, *doc.m_masters.front(), priceId);
        AddEveryItemType(doc, *offer, priceId);
    }
    SettleFixture(doc);
}

// Unlike BuildSampleSite it starts from a new document and one stored file, price.pdf. Items are
// settled first and the home page's items are positioned only afterwards, because their heights
// come from layout. Items on flowing and contact are unpositioned, so they run in the page flow.
void BuildLaidOutSite(CKJDoc& doc)
{
    doc.OnNewDocument();
    CPublishSettings publish = doc.Publishing();
    publish.m_globalTitle = CWString(u"Laid Out Site");
    doc.SetPublishing(publish);
    auto file = std::make_unique<CFileRecord>();
    file->m_strBaseName = "price";
    file->m_strExtension = ".pdf";
    file->m_blob.Assign("%PDF-1.4", 8);
    // The serial is read before the move, since file is empty afterwards.
    const int fileId = file->m_nSerial;
    doc.m_fileRecords.push_back(std::move(file));
    CPage* home = doc.m_pages.front().get();
    CPage* flowing = AddNamedPage(doc, "flowing", ".html", AddFolder(doc, "shop", nullptr));
    CPage* contact = AddNamedPage(doc, "contact", ".html", nullptr);
    AddLink(contact, u"Back home", home->m_nSerial);
    AddLink(contact, u"Elsewhere", 0, "https://example.com/elsewhere");
    // menus and categories of the home page lead to the file, those of the flowing page
    // to a page; both to the home page and outside
    // the new document's sample texts make way: the home page holds the item kinds alone
    home->DeleteAllChildren();
    AddEveryItemType(doc, *home, fileId);
    AddEveryItemType(doc, *flowing, contact->m_nSerial);
    // Covers the items of both pages, including contact's two links.
    for (CPage* page : {flowing, contact})
        for (const auto& child : page->GetChildren())
            child->m_bPositioned = 0;
    SettleFixture(doc);
    // the home page's items placed one below another, each by the room it takes (a box
    // sized by its content is measured by the browser, not here: it gets a line's room
    // at least)
    int y = 10;
    // Example: heights 30 and 100 put the first item at 10, the second at 10 + max(30,60) + 20 =
    // 90 and the next slot at 90 + 100 + 20 = 210.
    for (const auto& child : home->GetChildren()) {
        child->m_bPositioned = 1;
        child->m_nX = 10;
        child->m_nY = y;
        // Laid out in place, so the m_nHeight read next is current.
        child->RecalcLayout();
        y += std::max(child->m_nHeight, 60) + 20;
    }
    // The page grows to hold the last item but never shrinks; the layout is settled again after
    // that.
    home->m_nHeight = std::max(home->m_nHeight, y);
    doctest::SettleLayout(doc);
}

// ---------------------------------------------------------------- CSS syntax

namespace {

// A recursive-descent reader over the raw bytes: s is the stylesheet, i is the read offset shared
// by every method, and errors collects the messages. A second Check returns the same list, since i
// already sits at the end.
class CssChecker {
public:
    explicit CssChecker(const QByteArray& css) : s(css) {}

    QStringList Check()
    {
        Rules(false);
        return errors;
    }

private:
    // The offset is the byte position reached when the problem was seen, e.g. a stray '}' is
    // reported at its own offset, before it is skipped.
    void Error(const QString& what) { errors << QStringLiteral("%1 at offset %2").arg(what).arg(i); }
    bool AtEnd() const { return i >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[i]; }

    void SkipSpace()
    {
        for (;;) {
            while (!AtEnd() && QChar::isSpace(uchar(s[i])))
                ++i;
            if (s.mid(i, 2) == "/*") {
                const qsizetype end = s.indexOf("*/", i + 2);
                if (end < 0) {
                    Error("unterminated comment");
                    i = s.size();
                    return;
                }
                i = end + 2;
                continue;
            }
            return;
        }
    }

    // Reads up to (not over) one of the stop characters at bracket depth 0, with strings
    // and brackets balanced; returns the text read.
    QByteArray ReadUntil(const char* stops)
    {
        const qsizetype start = i;
        // Holds the closing character each open bracket expects, so after '([' only ']' may close
        // next.
        QByteArray stack;
        while (!AtEnd()) {
            const char c = s[i];
            if (stack.isEmpty() && std::strchr(stops, c))
                break;
            if (c == '"' || c == '\'') {
                const char quote = c;
                ++i;
                while (!AtEnd() && s[i] != quote) {
                    if (s[i] == '\n' || s[i] == '\r') {
                        Error("line break in a string");
                        break;
                    }
                    // A backslash skips the escaped character too, so \" does not end the string.
                    i += s[i] == '\\' ? 2 : 1;
                }
                // After a line break the loop stops short of the end, and the break is then
                // skipped like a closing quote.
                if (AtEnd()) {
                    Error("unterminated string");
                    return s.mid(start);
                }
                ++i;
                continue;
            }
            if (c == '\\') {
                i += 2;
                continue;
            }
            if (c == '(' || c == '[')
                stack += c == '(' ? ')' : ']';
            else if (c == ')' || c == ']') {
                // A mismatched closer is reported and skipped; the stack stays as it was.
                if (stack.isEmpty() || stack.back() != c) {
                    Error(QStringLiteral("unbalanced '%1'").arg(QChar(c)));
                    ++i;
                    continue;
                }
                stack.chop(1);
            } else if ((c == '{' || c == '}' || c == ';') && !stack.isEmpty()) {
                Error(QStringLiteral("'%1' inside brackets").arg(QChar(c)));
                stack.clear();
                break;
            }
            ++i;
        }
        return s.mid(start, i - start);
    }

    // Reads until the end of input at the top level, or until the '}' that closes a nested block.
    // At-rules end with ';' or open a block: @font-face and @page hold declarations, and any other
    // at-rule holds rules, read recursively. Every other rule is a selector followed by a
    // declaration block.
    void Rules(bool nested)
    {
        for (;;) {
            SkipSpace();
            if (AtEnd()) {
                if (nested)
                    Error("missing '}'");
                return;
            }
            if (Peek() == '}') {
                if (!nested)
                    Error("stray '}'");
                ++i;
                if (nested)
                    return;
                continue;
            }
            if (Peek() == '@') {
                const QByteArray prelude = ReadUntil(";{}").trimmed();
                // The prelude must start with '@' and a name of letters and hyphens: '@media
                // screen' passes, '@ media' does not.
                if (!QRegularExpression("^@[a-zA-Z-]+").match(QString::fromUtf8(prelude)).hasMatch())
                    Error("bad at-rule");
                if (Peek() == ';') {
                    ++i;
                } else if (Peek() == '{') {
                    ++i;
                    if (prelude.startsWith("@font-face") || prelude.startsWith("@page"))
                        Declarations();
                    else
                        Rules(true);
                } else {
                    Error("at-rule without ';' or block");
                    ++i;
                }
                continue;
            }
            const QByteArray selector = ReadUntil("{;}").trimmed();
            // A selector that stops at ';', '}' or the end has no block; the stop character is
            // skipped and reading continues.
            if (Peek() != '{') {
                Error(QStringLiteral("rule without block: '%1'").arg(QString::fromUtf8(selector.left(40))));
                if (!AtEnd())
                    ++i;
                continue;
            }
            // Selector lists are checked only for a leading, trailing or doubled comma, e.g.
            // 'a,,b'.
            if (selector.isEmpty())
                Error("empty selector");
            else if (selector.endsWith(',') || selector.startsWith(',') || selector.contains(",,"))
                Error(QStringLiteral("bad selector list '%1'").arg(QString::fromUtf8(selector)));
            ++i;
            Declarations();
        }
    }

    // Reads name: value pairs up to the closing '}', which it consumes; lone semicolons are
    // skipped.
    void Declarations()
    {
        // One or two leading hyphens are allowed, so vendor-prefixed names such as -webkit-x and
        // custom properties such as --main pass.
        static const QRegularExpression property("^-?-?[a-zA-Z][a-zA-Z0-9-]*$");
        for (;;) {
            SkipSpace();
            if (AtEnd()) {
                Error("missing '}' after declarations");
                return;
            }
            if (Peek() == '}') {
                ++i;
                return;
            }
            if (Peek() == ';') {
                ++i;
                continue;
            }
            const QByteArray name = ReadUntil(":;{}").trimmed();
            if (Peek() != ':') {
                Error(QStringLiteral("declaration without ':' ('%1')").arg(QString::fromUtf8(name.left(40))));
                if (Peek() == '{') // a nested block is no declaration: skip it whole
                    ++i, Declarations();
                else if (!AtEnd() && Peek() != '}')
                    ++i;
                continue;
            }
            if (!property.match(QString::fromUtf8(name)).hasMatch())
                Error(QStringLiteral("bad property name '%1'").arg(QString::fromUtf8(name)));
            ++i;
            const QByteArray value = ReadUntil(";{}").trimmed();
            if (value.isEmpty())
                Error(QStringLiteral("empty value of '%1'").arg(QString::fromUtf8(name)));
            // A doubled percent sign or the text (null) anywhere in a value counts as broken.
            if (value.contains("%%") || value.contains("(null)"))
                Error(QStringLiteral("broken value '%1'").arg(QString::fromUtf8(value)));
            // Every '#' followed by hex digits must have 3, 4, 6 or 8 of them: '#12345' gives 5
            // and is reported, and '#' followed by a non-hex letter matches with length 0 and is
            // reported too.
            static const QRegularExpression hex("#([0-9a-fA-F]*)\\b");
            for (auto m = hex.globalMatch(QString::fromUtf8(value)); m.hasNext();) {
                const int n = int(m.next().capturedLength(1));
                if (n != 3 && n != 4 && n != 6 && n != 8)
                    Error(QStringLiteral("bad colour in '%1'").arg(QString::fromUtf8(value)));
            }
            // A '{' ending a value is reported and skipped, and reading continues in this block.
            if (Peek() == '{') {
                Error("'{' inside a declaration");
                ++i;
            }
        }
    }

    const QByteArray s;
    qsizetype i = 0;
    QStringList errors;
};

// Empty, fragment-only, protocol-relative and bare '/' addresses are not local, nor is anything
// starting with a scheme such as http: or data:. Everything else counts as local, including '/x'.
bool IsLocal(const QString& address)
{
    if (address.isEmpty() || address.startsWith('#') || address.startsWith("//") || address == "/")
        return false;
    static const QRegularExpression scheme("^[a-zA-Z][a-zA-Z0-9+.-]*:");
    return !scheme.match(address).hasMatch();
}

// Undoes &amp; from HTML attributes, cuts at the first '?' or '#', then percent-decodes. Example:
// 'a%20b.html?x=1&amp;y=2' gives 'a b.html'.
QString Clean(QString address)
{
    address.replace("&amp;", "&");
    const qsizetype cut = address.indexOf(QRegularExpression("[?#]"));
    if (cut >= 0)
        address.truncate(cut);
    return QUrl::fromPercentEncoding(address.toUtf8());
}

} // namespace

QStringList CssSyntaxErrors(const QByteArray& css) { return CssChecker(css).Check(); }

// Collects url() values, quoted either way or bare, and for HTML also src, href, action and
// background attributes. &quot; becomes a quote first, so url(&quot;x&quot;) in a style attribute
// matches. Empty results, e.g. from '?x' after Clean, are removed at the end.
QStringList LocalReferences(const QByteArray& text, bool css)
{
    QStringList out;
    QString t = QString::fromUtf8(text);
    t.replace("&quot;", "\"");
    static const QRegularExpression url("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)'\"\\s]*))\\s*\\)");
    for (auto m = url.globalMatch(t); m.hasNext();) {
        const auto match = m.next();
        QString a = match.captured(1) + match.captured(2) + match.captured(3);
        // Backslashes are dropped from url() values only.
        a.replace("\\", "");
        if (IsLocal(a))
            out << Clean(a);
    }
    if (!css) {
        // attributes, not script properties ("x.style.background = 'none'")
        static const QRegularExpression attr(
            "(?<![.\\w])(?:src|href|action|background)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))",
            QRegularExpression::CaseInsensitiveOption);
        for (auto m = attr.globalMatch(t); m.hasNext();) {
            const auto match = m.next();
            const QString a = match.captured(1) + match.captured(2) + match.captured(3);
            if (IsLocal(a))
                out << Clean(a);
        }
    }
    out.removeAll(QString());
    return out;
}

// For each <a> or <area> start tag it finds the href. Reported are a missing or blank address,
// javascript:, a root-relative '/path', and a local address that resolves outside root or to
// neither a file nor a folder with an index page. Fragments and outside addresses are not checked.
QStringList DeadAnchors(const QByteArray& page, const QString& pageFolder, const QString& root)
{
    QStringList out;
    const QString text = QString::fromUtf8(page);
    static const QRegularExpression tag("<(?:a|area)\\b[^>]*>", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href("\\shref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))",
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto m = tag.globalMatch(text); m.hasNext();) {
        const auto found = m.next();
        const QString t = found.captured(0);
        const auto h = href.match(t);
        // an anchor without an address is a jump target, empty; one that shows something
        // looks like a link and leads nowhere, and a map area without one is never written
        if (!h.hasMatch() && !t.startsWith("<area", Qt::CaseInsensitive) && text.mid(found.capturedEnd(), 4) == "</a>")
            continue;
        const QString address = h.hasMatch() ? h.captured(1) + h.captured(2) + h.captured(3) : QString();
        if (address.trimmed().isEmpty()) {
            out << t;
            continue;
        }
        if (address.startsWith("javascript:", Qt::CaseInsensitive)
            || (address.startsWith('/') && !address.startsWith("//"))) {
            out << t; // a script instead of an address, or one that only works at the server's root
            continue;
        }
        if (!IsLocal(address))
            continue;
        // Resolved against the page's folder: for pageFolder root/shop, '../index.html' gives
        // root/index.html, while '../../x' lands outside root and is reported.
        const QString target = QDir::cleanPath(pageFolder + "/" + Clean(address));
        // target comes out of cleanPath, so root must be clean too, with no trailing slash, or the
        // prefix test fails.
        if (target != root && !target.startsWith(root + "/")) {
            out << t;
            continue;
        }
        const QFileInfo info(target);
        const bool folderWithIndex = info.isDir()
            && (QFileInfo::exists(target + "/index.html") || QFileInfo::exists(target + "/index.php")
                || QFileInfo::exists(target + "/index.htm"));
        if (!info.isFile() && !folderWithIndex)
            out << t;
    }
    return out;
}

// A value runs to the first ';', '}', '"' or '<', so one inside a double-quoted style attribute
// ends at the attribute's closing quote; each value is trimmed.
QStringList FontFamilies(const QByteArray& text)
{
    QStringList out;
    static const QRegularExpression declaration("font-family\\s*:\\s*([^;}\"<]*)",
                                                QRegularExpression::CaseInsensitiveOption);
    for (auto m = declaration.globalMatch(QString::fromUtf8(text)); m.hasNext();)
        out << m.next().captured(1).trimmed();
    return out;
}

// Only the last comma-separated entry counts, compared exactly: 'Arial, sans-serif' gives true,
// 'Arial, Sans-Serif' false.
bool EndsWithGenericFamily(const QString& value)
{
    const QString last = value.split(',').last().trimmed();
    static const QStringList generic{"serif", "sans-serif", "monospace", "cursive", "fantasy"};
    return generic.contains(last);
}

// Each page's own folder is passed so relative addresses resolve from it; lines read like
// 'shop/index.html: <a href="x">'. Files that cannot be opened are skipped.
QStringList DeadAnchorsOfSite(const QString& root)
{
    QStringList out;
    for (const QString& f : FilesUnder(root)) {
        if (!f.endsWith(".html") && !f.endsWith(".php"))
            continue;
        QFile file(root + "/" + f);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString& dead : DeadAnchors(file.readAll(), QFileInfo(root + "/" + f).absolutePath(), root))
            out << f + ": " + dead;
    }
    return out;
}

// Hidden and system entries and folders are listed alongside files; sorting makes the order
// independent of the file system, e.g. 'shop' before 'shop/index.html'.
QStringList FilesUnder(const QString& root)
{
    QStringList out;
    QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << base.relativeFilePath(it.next());
    out.sort();
    return out;
}

// A failed generation is recorded as a test failure with the error text, but whatever was written
// is still read and returned; keys are the relative paths from FilesUnder.
std::map<QString, QByteArray> GenerateSiteFiles(CKJDoc& doc, const QString& folder)
{
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(folder);
    context.m_nMode = kPublishExport;
    context.m_bUploadAll = 1;
    CString error;
    EXPECT_EQ(GenerateWebsite(doc, context, &error), 1) << error.GetString();
    std::map<QString, QByteArray> files;
    for (const QString& name : FilesUnder(folder))
        files[name] = doctest::ReadFileBytes(QDir(folder).filePath(name));
    return files;
}

// A size difference aborts the test before contents are compared, and so does a name of expected
// missing from actual. Byte differences are reported per file without stopping.
void ExpectSameSite(const std::map<QString, QByteArray>& expected, const std::map<QString, QByteArray>& actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [file, content] : expected) {
        const auto other = actual.find(file);
        ASSERT_NE(other, actual.end()) << file.toStdString();
        EXPECT_TRUE(other->second == content) << file.toStdString();
    }
}

// Only a block at the very start is removed, up to the first '?>'; without one the page is
// returned unchanged. Example: '<?php $a=1; ?>\n<html>' gives '<html>'.
QByteArray WithoutPhpBlock(const QByteArray& page)
{
    if (!page.startsWith("<?php"))
        return page;
    const qsizetype end = page.indexOf("?>");
    return end < 0 ? page : page.mid(end + 2).trimmed();
}

} // namespace gentest
