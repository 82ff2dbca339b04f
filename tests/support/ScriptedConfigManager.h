#pragma once

// An ICloudConfigManager for tests of what loads configuration documents: each request is recorded by its key and
// answered at once from `documents` (JSON text by key; a key without one answers none), or rejected with `failure`
// when it is set. With `answerOnAnotherThread` the new-object form answers from a thread of its own, as the backend
// client does. With `holdOverwrites` the overwrite form waits until ReleaseOverwrites, and reads its document then.
//
//     // in the test's .cpp, once:
//     TOWER_MODULE(TestSupport::ScriptedConfigManager, OrvaneFramework::ICloudConfigManager)
//     config.documents["TenjinConfig"] = R"({"enabled": true})";
//
// Header only: it needs the core layer, which the support library does not link.

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/app/Module.h"
#include "core/modules/ICloudConfigManager.h"

namespace TestSupport {

class ScriptedConfigManager : public OrvaneFramework::Module, public virtual OrvaneFramework::ICloudConfigManager {
public:
    std::map<std::string, std::string> documents;
    std::exception_ptr failure;
    bool answerOnAnotherThread = false;
    bool holdOverwrites = false;
    // The key of every request, in order.
    std::vector<std::string> requests;

    OrvaneFramework::IPromise<std::any> LoadConfig(const OrvaneFramework::RecordType& type) override {
        requests.push_back(type.Name());
        auto answer = OrvaneFramework::Promise<std::any>::Create();
        const auto settle = [&] {
            if (failure) {
                answer.Reject(failure);
            } else if (const auto it = documents.find(type.Name()); it != documents.end()) {
                answer.Resolve(type.FromJson(it->second));
            } else {
                answer.Resolve(std::any());
            }
        };
        if (answerOnAnotherThread)
            std::thread(settle).join();
        else
            settle();
        return answer;
    }

    OrvaneFramework::IPromise<> LoadConfig(const OrvaneFramework::ConfigType* type, void* configToOverride,
                                           std::string_view typeArgument) override {
        requests.push_back(type ? type->Name() : std::string(typeArgument));
        auto answer = OrvaneFramework::Promise<>::Create();
        held_.push_back([this, type, configToOverride, answer] {
            if (failure) return answer.Reject(failure);
            if (type) {
                if (const auto it = documents.find(type->Name()); it != documents.end()) {
                    type->FromJson(it->second, configToOverride);
                }
            }
            answer.Resolve();
        });
        if (!holdOverwrites) ReleaseOverwrites();
        return answer;
    }

    // Settles the held overwrites, in order.
    void ReleaseOverwrites() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& settle : held) settle();
    }

private:
    std::vector<std::function<void()>> held_;
};

}  // namespace TestSupport
