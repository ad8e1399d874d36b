// The board's pieces: a slot's badge, labels and effects, the beam between two weapons,
// and the owned count with its pips, seen on the main screen's board.
#include <gtest/gtest.h>

#include "MergeBoardFixture.h"
#include "engine/frame/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "weapons/board/MergeBeam.h"
#include "weapons/board/UICom_Main_WeaponHaveCount.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

using namespace merge_board_test;
using engine::SceneObject;

// Active copies of an effect lying on the board (spawned effects leave their slot).
int LiveEffects(UICom_Main_Merge* board, const std::string& name) {
    // Only direct children of the slot container are looked at, and an inactive copy is passed
    // over even while its object still exists, so the count is of the effects in play.
    int n = 0;
    SceneObject* container = board->_slotContainer.Get();
    for (size_t i = 0; i < container->childCount(); ++i)
        if (SceneObject* o = container->GetChild(i); o->name() == name && o->activeSelf()) ++n;
    return n;
}

class MergePiecesSlot : public MergeBoardWorld {};

TEST_F(MergePiecesSlot, LabelsNameTheLevelOrTheKindAndSkipTheFirstLevelAndEgoWeapons) {
    // Normal takes a zero-based index while the label counts from one, so index 3 has to read "4"
    // in front of its string.
    auto four = Normal(3, {-200, 0});
    auto one = Normal(0, {0, 0});
    WeaponInfo_Ego::Record r;
    r.weapon_key = 103101;
    r.id = 5;
    auto ego = std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
    ego->pPos({200, 0});
    Weapons().pWeapons().push_back(ego);
    Open();
    struct Case {
        int32_t type;
        std::string text;
    };
    // Type 0 puts the level in front of its string, types 1 and 2 show their string alone. The
    // type is also the position in _sprAbilityEffects, so a new case needs a sprite there too.
    const Case cases[] = {{0, "4" + Text(99101484)}, {1, Text(99101485)}, {2, Text(99102853)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UICom_Main_Merge_Slot* slot = SlotOf(four);
        slot->ShowAbilityEffect(c.type);
        ASSERT_TRUE(slot->_gbjAbilityEffect->activeSelf());
        EXPECT_EQ(slot->_textAbilityEffect->text(), c.text);
        EXPECT_EQ(slot->_imgAbilityEffect->sprite(), slot->_sprAbilityEffects[static_cast<size_t>(c.type)]);
        // The run adds up to 1.05 s and has to outlast the label's animation, because the next
        // case shows its label on the same slot.
        driver.RunFor(0.5 + 0.3 + 0.25);
        EXPECT_FALSE(slot->_gbjAbilityEffect->activeSelf()) << "grown, held, faded and gone";
    }
    // Index 0 and the ego weapon ignore the request even for type 0. The ego pointer is converted
    // because a braced list needs one element type.
    for (const auto& w : {one, std::shared_ptr<WeaponInfo>(ego)}) {
        SlotOf(w)->ShowAbilityEffect(0);
        EXPECT_FALSE(SlotOf(w)->_gbjAbilityEffect->activeSelf());
    }
    // A made weapon that skipped a step shows its label as it lands.
    auto made = WeaponManager::CreateNormal(102005, true, true, false);
    // No ShowAbilityEffect call is made here: the text is there as soon as CreateNormal returns.
    // Key 102005 reads as level 5, so the end of the key counts from one like the label.
    ASSERT_NE(SlotOf(made), nullptr);
    EXPECT_EQ(SlotOf(made)->_textAbilityEffect->text(), "5" + Text(99101484));
}

TEST_F(MergePiecesSlot, BadgesAndStandingEffectsFollowTheWeaponShown) {
    // Index 10 gets the bless effect and index 11 the god effect. Each slot is checked for both,
    // as one must not light the other.
    auto shine = Normal(10, {-200, 0});
    auto god = Normal(11, {0, 0});
    WeaponInfo_Ego::Record r;
    r.weapon_key = 103101;
    r.soul_level = 2;
    auto ego = std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
    ego->pPos({200, 0});
    Weapons().pWeapons().push_back(ego);
    Open();
    UICom_Main_Merge_Slot* slot = SlotOf(shine);
    EXPECT_TRUE(slot->_gbjBlessEffect->activeSelf());
    EXPECT_FALSE(slot->_gbjGodEffect->activeSelf());
    EXPECT_EQ(slot->_jobIcon->sprite(), slot->_sprIndices[10]);
    EXPECT_FALSE(slot->_soulLvIcon->activeSelf());
    EXPECT_TRUE(SlotOf(god)->_gbjGodEffect->activeSelf());
    EXPECT_FALSE(SlotOf(god)->_gbjBlessEffect->activeSelf());
    EXPECT_NE(slot->pIcon()->sprite(), nullptr) << "the weapon picture of its key";

    UICom_Main_Merge_Slot* egoSlot = SlotOf(ego);
    // An ego weapon takes its badge from _sprJobs, where a normal weapon takes it from _sprIndices
    // at its own index.
    EXPECT_EQ(egoSlot->_jobIcon->sprite(), egoSlot->_sprJobs[0]) << "a knight";
    EXPECT_TRUE(egoSlot->_soulLvIcon->activeSelf());

    // The same slot reused for another weapon drops the effect.
    slot->Activate(Normal(2, {-200, 0}));
    // The slot showed index 10 a moment ago, so an effect left on by Activate would be seen here.
    EXPECT_FALSE(slot->_gbjBlessEffect->activeSelf());
    EXPECT_EQ(slot->_jobIcon->sprite(), slot->_sprIndices[2]);
}

TEST_F(MergePiecesSlot, TheFirstShowingOfAKeyOnThisDevicePlaysItsOwnEffectAndIsRemembered) {
    // Without double merges two index-0 weapons rise exactly one step, to key 102002. A skipped
    // step would produce another key and leave the preference read below untouched.
    Weapons().pDoubleMergeChances().assign(8, 0.0f);
    // Two pairs of the same index make the same key twice: the first merge finds no preference,
    // the second finds it set.
    auto a = Normal(0, {-200, 0});
    auto b = Normal(0, {100, 0});
    auto c = Normal(0, {-200, 150});
    auto d = Normal(0, {100, 150});
    Open();
    // Read with the board open and before any merge, so the 1 found later comes from the merge
    // itself.
    EXPECT_EQ(engine::Preferences::GetInt("GOT_WEAPON_NOR_102002", 0), 0);
    DragTo(a, {100, 0});
    EXPECT_EQ(LiveEffects(board, "GenFirst_Normal"), 1);
    EXPECT_EQ(LiveEffects(board, "MergeCompleteNormal"), 0);
    EXPECT_EQ(engine::Preferences::GetInt("GOT_WEAPON_NOR_102002", 0), 1);
    EXPECT_FALSE(engine::Preferences::HasUnsavedChanges()) << "saved at once";
    driver.RunFor(0.5);
    DragTo(c, {100, 150});
    // Only the ordinary effect is counted, so it does not matter whether the first merge's effect
    // is still running after half a second.
    EXPECT_EQ(LiveEffects(board, "MergeCompleteNormal"), 1);
    driver.RunFor(1.1);
    EXPECT_EQ(LiveEffects(board, "GenFirst_Normal") + LiveEffects(board, "MergeCompleteNormal"), 0)
        << "the effects end themselves";
}

class MergePiecesBeam : public MergeBoardWorld {};

TEST_F(MergePiecesBeam, HiddenBeamsAreEmptyRecordsAndShownOnesSpanTheTwoPoints) {
    Open();
    MergeBeam* beam = board->_mergeBeam.Get();
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->pIsShow());
    main->ShowMergeBeam(false);
    // A hidden board hands out an empty record, and UpdateBeam and Despawn must accept it, so a
    // caller can run its usual sequence without asking whether beams are shown.
    MergeBeam::Beam none = beam->SpawnBeam();
    EXPECT_TRUE(none.IsEmpty());
    beam->UpdateBeam(none, {0, 0, 0}, {1, 1, 0});
    beam->Despawn(none);

    main->ShowMergeBeam(true);
    MergeBeam::Beam live = beam->SpawnBeam();
    ASSERT_TRUE(live._line && live._start && live._end && live._lineRenderer);
    beam->UpdateBeam(live, {0, 0, 0}, {3, 4, 0});
    EXPECT_EQ(live._lineRenderer->positionCount(), 2u);
    EXPECT_EQ(live._lineRenderer->GetPosition(1), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(live._end->position(), (engine::Vec3{3, 4, 0}));
    // The texture repeats once for each unit of length: from the origin to (3, 4) is the root of 9
    // + 16, which is 5.
    EXPECT_FLOAT_EQ(live._lineRenderer->material().mainTextureScale().x, 5.0f);
    // Hidden again, a live beam stays where it was.
    main->ShowMergeBeam(false);
    // An update that got through would move the end to (6, 8).
    beam->UpdateBeam(live, {0, 0, 0}, {6, 8, 0});
    EXPECT_EQ(live._end->position(), (engine::Vec3{3, 4, 0}));
    // Despawn has to work while beams are hidden, or a beam spawned before the hiding would never
    // return to its pool.
    beam->Despawn(live);
    EXPECT_FALSE(live._line->activeSelf()) << "back in its pool";
}

TEST_F(MergePiecesBeam, EveryKindPathIsARegisteredEffect) {
    int paths = 0;
    for (const auto& kind : MergeBeam::BeamPaths())
        for (const char* path : kind) {
            EXPECT_TRUE(engine::resources::HasTemplate(path)) << path;
            ++paths;
        }
    // The count keeps the loop above from passing on an empty or shortened table.
    EXPECT_EQ(paths, 18);
    EXPECT_STREQ(MergeBeam::BeamPaths()[4][2], "Effects/MergeBeam/BlueLaserEnd");
}

class MergePiecesCount : public MergeBoardWorld {
protected:
    UICom_Main_WeaponHaveCount* Count() { return main->_weaponHaveCount.Get(); }
};

TEST_F(MergePiecesCount, PipsSitInRowsAndTheTextCountsTheBoardAgainstTheMaximum) {
    // Set before Open, because the pips are laid out for the maximum found then.
    Weapons().SetHaveMax(80);
    for (int32_t n = 0; n < 12; ++n) Normal(n % 3, {0, 0});
    Normal(11, {0, 0});  // god weapons are not counted
    Open();
    UICom_Main_WeaponHaveCount* count = Count();
    ASSERT_EQ(count->pSlots().size(), 80u);
    EXPECT_EQ(count->_weapon_count->text(), "12/80");
    struct Pip {
        int32_t n;
        Vec2 at;
    };
    // Pip 1 lies half a step right of pip 0 and one row down. Pips 50 and 74 share a row, 24 steps
    // of 18 apart, which gives 432, and pip 75 starts the following row with the same half step.
    for (const Pip p :
         {Pip{0, {0, 0}}, Pip{1, {9, 9}}, Pip{50, {0, 18}}, Pip{74, {432, 18}}, Pip{75, {9, 27}}})
        EXPECT_EQ(count->pSlots()[static_cast<size_t>(p.n)]._gbj->localPosition().xy(), p.at) << p.n;
    // Twelve counted weapons fill pips 0 to 11, so pip 12 is the first empty one.
    EXPECT_TRUE(count->pSlots()[11]._fill->activeSelf());
    EXPECT_FALSE(count->pSlots()[12]._fill->activeSelf());

    Weapons().SetHaveMax(40);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangedWeaponHaveMax());
    EXPECT_EQ(count->pSlots().size(), 80u) << "pips are never removed";
    // The total in the text stays at 80 together with the pips, although the maximum was set to
    // 40.
    EXPECT_EQ(count->_weapon_count->text(), "12/80");

    main->Hide(true);
    // A thirteenth counted weapon: if the hidden count still listened, the text would change to
    // 13.
    Normal(1, {0, 0});
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangedWeaponHaveMax());
    EXPECT_EQ(count->_weapon_count->text(), "12/80") << "hidden, it hears nothing";
}

TEST_F(MergePiecesCount, ATapShowsTheDetailForThreeRealSeconds) {
    Open();
    UICom_Main_WeaponHaveCount* count = Count();
    SceneObject* detail = count->_weapon_count_detail.Get();
    ASSERT_FALSE(detail->activeSelf());
    // With game time stopped, the detail can only disappear if its timer runs on real time.
    engine::Time::SetTimeScale(0);
    tap::Tap(count->gameObject()->Find("Count"));
    driver.RunFrames(2);
    EXPECT_TRUE(detail->activeSelf());
    driver.RunFor(2.0);
    tap::Tap(count->gameObject()->Find("Count"));  // starts the three seconds again
    driver.RunFrames(2);
    driver.RunFor(2.0);
    // Four seconds have passed since the first tap but only two since the second, so a timer that
    // had not been restarted would have closed the detail by now.
    EXPECT_TRUE(detail->activeSelf());
    driver.RunFor(1.1);
    EXPECT_FALSE(detail->activeSelf());
}

}  // namespace
