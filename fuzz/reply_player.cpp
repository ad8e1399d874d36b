// Any bytes as the reply of the player download: the strict reply reader refuses it
// as a whole (a reply error, never a crash), or the checks pass and it is applied.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/PlayerDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetConsoleLevel(engine::log::Level::Exception), true);
    (void)quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (auto parsed = engine::json::Parse(body); parsed && parsed->is_object())
        (void)PlayerDownload::Check(*parsed);
    try {
        const ReplyReader reply = ReplyReader::Parse(body, "/get_player");
        (void)reply.Object("data");
    } catch (const WebClient::ReplyError&) {
    }
    GameData::Instance().Init(true);
    try {
        PlayerDownload::Apply(body, [](bool, bool) {});
    } catch (const WebClient::ReplyError&) {
    }
    return 0;
}
