#include "weapons/model/WeaponData.h"

#include "engine/data/Bson.h"
#include "weapons/model/WeaponInfo.h"

void WeaponData::Init() {
    _weapons.clear();
    for (int32_t i = 0; i < kEquipCount; ++i) _equips[static_cast<size_t>(i)] = EquipInfo(i);
    _isEquipLocks.fill(true);
    _isEquipLocks[0] = false;
    _normalCreateCur = _normalCreateMax;
    _normalTimeCur = _normalTimeMax;
    _dicCollection.clear();
    _dicCollectionLevel.clear();
}

void WeaponData::Tick(double unscaleDeltaTime) {
    if (_normalCreateCur >= _normalCreateMax) return;
    _normalTimeCur += unscaleDeltaTime;
    CatchUpMaker();
}

void WeaponData::CatchUpMaker() {
    // A maker without a positive period makes nothing rather than spinning.
    if (_normalTimeMax <= 0) return;
    while (_normalTimeCur >= _normalTimeMax) {
        _normalTimeCur -= _normalTimeMax;
        _normalCreateCur += 1;
        if (_normalCreateCur >= _normalCreateMax) {
            _normalCreateCur = _normalCreateMax;
            _normalTimeCur = _normalTimeMax;
            break;
        }
    }
}

void WeaponData::Save(engine::bson::Document& saveData) const {
    saveData.Set("normal_create_cur", _normalCreateCur);
    saveData.Set("normal_time_cur", static_cast<double>(static_cast<float>(_normalTimeCur)));
}

engine::Status WeaponData::Load(const engine::bson::Document& saveData, int32_t) {
    auto cur = engine::bson::Get<int32_t>(saveData, "normal_create_cur");
    if (!cur) return engine::Status::Fail(cur.error());
    auto time = engine::bson::Get<double>(saveData, "normal_time_cur");
    if (!time) return engine::Status::Fail(time.error());
    _normalCreateCur = **cur;
    _normalTimeCur = **time;
    return engine::Ok{};
}
