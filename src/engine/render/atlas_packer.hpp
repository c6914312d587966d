#pragma once
// Places rectangles on one texture page with the skyline bottom-left rule: each rectangle goes
// where its top edge ends lowest, so pages fill row by row with little waste and no overlaps.
#include <optional>
#include <vector>

namespace engine {

struct PackedRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class SkylinePacker {
public:
    SkylinePacker(int width, int height);

    /// A free spot for a w×h rectangle, which is then taken; none when the page has no room.
    std::optional<PackedRect> Insert(int w, int h);
    int width() const { return width_; }
    int height() const { return height_; }
    /// Share of the page's area taken so far.
    double Occupancy() const;

private:
    struct Segment {
        int x, y, width;  // a stretch of the skyline at height y
    };
    /// The y a w×h rectangle would rest at when its left edge is at segment i; -1 if it cannot.
    int FitAt(std::size_t i, int w, int h) const;
    void Take(std::size_t i, const PackedRect& r);

    int width_, height_;
    long long usedArea_ = 0;
    std::vector<Segment> skyline_;
};

}  // namespace engine
