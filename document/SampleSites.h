// The Getting Started tutorial and the template sites installed beside the program. They
// are built from code, like the wizard's site, so they always have the current model.
#pragma once
#include "framework/core/CString.h"

#include <vector>

class CKJDoc;

// Fills the emptied project with the tutorial: one page per subject, each explaining on
// the page how its items were made, linked by a menu.
void BuildTutorialSite(CKJDoc& doc);

// A template the Welcome dialog's Templates choice offers.
struct SampleTemplate {
    const char* fileName; // under "templates/"
    void (*build)(CKJDoc& doc);
};
// Every template, in the order the folder lists them.
const std::vector<SampleTemplate>& SampleTemplates();
