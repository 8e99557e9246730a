// dravix: the FTP explorer.
#include "framework/core/Fonts.h"
#include "framework/ui/MessageBoxUi.h"
#include "ftpexplorer/FtpShell.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    // These names are set before the QApplication exists.
    QApplication::setOrganizationName(QStringLiteral("Varnelo"));
    QApplication::setApplicationName(QStringLiteral("Varnelo FTP"));
    QApplication qapp(argc, argv);
    tessel::InstallFontSubstitutes();
    InstallGuiMessageBox();
    // result stays 1 when InitInstance fails. ExitInstance runs either way, and the block destroys
    // app before qapp.
    int result = 1;
    {
        dravix::CFtpApp app;
        app.m_arguments = QApplication::arguments().mid(1);
        if (app.InitInstance())
            result = QApplication::exec();
        app.ExitInstance();
    }
    return result;
}
