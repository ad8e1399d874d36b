#pragma once
// Regular expressions in the syntax of the game's patterns, on PCRE2, over UTF-16 code units:
// "." takes one unit, so an emoji is two, and a class such as
// [\uD800-\uDBFF][\uDC00-\uDFFF] matches a surrogate pair. \uXXXX escapes,
// \p{..} categories, $n/${name} in replacements and Split's captured pieces
// behave as that syntax defines them. Indexes and lengths count UTF-16 code units.
//
// Known difference: groups are numbered left to right whether named or not (the
// pattern syntax numbers named groups after the unnamed ones).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine::regex {

enum class Options : std::uint32_t {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,        // ^ and $ at line breaks
    ExplicitCapture = 4,  // only named groups capture
    Singleline = 16,      // "." also takes "\n"
    IgnorePatternWhitespace = 32,
};
constexpr Options operator|(Options a, Options b) {
    return static_cast<Options>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

struct Group {
    bool success = false;
    std::int32_t index = 0;
    std::int32_t length = 0;
    std::u16string value;
    // The value as UTF-8 (a lone surrogate becomes U+FFFD).
    std::string Text() const;
};

// groups[0] is the whole match and equals the Group part.
struct Match : Group {
    std::vector<Group> groups;
};

class Regex {
public:
    // Fails with the reason and the position in the pattern.
    static Result<Regex> Compile(std::string_view pattern, Options options = Options::None);

    bool IsMatch(std::u16string_view input) const;
    bool IsMatch(std::string_view input) const;
    // The first match at or after `start`; success is false when there is none.
    regex::Match Match(std::u16string_view input, std::size_t start = 0) const;
    regex::Match Match(std::string_view input) const;
    // All matches left to right; after an empty match the search moves on by one unit.
    std::vector<regex::Match> Matches(std::u16string_view input) const;
    std::vector<regex::Match> Matches(std::string_view input) const;
    // Replaces the first `count` matches (all when negative). In `replacement`,
    // $n, ${n} and ${name} insert a group, $$ a dollar, $& the match, $` and $'
    // the text before and after it, $+ the last group and $_ the whole input; a
    // reference to a group that does not exist stays as written.
    std::u16string Replace(std::u16string_view input, std::u16string_view replacement, int count = -1) const;
    std::string Replace(std::string_view input, std::string_view replacement, int count = -1) const;
    // The pieces between matches, each followed by the groups that took part in the match.
    std::vector<std::u16string> Split(std::u16string_view input) const;
    std::vector<std::string> Split(std::string_view input) const;

    // Capturing groups, not counting the whole match.
    int GroupCount() const;
    // The number of a named group, or -1.
    int GroupNumber(std::string_view name) const;
    const std::string& Pattern() const;

private:
    struct Impl;
    explicit Regex(std::shared_ptr<const Impl> impl) : _impl(std::move(impl)) {}
    std::shared_ptr<const Impl> _impl;
};

}  // namespace engine::regex
