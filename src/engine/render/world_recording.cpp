/*
 * Keeps the last seconds of the drawn field in world units and plays them back, gliding between
 * the kept frames. Start opens a recording, Capture copies what WorldPass last drew, Freeze ends
 * it, Play rewinds, and then Advance moves the playhead before Draw emits the quads. The frames
 * form a ring in which At(0) is the oldest, and playhead_ counts seconds from that frame. Because
 * the view is stored beside the quads, playback can fit a screen of another shape.
 */
#include "engine/render/world_recording.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/draw_list.hpp"
#include "engine/render/world_pass.hpp"
#include "engine/ui/affine2.hpp"

namespace engine {

namespace {

constexpr std::uint32_t kRepeatBit = 0x80000000u;
// Two kept frames closer than this in game time are one moment (float deltas summed in double).
constexpr double kSameMoment = 1e-6;
constexpr float kLongestRecording = 60;

// The kind shares the index's word as its top bit, so indices must stay below 0x80000000:
// repeating texture 5 packs as 0x80000005.
std::uint32_t PackTexture(TextureRef t) {
    return (t.index & ~kRepeatBit) | (t.kind == TextureKind::Repeat ? kRepeatBit : 0);
}

TextureRef UnpackTexture(std::uint32_t packed) {
    return {packed & kRepeatBit ? TextureKind::Repeat : TextureKind::AtlasPage, packed & ~kRepeatBit};
}

// Both halves count: an index used again under another generation gives a different key, so two
// objects are not taken for one.
std::uint64_t ObjectKey(ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

float EdgeLength(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void WorldRecording::Start(float seconds) {
    Clear();
    seconds_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kLongestRecording) : 0.0f;
    if (seconds_ > 0) state_ = State::Recording;
}

void WorldRecording::Freeze() {
    if (state_ == State::Recording) state_ = State::Frozen;
}

bool WorldRecording::Play(float rate) {
    // Needs at least one kept frame and a recording that has been frozen; while already playing, a
    // call starts again from the beginning.
    if (state_ == State::Recording || state_ == State::Idle || count_ == 0) return false;
    if (!(rate > 0) || !std::isfinite(rate)) return false;
    state_ = State::Playing;
    rate_ = rate;
    playhead_ = 0;
    advancedFrame_ = -1;
    holdFirstFrame_ = true;
    return true;
}

void WorldRecording::Stop() {
    if (state_ != State::Playing) return;
    state_ = State::Frozen;
    playhead_ = 0;
}

void WorldRecording::Clear() {
    state_ = State::Idle;
    // Capture sizes the ring only when it is empty, so emptying it here lets the next recording
    // have a ring for its own length.
    frames_ = {};
    partners_ = {};
    first_ = count_ = 0;
    bytes_ = 0;
    mostItems_ = mostQuads_ = 0;
    playhead_ = 0;
}

double WorldRecording::Length() const { return count_ > 1 ? At(count_ - 1).time - At(0).time : 0.0; }

float WorldRecording::progress() const {
    if (state_ != State::Playing) return 0;
    const double length = Length();
    // A single frame has no length and counts as finished, which avoids dividing by zero.
    return length > 0 ? static_cast<float>(std::clamp(playhead_ / length, 0.0, 1.0)) : 1.0f;
}

void WorldRecording::DropOldest() {
    if (count_ == 0) return;
    first_ = (first_ + 1) % frames_.size();
    --count_;
}

// Gives the slot room for one frame, dropping old frames when the growth would pass maxBytes. The
// slot must not be one of the kept frames, since those are what gets dropped.
void WorldRecording::Reserve(Frame& slot, std::size_t items, std::size_t quads) {
    mostItems_ = std::max(mostItems_, items);
    mostQuads_ = std::max(mostQuads_, quads);
    if (slot.items.capacity() >= items && slot.quads.capacity() >= quads) return;
    // A slot that has to grow grows to the densest frame yet, so each grows about once and a
    // warm recording allocates nothing.
    const std::size_t wanted = mostItems_ * sizeof(RecordedItem) + mostQuads_ * sizeof(RecordedQuad);
    while (count_ > 0 && bytes_ - slot.Bytes() + wanted > maxBytes) {
        // Over the budget the oldest frame goes, and its storage serves the new one if larger.
        Frame& oldest = At(0);
        // The reference is bound before this call, which moves At(0) to the next frame. first_
        // goes up as count_ goes down, so the slot being filled is still the next free one.
        DropOldest();
        if (oldest.Bytes() > slot.Bytes()) {
            std::swap(oldest.items, slot.items);
            std::swap(oldest.quads, slot.quads);
        }
        bytes_ -= oldest.Bytes();
        oldest.items = {};
        oldest.quads = {};
        if (slot.items.capacity() >= items && slot.quads.capacity() >= quads) return;
    }
    bytes_ -= slot.Bytes();
    slot.items.reserve(mostItems_);
    slot.quads.reserve(mostQuads_);
    bytes_ += slot.Bytes();
}

// Skips frames that come sooner than kCaptureInterval after the newest. Call it after the pass's
// Append for the same frame, with the view that Append used, since quads and map are read from the
// pass.
void WorldRecording::Capture(double gameTime, const View& view, const WorldPass& pass) {
    if (state_ != State::Recording) return;
    if (count_ > 0) {
        const double newest = At(count_ - 1).time;
        if (gameTime < newest - kSameMoment) {
            // The clock went back (another runtime's frames): what was kept no longer leads here.
            first_ = count_ = 0;
        } else if (gameTime - newest < kCaptureInterval - kSameMoment) {
            return;
        }
    }
    const std::optional<ui::Affine2> toWorld = pass.lastWorldToScreen().Inverse();
    if (!toWorld) return;
    const std::vector<WorldPass::Item>& items = pass.drawnItems();
    const std::vector<WorldPass::Quad>& quads = pass.quads();
    // A frame too big for the budget on its own is not kept (the frames before it stay).
    if (items.size() * sizeof(RecordedItem) + quads.size() * sizeof(RecordedQuad) > maxBytes) return;

    // Ten intervals make 11 frames, counting both ends, and one slot is spare: 12 in all.
    if (frames_.empty()) frames_.resize(static_cast<std::size_t>(std::ceil(seconds_ / kCaptureInterval)) + 2);
    while (count_ > 0 && At(0).time < gameTime - seconds_ - kSameMoment) DropOldest();
    // In a full ring the next slot is the oldest frame's, so that frame has to go before the slot
    // is written.
    if (count_ == frames_.size()) DropOldest();

    Frame& slot = frames_[(first_ + count_) % frames_.size()];
    Reserve(slot, items.size(), quads.size());
    slot.items.clear();
    slot.quads.clear();
    slot.time = gameTime;
    slot.view = view;
    for (const WorldPass::Item& item : items) {
        // firstQuad is renumbered because the quads are copied in draw order, packed together:
        // runs 4 to 5 and 0 to 3 become 0 to 1 and 2 to 5. DrawFrame relies on this and ignores
        // the items.
        slot.items.push_back({item.object, item.component, static_cast<std::uint32_t>(slot.quads.size()), item.quadCount});
        for (std::uint32_t i = item.firstQuad; i < item.firstQuad + item.quadCount; ++i) {
            const Vertex(&c)[4] = quads[i].corners;
            const Vec2 p0 = toWorld->Apply({c[0].x, c[0].y});
            const Vec2 p1 = toWorld->Apply({c[1].x, c[1].y});
            const Vec2 p3 = toWorld->Apply({c[3].x, c[3].y});
            // Corners 0, 1 and 3 are enough for a parallelogram, whose corner 2 is origin + edgeA
            // + edgeB. One colour is kept for the whole quad, that of corner 0.
            slot.quads.push_back({p0, p1 - p0, p3 - p0,
                                  {c[0].u, c[0].v}, {c[1].u - c[0].u, c[1].v - c[0].v}, {c[3].u - c[0].u, c[3].v - c[0].v},
                                  c[0].color, PackTexture(quads[i].texture)});
        }
    }
    ++count_;
}

bool WorldRecording::Advance(std::int64_t frame, float unscaledSeconds) {
    if (state_ != State::Playing) return false;
    if (frame == advancedFrame_) return true;
    advancedFrame_ = frame;
    // The first call after Play shows the opening frame whatever time has passed.
    if (holdFirstFrame_) {
        holdFirstFrame_ = false;
        return true;
    }
    // At rate 0.5 a frame of 0.02 seconds moves the playhead 0.01; a negative or non-finite time
    // leaves it still.
    if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0) playhead_ += static_cast<double>(unscaledSeconds) * rate_;
    const double length = Length();
    if (playhead_ >= length) {
        playhead_ = length;
        state_ = State::Frozen;  // this frame still shows the end
    }
    return true;
}

WorldRecording::View WorldRecording::PlaybackView(Vec2 viewport) const {
    if (count_ == 0) return {};
    const double at = At(0).time + playhead_;
    // Finds the last frame not later than the playhead: with frames at 0, 0.1 and 0.2 and the
    // playhead at 0.15, i ends at 1 and t is 0.5.
    std::size_t i = 0;
    while (i + 1 < count_ && At(i + 1).time <= at) ++i;
    View view = At(i).view;
    if (i + 1 < count_) {
        const View& next = At(i + 1).view;
        const float t = static_cast<float>((at - At(i).time) / (At(i + 1).time - At(i).time));
        view.centre = Lerp(view.centre, next.centre, t);
        view.halfHeight += (next.halfHeight - view.halfHeight) * t;
        view.degrees += (next.degrees - view.degrees) * t;
    }
    // A screen turned or resized since: the same field across its shorter side, as it was.
    if (view.viewport.x > 0 && view.viewport.y > 0 && viewport.x > 0 && viewport.y > 0 &&
        view.viewport.x * viewport.y != view.viewport.y * viewport.x) {
        // Recorded at 1600 by 900 with half height 5, the shorter half is 5; on 900 by 1600 the
        // half height becomes 8.89, which makes the half width 5.
        const float shorter = std::min(view.halfHeight, view.halfHeight * view.viewport.x / view.viewport.y);
        view.halfHeight = viewport.x >= viewport.y ? shorter : shorter * viewport.y / viewport.x;
    }
    view.viewport = viewport;
    return view;
}

void WorldRecording::Draw(Vec2 viewport, DrawList& out) {
    if (count_ == 0 || !(viewport.x > 0) || !(viewport.y > 0)) return;
    const View view = PlaybackView(viewport);
    if (!(view.halfHeight > 0)) return;
    const ui::Affine2 toScreen = WorldPass::ViewToScreen(view.centre, view.halfHeight, view.degrees, viewport);
    const double at = At(0).time + playhead_;
    std::size_t i = 0;
    while (i + 1 < count_ && At(i + 1).time <= at) ++i;
    if (i + 1 >= count_) {
        DrawFrame(At(i), toScreen, out);
        return;
    }
    const float t = static_cast<float>((at - At(i).time) / (At(i + 1).time - At(i).time));
    // Exactly on a kept frame there is nothing to blend, so the matching of renderers is spared.
    if (t <= 0) DrawFrame(At(i), toScreen, out);
    else DrawBetween(At(i), At(i + 1), t, toScreen, out);
}

namespace {

void EmitQuad(const ui::Affine2& toScreen, Vec2 origin, Vec2 edgeA, Vec2 edgeB, Vec2 uv, Vec2 uvA, Vec2 uvB,
              std::uint32_t color, TextureRef texture, DrawList& out) {
    auto vertex = [&](Vec2 p, Vec2 t) {
        const Vec2 s = toScreen.Apply(p);
        return Vertex{s.x, s.y, t.x, t.y, color};
    };
    const Vertex corners[4] = {vertex(origin, uv), vertex(origin + edgeA, uv + uvA),
                               vertex(origin + edgeA + edgeB, uv + uvA + uvB), vertex(origin + edgeB, uv + uvB)};
    out.AddQuad(texture, corners);
}

}  // namespace

void WorldRecording::DrawFrame(const Frame& frame, const ui::Affine2& toScreen, DrawList& out) const {
    for (const RecordedQuad& q : frame.quads)
        EmitQuad(toScreen, q.origin, q.edgeA, q.edgeB, q.uv, q.uvA, q.uvB, q.color, UnpackTexture(q.texture), out);
}

void WorldRecording::DrawBetween(const Frame& a, const Frame& b, float t, const ui::Affine2& toScreen, DrawList& out) {
    // The nearer frame says what is drawn and how it looks; a renderer drawn in both frames with
    // the same quads moves part of the way toward the other, so it glides between kept frames.
    const bool baseIsA = t < 0.5f;
    const Frame& base = baseIsA ? a : b;
    const Frame& other = baseIsA ? b : a;
    partners_.clear();
    for (std::uint32_t k = 0; k < other.items.size(); ++k)
        partners_.push_back({ObjectKey(other.items[k].object), other.items[k].component, k});
    // Sorted by object and component so that an item's partner is found by binary search; the
    // search below must compare in the same way.
    std::sort(partners_.begin(), partners_.end(), [](const Partner& x, const Partner& y) {
        return x.object != y.object ? x.object < y.object : x.component < y.component;
    });
    // Something that jumped (a pellet taken and put down elsewhere) shows where it is instead of
    // sliding across the field.
    const float jump = 0.1f * std::max(a.view.halfHeight, b.view.halfHeight);

    for (const RecordedItem& item : base.items) {
        const Partner key{ObjectKey(item.object), item.component, 0};
        const auto found = std::lower_bound(partners_.begin(), partners_.end(), key, [](const Partner& x, const Partner& y) {
            return x.object != y.object ? x.object < y.object : x.component < y.component;
        });
        const RecordedItem* match = nullptr;
        // Quads are paired by their place in the run, so a renderer whose count changed, such as a
        // text that gained a letter, is drawn unmoved from the nearer frame.
        if (found != partners_.end() && found->object == key.object && found->component == key.component &&
            other.items[found->item].quadCount == item.quadCount)
            match = &other.items[found->item];
        for (std::uint32_t k = 0; k < item.quadCount; ++k) {
            const RecordedQuad& q = base.quads[item.firstQuad + k];
            const TextureRef texture = UnpackTexture(q.texture);
            if (!match) {
                EmitQuad(toScreen, q.origin, q.edgeA, q.edgeB, q.uv, q.uvA, q.uvB, q.color, texture, out);
                continue;
            }
            const RecordedQuad& o = other.quads[match->firstQuad + k];
            // Frame a is the start and frame b the end whichever one is the base, so t needs no
            // turning round.
            const RecordedQuad& from = baseIsA ? q : o;
            const RecordedQuad& to = baseIsA ? o : q;
            const float size = EdgeLength(q.edgeA) + EdgeLength(q.edgeB);
            // With half height 5 the limit is at least 0.5 units: a 1 by 1 quad may glide up to 6,
            // one of 0.05 by 0.05 up to 0.5.
            if (EdgeLength(to.origin - from.origin) > std::max(3 * size, jump)) {
                EmitQuad(toScreen, q.origin, q.edgeA, q.edgeB, q.uv, q.uvA, q.uvB, q.color, texture, out);
                continue;
            }
            // Picture and colour are not blended; they switch with the base at t = 0.5.
            EmitQuad(toScreen, Lerp(from.origin, to.origin, t), Lerp(from.edgeA, to.edgeA, t), Lerp(from.edgeB, to.edgeB, t),
                     q.uv, q.uvA, q.uvB, q.color, texture, out);
        }
    }
}

}  // namespace engine
