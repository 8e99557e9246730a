/*
 * Builds a tabbed or wizard dialog from property pages. AddPage registers pages, and Build (run
 * from OnInitDialog) lays them into a tab widget or a stacked widget with matching buttons.
 * SetActivePage moves between pages and initialises each one the first time it is shown. Pages
 * forward OK, Cancel and Enter to their sheet, which validates each initialised page on OK or
 * steps the wizard, letting the current page's hooks veto the step. The destructor detaches pages
 * from the sheet.
 */
#include "framework/ui/PropertySheet.h"
#include "framework/ui/AccessibleNames.h"

#include "framework/ui/Translation.h"
#include "framework/ui/EventGuard.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

CPropertyPage::CPropertyPage(const char* caption) : m_strCaption(caption)
{
    m_bTranslateOnInit = false; // the sheet translates its pages with itself
}

CPropertySheet::CPropertySheet(const char* caption, QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QString::fromUtf8(caption));
}

CPropertySheet::~CPropertySheet()
{
    // Pages usually live on their caller's stack: Qt must not delete them with the sheet.
    if (m_pTabs)
        m_pTabs->blockSignals(true);
    // Pages already deleted are skipped by the QPointer check; the rest lose their sheet pointer,
    // so their own OK and Cancel fall back to plain dialog behaviour.
    for (const QPointer<CPropertyPage>& page : m_pages)
        if (page) {
            page->m_pSheet = nullptr;
            page->setParent(nullptr);
        }
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_pSheet = this;
    m_pages.push_back(page);
}

void CPropertySheet::Build()
{
    // Only the first call builds; later calls leave the existing layout and pages as they are.
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    auto* layout = new QVBoxLayout(this);
    QWidget* host;
    if (m_bWizard) {
        m_pStack = new QStackedWidget(this);
        host = m_pStack;
    } else {
        m_pTabs = new QTabWidget(this);
        host = m_pTabs;
    }
    for (CPropertyPage* page : m_pages) {
        // Clearing the window flags embeds each page as a plain child widget of the host instead
        // of a separate window.
        page->setWindowFlags(Qt::Widget);
        if (m_pTabs)
            m_pTabs->addTab(page, page->m_strCaption.ToQString());
        else
            m_pStack->addWidget(page);
    }
    layout->addWidget(host, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (m_bWizard) {
        buttons->addWidget(CreateButton(ID_WIZBACK, "< Back"));
        buttons->addWidget(CreateButton(ID_WIZNEXT, "Next >", true));
        buttons->addWidget(CreateButton(ID_WIZFINISH, "Finish"));
        buttons->addWidget(CreateButton(IDCANCEL, "Cancel"));
        OnCommand(ID_WIZBACK, [this] { Back(); });
        OnCommand(ID_WIZNEXT, [this] { Next(); });
        OnCommand(ID_WIZFINISH, [this] { Finish(); });
    } else {
        buttons->addWidget(CreateButton(IDOK, "OK", true));
        buttons->addWidget(CreateButton(IDCANCEL, "Cancel"));
        // A click on a tab goes through SetActivePage so the page being left can refuse; a change
        // to the index already active is ignored.
        tessel::GuardedConnect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
            if (index != m_nActive)
                SetActivePage(index);
        });
    }
    layout->addLayout(buttons);
}

BOOL CPropertySheet::OnInitDialog()
{
    Build();
    TranslateWindow(this);
    // With no active page, the first SetActivePage asks no page to let go.
    m_nActive = -1;
    if (!m_pages.empty())
        SetActivePage(0);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    // Wizards check pages in Next and Finish, so only tab switches ask OnKillActive here. For
    // example, with tab 2 active and tab 0 clicked, a refusing page 2 puts the bar back on 2 with
    // signals blocked, so the tab handler is not re-entered.
    if (m_nActive >= 0 && m_nActive != index && !m_bWizard) {
        // Leaving a tab that refuses its values keeps it in front.
        if (!m_pages[size_t(m_nActive)]->OnKillActive()) {
            const QSignalBlocker block(m_pTabs);
            m_pTabs->setCurrentIndex(m_nActive);
            return FALSE;
        }
    }
    CPropertyPage* page = m_pages[size_t(index)];
    // A page's OnInitDialog runs once, on first display; OnOK later reads back only pages that got
    // this far.
    if (!page->m_bInitialised) {
        page->m_bInitialised = true;
        page->OnInitDialog();
    }
    m_nActive = index;
    if (m_pTabs) {
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(index);
    } else if (m_pStack)
        m_pStack->setCurrentIndex(index);
    page->OnSetActive();
    // the page's controls named for a screen reader, as a dialog's are
    tessel::NameControlsByTheirLabels(*page);
    return TRUE;
}

void CPropertySheet::SetWizardButtons(UINT flags)
{
    m_nWizardButtons = flags;
    EnableDlgItem(ID_WIZBACK, (flags & PSWIZB_BACK) != 0);
    EnableDlgItem(ID_WIZNEXT, (flags & PSWIZB_NEXT) != 0);
    EnableDlgItem(ID_WIZFINISH, (flags & PSWIZB_FINISH) != 0);
}

void CPropertySheet::OnOK()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        if (page->m_bInitialised && !page->UpdateData(TRUE)) {
            // With m_nActive at -1, SetActivePage jumps to the failing page without calling
            // OnKillActive on the current one.
            m_nActive = -1; // show it without asking the current page again
            SetActivePage(i);
            return;
        }
    }
    EndDialog(IDOK);
}

void CPropertySheet::PressDefault()
{
    if (!m_bWizard) {
        OnOK();
        return;
    }
    // Enter presses Next when it is visible and enabled, otherwise Finish; when neither is,
    // nothing happens.
    for (const int id : {ID_WIZNEXT, ID_WIZFINISH})
        if (QWidget* button = GetDlgItem(id); button && !button->isHidden() && button->isEnabled()) {
            id == ID_WIZNEXT ? Next() : Finish();
            return;
        }
}

void CPropertyPage::OnOK()
{
    // After the sheet has ended, OK on a page does nothing; a page outside any sheet acts as an
    // ordinary dialog.
    if (m_pSheet && !m_pSheet->IsEnded())
        m_pSheet->PressDefault();
    else if (!m_pSheet)
        CDialog::OnOK();
}

void CPropertyPage::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a plain Enter (the keypad one included) on a page inside a sheet is taken over; all
    // other keys get the dialog's usual handling.
    if (!enter || !m_pSheet || (event->modifiers() & ~Qt::KeypadModifier)) {
        CDialog::keyPressEvent(event);
        return;
    }
    tessel::GuardEvent([this] { OnOK(); });
}

void CPropertyPage::OnCancel()
{
    if (m_pSheet && !m_pSheet->IsEnded())
        m_pSheet->OnCancel();
    else if (!m_pSheet)
        CDialog::OnCancel();
}

void CPropertySheet::Next()
{
    // On the last page Next does nothing; a refusing OnKillActive or a nonzero OnWizardNext also
    // keeps the page.
    if (m_nActive < 0 || m_nActive + 1 >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[size_t(m_nActive)];
    if (!page->OnKillActive() || page->OnWizardNext() != 0)
        return;
    SetActivePage(m_nActive + 1);
}

void CPropertySheet::Back()
{
    // Back does not call OnKillActive, so going backwards leaves the page's values unchecked.
    if (m_nActive <= 0)
        return;
    CPropertyPage* page = m_pages[size_t(m_nActive)];
    if (page->OnWizardBack() != 0)
        return;
    SetActivePage(m_nActive - 1);
}

void CPropertySheet::Finish()
{
    if (m_nActive < 0)
        return;
    CPropertyPage* page = m_pages[size_t(m_nActive)];
    if (!page->OnKillActive() || !page->OnWizardFinish())
        return;
    // The sheet ends with ID_WIZFINISH rather than IDOK.
    EndDialog(ID_WIZFINISH);
}
