#pragma once
// The world and guild chat clients: components on the application object with a static
// instance each. Each owns one room connection and one room "chat_room" on it, connects
// and reconnects on its own, keeps the membership alive and turns every received map into
// a chat line (Msg.OnChatMessage), a ticker notice (Msg.OnChatScrollMessage) or a timer.
// Polling, reconnecting and the keep-alive budget all run on real time, so a long pause of
// the game time (a time scale of 0) never costs the membership.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "guild/ChatLog.h"

namespace engine::net {
class Room;
class RoomClient;
struct RoomListing;
}  // namespace engine::net

template <class T>
class ChatClientBase : public Singleton<T> {
public:
    using Map = nlohmann::ordered_json;
    static constexpr double kPollSeconds = 0.2;
    static constexpr double kRetrySeconds = 1;
    static constexpr float kJoinBudget = 20;
    static constexpr double kKeepAliveTick = 3;
    static constexpr int kKeepAliveTicks = 10;

    ChatClientBase();
    ~ChatClientBase() override;

    // Class-level: the server of every later connection. True when the address changed.
    static bool SetServer(std::string address, std::string port);
    static const std::string& pAddress() { return _address; }
    static const std::string& pPort() { return _port; }
    // "ws://" + address + ":" + port; an address that already names ws:// or wss:// keeps it.
    static std::string Url();

    bool IsConnected() const { return _isConnected; }
    bool IsJoinRoom() const { return _isJoinRoom; }
    virtual bool IsValid() const { return _client != nullptr && _room != nullptr; }
    std::string GetClientId() const;

    void Connect();
    void JoinRoom();
    void LeaveRoom(std::function<void()> onLeft = nullptr);
    void Disconnect();
    void Close();
    void ClearMessage();
    // The rooms of a name on the chat server, when connected; false (no call) otherwise.
    bool GetAvailableRooms(const std::string& roomName,
                           std::function<void(const std::vector<engine::net::RoomListing>&)> done);

    bool PlayerEvent_Chat(const std::string& text);
    bool PlayerEvent_PrivateChat(const std::string& targetClientId, const std::string& text);
    void PlayerEvent_KeepAlive();
    void SendLeave();
    void ParseData(const Map& map);

    float pKeepAliveRemainTime() const { return _keep_alive_remain_time; }
    int32_t pMaxChatReq() const { return _max_chat_req; }
    bool pGetOldChat() const { return _get_old_chat; }

protected:
    void Awake() override;
    void OnDestroy() override;

    // The common head of every line, private line and notice: "cmd", "cid", "s", "pid", "pn", "pl".
    Map Head(ChatClientCmd cmd) const;
    // Hands one map to the room; virtual so a test can stand in for the server.
    virtual bool Send(const Map& map);
    bool CanSend() const;

    bool _isConnected = false;
    bool _isJoinRoom = false;

private:
    engine::Routine CoConnect();
    engine::Routine CoKeepAlive();
    void OnClosed();
    // A received line of cmd 1 (live or recent) or 6; false when dropped.
    void ReceiveLine(const Map& line, bool recent);
    void ReceivePrivate(const Map& line);
    void ReceiveTicker(const Map& notice);
    void Broadcast(ChatLog log);

    static inline std::string _address;
    static inline std::string _port;

    std::unique_ptr<engine::net::RoomClient> _client;
    // A connection that closed inside its own event: destroyed at the next poll.
    std::unique_ptr<engine::net::RoomClient> _retired;
    std::shared_ptr<engine::net::Room> _room;
    int32_t _selected_server_id = 0;
    float _keep_alive_remain_time = 0;
    std::function<void()> _eventLeaveRoomSuccess;
    bool _get_old_chat = true;
    int32_t _max_chat_req = -1;
};

class ChatClient : public ChatClientBase<ChatClient> {
public:
    static constexpr const char* kName = "ChatClient";
    static constexpr ChatType kChatType = ChatType::Normal;
    // "{server}_{language}_app".
    static std::string RoomName();
    Map JoinOptions(const std::string& roomName) const;
    bool MayJoin() const { return true; }

    // The player leaves the world room (pause, log-out, return to the title).
    static void PlayerEvent_Leave();
    // The ticker notice of a star-6 ego weapon the player got; only in Korean.
    static bool PlayerEvent_ScrollMessage(int32_t key);
};

class GuildChatClient : public ChatClientBase<GuildChatClient> {
public:
    static constexpr const char* kName = "GuildChatClient";
    static constexpr ChatType kChatType = ChatType::Guild;
    // "{server}_{guild}_guild_app".
    static std::string RoomName();
    Map JoinOptions(const std::string& roomName) const;
    bool MayJoin() const;

    // To the player's new guild's room, once the old room's leave completed.
    void ChangeRoom();
};

// The enumeration's spelling of a language, as the world room names it ("None" without one).
const char* ChatLanguageName(int32_t language);
