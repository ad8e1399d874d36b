// The time away as progress: the party is taken to have kept marching, a number of stages
// per minute, never past the best stage.
#include <algorithm>

#include "app/Scene_Game.h"
#include "battle/UIPanel_HUD.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "stage/StageRewards.h"
#include "stage/UIPanel_OfflinePlay.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tutorial/TutorialData.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponManager.h"

namespace {

namespace num = engine::num;
namespace rewards = stage_rewards;

// These are row keys of the global value table, not amounts; the values are read through
// rewards::G and rewards::F.
constexpr int32_t kMaxSecondsKey = 101433;
constexpr int32_t kStagesPerMinuteKey = 101435;
constexpr double kMinSeconds = 60.0;

// A step of -1 means that tutorial is not under way, so one field with another value is enough to
// hold back the offline progress.
bool IsTutorialRunning(const TutorialData& t) {
    for (int32_t step :
         {t._step_Main, t._step_Ego, t._step_Exhibition, t._step_Mine, t._step_Maze, t._step_Relic})
        if (step != -1) return true;
    return false;
}

void LogEarned(const char* currency, int64_t value) {
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string(currency)},
                                           {"value", value},
                                           {"source", std::string("DoOfflinePlay")}});
}

}  // namespace

// Turns the seconds away into stages, gold and dropped soul. It returns false with nothing changed
// while a tutorial runs, for less than a minute away, or when the best stage is 1. The sums are
// finished first; the panel, the balances, the analytics and the sync batch then all use those
// same sums.
bool Scene_Game::DoOfflinePlay(double timePassed, bool isShowNoticeNewWeapon) {
    GameData& game = _gameData ? *_gameData : GameData::Instance();
    const TutorialData& tutorial = _tutorialData ? *_tutorialData : game.pTutorialData();
    AbilityData& ability = _abilityData ? *_abilityData : game.pAbilityData();
    SyncData& sync = _syncData ? *_syncData : game.pSyncData();
    ExhibitionData& exhibitions = _exhibitionData ? *_exhibitionData : game.pExhibitionData();

    if (IsTutorialRunning(tutorial)) return false;
    // A missing row for the cap reads as 0, so the next check ends the method and no progress is
    // paid.
    const double t = std::min(timePassed, static_cast<double>(rewards::G(kMaxSecondsKey)));
    // The negated comparison also turns away a NaN time, which a plain t < kMinSeconds would let
    // through.
    if (!(t >= kMinSeconds) || game.GetStageBest() == 1) return false;

    // The boost is added to a factor of 1: at 2 stages per minute and a rate of 0.5, 120 seconds
    // make 2 × 3 = 6 stages.
    const float perMinute = rewards::F(kStagesPerMinuteKey) * (ability.GetOfflineStageRate() + 1.0f);
    // A negative rate would walk the party back: no stage is less than none.
    const int64_t n = std::max<int64_t>(0, num::RoundToInt32(t / 60.0 * static_cast<double>(perMinute)));

    const int32_t cur = game.GetStageCur();
    const int32_t best = game.GetStageBest();
    const rewards::SoulRates rates{WeaponManager::GetEquipSoulGetRate(), ability.GetSoulGetRate()};
    int64_t soulSum = 0;
    int64_t goldSum = 0;
    // Stages below the best pay their own soul and gold; from the best on, each pays the
    // best stage's gold and no soul, so those are counted at once.
    const int64_t below = std::clamp<int64_t>(static_cast<int64_t>(best) - cur, 0, n);
    // With stage 10, best 15 and n 8, below is 5: stages 10 to 14 pay their own soul and gold, the
    // other 3 pay the gold of stage 15, and the party ends on 15.
    for (int64_t i = 0; i < below; ++i) {
        const int64_t s = cur + i;
        soulSum = num::SaturatingAdd(soulSum, rewards::StageSoul(s, rates));
        goldSum = num::SaturatingAdd(goldSum, rewards::StageGold(s));
    }
    goldSum = num::SaturatingAdd(goldSum, num::SaturatingMul(rewards::StageGold(best), n - below));
    const auto newStage = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(cur) + n, best));
    // A party already past its best stage gets a newStage below where it stands; the maximum keeps
    // it in place.
    const int32_t passed = std::max(newStage, cur);

    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_OfflinePlay*>(ui->ShowPanel(EUIPanelType::OfflinePlay)))
            panel->Init(t, cur, passed, goldSum, isShowNoticeNewWeapon);

    // From here on cur is the stage before the march, so the stage difference and the exhibition
    // range below must keep using it and not read the stage again.
    game.SetStageCur(passed);
    game.SetGold(num::SaturatingAdd(game.GetGold(), goldSum));
    game.SetDropedSoul(num::SaturatingAdd(game.GetDropedSoul(), soulSum));
    LogEarned("Gold", goldSum);
    LogEarned("DropedSoul", soulSum);

    sync.AddStage(passed - cur);
    sync.AddGold(goldSum);
    sync.AddDropedSoul(soulSum);
    exhibitions.OnChangeStage(cur, passed);
    if (WebClient* client = WebClient::Instance()) client->SyncInfos(nullptr, false);

    // The HUD is refreshed only when it is up, and after the new stage is stored.
    if (UIManager* ui = UIManager::Instance())
        if (auto* hud = dynamic_cast<UIPanel_HUD*>(ui->FindPanel(EUIPanelType::HUD)); hud && hud->IsShow())
            hud->Update_Stage(false);
    return true;
}
