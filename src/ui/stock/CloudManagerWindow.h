#pragma once

// The account window: logged out, the login panel (play now with the device's account, or log in with Facebook);
// logged in, the profile panel with the player's name (renamed through the text-entry window), the connection line
// ("#online" or "#offline", which follows the cloud login's Connected), connect, the Facebook link, the cloud save
// download and logout. Every request shows the loading panel over the buttons until it ends; failures show the
// message box with the text of "#" and the result's name. Whoever opens it gives the modules and the save's class:
//
//     windows->Show<CloudManagerWindow, CloudManagerWindow::Args>({.Manager = cloud, .Facebook = facebook,
//         .CloudSaveType = CloudSaveType::Of<GameSave>(), .OnSyncCloudSave = [](auto save) { ... }});
//
// A chosen cloud save reaches the opener only through OnSyncCloudSave, when it is set. Facebook may be null: its login
// then shows the error for UnknownError.

#include <functional>
#include <memory>
#include <vector>

#include "core/data/ICloudSave.h"
#include "core/modules/CloudActionResult.h"
#include "core/modules/ICloudAuthentication.h"
#include "core/modules/IFacebookCloudAuthentication.h"
#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/stock/AccountButtons.h"
#include "ui/windows/WindowWithArgs.h"

namespace OrvaneFramework {

struct CloudManagerWindowArgs {
    ICloudAuthentication* Manager = nullptr;
    IFacebookCloudAuthentication* Facebook = nullptr;
    OrvaneFramework::CloudSaveType CloudSaveType;
    std::function<void(const std::shared_ptr<ICloudSave>& save)> OnSyncCloudSave;
};

class CloudManagerWindow : public WindowWithArgs<CloudManagerWindowArgs> {
public:
    using Args = CloudManagerWindowArgs;

    Platform::ObjectPtr<Platform::GameObject> loadingPanel;
    Platform::ObjectPtr<Platform::GameObject> loginPanel;
    Platform::ObjectPtr<Platform::GameObject> profilePanel;
    std::vector<Platform::ObjectPtr<Platform::GameObject>> buttonsContainers;
    Platform::ObjectPtr<Platform::Button> playNowButton;
    Platform::ObjectPtr<Platform::Button> logoutButton;
    Platform::ObjectPtr<Platform::Button> loginToFacebookButton;
    Platform::ObjectPtr<Platform::Button> downloadCloudSaveButton;
    Platform::ObjectPtr<Platform::Button> connectButton;
    Platform::ObjectPtr<Platform::Button> changeNameButton;
    Platform::ObjectPtr<LinkFacebookButton> linkFacebookButton;
    Platform::ObjectPtr<Platform::Text> connectionStatusText;
    Platform::ObjectPtr<Platform::Text> profileNameText;
    Platform::Color onlineStatusColor{0, 1, 0, 1};
    Platform::Color offlineStatusColor{1, 0, 0, 1};

    CloudManagerWindow() = default;
    CloudManagerWindow(const CloudManagerWindow& other);

    void OnPlayNowClick();
    void OnLoginToFacebookButtonClick();
    void OnDownloadCloudSaveClick();
    void OnLogoutClick();
    void OnConnectClick();
    void OnChangeNameClick();

protected:
    void OnInit() override;
    void OnStartShowing(const Args& args) override;

private:
    void SetLoading(bool loading);
    // The profile panel with the profile's details while a profile is held, else the login panel.
    void ShowAccount();
    void FillProfileInfo();
    void ShowError(CloudActionResult resultError);
    void ShowCloudSaveInfo(const std::shared_ptr<ICloudSave>& save);
};

}  // namespace OrvaneFramework
