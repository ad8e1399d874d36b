/*
 * Turns a packaged asset's address into a resource path and reads the manifest there as raw bytes,
 * without parsing it. LoadFile maps the address and starts the read at once; isDone and error then
 * poll the state that the copies of a request share. A request is done only when a later frame has
 * begun and no read is pending.
 */
#include "engine/media/VideoAddress.h"

#include "engine/frame/Time.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine::media {
namespace {

constexpr std::string_view kScheme = "jar:file://";
constexpr std::string_view kAssets = "!/assets/";
constexpr std::string_view kVideoFolder = "Videos/";
// The manifest beside which a packaged video stands (read as plain bytes: ".video" + ".json").
constexpr std::string_view kManifestStem = ".video";

}  // namespace

struct FileRequest::State {
    std::string address;
    int64_t startFrame = 0;
    std::optional<std::string> path;
    resources::Request<BinaryAsset> read;
    mutable std::optional<std::string> error;  // set once done
};

std::optional<std::string> VideoPathOf(std::string_view address) {
    if (!address.starts_with(kScheme)) return std::nullopt;
    const size_t assets = address.find(kAssets, kScheme.size());
    if (assets == std::string_view::npos) return std::nullopt;
    std::string_view file = address.substr(assets + kAssets.size());
    // The extension of the last segment goes; the folders stay.
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    // A dot counts only after the last slash: "a.b/clip.mp4" becomes "a.b/clip", while "a.b/clip"
    // stays whole.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        file = file.substr(0, dot);
    std::string path = std::string(kVideoFolder) + std::string(file);
    // Emptiness is tested on the file part, because path already holds the folder prefix and is
    // never empty.
    if (file.empty() || !resources::IsValidPath(path)) return std::nullopt;
    return path;
}

FileRequest LoadFile(std::string_view address) {
    auto state = std::make_shared<FileRequest::State>();
    state->address = std::string(address);
    state->startFrame = Time::frameCount();
    state->path = VideoPathOf(address);
    // Without a path no read starts; isDone takes an invalid read as finished, so the bad address
    // is reported from the next frame.
    if (state->path)
        state->read = resources::LoadAsync<BinaryAsset>(*state->path + std::string(kManifestStem),
                                                        resources::Missing::Quiet, ".json");
    return FileRequest(std::move(state));
}

bool FileRequest::isDone() const {
    if (!_state) return false;
    // A request made in frame 10 is not done before frame 11, even if its read finished at once.
    if (Time::frameCount() <= _state->startFrame) return false;
    return !_state->read.valid() || _state->read.isDone();
}

const std::string& FileRequest::error() const {
    static const std::string none;
    if (!isDone()) return none;
    // Unset means the outcome was not worked out yet, an empty string means success; the text is
    // built once and kept.
    if (!_state->error) {
        if (!_state->path)
            _state->error = "unsupported address: " + _state->address;
        else if (!_state->read.asset())
            _state->error = "cannot read " + _state->address;
        else
            _state->error = std::string();
    }
    return *_state->error;
}

const std::string& FileRequest::address() const {
    static const std::string none;
    return _state ? _state->address : none;
}

}  // namespace engine::media
