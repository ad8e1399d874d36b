#pragma once
// The shop's and events' server records that the account keeps between replies.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "tables/Table_Enums.h"

enum class EEventType : int32_t {
    None = 0,
    WeaponChanceUp = 1,
    Payment = 2,
    Seven = 3,
    NewUser = 4,
    Max = 5
};

class EventInfo {
public:
    int32_t _id = 0;
    EEventType _type = EEventType::None;
    // Negative before the event begins.
    double _passedTime = 0;
    double _remainTime = 0;
    engine::time::DateTime _begin;
    engine::time::DateTime _end;
    int64_t _param_1 = 0, _param_2 = 0, _param_3 = 0, _param_4 = 0;
    float _param_float_1 = 0, _param_float_2 = 0;

    // Both bounds count as running.
    bool IsActive() const { return _passedTime >= 0 && _remainTime >= 0; }
};

class Event_NewUser {
public:
    class Item {
    public:
        Table_Enums::EItemType _itemType = Table_Enums::EItemType::None;  // None: an empty entry
        int32_t _count = 0;
    };
    class Reward {
    public:
        int32_t _index = 0;        // the day
        std::vector<Item> _items;  // always three, in the order 1, 2, 3
    };

    bool _isDone = false;
    int32_t _day_count = 0;
    int32_t _reward_index = 0;
    std::vector<Reward> _rewards;
};

// Replaced by each fetch. The dates are the running event's at fetch time and tell
// which event the record belongs to; a reply after the event stopped keeps the defaults.
class Event_Payment {
public:
    class Reward {
    public:
        int32_t _amount_point = 0;
        std::array<int32_t, 3> _rewards{};  // EItemType values; 0 marks an empty entry
        std::array<int32_t, 3> _rewards_count{};
    };

    engine::time::DateTime _begin;
    engine::time::DateTime _end;
    int32_t _point = 0;
    std::vector<Reward> _rewards;
};

class Event_Seven {
public:
    class Reward {
    public:
        int32_t _index = 0;  // the day
        Table_Enums::EItemType _itemType = Table_Enums::EItemType::None;
        int32_t _count = 0;  // the key of an ego weapon, ability or skin
    };

    engine::time::DateTime _begin;
    engine::time::DateTime _end;
    int32_t _day_count = 0;
    int32_t _reward_index = 0;
    std::vector<Reward> _rewards;  // one per day; the last is the final reward
};

class PurchaseInfo {
public:
    std::string _productID;
    int32_t _buyCount = 0;
};

class ShopLimited {
public:
    // May carry blanks around it as the server sends it.
    std::string _productID;
    double _beginTime = 0;
    double _remainTime = 0;
};

class ShopPromotion {
public:
    std::string _product_id;
    // Negative before the promotion begins.
    double _passedTime = 0;
    double _remainTime = 0;
    engine::time::DateTime _begin;
    engine::time::DateTime _end;

    // Both bounds count as running.
    bool IsActive() const { return _passedTime >= 0 && _remainTime >= 0; }
};

class ShopAssetItemInfo {
public:
    double _remainTime_weaponStone_2 = 0;
    double _remainTime_infinityMarble = 0;
    double _remainTime_soulStone_6 = 0;
};

class RouletteData {
public:
    int32_t id = 0;
    int32_t claim_count = 0;
    engine::time::DateTime nexttime;
    int32_t total_claim_count = 0;
    double remain_nexttime = 0;
};

// One spin's result; only the row and the wait are read by the client.
class RouletteClaimData {
public:
    int32_t roulette_id = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t claim_count = 0;
    int32_t remain_nexttime = 0;
};

// The box kinds are the random-box table's own enumeration.
using ERandomBoxType = Table_Enums::ERandomBoxType;
