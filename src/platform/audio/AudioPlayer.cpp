/*
 * Keeps the settings and voice ids of one sound source and drives the system's mixer through them.
 * Play replaces the main voice, while one-shots get voices of their own. Setters store a value and
 * pass it to the main voice through Apply; one-shots keep the settings they started with.
 */
#include "platform/audio/AudioPlayer.h"

namespace Platform::Audio {

AudioPlayer::~AudioPlayer() { Stop(); }

void AudioPlayer::SetVolume(float volume) {
    settings_.volume = volume;
    Apply();
}

void AudioPlayer::SetPitch(float pitch) {
    settings_.pitch = pitch;
    Apply();
}

void AudioPlayer::SetLoop(bool loop) {
    settings_.loop = loop;
    Apply();
}

void AudioPlayer::Apply() {
    if (voice_ != 0) system_.mixer().Change(voice_, settings_);
}

void AudioPlayer::Play() {
    system_.Stop(voice_);
    voice_ = system_.Play(clip_, settings_);
}

void AudioPlayer::PlayOneShot(const std::shared_ptr<const Clip>& clip, float volumeScale) {
    // Ids of ended one-shots are dropped here, so the list does not grow with each sound.
    std::erase_if(oneShots_, [this](VoiceId id) { return !system_.IsPlaying(id); });
    VoiceSettings once = settings_;
    once.volume *= volumeScale;
    once.loop = false;
    if (const VoiceId id = system_.Play(clip, once, true); id != 0) oneShots_.push_back(id);
}

void AudioPlayer::Stop() {
    system_.Stop(voice_);
    voice_ = 0;
    for (const VoiceId id : oneShots_) system_.Stop(id);
    oneShots_.clear();
}

bool AudioPlayer::isPlaying() const { return voice_ != 0 && system_.IsPlaying(voice_); }

}  // namespace Platform::Audio
