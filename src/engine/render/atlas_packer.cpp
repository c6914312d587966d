/*
 * Tracks the upper outline of what has been placed as a list of flat segments, ordered left to
 * right and together spanning the page width. Insert tries the left edge of each segment through
 * FitAt, keeps the best resting place and hands it to Take, which raises the outline there. Gaps
 * left beneath a raised segment are not recorded, so they are not offered again.
 */
#include "engine/render/atlas_packer.hpp"

#include <algorithm>
#include <limits>

namespace engine {

SkylinePacker::SkylinePacker(int width, int height) : width_(width), height_(height) {
    skyline_.push_back({0, 0, width});
}

// Walks right from segment i until w is covered and rests on the highest segment passed: over
// widths 4 and 10 at heights 3 and 5, a width of 6 rests at 5.
int SkylinePacker::FitAt(std::size_t i, int w, int h) const {
    const int x = skyline_[i].x;
    if (x + w > width_) return -1;
    int y = 0;
    int remaining = w;
    for (std::size_t j = i; remaining > 0; ++j) {
        if (j >= skyline_.size()) return -1;
        y = std::max(y, skyline_[j].y);
        if (y + h > height_) return -1;
        remaining -= skyline_[j].width;
    }
    return y;
}

std::optional<PackedRect> SkylinePacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    int bestTop = std::numeric_limits<int>::max(), bestWidth = std::numeric_limits<int>::max();
    std::size_t bestIndex = 0;
    std::optional<PackedRect> best;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const int y = FitAt(i, w, h);
        if (y < 0) continue;
        // Lowest top edge first; among equals the narrower segment wastes less.
        if (y + h < bestTop || (y + h == bestTop && skyline_[i].width < bestWidth)) {
            bestTop = y + h;
            bestWidth = skyline_[i].width;
            bestIndex = i;
            best = PackedRect{skyline_[i].x, y, w, h};
        }
    }
    if (!best) return std::nullopt;
    Take(bestIndex, *best);
    usedArea_ += static_cast<long long>(w) * h;
    return best;
}

void SkylinePacker::Take(std::size_t i, const PackedRect& r) {
    // On a fresh page of width 10, a 4×3 rectangle puts {0,3,4} before {0,0,10}; the loop below
    // then trims the old segment to {4,0,6}.
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(i), Segment{r.x, r.y + r.height, r.width});
    // Segments now under the new one shrink from the left or vanish.
    for (std::size_t j = i + 1; j < skyline_.size();) {
        const Segment& prev = skyline_[j - 1];
        Segment& s = skyline_[j];
        const int prevEnd = prev.x + prev.width;
        if (s.x >= prevEnd) break;
        const int shrink = prevEnd - s.x;
        if (s.width <= shrink) {
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        s.x += shrink;
        s.width -= shrink;
        break;
    }
    // Neighbours at the same height merge, keeping the skyline short.
    for (std::size_t j = 0; j + 1 < skyline_.size();) {
        // After a merge j stays put, so a run of three equal heights also collapses into one
        // segment.
        if (skyline_[j].y == skyline_[j + 1].y) {
            skyline_[j].width += skyline_[j + 1].width;
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(j + 1));
        } else {
            ++j;
        }
    }
}

double SkylinePacker::Occupancy() const {
    return static_cast<double>(usedArea_) / (static_cast<double>(width_) * height_);
}

}  // namespace engine
