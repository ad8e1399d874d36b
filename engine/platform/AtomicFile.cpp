#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/base/World.h"

namespace engine::platform {
namespace {
namespace fs = std::filesystem;

std::function<bool(const fs::path&)>& Hook() {
    static std::function<bool(const fs::path&)> hook;
    return hook;
}

Status Fail(const std::string& what, const fs::path& file, int error) {
    return Status::Fail(what + " " + file.string() + ": " + std::strerror(error));
}

Status WriteAll(int fd, std::string_view bytes, const fs::path& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail("cannot write", file, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (::fsync(fd) != 0) return Fail("cannot flush", file, errno);
    return Ok{};
}

// The rename is only durable once the folder's entry is flushed too.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

fs::path TemporaryFileFor(const fs::path& file) {
    fs::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

Status WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) return Status::Fail("cannot create the folder " + folder.string() + ": " + ec.message());
    }
    const fs::path temporary = TemporaryFileFor(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail("cannot create", temporary, errno);
    Status written = WriteAll(fd, bytes, temporary);
    if (::close(fd) != 0 && written) written = Fail("cannot close", temporary, errno);
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    if (Hook() && !Hook()(temporary)) return Status::Fail("interrupted before replacing " + file.string());
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail("cannot replace", file, error);
    }
    SyncFolder(folder);
    return Ok{};
}

void SetBeforeRenameHook(std::function<bool(const fs::path&)> hook) {
    world::RegisterReset("engine.platform.atomic_file", [] { Hook() = nullptr; });
    Hook() = std::move(hook);
}

}  // namespace engine::platform
