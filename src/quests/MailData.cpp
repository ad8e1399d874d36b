/*
 * Keeps the mailbox in step with the server and turns a taken mail into rewards. Tick_Slow asks
 * for a reload through GetMail, whose successful reply replaces the list and restarts the timer.
 * GetMailItem sends a take, grants the rewards once the server accepts it, removes the mail and
 * hands a Result to its callback. Replies can arrive in between each other, so mails are shared
 * pointers and are found by id.
 */
#include "quests/MailData.h"

#include <algorithm>

#include "guild/ChatClient.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "quests/MailTake.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_139_ability.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

// Mail endpoints of the WebClient catalogue live with the mail data.

namespace {

// A mailed ability is one more of it at the mailed level (owned, the higher level kept).
void AddMailedAbility(int32_t key, int32_t level) {
    bool isNew = false;
    WeaponAbilityManager::AddAbility(key, level, 1, isNew);
}

}  // namespace

// Restarts the full 600 second wait as well, so emptying the mailbox this way does not bring on a
// reload at the next tick.
void MailData::Init() {
    _mails.clear();
    _requestRemainTime = _requestMaxTime;
}

// Builds the new list aside and swaps it in at the end. The id and the remaining time are read
// without a fallback, while texts and reward slots have one and may be absent.
void MailData::Init(const ReplyReader& jsonMails) {
    static constexpr const char* kIds[kMaxItems] = {"item_id", "item_id_2", "item_id_3", "item_id_4",
                                                    "item_id_5"};
    static constexpr const char* kCounts[kMaxItems] = {"item_count", "item_count_2", "item_count_3",
                                                       "item_count_4", "item_count_5"};
    // Read whole before anything is replaced: a malformed entry keeps the old list.
    std::vector<std::shared_ptr<MailInfo>> mails;
    jsonMails.Items("mails", [&](const ReplyReader& m) {
        const int64_t id = m.Get<int64_t>("id");
        const int32_t remain = m.Get<int32_t>("remain");
        // An expired mail is left out. The returned 0 only satisfies Items, which collects the
        // results; the list is built through the capture.
        if (remain <= 0) return 0;
        auto mail = std::make_shared<MailInfo>();
        mail->_id = id;
        mail->_title = m.Text("title", "");
        mail->_msg = m.Text("msg", "");
        mail->_remainTime = static_cast<float>(remain);
        for (size_t n = 0; n < kMaxItems; ++n) {
            const int32_t type = m.Get<int32_t>(kIds[n], 0);
            // Empty slots are skipped and the rest close up: with only item_id and item_id_3
            // filled, _items has two entries, so an index in it is not a slot number.
            if (type <= 0) continue;
            mail->_items.push_back(
                {static_cast<Table_Enums::EItemType>(type), m.Get<int32_t>(kCounts[n], 0)});
        }
        mails.push_back(std::move(mail));
        return 0;
    });
    // Only the list's own references go; a mail held by a running take stays alive.
    _mails = std::move(mails);
    _requestRemainTime = _requestMaxTime;
}

std::shared_ptr<MailData::MailInfo> MailData::GetMail(int64_t id) const {
    for (const auto& m : _mails)
        if (m->_id == id) return m;
    return nullptr;
}

// An id that is not listed is ignored, which happens when a reload dropped the mail before its
// take was answered.
void MailData::RemoveMail(int64_t id) {
    auto it = std::find_if(_mails.begin(), _mails.end(), [id](const auto& m) { return m->_id == id; });
    if (it != _mails.end()) _mails.erase(it);
}

void MailData::Tick_Slow(double dt) {
    _requestRemainTime -= dt;
    if (_requestRemainTime > 0) return;
    // Reset before asking, so a failed reload is tried again after a full wait and not on the next
    // tick. The overshoot is dropped: 0.5 left and a dt of 1 gives -0.5, then 600 again.
    _requestRemainTime = _requestMaxTime;
    if (WebClient* client = WebClient::Instance()) client->GetMail(nullptr);
}

// A refused reload keeps the current mails and does not touch the timer. A successful one restarts
// it, so a reload asked for by hand also puts off the automatic one.
void WebClient::GetMail(std::function<void(bool success)> callback) {
    AddRequest(
        "/get_mail", std::nullopt,
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/get_mail");
            if (reply.Status32() != 1) {
                if (callback) callback(false);
                return;
            }
            // Every reload reaches the mailbox, also those asked without a callback.
            GameData::Instance().pMailData().Init(reply);
            if (callback) callback(true);
        },
        false, false);
}

namespace {

constexpr int32_t kTextNotTakeable = 99101359;

// Grades 1 to 3 select the global rows 1011017 to 1011019; grade 2 reads 1011018. Another grade or
// a missing row gives level 0.
int32_t AbilityLevelOfGrade(int32_t grade) {
    if (grade < 1 || grade > 3) return 0;
    const auto* row = _101_global_value::GetItem(1011016 + grade);
    return row ? static_cast<int32_t>(row->_value1) : 0;
}

}  // namespace

// The two low results differ: -1 means there is no such ability and GetMailItem grants nothing,
// while 0 is a valid level that is still granted.
int32_t MailTake::AbilityLevelOf(int32_t abilityKey) {
    const auto* row = _139_ability::GetItem(abilityKey);
    return row ? AbilityLevelOfGrade(static_cast<int32_t>(row->_grade)) : -1;
}

// A null mail fails at once, without a request. The callback receives the mail only on success;
// after a refusal it gets a null mail and an empty result.
void WebClient::GetMailItem(
    std::shared_ptr<MailData::MailInfo> mail, const std::array<int32_t, 5>& selectInfos,
    std::function<void(bool, std::shared_ptr<MailData::MailInfo>, MailTake::Result)> callback) {
    if (!mail) {
        if (callback) callback(false, nullptr, {});
        return;
    }
    Json fields = Json::object();
    fields["mail_id"] = mail->_id;
    fields["select_infos"] = Json::array();
    // The five entries go out in order and unfiltered, so an entry keeps its position even when it
    // is 0.
    for (int32_t key : selectInfos) fields["select_infos"].push_back(key);
    AddRequest(
        "/mail_get_item", std::move(fields),
        [mail, callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/mail_get_item");
            const int64_t status = reply.Status();
            if (status != 1) {
                // Status -1 has a text of its own; the other refusals go through the common error
                // display. Nothing has been granted or removed at this point.
                if (status == -1)
                    RoadUI::ShowMessageBox(TableManager::GetString(kTextNotTakeable));
                else
                    WebClient::ShowErrorCode(status);
                if (callback) callback(false, nullptr, {});
                return;
            }
            struct Ego {
                int32_t key;
                int64_t id;
            };
            struct Ability {
                int32_t key, level;
            };
            // The whole reply is read before anything is applied.
            const auto egos = reply.Items("egoInfos", [](const ReplyReader& e) {
                return Ego{e.Get<int32_t>("ego_data_key"), e.Get<int64_t>("ego_id")};
            });
            const auto abilities = reply.Items("abilities", [](const ReplyReader& e) {
                return Ability{e.Get<int32_t>("data_key"), e.Get<int32_t>("level", 0)};
            });
            const auto skins = reply.Items("skins", [](const ReplyReader& e) {
                SkinData s;
                s.item_id = e.Get<int32_t>("data_key");
                s.skin_level = e.Get<int32_t>("level", 0);
                s.skin_exp = e.Get<int32_t>("exp", 0);
                s.earned = s.skin_exp;
                return s;
            });

            GameData& game = GameData::Instance();
            MailTake::Result result;
            // The mail the take sent: its rewards are the server's grant, also when a
            // reload dropped it from the list meanwhile.
            for (const MailData::MailItem& item : mail->_items) {
                if (item._itemType == Table_Enums::EItemType::Ability_Item) {
                    const int32_t level = MailTake::AbilityLevelOf(item._itemCount);
                    if (level >= 0) AddMailedAbility(item._itemCount, level);
                } else if (item._itemType == Table_Enums::EItemType::Skin_Item) {
                    // Only the id is noted here. It makes the reload below run, which brings the
                    // skin itself.
                    result.skin_item_ids.push_back(item._itemCount);
                } else {
                    game.TakeGrantedReward(item._itemType, item._itemCount);
                }
            }
            // Removed before the callback runs, so a window that redraws from the list no longer
            // finds the taken mail.
            game.pMailData().RemoveMail(mail->_id);
            for (const Ego& e : egos) {
                auto weapon = WeaponManager::CreateEgo(e.key, e.id);
                // An ego that cannot be made is passed over and the remaining rewards still
                // arrive.
                if (!weapon) continue;
                result.egos.push_back(weapon);
                if (weapon->GetStarGrade() == 6) ChatClient::PlayerEvent_ScrollMessage(weapon->GetKey());
            }
            for (const Ability& a : abilities) {
                if (a.key <= 0) continue;
                // These come on top of the mail's own Ability_Item rewards and carry their level
                // in the reply. Only these are listed in the result.
                AddMailedAbility(a.key, a.level);
                result.abilities.push_back(a.key);
            }
            for (SkinData s : skins) {
                if (s.item_id <= 0) continue;
                // Must be judged before the skin reload, while _skins still holds what was owned
                // before the take. Two entries of the same unowned skin both count as new.
                s.is_new = std::none_of(game._skins.begin(), game._skins.end(),
                                        [&](const SkinData& own) { return own.item_id == s.item_id; });
                result.skins.push_back(s);
            }
            // Without skins there is nothing to wait for and the take ends here.
            if (result.skin_item_ids.empty() && result.skins.empty()) {
                if (callback) callback(true, mail, std::move(result));
                return;
            }
            // The mailed skins arrive through the skins' own reload; the take is done once
            // it has finished, whatever its outcome.
            WebClient* client = WebClient::Instance();
            if (!client) {
                if (callback) callback(true, mail, std::move(result));
                return;
            }
            // The lambda is mutable so that the captured result can be moved out; as a const
            // capture it would be copied.
            client->Skin_GetMySkins([mail, callback, result = std::move(result)](bool) mutable {
                if (callback) callback(true, mail, std::move(result));
            });
        },
        true, true);
}
