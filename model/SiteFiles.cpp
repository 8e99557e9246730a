#include "model/SiteFiles.h"
#include "model/ItemHtml.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <map>
#include <mutex>
#include <string>

namespace {

// The pictures live as files under resources/site and are compiled into the program
// through Qt's resource system; each is read once and kept for the life of the process.
std::string_view SitePicture(const char* fileName)
{
    static std::map<std::string, QByteArray, std::less<>> pictures;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    auto it = pictures.find(fileName);
    if (it == pictures.end()) {
        QFile file(QStringLiteral(":/site/") + QString::fromLatin1(fileName));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // A missing resource is a build fault: stop rather than publish an empty picture.
        if (bytes.isEmpty())
            qFatal("site picture %s is not compiled in", fileName);
        it = pictures.emplace(fileName, std::move(bytes)).first;
    }
    return {it->second.constData(), std::size_t(it->second.size())};
}

} // namespace

CString PackagedJqueryPath()
{
    const QByteArray own = qgetenv("TESSEL_JQUERY");
    return own.isEmpty() ? CString("/usr/share/javascript/jquery/jquery.min.js") : CString(own.constData());
}

std::string_view OverlayClosePicture() { return SitePicture(kOverlayCloseFileName); }

std::string_view OverlayLoadingPicture() { return SitePicture(kOverlayLoadingFileName); }

std::string_view FacebookTabPicture() { return SitePicture(kFacebookTabFileName); }

CString SiteFileHref(const CFolder* pageFolder, const char* fileName)
{
    return OutputFileHref(pageFolder, nullptr, fileName);
}
