#pragma once

// Where the mix goes: a sound device, or nowhere (headless), where time is moved on by hand.

#include "platform/audio/AudioMixer.h"

#include <memory>
#include <string>

namespace Platform::Audio::detail {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual bool isDevice() const = 0;
    // Headless: mixes that much time into nothing, so that voices end as they would have on a device.
    virtual void Advance(float seconds) = 0;
};

std::unique_ptr<AudioOutput> CreateNullOutput(AudioMixer& mixer);
// Null when there is no sound device; `error` then says why.
std::unique_ptr<AudioOutput> OpenSdlOutput(AudioMixer& mixer, std::string& error);

}  // namespace Platform::Audio::detail
