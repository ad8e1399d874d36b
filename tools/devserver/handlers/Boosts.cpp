// The boost-time reports: the auto merge and make x2 seconds used since the last
// report (negative) or granted (positive). Nothing of them is kept yet; a report
// without its numbers is refused.
#include "Accounts.h"

namespace devserver {

namespace {

bool IsNumber(const Json& request, const char* key) {
    auto it = request.find(key);
    return it != request.end() && it->is_number();
}

template <const char* const* Keys, std::size_t N>
Reply Report(Call& call, Account&) {
    for (std::size_t i = 0; i < N; ++i)
        if (!IsNumber(call.request, Keys[i])) return StatusReply(-2);
    return StatusReply(1);
}

constexpr const char* kBoth[] = {"add_marge_time", "add_make_time"};
constexpr const char* kOne[] = {"add_time"};

Registration both{"/add_auto_merge_and_make_time", &Authed<&Report<kBoth, 2>>};
Registration merge{"/add_auto_merge_time", &Authed<&Report<kOne, 1>>};
Registration make{"/add_make_speed_up_time", &Authed<&Report<kOne, 1>>};

}  // namespace

}  // namespace devserver
