#pragma once

// Web requests as promises. Every request completes on the main thread; a failure is a rejection whose exception
// message is the request's error text ("HTTP/1.1 404 Not Found", "Request timeout", ...) or "Empty response".
//
//     app.Net()->Get(url, 2).Done([](const std::string& body) { ... });
//     app.Net()->DownloadRaw(url, [](std::int64_t bytes) { ... }).Progress([](float share) { ... });

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/IModule.h"
#include "promises/Promise.h"

namespace Platform {
class Texture2D;
}

namespace OrvaneFramework {

class INetworkManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // The response body as text; a request that runs longer than `timeoutSeconds` (0: no limit) fails.
    virtual IPromise<std::string> Get(std::string_view url, int timeoutSeconds) = 0;
    // A PNG or JPEG picture as a texture, which the module keeps by address: a second download of an address that
    // succeeded once resolves at once with the same texture.
    virtual IPromise<Platform::Texture2D*> DownloadImage(std::string_view url) = 0;
    // The body's bytes. `progressBytes`, when given, hears the count of bytes received so far once per frame while
    // it changes; the promise hears the share received (0 to 1) the same way.
    virtual IPromise<std::vector<std::uint8_t>> DownloadRaw(std::string_view url,
                                                            std::function<void(std::int64_t)> progressBytes = {}) = 0;
};

}  // namespace OrvaneFramework
