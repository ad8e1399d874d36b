#pragma once
// A hero of the party. Until the heroes are built this is a stand-in: it fights with a
// stat block of its own, carries the job of its weapon and its camp, counts as dead when
// its HP falls below 0 and as down while dead or reviving.
#include "battle/Character.h"
#include "battle/Status.h"

class Hero : public Character {
public:
    Status* pStatus() const override { return &_status; }
    Table_Enums::EJobType pJobType() const { return _jobType; }
    void pJobType(Table_Enums::EJobType job) { _jobType = job; }
    ECampType pCampType() const { return _campType; }
    ECampType GetCampType() const { return _campType; }
    void pCampType(ECampType camp) { _campType = camp; }
    bool pIsRevival() const { return _isRevival; }
    void pIsRevival(bool reviving) { _isRevival = reviving; }

    // Left of the cool times of the bonus-target, bonus-hit and hard-attack abilities.
    float pBonusTargetRemainTime() const { return _bonusTargetRemainTime; }
    void pBonusTargetRemainTime(float t) { _bonusTargetRemainTime = t; }
    float pBonusHitRemainTime() const { return _bonusHitRemainTime; }
    void pBonusHitRemainTime(float t) { _bonusHitRemainTime = t; }
    float pHardAttRemainTime() const { return _hardAttRemainTime; }
    void pHardAttRemainTime(float t) { _hardAttRemainTime = t; }

    bool IsDied() const override { return _status._hp < 0; }
    bool IsDown() const override { return IsDied() || _isRevival; }

private:
    mutable Status _status;
    Table_Enums::EJobType _jobType = Table_Enums::EJobType::None;
    ECampType _campType = ECampType::Player;
    bool _isRevival = false;
    float _bonusTargetRemainTime = 0;
    float _bonusHitRemainTime = 0;
    float _hardAttRemainTime = 0;
};
