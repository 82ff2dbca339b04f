#pragma once

// An INetworkManager for tests of the modules that use one: every request is recorded and stays pending until the
// test settles it, so a test plays a good answer, an error page, a time-out or a request that never ends.
//
//     // in the test's .cpp, once:  TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)
//     factory.Add<TestSupport::ScriptedNetworkManager, INetworkManager>();
//     auto* net = dynamic_cast<TestSupport::ScriptedNetworkManager*>(app.Net());
//     net->Answer("https://example.invalid/sheet", "Key\tEnglish\n#ok\tOK");
//     net->Fail("https://example.invalid/sheet", "Request timeout");
//
// Header only: it needs the core layer, which the support library does not link.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Module.h"
#include "core/services/INetworkManager.h"
#include "platform/base/Exception.h"
#include "platform/engine/Assets.h"

namespace TestSupport {

class ScriptedNetworkManager : public OrvaneFramework::Module, public virtual OrvaneFramework::INetworkManager {
public:
    template <class T>
    struct Call {
        std::string url;
        OrvaneFramework::Promise<T> promise;
        // Get only.
        int timeoutSeconds = 0;
        // DownloadRaw only.
        std::function<void(std::int64_t)> progressBytes;
    };

    std::vector<Call<std::string>> gets;
    std::vector<Call<Platform::Texture2D*>> images;
    std::vector<Call<std::vector<std::uint8_t>>> raws;

    OrvaneFramework::IPromise<std::string> Get(std::string_view url, int timeoutSeconds) override {
        auto promise = OrvaneFramework::Promise<std::string>::Create();
        gets.push_back({std::string(url), promise, timeoutSeconds, {}});
        return promise;
    }
    OrvaneFramework::IPromise<Platform::Texture2D*> DownloadImage(std::string_view url) override {
        auto promise = OrvaneFramework::Promise<Platform::Texture2D*>::Create();
        images.push_back({std::string(url), promise, 0, {}});
        return promise;
    }
    OrvaneFramework::IPromise<std::vector<std::uint8_t>> DownloadRaw(
        std::string_view url, std::function<void(std::int64_t)> progressBytes = {}) override {
        auto promise = OrvaneFramework::Promise<std::vector<std::uint8_t>>::Create();
        raws.push_back({std::string(url), promise, 0, std::move(progressBytes)});
        return promise;
    }

    // Resolves every pending Get of the address with the text; answers how many there were.
    std::size_t Answer(std::string_view url, const std::string& text) {
        return SettleGets(url, [&](const auto& promise) { promise.Resolve(text); });
    }
    // Rejects every pending Get of the address with the message, as the network module does.
    std::size_t Fail(std::string_view url, const std::string& message) {
        return SettleGets(
            url, [&](const auto& promise) { promise.Reject(Platform::MakeError<Platform::Exception>(message)); });
    }

private:
    template <class F>
    std::size_t SettleGets(std::string_view url, F settle) {
        // A callback may ask for more; only the calls made before this one are settled.
        std::size_t settled = 0;
        const std::size_t count = gets.size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto promise = gets[i].promise;
            if (gets[i].url != url || promise.CurrentState() != OrvaneFramework::PromiseState::Pending) continue;
            settle(promise);
            ++settled;
        }
        return settled;
    }
};

}  // namespace TestSupport
