#pragma once
// The request envelope: form field "request" = Base64(3DES-CBC(JSON text)).
#include <nlohmann/json.hpp>

#include <string_view>

#include "engine/base/Result.h"
#include "engine/data/Crypto.h"

namespace devserver {

struct Cipher {
    engine::crypto::Bytes key;  // the 16 bytes of the passphrase (two-key triple DES)
    engine::crypto::Bytes iv;   // the 8 bytes of the IV text
};

// Each failure names the step that refused the input.
engine::Result<nlohmann::ordered_json> OpenEnvelope(const Cipher& cipher, std::string_view request);
std::string SealEnvelope(const Cipher& cipher, const nlohmann::ordered_json& request);

}  // namespace devserver
