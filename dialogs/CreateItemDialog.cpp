/*
 * Asks where a new item goes in the flow: five radio buttons whose checked index is exchanged with
 * m_nChoice. The caller sets m_nChoice, m_nFlowCount and m_bSelected before the dialog opens.
 * OnInitDialog first brings the choice into range, then disables the End, Before and After buttons
 * when the flow cannot offer them.
 */
#include "dialogs/CreateItemDialog.h"

#include "framework/ui/DataExchange.h"
#include "framework/ui/Translation.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

DCreateItem::DCreateItem(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Create new item"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Insert in the flow"), this);
    RegisterControl(IDC_FLOW_GROUP, group);
    auto* radios = new QVBoxLayout(group);
    // The order of these five calls fixes the indices DDX_Radio uses: 0 beginning, 1 end, 2
    // before, 3 after, 4 x,y.
    radios->addWidget(CreateRadio(IDC_AT_BEGINNING, "At the beginning", true));
    radios->addWidget(CreateRadio(IDC_AT_END, "At the end"));
    radios->addWidget(CreateRadio(IDC_BEFORE_SELECTED, "Before selected item"));
    radios->addWidget(CreateRadio(IDC_AFTER_SELECTED, "After selected item"));
    radios->addWidget(CreateRadio(IDC_AT_XY, "At x,y coordinate"));
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CreateButton(IDOK, "OK", true));
    buttons->addWidget(CreateButton(IDCANCEL, "Cancel"));
    layout->addLayout(buttons);
}

BOOL DCreateItem::OnInitDialog()
{
    // With an empty flow the choice is forced to 0, so m_nFlowCount 0 and m_nChoice 3 opens on At
    // the beginning.
    if (m_nFlowCount <= 0)
        m_nChoice = 0;
    // a choice that cannot be offered opens on the one always there
    const bool withSelection = m_nFlowCount > 0 && m_bSelected;
    if ((m_nChoice == 2 || m_nChoice == 3) && !withSelection)
        m_nChoice = 4;
    if (m_nChoice < 0 || m_nChoice > 4)
        m_nChoice = 4;
    EnableDlgItem(IDC_AT_END, m_nFlowCount > 0);
    EnableDlgItem(IDC_BEFORE_SELECTED, withSelection);
    EnableDlgItem(IDC_AFTER_SELECTED, withSelection);
    // The choice is settled and the buttons disabled before the base call, so whatever it does
    // with m_nChoice sees an index that is enabled.
    CDialog::OnInitDialog();
    TranslateWindow(this);
    return TRUE;
}

void DCreateItem::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_AT_BEGINNING, m_nChoice); }
