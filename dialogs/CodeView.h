// Code View shows generated text (HTML of an item, a page, a dialog's output) read-only;
// the CSS dialog shows the site's stylesheet under its file name.
#pragma once
#include "framework/ui/Dialog.h"

class DCodeView : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kCode = 1000,
    };

    explicit DCodeView(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    CString m_strText;    // UTF-8
    CString m_strCaption; // appended to the caption after " : " when not empty
};

class DCss : public CDialog {
public:
    // The dialog's controls.
    enum : UINT {
        kCode = DCodeView::kCode, // the shared code box setup addresses both as one
    };

    explicit DCss(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    CString m_strFileName; // the caption
    CString m_strCss;      // the generated stylesheet, shown read-only
};
