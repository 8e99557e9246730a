// Dialogs address their controls by the names their headers declare, never by a bare
// number: a number alone ties a table row to its data exchange only by coincidence, and the
// same number means different controls in different dialogs. This check reads the dialogs'
// sources and fails on a literal id in a table row, a data exchange call, GetDlgItem or
// another call that takes the control first (handlers, enabling, texts, check boxes).
//
// kNotYetNamed lists the files still to convert. It only shrinks: a file on it that has
// become clean fails too, so that it is taken off the list.
#include "support/SourceRules.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetNamed = {
    "ActionDialogs.cpp",
    "ClassDialogs.cpp",
    "FieldDialogs.cpp",
    "ImageDialogs.cpp",
    "MenuDialogs.cpp",
    "TextMediaDialogs.cpp",
    "WidgetDialogs.cpp",
};

// "line: text" of every place in source that addresses a control by a bare number.
QStringList LiteralControlIds(const QString& source)
{
    static const QRegularExpression kTableRow(QStringLiteral(R"(\{\s*\d+\s*,\s*DlgKind::)"));
    static const QRegularExpression kExchange(QStringLiteral(R"(\b(DDX|DDV|Ddx)\w*\s*\(\s*pDX\s*,\s*\d+)"));
    static const QRegularExpression kLookup(QStringLiteral(R"(\bGetDlgItem\s*\(\s*\d+)"));
    static const QRegularExpression kCall(QStringLiteral(
        R"(\b(OnNotify|SendNotify|EnableDlgItem|SetDlgItemText|SetDlgItemInt|GetDlgItemText|GetDlgItemInt|)"
        R"(CheckDlgButton|IsDlgButtonChecked|SendDlgItemMessage|CheckRadioButton)\s*\(\s*\d+)"));
    // a table row: {1018, DlgKind::...; data exchange and validation: DDX_Text(pDX, 1002, ...),
    // DdxUserData(pDX, 1019, ...); a lookup: GetDlgItem(1020); a handler or another call that
    // takes the control first: OnNotify(1025, BN_CLICKED, ...), EnableDlgItem(1073, ...)
    return source_rules::MatchingLines(source, {kTableRow, kExchange, kLookup, kCall});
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
        {"    OnNotify(1025, BN_CLICKED, [this] { OnHeight(); });", true},
        {"    OnNotify(kHeight, BN_CLICKED, [this] { OnHeight(); });", false},
        {"    OnNotify(IDOK, BN_CLICKED, [this] { OnOK(); });", false},
        {"    EnableDlgItem(1073, m_pFill != nullptr);", true},
        {"    CheckDlgButton(1043, 0);", true},
        {"        if (IsDlgButtonChecked(kSendToSelf + i))", false},
        {"    SetDlgItemText(kAddress, url);", false},
        {"    const CString address = GetDlgItemText(1003);", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!LiteralControlIds(QString::fromUtf8(c.line)).isEmpty(), c.literal) << c.line;
}

TEST(ControlNames, DialogsUseTheirControlNames)
{
    source_rules::ExpectFolderKeepsRule(QStringLiteral("dialogs"), {QStringLiteral("*.cpp")}, 20, kNotYetNamed,
                                        LiteralControlIds, "controls addressed by name, not number");
}

} // namespace
