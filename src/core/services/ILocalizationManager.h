#pragma once

// The texts of the player's language, by key:
//
//     label->SetText(app.Local()->GetText("#login"));
//     app.Local()->GetText("#days", days);                       // "{0} days"
//     app.Local()->OnLanguageChanged().Add([this] { Refresh(); });
//
// A key that no table holds, in the current language or the fallback one, comes back as it is (trimmed), so a
// ready-made sentence passes through unchanged. The texts are there once the application state has reached
// CoreModulesInitialized. Main thread only.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/IModule.h"
#include "core/services/LanguageId.h"
#include "platform/base/Event.h"
#include "platform/base/Format.h"
#include "promises/Promise.h"

namespace Platform {
class Sprite;
}

namespace OrvaneFramework {

class INetworkManager;

class ILocalizationManager : public virtual IModule {
public:
    static constexpr std::string_view ModuleGroup = "Core Modules";

    // The languages offered to the player, in the order shown.
    virtual std::vector<LanguageId> GetAvailableLanguages() = 0;
    virtual LanguageId CurrentLanguage() const = 0;

    // The key's text in the current language, else in the fallback language, else the trimmed key.
    virtual std::string GetText(std::string_view key) = 0;
    // The text with its composite-format place holders ("{0}", "{1,5}", "{0:N2}") filled from the arguments; a
    // text whose place holders do not fit the arguments comes back unfilled, with an error line.
    virtual std::string GetText(std::string_view key, std::span<const Platform::FormatArg> args) = 0;
    template <class... A>
    requires(sizeof...(A) > 0) std::string GetText(std::string_view key, const A&... args) {
        const Platform::FormatArg list[] = {Platform::FormatArg(args)...};
        return GetText(key, std::span<const Platform::FormatArg>(list));
    }

    // Raised by SetLanguage.
    virtual Platform::Event<void()>& OnLanguageChanged() = 0;
    // Makes the language current (English only, when the configuration allows nothing else), raises
    // OnLanguageChanged and remembers the choice across runs.
    virtual void SetLanguage(LanguageId language) = 0;
    // The published table's text, fetched through the network module with a 2-second time-out.
    virtual IPromise<std::string> Download(INetworkManager& networkManager) = 0;
    // The icon of the language among the available ones, or null.
    virtual Platform::Sprite* GetLanguageIcon(LanguageId language) = 0;
};

}  // namespace OrvaneFramework
