// The new-weapon reveal, as the board and the evolution screen feed it: its timing on real
// time, its queue, its buttons and the back key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WeaponScreenFixture.h"
#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace {

namespace tap = engine::ui::test;
using engine::SceneObject;

// The keys run one star apart: the flourish test adds grade - 1 to this one, so six stars give
// 103101 + 5 = 103106, the key below.
constexpr int32_t kOneStar = 103101;
constexpr int32_t kSixStar = 103106;

class WeaponRevealTest : public weapon_test::WeaponScreenTest {
protected:
    // Each weapon made here carries the id 9, so the tests tell weapons apart by key or by
    // pointer, not by id.
    static std::shared_ptr<WeaponInfo_Ego> Ego(int32_t key) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = key;
        r.id = 9;
        return std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
    }
    UIPanel_Weapon_NewItem* Reveal() { return Panel<UIPanel_Weapon_NewItem>(EUIPanelType::WeaponNewItem); }
    // Shown and fed the way the board does it.
    void Add(std::shared_ptr<WeaponInfo_Ego> w, int32_t godstone, bool detail, std::string name) {
        // The panel is shown only when it is not up yet. An Add while a weapon is on screen then
        // joins the panel's queue and leaves the running presentation alone.
        if (!Reveal()->IsShow()) Manager().ShowPanel(EUIPanelType::WeaponNewItem);
        // The callback runs long after this function has returned, so it holds its own copy of the
        // name.
        Reveal()->Add(std::move(w), godstone, detail, [this, name] { closed.push_back(name); });
    }
    // The close button's own active flag stands for the end of the presentation; the timing test
    // checks that pIsFinished turns true with it.
    bool ButtonsUp() { return Reveal()->_gbjBtnClose->activeSelf(); }

    // Names in the order their close callbacks ran, so both a missing call and a doubled one show
    // up.
    std::vector<std::string> closed;
};

TEST_F(WeaponRevealTest, TheButtonsComeAfterTheWaitsOfTheGradeOnRealTimeAtAnySpeed) {
    struct Case {
        int32_t key;
        float timeScale;
        // Seconds the grade's flourish adds after the fixed 3.0 + 0.5. Speeds 0 and 4 expect the
        // same figure as speed 1, which fails if a wait runs on scaled time.
        double gradeWait;
    };
    for (const Case c :
         {Case{kOneStar, 1, 0.8}, Case{kSixStar, 1, 2.6}, Case{kOneStar, 0, 0.8}, Case{kSixStar, 4, 2.6}}) {
        SCOPED_TRACE(testing::Message() << c.key << " at speed " << c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        Add(Ego(c.key), 0, true, "w");
        driver.RunFrame(0.05f);  // the first frame after the set-up
        EXPECT_FALSE(Reveal()->_gbjIcon->activeSelf());
        // Stops 0.1 s short of the buttons, and the 0.15 s below crosses the mark. For one star
        // the mark is 3.0 + 0.5 + 0.8 = 4.3 s, looked at from 4.2 and 4.35 s; for six stars it is
        // 6.1 s.
        driver.RunFor(3.0 + 0.5 + c.gradeWait - 0.1, 0.05f);
        EXPECT_TRUE(Reveal()->_gbjIcon->activeSelf()) << "name and picture are up";
        EXPECT_FALSE(ButtonsUp());
        EXPECT_FALSE(Reveal()->pIsFinished());
        driver.RunFor(0.15, 0.05f);
        EXPECT_TRUE(ButtonsUp());
        EXPECT_TRUE(Reveal()->_gbjBtnDetail->activeSelf());
        EXPECT_TRUE(Reveal()->pIsFinished());
        tap::Tap(Reveal()->_gbjBtnClose.Get());
        driver.RunFrames(3);
        EXPECT_FALSE(Reveal()->IsShow());
    }
    EXPECT_EQ(closed.size(), 4u);
}

// Which of the reveal's sounds start, in order, frame by frame: a source starts when it
// was silent the frame before or has gone back to the beginning of its clip.
class RevealSounds {
public:
    // Call it once after every frame: a start is found only by comparing with the sample before.
    // Sounds that start within the same frame are listed in the order of the table below, not in
    // their true order.
    void Sample() {
        using ESFX = SoundManager::ESFX;
        const std::pair<ESFX, const char*> kSounds[] = {{ESFX::Weapon_NewItem_1, "build-up"},
                                                        {ESFX::Weapon_NewItem_2, "reveal"},
                                                        {ESFX::Weapon_NewItem_Star, "star"},
                                                        {ESFX::Weapon_NewItem_Grade, "grade"},
                                                        {ESFX::Weapon_NewItem_SSR, "fanfare"}};
        for (const auto& [sfx, name] : kSounds)
            for (const engine::AudioSource* s : SoundManager::Instance()->SfxSources(sfx)) {
                // A source not met before enters as silent at 0, so one already playing at its
                // first sample counts as started.
                auto& [wasPlaying, lastTime] = _seen[s];
                // The time check catches a source that is restarted without falling silent: last
                // seen at 0.30 s and now at 0.05 s, it counts as a second start.
                if (s->isPlaying() && (!wasPlaying || s->time() < lastTime)) started.emplace_back(name);
                wasPlaying = s->isPlaying();
                lastTime = s->time();
            }
    }
    std::vector<std::string> started;

private:
    // Kept per source and not per effect, since one effect can play on several sources at once.
    std::map<const engine::AudioSource*, std::pair<bool, float>> _seen;
};

TEST_F(WeaponRevealTest, TheGradeFlourishChimesOncePerStarThenTheGradeAndAFanfareOnTheTopGrades) {
    for (int32_t grade = 1; grade <= UIPanel_Weapon_NewItem::kGradeCount; ++grade) {
        SCOPED_TRACE(testing::Message() << grade << " stars");
        // Paused game: the flourish keeps real time like the rest of the reveal.
        engine::Time::SetTimeScale(grade == 6 ? 0.0f : 1.0f);
        const int32_t key = kOneStar + grade - 1;
        ASSERT_EQ(_103_ego_weapon::GetItem(key)->_star_grade, grade);
        // A new recorder would count a source still sounding from the grade before as a start, so
        // the earlier sounds must have ended by now.
        RevealSounds sounds;
        Add(Ego(key), 0, false, "w");
        // Steps by single frames because a longer run between samples could hide a chime that
        // starts and ends, or restarts twice, in between.
        while (!ButtonsUp()) {
            driver.RunFrame(0.05f);
            sounds.Sample();
        }
        std::vector<std::string> want = {"build-up", "reveal"};
        // One star gives four entries in all: build-up, reveal, star, grade. Five stars give nine,
        // with five chimes and the closing fanfare.
        want.insert(want.end(), static_cast<size_t>(grade), "star");
        want.emplace_back("grade");
        if (grade >= 5) want.emplace_back("fanfare");
        EXPECT_EQ(sounds.started, want) << "all of it before the buttons";
        tap::Tap(Reveal()->_gbjBtnClose.Get());
        driver.RunFor(2.0, 0.05f);
        sounds.Sample();
        EXPECT_EQ(sounds.started, want) << "nothing more after the close";
    }
    // The time scale is static state and the six-star round sets it to 0, so it is put back before
    // the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(WeaponRevealTest, TheWeaponsTextsFillTheScreen) {
    auto w = Ego(kOneStar);
    Add(w, 3, false, "w");
    // Lands between the name and picture at 3.5 s and the one-star buttons at 4.3 s: the texts are
    // filled before anything can be tapped.
    driver.RunFor(3.6, 0.05f);
    UIPanel_Weapon_NewItem* r = Reveal();
    EXPECT_EQ(r->_textName->text(), w->GetName());
    const auto* skill = _106_skill::GetItem(w->pTableInfo()->_active);
    EXPECT_EQ(r->_textSkillName->text(), TableManager::GetString(skill->_name));
    EXPECT_EQ(r->_textRange->text(), TableManager::GetString(UIPanel_Weapon_NewItem::kTextRange, 400));
    EXPECT_TRUE(r->_gbjGodStone->activeSelf());
    EXPECT_EQ(r->_textGodStone->text(), "+3");
    EXPECT_TRUE(r->_gbjJobs[1]->activeSelf()) << "a knight";
    EXPECT_FALSE(r->_gbjJobs[0]->activeSelf());

    driver.RunFor(1.0, 0.05f);
    EXPECT_FALSE(r->_gbjBtnDetail->activeSelf()) << "not asked for";
    // Queued behind the weapon on screen. The same panel objects are used again for it, so the god
    // stone mark left on by the first weapon has to be switched off.
    Add(Ego(kSixStar), 0, false, "next");
    tap::Tap(r->_gbjBtnClose.Get());
    driver.RunFrames(3);
    driver.RunFor(3.6, 0.05f);
    EXPECT_FALSE(r->_gbjGodStone->activeSelf()) << "no god stones with this one";
}

TEST_F(WeaponRevealTest, QueuedWeaponsFollowOneAnotherEachCallingItsOwnClose) {
    Add(Ego(kOneStar), 0, false, "first");
    Add(Ego(kSixStar), 0, false, "second");
    // Counts only the weapons that wait; the one on screen is not among them.
    EXPECT_EQ(Reveal()->pReservedCount(), 1u);
    // Far past the 4.3 s the first weapon needs, which shows that the queue moves on a close and
    // not by time.
    driver.RunFor(10.0, 0.05f);
    EXPECT_EQ(Reveal()->pItem()->_weapon->GetKey(), kOneStar) << "the second waits for a close";
    tap::Tap(Reveal()->_gbjBtnClose.Get());
    driver.RunFrames(3);
    EXPECT_EQ(closed, std::vector<std::string>{"first"});
    ASSERT_TRUE(Reveal()->IsShow());
    EXPECT_EQ(Reveal()->pItem()->_weapon->GetKey(), kSixStar);
    EXPECT_FALSE(ButtonsUp()) << "presented from the start";
    // Just over the 6.1 s of a six-star weapon, counted anew from the first one's close.
    driver.RunFor(6.2, 0.05f);
    tap::Tap(Reveal()->_gbjBtnClose.Get());
    driver.RunFrames(3);
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(Reveal()->IsShow());
}

TEST_F(WeaponRevealTest, TheBackKeyWaitsForTheCloseButtonThenActsAsClose) {
    // As the game scene routes the back key.
    engine::ui::EventSystem::AddBackListener([this] { EXPECT_TRUE(Manager().HideByBackButton()); });
    Add(Ego(kOneStar), 0, true, "w");
    // At 2.0 s the buttons are not up, so the key must change nothing, yet the listener above
    // still expects it to be reported as handled. The second press comes at about 5 s, past the
    // 4.3 s mark.
    driver.RunFor(2.0, 0.05f);
    tap::PressBack();
    driver.RunFrames(2);
    EXPECT_TRUE(Reveal()->IsShow());
    EXPECT_TRUE(closed.empty());
    driver.RunFor(3.0, 0.05f);
    tap::PressBack();
    driver.RunFrames(2);
    EXPECT_FALSE(Reveal()->IsShow());
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(WeaponRevealTest, TheDetailButtonOpensTheWeaponsDetailWithMenusAndEndsTheItem) {
    auto weapon = Ego(kOneStar);
    Add(weapon, 0, true, "w");
    driver.RunFor(4.5, 0.05f);
    tap::Tap(Reveal()->_gbjBtnDetail.Get());
    driver.RunFrames(3);
    // Leaving through the detail button counts as a close too: the callback runs, and only once.
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_FALSE(Reveal()->IsShow());
    auto* detail = dynamic_cast<UIPanel_Weapon_Detail*>(Manager().FindPanel(EUIPanelType::WeaponDetail));
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->IsShow());
    EXPECT_EQ(detail->pWeapon(), weapon);
    EXPECT_TRUE(detail->_menus->activeSelf());
}

TEST_F(WeaponRevealTest, AWeaponThatCannotBePresentedStillCallsItsCloseAndTheNextGoesOn) {
    // A copy of a good row under a new key, broken only in its skill, so the failed skill lookup
    // is what stops the presentation.
    _103_ego_weapon::Values row = *_103_ego_weapon::GetItem(kOneStar);
    row._key = 103998;
    row._active = 1;  // no such skill
    ASSERT_TRUE(_103_ego_weapon::Add(row));
    Add(Ego(103998), 0, false, "unshown");
    // No frame has run since the Add: the callback is called from within it.
    EXPECT_EQ(closed, std::vector<std::string>{"unshown"});
    EXPECT_FALSE(Reveal()->IsShow());

    Add(Ego(kOneStar), 0, false, "shown");
    // An entry without a weapon is queued as well and must still call its close.
    Reveal()->Add(nullptr, 0, false, [this] { closed.push_back("none"); });
    Add(Ego(103998), 0, false, "unshown again");
    driver.RunFor(5.0, 0.05f);
    tap::Tap(Reveal()->_gbjBtnClose.Get());
    driver.RunFrames(3);
    // One tap ends "shown", and both entries behind it then close in queue order without being
    // presented, after which the panel hides.
    EXPECT_EQ(closed, (std::vector<std::string>{"unshown", "shown", "none", "unshown again"}));
    EXPECT_FALSE(Reveal()->IsShow());
}

}  // namespace
