// The HUD's own components as a player meets them: the account button's lines, bar, badge
// and mark; the speed and auto-skill switches pressed through their looks; the fan-buff
// popup and its timer; the mine gauge as hits land on a mine monster.
#include <gtest/gtest.h>

#include "core/TimeScaler.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "battle/UICom_HUD_Account.h"
#include "battle/UICom_HUD_AutoSkills.h"
#include "battle/UICom_HUD_FanBuff.h"
#include "battle/UICom_HUD_HP.h"
#include "battle/UIPanel_HUD.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/frame/Time.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTexts.h"
#include "modes/mine/MineData.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_124_mine_level.h"
#include "ui/PanelFixture.h"

namespace {

using engine::SceneObject;
using ELockType = ContentsLockData::ELockType;
namespace tap = engine::ui::test;

// Opens the real HUD panel, changes the game data or the global value table behind it, and reads
// the resulting texts, sprites, sliders and active flags. A change reaches the widgets in one of
// three ways: a broadcast message, a tap, or a frame in which a component looks at the data again.
// The HUD is opened on the first call to Hud(), so what a test sets before that is what the panel
// finds on opening. HudComponentsMine adds a monster manager and the mine gauge, and stands in for
// the fight by writing a monster's HP and broadcasting OnDamage.
constexpr int32_t kTierFirstKey = 101657;
constexpr int32_t kSpeedRateKey = 101421;

class HudComponents : public panels_test::PanelTest {
protected:
    // The table is filled before RefreshAccountLevel and pAbilityData().Init(), which take the
    // stages per level and the speed factor from it. With 10 stages per level and a best stage of
    // 37 the account stands at level 4, which many of the checks below count on.
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        ResourceManager::Instance();
        Globals(10, 100, 1.5f);
        Game().SetPlayerName("Alice");
        Game().SetStageBest(37);
        Game().RefreshAccountLevel();
        Game().pNextBestStageRewardID(100);  // nothing to claim unless a test says so
        Game().pIsTakenStageRankingReward(true);
        Game().pAbilityData().Init();
        Game().pEventNewUser()._isDone = true;
    }

    // Stages per account level, the last best-stage reward and the speed factor; the tier
    // thresholds sit at 100, 200, ... 500.
    static void Globals(int64_t perLevel, int64_t bestRewardMax, float speed) {
        // The whole table is replaced, so a row that is not added below does not exist for the
        // test.
        _101_global_value::Clear();
        // A failed ASSERT_TRUE leaves this lambda and not Globals: the test is marked as failed,
        // but the remaining rows are still added.
        auto add = [](int32_t key, int64_t v1, float v2) {
            _101_global_value::Values row{};
            row._key = key;
            row._table = 101;
            row._value1 = v1;
            row._value2 = v2;
            ASSERT_TRUE(_101_global_value::Add(row).ok()) << key;
        };
        add(UICom_HUD_Account::kStagesPerLevelKey, perLevel, 0);
        add(UICom_HUD_Account::kBestRewardMaxKey, bestRewardMax, 0);
        // The factor sits in the float column, while the other rows carry their number in the
        // integer one.
        add(kSpeedRateKey, 10, speed);
        // Five rows with consecutive keys. The tier is the number of thresholds reached: 37 gives
        // tier 0, 250 gives tier 2 and 600 gives tier 5.
        for (int32_t t = 0; t < 5; ++t) add(kTierFirstKey + t, 100 * (t + 1), 0);
    }

    static GameData& Game() { return GameData::Instance(); }
    // Listeners have run when this returns; tests read the widgets right after it without a frame
    // in between.
    static void Broadcast(const ObserverSystem::Msg::Base& msg) { ObserverSystem::Handler::Broadcast(msg); }

    // Shown once per test and then remembered. The two frames let the panel settle before its
    // parts are looked up.
    UIPanel_HUD* Hud() {
        if (!_hud) {
            _hud = dynamic_cast<UIPanel_HUD*>(Manager().ShowPanel(EUIPanelType::HUD));
            EXPECT_NE(_hud, nullptr);
            driver.RunFrames(2);
        }
        return _hud;
    }
    SceneObject* Find(const char* path) {
        SceneObject* o = Hud()->gameObject()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    template <class T>
    T* Com(const char* path) {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The object has to be visible along its whole chain of parents, or the tap would have nothing
    // to land on. Three frames pass afterwards, so timers and animations started by the press have
    // already moved a little on return.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    // Looks at the object's own flag and not at its parents, so it can be true for something
    // inside a hidden button. A missing object counts as off.
    static bool On(const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); }
    static bool Playing(SoundManager::ESFX sfx) {
        // Kept in a local so that both iterators come from the same list.
        const auto sounds = Sounds();
        return std::find(sounds.begin(), sounds.end(), static_cast<int>(sfx)) != sounds.end();
    }

    UICom_HUD_Account* Account() { return Com<UICom_HUD_Account>("Left/BtnAccount"); }
    UICom_HUD_AutoSkills* Switches() { return Com<UICom_HUD_AutoSkills>("Right/Switches"); }
    UICom_HUD_FanBuff* Fan() { return Com<UICom_HUD_FanBuff>("Left/BtnFan"); }

private:
    UIPanel_HUD* _hud = nullptr;
};

// ---- account

TEST_F(HudComponents, TheAccountButtonShowsNameLevelProgressAndTier) {
    UICom_HUD_Account* account = Account();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->_textName->text(), "Alice");
    EXPECT_EQ(account->_textLevel->text(), "Lv. 4");
    // Stage 37 is 7 stages past 30. The span is 9 and not 10, so the last stage of a level, such
    // as 39, shows a full bar.
    EXPECT_FLOAT_EQ(account->_sliderExp->value(), 7.0f / 9.0f);
    ASSERT_NE(account->_imgTier->sprite(), nullptr);
    EXPECT_EQ(account->_imgTier->sprite()->name, "HUD_Account_Tier_0");
    EXPECT_EQ(engine::RectTransform::Of(account->_imgTier->gameObject())->sizeDelta(),
              account->_imgTier->sprite()->size);
    EXPECT_FALSE(On(account->_imgNew));

    // A new best stage in a higher tier: badge and its own size follow.
    Game().SetStageBest(250);
    // The level is worked out again before the message goes out, because the button reads it from
    // the game data when the message arrives.
    Game().RefreshAccountLevel();
    Broadcast(ObserverSystem::Msg::OnChangeStage(249, 250));
    EXPECT_EQ(account->_imgTier->sprite()->name, "HUD_Account_Tier_2");
    EXPECT_EQ(engine::RectTransform::Of(account->_imgTier->gameObject())->sizeDelta(),
              account->_imgTier->sprite()->size);
    // 250 / 10 + 1 = 26. As 250 is the first stage of that level, the bar starts again at 0.
    EXPECT_EQ(account->_textLevel->text(), "Lv. 26");
    EXPECT_FLOAT_EQ(account->_sliderExp->value(), 0.0f);

    // A new name rewrites the name only.
    Game().SetPlayerName("Bob");
    Game().SetStageBest(600);
    Game().RefreshAccountLevel();
    // The game data already stands at stage 600, which means level 61 and tier 5. The old level
    // and badge staying put shows that this message touches nothing but the name; OnStartStage
    // then brings the badge up to date.
    Broadcast(ObserverSystem::Msg::OnChangeName());
    EXPECT_EQ(account->_textName->text(), "Bob");
    EXPECT_EQ(account->_textLevel->text(), "Lv. 26");
    EXPECT_EQ(account->_imgTier->sprite()->name, "HUD_Account_Tier_2");
    Broadcast(ObserverSystem::Msg::OnStartStage());
    EXPECT_EQ(account->_imgTier->sprite()->name, "HUD_Account_Tier_5");
}

TEST_F(HudComponents, TheLevelBarHoldsForEveryStagesPerLevel) {
    struct Case {
        int64_t perLevel;
        int32_t best;
        float bar;
    };
    // One or no stages per level (a table without the row) have no span to divide by.
    const Case cases[] = {{10, 37, 7.0f / 9.0f}, {10, 40, 0.0f}, {10, 49, 1.0f}, {2, 5, 1.0f},
                          {1, 5, 0.0f},          {0, 5, 0.0f},   {-3, 5, 0.0f}};
    UICom_HUD_Account* account = Account();
    ASSERT_NE(account, nullptr);
    // The bar is (best % perLevel) / (perLevel - 1): 49 gives 9 / 9 and a full bar, 40 gives 0 /
    // 9. With 1 per level the divisor is 0, and with 0 the remainder itself is undefined, so
    // values below 2 have to be caught before the division and give an empty bar.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perLevel << " per level, best " << c.best);
        Globals(c.perLevel, 100, 1.5f);
        Game().SetStageBest(c.best);
        Broadcast(ObserverSystem::Msg::OnStartStage());
        const float bar = account->_sliderExp->value();
        EXPECT_FALSE(std::isnan(bar));
        EXPECT_FLOAT_EQ(bar, c.bar);
    }
}

TEST_F(HudComponents, TheNewMarkLightsForAClaimableBestRewardOrTheDaysRankingReward) {
    struct Case {
        const char* name;
        int32_t next;
        int64_t max;
        bool rankingTaken;
        bool lit;
    };
    // The account level is 4 throughout.
    const Case cases[] = {
        {"next reward reached", 3, 100, true, true},
        {"next reward at the level", 4, 100, true, true},
        {"next reward above the level", 5, 100, true, false},
        {"every best reward taken", 101, 100, true, false},
        {"every best reward taken, ranking reward open", 101, 100, false, true},
    };
    UICom_HUD_Account* account = Account();
    ASSERT_NE(account, nullptr);
    // A best-stage reward can be claimed when its number is neither above the account level nor
    // above the last reward. At level 4 that makes 3 and 4 light the mark and 5 not. Number 101
    // with a maximum of 100 means nothing is left there, so the last case is lit by the ranking
    // reward alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Globals(10, c.max, 1.5f);
        Game().pNextBestStageRewardID(c.next);
        Game().pIsTakenStageRankingReward(c.rankingTaken);
        Broadcast(ObserverSystem::Msg::OnAccountRewared());
        EXPECT_EQ(On(account->_imgNew), c.lit);
    }
    // Taking the day's ranking reward puts the mark out.
    Game().pIsTakenStageRankingReward(true);
    // The loop ended with the mark lit by the ranking reward, so this message has something to put
    // out.
    Broadcast(ObserverSystem::Msg::OnTakeStageRankingReward());
    EXPECT_FALSE(On(account->_imgNew));
}

TEST_F(HudComponents, TheAccountButtonWithoutAServerRoadOnlyClicks) {
    Tap(Find("Left/BtnAccount"));
    EXPECT_TRUE(Playing(SoundManager::ESFX::BtnCommon));
    UIPanel_Base* panel = Manager().FindPanel(EUIPanelType::Account);
    // Holds whether the panel was never made or exists but is hidden.
    EXPECT_FALSE(panel && panel->IsShow());
}

// ---- speed and auto skill

TEST_F(HudComponents, TheSwitchesShowTheBoostsAndFollowTheirPresses) {
    // The fraction is chosen to tell cutting from rounding: the text must be that of 75 s, where
    // rounding would give 76.
    Game().pAbilityData().SetGameSpeedUpRemainTime(75.6);
    UICom_HUD_AutoSkills* switches = Switches();
    ASSERT_NE(switches, nullptr);
    driver.RunFrame();
    // Checked first, because the loop over an empty list would pass without looking at anything.
    ASSERT_EQ(switches->_textGameSpeedUp.size(), 2u);
    for (const auto& text : switches->_textGameSpeedUp) EXPECT_EQ(text->text(), "x1.5");
    EXPECT_EQ(switches->_textGameSpeedUpRemainTime->text(), TimeUtils::GetRemainTimeString_6(75));
    EXPECT_FALSE(switches->_textGameSpeedUpRemainTime->text().empty());
    EXPECT_FALSE(On(switches->_gbjSpeedUp_On));
    EXPECT_TRUE(On(switches->_gbjSpeedUp_Off));
    EXPECT_FALSE(On(switches->_gbjGameAutoSkill_On));

    // The game's time scale follows the switch.
    if (!TimeScaler::Instance()) engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
    // A switch consists of two objects, one per look, and just the visible one can be tapped.
    // Turning it on therefore means tapping the Off object, and turning it off means tapping the
    // On object.
    Tap(switches->_gbjSpeedUp_Off.Get());
    EXPECT_TRUE(Game().pAbilityData().GetIsGameSpeedUp());
    EXPECT_TRUE(On(switches->_gbjSpeedUp_On));
    EXPECT_FALSE(On(switches->_gbjSpeedUp_Off));
    EXPECT_TRUE(Playing(SoundManager::ESFX::AbilityOnOff));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
    Tap(switches->_gbjSpeedUp_On.Get());
    EXPECT_FALSE(Game().pAbilityData().GetIsGameSpeedUp());
    EXPECT_TRUE(On(switches->_gbjSpeedUp_Off));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    Tap(switches->_gbjGameAutoSkill_Off.Get());
    EXPECT_TRUE(Game().pAbilityData().GetIsGameAutoSkill());
    EXPECT_TRUE(On(switches->_gbjGameAutoSkill_On));
    EXPECT_FALSE(On(switches->_gbjGameAutoSkill_Off));
    Tap(switches->_gbjGameAutoSkill_On.Get());
    EXPECT_FALSE(Game().pAbilityData().GetIsGameAutoSkill());
    EXPECT_TRUE(On(switches->_gbjGameAutoSkill_Off));

    // Spent speed-up time: an empty time text, and the switch cannot be turned on.
    Game().pAbilityData().SetGameSpeedUpRemainTime(0);
    driver.RunFrame();
    EXPECT_EQ(switches->_textGameSpeedUpRemainTime->text(), "");
    Tap(switches->_gbjSpeedUp_Off.Get());
    EXPECT_FALSE(On(switches->_gbjSpeedUp_On));
}

TEST_F(HudComponents, LockedSwitchesAndButtonsStayHiddenUntilUnlocked) {
    auto& locks = Game().pContentsLockData();
    for (ELockType t : {ELockType::_hud_gameSpeed, ELockType::_hud_autoSkill, ELockType::_hud_fan})
        locks._dicLock[t] = true;
    // The locks were written before this first call, so the panel opens with the three buttons
    // already hidden.
    UIPanel_HUD* hud = Hud();
    EXPECT_FALSE(On(hud->_gbjBtnGameSpeed));
    EXPECT_FALSE(On(hud->_gbjBtnAutoSkill));
    EXPECT_FALSE(On(hud->_gbjBtnFan));
    locks.Unlock(ELockType::_hud_gameSpeed);
    // No frame has run: unlocking shows the button at once, and its neighbour stays hidden until
    // its own lock goes.
    EXPECT_TRUE(On(hud->_gbjBtnGameSpeed));
    EXPECT_FALSE(On(hud->_gbjBtnAutoSkill));
    locks.Unlock(ELockType::_hud_autoSkill);
    locks.Unlock(ELockType::_hud_fan);
    driver.RunFrame();
    // Asks for the whole chain of parents, since the flag of the inner object alone would not
    // notice a button that is still hidden.
    EXPECT_TRUE(Switches()->_gbjGameAutoSkill_Off->activeInHierarchy());
    EXPECT_TRUE(Fan()->_gbjBtnFanBuff_Disabled->activeInHierarchy());
}

TEST_F(HudComponents, TheSpeedFactorShowsOneDecimal) {
    struct Case {
        float factor;
        const char* text;
    };
    // 1.25 is exact in binary and lies right between two results; it has to go up to 1.3, where
    // rounding ties to even would give 1.2. Whole factors keep their ".0".
    const Case cases[] = {{1.5f, "x1.5"}, {2.0f, "x2.0"}, {1.25f, "x1.3"}, {3.04f, "x3.0"}};
    UICom_HUD_AutoSkills* switches = Switches();
    ASSERT_NE(switches, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Globals(10, 100, c.factor);
        // Replacing the table is not enough; Init takes the new factor over into the ability data.
        Game().pAbilityData().Init();
        driver.RunFrame();
        for (const auto& text : switches->_textGameSpeedUp) EXPECT_EQ(text->text(), c.text);
    }
}

// ---- fan buff

TEST_F(HudComponents, TheFanButtonShowsTheFlagAsItChanges) {
    UICom_HUD_FanBuff* fan = Fan();
    ASSERT_NE(fan, nullptr);
    EXPECT_FALSE(On(fan->_gbjBtnFanBuff));
    EXPECT_TRUE(On(fan->_gbjBtnFanBuff_Disabled));
    EXPECT_FALSE(On(fan->_gbjPopup));
    Game().SetIsFan(true);
    // No message is broadcast here; the button picks up the flag in its next frame.
    driver.RunFrame();
    EXPECT_TRUE(On(fan->_gbjBtnFanBuff));
    EXPECT_FALSE(On(fan->_gbjBtnFanBuff_Disabled));
    Game().SetIsFan(false);
    driver.RunFrame();
    EXPECT_TRUE(On(fan->_gbjBtnFanBuff_Disabled));
}

TEST_F(HudComponents, TheFanPopupPopsAndClosesItself3sAfterTheLastPress) {
    UICom_HUD_FanBuff* fan = Fan();
    ASSERT_NE(fan, nullptr);
    // With the scale at 0 a timer on game time would stand still and the popup would stay open for
    // good.
    engine::Time::SetTimeScale(0);  // it keeps real time
    Tap(fan->_gbjBtnFanBuff_Disabled.Get());
    ASSERT_TRUE(On(fan->_gbjPopup));
    EXPECT_TRUE(Playing(SoundManager::ESFX::BtnCommon));
    EXPECT_LT(fan->_gbjPopup->localScale().x, 1.0f);  // popping up from half size
    driver.RunFor(0.25);
    EXPECT_NEAR(fan->_gbjPopup->localScale().x, 1.0f, 1e-4);

    // A second press at 2 s starts the 3 s over.
    driver.RunFor(1.7);
    Tap(fan->_gbjBtnFanBuff_Disabled.Get());
    // Nearly 5 s after the first press but 2.8 s after the second. Had the second press not
    // restarted the count, the popup would be gone by now.
    driver.RunFor(2.8);
    EXPECT_TRUE(On(fan->_gbjPopup));
    EXPECT_FLOAT_EQ(fan->_csPopup->alpha(), 1.0f);
    // About 3.25 s after the second press, in the middle of the fade: still active, but partly
    // transparent. Half a second later it has to be switched off.
    driver.RunFor(0.45);
    EXPECT_TRUE(On(fan->_gbjPopup));
    EXPECT_GT(fan->_csPopup->alpha(), 0.0f);
    EXPECT_LT(fan->_csPopup->alpha(), 1.0f);
    driver.RunFor(0.5);
    EXPECT_FALSE(On(fan->_gbjPopup));
}

TEST_F(HudComponents, APressDuringTheFadeBringsThePopupBackWhole) {
    UICom_HUD_FanBuff* fan = Fan();
    ASSERT_NE(fan, nullptr);
    Tap(fan->_gbjBtnFanBuff_Disabled.Get());
    driver.RunFor(3.2);
    ASSERT_LT(fan->_csPopup->alpha(), 1.0f);  // fading
    Tap(fan->_gbjBtnFanBuff_Disabled.Get());
    // Long enough for the interrupted fade to have finished, had it gone on; the popup must be up
    // and opaque instead.
    driver.RunFor(1.0);
    EXPECT_TRUE(On(fan->_gbjPopup));
    EXPECT_FLOAT_EQ(fan->_csPopup->alpha(), 1.0f) << "the old fade is not carried on";
    // About 3.6 s after the second press, so the new count has run out and closed the popup in its
    // turn.
    driver.RunFor(2.6);
    EXPECT_FALSE(On(fan->_gbjPopup));
}

TEST_F(HudComponents, TheFanPopupClosesOnATapAndWithItsButton) {
    UICom_HUD_FanBuff* fan = Fan();
    ASSERT_NE(fan, nullptr);
    Tap(fan->_gbjBtnFanBuff_Disabled.Get());
    Tap(fan->_gbjPopup.Get());
    EXPECT_FALSE(On(fan->_gbjPopup));
    // Outlasts the 3 s of the press, so a timer left over from it would have fired by now and must
    // not bring the popup back.
    driver.RunFor(4.0);
    EXPECT_FALSE(On(fan->_gbjPopup));

    // Hidden by its lock with the popup up, it comes back with the popup closed.
    Tap(fan->_gbjBtnFanBuff_Disabled.Get());
    Hud()->_gbjBtnFan->SetActive(false);
    // Time passes while the button is hidden, and the fan flag changes before it returns.
    // Everything checked below must be right as soon as it is shown, since no frame runs in
    // between.
    driver.RunFor(1.0);
    Game().SetIsFan(true);
    Game().pContentsLockData().Unlock(ELockType::_hud_fan);
    Hud()->_gbjBtnFan->SetActive(true);
    EXPECT_FALSE(On(fan->_gbjPopup));
    EXPECT_TRUE(On(fan->_gbjBtnFanBuff));
    // A popup cut off while open must not leave a lowered alpha behind for the next press.
    EXPECT_FLOAT_EQ(fan->_csPopup->alpha(), 1.0f);
}

// ---- mine gauge

class HudComponentsMine : public HudComponents {
protected:
    // The gauge is switched on by hand because it ignores hits while inactive. If it is not found,
    // the failed assertion in SetUp keeps the test body from running.
    void SetUp() override {
        HudComponents::SetUp();
        _monsters = SceneObject::Create("MonsterManager")->AddComponent<MonsterManager>();
        gauge = Com<UICom_HUD_HP>("MineHp");
        ASSERT_NE(gauge, nullptr);
        gauge->gameObject()->SetActive(true);
        Level(5);
    }

    void Level(int32_t key) {
        // The same row is rewritten for each level and its address handed to the mine data. A key
        // of 0 or less passes null, which stands for no run level.
        _level._key = key;
        Game().pMineData().pPlayLevel(key > 0 ? &_level : nullptr);
    }
    Monster* Mine(int64_t hpMax, bool isMine = true) {
        auto* m = _monsters->Spawn<Monster>("");
        m->pIsMine(isMine);
        m->pStatus()->_hpMax = hpMax;
        m->pStatus()->_hp = hpMax;
        // The expected bars are worked out from the plain maximum, so nothing may add to it on the
        // way.
        EXPECT_EQ(m->pStatus()->pHpMax_Cal(), hpMax);
        return m;
    }
    // A strike as the hit queue reports it, leaving the monster at `hp`.
    static void Hit(Monster* m, int64_t hp) {
        // The HP is written before the message goes out, so a listener that reads the monster's
        // status finds the state after the strike. The damage is the difference: from 1000 to 801
        // it is 199.
        const int64_t before = m->pStatus()->_hp;
        m->pStatus()->_hp = hp;
        Broadcast(ObserverSystem::Msg::OnDamage(1, m, before - hp, std::min(before, before - hp)));
    }
    // Image 2 is the bar in front, which is being emptied; image 1 lies behind it and shows the
    // colour of the next one.
    std::string FrontSprite() const {
        auto s = gauge->_imgRemainHp_2->sprite();
        return s ? s->name : "";
    }
    std::string BackSprite() const {
        auto s = gauge->_imgRemainHp_1->sprite();
        return s ? s->name : "";
    }
    // The expected names come from the gauge's own list, so the table below checks the choice of
    // colour and not its spelling.
    static std::string S(size_t i) { return UICom_HUD_HP::kSpriteNames[i]; }

    UICom_HUD_HP* gauge = nullptr;

private:
    MonsterManager* _monsters = nullptr;
    _124_mine_level::Values _level{};
};

TEST_F(HudComponentsMine, TheGaugeSplitsTheHpIntoOneBarPerLevel) {
    struct Case {
        int32_t level;
        int64_t hpMax, hp;
        const char* count;
        size_t front, back;
        float frontFill, backFill;
    };
    const Case cases[] = {
        {5, 1000, 1000, "X5", 4, 3, 1.0f, 1.0f},
        {5, 1000, 801, "X5", 4, 3, 0.005f, 1.0f},
        {5, 1000, 800, "X4", 3, 2, 1.0f, 1.0f},
        {5, 1000, 201, "X2", 1, 0, 0.005f, 1.0f},
        {5, 1000, 150, "", 0, 0, 0.75f, 0.0f},
        {5, 1000, 0, "", 0, 0, 0.0f, 0.0f},
        {5, 1000, 200, "", 0, 0, 1.0f, 0.0f},
        {5, 1000, 1, "", 0, 0, 0.005f, 0.0f},
        {5, 100000, 20001, "X2", 1, 0, UICom_HUD_HP::kMinFill, 1.0f},  // a sliver, never nothing
        {9, 900, 900, "X9", 1, 0, 1.0f, 1.0f},                         // the colours come round
        {8, 800, 701, "X8", 0, 6, 0.01f, 1.0f},
    };
    // One bar is hpMax / level, here 1000 / 5 = 200, and the count is rounded up: 801 HP is four
    // full bars and 1 HP, so X5 with a front fill of 1 / 200 = 0.005, while 800 is exactly X4 with
    // a full front. The colour is (count - 1) % 7: count 9 gives 1, and count 8 gives 0 with
    // colour 6 behind. The last bar shows no count and nothing behind it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.hp << " of " << c.hpMax);
        Level(c.level);
        // A new monster for each case, since the gauge treats a hit on a known one differently.
        Monster* mine = Mine(c.hpMax);
        Hit(mine, c.hp);
        driver.RunFor(1.0);  // the shown HP has fallen all the way
        EXPECT_EQ(gauge->_textHpGaugeCount->text(), c.count);
        EXPECT_EQ(FrontSprite(), S(c.front));
        // On the last bar the one behind has no fill, so its sprite cannot be seen and is left
        // unchecked.
        if (c.backFill > 0) {
            EXPECT_EQ(BackSprite(), S(c.back));
        }
        EXPECT_NEAR(gauge->_sliderRemainHp_2->value(), c.frontFill, 1e-6);
        EXPECT_FLOAT_EQ(gauge->_sliderRemainHp_1->value(), c.backFill);
        EXPECT_EQ(gauge->_name->text(),
                  "Lv." + std::to_string(c.level) + " " + TableManager::GetString(UICom_HUD_HP::kNameText));
    }
}

TEST_F(HudComponentsMine, AFirstHitStartsFullAndFallsALaterHitFlashes) {
    Monster* mine = Mine(1000);
    // The shown HP starts from the maximum and not from the 500 that are left, so the player sees
    // the first blow fall. Right after the hit the gauge therefore still reads X5 and full.
    Hit(mine, 500);
    EXPECT_EQ(gauge->_name->text(), "Lv.5 Golem");
    EXPECT_EQ(gauge->_textHpGaugeCount->text(), "X5");
    EXPECT_FLOAT_EQ(gauge->_sliderRemainHp_2->value(), 1.0f);
    // The gap of 500 closes at 650 HP a second: well on its way, not there yet.
    driver.RunFor(0.4, 0.05f);
    EXPECT_LT(gauge->pHpFloat(), 1000.0);
    EXPECT_GT(gauge->pHpFloat(), 500.0);
    // The way of 500 at 650 a second takes 0.77 s, so 0.8 s is enough. The value must stop exactly
    // at 500 and not run past it; 500 / 200 = 2.5 bars then reads X3.
    driver.RunFor(0.4, 0.05f);
    EXPECT_DOUBLE_EQ(gauge->pHpFloat(), 500.0);
    EXPECT_EQ(gauge->_textHpGaugeCount->text(), "X3");
    EXPECT_EQ(gauge->_imgRemainHp_2->color(), engine::Color::white()) << "no flash on the first hit";

    Hit(mine, 450);
    // The flash is there at once, without a frame, and fades back to white in under a quarter of a
    // second.
    EXPECT_EQ(gauge->_imgRemainHp_2->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_DOUBLE_EQ(gauge->pHpFloat(), 500.0) << "the same monster is not shown full again";
    driver.RunFor(0.1, 0.05f);
    const engine::Color mid = gauge->_imgRemainHp_2->color();
    EXPECT_GT(mid.r, 0.5f);
    EXPECT_LT(mid.r, 1.0f);
    // One bar is 200 HP, so the slowest fall is 1.3 * 200 = 260 a second, and 50 HP need about
    // 0.19 s of the 0.25 s run so far.
    driver.RunFor(0.15, 0.05f);
    EXPECT_EQ(gauge->_imgRemainHp_2->color(), engine::Color::white());
    // A small gap still falls at 1.3 bars a second: 50 HP in well under a second.
    EXPECT_DOUBLE_EQ(gauge->pHpFloat(), 450.0);

    // A new mine monster starts full again.
    Monster* next = Mine(2000);
    // The gauge recognises another monster and starts at its full 2000, not at the 1900 left; one
    // bar becomes 2000 / 5 = 400.
    Hit(next, 1900);
    EXPECT_DOUBLE_EQ(gauge->pHpFloat(), 2000.0);
    EXPECT_EQ(gauge->pHpMaxOfOneLife(), 400);
}

TEST_F(HudComponentsMine, OnlyMineMonstersAndOnlyWhileShown) {
    Monster* other = Mine(1000, false);
    Hit(other, 300);
    driver.RunFrame();
    // A maximum of 0 means the gauge has not taken up any monster.
    EXPECT_EQ(gauge->pHpMax(), 0);

    gauge->gameObject()->SetActive(false);
    Monster* mine = Mine(1000);
    Hit(mine, 300);
    EXPECT_EQ(gauge->pHpMax(), 0);

    // Shown again it keeps its monster across the gap.
    gauge->gameObject()->SetActive(true);
    Hit(mine, 900);
    EXPECT_EQ(gauge->pHpMax(), 1000);
    Hit(mine, 800);
    EXPECT_DOUBLE_EQ(gauge->pHpFloat(), 1000.0);
    // No frame has run since the hit: the HP to reach is 800 already, while the shown value still
    // stands at 1000.
    EXPECT_EQ(gauge->pHp(), 800);
}

TEST_F(HudComponentsMine, NoLevelOrTinyHpStillDraws) {
    // No run level (level 0): the whole HP is one bar.
    Level(0);
    Monster* mine = Mine(1000);
    Hit(mine, 400);
    driver.RunFor(1.0);
    // Without a level there is nothing to divide by, so the whole 1000 HP count as one bar, and a
    // single bar shows no count.
    EXPECT_EQ(gauge->pHpMaxOfOneLife(), 1000);
    EXPECT_EQ(gauge->_textHpGaugeCount->text(), "");
    EXPECT_NEAR(gauge->_sliderRemainHp_2->value(), 0.4f, 1e-6);

    // Less HP than levels: bars of 1 HP each.
    Level(5);
    Monster* tiny = Mine(3);
    Hit(tiny, 2);
    driver.RunFor(1.0);
    // The whole-number division 3 / 5 gives 0; it is raised to 1 so that later divisions by the
    // bar size work. With 2 HP left the count is then X2.
    EXPECT_EQ(gauge->pHpMaxOfOneLife(), 1);
    EXPECT_EQ(gauge->_textHpGaugeCount->text(), "X2");
    Hit(tiny, 0);
    driver.RunFor(1.0);
    EXPECT_EQ(gauge->_textHpGaugeCount->text(), "");
    // The minimum fill is for a monster that still has HP; at 0 the bar must really be empty.
    EXPECT_FLOAT_EQ(gauge->_sliderRemainHp_2->value(), 0.0f);
}

}  // namespace
