#pragma once

// An ICloudScriptManager for tests of what calls cloud functions: every call is recorded, and answered from a
// script in order, either inside the call (as the envelope does when nobody is logged in) or when the test delivers.
//
//     // in the test's .cpp, once:  TOWER_MODULE(TestSupport::ScriptedCloudScript,
//     OrvaneFramework::ICloudScriptManager) script.Answer(R"({"code": 200, "reward":
//     5})").Fail(CloudScriptResponseCode::NoInternet); script.inlineDelivery = false;       // answers wait for
//     Deliver()
//     ...
//     script.Deliver();
//     EXPECT_EQ(script.calls[0].method, "EnrollInstantLottery");
//
// A call without an answer left stays waiting until one is scripted and delivered. An OK answer is read into the
// caller's record as the envelope reads it; a payload that is no such record is a test error.
// Header only: it needs the core layer, which the support library does not link.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/ICloudScriptManager.h"
#include "platform/json/Json.h"

namespace TestSupport {

class ScriptedCloudScript : public OrvaneFramework::Module, public virtual OrvaneFramework::ICloudScriptManager {
public:
    using Code = OrvaneFramework::CloudScriptResponseCode;

    struct Call {
        std::string method;
        // The argument's compact JSON; empty when none was sent.
        std::string args;
        bool logStreamEvent = false;
        bool executeLatestRevision = false;
    };

    // Answers inside the call when an answer is scripted; false: only Deliver answers.
    bool inlineDelivery = true;
    std::vector<Call> calls;

    // An OK answer with the payload's JSON text.
    ScriptedCloudScript& Answer(std::string payload) {
        answers_.push_back({Code::OK, std::move(payload)});
        return *this;
    }
    ScriptedCloudScript& Fail(Code code) {
        answers_.push_back({code, {}});
        return *this;
    }
    // Answers the waiting calls, in order, while answers are left; also the calls those answers make.
    void Deliver() {
        while (!waiting_.empty() && !answers_.empty()) {
            Waiting call = std::move(waiting_.front());
            waiting_.pop_front();
            Scripted answer = std::move(answers_.front());
            answers_.pop_front();
            if (answer.code == Code::OK) {
                call.deliver(call.type->FromJson(answer.payload), Code::OK);
            } else {
                call.deliver({}, answer.code);
            }
        }
    }
    std::size_t WaitingCalls() const { return waiting_.size(); }
    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        for (const Call& call : calls) methods.push_back(call.method);
        return methods;
    }

    using OrvaneFramework::ICloudScriptManager::ExecuteCloudScript;
    void ExecuteCloudScript(std::string_view method, OrvaneFramework::CloudScriptArgs args, bool logStreamEvent,
                            bool executeLatestRevision, const OrvaneFramework::RecordType& resultType,
                            Delivery deliver) override {
        calls.push_back({std::string(method), args.value() ? Platform::Json::ToJson(*args.value()) : std::string(),
                         logStreamEvent, executeLatestRevision});
        waiting_.push_back({&resultType, std::move(deliver)});
        if (inlineDelivery) Deliver();
    }

private:
    struct Scripted {
        Code code;
        std::string payload;
    };
    struct Waiting {
        const OrvaneFramework::RecordType* type;
        Delivery deliver;
    };
    std::deque<Scripted> answers_;
    std::deque<Waiting> waiting_;
};

}  // namespace TestSupport
