/*
 * Small helpers for the tournament screens: table lookups, reading a bracket entry by round, tier
 * icons and a counting text. They keep no state between calls, and most signal a missing result by
 * a plain value such as 0, -1 or null that the caller has to test.
 */
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "pvp/KnockoutRecords.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace knockout_ui {

int64_t G(int32_t key) {
    return _101_global_value::Value1(key);
}

void Toast(int32_t key, UIPanel_SimpleMsg::ShowPosition where) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(TableManager::GetString(key), where);
}

// Level 49 still reads the first key and 50 the second; a level outside 1 to 99 takes the last.
int64_t LevelBonus(int32_t accountLevel) {
    if (accountLevel >= 1 && accountLevel <= 49) return G(1011107);
    if (accountLevel >= 50 && accountLevel <= 99) return G(1011108);
    return G(1011109);
}

int32_t RoundIndex(int32_t currentStage) {
    for (size_t i = 0; i < kRounds.size(); ++i)
        if (kRounds[i] == currentStage) return static_cast<int32_t>(i);
    return -1;
}

// An unknown round gives 0, the same as a round without a position, so callers can skip both with
// one test.
int32_t History(const KnockoutStagePlayer& p, int32_t round) {
    switch (round) {
        case 64:
            return p.entry_history64;
        case 32:
            return p.entry_history32;
        case 16:
            return p.entry_history16;
        case 8:
            return p.entry_history8;
        case 4:
            return p.entry_history4;
        case 2:
            return p.entry_history2;
        default:
            return 0;
    }
}

int32_t RoundTitleKey(int32_t index) {
    static constexpr std::array<int32_t, 6> kKeys{99103554, 99103555, 99103556, 99103557, 99103559, 99103560};
    return index >= 0 && index < static_cast<int32_t>(kKeys.size()) ? kKeys[static_cast<size_t>(index)] : 0;
}

// Counts the thresholds reached, from 0 to 5, and stops at the first one missed, so the table
// values must ascend. A value equal to a threshold counts as reached.
int32_t GetStageTier(int64_t stageBest) {
    int32_t tier = 0;
    for (int32_t key : {101657, 101658, 101659, 101660, 101661}) {
        if (stageBest < G(key)) return tier;
        ++tier;
    }
    return tier;
}

// The place in the list equals the tier number, so a tier can be used directly as an index.
std::vector<std::shared_ptr<const engine::Sprite>> TierSprites() {
    std::vector<std::shared_ptr<const engine::Sprite>> out;
    for (int32_t t = 0; t < kTierCount; ++t) {
        const std::string name = "HUD_Account_Tier_" + std::to_string(t);
        out.push_back(template_parts::LoadSprite({"Atlas/UI", name}));
    }
    return out;
}

// The result points into the given vector and is valid only while that vector lives and is not
// changed.
const KnockoutStagePlayer* Find(const std::vector<KnockoutStagePlayer>& bracket, int32_t playerId) {
    for (const auto& p : bracket)
        if (p.entry_id == playerId) return &p;
    return nullptr;
}

// Tweens a fraction from 0 to 1 and computes the number from it in double, since a float cannot
// hold large integers exactly. From 100 to 300, a fraction of 0.25 writes 150. With a null text
// nothing starts and done is not called.
void Count(engine::Text* text, int64_t from, int64_t to, float seconds, float delay,
           std::function<std::string(int64_t)> write, std::function<void()> done) {
    if (!text) return;
    engine::Ref<engine::Text> ref(text);
    // The getter and setter outlive this call and must see the same progress, hence the shared
    // value.
    auto progress = std::make_shared<float>(0.0f);
    engine::tween::To<float>(
        [progress] { return *progress; },
        [ref, progress, from, to, write](float v) {
            *progress = v;
            if (auto* t = ref.Get())
                t->SetText(write(
                    from + static_cast<int64_t>(static_cast<double>(to - from) * static_cast<double>(v))));
        },
        1.0f, seconds)
        .SetEase(engine::tween::Ease::Linear)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetTarget(text, [ref] { return ref.Get() != nullptr; })
        .OnComplete([ref, to, write, done = std::move(done)] {
            // Writes the exact end value, which the truncated steps need not have hit, before done
            // runs.
            if (auto* t = ref.Get()) t->SetText(write(to));
            if (done) done();
        });
}

}  // namespace knockout_ui
