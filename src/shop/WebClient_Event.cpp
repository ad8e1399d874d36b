// The events' endpoints: the payment, seven-day and new-user records and their claims.
#include <memory>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"

namespace {

constexpr int32_t kTextSentToMail = 99102524;

// The reply, or none after its error was shown and the callback told.
std::optional<ReplyReader> Accepted(const std::string& body, const char* path,
                                    const std::function<void(bool)>& callback) {
    // A body that can't be read as a reply is left to Parse; only what it returns is judged here
    // by its status.
    ReplyReader reply = ReplyReader::Parse(body, path);
    const int32_t status = reply.Status32();
    // Status 1 alone is a yes. Every other value goes to the error display and ends as none.
    if (status == 1) return reply;
    WebClient::ShowErrorCode(status);
    // The refusal is reported here, so a caller that gets none must simply return; calling the
    // callback again would report the same failure twice.
    if (callback) callback(false);
    return std::nullopt;
}

// The running event's dates; the defaults when it stopped before the reply came.
template <class Record>
void CopyDates(Record& record, EEventType type) {
    // The event is looked up when the reply is handled, not when the request is made, because it
    // may have ended in between. On null both dates stay as the record was built.
    if (const EventInfo* e = GameData::Instance().GetEvent(type)) {
        record._begin = e->_begin;
        record._end = e->_end;
    }
}

// Shared by the day claims, whose goods arrive by mail. The mail is fetched again with no
// callback, so nothing waits for it, and each singleton is tested because either may be gone by
// the time a reply lands.
void ShowSentToMail() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetString(kTextSentToMail));
    if (WebClient* web = WebClient::Instance()) web->GetMail(nullptr);
}

}  // namespace

void WebClient::GetEventNewUser(std::function<void(bool ok)> callback) {
    AddRequest(
        "/event_newuser_get", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            // The callback is handed to Accepted as well, so exactly one of the two paths reports
            // the result: false in there, true at the end of this handler.
            const auto reply = Accepted(body, "/event_newuser_get", callback);
            if (!reply) return;
            const ReplyReader state = reply->Object("event_newuser");
            // The counters and the list are read into locals first. Should one of these reads
            // throw, the live record still holds its old values instead of a mix of old and new.
            const auto dayCount = state.Get<int32_t>("day_count");
            const auto dayReward = state.Get<int32_t>("day_reward");
            auto rewards = reply->Items("event_newuser_data", [](const ReplyReader& r) {
                Event_NewUser::Reward reward;
                reward._index = r.Get<int32_t>("id");
                // Each reward row carries three numbered pairs, so item_id_2 goes with
                // item_count_2 and ends at position 1 of the list. All three are pushed whatever
                // they hold; a reader must not assume that each entry names a real item.
                for (const char* n : {"1", "2", "3"}) {
                    const std::string suffix = std::string("_") + n;
                    reward._items.push_back(
                        {static_cast<Table_Enums::EItemType>(r.Get<int32_t>("item_id" + suffix)),
                         r.Get<int32_t>("item_count" + suffix)});
                }
                return reward;
            });

            // The record lives for the run: refilled, never replaced; its done flag
            // belongs to the player download.
            Event_NewUser& event = GameData::Instance().pEventNewUser();
            // The fields are assigned one by one so that references to the record stay good, and
            // the done flag is left out on purpose.
            event._day_count = dayCount;
            event._reward_index = dayReward;
            event._rewards = std::move(rewards);
            if (callback) callback(true);
        },
        true, true);
}

void WebClient::GetEventPayment(std::function<void(bool ok)> callback) {
    AddRequest(
        "/event_payment_get", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const auto reply = Accepted(body, "/event_payment_get", callback);
            if (!reply) return;
            // Unlike the new-user record, this one is built fresh and handed over whole at the
            // end, so other code sees either the old record or the complete new one.
            auto record = std::make_shared<Event_Payment>();
            record->_point = reply->Object("event_payment").Get<int32_t>("point");
            record->_rewards = reply->Items("event_payment_data", [](const ReplyReader& r) {
                Event_Payment::Reward step;
                step._amount_point = r.Get<int32_t>("amount_point");
                // Field numbers start at 1 and slots at 0: slot 0 takes reward_1 and
                // reward_count_1. The loop is bounded by the rewards alone, so the counts need at
                // least as many slots.
                for (size_t i = 0; i < step._rewards.size(); ++i) {
                    const std::string n = std::to_string(i + 1);
                    step._rewards[i] = r.Get<int32_t>("reward_" + n);
                    step._rewards_count[i] = r.Get<int32_t>("reward_count_" + n);
                }
                return step;
            });
            // The dates go in before the handover, since the move leaves this pointer empty.
            CopyDates(*record, EEventType::Payment);
            GameData::Instance().pEventPayment(std::move(record));
            if (callback) callback(true);
        },
        true, true);
}

void WebClient::GetEventSeven(std::function<void(bool ok)> callback) {
    AddRequest(
        "/event_seven_get", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const auto reply = Accepted(body, "/event_seven_get", callback);
            if (!reply) return;
            // Built aside like the payment record; nothing in GameData changes until the whole
            // reply has been read.
            auto record = std::make_shared<Event_Seven>();
            const ReplyReader state = reply->Object("event_seven");
            record->_day_count = state.Get<int32_t>("day_count");
            record->_reward_index = state.Get<int32_t>("day_reward");
            record->_rewards = reply->Items("event_seven_data", [](const ReplyReader& r) {
                return Event_Seven::Reward{r.Get<int32_t>("id"),
                                           static_cast<Table_Enums::EItemType>(r.Get<int32_t>("item_id")),
                                           r.Get<int32_t>("item_count")};
            });
            CopyDates(*record, EEventType::Seven);
            GameData& game = GameData::Instance();
            game.pEventSeven(std::move(record));
            // Runs out 10 s after the server day changes.
            game.pEventSeven_remainTime(game.pEventSeven_remainTime() + game.pRemainTimeOfToday() + 10.0);
            if (callback) callback(true);
        },
        true, true);
}

namespace {

// A claim of one day of a record: the index sent becomes its last claimed day.
template <class Record>
void ClaimDay(WebClient& web, const char* path, int32_t rewardIndex, std::function<Record*()> record,
              std::function<void(bool)> callback) {
    // The path is kept as a bare pointer until the reply comes, so it must outlive the request;
    // both callers pass string literals.
    WebClient::Json fields = WebClient::Json::object();
    fields["reward_index"] = rewardIndex;
    web.AddRequest(
        path, std::move(fields),
        [path, rewardIndex, record = std::move(record),
         callback = std::move(callback)](const std::string& body) {
            // Only the status matters here. The index to store is the one that was sent, not one
            // from the reply.
            if (!Accepted(body, path, callback)) return;
            ShowSentToMail();
            // The record is fetched through the function now, not captured at send time, because a
            // download in between may have replaced it. With no record there is nothing to mark,
            // yet the claim still counts as done. It is marked before the callback, which can
            // therefore redraw from the new index.
            if (Record* r = record()) r->_reward_index = rewardIndex;
            if (callback) callback(true);
        },
        true, true);
}

}  // namespace

void WebClient::GetEventSevenReward(int32_t rewardIndex, std::function<void(bool ok)> callback) {
    // The seven-day record sits behind a pointer that may be empty, which is what ClaimDay's null
    // test is for. The raw pointer is used at once and not kept.
    ClaimDay<Event_Seven>(
        *this, "/event_seven_reward", rewardIndex, [] { return GameData::Instance().pEventSeven().get(); },
        std::move(callback));
}

void WebClient::GetEventNewUserReward(int32_t rewardIndex, std::function<void(bool ok)> callback) {
    // This record is a plain reference inside GameData, so its address is never null and the
    // claimed index is stored on every accepted claim.
    ClaimDay<Event_NewUser>(
        *this, "/event_newuser_reward", rewardIndex, [] { return &GameData::Instance().pEventNewUser(); },
        std::move(callback));
}
