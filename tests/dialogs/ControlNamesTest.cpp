// Dialogs address their controls by the names their headers declare, never by a bare
// number: a number alone ties a table row to its data exchange only by coincidence, and the
// same number means different controls in different dialogs. This check reads the dialogs'
// sources and fails on a literal id in a table row, a data exchange call or GetDlgItem.
//
// kNotYetNamed lists the files still to convert. It only shrinks: a file on it that has
// become clean fails too, so that it is taken off the list.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetNamed = {
    "ActionDialogs.cpp",
    "ArtisticTextDialogs.cpp",
    "Background.cpp",
    "ClassDialogs.cpp",
    "EffectDialogs.cpp",
    "FieldDialogs.cpp",
    "FormDialogs.cpp",
    "ImageDialogs.cpp",
    "LinkItemDialogs.cpp",
    "MenuDialogs.cpp",
    "OverColorDialogs.cpp",
    "SiteListDialogs.cpp",
    "SizeDialogs.cpp",
    "SmallItemDialogs.cpp",
    "SmallPropertyDialogs.cpp",
    "TableDialogs.cpp",
    "TextMediaDialogs.cpp",
    "WidgetDialogs.cpp",
};

QString SourceFolder()
{
    const QByteArray root = qgetenv("TESSEL_SOURCE_DIR");
    return root.isEmpty() ? QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(root);
}

// "line: text" of every place in source that addresses a control by a bare number.
QStringList LiteralControlIds(const QString& source)
{
    static const QRegularExpression kPatterns[] = {
        // a table row: {1018, DlgKind::...
        QRegularExpression(QStringLiteral(R"(\{\s*\d+\s*,\s*DlgKind::)")),
        // data exchange and validation: DDX_Text(pDX, 1002, ...), DdxUserData(pDX, 1019, ...)
        QRegularExpression(QStringLiteral(R"(\b(DDX|DDV|Ddx)\w*\s*\(\s*pDX\s*,\s*\d+)")),
        // a lookup: GetDlgItem(1020)
        QRegularExpression(QStringLiteral(R"(\bGetDlgItem\s*\(\s*\d+)")),
    };
    QStringList found;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        for (const QRegularExpression& pattern : kPatterns)
            if (pattern.match(lines[i]).hasMatch()) {
                found << QStringLiteral("%1: %2").arg(i + 1).arg(lines[i].trimmed());
                break;
            }
    return found;
}

TEST(ControlNames, TheCheckFindsEveryKindOfLiteralId)
{
    const struct {
        const char* line;
        bool literal;
    } cases[] = {
        {"    {1018, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},", true},
        {"    {DFont::kFace, DlgKind::EditCombo, nullptr, nullptr, kDlgBeside},", false},
        {"    {IDC_STATIC, DlgKind::Static, \"Face Name:\", nullptr, 0},", false},
        {"    DDX_Text(pDX, 1002, s.m_nMarginTop);", true},
        {"    DDX_Text(pDX, kSpaceBefore, s.m_nMarginTop);", false},
        {"    DdxUserData(pDX, 1019, m_crColor);", true},
        {"    DDV_MinMaxInt(pDX, 7, 0, 99);", true},
        {"    auto* combo = GetDlgItem(1020);", true},
        {"    auto* combo = GetDlgItem(kBold);", false},
        {"    DDX_CBIndex(pDX, kLineHeight, s.m_nLineHeight); // was 1023", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!LiteralControlIds(QString::fromUtf8(c.line)).isEmpty(), c.literal) << c.line;
}

TEST(ControlNames, DialogsUseTheirControlNames)
{
    QDir folder(SourceFolder() + QStringLiteral("/dialogs"));
    const QStringList files = folder.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 20) << "the dialogs' sources are not at " << folder.path().toStdString();
    std::set<std::string> seen;
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QStringList literal = LiteralControlIds(QString::fromUtf8(file.readAll()));
        const std::string key = name.toStdString();
        seen.insert(key);
        if (kNotYetNamed.count(key))
            EXPECT_FALSE(literal.isEmpty()) << key << " names all its controls now: take it off kNotYetNamed";
        else
            EXPECT_TRUE(literal.isEmpty()) << key << " addresses controls by number:\n"
                                           << literal.join(QLatin1Char('\n')).toStdString();
    }
    for (const std::string& name : kNotYetNamed)
        EXPECT_TRUE(seen.count(name)) << name << " is on kNotYetNamed but is no longer a dialog source";
}

} // namespace
