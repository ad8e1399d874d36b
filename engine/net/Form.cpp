/*
 * Converts between field lists and form-encoded text. EncodeForm and DecodeForm handle the
 * separators and leave the bytes of names and values to UrlEncode and UrlDecode, so an '&' or '='
 * inside a value travels as an escape and is not taken for a separator. One bad escape fails the
 * whole decode.
 */
#include "engine/net/Form.h"

namespace engine::net {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '*';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, because a negative char would make the shift below index outside kHex; byte
        // 0xE9 becomes "%E9".
        auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

Result<std::string> UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: in "%41" i + 2 is 2 and the size 3, which
            // passes; "%4" fails.
            if (i + 2 >= text.size()) return Result<std::string>::Fail("truncated percent escape");
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return Result<std::string>::Fail("bad percent escape");
            // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // After the first field out is never empty, since '=' is written even for an empty name
        // and value.
        if (!out.empty()) out.push_back('&');
        out += UrlEncode(name);
        out.push_back('=');
        out += UrlEncode(value);
    }
    return out;
}

Result<FormFields> DecodeForm(std::string_view body) {
    FormFields fields;
    size_t start = 0;
    // Start may equal the size, after a trailing '&' or for an empty body; that last pair is empty
    // and gets skipped.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            auto name = UrlDecode(pair.substr(0, eq));
            // Only the first '=' splits: "a=b=c" gives the value "b=c", and a lone "a" gives an
            // empty value.
            auto value = UrlDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
            // The name is checked first, because the message for a bad value quotes the decoded
            // name.
            if (!name) return Result<FormFields>::Fail("form field name: " + name.error());
            if (!value) return Result<FormFields>::Fail("form field '" + *name + "': " + value.error());
            fields.emplace_back(std::move(*name), std::move(*value));
        }
        start = end + 1;
    }
    return fields;
}

// The result points into fields and holds only until that list changes or goes away.
const std::string* FindField(const FormFields& fields, std::string_view name) {
    for (const auto& [n, v] : fields)
        if (n == name) return &v;
    return nullptr;
}

}  // namespace engine::net
