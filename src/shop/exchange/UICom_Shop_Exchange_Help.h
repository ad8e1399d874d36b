#pragma once
// The exchange help pages that show the tables' chances: the crystal-sword box's, the
// relic boxes' grade rises and the relic-piece pouches'. Each writes its texts once, as
// it is made.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace exchange_help {
inline constexpr const char* kPercentFormat = " = <color=#e0c21c>{0:0.#}%</color>";
// A per-mille chance as its percent text.
std::string PercentText(int64_t perMille);
}  // namespace exchange_help

class UICom_Shop_Exchange_Help_CrystalSword : public engine::Component {
public:
    static constexpr int32_t kRowKey = 14;
    engine::Ref<engine::Text> _textNormal, _textShine;

protected:
    void Awake() override;
};

class UICom_Shop_Exchange_Help_Relic : public engine::Component {
public:
    static constexpr int32_t kMagicRare = 101584, kRareUnique = 101585, kUniqueLegend = 101586;
    engine::Ref<engine::Text> _text_Magic_Rare, _text_Rare_Unique, _text_Unique_Legend;

protected:
    void Awake() override;
};

class UICom_Shop_Exchange_Help_Relic_Piece : public engine::Component {
public:
    static constexpr int32_t kRowKey = 6;
    static constexpr int32_t kPiecesPerRelic = 101589;
    static constexpr int32_t kTextDesc_1 = 99101603, kTextDesc_2 = 99101604;
    engine::Ref<engine::Text> _textDesc, _textPercent_Rare, _textPercent_Unique, _textPercent_Legend,
        _textPercent_Set, _textPercent_Set_Honor;

protected:
    void Awake() override;
};
