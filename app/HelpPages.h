// The help's command pages, one per menu of the designer, written from the same menu
// tables the program shows, so that no command lacks its entry.
#pragma once
#include "framework/core/CString.h"
#include "framework/ui/Resources.h"

#include <vector>

// The file name of a menu's help page: "menu-file.htm" for "&File".
CString HelpPageOfMenu(const CString& menuText);

// A menu entry's text as the help shows it: without the '&' marks and the keys.
CString MenuEntryText(const CString& text);

// Writes the page of every menu of the project window (and the entries only the window
// without a project has) into folder (ending in '/'); false when a file could not be
// written or a command has no text saying what it does.
bool WriteHelpPages(const CString& folder);

// The menu entries with no text saying what they do (neither a status prompt in the string
// table nor a row of the help's own), each as "Menu: Entry (id)"; empty when all have one.
std::vector<CString> CommandsWithoutHelpText();
