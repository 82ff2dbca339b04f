// The module manifest (assets/Resources/ModuleManifest.json): read, then its slots, links and their texts as the
// application walks them before it creates anything. Only a SerializationException may refuse the text.

#include "rewards/sdk/ModuleManifest.h"
#include "FuzzSupport.h"
#include "core/services/ITimer.h"
#include "platform/json/Json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    KlemborSDK::ModuleManifest manifest;
    Fuzz::Expect<Platform::SerializationException>([&] { Platform::Json::FromJson(input.Text(), manifest); });
    for (const auto& slot : manifest.GetModuleFields()) (void)slot.link->ToString();
    for (const OrvaneFramework::ModuleLink* link : manifest.GetModuleLinks()) {
        (void)link->IsAbsent();
        (void)link->InterfaceType();
        (void)link->ConfigLink().HasValue();
    }
    (void)manifest.FindModuleLink<OrvaneFramework::ITimer>();
    return 0;
}
