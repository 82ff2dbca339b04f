/*
 * Stands in for a sound device by rendering the mix into a scratch buffer and discarding it.
 * Advance turns seconds into samples at the mixer's rate, so voices move on and end in simulated
 * time.
 */
#include "platform/audio/detail/AudioOutput.h"

#include <array>
#include <cmath>

namespace Platform::Audio::detail {

namespace {

class NullOutput final : public AudioOutput {
public:
    explicit NullOutput(AudioMixer& mixer) : mixer_(mixer) {}

    bool isDevice() const override { return false; }

    void Advance(float seconds) override {
        // Whole samples only; the rest carries over to the next call.
        owed_ += static_cast<double>(seconds) * mixer_.sampleRate();
        auto samples = static_cast<long long>(std::floor(owed_));
        // At 44100 Hz, 0.0001 seconds is 4.41 samples: 4 are rendered now and 0.41 is kept, so
        // short frames do not lose time.
        owed_ -= static_cast<double>(samples);
        std::array<float, 1024> scratch;
        while (samples > 0) {
            const auto n = static_cast<std::size_t>(std::min<long long>(samples, scratch.size()));
            mixer_.Render(std::span<float>(scratch.data(), n));
            samples -= static_cast<long long>(n);
        }
    }

private:
    AudioMixer& mixer_;
    double owed_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateNullOutput(AudioMixer& mixer) { return std::make_unique<NullOutput>(mixer); }

}  // namespace Platform::Audio::detail
