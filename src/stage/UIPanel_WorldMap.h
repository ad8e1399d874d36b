#pragma once
// The world map: a scrolled route of stage spots with the current-stage marker (carrying
// the equipped heroes' icons) and the best-stage marker, drifting clouds, the best and
// accumulated counts, the maze and mine lines, the accumulated-stage reward and the
// entries of the side modes, each behind its content lock and unlock reward. Opened from
// the bottom menu; while it is up the main screen, the HUD, the formation bar and the
// drop collector are made invisible.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "quests/ContentsLockData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class ContentsLockData;
class ExhibitionData;
class GameData;
class InfinityData;
class MazeData;
class MineData;
class PVPData;
class UICom_WorldMap_AccumReward;
class UICom_WorldMap_Cloud;
class UICom_WorldMap_Exhibition;
class UICom_WorldMap_Spot;

class UIPanel_WorldMap : public UIPanel_Base, public ObserverSystem::Listener {
public:
    using ELockType = ContentsLockData::ELockType;

    // The league is closed in the first and the last 30 minutes of the server day.
    static constexpr int32_t kTextPVPClosed = 99102046;
    static constexpr int32_t kTextMineFailed = 99101686;
    // `_value1`: the account level that opens the arena and the infinity mode.
    static constexpr int32_t kOpenLevelKey = 101687;
    static constexpr float kCloudEnterX = 550.0f;
    static constexpr const char* kCloudTemplates[2][2] = {
        {"UIs/Game/WorldMap/Cloud_1_0", "UIs/Game/WorldMap/Cloud_1_1"},
        {"UIs/Game/WorldMap/Cloud_2_0", "UIs/Game/WorldMap/Cloud_2_1"}};

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtnClose(bool isSound);
    void OnBtnClose() { OnBtnClose(true); }

    void Refresh();
    void Refresh_Simbol();
    void MoveScroll(engine::RectTransform* rtTarget, bool isAnim);

    void CreateClouds();
    void CreateCloud(int32_t type, bool isRight);
    void ClearClouds();

    void OnBtnMaze(bool isSound);
    void OnBtnMaze() { OnBtnMaze(true); }
    void OnBtnMine(bool isSound);
    void OnBtnMine() { OnBtnMine(true); }
    void OnBtnExhibitions(bool isSound);
    void OnBtnExhibitions() { OnBtnExhibitions(true); }
    void OnBtnExhibition(int32_t index);
    void OnBtnPVP(bool isSound);
    void OnBtnPVP() { OnBtnPVP(true); }
    void OnBtnInfinity(bool isSound);
    void OnBtnInfinity() { OnBtnInfinity(true); }

    void OnBtnLock(ELockType lockType);
    void OnBtnLock_Maze() { OnBtnLock(ELockType::_world_maze); }
    void OnBtnLock_Mine() { OnBtnLock(ELockType::_world_mine); }
    void OnBtnLock_Exhibiton() { OnBtnLock(ELockType::_world_exhibition); }
    void OnBtnLock_PVP() { OnBtnLock(ELockType::_world_arena); }
    void OnBtnLock_Infinity() { OnBtnLock(ELockType::_world_infinity); }
    void OnBtnLockReward(ELockType lockType);
    void OnBtnLockReward_Maze() { OnBtnLockReward(ELockType::_world_maze); }
    void OnBtnLockReward_Mine() { OnBtnLockReward(ELockType::_world_mine); }
    void OnBtnLockReward_Exhibition() { OnBtnLockReward(ELockType::_world_exhibition); }
    void OnBtnLockReward_PVP() { OnBtnLockReward(ELockType::_world_arena); }
    void OnBtnLockReward_Infinity() { OnBtnLockReward(ELockType::_world_infinity); }

    void ShowFirstExhibitonCursor(bool isShow);
    engine::Routine CoPlayNewIconAnim();

    // Where stage `stage` sits between the spots' positions, in their stage order.
    static engine::Vec2 RoutePosition(const std::vector<int32_t>& stages,
                                      const std::vector<engine::Vec2>& positions, int32_t stage);
    // The anchored position of hero icon i of n under the current-stage marker.
    static engine::Vec2 HeroIconPosition(int32_t n, int32_t i);

    engine::Ref<engine::Text> _textBest, _textAccum;
    engine::Ref<engine::Text> _textMazeTicket, _textMazePoint, _textMineTicket, _textMineDayDamage;
    engine::Ref<engine::RectTransform> _rtScrollView, _rtContent;
    std::vector<engine::Ref<UICom_WorldMap_Spot>> _spopts;
    engine::Ref<engine::RectTransform> _rtCurrentSimbol;
    engine::Ref<engine::Text> _textCurrentInSimbol;
    std::vector<engine::Ref<engine::SceneObject>> _herosInSimbol;
    engine::Ref<engine::SceneObject> _gbjBestSimbol;
    engine::Ref<engine::RectTransform> _rtBestSimbol;
    engine::Ref<engine::Text> _textBestInSimbol;
    std::vector<engine::Ref<UICom_WorldMap_Exhibition>> _exhibitions;
    engine::Ref<engine::SceneObject> _gbjExhibitionNew;
    engine::Ref<engine::RectTransform> _rtExhibitionNew;
    engine::Ref<engine::SceneObject> _gbjMineNew;
    engine::Ref<engine::RectTransform> _rtMineNew;
    engine::Ref<UICom_WorldMap_AccumReward> _accumReward;
    // The five entries in the order maze, mine, exhibition, PVP, infinity.
    std::array<engine::Ref<engine::SceneObject>, 5> _gbjBtns, _gbjBtnLocks, _gbjLockRewards;
    engine::Ref<engine::SceneObject> _gbjFirstExhibitionCursor;
    engine::Ref<engine::Image> _imgFirstExhibitionDim;
    std::array<std::vector<std::string>, 2> _cloudTemplates;
    engine::Ref<engine::RectTransform> _rtCloudArea_1_leftTop, _rtCloudArea_1_rightBottom;
    engine::Ref<engine::RectTransform> _rtCloudArea_2_leftTop, _rtCloudArea_2_rightBottom;
    engine::Ref<engine::RectTransform> _rtCloudsContainer;
    std::vector<engine::Ref<UICom_WorldMap_Cloud>> _clouds;
    float _remainCloudTime_1 = 0, _remainCloudTime_2 = 0;
    GameData* _gameData = nullptr;
    MazeData* _mazeData = nullptr;
    MineData* _mineData = nullptr;
    ExhibitionData* _exhibitionData = nullptr;
    PVPData* _pvpData = nullptr;
    InfinityData* _infinityData = nullptr;
    ContentsLockData* _contentsLockData = nullptr;
    int32_t _stageBest = -1;
    int64_t _stageAccum = -1;
    int32_t _mazeTicket = -1, _mazeTicketMax = -1;
    int64_t _mazePoint = -1;
    int32_t _mineTicket = -1, _mineTicketMax = -1;
    int64_t _mineDayDamage = -1;

    static constexpr std::array<ELockType, 5> kLockKeys = {
        ELockType::_world_maze, ELockType::_world_mine, ELockType::_world_exhibition, ELockType::_world_arena,
        ELockType::_world_infinity};

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // An unlock reward is on its way: a second tap sends nothing.
    bool _isClaiming = false;
    void UpdateTexts();
    void UpdateClouds();
    void PlaceSimbol(engine::RectTransform* simbol, int32_t stage);
    void RebuildHeroIcons();
    void RefreshExhibitionNew();
    void OpenExhibition(int32_t exhibitionKey);
    static int32_t EntryOf(ELockType key);
    static void ShowModePanel(EUIPanelType type);
    static void PlayButtonSound();
};
