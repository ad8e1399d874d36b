// The feature tracks' states without a server: the counter checks on entry and the pages'
// runs of texts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/frame/TestDriver.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "fixtures/CleanWorld.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/UICom_Tutorial_Tracks.h"
#include "tutorial/UIPanel_Tutorial.h"

namespace {

using E = ETutorialState;

// The states and the test work on the same counters, reached through GameData, so a test can set a
// counter, force a step and read the counter back. The second test leaves the machine out and
// drives the pages through the panel's holders.
class TutorialTracksMachine : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        GameData::Instance().Init(true);
    }
    TutorialData& Counters() { return GameData::Instance().pTutorialData(); }
    engine::frame::TestDriver driver;
};

// A counter that does not match the step sends the machine back at once; only the first
// relic step looks at its counter.
TEST_F(TutorialTracksMachine, AStepEntersOnlyWithItsCounter) {
    struct Case {
        const char* name;
        E step;
        // A pointer to member, so that one loop can set and read back the counter of whichever
        // track a row is about.
        int32_t TutorialData::*counter;
        int32_t value;
        E after;
    };
    // A refused step ends in Idle. The value 1 shows the check is made per step: it lets
    // Ego_Step_01 in but turns away both Ego_Step_00 and Ego_Step_02.
    const Case cases[] = {
        {"ego greeting at 0", E::Ego_Step_00, &TutorialData::_step_Ego, 0, E::Ego_Step_00},
        {"ego greeting loaded as 1", E::Ego_Step_00, &TutorialData::_step_Ego, 1, E::Idle},
        {"ego greeting loaded as 2", E::Ego_Step_00, &TutorialData::_step_Ego, 2, E::Idle},
        {"ego explanation at 1", E::Ego_Step_01, &TutorialData::_step_Ego, 1, E::Ego_Step_01},
        {"ego closing at 1", E::Ego_Step_02, &TutorialData::_step_Ego, 1, E::Idle},
        {"exhibition at 0", E::Exhibition_Step_00, &TutorialData::_step_Exhibition, 0, E::Exhibition_Step_00},
        {"exhibition at 3", E::Exhibition_Step_00, &TutorialData::_step_Exhibition, 3, E::Idle},
        {"relic at 2", E::Relic_Step_00, &TutorialData::_step_Relic, 2, E::Idle},
        {"relic detail step at 2", E::Relic_Step_03, &TutorialData::_step_Relic, 2, E::Relic_Step_03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::world::Reset();
        GameData::Instance().Init(true);
        TutorialData& t = Counters();
        // All tracks are marked finished before the tested one is set, so no other track, the main
        // one above all, can start a step of its own.
        t._step_Main = t._step_Ego = t._step_Exhibition = t._step_Mine = t._step_Maze = t._step_Relic = -1;
        t.*c.counter = c.value;
        auto* manager = engine::SceneObject::Create("Tutorial")->AddComponent<TutorialManager>();
        driver.RunFrame();
        // Each row's counter differs from -1, so one track is still open and the machine waits in
        // Idle, not in Nothing.
        ASSERT_EQ(manager->pFsm().GetCurrentStateID(), E::Idle);
        // No frame follows before the check, so a step that refuses its counter has to send the
        // machine back within this call.
        manager->pFsm().ChangeState(c.step, true);
        EXPECT_EQ(manager->pFsm().GetCurrentStateID(), c.after)
            << EnumName(manager->pFsm().GetCurrentStateID());
        EXPECT_EQ(t.*c.counter, c.value) << "entering changes no counter";
    }
}

// Every tap but the last turns the text and the dim layout; the last one reports.
TEST_F(TutorialTracksMachine, ATextRunReportsOnlyAfterItsLastText) {
    engine::SceneObject* root =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial));
    auto* panel = root->GetComponent<UIPanel_Tutorial>();
    struct Case {
        const char* name;
        UICom_Tutorial_TrackHolder* holder;
        const char* path;
        int32_t step;
        int32_t texts;
        // 0 stands for a row whose text is not compared.
        int32_t lastText;
    };
    const Case cases[] = {
        {"ego explanation", panel->pEgo(), "Ego/Step_01", 1, 9, 99102803},
        {"ego closing", panel->pEgo(), "Ego/Step_02", 2, 3, 99102806},
        {"exhibition", panel->pExhibition(), "Exhibition/Step_00", 0, 2, 99102809},
        {"relic detail", panel->pRelic(), "Relic/Step_03", 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reported = 0;
        c.holder->Show_Step(c.step, {std::function<void()>([&reported] { ++reported; })});
        auto* page =
            dynamic_cast<UICom_Tutorial_TrackPage*>(c.holder->_steps[static_cast<size_t>(c.step)].Get());
        ASSERT_NE(page, nullptr);
        // One click fewer than there are texts. The ego explanation has 9, so 8 clicks pass
        // without a report and the ninth, below, reports. The relic page has a single text: the
        // loop does nothing and its first click reports.
        for (int32_t i = 1; i < c.texts; ++i) page->OnBtnClick();
        EXPECT_EQ(reported, 0);
        if (c.lastText != 0) {
            EXPECT_EQ(root->Find(std::string(c.path) + "/Talk/Text")->GetComponent<engine::Text>()->text(),
                      TableManager::GetString(c.lastText));
        }
        // A text turn locks the button for the control delay.
        EXPECT_TRUE(c.texts == 1 || root->Find(std::string(c.path) + "/ControlLock")->activeSelf());
        page->OnBtnClick();
        EXPECT_EQ(reported, 1);
        // Shown again, the run starts over.
        c.holder->Show_Step(c.step, {std::function<void()>([&reported] { ++reported; })});
        EXPECT_EQ(page->_step, 0);
    }
}

}  // namespace
