/*
 * Builds the HTML of one page inside a CPageOutput. The append methods grow m_strBody,
 * AppendCssLine collects rules in m_strPageCss, and AssemblePage joins the head fields, that CSS,
 * the scripts and the body into m_strFinalPage. Text appends convert UTF-16 to UTF-8 and, unless
 * the raw-text flag is set, escape it in one pass through AppendHtml; CRawTextScope sets that flag
 * and restores it when it is destroyed. AppendHtmlChar holds a high surrogate in m_pendingHigh
 * until its low half comes. Every other append first flushes a lone pending half as U+FFFD, so
 * mixing the two kinds of call decides where that replacement lands.
 */
#include "model/PageOutput.h"
#include "model/SiteFiles.h"
#include "model/Escaping.h"
#include "model/HtmlWriting.h"
#include "model/Translate.h"

namespace {

// One pass over the text, so long texts with many marks stay linear: markup characters
// escaped, each pair of blanks (from the left, without overlap) as " &nbsp;", and CR LF
// as "<br>" CR.
void AppendHtml(std::string& out, const std::string& text, bool escape, bool keepBlanks, bool breaks)
{
    // Reserves only the input's length; escapes make the output longer, so the string may still
    // grow.
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Past the end, next is 0, so a trailing blank or CR never forms a pair. Example: three
        // blanks become " &nbsp; ": the first pair is consumed, then the last blank is written
        // alone.
        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        // A character with a reference is written as that reference first; only a null reference
        // falls through to the blank and break cases.
        const char* ref = escape ? HtmlTextReference(c) : nullptr;
        if (ref)
            out += ref;
        else if (keepBlanks && c == ' ' && next == ' ')
            out += " &nbsp;", ++i;
        else if (breaks && c == '\r' && next == '\n')
            out += "<br>\r", ++i;
        else
            out += c;
    }
}

// Shared by AppendLine and AppendCssLine.
const char kCrLf[] = "\r\n";

} // namespace

CPageServers& CPageOutput::Servers()
{
    // This is a function-local static, built on the first call and shared by every page, so a
    // change made here holds for all later pages.
    static CPageServers servers;
    return servers;
}

void CPageOutput::FlushPendingSurrogate()
{
    // Writes an unpaired high surrogate as the UTF-8 bytes of U+FFFD, the replacement character,
    // so the body never holds half a pair.
    if (m_pendingHigh) {
        m_pendingHigh = 0;
        m_strBody += "\xEF\xBF\xBD";
    }
}

CPageOutput& CPageOutput::Append(const char* text)
{
    FlushPendingSurrogate();
    m_strBody += text;
    return *this;
}

CPageOutput& CPageOutput::AppendLine() { return Append(kCrLf); }

CPageOutput& CPageOutput::AppendText(const CWString& text)
{
    FlushPendingSurrogate();
    CString utf8;
    text.ToUtf8(utf8);
    // Raw text turns off both escaping and the &nbsp; of blank pairs, but CR LF still becomes a
    // break.
    AppendHtml(m_strBody.str(), utf8.str(), !m_bRawText, !m_bRawText, true);
    return *this;
}

CPageOutput& CPageOutput::AppendEscaped(const CWString& text)
{
    FlushPendingSurrogate();
    CString utf8;
    text.ToUtf8(utf8);
    // Neither blanks nor line breaks are touched here; only the escaping follows the raw-text
    // flag.
    AppendHtml(m_strBody.str(), utf8.str(), !m_bRawText, false, false);
    return *this;
}

CPageOutput& CPageOutput::AppendUtf8(const CWString& text)
{
    FlushPendingSurrogate();
    CString utf8;
    text.ToUtf8(utf8);
    // Never escapes, whatever the raw-text flag says.
    m_strBody += utf8;
    return *this;
}

CPageOutput& CPageOutput::AppendAttribute(const char* name, const CString& value)
{
    return AppendAttributeSz(name, value.GetString());
}

CPageOutput& CPageOutput::AppendAttributeSz(const char* name, const char* value)
{
    FlushPendingSurrogate();
    m_strBody += ' ';
    m_strBody += name;
    m_strBody += "=\"";
    // Only the value is escaped; the name is written as given.
    m_strBody += HtmlAttributeEscape(value);
    m_strBody += '"';
    return *this;
}

CPageOutput& CPageOutput::AppendAttributeInt(const char* name, int value)
{
    // Formats the value in decimal, e.g. -5 gives name="-5".
    return AppendAttributeSz(name, CString::Formatted("%d", value).GetString());
}

CPageOutput& CPageOutput::AppendAttributeW(const char* name, const CWString& value)
{
    CString utf8;
    value.ToUtf8(utf8);
    return AppendAttributeSz(name, utf8.GetString());
}

CPageOutput& CPageOutput::AppendCssLine(const char* text)
{
    // Rules carry the items' extra CSS: nothing in them may end the style element.
    m_strPageCss += CssStyleElementText(text);
    m_strPageCss += kCrLf;
    return *this;
}

CPageOutput& CPageOutput::AppendHtmlChar(char16_t ch)
{
    char16_t units[2];
    int count = 0;
    // A high surrogate writes nothing yet. An earlier pending high is flushed first, so two highs
    // in a row leave U+FFFD for the first.
    if (ch >= 0xD800 && ch <= 0xDBFF) {
        FlushPendingSurrogate();
        m_pendingHigh = ch;
        return *this;
    }
    // A low half that meets a pending high joins it in units as one pair. Any other unit flushes
    // the pending high first.
    if (ch >= 0xDC00 && ch <= 0xDFFF && m_pendingHigh) {
        units[count++] = m_pendingHigh;
        m_pendingHigh = 0;
    } else {
        FlushPendingSurrogate();
    }
    units[count++] = ch;

    std::string text;
    // CR becomes a break even in raw text. An LF is not matched here, so it goes out as a plain
    // character.
    if (ch == u'\r') {
        text = "<br>\r";
    } else if (ch == u' ') {
        const std::string& body = m_strBody.str();
        // A blank after a blank becomes &nbsp;. Example: three blanks give " &nbsp; ", because
        // after "&nbsp;" the body ends in ';'. This matches AppendHtml.
        text = !m_bRawText && !body.empty() && body.back() == ' ' ? "&nbsp;" : " ";
    } else if (!m_bRawText && ch < 0x80 && HtmlTextReference(char(ch))) {
        text = HtmlTextReference(char(ch));
    } else {
        // Other units, and any completed surrogate pair, are converted through CWString to UTF-8.
        CWString w;
        w.SetText(std::u16string(units, size_t(count)).c_str());
        CString utf8;
        w.ToUtf8(utf8);
        text = utf8.str();
    }
    m_strBody += CString(std::move(text));
    return *this;
}

void CPageOutput::AssemblePage()
{
    // Flushes first, so a high surrogate still waiting at the end reaches the body as U+FFFD
    // before the body is copied.
    FlushPendingSurrogate();
    const CPageServers& servers = Servers();
    CString& page = m_strFinalPage;
    // Emptied so that a second call rebuilds the page instead of adding to it.
    page.Empty();
    CString utf8;

    // a page the server does not run through PHP would hand its code to every visitor
    if (m_wstrPhpCode.GetLength() > 0 && m_nMode > 0 && !m_bRunsPhp)
        m_warnings.push_back("The page's own PHP code is not published: the page's extension does not run PHP.");
    // PHP code goes before the doctype only with code present, mode above 0 and a PHP-running
    // extension. In mode 0 there is neither code nor a warning.
    if (m_wstrPhpCode.GetLength() > 0 && m_nMode > 0 && m_bRunsPhp) {
        page += "<?php\r\n";
        utf8.Empty();
        m_wstrPhpCode.ToUtf8(utf8);
        page += utf8;
        page += "?>\r\n\r\n";
    }
    page += "<!DOCTYPE HTML>\r\n<html lang=\"";
    // An empty language falls back to "en".
    page += HtmlAttributeEscape(m_strLanguage.IsEmpty() ? CString("en") : m_strLanguage);
    page += "\">\r\n<head>\r\n";
    page += "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\r\n";

    utf8.Empty();
    m_wstrTitle.ToUtf8(utf8);
    page += "<title>";
    page += HtmlEscape(utf8);
    page += "</title>\r\n";

    utf8.Empty();
    m_wstrHeadText.ToUtf8(utf8);
    // The page's head text is inserted as it is, without escaping.
    page += utf8;

    const struct {
        const char* name;
        const CWString* text;
    } metas[] = {
        {"description", &m_wstrDescription},
        {"keywords", &m_wstrKeywords},
    };
    // A meta with empty text is skipped, so no empty description or keywords tag appears.
    for (const auto& meta : metas) {
        if (meta.text->GetLength() == 0)
            continue;
        utf8.Empty();
        meta.text->ToUtf8(utf8);
        page.AppendFormat("<meta name=\"%s\" content=\"", meta.name);
        page += HtmlEscape(utf8, true);
        page += "\">\r\n";
    }

    page += "\r\n<meta name=\"generator\" content=\"Varnelo Tessel Web Designer 8\">\r\n";
    page += "<link rel=stylesheet type='text/css' href='";
    // The stylesheet path is URL-encoded first, then escaped for the attribute.
    page += HtmlAttributeEscape(UrlEncodePath(m_strStylesheetHref));
    page += "'>\r\n";

    if (m_bJqueryUsed) {
        page += "<script type=\"text/javascript\" src=\"";
        // The script's path is built by SiteFileHref from the page's folder.
        page += HtmlAttributeEscape(SiteFileHref(m_pPageFolder, kJqueryFileName));
        page += "\"></script>";
    }
    if (m_bMapsUsed) {
        page += "<script type=\"text/javascript\" src=\"";
        page += HtmlAttributeEscape(servers.mapsHost + "/maps/api/js?sensor=false");
        page += "\"></script>";
    }
    // m_webFonts is a std::set, so each family gets one link, written in sorted order.
    for (const CString& family : m_webFonts) {
        page += "<link href='";
        page += HtmlAttributeEscape(servers.fontsHost + "/css?family=" + UrlEncodeFormValue(family));
        page += "' rel='stylesheet' type='text/css'>\r\n";
    }

    page += "<style type=\"text/css\">\r\n";
    // Each line was already passed through CssStyleElementText by AppendCssLine.
    page += m_strPageCss;
    page += "</style>\r\n";
    page += m_strHeadExtras;
    // The script sits in the head and the overlay markup at the end of the body. The script looks
    // up its elements only when an event fires, so they exist by then.
    if (m_bOverlayUsed)
        page += OverlayScript();
    page += "\r\n</head>\r\n\r\n";

    page += "<body";
    // The onLoad attribute is written only when the body has a script for it.
    if (!m_strOnLoad.IsEmpty()) {
        page += " onLoad=\"";
        page += HtmlAttributeEscape(m_strOnLoad);
        page += "\"";
    }
    page += ">";
    page += m_strBody;

    if (m_bOverlayUsed)
        page += OverlayHtml();
    page += "</body>\r\n</html>\r\n";
}

CString CPageOutput::OverlayScript() const
{
    // In the head, so that from the first click on, a pop-up link opens the pop-up and
    // never leads to the bare picture. The link itself opens it: mouse and touch (a
    // click), Enter (a click too) and Space. Open, it is a modal dialog: the focus is on
    // its close button and stays inside; Escape, the button or a click on it closes it
    // and the focus goes back to the link.
    CString s = "<script type=\"text/javascript\">\r\n(function () {\r\n";
    s += "var opener = null;\r\n";
    s += "function part(id) { return document.getElementById(id); }\r\n";
    s += "function popupLink(t) { return t && t.closest ? t.closest('a[data-popup],area[data-popup]') : null; }\r\n";
    s += "function isOpen() { var d = part('dimout'); return !!d && d.style.visibility === 'visible'; }\r\n";
    // what the link says: its own text, else the text of its picture, else its title
    s += "function textOf(a) { var t = (a.getAttribute('aria-label') || a.textContent || a.getAttribute('alt') || '')"
         ".trim(); if (!t) { var i = a.querySelector && a.querySelector('img[alt]'); t = i ? i.alt.trim() : ''; }"
         " return t || a.title || '';}\r\n";
    s += "function show(a) {\r\n";
    s += "var d = part('dimout'), i = part('dimimg'), c = part('dimclose');\r\n";
    s += "if (!d || !i || !c) return;\r\n";
    s += "opener = a;\r\n";
    s += "i.alt = textOf(a);\r\n";
    // The loading picture is set before the link's href, so the previous pop-up's picture is not
    // seen while the next one loads.
    s += "i.src = '" + EscapeJsString(SiteFileHref(m_pPageFolder, kOverlayLoadingFileName)) + "';\r\n";
    s += "d.style.visibility = 'visible';\r\n";
    s += "i.src = a.getAttribute('href');\r\n";
    s += "c.focus();\r\n";
    s += "}\r\n";
    s += "function hide() {\r\n";
    s += "if (!isOpen()) return;\r\n";
    s += "part('dimout').style.visibility = 'hidden';\r\n";
    s += "if (opener && opener.focus) opener.focus();\r\n";
    s += "opener = null;\r\n";
    s += "}\r\n";
    s += "document.addEventListener('click', function (e) {\r\n";
    // A click anywhere inside the overlay, the picture included, closes it and is not handled as a
    // link click.
    s += "if (e.target && e.target.closest && e.target.closest('#dimout')) { hide(); return; }\r\n";
    s += "var a = popupLink(e.target);\r\n";
    // A click that another handler already prevented is left alone.
    s += "if (!a || e.defaultPrevented) return;\r\n";
    s += "e.preventDefault();\r\n";
    s += "show(a);\r\n";
    s += "});\r\n";
    s += "document.addEventListener('keydown', function (e) {\r\n";
    s += "if (isOpen()) {\r\n";
    s += "if (e.key === 'Escape' || e.key === 'Esc') { e.preventDefault(); hide(); }\r\n";
    // Tab always returns to the close button, keeping the focus inside the open dialog.
    s += "else if (e.key === 'Tab') { e.preventDefault(); part('dimclose').focus(); }\r\n";
    s += "return;\r\n";
    s += "}\r\n";
    // Only Space is handled here, because Enter on a link already fires the click listener.
    s += "var a = (e.key === ' ' || e.key === 'Spacebar') ? popupLink(e.target) : null;\r\n";
    s += "if (a) { e.preventDefault(); show(a); }\r\n";
    s += "});\r\n";
    s += "})();\r\n</script>\r\n";
    return s;
}

CString CPageOutput::OverlayHtml() const
{
    // Fixed to the window, so it opens in sight wherever the page is scrolled. Hidden, no
    // part of it takes the focus.
    CString s;
    s += "<div id=\"dimout\" role=\"dialog\" aria-modal=\"true\"";
    s += " aria-label=\"" + HtmlEscape(Translate("Picture").GetString(), true) + "\"";
    s += " style=\"width:100%;height:100%;position:fixed;left:0px;top:0px;z-index:2147483647;overflow:auto;"
         "background-color:#404040;visibility:hidden;\">";
    // The empty first and last rows take the spare height, so the middle row with the picture sits
    // centred vertically.
    s += "<table style=\"width:100%;height:100%;border:none;\"><tr><td></td></tr>";
    s += "<tr><td style=\"" + TextAlignCss(TextAlign::Center) + "\">";
    s += "<table style=\"border:none;margin:auto;\">";
    s += "<tr><td style=\"" + TextAlignCss(TextAlign::Right) + "\">";
    s += "<button type=\"button\" id=\"dimclose\" style=\"padding:2px;border:none;background:none;cursor:pointer;\">";
    s += "<img alt=\"" + HtmlEscape(Translate("Close").GetString(), true) + "\" src=\"";
    s += HtmlAttributeEscape(SiteFileHref(m_pPageFolder, kOverlayCloseFileName));
    s += "\"></button>";
    s += "</td></tr>";
    s += "<tr><td style=\"" + TextAlignCss(TextAlign::Center) + "\"><img id=\"dimimg\" alt=\"\" src=\"";
    s += HtmlAttributeEscape(SiteFileHref(m_pPageFolder, kOverlayLoadingFileName));
    // Example: an m_nOverlayMaxWidth of 800 gives max-width:800px; the height is capped at 80% of
    // the viewport.
    s.AppendFormat("\" style=\"max-width:%dpx; max-height:80vh; padding:6px; background:white; border:solid gray 1px; "
                   "cursor:pointer;\">"
                   "</td></tr></table></td></tr><tr><td></td></tr></table></div>",
                   m_nOverlayMaxWidth);
    return s;
}

// A free-function form of AppendHtmlChar, so the surrogate pairing is the same either way.
void EscapeHtmlChar(CPageOutput& out, char16_t ch) { out.AppendHtmlChar(ch); }

// Saves the current flag before setting it. Nested scopes therefore restore their values in
// reverse order.
CRawTextScope::CRawTextScope(CPageOutput& out, int raw) : m_out(out), m_saved(out.m_bRawText) { out.m_bRawText = raw; }

CRawTextScope::~CRawTextScope() { m_out.m_bRawText = m_saved; }
