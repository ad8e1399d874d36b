#pragma once
// The world and guild chat clients: components on the application object with a static
// instance each. Until the chat feature is built they are stand-ins: they hold the
// server address and say whether they are connected and in the room (never, yet).
#include <cstdint>
#include <string>

#include "core/Singleton.h"

template <class T>
class ChatClientBase : public Singleton<T> {
public:
    bool IsConnected() const { return _isConnected; }
    bool IsJoinRoom() const { return _isJoinRoom; }
    // Starts connecting to the stored server; there is none to connect to yet.
    void Connect() {}
    // Joins the room once connected; otherwise it only logs why not.
    void JoinRoom();
    // The server of the next connection; empty until one is given.
    const std::string& pAddress() const { return _address; }
    const std::string& pPort() const { return _port; }
    bool SetServer(std::string address, std::string port) {
        if (address.empty() || port.empty()) return false;
        _address = std::move(address);
        _port = std::move(port);
        return true;
    }

protected:
    bool _isConnected = false;
    bool _isJoinRoom = false;
    std::string _address;
    std::string _port;
};

class ChatClient : public ChatClientBase<ChatClient> {
public:
    static constexpr const char* kName = "ChatClient";
    // The player leaves the world room (blocked account, logout, pause): only with a
    // client that is connected.
    static void PlayerEvent_Leave();
    // The world chat's ticker notice of a weapon the player got; false, with nothing sent,
    // without a player name, a connected client or the Korean language.
    static bool PlayerEvent_ScrollMessage(int32_t key);
};

class GuildChatClient : public ChatClientBase<GuildChatClient> {
public:
    static constexpr const char* kName = "GuildChatClient";
};
