// The roulette's three requests: the state, a spin and the spin's gift.
#include <string>

#include "engine/base/Log.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "shop/Roulette.h"
#include "state/GameData.h"

namespace roulette {

RouletteData ReadState(const ReplyReader& o) {
    // Every field has a fallback, so a sparse object still gives a full state.
    RouletteData d;
    d.id = o.Get<int32_t>("id", 0);
    d.claim_count = o.Get<int32_t>("claim_count", 0);
    // The fallback is the first day of year 1, which lies before any real date.
    d.nexttime = o.Date("nexttime", engine::time::DateTime{1, 1, 1, 0, 0, 0});
    d.total_claim_count = o.Get<int32_t>("total_claim_count", 0);
    d.remain_nexttime = o.Get<double>("remain_nexttime", 0);
    return d;
}

RouletteClaimData ReadClaim(const ReplyReader& o) {
    RouletteClaimData c;
    // The roulette's id is the one field without a fallback; the rest read as 0. The wait is read
    // as a whole number here but as a double in the state.
    c.roulette_id = o.Get<int32_t>("roulette_id");
    c.item_id = o.Get<int32_t>("item_id", 0);
    c.item_count = o.Get<int32_t>("item_count", 0);
    c.claim_count = o.Get<int32_t>("claim_count", 0);
    c.remain_nexttime = o.Get<int32_t>("remain_nexttime", 0);
    return c;
}

std::optional<std::pair<int32_t, int32_t>> CellRange(int32_t cell) {
    // Cells are numbered from 1. Cell 1 straddles zero, so its range starts below it, while cell 4
    // gives 155 to 205. Neighbouring ranges leave a gap, so no value belongs to two cells. Any
    // other number gives none, which the caller has to handle.
    switch (cell) {
        case 1:
            return std::pair{-25, 25};
        case 2:
            return std::pair{35, 89};
        case 3:
            return std::pair{95, 145};
        case 4:
            return std::pair{155, 205};
        case 5:
            return std::pair{215, 265};
        case 6:
            return std::pair{275, 325};
        default:
            return std::nullopt;
    }
}

}  // namespace roulette

void WebClient::Roulette_GetInfo(std::function<void(bool ok)> callback) {
    AddRequest(
        "/roulette_get_info", std::nullopt,
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/roulette_get_info");
            // The state is taken before the status is looked at, also from a refusal.
            if (auto o = reply.OptionalObject("roulette")) {
                // ReadState returns a complete value before the assignment, so a ReplyError leaves
                // the previous state whole. It is caught here so that the status check and the
                // callback below still run.
                try {
                    GameData::Instance()._roulette = roulette::ReadState(*o);
                } catch (const WebClient::ReplyError& e) {
                    engine::log::Warning(std::string("roulette state kept: ") + e.what());
                }
            }
            const int64_t status = reply.Status();
            if (status != 1) ShowErrorCode(status);
            // The callback reflects the status alone; it may get true although the state could not
            // be read and the old one was kept.
            if (callback) callback(status == 1);
        },
        true, true);
}

void WebClient::Roulette_ClaimGift(bool /*reward_ad*/,
                                   std::function<void(bool ok, const RouletteClaimData* claim)> callback) {
    AddRequest(
        "/roulette_claim_gift", std::nullopt,
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/roulette_claim_gift");
            const int64_t status = reply.Status();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false, nullptr);
                return;
            }
            // The claim is only read and passed on; the stored roulette state is not touched by a
            // spin.
            const RouletteClaimData claim = roulette::ReadClaim(reply.Object("claim_data"));
            // The pointer leads to a local of this handler, so it is good only during the call. A
            // receiver that needs the claim later, for instance after an animation, must copy it.
            if (callback) callback(true, &claim);
        },
        true, true);
}

void WebClient::Roulette_GetGift(bool reward_ad, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    // The flag travels as text, "1" or "0", not as a JSON boolean.
    fields["view_ad"] = reward_ad ? "1" : "0";
    AddRequest(
        "/roulette_get_gift", std::move(fields),
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/roulette_get_gift");
            const int64_t status = reply.Status();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // The callback runs before the state is asked for again, so inside it the stored count
            // and wait are still the ones from before the gift.
            if (callback) callback(true);
            // The new count and wait come with the state.
            if (WebClient* client = WebClient::Instance()) client->Roulette_GetInfo(nullptr);
        },
        true, true);
}
