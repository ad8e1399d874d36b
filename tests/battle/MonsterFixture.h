#pragma once
// A lane with the bundled tables and art, the drop manager with its collector, the
// monster manager ticked the way the battle states tick it (before the update; slow
// ticks every 0.25 s; late ticks after the late update, then the hit queue), a time
// scaler, and the battle's random source on a fixed seed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DropsFixture.h"
#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/Monster.h"
#include "battle/MonsterInfo.h"
#include "battle/MonsterManager.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/TimeScaler.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

namespace monster_test {

using Table_Enums::EItemType;

// Every death, in order, with how many monsters the manager listed at the time.
struct DeathLog : ObserverSystem::Listener {
    struct Death {
        const Character* who;
        size_t listed;
    };
    std::vector<Death> deaths;
    int waves = 0;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* die = msg.As<ObserverSystem::Msg::OnCharacterDie>()) {
            auto* m = MonsterManager::Instance();
            deaths.push_back({die->_character, m ? m->pMonsters().size() : 0});
        }
        if (msg.As<ObserverSystem::Msg::OnMonstersInStage>()) ++waves;
    }
};

class MonsterWorld : public battle_test::DropsWorld {
protected:
    void SetUp() override {
        DropsWorld::SetUp();
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        BattleRandom::Seed(7);
        scaler = engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        Battle();
        Monsters();
        _tick = std::make_unique<engine::frame::ScopedSystem>(
            "test.monsters.tick", engine::frame::Phase::BeforeUpdate, [this] {
                if (auto* m = MonsterManager::Instance()) m->Tick();
                _slow += engine::Time::deltaTime();
                if (_slow >= 0.25f) {
                    _slow -= 0.25f;
                    if (auto* m = MonsterManager::Instance()) m->Tick_Slow();
                }
            });
        _late = std::make_unique<engine::frame::ScopedSystem>("test.monsters.late",
                                                              engine::frame::Phase::AfterLateUpdate, [] {
                                                                  if (auto* m = MonsterManager::Instance())
                                                                      m->LateTick();
                                                                  if (auto* b = BattleManager::Instance())
                                                                      b->LateTick();
                                                              });
        ObserverSystem::Handler::RegListner(&log, ObserverSystem::EType::OnCharacterDie);
        ObserverSystem::Handler::RegListner(&log, ObserverSystem::EType::OnMonstersInStage);
    }
    void TearDown() override {
        ObserverSystem::Handler::RemoveListner(&log);
        _tick.reset();
        _late.reset();
        DropsWorld::TearDown();
    }

    void RunFor(float seconds, float dt = 1.0f / 60.0f) { driver.RunFor(seconds, dt); }

    // A spawned monster of the bundled row, standing at x.
    Monster* At(int32_t key, float x, bool isBoss = false, int32_t level = 0) {
        Monster* m = Monsters()->Spawn(key, level, isBoss, 0);
        if (!m) return nullptr;
        engine::Vec3 pos = m->pPos();
        pos.x = x;
        m->pPos(pos);
        m->ApplyPos();
        return m;
    }
    size_t LiveDrops() const {
        size_t n = 0;
        for (auto* item : drops->pDropItems()) n += item->pIsSpawned() ? 1 : 0;
        return n;
    }

    TimeScaler* scaler = nullptr;
    DeathLog log;

private:
    std::unique_ptr<engine::frame::ScopedSystem> _tick, _late;
    float _slow = 0;
};

}  // namespace monster_test
