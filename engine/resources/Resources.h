#pragma once
// Loading resources by path below the resource root.
//
// A resource path has no extension and uses "/" ("Atlas/UI", "Tables/_105_stage").
// Each asset type has a loader registered with the file extensions it reads
// (".atlas.json"); a load tries those extensions below each root in turn.
// Plain files (.txt, .json, .bytes, ...) load as TextAsset or BinaryAsset.
// Loaded assets are cached by path and type until unloaded or the world resets.
// A path that does not load gives none and exactly one warning line.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Result.h"
#include "engine/resources/Asset.h"

namespace engine::resources {

// ---- the resource root ---------------------------------------------------
// Loads search the roots in order; the first that holds the path wins.
// Default: $CLIENT_RESOURCE_DIR when set, else the build tree's resources/
// (built tables) followed by the source tree's resources/.
void SetRoot(std::filesystem::path root);
void SetRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& Roots();
std::vector<std::filesystem::path> DefaultRoots();

// Whether `path` is a well-formed resource path: relative, "/"-separated, no
// empty, "." or ".." segments, no backslash or NUL. Only such paths are looked up.
bool IsValidPath(std::string_view path);

// ---- loaders ---------------------------------------------------------------
// What a loader is given: the path asked for, the file found and its bytes.
struct Source {
    std::string path;
    std::filesystem::path file;
    std::string bytes;
};

// An erased loader may take the bytes out of the source; typed loaders see it const.
using ErasedLoader = std::function<Result<std::shared_ptr<Asset>>(Source&)>;

// Registers (or replaces) the loader of an asset type. `typeName` appears in
// log lines; `extensions` are full suffixes with their dot (".clip.json").
// Loaders are code, not state: a world reset keeps them.
void RegisterLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                    ErasedLoader load);

template <class T>
void RegisterLoader(std::string typeName, std::vector<std::string> extensions,
                    std::function<Result<std::shared_ptr<T>>(const Source&)> load) {
    static_assert(std::is_base_of_v<Asset, T>);
    RegisterLoader(std::type_index(typeid(T)), std::move(typeName), std::move(extensions),
                   [load = std::move(load)](Source& source) -> Result<std::shared_ptr<Asset>> {
                       auto result = load(source);
                       if (!result) return Result<std::shared_ptr<Asset>>::Fail(result.error());
                       return std::shared_ptr<Asset>(std::move(result).value());
                   });
}

bool HasLoader(std::type_index type);

// ---- loading ---------------------------------------------------------------
enum class Missing {
    Warn,   // a failed load writes one warning line
    Quiet,  // for probes whose caller reports (or expects) the absence itself
};

namespace detail {
std::shared_ptr<Asset> Load(std::type_index type, std::string_view path, Missing missing,
                            std::string_view extension = {});
}

// The asset of type T at `path`, or none. With an `extension` (one of T's
// loader's, ".bytes"), only the file of that kind is looked for below each
// root: a caller that knows its files' kind probes for no others.
template <class T>
std::shared_ptr<T> Load(std::string_view path, Missing missing = Missing::Warn,
                        std::string_view extension = {}) {
    return std::static_pointer_cast<T>(detail::Load(std::type_index(typeid(T)), path, missing, extension));
}

// The asset at `path` of whichever type has a file there (longest extension first), or none.
std::shared_ptr<Asset> LoadAny(std::string_view path, Missing missing = Missing::Warn);

// Whether a file for type T exists at `path` (no load, no log line).
bool Exists(std::type_index type, std::string_view path);
template <class T>
bool Exists(std::string_view path) {
    return Exists(std::type_index(typeid(T)), path);
}

// The names of the regular files right in `folder` under any root whose names end
// in `extension` (kept in the name), each once. For a caller about to ask for many
// files there, some of them absent: one listing instead of a look-up each.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension);

// Forgets cached assets; holders keep theirs alive.
void Unload(std::string_view path);
void ClearCache();
size_t CachedCount();

// ---- asynchronous loading ------------------------------------------------
namespace detail {
struct RequestState;
}

// A load in progress, polled once per frame. Copies share the same request.
template <class T>
class Request {
public:
    Request() = default;
    explicit Request(std::shared_ptr<detail::RequestState> state) : _state(std::move(state)) {}

    bool valid() const { return _state != nullptr; }
    bool isDone() const;
    // 0 until the load starts, 1 once done.
    float progress() const;
    // The asset once done; none before, and none when the load failed.
    std::shared_ptr<T> asset() const;

private:
    std::shared_ptr<detail::RequestState> _state;
};

namespace detail {
std::shared_ptr<RequestState> StartRequest(std::type_index type, std::string_view path, Missing missing,
                                           std::string_view extension = {});
bool RequestDone(const RequestState& state);
float RequestProgress(const RequestState& state);
std::shared_ptr<Asset> RequestAsset(const RequestState& state);
}  // namespace detail

// Starts loading `path` as T. A file whose bytes are at hand (every local file,
// with the default of no simulated frames) is read inside this call, so the
// request is done when it returns; otherwise it completes during a later frame.
// `missing` says whether an absent or unreadable resource writes its warning.
// `extension` as for Load.
template <class T>
Request<T> LoadAsync(std::string_view path, Missing missing = Missing::Warn,
                     std::string_view extension = {}) {
    return Request<T>(detail::StartRequest(std::type_index(typeid(T)), path, missing, extension));
}

// How many frames an asynchronous load takes: 0 (the default) for a load that is
// done at once; more simulate a slow medium, for tests.
void SetAsyncFrames(int frames);
// Advances every pending request by one frame. The frame loop calls it once
// per frame; tests without a frame loop may call it themselves.
void PumpRequests();
size_t PendingRequests();

template <class T>
bool Request<T>::isDone() const {
    return _state && detail::RequestDone(*_state);
}
template <class T>
float Request<T>::progress() const {
    return _state ? detail::RequestProgress(*_state) : 0.0f;
}
template <class T>
std::shared_ptr<T> Request<T>::asset() const {
    return _state ? std::static_pointer_cast<T>(detail::RequestAsset(*_state)) : nullptr;
}

}  // namespace engine::resources
