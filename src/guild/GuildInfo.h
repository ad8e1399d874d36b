#pragma once
// A guild as the client knows it. Stand-in: only the name the stage ranking shows; the
// guild screens bring the rest of the record later.
#include <string>

struct GuildInfo {
    std::string _name;
};
