#pragma once

// Sends a backend call and drains the client until it is answered.
//
//     auto login = Await<LoginResult>(client, [&](auto ok, auto fail) { client.LoginWithCustomID(request, ok, fail);
//     }); ASSERT_TRUE(login.ok()) << login.error().GenerateErrorReport("LoginWithCustomID");

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "platform/backend/IBackendClient.h"
#include "support/Wait.h"

namespace Platform::Backend::Testing {

template <class Result>
class Outcome {
public:
    Outcome() = default;
    explicit Outcome(std::variant<Result, BackendError> value) : value_(std::move(value)) {}

    bool ok() const { return value_ && value_->index() == 0; }
    bool answered() const { return value_.has_value(); }
    const Result& result() const { return std::get<0>(*value_); }
    const BackendError& error() const { return std::get<1>(*value_); }
    // The error's name, or "OK".
    std::string name() const { return ok() ? "OK" : error().error; }

private:
    std::optional<std::variant<Result, BackendError>> value_;
};

template <class Result, class Send>
Outcome<Result> Await(IBackendClient& client, Send send) {
    std::optional<std::variant<Result, BackendError>> answer;
    int answers = 0;
    send([&](const Result& result) { answer.emplace(std::in_place_index<0>, result), ++answers; },
         [&](const BackendError& error) { answer.emplace(std::in_place_index<1>, error), ++answers; });
    EXPECT_TRUE(Platform::Testing::WaitUntil([&] {
        client.Drain();
        return answers > 0;
    })) << "no answer";
    EXPECT_LE(answers, 1);
    return answer ? Outcome<Result>(std::move(*answer)) : Outcome<Result>();
}

}  // namespace Platform::Backend::Testing
