// The two weapon screens the mailbox opens, driven through their buttons: the weapon picker
// with its preview and its answers, and the card reveal of weapons from ticket mail with its
// dealing times, serialised taps, top row, final spread and its close on real time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WeaponScreenFixture.h"
#include "engine/frame/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Post_Taken_GetEgoEffect.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_Select.h"

namespace {

namespace tap = engine::ui::test;
using engine::SceneObject;
using Table_Enums::EItemType;

class WeaponPicker : public weapon_test::WeaponScreenTest {
protected:
    UIPanel_Weapon_Select* Picker() { return Panel<UIPanel_Weapon_Select>(EUIPanelType::Weapon_Select); }
    UIPanel_Weapon_Detail* Preview() {
        auto* d = dynamic_cast<UIPanel_Weapon_Detail*>(Manager().FindPanel(EUIPanelType::WeaponDetail_2));
        return d && d->IsShow() ? d : nullptr;
    }
    void Open(const std::vector<int32_t>& keys) {
        Manager().ShowPanel(EUIPanelType::Weapon_Select);
        Picker()->Init(keys, [this](int32_t key) { answers.push_back(key); });
        driver.RunFor(0.5, 0.05f);
    }
    void Press(SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        tap::Tap(button);
        driver.RunFor(0.4, 0.05f);
    }
    void Pick(size_t slot) {
        ASSERT_NO_FATAL_FAILURE(Press(Picker()->ShownSlots().at(slot)->gameObject()->Find("Btn")));
    }
    bool Confirmable() {
        return Picker()->_gbjBtnConfirm->activeSelf() && !Picker()->_gbjBtnConfirm_Deactivated->activeSelf();
    }
    std::vector<int32_t> answers;
};

TEST_F(WeaponPicker, ConfirmFollowsAPickWhoseWeaponThePreviewShowsAndCancelClosesBoth) {
    ASSERT_NO_FATAL_FAILURE(Open({103101, 103106, 103150}));
    const auto slots = Picker()->ShownSlots();
    ASSERT_EQ(slots.size(), 3u);
    // Stars by grade; the frame only above five stars.
    struct Case {
        size_t slot;
        int32_t stars;
        bool frame;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 6, true}, Case{2, 6, true}}) {
        SCOPED_TRACE(c.slot);
        int32_t shown = 0;
        for (const auto& star : slots[c.slot]->_gbjStars) shown += star->activeSelf();
        EXPECT_EQ(shown, c.stars);
        EXPECT_EQ(slots[c.slot]->_gbjFrame->activeSelf(), c.frame);
        EXPECT_FALSE(slots[c.slot]->_gbjSelected->activeSelf());
    }
    EXPECT_FALSE(Confirmable());
    EXPECT_EQ(Preview(), nullptr);

    ASSERT_NO_FATAL_FAILURE(Pick(0));
    EXPECT_TRUE(Confirmable());
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Preview()->pWeapon()->GetKey(), 103101);
    EXPECT_TRUE(Preview()->pIsHideMenu());
    // A second pick moves the mark and the preview.
    ASSERT_NO_FATAL_FAILURE(Pick(1));
    EXPECT_FALSE(slots[0]->_gbjSelected->activeSelf());
    EXPECT_TRUE(slots[1]->_gbjSelected->activeSelf());
    EXPECT_EQ(Preview()->pWeapon()->GetKey(), 103106);

    // Confirm answers the key and leaves the closing to the caller.
    ASSERT_NO_FATAL_FAILURE(Press(Picker()->_gbjBtnConfirm.Get()));
    EXPECT_EQ(answers, std::vector<int32_t>{103106});
    EXPECT_TRUE(Picker()->IsShow());
    // Cancel answers 0 and closes the picker and the preview.
    ASSERT_NO_FATAL_FAILURE(Press(Picker()->gameObject()->Find("Container/BtnCancel")));
    EXPECT_EQ(answers, (std::vector<int32_t>{103106, 0}));
    EXPECT_FALSE(Picker()->IsShow());
    EXPECT_EQ(Preview(), nullptr);

    // A new choice reuses the slots; an empty list shows none and only the back key ends it.
    ASSERT_NO_FATAL_FAILURE(Open({}));
    EXPECT_TRUE(Picker()->ShownSlots().empty());
    EXPECT_FALSE(Confirmable());
    EXPECT_TRUE(Picker()->HideByBackButton());
    EXPECT_EQ(answers.back(), 0);
    EXPECT_FALSE(Picker()->IsShow());
}

class EgoReveal : public weapon_test::WeaponScreenTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WeaponScreenTest::TearDown();
    }
    UIPanel_Post_Taken_GetEgoEffect* Reveal() {
        return Panel<UIPanel_Post_Taken_GetEgoEffect>(EUIPanelType::Post_Taken_GetEgoEffect);
    }
    static std::shared_ptr<WeaponInfo> Ego(int32_t key) {
        return std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(key), 0, ECampType::Player,
                                                WeaponInfo_Ego::Bonus{});
    }
    // Shown and fed the way the mail's taken-items popup does it.
    void Open(const std::vector<EItemType>& items, const std::vector<int32_t>& keys) {
        Manager().ShowPanel(EUIPanelType::Post_Taken_GetEgoEffect);
        Reveal()->_event_close = [this] { ++closes; };
        std::vector<MailData::MailItem> mail;
        for (EItemType t : items) mail.push_back({t, 1});
        std::vector<std::shared_ptr<WeaponInfo>> egos;
        for (int32_t k : keys) egos.push_back(Ego(k));
        Reveal()->Init(mail, egos);
    }
    SceneObject* Card(int32_t i) { return Reveal()->_cards[static_cast<size_t>(i)].Get(); }
    float CardX(int32_t i) { return engine::RectTransform::Of(Card(i))->anchoredPosition().x; }
    float PlaceX(int32_t i) {
        return Reveal()->_cards_pos[static_cast<size_t>(i)]->gameObject()->localPosition().x;
    }
    bool Open(int32_t i) {
        return Card(i)
            ->GetComponent<UICom_Post_Taken_GetEgoEffect_Card>()
            ->_card_open_frame->gameObject()
            ->activeSelf();
    }
    void TapCard(int32_t i) {
        tap::Tap(Card(i));
        driver.RunFrames(2, 0.01f);  // press, then release
    }
    std::vector<SceneObject*> Opened() {
        std::vector<SceneObject*> out;
        for (const auto& c : Reveal()->pOpenCards()) out.push_back(c.Get());
        return out;
    }
    int closes = 0;
};

TEST_F(EgoReveal, ThreeTicketsDealOnTheirTimesAndTapsWaitForTheCardOnItsWay) {
    Open({EItemType::Random_ego_ticket, EItemType::Random_honor_ticket, EItemType::Random_6ego_weapon_ticket},
         {103101, 103205, 103106});
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Reveal()->_cards_pos[i]->gameObject()->activeSelf(), i < 3);
        EXPECT_EQ(Reveal()->_cards_pos_top[i]->gameObject()->activeSelf(), i < 3);
        EXPECT_EQ(Card(i)->activeSelf(), i < 3);
    }
    EXPECT_FLOAT_EQ(Reveal()->_card_layout->spacing(), 10);
    EXPECT_LT(PlaceX(0), PlaceX(1));
    // Card i starts at 1 + 0.075 i s and lands 0.175 s later, at any game speed.
    // Card i waits at 1000 until 1 + 0.075 i s and lands 0.175 s later, at any game speed.
    engine::Time::SetTimeScale(0);
    enum State { Waiting, Moving, Landed };
    struct Moment {
        double at;
        State cards[3];
    };
    const Moment moments[] = {{0.99, {Waiting, Waiting, Waiting}}, {1.065, {Moving, Waiting, Waiting}},
                              {1.14, {Moving, Moving, Waiting}},   {1.185, {Landed, Moving, Moving}},
                              {1.26, {Landed, Landed, Moving}},    {1.335, {Landed, Landed, Landed}}};
    double t = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        while (t < m.at - 1e-9) {
            driver.RunFrame(0.005f);
            t += 0.005;
        }
        for (int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            switch (m.cards[i]) {
                case Waiting:
                    EXPECT_FLOAT_EQ(CardX(i), 1000);
                    break;
                case Moving:
                    EXPECT_TRUE(CardX(i) < 999 && CardX(i) > PlaceX(i) + 1) << CardX(i);
                    break;
                case Landed:
                    EXPECT_NEAR(CardX(i), PlaceX(i), 0.01);
                    break;
            }
        }
    }
    engine::Time::SetTimeScale(1);
    driver.RunFor(0.3, 0.01f);

    // A tap while a card is on its way to the middle is ignored; once it has flipped the
    // next one may go, before the first reached the top row.
    TapCard(2);
    EXPECT_TRUE(Reveal()->pCardOpenAnimation());
    TapCard(0);
    EXPECT_EQ(Reveal()->pClosedCardCount(), 2);
    driver.RunFor(0.2, 0.01f);
    EXPECT_TRUE(Open(2));
    EXPECT_TRUE(Card(2)->GetComponent<UICom_Post_Taken_GetEgoEffect_Card>()->_rarity[5]->activeSelf());
    TapCard(0);
    EXPECT_EQ(Reveal()->pClosedCardCount(), 1);
    driver.RunFor(0.2, 0.01f);
    TapCard(1);
    driver.RunFor(1.5, 0.01f);
    // Opened in the order 2, 0, 1: they take the top places 0, 1, 2 in that order.
    EXPECT_EQ(Opened(), (std::vector<SceneObject*>{Card(2), Card(0), Card(1)}));
    for (int32_t k = 0; k < 3; ++k) {
        const auto top = Reveal()->_cards_pos_top[k]->gameObject()->position();
        EXPECT_NEAR(Opened()[k]->position().x, top.x, 1e-3);
        EXPECT_NEAR(Opened()[k]->position().y, top.y, 1e-3);
    }
    EXPECT_EQ(Reveal()->pOpenedCardCount(), 3);
}

TEST_F(EgoReveal, ThePanelClosesThreeRealSecondsAfterTheLastTapWhateverElseTheMailHeld) {
    struct Case {
        const char* what;
        std::vector<EItemType> items;
        std::vector<int32_t> keys;
        int32_t cards;
        float timeScale;
    };
    const std::vector<Case> cases = {
        {"two tickets", {EItemType::Random_ego_ticket, EItemType::Random_ego_ticket}, {103101, 103102}, 2, 1},
        {"paused", {EItemType::Random_ego_ticket, EItemType::Random_ego_ticket}, {103101, 103102}, 2, 0},
        {"gold beside the tickets",
         {EItemType::Gold, EItemType::Random_ego_ticket, EItemType::Random_normal_ticket},
         {103101, 103102},
         2,
         1},
        {"more tickets than weapons",
         {EItemType::Random_ego_ticket, EItemType::Random_ego_ticket, EItemType::Random_ego_ticket},
         {103101, 103102},
         2,
         1},
        {"seven tickets",
         std::vector<EItemType>(7, EItemType::Random_ego_ticket),
         {103101, 103102, 103103, 103104, 103105, 103106, 103201},
         5,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closes = 0;
        Open(c.items, c.keys);
        EXPECT_EQ(Reveal()->pClosedCardCount(), c.cards);
        int32_t shown = 0;
        for (int32_t i = 0; i < 5; ++i) shown += Card(i)->activeSelf();
        EXPECT_EQ(shown, c.cards);
        engine::Time::SetTimeScale(c.timeScale);
        driver.RunFor(1.6, 0.02f);
        // From the last dealt down: with five, the cards overlap and the later lie on top.
        for (int32_t i = c.cards - 1; i >= 0; --i) {
            TapCard(i);
            driver.RunFor(0.2, 0.02f);
        }
        EXPECT_EQ(Reveal()->pClosedCardCount(), 0);
        driver.RunFor(3.0 - 0.2 - 0.1, 0.02f);
        EXPECT_TRUE(Reveal()->IsShow());
        EXPECT_EQ(closes, 0);
        driver.RunFor(0.3, 0.02f);
        EXPECT_FALSE(Reveal()->IsShow());
        EXPECT_EQ(closes, 1);
        driver.RunFor(3.5, 0.05f);
        EXPECT_EQ(closes, 1);
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(EgoReveal, FiveOpenedCardsSpreadWithTheMiddleOneHighestAndANewShowKeepsThePanel) {
    Open(std::vector<EItemType>(5, EItemType::Random_ego_ticket), {103101, 103102, 103103, 103104, 103105});
    EXPECT_FLOAT_EQ(Reveal()->_card_layout->spacing(), -100);
    driver.RunFor(1.6, 0.02f);
    for (int32_t i = 4; i >= 0; --i) {
        TapCard(i);
        driver.RunFor(0.2, 0.02f);
    }
    driver.RunFor(1.2, 0.02f);
    const float ys[] = {20, 290, 560, 290, 20};
    for (int32_t k = 0; k < 5; ++k) EXPECT_NEAR(Opened()[k]->localPosition().y, ys[k], 1e-3) << k;
    // A new showing before the close cancels it.
    Reveal()->Hide(true);
    Manager().ShowPanel(EUIPanelType::Post_Taken_GetEgoEffect);
    driver.RunFor(3.0, 0.05f);
    EXPECT_TRUE(Reveal()->IsShow());
    EXPECT_EQ(closes, 0);
}

}  // namespace
