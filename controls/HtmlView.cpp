/*
 * Shows a generated page in a fixed-size preview dialog: a browser widget fills the space above a
 * Close button, sized from m_nContentWidth and m_nContentHeight. GeneratePagePreview publishes the
 * project into an output folder and returns the local path of the given page, and
 * ShowInDefaultBrowser hands a target to the shell.
 */
#include "controls/HtmlView.h"

#include "document/Generate.h"
#include "document/KJDoc.h"
#include "framework/core/MessageBox.h"
#include "framework/ui/Shell.h"
#include "model/Page.h"
#include "model/PublishContext.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

// When set, OnInitDialog makes no browser and shows the same message as a failed creation.
bool DPreview::s_bFailBrowserCreation = false;

DPreview::DPreview(QWidget* parent) : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Preview Browser"));
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint)
                   & ~Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CreateButton(IDCANCEL, "Close"));
    buttons->setContentsMargins(4, 0, 4, 0);
    layout->addLayout(buttons);
}

BOOL DPreview::OnInitDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDialog::OnInitDialog();
    // The width is the content width plus 10, never below 300, and the height is the content
    // height plus 40: 200×150 content gives 300×190.
    const int w = std::max(300, m_nContentWidth + 10);
    const int h = m_nContentHeight + 40;
    setFixedSize(w, h);
    // Centred in the available area of the parent's screen, or of the primary screen when there is
    // no parent.
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(w / 2, h / 2));

#ifdef TESSEL_HAS_WEB
    if (!s_bFailBrowserCreation)
        m_pBrowser = new CFHTMLView(this);
#endif
    if (!m_pBrowser) {
        AfxMessageBox("Can't create browser window.", MB_ICONSTOP);
    } else {
#ifdef TESSEL_HAS_WEB
        m_pBrowser->setObjectName(QStringLiteral("PreviewBrowser"));
        // The browser goes above the button row with stretch 1, and the item now at index 1, the
        // stretch added in the constructor, is removed so the browser takes that space.
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_pBrowser, 1);
        layout()->removeItem(layout()->itemAt(1)); // the placeholder stretch
        m_pBrowser->show();
        if (!m_strAddress.IsEmpty())
            m_pBrowser->Navigate2(m_strAddress);
#endif
    }
    setWindowTitle(m_strCaption.ToQString());
    if (QWidget* close = GetDlgItem(IDCANCEL))
        close->setFocus();
    QApplication::restoreOverrideCursor();
    // Returns FALSE because focus was set on Close above.
    return FALSE;
}

CString GeneratePagePreview(CKJDoc& doc, CPage* page, int mode, const CString& folder, CString* error)
{
    if (!page)
        return CString();
    CPublishContext context;
    context.m_strOutputFolder = folder;
    // An empty folder stays empty; otherwise a '/' is added when missing.
    if (!context.m_strOutputFolder.IsEmpty() && context.m_strOutputFolder.Right(1) != "/")
        context.m_strOutputFolder += "/";
    context.m_nMode = mode;
    // Every item is generated, not only changed ones.
    context.m_bUploadAll = 1;
    // Any result other than 1 counts as failure and gives an empty path.
    if (GenerateWebsite(doc, context, error) != 1)
        return CString();
    // The page's local path is read after generation has run.
    return page->m_strLocalPath;
}

bool ShowInDefaultBrowser(const CString& target) { return ShellOpenOrReport(target) != FALSE; }
