// Helpers of the generation tests: a sample site with bands, a master, nested folders and
// every item type; a strict CSS syntax check; the local files a page or stylesheet refers
// to; the files under a folder.
#pragma once
#include "document/KJDoc.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <cstdint>

class CFolder;
class CImageItem;
class CGroupItem;
class CPage;

namespace gentest {

// A folder of the document (parent may be null).
CFolder* AddFolder(CKJDoc& doc, const char* name, CFolder* parent);
// A page of the document in folder, with base name and extension.
CPage* AddNamedPage(CKJDoc& doc, const char* baseName, const char* extension, CFolder* folder);
// The sample site: every item type the factory makes, header and footer bands, a master,
// pages at the top and in nested folders (an index page in a folder too), links between
// them, to the home page, to a stored file and outside, a style class, named strings,
// site title, the social-network tab, a texture and a stored file.
// With everyItemInBands, the header band, the master and the page in shop/offers hold
// every item type as well (AddEveryItemType).
void BuildSampleSite(CKJDoc& doc, bool everyItemInBands = true);

// Every item type laid out as a user leaves it, nothing drawn over anything else: the
// home page holds one item of each type (and nothing else) placed one below the other, the page "flowing" in
// folder "shop" the same types in the page's flow, a page "contact" and a stored file
// their menus and categories lead to, with links to outside addresses.
void BuildLaidOutSite(CKJDoc& doc);

// The Website Wizard's pictures in the source tree, ending in "/".
CString WizardFolder();
// The site the Website Wizard makes with its default choices, every subpage and the
// contact form on the contact page included, as Finish leaves it.
void BuildDefaultWizardSite(CKJDoc& doc);
// The same site with General Style generalStyle chosen on the wizard's style page (an
// index into kWizardColourPresets), every other choice left as the wizard starts.
void BuildWizardSiteInStyle(CKJDoc& doc, int generalStyle);
// The same with a "Colors" row picked after the General Style.
void BuildWizardSiteInStyle(CKJDoc& doc, int generalStyle, int headingColours);

// A picture item of 60 x 40 pixels of one colour, rendered, its file saved as a picture
// made from a file is (the caller owns it).
CImageItem* NewSmallPicture(const char* name, std::uint32_t colour);

// Adds one item of every type the factory makes to container, in the variants that write
// files of their own: icons of Text, Link, List and Categories items, a rollover sprite,
// a gallery with thumbnails, a link to a picture in the overlay and a category entry
// that leads to the page or stored file fileTarget.
void AddEveryItemType(CKJDoc& doc, CGroupItem& container, int fileTarget);

// Gives every item of the image family without a picture a small white one, as items
// made from picture files have.
void GivePicturesToImages(CKJDoc& doc);

// Syntax errors of a stylesheet (empty when none): rules and at-rules, blocks, strings,
// comments, brackets, declarations with a property name and a value.
QStringList CssSyntaxErrors(const QByteArray& css);

// Local addresses an HTML page or a stylesheet refers to (src, href, url(), action),
// without query or fragment, percent-decoded; outside addresses (with a scheme, "//",
// "#", the site root "/") are left out.
QStringList LocalReferences(const QByteArray& text, bool css);

// The links (<a>) and image-map areas (<area>) of a page that lead nowhere: one without
// an address (but for an empty anchor, a jump target), an empty address, or a local one
// that names no file of the site (a folder counts when it holds an index page). Outside
// addresses (a scheme, "//") and fragments count as leading somewhere. Each line names the
// tag as written.
QStringList DeadAnchors(const QByteArray& page, const QString& pageFolder, const QString& root);
// The dead anchors of every page (.html, .php) under root, each line prefixed with the page.
QStringList DeadAnchorsOfSite(const QString& root);

// The value of every font-family declaration of a page or stylesheet, as written.
QStringList FontFamilies(const QByteArray& text);
// Whether a font-family value ends with a generic family (serif, sans-serif, monospace,
// cursive, fantasy), so a browser without the faces shows one of their kind.
bool EndsWithGenericFamily(const QString& value);

// Every file and folder under root, as paths relative to it.
QStringList FilesUnder(const QString& root);

// Generates the whole site into folder (export mode, every file) and returns every file
// under it with its bytes, by its path relative to folder (folders with empty bytes).
std::map<QString, QByteArray> GenerateSiteFiles(CKJDoc& doc, const QString& folder);
// The same files with the same bytes (each difference reported by file name).
void ExpectSameSite(const std::map<QString, QByteArray>& expected, const std::map<QString, QByteArray>& actual);

// HTML with a leading PHP block removed (tidy reads HTML only).
QByteArray WithoutPhpBlock(const QByteArray& page);

} // namespace gentest
