// One rule for the recipients of a form's mail at every door the model has: the form's own
// check (the export's), its mailer, and the wizard's form page. Each usable row (lists with
// "," and ";", quoted local parts with "@" and spaces, an IDN in both forms, a UTF-8 local
// part, the display-name form) gets a mailer that, run by php-cli, mails every address and
// names the first as the sender; each unusable row is refused with its reason everywhere.
#include "document/WizardState.h"
#include "model/MailRecipients.h"
#include "model/PublishContext.h"
#include "model/items/FormItem.h"
#include "support/ExternalTools.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace recipient_rule_test {
namespace {

struct Mailed {
    int exitCode = -1;
    QByteArray output, mails;
};

// Runs a whole PHP file as a POST with one filled field; mail() goes to a stub that keeps
// each message.
Mailed RunPhp(const QByteArray& php)
{
    QTemporaryDir dir;
    const QString mails = dir.filePath(QStringLiteral("mails.txt"));
    const QString stub = dir.filePath(QStringLiteral("sendmail.sh"));
    {
        QFile f(stub);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\necho '=====MESSAGE=====' >> '" + mails.toUtf8() + "'\ncat >> '" + mails.toUtf8() + "'\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    {
        QFile f(dir.filePath(QStringLiteral("mailer.php")));
        f.open(QIODevice::WriteOnly);
        f.write(php);
    }
    const QString run = dir.filePath(QStringLiteral("run.php"));
    {
        QFile f(run);
        f.open(QIODevice::WriteOnly);
        f.write("<?php\n$_SERVER['REQUEST_METHOD'] = 'POST';\nparse_str('Message=Hello+there', $_POST);\ninclude '"
                + dir.filePath(QStringLiteral("mailer.php")).toUtf8() + "';\n");
    }
    const auto r = testsupport::RunProcess(QStringLiteral("php"),
                                           {QStringLiteral("-d"), QStringLiteral("sendmail_path=") + stub, run});
    Mailed m;
    m.exitCode = r.exitCode;
    m.output = r.out + r.err;
    QFile f(mails);
    if (f.open(QIODevice::ReadOnly))
        m.mails = f.readAll();
    return m;
}

// The header of a mail named name (its value, its folded lines joined), or empty; lines
// past 998 characters are counted in longLines.
QByteArray Header(const QByteArray& mail, const QByteArray& name, int* longLines = nullptr)
{
    QByteArray value;
    bool in = false;
    for (const QByteArray& line : mail.split('\n')) {
        if (longLines && line.size() > 998 + 1)
            ++*longLines;
        if (line.trimmed().isEmpty())
            break; // the body
        if (in && (line.startsWith(' ') || line.startsWith('\t'))) {
            value += ' ' + line.trimmed();
            continue;
        }
        in = line.startsWith(name + ":");
        if (in)
            value = line.mid(name.size() + 1).trimmed();
    }
    return value;
}

void ExpectMailsEvery(const Mailed& m, const std::vector<std::string>& addresses)
{
    ASSERT_EQ(m.exitCode, 0) << m.output.constData();
    ASSERT_EQ(m.mails.count("=====MESSAGE====="), 1) << m.output.constData() << m.mails.constData();
    QByteArray every;
    for (const std::string& a : addresses)
        every += (every.isEmpty() ? "" : ", ") + QByteArray::fromStdString(a);
    EXPECT_EQ(Header(m.mails, "To"), every);
    EXPECT_EQ(Header(m.mails, "From"), QByteArray::fromStdString(addresses.front()));
}

TEST(RecipientRule, EveryUsableRowIsTakenAtEveryDoorAndEveryAddressGetsTheMail)
{
    const struct {
        const char* typed;
        std::vector<std::string> addresses; // as the mailer hands them on
    } rows[] = {
        {"info@example.com", {"info@example.com"}},
        {"  info@example.com  ", {"info@example.com"}},
        {"a@example.com, b@example.com", {"a@example.com", "b@example.com"}},
        {"a@example.com;b@example.com", {"a@example.com", "b@example.com"}},
        {"a@example.com; b@example.com, c@example.org,", {"a@example.com", "b@example.com", "c@example.org"}},
        {"\"a@b\"@example.com", {"\"a@b\"@example.com"}},
        {"\"info desk\"@example.com", {"\"info desk\"@example.com"}},
        {"info@b\xC3\xBC"
         "cher.example",
         {"info@xn--bcher-kva.example"}},
        {"info@xn--bcher-kva.example", {"info@xn--bcher-kva.example"}},
        {"j\xC3\xBCrgen@example.com", {"j\xC3\xBCrgen@example.com"}},
        {"Info Desk <info@example.com>", {"info@example.com"}},
        {"\"Sales @ HQ\" <sales@example.com>", {"sales@example.com"}},
        {"Info Desk <info@example.com>, \"Sales, North\" <sales@example.com>",
         {"info@example.com", "sales@example.com"}},
        {"postmaster@[192.0.2.1]", {"postmaster@[192.0.2.1]"}},
        {"o'brien+site@mail.example.co.uk", {"o'brien+site@mail.example.co.uk"}},
        // IDNA 2008: the sharp s and the final sigma are letters of their own
        {"info@stra\xC3\x9F"
         "e.de",
         {"info@xn--strae-oqa.de"}},
        {"info@fa\xC3\x9F.de", {"info@xn--fa-hia.de"}},
        {"info@\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xAC\xCF\x82.gr", {"info@xn--hxarsa0b.gr"}},
        // a joiner where its script's rule allows it (after a virama)
        {"info@\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7.example", {"info@xn--11b2ezcw70k.example"}},
        {"postmaster@[IPv6:2001:db8::1]", {"postmaster@[IPv6:2001:db8::1]"}},
        // the capital sharp s is the sharp s's capital, not "ss" (UTS 46 since Unicode 15.1)
        {"info@STRA\xE1\xBA\x9E"
         "E.DE",
         {"info@xn--strae-oqa.de"}},
        // a display name of words and a quoted word
        {"John \"JD\" Doe <j@example.com>", {"j@example.com"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        const CMailRecipients read = ReadMailRecipients(row.typed);
        EXPECT_EQ(read.problem, CString()) << read.problem.GetString();
        ASSERT_EQ(read.addresses.size(), row.addresses.size());
        for (size_t i = 0; i < row.addresses.size(); ++i)
            EXPECT_EQ(std::string(read.addresses[i].GetString()), row.addresses[i]);
        // the form: usable, and its mailer mails every address, the first as the sender
        CFormItem form;
        form.m_link.m_nKind = 3;
        form.m_link.m_strEmail = row.typed;
        EXPECT_EQ(form.RecipientProblem(), CString());
        EXPECT_TRUE(form.SendsMail());
        const CString mailer = form.BuildMailer(kPublishUpload, "contact.html", 0, "en");
        EXPECT_EQ(testsupport::PhpLintErrors(QByteArray(mailer.GetString())), QByteArray());
        ExpectMailsEvery(RunPhp(QByteArray(mailer.GetString())), row.addresses);
        // the wizard's form page
        const CString page = BuildWizardMailScript(row.typed);
        ASSERT_FALSE(page.IsEmpty());
        ExpectMailsEvery(RunPhp(QByteArray("<?php ") + page.GetString() + " ?>"), row.addresses);
    }
}

TEST(RecipientRule, EveryUnusableRowIsRefusedWithItsReasonAtEveryDoor)
{
    const struct {
        const char* typed;
        const char* reason;
    } rows[] = {
        {"", "it has no recipient"},
        {" , ;", "it has no recipient"},
        {"info@example.com\r\nBcc: x@example.net", "its recipient holds a line break"},
        {"info@example.com sales@example.com", "its recipient holds a second address"},
        {"a@b@example.com", "its recipient holds a second address"},
        {"Sales @ HQ <sales@example.com>", "its recipient holds a second address"},
        {"a@example.com, webmaster", "its recipient is no e-mail address"},
        {"a@example.com; b@", "its recipient has no domain"},
        {"in fo@example.com", "its recipient holds a space"},
        {"info@exam\xC2\xA0ple.com", "its recipient holds a space"},
        {"info.@example.com", "its recipient has a dot next to the \"@\""},
        {"in..fo@example.com", "its recipient has an empty name between dots"},
        {"in(fo@example.com", "its recipient holds a sign no address takes (()"},
        {"info@exa_mple.com", "its recipient's domain is no host name"},
        {"info@-example.com", "its recipient's domain is no host name"},
        {"info@example.com\xE2\x80\x8B", "its recipient holds an invisible character"},
        {"info@exam\xFFple.com", "its recipient holds bytes that are no text"},
        {"info@example.com\rBcc: x@example.net", "its recipient holds a line break"},
        {"info@xn--zz.example", "its recipient's domain holds an \"xn--\" name that is no international name"},
        // decodes ("b\u00dccher"), but its capital encodes as "xn--bcher-kva": not its own form
        {"info@xn--bcher-2pa.example", "its recipient's domain holds an \"xn--\" name that is no international name"},
        {"John \"JD Doe <j@example.com>", "its recipient is no e-mail address"},
        {"info@a\xE2\x80\x8D"
         "b.example",
         "its recipient holds an invisible character"},
        {"in\xE2\x80\x8C"
         "fo@example.com",
         "its recipient holds an invisible character"},
        {"info@[300.1.1.1]", "its recipient's address literal has a number over 255"},
        {"info@[1.2.3]", "its recipient's address literal is no IP address"},
        {"info@[IPv6:2001:db8::g]", "its recipient's address literal is no IP address"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(ReadMailRecipients(row.typed).problem, CString(row.reason));
        EXPECT_TRUE(ReadMailRecipients(row.typed).addresses.empty());
        CFormItem form;
        form.m_link.m_nKind = 3;
        form.m_link.m_strEmail = row.typed;
        EXPECT_EQ(form.RecipientProblem(), CString(row.reason));
        EXPECT_FALSE(form.SendsMail());
        EXPECT_TRUE(BuildWizardMailScript(row.typed).IsEmpty());
        // its mailer, posted to all the same, mails no one and tells the visitor so
        const CString mailer = form.BuildMailer(kPublishUpload, "contact.html", 0, "en");
        EXPECT_EQ(testsupport::PhpLintErrors(QByteArray(mailer.GetString())), QByteArray());
        const Mailed m = RunPhp(QByteArray(mailer.GetString()));
        EXPECT_EQ(m.exitCode, 0) << m.output.constData();
        EXPECT_EQ(m.mails, QByteArray());
        EXPECT_TRUE(m.output.contains("<title>Message not sent</title>")) << m.output.constData();
        EXPECT_TRUE(m.output.contains("<p>The form could not be sent.</p>")) << m.output.constData();
    }
    EXPECT_EQ(RecipientProblemSentence("its recipient holds a space"), CString("Its recipient holds a space."));
}

// Forty long addresses, and 110 short ones whose one line would pass the 998 characters mail
// allows (each one line would on its own take many short ones: a fold must come between them).
class LongList : public ::testing::TestWithParam<bool> {};

TEST_P(LongList, IsFoldedSoThatNoHeaderLinePassesWhatMailAllows)
{
    const bool shortOnes = GetParam();
    std::string typed;
    std::vector<std::string> addresses;
    for (int i = 0; i < (shortOnes ? 110 : 40); ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        addresses.push_back(shortOnes ? std::string("r") + number + "@x.de"
                                      : "recipient" + std::to_string(i) + "@department-of-examples.example.org");
        typed += (typed.empty() ? "" : "; ") + addresses.back();
    }
    CFormItem form;
    form.m_link.m_nKind = 3;
    form.m_link.m_strEmail = typed.c_str();
    ASSERT_TRUE(form.SendsMail());
    const CString mailer = form.BuildMailer(kPublishUpload, "contact.html", 0, "en");
    EXPECT_EQ(testsupport::PhpLintErrors(QByteArray(mailer.GetString())), QByteArray());
    const CString page = BuildWizardMailScript(typed.c_str());
    for (const QByteArray& php : {QByteArray(mailer.GetString()), QByteArray("<?php ") + page.GetString() + " ?>"}) {
        const Mailed m = RunPhp(php);
        ExpectMailsEvery(m, addresses);
        int longLines = 0;
        Header(m.mails, "To", &longLines);
        EXPECT_EQ(longLines, 0);
        // folded, not one line of some 1,000 or 2,000 characters
        EXPECT_GT(m.mails.count("\n "), shortOnes ? 10 : 20) << m.mails.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(RecipientRule, LongList, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OfShortAddresses" : "OfLongAddresses");
                         });

// Every code point in a domain is mapped as the current table of international domain names
// maps it (UTS 46, non-transitional, as browsers now do), checked against tr46, a JavaScript
// implementation of that table (Unicode 16) of its own: where both take a domain they give
// the same ASCII name, so no mail goes to a domain other than the one typed; where only the
// table takes it, the refusal says the character is newer than this system knows.
TEST(RecipientRule, EveryCodePointIsMappedAsTheCurrentTableMapsIt)
{
    const testsupport::ProcessResult root =
        testsupport::RunProcess(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
    const QString tr46 = QString::fromUtf8(root.out.trimmed()) + QStringLiteral("/tr46");
    ASSERT_TRUE(QFile::exists(tr46 + QStringLiteral("/package.json")))
        << "tr46 is not installed (tools/install-deps.sh)";
    // "a" + the code point + "b.de", for every code point but the surrogates, up to the
    // planes where letters stand and the tags and variation selectors of plane 14
    const char* script = R"(
const tr46 = require(process.argv[1]);
const options = {checkBidi: true, checkHyphens: true, checkJoiners: true, useSTD3ASCIIRules: true,
                 verifyDNSLength: true, transitionalProcessing: false};
const out = [];
const each = (from, to) => { for (let cp = from; cp <= to; ++cp) {
  if (cp >= 0xD800 && cp <= 0xDFFF) continue;
  const r = tr46.toASCII('a' + String.fromCodePoint(cp) + 'b.de', options);
  out.push(r === null ? '!' : r);
} };
each(0x80, 0x3FFFF);
each(0xE0000, 0xE0FFF);
process.stdout.write(out.join('\n'));
)";
    const testsupport::ProcessResult table = testsupport::RunProcess(
        QStringLiteral("node"), {QStringLiteral("-e"), QString::fromLatin1(script), tr46}, {}, 300000);
    ASSERT_EQ(table.exitCode, 0) << table.err.constData();
    const QList<QByteArray> answers = table.out.split('\n');
    std::vector<char32_t> points;
    for (char32_t cp = 0x80; cp <= 0x3FFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF)
            points.push_back(cp);
    for (char32_t cp = 0xE0000; cp <= 0xE0FFF; ++cp)
        points.push_back(cp);
    ASSERT_EQ(std::size_t(answers.size()), points.size());
    int other = 0, refusedSaying = 0, bothTake = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QString domain = QStringLiteral("a") + QString::fromUcs4(&points[i], 1) + QStringLiteral("b.de");
        const CMailRecipients read = ReadMailRecipients(CString::FromQString(QStringLiteral("info@") + domain));
        const QByteArray& answer = answers[int(i)];
        const CString named = CString::Formatted("(U+%04X)", unsigned(points[i]));
        if (read.problem.IsEmpty() && answer != "!") {
            ++bothTake;
            ASSERT_EQ(read.addresses.size(), 1u);
            if (QByteArray(read.addresses[0].GetString()) != "info@" + answer && ++other <= 100)
                ADD_FAILURE() << "U+" << std::hex << unsigned(points[i]) << " mails " << read.addresses[0].GetString()
                              << ", the current table " << answer.constData();
        } else if (answer != "!"
                   && (read.problem.Find(named) >= 0 || read.problem.Find("an invisible character") >= 0)) {
            ++refusedSaying; // refused, saying which character or that it shows nothing
        } else if (answer == "!" && read.problem.IsEmpty() && ++other <= 100) {
            ADD_FAILURE() << "U+" << std::hex << unsigned(points[i]) << " is taken as " << read.addresses[0].GetString()
                          << ", the current table refuses it";
        } else if (answer != "!" && ++other <= 100) {
            ADD_FAILURE() << "U+" << std::hex << unsigned(points[i]) << " is refused (" << read.problem.GetString()
                          << "), the current table takes it as " << answer.constData();
        }
    }
    EXPECT_EQ(other, 0);
    // the run reached the table: most letters are taken by both
    EXPECT_GT(bothTake, 100000);
    std::cout << bothTake << " code points taken alike, " << refusedSaying << " refused saying which or why\n";
}

} // namespace
} // namespace recipient_rule_test
