// A master group: its items appear on every page that refers to it by serial.
#pragma once
#include "model/GroupItem.h"

class CMasterItem : public CGroupItem {
public:
    CMasterItem();
    ~CMasterItem() override = default;
    bool TakeStateOf(CGroupItem& fresh) noexcept override;
    bool TakesStateInPlace() const noexcept override { return true; }

protected:
    CMasterItem& operator=(CMasterItem&&) = default;

public:
};
