#pragma once

// A backend client for tests that answers as it is told, per call, and keeps a journal of what was sent.
//
//     auto backend = std::make_shared<ScriptedBackend>();
//     Backend::SetClient(backend);
//     backend->Answer("ExecuteCloudScript", {{"FunctionResult", {{"rubyCredits", 5}}}});
//     backend->Fail("GetTitleData", BackendError::Unavailable("down"));
//     backend->Throw("UpdateUserData", Platform::MakeError<Platform::InvalidOperationException>("no"));
//     backend->Hang("GetUserData");                  // never answered
//     backend->Answer("GetLeaderboard", data, 3);    // answered by the third Pump after the call
//     ...
//     backend->Pump();                               // delivers what is due (the engine's frames drain it too)
//     EXPECT_EQ(backend->journal()[0].api, "ExecuteCloudScript");
//
// A reaction is used by one call, in the order given per API; an API without one left gets its default reaction
// (SetDefault), else an empty success. Delivery: on Pump (the default), inline inside the call, or pushed from a
// thread of the fake's, which hands the answer to the main thread through the client's queue as the real clients
// do. The session rules are the real clients': an authenticated call throws NotLoggedInException until a login
// answer with a SessionTicket (LoginAnswer) has been delivered.

#include <cstddef>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <boost/json/object.hpp>

#include "platform/backend/ClientBase.h"

namespace Platform::Testing {

class ScriptedBackend : public Backend::ClientBase {
public:
    enum class Delivery { OnPump, Inline, FromThread };

    struct SentCall {
        std::string api;
        boost::json::object request;
        bool authenticated = false;
        std::string sessionTicket;
    };

    explicit ScriptedBackend(std::string deviceId = "test-device") : ClientBase(std::move(deviceId)) {}
    ~ScriptedBackend() override { JoinThreads(); }

    Delivery delivery = Delivery::OnPump;

    // The success envelope's data, after `delayPumps` Pumps (0: the next one).
    ScriptedBackend& Answer(const std::string& api, boost::json::object data, int delayPumps = 0) {
        return Add(api, Reaction{std::move(data), delayPumps});
    }
    ScriptedBackend& Fail(const std::string& api, Backend::BackendError error, int delayPumps = 0) {
        return Add(api, Reaction{std::move(error), delayPumps});
    }
    // Thrown by the call itself.
    ScriptedBackend& Throw(const std::string& api, std::exception_ptr error) { return Add(api, Reaction{error, 0}); }
    ScriptedBackend& Hang(const std::string& api) { return Add(api, Reaction{Hung{}, 0}); }
    // The reaction of every call to `api` once its scripted ones are used up.
    ScriptedBackend& SetDefault(const std::string& api, boost::json::object data) {
        defaults_[api] = std::move(data);
        return *this;
    }

    // The data of a login: a session ticket, the player, and the player's profile and account.
    static boost::json::object LoginAnswer(const std::string& playFabId, bool newlyCreated = false) {
        return {{"SessionTicket", playFabId + "-ticket"},
                {"PlayFabId", playFabId},
                {"NewlyCreated", newlyCreated},
                {"EntityToken", {{"EntityToken", playFabId + "-entity"}}},
                {"InfoResultPayload",
                 {{"PlayerProfile", {{"PlayerId", playFabId}}}, {"AccountInfo", {{"PlayFabId", playFabId}}}}}};
    }

    // What was sent, in order; a call refused for want of a login is not.
    const std::vector<SentCall>& journal() const { return journal_; }
    std::vector<SentCall> Calls(const std::string& api) const {
        std::vector<SentCall> calls;
        for (const auto& call : journal_) {
            if (call.api == api) calls.push_back(call);
        }
        return calls;
    }
    std::size_t HungCount() const { return hung_; }

    // Delivers the answers that are due; how many callbacks ran.
    std::size_t Pump() { return Drain(); }

    std::size_t Drain() override {
        for (auto it = delayed_.begin(); it != delayed_.end();) {
            if (it->pumpsLeft-- <= 0) {
                Post(std::move(it->answer), std::move(it->result));
                it = delayed_.erase(it);
            } else {
                ++it;
            }
        }
        return ClientBase::Drain();
    }

    // Waits for the fake's threads to have handed over their answers.
    void JoinThreads() {
        for (auto& thread : threads_) thread.join();
        threads_.clear();
    }

protected:
    void Transport(Backend::ApiCall call, const std::string& sessionTicket, Backend::AnswerCallback answer) override {
        journal_.push_back(SentCall{call.api, call.request, call.authenticated, sessionTicket});
        Reaction reaction = Next(call.api);
        if (auto* error = std::get_if<std::exception_ptr>(&reaction.outcome)) std::rethrow_exception(*error);
        if (std::holds_alternative<Hung>(reaction.outcome)) {
            ++hung_;
            return;
        }
        Backend::Answer result = std::holds_alternative<boost::json::object>(reaction.outcome)
                                     ? Backend::Answer(std::get<boost::json::object>(std::move(reaction.outcome)))
                                     : Backend::Answer(std::get<Backend::BackendError>(std::move(reaction.outcome)));
        switch (delivery) {
            case Delivery::Inline: answer(std::move(result)); break;
            case Delivery::OnPump:
                delayed_.push_back(Delayed{reaction.delayPumps, std::move(answer), std::move(result)});
                break;
            case Delivery::FromThread:
                threads_.emplace_back([this, answer = std::move(answer), result = std::move(result)]() mutable {
                    Post(std::move(answer), std::move(result));
                });
                break;
        }
    }

private:
    struct Hung {};
    struct Reaction {
        std::variant<boost::json::object, Backend::BackendError, std::exception_ptr, Hung> outcome;
        int delayPumps = 0;
    };
    struct Delayed {
        int pumpsLeft = 0;
        Backend::AnswerCallback answer;
        Backend::Answer result;
    };

    ScriptedBackend& Add(const std::string& api, Reaction reaction) {
        scripts_[api].push_back(std::move(reaction));
        return *this;
    }

    Reaction Next(const std::string& api) {
        if (auto& queue = scripts_[api]; !queue.empty()) {
            Reaction next = std::move(queue.front());
            queue.pop_front();
            return next;
        }
        if (const auto found = defaults_.find(api); found != defaults_.end()) return Reaction{found->second, 0};
        return Reaction{boost::json::object{}, 0};
    }

    std::map<std::string, std::deque<Reaction>> scripts_;
    std::map<std::string, boost::json::object> defaults_;
    std::vector<SentCall> journal_;
    std::vector<Delayed> delayed_;
    std::vector<std::thread> threads_;
    std::size_t hung_ = 0;
};

}  // namespace Platform::Testing
