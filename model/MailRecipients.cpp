#include "model/MailRecipients.h"
#include "model/Escaping.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <arpa/inet.h>

#include <cstring>

namespace {

// The signs a plain local part may hold beside letters and digits (RFC 5322 atext).
bool IsAtextSign(QChar c) { return c.unicode() < 0x80 && std::strchr("!#$%&'*+/=?^_`{|}~-", char(c.unicode())); }

// The zero-width joiner and non-joiner: IDNA 2008 keeps them in a domain where its
// context rules allow them (the conversion back refuses the others).
bool IsJoiner(char32_t c) { return c == 0x200C || c == 0x200D; }

// The mappings of the current UTS 46 table that the toolkit's older one does otherwise, made
// before its conversion: since Unicode 15.1 the capital sharp s maps to "\u00df" (its own
// domain, "xn--strae-oqa"), where the older table gave "ss" (another domain, "strasse").
QString CurrentCaseMapping(QString domain)
{
    domain.replace(QChar(0x1E9E), QChar(0x00DF));
    return domain;
}

// text without the ASCII blanks around it (a no-break space is a space inside the address).
QString TrimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

// Splits text at the separators outside quotes and angle brackets.
std::vector<QString> SplitEntries(const QString& text)
{
    std::vector<QString> entries;
    QString current;
    bool quoted = false, escaped = false;
    int angle = 0;
    for (const QChar c : text) {
        if (escaped) {
            escaped = false;
        } else if (quoted && c == u'\\') {
            escaped = true;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'<') {
            ++angle;
        } else if (!quoted && c == u'>' && angle > 0) {
            --angle;
        } else if (!quoted && angle == 0 && (c == u',' || c == u';')) {
            entries.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    entries.push_back(current);
    return entries;
}

// The positions of the "@" signs of s outside quotes; closed, when given, tells whether every
// quote opened is closed again.
std::vector<qsizetype> AtSigns(const QString& s, bool* closed = nullptr)
{
    std::vector<qsizetype> at;
    bool quoted = false, escaped = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (escaped)
            escaped = false;
        else if (quoted && c == u'\\')
            escaped = true;
        else if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'@')
            at.push_back(i);
    }
    if (closed)
        *closed = !quoted;
    return at;
}

// A quoted local part: "..." with backslash escapes, no quote unescaped inside.
bool IsQuotedString(const QString& s)
{
    if (s.size() < 2 || !s.startsWith(u'"') || !s.endsWith(u'"'))
        return false;
    bool escaped = false;
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (escaped)
            escaped = false;
        else if (s[i] == u'\\')
            escaped = true;
        else if (s[i] == u'"')
            return false;
    }
    return !escaped;
}

// A display name: words and quoted strings ("..." with backslash escapes), with no "@" outside
// the quotes and no quote left open.
bool IsPhrase(const QString& s)
{
    bool closed = false;
    return AtSigns(s, &closed).empty() && closed;
}

// Checks what an address literal holds between its brackets: an IPv4 address (four
// numbers up to 255) or an IPv6 one after "IPv6:".
CString CheckAddressLiteral(const QString& inside)
{
    const QByteArray bytes = inside.toLatin1();
    if (inside.isEmpty() || QString::fromLatin1(bytes) != inside)
        return "its recipient's address literal is no IP address";
    if (inside.startsWith(QStringLiteral("IPv6:"), Qt::CaseInsensitive)) {
        in6_addr v6;
        if (inet_pton(AF_INET6, bytes.constData() + 5, &v6) == 1)
            return CString();
        return "its recipient's address literal is no IP address";
    }
    const QStringList parts = inside.split(u'.');
    bool numbers = parts.size() == 4;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3) {
            numbers = false;
            break;
        }
        for (const QChar c : part)
            numbers = numbers && c >= u'0' && c <= u'9';
    }
    if (!numbers)
        return "its recipient's address literal is no IP address";
    for (const QString& part : parts)
        if (part.toInt() > 255)
            return "its recipient's address literal has a number over 255";
    return CString();
}

// Checks one bare address; on success appends it (its domain in ASCII) to out, and to changes
// a sentence when the domain mailed is not the one the text shows.
CString CheckAddress(const QString& mailbox, std::vector<CString>& out, std::vector<CString>& changes)
{
    const std::vector<qsizetype> at = AtSigns(mailbox);
    if (at.size() > 1)
        return "its recipient holds a second address";
    if (at.empty() || at.front() == 0)
        return "its recipient is no e-mail address";
    const qsizetype sign = at.front();
    if (sign == mailbox.size() - 1)
        return "its recipient has no domain";
    const QString local = mailbox.left(sign);
    const QString domain = mailbox.mid(sign + 1);
    const bool quotedLocal = IsQuotedString(local);
    for (const QChar c : local)
        if (IsJoiner(c.unicode()))
            return "its recipient holds an invisible character";
    // A space of any kind (a no-break space too) splits the address for the mail system,
    // unless it stands in the quoted local part.
    for (const QChar c : quotedLocal ? domain : mailbox)
        if (c.isSpace())
            return "its recipient holds a space";
    if (local.endsWith(u'.') || domain.startsWith(u'.'))
        return "its recipient has a dot next to the \"@\"";
    const bool literal = domain.startsWith(u'[') && domain.endsWith(u']');
    if ((!quotedLocal && (local.startsWith(u'.') || local.contains(QStringLiteral(".."))))
        || (!literal && (domain.endsWith(u'.') || domain.contains(QStringLiteral("..")))))
        return "its recipient has an empty name between dots";
    if (!quotedLocal)
        for (const QChar c : local)
            if (!(c.unicode() >= 0x80 || c.isLetterOrNumber() || c == u'.' || IsAtextSign(c)))
                return CString::Formatted("its recipient holds a sign no address takes (%s)",
                                          CString::FromQString(QString(c)).GetString());
    QString ascii;
    if (literal) {
        const CString why = CheckAddressLiteral(domain.mid(1, domain.size() - 2));
        if (!why.IsEmpty())
            return why;
        ascii = domain;
    } else {
        // UTS 46 without the transitional mapping (IDNA 2008): "stra\u00dfe.de" is its own
        // domain, not "strasse.de"; a final sigma and the joiners stay as typed.
        ascii = QString::fromLatin1(QUrl::toAce(CurrentCaseMapping(domain)));
        if (ascii.isEmpty()) {
            // The character refused is named: the toolkit's table is older than the one
            // browsers use now, which takes some it refuses (and some it does not know yet).
            for (const char32_t c : domain.toUcs4())
                if (QChar::unicodeVersion(c) == QChar::Unicode_Unassigned)
                    return CString::Formatted(
                        "its recipient's domain holds a character this system does not know yet (U+%04X)", unsigned(c));
            for (const char32_t c : domain.toUcs4())
                if (c >= 0x80
                    && QUrl::toAce(QStringLiteral("a") + QString::fromUcs4(&c, 1) + QStringLiteral("b")).isEmpty())
                    return CString::Formatted(
                        "its recipient's domain holds a character this system's table of domain names does not take "
                        "(U+%04X)",
                        unsigned(c));
            return "its recipient's domain is no host name";
        }
        for (const QString& label : ascii.split(u'.')) {
            if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
                return "its recipient's domain is no host name";
            for (const QChar c : label)
                if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-')))
                    return "its recipient's domain is no host name";
            // an "xn--" name must decode to an international name that encodes back to it
            // (the conversion passes one that does not, and the mail goes nowhere)
            if (label.startsWith(QStringLiteral("xn--"), Qt::CaseInsensitive)) {
                const QString decoded = QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist);
                if (decoded.compare(label, Qt::CaseInsensitive) == 0
                    || QString::fromLatin1(QUrl::toAce(decoded)).compare(label, Qt::CaseInsensitive) != 0) {
                    // a joiner where its script's rule does not allow it is what went wrong
                    for (const QChar c : domain)
                        if (IsJoiner(c.unicode()))
                            return "its recipient holds an invisible character";
                    return "its recipient's domain holds an \"xn--\" name that is no international name";
                }
            }
        }
    }
    const QByteArray localBytes = local.toUtf8();
    if (localBytes.size() > 64 || localBytes.size() + 1 + ascii.size() > 254)
        return "its recipient is longer than mail allows";
    out.push_back(CString::FromQString(local + u'@' + ascii));
    if (!literal) {
        // what a reader of the typed domain may not expect: another domain than it shows
        const QString shown = QUrl::fromAce(ascii.toLatin1(), QUrl::IgnoreIDNWhitelist);
        if (shown.compare(domain, Qt::CaseInsensitive) != 0) {
            QString where = u'"' + shown + u'"';
            if (shown != ascii)
                where += QStringLiteral(" (") + ascii + u')';
            changes.push_back(CString::FromQString(QStringLiteral("Mail for \"") + mailbox
                                                   + QStringLiteral("\" goes to the domain ") + where + u'.'));
        }
    }
    return CString();
}

} // namespace

CMailRecipients ReadMailRecipients(const CString& text)
{
    CMailRecipients result;
    auto refuse = [&result](const CString& why) {
        result.problem = why;
        result.addresses.clear();
        result.domainChanges.clear();
        return result;
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // a second line would be a header of the mail of its own
        if (c == '\r' || c == '\n')
            return refuse("its recipient holds a line break");
    }
    // A tab or a NUL is no part of an address: the mail would go elsewhere than the address
    // shown (a NUL ends it early) or nowhere.
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return refuse("its recipient holds a control character");
    }
    // Nor is a character beyond ASCII that shows nothing or ends a line (U+0085, the
    // zero-width and direction marks, U+2028, a byte-order mark, a soft hyphen): the mail's
    // header would hold bytes the address shown does not. (A byte-order mark at the start
    // is a character here, not a hint to drop.)
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = utf8(QByteArrayView(text.GetString(), text.GetLength()));
    if (utf8.hasError())
        return refuse("its recipient holds bytes that are no text");
    for (const char32_t c : decoded.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control: return refuse("its recipient holds a control character");
        case QChar::Other_Format:
            // the joiners belong to some scripts' domain names (where anywhere else, the
            // address's own check refuses them)
            if (IsJoiner(c))
                break;
            return refuse("its recipient holds an invisible character");
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return refuse("its recipient holds a line break");
        default: break;
        }
    }
    if (TrimBlanks(decoded).isEmpty())
        return refuse("it has no recipient");
    for (const QString& raw : SplitEntries(decoded)) {
        const QString entry = TrimBlanks(raw);
        if (entry.isEmpty())
            continue; // "a@example.com, " ends with a separator
        // The address itself: the whole entry, or what "Name <address>" holds in its brackets.
        QString mailbox = entry;
        if (entry.endsWith(u'>')) {
            qsizetype open = -1;
            bool quoted = false;
            for (qsizetype i = 0; i < entry.size(); ++i) {
                if (entry[i] == u'"')
                    quoted = !quoted;
                else if (!quoted && entry[i] == u'<')
                    open = i;
            }
            if (open >= 0) {
                const QString name = TrimBlanks(entry.left(open));
                for (const QChar c : name)
                    if (IsJoiner(c.unicode()))
                        return refuse("its recipient holds an invisible character");
                // a display name holds an "@" only within quotes, and its quotes pair up
                // ('John "JD" Doe' is words and a quoted word)
                if (!IsPhrase(name))
                    return refuse("its recipient holds a second address");
                mailbox = TrimBlanks(entry.mid(open + 1, entry.size() - open - 2));
            }
        }
        const CString why = CheckAddress(mailbox, result.addresses, result.domainChanges);
        if (!why.IsEmpty())
            return refuse(why);
    }
    if (result.addresses.empty())
        return refuse("it has no recipient");
    return result;
}

CString JoinMailRecipients(const std::vector<CString>& addresses)
{
    // The list becomes the mail's "To:" line: folded before an address that would take the
    // line past 78 characters, so that no line of the header passes what mail allows (998)
    // however many recipients there are.
    CString joined;
    int line = 4; // "To: "
    for (const CString& a : addresses) {
        if (joined.IsEmpty()) {
            joined = a;
            line += a.GetLength();
            continue;
        }
        if (line + 2 + a.GetLength() > 78) {
            joined += ",\r\n " + a;
            line = 1 + a.GetLength();
        } else {
            joined += ", " + a;
            line += 2 + a.GetLength();
        }
    }
    return joined;
}

CString PhpRecipientList(const std::vector<CString>& addresses)
{
    // each folded line a literal of its own, the fold written as PHP's "\r\n "
    const CString joined = JoinMailRecipients(addresses);
    CString php;
    int from = 0;
    for (;;) {
        const int fold = joined.Find("\r\n ", from);
        php += PhpQuoted(joined.Mid(from, fold < 0 ? joined.GetLength() - from : fold - from).GetString());
        if (fold < 0)
            return php;
        php += " . \"\\r\\n \" . ";
        from = fold + 3;
    }
}

CString MailtoAddresses(const char* text)
{
    // "Info Desk <info@example.com>; b@example.com" is no address a mail program takes
    // from a link: the link lists the bare addresses, each encoded, separated by ",".
    const CMailRecipients read = ReadMailRecipients(text);
    if (!read.problem.IsEmpty())
        return EncodeMailAddress(text);
    CString joined;
    for (const CString& a : read.addresses)
        joined += (joined.IsEmpty() ? "" : ",") + EncodeMailAddress(a.GetString());
    return joined;
}

CString RecipientProblemSentence(const CString& problem)
{
    if (problem.IsEmpty())
        return problem;
    const QString text = problem.ToQString();
    return CString::FromQString(text.left(1).toUpper() + text.mid(1) + u'.');
}

CString RecipientDomainNote(const CMailRecipients& read)
{
    CString note;
    for (const CString& sentence : read.domainChanges)
        note += (note.IsEmpty() ? "" : "\n") + sentence;
    return note;
}
