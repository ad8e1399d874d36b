// The boost-time reports: the auto merge and make x2 seconds used since the last report
// (negative), kept in the account's boost times that "/get_player" sends. A report
// never takes a time below 0 nor above what the account was granted; the one rise is
// the make x2 grant ("/add_make_speed_up_time" with one grant's seconds, asked for once
// the time ran out). A report without its numbers is refused with -2, a report the
// account's times do not allow with -1 and "error"; either changes nothing.
#include "Accounts.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadShape = -2;
constexpr std::int64_t kRefused = -1;

struct Part {
    const char* field;
    const char* boost;
};

template <const Part* Parts, std::size_t N, bool MayGrant>
Reply Report(Call& call, Account& account) {
    for (std::size_t i = 0; i < N; ++i) {
        auto it = call.request.find(Parts[i].field);
        if (it == call.request.end() || !it->is_number()) return StatusReply(kBadShape);
    }
    WeaponModel model = WeaponModel::Of(call.state, account);
    for (std::size_t i = 0; i < N; ++i) {
        const double add = call.request[Parts[i].field].get<double>();
        if (auto st = model.ReportBoost(Parts[i].boost, add, MayGrant); !st) {
            Reply refused = StatusReply(kRefused);
            refused.body["error"] = st.error();
            return refused;
        }
    }
    model.Store(account);
    return StatusReply(1);
}

constexpr Part kBoth[] = {{"add_marge_time", "auto_merge_time"}, {"add_make_time", "make_speed_up_time"}};
constexpr Part kMerge[] = {{"add_time", "auto_merge_time"}};
constexpr Part kMake[] = {{"add_time", "make_speed_up_time"}};

Registration both{"/add_auto_merge_and_make_time", &Authed<&Report<kBoth, 2, false>>};
Registration merge{"/add_auto_merge_time", &Authed<&Report<kMerge, 1, false>>};
Registration make{"/add_make_speed_up_time", &Authed<&Report<kMake, 1, true>>};

}  // namespace

}  // namespace devserver
