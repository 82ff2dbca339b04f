/*
 * Checks what the module registry and the runtime factory give for the core interfaces. The first
 * test only looks up default classes and their flags and makes no module. The second has a factory
 * make modules from links, with and without a configuration asset, and reads the engine's log for
 * the failure.
 */
#include "core/app/ModuleFactory.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/AndroidNotificationsManager.h"
#include "core/services/CoroutineManager.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "core/services/LocalizationManager.h"
#include "core/services/NetworkManager.h"
#include "core/services/ResourcesManager.h"
#include "core/services/ServerTimeManager.h"
#include "support/HeadlessEngine.h"

#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;

TEST(CoreModulesTest, EachCoreInterfaceHasItsDefaultImplementation) {
    struct Case {
        const ModuleInterfaceType& interface;
        const ModuleClassType* implementation;
        bool disallowsCustomBehaviours;
    };
    const Case cases[] = {
        {ModuleRegistry::Interface<ITimer>(), ModuleRegistry::Class<CoroutineTimer>(), true},
        {ModuleRegistry::Interface<ICoroutineManager>(), ModuleRegistry::Class<CoroutineManager>(), true},
        {ModuleRegistry::Interface<ISerializator>(), ModuleRegistry::Class<JsonSerializator>(), false},
        {ModuleRegistry::Interface<ILocalizationManager>(), ModuleRegistry::Class<LocalizationManager>(), false},
        {ModuleRegistry::Interface<INetworkManager>(), ModuleRegistry::Class<NetworkManager>(), true},
        {ModuleRegistry::Interface<IResourcesManager>(), ModuleRegistry::Class<ResourcesManager>(), false},
        {ModuleRegistry::Interface<IServerTime>(), ModuleRegistry::Class<ServerTimeManager>(), true},
    };
    for (const Case& c : cases) {
        // Stops the test here on a null class, as the flag is read through this pointer further
        // down.
        ASSERT_NE(c.implementation, nullptr) << c.interface.name;
        // Compares addresses, so the factory has to find the same class object that the registry
        // hands out.
        EXPECT_EQ(RuntimeModuleFactory::FindDefaultModuleImplementation(c.interface), c.implementation)
            << c.interface.name;
        EXPECT_EQ(c.implementation->disallowCustomModuleBehaviours, c.disallowsCustomBehaviours) << c.interface.name;
    }
    // Not being a default, this class is used only where a link names it.
    EXPECT_FALSE(ModuleRegistry::Class<AndroidNotificationsManager>()->defaultModule);
}

class CoreModulesConfigurationTest : public Platform::Testing::EngineTest {};

// The configurable core modules are made from their configuration asset only.
TEST_F(CoreModulesConfigurationTest, ASlotWithoutItsConfigurationMakesNoModule) {
    // The returned handle is kept because it is needed to take the asset out again at the end.
    const auto config = Platform::Resources::Register("Tests/Config", [] { return std::make_unique<ModuleConfig>(); });
    struct Case {
        const ModuleClassType* type;
        const ModuleInterfaceType& interface;
    };
    const Case cases[] = {
        {ModuleRegistry::Class<LocalizationManager>(), ModuleRegistry::Interface<ILocalizationManager>()},
        {ModuleRegistry::Class<AndroidNotificationsManager>(), ModuleRegistry::Interface<INotificationsManager>()},
    };
    for (const Case& c : cases) {
        RuntimeModuleFactory factory;
        // The failure does not reach the caller as an exception: the result is empty and the
        // exception appears in the log.
        EXPECT_FALSE(factory.CreateModule(ModuleLink(c.type, c.interface))) << c.type->name;
        EXPECT_TRUE(
            log().Contains(Platform::LogType::Exception,
                           "InvalidOperationException: No parameterless constructor defined for type " + c.type->name));
        // The same class and interface work once the link names an asset, and a plain ModuleConfig
        // is enough for making either module.
        EXPECT_TRUE(factory.CreateModule(ModuleLink(c.type, c.interface, {}, ModuleConfigLink("Tests/Config"))))
            << c.type->name;
    }
    // Removes the asset so that its path does not stay registered after this test.
    Platform::Resources::Unregister(config);
}

}  // namespace
