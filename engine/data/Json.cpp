#include "engine/data/Json.h"

#include <charconv>

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace engine::json {
namespace {

// Nesting depth of the text, counted outside strings; stops counting past the limit.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string WithoutPrefix(const char* what) {
    // nlohmann prefixes "[json.exception.parse_error.101] "; the rest is the useful part.
    std::string_view message(what);
    if (!message.empty() && message.front() == '[') {
        const auto close = message.find("] ");
        if (close != std::string_view::npos) message.remove_prefix(close + 2);
    }
    return std::string(message);
}

// Reads plain JSON (what the server and our own files write) straight into values,
// a few times faster than the library's lexer, which a reply of a thousand mails
// makes felt. It gives up at anything it does not know to be valid, and the library
// then parses the whole text: the library's results and messages stand for every input,
// and for what this accepts it builds the same value (kinds of numbers, the last of
// repeated keys) as the library would.
template <class J>
class QuickReader {
public:
    explicit QuickReader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    bool Read(J& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        return _p == _end;
    }

private:
    void SkipSpace() {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }

    bool Value(J& out) {
        if (_p >= _end) return false;
        switch (*_p) {
            case '{':
                return Object(out);
            case '[':
                return Array(out);
            case '"': {
                typename J::string_t text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return Word("true", [&] { out = true; });
            case 'f':
                return Word("false", [&] { out = false; });
            case 'n':
                return Word("null", [&] { out = nullptr; });
            default:
                return Number(out);
        }
    }

    template <class Set>
    bool Word(std::string_view word, Set set) {
        if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        set();
        return true;
    }

    bool Object(J& out) {
        ++_p;
        out = J::object();
        auto& members = *out.template get_ptr<typename J::object_t*>();
        SkipSpace();
        if (_p < _end && *_p == '}') {
            ++_p;
            return true;
        }
        typename J::string_t key;
        while (true) {
            if (_p >= _end || *_p != '"') return false;
            key.clear();
            if (!String(key)) return false;
            SkipSpace();
            if (_p >= _end || *_p != ':') return false;
            ++_p;
            SkipSpace();
            // A repeated key takes the later value, as the library does.
            if (!Value(members[key])) return false;
            SkipSpace();
            if (_p >= _end) return false;
            if (*_p == '}') {
                ++_p;
                return true;
            }
            if (*_p != ',') return false;
            ++_p;
            SkipSpace();
        }
    }

    bool Array(J& out) {
        ++_p;
        out = J::array();
        auto& items = *out.template get_ptr<typename J::array_t*>();
        SkipSpace();
        if (_p < _end && *_p == ']') {
            ++_p;
            return true;
        }
        while (true) {
            items.emplace_back();
            if (!Value(items.back())) return false;
            SkipSpace();
            if (_p >= _end) return false;
            if (*_p == ']') {
                ++_p;
                return true;
            }
            if (*_p != ',') return false;
            ++_p;
            SkipSpace();
        }
    }

    static bool Continuation(unsigned char c, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return c >= lo && c <= hi;
    }

    // One well-formed UTF-8 sequence at _p (no overlong forms, surrogates or values past
    // U+10FFFF); moves past it.
    bool Utf8() {
        const auto at = [&](ptrdiff_t i) { return static_cast<unsigned char>(_p[i]); };
        const ptrdiff_t left = _end - _p;
        const unsigned char c = at(0);
        if (c >= 0xC2 && c <= 0xDF) {
            if (left < 2 || !Continuation(at(1))) return false;
            _p += 2;
            return true;
        }
        if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !Continuation(at(1), lo, hi) || !Continuation(at(2))) return false;
            _p += 3;
            return true;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !Continuation(at(1), lo, hi) || !Continuation(at(2)) || !Continuation(at(3)))
                return false;
            _p += 4;
            return true;
        }
        return false;
    }

    bool Hex4(uint32_t& v) {
        if (_end - _p < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *_p++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    static void Append(typename J::string_t& s, uint32_t cp) {
        if (cp < 0x80) {
            s.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    bool Escape(typename J::string_t& s) {
        if (_p >= _end) return false;
        const char c = *_p++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                s.push_back(c);
                return true;
            case 'b':
                s.push_back('\b');
                return true;
            case 'f':
                s.push_back('\f');
                return true;
            case 'n':
                s.push_back('\n');
                return true;
            case 'r':
                s.push_back('\r');
                return true;
            case 't':
                s.push_back('\t');
                return true;
            case 'u': {
                uint32_t cp = 0;
                if (!Hex4(cp)) return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low = 0;
                    if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
                    _p += 2;
                    if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                Append(s, cp);
                return true;
            }
            default:
                return false;
        }
    }

    bool String(typename J::string_t& s) {
        ++_p;
        const char* run = _p;
        while (_p < _end) {
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                s.append(run, _p);
                ++_p;
                return true;
            }
            if (c == '\\') {
                s.append(run, _p);
                ++_p;
                if (!Escape(s)) return false;
                run = _p;
            } else if (c < 0x20) {
                return false;
            } else if (c >= 0x80) {
                if (!Utf8()) return false;
            } else {
                ++_p;
            }
        }
        return false;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    bool Number(J& out) {
        const char* start = _p;
        const bool negative = _p < _end && *_p == '-';
        if (negative) ++_p;
        if (_p >= _end) return false;
        if (*_p == '0') {
            ++_p;
        } else if (*_p >= '1' && *_p <= '9') {
            while (_p < _end && Digit(*_p)) ++_p;
        } else {
            return false;
        }
        bool fraction = false;
        if (_p < _end && *_p == '.') {
            ++_p;
            if (_p >= _end || !Digit(*_p)) return false;
            while (_p < _end && Digit(*_p)) ++_p;
            fraction = true;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p >= _end || !Digit(*_p)) return false;
            while (_p < _end && Digit(*_p)) ++_p;
            fraction = true;
        }
        if (!fraction) {
            // Integers keep their kind: unsigned without a sign, signed with one; one too
            // large for 64 bits becomes a float, as with the library.
            if (negative) {
                typename J::number_integer_t v = 0;
                const auto [end, ec] = std::from_chars(start, _p, v);
                if (ec == std::errc() && end == _p) {
                    out = v;
                    return true;
                }
            } else {
                typename J::number_unsigned_t v = 0;
                const auto [end, ec] = std::from_chars(start, _p, v);
                if (ec == std::errc() && end == _p) {
                    out = v;
                    return true;
                }
            }
        }
        typename J::number_float_t v = 0;
        const auto [end, ec] = std::from_chars(start, _p, v);
        if (ec != std::errc() || end != _p) return false;
        out = v;
        return true;
    }

    const char* _p;
    const char* _end;
};

template <class J>
Result<J> ParseAs(std::string_view text) {
    if (!text::IsValidUtf8(text)) return Result<J>::Fail("JSON: text is not valid UTF-8");
    if (NestsTooDeep(text)) {
        return Result<J>::Fail("JSON: nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    {
        J quick;
        if (QuickReader<J>(text).Read(quick)) return quick;
    }
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return Result<J>::Fail("JSON: " + WithoutPrefix(e.what()));
    }
}

template <class J>
std::string DumpAs(const J& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::type_error&) {
        log::Warning("JSON: a string holds invalid UTF-8; written with U+FFFD");
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

Result<Json> Parse(std::string_view text) {
    return ParseAs<Json>(text);
}
Result<OrderedJson> ParseOrdered(std::string_view text) {
    return ParseAs<OrderedJson>(text);
}

std::string Dump(const Json& value, int indent) {
    return DumpAs(value, indent);
}
std::string Dump(const OrderedJson& value, int indent) {
    return DumpAs(value, indent);
}

namespace detail {
std::string Quote(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}
}  // namespace detail

}  // namespace engine::json
