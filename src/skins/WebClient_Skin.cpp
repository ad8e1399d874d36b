// The skins' endpoints. None flushes the progress first; every one shows the wait panel.
// A refusal shows its error code and leaves the skin state as it was.
#include <string>
#include <vector>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "skins/SkinState.h"
#include "state/GameData.h"
#include "weapons/model/WeaponManager.h"

namespace {

// True on "status" 1; another status shows its error code.
bool IsAccepted(const ReplyReader& reply) {
    // A reply without a "status" counts as 0 and is therefore refused.
    const int32_t status = reply.Has("status") ? reply.Status32() : 0;
    if (status == 1) return true;
    WebClient::ShowErrorCode(status);
    return false;
}

// The reply handler of a skin request: `accepted` with the reply on "status" 1, `refused`
// after the error code otherwise.
template <class Accepted, class Refused>
WebClient::ReplyHandler OnReply(const char* path, Accepted accepted, Refused refused) {
    // The handlers are moved into the closure because it outlives this call. The path is kept as a
    // bare pointer, so it must stay valid until the reply arrives; the callers pass string
    // literals. If Parse throws, neither handler runs.
    return [path, accepted = std::move(accepted), refused = std::move(refused)](const std::string& body) {
        const ReplyReader reply = ReplyReader::Parse(body, path);
        if (IsAccepted(reply))
            accepted(reply);
        else
            refused();
    };
}

// A draw or a level-up changed what the skins add to every block.
void RecomputeBonus() {
    GameData::Instance().Skin_CalculateBonusHpRate();
    WeaponManager::ApplySkinAttRateStat();
}

}  // namespace

// Replaces the whole list of owned skins, which ends the validity of pointers obtained from
// FindOwned. The holders are not touched here; they pick up the new records when a formation is
// loaded.
void WebClient::Skin_GetMySkins(std::function<void(bool ok)> callback) {
    static constexpr const char* kPath = "/skin_get_my_skins";
    AddRequest(kPath, std::nullopt,
               OnReply(
                   kPath,
                   [callback](const ReplyReader& reply) {
                       // Both parts are parsed before GameData is written, so a read error in
                       // "skin_info" cannot leave a new list beside old counters. A part missing
                       // from the reply keeps its present state.
                       auto skins = reply.OptionalItems("skins", SkinState::ReadSkin);
                       std::optional<PlayerSkinInfo> info;
                       if (auto o = reply.OptionalObject("skin_info")) info = SkinState::ReadSkinInfo(*o);
                       auto& game = GameData::Instance();
                       if (skins) game._skins = std::move(*skins);
                       if (info) game._skin_info = *info;
                       if (callback) callback(true);
                   },
                   [callback] {
                       if (callback) callback(false);
                   }),
               true, true);
}

// Needs the owned skins in place first, because LoadFormation looks up each slot's id among them.
// Without a "formation" object the stored formation is loaded again, which re-equips the holders
// from the current records. It is passed as a copy, since LoadFormation takes a reference and
// assigns to that same member.
void WebClient::Skin_GetMySkinFormation(std::function<void(bool ok)> callback) {
    static constexpr const char* kPath = "/skin_get_my_skin_formation";
    AddRequest(kPath, std::nullopt,
               OnReply(
                   kPath,
                   [callback](const ReplyReader& reply) {
                       auto& game = GameData::Instance();
                       if (auto o = reply.OptionalObject("formation"))
                           SkinState::LoadFormation(game, SkinState::ReadFormation(*o));
                       else
                           SkinState::LoadFormation(game, SkinFormation(game._skin_formation));
                       if (callback) callback(true);
                   },
                   [callback] {
                       if (callback) callback(false);
                   }),
               true, true);
}

void WebClient::Skin_SetToSkinFormation(int32_t skin_id, int32_t slot_no,
                                        std::function<void(bool ok)> callback) {
    static constexpr const char* kPath = "/skin_set_to_skin_formation";
    // Slots count from 1 to 6. A skin_id of 0, the mark of an empty slot, is let through. For
    // values outside these ranges no request is sent and the callback is not called.
    if (slot_no < 1 || slot_no > 6 || skin_id < 0) return;
    Json fields = Json::object();
    fields["skin_id"] = skin_id;
    fields["slot_no"] = slot_no;
    AddRequest(kPath, std::move(fields),
               OnReply(
                   kPath,
                   [callback](const ReplyReader& reply) {
                       // The change comes from the formation in the reply, not from the arguments
                       // sent. A reply without one leaves the slots alone and still reports
                       // success.
                       if (auto o = reply.OptionalObject("formation"))
                           SkinState::ChangeFormation(GameData::Instance(), SkinState::ReadFormation(*o));
                       if (callback) callback(true);
                   },
                   [callback] {
                       if (callback) callback(false);
                   }),
               true, true);
}

// On success the callback gets the stored record if the skin was already owned. It gets null when
// the reply held no skin or the skin was only now added, so callers must test the pointer even
// when ok is true. The pointer leads into the owned list and should not be kept.
void WebClient::Skin_Levelup(int32_t skin_id, std::function<void(bool ok, const SkinData* skin)> callback) {
    static constexpr const char* kPath = "/skin_levelup";
    Json fields = Json::object();
    fields["skin_id"] = skin_id;
    AddRequest(kPath, std::move(fields),
               OnReply(
                   kPath,
                   [callback](const ReplyReader& reply) {
                       std::optional<SkinData> received;
                       if (auto o = reply.OptionalObject("skin")) received = SkinState::ReadSkin(*o);
                       auto& game = GameData::Instance();
                       const SkinData* owned = nullptr;
                       if (received) {
                           if (SkinData* mine = SkinState::FindOwned(game, received->skin_id)) {
                               // Only level and experience are taken over; the other fields of the
                               // stored record, is_new among them, keep their values.
                               mine->skin_level = received->skin_level;
                               mine->skin_exp = received->skin_exp;
                               owned = mine;
                           } else {
                               game._skins.push_back(*received);
                           }
                           // The holder copied its option values when the skin was equipped, so a
                           // new level reaches it only by equipping again. This has to follow the
                           // update of the list above, because GetSlotNo searches the owned skins.
                           // Slots count from 1 and holders from 0, so slot 3 uses holder 2.
                           if (const int32_t slot = game._skin_formation.GetSlotNo(received->item_id);
                               slot > 0)
                               game._skinOptions[static_cast<size_t>(slot - 1)].OnSkinEquip(
                                   received->item_id, received->skin_level);
                       }
                       // Comes after the record is updated, so that the recomputation can see the
                       // new level.
                       RecomputeBonus();
                       if (callback) callback(true, owned);
                   },
                   [callback] {
                       if (callback) callback(false, nullptr);
                   }),
               true, true);
}

void WebClient::Skin_Gotcha(int32_t is_free, int32_t use_gem,
                            std::function<void(bool ok, const std::vector<SkinData>& skins)> callback) {
    static constexpr const char* kPath = "/skin_gotcha";
    Json fields = Json::object();
    fields["is_free"] = is_free;
    fields["use_gem"] = use_gem;
    AddRequest(
        kPath, std::move(fields),
        OnReply(
            kPath,
            [callback](const ReplyReader& reply) {
                // A missing list counts as an empty draw: nothing is added, but the counters and
                // the bonus are still refreshed.
                auto delivered =
                    reply.OptionalItems("skins", SkinState::ReadSkin).value_or(std::vector<SkinData>{});
                std::optional<PlayerSkinInfo> info;
                if (auto o = reply.OptionalObject("skin_info")) info = SkinState::ReadSkinInfo(*o);
                auto& game = GameData::Instance();
                for (auto& entry : delivered) {
                    // The search runs again for each entry, so it also finds skins added earlier
                    // in this loop. If a new id 40 is delivered twice, the first entry is stored
                    // and the second only updates its level and experience.
                    if (SkinData* mine = SkinState::FindOwned(game, entry.skin_id)) {
                        mine->skin_level = entry.skin_level;
                        mine->skin_exp = entry.skin_exp;
                    } else {
                        // Set on the delivered entry before it is copied into the list, so the
                        // stored skin and the one handed to the callback both carry the mark. This
                        // is why the loop takes its entries by reference.
                        entry.is_new = true;
                        game._skins.push_back(entry);
                    }
                }
                if (info) game._skin_info = *info;
                RecomputeBonus();
                if (callback) callback(true, delivered);
            },
            [callback] {
                if (callback) callback(false, {});
            }),
        true, true);
}
