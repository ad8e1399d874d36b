#pragma once
// One chat line as the chat window shows it, the two chats and the "cmd" of every wire map.
#include <cstdint>
#include <string>

enum class ChatType : int32_t { Normal = 0, Guild = 1 };

enum class ChatClientCmd : int32_t {
    None = 0,
    PlayerChat = 1,
    PlayerLeave = 2,
    PlayerKeepAlive = 3,
    PlayerOldChat = 4,
    PlayerChatScrollMsg = 5,
    PlayerPrivateChat = 6,
    Error_NotConnectedPlayer = 10000,
};

class ChatLog {
public:
    ChatLog() = default;
    ChatLog(ChatType chatType, std::string clientId, std::string playerName, std::string playerLevel,
            std::string message, bool isPrivate, bool isError)
        : chat_type(chatType),
          client_id(std::move(clientId)),
          player_name(std::move(playerName)),
          player_level(std::move(playerLevel)),
          msg(std::move(message)),
          is_private(isPrivate),
          is_error_msg(isError) {}
    virtual ~ChatLog() = default;

    ChatType chat_type = ChatType::Normal;
    std::string client_id;
    std::string player_name;
    std::string player_level;
    std::string msg;
    bool is_private = false;
    bool is_error_msg = false;
    // The height of its row in the chat lists, measured once when first shown (0: not yet).
    float fitted_height = 0;
};
