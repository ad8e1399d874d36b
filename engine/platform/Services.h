#pragma once
// The vendor services (sign-in, store, ads, analytics, attribution, push) are
// in-process providers. Each records what it was asked, in one list a test can
// read, and answers as configured: success, failure or cancel, at once or after
// a number of frames.
//
// An answer is looked up by key, most specific first: "<service>.<operation>.<subject>",
// then "<service>.<operation>", then success at once. For example
// "store.purchase.gem_100", "ads.show.rewarded.AdMob", "signin.silent".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Result.h"

namespace engine::services {

enum class Outcome : int32_t { Success, Failure, Cancel };
const char* OutcomeName(Outcome outcome);

struct Answer {
    Outcome outcome = Outcome::Success;
    int32_t delayFrames = 0;  // 0: the callback runs inside the call
    std::string message;      // the service's text for a failure or cancel; an ad show's script
};

void Configure(std::string key, Answer answer);
// Entries "key=outcome[@frames]" separated by ',' or ';', outcome one of
// success, failure, cancel ("signin.silent=failure;store.purchase=cancel@3"), or
// "events:<list>" for an ad show (its message, kept whole), whose list runs to the next ';'.
// Refuses the whole text, configuring nothing, when an entry is malformed.
Status ConfigureFromText(std::string_view text);
Answer AnswerFor(std::string_view service, std::string_view operation, std::string_view subject = {});

// One thing a provider was asked.
struct Call {
    std::string service;    // "store"
    std::string operation;  // "purchase"
    std::string subject;    // "gem_100", or empty
    bool operator==(const Call&) const = default;
};
// The providers keep the last kRecordLimit calls, and as many of each kind of record
// (analytics events, attribution events, shown notices): a long run stays small.
inline constexpr size_t kRecordLimit = 1000;
// Appends `item`, dropping the oldest entries past kRecordLimit.
template <class T>
void Keep(std::vector<T>& records, T item) {
    if (records.size() >= kRecordLimit)
        records.erase(records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(records.size() - kRecordLimit + 1));
    records.push_back(std::move(item));
}

// The last kRecordLimit records of a kind recorded many times a frame (calls, analytics
// events), oldest first. A full ring writes over its oldest record in place, reusing its
// room, so recording costs neither a shift of the others nor an allocation once warm.
template <class T>
class Records {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        Iterator() = default;
        Iterator(const Records* records, size_t i) : _records(records), _i(i) {}
        const T& operator*() const { return (*_records)[_i]; }
        const T* operator->() const { return &(*_records)[_i]; }
        Iterator& operator++() {
            ++_i;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++_i;
            return was;
        }
        bool operator==(const Iterator& other) const { return _i == other._i; }

    private:
        const Records* _records = nullptr;
        size_t _i = 0;
    };

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const T& operator[](size_t i) const { return _items[(_first + i) % kRecordLimit]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[_count - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _count}; }
    // The newest record, to be written whole by the caller: the oldest one's room when full.
    T& Next() {
        if (_count == kRecordLimit) {
            T& oldest = _items[_first];
            _first = (_first + 1) % kRecordLimit;
            return oldest;
        }
        const size_t at = _count++;  // not full: the ring starts at 0
        if (at == _items.size()) _items.emplace_back();
        return _items[at];
    }
    void clear() {
        _first = 0;
        _count = 0;
    }

private:
    std::vector<T> _items;
    size_t _first = 0;
    size_t _count = 0;
};

const Records<Call>& Calls();
std::vector<Call> CallsOf(std::string_view service);
void ClearCalls();

// For providers: records a call.
void Record(std::string_view service, std::string_view operation, std::string_view subject = {});
// For providers: runs `answer` now (delay 0) or after `delayFrames` frames.
void Deliver(int32_t delayFrames, std::function<void()> answer);
size_t PendingAnswers();
// Counts one frame down for every pending answer; the frame loop calls it.
void Tick();
// Makes the frame loop call Tick and Application::Tick (done on first use).
void RegisterFrameSystem();

}  // namespace engine::services
