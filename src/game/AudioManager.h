#pragma once

// The game's sound player: a list of named sounds, one audio source each on the component's object, all routed to
// one mixer group. Every sound of the game goes through Play, which is silent while the stored music switch is off.
// Several sounds may share a name: Play picks one of them.
//
//     audioManager->Play("Jump");

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"

namespace TowerGame {

struct Sound {
    std::string Name;
    Platform::ObjectPtr<Platform::AudioClip> Clip;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    // The player made for it when the manager is created.
    Platform::ObjectPtr<Platform::AudioSource> Source;
};

class AudioManager : public Platform::Behaviour {
public:
    AudioManager() = default;
    // The sounds without their players: a copy makes its own.
    AudioManager(const AudioManager& other);

    // Played when the scene starts.
    std::string playOnStart;
    std::vector<Sound> sounds;
    // The output group of every sound.
    std::string audioMixer;

    // While the music switch is on, one of the sounds of that name (picked at random) plays its clip once, at its
    // volume and pitch, over whatever its player already plays; nothing for a name without a sound.
    void Play(std::string_view name);
    // Stops the players of every sound of that name, whatever the switch.
    void Stop(std::string_view name);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace TowerGame
