/*
 * Implements a slider as a group item whose frames, each a CGroupItem held in m_frames, travel
 * with it through storing, layout, styling, export and item collection. Each override calls the
 * group's own version first and then the frames'. Frame names are derived from the slider's HTML
 * id. WriteHtml renames the frames before building the script, so the id list inside the script
 * matches the frames' written ids. GetScript emits one JavaScript block whose globals and
 * functions all carry the slider's serial in their names. Draw paints the first frame and then the
 * own children, clipped to the box.
 */
#include "model/items/SliderItem.h"
#include "model/Escaping.h"
#include "framework/core/Dc.h"
#include "framework/core/Exceptions.h"
#include "model/Border.h"
#include "model/ItemAction.h"
#include "model/ItemPainting.h"
#include "model/ItemPlaceholder.h"
#include "model/PageOutput.h"
#include "model/items/GalleryItem.h"
#include "model/items/ImageItem.h"
#include "model/items/MediaFrame.h"

using archive_io::Io;

namespace {

// Replaces every "%d" of a script piece by the slider's number.
CString WithNumber(const char* piece, int n)
{
    // Uses Replace rather than a format call because the pieces contain the script's modulo
    // operator, as in "slide%dNo%slide%dCnt", where a format would read "%s" as a conversion. With
    // n = 7 that piece becomes "slide7No%slide7Cnt".
    CString s(piece);
    s.Replace("%d", CString::Formatted("%d", n));
    return s;
}

} // namespace

void CSliderItem::AttachFrame(CGroupItem& frame)
{
    // The frame refers to its slider by serial; the pointer of a master reference is
    // only for master groups, so it stays empty.
    frame.m_nMaster1Id = m_nSerial;
    frame.m_pMaster1 = nullptr;
}

void CSliderItem::Serialize(CArchive& ar, int version)
{
    CGroupItem::Serialize(ar, version);
    int count = int(m_frames.size());
    Io(ar, count);
    if (ar.IsLoading()) {
        // A negative count stops the load.
        if (count < 0)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar.CheckCount(count, 64);
        // Loading replaces the frames rather than appending to them.
        m_frames.clear();
        for (int i = 0; i < count; ++i) {
            auto frame = std::make_unique<CGroupItem>();
            frame->Serialize(ar, version);
            // Runs after the frame has loaded, so any serial stored in the frame is replaced by
            // this slider's current serial.
            AttachFrame(*frame);
            m_frames.push_back(std::move(frame));
        }
    } else {
        for (auto& f : m_frames)
            f->Serialize(ar, version);
    }
    // These five values follow the frames, and saving and loading must keep this order.
    Io(ar, m_nInterval);
    Io(ar, m_nTransition);
    Io(ar, m_nSetting1);
    Io(ar, m_nSetting2);
    Io(ar, m_nSetting3);
}

void CSliderItem::SerializeExtra(CArchive& ar, int version)
{
    CGroupItem::SerializeExtra(ar, version);
    for (auto& f : m_frames)
        f->SerializeExtra(ar, version);
}

void CSliderItem::CollectItems(CItemList& list)
{
    CGroupItem::CollectItems(list);
    for (auto& f : m_frames) {
        list.push_back(f.get());
        f->CGroupItem::CollectItems(list);
    }
}

std::uint64_t CSliderItem::ShownKey() const
{
    std::uint64_t shown = CGroupItem::ShownKey();
    // Frames whose key is zero are skipped and leave the key unchanged. Each other key is folded
    // in by multiply-and-add, wrapping modulo 2^64. Example: a group key of 5 and frame keys 0 and
    // 3 give 5 * 0x9E3779B97F4A7C15 + 3.
    for (const auto& f : m_frames)
        if (const std::uint64_t key = f->ShownKey())
            shown = shown * 0x9E3779B97F4A7C15u + key;
    return shown;
}

void CSliderItem::SetSiteStyles(CSiteStyles* styles)
{
    CGroupItem::SetSiteStyles(styles);
    for (auto& f : m_frames)
        f->SetSiteStyles(styles);
}

void CSliderItem::SetRect(int left, int top, int right, int bottom)
{
    // Uses the plain item's rectangle handling, then gives every frame the slider's width and
    // height. Frame positions are left as they are.
    CItem::SetRect(left, top, right, bottom);
    for (auto& f : m_frames) {
        f->m_nWidth = m_nWidth;
        f->m_nHeight = m_nHeight;
    }
}

bool CSliderItem::ExportFiles(CPublishContext& context)
{
    CGroupItem::ExportFiles(context);
    for (auto& f : m_frames)
        f->CGroupItem::ExportFiles(context);
    // Returns true whatever the group and frame exports did.
    return true;
}

// Hides whatever lies outside the box, where the script parks frames while sliding them in and
// out.
CString CSliderItem::GetStyle() { return CItem::GetStyle() + "overflow:hidden;"; }

void CSliderItem::LayoutChildren()
{
    CGroupItem::LayoutChildren();
    for (auto& f : m_frames)
        f->CGroupItem::LayoutChildren();
}

CGroupItem* CSliderItem::AddFrame()
{
    auto frame = std::make_unique<CGroupItem>();
    // Frames sit at the box origin, and the script moves them by their left or top.
    frame->m_bPositioned = 1;
    frame->m_nX = frame->m_nY = 0;
    frame->m_nWidth = m_nWidth;
    frame->m_nHeight = m_nHeight;
    AttachFrame(*frame);
    m_frames.push_back(std::move(frame));
    // Renaming every frame keeps the numbering consecutive, from 1 to the frame count.
    MakeFrameName();
    return m_frames.back().get();
}

void CSliderItem::MakeFrameName()
{
    const CString base = GetHtmlId();
    for (size_t i = 0; i < m_frames.size(); ++i)
        m_frames[i]->m_strName.Format("%sFrame%d", base.GetString(), int(i + 1));
}

CGroupItem* CSliderItem::AddPicture(CImageItem* picture)
{
    CGroupItem* frame = AddFrame();
    if (!frame->m_pFill)
        frame->m_pFill = std::make_unique<CFillStyle>();
    // The frame's fill colour is set to grey whether the fill is new or already existed.
    frame->m_pFill->m_crColor = 0xADADAD;
    const int rw = picture->m_nRenderWidth, rh = picture->m_nRenderHeight;
    // When either side exceeds the slider, the picture is scaled to exactly the slider's width,
    // keeping its ratio, then cropped around its middle to the slider's height. The positive
    // checks keep rw off the division, and the 64-bit product keeps rh * m_nWidth from
    // overflowing. Example: a 400x300 slider and an 800x900 picture give 400x450, offset
    // (450-300)/2 = 75, so rows 75 to 375 are kept.
    if ((rw > m_nWidth || rh > m_nHeight) && rw > 0 && m_nWidth > 0 && m_nHeight > 0) {
        ResizeItemPicture(*picture, m_nWidth, int(std::int64_t(rh) * m_nWidth / rw));
        const int offset = std::max((picture->m_picture.GetHeight() - m_nHeight) / 2, 0);
        CropImage(*picture, 0, offset, m_nWidth, offset + m_nHeight);
    }
    // The picture is rendered at state 0 and laid out before the frame takes it as a child.
    picture->Render(0);
    picture->RecalcLayout();
    frame->AddChild(picture);
    return frame;
}

CString CSliderItem::GetScript()
{
    const int count = int(m_frames.size());
    if (count < 2)
        return CString();
    const int n = m_nSerial;
    // Converts seconds to milliseconds for setTimeout: an interval of 3 waits 3000 ms between
    // passes.
    const int wait = m_nInterval * 1000;
    CString s = CString::Formatted("slides%d = new Array(", n);
    for (int i = 0; i < count; ++i)
        s += CString(i ? "," : "") + "\"" + EscapeJsString(m_frames[size_t(i)]->m_strName) + "\"";
    s += ");";
    // slideNNo is the shown frame, slideNNx the next one and Cnt the frame count. W and H give the
    // sliding distances.
    s += CString::Formatted("slide%dNo = 0;slide%dNx = 1;slide%dW = %d;slide%dH = %d;slide%dCnt = %d;", n, n, n,
                            m_nWidth, n, m_nHeight, n, count);
    if (m_nTransition <= 3) {
        static const char* const kMoves[4] = {
            "slideP2 = -slide%dW * easing%d[i%dI];slideP1 = slide%dW * (1-easing%d[i%dI]);",
            "slideP2 = slide%dW * easing%d[i%dI]; slideP1 = -slide%dW * (1-easing%d[i%dI]);",
            "slideP2 = -slide%dH * easing%d[i%dI];slideP1 = slide%dH * (1-easing%d[i%dI]);",
            "slideP2 = slide%dH * easing%d[i%dI]; slideP1 = -slide%dH * (1-easing%d[i%dI]);",
        };
        // A negative transition is treated as 0. Transitions 0 and 1 move frames along left, 2 and
        // 3 along top.
        const int t = m_nTransition < 0 ? 0 : m_nTransition;
        const char* side = t <= 1 ? "left" : "top";
        // Ten easing steps, each 50 ms after the previous, make one pass of about half a second.
        // The factor falls from 0.95 to 0.
        s += WithNumber("easing%d = new Array(0.95,0.73,0.56,0.43,0.32,0.20,0.12,0.06,0.03,0.0);", n);
        s += WithNumber("function inout%d(){", n);
        // Under move 0, at step 0 the next frame sits at -0.95 W and the shown one at 0.05 W. By
        // the last step the next is at 0 and the shown one at W, so the new frame enters from the
        // left. Move 1 mirrors this, and 2 and 3 do the same with H along top.
        s += WithNumber(kMoves[t], n);
        // Frame indices are taken modulo Cnt, so the first frame follows the last.
        s += WithNumber("slide%dNx = slide%dNo+1;", n);
        s += WithNumber("document.getElementById(slides%d[slide%dNo%slide%dCnt]).style.", n) + side
            + " = slideP1 + \"px\";";
        s += WithNumber("document.getElementById(slides%d[slide%dNx%slide%dCnt]).style.", n) + side
            + " = slideP2 + \"px\";";
        s += WithNumber("document.getElementById(slides%d[slide%dNx%slide%dCnt]).style.visibility = \"visible\";", n);
        s += WithNumber("i%dI ++; if(i%dI<10) { setTimeout(inout%d,50); return; }", n);
        s += WithNumber("document.getElementById(slides%d[slide%dNo%slide%dCnt]).style.visibility = \"hidden\";", n);
        s += WithNumber("document.getElementById(slides%d[slide%dNo%slide%dCnt]).style.opacity = \"1\";", n);
        // After the last step the old frame is hidden and the shown index advances, wrapping to 0
        // at the count. The next pass is then scheduled one interval later.
        s += CString::Formatted("slide%dNo ++; if(slide%dNo>=%d) slide%dNo = 0; i%dI=0; setTimeout(start%dS,%d); }", n,
                                n, count, n, n, n, wait);
        // The first pass also starts only after one full interval. Each start resets the step
        // counter that inout counts up to 10.
        s += CString::Formatted("function start%dS() {  i%dI = 0; setTimeout(inout%d,50); } setTimeout(start%dS,%d); ",
                                n, n, n, n, wait);
    } else {
        // The fade raises bgNO by 0.1 per step. The shown frame's opacity goes to 1 - bgNO while
        // the next frame's goes to bgNO.
        s += WithNumber("function fade%dI() { bg%dO += 0.1; slide%dNx = slide%dNo+1;", n);
        s += WithNumber("document.getElementById(slides%d[slide%dNo%slide%dCnt]).style.opacity = 1-bg%dO;", n);
        s += WithNumber("document.getElementById(slides%d[slide%dNx%slide%dCnt]).style.visibility = \"visible\";", n);
        s += WithNumber("document.getElementById(slides%d[slide%dNx%slide%dCnt]).style.opacity = bg%dO;", n);
        s += WithNumber("i%dI ++; if(i%dI<10) { setTimeout(fade%dI,50); return; } ", n);
        s += WithNumber(
            "document.getElementById(slides%d[slide%dNo%slide%dCnt]).style.visibility = \"hidden\";slide%dNo ++;", n);
        s += CString::Formatted("if(slide%dNo>=%d) slide%dNo = 0;", n, count, n);
        // After advancing, the newly shown frame's opacity is set back to 1.
        s += WithNumber("document.getElementById(slides%d[slide%dNo%slide%dCnt]).style.opacity = \"1\"; i%dI=0; ", n);
        s += CString::Formatted("setTimeout(start%dF,%d); }", n, wait);
        // Each start resets both the opacity and the step counter before the fade begins.
        s += WithNumber("function start%dF() {  bg%dO = 0;  i%dI = 0;  setTimeout(fade%dI,50); }", n);
        s += CString::Formatted("setTimeout(start%dF,%d);", n, wait);
    }
    return s;
}

void CSliderItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    // Renamed here so the names in the script and on the frame elements agree even if the slider's
    // id changed after the frames were added.
    MakeFrameName();
    const CString script = GetScript();
    if (!script.IsEmpty())
        out.Append("<script type=\"text/javascript\">" + script + "</script>");
    CString style = GetStyle();
    // Only an unpositioned slider gets margins and block alignment.
    if (!m_bPositioned)
        style += WriteMarginStyle(m_margin, m_nBlockAlign);
    out.Append("<div");
    out.AppendAttribute("id", GetHtmlId());
    if (!style.IsEmpty())
        out.AppendAttribute("style", style);
    out.Append(">");
    out.AppendLine();
    for (size_t i = 0; i < m_frames.size(); ++i) {
        CGroupItem& frame = *m_frames[i];
        // Frames after the first start hidden on the page only.
        const int hidden = frame.m_bHidden;
        if (i > 0)
            frame.m_bHidden = 1;
        // The frame is written through the group's own WriteHtml.
        frame.CGroupItem::WriteHtml(out);
        // Restoring the flag keeps the frame's stored hidden state unchanged by publishing.
        frame.m_bHidden = hidden;
    }
    for (const auto& child : GetChildren()) {
        // Each child's fill is pointed at the page's folder before the child writes.
        if (child->m_pFill)
            child->m_pFill->m_pFolder = out.m_pPageFolder;
        child->WriteHtml(out);
    }
    out.Append("</div>");
    out.AppendLine();
}

void CSliderItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    // The saved state is restored at the end so the clip and offsets don't leak into later
    // drawing.
    const int saved = dc->SaveDC();
    ClipToBox(dc, m_nWidth, m_nHeight);
    // The first frame, as the page shows the slider when it opens.
    if (!m_frames.empty() && m_frames.front()) {
        const int inner = dc->SaveDC();
        // Each frame and child is drawn with the origin moved to its own position, and the origin
        // is restored afterwards.
        dc->OffsetViewportOrg(m_frames.front()->m_nX, m_frames.front()->m_nY);
        m_frames.front()->Draw(dc);
        dc->RestoreDC(inner);
    }
    for (const auto& child : GetChildren()) {
        const int inner = dc->SaveDC();
        dc->OffsetViewportOrg(child->m_nX, child->m_nY);
        child->Draw(dc);
        dc->RestoreDC(inner);
    }
    // Without a painted border, a dotted focus rectangle marks the box.
    if (HasNoPaintedBorder(*this))
        dc->DrawFocusRect(CRect(0, 0, m_nWidth, m_nHeight));
    DrawPlaceholder(*this, dc, GetHtmlId(), 0xFF80FF);
    dc->RestoreDC(saved);
}
