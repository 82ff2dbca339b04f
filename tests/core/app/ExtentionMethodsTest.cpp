/*
 * Pins down the helper functions on numbers, paths, lists, graphs, links and big integers, mostly
 * through tables of inputs with expected results. The random helpers share one generator, which
 * their fixture seeds before each test so that the counts repeat. The sorting tests pass a graph
 * as a lookup function, and the link tests register resources whose factories record each load.
 */
#include "core/app/ExtentionMethods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"

namespace OrvaneFramework {
namespace {

using Platform::BigInteger;

TEST(ExtentionMethodsTest, IsValid) {
    EXPECT_FALSE(ExtentionMethods::IsValid(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(ExtentionMethods::IsValid(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(ExtentionMethods::IsValid(-std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(ExtentionMethods::IsValid(0.0f));
    EXPECT_TRUE(ExtentionMethods::IsValid(std::numeric_limits<float>::max()));
    // The smallest subnormal float is still finite, so it counts as valid.
    EXPECT_TRUE(ExtentionMethods::IsValid(-std::numeric_limits<float>::denorm_min()));
}

TEST(ExtentionMethodsTest, Remap) {
    EXPECT_FLOAT_EQ(ExtentionMethods::Remap(5.0f, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(ExtentionMethods::Remap(5, 0, 10, 100, 200), 150);
    // Inputs outside the source range are extrapolated, not clamped: -5 lies half a range below 0,
    // so the result is half of 100 below 100. The next line uses a falling target range, where
    // halfway between 1 and -1 is 0.
    EXPECT_FLOAT_EQ(ExtentionMethods::Remap(-5.0f, 0, 10, 100, 200), 50);
    EXPECT_FLOAT_EQ(ExtentionMethods::Remap(2.0f, 0, 4, 1, -1), 0);
}

TEST(ExtentionMethodsTest, RemoveExtention) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only the last dot of the last path segment counts. "archive.tar.gz" loses just ".gz", the
    // dot in the folder "Configs.v2" stays, and a trailing dot with nothing after it is kept. A
    // name that starts with its only dot becomes empty.
    const Case cases[] = {
        {"Windows/PopUpWindow.prefab", "Windows/PopUpWindow"},
        {"Configs/archive.tar.gz", "Configs/archive.tar"},
        {"Configs/BootConfig", "Configs/BootConfig"},
        {"Configs/BootConfig.", "Configs/BootConfig."},
        {"Configs.v2/BootConfig", "Configs.v2/BootConfig"},
        {"a.b/c.d", "a.b/c"},
        {"file.json", "file"},
        {".hidden", ""},
        {"dir/", "dir/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtentionMethods::RemoveExtention(c.path), c.expected);
    }
}

class SeededTest : public ::testing::Test {
protected:
    // The generator is shared by all callers, so a fixed seed per test makes the statistical
    // checks independent of which tests ran before.
    void SetUp() override { ExtentionMethods::random().seed(12345); }
};

using ShuffleTest = SeededTest;

TEST_F(ShuffleTest, GivesEveryPermutationAlike) {
    // Fisher-Yates with j in [0, i] reaches all 24 orders of four items evenly; a j drawn from [0, i) would
    // never leave an item in place.
    std::map<std::vector<int>, int> seen;
    // Each of the 24 orders is expected 1000 times. The standard deviation is about 31, so the
    // tolerance of 150 is wide enough for chance but not for a biased shuffle.
    constexpr int kRuns = 24000;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<int> items{0, 1, 2, 3};
        ExtentionMethods::Shuffle(items);
        ++seen[items];
    }
    EXPECT_EQ(seen.size(), 24u);
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 24, 150);
}

TEST_F(ShuffleTest, KeepsTheElementsOfListsAndArrays) {
    std::vector<std::string> words{"a", "b", "c", "d", "e", "f", "g", "h"};
    ExtentionMethods::Shuffle(words);
    std::ranges::sort(words);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));

    std::array<int, 50> numbers{};
    std::iota(numbers.begin(), numbers.end(), 0);
    ExtentionMethods::Shuffle(numbers);
    EXPECT_FALSE(std::ranges::is_sorted(numbers));
    std::ranges::sort(numbers);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i);
}

TEST_F(ShuffleTest, ShortListsDrawNothing) {
    // Copies the whole generator state; equality afterwards proves that no number was drawn for
    // lists of zero or one item.
    const std::mt19937 before = ExtentionMethods::random();
    std::vector<int> empty;
    std::vector<int> one{7};
    ExtentionMethods::Shuffle(empty);
    ExtentionMethods::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(ExtentionMethods::random(), before);
}

using RandomTest = SeededTest;

TEST_F(RandomTest, PicksEveryElementAndDefaultsWhenEmpty) {
    const std::vector<std::string> items{"x", "y", "z"};
    std::map<std::string, int> picks;
    for (int i = 0; i < 3000; ++i) ++picks[ExtentionMethods::Random(items)];
    EXPECT_EQ(picks.size(), 3u);
    for (const auto& [item, count] : picks) EXPECT_NEAR(count, 1000, 150);
    // With nothing to pick, the result is a default value of the element type: an empty string
    // here, a null pointer below.
    EXPECT_EQ(ExtentionMethods::Random(std::vector<std::string>{}), "");
    EXPECT_EQ(ExtentionMethods::Random(std::vector<int*>{}), nullptr);
}

TEST(TopologicalSortTest, DependenciesComeFirstAndOnce) {
    const std::map<std::string, std::vector<std::string>> graph{
        {"app", {"ui", "net"}}, {"ui", {"core"}}, {"net", {"core", "log"}}, {"core", {"log"}}, {"log", {}},
    };
    const auto deps = [&](const std::string& item) { return graph.at(item); };
    // The walk goes depth first: app leads to ui, core and log, which come out as log, core, ui.
    // Then net finds both its dependencies already placed and follows, and app closes the list.
    // Starting from net in the next check puts net before ui, and the listed log is not repeated.
    EXPECT_EQ(ExtentionMethods::TopologicalSort(std::vector<std::string>{"app"}, deps, true),
              (std::vector<std::string>{"log", "core", "ui", "net", "app"}));
    EXPECT_EQ(ExtentionMethods::TopologicalSort(std::vector<std::string>{"net", "ui", "log"}, deps, true),
              (std::vector<std::string>{"log", "core", "net", "ui"}));
}

TEST(TopologicalSortTest, Cycles) {
    const std::map<char, std::vector<char>> graph{{'A', {'B'}}, {'B', {'A'}},      {'S', {'S'}},
                                                  {'C', {'D'}}, {'D', {'C', 'E'}}, {'E', {}}};
    const auto deps = [&](char item) { return graph.at(item); };
    struct Case {
        std::vector<char> source;
        std::vector<char> withoutThrow;
    };
    // Without throwing, the link that closes a cycle is ignored. From C the walk reaches D, skips
    // the way back to C, places E, then D, then C.
    const Case cases[] = {
        {{'A'}, {'B', 'A'}},
        {{'S'}, {'S'}},
        {{'C'}, {'E', 'D', 'C'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.front());
        EXPECT_EQ(ExtentionMethods::TopologicalSort(c.source, deps, false), c.withoutThrow);
        try {
            ExtentionMethods::TopologicalSort(c.source, deps, true);
            FAIL() << "a cycle must throw";
        } catch (const Platform::Exception& e) {
            EXPECT_EQ(e.Message(), "Cyclic dependency found");
        }
    }
}

TEST(TopologicalSortTest, SkipsNullDependencies) {
    struct Node {
        std::vector<const Node*> deps;
    };
    const Node leaf;
    // The lookup dereferences its argument, so a null dependency passed on to it would crash;
    // nulls stand on both sides of the leaf to cover either position.
    const Node root{{nullptr, &leaf, nullptr}};
    const auto deps = [](const Node* node) { return node->deps; };
    EXPECT_EQ(ExtentionMethods::TopologicalSort(std::vector<const Node*>{&root}, deps, true),
              (std::vector<const Node*>{&leaf, &root}));
}

// Holds its points through a shared pointer, so a plain copy would share them with the original.
// DeepCopy gives the copy a vector of its own and copies the numbers into it.
struct Shape : IDeepCopy<Shape> {
    std::shared_ptr<std::vector<int>> points = std::make_shared<std::vector<int>>();

    Shape DeepCopy() const override {
        Shape copy;
        *copy.points = *points;
        return copy;
    }
};

TEST(ExtentionMethodsTest, DeepCopyCopiesEveryElement) {
    std::vector<Shape> shapes(2);
    shapes[0].points->push_back(1);
    shapes[1].points->push_back(2);
    std::vector<Shape> copy = ExtentionMethods::DeepCopy(shapes);
    ASSERT_EQ(copy.size(), 2u);
    // Changing the copy must leave the original at 1 alone; with shared points both would read 1,
    // 9.
    copy[0].points->push_back(9);
    EXPECT_EQ(*shapes[0].points, std::vector<int>{1});
    EXPECT_EQ(*copy[0].points, (std::vector<int>{1, 9}));
    EXPECT_EQ(*copy[1].points, std::vector<int>{2});
}

using ClipboardTest = Platform::Testing::EngineTest;

TEST_F(ClipboardTest, CopyToClipboard) {
    ExtentionMethods::CopyToClipboard("player-1 \xe2\x98\x83");
    EXPECT_EQ(Platform::Application::clipboardText(), "player-1 \xe2\x98\x83");
}

struct Note : Platform::ScriptableObject {};

using GetValuesTest = Platform::Testing::EngineTest;

TEST_F(GetValuesTest, LoadsEachValueWhenItIsReached) {
    std::vector<std::string> loaded;
    std::vector<Platform::Resources::RegistrationId> registrations;
    for (const std::string path : {"Notes/a", "Notes/b"}) {
        // The path is captured by value because the factory runs after the loop variable is gone.
        // The list of loads is captured by reference, which is why the registrations are removed
        // before the test ends.
        registrations.push_back(Platform::Resources::Register(path, [&loaded, path] {
            loaded.push_back(path);
            return std::make_unique<Note>();
        }));
    }
    // Covers a registered path, an unregistered one, an empty link and a path with an extension,
    // which must still find "Notes/a".
    const std::vector<LinkTo<Note>> links{LinkTo<Note>("Notes/b"), LinkTo<Note>("Notes/none"), LinkTo<Note>(),
                                          LinkTo<Note>("Notes/a.asset")};
    auto values = ExtentionMethods::GetValues(links);
    // Building the range loads nothing; each dereference below loads just the link it stands on,
    // so b is loaded before a.
    EXPECT_TRUE(loaded.empty());
    auto it = values.begin();
    Note* b = *it;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(loaded, std::vector<std::string>{"Notes/b"});
    EXPECT_EQ(*++it, nullptr);
    EXPECT_EQ(*++it, nullptr);
    Note* a = *++it;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Notes/b", "Notes/a"}));
    // A second pass over the same range yields the same objects as the first.
    EXPECT_EQ(std::vector<Note*>(values.begin(), values.end()), (std::vector<Note*>{b, nullptr, nullptr, a}));

    // The list of links is a temporary that dies with this statement, so the range has to hold the
    // links itself for the next line to work.
    auto kept = ExtentionMethods::GetValues(std::vector<LinkTo<Note>>{LinkTo<Note>("Notes/a")});
    EXPECT_EQ(*kept.begin(), a);
    for (const auto id : registrations) Platform::Resources::Unregister(id);
}

TEST(ExtentionMethodsTest, SetAlpha) {
    const Platform::Color c = ExtentionMethods::SetAlpha(Platform::Color(0.1f, 0.2f, 0.3f, 1), 0.5f);
    EXPECT_EQ(c, Platform::Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(ExtentionMethodsTest, DivideFloat) {
    struct Case {
        BigInteger a, b;
        int precision;
        float expected;
    };
    // Results are cut to the precision, not rounded: 2 * 1000 / 3 is 666, hence 0.666. A zero
    // divisor gives 0. In the last row both operands exceed the range of float, so they must be
    // divided as integers first.
    const Case cases[] = {
        {1, 3, 100, 0.33f},
        {-1, 3, 100, -0.33f},
        {2, 3, 1000, 0.666f},
        {5, 0, 100, 0},
        {BigInteger::Pow(10, 40), BigInteger::Pow(10, 39), 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + "/" + c.b.ToString());
        EXPECT_FLOAT_EQ(ExtentionMethods::DivideFloat(c.a, c.b, c.precision), c.expected);
    }
}

TEST(ExtentionMethodsTest, BigPow) {
    struct Case {
        float coefficient;
        BigInteger base;
        int exponent;
        int precision;
        BigInteger expected;
    };
    // An exponent of 0 returns the base unchanged, whatever the coefficient, and a NaN coefficient
    // gives 0. The third row multiplies a base beyond 64 bits by 2^10, which must stay exact.
    const Case cases[] = {
        {1.5f, 100, 2, 10, 225},      // 100 * 15^2 / 10^2
        {1.25f, 1000, 3, 100, 1953},  // 1000 * 125^3 / 100^3, cut
        {2, BigInteger::Pow(10, 30), 10, 1, BigInteger::Pow(10, 30) * 1024},
        {0.5f, 7, 0, 10, 7},
        {std::numeric_limits<float>::quiet_NaN(), 7, 1, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coefficient);
        EXPECT_EQ(ExtentionMethods::BigPow(c.coefficient, c.base, c.exponent, c.precision), c.expected);
    }
    // An infinite coefficient saturates instead of being undefined.
    EXPECT_EQ(ExtentionMethods::BigPow(std::numeric_limits<float>::infinity(), 1, 1, 1),
              BigInteger::FromDouble(std::numeric_limits<float>::max()));
}

}  // namespace
}  // namespace OrvaneFramework
