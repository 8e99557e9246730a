// Every mailer the program ships, run by php-cli as the server runs it: the mailer of each
// sample's contact form (the tutorial and the templates, as installed), the same with a dot
// in its fields' names, and the Website Wizard's send_form.php. Posts that hold no message
// or that try to break the mail (the button alone, blanks only, a NUL byte, a 1 MB value,
// a dotted field name, nested values) each get a whole page back, and only the real
// messages are mailed: UTF-8 text, quoted-printable, in lines the mail limit allows.
#include "DocTestSupport.h"
#include "GenerateTestSupport.h"
#include "support/ExternalTools.h"

#include "app/Samples.h"
#include "document/Generate.h"
#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "model/PublishContext.h"
#include "model/items/FormItem.h"
#include "model/items/HeadingItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TextAreaItem.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace mailer_run_test {

// A generated mailer and the posted names of its form's fields.
struct ShippedMailer {
    std::string what;
    QString script;
    QByteArray firstName, email, comments, button;
    bool repliesToVisitor = false; // the mail names the visitor's address as Reply-To
};

CFormItem* MailingForm(const CKJDoc& doc)
{
    CItemList all;
    doc.CollectAllItems(all);
    for (CItem* item : all)
        if (auto* form = dynamic_cast<CFormItem*>(item); form && form->GetChildCount() > 0)
            return form;
    return nullptr;
}

// The names of the form's fields, read from the project.
void ReadFieldNames(CFormItem& form, ShippedMailer& m)
{
    for (const auto& child : form.GetChildren()) {
        const QByteArray name(child->GetHtmlId().GetString());
        if (auto* input = dynamic_cast<CInputFieldItem*>(child.get())) {
            if (input->m_nInputType == 3 || name.endsWith("Email"))
                m.email = name;
            else if (name.endsWith("First_Name"))
                m.firstName = name;
        } else if (dynamic_cast<CTextAreaItem*>(child.get())) {
            m.comments = name;
        } else if (dynamic_cast<CSubmitButtonItem*>(child.get())) {
            m.button = name;
        }
    }
}

QString Export(CKJDoc& doc, const QString& root)
{
    CPublishContext context;
    context.m_strOutputFolder = CString::FromQString(root);
    context.m_nMode = kPublishExport;
    context.m_bUploadAll = 1;
    CString error;
    EXPECT_EQ(GenerateWebsite(doc, context, &error), 1) << error.GetString();
    for (const QString& f : gentest::FilesUnder(root))
        if (f.endsWith(QStringLiteral("mailer.php")))
            return root + "/" + f;
    return QString();
}

// Every shipped mailer, written under folder.
std::vector<ShippedMailer> ShippedMailers(const QString& folder)
{
    std::vector<ShippedMailer> mailers;
    EXPECT_TRUE(WriteSampleProjects(CString::FromQString(folder + "/program") + "/"));
    std::vector<std::string> files{"examples/Tutorial.kjproj"};
    for (const SampleTemplate& t : SampleTemplates())
        files.push_back(std::string("templates/") + t.fileName);
    int n = 0;
    for (const std::string& file : files) {
        for (const bool dotted : {false, true}) {
            CKJDoc doc;
            doctest::MessageRecorder messages;
            EXPECT_TRUE(doc.OnOpenDocument(CString::FromQString(folder + "/program/" + QString::fromStdString(file))));
            CFormItem* form = MailingForm(doc);
            EXPECT_NE(form, nullptr) << file;
            if (!form)
                continue;
            if (dotted) {
                // names as a designer may type them: PHP files "a.b" under "a_b"
                for (const auto& child : form->GetChildren())
                    if (dynamic_cast<CInputFieldItem*>(child.get()) || dynamic_cast<CSubmitButtonItem*>(child.get()))
                        child->m_strName = form->m_strName + "." + child->m_strName.Mid(form->m_strName.GetLength());
            }
            ShippedMailer m;
            m.what = file + (dotted ? " with dotted names" : "");
            ReadFieldNames(*form, m);
            m.repliesToVisitor = true;
            m.script = Export(doc, folder + QStringLiteral("/site%1").arg(n++));
            EXPECT_FALSE(m.script.isEmpty()) << file;
            mailers.push_back(m);
        }
    }
    // the wizard's form posts to its thank-you page, whose script mails it; once as made, once
    // with the thank-you page renamed and its heading rewritten by its owner
    for (const bool renamed : {false, true}) {
        CKJDoc wizard;
        gentest::BuildDefaultWizardSite(wizard);
        CFormItem* form = MailingForm(wizard);
        EXPECT_NE(form, nullptr);
        if (!form)
            continue;
        for (auto& page : wizard.m_pages)
            if (renamed && page->m_strBaseName == "send_form") {
                page->m_title = "Merci beaucoup";
                for (const auto& child : page->GetChildren())
                    if (auto* heading = dynamic_cast<CHeadingItem*>(child.get()))
                        heading->m_strText = "Merci !";
            }
        ShippedMailer m;
        m.what = renamed ? "the wizard's send_form.php, renamed" : "the wizard's send_form.php";
        ReadFieldNames(*form, m);
        const QString site = folder + (renamed ? "/renamed" : "/wizard");
        Export(wizard, site);
        m.script = site + "/send_form.php";
        mailers.push_back(m);
    }
    return mailers;
}

QByteArray Field(const QByteArray& name, const QByteArray& value)
{
    return QUrl::toPercentEncoding(QString::fromUtf8(name)) + "=" + QUrl::toPercentEncoding(QString::fromUtf8(value));
}

// The text of a quoted-printable body.
QByteArray DecodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
        } else if (i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') {
            i += 2; // a soft line break
        } else if (i + 1 < in.size() && in[i + 1] == '\n') {
            i += 1;
        } else if (i + 2 < in.size()) {
            out += char(QByteArray::fromHex(in.mid(i + 1, 2))[0]);
            i += 2;
        }
    }
    return out;
}

struct Mail {
    QByteArray headers, body;
};

std::vector<Mail> Messages(const QByteArray& mails)
{
    std::vector<Mail> out;
    for (const QByteArray& one : mails.split('\x01')) {
        if (one.isEmpty())
            continue;
        qsizetype split = one.indexOf("\r\n\r\n");
        qsizetype skip = 4;
        if (split < 0 || (one.indexOf("\n\n") >= 0 && one.indexOf("\n\n") < split))
            split = one.indexOf("\n\n"), skip = 2;
        if (split < 0)
            out.push_back({one, QByteArray()});
        else
            out.push_back({one.left(split), one.mid(split + skip)});
    }
    return out;
}

TEST(ShippedMailers, AnswerEveryPostWithAPageAndMailOnlyRealMessages)
{
    QTemporaryDir tmp;
    const std::vector<ShippedMailer> mailers = ShippedMailers(tmp.path());
    // the tutorial and each template, each twice, and the wizard's, once renamed
    ASSERT_EQ(mailers.size(), 2 * (1 + SampleTemplates().size()) + 2);

    // a visitor's comment of a megabyte, one line of it
    QByteArray big;
    while (big.size() < 1024 * 1024)
        big += "the quick brown fox jumps over the lazy dog, ";
    struct Case {
        const char* what;
        std::function<QByteArray(const ShippedMailer&)> body;
        bool mailed;
        const char* inMail; // in the decoded mail body
    };
    const Case cases[] = {
        {"the button alone", [](const ShippedMailer& m) { return Field(m.button, "OK"); }, false, nullptr},
        {"blanks only",
         [](const ShippedMailer& m) {
             return Field(m.firstName, " \t ") + "&" + Field(m.email, "\xC2\xA0") + "&"
                 + Field(m.comments, "\r\n  \r\n") + "&" + Field(m.button, "OK");
         },
         false, nullptr},
        {"a NUL byte",
         [](const ShippedMailer& m) {
             return Field(m.firstName, QByteArray("Ada\0Lovelace", 12)) + "&" + Field(m.email, "ada@example.org") + "&"
                 + Field(m.comments, QByteArray("one\0two\x07", 8)) + "&" + Field(m.button, "OK");
         },
         true, "AdaLovelace"},
        {"a 1 MB value",
         [&big](const ShippedMailer& m) {
             return Field(m.firstName, "Ada") + "&" + Field(m.email, "ada@example.org") + "&" + Field(m.comments, big)
                 + "&" + Field(m.button, "OK");
         },
         true, "lazy dog, the quick"},
        {"a dotted field name",
         [](const ShippedMailer& m) {
             return Field(m.email, "ada@example.org") + "&" + Field("Your.Note", "b\xC3\xA9 there") + "&"
                 + Field(m.button, "OK");
         },
         true, "Your_Note : b\xC3\xA9 there\r\n"},
        {"nested values",
         [](const ShippedMailer& m) {
             return Field(m.comments + "[a][b]", "first") + "&" + Field(m.comments + "[a][c][]", "second") + "&"
                 + Field(m.email, "ada@example.org") + "&" + Field(m.button, "OK");
         },
         true, " : first, second\r\n"},
    };
    const QRegularExpression control(QStringLiteral("[\\x00-\\x08\\x0B\\x0C\\x0E-\\x1F\\x7F]"));
    // every answer page, checked at the end by one run of the checker (its start is most of
    // its time); the names say whose page an error is on
    QList<QByteArray> pages;
    QStringList pageNames;
    for (const ShippedMailer& m : mailers) {
        SCOPED_TRACE(m.what);
        ASSERT_FALSE(m.script.isEmpty());
        ASSERT_FALSE(m.button.isEmpty());
        ASSERT_FALSE(m.email.isEmpty());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QTemporaryDir work;
            testsupport::PostedFormResult r = testsupport::RunPostedForm(m.script, work.path(), c.body(m));
            ASSERT_EQ(r.exitCode, 0) << r.page.right(2000).constData() << r.err.constData();
            // a whole page, and nothing of PHP's own in it
            const QByteArray page = r.page.trimmed();
            EXPECT_TRUE(page.startsWith("<!DOCTYPE")) << page.left(300).constData();
            EXPECT_TRUE(page.endsWith("</html>")) << page.right(300).constData();
            for (const char* php : {"Warning", "Notice", "Deprecated", "Fatal", "Array to string"})
                EXPECT_FALSE(page.contains(php)) << php << ": " << page.constData();
            pages << r.page;
            pageNames
                << QStringLiteral("%1.html: %2, %3").arg(pages.size() - 1).arg(QString::fromStdString(m.what), c.what);
            r.mails.replace("=====MESSAGE=====\n", "\x01");
            const std::vector<Mail> mails = Messages(r.mails);
            // the title says what happened too: no thanks for a message never sent
            const QRegularExpressionMatch title =
                QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(QString::fromUtf8(page));
            ASSERT_TRUE(title.hasMatch()) << page.left(400).constData();
            if (!c.mailed) {
                EXPECT_EQ(mails.size(), 0u) << r.mails.left(2000).constData();
                EXPECT_TRUE(page.contains("The form was empty: nothing was sent.")) << page.constData();
                EXPECT_EQ(title.captured(1), QStringLiteral("Message not sent"));
                // no heading thanks for it either, whatever the page's and the heading's names
                const QRegularExpressionMatch heading =
                    QRegularExpression(QStringLiteral("<h1[^>]*>([^<]*)</h1>")).match(QString::fromUtf8(page));
                if (m.what.find("wizard") != std::string::npos) {
                    ASSERT_TRUE(heading.hasMatch()) << page.constData();
                    EXPECT_EQ(heading.captured(1), QStringLiteral("Message not sent"));
                } else {
                    EXPECT_FALSE(heading.hasMatch()) << page.constData();
                }
                continue;
            }
            EXPECT_NE(title.captured(1), QStringLiteral("Message not sent"));
            EXPECT_FALSE(page.contains(">Message not sent<")) << page.constData();
            ASSERT_EQ(mails.size(), 1u) << page.constData();
            const Mail& mail = mails.front();
            EXPECT_TRUE(mail.headers.contains("Content-Type: text/plain; charset=UTF-8")) << mail.headers.constData();
            EXPECT_TRUE(mail.headers.contains("Content-Transfer-Encoding: quoted-printable"))
                << mail.headers.constData();
            EXPECT_EQ(mail.headers.contains("Reply-To: ada@example.org"), m.repliesToVisitor)
                << mail.headers.constData();
            // every line within the limit of mail (998 characters), the text itself intact
            int longest = 0;
            for (const QByteArray& line : mail.body.split('\n'))
                longest = std::max(longest, int(line.size()));
            EXPECT_LE(longest, 998);
            const QByteArray text = DecodeQuotedPrintable(mail.body);
            EXPECT_TRUE(text.contains(c.inMail)) << text.left(3000).constData();
            EXPECT_FALSE(QString::fromUtf8(text).contains(control)) << text.left(3000).constData();
            EXPECT_EQ(QString::fromUtf8(text).toUtf8(), text) << "the body is UTF-8";
            if (QByteArray(c.what) == "a 1 MB value") {
                EXPECT_TRUE(text.contains(m.comments + " : " + big.trimmed())) << "the comment arrives whole";
            }
        }
    }
    EXPECT_EQ(QString::fromUtf8(testsupport::VnuErrors(pages)).toStdString(), "") << pageNames.join('\n').toStdString();
}

} // namespace mailer_run_test
