// The mailbox played against the devserver over HTTP through the window's buttons: three
// mails put by control, take-all that leaves the select-ticket mail, the picker of a single
// take, and the taken-items popup with its card reveal and skin presentation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/DevServerRoad.h"
#include "fixtures/Screens.h"
#include "quests/MailData.h"
#include "quests/UIPanel_Post.h"
#include "quests/UIPanel_Post_Taken.h"
#include "standins/MailPanels.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Post_Taken_GetEgoEffect.h"
#include "weapons/screens/UIPanel_Weapon_Select.h"

namespace {

namespace tap = engine::ui::test;
using EItemType = Table_Enums::EItemType;

class TakeEar : public ObserverSystem::Listener {
public:
    TakeEar() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakePostItem); }
    ~TakeEar() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++heard; }
    int heard = 0;
};

class MailWindow : public testing_support::DevServerRoadTest {
protected:
    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        GameData::Instance().Init(true);
        std::optional<bool> done;
        client->GetPlayer([&](bool ok, bool) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
    }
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
    void Reload() {
        std::optional<bool> done;
        client->GetMail([&](bool ok) { done = ok; });
        ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }
    void Tap(engine::SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy());
        tap::Tap(o);
        driver.RunFrames(2);
    }
    UIPanel_Post_Taken* Popup() {
        return dynamic_cast<UIPanel_Post_Taken*>(ui->GetPanel(EUIPanelType::Post_Taken));
    }
    static MailData& Mailbox() { return GameData::Instance().pMailData(); }
    UIManager* ui = nullptr;
};

TEST_F(MailWindow, TakeAllLeavesTheSelectMailAndAPickTakesItSingly) {
    ASSERT_TRUE(Put({{4, 1000}, {33, 1}}, "#text=99101555"));
    ASSERT_TRUE(Put({{4, 1}, {4, 3000}, {60, 1}}, "#text=99101555"));
    ASSERT_TRUE(Put({{53, 139002}, {56, 137002}}, " #text=99101555 "));
    ASSERT_NO_FATAL_FAILURE(Reload());
    ASSERT_EQ(Mailbox().pMails().size(), 3u);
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
    EXPECT_EQ(rows[1]->_items[0]->_textCount->text(), "");
    EXPECT_EQ(rows[1]->_items[1]->_textCount->text(), "3000");
    const std::string before = rows[0]->_textRemainTime->text();
    EXPECT_FALSE(before.empty());

    TakeEar ear;
    const int presentations = MailStandIn::SkinPresentationCount();
    const int64_t gold = GameData::Instance().GetGold();
    ASSERT_NO_FATAL_FAILURE(Tap(window->_gbjBtnTakeAll.Get()));
    ASSERT_TRUE(RunUntil([&] { return Mailbox().pMails().size() == 1 && ear.heard == 1; }));
    EXPECT_EQ(Mailbox().pMails()[0]->_id, selectMail) << "the select mail stays for a single take";
    EXPECT_EQ(GameData::Instance().GetGold(), gold + 1000)
        << "the first mail's gold, as the server credits it";
    auto* popup = Popup();
    ASSERT_TRUE(popup && popup->IsShow());
    EXPECT_EQ(popup->ShownSlots().size(), 4u) << "ability and skin, then gold and the drawn weapon";
    auto* reveal =
        dynamic_cast<UIPanel_Post_Taken_GetEgoEffect*>(ui->GetPanel(EUIPanelType::Post_Taken_GetEgoEffect));
    ASSERT_TRUE(reveal && reveal->IsShow());
    EXPECT_EQ(reveal->pClosedCardCount(), 1);
    EXPECT_EQ(MailStandIn::SkinPresentationCount(), presentations + 1);
    EXPECT_EQ(GameData::Instance()._skins.size(), 1u) << "the skins reloaded";
    // The one card is opened; the reveal closes itself 3 s after the tap.
    driver.RunFor(1.5, 0.05f);
    ASSERT_NO_FATAL_FAILURE(Tap(reveal->_cards[0].Get()));
    ASSERT_TRUE(RunUntil([&] { return !reveal->IsShow(); }));
    popup->OnBtnCancel(false);

    // The single take of the select mail: the picker offers the six-star Knight only.
    rows = window->ShownRows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(Tap(rows[0]->gameObject()->Find("BtnTake")));
    auto* picker = dynamic_cast<UIPanel_Weapon_Select*>(ui->GetPanel(EUIPanelType::Weapon_Select));
    ASSERT_TRUE(RunUntil([&] { return picker && picker->IsShow(); }));
    ASSERT_EQ(picker->ShownSlots().size(), 1u);
    EXPECT_EQ(picker->ShownSlots()[0]->pWeaponKey(), 103106);
    ASSERT_NO_FATAL_FAILURE(Tap(picker->ShownSlots()[0]->gameObject()->Find("Btn")));
    ASSERT_NO_FATAL_FAILURE(Tap(picker->_gbjBtnConfirm.Get()));
    ASSERT_TRUE(RunUntil([&] { return Mailbox().pMails().empty() && ear.heard == 2; }));
    EXPECT_TRUE(window->_gbjEmpty->activeSelf());
    bool landed = false;
    for (const auto& w : GameData::Instance().pWeaponData().pWeapons())
        if (auto* ego = dynamic_cast<WeaponInfo_Ego*>(w.get());
            ego && ego->GetKey() == 103106 && ego->GetServerID() > 0)
            landed = true;
    EXPECT_TRUE(landed);
    EXPECT_FALSE(reveal->IsShow()) << "no card reveal for a picked weapon";
}

TEST_F(MailWindow, AnEmptyMailboxSaysSoAndCloses) {
    ASSERT_NO_FATAL_FAILURE(Reload());
    auto* window = dynamic_cast<UIPanel_Post*>(ui->ShowPanel(EUIPanelType::Post));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    EXPECT_TRUE(window->_gbjBtnTakeAll_Disabled->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return !roadUI.boxes.empty() || ui->IsShowPanel(EUIPanelType::MessageBox); }));
}

}  // namespace
