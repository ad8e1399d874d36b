#include "modes/maze/MazeData.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "net/ReplyReader.h"
#include "tables/_118_contents_maze_stage.h"
#include "tables/_126_maze_shop.h"

using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;

MazeData::Record MazeData::Read(const ReplyReader& info) {
    Record r;
    r.ticket = info.Get<int32_t>("ticket", 0);
    r.ticket_max = info.Get<int32_t>("ticket_max", 0);
    r.ticket_refresh_time_cycle = info.Get<int32_t>("ticket_refresh_time_cycle", 0);
    r.crypto = info.Get<int32_t>("crypto", 0);
    r.clear_item_data_id = info.Get<int32_t>("clear_item_data_id", 0);
    return r;
}

std::vector<MazeData::Record::Progress> MazeData::ReadItems(const ReplyReader& reply) {
    const auto& raw = reply.Raw();
    if (auto it = raw.find("maze_items"); it == raw.end() || !it->is_array()) return {};
    return reply.Items("maze_items", [](const ReplyReader& item) {
        Record::Progress p;
        p.maze_data_key = item.Get<int32_t>("maze_data_key", 0);
        p.cur_stage = item.Get<int32_t>("cur_stage", 0);
        for (int k = 0; k < 5; ++k) {
            const std::string n = std::to_string(k);
            p.rewards[k] = {static_cast<EItemType>(item.Get<int32_t>("reward_type_" + n, 0)),
                            static_cast<EOption_Grade>(item.Get<int32_t>("reward_grade_" + n, 0))};
        }
        return p;
    });
}

MazeData::ShopRecord MazeData::ReadShop(const ReplyReader& shop) {
    ShopRecord s;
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

void MazeData::MakeItems() {
    std::map<int32_t, size_t> stages;
    for (const auto* stage : _118_contents_maze_stage::_list()) ++stages[stage->_base];
    _items.clear();
    for (const auto* maze : _117_contents_maze::_list()) {
        auto item = std::make_shared<ItemInfo>(maze);
        item->_rewards.assign(stages[maze->_key], Reward{EItemType::None, EOption_Grade::None});
        _items.push_back(std::move(item));
    }
}

void MazeData::Init(const Record& r, int32_t curTicketRefreshTime) {
    _ticket = r.ticket;
    _ticketMax = r.ticket_max;
    _ticketRefreshTime = static_cast<double>(r.ticket_refresh_time_cycle) - curTicketRefreshTime;
    _ticketRefreshTimeMax = r.ticket_refresh_time_cycle;
    _crypto = r.crypto;
    _clearItemKey = r.clear_item_data_id;
    if (r.items.empty()) return;
    if (_items.empty()) MakeItems();
    for (const auto& p : r.items) {
        auto it = std::find_if(_items.begin(), _items.end(), [&](const auto& item) {
            return item->_tableInfo && item->_tableInfo->_key == p.maze_data_key;
        });
        if (it == _items.end()) continue;
        ItemInfo& item = **it;
        item._stageIndex = p.cur_stage;
        // A maze with fewer stages than the server's five entries keeps only its own.
        for (size_t k = 0; k < 5 && k < item._rewards.size(); ++k) item._rewards[k] = p.rewards[k];
    }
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
    std::stable_sort(_shopItems.begin(), _shopItems.end(),
                     [&](const ShopItem& a, const ShopItem& b) { return order(a) < order(b); });
}
