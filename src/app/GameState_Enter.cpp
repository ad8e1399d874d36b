/*
 * Runs the entry as one routine across frames. Enter caches pointers into the account data and
 * starts CoEnter, which goes through BuildWorld, SettleTimeAway and SetupChatManager in that
 * order, with waits in between. The order matters: settling uses what building made, such as the
 * music component on this object and the UI panels. While the routine waits, the tick methods pass
 * time on to GameData, and LateTick drives the two panels that BuildWorld stored.
 */
#include "app/GameState_Enter.h"

#include <string>

#include "app/AppInitializer.h"
#include "app/Scene_Game.h"
#include "app/Scene_Logo.h"
#include "app/SleepModeManager.h"
#include "battle/BattleManager.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "core/EContentType.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "guild/ChatClient.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "quests/MissionManager.h"
#include "quests/UIPanel_Attendance.h"
#include "state/ChannelData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/DBGlobalValues.h"
#include "tables/Table_Enums.h"
#include "tables/_105_stage.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"

using engine::SceneObject;

namespace {

constexpr const char* kCouponConfig = "use_coupon_aos";
// The server switch that opens the guild (and its chat) to everyone.
constexpr int32_t kGuildSwitch = 12;

// Serves both chat clients and takes one step per call: a client that is not connected starts
// connecting, a connected one outside a room joins it, and one already in a room only has its
// server set. A client that does not exist is skipped.
template <class Client>
void ConnectChat(Client* client, const std::string& address, const std::string& port) {
    if (client == nullptr) return;
    client->SetServer(address, port);
    if (!client->IsConnected())
        client->Connect();
    else if (!client->IsJoinRoom())
        client->JoinRoom();
}

}  // namespace

void GameState_Enter::Enter(const FSMParams& parameters) {
    (void)parameters;
    GameData& game = GameData::Instance();
    // Until this is set, Tick and Tick_Slow find a null pointer and do nothing.
    _gameData = &game;
    _weaponData = &game.pWeaponData();
    _missionData = &game.pMissionData();
    _tutorialData = &game.pTutorialData();
    // Cleared before the routine starts, so a second entry waits for its own report. When the
    // initialization has long finished, InitGame answers (1, "") at once and the wait loop in
    // CoEnter ends without losing a frame.
    _isInitDone = false;
    engine::StartRoutine(this, CoEnter(), {.name = "GameState_Enter.CoEnter"});
}

engine::Routine GameState_Enter::CoEnter() {
    if (UIManager* ui = UIManager::Instance()) {
        // The black screen stays up over the whole building step and is hidden at the end of
        // SettleTimeAway.
        ui->ShowPanel(EUIPanelType::ScreenBlack);
        if (!ui->IsShowPanel(EUIPanelType::Banner)) ui->ShowPanel(EUIPanelType::Banner);
    }
    // The initialization may outlive this state; the reference reads as none then.
    AppInitializer::Instance().InitGame(
        [self = engine::Ref<GameState_Enter>(this)](float percent, const std::string&) {
            // Only the closing report of exactly 1 counts. A report of 0.5, say, leaves the flag
            // false and the routine waiting.
            if (GameState_Enter* state = self.Get(); state != nullptr && percent == 1.0f)
                state->_isInitDone = true;
        });
    while (!_isInitDone) co_await engine::NextFrame();

    BuildWorld();
    co_await engine::NextFrame();

    SettleTimeAway();
    while (!IsEquipWeapon()) co_await engine::NextFrame();

    SetupChatManager();
    // Leaving this state ends this routine; nothing may follow.
    pFsm()->ChangeState(EGameState::Stage_Enter, true, {false, false, false, false, 0.0f});
}

// Must run after the initialization has reported its end, because it reads the account's stage,
// missions and weapons.
void GameState_Enter::BuildWorld() {
    // Where coupons are not offered, the coupon mission is not offered either.
    if (!GlobalData::Instance().IsUse(kCouponConfig))
        _missionData->HideHardMissionType(Table_Enums::EQuestType::Coupon_Use);

    // The map, the "Objects" node and the tutorial are made with this state's object as their
    // owner, while the battle managers go under "Objects".
    SceneObject* owner = gameObject();
    Utils::CreateGameObjWithComponent<Map>("Map", owner);
    SceneObject* objects = Utils::CreateGameObj("Objects", owner, true);
    Utils::CreateGameObjWithComponent<HeroManager>("Heros", objects);
    Utils::CreateGameObjWithComponent<MonsterManager>("Monsters", objects);
    Utils::CreateGameObjWithComponent<ProjectileManager>("Projectiles", objects);
    Utils::CreateGameObjWithComponent<MapObjectManager>("MapObjects", objects);
    Utils::CreateGameObjWithComponent<DropItemManager>("DropItems", objects);
    Utils::CreateGameObjWithComponent<InGameTextManager>("InGameTexts", objects);

    owner->AddComponent<SleepModeManager>();
    // SettleTimeAway looks this component up on the same object to start the music, so it has to
    // be added here and not on a child.
    owner->AddComponent<GameBGMManager>();
    owner->AddComponent<TimeScaler>();
    owner->AddComponent<BattleManager>();

    // The camera rig belongs to the scene; a scene built without one gets it here.
    CameraManager* camera = CameraManager::Instance();
    // Unlike the managers above, a camera made here is created without this state's object as its
    // parent. Init runs on it either way, found or new.
    if (camera == nullptr) camera = SceneObject::Create("CameraManager")->AddComponent<CameraManager>();
    camera->Init();
    WeaponManager::RefreshAll(true);

    UIManager* ui = UIManager::Instance();
    if (ui != nullptr) {
        // If the panel is missing or of another type, the cast gives null, the reference stays
        // empty, and both Init here and the later LateTick calls are skipped.
        _uiMain = dynamic_cast<UIPanel_Main*>(ui->ShowPanel(EUIPanelType::Main));
        if (UIPanel_Main* main = _uiMain.Get()) main->Init();
    }
    Utils::CreateGameObjWithComponent<TutorialManager>("Tutorial", owner);
    if (ui != nullptr) {
        if (auto* formation = dynamic_cast<UIPanel_Formation*>(ui->ShowPanel(EUIPanelType::Formation)))
            formation->SetStageUse();
        // Kept for LateTick, which drives this panel after the main one.
        _uiWeaponGenerator =
            dynamic_cast<UIPanel_WeaponGenerator*>(ui->ShowPanel(EUIPanelType::WeaponGenerator));
        ui->ShowPanel(EUIPanelType::DropItemCollector);
        ui->ShowPanel(EUIPanelType::QuartzCollector);
        ui->ShowPanel(EUIPanelType::DragIcon);
        ui->ShowPanel(EUIPanelType::MenuController);
        // Made now so that their first opening is quick.
        ui->GetPanel(EUIPanelType::Weapon);
        ui->GetPanel(EUIPanelType::Collection);
    }

    // The map starts on the table row of the account's current stage, and the content type set
    // next matches the Stage_Enter state that CoEnter moves on to.
    if (Map* map = Map::Instance()) map->Init(_105_stage::GetItem(_gameData->GetStageCur()), true);
    _gameData->SetContentType(EContentType::Stage);
    _gameData->pAbilityData().OnGameEnter();
    engine::log::Info("game scene: entered, player " + std::to_string(_gameData->GetPlayerID()) +
                      " at stage " + std::to_string(_gameData->GetStageCur()));
}

void GameState_Enter::SettleTimeAway() {
    // Read once, so that the offline progress and the weapon maker are settled for the same span.
    // It is set to zero further down.
    const double away = _gameData->pOfflinePlayTime();
    if (Scene_Game* scene = Scene_Game::Find()) scene->DoOfflinePlay(away, true);
    _weaponData->CatchUpMakerAway(away);

    UIManager* ui = UIManager::Instance();
    // The attendance panel opens only if attendance can be taken now and its entry is not locked
    // for this player.
    if (ui != nullptr && _gameData->IsAbleToTakeAttendance() &&
        !_gameData->pContentsLockData().IsLock(ContentsLockData::ELockType::_hud_attendance)) {
        if (auto* attendance = dynamic_cast<UIPanel_Attendance*>(ui->ShowPanel(EUIPanelType::Attendance)))
            attendance->Init(true);
    }
    // A player who has graduated from the missions gets no mission manager.
    if (!_missionData->pIsGraduation())
        Utils::CreateGameObjWithComponent<MissionManager>("Mission", gameObject());
    if (ui != nullptr) {
        ui->ShowPanel(EUIPanelType::HUD);
        // An open offline or attendance panel shows the notice itself when it closes.
        const bool greeted =
            ui->IsShowPanel(EUIPanelType::OfflinePlay) || ui->IsShowPanel(EUIPanelType::Attendance);
        // This check has to follow the attendance step: made earlier, it would miss a panel opened
        // there and show the notice along with it.
        if (!greeted && _tutorialData->_step_Main == -1)
            if (auto* notice =
                    dynamic_cast<UIPanel_NoticeNewWeapon*>(ui->GetPanel(EUIPanelType::NoticeNewWeapon)))
                notice->Show(1.0f);
    }
    // The span has been used by now. Left in place, it would be credited a second time if this
    // state were entered again.
    _gameData->pOfflinePlayTime(0);

    if (ui != nullptr) {
        ui->HidePanel(EUIPanelType::ScreenBlack);
        ui->FadeIn(1.0f, false);
    }
    // The lookup relies on BuildWorld having added the component; if it is not there, no music is
    // started.
    if (auto* bgm = gameObject()->GetComponent<GameBGMManager>())
        bgm->Play(
            0, {SoundManager::EMusic::Stage_1, SoundManager::EMusic::Stage_2, SoundManager::EMusic::Stage_3});
}

// False before Enter has set the weapon data, and also when there are no slots or all are empty.
// CoEnter asks again each frame, so a player without an equipped weapon stays in this state until
// one is equipped.
bool GameState_Enter::IsEquipWeapon() const {
    if (_weaponData == nullptr) return false;
    for (const auto& slot : _weaponData->pEquips())
        if (slot.pWeapon()) return true;
    return false;
}

// Returns quietly when there is no channel data or no fitting server; the chat is optional, and
// CoEnter goes on to the stage either way.
void GameState_Enter::SetupChatManager() {
    // With no stored choice the id is 0, so only an open server whose server_id is 0 can match.
    const int32_t selected = engine::Preferences::GetInt(Scene_Logo::kSelectedServerKey, 0);
    // Holding the shared pointer keeps the server list alive while lobby points into it.
    const std::shared_ptr<ChannelData> channel = GlobalData::Instance()._channel_data;
    if (!channel) return;
    const ChannelLobbyServer* lobby = nullptr;
    // The first open server with the selected id wins. A closed one with that id is passed over
    // and the search goes on.
    for (const auto& server : channel->lobby_servers)
        if (server.is_open == 1 && server.server_id == selected) {
            lobby = &server;
            break;
        }
    if (lobby == nullptr) return;
    const std::string port = std::to_string(lobby->port);
    ConnectChat(ChatClient::Instance(), lobby->ipaddress, port);
    // Either condition is enough: with the switch at 0, a tester's device still connects to the
    // guild chat.
    if (DBGlobalValues::GetValue(kGuildSwitch) == 1 || channel->IsTester_InChannel())
        ConnectChat(GuildChatClient::Instance(), lobby->ipaddress, port);
}

void GameState_Enter::Tick() {
    if (_gameData != nullptr) _gameData->Tick();
}

void GameState_Enter::Tick_Slow() {
    if (_gameData != nullptr) _gameData->Tick_Slow();
}

void GameState_Enter::LateTick() {
    // Both panels are asked for through their references on each call, so one that is not open yet
    // or has since been destroyed is passed over.
    if (UIPanel_Main* main = _uiMain.Get()) main->LateTick();
    if (UIPanel_WeaponGenerator* anvil = _uiWeaponGenerator.Get()) anvil->LateTick();
}
