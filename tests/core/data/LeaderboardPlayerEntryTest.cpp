/*
 * Follows the ownership of an avatar texture through leaderboard rows that are taken from a pool,
 * filled and given back. A row receives its avatar as a promise, so the texture can arrive before
 * or after the row returns, or not at all. The tests watch the texture through an ObjectPtr, which
 * turns false once the object is destroyed, and run a frame before they look.
 */
#include "core/data/LeaderboardPlayerEntry.h"

#include "core/app/Pool.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace OrvaneFramework;
using Platform::ObjectPtr;
using Platform::Texture2D;

class LeaderboardPlayerEntryTest : public Platform::Testing::EngineTest {
protected:
    LeaderboardPlayerEntry* Fill(const IPromise<Texture2D*>& avatar) {
        LeaderboardPlayerEntry* row = rows.Take();
        row->SetPosition(3);
        row->SetDisplayName("Mira");
        row->SetScore(BigNumber("1200"));
        row->SetAvatar(avatar);
        return row;
    }

    SimplePool<LeaderboardPlayerEntry> rows{[] { return std::make_unique<LeaderboardPlayerEntry>(); }};
};

TEST_F(LeaderboardPlayerEntryTest, AnAvatarThatArrivesAfterTheRowWentBackIsDestroyed) {
    const auto download = Promise<Texture2D*>::Create();
    LeaderboardPlayerEntry* row = Fill(download);
    row->ReturnToPool();
    // Only the avatar is let go on return. The name, position and score stay readable until the
    // row is filled again.
    EXPECT_FALSE(row->Avatar());
    EXPECT_EQ(row->DisplayName(), "Mira");
    EXPECT_EQ(row->Position(), 3);
    EXPECT_EQ(row->Score(), BigNumber("1200"));

    const ObjectPtr<Texture2D> texture = Texture2D::Create(4, 4);
    // The row is already back, so no one will show this texture and it has to be destroyed on
    // arrival.
    download.Resolve(texture.get());
    Frame();
    EXPECT_FALSE(texture);
}

TEST_F(LeaderboardPlayerEntryTest, AnAvatarLivesWhileItsRowIsShownAndGoesWithTheRow) {
    const ObjectPtr<Texture2D> texture = Texture2D::Create(4, 4);
    LeaderboardPlayerEntry* row = Fill(Promise<Texture2D*>::Resolved(texture.get()));
    // Several frames pass to show that nothing destroys the texture while its row is in use.
    Frames(3);
    ASSERT_TRUE(texture);
    row->ReturnToPool();
    Frame();
    EXPECT_FALSE(texture);
}

// The network module hands one texture to every row of an address: a refreshed board's rows show the texture of the
// rows they replace, so it lives until the last of them goes, also when one went back before it arrived.
TEST_F(LeaderboardPlayerEntryTest, ATextureSharedByRowsLivesUntilTheLastOfThemGoes) {
    const auto download = Promise<Texture2D*>::Create();
    LeaderboardPlayerEntry* early = Fill(download);
    LeaderboardPlayerEntry* first = Fill(download);
    // This row gives up its share before the texture exists, which must not cost the other row its
    // avatar.
    early->ReturnToPool();
    const ObjectPtr<Texture2D> texture = Texture2D::Create(4, 4);
    download.Resolve(texture.get());
    LeaderboardPlayerEntry* refreshed = Fill(Promise<Texture2D*>::Resolved(texture.get()));
    // The refreshed row has taken its share before this one lets go, so the number of users does
    // not fall to zero in between.
    first->ReturnToPool();
    Frame();
    EXPECT_TRUE(texture);
    refreshed->ReturnToPool();
    Frame();
    EXPECT_FALSE(texture);
    EXPECT_FALSE(refreshed->Avatar());
}

TEST_F(LeaderboardPlayerEntryTest, AFailedOrMissingAvatarLeavesNothingToDestroy) {
    const auto download = Promise<Texture2D*>::Create();
    LeaderboardPlayerEntry* failed = Fill(download);
    failed->ReturnToPool();
    // The failure comes when the row is already back in the pool, and it must pass without effect.
    download.Reject(Platform::MakeError<Platform::InvalidOperationException>("HTTP/1.1 404 Not Found"));
    LeaderboardPlayerEntry* empty = Fill({});
    empty->ReturnToPool();
    Frame();
    EXPECT_FALSE(empty->Avatar());
}

}  // namespace
