/*
 * Builds and runs the confirmation box that spends a mine ticket to clear the mine at the player's
 * best damage without a battle. Init must follow Awake, which fills the data pointers and widget
 * references it uses. A confirmed press goes through the weapon, ticket and mine info checks, then
 * a routine enters the mine on the server, replays the record into the shared MineData and asks
 * for the clear. OnCleared then closes the box, opens the result screen and books the reward.
 * Stale mine info leads to a fetch instead, after which the player has to confirm again.
 */
#include "modes/mine/UIPanel_Mine_Immediate.h"

#include <memory>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/mine/MineData.h"
#include "modes/mine/UIPanel_Mine.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_124_mine_level.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;
namespace tp = template_parts;

namespace {

// The two EnterMine results that make CoClearMine fetch the mine info again instead of just
// unlocking the box.
constexpr int32_t kStaleDay = -110002002;
constexpr int32_t kStaleInfo = -110002003;
constexpr int32_t kTextOk = 99101407;
constexpr int32_t kTextCancel = 99101408;

// Awake finds its widgets by the names and nesting given here, such as "Container/BtnConfirm", so
// a rename has to be made in both places.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    SceneObject* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {560, 360})->gameObject();
    tp::Picture(box, "ObsidianIcon", {"Atlas/UI", "Goods_Obsidian"}, {64, 64}, {0, 115});
    tp::Label(box, "TextBestDamage", {500, 50}, {0, 40}, 30);
    tp::TextButton(box, "BtnConfirm", {-105, -60}, {190, 70})
        ->Find("Text")
        ->AddComponent<UICom_TextSupporter>(kTextOk);
    tp::TextButton(box, "BtnCancel", {105, -60}, {190, 70})
        ->Find("Text")
        ->AddComponent<UICom_TextSupporter>(kTextCancel);
    auto* lock = tp::Picture(&root, "ControlLock", {0, 0, 0, 0}, {0, 0});
    tp::Cover(lock->rectTransform());
    lock->gameObject()->SetActive(false);
    root.AddComponent<UIPanel_Mine_Immediate>();
}

// The constant exists for its initialiser, which registers the template during static
// initialisation.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine_Immediate), Template);

void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* g = o.Get(); g && g->activeSelf() != active) g->SetActive(active);
}

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Without a UIManager no box appears and `closed` is never called, so a caller that waits for it
// must check the instance first.
void OkBox(const std::string& text, std::function<void(bool)> closed = {}) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(text, EMessageBoxType::OK, std::move(closed));
}

}  // namespace

// Works out where the best damage would leave the mine, starting from the current level and its
// remaining hit points. With 250 damage, 100 hit points left and next levels of 120 and 150, the
// first two monsters fall (250 - 100 - 120 = 30) and the third is left with 120. The play damage
// keeps the full 250, as only the local `remain` is used up.
void UIPanel_Mine_Immediate::ReplayRecord(MineData& mine) {
    mine.pPlayLevel(mine.pLevel());
    mine.pPlayDamage(mine.pBestDamage());
    mine.pPlayHpMax(mine.pLevelHpMax());
    mine.pPlayHp(mine.pLevelHp());
    int64_t remain = mine.pPlayDamage();
    // Damage equal to the hit points counts as a kill, so the next monster then starts at full.
    while (mine.pPlayLevel() && mine.pPlayHp() <= remain) {
        remain = engine::num::SaturatingSub(remain, mine.pPlayHp());
        const auto* level = mine.pPlayLevel();
        // The bound keeps `_key + 1` from overflowing. A null `next` means there is no further
        // level.
        const auto* next = level->_key < INT32_MAX ? _124_mine_level::GetItem(level->_key + 1) : nullptr;
        // At the last level its monster comes back.
        if (next) mine.pPlayLevel(next);
        const int64_t full = MineData::LevelHpMax(*mine.pPlayLevel());
        // Zero hit points would satisfy the loop condition forever, and would be a division by
        // zero in the modulo below.
        if (full <= 0) {
            // A level without hit points would never let the damage run out: the run stands there.
            mine.pPlayHpMax(0);
            mine.pPlayHp(0);
            return;
        }
        mine.pPlayHpMax(full);
        // On the last level, 250 damage left against 100 hit points becomes 50. That is below a
        // full monster, so the loop ends on its next check.
        mine.pPlayHp(full);
        // The last level's kills at once, however many the damage makes.
        if (!next) remain %= full;
    }
    mine.pPlayHp(mine.pPlayHp() - remain);
}

void UIPanel_Mine_Immediate::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine_Immediate;
    _isFade = false;
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
    SceneObject* root = gameObject();
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    _textBestDamage = tp::FindComponent<engine::Text>(root, "Container/TextBestDamage");
    _gbjControlLock = root->Find("ControlLock");
    tp::BindClick(root->Find("Container/BtnConfirm"), [this] { OnBtnConfirm(); });
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(true); });
}

void UIPanel_Mine_Immediate::Init(std::function<void()> onFinished) {
    _onFinished = std::move(onFinished);
    if (engine::RectTransform* box = _rtContainer.Get()) {
        box->gameObject()->SetLocalScale({0, 0, 1});
        engine::tween::Scale(box->gameObject(), 1.0f, 0.5f)
            .SetEase(engine::tween::Ease::OutBack)
            .SetUpdate(true);
    }
    if (engine::Text* text = _textBestDamage.Get())
        text->SetText(TableManager::GetString(
            kTextBestDamage, BigIntegerUtils::ConvertToUserAssetString(_mineData->pBestDamage())));
    // OnCleared hides the box without lowering the lock, so each opening starts by lowering it.
    SetActive(_gbjControlLock, false);
}

void UIPanel_Mine_Immediate::OnBtnCancel(bool isSound) {
    if (isSound) ClickSound();
    Hide(false);
}

bool UIPanel_Mine_Immediate::HideByBackButton() {
    Hide(false);
    return true;
}

// `hideLock` is true when the caller still has the control lock up and leaves it to the reply to
// lower it.
void UIPanel_Mine_Immediate::FetchMineInfo(bool hideLock) {
    WebClient* client = WebClient::Instance();
    if (!client) {
        SetActive(_gbjControlLock, false);
        return;
    }
    // The reply may arrive after the panel is gone. The Ref then yields null, so the message still
    // shows but the panel's lock and callback are left alone.
    client->GetMineInfo(
        [self = engine::Ref<UIPanel_Mine_Immediate>(this), hideLock](int32_t result) {
            UIPanel_Mine_Immediate* panel = self.Get();
            if (panel && hideLock) SetActive(panel->_gbjControlLock, false);
            OkBox(TableManager::GetString(result == 1 ? UIPanel_Mine::kTextInfoRenewed
                                                      : UIPanel_Mine::kTextInfoFailed));
            if (result == 1 && panel && panel->_onFinished) panel->_onFinished();
        },
        true);
}

void UIPanel_Mine_Immediate::OnBtnConfirm() {
    ClickSound();
    UIManager* ui = UIManager::Instance();
    if (WeaponManager::GetEquipCount() == 0) {
        if (ui)
            ui->ShowSimpleErrorMsg(TableManager::GetString(UIPanel_Mine::kTextNoWeapon),
                                   UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    if (_mineData->pTicket() <= 0) {
        if (ui)
            ui->ShowSimpleErrorMsg(TableManager::GetString(UIPanel_Mine::kTextNoTicket),
                                   UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    SetActive(_gbjControlLock, true);
    if (_mineData->pIsAskMineInfo()) {
        engine::StartRoutine(this, CoClearMine(), {.name = "UIPanel_Mine_Immediate.CoClearMine"});
        return;
    }
    // The day changed since the mine info came: fetched anew, and the player confirms again.
    SetActive(_gbjControlLock, false);
    FetchMineInfo(false);
}

// The callbacks share ownership of their Reply and never touch the panel, so a late answer writes
// to live memory even when the routine has ended.
engine::Routine UIPanel_Mine_Immediate::CoClearMine() {
    // Filled by the request's callback, which may come after this routine was stopped.
    struct Reply {
        bool isDone = false;
        int32_t result = 0;
        int64_t rewardObsidian = 0, rewardObsidianBonus = 0;
    };
    WebClient* client = WebClient::Instance();
    if (!client) {
        SetActive(_gbjControlLock, false);
        co_return;
    }
    auto enter = std::make_shared<Reply>();
    client->EnterMine([enter](int32_t result) {
        enter->result = result;
        enter->isDone = true;
    });
    while (!enter->isDone) co_await engine::NextFrame();
    if (enter->result == kStaleDay || enter->result == kStaleInfo) {
        FetchMineInfo(true);
        co_return;
    }
    if (enter->result != 1) {
        // The endpoint has told the player; asking again at once would only repeat the refusal
        // box after box. The player confirms again.
        SetActive(_gbjControlLock, false);
        co_return;
    }

    // Runs only once the entry is accepted, and outside the loop, so repeated clear requests keep
    // the same replayed state.
    ReplayRecord(*_mineData);
    while (true) {
        // Each attempt gets its own Reply, so the result of an earlier one can't be taken for this
        // one's.
        auto clear = std::make_shared<Reply>();
        client->ClearMine([clear](int32_t result, int64_t obsidian, int64_t bonus) {
            clear->result = result;
            clear->rewardObsidian = obsidian;
            clear->rewardObsidianBonus = bonus;
            clear->isDone = true;
        });
        while (!clear->isDone) co_await engine::NextFrame();
        if (clear->result == 1) {
            OnCleared(clear->rewardObsidian, clear->rewardObsidianBonus);
            co_return;
        }
        // Sent again once the player closed the box: the server answers a repeat once.
        clear->isDone = false;
        // `isDone` now waits for the box to close. With no UIManager nothing would set it, and the
        // routine would wait forever.
        if (!UIManager::Instance()) co_return;
        OkBox(TableManager::GetString(kTextClearFailed, clear->result),
              [clear](bool) { clear->isDone = true; });
        while (!clear->isDone) co_await engine::NextFrame();
    }
}

// The play damage passed to the result screen is the best damage that ReplayRecord copied in.
void UIPanel_Mine_Immediate::OnCleared(int64_t rewardObsidian, int64_t rewardObsidianBonus) {
    if (_onFinished) _onFinished();
    Hide(false);
    _mineData->OnEndStage();
    if (UIManager* ui = UIManager::Instance())
        if (auto* result = dynamic_cast<UIPanel_Mine_Result*>(ui->ShowPanel(EUIPanelType::Mine_Result)))
            result->Init(_mineData->pPlayDamage(), rewardObsidian, rewardObsidianBonus, true);
    // Reward and bonus are booked as one sum, so 120 and 30 add 150 to the balance and log 150.
    // Saturating addition stops at the type's limit instead of wrapping to a negative balance.
    const int64_t earned = engine::num::SaturatingAdd(rewardObsidian, rewardObsidianBonus);
    _gameData->SetObsidian(engine::num::SaturatingAdd(_gameData->GetObsidian(), earned));
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string("Obsidian")},
                                           {"value", earned},
                                           {"source", std::string("mine")}});
    _gameData->pQuestData().Process(Table_Enums::EQuestType::Mine_Clear, 1);
    _gameData->pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Mine_Clear, 1);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::Content_Success);
}
