#pragma once
// The accounts and sessions kept in a file, so that a restarted server still knows
// its players and their sessions.
#include <filesystem>
#include <string>

namespace devserver {

class State;

class StateFile {
public:
    explicit StateFile(std::filesystem::path path) : _path(std::move(path)) {}

    // Reads the file into `state`. No file: nothing to read. A damaged one is moved
    // aside to "<file>.damaged" and the server starts empty; it never stops the start.
    void Load(State& state);
    // Writes what changed since the last write: to a temporary file beside it, then
    // renamed over it, so a kill never leaves half a file.
    void SaveIfChanged(State& state);

private:
    std::filesystem::path _path;
    std::string _written;
    bool _failing = false;
};

}  // namespace devserver
