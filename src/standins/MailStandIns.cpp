#include "standins/MailStandIns.h"

#include <algorithm>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "relics/WeaponAbilityData.h"
#include "state/GameData.h"

namespace MailStandIn {

void AddAbility(int32_t key, int32_t level, int32_t count) {
    WeaponAbilityData& data = GameData::Instance().pWeaponAbilityData();
    const auto it = data.pAbilities().find(key);
    if (it == data.pAbilities().end()) return;  // not an ability row in use
    WeaponAbilityData::Ability a = it->second;
    a.exp = a.owned ? a.exp + count : 0;
    a.level = a.owned ? std::max(a.level, level) : level;
    data.Init({a});
}

void ReloadSkins(std::function<void()> done) {
    WebClient* client = WebClient::Instance();
    if (!client) {
        if (done) done();
        return;
    }
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    client->AddRequest(
        "/skin_get_my_skins", std::nullopt,
        [finish](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/skin_get_my_skins");
            if (reply.Status32() == 1) {
                GameData& game = GameData::Instance();
                game._skins = reply.Items("skins", [](const ReplyReader& s) {
                    SkinData d;
                    d.skin_id = s.Get<int32_t>("skin_id", 0);
                    d.item_id = s.Get<int32_t>("item_id");
                    d.skin_level = s.Get<int32_t>("skin_level", 0);
                    d.skin_exp = s.Get<int32_t>("skin_exp", 0);
                    d.earned = s.Get<int32_t>("earned", 0);
                    return d;
                });
                if (auto info = reply.OptionalObject("skin_info"))
                    game._skin_info.free_skin_ticket = info->Get<int32_t>("free_skin_ticket", 0);
            }
            if (*finish) (*finish)();
        },
        false, false);
}

}  // namespace MailStandIn
