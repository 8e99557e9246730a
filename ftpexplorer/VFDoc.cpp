/*
 * Ties an FTP window's menu commands to handlers that connect, disconnect, edit the connection
 * settings, open standard local folders and run uploads, downloads and deletes over the current
 * selection. The settings, the connection and the selection are handled through data-side calls
 * such as Connect, LoadFtpFile and DeleteRemoteSelection. The two panes learn of each change only
 * through UpdateAllViews hints, and hints about the remote side go out with the local pane as
 * sender. Each transfer or delete ends by clearing the selection and relisting the side it
 * changed.
 */
#include "ftpexplorer/VFDoc.h"
#include "framework/core/CArchive.h"
#include "framework/core/MessageBox.h"
#include "ftpexplorer/FileListView.h"
#include "ftpexplorer/FtpDialogs.h"
#include "ftpexplorer/FtpShell.h"
#include "ftpexplorer/FtpTranslate.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>

// Qt stacks override cursors, so each BeginWaitCursor needs exactly one EndWaitCursor to bring
// back the previous cursor.
void BeginWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
void EndWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

CVFDoc::CVFDoc()
{
    OnCommand(ID_FTP_CONNECT, [this] { OnConnect(); });
    // Connect is enabled only while there is no connection. This update handler also refreshes the
    // path bar, so the bar follows every command-state update.
    OnUpdateCommand(ID_FTP_CONNECT, [this](CCmdUI* ui) {
        ui->Enable(!m_pConnection);
        UpdatePathBar();
    });
    OnCommand(ID_FTP_DISCONNECT, [this] { Disconnect(); });
    OnUpdateCommand(ID_FTP_DISCONNECT, [this](CCmdUI* ui) { ui->Enable(m_pConnection != nullptr); });
    OnCommand(ID_FTP_PROPERTIES, [this] { OnConnectionProperties(); });
    OnCommand(ID_FTP_REFRESH, [this] { OnRefresh(); });
    for (UINT id : {ID_FTP_DESKTOP, ID_FTP_MY_DOCUMENTS, ID_FTP_MY_PICTURES, ID_FTP_MY_MUSIC, ID_FTP_MY_VIDEO})
        OnCommand(id, [this, id] { OnSpecialFolder(id); });
}

CVFDoc::~CVFDoc()
{
    // The panes may outlive the document by a moment (their frame goes later).
    if (m_pLocalView)
        m_pLocalView->SetDocument(nullptr);
    if (m_pRemoteView)
        m_pRemoteView->SetDocument(nullptr);
    // Blanks the path bar so that it stops showing this document's folders.
    if (dravix::CMainFrame* main = FtpMainFrame())
        main->SetPathTexts(CString(), CString());
    ClearSelection();
}

BOOL CVFDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_strLocalFolder = CString::FromQString(QDir::currentPath());
    // Adds a trailing slash so that names can be joined to the folder: "/home/u" becomes
    // "/home/u/", and an empty path becomes "/".
    if (m_strLocalFolder.IsEmpty() || m_strLocalFolder[m_strLocalFolder.GetLength() - 1] != '/')
        m_strLocalFolder += '/';
    return TRUE;
}

BOOL CVFDoc::OnOpenDocument(const CString& path)
{
    // Only archive and file exceptions turn into a message and FALSE; any other exception leaves
    // this method.
    try {
        LoadFtpFile(path);
    } catch (const CArchiveException&) {
        AfxMessageBox(FtpFormat("The file %s is damaged or is not an FTP connection file.", {path.GetString()}),
                      MB_OK | MB_ICONERROR);
        return FALSE;
    } catch (const CFileException&) {
        AfxMessageBox(FtpFormat("Can not open the file %s.", {path.GetString()}), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CVFDoc::OnSaveDocument(const CString& path)
{
    try {
        SaveFtpFile(path);
    } catch (const CFileException&) {
        AfxMessageBox(FtpFormat("Can not save the file %s.", {path.GetString()}), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The flag is cleared only after the whole file was written, so after a failure the document
    // stays modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

CView* CVFDoc::LocalViewAsSender() const { return m_pLocalView; }

void CVFDoc::OnConnect()
{
    // With no host yet, the settings dialog opens first; if the user still leaves the host empty,
    // no connection is attempted.
    if (m_strHost.IsEmpty()) {
        OnConnectionProperties();
        if (m_strHost.IsEmpty())
            return;
    }
    if (!Connect()) {
        OnConnectionProperties(); // the user corrects the details; no new attempt by itself
        return;
    }
    // Folders are taken before they are listed, and remote hints go out only when the connection
    // came up.
    UpdateAllViews(nullptr, HINT_TAKE_CURRENT_FOLDER);
    UpdateAllViews(nullptr, HINT_LIST_LOCAL);
    if (m_pConnection) {
        UpdateAllViews(LocalViewAsSender(), HINT_TAKE_REMOTE_FOLDER);
        UpdateAllViews(LocalViewAsSender(), HINT_LIST_REMOTE);
    }
}

void CVFDoc::Disconnect()
{
    DisconnectConnection();
    UpdateAllViews(LocalViewAsSender(), HINT_CONNECTION_CLOSED);
}

bool CVFDoc::EnsureConnection()
{
    // A connection counts as alive only if its current-folder request succeeds. A dead one is
    // dropped and replaced by a fresh OnConnect, and the result is checked again, so a failed
    // reconnect yields false.
    if (IsConnectionAlive())
        return true;
    WithWaitCursor([this] {
        if (m_pConnection)
            Disconnect();
        OnConnect();
    });
    return IsConnectionAlive();
}

void CVFDoc::OnConnectionProperties()
{
    CConnectionDlg dlg(FtpMainFrame());
    // The dialog works on copies, and nothing changes unless the user closes it with OK.
    dlg.m_strHost = m_strHost;
    dlg.m_strLocalFolder = m_strLocalFolder;
    dlg.m_strPassword = m_strPassword;
    dlg.m_bPassive = m_bPassive;
    dlg.m_nPort = m_nPort;
    dlg.m_strRemoteFolder = m_strRemoteFolder;
    dlg.m_strUser = m_strUser;
    if (dlg.DoModal() != IDOK)
        return;
    m_strHost = dlg.m_strHost;
    m_strLocalFolder = dlg.m_strLocalFolder;
    m_strPassword = dlg.m_strPassword;
    m_bPassive = dlg.m_bPassive;
    m_nPort = dlg.m_nPort;
    // Only a changed remote folder is normalized and relisted. An empty one stays empty, which
    // means the login folder.
    if (dlg.m_strRemoteFolder != m_strRemoteFolder) {
        m_strRemoteFolder = dlg.m_strRemoteFolder;
        // Every folder ends in "/", a one-character one too, so names join to it.
        if (!m_strRemoteFolder.IsEmpty() && m_strRemoteFolder[m_strRemoteFolder.GetLength() - 1] != '/')
            m_strRemoteFolder += '/';
        if (m_pConnection) {
            UpdateAllViews(LocalViewAsSender(), HINT_TAKE_REMOTE_FOLDER);
            UpdateAllViews(LocalViewAsSender(), HINT_LIST_REMOTE);
        }
    }
    m_strUser = dlg.m_strUser;
    if (GetPathName().IsEmpty())
        SetTitle(m_strHost);
    if (!m_strLocalFolder.IsEmpty())
        QDir::setCurrent(m_strLocalFolder.ToQString());
    // Any OK marks the document modified, even when no value changed.
    SetModifiedFlag(TRUE);
}

void CVFDoc::OnRefresh()
{
    UpdateAllViews(nullptr, HINT_LIST_LOCAL);
    UpdateAllViews(nullptr, HINT_LIST_REMOTE);
}

void CVFDoc::OnSpecialFolder(UINT id)
{
    // Ids not listed here, ID_FTP_MY_DOCUMENTS among them, fall back to the documents folder. When
    // Qt knows no such location, the command does nothing.
    QStandardPaths::StandardLocation where = QStandardPaths::DocumentsLocation;
    switch (id) {
    case ID_FTP_DESKTOP: where = QStandardPaths::DesktopLocation; break;
    case ID_FTP_MY_PICTURES: where = QStandardPaths::PicturesLocation; break;
    case ID_FTP_MY_MUSIC: where = QStandardPaths::MusicLocation; break;
    case ID_FTP_MY_VIDEO: where = QStandardPaths::MoviesLocation; break;
    default: break;
    }
    CString folder = CString::FromQString(QStandardPaths::writableLocation(where));
    if (folder.IsEmpty())
        return;
    // The folder is passed by address, so it is valid only during this call.
    UpdateAllViews(nullptr, HINT_LOCAL_FOLDER, &folder);
}

void CVFDoc::StartUpload() { RunTransfer(true, m_strRemoteFolder); }

void CVFDoc::StartDownload(const CString& localTarget)
{
    RunTransfer(false, localTarget.IsEmpty() ? m_strLocalFolder : localTarget);
}

void CVFDoc::RunTransfer(bool upload, CString target)
{
    if (!EnsureConnection()) {
        ClearSelection();
        return;
    }
    // Targets are folders that names are joined to; the login folder on the server is "".
    if ((!upload || !target.IsEmpty()) && (target.IsEmpty() || target[target.GetLength() - 1] != '/'))
        target += '/';
    {
        // The dialog lives inside this block, so it and its engine, which were handed the
        // selection's entry pointers, are destroyed before ClearSelection runs.
        std::unique_ptr<CTransferDlg> dlg;
        if (upload)
            dlg = std::make_unique<CUploadDlg>(m_pConnection.get(), FtpMainFrame());
        else
            dlg = std::make_unique<CDownloadDlg>(m_pConnection.get(), FtpMainFrame());
        for (CFileEntry* e : m_selection) {
            if (e)
                e->m_strTarget = target;
            dlg->Engine().AddEntry(e);
        }
        dlg->DoModal();
    }
    ClearSelection();
    UpdateAllViews(nullptr, upload ? HINT_LIST_REMOTE : HINT_LIST_LOCAL);
}

void CVFDoc::DeleteRemoteItems()
{
    if (!EnsureConnection()) {
        ClearSelection();
        return;
    }
    // The result is not checked: whether or not deletion stopped early, the selection is cleared
    // and the remote pane is relisted.
    DeleteRemoteSelection();
    ClearSelection();
    UpdateAllViews(nullptr, HINT_LIST_REMOTE);
}

void CVFDoc::DeleteLocalItems()
{
    if (m_selection.empty())
        return;
    // False with a non-empty selection means the user refused. A failure partway has already
    // emptied the selection, so the pane is still relisted.
    if (!DeleteLocalSelection() && !m_selection.empty())
        return; // refused: the selection stays as it was
    ClearSelection();
    QThread::msleep(100);
    UpdateAllViews(nullptr, HINT_LIST_LOCAL);
}

CString CVFDoc::PathBarRemoteText() const
{
    if (!m_pConnection)
        return CString();
    CString folder = m_strRemoteFolder;
    if (folder.IsEmpty() || folder[0] != '/')
        folder = "/" + folder;
    return FtpFormatRaw("ftp://%s%s", {m_strHost.GetString(), folder.GetString()});
}

void CVFDoc::UpdatePathBar()
{
    dravix::CMainFrame* main = FtpMainFrame();
    if (!main)
        return;
    // Only the window the user works in shows its folders.
    CMDIChildWnd* active = main->MDIGetActive();
    // When no child window is active, the bar is still updated.
    if (active && active->GetActiveDocument() != this)
        return;
    main->SetPathTexts(PathBarLocalText(), PathBarRemoteText());
    main->PlacePathFields(m_pLocalView, m_pRemoteView);
}
