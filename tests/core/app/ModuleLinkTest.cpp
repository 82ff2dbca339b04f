/*
 * Follows the way from a link, which names an interface, a class, a template and a configuration,
 * to a live module. The TOWER_MODULE lines enter the test classes in the registry, the fixture
 * registers templates and configurations, and the tests create modules through the link itself, a
 * manifest or the runtime factory. A link stores its class names as text and looks them up when
 * asked, so an unregistered name yields a null class.
 */
#include "core/app/ModuleLink.h"

#include "core/app/Module.h"
#include "core/app/ModuleFactory.h"
#include "core/app/ModuleRegistry.h"
#include "support/HeadlessEngine.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

namespace LinkTesting {

using namespace OrvaneFramework;

class ISounder : public virtual IModule {};
class ITuned : public virtual IModule {};

class PlainSounder : public Module, public virtual ISounder {};

class Sounder : public BehaviourModule, public virtual ISounder {
public:
    using Configurable = ModuleConfig;
    Sounder() = default;
    Sounder(const Sounder&) = default;
};

// Declares no Configurable type, unlike Sounder, so the configuration named in a link is not
// applied to it and a copy keeps the one set on its template.
class QuietSounder : public BehaviourModule, public virtual ISounder {
public:
    QuietSounder() = default;
    QuietSounder(const QuietSounder&) = default;
};

class Tuned : public Module, public virtual ITuned {
public:
    using Configurable = ModuleConfig;
    // There is no default constructor, so this class can only be built from a configuration link.
    explicit Tuned(ModuleConfigLink config) : Module(std::move(config)) {}
};

class IPartial : public virtual IModule {};

// Leaves an operation to subclasses, so it cannot be made.
class PartialBehaviour : public BehaviourModule, public virtual IPartial {
protected:
    virtual void Finish() = 0;
};

// PlainSounder is registered ahead of Sounder but is not a behaviour, so a link that names only
// ISounder passes over it. Of the two behaviours Sounder comes first and is the one made; swapping
// their lines would change the result of the interface-only test.
TOWER_MODULE(PartialBehaviour, IPartial)
TOWER_MODULE(PlainSounder, ISounder)
TOWER_MODULE(Sounder, ISounder)
TOWER_MODULE(QuietSounder, ISounder)
TOWER_MODULE(Tuned, ITuned)

class TwoSlotManifest : public BaseModuleManifest {
public:
    ModuleLink sounder, tuned;

protected:
    // The slots hold the addresses of this object's own members, so a list built from them is
    // valid only while this manifest lives.
    std::vector<ModuleSlot> Slots() const override {
        return {{"sounder", &sounder, &ModuleRegistry::Interface<ISounder>()},
                {"tuned", &tuned, &ModuleRegistry::Interface<ITuned>()}};
    }
};

namespace {

class ModuleLinkTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // "Configs/Missing", "Templates/None" and "Templates/Nothing" must stay unregistered
        // wherever a test relies on a failed lookup, so do not add such names here.
        registrations = {
            Platform::Resources::Register("Configs/Loud",
                                          [] { return std::unique_ptr<Platform::Object>(new ModuleConfig()); }),
            Platform::Resources::Register("Configs/Own",
                                          [] { return std::unique_ptr<Platform::Object>(new ModuleConfig()); }),
            Platform::Resources::RegisterTemplate("Templates/Sounder",
                                                  [](Platform::GameObject& root) { root.AddComponent<Sounder>(); }),
            Platform::Resources::RegisterTemplate("Templates/Quiet",
                                                  [](Platform::GameObject& root) {
                                                      // The template brings a configuration different from
                                                      // the "Configs/Loud" used in the links, so a test
                                                      // can tell which of the two a copy ended up with.
                                                      root.AddComponent<QuietSounder>()->SetConfig(
                                                          ModuleConfigLink("Configs/Own"));
                                                  }),
        };
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the registrations go while the engine of the base
        // fixture is still up.
        for (const auto id : registrations) Platform::Resources::Unregister(id);
        EngineTest::TearDown();
    }
    // Passing "null" for either path leaves that part of the link unset.
    static ModuleLink SounderLink(const char* behaviour, const char* config) {
        return ModuleLink::Create<ISounder>(ModuleRegistry::Class<Sounder>(), BehaviourModuleLink(behaviour),
                                            ModuleConfigLink(config));
    }

    std::vector<Platform::Resources::RegistrationId> registrations;
};

TEST_F(ModuleLinkTest, NamesResolveThroughTheRegistry) {
    const ModuleLink link = SounderLink("null", "null");
    EXPECT_EQ(link.implementationType, "LinkTesting::Sounder");
    EXPECT_EQ(link.interfaceType, "LinkTesting::ISounder");
    EXPECT_EQ(link.ImplementationType(), ModuleRegistry::Class<Sounder>());
    EXPECT_EQ(link.InterfaceType(), &ModuleRegistry::Interface<ISounder>());
    const auto* type = ModuleRegistry::Class<Sounder>();
    // Sounder counts as configurable through its Configurable alias, and configType holds the name
    // of that type.
    EXPECT_TRUE(type->isBehaviourModule && type->isComponent && type->IsConfigurable());
    EXPECT_EQ(type->configType, "ModuleConfig");
    ModuleLink unknown;
    unknown.implementationType = "LinkTesting::Nobody";
    EXPECT_EQ(unknown.ImplementationType(), nullptr);
    EXPECT_FALSE(unknown.HasImplementation());
}

TEST_F(ModuleLinkTest, TextForms) {
    ModuleLink interfaceOnly{ModuleRegistry::Interface<ISounder>()};
    EXPECT_EQ(interfaceOnly.ToString(), "Interface: ISounder");
    EXPECT_EQ(ModuleLink().ToString(), "empty");
    // Only the parts that are set get printed, and each is shortened: the namespace is dropped
    // from class names, and "Configs/Loud" and "Templates/Sounder" shrink to their last segment.
    EXPECT_EQ(SounderLink("Templates/Sounder", "Configs/Loud").ToString(),
              "Interface: ISounder, Implementation: Sounder, Config: Loud, Behaviour: Sounder");
}

TEST_F(ModuleLinkTest, EqualityComparesTemplatesAndClassNamesButNotConfigurations) {
    EXPECT_TRUE(SounderLink("Templates/Sounder", "Configs/Loud") == SounderLink("Templates/Sounder", "null"));
    // Equality ignores the configuration, so the hash must ignore it too; otherwise equal links
    // could land in different buckets.
    EXPECT_EQ(SounderLink("Templates/Sounder", "Configs/Loud").GetHashCode(),
              SounderLink("Templates/Sounder", "null").GetHashCode());
    // The template does count: the same class with and without one makes two different links.
    EXPECT_FALSE(SounderLink("Templates/Sounder", "null") == SounderLink("null", "null"));
    EXPECT_FALSE(SounderLink("null", "null") == ModuleLink::Create<ISounder>(ModuleRegistry::Class<QuietSounder>()));
    EXPECT_TRUE(SameModuleLink(nullptr, nullptr));
    const ModuleLink absent;
    EXPECT_TRUE(absent.IsAbsent());
    // A link with nothing set is treated like a null pointer, so callers need not tell the two
    // apart.
    EXPECT_TRUE(SameModuleLink(nullptr, &absent));
    const ModuleLink link = SounderLink("null", "null");
    EXPECT_FALSE(SameModuleLink(&link, nullptr));
}

TEST_F(ModuleLinkTest, ATemplateThatCarriesTheInterfaceIsCopiedUnderItsOwnName) {
    MadeModule made = SounderLink("Templates/Sounder", "Configs/Loud").CreateModule();
    auto* sounder = dynamic_cast<Sounder*>(made.get());
    ASSERT_NE(sounder, nullptr);
    // The copy carries the plain name of the template, with no suffix to mark it as a copy.
    EXPECT_EQ(sounder->name(), "Sounder");
    EXPECT_TRUE(sounder->gameObject()->activeInHierarchy());
    EXPECT_EQ(sounder->ConfigLink().GetPath(), "Configs/Loud");
    // A behaviour belongs to its game object, so the result owns nothing that could be released.
    EXPECT_EQ(made.ReleaseOwned(), nullptr);

    const ModuleLink quiet =
        ModuleLink::Create<ISounder>(ModuleRegistry::Class<QuietSounder>(), BehaviourModuleLink("Templates/Quiet"),
                                     ModuleConfigLink("Configs/Loud"));
    // The temporary result dies at the end of this statement, yet the pointer stays usable because
    // the game object keeps the component alive. A plain class such as Tuned needs its MadeModule
    // held in a variable instead.
    auto* copy = dynamic_cast<QuietSounder*>(quiet.CreateModule().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ConfigLink().GetPath(), "Configs/Own");
}

TEST_F(ModuleLinkTest, ABehaviourClassWithoutTemplateGoesOnAKeptObjectNamedAfterIt) {
    // No template is registered under this path, so creation falls back to a new object that gets
    // a component of the named class.
    auto* sounder = dynamic_cast<Sounder*>(SounderLink("Templates/None", "Configs/Loud").CreateModule().get());
    ASSERT_NE(sounder, nullptr);
    EXPECT_EQ(sounder->name(), "Sounder");
    EXPECT_EQ(sounder->ConfigLink().GetPath(), "Configs/Loud");
}

TEST_F(ModuleLinkTest, AConfigurablePlainClassIsBuiltFromItsConfigurationAndFailsWithoutOne) {
    TwoSlotManifest manifest;
    // The empty braces mean no template, which a class that is not a component has no use for.
    manifest.tuned = ModuleLink::Create<ITuned>(ModuleRegistry::Class<Tuned>(), {}, ModuleConfigLink("Configs/Loud"));
    MadeModule made = manifest.CreateModule(manifest.tuned);
    auto* tuned = dynamic_cast<Tuned*>(made.get());
    ASSERT_NE(tuned, nullptr);
    EXPECT_NE(tuned->GetModuleConfig<ModuleConfig>(), nullptr);

    // Only the configuration changes; class and interface still resolve, so the failure below
    // comes from the missing asset.
    manifest.tuned.configLink = ModuleConfigLink("Configs/Missing");
    EXPECT_FALSE(manifest.CreateModule(manifest.tuned));
    // The one failed call leaves two exceptions but a single error line, and the caller just
    // receives an empty result.
    EXPECT_EQ(log().Count(Platform::LogType::Exception), 2u);
    EXPECT_EQ(log().Messages(Platform::LogType::Error),
              std::vector<std::string>{
                  "Cannot find any implementation of type <b>Interface: ITuned, Implementation: Tuned</b>!"});
}

TEST_F(ModuleLinkTest, AnAbstractBehaviourClassMakesNothingAndSaysWhy) {
    TwoSlotManifest manifest;
    const ModuleLink named = ModuleLink::Create<IPartial>(ModuleRegistry::Class<PartialBehaviour>());
    EXPECT_FALSE(manifest.CreateModule(named));
    // This link gives only the interface, so the factory has to find PartialBehaviour by itself
    // and is stopped by the same abstract class.
    EXPECT_FALSE(RuntimeModuleFactory().CreateModule(ModuleLink{ModuleRegistry::Interface<IPartial>()}));
    const std::string why = "InvalidOperationException: Cannot add a component of the abstract class PartialBehaviour";
    EXPECT_EQ(log().Count(Platform::LogType::Exception), 3u);
    EXPECT_TRUE(log().Contains(Platform::LogType::Exception, why));
    // The text names the implementation, which only the first link carries, so this error comes
    // from the manifest; the direct factory call adds none.
    EXPECT_EQ(
        log().Messages(Platform::LogType::Error),
        std::vector<std::string>{
            "Cannot find any implementation of type <b>Interface: IPartial, Implementation: PartialBehaviour</b>!"});
    // A behaviour without a template goes on an object named after its class, so a refused class
    // must not leave such an object behind.
    EXPECT_EQ(Platform::GameObject::Find("PartialBehaviour"), nullptr);
}

TEST_F(ModuleLinkTest, TheManifestListsOnlySlotsWhoseClassResolves) {
    TwoSlotManifest manifest;
    manifest.sounder = SounderLink("null", "null");
    // The interface is known and only the class name fails to resolve, which is enough to drop the
    // slot from the list and from the lookup.
    manifest.tuned.interfaceType = ModuleRegistry::Interface<ITuned>().fullName;
    manifest.tuned.implementationType = "LinkTesting::Unknown";
    // Addresses are compared, so the manifest must return its own links and not copies.
    EXPECT_EQ(manifest.GetModuleLinks(), std::vector<const ModuleLink*>{&manifest.sounder});
    EXPECT_EQ(manifest.FindModuleLink<ISounder>(), &manifest.sounder);
    EXPECT_EQ(manifest.FindModuleLink<ITuned>(), nullptr);
}

TEST_F(ModuleLinkTest, AnInterfaceOnlyLinkGetsTheFirstBehaviourImplementationWithItsConfiguration) {
    ModuleLink link{ModuleRegistry::Interface<ISounder>()};
    link.configLink = ModuleConfigLink("Configs/Loud");
    auto* sounder = dynamic_cast<Sounder*>(RuntimeModuleFactory().CreateModule(link).get());
    ASSERT_NE(sounder, nullptr);
    EXPECT_EQ(sounder->ConfigLink().GetPath(), "Configs/Loud");
    // The search for a default finds nothing for ISounder although the factory has just made one,
    // so null here does not mean that no module can be created.
    EXPECT_EQ(RuntimeModuleFactory::FindDefaultModuleImplementation(ModuleRegistry::Interface<ISounder>()), nullptr);
}

}  // namespace
}  // namespace LinkTesting
