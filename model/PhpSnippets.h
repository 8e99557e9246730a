// The ready-made PHP snippets of Insert/PHP: titles and code (without the "<?php" and
// "?>" around it). The code runs on PHP 8 and echoes request values only HTML-escaped.
#pragma once
#include "framework/core/CString.h"

#include <vector>

inline constexpr int kPhpSnippetCount = 10;

// The untranslated title of a row, null outside 0 to 9.
const char* PhpSnippetTitle(int row);

// The code of a row; email is the address the mailing snippet (row 5) sends to, written
// as a PHP literal. Empty for row 0 and outside the rows.
CString BuildPhpSnippet(int row, const CString& email);

// The key PHP files a posted field under: leading blanks dropped, blanks and dots as
// underscores, and a name with a bracketed part ("a[b]") filed under the part before it.
CString PhpPostKey(const CString& name);

// PHP (CR LF ended lines) that reads a POST into $content, one "name : value" line per
// field (the image button's x and y left out), and sets $filled when the visitor wrote
// something: a field named in notInput (the form's buttons and hidden values) or holding
// only blanks counts for nothing. Values are UTF-8 whatever was posted, lists (nested
// too) are joined, and control characters other than tab and line ends are removed, so
// no value can end mail() with an error.
CString PostedFieldsPhp(const std::vector<CString>& notInput);
// The headers that describe the body PostedFieldsPhp gathers, as mail() is given it
// (quoted_printable_encode($content)): UTF-8 text, in lines the mail limit allows. Written
// for a double-quoted PHP string.
inline constexpr const char* kMailBodyHeaders =
    "MIME-Version: 1.0\\r\\nContent-Type: text/plain; charset=UTF-8\\r\\nContent-Transfer-Encoding: quoted-printable";

// The mailer of the "Send all form fields by email" snippet and of the wizard's form page:
// a POST in which the visitor wrote something (PostedFieldsPhp; notInput names the
// fields that are not the visitor's) is mailed to email as plain text and the fields are
// shown HTML-escaped; a visit without it mails nothing and says so, as does a mail that
// could not go out. Every recipient of email gets the mail and the first is named as its
// sender, when email is one the recipient rule takes (ReadMailRecipients); otherwise the
// mail has no From header of ours.
CString BuildMailScript(const CString& email, const std::vector<CString>& notInput = {});
