#pragma once

// The account buttons that scenes and window templates place, each a clickable component:
//
// - CloudAuthButton opens the account web page through the cloud login, which asks the player first;
// - FacebookLoginButton logs the Facebook client in and out, showing "#login" or "#logout", a checkmark and the
//   player's name ("..." while it loads);
// - LinkFacebookButton links the Facebook account to the cloud account and unlinks it, showing "#link_account" or
//   "#unlink_account"; a failure shows its message in the message box and goes to the engine log. Without a
//   Facebook account link module it deactivates its own object.
//
// The Facebook buttons look their module up once the application is ready, again at each enabling until one is
// found.

#include <memory>
#include <string>

#include "core/data/FacebookProfile.h"
#include "core/modules/IFacebookCloudAuthentication.h"
#include "core/modules/IFacebookProfile.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"

namespace OrvaneFramework {

class CloudAuthButton : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    void OnPointerClick(Platform::PointerEventData& eventData) override;
};

class FacebookLoginButton : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    Platform::ObjectPtr<Platform::Text> statusText;
    Platform::ObjectPtr<Platform::GameObject> statusCheckmark;
    // May be empty.
    Platform::ObjectPtr<Platform::Text> nameText;

    FacebookLoginButton() = default;
    FacebookLoginButton(const FacebookLoginButton& other)
        : Behaviour(other),
          statusText(other.statusText),
          statusCheckmark(other.statusCheckmark),
          nameText(other.nameText) {}

    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void UpdateProfile(const std::shared_ptr<FacebookProfile>& profile);
    void SetLoggedOut();
    void Facebook_OnLogin(const std::shared_ptr<FacebookProfile>& profile);

protected:
    void OnEnable() override;

private:
    IFacebookProfile* facebook = nullptr;
};

class LinkFacebookButton : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    Platform::ObjectPtr<Platform::Text> statusText;
    Platform::ObjectPtr<Platform::GameObject> loadingIcon;
    Platform::ObjectPtr<Platform::GameObject> statusCheckmark;
    Platform::ObjectPtr<Platform::GameObject> contentRoot;
    // May be empty.
    Platform::ObjectPtr<Platform::Text> nameText;

    LinkFacebookButton() = default;
    LinkFacebookButton(const LinkFacebookButton& other)
        : Behaviour(other),
          statusText(other.statusText),
          loadingIcon(other.loadingIcon),
          statusCheckmark(other.statusCheckmark),
          contentRoot(other.contentRoot),
          nameText(other.nameText) {}

    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void SetLoading(bool loading);
    void SetLinked(const std::shared_ptr<FacebookProfile>& profile);
    void SetUnlinked();
    void CloudManager_OnLogin();
    // The message box with the key's text; a text that is no key is shown as it is.
    void ShowError(const std::string& errorKey);

protected:
    void OnEnable() override;

private:
    IFacebookCloudAuthentication* facebook = nullptr;
};

}  // namespace OrvaneFramework
