/*
 * Connects clickable account buttons to the application's login modules and turns their promises
 * and login events into captions, names and checkmarks. The two Facebook buttons wait for the
 * application's init promise, store the module they find and subscribe to its login event; the
 * stored pointer also marks a button as set up. Clicks then start requests on that module, and the
 * answers go through the same small setters as the events. An answer can come after a component is
 * destroyed, so the callbacks hold an ObjectPtr and test it first.
 */
#include "ui/stock/AccountButtons.h"

#include <exception>
#include <string>

#include "core/app/App.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/services/IWindowsManager.h"
#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/detail/Localize.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;

namespace {

// Null when there is no application core, so callers handle that case and a null from GetModule
// with one test.
template <class T>
T* FindModule() {
    IApp* app = App<>::Core();
    return app ? app->GetModule<T>() : nullptr;
}

// "..." until the profile's name comes, then the name.
void ShowName(const ObjectPtr<Platform::Text>& nameText, const std::shared_ptr<FacebookProfile>& profile) {
    if (!nameText) return;
    nameText->SetText("...");
    // The placeholder is already written here, so a null profile or one without a name promise
    // keeps showing "...".
    if (!profile || !profile->Name()) return;
    profile->Name().Done([nameText](const std::string& name) {
        if (nameText) nameText->SetText(name);
    });
}

}  // namespace

void CloudAuthButton::OnPointerClick(Platform::PointerEventData&) {
    if (auto* cloud = FindModule<ICloudAuthentication>()) cloud->OpenWebInterface();
}

void FacebookLoginButton::OnEnable() {
    // A set pointer means the login handler is already added; going on would add it again at each
    // enabling.
    if (facebook) return;
    App<>::InitPromise().Done([self = ObjectPtr<FacebookLoginButton>(this)] {
        // Every enabling before the application was ready left a handler; the first that finds the module wins.
        if (!self || self->facebook) return;
        self->facebook = FindModule<IFacebookProfile>();
        if (!self->facebook) return;
        self->facebook->OnLogin().Add([self](const std::shared_ptr<FacebookProfile>& profile) {
            if (self) self->Facebook_OnLogin(profile);
        });
        // A login made before the handler was added may have gone unheard, so the current profile
        // is read once to set the first look.
        if (auto profile = self->facebook->Profile())
            self->UpdateProfile(profile);
        else
            self->SetLoggedOut();
    });
}

void FacebookLoginButton::Facebook_OnLogin(const std::shared_ptr<FacebookProfile>& profile) { UpdateProfile(profile); }

void FacebookLoginButton::UpdateProfile(const std::shared_ptr<FacebookProfile>& profile) {
    if (statusCheckmark) statusCheckmark->SetActive(true);
    if (statusText) statusText->SetText(detail::Localize("#logout"));
    ShowName(nameText, profile);
}

void FacebookLoginButton::SetLoggedOut() {
    if (nameText) nameText->SetText("");
    if (statusText) statusText->SetText(detail::Localize("#login"));
    if (statusCheckmark) statusCheckmark->SetActive(false);
}

void FacebookLoginButton::OnPointerClick(Platform::PointerEventData&) {
    if (!facebook) return;
    if (facebook->Profile()) {
        facebook->Logout();
        // The class listens to logins only, so the logged-out look is set by hand.
        SetLoggedOut();
        return;
    }
    facebook->Login().Done([self = ObjectPtr<FacebookLoginButton>(this)](const FacebookAuthResult& result) {
        if (!self) return;
        if (result.Success())
            self->UpdateProfile(result.Profile());
        else
            self->SetLoggedOut();
    });
}

void LinkFacebookButton::OnEnable() {
    if (facebook) return;
    App<>::InitPromise().Done([self = ObjectPtr<LinkFacebookButton>(this)] {
        if (!self || self->facebook) return;
        self->facebook = FindModule<IFacebookCloudAuthentication>();
        if (!self->facebook) {
            self->gameObject()->SetActive(false);
            return;
        }
        // The handler takes nothing from the event: CloudManager_OnLogin reads the link state from
        // the module, so it also serves for the first look below.
        self->facebook->OnLogin().Add([self] {
            if (self) self->CloudManager_OnLogin();
        });
        self->CloudManager_OnLogin();
    });
}

void LinkFacebookButton::CloudManager_OnLogin() {
    SetLoading(false);
    if (facebook && facebook->IsLinked())
        SetLinked(facebook->Profile());
    else
        SetUnlinked();
}

// The icon and the content are shown in turn, and OnPointerClick reads the icon's active state as
// its busy flag.
void LinkFacebookButton::SetLoading(bool loading) {
    if (loadingIcon) loadingIcon->SetActive(loading);
    if (contentRoot) contentRoot->SetActive(!loading);
}

void LinkFacebookButton::SetLinked(const std::shared_ptr<FacebookProfile>& profile) {
    SetLoading(false);
    if (statusCheckmark) statusCheckmark->SetActive(true);
    if (statusText) statusText->SetText(detail::Localize("#unlink_account"));
    ShowName(nameText, profile);
}

void LinkFacebookButton::SetUnlinked() {
    SetLoading(false);
    if (nameText) nameText->SetText("");
    if (statusText) statusText->SetText(detail::Localize("#link_account"));
    if (statusCheckmark) statusCheckmark->SetActive(false);
}

void LinkFacebookButton::OnPointerClick(Platform::PointerEventData&) {
    // A click while loading only ends the loading look; the request still updates the button when it ends.
    if (loadingIcon && loadingIcon->activeSelf()) {
        SetLoading(false);
        return;
    }
    if (!facebook) return;
    // Set before the request, so that an answer delivered at once is not covered by the loading
    // look.
    SetLoading(true);
    const ObjectPtr<LinkFacebookButton> self(this);
    // Shared by linking and unlinking. The error is logged even when the button is gone; the
    // caption and checkmark keep what they showed before the request.
    const auto fail = [self](const std::exception_ptr& error) {
        Platform::Debug::LogException(error);
        if (!self) return;
        self->SetLoading(false);
        self->ShowError(Platform::Describe(error).message);
    };
    if (facebook->IsLinked()) {
        const IPromise<> unlinked = facebook->UnlinkAccount();
        unlinked.Done([self] {
            if (self) self->SetUnlinked();
        });
        unlinked.Catch(fail);
    } else {
        const IPromise<std::shared_ptr<FacebookProfile>> linked = facebook->LinkAccount();
        linked.Done([self](const std::shared_ptr<FacebookProfile>& profile) {
            if (self) self->SetLinked(profile);
        });
        linked.Catch(fail);
    }
}

// Without an application or a windows manager no message box opens; the failure handler has
// already logged the error.
void LinkFacebookButton::ShowError(const std::string& errorKey) {
    IApp* app = App<>::Core();
    if (IWindowsManager* windows = app ? app->WindowsManager() : nullptr)
        windows->Show<PopUpWindow, std::string>(errorKey);
}

}  // namespace OrvaneFramework
