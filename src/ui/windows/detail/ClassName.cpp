/*
 * Turns a run-time type name into its short readable form.
 */
#include "ui/windows/detail/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/base/TypeName.h"

namespace OrvaneFramework::detail {

std::string ShortClassName(const char* mangledName) {
    int status = 0;
    // With no buffer passed in, __cxa_demangle allocates one by malloc, hence std::free.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), &std::free);
    return Platform::detail::ShortenTypeName(status == 0 && demangled ? demangled.get() : mangledName);
}

}  // namespace OrvaneFramework::detail
