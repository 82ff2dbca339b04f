/*
 * Turns a failed ConfigAs cast into an InvalidCastException that names the expected configuration
 * class.
 */
#include "core/data/IProgressData.h"

#include "platform/base/Exception.h"

namespace OrvaneFramework::detail {

void FailConfigKind(std::string_view expected) {
    throw Platform::InvalidCastException("The configuration is not a " + std::string(expected));
}

}  // namespace OrvaneFramework::detail
