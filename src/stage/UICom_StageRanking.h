#pragma once
// The stage ranking tab of the account screen: the cached ranking's rows, the player's
// own rank with the preview of his day's reward, the time left to take it and the take
// button, which follows the day's reward flags every frame.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class GameData;
class UICom_Popup_StageRankingReward_Result;
class UICom_StageRanking_Item;

class UICom_StageRanking : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Account/Com_StageRanking";
    // The reward closes this long before the server day ends.
    static constexpr int32_t kClosingSeconds = 600;

    void Init() { Refresh(); }
    void Refresh();
    UICom_StageRanking_Item* ActivedItem();
    void OnBtnRewardInfo();
    void OnBtnTakeReward();
    // The result popup lives outside the scrolled list; its owner hands it over.
    void SetRewardResult(UICom_Popup_StageRankingReward_Result* popup);

    engine::Ref<engine::RectTransform> _itemsParent;
    engine::Ref<UICom_StageRanking_Item> _itemSource;
    engine::Ref<engine::Text> _textMyRank;
    engine::Ref<engine::Text> _textReward_Gem;
    engine::Ref<engine::Text> _textReward_Honor;
    engine::Ref<engine::Text> _textRemainTimeOfToday;
    engine::Ref<engine::SceneObject> _gbjBtnTakeReward;
    engine::Ref<engine::SceneObject> _gbjBtnTakeReward_Disabled;
    engine::Ref<engine::RectTransform> _rtbtnTakeReward_New;
    engine::Ref<engine::SceneObject> _gbjNotice;
    engine::Ref<UICom_Popup_StageRankingReward_Result> _rewardResult;
    std::vector<engine::Ref<UICom_StageRanking_Item>> _items;
    GameData* _gameData = nullptr;
    int32_t _remainTimeOfToday = -1;
    bool _isAbleToTakeReward = false;

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateRemainTime();
    void ShowTakeButton(bool enabled);
    void SetNoRanking();

    bool _isTaking = false;
};
