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
#include "quests/MailData.h"
#include "quests/MailTake.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"

enum class ELocalPushKey : int32_t;
class ReplyReader;
class RelicInfo;
class SkinData;
class RouletteClaimData;
class WeaponInfo_Ego;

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
    // "/event_seven_get": re-arms the seven-day timer to the next server day.
    void GetEventSeven(std::function<void(bool ok)> callback);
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
    void CompleteQuest_Achievements(
        const std::vector<std::shared_ptr<QuestData::Achievement>>& achievements,
        std::function<void(int32_t result)> callback);  // "/complete_quest_achievements"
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
    void Roulette_ClaimGift(bool reward_ad, std::function<void(bool ok, const RouletteClaimData* claim)>
                                                callback);  // "/roulette_claim_gift"
    // A success queues one "/roulette_get_info" after the callback.
    void Roulette_GetGift(bool reward_ad, std::function<void(bool ok)> callback);  // "/roulette_get_gift"
    void RefreshLabShopItems(bool isFree,
                             std::function<void(bool ok)> callback);  // "/refresh_lab_shop_items"
    void GetMineInfo(std::function<void(int32_t status)> callback, bool isShowWaitUI);  // "/get_mine"
    void GetMazeInfo(std::function<void(int32_t status)> callback);                     // "/get_maze"
    void RefreshMazeShopItems(bool isFree, bool isErrMsg,
                              std::function<void(int32_t status)> callback);  // "/refresh_maze_shop_items"
    void GetShopExchange(std::function<void(bool ok)> callback, bool isShowWaitUI);  // "/get_shop_exchange"
    void Guild_GetPlayer(std::function<void(bool ok)> callback);                     // "/guild_get_player"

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
    // Flush, then "/get_pvp": 1 once the league state is held, -50 after a failed flush,
    // else the status.
    void GetPVP(std::function<void(int32_t result)> callback);
    // "/get_infinity_ranking": true once the ranking is held; else the error code box and false.
    void GetInfinityRanking(std::function<void(bool ok)> callback);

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
