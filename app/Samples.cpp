#include "app/Samples.h"

#include "document/KJDoc.h"
#include "document/SampleSites.h"
#include "model/SiteObject.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {
// Serials are part of the bytes: each project numbers its objects from the start, so the
// files are the same whatever the process made before; the counter then goes on past
// every serial handed out.
bool WriteProject(const CString& path, void (*build)(CKJDoc&))
{
    const int before = GetObjectCounter();
    SetObjectCounter(0);
    bool saved = false;
    {
        CKJDoc doc;
        build(doc);
        doc.SetModifiedFlag(false);
        QDir().mkpath(QFileInfo(path.ToQString()).absolutePath());
        saved = doc.OnSaveDocument(path);
    }
    SetObjectCounter(std::max(before, GetObjectCounter()));
    return saved;
}
} // namespace

bool WriteSampleProjects(const CString& folder)
{
    bool ok = WriteProject(folder + "examples/Tutorial.kjproj", BuildTutorialSite);
    for (const SampleTemplate& t : SampleTemplates())
        ok = WriteProject(folder + "templates/" + t.fileName, t.build) && ok;
    return ok;
}
