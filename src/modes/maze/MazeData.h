#pragma once
// The maze state the account keeps: tickets and their refill timer, where the player
// stands in each maze, the server's run token, and the maze shop's slots and timer.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tables/Table_Enums.h"
#include "tables/_117_contents_maze.h"

class ReplyReader;

// One maze with the player's progress in it (MazeData::ItemInfo). Outside the class so
// that the event bus can carry it without knowing the maze.
class MazeItemInfo {
public:
    explicit MazeItemInfo(const _117_contents_maze::Values* tableInfo = nullptr) : _tableInfo(tableInfo) {}
    virtual ~MazeItemInfo() = default;
    const _117_contents_maze::Values* _tableInfo;  // owned by its table
    int64_t _serverID = -1;
    int32_t _stageIndex = 0;
    std::vector<std::pair<Table_Enums::EItemType, Table_Enums::EOption_Grade>> _rewards;  // per passed stage
};

class MazeData {
public:
    using Reward = std::pair<Table_Enums::EItemType, Table_Enums::EOption_Grade>;

    // One reward of a maze stage, as the battle hands it to the box and the boss.
    struct RewardInfo {
        int32_t _itemType = 0;  // an EItemType; None for an empty slot
        int32_t _optionGrade = 0;
        int32_t _parameter = 0;  // the amount, for every type but Relic
    };

    // One maze with the player's progress in it.
    using ItemInfo = MazeItemInfo;

    // One slot of the maze shop.
    class ShopItem {
    public:
        ShopItem(int32_t index, int32_t key, bool isSoldOut)
            : _index(index), _key(key), _isSoldOut(isSoldOut) {}
        int32_t _index;  // the slot number the server uses
        int32_t _key;    // the `_126_maze_shop` row
        bool _isSoldOut;
    };

    // The server's "maze_info" with the "maze_items" beside it; absent keys read as 0.
    struct Record {
        int32_t ticket = 0, ticket_max = 0, ticket_refresh_time_cycle = 0, crypto = 0, clear_item_data_id = 0;
        struct Progress {
            int32_t maze_data_key = 0, cur_stage = 0;
            Reward rewards[5]{};
        };
        std::vector<Progress> items;
    };
    // The ticket fields, token and cleared key of "maze_info".
    static Record Read(const ReplyReader& info);
    // The reply's "maze_items" when it is an array; another value counts as none.
    static std::vector<Record::Progress> ReadItems(const ReplyReader& reply);

    // The shop's slots: "remain_time" (null: no slots, the timer kept) and "item_0".."item_6"
    // with their "_soldout" flags, up to the first empty slot.
    struct ShopRecord {
        std::optional<int32_t> remain_time;
        std::vector<ShopItem> items;
    };
    static ShopRecord ReadShop(const ReplyReader& shop);

    static constexpr int32_t kDefaultTicketMax = 5;
    static constexpr double kDefaultRefillSeconds = 3600.0;
    static constexpr int32_t kShopSlots = 7;

    void Init() {
        _ticket = kDefaultTicketMax;
        _ticketMax = kDefaultTicketMax;
        _ticketRefreshTime = kDefaultRefillSeconds;
        _ticketRefreshTimeMax = kDefaultRefillSeconds;
        _items.clear();
        _clearItemKey = 0;
        _crypto = 0;
        _shop_RemainTime = 0;
        _shopItems.clear();
    }
    // Stores the server's state; `curTicketRefreshTime` is how far the current refill
    // period has run. The mazes are made from the tables on first use.
    void Init(const Record& r, int32_t curTicketRefreshTime);
    // Replaces the shop's slots, in the goods' table order.
    void RefreshMazeShopProducts(const ShopRecord& shop);

    void Tick_Slow(double dt) {
        if (_ticket < _ticketMax) {
            _ticketRefreshTime -= dt;
            // A period of 0 from the server must not spin here.
            while (_ticketRefreshTime <= 0 && _ticket < _ticketMax && _ticketRefreshTimeMax > 0) {
                ++_ticket;
                _ticketRefreshTime += _ticketRefreshTimeMax;
            }
        }
        _shop_RemainTime = _shop_RemainTime - dt < 0 ? 0 : _shop_RemainTime - dt;
    }
    void OnPassedTime(int32_t seconds) {
        _shop_RemainTime -= seconds;
        if (_shop_RemainTime < 0) _shop_RemainTime = 0;
    }
    int32_t pTicket() const { return _ticket; }
    void pTicket(int32_t ticket) { _ticket = ticket; }
    int32_t pTicketMax() const { return _ticketMax; }
    void pTicketMax(int32_t v) { _ticketMax = v; }
    double pTicketRefreshTime() const { return _ticketRefreshTime; }
    double pTicketRefreshTimeMax() const { return _ticketRefreshTimeMax; }
    void pTicketRefreshTime(double v) { _ticketRefreshTime = v; }
    void pTicketRefreshTimeMax(double v) { _ticketRefreshTimeMax = v; }
    const std::vector<std::shared_ptr<ItemInfo>>& pItems() const { return _items; }
    int32_t pClearItemKey() const { return _clearItemKey; }
    void pClearItemKey(int32_t v) { _clearItemKey = v; }
    int32_t pCrypto() const { return _crypto; }
    double pShop_RemainTime() const { return _shop_RemainTime; }
    void pShop_RemainTime(double v) { _shop_RemainTime = v; }
    const std::vector<ShopItem>& pShopItems() const { return _shopItems; }

    int32_t _ticketMax = kDefaultTicketMax;
    double _ticketRefreshTime = kDefaultRefillSeconds;
    double _ticketRefreshTimeMax = kDefaultRefillSeconds;
    double _shop_RemainTime = 0;

private:
    void MakeItems();

    int32_t _ticket = kDefaultTicketMax;
    std::vector<std::shared_ptr<ItemInfo>> _items;
    int32_t _clearItemKey = 1;
    int32_t _crypto = 0;
    std::vector<ShopItem> _shopItems;
};
