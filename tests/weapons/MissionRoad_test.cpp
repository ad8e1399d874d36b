// Guide and hard missions played against the devserver over HTTP: missions done on the
// board and the formation bar, reported and taken with the server agreeing, the beginner
// maker's weapons, the graduation that ends the manager, and hard progress from the gate
// stage on; a fresh start finds the same missions.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FormationFixture.h"
#include "battle/UIPanel_HUD.h"
#include "core/EAssetType.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "fixtures/MessageCount.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionClearChecker.h"
#include "quests/MissionData.h"
#include "quests/MissionManager.h"
#include "quests/UICom_HUD_Mission.h"
#include "quests/UICom_HUD_MissionHard.h"
#include "quests/UIPanel_Mission.h"
#include "quests/UIPanel_Mission_Graduation.h"
#include "quests/UIPanel_Mission_Reward.h"
#include "state/SyncInfo.h"
#include "ui/UICom_Option_Coupon.h"
#include "ui/UIPanel_PriceBox.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

using namespace formation_test;
using namespace testing_support;
using Face = UICom_Formation_Slot::EType;
using Table_Enums::EWeaponType;

// The hard mission that merges move forward, used for both its starting value and its claim.
constexpr int32_t kHardCompose = 140011;

// Plays each test on a fresh account. Control calls prepare the server's side, the client is
// driven by taps and drags, and ServerMission reads back what the server recorded, so a check can
// compare the two sides instead of trusting the client's state.
class MissionRoad : public FormationRoad {
protected:
    void SetUp() override {
        FormationRoad::SetUp();
        ASSERT_NO_FATAL_FAILURE(Fresh("mission-road"));
    }
    // A player without an ego weapon: one normal weapon in the first slot, `count` of
    // `index` on the board.
    void NoEgo(int32_t index, int32_t count) {
        // Cleared first, so that the weapons granted next are all the player owns.
        Control("clear_weapons", ThisDevice());
        Control("grant_normal_weapon", ThisDevice({{"index", "0"}, {"slot", "0"}}));
        Control("grant_normal_weapon",
                ThisDevice({{"index", std::to_string(index)}, {"count", std::to_string(count)}}));
    }
    void Taken(std::initializer_list<int> keys) {
        for (int k : keys)
            Control("set_guide_missions", ThisDevice({{"key", std::to_string(k)}, {"taken", "1"}}));
    }
    static MissionData& Missions() { return GameData::Instance().pMissionData(); }
    static MissionData::ItemPtr Item(int32_t key) { return Missions().pDicItem().at(key); }
    // The server's record of a mission; an empty object before it has one.
    nlohmann::json ServerMission(const char* part, int32_t key) const {
        const nlohmann::json entry = ServerAccount()["features"]["missions"][part][std::to_string(key)];
        // A mission without a record comes back as something other than an object. Replacing it
        // with an empty object lets callers use value() with a default, which would throw on null.
        return entry.is_object() ? entry : nlohmann::json::object();
    }
    size_t Asked(const std::string& path) const { return Count(Requests(), path); }
    // Runs a request of the client and waits for its answer.
    std::optional<bool> Ask(const std::function<void(std::function<void(bool)>)>& request) {
        // Three outcomes are kept apart: accepted, refused, and no answer at all, which is
        // returned as an empty optional. Comparing with optional(true) therefore fails for a
        // timeout as well as for a refusal.
        std::optional<bool> ok;
        request([&](bool r) { ok = r; });
        if (!Run([&] { return ok.has_value(); })) return std::nullopt;
        return ok;
    }
    static std::vector<std::shared_ptr<WeaponInfo>> OfIndex(int32_t index) {
        std::vector<std::shared_ptr<WeaponInfo>> out;
        // The kind is checked as well as the index, because ego weapons sit in the same list.
        for (const auto& w : Weapons().pWeapons())
            if (w->GetWeaponType() == EWeaponType::Normal && w->GetIndex() == index) out.push_back(w);
        return out;
    }
    void MergeTwo(int32_t index) {
        // These copies keep both weapons alive after the merge has taken them off the board, so
        // they can still be asked about below.
        auto pair = OfIndex(index);
        ASSERT_GE(pair.size(), 2u);
        ASSERT_NO_FATAL_FAILURE(Drag(Screen(pair[0]), Screen(pair[1])));
        ASSERT_FALSE(OnBoard(pair[0]) && OnBoard(pair[1])) << "not merged";
    }
    template <class T>
    static T* Checker() {
        // Null when there is no manager or it holds no such checker, so a test can wait for either
        // without a crash.
        MissionManager* m = MissionManager::Instance();
        return m ? m->pGbj()->GetComponent<T>() : nullptr;
    }
};

TEST_F(MissionRoad, AMergeReportsMissionFiveAndItsTakeOpensTheNextWithTheServerAgreeing) {
    // Two weapons of index 2 merge into index 3, the one mission 5 waits for.
    NoEgo(2, 2);
    Taken({2, 3, 4});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NE(MissionManager::Instance(), nullptr);
    ASSERT_TRUE(Item(5)->_isOpen);
    ASSERT_NE(Checker<MissionClearChecker_1_4>(), nullptr);

    ASSERT_NO_FATAL_FAILURE(MergeTwo(2));
    // The client counts at once. The report, the notice and the server's record come later and are
    // waited for one after the other.
    EXPECT_EQ(Item(5)->_progress, 1);
    ASSERT_TRUE(
        Run([this] { return Asked("/mission_complete") == 1 && Shown(EUIPanelType::Mission_Complete); }));
    ASSERT_TRUE(Run([this] { return ServerMission("guide", 5).value("complete", false); }))
        << ServerRefusals();

    // A done mission's notice waits while the world map is up.
    Ui()->HidePanel(EUIPanelType::Mission_Complete, true);
    // With the panel's object off, a later Shown can only come from the notice being shown anew.
    Ui()->FindPanel(EUIPanelType::Mission_Complete)->gameObject()->SetActive(false);
    Ui()->ShowPanel(EUIPanelType::WorldMap);
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::WorldMap); }));
    // Mission 5 is already complete, so this call asks for its notice again and not for a new
    // report.
    MissionManager::Instance()->OnMissionOpend(Item(5));
    // A pause and not a Run, because the point is that nothing appears while the map is up.
    Idle(0.3);
    EXPECT_FALSE(Shown(EUIPanelType::Mission_Complete));
    Ui()->FindPanel(EUIPanelType::WorldMap)->gameObject()->SetActive(false);
    EXPECT_TRUE(Run([] { return Shown(EUIPanelType::Mission_Complete); }));

    // The take: the flush, then the claim with exactly the contents mission 5 opens.
    testing_support::MessageCount unlocks(ObserverSystem::EType::OnUnlockContents);
    // Only requests made after this point are searched, as entering the game and merging have sent
    // some already.
    const size_t before = Requests().size();
    // Must be read before the claim: the flush empties the batch, and with nothing waiting there
    // is no flush to expect.
    const bool pending = GameData::Instance().pSyncData().IsChaned();
    EXPECT_EQ(Ask([](auto cb) { WebClient::Instance()->MissionTakeReward(Item(5), cb); }),
              std::optional(true))
        << ServerRefusals() << testing::PrintToString(boxes);
    const Strings after = Requests();
    const Strings sent(after.begin() + static_cast<std::ptrdiff_t>(before), after.end());
    const auto claim = std::find(sent.begin(), sent.end(), "/mission_take_reward");
    // The claim has to be found before its position can serve as the end of the search below.
    ASSERT_NE(claim, sent.end());
    if (pending) {
        // The search stops at the claim, so a flush that came after it does not pass.
        EXPECT_NE(std::find(sent.begin(), claim, "/sync_infos"), claim) << "flushed before the claim";
    }
    EXPECT_EQ(unlocks.heard, 2) << "contents 7 and 30";
    EXPECT_TRUE(Item(5)->_isTakeReward);
    EXPECT_TRUE(Item(6)->_isOpen);
    EXPECT_NE(Checker<MissionClearChecker_1_5>(), nullptr) << "mission 6 watches the second slot";
    EXPECT_TRUE(ServerMission("guide", 5).value("taken", false));
    ASSERT_NO_FATAL_FAILURE(Flush());
    // Compared after a flush, when neither side has changes the other lacks. A missing gem field
    // reads as -1 and fails the check.
    EXPECT_EQ(GameData::Instance().GetGem(), ServerAccount().value("gem", int64_t{-1}));

    // A fresh start finds the same missions and contents.
    ASSERT_NO_FATAL_FAILURE(Restart());
    // What a new session knows comes from the server: 5 taken, 6 open but not complete, and 7
    // still closed because 6 has not been taken.
    EXPECT_TRUE(Item(5)->_isTakeReward);
    EXPECT_TRUE(Item(6)->_isOpen);
    EXPECT_FALSE(Item(6)->pIsComplete());
    EXPECT_FALSE(Item(7)->_isOpen);
    EXPECT_FALSE(
        GameData::Instance().pContentsLockData().IsLock(ContentsLockData::ELockType::_hud_collection));
}

TEST_F(MissionRoad, TheSecondSlotAndMakeX2CompleteTheirMissions) {
    NoEgo(1, 2);
    // A mission opens when the one before it has been taken, so taking 3 and 5 but not 4 leaves
    // two missions open in one start.
    Taken({2, 3, 5});  // missions 4 and 6 open
    Control("set_boosts", ThisDevice({{"make_speed_up_time", "600"}}));
    // The gems pay for the second slot, which is bought through the price box below.
    Control("set_currency", ThisDevice({{"currency", "gem"}, {"value", "500"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_TRUE(Item(4)->_isOpen && Item(6)->_isOpen);
    // Slots count from zero, so this is the second one, still showing its activation button.
    ASSERT_EQ(Slot(1)->pType(), Face::ActiveBtn);

    ASSERT_NO_FATAL_FAILURE(Tap(Slot(1)->_activeBtn.Get()));
    ASSERT_TRUE(Run([] { return PriceBox() != nullptr; }));
    UIPanel_PriceBox* box = PriceBox();
    Settle(box);
    // The button's position is looked up from the currency, so the tap does not depend on the
    // order of buttons in the box.
    ASSERT_NO_FATAL_FAILURE(
        Tap(box->_btns[static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem))]._gbj.Get()));
    ASSERT_TRUE(Run([] { return Item(6)->pIsComplete(); })) << testing::PrintToString(boxes);
    ASSERT_TRUE(Run([this] { return ServerMission("guide", 6).value("complete", false); }))
        << ServerRefusals();

    // The make x2 switch (its button comes with the maker's boosts): done on the next frame.
    GameData::Instance().pAbilityData().SetIsMakeSpeed2X(true);
    // The switch is set on the data with no tap. One frame is enough for the checker to see it,
    // but the server's record still has to be waited for.
    driver.RunFrame();
    EXPECT_TRUE(Item(4)->pIsComplete());
    ASSERT_TRUE(Run([this] { return ServerMission("guide", 4).value("complete", false); }))
        << ServerRefusals();
    // No message box came up on the way, neither from the purchase nor from the two reports.
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

TEST_F(MissionRoad, TheBeginnerMakersWeaponsAreOnTheServerBoardToo) {
    NoEgo(5, 2);
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(MergeTwo(5));
    // One weapon comes from the merge and two from the beginner maker. They are there before any
    // flush, so this is the client's count alone.
    EXPECT_EQ(OfIndex(6).size(), 3u);
    ASSERT_NO_FATAL_FAILURE(Flush());
    // The server keeps its normal weapons as counts by index, so entry 6 has to hold the same
    // three.
    EXPECT_EQ(ServerAccount()["features"]["weapon"]["normal"][6], 3) << ServerRefusals();
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(MissionRoad, TheGraduationBringsItsWeaponAndTheManagerGoes) {
    Control("set_guide_missions", ThisDevice({{"complete_through", "27"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_TRUE(Missions().GetIsAllClear());
    // All missions being complete does not end the manager; it stays until the graduation is
    // taken.
    ASSERT_NE(MissionManager::Instance(), nullptr);
    // The request is made without the popup. The test that goes through the popup picks the same
    // key.
    EXPECT_EQ(Ask([](auto cb) { WebClient::Instance()->TakeMissionGraduation(103010, cb); }),
              std::optional(true));
    std::shared_ptr<WeaponInfo_Ego> made;
    // The cast drops normal weapons, which have no place in this search.
    for (const auto& w : Weapons().pWeapons())
        if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(w); e && e->GetKey() == 103010) made = e;
    ASSERT_NE(made, nullptr);
    bool onServer = false;
    const nlohmann::json account = ServerAccount();
    // Key and id must both match, so another ego weapon with the same key would not do.
    for (const auto& e : account["features"]["weapon"]["ego"])
        onServer = onServer ||
                   (e.value("weapon_key", 0) == 103010 && e.value("id", int64_t{0}) == made->GetServerID());
    EXPECT_TRUE(onServer);
    EXPECT_TRUE(Missions().pIsGraduation());
    EXPECT_TRUE(Run([] { return MissionManager::Instance() == nullptr; }, false, 1.5));
}

TEST_F(MissionRoad, HardProgressGoesThroughTheFlushFromTheGateStage) {
    // One stage below the gate, so the first merge must leave no trace in the hard missions.
    Control("set_stage", ThisDevice({{"cur", "49"}, {"best", "49"}}));
    // Two short of 100, so exactly two counted merges finish it.
    Control("set_hard_mission", ThisDevice({{"key", std::to_string(kHardCompose)}, {"progress", "98"}}));
    // Six weapons of index 0 are enough for the three merges below, one before the gate and two
    // after it.
    NoEgo(0, 6);
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // The battle may carry the player to stage 50 while the game loads. The part below the gate is
    // then skipped, as its condition no longer holds.
    if (GameData::Instance().GetStageBest() < 50) {
        ASSERT_NO_FATAL_FAILURE(MergeTwo(0));
        EXPECT_TRUE(GameData::Instance().pSyncData().GetLastSyncInfo()->_hardMission.empty())
            << "no pair below the gate";
    }
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("set_stage", ThisDevice({{"cur", "50"}, {"best", "50"}}));
    }));
    // The merges count only from this stage on, so a start with an older stage fails here and not
    // in the sums below.
    ASSERT_GE(GameData::Instance().GetStageBest(), 50);
    ASSERT_NO_FATAL_FAILURE(MergeTwo(0));
    ASSERT_NO_FATAL_FAILURE(MergeTwo(0));
    auto hard = Missions().pDicHardItem().at(kHardCompose);
    // 98 from the server plus two merges at the gate. The merge made before the restart added
    // nothing.
    EXPECT_EQ(hard->_progress, 100);
    // Hard progress has no report of its own: it travels in the batch, so the server knows it only
    // after a flush and the claim has to wait for that.
    ASSERT_NO_FATAL_FAILURE(Flush());
    EXPECT_EQ(ServerMission("hard", kHardCompose).value("progress", 0), 100) << ServerRefusals();
    EXPECT_EQ(Ask([hard](auto cb) { WebClient::Instance()->MissionHardTakeReward(hard, cb); }),
              std::optional(true));
    EXPECT_TRUE(ServerMission("hard", kHardCompose).value("taken", false));
    ASSERT_NO_FATAL_FAILURE(Flush());
    EXPECT_EQ(GameData::Instance().GetGem(), ServerAccount().value("gem", int64_t{-1}));
}

// --- the mission windows and the HUD's buttons, tapped through

UIPanel_HUD* Hud() {
    // Looked up on each call, because the HUD of one session must not be used after a restart.
    return dynamic_cast<UIPanel_HUD*>(Ui()->FindPanel(EUIPanelType::HUD));
}
template <class T>
T* ShownPanel(EUIPanelType type) {
    // Null for a panel that is not made, is of another type or is hidden, so it serves both as the
    // condition of a wait and to get the panel afterwards.
    auto* p = dynamic_cast<T*>(Ui()->FindPanel(type));
    return p && p->IsShow() ? p : nullptr;
}
std::string ProgressText(const UICom_HUD_MissionBase* button) {
    // A missing button or text gives an empty string, so a wait on the wording goes on instead of
    // crashing while the HUD is being built.
    return button && button->_textBtnMissionProgress ? button->_textBtnMissionProgress->text()
                                                     : std::string();
}

TEST_F(MissionRoad, TheGuideButtonOpensTheWindowWhoseTakeTheServerPaysAndTheHudCounts) {
    NoEgo(2, 2);
    Taken({2, 3, 4});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NE(Hud(), nullptr);
    UICom_HUD_Mission* button = Hud()->_mission.Get();
    ASSERT_TRUE(Run([&] {
        // The button counts rewards taken: 2, 3 and 4 make three of the eight in this class.
        return button->gameObject()->activeInHierarchy() && ProgressText(button) == "3 / 8";
    })) << ProgressText(button);
    // The effect marks a reward ready to be taken, so it stays off until the merge below completes
    // mission 5.
    EXPECT_FALSE(button->pIsEffectOn());

    ASSERT_NO_FATAL_FAILURE(MergeTwo(2));
    ASSERT_TRUE(Run([this] { return ServerMission("guide", 5).value("complete", false); }))
        << ServerRefusals();
    ASSERT_TRUE(Run([&] { return button->pIsEffectOn(); }));
    ASSERT_NO_FATAL_FAILURE(Tap(button->gameObject()));
    ASSERT_TRUE(Run([] { return ShownPanel<UIPanel_Mission>(EUIPanelType::Mission) != nullptr; }));
    auto* window = ShownPanel<UIPanel_Mission>(EUIPanelType::Mission);
    // The window opens on the class of the mission that can be taken, without a tap on a tab.
    EXPECT_EQ(window->pSelectedClass(), 1);
    UICom_Mission_Item* row = nullptr;
    // Inactive rows are passed over before their item is read, and the key picks the row, whatever
    // its place in the list.
    for (const auto& r : window->_items)
        if (r && r->gameObject()->activeSelf() && r->pItem()->_tableInfo->_key == 5) row = r.Get();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->_parts._gbjBtnTakeReward->activeSelf());
    Idle(0.6);  // the list has settled on its row
    ASSERT_NO_FATAL_FAILURE(Tap(row->_parts._gbjBtnTakeReward.Get()));
    ASSERT_TRUE(Run([] {
        return ShownPanel<UIPanel_Mission_Reward>(EUIPanelType::Mission_Reward) != nullptr;
    })) << ServerRefusals()
        << testing::PrintToString(boxes);
    // Read without waiting: by the time the popup is up, the server has already recorded the take.
    EXPECT_TRUE(ServerMission("guide", 5).value("taken", false));
    // The same row changes its button in place, so the pointer found earlier is still good.
    EXPECT_TRUE(row->_parts._gbjBtnTaken->activeSelf());
    // Taking mission 5 moves the count from three to four.
    EXPECT_TRUE(Run([&] { return ProgressText(button) == "4 / 8"; })) << ProgressText(button);
    auto* popup = ShownPanel<UIPanel_Mission_Reward>(EUIPanelType::Mission_Reward);
    Idle(0.6);
    ASSERT_NO_FATAL_FAILURE(Tap(popup->gameObject()->Find("Container/BtnCancel")));
    EXPECT_TRUE(
        Run([] { return ShownPanel<UIPanel_Mission_Reward>(EUIPanelType::Mission_Reward) == nullptr; }));

    // A fresh start shows the same progress.
    ASSERT_NO_FATAL_FAILURE(Restart());
    // The HUD is fetched inside the condition, since `button` belongs to the session before the
    // restart.
    EXPECT_TRUE(Run([] { return ProgressText(Hud()->_mission.Get()) == "4 / 8"; }));
}

TEST_F(MissionRoad, TheGraduationChosenInThePopupIsTheServersAndHidesTheWindowAndTheButton) {
    Control("set_guide_missions", ThisDevice({{"complete_through", "27"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    UICom_HUD_Mission* button = Hud()->_mission.Get();
    ASSERT_TRUE(Run([&] { return button->gameObject()->activeInHierarchy(); }));
    ASSERT_NO_FATAL_FAILURE(Tap(button->gameObject()));
    ASSERT_TRUE(Run([] { return ShownPanel<UIPanel_Mission>(EUIPanelType::Mission) != nullptr; }));
    auto* window = ShownPanel<UIPanel_Mission>(EUIPanelType::Mission);
    EXPECT_TRUE(window->_gbjGraduationCursor->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Tap(window->_gbjBtnGraduation.Get()));
    ASSERT_TRUE(Run([] { return ShownPanel<UIPanel_Mission_Graduation>(EUIPanelType::Mission_Graduation); }));
    auto* popup = ShownPanel<UIPanel_Mission_Graduation>(EUIPanelType::Mission_Graduation);
    // Both numbers are 27, every guide mission done, which is what lets the graduation be taken.
    EXPECT_EQ(popup->_textProgress->text(), TableManager::GetString(99102755, 27, 27));
    EXPECT_TRUE(popup->_gbjCursor->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Tap(popup->_gbjChoiceBtns[0].Get()));
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::WeaponDetail_2); }));
    // Tapping a choice only selects it: the popup holds a preview of that weapon, and nothing is
    // asked of the server until the take.
    ASSERT_NE(popup->pPreview(), nullptr);
    EXPECT_EQ(popup->pPreview()->GetKey(), 103010);
    // The detail opened over the popup: the take is the popup's, as its button runs it.
    Ui()->HidePanel(EUIPanelType::WeaponDetail_2, true);
    Idle(0.3);
    ASSERT_NO_FATAL_FAILURE(Tap(popup->_gbjBtnTake.Get()));
    ASSERT_TRUE(Run([] { return GameData::Instance().pMissionData().pIsGraduation(); })) << ServerRefusals();
    // Picking a weapon and opening its detail must not have sent a request, so the take's is the
    // only one.
    EXPECT_EQ(Asked("/take_mission_graduation"), 1u);
    bool onServer = false;
    const nlohmann::json account = ServerAccount();
    // The key alone is enough here, as this test does not look up the client's copy and so has no
    // id to compare.
    for (const auto& e : account["features"]["weapon"]["ego"])
        onServer = onServer || e.value("weapon_key", 0) == 103010;
    EXPECT_TRUE(onServer);
    // The graduation ends the guide for good, so the popup, the window under it and the HUD button
    // all have to go. The button's own object is checked, not merely whether a parent hides it.
    EXPECT_TRUE(Run([&] {
        return !Shown(EUIPanelType::Mission) && !Shown(EUIPanelType::Mission_Graduation) &&
               !button->gameObject()->activeSelf();
    }));
}

TEST_F(MissionRoad, TheHardButtonsFirstPressSendsTheCouponCountsItAndOpensTheWindow) {
    // Whether the button was ever pressed is kept on the device and not with the account, so a
    // fresh account is not enough. It must be cleared before the game reads it.
    engine::Preferences::DeleteAll();
    Control("set_guide_missions", ThisDevice({{"complete_through", "27"}, {"graduation", "1"}}));
    Control("set_stage", ThisDevice({{"cur", "50"}, {"best", "50"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    UICom_HUD_MissionHard* button = Hud()->_missionHard.Get();
    ASSERT_TRUE(Run([&] { return button->gameObject()->activeInHierarchy() && button->pIsEffectOn(); }));
    EXPECT_TRUE(button->pIsFirstTime());

    // Stays empty until the callback runs, which keeps a refusal apart from an answer that never
    // came.
    std::optional<bool> used;
    WebClient::Instance()->UseCoupon(UICom_Option_Coupon::MissionCouponCode(),
                                     [&](bool ok, const std::string&) { used = ok; });
    ASSERT_TRUE(Run([&] { return used.has_value(); }));
    ASSERT_EQ(used, std::optional(true)) << ServerRefusals();
    Idle(0.5);
    while (Box()) ASSERT_NO_FATAL_FAILURE(AnswerBox());
    const auto coupon = Missions().GetHardItem(Table_Enums::EQuestType::Coupon_Use);
    ASSERT_NE(coupon, nullptr);
    // Read after the coupon was used directly and its boxes were answered, so the one step
    // expected below belongs to the press.
    const int32_t before = coupon->_progress;
    ASSERT_NO_FATAL_FAILURE(Tap(button->gameObject()));
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Mission_Hard); })) << ServerRefusals();
    EXPECT_EQ(Asked("/check_coupon"), 1u);
    EXPECT_EQ(coupon->_progress, before + 1);
    // The default is 1, so reading 0 proves that the press wrote the preference.
    EXPECT_EQ(engine::Preferences::GetInt(UICom_HUD_MissionHard::kPrefFirstMission, 1), 0);
    ASSERT_NO_FATAL_FAILURE(Flush());
    // The count made by the press goes out with the flush, and the server's number must equal the
    // client's.
    EXPECT_EQ(ServerMission("hard", coupon->_tableInfo->_key).value("progress", 0), before + 1)
        << ServerRefusals();
    Ui()->HidePanel(EUIPanelType::Mission_Hard, true);
    // The effect has two reasons to be on, the first press and a reward ready to be taken. After
    // the press it may stay on only for the second.
    EXPECT_TRUE(Run([&] { return !button->pIsEffectOn() || Missions().GetIsAbleToTakeReward_Hard(); }));

    // A fresh start: the progress again, the preference kept.
    ASSERT_NO_FATAL_FAILURE(Restart());
    // A restart builds a new HUD, so the button is fetched again.
    UICom_HUD_MissionHard* again = Hud()->_missionHard.Get();
    int32_t progress = 0, max = 0;
    Missions().GetProgress_Hard(progress, max);
    // The expected text is built from the mission data, so the check holds whatever other hard
    // missions have progressed meanwhile.
    EXPECT_TRUE(
        Run([&] { return ProgressText(again) == std::to_string(progress) + " / " + std::to_string(max); }));
    // The press is remembered across the restart, so the button does not behave as new again.
    EXPECT_FALSE(again->pIsFirstTime());
}

}  // namespace
