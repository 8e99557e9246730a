/*
 * Writes a form button as an input element of kind submit, reset, file or color. Its hover look
 * goes out as CSS rules keyed by the escaped field name. Draw previews it, painting a bevelled
 * face when the button has neither a background colour nor a fill of its own. The hover fields
 * live in the extra data, after the form field's.
 */
#include "model/items/SubmitButtonItem.h"
#include "framework/core/Colors.h"
#include "model/Escaping.h"
#include "model/SiteObject.h"
#include "framework/core/CArchive.h"
#include "framework/core/Dc.h"
#include "model/ItemHtml.h"
#include "model/PageOutput.h"
#include "model/items/LinkItem.h"

using archive_io::Io;

void CSubmitButtonItem::Serialize(CArchive& ar, int version)
{
    CFormFieldItem::Serialize(ar, version);
    // The kind is written by every save but read only from version 88 archives. Older archives
    // keep the default kind.
    if (ar.IsStoring() || version >= 88)
        Io(ar, m_nButtonKind);
}

void CSubmitButtonItem::SerializeExtra(CArchive& ar, int version)
{
    CFormFieldItem::SerializeExtra(ar, version);
    // Save and load must use the same order: hover colours, flags, transition, then the hover fill
    // and its extension.
    Io(ar, m_crHoverBorder);
    Io(ar, m_crHoverText);
    Io(ar, m_nHoverBold);
    Io(ar, m_nHoverItalic);
    Io(ar, m_nHoverDecoration);
    Io(ar, m_dHoverTransition);
    m_hoverFill.Serialize(ar, version);
    m_hoverFill.SerializeExtension(ar);
}

void CSubmitButtonItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    WriteTextBoxStyle(out);
    out.Append("<input");
    static const char* const kKinds[4] = {"submit", "reset", "file", "color"};
    // A kind outside 0-3 writes no type attribute.
    if (m_nButtonKind >= 0 && m_nButtonKind < 4)
        out.AppendAttributeSz("type", kKinds[m_nButtonKind]);
    const CString name = GetFieldName();
    // The field name serves as both name and id, and the CSS selectors below target that id.
    out.AppendAttribute("name", name);
    out.AppendAttribute("id", name);
    if (!m_strClass.IsEmpty())
        out.AppendAttribute("class", m_strClass);
    if (m_nTabIndex > 0)
        out.AppendAttributeInt("tabindex", m_nTabIndex);

    // The hover fill gets the page's folder before HoverCss reads it.
    m_hoverFill.m_pFolder = out.m_pPageFolder;
    const CString normal = GetStyle() + TransitionCss(m_dHoverTransition);
    const CString hover =
        HoverCss(m_nHoverItalic, m_nHoverBold, m_nHoverDecoration, m_crHoverBorder, m_crHoverText, m_hoverFill);
    const CString selector = "#" + CssEscapeIdent(name.GetString());
    // Each rule is written only when it has declarations.
    if (!normal.IsEmpty())
        out.AppendCssLine((selector + " { " + normal + " }").GetString());
    if (!hover.IsEmpty())
        out.AppendCssLine((selector + ":hover { " + hover + " }").GetString());

    if (!m_strText.IsEmpty())
        out.AppendAttributeW("value", m_strText);
    WriteEventAttributes(out);
    out.Append(">\r\n");
    WriteParagraphEnd(out);
}

void CSubmitButtonItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    const int w = m_nWidth, h = m_nHeight;
    const bool hasFill = m_pFill && m_pFill->IsSet();
    // The bevel is drawn only when there is no background colour and no set fill, and only above
    // 4x2 pixels. It has a black one-pixel outline with its corner pixels left open, white inner
    // sides, and a gradient filling rows 1 to h-2.
    if (tessel::ColorIsUnset(m_crLayoutBack) && !hasFill && w > 4 && h > 2) {
        dc->FillSolidRect(1, 0, w - 2, 1, 0);
        dc->FillSolidRect(1, h - 1, w - 2, 1, 0);
        dc->FillSolidRect(0, 1, 1, h - 2, 0);
        dc->FillSolidRect(w - 1, 1, 1, h - 2, 0);
        dc->FillSolidRect(1, 1, 1, h - 2, 0xFFFFFF);
        dc->FillSolidRect(w - 2, 1, 1, h - 2, 0xFFFFFF);
        for (int i = 1; i <= h - 2; ++i) {
            // Darkens toward the bottom, blue less than red and green. Example: h = 20 and row 10
            // give rg = 255 - 420/20 = 234 and b = 255 - 320/20 = 239.
            const int rg = 255 - i * 42 / h, b = 255 - i * 32 / h;
            dc->FillSolidRect(2, i, w - 4, 1, RGB(rg, rg, b));
        }
    }
    const int saved = dc->SaveDC();
    CFont font;
    font.CreateFontIndirect(m_lfText.Get());
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // Only the low 24 colour bits are used.
    dc->SetTextColor(m_crLayoutText & 0xFFFFFF);
    CRect r(0, 0, w, h);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // The file and colour kinds preview fixed labels. Other kinds show their own text, or nothing
    // when it is empty.
    if (m_nButtonKind == 2) {
        dc->DrawText(CString("Choose File").ToQString(), &r, format);
    } else if (m_nButtonKind == 3) {
        dc->DrawText(CString("#000000").ToQString(), &r, format);
    } else if (!m_strText.IsEmpty()) {
        dc->DrawTextW(m_strText.GetBuffer(), -1, &r, format);
    }
    dc->RestoreDC(saved);
}
