#pragma once
// A value or a clear error message, for readers and decoders that refuse bad input.
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
class Result {
public:
    Result(T value) : _value(std::move(value)) {}  // NOLINT: implicit on purpose
    static Result Fail(std::string error) {
        Result r;
        r._error = std::move(error);
        return r;
    }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return _error; }

    T& value() & { return *_value; }
    const T& value() const& { return *_value; }
    T&& value() && { return std::move(*_value); }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }
    T& operator*() & { return *_value; }
    const T& operator*() const& { return *_value; }

private:
    Result() = default;
    std::optional<T> _value;
    std::string _error;
};

// For operations that yield nothing but may fail.
struct Ok {};
using Status = Result<Ok>;

}  // namespace engine
