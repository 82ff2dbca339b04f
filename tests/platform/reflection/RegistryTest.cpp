/*
 * Registers a few sample types in two library blocks, then checks what the registry answers about
 * them: names, bases, interfaces, casts, fields, method calls and generic methods. The tests share
 * the one registry behind Registry::Instance and TypeOf, so they depend on both blocks having run.
 * TypeInfo objects are compared by address, since a type is expected to have a single one.
 */
#include "platform/reflection/Registry.h"

#include <boost/describe/class.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/reflection/Library.h"

namespace RegistrySamples {

// Gives Dog a first base with real size, so a cast to Animal or INamed that merely kept the
// address would point at the wrong part.
struct Padding {
    virtual ~Padding() = default;
    double pad = 0.5;
};
BOOST_DESCRIBE_STRUCT(Padding, (), (pad))

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

// The virtual destructor makes it polymorphic, so a Dog held as an Animal can still be recognised
// as a Dog at run time.
struct Animal {
    virtual ~Animal() = default;
    int legs = 4;
    int Legs() const { return legs; }
};
BOOST_DESCRIBE_STRUCT(Animal, (), (legs))

// Its second and third bases sit at offsets other than zero.
struct Dog : Padding, Animal, INamed {
    std::string Name() const override { return "dog"; }
};
// The tests expect Padding, the first base, as BaseType and INamed as the only interface. Animal,
// a second class base, is neither and is reached by casting.
BOOST_DESCRIBE_STRUCT(Dog, (Padding, Animal, INamed), ())

struct Unregistered {};

// Each method is a different case for registration: Fine returns a registered type, Broken returns
// one that is not registered, and Same is a template.
struct Mixed {
    int Fine() const { return 1; }
    Unregistered Broken() const { return {}; }
    template <class T>
    T Same(T value) const {
        return value;
    }
};

}  // namespace RegistrySamples

TOWER_REFLECTION_LIBRARY(registry_samples, lib) {
    using namespace RegistrySamples;
    lib.Class<Padding>("RegistrySamples::Padding");
    lib.Interface<INamed>("RegistrySamples::INamed");
    // Methods are named by hand, while the fields `legs` and `pad` come from the
    // BOOST_DESCRIBE_STRUCT lines.
    lib.Class<Animal>("RegistrySamples::Animal").Method("Legs", &Animal::Legs);
    lib.Class<Dog>("RegistrySamples::Dog");
    // A template has no address until its arguments are chosen, so the usable forms of Same are
    // listed through Made. Only the int form exists here, and asking for a string form later
    // throws.
    lib.Class<Mixed>("RegistrySamples::Mixed")
        .Method("Fine", &Mixed::Fine)
        .Method("Broken", &Mixed::Broken)
        .GenericMethod("Same", {"T"}, Platform::Reflection::Made<int>(&Mixed::Same<int>));
}

// A second registration of a C++ type is ignored.
TOWER_REFLECTION_LIBRARY(registry_duplicates, lib) { lib.Class<RegistrySamples::Dog>("RegistrySamples::DogAgain"); }

namespace Platform::Reflection {
namespace {

using namespace RegistrySamples;

TEST(RegistryTest, NamesThePlatformsTypes) {
    const struct {
        const TypeInfo& type;
        const char* fullName;
        const char* name;
    } cases[] = {
        {Registry::Instance().ObjectType(), "Platform::Reflection::Object", "Object"},
        {TypeOf<bool>(), "bool", "bool"},
        {TypeOf<std::uint8_t>(), "std::uint8_t", "uint8_t"},
        {TypeOf<std::int64_t>(), "std::int64_t", "int64_t"},
        {TypeOf<float>(), "float", "float"},
        {TypeOf<Decimal>(), "Platform::Decimal", "Decimal"},
        {TypeOf<std::string>(), "std::string", "string"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.FullName(), c.fullName);
        // Name is the part after the last `::`, so `Platform::Decimal` gives `Decimal`, while
        // `bool` stays whole.
        EXPECT_EQ(c.type.Name(), c.name);
        EXPECT_EQ(Registry::Instance().FindByFullName(c.fullName), &c.type);
    }
    EXPECT_EQ(TypeOf<int>().BaseType(), &Registry::Instance().ObjectType());
    EXPECT_EQ(Registry::Instance().ObjectType().BaseType(), nullptr);
    EXPECT_EQ(Registry::Instance().AllTypes().front(), &Registry::Instance().ObjectType());
}

TEST(RegistryTest, ReachesBasesAtTheirOwnAddresses) {
    auto dog = std::make_shared<Dog>();
    dog->legs = 3;
    // Shares ownership with `dog` but points at its Animal part, so Object has to find its way
    // back to the whole Dog. The static_casts below supply the adjusted addresses to compare with.
    const Object asAnimal(std::shared_ptr<Animal>(dog, dog.get()));
    EXPECT_EQ(asAnimal.GetType(), &TypeOf<Dog>());
    EXPECT_EQ(asAnimal.As<Animal>(), static_cast<Animal*>(dog.get()));
    EXPECT_EQ(asAnimal.As<INamed>(), static_cast<INamed*>(dog.get()));
    EXPECT_EQ(asAnimal.As<Dog>(), dog.get());
    EXPECT_EQ(asAnimal.As<Mixed>(), nullptr);

    const TypeInfo& type = TypeOf<Dog>();
    EXPECT_EQ(type.BaseType(), &TypeOf<Padding>());
    ASSERT_EQ(type.Interfaces().size(), 1u);
    EXPECT_EQ(type.Interfaces().front(), &TypeOf<INamed>());
    EXPECT_TRUE(TypeOf<INamed>().IsAssignableFrom(type));
    // Members are searched along the base classes only; a second base class is reached through its cast.
    EXPECT_EQ(type.GetField("pad", BindingFlags::Instance | BindingFlags::Public)->GetValue(asAnimal).ToString(),
              "0.5");
    const auto* legs = TypeOf<Animal>().GetField("legs", BindingFlags::Instance | BindingFlags::Public);
    EXPECT_EQ(legs->GetValue(asAnimal).ToString(), "3");
    // The Object refers to `dog` itself, not a copy: the write shows in `dog->legs`, and Legs then
    // returns 5.
    legs->SetValue(asAnimal, 5);
    EXPECT_EQ(dog->legs, 5);
    // An array cannot have zero length, so one unused Object supplies the pointer and the span
    // takes none of it, as Legs has no parameters.
    const Object args[] = {Object()};
    EXPECT_EQ(TypeOf<Animal>()
                  .GetMethods(BindingFlags::Instance | BindingFlags::Public)
                  .front()
                  ->Invoke(asAnimal, std::span<const Object>(args, 0))
                  .ToString(),
              "5");
}

TEST(RegistryTest, LeavesOutWhatItCannotReach) {
    EXPECT_EQ(Registry::Instance().FindByFullName("RegistrySamples::DogAgain"), nullptr);
    EXPECT_EQ(TypeOf<Dog>().FullName(), "RegistrySamples::Dog");
    std::vector<std::string> names;
    for (const MethodInfo* method : TypeOf<Mixed>().GetMethods(BindingFlags::Instance | BindingFlags::Public))
        names.push_back(method->Name());
    // Own methods come first in registration order, without Broken, followed by the three that
    // come from Object.
    EXPECT_EQ(names, (std::vector<std::string>{"Fine", "Same", "Equals", "GetHashCode", "ToString"}));
    // Wrapping a value of an unregistered type throws, whereas FindType reports the same absence
    // as null.
    EXPECT_THROW(Object(Unregistered{}), MissingMemberException);
    EXPECT_EQ(FindType<Unregistered>(), nullptr);
}

TEST(RegistryTest, GenericMethodsAreTheirRegisteredForms) {
    // Index 1 is Same because Broken was left out; adding or reordering Mixed's methods would
    // shift it.
    const MethodInfo& same = *TypeOf<Mixed>().GetMethods(BindingFlags::Instance | BindingFlags::Public)[1];
    ASSERT_TRUE(same.IsGenericMethodDefinition());
    ASSERT_EQ(same.ParameterTypes().size(), 1u);
    EXPECT_TRUE(same.ParameterTypes().front()->IsGenericParameter());
    const Object mixed(Mixed{});
    const Object one[] = {Object(7)};
    // The argument fits, yet a definition cannot run until its type parameter is chosen.
    EXPECT_THROW(same.Invoke(mixed, one), InvalidOperationException);

    const TypeInfo* ints[] = {&TypeOf<int>()};
    const MethodInfo& made = same.MakeGenericMethod(ints);
    EXPECT_FALSE(made.IsGenericMethodDefinition());
    EXPECT_EQ(made.Invoke(mixed, one).ToString(), "7");
    const TypeInfo* texts[] = {&TypeOf<std::string>()};
    EXPECT_THROW(same.MakeGenericMethod(texts), MissingMemberException);
    // Two types for one parameter is a wrong count and gives ArgumentException; the right count
    // with no registered form, as with string, gives MissingMemberException.
    const TypeInfo* two[] = {&TypeOf<int>(), &TypeOf<int>()};
    EXPECT_THROW(same.MakeGenericMethod(two), ArgumentException);
    EXPECT_THROW(made.MakeGenericMethod(ints), InvalidOperationException);
    // Invoking checks the target and the number of arguments.
    EXPECT_THROW(made.Invoke(Object(), one), InvalidOperationException);
    // An Object holding an int is refused as a target just like an empty one, because neither is a
    // Mixed.
    EXPECT_THROW(made.Invoke(Object(3), one), InvalidOperationException);
    EXPECT_THROW(made.Invoke(mixed, {}), ArgumentException);
}

}  // namespace
}  // namespace Platform::Reflection
