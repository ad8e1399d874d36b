#include "Envelope.h"

#include "engine/data/Json.h"

namespace devserver {

using engine::Result;
using Json = nlohmann::ordered_json;

Result<Json> OpenEnvelope(const Cipher& cipher, std::string_view request) {
    auto bytes = engine::crypto::Base64Decode(request);
    if (!bytes) return Result<Json>::Fail("request is not valid Base64: " + bytes.error());
    auto plain = engine::crypto::TripleDesCbcDecrypt(cipher.key, cipher.iv, *bytes);
    if (!plain) return Result<Json>::Fail("request could not be decrypted: " + plain.error());
    // The guarded reader: depth and UTF-8 are checked before anything recurses.
    auto json = engine::json::ParseOrdered(
        std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    if (!json) return Result<Json>::Fail("request is not a JSON object: " + json.error());
    if (!json->is_object()) return Result<Json>::Fail("request is not a JSON object");
    return std::move(json).value();
}

std::string SealEnvelope(const Cipher& cipher, const Json& request) {
    auto sealed = engine::crypto::TripleDesCbcEncrypt(
        cipher.key, cipher.iv,
        engine::crypto::AsBytes(request.dump(-1, ' ', false, Json::error_handler_t::replace)));
    return sealed ? engine::crypto::Base64Encode(*sealed) : std::string{};
}

}  // namespace devserver
