#pragma once
// Loaded resources. Every asset knows the resource path it was loaded from;
// typed assets of other areas derive from Asset.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/data/ByteBuffer.h"

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;

    // The resource path without extension, e.g. "TextAsset/terms_en".
    const std::string& path() const { return _path; }
    // The last segment of the path.
    const std::string& name() const { return _name; }

    // Set by the loader registry once a load succeeds.
    void SetPath(std::string path);

private:
    std::string _path;
    std::string _name;
};

// A plain file read whole: its text and its bytes.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string bytes) : _bytes(std::move(bytes)) {}

    // The content as text; a leading UTF-8 byte-order mark is not part of it.
    std::string_view text() const;
    // The content exactly as stored.
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(_bytes.data()), _bytes.size()};
    }

private:
    std::string _bytes;
};

// A plain file read whole, for callers that only want its bytes. The bytes are
// read straight into their own buffer, never zero-filled first: table files are
// megabytes read at boot, and a large buffer reuses memory an earlier load let
// go (engine/data/ByteBuffer.h).
class BinaryAsset : public Asset {
public:
    explicit BinaryAsset(std::string_view bytes) : _bytes(bytes.size()) {
        if (!bytes.empty()) std::memcpy(_bytes.data(), bytes.data(), bytes.size());
    }
    explicit BinaryAsset(ByteBuffer bytes) : _bytes(std::move(bytes)) {}

    std::span<const uint8_t> bytes() const { return _bytes.span(); }
    size_t size() const { return _bytes.size(); }
    // Hands the bytes to a sole owner that works on them in place; the asset is
    // empty afterwards.
    ByteBuffer TakeBytes() { return std::move(_bytes); }

private:
    ByteBuffer _bytes;
};

}  // namespace engine
