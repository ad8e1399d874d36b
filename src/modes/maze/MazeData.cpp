/*
 * Turns the server's maze records and the game's tables into the state that the maze screens read.
 * The static readers parse a reply into plain records; the two Init calls fill the members, first
 * from table defaults, later from such a record. Stage rows are grouped under their maze's key in
 * table order, and the position in that list is the stage index used for lookups, names and the
 * per-stage rewards. SetStage needs the item's stage index to be set beforehand, and Tick_Slow
 * moves the ticket refill, the run clock and the shop countdown.
 */
#include "modes/maze/MazeData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/frame/Time.h"
#include "net/ReplyReader.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_126_maze_shop.h"

using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;

namespace {

int32_t Global32(int32_t key) {
    return static_cast<int32_t>(_101_global_value::Value1(key));
}

// ReadItems reads entry k of this list together with entry k of the grades, so both lists must
// keep the same order.
constexpr const char* kRewardTypes[5] = {"reward_type_0", "reward_type_1", "reward_type_2", "reward_type_3",
                                         "reward_type_4"};
constexpr const char* kRewardGrades[5] = {"reward_grade_0", "reward_grade_1", "reward_grade_2",
                                          "reward_grade_3", "reward_grade_4"};

}  // namespace

MazeData::Record MazeData::Read(const ReplyReader& info) {
    Record r;
    r.ticket = info.Get<int32_t>("ticket");
    r.ticket_max = info.Get<int32_t>("ticket_max");
    r.ticket_refresh_time_cycle = info.Get<int32_t>("ticket_refresh_time_cycle");
    r.crypto = info.Get<int32_t>("crypto");
    r.clear_item_data_id = info.Get<int32_t>("clear_item_data_id");
    return r;
}

std::vector<MazeData::Record::Progress> MazeData::ReadItems(const ReplyReader& reply) {
    const auto& raw = reply.Raw();
    if (auto it = raw.find("maze_items"); it == raw.end() || !it->is_array()) return {};
    return reply.Items("maze_items", [](const ReplyReader& item) {
        Record::Progress p;
        p.maze_data_key = item.Get<int32_t>("maze_data_key");
        p.cur_stage = item.Get<int32_t>("cur_stage");
        for (int k = 0; k < 5; ++k)
            p.rewards[k] = {static_cast<EItemType>(item.Get<int32_t>(kRewardTypes[k])),
                            static_cast<EOption_Grade>(item.Get<int32_t>(kRewardGrades[k]))};
        return p;
    });
}

std::array<MazeData::RewardInfo, 4> MazeData::ReadStage(const ReplyReader& stage) {
    std::array<RewardInfo, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "reward_" + std::to_string(i);
        out[i]._itemType = stage.Get<int32_t>(n + "_item_type", 0);
        out[i]._optionGrade = stage.Get<int32_t>(n + "_option_grade", 0);
        out[i]._parameter = stage.Get<int32_t>(n + "_param", 0);
    }
    return out;
}

MazeData::ShopRecord MazeData::ReadShop(const ReplyReader& shop) {
    ShopRecord s;
    // The record then stays without a remaining time and without slots, which
    // RefreshMazeShopProducts takes as a closed list.
    if (!shop.Has("remain_time")) return s;
    s.remain_time = shop.Get<int32_t>("remain_time");
    for (int32_t i = 0; i < kShopSlots; ++i) {
        const std::string slot = "item_" + std::to_string(i);
        // A slot the server left out ends the list like an empty one.
        const auto key = shop.Get<int32_t>(slot, 0);
        if (key == 0) break;
        s.items.emplace_back(i, key, shop.Flag(slot + "_soldout", false));
    }
    return s;
}

void MazeData::Init() {
    // Cleared first because the rows are appended: a second call would otherwise list the stages
    // twice.
    _mazeStageInfos.clear();
    for (const auto* stage : _118_contents_maze_stage::_list())
        _mazeStageInfos[stage->_base].push_back(stage);
    _ticket = _ticketMin = _ticketMax = Global32(kTicketKey);
    // The table's refill period less the reduction from the ability data; the server's own cycle
    // replaces it in the other Init.
    _ticketRefreshTimeMax = static_cast<double>(Global32(kRefillKey)) -
                            GameData::Instance().pAbilityData().GetMazeTicketReduceRate();
    MakeItems();
    _playTime_Cur = 0;
    _playTime_Max = Global32(kStageTimeKey);
    _clearItemKey = 0;
    _crypto = 0;
    _isPlay = false;
    _shop_RemainTime = 0;
    _shopItems.clear();
}

void MazeData::MakeItems() {
    // Init has filled the lists before it comes here, but the other Init can arrive with them
    // still empty, and the reward lists below take their length from them.
    if (_mazeStageInfos.empty())
        for (const auto* stage : _118_contents_maze_stage::_list())
            _mazeStageInfos[stage->_base].push_back(stage);
    _items.clear();
    for (const auto* maze : _117_contents_maze::_list()) {
        auto item = std::make_shared<ItemInfo>(maze);
        const auto stages = _mazeStageInfos.find(maze->_key);
        // One empty reward per stage: a maze with 4 stage rows gets 4 entries, a maze without rows
        // gets none.
        item->_rewards.assign(stages == _mazeStageInfos.end() ? 0 : stages->second.size(),
                              Reward{EItemType::None, EOption_Grade::None});
        _items.push_back(std::move(item));
    }
}

void MazeData::Init(const Record& r, int32_t curTicketRefreshTime) {
    _ticket = r.ticket;
    _ticketMax = r.ticket_max;
    // The member counts down what is left, while the argument is what has passed: with a cycle of
    // 1800 and 600 passed, 1200 seconds remain.
    _ticketRefreshTime = static_cast<double>(r.ticket_refresh_time_cycle) - curTicketRefreshTime;
    _ticketRefreshTimeMax = r.ticket_refresh_time_cycle;
    _crypto = r.crypto;
    _clearItemKey = r.clear_item_data_id;
    // Tables read after the game's initialisation.
    if (_items.empty() && !r.items.empty()) MakeItems();
    for (const auto& p : r.items) {
        auto it = std::find_if(_items.begin(), _items.end(), [&](const auto& item) {
            return item->_tableInfo && item->_tableInfo->_key == p.maze_data_key;
        });
        // Progress in a maze that the tables do not list is dropped, and the other entries are
        // still stored.
        if (it == _items.end()) continue;
        ItemInfo& item = **it;
        item._stageIndex = p.cur_stage;
        // A maze with fewer stages than the server's five entries keeps only its own.
        for (size_t k = 0; k < 5 && k < item._rewards.size(); ++k) item._rewards[k] = p.rewards[k];
    }
}

const _118_contents_maze_stage::Values* MazeData::GetStage(int32_t mazeKey, int32_t stageIndex) const {
    const auto it = _mazeStageInfos.find(mazeKey);
    if (it == _mazeStageInfos.end() || stageIndex < 0 || static_cast<size_t>(stageIndex) >= it->second.size())
        return nullptr;
    return it->second[static_cast<size_t>(stageIndex)];
}

bool MazeData::SetStage(ItemInfo* mazeItem, const std::array<RewardInfo, 4>& rewards) {
    if (mazeItem == nullptr || mazeItem->_tableInfo == nullptr) return false;
    const auto* row = GetStage(mazeItem->_tableInfo->_key, mazeItem->_stageIndex);
    if (row == nullptr) return false;
    auto stage = std::make_shared<StageInfo>(row);
    stage->_rewards = rewards;
    // A new object replaces the old stage instead of changing it, so a view that still holds the
    // earlier pointer keeps its own rewards and chosen index.
    mazeItem->_stage = std::move(stage);
    return true;
}

void MazeData::RefreshMazeShopProducts(const ShopRecord& shop) {
    if (!shop.remain_time) {
        _shopItems.clear();
        return;
    }
    _shop_RemainTime = *shop.remain_time;
    _shopItems = shop.items;
    // Goods the tables do not know go last.
    auto order = [](const ShopItem& s) {
        const auto* row = _126_maze_shop::GetItem(s._key);
        return row ? row->_order : std::numeric_limits<int32_t>::max();
    };
    // The sort is stable, so goods of equal order stay in slot order. Afterwards an item's place
    // no longer tells its slot, which is why MarkSoldOut searches by the stored index.
    std::stable_sort(_shopItems.begin(), _shopItems.end(),
                     [&](const ShopItem& a, const ShopItem& b) { return order(a) < order(b); });
}

void MazeData::MarkSoldOut(int32_t slotIndex) {
    for (ShopItem& s : _shopItems)
        if (s._index == slotIndex) s._isSoldOut = true;
}

void MazeData::Tick_Slow(double dt) {
    if (_ticket < _ticketMax) {
        _ticketRefreshTime -= dt;
        // One ticket a tick at most; the overshoot carries into the next period.
        if (_ticketRefreshTime < 0) {
            ++_ticket;
            _ticketRefreshTime += _ticketRefreshTimeMax;
        }
    }
    if (_isPlay) {
        // The run clock follows the time scale and stands still at scale 0, while the refill and
        // the shop use the plain dt. The cap keeps the remaining time from going below zero.
        _playTime_Cur += static_cast<double>(engine::Time::timeScale()) * dt;
        if (_playTime_Cur > _playTime_Max) _playTime_Cur = _playTime_Max;
    }
    _shop_RemainTime = _shop_RemainTime - dt < 0 ? 0 : _shop_RemainTime - dt;
}

double MazeData::GetRemainTimeFullTicket() const {
    if (_ticket > _ticketMax) return 0;
    // Untouched periods plus the rest of the running one: with 2 of 5 tickets, a period of 600 and
    // 100 seconds left in it, (5 - 2 - 1) * 600 + 100 gives 1300.
    return static_cast<double>(_ticketMax - _ticket - 1) * _ticketRefreshTimeMax + _ticketRefreshTime;
}

bool MazeData::IsLock(const ItemInfo& item) const {
    // Mazes open in key order, one beyond the last cleared: with 3 cleared, key 4 is open and 5 is
    // locked. The sum is made in 64 bits so that the largest key cannot overflow.
    return item._tableInfo != nullptr && static_cast<int64_t>(_clearItemKey) + 1 < item._tableInfo->_key;
}

bool MazeData::IsClear(const ItemInfo& item) const {
    return item._tableInfo != nullptr && _clearItemKey >= item._tableInfo->_key;
}

std::string MazeData::GetStageName(int32_t mazeKey, int32_t stageIndex) const {
    const auto* row = GetStage(mazeKey, stageIndex);
    return row ? TableManager::GetString(row->_name) : std::string();
}
