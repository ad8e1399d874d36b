/*
 * Builds one Settings by walking the command line left to right, filling the same object from
 * flags, a settings file, an inherited descriptor or a token file. Both settings sources end in
 * one JSON reader, so they take the same keys. For a value given more than once the later source
 * wins, so the order of options matters. The first bad option ends the walk with a message; the
 * cipher values and the control token are checked after it, as they may come from several places.
 */
#include "Settings.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

namespace devserver {

using engine::Result;

namespace {

// Equals 31622400, the figure the usage text and the --day-clock-offset error spell out by hand;
// the three must change together.
constexpr std::int64_t kMaxDayOffset = 366 * 86400;  // a year each way

// Declared ahead because both readers below hand their text to it; `path` only names the source in
// error messages.
engine::Status ReadText(const std::string& text, const std::string& path, Settings& s);

engine::Status ReadFile(const std::string& path, Settings& s) {
    std::ifstream in(path);
    if (!in) return engine::Status::Fail("cannot read settings file " + path);
    std::stringstream text;
    text << in.rdbuf();
    return ReadText(text.str(), path, s);
}

// The settings from a pipe the launcher left open for us, read to its end and closed.
engine::Status ReadDescriptor(std::string_view number, Settings& s) {
    int fd = -1;
    // from_chars stops at the first character that is not a digit, so the end is checked too: "3x"
    // parses as 3 but is refused. A signed int takes a minus, hence the test for below zero.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), fd);
    if (ec != std::errc() || end != number.data() + number.size() || fd < 0)
        return engine::Status::Fail("--settings-fd needs a descriptor number");
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before a byte arrives; that is no failure, so the read
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return engine::Status::Fail("cannot read the settings from descriptor " + std::string(number));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // Bounds what a writer that never stops can make us hold: the first block past 65536 bytes
        // ends the reading, so at most 65536 + 4096 = 69632 are kept.
        if (text.size() > 65536) break;
    }
    ::close(fd);
    return ReadText(text, "descriptor " + std::string(number), s);
}

// Writes only the keys that are present, so a missing one keeps what an earlier option set, and
// unknown ones are ignored. When a key has the wrong type, those before it are already in `s`, so
// a caller must drop `s` on failure, as ParseCommandLine does.
engine::Status ReadText(const std::string& text, const std::string& path, Settings& s) {
    // With exceptions off, bad text comes back as a discarded value, tested next along with valid
    // JSON of another kind, such as an array.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return engine::Status::Fail("settings file is not a JSON object: " + path);
    for (const char* name : {"passphrase", "iv", "control_token"}) {
        if (!json.contains(name)) continue;
        if (!json[name].is_string())
            return engine::Status::Fail(std::string("settings \"") + name + "\" must be text");
        // The conditional yields the member itself, not a copy, so the assignment lands in `s`. A
        // further name in the list above would end up in controlToken unless it gets a case here.
        const std::string_view key = name;
        (key == "iv"           ? s.iv
         : key == "passphrase" ? s.passphrase
                               : s.controlToken) = json[name].get<std::string>();
    }
    return engine::Ok{};
}

// The control token from a file of its own: its first line, without the line end.
engine::Status ReadTokenFile(const std::string& path, Settings& s) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return engine::Status::Fail("cannot read the control token file " + path);
    // getline has dropped the newline; this drops a CRLF file's carriage return and trailing
    // blanks, so "abc \r" gives "abc". Leading blanks stay in the token.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.empty()) return engine::Status::Fail("the control token file " + path + " is empty");
    s.controlToken = std::move(line);
    return engine::Ok{};
}

// Accepts space (0x20) to tilde (0x7e), so tabs and UTF-8 letters fail. Empty text passes, which
// lets an unset control token through; the cipher values have their length checked as well.
bool Ascii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

}  // namespace

const char* Usage() {
    return "usage: devserver [--port N] [--settings FILE | --settings-fd N] [--passphrase TEXT] [--iv TEXT]\n"
           "                 [--state FILE] [--import-state FILE] [--session-lifetime SECONDS]\n"
           "                 [--request-read-limit SECONDS] [--seed N] [--day-clock-offset SECONDS]\n"
           "                 [--control-token-file FILE] [--fail KEY=MODE[:ARG]]...\n"
           "  listens on 127.0.0.1; port 0 (the default) picks a free one.\n"
           "  --settings-fd N reads the settings from an inherited descriptor, to its end\n"
           "  FILE is JSON: {\"passphrase\": 16 ASCII characters, \"iv\": 8 ASCII characters,\n"
           "                \"control_token\": text (optional)}\n"
           "  --state FILE keeps accounts and sessions across runs in an SQLite database\n"
           "    (default: in memory); a JSON state file there is imported and kept as FILE.imported\n"
           "  --import-state FILE imports a JSON state file into a new database\n"
           "  --session-lifetime SECONDS: how long a login's session lasts (default 86400)\n"
           "  --request-read-limit SECONDS: how long a request may take to arrive once begun (default 10)\n"
           "  --seed N (0 to 18446744073709551615) makes the accounts' draws repeat from run to run\n"
           "  --day-clock-offset SECONDS (-31622400 to 31622400) moves the server day's clock from\n"
           "    the real one; it runs on real time all the same\n"
           "  --control-token-file FILE: POST /__control must carry its first line in the\n"
           "    X-Control-Token header (without a token the control endpoint refuses everything)\n"
           "  MODE: status:CODE, 999, drop, delay:MS, non_json; KEY is a cmd, a plain path or *\n";
}

Result<Settings> ParseCommandLine(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // Tested before a value is fetched, as help takes none. The usage travels as the error, so
        // the caller sees help as a failed parse.
        if (arg == "--help" || arg == "-h") return Result<Settings>::Fail(Usage());
        // Fetching the value also moves `i` past it. An unknown option in last place is therefore
        // reported as needing a value, not as unknown.
        const char* v = value();
        if (!v) return Result<Settings>::Fail(std::string(arg) + " needs a value\n" + Usage());
        if (arg == "--port") {
            std::string_view text = v;
            unsigned port = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (ec != std::errc() || end != text.data() + text.size() || port > 65535)
                return Result<Settings>::Fail("--port needs a number from 0 to 65535");
            s.port = static_cast<unsigned short>(port);
        } else if (arg == "--settings") {
            if (auto st = ReadFile(v, s); !st) return Result<Settings>::Fail(st.error());
        } else if (arg == "--settings-fd") {
            if (auto st = ReadDescriptor(v, s); !st) return Result<Settings>::Fail(st.error());
        } else if (arg == "--control-token-file") {
            if (auto st = ReadTokenFile(v, s); !st) return Result<Settings>::Fail(st.error());
        } else if (arg == "--state") {
            s.stateFile = v;
        } else if (arg == "--import-state") {
            s.importState = v;
        } else if (arg == "--session-lifetime" || arg == "--request-read-limit") {
            std::string_view text = v;
            unsigned seconds = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // Zero is refused: a session is live only while its age is below the lifetime, so 0
            // would end it at its issue.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || seconds == 0)
                return Result<Settings>::Fail(std::string(arg) + " needs a number of seconds from 1");
            if (arg == "--session-lifetime")
                s.sessionLifetime = seconds;
            else
                s.requestReadLimit = seconds;
        } else if (arg == "--seed") {
            std::string_view text = v;
            std::uint64_t seed = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                return Result<Settings>::Fail("--seed needs a number from 0 to 18446744073709551615");
            s.seed = seed;
        } else if (arg == "--day-clock-offset") {
            std::string_view text = v;
            std::int64_t offset = 0;
            // Signed, so "-3600" is an hour back; from_chars takes no leading plus, so "+3600" is
            // refused.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), offset);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
                offset < -kMaxDayOffset || offset > kMaxDayOffset)
                return Result<Settings>::Fail("--day-clock-offset needs seconds from -31622400 to 31622400");
            s.dayClockOffset = offset;
        } else if (arg == "--passphrase") {
            s.passphrase = v;
        } else if (arg == "--iv") {
            s.iv = v;
        } else if (arg == "--fail") {
            auto fault = Faults::Parse(v);
            if (!fault) return Result<Settings>::Fail("--fail: " + fault.error());
            s.faults.push_back(*fault);
        } else {
            return Result<Settings>::Fail("unknown option " + std::string(arg) + "\n" + Usage());
        }
    }
    // Neither cipher value has a default, so one that was left out fails here with length 0.
    if (s.passphrase.size() != 16 || !Ascii(s.passphrase))
        return Result<Settings>::Fail(
            "the passphrase must be 16 ASCII characters (--settings or --passphrase)");
    if (!Ascii(s.controlToken))
        return Result<Settings>::Fail("the control token must be printable ASCII characters");
    if (s.iv.size() != 8 || !Ascii(s.iv))
        return Result<Settings>::Fail("the IV must be 8 ASCII characters (--settings or --iv)");
    return s;
}

}  // namespace devserver
