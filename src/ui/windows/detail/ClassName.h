#pragma once

#include <string>

namespace OrvaneFramework::detail {

// The short name of a class known only at run time, from its type_info's name ("PopUpWindow"), as
// Platform::TypeName gives it.
std::string ShortClassName(const char* mangledName);

}  // namespace OrvaneFramework::detail
