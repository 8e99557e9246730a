/*
 * Draws a clickable, keyboard-driven grid of one symbol face's glyphs and wraps it with a face
 * list in DSymbolPicker. The grid caches which codes the face draws in m_offered, rebuilt whenever
 * m_strFace differs from m_strCheckedFace, so a face change only needs a repaint. Painting, mouse
 * and keys share m_nFocusCode; a click or Return goes through Choose, which stores m_nChar and
 * closes the enclosing CDialog with OK. DSymbolPicker fills the combo from m_faces in OnInitDialog
 * and pushes the chosen face into the grid through OnFontChange.
 */
#include "dialogs/SymbolPicker.h"
#include "framework/ui/EventGuard.h"

#include "framework/core/Gdi.h"
#include "model/items/SymbolItem.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {
// 16 x 14 = 224 cells starting at 33 end at 33 + 224 - 1 = 256; Offers stops at 255, so that cell
// never shows a glyph.
constexpr int kLastCode = CSymbolGrid::kFirstCode + CSymbolGrid::kColumns * CSymbolGrid::kRows - 1; // 256, empty

// A cell whose glyph the face does not have.
const QColor kUnofferedCell(232, 232, 232);

// Painting and Offers both build the font from this, so the glyphs tested are the glyphs drawn.
LOGFONT GlyphLogFont(const CString& face)
{
    LOGFONT lf;
    SetLogFontFace(lf, face.GetString());
    lf.lfCharSet = SYMBOL_CHARSET;
    return lf;
}
} // namespace

CSymbolGrid::CSymbolGrid(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// The focus is placed lazily on the first code the face offers, or on kFirstCode if none is
// offered; it then stays until a click or arrow key moves it, also across face changes.
int CSymbolGrid::FocusCode() const
{
    if (m_nFocusCode == 0) {
        m_nFocusCode = kFirstCode;
        for (int code = kFirstCode; code < kLastCode; ++code)
            if (Offers(code)) {
                m_nFocusCode = code;
                break;
            }
    }
    return m_nFocusCode;
}

QSize CSymbolGrid::sizeHint() const { return {kColumns * 28, kRows * 28}; }

// In a 448 by 392 grid each cell is 28 by 28, so the point (60, 30) is column 2, row 1, code 33 +
// 2 + 16 = 51; std::min keeps rounding on the far edges inside the last column and row.
int CSymbolGrid::CodeAt(QPoint point) const
{
    if (width() <= 0 || height() <= 0 || point.x() < 0 || point.y() < 0 || point.x() >= width()
        || point.y() >= height())
        return -1;
    const double cw = double(width()) / kColumns, ch = double(height()) / kRows;
    const int column = std::min(kColumns - 1, int(point.x() / cw)), row = std::min(kRows - 1, int(point.y() / ch));
    return kFirstCode + column + row * kColumns;
}

bool CSymbolGrid::Offers(int code) const
{
    if (code < kFirstCode || code > 255)
        return false;
    // The bitset is rebuilt once per face, testing every code from 33 to 255, and then reused by
    // every paint and choice until m_strFace changes.
    if (m_strCheckedFace != m_strFace) {
        // The face's own glyphs: what another font would fill in is not a symbol of it,
        // and a code that nothing draws would be an empty item.
        const LOGFONT lf = GlyphLogFont(m_strFace);
        const QFontMetrics metrics(QFontFromLogFont(lf));
        m_offered.reset();
        for (int c = kFirstCode; c <= 255; ++c) {
            const QList<uint> glyph = SymbolGlyphText(lf, BYTE(c)).toUcs4();
            // A code counts only if the first character of its text is printable, not a space, and
            // present in the face's own metrics.
            m_offered[c] = !glyph.isEmpty() && QChar::isPrint(char32_t(glyph[0])) && !QChar::isSpace(char32_t(glyph[0]))
                && metrics.inFontUcs4(glyph[0]);
        }
        m_strCheckedFace = m_strFace;
    }
    return m_offered[code];
}

void CSymbolGrid::paintEvent(QPaintEvent*)
{
    tessel::GuardEvent(
        [&] {
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
            const double cw = double(width()) / kColumns, ch = double(height()) / kRows;
            const LOGFONT lf = GlyphLogFont(m_strFace);
            QFont font = QFontFromLogFont(lf);
            // A point font of cell height x 6 tenths of a point, as the glyphs were always sized.
            font.setPointSizeF(std::max(1.0, std::floor(ch * 6.0) / 10.0));
            p.setFont(font);
            p.setPen(Qt::black);
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column) {
                    const int code = kFirstCode + column + row * kColumns;
                    if (code > 255)
                        continue; // the last cell stays empty
                    const QRectF cell(column * cw, row * ch, cw, ch);
                    // A code the face lacks gets a grey cell and no glyph.
                    if (!Offers(code)) {
                        p.fillRect(cell, kUnofferedCell);
                        continue;
                    }
                    p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, SymbolGlyphText(lf, BYTE(code)));
                }
            if (hasFocus()) {
                // the keyboard's cell: a frame in the highlight colour, inside the cell
                const int code = FocusCode() - kFirstCode;
                const QRectF cell((code % kColumns) * cw, (code / kColumns) * ch, cw, ch);
                p.setPen(QPen(palette().color(QPalette::Highlight), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(cell.adjusted(1, 1, -1, -1));
            }
        },
        tessel::FailureNotice::Later);
}

void CSymbolGrid::mousePressEvent(QMouseEvent* event)
{
    tessel::GuardEvent([&] {
        if (event->button() != Qt::LeftButton)
            return;
        // Any cell, even a grey one or the empty last one, becomes the focus cell; Choose then
        // decides whether anything is picked.
        const int code = CodeAt(event->position().toPoint());
        if (code < 0)
            return;
        m_nFocusCode = code;
        update();
        Choose(code);
    });
}

void CSymbolGrid::keyPressEvent(QKeyEvent* event)
{
    tessel::GuardEvent([&] {
        // Arrows clamp at the edges without wrapping, so Left on column 0 stays there; other keys
        // go to QWidget so they can reach the parent.
        const int at = FocusCode() - kFirstCode;
        int column = at % kColumns, row = at / kColumns;
        switch (event->key()) {
        case Qt::Key_Left: column = std::max(0, column - 1); break;
        case Qt::Key_Right: column = std::min(kColumns - 1, column + 1); break;
        case Qt::Key_Up: row = std::max(0, row - 1); break;
        case Qt::Key_Down: row = std::min(kRows - 1, row + 1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: Choose(FocusCode()); return;
        default: QWidget::keyPressEvent(event); return;
        }
        m_nFocusCode = kFirstCode + column + row * kColumns;
        update();
    });
}

void CSymbolGrid::focusInEvent(QFocusEvent* event)
{
    tessel::GuardEvent([&] {
        // Both focus handlers repaint, since the focus frame is drawn only while the grid has the
        // focus.
        QWidget::focusInEvent(event);
        update();
    });
}

void CSymbolGrid::focusOutEvent(QFocusEvent* event)
{
    tessel::GuardEvent([&] {
        QWidget::focusOutEvent(event);
        update();
    });
}

void CSymbolGrid::Choose(int code)
{
    // The empty last cell and a glyph the face lacks choose nothing.
    if (code < kFirstCode || code >= kLastCode || !Offers(code))
        return;
    m_nChar = code;
    // window() is the top-level widget; when it is a CDialog, OnOK ends it with OK and the opener
    // reads m_nChar.
    if (auto* dlg = dynamic_cast<CDialog*>(window()))
        dlg->OnOK();
}

QStringList SymbolFontFaces()
{
    // Families Qt classes as symbol fonts come first; the three named faces are appended only when
    // absent, compared without case.
    QStringList faces = QFontDatabase::families(QFontDatabase::Symbol);
    for (const char* mapped : {"Symbol", "Webdings", "Wingdings"})
        if (!faces.contains(QString::fromLatin1(mapped), Qt::CaseInsensitive))
            faces.append(QString::fromLatin1(mapped));
    return faces;
}

DSymbolPicker::DSymbolPicker(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Symbol"));
    m_bTranslateOnInit = false; // the window stays as built
    auto* layout = new QVBoxLayout(this);
    m_pGrid = AddControl(kGrid, new CSymbolGrid(this));
    QComboBox* fonts = CreateCombo(kFont);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(fonts);
    OnNotify(kFont, CBN_SELCHANGE, [this] { OnFontChange(); });
}

BOOL DSymbolPicker::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* fonts = qobject_cast<QComboBox*>(GetDlgItem(kFont));
    {
        // Signals are blocked while the list is refilled, so clearing and adding items call no
        // OnFontChange; index -1 leaves no face chosen.
        const QSignalBlocker quiet(fonts);
        fonts->clear();
        fonts->addItems(m_faces);
        fonts->setCurrentIndex(-1);
    }
    // The first face starting with Wingdings is selected and sent to the grid explicitly; with
    // none, the combo shows nothing and the grid keeps its own m_strFace.
    for (int i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].startsWith(QStringLiteral("Wingdings"), Qt::CaseInsensitive)) {
            fonts->setCurrentIndex(i);
            OnFontChange();
            break;
        }
    // the keyboard starts on the glyphs
    m_pGrid->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

void DSymbolPicker::OnFontChange()
{
    auto* fonts = qobject_cast<QComboBox*>(GetDlgItem(kFont));
    // Index -1 means no face is chosen, so the grid's face is left as it is.
    if (fonts->currentIndex() < 0)
        return;
    m_pGrid->m_strFace = CString::FromQString(fonts->currentText());
    // repaint draws at once, and the changed face makes Offers rebuild m_offered during that
    // paint.
    m_pGrid->repaint();
}
