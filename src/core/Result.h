#pragma once

#include <optional>
#include <QString>
#include <QtGlobal>
#include <utility>

namespace markora {

// Why an operation failed: the Malay text the user is shown, and the engine's own text (for
// a log or the command-line tool; may be empty).
struct Error
{
    QString message;
    QString detail;

    bool operator==(const Error&) const = default;
};

// The outcome of an operation that can fail: its value, or the Error that says why. A failed
// read is never an empty value: the caller tests ok() before it takes value().
template <typename T> class [[nodiscard]] Result
{
public:
    Result(const T& value) : m_value(value) {}
    Result(T&& value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error)) {}

    static Result failure(const QString& message, const QString& detail = {})
    {
        return Result(Error{message, detail});
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const&
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T& value() &
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T&& value() &&
    {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

    // Only when !ok(); an empty Error otherwise.
    const Error& error() const { return m_error; }

private:
    std::optional<T> m_value;
    Error m_error;
};

// The outcome of an operation that yields no value (a write): success, or the Error that says
// why it failed. A default-made Result<void> is a success.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error) : m_failed(true), m_error(std::move(error)) {}

    static Result failure(const QString& message, const QString& detail = {})
    {
        return Result(Error{message, detail});
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    // Only when !ok(); an empty Error otherwise.
    const Error& error() const { return m_error; }

private:
    bool m_failed = false;
    Error m_error;
};

} // namespace markora
