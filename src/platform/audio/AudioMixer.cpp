/*
 * Mixes clips into one block of mono floats at a time. Play turns a clip into a voice with its own
 * read position, Change and Stop find voices by id, and Render adds each voice to the block, then
 * drops those that have ended. One mutex guards the voice list, so a device thread can render
 * while another thread starts or stops sounds.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <cmath>

namespace Platform::Audio {

namespace {

VoiceSettings Clamped(VoiceSettings s) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    s.volume = std::isnan(s.volume) ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    s.pitch = std::isnan(s.pitch) ? 1.0f : std::clamp(s.pitch, 0.0f, 3.0f);
    return s;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate <= 0) throw ArgumentOutOfRangeException("a mixer needs a positive sample rate");
}

VoiceId AudioMixer::Play(std::shared_ptr<const Clip> clip, VoiceSettings settings) {
    // Render takes the position modulo the length and reads data[0], so an empty clip must not
    // become a voice.
    if (!clip || clip->samples() == 0) return 0;
    const std::lock_guard lock(mutex_);
    // Ids count up from 1 and are not reused, so an old id cannot reach a newer voice.
    const VoiceId id = next_++;
    voices_.push_back({id, std::move(clip), Clamped(settings)});
    return id;
}

void AudioMixer::Change(VoiceId voice, VoiceSettings settings) {
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) v.settings = Clamped(settings);
    }
}

void AudioMixer::Stop(VoiceId voice) {
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopAll() {
    const std::lock_guard lock(mutex_);
    voices_.clear();
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

int AudioMixer::playingCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& data = v.clip->data();
        const auto length = static_cast<double>(data.size());
        // Clip samples per output sample: a 22050 Hz clip at pitch 2 in a 44100 Hz mixer steps by
        // 1. Pitch 0 gives a step of 0, which holds the voice in place.
        const double step = v.settings.pitch * v.clip->frequency() / sampleRate_;
        for (float& sample : out) {
            if (v.position >= length) {
                if (!v.settings.loop) break;
                // Keeps the overshoot so that loops stay in time: in a clip of 100 samples,
                // position 101.5 becomes 1.5.
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring samples; a looping clip wraps to its start.
            const auto i = static_cast<std::size_t>(v.position);
            const auto frac = static_cast<float>(v.position - static_cast<double>(i));
            const float next = i + 1 < data.size() ? data[i + 1] : (v.settings.loop ? data[0] : 0.0f);
            sample += (data[i] + (next - data[i]) * frac) * v.settings.volume;
            v.position += step;
        }
    }
    // Also removes a voice that ended exactly with this block, so IsPlaying turns false without
    // waiting for another one.
    std::erase_if(voices_, [](const Voice& v) {
        return !v.settings.loop && v.position >= static_cast<double>(v.clip->data().size());
    });
    // Clamped after all voices are added: two at 0.8 sum to 1.6 and come out as 1.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace Platform::Audio
