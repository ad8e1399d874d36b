#pragma once
// The accounts, sessions, feature records and kept answers in an SQLite database, so
// that a restarted server still knows its players, their sessions and the answers it
// owes them. Written before answers go out, once for the requests answered together.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "StateDb.h"
#include "handlers/Accounts.h"

namespace devserver {

class State;

class StateFile {
public:
    // `importFrom`: a JSON state file of the earlier form, taken in when the database
    // is new and then renamed to "<file>.imported".
    explicit StateFile(std::filesystem::path path, std::filesystem::path importFrom = {})
        : _path(std::move(path)), _importFrom(std::move(importFrom)) {}

    // Reads the database into `state`; it never stops the start. A file at the path in
    // the earlier JSON form is imported in its place (kept as "<file>.imported"). A
    // damaged file is moved aside to "<file>.damaged" and the server starts empty; a
    // record out of range is kept aside in the database, logged and not loaded.
    void Load(State& state);
    // One transaction with the rows that changed since the last write; the marks of
    // delivered answers only `withMarks`.
    void SaveIfChanged(State& state, bool withMarks = true);

private:
    void Import(const std::filesystem::path& json, State& state);
    void MoveAside(const std::string& problem);
    void OpenEmpty();

    std::filesystem::path _path;
    std::filesystem::path _importFrom;
    std::optional<StateDb> _db;
    Tables _written;
    bool _failing = false;
};

}  // namespace devserver
