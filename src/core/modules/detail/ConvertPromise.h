#pragma once

// What the module interfaces' typed templates use to hand a type-erased answer on as the caller's type.

#include <exception>
#include <utility>

#include "promises/Promise.h"

namespace OrvaneFramework::detail {

// A promise that resolves with convert(value) when the source resolves and is rejected with the source's exception,
// or with what convert throws.
template <class To, class From, class F>
IPromise<To> ConvertPromise(const IPromise<From>& source, F convert) {
    auto converted = Promise<To>::Create();
    source.Done([converted, convert = std::move(convert)](const From& value) {
        // Only the conversion is guarded: what the converted promise's own handlers throw leaves as it would.
        std::exception_ptr failure;
        To result{};
        try {
            result = convert(value);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            converted.Reject(failure);
        } else {
            converted.Resolve(std::move(result));
        }
    });
    source.Catch([converted](const std::exception_ptr& exception) { converted.Reject(exception); });
    return converted;
}

}  // namespace OrvaneFramework::detail
