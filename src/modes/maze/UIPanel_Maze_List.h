#pragma once
// The maze lobby: one row per maze (open, locked or under way), the maze points, the
// ticket view and the way to the maze shop. A row's enter button loads the maze's current
// stage and starts the run.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "modes/maze/MazeData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class GameData;

// The ticket count with its refill countdown, the bought ticket slot and the ticket video;
// shown by the list, the shop and the stage screen.
class UICom_Maze_Ticket : public engine::Component {
public:
    static constexpr int32_t kTicketMostKey = 101124;
    static constexpr int32_t kSlotPriceKey = 1011067;
    static constexpr int32_t kSlotPrices = 15;

    void Refresh();
    void OnBtnAdd();
    void OnBtnADReward();
    void pIsUpdate(bool v) { _isUpdate = v; }
    bool pIsUpdate() const { return _isUpdate; }
    // The gems the next slot costs; none past the priced slots.
    static std::optional<int64_t> NextSlotPrice(const MazeData& maze);

    engine::Ref<engine::Text> _textRemainCount, _textRefreshTime, _textADReward;
    engine::Ref<engine::SceneObject> _gbjRefreshTime, _gbjBtnAdd, _gbjADReward;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void UpdateView();

    bool _isUpdate = true;
    int32_t _ticket = -1, _ticketMax = -1, _refreshTime = -1, _adRewardRemainTime = -1;
};

// One maze of the list.
class UICom_Maze_List_Item : public engine::Component {
public:
    void Init(std::shared_ptr<MazeData::ItemInfo> mazeItem,
              std::function<void(UICom_Maze_List_Item*)> onBtnEnter);
    void Refresh();
    void OnBtnEnter();
    const std::shared_ptr<MazeData::ItemInfo>& pMazeitem() const { return _mazeitem; }
    engine::SceneObject* pGbj() const { return gameObject(); }

    std::array<engine::Color, 2> _sprBacks{};
    std::array<engine::Color, 6> _sprColors{};
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Text> _textName, _textSoulLevel, _textDesc;
    std::array<engine::Ref<engine::SceneObject>, 2> _gbjBtnEnters;

protected:
    void Awake() override;

private:
    std::shared_ptr<MazeData::ItemInfo> _mazeitem;
    std::function<void(UICom_Maze_List_Item*)> _onBtnEnter;
};

// The ticket view's pieces ("Ticket") under `parent` at `pos`.
void BuildMazeTicketView(engine::SceneObject* parent, engine::Vec2 pos);

// The maze points with their icon left of the text, as the list and the shop show them.
void DrawMazePoint(engine::Text* text, engine::RectTransform* icon, int64_t points);

class UIPanel_Maze_List : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void Refresh();
    void OnBtnEnter(UICom_Maze_List_Item* item);
    void OnBtnShop();
    void OnBtnCancel(bool isSound = true);
    const std::vector<engine::Ref<UICom_Maze_List_Item>>& pItems() const { return _items; }

    engine::Ref<engine::SceneObject> _gbjControlLock;
    engine::Ref<engine::Text> _textMazePoint;
    engine::Ref<engine::RectTransform> _rtMazePointIcon, _rtMazePoint;
    engine::Ref<UICom_Maze_Ticket> _ticket;

protected:
    void Awake() override;
    void Update() override;

private:
    UICom_Maze_List_Item* CreateItem();

    engine::Ref<engine::SceneObject> _template, _itemContainer;
    std::vector<engine::Ref<UICom_Maze_List_Item>> _items;
    int64_t _mazePoint = -1;
};
