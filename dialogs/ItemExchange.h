// Data exchange of item fields, and small layout needs, that the item dialogs share.
#pragma once
#include "framework/core/CString.h"

#include <initializer_list>

class CDataExchange;
class CDialog;
class CWString;

// Colour swatches keep their size in crowded rows (their caption gives way instead).
void KeepColorSwatches(CDialog& dlg, std::initializer_list<int> ids);

// Lines of a multi-line box as the items keep them: "\r\n" between lines.
void DDX_TextLines(CDataExchange* pDX, int id, CWString& value);
// A one-line field of a mail header or an address: line breaks, loaded or pasted, are
// dropped, so that no header can be split.
void DDX_SingleLine(CDataExchange* pDX, int id, CString& value);
// A weight or style the item keeps as 0, 1 or 2 (inherit) in a check box: only 1 checks
// it, and a box left as it was keeps the stored value.
void DDX_InheritFlag(CDataExchange* pDX, int id, int& value);
// A size in points or pixels: shown only when above 0, an empty box stores 0; a size
// beyond most either way is refused.
void DDX_PositiveSize(CDataExchange* pDX, int id, int& value, int most);
// The same for a font size in points, checked by DDV_FontSize.
void DDX_FontSize(CDataExchange* pDX, int id, int& value);
// What a project holds (model/SizeLimits.h), checked against the control exchanged just
// before: a distance in pixels, a font size in points. A value past them is refused with
// the range, so that no entry makes a project the open refuses or a read changes.
void DDV_Distance(CDataExchange* pDX, int value);
void DDV_FontSize(CDataExchange* pDX, int value);
// A font size that is set as it stands (no style's size behind it): least up to the most.
void DDV_FontSize(CDataExchange* pDX, int value, int least);
