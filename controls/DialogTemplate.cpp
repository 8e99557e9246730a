/*
 * Builds a dialog from a table of control entries: each entry becomes a registered control of its
 * kind, and an entry flagged kDlgBeside joins the row of the entry before it. A row of nothing but
 * buttons becomes a right-aligned strip, and when it is the last row it sits below the grid. Other
 * rows put their first control in the left column and the rest in a horizontal layout on the
 * right, where fields share the spare width. After layout the radio grouping is set on the dialog
 * from the table's flags.
 */
#include "controls/DialogTemplate.h"

#include "controls/ColorControl.h"
#include "framework/ui/Translation.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <cstring>

std::vector<CString> DlgEntries(const DlgControl& row)
{
    std::vector<CString> out;
    if (!row.entries)
        return out;
    const char* start = row.entries;
    // Splits at each '|' and at the end: "a||b" gives "a", "" and "b", an empty string gives one
    // empty entry and a trailing '|' adds an empty last entry.
    for (const char* p = start;; ++p) {
        if (*p == '|' || *p == 0) {
            out.push_back(CString(std::string(start, p).c_str()));
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return out;
}

int AddressFieldWidth(const QWidget& field)
{
    // The width of a long sample address in the field's own font, so the minimum width follows the
    // font rather than a fixed pixel count.
    return field.fontMetrics().horizontalAdvance(QStringLiteral("https://www.example.com/pictures/summer/beach-1.jpg"));
}

namespace {

QWidget* MakeControl(CDialog& dlg, const DlgControl& row, const DlgCustomFactory& custom)
{
    const char* text = row.text ? row.text : "";
    switch (row.kind) {
    case DlgKind::Static:
    case DlgKind::Group: {
        auto* label = new QLabel(QString::fromUtf8(text), &dlg);
        // A label says what it says: a lone tag ("<head>") is no markup to render away.
        label->setTextFormat(Qt::PlainText);
        // strlen counts bytes of the UTF-8 text, so non-ASCII captions reach the wrapping
        // threshold with fewer characters.
        label->setWordWrap(std::strlen(text) > 60);
        if (row.kind == DlgKind::Group) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        // Labels with IDC_STATIC are left out of the dialog's registered controls.
        if (row.id != IDC_STATIC)
            dlg.AddControl(row.id, label);
        return label;
    }
    case DlgKind::Edit: {
        QLineEdit* e = dlg.CreateEdit(row.id);
        e->setReadOnly(row.flags & kDlgReadOnly);
        return e;
    }
    case DlgKind::MultiEdit: {
        QPlainTextEdit* e = dlg.CreateMultiLineEdit(row.id);
        e->setReadOnly(row.flags & kDlgReadOnly);
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
        if (row.flags & kDlgCode)
            KeepTabInText(e);
        return e;
    }
    case DlgKind::Button: return dlg.CreateButton(row.id, text, row.flags & kDlgDefault);
    case DlgKind::Check: return dlg.CreateCheck(row.id, text);
    case DlgKind::Radio: return dlg.CreateRadio(row.id, text, row.flags & kDlgGroup);
    case DlgKind::Combo:
    case DlgKind::EditCombo: {
        QComboBox* c = dlg.CreateCombo(row.id, {}, row.kind == DlgKind::EditCombo);
        for (const CString& entry : DlgEntries(row))
            c->addItem(entry.ToQString());
        // The combo starts with no entry shown.
        c->setCurrentIndex(-1);
        // Entries are marked so that they are not translated, unlike captions.
        c->setProperty(kNoTranslateProperty, true);
        c->setMaxVisibleItems(16);
        return c;
    }
    case DlgKind::List: {
        QListWidget* l = dlg.CreateList(row.id);
        for (const CString& entry : DlgEntries(row))
            l->addItem(entry.ToQString());
        l->setProperty(kNoTranslateProperty, true);
        return l;
    }
    case DlgKind::Color: {
        // The caption is a label beside the swatch, so that it is translated as labels are.
        auto* box = new QWidget(&dlg);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        // The button gets an empty caption; the text goes to the label, which takes the remaining
        // width with stretch 1.
        h->addWidget(CreateColorButton(&dlg, row.id, "", row.flags & kDlgNoColor));
        h->addWidget(new QLabel(QString::fromUtf8(text), box), 1);
        return box;
    }
    case DlgKind::Custom: {
        // A missing factory or a null result gives an empty placeholder, so the id is still
        // registered and the layout still gets a widget.
        QWidget* w = custom ? custom(dlg, row) : nullptr;
        if (!w)
            w = new QWidget(&dlg);
        dlg.AddControl(row.id, w);
        return w;
    }
    }
    return nullptr;
}

bool IsField(DlgKind kind)
{
    // The kinds that get stretch factor 1 in a row and so share its spare width.
    return kind == DlgKind::Edit || kind == DlgKind::MultiEdit || kind == DlgKind::Combo || kind == DlgKind::EditCombo
        || kind == DlgKind::List || kind == DlgKind::Custom;
}

bool IsButtonRow(const std::vector<const DlgControl*>& row)
{
    for (const DlgControl* c : row)
        if (c->kind != DlgKind::Button)
            return false;
    return true;
}
} // namespace

QGridLayout* BuildDialog(CDialog& dlg, const DlgTemplate& table, const DlgCustomFactory& custom)
{
    dlg.setWindowTitle(QString::fromUtf8(table.caption));
    dlg.m_bTranslateOnInit = table.translate;
    // Rows as the table gives them.
    std::vector<std::vector<const DlgControl*>> rows;
    // The first control always starts a row, even when flagged kDlgBeside; controls A, B (beside)
    // and C give rows [A, B] and [C].
    for (const DlgControl& c : table.controls) {
        if (rows.empty() || !(c.flags & kDlgBeside))
            rows.emplace_back();
        rows.back().push_back(&c);
    }
    auto* outer = new QVBoxLayout(&dlg);
    auto* grid = new QGridLayout;
    // The grid gets the stretch, so a final button row added below it stays at the bottom edge.
    outer->addLayout(grid, 1);
    int r = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (IsButtonRow(row)) {
            // A row of push buttons is right-aligned; the last one closes the dialog.
            auto* h = new QHBoxLayout;
            h->addStretch();
            for (const DlgControl* c : row)
                h->addWidget(MakeControl(dlg, *c, custom));
            // Only the last row goes below the grid; an earlier button row spans both grid columns
            // where it stands.
            if (i + 1 == rows.size())
                outer->addLayout(h);
            else
                grid->addLayout(h, r++, 0, 1, 2);
            continue;
        }
        // The first control in the label column, the rest beside it; fields take the width.
        QWidget* first = MakeControl(dlg, *row[0], custom);
        if (row[0]->flags & kDlgAddress)
            first->setMinimumWidth(AddressFieldWidth(*first));
        if (row.size() == 1) {
            // A lone control spans both columns.
            grid->addWidget(first, r++, 0, 1, 2);
            continue;
        }
        grid->addWidget(first, r, 0);
        auto* rest = new QHBoxLayout;
        bool stretched = false;
        for (size_t k = 1; k < row.size(); ++k) {
            const bool field = IsField(row[k]->kind);
            stretched = stretched || field;
            QWidget* control = MakeControl(dlg, *row[k], custom);
            // what an address field holds is read without scrolling through it
            if (row[k]->flags & kDlgAddress)
                control->setMinimumWidth(AddressFieldWidth(*control));
            rest->addWidget(control, field ? 1 : 0);
        }
        // With no field in the row, a trailing stretch keeps the controls packed to the left
        // instead of spread out.
        if (!stretched)
            rest->addStretch(1);
        grid->addLayout(rest, r++, 1);
    }
    // The right column takes all extra width; the label column keeps its natural width.
    grid->setColumnStretch(1, 1);
    // A control that is not a radio ends the radio group before it, unless it stands
    // between the group's radios.
    for (const DlgControl& c : table.controls)
        if (c.id != IDC_STATIC && c.kind != DlgKind::Radio && !(c.flags & kDlgInGroup))
            dlg.SetGroupStart(c.id, true);
    return grid;
}
