#pragma once
// The only path to the game server. Endpoint operations queue one request each;
// the queue sends one at a time, in order, as the encrypted form field "request"
// (Base64 of triple DES over the JSON text), with the session's cookie and token.
// "/login" and the quit reports are posted directly, outside the queue.
//
// Transport failures are resent at once; the fifth send in a row on one path waits
// for the player behind a "check internet." box. Replies are plain JSON handed to
// the endpoint's reply handler; a handler that throws gets the 99101350 box, whose
// OK sends the request once more. Retry boxes of one kind never stack: a second
// request that needs the same box waits behind the open one and goes with its OK,
// after the first one's send is answered.
//
// Endpoint operations are declared here, one line each, and defined next to their
// feature (net/WebClient_Channel.cpp, net/WebClient_Account.cpp, state/WebClient_Sync.cpp,
// weapons/model/WebClient_Weapon.cpp).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/base/Result.h"
#include "engine/base/Time.h"
#include "engine/data/Json.h"
#include "engine/net/Http.h"
#include "engine/routine/Routine.h"
#include "pvp/KnockoutRecords.h"
#include "quests/MailData.h"
#include "quests/MailTake.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "tables/_130_Randombox.h"
#include "tables/_133_Attendance_ComboAttendance.h"
#include "tables/_133_Attendance_DayAttendance.h"

enum class ELocalPushKey : int32_t;
class ReplyReader;
class MazeItemInfo;
class MazeStageInfo;
class RelicInfo;
class SkinData;
class RouletteClaimData;
class WeaponInfo_Ego;
class GuildInfo;
struct GuildMemberInfo;
struct ApplyMemberInfo;
enum class EGuildJoinType : int32_t;

// One currency a random box gave: an item type and its count.
struct RandomBoxItem {
    Table_Enums::EItemType itemType{};
    int64_t count = 0;
};

class WebClientRequest {
public:
    std::string _method;  // the endpoint path, also sent as "cmd"
    engine::json::OrderedJson _data = engine::json::OrderedJson::object();
    std::function<void(const std::string& body)> _callbackSuccess;
    bool _showWaitUI = false;
    bool _showWaitUIIcon = false;
    bool _isDone = false;
};

class WebClient : public Singleton<WebClient> {
public:
    using Json = engine::json::OrderedJson;
    using Form = engine::net::FormFields;
    using ReplyHandler = std::function<void(const std::string& body)>;

    static constexpr const char* kPassphraseSetting = "net.request_passphrase";
    static constexpr const char* kChannelUrlSetting = "net.channel_url";
    static constexpr const char* kApiUrlSetting = "net.api_url";
    static constexpr const char* kCheckInternet = "check internet.";
    static constexpr const char* kErrorCode = "ERROR CODE : ";
    static constexpr float kWaitAutoHide = 5.0f;
    static constexpr int32_t kTriesBeforeBox = 4;
    static constexpr int32_t kStatusDuplicateLogin = 999;
    static constexpr int32_t kTextHandlerFailed = 99101350;
    static constexpr int32_t kTextSyncFailedFirst = 99101351;
    static constexpr int32_t kTextSyncFailed = 99101361;
    static constexpr int32_t kTextChannelFailed = 99101997;
    static constexpr int32_t kTextChannelRetry = 99101998;
    static constexpr double kChannelReloadSeconds = 600.0;
    // How long a quit waits for its reports to be answered.
    static constexpr double kQuitReportSeconds = 3.0;

    // What a reply handler throws for a reply it cannot use.
    class ReplyError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // The body as a JSON object; throws ReplyError for anything else.
    static engine::json::Json ParseReply(const std::string& body);
    // A reply's "status" as an integer; `missing` when absent; throws for another kind.
    static int64_t ReplyStatus(const engine::json::Json& reply,
                               std::optional<int64_t> missing = std::nullopt);
    // "ERROR CODE : " and the number, in a message box.
    static void ShowErrorCode(int64_t status);
    // The shortest text of a float, as a JSON number ("realtime" and other float fields).
    static double FloatValue(float value);

    // --- the queue and the transport
    void AddRequest(std::string method, std::optional<Json> data, ReplyHandler callbackSuccess,
                    bool showWaitUI, bool showWaitUIIcon);
    void Post(std::string method, Form form, ReplyHandler callbackSuccess, bool showWaitUI,
              bool showWaitUIIcon);
    void PostEncryped(std::shared_ptr<WebClientRequest> request);
    bool IsAllTaskDone() const;
    engine::Routine CoPost();
    void UpdateLastLoginTime();
    // The transport's before-quit hook: aborts what is outstanding (no handler runs),
    // sends the quit reports, and agrees once they are answered or time runs out.
    bool OnBeforeApplicationQuit();

    // The endpoint's fields followed by "version", "realtime" and "cmd", in that order.
    static Json Envelope(std::optional<Json> data, const std::string& method, float realtime);
    // Base64 of the triple-DES cipher text of the JSON text; fails when the cipher refuses.
    engine::Result<std::string> Seal(const Json& data) const;
    static engine::Result<std::string> Seal(const Json& data, std::string_view passphrase);

    // --- channel service and server selection
    void StartCMSService(std::string method, Form form,
                         std::function<void(const std::string& body)> callback);
    void GetChannelData();
    engine::Routine COLoadChannelData();
    bool IsChannelServerDataLoaded() const { return _channel_config_loaded; }
    bool SelectServer(int32_t serverID);

    // --- login, configuration and account
    void Login(std::function<void(bool ok, int64_t syncID, int32_t playTime, int32_t passedTime)> callback);
    using OnGetConfig =
        std::function<void(bool result, int32_t version_android, int32_t version_ios, bool maintenance,
                           const std::string& maintenanceMsg, const std::string& notice)>;
    void GetConfig(OnGetConfig callback);
    void GetTables(std::function<void()> callback);
    void SetPlayerName(std::string name, std::function<void(bool ok, const std::string& text)> callback);
    void ChangePlayerName(std::string name,
                          std::function<void(bool ok, const std::string& previousName)> callback);
    void AgreeTerms(std::function<void(int32_t status)> callback);
    void linkGoogleLogin(std::string gameservice_playerid, std::function<void(bool ok)> callback);
    void linkGameCenter(std::string gameservice_playerid, std::function<void(bool ok)> callback);
    void AccountSave(std::function<void(bool ok, const std::string& code)> callback);
    void AccountLoad(std::string code, std::function<void(bool ok, const std::string& text)> callback);
    void WriteReview(std::function<void(bool ok)> callback);

    // --- progress sync
    void SyncInfos(std::function<void(int32_t result)> callback, bool isShowWaitUI);
    // What every operation the server decides does first: flush, then `then` on
    // success; otherwise the 99101351 box with the result, and `failed`.
    void SyncInfosFirst(std::function<void()> then, std::function<void(int32_t result)> failed);
    void SyncInfo2();
    void GetSyncID(std::function<void(bool ok, int64_t syncID)> callback, bool isShowWaitUI);

    // --- the account download and the account's clocks
    // "/get_attendance": the six counters and the timer; clears the pending flag.
    void GetAttendance(bool isFirstGet, std::function<void(int32_t status)> callback);
    // "/get_player": the whole account (see state/PlayerDownload.h).
    void GetPlayer(std::function<void(bool success, bool isBlocked)> callback);
    // "/get_mail": the mailbox refresh (defined with the mail data).
    void GetMail(std::function<void(bool success)> callback);
    // "/mail_get_item": takes the mail with the five picked weapon keys; on success its
    // rewards are applied from the mail given (the one the server granted) and it leaves
    // the mailbox. The callback gets the mail and what its tickets became.
    void GetMailItem(
        std::shared_ptr<MailData::MailInfo> mail, const std::array<int32_t, 5>& selectInfos,
        std::function<void(bool success, std::shared_ptr<MailData::MailInfo> mail, MailTake::Result result)>
            callback);

    // --- the per-feature downloads of the title sequence (each defined in its feature's folder)
    // An int completion gets 1 on success, else the reply's status; a bool one success.
    void GetQuestInfo(std::function<void(int32_t status)> callback, bool isShowWaitUI);  // "/get_quest"
    // The quest requests (quests/WebClient_Quest.cpp): 1 on success, else the status, or
    // -50 when the flush that goes first failed.
    void RefreshQuest(std::function<void(int32_t result)> callback);  // "/refresh_quest"
    void CompleteQuest_Repeat(
        Table_Enums::EQuestGroup group, const std::vector<std::shared_ptr<QuestData::RepeatQuest>>& quests,
        std::function<void(int32_t result)> callback);  // "/complete_quest_daily|weekly"
    void CompleteQuest_Achievement(
        const QuestData::Achievement& achievement,
        std::function<void(int32_t result)> callback);  // "/complete_quest_achievement"
    // With the levels of each key the server granted: those it could pay for when the
    // claim went out, not what came in while the answer was on its way.
    void CompleteQuest_Achievements(
        const std::vector<std::shared_ptr<QuestData::Achievement>>& achievements,
        std::function<void(int32_t result, const std::map<int32_t, int32_t>& levelsByKey)>
            callback);  // "/complete_quest_achievements"
    // The mission requests (quests/WebClient_Mission.cpp). The report answers with the
    // status (its caller retries); the others with whether the server took it.
    void MissionComplete(const MissionData::Item& item,
                         std::function<void(int32_t status)> callback);  // "/mission_complete"
    void MissionTakeReward(const MissionData::ItemPtr& item,
                           std::function<void(bool ok)> callback);  // "/mission_take_reward"
    void MissionHardTakeReward(const MissionData::HardItemPtr& item,
                               std::function<void(bool ok)> callback);  // "/mission_hard_take_reward"
    void TakeMissionGraduation(int32_t weaponKey,
                               std::function<void(bool ok)> callback);  // "/take_mission_graduation"
    void TakeMissionHardGraduation(int32_t rewardKey,
                                   std::function<void(bool ok)> callback);  // "/take_mission_hard_graduation"
    void GetEventNewUser(std::function<void(bool ok)> callback);            // "/event_newuser_get"
    // "/set_tutorial" (tutorial/WebClient_Tutorial.cpp): flush, then store a track's counter;
    // on status 1 the listed contents open before the callback. Never writes a counter.
    void SetTutorial(int32_t type, int32_t value, std::optional<std::vector<int32_t>> unlockContents,
                     std::function<void(bool success, const std::string& message)> callback);
    // The event records (defined with them): each success replaces or refills its record;
    // the seven-day fetch re-arms its timer to 10 s past the server day; a claim shows the
    // mail confirmation, moves the record's last claimed day and reloads the mailbox.
    void GetEventPayment(std::function<void(bool ok)> callback);  // "/event_payment_get"
    void GetEventSeven(std::function<void(bool ok)> callback);    // "/event_seven_get"
    void GetEventSevenReward(int32_t rewardIndex, std::function<void(bool ok)> callback);
    void GetEventNewUserReward(int32_t rewardIndex, std::function<void(bool ok)> callback);
    // Attendance claims (defined with the attendance window's data): a ticket reward is
    // mailed, any other granted at once with the received-items popup.
    void TakeAttendanceDaily(const _133_Attendance_DayAttendance::Values& row,
                             std::function<void(bool ok)> callback);
    void TakeAttendanceCombo(const _133_Attendance_ComboAttendance::Values& row,
                             std::function<void(bool ok)> callback);
    void TakeAttendanceSpecial(std::function<void(bool ok)> callback);
    void GetWeapons(std::function<void(bool ok)> callback);  // "/get_weapon"
    void MergeLastNorWeapon(std::function<void(bool ok, int32_t norWeaponIndex)> callback);
    void MergeEgoWeapon(int32_t norWeaponIndex,
                        std::function<void(bool ok, int32_t egoWeaponKey, int64_t egoServerID)> callback);
    // The equip slots: flush, then the request; true on status 1, else the box and false.
    void EquipWeapon(int32_t equipIndex, int32_t norIndex, int64_t egoServerKey,
                     std::function<void(bool ok)> callback);                        // "/equip_weapon"
    void UnequipWeapon(int32_t equipIndex, std::function<void(bool ok)> callback);  // "/unequip_weapon"
    void SwapWeapon(int32_t equipIndex_1, int32_t equipIndex_2,
                    std::function<void(bool ok)> callback);  // "/swap_weapon"
    // "/activate_weapon_slot": a reply without a status is false, with no box.
    void ActivateWeaponSlot(int32_t weaponSlotIndex, std::function<void(bool ok)> callback);
    void GetRelics(std::function<void(bool ok)> callback);                            // "/get_relics"
    void EquipRelic(int64_t relicServerID, std::function<void(bool ok)> callback);    // "/equip_relic"
    void UnequipRelic(int64_t relicServerID, std::function<void(bool ok)> callback);  // "/unequip_relic"
    // The relic improvements (relics/WebClient_Relic.cpp): all but the two break-downs flush
    // first. A reply that does not check out is a failure, as a refusal is.
    void RelicReinforce(int64_t relicServerID,
                        std::function<void(bool ok, bool isSuccess)> callback);  // "/relic_reinforce"
    void RepairRelic(int64_t relicServerID, bool isUseGem,
                     std::function<void(bool ok)> callback);  // "/repair_relic"
    // The keys come as [0, option_0 .. option_5]; none on a failure.
    void ChangeRelicOption(
        const RelicInfo& relic, bool isUseGem, const std::vector<bool>& locks,
        std::function<void(bool ok, const std::vector<int32_t>& keys)> callback);  // "/change_relic_option"
    void DisassembleRelic(int64_t relicServerID,
                          std::function<void(bool ok)> callback);  // "/disassemble_relic"
    // On success the relics' count goes to the break-down hard mission; the caller credits.
    void DisassembleRelics(const std::vector<std::shared_ptr<RelicInfo>>& relics,
                           std::function<void(bool ok)> callback);  // "/disassemble_relics"
    void AddRelicMax(std::function<void(bool ok)> callback);        // "/add_relic_max"
    // The weapon abilities (relics/WebClient_Ability.cpp): the draw flushes first, the
    // other three do not; a reply without "status" fails with no box.
    struct AbilityGachaResult {
        int32_t _key = 0;
        int32_t _level = 0;
        int32_t _addExp = 0;
    };
    void AbilityGacha(int32_t gachaType,
                      std::function<void(bool ok, const std::vector<AbilityGachaResult>& results)>
                          callback);  // "/ability_gacha"
    // `unequipEgo`: the weapon whose slot the move empties, or none.
    void AbilityEquip(const WeaponInfo_Ego& ego, int32_t abilityKey, int32_t slot,
                      const WeaponInfo_Ego* unequipEgo, int32_t unequipSlot,
                      std::function<void(bool ok)> callback);  // "/ability_equip"
    void AbilityUnequip(const WeaponInfo_Ego& ego, int32_t slot,
                        std::function<void(bool ok)> callback);                      // "/ability_unequip"
    void AbilityLevelUp(int32_t abilityKey, std::function<void(bool ok)> callback);  // "/ability_level_up"
    // The skins (skins/WebClient_Skin.cpp): no flush, the wait panel. The three without a
    // result of their own call back after a failure too, with false.
    void Skin_GetMySkins(std::function<void(bool ok)> callback);          // "/skin_get_my_skins"
    void Skin_GetMySkinFormation(std::function<void(bool ok)> callback);  // "/skin_get_my_skin_formation"
    // A slot outside 1..6 or a negative id sends nothing and never calls back.
    void Skin_SetToSkinFormation(int32_t skin_id, int32_t slot_no,
                                 std::function<void(bool ok)> callback);  // "/skin_set_to_skin_formation"
    // The owned record, or none when the reply added it or held no "skin".
    void Skin_Levelup(int32_t skin_id,
                      std::function<void(bool ok, const SkinData* skin)> callback);  // "/skin_levelup"
    void Skin_Gotcha(
        int32_t is_free, int32_t use_gem,
        std::function<void(bool ok, const std::vector<SkinData>& skins)> callback);  // "/skin_gotcha"
    // The roulette (shop/WebClient_Roulette.cpp): the wait panel, no flush. The state reply's
    // "roulette" replaces the account's before its status is looked at.
    void Roulette_GetInfo(std::function<void(bool ok)> callback);  // "/roulette_get_info"
    // `reward_ad` is not sent; the claim is none after a failure.
    void Roulette_ClaimGift(
        bool reward_ad,
        std::function<void(bool ok, const RouletteClaimData* claim)> callback);  // "/roulette_claim_gift"
    // A success queues one "/roulette_get_info" after the callback.
    void Roulette_GetGift(bool reward_ad, std::function<void(bool ok)> callback);  // "/roulette_get_gift"
    void RefreshLabShopItems(bool isFree,
                             std::function<void(bool ok)> callback);  // "/refresh_lab_shop_items"
    // A research level; the caller applies it. A new shop slot's product comes with it.
    void AddLevelLab_Gem(int32_t tableKey, std::function<void(bool ok)> callback);  // "/add_level_lab_gem"
    void AddLevelLab_Obsidian(int32_t tableKey,
                              std::function<void(bool ok)> callback);  // "/add_level_lab_obsidian"
    // The product by its place in the server's list; the caller grants it.
    void BuyLabShopItem(int32_t productIndex, std::function<void(bool ok)> callback);  // "/buy_lab_shop_item"
    void GetMineInfo(std::function<void(int32_t status)> callback, bool isShowWaitUI);  // "/get_mine"
    // The mine's run requests (defined with the mine). Flush first, then "/enter_mine":
    // 1, 0 for a failed flush, or the status (the two stale-token statuses silently).
    void EnterMine(std::function<void(int32_t status)> callback);
    // Flush, then "/clear_mine" with the run: (1, obsidian, bonus), (-99, 0, 0) for a failed
    // flush, (status, 0, 0) otherwise. The caller credits the obsidian.
    void ClearMine(std::function<void(int32_t result, int64_t obsidian, int64_t bonus)> callback);
    void AddMineTicketMax(std::function<void(bool ok)> callback);  // "/add_mine_ticket_max"
    using OnTakeMineRankingReward = std::function<void(bool result, int32_t lastRanking, int32_t myRanking,
                                                       int64_t addGem, int64_t addHonorPoint)>;
    void TakeMineRankingReward(OnTakeMineRankingReward callback);    // "/take_mine_ranking_reward"
    void GetMazeInfo(std::function<void(int32_t status)> callback);  // "/get_maze"
    void RefreshMazeShopItems(bool isFree, bool isErrMsg,
                              std::function<void(int32_t status)> callback);  // "/refresh_maze_shop_items"
    // The maze (modes/maze/WebClient_Maze.cpp); -49: the reply's stage does not fit the tables.
    void GetMazeItem(std::shared_ptr<MazeItemInfo> mazeItem, bool isShowErrMsg,
                     std::function<void(int32_t status)> callback);  // "/get_maze_item"
    void EnterMaze(std::function<void(bool ok)> callback);           // "/enter_maze"
    using OnClearMazeResult =
        std::function<void(int32_t result, int32_t nextStageIndex, int32_t stageRemainTime,
                           int64_t mazePoint_Base, int64_t mazePoint_Bonus, int64_t mazePoint_Bonus2)>;
    void ClearMaze(std::shared_ptr<MazeItemInfo> mazeItem, std::shared_ptr<MazeStageInfo> mazeStage,
                   int32_t remainTime, OnClearMazeResult callback);  // "/clear_maze"
    void FailMaze(std::function<void(int32_t status)> callback);     // "/fail_maze"
    void RetreatMaze(std::shared_ptr<MazeItemInfo> mazeItem,
                     std::function<void(int32_t status)> callback);                  // "/retreat_maze"
    void AddMazeTicketMax(std::function<void(bool ok)> callback);                    // "/add_maze_ticket_max"
    void BuyMazeShopItem(int32_t slotIndex, std::function<void(bool ok)> callback);  // "/buy_maze_shop_item"
    void GetShopExchange(std::function<void(bool ok)> callback, bool isShowWaitUI);  // "/get_shop_exchange"
    void GetShopLimited(std::function<void(bool ok)> callback);                      // "/get_shop_limited"
    // The package page's requests. The free package grants its boosts here; a functional
    // level is the caller's to apply; the can-buy check asks before a store purchase.
    void BuyShopFreePakage_1(std::function<void(bool ok)> callback);  // "/buy_shop_free_pakage_1"
    void AddLevelFunctionality(int32_t tableKey,
                               std::function<void(bool ok)> callback);  // "/add_level_functionality"
    void CanBuyCashItem(const std::string& productId,
                        std::function<void(bool mayBuy)> callback);  // "/can_buy_cash_item"
    void Guild_GetPlayer(std::function<void(bool ok)> callback);     // "/guild_get_player"
    // --- the exchange tab's random boxes (shop/exchange/WebClient_RandomBox.cpp). The price is
    // the caller's row; the client mirrors the server's charge by subtracting it on a yes.
    using RandomBoxItems = std::vector<RandomBoxItem>;
    using OnTakeRandomboxRelic_Piece = std::function<void(
        bool result, int64_t addRelicPieceRare, int64_t addRelicPieceUnique, int64_t addRelicPieceLegend,
        int64_t addRelicPieceSet, int64_t addRelicPieceSetHonor)>;
    using OnTakeCrystalSword = std::function<void(bool ok, int32_t normals, int32_t shines)>;
    void TakeRandomBox_HonorWeapon(
        int32_t price, std::function<void(bool ok, std::shared_ptr<WeaponInfo_Ego> ego)> callback);
    void TakeRandomBox_HonorRelic(int32_t price,
                                  std::function<void(bool ok, std::shared_ptr<RelicInfo> relic)> callback);
    void TakeRandomboxHonorAsset_1(int32_t price,
                                   std::function<void(bool ok, RandomBoxItems items)> callback);
    void TakeRandomboxHonorAsset_2(int32_t randomBoxKey, int32_t price,
                                   std::function<void(bool ok, RandomBoxItems items)> callback);
    void TakeRandomBox_HonorFree(std::function<void(bool ok, std::shared_ptr<WeaponInfo_Ego> ego,
                                                    std::shared_ptr<RelicInfo> relic, RandomBoxItems items)>
                                     callback);
    void TakeRandomboxRelic_Piece_1(int32_t price, OnTakeRandomboxRelic_Piece callback);
    void TakeRandomboxRelic_Piece_2(int32_t price, OnTakeRandomboxRelic_Piece callback);
    void TakeRandomboxRelic_2(
        const _130_Randombox::Values* randomBoxInfo, int32_t slot, int32_t count, int32_t price,
        std::function<void(bool ok, std::vector<std::shared_ptr<RelicInfo>> relics)> callback);
    void TakeRandomboxCrystalSword_1(bool isFree, int32_t price, OnTakeCrystalSword callback);
    void TakeRandomboxCrystalSword_2(int32_t price, OnTakeCrystalSword callback);
    void TakeRandomBox_SoulStone_6star(std::function<void(bool ok, int64_t soulStone6Added)> callback);
    void Take_RandomBox_SoulStone_HonorWeapon(std::function<void(bool ok)> callback);
    void Take_RandomBox_SoulStone_5gradeSelectWeapon(std::function<void(bool ok)> callback);
    void Take_RandomBox_SoulStone_6gradeRandomWeapon(std::function<void(bool ok)> callback);
    void Take_RandomBox_SoulStone_6gradeSelectWeapon(std::function<void(bool ok)> callback);
    void Take_RandomBox_godShard_6gradeRandomWeapon(std::function<void(bool ok)> callback);
    void Take_RandomBox_godShard_6gradeSelectWeapon(std::function<void(bool ok)> callback);
    // --- guilds (defined with the guild model). Read requests call back whether the reply
    // was applied; action requests pass the reply's status on unchanged. A reply is applied
    // to the very object passed in.
    using GuildRead = std::function<void(bool ok)>;
    using GuildAction = std::function<void(int32_t status)>;
    void Guild_GetSelectList(int32_t guildID_1, int32_t guildID_2, int32_t guildID_3, int32_t guildID_4,
                             int32_t guildID_5, GuildRead callback);          // "/guild_get_select_list"
    void Guild_GetRandomList(GuildRead callback);                             // "/guild_get_random_list"
    void Guild_GetSeachList(const std::string& keyword, GuildRead callback);  // "/guild_get_search_list"
    // A reply without "guild" calls back false and shows nothing.
    void Guild_GetDetail(std::shared_ptr<GuildInfo> guild, GuildRead callback);  // "/guild_get_detail"
    void Guild_GetSimple(std::shared_ptr<GuildInfo> guild, GuildRead callback);  // "/guild_get_simple"
    void Guild_GetMember(std::shared_ptr<GuildInfo> guild, GuildRead callback);  // "/guild_get_member"
    void Guild_GetLog(std::shared_ptr<GuildInfo> guild, GuildRead callback);     // "/guild_get_log"
    // The guild's applicants.
    void Guild_GetRequestJoin(std::shared_ptr<GuildInfo> guild,
                              GuildRead callback);  // "/guild_get_request_join"
    // The guilds the player applied to (the same path without "guild_id").
    void Guild_GetRequestJoinGuildID(GuildRead callback);
    void Guild_GetRanking(int32_t guild_id, GuildRead callback);  // "/guild_get_ranking"
    // Success costs GuildManager::GuildMakePrice gems.
    void Guild_Create(EGuildJoinType joinType, const std::string& guildName,
                      GuildAction callback);  // "/guild_create"
    // 1: a member at once; 2: an application filed.
    void Guild_JoinReqeust(std::shared_ptr<GuildInfo> guild, GuildAction callback);  // "/guild_join_request"
    void Guild_JoinReqeustCancel(std::shared_ptr<GuildInfo> guild,
                                 GuildAction callback);  // "/guild_join_request_cancel"
    void Guild_JoinReqeustMember_Accept(std::shared_ptr<ApplyMemberInfo> applierinfo,
                                        GuildAction callback);  // "/guild_join_request_accept"
    void Guild_JoinReqeustMember_Deny(std::shared_ptr<ApplyMemberInfo> applierinfo,
                                      GuildAction callback);  // "/guild_join_request_denial"
    void Guild_Leave(GuildAction callback);                   // "/guild_leave"
    void Guild_KickMember(std::shared_ptr<GuildMemberInfo> info,
                          GuildAction callback);                               // "/guild_kick_member"
    void Guild_ChangeJoinType(EGuildJoinType joinType, GuildAction callback);  // "/guild_change_join_type"
    void Guild_ChangeIntroduce(const std::string& strIntroduce,
                               GuildAction callback);                             // "/guild_change_introduce"
    void Guild_ChangeNotice(const std::string& strNotice, GuildAction callback);  // "/guild_change_notice"
    void Guild_Attend(GuildAction callback);                                      // "/guild_attend"
    void Guild_ChangeSubMaster(std::shared_ptr<GuildMemberInfo> info,
                               GuildAction callback);  // "/guild_change_sub_master"
    void Guild_FireSubMaster(GuildAction callback);    // "/guild_fire_sub_master"
    void Guild_ChangeMaster(std::shared_ptr<GuildMemberInfo> info,
                            GuildAction callback);  // "/guild_change_master"

    // --- weapon growth (defined with the weapon model)
    // What every growth request does: flush, then the request; status 1 is success (after
    // `read`'s work, if any), another status the error code box, no status a quiet failure.
    // `read` reads a status-1 reply whole (throwing ReplyError) and returns the work to apply.
    using GrowthReply = std::function<std::function<void()>(const ReplyReader& reply)>;
    void GrowthRequest(std::string path, Json fields, GrowthReply read,
                       std::function<void(bool ok)> callback);
    // The same without the flush first.
    void DecidedRequest(std::string path, Json fields, GrowthReply read,
                        std::function<void(bool ok)> callback);
    void RecallSoul(int64_t egoSererID, std::function<void(bool ok)> callback);  // "/recall_soul"
    void WeaponReinforce(const std::shared_ptr<WeaponInfo_Ego>& ego,
                         const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                         std::function<void(bool ok)> callback);  // "/weapon_reinforce"
    void WeaponReinforceTransition(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                   const std::shared_ptr<WeaponInfo_Ego>& target,
                                   std::function<void(bool ok)> callback);  // "/weapon_reinforce_transition"
    // The new weapon built from the reply with its abilities; none on every failure.
    void WeaponEvolution(
        int64_t material_1, int64_t material_2,
        std::function<void(std::shared_ptr<WeaponInfo_Ego> weapon)> callback);  // "/weapon_evolution"
    void WeaponSkillReinforce(const std::shared_ptr<WeaponInfo_Ego>& ego,
                              const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                              std::function<void(bool ok)> callback);  // "/weapon_skill_reinforce"
    // Credits the rewards, fills the result popup and removes the weapons; a list with an
    // equipped, locked, repeated or unknown weapon is refused (false) without a request.
    void WeaponDisassemble(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                           std::function<void(bool ok)> callback);  // "/weapon_disassemble"
    // Sent at once, without a flush; on success the weapon's flag and OnWeaponLocked. A
    // display weapon (no server id) sends nothing and is never called back.
    void WeaponLock(const std::shared_ptr<WeaponInfo_Ego>& weapon, bool isLocked,
                    std::function<void(bool ok)> callback);  // "/weapon_lock"
    // Sent at once, without a flush; on success the job's gems of its own book row are
    // credited, its collection level and stat bonus raised, then the callback (with those
    // gems) and OnTakeCollectionItem. Every failure calls back (false, 0).
    void TakeCollectionReward(
        Table_Enums::EJobType jobType,
        std::function<void(bool ok, int64_t gems)> callback);  // "/take_collection_reward"

    // --- stage ranking and stage rewards (defined with the stage)
    // "/get_stage_ranking" when the cached ranking is not fresh enough; true when the
    // cache may be shown, false (after the error code box) when the download failed.
    void GetStageRanking(std::function<void(bool ok)> callback);
    using OnTakeStageRankingReward = std::function<void(bool result, int32_t lastRanking, int32_t myRanking,
                                                        int64_t addGem, int64_t addHonorPoint)>;
    // "/take_stage_ranking_reward": credits the day's ranking reward.
    void TakeStageRankingReward(OnTakeStageRankingReward callback);
    // "/get_ranking_reward": the stage and mine reward-taken flags; `callback` may be empty.
    void GetRankingReward(std::function<void(bool ok)> callback);
    // Flush, then "/take_accum_stage_reward"; true once the server has paid the next
    // accumulated-stage reward (the caller credits it).
    void TakeAccumStageReward(std::function<void(bool ok)> callback);
    // Flush, then "/take_best_stage_reward": credits the next account-level reward,
    // shows what came in, then calls back.
    void TakeBestStageReward(std::function<void(bool ok)> callback);

    // --- content locks (defined with the quests)
    // "/take_contents_lock_reward": on status 1 the row's gems, the reward marked taken
    // and the unlock popup, then true; otherwise the error code box and false. An id
    // without a content-lock row sends nothing and never calls back.
    void TakeContentsLockReward(int32_t contentID, std::function<void(bool ok)> callback);
    // "/unlock_contents": the same for a content that opens by account level; on status 1
    // the content is also marked open (announced) before its reward is marked taken.
    void UnlockContentsLock(int32_t contentID, std::function<void(bool ok)> callback);

    // --- the world map's look-ups of the side modes (each defined in its mode's folder)
    // "/get_mine_ranking" unless the held ranking is still fresh; true when it may be shown.
    void GetMineRanking(std::function<void(bool ok)> callback);
    // "/get_exhibitions" of those keys: refreshes the exhibitions; true on success.
    void GetExhibitionInfo(std::vector<int32_t> exhibitionKeys, std::function<void(bool ok)> callback);
    // The exhibitions' requests (the server rolls every try). After a flush:
    // "/take_exhibition_item" (a free try, or a take for gems): ok, the take's success and the
    // new ego weapon's id (0 when none); a good answer adds one hard-mission weapon take.
    void TakeExhibitionItem(int32_t exhibitionKey, int32_t slotIndex, bool isUseGem,
                            std::function<void(bool ok, bool success, int64_t egoServerID)> callback);
    // "/set_exhibition_slot_lock": the server keeps the flag; the caller sets it on success.
    void LockExhibitionSlot(int32_t exhibitionKey, int32_t slotIndex, bool isLock,
                            std::function<void(bool ok)> callback);
    // After a flush, "/refresh_exhibitions" of those keys: the reply's exhibitions and slots.
    void RefreshExhibitions(std::vector<int32_t> exhibitionKeys, std::function<void(bool ok)> callback);
    // "/take_exhibition_items" (no flush): the reply's "slots" array (none when it is not an
    // array) and "try_count", applied by the caller.
    void TakeExhibitionItems(
        std::function<void(bool ok, const std::optional<engine::json::Json>& slots, int32_t tryCount)>
            callback);
    // After a flush, "/add_exhibition_slot": the bought slot appended; the caller pays.
    void AddExhibitionSlot(int32_t exhibitionKey, std::function<void(bool ok)> callback);
    // Flush, then "/get_pvp": 1 once the league state is held, -50 after a failed flush,
    // else the status.
    void GetPVP(std::function<void(int32_t result)> callback);
    // The normal league (each defined with the league). "/get_pvp_nor_enemy": 1 once the
    // enemy is built, else the status (in a box only when `isMsg`).
    void GetPvpNorEnemy(bool isMsg, std::function<void(int32_t result)> callback);
    // After a flush, "/pvp_nor_change_enemy": the new enemy and its price taken from the gems.
    void ChangePvpNorEnemy(std::function<void(bool ok)> callback);
    // After a flush, "/enter_pvp_nor": the tickets and the value the clear sends back.
    void EnterPvpNor(std::function<void(bool ok)> callback);
    // "/clear_pvp_nor" with the last enter's value: (1, rating change) with the record in
    // front and the enemy and ranking forgotten; else (status, 0) and no box.
    void ClearPVPNor(bool isWin, std::function<void(int32_t status, int32_t ratingAdd)> callback);
    // "/get_pvp_nor_rank", "/take_pvp_nor_advancement", "/take_pvp_nor_season",
    // "/buy_pvp_ticket" (the shown price taken on success): true on status 1, else the box.
    void GetPVPNorRank(std::function<void(bool ok)> callback);
    void TakePvpNorAdvancement(std::function<void(bool ok)> callback);
    void TakePvpNorSeason(std::function<void(bool ok)> callback);
    void BuyPvpTicket(int64_t needGem, std::function<void(bool ok)> callback);
    // The knockout tournament (defined with the tournament), none flushing the sync queue.
    // Make, get-info and process-game take each of "knockoutstageinfo", "knockoutstages",
    // "rank" and "competitor_info" that the reply holds; process-game first keeps the info
    // and bracket as the `_latest` ones. Every refusal shows its error code.
    void KnockoutStage_Make_Game(std::function<void(bool ok)> callback);
    void KnockoutStage_Get_Info(std::function<void(bool ok)> callback);
    void KnockoutStage_Begin_Game(std::function<void(bool ok)> callback = nullptr);
    // The completion gets the status.
    void KnockoutStage_Process_Game(bool isWin, std::function<void(int32_t status)> callback);
    // On success the retry flag is set and its price taken from the gems.
    void KnockoutStage_Retry(std::function<void(bool ok)> callback);
    // Keeps the `_latest` records before sending; on success get-info follows and the
    // completion gets true once it answered, whatever it answered.
    void KnockoutStage_Finish(std::function<void(bool ok)> callback);
    // The finished weeks' results the server hands out once; none when the reply has none.
    void KnockoutStage_Claim_Reward(
        std::function<void(bool ok, std::optional<std::vector<KnockoutStageRankLastWeek>> lastRanks)>
            callback);
    void KnockoutStage_Buy_Ticket(std::function<void(bool ok)> callback);
    void KnockoutStage_Get_Rank(int32_t offset, int32_t limit, std::function<void(bool ok)> callback);
    // Answers at once from the held offers unless there are none or they must be fetched.
    void PvpKnockoutStage_Shop_Get(std::function<void(bool ok)> callback);
    // The status; kShopListChanged (the day's offers were rolled again) shows no box. The
    // caller applies a purchase.
    static constexpr int32_t kShopListChanged = -112012001;
    void PvpKnockoutStage_Shop_Buy(int32_t itemType, int32_t itemCount,
                                   std::function<void(int32_t status)> callback);
    void KnockoutStage_Set_Deck(int64_t egoId, int32_t slotNo, std::function<void(bool ok)> callback);
    void KnockoutStage_Get_Deck(std::function<void(bool ok)> callback);
    // "/get_infinity_ranking": true once the ranking is held; else the error code box and false.
    void GetInfinityRanking(std::function<void(bool ok)> callback);
    // The infinity mode's requests: any status but 1 and the few each handles shows the
    // error code box and reports failure; callbacks may be none.
    void GetInfinity(std::function<void(bool ok)> callback);
    void InfinityRandomMatching(std::function<void(bool ok)> callback);
    void InfinityRoomCreate(std::function<void(bool ok, int32_t roomCode)> callback);
    void InfinityRoomClose(std::function<void(bool ok)> callback);
    // A code outside the 32-bit range is refused without a request (false at once).
    void InfinityRoomJoin(int64_t roomCode, bool isHelp, std::function<void(bool ok)> callback);
    void InfinityRoomEnter(std::function<void(bool ok)> callback);
    void InfinityRoomClear(int32_t playCrypto, int32_t stage, int32_t playTime,
                           std::vector<int32_t> infinityStones, int32_t infinityMarble,
                           std::function<void(int32_t status, int32_t stones)> callback);
    void TakeInfinityDay(int32_t missionNum, std::function<void(bool ok)> callback);
    void TakeInfinityBox_1(int32_t tryCount, int32_t needInfinityStone,
                           std::function<void(bool ok)> callback);
    void TakeInfinityBox_2(int32_t tryCount, int32_t needInfinityStone,
                           std::function<void(bool ok)> callback);

    // --- rebirth (defined with the stage loop)
    // Flushes the deltas first; "/rebirth" then answers with the soul the server grants:
    // (true, add_soul) on status 1, else the error code box and (false, 0).
    void Rebirth(uint8_t isDoubleReward, int64_t addSoul, float passiveRate, float abilityRate,
                 float magnetBuffRate, std::function<void(bool ok, int64_t addSoul)> callback);

    // --- coupons (defined with the option screens)
    // "/use_coupon": (true, "") after a mailbox refresh on status 1; else (false, the
    // status's text) and no box.
    void UseCoupon(std::string couponCode,
                   std::function<void(bool success, const std::string& message)> callback);
    // "/check_coupon": 1 after a mailbox refresh; else the status, in a box when asked.
    void CheckCoupon(std::string couponCode, bool isShowMsg, std::function<void(int32_t status)> callback);

    // --- local push notices (defined with the application shell)
    // "/noti_create": schedules `message` for the slot, replacing the slot's notice.
    void LocalPush_Create(ELocalPushKey msg_key, std::string message, int32_t delay_after_seconds);
    void LocalPush_Create(ELocalPushKey msg_key, std::string message, engine::time::DateTime send_after);
    // "/noti_delete": cancels a scheduled push; the reply is ignored.
    void LocalPush_Delete(std::string noti_id);

    // --- boost time, direct posts (defined with the weapons)
    // "/add_auto_merge_and_make_time", "/add_auto_merge_time", "/add_make_speed_up_time":
    // true on status 1; another status shows its error code. `callback` may be empty.
    void AddAutoMergeMakeTime(float addMergeTime, float addMakeTime, std::function<void(bool ok)> callback,
                              bool isShowWaitUI);
    void AddAutoMergeTime(float addTime, std::function<void(bool ok)> callback, bool isShowWaitUI);
    void AddMakeSpeedUpTime(float addTime, std::function<void(bool ok)> callback, bool isShowWaitUI);
    // "/add_game_speed_up_time": queued with the wait panel; true on status 1, another
    // status shows its error code. `callback` may be empty. (Defined with the boosts.)
    void AddGameSpeedUpTime(int32_t addTime, std::function<void(bool ok)> callback);

    // --- rewarded videos (defined with the ads)
    // "/can_ad_view" after a flush: true when the server allows a video of the ad type now
    // and has given the permit the reward request needs.
    void CanADView(int32_t adType, std::function<void(bool ok)> callback);
    // "/set_ad_view_reward" (1 maze, 2 mine, 4 infinity ticket): credits the ticket and the
    // server's ad-key timers. `callback` may be empty.
    void SetADViewReward(int32_t adType, std::function<void(bool ok)> callback);
    // "/set_ad_view_reward_obsidian": credits "reward_obsidian" and starts its cool-down.
    void SetADViewReward_Obsidian(int32_t stageBest, std::function<void(bool ok)> callback);
    void SetADViewReward_RelicStone(
        std::function<void(bool ok)> callback = {});  // "/set_ad_view_reward_relic_stone"

    // --- session and targets
    const std::string& pRestApiCookie() const { return _rest_api_cookie; }
    const std::string& pJwtToken() const { return _jwt_token; }
    void pJwtToken(std::string token) { _jwt_token = std::move(token); }
    const std::string& pApiUrl() const { return _api_url; }
    const std::string& pApiUri() const { return _api_uri; }
    // Sets the API server's base address; the queue posts to it followed by "/api".
    void SetApiUrl(std::string url);
    const std::string& pChannelUrl() const { return _channel_url; }
    void pChannelUrl(std::string url) { _channel_url = std::move(url); }
    void pEncryptKey(std::string passphrase) { _encrypt_key = std::move(passphrase); }
    int32_t pTryCount1() const { return _try_count_1; }
    int32_t pTryCount2() const { return _try_count_2; }
    const std::vector<std::shared_ptr<WebClientRequest>>& pRequests() const { return _requests; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class RetryBox { CheckInternet, HandlerFailed, Channel };

    void SetWaitFromQueue();
    engine::net::HttpRequest MakePost(std::string url, Form form) const;
    // Every request of this client goes out here; `done` never runs once it is destroyed.
    void SendHttp(engine::net::HttpRequest request,
                  std::function<void(const engine::net::HttpResponse&)> done);
    void OnQueuedReply(const std::shared_ptr<WebClientRequest>& request,
                       const engine::net::HttpResponse& res);
    void SendDirect(std::string method, Form form, ReplyHandler callback, bool showWaitUI,
                    bool showWaitUIIcon);
    void OnDirectReply(const std::string& method, const Form& form, const ReplyHandler& callback,
                       bool showWaitUI, bool showWaitUIIcon, const engine::net::HttpResponse& res);
    void KeepCookie(const engine::net::HttpResponse& res);
    void DuplicateLogin(const std::shared_ptr<WebClientRequest>& request);
    // Opens the box of that kind, or adds `action` to the one already open.
    void ShowRetryBox(RetryBox kind, const std::string& text, std::optional<std::string> okLabel,
                      std::function<void()> action);
    // Runs the retries of an answered box in order, each once the transport is idle.
    static engine::Routine CoRetry(std::vector<std::function<void()>> retries);
    void OnChannelConfigReload(const std::string& body);
    void SendChannelRequest(std::string url, Form form,
                            std::function<void(const std::string& body)> callback);
    // The first load's configuration step, also asked again from its retry box.
    void LoadChannelConfig();
    // The channel's failing-reply box; "retry" sends the failed step again.
    void ShowChannelRetryBox(const std::string& code, std::function<void()> retry);
    Form ChannelForm() const;

    std::string _rest_api_cookie;
    std::string _jwt_token;
    std::string _api_uri;
    std::string _api_url;
    std::string _encrypt_key;
    int32_t _try_count_1 = 0;
    int32_t _try_count_2 = 0;
    std::vector<std::shared_ptr<WebClientRequest>> _requests;
    std::string _channel_url;
    bool _channel_config_loaded = false;
    int32_t _channelReplyStatus = 0;  // of the channel reply being read

    std::shared_ptr<WebClientRequest> _inFlight;  // the queued request CoPost waits for
    bool _sentPrevious = false;
    std::map<RetryBox, std::vector<std::function<void()>>> _openBoxes;
    bool _reloadTester = false;
    bool _quitting = false;
    double _quitDeadline = 0;
    engine::RoutineHandle _queueRoutine;
    engine::RoutineHandle _reloadRoutine;
    uint64_t _quitListener = 0;
    uint64_t _quitCheck = 0;
};
