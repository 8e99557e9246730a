// A drop-down menu's entry as the Menu Item dialog makes one, for tests that build menus.
#pragma once
#include "model/ItemLink.h"
#include "model/items/MenuItem.h"

namespace testsupport {

// An entry under the bar entry numbered number (a bar entry: 0), linked to href both as
// typed and as resolved, so it links alike with and without a generation run.
inline CMenuEntry* NewMenuEntry(const char16_t* caption, int number, const char* href)
{
    auto* e = new CMenuEntry;
    e->m_strCaption.SetText(caption);
    e->m_nNumber = number;
    e->m_link.m_nKind = kLinkAddress;
    e->m_link.m_strUrl = href;
    e->m_link.m_strHref = href;
    return e;
}

} // namespace testsupport
