// The glyph picker of Insert/Symbol: a grid of one symbol font's glyphs and the list of
// symbol fonts. A click on a glyph is the OK; closing the window is the Cancel.
#pragma once
#include "framework/core/CString.h"
#include "framework/ui/Dialog.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <bitset>

// 16 columns by 14 rows of the codes 33 to 256, drawn as the Symbol item renders them.
// The keyboard reaches it too: the arrows move a framed cell, Return chooses its glyph.
class CSymbolGrid : public QWidget {
public:
    explicit CSymbolGrid(QWidget* parent = nullptr);

    static constexpr int kColumns = 16, kRows = 14, kFirstCode = 33;
    // The code of the cell under a point of the grid; -1 outside it.
    int CodeAt(QPoint point) const;
    QSize sizeHint() const override;
    // Whether the face draws the code's glyph itself: only those cells can be chosen;
    // the others are greyed (a font without the glyph would insert an empty symbol).
    bool Offers(int code) const;

    // The cell the keyboard is on (framed while the grid has the focus): its code.
    int FocusCode() const;

    int m_nChar = 0;
    CString m_strFace = "Wingdings";

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The glyph of the code chosen, the dialog ended with OK; nothing for a cell that offers none.
    void Choose(int code);

    mutable int m_nFocusCode = 0;     // 0: not placed yet (the first cell the face offers)
    mutable CString m_strCheckedFace; // the face m_offered was found for
    mutable std::bitset<256> m_offered;
};

// The faces offered: the symbol families Qt knows, then the symbol faces the font
// configuration maps to a substitute, each once.
QStringList SymbolFontFaces();

class DSymbolPicker : public CDialog {
public:
    // The dialog's controls.
    enum : UINT { kGrid = 1000, kFont = 1011 };

    explicit DSymbolPicker(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    CSymbolGrid* Grid() const { return m_pGrid; }
    // The list shown; the opener may replace it before the dialog opens.
    QStringList m_faces = SymbolFontFaces();

private:
    void OnFontChange();
    CSymbolGrid* m_pGrid = nullptr;
};
