/*
 * Keeps the strip's look in step with the cloud login. Awake waits for the modules, then Attach
 * subscribes to Connected and to login attempts and sets the starting look from the present state.
 * SetConnected swaps the two object groups, while SetConnecting swaps the status text, icon and
 * reconnect button. A change of Connected goes through both, a login attempt only through the
 * second.
 */
#include "ui/stock/ConnectionPanel.h"

#include <vector>

#include "core/app/App.h"
#include "core/services/ITimer.h"
#include "ui/stock/detail/Localize.h"

namespace OrvaneFramework {

using Platform::ObjectPtr;

namespace {

constexpr float kConnectingSeconds = 5;

}  // namespace

void ConnectionPanel::Awake() {
    App<>::WaitForState(AppState::ModulesInitialized, [self = ObjectPtr<ConnectionPanel>(this)] {
        if (self) self->Attach();
    });
}

void ConnectionPanel::Attach() {
    IApp* app = App<>::Core();
    cloud = app ? app->GetModule<ICloudAuthentication>() : nullptr;
    if (!cloud) {
        gameObject()->SetActive(false);
        return;
    }
    // The cloud login outlives the panel, so its handlers check that the panel is still there.
    const ObjectPtr<ConnectionPanel> self(this);
    cloud->Connected().AddOnValueChanged([self](const bool& connected) {
        if (self) self->Connected_OnValueChanged(connected);
    });
    if (reconnectButton) reconnectButton->onClick().AddListener(this, &ConnectionPanel::OnReconnectClick);
    // Read once here so that the groups are right without waiting for the next change.
    SetConnected(cloud->Connected().Value());
    cloud->OnLoginAttempt().Add([self] {
        if (self) self->Cloud_OnLoginAttempt();
    });
    SetConnecting(false);
}

void ConnectionPanel::Connected_OnValueChanged(bool connected) {
    SetConnected(connected);
    // A login has ended.
    SetConnecting(false);
}

void ConnectionPanel::Cloud_OnLoginAttempt() {
    if (!gameObject()->activeInHierarchy()) return;
    SetConnecting(true);
    // The wait keeps its own number. If attempt 1 starts at 0 s and attempt 2 at 3 s, the wait
    // ending at 5 s finds 2 in attempts_ and does nothing; the one ending at 8 s clears the look.
    const std::uint64_t attempt = ++attempts_;
    ITimer* timer = App<>::Core() ? App<>::Core()->Timer() : nullptr;
    if (!timer) return;
    timer->WaitFor(kConnectingSeconds).Done([self = ObjectPtr<ConnectionPanel>(this), attempt] {
        if (self && self->attempts_ == attempt) self->SetConnecting(false);
    });
}

void ConnectionPanel::OnReconnectClick() {
    if (!cloud) return;
    ITimer* timer = App<>::Core() ? App<>::Core()->Timer() : nullptr;
    // Without a timer the login races alone, so the look is reset here only when that login
    // settles.
    std::vector<IPromise<>> race;
    if (timer) race.push_back(timer->WaitFor(kConnectingSeconds));
    race.push_back(cloud->Login().Then());
    Promise<>::Race(race).Always([self = ObjectPtr<ConnectionPanel>(this)] {
        if (self) self->SetConnecting(false);
    });
}

void ConnectionPanel::SetConnected(bool connected) {
    for (const auto& object : disconnectedState)
        if (object) object->SetActive(!connected);
    for (const auto& object : connectedState)
        if (object) object->SetActive(connected);
}

void ConnectionPanel::SetConnecting(bool connecting) {
    if (statusText) statusText->SetText(detail::Localize(connecting ? "connecting" : "connection_lost"));
    if (connectingIcon) connectingIcon->gameObject()->SetActive(connecting);
    if (reconnectButton) reconnectButton->gameObject()->SetActive(!connecting);
}

}  // namespace OrvaneFramework
