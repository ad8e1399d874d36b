// Making and merging played as a player from a new account: the title up to the game
// scene, presses on the anvil, drags and double taps on the board, the new-weapon reveal,
// all against the devserver over HTTP, and then a fresh start that must find the same
// board and quartz on the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/ui/ScreenSpace.h"
#include "fixtures/TitleRoad.h"
#include "guild/GuildData.h"
#include "progression/AbilityData.h"
#include "quests/QuestData.h"
#include "state/SyncInfo.h"
#include "weapons/board/UICom_Main_Merge_Slot.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace {

using namespace testing_support;
using engine::Vec2;
using Table_Enums::EWeaponType;
namespace tap = engine::ui::test;

constexpr int32_t kDailyProduction = 127007;  // bundled: 10 makes
constexpr int32_t kLastNormalIndex = 8;

WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

// What the server keeps of a board: normal weapons by index, ego weapons by key and id.
using Held = std::multiset<std::pair<int32_t, int64_t>>;
Held HeldOf(const std::vector<std::shared_ptr<WeaponInfo>>& list) {
    Held held;
    for (const auto& w : list) {
        if (w->GetWeaponType() == EWeaponType::Normal)
            held.emplace(w->GetIndex(), -1);
        else if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(w))
            held.emplace(ego->GetKey(), ego->GetServerID());
    }
    return held;
}

class MergeRoadTest : public TitleRoad {
protected:
    void SetUp() override {
        TitleRoad::SetUp();
        serverArgs = {"--seed", "7"};
        ASSERT_NO_FATAL_FAILURE(Fresh("merge-road"));
    }

    // The title as a new (or returning) player, then the main screen settled.
    void EnterGame() {
        engine::random::Seed(11);
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30))
            << ETitleStepName(Scene_Logo::pStep()) << " " << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([this] { return Board() && Board()->pIsMergeAreaReady() && Anvil(); }));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        Idle(0.3);
    }
    // Quits as the player would after the batch went out, and starts the game again;
    // `meanwhile` changes the account on the server after the last batch.
    void Restart(const std::function<void()>& meanwhile = {}) {
        ASSERT_NO_FATAL_FAILURE(Flush());
        if (meanwhile) {
            ASSERT_NO_FATAL_FAILURE(meanwhile());
        }
        ASSERT_TRUE(engine::Preferences::Save().ok());
        engine::world::Reset();
        taps.clear();
        ASSERT_NO_FATAL_FAILURE(EnterGame());
    }

    static UICom_Main_Merge* Board() {
        auto* main = Panel<UIPanel_Main>(EUIPanelType::Main);
        return main ? main->_merge.Get() : nullptr;
    }
    static UIPanel_WeaponGenerator* Anvil() {
        return Shown(EUIPanelType::WeaponGenerator)
                   ? Panel<UIPanel_WeaponGenerator>(EUIPanelType::WeaponGenerator)
                   : nullptr;
    }
    static UICom_Main_Merge_Slot* SlotOf(const std::shared_ptr<WeaponInfo>& w) { return Board()->GetSlot(w); }
    static Vec2 Screen(const std::shared_ptr<WeaponInfo>& w) {
        engine::SceneObject* container = Board()->_slotContainer.Get();
        const Vec2 at = SlotOf(w)->gameObject()->localPosition().xy();
        return engine::ui::WorldToScreenPoint(engine::ui::CameraFor(container),
                                              container->TransformPoint({at.x, at.y, 0}));
    }
    static bool OnBoard(const std::shared_ptr<WeaponInfo>& w) {
        const auto& list = Weapons().pWeapons();
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    static bool Settled(const std::shared_ptr<WeaponInfo>& w) {
        UICom_Main_Merge_Slot* slot = SlotOf(w);
        return slot && !slot->pIsLock() && slot->gameObject()->localScale().x == 1.0f;
    }
    // Two normal weapons of one index below `below`, both in unlocked slots.
    static std::optional<std::pair<std::shared_ptr<WeaponInfo>, std::shared_ptr<WeaponInfo>>> Pair(
        int32_t from, int32_t below) {
        std::map<int32_t, std::shared_ptr<WeaponInfo>> seen;
        for (const auto& w : Weapons().pWeapons()) {
            const int32_t i = w->GetIndex();
            if (w->GetWeaponType() != EWeaponType::Normal || i < from || i >= below || !Settled(w)) continue;
            if (auto it = seen.find(i); it != seen.end()) return std::make_pair(it->second, w);
            seen[i] = w;
        }
        return std::nullopt;
    }
    void DragOnto(const std::shared_ptr<WeaponInfo>& a, const std::shared_ptr<WeaponInfo>& b) {
        tap::Drag(Screen(a), Screen(b), 6, 0);
        driver.RunFrames(9);
    }
    void DoubleTap(const std::shared_ptr<WeaponInfo>& w) {
        for (int n = 0; n < 2; ++n) {
            tap::TapScreen(Screen(w));
            driver.RunFrame(0.01f);
            driver.RunFrame(0.05f);
        }
    }
    void MergeOnePair() {
        auto pair = Pair(0, kLastNormalIndex);
        ASSERT_TRUE(pair) << "a full board without a pair";
        const size_t before = Weapons().pWeapons().size();
        DragOnto(pair->first, pair->second);
        ASSERT_EQ(Weapons().pWeapons().size(), before - 1) << "index " << pair->first->GetIndex();
        Idle(0.05);
    }
    // Every pair below index 8 merged on the client by dragging one onto the other.
    void MergeLocally() {
        for (int guard = 0; guard < 200; ++guard) {
            auto pair = Pair(0, kLastNormalIndex);
            if (!pair) return;
            const size_t before = Weapons().pWeapons().size();
            DragOnto(pair->first, pair->second);
            ASSERT_EQ(Weapons().pWeapons().size(), before - 1) << "index " << pair->first->GetIndex();
            Idle(0.05);
        }
        FAIL() << "pairs never ran out";
    }
    // Every quest's key and progress, as the client counts them; without the stage
    // quests when asked, which a stage cleared on the way back in may advance.
    static std::vector<std::pair<int32_t, int32_t>> QuestProgress(bool withStages = true) {
        QuestData& quests = GameData::Instance().pQuestData();
        std::vector<std::pair<int32_t, int32_t>> out;
        auto add = [&](const auto& q) {
            const auto type = q->_tableInfo->_type;
            if (withStages ||
                (type != Table_Enums::EQuestType::Stage_Clear && type != Table_Enums::EQuestType::Stage_Best))
                out.emplace_back(q->_tableInfo->_key, q->_progress);
        };
        for (auto group : {Table_Enums::EQuestGroup::Daily, Table_Enums::EQuestGroup::Weekly})
            for (const auto& q : *quests.GetRepeatQuests(group)) add(q);
        for (const auto& a : quests.pAchievements()) add(a);
        return out;
    }
    static int32_t DailyProgress(int32_t key) {
        for (const auto& q :
             *GameData::Instance().pQuestData().GetRepeatQuests(Table_Enums::EQuestGroup::Daily))
            if (q->_tableInfo->_key == key) return q->_progress;
        return -1;
    }
};

TEST_F(MergeRoadTest, MakeAndMergeUpToAnEgoWeaponAndFindItAllOnTheServerAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // A new account starts with a short stock; the twenty of a full maker would take the
    // maker's clock minutes, so the server fills it and the next start brings it. The client
    // is told the same: a batch it saves before the restart reports its stock, and on a slow
    // machine the maker's clock may have moved that since the flush.
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Weapons().SetNormalCreateCur(20);
        // The fight keeps the client flushing: a report sent before the change (slow on a
        // loaded machine) could land after the server's stock is set and set it back, so
        // the client's reports go out first and the server's stock is set last.
        Flush();
        Control("set_weapon_maker", ThisDevice({{"stock", "20"}}));
    }));
    SyncData& sync = GameData::Instance().pSyncData();
    ASSERT_EQ(Weapons().GetNormalCreateCur(), 20);
    ASSERT_TRUE(sync.GetLastSyncInfo()->_norWeaponChanges.empty());

    // Twenty presses on the anvil, each taking one from the stock (which refills on the
    // maker's clock meanwhile); a full board is merged down first.
    std::vector<int32_t> made;
    for (int n = 0; n < 20; ++n) {
        if (WeaponManager::GetNorWeaponCount() >= Weapons().GetHaveMax()) {
            ASSERT_NO_FATAL_FAILURE(MergeOnePair());
        }
        const size_t before = Weapons().pWeapons().size();
        ASSERT_GT(Weapons().GetNormalCreateCur(), 0) << n;
        tap::Tap(Anvil()->_anvil.Get());
        ASSERT_TRUE(Run([&] { return Weapons().pWeapons().size() == before + 1; }, false, 2)) << n;
        made.push_back(Weapons().pWeapons().back()->GetIndex());
    }
    std::vector<int32_t> makeCodes;
    for (int32_t code : sync.GetLastSyncInfo()->_norWeaponChanges)
        if (code < 10) makeCodes.push_back(code);
    EXPECT_EQ(makeCodes, made) << "one code per make, its index";
    EXPECT_EQ(DailyProgress(kDailyProduction), 10) << "twenty makes fill the daily quest of ten";

    ASSERT_NO_FATAL_FAILURE(MergeLocally());

    // Climbing to index 8 from twenty makes would need hundreds more, and minutes of the
    // maker's clock: the server grants the upper rungs, the next start brings them.
    // The fight would go on clearing stages, and counting them, while the progress is
    // flushed: game time stands still until the restart (the world's reset starts it again).
    // The way back in may clear a stage too (a slow machine stays away longer), so the
    // stage quests are left out of the comparison.
    engine::Time::SetTimeScale(0);
    const auto counted = QuestProgress(false);
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("grant_normal_weapon", ThisDevice({{"index", "7"}, {"count", "2"}}));
        Control("grant_normal_weapon", ThisDevice({{"index", "8"}, {"count", "3"}}));
    }));
    EXPECT_EQ(QuestProgress(false), counted) << "the server keeps the quest progress it was sent";
    EXPECT_EQ(DailyProgress(kDailyProduction), 10);
    ASSERT_NO_FATAL_FAILURE(MergeLocally());  // the 7s make an 8

    // The 8s go through the server, one pair after the other, until a pair of 9 stands.
    for (int guard = 0; guard < 4 && !Pair(9, 10); ++guard) {
        auto eights = Pair(kLastNormalIndex, kLastNormalIndex + 1);
        ASSERT_TRUE(eights) << "no pair of 8 left";
        const size_t asked = Count(Requests(), "/merge_last_nor_weapon");
        DragOnto(eights->first, eights->second);
        ASSERT_TRUE(Run([&] { return !OnBoard(eights->first) && !OnBoard(eights->second); }))
            << testing::PrintToString(boxes);
        EXPECT_EQ(Count(Requests(), "/merge_last_nor_weapon"), asked + 1);
        Idle(0.3);
    }
    auto nines = Pair(9, 10);
    ASSERT_TRUE(nines) << "the server's draws gave no pair of 9";
    const auto nine1 = nines->first;
    const auto nine2 = nines->second;

    // Refused once: both come back to the board as they were, and no guild points.
    Control("fail",
            {{"key", "/merge_ego_weapon"}, {"mode", "game_status"}, {"status", "-1"}, {"count", "1"}});
    const int64_t guild = GameData::Instance().pGuildData().pGuildExp();
    const int64_t quartzBefore = GameData::Instance().GetQuartz();
    DoubleTap(nine1);
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99101362));
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_TRUE(Run([&] { return Settled(nine1) && Settled(nine2); }));
    EXPECT_TRUE(OnBoard(nine1) && OnBoard(nine2));
    EXPECT_EQ(GameData::Instance().pGuildData().pGuildExp(), guild);
    EXPECT_EQ(GameData::Instance().GetQuartz(), quartzBefore);

    // Again: the ego weapon is revealed first, on real time whatever the game speed.
    Idle(0.5);
    DoubleTap(nine1);
    auto* reveal = Panel<UIPanel_Weapon_NewItem>(EUIPanelType::WeaponNewItem);
    ASSERT_TRUE(Run([&] {
        reveal = Panel<UIPanel_Weapon_NewItem>(EUIPanelType::WeaponNewItem);
        return reveal && reveal->IsShow();
    })) << testing::PrintToString(boxes);
    EXPECT_FALSE(OnBoard(nine1) || OnBoard(nine2));
    const auto ego = Weapons().pWeapons().back();
    ASSERT_NE(ego->GetWeaponType(), EWeaponType::Normal);
    EXPECT_EQ(SlotOf(ego), nullptr) << "the reveal shows it first";
    // Its waits add up to 6.1 s: one second at the normal speed, the rest with the game
    // stopped.
    driver.RunFor(1.0, 0.05f);
    EXPECT_FALSE(reveal->pIsFinished());
    EXPECT_FALSE(Visible(reveal->_gbjBtnClose.Get()));
    engine::Time::SetTimeScale(0);
    driver.RunFor(5.3, 0.05f);
    EXPECT_TRUE(reveal->pIsFinished());
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(Visible(reveal->_gbjBtnClose.Get()));
    EXPECT_TRUE(Visible(reveal->_gbjBtnDetail.Get()));
    tap::Tap(reveal->_gbjBtnClose.Get());
    ASSERT_TRUE(Run([&] { return !reveal->IsShow(); }));
    ASSERT_NE(SlotOf(ego), nullptr);
    EXPECT_TRUE(Visible(SlotOf(ego)->gameObject()));

    // A fresh start finds on the server what the board held.
    const Held board = HeldOf(Weapons().pWeapons());
    const int64_t quartz = GameData::Instance().GetQuartz();
    EXPECT_GT(quartz, 0);
    const auto quests = QuestProgress();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(HeldOf(Weapons().pWeapons()), board);
    EXPECT_EQ(GameData::Instance().GetQuartz(), quartz);
    EXPECT_EQ(QuestProgress(), quests);
    EXPECT_EQ(Board()->pSlots().size(), Weapons().pWeapons().size());
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

}  // namespace
