/*
 * Turns reply objects into skin records and keeps the formation in GameData in step with its six
 * option holders. The readers only build values; LoadFormation and ChangeFormation write the
 * state. Both resolve slot ids through the owned skins, so that list has to be up to date before
 * either is called.
 */
#include "skins/SkinState.h"

#include "net/ReplyReader.h"
#include "state/GameData.h"

namespace SkinState {

SkinData ReadSkin(const ReplyReader& o) {
    SkinData s;
    s.skin_id = o.Get<int32_t>("skin_id", 0);
    s.player_id = o.Get<int32_t>("player_id", 0);
    s.item_id = o.Get<int32_t>("item_id", 0);
    s.skin_level = o.Get<int32_t>("skin_level", 0);
    s.skin_exp = o.Get<int32_t>("skin_exp", 0);
    s.earned = o.Get<int32_t>("earned", 0);
    s.is_new = o.Flag("is_new", false);
    return s;
}

PlayerSkinInfo ReadSkinInfo(const ReplyReader& o) {
    PlayerSkinInfo i;
    i.id = o.Get<int32_t>("id", 0);
    i.free_skin_ticket = o.Get<int32_t>("free_skin_ticket", 0);
    i.count_free_gotcha = o.Get<int32_t>("count_free_gotcha", 0);
    i.count_gem_gotcha = o.Get<int32_t>("count_gem_gotcha", 0);
    return i;
}

SkinFormation ReadFormation(const ReplyReader& o) {
    SkinFormation f;
    f.id = o.Get<int32_t>("id", 0);
    f.slot1_skin_id = o.Get<int32_t>("slot1_skin_id", 0);
    f.slot2_skin_id = o.Get<int32_t>("slot2_skin_id", 0);
    f.slot3_skin_id = o.Get<int32_t>("slot3_skin_id", 0);
    f.slot4_skin_id = o.Get<int32_t>("slot4_skin_id", 0);
    f.slot5_skin_id = o.Get<int32_t>("slot5_skin_id", 0);
    f.slot6_skin_id = o.Get<int32_t>("slot6_skin_id", 0);
    f.Deduplication();
    return f;
}

// The result points into game._skins, so it must not be kept across a replacement or growth of
// that list.
SkinData* FindOwned(GameData& game, int32_t skin_id) {
    if (skin_id == 0) return nullptr;
    for (auto& s : game._skins)
        if (s.skin_id == skin_id) return &s;
    return nullptr;
}

SkinData* FindOwnedByKey(GameData& game, int32_t item_id) {
    for (auto& s : game._skins)
        if (s.item_id == item_id) return &s;
    return nullptr;
}

void LoadFormation(GameData& game, const SkinFormation& formation) {
    game._skin_formation = formation;
    // Repeated here although ReadFormation has done it, so the rule holds for a formation from any
    // caller; a second pass changes nothing.
    game._skin_formation.Deduplication();
    const auto ids = game._skin_formation.GetIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        auto& holder = game._skinOptions[i];
        // A slot emptied since the last load must not keep the options of its old skin.
        if (ids[i] == 0) {
            holder.OnSkinUnequip();
            continue;
        }
        // An id that is not among the owned skins leaves its holder as it was, unlike in
        // ChangeFormation.
        if (const SkinData* skin = FindOwned(game, ids[i]))
            holder.OnSkinEquip(skin->item_id, skin->skin_level);
    }
}

void ChangeFormation(GameData& game, SkinFormation formation) {
    formation.Deduplication();
    const auto before = game._skin_formation.GetIds();
    const auto after = formation.GetIds();
    for (size_t i = 0; i < after.size(); ++i) {
        // Going from ids 5, 7, 0 to 5, 0, 7 skips slot 1, unequips slot 2 and equips slot 3. A new
        // level under the same id does not show up in this comparison; Skin_Levelup re-equips the
        // holder itself.
        if (after[i] == before[i]) continue;
        auto& holder = game._skinOptions[i];
        if (const SkinData* skin = FindOwned(game, after[i]))
            holder.OnSkinEquip(skin->item_id, skin->skin_level);
        else
            holder.OnSkinUnequip();  // emptied, or a skin this client does not know
    }
    game._skin_formation = formation;
}

}  // namespace SkinState
