#pragma once
// The dash ability: makes the stage-start run last longer. Until the ability buffs are
// built this is a stand-in holding its row and its rate; nothing creates one yet.
#include "relics/ABuff.h"

class ABuff_Dash : public ABuff {
public:
    ABuff_Dash(const _109_Buff::Values* row, float dashRate) : _tableInfo(row), _dashRate(dashRate) {}
    const _109_Buff::Values* pTableInfo() const override { return _tableInfo; }
    float GetDashRate() const { return _dashRate; }

private:
    const _109_Buff::Values* _tableInfo;
    float _dashRate;
};
