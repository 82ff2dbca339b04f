/*
 * Builds clips from layers of waveforms. Synthesize checks the layers, sizes the buffer for the
 * latest end, lets AddLayer add each layer at its delay and then bounds the sum. AddLayer tracks a
 * phase in [0, 1) for the waveform and scales each value by the layer's volume and Gain.
 */
#include "platform/audio/Clip.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Audio {

namespace {

// A damaged sample (NaN) is silence, so that it cannot poison the whole mix.
float Bounded(float sample) { return std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f); }

float Gain(const Envelope& e, float t, float duration) {
    float attack = std::max(0.0f, e.attack);
    float release = std::max(0.0f, e.release);
    // Both shrink by one factor: attack 0.3 and release 0.1 in a layer of 0.2 give f = 0.5, so
    // 0.15 and 0.05. Decay is not shortened.
    if (attack + release > duration && attack + release > 0) {
        const float f = duration / (attack + release);
        attack *= f;
        release *= f;
    }
    const float decay = std::max(0.0f, e.decay);
    float gain = e.sustain;
    // A stage of zero length is never entered, so neither division below can be by zero.
    if (t < attack) {
        gain = t / attack;
    } else if (t < attack + decay) {
        // Falls in a straight line from 1 to the sustain level: with sustain 0.5, halfway through
        // the decay gives 0.75.
        gain = 1 - (1 - e.sustain) * (t - attack) / decay;
    }
    // Scales whatever gain was reached, so a release that starts during the decay does not jump.
    if (t > duration - release && release > 0) gain *= std::max(0.0f, (duration - t) / release);
    return gain;
}

// A cheap generator with a fixed sequence per seed, so that clips sound the same every run.
class Noise {
public:
    // A state of 0 would stay 0 through every shift and xor, so seed 0 is replaced by 1.
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to about -1 to 1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

void AddLayer(const SynthLayer& layer, int sampleRate, std::vector<float>& out) {
    const auto start = static_cast<std::size_t>(std::lround(layer.delay * sampleRate));
    const auto count = static_cast<std::size_t>(std::lround(layer.duration * sampleRate));
    // With either frequency at 0 there is no ratio to glide by, so the layer holds its start
    // frequency.
    const float ratio = layer.frequency > 0 && layer.endFrequency > 0 ? layer.endFrequency / layer.frequency : 1;
    Noise noise(layer.seed);
    float held = noise.Next();
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float progress = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        // Equal steps in time multiply the pitch equally: from 300 to 600 the ratio is 2, and
        // halfway gives about 424, not 450.
        const float frequency = layer.frequency * std::pow(ratio, progress);
        const double previous = phase;
        phase += static_cast<double>(frequency) / sampleRate;
        phase -= std::floor(phase);
        // The value comes from the phase before the step, so the first sample is at phase 0.
        const auto p = static_cast<float>(previous);
        float value = 0;
        switch (layer.waveform) {
            case Waveform::Sine: value = std::sin(2 * std::numbers::pi_v<float> * p); break;
            case Waveform::Square: value = p < 0.5f ? 1.0f : -1.0f; break;
            case Waveform::Triangle: value = 1 - 4 * std::fabs(p - 0.5f); break;
            case Waveform::Sawtooth: value = 2 * p - 1; break;
            case Waveform::Noise:
                // A new value whenever the phase wraps round; every sample without a frequency.
                if (frequency <= 0 || phase < previous) held = noise.Next();
                value = held;
                break;
        }
        // Stays within the buffer because Synthesize rounds delay and duration separately, in the
        // same way as here.
        out[start + i] += value * layer.volume * Gain(layer.envelope, t, layer.duration);
    }
}

}  // namespace

Clip::Clip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(frequency) {
    if (frequency <= 0) throw ArgumentOutOfRangeException("a clip needs a positive sample rate");
    for (float& s : data_) s = Bounded(s);
}

std::vector<float> Synthesize(std::span<const SynthLayer> layers, int sampleRate) {
    std::size_t total = 0;
    for (const SynthLayer& layer : layers) {
        const auto valid = [](float value) { return std::isfinite(value) && value >= 0; };
        // Checked before any sample count is worked out, since a negative or infinite time has no
        // usable count.
        if (!(valid(layer.duration) && valid(layer.delay) && valid(layer.frequency) && valid(layer.endFrequency))) {
            throw ArgumentOutOfRangeException("a sound layer needs non-negative times and frequencies");
        }
        total = std::max(total, static_cast<std::size_t>(std::lround(layer.delay * sampleRate)) +
                                    static_cast<std::size_t>(std::lround(layer.duration * sampleRate)));
    }
    std::vector<float> out(total, 0.0f);
    for (const SynthLayer& layer : layers) AddLayer(layer, sampleRate, out);
    // Bounded only after all layers are in, so a partial sum may pass 1: 0.8 + 0.7 - 0.6 gives
    // 0.9, where clamping on the way would give 0.4.
    for (float& s : out) s = Bounded(s);
    return out;
}

std::shared_ptr<const Clip> SynthesizeClip(std::string name, std::span<const SynthLayer> layers) {
    return std::make_shared<const Clip>(std::move(name), Synthesize(layers));
}

}  // namespace Platform::Audio
