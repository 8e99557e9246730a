// Helpers of the items' common HTML: folder-relative addresses.
#pragma once
#include "framework/core/CString.h"

#include <initializer_list>
#include <utility>

class CFolder;
class CItem;
class CPageOutput;
struct TextLook;

// The address prefix from the pages of folder `from` to the files of folder `to` (null =
// the site root): "../" for each level of `from`, then the names of `to` from the top
// down, each followed by "/". Empty when both are the same folder.
CString GetRelativePath(const CFolder* from, const CFolder* to);

// The address of a generated file from a page, ready for an attribute or a CSS url():
// the file was written into the output folder of fileFolder (null = the site root), the
// page lies in pageFolder. Icons, sprites, pictures, thumbnails and stored files are all
// addressed through here.
CString OutputFileHref(const CFolder* pageFolder, const CFolder* fileFolder, const char* fileName);
// A file an item wrote while it was exported: items of pages write beside their page,
// items of bands and masters at the site root (the item keeps that folder as parent).
CString ItemFileHref(const CItem& item, const CPageOutput& out, const char* fileName);

// The name a screen reader announces for an item with no text of its own (a picture, a
// picture link, a frame, a form control): its text, else its title, else its link's
// title, else its item name. UTF-8, not escaped.
CString AccessibleName(const CItem& item);
// The text of a picture that is announced on its own (a picture link, a rollover, a
// picture button): its accessible name, else a made-up one from its serial, never empty.
CString PictureName(const CItem& item);

// The place of a positioned item whose link is written around it, moved from the front
// of the item's style to the link: the link then has the item's box (the focus ring is
// drawn round the item, not round an empty inline box), and the item stands at the link's
// corner as a block, so the link wraps it exactly. Returns the link's style, empty (and
// style unchanged) for an item in the flow.
CString MovePlacementToLink(CString& style);

// The title of a frame (iframe) an item writes: its title, else its item name, else
// what the frame shows (kind). UTF-8, not escaped.
CString FrameTitle(const CItem& item, const char* kind);

// The style of a social plug-in's frame in the page's flow: a block of the item's size
// that takes its room as the canvas gives it (a positioned one is placed absolutely).
CString FlowingFrameStyle(const CItem& item);

// The item's own text look (its face then web font, size, colour, italic, bold, decoration).
TextLook ItemTextLook(const CItem& item);

// The <audio> or <video> element of a streamed media file: the item's style (with its
// box size) and class, the address as typed, the player's controls when asked and
// autoplay. Browsers play these without a plug-in, and the markup stays valid HTML5
// when no address is set yet.
void WriteStreamMedia(CItem& item, CPageOutput& out, const char* element, const CString& address, bool autoplay,
                      bool controls);
