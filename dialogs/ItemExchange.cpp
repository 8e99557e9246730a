/*
 * Provides exchange helpers shared by the item dialogs, built on the framework's DDX and DDV
 * calls. Each DDX_ helper adjusts the value on the way into the control, exchanges it, and writes
 * it back only when pDX is saving.
 */
#include "dialogs/ItemExchange.h"

#include "framework/ui/DataExchange.h"
#include "framework/ui/Dialog.h"
#include "model/SizeLimits.h"
#include "model/WString.h"

#include <QtCore/QString>

void DDX_TextLines(CDataExchange* pDX, int id, CWString& value)
{
    QString text;
    if (!pDX->m_bSaveAndValidate)
        text = value.ToQString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    DDX_Text(pDX, id, text);
    if (pDX->m_bSaveAndValidate)
        value.SetQString(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                             .left(655000));
}

void DDX_SingleLine(CDataExchange* pDX, int id, CString& value)
{
    auto strip = [](CString& s) {
        s.Replace("\r", "");
        s.Replace("\n", "");
    };
    CString text = value;
    if (!pDX->m_bSaveAndValidate)
        strip(text);
    DDX_Text(pDX, id, text);
    if (pDX->m_bSaveAndValidate) {
        strip(text);
        value = text;
    }
}

void DDX_InheritFlag(CDataExchange* pDX, int id, int& value)
{
    // Example: a stored 2 shows unchecked; left alone it stays 2, and checked it becomes 1.
    int on = value == 1;
    const int was = on;
    DDX_Check(pDX, id, on);
    if (pDX->m_bSaveAndValidate && on != was)
        value = on;
}

namespace {

template <class Check> void ExchangePositive(CDataExchange* pDX, int id, int& value, Check&& check)
{
    // On load, a zero or negative value shows as 0. On save, shown is overwritten by the control,
    // and check runs in both directions.
    int shown = pDX->m_bSaveAndValidate || value > 0 ? value : 0;
    DDX_TextBlankZero(pDX, id, shown);
    check(shown);
    if (pDX->m_bSaveAndValidate)
        value = shown;
}

} // namespace

void DDX_PositiveSize(CDataExchange* pDX, int id, int& value, int most)
{
    ExchangePositive(pDX, id, value, [&](int shown) { DDV_MinMaxInt(pDX, shown, -most, most); });
}

void DDX_FontSize(CDataExchange* pDX, int id, int& value)
{
    ExchangePositive(pDX, id, value, [&](int shown) { DDV_FontSize(pDX, shown); });
}

void DDV_Distance(CDataExchange* pDX, int value) { DDV_MinMaxInt(pDX, value, -kMaxLayoutDistance, kMaxLayoutDistance); }

void DDV_FontSize(CDataExchange* pDX, int value) { DDV_MinMaxInt(pDX, value, -kMaxFontSize, kMaxFontSize); }

void DDV_FontSize(CDataExchange* pDX, int value, int least) { DDV_MinMaxInt(pDX, value, least, kMaxFontSize); }

void KeepColorSwatches(CDialog& dlg, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (QWidget* swatch = dlg.GetDlgItem(id))
            swatch->setMinimumSize(swatch->sizeHint());
}
