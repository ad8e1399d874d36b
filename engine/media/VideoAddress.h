#pragma once
// Videos addressed as files. A packaged asset's address,
// "jar:file://<package>!/assets/<folders/>name.ext", names the video manifest
// "Videos/<folders/>name" below the resource root: ".../assets/GooglePlay_Logo.mp4"
// is Videos/GooglePlay_Logo.video.json. Nothing here reads outside the resource root.
//
//   auto file = engine::media::LoadFile(address);
//   while (!file.isDone()) co_await engine::NextFrame();
//   if (!file.error().empty()) { /* skip the video */ }
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::media {

// The resource path of the video that a packaged asset's address names; none for
// any other address, or for a file part that is no valid resource path.
std::optional<std::string> VideoPathOf(std::string_view address);

// A video file read by its address, as a download of it would be: done from the
// next frame on (later while the resources simulate a slow medium), with an error
// text when the address names no file that can be read. Copies share the request.
class FileRequest {
public:
    FileRequest() = default;
    bool isDone() const;
    // Empty while not done and on success.
    const std::string& error() const;
    const std::string& address() const;

    struct State;
    explicit FileRequest(std::shared_ptr<State> state) : _state(std::move(state)) {}

private:
    std::shared_ptr<State> _state;
};

FileRequest LoadFile(std::string_view address);

}  // namespace engine::media
