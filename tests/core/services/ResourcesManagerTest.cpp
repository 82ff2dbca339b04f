/*
 * Checks lookups by path and kind through ResourcesManager. The fixture registers two text assets
 * and one object template under "Shelf" with the static Resources registry, and the tests read
 * them back one at a time, as a folder and through promises. A path or kind that does not match
 * yields nullptr, false or an empty list, and the promise forms resolve with that same nothing
 * instead of rejecting.
 */
#include "core/services/ResourcesManager.h"

#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"

#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace OrvaneFramework;
using Platform::Resources;
using Platform::TextAsset;

// Sits only on the template's root, so asking for it tells a component lookup from an asset
// lookup.
class Marker : public Platform::Behaviour {};

class ResourcesManagerTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ids = {
            Resources::Register("Shelf/a", [] { return std::make_unique<TextAsset>("a", "first"); }),
            Resources::Register("Shelf/b", [] { return std::make_unique<TextAsset>("b", "second"); }),
            Resources::RegisterTemplate("Shelf/marked",
                                        [](Platform::GameObject& root) { root.AddComponent<Marker>(); }),
        };
    }
    void TearDown() override {
        // The registry is static and would keep these paths for later tests.
        for (const auto id : ids) Resources::Unregister(id);
        EngineTest::TearDown();
    }

    std::vector<Resources::RegistrationId> ids;
    ResourcesManager resources;
};

TEST_F(ResourcesManagerTest, LoadGivesTheResourceOfTheKindOrNothing) {
    ASSERT_NE(resources.Load<TextAsset>("Shelf/a"), nullptr);
    EXPECT_EQ(resources.Load<TextAsset>("Shelf/a")->text(), "first");
    // Equal pointers: loading with and without a kind gives the same object, not a fresh one from
    // the factory.
    EXPECT_EQ(resources.Load("Shelf/a"), resources.Load<TextAsset>("Shelf/a"));
    EXPECT_NE(resources.Load<Marker>("Shelf/marked"), nullptr);
    EXPECT_EQ(resources.Load<Marker>("Shelf/a"), nullptr);
    EXPECT_EQ(resources.Load("Shelf/none"), nullptr);
    EXPECT_TRUE(resources.Exists<TextAsset>("Shelf/b"));
    EXPECT_FALSE(resources.Exists<Marker>("Shelf/b"));
    EXPECT_FALSE(resources.Exists<TextAsset>("Shelf/none"));
}

TEST_F(ResourcesManagerTest, LoadAllReplacesTheListWithTheFoldersResourcesOfTheKind) {
    // Three entries to begin with, so appending would give five where replacing gives two.
    std::vector<TextAsset*> texts{nullptr, nullptr, nullptr};
    resources.LoadAll("Shelf", texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text(), "first");
    EXPECT_EQ(texts[1]->text(), "second");

    std::vector<Platform::Object*> everything{nullptr};
    resources.LoadAll("Shelf", everything);
    // Two texts and the template: Object as the kind filters nothing out here.
    EXPECT_EQ(everything.size(), 3u);

    resources.LoadAll("Nowhere", texts);
    EXPECT_TRUE(texts.empty());
}

TEST_F(ResourcesManagerTest, ThePromiseFormsAreResolvedAlsoWithNothing) {
    const auto found = resources.LoadAsync<TextAsset>("Shelf/a");
    const auto missing = resources.LoadAsync<TextAsset>("Shelf/none");
    EXPECT_RESOLVED(found);
    EXPECT_RESOLVED(missing);
    // A value that is not null and is never dereferenced. It shows that the handler ran, since
    // only the handler can turn it into nullptr.
    TextAsset* missingValue = reinterpret_cast<TextAsset*>(1);
    missing.Done([&](TextAsset* const& asset) { missingValue = asset; });
    EXPECT_EQ(missingValue, nullptr);

    // 99 is no possible result, so reading 2 proves the handler ran during the call. The later
    // change from 2 to 0 proves the same for the empty folder.
    std::size_t count = 99;
    resources.LoadAllAsync<TextAsset>("Shelf").Done([&](const std::vector<TextAsset*>& all) { count = all.size(); });
    EXPECT_EQ(count, 2u);
    const auto none = resources.LoadAllAsync<TextAsset>("Nowhere");
    EXPECT_RESOLVED(none);
    none.Done([&](const std::vector<TextAsset*>& all) { count = all.size(); });
    EXPECT_EQ(count, 0u);
}

}  // namespace
