// A whole league fight with the bundled content: the player's six equip slots (a squire
// and one ego weapon of every job, one job twice) against six opponent heroes, on the real
// bodies and skills, started as the league's game entry starts it and ticked in the frame
// order of a battle state at 60 frames a second, until one side is wiped.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/Buff_AB.h"
#include "battle/Hero.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/HeroPartsChanger.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Random.h"
#include "engine/frame/Frame.h"
#include "engine/frame/TestDriver.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "progression/AbilityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_139_ability.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

using Table_Enums::EJobType;

constexpr float kFrame = 1.0f / 60.0f;
// Bundled ego weapons by job (knight, wizard, cleric, tank) and the revival abilities.
constexpr int32_t kKnight = 103101, kKnight2 = 103102, kWizard = 103201, kCleric = 103301, kTank = 103401;
constexpr int32_t kFoeKnight = 103103, kFoeKnight2 = 103104, kFoeWizard = 103202, kFoeCleric = 103302,
                  kFoeCleric2 = 103303, kFoeTank = 103402;
const std::map<EJobType, Table_Enums::EBuffType> kRevivalBuff = {
    {EJobType::Tank, Table_Enums::EBuffType::Weapon_Ability_Revival_Tank},
    {EJobType::Knight, Table_Enums::EBuffType::Weapon_Ability_Revival_Knight},
    {EJobType::Wizard, Table_Enums::EBuffType::Weapon_Ability_Revival_Magic},
    {EJobType::Cleric, Table_Enums::EBuffType::Weapon_Ability_Revival_Priest}};
const std::map<EJobType, int32_t> kRevivalAbility = {{EJobType::Tank, 139013},
                                                     {EJobType::Knight, 139014},
                                                     {EJobType::Wizard, 139015},
                                                     {EJobType::Cleric, 139016}};

// Everything one fight showed, frame by frame.
struct FightRecord {
    std::vector<uint64_t> hpDigests;  // one per frame: every hero's HP in slot order
    int64_t frames = 0;
    bool ended = false;
    bool playerWon = false;
    uint64_t hitEvents = 0;
    uint64_t skillUses = 0;
    std::map<std::pair<ECampType, EJobType>, int> revivals;
    std::map<ECampType, std::vector<int64_t>> activeFrames;  // frames an automatic active began
    int withRevivalAtStart = 0;  // heroes of both camps holding their job's revival at the start
};

class HitEar : public ObserverSystem::Listener {
public:
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++heard; }
    uint64_t heard = 0;
};

// A world of its own (not the battle fixture's), so a test can start a second fight in a
// fresh world.
class LeagueFight : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        SortingLayers::Initialize();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        Status::GetStatics();
        GameData& game = GameData::Instance();
        game.Init(true);
        game.SetContentType(EContentType::PVP_NormalLeague);
        game.pAbilityData().SetActiveGameAutoSkill(true);
        WeaponAbilityManager::Initialize();
        HeroInfo::RegisterTemplate();
        lane = engine::SceneObject::Create("Map")->AddComponent<Map>();
        lane->Init_PVP();
        engine::SceneObject::Create("HeroPartsChanger")->AddComponent<HeroPartsChanger>();
        _heroes = engine::SceneObject::Create("HeroManager")->AddComponent<HeroManager>();
        _battle = engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
        engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();
        using engine::frame::Phase;
        using engine::frame::ScopedSystem;
        _tick = std::make_unique<ScopedSystem>("test.fight.tick", Phase::BeforeUpdate, [] {
            if (auto* m = HeroManager::Instance()) m->Tick();
        });
        _slow = std::make_unique<ScopedSystem>("test.fight.slow", Phase::SlowUpdate, [] {
            if (auto* m = HeroManager::Instance()) m->Tick_Slow();
        });
        _late = std::make_unique<ScopedSystem>("test.fight.late", Phase::AfterLateUpdate, [] {
            if (auto* m = HeroManager::Instance()) m->LateTick();
            if (auto* b = BattleManager::Instance()) b->LateTick();
        });
        ObserverSystem::Handler::RegListner(&_hits, ObserverSystem::EType::OnHeroSkill);
    }
    void TearDown() override {
        ObserverSystem::Handler::RemoveListner(&_hits);
        _tick.reset();
        _slow.reset();
        _late.reset();
        CleanWorld::TearDown();
    }
    HeroManager* Heroes() { return _heroes; }
    BattleManager* Battle() { return _battle; }
    // A second fight in a world of its own.
    void FreshWorld() {
        TearDown();
        SetUp();
    }

    std::shared_ptr<WeaponInfo_Ego> Ego(int32_t key, ECampType camp) {
        auto weapon =
            std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(key), 0, camp, WeaponInfo_Ego::Bonus{});
        const auto* ability = _139_ability::GetItem(kRevivalAbility.at(weapon->GetJobType()));
        EXPECT_NE(ability, nullptr);
        weapon->SetAbility(0, std::make_shared<WeaponAbilityInfo>(ability, 0));
        return weapon;
    }
    static void Equip(const std::shared_ptr<WeaponInfo>& weapon, int32_t slot) {
        weapon->pEquipIndex(slot);
        EquipInfo* equip = GameData::Instance().pWeaponData().GetEquip(slot);
        equip->pWeapon(weapon);
        equip->pStatus(std::make_shared<Status>(weapon->pStatus()));
    }

    // The fight start of the league's game entry: both parties in their places and idle,
    // both countdowns at 0, the once-per-fight flags re-armed, fresh ability buffs, the
    // drawing order, an empty hit queue.
    void StartFight(uint64_t seed) {
        BattleRandom::Seed(seed);
        engine::random::Seed(seed);
        Equip(std::make_shared<WeaponInfo_Normal>(TableManager::GetNormalWeapon(0)), 0);
        const int32_t mine[] = {kKnight, kWizard, kCleric, kTank, kKnight2};
        for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot)
            Equip(Ego(mine[slot - 1], ECampType::Player), slot);
        Heroes()->SpawnPlayers(false);
        auto enemy = std::make_shared<PVPEnemyInfo>();
        for (int32_t key : {kFoeKnight, kFoeWizard, kFoeCleric, kFoeTank, kFoeKnight2, kFoeCleric2})
            enemy->_weapons.push_back(Ego(key, ECampType::PVPEnemy));
        GameData::Instance().pPVPData().pNorInfo()._enemy = enemy;
        Heroes()->SpawnPvpEnemies(enemy->_weapons, {});
        for (int32_t i = 0; i < HeroManager::kSlotCount; ++i) {
            Place(Heroes()->GetPlayer_WithEquipIndex(i), lane->GetPos_AllianceInPVPEntry_Game(i));
            Place(Heroes()->GetPvpEnemy_WithEquipIndex(i), lane->GetPos_EnemyInPVPEntry_Game(i));
        }
        Heroes()->pAutoSkillRemainTime_Ally(0);
        Heroes()->pAutoSkillRemainTime_Enemy(0);
        InitOncePerFightFlags();
        WeaponAbilityManager::Apply_Abuff_OnStageStart();
        lane->RefreshSortingLayerAndOrder();
        Battle()->ClearSkillInfo();
    }
    static void Place(Hero* hero, engine::Vec3 pos) {
        ASSERT_NE(hero, nullptr);
        hero->pPos(pos);
        hero->ApplyPos();
        hero->ChangeStateToIdle();
    }

    std::vector<Hero*> AllHeroes() {
        std::vector<Hero*> all;
        for (int32_t i = 0; i < HeroManager::kSlotCount; ++i)
            all.push_back(Heroes()->GetPlayer_WithEquipIndex(i));
        for (int32_t i = 0; i < HeroManager::kSlotCount; ++i)
            all.push_back(Heroes()->GetPvpEnemy_WithEquipIndex(i));
        return all;
    }
    static bool Wiped(const HeroManager::Heroes& side) {
        for (const auto& hero : side)
            if (hero && !hero->IsDied()) return false;
        return true;
    }

    // Runs the fight until a side is wiped (the opponents checked first, as the league
    // decides) or `limit` seconds of game time have passed.
    FightRecord Fight(uint64_t seed, float limit) {
        FightRecord record;
        StartFight(seed);
        const uint64_t hitsBefore = _hits.heard;
        const uint64_t usesBefore = Battle()->pSkillUseCount();
        const std::vector<Hero*> heroes = AllHeroes();
        std::vector<int64_t> mp(heroes.size());
        std::vector<EHeroState> state(heroes.size());
        for (size_t i = 0; i < heroes.size(); ++i) {
            if (auto it = kRevivalBuff.find(heroes[i]->pJobType()); it != kRevivalBuff.end())
                record.withRevivalAtStart += heroes[i]->pBuffs()->HasBuff(it->second) ? 1 : 0;
            mp[i] = heroes[i]->pStatus()->pMp();
            state[i] = heroes[i]->GetCurrentStateID();
        }
        const auto frameLimit = static_cast<int64_t>(limit / kFrame);
        while (record.frames < frameLimit) {
            driver.RunFrame(kFrame);
            ++record.frames;
            uint64_t digest = 1469598103934665603ull;
            for (size_t i = 0; i < heroes.size(); ++i) {
                Hero* hero = heroes[i];
                digest = (digest ^ static_cast<uint64_t>(hero->pStatus()->_hp)) * 1099511628211ull;
                // Spent MP is an active skill begun: nothing else takes MP in this fight.
                if (hero->pStatus()->pMp() < mp[i])
                    record.activeFrames[hero->GetCampType()].push_back(record.frames);
                mp[i] = hero->pStatus()->pMp();
                const EHeroState now = hero->GetCurrentStateID();
                if (now == EHeroState::Revive && state[i] != EHeroState::Revive)
                    ++record.revivals[{hero->GetCampType(), hero->pJobType()}];
                state[i] = now;
            }
            record.hpDigests.push_back(digest);
            if (Wiped(Heroes()->pPVPEnemies()) || Wiped(Heroes()->pPlayers())) {
                record.ended = true;
                record.playerWon = Wiped(Heroes()->pPVPEnemies());
                break;
            }
        }
        record.hitEvents = _hits.heard - hitsBefore;
        record.skillUses = Battle()->pSkillUseCount() - usesBefore;
        return record;
    }

    engine::frame::TestDriver driver;
    Map* lane = nullptr;
    HitEar _hits;

private:
    HeroManager* _heroes = nullptr;
    BattleManager* _battle = nullptr;
    std::unique_ptr<engine::frame::ScopedSystem> _tick, _slow, _late;
};

// Measured on the first green run: the fights of seeds 1 and 7 end after 18.0 s of game
// time, seed 8 after 17.5 s (the player's side is wiped); the bound leaves a margin.
constexpr float kFightBound = 30.0f;

TEST_F(LeagueFight, OneSideIsWipedInTimeAndEveryHitEventMakesOneSkillUse) {
    const FightRecord fight = Fight(1, kFightBound);
    ASSERT_TRUE(fight.ended) << "nobody wiped after " << kFightBound << " s";
    EXPECT_GT(fight.hitEvents, 0u);
    EXPECT_EQ(fight.skillUses, fight.hitEvents);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

TEST_F(LeagueFight, EveryJobWithItsRevivalRevivesOncePerCampAndTheSquireNever) {
    const FightRecord fight = Fight(1, kFightBound);
    ASSERT_TRUE(fight.ended);
    EXPECT_EQ(fight.withRevivalAtStart, 11) << "every hero but the squire, of both camps";
    // The wiped side lost every hero: each job's revival was spent by one of them, once.
    const ECampType loser = fight.playerWon ? ECampType::PVPEnemy : ECampType::Player;
    for (EJobType job : {EJobType::Knight, EJobType::Wizard, EJobType::Cleric, EJobType::Tank}) {
        SCOPED_TRACE(Table_Enums::EnumName(job));
        const auto count = [&](ECampType camp) {
            auto it = fight.revivals.find({camp, job});
            return it == fight.revivals.end() ? 0 : it->second;
        };
        EXPECT_EQ(count(loser), 1);
        EXPECT_LE(count(fight.playerWon ? ECampType::Player : ECampType::PVPEnemy), 1);
    }
    EXPECT_EQ(fight.revivals.count({ECampType::Player, EJobType::Squire}), 0u);
}

TEST_F(LeagueFight, AutomaticActivesOfOneSideAreSpacedByTheSharedCountdown) {
    const FightRecord fight = Fight(1, kFightBound);
    ASSERT_TRUE(fight.ended);
    const float spacing = _101_global_value::GetItem(HeroManager::kAutoSkillKey)->_value2;
    for (ECampType camp : {ECampType::Player, ECampType::PVPEnemy}) {
        const auto& frames = fight.activeFrames.at(camp);
        ASSERT_GE(frames.size(), 2u) << "both sides fire their actives";
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_GE(static_cast<float>(frames[i] - frames[i - 1]) * kFrame, spacing - 1e-4f)
                << "actives " << i - 1 << " and " << i << " of camp " << static_cast<int>(camp);
    }
}

TEST_F(LeagueFight, TheSameSeedReplaysTheFightFrameByFrameAndAnotherDoesNot) {
    const FightRecord first = Fight(7, kFightBound);
    FreshWorld();
    const FightRecord again = Fight(7, kFightBound);
    FreshWorld();
    const FightRecord other = Fight(8, kFightBound);
    ASSERT_TRUE(first.ended && other.ended);
    EXPECT_EQ(first.hpDigests, again.hpDigests);
    EXPECT_EQ(first.playerWon, again.playerWon);
    EXPECT_NE(first.hpDigests, other.hpDigests);
}

}  // namespace
