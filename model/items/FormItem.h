// A form: a group whose fields are sent together, checked by a validation function and,
// when it sends by e-mail, posted to a generated mailer script.
#pragma once
#include "model/GroupItem.h"
#include "model/ItemTypes.h"
#include <vector>

class CFormItem : public CGroupItem {
public:
    CFormItem()
    {
        m_nType = ITEM_FORM;
        // The mailer's settings live in the link record: address = url, page after
        // sending = picture (empty: back to the page that holds the form), recipient =
        // e-mail, mail subject, alert text = body.
        m_link.m_strSubject = "Form from website.";
        m_link.m_strBody = "The form has been sent.";
    }
    bool TakeStateOf(CGroupItem& fresh) noexcept override
    {
        return TakeStateOfKind(*this, fresh, [](CFormItem& self, CFormItem& from) { self = std::move(from); });
    }
    bool TakesStateInPlace() const noexcept override { return true; }
    void Serialize(CArchive& ar, int version) override;
    void WriteHtml(CPageOutput& out) override;
    void Draw(CDC* dc) override;
    bool ExportFiles(CPublishContext& context) override;

    // A direct child field that must be filled in.
    bool HasRequiredField();
    // Whether the form sends by e-mail to an address the mailer can use.
    bool SendsMail() const;
    // Why the recipient of a form that sends by e-mail cannot be used ("its recipient holds
    // a line break", ...): none given, a line break (U+2028 too), another control character
    // (a tab, a NUL, U+0085), an invisible format character (U+200B, U+FEFF, a soft hyphen),
    // a second address, no address at all, no domain after the "@", a space (a no-break space
    // too) in the address, a dot next to the "@", an empty name between dots; empty when it
    // can be used, or when the form does not send by e-mail.
    CString RecipientProblem() const;
    // "form%dmailer.php", with ".html" in the local previews.
    CString GetMailerName(int mode) const;
    // The whole text of the mailer script; after sending it leads to the page set in the
    // form, else to formPage (the page holding the form, beside the mailer), else to the
    // site's top folder.
    // The page the mailer answers with is in the site's language.
    CString BuildMailer(int mode, const CString& formPage = CString(), int folderDepth = 0,
                        const CString& language = "en") const;
    // The posted name of the field that holds the visitor's own address (an e-mail field,
    // else one that must hold an "@"); empty when the form has none.
    CString VisitorAddressField() const;
    // The names under which the form posts what the visitor did not write: its hidden
    // values and its submit and reset buttons (in nested groups too, as the browser posts
    // those as well).
    std::vector<CString> NotVisitorInput() const;

    std::vector<CWString> m_hiddenLines;
    int m_nMethod = 0;   // 0 post, 1 get
    int m_nEncoding = 0; // 0 none, 1 url-encoded, 2 multipart
    CItemAction m_action1, m_action2;
    int m_nOption = 0;
};
