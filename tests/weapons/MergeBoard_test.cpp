// The merge board played with a finger: drags, drops, double taps and the auto merge, with
// the merges of index 8 and up answered over the scripted server road.
#include <gtest/gtest.h>

#include "MergeBoardFixture.h"
#include "engine/frame/Time.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIPanel_DragIcon.h"
#include "weapons/board/UICom_Main_Merge_EquipTarget.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace {

using namespace merge_board_test;
using engine::SceneObject;
using ObserverSystem::EType;

// The reply strings below and the Ego helper spell this key out as a literal, so changing it here
// alone would make the ego merge expectations fail.
constexpr int32_t kKnightBlade1 = 103101;

class MergeBoardDrag : public MergeBoardWorld {};

TEST_F(MergeBoardDrag, DroppingOnAnEqualWeaponMergesItOnTheClientWhereItWasDropped) {
    struct Case {
        int32_t index;
        Vec2 from, to;
    };
    // These are the two ends of the range that merges without a request. Two 7s make an 8, so a
    // result may reach index 8 while its own merge stayed local.
    const Case cases[] = {{0, {-200, 0}, {100, 50}}, {7, {-200, -150}, {100, -150}}};
    // The pairs are placed before Open, which sets the board up with the weapons already in the
    // list. Holding the pointers here keeps both inputs alive, so they can still be looked up
    // after the merge has dropped them.
    std::vector<std::pair<std::shared_ptr<WeaponInfo>, std::shared_ptr<WeaponInfo>>> pairs;
    for (const Case& c : cases) pairs.emplace_back(Normal(c.index, c.from), Normal(c.index, c.to));
    Open();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.index);
        const auto& [a, b] = pairs[n];
        DragTo(a, c.to);
        // This has to stop the test: without a merge, back() below would be one of the inputs and
        // the later checks would be about the wrong weapon.
        ASSERT_FALSE(OnBoard(a));
        EXPECT_FALSE(OnBoard(b));
        EXPECT_EQ(SlotOf(a), nullptr);
        EXPECT_EQ(SlotOf(b), nullptr);
        // A merge appends its result to the weapon list, so the newest weapon is found at the
        // back.
        const auto result = Weapons().pWeapons().back();
        EXPECT_EQ(result->GetIndex(), c.index + 1);
        EXPECT_EQ(result->pPos(), c.to);
        ASSERT_NE(SlotOf(result), nullptr);
        EXPECT_EQ(PosOf(result), c.to);
        EXPECT_FALSE(board->IsDraging());
    }
    EXPECT_TRUE(Cmds().empty()) << "merges below index 8 are the client's";
    // One slot per listed weapon: a slot left behind by a merged input would make the counts
    // differ.
    EXPECT_EQ(board->pSlots().size(), Weapons().pWeapons().size());
    for (const auto& w : Weapons().pWeapons()) {
        ASSERT_NE(SlotOf(w), nullptr);
        EXPECT_FALSE(SlotOf(w)->pIsLock());
    }
}

TEST_F(MergeBoardDrag, AMoveIsClampedIntoTheMergeAreaAndStored) {
    auto a = Normal(2, {0, 0});
    Open();
    // The numbers below hold for the 720 by 1280 screen that the fixture sets. The same area is
    // also published in GlobalDefines, and both must agree.
    const engine::Rect area = board->pMergeArea();
    EXPECT_EQ(area.xMin(), -310);
    EXPECT_EQ(area.yMax(), 150);
    EXPECT_EQ(GlobalDefines::_mergeArea.xMax(), 310);
    DragTo(a, {600, -400});
    // Each axis is clamped by itself: x goes from 600 to 310 and y from -400 to -150. The stored
    // position and the slot have to end up at the same clamped point.
    EXPECT_EQ(a->pPos(), (Vec2{310, -150}));
    EXPECT_EQ(PosOf(a), (Vec2{310, -150}));
    EXPECT_EQ(Weapons().pWeapons().size(), 1u);
}

TEST_F(MergeBoardDrag, OfTwoEqualWeaponsUnderTheDraggedOneTheNearerIsTheTarget) {
    auto a = Normal(1, {-200, 0});
    auto far = Normal(1, {100, 0});
    auto near = Normal(1, {160, 0});
    Open();
    // The drop at 140 is 40 away from far and 20 from near, so both are candidates. As far was
    // created first, picking the first match in the list would fail here.
    DragTo(a, {140, 0});
    EXPECT_FALSE(OnBoard(near));
    EXPECT_TRUE(OnBoard(far));
    // Three weapons lose two inputs and gain one result, which leaves two.
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);
}

TEST_F(MergeBoardDrag, AnotherKeyOrAnEgoWeaponIsOnlyMoved) {
    auto a = Normal(1, {-200, 0});
    auto b = Normal(2, {100, 0});
    Open();
    // The drop lands exactly on b, so the differing key is what prevents the merge. Two weapons
    // may then share one position; the board does not push them apart.
    DragTo(a, {100, 0});
    EXPECT_TRUE(OnBoard(a));
    EXPECT_TRUE(OnBoard(b));
    EXPECT_EQ(a->pPos(), (Vec2{100, 0}));
}

TEST_F(MergeBoardDrag, ASecondFingerNeitherPressesDragsNorReleases) {
    auto a = Normal(3, {-200, 0});
    auto b = Normal(3, {100, 0});
    Open();
    // The whole gesture runs under pointer 1 with no other finger down, which shows that the board
    // ignores that pointer from the press on, not just while another drag is running.
    DragTo(a, {100, 0}, /*pointerId=*/1);
    EXPECT_TRUE(OnBoard(a));
    EXPECT_EQ(PosOf(a), (Vec2{-200, 0}));

    // Finger 0 holds a; finger 1 presses and lets go of b meanwhile.
    engine::ui::EventSystem::PointerDown(0, Screen({-200, 0}));
    driver.RunFrame();
    // A press alone already counts as dragging, before the finger has moved.
    EXPECT_TRUE(board->IsDraging());
    engine::ui::EventSystem::PointerDown(1, Screen({100, 0}));
    driver.RunFrame();
    engine::ui::EventSystem::PointerUp(1, Screen({100, 0}));
    driver.RunFrame();
    EXPECT_TRUE(board->IsDraging()) << "the other finger's release lets nothing go";
    // Finger 0 jumps straight onto b in one move. The merge depends on where the finger is at the
    // release, and finger 1's press and release in between must not have cleared the held slot.
    engine::ui::EventSystem::PointerMove(0, Screen({100, 0}));
    driver.RunFrame();
    engine::ui::EventSystem::PointerUp(0, Screen({100, 0}));
    driver.RunFrame();
    EXPECT_FALSE(OnBoard(a)) << "finger 0 still merges";
    EXPECT_FALSE(board->IsDraging());
}

TEST_F(MergeBoardDrag, ATargetLockedBeforeTheReleaseGetsNoMergeAndTheWeaponGoesBack) {
    auto a = Normal(3, {-200, 0});
    auto b = Normal(3, {100, 0});
    // With a held, b needs another partner for the auto merge to lock it, and c is that partner.
    // It lies 180 above the drag's path, so the finger stays nearest to b.
    auto c = Normal(3, {100, 180});
    Open();
    engine::ui::EventSystem::PointerDown(0, Screen({-200, 0}));
    driver.RunFrame();
    // The drag ends right over b while b is still unlocked, so b is a valid target until the auto
    // merge takes it. The release therefore has to check the lock again.
    for (float x : {-150.0f, -50.0f, 50.0f, 100.0f}) {
        engine::ui::EventSystem::PointerMove(0, Screen({x, 0}));
        driver.RunFrame();
    }
    // The auto merge takes b and c (never the held weapon) before the finger lifts.
    Game().pAbilityData().SetIsAutoMerge(true);
    driver.RunFrame();
    ASSERT_TRUE(SlotOf(b)->pIsLock());
    engine::ui::EventSystem::PointerUp(0, Screen({100, 0}));
    driver.RunFrame();
    // A refused drop restores the place from before the press. Storing the release point would
    // leave a lying on top of b.
    EXPECT_EQ(a->pPos(), (Vec2{-200, 0}));
    EXPECT_EQ(PosOf(a), (Vec2{-200, 0}));
    EXPECT_TRUE(OnBoard(a));
    // The locked pair needs this time to meet and merge. The failed drop must neither cancel that
    // merge nor draw a into it.
    driver.RunFor(0.6);
    EXPECT_TRUE(OnBoard(a));
    EXPECT_FALSE(OnBoard(b));
    EXPECT_FALSE(OnBoard(c));
}

// An equip slot under the finger, as the formation bar's slots will answer.
class FakeEquipSlot : public engine::Component, public UICom_Main_Merge_EquipTarget {
public:
    // An unlocked target accepts drops, so the refusal in the test comes from the callback alone.
    bool pIsLock() const override { return false; }
    // Each call is recorded, so a preview repeated on every frame of hovering would show up as a
    // larger count.
    void Preview(const std::shared_ptr<WeaponInfo>& w) override { previews.push_back(w); }
    void CancelPreview() override { ++cancels; }
    void EquipWeapon(const std::shared_ptr<WeaponInfo>& w, std::function<void(bool)> onResult) override {
        equipped.push_back(w);
        // The callback is kept instead of being called, so the test can look at the state between
        // the drop and the answer, then give the answer itself.
        pending = std::move(onResult);
    }
    std::vector<std::shared_ptr<WeaponInfo>> previews, equipped;
    int cancels = 0;
    std::function<void(bool)> pending;
};

TEST_F(MergeBoardDrag, DroppingOnAnEquipSlotHandsTheWeaponOverAndARefusalBringsItBack) {
    auto a = Normal(3, {-200, 0});
    auto b = Normal(3, {100, 0});
    Open();
    // Above the board, on the main screen's canvas.
    auto* target =
        template_parts::Picture(main->gameObject(), "EquipSlot", {1, 1, 1, 1}, {120, 120}, {100, 400});
    auto* equip = target->gameObject()->AddComponent<FakeEquipSlot>();
    driver.RunFrame();
    // Screen() takes board positions, so the target's world position is first converted into the
    // slot container's space. The result lies above the merge area.
    const Vec2 on = board->_slotContainer->InverseTransformPoint(target->gameObject()->position()).xy();

    engine::ui::EventSystem::PointerDown(0, Screen({-200, 0}));
    driver.RunFrame();
    // The first two points are off the target and the last is on it, so exactly one preview is
    // expected.
    for (Vec2 p : {Vec2{-150, 0}, Vec2{0, 100}, on}) {
        engine::ui::EventSystem::PointerMove(0, Screen(p));
        driver.RunFrame();
    }
    ASSERT_EQ(equip->previews.size(), 1u);
    auto* icon = dynamic_cast<UIPanel_DragIcon*>(UIManager::Instance()->GetPanel(EUIPanelType::DragIcon));
    EXPECT_TRUE(icon->pGbjIcon()->activeInHierarchy()) << "the dragged weapon shows on the top layer";
    // The slot hides its own icon while the top layer shows one, otherwise the weapon would be
    // seen twice.
    EXPECT_FALSE(SlotOf(a)->_gbjIcon->activeSelf());
    engine::ui::EventSystem::PointerUp(0, Screen(on));
    driver.RunFrame();
    ASSERT_EQ(equip->equipped, (std::vector<std::shared_ptr<WeaponInfo>>{a}));
    EXPECT_FALSE(icon->pGbjIcon()->activeSelf());
    // Until the target answers, the slot is locked and hidden but still belongs to the weapon, so
    // a refusal has something to bring back.
    EXPECT_TRUE(SlotOf(a)->pIsLock());
    EXPECT_FALSE(SlotOf(a)->gameObject()->activeSelf());
    EXPECT_EQ(a->pPos(), (Vec2{-200, 0})) << "an equip drop keeps the stored place";

    // False means refused. The stored place was not touched by the drop, so unlocking and showing
    // the slot is enough to restore it.
    equip->pending(false);
    EXPECT_FALSE(SlotOf(a)->pIsLock());
    EXPECT_TRUE(SlotOf(a)->gameObject()->activeSelf());
    EXPECT_EQ(PosOf(a), (Vec2{-200, 0}));

    // With equip-by-drop off the same drop is a plain move, clamped.
    main->SetIsAbleToEquip(false);
    driver.RunFor(0.5);  // no double tap with the last press
    DragTo(a, on);
    EXPECT_EQ(equip->equipped.size(), 1u);
    EXPECT_EQ(a->pPos().y, board->pMergeArea().yMax());
}

class MergeBoardDoubleTap : public MergeBoardWorld {};

TEST_F(MergeBoardDoubleTap, TwoPressesWithinThreeTenthsOfASecondMergeWithTheTwin) {
    struct Case {
        float gap;  // the second press's frame; the release frame before it is 0.25 s
        bool merges;
    };
    // Counted from the first press, the second comes after 0.25 + 0.04 = 0.29 s or 0.25 + 0.05 =
    // 0.30 s. The first merges and the second does not, so the limit itself is already too late.
    for (const Case c : {Case{0.04f, true}, Case{0.05f, false}}) {
        SCOPED_TRACE(c.gap);
        Weapons().pWeapons().clear();
        auto a = Normal(4, {-200, 0});
        auto b = Normal(4, {200, 100});
        // Open reads the list once, on the first pass. On the second pass the board already
        // exists, and Normal just fills the list, so the new weapons must be announced by message
        // to get slots.
        if (!board) {
            Open();
        } else {
            for (const auto& w : {a, b})
                ObserverSystem::Handler::Broadcast(
                    ObserverSystem::Msg::OnWeaponCreate(w, false, false, false));
            driver.RunFrames(30);  // well past any earlier press
        }
        TapOn(a, 0.01f, 0.25f);
        tap::TapScreen(Screen(PosOf(a)));
        driver.RunFrame(c.gap);
        driver.RunFrame();
        // The lock on the twin shows right after the second press, well before the merge itself,
        // because the twin first has to travel to the pressed weapon.
        EXPECT_EQ(SlotOf(b) && SlotOf(b)->pIsLock(), c.merges);
        EXPECT_FALSE(board->IsDraging());
        driver.RunFor(0.6);
        EXPECT_EQ(OnBoard(a), !c.merges);
        if (c.merges) {
            EXPECT_EQ(Weapons().pWeapons().back()->GetIndex(), 5);
            // The result takes the place of the weapon that was tapped, not the twin's and not the
            // middle between them.
            EXPECT_EQ(Weapons().pWeapons().back()->pPos(), (Vec2{-200, 0}));
        }
    }
}

TEST_F(MergeBoardDoubleTap, TheTwinIsTheEarliestActivatedNotTheNearest) {
    // It is placed first, so its slot is activated first, although it lies about 474 away from a
    // and near only 110.
    auto far = Normal(2, {250, 150});
    auto a = Normal(2, {-200, 0});
    auto near = Normal(2, {-90, 0});
    Open();
    TapOn(a, 0.01f, 0.05f);
    // The second press comes 0.05 + 0.05 = 0.1 s after the first, well inside the double tap
    // limit.
    TapOn(a, 0.05f, 0.05f);
    EXPECT_TRUE(SlotOf(far)->pIsLock());
    EXPECT_FALSE(SlotOf(near)->pIsLock());
    driver.RunFor(0.6);
    EXPECT_FALSE(OnBoard(far));
    EXPECT_TRUE(OnBoard(near));
}

TEST_F(MergeBoardDoubleTap, WithoutATwinNothingHappensAndTheNextPressStartsAfresh) {
    auto a = Normal(2, {-200, 0});
    auto b = Normal(3, {100, 0});
    Open();
    TapOn(a, 0.01f, 0.05f);
    // This counts as a double tap, but b has another index, so no twin is found. The tap state
    // must still be cleared, or the drag below would be taken for a further tap.
    TapOn(a, 0.05f, 0.05f);
    EXPECT_FALSE(SlotOf(a)->pIsLock());
    EXPECT_FALSE(board->IsDraging());
    DragTo(a, {0, 100});  // a fresh press at once, not a third tap
    EXPECT_EQ(a->pPos(), (Vec2{0, 100}));
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);
}

class MergeBoardAuto : public MergeBoardWorld {
protected:
    // The base goes first because it initialises the game data that holds this flag. Tests that
    // need a finger down before the first search switch it off again before Open.
    void SetUp() override {
        MergeBoardWorld::SetUp();
        Game().pAbilityData().SetIsAutoMerge(true);
    }
};

TEST_F(MergeBoardAuto, TheHighestPairGoesFirstAndNinesAreNeverTouched) {
    // The list order mixes the pairs and starts with a 2, so taking the first pair found would
    // merge the wrong one.
    auto two1 = Normal(2, {-250, -150});
    auto nine1 = Normal(9, {-250, 150});
    auto five1 = Normal(5, {0, -150});
    auto two2 = Normal(2, {250, -150});
    auto nine2 = Normal(9, {250, 150});
    auto five2 = Normal(5, {0, 150});
    Open();
    driver.RunFor(0.6);
    EXPECT_FALSE(OnBoard(five1));
    EXPECT_FALSE(OnBoard(five2));
    EXPECT_TRUE(OnBoard(two1) && OnBoard(two2)) << "the lower pair waits for the next second";
    EXPECT_EQ(Weapons().pWeapons().back()->GetIndex(), 6);
    EXPECT_EQ(Weapons().pWeapons().back()->pPos(), (Vec2{0, 0})) << "the pair meets half-way";
    driver.RunFor(1.0);
    EXPECT_FALSE(OnBoard(two1));
    // What remains is a 6, a 3 and the two nines. Several more searches pass, and the nines are
    // the one pair they could have taken.
    driver.RunFor(3.0);
    EXPECT_TRUE(OnBoard(nine1) && OnBoard(nine2));
    EXPECT_EQ(Sent("/merge_ego_weapon"), 0u);
}

TEST_F(MergeBoardAuto, TheWeaponUnderTheFingerIsNeverPicked) {
    auto held = Normal(5, {-200, 0});
    auto five = Normal(5, {200, 0});
    auto two1 = Normal(2, {0, 150});
    auto two2 = Normal(2, {0, -150});
    // Open already runs frames, and a search in them would take the two fives. The flag therefore
    // stays off until the finger holds one of them.
    Game().pAbilityData().SetIsAutoMerge(false);
    Open();
    engine::ui::EventSystem::PointerDown(0, Screen({-200, 0}));
    driver.RunFrame();
    Game().pAbilityData().SetIsAutoMerge(true);
    driver.RunFor(0.6);
    // The fives are the higher pair, but with one held the search has to pass over them and settle
    // for the twos, not give up.
    EXPECT_TRUE(OnBoard(held) && OnBoard(five));
    EXPECT_FALSE(OnBoard(two1) || OnBoard(two2));
    engine::ui::EventSystem::PointerUp(0, Screen({-200, 0}));
    driver.RunFor(1.2);
    EXPECT_FALSE(OnBoard(held) || OnBoard(five)) << "once let go it is a candidate again";
}

// Sixteen of a kind need fifteen merges, more slots than the board made at first: the later
// results come in slots taken back from the pool after their own merge, which the search must
// see with their new weapon and unlocked.
TEST_F(MergeBoardAuto, SlotsReusedFromThePoolAreSearchedWithTheirNewWeapon) {
    // The columns run from -270 to 270 in steps of 36, with rows alternating between -120 and 120,
    // so all sixteen start inside the area at separate places.
    for (int n = 0; n < 16; ++n)
        Normal(0, {static_cast<float>(-270 + 36 * n), static_cast<float>(n % 2 ? 120 : -120)});
    Open();
    // One merge a second needs about fifteen rounds. The bound of 40 ends the loop with a failed
    // check if a reused slot stays locked or keeps its old weapon.
    for (int second = 0; second < 40 && Weapons().pWeapons().size() > 1; ++second) driver.RunFor(1.0);
    ASSERT_EQ(Weapons().pWeapons().size(), 1u);
    // Each rung halves the count: 16 of index 0 become 8, 4, 2 and finally 1, which is four rungs
    // up.
    EXPECT_EQ(Weapons().pWeapons().front()->GetIndex(), 4);
    ASSERT_NE(SlotOf(Weapons().pWeapons().front()), nullptr);
    EXPECT_FALSE(SlotOf(Weapons().pWeapons().front())->pIsLock());
    EXPECT_EQ(board->pSlots().size(), 1u);
}

TEST_F(MergeBoardAuto, ASortPressedDuringAutoMergeWaitsForASearchWithoutAPairAndIsNotAnnounced) {
    auto a = Normal(0, {200, 200});
    auto b = Normal(0, {-200, -200});
    auto c = Normal(3, {50, 50});
    Open();
    Ear sorted(EType::OnBtnWeaponSort);
    main->ShowSortBtn(true);
    tap::Tap(main->_gbjBtnSort.Get());
    driver.RunFrames(2);
    EXPECT_TRUE(board->pIsSortReserved());
    // The two 0s merge first, and the next search finds no pair because a 1 and a 3 are left. That
    // search carries out the reserved sort.
    driver.RunFor(2.2);
    EXPECT_FALSE(board->pIsSortReserved());
    EXPECT_EQ(sorted.heard, 0);
    // The sorted layout: normal weapons along the bottom row from the left.
    const float y = board->pMergeArea().yMin();
    for (const auto& w : Weapons().pWeapons()) {
        EXPECT_EQ(w->pPos().y, y);
        EXPECT_EQ(PosOf(w), w->pPos());
    }

    // Without the auto merge there is no search to wait for, so the same button sorts at once.
    Game().pAbilityData().SetIsAutoMerge(false);
    tap::Tap(main->_gbjBtnSort.Get());
    driver.RunFrames(2);
    EXPECT_EQ(sorted.heard, 1) << "an immediate sort is announced";

    // Each press shows the effect with its animation from the start, for 1.2 s.
    engine::SceneObject* effect = board->_gbjSortEffect.Get();
    engine::Animator* anim = board->_animSortEffect.Get();
    ASSERT_TRUE(effect && anim);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(anim->IsInState(UICom_Main_Merge::kSortEffectState));
    driver.RunFor(0.5);
    const float played = anim->currentTime();
    EXPECT_GT(played, 0.3f);
    tap::Tap(main->_gbjBtnSort.Get());
    driver.RunFrames(2);
    EXPECT_LT(anim->currentTime(), played) << "restarted";
    // The time counts from the latest press. A hide left over from the earlier press must not
    // decide when the effect goes away.
    driver.RunFor(1.3);
    EXPECT_FALSE(effect->activeSelf());
}

class MergeBoardServer : public MergeBoardWorld {
protected:
    // The weapon must still have a slot, so this can be asked before a merge completes or after a
    // refusal, but not for an input that is gone.
    float Scale(const std::shared_ptr<WeaponInfo>& w) { return SlotOf(w)->gameObject()->localScale().x; }
};

TEST_F(MergeBoardServer, NinthRungMergesThroughTheServerWhileItsSlotsShrinkAndStayLocked) {
    auto a = Normal(8, {-200, 0});
    auto b = Normal(8, {100, 0});
    Open();
    // No reply is queued yet, so the request stays open and the locked, shrinking state can be
    // observed for as long as the test needs.
    DragTo(a, {100, 0});
    EXPECT_TRUE(SlotOf(a)->pIsLock());
    EXPECT_TRUE(SlotOf(b)->pIsLock());
    driver.RunFor(0.3);
    EXPECT_LT(Scale(a), 1.0f);
    ASSERT_EQ(Sent("/merge_last_nor_weapon"), 1u);
    // The server decides the result: two 8s give index 10 here, not 9. Working it out on the
    // client as index + 1 would give the wrong key below.
    lastNorReplies = {R"({"status":1,"nor_weapon_index":10})"};
    driver.RunFor(0.5);
    EXPECT_FALSE(OnBoard(a));
    EXPECT_EQ(SlotOf(a), nullptr);
    const auto result = Weapons().pWeapons().back();
    EXPECT_EQ(result->GetKey(), 102011);
    ASSERT_NE(SlotOf(result), nullptr);
    EXPECT_EQ(PosOf(result), (Vec2{100, 0}));
    EXPECT_TRUE(SlotOf(result)->_gbjBlessEffect->activeSelf());
}

TEST_F(MergeBoardServer, ARefusedNinthRungGrowsBothBackAndUnlocksThem) {
    auto a = Normal(8, {-200, 0});
    auto b = Normal(8, {100, 0});
    lastNorReplies = {R"({"status":0})"};
    Open();
    DragTo(a, {100, 0});
    driver.RunFor(0.8);
    EXPECT_TRUE(OnBoard(a) && OnBoard(b));
    EXPECT_EQ(boxes.size(), 1u);
    for (const auto& w : {a, b}) {
        EXPECT_FALSE(SlotOf(w)->pIsLock());
        // Unlocking is not enough: a slot left at its shrunken size would look wrong on a weapon
        // that stays in play.
        EXPECT_FLOAT_EQ(Scale(w), 1.0f);
    }
    driver.RunFor(0.5);
    DragTo(a, {-100, 100});
    EXPECT_NEAR(a->pPos().x, -100, 1e-3) << "the player can pick it up again";
    EXPECT_NEAR(a->pPos().y, 100, 1e-3);
}

TEST_F(MergeBoardServer, AutoMergeBacksOffARefusedNinthRungInsteadOfAskingEverySecond) {
    Normal(8, {-200, 0});
    Normal(8, {100, 0});
    lastNorReplies = {R"({"status":0})"};
    Game().pAbilityData().SetIsAutoMerge(true);
    Open();
    driver.RunFor(12.0, 0.05f);
    // Tries at about 0, 2.5, 7 s (waits of 2 and 4 s after each refusal, plus the moves).
    EXPECT_EQ(Sent("/merge_last_nor_weapon"), 3u);
    EXPECT_EQ(boxes.size(), 3u);
    // The end of the wait is kept as a point on the real time clock. After the third refusal it
    // still lies ahead, which is why no fourth request was sent within the 12 seconds.
    EXPECT_GT(board->pLastNorRetryTime(), engine::Time::realtimeSinceStartup());

    // Lower pairs keep merging meanwhile, and a success ends the rest.
    auto one1 = Normal(1, {-200, 150});
    auto one2 = Normal(1, {200, 150});
    for (const auto& w : {one1, one2})
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponCreate(w, false, false, false));
    driver.RunFor(1.6, 0.05f);
    // The wait holds back the server merge alone. If it stopped the whole search, these two would
    // still be on the board.
    EXPECT_FALSE(OnBoard(one1));
    lastNorReplies = {R"({"status":1,"nor_weapon_index":9})"};
    driver.RunFor(10.0, 0.05f);
    EXPECT_EQ(Sent("/merge_last_nor_weapon"), 4u);
    // Zero means that no wait is pending. Success clears it, so a later pair of 8s is not held up
    // by the old refusals.
    EXPECT_EQ(board->pLastNorRetryTime(), 0);
}

TEST_F(MergeBoardServer, ADoubleTapOnNinesMakesAnEgoWeaponRevealedFirstAndPlacedOnClose) {
    auto a = Normal(9, {-200, 0});
    auto b = Normal(9, {150, 100});
    egoReply = R"({"ego_weapon_key":103101,"ego_id":77})";
    Open();
    TapOn(a, 0.01f, 0.05f);
    TapOn(a, 0.05f, 0.05f);
    driver.RunFor(1.2);  // the twin's move, then the shrink while the server answers
    ASSERT_EQ(Sent("/merge_ego_weapon"), 1u);
    EXPECT_FALSE(OnBoard(a) || OnBoard(b));
    EXPECT_EQ(SlotOf(a), nullptr);
    // The weapon is in the list before it has a slot. Code that walks the list while the reveal is
    // open must expect GetSlot to return null for it.
    const auto ego = Weapons().pWeapons().back();
    EXPECT_EQ(ego->GetKey(), kKnightBlade1);
    EXPECT_EQ(ego->pPos(), (Vec2{-200, 0}));
    EXPECT_EQ(SlotOf(ego), nullptr) << "the reveal shows it first";
    auto* reveal =
        dynamic_cast<UIPanel_Weapon_NewItem*>(UIManager::Instance()->GetPanel(EUIPanelType::WeaponNewItem));
    ASSERT_TRUE(reveal->IsShow());
    // The presentation runs on real time, whatever the game speed.
    engine::Time::SetTimeScale(0);
    driver.RunFor(3.0 + 0.5 + 2.6 + 0.1);
    ASSERT_TRUE(reveal->pIsFinished());
    ASSERT_TRUE(reveal->_gbjBtnDetail->activeSelf()) << "the board asks for the detail button";
    // Closing the reveal is what places the weapon, at the position stored when the merge
    // succeeded.
    tap::Tap(reveal->_gbjBtnClose.Get());
    driver.RunFrames(3);
    EXPECT_FALSE(reveal->IsShow());
    ASSERT_NE(SlotOf(ego), nullptr);
    EXPECT_EQ(PosOf(ego), (Vec2{-200, 0}));
}

TEST_F(MergeBoardServer, ARefusedEgoMergeGrowsBothBackUnlocksAndCreditsNoGuildPoints) {
    // With a nonzero reward, a wrongly credited merge would change the guild points; with zero the
    // comparison below could not fail.
    GuildManager::Guild_CrystalSwordExp = 3;
    auto a = Normal(9, {-200, 0});
    auto b = Normal(9, {150, 100});
    egoReply = R"({"status":-1})";
    Open();
    const int64_t points = Game().pGuildData().pGuildExp();
    DragTo(a, {150, 100});
    driver.RunFor(0.8);
    // The value is static and outlives this test. It is put back before the first ASSERT, since a
    // failing one returns at once and would leave it set for later tests.
    GuildManager::Guild_CrystalSwordExp = 0;
    ASSERT_EQ(Sent("/merge_ego_weapon"), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(99101362));
    EXPECT_TRUE(OnBoard(a) && OnBoard(b));
    for (const auto& w : {a, b}) {
        EXPECT_FALSE(SlotOf(w)->pIsLock());
        EXPECT_FLOAT_EQ(Scale(w), 1.0f);
    }
    EXPECT_EQ(Game().pGuildData().pGuildExp(), points);
    EXPECT_FALSE(UIManager::Instance()->IsShowPanel(EUIPanelType::WeaponNewItem));
}

TEST_F(MergeBoardServer, AnEgoWeaponAlreadyCollectedIsPlacedAtOnceWithoutTheReveal) {
    // The collection entry for the key decides between reveal and direct placing, so it must be
    // set before the merge is answered.
    Weapons().pDicCollection()[kKnightBlade1] = true;
    // Tens take the same ego request as nines, and the weapon comes out where the drag was
    // dropped.
    auto a = Normal(10, {-200, 0});
    auto b = Normal(10, {150, 100});
    egoReply = R"({"ego_weapon_key":103101,"ego_id":78})";
    Open();
    DragTo(a, {150, 100});
    driver.RunFor(0.8);
    const auto ego = Weapons().pWeapons().back();
    ASSERT_EQ(ego->GetKey(), kKnightBlade1);
    ASSERT_NE(SlotOf(ego), nullptr);
    EXPECT_EQ(PosOf(ego), (Vec2{150, 100}));
    EXPECT_FALSE(UIManager::Instance()->IsShowPanel(EUIPanelType::WeaponNewItem));
}

}  // namespace

namespace {

using namespace merge_board_test;
namespace M = ObserverSystem::Msg;

class MergeBoardEvents : public MergeBoardWorld {
protected:
    // The weapon is built but not listed: the caller either pushes it before Open or hands it to
    // the board in a message. All share one key, so the id tells them apart.
    static std::shared_ptr<WeaponInfo_Ego> Ego(int64_t id, Vec2 pos) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = 103101;
        r.id = id;
        auto w = std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
        w->pPos(pos);
        return w;
    }
};

TEST_F(MergeBoardEvents, OtherFeaturesWeaponChangesAddAndRemoveSlots) {
    auto kept = Normal(1, {0, 0});
    auto e1 = Ego(1, {-200, 0}), e2 = Ego(2, {200, 0}), e3 = Ego(3, {0, 150});
    for (const auto& e : {e1, e2, e3}) Weapons().pWeapons().push_back(e);
    Open();
    ASSERT_EQ(board->pSlots().size(), 4u);
    // Setup may already have left spare slots in the pool, so returned slots are counted against
    // this number, not against zero.
    const size_t pooled = board->pPoolCount();

    // The test leaves the weapon list alone here. The slot goes away because of the message, so a
    // feature that changes weapons without broadcasting would leave the board out of date.
    ObserverSystem::Handler::Broadcast(M::OnWeaponReinforce(kept, {e1}));
    EXPECT_EQ(SlotOf(e1), nullptr);
    ObserverSystem::Handler::Broadcast(M::OnWeaponDisassemble({e2}));
    EXPECT_EQ(SlotOf(e2), nullptr);
    EXPECT_EQ(board->pPoolCount(), pooled + 2) << "slots go back to the pool";

    auto evolved = Ego(4, {-100, -100});
    ObserverSystem::Handler::Broadcast(M::OnWeaponEvolution(evolved, e3, nullptr));
    EXPECT_EQ(SlotOf(e3), nullptr);
    ASSERT_NE(SlotOf(evolved), nullptr);
    EXPECT_EQ(PosOf(evolved), (Vec2{-100, -100}));

    auto leaving = Ego(5, {150, -150});
    // One message does both halves of a swap: the slot of the equipped weapon goes, and the weapon
    // it replaced gets one.
    ObserverSystem::Handler::Broadcast(M::OnWeaponEquip(0, evolved, leaving));
    EXPECT_EQ(SlotOf(evolved), nullptr);
    ASSERT_NE(SlotOf(leaving), nullptr) << "the weapon that left the slot lands on the board";
    ObserverSystem::Handler::Broadcast(M::OnWeaponUnequip(1, evolved));
    EXPECT_NE(SlotOf(evolved), nullptr);

    leaving->SetLevelSoul(3);
    // Changing the level does not redraw the slot; the icon follows when the message arrives.
    EXPECT_FALSE(SlotOf(leaving)->_soulLvIcon->activeSelf());
    ObserverSystem::Handler::Broadcast(M::OnChangedWeaponSoulLevel(leaving));
    EXPECT_TRUE(SlotOf(leaving)->_soulLvIcon->activeSelf());

    kept->pPos({100, 100});
    ObserverSystem::Handler::Broadcast(M::OnChangeWeaponPositionForTutorial_2(kept));
    // This message moves the slot at once, while the other tutorial message below is given time to
    // bring it to its place.
    EXPECT_EQ(PosOf(kept), (Vec2{100, 100}));
    kept->pPos({-100, 100});
    ObserverSystem::Handler::Broadcast(M::OnChangeWeaponPositionForTutorial(kept));
    driver.RunFor(0.6);
    EXPECT_EQ(PosOf(kept), (Vec2{-100, 100}));
    // Four slots at the start, minus the three ego weapons, plus evolved and leaving, makes three.
    EXPECT_EQ(board->pSlots().size(), 3u);

    // A made weapon flies in from the anvil's spot to its place.
    auto made = WeaponManager::CreateNormal(102003, true, false, false);
    ASSERT_NE(SlotOf(made), nullptr);
    EXPECT_EQ(PosOf(made), (Vec2{270, 150}));
    driver.RunFor(0.6);
    EXPECT_EQ(PosOf(made), made->pPos());
    EXPECT_TRUE(board->pMergeArea().Contains(made->pPos()));
}

TEST_F(MergeBoardEvents, DuringPlayerVersusPlayerMergesAndTheSortAreSilent) {
    auto a = Normal(1, {-200, 0});
    auto b = Normal(1, {100, 0});
    Open();
    main->ShowSortBtn(true);
    ObserverSystem::Handler::Broadcast(M::OnPVPEnter());
    // An effect can have several sources, so one playing source is enough. Empty entries are
    // skipped.
    auto playing = [](SoundManager::ESFX sfx) {
        for (auto* s : SoundManager::Instance()->SfxSources(sfx))
            if (s && s->isPlaying()) return true;
        return false;
    };
    DragTo(a, {100, 0});
    EXPECT_FALSE(OnBoard(a)) << "the merge itself still happens";
    EXPECT_FALSE(playing(SoundManager::ESFX::Merge));
    tap::Tap(main->_gbjBtnSort.Get());
    driver.RunFrames(2);
    EXPECT_FALSE(playing(SoundManager::ESFX::BtnCommon));
    // The same tap is heard again after leaving, which also proves that the check above can detect
    // the sound at all.
    ObserverSystem::Handler::Broadcast(M::OnPVPExit());
    tap::Tap(main->_gbjBtnSort.Get());
    driver.RunFrames(2);
    EXPECT_TRUE(playing(SoundManager::ESFX::BtnCommon));
}

}  // namespace
