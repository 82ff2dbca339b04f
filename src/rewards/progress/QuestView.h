#pragma once

// A quest's row in the progress window (BaseProgressView.h). While its quest cools down the row shows the time
// until it unlocks, counted on the server clock, and draws itself again without it once the cooldown is over.
// After every binding it raises OnQuestSetup with the quest's state (the row's advert button listens).

#include <cstdint>

#include "core/app/AppSubscription.h"
#include "core/data/QuestData.h"
#include "platform/base/Event.h"
#include "platform/engine/ui/Text.h"
#include "rewards/progress/BaseProgressView.h"

namespace KlemborSDK {

class QuestView : public BaseProgressView<OrvaneFramework::QuestConfig, OrvaneFramework::QuestData> {
public:
    Platform::Event<void(const OrvaneFramework::QuestData& data)> OnQuestSetup;
    Platform::ObjectPtr<Platform::Text> cooldownText;

    QuestView() = default;
    // Copies the editor data; the copy has no quest, no listener and no countdown.
    QuestView(const QuestView& other) : BaseProgressView(other), cooldownText(other.cooldownText) {}

    // Whether the row follows the server clock for a cooldown.
    bool CountsDown() const { return static_cast<bool>(countdown_); }

protected:
    void OnClicked() override {}
    void OnSetUp(const Item& item) override;
    void OnDestroy() override { countdown_.Reset(); }

private:
    void CountDown(std::int64_t now);

    OrvaneFramework::AppSubscription countdown_;
};

}  // namespace KlemborSDK
