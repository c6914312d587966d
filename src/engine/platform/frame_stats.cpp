/*
 * Collects frame times and answers quantiles from one of two stores. Add fills the histogram from
 * the first sample on, so when the exact list is dropped nothing has to be carried over.
 */
#include "engine/platform/frame_stats.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

std::size_t FrameStats::BucketOf(double milliseconds) {
    // Written as a negated test so that NaN also lands in bucket 0, along with zero and negatives,
    // which have no usable logarithm.
    if (!(milliseconds > kLowest)) return 0;
    // For 1 ms the quotient is about 925.6, so bucket 926, whose upper edge is about 1.004 ms.
    const double index = std::ceil(std::log(milliseconds / kLowest) / std::log(kGrowth));
    return static_cast<std::size_t>(std::min(index, static_cast<double>(kBuckets - 1)));
}

double FrameStats::BucketValue(std::size_t bucket) { return kLowest * std::pow(kGrowth, static_cast<double>(bucket)); }

void FrameStats::Add(double milliseconds) {
    if (count_ < kExactSamples) exact_.push_back(milliseconds);
    else if (!exact_.empty()) exact_ = {};  // the histogram answers from here on
    ++buckets_[BucketOf(milliseconds)];
    ++count_;
    sum_ += milliseconds;
    max_ = count_ == 1 ? milliseconds : std::max(max_, milliseconds);
}

double FrameStats::Quantile(double q) const {
    if (count_ == 0) return 0;
    const auto rank = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_))));
    // Equal only until sample 65537 empties the list.
    if (count_ == exact_.size()) {
        std::vector<double> sorted = exact_;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1), sorted.end());
        return sorted[rank - 1];
    }
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        seen += buckets_[b];
        // The bucket's upper edge, but never past the slowest frame actually seen.
        if (seen >= rank) return std::min(BucketValue(b), max_);
    }
    return max_;
}

}  // namespace engine
