/*
 * Keeps the player's league state between server replies: a reply replaces tickets and standing,
 * the slow tick advances what depends on time, and the match hooks collect damage. The
 * argument-less Init comes first and leaves the ticket period at 0; the reply's Init then loads
 * the period that OnRecvEnterInfo and Tick_Slow count with. Battle records travel separately,
 * through Save and Load, as a BSON file whose order is the order of the list in memory. The reward
 * functions hold no state and turn a tier and rank into keys of the global value table.
 */
#include "pvp/PVPData.h"

#include <algorithm>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/frame/Time.h"
#include "engine/platform/AtomicFile.h"
#include "net/ReplyReader.h"
#include "pvp/OtherPlayerInfo.h"
#include "tables/_101_global_value.h"

namespace {

// These two are keys into the global value table, not the ticket count and period themselves.
constexpr int32_t kTicketMaxKey = 101611;
constexpr int32_t kTicketPeriodKey = 101612;
constexpr int32_t kPenaltyStepMax = 4;
constexpr double kPenaltySeconds = 30;
constexpr int32_t kTicketPurchasesPerDay = 10;

// Narrows to 32 bits, which suits the ticket count and period; the reward amounts below skip this
// helper and keep 64 bits.
int32_t GlobalInt(int32_t key) {
    return static_cast<int32_t>(_101_global_value::Value1(key));
}

}  // namespace

// --- standing

void PVPData::NorInfo::Init(const ReplyReader& json, bool isSetUserCount) {
    // A member absent from the reply reads as 0, so it resets its field instead of keeping the
    // earlier value.
    auto i = [&json](const char* key) { return json.Get<int32_t>(key, 0); };
    // Read whole before anything is kept.
    NorInfo read = *this;
    read._tier = i("tier");
    read._group = i("group_num");
    read._rating = i("rating");
    read._win = i("win");
    read._lose = i("lose");
    read._rankMy = i("rank");
    read._rankLast = i("rank_last");
    read._seasonTier = i("season_tier");
    read._seasonRank = i("season_rank");
    read._seasonRankLast = i("season_rank_last");
    read._isTakeAdvancement = json.Flag("is_take_advancement", false);
    read._isTakeSeason = json.Flag("is_take_season", false);
    // Without the flag the counts already held survive, because the working copy started from the
    // current object. The enemy, ranking list and battle records are carried over the same way.
    if (isSetUserCount) {
        read._userCountTier_0 = i("_nor_user_count_tier_0");
        read._userCountTier_1 = i("_nor_user_count_tier_1");
        read._userCountTier_2 = i("_nor_user_count_tier_2");
        read._userCountTier_3 = i("_nor_user_count_tier_3");
    }
    *this = std::move(read);
}

// The new enemy is built completely before the pointer changes, so a refused record leaves the
// previous enemy in place.
void PVPData::NorInfo::InitEnemy(const ReplyReader& jsonOtherPlayer) {
    _enemy = std::make_shared<PVPEnemyInfo>(jsonOtherPlayer);
}

void PVPData::NorInfo::SetRankRecords(const engine::json::Json& jarrayRecords) {
    // Read whole through the reply reader: an entry of the wrong kind refuses the list.
    const ReplyReader wrapped = ReplyReader::Of(engine::json::Json{{"ranking", jarrayRecords}}, "ranking");
    std::vector<RankRecord> list;
    list = wrapped.Items("ranking", [](const ReplyReader& e) {
        RankRecord r;
        r._name = e.Text("player_name", "");
        r._rating = e.Get<int32_t>("rating", 0);
        r._win = e.Get<int32_t>("win", 0);
        r._lose = e.Get<int32_t>("lose", 0);
        r._guildname = e.Text("guild_name", "");
        return r;
    });
    // An empty ranking still sets the optional, which keeps "received but empty" distinct from
    // "not held". The lifetime restarts with each new list, and Tick_Slow drops the list when it
    // runs out.
    _rankRecords = std::move(list);
    _removeRankInfo_remainTime = _removeRankInfo_maxTime;
}

void PVPData::NorInfo::AddBattleRecord(bool isWin, int32_t rating, int32_t ratingAdd, std::string enemyName,
                                       int64_t enemySoul, bool isFirstInsert) {
    AddBattleRecord(BattleRecord{isWin, rating, ratingAdd, std::move(enemyName), enemySoul}, isFirstInsert);
}

// The list runs newest first: a fresh result goes in front, while Load appends in file order. Each
// call adds one record and removes at most one, which is enough to hold the limit.
void PVPData::NorInfo::AddBattleRecord(BattleRecord record, bool isFirstInsert) {
    if (isFirstInsert) {
        _battleRecords.insert(_battleRecords.begin(), std::move(record));
        if (_battleRecords.size() > kBattleRecordMax) _battleRecords.pop_back();
    } else {
        _battleRecords.push_back(std::move(record));
        if (_battleRecords.size() > kBattleRecordMax) _battleRecords.erase(_battleRecords.begin());
    }
}

// --- tickets and the match

PVPData::PVPData() = default;

void PVPData::Init() {
    _saveFilePath = SaveFilePath();
    _isRecvData = false;
    // A provisional cap until the reply's Init reads the real one from the table.
    _ticketMax = 5;
    _cryptoKey = 0;
    _isGaming = false;
    _ticket = 0;
    _ticketTimeMax = 0;
    _ticketRemainTime = 0;
    ResetMatch();
    _shopItems.clear();
    _isMustRequestShopItems = false;
}

// Everything that can be refused is read into locals first, so a bad reply leaves tickets,
// purchases and standing as they were.
void PVPData::Init(const ReplyReader& jsonInfo, const ReplyReader& jsonNorInfo, bool isSetUserCount) {
    const int32_t ticket = jsonInfo.Get<int32_t>("ticket", 0);
    const double refresh = jsonInfo.Get<double>("_ticket_refresh_time", 0);
    const int32_t buyRemain = jsonInfo.Get<int32_t>("buy_ticket_remain", 0);
    NorInfo standing = _norInfo;
    standing.Init(jsonNorInfo, isSetUserCount);

    _ticket = ticket;
    _ticketMax = GlobalInt(kTicketMaxKey);
    _ticketTimeMax = GlobalInt(kTicketPeriodKey);
    // The refresh time counts seconds already elapsed, so it is subtracted from the period. With a
    // period of 600, 1500 elapsed and 2 of 5 tickets, the remainder starts at -900 and the loop
    // below moves it to -300 and then 300, ending with 4 tickets.
    _ticketRemainTime = _ticketTimeMax - refresh;
    // Tickets the server granted while the client was away; a full stock may leave the
    // timer negative, which the tick does not touch.
    while (_ticketRemainTime < 0 && _ticket < _ticketMax && _ticketTimeMax > 0) {
        _ticketRemainTime += _ticketTimeMax;
        ++_ticket;
    }
    _buyTicketRemain = buyRemain;
    _norInfo = std::move(standing);
    _isRecvData = true;
}

// Does no catch-up loop: a negative remainder is worked off by Tick_Slow, one ticket per call.
void PVPData::OnRecvEnterInfo(int32_t ticket, double ticketRefreshTime, int32_t cryptoKey) {
    _ticket = ticket;
    _ticketRemainTime = _ticketTimeMax - ticketRefreshTime;
    _cryptoKey = cryptoKey;
}

// Refills the purchases locally; the next league reply overwrites the number with the server's.
void PVPData::OnChangeDay() {
    _isRecvData = false;
    _buyTicketRemain = kTicketPurchasesPerDay;
    _isMustRequestShopItems = true;
}

void PVPData::Tick_Slow(double dt) {
    if (_ticket < _ticketMax) {
        _ticketRemainTime -= dt;
        if (_ticketRemainTime < 0) {
            // Adding the period, rather than assigning it, keeps the overshoot: 1 second left, a
            // tick of 3 and a period of 600 leave 598.
            _ticketRemainTime += _ticketTimeMax;
            ++_ticket;
            if (_ticket == _ticketMax) _ticketRemainTime = 0;
        }
    }
    if (_isGaming) {
        // Scaled time, so the match clock stands still while the time scale is 0; the ticket and
        // ranking timers keep running.
        _gameTime += dt * static_cast<double>(engine::Time::timeScale());
        // Steps come after 30, 60, 90 and 120 seconds, each strictly exceeded. A clock that jumps
        // to 95 at step 1 reaches step 2 on this tick and step 3 on the next.
        if (_penaltyStep < kPenaltyStepMax && _gameTime > kPenaltySeconds * (_penaltyStep + 1))
            ++_penaltyStep;
    }
    if (_norInfo._rankRecords) {
        _norInfo._removeRankInfo_remainTime -= dt;
        if (_norInfo._removeRankInfo_remainTime < 0) _norInfo._rankRecords.reset();
    }
}

void PVPData::ResetMatch() {
    _gameTime = 0;
    _penaltyStep = 0;
    _playDamage = 0;
    _playWeaponDamages.fill(0);
}

void PVPData::OnStartGame() {
    ResetMatch();
    _isGaming = true;
}

// Wipes the damage counters as well, so results must be read before this call.
void PVPData::OnEndGame() {
    ResetMatch();
    _isGaming = false;
}

// Indexes outside 0..5 are dropped from the total too, which keeps the co-op partner's 6..11 out
// of it. Saturation stops a huge sum from wrapping negative.
void PVPData::AddPlayDamage(int32_t equipIndex, int64_t damage) {
    if (equipIndex < 0 || equipIndex >= kSlotCount) return;
    _playDamage = engine::num::SaturatingAdd(_playDamage, damage);
    auto& slot = _playWeaponDamages[static_cast<size_t>(equipIndex)];
    slot = engine::num::SaturatingAdd(slot, damage);
}

int64_t PVPData::GetWeaponDamage(int32_t index) const {
    if (index < 0 || index >= kSlotCount) return 0;
    return _playWeaponDamages[static_cast<size_t>(index)];
}

// Slot 0 is also the answer when nothing was dealt, so only a damage above 0 shows that the slot
// is meaningful.
void PVPData::GetWeaponBestInfo(int32_t& outEquipIndex, int64_t& outDamage) const {
    outEquipIndex = 0;
    outDamage = 0;
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (_playWeaponDamages[static_cast<size_t>(i)] > outDamage) {
            outEquipIndex = i;
            outDamage = _playWeaponDamages[static_cast<size_t>(i)];
        }
}

// Picks one of 11 rows: the top 20 by absolute rank, everyone else by percentage. Tier 1 at rank
// 30 of 200 gives 15 percent, hence row 5; the tier's base is 101509, so gems come from key 101514
// and honour from 101525.
void PVPData::GetNorSeasonReward(int32_t tier, int32_t rankMy, int32_t rankLast, int64_t& outGem,
                                 int64_t& outHonor) {
    outGem = 0;
    outHonor = 0;
    // Prevents a division by zero and keeps the keys inside the four tiers' blocks.
    if (rankLast == 0 || tier < 0 || tier > 3) return;
    const float p = static_cast<float>(rankMy) / static_cast<float>(rankLast) * 100.0f;
    // The last row, kept when the percentage is above 90.
    int32_t b = 10;
    // Absolute rank wins over percentage: rank 20 of 20 gets row 2 although it stands at 100
    // percent.
    if (rankMy == 1)
        b = 0;
    else if (rankMy <= 5)
        b = 1;
    else if (rankMy <= 20)
        b = 2;
    else {
        const float bounds[] = {5, 10, 30, 50, 70, 80, 90};
        for (int32_t k = 0; k < 7; ++k)
            if (p <= bounds[k]) {
                b = 3 + k;
                break;
            }
    }
    const int32_t g = kSeasonRewardBase + kSeasonRewardTierStride * tier;
    outGem = _101_global_value::Value1(g + b);
    outHonor = _101_global_value::Value1(g + kSeasonHonorOffset + b);
}

// --- the battle records' file

std::string PVPData::SaveFilePath() {
    return engine::world::DataFolder().string() + "/save_pvp.dat";
}

namespace {

// The result may refer to the caller's fallback string, which therefore has to outlive it.
const std::string& PathOf(const std::string& set, std::string& fallback) {
    if (!set.empty()) return set;
    fallback = PVPData::SaveFilePath();
    return fallback;
}

}  // namespace

void PVPData::Save() const {
    engine::bson::Array list;
    list.reserve(_norInfo._battleRecords.size());
    for (const BattleRecord& r : _norInfo._battleRecords) {
        engine::bson::Document d;
        // These short keys and their value types are the file format; Load asks for the same ones.
        d.Set("w", r._isWin);
        d.Set("r", r._rating);
        d.Set("a", r._ratingAdd);
        d.Set("n", r._enemyName);
        d.Set("s", r._enemySoul);
        list.emplace_back(std::move(d));
    }
    engine::bson::Document doc;
    doc.Set("nor_records", std::move(list));
    auto bytes = engine::bson::Write(doc);
    if (!bytes) {
        engine::log::Error("pvp save: " + bytes.error());
        return;
    }
    std::string fallback;
    // Through a temporary file and a rename: a failed write leaves the last good file.
    auto st = engine::platform::WriteFileAtomically(
        PathOf(_saveFilePath, fallback),
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!st) engine::log::Error("pvp save: " + st.error());
}

void PVPData::Load() {
    std::string fallback;
    const std::string path = PathOf(_saveFilePath, fallback);
    // A damaged side file costs only its own records: it is kept aside, never thrown
    // out into the main save's load.
    auto keepAside = [&path](const std::string& why) {
        auto moved = engine::platform::MoveAside(path);
        engine::log::Error("pvp save: " + why + "; " +
                           (moved ? "kept as " + moved->string() : moved.error()) + "; starting without it");
    };
    auto read = engine::platform::ReadRegularFile(path);
    if (!read) return keepAside(read.error());
    // No content to read is not damage: nothing is moved aside and the records in memory stay.
    if (!*read) return;
    const std::string& text = **read;
    auto doc = engine::bson::Read(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!doc) return keepAside(doc.error());
    // Cleared only once the document parses. From here on a fault keeps the records read so far: a
    // broken element 3 leaves elements 0 to 2 in the list while the whole file is moved aside.
    _norInfo._battleRecords.clear();
    auto list = engine::bson::Get<engine::bson::Array>(*doc, "nor_records");
    if (!list) return keepAside(list.error());
    // Appended in file order, so only the first (newest) 20 are read: appending a 21st
    // would drop the newest.
    size_t index = 0;
    for (const auto& v : **list) {
        if (index == kBattleRecordMax) break;
        const std::string at = "nor_records element " + std::to_string(index++);
        const auto* d = v.If<engine::bson::Document>();
        if (!d) return keepAside(at + " is not a record");
        auto w = engine::bson::Get<bool>(*d, "w");
        auto r = engine::bson::Get<int32_t>(*d, "r");
        auto a = engine::bson::Get<int32_t>(*d, "a");
        auto n = engine::bson::Get<std::string>(*d, "n");
        auto s = engine::bson::Get<int64_t>(*d, "s");
        // One absent or mistyped field rejects the record; the first failing field supplies the
        // reason.
        if (!w || !r || !a || !n || !s) {
            const std::string why = !w   ? w.error()
                                    : !r ? r.error()
                                    : !a ? a.error()
                                    : !n ? n.error()
                                         : s.error();
            return keepAside(at + ": " + why);
        }
        _norInfo.AddBattleRecord(BattleRecord{**w, **r, **a, **n, **s}, false);
    }
}

// The error code overload keeps a failed removal from throwing. The records in memory are
// untouched.
void PVPData::DelSaveFile() {
    std::string fallback;
    std::error_code ec;
    std::filesystem::remove(PathOf(_saveFilePath, fallback), ec);
}

// Rank 3 of 40 gives 7.5; the clamp covers a rank beyond the last.
float PVPData::Percentile(int32_t rank, int32_t rankLast) {
    if (rankLast < 1) return 100.0f;
    return std::clamp(static_cast<float>(rank) / static_cast<float>(rankLast) * 100.0f, 0.0f, 100.0f);
}

float PVPData::WinRate(int32_t win, int32_t lose) {
    // Summed in 64 bits so that two large counts cannot overflow.
    const int64_t games = int64_t{win} + lose;
    if (games < 1) return 0.0f;
    return static_cast<float>(win) / static_cast<float>(games) * 100.0f;
}

void PVPData::GetNorPromotionReward(int32_t tier, int64_t& outGem, int64_t& outHonor) {
    outGem = 0;
    outHonor = 0;
    // Tiers 1 to 3 read gems at 101636..101638 and honour at 101639..101641. The honour base is
    // itself the tier 3 gem key, so tier 0 must not get through.
    if (tier < 1 || tier > 3) return;
    outGem = _101_global_value::Value1(kPromotionGemBase + tier);
    outHonor = _101_global_value::Value1(kPromotionHonorBase + tier);
}
