#include <cmath>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/InGameTextManager.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"
#include "engine/tween/Tween.h"

namespace {

using EType = IngameText::EType;

class BattleFloatingText : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        texts = engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();
    }
    std::vector<IngameText*> Showing(EType type) {
        std::vector<IngameText*> out;
        for (auto* t : texts->Texts(type))
            if (t->pGbj()->activeSelf()) out.push_back(t);
        // The manager's count, kept as texts show and hide, agrees with the pool at every look.
        EXPECT_EQ(texts->ShowingCount(type), static_cast<int32_t>(out.size())) << IngameText::ETypeName(type);
        return out;
    }
    // The sprite names of the text's visible glyphs, left to right.
    static std::vector<std::string> Glyphs(IngameText* text) {
        std::vector<std::string> out;
        for (auto* r : text->container()->GetComponentsInChildren<engine::SpriteRenderer>(false))
            out.push_back(r->sprite() ? r->sprite()->name : "none");
        return out;
    }
    InGameTextManager* texts = nullptr;
};

TEST_F(BattleFloatingText, EveryKindStartsWithTenHiddenTextsOfItsOwnTemplate) {
    for (int k = 1; k <= 7; ++k) {
        const auto type = static_cast<EType>(k);
        ASSERT_EQ(texts->Texts(type).size(), 10u) << IngameText::ETypeName(type);
        for (auto* t : texts->Texts(type)) {
            EXPECT_FALSE(t->pGbj()->activeSelf());
            EXPECT_EQ(t->effectType(), type);
            EXPECT_EQ(t->GlyphCount(), 6u);
        }
    }
    EXPECT_EQ(texts->gameObject()->childCount(), 70u);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, ""));
}

TEST_F(BattleFloatingText, NumbersLayOutAsGlyphsCentredOverThePosition) {
    struct Case {
        int64_t number;
        std::vector<std::string> glyphs;
    };
    const Case cases[] = {
        {12345,
         {"Damage_Enemy_1", "Damage_Enemy_2", "Damage_Enemy_point", "Damage_Enemy_3", "Damage_Enemy_a"}},
        {7, {"Damage_Enemy_7"}},
        {9999, {"Damage_Enemy_9", "Damage_Enemy_9", "Damage_Enemy_9", "Damage_Enemy_9"}},
        {1234567,
         {"Damage_Enemy_1", "Damage_Enemy_point", "Damage_Enemy_2", "Damage_Enemy_3", "Damage_Enemy_b"}},
    };
    for (const auto& c : cases) {
        texts->Clear();
        texts->Show(EType::Enemy, c.number, {1, 1, 0});
        auto shown = Showing(EType::Enemy);
        ASSERT_EQ(shown.size(), 1u) << c.number;
        EXPECT_EQ(Glyphs(shown[0]), c.glyphs) << c.number;
    }
    // 12345: widths 0.24 (digits, unit) and 0.12 (point), spacing -0.03 between glyphs.
    texts->Clear();
    texts->Show(EType::Enemy, 12345, {1, 1, 0});
    IngameText* text = Showing(EType::Enemy)[0];
    auto glyphs = text->container()->GetComponentsInChildren<engine::SpriteRenderer>(false);
    ASSERT_EQ(glyphs.size(), 5u);
    const float widths[] = {0.24f, 0.24f, 0.12f, 0.24f, 0.24f};
    float cursor = 0, offset = 0;
    for (size_t i = 0; i < 5; ++i) {
        const float a = i == 0 ? widths[i] / 2 : (widths[i] - 0.03f) / 2;
        cursor += a;
        EXPECT_NEAR(glyphs[i]->gameObject()->localPosition().x, cursor, 1e-5) << i;
        EXPECT_NEAR(glyphs[i]->gameObject()->localPosition().y, 0.16f, 1e-5) << i;
        EXPECT_EQ(glyphs[i]->sortingLayerID(), SortingLayers::_inGameText);
        EXPECT_EQ(glyphs[i]->color().r, 1.0f);
        offset -= a;
        cursor += widths[i] / 2;
    }
    EXPECT_NEAR(text->container()->localPosition().x, offset, 1e-5);
    EXPECT_NEAR(text->pGbj()->position().x, 1.0f, 0.0501f);
    EXPECT_NEAR(text->pGbj()->position().y, 1.0f, 0.0501f);
    // The manager's last child: drawn over the older texts.
    EXPECT_EQ(texts->gameObject()->GetChild(texts->gameObject()->childCount() - 1), text->pGbj());
}

TEST_F(BattleFloatingText, ABurstGrowsThePoolAndLaterShowsReuseFromTheFront) {
    for (int i = 0; i < 11; ++i) texts->Show(EType::Ally, 100 + i, {0, 0, 0});
    ASSERT_EQ(texts->Texts(EType::Ally).size(), 11u);
    EXPECT_EQ(Showing(EType::Ally).size(), 11u);
    EXPECT_EQ(texts->Texts(EType::Enemy).size(), 10u);  // other kinds untouched
    IngameText* first = texts->Texts(EType::Ally)[0];
    IngameText* third = texts->Texts(EType::Ally)[2];
    first->pGbj()->SetActive(false);
    third->pGbj()->SetActive(false);
    texts->Show(EType::Ally, 5, {0, 0, 0});
    EXPECT_TRUE(first->pGbj()->activeSelf());
    EXPECT_FALSE(third->pGbj()->activeSelf());
    EXPECT_EQ(texts->Texts(EType::Ally).size(), 11u);
    // The longest text an amount gives ("-1.23b") fits the six glyphs a text starts with;
    // a shorter one after it shows only its own.
    texts->Clear();
    texts->Show(EType::Ally, -1234567, {0, 0, 0});
    EXPECT_EQ(Glyphs(first).size(), 6u);
    texts->Clear();
    texts->Show(EType::Ally, 5, {0, 0, 0});
    EXPECT_EQ(Glyphs(first).size(), 1u);
    EXPECT_EQ(first->GlyphCount(), 6u);
    // None shows nothing and takes nothing.
    texts->Clear();
    texts->Show(EType::None, 5, {0, 0, 0});
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(Showing(static_cast<EType>(k)).empty());
}

TEST_F(BattleFloatingText, SpringsAndDriftsRunOnGameTimeAndHideThemselves) {
    texts->Show(EType::Enemy_Cri, 50, {0, 1, 0});
    IngameText* spring = Showing(EType::Enemy_Cri)[0];
    texts->Show(EType::Heal, 50, {0, 1, 0});
    IngameText* drift = Showing(EType::Heal)[0];
    EXPECT_EQ(spring->pGbj()->localScale().x, 0.0f);
    EXPECT_EQ(drift->pGbj()->localScale().x, 1.0f);
    driver.RunFor(0.25, 0.05f);
    EXPECT_NEAR(spring->pGbj()->localScale().x, 1.5f, 0.05f);
    // Paused, nothing moves and nothing ends.
    engine::Time::SetTimeScale(0);
    const float y = spring->pGbj()->position().y;
    driver.RunFor(5.0, 0.1f);
    EXPECT_TRUE(spring->pGbj()->activeSelf());
    EXPECT_TRUE(drift->pGbj()->activeSelf());
    EXPECT_EQ(spring->pGbj()->position().y, y);
    // At double speed the drift (1.5 s) is over after 0.8 s, the spring (2 s) after 1.0 s.
    engine::Time::SetTimeScale(2);
    driver.RunFor(0.65, 0.05f);
    EXPECT_FALSE(drift->pGbj()->activeSelf());
    EXPECT_TRUE(spring->pGbj()->activeSelf());
    EXPECT_GE(spring->pGbj()->position().y, 0.95f);
    EXPECT_LE(spring->pGbj()->position().y, 1.05f + 0.4f);
    driver.RunFor(0.35, 0.05f);
    EXPECT_FALSE(spring->pGbj()->activeSelf());
}

TEST_F(BattleFloatingText, ClearStopsAMotionAndTheNextShowStartsFromItsFirstStep) {
    texts->Show(EType::Ally, 50, {0, 0, 0});
    IngameText* text = Showing(EType::Ally)[0];
    driver.RunFor(0.3, 0.05f);
    ASSERT_GT(text->pGbj()->localScale().x, 0.5f);
    texts->Clear();
    EXPECT_FALSE(text->pGbj()->activeSelf());
    EXPECT_FALSE(engine::tween::IsTweening(text->pGbj()));
    const auto scale = text->pGbj()->localScale().x;
    driver.RunFor(0.5, 0.05f);
    EXPECT_EQ(text->pGbj()->localScale().x, scale);
    texts->Show(EType::Ally, 50, {0, 0, 0});
    EXPECT_EQ(Showing(EType::Ally)[0], text);
    EXPECT_EQ(text->pGbj()->localScale().x, 0.0f);
    driver.RunFor(2.1, 0.05f);
    EXPECT_FALSE(text->pGbj()->activeSelf());
}

// A spring's scale settles at 1 for the end of its motion; the same text shown again springs
// from 0 as it did the first time, frame by frame.
TEST_F(BattleFloatingText, ATextShownAgainAfterItsMotionScalesAsTheFirstTime) {
    auto play = [&](EType type) {
        texts->Show(type, 50, {0, 0, 0});
        IngameText* text = Showing(type)[0];
        std::vector<float> scales;
        while (text->pGbj()->activeSelf()) {
            scales.push_back(text->pGbj()->localScale().x);
            driver.RunFrame(0.05f);
        }
        return std::make_pair(text, scales);
    };
    const auto [first, once] = play(EType::Ally);
    ASSERT_GT(once.size(), 30u);
    EXPECT_EQ(once.front(), 0.0f);
    for (size_t i = 19; i < once.size(); ++i) EXPECT_EQ(once[i], 1.0f) << "frame " << i;  // past 0.9 s
    const auto [again, twice] = play(EType::Ally);
    EXPECT_EQ(again, first);
    EXPECT_EQ(twice, once);
}

TEST_F(BattleFloatingText, TwoTextsAtOnePlaceStartApartByTheirOwnOffsets) {
    texts->Show(EType::Enemy_Dot, 5, {3, 2, 0});
    texts->Show(EType::Enemy_Dot, 5, {3, 2, 0});
    auto shown = Showing(EType::Enemy_Dot);
    ASSERT_EQ(shown.size(), 2u);
    const auto a = shown[0]->pGbj()->position(), b = shown[1]->pGbj()->position();
    EXPECT_LE(std::fabs(a.x - b.x), 0.1f + 1e-5);
    EXPECT_LE(std::fabs(a.y - b.y), 0.1f + 1e-5);
    EXPECT_TRUE(a.x != b.x || a.y != b.y);
    driver.RunFor(1.2, 0.05f);
    for (auto* t : shown) EXPECT_LE(t->pGbj()->position().y, 2.05f + 0.1f + 1e-4);
}

// Shows one text of a kind from its Update, once, when told to.
class TextShower : public engine::Component {
public:
    void Arm(EType type) { _type = type; }

protected:
    void Update() override {
        if (_type == EType::None) return;
        InGameTextManager::Instance()->Show(_type, 50, {0, 0, 0});
        _type = EType::None;
    }

private:
    EType _type = EType::None;
};

// A text's first step comes on the first frame whose Update pass begins after its show,
// wherever in the pass it was shown from: before or after the manager's own turn.
TEST_F(BattleFloatingText, ATextMovesFirstOnTheFramesAfterItsShow) {
    auto* before = engine::SceneObject::Create("Before")->AddComponent<TextShower>();
    texts->gameObject()->SetActive(false);  // the manager's turn now comes after `before`'s
    texts->gameObject()->SetActive(true);
    auto* after = engine::SceneObject::Create("After")->AddComponent<TextShower>();
    driver.RunFrame(0.05f);  // both start

    texts->Show(EType::Ally, 50, {0, 0, 0});
    IngameText* between = Showing(EType::Ally)[0];
    before->Arm(EType::Enemy);
    after->Arm(EType::Ally_Cri);
    driver.RunFrame(0.05f);
    IngameText* early = Showing(EType::Enemy)[0];
    IngameText* late = Showing(EType::Ally_Cri)[0];
    const float firstStep = between->pGbj()->localScale().x;
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_EQ(early->pGbj()->localScale().x, 0.0f);
    EXPECT_EQ(late->pGbj()->localScale().x, 0.0f);
    driver.RunFrame(0.05f);
    EXPECT_EQ(early->pGbj()->localScale().x, firstStep);  // Ally and Enemy spring alike
    EXPECT_GT(late->pGbj()->localScale().x, 0.0f);
}

// Texts shown frame after frame, some hidden early, each play their own motion to the end:
// a text's scale at each age is that of a text shown alone, and it hides at the same age.
TEST_F(BattleFloatingText, ManyTextsInFlightEachPlayTheirOwnMotion) {
    std::vector<float> alone;
    texts->Show(EType::Ally, 50, {0, 0, 0});
    IngameText* lone = Showing(EType::Ally)[0];
    while (lone->pGbj()->activeSelf()) {
        alone.push_back(lone->pGbj()->localScale().x);
        driver.RunFrame(0.05f);
    }
    ASSERT_GT(alone.size(), 30u);

    struct Flight {
        IngameText* text;
        size_t age;
        bool cut;  // hidden by hand halfway
    };
    std::vector<Flight> flights;
    for (size_t frame = 0; frame < 3 * alone.size(); ++frame) {
        for (auto& f : flights) {
            if (!f.text) continue;
            if (f.cut && f.age == alone.size() / 2) {
                f.text->pGbj()->SetActive(false);
                f.text = nullptr;
                continue;
            }
            if (f.age == alone.size()) {
                EXPECT_FALSE(f.text->pGbj()->activeSelf()) << "frame " << frame;
                f.text = nullptr;
                continue;
            }
            ASSERT_TRUE(f.text->pGbj()->activeSelf()) << "frame " << frame << " age " << f.age;
            EXPECT_EQ(f.text->pGbj()->localScale().x, alone[f.age]) << "frame " << frame << " age " << f.age;
            ++f.age;
        }
        if (frame < 2 * alone.size()) {
            texts->Show(frame % 2 ? EType::Ally : EType::Enemy, 7, {0, 0, 0});
            auto* last = texts->gameObject()->GetChild(texts->gameObject()->childCount() - 1);
            IngameText* shown = last->GetComponent<IngameText>();
            ASSERT_TRUE(shown && last->activeSelf());
            EXPECT_EQ(last->localScale().x, alone[0]);
            flights.push_back({shown, 1, frame % 3 == 0});
        }
        driver.RunFrame(0.05f);
    }
    for (auto type : {EType::Ally, EType::Enemy}) EXPECT_TRUE(Showing(type).empty());
}

}  // namespace
