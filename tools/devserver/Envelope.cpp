#include "Envelope.h"

namespace devserver {

using engine::Result;
using Json = nlohmann::ordered_json;

Result<Json> OpenEnvelope(const Cipher& cipher, std::string_view request) {
    auto bytes = engine::crypto::Base64Decode(request);
    if (!bytes) return Result<Json>::Fail("request is not valid Base64: " + bytes.error());
    auto plain = engine::crypto::TripleDesCbcDecrypt(cipher.key, cipher.iv, *bytes);
    if (!plain) return Result<Json>::Fail("request could not be decrypted: " + plain.error());
    auto json = Json::parse(plain->begin(), plain->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return Result<Json>::Fail("request is not a JSON object");
    return json;
}

std::string SealEnvelope(const Cipher& cipher, const Json& request) {
    auto sealed = engine::crypto::TripleDesCbcEncrypt(
        cipher.key, cipher.iv,
        engine::crypto::AsBytes(request.dump(-1, ' ', false, Json::error_handler_t::replace)));
    return sealed ? engine::crypto::Base64Encode(*sealed) : std::string{};
}

}  // namespace devserver
