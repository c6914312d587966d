#include "content/sound/music.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <string_view>
#include <vector>

#include "content/sound/score.hpp"
#include "content/sound/synth.hpp"
#include "engine/core/job_pool.hpp"

namespace Zendrik::sound {
namespace {

constexpr int kStepsPerBar = 16;

// Tempo as a whole number of frames per sixteenth note keeps every bar sample-exact.
struct TrackTime {
    int rate;
    int stepFrames;
    int bars;
    int Frames() const { return bars * kStepsPerBar * stepFrames; }
    float StepSeconds() const { return static_cast<float>(stepFrames) / static_cast<float>(rate); }
};

using VoiceFor = std::function<Voice(int midi, float seconds, float velocity)>;

// An instrument renders each distinct note (pitch, length, velocity) once and mixes copies:
// songs repeat their notes a lot, and mixing is far cheaper than synthesizing.
class Instrument {
public:
    using Key = std::tuple<int, int, int>;  // midi, length in steps, velocity in percent

    explicit Instrument(VoiceFor voiceFor) : voiceFor_(std::move(voiceFor)) {}

    const std::vector<float>& Render(const TrackTime& tt, int midi, int length, float velocity) {
        const Key key = KeyOf(midi, length, velocity);
        auto it = renders_.find(key);
        if (it != renders_.end()) return it->second;
        return renders_.emplace(key, RenderNote(tt, key)).first->second;
    }

    struct RenderJob {
        int steps;  // the note's length: how long its job takes, near enough
        std::function<void()> run;
    };
    /// A job for every note of `notes` not rendered yet; the renders land in `slots` and enter
    /// the instrument with Keep, once the jobs have run.
    void AddRenderJobs(const TrackTime& tt, const std::vector<ScoreNote>& notes, float velocity, std::vector<RenderJob>& jobs,
                       std::map<Key, std::vector<float>>& slots) const {
        for (const ScoreNote& n : notes) {
            const Key key = KeyOf(n.midi, n.length, velocity);
            if (renders_.count(key) || slots.count(key)) continue;
            std::vector<float>& slot = slots[key];  // map nodes stay put while other keys are added
            jobs.push_back({n.length, [this, tt, key, &slot] { slot = RenderNote(tt, key); }});
        }
    }
    void Keep(std::map<Key, std::vector<float>>&& renders) { renders_.merge(renders); }

private:
    static Key KeyOf(int midi, int length, float velocity) {
        return {midi, length, static_cast<int>(std::lround(velocity * 100.0f))};
    }
    std::vector<float> RenderNote(const TrackTime& tt, const Key& key) const {
        const auto [midi, length, level] = key;
        Voice v = voiceFor_(midi, length * tt.StepSeconds(), level / 100.0f);
        Mix one = Mix::Seconds(tt.rate, v.env.Length(v.hold) + 0.01f);
        one.Add(v, 0);
        return one.TakeSamples();
    }

    VoiceFor voiceFor_;
    std::map<Key, std::vector<float>> renders_;
};

// One sound placed on a bus: a rendered note or drum hit, where it starts and how loud.
struct Placement {
    const std::vector<float>* samples;
    int startFrame;
    float gain;
};

// Notes for one bus, in the order they are mixed into it: the order of the sums decides the last
// bits of every sample, so it stays exactly that of the score.
struct Part {
    Instrument* instrument;
    std::vector<ScoreNote> notes;
    float velocity = 1.0f;
};

void PlaceParts(std::vector<Placement>& bus, const TrackTime& tt, const std::vector<Part>& parts) {
    for (const Part& p : parts)
        for (const ScoreNote& n : p.notes)
            bus.push_back({&p.instrument->Render(tt, n.midi, n.length, p.velocity), n.step * tt.stepFrames, 1.0f});
}

// Mixing a bus of hundreds of sounds is a long serial piece if done sound by sound. Each thread
// owns a range of the bus and adds every sound's part in that range, in the bus's order, so every
// sample is the same sum, in the same order, as when the sounds are added one after another.
void MixInto(Mix& bus, const std::vector<Placement>& placements) {
    constexpr std::size_t kMinFrames = 1 << 15;
    engine::ForEachRange(static_cast<std::size_t>(bus.Frames()), kMinFrames, [&](std::size_t from, std::size_t to) {
        for (const Placement& p : placements)
            bus.AddSamplesWithin(*p.samples, p.startFrame, p.gain, static_cast<long>(from), static_cast<long>(to));
    });
}

struct DrumKit {
    std::vector<float> kick, snare, clap, hat, openHat;
};

DrumKit MakeDrums(int rate, float punch);

// Everything a track is mixed from, made side by side before the mixing: the silent buses (their
// memory first touched here, beside the other jobs), the drum kit and every distinct note
// (synthesizing them is most of a track's work, and each stands alone), the longest first.
void Prepare(const TrackTime& tt, float punch, const std::vector<const std::vector<Part>*>& scores, Mix& master, Mix& lead,
             DrumKit& kit) {
    std::map<Instrument*, std::map<Instrument::Key, std::vector<float>>> slots;
    std::vector<Instrument::RenderJob> notes;
    for (const std::vector<Part>* parts : scores)
        for (const Part& p : *parts) p.instrument->AddRenderJobs(tt, p.notes, p.velocity, notes, slots[p.instrument]);
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.steps > b.steps; });
    engine::JobBatch batch;
    const int frames = tt.Frames();
    batch.Add([&master, &tt, frames] { master = Mix(tt.rate, frames, true); });
    batch.Add([&lead, &tt, frames] { lead = Mix(tt.rate, frames, true); });
    batch.Add([&kit, &tt, punch] { kit = MakeDrums(tt.rate, punch); });
    for (Instrument::RenderJob& job : notes) batch.Add(std::move(job.run));
    batch.Run();
    for (auto& [instrument, renders] : slots) instrument->Keep(std::move(renders));
}

// The lead's parts mixed into its bus, then an echo three steps behind. The echo's delay line
// runs in the still silent master bus, cleared again afterwards, and the filter later works in
// the lead's memory: two buffers a track long where there were four.
void MixLeadWithEcho(const TrackTime& tt, const std::vector<Part>& leadParts, float feedback, float wet, Mix& master,
                     Mix& lead) {
    std::vector<Placement> leadBus;
    PlaceParts(leadBus, tt, leadParts);
    MixInto(lead, leadBus);
    std::vector<float> line = master.TakeSamples();
    lead.Echo(tt.StepSeconds() * 3.0f, feedback, wet, line);
    master = Mix(tt.rate, tt.Frames(), true, std::move(line));
}

// A drum hit is rendered once and mixed in wherever the pattern asks for it.
std::vector<float> RenderHit(int rate, float seconds, const std::vector<Voice>& layers, float highpass = 0.0f) {
    Mix m = Mix::Seconds(rate, seconds);
    for (const Voice& v : layers) m.Add(v, 0);
    if (highpass > 0.0f) m.Highpass(highpass);
    return m.TakeSamples();
}

/// One bar of a drum part: 16 characters, 'x' full, 'o' medium, '.' soft, anything else silent.
void PlacePattern(std::vector<Placement>& bus, const TrackTime& tt, const std::vector<float>& hit, std::string_view pattern,
                  float gain, int fromBar, int toBar) {
    for (int bar = fromBar; bar < toBar; ++bar) {
        for (int s = 0; s < kStepsPerBar && s < static_cast<int>(pattern.size()); ++s) {
            float level = pattern[static_cast<std::size_t>(s)] == 'x' ? 1.0f
                          : pattern[static_cast<std::size_t>(s)] == 'o' ? 0.6f
                          : pattern[static_cast<std::size_t>(s)] == '.' ? 0.3f
                                                                        : 0.0f;
            if (level > 0.0f) bus.push_back({&hit, (bar * kStepsPerBar + s) * tt.stepFrames, gain * level});
        }
    }
}

Voice Make(Wave wave, int midi, float hold, Envelope env, float gain) {
    Voice v;
    v.wave = wave;
    v.freq = NoteHz(static_cast<float>(midi));
    v.hold = hold;
    v.env = env;
    v.gain = gain;
    return v;
}

DrumKit MakeDrums(int rate, float punch) {
    auto noise = [](float hold, Envelope env, float gain, float lowpass, std::uint32_t seed) {
        Voice v;
        v.wave = Wave::Noise;
        v.hold = hold;
        v.env = env;
        v.gain = gain;
        v.lowpass = lowpass;
        v.seed = seed;
        return v;
    };
    Voice kick;
    kick.freq = 150.0f * punch;
    kick.freqEnd = 45.0f;
    kick.glide = 0.09f;
    kick.hold = 0.0f;
    kick.env = {0.002f, 0.32f, 0.0f, 0.02f};
    Voice click = noise(0.0f, {0.0005f, 0.006f, 0.0f, 0.002f}, 0.25f, 4000, 3);
    Voice snareTone = Make(Wave::Sine, 0, 0.0f, {0.001f, 0.07f, 0.0f, 0.02f}, 0.5f);
    snareTone.freq = 190.0f;
    Voice clapA = noise(0.0f, {0.001f, 0.012f, 0.0f, 0.004f}, 0.7f, 3000, 7);
    DrumKit kit;
    kit.kick = RenderHit(rate, 0.4f, {kick, click});
    kit.snare = RenderHit(rate, 0.25f, {noise(0.0f, {0.001f, 0.16f, 0.0f, 0.03f}, 0.8f, 7000, 5), snareTone}, 150);
    Mix clap = Mix::Seconds(rate, 0.3f);
    for (int i = 0; i < 3; ++i) clap.AddAt(clapA, i * 0.011f);
    clap.AddAt(noise(0.0f, {0.001f, 0.18f, 0.0f, 0.03f}, 0.5f, 2600, 9), 0.03f);
    clap.Highpass(400);
    kit.clap = clap.TakeSamples();
    kit.hat = RenderHit(rate, 0.06f, {noise(0.0f, {0.0005f, 0.035f, 0.0f, 0.01f}, 0.8f, 0, 11)}, 6500);
    kit.openHat = RenderHit(rate, 0.3f, {noise(0.03f, {0.001f, 0.2f, 0.0f, 0.06f}, 0.7f, 0, 13)}, 6000);
    return kit;
}

// Close voicing: chord tones folded into one octave under `top`.
std::vector<int> Voiced(std::string_view chord, int top) {
    std::vector<int> notes = ChordNotes(chord, 60);
    for (int& n : notes) {
        while (n > top) n -= 12;
        while (n <= top - 12) n += 12;
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

int Root(std::string_view chord, int low) {
    std::vector<int> notes = ChordNotes(chord, 0);
    int r = notes.empty() ? 0 : notes[0] % 12;
    return low + ((r - low % 12) % 12 + 12) % 12;
}

// ---------------------------------------------------------------- menu track

constexpr std::string_view kMenuChords[] = {"C", "Am", "F", "G", "C", "Am", "F", "G",
                                            "F", "G", "Em", "Am", "F", "G", "C", "G"};

constexpr std::string_view kMenuMelody =
    // A: a question and its answer, twice
    "E5:4 G5:2 A5:2 G5:4 E5:2 D5:2  C5:4 E5:4 A4:6 r:2  F5:2 E5:2 F5:2 A5:4 G5:2 F5:2 E5:2  D5:6 B4:2 D5:4 G5:4 "
    "E5:4 G5:2 A5:2 C6:4 B5:2 A5:2  G5:4 E5:4 C5:6 r:2  A5:2 G5:2 F5:2 E5:2 D5:4 C5:2 D5:2  D5:8 r:4 G4:2 B4:2 "
    // B: climbs, peaks and hands back to the top
    "C5:2 F5:4 A5:4 G5:2 F5:2 E5:2  D5:2 G5:4 B5:4 A5:2 G5:2 D5:2  E5:4 G5:4 B5:4 A5:2 G5:2  A5:8 E5:4 C5:4 "
    "F5:4 A5:4 C6:4 A5:2 F5:2  G5:4 B5:4 D6:4 B5:2 G5:2  E6:6 D6:2 C6:4 G5:4  D6:4 B5:4 G5:4 D5:4";

engine::ClipData BuildMenu() {
    const TrackTime tt{kMusicRate, 3150, 16};  // 105 bpm at 22050 Hz
    Mix master(tt.rate, 1, true), lead(tt.rate, 1, true);  // made full length by Prepare

    // Warm lead: a sine with a little FM bite and a slow vibrato.
    Instrument leadVoice([](int midi, float seconds, float velocity) {
        Voice v = Make(Wave::Sine, midi, seconds * 0.9f, {0.012f, 0.25f, 0.55f, 0.12f}, 0.42f * velocity);
        v.fmRatio = 2.0f;
        v.fmIndex = 1.1f;
        v.vibratoHz = 5.0f;
        v.vibratoDepth = 0.004f;
        return v;
    });
    const std::vector<Part> leadParts = {{&leadVoice, ParseMelody(kMenuMelody)}};

    // Electric-piano chords in a lazy 3-3-2 push.
    Instrument keys([](int midi, float seconds, float velocity) {
        Voice v = Make(Wave::Sine, midi, seconds * 0.8f, {0.004f, 0.6f, 0.25f, 0.25f}, 0.16f * velocity);
        v.fmRatio = 1.0f;
        v.fmIndex = 1.8f;
        return v;
    });
    const struct { int step, length; float velocity; } chordHits[] = {{0, 6, 1.0f}, {6, 6, 0.7f}, {12, 4, 0.8f}};
    // Round bass: a triangle with its top softened, root and fifth.
    Instrument bass([](int midi, float seconds, float velocity) {
        Voice v = Make(Wave::Triangle, midi, seconds * 0.85f, {0.004f, 0.3f, 0.45f, 0.06f}, 0.55f * velocity);
        v.lowpass = 700;
        return v;
    });
    std::vector<Part> masterParts;
    for (int bar = 0; bar < tt.bars; ++bar) {
        std::string_view chord = kMenuChords[bar];
        for (const auto& hit : chordHits) {
            std::vector<ScoreNote> notes;
            for (int n : Voiced(chord, 68)) notes.push_back({bar * 16 + hit.step, hit.length, n});
            masterParts.push_back({&keys, std::move(notes), hit.velocity});
        }
        int root = Root(chord, 36);
        std::vector<ScoreNote> line = {{bar * 16 + 0, 6, root},      {bar * 16 + 6, 2, root},
                                       {bar * 16 + 8, 4, root + 7},  {bar * 16 + 12, 2, root + 12},
                                       {bar * 16 + 14, 2, root + 7}};
        masterParts.push_back({&bass, std::move(line)});
    }

    DrumKit kit;
    Prepare(tt, 0.9f, {&leadParts, &masterParts}, master, lead, kit);
    MixLeadWithEcho(tt, leadParts, 0.35f, 0.35f, master, lead);

    std::vector<Placement> masterBus = {{&lead.Samples(), 0, 1.0f}};
    PlaceParts(masterBus, tt, masterParts);
    PlacePattern(masterBus, tt, kit.kick, "x------x--x-----", 0.7f, 0, tt.bars);
    PlacePattern(masterBus, tt, kit.clap, "----x-------x---", 0.3f, 0, tt.bars);
    PlacePattern(masterBus, tt, kit.hat, ".-x-.-x-.-x-.-xo", 0.16f, 0, tt.bars);
    // A small fill leads each half back in.
    PlacePattern(masterBus, tt, kit.snare, "------------..oo", 0.25f, 7, 8);
    PlacePattern(masterBus, tt, kit.snare, "------------.oox", 0.25f, 15, 16);
    MixInto(master, masterBus);

    std::vector<float> states = lead.TakeSamples();  // the lead is in the master now
    master.Highpass(25, states);
    master.SoftClip(1.4f);
    return master.ToClip("main", 0.85f);
}

// ---------------------------------------------------------------- match track

constexpr std::string_view kMatchChords[] = {"Am", "F", "C", "G"};

constexpr std::string_view kMatchMelodyA =
    "A4:2 C5:2 E5:2 A5:4 G5:2 E5:2 C5:2  F5:4 E5:2 C5:2 A4:4 C5:4  G5:2 E5:2 G5:2 C6:4 B5:2 G5:2 E5:2  D5:4 G5:4 B5:2 A5:2 G5:4 "
    "A5:2 A5:2 C6:2 A5:2 G5:2 E5:2 G5:4  A5:4 F5:2 C5:2 F5:4 G5:2 A5:2  G5:4 E5:2 C5:2 E5:2 G5:2 C6:4  B5:6 A5:2 G5:4 D5:4";
constexpr std::string_view kMatchMelodyB =
    "E6:4 D6:2 C6:2 B5:2 C6:2 A5:4  C6:4 A5:2 F5:2 A5:2 C6:2 F6:4  E6:4 D6:2 C6:2 G5:4 C6:4  D6:6 B5:2 G5:4 B5:4 "
    "A5:2 C6:2 E6:2 A6:4 G6:2 E6:2 C6:2  F6:4 E6:2 C6:2 A5:4 C6:4  G6:2 E6:2 C6:2 G5:2 E6:4 D6:4  B5:4 D6:4 G6:8";

engine::ClipData BuildMatch() {
    const TrackTime tt{kMusicRate, 2625, 20};  // 126 bpm at 22050 Hz
    Mix master(tt.rate, 1, true), lead(tt.rate, 1, true);  // made full length by Prepare

    Instrument leadVoice([](int midi, float seconds, float velocity) {
        Voice v = Make(Wave::Square, midi, seconds * 0.85f, {0.006f, 0.15f, 0.6f, 0.08f}, 0.3f * velocity);
        v.detune = 8;
        v.lowpass = 3800;
        v.vibratoHz = 6.0f;
        v.vibratoDepth = 0.005f;
        return v;
    });
    const std::vector<Part> leadParts = {{&leadVoice, ParseMelody(kMatchMelodyA, 4 * 16)},
                                         {&leadVoice, ParseMelody(kMatchMelodyB, 12 * 16)}};

    Instrument bass([](int midi, float seconds, float velocity) {
        Voice v = Make(Wave::Saw, midi, seconds * 0.7f, {0.003f, 0.18f, 0.4f, 0.04f}, 0.36f * velocity);
        v.lowpass = 1500;
        v.lowpassEnd = 350;
        return v;
    });
    Instrument arp([](int midi, float seconds, float velocity) {
        Voice v = Make(Wave::Square, midi, seconds * 0.5f, {0.002f, 0.09f, 0.0f, 0.04f}, 0.14f * velocity);
        v.pulseWidth = 0.3f;
        v.lowpass = 2600;
        return v;
    });
    Instrument pad([](int midi, float seconds, float velocity) {
        Voice v = Make(Wave::Saw, midi, seconds, {0.25f, 0.5f, 0.7f, 0.35f}, 0.07f * velocity);
        v.detune = 14;
        v.lowpass = 1100;
        return v;
    });
    std::vector<Part> masterParts;
    for (int bar = 0; bar < tt.bars; ++bar) {
        std::string_view chord = kMatchChords[bar % 4];
        int root = Root(chord, 33);
        std::vector<ScoreNote> line;
        // Driving eighths that jump the octave on the off-beat.
        for (int s = 0; s < 16; s += 2) line.push_back({bar * 16 + s, 2, (s % 4 == 2) ? root + 12 : root});
        masterParts.push_back({&bass, std::move(line), bar < 2 ? 0.8f : 1.0f});
        if (bar >= 2) {
            std::vector<int> tones = Voiced(chord, 80);
            tones.push_back(tones[0] + 12);
            const int order[] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
            std::vector<ScoreNote> run;
            for (int s = 0; s < 16; ++s) run.push_back({bar * 16 + s, 1, tones[static_cast<std::size_t>(order[s])]});
            masterParts.push_back({&arp, std::move(run)});
        }
        if (bar >= 4) {
            std::vector<ScoreNote> chordNotes;
            for (int n : Voiced(chord, 67)) chordNotes.push_back({bar * 16, 16, n});
            masterParts.push_back({&pad, std::move(chordNotes)});
        }
    }

    DrumKit kit;
    Prepare(tt, 1.0f, {&leadParts, &masterParts}, master, lead, kit);
    MixLeadWithEcho(tt, leadParts, 0.3f, 0.3f, master, lead);

    std::vector<Placement> masterBus = {{&lead.Samples(), 0, 1.0f}};
    PlaceParts(masterBus, tt, masterParts);
    PlacePattern(masterBus, tt, kit.kick, "x---x---x---x---", 0.75f, 0, tt.bars);
    PlacePattern(masterBus, tt, kit.hat, "x.o.x.o.x.o.x.o.", 0.14f, 0, tt.bars);
    PlacePattern(masterBus, tt, kit.snare, "----x-------x---", 0.45f, 2, 3);
    PlacePattern(masterBus, tt, kit.snare, "----x-------x.xx", 0.45f, 3, 4);
    PlacePattern(masterBus, tt, kit.snare, "----x-------x---", 0.45f, 4, tt.bars - 1);
    PlacePattern(masterBus, tt, kit.snare, "----x-----x.xoxx", 0.45f, tt.bars - 1, tt.bars);
    PlacePattern(masterBus, tt, kit.openHat, "--x---x---x---x-", 0.12f, 4, tt.bars);
    MixInto(master, masterBus);

    std::vector<float> states = lead.TakeSamples();  // the lead is in the master now
    master.Highpass(25, states);
    master.SoftClip(1.6f);
    return master.ToClip("loop", 0.85f);
}

}  // namespace

engine::ClipData MakeMenuMusic() { return BuildMenu(); }
engine::ClipData MakeMatchMusic() { return BuildMatch(); }

}  // namespace Zendrik::sound
