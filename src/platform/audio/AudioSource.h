#pragma once

// The engine component that plays sound (AudioPlayer.h) through the current audio system. Headless, the
// system's clock follows the engine's frames, so that sounds end in simulated time.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/engine/Behaviour.h"

#include <memory>
#include <string>

namespace Platform {

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    // The settings; not the sound playing.
    AudioSource(const AudioSource& other);

    AudioClip* clip() const { return clip_.get(); }
    void SetClip(AudioClip* clip) { clip_ = clip; }
    float volume() const { return settings_.volume; }
    void SetVolume(float volume);
    float pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    bool loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    // Plays when its object first becomes active in a scene.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // The mixer group the sound is routed to, by name; the desktop mixer has one output for all.
    const std::string& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::string group) { group_ = std::move(group); }

    void Play();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    void Stop();
    bool isPlaying() const { return player_ && player_->isPlaying(); }

protected:
    void Awake() override;
    void OnDestroy() override { player_.reset(); }

private:
    Audio::AudioPlayer& Player();

    ObjectPtr<AudioClip> clip_;
    Audio::VoiceSettings settings_;
    bool playOnAwake_ = true;
    std::string group_;
    std::unique_ptr<Audio::AudioPlayer> player_;
};

}  // namespace Platform
