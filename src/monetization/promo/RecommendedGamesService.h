#pragma once

// The recommended-games block: it asks the promotion API which games to advertise for this app, fetches each
// advert's logo and video (videos are cached in the data folder under their checksum), and plays the videos one
// after another in its view; a touch on the block opens the advertised game's store page.
//
// The game's entry points are Show and Hide (RecommendedGamesBlock::Create builds the block):
//
//     RecommendedGamesService* block = RecommendedGamesBlock::Create(canvasRect);
//     block->Show();     // on level load: shows the view once the block is ready, else nothing
//     block->Hide();     // when the player starts to play
//
// The start runs once, from the component's Start, and nothing waits for it. Without the API's settings
// (RecommendedGamesSettings) it writes one warning line and the block stays hidden; a failed start (network,
// the service's own error, no adverts, a bad answer, a download or a file that fails) writes one error line and the
// block stays hidden for the rest of the run. Touches, NextGame and Show do nothing until the block is ready.

#include <string>
#include <string_view>

#include "monetization/promo/GameDataRepository.h"
#include "monetization/promo/IRecommendedGamesService.h"
#include "monetization/promo/RecommendedGameView.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/tasks/Task.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

class RecommendedGamesService : public Platform::Behaviour,
                                public IRecommendedGamesService,
                                public Platform::IPointerDownHandler {
public:
    static constexpr std::string_view APIVersion = "api/v1/";
    // The API's base address (ending with "/") that the last start read; empty before.
    static const std::string& APIUri();
    // APIUri followed by APIVersion.
    static std::string ApiUrl();

    RecommendedGamesService() = default;
    // A copy starts on its own.
    RecommendedGamesService(const RecommendedGamesService& other)
        : Behaviour(other),
          ShowBannerOnStart(other.ShowBannerOnStart),
          gameView(other.gameView),
          gameRepository(other.gameRepository) {}

    // Whether the view is shown as soon as the block is ready.
    bool ShowBannerOnStart = true;
    Platform::ObjectPtr<RecommendedGameView> gameView;
    Platform::ObjectPtr<Repositories::GameDataRepository> gameRepository;

    bool IsInitialized() const override { return isInitialized; }
    bool IsReady() const override { return isReady; }
    void Show() override;
    void Hide() override;
    void NextGame() override;

    void UpdateView(const Models::GameViewData& data);
    void OpenStorePage();
    void OnPointerDown(Platform::PointerEventData& eventData) override;

    // Runs once; never fails: a failure is written to the log.
    Platform::Task<> Initialize();
    // Fetches the adverts and fills the repository; ready once it succeeds.
    Platform::Task<> UpdateData();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isInitialized = false;
    bool isReady = false;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
