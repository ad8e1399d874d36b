/*
 * Runs the chat connection as a coroutine that builds a client, asks for the room, polls until the
 * connection closes and then starts over. Events set the connected and joined flags, and the
 * room's maps go through ParseData to a receive method for their kind, which broadcasts the result
 * to the rest of the game. Sending goes the other way: Head builds the common fields, a method
 * adds its own and Send hands the map to the room. A second coroutine counts down the time the
 * server grants and forces a new connection when it runs out.
 */
#include "guild/ChatClient.h"

#include "app/Scene_Logo.h"
#include "core/Handler.h"
#include "core/HangulHelper.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/net/RoomClient.h"
#include "engine/platform/Preferences.h"
#include "guild/BlockedUserInChat.h"
#include "guild/GuildData.h"
#include "guild/ScrollMsgLog.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"

namespace {

using Map = nlohmann::ordered_json;

constexpr int32_t kTickerFormat = 99103290;
constexpr int32_t kNotConnectedText = 99103300;

// Values are read through their text form: a number may come as integer or text, and
// what does not parse counts as 0.
std::string TextOf(const Map& v) {
    // A JSON string is taken as it is, since dump would put quotes around it.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();
    // The cast cuts the fraction off toward zero, so 12.9 becomes "12".
    if (v.is_number_float()) return std::to_string(static_cast<int64_t>(v.get<double>()));
    return v.is_null() ? std::string() : v.dump();
}

int32_t IntOf(const Map& v) {
    int32_t out = 0;
    engine::text::TryParse(TextOf(v), out);
    return out;
}

// Returns a pointer into the map, valid while that map stays unchanged, or nullptr when the key is
// missing. A key that holds JSON null still gives a pointer; TextOf then turns it into an empty
// text.
const Map* Member(const Map& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

void PlayCallBuddy() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX(SoundManager::ESFX::CallBuddy, 0, 1, 1, false, true);
}

int32_t SelectedServer() {
    return engine::Preferences::GetInt(Scene_Logo::kSelectedServerKey, 0);
}

}  // namespace

// The value is the index into the table: 2 gives "English", 13 gives "Portuguese", and a value
// outside 0 to 13 gives "None". The spelling becomes part of the world room's name, so changing an
// entry or its place sends players to a different room.
const char* ChatLanguageName(int32_t language) {
    static constexpr const char* kNames[] = {"None",
                                             "Korean",
                                             "English",
                                             "Japanese",
                                             "German",
                                             "Chinese_Simplified",
                                             "Chinese_Traditional",
                                             "Vietnamese",
                                             "Thai",
                                             "Russian",
                                             "Italian",
                                             "French",
                                             "Spanish",
                                             "Portuguese"};
    if (language < 0 || language >= static_cast<int32_t>(std::size(kNames))) return "None";
    return kNames[language];
}

template <class T>
ChatClientBase<T>::ChatClientBase() = default;

template <class T>
ChatClientBase<T>::~ChatClientBase() = default;

template <class T>
void ChatClientBase<T>::Awake() {
    Singleton<T>::Awake();
    // The address and port are static and outlive the component, so a world reset has to empty
    // them. The class name in the key keeps the two clients apart, as each has its own pair of
    // statics.
    engine::world::RegisterReset(std::string(T::kName) + ".server", [] {
        _address.clear();
        _port.clear();
    });
}

template <class T>
void ChatClientBase<T>::OnDestroy() {
    // The connection's handlers capture this, so they have to be gone before the component is.
    Close();
    Singleton<T>::OnDestroy();
}

// Stores the values without touching an open connection, which stays on the old server until
// something reconnects. CoConnect reads them through Url at each attempt, so an automatic retry
// picks up the new server too.
template <class T>
bool ChatClientBase<T>::SetServer(std::string address, std::string port) {
    if (address == _address) return false;
    _address = std::move(address);
    _port = std::move(port);
    return true;
}

template <class T>
std::string ChatClientBase<T>::Url() {
    // A lobby server's address already carries its scheme.
    const bool schemed =
        engine::text::StartsWith(_address, "ws://") || engine::text::StartsWith(_address, "wss://");
    return (schemed ? "" : "ws://") + _address + ":" + _port;
}

template <class T>
std::string ChatClientBase<T>::GetClientId() const {
    return _client ? _client->ConnectionId() : std::string();
}

// Does nothing on an open connection. While one is still being set up or waits for a retry, the
// running routine is replaced and the attempt starts afresh.
template <class T>
void ChatClientBase<T>::Connect() {
    if (_isConnected) return;
    this->StopRoutine("chat.connect");
    this->StartRoutine(CoConnect(), {.name = "chat.connect"});
}

template <class T>
engine::Routine ChatClientBase<T>::CoConnect() {
    for (;;) {
        _isJoinRoom = false;
        _room.reset();
        engine::net::RoomClientSettings settings;
        // The token is fetched for each attempt, so a reconnect uses the current one.
        if (WebClient* web = WebClient::Instance()) settings.sessionToken = web->pJwtToken();
        if (_client) _retired = std::move(_client);
        _client = std::make_unique<engine::net::RoomClient>(Url(), settings);
        engine::net::RoomClient* client = _client.get();
        client->onOpen = [this] { _isConnected = true; };
        client->onError = [this](const std::string& error) {
            engine::log::Warning(std::string(T::kName) + ": " + error);
            if (_room) _room->Leave();
        };
        client->onClose = [this](int, const std::string&) { OnClosed(); };
        JoinRoom();  // waits in the connection until it opens
        client->Connect();
        // The keep-alive routine may be the one that called Connect. Waiting a frame lets it reach
        // its co_return before it is stopped below.
        co_await engine::NextFrame();
        this->StopRoutine("chat.keepalive");
        this->StartRoutine(CoKeepAlive(), {.name = "chat.keepalive"});
        // OnClosed and Disconnect both empty _client, so the pointer is tested before the state.
        while (_client && _client->State() != engine::net::RoomClientState::Closed) {
            _client->Poll();
            // Poll may run OnClosed, which moves the very client being polled into _retired, so it
            // can be destroyed only after Poll has returned.
            _retired.reset();
            co_await engine::WaitForSecondsRealtime(kPollSeconds);
        }
        _retired.reset();
        co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    }
}

template <class T>
void ChatClientBase<T>::OnClosed() {
    if (_room) _room->Leave();
    _retired = std::move(_client);  // we are inside its event: it dies at the next poll
    _room.reset();
    _isConnected = false;
    _isJoinRoom = false;
}

// Sends one keep-alive per round of ten 3-second ticks and takes 3 from the budget at each tick. A
// join sets the budget to 20, so without an answer it goes 17, 14, 11, 8, 5, 2, -1 and the seventh
// tick, after 21 seconds, reconnects. An answer replaces the budget: 31 received before the first
// tick leaves 1 at the end of the round, while 30 reaches 0 on the tenth tick and reconnects.
template <class T>
engine::Routine ChatClientBase<T>::CoKeepAlive() {
    for (;;) {
        while (!(_isConnected && _isJoinRoom)) co_await engine::WaitForSecondsRealtime(1);
        PlayerEvent_KeepAlive();
        for (int tick = 0; tick < kKeepAliveTicks; ++tick) {
            co_await engine::WaitForSecondsRealtime(kKeepAliveTick);
            _keep_alive_remain_time -= static_cast<float>(kKeepAliveTick);
            if (_keep_alive_remain_time <= 0) {
                engine::log::Info(std::string(T::kName) + ": no keep-alive answer in time; reconnecting");
                // Disconnect must come first: it clears _isConnected, and with that flag set
                // Connect would return at once. The new CoConnect starts its own keep-alive
                // routine, so this one ends.
                Disconnect();
                Connect();
                co_return;
            }
        }
    }
}

// Asks for the room and returns before the server has answered; onJoin marks the membership.
// Without a client it just starts the connection, whose routine calls back here once it has made
// one. The cast reaches T's own MayJoin and JoinOptions, so these need not be virtual.
template <class T>
void ChatClientBase<T>::JoinRoom() {
    if (_isJoinRoom) return;
    T& self = static_cast<T&>(*this);
    if (!self.MayJoin()) return;
    if (!_client) {
        Connect();
        return;
    }
    // Kept for the "s" field of Head, so lines name the server selected at the join even if the
    // preference changes later.
    _selected_server_id = SelectedServer();
    const std::string roomName = T::RoomName();
    _room = _client->Join("chat_room", self.JoinOptions(roomName));
    // The handlers capture the plain pointer; a shared one stored inside the room would make the
    // room keep itself alive.
    engine::net::Room* room = _room.get();
    // Events of a room that is no longer ours (replaced by a later join) change nothing.
    room->onJoin = [this, room] {
        if (_room.get() != room) return;
        _isJoinRoom = true;
        // JoinOptions sends this flag as "get_old_chat", so old lines are requested until a join
        // has succeeded once; later joins send 0.
        _get_old_chat = false;
        _keep_alive_remain_time = kJoinBudget;
    };
    room->onLeave = [this, room](int) {
        if (_room.get() != room) return;
        _isJoinRoom = false;
        _room.reset();
        // The flag and the room are cleared before the callback runs, because it may call
        // JoinRoom, which returns early while _isJoinRoom is set and otherwise stores a new room.
        // The exchange empties the member first, so one leave request gets one call.
        if (auto done = std::exchange(_eventLeaveRoomSuccess, nullptr)) done();
    };
    room->onMessage = [this, room](const Map& map) {
        if (_room.get() == room) ParseData(map);
    };
    room->onError = [this, room](int code, const std::string& message) {
        engine::log::Warning(std::string(T::kName) + ": room error " + std::to_string(code) + " " + message);
        // A refused join leaves no room behind, so the next join can try again.
        if (_room.get() == room && !room->IsJoined()) _room.reset();
    };
}

// onLeft runs at once when there is no joined room to leave, otherwise from the room's onLeave.
template <class T>
void ChatClientBase<T>::LeaveRoom(std::function<void()> onLeft) {
    if (!_isJoinRoom || !_room) {
        if (onLeft) onLeft();
        return;
    }
    _eventLeaveRoomSuccess = std::move(onLeft);
    _room->Leave(true);
}

// Removes the handlers before closing, so neither OnClosed nor a waiting leave callback runs
// because of it. The client is parked in _retired instead of being destroyed on the spot. The
// connect routine is not stopped: it finds _client empty, waits a second and connects again, so
// staying offline takes Close.
template <class T>
void ChatClientBase<T>::Disconnect() {
    if (_room) {
        _room->ClearHandlers();
        _room->Leave(true);
    }
    if (_client) {
        _client->ClearHandlers();
        _client->Close();
        _retired = std::move(_client);
    }
    _room.reset();
    _isConnected = false;
    _isJoinRoom = false;
}

template <class T>
void ChatClientBase<T>::Close() {
    Disconnect();
    _retired.reset();
    this->StopRoutine("chat.connect");
    this->StopRoutine("chat.keepalive");
}

template <class T>
void ChatClientBase<T>::ClearMessage() {
    if (_client) _client->DropPendingMessages();
}

template <class T>
bool ChatClientBase<T>::GetAvailableRooms(
    const std::string& roomName, std::function<void(const std::vector<engine::net::RoomListing>&)> done) {
    if (!_client || !_isConnected) return false;
    return _client->GetAvailableRooms(roomName, std::move(done));
}

// The room object exists from the join request on, so this can hold before the join is confirmed.
template <class T>
bool ChatClientBase<T>::CanSend() const {
    return !GameData::Instance().GetPlayerName().empty() && IsValid();
}

template <class T>
typename ChatClientBase<T>::Map ChatClientBase<T>::Head(ChatClientCmd cmd) const {
    const GameData& game = GameData::Instance();
    Map m = Map::object();
    m["cmd"] = static_cast<int32_t>(cmd);
    m["cid"] = GetClientId();
    m["s"] = _selected_server_id;
    m["pid"] = game.GetPlayerID();
    m["pn"] = game.GetPlayerName();
    m["pl"] = game.GetAccountLevel();
    return m;
}

template <class T>
bool ChatClientBase<T>::Send(const Map& map) {
    return _room && _room->Send(map);
}

// True means that the line was handed to Send; whether the room took it is not reported.
template <class T>
bool ChatClientBase<T>::PlayerEvent_Chat(const std::string& text) {
    if (!CanSend()) return false;
    Map m = Head(ChatClientCmd::PlayerChat);
    m["m"] = text;
    Send(m);
    return true;
}

template <class T>
bool ChatClientBase<T>::PlayerEvent_PrivateChat(const std::string& targetClientId, const std::string& text) {
    if (!CanSend()) return false;
    Map m = Head(ChatClientCmd::PlayerPrivateChat);
    m["m"] = text;
    m["tid"] = targetClientId;
    Send(m);
    return true;
}

template <class T>
void ChatClientBase<T>::PlayerEvent_KeepAlive() {
    if (!CanSend()) return;
    Send(Map{{"cmd", static_cast<int32_t>(ChatClientCmd::PlayerKeepAlive)}});
}

template <class T>
void ChatClientBase<T>::SendLeave() {
    // Needs no player name: the leave carries none, and the returns to the title send it
    // after the player data was reset.
    if (!IsValid()) return;
    Send(Map{{"cmd", static_cast<int32_t>(ChatClientCmd::PlayerLeave)}, {"cid", GetClientId()}});
}

template <class T>
void ChatClientBase<T>::Broadcast(ChatLog log) {
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnChatMessage(std::make_shared<ChatLog>(std::move(log))));
}

// Lines without a name, level or text are dropped, as are those of blocked players; "cid" and
// "req" are optional.
template <class T>
void ChatClientBase<T>::ReceiveLine(const Map& line, bool recent) {
    const Map* pn = Member(line, "pn");
    const Map* pl = Member(line, "pl");
    const Map* m = Member(line, "m");
    if (!pn || !pl || !m) return;
    const Map* cid = Member(line, "cid");
    const std::string name = TextOf(*pn);
    if (GameData::Instance().pBlockedUserInChat().IsBlockedUsers(name)) return;
    // The highest number seen filters out repeats. With _max_chat_req at 7, a 6 is dropped, an 8
    // is shown and becomes the new maximum, and a 7 is shown when live but dropped when recent.
    // The start value of -1 lets number 0 through. A blocked line has already returned and leaves
    // the maximum alone.
    if (const Map* req = Member(line, "req")) {
        const int32_t number = IntOf(*req);
        if (number < _max_chat_req || (recent && number == _max_chat_req)) return;
        _max_chat_req = number;
    }
    const std::string text = TextOf(*m);
    const std::string level = TextOf(*pl);
    Broadcast(ChatLog(T::kChatType, cid ? TextOf(*cid) : "", name, level,
                      "[Lv." + level + "] " + name + ": " + text, false, false));
    const std::string& own = GameData::Instance().GetPlayerName();
    // Every text contains the empty string, so an empty own name is ruled out first. Recent lines
    // stay silent, or joining a room would play the sound for old mentions.
    if (!recent && !own.empty() && engine::text::Contains(text, own)) PlayCallBuddy();
}

template <class T>
void ChatClientBase<T>::ReceivePrivate(const Map& line) {
    const Map* cid = Member(line, "cid");
    const Map* pn = Member(line, "pn");
    const Map* pl = Member(line, "pl");
    const Map* m = Member(line, "m");
    // Unlike in a public line the client id is required, since PlayerEvent_PrivateChat addresses
    // its target by such an id.
    if (!cid || !pn || !pl || !m) return;
    const std::string name = TextOf(*pn);
    if (GameData::Instance().pBlockedUserInChat().IsBlockedUsers(name)) return;
    const std::string level = TextOf(*pl);
    Broadcast(ChatLog(T::kChatType, TextOf(*cid), name, level,
                      "DM [Lv." + level + "] " + name + ": " + TextOf(*m), true, false));
    PlayCallBuddy();
}

template <class T>
void ChatClientBase<T>::ReceiveTicker(const Map& notice) {
    const Map* cid = Member(notice, "cid");
    const Map* pn = Member(notice, "pn");
    const Map* pl = Member(notice, "pl");
    const Map* key = Member(notice, "key");
    if (!cid || !pn || !pl || !key) return;
    const int32_t weaponKey = IntOf(*key);
    const auto* row = _103_ego_weapon::GetItem(weaponKey);
    // A key that the weapon table lacks gives no name to show, so the notice is dropped.
    if (!row) return;
    const std::string name = TextOf(*pn);
    const std::string level = TextOf(*pl);
    const std::string sender = "[Lv." + level + "] " + name;
    const std::string weapon = TableManager::GetString(row->_name);
    // Korean particles change with the ending of the word before them, so this one is derived from
    // the localised weapon name. The format text is given sender, weapon and particle in that
    // order.
    const std::string particle = HangulHelper::Instance().GetPostString4(weapon);
    const std::string text = TableManager::GetString(kTickerFormat, sender, weapon, particle);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChatScrollMessage(
        std::make_shared<ScrollMsgLog>(TextOf(*cid), name, level, weaponKey, text)));
}

template <class T>
void ChatClientBase<T>::ParseData(const Map& map) {
    if (!map.is_object()) return;
    const Map* cmd = Member(map, "cmd");
    if (!cmd) return;
    switch (static_cast<ChatClientCmd>(IntOf(*cmd))) {
        case ChatClientCmd::PlayerChat:
            return ReceiveLine(map, false);
        case ChatClientCmd::PlayerKeepAlive: {
            const Map* t = Member(map, "t");
            int32_t seconds = 0;
            // A missing or unreadable time counts as 0, which makes the next tick of CoKeepAlive
            // reconnect.
            if (!t || !engine::text::TryParse(TextOf(*t), seconds)) seconds = 0;
            _keep_alive_remain_time = static_cast<float>(seconds);
            return;
        }
        case ChatClientCmd::PlayerOldChat: {
            const Map* chats = Member(map, "chats");
            if (!chats || !chats->is_array()) return;
            // The array is taken in order and has to run from old to new: ReceiveLine drops a line
            // numbered below one it has already passed.
            for (const Map& line : *chats)
                if (line.is_object()) ReceiveLine(line, true);
            return;
        }
        case ChatClientCmd::PlayerChatScrollMsg:
            return ReceiveTicker(map);
        case ChatClientCmd::PlayerPrivateChat:
            return ReceivePrivate(map);
        case ChatClientCmd::Error_NotConnectedPlayer:
            return Broadcast(
                ChatLog(T::kChatType, "", "", "", TableManager::GetString(kNotConnectedText), false, true));
        default:
            return;
    }
}

// The template's member definitions live in this source file, so each client class is instantiated
// here for other files to link against. A further client needs its own line.
template class ChatClientBase<ChatClient>;
template class ChatClientBase<GuildChatClient>;

// Server 3 with language value 2 gives "3_English_app", so players meet in a room only when both
// server and language match.
std::string ChatClient::RoomName() {
    return std::to_string(SelectedServer()) + "_" +
           ChatLanguageName(static_cast<int32_t>(TableManager::pLanguageType())) + "_app";
}

ChatClient::Map ChatClient::JoinOptions(const std::string& roomName) const {
    Map o = Map::object();
    o["version"] = GameData::GetGameVersion();
    o["room_name"] = roomName;
    o["channel"] = roomName;
    o["pid"] = GameData::Instance().GetPlayerID();
    o["get_old_chat"] = pGetOldChat() ? 1 : 0;
    return o;
}

void ChatClient::PlayerEvent_Leave() {
    if (ChatClient* client = Instance()) client->SendLeave();
}

// Returns false, with nothing sent, when there is no instance, CanSend fails or the language is
// not Korean.
bool ChatClient::PlayerEvent_ScrollMessage(int32_t key) {
    ChatClient* client = Instance();
    if (client == nullptr || !client->CanSend() || TableManager::pLanguageType() != ELanguage::Korean)
        return false;
    Map m = client->Head(ChatClientCmd::PlayerChatScrollMsg);
    m["key"] = key;
    client->Send(m);
    return true;
}

namespace {
int32_t PlayerGuildId() {
    return GameData::Instance().pGuildData().pPlayerGuildId();
}
}  // namespace

// Server 3 and guild 12 give "3_12_guild_app".
std::string GuildChatClient::RoomName() {
    return std::to_string(SelectedServer()) + "_" + std::to_string(PlayerGuildId()) + "_guild_app";
}

GuildChatClient::Map GuildChatClient::JoinOptions(const std::string& roomName) const {
    Map o = Map::object();
    o["version"] = GameData::GetGameVersion();
    o["room_name"] = roomName;
    o["channel"] = roomName;
    o["server_id"] = SelectedServer();
    o["guild_id"] = PlayerGuildId();
    o["pid"] = GameData::Instance().GetPlayerID();
    o["get_old_chat"] = pGetOldChat() ? 1 : 0;
    return o;
}

// An id of 0 means no guild. The connection still opens then, but has no room until a later
// JoinRoom finds an id.
bool GuildChatClient::MayJoin() const {
    return PlayerGuildId() > 0;
}

// JoinRoom builds the room name only after the leave, so the new guild id must be set by then.
// Without a joined room the join runs at once; without a guild MayJoin stops it and just the leave
// takes place.
void GuildChatClient::ChangeRoom() {
    // The join waits for the old room's leave: joining earlier finds it still joined.
    LeaveRoom([this] { JoinRoom(); });
}
