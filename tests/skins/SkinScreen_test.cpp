// The skin tab played against the devserver over HTTP through its buttons: the odds, the
// two draws and their reveal, placing, levelling up and removing a skin, a refused removal,
// and both sides alike after a new login.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/media/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "shop/UIPanel_Shop.h"
#include "skins/SkinArt.h"
#include "skins/screens/UICom_Shop_SelectedSkin.h"
#include "skins/screens/UICom_Shop_Skin.h"
#include "skins/screens/UICom_Shop_SkinLevelUpEffect.h"
#include "skins/screens/UICom_Shop_SkinSlot.h"
#include "skins/screens/UICom_Shop_Skin_MyItem.h"
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"
#include "ui/UIPanel_MenuController.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

namespace {

namespace tap = engine::ui::test;
using engine::SceneObject;

constexpr float kNear = 1e-6f;
constexpr int32_t kCloak = 137001;  // 1 star, Att 0.02 + 0.002 per level; level 0: 10 exp, 1000 obsidian

// What the tab broadcasts to the heroes: the row and the formation slot, each time.
class HeroSkinLog : public ObserverSystem::Listener {
public:
    // The handler is given a bare pointer to this object, so the destructor has to take it out
    // again before the log goes out of scope at the end of a test.
    HeroSkinLog() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChangeHeroSkin); }
    ~HeroSkinLog() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // A broadcast without a row is logged with key 0. Taking the cloak out of the first slot
        // is therefore heard as {0, 1}, and placing it there as {137001, 1}; slot numbers here
        // start at 1.
        if (const auto* m = msg.As<ObserverSystem::Msg::OnChangeHeroSkin>())
            heard.push_back({m->_skin_data ? m->_skin_data->_key : 0, m->_slot_no});
    }
    std::vector<std::pair<int32_t, int32_t>> heard;  // row key (0: none), slot
};

// Seeds change the server's account and the client learns of them through Download(), so a test
// seeds first, then calls Download(), then Open(). The static helpers below read the live screen
// and return null for anything that is not visible, which lets a test use nullptr to mean closed.
class SkinScreen : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        // An ASSERT inside a helper returns from that helper alone. The wrapper makes SetUp stop
        // as well, so later steps never run on a server or a login that failed.
        ASSERT_NO_FATAL_FAILURE(RestartOnStateFile(TempDir() / "devserver.db"));
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Seed({{"action", "contents_lock"}, {"content_id", "19"}, {"lock", "0"}, {"taken", "1"}}));
        // One ticket and 100 gems pay for exactly one normal and one excellent draw, so a test can
        // watch both run down to 0.
        ASSERT_TRUE(Seed({{"action", "set_skin_tickets"}, {"tickets", "1"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gem"}, {"value", "100"}}));
    }
    static GameData& Game() { return GameData::Instance(); }
    // Returns a reference to the live block, so a baseline must be copied into a Status value
    // before anything changes. The slot counts from 0 and must exist, as the result of GetEquip is
    // used unchecked.
    static Status& Block(int32_t slot) { return Game().pWeaponData().GetEquip(slot)->pStatus(); }

    // Logs in again before fetching. At the end of a test this makes the comparison with the
    // server use freshly loaded data and not what the client worked out for itself.
    void Download() {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    }
    // Bottom menu, then its shop button.
    void Open() {
        auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        ASSERT_NE(menu, nullptr);
        driver.RunFor(0.5, 0.05f);
        ASSERT_TRUE(menu->_gbjBtn_Shop->activeInHierarchy());
        tap::Tap(menu->_gbjBtn_Shop.Get());
        driver.RunFor(0.5, 0.05f);
        ASSERT_NE(UIPanel_Shop::Shown(), nullptr);
        // The skin tab is opened by the button at index 4; the assertion on Tab() below fails if
        // the order of the tab buttons changes.
        tap::Tap(UIPanel_Shop::Shown()->_gbjTabBtns[4].Get());
        driver.RunFor(0.5, 0.05f);
        ASSERT_NE(Tab(), nullptr);
    }
    // Null when the shop is not shown, has no skin tab, or has the tab switched off. Item(),
    // InMySkins(), Detail() and OddsLines() use the result unchecked, so they may be called only
    // after Open() has succeeded.
    static UICom_Shop_Skin* Tab() {
        UIPanel_Shop* shop = UIPanel_Shop::Shown();
        UICom_Shop_Skin* tab = shop ? shop->pSkinTab() : nullptr;
        return tab && tab->gameObject()->activeInHierarchy() ? tab : nullptr;
    }
    // Searches by table key such as 137001, not by the account's own skin_id. The result is null
    // if no item shows that key, and callers look the item up again after a change instead of
    // keeping the pointer.
    static UICom_Shop_Skin_MyItem* Item(int32_t key) {
        for (const auto& i : Tab()->pItems())
            if (i && i->SkinItemId() == key) return i.Get();
        return nullptr;
    }
    // Owned and undiscovered items come from the same list, so ownership on screen is told by the
    // parent object alone. A null item counts as not owned.
    static bool InMySkins(const UICom_Shop_Skin_MyItem* item) {
        return item && item->gameObject()->parent() == Tab()->_areaMySkins->gameObject();
    }
    static UICom_Shop_SelectedSkin* Detail() {
        UICom_Shop_SelectedSkin* d = Tab()->_selected.Get();
        return d && d->gameObject()->activeInHierarchy() ? d : nullptr;
    }
    // A panel that exists but is hidden gives null too, so a closed reveal and one that was never
    // opened look the same to the tests.
    UIPanel_Shop_Skin_Get_Effect* Reveal() {
        auto* r =
            dynamic_cast<UIPanel_Shop_Skin_Get_Effect*>(ui->FindPanel(EUIPanelType::Shop_Skin_GetEffect));
        return r && r->IsShow() ? r : nullptr;
    }
    // A missing text reads as an empty string, so the comparison fails with a readable message
    // instead of dereferencing null.
    static std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }
    // The reveal of one skin read to its end: shown, then closed by its button.
    void CloseSingleView() {
        // The panel can be up before it has reached its first skin; pShowing() is 0 or more once
        // one is on view. Testing Reveal() first keeps the condition from using a null panel while
        // waiting.
        ASSERT_TRUE(RunUntil([&] { return Reveal() && Reveal()->pShowing() >= 0; }));
        driver.RunFor(1.0, 0.05f);
        ASSERT_NO_FATAL_FAILURE(Press(Reveal()->_btnSingleClose.Get()));
        driver.RunFor(0.5, 0.05f);
    }
    // Pool 0 is the normal draw and pool 1 the excellent one. Children without a text are skipped,
    // so an index into the result counts lines of text and not children of the content object.
    std::vector<std::string> OddsLines(size_t pool) {
        std::vector<std::string> lines;
        SceneObject* content = Tab()->_oddsContents[pool]->gameObject();
        for (size_t i = 0; i < content->childCount(); ++i)
            if (auto* t = content->GetChild(i)->GetComponent<engine::Text>()) lines.push_back(t->text());
        return lines;
    }
    nlohmann::json ServerSkin() { return ServerState()["skin"]; }
    nlohmann::json ServerAsset() { return ServerState()["asset"]; }
};

// The steps share one account and build on each other: the refused draw needs the ticket to be
// spent already, and the excellent draw needs its 100 gems still untouched.
TEST_F(SkinScreen, TheOddsListTheDrawsAndEachDrawIsRevealedThenListedAsOwned) {
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    UICom_Shop_Skin* tab = Tab();
    // Tickets held over tickets needed; the same label must read 0/1 after the draw.
    EXPECT_EQ(Shown(tab->_textBtnTickets), "1/1");
    EXPECT_EQ(Shown(tab->_textBtnPrice), "100");
    // Of the four counters, the skin tab shows the first and the last. The first holds the gems:
    // 100 here, 0 after the excellent draw.
    EXPECT_TRUE(tab->_gbjCounters[0]->activeSelf());
    EXPECT_FALSE(tab->_gbjCounters[1]->activeSelf());
    EXPECT_FALSE(tab->_gbjCounters[2]->activeSelf());
    EXPECT_TRUE(tab->_gbjCounters[3]->activeSelf());
    EXPECT_EQ(Shown(tab->_textCounters[0]), "100");
    // Nothing owned: every skin on sale waits in the undiscovered area, blocked.
    ASSERT_NE(Item(kCloak), nullptr);
    EXPECT_FALSE(InMySkins(Item(kCloak)));
    EXPECT_TRUE(Item(kCloak)->_gbjBlocked->activeSelf());
    EXPECT_EQ(Item(1), nullptr) << "the base looks are not in use";

    // The normal draw's popup, its odds, and the switch to the excellent odds.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnGotchaNormal.Get()));
    EXPECT_EQ(Shown(tab->_textGotchaDesc), TableManager::GetString(UICom_Shop_Skin::kTextNormalDesc));
    EXPECT_TRUE(tab->_btnRunNormal->activeSelf());
    EXPECT_FALSE(tab->_btnRunExcellent->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnGotchaOdds.Get()));
    EXPECT_TRUE(tab->_gbjOddsPopups[0]->activeSelf());
    EXPECT_FALSE(tab->_gbjOddsPopups[1]->activeSelf());
    const std::string cloak = TableManager::GetString(99291000);
    ASSERT_FALSE(OddsLines(0).empty());
    // The share is the skin's weight over the pool's total: 100 of 630 is 0.15873, shown as
    // 15.87%. The list starts with the cloak as number 1, so a change to the weights or the row
    // order breaks this line.
    EXPECT_EQ(OddsLines(0)[0],
              TableManager::GetString(UICom_Shop_Skin::kTextOddsLine, 1, cloak + " - 15.87%"));
    // The button is found by its path under the popup, so renaming Box or BtnExcellent in the
    // scene breaks this step.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_gbjOddsPopups[0]->Find("Box/BtnExcellent")));
    EXPECT_FALSE(tab->_gbjOddsPopups[0]->activeSelf());
    EXPECT_TRUE(tab->_gbjOddsPopups[1]->activeSelf());
    // In the excellent pool the cloak weighs 50 of 675, which is 0.07407 and rounds to 7.41%.
    EXPECT_EQ(OddsLines(1)[0],
              TableManager::GetString(UICom_Shop_Skin::kTextOddsLine, 1, cloak + " - 7.41%"));
    ASSERT_NO_FATAL_FAILURE(Press(tab->_gbjOddsPopups[1]->Find("Box/BtnClose")));
    EXPECT_FALSE(tab->_gbjOddsPopups[1]->activeSelf());

    // Normal draw: one ticket; the reveal shows the skin, and closing it refreshes the tab.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnRunNormal.Get()));
    Settle();
    ASSERT_NE(Reveal(), nullptr);
    EXPECT_FALSE(tab->_gbjGotchaPopup->activeSelf());
    ASSERT_EQ(Reveal()->pEarnedSkins().size(), 1u);
    // Copied, because Reveal() is null once the view is closed and the skin is still needed to
    // find its item in the tab.
    const SkinData drawn = Reveal()->pEarnedSkins()[0];
    // The draw may give any skin on sale, so the checks below take their expected values from its
    // row. It is sure to be new, since the account owns none yet.
    EXPECT_TRUE(drawn.is_new);
    const _137_Skins::Values* row = _137_Skins::GetItem(drawn.item_id);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Reveal()->pShowing() == 0; }));
    EXPECT_EQ(Shown(Reveal()->_textName), TableManager::GetString(row->_name) + " +1")
        << "a new skin earns 1";
    EXPECT_TRUE(Reveal()->_gbjNew->activeSelf());
    // Grade 3 switches on both the legend mark and the three-star animation; the other grades use
    // the normal state.
    EXPECT_EQ(Reveal()->_gbjLegend->activeSelf(), row->_star_grade == 3);
    auto* animator = Reveal()->_gbj_skin->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentState(), row->_star_grade == 3 ? SkinArt::kState3Star : SkinArt::kStateNormal);
    ASSERT_NO_FATAL_FAILURE(CloseSingleView());
    EXPECT_EQ(Reveal(), nullptr) << "one skin: no overview";
    EXPECT_EQ(Shown(tab->_textBtnTickets), "0/1");
    ASSERT_NE(Item(drawn.item_id), nullptr);
    EXPECT_TRUE(InMySkins(Item(drawn.item_id)));
    EXPECT_FALSE(Item(drawn.item_id)->_gbjBlocked->activeSelf());
    EXPECT_EQ(ServerSkin()["skin_info"]["free_skin_ticket"], 0);

    // No ticket left: the toast, and nothing is sent.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnGotchaNormal.Get()));
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnRunNormal.Get()));
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(UICom_Shop_Skin::kTextTooFew));
    EXPECT_TRUE(client->IsAllTaskDone());
    EXPECT_EQ(Reveal(), nullptr);
    // A successful draw closes this popup itself, but a refused one leaves it open, so it has to
    // be closed before the other draw is chosen.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnGotchaClose.Get()));

    // The excellent draw takes its 100 gems on both sides.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnGotchaExcellent.Get()));
    ASSERT_NO_FATAL_FAILURE(Press(tab->_btnRunExcellent.Get()));
    Settle();
    ASSERT_NE(Reveal(), nullptr);
    EXPECT_EQ(Game().GetGem(), 0);
    EXPECT_EQ(ServerAsset()["gem"], 0);
    ASSERT_NO_FATAL_FAILURE(CloseSingleView());
    EXPECT_EQ(Shown(tab->_textCounters[0]), "0");
    // Both sides alike after a new login.
    ASSERT_NO_FATAL_FAILURE(Download());
    const nlohmann::json server = ServerSkin();
    // The two draws may give the same skin, so the account can end with one entry or two. The
    // count is compared with the server's, and asserting it first keeps the loop within the
    // server's list.
    ASSERT_EQ(Game()._skins.size(), server["myskins"].size());
    for (size_t i = 0; i < Game()._skins.size(); ++i) {
        EXPECT_EQ(Game()._skins[i].item_id, server["myskins"][i]["item_id"]);
        EXPECT_EQ(Game()._skins[i].skin_exp, server["myskins"][i]["skin_exp"]);
    }
    EXPECT_EQ(Game()._skin_info.free_skin_ticket, 0);
    EXPECT_EQ(Game().GetGem(), ServerAsset()["gem"]);
}

TEST_F(SkinScreen, PlacedLevelledAndRemovedThroughTheDetailViewWithARefusedRemovalChangingNothing) {
    // 10 exp is just what level 0 needs, and 1500 obsidian covers the price of 1000 and leaves 500
    // to check.
    ASSERT_TRUE(Seed({{"action", "grant_skin"}, {"key", std::to_string(kCloak)}, {"exp", "10"}}));
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "obsidian"}, {"value", "1500"}}));
    // A second weapon in slot 1, so slot 0's may leave.
    ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}}));
    ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"}, {"key", "103201"}, {"slot", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(Game().pWeaponData().GetEquip(0)->pWeapon()) << "the new account's weapon in slot 0";
    ASSERT_TRUE(Game().pWeaponData().GetEquip(1)->pWeapon());
    // A copy taken before the skin is placed, so any later difference in the rate comes from the
    // skin and not from the weapon.
    const Status bare = Block(0);
    // Starts listening before the tab is opened, so the whole list can be compared after the first
    // placement and an extra broadcast would show.
    HeroSkinLog heroes;
    ASSERT_NO_FATAL_FAILURE(Open());
    UICom_Shop_Skin* tab = Tab();
    ASSERT_TRUE(InMySkins(Item(kCloak)));

    // The detail view of the owned skin: place it, then tap formation slot 1.
    ASSERT_NO_FATAL_FAILURE(Press(Item(kCloak)->gameObject()));
    ASSERT_NE(Detail(), nullptr);
    EXPECT_TRUE(Detail()->_btn_install_on->activeSelf());
    EXPECT_FALSE(Detail()->_btn_install_off->activeSelf());
    EXPECT_TRUE(Detail()->IsLevelUpInteractable());
    EXPECT_EQ(Shown(Detail()->_textPrice), BigIntegerUtils::ConvertToUserAssetString(1000));
    // This button does not place the skin yet. It closes the detail view and puts the formation
    // slots into equip mode, and the next tap on a slot sends the request.
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_btn_install_on.Get()));
    EXPECT_EQ(Detail(), nullptr);
    EXPECT_TRUE(tab->_gbjEquipPopup->activeSelf());
    for (const auto& slot : tab->_my_skin_slots) EXPECT_TRUE(slot->pEquipMode());
    ASSERT_NO_FATAL_FAILURE(Press(tab->_my_skin_slots[0]->gameObject()));
    EXPECT_FALSE(tab->_gbjEquipPopup->activeSelf());
    Settle();
    // The formation stores this per-account id, while the screen and the broadcasts use the table
    // key. That is why the checks below compare some values with id and others with kCloak.
    const int32_t id = Game()._skins[0].skin_id;
    EXPECT_EQ(Game()._skin_formation.slot1_skin_id, id);
    EXPECT_EQ(ServerSkin()["myskinformation"]["slot1_skin_id"], id);
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.02f, kNear) << "once";
    EXPECT_EQ(heroes.heard, (std::vector<std::pair<int32_t, int32_t>>{{kCloak, 1}}));
    EXPECT_EQ(tab->_my_skin_slots[0]->pTableData(), _137_Skins::GetItem(kCloak));
    EXPECT_TRUE(Item(kCloak)->_gbjEquiped->activeSelf());

    // The weapon leaves slot 0 and the options go with it; back again, they act once.
    const auto weapon = Game().pWeaponData().GetEquip(0)->pWeapon();
    std::optional<bool> done;
    WeaponManager::Unequip(0, {0, 0}, [&](bool ok) { done = ok; });
    ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
    ASSERT_TRUE(*done);
    EXPECT_FALSE(Game().pWeaponData().GetEquip(0)->pWeapon());
    // Without the reset, the next wait would end at once on the answer to Unequip.
    done.reset();
    WeaponManager::Equip(0, weapon, [&](bool ok) { done = ok; });
    ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
    ASSERT_TRUE(*done);
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.02f, kNear);

    // Level-up from the slot's detail view: the obsidian on both sides, the options, the rates.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_my_skin_slots[0]->gameObject()));
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->pSlotNo(), 1);
    EXPECT_TRUE(Detail()->_btn_install_off->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_btn_levelup.Get()));
    Settle();
    EXPECT_EQ(Game()._skins[0].skin_level, 1);
    EXPECT_EQ(Game().GetObsidian(), 500);
    EXPECT_EQ(ServerAsset()["obsidian"], 500);
    // One level adds 0.002 to the base of 0.02. The option keeps the full 0.022, although the
    // block's rate moves by 0.02.
    EXPECT_NEAR(Game()._skinOptions[0].pOptions()[0].pParams()[0], 0.022f, kNear);
    EXPECT_NEAR(Block(0)._attRate - bare._attRate, 0.02f, kNear) << "0.022 acts as 0.02, still once";
    const float rate = Game()._skin_bonus_hp_ratio;
    EXPECT_GT(rate, 0.0f);
    // Despite its name, _skin_bonus_hp_ratio is the value the blocks carry as their skin attack
    // rate. Slots without a weapon are left out of the check.
    for (const auto& slot : Game().pWeaponData().pEquips())
        if (slot.pWeapon()) {
            EXPECT_FLOAT_EQ(slot.pStatus().pSkinAttRate(), rate);
        }
    EXPECT_TRUE(tab->_skin_level_up_effect->gameObject()->activeSelf());
    ASSERT_NE(Detail(), nullptr) << "the detail view opens again on the skin";
    EXPECT_FALSE(Detail()->IsLevelUpInteractable()) << "5 exp of the 15 the next level needs";
    ASSERT_NO_FATAL_FAILURE(Press(tab->_skin_level_up_effect->gameObject()->Find("BtnClose")));
    EXPECT_FALSE(tab->_skin_level_up_effect->gameObject()->activeSelf());

    // A refused removal: its error box, no notice, no new look, the skin still placed.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/skin_set_to_skin_formation"},
                         {"mode", "game_status"},
                         {"status", "-9"},
                         {"count", "1"}}));
    // The failure is set for a count of 1, so this removal is refused and the next one gets
    // through to the server.
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_btn_install_off.Get()));
    Settle();
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -9"});
    EXPECT_EQ(testing_support::MiddleToast(), "");
    // Still just the broadcast from the placement; the refusal must not tell the heroes anything.
    EXPECT_EQ(heroes.heard.size(), 1u);
    EXPECT_EQ(Game()._skin_formation.slot1_skin_id, id);
    EXPECT_EQ(tab->_my_skin_slots[0]->pTableData(), _137_Skins::GetItem(kCloak));

    // Removed for real: the notice, the heroes told, the slot empty on both sides.
    ASSERT_NO_FATAL_FAILURE(Press(Item(kCloak)->gameObject()));
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_btn_install_off.Get()));
    Settle();
    EXPECT_EQ(testing_support::MiddleToast(), TableManager::GetString(UICom_Shop_Skin::kTextRemoved));
    EXPECT_EQ(heroes.heard.back(), (std::pair<int32_t, int32_t>{0, 1}));
    EXPECT_EQ(Game()._skin_formation.slot1_skin_id, 0);
    EXPECT_EQ(ServerSkin()["myskinformation"]["slot1_skin_id"], 0);
    // Back to the starting rate, so removal takes off the option as it stands after the level-up
    // and leaves no rest behind.
    EXPECT_NEAR(Block(0)._attRate, bare._attRate, kNear);
    EXPECT_EQ(tab->_my_skin_slots[0]->pTableData(), nullptr);

    // Placed again once the notice is gone, then a new login: formation, skins and
    // currencies alike on both sides.
    ASSERT_TRUE(RunUntil([] { return testing_support::MiddleToast().empty(); }));
    ASSERT_NO_FATAL_FAILURE(Press(Item(kCloak)->gameObject()));
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_btn_install_on.Get()));
    // Index 2 is formation slot 3, so the id is expected in slot3_skin_id and in ids[2]. Using a
    // different slot from before shows that the reload keeps the position.
    ASSERT_NO_FATAL_FAILURE(Press(tab->_my_skin_slots[2]->gameObject()));
    Settle();
    // Waits for the client's own formation to change, so the placement has been answered before
    // the new login begins.
    ASSERT_TRUE(RunUntil([&] { return Game()._skin_formation.slot3_skin_id == id; }));
    ASSERT_NO_FATAL_FAILURE(Download());
    const nlohmann::json server = ServerSkin();
    const auto ids = Game()._skin_formation.GetIds();
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], server["myskinformation"]["slot" + std::to_string(i + 1) + "_skin_id"]) << i;
    EXPECT_EQ(ids[2], id);
    EXPECT_EQ(Game()._skins[0].skin_level, server["myskins"][0]["skin_level"]);
    EXPECT_EQ(Game().GetObsidian(), ServerAsset()["obsidian"]);
    EXPECT_EQ(Game().GetGem(), ServerAsset()["gem"]);
}

}  // namespace
