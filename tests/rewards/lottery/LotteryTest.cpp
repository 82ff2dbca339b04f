/*
 * Puts the scripted modules into the manifest and steers the boot. InitHeld calls Lottery::Init
 * with the boot held, and Start queues both fetch answers before letting it run on.
 */
#include "LotteryTest.h"

#include "core/app/ModuleRegistry.h"

TOWER_MODULE(TestSupport::ScriptedConfigManager, OrvaneFramework::ICloudConfigManager)
TOWER_MODULE(TestSupport::ScriptedCloudScript, OrvaneFramework::ICloudScriptManager)

namespace KlemborSDK::Testing {

void LotteryTest::SetUp() {
    KlemborTest::SetUp();
    Lottery::ResetStatics();
}

void LotteryTest::TearDown() {
    Lottery::ResetStatics();
    KlemborTest::TearDown();
}

void LotteryTest::ChangeManifest(ModuleManifest& manifest) {
    if (!fakes.script) {
        manifest.script =
            scriptModule
                ? ModuleLink::Create<ICloudScriptManager>(ModuleRegistry::Class<TestSupport::ScriptedCloudScript>())
                : ModuleLink{};
    }
    manifest.cloudConfig =
        configModule
            ? ModuleLink::Create<ICloudConfigManager>(ModuleRegistry::Class<TestSupport::ScriptedConfigManager>())
            : ModuleLink{};
}

IPromise<> LotteryTest::InitHeld() {
    holdBoot = true;
    const IPromise<> init = Lottery::Init();
    // Script() throws while the application has no such module, so these frames come before Start
    // asks for it.
    Frames(3);
    return init;
}

IPromise<> LotteryTest::Start() {
    const IPromise<> init = InitHeld();
    // The answers are queued before ReleaseBoot, so the fetches of the boot find them waiting.
    Script().Answer(kLotteries).Answer(kRaffle);
    ReleaseBoot();
    return init;
}

}  // namespace KlemborSDK::Testing
