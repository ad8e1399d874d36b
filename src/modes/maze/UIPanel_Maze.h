#pragma once
// The in-maze screen: the HUD (maze name, ticket view or stage timer, boss gauge), the
// stage-entry view with the reward cards and the enter, sweep, retreat and exit buttons,
// and the play view with the stage's name and the minimap of the way through the maze.
// The run states drive it; its buttons send the maze requests and tell the states.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "modes/maze/MazeData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Text;
struct Sprite;
}  // namespace engine
class Monster;
class Status;
class UICom_Maze_Ticket;

// One reward card of the entry view.
class UICom_Maze_Stage_Enter_Reward : public engine::Component {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    void Init(int32_t index, std::function<void(int32_t)> onBtn);
    void Refresh_Nor(const MazeData::RewardInfo& rewardInfo);
    void Refresh_Boss();
    void Select(bool selected);
    void OnBtn();
    bool IsSelected() const;
    engine::SceneObject* pGbj() const { return gameObject(); }
    engine::RectTransform* pRT() const;

    std::array<SpritePtr, 4> _sprBacks{};  // 0 boss, 1 to 3 by grade
    std::array<SpritePtr, 5> _sprIcons{};  // relic, weapon stone, relic stone, boss, second weapon stone
    engine::Ref<engine::Image> _imgBack, _imgIcon;
    engine::Ref<engine::Text> _textName, _textDesc, _textCount;
    engine::Ref<engine::SceneObject> _gbjSelected;

protected:
    void Awake() override;

private:
    void SetCount(const std::string& count);
    int32_t _index = 0;
    std::function<void(int32_t)> _onBtn;
};

// The choice before a stage.
class UICom_Maze_Stage_Enter : public engine::Component {
public:
    static constexpr int32_t kCards = 3;
    static constexpr int32_t kTextNoTicketSweep = 99101496;
    static constexpr int32_t kTextNoTicket = 99101497;
    static constexpr int32_t kTextRetreat = 99102158;
    static constexpr float kFadeSeconds = 1.0f;

    bool IsShow() const;
    void Show(std::shared_ptr<MazeData::ItemInfo> mazeItem);
    void Hide();
    void FadeIn();
    int32_t GetSelectedRewardIndex() const;
    void OnBtnReward(int32_t index);
    void OnBtnEnter();
    void OnBtnImmediate();
    void OnBtnRetreat();
    void OnBtnExit();
    const std::vector<engine::Ref<UICom_Maze_Stage_Enter_Reward>>& pRewards() const { return _rewards; }

    engine::Ref<engine::SceneObject> _gbjEnter, _gbjFade, _gbjMenus, _gbjBtnEnter, _gbjBtnEnterDisabled,
        _gbjBtnImmediate, _gbjBtnImmediateDisabled, _gbjRetreat;
    engine::Ref<engine::Image> _imgFade;
    engine::Ref<engine::Text> _textStageName;
    engine::Ref<engine::CanvasGroup> _csRetreat;
    engine::Ref<engine::RectTransform> _rewardContainer;

protected:
    void Awake() override;

private:
    void FadeToBlack();

    std::vector<engine::Ref<UICom_Maze_Stage_Enter_Reward>> _rewards;
    MazeData* _mazeData = nullptr;
    std::shared_ptr<MazeData::ItemInfo> _mazeItem;
    std::shared_ptr<MazeData::StageInfo> _mazeStage;
    // One request of this view in flight: a second tap waits for its answer.
    bool _isRequesting = false;
};

// The boss's HP gauge on a boss stage.
class UICom_Maze_Stage_Boss : public engine::Component {
public:
    static constexpr float kEaseRate = 4.0f;
    static constexpr float kFlashSeconds = 0.2f;

    void OnEnterStage();
    float pHpPercent() const { return _hpPercent; }
    Monster* pBoss() const;

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Image> _imgSliderFill;
    engine::Ref<engine::Text> _text;

protected:
    void Awake() override;
    void Update() override;

private:
    void WriteText();

    engine::Ref<Monster> _boss;
    int64_t _hp = 0;
    float _hpPercent = 0;
    std::string _sb;
};

// The maze's name, and the ticket view while waiting or the stage timer while fighting.
class UICom_Maze_Stage_HUD : public engine::Component {
public:
    static constexpr int32_t kTextRemainTime = 99101512;
    static constexpr float kTimerFadeSeconds = 1.0f;

    void Init(std::shared_ptr<MazeData::ItemInfo> mazeItem);
    void OnWaitingEnterStage();
    void OnEnterStage();
    void OnBtnOption();
    UICom_Maze_Stage_Boss* pBossInfo() const { return _bossInfo.Get(); }
    UICom_Maze_Ticket* pTicketInfo() const { return _ticketInfo.Get(); }

    engine::Ref<engine::Text> _textName, _textPlayingTime;
    engine::Ref<engine::SceneObject> _gbjTicketInfo, _gbjPlayingTime, _gbjBossInfo;
    engine::Ref<engine::CanvasGroup> _cgTicketInfo, _cgPlayingTime;

protected:
    void Awake() override;
    void Update() override;

private:
    void DrawTime();

    engine::Ref<UICom_Maze_Ticket> _ticketInfo;
    engine::Ref<UICom_Maze_Stage_Boss> _bossInfo;
    MazeData* _mazeData = nullptr;
    std::shared_ptr<MazeData::ItemInfo> _mazeItem;
    int32_t _remainTime = -1;
};

// One stage of the minimap.
class UICom_Maze_Stage_MiniMap_Tile : public engine::Component {
public:
    static constexpr float kFocusWait = 5.0f;
    static constexpr float kFocusRise = 10.0f;

    void Empty();
    void Refresh(const std::string& stageName, bool isBoss, bool isOpen, bool isCurrent,
                 Table_Enums::EItemType itemType, Table_Enums::EOption_Grade optionGrade);
    void StopFocusAnim();
    engine::SceneObject* pGbj() const { return gameObject(); }
    engine::RectTransform* pRT() const;

    std::array<engine::Color, 6> _colors{};
    std::array<std::shared_ptr<const engine::Sprite>, 6> _sprites{};
    engine::Ref<engine::SceneObject> _gbjRoad, _gbjIcon, _gbjFocus, _gbjStageName;
    engine::Ref<engine::Image> _imgRoad, _imgBack, _imgIcon;
    engine::Ref<engine::RectTransform> _rtFocus;
    engine::Ref<engine::Text> _textStageName;

protected:
    void Awake() override;

private:
    engine::Routine CoFocus();
    engine::RoutineHandle _focus;
};

// The row of stage tiles, scrolled so that the current stage stands in view.
class UICom_Maze_Stage_MiniMap : public engine::Component {
public:
    static constexpr float kTileGap = 66.0f;
    static constexpr float kMostScroll = 400.0f;

    void Refresh(const std::shared_ptr<MazeData::ItemInfo>& mazeItem);
    UICom_Maze_Stage_MiniMap_Tile* CreateItem();
    void StopFocusAnim();
    // Where the row stands for the current stage `s`, tiles `tileWidth` wide in a strip `viewWidth` wide.
    static float RowX(float tileWidth, float viewWidth, int32_t s);
    const std::vector<engine::Ref<UICom_Maze_Stage_MiniMap_Tile>>& pTiles() const { return _tiles; }

    engine::Ref<engine::RectTransform> _rtScrollView, _rtTileContainer;

protected:
    void Awake() override;

private:
    MazeData* _mazeData = nullptr;
    std::vector<engine::Ref<UICom_Maze_Stage_MiniMap_Tile>> _tiles;
};

// What is shown while a stage is fought.
class UICom_Maze_Stage_Play : public engine::Component {
public:
    static constexpr int32_t kTextDesc1 = 99101513;
    static constexpr int32_t kTextDesc2Normal = 99101514;
    static constexpr int32_t kTextDesc2Boss = 99101515;
    static constexpr int32_t kTextExit = 99101516;

    void Show(std::shared_ptr<MazeData::ItemInfo> mazeItem);
    void Hide();
    void StopFocusAnim();
    void OnBtnExit();
    UICom_Maze_Stage_MiniMap* pMiniMap() const { return _miniMap.Get(); }
    bool IsShow() const;

    engine::Ref<engine::SceneObject> _gbjPlay, _gbjFade, _gbjMenus;
    engine::Ref<engine::Image> _imgFade;
    engine::Ref<engine::Text> _textStageName, _textDesc_1, _textDesc_2;

protected:
    void Awake() override;

private:
    engine::Ref<UICom_Maze_Stage_MiniMap> _miniMap;
    std::shared_ptr<MazeData::ItemInfo> _mazeItem;
    std::shared_ptr<MazeData::StageInfo> _mazeStage;
};

class UIPanel_Maze_Stage : public UIPanel_Base {
public:
    static constexpr int32_t kTextTeamPower = 99101519;
    static constexpr int32_t kTextSoulLevel = 99101520;

    bool Show() override;
    void Init(std::shared_ptr<MazeData::ItemInfo> mazeItem);
    // The stage-entry view is on screen.
    bool IsShowEnter() const;
    // The first reward card whose selected mark is on; -1 when none is.
    int32_t GetSelectedRewardIndex() const;
    void OnWaitingEnterStage();
    void OnEnterStage();
    void OnEndStage();
    void DoEnterFadeIn();

    UICom_Maze_Stage_HUD* pHud() const { return _hud.Get(); }
    UICom_Maze_Stage_Enter* pEnter() const { return _enter.Get(); }
    UICom_Maze_Stage_Play* pPlay() const { return _play.Get(); }

    std::vector<engine::Ref<engine::SceneObject>> _menus;
    engine::Ref<engine::Text> _textTeamPower, _textSoulLevel;

protected:
    void Awake() override;

private:
    engine::Ref<UICom_Maze_Stage_HUD> _hud;
    engine::Ref<UICom_Maze_Stage_Enter> _enter;
    engine::Ref<UICom_Maze_Stage_Play> _play;
    std::shared_ptr<MazeData::ItemInfo> _mazeItem;
};
