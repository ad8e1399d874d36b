#include "StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "State.h"
#include "engine/base/Log.h"
#include "handlers/Accounts.h"

namespace devserver {

namespace log = engine::log;

namespace {

constexpr int kFormat = 1;

std::string Text(State& state) {
    const nlohmann::json doc = {
        {"format", kFormat}, {"accounts", Accounts::Of(state).Save()}, {"sessions", state.sessions.Save()}};
    return doc.dump(1) + "\n";
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void StateFile::Load(State& state) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(_path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;
    std::string problem;
    if (status.type() != std::filesystem::file_type::regular) {
        problem = "not a regular file";
    } else {
        std::ifstream in(_path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problem = "not a JSON object";
        } else if (doc.value("format", 0) != kFormat || !doc.contains("accounts") ||
                   !doc.contains("sessions")) {
            problem = "not a state file of this server";
        } else {
            Sessions sessions;
            try {
                sessions.Restore(doc["sessions"]);
            } catch (const nlohmann::json::exception& e) {
                problem = std::string("sessions: ") + e.what();
            }
            if (problem.empty()) {
                if (auto restored = Accounts::Of(state).Restore(doc["accounts"]); !restored) {
                    problem = restored.error();
                } else {
                    state.sessions = std::move(sessions);
                    _written = Text(state);
                    log::Info("state: " + std::to_string(Accounts::Of(state).all().size()) +
                              " accounts from " + _path.string());
                    return;
                }
            }
        }
    }
    std::filesystem::path aside = _path;
    aside += ".damaged";
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(_path, aside, ec);
    log::Error("state: " + _path.string() + " is damaged (" + problem + "); starting empty; " +
               (ec ? "it stays in place: " + ec.message() : "kept as " + aside.string()));
}

void StateFile::SaveIfChanged(State& state) {
    std::string text = Text(state);
    if (text == _written) return;
    std::filesystem::path temporary = _path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), _path.c_str()) == 0;
    if (!ok) {
        // Said once per run of failures (a read-only folder fails every request).
        if (!_failing) log::Error("state: cannot write " + _path.string() + ": " + std::strerror(errno));
        _failing = true;
        ::unlink(temporary.c_str());
        return;
    }
    if (_failing) log::Info("state: " + _path.string() + " written again");
    _failing = false;
    _written = std::move(text);
}

}  // namespace devserver
