/*
 * Gives failures a printable name and lets stored errors be examined without the caller writing
 * handlers. A kind maps to a fixed type name, which an exception joins with its message for the
 * log. Describe and IsKind look inside an exception_ptr by rethrowing it into typed catch clauses,
 * so the rethrown error ends there and comes back as plain data or a yes or no.
 */
#include "platform/base/Exception.h"

namespace Platform {

std::string_view ExceptionKindName(ExceptionKind kind) noexcept {
    switch (kind) {
        case ExceptionKind::Generic: return "Exception";
        case ExceptionKind::InvalidOperation: return "InvalidOperationException";
        case ExceptionKind::Argument: return "ArgumentException";
        case ExceptionKind::ArgumentNull: return "ArgumentNullException";
        case ExceptionKind::ArgumentOutOfRange: return "ArgumentOutOfRangeException";
        case ExceptionKind::IndexOutOfRange: return "IndexOutOfRangeException";
        case ExceptionKind::KeyNotFound: return "KeyNotFoundException";
        case ExceptionKind::FileNotFound: return "FileNotFoundException";
        case ExceptionKind::EntryPointNotFound: return "EntryPointNotFoundException";
        case ExceptionKind::NotImplemented: return "NotImplementedException";
        case ExceptionKind::NotSupported: return "NotSupportedException";
        case ExceptionKind::Format: return "FormatException";
        case ExceptionKind::InvalidCast: return "InvalidCastException";
        case ExceptionKind::Timeout: return "TimeoutException";
        case ExceptionKind::Cancelled: return "OperationCanceledException";
        case ExceptionKind::Io: return "IOException";
        case ExceptionKind::Serialization: return "SerializationException";
        case ExceptionKind::NullReference: return "NullReferenceException";
        case ExceptionKind::Overflow: return "OverflowException";
        case ExceptionKind::DivideByZero: return "DivideByZeroException";
        case ExceptionKind::MissingMember: return "MissingMemberException";
        case ExceptionKind::AmbiguousMatch: return "AmbiguousMatchException";
    }
    // Reached by a value outside the enumerators, such as a cast integer. With no default label in
    // the switch, compilers can warn when a new enumerator lacks a case.
    return "Exception";
}

Exception::Exception(std::string message, ExceptionKind kind) : message_(std::move(message)), kind_(kind) {}

Exception::Exception(std::string message, ExceptionKind kind, std::exception_ptr inner)
    : message_(std::move(message)), kind_(kind), inner_(std::move(inner)) {}

std::string Exception::ToString() const {
    std::string text(TypeName());
    text += ": ";
    text += message_;
    return text;
}

std::string ErrorInfo::ToString() const { return typeName + ": " + message; }

ErrorInfo Describe(const std::exception_ptr& error) {
    // std::rethrow_exception needs a non-null pointer, so the empty case must be answered before
    // the try.
    if (!error) return {ExceptionKind::Generic, "Exception", "No error"};
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        // This handler must stay ahead of the std::exception one: Exception derives from it, so
        // the wider clause would catch our errors first and report them as Generic.
        return {e.Kind(), std::string(e.TypeName()), e.Message()};
    } catch (const std::exception& e) {
        return {ExceptionKind::Generic, "Exception", e.what()};
    } catch (...) {
        return {ExceptionKind::Generic, "Exception", "Unknown error"};
    }
}

bool IsKind(const std::exception_ptr& error, ExceptionKind kind) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        // Compares the stored kind, not the C++ type, so a plain Exception built with Timeout
        // matches just as a TimeoutException does.
        return e.Kind() == kind;
    } catch (...) {
        return false;
    }
}

}  // namespace Platform
