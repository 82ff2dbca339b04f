/*
 * Plays the mix on SDL's default device. OpenSdlOutput starts the audio subsystem, opens the
 * device with the mixer as callback data and unpauses it; from then on SDL calls Pull for each
 * block. The mixer must outlive the output, since the callback holds a bare pointer to it.
 */
#include "platform/audio/detail/AudioOutput.h"

#include <SDL.h>

namespace Platform::Audio::detail {

namespace {

class SdlOutput final : public AudioOutput {
public:
    explicit SdlOutput(SDL_AudioDeviceID device) : device_(device) {}

    ~SdlOutput() override {
        // The device closes before the subsystem is released; after that Pull is no longer called.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isDevice() const override { return true; }
    void Advance(float) override {}

    // Runs on SDL's audio thread, so Render's lock matters here. The size is in bytes: 2048 bytes
    // are 512 mono floats.
    static void Pull(void* mixer, Uint8* stream, int bytes) {
        static_cast<AudioMixer*>(mixer)->Render(
            std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
    }

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput(AudioMixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.sampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlOutput::Pull;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    // SDL converts the mono float stream to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = SDL_GetError();
        // No SdlOutput exists yet to release the subsystem, so a failed open must do it here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; the callback starts with this call.
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlOutput>(device);
}

}  // namespace Platform::Audio::detail
