/*
 * Plays configured sounds by name, each through its own AudioSource. Awake creates the sources and
 * Start then plays playOnStart; Play picks one at random among the sounds that share the name,
 * while Stop stops them all.
 */
#include "game/AudioManager.h"

#include "game/SaveController.h"
#include "game/Utils.h"
#include "platform/engine/GameObject.h"

namespace TowerGame {

AudioManager::AudioManager(const AudioManager& other)
    : Behaviour(other), playOnStart(other.playOnStart), sounds(other.sounds), audioMixer(other.audioMixer) {
    // The copied pointers refer to the original's sources; the copy gets its own in Awake.
    for (Sound& sound : sounds) sound.Source = nullptr;
}

void AudioManager::Awake() {
    for (Sound& sound : sounds) {
        sound.Source = gameObject()->AddComponent<Platform::AudioSource>([&](Platform::AudioSource& source) {
            source.SetPlayOnAwake(false);
            source.SetClip(sound.Clip.get());
            source.SetVolume(sound.Volume);
            source.SetPitch(sound.Pitch);
            source.SetLoop(sound.Loop);
            source.SetOutputAudioMixerGroup(audioMixer);
        });
    }
}

void AudioManager::Start() { Play(playOnStart); }

void AudioManager::Play(std::string_view name) {
    // With music off no sound starts, playOnStart included; Stop does not depend on this setting.
    if (!SaveController::GetMusicState()) return;
    std::vector<const Sound*> named;
    for (const Sound& sound : sounds) {
        if (sound.Name == name) named.push_back(&sound);
    }
    // An unknown name is ignored, and the random pick below needs at least one element.
    if (named.empty()) return;
    const Sound& sound = *EnumerableExtensions::GetRandomElement(named);
    if (sound.Source) sound.Source->PlayOneShot(sound.Clip.get());
}

void AudioManager::Stop(std::string_view name) {
    for (const Sound& sound : sounds) {
        if (sound.Name == name && sound.Source) sound.Source->Stop();
    }
}

}  // namespace TowerGame
