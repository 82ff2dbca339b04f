/*
 * Checks the manifest that ships with the program, with no fakes in its slots. The first test
 * compares each slot with a table, the second compares the slots with the classes the program
 * registers, and the third boots the application from the manifest over a scripted backend, giving
 * the privacy consent by clicks. The fixture resets the application's statics around each test,
 * because a boot leaves its application there.
 */
#include "rewards/sdk/ModuleManifest.h"

#include "rewards/sdk/KlemborApp.h"
#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"
#include "support/ScriptedWallet.h"

#include "core/app/ModuleRegistry.h"
#include "platform/backend/Backend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/ScriptedBackend.h"
#include "support/UiTest.h"
#include "ui/stock/PrivacyPolicyWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;
using KlemborSDK::KlemborApp;
using KlemborSDK::KlemborAppBoot;
using KlemborSDK::ModuleManifest;

// The slots of the reward application, in order, with their interface and the class that serves it.
struct SlotCase {
    const char* slot;
    const char* interface;
    // The class name without its namespace; empty for a slot that names no class.
    const char* implementation;
};
// Compared by position, so a slot added to or moved in ModuleManifest needs the same change here.
const SlotCase kSlots[] = {
    {"progress", "IProgressTracker", "ProgressTracker"},
    {"auth", "ICloudAuthentication", "PlayfabAuthManager"},
    {"wallet", "IWalletManager", "WalletManager"},
    {"script", "ICloudScriptManager", "PlayfabCloudScriptManager"},
    {"cloudConfig", "ICloudConfigManager", "PlayfabConfigManager"},
    {"privacy", "IPrivacyPolicyProvider", "PrivacyPolicyProvider"},
    {"ads", "IAdsManager", "AdsMediator"},
    {"analytics", "IAnalyticsManager", "AnalyticsHub"},
    {"notifications", "INotificationsManager", "AndroidNotificationsManager"},
    {"installReferrer", "IInstallReferrerProvider", "AndroidReferrerProvider"},
    {"rateUs", "IRateUsManager", "RateUsManager"},
    {"offerWall", "IOfferWall", ""},
    {"offerWallReceiver", "IOfferWallReceiver", "OfferWallReceiver"},
    {"adsLogger", "IAdsLogger", "AdsLogger"},
    {"customOfferWall", "ICustomOfferWall", "KlemborOfferWall"},
    {"serializator", "ISerializator", "JsonSerializator"},
    {"resourcesManager", "IResourcesManager", "ResourcesManager"},
    {"local", "ILocalizationManager", "LocalizationManager"},
    {"serverTime", "IServerTime", "ServerTimeManager"},
    {"net", "INetworkManager", "NetworkManager"},
    {"coroutine", "ICoroutineManager", "CoroutineManager"},
    {"windowsManager", "IWindowsManager", "WindowsManager"},
    {"timer", "ITimer", "CoroutineTimer"},
};

std::string ShortName(const std::string& fullName) {
    // For "OrvaneFramework::CoroutineTimer" the last "::" is at 15, so the text from 17 on is
    // returned: "CoroutineTimer". An empty name has no "::" and comes back empty, which is what
    // the offerWall row expects.
    const auto colons = fullName.rfind("::");
    return colons == std::string::npos ? fullName : fullName.substr(colons + 2);
}

// Makes Slots public for the tests. It also lists slots that name no class, which GetModuleFields
// leaves out.
class ExposedManifest : public ModuleManifest {
public:
    using ModuleManifest::Slots;
};

class ModuleManifestTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        App<>::ResetStatics();
    }
    void TearDown() override {
        // The reverse of SetUp: the application's statics go while the engine is still there.
        App<>::ResetStatics();
        EngineTest::TearDown();
    }
    ModuleManifest& Manifest() {
        auto* manifest = Platform::Resources::Load<ModuleManifest>("ModuleManifest");
        // Stops the test with the asset's name, as a null manifest would otherwise be dereferenced
        // in each test.
        if (!manifest) throw std::runtime_error("assets/Resources/ModuleManifest.json does not load");
        return *manifest;
    }
};

TEST_F(ModuleManifestTest, EverySlotNamesItsInterfaceAndTheClassThatServesIt) {
    const auto slots = static_cast<ExposedManifest&>(Manifest()).Slots();
    // Has to stop the test on a mismatch: the loop below indexes the table by the manifest's slots
    // and could run past its end.
    ASSERT_EQ(slots.size(), std::size(kSlots));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& slot = slots[i];
        EXPECT_EQ(slot.name, kSlots[i].slot);
        EXPECT_EQ(slot.interfaceFilter->name, kSlots[i].interface);
        // The link stores the interface's full name, whereas the table holds the short one, so
        // this is checked against the slot's own filter.
        EXPECT_EQ(slot.link->interfaceType, slot.interfaceFilter->fullName) << slot.name;
        EXPECT_EQ(ShortName(slot.link->implementationType), kSlots[i].implementation) << slot.name;
    }
}

// Registered by the program's own sources, not by a test's fakes. A relative file name is the compiler's, which ran
// in the build folder.
bool IsApplicationClass(const ModuleClassType& type) {
    namespace fs = std::filesystem;
    fs::path file(type.registeredIn);
    if (file.is_relative()) file = fs::path(TOWER_TEST_BINARY_DIR) / file;
    // Works on the text of the paths alone. With sources in /p and a build in /p/build,
    // "../src/ui/A.cpp" becomes /p/src/ui/A.cpp and then "ui/A.cpp", which counts as the
    // program's; /p/tests/B.cpp becomes "../tests/B.cpp", which does not.
    const fs::path inSources = file.lexically_normal().lexically_relative(fs::path(TOWER_SOURCE_DIR) / "src");
    // The empty check comes first: lexically_relative gives an empty path when the two cannot be
    // related, and that has no first element to read.
    return !inSources.empty() && *inSources.begin() != "..";
}

// An unknown class drops its slot without a word; so once a class of the program serves a slot's interface, the
// slot must name a registered class of that interface (several may serve one: the ads mediator and the managers it
// makes).
TEST_F(ModuleManifestTest, TheAppsRegistryHoldsEveryClassTheManifestNames) {
    const auto slots = static_cast<ExposedManifest&>(Manifest()).Slots();
    for (const auto& slot : slots) {
        std::vector<std::string> serving;
        for (const ModuleClassType* type : ModuleRegistry::Classes()) {
            if (IsApplicationClass(*type) && type->Implements(*slot.interfaceFilter)) serving.push_back(type->fullName);
        }
        // No class of the program serves this interface yet, so the slot may name one that is not
        // registered.
        if (serving.empty()) continue;
        const ModuleClassType* named = slot.link->ImplementationType();
        EXPECT_TRUE(named && named->Implements(*slot.interfaceFilter))
            << serving.front() << " serves " << slot.interfaceFilter->name << " but slot " << slot.name << " names "
            << slot.link->implementationType;
    }
    // Checks IsApplicationClass in both directions. If it answered false for everything, the loop
    // above would skip every slot and pass without testing anything.
    ASSERT_NE(ModuleRegistry::FindClass("OrvaneFramework::CoroutineTimer"), nullptr);
    EXPECT_TRUE(IsApplicationClass(*ModuleRegistry::FindClass("OrvaneFramework::CoroutineTimer")));
    // The facade's tests register fakes of the slots' interfaces in this binary.
    ASSERT_NE(ModuleRegistry::Class<TestSupport::ScriptedWallet>(), nullptr);
    EXPECT_FALSE(IsApplicationClass(*ModuleRegistry::Class<TestSupport::ScriptedWallet>()));
    std::vector<std::string> listed;
    for (const ModuleSlot& slot : Manifest().GetModuleFields()) listed.emplace_back(slot.name);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "timer"), listed.end());
    // The offerWall slot names no class, so it is left out of the fields although Slots contains
    // it.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "offerWall"), listed.end());
}

TEST_F(ModuleManifestTest, TheRewardApplicationBootsFromTheBootConfigurationOnceTheConsentIsGiven) {
    auto backend = std::make_shared<Platform::Testing::ScriptedBackend>();
    backend->Answer("LoginWithCustomID", Platform::Testing::ScriptedBackend::LoginAnswer("P1"));
    // Set before BootUp, so that the login during the boot reaches the scripted client.
    Platform::Backend::Backend::SetClient(backend);
    const auto ready = AppBoot<>::BootUp<KlemborAppBoot>();
    EXPECT_PENDING(ready);
    // 12 frames of 0.125 s make 1.5 s of engine time, in which the consent window appears. The
    // boot stays pending until it is accepted.
    Frames(12, 0.125f);
    auto* consent = KlemborApp::Main().WindowsManager()->GetWindow<PrivacyPolicyWindow>();
    ASSERT_TRUE(consent->IsShown());
    EXPECT_TRUE(Platform::Testing::ClickOn(consent->agreementToggle.get()));
    EXPECT_TRUE(Platform::Testing::ClickOn(consent->acceptButton.get()));
    // The advertising identifier comes in the next frame, the login's answer in the one after; then the progress
    // tracker's configuration document, its data sync and its version check are answered a frame each.
    Frames(4);
    // Pins the number of steps: identifier, login, configuration and data sync take the four
    // frames above, and the version check takes the fifth. Another request during the boot would
    // move the moment of readiness and fail one of these two checks.
    EXPECT_PENDING(ready);
    Frames(1);
    EXPECT_RESOLVED(ready);
    EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
    EXPECT_TRUE(KlemborApp::Main().Auth()->Connected().Value());
    EXPECT_EQ(backend->Calls("LoginWithCustomID").at(0).request.at("TitleId"), "LOCAL");
    Platform::Backend::Backend::SetClient(nullptr);
    ASSERT_NE(Platform::GameObject::Find("KlemborAppBoot"), nullptr);
    auto& app = KlemborApp::Main();
    EXPECT_NE(app.Timer(), nullptr);
    // The boot component that the application refers to is the one on the scene object that BootUp
    // made.
    EXPECT_EQ(app.Boot(), Platform::GameObject::Find("KlemborAppBoot")->GetComponent<KlemborAppBoot>());
    // A link is missing only where a module depends on a slot whose class is not built yet.
    const auto slots = static_cast<ExposedManifest&>(Manifest()).Slots();
    for (const auto& warning : log().Messages(Platform::LogType::Warning)) {
        constexpr std::string_view kMissing = "Core Link of type ";
        if (!warning.starts_with(kMissing)) continue;
        // Takes the word after the prefix, which is 18 characters long. In a warning that goes on
        // with "IOfferWall " the next space is at 28, so 28 - 18 = 10 characters are taken. With
        // no further space the length is huge and substr takes the rest.
        const std::string name = warning.substr(kMissing.size(), warning.find(' ', kMissing.size()) - kMissing.size());
        const auto slot =
            std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.interfaceFilter->name == name; });
        // Checked before the iterator is used below; a warning about an interface that no slot has
        // ends the test here.
        ASSERT_NE(slot, slots.end()) << warning;
        EXPECT_EQ(slot->link->ImplementationType(), nullptr) << warning;
    }
    EXPECT_NE(app.Serializator(), nullptr);
    EXPECT_NE(app.ServerTime(), nullptr);
    EXPECT_NE(app.Net(), nullptr);
    EXPECT_NE(app.Local(), nullptr);
    // The text has to differ from its key, which shows that a translation was found.
    EXPECT_NE(app.Local()->GetText("#thanks"), "#thanks");

    // Drops the boot's messages, so that the exact comparison below sees only what the two
    // OfferWall calls log.
    log().Clear();
    EXPECT_EQ(app.OfferWall(), nullptr);
    // Asked twice on purpose: the error is expected for each call, not just for the first.
    EXPECT_EQ(app.OfferWall(), nullptr);
    EXPECT_EQ(log().Messages(Platform::LogType::Error),
              std::vector<std::string>(2,
                                       "Cannot get module <b>IOfferWall</b>! Not ready yet. Consider adding a "
                                       "dependency to calling module"));
}

}  // namespace
