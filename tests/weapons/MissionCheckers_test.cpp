// The guide-mission checkers on the merge board: what completes at attach and what waits
// for a merge, an equip or a panel; one checker a class; the report, its refusal and its
// retries; the manager's end at graduation; and the beginner maker's two extra weapons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MergeBoardFixture.h"
#include "quests/MissionClearChecker.h"
#include "quests/MissionData.h"
#include "quests/MissionManager.h"
#include "quests/MissionNormalWeaponCreator.h"
#include "quests/UIPanel_Mission_Complete.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/_103_ego_weapon.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

using namespace merge_board_test;
using Ints = std::vector<int32_t>;
using Records = std::vector<MissionData::ItemRecord>;
namespace Msg = ObserverSystem::Msg;

// Starts mission managers against a scripted server. The responder notes each reported mission in
// `reported` and answers with `completeStatus`, while the static helpers work on the shared game
// data, which outlives any one manager.
class MissionCheckers : public MergeBoardWorld {
protected:
    void SetUp() override {
        MergeBoardWorld::SetUp();
        http->SetResponder(
            [this](const engine::net::HttpRequest& r) -> std::optional<engine::net::ScriptedReply> {
                const std::string cmd = Cmd(r);
                if (cmd == "/sync_infos")
                    return engine::net::ScriptedReply::Ok(R"({"status":1,"last_sync_id":0})");
                if (cmd == "/mission_complete") {
                    // Noted before the answer is built, so a report that gets refused is in the
                    // list as well. The status is read at each request, which lets a test change
                    // the server's mind between two retries.
                    reported.push_back(Opened(r).value("mission_id", 0));
                    return engine::net::ScriptedReply::Ok("{\"status\":" + std::to_string(completeStatus) +
                                                          "}");
                }
                // An empty egoReply leaves the request unscripted, so a test that merges ego
                // weapons sets it first.
                if (cmd == "/merge_ego_weapon" && !egoReply.empty())
                    return engine::net::ScriptedReply::Ok(egoReply);
                return std::nullopt;
            });
    }
    static MissionData& Missions() { return Game().pMissionData(); }
    static MissionData::Item& Item(int32_t key) { return *Missions().pDicItem().at(key); }
    // A download with these rewards taken (and these complete but not taken).
    static void Download(const Ints& taken, const Ints& complete = {}) {
        // Both lists are recorded as complete. They differ in the last flag, the reward taken.
        Records list;
        for (int32_t k : taken) list.push_back({k, true, true});
        for (int32_t k : complete) list.push_back({k, true, false});
        Missions().Init(list, {}, false, false);
    }
    MissionManager* StartManager() {
        // Each call makes a new object and forgets the previous one, so a test that starts a
        // second manager destroys the first and runs frames in between.
        manager = engine::SceneObject::Create("Mission")->AddComponent<MissionManager>();
        return manager;
    }
    template <class T>
    size_t Held() const {
        // Yields 0 once the manager or its object is gone, so the same check serves before and
        // after the end.
        return manager && manager->pGbj() ? manager->pGbj()->GetComponents<T>().size() : 0;
    }
    static std::shared_ptr<WeaponInfo_Ego> Ego(int32_t key) {
        // Gives each key a number of its own, 103101 becoming 601 and 103201 becoming 701. Two
        // keys with the same last three digits would collide.
        auto e = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(key), 500 + key % 1000,
                                                  ECampType::Player, WeaponInfo_Ego::Bonus{});
        Weapons().pWeapons().push_back(e);
        return e;
    }
    static bool NoticeShown() {
        UIManager* ui = UIManager::Instance();
        // A panel that was never made counts as not shown, because IsShowPanel is asked only after
        // FindPanel has found it.
        return ui->FindPanel(EUIPanelType::Mission_Complete) &&
               ui->IsShowPanel(EUIPanelType::Mission_Complete);
    }
    // Sees the open batch only. Codes that were already flushed have to be read from the sent
    // requests.
    static Ints Changes() { return Game().pSyncData().GetLastSyncInfo()->_norWeaponChanges; }
    int32_t Count(int32_t index) const {
        int32_t n = 0;
        for (const auto& w : Weapons().pWeapons()) n += w->GetIndex() == index ? 1 : 0;
        return n;
    }

    MissionManager* manager = nullptr;
    Ints reported;
    int32_t completeStatus = 1;
};

TEST_F(MissionCheckers, AHeldWeaponCompletesAtAttachAndAMergeCompletesLater) {
    // Mission 7 (index 5) with an index-5 weapon held: done at once, without a merge.
    Normal(5, {-200, 0});
    // With the rewards of 2 to 6 taken, mission 7 is the next one open.
    Download({2, 3, 4, 5, 6});
    Open();
    StartManager();
    // No frame has run since the start, so the held weapon was found while the checker was being
    // attached.
    EXPECT_EQ(Item(7)._progress, 1);
    EXPECT_EQ(Held<MissionClearChecker_1_6>(), 1u) << "it goes at the end of the frame";
    driver.RunFrames(3);
    EXPECT_EQ(Held<MissionClearChecker_1_6>(), 0u);
    EXPECT_EQ(reported, Ints{7});
    EXPECT_TRUE(NoticeShown());

    // Mission 5 (index 3): two index-2 weapons merged.
    engine::Destroy(manager->pGbj());
    // Destruction takes effect with the frames, and the next manager must not meet the old one or
    // its checkers.
    driver.RunFrames(2);
    Weapons().pWeapons().clear();
    auto a = Normal(2, {-200, 0});
    auto b = Normal(2, {100, 50});
    Download({2, 3, 4});
    StartManager();
    ASSERT_EQ(Held<MissionClearChecker_1_4>(), 1u);
    // Two index-2 weapons do not meet a mission that asks for index 3; the merge below makes the
    // first one.
    EXPECT_EQ(Item(5)._progress, 0);
    ASSERT_NE(WeaponManager::MergeNormal(a, b).outWeapon, nullptr);
    EXPECT_EQ(Item(5)._progress, 1);
    driver.RunFor(0.5);  // the flush first, then the report
    // The 7 is left from the first half of the test, as the list is never cleared.
    EXPECT_EQ(reported, (Ints{7, 5}));
    EXPECT_EQ(Held<MissionClearChecker_1_4>(), 0u);
}

TEST_F(MissionCheckers, EgoCountsEquipsAndOneCheckerAClass) {
    // Mission 17 with two ego weapons: progress 1; with four at attach: done, progress 2.
    Ego(103101);
    Ego(103201);
    Download({16}, {});
    // Opened by hand, so this part does not rest on the rule that opens mission 17.
    Item(17)._isOpen = true;
    Open();
    StartManager();
    EXPECT_EQ(Item(17)._progress, 1);
    EXPECT_EQ(Held<MissionClearChecker_2_7>(), 1u);
    engine::Destroy(manager->pGbj());
    driver.RunFrames(2);
    Ego(103301);
    Ego(103401);
    // The item belongs to the mission data and keeps its 1 after the manager is destroyed, so it
    // is cleared before the second start.
    Item(17)._progress = 0;
    StartManager();
    // Progress is not the number of weapons held: two gave 1 and four give 2.
    EXPECT_EQ(Item(17)._progress, 2);
    driver.RunFrames(3);
    EXPECT_EQ(reported, Ints{17});

    // Mission 12 hears equips: a normal weapon is no ego weapon.
    engine::Destroy(manager->pGbj());
    driver.RunFrames(2);
    Download({11});
    StartManager();
    ASSERT_EQ(Held<MissionClearChecker_2_2>(), 1u);
    ObserverSystem::Handler::Broadcast(
        Msg::OnWeaponEquip(0, std::make_shared<WeaponInfo_Normal>(3), nullptr));
    EXPECT_EQ(Item(12)._progress, 0);
    // The front weapon is the first ego weapon added above, so the same message now carries the
    // kind that counts.
    ObserverSystem::Handler::Broadcast(Msg::OnWeaponEquip(0, Weapons().pWeapons().front(), nullptr));
    EXPECT_EQ(Item(12)._progress, 1);

    // One checker a class; the plain one only on an object that holds none.
    engine::Destroy(manager->pGbj());
    driver.RunFrames(2);
    Download({2});
    StartManager();
    ASSERT_EQ(Held<MissionClearChecker_1_2>(), 1u) << "mission 3 is open";
    const size_t held = Held<MissionClearChecker>();
    Item(19)._isOpen = true;
    // Mission 19 asks for the plain checker on an object that already holds one, mission 3 for a
    // class already attached. Neither may raise the total.
    manager->OnMissionOpend(Missions().pDicItem().at(19));
    manager->OnMissionOpend(Missions().pDicItem().at(3));
    EXPECT_EQ(Held<MissionClearChecker>(), held);
    EXPECT_EQ(Held<MissionClearChecker_1_2>(), 1u);
}

TEST_F(MissionCheckers, TheNoticeOfADoneMissionWaitsForTheBlockingPanels) {
    Download({2, 3, 4}, {5});
    // Shown before the manager starts, so the notice is blocked from its first frame.
    UIManager::Instance()->ShowPanel(EUIPanelType::Attendance);
    StartManager();
    driver.RunFrames(5);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(reported.empty()) << "complete already: nothing to report";
    // The panel's object is switched off directly and nothing is called on the manager, which has
    // to notice by itself within the frames that follow.
    UIManager::Instance()->FindPanel(EUIPanelType::Attendance)->gameObject()->SetActive(false);
    driver.RunFrames(2);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(Held<MissionClearChecker_1_4>(), 0u);
}

TEST_F(MissionCheckers, ARefusedReportIsTakenBackAndTriedAgainEverLessOften) {
    Normal(5, {-200, 0});
    Download({2, 3, 4, 5, 6});
    completeStatus = MissionManager::kCompleteRefused;
    StartManager();
    driver.RunFrames(3);
    ASSERT_EQ(reported, Ints{7});
    EXPECT_EQ(Item(7)._progress, 0) << "the server did not count it";
    EXPECT_EQ(Held<MissionClearChecker_1_6>(), 0u);
    // Together with the 0.4 s further down this brackets the five-second wait: nothing at 4.8 s,
    // the retry by 5.2 s.
    driver.RunFor(4.8, 0.1f);
    EXPECT_EQ(reported.size(), 1u);
    driver.RunFor(0.4, 0.1f);
    EXPECT_EQ(reported.size(), 2u) << "attached again after 5 s, and done again";
    // The second report went out around 5 s, so the doubled wait ends around 15 s. This run stops
    // at about 14.7 s and the next one passes it.
    driver.RunFor(9.5, 0.1f);
    EXPECT_EQ(reported.size(), 2u);
    completeStatus = 1;
    driver.RunFor(1.0, 0.1f);
    EXPECT_EQ(reported.size(), 3u) << "then after 10 s";
    EXPECT_EQ(Item(7)._progress, 1);
    driver.RunFor(30, 0.5f);
    EXPECT_EQ(reported.size(), 3u) << "accepted: no more";
}

TEST_F(MissionCheckers, TheManagerGoesWithinASecondOfTheGraduation) {
    Download({2});
    StartManager();
    ASSERT_NE(MissionManager::Instance(), nullptr);
    // Half a second of normal running first, so the end that follows is due to the graduation
    // flag.
    driver.RunFor(0.5, 0.1f);
    Missions().pIsGraduation(true);
    driver.RunFor(1.1, 0.1f);
    EXPECT_EQ(MissionManager::Instance(), nullptr);
}

TEST_F(MissionCheckers, TheBeginnerMakerAddsTwoToTheFirstHighestUniqueMergeOfSixToEight) {
    struct Case {
        const char* what;
        int32_t merged;           // the index of the two merged
        Ints others;              // other normal weapons held
        bool ego;                 // an ego weapon held when the game starts
        int32_t resultCount;      // weapons of the result's index after the merge
        Ints changes;             // the codes of the batch
        bool graduating = false;  // the graduation asked for and not answered yet
    };
    // The bare 6s are the two extra weapons. The other codes follow the merge: merging index 5
    // into 6 gives 5 + 10 and 6 + 20, merging 4 into 5 gives 14 and 25.
    const Case cases[] = {
        {"the first index 6", 5, {}, false, 3, {15, 26, 6, 6}},
        {"another 7 held", 6, {7}, false, 2, {16, 27}},
        {"an 8 held", 5, {8}, false, 1, {15, 26}},
        {"index 5", 4, {}, false, 1, {14, 25}},
        {"an ego weapon at the start", 5, {}, true, 1, {15, 26}},
        {"the graduation on its way", 5, {}, false, 1, {15, 26}, true},
    };
    Download({2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapons().pWeapons().clear();
        // A fresh sync state empties the open batch, so codes of the previous case cannot leak
        // into this one.
        Game().pSyncData().Init(&Game());
        // Requests pile up over all cases, so the search below starts at the first one sent in
        // this case.
        const size_t sent = SentCount();
        auto a = Normal(c.merged, {-200, 0});
        auto b = Normal(c.merged, {100, 50});
        float y = -150;
        // The y moves down by 60 before each use, the first weapon landing at -210, so that no two
        // share a place.
        for (int32_t i : c.others) Normal(i, {-200, y -= 60});
        // Added before the manager starts, because this case is about what is owned at that
        // moment.
        if (c.ego) Ego(103101);
        StartManager();
        // Set after the start, so the maker has to look at the flag when the merge happens and not
        // only when it is attached.
        Missions().pIsGraduationAsked(c.graduating);
        ASSERT_NE(WeaponManager::MergeNormal(a, b).outWeapon, nullptr);
        EXPECT_EQ(Count(c.merged + 1), c.resultCount);
        driver.RunFor(0.5);
        // The maker flushes at once; the others wait in the open batch.
        Ints codes = Changes();
        for (size_t i = sent; i < SentCount(); ++i) {
            const auto body = Opened(http->Sent().at(i));
            if (body.value("cmd", std::string()) != "/sync_infos") continue;
            for (const auto& info : body["infos"])
                for (const auto& code : info["nor_weapon_changes"]) codes.push_back(code.get<int32_t>());
        }
        // The comparison depends on order. It works because a case leaves its codes either in the
        // open batch or in the sent requests, not spread over both.
        EXPECT_EQ(codes, c.changes);
        engine::Destroy(manager->pGbj());
        driver.RunFrames(2);
        Missions().pIsGraduationAsked(false);
    }
}

TEST_F(MissionCheckers, TheFirstEgoMergeEndsTheBeginnerMaker) {
    auto nine = Normal(9, {-200, 150});
    auto other = Normal(9, {150, 150});
    egoReply = R"({"ego_weapon_key":103101,"ego_id":77})";
    Download({2});
    StartManager();
    ASSERT_EQ(Held<MissionNormalWeaponCreator>(), 1u);
    WeaponManager::MergeEgo(nine, other, [](std::shared_ptr<WeaponInfo>, bool, int32_t) {});
    // Time for the server's answer, since the merge and the end of the maker both wait for it.
    driver.RunFor(0.8);
    ASSERT_EQ(Sent("/merge_ego_weapon"), 1u);
    driver.RunFrames(2);
    EXPECT_EQ(Held<MissionNormalWeaponCreator>(), 0u);
    auto five = Normal(5, {-200, 0});
    auto fiveToo = Normal(5, {100, 50});
    ASSERT_NE(WeaponManager::MergeNormal(five, fiveToo).outWeapon, nullptr);
    // With the maker gone the merge yields its own result alone, where the same merge gives three
    // in the table test above.
    EXPECT_EQ(Count(6), 1);
}

}  // namespace
