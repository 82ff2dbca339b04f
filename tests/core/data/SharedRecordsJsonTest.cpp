/*
 * Pins the JSON form of the quest, achievement and offer records that are exchanged with the
 * backend. Each test reads a text into a record, writes it back and expects the same characters,
 * then checks a few fields to show that the values landed in the right members. New and default
 * records are written too, which fixes the texts a fresh player or an empty configuration
 * produces. The last test reads an offer wall configuration by class name, as the asset loader
 * finds it.
 */
#include "core/data/AchievementData.h"
#include "core/data/OfferData.h"
#include "core/data/QuestData.h"

#include "platform/engine/Resources.h"
#include "platform/json/Json.h"

#include <gtest/gtest.h>
#include <boost/json/object.hpp>

#include <memory>
#include <string>

namespace {

using namespace OrvaneFramework;
using Platform::Json::FromJson;
using Platform::Json::ToJson;

// The backend reads and writes these texts: every key, in this order.
template <class T>
T RoundTrip(const std::string& text) {
    T record = FromJson<T>(text);
    // Comparing whole texts catches a renamed, missing or reordered key, which a comparison of
    // fields would let through.
    EXPECT_EQ(ToJson(record), text);
    return record;
}

TEST(SharedRecordsJson, Quest) {
    const auto config = RoundTrip<QuestConfig>(
        R"({"id":"win_3","titleKey":"#win_title","descriptionKey":"#win_desc","icon":{"Path":"Icons/Win.png"},)"
        R"("targetAmount":3,"autoStart":true,"questsToUnlock":["win_5","win_9"],"repeatable":true,)"
        R"("cooldownHours":24,"reward":150})");
    EXPECT_EQ(config.icon.GetPath(), "Icons/Win.png");
    EXPECT_EQ(config.questsToUnlock.size(), 2u);

    const auto quest = RoundTrip<QuestData>(
        R"({"unlockTimestamp":4102444800,"id":"win_3","rewardClaimed":true,"progress":3,"completedTimesAmount":2})");
    // This time is above 2147483647, so it would not survive a signed 32-bit field.
    EXPECT_EQ(quest.unlockTimestamp, 4102444800);
    // Of the configuration, only the id goes into a new quest. The other fields start at zero or
    // false.
    EXPECT_EQ(ToJson(config.CreateQuest()),
              R"({"unlockTimestamp":0,"id":"win_3","rewardClaimed":false,"progress":0,"completedTimesAmount":0})");
}

TEST(SharedRecordsJson, Achievement) {
    const auto config = RoundTrip<AchievementConfig>(
        R"({"id":"smash","titleKey":"#smash","descriptionKey":"","icon":{"Path":"null"},)"
        R"("steps":[{"reward":10,"startAmount":0,"targetAmount":10},{"reward":20,"startAmount":10,"targetAmount":50}],)"
        R"("allowOvershoot":true})");
    EXPECT_EQ(config.steps[1].targetAmount, 50);
    // An icon that is not set is written as the text null, not as a JSON null, and the default
    // configuration already has one step of zeros.
    EXPECT_EQ(ToJson(AchievementConfig{}),
              R"({"id":"","titleKey":"","descriptionKey":"","icon":{"Path":"null"},)"
              R"("steps":[{"reward":0,"startAmount":0,"targetAmount":0}],"allowOvershoot":false})");

    const auto data = RoundTrip<AchievementData>(
        R"({"steps":[{"rewardClaimed":true,"progress":10},{"rewardClaimed":false,"progress":17}],)"
        R"("currentStep":1,"id":"smash"})");
    // The index is read from the same text, so 1 picks the second step, with progress 17.
    EXPECT_EQ(data.GetCurrentStep().progress, 17);
}

TEST(SharedRecordsJson, Offer) {
    // An offer is a pair of records, and each half carries its own id and titleId.
    const auto offer = RoundTrip<OfferData>(
        R"({"config":{"title":"Play Blocks","id":"o1","titleId":"T1","hoursLimit":48,"reward":500,)"
        R"("iconUrl":"https://example.com/i.png","storeUrl":"https://example.com/s","desc":"Reach level 5"},)"
        R"("data":{"id":"o1","titleId":"T1","completed":true,"claimed":false,"startTimestamp":4102444800,)"
        R"("deleted":false}})");
    EXPECT_EQ(offer.config.hoursLimit, 48);
    EXPECT_EQ(offer.data.startTimestamp, 4102444800);
}

TEST(SharedRecordsJson, TheOfferWallConfigurationIsAnAssetClass) {
    // Readers are looked up by class name, and the result is a null pointer if none is registered,
    // so the test must stop there before calling it.
    const auto* reader = Platform::AssetClasses::Find("OfferWallConfig");
    ASSERT_NE(reader, nullptr);
    const auto json = Platform::Json::Parse(
        R"({"$type":"OfferWallConfig","offers":[{"title":"A","id":"o1","titleId":"T1","hoursLimit":0,"reward":5,)"
        R"("iconUrl":"","storeUrl":"","desc":""}]})");
    const std::unique_ptr<Platform::ScriptableObject> asset = (*reader)(json.as_object());
    // The reader returns the base class, so the cast proves that the object made is of the named
    // class.
    const auto* config = dynamic_cast<const OfferWallConfig*>(asset.get());
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->offers.size(), 1u);
    EXPECT_EQ(config->offers[0].reward, 5);
    // The type key serves only to choose the class and is not written back.
    EXPECT_EQ(ToJson(*config), R"({"offers":[{"title":"A","id":"o1","titleId":"T1","hoursLimit":0,"reward":5,)"
                               R"("iconUrl":"","storeUrl":"","desc":""}]})");
}

}  // namespace
