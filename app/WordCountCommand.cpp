/*
 * Runs the word-count and statistics commands against injected dialogs. Word count counts the
 * site's texts and measures their bytes, shows the dialog, then exports the texts to a chosen file
 * or replaces them from one. Statistics stores the edited analytics code inside an edit scope.
 */
#include "app/WordCountCommand.h"

#include "controls/FileChooser.h"
#include "document/EditScope.h"
#include "document/KJDoc.h"
#include "document/WordCount.h"
#include "framework/core/MessageBox.h"
#include "model/Translate.h"

#include <QtCore/QFile>

namespace {
void ExportStep(CKJDoc& doc)
{
    CFileChooser chooser;
    chooser.SetFilter("Text (*.txt)|*.txt");
    if (!chooser.DoSave())
        return;
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    CString error;
    if (!ExportTexts(doc, paths.front(), &error))
        AfxMessageBox(error, MB_ICONERROR);
}

void ImportStep(CKJDoc& doc)
{
    // Confirmation comes before any file is chosen, since an import replaces every text in the
    // project.
    if (AfxMessageBox("This command will load text strings from a file and replace all text in your current project.",
                      MB_YESNO)
        != IDYES)
        return;
    CFileChooser chooser;
    chooser.SetFilter("Text (*.txt)|*.txt||");
    chooser.AddFlags(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    if (!chooser.DoOpen())
        return;
    const std::vector<CString> paths = chooser.GetPathNames();
    if (paths.empty())
        return;
    QFile file(paths.front().ToQString());
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(Translate("Cannot read file") + " " + paths.front(), MB_ICONERROR);
        return;
    }
    const QByteArray bytes = file.readAll();
    // Only the not-UTF-8 result is reported; any other result ends the command silently.
    if (ImportTextBytes(doc, bytes) == TextImportResult::NotUtf8)
        AfxMessageBox("The file must be in UTF-8 format.", MB_ICONEXCLAMATION);
}
} // namespace

void RunWordCount(CKJDoc& doc, const WordCountDialogRunner& dialog)
{
    CSiteCounts counts = CountSiteTexts(doc);
    // A failed measurement ends the command before any dialog is shown.
    if (!MeasureSiteBytes(doc, counts.bytes))
        return;
    switch (dialog(WordCountLabels(), WordCountValues(counts))) {
    case kWordCountExport: ExportStep(doc); break;
    case kWordCountImport: ImportStep(doc); break;
    default: break;
    }
}

void RunWebsiteStatistics(CKJDoc& doc, const StatisticsDialogRunner& dialog)
{
    CString code = doc.Publishing().m_strAnalytics;
    // Cancel, or OK with the code unchanged, returns here without opening a scope, so no edit is
    // made.
    if (!dialog(code) || code == doc.Publishing().m_strAnalytics)
        return;
    // The scope is opened before the settings are replaced, so that change happens within it.
    CEditScope scope(doc);
    scope.TouchSite();
    CPublishSettings publish = doc.Publishing();
    publish.m_strAnalytics = code;
    doc.SetPublishing(publish);
}
