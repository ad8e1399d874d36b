#pragma once
// The screen over the maze lane when a stage ends: won or lost, the time left and used,
// the maze points earned and the rewards taken. Its close button tells the ending state;
// the states hide it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "modes/maze/MazeData.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Selectable;
class Text;
struct Sprite;
}  // namespace engine

// One reward of the result.
class UICom_Maze_Stage_Result_Reward : public engine::Component {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    void Refresh(bool isSuccess, Table_Enums::EItemType itemType, int32_t parameter,
                 Table_Enums::EOption_Grade optionGrade);
    engine::SceneObject* pGbj() const { return gameObject(); }
    engine::RectTransform* pRT() const;

    // 1 relic not earned; 2/3 weapon stone earned/not; 4/5 relic stone; 6/7 second weapon stone
    std::array<SpritePtr, 8> _sprites{};
    SpritePtr _sprBackDefault;
    engine::Ref<engine::Image> _imgBack, _imgIcon, _imgGrade;
    engine::Ref<engine::Text> _textCount;
    engine::Ref<engine::SceneObject> _gbjGrade;

protected:
    void Awake() override;
};

class UIPanel_Maze_Stage_Result : public UIPanel_Base {
public:
    static constexpr int32_t kTextRemainSuccess = 99101521;
    static constexpr int32_t kTextUsedSuccess = 99101522;
    static constexpr int32_t kTextRemainFail = 99101523;
    static constexpr int32_t kTextUsedFail = 99101524;

    void Init(const std::shared_ptr<MazeData::ItemInfo>& mazeItem, bool isSuccess, int32_t remainTime,
              int64_t mazePoint_Base, int64_t mazePoint_Bonus, int64_t mazePoint_Bonus2);
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);
    bool HideByBackButton() override;
    UICom_Maze_Stage_Result_Reward* CreateItem();
    const std::vector<engine::Ref<UICom_Maze_Stage_Result_Reward>>& pRewards() const { return _rewards; }
    bool pIsSuccess() const { return _isSuccess; }

    engine::Ref<engine::RectTransform> _rtContainer, _rtRewardContainer;
    engine::Ref<engine::SceneObject> _gbjSuccess, _gbjFail;
    engine::Ref<engine::Text> _textClearTime, _textGetMazePoint, _textRemainTime, _textRemainTimeBonus,
        _textTotalMazePoint, _textTotalMazePointBonus;
    engine::Ref<engine::Selectable> _btnClose;

protected:
    void Awake() override;

private:
    MazeData* _mazeData = nullptr;
    std::vector<engine::Ref<UICom_Maze_Stage_Result_Reward>> _rewards;
    std::shared_ptr<MazeData::StageInfo> _mazeStage;
    bool _isSuccess = false;
};
