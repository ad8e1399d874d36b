#include "guild/ChatClient.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

template <class T>
void ChatClientBase<T>::JoinRoom() {
    if (!_isConnected || _isJoinRoom) {
        engine::log::Info(std::string(T::kName) + ": no room to join (" +
                          (_isConnected ? "already in it" : "not connected") + ")");
        return;
    }
    _isJoinRoom = true;
}

template class ChatClientBase<ChatClient>;
template class ChatClientBase<GuildChatClient>;

void ChatClient::PlayerEvent_Leave() {
    ChatClient* client = Instance();
    if (client == nullptr || !client->_isConnected) return;
    client->_isJoinRoom = false;
}
