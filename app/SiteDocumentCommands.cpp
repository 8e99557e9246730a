#include "app/SiteDocumentCommands.h"

#include "app/WordCountCommand.h"
#include "dialogs/CodeView.h"
#include "dialogs/SiteInfoDialogs.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/StringsDialogs.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/SiteCss.h"
#include "document/SiteEdits.h"
#include "framework/core/Profile.h"

#include <QtWidgets/QWidget>

namespace {
// The named strings as they stand, to tell whether the dialog changed any.
std::vector<std::pair<CWString, CWString>> StringPairs(const CKJDoc& doc)
{
    std::vector<std::pair<CWString, CWString>> pairs;
    for (const auto& s : doc.m_namedStrings)
        pairs.emplace_back(s->m_name, s->m_value);
    return pairs;
}
} // namespace

void OnPageWidth(CKJDoc& doc, QWidget* parent)
{
    DPageWidth dlg(parent);
    dlg.m_nWidth = doc.SiteLook().m_nPageWidth;
    if (dlg.DoModal() != IDOK || dlg.m_nWidth == doc.SiteLook().m_nPageWidth)
        return;
    CEditScope scope(doc);
    SetSitePageWidth(doc, dlg.m_nWidth);
    scope.TouchSite(); // every page, band and master, and the stylesheet
}

void OnWebsiteStrings(CKJDoc& doc, QWidget* parent)
{
    // The dialog edits the list itself, so the change is open before it shows; no snapshot
    // holds the list, so Cancel puts it back from this copy.
    CEditScope scope(doc);
    const auto before = StringPairs(doc);
    doc.OnEditCancel([&doc, before] {
        doc.m_namedStrings.clear();
        for (const auto& [name, value] : before) {
            auto record = std::make_unique<CNamedString>();
            record->m_name = name;
            record->m_value = value;
            doc.m_namedStrings.push_back(std::move(record));
        }
    });
    DStrings dlg(parent);
    dlg.m_pDoc = &doc;
    if (dlg.DoModal() != IDOK || StringPairs(doc) == before) {
        scope.Cancel(); // the list as it was, and nothing marked
        return;
    }
    // any page may hold a placeholder of any key
    scope.TouchSite();
}

void OnViewRawCss(CKJDoc& doc, QWidget* parent)
{
    DCss dlg(parent);
    dlg.m_strFileName = doc.Publishing().m_strCssFile;
    BuildSiteCss(doc, dlg.m_strCss);
    dlg.DoModal();
}

void OnWebsiteSettings(CKJDoc& doc, QWidget* parent)
{
    DWebsite dlg(parent);
    const CPublishSettings& site = doc.Publishing();
    dlg.m_strRootUrl = site.m_strRootUrl;
    dlg.m_strGlobalTitle = site.m_globalTitle;
    dlg.m_strLanguage = site.m_strLanguage;
    const CSocialSettings& was = doc.Social();
    dlg.m_strFacebookChannel = was.m_strFacebookChannel;
    dlg.m_bFacebook = was.m_bFacebookConnect;
    dlg.m_nFacebookFaces = was.m_bFacebookFaces;
    dlg.m_nFacebookStream = was.m_bFacebookStream;
    dlg.m_nFacebookStyle = was.m_nFacebookStyle;
    if (dlg.DoModal() != IDOK)
        return;
    WriteProfileString("Server", "Root", dlg.m_strRootUrl);
    dlg.m_strLanguage.Trim();
    CSocialSettings social;
    social.m_strFacebookChannel = dlg.m_strFacebookChannel;
    social.m_bFacebookConnect = dlg.m_bFacebook;
    social.m_bFacebookFaces = dlg.m_nFacebookFaces;
    social.m_bFacebookStream = dlg.m_nFacebookStream;
    social.m_nFacebookStyle = dlg.m_nFacebookStyle;
    CPublishSettings publish = doc.Publishing();
    publish.m_strRootUrl = dlg.m_strRootUrl;
    publish.m_globalTitle = dlg.m_strGlobalTitle;
    publish.m_strLanguage = dlg.m_strLanguage;
    const bool pages = !(publish.m_globalTitle == site.m_globalTitle) || publish.m_strLanguage != site.m_strLanguage
        || !(social == doc.Social());
    if (!pages && publish == site)
        return; // nothing to mark
    // The settings are saved with the project; the title and the tab are on every page.
    CEditScope scope(doc);
    doc.SetPublishing(publish);
    doc.SetSocial(social);
    if (pages)
        scope.TouchSite();
}

void OnViewWordCount(CKJDoc& doc, QWidget* parent)
{
    RunWordCount(doc, [parent](const CString& labels, const CString& values) {
        DWordCount dlg(parent);
        dlg.m_strFirst = labels;
        dlg.m_strSecond = values;
        return int(dlg.DoModal());
    });
}
