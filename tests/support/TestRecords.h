// What tests that compare records share: where two records first differ, and the user's
// profile kept across a test.
#pragma once
#include "framework/core/Types.h"

#include <QtCore/QMap>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <algorithm>
#include <vector>

namespace testsupport {

// Where two records first differ (for messages); -1 when equal.
inline long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(n);
}

// The user's profile put back as it was when the test ends: dialogs and kinds remember
// their last values there, which no other test may meet as its presets.
struct ProfileGuard {
    QMap<QString, QVariant> saved;
    static QSettings Open()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Varnelo"),
                         QStringLiteral("Tessel Web Designer"));
    }
    ProfileGuard()
    {
        QSettings s = Open();
        for (const QString& key : s.allKeys())
            saved.insert(key, s.value(key));
    }
    ~ProfileGuard()
    {
        QSettings s = Open();
        s.clear();
        for (auto it = saved.begin(); it != saved.end(); ++it)
            s.setValue(it.key(), it.value());
    }
};

} // namespace testsupport
