/*
 * Synthesizes each sound effect in code, with no recorded samples. Small helpers fill in voices by
 * kind (steady tone, pitch glide, FM bell, filtered noise), and one maker per effect layers them
 * in a mix at the shared rate and turns the mix into a named clip. A table indexed by sound id
 * picks the maker, and both public functions go through it. No state is kept between calls, so
 * asking for a clip again synthesizes it again, and makers can run in any order.
 */
#include "content/sound/effects.hpp"

#include <cmath>
#include <string>

#include "content/sound/synth.hpp"

namespace Zendrik::sound {
namespace {

constexpr int kRate = kEffectRate;

// Sustain is zero, so the sound dies away by its decay alone, and callers mostly pair it with
// little or no hold.
Envelope Pluck(float decay, float attack = 0.002f) { return {attack, decay, 0.0f, 0.02f}; }
// Takes release before sustain, unlike the envelope's own order of attack, decay, sustain,
// release; swapping the two arguments still compiles but changes the sound.
Envelope Held(float attack, float release, float sustain = 1.0f) { return {attack, 0.05f, sustain, release}; }

Voice Tone(Wave wave, float freq, float hold, Envelope env, float gain = 1.0f) {
    Voice v;
    v.wave = wave;
    v.freq = freq;
    v.hold = hold;
    v.env = env;
    v.gain = gain;
    return v;
}

// The sweep time and the hold are separate: a pellet blip holds for 0 s yet glides for 0.045 s,
// inside its 0.07 s decay.
Voice Glide(Wave wave, float from, float to, float glide, float hold, Envelope env, float gain = 1.0f) {
    Voice v = Tone(wave, from, hold, env, gain);
    v.freqEnd = to;
    v.glide = glide;
    return v;
}

// A frequency-modulated sine. Whole-number ratios keep the overtones harmonic, while the default
// 3.5 gives a more metallic ring; the index sets how strong they are.
Voice Bell(float freq, float decay, float gain, float ratio = 3.5f, float index = 2.5f) {
    Voice v = Tone(Wave::Sine, freq, 0.0f, Pluck(decay), gain);
    v.fmRatio = ratio;
    v.fmIndex = index;
    return v;
}

// The seed is fixed by each caller, so a layer can be told apart from the others by giving it its
// own number.
Voice Noise(float hold, Envelope env, float gain, float lowpass, std::uint32_t seed, float lowpassEnd = 0.0f) {
    Voice v = Tone(Wave::Noise, 1.0f, hold, env, gain);
    v.lowpass = lowpass;
    v.lowpassEnd = lowpassEnd;
    v.seed = seed;
    return v;
}

// 0: plays on every pellet, so it is short, rounded and quiet.
engine::ClipData EatBlip() {
    Mix m = Mix::Seconds(kRate, 0.12f);
    m.Add(Glide(Wave::Sine, 900, 1500, 0.045f, 0.0f, Pluck(0.07f)), 0);
    // Runs an octave above the main glide from start to end (1800 to 3000 over 900 to 1500), so
    // the two fuse into one pitch.
    m.Add(Glide(Wave::Triangle, 1800, 3000, 0.045f, 0.0f, Pluck(0.03f), 0.12f), 0);
    return m.ToClip("eat", 0.35f);
}

// 1: a ghost pellet is worth more: a deeper note with a sparkle on top.
engine::ClipData GhostEat() {
    Mix m = Mix::Seconds(kRate, 0.42f);
    m.Add(Glide(Wave::Sine, 420, 700, 0.08f, 0.02f, Pluck(0.16f)), 0);
    m.Add(Glide(Wave::Triangle, 840, 1400, 0.08f, 0.0f, Pluck(0.08f), 0.15f), 0);
    const float sparkle[] = {2637.0f, 3520.0f, 4186.0f, 5274.0f};
    // The four bells start at 0.035, 0.08, 0.125 and 0.17 s while their gain falls from 0.22 to
    // 0.13, so the sparkle fades as it climbs.
    for (int i = 0; i < 4; ++i) m.AddAt(Bell(sparkle[i], 0.09f, 0.22f - i * 0.03f, 2.0f, 1.2f), 0.035f + i * 0.045f);
    return m.ToClip("ghost_eat", 0.5f);
}

engine::ClipData WheelTick() {
    Mix m = Mix::Seconds(kRate, 0.04f);
    // The half-millisecond attacks here make the click sharp; the noise gives the snap and the two
    // sines, an octave apart, the body.
    m.Add(Noise(0.0f, Pluck(0.006f, 0.0005f), 0.6f, 6000, 11), 0);
    m.Add(Tone(Wave::Sine, 2300, 0.0f, Pluck(0.018f, 0.0005f), 0.8f), 0);
    m.Add(Tone(Wave::Sine, 1150, 0.0f, Pluck(0.012f, 0.0005f), 0.4f), 0);
    return m.ToClip("wheel_tick", 0.45f);
}

engine::ClipData BoosterStart() {
    Mix m = Mix::Seconds(kRate, 0.62f);
    // Climbs two octaves in 0.34 s, just inside the 0.36 s hold, so the top note is reached before
    // the release.
    Voice rise = Glide(Wave::Square, 220, 880, 0.34f, 0.36f, Held(0.01f, 0.12f, 0.8f), 0.5f);
    rise.pulseWidth = 0.25f;
    rise.lowpass = 1200;
    rise.lowpassEnd = 5000;
    rise.vibratoHz = 18;
    rise.vibratoDepth = 0.02f;
    m.Add(rise, 0);
    const float arp[] = {72, 76, 79, 84};
    // A C major arpeggio (C5 E5 G5 C6) over the rise; its last note starts at 0.305 s, leaving
    // about half of the 0.62 s mix to ring out.
    for (int i = 0; i < 4; ++i) m.AddAt(Bell(NoteHz(arp[i]), 0.18f, 0.35f, 2.0f, 1.0f), 0.08f + i * 0.075f);
    return m.ToClip("booster_start", 0.7f);
}

engine::ClipData NearbyDeath() {
    Mix m = Mix::Seconds(kRate, 0.5f);
    m.Add(Glide(Wave::Sine, 150, 45, 0.25f, 0.04f, Pluck(0.35f, 0.003f)), 0);
    // The filter closes from 900 to 200 as the sine drops from 150 to 45 Hz, so both layers darken
    // together.
    m.Add(Noise(0.02f, Pluck(0.25f, 0.002f), 0.55f, 900, 23, 200), 0);
    return m.ToClip("nearby_death", 0.7f);
}

// Ids with no event of their own still get a clip: quiet, short and easy to tell apart.
engine::ClipData SpareBloop() {
    Mix m = Mix::Seconds(kRate, 0.14f);
    m.Add(Glide(Wave::Sine, 330, 220, 0.1f, 0.02f, Pluck(0.1f)), 0);
    return m.ToClip("spare_5", 0.25f);
}

engine::ClipData SpareDoubleTick() {
    Mix m = Mix::Seconds(kRate, 0.12f);
    m.Add(Tone(Wave::Sine, 1200, 0.0f, Pluck(0.025f, 0.001f)), 0);
    // Starts after the first tick has ended: that one lasts at most 0.001 + 0.025 + 0.02 = 0.046
    // s.
    m.AddAt(Tone(Wave::Sine, 1500, 0.0f, Pluck(0.025f, 0.001f)), 0.06f);
    return m.ToClip("spare_6", 0.25f);
}

engine::ClipData SpareChime() {
    Mix m = Mix::Seconds(kRate, 0.32f);
    m.Add(Bell(1046.5f, 0.28f, 1.0f), 0);
    return m.ToClip("spare_9", 0.25f);
}

engine::ClipData SparePuff() {
    Mix m = Mix::Seconds(kRate, 0.16f);
    m.Add(Noise(0.01f, Pluck(0.12f, 0.01f), 1.0f, 1500, 29), 0);
    return m.ToClip("spare_14", 0.22f);
}

// 7: one second exactly, looped while boosting. Every tone has a whole number of cycles in
// the loop, the noise is filtered round the loop, and the throb is a whole number of beats.
engine::ClipData BoostLoop() {
    Mix hum(kRate, kRate, true);
    hum.AddDrone(Tone(Wave::Saw, 55, 0, {}, 0.35f));
    hum.AddDrone(Tone(Wave::Saw, 56, 0, {}, 0.3f));  // beats once a second against 55 Hz
    hum.Lowpass(420);  // filtered round the loop, not per voice, so no start-up transient
    // Added after the low-pass, so the 420 Hz cut shapes only the two saws and leaves this tone at
    // full strength.
    hum.AddDrone(Tone(Wave::Sine, 110, 0, {}, 0.25f));

    Mix air(kRate, kRate, true);
    air.AddDrone(Noise(0, {}, 1.0f, 0.0f, 31));
    // Running the same filter twice makes the cut steeper than one pass.
    air.Lowpass(1800);
    air.Lowpass(1800);
    air.Highpass(300);

    // All three mixes are kRate frames long, which lets the loop below use one index for them. A
    // change of length must keep every frequency here at a whole number of cycles, or the seam
    // will be heard.
    Mix out(kRate, kRate, true);
    float* d = out.Data();
    const float* h = hum.Samples().data();
    const float* a = air.Samples().data();
    for (int i = 0; i < kRate; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Eight beats a second, moving the hum between 0.6 and 1.0; the swell below makes two a
        // second between 0.7 and 1.0. Both end where they began.
        float throb = 0.8f + 0.2f * std::sin(6.2831853f * 8.0f * t);
        float swell = 0.85f + 0.15f * std::sin(6.2831853f * 2.0f * t);
        d[i] = h[i] * throb + a[i] * 0.9f * swell;
    }
    out.Lowpass(6000);
    return out.ToClip("boost_loop", 0.5f);
}

engine::ClipData BoostWhoosh() {
    Mix m = Mix::Seconds(kRate, 0.5f);
    // The filter opens from 300 to 5000 while the slow 0.1 s attack fades the noise in, which
    // gives the rush of air.
    m.Add(Noise(0.15f, {0.1f, 0.1f, 0.6f, 0.2f}, 1.0f, 300, 37, 5000), 0);
    m.Add(Glide(Wave::Sine, 160, 340, 0.3f, 0.15f, {0.05f, 0.1f, 0.5f, 0.2f}, 0.35f), 0);
    return m.ToClip("boost_start", 0.6f);
}

engine::ClipData UiClick() {
    Mix m = Mix::Seconds(kRate, 0.05f);
    m.Add(Glide(Wave::Sine, 1700, 1300, 0.02f, 0.0f, Pluck(0.025f, 0.0008f)), 0);
    m.Add(Noise(0.0f, Pluck(0.004f, 0.0005f), 0.35f, 8000, 41), 0);
    return m.ToClip("ui_click", 0.45f);
}

engine::ClipData Purchase() {
    Mix m = Mix::Seconds(kRate, 0.75f);
    m.Add(Noise(0.0f, Pluck(0.03f, 0.001f), 0.35f, 9000, 43), 0);
    m.Add(Bell(NoteHz(83), 0.35f, 0.7f, 3.0f, 1.8f), 0);       // B5
    // A different seed from the first click keeps the two strikes from being identical copies.
    m.AddAt(Noise(0.0f, Pluck(0.03f, 0.001f), 0.3f, 9000, 47), 0.085f);
    m.AddAt(Bell(NoteHz(88), 0.55f, 0.8f, 3.0f, 1.8f), 0.085f);  // E6
    m.AddAt(Bell(NoteHz(95), 0.4f, 0.25f, 2.0f, 0.8f), 0.17f);   // B6 shimmer
    return m.ToClip("purchase", 0.7f);
}

engine::ClipData Refusal() {
    Mix m = Mix::Seconds(kRate, 0.4f);
    for (int i = 0; i < 2; ++i) {
        Voice buzz = Tone(Wave::Square, i == 0 ? 116.0f : 98.0f, 0.11f, Held(0.005f, 0.03f, 0.9f), 0.5f);
        buzz.lowpass = 900;
        m.AddAt(buzz, i * 0.16f);
        // The body sits an octave below the buzz both times (58 under 116, then 49 under 98), and
        // the falling second pair gives the sound its "no".
        Voice body = Tone(Wave::Saw, i == 0 ? 58.0f : 49.0f, 0.11f, Held(0.005f, 0.03f, 0.9f), 0.3f);
        body.lowpass = 500;
        m.AddAt(body, i * 0.16f);
    }
    return m.ToClip("refusal", 0.55f);
}

engine::ClipData WheelPrize() {
    Mix m = Mix::Seconds(kRate, 1.15f);
    const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) m.AddAt(Bell(NoteHz(notes[i]), 0.35f, 0.55f, 2.0f, 1.4f), i * 0.085f);
    // The same four notes return together as a chord, at less than half the gain each because they
    // now sound at once.
    for (float n : {84.0f, 88.0f, 91.0f, 96.0f}) m.AddAt(Bell(NoteHz(n), 0.7f, 0.22f, 3.0f, 1.0f), 0.36f);
    // The remainder cycles the pitch through 100, 103 and 106 twice, from 0.4 s to 0.7 s, over the
    // ringing chord.
    for (int i = 0; i < 6; ++i) m.AddAt(Bell(NoteHz(100.0f + (i % 3) * 3.0f), 0.08f, 0.12f, 2.0f, 0.6f), 0.4f + i * 0.06f);
    // The chord, started at 0.36 s with a 0.7 s decay, is still dying away near the end, so the
    // fade keeps the clip from stopping abruptly.
    m.FadeOut(0.1f);
    return m.ToClip("wheel_prize", 0.75f);
}

engine::ClipData ClockBeep() {
    Mix m = Mix::Seconds(kRate, 0.17f);
    Voice beep = Tone(Wave::Square, 880, 0.11f, Held(0.004f, 0.03f, 0.85f), 0.4f);
    beep.lowpass = 3200;
    m.Add(beep, 0);
    // Shares the square's hold and envelope so that the octave above starts and stops with it.
    m.Add(Tone(Wave::Sine, 1760, 0.11f, Held(0.004f, 0.03f, 0.85f), 0.3f), 0);
    return m.ToClip("clock_warning", 0.6f);
}

engine::ClipData Fanfare() {
    Mix m = Mix::Seconds(kRate, 1.7f);
    auto brass = [](float midi, float hold, float gain) {
        Voice v = Tone(Wave::Saw, NoteHz(midi), hold, {0.02f, 0.12f, 0.75f, 0.18f}, gain);
        v.lowpass = 900;
        v.lowpassEnd = 3200;
        v.detune = 9;
        v.vibratoHz = 5.5f;
        v.vibratoDepth = 0.006f;
        return v;
    };
    const float run[] = {67, 72, 76};  // G4 C5 E5, then the chord
    for (int i = 0; i < 3; ++i) m.AddAt(brass(run[i], 0.1f, 0.45f), i * 0.12f);
    // Four voices stack here, so each is quieter (0.32) than the single run notes (0.45). The
    // chord, the low drop and the noise crash all land at 0.36 s, one 0.12 s step after the last
    // run note.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) m.AddAt(brass(n, 0.85f, 0.32f), 0.36f);
    m.AddAt(Glide(Wave::Sine, 110, 55, 0.2f, 0.0f, Pluck(0.4f)), 0.36f);
    m.AddAt(Noise(0.05f, Pluck(0.8f, 0.002f), 0.18f, 7000, 53, 3000), 0.36f);
    m.FadeOut(0.15f);
    return m.ToClip("finish_fanfare", 0.85f);
}

}  // namespace

engine::ClipData MakeEffectClip(int id) {
    using Maker = engine::ClipData (*)();
    // Position is the sound id, so order matters: BoostLoop must stay at index 7 to match
    // kBoostLoopId. Raising kEffectCount without adding a maker would leave a null pointer at the
    // end, and the call below would crash on it.
    static constexpr Maker kMakers[kEffectCount] = {
        EatBlip,    GhostEat,  WheelTick, BoosterStart, NearbyDeath, SpareBloop,
        SpareDoubleTick, BoostLoop, BoostWhoosh, SpareChime, UiClick, Purchase,
        Refusal,    WheelPrize, SparePuff, ClockBeep, Fanfare};
    if (id < 0 || id >= kEffectCount) return {};
    return kMakers[id]();
}

std::vector<engine::ClipData> MakeEffectClips() {
    std::vector<engine::ClipData> clips;
    clips.reserve(kEffectCount);
    // Ascending ids make each clip's position in the vector equal to its sound id.
    for (int id = 0; id < kEffectCount; ++id) clips.push_back(MakeEffectClip(id));
    return clips;
}

}  // namespace Zendrik::sound
