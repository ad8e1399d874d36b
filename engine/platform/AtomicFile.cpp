/*
 * Replaces files through a temporary sibling and reads them back, reporting system errors as
 * values. A write creates the folders, writes and flushes the sibling, closes it, asks the hook,
 * renames, and then flushes the folder. That order keeps half-written bytes from ever standing
 * under the target's name. The hook is the one piece of shared state.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// The error number is passed in because cleanup calls such as close and unlink may change errno
// before the text is built.
Status Fail(const std::string& what, const fs::path& file, int error) {
    return Status::Fail(what + " " + file.string() + ": " + std::strerror(error));
}

Status WriteAll(int fd, std::string_view bytes, const fs::path& file) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than offered: of 10 bytes with 4 taken, the next round
        // offers the remaining 6.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal came before any byte was written, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return Fail("cannot write", file, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    // Without this flush the rename could reach the disk before the data, leaving an empty or
    // partial target after a power loss.
    if (::fsync(fd) != 0) return Fail("cannot flush", file, errno);
    return Ok{};
}

// The rename is only durable once the folder's entry is flushed too.
void SyncFolder(const fs::path& folder) {
    // An empty folder means a bare file name, which lies in the working directory. Failures are
    // ignored here because the new file is already in place.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

fs::path TemporaryFileFor(const fs::path& file) {
    fs::path temporary = file;
    // Appends to the name itself, so "a/b.json" gives "a/b.json.tmp". Staying in the same folder
    // keeps both on one file system, which rename needs.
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
    // Truncation discards what an interrupted write left behind. The owner-only mode carries over
    // to the target with the rename.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail("cannot create", temporary, errno);
    Status written = WriteAll(fd, bytes, temporary);
    // A close error is reported only when the write succeeded, so the first error wins.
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

Result<std::optional<std::string>> ReadRegularFile(const fs::path& file) {
    using R = Result<std::optional<std::string>>;
    // Non-blocking, so a FIFO at the path cannot hold the open; the type check follows.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so nothing can exist there either.
        // Both cases are a success without a value.
        if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>{};
        return R::Fail("cannot open " + file.string() + ": " + std::strerror(errno));
    }
    struct stat info {};
    // The type is asked of the open descriptor, not the path, so it describes the very file that
    // is read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return R::Fail(file.string() + (folder ? " is a folder" : " is not a regular file"));
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return R::Fail("cannot read " + file.string() + ": " + std::strerror(error));
        }
        // Zero bytes mark the end. An empty file therefore gives an empty string, which callers
        // can tell from no file.
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return std::optional<std::string>(std::move(bytes));
}

Result<fs::path> MoveAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".damaged";
    std::error_code ec;
    // A folder left there by an earlier move would refuse the rename.
    if (fs::is_directory(fs::symlink_status(aside, ec))) fs::remove_all(aside, ec);
    // A plain file or link already there is replaced by the rename itself. The call sets ec
    // afresh, so errors from the cleanup above do not count by themselves.
    fs::rename(file, aside, ec);
    if (ec) return Result<fs::path>::Fail("cannot move " + file.string() + " aside: " + ec.message());
    return aside;
}

}  // namespace engine::platform
