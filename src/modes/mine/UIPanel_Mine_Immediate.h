#pragma once
// The instant clear: one ticket settles a run as if the record damage were dealt again
// from the reached level, reported to the server as a finished run.
#include <cstdint>
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class GameData;
class MineData;

class UIPanel_Mine_Immediate : public UIPanel_Base {
public:
    static constexpr int32_t kTextBestDamage = 99102681;
    static constexpr int32_t kTextClearFailed = 99101381;

    // Where the record damage dealt again from the reached level ends: the run's level,
    // hit points and damage. The slot damages are left alone.
    static void ReplayRecord(MineData& mine);

    void Init(std::function<void()> onFinished);
    void OnBtnConfirm();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;
    engine::Routine CoClearMine();

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _textBestDamage;
    engine::Ref<engine::SceneObject> _gbjControlLock;

protected:
    void Awake() override;

private:
    void FetchMineInfo(bool hideLock);
    void OnCleared(int64_t rewardObsidian, int64_t rewardObsidianBonus);

    GameData* _gameData = nullptr;
    MineData* _mineData = nullptr;
    std::function<void()> _onFinished;
};
