// The weapons' endpoints: the login download of the board and the equip slots, and
// the boost-time reports, posted directly outside the queue.
#include <array>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

namespace {

// More normal weapons than any board holds: a reply claiming them is not believed.
constexpr int64_t kMaxNormalWeapons = 1000;

// "/get_weapon" as read and checked, before anything is applied.
struct WeaponDownload {
    // Indexed by normal index and zeroed at the start; ReadWeapons fills every entry or fails.
    std::array<int32_t, WeaponInfo_Normal::kNormalCount> normalCounts{};
    // Kept in the order of the reply, including records without a table row. ApplyWeapons pairs
    // them with the weapons it makes by position.
    std::vector<WeaponInfo_Ego::Record> egos;
    // The normal weapon of each slot as the server codes it (normal index - 20); none for no weapon.
    std::array<std::optional<int32_t>, WeaponData::kEquipCount> slotNormals;
};

// The normal index a slot's code names (code + 20), or -1 off the ladder.
int32_t SlotNormalIndex(int32_t code) {
    // The sum is made in 64 bits, so a code near the int32 limit cannot overflow before the range
    // check. Code -20 gives index 0, while -21 gives -1 and is off the ladder.
    const int64_t index = int64_t{code} + 20;
    return index >= 0 && index < WeaponInfo_Normal::kNormalCount ? static_cast<int32_t>(index) : -1;
}

std::string NormalKey(int32_t i) {
    // Indexes 0 to 9 give "weapon_0" to "weapon_9", 10 gives the shine key and anything else the
    // god key, so callers must stay within the ladder.
    return i < 10 ? "weapon_" + std::to_string(i) : i == 10 ? "weapon_9_shine" : "weapon_9_god";
}

// Reads the whole reply and refuses one that contradicts itself: an id given twice,
// counts no board can hold. A slot claimed twice or locked keeps its first claim (a
// locked one none) and the rest is logged and skipped: an ego weapon goes onto the
// board instead, a normal weapon is left out, and no lock is lifted.
WeaponDownload ReadWeapons(const ReplyReader& reply, const std::array<bool, WeaponData::kEquipCount>& locks) {
    // Everything is gathered into this local value and the game state is left alone, so a failure
    // at any point leaves nothing to undo.
    WeaponDownload d;
    const ReplyReader normal = reply.Object("normal_weapons");
    int64_t total = 0;
    for (int32_t i = 0; i < WeaponInfo_Normal::kNormalCount; ++i) {
        const int32_t count = normal.Get<int32_t>(NormalKey(i));
        if (count < 0) normal.Fail(NormalKey(i) + " is negative");
        total += count;
        // Checked after each addition, so the loops in ApplyWeapons that create weapons stay
        // bounded. Counts of 600 and 401 fail at the second one, with a total of 1001.
        if (total > kMaxNormalWeapons)
            normal.Fail("more than " + std::to_string(kMaxNormalWeapons) + " weapons");
        d.normalCounts[static_cast<size_t>(i)] = count;
    }
    // Shared by the ego pass and the normal pass below. The ego weapons are read first, so an ego
    // weapon wins a slot that a normal weapon also names.
    std::array<bool, WeaponData::kEquipCount> claimed{};
    auto claim = [&](int32_t slot, const std::string& what) {
        const auto s = static_cast<size_t>(slot);
        const char* refusal = claimed[s] ? " already holds a weapon" : locks[s] ? " is locked" : nullptr;
        // A refusal returns before the slot is marked, so a locked slot never counts as claimed.
        if (refusal) {
            engine::log::Error("/get_weapon: slot " + std::to_string(slot) + refusal + "; " + what +
                               " skipped");
            return false;
        }
        claimed[s] = true;
        return true;
    };
    std::set<int64_t> ids;
    d.egos = reply.Object("ego_weapons").Items("array", [&](const ReplyReader& e) {
        WeaponInfo_Ego::Record r = WeaponInfo_Ego::Read(e);
        // -1 stands for no slot. Any other value must be a valid index before claim uses it to
        // look into the arrays.
        if (r.equip_index < -1 || r.equip_index >= WeaponData::kEquipCount)
            e.Fail("equip_index must be -1..5, got " + std::to_string(r.equip_index));
        // Records the client drops take no part in the checks.
        if (!_103_ego_weapon::GetItem(r.weapon_key)) return r;
        // insert reports false in its second member when the id is already in the set.
        if (!ids.insert(r.id).second) e.Fail("id " + std::to_string(r.id) + " given twice");
        // Resetting the index to -1 is what sends the weapon to the board: ApplyWeapons finds no
        // slot for it and takes its other branch.
        if (r.equip_index != -1 &&
            !claim(r.equip_index, "ego weapon " + std::to_string(r.id) + " goes on the board"))
            r.equip_index = -1;
        return r;
    });
    const ReplyReader equip = reply.Object("weapon_equip");
    for (int32_t i = 0; i < WeaponData::kEquipCount; ++i) {
        const std::string n = std::to_string(i);
        // The flag decides whether the slot's code is read at all, so "equip_" fields of empty
        // slots are not checked.
        if (!equip.Get<bool>("is_equip_" + n)) continue;
        const int32_t code = equip.Get<int32_t>("equip_" + n);
        // claim stands last because it marks the slot or logs a refusal. A code that is off the
        // ladder or has no table row must not reach it, as no weapon will come of it.
        if (const int32_t index = SlotNormalIndex(code);
            index >= 0 && _102_normal_weapon::GetItem(WeaponManager::GetNorWeaponKey(index)) &&
            !claim(i, "its normal weapon"))
            continue;
        // Codes that name no usable weapon are stored as well; ApplyWeapons repeats both tests and
        // passes over them.
        d.slotNormals[static_cast<size_t>(i)] = code;
    }
    return d;
}

// Board and slots from the download on top of the freshly initialised state; weapons
// without a row are dropped.
void ApplyWeapons(const WeaponDownload& d) {
    // The order of the steps matters: weapons are created first, then positions are given to all
    // that lie on the board and colours to all in slots, and the test for a new player comes last.
    // It adds to the board without clearing it, so a second run on the same state would double the
    // weapons.
    GameData& game = GameData::Instance();
    WeaponData& weapons = game.pWeaponData();
    for (int32_t i = 0; i < WeaponInfo_Normal::kNormalCount; ++i)
        for (int32_t n = 0; n < d.normalCounts[static_cast<size_t>(i)]; ++n) {
            // Each unit of a count becomes its own object, since every weapon on the board has its
            // own position.
            auto weapon = std::make_shared<WeaponInfo_Normal>(i);
            if (weapon->pTableInfo()) weapons.pWeapons().push_back(std::move(weapon));
        }
    // Worked out once and shared by all the ego weapons of this download.
    const WeaponInfo_Ego::Bonus bonus = WeaponInfo_Ego::PlayerBonus();
    std::vector<std::shared_ptr<WeaponInfo_Ego>> made;
    for (const auto& record : d.egos) {
        auto weapon = std::make_shared<WeaponInfo_Ego>(record, ECampType::Player, bonus);
        // Added before the table check, so made[r] always belongs to d.egos[r], even for a weapon
        // that is then dropped.
        made.push_back(weapon);
        if (!weapon->pTableInfo()) continue;
        // A weapon goes either into its slot or onto the board, never both.
        if (EquipInfo* slot = weapons.GetEquip(weapon->pEquipIndex())) {
            slot->pWeapon(weapon);
        } else {
            weapons.pWeapons().push_back(weapon);
        }
    }
    const WeaponAbilityData& abilities = game.pWeaponAbilityData();
    for (size_t r = 0; r < d.egos.size(); ++r) {
        const auto& weapon = made[r];
        if (!weapon->pTableInfo()) continue;
        for (int32_t slot = 0; slot < WeaponInfo_Ego::kAbilitySlotCount; ++slot) {
            // The keys are still only in the record, so this pass needs the download and the made
            // weapons side by side. Key 0 leaves the ability slot empty.
            const int32_t key = d.egos[r].ability_data_key[static_cast<size_t>(slot)];
            if (key != 0) weapon->SetAbility(slot, abilities.GetAbility(key));
        }
    }
    for (int32_t i = 0; i < WeaponData::kEquipCount; ++i) {
        const auto& code = d.slotNormals[static_cast<size_t>(i)];
        if (!code) continue;
        const int32_t index = SlotNormalIndex(*code);
        if (index < 0) continue;
        // The weapon in a slot is a new object and is not taken from those created from the counts
        // above.
        auto weapon = std::make_shared<WeaponInfo_Normal>(index);
        if (!weapon->pTableInfo()) continue;
        // Set before the weapon is moved into the slot, after which this pointer is empty.
        weapon->pEquipIndex(i);
        weapons.GetEquip(i)->pWeapon(std::move(weapon));
    }

    const engine::Rect& area = GlobalDefines::_mergeArea;
    // Saved positions are kept as a list for each weapon key. Having none at all is a different
    // case from having none for one key: the first sorts the whole board, the second places that
    // single weapon at random.
    if (auto& positions = weapons.pWeaponPositions()) {
        for (auto& w : weapons.pWeapons()) {
            auto it = positions->find(w->GetKey());
            if (it != positions->end() && !it->second.empty()) {
                const engine::Vec2 p = it->second.front();
                // Each saved position is used up when taken, so weapons with the same key do not
                // land on one spot. With two positions saved and three such weapons, the first two
                // take them in order and the third gets a random place.
                it->second.erase(it->second.begin());
                // A saved point outside the merge area is pulled to its nearest edge: an x below
                // xMin becomes xMin.
                w->pPos(
                    {std::clamp(p.x, area.xMin(), area.xMax()), std::clamp(p.y, area.yMin(), area.yMax())});
            } else {
                w->pPos({engine::random::Range(area.xMin(), area.xMax()),
                         engine::random::Range(area.yMin(), area.yMax())});
            }
        }
    } else {
        WeaponManager::SortWeaponPositions();
    }

    const auto& colors = weapons.pEquipHeroColor();
    for (int32_t i = 0; i < WeaponData::kEquipCount; ++i)
        if (const auto& w = weapons.GetEquip(i)->pWeapon())
            if (static_cast<size_t>(i) < colors.size()) w->pHeroColor(colors[static_cast<size_t>(i)]);

    // A new player can make weapons at once.
    if (WeaponManager::IsNoWeapon()) {
        // Both the stock and the timer are set to their maximum. The test above has to wait until
        // board and slots are filled, or every login would look like a new player's.
        weapons.SetNormalCreateCur(weapons.GetNormalCreateMax());
        weapons.SetNormalTimeCur(weapons.GetNormalTimeMax());
    }
}

// Builds the request object itself, seals it and posts it. The callback, if there is one, is
// called once: at once when sealing fails, otherwise when the reply handler runs.
void PostBoostTime(WebClient& client, const char* cmd, WebClient::Json fields,
                   std::function<void(bool ok)> callback, bool isShowWaitUI) {
    WebClient::Json data = WebClient::Json::object();
    data["version"] = GameData::GetGameVersion();
    data["cmd"] = cmd;
    // The command's own fields join "version" and "cmd" at the top level, so a field with one of
    // those names would replace it. The values can be moved out because fields is this function's
    // own copy.
    for (auto& [key, value] : fields.items()) data[key] = std::move(value);
    auto sealed = client.Seal(data);
    if (!sealed) {
        // Nothing has been posted at this point, so the caller gets its answer before this
        // function returns.
        engine::log::Error(std::string("WebClient: cannot seal ") + cmd + ": " + sealed.error());
        if (callback) callback(false);
        return;
    }
    client.Post(
        "/api", {{"request", *sealed}},
        [callback = std::move(callback), cmd = std::string(cmd)](const std::string& body) {
            // A reply that is not the expected JSON is a failure like any other.
            std::optional<int64_t> status;
            // If parsing throws, status stays empty. That failure is only logged, while the dialog
            // is kept for a status the server really sent.
            try {
                status = ReplyReader::Parse(body, cmd).Status();
            } catch (const WebClient::ReplyError& e) {
                engine::log::Error(e.what());
            }
            if (status && *status != 1) WebClient::ShowErrorCode(*status);
            // An empty optional does not equal 1, so an unreadable reply also gives false.
            if (callback) callback(status == 1);
        },
        isShowWaitUI, isShowWaitUI);
}

}  // namespace

// Reports both times in one post, so they succeed or fail together; the two functions below report
// one each.
void WebClient::AddAutoMergeMakeTime(float addMergeTime, float addMakeTime,
                                     std::function<void(bool ok)> callback, bool isShowWaitUI) {
    Json fields = Json::object();
    fields["add_marge_time"] = FloatValue(addMergeTime);
    fields["add_make_time"] = FloatValue(addMakeTime);
    PostBoostTime(*this, "/add_auto_merge_and_make_time", std::move(fields), std::move(callback),
                  isShowWaitUI);
}

// Differs from AddMakeSpeedUpTime only in its command; both send their value as "add_time".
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

// Goes through the request queue without flushing progress first. The equip locks are looked up
// when the reply arrives, so they must be in place by then, along with the initialised weapon
// state that ApplyWeapons builds on.
void WebClient::GetWeapons(std::function<void(bool ok)> callback) {
    AddRequest(
        "/get_weapon", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            // A success carries no "status"; a reply that does not check out is refused
            // whole and reported as a failure, so the title asks again on a clean state.
            std::optional<WeaponDownload> download;
            try {
                const ReplyReader reply = ReplyReader::Parse(body, "/get_weapon");
                // A reply that does carry a status leaves download empty and ends as a failure,
                // with no error dialog.
                if (!reply.Has("status"))
                    download = ReadWeapons(reply, GameData::Instance().pWeaponData().pIsEquipLocks());
            } catch (const WebClient::ReplyError& e) {
                engine::log::Error(e.what());
            }
            if (!download) {
                if (callback) callback(false);
                return;
            }
            // Reached only with a fully checked download, and run before the callback so the
            // caller finds board and slots filled.
            ApplyWeapons(*download);
            if (callback) callback(true);
        },
        false, true);
}

namespace {

// Message box texts that MergeEgoWeapon shows for the statuses -1 and -2.
constexpr int32_t kTextEgoMergeMinus1 = 99101362;
constexpr int32_t kTextEgoMergeMinus2 = 99101363;

}  // namespace

// Asks the server to merge and hands back the normal index it names; the board itself is not
// changed here. When ok is false the index is 0, which is also a valid index, so callers must test
// ok first.
void WebClient::MergeLastNorWeapon(std::function<void(bool ok, int32_t norWeaponIndex)> callback) {
    auto failed = [callback](int32_t) {
        if (callback) callback(false, 0);
    };
    SyncInfosFirst(
        [this, callback]() {
            AddRequest(
                "/merge_last_nor_weapon", std::nullopt,
                [callback](const std::string& body) {
                    // A reply without its fields is a failure, so the board unlocks its slots.
                    std::optional<int32_t> index;
                    try {
                        const ReplyReader reply = ReplyReader::Parse(body, "/merge_last_nor_weapon");
                        const int32_t status = reply.Status32(0);
                        if (status != 1)
                            ShowErrorCode(status);
                        else
                            index = reply.Get<int32_t>("nor_weapon_index");
                    } catch (const ReplyError& e) {
                        engine::log::Error(e.what());
                    }
                    // The index is set only when the status is 1 and the field could be read, so
                    // has_value doubles as the success flag.
                    if (callback) callback(index.has_value(), index.value_or(0));
                },
                true, true);
        },
        failed);
}

// The server chooses the ego weapon; its key and server id are passed to the callback, which has
// to create the weapon. Both are -1 on failure.
void WebClient::MergeEgoWeapon(
    int32_t norWeaponIndex,
    std::function<void(bool ok, int32_t egoWeaponKey, int64_t egoServerID)> callback) {
    auto failed = [callback](int32_t) {
        if (callback) callback(false, -1, -1);
    };
    SyncInfosFirst(
        [this, norWeaponIndex, callback]() {
            Json fields = Json::object();
            fields["nor_weapon_index"] = norWeaponIndex;
            AddRequest(
                "/merge_ego_weapon", std::move(fields),
                [callback](const std::string& body) {
                    // Holds both values or neither: if the second field cannot be read, the
                    // exception comes before the assignment.
                    std::optional<std::pair<int32_t, int64_t>> made;
                    try {
                        const ReplyReader reply = ReplyReader::Parse(body, "/merge_ego_weapon");
                        // Success is recognised differently here than in MergeLastNorWeapon: a
                        // good reply has no status at all, so any status, even 1, counts as a
                        // failure.
                        if (reply.Has("status")) {
                            const int32_t status = reply.Status32();
                            // These two refusals have texts of their own; every other status goes
                            // to the general error dialog.
                            if (status == -2)
                                RoadUI::ShowMessageBox(TableManager::GetString(kTextEgoMergeMinus2));
                            else if (status == -1)
                                RoadUI::ShowMessageBox(TableManager::GetString(kTextEgoMergeMinus1));
                            else
                                ShowErrorCode(status);
                        } else {
                            made = {reply.Get<int32_t>("ego_weapon_key"), reply.Get<int64_t>("ego_id")};
                        }
                    } catch (const ReplyError& e) {
                        engine::log::Error(e.what());
                    }
                    if (!made) {
                        if (callback) callback(false, -1, -1);
                        return;
                    }
                    if (callback) callback(true, made->first, made->second);
                },
                true, true);
        },
        failed);
}
