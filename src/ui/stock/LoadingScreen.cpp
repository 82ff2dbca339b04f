/*
 * Eases a loading bar towards a reported progress. SetLoadProgress only stores the target and
 * Update moves the drawn fill, so progress may be reported in jumps or at any rate. Show and Hide
 * switch the whole object and have no animation to wait for. The rest registers the template under
 * LoadingScreenPath.
 */
#include "ui/stock/LoadingScreen.h"

#include <algorithm>
#include <string>

#include "platform/base/Math.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "ui/stock/StockStyle.h"

namespace OrvaneFramework {

IPromise<> LoadingScreen::Show() {
    if (loadingBar) loadingBar->SetFillAmount(0);
    gameObject()->SetActive(true);
    return Promise<>::Resolved();
}

IPromise<> LoadingScreen::Hide() {
    gameObject()->SetActive(false);
    return Promise<>::Resolved();
}

void LoadingScreen::SetLoadProgress(float progress) { currentLoadingProgress = progress; }

void LoadingScreen::SetVersion(std::string version) {
    if (versionText) versionText->SetText(std::move(version));
}

void LoadingScreen::Update() {
    if (!loadingBar) return;
    // Each frame covers a share of the remaining distance: at 0.02 seconds the factor is 0.1, so a
    // fill of 0.5 with a target of 1 becomes 0.55. The cap makes a long frame land on the target
    // instead of passing it.
    const float factor = std::min(Platform::Time::deltaTime() * 5, 1.0f);
    loadingBar->SetFillAmount(Platform::Mathf::Lerp(loadingBar->fillAmount(), currentLoadingProgress, factor));
}

namespace {

using namespace StockStyle;
using Platform::GameObject;
using Platform::RectTransform;
using Platform::TextAnchor;

constexpr float kBarWidth = 760;
constexpr float kBarHeight = 36;

[[maybe_unused]] const auto registered =
    Platform::Resources::RegisterTemplate(std::string(LoadingScreenPath), [](GameObject& root) {
        // Over the windows.
        root.AddComponent<Platform::Canvas>()->SetSortingOrder(100);
        root.AddComponent<Platform::CanvasScaler>();
        auto* screen = root.GetComponent<RectTransform>();
        root.AddComponent<Platform::Image>()->SetColor(kTitle);

        AddLocalizedLabel(MakeRect(screen, "Title", {0.5f, 0.5f}, {0.5f, 0}, {kContentWidth, 100}, {0, 40}), "#loading",
                          kTitleSize, kPrimaryText, TextAnchor::MiddleCenter, true);
        // The title's bottom edge sits 40 above the screen's middle and the track's top edge 20
        // below it, which keeps them 60 apart.
        RectTransform* track = MakeRect(screen, "Track", {0.5f, 0.5f}, {0.5f, 1}, {kBarWidth, kBarHeight}, {0, -20});
        AddRounded(track, kPrimaryText.WithAlpha(0.16f), kBarHeight / 2);
        auto* bar = MakeStretched(track, "Bar")->gameObject()->AddComponent<Platform::Image>();
        bar->SetColor(kAccent);
        // The fill amount has an effect only on an image of the Filled type.
        bar->SetType(Platform::Image::Type::Filled);
        bar->SetFillMethod(Platform::Image::FillMethod::Horizontal);
        bar->SetFillAmount(0);
        Platform::Text* version =
            AddLabel(MakeRect(screen, "Version", {0.5f, 0}, {0.5f, 0}, {kContentWidth, 80}, {0, kPadding}), 40,
                     kPrimaryText.WithAlpha(0.6f), TextAnchor::MiddleCenter);
        root.AddComponent<LoadingScreen>([&](LoadingScreen& screenComponent) {
            screenComponent.loadingBar = bar;
            screenComponent.versionText = version;
        });
    });

}  // namespace

}  // namespace OrvaneFramework
