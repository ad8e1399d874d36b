// Login, configuration and account commands over the account kept per device id.
#include "Accounts.h"

#include <map>

#include "FeatureRecords.h"
#include "State.h"
#include "TableSources.h"
#include "core/BuildSettings.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/data/Crypto.h"
#include "engine/platform/IdToken.h"

namespace devserver {

namespace {

// Login refuses a client that reports a lower version, and the configuration names this one for
// both platforms.
constexpr std::int32_t kProtocolVersion = 40;
constexpr std::int64_t kStartGem = 1000;
// What a rename costs; the client subtracts its own table value once this succeeds.
// The rename price, from the same global value the client shows (300 when the row is missing).
constexpr std::int64_t kRenamePriceKey = 101442;
constexpr std::int64_t kRenamePriceDefault = 300;
constexpr std::int32_t kNameMinLength = 2;
constexpr std::int32_t kNameMaxLength = 8;  // UTF-16 units, as the client's name rules

using engine::crypto::RandomHex;

std::string DateText(std::int64_t unixSeconds) {
    return engine::time::ToDateTimeText(engine::time::ToUtc(unixSeconds));
}

// A text member, or none when absent or of another kind.
std::optional<std::string> TextField(const Json& request, std::string_view key) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The body's members are copied after the status, so a "status" in `body` would replace the 1.
Reply Ok(Json body = Json::object()) {
    Json out = Json::object();
    out["status"] = 1;
    for (auto& [k, v] : body.items()) out[k] = v;
    return Reply::Ok(std::move(out));
}

}  // namespace

// Gives 0 for a usable name, 1 for a character that is not allowed and 2 for a wrong length.
// Characters are judged first, so "!" gives 1 although it is also too short, while an empty name
// gives 2. Letters beyond ASCII pass when they take a single UTF-16 unit.
int NameProblem(const std::string& name) {
    if (!engine::text::IsValidUtf8(name)) return 1;
    const std::u16string units = engine::text::ToUtf16(name);
    for (char16_t u : units) {
        const bool asciiAlnum =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!asciiAlnum && u < 0x80) return 1;     // blanks, punctuation, controls
        if (u >= 0xD800 && u <= 0xDFFF) return 1;  // emoji and other astral symbols
    }
    const auto length = static_cast<std::int32_t>(units.size());
    if (length < kNameMinLength || length > kNameMaxLength) return 2;
    return 0;
}

namespace {

// The name refusals of one command: invalid, length, taken, and the command's own fourth code.
std::optional<Reply> CheckName(Accounts& accounts, const Account& self,
                               const std::optional<std::string>& name, std::int64_t base) {
    // The codes count down from the command's base: with -100001000 an invalid or missing name
    // answers -100001997, a wrong length -100001996 and a taken name -100001995.
    if (!name) return StatusReply(base - 997);
    switch (NameProblem(*name)) {
        case 1:
            return StatusReply(base - 997);
        case 2:
            return StatusReply(base - 996);
        default:
            break;
    }
    // An account may keep its own name. The comparison is exact, so names that differ only in case
    // count as different.
    if (Account* other = accounts.ByName(*name); other && other->playerId != self.playerId)
        return StatusReply(base - 995);
    return std::nullopt;
}

constexpr size_t kMaxDeviceIdLength = 128;

// A sign-in id counts only with the service's token for it beside it: an id alone is
// public (it shows in rankings and friend lists) and would hand over its account.
bool Proven(const Json& request, std::string_view issuer, const std::string& id) {
    // Read from the build settings at the first call and kept for the life of the process.
    static const std::string key = BuildSettings::Text(engine::services::kIdTokenKeySetting).value_or("");
    const auto token = TextField(request, engine::services::kIdTokenField);
    return token && engine::services::IsIdTokenFor(*token, key, issuer, id);
}

// Checks the whole request before it looks up or creates an account, so a refused login leaves no
// new account behind. A refusal here is an ordinary reply with a "result" text instead of a status
// code.
Reply Login(Call& call) {
    Accounts& accounts = Accounts::Of(call.state);
    const Json& r = call.request;
    auto fail = [](std::string why) {
        Json body = Json::object();
        body["result"] = std::move(why);
        return Reply::Ok(std::move(body));
    };
    auto device = TextField(r, "deviceid");
    if (!device || device->empty()) return fail("deviceid missing");
    // The client's own ids are 32 characters; an unbounded one would grow the account table.
    if (device->size() > kMaxDeviceIdLength) return fail("deviceid too long");
    auto version = r.find("version");
    if (version == r.end() || !version->is_number_integer()) return fail("version missing");
    if (version->get<std::int64_t>() < kProtocolVersion) return fail("client too old");
    if (!TextField(r, "os")) return fail("os missing");

    // A proven service id goes before the device id. When no account is linked to it, the login
    // falls through to the device's own account and does not link the id; that is left to the link
    // commands.
    Account* account = nullptr;
    if (auto google = TextField(r, "gameservice_playerid"); google && !google->empty()) {
        if (!Proven(r, engine::services::kGameServiceIssuer, *google))
            return fail("gameservice_playerid not proven");
        account = accounts.ByGoogleId(*google);
    }
    if (!account) account = &accounts.ForDevice(*device);

    const std::int64_t now = engine::time::NowUnix();
    // Counts from the time "/update_last_login_time" last stored, not from the previous login, and
    // is 0 when none was stored. With lastLogin 1000 and now 1600 the client is told 600; a clock
    // set back would give a negative number, which goes out as 0.
    const std::int32_t passed =
        account->lastLogin > 0 ? static_cast<std::int32_t>(now - account->lastLogin) : 0;
    if (account->firstLogin == 0) account->firstLogin = now;
    // Must run before the body and the header are built, because it replaces both the token and
    // the cookie they carry.
    accounts.StartSession(call.state, *account);
    // Starts the stretch of play time that "/update_last_login_time" adds up later.
    account->loginAt = now;
    CountAttendanceDay(call.state, *account);
    CountSevenDay(call.state, *account);

    Json body = Json::object();
    body["token"] = account->token;
    body["player_id"] = account->playerId;
    body["sync_id"] = account->nextSyncId;
    body["play_time"] = account->playTime;
    body["passed_time"] = passed < 0 ? 0 : passed;
    body["first_login"] = DateText(account->firstLogin);
    body["last_login"] = DateText(account->lastLogin > 0 ? account->lastLogin : now);
    Reply reply = Reply::Ok(std::move(body));
    // Later requests need this cookie as well as the token: CheckSession refuses one without the
    // other.
    reply.headers.emplace_back("Set-Cookie", "session=" + account->cookie + "; Path=/; HttpOnly");
    return reply;
}

Reply GetConfig(Call&, const Account&) {
    Json config = Json::object();
    config["version_android"] = kProtocolVersion;
    config["version_ios"] = kProtocolVersion;
    config["maintenance"] = false;
    config["maintenance_msg"] = "";
    config["notice"] = "Welcome to the local server.";
    // The window reaches an hour to either side of the present, so the notice is current whenever
    // the configuration is fetched.
    config["notice_from"] = DateText(engine::time::NowUnix() - 3600);
    config["notice_to"] = DateText(engine::time::NowUnix() + 3600);
    Json body = Json::object();
    body["config"] = std::move(config);
    return Ok(std::move(body));
}

// Every skin row's sale state and weights as the bundled table has them, so the odds the
// client shows are the ones "/skin_gotcha" draws by.
Reply GetTables(Call&, Account&) {
    Json skins = Json::array();
    Json ratios = Json::array();
    for (const auto& row : tables::Rows("_137_Skins")) {
        // A cell that is absent or not an integer goes out as 0, so each row keeps all its
        // members.
        const auto col = [&row](const char* name) { return tables::Int(row, name).value_or(0); };
        skins.push_back({{"id", col("_key")},
                         {"is_use", col("_use")},
                         {"sell_begin_remains", col("_sell_begin_remains")},
                         {"sell_finish_remains", col("_sell_finish_remains")}});
        ratios.push_back({{"id", col("_key")},
                          {"weight_N", col("_weight_N")},
                          {"total_weight_N", col("_total_weight_N")},
                          {"weight_L", col("_weight_L")},
                          {"total_weight_L", col("_total_weight_L")}});
    }
    Json tables = Json::object();
    tables["skins"] = std::move(skins);
    tables["skins_ratio"] = std::move(ratios);
    Json body = Json::object();
    body["tables"] = std::move(tables);
    return Ok(std::move(body));
}

// Gives the first name for free. The name itself is judged before the account's state, so an
// account that already has a name still gets the name refusals first.
Reply SetPlayerName(Call& call, Account& self) {
    Accounts& accounts = Accounts::Of(call.state);
    auto name = TextField(call.request, "player_name");
    if (auto refused = CheckName(accounts, self, name, -100001000)) return std::move(*refused);
    if (!self.name.empty()) return StatusReply(-100001004);  // renaming is the paid command
    self.name = *name;
    return Ok();
}

Reply ChangePlayerName(Call& call, Account& self) {
    Accounts& accounts = Accounts::Of(call.state);
    auto name = TextField(call.request, "player_name");
    if (auto refused = CheckName(accounts, self, name, -100017000)) return std::move(*refused);
    const std::int64_t price = tables::GlobalValue1(kRenamePriceKey).value_or(kRenamePriceDefault);
    // Nothing is changed before this check. A negative price is refused because subtracting it
    // would add gems. At the default price of 300, an account with 1000 gems is left with 700.
    if (price < 0 || self.gem < price) return StatusReply(-100017004);
    self.gem -= price;
    self.name = *name;
    Json body = Json::object();
    body["gem"] = self.gem;
    return Ok(std::move(body));
}

Reply AgreeTerms(Call&, Account& self) {
    self.agreedTerms = true;
    return Ok();
}

// Serves both sign-in services: `field` selects the account member that holds the id, `find` the
// matching lookup, and `takenCode` is the answer when another account already has the id. A
// missing id and an unproven one get the same -2.
Reply Link(Call& call, Account& self, std::string Account::*field,
           Account* (Accounts::*find)(std::string_view), std::string_view issuer, std::int64_t takenCode) {
    auto id = TextField(call.request, "gameservice_playerid");
    if (!id || id->empty()) return StatusReply(-2);
    // An id is linked only by whoever the service signed in as it: no squatting.
    if (!Proven(call.request, issuer, *id)) return StatusReply(-2);
    Accounts& accounts = Accounts::Of(call.state);
    if (Account* other = (accounts.*find)(*id); other && other->playerId != self.playerId)
        return StatusReply(takenCode);
    // Tested before the id is stored, since the field is no longer empty afterwards. Linking a
    // different id later replaces the old one without a second reward.
    if ((self.*field).empty()) ++self.mailCount;  // the link reward arrives as mail
    self.*field = *id;
    return Ok();
}

Reply LinkGoogle(Call& call, Account& self) {
    return Link(call, self, &Account::googleId, &Accounts::ByGoogleId, engine::services::kGameServiceIssuer,
                -100028001);
}

Reply LinkGameCenter(Call& call, Account& self) {
    return Link(call, self, &Account::gameCenterId, &Accounts::ByGameCenterId,
                engine::services::kSocialIssuer, -100024001);
}

Reply AccountSave(Call& call, Account& self) {
    Json body = Json::object();
    body["code"] = Accounts::Of(call.state).IssueTransferCode(self);
    return Ok(std::move(body));
}

// Points this device at the account that issued the code. Taking the code uses it up, even when
// the load is then refused because the code belongs to this same account.
Reply AccountLoad(Call& call, Account& self) {
    Accounts& accounts = Accounts::Of(call.state);
    auto code = TextField(call.request, "code");
    if (!code) return StatusReply(-100026001);
    auto target = accounts.TakeTransferCode(*code);
    Account* to = target ? accounts.ById(*target) : nullptr;
    if (!to || to->playerId == self.playerId) return StatusReply(-100026001);
    // Only the device index changes. The running session stays with the old account, and the next
    // login by device id reaches the new one.
    accounts.MoveDevice(self.deviceId, *to);
    return Ok();
}

// The flag lets the reward mail be counted once per account; a repeat is refused.
Reply WriteReview(Call&, Account& self) {
    if (self.reviewRewarded) return StatusReply(-100030001);
    self.reviewRewarded = true;
    ++self.mailCount;
    return Ok();
}

Reply UpdateLastLoginTime(Call&, Account& self) {
    const std::int64_t now = engine::time::NowUnix();
    // Adds the time since loginAt, which then moves to now so that no second is counted twice.
    // After a login at 1000, calls at 1060 and 1100 add 60 and 40. If the clock went back, nothing
    // is added and counting restarts from the new time.
    if (self.loginAt > 0 && now > self.loginAt)
        self.playTime += static_cast<std::int32_t>(now - self.loginAt);
    self.loginAt = now;
    self.lastLogin = now;
    return Ok();
}

// "/login" is registered without a session wrapper because it is the request that creates the
// session.
Registration login{"/login", &Login};
Registration getConfig{"/get_config", &AuthedToRead<&GetConfig>};
Registration getTables{"/get_tables", &Authed<&GetTables>};
Registration setPlayerName{"/set_player_name", &Authed<&SetPlayerName>};
Registration changePlayerName{"/change_player_name", &Authed<&ChangePlayerName>};
Registration agreeTerms{"/agree_terms", &Authed<&AgreeTerms>};
Registration linkGoogle{"/link_google_login", &Authed<&LinkGoogle>};
Registration linkGameCenter{"/link_game_center", &Authed<&LinkGameCenter>};
Registration accountSave{"/account_save", &Authed<&AccountSave>};
Registration accountLoad{"/account_load", &Authed<&AccountLoad>};
Registration writeReview{"/write_review", &Authed<&WriteReview>};
Registration updateLastLogin{"/update_last_login_time", &Authed<&UpdateLastLoginTime>};

}  // namespace

// The member names are the keys of the saved record, so renaming a member loses its stored value.
// A key absent from an older record takes the value of a default-constructed Account instead of
// failing the load.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Account, playerId, deviceId, token, cookie, firstLogin,
                                                lastLogin, loginAt, playTime, name, agreedTerms, gem, gold,
                                                stage, droppedSoul, nextSyncId, googleId, gameCenterId,
                                                reviewRewarded, mailCount, features)

std::string AccountRowText(Account& account) {
    // A record of the account would copy the features only to write them out.
    nlohmann::json features = std::move(account.features);
    // The null keeps a place for the features in the dumped text. The real value is moved back
    // right after the conversion, before any text is built.
    account.features = nullptr;
    const nlohmann::json head = account;
    account.features = std::move(features);
    std::string text = head.dump();
    constexpr std::string_view kMark = "\"features\":null";
    // Keys come in order and texts with their quotes escaped: the first is the key itself.
    const auto at = text.find(kMark);
    // Falls back to converting the whole account, features included, when the placeholder is not
    // found.
    if (at == std::string::npos) return nlohmann::json(account).dump();
    // The mark ends in the four characters of null, so the replacement begins at its size less 4
    // and leaves the key and colon in place.
    text.replace(at + kMark.size() - 4, 4, account.features.dump());
    return text;
}

// Gives a record that can be written to: a missing one is added, and one that is not an object is
// replaced by an empty object. A mere lookup can therefore change the account; readers use
// FeatureRecordOf.
nlohmann::json& FeatureRecord(Account& account, std::string_view feature) {
    if (!account.features.is_object()) account.features = nlohmann::json::object();
    nlohmann::json& record = account.features[std::string(feature)];
    if (!record.is_object()) record = nlohmann::json::object();
    return record;
}

const nlohmann::json& FeatureRecordOf(const Account& account, std::string_view feature) {
    // Static, so the reference stays valid after the return; every lookup that finds no record
    // shares it.
    static const nlohmann::json none = nlohmann::json::object();
    if (!account.features.is_object()) return none;
    const auto it = account.features.find(std::string(feature));
    return it != account.features.end() && it->is_object() ? *it : none;
}

// Produces the complete form that Restore reads back.
nlohmann::json Accounts::Save() const {
    nlohmann::json accounts = nlohmann::json::array();
    for (const auto& [id, a] : _accounts) accounts.push_back(a);
    nlohmann::json out = SaveIndexes();
    out["accounts"] = std::move(accounts);
    return out;
}

// Without `only`, writes the indexes whole. With it, each part holds just the touched keys that
// still exist: a key listed in `only` but absent from its part was removed.
nlohmann::json Accounts::SaveIndexes(const Touched* only) const {
    if (!only)
        return {{"devices", _byDevice},
                {"superseded", _superseded},
                {"transfer_codes", _transferCodes},
                {"next_player_id", _nextPlayerId}};
    // The counter goes along in every partial save, since a new account advances it.
    nlohmann::json out = {{"next_player_id", _nextPlayerId}};
    const std::pair<const char*, const std::map<std::string, std::int64_t, std::less<>>*> indexes[] = {
        {"devices", &_byDevice}, {"superseded", &_superseded}, {"transfer_codes", &_transferCodes}};
    for (const auto& [name, index] : indexes) {
        nlohmann::json& part = out[name] = nlohmann::json::object();
        if (const auto keys = only->indexKeys.find(name); keys != only->indexKeys.end())
            for (const std::string& key : keys->second)
                if (const auto it = index->find(key); it != index->end()) part[key] = it->second;
    }
    return out;
}

// Hands over the marks of what changed and starts a fresh set. After the call they exist only in
// the result, so a caller that drops it loses track of those changes.
Accounts::Touched Accounts::TakeTouched() {
    Touched out{_touchedAll, std::move(_touched), _indexesTouched, std::move(_indexKeys)};
    // A moved-from container may hold anything, so both are emptied explicitly.
    _touched.clear();
    _indexKeys.clear();
    _touchedAll = _indexesTouched = false;
    return out;
}

nlohmann::json Accounts::SaveAccounts(const std::set<std::int64_t>& ids) const {
    nlohmann::json accounts = nlohmann::json::array();
    // Ids without an account are passed over; the rest come out in ascending order.
    for (const std::int64_t id : ids)
        if (auto it = _accounts.find(id); it != _accounts.end()) accounts.push_back(it->second);
    return accounts;
}

// Reads everything into a separate object and takes it over only when all of it is sound, so a
// failure leaves the present accounts as they were. A missing section, a value of the wrong type
// or a repeated player id fails the whole restore.
engine::Status Accounts::Restore(const nlohmann::json& saved) {
    try {
        Accounts loaded;
        for (const auto& entry : saved.at("accounts")) {
            Account a = entry.get<Account>();
            const std::int64_t id = a.playerId;
            if (!loaded._accounts.emplace(id, std::move(a)).second)
                return engine::Status::Fail("two accounts with id " + std::to_string(id));
        }
        saved.at("devices").get_to(loaded._byDevice);
        saved.at("superseded").get_to(loaded._superseded);
        saved.at("transfer_codes").get_to(loaded._transferCodes);
        saved.at("next_player_id").get_to(loaded._nextPlayerId);
        // A device that points nowhere must be caught here, because ForDevice indexes the account
        // map directly and would create a blank account under that id.
        for (const auto& [device, id] : loaded._byDevice)
            if (!loaded._accounts.count(id))
                return engine::Status::Fail("device " + device + " has no account");
        *this = std::move(loaded);
        // Has to follow the assignment, which brings in the marks of `loaded`. Everything counts
        // as changed after a restore.
        _touchedAll = _indexesTouched = true;
        return engine::Ok{};
    } catch (const nlohmann::json::exception& e) {
        return engine::Status::Fail(std::string("accounts: ") + e.what());
    }
}

Accounts& Accounts::Of(State& state) {
    // Each State has its own accounts, keyed by its address and created at the first use. Map
    // entries do not move, so the reference stays valid when another State is added.
    static std::map<State*, Accounts> perServer;
    return perServer[&state];
}

Account& Accounts::ForDevice(std::string_view deviceId) {
    if (auto it = _byDevice.find(deviceId); it != _byDevice.end()) {
        // Marked on lookup because the caller gets a reference it can write through, and nothing
        // later would report such a change.
        _touched.insert(it->second);
        return _accounts[it->second];
    }
    const std::int64_t id = _nextPlayerId++;
    _touched.insert(id);
    TouchIndex("devices", deviceId);
    Account& a = _accounts[id];
    a.playerId = id;
    a.deviceId = std::string(deviceId);
    a.gem = kStartGem;
    // Every slot past the first starts locked; slot 0 is always open.
    FeatureRecord(a, "weapon")["slot_open"] = {true, false, false, false, false, false};
    _byDevice.emplace(std::string(deviceId), id);
    return a;
}

// The lookup for callers that may change the account: it marks the account as touched before
// handing it out. Peek finds the same account without the mark, so a change made through Peek
// alone would not show up in TakeTouched.
Account* Accounts::ById(std::int64_t playerId) {
    auto it = _accounts.find(playerId);
    if (it == _accounts.end()) return nullptr;
    _touched.insert(playerId);
    return &it->second;
}

Account* Accounts::Peek(std::int64_t playerId) {
    auto it = _accounts.find(playerId);
    return it == _accounts.end() ? nullptr : &it->second;
}

// Scans all accounts. Those without a name are skipped, so an empty search text finds none of
// them. The hit goes through ById to be marked, as in the two lookups below.
Account* Accounts::ByName(std::string_view name) {
    for (auto& [id, a] : _accounts)
        if (!a.name.empty() && a.name == name) return ById(id);
    return nullptr;
}

Account* Accounts::ByGoogleId(std::string_view gid) {
    for (auto& [id, a] : _accounts)
        if (!a.googleId.empty() && a.googleId == gid) return ById(id);
    return nullptr;
}

Account* Accounts::ByGameCenterId(std::string_view gid) {
    for (auto& [id, a] : _accounts)
        if (!a.gameCenterId.empty() && a.gameCenterId == gid) return ById(id);
    return nullptr;
}

// Replaces the account's session, so a login on one device ends the session on another. At the
// first login there is no token yet and nothing to revoke.
void Accounts::StartSession(State& state, Account& account) {
    _indexesTouched = true;
    if (!account.token.empty()) {
        state.sessions.Revoke(account.token);
        // Only the session just replaced is answered "signed in elsewhere"; older ones
        // are forgotten, so logins cannot grow the table without end.
        for (auto it = _superseded.begin(); it != _superseded.end();) {
            if (it->second != account.playerId) {
                ++it;
                continue;
            }
            // The key is noted before the erase, which destroys the text it refers to.
            TouchIndex("superseded", it->first);
            it = _superseded.erase(it);
        }
        // With tokens A, B and C issued in turn, A is remembered after the second login; after the
        // third only B is, and A counts as an unknown token.
        _superseded[account.token] = account.playerId;
        TouchIndex("superseded", account.token);
    }
    account.token = state.sessions.Issue(account.playerId);
    account.cookie = RandomHex(16);
}

// Drops the account's earlier codes first, so at most one code per account is valid.
std::string Accounts::IssueTransferCode(Account& account) {
    _indexesTouched = true;
    for (auto it = _transferCodes.begin(); it != _transferCodes.end();) {
        if (it->second == account.playerId) {
            TouchIndex("transfer_codes", it->first);
            it = _transferCodes.erase(it);
        } else {
            ++it;
        }
    }
    std::string code = engine::text::ToUpperInvariant(RandomHex(5));
    // The code is stored in upper case and looked up exactly, so the same code in lower case is
    // not found.
    _transferCodes[code] = account.playerId;
    TouchIndex("transfer_codes", code);
    return code;
}

std::optional<std::int64_t> Accounts::TakeTransferCode(std::string_view code) {
    auto it = _transferCodes.find(code);
    if (it == _transferCodes.end()) return std::nullopt;
    TouchIndex("transfer_codes", code);
    // Copied before the erase, which invalidates the iterator. Erasing the entry makes the code
    // good for a single use.
    std::int64_t id = it->second;
    _transferCodes.erase(it);
    return id;
}

void Accounts::MoveDevice(std::string_view deviceId, Account& to) {
    TouchIndex("devices", deviceId);
    // Replaces an existing entry, which a plain insert would leave unchanged.
    _byDevice.insert_or_assign(std::string(deviceId), to.playerId);
}

// Finds the session value in a Cookie header, or gives an empty text. For "a=1; session=ab12" the
// first part does not match; the second loses its leading blank and yields "ab12". The name must
// open the part, so "xsession=" is no match.
std::string SessionCookie(std::string_view header) {
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find(';', pos);
        std::string_view part =
            header.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        if (part.starts_with("session=")) return std::string(part.substr(8));
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return {};
}

// One check for both kinds of access: `A` is Account or const Account, and `find` supplies the
// matching lookup. `account` is set only once everything has passed and stays null on every
// refusal.
template <class A>
std::optional<Reply> CheckSession(Call& call, A*& account, A* (*find)(Accounts&, std::int64_t)) {
    Accounts& accounts = Accounts::Of(call.state);
    account = nullptr;
    // Asked first because a replaced token is already revoked; the session check below would
    // answer 401 and the client could not tell that another login took over.
    if (auto old = accounts._superseded.find(call.authorization); old != accounts._superseded.end()) {
        Reply r = Reply::Error(999, "signed in elsewhere");
        return r;
    }
    auto player = call.state.sessions.Check(call.authorization);
    A* a = player ? find(accounts, *player) : nullptr;
    // The session table alone does not decide: the token must also be the one the account holds
    // now.
    if (!a || a->token != call.authorization) return Reply::Error(401, "no valid session token");
    const std::string cookie = SessionCookie(call.cookie);
    // The test for an empty cookie keeps a request without one from matching an account whose
    // cookie is still empty.
    if (cookie.empty() || cookie != a->cookie) return Reply::Error(401, "no valid session cookie");
    account = a;
    return std::nullopt;
}

std::optional<Reply> Authenticate(Call& call, Account*& account) {
    // Goes through ById, so each account handed to a handler that may write is marked as touched.
    return CheckSession<Account>(call, account, [](Accounts& all, std::int64_t id) { return all.ById(id); });
}

std::optional<Reply> AuthenticateToRead(Call& call, const Account*& account) {
    return CheckSession<const Account>(call, account,
                                       [](Accounts& all, std::int64_t id) { return all.Find(id); });
}

bool FollowsNameRules(const std::string& name) {
    return NameProblem(name) == 0;
}

// A refusal code travels in the body of an ordinary reply, not as an HTTP error.
Reply StatusReply(std::int64_t status) {
    Json body = Json::object();
    body["status"] = status;
    return Reply::Ok(std::move(body));
}

}  // namespace devserver
