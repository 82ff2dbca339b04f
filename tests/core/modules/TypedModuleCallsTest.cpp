// The typed calls of the cloud interfaces hand their types over at run time and take typed answers back; what
// reaches the module and what comes back to the caller.

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/describe/class.hpp>

#include "core/app/ModuleConfig.h"
#include "core/data/ICloudSave.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/ICloudConfigManager.h"
#include "platform/base/Exception.h"
#include "platform/engine/Resources.h"
#include "support/HeadlessEngine.h"
#include "support/PromiseExpectations.h"

namespace TypedModuleCalls {

using namespace OrvaneFramework;
using TestSupport::Error;
using TestSupport::MessageOf;

// A save whose described fields reach the JSON. `savedAt` serves twice, as a stored field and as
// the timestamp reported to the module.
struct GameSave : ICloudSave {
    std::int32_t level = 0;
    std::int64_t savedAt = 0;
    std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override {
        return {{"#level", std::to_string(level)}};
    }
    std::int64_t SaveTimestamp() const override { return savedAt; }
};
// The expected JSON strings below follow this list in names and order, as in
// {"level":7,"savedAt":1700000000}, so adding or reordering fields here changes them.
BOOST_DESCRIBE_STRUCT(GameSave, (), (level, savedAt))

struct OtherSave : ICloudSave {
    std::string note;
    std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override { return {}; }
    std::int64_t SaveTimestamp() const override { return 0; }
};
BOOST_DESCRIBE_STRUCT(OtherSave, (), (note))

// What the save slot's type-erased operations were handed, answered by the test.
class SaveSlot : public virtual ICloudAuthentication {
public:
    // Shared by the download and the combined read. The test settles it after the typed call has
    // returned, which lets it look at the pending state first.
    Promise<std::shared_ptr<ICloudSave>> download = Promise<std::shared_ptr<ICloudSave>>::Create();
    std::string typeName;
    std::string uploadedJson;
    // Kept and not run, so that the test plays the module's part and decides when the default save
    // is made.
    std::function<std::shared_ptr<ICloudSave>()> makeDefault;
    std::function<void(const std::exception_ptr&)> reject;

    IPromise<std::shared_ptr<ICloudSave>> DownloadSaveData(const CloudSaveType& type) override {
        typeName = type.Name();
        return download;
    }
    // The JSON is written at once through the type that was handed in, so `uploadedJson` proves
    // both the save and its type. `typeName` is left alone here.
    IPromise<> UploadSaveData(const ICloudSave& data, const CloudSaveType& type) override {
        uploadedJson = type.ToJson(data);
        return Promise<>::Resolved();
    }
    IPromise<std::shared_ptr<ICloudSave>> GetSaveData(
        const CloudSaveType& type, std::function<std::shared_ptr<ICloudSave>()> defaultSaveData) override {
        typeName = type.Name();
        makeDefault = std::move(defaultSaveData);
        return download;
    }
    // The success callback is dropped; only the rejection handler is kept for the test to call.
    void CheckLogin(std::function<void()>, std::function<void(const std::exception_ptr&)> rejectLogin) override {
        reject = std::move(rejectLogin);
    }

    // Not used here.
    IPromise<> Init() override { return Promise<>::Resolved(); }
    void Unload() override {}
    std::vector<const ModuleLink*> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
    std::string Host() const override { return {}; }
    Platform::Event<void(const std::string&)>& OnAppRedirectionReceived() override { return text_; }
    // The four events without arguments share one object, which is enough because no test raises
    // or listens to them.
    Platform::Event<void()>& OnLogin() override { return plain_; }
    Platform::Event<void()>& OnLoginAttempt() override { return plain_; }
    Platform::Event<void()>& OnLogout() override { return plain_; }
    Platform::Event<void()>& OnUserOpenedWebInterface() override { return plain_; }
    Platform::Event<void(ICloudProfile&)>& OnProfileChanged() override { return profile_; }
    bool LoggedIn() const override { return false; }
    IStatefulEvent<bool>& Connected() override { return connected_; }
    IPromise<SetDisplayNameResult> SetDisplayName(std::string) override { return {}; }
    ICloudProfile* Profile() override { return nullptr; }
    IPromise<CloudActionResult> Login() override { return {}; }
    IPromise<CloudActionResult> LoginWithDeviceId() override { return {}; }
    IPromise<> UploadData(std::string, std::string) override { return {}; }
    IPromise<std::string> GetData(std::string) override { return {}; }
    void Logout() override {}
    void ProcessExternalLogin(std::any, Promise<CloudActionResult>) override {}
    void NotifyAboutDisconnect() override {}
    void OpenWebInterface() override {}
    std::optional<std::string> LoggedInCustomId() const override { return std::nullopt; }
    std::string TitleId() const override { return {}; }

private:
    Platform::Event<void(const std::string&)> text_;
    Platform::Event<void()> plain_;
    Platform::Event<void(ICloudProfile&)> profile_;
    StatefulEvent<bool> connected_{false};
};

using TypedModuleCallsTest = Platform::Testing::EngineTest;

TEST_F(TypedModuleCallsTest, ASaveTypeWritesReadsAndStoresOnlyItsOwnClass) {
    const CloudSaveType type = CloudSaveType::Of<GameSave>();
    EXPECT_EQ(type.Name(), "GameSave");
    GameSave save;
    save.level = 7;
    save.savedAt = 1700000000;
    EXPECT_EQ(type.ToJson(save), R"({"level":7,"savedAt":1700000000})");

    // A field missing from the document is no error: only `level` is given and the parse still
    // yields a GameSave.
    const auto parsed = std::dynamic_pointer_cast<GameSave>(type.Parse(R"({"level":9})"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->level, 9);
    // The record travels as a std::any between the two calls, so this round trip covers both the
    // boxing and the way back to a shared save.
    const auto restored = std::dynamic_pointer_cast<GameSave>(type.FromRecord(type.ToRecord(save)));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->savedAt, 1700000000);
    // Compares addresses, not contents: the save type must refer to the one shared record type of
    // its class.
    EXPECT_EQ(&type.Record(), &RecordType::Of<GameSave>());

    // A save of another class is refused on the way out and on the way in, although both derive
    // from ICloudSave. "[1]" is well-formed JSON, but an array cannot fill a record.
    EXPECT_THROW(type.ToJson(OtherSave{}), Platform::InvalidCastException);
    EXPECT_THROW(type.FromRecord(std::any(OtherSave{})), Platform::InvalidCastException);
    EXPECT_THROW(type.Parse("[1]"), Platform::SerializationException);

    // A default-made type stands for no class. It tests false and has an empty name, but asking
    // for its record throws, since there is none to refer to.
    const CloudSaveType none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Name(), "");
    EXPECT_THROW(none.Record(), Platform::InvalidOperationException);
}

TEST_F(TypedModuleCallsTest, ATypedDownloadResolvesWithItsClassAndRejectsAnyOther) {
    struct Case {
        std::function<void(const Promise<std::shared_ptr<ICloudSave>>&)> answer;
        PromiseState state;
        std::string error;
    };
    // A null save is treated like one of the wrong class and gets the same message, while a
    // rejection from the module keeps its own message.
    const Case cases[] = {
        {[](const auto& p) { p.Resolve(std::make_shared<GameSave>()); }, PromiseState::Resolved, ""},
        {[](const auto& p) { p.Resolve(std::make_shared<OtherSave>()); }, PromiseState::Rejected,
         "The save read is no GameSave"},
        {[](const auto& p) { p.Resolve(nullptr); }, PromiseState::Rejected, "The save read is no GameSave"},
        {[](const auto& p) { p.Reject(Error("PLAYFAB: Not logged in")); }, PromiseState::Rejected,
         "PLAYFAB: Not logged in"},
    };
    for (const Case& c : cases) {
        // A new slot for each case, because its promise can be settled only once.
        SaveSlot slot;
        // The calls go through the interface on purpose: SaveSlot's overrides hide the typed
        // templates of the same name, so `slot.DownloadSaveData<GameSave>()` would not compile.
        ICloudAuthentication& cloud = slot;
        const IPromise<std::shared_ptr<GameSave>> typed = cloud.DownloadSaveData<GameSave>();
        EXPECT_EQ(slot.typeName, "GameSave");
        EXPECT_PENDING(typed);
        c.answer(slot.download);
        EXPECT_EQ(typed.CurrentState(), c.state) << c.error;
        // For the resolved case this handler does not run and its empty `error` is never compared;
        // the state check above covers that case.
        typed.Catch([&](const std::exception_ptr& error) { EXPECT_EQ(MessageOf(error), c.error); });
    }
}

TEST_F(TypedModuleCallsTest, TheCombinedSaveReadMakesItsDefaultAsTheCallerSays) {
    SaveSlot slot;
    ICloudAuthentication& cloud = slot;
    // The caller returns a GameSave by value; the typed call wraps this in a function that gives
    // the module a shared ICloudSave.
    const auto typed = cloud.GetSaveData<GameSave>([] {
        GameSave fresh;
        fresh.level = 1;
        return fresh;
    });
    EXPECT_EQ(slot.typeName, "GameSave");
    const std::shared_ptr<ICloudSave> made = slot.makeDefault();
    slot.download.Resolve(made);
    std::shared_ptr<GameSave> got;
    // No frame passes before `got` is checked, so a handler added to an already resolved promise
    // has to run at once.
    typed.Done([&](const std::shared_ptr<GameSave>& save) { got = save; });
    ASSERT_TRUE(got);
    // Pointer equality: the caller receives the very object that was resolved, not a copy of it.
    EXPECT_EQ(got, made);
    EXPECT_EQ(got->level, 1);
}

TEST_F(TypedModuleCallsTest, ATypedUploadSendsTheRecordsJson) {
    SaveSlot slot;
    ICloudAuthentication& cloud = slot;
    GameSave save;
    save.level = 3;
    EXPECT_RESOLVED(cloud.UploadSaveData(save));
    // A field still at its default is written too, here `savedAt` as 0.
    EXPECT_EQ(slot.uploadedJson, R"({"level":3,"savedAt":0})");
}

TEST_F(TypedModuleCallsTest, AFailedLoginCheckRejectsTheCallersPromise) {
    SaveSlot slot;
    ICloudAuthentication& cloud = slot;
    // The promise is of int to show that the value type plays no part in passing on a failure.
    const auto promise = Promise<int>::Create();
    cloud.CheckLogin([] {}, promise);
    // The test gave a promise, not a handler, so a set `reject` means the call built one that
    // forwards the error to that promise.
    ASSERT_TRUE(slot.reject);
    slot.reject(Error("Timeout"));
    EXPECT_REJECTED(promise);
    promise.Catch([](const std::exception_ptr& error) { EXPECT_EQ(MessageOf(error), "Timeout"); });
}

// A plain record with no asset base. `enabled` starts as true so that a false read back cannot be
// mistaken for the default.
struct TenjinConfig {
    bool enabled = true;
};
BOOST_DESCRIBE_STRUCT(TenjinConfig, (), (enabled))

// A configuration asset: it cannot be copied, only overwritten.
struct LotteryConfig : ModuleConfig {
    std::int32_t spins = 3;
};
// Naming the base brings its described fields into the JSON ahead of the own ones, which is why
// `enableDebugLog` stands before `spins` below.
BOOST_DESCRIBE_STRUCT(LotteryConfig, (ModuleConfig), (spins))
TOWER_ASSET_CLASS(TypedModuleCalls::LotteryConfig)

class ConfigSource : public virtual ICloudConfigManager {
public:
    Promise<std::any> answer = Promise<std::any>::Create();
    std::string typeName;
    // The name of the type the caller held the configuration by, which can differ from `typeName`,
    // the class it really is.
    std::string handedOverAs;
    void* overwritten = nullptr;

    IPromise<std::any> LoadConfig(const RecordType& type) override {
        typeName = type.Name();
        return answer;
    }
    // `type` is null for a class without a JSON form, and then nothing is written. Otherwise
    // `configToOverride` must point to an object of the class that `type` describes, as the void
    // pointer carries no check of its own.
    IPromise<> LoadConfig(const ConfigType* type, void* configToOverride, std::string_view typeArgument) override {
        typeName = type ? type->Name() : "";
        handedOverAs = typeArgument;
        overwritten = configToOverride;
        // TenjinConfig has no `spins`, and reading this document into it must still succeed.
        if (type) type->FromJson(R"({"spins":5})", configToOverride);
        return Promise<>::Resolved();
    }

    IPromise<> Init() override { return Promise<>::Resolved(); }
    void Unload() override {}
    std::vector<const ModuleLink*> GetDependencies() override { return {}; }
    void SetUp(IApp&) override {}
};

TEST_F(TypedModuleCallsTest, ANewConfigurationIsNoneWhenTheModuleHasNone) {
    for (const bool found : {true, false}) {
        ConfigSource source;
        ICloudConfigManager& configs = source;
        // The outer optional tells whether the handler ran, the inner one what it was given. With
        // a single optional, "no configuration" would look the same as "never called".
        std::optional<std::optional<TenjinConfig>> got;
        configs.LoadConfig<TenjinConfig>().Done([&](const std::optional<TenjinConfig>& config) { got = config; });
        EXPECT_EQ(source.typeName, "TenjinConfig");
        // An empty std::any is how the module says it has no configuration; the typed call turns
        // it into nullopt and does not reject.
        source.answer.Resolve(found ? std::any(TenjinConfig{false}) : std::any());
        ASSERT_TRUE(got);
        EXPECT_EQ(got->has_value(), found);
        if (found) {
            EXPECT_FALSE((*got)->enabled);
        }
    }
}

TEST_F(TypedModuleCallsTest, AnAssetIsOverwrittenInPlaceUnderItsOwnClassesName) {
    ConfigSource source;
    ICloudConfigManager& configs = source;
    LotteryConfig config;
    EXPECT_RESOLVED(configs.LoadConfig(config));
    EXPECT_EQ(source.typeName, "LotteryConfig");
    EXPECT_EQ(source.handedOverAs, "LotteryConfig");
    EXPECT_EQ(config.spins, 5);
    EXPECT_EQ(ConfigType::Of(config)->ToJson(&static_cast<Platform::ScriptableObject&>(config)),
              R"({"enableDebugLog":false,"spins":5})");

    // Held by a base class, it is still read and named as what it is.
    LotteryConfig another;
    // The static type is now the base. The JSON type is found from the object itself, so `spins`
    // is still read, while the type argument stays what the caller wrote.
    Platform::ScriptableObject& asset = another;
    EXPECT_RESOLVED(configs.LoadConfig(asset));
    EXPECT_EQ(source.typeName, "LotteryConfig");
    EXPECT_EQ(source.handedOverAs, "ScriptableObject");
    EXPECT_EQ(source.overwritten, &asset);
    EXPECT_EQ(another.spins, 5);

    // A record is its own type.
    TenjinConfig record;
    EXPECT_RESOLVED(configs.LoadConfig(record));
    EXPECT_EQ(source.typeName, "TenjinConfig");
    EXPECT_EQ(source.overwritten, &record);
}

TEST_F(TypedModuleCallsTest, AnAssetOfAClassWithoutAJsonFormHasNoType) {
    // Inherits a described class but has no description of its own. It must not pass for a
    // LotteryConfig, so the module gets a null type with the name still filled in.
    struct Unregistered : LotteryConfig {};
    ConfigSource source;
    ICloudConfigManager& configs = source;
    Unregistered config;
    EXPECT_RESOLVED(configs.LoadConfig(config));
    EXPECT_EQ(source.typeName, "");
    EXPECT_EQ(source.handedOverAs, "Unregistered");
}

TEST_F(TypedModuleCallsTest, ADocumentThatDoesNotReadWholeLeavesTheConfigurationAsItWas) {
    LotteryConfig asset;
    asset.spins = 7;
    const ConfigType& assetType = *ConfigType::Of(asset);
    // `enableDebugLog` is valid and only `spins` is not. If fields were written one by one as they
    // are read, the flag would already be true when the exception comes; the checks below demand
    // all or nothing.
    EXPECT_THROW(assetType.FromJson(R"({"enableDebugLog":true,"spins":"many"})", &asset),
                 Platform::SerializationException);
    EXPECT_EQ(asset.spins, 7);
    EXPECT_FALSE(asset.enableDebugLog);
    // A field absent from the document keeps its current value, so `spins` stays 7 and does not
    // fall back to 3.
    assetType.FromJson(R"({"enableDebugLog":true})", &asset);
    EXPECT_TRUE(asset.enableDebugLog);
    EXPECT_EQ(asset.spins, 7);

    // Starts away from the default of true, so the last check would catch a reset to defaults as
    // well as a partial write.
    TenjinConfig record{false};
    EXPECT_THROW(ConfigType::Of<TenjinConfig>().FromJson(R"({"enabled":3})", &record),
                 Platform::SerializationException);
    EXPECT_FALSE(record.enabled);
}

}  // namespace TypedModuleCalls
