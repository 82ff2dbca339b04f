#pragma once

#include <cstdint>
#include <string_view>

namespace OrvaneFramework {

enum class PromiseState : std::int32_t { Pending = 0, Resolved = 1, Rejected = 2 };

constexpr std::string_view ToString(PromiseState state) noexcept {
    switch (state) {
        case PromiseState::Pending: return "Pending";
        case PromiseState::Resolved: return "Resolved";
        case PromiseState::Rejected: return "Rejected";
    }
    return "Pending";
}

}  // namespace OrvaneFramework
