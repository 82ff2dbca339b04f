/*
 * Helpers for checking the state of a promise in GoogleTest and for making and reading the errors
 * it is rejected with.
 */
#pragma once

#include "platform/base/Exception.h"
#include "promises/Promise.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace OrvaneFramework {

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// PromiseState.
inline void PrintTo(PromiseState state, std::ostream* os) { *os << Platform::EnumName(state); }

}  // namespace OrvaneFramework

// Compares the state at this moment and does not wait for it to change.
#define EXPECT_PENDING(p) EXPECT_EQ((p).CurrentState(), ::OrvaneFramework::PromiseState::Pending)
#define EXPECT_RESOLVED(p) EXPECT_EQ((p).CurrentState(), ::OrvaneFramework::PromiseState::Resolved)
#define EXPECT_REJECTED(p) EXPECT_EQ((p).CurrentState(), ::OrvaneFramework::PromiseState::Rejected)

namespace TestSupport {

inline std::exception_ptr Error(const std::string& message) {
    return Platform::MakeError<Platform::InvalidOperationException>(message);
}

inline std::string MessageOf(const std::exception_ptr& error) { return Platform::Describe(error).message; }

}  // namespace TestSupport
