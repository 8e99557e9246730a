#include "model/PhpSnippets.h"

#include "model/MailRecipients.h"

#include "model/Escaping.h"
#include "model/Translate.h"

#include <cstring>

namespace {

const char* const kTitles[kPhpSnippetCount] = {
    "Empty PHP",
    "Display user IP",
    "Display user browser",
    "Display current date",
    "Display form fields sent to this page",
    "Send all form fields by email",
    "Write form data to file on server",
    "Page counter",
    "Test PHP and display PHP version number",
    "Insert HTML from external file",
};

// One line of code followed by an empty line, as the snippets were always laid out.
CString Para(const char* line) { return CString(line) + "\r\n\r\n"; }
CString Line(const char* line) { return CString(line) + "\r\n"; }

// Collects the fields of a request array (the image button's x and y left out) as
// "name : value" lines; a field sent as a list (nested too) gives its values joined.
CString FieldLoop(const char* source, const char* lineEnd)
{
    CString s = Line(CString::Formatted("foreach (%s as $key => $value)", source).GetString());
    s += Line("{");
    s += Line(CString::Formatted("if($key!=\"x\" && $key!=\"y\") $content .= $key . \" : \" . (is_array($value) ? "
                                 "implode(\", \", iterator_to_array(new RecursiveIteratorIterator("
                                 "new RecursiveArrayIterator($value)), false)) : $value) . \"%s\";",
                                 lineEnd)
                  .GetString());
    s += Line("}");
    return s + "\r\n";
}

// Echoes $content HTML-escaped (quotes too, whatever the PHP version's default), line
// ends as "<br>".
CString EchoContent()
{
    return Para("$content = str_replace(\"\\n\",\"<br>\",htmlspecialchars($content, ENT_QUOTES, 'UTF-8'));")
        + Line("echo $content;");
}

} // namespace

const char* PhpSnippetTitle(int row) { return row >= 0 && row < kPhpSnippetCount ? kTitles[row] : nullptr; }

CString BuildPhpSnippet(int row, const CString& email)
{
    switch (row) {
    case 1: return "echo 'Your IP is: '; echo htmlspecialchars($_SERVER['REMOTE_ADDR'] ?? '');";
    case 2: return "echo 'Your browser is: '; echo htmlspecialchars($_SERVER['HTTP_USER_AGENT'] ?? '');";
    case 3: return "echo date('Y-m-d');";
    case 4: return Para("$content = \"\";") + FieldLoop("$_REQUEST", "\\n") + EchoContent();
    case 5: return BuildMailScript(email);
    case 6:
        return Para("$yourfile = \"mydata.txt\";")
            + Para("$content = \"*** \" . date(\"Y-m-d H:i:s\") . \" ***\\r\\n\";") + FieldLoop("$_POST", "\\r\\n")
            + Para("$content .= \"***************************\\r\\n\\r\\n\";") + Para("$f = fopen($yourfile,\"a\");")
            + Para("if($f!==false) { fwrite($f,$content); fclose($f); }") + EchoContent();
    case 7:
        return Para("$counterfile = \"mycounter.txt\";") + Line("if(!file_exists($counterfile))") + Line("{")
            + Line("$f = fopen($counterfile,\"w\");") + Line("if($f!==false) { fwrite($f,\"0\"); fclose($f); }")
            + Para("}") + Para("$visitors = 0;") + Line("$f = fopen($counterfile,\"r\");")
            + Para("if($f!==false) { $size = filesize($counterfile); $visitors = (int)($size > 0 ? fread($f,$size) : 0); "
                   "fclose($f); }")
            + Para("$visitors ++;") + Line("$f = fopen($counterfile,\"w\");")
            + Para("if($f!==false) { fwrite($f,(string)$visitors); fclose($f); }") + Line("echo $visitors;");
    case 8: return "echo 'PHP Version: ' . phpversion();";
    case 9: return "include('externalfile.inc');";
    default: return CString();
    }
}

CString PhpPostKey(const CString& name)
{
    // as PHP 8 registers a request variable: leading blanks skipped, blanks and dots become
    // underscores, an opening bracket with a closing one after it starts the array part
    // (the variable is the part before it), and one without becomes an underscore, as do
    // the blanks, dots and brackets after it
    CString key;
    int i = 0;
    while (i < name.GetLength() && name[i] == ' ')
        ++i;
    bool unmatched = false;
    for (; i < name.GetLength(); ++i) {
        const char c = name[i];
        if (c == '[' && !unmatched) {
            if (name.Find(']', i + 1) > i)
                return key;
            unmatched = true;
        }
        key += c == ' ' || c == '.' || c == '[' ? '_' : c;
    }
    return key;
}

CString PostedFieldsPhp(const std::vector<CString>& notInput)
{
    CString s = "$notInput = [";
    for (const CString& name : notInput)
        s += PhpQuoted(PhpPostKey(name)) + ", ";
    s += "];\r\n";
    // broken UTF-8 as U+FFFD (the round trip changes nothing else), line ends as the mail
    // writes them, and no control character: mail() refuses a NUL
    s += "$clean = function ($text) {\r\n";
    s += "    $text = htmlspecialchars_decode(htmlspecialchars((string)$text, ENT_NOQUOTES | ENT_SUBSTITUTE, 'UTF-8'),"
         " ENT_NOQUOTES);\r\n";
    s += "    $text = preg_replace('/[\\x{0}-\\x{8}\\x{B}\\x{C}\\x{E}-\\x{1F}\\x{7F}-\\x{9F}]/u', '',"
         " preg_replace('/\\r\\n?/', \"\\n\", $text));\r\n";
    s += "    return str_replace(\"\\n\", \"\\r\\n\", $text);\r\n";
    s += "};\r\n";
    s += "$content = '';\r\n";
    s += "$filled = false;\r\n";
    s += "if (($_SERVER['REQUEST_METHOD'] ?? '') === 'POST') {\r\n";
    s += "    foreach ($_POST as $key => $value) {\r\n";
    s += "        $key = (string)$key;\r\n";
    s += "        if ($key === 'x' || $key === 'y') { continue; }\r\n";
    // a list (several choices, nested too) arrives as its values, joined
    s += "        $parts = [];\r\n";
    s += "        if (is_array($value)) {\r\n";
    s += "            array_walk_recursive($value, function ($v) use (&$parts) { $parts[] = $v; });\r\n";
    s += "        } else {\r\n";
    s += "            $parts[] = $value;\r\n";
    s += "        }\r\n";
    s += "        $parts = array_map($clean, $parts);\r\n";
    s += "        foreach ($parts as $part) {\r\n";
    s += "            if (!in_array($key, $notInput, true) && preg_match('/[^\\s\\p{Z}\\p{Cc}\\p{Cf}]/u', $part) === 1)"
         " { $filled = true; }\r\n";
    s += "        }\r\n";
    s +=
        "        $content .= str_replace(\"\\r\\n\", ' ', $clean($key)) . ' : ' . implode(', ', $parts) . \"\\r\\n\";\r\n";
    s += "    }\r\n";
    s += "}\r\n";
    return s;
}

CString BuildMailScript(const CString& email, const std::vector<CString>& notInput)
{
    // Every recipient gets the mail and the first is its sender; an address the rule does
    // not take stays out of the headers: it could carry a line of its own.
    const CMailRecipients recipients = ReadMailRecipients(email);
    const bool usable = recipients.problem.IsEmpty();
    const CString to = usable ? PhpRecipientList(recipients.addresses) : PhpQuoted(email.GetString());
    const CString headers = usable ? CString("$from = \"From: \" . ") + PhpQuoted(recipients.addresses.front())
            + " . \"\\r\\n" + kMailBodyHeaders + "\";"
                                   : CString("$from = \"") + kMailBodyHeaders + "\";";
    auto message = [](const char* text) { return PhpQuoted(HtmlEscape(Translate(text).GetString(), true)); };
    return Para(("$youremail = " + to + ";").GetString()) + PostedFieldsPhp(notInput) + "\r\n"
        + Para(headers.GetString())
        + Para("$sent = $filled && mail($youremail,\"Email Subject\",quoted_printable_encode($content),$from);")
        + Line("if (!$sent)") + Line("{")
        + Line(("echo '<p>' . ($filled ? " + message("The form could not be sent.") + " : "
                + message("The form was empty: nothing was sent.") + ") . '</p>';")
                   .GetString())
        + Line("}") + Line("else")
        + Line("{")
        // a paragraph, so that the answer takes the site's text style
        + Line("echo '<p>' . str_replace(\"\\r\\n\",\"<br>\",htmlspecialchars($content, ENT_QUOTES, 'UTF-8')) . "
               "'</p>';")
        + Line("}");
}
