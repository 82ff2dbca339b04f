/*
 * Checks small game helpers on a headless engine: shuffling and picking list elements, telling
 * whether the pointer is over the interface, and switching a group of objects on or off. The list
 * tests work on plain vectors and need no scene. The other two build their own objects, and the
 * pointer test also runs a frame between feeding a position and asking about it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Utils.h"
#include "platform/base/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "support/HeadlessEngine.h"

namespace TowerGame {
namespace {

using Platform::GameObject;
using Platform::Random;

class UtilsTest : public Platform::Testing::EngineTest {};

TEST_F(UtilsTest, RandomShuffleSwapsOnlyIntoTheFirstTwoPlaces) {
    using List = std::vector<std::string>;
    // Twenty rounds, because four elements have two permitted outcomes and a single shuffle shows
    // only one of them. Up to three elements the result is fixed.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(EnumerableExtensions::RandomShuffle(List{"a", "b", "c"}), (List{"c", "b", "a"}));
        EXPECT_EQ(EnumerableExtensions::RandomShuffle(List{"a", "b"}), (List{"a", "b"}));
        EXPECT_EQ(EnumerableExtensions::RandomShuffle(List{"a"}), List{"a"});
        EXPECT_EQ(EnumerableExtensions::RandomShuffle(List{}), List{});
        // With four: c and a change places, then d goes to one of the first two.
        const List four = EnumerableExtensions::RandomShuffle(List{"a", "b", "c", "d"});
        EXPECT_TRUE(four == (List{"d", "b", "a", "c"}) || four == (List{"c", "d", "a", "b"}));
    }
}

TEST_F(UtilsTest, RandomPicksLeaveTheEnginesGeneratorAlone) {
    Random::Shared().InitState(41);
    const Random::State before = Random::Shared().state();
    const std::vector<int> one = {7};
    const std::vector<int> many = {1, 2, 3, 4, 5, 6};
    // Seven slots let the values 1 to 6 serve as indexes; slot 0 stays unused.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(EnumerableExtensions::GetRandomElement(one), 7);
        ++seen[static_cast<std::size_t>(EnumerableExtensions::GetRandomElement(many))];
        EnumerableExtensions::RandomShuffle(many);
    }
    // After 200 rounds of two picks and a shuffle the shared generator must not have moved, so a
    // sequence seeded there does not depend on how often these helpers ran.
    EXPECT_EQ(Random::Shared().state(), before);
    for (int value = 1; value <= 6; ++value) EXPECT_GT(seen[static_cast<std::size_t>(value)], 0) << value;
    EXPECT_THROW(EnumerableExtensions::GetRandomElement(std::vector<int>{}), Platform::ArgumentOutOfRangeException);
}

TEST_F(UtilsTest, ThePointerIsOverTheUiOnlyWhereAnElementCatchesIt) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Platform::Canvas>();
    GameObject* button = GameObject::Create("Button", canvas->transform());
    auto* rect = button->AddComponent<Platform::RectTransform>();
    // Anchors and pivot in the lower left corner put the button over x 0 to 200 and y 0 to 100:
    // (50, 50) hits it, (600, 900) does not.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({200, 100});
    button->AddComponent<Platform::Image>();
    // A label alone does not catch the pointer.
    GameObject* label = GameObject::Create("Label", canvas->transform());
    label->AddComponent<Platform::RectTransform>()->SetSizeDelta({1080, 1920});
    label->AddComponent<Platform::Text>();
    struct Case {
        Platform::Vector2 pointer;
        bool over;
    };
    for (const Case& c : {Case{{50, 50}, true}, Case{{600, 900}, false}}) {
        Platform::Input::FeedMousePosition(c.pointer);
        Frame();
        EXPECT_EQ(Utils::IsPointerOverUIObject(), c.over) << c.pointer.ToString();
    }
}

TEST_F(UtilsTest, ObjectsAreShownAndHiddenTogether) {
    // The null in the middle must be passed over without ending the walk, or "b" behind it would
    // keep its state.
    const std::vector<Platform::ObjectPtr<GameObject>> objects = {GameObject::Create("a"), nullptr,
                                                                  GameObject::Create("b")};
    Utils::ChangeActiveStatusObjects(objects, false);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_FALSE(objects[2]->activeSelf());
    Utils::ChangeActiveStatusObjects(objects, true);
    EXPECT_TRUE(objects[0]->activeSelf());
    EXPECT_TRUE(Utils::isAndroid());
}

}  // namespace
}  // namespace TowerGame
