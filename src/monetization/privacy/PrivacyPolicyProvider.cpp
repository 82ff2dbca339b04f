/*
 * Decides whether the player still has to be asked for consent, and asks at most one window at a
 * time. Comply answers from the configuration or the stored acceptance where it can; otherwise it
 * shows the window and hands its answer to everyone waiting on asked_.
 */
#include "monetization/privacy/PrivacyPolicyProvider.h"

#include "core/app/IApp.h"
#include "platform/base/Exception.h"
#include "platform/engine/PlayerPrefs.h"
#include "ui/stock/PrivacyPolicyWindow.h"

TOWER_ASSET_CLASS(OrvaneFramework::PrivacyPolicyConfig)

namespace OrvaneFramework {

TOWER_MODULE(PrivacyPolicyProvider, IPrivacyPolicyProvider)

PrivacyPolicyProvider::PrivacyPolicyProvider(ModuleConfigLink config) : Module(std::move(config)) {}

const PrivacyPolicyConfig& PrivacyPolicyProvider::Config() const {
    const auto* config = GetModuleConfig<PrivacyPolicyConfig>();
    if (!config) throw Platform::InvalidOperationException("PrivacyPolicyProvider has no PrivacyPolicyConfig");
    return *config;
}

IPromise<> PrivacyPolicyProvider::GetInitPromise() {
    // Called only for its exception, so that a missing configuration shows up at the start rather
    // than at the first Comply.
    Config();
    return Promise<>::Resolved();
}

bool PrivacyPolicyProvider::IsInCompliance() const {
    return Platform::PlayerPrefs::HasKey(PRIVACY_POLICY_ACCEPTED_KEY);
}

IPromise<bool> PrivacyPolicyProvider::Comply() {
    const PrivacyPolicyConfig& config = Config();
    // With showOnLoad off the answer is true but nothing is stored, so IsInCompliance can still be
    // false afterwards.
    if (!config.showOnLoad || IsInCompliance()) return Promise<bool>::Resolved(true);
    // A second result request to the window would replace the first one's promise, which would then never settle.
    if (asked_ && asked_.CurrentState() == PromiseState::Pending) return asked_;

    const std::string text =
        app()->Local()->GetText(config.localizationKey, config.privacyLink, config.termsOfServiceLink);
    auto result = Promise<bool>::Create();
    // Set before the window is shown, so that a call to Comply made during Show already finds the
    // pending promise.
    asked_ = result;
    app()
        ->WindowsManager()
        ->Show<PrivacyPolicyWindow, PrivacyPolicyWindow::Args, bool>({config.enableToggleByDefault, text})
        .Done([result](bool accepted) {
            // The acceptance is stored before the promise resolves, so whoever continues from it
            // already sees IsInCompliance return true.
            if (accepted) {
                Platform::PlayerPrefs::SetInt(PRIVACY_POLICY_ACCEPTED_KEY, 1);
                Platform::PlayerPrefs::Save();
            }
            result.Resolve(accepted);
        });
    return result;
}

}  // namespace OrvaneFramework
