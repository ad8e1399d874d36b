// The ego collection's reward. The reply carries only its status: the gems come from the
// client's own book row, as the server reckons them from the same table.
#include <memory>
#include <optional>
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/_131_book.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EJobType;

// The inner function applies the reward, and the completion handler at the end reports it to the
// caller.
void WebClient::TakeCollectionReward(EJobType jobType, std::function<void(bool ok, int64_t gems)> callback) {
    Json fields = Json::object();
    fields["job_type"] = static_cast<int32_t>(jobType);
    // Shared by the apply step, which fills it, and the completion handler, which reads it. Being
    // optional, it tells a reward of 0 gems from one that was never applied.
    auto gems = std::make_shared<std::optional<int64_t>>();
    GrowthReply read = [jobType, gems](const ReplyReader&) -> std::function<void()> {
        return [jobType, gems] {
            const int32_t bookKey = WeaponManager::GetBookKey(jobType);
            const auto* row = bookKey ? _131_book::GetItem(bookKey) : nullptr;
            // A job outside Knight..Tank has no row: a failure, not a silent end.
            if (!row) return;
            auto& levels = GameData::Instance().pWeaponData().pDicCollectionLevel();
            // The old level is kept for the whole step: the reward is looked up with it and the
            // stat change runs from it to the next. At level 2 the stat call gets 2 and 3, and
            // then 3 is stored.
            const int32_t level = levels[jobType];
            const int64_t added = tables::BookNextReward(*row, level);
            GameData& game = GameData::Instance();
            game.SetGem(engine::num::SaturatingAdd(game.GetGem(), added));
            engine::services::Analytics::LogEvent("earn_virtual_currency",
                                                  {{"virtual_currency_name", std::string("Gem")},
                                                   {"value", added},
                                                   {"source", std::string("Collection")}});
            WeaponManager::ApplyCollectionStat(jobType, level, level + 1);
            levels[jobType] = level + 1;
            *gems = added;
        };
    };
    DecidedRequest("/take_collection_reward", std::move(fields), std::move(read),
                   [gems, callback = std::move(callback)](bool ok) {
                       // An accepted request whose book row was not found left the optional empty,
                       // so it is reported as a failure with 0 gems, and no broadcast follows.
                       if (!ok || !gems->has_value()) {
                           if (callback) callback(false, 0);
                           return;
                       }
                       // The caller gets the amount before the observers are told.
                       if (callback) callback(true, **gems);
                       ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeCollectionItem());
                   });
}
