#pragma once
// The maze state the account keeps: the stage lists of every maze, tickets and their
// refill timer, where the player stands in each maze, the server's run token, the run
// timer of the stage being played, and the maze shop's slots and timer.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tables/Table_Enums.h"
#include "tables/_117_contents_maze.h"
#include "tables/_118_contents_maze_stage.h"

class ReplyReader;

// One reward the server rolled for a stage (MazeData::RewardInfo).
struct MazeRewardInfo {
    int32_t _itemType = 0;  // an EItemType; None for an empty slot
    int32_t _optionGrade = 0;
    int32_t _parameter = 0;  // the amount, for every type but Relic
};

// The stage the player is about to play or plays, with its four rolled rewards
// (MazeData::StageInfo).
class MazeStageInfo {
public:
    explicit MazeStageInfo(const _118_contents_maze_stage::Values* tableInfo) : _tableInfo(tableInfo) {}
    const _118_contents_maze_stage::Values* _tableInfo;  // owned by its table
    std::array<MazeRewardInfo, 4> _rewards{};
    int32_t _rewardIndex = 0;
};

// One maze with the player's progress in it (MazeData::ItemInfo). Outside the class so
// that the event bus can carry it without knowing the maze.
class MazeItemInfo {
public:
    explicit MazeItemInfo(const _117_contents_maze::Values* tableInfo = nullptr) : _tableInfo(tableInfo) {}
    virtual ~MazeItemInfo() = default;
    const _117_contents_maze::Values* _tableInfo;  // owned by its table
    int64_t _serverID = -1;
    int32_t _stageIndex = 0;
    std::shared_ptr<MazeStageInfo> _stage;
    std::vector<std::pair<Table_Enums::EItemType, Table_Enums::EOption_Grade>> _rewards;  // per passed stage
};

class MazeData {
public:
    using Reward = std::pair<Table_Enums::EItemType, Table_Enums::EOption_Grade>;
    using RewardInfo = MazeRewardInfo;
    using StageInfo = MazeStageInfo;
    using ItemInfo = MazeItemInfo;
    using StageRows = std::vector<const _118_contents_maze_stage::Values*>;

    // One slot of the maze shop.
    class ShopItem {
    public:
        ShopItem(int32_t index, int32_t key, bool isSoldOut)
            : _index(index), _key(key), _isSoldOut(isSoldOut) {}
        int32_t _index;  // the slot number the server uses
        int32_t _key;    // the `_126_maze_shop` row
        bool _isSoldOut;
    };

    // The server's "maze_info" with the "maze_items" beside it.
    struct Record {
        int32_t ticket = 0, ticket_max = 0, ticket_refresh_time_cycle = 0, crypto = 0, clear_item_data_id = 0;
        struct Progress {
            int32_t maze_data_key = 0, cur_stage = 0;
            Reward rewards[5]{};
        };
        std::vector<Progress> items;
    };
    // The ticket fields, token and cleared key of "maze_info", all required.
    static Record Read(const ReplyReader& info);
    // The reply's "maze_items" when it is an array; another value counts as none.
    static std::vector<Record::Progress> ReadItems(const ReplyReader& reply);
    // The four rolled rewards of a "maze_stage" object; absent keys read as 0.
    static std::array<RewardInfo, 4> ReadStage(const ReplyReader& stage);

    // The shop's slots: "remain_time" (null: no slots, the timer kept) and "item_0".."item_6"
    // with their "_soldout" flags, up to the first empty slot.
    struct ShopRecord {
        std::optional<int32_t> remain_time;
        std::vector<ShopItem> items;
    };
    static ShopRecord ReadShop(const ReplyReader& shop);

    static constexpr int32_t kShopSlots = 7;
    static constexpr int32_t kTicketKey = 101121, kRefillKey = 101120, kStageTimeKey = 101128;

    // Table defaults, at game initialisation.
    void Init();
    // Stores the server's state; `curTicketRefreshTime` is how far the current refill
    // period has run.
    void Init(const Record& r, int32_t curTicketRefreshTime);
    // Builds the item's current stage from the rolled rewards; false when the item or its
    // stage index does not fit the tables.
    bool SetStage(ItemInfo* mazeItem, const std::array<RewardInfo, 4>& rewards);
    // Replaces the shop's slots, in the goods' table order.
    void RefreshMazeShopProducts(const ShopRecord& shop);

    // Real seconds since the last slow tick: the refill, the run timer (on game time) and
    // the shop's countdown.
    void Tick_Slow(double dt);
    void OnPassedTime(int32_t seconds) {
        _shop_RemainTime -= seconds;
        if (_shop_RemainTime < 0) _shop_RemainTime = 0;
    }
    double GetRemainTimeFullTicket() const;
    bool IsLock(const ItemInfo& item) const;
    bool IsClear(const ItemInfo& item) const;
    std::string GetStageName(int32_t mazeKey, int32_t stageIndex) const;
    // The stage row at an index of a maze; none outside its list.
    const _118_contents_maze_stage::Values* GetStage(int32_t mazeKey, int32_t stageIndex) const;
    void OnStartPlay() {
        _isPlay = true;
        _playTime_Cur = 0;
    }
    void OnStopPlay() { _isPlay = false; }

    const std::map<int32_t, StageRows>& pMazeStageInfos() const { return _mazeStageInfos; }
    int32_t pTicket() const { return _ticket; }
    void pTicket(int32_t ticket) { _ticket = ticket; }
    int32_t pTicketMin() const { return _ticketMin; }
    void pTicketMin(int32_t v) { _ticketMin = v; }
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
    bool pIsPlay() const { return _isPlay; }
    double pPlayTime_Cur() const { return _playTime_Cur; }
    double pPlayTime_Max() const { return _playTime_Max; }
    double pShop_RemainTime() const { return _shop_RemainTime; }
    void pShop_RemainTime(double v) { _shop_RemainTime = v; }
    const std::vector<ShopItem>& pShopItems() const { return _shopItems; }
    // A sold slot stays listed, marked.
    void MarkSoldOut(int32_t slotIndex);

private:
    void MakeItems();

    std::map<int32_t, StageRows> _mazeStageInfos;
    int32_t _ticket = 0;
    int32_t _ticketMin = 0;
    int32_t _ticketMax = 0;
    double _ticketRefreshTime = 0;
    double _ticketRefreshTimeMax = 0;
    std::vector<std::shared_ptr<ItemInfo>> _items;
    int32_t _clearItemKey = 1;
    int32_t _crypto = 0;
    bool _isPlay = false;
    double _playTime_Cur = 0;
    double _playTime_Max = 0;
    double _shop_RemainTime = 0;
    std::vector<ShopItem> _shopItems;
};
