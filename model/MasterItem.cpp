/*
 * Makes a master positioned at the origin; state is taken in place by the master's move
 * assignment.
 */
#include "model/MasterItem.h"
#include "model/ItemTypes.h"

CMasterItem::CMasterItem()
{
    m_nType = ITEM_MASTER;
    m_bPositioned = 1;
    m_nX = 0;
    m_nY = 0;
}

bool CMasterItem::TakeStateOf(CGroupItem& fresh) noexcept
{
    return TakeStateOfKind(*this, fresh, [](CMasterItem& self, CMasterItem& from) { self = std::move(from); });
}
