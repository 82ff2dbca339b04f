/*
 * Ties a mixer to an output and holds the system in current use. Current creates a headless system
 * when none is installed, and Install swaps in another while keeping the old one alive for its
 * players. CreateDevice falls back to the null output, so both factories return a system whose
 * output_ is set. Play records each request before passing it to the mixer.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/detail/AudioOutput.h"

#include <iostream>

namespace Platform::Audio {

namespace {

std::unique_ptr<AudioSystem>& Installed() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}

}  // namespace

// Defined here with the destructor because the header only declares AudioOutput, and unique_ptr
// needs the complete type to delete it.
AudioSystem::AudioSystem() = default;

AudioSystem& AudioSystem::Current() {
    auto& system = Installed();
    if (!system) system = CreateHeadless();
    return *system;
}

void AudioSystem::Install(std::unique_ptr<AudioSystem> system) {
    // Players may still hold the old system: it lives on, silent and without its device.
    static std::vector<std::unique_ptr<AudioSystem>> retired;
    if (auto& old = Installed()) {
        old->mixer_.StopAll();
        // The assignment destroys the former output, which closes a device if there was one;
        // mixer_ stays valid for players that refer to this system.
        old->output_ = detail::CreateNullOutput(old->mixer_);
        retired.push_back(std::move(old));
    }
    Installed() = std::move(system);
}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem> AudioSystem::CreateHeadless() {
    std::unique_ptr<AudioSystem> system(new AudioSystem());
    system->output_ = detail::CreateNullOutput(system->mixer_);
    return system;
}

std::unique_ptr<AudioSystem> AudioSystem::CreateDevice(Log log) {
    std::unique_ptr<AudioSystem> system(new AudioSystem());
    std::string error;
    system->output_ = detail::OpenSdlOutput(system->mixer_, error);
    if (!system->output_) {
        const std::string message = "Audio: no sound device (" + error + "), running silent";
        if (log) {
            log(message);
        } else {
            std::cerr << message << '\n';
        }
        system->output_ = detail::CreateNullOutput(system->mixer_);
    }
    return system;
}

bool AudioSystem::hasDevice() const { return output_->isDevice(); }

VoiceId AudioSystem::Play(const std::shared_ptr<const Clip>& clip, VoiceSettings settings, bool oneShot) {
    // Recorded as requested, before the mixer clamps volume and pitch; a null clip is listed under
    // an empty name.
    played_.push_back({clip ? clip->name() : std::string(), settings.volume, settings.pitch, settings.loop, oneShot});
    return mixer_.Play(clip, settings);
}

void AudioSystem::Advance(float seconds) {
    // Zero, negative and NaN times all fail this test and are ignored.
    if (seconds > 0) output_->Advance(seconds);
}

}  // namespace Platform::Audio
