#pragma once

// The sound of the program: a mixer, where its output goes, and a record of every sound started.

#include "platform/audio/AudioMixer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Audio {

namespace detail {
class AudioOutput;
}

struct PlayedSound {
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;

    bool operator==(const PlayedSound&) const = default;
};

class AudioSystem {
public:
    using Log = std::function<void(const std::string&)>;

    // No device: the mix goes nowhere and Advance moves it on in simulated time.
    static std::unique_ptr<AudioSystem> CreateHeadless();
    // SDL's default sound device. Without one the system runs silent, as headless, and says so once through
    // `log` (standard error when none is given).
    static std::unique_ptr<AudioSystem> CreateDevice(Log log = {});

    // The system the engine's audio sources play through: headless until one is installed.
    static AudioSystem& Current();
    // Replaces the current system. The old one stops its sounds and closes its device, and stays silent for
    // the players that still hold it.
    static void Install(std::unique_ptr<AudioSystem> system);

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool hasDevice() const;
    AudioMixer& mixer() { return mixer_; }

    // Starts a voice and records it. A null or empty clip is recorded but plays nothing.
    VoiceId Play(const std::shared_ptr<const Clip>& clip, VoiceSettings settings, bool oneShot = false);
    void Stop(VoiceId voice) { mixer_.Stop(voice); }
    bool IsPlaying(VoiceId voice) const { return mixer_.IsPlaying(voice); }

    // Without a device, mixes that much time into nothing; with one the device keeps time.
    void Advance(float seconds);

    // Every sound started, in order.
    const std::vector<PlayedSound>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

private:
    AudioSystem();

    AudioMixer mixer_;
    // After the mixer, so that a device stops pulling from it before it goes.
    std::unique_ptr<detail::AudioOutput> output_;
    std::vector<PlayedSound> played_;
};

}  // namespace Platform::Audio
