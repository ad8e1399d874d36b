#pragma once
// What the tournament's screens share: global values, toasts, the level bonus of a won
// round, the round keys, the tier of a best stage and its icon, the player's own entry
// and a number counted up or down on a label in real time.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace engine {
class Text;
struct Sprite;
}  // namespace engine
class KnockoutStagePlayer;

namespace knockout_ui {

constexpr std::array<int32_t, 6> kRounds{64, 32, 16, 8, 4, 2};
constexpr int32_t kTierCount = 6;

int64_t G(int32_t key);

// The formatted text; empty when the format does not fit its arguments.
template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto r = engine::text::Format(format, args...);
    return r ? std::move(r).value() : std::string();
}
void Toast(int32_t key, UIPanel_SimpleMsg::ShowPosition where = UIPanel_SimpleMsg::ShowPosition::Middle);

// The bonus a won round pays on top of its value, by account level.
int64_t LevelBonus(int32_t accountLevel);
// 0 for the round of 64 ... 5 for the final; -1 for any other value.
int32_t RoundIndex(int32_t currentStage);
// The entry's slot in the round of that size; 0 for any other size.
int32_t History(const KnockoutStagePlayer& p, int32_t round);
// The name and list label of a round: 99103554 ... 99103560 (the round of 4 is 99103559).
int32_t RoundTitleKey(int32_t index);

// 0 below the first threshold (101657) ... 5 from the fifth (101661) on.
int32_t GetStageTier(int64_t stageBest);
// The six tier icons, in tier order.
std::vector<std::shared_ptr<const engine::Sprite>> TierSprites();

// The entry of `playerId`, or none.
const KnockoutStagePlayer* Find(const std::vector<KnockoutStagePlayer>& bracket, int32_t playerId);

// Counts `text` from `from` to `to` over `seconds` after `delay`, on real time, writing
// each value through `write`; `done` runs when the count ends. Killed with the text.
void Count(engine::Text* text, int64_t from, int64_t to, float seconds, float delay,
           std::function<std::string(int64_t)> write, std::function<void()> done = {});

}  // namespace knockout_ui
