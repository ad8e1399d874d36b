#include "guild/ChatClient.h"

namespace ChatClient {

void PlayerEvent_Leave() {}

}  // namespace ChatClient
