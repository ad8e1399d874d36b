// Any bytes as what the devserver reads from a request: the URL-encoded form, its
// sealed envelope, and (sealed here, since random bytes never decrypt) the JSON text
// inside an envelope. Refused with a message, or a JSON object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/data/Crypto.h"
#include "engine/net/Form.h"
#include "tools/devserver/Envelope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetConsoleLevel(engine::log::Level::Exception), true);
    (void)quiet;
    static const devserver::Cipher cipher = [] {
        devserver::Cipher c;
        const std::string key = "FuzzPassphrase16", iv = "FuzzIv08";
        c.key.assign(key.begin(), key.end());
        c.iv.assign(iv.begin(), iv.end());
        return c;
    }();
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        auto form = engine::net::DecodeForm(rest);
        if (!form) return 0;
        if (const std::string* request = engine::net::FindField(*form, "request")) {
            auto opened = devserver::OpenEnvelope(cipher, *request);
            if (opened && !opened->is_object()) __builtin_trap();
        }
        return 0;
    }
    auto sealed = engine::crypto::TripleDesCbcEncrypt(cipher.key, cipher.iv, engine::crypto::AsBytes(rest));
    if (!sealed) return 0;
    auto opened = devserver::OpenEnvelope(cipher, engine::crypto::Base64Encode(*sealed));
    if (!opened) return 0;
    if (!opened->is_object()) __builtin_trap();
    // What the server answers with must write and read back.
    const std::string text = opened->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    auto again = devserver::OpenEnvelope(cipher, devserver::SealEnvelope(cipher, *opened));
    if (!again) __builtin_trap();
    (void)text;
    return 0;
}
