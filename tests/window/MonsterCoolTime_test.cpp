// The cool-down bar over a boss as the frame draws it: the fill grows back from nothing
// as the skill's cool-down runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "battle/MonsterFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/window/SceneDraw.h"

namespace {

using monster_test::MonsterWorld;

class MonsterCoolTimeDraw : public MonsterWorld {
protected:
    // The drawn width in pixels of what `source` puts in the frame; 0 when nothing.
    static float DrawnWidth(const engine::SceneObject* source) {
        engine::render::DrawList list;
        engine::render::BuildDrawList(list);
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (const auto& c : list.commands) {
            if (c.source != source || c.kind != engine::render::DrawCommand::Kind::Triangles) continue;
            for (uint32_t i = c.first; i < c.first + c.count; ++i) {
                lo = std::min(lo, list.vertices[i].position.x);
                hi = std::max(hi, list.vertices[i].position.x);
            }
        }
        return hi > lo ? hi - lo : 0;
    }
};

TEST_F(MonsterCoolTimeDraw, TheFillGrowsBackAsTheSkillCoolsDown) {
    Monster* boss = At(104101, 5.0f, true);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->pActiveSkill(), nullptr);
    MonsterInfo* info = boss->pMonsterInfo();
    ASSERT_NE(info, nullptr);
    const int32_t coolTime = boss->pTableInfo()->_cooltime;
    ASSERT_GT(coolTime, 1);
    RunFor(0.1f);
    const engine::SceneObject* fill = info->_sprCoolTime->gameObject();
    const float whole = DrawnWidth(fill);  // ready: the whole fill
    ASSERT_GT(whole, 0);
    EXPECT_LE(whole, DrawnWidth(info->_sprCoolTimeBack->gameObject())) << "inside its background";

    // Just used: the fill is empty, then a second later a twelfth of it is back.
    boss->pActiveSkillRemainTime(coolTime);
    RunFor(1.0f / 60);
    EXPECT_LT(DrawnWidth(fill), whole * 0.01f);
    RunFor(1.0f);
    const float afterOne = DrawnWidth(fill);
    EXPECT_NEAR(afterOne, whole / static_cast<float>(coolTime), whole * 0.02f);
    RunFor(1.0f);
    EXPECT_NEAR(DrawnWidth(fill), 2 * whole / static_cast<float>(coolTime), whole * 0.02f);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

}  // namespace
