#pragma once

// What the tests that hold the canvas against the browser share: when two pixels differ,
// and the plain pictures their image commands load.
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include "framework/core/Fonts.h"

#include <cstdlib>

namespace canvas_compare {

// The browser runs without its sandbox (as root) and its process reads the designer's font
// aliases, as it does in the program: both set before anything has started the browser or
// fontconfig.
inline const int g_flags = (setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0), 0);
inline const bool g_fonts =
    tessel::InstallFontSubstitutes(QStringLiteral(TESSEL_SOURCE_DIR_DEFAULT "/data/fonts.conf"));

// An item's box may differ from its element's by this much.
inline constexpr int kTolerance = 2;

// Two pixels differ when their colour channels differ by this much together: antialiased
// edges a shade apart are alike.
inline constexpr int kPixelDifference = 96;

inline bool Differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
        > kPixelDifference;
}

// A picture of one colour, saved as a PNG in the folder; its path.
inline QString WritePicture(const QTemporaryDir& dir, const char* name, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    image.save(path, "PNG");
    return path;
}

} // namespace canvas_compare
