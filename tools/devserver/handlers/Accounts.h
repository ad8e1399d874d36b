#pragma once
// One account per device id, kept in memory for the server's life. "/login"
// issues the session (token and cookie); every other game command must carry
// both, and a session replaced by a newer login of the same account is answered
// with 999 (signed in elsewhere).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Router.h"
#include "engine/base/Result.h"

namespace devserver {

// What an account holds besides its features.
struct AccountHead {
    std::int64_t playerId = 0;
    std::string deviceId;
    std::string token;
    std::string cookie;           // the value of the "session" cookie
    std::int64_t firstLogin = 0;  // Unix seconds
    std::int64_t lastLogin = 0;
    std::int64_t loginAt = 0;   // when the current session began
    std::int32_t playTime = 0;  // seconds, summed over ended sessions
    std::string name;
    bool agreedTerms = false;
    std::int64_t gem = 0;
    std::int64_t gold = 0;
    std::int64_t stage = 1;
    std::int64_t droppedSoul = 0;
    std::int64_t nextSyncId = 1;  // the batch the server expects next
    std::string googleId;
    std::string gameCenterId;
    bool reviewRewarded = false;
    std::int32_t mailCount = 0;  // rewards handed out as mail

    bool operator==(const AccountHead&) const = default;
};

struct Account : AccountHead {
    // The records of each feature, one member per feature ("quest", "mine", ...),
    // each in the form its handler file reads and writes; kept in the state file.
    nlohmann::json features = nlohmann::json::object();
};

// The account's row as the state file keeps it: the text of its JSON record. The features
// are lent out of `account` while the rest is made a record, and back before this returns.
std::string AccountRowText(Account& account);

// The feature's record of an account, made an empty object on first use.
nlohmann::json& FeatureRecord(Account& account, std::string_view feature);
// The same for reading only: an empty object when the account has none, the account left
// as it was (for reads of other players' accounts).
const nlohmann::json& FeatureRecordOf(const Account& account, std::string_view feature);

class Accounts {
public:
    // The accounts of one server (the devserver runs one per process).
    static Accounts& Of(State& state);

    Account& ForDevice(std::string_view deviceId);
    Account* ById(std::int64_t playerId);
    // For reading only: the account is not marked changed, so nothing is written back
    // (a room's every line would otherwise write its sender).
    Account* Peek(std::int64_t playerId);
    Account* ByName(std::string_view name);
    Account* ByGoogleId(std::string_view id);
    Account* ByGameCenterId(std::string_view id);

    // Starts a new session; the account's earlier one is superseded.
    void StartSession(State& state, Account& account);

    // Transfer codes: one per account, used once.
    std::string IssueTransferCode(Account& account);
    std::optional<std::int64_t> TakeTransferCode(std::string_view code);
    void MoveDevice(std::string_view deviceId, Account& to);

    // An account to read, touching it not (none for an unknown id).
    const Account* Find(std::int64_t playerId) const {
        auto it = _accounts.find(playerId);
        return it == _accounts.end() ? nullptr : &it->second;
    }
    // Every account's id, touching none of them.
    std::vector<std::int64_t> Ids() const {
        std::vector<std::int64_t> ids;
        ids.reserve(_accounts.size());
        for (const auto& [id, account] : _accounts) ids.push_back(id);
        return ids;
    }

    std::map<std::int64_t, Account>& all() {
        _touchedAll = true;
        return _accounts;
    }

    // The accounts handed out (any of them may have changed) since the last call, so
    // the state file writes only those; `all` after all() or Restore; `indexes` when
    // devices, superseded sessions, transfer codes or the next id changed, with the keys
    // of each index that were set or removed.
    struct Touched {
        bool all = false;
        std::set<std::int64_t> ids;
        bool indexes = false;
        std::map<std::string, std::set<std::string>> indexKeys;  // "devices" -> device ids
    };
    Touched TakeTouched();
    // What Save keeps besides the accounts themselves (of each index only the keys of
    // `only` when given), and the accounts of `ids` as it keeps them.
    nlohmann::json SaveIndexes(const Touched* only = nullptr) const;
    nlohmann::json SaveAccounts(const std::set<std::int64_t>& ids) const;

    // What the state file keeps; Restore replaces everything or, on a fault, nothing.
    nlohmann::json Save() const;
    engine::Status Restore(const nlohmann::json& saved);

private:
    std::map<std::int64_t, Account> _accounts;
    std::map<std::string, std::int64_t, std::less<>> _byDevice;
    std::map<std::string, std::int64_t, std::less<>> _superseded;  // old token -> player
    std::map<std::string, std::int64_t, std::less<>> _transferCodes;
    std::int64_t _nextPlayerId = 1001;
    std::set<std::int64_t> _touched;
    bool _touchedAll = true;
    bool _indexesTouched = true;
    std::map<std::string, std::set<std::string>> _indexKeys;
    void TouchIndex(const char* index, std::string_view key) {
        _indexesTouched = true;
        _indexKeys[index].emplace(key);
    }

    template <class A>
    friend std::optional<Reply> CheckSession(Call& call, A*& account, A* (*find)(Accounts&, std::int64_t));
};

// The account of a request's session, or the reply that refuses it: 401 without a
// valid token and cookie, 999 for a session a newer login replaced.
std::optional<Reply> Authenticate(Call& call, Account*& account);
// The same check for a request that only reads its account: it is not marked changed,
// so the next write neither compares nor writes it.
std::optional<Reply> AuthenticateToRead(Call& call, const Account*& account);

// A command that needs a session: F runs only for an authenticated account.
template <Reply (*F)(Call&, Account&)>
Reply Authed(Call& call) {
    Account* account = nullptr;
    if (auto refused = Authenticate(call, account)) return std::move(*refused);
    return F(call, *account);
}

// A command that only reads its session's account.
template <Reply (*F)(Call&, const Account&)>
Reply AuthedToRead(Call& call) {
    const Account* account = nullptr;
    if (auto refused = AuthenticateToRead(call, account)) return std::move(*refused);
    return F(call, *account);
}

// The "session" value of a Cookie header ("session=abc; Path=/" sent back as is).
std::string SessionCookie(std::string_view header);

// Application-level refusals: HTTP 200 with {"status": code}.
Reply StatusReply(std::int64_t status);

// A player name as the name rules allow it: 2 to 8 UTF-16 units of letters and digits.
bool FollowsNameRules(const std::string& name);
// Which name rule a name breaks: 0 none; 1 a character that is not a letter or digit;
// 2 too short or too long.
int NameProblem(const std::string& name);

}  // namespace devserver
