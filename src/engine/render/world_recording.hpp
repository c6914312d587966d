#pragma once
// The last few seconds of the field as the player saw them, kept to be shown again: a ring of
// frames of the world pass's output in world units (the camera's view and every drawn quad, in
// draw order). The frame builder fills it while recording and, while it plays, draws it in place
// of the live field (the widgets stay live). It is what was drawn, so it is exact by
// construction, and it plays at once, with nothing of the match run again.
//
// Frames are kept at most kCaptureInterval apart in game (scaled) time, so a pause or a slowed
// finish costs no extra memory; playback moves the quads of a renderer found in both frames
// around the playhead part of the way from one to the other, so slow motion stays smooth.
//
// Game code drives it through Runtime::worldRecording(): Start when a match begins, Freeze at
// its end, Play to show it. Nothing here touches the GPU or the window; without a frame builder
// (headless runs) nothing is ever captured and it costs nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

class DrawList;
class WorldPass;
namespace ui {
struct Affine2;
}

class WorldRecording {
public:
    /// Game seconds between kept frames: half of a 60 Hz display's frames, the rest lerped.
    static constexpr double kCaptureInterval = 1.0 / 30;
    /// The most the kept frames may take by default; past it the oldest frames go first.
    static constexpr std::size_t kMaxBytes = std::size_t{24} << 20;
    std::size_t maxBytes = kMaxBytes;

    /// What the camera showed: world centre, half height and z rotation, on a screen of `viewport`.
    struct View {
        Vec2 centre;
        float halfHeight = 0;
        float degrees = 0;
        Vec2 viewport;
        Color background = Color::Black();
    };

    // --- game side ---
    /// Drops whatever was kept and keeps the last `seconds` of the field from the next frame on.
    void Start(float seconds);
    /// Stops keeping frames; what is kept stays for Play. Nothing happens unless recording.
    void Freeze();
    /// Plays the kept frames from the oldest at `rate` × real time; false (and nothing plays)
    /// when nothing was kept or it is still recording.
    bool Play(float rate);
    /// Ends a playback; the frames stay for another.
    void Stop();
    /// Drops everything and gives the memory back.
    void Clear();

    bool recording() const { return state_ == State::Recording; }
    bool playing() const { return state_ == State::Playing; }
    bool HasFrames() const { return count_ > 0; }
    std::size_t FrameCount() const { return count_; }
    /// Game seconds from the oldest kept frame to the newest.
    double Length() const;
    /// How far the playback is, 0 to 1 (0 when not playing).
    float progress() const;
    /// Game seconds into the recording the playhead stands at.
    double playhead() const { return playhead_; }
    /// Bytes the kept frames hold (their storage, used or not).
    std::size_t MemoryBytes() const { return bytes_; }

    // --- frame builder side ---
    /// Keeps this frame if recording and enough game time has passed since the last one kept.
    /// `pass` is the world pass that has just drawn it through `view`.
    void Capture(double gameTime, const View& view, const WorldPass& pass);
    /// Moves the playhead by the real seconds of `frame` (once per frame, however often it is
    /// asked). True when this frame shows the recording: while playing, and on the frame that
    /// reaches the end, after which playback stops.
    bool Advance(std::int64_t frame, float unscaledSeconds);
    /// The view the playback shows on a `viewport`-sized screen now: the recorded camera, kept
    /// showing the same field across the screen's shorter side if the screen changed shape.
    View PlaybackView(Vec2 viewport) const;
    /// Appends the field at the playhead to `out`, as seen through PlaybackView(viewport).
    void Draw(Vec2 viewport, DrawList& out);

private:
    enum class State { Idle, Recording, Frozen, Playing };
    /// One quad in world units: a corner, the two edges from it, and the texture coordinates
    /// the same way (every quad the passes emit is a parallelogram, so the fourth corner follows).
    struct RecordedQuad {
        Vec2 origin, edgeA, edgeB;
        Vec2 uv, uvA, uvB;
        std::uint32_t color;
        std::uint32_t texture;  // the index, with the kind in the top bit
    };
    struct RecordedItem {
        ObjectId object;
        std::uint32_t component;
        std::uint32_t firstQuad, quadCount;
    };
    struct Frame {
        double time = 0;
        View view;
        std::vector<RecordedItem> items;
        std::vector<RecordedQuad> quads;
        std::size_t Bytes() const {
            return items.capacity() * sizeof(RecordedItem) + quads.capacity() * sizeof(RecordedQuad);
        }
    };

    Frame& At(std::size_t i) { return frames_[(first_ + i) % frames_.size()]; }
    const Frame& At(std::size_t i) const { return frames_[(first_ + i) % frames_.size()]; }
    /// Forgets the oldest kept frame; its storage stays for reuse.
    void DropOldest();
    /// Makes room in `slot` for `items` and `quads` within maxBytes, dropping old frames if need be.
    void Reserve(Frame& slot, std::size_t items, std::size_t quads);
    void DrawFrame(const Frame& frame, const ui::Affine2& toScreen, DrawList& out) const;
    void DrawBetween(const Frame& a, const Frame& b, float t, const ui::Affine2& toScreen, DrawList& out);

    State state_ = State::Idle;
    float seconds_ = 0;
    std::vector<Frame> frames_;  // a ring: count_ frames from first_
    std::size_t first_ = 0, count_ = 0;
    std::size_t bytes_ = 0;
    std::size_t mostItems_ = 0, mostQuads_ = 0;  // the densest frame so far: what a slot grows to
    double playhead_ = 0;
    float rate_ = 1;
    std::int64_t advancedFrame_ = -1;  // the frame the playhead last moved in
    bool holdFirstFrame_ = false;      // the frame that started a playback shows its start
    /// Scratch of DrawBetween: the other frame's items by object and component, sorted.
    struct Partner {
        std::uint64_t object;
        std::uint32_t component, item;
    };
    std::vector<Partner> partners_;
};

}  // namespace engine
