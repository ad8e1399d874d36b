// The two stage reward ladders' claims. Both send the queued progress first, so the
// server judges the claim on the stages the player has really reached.
#include <cstdint>
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"
#include "weapons/model/WeaponManager.h"

namespace {

constexpr int32_t kTextItemTakenTitle = 99101691;
// The `add_nor_index` of a reply that grants no weapon.
constexpr int32_t kNoWeapon = -1;

// Logs the granted amount even when it is zero; the popup, in contrast, leaves zero amounts out.
void LogEarned(const char* currency, int64_t value) {
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string(currency)},
                                           {"value", value},
                                           {"source", std::string("dropitem")}});
}

// Returns null when there is no UI manager or the panel shown is not an `UIPanel_ItemTaken`, so
// the caller must test the result before adding items.
UIPanel_ItemTaken* OpenItemTaken() {
    UIManager* ui = UIManager::Instance();
    auto* popup = ui ? dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken)) : nullptr;
    if (popup) popup->Init(TableManager::GetString(kTextItemTakenTitle), "");
    return popup;
}

}  // namespace

// Only the status is read from the reply: no balance or reward counter changes here, and the
// caller learns no more than whether the claim succeeded. A failed sync reports false without
// sending the claim.
void WebClient::TakeAccumStageReward(std::function<void(bool)> callback) {
    SyncInfosFirst(
        [this, callback] {
            AddRequest(
                "/take_accum_stage_reward", std::nullopt,
                [callback](const std::string& body) {
                    const int32_t status = ReplyReader::Parse(body, "/take_accum_stage_reward").Status32();
                    if (status != 1) ShowErrorCode(status);
                    if (callback) callback(status == 1);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

// After the sync and the claim, a success runs in a fixed order: weapon, balances, log, next
// reward id, popup, callback, broadcast. A failure at either request changes none of these and
// reports false.
void WebClient::TakeBestStageReward(std::function<void(bool)> callback) {
    SyncInfosFirst(
        [this, callback] {
            AddRequest(
                "/take_best_stage_reward", std::nullopt,
                [callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/take_best_stage_reward");
                    const int32_t status = reply.Status32();
                    if (status != 1) {
                        ShowErrorCode(status);
                        if (callback) callback(false);
                        return;
                    }
                    const int32_t norIndex = reply.Get<int32_t>("add_nor_index");
                    const int64_t addGem = reply.Get<int64_t>("add_gem");
                    const int64_t addObsidian = reply.Get<int64_t>("add_obsidian");

                    // Stays false when no weapon was granted, the index is unknown or the creation
                    // returned null, which keeps the popup from showing a weapon the player did
                    // not get.
                    bool madeWeapon = false;
                    if (norIndex != kNoWeapon) {
                        // An index the table does not know is skipped, not a failed claim:
                        // the gems and obsidian are still the player's.
                        if (const auto* row = TableManager::GetNormalWeapon(norIndex))
                            madeWeapon = WeaponManager::CreateNormal(row, false, false, false) != nullptr;
                        else
                            engine::log::Error("/take_best_stage_reward: no normal weapon of index " +
                                               std::to_string(norIndex));
                    }
                    GameData& game = GameData::Instance();
                    game.SetGem(engine::num::SaturatingAdd(game.GetGem(), addGem));
                    game.SetObsidian(engine::num::SaturatingAdd(game.GetObsidian(), addObsidian));
                    LogEarned("Gem", addGem);
                    LogEarned("Obsidian", addObsidian);
                    // The reply's new position on the ladder is not read, so the local id is moved
                    // one step, and only after a successful claim.
                    game.pNextBestStageRewardID(game.pNextBestStageRewardID() + 1);

                    // Everything has been credited by now, so without a popup the player misses
                    // the display but not the reward.
                    if (UIPanel_ItemTaken* popup = OpenItemTaken()) {
                        using Table_Enums::EItemType;
                        if (addGem > 0) popup->AddItem(EItemType::Gem, addGem);
                        if (addObsidian > 0) popup->AddItem(EItemType::Obsidian, addObsidian);
                        // Index 3 becomes `Weapon_Nor_1` + 3, which needs the ten item types to
                        // follow each other in index order. A weapon of index 10 or more is still
                        // created, just not listed.
                        if (madeWeapon && norIndex >= 0 && norIndex <= 9)
                            popup->AddItem(static_cast<EItemType>(
                                               static_cast<int32_t>(EItemType::Weapon_Nor_1) + norIndex),
                                           1);
                    }
                    if (callback) callback(true);
                    // Sent after the callback, and also when there is none; listeners find the new
                    // balances and reward id in place.
                    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnAccountRewared());
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}
