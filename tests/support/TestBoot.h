#pragma once

// A boot object whose application events the test raises itself:
//
//     TestSupport::TestBoot boot;
//     App<MyApp>::Create(&boot, logger, factory, false);
//     boot.onResumed.Invoke();

#include "core/app/IBoot.h"
#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace TestSupport {

class TestBoot : public OrvaneFramework::IBoot {
public:
    void IgnoreNextPauseEvent() override {}
    OrvaneFramework::IPromise<> Restart() override { return OrvaneFramework::Promise<>::Resolved(); }
    Platform::Event<void()>& OnPaused() override { return onPaused; }
    Platform::Event<void()>& OnResumed() override { return onResumed; }
    Platform::Event<void()>& OnInitialized() override { return onInitialized; }
    Platform::Event<void(bool)>& OnFocused() override { return onFocused; }

    Platform::Event<void()> onPaused, onResumed, onInitialized;
    Platform::Event<void(bool)> onFocused;
};

}  // namespace TestSupport
