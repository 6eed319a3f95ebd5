/*
 * Gathers frame durations in a logarithmic histogram and prints them as a report. Add sorts a
 * duration into a bucket and keeps the exact sum and maximum beside it; Percentile walks the
 * buckets back to a time. BucketOf and UpperEdge must share kSmallest and kLogStep, or the
 * percentiles no longer match the samples.
 */
#include "FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kSmallest = 1e-6;  // seconds at the lower edge of the first bucket
const double kLogStep = std::log(1.01);

// 1 ms gives ln(1000) / ln(1.01) = 694.2, so bucket 694, whose upper edge is about 1.008 ms. The
// cap is applied while the index is still a double, because an infinite one cannot be converted to
// int.
int BucketOf(double seconds) {
    if (seconds <= kSmallest) return 0;
    const double index = std::floor(std::log(seconds / kSmallest) / kLogStep);
    return static_cast<int>(std::min(index, static_cast<double>(FrameTimes::kBuckets - 1)));
}

double UpperEdge(int bucket) {
    return kSmallest * std::exp(kLogStep * (bucket + 1));
}

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

// The temporary strings live until snprintf returns, so their c_str() pointers hold.
std::string Line(const char* part, const FrameTimes& t) {
    char text[160];
    std::snprintf(text, sizeof text, "  %-8s mean %-12s p95 %-12s worst %s", part,
                  Milliseconds(t.mean()).c_str(), Milliseconds(t.p95()).c_str(),
                  Milliseconds(t.worst()).c_str());
    return text;
}

}  // namespace

void FrameTimes::Add(double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // a clock that went back, or NaN
    ++buckets_[static_cast<size_t>(BucketOf(seconds))];
    ++count_;
    sum_ += seconds;
    worst_ = std::max(worst_, seconds);
}

double FrameTimes::Percentile(double fraction) const {
    if (count_ == 0) return 0;
    // The sample of rank ceil(fraction * count), counting from 1.
    const auto rank = std::max<int64_t>(
        1, static_cast<int64_t>(std::ceil(fraction * static_cast<double>(count_))));
    int64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[static_cast<size_t>(b)];
        // The last bucket also holds everything beyond it.
        if (seen >= rank) return b == kBuckets - 1 ? worst_ : std::min(UpperEdge(b), worst_);
    }
    return worst_;
}

uint64_t PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss <= 0) return 0;
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

// Parts without samples are left out: draw when no frame was drawn, present when there was no
// window, and the whole table when no frame ran.
std::string FormatStats(const FrameStats& stats, uint64_t peakResidentBytes) {
    std::string out = "stats: " + std::to_string(stats.frames) + " frames, " +
                      std::to_string(stats.draw.count()) + " drawn\n";
    if (stats.frames > 0) {
        out += Line("step", stats.step) + "\n";
        if (stats.draw.count() > 0) out += Line("draw", stats.draw) + "\n";
        if (stats.windowed) out += Line("present", stats.present) + "\n";
        out += Line("frame", stats.frame) + "\n";
    }
    char memory[64];
    if (peakResidentBytes > 0)
        std::snprintf(memory, sizeof memory, "  peak resident memory %.1f MiB\n",
                      static_cast<double>(peakResidentBytes) / (1024.0 * 1024.0));
    else
        std::snprintf(memory, sizeof memory, "  peak resident memory unknown\n");
    return out + memory;
}
