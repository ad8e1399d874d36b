#pragma once
// The maze shop: up to seven goods slots bought for maze points, the list's lifetime with
// its free or gem refresh, the ticket view and the relic-stone video.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "modes/maze/MazeData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Maze_Ticket;

class UICom_Maze_Shop_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Maze/Item_Maze_Shop";
    void Init(const MazeData::ShopItem& slot);
    void OnBtn();
    const std::optional<MazeData::ShopItem>& pShopItem() const { return _shopItem; }

    engine::Ref<engine::Text> _textName, _textDesc, _rewardCount, _textNeedPrices;
    engine::Ref<engine::Image> _rewardIcon;
    engine::Ref<engine::SceneObject> _btnBuys, _textSoldOuts;

protected:
    void Awake() override;

private:
    std::optional<MazeData::ShopItem> _shopItem;
};

class UIPanel_Maze_Shop : public UIPanel_Base {
public:
    static constexpr int32_t kRefreshPriceKey = 101418;
    static constexpr int32_t kRelicCoolDownKey = 101667;

    bool Show() override;
    bool HideByBackButton() override;
    void Refresh();
    void OnBtnReInit();
    void OnBtnADReward_RelicStone();
    void OnBtnCancel(bool isSound = true);
    void OnBtnList();
    // A hidden slot view made shown, or a new one.
    UICom_Maze_Shop_Item* ActivedItem();
    const std::vector<engine::Ref<UICom_Maze_Shop_Item>>& pItems() const { return _items; }

    engine::Ref<engine::SceneObject> _itemsParent, _gbjRemainTimeTitle, _gbjReInit, _gbjReInit_Free;
    engine::Ref<engine::Text> _textMazePoint, _textRemainTime, _textNeedGem, _textADReward_RelicStone;
    engine::Ref<engine::RectTransform> _rtMazePointIcon, _rtMazePoint;
    engine::Ref<UICom_Maze_Ticket> _ticket;

protected:
    void Awake() override;
    void Update() override;

private:
    void DoReInit(bool isFree);

    std::vector<engine::Ref<UICom_Maze_Shop_Item>> _items;
    int32_t _remainTime = -1;
    int64_t _mazePoint = -1;
    int32_t _adRewardRemainTime_RelicStone = -1;
};
