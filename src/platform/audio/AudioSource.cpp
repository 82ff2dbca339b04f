/*
 * Connects the engine's component life cycle to an AudioPlayer. The component holds the settings,
 * and Player makes the player on first use and copies the settings into it before each sound. A
 * hook on every frame's end advances the current audio system.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Platform {

namespace {

// Every engine moves a headless audio system on by its frames' real time.
const Engine::HookId advanceAudio = Engine::AddLoadHook([] {
    Engine::Instance().AddFrameHook(FramePhase::EndOfFrame,
                                    [] { Audio::AudioSystem::Current().Advance(Time::unscaledDeltaTime()); });
});

}  // namespace

// player_ is left null, so a copy starts silent and makes its own player when it first plays.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      settings_(other.settings_),
      playOnAwake_(other.playOnAwake_),
      group_(other.group_) {}

Audio::AudioPlayer& AudioSource::Player() {
    if (!player_) player_ = std::make_unique<Audio::AudioPlayer>(Audio::AudioSystem::Current());
    // SetClip on the component only stores the clip, so a new one reaches the player here, at the
    // next Play or PlayOneShot.
    player_->SetClip(clip_ ? clip_->clip() : nullptr);
    player_->SetVolume(settings_.volume);
    player_->SetPitch(settings_.pitch);
    player_->SetLoop(settings_.loop);
    return *player_;
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = volume;
    // Before the first sound there is no player; the stored value is then applied by Player.
    if (player_) player_->SetVolume(volume);
}

void AudioSource::SetPitch(float pitch) {
    settings_.pitch = pitch;
    if (player_) player_->SetPitch(pitch);
}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    if (player_) player_->SetLoop(loop);
}

void AudioSource::Play() { Player().Play(); }

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    Player().PlayOneShot(clip ? clip->clip() : nullptr, volumeScale);
}

void AudioSource::Stop() {
    if (player_) player_->Stop();
}

void AudioSource::Awake() {
    if (playOnAwake_ && clip_) Play();
}

}  // namespace Platform
