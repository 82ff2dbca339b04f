#pragma once

// The widgets' test bench: the headless UI engine with an application made of the real timer and routine manager
// and small hand-written modules that the widgets call (localization, the wallet, the input and sound modules).
//
//     TEST_F(WidgetTest, Follows) {
//         StartApp();                                    // every module below
//         auto* view = MakeRect("Wallet", canvas->transform())->gameObject()->AddComponent<WalletView>();
//         Wallet().credits.SetValue(5);
//     }

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/App.h"
#include "core/app/ILogger.h"
#include "core/app/Module.h"
#include "core/app/ModuleFactory.h"
#include "core/app/ModuleLink.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IEventManager.h"
#include "core/modules/ISoundManager.h"
#include "core/modules/IWalletManager.h"
#include "core/services/ICoroutineManager.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/ITimer.h"
#include "platform/base/Format.h"
#include "promises/StatefulEvent.h"
#include "support/ListModuleFactory.h"
#include "support/UiTest.h"

namespace WidgetTesting {

using namespace OrvaneFramework;

class WidgetApp : public App<WidgetApp> {};

// Texts by key, filled with the composite format; a key without a text comes back as it is.
class TestLocalization : public Module, public virtual ILocalizationManager {
public:
    std::map<std::string, std::string, std::less<>> texts;

    std::vector<LanguageId> GetAvailableLanguages() override { return {LanguageId::English}; }
    LanguageId CurrentLanguage() const override { return LanguageId::English; }
    std::string GetText(std::string_view key) override {
        const auto it = texts.find(key);
        return it == texts.end() ? std::string(key) : it->second;
    }
    std::string GetText(std::string_view key, std::span<const Platform::FormatArg> args) override {
        return Platform::FormatArgs(GetText(key), args);
    }
    Platform::Event<void()>& OnLanguageChanged() override { return languageChanged; }
    void SetLanguage(LanguageId) override { languageChanged.Invoke(); }
    IPromise<std::string> Download(INetworkManager&) override { return Promise<std::string>::Resolved(""); }
    Platform::Sprite* GetLanguageIcon(LanguageId) override { return nullptr; }

private:
    Platform::Event<void()> languageChanged;
};

// The balance is whatever the test sets; a refresh publishes it again, as the module does with no backend.
class TestWallet : public Module, public virtual IWalletManager {
public:
    StatefulEvent<int> credits;
    IPromise<> Refresh() override {
        credits.SetValue(credits.Value());
        return Promise<>::Resolved();
    }
    void ForceRefresh(int amount) override { credits.SetValue(amount); }
    IStatefulEvent<int>& Credits() override { return credits; }
    std::optional<std::string> Country() const override { return std::nullopt; }
};

// Keeps what registers and hands it the pointer as the input module would: world points.
class TestEventManager : public Module, public virtual IEventManager {
public:
    std::vector<Platform::ObjectPtr<IPhysics2DClick>> registered;

    bool IsPointerHandledByUI() const override { return false; }
    void Register(IPhysics2DClick& click) override { registered.emplace_back(&click); }
    bool IsPhysics2DClicked() const override { return false; }

    // A press and a release on the clickable at the point: down, up, then the click.
    void Tap(IPhysics2DClick& click, const Platform::Vector3& point) {
        click.SetIsPointerDown(true);
        click.OnPointerDown(point);
        click.SetIsPointerDown(false);
        click.OnPointerUp(point);
        click.OnClick(point);
    }
};

struct PlayedSound {
    Platform::AudioClip* clip = nullptr;
    SoundType type = SoundType::Music;
    float volumeScale = 0;
    bool operator==(const PlayedSound&) const = default;
};

class TestSoundManager : public Module, public virtual ISoundManager {
public:
    std::vector<PlayedSound> played;

    void PlayOnce(Platform::AudioClip* clip, SoundType type, float volumeScale) override {
        played.push_back({clip, type, volumeScale});
    }
    void PlayLoop(Platform::AudioClip*, SoundType, float) override {}
    void StopLoop(Platform::AudioClip*, SoundType) override {}
    void SetMuted(bool, SoundType) override {}
    void SetMutedAll(bool) override {}
    bool IsMuted(SoundType) const override { return false; }
};

// The application's logger; keeps its error lines.
class TestLogger : public ILogger {
public:
    std::vector<std::string> errors;
    void Log(std::string_view) override {}
    void LogError(std::string_view message) override { errors.emplace_back(message); }
    void LogWarning(std::string_view) override {}
    void LogException(const std::exception_ptr&) override {}
};

// The modules an application of the bench has.
struct AppModules {
    bool routines = true;
    bool localization = true;
    bool wallet = true;
    bool events = true;
    bool sound = true;
};

class WidgetTest : public Platform::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        App<>::ResetStatics();
    }
    void TearDown() override {
        App<>::ResetStatics();
        UiTest::TearDown();
    }

    // Starts the application with the timer and the chosen modules; it is ready at once.
    void StartApp(AppModules modules = {});

    template <class M>
    M& Get() {
        auto* module = App<>::Core()->GetModule<M>();
        EXPECT_NE(module, nullptr);
        return *module;
    }
    TestWallet& Wallet() { return Get<TestWallet>(); }
    TestEventManager& Events() { return Get<TestEventManager>(); }
    TestSoundManager& Sound() { return Get<TestSoundManager>(); }
    TestLocalization& Localization() { return Get<TestLocalization>(); }

    TestLogger logger;
    TestSupport::ListModuleFactory factory;
};

}  // namespace WidgetTesting
