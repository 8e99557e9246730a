// Raw code dialogs: HTML (with a toolbar that wraps the selection in tags), HEAD code and
// JavaScript, and the two small dialogs of the HTML toolbar. Each edits a copy of the text
// that the caller takes back after OK; Tab and Enter are typed into the text.
#pragma once
#include "controls/DialogTemplate.h"
#include "dialogs/TextToolbarIds.h"
#include "framework/ui/Dialog.h"
#include "model/WString.h"

class CDialogToolBar;
class QPlainTextEdit;

// The HTML dialog's own toolbar commands; the rest are shared with the rich-text editor.
enum : UINT {
    ID_HTML_IMAGE = 33026,
    ID_HTML_H1 = 33020,
    ID_HTML_H2 = 33021,
    ID_HTML_H3 = 33022,
    ID_HTML_H4 = 33023,
    ID_HTML_H5 = 33024,
    ID_HTML_H6 = 33025,
};

extern const DlgTemplate kHtmlTemplate;
extern const DlgTemplate kHeadCodeTemplate;
extern const DlgTemplate kJavaScriptTemplate;
extern const DlgTemplate kHtmlLinkTemplate;
extern const DlgTemplate kHtmlImageTemplate;

// What the three code dialogs share: the code box, the caller's caption.
class DCodeTextBase : public CDialog {
public:
    // The dialogs' controls.
    enum : UINT { kCode = 1000 };

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    QPlainTextEdit* Editor() const { return m_pEdit; }

    CWString m_strCode;
    CString m_strCaption; // replaces the dialog's caption when not empty

protected:
    DCodeTextBase(QWidget* parent, const DlgTemplate& table);
    QPlainTextEdit* m_pEdit = nullptr;
};

class DHtml : public DCodeTextBase {
public:
    explicit DHtml(QWidget* parent = nullptr);
    // Puts open before and close after the selection, then selects the text between them.
    void WrapSelection(const QString& open, const QString& close);
    CDialogToolBar* ToolBar() const { return m_pToolBar; }

    COLORREF m_crText = 0; // the colour command's last colour

private:
    void OnColor();
    void OnLink();
    void OnImage();
    CDialogToolBar* m_pToolBar = nullptr;
};

class DHeadCode : public DCodeTextBase {
public:
    explicit DHeadCode(QWidget* parent = nullptr);
};

class DJavaScript : public DCodeTextBase {
public:
    explicit DJavaScript(QWidget* parent = nullptr);
};

class DHtmlLink : public CDialog {
public:
    // The dialog's controls.
    enum : UINT { kAddress = 1000, kNewWindow = 1001 };

    explicit DHtmlLink(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bNewWindow = 0;
    CString m_strAddress;
};

class DHtmlImage : public CDialog {
public:
    // The dialog's controls.
    enum : UINT { kAddress = 1000, kNewWindow = 1001, kSource = 1002 };

    explicit DHtmlImage(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bNewWindow = 0;
    CString m_strAddress;
    CString m_strSource;
};

// The opening text of a link to address (its quotes and ampersands escaped).
QString HtmlLinkOpening(const CString& address, bool newWindow);
