#include "model/Item.h"
#include "framework/core/PerThread.h"
#include "model/SizeLimits.h"
#include "model/CanvasLooks.h"
#include "model/ItemHtml.h"
#include "model/ItemTypes.h"
#include "model/OutputPaths.h"
#include "model/Folder.h"
#include "model/PublishContext.h"
#include "model/TextLookFont.h"
#include "model/TextStyle.h"
#include "model/Translate.h"
#include "model/items/SubmitButtonItem.h"
#include "framework/core/Colors.h"
#include "framework/core/Dc.h"
#include "framework/core/KeptState.h"
#include "framework/core/Png.h"
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace {

// Every font ever laid out, each once; never shrinks (a session meets few distinct fonts).
const LOGFONT* InternFont(const LOGFONT& font)
{
    static std::mutex lock;
    static std::deque<LOGFONT> fonts;
    static std::unordered_set<std::string_view> index;
    const std::string_view bytes(reinterpret_cast<const char*>(&font), sizeof font);
    // Items laid out one after the other mostly share their font.
    thread_local const LOGFONT* last = nullptr;
    if (last && kept_state::On(KeptState::InternedFonts) && std::memcmp(last, &font, sizeof font) == 0)
        return last;
    std::lock_guard<std::mutex> hold(lock);
    auto found = index.find(bytes);
    if (found == index.end()) {
        fonts.push_back(font);
        found = index.insert(std::string_view(reinterpret_cast<const char*>(&fonts.back()), sizeof font)).first;
    }
    last = reinterpret_cast<const LOGFONT*>(found->data());
    return last;
}

} // namespace

CSharedFont::CSharedFont() : m_p(InternFont(LOGFONT{})) {}

CSharedFont& CSharedFont::operator=(const LOGFONT& font)
{
    m_p = InternFont(font);
    return *this;
}

CItemActions& CItemActions::operator=(const CItemActions& other)
{
    if (this == &other)
        return *this;
    if (other.IsEmpty()) {
        m_p.reset();
        return *this;
    }
    CItemAction* mine = Own();
    for (int e = 0; e < EVENT_COUNT; ++e)
        mine[e] = other[e];
    return *this;
}

CItemAction* CItemActions::Own()
{
    if (!m_p)
        m_p = std::make_unique<CItemAction[]>(EVENT_COUNT);
    return m_p.get();
}

const CItemAction* CItemActions::Read() const
{
    static const CItemAction kNone[EVENT_COUNT];
    return m_p ? m_p.get() : kNone;
}

bool CItemActions::IsEmpty() const
{
    for (const CItemAction& action : *this)
        if (!action.IsEmpty())
            return false;
    return true;
}

namespace {
// the actions written for an item without any
struct BlankActions {
    CItemAction actions[EVENT_COUNT];
};
} // namespace

void CItemActions::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        // without actions, empty ones are written (one set for every item without them)
        CItemAction* actions = m_p ? m_p.get() : &tessel::PerThread([] { return new BlankActions; }).actions[0];
        for (int e = 0; e < EVENT_COUNT; ++e)
            actions[e].Serialize(ar, version);
        return;
    }
    // Nearly every item has no actions: they are read into a spare set, which an item
    // takes only when one of them holds something (each action empties itself first).
    std::unique_ptr<CItemAction[]>& spare = tessel::PerThread([] { return new std::unique_ptr<CItemAction[]>; });
    if (!spare)
        spare = std::make_unique<CItemAction[]>(EVENT_COUNT);
    for (int e = 0; e < EVENT_COUNT; ++e)
        spare[e].Serialize(ar, version);
    m_p.reset();
    if (!std::all_of(spare.get(), spare.get() + EVENT_COUNT, [](const CItemAction& a) { return a.IsEmpty(); }))
        m_p = std::move(spare);
}

void CItemActions::SerializeExtra(CArchive& ar)
{
    if (m_p) {
        for (int e = 0; e < EVENT_COUNT; ++e)
            m_p[e].SerializeExtra(ar);
        return;
    }
    // no steps to take conditions: a reader drops what the extras hold, as for any step
    // the body did not hold (an action without steps is left as it is)
    CItemAction& none = tessel::PerThread([] { return new CItemAction; });
    for (int e = 0; e < EVENT_COUNT; ++e)
        none.SerializeExtra(ar);
}

CItem::CItem() = default;

CItem::~CItem()
{
    canvas_looks::Forget(this);
    // Padding and fill first, then the members, then the root part.
    m_pPadding.reset();
    m_pFill.reset();
}

void CItem::MakeFillAndPadding()
{
    if (!m_pFill)
        m_pFill = std::make_unique<CFillStyle>();
    if (!m_pPadding)
        m_pPadding = std::make_unique<CBoxSpacing>();
}

void CItem::OnBlobLoaded(const CString& title) { m_strName = SafeHtmlId(title); }

void SetSafeItemName(CItem& item, const char* name) { item.m_strName = (name && *name) ? SafeHtmlId(name) : CString(); }

CString CItem::GetFileName() const { return (m_strBaseName.IsEmpty() ? m_strName : m_strBaseName) + m_strExtension; }

namespace {

using archive_io::Io;
using archive_io::IoSize;

// Presence flag of an owned record, then the record. Loading a present record makes it
// first when missing; an absent one leaves what the item has.
template <typename T> void IoOwned(CArchive& ar, std::unique_ptr<T>& p, int version)
{
    int present = p ? 1 : 0;
    Io(ar, present);
    if (!present)
        return;
    if (ar.IsLoading() && !p)
        p = std::make_unique<T>();
    p->Serialize(ar, version);
}

} // namespace

void CItem::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        m_changeStamp.Renew();
    CSiteObject::Serialize(ar, version);
    m_strText.Serialize(ar);
    m_actions.Serialize(ar, version);
    for (CBorderSide& side : m_borders)
        side.Serialize(ar, version);
    Io(ar, m_strName);
    Io(ar, m_bSelected);
    // sizes as the open takes them (SizeLimits.h)
    IoSize(ar, m_nX, kMaxLayoutDistance);
    IoSize(ar, m_nY, kMaxLayoutDistance);
    IoSize(ar, m_nWidth, kMaxLayoutDistance);
    IoSize(ar, m_nHeight, kMaxLayoutDistance);
    Io(ar, m_nTextAlign);
    Io(ar, m_nHeightMode);
    Io(ar, m_nWidthMode);
    Io(ar, m_strFontFace);
    IoSize(ar, m_nFontSize, kMaxFontSize);
    Io(ar, m_crText);
    IoSize(ar, m_nPadding, kMaxLayoutDistance);
    Io(ar, m_nBold);
    Io(ar, m_nItalic);
    Io(ar, m_nDecoration);
    IoSize(ar, m_nLetterSpacing, kMaxLayoutDistance);
    Io(ar, m_bHidden);
    Io(ar, m_bPositioned);
    Io(ar, m_bRawText);
    Io(ar, m_nCursor);
    Io(ar, m_nIcon);
    Io(ar, m_nIconShading);
    Io(ar, m_bIconShadow);
    Io(ar, m_crIcon);
    IoOwned(ar, m_pFill, version);
    IoOwned(ar, m_pPadding, version);

    const bool store = ar.IsStoring();
    if (store || version >= 85)
        Io(ar, m_nZIndex);
    if (store || version >= 86)
        Io(ar, m_nTabIndex);
    if (store || version >= 88) {
        Io(ar, m_strClass);
        Io(ar, m_strExtraCss);
        Io(ar, m_nBlockAlign);
        Io(ar, m_nArchivedFirst);
        Io(ar, m_dArchivedFirst);
        Io(ar, m_nArchivedSecond);
        Io(ar, m_dArchivedSecond);
        Io(ar, m_bInclude);
        Io(ar, m_bDisplayNone);
        IoSize(ar, m_nBorderRadius, kMaxLayoutDistance);
        IoSize(ar, m_nBoxShadowX, kMaxLayoutDistance);
        IoSize(ar, m_nBoxShadowY, kMaxLayoutDistance);
        IoSize(ar, m_nBoxShadowBlur, kMaxLayoutDistance);
        Io(ar, m_crBoxShadow);
    }
    if (store || version >= 89) {
        Io(ar, m_bBoxShadow);
        IoSize(ar, m_nBoxShadowSpread, kMaxLayoutDistance);
        Io(ar, m_strAnchor);
        Io(ar, m_nOpacity);
        IoSize(ar, m_nBorderRadius, kMaxLayoutDistance); // written twice; the later copy stands
        Io(ar, m_bTextShadow);
        IoSize(ar, m_nTextShadowX, kMaxLayoutDistance);
        IoSize(ar, m_nTextShadowY, kMaxLayoutDistance);
        IoSize(ar, m_nTextShadowBlur, kMaxLayoutDistance);
        Io(ar, m_crTextShadow);
        Io(ar, m_nTextShadowExtra);
        Io(ar, m_crLinkHoverText);
        for (COLORREF& c : m_crArchivedColors)
            Io(ar, c);
        Io(ar, m_crLinkHoverBorder);
        Io(ar, m_nArchivedHundred);
        Io(ar, m_dTransition);
    }
    if (store || version >= 90)
        m_strTitle.Serialize(ar);
    if (store || version >= 91)
        m_margin.Serialize(ar, version);
    if (store || version >= 92)
        Io(ar, m_strWebFont);
    m_link.Serialize(ar, version);
    if (!store) {
        // Numbers of a damaged file or paste may be anything: each is held to what a page
        // can use, so that the sizes and fonts computed from them never overflow.
        auto hold = [](int& v, int low, int high) { v = std::clamp(v, low, high); };
        // (beyond the limit, a position or size makes the open refuse the project)
        for (int* v : {&m_nX, &m_nY, &m_nWidth, &m_nHeight})
            hold(*v, -10 * kMaxLayoutDistance, 10 * kMaxLayoutDistance);
        hold(m_nFontSize, -kMaxFontSize, kMaxFontSize);
        for (int* v : {&m_nPadding, &m_nLetterSpacing, &m_nBorderRadius, &m_nBoxShadowX, &m_nBoxShadowY,
                       &m_nBoxShadowBlur, &m_nBoxShadowSpread, &m_nTextShadowX, &m_nTextShadowY, &m_nTextShadowBlur})
            hold(*v, -kMaxLayoutDistance, kMaxLayoutDistance);
    }
}

bool IsWithinLayoutLimits(const CItem& i)
{
    for (long long v :
         {i.m_nX, i.m_nY, i.m_nWidth, i.m_nHeight, i.m_nPadding, i.m_nFontSize, i.m_nLetterSpacing, i.m_nBorderRadius})
        if (!WithinLayoutLimit(v))
            return false;
    for (const CBorderSide& b : i.m_borders)
        if (!WithinLayoutLimit(b.m_nWidth))
            return false;
    for (const CBoxSpacing* b : {&i.m_margin, static_cast<const CBoxSpacing*>(i.m_pPadding.get())})
        if (b)
            for (long long v : {b->m_nLeft, b->m_nTop, b->m_nRight, b->m_nBottom})
                if (!WithinLayoutLimit(v))
                    return false;
    return true;
}

void HoldToLayoutLimits(CItem& i)
{
    for (int* v : {&i.m_nX, &i.m_nY, &i.m_nWidth, &i.m_nHeight, &i.m_nPadding, &i.m_nLetterSpacing, &i.m_nBorderRadius})
        *v = LayoutBound(*v);
    i.m_nFontSize = std::clamp(i.m_nFontSize, -kMaxFontSize, kMaxFontSize);
    for (CBorderSide& b : i.m_borders)
        b.m_nWidth = LayoutBound(b.m_nWidth);
    for (CBoxSpacing* b : {&i.m_margin, i.m_pPadding.get()})
        if (b)
            for (std::int32_t* v : {&b->m_nLeft, &b->m_nTop, &b->m_nRight, &b->m_nBottom})
                *v = LayoutBound(*v);
}

void CItem::CollectItems(CItemList& /*list*/) {}

void CItem::CollectLinks(std::vector<CItemLink*>& out) { out.push_back(&m_link); }

void CItem::SetSiteStyles(CSiteStyles* styles)
{
    m_pBaseStyle = styles ? &styles->m_base : nullptr;
    m_pLinkStyle = styles ? &styles->m_link : nullptr;
    if (!styles)
        return;
    int element = -1;
    switch (m_nType) {
    case ITEM_INPUT_FIELD: element = STYLE_INPUT_TEXT; break;
    case ITEM_LIST_CONTROL:
    case ITEM_DATE_PICKER: element = STYLE_SELECT; break;
    case ITEM_SUBMIT_BUTTON: element = STYLE_INPUT_SUBMIT; break;
    case ITEM_TEXT_AREA: element = STYLE_TEXTAREA; break;
    case ITEM_PREFORMATTED_TEXT: element = STYLE_PRE; break;
    default: break; // headings choose by their level
    }
    if (element >= 0)
        m_pBaseStyle = &styles->m_styles[element];
}

CString CItem::Describe()
{
    const char* name = GetItemTypeName(m_nType);
    CString s = *name ? Translate(name) : CString();
    if (!m_strName.IsEmpty())
        s += " \"" + m_strName + "\"";
    s.AppendFormat(" [ %d x %d ]", m_nWidth, m_nHeight);
    if (!m_strFontFace.IsEmpty())
        s += " " + m_strFontFace;
    if (m_nFontSize > 0)
        s.AppendFormat(" %dpt", m_nFontSize);
    // onMouseUp has no suffix; onFocus comes before onBlur here.
    static const struct {
        int event;
        const char* suffix;
    } kSuffixes[] = {
        {EVENT_CLICK, " onClick"}, {EVENT_MOUSE_OVER, " onOver"}, {EVENT_MOUSE_OUT, " onOut"},
        {EVENT_FOCUS, " onFocus"}, {EVENT_BLUR, " onBlur"},       {EVENT_CHANGE, " onChange"},
    };
    for (const auto& e : kSuffixes)
        if (!std::as_const(m_actions)[e.event].IsEmpty())
            s += e.suffix;
    return s;
}

void CItem::TextSizeDown()
{
    if (m_nFontSize > 0) {
        if (m_nFontSize > 6)
            --m_nFontSize;
    } else if (m_pBaseStyle) {
        m_nFontSize = m_pBaseStyle->m_nSize - 1;
    }
}

void CItem::TextSizeUp()
{
    if (m_nFontSize > 0)
        ++m_nFontSize;
    else if (m_pBaseStyle)
        m_nFontSize = m_pBaseStyle->m_nSize + 1;
}

void CItem::OnResized() {}

bool CItem::DrawsSamePictureAs(CItem&) { return false; }

void CItem::SwapPictures(CItem&) noexcept {}

void CItem::Draw(CDC* dc)
{
    DrawFill(dc);
    DrawBorders(dc);
}

void CItem::SetRect(int left, int top, int right, int bottom)
{
    if (m_bPositioned) {
        m_nX = left;
        m_nY = top;
    }
    if (right - left != m_nWidth) {
        m_nWidthMode = 0;
        m_nWidth = right - left;
    }
    if (bottom - top != m_nHeight) {
        m_nHeightMode = 0;
        m_nHeight = bottom - top;
    }
    OnResized();
    RecalcLayout();
}

CRect CItem::GetHandleRect(int n) const
{
    const int x = m_nX, y = m_nY, r = m_nX + m_nWidth, b = m_nY + m_nHeight;
    switch (n) {
    case HANDLE_TOP_LEFT: return CRect(x - 8, y - 8, x - 1, y - 1);
    case HANDLE_TOP_RIGHT: return CRect(r + 1, y - 8, r + 8, y - 1);
    case HANDLE_BOTTOM_LEFT: return CRect(x - 8, b + 1, x - 1, b + 8);
    case HANDLE_BOTTOM_RIGHT: return CRect(r + 1, b + 1, r + 8, b + 8);
    case HANDLE_LEFT: return CRect(x - 8, (y + b - 8) / 2, x, (y + b + 8) / 2);
    case HANDLE_RIGHT: return CRect(r, (y + b - 8) / 2, r + 8, (y + b + 8) / 2);
    case HANDLE_TOP: return CRect((x + r - 8) / 2, y - 8, (x + r + 8) / 2, y);
    case HANDLE_BOTTOM: return CRect((x + r - 8) / 2, b, (x + r + 8) / 2, b + 8);
    default: return CRect();
    }
}

ResizeHandle CItem::HitTest(CPoint point) const
{
    for (int n = HANDLE_TOP_LEFT; n <= HANDLE_LAST; ++n)
        if (GetHandleRect(n).PtInRect(point))
            return ResizeHandle(n);
    return HANDLE_NONE;
}

void CItem::DrawHandles(CDC* dc)
{
    if (!dc)
        return;
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    for (int n = HANDLE_TOP_LEFT; n <= HANDLE_LAST; ++n)
        dc->Rectangle(GetHandleRect(n));
    if (oldBrush)
        dc->SelectObject(oldBrush);
    if (oldPen)
        dc->SelectObject(oldPen);
}

namespace {

// Width and colour of one effective side from a border record whose style is set.
void TakeBorder(const CBorderSide& side, int& width, COLORREF& colour)
{
    width = side.m_nWidth;
    colour = side.m_color;
}

void TakeBorders(const CBorderSide (&borders)[BORDER_COUNT], int (&widths)[4], COLORREF (&colours)[4])
{
    if (borders[BORDER_ALL].m_nStyle != 0)
        for (int i = 0; i < 4; ++i)
            TakeBorder(borders[BORDER_ALL], widths[i], colours[i]);
    if (borders[BORDER_LEFT].m_nStyle != 0)
        TakeBorder(borders[BORDER_LEFT], widths[SIDE_LEFT], colours[SIDE_LEFT]);
    if (borders[BORDER_TOP].m_nStyle != 0)
        TakeBorder(borders[BORDER_TOP], widths[SIDE_TOP], colours[SIDE_TOP]);
    if (borders[BORDER_RIGHT].m_nStyle != 0)
        TakeBorder(borders[BORDER_RIGHT], widths[SIDE_RIGHT], colours[SIDE_RIGHT]);
    if (borders[BORDER_BOTTOM].m_nStyle != 0)
        TakeBorder(borders[BORDER_BOTTOM], widths[SIDE_BOTTOM], colours[SIDE_BOTTOM]);
}

bool IsDivContainer(int type) { return ItemTypeHas(type, kTraitContainer); }

// Whether the element an item writes into the page's flow takes its style's margins from
// the stylesheet (the kinds' trait; codes without a row do).
bool FlowBlockTakesStyleMargins(const CItem& item)
{
    const ItemTypeRow* row = FindItemTypeRow(item.m_nType);
    if (row && !(row->traits & kTraitStyleMargins))
        return false;
    if (item.m_nType == ITEM_SUBMIT_BUTTON) {
        // the stylesheet styles submit buttons only, not reset, file or colour ones
        const auto* button = dynamic_cast<const CSubmitButtonItem*>(&item);
        return button && button->m_nButtonKind == 0;
    }
    return true;
}

// Margins are kept top, left, bottom, right.
void TakeMargins(const CBoxSpacing& box, int (&margins)[4])
{
    if (box.m_bTop)
        margins[0] = box.m_nTop;
    if (box.m_bLeft)
        margins[1] = box.m_nLeft;
    if (box.m_bBottom)
        margins[2] = box.m_nBottom;
    if (box.m_bRight)
        margins[3] = box.m_nRight;
}

} // namespace

void CItem::CreateTextFont(CFont& font) const { font.CreatePageTextFont(m_lfText.Get(), m_dTextPixels); }

// "none" (3) clears what a link style or a copied record set
void CItem::TakeOwnFontLook(LOGFONT& lf) const { SetTextLook(lf, ItemTextLook(*this)); }

void CItem::RecalcLayout()
{
    canvas_looks::LaidOut(); // what it derives decides the look
    m_changeStamp.Renew();   // and its bytes
    LOGFONT lf;
    SetLogFontFace(lf, "Times New Roman");
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    double textPixels = 0; // the CSS size in pixels where it is given in points
    COLORREF text = 0;
    COLORREF back = COLORREF(-1);
    int padding[4] = {}, borders[4] = {}, margins[4] = {};
    COLORREF borderColours[4] = {};

    if (const CTextStyle* st = m_pBaseStyle) {
        SetLogFontFace(lf, st->m_strScreenFace);
        lf.lfHeight = st->m_nScreenHeight;
        if (!st->m_strFamily.IsEmpty())
            SetLogFontFace(lf, st->m_strFamily);
        if (st->m_nSize > 0) {
            lf.lfHeight = -MulDiv(st->m_nSize, 4, 3);
            textPixels = st->m_nSize * 4.0 / 3.0;
        }
        if (!tessel::ColorIsUnset(st->m_crText))
            text = st->m_crText;
        // the font is still normal and upright: what the style sets back to normal changes nothing
        SetTextLook(lf, st->Look());
        // The stylesheet gives the base style's box to p and span only: containers are
        // divs and take none of it (its bottom margin would open a gap under a band).
        if (!IsDivContainer(m_nType)) {
            for (int i = 0; i < 4; ++i) {
                padding[i] = st->m_nPadding;
                borders[i] = st->m_nBorderWidth;
                borderColours[i] = st->m_crBorder;
            }
            back = st->m_crBack;
            if (FlowBlockTakesStyleMargins(*this)) {
                margins[0] = st->m_nMarginTop;
                margins[2] = st->m_nMarginBottom;
            }
        }
    }
    if (const CStyleClass* sc = m_pStyleClass) {
        if (!sc->m_strFace.IsEmpty())
            SetLogFontFace(lf, sc->m_strFace);
        if (sc->m_nSize > 0) {
            lf.lfHeight = -MulDiv(sc->m_nSize, 4, 3);
            textPixels = sc->m_nSize * 4.0 / 3.0;
        }
        if (!tessel::ColorIsUnset(sc->m_crColor))
            text = sc->m_crColor;
        // what the stylesheet writes for the class: bold, italic and their "0" (back to
        // normal), and its line
        SetTextLook(lf, sc->Look());
        if (sc->m_nPadding > 0)
            for (int& p : padding)
                p = sc->m_nPadding;
        TakeBorders(sc->m_borders, borders, borderColours);
        back = sc->m_fill.m_crColor;
        TakeMargins(sc->m_margin, margins);
    }
    if (!m_strFontFace.IsEmpty())
        SetLogFontFace(lf, m_strFontFace);
    if (m_nFontSize > 0) {
        lf.lfHeight = -MulDiv(m_nFontSize, 4, 3);
        textPixels = m_nFontSize * 4.0 / 3.0;
    }
    if (!tessel::ColorIsUnset(m_crText))
        text = m_crText;
    TakeOwnFontLook(lf);
    TakeBorders(m_borders, borders, borderColours);
    if (m_nPadding > 0)
        for (int& p : padding)
            p = m_nPadding;
    TakeMargins(m_margin, margins);

    LOGFONT link = lf;
    COLORREF linkColour = text, linkBack = back;
    if (const CLinkStyle* ls = m_pLinkStyle) {
        if (!tessel::ColorIsUnset(ls->m_crColor))
            linkColour = ls->m_crColor;
        if (!tessel::ColorIsUnset(ls->m_crBack))
            linkBack = ls->m_crBack;
        TextLook look = ls->Look();
        // a link style always decides the line: a damaged code draws none
        if (look.decoration == TextDecoration::NotSet)
            look.decoration = TextDecoration::None;
        SetTextLook(link, look);
    }
    if (m_pPadding) {
        if (m_pPadding->m_bLeft)
            padding[SIDE_LEFT] = m_pPadding->m_nLeft;
        if (m_pPadding->m_bTop)
            padding[SIDE_TOP] = m_pPadding->m_nTop;
        if (m_pPadding->m_bBottom)
            padding[SIDE_BOTTOM] = m_pPadding->m_nBottom;
        if (m_pPadding->m_bRight)
            padding[SIDE_RIGHT] = m_pPadding->m_nRight;
    }

    // The class's letter spacing where the item sets none (the page writes only a set one).
    int letterSpacing = m_nLetterSpacing;
    if (letterSpacing == 0 && m_pStyleClass)
        letterSpacing = m_pStyleClass->m_nLetterSpacing;

    m_lfText = lf;
    m_dTextPixels = textPixels;
    m_lfLink = link;
    m_crLayoutText = text;
    m_crLayoutBack = back;
    m_crLayoutLink = linkColour;
    m_crLayoutLinkBack = linkBack;
    // Paddings, borders and margins of a damaged file or paste may be anything: each side
    // is held to what a page can show, so that sizes built from them never overflow.
    constexpr int kSideLimit = 100000;
    auto side = [](long long v) { return int(std::clamp<long long>(v, -kSideLimit, kSideLimit)); };
    for (int i = 0; i < 4; ++i) {
        m_nEffPadding[i] = side(padding[i]);
        m_nEffBorder[i] = side(borders[i]);
        m_crEffBorder[i] = borderColours[i];
        m_nEffMargin[i] = side(margins[i]);
        m_nInset[i] = m_nEffPadding[i] + m_nEffBorder[i];
    }
    m_nEffLetterSpacing = side(letterSpacing);
}

bool CItem::ExportFiles(CPublishContext& context)
{
    m_pParent = context.m_pWorkingFolder;
    if (m_pFill && !m_pFill->MakeImageFileName(context))
        return false;
    if (m_nIcon >= 1 && m_dib.IsValid()) {
        m_strImageName.Format("%d_%d_%d_%d.png", m_nIcon, int(m_crIcon), m_nIconShading, m_bIconShadow);
        const CString local = context.m_strOutputRoot + context.m_strCurrentFolder + m_strImageName;
        const PackedBitmapPtr packed = m_dib.CopyToGlobal();
        if (!context.AddWrittenFile(packed && SavePNG(local, *packed), local,
                                    context.m_strCurrentFolder + m_strImageName, kPublishFileItemBackground,
                                    &m_nUploadState))
            return false;
    }
    return true;
}

void CItem::SerializeExtra(CArchive& ar, int /*version*/)
{
    if (ar.IsLoading())
        m_changeStamp.Renew();
    m_actions.SerializeExtra(ar);
    // The body may leave a reader's own fill in place where the writer had none, so the
    // presence travels with the fill's extras.
    int hasFill = m_pFill ? 1 : 0;
    Io(ar, hasFill);
    if (hasFill) {
        if (ar.IsLoading() && !m_pFill)
            m_pFill = std::make_unique<CFillStyle>();
        m_pFill->SerializeExtension(ar);
    }
}

// ---------------------------------------------------------------- item icons

namespace {

constexpr int kIconSize = 16;
constexpr int kIconShapes = 14;
constexpr int kIconCount = 41;
constexpr std::uint32_t kIconTransparent = 0xFF00FF; // magenta marks the cell's background
constexpr std::uint32_t kIconInk = 0x000000;         // takes the icon's colour
constexpr std::uint32_t kIconLight = 0xFFFFFF;       // highlight, kept as it is

// Whether (x, y) of a 16 x 16 cell lies inside shape s (coordinates of pixel centres).
bool InShape(int s, int x, int y)
{
    const double px = x + 0.5 - 8.0, py = y + 0.5 - 8.0;
    const double ax = px < 0 ? -px : px, ay = py < 0 ? -py : py;
    switch (s) {
    case 0: return px * px + py * py <= 36.0;                                               // disc
    case 1: return ax <= 5.5 && ay <= 5.5;                                                  // square
    case 2: return ax + ay <= 7.0;                                                          // diamond
    case 3: return px >= -5 && px <= 6 && ay <= (6 - px) / 2 + 0.5;                         // triangle pointing right
    case 4: return (ay <= 2 && px >= -6 && px <= 1) || (px > 1 && px <= 7 && ay <= 7 - px); // arrow
    case 5: return (ax <= 1.5 && ay <= 6.5) || (ay <= 1.5 && ax <= 6.5);                    // plus
    case 6: {
        const double d1 = px - py, d2 = px + py;
        return (d1 < 0 ? -d1 : d1) <= 2.0 && ax <= 6 && ay <= 6 ? true
                                                                : ((d2 < 0 ? -d2 : d2) <= 2.0 && ax <= 6 && ay <= 6);
    } // cross
    case 7:
        return (py >= -1 && py <= 6 && px >= -6 && px <= -1 && py - px <= 8 && py - px >= 4)
            || (px >= -2 && px <= 7 && px + py >= 3 && px + py <= 7 && py <= 5);               // check mark
    case 8: return ay <= 6.5 && ax <= 6.5 && (ax * 0.5 + ay <= 6.5) && (ay * 0.5 + ax <= 6.5); // octagon
    case 9: return ax <= 6.5 && ay <= 3.5;                                                     // bar
    case 10: return (px * px + py * py <= 49.0) && (px * px + py * py >= 16.0);                // ring
    case 11: return py >= -5 && py <= 6 && ax <= (py + 5) / 2 + 0.5;                           // triangle pointing down
    case 12:
        return (ay <= 6.5 && ax <= 6.5) && ((px + 7) + (py + 7) >= 6) && ((7 - px) + (7 - py) >= 6)
            && ((px + 7) + (7 - py) >= 6) && ((7 - px) + (py + 7) >= 6); // rounded square
    default: {
        const double d = ax * 0.6 + ay;
        return d <= 6.5 || (ay <= 2.0 && ax <= 7.0) || (ax <= 2.0 && ay <= 7.0);
    } // star
    }
}

// Pixel (x, y) of icon cell `cell` (0-based) of the strip: 14 shapes, each filled,
// filled with a highlight, and as an outline.
std::uint32_t IconStripPixel(int cell, int x, int y)
{
    const int shape = cell % kIconShapes;
    const int style = cell / kIconShapes;
    if (!InShape(shape, x, y))
        return kIconTransparent;
    switch (style) {
    case 0: return kIconInk;
    case 1:
        // A small light patch towards the top left.
        return (x >= 4 && x <= 6 && y >= 4 && y <= 6) ? kIconLight : kIconInk;
    default: {
        const bool edge = !InShape(shape, x - 1, y) || !InShape(shape, x + 1, y) || !InShape(shape, x, y - 1)
            || !InShape(shape, x, y + 1) || x == 0 || y == 0 || x == kIconSize - 1 || y == kIconSize - 1;
        return edge ? kIconInk : kIconLight;
    }
    }
}

int Shade(int c, int mode, int x, int y)
{
    const int w = kIconSize, h = kIconSize;
    switch (mode) {
    case 1: return c * (h - y / 2) / h;
    case 2: return c * (y / 2 + h / 2) / h;
    case 3: return std::min(255, c + c * (x + y) / (w + h));
    case 4: return std::min(255, c + c * (w + h - x - y) / (w + h));
    default: return c;
    }
}

} // namespace

int GetItemIconCount() { return kIconCount; }

bool RenderItemIcon(CDib& picture, int icon, COLORREF colour, int shading, int shadow)
{
    // Numbers outside the strip (0 included) mean no icon.
    if (icon < 1 || icon > kIconCount) {
        picture.Free();
        return false;
    }
    const int size = shadow ? kIconSize + 1 : kIconSize;
    picture.Create(size, size);
    picture.FillRect(0xFF000000u);
    const int r = std::clamp(int(GetRValue(colour)), 0, 255);
    const int g = std::clamp(int(GetGValue(colour)), 0, 255);
    const int b = std::clamp(int(GetBValue(colour)), 0, 255);
    picture.BeginPixels();
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            std::uint32_t p = IconStripPixel(icon - 1, x, y);
            if (p == kIconTransparent)
                continue;
            if (p == 0)
                p = (std::uint32_t(Shade(r, shading, x, y)) << 16) | (std::uint32_t(Shade(g, shading, x, y)) << 8)
                    | std::uint32_t(Shade(b, shading, x, y));
            if (shadow)
                picture.SetPixel(x + 1, y + 1, 0x00000000u);
            picture.SetPixel(x, y, p);
        }
    }
    picture.EndPixels();
    picture.SetOpaqueFlag(0);
    return true;
}
