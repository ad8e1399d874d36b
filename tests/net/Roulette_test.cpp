// The daily wheel against the devserver over HTTP, through its buttons: the state, the
// pop-in of a ready spin, the turn onto the cell the server drew (also with the game
// paused), the gift by mail, the day's limit, the refusals of forged requests and what a
// closed window or a new day leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/frame/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/WeaponRoad.h"
#include "net/ReplyReader.h"
#include "quests/MailData.h"
#include "shop/Panel_Roulette.h"
#include "shop/Roulette.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_136_Roulette.h"
#include "ui/UIManager.h"

namespace {

namespace tap = engine::ui::test;

class Roulette : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        // The day's clock stands still, so waits read the same whenever a reply comes.
        ASSERT_TRUE(Control({{"action", "server_day"}, {"remain", "40000"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WeaponRoadTest::TearDown();
    }

    Panel_Roulette* Open() {
        auto* panel = dynamic_cast<Panel_Roulette*>(ui->ShowPanel(EUIPanelType::Roulette));
        EXPECT_NE(panel, nullptr);
        if (panel) {
            EXPECT_TRUE(RunUntil([&] { return panel->IsShow(); }));
        }
        return panel;
    }
    // A request sent as it stands; its status, or none when no answer came.
    std::optional<int64_t> Raw(const std::string& path, std::optional<nlohmann::json> fields = std::nullopt) {
        std::optional<int64_t> status;
        client->AddRequest(
            path, fields, [&](const std::string& body) { status = ReplyReader::Parse(body, path).Status(); },
            false, false);
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        return status;
    }
    void ReloadMail() {
        std::optional<bool> done;
        client->GetMail([&](bool ok) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
    }
    // Mails holding exactly the row's reward.
    static int MailsOf(const _136_Roulette::Values& row) {
        int n = 0;
        for (const auto& m : GameData::Instance().pMailData().pMails())
            if (m->_items.size() == 1 && static_cast<int32_t>(m->_items[0]._itemType) == row._type &&
                m->_items[0]._itemCount == row._item_count)
                ++n;
        return n;
    }
    // Whether the wheel's angle puts the row's cell under the pointer.
    static bool OnCell(float angle, const _136_Roulette::Values& row) {
        const auto range = roulette::CellRange(row._cell_index);
        if (!range) return false;
        const double from = std::fmod(std::fmod(angle - range->first, 360.0) + 360.0, 360.0);
        return from < range->second - range->first + 1e-3 || from > 360 - 1e-3;
    }
    // Taps the start button and turns the wheel to its end; the row won.
    const _136_Roulette::Values* Spin(Panel_Roulette* panel) {
        EXPECT_TRUE(panel->_btn_start->activeInHierarchy());
        tap::Tap(panel->_btn_start.Get());
        EXPECT_TRUE(RunUntil([&] { return panel->pIsSpinning(); }));
        driver.RunFor(Panel_Roulette::kSpinSeconds + 0.1);
        EXPECT_FALSE(panel->pIsSpinning());
        return _136_Roulette::GetItem(panel->pRouletteId());
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }
};

TEST_F(Roulette, AFreeSpinLandsOnTheDrawnCellAndItsGiftArrivesByMail) {
    Panel_Roulette* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->_text_view_count), TableManager::GetString(99103115, 1, 10));
    // Never spun: the wait is long over, so the start button pops in, then breathes.
    EXPECT_LT(panel->pRemainNextTime(), 0);
    EXPECT_TRUE(panel->_btn_start->activeSelf());
    EXPECT_FLOAT_EQ(panel->_btn_start->localScale().x, 0);
    driver.RunFor(1.4);
    EXPECT_NEAR(panel->_btn_start->localScale().x, 1, 0.02);
    for (size_t i = 0; i < panel->pLightCount(); ++i) EXPECT_TRUE(panel->pLightOn(i)) << i;
    driver.RunFor(1.5);
    EXPECT_LT(panel->_btn_start->localScale().x, 0.99f) << "breathing";

    // The turn runs on real time: a paused game does not hold it. The music stops for it.
    auto* bgm = engine::SceneObject::Create("Music")->AddComponent<GameBGMManager>();
    bgm->Play(0, {SoundManager::EMusic::Stage_1});
    engine::Time::SetTimeScale(0);
    const _136_Roulette::Values* row = Spin(panel);
    EXPECT_FALSE(bgm->IsPlaying());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(OnCell(panel->_trans_roulette->localEulerAngles().z, *row))
        << panel->_trans_roulette->localEulerAngles().z << " for cell " << row->_cell_index;
    EXPECT_LE(panel->pFinishAngle(), -3 * 360 + 89);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(Panel_Roulette::kAnglePreference), panel->pFinishAngle());
    EXPECT_FALSE(panel->_popup_reward->activeSelf()) << "the popup waits a second";
    driver.RunFor(1.05);
    ASSERT_TRUE(panel->_popup_reward->activeSelf());
    EXPECT_TRUE(panel->_btn_close->activeSelf());
    EXPECT_FALSE(TextOf(panel->_reward_item_count).empty());
    engine::Time::SetTimeScale(1);

    // A second spin while the wait runs, and a gift claimed for a video, are refused.
    EXPECT_EQ(Raw("/roulette_claim_gift"), -2);
    EXPECT_EQ(Raw("/roulette_get_gift", nlohmann::json{{"view_ad", "1"}}), -1);

    ReloadMail();
    const int before = MailsOf(*row);
    tap::Tap(panel->_btn_get_reward.Get());
    ASSERT_TRUE(RunUntil([&] { return !panel->IsShow(); }));
    EXPECT_TRUE(bgm->IsPlaying()) << "the stage music is back";
    ASSERT_TRUE(RunUntil([&] { return MailsOf(*row) == before + 1; }))
        << "the mailbox reloaded with the gift";
    EXPECT_EQ(Raw("/roulette_get_gift", nlohmann::json{{"view_ad", "0"}}), -4) << "the gift was sent once";
    ASSERT_TRUE(RunUntil([&] { return GameData::Instance()._roulette.claim_count == 1; }));
    EXPECT_GT(GameData::Instance()._roulette.remain_nexttime, 0);
}

TEST_F(Roulette, AGiftLeftInTheClosedWindowIsMailedAtTheNextOpening) {
    ASSERT_TRUE(Seed({{"action", "roulette"}, {"wait", "0"}}));
    Panel_Roulette* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Exactly ready: the button is there at once, without the pop-in.
    EXPECT_EQ(panel->pRemainNextTime(), 0);
    EXPECT_TRUE(panel->_btn_start->activeSelf());
    EXPECT_FLOAT_EQ(panel->_btn_start->localScale().x, 1);
    const _136_Roulette::Values* row = Spin(panel);
    ASSERT_NE(row, nullptr);
    const float landed = panel->pFinishAngle();
    driver.RunFor(1.05);
    panel->Close();
    ASSERT_TRUE(RunUntil([&] { return !panel->IsShow(); }));

    ReloadMail();
    const int before = MailsOf(*row);
    panel = Open();
    ReloadMail();
    EXPECT_EQ(MailsOf(*row), before + 1);
    EXPECT_EQ(TextOf(panel->_text_view_count), TableManager::GetString(99103115, 2, 10));
    EXPECT_TRUE(panel->_btn_start_disabled->activeSelf()) << "the wait runs";
    panel->Close();

    // A fresh window, as after a restart, shows the wheel where it stopped.
    ui->DestroyPanel(EUIPanelType::Roulette);
    driver.RunFrames(2);
    panel = Open();
    EXPECT_FLOAT_EQ(panel->pWheelAngle(), landed);
    const auto turn = [](float z) { return std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f); };
    EXPECT_NEAR(turn(panel->_trans_roulette->localEulerAngles().z), turn(landed), 1e-3);
}

TEST_F(Roulette, TheDaysTenSpinsEndWithTheLimitAndANewDayStartsAgain) {
    ASSERT_TRUE(Seed({{"action", "roulette"}, {"claim_count", "10"}, {"wait", "-5"}}));
    EXPECT_EQ(Raw("/roulette_claim_gift"), -3) << "an eleventh spin";
    Panel_Roulette* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::MessageBox));
    EXPECT_FALSE(panel->_btn_start->activeSelf());
    EXPECT_EQ(TextOf(panel->_text_view_count), TableManager::GetString(99103115, 10, 10));
    EXPECT_EQ(TextOf(panel->_text_time_remain_next_view),
              TimeUtils::GetRemainTimeString(
                  static_cast<int64_t>(std::ceil(GameData::Instance().pRemainTimeOfToday()))));
    panel->Close();
    ui->HidePanel(EUIPanelType::MessageBox, true);
    ASSERT_TRUE(RunUntil([&] { return !panel->IsShow(); }));

    ASSERT_TRUE(Control({{"action", "server_day"}, {"advance", "40001"}}));
    panel = Open();
    EXPECT_EQ(TextOf(panel->_text_view_count), TableManager::GetString(99103115, 1, 10));
    EXPECT_EQ(GameData::Instance()._roulette.claim_count, 0);
}

}  // namespace
