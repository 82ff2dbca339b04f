#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// The kinds of failure the system tells apart; callers test a rejection or a caught error by kind and message.
enum class ExceptionKind {
    Generic,
    InvalidOperation,
    Argument,
    ArgumentNull,
    ArgumentOutOfRange,
    IndexOutOfRange,
    KeyNotFound,
    FileNotFound,
    EntryPointNotFound,
    NotImplemented,
    NotSupported,
    Format,
    InvalidCast,
    Timeout,
    Cancelled,
    Io,
    Serialization,
    NullReference,
    Overflow,
    DivideByZero,
    MissingMember,
    AmbiguousMatch,
};

// The runtime's name of the kind ("InvalidOperationException"), used when an error is written to a log.
std::string_view ExceptionKindName(ExceptionKind kind) noexcept;

class Exception : public std::exception {
public:
    explicit Exception(std::string message, ExceptionKind kind = ExceptionKind::Generic);
    Exception(std::string message, ExceptionKind kind, std::exception_ptr inner);

    ExceptionKind Kind() const noexcept { return kind_; }
    const std::string& Message() const noexcept { return message_; }
    std::string_view TypeName() const noexcept { return ExceptionKindName(kind_); }
    const std::exception_ptr& InnerException() const noexcept { return inner_; }
    // "InvalidOperationException: message", the form a log shows.
    std::string ToString() const;

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    ExceptionKind kind_;
    std::exception_ptr inner_;
};

namespace detail {
template <ExceptionKind K>
class KindedException : public Exception {
public:
    static constexpr ExceptionKind kKind = K;
    explicit KindedException(std::string message) : Exception(std::move(message), K) {}
    KindedException(std::string message, std::exception_ptr inner) : Exception(std::move(message), K, std::move(inner)) {}
};
}  // namespace detail

using InvalidOperationException = detail::KindedException<ExceptionKind::InvalidOperation>;
using ArgumentException = detail::KindedException<ExceptionKind::Argument>;
using ArgumentNullException = detail::KindedException<ExceptionKind::ArgumentNull>;
using ArgumentOutOfRangeException = detail::KindedException<ExceptionKind::ArgumentOutOfRange>;
using IndexOutOfRangeException = detail::KindedException<ExceptionKind::IndexOutOfRange>;
using KeyNotFoundException = detail::KindedException<ExceptionKind::KeyNotFound>;
using FileNotFoundException = detail::KindedException<ExceptionKind::FileNotFound>;
using EntryPointNotFoundException = detail::KindedException<ExceptionKind::EntryPointNotFound>;
using NotImplementedException = detail::KindedException<ExceptionKind::NotImplemented>;
using NotSupportedException = detail::KindedException<ExceptionKind::NotSupported>;
using FormatException = detail::KindedException<ExceptionKind::Format>;
using InvalidCastException = detail::KindedException<ExceptionKind::InvalidCast>;
using TimeoutException = detail::KindedException<ExceptionKind::Timeout>;
using OperationCanceledException = detail::KindedException<ExceptionKind::Cancelled>;
using IOException = detail::KindedException<ExceptionKind::Io>;
using SerializationException = detail::KindedException<ExceptionKind::Serialization>;
using NullReferenceException = detail::KindedException<ExceptionKind::NullReference>;
using OverflowException = detail::KindedException<ExceptionKind::Overflow>;
using DivideByZeroException = detail::KindedException<ExceptionKind::DivideByZero>;
using AmbiguousMatchException = detail::KindedException<ExceptionKind::AmbiguousMatch>;

// What any caught error says about itself: our exceptions give their kind, standard ones their what().
struct ErrorInfo {
    ExceptionKind kind = ExceptionKind::Generic;
    std::string typeName;
    std::string message;

    std::string ToString() const;
};

ErrorInfo Describe(const std::exception_ptr& error);

// True when the error is one of ours of the given kind.
bool IsKind(const std::exception_ptr& error, ExceptionKind kind);

template <class E, class... A>
std::exception_ptr MakeError(A&&... args) {
    return std::make_exception_ptr(E(std::forward<A>(args)...));
}

}  // namespace Platform
