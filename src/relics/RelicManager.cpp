#include "relics/RelicManager.h"

#include <algorithm>
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "relics/RelicData.h"
#include "state/GameData.h"
#include "tables/_122_relic_option.h"

namespace {

// Before the first relic of a lower sort order, else at the end.
void InsertBySortOrder(std::vector<std::shared_ptr<RelicInfo>>& list, std::shared_ptr<RelicInfo> relic) {
    const int32_t order = relic->pTableInfo()->_sort_order;
    auto at = std::find_if(list.begin(), list.end(),
                           [order](const auto& r) { return r->pTableInfo()->_sort_order < order; });
    list.insert(at, std::move(relic));
}

bool& Initialized() {
    static engine::world::Resettable<bool> initialized("RelicManager");
    return initialized.Get();
}

}  // namespace

void RelicManager::Initialize() {
    Initialized() = true;
}

bool RelicManager::pIsInitialized() {
    return Initialized();
}

std::shared_ptr<RelicInfo> RelicManager::CreateRelic(const RelicInfo::Record& json) {
    const auto* row = _120_relic::GetItem(json.data_key);
    if (!row) {
        engine::log::Error(
            "RelicManager.CreateRelic: _120_relic not found(key = " + std::to_string(json.data_key) + ")");
        return nullptr;
    }
    auto relic = std::make_shared<RelicInfo>();
    relic->pServerID(json.id);
    relic->pTableInfo(row);
    relic->pOptionGrade(static_cast<Table_Enums::EOption_Grade>(json.option_grade));
    relic->pReinforce(json.reinforce);
    relic->pIsBroken(json.is_broken);
    for (int32_t key : json.option) {
        if (key == 0) continue;
        if (!_122_relic_option::GetItem(key)) {
            engine::log::Error(
                "RelicManager.CreateRelic: _122_relic_option not found(key = " + std::to_string(key) + ")");
            continue;
        }
        relic->_optionKeys.push_back(key);
    }
    return relic;
}

std::shared_ptr<RelicInfo> RelicManager::AddRelic(const RelicInfo::Record& json) {
    auto relic = CreateRelic(json);
    if (!relic) return nullptr;
    RelicData& data = GameData::Instance().pRelicData();
    InsertBySortOrder(data.pRelics(), relic);
    if (json.is_equiped) Equip(relic);
    data.pDicCollection().emplace(relic->pTableInfo()->_key, true);
    return relic;
}

void RelicManager::Equip(const std::shared_ptr<RelicInfo>& relic) {
    if (!relic || !relic->pTableInfo() || relic->pIsEquiped() || relic->pIsBroken()) return;
    relic->pIsEquiped(true);
    InsertBySortOrder(GameData::Instance().pRelicData().pEquips(), relic);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicEquip(relic));
}
