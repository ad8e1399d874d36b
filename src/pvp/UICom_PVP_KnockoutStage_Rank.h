#pragma once
// The hub's weekly ranking tab: the top 20 of the week and the player's own line. Between
// fetches the tab keeps a copy re-ranked locally, so the player's row follows the
// player's current total score without a request; a new day fetches the list again.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine
class KnockoutStageRank;

class UICom_PVP_KnockoutStage_RankItem : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/PVP/KnockoutStage_RankItem";

    void Init(const KnockoutStageRank& rank);

    engine::Ref<engine::Image> _img;
    engine::Ref<engine::Text> _text_rank, _text_guild, _text_name, _text_score;
    engine::Ref<engine::SceneObject> _go_gold_medal, _go_silver_medal, _go_bronze_medal;

protected:
    void Awake() override;
};

class UICom_PVP_KnockoutStage_Rank : public engine::Component {
public:
    static constexpr int32_t kTextMyRank = 99101290;
    static constexpr int32_t kTextUnranked = 99101956;
    static constexpr int32_t kFetchLimit = 20;

    // Puts the tab's pieces into `tab` (made by the hub) and the component on it.
    static void Build(engine::SceneObject* tab);

    void Refresh();
    bool UpdateRanker();
    void SetRankerItems();
    // The own line's rank text: the rank with its floored top percentage, or unranked.
    static std::string MyRankText(int32_t rank, int32_t rankMax);

    engine::Ref<engine::ScrollRect> _scrollrect;
    engine::Ref<engine::SceneObject> _item_template;
    engine::Ref<engine::Text> _text_my_rank, _text_my_guild, _text_my_nick, _text_my_totalscore;
    std::vector<engine::Ref<UICom_PVP_KnockoutStage_RankItem>> _list_rank_items;
    double _remain_time = 0;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Fetch();
    void RemoveItems();
    // A reply of the week's list came at least once.
    bool _received = false;
};
