/*
 * Tests the form item from end to end: the HTML it writes, the PHP mailer it exports for a mail
 * link, and its archive records. Helpers build a positioned 400 by 300 form with placed fields and
 * write it through a CPageOutput. The results go to outside checkers in testsupport: an HTML
 * check, a JavaScript syntax check, node to run the validation script, and a PHP runner and linter
 * for the mailer. MailerRun holds one temporary output folder per case, and its Export must come
 * before Post, because Post runs the file that Export wrote. The record tests store to a memory
 * archive, load it back, and require every byte to be read.
 */
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "model/GroupItem.h"
#include "model/PageOutput.h"
#include "model/PublishContext.h"
#include "model/items/CheckBoxItem.h"
#include "model/items/DatePickerItem.h"
#include "model/items/FormItem.h"
#include "model/items/InputFieldItem.h"
#include "model/items/ListControlItem.h"
#include "model/items/RadioChoiceItem.h"
#include "model/items/SubmitButtonItem.h"
#include "model/items/TextAreaItem.h"
#include "model/items/TextItem.h"
#include "support/ExternalTools.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace form_item_test {

namespace {

// Allocates with new and returns a raw pointer because the form takes the field through AddChild.
// RecalcLayout runs after placing, so the field has its own size before a test changes it.
template <typename T> T* Field(const char* name, int y)
{
    auto* f = new T;
    f->m_strName = name;
    f->m_nX = 10;
    f->m_nY = y;
    f->RecalcLayout();
    return f;
}

// A positioned form without fill or padding.
std::unique_ptr<CFormItem> Form(const char* name)
{
    auto form = std::make_unique<CFormItem>();
    form->m_strName = name;
    // Width and height modes of 1 and the removed fill and padding keep GetStyle small. Serial 42
    // is what gives the exported mailer its form42mailer name in the mailer tests.
    form->m_bPositioned = 1;
    form->m_nWidth = 400;
    form->m_nHeight = 300;
    form->m_nWidthMode = 1;
    form->m_nHeightMode = 1;
    form->m_pFill.reset();
    form->m_pPadding.reset();
    form->m_nSerial = 42;
    return form;
}

// Writes only this item into a fresh output in the given mode and returns the body, so tests see
// the item's HTML without a surrounding page.
CString Body(CItem& item, int mode = kPublishExport)
{
    CPageOutput out;
    out.m_nMode = mode;
    item.WriteHtml(out);
    return out.m_strBody;
}

TEST(FormHtml, StartTagHiddenInputsAndEnd)
{
    // Each case changes one fresh form. The expected start tag holds %S where the style attribute
    // goes, so the case need not repeat GetStyle's output.
    struct Case {
        const char* what;
        std::function<void(CFormItem&)> set;
        const char* expectedStart; // after "<form id=..."; %S the style attribute
        const char* expectedHidden;
    };
    const Case cases[] = {
        {"defaults: post, no action", [](CFormItem&) {}, "%S method=\"post\">\r\n", ""},
        {"get, url-encoded, action in a new window",
         [](CFormItem& f) {
             f.m_nMethod = 1;
             f.m_nEncoding = 1;
             f.m_link.m_nKind = 2;
             // The '&' and the quotes in the URL must come out as &amp; and %22 in the action
             // attribute.
             f.m_link.m_strUrl = "send.php?a=1&b=\"2\"";
             f.m_link.m_bNewWindow = 1;
         },
         "%S action=\"send.php?a=1&amp;b=%222%22\" target=\"_blank\" method=\"get\" enctype=\"application/x-www-form-urlencoded\">\r\n",
         ""},
        {"unknown method, multipart",
         [](CFormItem& f) {
             // A method value outside those the writer knows drops the method attribute entirely,
             // while encoding 2 still gives multipart.
             f.m_nMethod = 5;
             f.m_nEncoding = 2;
         },
         "%S enctype=\"multipart/form-data\">\r\n", ""},
        {"hidden lines with CR LF, a trailing empty line", [](CFormItem& f) { f.m_strText.SetText(u"a=1\r\nb=2\r\n"); },
         "%S method=\"post\">\r\n",
         "<input type=\"hidden\" name=\"a\" value=\"1\">\r\n<input type=\"hidden\" name=\"b\" value=\"2\">\r\n<input type=\"hidden\" name=\"\" value=\"\">\r\n"},
        {"line without '=' and a second '=', quotes escaped",
         [](CFormItem& f) { f.m_strText.SetText(u"flag\nk=v=w\nq=\"x\"<"); }, "%S method=\"post\">\r\n",
         "<input type=\"hidden\" name=\"flag\" value=\"flag\">\r\n<input type=\"hidden\" name=\"k\" value=\"v=w\">\r\n<input type=\"hidden\" name=\"q\" value=\"&quot;x&quot;<\">\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = Form("f1");
        c.set(*form);
        CString start = c.expectedStart;
        const CString style = form->GetStyle();
        // An empty style writes no attribute at all, so %S becomes nothing rather than an empty
        // style="".
        start.Replace("%S", style.IsEmpty() ? CString() : " style=\"" + style + "\"");
        EXPECT_EQ(Body(*form), "<form id=\"f1\"" + start + c.expectedHidden + "</form>\r\n");
    }
}

TEST(FormHtml, ValidationFunctionOnlyForRequiredDirectFields)
{
    auto form = Form("contact");
    auto* name = Field<CInputFieldItem>("name", 10);
    name->m_bRequired = 1;
    name->m_nMinLength = 2;
    auto* notRequired = Field<CInputFieldItem>("other", 40);
    notRequired->m_nMinLength = 5; // rules of a field that is not required are not asked
    auto* send = Field<CSubmitButtonItem>("send", 70);
    send->m_bRequired = 1; // a button has no rules and does not count
    form->AddChild(notRequired);
    form->AddChild(send);
    // Neither the optional field nor the button calls for a script, so no onSubmit is written.
    EXPECT_FALSE(form->HasRequiredField());
    EXPECT_EQ(Body(*form).Find("onSubmit"), -1);
    auto* nested = new CGroupItem;
    auto* inner = Field<CCheckBoxItem>("inner", 0);
    inner->m_bRequired = 1;
    nested->AddChild(inner);
    form->AddChild(nested);
    // A required check box inside a group still gives no script; only the form's direct children
    // are asked.
    EXPECT_FALSE(form->HasRequiredField());
    // A required direct field makes the script appear before the form tag. It tests emptiness
    // first and the minimum length of 2 second, and onSubmit returns its result.
    form->AddChild(name);
    ASSERT_TRUE(form->HasRequiredField());
    const CString html = Body(*form);
    // The whole script is compared, so changing either message or the order of the two checks
    // breaks this expectation.
    EXPECT_EQ(
        html.Left(html.Find("<form")),
        CString(
            "<script type=\"text/javascript\">\r\nfunction validatecontact(form) { \r\n"
            "if(form.name.value.length==0) { alert('This field is required.'); form.name.focus(); return false; }"
            "if(form.name.value.length<2) { alert('This field must have at least 2 characters.'); form.name.focus(); return false; }"
            "\r\n return true; } </script>\r\n"));
    EXPECT_NE(html.Find(" method=\"post\" onSubmit=\"return validatecontact(this);\">"), -1);
}

TEST(FormHtml, ScriptNameIsAnIdentifier)
{
    // Blanks and hyphens in the name become underscores, so 'validate' plus the name is a
    // JavaScript identifier: 'my form-1' gives validatemy_form_1.
    auto form = Form("my form-1");
    auto* box = Field<CCheckBoxItem>("ok", 10);
    box->m_bRequired = 1;
    form->AddChild(box);
    const CString html = Body(*form);
    EXPECT_NE(html.Find("function validatemy_form_1(form) { "), -1);
    EXPECT_NE(html.Find("onSubmit=\"return validatemy_form_1(this);\""), -1);
}

TEST(FormHtml, RawTextOfAChildDoesNotReachTheNext)
{
    auto form = Form("f");
    auto* raw = Field<CRadioChoiceItem>("r", 10);
    raw->m_bRawText = 1;
    raw->m_strText.SetText(u"<b>A</b>=1");
    // The text changed after Field had laid the radio out, so the layout is rebuilt to make its
    // option lines.
    raw->RecalcLayout();
    auto* box = Field<CCheckBoxItem>("c", 80);
    box->m_strText.SetText(u"x<y");
    form->AddChild(raw);
    form->AddChild(box);
    const CString html = Body(*form);
    // The raw label's markup passes through untouched, but the check box written after it must
    // still turn its '<' into &lt;. The raw setting therefore stays with its own item.
    EXPECT_NE(html.Find("<td><label for=\"r_0\"><b>A</b></label></td>"), -1);
    EXPECT_NE(html.Find("&nbsp;x&lt;y</span>"), -1);
}

// A form with one of every field, placed on a whole page.
std::unique_ptr<CFormItem> FullForm()
{
    auto form = Form("order");
    // Quotes, '&' and angle brackets in a hidden value must be escaped for the whole-page HTML
    // check to pass.
    form->m_strText.SetText(u"source=web\nnote=\"quoted\" & <angled>");
    auto* name = Field<CInputFieldItem>("name", 10);
    name->m_bRequired = 1;
    name->m_strRequiredMessage.SetText(u"Please, don't forget your name");
    // The ']' and the apostrophes in the messages end up inside the script. RunValidation shows
    // they neither end its strings early nor break its character test.
    name->m_strRequiredChars.SetText(u"]");
    name->m_strRuleMessage.SetText(u"It's missing a ]");
    form->AddChild(name);
    auto* area = Field<CTextAreaItem>("msg", 40);
    // Text that closes its own textarea tag must be escaped, or the page would not pass the HTML
    // check.
    area->m_strText.SetText(u"</textarea><b>");
    form->AddChild(area);
    auto* list = Field<CListControlItem>("colour", 110);
    list->m_strText.SetText(u"Red=r\nGreen=g");
    list->RecalcLayout();
    form->AddChild(list);
    form->AddChild(Field<CDatePickerItem>("day", 140));
    auto* box = Field<CCheckBoxItem>("agree", 170);
    box->m_bRequired = 1;
    form->AddChild(box);
    auto* radio = Field<CRadioChoiceItem>("size", 190);
    radio->m_strText.SetText(u"S=1\nM=2");
    radio->RecalcLayout();
    form->AddChild(radio);
    auto* send = Field<CSubmitButtonItem>("send", 260);
    send->m_strText.SetText(u"Send");
    form->AddChild(send);
    return form;
}

// The page CSS, when asked for, is taken right after WriteHtml. AssemblePage then builds
// m_strFinalPage, which is returned as bytes.
QByteArray WholePage(CFormItem& form, CString* css = nullptr)
{
    CPageOutput out;
    out.m_nMode = kPublishExport;
    out.m_wstrTitle.SetText(u"Order");
    form.WriteHtml(out);
    if (css)
        *css = out.m_strPageCss;
    out.AssemblePage();
    return QByteArray(out.m_strFinalPage.GetString());
}

TEST(FormHtml, PageWithEveryFieldIsValid)
{
    auto form = FullForm();
    // Runs once positioned and once flowing, switching the form and each direct child together so
    // both layouts are checked.
    for (int flowing = 0; flowing < 2; ++flowing) {
        SCOPED_TRACE(flowing ? "flowing" : "positioned");
        form->m_bPositioned = !flowing;
        for (const auto& child : form->GetChildren())
            child->m_bPositioned = !flowing;
        const QByteArray page = WholePage(*form);
        EXPECT_EQ(testsupport::TidyErrors(page), QByteArray()) << page.constData();
        const int start = page.indexOf("<script type=\"text/javascript\">\r\nfunction");
        ASSERT_GE(start, 0);
        const int end = page.indexOf("</script>", start);
        // 33 is the length of the script start tag plus its CR LF, so the slice starts at
        // 'function' and only the script body reaches the syntax check.
        EXPECT_EQ(testsupport::JsSyntaxErrors(page.mid(start + 33, end - start - 33)), QByteArray());
    }
}

// The validation function run by node against sample inputs: returns the alerts and
// results, one line per sample.
QByteArray RunValidation(CFormItem& form, const QByteArray& samples)
{
    const QByteArray page = WholePage(form);
    const int start = page.indexOf("function validate");
    const int end = page.indexOf("</script>", start);
    // Adds a harness after the function. alert only records its message, and field wraps each
    // sample value with checked true only for 'on'. Because the harness calls validateorder, the
    // form must be named order, as FullForm names it; each sample prints the result, a colon and
    // the last alert.
    const QByteArray script = page.mid(start, end - start)
        + "\n"
          "var said = ''; function alert(m) { said = m; }\n"
          "function field(v) { return { value: v, checked: v === 'on', selectedIndex: 0, options: [{ value: v }], focus: function() {} }; }\n"
          "var samples = "
        + samples
        + ";\n"
          "samples.forEach(function(s) { said = ''; var form = {}; for (var k in s) form[k] = field(s[k]);"
          " var r = validateorder(form); console.log(r + ':' + said); });\n";
    QTemporaryDir dir;
    QFile file(dir.filePath("run.js"));
    file.open(QIODevice::WriteOnly);
    file.write(script);
    file.close();
    // A non-zero exit means the script failed to run, and node's error output is shown with the
    // failure.
    const testsupport::ProcessResult r = testsupport::RunProcess("node", {dir.filePath("run.js")});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    return r.out;
}

TEST(FormValidationRun, ApostrophesAndBracketsNeverDisableIt)
{
    auto form = FullForm();
    // Traced through the script: an empty name gives the custom required message; 'abc' lacks ']'
    // and gives the rule message; 'a]c' with the box off gives the check box message; 'a]c' with
    // it on passes with no alert.
    const QByteArray out = RunValidation(*form,
                                         "[{ name: '', agree: 'on' },"
                                         " { name: 'abc', agree: 'on' },"
                                         " { name: 'a]c', agree: 'off' },"
                                         " { name: 'a]c', agree: 'on' }]");
    EXPECT_EQ(out,
              QByteArray("false:Please, don't forget your name\n"
                         "false:It's missing a ]\n"
                         "false:The checkbox must be checked.\n"
                         "true:\n"));
}

// A caption written right before its field, on its row to the left or just above it,
// becomes the field's label; any other text stays a text, and its field keeps its own name.
TEST(FormHtml, CaptionsBecomeLabelsOfTheirFields)
{
    struct Case {
        const char* what;
        int fieldType;
        // Each case places an 18-high caption against the same field rectangle, which runs from x
        // 180 to 360 and y 100 to 124.
        int textX, textY, textWidth; // the field stands at x 180, y 100, 180 x 24
        bool textFirst;              // the text comes right before the field
        bool labelled;
    };
    // With the sample numbers, 'left on the same row' ends at x 165, left of 180, with y 102
    // inside the field's row. 'Just above' spans y 78 to 96 at the field's x. 'Its last line just
    // above' spans 82 to 100 and so ends at the field's top, off its row.
    const Case cases[] = {
        {"left on the same row", ITEM_INPUT_FIELD, 20, 102, 145, true, true},
        {"just above", ITEM_TEXT_AREA, 180, 78, 145, true, true},
        {"a list control", ITEM_LIST_CONTROL, 20, 102, 145, true, true},
        {"a date picker", ITEM_DATE_PICKER, 20, 102, 145, true, true},
        {"after the field in the form's order", ITEM_INPUT_FIELD, 20, 102, 145, false, false},
        {"far above", ITEM_INPUT_FIELD, 180, 10, 145, true, false},
        {"on another row", ITEM_INPUT_FIELD, 20, 160, 145, true, false},
        {"left of the field and wholly above its row", ITEM_INPUT_FIELD, 20, 40, 145, true, false},
        {"left of the field, its last line just above the row", ITEM_INPUT_FIELD, 20, 82, 145, true, false},
        {"to the right", ITEM_INPUT_FIELD, 400, 102, 145, true, false},
        {"a check box has its own caption", ITEM_CHECK_BOX, 20, 102, 145, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = Form("contact");
        // Any type not listed falls to the check box, which the last case uses.
        CItem* field = c.fieldType == ITEM_INPUT_FIELD ? static_cast<CItem*>(Field<CInputFieldItem>("field", 0))
            : c.fieldType == ITEM_TEXT_AREA            ? static_cast<CItem*>(Field<CTextAreaItem>("field", 0))
            : c.fieldType == ITEM_LIST_CONTROL         ? static_cast<CItem*>(Field<CListControlItem>("field", 0))
            : c.fieldType == ITEM_DATE_PICKER          ? static_cast<CItem*>(Field<CDatePickerItem>("field", 0))
                                                       : static_cast<CItem*>(Field<CCheckBoxItem>("field", 0));
        // Overrides Field's own layout so every field type gets the same rectangle and the cases
        // differ only by the caption.
        field->m_nX = 180;
        field->m_nY = 100;
        field->m_nWidth = 180;
        field->m_nHeight = 24;
        auto* text = new CTextItem;
        text->m_strName = "caption";
        text->m_strText.SetText(u"Your <name>:");
        text->m_bPositioned = 1;
        text->m_nX = c.textX;
        text->m_nY = c.textY;
        text->m_nWidth = c.textWidth;
        text->m_nHeight = 18;
        // The order of AddChild is the order the form writes, and only a caption written just
        // before its field may become its label.
        if (c.textFirst) {
            form->AddChild(text);
            form->AddChild(field);
        } else {
            form->AddChild(field);
            form->AddChild(text);
        }
        const CString body = Body(*form);
        // the label holds the caption's own span, which takes the site's text style and
        // its class as every text does
        EXPECT_EQ(body.Find("<label for=\"field\"><span id=\"caption\"") >= 0, c.labelled) << body.GetString();
        EXPECT_EQ(body.Find("Your &lt;name&gt;:</span></label>") >= 0, c.labelled) << body.GetString();
        EXPECT_EQ(body.Find("<label") >= 0, c.labelled) << body.GetString();
        EXPECT_NE(body.Find("<span id=\"caption\""), -1) << body.GetString();
        // the label names the field; a name of its own would hide the label from readers
        const bool ownName = body.Find("aria-label=") >= 0;
        EXPECT_EQ(ownName, !c.labelled) << body.GetString();
        // the next page written knows nothing of this form's captions
        CPageOutput next;
        // Writing the caption again into a new output must give no label, so no pairing from the
        // form's write stays with the text item.
        text->WriteHtml(next);
        EXPECT_EQ(next.m_strBody.Find("<label"), -1);
    }
}

// ------------------------------------------------------------------ the mailer

struct MailerRun {
    // The temporary folder is removed when the run goes out of scope, so each case starts from an
    // empty output.
    QTemporaryDir dir;
    // The local path of the last file the export registered, which is taken as the mailer.
    CString mailer;
    QByteArray mailerText;
    // The form's action attribute as written after the export, expected to name the mailer.
    CString action;

    // Exports the form into a folder of the output and writes its page body.
    bool Export(CFormItem& form, int mode, const char* folder = "")
    {
        CPublishContext context;
        context.m_strOutputRoot = CString::FromQString(dir.path()) + "/";
        context.m_strCurrentFolder = folder;
        context.m_nMode = mode;
        // The folder is created first so that the export has a place to write the mailer.
        QDir(dir.path()).mkpath(folder);
        form.ExportFiles(context);
        // No exported file means the form made no mailer, as for a link that is not a mail link,
        // and the caller gets false.
        if (context.GetFileCount() == 0)
            return false;
        const CPublishFile& file = context.GetFile(context.GetFileCount() - 1);
        mailer = file.m_strLocalPath;
        EXPECT_EQ(file.m_nKind, kPublishFileScript);
        QFile f(mailer.ToQString());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        mailerText = f.readAll();
        CPageOutput out;
        out.m_nMode = mode;
        form.WriteHtml(out);
        // 9 is the length of ' action="', so the slice runs from after that text to the next
        // quote.
        const int a = out.m_strBody.Find(" action=\"");
        const int b = out.m_strBody.Find("\"", a + 9);
        action = out.m_strBody.Mid(a + 9, b - a - 9);
        return true;
    }

    // Runs the mailer with php-cli as if posted, with the mail command a stub that
    // records the message. Returns the recorded message (empty when none was sent).
    QByteArray Post(const QByteArray& method, const QByteArray& postArray, QByteArray* page = nullptr,
                    bool mailFails = false)
    {
        // The posted data is given as a PHP array literal. With mailFails the mail stub fails, so
        // the mailer's failure branch can be checked.
        const testsupport::MailerResult r =
            testsupport::RunMailer(mailer.ToQString(), dir.path(), method, postArray, mailFails);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        if (page)
            *page = r.page;
        return r.mail;
    }
};

std::unique_ptr<CFormItem> MailForm(const char* address)
{
    auto form = Form("mailme");
    // Kind 3 is the link kind that makes ExportFiles write a mailer; kind 2, used further down,
    // writes none. The subject, thanks text and follow-on page each carry quotes, backslashes,
    // markup, PHP tags or '&' that must come out escaped in the mailer and its answer page.
    form->m_link.m_nKind = 3;
    form->m_link.m_strEmail = address;
    form->m_link.m_strSubject = "Order from 'the' site\\";
    form->m_link.m_strBody = "Thanks, it's sent \"</script><?php echo 1; ?>";
    form->m_link.m_strPicture = "thanks.html?a=1&b=\"2\"";
    return form;
}

TEST(FormMailer, WrittenBesideThePageAndValidPhp)
{
    struct Case {
        const char* what;
        int mode;
        const char* folder;
        const char* expectedName;
    };
    // Export and upload both name the file .php, and the browser preview names it .php.html; in
    // each case the file goes into the page's own folder.
    const Case cases[] = {
        {"export at the top", kPublishExport, "", "form42mailer.php"},
        {"upload inside a folder", kPublishUpload, "shop/", "form42mailer.php"},
        {"browser preview", kPublishBrowserPreview, "", "form42mailer.php.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = MailForm("shop@example.com");
        MailerRun run;
        ASSERT_TRUE(run.Export(*form, c.mode, c.folder));
        EXPECT_EQ(run.mailer, CString::FromQString(run.dir.path()) + "/" + c.folder + c.expectedName);
        EXPECT_EQ(run.action, CString(c.expectedName));
        EXPECT_EQ(testsupport::PhpLintErrors(run.mailerText), QByteArray());
        // The project itself is unchanged by the run.
        EXPECT_EQ(form->m_link.m_strUrl, CString());
        // Only modes ordered before kPublishUpload count as previews; of these three cases only
        // the browser preview gets the note.
        const bool preview = c.mode < kPublishUpload;
        EXPECT_EQ(run.mailerText.contains("PHP Code Works only on the Server."), preview);
    }
}

// A form whose recipient no mail takes still posts to its mailer: it mails no one, names no
// recipient, and tells the visitor that nothing was sent (the post is never lost untold).
TEST(FormMailer, WithoutAUsableAddressTheMailerSendsNothingAndSaysSo)
{
    // Covers an empty address, one with no local part, one with no '@', and two that carry an
    // extra header after a line break.
    for (const char* address : {"", "@example.com", "nobody", "a@b.c\r\nBcc: x@y.z", "a@b.c\nX: y"}) {
        SCOPED_TRACE(address);
        auto form = MailForm(address);
        MailerRun run;
        ASSERT_TRUE(run.Export(*form, kPublishExport));
        EXPECT_EQ(run.action, form->GetMailerName(kPublishExport));
        // The extra header text must never reach the mailer's source.
        EXPECT_FALSE(run.mailerText.contains("Bcc")) << run.mailerText.constData();
        QByteArray page;
        EXPECT_EQ(run.Post("POST", "['name' => 'Eve', 'msg' => 'hello']", &page), QByteArray());
        EXPECT_TRUE(page.contains("<title>Message not sent</title>")) << page.constData();
        EXPECT_TRUE(page.contains("The form could not be sent.")) << page.constData();
    }
    auto notMail = MailForm("a@b.c");
    notMail->m_link.m_nKind = 2;
    MailerRun run;
    // A link that is not a mail link exports no mailer, so Export reports false.
    EXPECT_FALSE(run.Export(*notMail, kPublishExport));
}

TEST(FormMailer, SendsThePostedFieldsWithoutInjectedHeaders)
{
    auto form = MailForm("shop@example.com");
    MailerRun run;
    ASSERT_TRUE(run.Export(*form, kPublishExport));
    QByteArray page;
    const QByteArray mail = run.Post(
        "POST",
        "['name' => \"Eve\\r\\nBcc: victim@example.org\", 'x' => '5', 'y' => '6', 'msg' => \"it's <b>\", 'sizes' => ['S', 'M']]",
        &page);
    ASSERT_FALSE(mail.isEmpty());
    // The headers end at the first blank line, which may use LF or CR LF depending on how the stub
    // records the message.
    const int split = mail.indexOf("\n\n") >= 0 ? mail.indexOf("\n\n") : mail.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0);
    const QByteArray headers = mail.left(split);
    const QByteArray body = mail.mid(split);
    EXPECT_TRUE(headers.contains("To: shop@example.com")) << headers.constData();
    EXPECT_TRUE(headers.contains("Subject: Order from 'the' site\\")) << headers.constData();
    EXPECT_TRUE(headers.contains("From: shop@example.com"));
    EXPECT_FALSE(headers.contains("Bcc")) << headers.constData();
    EXPECT_FALSE(headers.contains("victim"));
    // The line break posted in the name stays in the body, so it cannot add a header.
    EXPECT_TRUE(body.contains("name : Eve\r\nBcc: victim@example.org\r\n"));
    EXPECT_TRUE(body.contains("msg : it's <b>\r\n"));
    EXPECT_TRUE(body.contains("sizes : S, M\r\n"));
    // The posted x and y values are left out of the mail.
    EXPECT_FALSE(body.contains("x : 5"));
    EXPECT_FALSE(body.contains("y : 6"));
    // What the visitor sees: the message and the way on, both escaped for their places.
    EXPECT_TRUE(page.contains("<a href=\"thanks.html?a=1&amp;b=%222%22\">")) << page.constData();
    EXPECT_TRUE(page.contains("<p>Thanks, it's sent &quot;&lt;/script&gt;&lt;?php echo 1; ?&gt;</p>"))
        << page.constData();
    EXPECT_FALSE(page.contains("<script")) << "the answer needs no script";
}

TEST(FormMailer, SendsNothingWithoutAPostWithContent)
{
    auto form = MailForm("shop@example.com");
    // With an empty follow-on page, the answer links to "./", as checked below.
    form->m_link.m_strPicture = "";
    MailerRun run;
    ASSERT_TRUE(run.Export(*form, kPublishExport));
    QByteArray page;
    // A GET sends nothing, and neither does an empty POST or one holding only x and y.
    EXPECT_EQ(run.Post("GET", "['a' => 'b']", &page), QByteArray());
    // no page set: back into the site (its top folder here), not to the server's root
    EXPECT_TRUE(page.contains("<a href=\"./\">")) << page.constData();
    EXPECT_EQ(run.Post("POST", "[]"), QByteArray());
    EXPECT_EQ(run.Post("POST", "['x' => '1', 'y' => '2']"), QByteArray());

    // A subject that would start a header line of its own stays one line: its breaks
    // are blanks in the mailer, so the mail goes out without a header of the subject's.
    auto broken = MailForm("shop@example.com");
    broken->m_link.m_strSubject = "Hi\r\nBcc: victim@example.org";
    MailerRun second;
    ASSERT_TRUE(second.Export(*broken, kPublishExport));
    EXPECT_EQ(testsupport::PhpLintErrors(second.mailerText), QByteArray());
    // Each break becomes a blank, so "Hi\r\nBcc: ..." turns into "Hi  Bcc: ..." with two blanks,
    // and the subject stays a single PHP string literal.
    EXPECT_TRUE(second.mailerText.contains("$subject = 'Hi  Bcc: victim@example.org';"))
        << second.mailerText.constData();
    const QByteArray mail = second.Post("POST", "['a' => 'b']");
    // Either line ending is accepted for the recorded header.
    EXPECT_TRUE(mail.contains("Subject: Hi  Bcc: victim@example.org\r\n")
                || mail.contains("Subject: Hi  Bcc: victim@example.org\n"))
        << mail.constData();
    EXPECT_FALSE(mail.startsWith("Bcc:") || mail.contains("\nBcc:")) << mail.constData();
}

TEST(FormMailer, VisitorLearnsWhetherTheMailWentOut)
{
    // Each case refers to one of these three paragraphs, and the test compares addresses to learn
    // which one the case expects.
    const QByteArray sent = "<p>Thanks, it's sent &quot;&lt;/script&gt;&lt;?php echo 1; ?&gt;</p>";
    const QByteArray failed = "<p>The form could not be sent.</p>";
    const QByteArray empty = "<p>The form was empty: nothing was sent.</p>";
    struct Case {
        const char* what;
        const char* subject;
        const char* method;
        const char* post;
        bool mailFails;
        const QByteArray& expected;
    };
    const Case cases[] = {
        {"a mail goes out", "Order", "POST", "['a' => 'b']", false, sent},
        // line breaks of a subject become blanks: the mail goes out and says so
        {"subject with a line break", "Hi\r\nBcc: victim@example.org", "POST", "['a' => 'b']", false, sent},
        {"subject with a line break, the mail command fails", "Hi\nthere", "POST", "['a' => 'b']", true, failed},
        {"the mail command fails", "Order", "POST", "['a' => 'b']", true, failed},
        {"nothing posted", "Order", "GET", "[]", false, empty},
        // every field left empty (no browser check ran): nothing to send, and it says so
        {"only empty fields", "Order", "POST", "['name' => '', 'mail' => ' ', 'list' => ['', '']]", false, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = MailForm("shop@example.com");
        form->m_link.m_strSubject = c.subject;
        MailerRun run;
        ASSERT_TRUE(run.Export(*form, kPublishExport));
        QByteArray page;
        const QByteArray mail = run.Post(c.method, c.post, &page, c.mailFails);
        const bool expectSent = &c.expected == &sent;
        // A message is recorded only when sending is expected and the stub does not fail.
        EXPECT_EQ(!mail.isEmpty(), expectSent && !c.mailFails);
        for (const QByteArray* message : {&sent, &failed, &empty})
            EXPECT_EQ(page.contains(*message), message == &c.expected) << page.constData();
        EXPECT_TRUE(page.contains(expectSent ? "<title>Message sent</title>" : "<title>Message not sent</title>"));
    }
}

// What the form itself posts (its hidden values, its buttons, in a group too, and names
// PHP files under other keys) is no message: only a field the visitor wrote in is.
TEST(FormMailer, TheFormsOwnValuesAndButtonsAreNoMessage)
{
    auto form = MailForm("shop@example.com");
    // 'ref.code' arrives as ref_code and 'send now.please' as send_now_please, because PHP turns
    // dots and blanks in posted names into underscores. The mailer must still know these names as
    // the form's own.
    form->m_strText.SetText(u"source=website\r\nref.code=7");
    auto* group = new CGroupItem;
    auto* send = new CSubmitButtonItem;
    send->m_strName = "send now.please";
    send->m_strText.SetText(u"Send");
    group->AddChild(send);
    auto* reset = new CSubmitButtonItem;
    reset->m_strName = "again";
    // The second button posts its value, 'Reset' here, under 'again'; it sits outside the group,
    // while the first button sits inside it.
    reset->m_nButtonKind = 1;
    form->AddChild(group);
    form->AddChild(reset);
    MailerRun run;
    ASSERT_TRUE(run.Export(*form, kPublishExport));
    EXPECT_EQ(testsupport::PhpLintErrors(run.mailerText), QByteArray());
    const QByteArray own = "'source' => 'website', 'ref_code' => '7', 'send_now_please' => 'Send', 'again' => 'Reset'";
    QByteArray page;
    // Only the form's own values were posted, so nothing is sent and the page says the form was
    // empty.
    EXPECT_EQ(run.Post("POST", "[" + own + "]", &page), QByteArray());
    EXPECT_TRUE(page.contains("The form was empty: nothing was sent.")) << page.constData();
    // A field holding only a blank still counts as empty.
    EXPECT_EQ(run.Post("POST", "[" + own + ", 'msg' => ' ']", &page), QByteArray());
    // A real message is sent, and the form's hidden values go along with it.
    const QByteArray mail = run.Post("POST", "[" + own + ", 'msg' => 'Hello']", &page);
    EXPECT_TRUE(mail.contains("msg : Hello\r\n")) << mail.constData();
    // the form's own values still tell where the message came from
    EXPECT_TRUE(mail.contains("source : website\r\n")) << mail.constData();
}

// The visitor's own address answers the mail only when it is one valid address: never a
// second header, never a list, never text that only looks like one.
TEST(FormMailer, ReplyToOnlyForAValidVisitorAddress)
{
    struct Case {
        const char* what;
        int inputType;             // of the visitor's field
        const char* requiredSigns; // of the visitor's field
        const char* posted;        // PHP value posted under the field's name
        const char* replyTo;       // expected header value; null: none
    };
    // Field type 3 counts as the visitor's address on its own; type 0 counts only when its
    // required characters include '@' and '.'. Everything else, including a valid address in a
    // plain field, must give no Reply-To.
    const Case cases[] = {
        {"an e-mail field with a valid address", 3, "", "'visitor@example.org'", "visitor@example.org"},
        {"a text field that must hold @ and .", 0, "@.", "'visitor@example.org'", "visitor@example.org"},
        {"a header hidden behind a line break", 3, "", "\"visitor@example.org\\r\\nBcc: victim@example.org\"", nullptr},
        {"a bare line feed", 3, "", "\"visitor@example.org\\nX: y\"", nullptr},
        {"no address at all", 3, "", "'visitor at example'", nullptr},
        {"two addresses", 3, "", "'a@example.org, b@example.org'", nullptr},
        {"a list instead of a text", 3, "", "['visitor@example.org']", nullptr},
        {"a plain text field is not the visitor's address", 0, "", "'visitor@example.org'", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = MailForm("shop@example.com");
        auto field = std::make_unique<CInputFieldItem>();
        field->m_strName = "mailme Email"; // posted by PHP as mailme_Email
        field->m_nInputType = c.inputType;
        // Converts the UTF-8 test string to UTF-16, the form SetText takes.
        field->m_strRequiredChars.SetText(QString::fromUtf8(c.requiredSigns).toStdU16String().c_str());
        form->AddChild(field.release());
        MailerRun run;
        ASSERT_TRUE(run.Export(*form, kPublishExport));
        EXPECT_EQ(testsupport::PhpLintErrors(run.mailerText), QByteArray());
        const QByteArray mail = run.Post("POST", "['name' => 'Eve', 'mailme_Email' => " + QByteArray(c.posted) + "]");
        ASSERT_FALSE(mail.isEmpty());
        // As above, the headers end at the first blank line with either ending.
        const QByteArray headers =
            mail.left(mail.indexOf("\n\n") >= 0 ? mail.indexOf("\n\n") : mail.indexOf("\r\n\r\n"));
        EXPECT_FALSE(headers.contains("Bcc")) << headers.constData();
        EXPECT_FALSE(headers.contains("\nX:")) << headers.constData();
        if (c.replyTo) {
            EXPECT_TRUE(headers.contains("Reply-To: " + QByteArray(c.replyTo) + "\r\n")
                        || headers.contains("Reply-To: " + QByteArray(c.replyTo) + "\n"))
                << headers.constData();
        } else {
            EXPECT_FALSE(headers.contains("Reply-To")) << headers.constData();
        }
        // a list arrives as its values, never as "Array"
        EXPECT_FALSE(mail.contains("Array")) << mail.constData();
    }
}

// Whatever happened, the visitor gets a valid page that says it and leads on.
TEST(FormMailer, AnswerPagesAreValidHtml)
{
    // Four answers are collected: a nested list, a failing mail, a field left empty, and a GET.
    // They are then checked as valid HTML in one call.
    auto form = MailForm("shop@example.com");
    MailerRun run;
    ASSERT_TRUE(run.Export(*form, kPublishExport));
    QList<QByteArray> pages;
    struct Post {
        const char* method;
        const char* post;
        bool fails;
    };
    for (const Post& p :
         {Post{"POST", "['a' => 'b', 'sizes' => ['S', ['M', 'L']]]", false}, Post{"POST", "['a' => 'b']", true},
          Post{"POST", "['a' => '']", false}, Post{"GET", "[]", false}}) {
        QByteArray page;
        const QByteArray mail = run.Post(p.method, p.post, &page, p.fails);
        if (QByteArray(p.post).contains("sizes")) {
            // A nested list is flattened to its values, "S, M, L", rather than written as a nested
            // structure.
            EXPECT_TRUE(mail.contains("sizes : S, M, L\r\n")) << mail.constData();
        }
        EXPECT_TRUE(page.startsWith("<!DOCTYPE html>")) << page.constData();
        pages << page;
    }
    EXPECT_EQ(QString::fromUtf8(testsupport::VnuErrors(pages)).toStdString(), "");
}

// ------------------------------------------------------------------ records

using Bytes = std::vector<BYTE>;

// The archive is closed, and destroyed with its block, before Bytes is read, so the bytes taken
// are those of a finished archive.
template <typename F> Bytes Store(F&& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.Bytes();
}

// Returns how many bytes are left unread; 0 means the reader used up exactly what the writer
// wrote.
template <typename F> std::uint64_t Load(const Bytes& bytes, F&& read)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    read(ar);
    return ar.GetRemaining();
}

TEST(FormRecords, RoundTripKeepsEveryField)
{
    // Values differing from the defaults are set on the form, an input, the date picker and the
    // button, so a field left out of the record would show up after loading.
    auto form = FullForm();
    form->m_nMethod = 1;
    form->m_nEncoding = 2;
    form->m_nOption = 7;
    auto* input = static_cast<CInputFieldItem*>(form->GetChild(0));
    input->m_nMaxLength = 12;
    input->m_nInputType = 1;
    input->m_bReadOnly = 1;
    input->m_wstrPlaceholder.SetText(u"hint");
    input->m_strForbiddenChars.SetText(u"<>");
    auto* date = static_cast<CDatePickerItem*>(form->GetChild(3));
    date->m_nDayCount = 30;
    date->m_bWeekdays[6] = 0;
    date->m_nDayOffset = 2;
    auto* send = static_cast<CSubmitButtonItem*>(form->GetChild(6));
    send->m_nButtonKind = 1;
    send->m_crHoverText = 0x123456;
    send->m_dHoverTransition = 0.25;
    send->m_nHoverBold = 1;
    const Bytes bytes = Store([&](CArchive& ar) {
        form->Serialize(ar, kVersionCurrent);
        form->SerializeExtra(ar, kVersionCurrent);
    });
    CFormItem copy;
    copy.m_pFill.reset(); // as the source: a form without fill or padding record
    copy.m_pPadding.reset();
    // The loaded copy starts with the same removed fill and padding, so reading expects the same
    // records.
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       copy.Serialize(ar, kVersionCurrent);
                       copy.SerializeExtra(ar, kVersionCurrent);
                   }),
              0u);
    EXPECT_EQ(copy.m_nMethod, 1);
    EXPECT_EQ(copy.m_nEncoding, 2);
    EXPECT_EQ(copy.m_nOption, 7);
    // All seven children of FullForm must come back, each as its own type.
    ASSERT_EQ(copy.GetChildCount(), 7);
    auto* i2 = dynamic_cast<CInputFieldItem*>(copy.GetChild(0));
    ASSERT_NE(i2, nullptr);
    EXPECT_EQ(i2->m_nMaxLength, 12);
    EXPECT_EQ(i2->m_nInputType, 1);
    EXPECT_EQ(i2->m_bReadOnly, 1);
    EXPECT_EQ(i2->m_bRequired, 1);
    EXPECT_EQ(i2->m_wstrPlaceholder, input->m_wstrPlaceholder);
    EXPECT_EQ(i2->m_strForbiddenChars, input->m_strForbiddenChars);
    EXPECT_EQ(i2->m_strRuleMessage, input->m_strRuleMessage);
    auto* d2 = dynamic_cast<CDatePickerItem*>(copy.GetChild(3));
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->m_nDayCount, 30);
    EXPECT_EQ(d2->m_bWeekdays[6], 0);
    EXPECT_EQ(d2->m_nDayOffset, 2);
    auto* s2 = dynamic_cast<CSubmitButtonItem*>(copy.GetChild(6));
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->m_nButtonKind, 1);
    EXPECT_EQ(s2->m_crHoverText, 0x123456u);
    EXPECT_EQ(s2->m_dHoverTransition, 0.25);
    EXPECT_EQ(s2->m_nHoverBold, 1);
    // Writing the copy gives the same bytes.
    const Bytes again = Store([&](CArchive& ar) {
        copy.Serialize(ar, kVersionCurrent);
        copy.SerializeExtra(ar, kVersionCurrent);
    });
    ASSERT_EQ(again.size(), bytes.size());
    size_t firstDiff = 0;
    while (firstDiff < bytes.size() && again[firstDiff] == bytes[firstDiff])
        ++firstDiff;
    EXPECT_EQ(firstDiff, bytes.size());
}

TEST(FormRecords, FormsOfOlderVersionsKeepTheirMailDefaults)
{
    // A link record as versions before 8.5 wrote it: kind, new window, target, address,
    // arguments, title; nothing of the mail settings.
    for (int version : {82, 83, 84}) {
        SCOPED_TRACE(version);
        const Bytes bytes = Store([](CArchive& ar) {
            // Kind 3, no new window, target 0, the address, empty arguments, then an empty title.
            ar << std::int32_t(3) << std::int32_t(0) << std::int32_t(0) << CString("send.php") << CString();
            CWString title;
            title.Serialize(ar);
        });
        CFormItem form;
        // Read under 82, 83 and 84, the record must be used up entirely. The mail settings missing
        // from it keep their defaults.
        EXPECT_EQ(Load(bytes, [&](CArchive& ar) { form.m_link.Serialize(ar, version); }), 0u);
        EXPECT_EQ(form.m_link.m_nKind, 3);
        EXPECT_EQ(form.m_link.m_strUrl, CString("send.php"));
        EXPECT_EQ(form.m_link.m_strSubject, CString("Form from website."));
        EXPECT_EQ(form.m_link.m_strBody, CString("The form has been sent."));
        EXPECT_EQ(form.m_link.m_strPicture, CString()); // back to the form's own page
    }
}

} // namespace

} // namespace form_item_test
