#pragma once
// The root of the title scene "1_Logo". Its title sequence is one routine that runs the
// road from a cold start to the game scene: the logo videos, the game initialization
// behind the loading bar, the channel's maintenance and version checks, the server
// choice, sign-in and login, the local save and the queued progress, the player and
// feature downloads with the terms among them, the notice, name entry for a new player,
// and the load of "2_Game". It stops early only at a message the player must answer
// (maintenance, update, blocked account).
#include <cstdint>
#include <memory>
#include <string>

#include "app/Scene_Base.h"
#include "engine/base/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class GameData;
class LogoManager;
class UIPanel_Logo;

// Where the title sequence is, for the log and for whoever runs the client.
enum class ETitleStep : int32_t {
    None = 0,
    Logos,
    Initializing,
    Channel,
    Checks,
    SelectServer,
    Login,
    Sync,
    Quest,
    Attendance,
    Player,
    Event,
    Terms,
    Mail,
    Weapons,
    Relics,
    LabShop,
    Mine,
    Maze,
    MazeShop,
    ShopExchange,
    Guild,
    Notice,
    NameInput,
    LoadGame,
    // The sequence ended at a message the player must answer.
    StoppedMaintenance,
    StoppedUpdate,
    StoppedBlocked,
    // The tables could not be loaded: the title shows why and goes no further.
    StoppedTables,
};
const char* ETitleStepName(ETitleStep step);

class Scene_Logo : public Scene_Base {
public:
    static constexpr const char* kSelectedServerKey = "SELECTED_SERVER_ID";
    static constexpr const char* kNoticeKey = "NOTICE";
    static constexpr const char* kNoticeDateKey = "NOTICE_DATE";
    static constexpr const char* kDebugModePrefix = "[디버그 모드] ";
    static constexpr int32_t kSyncBlocked = -101001099;
    // The title's timed waits: the loading bar rises at most this much a second, stays
    // full this long, the music leads in this long, and the title fades out in this long.
    static constexpr float kBarRisePerSecond = 3.0f;
    static constexpr double kBarFullSeconds = 0.1;
    static constexpr double kMusicLeadSeconds = 0.5;
    static constexpr double kFadeOutSeconds = 1.0;

    // The step the last title sequence of the run reached (kept after the scene goes).
    static ETitleStep pStep();

    // The language suffix of the channel's notice keys; empty for a language without one.
    static std::string LanguageSuffix(int32_t language);

    // --- the sub-routines, members so they share the fields below
    engine::Routine CoShowLogos();
    void CoPreLogin();
    engine::Routine CoSelectServer();
    engine::Routine CoLogin();
    engine::Routine CoSync();
    engine::Routine CoGetQuestInfo();
    engine::Routine CoGetAttendance();
    engine::Routine CoGetPlayerInfo();
    engine::Routine CoGetEventInfo();
    engine::Routine CoTerms();
    engine::Routine CoGetMailInfo();
    engine::Routine CoGetWeaponInfos();
    engine::Routine CoGetRelicInfos();
    engine::Routine CoRefreshLabShopItems();
    engine::Routine CoGetMineInfo();
    engine::Routine CoGetMazeInfo();
    engine::Routine CoRefreshMazeShopItems();
    engine::Routine CoGetShopExchangeInfo();
    engine::Routine CoGetGuild();
    engine::Routine CoNotice();
    engine::Routine CoNameInput();

    bool pIsBlocked() const { return _isBlocked; }
    int64_t pSyncId() const { return _sync_id; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine CoTitle();
    void SetStep(ETitleStep step);
    void ReadChannelConfig();
    UIPanel_Logo* TitlePanel() const;
    // Shows `text` in an OK box and waits for the answer.
    engine::Routine CoMessage(std::string text);
    // A flag that answers (of boxes, panels, requests) set. Shared, so an answer that
    // comes after the routine ended writes into nothing that is gone.
    static std::shared_ptr<bool> Flag() { return std::make_shared<bool>(false); }

    GameData* _gameData = nullptr;
    engine::Ref<LogoManager> _logoManager;
    int64_t _sync_id = 0;
    bool _maintenance = false;
    std::string _maintenanceMsg;
    std::string _notice;
    engine::time::DateTime _notice_to;
    int32_t _version_android = 0;
    int32_t _version_ios = 0;
    std::string _market_url_aos;
    std::string _market_url_ios;
    bool _isLoginDone = false;
    bool _isLoginSuccess = false;
    bool _isBlocked = false;

    bool _isTester = false;
    engine::Ref<UIPanel_Logo> _titlePanel;
};
