// Names the program gives files of its own beside a user's files (a save's temporary file,
// an upload sent under another name), so that what a killed or cut run left is told from
// any file a user made: a stem, six random lowercase letters or digits, then six more that
// follow from everything before them. A user's name matches only when it copies one of ours.
#pragma once
#include "framework/core/CString.h"

namespace tessel {

// How many characters follow the stem.
constexpr int kOwnNameTail = 12;

// A fresh name: stem, then the twelve characters.
CString MakeOwnName(const CString& stem);

// Whether name is one MakeOwnName gives for stem.
bool IsOwnName(const CString& name, const CString& stem);

} // namespace tessel
