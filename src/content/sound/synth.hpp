#pragma once
// The game's little synthesizer: oscillators, envelopes, filters and a mix buffer, enough
// for every effect and both music tracks. Everything is float until the final clip, and
// deterministic (noise comes from a local seeded generator).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/clip_data.hpp"

namespace Zendrik::sound {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// Attack, decay to a sustain level, hold, release at the end of the note (seconds).
/// The attack always completes, and with no sustain (a pluck) so does the decay, however
/// short the hold.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.05f;
    /// Level at time t into a note whose key is held for `hold` seconds.
    float At(float t, float hold) const;
    float Length(float hold) const { return Held(hold) + release; }
    float Held(float hold) const { return std::max(hold, attack + (sustain > 0.0f ? 0.0f : decay)); }
};

/// One synthesized note. Frequencies glide exponentially from `freq` to `freqEnd` over `glide` seconds.
struct Voice {
    Wave wave = Wave::Sine;
    float freq = 440.0f;
    float freqEnd = 0.0f;   // 0: no glide
    float glide = 0.0f;
    float hold = 0.1f;      // seconds the key is held
    float gain = 1.0f;
    Envelope env;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float pulseWidth = 0.5f;    // Square only
    float lowpass = 0.0f;       // one-pole cutoff in Hz; 0: none
    float lowpassEnd = 0.0f;    // cutoff swept linearly over the note; 0: fixed
    float fmRatio = 0.0f;       // sine FM: modulator frequency / carrier; 0: none
    float fmIndex = 0.0f;       // modulation depth, decays with the envelope
    float detune = 0.0f;        // a second oscillator this many cents apart (chorus); 0: none
    std::uint32_t seed = 1;     // for Noise
};

/// A mono float mix at a fixed rate. `looping` makes everything that rings past the end
/// continue from the start, so a loop has no seam.
class Mix {
public:
    Mix(int rate, int frames, bool looping);
    /// The same silent mix made in `memory` (cleared): a long mix can take over the memory of one
    /// it no longer needs rather than fault in fresh pages.
    Mix(int rate, int frames, bool looping, std::vector<float>&& memory);
    static Mix Seconds(int rate, float seconds, bool looping = false);

    int Rate() const { return rate_; }
    int Frames() const { return static_cast<int>(data_.size()); }
    float* Data() { return data_.data(); }
    const std::vector<float>& Samples() const { return data_; }
    /// The samples, moved out; the mix is left empty.
    std::vector<float> TakeSamples() { return std::move(data_); }

    /// Adds the voice starting at `startFrame`.
    void Add(const Voice& v, int startFrame);
    void AddAt(const Voice& v, float startSeconds) { Add(v, static_cast<int>(startSeconds * rate_)); }
    /// Adds the voice at full level over exactly the whole mix (its envelope is ignored): a
    /// steady tone for loops. It is seamless when the frequency fits a whole number of cycles.
    void AddDrone(const Voice& v);
    /// Adds another mix's samples scaled by gain at `startFrame` (pre-rendered drum hits).
    void AddSamples(const std::vector<float>& samples, int startFrame, float gain);
    /// What AddSamples adds to the frames [from, to) and nothing else, sample for sample the same
    /// sums: threads that each own a range of a long mix can add the same list of sounds side by side.
    void AddSamplesWithin(const std::vector<float>& samples, int startFrame, float gain, long from, long to);
    /// Feedback echo; wraps around in a looping mix. `line` is the delay line's memory, made the
    /// mix's length: a long mix saves allocating it by passing memory it holds anyway.
    void Echo(float delaySeconds, float feedback, float wet, std::vector<float>& line);
    void Echo(float delaySeconds, float feedback, float wet) {
        std::vector<float> line;
        Echo(delaySeconds, feedback, wet, line);
    }
    void Lowpass(float cutoffHz);
    /// `states` is working memory, made the mix's length (as Echo's line).
    void Highpass(float cutoffHz, std::vector<float>& states);
    void Highpass(float cutoffHz) {
        std::vector<float> states;
        Highpass(cutoffHz, states);
    }
    /// Gentle tape-like saturation: scales the peak to 1, then rounds off the loudest peaks
    /// (drive 1 is nearly clean, 2 is warm), so a mix sounds fuller at the same peak level.
    void SoftClip(float drive);
    /// Fades to silence over the last `seconds` (for one-shots whose tail was cut).
    void FadeOut(float seconds);

    /// Removes DC (mean for loops, a gentle high-pass for one-shots) and scales the peak to
    /// `peak` (0..1), then quantizes.
    engine::ClipData ToClip(const std::string& name, float peak) const;

private:
    int rate_;
    bool looping_;
    std::vector<float> data_;
};

/// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
float NoteHz(float midi);

}  // namespace Zendrik::sound
