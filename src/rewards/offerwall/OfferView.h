#pragma once

// An offer's row in the offers tab of the progress window: the game's icon (downloaded from the offer's address,
// the default icon without one), its title, description and reward, its status label, the time left while it is in
// progress, and the one control its status offers: accept while available, claim once completed, the rewarded mark
// once claimed. A tap on the icon opens the offer's store page.
//
//     offersList->SetUp<OfferView>(offerWall->GetOffers());
//
// The row holds its offer's entry, which the wall updates with every answer, so binding it again shows the latest
// state. A failed accept shows the "generic_error" message; a failed claim shows nothing. While the row is enabled
// its timer follows the server clock. Status labels are the wall's own words, not localized.

#include <memory>
#include <string_view>

#include "core/app/AppSubscription.h"
#include "core/data/OfferData.h"
#include "core/modules/ICustomOfferWall.h"
#include "platform/engine/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/lists/Element.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/widgets/DownloadabeRawImage.h"

namespace KlemborSDK {

class OfferView : public OrvaneFramework::ElementFor<std::shared_ptr<OrvaneFramework::OfferData>> {
public:
    Platform::ObjectPtr<Platform::Texture2D> defaultIcon;
    Platform::ObjectPtr<OrvaneFramework::DownloadabeRawImage> icon;
    Platform::ObjectPtr<Platform::Text> titleText;
    Platform::ObjectPtr<Platform::Text> descriptionText;
    Platform::ObjectPtr<Platform::Text> rewardText;
    Platform::ObjectPtr<Platform::Text> timerText;
    Platform::ObjectPtr<Platform::Text> statusText;
    Platform::ObjectPtr<OrvaneFramework::AsyncButton> acceptButton;
    Platform::ObjectPtr<OrvaneFramework::AsyncButton> claimRewardButton;
    // Shown for a rewarded offer.
    Platform::ObjectPtr<Platform::GameObject> completedState;
    Platform::ObjectPtr<Platform::Button> gameIconButton;

    OfferView() = default;
    // Copies the editor data; the copy has no offer and no wall yet.
    OfferView(const OfferView& other);

    // "AVAILABLE", "IN PROGRESS", "EXPIRED", "COMPLETED" (a reward to claim), "REWARDED"; nothing for a deleted
    // offer, whose label keeps its text.
    static std::string_view StatusLabel(OrvaneFramework::OfferStatus status);

    // Draws the remaining time of the offer, as the server clock's every second does.
    void UpdateTimer();

protected:
    // Wires the buttons.
    void Init() override;
    void OnClicked() override {}
    void OnSetUp(const std::shared_ptr<OrvaneFramework::OfferData>& offer) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    OrvaneFramework::IPromise<> Accept();
    OrvaneFramework::IPromise<> ClaimReward();
    void OpenStorePage();
    // Binds the entry it holds again.
    void Redraw();
    // Looked up on first use, again in a later application.
    OrvaneFramework::ICustomOfferWall* OfferWall();

    OrvaneFramework::ICustomOfferWall* offerWall = nullptr;
    std::uint64_t offerWallRun_ = 0;
    OrvaneFramework::AppSubscription serverTime_;
};

}  // namespace KlemborSDK
