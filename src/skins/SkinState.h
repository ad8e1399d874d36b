#pragma once
// The skin records as the replies send them, and the two ways a formation reaches the
// six holders: a load (the player download, "/skin_get_my_skin_formation") and a change
// ("/skin_set_to_skin_formation").
#include "skins/SkinRecords.h"

class GameData;
class ReplyReader;

namespace SkinState {

// Inside a present object a missing key reads as 0 (false); another kind refuses the reply.
SkinData ReadSkin(const ReplyReader& o);
PlayerSkinInfo ReadSkinInfo(const ReplyReader& o);
// Deduplicated.
SkinFormation ReadFormation(const ReplyReader& o);

// The formation becomes current; every slot naming an owned skin puts that skin's options
// on its holder, and every empty slot takes its holder's options off.
void LoadFormation(GameData& game, const SkinFormation& formation);
// Only the slots whose id changed are touched; a new id that is not owned empties its holder.
void ChangeFormation(GameData& game, SkinFormation formation);

// The owned skin with that server id; none for 0, which marks an empty slot or a mailed skin.
SkinData* FindOwned(GameData& game, int32_t skin_id);
// The first owned skin of that table key; none when the key is not owned.
SkinData* FindOwnedByKey(GameData& game, int32_t item_id);

}  // namespace SkinState
