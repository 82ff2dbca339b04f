/*
 * Checks two rules that hold without the block's view: a repository with no adverts throws when
 * asked for its current or next one, and request addresses are built by encoding the parameters
 * onto a base address that stays set between calls.
 */
#include "monetization/promo/GameDataRepository.h"

#include <gtest/gtest.h>

#include "monetization/promo/RequestProcessor.h"
#include "platform/base/Exception.h"
#include "support/HeadlessEngine.h"

namespace Plugins::RecommendedGamesBlock::Scripts::Testing {
namespace {

using Repositories::GameDataRepository;

class GameDataRepositoryTest : public Platform::Testing::EngineTest {};
using RequestProcessorTest = GameDataRepositoryTest;

TEST_F(GameDataRepositoryTest, WithoutAdvertsThereIsNoCurrentOne) {
    auto* repository = Platform::ScriptableObject::CreateInstance<GameDataRepository>();
    EXPECT_TRUE(repository->Adverts().empty());
    EXPECT_THROW(repository->CurrentAdvert(), Platform::ArgumentOutOfRangeException);
    // Starts below zero, so stepping forward over an empty list must still end in the exception
    // and not in an index.
    repository->indexAdvert = -3;
    EXPECT_THROW(repository->NextAdvert(), Platform::ArgumentOutOfRangeException);
}

TEST_F(RequestProcessorTest, RequestAddressesEncodeTheirParameters) {
    Api::RequestProcessor::InitializeClient("https://promo.example/api/v1/");
    EXPECT_EQ(Api::RequestProcessor::FormingRequestUri("games", {"com.example.tower"}, {}),
              "https://promo.example/api/v1/games/com.example.tower");
    // The slashes inside the first parameter become %2F, which keeps it one path segment, and the
    // "&" becomes %26, so it cannot begin a second query parameter.
    EXPECT_EQ(Api::RequestProcessor::FormingRequestUri("games", {"a/../b", "x y"}, {{"q", "1&2"}, {"page", "3"}}),
              "https://promo.example/api/v1/games/a%2F..%2Fb/x+y?q=1%262&page=3");
    Api::RequestProcessor::InitializeClient("");
    EXPECT_EQ(Api::RequestProcessor::BaseAddress(), "https://promo.example/api/v1/") << "an empty address changes nothing";
}

}  // namespace
}  // namespace Plugins::RecommendedGamesBlock::Scripts::Testing
