// The mailbox played against the devserver over HTTP through the window's buttons: three
// mails put by control, take-all that leaves the select-ticket mail, the picker of a single
// take, and the taken-items popup with its card reveal and skin presentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "fixtures/Screens.h"
#include "quests/MailData.h"
#include "quests/UIPanel_Post.h"
#include "quests/UIPanel_Post_Taken.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "skins/screens/UIPanel_Shop_Skin_Get_Effect.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Post_Taken_GetEgoEffect.h"
#include "weapons/screens/UIPanel_Weapon_Select.h"

namespace {

namespace tap = engine::ui::test;
using EItemType = Table_Enums::EItemType;

// Counts the take events. It registers in the constructor and unregisters in the destructor, so a
// test that an ASSERT ends early does not leave a dead listener behind.
class TakeEar : public ObserverSystem::Listener {
public:
    TakeEar() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakePostItem); }
    ~TakeEar() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++heard; }
    int heard = 0;
};

// Plays the mailbox as a player would. Put places mails on the server, Reload brings them to the
// client, Tap presses the window's buttons, and RunUntil runs the game until the answers have
// arrived. Tests then compare the window, the popups and GameData.
class MailWindow : public testing_support::DevServerRoadTest {
protected:
    // The order matters: the screens exist before the login, and Init clears the game data before
    // GetPlayer fills it with the account's state.
    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        GameData::Instance().Init(true);
        std::optional<bool> done;
        client->GetPlayer([&](bool ok, bool) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
    }
    // The device id sends the mail to the account this client is logged in with. The client does
    // not know of the mail until Reload.
    bool Put(std::vector<std::pair<int, int>> items, const std::string& title) {
        engine::net::FormFields f = {{"action", "put_mail"},
                                     {"device_id", engine::Device::UniqueId()},
                                     {"title", title},
                                     {"msg", "#text=99102524"}};
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string n = i == 0 ? "" : "_" + std::to_string(i + 1);
            f.push_back({"item_id" + n, std::to_string(items[i].first)});
            f.push_back({"item_count" + n, std::to_string(items[i].second)});
        }
        return Control(f);
    }
    // Waits for the callback and then requires success, so a test does not go on with an old list.
    void Reload() {
        std::optional<bool> done;
        client->GetMail([&](bool ok) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }
    // Refuses an object that is missing or hidden, which a player could not press either. The two
    // frames let the press take effect.
    void Tap(engine::SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy());
        tap::Tap(o);
        driver.RunFrames(2);
    }
    // Null when the panel is absent or of another type, so callers check it before use.
    UIPanel_Post_Taken* Popup() {
        return dynamic_cast<UIPanel_Post_Taken*>(ui->GetPanel(EUIPanelType::Post_Taken));
    }
    static MailData& Mailbox() { return GameData::Instance().pMailData(); }
    // What a re-login must give back.
    struct Snapshot {
        int64_t gold = 0;
        std::set<std::pair<int32_t, int64_t>> egos;                // key, server id
        std::map<int32_t, std::pair<int32_t, int32_t>> abilities;  // level, exp of the owned
        std::map<int32_t, std::pair<int32_t, int32_t>> skins;      // level, exp
    };
    // Reads only what the client holds in memory and sends no request. Called before and after a
    // download, it gives two states that can be compared.
    static Snapshot Take() {
        GameData& game = GameData::Instance();
        Snapshot s;
        s.gold = game.GetGold();
        for (const auto& w : game.pWeaponData().pWeapons())
            if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(w.get()))
                s.egos.insert({ego->GetKey(), ego->GetServerID()});
        // The dictionary also holds abilities the player does not own, so those are skipped.
        for (const auto& [key, a] : game.pWeaponAbilityData().pDicAbility())
            if (a->GetIsHave()) s.abilities[key] = {a->GetLevel(), a->GetExp()};
        for (const SkinData& skin : game._skins) s.skins[skin.item_id] = {skin.skin_level, skin.skin_exp};
        return s;
    }
    UIManager* ui = nullptr;
};

TEST_F(MailWindow, TakeAllLeavesTheSelectMailAndAPickTakesItSingly) {
    ASSERT_TRUE(Put({{4, 1000}, {33, 1}}, "#text=99101555"));
    ASSERT_TRUE(Put({{4, 1}, {4, 3000}, {60, 1}}, "#text=99101555"));
    // The spaces around the marker are on purpose: the title must still turn into the table's
    // text, as the loop over the rows checks.
    ASSERT_TRUE(Put({{53, 139002}, {56, 137002}}, " #text=99101555 "));
    ASSERT_NO_FATAL_FAILURE(Reload());
    ASSERT_EQ(Mailbox().pMails().size(), 3u);
    // The id is copied now because the mail's place in the list changes once the others are taken.
    const int64_t selectMail = Mailbox().pMails()[1]->_id;

    auto* window = dynamic_cast<UIPanel_Post*>(ui->ShowPanel(EUIPanelType::Post));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    auto rows = window->ShownRows();
    ASSERT_EQ(rows.size(), 3u);
    for (auto* row : rows) {
        EXPECT_EQ(row->_textTitle->text(), TableManager::GetString(99101555));
        EXPECT_EQ(row->_textMsg->text(), TableManager::GetString(99102524));
    }
    // A count of 1 is shown as an empty text, while larger counts are written out.
    EXPECT_EQ(rows[1]->_items[0]->_textCount->text(), "");
    EXPECT_EQ(rows[1]->_items[1]->_textCount->text(), "3000");
    const std::string before = rows[0]->_textRemainTime->text();
    EXPECT_FALSE(before.empty());

    // Created just before the first take, so the counts below start from zero.
    TakeEar ear;
    const int64_t gold = GameData::Instance().GetGold();
    ASSERT_NO_FATAL_FAILURE(Tap(window->_gbjBtnTakeAll.Get()));
    // Two mails are taken but the event comes once, after the whole run. Waiting for both
    // conditions keeps the checks below from looking at a half-finished take-all.
    ASSERT_TRUE(RunUntil([&] { return Mailbox().pMails().size() == 1 && ear.heard == 1; }));
    EXPECT_EQ(Mailbox().pMails()[0]->_id, selectMail) << "the select mail stays for a single take";
    EXPECT_EQ(GameData::Instance().GetGold(), gold + 1000)
        << "the first mail's gold, as the server credits it";
    auto* popup = Popup();
    ASSERT_TRUE(popup && popup->IsShow());
    // Take-all goes from the last mail to the first: mail 3's ability and skin come
    // before mail 1's gold and drawn weapon.
    const auto slots = popup->ShownSlots();
    ASSERT_EQ(slots.size(), 4u) << "ability and skin, then gold and the drawn weapon";
    EXPECT_EQ(slots[0]->_itemInformStr.itemType, EItemType::Ability_Item);
    // For an ability the slot's count holds the ability's key, as it does in the mail.
    EXPECT_EQ(slots[0]->_itemInformStr.count, 139002);
    EXPECT_EQ(slots[1]->_itemInformStr.desc, TableManager::GetString(_137_Skins::GetItem(137002)->_name));
    EXPECT_EQ(slots[2]->_itemInformStr.itemType, EItemType::Gold);
    EXPECT_EQ(slots[2]->_itemInformStr.count, 1000);
    EXPECT_FALSE(slots[3]->_itemInformStr.desc.empty()) << "the drawn weapon's name";
    auto* reveal =
        dynamic_cast<UIPanel_Post_Taken_GetEgoEffect*>(ui->GetPanel(EUIPanelType::Post_Taken_GetEgoEffect));
    ASSERT_TRUE(reveal && reveal->IsShow());
    // One card for the one weapon drawn from the first mail's ticket.
    EXPECT_EQ(reveal->pClosedCardCount(), 1);
    EXPECT_EQ(GameData::Instance()._skins.size(), 1u) << "the skins reloaded";
    // The skin reveal shows the mail's skin once, and closing it brings the popup back.
    auto* skins =
        dynamic_cast<UIPanel_Shop_Skin_Get_Effect*>(ui->GetPanel(EUIPanelType::Shop_Skin_GetEffect));
    ASSERT_TRUE(skins && skins->IsShow());
    ASSERT_EQ(skins->pEarnedSkins().size(), 1u);
    EXPECT_EQ(skins->pEarnedSkins()[0].item_id, 137002);
    skins->HidePanel();
    driver.RunFrames(2);
    // The popup is fully opaque again once the skin screen is closed.
    EXPECT_FLOAT_EQ(popup->pCanvasGroup()->alpha(), 1.0f);
    // The one card is opened; the reveal closes itself 3 s after the tap.
    driver.RunFor(1.5, 0.05f);
    ASSERT_NO_FATAL_FAILURE(Tap(reveal->_cards[0].Get()));
    // The game has to keep running here, because the reveal closes on its own timer and not on the
    // tap itself.
    ASSERT_TRUE(RunUntil([&] { return !reveal->IsShow(); }));
    popup->OnBtnCancel(false);

    // The single take of the select mail: the picker offers the six-star Knight only.
    rows = window->ShownRows();
    // Rows are read again, since those fetched before the take-all belong to the old list.
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->gameObject()->Find("BtnTake")));
    auto* picker = dynamic_cast<UIPanel_Weapon_Select*>(ui->GetPanel(EUIPanelType::Weapon_Select));
    // This mail's button opens the picker first. Nothing is sent until a weapon is chosen and
    // confirmed.
    ASSERT_TRUE(RunUntil([&] { return picker && picker->IsShow(); }));
    ASSERT_EQ(picker->ShownSlots().size(), 1u);
    EXPECT_EQ(picker->ShownSlots()[0]->pWeaponKey(), 103106);
    ASSERT_NO_FATAL_FAILURE(Tap(picker->ShownSlots()[0]->gameObject()->Find("Btn")));
    ASSERT_NO_FATAL_FAILURE(Tap(picker->_gbjBtnConfirm.Get()));
    // The second event belongs to this single take; the first was the take-all's.
    ASSERT_TRUE(RunUntil([&] { return Mailbox().pMails().empty() && ear.heard == 2; }));
    EXPECT_TRUE(window->_gbjEmpty->activeSelf());
    bool landed = false;
    // The weapon must be there with a server id above 0, which shows it came with the id the
    // server gave it.
    for (const auto& w : GameData::Instance().pWeaponData().pWeapons())
        if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(w.get());
            ego && ego->GetKey() == 103106 && ego->GetServerID() > 0)
            landed = true;
    EXPECT_TRUE(landed);
    EXPECT_FALSE(reveal->IsShow()) << "no card reveal for a picked weapon";

    // A re-login downloads what the server kept: the same gold, weapons with their ids,
    // abilities and skins as the takes left on the client.
    const Snapshot taken = Take();
    std::optional<bool> player, weapons;
    // The weapons are asked for only after the player download has finished, so the two do not
    // overlap.
    client->GetPlayer([&](bool ok, bool) { player = ok; });
    ASSERT_TRUE(RunUntil([&] { return player.has_value(); }));
    client->GetWeapons([&](bool ok) { weapons = ok; });
    ASSERT_TRUE(RunUntil([&] { return weapons.has_value(); }));
    ASSERT_TRUE(*player && *weapons);
    const Snapshot downloaded = Take();
    EXPECT_EQ(downloaded.gold, taken.gold);
    EXPECT_EQ(downloaded.egos, taken.egos);
    EXPECT_EQ(downloaded.abilities, taken.abilities);
    EXPECT_EQ(downloaded.skins, taken.skins);
    // The comparisons above would also pass if both snapshots lacked the rewards, so the weapon,
    // the ability and the skin are looked for by key.
    EXPECT_TRUE(std::any_of(downloaded.egos.begin(), downloaded.egos.end(),
                            [](const auto& e) { return e.first == 103106 && e.second > 0; }));
    EXPECT_TRUE(downloaded.abilities.count(139002));
    EXPECT_TRUE(downloaded.skins.count(137002));
}

TEST_F(MailWindow, AnExpiredRowSaysSoAndHidesWithoutARequest) {
    ASSERT_TRUE(Put({{4, 500}}, "#text=99101555"));
    ASSERT_NO_FATAL_FAILURE(Reload());
    auto* window = dynamic_cast<UIPanel_Post*>(ui->ShowPanel(EUIPanelType::Post));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    auto rows = window->ShownRows();
    ASSERT_EQ(rows.size(), 1u);
    // Sets only the row's own countdown. The mail in the mailbox and on the server is still valid,
    // so a request sent by mistake would succeed and show up in the gold.
    rows[0]->_remainTime = 0;  // its countdown ran out while the window was open
    const int64_t gold = GameData::Instance().GetGold();
    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->gameObject()->Find("BtnTake")));
    EXPECT_FALSE(rows[0]->gameObject()->activeSelf());
    // The expired row was the only one, so take-all has nothing left to offer.
    EXPECT_TRUE(window->_gbjBtnTakeAll_Disabled->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::SimpleMsg); }, std::chrono::seconds(2)));
    auto* toast = ui->GetPanel(EUIPanelType::SimpleMsg);
    ASSERT_NE(toast, nullptr);
    bool said = false;
    // Looks through all texts of the message panel, so the test does not depend on which child
    // shows the line.
    for (auto* t : toast->gameObject()->GetComponentsInChildren<engine::Text>())
        said = said || t->text() == TableManager::GetString(99101557);
    EXPECT_TRUE(said);
    // Gives a request sent by mistake some frames before the gold is compared.
    driver.RunFrames(10);
    EXPECT_EQ(GameData::Instance().GetGold(), gold) << "nothing was taken";
    // Hiding the row does not remove the mail from the mailbox data.
    EXPECT_EQ(Mailbox().pMails().size(), 1u);
}

// The window closed while a take is under way: the window opened again still takes.
// (The cut-off take once left every later one ignored.)
TEST_F(MailWindow, ATakeCutOffByClosingTheWindowLeavesTheNextTakeWorking) {
    ASSERT_TRUE(Put({{4, 500}}, "#text=99101555"));
    // Two mails, so that one is left for the second take whether or not the first one went
    // through.
    ASSERT_TRUE(Put({{4, 700}}, "#text=99101555"));
    ASSERT_NO_FATAL_FAILURE(Reload());
    auto* window = dynamic_cast<UIPanel_Post*>(ui->ShowPanel(EUIPanelType::Post));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    ASSERT_EQ(window->ShownRows().size(), 2u);
    // The answer takes a while: the window is closed before it comes.
    ASSERT_TRUE(Control(
        {{"action", "fail"}, {"key", "/mail_get_item"}, {"mode", "delay"}, {"ms", "800"}, {"count", "1"}}));
    // The 800 ms delay applies to one request, so this take is held up and the later one is
    // answered at normal speed.
    tap::Tap(window->ShownRows()[0]->gameObject()->Find("BtnTake"));
    driver.RunFrames(3);
    // Makes sure the take is still open when the window closes; otherwise the test would not reach
    // the case it is about.
    ASSERT_FALSE(client->IsAllTaskDone()) << "the take is on its way";
    ui->HidePanel(EUIPanelType::Post);
    // The late answer is waited for with the window closed, so it cannot mix with the take that
    // follows.
    ASSERT_TRUE(RunUntil([&] { return client->IsAllTaskDone(); }));
    driver.RunFrames(10);
    // The number is read and not assumed: 1 if the cut-off take still removed its mail, 2 if it
    // did not. The checks below work from it.
    const size_t left = Mailbox().pMails().size();
    ASSERT_GE(left, 1u);

    window = dynamic_cast<UIPanel_Post*>(ui->ShowPanel(EUIPanelType::Post));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    const auto rows = window->ShownRows();
    // The reopened window must show as many rows as the mailbox has mails.
    ASSERT_EQ(rows.size(), left);
    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->gameObject()->Find("BtnTake")));
    // One mail fewer than before shows that the new take was sent and applied and not ignored.
    EXPECT_TRUE(RunUntil([&] { return Mailbox().pMails().size() == left - 1; }));
}

TEST_F(MailWindow, AnEmptyMailboxSaysSoAndCloses) {
    // No mail was put, so this loads an empty list.
    ASSERT_NO_FATAL_FAILURE(Reload());
    auto* window = dynamic_cast<UIPanel_Post*>(ui->ShowPanel(EUIPanelType::Post));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    // The button is disabled at once, while the message comes later.
    EXPECT_TRUE(window->_gbjBtnTakeAll_Disabled->activeSelf());
    driver.RunFrames(2);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::MessageBox)) << "the message waits half a second";
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::MessageBox); }));
    auto* box = ui->GetPanel(EUIPanelType::MessageBox);
    bool said = false;
    for (auto* t : box->gameObject()->GetComponentsInChildren<engine::Text>())
        said = said || t->text() == TableManager::GetString(99101558);
    EXPECT_TRUE(said);
    // The mailbox stays open behind the message until the player confirms it.
    EXPECT_TRUE(window->IsShow());
    auto* message = dynamic_cast<UIPanel_MessageBox*>(box);
    ASSERT_NE(message, nullptr);
    // Calls the confirm handler directly instead of tapping the button.
    message->OnBtnConfirm(false);
    // The window may take a moment to close, so it gets up to two seconds.
    EXPECT_TRUE(RunUntil([&] { return !window->IsShow(); }, std::chrono::seconds(2)))
        << "closing the message closes the mailbox";
}

}  // namespace
