// The exhibitions against the devserver over real HTTP, through the screens' buttons: the
// first filling from the world map, free tries the server forces to fail or succeed, a gem take
// through the price box, a lock and a bought slot, a refresh once the current stage passes an
// open stage again, the take-all, a forged take bonus, and a new login that finds it all again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/CameraManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "core/FSMSystem.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/TimeScaler.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "progression/exhibitions/UIPanel_Exhibition.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/UIPanel_WorldMap.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_PriceBox.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using ELockType = ContentsLockData::ELockType;
constexpr int32_t kWeaponCollAchievement = 127015;
constexpr int32_t kWeaponCollHardMission = 140002;

class ExhibitionRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Seed({{"action", "contents_lock"},
                          {"content_id", std::to_string(static_cast<int32_t>(ELockType::_menu_worldMap))},
                          {"lock", "0"},
                          {"taken", "1"}}));
        for (const ELockType key : UIPanel_WorldMap::kLockKeys)
            ASSERT_TRUE(Seed({{"action", "contents_lock"},
                              {"content_id", std::to_string(static_cast<int32_t>(key))},
                              {"lock", "0"},
                              {"taken", "1"}}));
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "160"}, {"best", "160"}, {"accum", "160"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "1000"}}));
        ASSERT_NO_FATAL_FAILURE(Download());
        // The achievement that counts weapon takes, as the quest download would hold it.
        Game().pQuestData().Init({}, {}, {}, {{kWeaponCollAchievement, 0, 0}});
    }

    static GameData& Game() { return GameData::Instance(); }
    static ExhibitionData& Data() { return Game().pExhibitionData(); }
    void Download() {
        Game().Init(true);
        std::optional<bool> done;
        client->GetPlayer([&](bool ok, bool) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
        done.reset();
        client->GetWeapons([&](bool ok) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }
    bool Force(const char* outcome) {
        return Seed({{"action", "force_exhibition_take"}, {"outcome", outcome}});
    }
    static int32_t Quest() {
        for (const auto& a : Game().pQuestData().pAchievements())
            if (a->_tableInfo->_key == kWeaponCollAchievement) return a->_progress;
        return -1;
    }
    static int32_t Hard() {
        const auto& all = Game().pMissionData().pDicHardItem();
        const auto it = all.find(kWeaponCollHardMission);
        return it == all.end() ? -1 : it->second->_progress;
    }
    // The server's slot `index` of exhibition `key`.
    nlohmann::json ServerSlot(int32_t key, int32_t index) {
        const nlohmann::json state = ServerState();
        for (const auto& s : state["exhibition_slot"])
            if (s["data_key"] == key && s["slot_index"] == index) return s;
        return nlohmann::json();
    }
    // Every weapon the client holds, on the board or in a slot: its key and server id (0 for
    // normal weapons).
    static std::multiset<std::pair<int32_t, int64_t>> Weapons() {
        std::multiset<std::pair<int32_t, int64_t>> all;
        auto add = [&](const std::shared_ptr<WeaponInfo>& w) {
            if (!w) return;
            const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(w.get());
            all.emplace(w->GetKey(), ego ? ego->GetServerID() : 0);
        };
        for (const auto& w : Game().pWeaponData().pWeapons()) add(w);
        for (const auto& e : Game().pWeaponData().pEquips()) add(e.pWeapon());
        return all;
    }
    // The list through the world map's exhibitions entry (filling the open exhibitions first).
    UIPanel_Exhibition* OpenList() {
        UIPanel_WorldMap* map = OpenMap();
        if (!map || !map->_gbjBtns[2]->activeInHierarchy()) return nullptr;
        engine::ui::test::Tap(map->_gbjBtns[2].Get());
        auto* panel = dynamic_cast<UIPanel_Exhibition*>(ui->FindPanel(EUIPanelType::Exhibition));
        if (!RunUntil([&] {
                panel = dynamic_cast<UIPanel_Exhibition*>(ui->FindPanel(EUIPanelType::Exhibition));
                return panel && panel->IsShow() && panel->IsShowList();
            }))
            return nullptr;
        driver.RunFrames(2);
        return panel;
    }
    // Row `row` of the list pressed: the single view of that exhibition.
    UICom_Exhibitions_One* OpenOne(UIPanel_Exhibition* panel, size_t row) {
        Press(panel->_list->_rows.at(row)->gameObject());
        return panel->IsShowListDetail() ? panel->_one.Get() : nullptr;
    }
    // A free try pressed and answered: frames until the slot is idle again.
    void FreeTry(UICom_Exhibitions_One_Slot* slot) {
        Press(slot->_gbjBtnFree.Get());
        ASSERT_TRUE(slot->pIsTaking());
        ASSERT_TRUE(RunUntil([&] { return !slot->pIsTaking(); }));
    }
};

TEST_F(ExhibitionRoad, TheListFillsFirstAndFreeTriesAreTheServersToDecide) {
    UIPanel_Exhibition* panel = OpenList();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Data().GetEmptyExhibitionKeys(), std::nullopt) << "all three filled before the panel opened";
    EXPECT_EQ(panel->_list->_textTitle->text(), TableManager::GetString(99101453, 3, 3));
    const auto& minis = panel->_list->_rows.at(0)->_slots;
    ASSERT_EQ(minis.size(), 4u);
    for (const auto& m : minis) EXPECT_EQ(m->_textDesc->text(), "2 / 2");
    EXPECT_EQ(ServerState()["exhibition_slot"].size(), 4u + 5u + 6u);

    UICom_Exhibitions_One* one = OpenOne(panel, 0);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->_slots.size(), 4u);
    UICom_Exhibitions_One_Slot* slot = one->_slots[0].Get();
    const int32_t quest = Quest(), hard = Hard();
    ASSERT_GE(quest, 0);
    ASSERT_GE(hard, 0);

    // A failed try with a try left: the mark for a second, the click lock for its first half.
    ASSERT_TRUE(Force("fail"));
    Press(slot->_gbjBtnFree.Get());
    EXPECT_TRUE(slot->_gbjClickLock->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return slot->_slot->_remainCount == 1; }));
    driver.RunFor(1.05);
    EXPECT_TRUE(slot->_gbjFailed->activeSelf());
    EXPECT_TRUE(slot->_gbjClickLock->activeSelf());
    driver.RunFor(0.5);
    EXPECT_FALSE(slot->_gbjClickLock->activeSelf());
    EXPECT_TRUE(slot->_gbjFailed->activeSelf());
    driver.RunFor(0.5);
    EXPECT_FALSE(slot->_gbjFailed->activeSelf());
    EXPECT_FALSE(slot->pIsTaking());
    EXPECT_TRUE(slot->_gbjBtnFree->activeSelf());
    EXPECT_EQ(slot->_textRemain->text(), TableManager::GetString(99101462, 1, 2));
    EXPECT_EQ(ServerSlot(1, 0)["remain"], 1);

    // Closing while a try is in flight is refused with the wait toast.
    ASSERT_TRUE(Force("success"));
    const int32_t weapon = slot->_slot->_weaponKey;
    const int32_t normals = WeaponManager::GetNorWeaponCount(), egos = WeaponManager::GetEgoCount();
    Press(slot->_gbjBtnFree.Get());
    Press(one->gameObject()->Find("BtnClose"));
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(99101460));
    EXPECT_TRUE(panel->IsShowListDetail());

    // The success: taken on both sides, the weapon awarded, the tries spent by two.
    ASSERT_TRUE(RunUntil([&] { return !slot->pIsTaking(); }));
    EXPECT_TRUE(slot->_slot->_isTake);
    EXPECT_EQ(slot->_slot->_remainCount, 0);
    EXPECT_TRUE(slot->_gbjTaken->activeSelf());
    EXPECT_EQ(ServerSlot(1, 0)["is_taken"], true);
    EXPECT_EQ(Quest(), quest + 2);
    EXPECT_EQ(Hard(), hard + 2);
    // The weapon is on the board (or an ego weapon with the server's id) on both sides.
    if (WeaponManager::GetWeaponType(weapon) == Table_Enums::EWeaponType::Normal) {
        EXPECT_EQ(WeaponManager::GetNorWeaponCount(), normals + 1);
    } else {
        EXPECT_EQ(WeaponManager::GetEgoCount(), egos + 1);
    }
    EXPECT_EQ(ServerState()["ego_weapons"]["array"].size(),
              static_cast<size_t>(WeaponManager::GetEgoCount()));

    // Back to the list: the row shows the taken slot.
    Press(one->gameObject()->Find("BtnClose"));
    EXPECT_TRUE(panel->IsShowList());
    EXPECT_FALSE(panel->IsShowListDetail());
    EXPECT_EQ(panel->_list->_rows.at(0)->_slots[0]->_textDesc->text(), TableManager::GetString(99101457));
}

TEST_F(ExhibitionRoad, AGemTakeALockAndABoughtSlotAgreeOnBothSides) {
    // The rolls share the maker's generator, whose draws follow the frames' pace.
    ASSERT_TRUE(Seed({{"action", "set_exhibitions"}, {"fill", "1"}, {"weapon", "102003"}}));
    UIPanel_Exhibition* panel = OpenList();
    ASSERT_NE(panel, nullptr);
    UICom_Exhibitions_One* one = OpenOne(panel, 0);
    ASSERT_NE(one, nullptr);

    // The gem take of an index-3 weapon: the price box asks for GV 102108.
    size_t at = 0;
    while (at < one->_slots.size() && one->_slots[at]->_slot->_weaponKey != 102003) ++at;
    ASSERT_LT(at, one->_slots.size()) << "the filled slots show an index-3 weapon";
    UICom_Exhibitions_One_Slot* slot = one->_slots[at].Get();
    ExhibitionData::Slot* s = slot->_slot;
    const int64_t price = 30;
    EXPECT_EQ(slot->_textPrice->text(), "30");
    const int64_t gems = Game().GetGem();
    Press(slot->_gbjBtnImmediate.Get());
    auto* box = dynamic_cast<UIPanel_PriceBox*>(ui->FindPanel(EUIPanelType::PriceBox));
    ASSERT_TRUE(box && box->IsShow());
    driver.RunFor(0.5);
    const auto gem = static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem));
    EXPECT_EQ(box->_btns[gem]._textPrice->text(), std::to_string(price));
    Press(box->_btns[gem]._gbj.Get());
    ASSERT_TRUE(RunUntil([&] { return s->_isTake; }));
    EXPECT_EQ(Game().GetGem(), gems - price);
    EXPECT_EQ(ServerState()["asset"]["gem"], gems - price);
    EXPECT_EQ(s->_remainCount, 2) << "a gem take spends no try";
    EXPECT_EQ(ServerSlot(1, s->_index)["remain"], 2);
    EXPECT_EQ(ServerSlot(1, s->_index)["is_taken"], true);

    // A spent slot is locked; the server keeps it.
    ASSERT_TRUE(Force("fail"));
    UICom_Exhibitions_One_Slot* spent = one->_slots[at == 0 ? 1 : 0].Get();
    ASSERT_NO_FATAL_FAILURE(FreeTry(spent));
    driver.RunFor(1.2);
    ASSERT_NO_FATAL_FAILURE(FreeTry(spent));
    driver.RunFor(1.2);
    EXPECT_TRUE(spent->_gbjFailed->activeSelf()) << "the last try's mark stays";
    ASSERT_TRUE(spent->_gbjBtnLock->activeInHierarchy());
    Press(spent->_gbjBtnLock.Get());
    ASSERT_TRUE(RunUntil([&] { return spent->_slot->_isLock; }));
    EXPECT_TRUE(spent->_gbjLock->activeSelf());
    EXPECT_TRUE(spent->_gbjBtnUnlock->activeSelf());
    EXPECT_EQ(ServerSlot(1, spent->_slot->_index)["is_lock"], true);

    // A slot bought at the volume costs GV 102091 and is appended on both sides.
    Press(one->_gbjBtnAddSlot.Get());
    auto* ask =
        dynamic_cast<UIPanel_Exhibition_AskAddSlot*>(ui->FindPanel(EUIPanelType::Exhibition_AskAddSlot));
    ASSERT_TRUE(ask && ask->IsShow());
    EXPECT_EQ(ask->_textPrice->text(), "100");
    EXPECT_EQ(ask->_textBefore->text(), "4");
    EXPECT_EQ(ask->_textAfter->text(), "5");
    const int64_t before = Game().GetGem();
    Press(ask->gameObject()->Find("Container/BtnConfirm"));
    ASSERT_TRUE(RunUntil([&] { return Data().GetExhibition(1)->_slots.size() == 5; }));
    driver.RunFrames(3);
    EXPECT_FALSE(ask->IsShow());
    EXPECT_EQ(Game().GetGem(), before - 100);
    EXPECT_EQ(ServerState()["asset"]["gem"], before - 100);
    EXPECT_EQ(one->_slots.size(), 5u) << "the confirm action refreshed the view";
    EXPECT_EQ(ServerSlot(1, 4)["weapon_data_key"], Data().GetSlot(1, 4)->_weaponKey);
}

TEST_F(ExhibitionRoad, RefreshTakeAllAndAForgedBonusThenANewLoginFindsTheSame) {
    UIPanel_Exhibition* panel = OpenList();
    ASSERT_NE(panel, nullptr);
    UICom_Exhibitions_List* list = panel->_list.Get();
    EXPECT_FALSE(list->_gbjBtnRefresh->activeSelf());

    // The current stage passes 50 again: refreshable on both sides.
    ASSERT_TRUE(Seed({{"action", "set_exhibitions"}, {"discover", "1"}}));
    Data().OnChangeStage(49, 50);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(49, 50));
    driver.RunFrames(2);
    EXPECT_TRUE(list->_gbjBtnRefresh->activeSelf()) << "lit";
    Press(list->_gbjBtnRefresh.Get());
    Settle();
    EXPECT_FALSE(Data().GetExhibition(1)->_isDiscover);
    EXPECT_FALSE(list->_gbjBtnRefresh->activeSelf());
    for (const auto& s : Data().GetExhibition(1)->_slots) {
        EXPECT_EQ(ServerSlot(1, s->_index)["weapon_data_key"], s->_weaponKey) << "re-rolled alike";
        EXPECT_EQ(s->_remainCount, 2);
    }
    std::optional<bool> again;
    client->RefreshExhibitions({1}, [&](bool ok) { again = ok; });
    ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
    EXPECT_FALSE(*again) << "the server cleared the discovery";

    // Take-all with a forged bonus: the server rolls with the account's own rate.
    ASSERT_TRUE(Force("roll"));
    Game().pAbilityData().SetExhibitionGetRate(100);
    const int32_t quest = Quest(), hard = Hard();
    Press(list->gameObject()->Find("BtnAllTake"));
    UICom_Exhibitions_TakeAll* takeAll = panel->_takeAll.Get();
    ASSERT_TRUE(RunUntil([&] { return takeAll->gameObject()->activeSelf(); }));
    driver.RunFrames(3);
    size_t shown = 0, failed = 0;
    for (const auto& item : takeAll->_items)
        if (item->gameObject()->activeSelf()) {
            ++shown;
            if (item->_gbjFailed->activeSelf()) ++failed;
        }
    EXPECT_EQ(shown, 4u + 5u + 6u) << "every slot had a try left";
    EXPECT_GT(failed, 0u) << "a trusted bonus of 100 would have taken every one";
    EXPECT_EQ(Quest(), quest + static_cast<int32_t>(shown));
    EXPECT_EQ(Hard(), hard + static_cast<int32_t>(shown));
    for (const auto& e : Data().pExhibitions())
        for (const auto& s : e->_slots) {
            const nlohmann::json server = ServerSlot(e->_key, s->_index);
            EXPECT_EQ(server["remain"], s->_remainCount);
            EXPECT_EQ(server["is_taken"], s->_isTake);
        }

    // One back press hides the result alone.
    ui->ShowPanel(EUIPanelType::Exhibition);
    EXPECT_TRUE(panel->HideByBackButton());
    EXPECT_FALSE(takeAll->gameObject()->activeSelf());
    EXPECT_TRUE(panel->IsShow());

    // A new login: the same exhibitions, slots, weapons and gems on both sides.
    const std::multiset<std::pair<int32_t, int64_t>> weapons = Weapons();
    std::vector<std::tuple<int32_t, int32_t, int32_t, bool, bool>> seen;
    for (const auto& e : Data().pExhibitions())
        for (const auto& s : e->_slots)
            seen.emplace_back(e->_key, s->_weaponKey, s->_remainCount, s->_isTake, s->_isLock);
    const int64_t gems = Game().GetGem();
    ASSERT_NO_FATAL_FAILURE(Download());
    std::vector<std::tuple<int32_t, int32_t, int32_t, bool, bool>> again2;
    for (const auto& e : Data().pExhibitions())
        for (const auto& s : e->_slots)
            again2.emplace_back(e->_key, s->_weaponKey, s->_remainCount, s->_isTake, s->_isLock);
    EXPECT_EQ(again2, seen);
    EXPECT_EQ(Weapons(), weapons) << "the takes' weapons, board and slots";
    EXPECT_EQ(Game().GetGem(), gems);
    EXPECT_EQ(ServerState()["asset"]["gem"], gems);
}

TEST_F(ExhibitionRoad, ACurrentStageThatPassesAnOpenStageAgainDiscoversItOnBothSides) {
    // Back at stage 49 below a best of 160, the stage state running as the game runs it.
    ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "49"}, {"best", "160"}, {"accum", "160"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    Game().pSyncData().ClearInfos(ServerState().value("next_sync_id", int64_t{1}));
    SortingLayers::Initialize();
    engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
    engine::SceneObject::Create("Map")->AddComponent<Map>();
    ResourceManager::Instance();
    engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
    FSMSystem<EGameState> fsm;
    fsm.AddState<GameState_Stage_Enter>(engine::SceneObject::Create("Game"), EGameState::Stage_Enter);
    fsm.ChangeState(EGameState::Stage_Enter, true, {false, false, false, false, 0.0f});
    UIPanel_Exhibition* panel = OpenList();
    ASSERT_NE(panel, nullptr);
    UICom_Exhibitions_List* list = panel->_list.Get();
    EXPECT_FALSE(list->_gbjBtnRefresh->activeSelf());
    auto serverDiscovered = [&] {
        const auto state = ServerState();  // kept: the loop reads into it
        for (const auto& e : state["exhibition"])
            if (e["data_key"] == 1) return e.value("is_discover", false);
        return false;
    };
    ASSERT_FALSE(serverDiscovered());

    // Stage 49 cleared: the client moves to 50 and lights Refresh; the server learns of it only
    // from the batch that carries the stage, which the refresh flushes first.
    ASSERT_TRUE(Seed({{"action", "weapon_clock"}, {"advance", "60"}}));
    fsm.ChangeState(EGameState::Stage_Enter, true, {false, false, true, false, 30.0f});
    ASSERT_TRUE(RunUntil([] { return Game().GetStageCur() == 50; }));
    driver.RunFrames(2);
    EXPECT_TRUE(Data().GetExhibition(1)->_isDiscover);
    EXPECT_FALSE(Data().GetExhibition(2)->_isDiscover) << "open stage 100 was not passed";
    EXPECT_TRUE(list->_gbjBtnRefresh->activeSelf()) << "lit";
    EXPECT_FALSE(serverDiscovered()) << "not flushed yet";
    std::vector<int32_t> before;
    for (const auto& s : Data().GetExhibition(1)->_slots) before.push_back(s->_weaponKey);
    Press(list->_gbjBtnRefresh.Get());
    Settle();
    EXPECT_EQ(ServerState()["stage"].value("stage_current", 0), 50)
        << (roadUI.boxes.empty() ? "" : roadUI.boxes.back().text);
    EXPECT_FALSE(Data().GetExhibition(1)->_isDiscover);
    EXPECT_FALSE(serverDiscovered()) << "the refresh spent the discovery";
    EXPECT_FALSE(list->_gbjBtnRefresh->activeSelf());
    ASSERT_EQ(Data().GetExhibition(1)->_slots.size(), before.size());
    for (const auto& s : Data().GetExhibition(1)->_slots) {
        EXPECT_EQ(ServerSlot(1, s->_index)["weapon_data_key"], s->_weaponKey);
        EXPECT_EQ(s->_remainCount, 2);
    }
    std::optional<bool> again;
    client->RefreshExhibitions({1}, [&](bool ok) { again = ok; });
    ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
    EXPECT_FALSE(*again);
    ASSERT_TRUE(Seed({{"action", "weapon_clock"}, {"run", "1"}}));
}

}  // namespace
