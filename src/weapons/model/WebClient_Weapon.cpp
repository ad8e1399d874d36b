// The weapons' endpoints: the login download of the board and the equip slots, and
// the boost-time reports, posted directly outside the queue.
#include <array>

#include "engine/base/Log.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "relics/WeaponAbilityData.h"
#include "state/GameData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

// "/get_weapon" as read, before anything is applied.
struct WeaponDownload {
    std::array<int32_t, WeaponInfo_Normal::kNormalCount> normalCounts{};
    std::vector<WeaponInfo_Ego::Record> egos;
    // The normal weapon of each slot as the server codes it (normal index - 20); none for no weapon.
    std::array<std::optional<int32_t>, WeaponData::kEquipCount> slotNormals;
};

WeaponDownload ReadWeapons(const ReplyReader& reply) {
    WeaponDownload d;
    const ReplyReader normal = reply.Object("normal_weapons");
    for (int32_t i = 0; i < WeaponInfo_Normal::kNormalCount; ++i) {
        const std::string key = i < 10    ? "weapon_" + std::to_string(i)
                                : i == 10 ? "weapon_9_shine"
                                          : "weapon_9_god";
        d.normalCounts[static_cast<size_t>(i)] = normal.Get<int32_t>(key);
    }
    d.egos = reply.Object("ego_weapons").Items("array", [](const ReplyReader& e) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = e.Get<int32_t>("weapon_key");
        r.id = e.Get<int64_t>("id");
        r.reinforce = e.Get<int32_t>("reinforce");
        r.gold_level = e.Get<int32_t>("gold_level");
        r.soul_level = e.Get<int32_t>("soul_level");
        r.consumed_soul = e.Get<int64_t>("consumed_soul");
        r.skill_level = e.Get<int32_t>("skill_level");
        r.equip_index = e.Get<int32_t>("equip_index");
        if (r.equip_index < -1 || r.equip_index >= WeaponData::kEquipCount)
            e.Fail("equip_index must be -1..5, got " + std::to_string(r.equip_index));
        r.is_locked = e.Get<bool>("is_locked");
        r.ability_data_key = {e.Get<int32_t>("ability_data_key_1"), e.Get<int32_t>("ability_data_key_2")};
        return r;
    });
    const ReplyReader equip = reply.Object("weapon_equip");
    for (int32_t i = 0; i < WeaponData::kEquipCount; ++i) {
        const std::string n = std::to_string(i);
        if (equip.Get<bool>("is_equip_" + n))
            d.slotNormals[static_cast<size_t>(i)] = equip.Get<int32_t>("equip_" + n);
    }
    return d;
}

// Board and slots from the download, on top of the freshly initialised state; weapons
// without a row are dropped. Positions and hero colours belong to the board screen.
void ApplyWeapons(const WeaponDownload& d) {
    GameData& game = GameData::Instance();
    WeaponData& weapons = game.pWeaponData();
    for (int32_t i = 0; i < WeaponInfo_Normal::kNormalCount; ++i)
        for (int32_t n = 0; n < d.normalCounts[static_cast<size_t>(i)]; ++n) {
            auto weapon = std::make_shared<WeaponInfo_Normal>(i);
            if (weapon->pTableInfo()) weapons.pWeapons().push_back(std::move(weapon));
        }
    const auto& abilities = game.pWeaponAbilityData().pAbilities();
    for (const auto& record : d.egos) {
        auto weapon = std::make_shared<WeaponInfo_Ego>(record);
        if (!weapon->pTableInfo()) continue;
        for (int32_t slot = 0; slot < WeaponInfo_Ego::kAbilitySlotCount; ++slot) {
            const int32_t key = record.ability_data_key[static_cast<size_t>(slot)];
            if (key == 0) continue;
            auto it = abilities.find(key);
            weapon->SetAbility(slot, it != abilities.end() && it->second.owned ? key : 0);
        }
        if (EquipInfo* slot = weapons.GetEquip(record.equip_index)) {
            slot->pWeapon(std::move(weapon));
        } else {
            weapons.pWeapons().push_back(std::move(weapon));
        }
    }
    for (int32_t i = 0; i < WeaponData::kEquipCount; ++i) {
        const auto& code = d.slotNormals[static_cast<size_t>(i)];
        if (!code) continue;
        auto weapon = std::make_shared<WeaponInfo_Normal>(*code + 20);
        if (!weapon->pTableInfo()) continue;
        weapon->pEquipIndex(i);
        weapons.GetEquip(i)->pWeapon(std::move(weapon));
    }
    bool anyEquipped = false;
    for (const auto& slot : weapons.pEquips()) anyEquipped = anyEquipped || slot.pWeapon() != nullptr;
    // A new player can make weapons at once.
    if (weapons.pWeapons().empty() && !anyEquipped) {
        weapons.SetNormalCreateCur(weapons.GetNormalCreateMax());
        weapons.SetNormalTimeCur(weapons.GetNormalTimeMax());
    }
}

void PostBoostTime(WebClient& client, const char* cmd, WebClient::Json fields,
                   std::function<void(bool ok)> callback, bool isShowWaitUI) {
    WebClient::Json data = WebClient::Json::object();
    data["version"] = GameData::GetGameVersion();
    data["cmd"] = cmd;
    for (auto& [key, value] : fields.items()) data[key] = std::move(value);
    auto sealed = client.Seal(data);
    if (!sealed) {
        engine::log::Error(std::string("WebClient: cannot seal ") + cmd + ": " + sealed.error());
        if (callback) callback(false);
        return;
    }
    client.Post(
        "/api", {{"request", *sealed}},
        [callback = std::move(callback), cmd = std::string(cmd)](const std::string& body) {
            const int64_t status = ReplyReader::Parse(body, cmd).Status();
            if (status != 1) WebClient::ShowErrorCode(status);
            if (callback) callback(status == 1);
        },
        isShowWaitUI, isShowWaitUI);
}

}  // namespace

void WebClient::AddAutoMergeMakeTime(float addMergeTime, float addMakeTime,
                                     std::function<void(bool ok)> callback, bool isShowWaitUI) {
    Json fields = Json::object();
    fields["add_marge_time"] = FloatValue(addMergeTime);
    fields["add_make_time"] = FloatValue(addMakeTime);
    PostBoostTime(*this, "/add_auto_merge_and_make_time", std::move(fields), std::move(callback),
                  isShowWaitUI);
}

void WebClient::AddAutoMergeTime(float addTime, std::function<void(bool ok)> callback, bool isShowWaitUI) {
    Json fields = Json::object();
    fields["add_time"] = FloatValue(addTime);
    PostBoostTime(*this, "/add_auto_merge_time", std::move(fields), std::move(callback), isShowWaitUI);
}

void WebClient::AddMakeSpeedUpTime(float addTime, std::function<void(bool ok)> callback, bool isShowWaitUI) {
    Json fields = Json::object();
    fields["add_time"] = FloatValue(addTime);
    PostBoostTime(*this, "/add_make_speed_up_time", std::move(fields), std::move(callback), isShowWaitUI);
}

void WebClient::GetWeapons(std::function<void(bool ok)> callback) {
    AddRequest(
        "/get_weapon", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_weapon");
            // The reply carries a status only when it failed; a 1 is read as success too.
            if (reply.Has("status") && reply.Status() != 1) {
                if (callback) callback(false);
                return;
            }
            ApplyWeapons(ReadWeapons(reply));
            if (callback) callback(true);
        },
        false, true);
}
