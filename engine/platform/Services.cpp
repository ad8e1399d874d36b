/*
 * Lets in-process service providers answer from a script. A provider logs its request with Record,
 * looks up an Answer with AnswerFor, and passes its callback to Deliver, which runs it at once or
 * queues it for Tick to count down each frame. Configure and ConfigureFromText fill the table
 * those lookups read. Table, log and queue live in one state object that a world reset replaces
 * whole, dropping queued callbacks without running them.
 */
#include "engine/platform/Services.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Application.h"

namespace engine::services {
namespace {
struct Pending {
    int32_t framesLeft;
    std::function<void()> answer;
};

struct State {
    std::map<std::string, Answer, std::less<>> answers;
    Records<Call> calls;
    std::vector<Pending> pending;
};

// First use also registers the reset and the frame system, so no start-up call is needed.
// RegisterFrameSystem must not call Current directly: re-entering a static's initialiser is
// undefined.
State& Current() {
    static State state;
    static const bool registered = [] {
        world::RegisterReset("engine.platform.services", [] { state = State{}; });
        RegisterFrameSystem();
        return true;
    }();
    (void)registered;
    return state;
}

// Exceptions stop here, so one throwing callback neither unwinds into the provider or frame loop
// nor keeps Tick from running the rest.
void Run(const std::function<void()>& answer) {
    if (!answer) return;
    try {
        answer();
    } catch (const std::exception& e) {
        log::Exception(std::string("services: an answer's callback threw: ") + e.what());
    } catch (...) {
        log::Exception("services: an answer's callback threw");
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Turns "store.purchase=failure:wait@3" into the key "store.purchase" with outcome Failure,
// message "wait" and a delay of 3 frames.
Result<std::pair<std::string, Answer>> ParseEntry(std::string_view entry) {
    using R = Result<std::pair<std::string, Answer>>;
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos) return R::Fail("'" + std::string(entry) + "' has no '='");
    const auto key = Trim(entry.substr(0, eq));
    auto value = Trim(entry.substr(eq + 1));
    if (key.empty()) return R::Fail("'" + std::string(entry) + "' has no key");
    for (char c : key)
        if (std::isspace(static_cast<unsigned char>(c)))
            return R::Fail("'" + std::string(key) + "' has a space");
    Answer answer;
    // The delay is cut off before the ':' split so that it stays out of the message; a message
    // therefore can't contain '@'.
    if (const auto at = value.find('@'); at != std::string_view::npos) {
        const auto frames = value.substr(at + 1);
        int32_t n = -1;
        const auto [end, ec] = std::from_chars(frames.data(), frames.data() + frames.size(), n);
        // from_chars stops at the first character it can't use, so the end check refuses "3x";
        // "-1" does parse and is caught by n < 0.
        if (ec != std::errc() || end != frames.data() + frames.size() || n < 0 || frames.empty())
            return R::Fail("'" + std::string(entry) +
                           "' needs a whole number of frames of at least 0 after '@'");
        answer.delayFrames = n;
        value = value.substr(0, at);
    }
    // "failure:wait": the service's reason comes with the outcome.
    if (const auto colon = value.find(':'); colon != std::string_view::npos) {
        answer.message = std::string(Trim(value.substr(colon + 1)));
        value = Trim(value.substr(0, colon));
    }
    // The list is parsed only to refuse a bad one early. The text itself is kept, with the
    // "events:" prefix that the ':' split took off put back.
    if (value == "events") {
        auto events = ParseAdEvents(answer.message);
        if (!events || events->empty())
            return R::Fail("'" + std::string(entry) + "' needs a list of events" +
                           (events ? std::string() : ": " + events.error()));
        answer.message = "events:" + answer.message;
        answer.outcome = Outcome::Success;
    } else if (value == "success")
        answer.outcome = Outcome::Success;
    else if (value == "failure")
        answer.outcome = Outcome::Failure;
    else if (value == "cancel")
        answer.outcome = Outcome::Cancel;
    else
        return R::Fail("'" + std::string(entry) + "' needs success, failure or cancel");
    return std::pair{std::string(key), answer};
}
}  // namespace

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Success:
            return "Success";
        case Outcome::Failure:
            return "Failure";
        case Outcome::Cancel:
            return "Cancel";
    }
    return "?";
}

void Configure(std::string key, Answer answer) {
    Current().answers.insert_or_assign(std::move(key), std::move(answer));
}

// Parses every entry before applying any, so a failure halfway leaves the table untouched. When a
// key occurs twice, the last entry wins.
Status ConfigureFromText(std::string_view text) {
    std::vector<std::pair<std::string, Answer>> entries;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos) end = text.size();
        // An event list has commas of its own: it runs to the next ';'.
        if (const auto eq = text.find('=', start); eq < end) {
            const auto value = Trim(text.substr(eq + 1, text.find(';', start) - (eq + 1)));
            if (value.starts_with("events:")) {
                end = text.find(';', start);
                if (end == std::string_view::npos) end = text.size();
            }
        }
        const auto entry = Trim(text.substr(start, end - start));
        if (!entry.empty()) {
            auto parsed = ParseEntry(entry);
            if (!parsed) return Status::Fail("services: " + parsed.error());
            entries.push_back(std::move(parsed).value());
        }
        start = end + 1;
    }
    for (auto& [key, answer] : entries) Configure(std::move(key), std::move(answer));
    return Ok{};
}

// The subject is tried only as a whole: for "ads", "show" and "rewarded.AdMob" the keys are
// "ads.show.rewarded.AdMob", then "ads.show".
Answer AnswerFor(std::string_view service, std::string_view operation, std::string_view subject) {
    const auto& answers = Current().answers;
    std::string key = std::string(service) + "." + std::string(operation);
    if (!subject.empty())
        if (auto it = answers.find(key + "." + std::string(subject)); it != answers.end()) return it->second;
    if (auto it = answers.find(key); it != answers.end()) return it->second;
    return {};
}

const Records<Call>& Calls() {
    return Current().calls;
}

// Returns copies, so later Record calls don't change the result, unlike the live list from Calls.
std::vector<Call> CallsOf(std::string_view service) {
    std::vector<Call> out;
    for (const auto& call : Current().calls)
        if (call.service == service) out.push_back(call);
    return out;
}

void ClearCalls() {
    Current().calls.clear();
}

void Record(std::string_view service, std::string_view operation, std::string_view subject) {
    // A full log hands back its oldest slot with the old text still in it, so all three fields
    // must be assigned.
    Call& call = Current().calls.Next();
    call.service.assign(service);
    call.operation.assign(operation);
    call.subject.assign(subject);
}

// Without a delay the callback runs before this returns, so the caller must have its own state
// ready first.
void Deliver(int32_t delayFrames, std::function<void()> answer) {
    if (delayFrames <= 0) {
        Run(answer);
        return;
    }
    Current().pending.push_back({delayFrames, std::move(answer)});
}

size_t PendingAnswers() {
    return Current().pending.size();
}

void RegisterFrameSystem() {
    // Delayed answers and a pending quit move on once per frame, like a network poll.
    frame::RegisterSystem("engine.platform", frame::Phase::BeforeUpdate, [] {
        Application::Tick();
        Tick();
    });
}

void Tick() {
    // Answers given now may ask for more; those wait for their own frames.
    auto batch = std::move(Current().pending);
    Current().pending.clear();
    std::vector<Pending> later;
    std::vector<std::function<void()>> due;
    for (auto& p : batch) {
        // A delay of 1 is due on the next tick; a delay of 3 drops to 2, then 1, and runs on the
        // third.
        if (--p.framesLeft <= 0)
            due.push_back(std::move(p.answer));
        else
            later.push_back(std::move(p));
    }
    // Unfinished entries go back before any callback runs, so PendingAnswers counts them inside a
    // callback and new requests queue behind them.
    auto& pending = Current().pending;
    pending.insert(pending.begin(), std::make_move_iterator(later.begin()),
                   std::make_move_iterator(later.end()));
    for (auto& answer : due) Run(answer);
}

}  // namespace engine::services
