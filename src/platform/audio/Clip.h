#pragma once

// Sounds as mono samples, synthesised in code: layers of tones, sweeps and noise, each shaped by an
// envelope, mixed into one clip.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform::Audio {

inline constexpr int kSampleRate = 44100;

class Clip {
public:
    // Samples at `frequency` per second, clamped to [-1, 1]; NaN becomes 0.
    Clip(std::string name, std::vector<float> samples, int frequency = kSampleRate);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(data_.size()); }
    // In seconds.
    float length() const { return static_cast<float>(data_.size()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    std::vector<float> data_;
    int frequency_;
};

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

// Attack from silence to full, decay to the sustain level, and release to silence at the end of the layer,
// times in seconds. Attack and release shrink together when they do not fit the layer.
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.02f;
};

// One voice of a synthesised clip. The pitch glides from `frequency` to `endFrequency` (exponentially);
// equal frequencies give a steady tone. Noise holds each random value for one period of the frequency, so
// that a lower frequency sounds rougher; a frequency of 0 gives white noise.
struct SynthLayer {
    Waveform waveform = Waveform::Sine;
    float frequency = 440;
    float endFrequency = 440;
    float duration = 0.2f;
    float volume = 1;
    // When the layer starts within the clip, in seconds.
    float delay = 0;
    Envelope envelope{};
    // Noise only: the same seed gives the same noise.
    std::uint32_t seed = 1;
};

// The layers added together and clamped to [-1, 1]; as long as the latest layer ends. Throws
// ArgumentOutOfRangeException for a negative or infinite duration, delay or frequency. A NaN volume or
// envelope gives silence.
std::vector<float> Synthesize(std::span<const SynthLayer> layers, int sampleRate = kSampleRate);
std::shared_ptr<const Clip> SynthesizeClip(std::string name, std::span<const SynthLayer> layers);

}  // namespace Platform::Audio
