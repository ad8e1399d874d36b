/*
 * Checks the description texts of skills and passives, where placeholders such as #ap or #bp_0 are
 * replaced by numbers, and the rule for when a passive is active. The fixture puts an ego weapon
 * in slot 0 and fills a skill row, a level row and the slot's stats by hand, so each expected
 * number can be worked out from SetUp. Its helpers register a text under a fresh key and pass the
 * rows to WeaponManager. Some bundled rows are read as well, to see that no placeholder is left
 * over.
 */
#include <gtest/gtest.h>

#include <limits>

#include "WeaponFixture.h"
#include "tables/TableManager.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "tables/_111_passive_skill.h"

namespace {

using namespace weapon_test;

class WeaponModelTexts : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        weapon = Ego(kKnightBlade1, 0, 0, 0);
        // A reference to the slot's own block: it is wiped first, so that only the attack and
        // defence set here can reach the texts.
        Status& slot = Weapons().GetEquip(0)->pStatus();
        slot = Status();
        slot._att = 12345;
        slot._def = 300;
        skill._key = 1;
        level._value = 1.5f;
        level._value_2 = 0.5f;
        level._target_count = 3;
        level._hit_count = 2;
        level._buff_params = {2.0f, 0.5f, 0.5f, 0, 0};
    }
    // Changes the shared skill row, so the direct calls further down use the text set last.
    std::string Active(const std::string& text) {
        skill._ex = Text(++_nextKey, text);
        return WeaponManager::GetActiveDesc(weapon.get(), &skill, &level);
    }
    std::string Passive(const std::string& text, std::array<float, 5> params) {
        _111_passive_skill::Values row{};
        row._ex = Text(++_nextKey, text);
        row._buff_params = params;
        return WeaponManager::GetPassiveDesc(&row);
    }

    std::shared_ptr<WeaponInfo_Ego> weapon;
    _106_skill::Values skill{};
    _107_skill_level::Values level{};

private:
    // Raised before each use, so the helpers' keys start at 1001 and stay clear of the 999 used
    // directly below.
    int32_t _nextKey = 1000;
};

TEST_F(WeaponModelTexts, ActivePlaceholdersTakeTheLevelRowAndTheSlotsBlock) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // #ap is attack times the first value, 12345 * 1.5 = 18517.5, and #ap2 is defence times the
    // second, 300 * 0.5 = 150. A longer name must win over its own beginning: #v2 is not #v and a
    // 2, nor *ac (2 * 300) *a and a c. #tc is filled in at each place, but a second #v2 becomes
    // empty.
    const Case cases[] = {
        {"#ap damage", "18518 damage"},  // 18517.5 to the even neighbour
        {"#tc targets, #hc hits, #tc again", "3 targets, 2 hits, 3 again"},
        {"shield #ap2", "shield 150"},
        {"#v%", "150%"},
        {"#v2 then #v", "0 then 1"},  // no decimals asked: the whole part
        {"slow #v2(F1)% and #v2", "slow 50.0% and "},
        {"#bp_0*ac guard, #bp_0*a power, #bp_1(F2) stacks", "600 guard, 24690 power, 0.50 stacks"},
        {"at the end #bp_2", "at the end 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Active(c.text), c.expected) << c.text;
    level._value = 0.5f;
    // 5 * 0.5 = 2.5. Rounding halves up would pass the 18517.5 case above but give 3 here.
    Weapons().GetEquip(0)->pStatus()._att = 5;
    EXPECT_EQ(Active("#ap"), "2") << "2.5 to the even 2";
    EXPECT_EQ(WeaponManager::GetActiveDesc(nullptr, &skill, &level), "");
    // The bundled skill that uses every kind of placeholder reads as numbers at each level.
    const auto* rally = _106_skill::GetItem(106117);
    ASSERT_NE(rally, nullptr);
    // The level rows lie in a row by key, so level 20 is 107901 + 20 = 107921.
    for (int32_t lv : {0, 20}) {
        const auto* row = _107_skill_level::GetItem(107901 + lv);
        ASSERT_NE(row, nullptr) << lv;
        const std::string text = WeaponManager::GetActiveDesc(weapon.get(), rally, row);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find('#'), std::string::npos) << text;
    }
    EXPECT_EQ(WeaponManager::GetActiveDesc(weapon.get(), &skill, nullptr), "");
}

TEST_F(WeaponModelTexts, OnTheBoardTheWeaponsOwnBlockCountsAndHugeStatsStayInRange) {
    auto board = Ego(kKnightBlade1, 0, 0, -1, 9);
    board->pStatus() = Status();
    // Half the largest value times a million is far out of int64 range, so the result must be held
    // at the maximum before it is converted.
    board->pStatus()._att = std::numeric_limits<int64_t>::max() / 2;
    skill._ex = Text(999, "#ap");
    level._value = 1e6f;
    EXPECT_EQ(WeaponManager::GetActiveDesc(board.get(), &skill, &level),
              std::to_string(std::numeric_limits<int64_t>::max()));
}

TEST_F(WeaponModelTexts, PassivePlaceholdersShowTheirNumberOnceAtTheFirstPlace) {
    // A percent sign after the placeholder scales the number by 100: 0.05 becomes 5.0 with one
    // decimal.
    EXPECT_EQ(Passive("+#111_buff_params[0](F1)%", {0.05f, 0, 0, 0, 0}), "+5.0%");
    EXPECT_EQ(
        Passive("#111_buff_params[0]% for #111_buff_params[1] s (#111_buff_params[0]%)", {0.3f, 5, 0, 0, 0}),
        "30% for 5 s (%)");
    // Without a percent sign or a decimal format only the whole part is shown, so 0.75 reads 0.
    EXPECT_EQ(Passive("ends #111_buff_params[4]", {0, 0, 0, 0, 0.75f}), "ends 0");
    EXPECT_EQ(WeaponManager::GetPassiveDesc(nullptr), "");
    // The bundled passives read as numbers.
    const auto* party = _111_passive_skill::GetItem(111017);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(WeaponManager::GetPassiveDesc(party).find('#'), std::string::npos);
}

TEST_F(WeaponModelTexts, PassivesAreActiveOnTheTrackAskedForAtTheirLevel) {
    // The first flag asks for the track at 20, the second for the one at 10. Passive 1 needs 20,
    // so only the first track reaches it, while passive 0 is already reached at 10.
    auto w = Ego(kKnightBlade1, 20, 10);
    EXPECT_TRUE(WeaponManager::IsActivePassive(w.get(), true, false, 1));
    EXPECT_FALSE(WeaponManager::IsActivePassive(w.get(), false, true, 1));
    EXPECT_TRUE(WeaponManager::IsActivePassive(w.get(), false, true, 0));
    EXPECT_FALSE(WeaponManager::IsActivePassive(w.get(), false, false, 0));
    EXPECT_FALSE(WeaponManager::IsActivePassive(w.get(), true, true, 20));
    EXPECT_FALSE(WeaponManager::IsActivePassive(w.get(), true, true, -1));
    EXPECT_FALSE(WeaponManager::IsActivePassive(Normal(1).get(), true, true, 0));
    EXPECT_EQ(WeaponManager::GetPassiveActiveLevel(1), 20);
    // An index out of range yields level 0, which any weapon has reached. IsActivePassive
    // therefore has to refuse such an index itself, as the calls with 20 and -1 expect.
    EXPECT_EQ(WeaponManager::GetPassiveActiveLevel(20), 0);
}

}  // namespace
