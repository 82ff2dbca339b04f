#pragma once

// Voices playing clips, mixed into one mono stream. Safe to use from the main thread while a sound device's
// thread pulls samples.

#include "platform/audio/Clip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Platform::Audio {

// 0 is no voice.
using VoiceId = std::uint64_t;

struct VoiceSettings {
    // Clamped to [0, 1]; not a number is silence.
    float volume = 1;
    // The playback speed: 2 is an octave up and twice as fast; clamped to [0, 3]; not a number plays at 1.
    float pitch = 1;
    bool loop = false;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = kSampleRate);

    // A null or empty clip starts nothing and gives 0.
    VoiceId Play(std::shared_ptr<const Clip> clip, VoiceSettings settings);
    // Changes a playing voice; nothing for a voice that has ended.
    void Change(VoiceId voice, VoiceSettings settings);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    int playingCount() const;
    int sampleRate() const { return sampleRate_; }

    // Writes the next samples of the mix into `out`, overwriting it, and moves the voices on; voices that
    // reach the end of a clip they do not loop are gone.
    void Render(std::span<float> out);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const Clip> clip;
        VoiceSettings settings;
        // In samples of the clip.
        double position = 0;
    };

    mutable std::mutex mutex_;
    int sampleRate_;
    VoiceId next_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace Platform::Audio
