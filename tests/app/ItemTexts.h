// The words of a project's items as the page shows them, for the tests that hold the
// tutorial's texts to the program.
#pragma once
#include "model/GroupItem.h"
#include "model/Item.h"

#include <QtCore/QStringList>

// Appends the text of the item and of every item inside it, its blanks folded.
inline void CollectItemTexts(const CItem& item, QStringList& out)
{
    const CString text = item.m_strText.GetUtf8();
    if (!text.IsEmpty())
        out << QString::fromUtf8(text.GetString()).simplified();
    if (const auto* group = dynamic_cast<const CGroupItem*>(&item))
        for (const auto& child : group->GetChildren())
            CollectItemTexts(*child, out);
}
