#pragma once

// A source of sound: one clip it plays and restarts, and one-shot clips laid over it, at its volume and
// pitch. Its sounds stop when it goes.

#include "platform/audio/AudioSystem.h"

#include <memory>
#include <vector>

namespace Platform::Audio {

class AudioPlayer {
public:
    // The system must outlive the player.
    explicit AudioPlayer(AudioSystem& system) : system_(system) {}
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::shared_ptr<const Clip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const Clip> clip) { clip_ = std::move(clip); }
    float volume() const { return settings_.volume; }
    float pitch() const { return settings_.pitch; }
    bool loop() const { return settings_.loop; }
    // These change the clip that plays at once.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetLoop(bool loop);

    // Plays the clip from its start, replacing the one playing.
    void Play();
    // Plays a clip once at volume times `volumeScale`, over whatever plays; never loops.
    void PlayOneShot(const std::shared_ptr<const Clip>& clip, float volumeScale = 1);
    // Stops the clip and the one-shots.
    void Stop();
    // True while the clip started by Play sounds.
    bool isPlaying() const;

private:
    void Apply();

    AudioSystem& system_;
    std::shared_ptr<const Clip> clip_;
    VoiceSettings settings_;
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace Platform::Audio
