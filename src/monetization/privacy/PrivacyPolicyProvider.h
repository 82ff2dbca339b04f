#pragma once

// The player's consent to the privacy policy and the terms of service, asked in PrivacyPolicyWindow before the
// first contact with the backend. An acceptance is kept in the stored settings for good
// ("privacy_policy_accepted" = 1, saved at once), so an accepting player sees the window once; a refusal keeps
// nothing, and the window comes again at the next start. The login module asks; what a refusal means is its business.
//
// The consent text is the localized text of `localizationKey`, a format whose {0} and {1} are the policy's and the
// terms' addresses:
//
//     #privacy_policy   Please read our <link="{0}">Privacy Policy</link> and the <link="{1}">Terms</link>.
//
// Without its configuration asset the module's start fails and Comply throws. Main thread only.

#include <string>
#include <string_view>

#include "core/app/Module.h"
#include "core/app/ModuleConfig.h"
#include "core/app/ModuleRegistry.h"
#include "core/modules/IPrivacyPolicyProvider.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/IWindowsManager.h"
#include "platform/json/Json.h"

namespace OrvaneFramework {

struct PrivacyPolicyConfig : ModuleConfig {
    // False: Comply answers true at once and shows nothing.
    bool showOnLoad = true;
    // Argument {0} of the consent text.
    std::string privacyLink;
    // Argument {1} of the consent text.
    std::string termsOfServiceLink;
    std::string localizationKey;
    // Whether the agreement toggle starts switched on.
    bool enableToggleByDefault = false;
};
BOOST_DESCRIBE_STRUCT(PrivacyPolicyConfig, (ModuleConfig),
                      (showOnLoad, privacyLink, termsOfServiceLink, localizationKey, enableToggleByDefault))

class PrivacyPolicyProvider : public Module, public virtual IPrivacyPolicyProvider {
public:
    // The stored integer setting of an acceptance; only its presence counts.
    static constexpr std::string_view PRIVACY_POLICY_ACCEPTED_KEY = "privacy_policy_accepted";

    using DependsOnModules = ModuleList<IWindowsManager, ILocalizationManager>;
    using Configurable = PrivacyPolicyConfig;

    explicit PrivacyPolicyProvider(ModuleConfigLink config = {});

    bool IsInCompliance() const override;
    // Every call while the window is up answers with the one answer of that window.
    IPromise<bool> Comply() override;

protected:
    IPromise<> GetInitPromise() override;

private:
    const PrivacyPolicyConfig& Config() const;

    // The answer the window is asked for; empty or settled while it is not up.
    IPromise<bool> asked_;
};

}  // namespace OrvaneFramework
