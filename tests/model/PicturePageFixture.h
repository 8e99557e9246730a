// A page of picture items (an image map, a rollover sprite, a form button, clones and an
// external picture, with hostile names and texts), exported into a folder and written.
#pragma once
#include "PictureTestSupport.h"

#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/ExternalImageItem.h"
#include "model/items/ImageCloneItem.h"
#include "model/items/ImageItem.h"

#include <memory>
#include <vector>

namespace picturetest {

// Builds an image item from the PNG of a 24 x 16 gradient, decodes it, gives it a name and a left
// position, renders it and lays it out. The callers' positions 0, 40, 80 and 120 keep these
// 24-wide pictures apart.
inline std::unique_ptr<CImageItem> Picture(const char* name, int x)
{
    auto item = std::make_unique<CImageItem>();
    const CDib dib = Gradient(24, 16);
    const std::vector<BYTE> png = PngBytes(dib);
    item->m_blob.Assign(png.data(), png.size());
    DecodeStoredImage(*item);
    item->m_strName = name;
    item->m_nX = x;
    item->m_nWidth = item->m_nRenderWidth = 24;
    item->m_nHeight = item->m_nRenderHeight = 16;
    item->Render(0);
    item->RecalcLayout();
    return item;
}

// One image-map area linking to url, with the same string as both its URL and its href. In this
// page the rect is used by kinds 0 and 1 and the point list by kind 2.
inline std::unique_ptr<CImageMapArea> Area(int kind, CRect rect, std::vector<CPoint> points, const char* url,
                                           const char16_t* title)
{
    auto area = std::make_unique<CImageMapArea>();
    area->m_nKind = kind;
    area->m_rect = rect;
    area->m_points = std::move(points);
    area->m_link.m_nKind = kLinkAddress;
    area->m_link.m_strUrl = url;
    area->m_link.m_strHref = url;
    area->m_link.m_wstrTitle.SetText(title);
    return area;
}

// Exports the items into folder and writes the assembled page into out.
inline void BuildPicturePage(const QString& folder, std::vector<std::unique_ptr<CItem>>& items, CPageOutput& out,
                             CImageItem** rolloverOut = nullptr)
{
    CPublishContext context;
    // The output root keeps a trailing slash, as the export tests also use.
    context.m_strOutputRoot = CString::FromQString(folder) + "/";

    // Texts, titles and links carry quotes, ampersands, angle brackets and a fragment, and one
    // name climbs out of the folder, so the page shows how each is written.
    auto mapped = Picture("mapped", 0);
    mapped->m_strText = "A \"map\" & <more>";
    mapped->m_areas.push_back(Area(0, CRect(0, 0, 10, 10), {}, "one.html?a=1&b=2", u"One \"1\""));
    mapped->m_areas.push_back(Area(1, CRect(10, 0, 20, 10), {}, "http://example.com/#x", u"Two"));
    mapped->m_areas.push_back(
        Area(2, CRect(), {CPoint(0, 10), CPoint(10, 16), CPoint(0, 16)}, "three.html", u"<Three>"));
    auto rollover = Picture("hover me", 40);
    rollover->m_crOverShift = 0x00A08080u;
    rollover->m_link.m_nKind = kLinkAddress;
    rollover->m_link.m_strHref = "next.html";
    auto plain = Picture("../../etc/x\"#", 80);
    plain->m_strText = "plain \"quoted\"";
    plain->m_strTitle.SetText(u"Title <b>");
    auto button = Picture("send", 120);
    button->m_bFormButton = 1;
    // The clone takes plain as its source, while the orphan clone has none. The external picture
    // refers to an outside address containing a space and a quote.
    auto clone = std::make_unique<CImageCloneItem>();
    clone->m_pSource = plain.get();
    clone->m_strText = "clone";
    auto orphan = std::make_unique<CImageCloneItem>();
    auto external = std::make_unique<CExternalImageItem>();
    external->m_strThirdName = "http://example.com/a picture\".png";
    external->m_strText = "outside <pic>";
    external->m_nWidthStyle = 1;
    external->RecalcLayout();
    // The raw pointer is taken before the move; moving the unique_ptr into items hands over
    // ownership but leaves the item where it is, so the pointer stays valid while items lives.
    if (rolloverOut)
        *rolloverOut = rollover.get();
    items.push_back(std::move(mapped));
    items.push_back(std::move(rollover));
    items.push_back(std::move(plain));
    items.push_back(std::move(button));
    items.push_back(std::move(clone));
    items.push_back(std::move(orphan));
    items.push_back(std::move(external));

    // Both passes run over the whole vector, including any items the caller placed there before.
    // Every item exports into the one context before any item writes HTML.
    for (auto& item : items)
        item->ExportFiles(context);
    for (auto& item : items)
        item->WriteHtml(out);
    out.m_wstrTitle.SetText(u"Pictures");
    out.AssemblePage();
}

} // namespace picturetest
