// A page of the site: a group whose children are the page's items, with its title and
// head texts, its folder, its header and footer bands, up to two masters (in the group
// part) and the items of other pages cloned onto it.
#pragma once
#include "model/GroupItem.h"
#include "model/ItemAction.h"
#include "model/ItemLink.h"
#include "model/PublishContext.h"
#include "model/WString.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QRegion>
#include <QtCore/QSize>

#include <optional>
#include <vector>

class CFolder;
struct CanvasPlace;
class CHeaderFooterItem;

class CPage : public CGroupItem {
public:
    CPage();
    ~CPage() override = default;
    bool TakeStateOf(CGroupItem& fresh) noexcept override;
    bool TakesStateInPlace() const noexcept override { return true; }

protected:
    CPage& operator=(CPage&&) = default;

public:
    // The group record, then the page's own fields gated by version.
    void Serialize(CArchive& ar, int version) override;

    // A page read from a file is laid out when something first reads its geometry
    // (shown, painted, generated, written): opening a large site measures no text of
    // the pages nobody looks at.
    void LayoutChildren() override;
    void DeferLayout() { m_bLayoutPending = true; }
    void EnsureLayout()
    {
        if (m_bLayoutPending)
            LayoutChildren();
    }
    bool IsLayoutPending() const { return m_bLayoutPending; }
    bool ExportFiles(CPublishContext& context) override;

    CString GetStyle() override;
    void WriteHtml(CPageOutput& out) override;
    // The item link, then the page's own link record.
    void CollectLinks(std::vector<CItemLink*>& out) override
    {
        CItem::CollectLinks(out);
        out.push_back(&m_pageLink);
    }
    // Editor painting of the page on the canvas, contentWidth being the canvas width
    // that a full-width site spreads the background over.
    void DrawCanvas(CDC* dc, int contentWidth);
    // For a window showing the canvas at origin within clip over an image of imageSize:
    // where it changed since the window's last whole paint (canvas_looks::WindowRegionSince).
    std::optional<QRegion> CanvasRegionSinceWindowPaint(const QPoint& origin, const QRect& clip, const QSize& imageSize,
                                                        int contentWidth);

    CFolder* GetFolder() const;
    // Items of the header band, then of the footer band (not the page's own).
    void CollectBandItems(CItemList& out);
    // Title converted to ANSI, " [", file name, "]".
    CString GetDisplayName() const;

    CWString m_title, m_description, m_keywords;
    int m_nHeaderZIndex = 0;
    CString m_strPageString1, m_strPageString2;
    CHeaderFooterItem* m_pFooterBand = nullptr;
    CHeaderFooterItem* m_pHeaderBand = nullptr;
    int m_nFooterBandId = 0;
    int m_nHeaderBandId = 0;
    CWString m_phpCode, m_bodyText, m_script, m_pageExtra;
    int* m_pStretch = nullptr;
    int* m_pCenter = nullptr;
    // The PHP visitor counter is written only when both are set.
    int m_bStatsEnabled = 1, m_bVisitCounter = 0;
    std::vector<CItem*> m_clones; // not owned
    std::vector<int> m_cloneIds;  // as read, until the document resolves them
    CItemAction m_pageAction;
    int m_nActionValue = 0;
    int m_nValues[3] = {0, 0, 0};
    CItemLink m_pageLink;
    int m_nLast1 = 2, m_nLast2 = 0;

private:
    // DrawCanvas's drawing, items being what it paints after the fill and the masters.
    void DrawCanvasNow(CDC* dc, int contentWidth, const std::vector<CItem*>& items);
    // What the canvas draws after the fill and the masters: items, clones, second master's.
    std::vector<CItem*> CanvasItems() const;
    // Where each of items stands, the page's own place first.
    std::vector<CanvasPlace> CanvasPlaces(const std::vector<CItem*>& items, int contentWidth);
    // Where an item drawn on the canvas reaches (the page's own place: nowhere).
    std::optional<CRect> CanvasInk(CItem& item) const;
    bool m_bLayoutPending = false;
};

// A box (a form, a group, a band or a master) the canvas shows alone, entered: its fill,
// borders and items drawn with the look of what it drew kept, as a page's canvas is.
void DrawEnteredBox(CDC* dc, CGroupItem& box);
// For a window showing the entered box at origin within clip over an image of imageSize:
// where it changed since the window's last whole paint (canvas_looks::WindowRegionSince).
std::optional<QRegion> EnteredBoxRegionSinceWindowPaint(CGroupItem& box, const QPoint& origin, const QRect& clip,
                                                        const QSize& imageSize);

void PageAddClone(CPage* page, CItem* item);
void PageRemoveClone(CPage* page, CItem* item);
int PageHasClone(const CPage* page, const CItem* item);
// What the page's file is to the upload: an "index" page in a folder or at the top of the
// site, else a plain page.
PublishFileKind PageFileKind(const CPage* page);
