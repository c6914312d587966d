#pragma once
// A shared, immutable sound: what scene fields hold and what sources play. Copies are cheap and
// name the same samples, so two copies of one clip compare equal.
#include <memory>
#include <string>

#include "engine/audio/clip_data.hpp"

namespace engine {

class AudioClip {
public:
    /// No clip: plays nothing, length 0.
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const ClipData> data) : data_(std::move(data)) {}
    /// Takes ownership of freshly made samples.
    static AudioClip From(ClipData data) { return AudioClip(std::make_shared<const ClipData>(std::move(data))); }

    const std::string& name() const;
    /// Playing time in seconds.
    double length() const { return data_ ? data_->Seconds() : 0.0; }
    /// A clip with at least one sample.
    bool playable() const { return data_ && !data_->Empty(); }
    explicit operator bool() const { return data_ != nullptr; }
    const ClipData* data() const { return data_.get(); }
    const std::shared_ptr<const ClipData>& shared() const { return data_; }

    /// The same clip, not merely equal samples.
    bool operator==(const AudioClip& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const ClipData> data_;
};

}  // namespace engine
