#include "guild/ChatClient.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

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

bool ChatClient::PlayerEvent_ScrollMessage(int32_t key) {
    ChatClient* client = Instance();
    if (GameData::Instance().GetPlayerName().empty() || client == nullptr || !client->_isConnected ||
        TableManager::pLanguageType() != ELanguage::Korean)
        return false;
    // The chat connection that would carry it is not built yet: the notice is only logged.
    engine::log::Info("ChatClient: ticker notice of weapon " + std::to_string(key));
    return true;
}
