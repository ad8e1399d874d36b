// The infinity mode's requests. The partner of every run comes from the server: a
// matching, a room's enter or a normal join carries its snapshot and the run's token.
// A reply is read whole before anything of it is applied.
#include <limits>
#include <string>
#include <vector>

#include "modes/infinity/InfinityData.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"
#include "weapons/model/WeaponManager.h"

namespace {

constexpr int32_t kMatchingRefused = -119006004;
constexpr int32_t kMatchingNoPartner = -119006003;
constexpr int32_t kNobodyJoinedYet = -119007001;
constexpr int32_t kDayChanged = -119011001;
constexpr int32_t kTextMatchingRefused = 99103117;
constexpr int32_t kTextDayRenewed = 99103151;
constexpr int32_t kTextItemTakenTitle = 99101691;

InfinityData& Infinity() {
    return GameData::Instance().pInfinityData();
}

// Returns null when there is no UI manager or the panel is of another type. Callers test for that
// and still grant the reward, so the popup is only a display.
UIPanel_ItemTaken* OpenItemTaken() {
    UIManager* ui = UIManager::Instance();
    auto* popup = ui ? dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken)) : nullptr;
    if (popup) popup->Init(TableManager::GetString(kTextItemTakenTitle), "");
    return popup;
}

// Invoking an empty std::function throws, so callers may leave out the callback only because of
// this test.
void Call(const std::function<void(bool)>& callback, bool ok) {
    if (callback) callback(ok);
}

// A request whose only refusal is the error code box: status 1 applies the reply.
void PlainRequest(WebClient& web, const char* path, std::optional<WebClient::Json> fields,
                  std::function<void(const ReplyReader&)> apply, std::function<void(bool)> callback) {
    // The path is captured as a bare pointer and used again when the reply arrives, so it must
    // outlive the request; the callers pass string literals.
    web.AddRequest(
        path, std::move(fields),
        [path, apply = std::move(apply), callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, path);
            const int32_t status = reply.Status32();
            if (status != 1) {
                WebClient::ShowErrorCode(status);
                Call(callback, false);
                return;
            }
            // A request with nothing to apply passes nullptr, as closing a room does. Applying
            // comes before the callback, so the callback already sees the new state.
            if (apply) apply(reply);
            Call(callback, true);
        },
        true, true);
}

// The partner, the token and a refreshed day of a reply that starts a run; without a
// refresh one ticket is taken (the server took it too).
struct RunStart {
    // Stays 0 for a help join, which reads neither token nor partner. ApplyRunStart then leaves
    // the stored token alone, because it writes token and partner only together.
    int32_t crypto = 0;
    std::optional<ReplyReader> partner;
    std::optional<InfinityData::Record> refreshed;
};

std::optional<InfinityData::Record> Refreshed(const ReplyReader& reply) {
    // A reply without the flag counts as not refreshed, and the infinity object is then not looked
    // at. The record is only read here; LoadDay applies it later.
    if (!reply.Flag("is_refreshed", false)) return std::nullopt;
    return InfinityData::Read(reply.Object("infinity"));
}

// Touches nothing but the reply, so an unreadable field stops the run start before the stored data
// has changed.
RunStart ReadRunStart(const ReplyReader& reply, bool withPartner) {
    RunStart r;
    if (withPartner) {
        r.crypto = reply.Get<int32_t>("play_crypto");
        r.partner = reply.Object("partnerInfo");
    }
    r.refreshed = Refreshed(reply);
    return r;
}

// A partner snapshot that cannot be built refuses the reply before anything is kept.
std::shared_ptr<InfinityPartnerInfo> BuildPartner(const RunStart& r) {
    return r.partner ? std::make_shared<InfinityPartnerInfo>(*r.partner) : nullptr;
}

void LoadDay(const InfinityData::Record& day) {
    // Replaces the day's data as a whole and hands over the time left today along with it. The
    // first load, a refresh and a changed day all come through here.
    Infinity().Init(day, GameData::Instance().pRemainTimeOfToday());
}

// Applies a run start; `takeHelp` takes a help join in place of a ticket.
void ApplyRunStart(const RunStart& r, std::shared_ptr<InfinityPartnerInfo> partner, bool takeHelp) {
    InfinityData& data = Infinity();
    if (partner) {
        data.SetPlayCrypto(r.crypto);
        data._partner = std::move(partner);
    }
    // A refreshed record already carries the server's counts, so nothing is subtracted on top of
    // it. Without one, a normal start takes 3 tickets to 2, while a help join lowers the help
    // count and leaves the tickets as they are.
    if (r.refreshed) {
        LoadDay(*r.refreshed);
    } else if (takeHelp) {
        data.SetHelpRemain(data.GetHelpRemain() - 1);
    } else {
        data.SetTicket(data.GetTicket() - 1);
    }
}

// A run start request: matching and the owner's poll.
void RunStartRequest(WebClient& web, const char* path, int32_t silentStatus, bool boxOnRefused,
                     std::function<void(bool)> callback) {
    web.AddRequest(
        path, std::nullopt,
        [path, silentStatus, boxOnRefused, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, path);
            const int32_t status = reply.Status32();
            if (status != 1) {
                // With boxOnRefused set, both matching refusals end in the same message. Any other
                // status shows the error code unless it equals silentStatus; the callback gets
                // false in each of these cases.
                if (boxOnRefused && (status == kMatchingRefused || status == kMatchingNoPartner))
                    RoadUI::ShowMessageBox(TableManager::GetString(kTextMatchingRefused));
                else if (status != silentStatus)
                    WebClient::ShowErrorCode(status);
                Call(callback, false);
                return;
            }
            const RunStart start = ReadRunStart(reply, true);
            // BuildPartner is an argument, so it has finished before ApplyRunStart changes the
            // first value. If building throws, neither token, partner nor ticket count has been
            // touched.
            ApplyRunStart(start, BuildPartner(start), false);
            Call(callback, true);
        },
        true, true);
}

// The weapons of a box reply: (reply key, weapon key, shown item) in grade order.
struct BoxGrade {
    const char* key;
    EWeaponKey weapon;
    Table_Enums::EItemType item;
};
using EItem = Table_Enums::EItemType;
// The number in the reply key is one below that of the weapon: addWeaponNor_4 grants Normal_05 and
// shows Weapon_Nor_5. Keep the shift when adding a grade. The order here is also the order in the
// popup.
const std::vector<BoxGrade> kBox1 = {{"addWeaponNor_4", EWeaponKey::Normal_05, EItem::Weapon_Nor_5},
                                     {"addWeaponNor_5", EWeaponKey::Normal_06, EItem::Weapon_Nor_6},
                                     {"addWeaponNor_6", EWeaponKey::Normal_07, EItem::Weapon_Nor_7},
                                     {"addWeaponNor_7", EWeaponKey::Normal_08, EItem::Weapon_Nor_8},
                                     {"addWeaponNor_8", EWeaponKey::Normal_09, EItem::Weapon_Nor_9}};
const std::vector<BoxGrade> kBox2 = {
    {"addWeaponNor_9", EWeaponKey::Normal_10, EItem::Weapon_Nor_10},
    {"addWeaponNor_9_Shine", EWeaponKey::Normal_10_SHINE, EItem::Weapon_Nor_10_Shine}};

void BoxRequest(WebClient& web, const char* path, const std::vector<BoxGrade>& grades, int32_t tryCount,
                int32_t needInfinityStone, std::function<void(bool)> callback) {
    WebClient::Json fields = WebClient::Json::object();
    fields["try_count"] = tryCount;
    // The lambda keeps a reference to the grade list until the reply arrives. That works because
    // kBox1 and kBox2 live as long as the program; a list local to the caller would be gone by
    // then.
    PlainRequest(
        web, path, std::move(fields),
        [&grades, needInfinityStone](const ReplyReader& reply) {
            std::vector<int32_t> counts;
            // A grade missing from the reply counts as zero. All counts are read before stones are
            // taken or weapons made, so a bad field cannot leave a half-applied box.
            for (const BoxGrade& g : grades) counts.push_back(reply.Get<int32_t>(g.key, 0));
            GameData& game = GameData::Instance();
            // The price is the caller's figure and is not part of the request, so the caller has
            // to pass the total for all tries, not the price of one.
            game.SetInfinityStone(game.GetInfinityStone() - needInfinityStone);
            UIPanel_ItemTaken* popup = OpenItemTaken();
            for (size_t i = 0; i < grades.size(); ++i) {
                const int32_t key = TableEnumData::GetWeaponKey(grades[i].weapon);
                // Each weapon is created on its own, but the popup gets one entry per grade: a
                // count of 3 means three CreateNormal calls and a single line with 3. Creation
                // does not depend on the popup.
                for (int32_t n = 0; n < counts[i]; ++n) WeaponManager::CreateNormal(key, false, false, false);
                if (counts[i] > 0 && popup) popup->AddItem(grades[i].item, counts[i]);
            }
        },
        std::move(callback));
}

}  // namespace

void WebClient::GetInfinity(std::function<void(bool)> callback) {
    PlainRequest(
        *this, "/get_infinity", std::nullopt,
        [](const ReplyReader& reply) { LoadDay(InfinityData::Read(reply.Object("infinity_info"))); },
        std::move(callback));
}

void WebClient::GetInfinityRanking(std::function<void(bool)> callback) {
    PlainRequest(
        *this, "/get_infinity_ranking", std::nullopt,
        [](const ReplyReader& reply) {
            // The reply itself is passed on for the list, and the two ranks are read here; a
            // missing rank becomes 0.
            Infinity().Init_Ranking(reply, reply.Get<int32_t>("lastRanking", 0),
                                    reply.Get<int32_t>("myRanking", 0));
        },
        std::move(callback));
}

void WebClient::InfinityRandomMatching(std::function<void(bool)> callback) {
    // The silent status 1 means that nothing is silenced, since 1 is success and never reaches the
    // refusal branch.
    RunStartRequest(*this, "/infinity_random_matching", 1, true, std::move(callback));
}

void WebClient::InfinityRoomEnter(std::function<void(bool)> callback) {
    // Nobody having joined yet is the ordinary answer while the owner polls, so it only yields
    // false without a box. The ticket is taken once a poll succeeds, not when the room is created.
    RunStartRequest(*this, "/infinity_room_enter", kNobodyJoinedYet, false, std::move(callback));
}

void WebClient::InfinityRoomCreate(std::function<void(bool, int32_t)> callback) {
    AddRequest(
        "/infinity_room_create", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/infinity_room_create");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false, 0);
                return;
            }
            const auto refreshed = Refreshed(reply);
            // Read before the refreshed day is applied, so that a bad room code leaves the old day
            // in place. A missing code is reported as 0 together with true.
            const int32_t code = reply.Get<int32_t>("room_code", 0);
            if (refreshed) {
                // The lobby listens for the day's reload and redraws itself.
                LoadDay(*refreshed);
                RoadUI::ShowMessageBox(TableManager::GetString(kTextDayRenewed));
            }
            if (callback) callback(true, code);
        },
        true, true);
}

void WebClient::InfinityRoomClose(std::function<void(bool)> callback) {
    PlainRequest(*this, "/infinity_room_close", std::nullopt, nullptr, std::move(callback));
}

void WebClient::InfinityRoomJoin(int64_t roomCode, bool isHelp, std::function<void(bool)> callback) {
    // The request carries a 32-bit code. Without this test a typed 5000000000 would be cut to
    // 705032704 and could name another room. Such a code is refused at once, with no request and
    // no box.
    if (roomCode < std::numeric_limits<int32_t>::min() || roomCode > std::numeric_limits<int32_t>::max()) {
        Call(callback, false);
        return;
    }
    Json fields = Json::object();
    fields["room_code"] = static_cast<int32_t>(roomCode);
    fields["is_help"] = isHelp ? 1 : 0;
    AddRequest(
        "/infinity_room_join", std::move(fields),
        [isHelp, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/infinity_room_join");
            const int32_t status = reply.Status32();
            if (status != 1) {
                // The join view shows its own line for these two.
                if (status != kMatchingRefused && status != kMatchingNoPartner) ShowErrorCode(status);
                Call(callback, false);
                return;
            }
            // A helper gets no partner or token from this reply, so the partner is read only for a
            // normal join. The same flag then makes ApplyRunStart take a help join in place of a
            // ticket.
            const RunStart start = ReadRunStart(reply, !isHelp);
            ApplyRunStart(start, BuildPartner(start), isHelp);
            Call(callback, true);
        },
        true, true);
}

void WebClient::InfinityRoomClear(int32_t playCrypto, int32_t stage, int32_t playTime,
                                  std::vector<int32_t> infinityStones, int32_t infinityMarble,
                                  std::function<void(int32_t, int32_t)> callback) {
    Json fields = Json::object();
    fields["play_crypto"] = playCrypto;
    fields["stage"] = stage;
    fields["infinityStones"] = infinityStones;
    fields["infinityMarble"] = infinityMarble;
    fields["play_time"] = playTime;
    AddRequest(
        "/infinity_room_clear", std::move(fields),
        [stage, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/infinity_room_clear");
            const int32_t status = reply.Status32();
            if (status != 1) {
                // No error box is opened here; the caller gets the raw status with 0 stones and
                // decides what to show. On success it gets 1 and the server's stone count, which
                // is not added to the balance here.
                if (callback) callback(status, 0);
                return;
            }
            const int32_t stones = reply.Get<int32_t>("infinity_stone", 0);
            InfinityData& data = Infinity();
            // Records only go up: clearing stage 12 with a day record of 9 and a best of 15 sets
            // the day to 12 and leaves the best at 15. The mission below reads the best stage, so
            // it has to come after both updates.
            data.SetStage_Day(std::max(data.GetStage_Day(), stage));
            data.SetStage_Best(std::max(data.GetStage_Best(), stage));
            GameData::Instance().pMissionData().SetHardMissionProgress(
                Table_Enums::EQuestType::Infinite_Record, data.GetStage_Best());
            if (callback) callback(1, stones);
        },
        true, true);
}

void WebClient::TakeInfinityDay(int32_t missionNum, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["mission_num"] = missionNum;
    AddRequest(
        "/take_infinity_day_mission", std::move(fields),
        [missionNum, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/take_infinity_day_mission");
            const int32_t status = reply.Status32();
            // Tested before the general refusal, which would show an error code and leave the old
            // day loaded. The callback still gets false, because no reward was taken.
            if (status == kDayChanged) {
                const InfinityData::Record day = InfinityData::Read(reply.Object("infinity"));
                RoadUI::ShowMessageBox(TableManager::GetString(kTextDayRenewed));
                LoadDay(day);
                Call(callback, false);
                return;
            }
            if (status != 1) {
                ShowErrorCode(status);
                Call(callback, false);
                return;
            }
            // The amount is read before the balance and the taken mark change. Marking the mission
            // belongs with the credit, so the stored data does not offer a mission that was just
            // paid.
            const int32_t add = reply.Get<int32_t>("addInfinityStone", 0);
            GameData& game = GameData::Instance();
            game.SetInfinityStone(game.GetInfinityStone() + add);
            Infinity().SetTakeDayMission(missionNum);
            if (UIPanel_ItemTaken* popup = OpenItemTaken()) popup->AddItem(EItem::Infinite_crystal, add);
            Call(callback, true);
        },
        true, true);
}

void WebClient::TakeInfinityBox_1(int32_t tryCount, int32_t needInfinityStone,
                                  std::function<void(bool)> callback) {
    BoxRequest(*this, "/take_infinity_box_1", kBox1, tryCount, needInfinityStone, std::move(callback));
}

void WebClient::TakeInfinityBox_2(int32_t tryCount, int32_t needInfinityStone,
                                  std::function<void(bool)> callback) {
    BoxRequest(*this, "/take_infinity_box_2", kBox2, tryCount, needInfinityStone, std::move(callback));
}
