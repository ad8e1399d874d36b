// The weapon growth endpoints. Each one the server decides goes the same way: the
// progress is flushed first, so the server checks prices against the balances after the
// batch; then the request, whose reply is read whole before anything is applied.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "tables/_103_ego_weapon.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_DisassembleResult.h"

using Table_Enums::EWeaponType;

namespace {

// "ego_id" and the "materials" ids in list order.
WebClient::Json EgoAndMaterials(const std::shared_ptr<WeaponInfo_Ego>& ego,
                                const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials) {
    WebClient::Json ids = WebClient::Json::array();
    // A null material is sent as id 0 instead of being left out, so the array keeps the length and
    // order of the list.
    for (const auto& m : materials) ids.push_back(m ? m->GetServerID() : int64_t{0});
    WebClient::Json fields = WebClient::Json::object();
    fields["ego_id"] = ego ? ego->GetServerID() : int64_t{0};
    fields["materials"] = std::move(ids);
    return fields;
}

}  // namespace

// Puts the flush in front of DecidedRequest. If the flush fails, neither the request nor the
// reader runs and the callback gets false.
void WebClient::GrowthRequest(std::string path, Json fields, GrowthReply read,
                              std::function<void(bool ok)> callback) {
    // The callback is copied here, not moved, because the success path below needs its own copy.
    auto failed = [callback](int32_t) {
        if (callback) callback(false);
    };
    // The captures are moved on into DecidedRequest, which is why the lambda is mutable. It can do
    // this only once: after a first run its path, fields and callbacks are spent.
    SyncInfosFirst(
        [this, path = std::move(path), fields = std::move(fields), read = std::move(read),
         callback]() mutable {
            DecidedRequest(std::move(path), std::move(fields), std::move(read), std::move(callback));
        },
        failed);
}

// Sends a request without flushing first; GrowthRequest adds the flush, while WeaponLock calls
// this directly. The reader works in two stages: it checks the reply and returns a closure that
// changes the game state. A reader that fails halfway has therefore changed nothing, provided it
// keeps all its changes in that closure.
void WebClient::DecidedRequest(std::string path, Json fields, GrowthReply read,
                               std::function<void(bool ok)> callback) {
    AddRequest(
        path, std::move(fields),
        [path, read = std::move(read), callback = std::move(callback)](const std::string& body) {
            // Read everything first; a reply that does not check out is a failure like a
            // refusal, and the caller hears of it once.
            std::function<void()> apply;
            bool ok = false;
            try {
                const ReplyReader reply = ReplyReader::Parse(body, path);
                // A reply with no status opens no dialog and leaves ok false, so the caller hears
                // of a plain failure.
                if (reply.Has("status")) {
                    const int64_t status = reply.Status();
                    if (status != 1) {
                        ShowErrorCode(status);
                    } else {
                        // The order matters: if the reader throws, ok has not been set yet and
                        // apply is still empty. Requests with no reader succeed on status 1 alone.
                        if (read) apply = read(reply);
                        ok = true;
                    }
                }
            } catch (const ReplyError& e) {
                engine::log::Error(e.what());
            }
            // The changes are applied before the callback runs, so the caller sees the new state.
            // WeaponEvolution depends on this, as its callback picks up the weapon that apply has
            // just made.
            if (ok && apply) apply();
            if (callback) callback(ok);
        },
        true, true);
}

// The server's yes or no is all that comes back; with a null reader nothing is applied on this
// side.
void WebClient::RecallSoul(int64_t egoSererID, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["ego_id"] = egoSererID;
    GrowthRequest("/recall_soul", std::move(fields), nullptr, std::move(callback));
}

// Status 1 is passed on as true without touching the ego weapon or the materials, so bringing them
// up to date is up to the callback.
void WebClient::WeaponReinforce(const std::shared_ptr<WeaponInfo_Ego>& ego,
                                const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                                std::function<void(bool ok)> callback) {
    GrowthRequest("/weapon_reinforce", EgoAndMaterials(ego, materials), nullptr, std::move(callback));
}

void WebClient::WeaponReinforceTransition(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                          const std::shared_ptr<WeaponInfo_Ego>& target,
                                          std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    // A null weapon or target goes out as id 0, and the answer to it is left to the server.
    fields["weapon_id"] = weapon ? weapon->GetServerID() : int64_t{0};
    fields["target_id"] = target ? target->GetServerID() : int64_t{0};
    GrowthRequest("/weapon_reinforce_transition", std::move(fields), nullptr, std::move(callback));
}

// The callback gets the new weapon, or null on failure. The weapon is only created here: it is not
// put on the board and the two materials are not removed.
void WebClient::WeaponEvolution(int64_t material_1, int64_t material_2,
                                std::function<void(std::shared_ptr<WeaponInfo_Ego> weapon)> callback) {
    Json fields = Json::object();
    fields["material_1"] = material_1;
    fields["material_2"] = material_2;
    // A shared holder links two closures that cannot see each other: apply fills it and the final
    // callback reads it. Both own it, so it lives until the reply has been handled.
    auto made = std::make_shared<std::shared_ptr<WeaponInfo_Ego>>();
    GrowthReply read = [made](const ReplyReader& reply) -> std::function<void()> {
        // The weapon's record sits in the nested "ego" object, while the two ability keys are read
        // from the top level of the reply.
        const ReplyReader ego = reply.Object("ego");
        const WeaponInfo_Ego::Record record = WeaponInfo_Ego::Read(ego);
        if (!_103_ego_weapon::GetItem(record.weapon_key))
            ego.Fail("no ego weapon " + std::to_string(record.weapon_key));
        // Zero is refused too, since other requests here send id 0 to stand for no weapon.
        if (record.id <= 0) ego.Fail("id must be positive, got " + std::to_string(record.id));
        const std::array<int32_t, WeaponInfo_Ego::kAbilitySlotCount> abilities = {
            reply.Get<int32_t>("ability_data_key_1"), reply.Get<int32_t>("ability_data_key_2")};
        // Zero passes this check and means an empty ability slot, which the closure below skips.
        for (int32_t key : abilities)
            if (key < 0) reply.Fail("an ability key is negative");
        // Record and abilities are captured by value because the closure runs after the reader has
        // returned and the reply object is gone.
        return [made, record, abilities] {
            auto weapon =
                std::make_shared<WeaponInfo_Ego>(record, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
            const WeaponAbilityData& owned = GameData::Instance().pWeaponAbilityData();
            for (int32_t slot = 0; slot < WeaponInfo_Ego::kAbilitySlotCount; ++slot) {
                const int32_t key = abilities[static_cast<size_t>(slot)];
                // Keys are matched to slots by position: ability_data_key_1 goes to slot 0 and
                // ability_data_key_2 to slot 1. With keys 0 and 7, only slot 1 is set.
                if (key != 0) weapon->SetAbility(slot, owned.GetAbility(key));
            }
            *made = std::move(weapon);
        };
    };
    GrowthRequest("/weapon_evolution", std::move(fields), std::move(read), [made, callback](bool ok) {
        // The holder is read only on success; every failure reaches the caller as a null weapon.
        if (callback) callback(ok ? *made : nullptr);
    });
}

// Shares the field layout of WeaponReinforce and differs from it only in the path.
void WebClient::WeaponSkillReinforce(const std::shared_ptr<WeaponInfo_Ego>& ego,
                                     const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                                     std::function<void(bool ok)> callback) {
    GrowthRequest("/weapon_skill_reinforce", EgoAndMaterials(ego, materials), nullptr, std::move(callback));
}

namespace {

// One checked entry of "rewards", kept until the whole reply has been read and the balances may
// change.
struct DisassembleReward {
    UICom_Weapon_DisassembleResult_Slot::ELuckyType luckyType;
    int64_t stone_1 = 0, stone_2 = 0;
};

}  // namespace

// Refuses a list that may not be sent, then asks the server. On success it credits the stones,
// fills the result panel, takes the weapons off the board and tells the observers, in that order.
void WebClient::WeaponDisassemble(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                                  std::function<void(bool ok)> callback) {
    // The server destroys every weapon it is sent: one the player keeps elsewhere would be
    // lost on its side and kept on this one.
    bool sendable = !weapons.empty() && WeaponManager::AreUnlockedBoardWeapons(weapons);
    // The sendable test comes first in the condition, so once the list has been refused no element
    // is dereferenced.
    for (const auto& w : weapons)
        if (sendable && w->GetWeaponType() != EWeaponType::Ego && w->GetWeaponType() != EWeaponType::SuperEgo)
            sendable = false;
    if (!sendable) {
        engine::log::Warning("WeaponDisassemble: only distinct unlocked board ego weapons are sent");
        // This callback runs before the function returns, unlike the one that waits for a reply,
        // so callers must be ready for it during their own call.
        if (callback) callback(false);
        return;
    }
    // The two arrays run in parallel: position i of both describes the same weapon, so they must
    // be filled in the same loop.
    Json ids = Json::array(), keys = Json::array();
    for (const auto& w : weapons) {
        ids.push_back(w->GetServerID());
        keys.push_back(w->GetKey());
    }
    Json fields = Json::object();
    fields["weaponIDs"] = std::move(ids);
    fields["weaponDataKeys"] = std::move(keys);
    // The list is captured by value, which keeps the weapons alive until the reply arrives and
    // lets the same objects be found on the board.
    GrowthReply read = [weapons](const ReplyReader& reply) -> std::function<void()> {
        using Lucky = UICom_Weapon_DisassembleResult_Slot::ELuckyType;
        std::vector<DisassembleReward> rewards = reply.Items("rewards", [](const ReplyReader& r) {
            const int32_t lucky = r.Get<int32_t>("luckyType");
            // The range is checked on the raw number before the cast, so luckyType never holds a
            // value outside the enum.
            if (lucky < static_cast<int32_t>(Lucky::None) || lucky > static_cast<int32_t>(Lucky::Jackpot))
                r.Fail("luckyType must be 0 to 3, got " + std::to_string(lucky));
            DisassembleReward reward{static_cast<Lucky>(lucky), r.Get<int64_t>("stone_1"),
                                     r.Get<int64_t>("stone_2")};
            // Negative counts are refused here because the closure adds them to the balances,
            // where they would take stones away.
            if (reward.stone_1 < 0 || reward.stone_2 < 0) r.Fail("a stone count is negative");
            return reward;
        });
        const int64_t soul_5 = reply.Get<int64_t>("add_soul_stone_5star");
        const int64_t soul_6 = reply.Get<int64_t>("add_soul_stone_6star");
        if (soul_5 < 0 || soul_6 < 0) reply.Fail("a soul stone count is negative");
        return [weapons, rewards = std::move(rewards), soul_5, soul_6] {
            using EItemType = Table_Enums::EItemType;
            GameData& game = GameData::Instance();
            UIManager* ui = UIManager::Instance();
            // The panel is optional: without a UI manager, or with a panel of another type, it is
            // null and the balances and the board are still updated.
            auto* panel = ui ? dynamic_cast<UIPanel_Weapon_DisassembleResult*>(
                                   ui->ShowPanel(EUIPanelType::Weapon_DisassembleResult))
                             : nullptr;
            for (const DisassembleReward& r : rewards) {
                // Rewards are added to the current balance one after another, so two rewards of 3
                // and 4 stones raise it by 7. The saturating add stops at the type's limit instead
                // of wrapping round.
                game.SetWeaponStone_1(engine::num::SaturatingAdd(game.GetWeaponStone_1(), r.stone_1));
                game.SetWeaponStone_2(engine::num::SaturatingAdd(game.GetWeaponStone_2(), r.stone_2));
                // This skip must stay below the balance updates, or rewards would be lost whenever
                // there is no panel.
                if (!panel) continue;
                // A reward can give both kinds of stone and then shows two entries with the same
                // lucky type; a zero count shows none.
                if (r.stone_1 > 0) panel->AddItem(EItemType::WeaponStone_1, r.stone_1, r.luckyType);
                if (r.stone_2 > 0) panel->AddItem(EItemType::WeaponStone_2, r.stone_2, r.luckyType);
            }
            // Soul stones come as totals for the whole request and belong to no single reward, so
            // they are shown with Lucky::None.
            if (panel && soul_5 > 0) panel->AddItem(EItemType::Soulstone_5star, soul_5, Lucky::None);
            if (panel && soul_6 > 0) panel->AddItem(EItemType::Soulstone_6star, soul_6, Lucky::None);
            game.SetSoulStone_5Grade(engine::num::SaturatingAdd(game.GetSoulStone_5Grade(), soul_5));
            game.SetSoulStone_6Grade(engine::num::SaturatingAdd(game.GetSoulStone_6Grade(), soul_6));
            // Runs after the last AddItem, so the total covers the soul stones as well.
            if (panel) panel->UpdateTotalCount();
            auto& board = game.pWeaponData().pWeapons();
            for (const auto& w : weapons) {
                // The search compares pointers, not keys, so another weapon of the same kind
                // stays. A weapon that has left the board in the meantime is passed over.
                auto it = std::find(board.begin(), board.end(), w);
                if (it != board.end()) board.erase(it);
            }
            // Sent after the removal, so observers who look at the board no longer find these
            // weapons there.
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponDisassemble(weapons));
        };
    };
    GrowthRequest("/weapon_disassemble", std::move(fields), std::move(read), std::move(callback));
}

void WebClient::WeaponLock(const std::shared_ptr<WeaponInfo_Ego>& weapon, bool isLocked,
                           std::function<void(bool ok)> callback) {
    // A null weapon, or one without a positive server id, ends here with neither a request nor a
    // callback.
    if (!weapon || weapon->GetServerID() <= 0) return;
    Json fields = Json::object();
    fields["ego_id"] = weapon->GetServerID();
    // The flag travels as the number 1 or 0, not as a JSON boolean.
    fields["is_locked"] = int32_t{isLocked ? 1 : 0};
    // The reply carries nothing that is needed beyond its status, so the reader ignores it and
    // only prepares the change.
    GrowthReply read = [weapon, isLocked](const ReplyReader&) -> std::function<void()> {
        return [weapon, isLocked] {
            // The weapon changes only once the server has agreed, and before the broadcast, so
            // observers read the new lock state.
            weapon->pIsLocked(isLocked);
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponLocked(weapon));
        };
    };
    DecidedRequest("/weapon_lock", std::move(fields), std::move(read), std::move(callback));
}
