#pragma once

// The program's module manifest as its asset file holds it, for a test to change its slots before it registers it in
// the resources under "ModuleManifest" (a code-made asset comes before the file, so the boot configuration's manifest
// is the test's while it runs):
//
//     Platform::Resources::Register("ModuleManifest", [] -> std::unique_ptr<Platform::Object> {
//         auto manifest = TestSupport::AppManifest();
//         manifest->ads = TestSupport::LinkIf<ScriptedAdsManager, OrvaneFramework::IAdsManager>(true);
//         return manifest;
//     });
//
// Header only: it needs the reward layer, which the support library does not link.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "rewards/sdk/ModuleManifest.h"

namespace TestSupport {

inline std::unique_ptr<KlemborSDK::ModuleManifest> AppManifest() {
    const auto path = Platform::Resources::assetsFolder() / "Resources" / "ModuleManifest.json";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto manifest = std::make_unique<KlemborSDK::ModuleManifest>();
    Platform::Json::FromValue(Platform::Json::Parse(text), *manifest);
    return manifest;
}

// A slot for the module class C of interface I, or an empty slot.
template <class C, class I>
OrvaneFramework::ModuleLink LinkIf(bool present) {
    return present ? OrvaneFramework::ModuleLink::Create<I>(OrvaneFramework::ModuleRegistry::Class<C>())
                   : OrvaneFramework::ModuleLink{};
}

}  // namespace TestSupport
