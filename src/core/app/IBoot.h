#pragma once

#include "platform/base/Event.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

// The boot object as modules see it (App<>::Core()->Boot()): the application's events, raised only once the
// application is ready.
class IBoot {
public:
    virtual ~IBoot() = default;

    // The next pause raises nothing, and neither does the resume after it: for 1 second of game time, or until
    // the frame after the next resume. Advert modules call it before they show an advert.
    virtual void IgnoreNextPauseEvent() = 0;
    // Ends the application and starts a new one; resolves when it is ready.
    virtual IPromise<> Restart() = 0;
    // The app goes to the background, or quits.
    virtual Platform::Event<void()>& OnPaused() = 0;
    // The app came back: raised at the end of the frame that follows.
    virtual Platform::Event<void()>& OnResumed() = 0;
    // The application's start has settled (also after each restart).
    virtual Platform::Event<void()>& OnInitialized() = 0;
    // Lost at once, gained at the end of the frame that follows.
    virtual Platform::Event<void(bool)>& OnFocused() = 0;
};

}  // namespace OrvaneFramework
