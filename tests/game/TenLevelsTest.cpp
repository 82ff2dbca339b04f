#include <gtest/gtest.h>

#include <vector>

#include "GameSceneFixture.h"
#include "game/BonusSkinPanel.h"
#include "platform/engine/GameObject.h"

namespace TowerGame {
namespace {

using Platform::GameObject;

// Ten levels in a row, as a player holds and lets go: the ball smashes while no obstacle of the top ring comes near
// it, a lost level is tried again and a won one leads to the next by the end screen's button.
class TenLevelsTest : public Testing::GameSceneTest {
protected:
    bool RewardLayer() const override { return true; }

    // Plays the level that stands until it is won; false when it takes too long.
    bool Win() {
        for (int attempt = 0; attempt < 12; ++attempt) {
            // Every third level offers a skin for an advert: declined, as its button does.
            if (game().bonusSkinPanel && game().bonusSkinPanel->panel->activeSelf()) {
                game().bonusSkinPanel->NoAction();
                Frames(30);
            }
            StartPlaying();
            const bool ended = FramesUntil(
                [&] {
                    if (ObstacleNearTheBall(25)) {
                        Release();
                    } else {
                        Hold();
                    }
                    return game().endingType != EndingTypes::NONE;
                },
                60 * 60);
            Release();
            if (!ended) return false;
            if (game().endingType == EndingTypes::COMPLETE) return true;
            // Lost: past the second chance's countdown to the lose screen, then the level again.
            Frames(60 * 8);
            game().RestartGame();
            Frames(10);
        }
        return false;
    }

    // Every object of the scene but the tower and the coins of the level that stands.
    std::size_t ObjectsBesideTheTower() const {
        std::size_t count = 0;
        for (const Platform::Transform* object : GameObject::FindObjectsOfType<Platform::Transform>(true)) {
            bool tower = false;
            for (const Platform::Transform* up = object; up && !tower; up = up->parent()) {
                tower = up == game().GeneratedObjects->transform() || up == game().CoinContainer->transform();
            }
            count += !tower;
        }
        return count;
    }
};

TEST_F(TenLevelsTest, TenLevelsInARowLeaveNothingBehind) {
    Ads().script.assign(40, OrvaneFramework::RewardedShowResult::Canceled);
    std::vector<std::size_t> objects;
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(game().currentLevel, level);
        ASSERT_TRUE(Win());
        // The debris, the confetti and the effects have gone by the next level.
        Frames(60 * 3);
        game().RestartGame();
        ASSERT_TRUE(FramesUntil([&] { return game().currentLevel == level + 1; }, 60 * 5));
        Frames(60 * 3);
        objects.push_back(ObjectsBesideTheTower());
    }
    for (std::size_t i = 1; i < objects.size(); ++i) EXPECT_EQ(objects[i], objects[0]) << "after level " << i;
}

}  // namespace
}  // namespace TowerGame
