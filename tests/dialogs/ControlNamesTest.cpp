// Dialogs address their controls by the names their headers declare, never by a bare
// number: a number alone ties a table row to its data exchange only by coincidence, and the
// same number means different controls in different dialogs. This check reads the dialogs'
// sources (and the designer's own dialogs in app/) and fails on a literal id in a table row,
// a data exchange call, or a call that takes a control first (GetDlgItem, SetDlgItemText,
// OnNotify, EnableDlgItem and the like).
#include "support/SourceRules.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// "line: text" of every place in source that addresses a control by a bare number.
QStringList LiteralControlIds(const QString& source)
{
    static const QRegularExpression kTableRow(QStringLiteral(R"(\{\s*\d+\s*,\s*DlgKind::)"));
    static const QRegularExpression kExchange(QStringLiteral(R"(\b(DDX|DDV|Ddx)\w*\s*\(\s*pDX\s*,\s*\d+)"));
    static const QRegularExpression kLookup(QStringLiteral(
        R"(\b(GetDlgItem\w*|SetDlgItem\w*|CheckDlgButton|IsDlgButtonChecked|EnableDlgItem|OnNotify|SendNotify|)"
        R"(SendDlgItemMessage|CheckRadioButton)\s*\(\s*\d+)"));
    // a table row: {1018, DlgKind::...; data exchange and validation: DDX_Text(pDX, 1002, ...),
    // DdxUserData(pDX, 1019, ...); a call that takes the control first: GetDlgItem(1020),
    // SetDlgItemText(1096, ...), OnNotify(1025, BN_CLICKED, ...), EnableDlgItem(4, ...)
    return source_rules::MatchingLines(source, {kTableRow, kExchange, kLookup});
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
        {"    OnNotify(1025, BN_CLICKED, [this] { OnAdd(); });", true},
        {"    OnNotify(kAdd, BN_CLICKED, [this] { OnAdd(); });", false},
        {"    SetDlgItemText(1096, m_edit->WriteCss());", true},
        {"    const CString name = GetDlgItemText(1017);", true},
        {"    EnableDlgItem(4, selected);", true},
        {"    EnableDlgItem(kDelete, selected);", false},
        {"        if (IsDlgButtonChecked(1043 + i))", true},
        {"        if (IsDlgButtonChecked(kNoLink + i))", false},
        {"    CheckDlgButton(kStretch, 1);", false},
        {"    d.SendNotify(3, BN_CLICKED);", true},
        {"    SetDlgItemInt(kWidth, m_pItem->m_nWidth);", false},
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
    source_rules::ExpectFolderKeepsRule(QStringLiteral("dialogs"), {QStringLiteral("*.cpp")}, 20, {}, LiteralControlIds,
                                        "controls addressed by name, not number");
}

// The designer's own dialogs (the website wizard's pages, the About box) follow the same rule.
TEST(ControlNames, AppDialogsUseTheirControlNames)
{
    source_rules::ExpectFolderKeepsRule(QStringLiteral("app"), {QStringLiteral("*.cpp")}, 10, {}, LiteralControlIds,
                                        "controls addressed by name, not number");
}

} // namespace
