/*
 * Returns a clip's name by reference, using a static empty string when there is no data.
 */
#include "engine/audio/audio_clip.hpp"

namespace engine {

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

}  // namespace engine
