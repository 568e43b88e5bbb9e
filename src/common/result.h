#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace gx {

// A failure carries the message the user is shown (already taken from the text table).
struct Failure {
    std::string message;
};

// A value or a failure; the core reports errors this way and never throws into the UI.
template <typename T> class Result {
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(Failure failure) : m_data(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_data); }
    explicit operator bool() const { return ok(); }
    T &value() { return std::get<T>(m_data); }
    const T &value() const { return std::get<T>(m_data); }
    T &operator*() { return value(); }
    const T &operator*() const { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    const std::string &error() const { return std::get<Failure>(m_data).message; }

private:
    std::variant<T, Failure> m_data;
};

// Success or a failure with its message.
class Status {
public:
    Status() = default;
    Status(Failure failure) : m_error(std::move(failure.message)) {}
    static Status Ok() { return {}; }

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string &error() const { return *m_error; }

private:
    std::optional<std::string> m_error;
};

} // namespace gx
