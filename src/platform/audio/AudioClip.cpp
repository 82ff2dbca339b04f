/*
 * Wraps a finished Audio::Clip as an engine object and hands Resources a factory, so that
 * synthesis waits until that factory runs.
 */
#include "platform/audio/AudioClip.h"

#include "platform/engine/Resources.h"

namespace Platform {

// The base is built before clip_, so the name is read before the pointer is moved; the clip must
// not be null.
AudioClip::AudioClip(std::shared_ptr<const Audio::Clip> clip) : Object(clip->name()), clip_(std::move(clip)) {}

std::uint64_t AudioClip::Register(std::string path, std::vector<Audio::SynthLayer> layers) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return Resources::Register(std::move(path), [name = std::move(name), layers = std::move(layers)] {
        return std::make_unique<AudioClip>(Audio::SynthesizeClip(name, layers));
    });
}

}  // namespace Platform
