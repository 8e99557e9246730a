#include <typeinfo>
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
    auto* master = dynamic_cast<CMasterItem*>(&fresh);
    if (!master || typeid(*master) != typeid(CMasterItem))
        return false;
    CPlace place = TakePlace();
    *this = std::move(*master);
    PutPlace(std::move(place));
    return true;
}
