#include "content/sound/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/core/job_pool.hpp"

namespace Zendrik::sound {
namespace {

constexpr float kTau = 6.2831853f;
constexpr int kSineSize = 2048;

// A table sine: synthesis calls it tens of millions of times, std::sin would dominate.
const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[static_cast<std::size_t>(i)] = std::sin(kTau * i / kSineSize);
        return t;
    }();
    return table;
}

// Band-limits the jumps of saw and square waves so high notes don't fizz.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

struct NoiseSource {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
    }
};

// std::lround for the quantizer, inlined: the library call was a third of a clip's conversion.
// The same result for every float it meets (|x| <= 32767): x + 0.5 is exact in double.
inline long RoundHalfAway(float x) {
    const double d = x;
    return d >= 0.0 ? static_cast<long>(d + 0.5) : -static_cast<long>(0.5 - d);
}

// Below this a mix is walked on the calling thread: handing ranges to threads costs more.
constexpr std::size_t kParallelFrames = 1 << 16;

/// The largest |x - offset|: range maxima taken side by side, then the largest of them (a maximum
/// does not depend on the order it is taken in).
float PeakAbs(const std::vector<float>& samples, float offset) {
    std::mutex mutex;
    float peak = 0.0f;
    engine::ForEachRange(samples.size(), kParallelFrames, [&](std::size_t from, std::size_t to) {
        float local = 0.0f;
        for (std::size_t i = from; i < to; ++i) local = std::max(local, std::fabs(samples[i] - offset));
        std::lock_guard<std::mutex> lock(mutex);
        peak = std::max(peak, local);
    });
    return peak;
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

/// The state of the one-pole filter `y += a * (x - y)` after every sample of `x`, into `y`,
/// exactly as the serial loop leaves it (from rest; a loop starts from the state its end leaves,
/// so it is the second time round). The loop is one long chain, sample after sample, so it is spread thus:
/// each range of samples runs its own chain from rest, side by side. A range's first states are
/// then off by what the true state at its start would have added; but the filter forgets, and
/// the true chain, run on from the state the range before it ends in, soon lands on exactly the
/// float the range computed (a few thousand samples at the music's 25 Hz), from where every state
/// is the same. The repairs run in order, each stopping where the chains meet (a range whose
/// chain never meets is redone whole), so every state is the serial one, bit for bit. The second
/// time round a loop is the same chain from another start and is repaired the same way.
void OnePoleStates(const std::vector<float>& samples, float a, bool looping, float* y) {
    const std::size_t n = samples.size();
    const float* x = samples.data();
    std::mutex mutex;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    engine::ForEachRange(n, kParallelFrames, [&](std::size_t from, std::size_t to) {
        float state = 0.0f;
        for (std::size_t k = from; k < to; ++k) y[k] = (state += a * (x[k] - state));
        std::lock_guard<std::mutex> lock(mutex);
        ranges.emplace_back(from, to);
    });
    std::sort(ranges.begin(), ranges.end());
    auto repair = [&](float state, std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            state += a * (x[k] - state);
            if (SameBits(state, y[k])) return;
            y[k] = state;
        }
    };
    for (const auto& [from, to] : ranges)
        if (from > 0) repair(y[from - 1], from, to);
    if (looping && n > 0) repair(y[n - 1], 0, n);
}

float OnePoleCoefficient(float cutoff, int rate) {
    return 1.0f - std::exp(-kTau * std::max(cutoff, 1.0f) / static_cast<float>(rate));
}

}  // namespace

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

float Envelope::At(float t, float hold) const {
    hold = Held(hold);
    auto before = [&](float s) {
        if (s < attack) return s / attack;
        float x = (s - attack) / std::max(decay, 1e-4f);
        if (x >= 1.0f) return sustain;
        return sustain + (1.0f - sustain) * (1.0f - x) * (1.0f - x);
    };
    if (t < hold) return before(t);
    float x = (t - hold) / std::max(release, 1e-4f);
    if (x >= 1.0f) return 0.0f;
    return before(hold) * (1.0f - x) * (1.0f - x);
}

Mix::Mix(int rate, int frames, bool looping)
    : rate_(rate), looping_(looping), data_(static_cast<std::size_t>(std::max(frames, 1)), 0.0f) {}

Mix::Mix(int rate, int frames, bool looping, std::vector<float>&& memory)
    : rate_(rate), looping_(looping), data_(std::move(memory)) {
    data_.resize(static_cast<std::size_t>(std::max(frames, 1)));
    float* d = data_.data();
    engine::ForEachRange(data_.size(), kParallelFrames,
                         [d](std::size_t from, std::size_t to) { std::fill(d + from, d + to, 0.0f); });
}

Mix Mix::Seconds(int rate, float seconds, bool looping) {
    return Mix(rate, static_cast<int>(std::lround(seconds * rate)), looping);
}

namespace {

// Floor for the phase arithmetic; std::floor is a library call on the baseline x86-64 target.
inline float Floor(float x) {
    float t = static_cast<float>(static_cast<int>(x));
    return t > x ? t - 1.0f : t;
}

inline float WrapPhase(float p) { return p - Floor(p); }

/// sin(2π·phase) for a phase already in [0, 1).
inline float FastSin(const std::array<float, kSineSize + 1>& table, float phase) {
    float x = phase * kSineSize;
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    const float* t = table.data() + i;
    return t[0] + (t[1] - t[0]) * f;
}

// Control-rate values (envelope, vibrato, filter sweep) are recomputed every kControl
// samples and ramped in between: inaudible, and far cheaper than per sample.
constexpr int kControl = 16;

template <Wave W>
void RenderVoice(const Voice& v, int rate, float* out, long size, long start, bool looping) {
    const auto& table = SineTable();
    const float dtSec = 1.0f / static_cast<float>(rate);
    const int frames = static_cast<int>(v.env.Length(v.hold) * static_cast<float>(rate)) + 1;
    const bool glides = v.freqEnd > 0.0f && v.glide > 0.0f;
    const float glideStep = glides ? std::pow(v.freqEnd / v.freq, 1.0f / (v.glide * static_cast<float>(rate))) : 1.0f;
    const int glideFrames = glides ? static_cast<int>(v.glide * static_cast<float>(rate)) : 0;
    const bool detuned = v.detune != 0.0f;
    const float detuneRatio = detuned ? std::pow(2.0f, v.detune / 1200.0f) : 1.0f;
    const bool fm = v.fmRatio > 0.0f;
    const bool filtered = v.lowpass > 0.0f;
    const float length = std::max(v.env.Length(v.hold), 1e-3f);
    float freq = v.freq;
    float phase = 0.0f, phase2 = 0.25f, modPhase = 0.0f, vibPhase = 0.0f;
    float lp = 0.0f, lpCoef = filtered ? OnePoleCoefficient(v.lowpass, rate) : 1.0f;
    NoiseSource noise{v.seed * 2654435761u + 12345u};
    float env = v.env.At(0.0f, v.hold), envStep = 0.0f;
    float vib = 1.0f;

    auto osc = [&](float ph, float f) -> float {
        if constexpr (W == Wave::Sine) {
            (void)f;
            return FastSin(table, ph);
        } else if constexpr (W == Wave::Triangle) {
            (void)f;
            return 4.0f * std::fabs(ph - 0.5f) - 1.0f;
        } else if constexpr (W == Wave::Saw) {
            return 2.0f * ph - 1.0f - PolyBlep(ph, f * dtSec);
        } else if constexpr (W == Wave::Square) {
            float dt = f * dtSec;
            float shifted = ph + 1.0f - v.pulseWidth;
            if (shifted >= 1.0f) shifted -= 1.0f;
            return (ph < v.pulseWidth ? 1.0f : -1.0f) + PolyBlep(ph, dt) - PolyBlep(shifted, dt);
        } else {
            (void)ph, (void)f;
            return noise.Next();
        }
    };

    long at = start;
    if (looping) at = ((at % size) + size) % size;
    for (int i = 0; i < frames; ++i, ++at) {
        if (at >= size) {
            if (!looping) break;
            at = 0;
        }
        if (i % kControl == 0) {
            float t = static_cast<float>(i) * dtSec;
            float next = v.env.At(t + kControl * dtSec, v.hold);
            env = v.env.At(t, v.hold);
            envStep = (next - env) / kControl;
            if (v.vibratoDepth > 0.0f) {
                // Vibrato eases in so short notes stay clean.
                float depth = v.vibratoDepth * std::min(t * 4.0f, 1.0f);
                vib = 1.0f + depth * FastSin(table, vibPhase);
                vibPhase = WrapPhase(vibPhase + v.vibratoHz * dtSec * kControl);
            }
            if (filtered && v.lowpassEnd > 0.0f) {
                lpCoef = OnePoleCoefficient(v.lowpass + (v.lowpassEnd - v.lowpass) * std::min(t / length, 1.0f), rate);
            }
        }
        if (i < glideFrames) freq *= glideStep;
        const float f = freq * vib;
        float s;
        if (fm) {
            float ph = WrapPhase(phase + v.fmIndex * env * FastSin(table, modPhase) * 0.159f);
            modPhase += f * v.fmRatio * dtSec;
            if (modPhase >= 1.0f) modPhase = WrapPhase(modPhase);
            s = osc(ph, f);
        } else {
            s = osc(phase, f);
        }
        if (detuned) {
            float f2 = f * detuneRatio;
            s = 0.5f * (s + osc(phase2, f2));
            phase2 += f2 * dtSec;
            if (phase2 >= 1.0f) phase2 -= 1.0f;
        }
        phase += f * dtSec;
        if (phase >= 1.0f) phase -= 1.0f;
        if (filtered) {
            lp += lpCoef * (s - lp);
            s = lp;
        }
        if (at >= 0) out[at] += s * env * v.gain;
        env += envStep;
    }
}

// Never overlapping: `out` is a whole delay ahead of `back`, and no block is longer than the delay.
void EchoBlock(float* __restrict out, const float* __restrict dry, const float* __restrict back, float feedback,
               long count) {
    for (long i = 0; i < count; ++i) out[i] = dry[i] + feedback * back[i];
}

}  // namespace

void Mix::Add(const Voice& v, int startFrame) {
    const long size = static_cast<long>(data_.size());
    switch (v.wave) {
        case Wave::Sine: RenderVoice<Wave::Sine>(v, rate_, data_.data(), size, startFrame, looping_); break;
        case Wave::Triangle: RenderVoice<Wave::Triangle>(v, rate_, data_.data(), size, startFrame, looping_); break;
        case Wave::Square: RenderVoice<Wave::Square>(v, rate_, data_.data(), size, startFrame, looping_); break;
        case Wave::Saw: RenderVoice<Wave::Saw>(v, rate_, data_.data(), size, startFrame, looping_); break;
        case Wave::Noise: RenderVoice<Wave::Noise>(v, rate_, data_.data(), size, startFrame, looping_); break;
    }
}

void Mix::AddDrone(const Voice& v) {
    Voice steady = v;
    steady.hold = static_cast<float>(data_.size()) / static_cast<float>(rate_) + 1.0f;
    steady.env = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    // Rendered into a one-shot mix of the same length, so nothing wraps over the start.
    Mix flat(rate_, Frames(), false);
    flat.Add(steady, 0);
    for (std::size_t i = 0; i < data_.size(); ++i) data_[i] += flat.data_[i];
}

void Mix::AddSamples(const std::vector<float>& samples, int startFrame, float gain) {
    AddSamplesWithin(samples, startFrame, gain, 0, static_cast<long>(data_.size()));
}

void Mix::AddSamplesWithin(const std::vector<float>& samples, int startFrame, float gain, long from, long to) {
    const long n = static_cast<long>(data_.size());
    from = std::max(from, 0L);
    to = std::min(to, n);
    if (from >= to) return;
    long src = 0, count = static_cast<long>(samples.size());
    long at = startFrame;
    if (looping_) {
        at = ((at % n) + n) % n;
    } else if (at < 0) {
        src = -at;
        at = 0;
    }
    // Straight runs (split where a loop wraps) so the compiler can vectorize them; each run is
    // clipped to [from, to).
    while (src < count && at < n) {
        const long run = std::min(count - src, n - at);
        const long lo = std::max(at, from), hi = std::min(at + run, to);
        if (lo < hi) {
            const float* in = samples.data() + src + (lo - at);
            float* out = data_.data() + lo;
            for (long i = 0; i < hi - lo; ++i) out[i] += in[i] * gain;
        }
        src += run;
        at += run;
        if (looping_ && at >= n) at = 0;
    }
}

void Mix::Echo(float delaySeconds, float feedback, float wet, std::vector<float>& line) {
    const long n = static_cast<long>(data_.size());
    const long d = std::max(1L, static_cast<long>(delaySeconds * rate_));
    line.resize(data_.size());
    float* e = line.data();
    const float* x = data_.data();
    // The line starts silent (the memory lent may hold anything).
    engine::ForEachRange(static_cast<std::size_t>(n), kParallelFrames,
                         [e](std::size_t from, std::size_t to) { std::fill(e + from, e + to, 0.0f); });
    // A loop runs the delay line round a few times so the tail at the end reaches the start.
    const int passes = looping_ ? 3 : 1;
    const long head = std::min(d, n);  // the samples whose source lies before the start
    // Past the head every source sample is d back, inside the mix: a block of a delay's length
    // reads only the block before it, and the samples at one place in their blocks form a chain
    // of their own. Threads take those places in ranges and each block's range is one straight
    // loop the compiler can vectorize: the same sums as one sample at a time.
    const std::size_t minPlaces = static_cast<std::size_t>(
        std::max(1L, static_cast<long>(kParallelFrames) * d / std::max(n, 1L)));
    auto body = [&](std::size_t fromPlace, std::size_t toPlace) {
        for (long block = head; block < n; block += d) {
            const long from = block + static_cast<long>(fromPlace);
            if (from >= n) break;
            const long to = std::min(block + static_cast<long>(toPlace), n);
            EchoBlock(e + from, x + from - d, e + from - d, feedback, to - from);
        }
    };
    for (int pass = 0; pass < passes; ++pass) {
        if (looping_) {
            for (long i = 0; i < head; ++i) {
                const long j = (((i - d) % n) + n) % n;
                e[i] = x[j] + feedback * e[j];
            }
        }
        if (head < n) engine::ForEachRange(static_cast<std::size_t>(d), minPlaces, body);
    }
    engine::ForEachRange(static_cast<std::size_t>(n), kParallelFrames, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) data_[i] += wet * e[i];
    });
}

void Mix::Lowpass(float cutoffHz) {
    std::vector<float> states(data_.size());
    OnePoleStates(data_, OnePoleCoefficient(cutoffHz, rate_), looping_, states.data());
    const float* y = states.data();
    engine::ForEachRange(data_.size(), kParallelFrames, [&](std::size_t from, std::size_t to) {
        std::copy(y + from, y + to, data_.data() + from);
    });
}

void Mix::Highpass(float cutoffHz, std::vector<float>& states) {
    states.resize(data_.size());
    OnePoleStates(data_, OnePoleCoefficient(cutoffHz, rate_), looping_, states.data());
    const float* y = states.data();
    engine::ForEachRange(data_.size(), kParallelFrames, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) data_[i] -= y[i];
    });
}

void Mix::SoftClip(float drive) {
    const float maxAbs = PeakAbs(data_, 0.0f);
    if (maxAbs <= 1e-9f) return;
    // A rational tanh, accurate to a few percent on the range used and much cheaper.
    auto curve = [](float x) { return x * (27.0f + x * x) / (27.0f + 9.0f * x * x); };
    const float pre = drive / maxAbs;
    const float post = 1.0f / curve(drive);
    engine::ForEachRange(data_.size(), kParallelFrames, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) data_[i] = curve(data_[i] * pre) * post;
    });
}

void Mix::FadeOut(float seconds) {
    const int n = static_cast<int>(data_.size());
    const int len = std::min(n, static_cast<int>(seconds * rate_));
    for (int i = 0; i < len; ++i) data_[static_cast<std::size_t>(n - len + i)] *= 1.0f - static_cast<float>(i + 1) / len;
}

engine::ClipData Mix::ToClip(const std::string& name, float peak) const {
    // One-shots go through a DC blocker (about 10 Hz) into a copy: they start and end at rest, so
    // there is no seam to keep. A loop only loses its mean, applied on the fly: the long music
    // tracks skip the copy.
    std::vector<float> filtered;
    float offset = 0.0f;
    engine::ClipData clip;
    if (looping_) {
        // The mean is one long chain of sums in order; the clip's memory is faulted in meanwhile.
        engine::JobBatch batch;
        batch.Add([&] {
            double mean = 0.0;
            for (float x : data_) mean += x;
            mean /= static_cast<double>(data_.size());
            offset = static_cast<float>(mean);
        });
        batch.Add([&] { clip.samples.resize(data_.size()); });
        batch.Run();
    } else {
        filtered = data_;
        float prevIn = 0.0f, prevOut = 0.0f;
        const float r = 1.0f - kTau * 10.0f / static_cast<float>(rate_);
        for (float& x : filtered) {
            float out = x - prevIn + r * prevOut;
            prevIn = x;
            prevOut = out;
            x = out;
        }
    }
    const std::vector<float>& s = looping_ ? data_ : filtered;
    const float maxAbs = PeakAbs(s, offset);
    const float scale = maxAbs > 1e-9f ? std::clamp(peak, 0.0f, 1.0f) / maxAbs : 0.0f;
    clip.name = name;
    clip.sampleRate = rate_;
    clip.channels = 1;
    clip.samples.resize(s.size());
    engine::ForEachRange(s.size(), kParallelFrames, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            long q = RoundHalfAway((s[i] - offset) * scale * 32767.0f);
            clip.samples[i] = static_cast<std::int16_t>(std::clamp(q, -32767L, 32767L));
        }
    });
    return clip;
}

}  // namespace Zendrik::sound
