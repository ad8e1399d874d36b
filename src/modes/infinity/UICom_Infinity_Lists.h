#pragma once
// The lobby's day missions (ten a day, taken strictly in order, paid in stones) and its
// ranking with the player's own row apart from the list.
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
class Slider;
struct Sprite;
class Text;
}  // namespace engine

class InfinityRankingInfo;

class UICom_Infinity_Mission_Item : public engine::Component {
public:
    static constexpr int32_t kNeedStageKey = 1010963;
    static constexpr int32_t kRewardKey = 1010974;

    void Init(int32_t missionNum) { _missionNum = missionNum; }
    void Refresh();
    int64_t GetNeedStage() const;
    int64_t GetReward() const;
    void OnBtn();
    int32_t pMissionNum() const { return _missionNum; }
    engine::SceneObject* pGbj() const { return gameObject(); }

    engine::Ref<engine::SceneObject> _gbjActive, _gbjTake;
    engine::Ref<engine::Text> _textStage, _textReward;

protected:
    void Awake() override;

private:
    int32_t _missionNum = 0;
};

class UICom_Infinity_Mission : public engine::Component {
public:
    static constexpr int32_t kMissions = 10;
    static constexpr int32_t kFullMarkKey = 1010972;

    void Init();
    UICom_Infinity_Mission_Item* AddItem(int32_t missionNum);
    void ScrollToItem(int32_t missionNum);
    // The container's x for the next mission `n`.
    static float ScrollX(int32_t n);
    const std::vector<engine::Ref<UICom_Infinity_Mission_Item>>& pItems() const { return _items; }

    engine::Ref<engine::Text> _textStageDay, _textRemainTime;
    engine::Ref<engine::RectTransform> _itemContainer;
    engine::Ref<engine::Slider> _sliderStage;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Ref<UICom_Infinity_Mission_Item>> _items;
    int32_t _remainTime = -1;
};

class UICom_Infinity_Ranking_Item : public engine::Component {
public:
    void Init(const InfinityRankingInfo& info);
    // 0 below the first threshold, up to 5 from the last one on.
    static int32_t GetStageTier(int64_t stageBest);
    // The percentage shown beside a rank: rank of the last ranking, two decimals.
    static double RankPercent(int32_t rank, int32_t lastRanking);
    engine::SceneObject* pGbj() const { return gameObject(); }
    int32_t pStageTier() const { return _stageTier; }

    engine::Ref<engine::Text> _textRank, _textRankPercent, _textRankGuild, _textUserLevel, _textUserName,
        _textBestStage;
    std::array<engine::Color, 3> _rankColors{};
    engine::Ref<engine::Image> _imgTier;
    std::array<std::shared_ptr<const engine::Sprite>, 6> _tier_icons{};

protected:
    void Awake() override;

private:
    int32_t _stageTier = -1;
};

class UICom_Infinity_Ranking : public engine::Component {
public:
    void Init() { Refresh(); }
    void Refresh();
    UICom_Infinity_Ranking_Item* ActivedItem();
    UICom_Infinity_Ranking_Item* pItemMy() const { return _item_My.Get(); }
    const std::vector<engine::Ref<UICom_Infinity_Ranking_Item>>& pItems() const { return _items; }

    engine::Ref<engine::RectTransform> _itemsParent;
    engine::Ref<UICom_Infinity_Ranking_Item> _item_My;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<UICom_Infinity_Ranking_Item>> _items;
};

// Builds the two views' pieces under `parent`.
void BuildInfinityMissionView(engine::SceneObject* parent, engine::Vec2 pos);
void BuildInfinityRankingView(engine::SceneObject* parent, engine::Vec2 pos);
