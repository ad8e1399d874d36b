#pragma once
// One row of the stage ranking list: rank with its colour and top percent, guild,
// the account level the row's stage gives, name, total soul, best stage and the
// stage's tier picture.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
struct Sprite;
}  // namespace engine

class GameData;
struct StageRankingInfo;

class UICom_StageRanking_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Account/Com_StageRanking_Item";
    static constexpr int32_t kTierCount = 6;

    void Init(const StageRankingInfo& rankingInfo);
    static int32_t GetStageTier(int32_t stage_best);
    // The account level a best stage gives; 1 when the table has no stages per level.
    static int32_t AccountLevelOf(int32_t stage);
    // The colour index of a rank: 0 for rank 0, 1 up to rank 4, 2 from rank 5.
    static int32_t RankColorIndex(int32_t rank);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::Text> _textRank;
    engine::Ref<engine::Text> _textRankPercent;
    engine::Ref<engine::Text> _textGuild;
    engine::Ref<engine::Text> _textUserLevel;
    engine::Ref<engine::Text> _textUserName;
    engine::Ref<engine::Text> _textTotalSoul;
    engine::Ref<engine::Text> _textBestStage;
    std::array<engine::Color, 3> _rankColors{};
    engine::Ref<engine::Image> _imgTier;
    std::array<std::shared_ptr<const engine::Sprite>, kTierCount> _tier_icons{};
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    int32_t _stageTier = -1;

    static GameData* _gameData;

protected:
    void Awake() override;
};
