// Saving that never leaves a half-written project in place of a good one, and the
// one-time backup copy of the previous file.
#pragma once
#include "framework/core/CFile.h"
#include "framework/core/CString.h"
#include <functional>

namespace project {

// The folder that receives backup copies: "TesselBackups" in the user's data folder,
// with a trailing '/'. Created on demand by MakeBackupCopy.
CString BackupFolder();

// Copies an existing file into BackupFolder() as "<title>-<seconds since 1970>.kjproj"
// without overwriting an existing copy. Returns the copy's path, or empty when no copy
// was made (missing file, folder or copy failure).
CString MakeBackupCopy(const CString& path);

// Writes a file through writer into a temporary file in the target's folder and renames
// it over the target only when writer returned normally and the data reached the disk.
// A symbolic link is followed: the file it points to receives the save and the link stays.
// A target the user may not write (its permissions, or a mode that lets nobody write it) is
// refused as access denied before anything is written. On any failure the temporary file is
// removed, the target is left as it was and the exception (a CException of ours, naming
// path, never the temporary file) propagates.
// Where the file system makes files without a name, the new file has none until all of it
// is on the disk, so a save killed meanwhile leaves nothing; it is named beside the target
// only for the moment before it takes the target's place. Elsewhere a named temporary file
// is written, which until all of it is written begins with a mark in place of its first
// bytes. Either name is one of our own (".<name>.tessel-save-" and twelve letters or digits
// that follow from the rest, tessel::MakeOwnName), from the moment the file is made to the
// moment it takes the target's name: whatever a killed save left is told by it. Temporary
// files of an earlier save of path that was killed are removed first; the one another save
// is writing at the same time is left alone (each save holds a lock on its own).
void SaveFileSafely(const CString& path, const std::function<void(CFile&)>& writer);

// Removes the temporary files that saves of path left beside the file it names (beside a
// link's target, where saves make them) when they were killed: names of our own for path
// (the name shortened where the folder's name limit asks for it), and the names
// ".<name>.tessel-save-XXXXXX" of earlier saves while they still carry the mark of an
// unfinished save; none that a running save still holds and no other file, whatever its
// content. Returns how many.
int RemoveLeftoverTemporaries(const CString& path);

// For tests: saves write named temporary files only, as on a file system that makes no
// files without a name.
void UseNamedTemporariesOnly(bool namedOnly);

} // namespace project
