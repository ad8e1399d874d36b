#pragma once
// The chat clients (world and guild rooms). Until the chat feature is built this is a
// stand-in: the operations other features call exist and do nothing.
namespace ChatClient {

// The player leaves every chat room (blocked account, logout).
void PlayerEvent_Leave();

}  // namespace ChatClient
