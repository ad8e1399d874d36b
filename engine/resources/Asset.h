#pragma once
// Loaded resources. Every asset knows the resource path it was loaded from;
// typed assets of other areas derive from Asset.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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
// megabytes read at boot.
class BinaryAsset : public Asset {
public:
    explicit BinaryAsset(std::string_view bytes)
        : _bytes(std::make_unique_for_overwrite<uint8_t[]>(bytes.size())), _size(bytes.size()) {
        if (_size) std::memcpy(_bytes.get(), bytes.data(), _size);
    }
    BinaryAsset(std::unique_ptr<uint8_t[]> bytes, size_t size) : _bytes(std::move(bytes)), _size(size) {}

    std::span<const uint8_t> bytes() const { return {_bytes.get(), _size}; }
    size_t size() const { return _size; }
    // Hands the bytes to a sole owner that works on them in place; the asset is
    // empty afterwards.
    std::unique_ptr<uint8_t[]> TakeBytes() {
        _size = 0;
        return std::move(_bytes);
    }

private:
    std::unique_ptr<uint8_t[]> _bytes;
    size_t _size = 0;
};

}  // namespace engine
