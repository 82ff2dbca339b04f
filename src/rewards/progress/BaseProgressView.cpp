/*
 * Fills a progress row from an item's config and data, for quests and achievements alike. Init
 * saves the icon set in the editor, and OnSetUp then redraws every part on each bind, falling back
 * to raw text keys without localization and to the saved icon without a sprite. The status found
 * there is kept in status_ and selects which objects are shown.
 */
#include "rewards/progress/BaseProgressView.h"

#include <string>

#include "core/app/App.h"
#include "core/services/ILocalizationManager.h"
#include "platform/base/Format.h"

namespace KlemborSDK {

using namespace OrvaneFramework;

// Leaves out defaultIcon_ and status_, which Init and OnSetUp set on the copy.
template <class TConfig, class TData>
BaseProgressView<TConfig, TData>::BaseProgressView(const BaseProgressView& other)
    : ElementFor<Item>(other),
      title(other.title),
      description(other.description),
      reward(other.reward),
      progressText(other.progressText),
      icon(other.icon),
      progressBar(other.progressBar),
      claimButton(other.claimButton),
      elements(other.elements) {}

template <class TConfig, class TData>
void BaseProgressView<TConfig, TData>::Init() {
    // Must be read before the first OnSetUp, which replaces the sprite.
    if (icon) defaultIcon_ = icon->sprite();
}

template <class TConfig, class TData>
void BaseProgressView<TConfig, TData>::OnSetUp(const Item& item) {
    if (claimButton) claimButton->Init(item.claim);
    const ItemProgress progress = item.data.GetProgress(item.config);
    IApp* app = App<>::Core();
    ILocalizationManager* local = app ? app->Local() : nullptr;
    if (title) title->SetText(local ? local->GetText(item.config.titleKey, progress.target) : item.config.titleKey);
    if (description)
        description->SetText(local ? local->GetText(item.config.descriptionKey) : item.config.descriptionKey);

    // Asking the status re-arms a claimed repeatable quest: the row's own copy of the state is the one asked.
    TData data = item.data;
    status_ = data.GetStatus(item.config);
    // Hiding everything comes first, in its own pass: with one pass, an object listed under two
    // statuses could be shown by one entry and hidden again by the next.
    for (const StatusElement& element : elements) {
        for (const auto& object : element.elements) {
            if (object) object->SetActive(false);
        }
    }
    for (const StatusElement& element : elements) {
        if (element.status != status_) continue;
        for (const auto& object : element.elements) {
            if (object) object->SetActive(true);
        }
    }

    if (reward) reward->SetText(std::to_string(item.data.GetReward(item.config)));
    if (icon) {
        Platform::Sprite* sprite = item.config.icon.Value();
        icon->SetSprite(sprite ? sprite : defaultIcon_.get());
    }
    if (progressBar) progressBar->SetFillAmount(item.data.GetProgressNormalized(item.config));
    if (progressText) progressText->SetText(Platform::Format("{0}/{1}", progress.current, progress.target));
}

// The template bodies live in this source file, so a new config and data pair needs its own line
// here to link.
template class BaseProgressView<QuestConfig, QuestData>;
template class BaseProgressView<AchievementConfig, AchievementData>;

}  // namespace KlemborSDK
