// An item kind keeps its members in its own file pair (model/items/<Kind>Item.h and .cpp;
// the group, the band and the master in model/): whoever looks for a kind's drawing, layout
// or resizing finds it beside its record and its HTML. model/ItemPainting.cpp holds CItem's
// own painting and the helpers several kinds share, no kind's members. This check reads
// those sources and fails on a member defined in a file that does not own its class.
#include "support/SourceRules.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <set>

namespace member_placement_test {

// The classes and structs a source defines (a forward declaration defines none).
std::set<QString> DefinedClasses(const QString& source)
{
    static const QRegularExpression kClass(QStringLiteral(R"(^\s*(?:class|struct)\s+(C[A-Z]\w*)\b(?!\s*;))"),
                                           QRegularExpression::MultilineOption);
    std::set<QString> names;
    for (auto it = kClass.globalMatch(source); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// "line: text" of every member defined at the start of a line for a class not in owned.
QStringList ForeignMembers(const QString& source, const std::set<QString>& owned)
{
    static const QRegularExpression kMember(
        QStringLiteral(R"(^(?:[A-Za-z_][\w:<>,\s*&]*?[\s*&])?(C[A-Z]\w*)::(?:~?\w+|operator\W+)\s*\()"));
    QStringList found;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = kMember.match(lines[i]);
        if (match.hasMatch() && !owned.count(match.captured(1)))
            found << QStringLiteral("%1: %2").arg(i + 1).arg(lines[i].trimmed());
    }
    return found;
}

// The classes a file pair owns: those its header and its source define.
std::set<QString> PairClasses(const QString& header, const QString& source)
{
    std::set<QString> owned = DefinedClasses(source_rules::ReadSource(header));
    owned.merge(DefinedClasses(source));
    return owned;
}

TEST(MemberPlacement, TheCheckFindsMembersOfOtherClasses)
{
    const std::set<QString> owned = {QStringLiteral("CItem"), QStringLiteral("CInkDevice")};
    const struct {
        const char* line;
        bool foreign;
    } cases[] = {
        {"void CTextItem::Draw(CDC* dc)", true},
        {"void CPhpItem::RecalcLayout() { CItem::RecalcLayout(); }", true},
        {"std::pair<bool, bool> CHtmlItem::SetRect(int left, int top, int right, int bottom)", true},
        {"const CDib& CMarqueeItem::Picture() const", true},
        {"CGroupItem::CGroupItem()", true},
        {"CGroupItem::~CGroupItem() { DeleteAllChildren(); }", true},
        {"bool CLinkItem::operator==(const CLinkItem& other) const", true},
        {"template <class Source> void CDib::Blend(const Source& s)", true},
        {"void CItem::DrawFill(CDC* dc)", false},
        {"int CInkDevice::metric(PaintDeviceMetric m) const", false},
        {"    CItem::Draw(dc);", false},
        {"    void CTextItem::Draw(CDC* dc);", false},
        {"void DrawItemText(CItem& item, CDC* dc, UINT flags, bool letterSpacing, int leftShift)", false},
        {"std::pair<bool, bool> PlaceAndSize(CItem& item, int left, int top, int right, int bottom)", false},
        {"const RECT clip = CanvasClipBox(dc);", false},
        {"// CTextItem::Draw paints the icon after the text.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!ForeignMembers(QString::fromUtf8(c.line), owned).isEmpty(), c.foreign) << c.line;

    const std::set<QString> defined = DefinedClasses(QStringLiteral("class CDC;\n"
                                                                    "class CItem;\n"
                                                                    "struct CBoxSpacing ;\n"
                                                                    "class CInkEngine final : public QPaintEngine {\n"
                                                                    "    struct CImageMetrics : QImage {\n"
                                                                    "class CTableRow {\n"));
    EXPECT_EQ(QStringList(defined.begin(), defined.end()).join(QLatin1Char(',')).toStdString(),
              "CImageMetrics,CInkEngine,CTableRow");
}

TEST(MemberPlacement, ItemPaintingDefinesOnlyTheBaseItemsMembers)
{
    const QString source = source_rules::ReadSource(QStringLiteral("model/ItemPainting.cpp"));
    ASSERT_FALSE(source.isEmpty()) << "the sources are not at " << source_rules::SourceFolder().toStdString();
    std::set<QString> owned = PairClasses(QStringLiteral("model/ItemPainting.h"), source);
    owned.insert(QStringLiteral("CItem"));
    const QStringList found = ForeignMembers(source, owned);
    EXPECT_TRUE(found.isEmpty()) << "model/ItemPainting.cpp defines members of item kinds; they belong in the "
                                    "kind's own file:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

TEST(MemberPlacement, EachKindsFileDefinesOnlyItsOwnMembers)
{
    QStringList files = {QStringLiteral("model/GroupItem.cpp"), QStringLiteral("model/HeaderFooterItem.cpp"),
                         QStringLiteral("model/MasterItem.cpp")};
    const QDir items(source_rules::SourceFolder() + QStringLiteral("/model/items"));
    for (const QString& name : items.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name))
        files << QStringLiteral("model/items/") + name;
    ASSERT_GT(files.size(), 30) << "the sources are not at " << items.path().toStdString();
    for (const QString& file : files) {
        const QString source = source_rules::ReadSource(file);
        ASSERT_FALSE(source.isEmpty()) << file.toStdString();
        QString header = file;
        header.replace(QRegularExpression(QStringLiteral(R"(\.cpp$)")), QStringLiteral(".h"));
        const std::set<QString> owned = PairClasses(header, source);
        EXPECT_FALSE(owned.empty()) << file.toStdString() << " has no header defining its class";
        const QStringList found = ForeignMembers(source, owned);
        EXPECT_TRUE(found.isEmpty()) << file.toStdString() << " defines members of classes it does not own:\n"
                                     << found.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace member_placement_test
