// The formation bar played with a finger over the stage-1 party: the four faces and how
// stage changes turn locks into purchase buttons, the badges, bars and cool-down refreshed
// every frame, the active skill fired by a press and release and dropped by sliding off,
// and the purchase refused before the guide mission and without gems; then, over the
// devserver, board weapons dropped on slots, slots dragged sideways and down, and a purchase.
#include <gtest/gtest.h>

#include "FormationFixture.h"
#include "battle/Status.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tables/_101_global_value.h"
#include "ui/UIPanel_DragIcon.h"
#include "ui/UIPanel_PriceBox.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

using namespace formation_test;
using engine::SceneObject;
using Face = UICom_Formation_Slot::EType;
using ObserverSystem::EType;

// An unset reference counts as hidden. Only the object's own switch is read, so a part can count
// as shown while a parent is off.
bool Shown(const engine::Ref<SceneObject>& o) {
    return o && o->activeSelf();
}

// Changes the loaded table row in place. The assertion leaves this helper before a missing row is
// dereferenced, but it does not by itself end the calling test.
void SetGlobal(int32_t key, int64_t value) {
    auto* row = _101_global_value::GetItem(key);
    ASSERT_NE(row, nullptr) << key;
    row->_value1 = value;
}

class FormationFaces : public FormationWorld {};

TEST_F(FormationFaces, EachSlotShowsItsFaceAndAStageReachedTurnsALockIntoAPrice) {
    // Stage and price for slot 1, then for slot 2. The fixture sets the best stage to 40, so slot
    // 1 with stage 5 is for sale at 150, while slot 2 with stage 45 is still locked.
    SetGlobal(101021, 5);
    SetGlobal(101025, 150);
    SetGlobal(101022, 45);
    SetGlobal(101026, 320);
    Weapons().pIsEquipLocks()[1] = true;
    Weapons().pIsEquipLocks()[2] = true;
    // Unlocked but without a weapon, which is the remaining one of the four faces.
    Weapons().GetEquip(3)->pWeapon(nullptr);
    Open();

    struct Case {
        int32_t slot;
        Face face;
        bool isLock;
    };
    for (const Case& c :
         {Case{0, Face::Equip, false}, Case{1, Face::ActiveBtn, true}, Case{2, Face::Lock, true},
          Case{3, Face::UnEquip, false}, Case{4, Face::Equip, false}}) {
        SCOPED_TRACE(c.slot);
        UICom_Formation_Slot* s = Slot(c.slot);
        EXPECT_EQ(s->pType(), c.face);
        EXPECT_EQ(s->IsLock(), c.isLock);
        // The merge board sees a slot through this base class, so the flag read there has to agree
        // with the slot's own answer.
        EXPECT_EQ(static_cast<UICom_Main_Merge_EquipTarget*>(s)->pIsLock(), c.isLock);
        // Exactly the face's own part shows.
        EXPECT_EQ(Shown(s->_equip), c.face == Face::Equip);
        EXPECT_EQ(Shown(s->_unEquip), c.face == Face::UnEquip);
        EXPECT_EQ(Shown(s->_activeBtn), c.face == Face::ActiveBtn);
        EXPECT_EQ(Shown(s->_lock), c.face == Face::Lock);
    }
    EXPECT_EQ(Slot(1)->_activeBtn_needGem->text(), "150");
    EXPECT_EQ(Slot(2)->_lock_needStage->text(), "45\nSTAGE");
    EXPECT_EQ(Slot(4)->pWeapon(), Weapons().GetEquip(4)->pWeapon());

    // A stage change that does not reach the stage keeps the lock; reaching it shows the price.
    Game().SetStageBest(44);
    // The stored best stage is raised before the message goes out. The face is checked with no
    // frame in between, so the slot reacts during the broadcast itself. 44 is one short of the 45
    // that slot 2 needs.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(40, 44));
    EXPECT_EQ(Slot(2)->pType(), Face::Lock);
    Game().SetStageBest(45);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(44, 45));
    EXPECT_EQ(Slot(2)->pType(), Face::ActiveBtn);
    EXPECT_EQ(Slot(2)->_activeBtn_needGem->text(), "320");

    // A bought slot shows empty; a hidden bar hears nothing more.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponSlotActivated(1));
    // The lock flag in WeaponData was not touched, so the face changes on the message alone.
    EXPECT_EQ(Slot(1)->pType(), Face::UnEquip);
    bar->Hide(true);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponSlotActivated(2));
    // Slot 2 was for sale when the bar was hidden and still is, although its activation was
    // announced.
    EXPECT_EQ(Slot(2)->pType(), Face::ActiveBtn);
}

TEST_F(FormationFaces, BadgesFollowTheWeaponEveryFrame) {
    Open();
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(Slot(1)->pWeapon());
    ASSERT_NE(ego, nullptr);
    UICom_Formation_Slot* s = Slot(1);
    struct Case {
        int32_t reinforce;
        bool normal, super;
        const char* text;
    };
    // Levels 1 to 10 use the normal badge, and 11 to 20 use the super badge with the count
    // starting again, so 15 reads "5". The top of each range reads "M": 10 on the normal badge, 20
    // on the super one. Level 0 shows neither.
    for (const Case& c : {Case{15, false, true, "5"}, Case{20, false, true, "M"}, Case{10, true, false, "M"},
                          Case{3, true, false, "3"}, Case{0, false, false, ""}}) {
        SCOPED_TRACE(c.reinforce);
        ego->SetReinforce(c.reinforce);
        // No message is sent after the change; the next frame has to pick it up by itself.
        driver.RunFrame();
        EXPECT_EQ(Shown(s->_equip_reinforce), c.normal);
        EXPECT_EQ(Shown(s->_equip_reinforce_super), c.super);
        if (c.normal) {
            EXPECT_EQ(s->_equip_reinforce_text->text(), c.text);
        }
        if (c.super) {
            EXPECT_EQ(s->_equip_reinforce_super_text->text(), c.text);
        }
    }
    // A level of 0 is written as an empty text, not as "Lv.0" or "+0".
    for (auto [gold, soul, goldText, soulText] : {std::tuple{7, 2, "Lv.7", "+2"}, std::tuple{0, 0, "", ""}}) {
        ego->SetLevelGold(gold);
        ego->SetLevelSoul(soul);
        driver.RunFrame();
        EXPECT_EQ(s->_equip_levelGold_text->text(), goldText);
        EXPECT_EQ(s->_equip_levelSoul_text->text(), soulText);
    }
    // At level 0 the text is empty but its object stays active. Showing or hiding the object
    // belongs to ShowGoldLevel, which works at once without a frame.
    EXPECT_TRUE(Shown(s->_equip_levelGold));
    bar->ShowGoldLevel(false);
    EXPECT_FALSE(Shown(s->_equip_levelGold));

    // The squire's normal weapon has no badges and its picture is never covered.
    UICom_Formation_Slot* squire = Slot(0);
    EXPECT_FALSE(Shown(squire->_equip_reinforce));
    EXPECT_FALSE(Shown(squire->_equip_reinforce_super));
    EXPECT_EQ(squire->_equip_levelSoul_text->text(), "");
    // A full front picture and an empty back one are also what a ready skill looks like, so a
    // weapon without a skill appears permanently ready.
    EXPECT_EQ(squire->_equip_icon_2->fillAmount(), 1.0f);
    EXPECT_EQ(squire->_equip_iconBack_2->fillAmount(), 0.0f);
    EXPECT_EQ(squire->_equip_indexNum->color(), UICom_Formation_Slot::_indexColor_Squire);
}

TEST_F(FormationFaces, AnHpDropFlashesTheBarAndLowersItSmoothly) {
    Open();
    Hero* hero = HeroIn(2);
    ASSERT_NE(hero, nullptr);
    Status* status = hero->pStatus();
    status->_hp = status->pHpMax_Cal();
    // Lets the bar settle at full, so that the drop below starts from exactly 1 and with no flash
    // running.
    driver.RunFrames(3);
    UICom_Formation_Slot* s = Slot(2);
    engine::Image* hp = s->_equip_hp.Get();
    EXPECT_FLOAT_EQ(hp->fillAmount(), 1.0f);
    EXPECT_FALSE(engine::tween::IsTweening(hp));

    status->_hp = status->pHpMax_Cal() / 2;
    const float target = status->pHpPercent();
    driver.RunFrame(0.05f);
    EXPECT_TRUE(engine::tween::IsTweening(hp)) << "the hit flashes the bar";
    // The bar falls by 4 of its full length per second. A frame of 0.05 s takes 0.2, so it stands
    // at 0.8 after the first frame and at 0.6 after the second, still above the target of about
    // one half.
    EXPECT_NEAR(hp->fillAmount(), 1.0f - 4 * 0.05f, 1e-4);
    driver.RunFrame(0.05f);
    EXPECT_NEAR(hp->fillAmount(), 1.0f - 8 * 0.05f, 1e-4);
    // Far more time than the rest of the way needs: without a stop at the target, ten more frames
    // would take off another 2.0.
    driver.RunFrames(10, 0.05f);
    EXPECT_FLOAT_EQ(hp->fillAmount(), target) << "it stops exactly at the hero's HP";
    // The flash is a tween with a length of its own. It must end by itself and leave the picture
    // white, not stuck in the flash colour.
    driver.RunFor(1.0, 0.05f);
    EXPECT_FALSE(engine::tween::IsTweening(hp));
    EXPECT_EQ(hp->color(), engine::Color::white());
}

class FormationSkill : public FormationWorld {
protected:
    // An ego hero with an active skill, ready and with the mana for it.
    Hero* Ready(int32_t i) {
        Hero* hero = HeroIn(i);
        EXPECT_NE(hero, nullptr);
        EXPECT_NE(hero->pActiveSkillInfo(), nullptr);
        hero->InitCoolTime();
        // Fills the mana to the calculated maximum, so a skill that does not fire cannot be blamed
        // on its cost.
        hero->pStatus()->pMp(hero->pStatus()->pMpMax_Cal());
        return hero;
    }
};

TEST_F(FormationSkill, APressAndReleaseFiresTheSkillAndTheCoolDownFillsBackUp) {
    Open();
    Ear skills(EType::OnCharacterSkill);
    Hero* hero = Ready(1);
    UICom_Formation_Slot* s = Slot(1);
    // Read after Ready has filled the mana, so that the drop measured later is the skill's cost.
    const int64_t mp = hero->pStatus()->pMp();
    tap::Press(At(s));
    driver.RunFrames(3);
    EXPECT_TRUE(s->pIsSkillDown());
    // The range is drawn only for a skill aimed at Enys, so what to expect is taken from the
    // skill's own table row.
    EXPECT_EQ(hero->pIsShowEffectSkillRange(),
              hero->pActiveSkillInfo()->_target == Table_Enums::ETarget_Type::Enys);
    EXPECT_LE(hero->pActiveRemainTime(), 0) << "nothing fires while the finger is down";

    tap::Release(At(s));
    driver.RunFrame();
    EXPECT_FALSE(s->pIsSkillDown());
    EXPECT_FALSE(hero->pIsShowEffectSkillRange());
    // The remaining time read just after firing serves as the length of the cool-down for the
    // waits below, so the test does not depend on the skill's table value.
    const double cool = hero->pActiveRemainTime();
    EXPECT_GT(cool, 0);
    EXPECT_LT(hero->pStatus()->pMp(), mp);
    EXPECT_EQ(skills.heard, 1) << "told while the guide missions are not graduated";
    driver.RunFrame();
    // The fill starts near 0 and grows with the time passed, so halfway through the cool-down it
    // is about 0.5. The back picture follows with the same value.
    EXPECT_LT(s->_equip_icon_2->fillAmount(), 0.1f);
    EXPECT_EQ(s->_equip_iconBack_2->fillAmount(), s->_equip_icon_2->fillAmount());
    driver.RunFor(cool / 2, 0.05f);
    EXPECT_NEAR(s->_equip_icon_2->fillAmount(), 0.5f, 0.05f);
    // The extra 0.1 s carries the clock past the end, where the fill must be exactly 1.
    driver.RunFor(cool / 2 + 0.1, 0.05f);
    EXPECT_EQ(s->_equip_icon_2->fillAmount(), 1.0f);

    // Once graduated the press fires without the message.
    Missions().pIsGraduation(true);
    // The first shot used up mana and started the cool-down, so the hero has to be made ready
    // again. Otherwise the second press would fail for that reason.
    Ready(1);
    tap::TapScreen(At(s));
    driver.RunFrames(3);
    EXPECT_GT(hero->pActiveRemainTime(), 0);
    EXPECT_EQ(skills.heard, 1);
}

TEST_F(FormationSkill, ACoolingHeroTakesNoPressAndSlidingOffBeforeLiftingFiresNothing) {
    Open();
    Ear skills(EType::OnCharacterSkill);
    // Cooling down: the press is not taken.
    Hero* cooling = Ready(3);
    // Puts the full cool-down back on the hero, so that the press meets a skill that is not ready.
    cooling->ChangeCoolTimeToMax();
    const double remain = cooling->pActiveRemainTime();
    ASSERT_GT(remain, 0);
    tap::TapScreen(At(Slot(3)));
    driver.RunFrame();
    EXPECT_FALSE(Slot(3)->pIsSkillDown());
    // Time has to pass for the comparison to mean something: the remainder shrinks if the press
    // was ignored and jumps back up if it started the skill again.
    driver.RunFrame();
    EXPECT_LT(cooling->pActiveRemainTime(), remain) << "not restarted";

    // Pressed, slid off onto the neighbour and lifted there.
    Hero* hero = Ready(4);
    const int64_t mp = hero->pStatus()->pMp();
    tap::Press(At(Slot(4)));
    driver.RunFrames(2);
    ASSERT_TRUE(Slot(4)->pIsSkillDown());
    tap::MoveTo(At(Slot(4)), At(Slot(5)), 3);
    driver.RunFrames(5);
    // Leaving the slot already drops the press, before the finger is lifted. The release over slot
    // 5 then finds nothing to fire, and the message count shows that slot 5 did not fire either.
    EXPECT_FALSE(Slot(4)->pIsSkillDown());
    EXPECT_FALSE(hero->pIsShowEffectSkillRange());
    tap::Release(At(Slot(5)));
    driver.RunFrames(2);
    EXPECT_LE(hero->pActiveRemainTime(), 0);
    EXPECT_EQ(hero->pStatus()->pMp(), mp);
    EXPECT_EQ(skills.heard, 0);

    // With skill presses switched off a press is only a press.
    bar->SetUseSkillAble(false);
    tap::TapScreen(At(Slot(4)));
    driver.RunFrames(3);
    // The hero is still ready with full mana, since nothing has fired so far. Only the switch on
    // the bar can have stopped this press.
    EXPECT_LE(hero->pActiveRemainTime(), 0);
}

TEST_F(FormationSkill, TheStageEndDropsAHeldPress) {
    Open();
    Hero* hero = Ready(2);
    tap::Press(At(Slot(2)));
    driver.RunFrames(2);
    ASSERT_TRUE(Slot(2)->pIsSkillDown());
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnEndStage());
    // The press is dropped during the broadcast, with no frame run. The finger is still down at
    // this point, and lifting it over the same slot afterwards must not fire the skill.
    EXPECT_FALSE(Slot(2)->pIsSkillDown());
    EXPECT_FALSE(hero->pIsShowEffectSkillRange());
    tap::Release(At(Slot(2)));
    driver.RunFrames(2);
    EXPECT_LE(hero->pActiveRemainTime(), 0);
}

class FormationBuy : public FormationWorld {
protected:
    // The prices, locks and empty slots are prepared before the bar opens, because it takes its
    // faces from them when shown. Only slots 1 and 3 are for sale.
    void SetUp() override {
        FormationWorld::SetUp();
        SetGlobal(101025, 150);
        SetGlobal(101027, 400);
        for (int32_t i : {1, 3}) {
            Weapons().pIsEquipLocks()[static_cast<size_t>(i)] = true;
            Weapons().GetEquip(i)->pWeapon(nullptr);
        }
        Open();
    }
    // A panel that exists but is hidden counts as no price box, so a box closed earlier is not
    // taken for a new one.
    UIPanel_PriceBox* PriceBox() const {
        auto* box = dynamic_cast<UIPanel_PriceBox*>(fight.ui->FindPanel(EUIPanelType::PriceBox));
        return box && box->IsShow() ? box : nullptr;
    }
    void Buy(int32_t i) {
        // Stops before the tap if the slot does not offer a purchase. Without this, a wrong face
        // would look like a purchase that was refused.
        ASSERT_EQ(Slot(i)->pType(), Face::ActiveBtn);
        tap::Tap(Slot(i)->_activeBtn.Get());
        driver.RunFrames(3);
    }
};

TEST_F(FormationBuy, TheGuideMissionAndTheGemsComeBeforeThePriceBox) {
    Game().SetGem(0);
    // Slots 2 to 5 wait for guide mission 10; slot 1 never does.
    Buy(3);
    // There are no gems either, so this toast also shows the order of the checks: the mission is
    // looked at before the gems.
    EXPECT_EQ(Toast(), Text(UICom_Formation_Slot::kTextNeedMission));
    Buy(1);
    EXPECT_EQ(Toast(), Text(UICom_Formation_Slot::kTextNoGem));
    EXPECT_EQ(PriceBox(), nullptr);

    // One gem short of the price of 150 is still refused; exactly 150 is enough.
    Game().SetGem(149);
    Buy(1);
    EXPECT_EQ(PriceBox(), nullptr);
    Game().SetGem(150);
    Buy(1);
    UIPanel_PriceBox* box = PriceBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->_textMsg->text(), Text(UICom_Formation_Slot::kTextPriceMsg));
    const auto& gem = box->_btns[static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem))];
    EXPECT_TRUE(gem._gbj->activeSelf());
    EXPECT_EQ(gem._textPrice->text(), "150");
    EXPECT_EQ(gem._textPriceTitle->text(), Text(UICom_Formation_Slot::kTextPriceTitle));
    driver.RunFor(0.6);
    tap::Tap(box->pGbj()->Find("Container/BtnCancel"));
    driver.RunFrames(3);
    // The box was cancelled, so neither the slot nor the gems may have changed.
    EXPECT_EQ(Slot(1)->pType(), Face::ActiveBtn) << "nothing is bought without the server";
    EXPECT_EQ(Game().GetGem(), 150);

    // Guide mission 10 done, or the missions graduated, opens slots 2 to 5.
    for (bool graduated : {false, true}) {
        SCOPED_TRACE(graduated);
        // Each pass meets just one of the two conditions. In the first the mission is complete and
        // the player not graduated; in the second the progress is back to 0 and only the
        // graduation counts.
        Missions().pDicItem().at(10)->_progress =
            graduated ? 0 : Missions().pDicItem().at(10)->_tableInfo->_condition;
        Missions().pIsGraduation(graduated);
        // Exactly the price of slot 3, so the gems are no obstacle.
        Game().SetGem(400);
        driver.RunFor(0.6);
        Buy(3);
        ASSERT_NE(PriceBox(), nullptr);
        EXPECT_EQ(PriceBox()->_btns[2]._textPrice->text(), "400");
        driver.RunFor(0.6);
        tap::Tap(PriceBox()->pGbj()->Find("Container/BtnCancel"));
        driver.RunFrames(3);
    }
}

TEST_F(FormationBuy, ASlotBelowItsStageShowsTheStageAndTakesNoPurchase) {
    // Stage 50 lies above the fixture's best stage of 40, which turns slot 1 from for sale back to
    // locked.
    SetGlobal(101021, 50);
    Game().SetGem(1000);
    // The bar was opened in SetUp and nobody announces a change in the table, so the slots have to
    // be told to read it again.
    bar->Update_Slots();
    ASSERT_EQ(Slot(1)->pType(), Face::Lock);
    EXPECT_EQ(Slot(1)->_lock_needStage->text(), "50\nSTAGE");
    // Taps the slot as a whole, since the purchase button is not showing on this face. With 1000
    // gems in hand, only the stage can stop the purchase.
    tap::Tap(Slot(1)->gameObject());
    driver.RunFrames(3);
    EXPECT_EQ(PriceBox(), nullptr);
    EXPECT_EQ(Toast(), "");
    EXPECT_EQ(Slot(1)->pType(), Face::Lock);
}

class FormationRoadPlay : public FormationRoad {
protected:
    // The first board weapon of that normal index.
    static std::shared_ptr<WeaponInfo> OnBoardOfIndex(int32_t index) {
        // Looks the weapon up by type and index and not by pointer, so it also finds the weapon
        // after a restart has loaded the account again.
        for (const auto& w : Weapons().pWeapons())
            if (w->GetWeaponType() == Table_Enums::EWeaponType::Normal && w->GetIndex() == index) return w;
        return nullptr;
    }
    size_t Asked(const std::string& path) const { return testing_support::Count(Requests(), path); }
};

TEST_F(FormationRoadPlay, ADroppedBoardWeaponIsEquippedAndDraggedOffItSwapsOrGoesBackOnTheBoard) {
    // The first entry creates the account on the server. Its weapons can be changed only after
    // that, and the client sees the change when it starts again.
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("clear_weapons", ThisDevice());
        Control("grant_normal_weapon", ThisDevice({{"index", "2"}, {"slot", "0"}}));
        Control("grant_normal_weapon", ThisDevice({{"index", "4"}}));
        Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}, {"lock_2", "0"}}));
    }));
    const auto squire = Equipped(0);
    ASSERT_NE(squire, nullptr);
    const auto four = OnBoardOfIndex(4);
    ASSERT_NE(four, nullptr);
    ASSERT_NE(Board()->GetSlot(four), nullptr);
    EXPECT_EQ(Slot(0)->pType(), Face::Equip);
    EXPECT_EQ(Slot(1)->pType(), Face::UnEquip);
    EXPECT_EQ(Slot(2)->pType(), Face::UnEquip);

    // Held over the empty slot 1 the slot previews it; a refused drop brings both back.
    Control("fail", {{"key", "/equip_weapon"}, {"mode", "game_status"}, {"status", "-3"}, {"count", "1"}});
    ASSERT_NO_FATAL_FAILURE(WaitForTheField());
    // The drag is done step by step here, not with Drag, so that the preview can be checked while
    // the finger is still down.
    tap::Press(Screen(four));
    tap::MoveTo(Screen(four), Screen(Slot(1)), 6);
    driver.RunFrames(8);
    EXPECT_TRUE(Slot(1)->pIsPreview());
    EXPECT_TRUE(Slot(1)->_equip->activeSelf()) << "the board weapon shows in the slot";
    EXPECT_EQ(Slot(1)->_equip_icon_1->sprite(),
              ResourceManager::Instance()->GetSprite_Weapon_XL(four->GetKey()));
    tap::Release(Screen(Slot(1)));
    // The one refusal ordered from the server, status -3, brings up a message box. It has to be
    // answered before the screen can be used again.
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_TRUE(
        Run([&] { return Board()->GetSlot(four) && Board()->GetSlot(four)->gameObject()->activeSelf(); }));
    EXPECT_EQ(Equipped(1), nullptr);
    EXPECT_EQ(Slot(1)->pType(), Face::UnEquip);
    EXPECT_FALSE(Slot(1)->pIsPreview());
    EXPECT_FALSE(Slot(1)->_equip->activeSelf());
    // The shine belongs to a successful equip, so a preview followed by a refusal must not have
    // played it.
    EXPECT_EQ(Slot(1)->_equip_shine->PlayCount(), 0);

    // Dropped again: the server equips it, the slot shows it with a flash and a shine.
    Idle(0.5);
    ASSERT_NO_FATAL_FAILURE(Drag(Screen(four), Screen(Slot(1))));
    ASSERT_TRUE(Run([&] { return Equipped(1) == four; })) << testing::PrintToString(boxes);
    EXPECT_FALSE(OnBoard(four));
    EXPECT_EQ(Board()->GetSlot(four), nullptr);
    EXPECT_EQ(Slot(1)->pType(), Face::Equip);
    EXPECT_EQ(Slot(1)->pWeapon(), four);
    EXPECT_FALSE(Slot(1)->pIsPreview());
    EXPECT_EQ(Slot(1)->_equip_shine->PlayCount(), 1);
    EXPECT_TRUE(engine::tween::IsTweening(Slot(1)->_equip_icon_4.Get()));
    // The refused request and the successful one; both reached the server.
    EXPECT_EQ(Asked("/equip_weapon"), 2u);

    // Sideways onto slot 2: the two slots swap.
    ASSERT_NO_FATAL_FAILURE(Drag(Screen(Slot(1)), Screen(Slot(2))));
    // Swapping with an empty slot is a move: the weapon is in slot 2 afterwards, slot 1 is empty,
    // and a single request was needed.
    ASSERT_TRUE(Run([&] { return Equipped(2) == four; })) << testing::PrintToString(boxes);
    EXPECT_EQ(Equipped(1), nullptr);
    EXPECT_EQ(Slot(1)->pType(), Face::UnEquip);
    EXPECT_EQ(Slot(2)->pWeapon(), four);
    EXPECT_EQ(Asked("/swap_weapon"), 1u);

    // Over a neighbour and then off the bar: nothing is asked and the face comes back.
    auto* icon = testing_support::Panel<UIPanel_DragIcon>(EUIPanelType::DragIcon);
    // Continues the line from the board's centre through slot 3 by half its length, which ends
    // beyond the bar on the side away from the board. With the centre at height 400 and the slot
    // at 100, the point is at -50.
    const Vec2 off = Screen(Slot(3)) + (Screen(Slot(3)) - Screen(Vec2{0, 0})) * 0.5f;
    ASSERT_NO_FATAL_FAILURE(WaitForTheField());
    tap::Press(Screen(Slot(2)));
    tap::MoveTo(Screen(Slot(2)), Screen(Slot(3)), 4);
    driver.RunFrames(5);
    EXPECT_TRUE(icon->pGbjIcon()->activeInHierarchy()) << "the weapon follows the finger";
    EXPECT_TRUE(Slot(2)->pIsPreview()) << "and its slot looks empty";
    tap::MoveTo(Screen(Slot(3)), off, 3);
    tap::Release(off);
    driver.RunFrames(5);
    Idle(0.3);
    EXPECT_FALSE(icon->pGbjIcon()->activeSelf());
    EXPECT_EQ(Slot(2)->pType(), Face::Equip);
    EXPECT_FALSE(Slot(2)->pIsPreview());
    // Still the one swap from before. Passing over slot 3 sends nothing, because only the place
    // where the finger is lifted counts.
    EXPECT_EQ(Asked("/swap_weapon"), 1u);
    EXPECT_EQ(Asked("/unequip_weapon"), 0u);

    // Down past the board's right edge: unequipped, and put down inside the merge area.
    const engine::Rect area = Board()->pMergeArea();
    // The drop point is 35 units beyond the right edge of the merge area, so the weapon's x has to
    // be pulled back to that edge.
    ASSERT_NO_FATAL_FAILURE(Drag(Screen(Slot(2)), Screen(Vec2{area.xMax() + 35, -100})));
    ASSERT_TRUE(Run([&] { return OnBoard(four); })) << testing::PrintToString(boxes);
    EXPECT_EQ(Equipped(2), nullptr);
    EXPECT_EQ(Slot(2)->pType(), Face::UnEquip);
    // The x is cut to the edge and can be compared exactly. The y only went through the conversion
    // to screen points and back, so it gets a tolerance.
    EXPECT_EQ(four->pPos().x, area.xMax());
    EXPECT_NEAR(four->pPos().y, -100, 1.0f);
    ASSERT_NE(Board()->GetSlot(four), nullptr);
    EXPECT_EQ(Board()->GetSlot(four)->gameObject()->localPosition().xy(), four->pPos());

    // The last equipped weapon stays where it is.
    ASSERT_NO_FATAL_FAILURE(Drag(Screen(Slot(0)), Screen(Vec2{0, 0})));
    // The client refuses this one by itself with a toast, so the number of unequip requests below
    // stays at 1.
    ASSERT_TRUE(Run([&] { return Toast() == TableManager::GetString(99101400); }));
    EXPECT_EQ(Equipped(0), squire);
    EXPECT_EQ(Slot(0)->pType(), Face::Equip);
    EXPECT_FALSE(Slot(0)->pIsPreview());
    EXPECT_EQ(Asked("/unequip_weapon"), 1u);

    // The server holds the same formation and board.
    const int32_t squireKey = squire->GetKey();
    ASSERT_NO_FATAL_FAILURE(Restart());
    // After the restart the formation comes from the server, so these checks show that the swaps
    // and the unequip were stored there and not only in the client.
    ASSERT_NE(Equipped(0), nullptr);
    EXPECT_EQ(Equipped(0)->GetKey(), squireKey);
    for (int32_t i = 1; i < GlobalDefines::_equipMax; ++i) EXPECT_EQ(Equipped(i), nullptr) << i;
    EXPECT_NE(OnBoardOfIndex(4), nullptr);
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

TEST_F(FormationRoadPlay, ASlotIsBoughtAfterGuideMissionTenForItsGemsThroughTheServer) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("set_currency", ThisDevice({{"currency", "gem"}, {"value", "500"}}));
    }));
    ASSERT_EQ(Slot(3)->pType(), Face::ActiveBtn);
    const int32_t price = UICom_Formation_Slot::GetPrice(3);
    // Enough gems are on hand, so the refusal that follows can only come from the mission.
    ASSERT_GE(GameData::Instance().GetGem(), price);

    ASSERT_NO_FATAL_FAILURE(Tap(Slot(3)->_activeBtn.Get()));
    ASSERT_TRUE(
        Run([] { return Toast() == TableManager::GetString(UICom_Formation_Slot::kTextNeedMission); }));
    EXPECT_EQ(PriceBox(), nullptr);
    EXPECT_EQ(Asked("/activate_weapon_slot"), 0u);

    // Completing the missions through 18 includes mission 10, which slot 3 waits for. The restart
    // makes the client load that progress.
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("set_guide_missions", ThisDevice({{"complete_through", "18"}}));
    }));
    // Read again after the restart and just before buying, so the difference below is the price
    // alone.
    const int64_t gems = GameData::Instance().GetGem();
    ASSERT_NO_FATAL_FAILURE(Tap(Slot(3)->_activeBtn.Get()));
    ASSERT_TRUE(Run([] { return PriceBox() != nullptr; }));
    UIPanel_PriceBox* box = PriceBox();
    Settle(box);
    ASSERT_NO_FATAL_FAILURE(
        Tap(box->_btns[static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem))]._gbj.Get()));
    // The face changes only after the reply has come back, so waiting for it also makes the gem
    // and lock checks below valid.
    ASSERT_TRUE(Run([this] { return Slot(3)->pType() == Face::UnEquip; })) << testing::PrintToString(boxes);
    EXPECT_EQ(GameData::Instance().GetGem(), gems - price);
    EXPECT_FALSE(Weapons().pIsEquipLocks()[3]);
    EXPECT_EQ(Asked("/activate_weapon_slot"), 1u);

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(Slot(3)->pType(), Face::UnEquip);
    // The restarted client has the gem count from the server, which must have taken the price
    // exactly once.
    EXPECT_EQ(GameData::Instance().GetGem(), gems - price);
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

}  // namespace
