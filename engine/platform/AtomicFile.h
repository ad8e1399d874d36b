#pragma once
// Whole-file writes that an interruption cannot half-do: the bytes go to a
// temporary file beside the target, are flushed to the disk, and only then
// replace the target by a rename. A crash leaves either the old file or the new.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine::platform {

// Creates missing parent folders. On failure the target is untouched and the
// temporary file removed.
Status WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The temporary file a write of `file` uses.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

// Tests: called after the temporary file is written and flushed, before the
// rename; returning false stops there as a crash would (the temporary file
// stays, the write reports failure). An empty function removes the hook.
void SetBeforeRenameHook(std::function<bool(const std::filesystem::path& temporary)> hook);

// Reads a whole file that must be a regular one: none when nothing is at the path;
// a failure naming the problem when something else is there (a folder, a FIFO, a
// device) or it cannot be read. Never blocks on a FIFO and never throws.
Result<std::optional<std::string>> ReadRegularFile(const std::filesystem::path& file);

// Moves a file the program refused out of the way of its next write, to
// "<file>.damaged" (an older copy there is replaced); the new path, or why not.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file);

}  // namespace engine::platform
