#pragma once
// The mine's daily damage ranking inside the mine window: a row per ranked player, the
// player's own rank with the reward of its tier, the time left of the ranking day and
// the button that takes the finished day's reward, which follows the reward flags every
// frame.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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
class MineData;
struct MineRankingInfo;
class UICom_Popup_MineRankingReward_Result;

class UICom_MineRanking_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Mine/Item_MineRanking";
    static constexpr int32_t kTextRank = 99101533;
    static constexpr int32_t kTextPercent = 99101534;
    static constexpr int32_t kTierCount = 6;

    void Init(const MineRankingInfo& rankingInfo);
    // "Lv.{0}": the stage divided by the stages of a level, plus 1; level 1 for a stage of
    // 0 or less or a table without stages per level.
    static int32_t LevelOf(int32_t stageBest);

    engine::Ref<engine::Text> _textRank, _textRankPercent, _textGuild, _textUserLevel, _textUserName,
        _textDamageBest, _textDamageDaily;
    std::array<engine::Color, 3> _rankColors{};
    engine::Ref<engine::Image> _imgTier;
    std::array<std::shared_ptr<const engine::Sprite>, kTierCount> _tierIcons{};
    int32_t _stageTier = -1;

    static MineData* _mineData;

protected:
    void Awake() override;
};

class UICom_MineRanking : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Mine/Com_MineRanking";
    static constexpr int32_t kTextMyRank = 99101531;
    static constexpr int32_t kTextRemain = 99101410;
    static constexpr int32_t kTextNoRanking = 99101956;
    static constexpr int32_t kTextCounting = 99101957;
    static constexpr int32_t kGemKeyFirst = 101465;
    static constexpr int32_t kHonorKeyFirst = 101476;
    static constexpr int32_t kTextTierFirst = 99101417;
    static constexpr int32_t kTierCount = 11;
    // The ranking day closes this long before the server day ends.
    static constexpr int32_t kClosingSeconds = 600;

    // The player's percentile in the held ranking, in single precision.
    static float MyPercent(const MineData& mine);
    // The reward tier of the player's rank in the held ranking; -1 when unranked.
    static int32_t MyTier(const MineData& mine);
    static int64_t TierGem(int32_t tier);
    static int64_t TierHonor(int32_t tier);

    void Init() { Refresh(); }
    void Refresh();
    void OnBtnRewardInfo();
    void OnBtnTakeReward();
    // The popup lives outside the scrolled list; the window hands it over.
    void SetRewardResult(UICom_Popup_MineRankingReward_Result* popup);
    const std::vector<engine::Ref<UICom_MineRanking_Item>>& pItems() const { return _items; }
    bool pIsAbleToTakeReward() const { return _isAbleToTakeReward; }

    engine::Ref<engine::RectTransform> _itemsParent;
    engine::Ref<engine::Text> _textMyRank, _textReward_Gem, _textReward_Honor, _textRemainTimeOfToday;
    engine::Ref<engine::SceneObject> _gbjBtnTakeReward, _gbjBtnTakeReward_Disabled, _gbjNotice;
    engine::Ref<engine::RectTransform> _rtBtnTakeReward_New;
    engine::Ref<UICom_Popup_MineRankingReward_Result> _rewardResult;

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateRemainTime();
    void ShowTakeButton(bool able);
    void SetNoRanking();
    UICom_MineRanking_Item* TakeItem();

    std::vector<engine::Ref<UICom_MineRanking_Item>> _items;
    int32_t _remainTimeOfToday = -1;
    bool _isAbleToTakeReward = false;
    bool _isTaking = false;
    GameData* _gameData = nullptr;
    MineData* _mineData = nullptr;
};
