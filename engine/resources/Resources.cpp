/*
 * Turns an extensionless resource path and an asset type into a shared, cached object. A load
 * validates the path, searches the root folders in order for a file with one of the loader's
 * extensions, reads it whole, passes the bytes to the loader and caches the result under path and
 * type. Roots, cache and pending requests sit in one state object that a world reset restores,
 * while the loader table lives apart and outlasts it. Asynchronous requests go through the same
 * load, either at once or after a set number of frames counted by a pump that runs before update.
 */
#include "engine/resources/Resources.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/resources/Template.h"

namespace engine {

// Both strings are set together so the name can't drift from the path: "Sprites/ui/coin" gives the
// name "coin", and a path without a slash is its own name.
void Asset::SetPath(std::string path) {
    _path = std::move(path);
    const auto slash = _path.rfind('/');
    _name = slash == std::string::npos ? _path : _path.substr(slash + 1);
}

// The view points into the asset's own bytes, so it must not outlive the asset. Content shorter
// than three bytes is fine: substr then yields what there is and the comparison fails.
std::string_view TextAsset::text() const {
    std::string_view all = _bytes;
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    return all;
}

namespace resources {
void RegisterAtlasLoader();  // SpriteAtlas.cpp

namespace detail {
// One asynchronous load, shared between the caller's handle and the pending list. A request that
// is done with a null asset has failed or was cut off by a reset.
struct RequestState {
    std::type_index type = typeid(Asset);
    std::string path;
    int framesElapsed = 0;
    // Copied from the state's asyncFrames when the request starts, so a later SetAsyncFrames
    // leaves requests already waiting as they are.
    int framesTotal = 1;
    Missing missing = Missing::Warn;
    std::string extension;
    bool done = false;
    std::shared_ptr<Asset> asset;
};
}  // namespace detail

namespace {
namespace fs = std::filesystem;

// How one asset type is loaded. The extensions are tried in their order here, so an earlier one
// wins when a folder holds several files of the same name.
struct LoaderEntry {
    std::type_index type;
    std::string typeName;
    std::vector<std::string> extensions;
    ErasedLoader load;
    bool rawBytes = false;  // the built-in binary loader: the file goes straight into the asset
};

// What a reset clears or rebuilds.
struct State {
    std::vector<fs::path> roots;
    // The type is part of the key because one path can be loaded as several types: the same file
    // may be held as a TextAsset and as a BinaryAsset, two separate objects.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> cache;
    std::vector<std::shared_ptr<detail::RequestState>> pending;
    int asyncFrames = 0;
};

// Loaders survive world resets; everything else in State does not.
std::deque<LoaderEntry>& Loaders() {
    // A deque, because adding at its end leaves the existing entries where they are. Found and the
    // candidate lists hold plain pointers to entries, which a vector could invalidate when it
    // grows.
    static std::deque<LoaderEntry> loaders;
    return loaders;
}

// The loader for types built directly from the file's bytes. TextAsset takes over the string
// without a copy; BinaryAsset normally bypasses this through rawBytes.
template <class T>
Result<std::shared_ptr<Asset>> PlainFile(Source& source) {
    return std::shared_ptr<Asset>(std::make_shared<T>(std::move(source.bytes)));
}

const std::vector<std::string>& PlainExtensions() {
    // The empty extension comes last, so a file named exactly like the path is taken only when
    // none of the listed extensions exists in that folder.
    static const std::vector<std::string> extensions = {".txt", ".json", ".bytes", ".csv", ".xml", ".html",
                                                        ".htm", ".yaml", ".yml",   ".md",  ".bin", ""};
    return extensions;
}

// Runs its body once per process. The flag is set before registering, so a registration that came
// back here would return at once instead of recursing.
void EnsureBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLoader(typeid(TextAsset), "TextAsset", PlainExtensions(), PlainFile<TextAsset>);
    RegisterLoader(typeid(BinaryAsset), "BinaryAsset", PlainExtensions(), PlainFile<BinaryAsset>);
    // RegisterLoader stores rawBytes as false, so the flag has to be set after the registration.
    for (auto& entry : Loaders())
        if (entry.type == typeid(BinaryAsset)) entry.rawBytes = true;
    RegisterAtlasLoader();
}

State& Current();

// Puts the state back to its starting values. The environment and the executable's folder are
// consulted again, so roots set by SetRoots are lost. Assets that callers still hold stay alive
// through their shared pointers.
void ResetState(State& s) {
    // Requests still held by a caller end without an asset.
    for (auto& request : s.pending) request->done = true;
    s.pending.clear();
    s.cache.clear();
    s.roots = DefaultRoots();
    s.asyncFrames = 0;
}

// The way in to the state. The first call also hooks up the world reset and the frame pump and
// registers the built-in loaders, which is why the functions here go through it before looking up
// a loader.
State& Current() {
    static State state = [] {
        State s;
        s.roots = DefaultRoots();
        return s;
    }();
    static const bool registered = [] {
        world::RegisterReset("engine.resources", [] { ResetState(Current()); });
        frame::RegisterSystem("engine.resources.requests", frame::Phase::BeforeUpdate, PumpRequests);
        return true;
    }();
    (void)registered;
    EnsureBuiltins();
    return state;
}

const LoaderEntry* FindLoader(std::type_index type) {
    for (const auto& entry : Loaders())
        if (entry.type == type) return &entry;
    return nullptr;
}

// An open file descriptor, closed with its owner, and the size of a regular
// file once known.
struct OpenFile {
    // Negative means no file is held; the destructor closes only a real descriptor, and a
    // moved-from object goes back to -1 so that nothing is closed twice.
    int fd = -1;
    off_t size = -1;
    OpenFile() = default;
    explicit OpenFile(int d) : fd(d) {}
    OpenFile(OpenFile&& other) noexcept
        : fd(std::exchange(other.fd, -1)), size(std::exchange(other.size, -1)) {}
    // Swapping hands this object's old descriptor to the other one, whose destructor closes it.
    OpenFile& operator=(OpenFile&& other) noexcept {
        std::swap(fd, other.fd);
        std::swap(size, other.size);
        return *this;
    }
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// The result of a look-up. A null loader means nothing was found, and callers must test it before
// LoadFound, which dereferences it.
struct Found {
    const LoaderEntry* loader = nullptr;
    fs::path file;
    OpenFile open;  // the file already opened for reading, when the look-up opened it
};

// The one file of `extension` at `path`: opened at each root in turn, so the
// look-up and the read share one open.
Found ResolveExact(const State& s, const LoaderEntry& loader, std::string_view path,
                   std::string_view extension) {
    // An extension the loader doesn't list is treated as not found, without touching the disk.
    if (std::find(loader.extensions.begin(), loader.extensions.end(), extension) == loader.extensions.end())
        return {};
    std::string relative(path);
    relative.append(extension);
    for (const auto& root : s.roots) {
        fs::path file = root / relative;
        OpenFile open(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info {};
        if (open.fd < 0 || ::fstat(open.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
            continue;  // none here (a folder of that name is none either)
        open.size = info.st_size;
        return {&loader, std::move(file), std::move(open)};
    }
    return {};
}

// Roots first, then the candidate loaders' extensions in order. The folder of
// the path is opened once per root, and the candidates are looked up in it by
// their last name only: a boot load asks for many files, some not there.
Found Resolve(const State& s, const std::vector<const LoaderEntry*>& candidates, std::string_view path) {
    // For "Sprites/ui/coin" the folder is "Sprites/ui" and the leaf "coin"; without a slash the
    // folder is empty and the root itself is searched.
    const auto slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    const std::string leaf(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // The root outranks the extension: with x.json in the first root and x.txt in the second, a
    // TextAsset load takes x.json, although .txt comes earlier in the list.
    for (const auto& root : s.roots) {
        const fs::path dir = folder.empty() ? root : root / folder;
        // O_PATH gives a handle that serves only as the base for fstatat; nothing is read through
        // it.
        const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) continue;  // no such folder below this root: none of its files
        struct FdClose {
            int fd;
            ~FdClose() { ::close(fd); }
        } closer{dirFd};
        std::string name;
        for (const auto* loader : candidates) {
            for (const auto& ext : loader->extensions) {
                name.assign(leaf).append(ext);
                struct stat info {};
                // Flag 0 follows symbolic links, so a link to a regular file counts. The result
                // carries no open descriptor, and ReadWhole opens the file by its name.
                if (::fstatat(dirFd, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode))
                    return {loader, dir / name, {}};
            }
        }
    }
    return {};
}

// Every loader, those with longer (more specific) extensions first.
std::vector<const LoaderEntry*> AllLoadersBySpecificity() {
    std::vector<const LoaderEntry*> all;
    for (const auto& entry : Loaders()) all.push_back(&entry);
    auto longest = [](const LoaderEntry* e) {
        size_t n = 0;
        for (const auto& ext : e->extensions) n = std::max(n, ext.size());
        return n;
    };
    // The sort must be stable: TextAsset and BinaryAsset list the same extensions and tie, so
    // registration order decides which of them an untyped load gets.
    std::stable_sort(all.begin(), all.end(),
                     [&](const LoaderEntry* a, const LoaderEntry* b) { return longest(a) > longest(b); });
    return all;
}

// The file whole with one open, one size query and sized reads into `into(size)`,
// a buffer that is not zero-filled first where the caller can avoid it.
template <class Alloc>
Status ReadWhole(const fs::path& file, Alloc&& into, OpenFile opened = {}) {
    // Takes over the descriptor from the look-up if there is one. Its size is then already known
    // and the query below is skipped.
    OpenFile open = opened.fd >= 0 ? std::move(opened) : OpenFile(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    const int fd = open.fd;
    if (fd < 0) return Status::Fail("cannot open " + file.string());
    if (open.size < 0) {
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
            return Status::Fail("cannot read " + file.string());
        open.size = info.st_size;
    }
    // `into` must return room for at least this many bytes. An empty file skips the loop and
    // succeeds with an empty buffer.
    const auto size = static_cast<size_t>(open.size);
    char* out = into(size);
    size_t done = 0;
    // A read may deliver less than asked, so it continues from where it stopped. An interrupted
    // call is repeated; a return of 0 before `size` bytes means the file got shorter and is a
    // failure, not a short result. Bytes added after the size query are not read.
    while (done < size) {
        const ssize_t got = ::read(fd, out + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Status::Fail("cannot read " + file.string());
        done += static_cast<size_t>(got);
    }
    return Ok{};
}

// Resizing the string zero-fills it before the read, a cost ReadBinary avoids with its ByteBuffer.
Result<std::string> ReadFile(const fs::path& file, OpenFile open) {
    std::string bytes;
    auto read = ReadWhole(
        file,
        [&](size_t size) {
            bytes.resize(size);
            return bytes.data();
        },
        std::move(open));
    if (!read) return Result<std::string>::Fail(read.error());
    return bytes;
}

Result<std::shared_ptr<Asset>> ReadBinary(const fs::path& file, OpenFile open) {
    ByteBuffer bytes;
    auto read = ReadWhole(
        file,
        [&](size_t size) {
            bytes = ByteBuffer(size);
            return reinterpret_cast<char*>(bytes.data());
        },
        std::move(open));
    if (!read) return Result<std::shared_ptr<Asset>>::Fail(read.error());
    return std::shared_ptr<Asset>(std::make_shared<BinaryAsset>(std::move(bytes)));
}

// Reads the file, runs the loader and caches the asset. Read errors, loader errors, a null result
// and exceptions all end in the same place: one optional warning and a null return. Failures are
// not cached, so the next call for the path tries the disk again.
std::shared_ptr<Asset> LoadFound(State& s, Found found, std::string_view path, Missing missing) {
    std::string error;
    std::shared_ptr<Asset> asset;
    if (found.loader->rawBytes) {
        if (auto binary = ReadBinary(found.file, std::move(found.open)))
            asset = std::move(binary).value();
        else
            error = binary.error();
    } else if (auto bytes = ReadFile(found.file, std::move(found.open)); !bytes) {
        error = bytes.error();
    } else {
        Source source{std::string(path), found.file, std::move(bytes).value()};
        try {
            auto result = found.loader->load(source);
            if (!result)
                error = result.error();
            else if (!result.value())
                error = "the loader gave nothing";
            else
                asset = std::move(result).value();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown failure";
        }
    }
    if (!asset) {
        if (missing == Missing::Warn)
            log::Warning("resources: cannot load " + found.loader->typeName + " '" + std::string(path) +
                         "' from " + found.file.string() + ": " + error);
        return nullptr;
    }
    // The path is set before the asset is shared through the cache. The key uses the loader's
    // type, so an asset found by LoadAny also serves later loads of that concrete type.
    asset->SetPath(std::string(path));
    s.cache[{std::string(path), found.loader->type}] = asset;
    return asset;
}

void WarnMissing(std::string_view typeName, std::string_view path, Missing missing) {
    if (missing == Missing::Warn)
        log::Warning("resources: no " + std::string(typeName) + " at '" + std::string(path) + "'");
}

}  // namespace

// CLIENT_RESOURCE_DIR, when not empty, is the only root. Otherwise the binary folder's resources
// come before the source folder's, and so win for files present in both. The folders named by
// these variables are not checked for existence.
std::vector<fs::path> DefaultRoots() {
    std::vector<fs::path> roots;
    if (const char* dir = std::getenv("CLIENT_RESOURCE_DIR"); dir && *dir) {
        roots.emplace_back(dir);
        return roots;
    }
    const char* binary = std::getenv("CLIENT_BINARY_DIR");
    const char* source = std::getenv("CLIENT_SOURCE_DIR");
    if (binary && *binary) roots.push_back(fs::path(binary) / "resources");
    if (source && *source) roots.push_back(fs::path(source) / "resources");
    if (!roots.empty()) return roots;
    // Otherwise every resources/ folder above the executable, nearest first:
    // a build tree's copy, then the source tree's.
    std::error_code ec;
    // If the link can't be read, `ec` is set, the loop doesn't run and the relative "resources"
    // folder is the fallback.
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Five levels reach the source tree from build/<preset>/apps/client.
    for (int up = 0; up < 6 && !ec && !dir.empty(); ++up) {
        // A folder without resources/ is no error: keep climbing.
        std::error_code missing;
        if (fs::is_directory(dir / "resources", missing)) roots.push_back(dir / "resources");
        // The top folder is its own parent; without this stop it would be added again on each
        // remaining step.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    if (roots.empty()) roots.emplace_back("resources");
    return roots;
}

void SetRoot(fs::path root) {
    SetRoots({std::move(root)});
}

// The cache is dropped because its assets came from the old roots. Pending requests stay and will
// load from the new ones.
void SetRoots(std::vector<fs::path> roots) {
    auto& s = Current();
    s.roots = std::move(roots);
    s.cache.clear();
}

const std::vector<fs::path>& Roots() {
    return Current().roots;
}

// Keeps look-ups below the roots. A leading slash must go because joining an absolute path to a
// root discards the root, and a null character would cut the name short in the system calls. In
// "a//b" the second segment runs from 2 to 2, is empty and fails the path.
bool IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const auto segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

void RegisterLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                    ErasedLoader load) {
    // A second registration for a type replaces the entry in place: it keeps its position in the
    // search order but loses rawBytes, so a custom BinaryAsset loader really gets called. Assets
    // already cached are left alone.
    for (auto& entry : Loaders()) {
        if (entry.type == type) {
            entry = {type, std::move(typeName), std::move(extensions), std::move(load), false};
            return;
        }
    }
    Loaders().push_back({type, std::move(typeName), std::move(extensions), std::move(load), false});
}

bool HasLoader(std::type_index type) {
    // Called for its side effect: it registers the built-ins, so they are found even when this is
    // the first call made here.
    Current();
    return FindLoader(type) != nullptr;
}

namespace detail {
std::shared_ptr<Asset> Load(std::type_index type, std::string_view path, Missing missing,
                            std::string_view extension) {
    auto& s = Current();
    // Asset and Template have their own routes and are diverted before the loader search. Neither
    // route uses the requested extension.
    if (type == std::type_index(typeid(Asset))) return LoadAny(path, missing);
    if (type == std::type_index(typeid(Template))) return LoadTemplate(path, missing);
    const auto* loader = FindLoader(type);
    if (!loader) {
        if (missing == Missing::Warn)
            log::Warning("resources: no loader for the type asked for '" + std::string(path) + "' (" +
                         type.name() + ")");
        return nullptr;
    }
    if (!IsValidPath(path)) {
        WarnMissing(loader->typeName, path, missing);
        return nullptr;
    }
    if (auto it = s.cache.find({std::string(path), type}); it != s.cache.end()) return it->second;
    auto found = extension.empty() ? Resolve(s, {loader}, path) : ResolveExact(s, *loader, path, extension);
    if (!found.loader) {
        WarnMissing(loader->typeName, path, missing);
        return nullptr;
    }
    return LoadFound(s, std::move(found), path, missing);
}
}  // namespace detail

std::shared_ptr<Asset> LoadAny(std::string_view path, Missing missing) {
    auto& s = Current();
    if (!IsValidPath(path)) {
        WarnMissing("resource", path, missing);
        return nullptr;
    }
    // The file is looked up before the cache, since the cache key needs the type and only the
    // matching loader tells it. Even a cached asset is therefore returned from here only while a
    // file for it is found.
    auto found = Resolve(s, AllLoadersBySpecificity(), path);
    if (!found.loader) {
        // A template is tried only when no file matches, and quietly, so a complete miss logs one
        // warning instead of two.
        if (auto made = LoadTemplate(path, Missing::Quiet)) return made;
        WarnMissing("resource", path, missing);
        return nullptr;
    }
    if (auto it = s.cache.find({std::string(path), found.loader->type}); it != s.cache.end())
        return it->second;
    return LoadFound(s, std::move(found), path, missing);
}

// Tells whether there is something to load, without loading it: a file that exists but that its
// loader would reject still counts. A cached asset counts even if its file has since gone.
bool Exists(std::type_index type, std::string_view path) {
    auto& s = Current();
    if (!IsValidPath(path)) return false;
    if (type == std::type_index(typeid(Template))) return HasTemplate(path);
    if (type == std::type_index(typeid(Asset)))
        return HasTemplate(path) || Resolve(s, AllLoadersBySpecificity(), path).loader != nullptr;
    const auto* loader = FindLoader(type);
    if (!loader) return false;
    if (s.cache.count({std::string(path), type})) return true;
    return Resolve(s, {loader}, path).loader != nullptr;
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension) {
    std::vector<std::string> names;
    if (!folder.empty() && !IsValidPath(folder)) return names;
    for (const auto& root : Current().roots) {
        const fs::path dir = folder.empty() ? root : root / folder;
        DIR* listing = ::opendir(dir.c_str());
        if (!listing) continue;  // no such folder below this root
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            // A name must be longer than the extension, so a file called just ".json" is not
            // listed for ".json". An empty extension lists all regular files.
            if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
            bool regular = entry->d_type == DT_REG;
            // Some file systems don't report the type, and a link reports only that it is a link;
            // both need a query that follows to the target.
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat info {};
                regular = ::fstatat(::dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
            }
            if (regular) names.emplace_back(name);
        }
        ::closedir(listing);
    }
    // Roots can hold the same name, so duplicates are merged. Sorting comes first because unique
    // removes only neighbours, and it also makes the order independent of the file system.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Drops the path's entries for all types. Holders keep their asset, and a later load creates a
// second, separate object.
void Unload(std::string_view path) {
    auto& cache = Current().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->first.first == path)
            it = cache.erase(it);
        else
            ++it;
    }
}

void ClearCache() {
    Current().cache.clear();
}
size_t CachedCount() {
    return Current().cache.size();
}

namespace detail {
// With asyncFrames at 0 the request is complete on return and never enters the pending list.
std::shared_ptr<RequestState> StartRequest(std::type_index type, std::string_view path, Missing missing,
                                           std::string_view extension) {
    auto& s = Current();
    auto state = std::make_shared<RequestState>();
    state->type = type;
    state->path = std::string(path);
    state->framesTotal = s.asyncFrames;
    state->missing = missing;
    state->extension = std::string(extension);
    if (s.asyncFrames == 0) {
        // The bytes are at hand: waiting a frame for them would only cost the frame.
        state->asset = detail::Load(type, path, missing, extension);
        state->done = true;
        return state;
    }
    s.pending.push_back(state);
    return state;
}
bool RequestDone(const RequestState& state) {
    return state.done;
}
// With four frames in total, three pumps give 3/4 = 0.75, and the fourth loads and makes it 1. A
// failed request also reports 1, so success shows only in the asset.
float RequestProgress(const RequestState& state) {
    if (state.done) return 1.0f;
    if (state.framesTotal <= 0) return 0.0f;
    return static_cast<float>(state.framesElapsed) / static_cast<float>(state.framesTotal);
}
std::shared_ptr<Asset> RequestAsset(const RequestState& state) {
    return state.done ? state.asset : nullptr;
}
}  // namespace detail

void SetAsyncFrames(int frames) {
    // Negative counts become 0, which means loading at once.
    Current().asyncFrames = std::max(0, frames);
}

void PumpRequests() {
    auto& s = Current();
    // Loads may start further requests; those wait for the next frame.
    auto batch = std::move(s.pending);
    // Waiting requests and ones started during a load are added to this list while the loop walks
    // the separate batch, so the additions can't invalidate the iteration.
    s.pending.clear();
    for (auto& request : batch) {
        if (request->done) continue;
        // The count goes up before the test, so a request with framesTotal 1 loads on its first
        // pump.
        if (++request->framesElapsed < request->framesTotal) {
            s.pending.push_back(request);
            continue;
        }
        request->asset = detail::Load(request->type, request->path, request->missing, request->extension);
        request->done = true;
    }
}

size_t PendingRequests() {
    return Current().pending.size();
}

}  // namespace resources
}  // namespace engine
