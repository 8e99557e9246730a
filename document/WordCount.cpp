/*
 * Counts a project's pages, characters, words, images and files, measures the bytes an upload
 * would take, and writes or reads every item's text as "[serial]=text" lines. Measuring runs a
 * real generation into a temporary folder, so it records upload states first and puts them back
 * afterwards. EscapeTextLine and UnescapeTextLine undo each other for backslash, CR, tab and LF.
 * Export and import both depend on the three-byte signature at the start. Import collects every
 * match before it opens a single edit scope, so a file that matches no serial leaves the document
 * as it was.
 */
#include "document/WordCount.h"

#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/Upload.h"
#include "framework/core/NumberFormat.h"
#include "model/HeaderFooterItem.h"
#include "model/MasterItem.h"
#include "model/Page.h"
#include "model/Picture.h"
#include "model/PublishContext.h"
#include "model/Translate.h"
#include "model/WString.h"

#include <QtCore/QFile>
#include <algorithm>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <limits>
#include <vector>

namespace {
const char kSignature[] = "\xEF\xBB\xBF";
}

// CR, LF and tab become spaces and the outer spaces are trimmed. The count is then one, plus one
// for each space that is followed by a non-space. Example: "a  b c" gives 1 + 2 = 3. Text that is
// empty or all blank gives 0.
int CountWords(const CWString& text)
{
    CString ascii;
    text.ToAsciiName(ascii);
    std::string s(ascii.GetString());
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    int words = 1;
    for (size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == ' ' && s[i + 1] != ' ')
            ++words;
    return words;
}

CSiteCounts CountSiteTexts(const CKJDoc& doc)
{
    CItemList items;
    doc.CollectAllItems(items);
    CSiteCounts counts;
    counts.pages = int(doc.m_pages.size());
    // Each page also counts as a file, on top of the file records.
    counts.files = counts.pages + int(doc.m_fileRecords.size());
    for (const CItem* item : items) {
        const int type = item->m_nType;
        // Only these item types add to images and files, but every item's text adds to the
        // characters and words.
        if (type == 13 || type == 16 || type == 21 || type == 11) {
            ++counts.images;
            ++counts.files;
        }
        counts.characters += item->m_strText.GetLength();
        counts.words += CountWords(item->m_strText);
    }
    return counts;
}

namespace {
// The upload states a generation run may list, and what they held before it.
std::vector<std::pair<int*, int>> UploadStates(CKJDoc& doc)
{
    std::vector<std::pair<int*, int>> states;
    // Stores the state's address beside its current value, so the value can be compared and
    // written back after the run.
    auto keep = [&](int& state) { states.emplace_back(&state, state); };
    CItemList items;
    doc.CollectAllItems(items);
    for (CItem* item : items)
        keep(item->m_nUploadState);
    for (auto& list : {&doc.m_headerBands, &doc.m_footerBands})
        for (auto& band : *list)
            keep(band->m_nUploadState);
    for (auto& master : doc.m_masters)
        keep(master->m_nUploadState);
    for (auto& texture : doc.m_textures)
        keep(texture->m_nUploadState);
    for (auto& file : doc.m_fileRecords)
        keep(file->m_nUploadState);
    doc.ForEachFill([&](CFillStyle& fill) { keep(fill.m_nUploadState); });
    keep(doc.PublishState().m_nCssUploadState);
    keep(doc.PublishState().m_nSiteFilesUploadState);
    return states;
}
} // namespace

bool MeasureSiteBytes(CKJDoc& doc, std::int64_t& bytes)
{
    // Measuring is no upload: what the run lists for sending goes back to "changed", so
    // the project is as it was (a state the run found changed stays changed).
    const std::vector<std::pair<int*, int>> before = UploadStates(doc);
    QTemporaryDir folder;
    CPublishContext context(doc.GetTitle().GetString());
    const bool written = GenerateForUpload(doc, context, true, folder);
    // A state the run turned to listed goes back to its old value, except that a done state
    // becomes changed. Example: done becomes changed, and changed stays changed.
    for (const auto& [state, old] : before)
        if (*state == kUploadListed && old != kUploadListed)
            *state = old == kUploadDone ? kUploadChanged : old;
    // Some states are reached only through the generated files and were not recorded beforehand.
    // If listed, they become changed.
    for (const auto& file : context.GetFiles()) {
        std::vector<int*> listed = file->m_sharedStates;
        listed.push_back(file->m_pUploadState);
        for (int* state : listed)
            if (state && *state == kUploadListed
                && std::none_of(before.begin(), before.end(), [&](const auto& b) { return b.first == state; }))
                *state = kUploadChanged;
    }
    // The states are restored even when generation fails; bytes is left untouched in that case.
    if (!written)
        return false;
    bytes = 0;
    // Directory entries are left out; only file sizes are added up.
    for (const auto& file : context.GetFiles())
        if (!file->m_bDirectory)
            bytes += file->m_nSize;
    return true;
}

CString WordCountLabels()
{
    // Seven rows that line up with the seven rows of WordCountValues.
    return Translate("Pages:\r\nCharacters:\r\nWords:\r\nImages:\r\nFiles:\r\nBytes:\r\nWeight:");
}

CString WordCountValues(const CSiteCounts& c)
{
    // The bytes appear twice: the raw count, then the formatted size on the "Weight" row, which
    // has no trailing line break.
    return CString::Formatted("%d\r\n%d\r\n%d\r\n%d\r\n%d\r\n%lld\r\n", c.pages, c.characters, c.words, c.images,
                              c.files, static_cast<long long>(c.bytes))
        + FormatFileSize(c.bytes);
}

QByteArray EscapeTextLine(const CWString& text)
{
    const QByteArray utf8 = text.ToQString().toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 8);
    // Only these four characters are escaped. The UTF-8 bytes of all other characters pass through
    // unchanged, so each item's text stays on one line.
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        default: out += c; break;
        }
    }
    return out;
}

CWString UnescapeTextLine(const QByteArray& line)
{
    QByteArray out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash before any other character, or at the very end, is kept literally. Example:
        // "\x" stays "\x".
        if (c == '\\' && i + 1 < line.size()) {
            const char n = line[i + 1];
            const char decoded = n == 'r' ? '\r' : n == 't' ? '\t' : n == 'n' ? '\n' : n == '\\' ? '\\' : 0;
            if (decoded) {
                out += decoded;
                ++i;
                continue;
            }
        }
        out += c;
    }
    CWString text;
    text.FromUtf8(out.constData());
    return text;
}

QByteArray ExportTextBytes(const CKJDoc& doc)
{
    CItemList items;
    doc.CollectAllItems(items);
    // Items with empty text are skipped. Each entry ends with a blank line, which import skips.
    QByteArray out(kSignature);
    for (const CItem* item : items) {
        if (item->m_strText.IsEmpty())
            continue;
        out += QByteArray("[") + QByteArray::number(item->m_nSerial) + "]=";
        out += EscapeTextLine(item->m_strText);
        out += "\r\n\r\n";
    }
    return out;
}

bool ExportTexts(const CKJDoc& doc, const CString& path, CString* error)
{
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly) || file.write(ExportTextBytes(doc)) < 0 || !file.commit()) {
        if (error)
            *error = Translate("Cannot write file") + " " + path;
        return false;
    }
    return true;
}

TextImportResult ImportTextBytes(CKJDoc& doc, const QByteArray& bytes, int* changed)
{
    if (changed)
        *changed = 0;
    if (!bytes.startsWith(kSignature))
        return TextImportResult::NotUtf8;
    CItemList items;
    doc.CollectAllItems(items);
    std::vector<std::pair<CItem*, CWString>> updates;
    // The signature's three bytes are skipped, and each line loses a trailing CR.
    for (QByteArray line : bytes.mid(3).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line[0] != '[' || line.indexOf("]=", 1) < 0)
            continue;
        // The digits run from index 1 onward. The value begins after the first '=', which must not
        // come before the end of those digits.
        qsizetype end = 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        const qsizetype equals = line.indexOf('=');
        if (equals < end)
            continue;
        bool ok = false;
        const long long number = line.mid(1, end - 1).toLongLong(&ok);
        // An empty, non-numeric or out-of-range serial skips the line, so the later int cast is
        // always exact.
        if (!ok || number <= 0 || number > std::numeric_limits<int>::max())
            continue;
        const CWString value = UnescapeTextLine(line.mid(equals + 1));
        // Every item with that serial gets the value. A later line for the same serial is applied
        // after it, so the last line wins.
        for (CItem* item : items)
            if (item->m_nSerial == int(number))
                updates.emplace_back(item, value);
    }
    // With no matches, no edit is opened and the undo history is kept.
    if (updates.empty())
        return TextImportResult::Done;
    CEditScope scope(doc);
    for (auto& [item, text] : updates) {
        item->m_strText = text;
        item->RecalcLayout();
        scope.Touch(item);
    }
    scope.SetHint(HINT_REPAINT);
    // Undo history is cleared once the texts are replaced.
    doc.ClearUndo();
    if (changed)
        *changed = int(updates.size());
    return TextImportResult::Done;
}
