#include "model/MasterItem.h"
#include "model/ItemTypes.h"

#include <typeinfo>

CMasterItem::CMasterItem()
{
    m_nType = ITEM_MASTER;
    m_bPositioned = 1;
    m_nX = 0;
    m_nY = 0;
}

bool CMasterItem::TakeStateOf(CGroupItem& fresh) noexcept
{
    if (typeid(fresh) != typeid(CMasterItem))
        return false; // (a kind of its own would carry state this move does not know)
    auto* master = static_cast<CMasterItem*>(&fresh);
    CPlace place = TakePlace();
    *this = std::move(*master);
    PutPlace(std::move(place));
    return true;
}
