// The pictures of the text editors' toolbar buttons (the rich-text editor and the HTML
// code dialog), by command id.
#pragma once
#include "framework/core/Types.h"

#include <QtGui/QIcon>

// The command's picture; a null icon for an id without one.
QIcon TextToolPicture(UINT id);
