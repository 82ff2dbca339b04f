#pragma once

// The sound module. The system has no implementation; what its callers rely on is fixed here: PlayOnce plays the
// clip once.

#include <boost/describe/enum.hpp>

#include "core/app/IModule.h"
#include "platform/audio/AudioClip.h"

namespace OrvaneFramework {

enum class SoundType : int { SFX = 0, Music = 1 };
BOOST_DESCRIBE_ENUM(SoundType, SFX, Music)

class ISoundManager : public virtual IModule {
public:
    virtual void PlayOnce(Platform::AudioClip* clip, SoundType type, float volumeScale) = 0;
    virtual void PlayLoop(Platform::AudioClip* clip, SoundType type, float volumeScale) = 0;
    virtual void StopLoop(Platform::AudioClip* clip, SoundType type) = 0;
    virtual void SetMuted(bool muted, SoundType type) = 0;
    virtual void SetMutedAll(bool muted) = 0;
    virtual bool IsMuted(SoundType type) const = 0;
};

}  // namespace OrvaneFramework
