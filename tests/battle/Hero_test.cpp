// Heroes as the fight sees them: damage and death, the active skill's refusals and their
// messages, the cool-time countdowns, the weapon binding and re-arming, the weapon image
// in the hand and the HP/MP bar.
#include <gtest/gtest.h>

#include <string>

#include "HeroFixture.h"
#include "battle/HeroManager.h"
#include "engine/platform/Device.h"
#include "fixtures/BuiltTexts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace {

using hero_test::HeroWorld;
using Table_Enums::ECharSlotType;
using Table_Enums::EJobType;

// Spawns heroes from the HeroWorld fixture, then strikes, kills, re-arms and despawns them by
// direct calls, and reads the outcome from their status, state machine, countdowns and bar. Time
// is advanced by hand through RunFor and driver.RunFrames, so a check right after a call sees its
// immediate effect, and a check after a run sees what the frames made of it. HeroSkillRefusals
// extends the base fixture with texts and a UI manager, because a refused skill is told as a toast
// and has to be read back from the panel.
class HeroTest : public HeroWorld {
protected:
    // Needs a hero that is still spawned: Despawn leaves pStatus null, so the despawn test reads
    // pStatus directly instead of coming through here.
    Status& StatusOf(Hero* hero) { return *hero->pStatus(); }
    float BarAlpha(Hero* hero) { return hero->pHeroInfo()->_sprHp->color().a; }
};

// Death takes more damage than there is HP left. From 100 HP, 100 damage leaves a living hero at
// 0, while 101 kills and the stored HP reads 0, not -1. Both end at 0, so the HP alone cannot tell
// a dead hero from a living one; IsDied has to be asked.
TEST_F(HeroTest, DamageKillsOnlyBelowZeroAndNeverThroughTheNoDamageFlag) {
    struct Case {
        const char* name;
        bool noDamage;
        int64_t damage;
        int64_t hpAfter;
        bool dies;
    };
    const Case cases[] = {
        {"to exactly zero", false, 100, 0, false},
        {"below zero", false, 101, 0, true},
        {"shielded", true, 500, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
        // The numbers in the table count from 100 HP, so another start value stops the test here.
        ASSERT_EQ(StatusOf(hero)._hp, 100);
        hero->pIsNoDamage(c.noDamage);
        // The list of deaths belongs to the fixture and outlasts a case; uncleared, it would add
        // an earlier hero's death to the count below.
        _hits.deaths.clear();
        hero->Damage(c.damage);
        EXPECT_EQ(StatusOf(hero)._hp, c.hpAfter);
        EXPECT_EQ(hero->IsDied(), c.dies);
        // No frame has run since Damage, so the change to Die and the reported death come from the
        // call itself.
        EXPECT_EQ(hero->GetCurrentStateID(), c.dies ? EHeroState::Die : EHeroState::Idle);
        EXPECT_EQ(_hits.deaths.size(), c.dies ? 1u : 0u);
        hero->Despawn();
    }
}

TEST_F(HeroTest, TheBarOfAHeroAtZeroHpFadesHalfASecondLater) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    RunFor(0.1f);
    hero->Damage(100);
    ASSERT_FALSE(hero->IsDied());
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(BarAlpha(hero), 1.0f);
    // This ends 0.85 s after the hit, by which time the fade must be over; at 0.4 s it had not
    // begun.
    RunFor(0.45f);
    EXPECT_FLOAT_EQ(BarAlpha(hero), 0.0f);
    // The fill has followed the HP down to nothing at 4 per second.
    EXPECT_FLOAT_EQ(hero->pHeroInfo()->pHpPercent(), 0.0f);
    EXPECT_FLOAT_EQ(hero->pHeroInfo()->_sprHp->gameObject()->localScale().x, 0.0f);
}

class HeroSkillRefusals : public HeroTest {
protected:
    // Texts and language come before the first GetString, and the screen size before the UI
    // manager is created. The closing frame lets the new UI run once before a test touches it.
    void SetUp() override {
        HeroTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        engine::Device::SetScreenSize(720, 1280);
        ui = UIManager::Create();
        driver.RunFrames(1);
    }
    // Empty means that no toast is visible at the top: the panel does not exist yet, or its top
    // item is missing or switched off. Text left in a hidden item does not count, and toasts at
    // other positions are not seen.
    std::string TopToast() {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(ui->GetPanel(EUIPanelType::SimpleMsg));
        if (!toasts) return {};
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Top)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    UIManager* ui = nullptr;
};

TEST_F(HeroSkillRefusals, EachRefusalHasItsMessageAndOnlyTheDownOneIgnoresTheQuietFlag) {
    const std::string down = TableManager::GetString(99101980);
    const std::string cooling = TableManager::GetString(99101405);
    const std::string noMp = TableManager::GetString(99101406);
    // Guards the comparisons below: if the texts had failed to load as empty strings, an absent
    // toast would match them.
    ASSERT_EQ(down, "Your hero is down.");
    enum class Setup { Dead, Reviving, Cooling, NoMp, Held, Escaping, HeldAndCooling };
    struct Case {
        const char* name;
        Setup setup;
        bool isShowMsg;
        std::string toast;
    };
    const Case cases[] = {
        {"dead, quiet", Setup::Dead, false, down},
        {"reviving, quiet", Setup::Reviving, false, down},
        {"cooling", Setup::Cooling, true, cooling},
        {"cooling, quiet", Setup::Cooling, false, ""},
        {"no mp", Setup::NoMp, true, noMp},
        {"held by a control effect", Setup::Held, true, ""},
        {"escaping", Setup::Escaping, true, ""},
        {"held, but the cool time is told first", Setup::HeldAndCooling, true, cooling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero* hero = SpawnHero(Ego(EJobType::Knight, kCoolTime), ECampType::Player, 0.0f);
        driver.RunFrames(1);
        switch (c.setup) {
            case Setup::Dead:
                hero->DoDie(false, false);
                break;
            case Setup::Reviving:
                // Enters Revive directly, without a death first, so the refusal is shown to hang
                // on this state too.
                hero->pFsm().ChangeState(EHeroState::Revive, true, {0.5f, std::string()});
                break;
            case Setup::Cooling:
                hero->ChangeCoolTimeToMax();
                break;
            case Setup::NoMp:
                // One MP short of the price is the tightest case that must still be refused.
                StatusOf(hero).pMp(kActiveMp - 1);
                break;
            case Setup::Held:
                GiveBuff(hero, Table_Enums::EBuffType::Stun, 1.0f);  // a debuff lands with chance 1
                // Called by hand because no frame runs between the setup and DoSkill.
                hero->ControlCC();
                break;
            case Setup::Escaping:
                hero->DoEscape();
                break;
            // Escaping alone is refused silently, as the case above shows. With the cool time
            // running as well, the cooling message appears, so the cool time is looked at before
            // the escape.
            case Setup::HeldAndCooling:
                hero->ChangeCoolTimeToMax();
                hero->DoEscape();
                break;
        }
        // The baseline is taken after the setup, which may itself have changed MP or state. A
        // refusal must leave both as it found them, for instance kActiveMp - 1 in the NoMp case.
        const int64_t mp = StatusOf(hero).pMp();
        const EHeroState before = hero->GetCurrentStateID();
        EXPECT_FALSE(hero->DoSkill(c.isShowMsg));
        driver.RunFrames(1);
        EXPECT_EQ(TopToast(), c.toast);
        EXPECT_EQ(StatusOf(hero).pMp(), mp);
        EXPECT_EQ(hero->GetCurrentStateID(), before);
        hero->Despawn();
        // Without this wait the message of one case would still be up in the next: "cooling,
        // quiet" expects no toast right after "cooling" has raised one.
        RunFor(4.5f);  // the toast goes
    }
}

TEST_F(HeroSkillRefusals, AnAcceptedSkillPaysItsMpAndStartsItsCoolTime) {
    Hero* hero = SpawnHero(Ego(EJobType::Wizard, kCoolTime), ECampType::Player, 0.0f);
    // Set before the cast, since the cool time is worked out when the skill starts. A rate of 0.2
    // leaves 80 percent, so 10 s would become 8 s.
    StatusOf(hero)._coolTimeReduceRate = 0.2f;
    driver.RunFrames(1);
    const int64_t mp = StatusOf(hero).pMp();
    ASSERT_TRUE(hero->DoSkill(true));
    EXPECT_EQ(StatusOf(hero).pMp(), mp - kActiveMp);
    EXPECT_NEAR(hero->pActiveRemainTime(), kActiveCoolTime * 0.8, 1e-5);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Skill);
    EXPECT_EQ(TopToast(), "");
}

TEST_F(HeroTest, CountdownsFallBelowZeroWhileAliveAndRestartFromTheStats) {
    Hero* hero = SpawnHero(Ego(EJobType::Cleric, kRangeOn), ECampType::Player, 0.0f);
    Status& status = StatusOf(hero);
    // Three different lengths, so a countdown restarted from the wrong stat shows up.
    status.pBonusTargetCoolTime(3.0f);
    status.pBonusHitCoolTime(4.0f);
    status.pHardAttCoolTime(6.0f);
    EXPECT_EQ(hero->pActiveRemainTime(), 0.0);  // ready at spawn
    RunFor(1.0f);
    EXPECT_NEAR(hero->pActiveRemainTime(), -1.0, 0.02);
    // Setting the stat to 6 has not started this countdown; it ran down from 0 like the active
    // one. The tolerance allows for whole frame steps.
    EXPECT_NEAR(hero->pHardAttRemainTime(), -1.0, 0.02);
    // Restarting replaces the old value and does not add to it: from -1 the hard attack goes to 6,
    // not 5.
    hero->ChangeCoolTimeToMax();
    EXPECT_NEAR(hero->pActiveRemainTime(), kActiveCoolTime, 1e-6);
    EXPECT_NEAR(hero->pBonusTargetRemainTime(), 3.0, 1e-6);
    EXPECT_NEAR(hero->pBonusHitRemainTime(), 4.0, 1e-6);
    EXPECT_NEAR(hero->pHardAttRemainTime(), 6.0, 1e-6);
    RunFor(0.5f);
    EXPECT_NEAR(hero->pHardAttRemainTime(), 5.5, 0.02);
    hero->DoDie(false, false);
    RunFor(0.2f);
    // Mere counting would have left the hard attack at about 5.3 after these 0.2 s; death sets it
    // to exactly 0.
    EXPECT_EQ(hero->pActiveRemainTime(), 0.0);  // held at 0 while dead
    EXPECT_EQ(hero->pHardAttRemainTime(), 0.0);
    hero->InitCoolTime();
}

TEST_F(HeroTest, OnlyEgoWeaponsBringAnActiveSkillAtSpawnAndWhenReArmed) {
    Hero* squire = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 0);
    EXPECT_EQ(squire->pActiveSkillInfo(), nullptr);
    EXPECT_EQ(squire->pActiveLevelInfo(), nullptr);
    EXPECT_EQ(squire->pEffectSkillRange(), nullptr);

    Hero* knight = SpawnHero(Ego(EJobType::Knight, kRangeOn, 1), ECampType::Player, 0.0f, false, 1);
    ASSERT_NE(knight->pActiveSkillInfo(), nullptr);
    EXPECT_EQ(knight->pActiveSkillInfo()->_key, kRangeOn);
    EXPECT_EQ(knight->pActiveLevelInfo()->_active_Lv, 1);
    EXPECT_NE(knight->pEffectSkillRange(), nullptr);
    // A reinforced skill level is picked up again; a level without a row drops the level row.
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(knight->pWeapon());
    // The cast shares the weapon in the hero's hand, so this changes that very weapon. The hero
    // takes up the new level through RefreshActiveSkillLevel.
    ego->SetSkillLevel(0);
    knight->RefreshActiveSkillLevel();
    EXPECT_EQ(knight->pActiveLevelInfo()->_active_Lv, 0);
    ego->SetSkillLevel(5);
    knight->RefreshActiveSkillLevel();
    // An ego weapon in hand is therefore no promise of a level row; readers of pActiveLevelInfo
    // have to expect null.
    EXPECT_EQ(knight->pActiveLevelInfo(), nullptr);

    auto normal = Normal();
    // The weapon is put into the knight's slot 1 before the hero is told to change. The hero's
    // status is that of the equipped weapon, as the re-arming test shows, so the order matters.
    Equip(normal, 1);
    knight->ChangeWeapon(normal, false);
    EXPECT_EQ(knight->pActiveSkillInfo(), nullptr);
    EXPECT_EQ(knight->pActiveLevelInfo(), nullptr);
    EXPECT_EQ(knight->pJobType(), EJobType::Squire);

    // A missing level row leaves the hero without an active skill and says so.
    auto unknownLevel = Ego(EJobType::Knight, kRangeOn, 7);
    Equip(unknownLevel, 1);
    knight->ChangeWeapon(unknownLevel, false);
    EXPECT_EQ(knight->pActiveSkillInfo(), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error,
                               "_106_skill not found(skill_key = 9061002, skill_level = 7)"));
}

TEST_F(HeroTest, ReArmingPassesThroughChangingUnlessTheHeroIsDown) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f, false, 0);
    auto ego = Ego(EJobType::Tank, kCoolTime);
    Equip(ego, 0);
    hero->ChangeWeapon(ego, true);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Changing);
    // The new weapon counts at once, while the hero is still in Changing.
    EXPECT_EQ(hero->pWeapon(), ego);
    // Compares addresses: the hero works on the equipped weapon's own status, not on a copy.
    EXPECT_EQ(hero->pStatus(), GameData::Instance().pWeaponData().GetEquip(0)->pStatusShared().get());
    RunFor(0.25f);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Idle);

    hero->DoDie(false, false);
    auto other = Ego(EJobType::Tank, kHpOn);
    Equip(other, 0);
    hero->ChangeWeapon(other, false);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Die);
    // A dead hero still takes over the new weapon's skill; what is left out is the passage through
    // Changing, which would end in Idle and put him back on his feet.
    EXPECT_EQ(hero->pActiveSkillInfo()->_key, kHpOn);
    // Twice the time the living hero needed to get back to Idle, so a delayed change of state
    // would show.
    RunFor(0.5f);
    EXPECT_EQ(hero->GetCurrentStateID(), EHeroState::Die);
}

TEST_F(HeroTest, TheHandShowsTheWeaponImageAndKeyZeroShowsEmpty) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    engine::SkeletonAnimation* body = hero->pAnimator();
    ASSERT_NE(body, nullptr);
    // The weapon skeleton of the fixture, so the test does not hang on the art's keys.
    auto* source = engine::SceneObject::Create("Weapons")->AddComponent<engine::SkeletonAnimation>(
        hero_test::Skeleton(hero_test::kWeaponSkeleton));
    auto* slot = body->skeleton().FindSlot("hand_front");
    ASSERT_NE(slot, nullptr);
    HeroPartsChanger::ChangeSlotImg(source, body, ECharSlotType::Hand_Front, std::to_string(kNormalKey));
    EXPECT_EQ(slot->attachment()->name, std::to_string(kNormalKey));
    // An unknown or blank name leaves the slot as it is. Emptying the hand takes weapon key 0,
    // which puts up the image named "empty".
    HeroPartsChanger::ChangeSlotImg(source, body, ECharSlotType::Hand_Front, "999");  // no such image
    HeroPartsChanger::ChangeSlotImg(source, body, ECharSlotType::Hand_Front, "  ");
    EXPECT_EQ(slot->attachment()->name, std::to_string(kNormalKey));
    HeroPartsChanger::Instance()->ChangeWeapon(body, 0);
    EXPECT_EQ(slot->attachment()->name, "empty");

    struct Case {
        ECharSlotType type;
        const char* name;
    };
    for (const Case& c :
         {Case{ECharSlotType::Hand_Front, "hand_front"}, Case{ECharSlotType::HeadDress, "headdress"},
          Case{ECharSlotType::hand_Light, "hand_light"}, Case{ECharSlotType::None, ""}})
        EXPECT_EQ(HeroPartsChanger::GetSlotName(c.type), c.name);
}

TEST_F(HeroTest, TheBarShowsTheSlotAndLeavesTheNumberAloneForASlotOutsideItsImages) {
    Hero* hero = SpawnHero(Ego(EJobType::Knight), ECampType::Player, 0.0f, false, 2);
    HeroInfo* bar = hero->pHeroInfo();
    ASSERT_NE(bar, nullptr);
    auto marked = std::make_shared<engine::Sprite>();
    marked->name = "marked";
    // A sprite of the test's own in place 2 of the knight's numbers makes the choice of Init
    // recognisable by pointer.
    bar->_spriteNums_Knight[2] = marked;
    bar->Init(hero);
    EXPECT_EQ(bar->_sprIndex->sprite(), marked);
    // Slot 9 has no image, so Init must not index the list with it and keeps the sprite from
    // before.
    hero->pEquipIndex(9);
    bar->Init(hero);
    EXPECT_EQ(bar->_sprIndex->sprite(), marked);
    // Each init takes fresh orders, the back plate below its front.
    const int32_t back = bar->_sprBack->sortingOrder();
    // One Init uses two orders, back and back + 1, and leaves the shared counter past both.
    EXPECT_EQ(bar->_sprHp->sortingOrder(), back + 1);
    EXPECT_EQ(HeroInfo::pLastSortingOrder(), back + 2);
    // The lane's order puts the bar in pairs above the body's.
    hero->SetSortingOrder(7);
    // Lane order n gives the bar 2n and 2n + 1: 7 gives 14 and 15, and 8 would give 16 and 17, so
    // bars of neighbouring lanes do not interleave.
    EXPECT_EQ(bar->_sprBack->sortingOrder(), 14);
    EXPECT_EQ(bar->_sprMp->sortingOrder(), 15);
}

TEST_F(HeroTest, DespawningLetsGoOfTheCampTheBlockAndTheBar) {
    Hero* hero = SpawnHero(Normal(), ECampType::Player, 0.0f);
    // Fetched beforehand because the hero lets go of the bar; the object itself is switched off,
    // not destroyed, and can still be asked.
    engine::SceneObject* bar = hero->pHeroInfo()->gameObject();
    struct Listener : ObserverSystem::Listener {
        int despawns = 0;
        void OnEvent(const ObserverSystem::Msg::Base&) override { ++despawns; }
    } listener;
    // The handler is given the address of a local object, so it has to be removed again before the
    // test returns.
    ObserverSystem::Handler::RegListner(&listener, ObserverSystem::EType::OnHeroDespawn);
    hero->Despawn();
    ObserverSystem::Handler::RemoveListner(&listener);
    EXPECT_EQ(listener.despawns, 1);
    EXPECT_EQ(hero->GetCampType(), ECampType::None);
    EXPECT_EQ(hero->pStatus(), nullptr);
    EXPECT_FALSE(bar->activeSelf());
    // Nobody killed this hero: IsDied also holds for a despawned one, so it covers both reasons
    // not to act on him.
    EXPECT_TRUE(hero->IsDied());
    EXPECT_EQ(Heroes()->GetPlayer_WithEquipIndex(0), nullptr);
}

}  // namespace
