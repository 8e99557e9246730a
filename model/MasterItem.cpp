#include "model/MasterItem.h"
#include "model/ItemTypes.h"

CMasterItem::CMasterItem()
{
    m_nType = ITEM_MASTER;
    m_bPositioned = 1;
    m_nX = 0;
    m_nY = 0;
}
