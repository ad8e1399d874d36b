#pragma once
// The player's account screen: name, account level and what the next one needs, creation
// date and play time, best stage with its ranking tier, rebirths, total soul, best mine
// damage, the next account-level reward with its claim, the name change and, below,
// the stage ranking tab.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

class GameData;
class UICom_StageRanking;

class UIPanel_Account : public UIPanel_Base {
public:
    static constexpr int32_t kTierCount = 6;
    // `_value1`: stages per account level; the account level reward ladder's last id.
    static constexpr int32_t kStagesPerLevelKey = 101076;
    static constexpr int32_t kLastRewardKey = 101680;

    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound);
    void OnBtnChangeName();
    void OnBtnReward();
    void Update_Account();
    void Update_Reward();

    // The first name within the cached rankings (stage, mine, league) that still carries
    // the old name takes the new one.
    static void RenameInRankings(const std::string& previousName, const std::string& newName);

    std::array<std::shared_ptr<const engine::Sprite>, kTierCount> _spriteTiers{};
    engine::Ref<engine::Image> _imgTier;
    engine::Ref<engine::Text> _textUserName;
    engine::Ref<engine::Text> _textUserLevel;
    engine::Ref<engine::Text> _textNextState;
    engine::Ref<engine::Text> _textCreateDate;
    engine::Ref<engine::Text> _textPlayTime;
    engine::Ref<engine::Text> _textBestStage;
    engine::Ref<engine::Text> _textRebirthCount;
    engine::Ref<engine::Text> _textSoulTotal;
    engine::Ref<engine::Text> _textMineBestDamage;
    std::shared_ptr<const engine::Sprite> _sprObsidian;
    std::shared_ptr<const engine::Sprite> _sprGem;
    engine::Ref<engine::Text> _textRewardTitle;
    engine::Ref<engine::Text> _textRewardName;
    engine::Ref<engine::Image> _imgRewardIcon;
    std::array<engine::Ref<engine::SceneObject>, 3> _btnRewards{};
    engine::Ref<engine::RectTransform> _rtContent;
    engine::Ref<UICom_StageRanking> _stageRanking;
    GameData* _gameData = nullptr;
    int32_t _bestStage = -1;
    int32_t _stageTier = -1;

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshEveryFrame();
    void OnNameChanged(const std::string& previousName, const std::string& newName);

    bool _isClaiming = false;
    bool _isChangingName = false;
};
