/*
 * Stores the audio item's autostart flag after the common item fields, draws it on the page as a
 * labelled placeholder, and writes it to HTML as an audio stream, wrapped in a paragraph when the
 * item is not positioned.
 */
#include "model/items/AudioStreamItem.h"
#include "model/ItemHtml.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "model/ItemPlaceholder.h"
#include "model/PageOutput.h"
#include "model/items/MediaFrame.h"

using archive_io::Io;

void CAudioStreamItem::Serialize(CArchive& ar, int version)
{
    CItem::Serialize(ar, version);
    Io(ar, m_bAutoStart);
}

void CAudioStreamItem::Draw(CDC* dc)
{
    if (!dc)
        return;
    CItem::Draw(dc);
    if (HasNoPaintedBorder(*this))
        DrawMediaOutline(*this, dc);
    DrawPlaceholder(*this, dc, CString::Formatted("Audio: %s", m_strThirdName.GetString()), 0x800000);
}

void CAudioStreamItem::WriteHtml(CPageOutput& out)
{
    CItem::WriteHtml(out);
    if (!m_bPositioned) {
        out.Append("<p");
        // The style attribute is written only when the block alignment gives some CSS; otherwise
        // the paragraph is bare.
        if (const CString align = TextAlignCss(BlockTextAlign(m_nTextAlign)); !align.IsEmpty())
            out.AppendAttribute("style", align);
        out.Append(">");
    }
    WriteStreamMedia(*this, out, "audio", m_strThirdName, m_bAutoStart != 0, true);
    if (!m_bPositioned)
        out.Append("</p>");
    out.AppendLine();
}
