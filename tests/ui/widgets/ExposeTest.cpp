/*
 * Exercises Expose, a wrapper that reads, writes, calls, compares and converts values through a
 * runtime type registry. Sample types are declared first, then two library blocks register them
 * under text names, and the tests wrap instances or types and reach their members by those names.
 * A wrapper holds a value, only a type, or nothing at all, and many cases turn on which of the
 * three it is. Registration order and the deliberate gaps in it are part of the expected results,
 * so changing a sample type or its registration can change the outcome of distant tests.
 */
#include "ui/widgets/Expose.h"

#include <boost/describe/class.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Number.h"
#include "platform/reflection/Delegate.h"
#include "platform/reflection/Library.h"

namespace ExposeSamples {

using Platform::Reflection::Delegate;

// Strings pass through unchanged and other types go through the platform's own formatting, so the
// generic samples can build their text in one way.
template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value;
    else
        return Platform::ToString(value);
}

class Base {
public:
    virtual ~Base() = default;
    int baseValue = 1;
    int Twice(int n) const { return 2 * n; }

private:
    // Described as private: a wrapped Base can read it, but a wrapped Sample reports the name as
    // missing, because a base's private fields are not looked up from a derived type.
    int hidden = 7;
    BOOST_DESCRIBE_CLASS(Base, (), (baseValue), (), (hidden))
};

// Not registered: what refers to it is left out of the registry.
struct Unlisted {};

// Offers members for the different lookups: described fields, registered properties, an indexer,
// overloads, generic forms and statics. Its description names Base, which is how inherited members
// are found.
class Sample : public Base {
public:
    Sample() = default;
    Sample(int n, std::string t) : number(n), text(std::move(t)) {}

    int number = 0;
    std::string text;
    Delegate onEvent;
    // "alpha" is no member name, so a read by that name can only be answered by the indexer.
    std::map<std::string, int> entries{{"alpha", 1}};
    // Shared by all tests in the process; a test that writes it has to put 3 back.
    inline static int created = 3;

    int Number() const { return number; }
    void SetNumber(int n) { number = n; }
    // Throws for a key that is not in the map, so reading an unknown entry fails instead of adding
    // one.
    int Entry(const std::string& key) const { return entries.at(key); }
    // Creates the entry if it is not there, so writing a name that is no member succeeds on a
    // Sample.
    void SetEntry(const std::string& key, int value) { entries[key] = value; }
    int Add(int a, int b) const { return a + b; }
    // The result shows both the overload and the order of arguments: 1 and 2 give 12, while
    // PickOne, registered under the same name, returns its one argument.
    int Pick(int a, int b) const { return a * 10 + b; }
    int PickOne(int a) const { return a; }
    template <class T>
    std::string Show(T value, int times) const {
        return Text(value) + "x" + Platform::ToString(times);
    }
    // Registered as a second form of "Show" with one parameter; the "one " prefix tells which form
    // answered.
    template <class T>
    std::string ShowOne(T value) const {
        return "one " + Text(value);
    }
    template <class T>
    int Fails(T) const {
        throw Platform::InvalidOperationException("boom");
    }
    static int Square(int n) { return n * n; }
    // The parameter is a plain Object so that it can receive a null, which adds no text: null and
    // 1 give "1".
    static std::string Tag(const Platform::Reflection::Object& tag, int n) {
        return tag.ToString() + Platform::ToString(n);
    }
    // Its first parameter is a Sample, so a call with just the number fits once the wrapped value
    // is put in front, as for an extension method.
    int Offset(const Sample& other, int by) const { return other.number + by; }
    // Unlisted has no entry in the registry, so this method is left out although it is registered
    // below.
    Unlisted MakeUnlisted() const { return {}; }
    int Throws(int) const { throw Platform::InvalidOperationException("boom"); }

private:
    int secret = 42;
    BOOST_DESCRIBE_CLASS(Sample, (Base), (number, text, onEvent, created), (), (secret))
};

struct Counter {
    int calls = 0;
    // Returns the running total, not the step, so the result tells which counter was called last.
    int Bump(int by) { return calls += by; }
};
// Stands outside the struct but in its namespace, where the description is looked up; it covers
// public members only.
BOOST_DESCRIBE_STRUCT(Counter, (), (calls))

struct SampleExtensions {
    static int Doubled(const Sample& sample) { return 2 * sample.number; }
    template <class T>
    static std::string Tagged(const T& value) {
        return "tagged " + Platform::ToString(value.number);
    }
};

// A value type with its own operators.
struct Money {
    int cents = 0;
    // Adds one extra on purpose: 2 and 3 give 6, so a result of 5 would mean that this operator
    // was bypassed.
    static Money Add(const Money& a, const Money& b) { return {a.cents + b.cents + 1}; }
    // Compares with ten times the right side: 25 against 2 is greater because 25 > 20, while 15
    // against 2 is not, although 15 > 2.
    static bool Greater(const Money& a, const Money& b) { return a.cents > b.cents * 10; }
    std::string ToString() const { return Platform::ToString(cents) + "c"; }
};

template <class T>
struct IBox {
    virtual ~IBox() = default;
    virtual T Peek() const = 0;
};

// Names IBox<T> as its base in the description, so that a constructed Box can be matched against
// the interface as well.
template <class T>
struct Box : IBox<T> {
    T value{};
    T Peek() const override { return value; }
    BOOST_DESCRIBE_CLASS(Box, (IBox<T>), (value), (), ())
};

struct Widget {};

namespace Other {
// Has the same short name as the type above, which makes a lookup of plain "Widget" ambiguous.
struct Widget {};
}  // namespace Other

}  // namespace ExposeSamples

TOWER_REFLECTION_LIBRARY(expose_samples, lib) {
    using namespace ExposeSamples;
    using Platform::Reflection::Made;
    using Platform::Reflection::TypeInfo;
    lib.Class<Base>("ExposeSamples::Base").Method("Twice", &Base::Twice);
    // Order matters for the shared names: Pick with two parameters comes before the one with one,
    // and likewise for the two forms of "Show". "Created" has a getter only, so writing it must
    // fail.
    lib.Class<Sample>("ExposeSamples::Sample")
        .Constructor<>()
        .Constructor<int, std::string>()
        .Property("Number", &Sample::Number, &Sample::SetNumber)
        .Property(
            "Created", +[] { return Sample::created; })
        .Indexer(&Sample::Entry, &Sample::SetEntry)
        .Method("Add", &Sample::Add)
        .Method("Pick", &Sample::Pick)
        .Method("Pick", &Sample::PickOne)
        .GenericMethod("Show", {"T"}, Made<int>(&Sample::Show<int>), Made<std::string>(&Sample::Show<std::string>))
        .GenericMethod("Show", {"T"}, Made<int>(&Sample::ShowOne<int>))
        .Method("Square", &Sample::Square)
        .Method("Tag", &Sample::Tag)
        .Method("Offset", &Sample::Offset)
        .Method("MakeUnlisted", &Sample::MakeUnlisted)
        .Method("Throws", &Sample::Throws)
        .GenericMethod("Fails", {"T"}, Made<int>(&Sample::Fails<int>))
        .Method("SetNumber", &Sample::SetNumber);
    lib.Class<Counter>("ExposeSamples::Counter").Method("Bump", &Counter::Bump);
    lib.Class<SampleExtensions>("ExposeSamples::SampleExtensions")
        .Extension("Doubled", &SampleExtensions::Doubled)
        .GenericExtension("Tagged", {"T"}, Made<Sample>(&SampleExtensions::Tagged<Sample>));
    // The operators are found by these names. There is no op_Subtraction, so subtracting two Money
    // values gives a missing result.
    lib.Class<Money>("ExposeSamples::Money")
        .Method("op_Addition", &Money::Add)
        .Method("op_GreaterThan", &Money::Greater);
    // An open definition and its constructed forms are registered separately: "Box<T>" names the
    // definition and "Box<int32_t>" the form made below. Only the int form of Box exists here,
    // which is why asking for Box<double> fails.
    lib.GenericDefinition("ExposeSamples::IBox", {"T"});
    lib.Constructed<IBox<int>, int>("ExposeSamples::IBox", TypeInfo::Kind::Interface);
    lib.GenericDefinition("ExposeSamples::Box", {"T"});
    lib.Constructed<Box<int>, int>("ExposeSamples::Box").Constructor<>();
    // There is no C++ type behind this name; it gives the tests a definition whose base is itself
    // open.
    lib.GenericDefinition("ExposeSamples::LabeledBox", {"T"}).DerivesFrom("ExposeSamples::Box");
    lib.GenericDefinition("std::vector", {"T"});
    lib.Constructed<std::vector<int>, int>("std::vector");
    lib.Class<Widget>("ExposeSamples::Widget");
}

TOWER_REFLECTION_LIBRARY(expose_other_samples, lib) {
    lib.Class<ExposeSamples::Other::Widget>("ExposeSamples::Other::Widget");
}

namespace OrvaneFramework {
namespace {

using namespace ExposeSamples;
using Platform::Reflection::MissingMemberException;
using Platform::Reflection::TypeOf;

// "Type:text" of a wrapper, "missing" for the missing one.
std::string Show(const Expose& wrapper) {
    if (wrapper.IsMissing()) return "missing";
    return wrapper.Type().Name() + ":" + wrapper.ToString();
}

// Shorthand that also lets plain values such as 2 or nullptr convert to Object on the way in.
Expose Wrap(const Object& value) { return Expose::FromObject(value); }

std::shared_ptr<Sample> MakeSample() {
    auto sample = std::make_shared<Sample>(5, "five");
    // Differs from the default of 1, so a read that returns 9 must have reached this instance.
    sample->baseValue = 9;
    return sample;
}

const TypeInfo& SampleType() { return TypeOf<Sample>(); }

// Runs the action and checks both names carried by the exception. Another exception type is not
// caught here, so it escapes and fails the test.
template <class F>
void ExpectMissing(F action, const std::string& className, const std::string& memberName, const char* label) {
    try {
        action();
        ADD_FAILURE() << label << ": no failure";
    } catch (const MissingMemberException& e) {
        EXPECT_EQ(e.ClassName(), className) << label;
        EXPECT_EQ(e.MemberName(), memberName) << label;
    }
}

TEST(ExposeTest, WrapsValuesAndTypes) {
    const Expose sample = Wrap(MakeSample());
    // Wrapping a wrapper gives back the same one instead of nesting it.
    EXPECT_TRUE(Expose::FromObject(sample).IsSameAs(sample));
    EXPECT_EQ(&sample.Type(), &SampleType());
    EXPECT_EQ(sample.Flag(), Expose::k_InstanceMemberFlags);

    // A wrapped null is not missing: it has the general object type, no value and hash 0.
    const Expose none = Wrap(nullptr);
    EXPECT_EQ(&none.Type(), &Platform::Reflection::Registry::Instance().ObjectType());
    EXPECT_FALSE(none.Value().HasValue());
    EXPECT_EQ(none.ToString(), "Platform::Reflection::Object");
    EXPECT_EQ(none.GetHashCode(), 0);

    // A wrapper made from a type holds no value and looks up static members, whereas a null type
    // or a default wrapper is missing.
    const Expose type = Expose::FromType(&SampleType());
    EXPECT_FALSE(type.Value().HasValue());
    EXPECT_EQ(type.Flag(), Expose::k_StaticMemberFlags);
    EXPECT_EQ(type.ToString(), "ExposeSamples::Sample");
    EXPECT_TRUE(Expose::FromType(nullptr).IsMissing());
    EXPECT_EQ(Expose().ToString(), "null");
    EXPECT_THROW(Expose().Type(), Platform::ArgumentNullException);

    // An open definition plus a list of types gives the constructed form, so Box<T> with int
    // becomes Box<std::int32_t>.
    const TypeInfo* arguments[] = {&TypeOf<int>()};
    EXPECT_EQ(Expose::FromType(Expose::GetType("Box<T>"), arguments).Type().FullName(),
              "ExposeSamples::Box<std::int32_t>");
    EXPECT_EQ(Wrap(2).GetHashCode(), Wrap(2).GetHashCode());
}

TEST(ExposeTest, ReadsPropertiesFieldsAndIndexers) {
    const Expose sample = Wrap(MakeSample());
    const struct {
        // Kept as functions so that a read happens in the loop and not while the table is being
        // built.
        std::function<Expose()> read;
        const char* shown;
    } cases[] = {
        {[&] { return sample.Get("Number"); }, "int32_t:5"},
        {[&] { return sample.Get("text"); }, "string:five"},
        {[&] { return sample.Get("secret"); }, "int32_t:42"},
        {[&] { return sample.Get("baseValue"); }, "int32_t:9"},
        {[&] { return Wrap(std::make_shared<Base>()).Get("hidden"); }, "int32_t:7"},
        // A name that is no property or field is the indexer's key.
        {[&] { return sample.Get("alpha"); }, "int32_t:1"},
        {[&] { return sample.Get(Object(std::string("alpha"))); }, "int32_t:1"},
        {[&] { return Expose(sample["text"]); }, "string:five"},
        {[&] { return Expose::FromType(&SampleType()).Get("created"); }, "int32_t:3"},
        {[&] { return Expose::FromType(&SampleType()).Get("Created"); }, "int32_t:3"},
        {[&] { return sample.Get("onEvent"); }, "Delegate:Platform::Reflection::Delegate"},
        {[&] { return Wrap(Box<int>{}).Get("value"); }, "int32_t:0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(c.read()), c.shown);
}

TEST(ExposeTest, WritesPropertiesFieldsAndIndexers) {
    // The wrapper shares this instance, so writes made through it can be checked directly on the
    // C++ object.
    auto instance = MakeSample();
    const Expose sample = Wrap(instance);
    sample.Set("Number", 6);
    EXPECT_EQ(instance->number, 6);
    // The new value may itself be a wrapper; its content is what gets stored.
    sample.Set("text", Wrap(std::string("six")));
    EXPECT_EQ(instance->text, "six");
    sample.Set("secret", 1);
    // The field is private, so it is read back through the wrapper.
    EXPECT_EQ(Show(sample.Get("secret")), "int32_t:1");
    // No member is called "beta", so the write goes to the indexer and creates the entry.
    sample.Set("beta", 2);
    EXPECT_EQ(instance->entries.at("beta"), 2);
    sample.Set(Object(std::string("alpha")), 3);
    EXPECT_EQ(instance->entries.at("alpha"), 3);
    // Indexing gives something that can be assigned to, and the assignment performs the write; the
    // next form passes the keys as a list.
    sample["gamma"] = 4;
    EXPECT_EQ(instance->entries.at("gamma"), 4);
    sample[std::vector<Object>{std::string("delta")}] = 5;
    EXPECT_EQ(instance->entries.at("delta"), 5);
    Expose::FromType(&SampleType()).Set("created", 8);
    EXPECT_EQ(Sample::created, 8);
    // Restores the static, because the reading test expects 3 whichever of the two runs first.
    Sample::created = 3;
    // An int is not turned into text for a string field, and the property in the next check has no
    // setter; both are argument errors, not missing members.
    EXPECT_THROW(sample.Set("text", 7), Platform::ArgumentException);
    EXPECT_THROW(Expose::FromType(&SampleType()).Set("Created", 1), Platform::ArgumentException);
}

TEST(ExposeTest, MissingMembersNameTheClassAndTheMember) {
    const Expose sample = Wrap(MakeSample());
    const Expose type = Expose::FromType(&SampleType());
    // The name falls through to the indexer, where the key is not found either, and the error
    // reports the name that was asked for.
    ExpectMissing([&] { sample.Get("nothing"); }, "Sample", "nothing", "unknown name");
    ExpectMissing([&] { sample.Get("hidden"); }, "Sample", "hidden", "a base class's private field");
    ExpectMissing([&] { type.Get("number"); }, "Sample", "number", "an instance field of a type");
    // The indexer takes a string, so an int key fits nothing; without a name to report, the member
    // is called "Indexer".
    ExpectMissing([&] { sample.Get(5); }, "Sample", "Indexer", "no indexer for that key");
    ExpectMissing([&] { Wrap(2).Get(0); }, "int32_t", "Indexer", "no indexer at all");
    ExpectMissing([&] { Wrap(2).Get("x"); }, "int32_t", "x", "no indexer for a name");
    // Uses Counter because it has no indexer; on a Sample the same write would simply add an
    // entry.
    ExpectMissing([&] { Wrap(Counter{}).Set("nothing", 1); }, "Counter", "nothing", "set of an unknown name");
    ExpectMissing([&] { Wrap(2).Set(0, 1); }, "int32_t", "Indexer", "set without an indexer");
    ExpectMissing([&] { sample.Call("Nope"); }, "Sample", "Nope", "unknown method");
    ExpectMissing([&] { sample.Call("MakeUnlisted"); }, "Sample", "MakeUnlisted", "a method left out of the registry");
    // The string form wants text first, and the one-argument form was made for int only, so a lone
    // 5 fits neither.
    ExpectMissing([&] { sample.Call<std::string>("Show", {5}); }, "Sample", "Show", "no form takes the arguments");
    // For constructors the class is reported by its full name and the member lists the argument
    // types. A null has no type of its own and appears as the general object type.
    ExpectMissing([&] { type.New({1}); }, "ExposeSamples::Sample", ".ctor(std::int32_t)", "constructor");
    ExpectMissing(
        [&] {
            type.New({std::string("a"), nullptr});
        },
        "ExposeSamples::Sample", ".ctor(std::string, Platform::Reflection::Object)", "constructor with none");
    // With no member involved, the member name is empty.
    ExpectMissing([&] { Wrap(Unlisted{}); }, "Unlisted", "", "an unregistered value");
    const TypeInfo* unregistered[] = {&TypeOf<double>()};
    ExpectMissing([&] { Expose::FromType(Expose::GetType("Box<T>"), unregistered); }, "ExposeSamples::Box<double>", "",
                  "a generic form not registered");
}

TEST(ExposeTest, ConstructsWithTheMatchingConstructor) {
    const Expose type = Expose::FromType(&SampleType());
    // The wrapped string is unwrapped before the constructor is chosen, so the arguments match the
    // form taking an int and a string.
    const Expose made = type.New({7, Wrap(std::string("seven"))});
    EXPECT_EQ(Show(made.Get("text")), "string:seven");
    EXPECT_EQ(Show(type.New().Get("Number")), "int32_t:0");
    const TypeInfo* arguments[] = {&TypeOf<int>()};
    EXPECT_EQ(Show(Expose::FromType(Expose::GetType("Box<T>"), arguments).New().Get("value")), "int32_t:0");
}

TEST(ExposeTest, CallsMethodsDelegatesAndExtensions) {
    auto instance = MakeSample();
    const Expose sample = Wrap(instance);
    auto first = std::make_shared<Counter>();
    auto second = std::make_shared<Counter>(Counter{10});
    // Bump is the one method registered for Counter, so the front of the list is taken without a
    // search by name. Registering another could change what the delegates call.
    const auto& bump = *TypeOf<Counter>().GetMethods(Expose::k_InstanceMemberFlags).front();
    // The counters start at 0 and 10, so a bump by 1 gives 1 and then 11. The call returns the
    // last entry's result, which is why 11 is expected.
    instance->onEvent = Platform::Reflection::Delegate(first, bump) + Platform::Reflection::Delegate(second, bump);
    const Expose type = Expose::FromType(&SampleType());
    // The calls run in table order in the loop below, and the delegate row changes the counters,
    // so it must run exactly once for the totals checked afterwards.
    const struct {
        const char* label;
        std::function<Expose()> call;
        const char* shown;
    } cases[] = {
        {"instance method",
         [&] {
             return sample.Call("Add", {2, 3});
         },
         "int32_t:5"},
        {"wrapped arguments",
         [&] {
             return sample.Call("Add", {Wrap(2), 3});
         },
         "int32_t:5"},
        {"inherited method", [&] { return sample.Call("Twice", {4}); }, "int32_t:8"},
        {"overload by count",
         [&] {
             // Gives 1 * 10 + 2 = 12, so swapped arguments would show up as 21.
             return sample.Call("Pick", {1, 2});
         },
         "int32_t:12"},
        {"static method", [&] { return type.Call("Square", {3}); }, "int32_t:9"},
        {"static with object parameter",
         [&] {
             return type.Call("Tag", {nullptr, 1});
         },
         "string:1"},
        {"what every value has", [&] { return Wrap(2).Call("Equals", {2}); }, "bool:True"},
        {"chained", [&] { return sample.Get("text").Call("ToString"); }, "string:five"},
        {"delegate in a field, every entry", [&] { return sample.Call("onEvent", {1}); }, "int32_t:11"},
        {"generic form",
         [&] {
             // The explicit type selects the form made for int; the case after it passes the same
             // choice as a list of types.
             return sample.Call<int>("Show", {4, 2});
         },
         "string:4x2"},
        {"generic form by types",
         [&] {
             const TypeInfo* types[] = {&TypeOf<std::string>()};
             return sample.Call(types, "Show", {std::string("a"), 1});
         },
         "string:ax1"},
        // The first form takes the first argument but wants two; invoking it fails, and the next form is tried.
        {"generic form with fewer arguments", [&] { return sample.Call<int>("Show", {4}); }, "string:one 4"},
        {"extension method", [&] { return sample.Call("Doubled"); }, "int32_t:10"},
        {"generic extension made with the value's type", [&] { return sample.Call("Tagged"); }, "string:tagged 5"},
        {"generic extension by type", [&] { return sample.Call<Sample>("Tagged"); }, "string:tagged 5"},
        {"no result", [&] { return sample.Call("SetNumber", {5}); }, "Object:Platform::Reflection::Object"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(c.call()), c.shown) << c.label;
    // Both entries of the delegate ran, not just the one whose result was returned.
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 11);
}

TEST(ExposeTest, CallFailuresReachTheCaller) {
    // In the first check PickOne would accept the single argument, but the two-parameter Pick is
    // registered earlier and matches on its first argument, so it is invoked one argument short.
    const Expose sample = Wrap(MakeSample());
    // The first method of the name that takes the first argument is invoked, and its failure is not caught.
    EXPECT_THROW(sample.Call("Pick", {1}), Platform::ArgumentException);
    // The method's own exception arrives with its original type, not wrapped in another.
    EXPECT_THROW(sample.Call("Throws", {1}), Platform::InvalidOperationException);
    // Taking the value as first argument matches, but an instance method needs its instance.
    EXPECT_THROW(sample.Call("Offset", {2}), Platform::InvalidOperationException);
    // The generic attempt skips a method that throws, and one that is not generic.
    EXPECT_THROW(sample.Call<int>("Fails", {1}), MissingMemberException);
    EXPECT_THROW(sample.Call<int>("Throws", {1}), MissingMemberException);
}

TEST(ExposeTest, FindsTypesByName) {
    // Types can be asked for by full name or by short name, and the answer is the registry's own
    // object, so pointers are compared.
    EXPECT_EQ(Expose::GetType("ExposeSamples::Sample"), &SampleType());
    EXPECT_EQ(Expose::GetType("Sample"), &SampleType());
    EXPECT_EQ(Expose::GetType("int32_t"), &TypeOf<int>());
    EXPECT_EQ(Expose::GetType("ExposeSamples::Widget"), &TypeOf<Widget>());
    EXPECT_EQ(Expose::GetType("Box<int32_t>"), &TypeOf<Box<int>>());
    // An unknown name gives null, while a name that fits several types throws.
    EXPECT_EQ(Expose::GetType("Nothing"), nullptr);
    try {
        // Two registered types share this short name; the full name used above avoids the clash.
        Expose::GetType("Widget");
        ADD_FAILURE() << "no ambiguity";
    } catch (const Platform::AmbiguousMatchException& e) {
        EXPECT_STREQ(e.what(), "Type 'Widget' is ambigous. Use full name or assembly qualified name.");
    }
    // In a list, the first name is the generic definition and the rest are its arguments; a single
    // plain name gives just that type.
    EXPECT_EQ(Expose::GetType(std::vector<std::string>{"Box<T>", "int32_t"}), &TypeOf<Box<int>>());
    EXPECT_EQ(Expose::GetType(std::vector<std::string>{"Sample"}), &SampleType());

    const TypeInfo* definition = Expose::GetType("Box<T>");
    const struct {
        // The rows cover an empty list, a definition without its argument, and a first entry that
        // is not a generic definition.
        std::vector<const TypeInfo*> types;
        const char* message;
    } failures[] = {
        {{}, "Requires one or more Type objects"},
        {{definition}, "Missing generic type parameter"},
        {{&SampleType(), &TypeOf<int>()}, "Missing generic type definition"},
    };
    for (const auto& f : failures) {
        try {
            Expose::GetType(std::span<const TypeInfo* const>(f.types));
            ADD_FAILURE() << f.message;
        } catch (const NamedArgumentException& e) {
            EXPECT_STREQ(e.what(), f.message);
            EXPECT_EQ(e.ParamName(), "genericTypes");
        }
    }
}

TEST(ExposeTest, MatchesTypesAndTheirGenericDefinitions) {
    const TypeInfo& object = Platform::Reflection::Registry::Instance().ObjectType();
    const TypeInfo* box = Expose::GetType("Box<T>");
    const TypeInfo* ibox = Expose::GetType("IBox<T>");
    const TypeInfo* vector = Expose::GetType("vector<T>");
    // The relation goes one way, from derived to base, and does not widen numbers: an int is not
    // an int64. A constructed form also matches its open definition, directly for Box<T> and
    // through its base for IBox<T>.
    const struct {
        const TypeInfo* actual;
        const TypeInfo* expected;
        bool is;
    } cases[] = {
        {&SampleType(), &SampleType(), true},
        {&SampleType(), &TypeOf<Base>(), true},
        {&SampleType(), &object, true},
        {&TypeOf<Base>(), &SampleType(), false},
        {&TypeOf<int>(), &TypeOf<std::int64_t>(), false},
        {&TypeOf<Box<int>>(), &TypeOf<IBox<int>>(), true},
        {&TypeOf<Box<int>>(), box, true},
        {&TypeOf<Box<int>>(), ibox, true},
        {&TypeOf<std::vector<int>>(), vector, true},
        {&SampleType(), box, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expose::Is(*c.actual, *c.expected), c.is) << c.actual->FullName() << " " << c.expected->FullName();

    const TypeInfo& openBase = *Expose::GetType("LabeledBox<T>")->BaseType();
    EXPECT_EQ(openBase.FullName(), "ExposeSamples::Box<T>");
    // An open base leads to the very definition that GetType finds, while constructed and plain
    // types come back unchanged.
    EXPECT_EQ(&Expose::ToBaseClass(openBase), box);
    EXPECT_EQ(&Expose::ToBaseClass(TypeOf<Box<int>>()), &TypeOf<Box<int>>());
    EXPECT_EQ(&Expose::ToBaseClass(SampleType()), &SampleType());
}

TEST(ExposeTest, OperatorsFollowTheTable) {
    const Expose two = Wrap(2);
    const Expose three = Wrap(3);
    const Expose ab = Wrap(std::string("ab"));
    // Numbers are calculated as Decimal, so even two ints give a Decimal, and a plain value may
    // stand on either side.
    EXPECT_EQ(Show(two + three), "Decimal:5");
    EXPECT_EQ(Show(two - three), "Decimal:-1");
    EXPECT_EQ(Show(two + 3), "Decimal:5");
    EXPECT_EQ(Show(2.5 + three), "Decimal:5.5");
    EXPECT_EQ(Show(Object(7) - three), "Decimal:4");
    // Text on either side turns + into joining, and a null adds nothing.
    EXPECT_EQ(Show(ab + 3), "string:ab3");
    EXPECT_EQ(Show(3 + ab), "string:3ab");
    EXPECT_EQ(Show(ab + nullptr), "string:ab");
    // Money's own operator answers with 2 + 3 + 1 = 6. It has none for subtraction and is no
    // number, so the next result is missing.
    EXPECT_EQ(Show(Wrap(Money{2}) + Money{3}), "Money:6c");
    EXPECT_EQ(Show(Wrap(Money{2}) - Money{3}), "missing");
    // A missing left side is accepted by +: with text it counts as empty, with a number the result
    // is missing.
    EXPECT_EQ(Show(Expose() + ab), "string:ab");
    EXPECT_EQ(Show(Expose() + 3), "missing");

    // The results are computed while the table is built, so a comparison that throws would end the
    // test before any label is printed.
    const struct {
        const char* label;
        bool result;
        bool expected;
    } comparisons[] = {
        {"2 > 3", two > three, false},
        {"2 < 3", two < three, true},
        {"2 >= 3", two >= three, false},
        {"2 <= 3", two <= three, true},
        {"2 == 2", two == Wrap(2), true},
        {"2 != 3", two != three, true},
        {"2 == 2.0", two == 2.0, true},
        {"plain 2 >= 2", 2 >= two, true},
        {"plain 2 > 2", 2 > two, false},
        {"plain 2 <= 2", 2 <= two, true},
        {"plain 2 < 2", 2 < two, false},
        {"plain 3 > 2", 3 > two, true},
        {"ab < b by ordering", ab < std::string("b"), true},
        {"money by its own operator", Wrap(Money{25}) > Money{2}, true},
        {"money not by the numbers", Wrap(Money{15}) > Money{2}, false},
    };
    for (const auto& c : comparisons) EXPECT_EQ(c.result, c.expected) << c.label;

    const Expose missing;
    // Ordering throws if either side is missing, and arithmetic throws for a missing right side,
    // unlike the missing left side accepted above.
    EXPECT_THROW((void)(missing > two), Platform::ArgumentNullException);
    EXPECT_THROW((void)(two < missing), Platform::ArgumentNullException);
    EXPECT_THROW((void)(2 <= missing), Platform::ArgumentNullException);
    EXPECT_THROW((void)(two + missing), Platform::ArgumentNullException);
    EXPECT_THROW((void)(3 - missing), Platform::ArgumentNullException);
    // Equality does not throw: missing equals a wrapped null but not a number.
    EXPECT_TRUE(missing == Wrap(nullptr));
    EXPECT_FALSE(missing == two);
}

TEST(ExposeTest, ConvertsNumbersThroughTheirText) {
    // A null in a column means that the conversion must throw. The int column accepts whole
    // numbers within 32 bits only, so 2.5 and 3000000000 fail there, while the Decimal -3 passes.
    const struct {
        Object value;
        const char* decimal;
        const char* integer;
    } cases[] = {
        {std::int8_t{-8}, "-8", "-8"},
        {std::uint64_t{18446744073709551615u}, "18446744073709551615", nullptr},
        {2.5, "2.5", nullptr},
        {0.0001f, "0.0001", nullptr},
        // The runtime writes these in exponent form, which the decimal reading does not take.
        {1e-7f, nullptr, nullptr},
        {1e15, nullptr, nullptr},
        {123456789012345.0, "123456789012345", nullptr},
        {Platform::Decimal::Parse("2.50"), "2.50", nullptr},
        {Platform::Decimal::Parse("-3"), "-3", "-3"},
        {std::int64_t{3000000000}, "3000000000", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Expose::IsNumber(c.value)) << c.value.ToString();
        // Values go in wrapped on the success path and plain on the failure path, so both ways of
        // calling are used.
        if (c.decimal)
            EXPECT_EQ(Expose::ToDecimal(Wrap(c.value)).ToString(), c.decimal);
        else
            EXPECT_ANY_THROW(Expose::ToDecimal(c.value)) << c.value.ToString();
        if (c.integer)
            EXPECT_EQ(Platform::ToString(Expose::ToInt(c.value)), c.integer);
        else
            EXPECT_ANY_THROW(Expose::ToInt(c.value)) << c.value.ToString();
    }
    // Digits in a string, a null and a bool are not numbers. The message gives the value, its type
    // and the target type.
    const struct {
        Object value;
        const char* decimalError;
        const char* intError;
    } others[] = {
        {std::string("5"), "5 (std::string) can not cast to Platform::Decimal.",
         "5 (std::string) can not cast to std::int32_t."},
        {nullptr, "null (Platform::Reflection::Object) can not cast to Platform::Decimal.",
         "null (Platform::Reflection::Object) can not cast to std::int32_t."},
        {true, "True (bool) can not cast to Platform::Decimal.", "True (bool) can not cast to std::int32_t."},
    };
    for (const auto& o : others) {
        EXPECT_FALSE(Expose::IsNumber(o.value));
        try {
            Expose::ToDecimal(o.value);
            ADD_FAILURE() << o.decimalError;
        } catch (const Platform::InvalidCastException& e) {
            EXPECT_STREQ(e.what(), o.decimalError);
        }
        try {
            Expose::ToInt(Wrap(o.value));
            ADD_FAILURE() << o.intError;
        } catch (const Platform::InvalidCastException& e) {
            EXPECT_STREQ(e.what(), o.intError);
        }
    }
}

TEST(ExposeTest, DoOperationFallsBackToNumbers) {
    using Op = Expose::Operation;
    // Shifts work on 32-bit ints and use the low five bits of the count: 33 acts as 1, so -8
    // becomes -4, and 1 shifted by 31 wraps to -2147483648. For the bit rows, 6 is 110 and 3 is
    // 011, giving 2, 7 and 5. Division by zero gives a missing result instead of an exception, and
    // text is not joined here, unlike with the + operator.
    const struct {
        Object left;
        Object right;
        Op op;
        const char* shown;
    } cases[] = {
        {7, 2, Op::op_RightShift, "int32_t:1"},
        {-8, 33, Op::op_RightShift, "int32_t:-4"},
        {1, 31, Op::op_LeftShift, "int32_t:-2147483648"},
        {7, 2, Op::op_Modulus, "Decimal:1"},
        {7, 2, Op::op_Division, "Decimal:3.5"},
        {7, 2, Op::op_Multiply, "Decimal:14"},
        {7, 2, Op::op_Addition, "Decimal:9"},
        {7, 2, Op::op_Subtraction, "Decimal:5"},
        {7, 2, Op::op_GreaterThanOrEqual, "bool:True"},
        {7, 2, Op::op_LessThanOrEqual, "bool:False"},
        {7, 7.0, Op::op_Equality, "bool:True"},
        {7, 2, Op::op_Inequality, "bool:True"},
        {7, 2, Op::op_GreaterThan, "bool:True"},
        {7, 2, Op::op_LessThan, "bool:False"},
        {6, 3, Op::op_BitwiseAnd, "int32_t:2"},
        {6, 3, Op::op_BitwiseOr, "int32_t:7"},
        {6, 3, Op::op_ExclusiveOr, "int32_t:5"},
        {7, 2, Op::op_Increment, "missing"},
        {7, 0, Op::op_Division, "missing"},
        {2.5, 1, Op::op_BitwiseAnd, "missing"},
        {std::string("a"), 1, Op::op_Addition, "missing"},
        // The decimal type's own operators come first; one that takes fewer arguments fails and gives no result.
        {Platform::Decimal(7), Platform::Decimal(2), Op::op_Subtraction, "Decimal:5"},
        {Platform::Decimal(7), Platform::Decimal(2), Op::op_Increment, "missing"},
        {Money{2}, Money{3}, Op::op_Addition, "Money:6c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(Expose::DoOperation(Wrap(c.left), c.right, c.op)), c.shown)
            << c.left.ToString() << " " << static_cast<int>(c.op) << " " << c.right.ToString();
}

TEST(ExposeTest, EqualityAndOrderingAcceptMissingValues) {
    const auto sample = MakeSample();
    // A wrapper without a value equals a missing one, and so does a wrapper made from a type.
    // Numbers are equal across types, so 2 equals 2.0f, but 2 does not equal the text "2".
    // Instances are equal only if they are the same object.
    const struct {
        const char* label;
        bool equal;
        bool expected;
    } equalities[] = {
        {"same number", Expose::Equals(Wrap(2), Object(2)), true},
        {"numbers of two types", Expose::Equals(Wrap(2), Object(2.0f)), true},
        {"number and text", Expose::Equals(Wrap(2), Object(std::string("2"))), false},
        {"texts", Expose::Equals(Wrap(std::string("a")), Object(std::string("a"))), true},
        {"same instance", Expose::Equals(Wrap(sample), Object(sample)), true},
        {"another instance", Expose::Equals(Wrap(sample), Object(MakeSample())), false},
        {"no value and none", Expose::Equals(Wrap(nullptr), Object()), true},
        {"no value and a value", Expose::Equals(Wrap(nullptr), Object(1)), false},
        {"missing and missing", Expose::Equals(Expose(), Expose()), true},
        {"missing and no value", Expose::Equals(Expose(), Wrap(nullptr)), true},
        {"type wrapper and missing", Expose::Equals(Expose::FromType(&SampleType()), Expose()), true},
        {"value and missing", Expose::Equals(Wrap(1), Expose()), false},
        {"no value and missing", Expose::Equals(Wrap(nullptr), Expose()), true},
        {"member with a wrapper", Wrap(2).Equals(Object(Wrap(2.0))), true},
        {"member with a value", Wrap(2).Equals(Object(3)), false},
    };
    for (const auto& e : equalities) EXPECT_EQ(e.equal, e.expected) << e.label;

    // Null sorts before a value, and two nulls are equal. Types without an order give -1 even for
    // the same instance, so -1 does not mean "less" for them.
    const struct {
        Object left;
        Object right;
        int compared;
    } orderings[] = {
        {1, 2, -1},
        {std::string("b"), std::string("a"), 1},
        {2.0, 2.0, 0},
        {1, nullptr, 1},
        {nullptr, 1, -1},
        {nullptr, nullptr, 0},
        {Wrap(sample), Object(sample), -1},
        {Wrap(Money{1}), Object(Money{1}), -1},
    };
    for (const auto& o : orderings)
        EXPECT_EQ(Expose::Compare(o.left, o.right), o.compared) << o.left.ToString() << " " << o.right.ToString();
    // Ordering refuses two different number types, although equality accepts them.
    EXPECT_THROW(Expose::Compare(1, 2.0), Platform::ArgumentException);
}

TEST(ExposeTest, EnumeratesCollections) {
    std::vector<std::string> shown;
    // The elements arrive wrapped one by one, in the order of the vector.
    for (const Expose& element : Wrap(std::vector<int>{4, 5, 6})) shown.push_back(Show(element));
    EXPECT_EQ(shown, (std::vector<std::string>{"int32_t:4", "int32_t:5", "int32_t:6"}));
    EXPECT_TRUE(Wrap(std::vector<int>{}).begin() == std::default_sentinel);
    // Text is not treated as a collection; like an empty vector and a null, it ends at once.
    EXPECT_TRUE(Wrap(std::string("abc")).begin() == std::default_sentinel);
    EXPECT_TRUE(Wrap(nullptr).begin() == std::default_sentinel);
}

TEST(ExposeTest, ReadsTheValueAsAType) {
    EXPECT_EQ(Wrap(5).As<int>(), 5);
    // A shared Sample can be read as its base, and 9 shows that it is the same instance.
    EXPECT_EQ(Wrap(MakeSample()).As<Base>()->baseValue, 9);
    // Having no value gives an empty result, both for a null and for a type wrapper; an exception
    // is kept for a value of the wrong type.
    EXPECT_FALSE(Wrap(nullptr).As<int>().has_value());
    EXPECT_FALSE(Expose::FromType(&SampleType()).As<int>().has_value());
    // The type must fit without conversion: an int is not widened to int64 here, although the
    // arithmetic operators mix number types.
    EXPECT_THROW(Wrap(5).As<std::int64_t>(), Platform::InvalidCastException);
    EXPECT_THROW(Wrap(5).As<Unlisted>(), Platform::InvalidCastException);
}

}  // namespace
}  // namespace OrvaneFramework
