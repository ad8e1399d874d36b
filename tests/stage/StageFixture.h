/*
 * Drives the stage loop with frames, the state machine living on a component and the tests looking
 * in from outside. SetUp loads tables and account data first, then builds the managers and panels,
 * and adds the states last. From then on the host ticks the machine in Update and LateUpdate, and
 * a separate frame system gives it the slow tick, so RunFrames and RunFor move the states on.
 * EnterStage and EnterAfterClear change the state directly, and StageLoopEar records the messages
 * this sends. TearDown has to end the slow tick before the base class clears the world.
 */
#pragma once
// A game-scene-like world for the stage loop: the bundled content, the battle managers and
// panels that the game scene's entry builds, the party of six from the equip slots, and a
// host that owns the game-state machine with the stage states and the modes' entries and
// forwards the frame's ticks to it as the game scene does. Frames run at 60 a second.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/EGameState.h"
#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/HeroPartsChanger.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Random.h"
#include "engine/frame/Frame.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "modes/infinity/GameState_Infinity_Enter.h"
#include "modes/maze/GameState_Maze_Enter.h"
#include "modes/mine/GameState_Mine_Enter.h"
#include "pvp/GameState_PVP_Enter.h"
#include "relics/WeaponAbilityManager.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/GameState_Stage_Finished.h"
#include "stage/GameState_Stage_Play.h"
#include "stage/GameState_Stage_Rebirth.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace stage_test {

// One fixed step for the whole fixture: 30 frames are half a second, whatever the machine's speed.
constexpr float kFrame = 1.0f / 60.0f;

// Owns the machine and ticks it from the frame, as the game scene's root does.
class StageLoopHost : public engine::Component {
public:
    // Held by value inside the component, so the machine goes when the component does.
    FSMSystem<EGameState> fsm;

protected:
    // The slow tick is not here; SetUp registers it as a frame system of its own.
    void Update() override { fsm.Tick(); }
    void LateUpdate() override { fsm.LateTick(); }
};

// Hears every message of the types it was made for, keeping copies of the stage changes.
class StageLoopEar : public ObserverSystem::Listener {
public:
    // Registers once per type. Only messages broadcast after construction are heard, so a test
    // makes its ear right before the action it watches.
    explicit StageLoopEar(std::initializer_list<ObserverSystem::EType> types) {
        for (auto type : types) ObserverSystem::Handler::RegListner(this, type);
    }
    ~StageLoopEar() override { ObserverSystem::Handler::RemoveListner(this); }
    // The message is a borrowed reference, so its numbers are copied out. As gives null for other
    // types, which then leave only their type in heard.
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        heard.push_back(msg._type);
        if (const auto* change = msg.As<ObserverSystem::Msg::OnChangeStage>())
            changes.emplace_back(change->_stageBefore, change->_stageAfter);
    }
    int Count(ObserverSystem::EType type) const {
        int n = 0;
        for (auto t : heard) n += t == type;
        return n;
    }
    // In order of arrival, so back() is the latest message.
    std::vector<ObserverSystem::EType> heard;
    std::vector<std::pair<int32_t, int32_t>> changes;
};

class StageLoopWorld : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        SortingLayers::Initialize();
        // An ASSERT inside the loader would leave only the loader; the wrapper stops SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        TableManager::SetLanguage(ELanguage::English);
        Status::GetStatics();
        GameData::Instance().Init(true);
        SoundManager::Instance()->Preload();
        WeaponAbilityManager::Initialize();
        HeroInfo::RegisterTemplate();
        // Two separate generators are seeded, so that rolls come out the same in each run.
        BattleRandom::Seed(1);
        engine::random::Seed(1);

        ResourceManager::Instance();
        ui = UIManager::Create();
        timeScaler = engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        camera = engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>();
        camera->Init();
        lane = engine::SceneObject::Create("Map")->AddComponent<Map>();
        engine::SceneObject::Create("HeroPartsChanger")->AddComponent<HeroPartsChanger>();
        heroes = engine::SceneObject::Create("HeroManager")->AddComponent<HeroManager>();
        monsters = engine::SceneObject::Create("MonsterManager")->AddComponent<MonsterManager>();
        engine::SceneObject::Create("ProjectileManager")->AddComponent<ProjectileManager>();
        engine::SceneObject::Create("MapObjectManager")->AddComponent<MapObjectManager>();
        engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
        engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();
        battle = engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
        ui->ShowPanel(EUIPanelType::DropItemCollector);
        ui->ShowPanel(EUIPanelType::HUD);

        auto* root = engine::SceneObject::Create("Scene_Game");
        host = root->AddComponent<StageLoopHost>();
        auto& fsm = host->fsm;
        // Registers the states but enters none: a test has to call EnterStage or EnterAfterClear
        // itself.
        fsm.AddState<GameState_Stage_Enter>(root, EGameState::Stage_Enter);
        fsm.AddState<GameState_Stage_Play>(root, EGameState::Stage_Play);
        fsm.AddState<GameState_Stage_Rebirth>(root, EGameState::Stage_Rebirth);
        fsm.AddState<GameState_Stage_Finished>(root, EGameState::Stage_Finished);
        fsm.AddState<GameState_Maze_Enter>(root, EGameState::Maze_Enter);
        fsm.AddState<GameState_Mine_Enter>(root, EGameState::Mine_Enter);
        fsm.AddState<GameState_PVP_Enter>(root, EGameState::PVP_Enter);
        fsm.AddState<GameState_Infinity_Enter>(root, EGameState::Infinity_Enter);
        // Reads host at each slow tick, so it must not outlive the host. The handle is kept to end
        // it in TearDown.
        _slow = std::make_unique<engine::frame::ScopedSystem>(
            "test.stage.slow", engine::frame::Phase::SlowUpdate, [this] { host->fsm.Tick_Slow(); });
    }
    void TearDown() override {
        // Goes first: the lambda reads host, which belongs to the world the base class takes down.
        _slow.reset();
        CleanWorld::TearDown();
    }

    static GameData& Game() { return GameData::Instance(); }
    FSMSystem<EGameState>& Fsm() { return host->fsm; }
    EGameState Current() { return Fsm().GetCurrentStateID(); }
    GameState_Stage_Enter* EnterState() {
        return dynamic_cast<GameState_Stage_Enter*>(Fsm().GetState(EGameState::Stage_Enter));
    }
    GameState_Stage_Play* PlayState() {
        return dynamic_cast<GameState_Stage_Play*>(Fsm().GetState(EGameState::Stage_Play));
    }

    // The account at a stage, with its best stage.
    static void AtStage(int32_t cur, int32_t best) {
        // Neither value corrects the other, so tests can also set a current stage above the best.
        Game().SetStageCur(cur);
        Game().SetStageBest(best);
    }

    // The six equip slots: a squire and five ego weapons of the bundled content.
    static void EquipParty() {
        Equip(std::make_shared<WeaponInfo_Normal>(TableManager::GetNormalWeapon(0)), 0);
        const int32_t egos[] = {103101, 103201, 103301, 103401, 103102};
        // Slot n takes egos[n - 1]: slot 1 is 103101 and slot 5 is 103102. A kSlotCount above six
        // would read past the five keys.
        for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot)
            Equip(std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(egos[slot - 1]), 0,
                                                   ECampType::Player, WeaponInfo_Ego::Bonus{}),
                  slot);
    }
    // The equip slot gets a new status object made from the weapon's, so the two do not share one.
    static void Equip(const std::shared_ptr<WeaponInfo>& weapon, int32_t slot) {
        weapon->pEquipIndex(slot);
        EquipInfo* equip = Game().pWeaponData().GetEquip(slot);
        equip->pWeapon(weapon);
        equip->pStatus(std::make_shared<Status>(weapon->pStatus()));
    }

    // Enters the stage as the world-building entry does, or with the given parameters.
    void EnterStage(FSMParams parameters = {false, false, false, false, 0.0f}) {
        // Parameters go by position: the first two flags are the fades, the third says that the
        // stage was cleared and so advances it, and the last is the play time in seconds.
        Fsm().ChangeState(EGameState::Stage_Enter, true, parameters);
    }
    // A clear as the play state reports it: fade out and in, advance.
    void EnterAfterClear(float playTime = 30.0f, bool fade = false) {
        // Short of the last stage, an entry without a fade runs through inside this call and the
        // play state is current on return; with a fade, frames must run first.
        EnterStage({fade, fade, true, true, playTime});
    }

    void RunFrames(int64_t n) { driver.RunFrames(n, kFrame); }
    void RunFor(double seconds) { driver.RunFor(seconds, kFrame); }

    engine::frame::TestDriver driver;
    UIManager* ui = nullptr;
    TimeScaler* timeScaler = nullptr;
    CameraManager* camera = nullptr;
    Map* lane = nullptr;
    HeroManager* heroes = nullptr;
    MonsterManager* monsters = nullptr;
    BattleManager* battle = nullptr;
    StageLoopHost* host = nullptr;

private:
    std::unique_ptr<engine::frame::ScopedSystem> _slow;
};

}  // namespace stage_test
