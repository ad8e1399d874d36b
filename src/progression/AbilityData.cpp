#include "progression/AbilityData.h"

#include "core/TimeScaler.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/Bson.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_114_lab_Obsidian.h"
#include "tables/_128_shop_Functionality.h"

namespace {
constexpr int32_t kSpeedUpRateKey = 101421;

template <class Table>
int32_t LabMaxLevel(int32_t key) {
    const auto* row = Table::GetItem(key);
    return row ? row->_max_lv : 0;
}

// Raises an item once per level the server claims, stopping at the first refusal: a
// count beyond the table's maximum level costs no more than the maximum.
template <class Add>
void AddLevels(const std::vector<AbilityData::Record::Level>& items, const char* what, Add add) {
    for (const auto& item : items) {
        for (int32_t i = 0; i < item.level; ++i) {
            if (add(item.key)) continue;
            engine::log::Warning(std::string(what) + " " + std::to_string(item.key) + ": level " +
                                 std::to_string(item.level) + " refused at " + std::to_string(i));
            break;
        }
    }
}
}  // namespace

void AbilityData::Init() {
    _autoMergeRemainTime = _autoMergeSyncTime = 0;
    _makeSpeed2XRemainTime = _makeSpeed2XSyncTime = 0;
    _autoGoldLvUpRemainTime = _autoTresureGetRemainTime = _gameSpeedUpRemainTime = 0;
    _isAutoMerge = _isMakeSpeed2X = _isAutoGoldLvUp = _isGameSpeedUp = _isGameSpeedUpWanted = false;
    const auto* rate = _101_global_value::GetItem(kSpeedUpRateKey);
    _gameSpeedUpRate = rate ? rate->_value2 : 1.0f;
    _gold_get_rate = _soul_get_rate = _soul_bonus_rate = 0;
    _jump_buffCount = _jump_step = 0;
    _jump_chance = _stageJumpChance_1 = _stageJumpChance_5 = _stageJumpChance_10 = 0;
    _tresureBoxChance = _goldBoxRate = _goldBoxJackpotChance = _boxAutoGetChance = _offlineStageRate = 0;
    _gameAutoSkill.assign(kContentCount, false);
    _currentAutoSkill = false;
    _autoGoldLvUpWeaponKey.clear();
    _labLevelGem.clear();
    _labLevelObsidian.clear();
    for (const auto* row : _114_lab_Gem::_list()) _labLevelGem[row->_key] = 0;
    for (const auto* row : _114_lab_Obsidian::_list()) _labLevelObsidian[row->_key] = 0;
    _shopItemLevels.clear();
    _labShopProducts.clear();
    _labShopRemainTime = 0;
}

void AbilityData::Tick_Slow(double dt) {
    auto countDown = [dt](double& t) { t = std::max(0.0, t - dt); };
    countDown(_autoMergeRemainTime);
    countDown(_makeSpeed2XRemainTime);
    countDown(_autoTresureGetRemainTime);
    countDown(_autoGoldLvUpRemainTime);
    if (_autoGoldLvUpRemainTime <= 0) _isAutoGoldLvUp = false;
    if (_isGameSpeedUp) {
        countDown(_gameSpeedUpRemainTime);
        if (_gameSpeedUpRemainTime <= 0) SetActiveGameSpeedUp(false);
    }
    _labShopRemainTime -= dt;
}

void AbilityData::SyncAutoMergeAndMakeTime() {
    const bool merge = _autoMergeRemainTime != _autoMergeSyncTime;
    const bool make = _makeSpeed2XRemainTime != _makeSpeed2XSyncTime;
    WebClient* client = WebClient::Instance();
    if ((!merge && !make) || !client) return;
    // Negative: minus the seconds used since the last report.
    const auto addMerge = static_cast<float>(_autoMergeRemainTime - _autoMergeSyncTime);
    const auto addMake = static_cast<float>(_makeSpeed2XRemainTime - _makeSpeed2XSyncTime);
    if (merge) _autoMergeSyncTime = _autoMergeRemainTime;
    if (make) _makeSpeed2XSyncTime = _makeSpeed2XRemainTime;
    if (merge && make) {
        client->AddAutoMergeMakeTime(addMerge, addMake, nullptr, false);
    } else if (merge) {
        client->AddAutoMergeTime(addMerge, nullptr, false);
    } else {
        client->AddMakeSpeedUpTime(addMake, nullptr, false);
    }
}

void AbilityData::OnChangeContent(EContentType contentType) {
    const auto i = static_cast<size_t>(contentType);
    _currentAutoSkill = i < _gameAutoSkill.size() && _gameAutoSkill[i];
}

void AbilityData::SetActiveGameAutoSkill(bool isActive) {
    const auto i = static_cast<size_t>(GameData::Instance().pContentType());
    if (i < _gameAutoSkill.size()) _gameAutoSkill[i] = isActive;
    _currentAutoSkill = isActive;
}

void AbilityData::SetActiveGameSpeedUp(bool isActive) {
    if (isActive == _isGameSpeedUp) return;
    // Without time left nothing changes yet: free time from the server or a video comes later.
    if (isActive && _gameSpeedUpRemainTime <= 0) return;
    _isGameSpeedUp = isActive;
    _isGameSpeedUpWanted = isActive;
    if (TimeScaler* scaler = TimeScaler::Instance()) {
        scaler->pDefaultTimeScale(isActive ? _gameSpeedUpRate : 1.0f);
        scaler->Set_AtDefalut();
    }
}

bool AbilityData::AddLabItemLevel(EAssetType assetType, int32_t key) {
    auto& levels = assetType == EAssetType::Gem ? _labLevelGem : _labLevelObsidian;
    if (assetType != EAssetType::Gem && assetType != EAssetType::Obsidian) return false;
    auto it = levels.find(key);
    if (it == levels.end()) return false;
    const int32_t maxLevel =
        assetType == EAssetType::Gem ? LabMaxLevel<_114_lab_Gem>(key) : LabMaxLevel<_114_lab_Obsidian>(key);
    if (it->second >= maxLevel) return false;
    ++it->second;
    return true;
}

bool AbilityData::AddShopItemLevel(int32_t key) {
    const auto* row = _128_shop_Functionality::GetItem(key);
    if (!row) return false;
    int32_t& level = _shopItemLevels[key];
    if (level >= row->_max_lv) return false;
    ++level;
    // Of the shop's effects only the gain rates are kept so far; the others come
    // with the boosts that use them.
    const float rise = row->_shop_params[1];
    switch (row->_type) {
        case Table_Enums::EShopType::GoldDrop:
            _gold_get_rate += rise;
            break;
        case Table_Enums::EShopType::SoulDrop:
            _soul_get_rate += rise;
            break;
        case Table_Enums::EShopType::SoulBonus:
            _soul_bonus_rate += rise;
            break;
        default:
            break;
    }
    return true;
}

AbilityData::Record AbilityData::Read(const ReplyReader& reply) {
    Record r;
    const ReplyReader etc = reply.Object("player_etc");
    r.autoMerge = etc.Get<float>("auto_merge_time", 0);
    r.makeSpeed = etc.Get<float>("make_speed_up_time", 0);
    r.autoGold = etc.Get<float>("remain_auto_gold_lv_up_time", 0);
    r.autoTreasure = etc.Get<float>("remain_auto_tresure_get_time", 0);
    r.gameSpeed = etc.Get<int32_t>("remain_game_speed_up_time", 0);
    auto levels = [&](const char* key) {
        return reply.Items(key, [](const ReplyReader& i) {
            return Record::Level{i.Get<int32_t>("data_table_id", 0), i.Get<int32_t>("current_level", 0)};
        });
    };
    r.labGem = levels("lab_level_gem");
    r.labObsidian = levels("lab_level_obsidian");
    auto shop = ReadLabShop(reply.Object("lab_shop_item"));
    r.labShopRemain = shop.remainTime;
    r.labShopProducts = std::move(shop.products);
    r.shopLevels = levels("shop_functionality_level");
    return r;
}

void AbilityData::ApplyTimers(const Record& r) {
    SetAutoMergeRemainTime(r.autoMerge);
    SetMakeSpeed2XRemainTime(r.makeSpeed);
    SetAutoGoldLvUpRemainTime(std::max(0.0, r.autoGold));
    SetAutoTresureGetRemainTime(std::max(0.0, r.autoTreasure));
    SetAutoMergeSyncTime(GetAutoMergeRemainTime());
    SetMakeSpeed2XSyncTime(GetMakeSpeed2XRemainTime());
    if (GetAutoGoldLvUpRemainTime() <= 0) SetIsAutoGoldLvUp(false);
    SetGameSpeedUpRemainTime(r.gameSpeed > 0 ? r.gameSpeed : 0);
}

void AbilityData::ApplyLevels(const Record& r) {
    AddLevels(r.labGem, "lab_level_gem",
              [this](int32_t key) { return AddLabItemLevel(EAssetType::Gem, key); });
    AddLevels(r.labObsidian, "lab_level_obsidian",
              [this](int32_t key) { return AddLabItemLevel(EAssetType::Obsidian, key); });
    RefreshLabShopProducts(r.labShopRemain, r.labShopProducts);
    AddLevels(r.shopLevels, "shop_functionality_level",
              [this](int32_t key) { return AddShopItemLevel(key); });
}

AbilityData::LabShop AbilityData::ReadLabShop(const ReplyReader& shop) {
    LabShop out;
    if (!shop.Has("remain_time")) return out;
    out.remainTime = shop.Get<double>("remain_time");
    for (int32_t i = 0; i < 50; ++i) {
        const std::string key = "item_" + std::to_string(i);
        const int32_t item = shop.Get<int32_t>(key, 0);
        if (item == 0) break;
        out.products.emplace_back(i, item, shop.Get<int32_t>(key + "_remain", 0));
    }
    return out;
}

void AbilityData::RefreshLabShopProducts(std::optional<double> remainTime,
                                         std::vector<LabShopProduct> products) {
    _labShopProducts.clear();
    if (!remainTime) return;
    _labShopRemainTime = *remainTime;
    _labShopProducts = std::move(products);
    std::stable_sort(_labShopProducts.begin(), _labShopProducts.end(),
                     [](const LabShopProduct& a, const LabShopProduct& b) { return a._key < b._key; });
}

void AbilityData::Save(engine::bson::Document& saveData) const {
    saveData.Set("IsGameSpeedUp", _isGameSpeedUp);
    saveData.Set("IsAutoMerge", _isAutoMerge);
    saveData.Set("IsMakeSpeed2X", _isMakeSpeed2X);
    saveData.Set("IsAutoGoldLvUp", _isAutoGoldLvUp);
    engine::bson::Document keys;
    for (const auto& [key, on] : _autoGoldLvUpWeaponKey) keys.Set(std::to_string(key), on);
    saveData.Set("IsAutoGoldLvUp_WeaponKey", std::move(keys));
    engine::bson::Array skills;
    for (bool on : _gameAutoSkill) skills.emplace_back(on);
    saveData.Set("GameAutoSkill", std::move(skills));
}

engine::Status AbilityData::Load(const engine::bson::Document& saveData, int32_t) {
    // Everything is checked before anything is taken, so a bad file changes nothing here.
    auto flag = [&](const char* key) -> engine::Result<std::optional<bool>> {
        if (!saveData.Contains(key)) return std::optional<bool>{};
        auto v = engine::bson::Get<bool>(saveData, key);
        if (!v) return engine::Result<std::optional<bool>>::Fail(v.error());
        return std::optional<bool>(**v);
    };
    auto speed = flag("IsGameSpeedUp");
    auto merge = flag("IsAutoMerge");
    auto make = flag("IsMakeSpeed2X");
    auto gold = flag("IsAutoGoldLvUp");
    for (auto* r : {&speed, &merge, &make, &gold})
        if (!*r) return engine::Status::Fail(r->error());
    std::map<int32_t, bool> weaponKeys = _autoGoldLvUpWeaponKey;
    if (saveData.Contains("IsAutoGoldLvUp_WeaponKey")) {
        auto doc = engine::bson::Get<engine::bson::Document>(saveData, "IsAutoGoldLvUp_WeaponKey");
        if (!doc) return engine::Status::Fail(doc.error());
        weaponKeys.clear();
        for (const auto& [key, value] : **doc) {
            const bool* on = value.If<bool>();
            if (!on) return engine::Status::Fail("IsAutoGoldLvUp_WeaponKey: not a switch");
            try {
                weaponKeys[std::stoi(key)] = *on;
            } catch (const std::exception&) {
                return engine::Status::Fail("IsAutoGoldLvUp_WeaponKey: not a weapon key");
            }
        }
    }
    auto skills = engine::bson::Get<engine::bson::Array>(saveData, "GameAutoSkill");
    if (!skills) return engine::Status::Fail(skills.error());
    std::vector<bool> autoSkill = _gameAutoSkill;
    for (size_t i = 0; i < (*skills)->size() && i < autoSkill.size(); ++i) {
        const bool* on = (**skills)[i].If<bool>();
        if (!on) return engine::Status::Fail("GameAutoSkill: not a switch");
        autoSkill[i] = *on;
    }
    if ((speed)->has_value()) _isGameSpeedUpWanted = **speed;
    if ((merge)->has_value()) _isAutoMerge = **merge;
    if ((make)->has_value()) _isMakeSpeed2X = **make;
    if ((gold)->has_value()) _isAutoGoldLvUp = **gold;
    _autoGoldLvUpWeaponKey = std::move(weaponKeys);
    _gameAutoSkill = std::move(autoSkill);
    return engine::Ok{};
}

bool AbilityData::GetAutoGoldLvUp_WeaponKey(int32_t weaponKey) {
    return _autoGoldLvUpWeaponKey.try_emplace(weaponKey, true).first->second;
}

void AbilityData::SetAutoGoldLvUp_WeaponKey(int32_t weaponKey, bool isOn) {
    _autoGoldLvUpWeaponKey[weaponKey] = isOn;
    if (const auto* row = _103_ego_weapon::GetItem(weaponKey); row && row->_evolution != 0) {
        _autoGoldLvUpWeaponKey[row->_evolution] = isOn;
        return;
    }
    for (const auto& row : _103_ego_weapon::_list())
        if (row && row->_evolution == weaponKey) {
            _autoGoldLvUpWeaponKey[row->_key] = isOn;
            return;
        }
}
