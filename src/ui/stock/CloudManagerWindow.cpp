/*
 * Shows either a login panel or the player's cloud profile, and runs the account actions behind
 * their buttons. OnStartShowing clears the loading look and lets ShowAccount pick the panel from
 * the state of the manager in the window's arguments. Most actions turn the loading look on, start
 * a request on that manager or the Facebook module, and on its answer redraw the account, hide the
 * window or call ShowError, which also ends the loading look. Callbacks test an ObjectPtr to the
 * window first, since it may be gone by then. The second half builds the window's template.
 */
#include "ui/stock/CloudManagerWindow.h"

#include <string>

#include "platform/base/Enum.h"
#include "platform/engine/ui/Image.h"
#include "ui/stock/EnterTextWindow.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/StockStyle.h"
#include "ui/stock/SyncCloudSaveWindowPopUp.h"
#include "ui/stock/detail/AccountLook.h"
#include "ui/stock/detail/Localize.h"
#include "ui/windows/WindowTemplate.h"
#include "ui/windows/WindowsManager.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;

// The members are copied by name, so one added to the class must be added here too; left out, it
// would be default-initialised in the copy without any compile error.
CloudManagerWindow::CloudManagerWindow(const CloudManagerWindow& other)
    : WindowWithArgs(other),
      loadingPanel(other.loadingPanel),
      loginPanel(other.loginPanel),
      profilePanel(other.profilePanel),
      buttonsContainers(other.buttonsContainers),
      playNowButton(other.playNowButton),
      logoutButton(other.logoutButton),
      loginToFacebookButton(other.loginToFacebookButton),
      downloadCloudSaveButton(other.downloadCloudSaveButton),
      connectButton(other.connectButton),
      changeNameButton(other.changeNameButton),
      linkFacebookButton(other.linkFacebookButton),
      connectionStatusText(other.connectionStatusText),
      profileNameText(other.profileNameText),
      onlineStatusColor(other.onlineStatusColor),
      offlineStatusColor(other.offlineStatusColor) {}

// The listeners are added here and not in OnStartShowing, which logging out and renaming call
// again and which would add them twice. The six buttons are used without a null test, so a
// template must set them all; linkFacebookButton is optional and handles its own clicks.
void CloudManagerWindow::OnInit() {
    playNowButton->onClick().AddListener(this, &CloudManagerWindow::OnPlayNowClick);
    logoutButton->onClick().AddListener(this, &CloudManagerWindow::OnLogoutClick);
    loginToFacebookButton->onClick().AddListener(this, &CloudManagerWindow::OnLoginToFacebookButtonClick);
    downloadCloudSaveButton->onClick().AddListener(this, &CloudManagerWindow::OnDownloadCloudSaveClick);
    connectButton->onClick().AddListener(this, &CloudManagerWindow::OnConnectClick);
    changeNameButton->onClick().AddListener(this, &CloudManagerWindow::OnChangeNameClick);
    SetLoading(false);
}

// Hiding the button containers does more than make room for the loading panel: it keeps the player
// from starting a second action while a request runs.
void CloudManagerWindow::SetLoading(bool loading) {
    if (loadingPanel) loadingPanel->SetActive(loading);
    for (const auto& container : buttonsContainers)
        if (container) container->SetActive(!loading);
}

// Also serves as a full redraw: OnLogoutClick and OnChangeNameClick call it with the window's own
// arguments.
void CloudManagerWindow::OnStartShowing(const Args& args) {
    WindowWithArgs::OnStartShowing(args);
    SetLoading(false);
    ShowAccount();
}

void CloudManagerWindow::ShowAccount() {
    const Args& args = Arguments();
    // A login without a profile counts as logged out, because FillProfileInfo dereferences the
    // profile.
    const bool loggedIn = args.Manager && args.Manager->LoggedIn() && args.Manager->Profile();
    profilePanel->SetActive(loggedIn);
    loginPanel->SetActive(!loggedIn);
    if (loggedIn) FillProfileInfo();
}

// Needs a manager with a profile; ShowAccount checks both before calling.
void CloudManagerWindow::FillProfileInfo() {
    ICloudAuthentication& manager = *Arguments().Manager;
    profileNameText->SetText(manager.Profile()->DisplayName());
    // The line follows the backend's answers, not the held profile: one restored while the backend is unreachable
    // is offline.
    const bool online = manager.Connected().Value();
    connectionStatusText->SetText(detail::Localize(online ? "#online" : "#offline"));
    connectionStatusText->SetColor(online ? onlineStatusColor : offlineStatusColor);
    // Online the column shows the Facebook link, the download and the logout; offline only connect
    // and logout. The logout button is not touched, so it stays in both cases.
    connectButton->gameObject()->SetActive(!online);
    if (linkFacebookButton) linkFacebookButton->gameObject()->SetActive(online);
    downloadCloudSaveButton->gameObject()->SetActive(online);
}

void CloudManagerWindow::OnChangeNameClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager || !manager->Connected().Value() || !Manager()) return;
    const std::string name = manager->Profile() ? manager->Profile()->DisplayName() : std::string();
    Manager()
        ->Show<EnterTextWindow, EnterTextArgs, std::string>({"#enter_name", 12, 3, name})
        .Done([self = ObjectPtr<CloudManagerWindow>(this), manager](const std::string& entered) {
            if (!self) return;
            self->SetLoading(true);
            const IPromise<SetDisplayNameResult> renamed = manager->SetDisplayName(entered);
            renamed.Done([self](SetDisplayNameResult) {
                // The redraw reads the name back from the profile instead of using the entered
                // text, so the card shows what the module holds.
                if (self) self->OnStartShowing(self->Arguments());
            });
            renamed.Catch([self](const std::exception_ptr&) {
                if (self) self->ShowError(CloudActionResult::UnknownError);
            });
        });
}

void CloudManagerWindow::OnLogoutClick() {
    // Logging out comes before the redraw, which reads the manager's login state to choose the
    // panel.
    if (Arguments().Manager) Arguments().Manager->Logout();
    OnStartShowing(Arguments());
}

void CloudManagerWindow::OnConnectClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager) return;
    connectButton->gameObject()->SetActive(false);
    SetLoading(true);
    const ObjectPtr<CloudManagerWindow> self(this);
    const IPromise<CloudActionResult> login = manager->Login();
    login.Done([self](CloudActionResult result) {
        if (!self) return;
        self->SetLoading(false);
        // Undoes the hiding done at the click. ShowAccount must come after it, because
        // FillProfileInfo hides the button again when the backend is now connected.
        self->connectButton->gameObject()->SetActive(true);
        if (result != CloudActionResult::Success) self->ShowError(result);
        self->ShowAccount();
    });
    login.Catch([self](const std::exception_ptr&) {
        if (!self) return;
        self->connectButton->gameObject()->SetActive(true);
        // ShowError ends the loading look here, so this branch needs no SetLoading call of its
        // own.
        self->ShowError(CloudActionResult::UnknownError);
        self->ShowAccount();
    });
}

void CloudManagerWindow::OnPlayNowClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager) return;
    SetLoading(true);
    const ObjectPtr<CloudManagerWindow> self(this);
    const IPromise<CloudActionResult> login = manager->LoginWithDeviceId();
    login.Done([self](CloudActionResult) {
        // The loading look is left on while the window hides; the next OnStartShowing clears it.
        if (self) self->Hide();
    });
    login.Catch([self](const std::exception_ptr&) {
        if (self) self->ShowError(CloudActionResult::UnknownError);
    });
}

void CloudManagerWindow::OnLoginToFacebookButtonClick() {
    IFacebookCloudAuthentication* facebook = Arguments().Facebook;
    // Unlike a missing manager, which the other handlers pass over in silence, a missing Facebook
    // module is reported to the player.
    if (!facebook) {
        ShowError(CloudActionResult::UnknownError);
        return;
    }
    SetLoading(true);
    const ObjectPtr<CloudManagerWindow> self(this);
    const IPromise<CloudActionResult> login = facebook->Login();
    login.Done([self](CloudActionResult result) {
        if (!self) return;
        if (result == CloudActionResult::Success)
            self->Hide();
        else
            self->ShowError(result);
    });
    login.Catch([self](const std::exception_ptr&) {
        if (self) self->ShowError(CloudActionResult::UnknownError);
    });
}

void CloudManagerWindow::OnDownloadCloudSaveClick() {
    ICloudAuthentication* manager = Arguments().Manager;
    if (!manager) return;
    SetLoading(true);
    const ObjectPtr<CloudManagerWindow> self(this);
    const IPromise<std::shared_ptr<ICloudSave>> download = manager->DownloadSaveData(Arguments().CloudSaveType);
    download.Done([self](const std::shared_ptr<ICloudSave>& save) {
        if (!self) return;
        // No save is a failed download, not one to offer.
        if (!save) {
            self->ShowError(CloudActionResult::UnknownError);
            return;
        }
        self->ShowCloudSaveInfo(save);
        self->SetLoading(false);
    });
    download.Catch([self](const std::exception_ptr&) {
        if (!self) return;
        self->SetLoading(false);
        self->ShowError(CloudActionResult::UnknownError);
    });
}

void CloudManagerWindow::ShowCloudSaveInfo(const std::shared_ptr<ICloudSave>& save) {
    if (!Manager()) return;
    // The callback holds its own shared pointer to the save, which keeps it alive until the player
    // answers. The window does not apply the save itself: it hands it to OnSyncCloudSave on a yes,
    // and a no changes nothing.
    Manager()->Show<SyncCloudSaveWindowPopUp, std::shared_ptr<ICloudSave>, bool>(save).Done(
        [self = ObjectPtr<CloudManagerWindow>(this), save](bool sync) {
            if (self && sync && self->Arguments().OnSyncCloudSave) self->Arguments().OnSyncCloudSave(save);
        });
}

// The text key is "#" and the enumerator's name, so UnknownError is looked up as "#UnknownError";
// renaming an enumerator changes the key it needs. The loading look ends first, so the buttons are
// back once the message box closes.
void CloudManagerWindow::ShowError(CloudActionResult resultError) {
    SetLoading(false);
    if (Manager()) Manager()->Show<PopUpWindow, std::string>(detail::Localize("#" + Platform::EnumName(resultError)));
}

namespace {

using namespace StockStyle;
using namespace detail::AccountLook;
using Platform::RectTransform;
using Platform::TextAnchor;

// Room for the card and three buttons: the profile shows connect or the Facebook link and the download, never all.
constexpr float kPanelHeight = 1070;
// The name card, and the buttons' area below it, from the top of the panels' area.
constexpr float kCardHeight = 200;
// The profile's button column and the loading cover both start at this height, which keeps the
// name card in view while a request runs.
constexpr float kButtonsTop = kCardHeight + kGap;

// The Facebook link as a button of the column: its caption and checkmark in the content, the ring over it while a
// request runs.
LinkFacebookButton* MakeLinkButton(RectTransform* column) {
    RectTransform* rect = MakeRect(column, "LinkFacebook", {0, 1}, {0, 1}, {kContentWidth, kButtonHeight});
    AddRounded(rect, kFacebook, 36);
    // Its nameText stays empty, as the name card already shows the player's name.
    auto* link = rect->gameObject()->AddComponent<LinkFacebookButton>();
    RectTransform* content = MakeStretched(rect, "Content");
    link->contentRoot = content->gameObject();
    RectTransform* mark = MakeRect(content, "Checkmark", {0, 0.5f}, {0, 0.5f}, {72, 72}, {40, 0});
    mark->gameObject()->AddComponent<Platform::Image>()->SetSprite(DiscSprite());
    // The tick is a child of the disc, so switching statusCheckmark shows or hides both.
    AddLabel(MakeStretched(mark, "Tick"), 46, kFacebook, TextAnchor::MiddleCenter, true)->SetText("\u2713");
    link->statusCheckmark = mark->gameObject();
    // The button writes its caption itself ("#link_account" or "#unlink_account"); a localized label would put the
    // first back each time the window shows.
    link->statusText =
        AddLabel(MakeStretched(content, "Caption"), kButtonTextSize, kPrimaryText, TextAnchor::MiddleCenter, true);
    // The ring is a child of the button and not of the content, because SetLoading hides the
    // content while the ring shows.
    link->loadingIcon = MakeSpinner(rect, 84, kPrimaryText, {}, kFacebook);
    // It must start inactive: LinkFacebookButton takes a click with an active ring as one made
    // during a request and starts nothing.
    link->loadingIcon->SetActive(false);
    return link;
}

// Nothing reads this constant; it exists so that its initialiser registers the builder during
// static initialisation.
[[maybe_unused]] const auto registered = RegisterWindowTemplate<CloudManagerWindow>([](CloudManagerWindow& window) {
    window.onlineStatusColor = kOnline;
    window.offlineStatusColor = kOffline;
    RectTransform* panel = MakePopUp(window, kPanelHeight);
    MakeTitle(panel, "#account");
    window.closeButton = MakeCloseButton(panel);

    // The panels fill the panel below its title.
    const auto makeArea = [panel](std::string name) {
        RectTransform* area = MakeStretched(panel, std::move(name));
        area->SetOffsetMin({kPadding, kPadding});
        area->SetOffsetMax({-kPadding, -(kTitleBottom + kGap)});
        return area;
    };

    // The login and profile areas take the same space, which works because ShowAccount activates
    // just one of them.
    RectTransform* login = makeArea("LoginPanel");
    window.loginPanel = login->gameObject();
    RectTransform* badge = MakeRect(login, "Badge", {0.5f, 1}, {0.5f, 1}, {230, 230}, {0, -20});
    badge->gameObject()->AddComponent<Platform::Image>([](Platform::Image& image) {
        image.SetSprite(DiscSprite());
        image.SetColor(kField);
    });
    AddLabel(MakeStretched(badge, "Cloud"), 150, kPrimary, TextAnchor::MiddleCenter)->SetText("\u2601");
    // The badge starts 20 below the area's top and is 230 high, so it ends at 250; the message
    // starts at 280, 30 below it.
    RectTransform* message = MakeRect(login, "Message", {0.5f, 1}, {0.5f, 1}, {kContentWidth, 170}, {0, -280});
    AddLocalizedLabel(message, "#login_message", kBodySize, kBody, TextAnchor::MiddleCenter);
    RectTransform* loginButtons = MakeColumn(login, "LoginButtons", kButtonsTop, 0, true);
    window.playNowButton = MakeColumnButton(loginButtons, "PlayNow", "#play_now", ButtonKind::Primary);
    window.loginToFacebookButton =
        MakeColumnButton(loginButtons, "LoginFacebook", "#login_facebook", ButtonKind::Primary);
    window.loginToFacebookButton->GetComponent<Platform::Image>()->SetColor(kFacebook);

    RectTransform* profile = makeArea("ProfilePanel");
    window.profilePanel = profile->gameObject();
    RectTransform* card = MakeRect(profile, "Card", {0.5f, 1}, {0.5f, 1}, {kContentWidth, kCardHeight});
    AddRounded(card, kField, 36);
    // The name starts at 48 and ends 172 short of the card's right edge. The rename button, 120
    // wide and 40 from that edge, begins 160 short of it, which leaves 12 between them.
    RectTransform* name = MakeRect(card, "Name", {0, 1}, {0, 1}, {kContentWidth - 220, 90}, {48, -28});
    window.profileNameText = AddLabel(name, 60, kTitle, TextAnchor::MiddleLeft, true);
    // A long name stays on one line instead of wrapping down into the status line.
    window.profileNameText->SetWordWrap(false);
    RectTransform* status = MakeRect(card, "Status", {0, 0}, {0, 0}, {kContentWidth - 220, 64}, {48, 30});
    window.connectionStatusText = AddLabel(status, 44, kOnline, TextAnchor::MiddleLeft, true);
    RectTransform* rename = MakeRect(card, "Rename", {1, 0.5f}, {1, 0.5f}, {120, 120}, {-40, 0});
    AddRounded(rename, kPanel, 60);
    window.changeNameButton = rename->gameObject()->AddComponent<Platform::Button>();
    AddLabel(MakeStretched(rename, "Pencil"), 60, kPrimary, TextAnchor::MiddleCenter)->SetText("\u270E");

    RectTransform* profileButtons = MakeColumn(profile, "ProfileButtons", kButtonsTop, 0);
    window.connectButton = MakeColumnButton(profileButtons, "Connect", "#connect", ButtonKind::Primary);
    window.linkFacebookButton = MakeLinkButton(profileButtons);
    window.downloadCloudSaveButton =
        MakeColumnButton(profileButtons, "DownloadSave", "#download_save", ButtonKind::Secondary);
    window.logoutButton = MakeColumnButton(profileButtons, "Logout", "#logout", ButtonKind::Secondary);
    // SetLoading switches both columns without asking which panel is up; the inactive panel keeps
    // its own column hidden.
    window.buttonsContainers = {loginButtons->gameObject(), profileButtons->gameObject()};

    RectTransform* loadingArea = makeArea("LoadingArea");
    // The panels' area begins kTitleBottom + kGap below the panel's top, so adding kButtonsTop
    // brings the cover level with the profile's buttons. It is a child of the panel itself, so one
    // cover serves both the login and the profile.
    loadingArea->SetOffsetMax({-kPadding, -(kTitleBottom + kGap + kButtonsTop)});
    window.loadingPanel = MakeLoadingCover(loadingArea);
});

}  // namespace

}  // namespace OrvaneFramework
