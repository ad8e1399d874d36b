/*
 * Compiles patterns with PCRE2 and runs them over UTF-16 text for matching, replacing and
 * splitting. Compile rewrites the pattern's escapes, builds the PCRE2 code and stores it with the
 * group count and names in an Impl that stays constant afterwards and is shared by copies of the
 * Regex. Searches go through Impl::Run, which finds one match from a given offset and copies the
 * result out. Matches and Replace call it in a loop, and Split works on what Matches returns. The
 * UTF-8 overloads convert, call the UTF-16 ones and convert text results back.
 */
#include "engine/data/Regex.h"

// Must come before the include: it selects the 16-bit library, so PCRE2 lengths and offsets count
// UTF-16 units.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <limits>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace engine::regex {

std::string Group::Text() const {
    return text::ToUtf8(value);
}

namespace {

bool IsHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// \uXXXX is the patterns' escape; PCRE2 spells it \x{XXXX}. Other escapes pass
// through whole so that "\\u0041" stays a backslash followed by text. `origin`
// maps each output unit back to its unit in the pattern, for error positions.
std::u16string Translate(std::u16string_view pattern, std::vector<size_t>& origin) {
    std::u16string out;
    out.reserve(pattern.size() + 8);
    origin.clear();
    // Keeps out and origin in step: each unit appended to one gets its source position in the
    // other.
    auto emit = [&](std::u16string_view units, size_t from) {
        out.append(units);
        origin.insert(origin.end(), units.size(), from);
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        // A lone backslash at the end is passed on as it is, leaving PCRE2 to judge it.
        if (c != u'\\' || i + 1 >= pattern.size()) {
            emit(pattern.substr(i, 1), i);
            continue;
        }
        if (pattern[i + 1] == u'u' && i + 5 < pattern.size() && IsHex(pattern[i + 2]) &&
            IsHex(pattern[i + 3]) && IsHex(pattern[i + 4]) && IsHex(pattern[i + 5])) {
            emit(u"\\x{", i);
            emit(pattern.substr(i + 2, 4), i);
            emit(u"}", i);
            i += 5;
        } else {
            emit(pattern.substr(i, 1), i);
            emit(pattern.substr(i + 1, 1), i + 1);
            ++i;
        }
    }
    // One entry past the end, because PCRE2 can report an error at the very end of the pattern.
    origin.push_back(pattern.size());
    return out;
}

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    // The size is in code units, not bytes. A negative result means no usable message was
    // produced, so the bare number is reported.
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    if (n < 0) return "error " + std::to_string(code);
    return text::ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(n)));
}

// PCRE2 objects must go back through PCRE2's own free functions; these deleters let unique_ptr do
// that on every return path.
struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct CompileContextFree {
    void operator()(pcre2_compile_context* ctx) const { pcre2_compile_context_free(ctx); }
};

// The result carries no length and need not be zero-terminated, so the size has to be passed along
// with it.
PCRE2_SPTR Units(std::u16string_view s) {
    return reinterpret_cast<PCRE2_SPTR>(s.data());
}

}  // namespace

// Filled in by Compile and then held as const. Run creates its match data per call, so a search
// changes nothing here.
struct Regex::Impl {
    std::unique_ptr<pcre2_code, CodeFree> code;
    std::string pattern;
    // Leaves out the whole match, so a result holds groups + 1 entries.
    int groups = 0;
    // The transparent comparator lets GroupNumber look up a string_view without building a string.
    std::map<std::string, int, std::less<>> names;

    // One match at or after `start`; false when there is none or matching failed.
    bool Run(std::u16string_view input, size_t start, regex::Match& out) const {
        // Sized from the pattern, so there is room for the offsets of all its groups.
        std::unique_ptr<pcre2_match_data, MatchDataFree> data(
            pcre2_match_data_create_from_pattern(code.get(), nullptr));
        if (!data) {
            log::Error("regex: out of memory");
            return false;
        }
        // The whole input is passed with an offset, not a substring, so lookbehind, \b and ^ still
        // see the text before start.
        int rc = pcre2_match(code.get(), Units(input), input.size(), start, 0, data.get(), nullptr);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            // The JIT's small stack ran out; the interpreter keeps its state on the heap.
            rc =
                pcre2_match(code.get(), Units(input), input.size(), start, PCRE2_NO_JIT, data.get(), nullptr);
        }
        // Finding nothing is a normal outcome and stays silent; other negative codes are logged,
        // but the caller gets false for both.
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        if (rc < 0) {
            log::Error("regex: matching \"" + pattern + "\" failed: " + ErrorText(rc));
            return false;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        out.groups.assign(static_cast<size_t>(groups) + 1, Group{});
        // rc is one more than the highest group that was set. For (a)|(b)|(c) on "a" it is 2, so
        // groups 2 and 3 keep their defaults.
        for (int i = 0; i <= groups && i < rc; ++i) {
            const PCRE2_SIZE from = ovector[2 * i];
            const PCRE2_SIZE to = ovector[2 * i + 1];
            // A lower group can be unset too: on "b" the same pattern leaves group 1 unset. With
            // to < from, the unsigned length would wrap.
            if (from == PCRE2_UNSET || to < from) continue;
            Group& g = out.groups[static_cast<size_t>(i)];
            g.success = true;
            g.index = static_cast<std::int32_t>(from);
            g.length = static_cast<std::int32_t>(to - from);
            g.value = std::u16string(input.substr(from, to - from));
        }
        // Copies group 0 into the Match's own Group part, so m.index and m.value describe the
        // whole match.
        static_cast<Group&>(out) = out.groups[0];
        return true;
    }
};

Result<Regex> Regex::Compile(std::string_view pattern, Options options) {
    if (!text::IsValidUtf8(pattern)) return Result<Regex>::Fail("regex: pattern is not valid UTF-8");
    const std::u16string original = text::ToUtf16(pattern);
    std::vector<size_t> origin;
    const std::u16string translated = Translate(original, origin);
    const auto bits = static_cast<std::uint32_t>(options);
    // UCP gives \w, \d, \s and \b their Unicode meaning; never UTF, so surrogates stay single units.
    std::uint32_t flags = PCRE2_UCP | PCRE2_NEVER_UTF;
    // Each option is tested on its own bit, so they combine freely: IgnoreCase | Singleline is 17
    // and sets both CASELESS and DOTALL.
    if (bits & static_cast<std::uint32_t>(Options::IgnoreCase)) flags |= PCRE2_CASELESS;
    if (bits & static_cast<std::uint32_t>(Options::Multiline)) flags |= PCRE2_MULTILINE;
    if (bits & static_cast<std::uint32_t>(Options::ExplicitCapture)) flags |= PCRE2_NO_AUTO_CAPTURE;
    if (bits & static_cast<std::uint32_t>(Options::Singleline)) flags |= PCRE2_DOTALL;
    if (bits & static_cast<std::uint32_t>(Options::IgnorePatternWhitespace)) flags |= PCRE2_EXTENDED;

    std::unique_ptr<pcre2_compile_context, CompileContextFree> context(pcre2_compile_context_create(nullptr));
    if (!context) return Result<Regex>::Fail("regex: out of memory");
    // Only "\n" counts as a line break, whatever default PCRE2 was built with; "." therefore takes
    // "\r".
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);

    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(Units(translated), translated.size(), flags, &errorCode, &errorOffset, context.get());
    if (code == nullptr) {
        const size_t at = errorOffset < origin.size() ? origin[errorOffset] : original.size();
        return Result<Regex>::Fail("regex: " + ErrorText(errorCode) + " at offset " + std::to_string(at) +
                                   " in \"" + std::string(pattern) + "\"");
    }
    auto impl = std::make_shared<Impl>();
    impl->code.reset(code);
    impl->pattern = std::string(pattern);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // optional: matching falls back to the interpreter

    uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    impl->groups = static_cast<int>(captures);
    uint32_t nameCount = 0, entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t i = 0; i < nameCount && table != nullptr; ++i) {
        // Entries have a fixed size in code units: the group number, then the zero-terminated
        // name. If a name repeats, emplace keeps the first number.
        PCRE2_SPTR entry = table + static_cast<size_t>(i) * entrySize;
        std::u16string_view name(reinterpret_cast<const char16_t*>(entry + 1));
        impl->names.emplace(text::ToUtf8(name), static_cast<int>(entry[0]));
    }
    return Regex(std::move(impl));
}

bool Regex::IsMatch(std::u16string_view input) const {
    regex::Match m;
    return _impl->Run(input, 0, m);
}

bool Regex::IsMatch(std::string_view input) const {
    return IsMatch(std::u16string_view(text::ToUtf16(input)));
}

regex::Match Regex::Match(std::u16string_view input, std::size_t start) const {
    regex::Match m;
    // start may equal the input size, where an empty match is still possible; anything beyond
    // gives a Match without success.
    if (start <= input.size() && _impl->Run(input, start, m)) return m;
    return regex::Match{};
}

regex::Match Regex::Match(std::string_view input) const {
    // The temporary UTF-16 text may go away because a Match owns copies of its values. Indexes
    // refer to that text, not to the UTF-8 bytes: the digit in "é1" is at 1, not 2.
    return Match(std::u16string_view(text::ToUtf16(input)));
}

std::vector<regex::Match> Regex::Matches(std::u16string_view input) const {
    std::vector<regex::Match> all;
    size_t start = 0;
    while (start <= input.size()) {
        regex::Match m;
        if (!_impl->Run(input, start, m)) break;
        const size_t end = static_cast<size_t>(m.index) + static_cast<size_t>(m.length);
        // Without the extra step an empty match would be found again forever. For a* on "baa" this
        // yields an empty match at 0, "aa" at 1 and an empty match at 3; start then becomes 4 and
        // the loop ends.
        start = m.length == 0 ? end + 1 : end;
        all.push_back(std::move(m));
    }
    return all;
}

std::vector<regex::Match> Regex::Matches(std::string_view input) const {
    return Matches(std::u16string_view(text::ToUtf16(input)));
}

namespace {

// The value of group `n` when the pattern has it; nullptr when it does not.
const Group* GroupOf(const regex::Match& m, long long n) {
    if (n < 0 || n >= static_cast<long long>(m.groups.size())) return nullptr;
    return &m.groups[static_cast<size_t>(n)];
}

// Appends rep to out with its $ references filled in. It expects a successful match, since it
// reads the last element of m.groups and cuts input at the match's position.
void Expand(std::u16string& out, std::u16string_view rep, const regex::Match& m, std::u16string_view input,
            const std::map<std::string, int, std::less<>>& names) {
    for (size_t i = 0; i < rep.size(); ++i) {
        const char16_t c = rep[i];
        if (c != u'$' || i + 1 >= rep.size()) {
            out += c;
            continue;
        }
        const char16_t next = rep[i + 1];
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += m.value;
            ++i;
        } else if (next == u'`') {
            out.append(input.substr(0, static_cast<size_t>(m.index)));
            ++i;
        } else if (next == u'\'') {
            out.append(input.substr(static_cast<size_t>(m.index) + static_cast<size_t>(m.length)));
            ++i;
        } else if (next == u'+') {
            // The highest-numbered group, which is empty if it took no part; in a pattern without
            // groups it is the whole match.
            out += m.groups.back().value;
            ++i;
        } else if (next == u'_') {
            out.append(input);
            ++i;
        } else if (next >= u'0' && next <= u'9') {
            size_t j = i + 1;
            long long n = 0;
            while (j < rep.size() && rep[j] >= u'0' && rep[j] <= u'9') {
                // Growth stops once n reaches a million, which prevents overflow and is still far
                // above any group number PCRE2 allows.
                if (n < 1000000) n = n * 10 + (rep[j] - u'0');
                ++j;
            }
            // All the digits form one number: with a single group, $12 stays as text and is not
            // read as $1 followed by "2". A group that exists but took no part inserts nothing.
            if (const Group* g = GroupOf(m, n)) {
                out += g->value;
                i = j - 1;
            } else {
                out += c;  // not a group: the text stays as written
            }
        } else if (next == u'{') {
            const size_t close = rep.find(u'}', i + 2);
            const Group* g = nullptr;
            // The second test turns down "${}", which has no name.
            if (close != std::u16string_view::npos && close > i + 2) {
                const std::u16string_view name = rep.substr(i + 2, close - i - 2);
                bool digits = true;
                long long n = 0;
                for (char16_t d : name) {
                    if (d < u'0' || d > u'9') {
                        digits = false;
                        break;
                    }
                    if (n < 1000000) n = n * 10 + (d - u'0');
                }
                // All digits means a group number; anything else, such as "1a", is looked up as a
                // name.
                if (digits) {
                    g = GroupOf(m, n);
                } else if (auto it = names.find(text::ToUtf8(name)); it != names.end()) {
                    g = GroupOf(m, it->second);
                }
            }
            if (g != nullptr) {
                out += g->value;
                i = close;
            } else {
                // Only the "$" is written here. The rest is scanned as ordinary text, so a "$1"
                // further inside the braces is still expanded.
                out += c;
            }
        } else {
            out += c;
        }
    }
}

}  // namespace

std::u16string Regex::Replace(std::u16string_view input, std::u16string_view replacement, int count) const {
    std::u16string out;
    // copied marks the input already written out, start where the next search begins. They differ
    // after an empty match: the unit stepped over is written with the next piece. Replacing x* by
    // "-" in "ab" gives "-a-b-".
    size_t copied = 0;
    size_t start = 0;
    int done = 0;
    // A count of 0 never enters the loop, so the input comes back unchanged.
    while (start <= input.size() && (count < 0 || done < count)) {
        regex::Match m;
        if (!_impl->Run(input, start, m)) break;
        const size_t from = static_cast<size_t>(m.index);
        const size_t end = from + static_cast<size_t>(m.length);
        out.append(input.substr(copied, from - copied));
        Expand(out, replacement, m, input, _impl->names);
        copied = end;
        start = m.length == 0 ? end + 1 : end;
        ++done;
    }
    // Also reached when a search finds nothing or fails, so the unread rest is kept.
    out.append(input.substr(copied));
    return out;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement, int count) const {
    return text::ToUtf8(Replace(std::u16string_view(text::ToUtf16(input)),
                                std::u16string_view(text::ToUtf16(replacement)), count));
}

std::vector<std::u16string> Regex::Split(std::u16string_view input) const {
    std::vector<std::u16string> pieces;
    size_t previous = 0;
    for (const regex::Match& m : Matches(input)) {
        const size_t from = static_cast<size_t>(m.index);
        pieces.emplace_back(input.substr(previous, from - previous));
        previous = from + static_cast<size_t>(m.length);
        // Starts at 1 to leave out the whole match. Splitting "a,b" on (,) gives "a", "," and "b";
        // on a plain comma it gives "a" and "b".
        for (size_t g = 1; g < m.groups.size(); ++g) {
            if (m.groups[g].success) pieces.push_back(m.groups[g].value);
        }
    }
    // Added even when empty: "a," on a comma ends with an empty piece, and input without a match
    // comes back as one piece.
    pieces.emplace_back(input.substr(previous));
    return pieces;
}

std::vector<std::string> Regex::Split(std::string_view input) const {
    std::vector<std::string> out;
    // The pieces own their text, so they outlive the converted input. A piece cut inside a
    // surrogate pair ends up with U+FFFD.
    for (const auto& piece : Split(std::u16string_view(text::ToUtf16(input))))
        out.push_back(text::ToUtf8(piece));
    return out;
}

int Regex::GroupCount() const {
    return _impl->groups;
}

int Regex::GroupNumber(std::string_view name) const {
    auto it = _impl->names.find(name);
    // Named groups are numbered from 1, so -1 cannot be mistaken for one.
    return it == _impl->names.end() ? -1 : it->second;
}

const std::string& Regex::Pattern() const {
    return _impl->pattern;
}

}  // namespace engine::regex
