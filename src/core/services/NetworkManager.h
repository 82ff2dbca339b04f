#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Module.h"
#include "core/services/INetworkManager.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform::Net {
class WebRequest;
}

namespace OrvaneFramework {

// Web requests through the process's HTTP client (platform/net). Completions that arrive once the module is gone
// settle nothing. A transfer that receives nothing for 30 s fails as "Request timeout". Pictures are icons and
// avatars: one above 2048 x 2048 pixels is no picture ("Empty response"). Downloaded textures are kept by exact
// address for the module's life, with no limit.
class NetworkManager : public BehaviourModule, public virtual INetworkManager {
public:
    static constexpr bool DefaultModule = true;
    static constexpr bool DisallowCustomModuleBehaviours = true;

    NetworkManager() = default;
    // A copy starts with an empty texture cache.
    NetworkManager(const NetworkManager& other) : BehaviourModule(other) {}

    IPromise<std::string> Get(std::string_view url, int timeoutSeconds) override;
    IPromise<Platform::Texture2D*> DownloadImage(std::string_view url) override;
    IPromise<std::vector<std::uint8_t>> DownloadRaw(std::string_view url,
                                                    std::function<void(std::int64_t)> progressBytes = {}) override;

private:
    static Platform::Routine ReportProgress(std::shared_ptr<Platform::Net::WebRequest> request,
                                            Promise<std::vector<std::uint8_t>> promise,
                                            std::function<void(std::int64_t)> progressBytes);

    std::map<std::string, Platform::ObjectPtr<Platform::Texture2D>, std::less<>> downloadedTextures_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
