// A project as the dialog round trips compare it: its file, with the style ids pinned (drawn
// at random as each style is made, no field of any dialog), and the document's settings
// the file does not hold.
#pragma once
#include "support/DialogRoundTrip.h"

#include "document/KJDoc.h"

namespace roundtrip {

inline std::vector<BYTE> ProjectRecord(CKJDoc& doc)
{
    PinStyleIds(doc.m_styles);
    return Bytes([&](CArchive& ar) {
        doc.Serialize(ar);
        // Page Setup's "Center in Browser": the project file has no place for it
        ar << std::int32_t(doc.SiteLook().m_bCenterInBrowser);
    });
}

} // namespace roundtrip
