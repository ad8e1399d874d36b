/*
 * Turns one player reply into game state in two stages. Read copies the values out of the JSON
 * into a Record, and throws while the game is still untouched; ApplyRecord then writes that Record
 * to the GameData singleton and the tables in a fixed order, because later steps read what earlier
 * ones stored. Check runs the first stage alone, while Apply tests the status and runs both. The
 * arrays in Record tie the stages together by position, so both sides must agree on the index
 * order.
 */
#include "state/PlayerDownload.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "ads/ADManagerWrapper.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "modes/infinity/InfinityData.h"
#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "relics/RelicData.h"
#include "relics/WeaponAbilityData.h"
#include "shop/Roulette.h"
#include "skins/SkinState.h"
#include "state/GameData.h"
#include "state/GameDataTables.h"
#include "tables/DBGlobalValues.h"
#include "tutorial/TutorialData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponManager.h"

namespace PlayerDownload {

namespace {

using Json = engine::json::Json;
using engine::time::DateTime;

constexpr const char* kWhat = "/get_player";
// What a date missing inside a present object reads as.
constexpr DateTime kNoDate{1, 1, 1, 0, 0, 0};

// Inside an object that is present, a missing key reads as 0, false, "" or the
// minimum date; a value of another kind refuses the reply.
int32_t Int(const ReplyReader& o, const char* key) {
    return o.Get<int32_t>(key, 0);
}
int64_t Long(const ReplyReader& o, const char* key) {
    return o.Get<int64_t>(key, 0);
}
float Float(const ReplyReader& o, const char* key) {
    return o.Get<float>(key, 0);
}
bool Bool(const ReplyReader& o, const char* key) {
    return o.Flag(key, false);
}
std::string Text(const ReplyReader& o, const char* key) {
    return o.Text(key, "");
}
DateTime Date(const ReplyReader& o, const char* key) {
    return o.Date(key, kNoDate);
}

// Everything the handler applies, read and checked before any of it is: the
// account's own part here, each feature's part read by that feature.
struct Record {
    std::vector<DBGlobalValue> globals;
    std::vector<EventInfo> events;
    TutorialData::Record tutorial;
    ContentsLockData::Record contentsLock;
    MissionData::Record missions;
    InfinityData::Record infinity;
    AbilityData::Record ability;
    ExhibitionData::Record exhibition;
    WeaponAbilityData::Record weaponAbility;
    RelicData::Record relicCollection;
    bool blocked = false;
    int32_t playerId = 0;
    std::string name;
    bool isFan = false, isReview = false, isTerm = false;
    std::array<double, 7> pensions{};
    std::vector<ShopLimited> limited;
    double adObsidian = 0, adRelicStone = 0, adMazeKey = 0, adMineKey = 0;
    int32_t adInfinityCount = 0;
    std::vector<PurchaseInfo> purchases;
    double remainDay = 0, remainWeek = 0;
    bool noAds = false;
    int32_t rebirth = 0, stageCur = 0, stageBest = 0, nextBest = 0, nextAccum = 0;
    int64_t stageAccum = 0;
    // Indexed by slot number: 1 to 5 are read from the reply, and 0 stays false and is never
    // applied.
    std::array<bool, 6> slotOpen{};
    // Same order as kAssetKeys, with gem_cash already added into entry 0.
    std::array<int64_t, 25> assets{};
    bool takenStageReward = false, takenMineReward = false;
    std::vector<int32_t> collectionEgo;
    std::array<int32_t, 4> collectionLevels{};
    int32_t makerStock = 0, makerPassed = 0;
    double makerTime = 0;
    struct EgoRow {
        int32_t id;
        bool use, isNew;
    };
    std::vector<EgoRow> egoRows;
    struct AbilityRow {
        int32_t id;
        bool use;
        int32_t chances[4];
    };
    std::vector<AbilityRow> abilityRows;
    std::vector<GlobalValueOverride> globalRows;
    struct PackageRow {
        game_tables::EPackageStore store;
        int32_t id, name, order;
    };
    std::vector<PackageRow> packageRows;
    // From here on an empty optional means the reply did not bring the record, which ApplyRecord
    // must be able to tell from one that came with no entries.
    std::optional<std::vector<SkinData>> skins;
    std::optional<PlayerSkinInfo> skinInfo;
    std::optional<SkinFormation> formation;
    std::optional<RouletteData> roulette;
    std::optional<std::vector<ShopPromotion>> promotions;
    std::optional<KnockoutStageInformation> knockoutInfo;
    std::optional<std::vector<KnockoutStagePlayer>> knockoutPlayers;
    std::optional<KnockoutStageRank> knockoutRank;
    std::optional<bool> newUserDone;
};

// The position of a key decides where it goes: entry i is read into assets[i], and ApplyRecord
// hands that index to a fixed setter. Gold, for example, is entry 3 and reaches SetGold as a[3]. A
// key inserted in the middle would shift every later amount into the wrong setter, so add new ones
// at the end and raise the sizes here, in Record and in Read's loop together.
constexpr const char* kAssetKeys[25] = {"gem",
                                        "obsidian",
                                        "quartz",
                                        "gold",
                                        "soul",
                                        "droped_soul",
                                        "total_soul",
                                        "relic_stone",
                                        "weapon_stone_1",
                                        "weapon_stone_2",
                                        "soul_stone_5star",
                                        "soul_stone_6star",
                                        "god_shard",
                                        "ego_piece",
                                        "relic_point",
                                        "maze_point",
                                        "honor_point",
                                        "infinity_stone",
                                        "infinity_marble",
                                        "relic_piece_magic",
                                        "relic_piece_rare",
                                        "relic_piece_unique",
                                        "relic_piece_legend",
                                        "relic_piece_set",
                                        "relic_piece_set_honor"};
constexpr const char* kPensionKeys[7] = {"remain_pakage_18", "remain_pakage_19", "remain_pakage_20",
                                         "remain_pakage_39", "remain_pakage_40", "remain_pakage_69",
                                         "remain_pakage_70"};

// Builds the whole Record without touching the game, so an exception here leaves the account as it
// was. ownedSkins is consulted only for the formation check, and only when the reply carries no
// skin list of its own.
Record Read(const ReplyReader& reply, const std::vector<SkinData>& ownedSkins) {
    Record r;
    // Global value ids seen so far; insert reports false for a second one, and the reply is
    // refused rather than letting one of the two values win.
    std::set<int32_t> ids;
    r.globals = reply.Items("tb_db_global", [&](const ReplyReader& item) {
        DBGlobalValue v;
        v._id = Int(item, "id");
        v._value_1 = Long(item, "value_1");
        if (!ids.insert(v._id).second) item.Fail("global value " + std::to_string(v._id) + " is repeated");
        return v;
    });
    r.events = reply.Items("tb_event", [](const ReplyReader& item) {
        EventInfo e;
        e._id = Int(item, "id");
        e._type = static_cast<EEventType>(Int(item, "type"));
        e._begin = Date(item, "begin");
        e._end = Date(item, "end");
        e._param_1 = Long(item, "param_1");
        e._param_2 = Long(item, "param_2");
        e._param_3 = Long(item, "param_3");
        e._param_4 = Long(item, "param_4");
        e._param_float_1 = Float(item, "param_float_1");
        e._param_float_2 = Float(item, "param_float_2");
        e._passedTime = Int(item, "passed_time");
        e._remainTime = Int(item, "remain_time");
        return e;
    });

    // Each feature reads its own keys.
    r.tutorial = TutorialData::Read(reply);
    r.contentsLock = ContentsLockData::Read(reply);
    r.missions = MissionData::Read(reply);
    r.infinity = InfinityData::Read(reply.Object("infinity"));
    r.ability = AbilityData::Read(reply);
    r.exhibition = ExhibitionData::Read(reply, true);
    r.weaponAbility = WeaponAbilityData::Read(reply);
    r.relicCollection = RelicData::Read(reply);

    const ReplyReader player = reply.Object("player");
    r.blocked = Bool(player, "blocked");
    r.playerId = Int(player, "id");
    r.name = Text(player, "player_name");
    r.isFan = Bool(player, "is_fan");
    r.isReview = Bool(player, "is_review");
    r.isTerm = Bool(player, "is_term");
    const ReplyReader pension = reply.Object("pension");
    for (size_t i = 0; i < 7; ++i) r.pensions[i] = Int(pension, kPensionKeys[i]);
    r.limited = reply.Items("pakage_limited", [](const ReplyReader& item) {
        return ShopLimited{Text(item, "product_id"), static_cast<double>(Int(item, "begin_time")),
                           static_cast<double>(Int(item, "remain_time"))};
    });
    const ReplyReader ad = reply.Object("player_ad");
    r.adObsidian = Int(ad, "remain_obsidian_time");
    r.adRelicStone = Int(ad, "remain_relic_stone_time");
    r.adMazeKey = Int(ad, "remain_maze_key_time");
    r.adMineKey = Int(ad, "remain_mine_key_time");
    r.adInfinityCount = Int(ad, "infinity_key_remain");
    r.purchases = reply.Items("inapp", [](const ReplyReader& item) {
        return PurchaseInfo{Text(item, "product_id"), Int(item, "buy_count")};
    });
    const ReplyReader etc = reply.Object("player_etc");
    r.remainDay = Int(etc, "remain_day_time");
    r.remainWeek = Int(etc, "remain_week_time");
    r.noAds = Bool(etc, "is_no_ads");
    const ReplyReader stage = reply.Object("stage");
    r.rebirth = Int(stage, "rebirth_count");
    r.stageCur = Int(stage, "stage_current");
    r.stageBest = Int(stage, "stage_best");
    r.stageAccum = Long(stage, "stage_accum");
    r.nextBest = Int(stage, "next_best_stage_reward_id");
    r.nextAccum = Int(stage, "next_accum_stage_reward_id");
    const ReplyReader slots = reply.Object("weapon_slot");
    // Slot 0 has no key, so the loop starts at 1 and asks for weapon_slot_1 to weapon_slot_5.
    for (size_t i = 1; i < r.slotOpen.size(); ++i)
        r.slotOpen[i] = Bool(slots, ("weapon_slot_" + std::to_string(i)).c_str());
    const ReplyReader asset = reply.Object("asset");
    for (size_t i = 0; i < 25; ++i) r.assets[i] = Long(asset, kAssetKeys[i]);
    // gem_cash has no entry of its own: it is folded into the gem total, so gem 300 with gem_cash
    // 50 gives assets[0] = 350. This has to follow the loop, which would otherwise overwrite the
    // sum.
    r.assets[0] = engine::num::WrapAdd(r.assets[0], Long(asset, "gem_cash"));
    const ReplyReader ranking = reply.Object("ranking_reward");
    r.takenStageReward = Bool(ranking, "is_take_stage_reward");
    r.takenMineReward = Bool(ranking, "is_take_mine_reward");
    r.collectionEgo =
        reply.Items("collection_ego", [](const ReplyReader& item) { return Int(item, "data_key"); });
    const ReplyReader collectionReward = reply.Object("collection_reward");
    // Knight, wizard, cleric, tank: the jobs array in ApplyRecord must list the same order, since
    // only the index links a level to its job.
    const char* levelKeys[4] = {"level_knight", "level_wizard", "level_cleric", "level_tank"};
    for (size_t i = 0; i < 4; ++i) r.collectionLevels[i] = Int(collectionReward, levelKeys[i]);
    const ReplyReader sync = reply.Object("sync_info");
    r.makerStock = Int(sync, "nor_weapon_create_cur");
    r.makerTime = Float(sync, "nor_weapon_time_cur");
    r.makerPassed = Int(sync, "passed_sync_time");

    r.egoRows = reply.Items("tb_data_weapon_ego", [](const ReplyReader& item) {
        return Record::EgoRow{Int(item, "id"), Bool(item, "use"), Bool(item, "new")};
    });
    r.abilityRows = reply.Items("tb_data_ability", [](const ReplyReader& item) {
        return Record::AbilityRow{Int(item, "id"),
                                  Bool(item, "use"),
                                  {Int(item, "chance_normal"), Int(item, "chance_normal_total"),
                                   Int(item, "chance_magic"), Int(item, "chance_magic_total")}};
    });
    r.globalRows = reply.Items("tb_global_data", [](const ReplyReader& item) {
        return GlobalValueOverride{Int(item, "id"), Long(item, "value1")};
    });
    using game_tables::EPackageStore;
    // The three store tables are flattened into one list; each row carries its store, so a single
    // loop in ApplyRecord can route it.
    for (auto [key, store] : {std::pair{"tb_data_shop_package_aos", EPackageStore::AOS},
                              std::pair{"tb_data_shop_package_ios", EPackageStore::iOS},
                              std::pair{"tb_data_shop_package_one", EPackageStore::ONE}}) {
        for (auto& row : reply.Items(key, [store = store](const ReplyReader& item) {
                 return Record::PackageRow{store, Int(item, "id"), Int(item, "name"), Int(item, "order")};
             }))
            r.packageRows.push_back(row);
    }

    // Optional records: absent or null leaves the account's own.
    r.skins = reply.OptionalItems("myskins", SkinState::ReadSkin);
    if (auto o = reply.OptionalObject("skin_info")) r.skinInfo = SkinState::ReadSkinInfo(*o);
    if (auto o = reply.OptionalObject("myskinformation")) r.formation = SkinState::ReadFormation(*o);
    if (auto o = reply.OptionalObject("roulette")) r.roulette = roulette::ReadState(*o);
    r.promotions = reply.OptionalItems("tb_shop_promotion", [](const ReplyReader& item) {
        return ShopPromotion{Text(item, "product_id"), static_cast<double>(Int(item, "passed_time")),
                             static_cast<double>(Int(item, "remain_time")), Date(item, "begin"),
                             Date(item, "end")};
    });
    if (auto o = reply.OptionalObject("knockoutstageinfo"))
        r.knockoutInfo = KnockoutStageInformation::Read(*o);
    r.knockoutPlayers = reply.OptionalItems("knockoutstages", KnockoutStagePlayer::Read);
    if (auto o = reply.OptionalObject("knockoutstagerank")) r.knockoutRank = KnockoutStageRank::Read(*o);
    if (reply.Has("is_event_newuser_done")) r.newUserDone = Bool(reply, "is_event_newuser_done");

    // Every formation slot must name exactly one owned skin.
    const auto& skins = r.skins ? *r.skins : ownedSkins;
    if (r.formation) {
        for (int32_t id : r.formation->GetIds()) {
            if (id == 0) continue;
            // Counting, not just finding, catches both cases: id 7 missing from the list gives 0
            // and id 7 listed twice gives 2, and either refuses the reply. The same skin in two
            // formation slots is not refused here, since each slot is checked by itself.
            const auto n = std::count_if(skins.begin(), skins.end(),
                                         [id](const SkinData& s) { return s.skin_id == id; });
            if (n != 1)
                reply.Fail("formation skin " + std::to_string(id) + " is owned " + std::to_string(n) +
                           " times");
        }
    }
    return r;
}

// Writes the Record into the game. Several members are moved out, so r is spent afterwards and
// must not be applied twice. The order matters: the day's remaining time, the current stage, the
// overrides and the skins are stored before the steps further down that use them.
void ApplyRecord(Record& r, const Callback& callback) {
    GameData& game = GameData::Instance();
    auto refill = DBGlobalValues::Refill(r.globals);
    // A failed refill is only logged; the rest of the download still goes through.
    if (!refill) engine::log::Error(refill.error());
    game._events = std::move(r.events);
    game.pTutorialData().Apply(r.tutorial);
    game.pContentsLockData().Apply(r.contentsLock);
    game.pMissionData().Apply(r.missions);

    game.SetPlayerID(r.playerId);
    game.SetPlayerName(r.name);
    game.SetIsFan(r.isFan);
    game.pIsReview(r.isReview);
    game.pIsAgreeTerms(r.isTerm);
    // Negative remainders are raised to 0, so -30 is stored as 0.
    game.pPension_pakage18(std::max(0.0, r.pensions[0]));
    game.pPension_pakage19(std::max(0.0, r.pensions[1]));
    game.pPension_pakage20(std::max(0.0, r.pensions[2]));
    game.pPension_pakage39(std::max(0.0, r.pensions[3]));
    game.pPension_pakage40(std::max(0.0, r.pensions[4]));
    game.pPension_pakage69(std::max(0.0, r.pensions[5]));
    game.pPension_pakage70(std::max(0.0, r.pensions[6]));
    game.pShopLimited() = std::move(r.limited);
    game.SetADRewardRemainTime_Obsidian(r.adObsidian);
    game.SetADRewardRemainTime_RelicStone(r.adRelicStone);
    game.SetADRewardRemainTime_MazeKey(r.adMazeKey);
    game.SetADRewardRemainTime_MineKey(r.adMineKey);
    game.SetADRewardRemainCount_InfinityKey(r.adInfinityCount);
    game.pPurchaseInfos() = std::move(r.purchases);
    game.pRemainTimeOfToday(r.remainDay);
    game.pRemainTimeOfWeek(r.remainWeek);
    // This timer is not read from the ad object: it is derived from the day's remainder plus 60,
    // so 3600 left today gives 3660.
    game.SetADRewardRemainTime_InfinityKey(r.remainDay + 60.0);

    auto& boosts = game.pAbilityData();
    // The ability record goes in two steps: timers now, levels only after the stage, asset and
    // ranking values below are in place.
    boosts.ApplyTimers(r.ability);
    game.SetIsNoads(r.noAds);
    // Only hides the banner; a false flag does not show it again here.
    if (r.noAds) ADManagerWrapper::ShowBanner(false);

    game.SetRebirthCount(r.rebirth);
    game.SetStageCur(r.stageCur);
    game.SetStageBest(r.stageBest);
    game.SetStageAccum(r.stageAccum);
    game.RefreshAccountLevel();
    game.pNextBestStageRewardID(r.nextBest);
    game.pNextAccumStageRewardID(r.nextAccum);
    // A reference, so the loop changes the weapon data directly. The sense is reversed on the way:
    // the reply says open, the game keeps locked, so an absent weapon_slot_3 reads as false and
    // ends up locked. Entry 0 is left as it was, and the lock list must not outgrow slotOpen's six
    // entries.
    auto& locks = game.pWeaponData().pIsEquipLocks();
    for (size_t i = 1; i < locks.size(); ++i) locks[i] = !r.slotOpen[i];

    const auto& a = r.assets;
    game.SetGem(a[0]);
    game.SetObsidian(a[1]);
    game.SetQuartz(a[2]);
    game.SetGold(a[3]);
    game.SetSoul(a[4]);
    game.SetDropedSoul(a[5]);
    game.SetTotalSoul(a[6]);
    game.SetRelicStone(a[7]);
    game.SetWeaponStone_1(a[8]);
    game.SetWeaponStone_2(a[9]);
    game.SetSoulStone_5Grade(a[10]);
    game.SetSoulStone_6Grade(a[11]);
    game.SetGodStone(a[12]);
    game.SetEgoPiece(a[13]);
    game.SetRelicPoint(a[14]);
    game.SetMazePoint(a[15]);
    game.SetHonorPoint(a[16]);
    game.SetInfinityStone(a[17]);
    game.SetInfinityMarble(a[18]);
    game.SetRelicPiece_Magic(a[19]);
    game.SetRelicPiece_Rare(a[20]);
    game.SetRelicPiece_Unique(a[21]);
    game.SetRelicPiece_Legend(a[22]);
    game.SetRelicPiece_Set(a[23]);
    game.SetRelicPiece_Set_Honor(a[24]);

    game.pIsTakenStageRankingReward(r.takenStageReward);
    game.pMineData().pIsTakenRankingReward(r.takenMineReward);
    // The remaining time was stored above, and these limits are strict: with 3000 left the two
    // ranking flags become true and the guild flag false, and with exactly 600 left all three are
    // false.
    game.pIsAskTakenRankingReward(game.pRemainTimeOfToday() > 600);
    game.pIsRecvTakenRankingReward(game.pRemainTimeOfToday() > 600);
    game.pIsForceRefreshGuild(game.pRemainTimeOfToday() > 3700);
    // Needs the new current stage: a stored box stage of 120 with a current stage of 90 is lowered
    // to 90, while a lower one is kept.
    if (game.pTresureBoxStage() > game.GetStageCur()) game.pTresureBoxStage(game.GetStageCur());

    boosts.ApplyLevels(r.ability);
    game.pExhibitionData().Refresh(r.exhibition);
    game.pInfinityData().Init(r.infinity, game.pRemainTimeOfToday());

    auto& weapons = game.pWeaponData();
    weapons.pDicCollection().clear();
    // A repeated key keeps its first entry and is logged, where a repeated global value id refuses
    // the whole reply.
    for (int32_t key : r.collectionEgo)
        if (!weapons.pDicCollection().emplace(key, true).second)
            engine::log::Info("collection overlaped, key = " + std::to_string(key));
    using Table_Enums::EJobType;
    const EJobType jobs[4] = {EJobType::Knight, EJobType::Wizard, EJobType::Cleric, EJobType::Tank};
    for (size_t i = 0; i < 4; ++i) weapons.pDicCollectionLevel()[jobs[i]] = r.collectionLevels[i];
    game.pRelicData().Apply(r.relicCollection);

    // Only a download that arrives before the game is loaded takes the maker's stock and timer
    // from the server; later ones keep the values already running locally.
    if (!game.pIsLoaded()) {
        int32_t stock = std::max(0, r.makerStock);
        double time = std::max(0.0, r.makerTime);
        // With the lower bound above, the server's values end up between 0 and the maxima: a stock
        // of -3 becomes 0, and one over the limit is cut to it.
        stock = std::min(stock, weapons.GetNormalCreateMax());
        time = std::min(time, weapons.GetNormalTimeMax());
        weapons.SetNormalCreateCur(stock);
        // The passed time is added after the cap, so the timer may stand above its maximum: 250
        // under a maximum of 300 with 900 passed gives 1150. Capping afterwards would discard that
        // time before CatchUpMaker runs.
        weapons.SetNormalTimeCur(time + r.makerPassed);
    }
    // The server's passed time is this login's time away; the game entry must not add it again.
    weapons.pIsAwayCaughtUp(!game.pIsLoaded());
    weapons.CatchUpMaker();

    for (const auto& row : r.egoRows) game_tables::EgoWeaponOverride(row.id, row.use, row.isNew);
    for (const auto& row : r.abilityRows) game_tables::AbilityOverride(row.id, row.use, row.chances);
    // Placed after the ability overrides so that they are in the table by now; the account's own
    // record follows in the second Init below.
    game.pWeaponAbilityData().Init();
    ApplyGlobalValueOverrides(r.globalRows);
    // Values cached at start-up take the server's overrides.
    weapons.RefreshGlobalValues();
    WeaponManager::RefreshGlobalValues();
    for (const auto& row : r.packageRows)
        game_tables::PackageOverride(row.store, row.id, row.name, row.order);

    if (r.skins) game._skins = std::move(*r.skins);
    if (r.skinInfo) game._skin_info = *r.skinInfo;
    // Needs the skin list settled first. Without a formation in the reply, a copy of the game's
    // current one goes through the same loading, so this step runs on every download.
    SkinState::LoadFormation(game, r.formation ? *r.formation : SkinFormation(game._skin_formation));
    if (r.roulette) game._roulette = *r.roulette;
    game.pWeaponAbilityData().Init(r.weaponAbility);
    if (r.promotions) game._shopPromotions = std::move(*r.promotions);
    if (r.knockoutInfo) game._knockout_stage_info = *r.knockoutInfo;
    if (r.knockoutPlayers) game._knockout_stage_players = std::move(*r.knockoutPlayers);
    if (r.knockoutRank) game._knockout_stage_my_rank = *r.knockoutRank;
    // A reply without the flag marks the event as done, whatever the game held before.
    game.pEventNewUser()._isDone = r.newUserDone.value_or(true);
    game.pQuestData().CheckInfinityRecord();
    // Last, so the callback finds the full download in place. A blocked account still counts as
    // success: it gets (true, true), and its data has been applied by then.
    if (callback) callback(true, r.blocked);
}

}  // namespace

// A dry run: the Record is built and dropped, and only a ReplyError becomes a failed status. The
// status field is not looked at, and a formation without its own skin list is judged against the
// skins owned at this moment, so the answer can change with the account.
engine::Status Check(const Json& reply) {
    try {
        Read(ReplyReader::Of(reply, kWhat), GameData::Instance()._skins);
        return engine::Ok{};
    } catch (const WebClient::ReplyError& e) {
        return engine::Status::Fail(e.what());
    }
}

void Apply(const std::string& text, const Callback& callback) {
    const ReplyReader reply = ReplyReader::Parse(text, kWhat);
    // Tested before Read, so a refusal may come without any of the player's objects and still ends
    // in a normal callback instead of an exception.
    if (reply.Get<int64_t>("status") != 1) {
        if (callback) callback(false, false);
        return;
    }
    Record record = Read(reply, GameData::Instance()._skins);
    ApplyRecord(record, callback);
}

}  // namespace PlayerDownload
