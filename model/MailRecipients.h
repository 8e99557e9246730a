// The one rule for the recipients of a form's mail, whichever door they come in by (the Send
// Form dialog, the form dialogs, the wizard's contact step, the address it remembers) and
// whichever mailer sends to them. A recipient is one address or several, separated by ","
// or ";" (outside quotes), each a bare address or "Display Name <address>". An address's
// local part may be quoted (then it may hold "@" and spaces) or plain (letters, digits,
// the signs mail allows, UTF-8); its domain is a host name, in ASCII or not (IDN), or an
// address literal in brackets.
#pragma once
#include "framework/core/CString.h"

#include <vector>

struct CMailRecipients {
    // Why the text cannot be used ("its recipient holds a space", ...); empty when it can.
    CString problem;
    // The bare addresses, in order, each domain in its ASCII form (an IDN as "xn--"), as the
    // mailer hands them to mail(); empty when problem is not.
    std::vector<CString> addresses;
    // For each address whose domain is mailed as another than the text shows (a full-width
    // letter, a sign the conversion maps), a sentence saying so: "Mail for "a@ｅｘ.com" goes
    // to the domain "ex.com"."
    std::vector<CString> domainChanges;
};

// Reads the recipients of text (UTF-8), by the current UTS 46 mapping. The problems: no recipient at all, a line break (of
// any kind), a control character, an invisible character, a byte that is no UTF-8, a second
// address with no separator before it, no address, no domain, a space outside quotes, a dot
// next to the "@", an empty name between dots, a character no address takes, a domain that
// is no host name, an address longer than mail allows.
CMailRecipients ReadMailRecipients(const CString& text);

// A problem as a sentence of its own for a dialog: "Its recipient holds a space."
CString RecipientProblemSentence(const CString& problem);

// The addresses joined as mail()'s first argument takes them ("a@example.com, b@example.com"),
// folded onto lines of their own ("\r\n ") once a line would pass 78 characters.
CString JoinMailRecipients(const std::vector<CString>& addresses);

// The same list as a PHP expression (single-quoted literals, each fold a "\r\n ").
CString PhpRecipientList(const std::vector<CString>& addresses);

// The addresses of text as a mailto link lists them: the bare addresses, percent-encoded,
// separated by ","; text encoded as it stands when the recipient rule does not take it.
CString MailtoAddresses(const char* text);

// The sentences of domainChanges, one a line ("" when none): what a dialog tells at OK.
CString RecipientDomainNote(const CMailRecipients& read);
